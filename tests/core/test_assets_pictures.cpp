// The two pictures as committed in assets/: their BMP headers, their colours,
// where their print lies, and that the controls laid over them hide no print.

#include "test_assets_bytes.h"

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace asset_bytes;

// Serves both as the margin by which a search area is grown and as the allowed error for each edge
// in EXPECT_NEAR.
constexpr int kTolerance = 4;  // pixels on every edge of an element's box

// Columns and rows counted inclusively.
struct Rect {
    // Edges are inclusive, so a box from column 0 to column 0 covers one pixel. grown() moves each
    // edge outward by the given amount.
    int left, top, right, bottom;
    Rect grown(int by) const { return {left - by, top - by, right + by, bottom + by}; }
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

struct Rgb {
    int r, g, b;
    // The defaulted three-way comparison provides == and an ordering, which lets Rgb serve as a
    // std::set key.
    auto operator<=>(const Rgb&) const = default;
    bool grey() const { return r == g && g == b; }
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Loads one BMP, reading the width at byte 18 and the height at byte 22. It addresses pixels on
// the assumption of 24-bit bottom-up rows starting at byte 54, which
// HeadersHoldExactlyTheBmpFields checks.
class Picture {
public:
    explicit Picture(const std::string& name) : bytes_(readAsset(name)) {
        width_ = s32(bytes_, 18);
        height_ = s32(bytes_, 22);
    }
    int width() const { return width_; }
    int height() const { return height_; }
    Rect whole() const { return {0, 0, width_ - 1, height_ - 1}; }

    Rgb at(int x, int y) const {
        // Each row is padded to 4 bytes. For example, 947 * 3 = 2841 rounds up to 2844, and 131 *
        // 3 = 393 rounds up to 396.
        const std::size_t rowBytes = (width_ * 3 + 3) / 4 * 4;
        // Rows are stored bottom-up, so y = 0 maps to the last stored row. Each pixel's bytes are
        // in blue, green, red order.
        const std::size_t p = 54 + (height_ - 1 - y) * rowBytes + 3 * x;
        return {int(bytes_[p + 2]), int(bytes_[p + 1]), int(bytes_[p])};
    }

    // Visits every pixel of `area` that lies in the picture.
    template <typename F>
    void each(const Rect& area, F f) const {
        // The area is clamped to the picture, so boxes grown past an edge never read outside the
        // pixel data.
        for (int y = std::max(area.top, 0); y <= std::min(area.bottom, height_ - 1); ++y) {
            for (int x = std::max(area.left, 0); x <= std::min(area.right, width_ - 1); ++x) {
                f(x, y, at(x, y));
            }
        }
    }

