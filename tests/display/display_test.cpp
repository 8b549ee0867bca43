// The real windows on a real X display, typed into and clicked with real X
// events from xdotool, read back from the widgets. tests/display/run-display-test
// runs it under Xvfb with the openbox window manager.
#include "form1.h"
#include "form2.h"
#include "integration.h"
#include "number_text.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QtTest>

namespace {

// Runs xdotool and waits for it; its events reach the windows through the X
// server, like a user's.
bool xdotool(const QStringList& arguments) {
    QProcess process;
    process.start("xdotool", arguments);
    // A timeout, a crash or a nonzero exit each count as failure and log xdotool's stderr. Callers
    // wrap the call in QVERIFY so the test stops at that step.
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning() << "xdotool" << arguments << "failed:" << process.readAllStandardError();
        return false;
    }
    return true;
}

bool clickAt(QWidget* widget, QPoint point) {
    // The point is in widget coordinates. It is mapped to screen coordinates because xdotool moves
    // the pointer over the whole screen.
    const QPoint onScreen = widget->mapToGlobal(point);
    return xdotool({"mousemove", QString::number(onScreen.x()),
                    QString::number(onScreen.y()), "click", "1"});
}

bool click(QWidget* widget) { return clickAt(widget, widget->rect().center()); }

// A radio button takes clicks only near its indicator and caption.
bool clickOption(QRadioButton* option) { return clickAt(option, QPoint(8, option->height() / 2)); }

bool activate(QWidget* window) {
    // --sync makes xdotool wait until the window is active, so the keys sent next reach it.
    return xdotool({"windowactivate", "--sync", QString::number(window->winId())});
}

// Keys are typed 30 ms apart. The "--" keeps a text that starts with '-', such as "-0a,.09x", from
// being read as an option.
bool type(const QString& text) { return xdotool({"type", "--delay", "30", "--", text}); }
// The text is split on spaces into separate key names, so "End BackSpace BackSpace" sends three
// keys in order.
bool key(const QString& keys) { return xdotool(QStringList{"key"} + keys.split(' ')); }

// Counting Form2 top-level windows shows whether a click created a new window or reused the
// existing one.
QList<Form2*> calculationWindows() {
    QList<Form2*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* form2 = qobject_cast<Form2*>(widget)) found.append(form2);
    return found;
}

// Builds the expected label with the library's fixedStepSum and formatResult, using a fresh state
// and "." as the separator, so the test holds no hard-coded number.
QString expectedResult(vorniscale::IntegrandKind kind, vorniscale::IntegrationInput input) {
    vorniscale::StepSumState state;
    return QString::fromStdString(
        vorniscale::formatResult(vorniscale::fixedStepSum(kind, input, state), "."));
}

}  // namespace

// Slots run in declaration order and share form1 and form2. Later tests depend on earlier ones:
// form2 is found in the first test and "-0.0" is typed in the second.
class DisplayTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void titleWindowStartsMaximizedWithFocusOnButton();
    void typedKeysPassTheFilterAndCompute();
    void moreClicksShowTheSameWindow();
    void closedCalculationWindowComesBackAsLeft();
    void closingTitleWindowLeavesCalculationWorking();

private:
    template <typename T>
    T* control(const char* name) {
        // Returns null with a warning when form2 is unset or the name is missing, so the caller's
        // combined QVERIFY fails with the name already logged.
        T* found = form2 ? form2->findChild<T*>(name) : nullptr;
        if (!found) qWarning() << "the calculation window has no" << name;
        return found;
    }
    bool calculationWindowInFront() { return form2 && form2->isActiveWindow(); }
    void screenshot(QWidget* window, const QString& file);

    // form1 is a member and lives for the whole run. form2 points to a window found at runtime;
    // this class does not own it.
    Form1 form1;
    Form2* form2 = nullptr;
};

void DisplayTest::initTestCase() {
    // The xdotool events travel through an X server, which only the xcb platform uses.
    QCOMPARE(QGuiApplication::platformName(), "xcb");
    QVERIFY2(QProcess::execute("xdotool", {"version"}) == 0, "xdotool is missing");
    form1.showMaximized();
    QVERIFY(QTest::qWaitForWindowActive(&form1));
}

void DisplayTest::titleWindowStartsMaximizedWithFocusOnButton() {
    QVERIFY(form1.isMaximized());
    QCOMPARE(form1.width(), form1.screen()->availableGeometry().width());
    auto* openButton = form1.findChild<QPushButton*>("Command1");
    // Focus starts on the open button, so the space key below clicks it.
    QCOMPARE(QApplication::focusWidget(), openButton);
    QVERIFY(calculationWindows().isEmpty());

    QVERIFY(key("space"));
    // QTRY_ retries, because the key event arrives asynchronously through the X server.
    QTRY_COMPARE(calculationWindows().size(), 1);
    form2 = calculationWindows().first();
    QTRY_VERIFY(calculationWindowInFront());
    QTRY_VERIFY(form2->isMaximized());
    QCOMPARE(form2->windowTitle(), "combo1.");
}

