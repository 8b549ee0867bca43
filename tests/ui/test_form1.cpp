// The title window's controls, its first focus, and how its button opens the
// run's one calculation window.
#include "form1.h"
#include "form2.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

// Collects every top-level Form2 in the application, hidden or shown. The tests count them to
// prove that only one calculation window ever exists.
QList<Form2*> calculationWindows() {
    QList<Form2*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* form2 = qobject_cast<Form2*>(widget)) found.append(form2);
    return found;
}

}  // namespace

class TestForm1 : public QObject {
    Q_OBJECT

private slots:
    void controls_data();
    void controls();
    void window();
    void stackingFrontToBack();
    void blueOnlyOnTitleAndSuffix();
    void picture();
    void focusStartsOnOpeningButton();
    void noCalculationWindowBeforeFirstClick();
    void clicksShowOneCalculationWindow();
    void closedCalculationWindowComesBackAsLeft();
    void closingTitleWindowLeavesCalculationWindowOpen();
    void cleanup();

private:
    // Returns null when there is no Command1, and a null button makes the later calls fail.
    QPushButton* openButton(Form1& form) { return form.findChild<QPushButton*>("Command1"); }
    void click(Form1& form) { QTest::mouseClick(openButton(form), Qt::LeftButton); }
};

// Runs after each test function, once that test's Form1 has gone out of scope. The calculation
// window has no parent widget, so this passes only if destroying Form1 also destroys the Form2 it
// opened.
void TestForm1::cleanup() {
    QVERIFY2(calculationWindows().isEmpty(), "a calculation window outlived its title window");
}

void TestForm1::controls_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QRect>("geometry");  // an empty size: the label sizes itself

    QTest::newRow("Command1") << "QPushButton" << "Selezione e calcoli" << "MS Sans Serif" << 22
                              << true << QRect(950, 240, 271, 61);
    QTest::newRow("Label4") << "QLabel" << "-vor-" << "MS Sans Serif" << 26 << false
                            << QRect(1080, 100, 0, 0);
    QTest::newRow("Label3") << "QLabel" << "Versione 1.00" << "MS Sans Serif" << 16 << true
                            << QRect(1090, 670, 0, 0);
    QTest::newRow("Label2") << "QLabel"
                            << "Per il calcolo rapido degli integrali delle  funzioni vorniscale"
                            << "Verdana" << 30 << true << QRect(20, 160, 0, 0);
    // The trailing space is part of the caption and is compared exactly.
    QTest::newRow("Label1") << "QLabel" << "QUORVANTEL " << "Verdana" << 120 << true
                            << QRect(0, 0, 0, 0);
}

void TestForm1::controls() {
    QFETCH(QString, className);
    QFETCH(QString, caption);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(QRect, geometry);

    Form1 form;
    // Each row's tag is the control's object name, which is how the row finds its control.
    auto* control = form.findChild<QWidget*>(QTest::currentDataTag());
    QVERIFY(control);
    QCOMPARE(QString(control->metaObject()->className()), className);
    QCOMPARE(control->property("text").toString(), caption);

    // The design's face comes first; whichever face stands in keeps the size.
    QCOMPARE(control->font().families().value(0), family);
    // QFontInfo describes the font actually matched, so the pixel size and boldness are checked on
    // whatever face stands in.
    QCOMPARE(QFontInfo(control->font()).pixelSize(), pixelSize);
    QCOMPARE(QFontInfo(control->font()).bold(), bold);
    QVERIFY(!control->font().italic() && !control->font().underline() &&
            !control->font().strikeOut());

    QCOMPARE(control->pos(), geometry.topLeft());
    // A row with an empty rectangle marks a label that sizes itself. For Label4 only the position
    // (1080, 100) is fixed, and its size must equal its size hint.
    if (geometry.isEmpty()) {
        QCOMPARE(control->size(), control->sizeHint());
        QVERIFY(control->autoFillBackground());
        QCOMPARE(control->focusPolicy(), Qt::NoFocus);
        auto* label = qobject_cast<QLabel*>(control);
        QVERIFY(!label->wordWrap());
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(!label->buddy());
    } else {
        QCOMPARE(control->geometry(), geometry);
    }
}

void TestForm1::window() {
    Form1 form;
    QCOMPARE(form.objectName(), "Form1");
    QCOMPARE(form.windowTitle(), "Form1");
    QVERIFY(form.isWindow());
    QVERIFY(!form.parentWidget());
    QVERIFY(!form.testAttribute(Qt::WA_DeleteOnClose));
    // Checked before the window is shown, when it still has its restored size.
    QCOMPARE(form.size(), QSize(390, 266));  // the normal (restored) client area

    form.showMaximized();
    QVERIFY(form.isMaximized());
    QVERIFY(!openButton(form)->isDefault());
    QVERIFY(!openButton(form)->autoDefault());
}

