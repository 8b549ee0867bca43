// The pictures and the icon as the program loads them: from its Qt
// resources, through Qt's own BMP and ICO readers.

#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QtTest>

// The ":/" paths name entries in the Qt resource system, so the assets have to be compiled into
// the test binary.
class TestAssetsResources : public QObject {
    Q_OBJECT

private slots:
    void picturesLoadOpaqueAtTheirSize_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::newRow("formula table") << ":/assets/formula-table.bmp" << QSize(947, 475);
        QTest::newRow("integral sign") << ":/assets/integral-sign.bmp" << QSize(131, 139);
    }

    void picturesLoadOpaqueAtTheirSize() {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        // QImage picks its reader from the file's content and stays null when the path does not
        // resolve.
        const QImage image(path);
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), size);
        QVERIFY(!image.hasAlphaChannel());
        QCOMPARE(image.pixel(0, 0), qRgb(255, 255, 255));
    }

    void iconReaderFindsThreeImages() {
        QImageReader reader(":/assets/vorniscale.ico");
        QCOMPARE(reader.imageCount(), 3);
        // The file holds two 32 by 32 images followed by one 16 by 16 image, in that order.
        const QSize sizes[] = {{32, 32}, {32, 32}, {16, 16}};
        for (int i = 0; i < 3; ++i) {
            QVERIFY(reader.jumpToImage(i));
            const QImage image = reader.read();
            QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
            QCOMPARE(image.size(), sizes[i]);
            // Transparent outside the drawing, opaque white inside the window's body.
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        }
        // After the loop the reader has to seek again; only the second 32 by 32 image has its
        // inner pixels checked.
        QVERIFY(reader.jumpToImage(1));
        const QImage large = reader.read();
        QCOMPARE(large.pixel(12, 16), qRgb(255, 255, 255));
        QCOMPARE(large.pixel(6, 7), qRgb(0, 255, 255));
    }

    void iconOffersBothSizes() {
        const QIcon icon(":/assets/vorniscale.ico");
        QVERIFY(!icon.isNull());
        const QList<QSize> sizes = icon.availableSizes();
        QVERIFY(sizes.contains(QSize(16, 16)));
        QVERIFY(sizes.contains(QSize(32, 32)));
        // Asking for 16 by 16 must give the 16 by 16 entry at exactly that size.
        QCOMPARE(icon.pixmap(16, 16).size(), QSize(16, 16));
    }
};

QTEST_MAIN(TestAssetsResources)
#include "test_assets_resources.moc"
