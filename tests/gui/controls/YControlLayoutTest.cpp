/*
 * Checks the geometry of controls: resize flags, client control placement, minimal sizes, layout
 * order and visible rectangles. The tests build small control trees, give them sizes directly, run
 * one pass such as UpdateMinimalSizes or ArrangeChildren and compare the result with numbers
 * worked out by hand. Much of that arithmetic rests on the test style, whose client border of 3
 * pixels on each side adds 6 to a width or height. Tests on the ControlTest fixture also create a
 * window on the test backend, so that they can count geometry changes or replace the monitors.
 * Rectangles include their right and bottom pixels, which is why a size of 200 ends at 199.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "gui/controls/YControl.h"
#include "gui/controls/YWindow.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/images/YBitmap.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/ControlTestSupport.h"

namespace
{
using S = ControlTestStyle;

// A layout that answers given resize flags and counts the questions.
class FlagLayout : public YLayout
{
public:
    // Constructing the layout with its owner is enough to attach it; the tests keep the pointer
    // only to read the counter.
    FlagLayout(YControl* owner, uint8_t flags) : YLayout(owner), flags(flags) {}
    uint8_t GetResizeFlags() override
    {
        // Counted so that a test can tell an answer that was combined from one where the layout
        // was never consulted.
        ++asked;
        return flags;
    }
    uint8_t flags;
    int32_t asked = 0;
};

// The answer is the union of the client control's bits and the layouts' bits. Client 1 with layout
// 2 gives 3 after one question. Client 3 already holds both bits, so the layout is not asked at
// all, and a hidden client adds nothing: client 3 hidden with layout 0 gives 0.
TEST(YControlGeometry, ResizeFlagsComeFromTheClientControlAndTheLayouts)
{
    const struct
    {
        int clientFlags; // -1: no client control
        bool clientVisible;
        int layoutFlags; // -1: no layout
        uint8_t expected;
        // How often the control's own layout must have been asked, which pins the early stop as
        // well as the result.
        int32_t layoutAsked;
    } cases[] = {
        {-1, true, -1, 0, 0}, {-1, true, 2, 2, 1}, {3, true, 1, 3, 0},
        {1, true, 2, 3, 1},   {3, false, 0, 0, 1}, {2, true, -1, 2, 0},
    };
    for (const auto& c : cases)
    {
        YControl control(nullptr, "control");
        FlagLayout* layout =
            c.layoutFlags >= 0 ? new FlagLayout(&control, uint8_t(c.layoutFlags)) : nullptr;
        if (c.clientFlags >= 0)
        {
            auto* client = new YControl(&control, "client");
            // The client control gets its flags from a layout of its own, so the question passes
            // down one level before it reaches a FlagLayout.
            new FlagLayout(client, uint8_t(c.clientFlags));
            client->Flags().SetVisible(c.clientVisible);
            control.SetClientControl(client);
        }
        EXPECT_EQ(control.GetResizeFlags(), c.expected) << c.clientFlags << " " << c.layoutFlags;
        if (layout != nullptr)
        {
            EXPECT_EQ(layout->asked, c.layoutAsked);
        }
    }
}

// A zero in the collapsed size means that this axis keeps its full extent. With a size of 50 x 30,
// a collapsed size of (0, 20) shows 50 x 20 and (7, 0) shows 7 x 30.
TEST(YControlGeometry, ACollapsedControlShowsAtItsCollapsedSize)
{
    YControl control(nullptr, "c");
    control.StoreSize(YSize{50, 30});
    control.SetCollapsedSize(YSize{0, 20});
    EXPECT_EQ(control.GetCurrentSize(), (YSize{50, 30}));
    control.Flags().SetCollapsed(true);
    EXPECT_EQ(control.GetCurrentSize(), (YSize{50, 20}));
    control.SetCollapsedSize(YSize{7, 0});
    EXPECT_EQ(control.GetCurrentSize(), (YSize{7, 30}));
}

TEST(YControlGeometry, TheClientControlIsPlacedInWhatTheLayoutsLeave)
{
    // The parent is 100 x 50: its layouts' area is inside the client border, (3, 3) to
    // (96, 46); the client control is 20 x 10 with a border of (2, 1).
    const struct
    {
        // Bits: 1 left, 2 right, 4 top, 8 bottom. An axis with neither of its bits set is centred,
        // so 5 is left and top, and 9 is left and bottom.
        uint8_t placement;
        // Zero keeps the client control's own extent along that axis; 100 takes the whole area
        // less the border on both sides: 94 - 2 * 2 = 90 across and 44 - 2 * 1 = 42 down.
        YPoint ratio;
        bool collapsed;
        // Centred, x is 3 + (94 - 20) / 2 = 40 and y is 3 + (44 - 10) / 2 = 20. Collapsed, the
        // height used for centring is 6, so y becomes 3 + (44 - 6) / 2 = 22 while the stored
        // height stays 10.
        YPoint position;
        YSize size;
    } cases[] = {
        {0, {0, 0}, false, {40, 20}, {20, 10}},  // centred both ways
        {1, {0, 0}, false, {5, 20}, {20, 10}},   // left, vertically centred
        {2, {0, 0}, false, {74, 20}, {20, 10}},  // right
        {5, {0, 0}, false, {5, 4}, {20, 10}},    // left, top
        {9, {0, 0}, false, {5, 35}, {20, 10}},   // left, bottom
        {1, {100, 0}, false, {5, 20}, {90, 10}}, // fills across less its border
        {1, {0, 100}, false, {5, 4}, {20, 42}},  // fills down
        {1, {100, 100}, true, {5, 4}, {90, 10}}, // collapsed: its height stays
        {0, {0, 0}, true, {40, 22}, {20, 10}},   // collapsed: centred at 6 high
    };
    for (const auto& c : cases)
    {
        ControlTestStyle style;
        YControl parent(nullptr, "parent");
        parent.SetStyle(&style);
        parent.StoreSize(YSize{100, 50});
        // Declared after the parent and the style, so it is destroyed before both of them.
        YControl client(&parent, "client");
        client.StoreSize(YSize{20, 10});
        client.SetLayoutBorder(YPoint{2, 1});
        client.SetLayoutPlacement(c.placement);
        client.SetLayoutRatio(c.ratio);
        client.Flags().SetCollapsed(c.collapsed);
        parent.SetClientControl(&client);
        parent.ArrangeChildren();
        EXPECT_EQ(client.GetPosition(), c.position) << int(c.placement) << " " << c.ratio.x;
        EXPECT_EQ(client.GetSize(), c.size) << int(c.placement) << " " << c.ratio.x;
        // Its collapsed size is the style's frame: 6 high.
        if (c.collapsed)
        {
            EXPECT_EQ(client.GetCollapsedSize(), (YSize{0, 6}));
        }
        // The parent has no parent of its own and sits at the origin, so the client's origin
        // equals its position.
        EXPECT_EQ(client.GetOrigin(), c.position);
        EXPECT_TRUE(client.Flags().ClientControl());
    }
}

// At most one child carries the flag: naming another client control clears it on the previous one,
// and passing null clears it without a successor.
TEST(YControlGeometry, SettingTheClientControlMovesTheFlag)
{
    YControl parent(nullptr, "parent");
    YControl first(&parent, "first");
    YControl second(&parent, "second");
    parent.SetClientControl(&first);
    parent.SetClientControl(&second);
    EXPECT_FALSE(first.Flags().ClientControl());
    EXPECT_TRUE(second.Flags().ClientControl());
    parent.SetClientControl(nullptr);
    EXPECT_FALSE(second.Flags().ClientControl());
    EXPECT_EQ(parent.GetClientControl(), nullptr);
}

TEST_F(ControlTest, SettingTheSizeTouchesTheNativeWindowOnlyForANewSize)
{
    ControlWindow window(&style);
    window.Create();
    // Taken after Create, so that geometry changes made while the window is created do not count.
    const int32_t before = backend->GetGeometryChangeCount();
    window.SetSize(window.GetSize());
    EXPECT_EQ(backend->GetGeometryChangeCount(), before);
    window.SetSize(YSize{230, 120});
    EXPECT_EQ(backend->GetGeometryChangeCount(), before + 1);
    // The right and bottom are inclusive: 100 + 230 - 1 = 329 and 100 + 120 - 1 = 219.
    EXPECT_EQ(system->GetWindowRectangle(&window), (YRectangle{100, 100, 329, 219}));
    EXPECT_EQ(window.GetSize(), (YSize{230, 120}));
}

// --- The minimal-size pass ---

struct MinimalCase
{
    const char* name;
    // Sets the control up under the root.
    std::function<void(YControl& control, std::vector<std::string>& log)> setUp;
    // The stored minimal size expected after the pass.
    YSize minimal;
    // The control's actual size after the pass. It differs from the minimal size where the control
    // starts larger, may not grow or does not store the detected value.
    YSize size;
};

// Each case changes one input of the pass and states both results in full, frame included. An
// untouched control therefore comes to 4 + 6 = 10 by 3 + 6 = 9, the baseline that the other cases
// should be read against.
TEST(YControlMinimalSizes, TheMinimalSizeAddsUpTheContents)
{
    // The style adds 6 across and 6 down to a client area of at least 4 x 3.
    const MinimalCase cases[] = {
        {"nothing", [](YControl&, auto&) {}, {10, 9}, {10, 9}},
        {"minimal client height only",
         [](YControl& c, auto&) {
             // The value is scaled before it is used, by 3 down: 5 becomes 15, and the frame makes
             // it 21. The zero width leaves the smallest client width of 4 in force.
             c.SetMinimalClientSize(YSize{0, 5});
         },
         {10, 21},
         {10, 21}},
        {"minimal client width only",
         [](YControl& c, auto&) {
             // Across, the scale is 2: 7 becomes 14, plus 6 gives 20.
             c.SetMinimalClientSize(YSize{7, 0});
         },
         {20, 9},
         {20, 9}},
        {"content of its own",
         [](YControl& c, auto&) {
             // The cast holds because the loop below passes a RecordingControl to every setUp. The
             // content height of 2 is below the smallest client height of 3, so the result is 36 x
             // 9 and not 36 x 8.
             static_cast<RecordingControl&>(c).content = YSize{30, 2};
         },
         {36, 9},
         {36, 9}},
        {"a visible client control",
         [](YControl& c, auto&)
         {
             auto* client = new RecordingControl(&c, "client");
             client->content = YSize{24, 6};
             // The border counts on both sides. The client needs 30 x 12 with its own frame, 32 x
             // 16 with the border, and the outer frame brings that to 38 x 22.
             client->SetLayoutBorder(YPoint{1, 2});
             c.SetClientControl(client);
         },
         {38, 22},
         {38, 22}},
        {"a hidden client control: the layouts' spare margins go",
         [](YControl& c, auto&)
         {
             auto* client = new RecordingControl(&c, "client");
             client->content = YSize{24, 6};
             client->Flags().SetVisible(false);
             c.SetClientControl(client);
             // Only the spare margin could enlarge the control here, as the client control is
             // hidden and the layout places nothing; the expected 10 x 9 shows that it is dropped.
             static_cast<StackLayout*>(new StackLayout(&c))->spare = 2;
         },
         {10, 9},
         {10, 9}},
        {"a visible client control keeps the spare margins",
         [](YControl& c, auto&)
         {
             auto* client = new RecordingControl(&c, "client");
             client->content = YSize{24, 6};
             c.SetClientControl(client);
             // With the client control visible, the margin of 2 counts on each side: 30 + 4 + 6 =
             // 40 across and 12 + 4 + 6 = 22 down.
             static_cast<StackLayout*>(new StackLayout(&c))->spare = 2;
         },
         {40, 22},
         {40, 22}},
        {"a plastic client control: a tie takes the width first",
         [](YControl& c, auto&)
         {
             // Needed so far 10 x 12. Height first: 12 high, 100 / 10 + 2 = 12 wide;
             // width first: 10 wide, 100 / 8 + 2 = 14 high. Both grow the area by 2.
             c.SetMinimalClientSize(YSize{5, 4});
             auto* client = new RecordingControl(&c, "client");
             // The 10 x 14 of the width-first search plus the frame gives 16 x 20. Height first
             // would have ended at 18 x 18, so the expected size tells the two apart.
             client->plasticArea = 100;
             client->Flags().SetPlastic(true);
             c.SetClientControl(client);
         },
         {16, 20},
         {16, 20}},
        {"positioned children enlarge it",
         [](YControl& c, auto&)
         {
             auto* child = new YControl(&c, "child");
             child->SetPosition(YPoint{40, 5});
             // The child's far corner decides: 40 + 30 + 6 = 76 across and 5 + 20 + 6 = 31 down.
             child->StoreSize(YSize{30, 20});
         },
         {76, 31},
         {76, 31}},
        {"an overlay child does not",
         [](YControl& c, auto&)
         {
             auto* child = new YControl(&c, "child");
             child->SetPosition(YPoint{40, 5});
             child->StoreSize(YSize{30, 20});
             child->Flags().SetOverlay(true);
         },
         {10, 9},
         {10, 9}},
        {"a child a layout places counts through the layout only",
         [](YControl& c, auto&)
         {
             auto* child = new YControl(&c, "child");
             child->SetPosition(YPoint{40, 50});
             auto* layout = new StackLayout(&c);
             // Once the layout places the child, its position of (40, 50) no longer counts. What
             // remains is the child's own minimal 10 x 9 plus the frame, 16 x 15.
             layout->AddControl(child);
         },
         {16, 15},
         {16, 15}},
        {"not detected: the stored minimal size stays",
         [](YControl& c, auto&)
         {
             c.Flags().SetAutoDetectMinimalSize(false);
             // Detection being off protects the stored value from being overwritten, but the size
             // still grows to the measured 10 x 9.
             c.SetStoredMinimalSize(YSize{1, 1});
         },
         {1, 1},
         {10, 9}},
        {"fixed: the stored minimal size is used",
         [](YControl& c, auto&)
         {
             c.Flags().SetFixedMinimalSize(true);
             c.SetStoredMinimalSize(YSize{30, 40});
         },
         {30, 40},
         {30, 40}},
        {"the size only grows",
         [](YControl& c, auto&) {
             // Each axis is raised on its own: the width of 50 stays and the height goes from 5 to
             // 9.
             c.StoreSize(YSize{50, 5});
         },
         {10, 9},
         {50, 9}},
        {"the size is the minimal size",
         [](YControl& c, auto&)
         {
             c.StoreSize(YSize{50, 50});
             c.Flags().SetSizeIsMinimal(true);
         },
         {10, 9},
         {10, 9}},
        {"no growing",
         [](YControl& c, auto&) { c.Flags().SetGrowToMinimalSize(false); },
         {10, 9},
         {0, 0}},
    };
    for (const MinimalCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ControlTestStyle style;
        YControl root(nullptr, "root");
        // The style is set on the root alone, and the control under it is measured with that
        // style's frame.
        root.SetStyle(&style);
        RecordingControl control(&root, "control");
        std::vector<std::string> log;
        c.setUp(control, log);
        root.UpdateMinimalSizes();
        EXPECT_EQ(control.GetStoredMinimalSize(), c.minimal);
        EXPECT_EQ(control.GetSize(), c.size);
    }
}

TEST(YControlMinimalSizes, TheRatioCanComeFromTheMinimalSize)
{
    ControlTestStyle style;
    YControl root(nullptr, "root");
    root.SetStyle(&style);
    YControl control(&root, "control");
    control.Flags().SetRatioFromMinimalSize(true);
    root.UpdateMinimalSizes();
    EXPECT_EQ(control.GetLayoutRatio(), (YPoint{10, 9}));
}

// A control without a parent acts as the window. Bit 1 of the stretch value lets it keep its width
// and bit 2 its height; an axis without its bit drops to the minimal 10 or 9. The keep flag
// overrides this and leaves 300 x 200 even when nothing stretches.
TEST(YControlMinimalSizes, AWindowIsPinnedAlongTheAxesItCannotStretch)
{
    const struct
    {
        uint8_t stretch;
        bool keep;
        YSize size;
    } cases[] = {
        {0, false, {10, 9}},    {2, false, {10, 200}}, {1, false, {300, 9}},
        {3, false, {300, 200}}, {0, true, {300, 200}},
    };
    for (const auto& c : cases)
    {
        ControlTestStyle style;
        YControl window(nullptr, "window");
        window.SetStyle(&style);
        new StackLayout(&window, c.stretch);
        window.StoreSize(YSize{300, 200});
        window.Flags().SetKeepWindowSize(c.keep);
        window.UpdateMinimalSizes();
        EXPECT_EQ(window.GetSize(), c.size) << int(c.stretch) << c.keep;
        EXPECT_EQ(window.GetStoredMinimalSize(), (YSize{10, 9}));
    }
}

TEST(YControlMinimalSizes, RelayoutMeasuresTheCurrentContents)
{
    ControlTestStyle style;
    YControl root(nullptr, "root");
    root.SetStyle(&style);
    YControl control(&root, "control");
    // Layouts are asked for their current sizes even when they do not size the control.
    control.Flags().SetLayoutsSizeControl(false);
    auto* layout = new StackLayout(&control);
    auto* stacked = new YControl(&control, "stacked");
    layout->AddControl(stacked);
    stacked->StoreSize(YSize{30, 8});
    auto* client = new YControl(&control, "client");
    client->StoreSize(YSize{12, 5});
    control.SetClientControl(client);
    control.StoreSize(YSize{20, 100});
    // Relayout uses the children's present sizes. The wider one gives 30 + 6 = 36, and the heights
    // add up to 8 + 5 + 6 = 19.
    EXPECT_EQ(control.Relayout(), (YSize{36, 19}));
    EXPECT_EQ(control.GetStoredMinimalSize(), (YSize{36, 19}));
    // The size only grows here: the width goes from 20 to 36, while the height of 100 already
    // exceeds 19.
    EXPECT_EQ(control.GetSize(), (YSize{36, 100}));
    // The minimal-size pass leaves such layouts out.
    root.UpdateMinimalSizes();
    // Only the client control is left, and with its minimal 10 x 9 instead of its present size: 10
    // + 6 = 16 and 9 + 6 = 15.
    EXPECT_EQ(control.GetStoredMinimalSize(), (YSize{16, 15}));
}

// A parent's measurement depends on its children's sizes, so children must be done first. Control
// b has opted out of adapting and is skipped, while its sibling and its parent still run.
TEST(YControlMinimalSizes, AdaptiveRelayoutRunsFromTheLeavesUp)
{
    std::vector<std::string> order;
    class Adapting : public YControl
    {
    public:
        Adapting(YControl* parent, const char* name, std::vector<std::string>& order)
            : YControl(parent, YString::FromAnsi(name)), m_order(order)
        {
        }
        YSize Relayout() override
        {
            // Recorded before the base call, so the list shows the order in which the controls are
            // entered.
            m_order.push_back(Ascii(GetName()));
            return YControl::Relayout();
        }

    private:
        std::vector<std::string>& m_order;
    };
    Adapting root(nullptr, "root", order);
    Adapting a(&root, "a", order);
    Adapting a1(&a, "a1", order);
    Adapting b(&root, "b", order);
    b.Flags().SetAdaptSize(false);
    root.RelayoutAdaptive();
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "a", "root"}));
}

// The child's position plus its size and the client control's border taken twice both exceed the
// 32-bit range. The sums must stop at INT32_MAX; signed overflow is undefined and could turn a
// huge minimal size into a negative one.
TEST(YControlMinimalSizes, SumsOfSizesStayInRange)
{
    ControlTestStyle style;
    YControl root(nullptr, "root");
    root.SetStyle(&style);
    YControl control(&root, "control");
    YControl child(&control, "child");
    child.SetPosition(YPoint{INT32_MAX - 10, INT32_MAX - 10});
    child.StoreSize(YSize{100, 100});
    // Keeps the child at exactly 100 x 100, whatever minimal size the pass finds for it.
    child.Flags().SetGrowToMinimalSize(false);
    auto* client = new YControl(&control, "client");
    client->SetLayoutBorder(YPoint{INT32_MAX, INT32_MAX});
    control.SetClientControl(client);
    root.UpdateMinimalSizes();
    EXPECT_EQ(control.GetStoredMinimalSize(), (YSize{INT32_MAX, INT32_MAX}));
    EXPECT_EQ(control.GetSize(), (YSize{INT32_MAX, INT32_MAX}));
}

TEST_F(ControlTest, ThePlasticSearchTakesAnEmptyScreenAndNoRatioAsOne)
{
    // Runs one search on a fresh window, with the monitors replaced first so that the search meets
    // the given screen. Width and height go in as 10 x 10 and come back as the shape found.
    auto search = [&](const std::vector<ywin::Monitor>& monitors, float ratio)
    {
        backend->SetMonitors(monitors);
        ControlWindow window(&style);
        window.Create();
        RecordingControl text(&window, "text");
        text.plasticArea = 20000;
        text.SetPlasticRatio(ratio);
        int32_t width = 10;
        int32_t height = 10;
        text.PlasticMinimalSize(width, height);
        // The flag was never set here, and the search must not leave it on.
        EXPECT_FALSE(text.Flags().Plastic());
        EXPECT_GT(text.plasticCalls, 0);
        return YSize{width, height};
    };
    ywin::Monitor pixel;
    pixel.area = pixel.workArea = ywin::Rect{0, 0, 1, 1};
    pixel.primary = true;
    const YSize onePixel = search({pixel}, 1.0f);
    // No monitor at all has to give the same shape as a screen of one pixel, and a ratio of zero
    // or below the same as a ratio of 1.
    EXPECT_EQ(search({}, 1.0f), onePixel);
    EXPECT_EQ(search({pixel}, 0.0f), onePixel);
    EXPECT_EQ(search({pixel}, -2.0f), onePixel);
    ywin::Monitor wide;
    wide.area = wide.workArea = ywin::Rect{0, 0, 1920, 1040};
    wide.primary = true;
    // Guards the comparisons above: if the search ignored the screen, they would all hold without
    // proving anything.
    EXPECT_NE(search({wide}, 1.0f), onePixel);
}

TEST_F(ControlTest, APlasticAdaptingControlTakesTheShapeOfTheScreen)
{
    ControlWindow window(&style);
    window.Create();
    RecordingControl text(&window, "text");
    text.plasticArea = 20000;
    text.Flags().SetPlasticAdaptSize(true);
    int32_t width = 0;
    int32_t height = 0;
    // Asks for the shape directly, outside the pass, to get the expected value without fixing it
    // as a number that depends on the screen.
    text.PlasticMinimalSize(width, height);
    window.UpdateMinimalSizes();
    // The search's shape, with the style's frame around it.
    EXPECT_EQ(text.GetStoredMinimalSize(), (YSize{width + 6, height + 6}));
    EXPECT_EQ(text.GetSize(), text.GetStoredMinimalSize());
}

// --- Layout order ---

TEST(YControlLayouts, TheNewestLayoutMovesToAnIndexHeldToTheLastPlace)
{
    const struct
    {
        int32_t index;
        std::vector<int> order;
    } cases[] = {{0, {2, 0, 1}}, {1, {0, 2, 1}}, {2, {0, 1, 2}}, {7, {0, 1, 2}}, {-3, {2, 0, 1}}};
    for (const auto& c : cases)
    {
        YControl control(nullptr, "c");
        YLayout* made[3];
        for (YLayout*& layout : made)
            layout = new StackLayout(&control);
        control.MoveLastLayoutTo(c.index);
        ASSERT_EQ(control.GetLayouts().Count(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(control.GetLayouts()[i], made[c.order[size_t(i)]]) << c.index << " " << i;
    }
}

// The link between a layout and a control is cleared from whichever side goes first: deleting a
// control takes it out of the layout's list, and deleting the layouts resets the control's placing
// layout. Otherwise either side would keep a dangling pointer.
TEST(YControlLayouts, LayoutsLetGoOfTheirControlsEitherWay)
{
    YControl owner(nullptr, "owner");
    auto* layout = new StackLayout(&owner);
    auto* kept = new YControl(&owner, "kept");
    auto* gone = new YControl(&owner, "gone");
    layout->AddControl(kept);
    kept->SetLayoutSpace(5);
    layout->AddControl(gone);
    EXPECT_EQ(kept->GetPlacingLayout(), layout);
    // The space belongs to the single control: the 5 given to the earlier one does not pass to the
    // next one added.
    EXPECT_EQ(gone->GetLayoutSpace(), 0);
    delete gone;
    ASSERT_EQ(layout->GetControls().Count(), 1);
    EXPECT_EQ(layout->GetControls()[0], kept);
    // The owner was never added to its own layout, and removing a control the layout does not hold
    // must throw.
    EXPECT_THROW(layout->RemoveControl(&owner), YException);
    owner.DeleteLayouts();
    EXPECT_EQ(kept->GetPlacingLayout(), nullptr);
}

// --- The visible rectangles ---

YRectangle Intersect(const YRectangle& a, const YRectangle& b)
{
    // Rectangles that do not meet give a right below the left or a bottom below the top, which
    // Outline then draws as nothing.
    return YRectangle{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                      std::min(a.bottom, b.bottom)};
}

YRectangle Shift(const YRectangle& r, int32_t x, int32_t y)
{
    return YRectangle{r.left + x, r.top + y, r.right + x, r.bottom + y};
}

// Draws the rectangle's edge, moved to the origin, into the picture.
void Outline(YBitmap& picture, YPoint origin, const YRectangle& visible, YColor colour)
{
    for (int32_t y = visible.top; y <= visible.bottom; ++y)
    {
        for (int32_t x = visible.left; x <= visible.right; ++x)
        {
            const int32_t px = origin.x + x;
            const int32_t py = origin.y + y;
            const bool edge =
                x == visible.left || x == visible.right || y == visible.top || y == visible.bottom;
            // The bounds are checked before the pixel index is formed, because a position beyond
            // the right edge would otherwise land in the next row.
            if (edge && px >= 0 && py >= 0 && px < picture.GetWidth() && py < picture.GetHeight())
                picture.GetPixels()[py * picture.GetWidth() + px] = colour;
        }
    }
}

TEST_F(ControlTest, VisibleRectanglesFollowPositionsOffsetsBordersAndClipping)
{
    ControlWindow window(&style, YSize{200, 100});
    window.Flags().SetAutoDetectMinimalSize(false);
    struct Placed
    {
        YControl* control;
        YControl* parent;
        YPoint position;
        YPoint offset;
        YSize size;
        bool overlay;
    };
    auto* a = new YControl(&window, "a");
    auto* a1 = new YControl(a, "a1");
    auto* overlay = new YControl(&window, "overlay");
    auto* outside = new YControl(&window, "outside");
    // Parents stand before their children, so a parent's visible rectangle has been checked by the
    // time a child's expectation is built on it.
    const Placed placed[] = {
        {a, &window, {10, 5}, {2, 3}, {30, 20}, false},
        {a1, a, {1, 1}, {0, 0}, {10, 10}, false},
        {overlay, &window, {150, 80}, {4, 4}, {60, 40}, true},
        {outside, &window, {180, 70}, {0, 0}, {40, 30}, false},
    };
    for (const Placed& p : placed)
    {
        p.control->SetPosition(p.position);
        p.control->SetOffset(p.offset);
        p.control->StoreSize(p.size);
        p.control->Flags().SetOverlay(p.overlay);
    }
    window.Create();
    window.RefreshWindow();
    ASSERT_TRUE(window.Flags().WindowLive());

    // Every control's layouts' area lies inside the style's client border.
    auto layoutArea = [](YSize size)
    {
        return YRectangle{S::Client, S::Client, size.width - 1 - S::Client,
                          size.height - 1 - S::Client};
    };
    EXPECT_EQ(window.GetVisibleRect(), (YRectangle{0, 0, 199, 99}));
    EXPECT_EQ(window.GetLayoutRect(), layoutArea(window.GetSize()));
    YBitmap picture;
    picture.Create(window.GetSize());
    // The pixel count is written out, so it must match the window's 200 x 100.
    std::fill(picture.GetPixels(), picture.GetPixels() + 200 * 100,
              YColor::FromRGBA(40, 40, 40, 255));
    for (const Placed& p : placed)
    {
        SCOPED_TRACE(Ascii(p.control->GetName()));
        const YRectangle parentArea = layoutArea(p.parent->GetSize());
        // An overlay is placed from the parent's corner and ignores its offset; other children
        // start at the layout area and add the offset. So a lies at 10 + 2 + 3 = 15 and 5 + 3 + 3
        // = 11, while the overlay stays at (150, 80) despite its offset of (4, 4).
        YPoint corner = p.overlay ? p.position
                                  : YPoint{p.position.x + p.offset.x + parentArea.left,
                                           p.position.y + p.offset.y + parentArea.top};
        const YRectangle inParent{corner.x, corner.y, corner.x + p.size.width - 1,
                                  corner.y + p.size.height - 1};
        // Both kinds are cut by what is visible of the parent, but an overlay may cover the
        // parent's border, so only the others are also cut to the layout area.
        YRectangle visible = Intersect(inParent, p.parent->GetVisibleRect());
        if (!p.overlay)
            visible = Intersect(visible, parentArea);
        const YPoint origin{p.parent->GetOrigin().x + corner.x, p.parent->GetOrigin().y + corner.y};
        EXPECT_EQ(p.control->GetOrigin(), origin);
        // The visible rectangle is in the control's own coordinates, hence the shift back by its
        // corner.
        EXPECT_EQ(p.control->GetVisibleRect(), Shift(visible, -corner.x, -corner.y));
        EXPECT_EQ(p.control->GetRectInParent(), inParent);
        EXPECT_TRUE(p.control->Flags().StylePrepared());
        Outline(picture, origin, p.control->GetVisibleRect(), YColor::FromRGBA(255, 200, 0, 255));
    }
    Outline(picture, YPoint{}, window.GetLayoutRect(), YColor::FromRGBA(0, 120, 255, 255));
    WriteArtefact(picture, "controls_visible_rectangles.png");
    // The overlay goes beyond the window's right and bottom edges only.
    EXPECT_EQ(overlay->GetVisibleRect(), (YRectangle{0, 0, 49, 19}));
    // Its corner is at 183, 73 and the layout area ends at 196, 96, which leaves 0 to 13 across
    // and 0 to 23 down.
    EXPECT_EQ(outside->GetVisibleRect(), (YRectangle{0, 0, 13, 23}));

    // Collapsed, the window's visible rectangle follows its collapsed size, the
    // style's frame of 6.
    window.SetCollapsed(true);
    EXPECT_EQ(window.GetVisibleRect(), (YRectangle{0, 0, 199, 5}));
}
} // namespace
