/*
 * Checks a selector that shows the steps of a value as items, from choosing the item for a
 * position to painting it. StepValue holds a step count and a position from 0 to 1: selecting an
 * item writes the position, and the position is read back as an index. Input goes through the
 * backend, Run() then drains what it caused, and Notes counts the change notifications. Tests that
 * click open the window at (100, 100) first, because Screen() adds that point, and they empty the
 * count with TakeNotes() before the step they measure.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "foundation/YContentMeasuring.h"
#include "foundation/YEventProcessor.h"
#include "gui/controls/YSelector.h"
#include "platform/YWinConstants.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/LiveWindowSupport.h"
#include "values/YValue.h"

namespace
{
// A value with a given number of steps held at a given position.
class StepValue : public YValue
{
public:
    StepValue(int32_t count, double position) : count(count), position(position) {}
    YString FormatDisplayText() override { return YString::FromInteger(Index()); }
    YContent GetDisplayContentAt(double) override { return YContent(); }
    bool ParseDisplayText(const YString&) override { return false; }
    void Validate() override {}
    bool StepScaled(int32_t, int32_t) override { return false; }
    bool Step(int32_t) override { return false; }
    double Get01() override { return position; }
    // Returns true only when the position differs from the one held, so storing the same position
    // again reports no change.
    bool Set01(double p) override
    {
        const bool changed = p != position;
        position = p;
        return changed;
    }
    int32_t GetStepCount() override { return count; }
    YContent GetStepContent(int32_t index) override
    {
        return YContent::FromText(YString::FromInteger(index), 24);
    }
    // Rounds to the nearest step by adding 0.5 and cutting the fraction: 3 steps at 0.75 give 0.75
    // * 2 + 0.5 = 2. With one step or none there is no range to scale, so the index is 0.
    int32_t Index() const { return count > 1 ? int32_t(position * (count - 1) + 0.5) : 0; }

    int32_t count;
    double position;
};

// Has a fixed size of 20 x 10, so that the minimal sizes expected of a selector can be worked out
// by hand.
class FixedBitmap final : public YContentBitmap
{
public:
    int32_t GetWidth() const override { return 20; }
    int32_t GetHeight() const override { return 10; }
};

// Derives from YEventTarget so that its method can be added as a handler to onChange.
class Notes : public YEventTarget
{
public:
    void Change(const YOnNotifyParams&) { ++count; }
    int32_t count = 0;
};

// The flat style whose colour 1, the selection's, is orange.
class SelectionStyle : public FlatStyle
{
public:
    YColor GetColor(int32_t id, YControl* control, YDrawState state) override
    {
        // Colour 1 ignores the control and its state, so the gradient starts from exactly (200,
        // 100, 0) whatever state the selected item is drawn in.
        return id == 1 ? YColor::FromRGBA(200, 100, 0, 255)
                       : FlatStyle::GetColor(id, control, state);
    }
};

class YSelectorTest : public LiveTest
{
protected:
    YSelectorTest() : window(&selectionStyle, YSize{300, 200}) {}
    void Run()
    {
        // Processing events can cause more work, so the loop settles again after each batch and
        // ends only when a settle leaves nothing pending. The comma expression makes the condition
        // true once the batch has been processed.
        do
            Settle();
        while (YEventProcessor::GetGlobal().GetPendingCount() > 0 &&
               (YEventProcessor::GetGlobal().ProcessPendingEvents(), true));
    }
    YSelector& Place(YSelector* selector, YPoint position, YSize size)
    {
        selector->SetPositionInParent(position);
        selector->StoreSize(size);
        // Without growth to the minimal size the selector keeps the size given here, on which the
        // pixel positions in the tests depend.
        selector->Flags().SetGrowToMinimalSize(false);
        selector->onChange.AddHandler(&notes, &Notes::Change);
        return *selector;
    }
    YPoint Screen(YControl& control, YPoint local)
    {
        const YPoint at = control.GetPositionInWindow();
        return YPoint{100 + at.x + local.x, 100 + at.y + local.y};
    }
    void Click(YPoint screen)
    {
        backend->MouseMove(screen);
        backend->ButtonDown(ywin::Button::Left);
        Run();
        backend->ButtonUp(ywin::Button::Left);
        Run();
        // Puts time between this click and the next, so that two calls do not follow each other at
        // the same moment of the backend's clock.
        backend->Advance(1000);
    }
    void Key(uint32_t key)
    {
        backend->KeyDown(key);
        backend->KeyUp(key);
        Run();
    }
    int32_t TakeNotes()
    {
        // Reading also resets, so each expectation covers just the notifications since the
        // previous call. Callers use Run() first to let pending events arrive.
        const int32_t n = notes.count;
        notes.count = 0;
        return n;
    }

    // Declared before the window, which receives its address, so the style is built first and
    // destroyed last.
    SelectionStyle selectionStyle;
    LiveWindow window;
    Notes notes;
};

TEST_F(YSelectorTest, TheItemsAreTheValuesStepsAndTheSelectionItsPosition)
{
    // Halves round up: with 5 steps 0.6 * 4 = 2.4 selects 2 while 0.625 * 4 = 2.5 selects 3, and
    // with 3 steps 0.74 * 2 = 1.48 selects 1 while 0.75 * 2 = 1.5 selects 2. One step or none
    // selects 0 at any position.
    struct Case
    {
        int32_t count;
        double position;
        int32_t selected;
    } cases[] = {{5, 0.6, 2},  {5, 0.625, 3}, {3, 0.5, 1}, {3, 0.74, 1},
                 {3, 0.75, 2}, {1, 0.9, 0},   {0, 0.5, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.count) + " at " + std::to_string(c.position));
        YSelector selector(nullptr, "s", new StepValue(c.count, c.position), true);
        EXPECT_EQ(selector.GetItemCount(), c.count);
        EXPECT_EQ(selector.GetSelected(), c.selected);
        if (c.count > 0)
        {
            const YContent& last = selector.GetItem(c.count - 1);
            EXPECT_EQ(Ascii(last.Get()->GetText(last)), std::to_string(c.count - 1));
        }
        // The value moved elsewhere: the selection follows without a notification.
        auto* value = static_cast<StepValue*>(selector.GetValue());
        // Writes the field directly, past Set01(), and then has the selector read the value again
        // through Actualise().
        value->position = 0;
        selector.Actualise();
        EXPECT_EQ(selector.GetSelected(), 0);
    }

    // Another value replaces an owned one; the one held already stays.
    YSelector selector(nullptr, "s", new StepValue(3, 1.0), true);
    YValue* held = selector.GetValue();
    // Setting the value already held must not delete it first: the step count read below goes
    // through the same pointer.
    selector.SetValue(held);
    EXPECT_EQ(selector.GetValue(), held);
    EXPECT_EQ(held->GetStepCount(), 3) << "the held value lives";
    selector.SetValue(new StepValue(4, 0.0));
    EXPECT_EQ(selector.GetItemCount(), 4);
}

TEST_F(YSelectorTest, SetSelectedLimitsTheIndexAndNotifiesOnlyOnAChange)
{
    StepValue value(3, 1.0);
    YSelector& selector =
        Place(new YSelector(&window, "s", &value), YPoint{10, 10}, YSize{106, 26});
    window.Open(YPoint{100, 100});
    Run();
    ASSERT_EQ(selector.GetSelected(), 2);
    TakeNotes();

    // Three steps end at index 2, so 10 is limited to that.
    selector.SetSelected(YValueHolder<int32_t>(10), true);
    Run();
    EXPECT_EQ(selector.GetSelected(), 2);
    EXPECT_EQ(TakeNotes(), 1) << "the holder changed, though the index did not";
    selector.SetSelected(YValueHolder<int32_t>(2), true);
    Run();
    EXPECT_EQ(TakeNotes(), 0) << "the same index changes nothing";
    // The second argument asks for the notification. With false the selection still moves from 2
    // to 0 and reaches the value, but the handler is not called.
    selector.SetSelected(YValueHolder<int32_t>(0), false);
    Run();
    EXPECT_EQ(value.position, 0.0) << "the value takes the step";
    EXPECT_EQ(TakeNotes(), 0);

    // Bound to an outside variable.
    int32_t outside = 1;
    // Index 1 of 3 steps is stored as position 1 / 2 = 0.5.
    selector.SetSelected(YValueHolder<int32_t>::Bound(&outside), true);
    Run();
    EXPECT_EQ(selector.GetSelected(), 1);
    EXPECT_EQ(value.position, 0.5);
    EXPECT_EQ(TakeNotes(), 1);
}

TEST_F(YSelectorTest, ItemsShareTheClientAreaAndMeasureFromTheirContents)
{
    StepValue value(3, 0.0);
    // A client area of 100 x 20 (the style's client border is 3).
    YSelector& selector =
        Place(new YSelector(&window, "s", &value), YPoint{10, 10}, YSize{106, 26});
    window.Open(YPoint{100, 100});
    Run();
    // A width of 100 does not divide by 3, so the last item takes the pixel left over and ends
    // exactly at the client area's edge.
    std::vector<int32_t> extents;
    for (int32_t i = 0; i < 3; ++i)
        extents.push_back(selector.GetItemRect(i).Width());
    EXPECT_EQ(extents, (std::vector<int32_t>{33, 33, 34}));
    EXPECT_EQ(selector.GetItemRect(0).left, selector.GetClientRect().left);
    EXPECT_EQ(selector.GetItemRect(2).right, selector.GetClientRect().right);
    EXPECT_TRUE(selector.GetItemRect(3).IsEmpty());
    EXPECT_EQ(selector.ItemAt(0, 0), -1) << "the frame holds no item";

    FixedBitmap bitmap;
    YSelector& measured = Place(new YSelector(&window, "m"), YPoint{10, 60}, YSize{10, 10});
    for (int32_t i = 0; i < 3; ++i)
        measured.AddItem(YContent::FromBitmapObject(&bitmap, 0));
    for (bool vertical : {false, true})
    {
        // An item needs its bitmap and 2 pixels more each way. Side by side that is 3 * 22 = 66 by
        // 12, stacked it is 22 by 3 * 12 = 36.
        measured.SetOption(YSelector::Vertical, vertical);
        int32_t width = 0;
        int32_t height = 0;
        measured.GetMinimalSize(width, height);
        EXPECT_EQ(width, vertical ? 22 : 66);
        EXPECT_EQ(height, vertical ? 36 : 12);
    }
    YSelector empty(nullptr, "e");
    // Starting from 1 shows that the results are overwritten and not merely raised: without items
    // the width drops to 0, and the height is the 2 extra pixels alone.
    int32_t width = 1;
    int32_t height = 1;
    empty.GetMinimalSize(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 2);
}

TEST_F(YSelectorTest, ClicksAndArrowKeysSelectItems)
{
    StepValue value(3, 0.0);
    YSelector& selector =
        Place(new YSelector(&window, "s", &value), YPoint{10, 10}, YSize{106, 26});
    window.Open(YPoint{100, 100});
    Run();
    TakeNotes();

    // Less the border of 3, x = 90 is 87 in the client area, inside the last item, which starts at
    // 66.
    Click(Screen(selector, YPoint{90, 10}));
    EXPECT_EQ(selector.GetSelected(), 2);
    EXPECT_EQ(value.position, 1.0);
    EXPECT_EQ(TakeNotes(), 1);
    EXPECT_EQ(selector.GetHoveredItem(), 2);

    // Right on the last item moves nothing; Left steps back.
    selector.SetFocus();
    Run();
    Key(0x27);
    EXPECT_EQ(selector.GetSelected(), 2);
    EXPECT_EQ(TakeNotes(), 0);
    Key(0x25);
    EXPECT_EQ(selector.GetSelected(), 1);
    EXPECT_EQ(TakeNotes(), 1);

    // A press on the frame selects nothing; the hovered item follows the pointer.
    Click(Screen(selector, YPoint{1, 1}));
    EXPECT_EQ(selector.GetSelected(), 1);
    EXPECT_EQ(selector.GetHoveredItem(), -1);
    EXPECT_EQ(TakeNotes(), 0);
    backend->MouseMove(Screen(selector, YPoint{10, 10}));
    Run();
    EXPECT_EQ(selector.GetHoveredItem(), 0);
}

TEST_F(YSelectorTest, TheSelectedItemsGradientRunsToALighterOrDarkerColour)
{
    // The largest channel moves by 40 and the others keep their proportion to it: 200 falls to 160
    // and takes 100 to 80, while 50 rises to 90 and takes 20 to 36. Black has no proportion to
    // keep, so its channels all become 40. Alpha stays as it was.
    struct Case
    {
        YColor colour;
        YColor second;
    } cases[] = {
        {YColor::FromRGBA(200, 100, 0, 255), YColor::FromRGBA(160, 80, 0, 255)},
        {YColor::FromRGBA(50, 20, 10, 255), YColor::FromRGBA(90, 36, 18, 255)},
        {YColor::FromRGBA(0, 0, 0, 7), YColor::FromRGBA(40, 40, 40, 7)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(SameColor(YSelector::GradientColour(c.colour), c.second));

    // On the screen: the selected item's rows run from the state colour at its top to
    // the second colour in its middle; the others show the window through.
    StepValue value(3, 0.5);
    YSelector& selector =
        Place(new YSelector(&window, "s", &value), YPoint{10, 10}, YSize{106, 46});
    selector.SetOption(YSelector::GradientSelection, true);
    window.Open(YPoint{100, 100});
    Run();
    YBitmap shown;
    ImageToBitmap(backend->Screenshot(window.Handle()), shown);
    WriteArtefact(shown, "selector-gradient.png");
    const YRectangle item = selector.GetItemRect(1);
    const YPoint origin = selector.GetOrigin();
    const int32_t x = origin.x + item.left + 1;
    const YColor top = shown.GetColor(x, origin.y + item.top);
    const YColor middle = shown.GetColor(x, origin.y + (item.top + item.bottom) / 2);
    const YColor bottom = shown.GetColor(x, origin.y + item.bottom);
    // The gradient samples its rows at their centres: within a step of its ends.
    auto near = [](const YColor& a, const YColor& b)
    {
        // Half of the 40 rows covers a change of 40 in red, about 2 a row, so a tolerance of 4
        // allows for two rows.
        return std::abs(a.red - b.red) <= 4 && std::abs(a.green - b.green) <= 4 &&
               std::abs(a.blue - b.blue) <= 4;
    };
    EXPECT_TRUE(near(top, YColor::FromRGBA(200, 100, 0, 255)));
    EXPECT_TRUE(near(bottom, top));
    EXPECT_TRUE(near(middle, YColor::FromRGBA(160, 80, 0, 255)));
    // Taken from the unselected first item at the same height as the top sample, so that only the
    // selection can account for the difference.
    const YColor outside =
        shown.GetColor(origin.x + selector.GetItemRect(0).left + 1, origin.y + item.top);
    EXPECT_FALSE(SameColor(top, outside));
}
} // namespace
