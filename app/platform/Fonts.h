// The fonts the windows were designed with.
#pragma once

#include <QFont>

namespace velmora::platform {

// The design face "MS Sans Serif" at a height in pixels (8 pt = 11, 10 pt = 13,
// 12 pt = 16 at 96 dpi). The face is asked for by name; where it is missing
// the font system falls back to the nearest sans-serif face of the list in
// Fonts.cpp. Pixel heights keep the text in step with the window's pixel
// geometry whatever dpi the desktop reports for fonts; Qt scales both
// together on high-resolution screens.
QFont DesignFont(int pixelHeight);

// Sizes in points and the pixel heights the fields use, converted at the
// 96 pixels per inch of the window's geometry (10 pt = 13 px), rounding to
// the nearest as the designed sizes do. The fields keep pixel heights so that
// a chosen font stands in the same relation to the window as the designed
// one, whatever dpi the desktop reports for fonts; dialogs and the settings
// file speak in points.
int PointsToPixels(int points);
int PixelsToPoints(int pixels);

// The font with its size in pixels; a font sized in pixels stays as it is.
QFont InPixels(QFont font);
// The font with its size in whole points; a font sized in points stays as it is.
QFont InPoints(QFont font);

} // namespace velmora::platform
