#pragma once
// Places print so that its dark pixels fill a given box exactly.

#include "typesetter.h"

#include <QColor>
#include <QImage>
#include <QTransform>

#include <functional>

namespace genassets {

// Columns and rows counted inclusively; empty when left > right.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    bool empty() const { return left > right; }
    bool operator==(const PixelBox&) const = default;
};

// The smallest box around the pixels whose red value is below `threshold`.
PixelBox darkBox(const QImage& image, const QRect& area, int threshold = 128);
inline PixelBox darkBox(const QImage& image) { return darkBox(image, image.rect()); }

// Draws `box` through `transform`: the soft print anti-aliased in `softColour`,
// the crisp print aliased in black.
void paintBox(QImage& image, const Box& box, const QTransform& transform, QColor softColour);

// Lays a formula out for a given scale of its stretchable spaces.
using Layout = std::function<Box(double glueScale)>;

struct Placed {
    Box box;
    QTransform transform;
    double aspect = 1;   // horizontal over vertical scale; 1 is undistorted
    double glueScale = 1;
    PixelBox reached;    // the dark box it has on its own
};

// Scales the layout to the height of `target`, stretches its spaces towards
// the target's width (within sensible limits), lets a horizontal scale take
// the rest, then corrects edge by edge on rendered pixels until the dark box
// is `target`, or as close as pixels allow.
Placed fitInto(const Layout& layout, const PixelBox& target, QSize canvasSize, QColor softColour);

} // namespace genassets
