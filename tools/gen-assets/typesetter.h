#pragma once
// A small typesetter for the pictures' print: outlines of glyphs taken
// straight from font files (QRawFont, no hinting, no font matching), so the
// same fonts give the same pixels on every run.

#include <QPainterPath>
#include <QRawFont>
#include <QString>

namespace genassets {

// Print in em units, baseline at y = 0, y growing downwards. `soft` is drawn
// anti-aliased, `crisp` without anti-aliasing (only black and white).
struct Box {
    QPainterPath soft;
    QPainterPath crisp;
    double width = 0;
    double ascent = 0;   // extent above the baseline
    double descent = 0;  // extent below the baseline
    double glue = 0;     // how much of `width` is stretchable space

    // Adds `other` with its origin at `at`; width is left to the caller.
    void place(const Box& other, QPointF at);
    // Appends `other` on the same baseline.
    Box& append(const Box& other);
    QRectF inkBounds() const;
};

// An empty box of stretchable width.
Box stretchableSpace(double width);

class Face {
public:
    explicit Face(const QString& fontFile);
    // `text` in the face at `size` em; kerning from the font when asked.
    Box text(const QString& text, double size, bool crisp, bool kern = false) const;
    QPainterPath glyphOutline(char32_t codePoint, double size, double* advance) const;

private:
    QRawFont font_;
};

// Paths of the face's glyphs are requested at this many pixels per em and
// scaled down: hinting at this size is irrelevant.
inline constexpr double kOutlinePixelSize = 1000.0;

// Sets a small TeX-like formula language in Latin Modern Math:
// letters italic, digits and signs upright, `^x` or `^{...}` superscripts,
// `\frac{..}{..}` stacked fractions, `\int` a display integral sign,
// `\big[`, `\big]` tall brackets, `\dots` widely spaced dots on the baseline,
// `\,` a thin and `\;` a thick space, `\geq` the sign ≥. + − = > get TeX's spacing.
class MathSetter {
public:
    explicit MathSetter(const Face& mathFace) : face_(mathFace) {}
    // Stretchable spaces are multiplied by `glueScale`.
    Box set(const QString& formula, double glueScale = 1.0) const;

private:
    const Face& face_;
};

} // namespace genassets
