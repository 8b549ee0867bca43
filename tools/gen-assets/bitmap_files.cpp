/*
 * Serializes images into BMP and ICO byte streams by appending little-endian fields to a
 * QByteArray through a small writer. Both formats share the 40-byte info header and the rule that
 * rows are padded to 32-bit words. bmp24 writes the file header, the info header, then BGR rows
 * from the bottom up. ico first builds every image's entry (header with doubled height, palette,
 * colour rows, AND mask rows), then writes the directory with offsets summed from the entry sizes,
 * then appends the entries in the same order.
 */
#include "bitmap_files.h"

namespace genassets {

namespace {

// Appends through a reference, so the array must outlive the writer; wider fields are built from
// u8 calls, low byte first: u16(0x1234) appends 0x34, then 0x12.
class LittleEndian {
public:
    explicit LittleEndian(QByteArray& out) : out_(out) {}
    LittleEndian& u8(std::uint32_t v) {
        out_.append(char(v & 0xFF));
        return *this;
    }
    LittleEndian& u16(std::uint32_t v) { return u8(v).u8(v >> 8); }
    LittleEndian& u32(std::uint32_t v) { return u16(v).u16(v >> 16); }

private:
    QByteArray& out_;
};

// Rounds a row's bits up to whole 32-bit words: 16 pixels at 4 bits are 64 bits, (64 + 31) / 32 *
// 4 = 8 bytes; 16 pixels at 1 bit give 4 bytes.
int paddedRowBytes(int width, int bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

void infoHeader(LittleEndian& out, int width, int height, int bitsPerPixel, int imageBytes) {
    // 40 is the header's own size; one plane, compression 0 (uncompressed).
    out.u32(40).u32(width).u32(height).u16(1).u16(bitsPerPixel).u32(0).u32(imageBytes);
    out.u32(0).u32(0).u32(0).u32(0);  // resolution, colours used, colours important
}

// Packs rows of 1- or 4-bit values, bottom row first.
void packRows(QByteArray& out, int size, int bits, auto valueAt) {
    const int rowBytes = paddedRowBytes(size, bits);
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < size; ++x) {
            const int bit = x * bits;
            // The leftmost pixel takes the most significant bits: at 4 bits, x = 1 starts at bit
            // 4, so shift = 8 - 4 - 4 = 0, the low nibble; at 1 bit, x = 3 gives shift 4.
            const int shift = 8 - bits - bit % 8;
            row[bit / 8] = char(row[bit / 8] | (valueAt(x, y) << shift));
        }
        out.append(row);
    }
}

} // namespace

QByteArray bmp24(const QImage& image) {
    const int rowBytes = paddedRowBytes(image.width(), 24);
    const int pixelBytes = rowBytes * image.height();
    QByteArray out;
    LittleEndian le(out);
    // 54 is the 14-byte file header plus the 40-byte info header, so the pixels start there and
    // the file is 54 bytes plus the pixels.
    le.u8('B').u8('M').u32(54 + pixelBytes).u16(0).u16(0).u32(54);
    infoHeader(le, image.width(), image.height(), 24, pixelBytes);
    for (int y = image.height() - 1; y >= 0; --y) {
        // Reading the line as QRgb requires a 32-bit-per-pixel format, such as the RGB32 images
        // the generator makes.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            le.u8(qBlue(line[x])).u8(qGreen(line[x])).u8(qRed(line[x]));
        }
        for (int pad = image.width() * 3; pad < rowBytes; ++pad) le.u8(0);
    }
    return out;
}

QImage IconImage::toImage() const {
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int i = y * size + x;
            image.setPixel(x, y, transparent[i] ? qRgba(0, 0, 0, 0) : palette[index[i]]);
        }
    }
    return image;
}

QByteArray ico(const std::vector<IconImage>& images) {
    std::vector<QByteArray> entries;
    for (const IconImage& image : images) {
        const int bits = image.bitsPerPixel();
        const int xorBytes = paddedRowBytes(image.size, bits) * image.size;
        const int andBytes = paddedRowBytes(image.size, 1) * image.size;
        QByteArray data;
        LittleEndian le(data);
        // The height is doubled because the entry's bitmap holds the colour image and the AND mask
        // one above the other.
        infoHeader(le, image.size, image.size * 2, bits, xorBytes + andBytes);
        // Each palette entry takes four bytes: blue, green, red and a zero.
        for (QRgb colour : image.palette) le.u8(qBlue(colour)).u8(qGreen(colour)).u8(qRed(colour)).u8(0);
        packRows(data, image.size, bits,
                 [&](int x, int y) { return image.index[y * image.size + x]; });
        // A mask bit of 1 marks a transparent pixel.
        packRows(data, image.size, 1,
                 [&](int x, int y) { return int(image.transparent[y * image.size + x]); });
        entries.push_back(data);
    }

    QByteArray out;
    LittleEndian le(out);
    // Reserved 0, type 1 (icon), then the number of images.
    le.u16(0).u16(1).u16(images.size());
    // The directory is a 6-byte header plus 16 bytes per image, so with three images the first
    // entry starts at 6 + 48 = 54.
    std::uint32_t offset = 6 + 16 * images.size();
    for (std::size_t i = 0; i < images.size(); ++i) {
        const IconImage& image = images[i];
        // Width, height, palette size (2 or 16) and a reserved zero.
        le.u8(image.size).u8(image.size).u8(image.palette.size()).u8(0);
        le.u16(1).u16(image.bitsPerPixel()).u32(entries[i].size()).u32(offset);
        offset += entries[i].size();
    }
    for (const QByteArray& entry : entries) out.append(entry);
    return out;
}

} // namespace genassets
