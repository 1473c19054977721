// Places and sizes of the window's parts, in pixels at 96 dots per inch,
// and how a part keeps its distance to its parent's edges when the parent
// is resized (the same rule as every front-end's, from the core).
#pragma once

#include "core/Anchors.h"

namespace velmora::win32 {

using core::Anchored;
using core::Box;
using core::kAnchorBottom;
using core::kAnchorLeft;
using core::kAnchorRight;
using core::kAnchorTop;
using core::Size;

// From 96 dots per inch to `dpi`, rounded to the nearest pixel.
int ScaleToDpi(int pixels, unsigned dpi);
Box ScaleToDpi(const Box& box, unsigned dpi);
Size ScaleToDpi(Size size, unsigned dpi);

} // namespace velmora::win32
