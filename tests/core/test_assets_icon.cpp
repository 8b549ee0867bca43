// The application icon file: its directory, the three images' headers and
// colour tables, and what the images show.

#include "test_assets_bytes.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

using namespace asset_bytes;

// Expected values for one image: width and height (the same number), colour count, bits per pixel,
// and byte length of the image data.
struct Entry {
    std::uint32_t size, colours, bitsPerPixel, bytes;
};
// The image data blocks are stored one after another, right after the 6-byte header and three
// 16-byte directory entries.
const Entry kEntries[] = {{32, 2, 1, 304}, {32, 16, 4, 744}, {16, 16, 4, 296}};

const std::vector<std::uint32_t> kVgaPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};
enum { Black = 0, LightGrey = 7, DarkGrey = 8, Cyan = 14, White = 15 };

// The function-local static reads the file once, and every test here shares those bytes.
const Bytes& icon() {
    static const Bytes bytes = readAsset("vorniscale.ico");
    return bytes;
}

// Directory entries start at byte 6 and are 16 bytes each, with the image offset at +12. For
// example, image 1's offset is read at 6 + 16 + 12 = 34.
std::size_t imageOffset(int i) { return u32(icon(), 6 + 16 * i + 12); }

// One image decoded: colour index and mask bit per pixel, row 0 on top.
struct Pixels {
    int size = 0;
    std::vector<std::uint32_t> palette;  // 0xRRGGBB
    std::vector<int> index;
    std::vector<bool> transparent;

    bool opaque(int x, int y) const { return !transparent[y * size + x]; }
    int at(int x, int y) const { return index[y * size + x]; }
};

// Reads bits per pixel from +14 and width from +4 of the 40-byte info header. It then reads the
// 2^bits palette entries that follow, each stored as blue, green, red and a reserved byte.
Pixels decode(int i) {
    const Bytes& b = icon();
    const std::size_t start = imageOffset(i);
    const int bits = u16(b, start + 14);
    Pixels p;
    p.size = s32(b, start + 4);
    for (int c = 0; c < (1 << bits); ++c) {
        const std::size_t q = start + 40 + 4 * c;
        p.palette.push_back(u8(b, q + 2) << 16 | u8(b, q + 1) << 8 | u8(b, q));
    }
    const std::size_t xorStart = start + 40 + 4 * p.palette.size();
    // Each row is padded to a multiple of 4 bytes. A 32-pixel row at 4 bits is 128 bits, or 16
    // bytes; a 16-pixel row at 4 bits is 64 bits, or 8 bytes.
    const std::size_t xorRow = (p.size * bits + 31) / 32 * 4;
    // The 1-bit mask follows the colour rows. Its rows also round up to 4 bytes, so both 16- and
    // 32-pixel mask rows take 4 bytes.
    const std::size_t andStart = xorStart + xorRow * p.size;
    const std::size_t andRow = (p.size + 31) / 32 * 4;
    for (int y = 0; y < p.size; ++y) {
        const int stored = p.size - 1 - y;  // bottom-up
        for (int x = 0; x < p.size; ++x) {
            const int bit = x * bits;
            const int byte = u8(b, xorStart + stored * xorRow + bit / 8);
            // The leftmost pixel sits in the high bits of a byte. With 4 bits, x = 1 starts at bit
            // 4, so the shift is 8 - 4 - 4 = 0, which gives the low nibble.
            p.index.push_back(byte >> (8 - bits - bit % 8) & ((1 << bits) - 1));
            // Mask bits are read most significant first, and a set bit marks the pixel as
            // transparent.
            p.transparent.push_back(u8(b, andStart + stored * andRow + x / 8) >> (7 - x % 8) & 1);
        }
    }
    return p;
}

