/*
 * Turns plain text and a small TeX-like formula language into Boxes: outlines in em units, with y
 * growing downward from the baseline, plus width, ascent, descent and total stretchable glue. Face
 * reads glyph outlines from a font file at a fixed pixel size and scales them to the requested
 * size. FormulaParser reads its source once with a position index by recursive descent (parseList,
 * parseAtom, group), hangs superscripts on the preceding atom, and joinAtoms inserts TeX-style
 * spacing as glue multiplied by the glue scale. MathSetter::set builds a new parser per call, so
 * no state carries from one formula to the next.
 */
#include "typesetter.h"

#include <QTransform>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace genassets {

// A negative at.y raises the other box: placed at y = -0.5, an ascent of 0.3 becomes 0.8 in this
// box. Width is left to the caller; glue adds up so the fitter sees the total stretch.
void Box::place(const Box& other, QPointF at) {
    soft.addPath(other.soft.translated(at));
    crisp.addPath(other.crisp.translated(at));
    ascent = std::max(ascent, other.ascent - at.y());
    descent = std::max(descent, other.descent + at.y());
    glue += other.glue;
}

// The other box's origin goes on the baseline at the current width, then the width grows by its
// width.
Box& Box::append(const Box& other) {
    place(other, {width, 0});
    width += other.width;
    return *this;
}

// Bounds of the drawn outlines only, so spaces and side bearings do not count.
QRectF Box::inkBounds() const {
    QPainterPath all = soft;
    all.addPath(crisp);
    return all.boundingRect();
}

Box stretchableSpace(double width) {
    Box box;
    box.width = width;
    // Glue equals the width, so all of this space's width follows the glue scale.
    box.glue = width;
    return box;
}

Face::Face(const QString& fontFile)
    : font_(fontFile, kOutlinePixelSize, QFont::PreferNoHinting) {
    if (!font_.isValid()) {
        throw std::runtime_error("cannot load font " + fontFile.toStdString());
    }
}

QPainterPath Face::glyphOutline(char32_t codePoint, double size, double* advance) const {
    const QString text = QString::fromUcs4(&codePoint, 1);
    const QList<quint32> glyphs = font_.glyphIndexesForString(text);
    // The code point must map to exactly one glyph; index 0 is the font's missing glyph.
    if (glyphs.size() != 1 || glyphs.front() == 0) {
        throw std::runtime_error("font has no glyph for U+" + QString::number(codePoint, 16).toStdString());
    }
    const double scale = size / kOutlinePixelSize;
    if (advance) {
        *advance = font_.advancesForGlyphIndexes(glyphs).front().x() * scale;
    }
    return QTransform::fromScale(scale, scale).map(font_.pathForGlyph(glyphs.front()));
}

Box Face::text(const QString& text, double size, bool crisp, bool kern) const {
    const QList<quint32> glyphs = font_.glyphIndexesForString(text);
    const QList<QPointF> advances = font_.advancesForGlyphIndexes(
        glyphs, kern ? QRawFont::KernedAdvances : QRawFont::SeparateAdvances);
    const double scale = size / kOutlinePixelSize;
    const QTransform toSize = QTransform::fromScale(scale, scale);
    Box box;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i] == 0) {
            throw std::runtime_error("font has no glyph in " + text.toStdString());
        }
        Box glyph;
        (crisp ? glyph.crisp : glyph.soft) = toSize.map(font_.pathForGlyph(glyphs[i]));
        const QRectF ink = glyph.inkBounds();
        // Ascent and descent come from the ink and are clamped at 0, so a glyph wholly above the
        // baseline has descent 0.
        glyph.ascent = std::max(0.0, -ink.top());
        glyph.descent = std::max(0.0, ink.bottom());
        glyph.width = advances[i].x() * scale;
        box.append(glyph);
    }
    return box;
}

namespace {

// TeX's atom classes, as far as the spacing between atoms needs them.
enum class AtomClass { Ord, Op, Bin, Rel, Open, Close, Space };

struct Atom {
    Box box;
    AtomClass kind;
};

constexpr double kScriptScale = 0.7;
constexpr double kAxisHeight = 0.25;
constexpr double kRuleThickness = 0.04;
// TeX's thin, medium and thick spaces: 3, 4 and 5 eighteenths of an em.
constexpr double kThinSpace = 3.0 / 18;
constexpr double kMediumSpace = 4.0 / 18;
constexpr double kThickSpace = 5.0 / 18;

class FormulaParser {
public:
    // Keeps references to the face and the source, so a parser must not outlive either; set() uses
    // it only as a temporary.
    FormulaParser(const Face& face, const QString& source, double glueScale)
        : face_(face), src_(source), glueScale_(glueScale) {}

    Box parseAll() {
        Box box = parseList(1.0, false);
        // parseList stops at a '}' or the end; stopping at a '}' on the top level means that brace
        // has no opening partner.
        if (pos_ != src_.size()) fail("unexpected '}'");
        return box;
    }

private:
    [[noreturn]] void fail(const char* what) const {
        throw std::runtime_error(std::string(what) + " at " + std::to_string(pos_) + " in " +
                                 src_.toStdString());
    }

