// Places and sizes of the window's parts, in pixels at 96 dots per inch,
// and how a part keeps its distance to its parent's edges when the parent
// is resized.
#pragma once

namespace velmora::win32 {

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Box&, const Box&) = default;
};

enum Anchor : unsigned {
    kAnchorLeft = 1,
    kAnchorTop = 2,
    kAnchorRight = 4,
    kAnchorBottom = 8,
};

// Where a part designed at `designed` inside a parent of `designedParent`
// stands inside the parent at `parent`. A part anchored to both edges of an
// axis grows with the parent, to one edge keeps its distance to it, and to
// neither keeps its centre at the same proportion of the parent.
Box Anchored(const Box& designed, unsigned anchors, Size designedParent, Size parent);

// From 96 dots per inch to `dpi`, rounded to the nearest pixel.
int ScaleToDpi(int pixels, unsigned dpi);
Box ScaleToDpi(const Box& box, unsigned dpi);
Size ScaleToDpi(Size size, unsigned dpi);

} // namespace velmora::win32
