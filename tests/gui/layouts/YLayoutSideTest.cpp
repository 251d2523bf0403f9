/*
 * Checks side layouts against exact numbers, mostly in tables whose rows each get a fresh parent
 * and layout. Arrange is tested for where the controls go and which area is left, GetMinimalSize
 * for how it updates the sizes passed in, and several tests feed the second's result into the
 * first, as a window would. Rectangles include their last pixel, so an extent is right - left + 1.
 * The wrapping ("plastic") controls also carry state between calls: their stored minimal size is
 * rewritten while measuring and arranging.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "gui/layouts/YLayoutSide.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/layouts/LayoutTestSupport.h"

namespace
{
// The order matters: the values 0 to 3 go straight to YLayoutSide as its side, and the
// invalid-side test relies on 4 being the first one past them.
enum Side
{
    Left,
    Top,
    Right,
    Bottom
};

// Only a ratio along the strip makes a control share its free space; minimal is what measuring has
// to guarantee it and defaults to nothing.
BoxPlan Stretching(YSize size, YPoint ratio, YSize minimal = {})
{
    return BoxPlan(size, ratio, minimal);
}

// The layout spacing is the default style's 4 throughout.
TEST_F(LayoutTest, SideLayoutsTakeAStripAndLineTheirControlsUpInIt)
{
    // At 77, 77 a 50x40 control covers {77, 77, 126, 116}; the case expects exactly that, so any
    // move by the layout shows.
    const BoxPlan hidden = Fixed(50, 40).Hidden().At(77, 77);
    // The extra 6 comes on top of the style's spacing: the next control starts at 30 + 6 + 4 = 40.
    const BoxPlan spaced = Fixed(30, 10).Space(6);
    // In a column the collapsed height of 12 leaves 100 - 12 - 4 = 84 for the other control, at 16
    // to 99. In a row, the twin below still gets a slot of (100 - 4) / 2 = 48, though it is drawn
    // 12 wide, so its neighbour starts at 52.
    const BoxPlan collapsedInColumn = Stretching({10, 50}, {0, 100}).Collapsed({0, 12});
    const BoxPlan collapsedInRow = Stretching({50, 10}, {100, 0}).Collapsed({12, 0});
    const BoxPlan plastic = Stretching({1, 1}, {100, 0}).Plastic();
    // Between two of these lie 3 + 4 + 3 = 10 pixels, both margins and the spacing: the first ends
    // at 22, the next starts at 33.
    const BoxPlan margins = Fixed(20, 10).Border(3, 0);

    // Worked through for the ratio case: 100 high, less two fixed 20s and three spacings of 4,
    // leaves 48 free, split 1 to 2 into 16 (48 to 63) and 32 (68 to 99). With a fixed 40 in a
    // height of 30 nothing is free, so the stretching control gets height 0, written as bottom 43
    // under top 44.
    const struct
    {
        const char* what;
        Side side;
        YRectangle area;
        std::vector<BoxPlan> boxes;
        // What the strip leaves, its thickness and one spacing taken off: a right column 30 wide
        // in 0 to 199 starts at 170 and leaves up to 165. A strip of no thickness takes no spacing
        // either.
        YRectangle rest;
        // One entry per box in the order of boxes, hidden ones included.
        std::vector<YRectangle> placed;
    } cases[] = {
        {"a column as wide as its widest control",
         Left,
         {0, 0, 199, 99},
         {Fixed(30, 20), Fixed(50, 20)},
         {54, 0, 199, 99},
         {{0, 0, 29, 19}, {0, 24, 49, 43}}},
        {"stretching controls share the free height by their ratios",
         Left,
         {0, 0, 99, 99},
         {Fixed(10, 20), Fixed(10, 20), Stretching({10, 5}, {0, 1}), Stretching({10, 5}, {0, 2})},
         {14, 0, 99, 99},
         {{0, 0, 9, 19}, {0, 24, 9, 43}, {0, 48, 9, 63}, {0, 68, 9, 99}}},
        {"free space below 0 counts as 0",
         Left,
         {0, 0, 99, 29},
         {Fixed(10, 40), Stretching({10, 5}, {0, 1})},
         {14, 0, 99, 29},
         {{0, 0, 9, 39}, {0, 44, 9, 43}}},
        {"a layout space follows its control",
         Top,
         {0, 0, 199, 99},
         {spaced, Fixed(30, 10)},
         {0, 14, 199, 99},
         {{0, 0, 29, 9}, {40, 0, 69, 9}}},
        {"invisible controls take no slot and stay where they are",
         Top,
         {0, 0, 199, 99},
         {Fixed(30, 10), hidden, Fixed(30, 10)},
         {0, 14, 199, 99},
         {{0, 0, 29, 9}, {77, 77, 126, 116}, {34, 0, 63, 9}}},
        {"collapsed in a column, a stretching control keeps its height",
         Left,
         {0, 0, 99, 99},
         {collapsedInColumn, Stretching({10, 5}, {0, 100})},
         {14, 0, 99, 99},
         {{0, 0, 9, 11}, {0, 16, 9, 99}}},
        {"collapsed in a row, a stretching control still takes its share",
         Top,
         {0, 0, 99, 99},
         {collapsedInRow, Stretching({10, 10}, {100, 0})},
         {0, 14, 99, 99},
         {{0, 0, 11, 9}, {52, 0, 99, 9}}},
        {"a lone plastic control is as high as it needs at the area's width",
         Top,
         {0, 0, 199, 99},
         {plastic},
         {0, 10, 199, 99},
         {{0, 0, 199, 5}}},
        {"controls of no extent across leave the area",
         Left,
         {0, 0, 199, 99},
         {Fixed(0, 20)},
         {0, 0, 199, 99},
         {{0, 0, -1, 19}}},
        {"a right column",
         Right,
         {0, 0, 199, 99},
         {Fixed(30, 20)},
         {0, 0, 165, 99},
         {{170, 0, 199, 19}}},
        {"a bottom row",
         Bottom,
         {0, 0, 199, 99},
         {Fixed(30, 20)},
         {0, 0, 199, 75},
         {{0, 80, 29, 99}}},
        {"margins along the line keep neighbours apart",
         Top,
         {0, 0, 199, 99},
         {margins, margins},
         {0, 14, 199, 99},
         {{3, 0, 22, 9}, {33, 0, 52, 9}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        YControl parent(nullptr, "parent");
        YLayoutSide layout(nullptr, c.side);
        const std::vector<Box*> boxes = AddBoxes(layout, parent, c.boxes);
        EXPECT_EQ(layout.Arrange(&parent, c.area), c.rest);
        ExpectPlaced(boxes, c.placed);
    }
}

// The expected extents across are 1200 divided by the extent along the strip, so each number shows
// which extent along was used.
TEST_F(LayoutTest, ALonePlasticControlGetsItsExtentAcrossTheStrip)
{
    const BoxPlan plastic = Stretching({1, 1}, {100, 0}).Plastic();
    YLayoutTop top(nullptr);
    Box* box = AddBox(top, owner, plastic);
    top.Arrange(&owner, YRectangle{0, 0, 199, 99});
    // Arranging alone stores the height: the area is 200 wide, which gives 6.
    EXPECT_EQ(box->GetStoredMinimalSize().height, 1200 / 200);
    // Measured, the owner's minimal client extent along the strip decides (in style
    // units: 3 pixels down, 2 across).
    YControl other(nullptr, "other");
    YLayoutLeft left(nullptr);
    Box* column = AddBox(left, other, plastic);
    // 20 units at 3 pixels each make 60 pixels of height, so the width comes to 20, and the strip
    // uses 4 more for its spacing.
    other.SetMinimalClientSize(YSize{0, 20});
    YLayoutSizes sizes;
    left.GetMinimalSize(&other, sizes);
    EXPECT_EQ(column->GetStoredMinimalSize().width, 1200 / 60);
    EXPECT_EQ(sizes.usedWidth, 20 + 4);
    // With another control beside it, nothing is prepared.
    AddBox(left, other, Fixed(5, 5));
    // A marker that neither formula would yield; it survives only if measuring leaves the stored
    // size alone.
    column->SetStoredMinimalSize(YSize{3, 3});
    left.GetMinimalSize(&other, sizes);
    EXPECT_EQ(column->GetStoredMinimalSize(), (YSize{3, 3}));
}

// A wrapping control is measured across its strip for no less than its own minimal
// extent along it, the owner's minimal client extent when that is larger: measured for
// less, it comes out shorter than it is once placed and overlaps the next strip. The strip
// needs that minimal extent along it too, though the control stretches along the strip:
// an owner narrower than it squeezes the text and overlaps what follows.
TEST_F(LayoutTest, ALonePlasticControlIsMeasuredForNoLessThanItsMinimalExtent)
{
    const struct
    {
        const char* what;
        bool column;
        YSize ownerClient; // in style units: 2 pixels across, 3 down
        YSize minimal;
        // The stored size keeps the control's own minimal extent along the strip, even where the
        // owner's larger one is used to measure. An owner of 50 units is 100 pixels wide, so the
        // height is 1200 / 100 = 12, yet the width stays 40.
        YSize expected;
        // What the strip needs along it: at least the control's minimal extent there.
        int32_t neededAlong;
    } cases[] = {
        {"a row of an owner without a minimal client size", false, {0, 0}, {40, 0}, {40, 30}, 40},
        {"a column of an owner without a minimal client size", true, {0, 0}, {0, 30}, {40, 30}, 30},
        {"a wider owner's minimal client width decides", false, {50, 0}, {40, 0}, {40, 12}, 40},
        {"a taller owner's minimal client height decides", true, {0, 20}, {0, 30}, {20, 30}, 60},
    };
    // In the two cases decided by the owner, the row still needs just the control's 40 along it,
    // while the column needs the owner's 20 * 3 = 60.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        YControl holder(nullptr, "holder");
        holder.SetMinimalClientSize(c.ownerClient);
        std::unique_ptr<YLayoutSide> side;
        if (c.column)
            side = std::make_unique<YLayoutLeft>(nullptr);
        else
            side = std::make_unique<YLayoutTop>(nullptr);
        // The ratio is across in all cases, so it lies along the strip for the rows but not for
        // the columns.
        Box* box = AddBox(*side, holder, BoxPlan({1, 1}, {100, 0}, c.minimal).Plastic());
        YLayoutSizes sizes;
        side->GetMinimalSize(&holder, sizes);
        EXPECT_EQ(box->GetStoredMinimalSize(), c.expected);
        EXPECT_EQ(c.column ? sizes.neededHeight : sizes.neededWidth, c.neededAlong);
    }
}

// A window sizes itself from its layouts' minimal sizes and then arranges them in that
// size; for a wrapping control each measure feeds the next arrangement. The round trip
// settles: its extent across follows its extent along, never the other way round.
TEST_F(LayoutTest, AWindowRoundTripOfALonePlasticControlSettles)
{
    for (const bool column : {false, true})
    {
        SCOPED_TRACE(column ? "column" : "row");
        YControl holder(nullptr, "holder");
        std::unique_ptr<YLayoutSide> side;
        if (column)
            side = std::make_unique<YLayoutLeft>(nullptr);
        else
            side = std::make_unique<YLayoutTop>(nullptr);
        const YSize minimal = column ? YSize{0, 30} : YSize{40, 0};
        Box* box = AddBox(*side, holder, BoxPlan(minimal, {}, minimal).Plastic());
        YSize before = box->GetStoredMinimalSize();
        // Declared outside the loop because the count is checked afterwards; if the size never
        // repeats, it ends at 5 and fails.
        int32_t passes = 1;
        for (; passes <= 4; ++passes)
        {
            YLayoutSizes sizes;
            side->GetMinimalSize(&holder, sizes);
            // The spacing stays in here, as spare is not taken off: the row gets an area of 40x34.
            // The floor of 1 keeps the area from being empty.
            const int32_t width = std::max(sizes.usedWidth + sizes.neededWidth, 1);
            const int32_t height = std::max(sizes.usedHeight + sizes.neededHeight, 1);
            side->Arrange(&holder, YRectangle{0, 0, width - 1, height - 1});
            const YSize after = box->GetStoredMinimalSize();
            // For the row, the first pass turns {40, 0} into {40, 30} and the second measures the
            // same again, so the loop stops at pass 2.
            if (after == before)
                break;
            before = after;
        }
        EXPECT_LE(passes, 2) << "the layout does not settle";
        EXPECT_EQ(before, (YSize{40, 30}));
    }
}

TEST_F(LayoutTest, SideLayoutsAddTheirStripToTheSizes)
{
    const BoxPlan hidden = Fixed(30, 20).Hidden();
    // The fields are used width and height, needed width and height, then the four spares. The
    // sevens show whether the spares were touched: a strip that takes room rewrites all four, one
    // that takes none leaves them.
    const YLayoutSizes sevens{0, 0, 0, 0, 7, 7, 7, 7};
    const struct
    {
        const char* what;
        Side side;
        std::vector<BoxPlan> boxes;
        YLayoutSizes before;
        // The 118 is 30 fixed, two spacings of 4 and 80 free: at ratios 1 and 3, a quarter of the
        // free width must reach 20. In the rounding case, two thirds must reach 1, so 1.5 becomes
        // 2, and the spacing makes it 6.
        YLayoutSizes after;
    } cases[] = {
        {"a bottom row: its spacing is spare while nothing is above it",
         Bottom,
         {Fixed(30, 20)},
         {0, 0, 0, 10, 7, 7, 7, 7},
         {0, 24, 30, 0, 0, 0, 0, 4}},
        {"a left column", Left, {Fixed(30, 20), Fixed(50, 20)}, sevens, {54, 0, 0, 44, 4, 0, 0, 0}},
        {"no spare spacing where the area beside the strip is needed",
         Top,
         {Fixed(30, 20)},
         {0, 0, 0, 100, 7, 7, 7, 7},
         {0, 24, 30, 76, 0, 0, 0, 0}},
        {"stretching controls need the free width that gives each its minimal width",
         Top,
         {Fixed(30, 10), Stretching({5, 10}, {1, 0}, {20, 10}),
          Stretching({5, 10}, {3, 0}, {10, 10})},
         {},
         {0, 14, 118, 0, 0, 4, 0, 0}},
        {"the free width needed is rounded up",
         Top,
         {Stretching({0, 10}, {2, 0}, {1, 10}), Stretching({0, 10}, {1, 0}, {0, 10})},
         {},
         {0, 14, 6, 0, 0, 4, 0, 0}},
        {"no visible control: nothing", Left, {hidden}, sevens, sevens},
        {"no thickness: nothing", Top, {Fixed(30, 0)}, sevens, sevens},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        YControl parent(nullptr, "parent");
        YLayoutSide layout(nullptr, c.side);
        for (const BoxPlan& plan : c.boxes)
            AddBox(layout, parent, plan);
        // A copy, because GetMinimalSize updates its argument: a bottom row of 24 with its spacing
        // lowers a needed height of 100 to 76, and one of 10 to 0.
        YLayoutSizes sizes = c.before;
        layout.GetMinimalSize(&parent, sizes);
        EXPECT_EQ(sizes, c.after);
    }
}

// Each strip adds its own spacing, but just one may remain between them. For top then bottom, 14 +
// 24 = 38 are used and the second strip replaces the first one's spare with its own 4, leaving 34.
// Were both spares kept, the result would be 30 and the strips would touch.
TEST_F(LayoutTest, StripsFacingEachOtherKeepOneSpacingBetweenThemAtTheMinimalSize)
{
    const struct
    {
        Side first;
        Side second;
        YSize minimal;
    } cases[] = {
        {Top, Bottom, {30, 10 + 4 + 20}},
        {Bottom, Top, {30, 20 + 4 + 10}},
        {Left, Right, {30 + 4 + 30, 20}},
        {Top, Top, {30, 10 + 4 + 20}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        YControl parent(nullptr, "parent");
        auto* first = new YLayoutSide(&parent, c.first);
        Box* a = AddBox(*first, parent, Fixed(30, 10));
        auto* second = new YLayoutSide(&parent, c.second);
        Box* b = AddBox(*second, parent, Fixed(30, 20));
        // Shared by both calls, and the strips are measured in the order they are arranged in
        // below.
        YLayoutSizes sizes;
        first->GetMinimalSize(&parent, sizes);
        second->GetMinimalSize(&parent, sizes);
        // Nothing follows the strips: the owner takes the spare spacing off.
        const YSize minimal{
            sizes.usedWidth - sizes.spareLeft - sizes.spareRight + sizes.neededWidth,
            sizes.usedHeight - sizes.spareTop - sizes.spareBottom + sizes.neededHeight};
        EXPECT_EQ(minimal, c.minimal);
        const YRectangle area{0, 0, minimal.width - 1, minimal.height - 1};
        const YRectangle rest = first->Arrange(&parent, area);
        second->Arrange(&parent, rest);
        const YRectangle pa = a->Placed();
        const YRectangle pb = b->Placed();
        for (const YRectangle& p : {pa, pb})
        {
            EXPECT_GE(p.left, area.left);
            EXPECT_GE(p.top, area.top);
            EXPECT_LE(p.right, area.right);
            EXPECT_LE(p.bottom, area.bottom);
        }
        // One spacing of 4 between them.
        const int32_t gap = c.first == Left   ? pb.left - pa.right - 1
                            : pb.top > pa.top ? pb.top - pa.bottom - 1
                                              : pa.top - pb.bottom - 1;
        // The gap counts the pixels strictly between the boxes, hence the - 1: 14 - 9 - 1 = 4 for
        // top then bottom. The vertical cases first find out which box is lower, since a bottom
        // strip placed first lies below the second.
        EXPECT_EQ(gap, 4);
    }
}

TEST_F(LayoutTest, AtItsMinimalWidthARowGivesEveryStretchingControlItsMinimalWidth)
{
    YLayoutTop layout(nullptr);
    Box* a = AddBox(layout, owner, Stretching({0, 10}, {2, 0}, {1, 10}));
    Box* b = AddBox(layout, owner, Stretching({0, 10}, {1, 0}, {0, 10}));
    YLayoutSizes sizes;
    layout.GetMinimalSize(&owner, sizes);
    // The needed width is 6, so the area ends at 5. After the spacing 2 pixels are free, and two
    // thirds of them, rounded down, still give the first control its 1.
    layout.Arrange(&owner, YRectangle{0, 0, sizes.neededWidth - 1, 99});
    EXPECT_GE(a->GetSize().width, 1);
    EXPECT_GE(b->GetSize().width, 0);
}

// The side is looked at only when there are controls to line up: the empty layout hands the whole
// area back and measures without an exception.
TEST_F(LayoutTest, AnInvalidSideFailsOnceTheLayoutHoldsControls)
{
    YLayoutSide layout(nullptr, 4);
    const YRectangle area{0, 0, 99, 99};
    YLayoutSizes sizes{1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(layout.Arrange(&owner, area), area);
    layout.GetMinimalSize(&owner, sizes);
    Box* box = AddBox(layout, owner, Fixed(10, 10));
    // A position the layout would not choose by itself, to show that the failing Arrange moved
    // nothing.
    box->SetPositionInParent(YPoint{5, 5});
    EXPECT_YEXCEPTION(layout.Arrange(&owner, area), "Invalid side-layout direction.", 0);
    EXPECT_YEXCEPTION(layout.GetMinimalSize(&owner, sizes), "Invalid side-layout direction.", 0);
    // Covers both measuring calls, the one on the empty layout and the one that threw: neither may
    // leave a partial update behind.
    EXPECT_EQ(sizes, (YLayoutSizes{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(box->GetPositionInParent(), (YPoint{5, 5}));
    // Unlike the other two calls, asking for the flags does not throw for the bad side.
    EXPECT_EQ(layout.GetResizeFlags(), 0);
}

// Bit 1 stands for growing wide and bit 2 for growing tall. A row can pass on just bit 1, a column
// just bit 2, and then only from a visible control that has the bit itself and a ratio along the
// strip: a bottom row with ratio {100, 0} turns own flags 3 into 1, but 2 into 0.
TEST_F(LayoutTest, ARowLetsTheOwnerGrowWideAndAColumnTall)
{
    const struct
    {
        Side side;
        YPoint ratio;
        uint8_t own;
        bool visible;
        uint8_t expected;
    } cases[] = {
        {Bottom, {100, 0}, 3, true, 1}, {Bottom, {100, 0}, 2, true, 0},
        {Bottom, {0, 100}, 3, true, 0}, {Bottom, {100, 0}, 1, false, 0},
        {Left, {0, 1}, 3, true, 2},     {Right, {100, 0}, 3, true, 0},
        {Top, {1, 1}, 1, true, 1},
    };
    for (const auto& c : cases)
    {
        YControl parent(nullptr, "parent");
        YLayoutSide layout(nullptr, c.side);
        BoxPlan plan = Stretching({10, 10}, c.ratio);
        if (!c.visible)
            plan.Hidden();
        Box* box = AddBox(layout, parent, plan);
        box->resizeFlags = c.own;
        // The cast prints the flags as a number, as a uint8_t would be streamed as a character.
        EXPECT_EQ(layout.GetResizeFlags(), c.expected)
            << c.side << " " << c.ratio.x << "," << c.ratio.y << " " << int(c.own);
    }
}
} // namespace
