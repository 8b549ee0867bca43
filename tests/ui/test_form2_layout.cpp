// The calculation window as it is built: where each control stands, its
// caption, font, colours and border, the stacking, the pictures, the tab
// order and the first focus, and the maximized window that keeps its layout.
#include "form2.h"
#include "form2_controls.h"

#include <QApplication>
#include <QStyle>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryFile>
#include <QtTest>

namespace {

// The controls front to back.
const char* const definitionOrder[] = {
    "Option1", "Option2", "Option3", "Text5",  "Text4",  "Text3",  "Text2",  "Text1",  "Command1",
    "Image2",  "Label6",  "Image1",  "Label2", "Label5", "Label4", "Label3", "Label1",
};

// Colours checked both in the palettes and in the grabbed pixels: light grey for the window and
// most backs, blue for captions, white only for the back of Label6.
const QColor lightGrey(192, 192, 192);
const QColor blue(0, 0, 255);
const QColor white(255, 255, 255);

}  // namespace

// All tests share the one Form2 shown in initTestCase, except tabWalkFromCalcolo, which builds its
// own window so that its first focus is untouched.
class TestForm2Layout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void geometry_data();
    void geometry();
    void labelsSizedToCaption_data();
    void labelsSizedToCaption();
    void captionsAndFonts_data();
    void captionsAndFonts();
    void colours_data();
    void colours();
    void windowBackColour();
    void borders();
    void stackingFrontToBack();
    void pictures();
    void maximizedWindowShowsEveryControlInPlace();
    void tabWalkFromCalcolo();
    void labelsAndPicturesTakeNoFocus();
    void boxesTakeLongTexts();

private:
    Form2 form;
};

// Waits until the window is active, so that later grabs, childAt() and focus queries run on a
// shown window.
void TestForm2Layout::initTestCase() {
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

// Each row's tag is a control's objectName, which geometry() passes to control(). By the rounding
// noted below, an edge of 4566 twips is 380.5 and becomes 381.
void TestForm2Layout::geometry_data() {
    QTest::addColumn<QRect>("expected");
    // twips / 12, each edge rounded half up
    QTest::newRow("Option1") << QRect(30, 380, 61, 30);
    QTest::newRow("Option2") << QRect(30, 480, 61, 30);
    QTest::newRow("Option3") << QRect(20, 680, 61, 30);
    QTest::newRow("Text5") << QRect(600, 170, 71, 41);
    QTest::newRow("Text4") << QRect(690, 80, 51, 41);
    QTest::newRow("Text3") << QRect(600, 80, 71, 41);
    QTest::newRow("Text2") << QRect(20, 80, 71, 41);
    QTest::newRow("Text1") << QRect(20, 150, 71, 41);
    QTest::newRow("Command1") << QRect(1000, 20, 171, 41);
    // The same 131 x 139 that pictures() expects of the integral sign picture.
    QTest::newRow("Image2") << QRect(860, 60, 131, 139);
    QTest::newRow("Label6") << QRect(690, 170, 51, 41);
    // The formula table; stackingFrontToBack() requires that it contains each option button's
    // rectangle.
    QTest::newRow("Image1") << QRect(10, 240, 947, 475);
    // 15 pixels right of the integral sign's "=", centred on it
    QTest::newRow("Label5") << QRect(1000, 110, 181, 35);
}

// Compares position and size together, in the form's coordinates.
void TestForm2Layout::geometry() {
    QFETCH(QRect, expected);
    QCOMPARE(control(form, QTest::currentDataTag())->geometry(), expected);
}

// Only the top-left corner is fixed for these labels; their size follows the caption's text and
// font, so labelsSizedToCaption() checks it against font metrics.
void TestForm2Layout::labelsSizedToCaption_data() {
    QTest::addColumn<QPoint>("corner");
    QTest::newRow("Label2") << QPoint(1000, 70);
    QTest::newRow("Label4") << QPoint(120, 160);
    QTest::newRow("Label3") << QPoint(120, 90);
    QTest::newRow("Label1") << QPoint(20, 10);
}

// The width may exceed the caption's advance by at most 4 pixels: a caption 200 pixels wide allows
// widths from 200 to 204. The height must lie between the font's height and its line spacing plus
// 2.
void TestForm2Layout::labelsSizedToCaption() {
    QFETCH(QPoint, corner);
    auto* label = control<QLabel>(form, QTest::currentDataTag());
    QCOMPARE(label->pos(), corner);
    const QFontMetrics metrics(label->font());
    const int captionWidth = metrics.horizontalAdvance(label->text());
    QVERIFY2(label->width() >= captionWidth && label->width() <= captionWidth + 4,
             qPrintable(QString("width %1 for a caption of %2").arg(label->width()).arg(captionWidth)));
    QVERIFY(label->height() >= metrics.height() && label->height() <= metrics.lineSpacing() + 2);
}

// Label4 and Label3 expect 18 pixels; every other control expects 22. Text4's expected caption is
// the same "  n" that the key tests start from.
void TestForm2Layout::captionsAndFonts_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("pixelSize");
    QTest::newRow("Option1") << "1" << 22;
    QTest::newRow("Option2") << "2" << 22;
    QTest::newRow("Option3") << "3" << 22;
    QTest::newRow("Text5") << "" << 22;
    QTest::newRow("Text4") << "  n" << 22;
    QTest::newRow("Text3") << "" << 22;
    QTest::newRow("Text2") << "" << 22;
    QTest::newRow("Text1") << "" << 22;
    QTest::newRow("Command1") << "Calcolo" << 22;
    QTest::newRow("Label6") << " a" << 22;
    QTest::newRow("Label2") << "Integrale definito" << 22;
    QTest::newRow("Label5") << "" << 22;
    QTest::newRow("Label4") << "z1 : estremo inferiore d'integrazione" << 18;
    QTest::newRow("Label3") << "z2 : estremo superiore d'integrazione" << 18;
    QTest::newRow("Label1") << "GLI INTEGRALI INDEFINITI E DEFINITI DELLLE FUNZIONI VORNISCALE"
                            << 22;
}

