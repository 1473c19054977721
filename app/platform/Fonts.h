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

} // namespace velmora::platform