void TestForm1::stackingFrontToBack() {
    Form1 form;
    QStringList backToFront;
    // For widgets, children() runs from back to front in stacking order, because raising a widget
    // moves it to the end of the list.
    for (QObject* child : form.children())
        if (child->isWidgetType()) backToFront.append(child->objectName());
    QCOMPARE(backToFront,
             QStringList({"Label1", "Label2", "Label3", "Image1", "Label4", "Command1"}));

    // Where the title label reaches the suffix, the suffix is drawn whole.
    auto* title = form.findChild<QLabel*>("Label1");
    auto* suffix = form.findChild<QLabel*>("Label4");
    // A fixed width keeps the test independent of the installed fonts. Starting at x 0 and 1121
    // wide, the title reaches past the suffix at x 1080.
    title->resize(1121, title->height());  // the title's width in the design's own face
    form.resize(1280, 800);
    // childAt returns the topmost widget at a point, so getting the suffix at its centre and
    // corner shows that it lies above the title.
    QCOMPARE(form.childAt(suffix->geometry().center()), suffix);
    QCOMPARE(form.childAt(suffix->geometry().topLeft()), suffix);
}

void TestForm1::blueOnlyOnTitleAndSuffix() {
    Form1 form;
    // Label2 and Label3 must keep the application's own text colour rather than any set colour.
    const QColor platformText = QApplication::palette().color(QPalette::WindowText);
    for (const char* name : {"Label1", "Label4"})
        QCOMPARE(form.findChild<QLabel*>(name)->palette().color(QPalette::WindowText),
                 QColor(0, 0, 255));
    for (const char* name : {"Label2", "Label3"})
        QCOMPARE(form.findChild<QLabel*>(name)->palette().color(QPalette::WindowText),
                 platformText);
}

void TestForm1::picture() {
    Form1 form;
    auto* image = form.findChild<QLabel*>("Image1");
    QVERIFY(image);
    // A missing picture leaves the control at the picture's size and place.
    QCOMPARE(image->geometry(), QRect(40, 240, 947, 475));
    QVERIFY(!image->hasScaledContents());
    QCOMPARE(image->alignment(), Qt::AlignLeft | Qt::AlignTop);
    QCOMPARE(image->focusPolicy(), Qt::NoFocus);
    const QPixmap pixmap = image->pixmap();
    // When the picture did not load, the pixmap is null and only the geometry above is checked.
    if (!pixmap.isNull()) QCOMPARE(pixmap.size(), QSize(947, 475));
}

void TestForm1::focusStartsOnOpeningButton() {
    Form1 form;
    form.showMaximized();
    // Focus is only meaningful once the window system has activated the window.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), openButton(form));

    // Space on the focused button opens the calculation window.
    QTest::keyClick(openButton(form), Qt::Key_Space);
    QCOMPARE(calculationWindows().size(), 1);
}

void TestForm1::noCalculationWindowBeforeFirstClick() {
    Form1 form;
    form.showMaximized();
    QVERIFY(calculationWindows().isEmpty());
    form.close();
    QVERIFY(calculationWindows().isEmpty());
}

void TestForm1::clicksShowOneCalculationWindow() {
    Form1 form;
    form.showMaximized();
    QPointer<Form2> first;
    // Each of four clicks must leave exactly one Form2, and it must be the one found after the
    // first click.
    for (int i = 0; i < 4; ++i) {
        click(form);
        const QList<Form2*> windows = calculationWindows();
        QCOMPARE(windows.size(), 1);
        if (!first) first = windows.first();
        QCOMPARE(windows.first(), first.data());
    }
    QVERIFY(first->isVisible());
    QVERIFY(first->isMaximized());
    QVERIFY(first->isWindow());
    QVERIFY(!first->parentWidget());
    QCOMPARE(first->windowModality(), Qt::NonModal);
    QVERIFY(!first->testAttribute(Qt::WA_DeleteOnClose));
    // Activation arrives from the window system later, so this polls instead of checking once.
    QTRY_VERIFY(first->isActiveWindow());
    QVERIFY(form.isVisible());  // the title window stays open behind it
}

void TestForm1::closedCalculationWindowComesBackAsLeft() {
    Form1 form;
    form.showMaximized();
    click(form);
    Form2* calculation = calculationWindows().value(0);
    QVERIFY(calculation);
    auto* lowerLimit = calculation->findChild<QLineEdit*>("Text1");
    QVERIFY(lowerLimit);

    QTest::keyClicks(lowerLimit, "12");
    // The window is restored before closing, so the check that it is maximized again after
    // reopening cannot rest on its old state.
    calculation->showNormal();
    // Without WA_DeleteOnClose, close() only hides the window, which is why the typed "12" is
    // still there later.
    QVERIFY(calculation->close());
    QVERIFY(!calculation->isVisible());

    click(form);
    QCOMPARE(calculationWindows(), QList<Form2*>{calculation});
    QVERIFY(calculation->isVisible());
    QVERIFY(calculation->isMaximized());
    QCOMPARE(lowerLimit->text(), "12");
}

void TestForm1::closingTitleWindowLeavesCalculationWindowOpen() {
    Form1 form;
    form.showMaximized();
    click(form);
    Form2* calculation = calculationWindows().value(0);
    QVERIFY(calculation);

    // The Form1 object lives on after close() until the end of this function, so it can be shown
    // again below.
    QVERIFY(form.close());
    QVERIFY(!form.isVisible());
    QVERIFY(calculation->isVisible());
    QVERIFY(calculation->isEnabled());

    // The title window can still bring the same window back.
    form.showMaximized();
    click(form);
    QCOMPARE(calculationWindows(), QList<Form2*>{calculation});
}

// QTEST_MAIN creates the QApplication and runs each private slot, with cleanup() after each one.
QTEST_MAIN(TestForm1)
#include "test_form1.moc"
