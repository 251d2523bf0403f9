/*
 * Checks the layouts that take a frame or a whole page from an area: the switch, the occupy border
 * layout and the corner layout. Most tests arrange boxes in a known rectangle, then compare the
 * rectangle returned for later layouts and the boxes' own positions. Others measure through the
 * size accumulators, load targets as element attributes, or delete controls to see that the layout
 * forgets them. The corner tests go through Target, which attaches a box first and lets its target
 * attribute decide the place.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/YException.h"
#include "gui/layouts/YLayoutCorner.h"
#include "gui/layouts/YLayoutOccupyBorder.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/layouts/YLayoutSwitch.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/layouts/LayoutTestSupport.h"

namespace
{
// The layout spacing is the default style's 4 throughout.
TEST_F(LayoutTest, ASwitchPlacesItsFirstVisiblePage)
{
    // The odd position makes a box that was left alone recognisable: 10 pixels from 77 end at 86,
    // and a page that had been arranged would start at 0.
    const BoxPlan hidden = Fixed(10, 10).Hidden().At(77, 77);
    const struct
    {
        const char* what;
        std::vector<BoxPlan> pages;
        // A page that stretches in both directions uses the area up. Otherwise the rest starts at
        // the page's last pixel plus the spacing: a width of 100 ends at 99, so the rest begins at
        // 103, and a height of 50 gives 49 + 4 = 53.
        YRectangle rest;
        std::vector<YRectangle> placed;
    } cases[] = {
        {"the second page when the first is hidden",
         {hidden, BoxPlan({5, 5}, {100, 100})},
         {0, 0, -1, -1},
         {{77, 77, 86, 86}, {0, 0, 299, 199}}},
        {"nothing when every page is hidden",
         {hidden, hidden},
         {0, 0, 299, 199},
         {{77, 77, 86, 86}, {77, 77, 86, 86}}},
        {"a page that keeps its width takes a column",
         {BoxPlan({100, 5}, {0, 100})},
         {103, 0, 299, 199},
         {{0, 0, 99, 199}}},
        {"a page that keeps its size takes a corner",
         {Fixed(100, 50)},
         {103, 53, 299, 199},
         {{0, 0, 99, 49}}},
        {"a later visible page stays where it is",
         {Fixed(100, 50), Fixed(10, 10).At(77, 77)},
         {103, 53, 299, 199},
         {{0, 0, 99, 49}, {77, 77, 86, 86}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        YControl parent(nullptr, "parent");
        YLayoutSwitch layout(nullptr);
        const std::vector<Box*> pages = AddBoxes(layout, parent, c.pages);
        EXPECT_EQ(layout.Arrange(&parent, YRectangle{0, 0, 299, 199}), c.rest);
        ExpectPlaced(pages, c.placed);
    }
}

TEST_F(LayoutTest, ASwitchIsAsLargeAsItsLargestPageShownOrNot)
{
    YControl parent(nullptr, "parent");
    auto* layout = new YLayoutSwitch(&parent);
    Box* first = AddBox(*layout, parent, Fixed(200, 100).Hidden(), "first");
    Box* second = AddBox(*layout, parent, Fixed(150, 300), "second");
    // The used sizes 1 and 2 have to come through unchanged, while the needed sizes 3 and 4 are
    // raised and the spares are cleared.
    YLayoutSizes sizes{1, 2, 3, 4, 7, 7, 7, 7};
    layout->GetMinimalSize(&parent, sizes);
    // Each direction takes its own maximum: the width of 200 comes from the hidden first page and
    // the height of 300 from the second, so switching pages never needs a larger window.
    EXPECT_EQ(sizes, (YLayoutSizes{1, 2, 200, 300, 0, 0, 0, 0}));
    // A plastic page is as wide as it needs at the largest height.
    AddBox(*layout, parent, BoxPlan({1, 1}).Plastic(90000), "wrapped");
    sizes = YLayoutSizes{};
    layout->GetMinimalSize(&parent, sizes);
    // At the common height of 300 the wrapped page needs 90000 / 300 = 300 across, which beats the
    // 200 of the first page.
    EXPECT_EQ(sizes.neededWidth, 90000 / 300);
    // Showing a page switches to it.
    layout->ShowOnly(first, false);
    EXPECT_TRUE(first->IsVisible());
    EXPECT_FALSE(second->IsVisible());
    layout->Arrange(&parent, YRectangle{0, 0, 299, 399});
    // The page is fixed, so it keeps 200 x 100 in the larger area.
    EXPECT_EQ(first->Placed(), (YRectangle{0, 0, 199, 99}));
    first->resizeFlags = 1;
    second->resizeFlags = 2;
    // The flags of all pages are combined, 1 | 2 = 3, including the page that is hidden now and
    // although neither of the two has a ratio.
    EXPECT_EQ(layout->GetResizeFlags(), 3);
}

TEST_F(LayoutTest, AnOccupyBorderLayoutTakesItsBordersFromTheArea)
{
    const struct
    {
        const char* what;
        std::vector<std::pair<const char*, const char*>> settings;
        // The area is 0 to 99 both ways. The right border of 7 leaves 99 - 7 = 92 and the bottom
        // one of 8 leaves 91. With borders of 80 the far edge would be 19, before the near edge at
        // 80, so it is held at 80.
        YRectangle rest;
    } cases[] = {
        {"the four borders", {{"x1", "5"}, {"y1", "6"}, {"x2", "7"}, {"y2", "8"}}, {5, 6, 92, 91}},
        {"borders larger than the area leave a pixel",
         {{"x1", "80"}, {"y1", "80"}, {"x2", "80"}, {"y2", "80"}},
         {80, 80, 80, 80}},
        {"an absent border keeps its value", {{"x1", "1"}}, {1, 0, 99, 90}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Only the bottom border starts with a value, so the case that loads x1 alone can show the
        // other three surviving the load: the bottom stays at 99 - 9 = 90.
        YLayoutOccupyBorder layout(nullptr, 0, 0, 0, 9);
        auto element = Element("occupyborder", {});
        for (const auto& [key, value] : c.settings)
            element->SetAttribute(YString::FromAnsi(key), YString::FromAnsi(value));
        layout.Load(*element);
        EXPECT_EQ(layout.Arrange(&owner, YRectangle{0, 0, 99, 99}), c.rest);
    }
    YLayoutOccupyBorder layout(nullptr, 5, 6, 7, 8);
    YLayoutSizes sizes;
    layout.GetMinimalSize(&owner, sizes);
    EXPECT_EQ(sizes, (YLayoutSizes{12, 14, 0, 14, 0, 0, 0, 0}));
    sizes = YLayoutSizes{0, 0, 50, 50, 7, 7, 7, 7};
    layout.GetMinimalSize(&owner, sizes);
    // The borders count as used, 5 + 7 = 12 and 6 + 8 = 14, and what was needed before shrinks by
    // the same amounts: 50 - 12 = 38 and 50 - 14 = 36.
    EXPECT_EQ(sizes, (YLayoutSizes{12, 14, 38, 36, 0, 0, 0, 0}));
    EXPECT_EQ(layout.GetResizeFlags(), 0);
}

TEST_F(LayoutTest, AnOccupyBorderLayoutTakesNoControl)
{
    // The box belongs to another layout first, so the test can tell a refused add from one that
    // had already detached the box.
    auto* side = new YLayoutLeft(&owner);
    Box* box = AddBox(*side, owner, Fixed(10, 10));
    YLayoutOccupyBorder layout(nullptr, 1, 1, 1, 1);
    EXPECT_YEXCEPTION(layout.AddControl(box),
                      "Service \"add control to occupy-space layout\" is not implemented.",
                      YException::NotImplemented);
    EXPECT_TRUE(layout.GetControls().IsEmpty());
    // The exception comes before any change, so the box is still in its old layout.
    EXPECT_EQ(box->GetPlacingLayout(), side);
}

// Adds a control to the corner layout as the XML loader does.
Box* Target(YLayoutCorner& layout, YControl& owner, const BoxPlan& plan, const char* target,
            const char* name = "box")
{
    auto* box = new Box(&owner, name, plan);
    layout.AddControl(box);
    // A null target leaves the attribute out altogether, which lets the tests reach the failure
    // for a missing one.
    auto element = target != nullptr ? Element("box", {{"target", target}}) : Element("box", {});
    layout.LoadControlSettings(box, *element);
    return box;
}

TEST_F(LayoutTest, ACornerLayoutFramesTheArea)
{
    YControl parent(nullptr, "parent");
    auto* layout = new YLayoutCorner(&parent);
    // A corner alone: the middle starts one spacing beyond it.
    Box* corner = Target(*layout, parent, BoxPlan({20, 10}, {}, {20, 10}), "corner0");
    // The corner box is 20 x 10, so with the spacing of 4 the middle moves by 24 and 14 from the
    // area's origin at 10, 20.
    EXPECT_EQ(layout->Arrange(&parent, YRectangle{10, 20, 209, 119}),
              (YRectangle{10 + 24, 20 + 14, 209, 119}));
    EXPECT_EQ(corner->Placed(), (YRectangle{10, 20, 29, 29}));

    // With strips: the top-left corner is 20 x 15, the left strip's control 30 x 20, the
    // top strip's 50 x 10. The left strip is 30 + 4 wide, the top one 10 + 4 high; the
    // corner raises it to 15.
    corner->StoreSize(YSize{20, 15});
    corner->SetStoredMinimalSize(YSize{20, 15});
    Box* left = Target(*layout, parent, Fixed(30, 20), "left");
    Box* top = Target(*layout, parent, Fixed(50, 10), "top");
    const YLayoutCorner::Edges edges = layout->MeasureEdges(&parent);
    // The left edge is the strip's 30 + 4. The top edge is the larger of the strip's 10 + 4 = 14
    // and the corner's 15. The middle must hold the 50 of the top strip's control and the 20 of
    // the left one's.
    EXPECT_EQ((std::vector<int32_t>{edges.left, edges.top, edges.right, edges.bottom,
                                    edges.middleWidth, edges.middleHeight}),
              (std::vector<int32_t>{34, 15, 0, 0, 50, 20}));
    // Another spacing separates the edges from the middle: 34 + 4 = 38 and 15 + 4 = 19.
    EXPECT_EQ(layout->Arrange(&parent, YRectangle{0, 0, 199, 99}), (YRectangle{38, 19, 199, 99}));
    // The corner cell is 34 wide and the box 20, so it is centred with 7 pixels before it.
    EXPECT_EQ(corner->Placed(), (YRectangle{7, 0, 26, 14}));
    EXPECT_EQ(left->Placed(), (YRectangle{0, 19, 29, 38}));
    // The strip is 15 high and the box 10; half of the 5 pixels left over, rounded down, puts it
    // at 2.
    EXPECT_EQ(top->Placed(), (YRectangle{38, 2, 87, 11}));
    YLayoutSizes sizes{0, 0, 0, 0, 7, 7, 7, 7};
    layout->GetMinimalSize(&parent, sizes);
    EXPECT_EQ(sizes, (YLayoutSizes{38, 19, 50, 20, 0, 0, 0, 0}));
    // The strips decide the resize flags, the corners do not.
    corner->resizeFlags = 3;
    // The two strip boxes have flags of 0, so the 3 set on the corner box would show here if
    // corners counted.
    EXPECT_EQ(layout->GetResizeFlags(), 0);
    Target(*layout, parent, BoxPlan({5, 5}, {100, 0}), "bottom")->resizeFlags = 1;
    EXPECT_EQ(layout->GetResizeFlags(), 1);
}

TEST_F(LayoutTest, ACornerArrangesWithTheDefaultStylesSpacing)
{
    // The window's own spacing of 9 differs from the fixture style's 4, so each result below tells
    // which style was asked: arranging gives 20 + 4 = 24 and measuring 20 + 9 = 29.
    LayoutStyle own;
    own.space = 9;
    YControl window(nullptr, "window");
    window.SetStyle(&own);
    auto* layout = new YLayoutCorner(&window);
    Target(*layout, window, BoxPlan({20, 10}, {}, {20, 10}), "corner3");
    EXPECT_EQ(layout->Arrange(&window, YRectangle{0, 0, 99, 99}),
              (YRectangle{0, 0, 99 - 24, 99 - 14}));
    // Measured, the window's own style spaces it.
    YLayoutSizes sizes;
    layout->GetMinimalSize(&window, sizes);
    EXPECT_EQ(sizes.usedWidth, 20 + 9);
    // The style is a local of the test, so the window drops its layouts and then the style before
    // both are destroyed.
    window.DeleteLayouts();
    window.SetStyle(nullptr);
}

TEST_F(LayoutTest, ACornerTargetNamesACornerOrAStripIgnoringCase)
{
    const struct
    {
        const char* target; // null: none
        int32_t corner;     // -1: none
        int32_t strip;      // -1: none
        const char* failure;
    } cases[] = {
        {"CORNER2", YLayoutCorner::BottomLeft, -1, nullptr},
        {"Corner0", YLayoutCorner::TopLeft, -1, nullptr},
        {"corner1", YLayoutCorner::TopRight, -1, nullptr},
        {"left", -1, 0, nullptr},
        {"BOTTOM", -1, 3, nullptr},
        {"middle", -1, -1, "Invalid target for corner layout."},
        {"corner4", -1, -1, "Invalid target for corner layout."},
        {nullptr, -1, -1, "Could not find required attribute (target)."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.target != nullptr ? c.target : "none");
        YControl parent(nullptr, "parent");
        YLayoutCorner layout(nullptr);
        Box* box = nullptr;
        // A throw leaves box null, because the assignment inside the lambda is never reached.
        const std::string thrown =
            ThrownText([&] { box = Target(layout, parent, Fixed(5, 5), c.target); });
        EXPECT_EQ(thrown, c.failure != nullptr ? c.failure : "nothing thrown");
        if (c.failure != nullptr)
        {
            // The box became a child before its target was read, so after a failure it is still
            // there and has to be found through the parent. It must not remain in any layout.
            ASSERT_EQ(parent.GetChildCount(), 1);
            EXPECT_EQ(parent.GetChild(0)->GetPlacingLayout(), nullptr);
            continue;
        }
        for (int32_t i = 0; i < 4; ++i)
        {
            // Comparing two truth values checks both directions at once: the box is in the
            // expected corner and in no other, and with -1 it is in none.
            EXPECT_EQ(layout.GetCorner(i) == box, i == c.corner) << "corner " << i;
            const YList<YControl*>& held = layout.GetStrip(i).GetControls();
            EXPECT_EQ(held.Count() == 1 && held[0] == box, i == c.strip) << "strip " << i;
        }
        if (c.corner >= 0)
        {
            EXPECT_EQ(box->GetPlacingLayout(), &layout);
            // Being put in a corner resets the placement, which the plan had set to 1.
            EXPECT_EQ(box->GetLayoutPlacement(), 0);
        }
    }
}

TEST_F(LayoutTest, ACornerHoldsOneControlAndForgetsOneThatGoes)
{
    YControl parent(nullptr, "parent");
    auto* layout = new YLayoutCorner(&parent);
    Box* first = Target(*layout, parent, Fixed(5, 5), "corner1", "first");
    // The second box takes the occupied corner, and the first is detached but stays a child of the
    // parent.
    Box* second = Target(*layout, parent, Fixed(5, 5), "corner1", "second");
    EXPECT_EQ(first->GetPlacingLayout(), nullptr);
    EXPECT_EQ(layout->GetCorner(YLayoutCorner::TopRight), second);
    // Moved to another corner, it leaves the first.
    auto element = Element("box", {{"target", "corner3"}});
    // Reading the settings again is what moves a control; the old corner must be emptied, or the
    // box would be held twice.
    layout->LoadControlSettings(second, *element);
    EXPECT_EQ(layout->GetCorner(YLayoutCorner::TopRight), nullptr);
    EXPECT_EQ(layout->GetCorner(YLayoutCorner::BottomRight), second);
    EXPECT_EQ(layout->GetControls().Count(), 1);
    // A strip control reads its spacing in the strip.
    Box* spaced = new Box(&parent, "spaced", Fixed(5, 5));
    // This box was not added to the layout beforehand: loading its settings is enough to put it in
    // the strip.
    layout->LoadControlSettings(spaced, *Element("box", {{"target", "top"}, {"space", "6"}}));
    EXPECT_EQ(spaced->GetLayoutSpace(), 6);
    // Deleted first, neither the corner nor the strip keeps it.
    delete second;
    delete spaced;
    EXPECT_EQ(layout->GetCorner(YLayoutCorner::BottomRight), nullptr);
    EXPECT_TRUE(layout->GetStrip(1).GetControls().IsEmpty());
    // Arranging and measuring after the deletions would touch a stale pointer if one had been
    // kept; the untouched zero sizes show that no control is left.
    layout->Arrange(&parent, YRectangle{0, 0, 99, 99});
    YLayoutSizes sizes;
    layout->GetMinimalSize(&parent, sizes);
    EXPECT_EQ(sizes, YLayoutSizes{});
}
} // namespace