// Reads "text" through the property system, so one check covers labels, boxes and buttons;
// isValid() fails for a control without that property. QFontInfo reports the font that was
// actually resolved, not the one requested, so pixelSize() and family() show what is drawn.
void TestForm2Layout::captionsAndFonts() {
    QFETCH(QString, caption);
    QFETCH(int, pixelSize);
    QWidget* widget = control(form, QTest::currentDataTag());
    const QVariant text = widget->property("text");
    QVERIFY(text.isValid());
    QCOMPARE(text.toString(), caption);
    const QFontInfo font(widget->font());
    QCOMPARE(font.pixelSize(), pixelSize);
    QVERIFY(font.bold());
    QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
    // the design's face where installed, else a sans-serif face standing in
    const QStringList faces{"MS Sans Serif", "Liberation Sans", "DejaVu Sans"};
    QVERIFY2(faces.contains(font.family()), qPrintable(font.family()));
}

// The back column chooses between the widget's background role and its foreground role.
void TestForm2Layout::colours_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("back");  // else the fore colour
    QTest::addColumn<QColor>("colour");
    for (const char* option : {"Option1", "Option2", "Option3"}) {
        QTest::addRow("%s back", option) << option << true << lightGrey;
        QTest::addRow("%s fore", option) << option << false << blue;
    }
    QTest::newRow("Label6 back") << "Label6" << true << white;
    QTest::newRow("Label2 fore") << "Label2" << false << blue;
    QTest::newRow("Label4 back") << "Label4" << true << lightGrey;
    QTest::newRow("Label3 back") << "Label3" << true << lightGrey;
    QTest::newRow("Label1 back") << "Label1" << true << lightGrey;
    QTest::newRow("Label1 fore") << "Label1" << false << blue;
}

