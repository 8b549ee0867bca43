// How the windows' definitions become widgets: positions and sizes in twips
// drawn at 12 twips per pixel, colours as 0x00BBGGRR, fonts by pixel size.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QStringList>

#include <cstdint>

// The design scale: twips to whole pixels, halves rounded up. Left and right
// edges (and top and bottom edges) are rounded each, so controls whose twip
// edges meet still meet in pixels: 735 twips from 360 become 30 to 91.
constexpr int designPixels(int twips) { return (twips + 6) / 12; }

QRect designRect(int leftTwips, int topTwips, int widthTwips, int heightTwips);

// A colour stored as 0x00BBGGRR: red in the lowest byte.
QColor colourFromBgr(std::uint32_t bgr);

class QWidget;

// A control's text colour, as 0x00BBGGRR.
void setForeColour(QWidget* control, std::uint32_t bgr);

// A control's own background, painted opaque so that a control in front
// hides what lies behind it.
void setBackColour(QWidget* control, std::uint32_t bgr);

// A font of the given pixel size, so the layout does not follow the screen's
// DPI. The first installed family of `families` is used: list the design's
// face first and installed faces of the same kind after it.
QFont designFont(const QStringList& families, int pixelSize, QFont::Weight weight);

// "MS Sans Serif", or an installed sans-serif face standing in for it.
QFont msSansSerif(int pixelSize, QFont::Weight weight);