TEST(ApplicationIcon, DirectoryListsThreeImagesInOrder) {
    const Bytes& b = icon();
    // The total length is 6 + 48 + 304 + 744 + 296 = 1398 bytes, which leaves no room for trailing
    // data.
    ASSERT_EQ(b.size(), 6u + 3 * 16 + 304 + 744 + 296);
    EXPECT_EQ(u16(b, 0), 0u);
    EXPECT_EQ(u16(b, 2), 1u);  // icon, not cursor
    EXPECT_EQ(u16(b, 4), 3u);
    std::uint32_t offset = 6 + 3 * 16;
    for (int i = 0; i < 3; ++i) {
        const std::size_t e = 6 + 16 * i;
        SCOPED_TRACE(i);
        EXPECT_EQ(u8(b, e), kEntries[i].size);
        EXPECT_EQ(u8(b, e + 1), kEntries[i].size);
        EXPECT_EQ(u8(b, e + 2), kEntries[i].colours);
        EXPECT_EQ(u8(b, e + 3), 0u);
        EXPECT_EQ(u16(b, e + 4), 1u);  // planes
        EXPECT_EQ(u16(b, e + 6), kEntries[i].bitsPerPixel);
        EXPECT_EQ(u32(b, e + 8), kEntries[i].bytes);
        EXPECT_EQ(u32(b, e + 12), offset);
        offset += kEntries[i].bytes;
    }
}

TEST(ApplicationIcon, ImagesHaveInfoHeadersAndStandardPalettes) {
    const Bytes& b = icon();
    for (int i = 0; i < 3; ++i) {
        const std::size_t h = imageOffset(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(u32(b, h), 40u);
        EXPECT_EQ(u32(b, h + 4), kEntries[i].size);
        // The height field counts both the colour rows and the mask rows, so it is twice the image
        // size.
        EXPECT_EQ(u32(b, h + 8), 2 * kEntries[i].size);  // colour image and mask
        EXPECT_EQ(u16(b, h + 12), 1u);
        EXPECT_EQ(u16(b, h + 14), kEntries[i].bitsPerPixel);
        EXPECT_EQ(u32(b, h + 16), 0u);  // no compression
        // The fourth byte of every palette entry must be zero.
        for (int c = 0; c < int(kEntries[i].colours); ++c) EXPECT_EQ(u8(b, h + 40 + 4 * c + 3), 0u);
    }
    EXPECT_EQ(decode(0).palette, (std::vector<std::uint32_t>{0x000000, 0xFFFFFF}));
    EXPECT_EQ(decode(1).palette, kVgaPalette);
    EXPECT_EQ(decode(2).palette, kVgaPalette);
}

TEST(ApplicationIcon, SixteenColourImagesDrawTheSlantedWindow) {
    struct Span {
        int image, left, top, right, bottom;
    };
    for (const Span& s : {Span{1, 5, 6, 28, 26}, Span{2, 2, 3, 14, 13}}) {
        const Pixels p = decode(s.image);
        SCOPED_TRACE(s.image);
        // The bounds start inverted, so the first opaque pixel found sets all four of them.
        int left = p.size, top = p.size, right = -1, bottom = -1;
        std::set<int> used;
        for (int y = 0; y < p.size; ++y) {
            for (int x = 0; x < p.size; ++x) {
                if (!p.opaque(x, y)) {
                    // Transparent pixels must also carry colour index 0.
                    EXPECT_EQ(p.at(x, y), 0) << x << ", " << y;
                    continue;
                }
                used.insert(p.at(x, y));
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
        EXPECT_EQ(left, s.left);
        EXPECT_EQ(top, s.top);
        EXPECT_EQ(right, s.right);
        EXPECT_EQ(bottom, s.bottom);
        EXPECT_EQ(used, (std::set<int>{Black, LightGrey, DarkGrey, Cyan, White}));
        // The top-left corner of the outline is black, with the cyan title bar
        // right below it; the shadow is the rightmost column.
        EXPECT_EQ(p.at(s.left, s.top), Black);
        EXPECT_EQ(p.at(s.left + 1, s.top + 1), Cyan);
        EXPECT_EQ(p.at(s.right, s.bottom), DarkGrey);
    }
}

TEST(ApplicationIcon, TwoColourImageInvertsOutsideTheWindow) {
    const Pixels two = decode(0);
    const Pixels sixteen = decode(1);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            // ASSERT stops at the first mismatch, because the per-pixel comparison below is only
            // meaningful if the two masks are identical.
            ASSERT_EQ(two.opaque(x, y), sixteen.opaque(x, y));
            if (!two.opaque(x, y)) {
                // Unlike the 16-colour images, this image's transparent pixels carry index 1.
                EXPECT_EQ(two.at(x, y), 1);
                continue;
            }
            const int c = sixteen.at(x, y);
            // Black and dark grey map to index 0, and every other opaque colour maps to 1.
            EXPECT_EQ(two.at(x, y), c == Black || c == DarkGrey ? 0 : 1);
        }
    }
}

} // namespace
