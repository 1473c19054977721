// How a part of the window keeps its place when the window is resized: each
// part is anchored to some of its parent's edges and keeps its distance to
// those. Both front-ends place their parts with this.
#pragma once

namespace velmora::core {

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
// axis grows with the parent (never below no size), to one edge keeps its
// distance to it, and to neither keeps its centre at the same proportion of
// the parent.
Box Anchored(const Box& designed, unsigned anchors, Size designedParent, Size parent);

} // namespace velmora::core