// What each control paints, not just what its palette holds.
void TestForm2Layout::colours() {
    // The back colour is sampled at (width − 2, 1), near the top right corner, away from any
    // caption text. The fore colour is counted as exact pixel matches over the whole grab, so
    // antialiased edge pixels do not count; more than 10 must match.
    QFETCH(QString, name);
    QFETCH(bool, back);
    QFETCH(QColor, colour);
    QWidget* widget = control(form, qPrintable(name));
    const QImage image = widget->grab().toImage();
    if (back) {
        QCOMPARE(widget->palette().color(widget->backgroundRole()), colour);
        QCOMPARE(image.pixelColor(image.width() - 2, 1), colour);
    } else {
        QCOMPARE(widget->palette().color(widget->foregroundRole()), colour);
        int painted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) painted += image.pixelColor(x, y) == colour;
        QVERIFY2(painted > 10, "the caption is not drawn in its fore colour");
    }
}

// The pixel at (1250, 760) lies right of and below every control, whose layout ends at 1,195 x
// 715, and inside the 1280 x 800 screen that main() sets for the offscreen platform, so it shows
// the window's own back colour.
void TestForm2Layout::windowBackColour() {
    QCOMPARE(form.palette().color(QPalette::Window), lightGrey);
    QCOMPARE(form.grab(QRect(1250, 760, 1, 1)).toImage().pixelColor(0, 0), lightGrey);
    // the result label shows its text in blue on the window's grey
    auto* result = control<QLabel>(form, "Label5");
    QCOMPARE(result->palette().color(result->foregroundRole()), blue);
    QCOMPARE(result->palette().color(result->backgroundRole()), lightGrey);
}

// Only Label5 and Label6 carry a 1-pixel box. Every label fills its background, which is what lets
// colours() find the palette's back colour in the grab.
void TestForm2Layout::borders() {
    for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6"}) {
        auto* label = control<QLabel>(form, name);
        const bool bordered = QByteArray(name) == "Label5" || QByteArray(name) == "Label6";
        QCOMPARE(label->frameShape(), bordered ? QFrame::Box : QFrame::NoFrame);
        if (bordered) QCOMPARE(label->lineWidth(), 1);
        QVERIFY2(label->autoFillBackground(), name);
    }
}

// Sibling widgets are kept back to front, with the topmost last, so prepending each name yields
// the front-to-back order of definitionOrder.
void TestForm2Layout::stackingFrontToBack() {
    QStringList backToFront;
    for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        backToFront.prepend(child->objectName());
    QCOMPARE(backToFront, QStringList(std::begin(definitionOrder), std::end(definitionOrder)));
    // each option button lies on the formula table and is the one hit there
    for (const char* name : {"Option1", "Option2", "Option3"}) {
        QWidget* option = control(form, name);
        QVERIFY(control(form, "Image1")->geometry().contains(option->geometry()));
        // childAt() returns the front-most child at a point, so this checks that the option is hit
        // rather than Image1 behind it.
        QCOMPARE(form.childAt(option->geometry().center()), option);
    }
}

// The pictures keep their size and place with or without their files.
void TestForm2Layout::pictures() {
    // Each picture is expected at its own size, unscaled. When the resource exists, the shown
    // pixmap must match it pixel for pixel; otherwise the label shows no pixmap but keeps its
    // size.
    const struct {
        const char* name;
        const char* resource;
        QSize size;
    } pictures[] = {{"Image1", ":/assets/formula-table.bmp", {947, 475}},
                    {"Image2", ":/assets/integral-sign.bmp", {131, 139}}};
    for (const auto& picture : pictures) {
        auto* label = control<QLabel>(form, picture.name);
        QCOMPARE(label->size(), picture.size);
        QVERIFY(!label->hasScaledContents());
        const QPixmap shown = label->pixmap();
        if (QFile::exists(picture.resource)) {
            QCOMPARE(shown.size(), picture.size);
            QCOMPARE(shown.toImage(), QPixmap(picture.resource).toImage());
        } else {
            QVERIFY(shown.isNull());
        }
    }
}

