#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("vorniscale");
    QApplication::setApplicationVersion("1.00");
    return 0;
}
