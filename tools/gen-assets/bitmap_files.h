#pragma once
// Windows bitmap and icon files, written field by field.

#include <QByteArray>
#include <QImage>
#include <QRgb>

#include <cstdint>
#include <vector>

namespace genassets {

// An uncompressed 24-bit BMP: 54-byte headers, rows from the bottom up, each
// padded with zero bytes to a multiple of four, resolution and colour counts 0.
QByteArray bmp24(const QImage& image);

// One image of an icon: a palette of 2 or 16 colours, a colour index per
// pixel (row 0 on top) and the transparency mask.
struct IconImage {
    int size = 0;
    std::vector<QRgb> palette;
    std::vector<std::uint8_t> index;
    std::vector<bool> transparent;

    int bitsPerPixel() const { return palette.size() == 2 ? 1 : 4; }
    QImage toImage() const;  // with alpha, for the PNG icons
};

// The .ico file: directory, then each image as BITMAPINFOHEADER (height
// doubled), colour table, colour image and AND mask, both bottom-up.
QByteArray ico(const std::vector<IconImage>& images);

} // namespace genassets
