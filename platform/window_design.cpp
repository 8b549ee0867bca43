/*
 * Turns the twip positions, 0x00BBGGRR colours and pixel-size fonts of the window definitions into
 * Qt geometry, palettes and fonts.
 */
#include "window_design.h"

#include <QPalette>
#include <QWidget>

QRect designRect(int leftTwips, int topTwips, int widthTwips, int heightTwips) {
    const QPoint topLeft(designPixels(leftTwips), designPixels(topTwips));
    // The far edges are converted on their own and then subtracted: left 360 with width 735 gives
    // edges 30 and 91, so the width is 61 pixels.
    const QPoint end(designPixels(leftTwips + widthTwips), designPixels(topTwips + heightTwips));
    return QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
}

QColor colourFromBgr(std::uint32_t bgr) {
    // Red comes from the lowest byte and blue from the third; the top byte is ignored.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

void setForeColour(QWidget* control, std::uint32_t bgr) {
    QPalette palette = control->palette();
    palette.setColor(control->foregroundRole(), colourFromBgr(bgr));
    control->setPalette(palette);
}

void setBackColour(QWidget* control, std::uint32_t bgr) {
    QPalette palette = control->palette();
    palette.setColor(control->backgroundRole(), colourFromBgr(bgr));
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

QFont designFont(const QStringList& families, int pixelSize, QFont::Weight weight) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QFont msSansSerif(int pixelSize, QFont::Weight weight) {
    return designFont({"MS Sans Serif", "Liberation Sans", "DejaVu Sans"}, pixelSize, weight);
}
