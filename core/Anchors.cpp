/*
 * Places a part by applying one rule to each axis separately, always starting from the designed
 * box, so rounding does not build up over repeated resizes.
 */
#include "Anchors.h"

#include <algorithm>
#include <cmath>

namespace velmora::core {

namespace {

struct Extent {
    int start;
    int length;
};

Extent OnAxis(Extent designed, bool toStart, bool toEnd, int designedParent, int parent) {
    // Negative when the parent is smaller than designed.
    const int growth = parent - designedParent;
    if (toStart && toEnd)
        return {designed.start, std::max(0, designed.length + growth)};
    if (toEnd)
        return {designed.start + growth, designed.length};
    // The size test also keeps the division below from dividing by zero.
    if (toStart || designedParent <= 0)
        return designed;
    // Neither edge: the centre moves in proportion, which keeps a caption
    // centred over a field that grows with both edges.
    const double centre =
        (designed.start * 2.0 + designed.length) * parent / (2.0 * designedParent);
    // For example, start 40 and length 20 in a parent of 200 that becomes 300: the centre moves
    // from 50 to 75, so the start is 65.
    return {static_cast<int>(std::lround(centre - designed.length / 2.0)), designed.length};
}

} // namespace

Box Anchored(const Box& designed, unsigned anchors, Size designedParent, Size parent) {
    const Extent x = OnAxis({designed.x, designed.width}, (anchors & kAnchorLeft) != 0,
                            (anchors & kAnchorRight) != 0, designedParent.width, parent.width);
    const Extent y = OnAxis({designed.y, designed.height}, (anchors & kAnchorTop) != 0,
                            (anchors & kAnchorBottom) != 0, designedParent.height, parent.height);
    return {x.start, y.start, x.length, y.length};
}

} // namespace velmora::core
