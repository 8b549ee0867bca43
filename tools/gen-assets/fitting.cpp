/*
 * Fits typeset print into a target pixel box by rendering it and measuring the result. fitInto
 * first picks a glue scale with glueScaleFor, lays the print out once, then repeatedly maps its
 * ink bounds onto an adjusted rectangle, paints it on a white scratch canvas, measures the dark
 * box with darkBox and moves each edge by its error. paintBox is also what callers use for the
 * final picture, so what is measured is what gets painted.
 */
#include "fitting.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace genassets {

PixelBox darkBox(const QImage& image, const QRect& area, int threshold) {
    // Starts inverted, left past right, so an area without a dark pixel returns an empty box; the
    // first dark pixel collapses it onto itself.
    PixelBox found{area.right() + 1, area.bottom() + 1, area.left() - 1, area.top() - 1};
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            // Only red is tested, which is enough for the grey images drawn here.
            if (qRed(line[x]) < threshold) {
                found.left = std::min(found.left, x);
                found.right = std::max(found.right, x);
                found.top = std::min(found.top, y);
                found.bottom = std::max(found.bottom, y);
            }
        }
    }
    return found;
}

void paintBox(QImage& image, const Box& box, const QTransform& transform, QColor softColour) {
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setTransform(transform);
    // Copies are filled so the fill rule can be set without touching the box; winding fill keeps
    // overlapping contours filled.
    QPainterPath soft = box.soft;
    soft.setFillRule(Qt::WindingFill);
    QPainterPath crisp = box.crisp;
    crisp.setFillRule(Qt::WindingFill);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(soft, softColour);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(crisp, Qt::black);
}

namespace {

QTransform mapping(const QRectF& from, const QRectF& to) {
    QTransform t;
    t.translate(to.left(), to.top());
    // From's top-left lands on to's top-left, and the two scales are independent, so the print may
    // come out wider or narrower than its natural shape.
    t.scale(to.width() / from.width(), to.height() / from.height());
    t.translate(-from.left(), -from.top());
    return t;
}

int distance(const PixelBox& a, const PixelBox& b) {
    return std::abs(a.left - b.left) + std::abs(a.top - b.top) + std::abs(a.right - b.right) +
           std::abs(a.bottom - b.bottom);
}

// Chooses the stretch of the spaces for which the print, scaled to the
// target's height, is as wide as the target.
double glueScaleFor(const Layout& layout, const PixelBox& target) {
    const double targetAspect =
        double(target.right - target.left + 1) / double(target.bottom - target.top + 1);
    double scale = 1;
    for (int round = 0; round < 4; ++round) {
        const Box box = layout(scale);
        // Without stretchable space the width cannot change, so the loop stops.
        if (box.glue <= 0) return scale;
        const QRectF ink = box.inkBounds();
        const double wanted = ink.height() * targetAspect;
        const double gluePerUnit = box.glue / scale;
        // Width grows linearly with the glue scale, so the width error divided by glue per unit
        // gives the step: ink 100 wide, wanted 110, glue 20 at scale 1 gives scale 1.5, kept
        // within 0.7 to 1.6.
        scale = std::clamp(scale + (wanted - ink.width()) / gluePerUnit, 0.7, 1.6);
    }
    return scale;
}

} // namespace

Placed fitInto(const Layout& layout, const PixelBox& target, QSize canvasSize, QColor softColour) {
    Placed placed;
    placed.glueScale = glueScaleFor(layout, target);
    placed.box = layout(placed.glueScale);
    const QRectF ink = placed.box.inkBounds();

    double left = target.left, top = target.top;
    // The target's edges are inclusive, so right and bottom move one past them to cover the last
    // pixel.
    double right = target.right + 1, bottom = target.bottom + 1;
    int best = -1;
    for (int round = 0; round < 12; ++round) {
        const QTransform t = mapping(ink, QRectF(QPointF(left, top), QPointF(right, bottom)));
        QImage scratch(canvasSize, QImage::Format_RGB32);
        scratch.fill(Qt::white);
        paintBox(scratch, placed.box, t, softColour);
        const PixelBox reached = darkBox(scratch);
        const int miss = distance(reached, target);
        if (best < 0 || miss < best) {
            best = miss;
            placed.transform = t;
            placed.reached = reached;
        }
        if (miss == 0) break;
        // Full corrections for four rounds, then half steps so an edge that keeps jumping a pixel
        // can settle.
        const double step = round < 4 ? 1.0 : 0.5;
        // If the reached left edge lies 2 pixels right of the target, the rectangle's left edge
        // moves 2 pixels left.
        left -= step * (reached.left - target.left);
        top -= step * (reached.top - target.top);
        right -= step * (reached.right - target.right);
        bottom -= step * (reached.bottom - target.bottom);
    }
    // The mapping only scales and translates, so m11 and m22 are the horizontal and vertical
    // scales.
    placed.aspect = placed.transform.m11() / placed.transform.m22();
    return placed;
}

} // namespace genassets
