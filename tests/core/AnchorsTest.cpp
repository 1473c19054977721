// Where a part of the window goes when the window is resized: the rule both
// front-ends place their parts by.
#include "core/Anchors.h"

#include <gtest/gtest.h>

#include <ostream>

namespace velmora::core {

void PrintTo(const Box& box, std::ostream* os) {
    *os << '{' << box.x << ", " << box.y << ", " << box.width << ", " << box.height << '}';
}

namespace {

TEST(Anchored, KeepsTheDistancesToTheAnchoredEdges) {
    constexpr unsigned kAll = kAnchorLeft | kAnchorTop | kAnchorRight | kAnchorBottom;
    const Box designed{10, 20, 30, 40};
    const struct {
        const char* name;
        unsigned anchors;
        Size parent;
        Box expected;
    } cases[] = {
        {"left and top: stays", kAnchorLeft | kAnchorTop, {200, 130}, {10, 20, 30, 40}},
        {"all four: grows both ways", kAll, {200, 130}, {10, 20, 130, 70}},
        {"right and bottom: moves", kAnchorRight | kAnchorBottom, {200, 130}, {110, 50, 30, 40}},
        {"left, right, bottom",
         kAnchorLeft | kAnchorRight | kAnchorBottom,
         {200, 130},
         {10, 50, 130, 40}},
        {"top, right, bottom",
         kAnchorTop | kAnchorRight | kAnchorBottom,
         {200, 130},
         {110, 20, 30, 70}},
        // Neither edge of an axis: the centre keeps its proportion (25 of
        // 100 wide becomes 50 of 200; 40 of 100 high becomes 52 of 130).
        {"none: centre in proportion", 0u, {200, 130}, {35, 32, 30, 40}},
        {"top only: centred across", kAnchorTop, {200, 130}, {35, 20, 30, 40}},
        // The left edge rounds to the nearest pixel, a half up (25 * 101 /
        // 100 - 15 = 10.25 and 40 * 99 / 100 - 20 = 19.6; 25 * 202 / 100 -
        // 15 = 35.5).
        {"none: rounded to a pixel", 0u, {101, 99}, {10, 20, 30, 40}},
        {"none: a half pixel rounds up", 0u, {202, 100}, {36, 20, 30, 40}},
        {"smaller parent: moves back", kAnchorRight | kAnchorBottom, {90, 95}, {0, 15, 30, 40}},
        // A parent that shrank past the part's size leaves it no size, not a
        // negative one.
        {"shrunk past nothing", kAll, {50, 50}, {10, 20, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Anchored(designed, c.anchors, {100, 100}, c.parent), c.expected);
    }
    // A parent designed with no size gives no proportion to keep.
    EXPECT_EQ(Anchored(designed, 0u, {0, 0}, {200, 130}), designed);
}

} // namespace
} // namespace velmora::core
