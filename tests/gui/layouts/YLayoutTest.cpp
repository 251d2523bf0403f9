/*
 * Checks how layouts place, measure, space and hold controls. Table-driven tests build Box
 * controls from a BoxPlan, hand them to a layout or straight to PlaceControl, and compare the
 * resulting rectangles, sizes and borders with worked values. Other tests follow the link between
 * a control and its placing layout while the control is added, moved, detached or deleted, and
 * when the layout itself goes. Rectangles include their right and bottom edges, so {0, 0, 99, 19}
 * is 100 by 20. The LayoutTest fixture supplies the owner control and a style with a spacing of 4.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "gui/layouts/YLayout.h"
#include "gui/layouts/YLayoutClient.h"
#include "gui/layouts/YLayoutCorner.h"
#include "gui/layouts/YLayoutGrid.h"
#include "gui/layouts/YLayoutSide.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/layouts/LayoutTestSupport.h"

namespace
{
// Looks only in the layout's list of controls. Grids and corner layouts also keep controls in
// cells or corners, so tests of those have to ask for the cell or corner as well.
bool Holds(YLayout* layout, YControl* control)
{
    const YList<YControl*>& controls = layout->GetControls();
    return std::find(controls.begin(), controls.end(), control) != controls.end();
}

TEST(YLayoutPlacement, AControlSitsInItsCellByRatioPlasticityAndPlacement)
{
    const struct
    {
        const char* what;
        YSize size;
        YPoint ratio;
        YPoint border;
        bool plastic;
        bool collapsed;
        // Read only when collapsed is set. Its height centres the control, (20 - 12) / 2 = 4,
        // although the stored height stays at 40; its width replaces the stored one unless the
        // control stretches across the cell.
        YSize collapsedSize;
        // Bits: 1 aligns left, 2 right, 4 top and 8 bottom, and an axis with no bit set is
        // centred. When both horizontal bits are set left wins, so 3 places like 1 and 7 like 5.
        uint8_t placement;
        // Left and top start at the border. Right and bottom are the inclusive edge less border
        // and size: 99 - 10 = 89, or 99 - 3 - 10 = 86 with a border of 3. Centring halves the
        // whole free space: (100 - 10) / 2 = 45 across and (20 - 8) / 2 = 6 down.
        YPoint position;
        // The size after placing. A stretched or plastic control gets the cell less the border on
        // both sides, 100 - 2 * 3 = 94 by 20 - 2 * 2 = 16. A ratio of zero or below does not
        // stretch, so the control keeps its own size.
        YSize stored;
    } cases[] = {
        // The cell is {0, 0, 99, 19}.
        {"left", {10, 8}, {0, 0}, {0, 0}, false, false, {}, 1, {0, 6}, {10, 8}},
        {"right", {10, 8}, {0, 0}, {0, 0}, false, false, {}, 2, {89, 6}, {10, 8}},
        {"centre", {10, 8}, {0, 0}, {0, 0}, false, false, {}, 0, {45, 6}, {10, 8}},
        {"both horizontal bits align left",
         {10, 8},
         {0, 0},
         {0, 0},
         false,
         false,
         {},
         3,
         {0, 6},
         {10, 8}},
        {"left and top, both horizontal bits",
         {10, 8},
         {0, 0},
         {0, 0},
         false,
         false,
         {},
         7,
         {0, 0},
         {10, 8}},
        {"bottom", {10, 8}, {0, 0}, {0, 0}, false, false, {}, 9, {0, 11}, {10, 8}},
        {"left with a border", {10, 8}, {0, 0}, {3, 2}, false, false, {}, 5, {3, 2}, {10, 8}},
        {"right with a border", {10, 8}, {0, 0}, {3, 2}, false, false, {}, 10, {86, 9}, {10, 8}},
        {"stretching fills less the borders",
         {10, 8},
         {100, 1},
         {3, 2},
         false,
         false,
         {},
         1,
         {3, 2},
         {94, 16}},
        {"a negative ratio keeps the size",
         {10, 8},
         {-5, -5},
         {0, 0},
         false,
         false,
         {},
         0,
         {45, 6},
         {10, 8}},
        {"plastic fills the cell", {10, 8}, {0, 0}, {3, 2}, true, false, {}, 1, {3, 2}, {94, 16}},
        {"collapsed keeps its height, takes its collapsed width",
         {50, 40},
         {0, 0},
         {0, 0},
         false,
         true,
         {30, 12},
         1,
         {0, 4},
         {30, 40}},
        {"collapsed and stretching",
         {50, 40},
         {100, 100},
         {0, 0},
         false,
         true,
         {0, 12},
         1,
         {0, 0},
         {100, 40}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        BoxPlan plan(c.size, c.ratio);
        plan.Border(c.border.x, c.border.y).Placement(c.placement);
        if (c.plastic)
            plan.Plastic();
        if (c.collapsed)
            plan.Collapsed(c.collapsedSize);
        Box box(nullptr, "box", plan);
        // PlaceControl is static, so neither a layout nor a parent is needed and the result
        // depends on the box and the cell given here.
        YLayout::PlaceControl(&box, YRectangle{0, 0, 99, 19});
        EXPECT_EQ(box.GetPositionInParent(), c.position);
        EXPECT_EQ(box.GetSize(), c.stored);
    }
}

TEST(YLayoutPlacement, TheOriginFollowsThePlacement)
{
    YControl parent(nullptr, "parent");
    Box* box = new Box(&parent, "box", Fixed(10, 10));
    // The area is exactly 10 by 10, the size of the box, so there is no free space to shift it and
    // the origin must be the corner of the area.
    YLayout::PlaceControl(box, YRectangle{20, 30, 29, 39});
    EXPECT_EQ(box->GetOrigin(), (YPoint{20, 30}));
}

TEST(YLayoutSizeComputers, MeasureWithBothBordersAndTheRulesOfEachComputer)
{
    const struct
    {
        const char* what;
        YPoint ratio;
        bool plastic;
        bool collapsed;
        // What the control takes up now, with the border on both sides: 50 + 2 * 2 = 54 by 40 + 2
        // * 3 = 46. A plastic control counts with its minimal size instead, 20 + 4 = 24 by 10 + 6
        // = 16. A collapsed one counts with its collapsed height, 12 + 6 = 18, and a collapsed
        // width of 0 leaves the 50 in force.
        YSize current;
        // The least the control can be given. Only stretching and plastic controls may shrink to
        // 24 by 16; a fixed one still needs its full 54 by 46. A collapsed one gives up its height
        // entirely, borders included.
        YSize minimal;
    } cases[] = {
        // A 50 x 40 control of minimal size 20 x 10 with borders 2 and 3.
        {"fixed: its size, at least", {0, 0}, false, false, {54, 46}, {54, 46}},
        {"stretching: its minimal size", {100, 100}, false, false, {54, 46}, {24, 16}},
        {"plastic: its minimal size", {0, 0}, true, false, {24, 16}, {24, 16}},
        {"collapsed: no height at all when minimal", {0, 0}, false, true, {54, 18}, {54, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        BoxPlan plan(YSize{50, 40}, c.ratio, YSize{20, 10});
        plan.Border(2, 3);
        if (c.plastic)
            plan.Plastic();
        if (c.collapsed)
            plan.Collapsed({0, 12});
        Box box(nullptr, "box", plan);
        const YLayout::CurrentSizeComputer current;
        const YLayout::MinimalSizeComputer minimal;
        EXPECT_EQ((YSize{current.Horizontal(&box), current.Vertical(&box)}), c.current);
        EXPECT_EQ((YSize{minimal.Horizontal(&box), minimal.Vertical(&box)}), c.minimal);
    }
}

TEST_F(LayoutTest, LayoutSpaceIsReadAsASignedIntegerAndAddsToTheStyleSpacing)
{
    const struct
    {
        const char* text; // null: absent
        // Reading stops at the first character that is not a digit, so "12px" gives 12. Only a
        // minus sign may come before the digits: a plus sign or a space ends the reading at once
        // and gives 0. The result is limited to -32767 and 32767, even for text beyond the 32-bit
        // range.
        int32_t space;
    } cases[] = {
        {nullptr, 0},
        {"-4", -4},
        {"12px", 12},
        {"+4", 0},
        {" 4", 0},
        {"x", 0},
        {"99999999999", 32767},
        {"-2147483649", -32767},
        {"32767", 32767},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text != nullptr ? c.text : "absent");
        YLayoutTop layout(nullptr);
        EXPECT_EQ(layout.GetSpacing(), 0) << "no controls, no spacing";
        auto element =
            c.text != nullptr ? Element("top", {{"layoutspace", c.text}}) : Element("top", {});
        layout.Load(*element);
        EXPECT_EQ(layout.GetSpace(), c.space);
        // The style is reached through a control, so the box has to be in the layout before the
        // style's spacing can count. GetSpace above needs no control.
        AddBox(layout, owner, BoxPlan{});
        // Leaves out the sum for the cases limited to 32767. The lower limit still goes through
        // it: 4 - 32767 = -32763.
        if (c.space < 1000)
        {
            EXPECT_EQ(layout.GetSpacing(), 4 + c.space);
        }
    }
}

TEST_F(LayoutTest, TheSpacingComesFromTheStyleOfTheFirstControlsWindow)
{
    LayoutStyle own;
    own.space = 9;
    YControl window(nullptr, "window");
    window.SetStyle(&own);
    YLayoutLeft layout(nullptr);
    AddBox(layout, window, BoxPlan{});
    layout.SetSpace(2);
    // 9 from the window's own style and 2 from the layout's space.
    EXPECT_EQ(layout.GetSpacing(), 11);
    // Without a style of its own the tree takes the default style.
    YLayoutLeft other(nullptr);
    AddBox(other, owner, BoxPlan{});
    EXPECT_EQ(other.GetSpacing(), 4);
    // Lets go of the local style while it still exists.
    window.SetStyle(nullptr);
}

TEST_F(LayoutTest, DefaultBordersOverrideTheControlsOwnWhenSet)
{
    const struct
    {
        const char* x; // null: absent
        const char* y;
        // The box brings borders of 5 and 6, and each axis is decided separately. An absent or
        // negative default leaves the control's own value, while 0 counts as set and replaces it,
        // so "-1" and "0" give {5, 0}.
        YPoint border;
    } cases[] = {
        {"3", nullptr, {3, 6}},
        {nullptr, nullptr, {5, 6}},
        {"-1", "0", {5, 0}},
        {"0", "7", {0, 7}},
    };
    for (const auto& c : cases)
    {
        YLayoutTop layout(nullptr);
        auto element = Element("top", {});
        if (c.x != nullptr)
            element->SetAttribute("deflayoutborderx", YString::FromAnsi(c.x));
        if (c.y != nullptr)
            element->SetAttribute("deflayoutbordery", YString::FromAnsi(c.y));
        layout.Load(*element);
        // The control has read its own borders before the layout attaches it.
        Box* box = AddBox(layout, owner, BoxPlan().Border(5, 6));
        EXPECT_EQ(box->GetLayoutBorder(), c.border)
            << (c.x ? c.x : "-") << " " << (c.y ? c.y : "-");
    }
}

TEST_F(LayoutTest, AddingClearsTheLayoutSpaceAndSpaceSetsIt)
{
    YLayoutBottom layout(nullptr);
    auto* box = new Box(&owner, "box", BoxPlan{});
    // A leftover value that must not survive being added to the layout.
    box->SetLayoutSpace(77);
    layout.AddControl(box);
    EXPECT_EQ(box->GetLayoutSpace(), 0);
    layout.LoadControlSettings(box, *Element("box", {}));
    // Settings without a space attribute leave the 0 that adding gave.
    EXPECT_EQ(box->GetLayoutSpace(), 0);
    layout.LoadControlSettings(box, *Element("box", {{"space", "-3"}}));
    EXPECT_EQ(box->GetLayoutSpace(), -3);
    // Loading settings for a control the layout already holds must not cut the link between them.
    EXPECT_EQ(box->GetPlacingLayout(), &layout);
}

TEST_F(LayoutTest, DetachingAControlTheLayoutDoesNotHoldFailsAndChangesNothing)
{
    YLayoutLeft layout(nullptr);
    Box* a = AddBox(layout, owner, BoxPlan{}, "a");
    Box* b = AddBox(layout, owner, BoxPlan{}, "b");
    layout.Detach(a);
    EXPECT_EQ(a->GetPlacingLayout(), nullptr);
    // The first Detach already took the box out, so both ways of removing it now throw. The checks
    // below make sure the failed calls did not take out the remaining box or its link instead.
    EXPECT_EQ(ThrownText([&] { layout.Detach(a); }), "Index out of range.");
    EXPECT_EQ(ThrownText([&] { layout.RemoveControl(a); }), "Index out of range.");
    ASSERT_EQ(layout.GetControls().Count(), 1);
    EXPECT_EQ(layout.GetControls()[0], b);
    EXPECT_EQ(b->GetPlacingLayout(), &layout);
}

TEST_F(LayoutTest, AControlAddedToASecondLayoutLeavesTheFirst)
{
    YXMLItem bottomLeft("box");
    // For a corner layout this target means the bottom left corner, the one the case below asks
    // for.
    bottomLeft.SetAttribute("target", "corner2");
    const struct
    {
        const char* first;
        // An empty function marks the case where the control is added twice to one layout.
        std::function<YLayout*(YControl&, YControl*)> make; // the first layout, holding it
        // Grid and corner cases check the cell or corner as well as the control list, because a
        // pointer left in either would still count as holding the control.
        std::function<bool(YLayout*, YControl*)> stillThere;
    } cases[] = {
        {"side",
         [](YControl& o, YControl* c)
         {
             auto* l = new YLayoutLeft(&o);
             l->AddControl(c);
             return l;
         },
         Holds},
        {"grid",
         [](YControl& o, YControl* c)
         {
             auto* l = new YLayoutGrid(&o, 2, 0);
             l->AddControl(c);
             return l;
         },
         [](YLayout* l, YControl* c)
         { return Holds(l, c) || static_cast<YLayoutGrid*>(l)->GetCell(0, 0) == c; }},
        {"corner",
         [&](YControl& o, YControl* c)
         {
             auto* l = new YLayoutCorner(&o);
             // Loading the settings is enough to attach the control here; there is no separate
             // AddControl.
             l->LoadControlSettings(c, bottomLeft);
             return l;
         },
         [](YLayout* l, YControl* c)
         {
             return Holds(l, c) ||
                    static_cast<YLayoutCorner*>(l)->GetCorner(YLayoutCorner::BottomLeft) == c;
         }},
        {"the same layout", nullptr, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        YControl parent(nullptr, "parent");
        auto* box = new Box(&parent, "box", Fixed(10, 10));
        auto* second = new YLayoutTop(&parent);
        // Without a make function both names mean the same layout, and the second AddControl below
        // must still leave a count of 1, not a duplicate.
        YLayout* first = c.make ? c.make(parent, box) : second;
        if (!c.make)
            second->AddControl(box);
        second->AddControl(box);
        if (c.make)
        {
            EXPECT_FALSE(c.stillThere(first, box));
        }
        EXPECT_EQ(second->GetControls().Count(), 1);
        EXPECT_EQ(box->GetPlacingLayout(), second);
        // Once gone, neither layout places it.
        delete box;
        EXPECT_TRUE(second->GetControls().IsEmpty());
        // Arranging after the box is deleted would touch a dead control if a list, cell or corner
        // still pointed to it. When first and second are the same layout it is simply arranged
        // twice.
        first->Arrange(&parent, YRectangle{0, 0, 99, 99});
        second->Arrange(&parent, YRectangle{0, 0, 99, 99});
    }
}

TEST_F(LayoutTest, DestroyingALayoutLetsGoOfItsControls)
{
    auto* layout = new YLayoutGrid(&owner, 2, 0);
    Box* a = AddBox(*layout, owner, BoxPlan{}, "a");
    Box* b = AddBox(*layout, owner, BoxPlan{}, "b");
    owner.DeleteLayouts();
    // The boxes belong to the owner and not to the layout, so they outlive it and can still be
    // asked. Their links must be cleared, or they would point to a deleted layout.
    EXPECT_EQ(a->GetPlacingLayout(), nullptr);
    EXPECT_EQ(b->GetPlacingLayout(), nullptr);
    EXPECT_TRUE(owner.GetLayouts().IsEmpty());
}

// Records the area it is handed and hands it on.
class AreaRecorder : public YLayout
{
public:
    using YLayout::YLayout;
    // Returning the area unchanged keeps the recorder from influencing the layouts that come after
    // it.
    YRectangle Arrange(YControl*, const YRectangle& area) override
    {
        seen.push_back(area);
        return area;
    }
    std::vector<YRectangle> seen;
};

TEST_F(LayoutTest, EachLayoutGetsWhatTheOnesBeforeItLeft)
{
    YControl parent(nullptr, "parent");
    parent.StoreSize(YSize{200, 100});
    parent.SetStyle(style);
    // Layouts are run in the order they are created on the parent, so the order of these lines
    // decides which area each recorder sees.
    auto* left = new YLayoutLeft(&parent);
    AddBox(*left, parent, Fixed(30, 20));
    auto* afterLeft = new AreaRecorder(&parent);
    new YLayoutVertical(&parent); // without controls it still uses the area up
    auto* afterClient = new AreaRecorder(&parent);
    parent.ArrangeChildren();
    // The style's client border is 3 on each side.
    ASSERT_EQ(afterLeft->seen.size(), 1u);
    // The client area of the 200 by 100 parent is {3, 3, 196, 96}. The left column takes 30 and a
    // spacing of 4, so the rest begins at x = 37.
    EXPECT_EQ(afterLeft->seen[0], (YRectangle{3 + 30 + 4, 3, 196, 96}));
    ASSERT_EQ(afterClient->seen.size(), 1u);
    // An area that is used up is passed on as this empty rectangle, with right and bottom one less
    // than left and top.
    EXPECT_EQ(afterClient->seen[0], (YRectangle{0, 0, -1, -1}));
    EXPECT_TRUE(parent.GetLayoutRect().IsEmpty());
    parent.SetStyle(nullptr);
}
} // namespace

namespace
{
TEST_F(LayoutTest, NegativeAndHugeRatiosShareTheFreeSpaceWithoutFailing)
{
    // The largest 32-bit value. Two such ratios add up to more than 32 bits signed can hold, so
    // sharing the space must not depend on a plain int32_t sum.
    constexpr int32_t Huge = 2147483647;
    const struct
    {
        const char* what;
        std::function<YLayout*()> make;
        std::vector<BoxPlan> boxes;
        YRectangle area;
        // A negative ratio takes no share, so that box keeps its size and the other gets the rest:
        // 10 and a spacing of 4 put the second at 14, and it runs to 99. Equal ratios split what
        // the spacing leaves, (100 - 4) / 2 = 48 each, giving 0 to 47 and 52 to 99.
        std::vector<YRectangle> placed;
    } cases[] = {
        {"a column of ratios -1 and 1",
         [] { return new YLayoutLeft(nullptr); },
         {BoxPlan({10, 20}, {0, -1}), BoxPlan({10, 5}, {0, 1})},
         {0, 0, 99, 99},
         {{0, 0, 9, 19}, {0, 24, 9, 99}}},
        {"a line of ratios -1 and 1",
         [] { return new YLayoutHorizontal(nullptr); },
         {BoxPlan({10, 10}, {-1, 0}), BoxPlan({10, 10}, {1, 0})},
         {0, 0, 99, 9},
         {{0, 0, 9, 9}, {14, 0, 99, 9}}},
        {"a line of the largest ratios",
         [] { return new YLayoutTop(nullptr); },
         {BoxPlan({10, 10}, {Huge, 0}), BoxPlan({10, 10}, {Huge, 0})},
         {0, 0, 99, 9},
         {{0, 0, 47, 9}, {52, 0, 99, 9}}},
        {"grid columns of ratios -1 and 1",
         [] { return new YLayoutGrid(nullptr, 2, 0); },
         {BoxPlan({10, 10}, {-1, 0}), BoxPlan({10, 10}, {1, 0})},
         {0, 0, 99, 9},
         {{0, 0, 9, 9}, {14, 0, 99, 9}}},
        {"grid columns of the largest ratios",
         [] { return new YLayoutGrid(nullptr, 2, 0); },
         {BoxPlan({10, 10}, {Huge, 0}), BoxPlan({10, 10}, {Huge, 0})},
         {0, 0, 99, 9},
         {{0, 0, 47, 9}, {52, 0, 99, 9}}},
        {"grid rows of ratios -1 and 1 filling the height",
         []
         {
             auto* grid = new YLayoutGrid(nullptr, 1, 0);
             // The rows share out the spare height by ratio in this case, so the grid is told to
             // fill its area vertically.
             grid->SetVerticalFill(true);
             return grid;
         },
         {BoxPlan({10, 10}, {0, -1}), BoxPlan({10, 10}, {0, 1})},
         {0, 0, 9, 99},
         {{0, 0, 9, 9}, {0, 14, 9, 99}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        YControl parent(nullptr, "parent");
        // Made without an owner, so the test has to delete it. Declared after the parent, it goes
        // first, while the boxes it holds are still alive.
        std::unique_ptr<YLayout> layout(c.make());
        const std::vector<Box*> boxes = AddBoxes(*layout, parent, c.boxes);
        layout->Arrange(&parent, c.area);
        ExpectPlaced(boxes, c.placed);
        YLayoutSizes sizes;
        layout->GetMinimalSize(&parent, sizes);
        // The same ratios go through the measuring path too, where they must not drive the needed
        // width below zero.
        EXPECT_GE(sizes.neededWidth, 0);
    }
}
} // namespace