// The window has no layout manager, so each control keeps the absolute rectangle checked in
// geometry(). The normal size of 390 x 266 is smaller than that layout, which is why Command1, at
// x 1000, falls outside the restored window.
void TestForm2Layout::maximizedWindowShowsEveryControlInPlace() {
    QCOMPARE(form.windowTitle(), QString("combo1."));
    QVERIFY(form.isMaximized());
    QVERIFY(!form.layout());
    QCOMPARE(form.normalGeometry().size(), QSize(390, 266));
    QCOMPARE(form.size(), form.screen()->availableGeometry().size());
    for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(form.rect().contains(child->geometry()), qPrintable(child->objectName()));

    // restored and maximized again, nothing has moved
    QList<QRect> before;
    for (QWidget* child : form.findChildren<QWidget*>()) before.append(child->geometry());
    form.showNormal();
    // Window state changes reach the widget asynchronously, so QTRY_COMPARE waits for the new size
    // instead of reading it at once.
    QTRY_COMPARE(form.size(), QSize(390, 266));
    QVERIFY(!form.rect().contains(control(form, "Command1")->geometry()));
    form.showMaximized();
    QTRY_VERIFY(form.size() != QSize(390, 266));
    QList<QRect> after;
    for (QWidget* child : form.findChildren<QWidget*>()) after.append(child->geometry());
    QCOMPARE(after, before);
}

// A new window, so that the first focus reflects how the window starts and not focus left by
// earlier tests.
void TestForm2Layout::tabWalkFromCalcolo() {
    Form2 fresh;
    fresh.show();
    QVERIFY(QTest::qWaitForWindowActive(&fresh));
    QWidget* calcolo = control(fresh, "Command1");
    QCOMPARE(QApplication::focusWidget(), calcolo);

    // the order the window defines, among the controls that take the focus
    QStringList tabOrder;
    // The focus chain wraps around, so the loop stops after 9 names; if fewer controls took Tab
    // focus, names would repeat and the comparison would fail.
    for (QWidget* widget = calcolo; tabOrder.size() < 9; widget = widget->nextInFocusChain())
        if (widget->focusPolicy() & Qt::TabFocus) tabOrder.append(widget->objectName());
    QCOMPARE(tabOrder, QStringList({"Command1", "Text1", "Text2", "Text3", "Text4", "Text5",
                                    "Option3", "Option2", "Option1"}));

    // Tab itself: the lower limit before the upper one; the option buttons
    // are one stop of the group, entered at the bottom one
    QStringList walk;
    // Seven Tabs from Command1: the five boxes, the option group entered at Option3, and then back
    // around to Command1.
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walk.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(walk, QStringList({"Text1", "Text2", "Text3", "Text4", "Text5", "Option3",
                                "Command1"}));
}

// findChildren() also returns the picture labels Image1 and Image2, so pictures are covered as
// well as captions.
void TestForm2Layout::labelsAndPicturesTakeNoFocus() {
    for (QLabel* label : form.findChildren<QLabel*>()) QCOMPARE(label->focusPolicy(), Qt::NoFocus);
}

// The maximized window is checked on a screen large enough for the whole
// layout (1,195 x 715 pixels).
// Qt's line edit stops at 32767 characters unless told otherwise; a pasted
// text longer than that must stay whole.
void TestForm2Layout::boxesTakeLongTexts() {
    // 100000 characters is well past the 32767 default. Each box's earlier text is restored
    // afterwards, because other tests share this window and expect captions such as Text4's "  n".
    const QString longText(100000, QLatin1Char('1'));
    for (const char* name : {"Text1", "Text2", "Text3", "Text4", "Text5"}) {
        auto* box = qobject_cast<QLineEdit*>(control(form, name));
        QVERIFY(box);
        const QString before = box->text();
        box->setText(longText);
        QCOMPARE(box->text().size(), longText.size());
        box->setText(before);
    }
}

// A custom main instead of QTEST_MAIN, so that the platform variable can be rewritten before
// QApplication reads it. The temporary file is declared first so that it outlives the application
// that reads it.
int main(int argc, char* argv[]) {
    QTemporaryFile screens;
    // Only an offscreen run is given the 1280 x 800, 96 dpi screen without window frame margins;
    // other platforms keep their real screens.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && screens.open()) {
        screens.write(R"({"windowFrameMargins": false, "screens": [{"name": "S1", "x": 0, "y": 0,
            "width": 1280, "height": 800, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        // Flushed so that the platform plugin can read the whole configuration while the file
        // stays open.
        screens.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    }
    QApplication app(argc, argv);
    TestForm2Layout test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_form2_layout.moc"
