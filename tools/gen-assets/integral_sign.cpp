#include "integral_sign.h"

#include <QPainter>

namespace genassets {

namespace {

const QColor kSignColour(4, 4, 4);

// A heavy integral sign in pixel coordinates: a stem 12 pixels wide, a round
// hook at the top turning right and a foot at the bottom turning left.
QPainterPath signOutline() {
    QPainterPath p;
    p.moveTo(30, 99);
    p.lineTo(30, 41);
    p.cubicTo(30, 31, 34, 25, 41, 25);          // outer curve of the hook
    p.cubicTo(46.5, 25, 50, 27.5, 50, 31);      // round end of the hook
    p.cubicTo(50, 34.5, 48, 36.5, 45.5, 36.5);
    p.cubicTo(44, 36.5, 43, 35, 43, 33.5);      // notch under the hook
    p.cubicTo(42.3, 34.5, 42, 36, 42, 38);
    p.lineTo(42, 97);
    p.cubicTo(42, 107, 38, 113, 30, 113);       // outer curve of the foot
    p.cubicTo(23, 113, 19, 110.5, 19, 108);     // round end of the foot
    p.cubicTo(19, 105.5, 21, 104.5, 23.5, 104.5);
    p.cubicTo(25.5, 104.5, 26.5, 105.5, 27, 107); // notch over the foot
    p.cubicTo(28.5, 105.5, 30, 103, 30, 99);
    p.closeSubpath();
    return p;
}

Layout boldText(const Face& face, const QString& text) {
    return [&face, text](double) { return face.text(text, 1.0, true, true); };
}

} // namespace

QImage integralSign(const Faces& faces, PlacementReport* report) {
    QImage image(kIntegralSignSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.fillPath(signOutline(), kSignColour);
    }
    if (report) {
        report->push_back({"integral sign", {19, 25, 49, 112}, darkBox(image), 1, 1, 1});
    }

    struct Label {
        const char* text;
        PixelBox box;
    };
    const Label labels[] = {
        {"z2", {58, 13, 76, 26}},
        {"f(z)", {50, 59, 73, 75}},
        {"dz", {81, 59, 96, 72}},
        {"z1", {14, 122, 28, 134}},
    };
    for (const Label& label : labels) {
        const Placed placed = fitInto(boldText(faces.serifBold, label.text), label.box,
                                      image.size(), Qt::black);
        paintBox(image, placed.box, placed.transform, Qt::black);
        if (report) {
            report->push_back({label.text, label.box, placed.reached, placed.aspect, 1,
                               placed.transform.m22()});
        }
    }

    // The equals sign: two bars of two rows each, placed to the pixel.
    QPainter painter(&image);
    painter.fillRect(QRect(QPoint(112, 64), QPoint(125, 65)), Qt::black);
    painter.fillRect(QRect(QPoint(112, 68), QPoint(125, 69)), Qt::black);
    painter.end();
    if (report) {
        report->push_back({"equals sign", {112, 64, 125, 69},
                           darkBox(image, QRect(QPoint(100, 50), QPoint(130, 80))), 1, 1, 1});
    }
    return image;
}

} // namespace genassets