    void skipBlanks() {
        while (pos_ < src_.size() && src_[pos_] == ' ') ++pos_;
    }

    Box glue(double width) const { return stretchableSpace(width * glueScale_); }

    Box symbol(char32_t codePoint, double size) const {
        Box box;
        double advance = 0;
        box.soft = face_.glyphOutline(codePoint, size, &advance);
        const QRectF ink = box.soft.boundingRect();
        box.width = advance;
        box.ascent = std::max(0.0, -ink.top());
        box.descent = std::max(0.0, ink.bottom());
        return box;
    }

    // A glyph stretched to `height` em (in units of size), centred on the
    // math axis, its ink starting after a small side bearing.
    Box stretched(char32_t codePoint, double size, double height, double widthFactor,
                  double bearing) const {
        double advance = 0;
        const QPainterPath outline = face_.glyphOutline(codePoint, size, &advance);
        const QRectF ink = outline.boundingRect();
        // The ink is scaled to `height` em: with a 0.9 em glyph and height 2.45, sy is about 2.72
        // and sx = sy times the width factor.
        const double sy = height * size / ink.height();
        const double sx = sy * widthFactor;
        // Centres the glyph on the math axis, which lies kAxisHeight above the baseline: the
        // integral at size 1 gets top = -0.25 - 1.225 = -1.475, so ascent 1.475 and descent 0.975.
        const double top = -kAxisHeight * size - height * size / 2;
        QTransform t;
        // Points are scaled first and then translated, so the ink's left edge lands at the bearing
        // and its top at `top`.
        t.translate(bearing * size - ink.left() * sx, top - ink.top() * sy);
        t.scale(sx, sy);
        Box box;
        box.soft = t.map(outline);
        box.width = ink.width() * sx + 2 * bearing * size;
        box.ascent = -top;
        box.descent = height * size + top;
        return box;
    }

    Box fraction(const Box& num, const Box& den, double size) const {
        const double axis = kAxisHeight * size;
        const double rule = kRuleThickness * size;
        const double gap = 0.12 * size;
        const double side = 0.12 * size;
        // The numerator's baseline rises at least 0.677 em, or more if its descent would otherwise
        // come within `gap` of the bar.
        const double numShift = std::max(0.677 * size, axis + rule / 2 + gap + num.descent);
        const double denShift = std::max(0.686 * size, den.ascent + gap + rule / 2 - axis);
        const double barWidth = std::max(num.width, den.width) + 0.08 * size;
        Box box;
        // Both parts are centred on the bar, which starts after the side margin.
        box.place(num, {side + (barWidth - num.width) / 2, -numShift});
        box.place(den, {side + (barWidth - den.width) / 2, denShift});
        box.soft.addRect(QRectF(side, -axis - rule / 2, barWidth, rule));
        box.width = barWidth + 2 * side;
        return box;
    }

    Box superscript(const Box& base, const Box& script, double size) const {
        // The script rises by the largest of three bounds: with base ascent 0.7 and script descent
        // 0.1 at size 1, max(0.363, 0.45, 0.21) = 0.45.
        const double shift = std::max({0.363 * size, base.ascent - 0.25 * size,
                                       script.descent + 0.11 * size});
        Box box = base;
        const double kern = 0.03 * size;
        box.place(script, {base.width + kern, -shift});
        box.width = base.width + kern + script.width + 0.04 * size;
        return box;
    }

    Box dots(double size) {
        Box box;
        for (int i = 0; i < 3; ++i) {
            // The gaps between the dots are glue, so the dots spread with the glue scale.
            if (i > 0) box.append(glue(0.42 * size));
            box.append(symbol(U'.', size));
        }
        return box;
    }

    Box group(double size, bool script) {
        skipBlanks();
        if (pos_ >= src_.size()) fail("missing group");
        // Without braces the argument is a single atom, so "^n" works like "^{n}".
        if (src_[pos_] != '{') {
            // a single character stands for itself
            Atom atom = parseAtom(size, script);
            return atom.box;
        }
        ++pos_;
        Box box = parseList(size, script);
        if (pos_ >= src_.size() || src_[pos_] != '}') fail("missing '}'");
        ++pos_;
        return box;
    }

    QString command() {
        const qsizetype start = pos_;
        while (pos_ < src_.size() && src_[pos_].isLetter()) ++pos_;
        // With no letter after the backslash one character is taken as the name, as in "\,"; at
        // the end of the source the name is empty and fails as unknown.
        if (pos_ == start && pos_ < src_.size()) ++pos_;  // one-character command such as \,
        return src_.mid(start, pos_ - start);
    }