void DisplayTest::typedKeysPassTheFilterAndCompute() {
    QVERIFY(form2);
    auto* lower = control<QLineEdit>("Text1");
    auto* upper = control<QLineEdit>("Text2");
    auto* coefficient = control<QLineEdit>("Text5");
    auto* option1 = control<QRadioButton>("Option1");
    auto* calculate = control<QPushButton>("Command1");
    auto* result = control<QLabel>("Label5");
    QVERIFY(lower && upper && coefficient && option1 && calculate && result);

    // Were Ctrl+V not dropped, it would paste this.
    QApplication::clipboard()->setText("7");

    QVERIFY(click(lower));
    QTRY_VERIFY(lower->hasFocus());
    QVERIFY(type("-0a,.09x"));
    QVERIFY(key("BackSpace"));
    QVERIFY(key("ctrl+v"));
    // QTRY_COMPARE waits until all queued keys are processed. The "7" on the clipboard would show
    // in the box if Ctrl+V got through.
    QTRY_COMPARE(lower->text(), "-0.0");

    QVERIFY(click(upper));
    QTRY_VERIFY(upper->hasFocus());
    QVERIFY(type("+1e"));
    QTRY_COMPARE(upper->text(), "+1");

    QVERIFY(click(coefficient));
    QTRY_VERIFY(coefficient->hasFocus());
    QVERIFY(type("1"));
    QTRY_COMPARE(coefficient->text(), "1");

    // A click at the button's centre could miss, so clickOption aims at the indicator.
    QVERIFY(clickOption(option1));
    QTRY_VERIFY(option1->isChecked());
    QVERIFY(click(calculate));
    QTRY_COMPARE(result->text(), "1.71818");
    screenshot(form2, "form2-result.png");
}

void DisplayTest::moreClicksShowTheSameWindow() {
    QVERIFY(form2);
    auto* openButton = form1.findChild<QPushButton*>("Command1");
    // Three rounds of bringing form1 forward and clicking its button. Each round must bring the
    // calculation window back to the front.
    for (int i = 0; i < 3; ++i) {
        QVERIFY(activate(&form1));
        QTRY_VERIFY(form1.isActiveWindow());
        QVERIFY(click(openButton));
        QTRY_VERIFY(calculationWindowInFront());
    }
    QCOMPARE(calculationWindows(), QList<Form2*>{form2});
    auto* lower = control<QLineEdit>("Text1");
    QVERIFY(lower);
    // The text typed earlier is still there, which shows the window was reused, not recreated.
    QCOMPARE(lower->text(), "-0.0");
}

void DisplayTest::closedCalculationWindowComesBackAsLeft() {
    QVERIFY(form2);
    QVERIFY(activate(form2));
    QVERIFY(key("alt+F4"));
    // After Alt+F4 the window is hidden. The same pointer is found again below, so the object
    // stays alive.
    QTRY_VERIFY(!form2->isVisible());
    QVERIFY(form1.isVisible());

    QVERIFY(activate(&form1));
    QVERIFY(click(form1.findChild<QPushButton*>("Command1")));
    QTRY_VERIFY(calculationWindowInFront());
    QCOMPARE(calculationWindows(), QList<Form2*>{form2});
    QTRY_VERIFY(form2->isMaximized());
    auto* lower = control<QLineEdit>("Text1");
    auto* option1 = control<QRadioButton>("Option1");
    QVERIFY(lower && option1);
    QCOMPARE(lower->text(), "-0.0");
    QVERIFY(option1->isChecked());
}

void DisplayTest::closingTitleWindowLeavesCalculationWorking() {
    QVERIFY(form2);
    QVERIFY(activate(&form1));
    QVERIFY(key("alt+F4"));
    // With form1 hidden and form2 still visible, the application keeps running, and the
    // calculation below must still work.
    QTRY_VERIFY(!form1.isVisible());
    QVERIFY(form2->isVisible());

    auto* upper = control<QLineEdit>("Text2");
    auto* calculate = control<QPushButton>("Command1");
    auto* result = control<QLabel>("Label5");
    QVERIFY(upper && calculate && result);
    QVERIFY(activate(form2));
    QVERIFY(click(upper));
    QTRY_VERIFY(upper->hasFocus());
    // End and two BackSpaces delete both characters of "+1", leaving the box empty before "2" is
    // typed.
    QVERIFY(key("End BackSpace BackSpace"));
    QVERIFY(type("2"));
    QTRY_COMPARE(upper->text(), "2");
    QVERIFY(click(calculate));
    QTRY_COMPARE(result->text(),
                 expectedResult(vorniscale::IntegrandKind::Exponential, {-0.0, 2, 0, 1}));
}

void DisplayTest::screenshot(QWidget* window, const QString& file) {
    const QString folder = qEnvironmentVariable("VORNISCALE_SCREENSHOTS");
    // Without VORNISCALE_SCREENSHOTS nothing is saved and the test is unaffected.
    if (folder.isEmpty()) return;
    QTest::qWait(300);  // let the last change reach the screen
    const QString path = QDir(folder).filePath(file);
    // Grabbing by window id reads the pixels that reached the display. A failed save fails the
    // test and names the path.
    QVERIFY2(window->screen()->grabWindow(window->winId()).save(path), qPrintable(path));
    qInfo("screenshot: %s", qPrintable(path));
}

// QTEST_MAIN creates the QApplication before DisplayTest is constructed, which the widget member
// form1 requires.
QTEST_MAIN(DisplayTest)
#include "display_test.moc"
