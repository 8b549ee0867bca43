// The pictures in their windows at the design scale: the option buttons and
// the opening button hide no print of the formula table, each option button
// stands just below the function of its row, and the integral sign's equals
// sign stands level with the result label, 15 pixels to its left.

#include "form1.h"
#include "form2.h"

#include <QApplication>
#include <QLabel>
#include <QtTest>

namespace {

QWidget* child(const QWidget& window, const char* name) {
    auto* found = window.findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    if (!found) qFatal("the window has no control %s", name);
    return found;
}

// The darkest pixel of `image` inside `area`, clipped to the image.
int darkest(const QImage& image, const QRect& area) {
    int value = 255;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            value = std::min(value, qGray(image.pixel(x, y)));
    return value;
}

// The smallest rectangle around the pixels of `area` darker than mid-grey.
QRect darkBox(const QImage& image, const QRect& area) {
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    return box;
}

}  // namespace

class TestAssetsAlignment : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Large enough for the whole layout (1,195 x 715 pixels) on any screen.
        form2.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form2));
        form2.resize(1280, 800);
        window = form2.grab().toImage();
        QVERIFY(window.width() >= 1195 && window.height() >= 715);
    }

    void optionButtonsHideNoPrint_data() {
        QTest::addColumn<QString>("option");
        QTest::newRow("Option1") << "Option1";
        QTest::newRow("Option2") << "Option2";
        QTest::newRow("Option3") << "Option3";
    }

    // What lies under a button is read from the picture itself; the window
    // shows the button there. Just above the button, the window shows the
    // print of its row's function.
    void optionButtonsHideNoPrint() {
        QFETCH(QString, option);
        const QRect button = child(form2, qPrintable(option))->geometry();
        auto* image1 = static_cast<QLabel*>(child(form2, "Image1"));
        const QImage table = image1->pixmap().toImage();
        const QRect underButton = button.translated(-image1->pos());
        QVERIFY(table.rect().contains(underButton));
        QVERIFY2(darkest(table, underButton) >= 250, "print under the button");

        const QRect justAbove(button.left() - 10, button.top() - 10, button.width(), 10);
        QVERIFY2(darkest(window, justAbove) < 128, "no function just above the button");
    }

    void equalsSignLevelWithResultLabel() {
        const QRect image2 = child(form2, "Image2")->geometry();
        const QRect label5 = child(form2, "Label5")->geometry();
        // right of the integral's "dz", left of the label
        const QRect equals = darkBox(window, QRect(image2.left() + 105, image2.top(), 26,
                                                   image2.height()));
        QCOMPARE(equals, QRect(972, 124, 14, 6));
        QCOMPARE(label5.left() - equals.right(), 15);
        // Middle of the label's rows 110-145 and of the sign's 124-129.
        const double labelMiddle = label5.top() + label5.height() / 2.0;
        const double equalsMiddle = equals.top() + equals.height() / 2.0;
        QVERIFY2(std::abs(labelMiddle - equalsMiddle) <= 1.0,
                 qPrintable(QString("label middle %1, equals middle %2")
                                .arg(labelMiddle)
                                .arg(equalsMiddle)));
    }

    void openingButtonHidesNoPrint() {
        Form1 form1;
        form1.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form1));
        form1.resize(1280, 800);
        const QRect button = child(form1, "Command1")->geometry();
        auto* image1 = static_cast<QLabel*>(child(form1, "Image1"));
        const QImage table = image1->pixmap().toImage();
        const QRect underButton = button.translated(-image1->pos()) & table.rect();
        // 735 twips are 61.25 pixels: the button ends in row 60 or 61
        QCOMPARE(underButton.topLeft(), QPoint(910, 0));
        QVERIFY(QRect(QPoint(910, 0), QPoint(946, 61)).contains(underButton));
        QVERIFY(underButton.bottom() >= 60);
        QVERIFY2(darkest(table, underButton) >= 250, "print under the opening button");
    }

private:
    Form2 form2;
    QImage window;
};

QTEST_MAIN(TestAssetsAlignment)
#include "test_assets_alignment.moc"