    Atom parseAtom(double size, bool script) {
        const QChar c = src_[pos_++];
        if (c == '\\') {
            const QString name = command();
            if (name == "frac") {
                const Box num = group(size, script);
                const Box den = group(size, script);
                return {fraction(num, den, size), AtomClass::Ord};
            }
            if (name == "int") return {stretched(U'\u222B', size, 2.45, 0.62, 0.05), AtomClass::Op};
            if (name == "geq") return {symbol(U'\u2265', size), AtomClass::Rel};
            if (name == "dots") return {dots(size), AtomClass::Ord};
            if (name == ",") return {glue(kThinSpace * size), AtomClass::Space};
            if (name == ";") return {glue(kThickSpace * size), AtomClass::Space};
            if (name == "big") {
                // \big takes the next character as its bracket; '[' counts as opening, any other
                // as closing.
                const QChar bracket = src_[pos_++];
                Box box = stretched(bracket.unicode(), size, 1.55, 0.55, 0.06);
                return {box, bracket == '[' ? AtomClass::Open : AtomClass::Close};
            }
            fail("unknown command");
        }
        if (c == '{') {
            // Steps back so group sees the brace; a braced list counts as an ordinary atom.
            --pos_;
            return {group(size, script), AtomClass::Ord};
        }
        if (c.isLetter()) {
            // Mathematical italic small letters; the italic h has its own code point.
            const char32_t letter = c == 'h' ? U'\u210E' : U'\U0001D44E' + (c.unicode() - 'a');
            return {symbol(letter, size), AtomClass::Ord};
        }
        switch (c.unicode()) {
        case '+': return {symbol(U'+', size), AtomClass::Bin};
        // '-' is set as the Unicode minus sign.
        case '-': return {symbol(U'\u2212', size), AtomClass::Bin};
        case '=':
        case '>': return {symbol(c.unicode(), size), AtomClass::Rel};
        case '(':
        case '[': return {symbol(c.unicode(), size), AtomClass::Open};
        case ')':
        case ']':
        case '!': return {symbol(c.unicode(), size), AtomClass::Close};
        default: return {symbol(c.unicode(), size), AtomClass::Ord};
        }
    }

    Box parseList(double size, bool script) {
        std::vector<Atom> atoms;
        for (;;) {
            skipBlanks();
            if (pos_ >= src_.size() || src_[pos_] == '}') break;
            if (src_[pos_] == '^') {
                if (atoms.empty()) fail("superscript without base");
                ++pos_;
                // The exponent is set at 0.7 of the size without inner spacing, while the shifts
                // use the base's size.
                const Box exponent = group(size * kScriptScale, true);
                atoms.back().box = superscript(atoms.back().box, exponent, size);
                continue;
            }
            atoms.push_back(parseAtom(size, script));
        }
        return joinAtoms(atoms, size, script);
    }

    // TeX's spacing: a binary sign after nothing, an opening bracket, a
    // relation or another sign is a unary sign; scripts get no spacing.
    Box joinAtoms(std::vector<Atom>& atoms, double size, bool script) {
        // Starting as Open makes a sign at the start of a list unary, as in "-x".
        AtomClass previous = AtomClass::Open;
        for (Atom& atom : atoms) {
            // Spaces are skipped, so a sign after "\;" still sees the class of the atom before the
            // space.
            if (atom.kind == AtomClass::Space) continue;
            if (atom.kind == AtomClass::Bin &&
                (previous == AtomClass::Open || previous == AtomClass::Rel ||
                 previous == AtomClass::Bin || previous == AtomClass::Op)) {
                atom.kind = AtomClass::Ord;
            }
            previous = atom.kind;
        }
        Box box;
        const Atom* last = nullptr;
        for (const Atom& atom : atoms) {
            // Spacing is measured against the last non-space atom; in "= e" a relation meets an
            // ordinary atom, giving 5/18 em. Scripts get none.
            if (last && !script) box.append(glue(spaceBetween(last->kind, atom.kind) * size));
            box.append(atom.box);
            // A space atom never becomes `last`, so an explicit space adds to the spacing of its
            // neighbours.
            if (atom.kind != AtomClass::Space) last = &atom;
        }
        return box;
    }

    static double spaceBetween(AtomClass left, AtomClass right) {
        // Relations win over binary signs; two adjacent relations get no space. An operator gets a
        // thin space on either side, except after an opening or before a closing bracket. For
        // example, "dz =" is Ord then Rel, so 5/18 em.
        if (right == AtomClass::Space) return 0;
        if (left == AtomClass::Rel || right == AtomClass::Rel) {
            return left == right ? 0 : kThickSpace;
        }
        if (left == AtomClass::Bin || right == AtomClass::Bin) return kMediumSpace;
        if (right == AtomClass::Op && left != AtomClass::Open) return kThinSpace;
        if (left == AtomClass::Op && right != AtomClass::Close) return kThinSpace;
        return 0;
    }

    const Face& face_;
    const QString& src_;
    double glueScale_;
    qsizetype pos_ = 0;
};

} // namespace

// fitInto calls a layout several times with different glue scales, and each call parses the
// formula afresh.
Box MathSetter::set(const QString& formula, double glueScale) const {
    return FormulaParser(face_, formula, glueScale).parseAll();
}

} // namespace genassets
