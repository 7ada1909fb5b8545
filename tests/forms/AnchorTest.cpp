/*
 * Checks where PlaceAnchored puts a control once its parent's size differs from the design size,
 * for the edges the control is anchored to.
 */
#include "forms/Anchor.h"

#include <gtest/gtest.h>

namespace norvane::test {
namespace {

// A control at (10, 20) 40x30 in a 200x100 parent that grows to 300x160 or shrinks to 20x10.
TEST(Anchor, EachSetOfEdgesPlacesTheControlOnBothAxes) {
    struct Case {
        const char* anchors;
        Anchor set;
        AnchoredSize parent;
        AnchoredRect placed;
    };
    const AnchoredRect design{10, 20, 40, 30};
    // The larger parent adds 100 across and 60 down. Stretching gives 40 + 100 = 140 by 30 + 60 =
    // 90; moving with the far edges gives 10 + 100 = 110 and 20 + 60 = 80. The small parent takes
    // away 180 and 90, more than the control has, so both lengths end at 0.
    const Case cases[] = {
        {"left and top keep their distances", kLeftTop, {300, 160}, {10, 20, 40, 30}},
        {"all four stretch", kAnchorAll, {300, 160}, {10, 20, 140, 90}},
        {"right and bottom move with the far edges", Anchor::Right | Anchor::Bottom, {300, 160}, {110, 80, 40, 30}},
        // centres 30 and 35 scale to 45 and 56
        {"none keeps the centre's fraction", Anchor::None, {300, 160}, {25, 41, 40, 30}},
        {"left and right stretch, none keeps the vertical fraction",
         Anchor::Left | Anchor::Right,
         {300, 160},
         {10, 41, 140, 30}},
        {"a stretched length stops at zero", kAnchorAll, {20, 10}, {10, 20, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchors);
        const AnchoredRect placed = PlaceAnchored(design, {200, 100}, c.parent, c.set);
        EXPECT_EQ(placed.left, c.placed.left);
        EXPECT_EQ(placed.top, c.placed.top);
        EXPECT_EQ(placed.width, c.placed.width);
        EXPECT_EQ(placed.height, c.placed.height);
    }
}

// The centre's fraction would need a division by the design size, here zero, so the design
// rectangle must come back unchanged.
TEST(Anchor, AParentWithoutADesignSizeLeavesAnUnanchoredControlWhereItWas) {
    const AnchoredRect placed = PlaceAnchored({10, 20, 40, 30}, {0, 0}, {300, 160}, Anchor::None);
    EXPECT_EQ(placed.left, 10);
    EXPECT_EQ(placed.top, 20);
    EXPECT_EQ(placed.width, 40);
    EXPECT_EQ(placed.height, 30);
}

} // namespace
} // namespace norvane::test
