// The calculation window: the integrand choice, the limit, exponent and
// coefficient boxes, "Calcolo" and the result label.
//
// The window only reads the boxes, runs the core's fixed-step sum and shows
// its result; a failure goes to the unhandled-error report, after which the
// window stays usable. It is built maximized, so show() opens it maximized;
// restored, its client area is 390 x 266 pixels. Its controls stand at fixed
// places at 12 twips per pixel and nothing moves when it is resized.
#pragma once

#include "integration.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class Form2 : public QWidget {
    Q_OBJECT

public:
    explicit Form2(QWidget* parent = nullptr);

private:
    void createControls();
    void createPictures();
    void setTabOrders();
    void createConnections();

    // Handlers.
    void clearResultOnChoice();
    void blankResultOnLimitChange();
    void runChosenIntegration();

    // One computation each, for integrand kinds 1, 2 and 3.
    void prima();
    void seconda();
    void terza();
    void computeAndShow(vorniscale::IntegrandKind kind);
    vorniscale::IntegrationInput readInput() const;

    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* Label5 = nullptr;

    vorniscale::StepSumState stepSumState;
};
