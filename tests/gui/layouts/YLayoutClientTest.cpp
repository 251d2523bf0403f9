/*
 * Checks the layout that fills the whole area it is given, in both directions. Arranging must
 * place the boxes and return an empty rectangle, measuring must add the line to the size
 * accumulators and clear the spares, and the resize flags must follow from what the visible boxes
 * allow. A top layout serves as the contrast where the two kinds measure a stretching plastic
 * control differently.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gui/layouts/YLayoutClient.h"
#include "gui/layouts/YLayoutSide.h"
#include "tests/gui/layouts/LayoutTestSupport.h"

namespace
{
// The layout spacing is the default style's 4 throughout.
TEST_F(LayoutTest, ClientLayoutsFillTheWholeAreaAndUseItUp)
{
    const struct
    {
        const char* what;
        // 0 lines the boxes up side by side and 1 stacks them; 7 is there to show that another
        // nonzero value stacks them as well.
        int32_t direction;
        YRectangle area;
        std::vector<BoxPlan> boxes;
        // In the shared line, 100 pixels less a spacing of 4 leave 96, so the boxes cover 0 to 47
        // and 52 to 99. The plastic box is 200 - 2 * 2 = 196 wide and needs 2400 / 196 = 12 rows
        // of pixels, so its bottom is 11.
        std::vector<YRectangle> placed;
    } cases[] = {
        {"one stretching control fills a vertical layout",
         1,
         {10, 10, 209, 109},
         {BoxPlan({5, 5}, {100, 100})},
         {{10, 10, 209, 109}}},
        {"a horizontal line shares the width",
         0,
         {0, 0, 99, 49},
         {BoxPlan({5, 5}, {1, 100}), BoxPlan({5, 5}, {1, 100})},
         {{0, 0, 47, 49}, {52, 0, 99, 49}}},
        {"fixed controls keep their size across the whole width",
         7,
         {0, 0, 99, 99},
         {Fixed(30, 20).Placement(2), Fixed(30, 20)},
         {{69, 0, 98, 19}, {0, 24, 29, 43}}},
        {"a plastic control is as high as it needs at the width less its borders",
         1,
         {0, 0, 199, 99},
         {BoxPlan({1, 1}).Plastic(2400).Border(2, 0)},
         {{2, 0, 197, 2400 / 196 - 1}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        YControl parent(nullptr, "parent");
        // Declared after the parent, so the layout is destroyed first, while the boxes attached to
        // it still exist.
        YLayoutClient layout(nullptr, c.direction);
        const std::vector<Box*> boxes = AddBoxes(layout, parent, c.boxes);
        // A right edge below the left one means an empty rectangle: no area remains for a later
        // layout.
        EXPECT_EQ(layout.Arrange(&parent, c.area), (YRectangle{0, 0, -1, -1}));
        ExpectPlaced(boxes, c.placed);
    }
    YLayoutVertical empty(nullptr);
    // Without any control the area is used up just the same.
    EXPECT_EQ(empty.Arrange(&owner, YRectangle{0, 0, 9, 9}), (YRectangle{0, 0, -1, -1}));
}

TEST_F(LayoutTest, AClientLayoutCountsItsLineAndClearsTheSpares)
{
    // Spares that start at 7 show whether measuring clears them; zeros would hide a missing reset.
    const YLayoutSizes sevens{0, 0, 0, 0, 7, 7, 7, 7};
    const struct
    {
        const char* what;
        int32_t direction;
        std::vector<BoxPlan> boxes;
        // Listed as used width and height, needed width and height, then the four spares. Across
        // the line the largest extent plus a spacing counts as used, 80 + 4 = 84; along it the
        // extents and the spacing between them count as needed. The plastic box 10 high needs 1200
        // / 10 = 120 along the line and uses 10 + 4 = 14 across.
        YLayoutSizes after;
    } cases[] = {
        {"vertical: the widest control and a spacing",
         1,
         {Fixed(80, 20), Fixed(50, 10)},
         {84, 0, 0, 20 + 4 + 10, 0, 0, 0, 0}},
        {"every control invisible: only the spares go",
         1,
         {Fixed(80, 20).Hidden()},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"no extent across still counts", 0, {Fixed(30, 0)}, {0, 4, 30, 0, 0, 0, 0, 0}},
        // A plastic control 10 high needs 120 wide; stretching, it still counts.
        {"a stretching plastic control counts along the line",
         0,
         {BoxPlan({1, 1}, {100, 0}, {0, 10}).Plastic()},
         {0, 14, 120, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        YControl parent(nullptr, "parent");
        YLayoutClient layout(nullptr, c.direction);
        for (const BoxPlan& plan : c.boxes)
            AddBox(layout, parent, plan);
        YLayoutSizes sizes = sevens;
        layout.GetMinimalSize(&parent, sizes);
        EXPECT_EQ(sizes, c.after);
    }
    // A side layout leaves the stretching plastic control out of the least extent.
    YLayoutTop top(nullptr);
    AddBox(top, owner, BoxPlan({1, 1}, {100, 0}, {0, 10}).Plastic());
    YLayoutSizes sizes;
    top.GetMinimalSize(&owner, sizes);
    // The same box made the client layout above ask for 120.
    EXPECT_EQ(sizes.neededWidth, 0);
}

TEST_F(LayoutTest, AClientLayoutLetsTheOwnerGrowWhereAStretchingControlMay)
{
    const struct
    {
        YPoint ratio;
        // Bit 1 stands for the width and bit 2 for the height. A bit reaches the layout only if
        // the box sets it and also has a ratio in that direction: own flags of 2 with both ratios
        // give 2. A hidden box adds none.
        uint8_t own;
        bool visible;
        uint8_t expected;
    } cases[] = {
        {{100, 0}, 3, true, 1},   {{0, 100}, 3, true, 2},    {{100, 100}, 3, true, 3},
        {{100, 100}, 2, true, 2}, {{100, 100}, 3, false, 0}, {{0, 0}, 3, true, 0},
    };
    // The expected flags do not depend on the direction of the line, so each case runs for both.
    for (int32_t direction : {0, 1})
    {
        for (const auto& c : cases)
        {
            YControl parent(nullptr, "parent");
            YLayoutClient layout(nullptr, direction);
            BoxPlan plan({10, 10}, c.ratio);
            if (!c.visible)
                plan.Hidden();
            AddBox(layout, parent, plan)->resizeFlags = c.own;
            EXPECT_EQ(layout.GetResizeFlags(), c.expected)
                << direction << ": " << c.ratio.x << "," << c.ratio.y << " " << int(c.own);
        }
    }
}
} // namespace
