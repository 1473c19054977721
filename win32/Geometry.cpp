/*
 * Scales lengths, boxes and sizes from 96 dots per inch, each number rounded on its own: 13 pixels
 * at 144 become 19.5 and so 20.
 */
#include "Geometry.h"

#include <cmath>

namespace velmora::win32 {

int ScaleToDpi(int pixels, unsigned dpi) {
    return static_cast<int>(std::lround(static_cast<double>(pixels) * dpi / 96.0));
}

Box ScaleToDpi(const Box& box, unsigned dpi) {
    return {ScaleToDpi(box.x, dpi), ScaleToDpi(box.y, dpi), ScaleToDpi(box.width, dpi),
            ScaleToDpi(box.height, dpi)};
}

Size ScaleToDpi(Size size, unsigned dpi) {
    return {ScaleToDpi(size.width, dpi), ScaleToDpi(size.height, dpi)};
}

} // namespace velmora::win32
