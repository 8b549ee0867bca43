#include "app_icon.h"

namespace genassets {

namespace {

// The standard 16-colour VGA palette in its usual order.
const std::vector<QRgb> kVgaPalette = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};
enum Vga : std::uint8_t { Black = 0, LightGrey = 7, DarkGrey = 8, Cyan = 14, White = 15 };

// The slanted window: its top and bottom edges step one row down every
// `step` columns between the outline columns `left` and `right`.
struct SlantedWindow {
    int size;
    int left, right;
    int top;          // top outline row at the left edge
    int bottom;       // bottom outline row at the left edge
    int step;
    int titleRows;    // cyan rows of the title bar
    int shadowColumns;

    int drop(int x) const { return (x - left) / step; }
};

IconImage draw(const SlantedWindow& w) {
    IconImage image;
    image.size = w.size;
    image.palette = kVgaPalette;
    image.index.assign(w.size * w.size, Black);
    image.transparent.assign(w.size * w.size, true);
    const auto set = [&](int x, int y, std::uint8_t colour) {
        image.index[y * w.size + x] = colour;
        image.transparent[y * w.size + x] = false;
    };

    for (int x = w.left; x <= w.right; ++x) {
        const int top = w.top + w.drop(x);
        const int bottom = w.bottom + w.drop(x);
        const bool edge = x == w.left || x == w.right;
        for (int y = top; y <= bottom; ++y) {
            const int below = y - top;  // rows below the top outline
            std::uint8_t colour = White;
            if (edge || below == 0 || y == bottom || below == w.titleRows + 1) {
                colour = Black;
            } else if (below <= w.titleRows) {
                colour = Cyan;
            } else if (below == w.titleRows + 2) {
                colour = LightGrey;
            }
            set(x, y, colour);
        }
        // A light grey pixel softens the start of each step of the bottom edge.
        if (x > w.left && w.drop(x) > w.drop(x - 1)) set(x, bottom - 1, LightGrey);
    }

    // The shadow: a wedge right of the lower right corner and a strip under
    // the last step of the bottom edge.
    const int lastBottom = w.bottom + w.drop(w.right);
    const int lastTop = w.top + w.drop(w.right);
    const int height = lastBottom - lastTop;
    for (int column = 1; column <= w.shadowColumns; ++column) {
        const int first = lastTop + 2 + (column - 1) * height / 2;
        for (int y = first; y <= lastBottom + 1; ++y) set(w.right + column, y, DarkGrey);
    }
    for (int x = w.right; x > w.left && w.drop(x) == w.drop(w.right); --x) {
        set(x, lastBottom + 1, DarkGrey);
    }
    return image;
}

// Two colours: outline and shadow black, title bar and body white; outside
// the window the colour bit is set too, so the background is inverted there.
IconImage twoColours(const IconImage& sixteen) {
    IconImage image = sixteen;
    image.palette = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    for (std::size_t i = 0; i < image.index.size(); ++i) {
        const std::uint8_t c = sixteen.index[i];
        image.index[i] = image.transparent[i] || !(c == Black || c == DarkGrey) ? 1 : 0;
    }
    return image;
}

} // namespace

std::vector<IconImage> applicationIcon() {
    const IconImage large = draw({32, 5, 26, 6, 20, 4, 2, 2});
    const IconImage small = draw({16, 2, 13, 3, 9, 3, 1, 1});
    return {twoColours(large), large, small};
}

} // namespace genassets