    // The smallest box around the pixels of `area` darker than mid-grey.
    Rect darkBox(const Rect& area) const {
        // The box starts inverted. If no pixel is dark, it stays {width, height, -1, -1}, which
        // fails every nearness check.
        Rect box{width_, height_, -1, -1};
        each(area, [&](int x, int y, Rgb c) {
            // Only red is tested, which is enough for grey pixels, where all three channels are
            // equal.
            if (c.r < 128) {
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                       std::max(box.bottom, y)};
            }
        });
        return box;
    }

    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
    int width_ = 0, height_ = 0;
};

// Cached in a function-local static, so the file is read once for all tests.
const Picture& formulaTable() {
    static const Picture picture("formula-table.bmp");
    return picture;
}

const Picture& integralSign() {
    static const Picture picture("integral-sign.bmp");
    return picture;
}

struct Element {
    const char* name;
    Rect box;
};

// Where each piece of print lies in the table, in inclusive pixel coordinates. The tests expect
// the found edges to lie within kTolerance of these.
const std::vector<Element> kTableElements = {
    {"left heading", {20, 40, 81, 52}},
    {"right heading", {222, 36, 355, 52}},
    {"row 1 function", {10, 106, 99, 139}},
    {"row 1 integral", {189, 83, 399, 158}},
    {"row 2 function", {8, 211, 125, 243}},
    {"row 2 integral, first line", {171, 196, 939, 271}},
    {"row 2 integral, second line", {310, 286, 946, 341}},
    {"row 2 condition", {852, 310, 946, 341}},
    {"row 3 function", {5, 370, 91, 434}},
    {"row 3 integral", {152, 374, 777, 455}},
    {"row 3 condition", {809, 404, 902, 437}},
};

const std::vector<Element> kSignElements = {
    {"integral sign", {19, 25, 49, 112}},
    {"z2", {58, 13, 76, 26}},
    {"f(z)", {50, 59, 73, 75}},
    {"dz", {81, 59, 96, 72}},
    {"equals sign", {112, 64, 125, 69}},
    {"z1", {14, 122, 28, 134}},
};

// Searches a box grown by kTolerance so that print slightly outside the listed box is still found.
// For example, a left edge listed at 20 passes if the found edge is anywhere from 16 to 24.
void expectBoxNear(const Picture& picture, const Element& element) {
    const Rect found = picture.darkBox(element.box.grown(kTolerance));
    SCOPED_TRACE(element.name);
    EXPECT_NEAR(found.left, element.box.left, kTolerance);
    EXPECT_NEAR(found.top, element.box.top, kTolerance);
    EXPECT_NEAR(found.right, element.box.right, kTolerance);
    EXPECT_NEAR(found.bottom, element.box.bottom, kTolerance);
}

// Every pixel that is not white lies near one of the elements.
void expectNothingElsewhere(const Picture& picture, const std::vector<Element>& elements,
                            int margin) {
    // Counts non-white pixels that lie outside every element's box grown by the margin.
    int stray = 0;
    picture.each(picture.whole(), [&](int x, int y, Rgb c) {
        if (c == Rgb{255, 255, 255}) return;
        const bool near = std::any_of(elements.begin(), elements.end(), [&](const Element& e) {
            return e.box.grown(margin).contains(x, y);
        });
        if (!near) ++stray;
    });
    EXPECT_EQ(stray, 0);
}

TEST(AssetPictures, HeadersHoldExactlyTheBmpFields) {
    struct Case {
        const Picture& picture;
        std::uint32_t width, height, fileSize, rowBytes;
    };
    // The file size is 54 + rowBytes * height. That gives 54 + 2844 * 475 = 1,350,954 and 54 + 396
    // * 139 = 55,098.
    for (const Case& c : {Case{formulaTable(), 947, 475, 1'350'954, 2'844},
                          Case{integralSign(), 131, 139, 55'098, 396}}) {
        const Bytes& b = c.picture.bytes();
        // The width is used as the trace label because it differs between the two pictures.
        SCOPED_TRACE(c.width);
        ASSERT_EQ(b.size(), c.fileSize);
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(b[1], 'M');
        EXPECT_EQ(u32(b, 2), c.fileSize);
        EXPECT_EQ(u32(b, 6), 0u);   // the two reserved words
        EXPECT_EQ(u32(b, 10), 54u); // pixel data offset
        EXPECT_EQ(u32(b, 14), 40u); // info header size
        EXPECT_EQ(s32(b, 18), std::int32_t(c.width));
        EXPECT_EQ(s32(b, 22), std::int32_t(c.height));  // positive: bottom-up rows
        EXPECT_EQ(u16(b, 26), 1u);
        EXPECT_EQ(u16(b, 28), 24u);
        EXPECT_EQ(u32(b, 30), 0u);  // no compression
        EXPECT_EQ(u32(b, 34), c.rowBytes * c.height);
        EXPECT_EQ(s32(b, 38), 0);
        EXPECT_EQ(s32(b, 42), 0);
        EXPECT_EQ(u32(b, 46), 0u);
        EXPECT_EQ(u32(b, 50), 0u);
        for (std::uint32_t row = 0; row < c.height; ++row) {
            // The padding bytes after width * 3 in each row (three bytes for both pictures) must
            // all be zero.
            for (std::uint32_t pad = c.width * 3; pad < c.rowBytes; ++pad) {
                ASSERT_EQ(b[54 + row * c.rowBytes + pad], 0) << "row " << row;
            }
        }
    }
}

TEST(FormulaTable, IsGreyPrintOnWhite) {
    const Picture& table = formulaTable();
    // Records which grey levels occur, indexed by the red channel. More than 200 distinct levels
    // indicates anti-aliased edges.
    std::vector<bool> levels(256);
    int coloured = 0;
    table.each(table.whole(), [&](int, int, Rgb c) {
        if (c.r != c.g || c.g != c.b) ++coloured;
        levels[c.r] = true;
    });
    EXPECT_EQ(coloured, 0);
    EXPECT_EQ(table.at(0, 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(table.at(946, 474), (Rgb{255, 255, 255}));
    EXPECT_GT(std::count(levels.begin(), levels.end(), true), 200) << "soft edges";
}

TEST(FormulaTable, EachElementFillsItsBox) {
    for (const Element& element : kTableElements) expectBoxNear(formulaTable(), element);
    // The margin is one pixel wider than the tolerance, so print just outside a box that is
    // tolerated by expectBoxNear still counts as near.
    expectNothingElsewhere(formulaTable(), kTableElements, kTolerance + 1);
}

TEST(FormulaTable, HeadingsAreCrispAndFormulasSoft) {
    const Picture& table = formulaTable();
    // Inside the grown heading boxes, every pixel must be pure black or pure white.
    for (const Element& heading : {kTableElements[0], kTableElements[1]}) {
        table.each(heading.box.grown(kTolerance), [&](int x, int y, Rgb c) {
            ASSERT_TRUE(c.r == 0 || c.r == 255) << heading.name << " at " << x << ", " << y;
        });
    }
    // Elements 3, 5 and 9 are the three integrals, and each must hold more than 500 intermediate
    // grey pixels.
    for (const Element& formula : {kTableElements[3], kTableElements[5], kTableElements[9]}) {
        int greys = 0;
        table.each(formula.box, [&](int, int, Rgb c) { greys += c.r > 0 && c.r < 255; });
        EXPECT_GT(greys, 500) << formula.name;
    }
}

TEST(FormulaTable, ControlsLaidOverItHideNoPrint) {
    const Picture& table = formulaTable();
    // Areas where controls sit over the table; a darkest red value of 250 or more means the area
    // is practically blank.
    const Element covered[] = {
        {"Option1", {20, 140, 81, 169}},
        {"Option2", {20, 240, 81, 269}},
        {"Option3", {10, 440, 71, 469}},
        {"opening button", {910, 0, 946, 61}},
    };
    for (const Element& control : covered) {
        int darkest = 255;
        table.each(control.box, [&](int, int, Rgb c) { darkest = std::min(darkest, c.r); });
        EXPECT_GE(darkest, 250) << control.name;
    }
}

TEST(FormulaTable, ConditionReachesTheLastColumn) {
    // The picture is 947 wide, so 946 is its last column.
    EXPECT_EQ(formulaTable().darkBox({852, 310, 946, 341}).right, 946);
}

// White, the letters' pure black, the sign's (4, 4, 4) and 19 greys of its
// soft edge (20 shades of the sign), and the tint of five edge pixels.
TEST(IntegralSign, HoldsTwentyThreeColoursOnWhite) {
    const Picture& sign = integralSign();
    const Rgb white{255, 255, 255}, black{0, 0, 0}, signColour{4, 4, 4}, tint{160, 160, 164};
    // Grown by one pixel so that edge greys touching the sign's box are still counted as on the
    // sign.
    const Rect signArea = kSignElements[0].box.grown(1);
    std::set<Rgb> colours;
    std::set<int> edgeGreys;
    sign.each(sign.whole(), [&](int x, int y, Rgb c) {
        colours.insert(c);
        if (c == white || c == black || c == signColour || c == tint) return;
        EXPECT_TRUE(c.grey()) << c << " at " << x << ", " << y;
        EXPECT_TRUE(signArea.contains(x, y))
            << "grey " << c << " off the sign at " << x << ", " << y;
        edgeGreys.insert(c.r);
    });
    // 23 = white, black, the sign colour, the tint, and the 19 edge greys.
    EXPECT_EQ(colours.size(), 23u);
    for (const Rgb& c : {white, black, signColour, tint}) EXPECT_EQ(colours.count(c), 1u) << c;
    EXPECT_EQ(edgeGreys.size(), 19u);

    EXPECT_EQ(sign.at(0, 0), white);
    EXPECT_EQ(sign.at(130, 138), white);
    for (const Element& element : kSignElements) expectBoxNear(sign, element);
    // Only a one-pixel margin is allowed here, which is tighter than for the table.
    expectNothingElsewhere(sign, kSignElements, 1);
}

// The only pixels whose channels differ are five (160, 160, 164) ones, each
// inside the sign's box, between a darker pixel of the sign and a lighter
// one among its eight neighbours.
TEST(IntegralSign, FiveTintedPixelsLieOnTheSignsEdge) {
    const Picture& sign = integralSign();
    const Rect signBox = kSignElements[0].box;
    int tinted = 0;
    sign.each(sign.whole(), [&](int x, int y, Rgb c) {
        if (c.grey()) return;
        ++tinted;
        SCOPED_TRACE(::testing::Message() << "at " << x << ", " << y);
        EXPECT_EQ(c, (Rgb{160, 160, 164}));
        EXPECT_TRUE(signBox.contains(x, y));
        bool darker = false, lighter = false, letter = false;
        // The 3x3 neighbourhood around the tinted pixel, clipped to the picture by each().
        sign.each(Rect{x - 1, y - 1, x + 1, y + 1}, [&](int nx, int ny, Rgb n) {
            if ((nx == x && ny == y) || !n.grey()) return;
            // Pure black is excluded here because it belongs to the letters; it is counted
            // separately as letter.
            darker |= n.r < c.r && n.r > 0;
            lighter |= n.r > c.r;
            letter |= n.r == 0;
        });
        EXPECT_TRUE(darker) << "no darker pixel of the sign next to it";
        EXPECT_TRUE(lighter) << "no lighter pixel next to it";
        EXPECT_FALSE(letter) << "next to print";
    });
    EXPECT_EQ(tinted, 5);
}

TEST(IntegralSign, SignIsNearBlackWithSoftEdgesInItsParts) {
    const Picture& sign = integralSign();
    // This area holds the sign but excludes f(z) and z1.
    const Rect area{0, 20, 49, 118};  // left of f(z), above z1
    int darkest = 255, greys = 0;
    sign.each(area, [&](int, int, Rgb c) {
        darkest = std::min(darkest, c.r);
        // Counts greys strictly between the sign's colour 4 and white.
        greys += c.r > 4 && c.r < 255;
    });
    EXPECT_EQ(darkest, 4);
    EXPECT_GT(greys, 20);
    EXPECT_EQ(sign.at(35, 70), (Rgb{4, 4, 4}));

    // Rows 37 to 99 cut through the stem, leaving out the hook and the foot.
    const Rect stem = sign.darkBox({0, 37, 49, 99});
    EXPECT_EQ(stem.left, 30);
    EXPECT_EQ(stem.right, 41);
    EXPECT_EQ(sign.darkBox({0, 25, 49, 36}).right, 49);   // hook
    EXPECT_EQ(sign.darkBox({0, 105, 49, 112}).left, 19);  // foot
    // The sign is a drawn outline, not type: its box holds to the pixel.
    const Rect whole = sign.darkBox(area);
    EXPECT_EQ(whole.top, 25);
    EXPECT_EQ(whole.bottom, 112);
}

TEST(IntegralSign, LettersAndEqualsSignAreCrispPureBlack) {
    const Picture& sign = integralSign();
    for (const Element& element : kSignElements) {
        // The sign has soft edges, so only the letters and the equals sign are held to pure black
        // and white.
        if (std::string(element.name) == "integral sign") continue;
        sign.each(element.box.grown(kTolerance), [&](int x, int y, Rgb c) {
            ASSERT_TRUE(c == (Rgb{0, 0, 0}) || c == (Rgb{255, 255, 255}))
                << element.name << " at " << x << ", " << y;
        });
    }
    // The equals sign is two bars, each two rows thick, with two white rows between them, spanning
    // columns 112 to 125.
    for (int x = 112; x <= 125; ++x) {
        for (int y : {64, 65, 68, 69}) EXPECT_EQ(sign.at(x, y), (Rgb{0, 0, 0})) << x << ", " << y;
        for (int y : {66, 67}) EXPECT_EQ(sign.at(x, y), (Rgb{255, 255, 255})) << x << ", " << y;
    }
    const Rect equals = sign.darkBox({100, 50, 130, 85});
    EXPECT_EQ(equals.left, 112);
    EXPECT_EQ(equals.right, 125);
    EXPECT_EQ(equals.top, 64);
    EXPECT_EQ(equals.bottom, 69);
}

} // namespace
