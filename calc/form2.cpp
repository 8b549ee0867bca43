#include "form2.h"

Form2::Form2(QWidget* parent) : QWidget(parent) {
    setObjectName("Form2");
    setWindowTitle("combo1.");
}
