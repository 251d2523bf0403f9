/*
 * Drives scroll bars through their setters, the wheel, keys, descriptions and the mouse, and
 * checks position, page, enabled state and the number of changes posted. Bar makes a bar owned by
 * the fixture, Open shows the window, and Press, Move, Release and Key send input through the
 * backend and settle, so that results can be read on return. One rule runs through the
 * expectations: the last position is maximum - page + 1, which shows a full page.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/controls/YScrollBar.h"
#include "platform/YWinConstants.h"
#include "services/YXMLItem.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/ViewTestSupport.h"

namespace
{

constexpr int32_t Horizontal = 1;
constexpr int32_t Vertical = 2;

// A window at (100, 100) of 300 x 120 holding the bars a test makes, and a control
// that takes the focus.
class YScrollBarTest : public LiveTest
{
protected:
    YScrollBarTest()
        : window(&scrollStyle, YSize{300, 120}),
          other(&window, "other", YPoint{260, 10}, YSize{20, 20})
    {
    }

    // A bar of the window; horizontal ones 200 x 16 at (10, 40), vertical ones
    // 16 x 100 at (230, 10).
    YScrollBar& Bar(int32_t orientation, int32_t minimum, int32_t maximum, int32_t position,
                    int32_t page, int32_t step)
    {
        // The vector holds pointers, so a returned reference survives later calls and ends when
        // that entry is popped.
        bars.push_back(std::make_unique<YScrollBar>(&window, YString::FromAnsi("bar"), orientation,
                                                    minimum, maximum, position, page, step));
        YScrollBar& bar = *bars.back();
        if (orientation == Horizontal)
            PlaceFixed(bar, YPoint{10, 40}, YSize{200, 16});
        else
            PlaceFixed(bar, YPoint{230, 10}, YSize{16, 100});
        return bar;
    }
    void Open()
    {
        window.Open(YPoint{100, 100});
        Settle();
    }
    // The screen point at a distance along the bar, in its middle across it.
    YPoint Along(const YScrollBar& bar, int32_t along)
    {
        // The origin is relative to the window; the 100 added below is where Open puts the window,
        // so another opening position would make these points miss the bar.
        const YPoint origin = bar.GetOrigin();
        const YSize size = bar.GetCurrentSize();
        return bar.IsHorizontal() ? YPoint{100 + origin.x + along, 100 + origin.y + size.height / 2}
                                  : YPoint{100 + origin.x + size.width / 2, 100 + origin.y + along};
    }
    void Press(YPoint screen)
    {
        backend->MouseMove(screen);
        backend->ButtonDown(ywin::Button::Left);
        Settle();
    }
    void Move(YPoint screen)
    {
        backend->MouseMove(screen);
        Settle();
    }
    void Release(YPoint screen)
    {
        backend->MouseMove(screen);
        backend->ButtonUp(ywin::Button::Left);
        Settle();
    }
    void Key(uint32_t key)
    {
        backend->KeyDown(key);
        backend->KeyUp(key);
        Settle();
    }

    // The order of these members matters: the window takes the style's address and the bars take
    // the window's, so the bars are destroyed first and the style last.
    ViewStyle scrollStyle;
    LiveWindow window;
    ProbeControl other;
    std::vector<std::unique_ptr<YScrollBar>> bars;
};

// The position rules of construction, SetRange and the moves, with what they post.
TEST_F(YScrollBarTest, TheSettersKeepThePositionInTheRange)
{
    struct Range
    {
        int32_t minimum, maximum, position, page, step;
    };
    // The rows at the ends of the 32-bit range would overflow in 32-bit sums. From INT_MAX - 20 a
    // step of INT_MAX would pass the top, yet the bar stops at INT_MAX - 10 + 1 = INT_MAX - 9;
    // back from INT_MIN + 5 it stops at INT_MIN. Over the whole range with a page of INT_MAX the
    // last position is INT_MAX - INT_MAX + 1 = 1, so 0 is kept.
    const struct
    {
        const char* name;
        Range made;
        // Runs on the finished bar; the rows named "made" do nothing here and show what the
        // constructor alone yields.
        std::function<void(YScrollBar&)> change;
        // On 0 to 99 with a page of 10 the last position is 99 - 10 + 1 = 90, so 95 ends there.
        // The constructor applies this even to a page longer than the range: 50 on 0 to 9 gives 9
        // - 50 + 1 = -40, below the minimum.
        int32_t position;
        // SetRange keeps the page between 0 and the number of values: 200 on 0 to 100 becomes 101,
        // and -5 becomes 0. The constructor stores 50 on 0 to 9 as given.
        int32_t page;
        // False where SetRange got a page that covers the whole range, which leaves nowhere to
        // scroll.
        bool enabled;
        // Moves post when asked to notify and the position really changes. The SetRange row with a
        // page of 200 starts and ends at 0 and still posts one.
        int32_t posted;
    } cases[] = {
        {"to the maximum: the last full page",
         {0, 99, 50, 10, 1},
         [](YScrollBar& b) { b.MoveToMaximum(true); },
         90,
         10,
         true,
         1},
        {"beyond the last page",
         {0, 99, 50, 10, 1},
         [](YScrollBar& b) { b.SetPosition(95, true); },
         90,
         10,
         true,
         1},
        {"below the minimum",
         {0, 99, 50, 10, 1},
         [](YScrollBar& b) { b.SetPosition(-3, true); },
         0,
         10,
         true,
         1},
        {"a step at the end posts nothing",
         {0, 99, 90, 10, 1},
         [](YScrollBar& b) { b.StepForward(true); },
         90,
         10,
         true,
         0},
        {"a move without notification",
         {0, 99, 50, 10, 1},
         [](YScrollBar& b) { b.PageBack(false); },
         40,
         10,
         true,
         0},
        {"pages and steps",
         {0, 99, 50, 10, 3},
         [](YScrollBar& b)
         {
             // 50 + 10 = 60, then 60 - 3 = 57: two moves, two changes.
             b.PageForward(true);
             b.StepBack(true);
         },
         57,
         10,
         true,
         2},
        {"SetRange: the last full page",
         {0, 0, 0, 0, 1},
         [](YScrollBar& b) { b.SetRange(0, 100, 95, 10, true); },
         91,
         10,
         true,
         1},
        {"SetRange: a page longer than the range",
         {0, 0, 0, 0, 1},
         [](YScrollBar& b) { b.SetRange(0, 100, 5, 200, true); },
         0,
         101,
         false,
         1},
        {"SetRange: a negative page",
         {0, 0, 0, 0, 1},
         [](YScrollBar& b) { b.SetRange(0, 9, 3, -5, false); },
         3,
         0,
         true,
         0},
        {"SetRange: the minimum wins",
         {0, 0, 0, 0, 1},
         [](YScrollBar& b) { b.SetRange(10, 20, 0, 5, false); },
         10,
         5,
         true,
         0},
        {"made beyond the last page", {0, 100, 95, 10, 1}, [](YScrollBar&) {}, 91, 10, true, 0},
        {"made below the minimum", {0, 100, -5, 10, 1}, [](YScrollBar&) {}, 0, 10, true, 0},
        {"made with a page it does not clamp",
         {0, 9, 0, 50, 1},
         [](YScrollBar&) {},
         -40,
         50,
         true,
         0},
        // Ranges as wide as descriptions may give them.
        {"SetRange over the top of the 32-bit range",
         {0, 0, 0, 0, 1},
         [](YScrollBar& b) { b.SetRange(-5, INT_MAX, INT_MAX, 10, false); },
         INT_MAX - 9,
         10,
         true,
         0},
        {"SetRange over the whole 32-bit range",
         {0, 0, 0, 0, 1},
         [](YScrollBar& b) { b.SetRange(INT_MIN, INT_MAX, 0, INT_MAX, false); },
         0,
         INT_MAX,
         true,
         0},
        {"to the maximum of the whole range",
         {INT_MIN, INT_MAX, 0, 100, 1},
         [](YScrollBar& b) { b.MoveToMaximum(false); },
         INT_MAX - 99,
         100,
         true,
         0},
        {"a huge step at the end",
         {-5, INT_MAX, INT_MAX - 20, 10, INT_MAX},
         [](YScrollBar& b) { b.StepForward(false); },
         INT_MAX - 9,
         10,
         true,
         0},
        {"a huge step back at the start",
         {INT_MIN, 0, INT_MIN + 5, 1, INT_MAX},
         [](YScrollBar& b) { b.StepBack(false); },
         INT_MIN,
         1,
         true,
         0},
    };
    Open();
    for (const auto& c : cases)
    {
        YScrollBar& bar = Bar(Horizontal, c.made.minimum, c.made.maximum, c.made.position,
                              c.made.page, c.made.step);
        ChangeCounter changes(bar);
        c.change(bar);
        Settle();
        EXPECT_EQ(bar.GetScrollPosition(), c.position) << c.name;
        EXPECT_EQ(bar.GetPageSize(), c.page) << c.name;
        EXPECT_EQ(bar.IsEnabled(), c.enabled) << c.name;
        EXPECT_EQ(changes.count, c.posted) << c.name;
        bars.pop_back();
    }
}

// The wheel over the bar: a notch of any delta below 120, halves rounded up, a
// positive delta towards the minimum of a vertical bar and the maximum of a
// horizontal one.
TEST_F(YScrollBarTest, TheWheelMovesByTheStepPerNotch)
{
    // The amount is step * delta / 120, with a smaller delta counted as a full 120. It is rounded
    // before the vertical bar turns the sign round: step 3 with delta 180 gives 4.5, rounded to 5
    // and moved by -5; delta -180 gives -4.5, rounded up to -4 and moved by 4. A delta of -1 still
    // moves a whole step.
    const struct
    {
        int32_t orientation;
        int32_t step;
        int32_t delta;
        int32_t moved;
    } cases[] = {
        {Vertical, 16, 120, -16},  {Vertical, 16, 60, -16},   {Vertical, 16, 180, -24},
        {Horizontal, 16, 120, 16}, {Horizontal, 16, 60, 16},  {Horizontal, 16, 180, 24},
        {Vertical, 3, 60, -3},     {Vertical, 3, 180, -5},    {Vertical, 3, -180, 4},
        {Horizontal, 3, 180, 5},   {Horizontal, 3, -180, -4}, {Horizontal, 3, -1, -3},
    };
    Open();
    for (const auto& c : cases)
    {
        YScrollBar& bar = Bar(c.orientation, 0, 999, 500, 10, c.step);
        window.UpdateDisplay();
        Settle();
        ChangeCounter changes(bar);
        backend->MouseMove(Along(bar, 50));
        backend->Wheel(c.delta);
        Settle();
        EXPECT_EQ(bar.GetScrollPosition(), 500 + c.moved)
            << c.orientation << " step " << c.step << " delta " << c.delta;
        EXPECT_EQ(changes.count, 1);
        bars.pop_back();
    }
}

// Keys on a focused bar, alike for both orientations: Right and Up step back, Left
// and Down forward.
TEST_F(YScrollBarTest, KeysMoveTheFocusedBar)
{
    // With a page of 10 on 0 to 99, End goes to 90 and not to 99. Space stands for a key that
    // leaves the position alone.
    const struct
    {
        uint32_t key;
        int32_t position;
    } cases[] = {
        {ywin::VK_RIGHT, 49}, {ywin::VK_UP, 49},    {ywin::VK_LEFT, 51},
        {ywin::VK_DOWN, 51},  {ywin::VK_PRIOR, 40}, {ywin::VK_NEXT, 60},
        {ywin::VK_HOME, 0},   {ywin::VK_END, 90},   {ywin::VK_SPACE, 50},
    };
    Open();
    for (const int32_t orientation : {Horizontal, Vertical})
    {
        for (const auto& c : cases)
        {
            YScrollBar& bar = Bar(orientation, 0, 99, 50, 10, 1);
            // Tab passes bars by; a user that wants keys on one lets it take the focus.
            bar.Flags().SetTabStop(true);
            window.UpdateDisplay();
            Settle();
            bar.SetFocus();
            ChangeCounter changes(bar);
            Key(c.key);
            EXPECT_EQ(bar.GetScrollPosition(), c.position)
                << "orientation " << orientation << " key " << c.key;
            EXPECT_EQ(changes.count, c.position != 50 ? 1 : 0);
            bars.pop_back();
        }
    }
}

TEST_F(YScrollBarTest, ResetShowsNothingToScrollAndGivesUpTheFocus)
{
    YScrollBar& bar = Bar(Horizontal, 0, 999, 500, 10, 1);
    bar.Flags().SetTabStop(true);
    Open();
    bar.SetFocus();
    // Without the focus here, the check that Reset gives it up would pass for nothing.
    ASSERT_TRUE(bar.IsFocused());
    ChangeCounter changes(bar);
    bar.Reset(true);
    Settle();
    EXPECT_FALSE(bar.IsFocused());
    EXPECT_FALSE(bar.IsEnabled());
    EXPECT_EQ(bar.GetMinimum(), 0);
    EXPECT_EQ(bar.GetMaximum(), 100);
    EXPECT_EQ(bar.GetScrollPosition(), 0);
    EXPECT_EQ(bar.GetPageSize(), 100);
    EXPECT_EQ(changes.count, 1);
}

TEST_F(YScrollBarTest, DescriptionsChooseTheOrientationAndStoreTheValuesAsRead)
{
    using Attributes = std::vector<std::pair<const char*, const char*>>;
    // The row without attributes shows the defaults: vertical, a step of 1 and the other numbers
    // 0. 256 has its low 8 bits at 0 and so counts like "0", horizontal; "7x" is read up to the x
    // as 7. The position is not limited on loading, so 50 stays above a maximum of 10.
    const struct
    {
        const char* name;
        Attributes attributes;
        bool horizontal;
        int32_t minimum, maximum, page, step, position;
    } cases[] = {
        {"no vertical: vertical", {}, false, 0, 0, 0, 1, 0},
        {"vertical 0", {{"vertical", "0"}}, true, 0, 0, 0, 1, 0},
        {"vertical 1", {{"vertical", "1"}}, false, 0, 0, 0, 1, 0},
        {"only the low 8 bits count", {{"vertical", "256"}}, true, 0, 0, 0, 1, 0},
        {"a position beyond the range stays until SetRange",
         {{"mmax", "10"}, {"position", "50"}},
         false,
         0,
         10,
         0,
         1,
         50},
        {"every value",
         {{"vertical", "0"},
          {"mmin", "-5"},
          {"mmax", "2147483647"},
          {"pagesize", "20"},
          {"increase", "7x"},
          {"position", "-9"}},
         true,
         -5,
         INT_MAX,
         20,
         7,
         -9},
    };
    for (const auto& c : cases)
    {
        YXMLItem element(YString::FromLiteral("scrollbar"));
        for (const auto& [name, value] : c.attributes)
            element.SetAttribute(YString::FromAnsi(name), YString::FromAnsi(value));
        YScrollBar bar(&window, YString::FromLiteral("bar"), true);
        // Set to the other orientation first, so a vertical result must come from loading and not
        // from the constructor.
        bar.SetOrientation(Horizontal);
        bar.LoadFromXml(element);
        EXPECT_EQ(bar.IsHorizontal(), c.horizontal) << c.name;
        EXPECT_EQ(bar.GetControlType(),
                  c.horizontal ? YControlTypeHScrollBar : YControlTypeVScrollBar)
            << c.name;
        EXPECT_EQ(bar.GetLayoutRatio(), c.horizontal ? (YPoint{100, 0}) : (YPoint{0, 100}))
            << c.name;
        EXPECT_EQ(bar.GetMinimum(), c.minimum) << c.name;
        EXPECT_EQ(bar.GetMaximum(), c.maximum) << c.name;
        EXPECT_EQ(bar.GetPageSize(), c.page) << c.name;
        EXPECT_EQ(bar.step, c.step) << c.name;
        EXPECT_EQ(bar.GetScrollPosition(), c.position) << c.name;
    }
    // The values read are brought into order by a later SetRange.
    YXMLItem element(YString::FromLiteral("scrollbar"));
    element.SetAttribute(YString::FromLiteral("mmax"), YString::FromLiteral("10"));
    element.SetAttribute(YString::FromLiteral("position"), YString::FromLiteral("50"));
    YScrollBar bar(&window, YString::FromLiteral("bar"), true);
    bar.LoadFromXml(element);
    // The stored 50 is now limited to 10 - 2 + 1 = 9.
    bar.SetRange(bar.GetMinimum(), bar.GetMaximum(), bar.GetScrollPosition(), 2, false);
    EXPECT_EQ(bar.GetScrollPosition(), 9);
}

// The thumb dragged with the mouse follows the pointer by the proportion of the track,
// and every move of the position is notified.
TEST_F(YScrollBarTest, DraggingTheThumbFollowsThePointer)
{
    Bar(Horizontal, 0, 99, 20, 10, 1);
    Bar(Vertical, 0, 99, 20, 10, 1);
    Open();
    for (const std::unique_ptr<YScrollBar>& made : bars)
    {
        YScrollBar& bar = *made;
        const int32_t orientation = bar.IsHorizontal() ? Horizontal : Vertical;
        const int32_t length = orientation == Horizontal ? 200 : 100;
        const int32_t a = ViewStyle::Arrow;
        // The thumb as drawn from the bar's proportion.
        ASSERT_GT(bar.thumbLast, bar.thumbFirst);
        const int32_t grabbed = (bar.thumbFirst + bar.thumbLast) / 2;
        // The pointer keeps this distance from the thumb's start through the whole drag.
        const int32_t grab = grabbed - bar.thumbFirst;
        ChangeCounter changes(bar);
        Press(Along(bar, grabbed));
        EXPECT_TRUE(bar.IsDragging());
        EXPECT_EQ(bar.GetScrollPosition(), 20);
        int32_t moves = 0;
        int32_t last = 20;
        // The points go forward, back, near the start, to the last pixel and past the end; the
        // last two are limited to the same pixel, so the final move changes nothing.
        for (const int32_t p :
             {grabbed + 13, grabbed + 40, grabbed - 30, 2, length - 1, length + 50})
        {
            Move(Along(bar, p));
            const int32_t along = std::clamp(p, 0, length - 1);
            // The thumb's start past the back arrow, as a share of the track, times the 100 values
            // of 0 to 99. On a track of 100 pixels a start 35 pixels in gives 35. The division
            // truncates, and the clamp then keeps the result between 0 and the last position, 90.
            const int32_t wanted = 100 * (along - grab - a) / (length - 2 * a);
            const int32_t expected = std::clamp(wanted, 0, 90);
            EXPECT_EQ(bar.GetScrollPosition(), expected) << orientation << " at " << p;
            EXPECT_EQ(ShownCursor(), YStdCursorMove);
            // Counts just the moves that change the position, which is what the bar is expected to
            // notify.
            moves += expected != last ? 1 : 0;
            last = expected;
        }
        Release(Along(bar, length + 50));
        EXPECT_FALSE(bar.IsDragging());
        EXPECT_EQ(bar.GetScrollPosition(), 90);
        EXPECT_EQ(changes.count, moves);
        backend->Advance(1000);
    }
    // At the last page each thumb ends at its forward arrow and is 0.1 of the track long.
    YBitmap shown;
    Shot(window, shown);
    for (const std::unique_ptr<YScrollBar>& bar : bars)
    {
        const YSize size = bar->GetCurrentSize();
        const int32_t length = bar->IsHorizontal() ? size.width : size.height;
        const int32_t track = length - 2 * ViewStyle::Arrow;
        // Position 90 of 100 values puts the start of the thumb at 0.9 of the track.
        const int32_t first = ViewStyle::Arrow + int32_t(std::lround(0.9 * track));
        const int32_t last = length - ViewStyle::Arrow;
        const YPoint origin = bar->GetOrigin();
        for (int32_t along = 0; along < length; ++along)
        {
            // The shot has the window's own coordinates, so no 100 is added as in Along; 8 is the
            // middle of the 16 pixels across.
            const YPoint at = bar->IsHorizontal() ? YPoint{origin.x + along, origin.y + 8}
                                                  : YPoint{origin.x + 8, origin.y + along};
            const YColor pixel = shown.GetColor(at.x, at.y);
            // Compares both ways: a thumb pixel outside the span fails as much as a missing one
            // inside it.
            EXPECT_EQ(pixel == ViewStyle::ThumbColour, along >= first && along <= last)
                << (bar->IsHorizontal() ? "horizontal" : "vertical") << " at " << along;
        }
    }
    WriteArtefact(shown, "controls-scroll-bars-dragged-to-the-end.png");
}

// Outside the thumb the mouse steps on the arrows and pages on the track, on the press
// and again on the release; the cursor names the part under the pointer.
TEST_F(YScrollBarTest, ArrowsStepAndTheTrackPages)
{
    YScrollBar& bar = Bar(Horizontal, 0, 99, 40, 10, 3);
    Open();
    // The rows form one sequence, each starting where the previous release left the bar: from 40
    // to 34 by two steps of 3, back to 40, down to 20 by two pages of 10, and up to 40 again.
    // Reordering them breaks the expected positions.
    const struct
    {
        const char* name;
        int32_t along;
        int32_t cursor;
        int32_t afterPress;
        int32_t afterRelease;
    } cases[] = {
        {"the back arrow", 2, YStdCursorLink, 37, 34},
        {"the forward arrow", 196, YStdCursorLink, 37, 40},
        {"the track before the thumb", 20, YStdCursorArrow, 30, 20},
        {"the track after the thumb", 180, YStdCursorArrow, 30, 40},
    };
    for (const auto& c : cases)
    {
        // The position has changed since the previous row; the display is updated so that the
        // pointer is judged against the thumb's new place.
        window.UpdateDisplay();
        Settle();
        Move(Along(bar, c.along));
        EXPECT_EQ(ShownCursor(), c.cursor) << c.name;
        backend->ButtonDown(ywin::Button::Left);
        Settle();
        EXPECT_EQ(bar.GetScrollPosition(), c.afterPress) << c.name;
        EXPECT_FALSE(bar.IsDragging()) << c.name;
        backend->ButtonUp(ywin::Button::Left);
        Settle();
        EXPECT_EQ(bar.GetScrollPosition(), c.afterRelease) << c.name;
        backend->Advance(1000);
    }
    window.UpdateDisplay();
    Settle();
    Move(Along(bar, (bar.thumbFirst + bar.thumbLast) / 2));
    EXPECT_EQ(ShownCursor(), YStdCursorMove);
}

// A bar not longer than its two arrows has no track: no drag starts, and a press or
// move anywhere changes the position at most by a step or a page.
TEST_F(YScrollBarTest, ABarWithoutATrackStartsNoDrag)
{
    Open();
    for (const int32_t length : {10, 16})
    {
        YScrollBar& bar = Bar(Horizontal, 0, 99, 50, 10, 1);
        // Replaces the length of 200 that Bar gave. The track, the length less two arrows, is now
        // zero or less, and a drag would divide by it.
        bar.StoreSize(YSize{length, 16});
        bar.UpdateOrigin();
        const YPoint origin = bar.GetOrigin();
        // Includes two points beyond each end.
        for (int32_t along = -2; along < length + 2; ++along)
        {
            bar.SetPosition(50, false);
            // The thumb is made to span the whole bar, so a press on the bar lands on it, which is
            // where a drag would otherwise start.
            bar.thumbFirst = 0;
            bar.thumbLast = length;
            YControlEvent event;
            event.x = origin.x + along;
            event.y = origin.y + 4;
            for (const uint32_t code :
                 {YControlEvent::LeftPress, YControlEvent::MouseMove, YControlEvent::MouseMove})
            {
                event.code = code;
                // The press stays at the chosen point; the two moves follow 3 and 6 pixels further
                // on.
                event.x += code == YControlEvent::MouseMove ? 3 : 0;
                EXPECT_EQ(bar.HandleMouse(event, ViewStyle::Arrow), 1);
                EXPECT_FALSE(bar.IsDragging()) << length << " at " << along;
            }
            // Read before the release, which can move the bar once more; the limits are one page
            // of 10 on either side of 50.
            EXPECT_GE(bar.GetScrollPosition(), 40) << length << " at " << along;
            EXPECT_LE(bar.GetScrollPosition(), 60) << length << " at " << along;
            event.code = YControlEvent::LeftRelease;
            bar.HandleMouse(event, ViewStyle::Arrow);
        }
        bars.pop_back();
    }
}

} // namespace
