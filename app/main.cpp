// Start-up: the title window opens maximized and waits for the user. The run
// ends when the user has closed every window.
#include "form1.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("vorniscale");
    QApplication::setApplicationVersion("1.00");
    QApplication::setWindowIcon(QIcon(":/assets/vorniscale.ico"));

    Form1 titleWindow;
    titleWindow.showMaximized();
    return QApplication::exec();
}
