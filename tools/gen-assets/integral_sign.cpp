#include "integral_sign.h"

#include <QPainter>

#include <array>
#include <cmath>
#include <cstdlib>
#include <set>
#include <stdexcept>

namespace genassets {

namespace {

const QColor kSignColour(4, 4, 4);

// The sign is drawn in 20 shades: its own colour for the solid body and 19
// greys, evenly spaced between it and white, for the soft edge.
constexpr int kSignShades = 20;

// Shade k of the sign, from white (k = 0) to the sign's colour (k = 20).
int shade(int k) {
    const int sign = kSignColour.red();
    return int(std::lround(255.0 - k * double(255 - sign) / kSignShades));
}

// Five pixels of the soft edge are drawn in this grey with a touch of blue.
const QColor kEdgeMark(160, 160, 164);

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

// Brings every pixel of the anti-aliased sign, alone on white, to the nearest
// of its shades.
// A pixel darker than mid-grey stays darker than mid-grey and a lighter one
// stays lighter, so the sign's dark box is where the outline put it.
void quantizeToShades(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int value = qRed(line[x]);
            int nearest = 255;
            for (int k = 0; k <= kSignShades; ++k) {
                const int level = shade(k);
                if ((level < 128) != (value < 128)) continue;
                if (std::abs(level - value) < std::abs(nearest - value)) nearest = level;
            }
            line[x] = qRgb(nearest, nearest, nearest);
        }
    }
}

// Puts kEdgeMark on five pixels of the sign's soft edge, one on each of its
// curves: the outer curve and the round end of the hook, the notch under the
// hook, the outer curve and the round end of the foot. On each curve it takes
// the pixel nearest to a point of that curve among those that
//  - lie inside the sign's dark box and are lighter than mid-grey, so that
//    the box keeps its place;
//  - have, among their eight neighbours, one darker and one lighter than the
//    mark, so that the mark sits between the body and the background;
//  - hold a shade that another pixel of the sign keeps, so that all 20 shades
//    stay in the picture.
// Ties go to the upper, then the left pixel, so the same image always gets
// the same marks.
void markEdge(QImage& image) {
    const PixelBox box = darkBox(image);
    std::array<int, 256> shadeCount{};
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x) ++shadeCount[qRed(image.pixel(x, y))];

    const auto eligible = [&](int x, int y) {
        const int value = qRed(image.pixel(x, y));
        if (value < 128 || value == 255 || shadeCount[value] < 2) return false;
        bool darker = false, lighter = false;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx || dy) && image.valid(x + dx, y + dy)) {
                    const int n = qRed(image.pixel(x + dx, y + dy));
                    darker |= n < kEdgeMark.red();
                    lighter |= n > kEdgeMark.red();
                }
            }
        }
        return darker && lighter;
    };

    // Points of signOutline() on those curves.
    const QPoint curves[] = {
        {33, 27},   // outer curve of the hook
        {50, 31},   // round end of the hook
        {44, 36},   // notch under the hook
        {38, 112},  // outer curve of the foot
        {19, 108},  // round end of the foot
    };
    std::set<std::pair<int, int>> taken;
    for (const QPoint& curve : curves) {
        QPoint best(-1, -1);
        int bestDistance = 0;
        for (int y = box.top; y <= box.bottom; ++y) {
            for (int x = box.left; x <= box.right; ++x) {
                if (taken.count({x, y}) || !eligible(x, y)) continue;
                const int distance = (x - curve.x()) * (x - curve.x()) +
                                     (y - curve.y()) * (y - curve.y());
                if (best.x() < 0 || distance < bestDistance) {
                    best = {x, y};
                    bestDistance = distance;
                }
            }
        }
        if (best.x() < 0) throw std::runtime_error("integral sign: no edge pixel to mark");
        --shadeCount[qRed(image.pixel(best))];
        taken.insert({best.x(), best.y()});
    }
    for (const auto& [x, y] : taken) image.setPixel(x, y, kEdgeMark.rgb());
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
    quantizeToShades(image);
    markEdge(image);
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
