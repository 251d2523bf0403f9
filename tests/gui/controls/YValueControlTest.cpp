/*
 * Drives trackers, rotators, knobs, value buttons and switchers through a live window and checks
 * the number each one is bound to, the change notes it posts and the pixels it paints. The fixture
 * places a control, opens the window at (100, 100) and sends mouse, wheel and key input through
 * the backend; after each input Run works off messages and posted events until none are left.
 * Taking the notes also clears them, so a count covers what happened since the last take. Text
 * entry and popup menus are replaced by doubles set through static hooks, which have to be taken
 * out again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/YEventProcessor.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YValueControls.h"
#include "gui/controls/YWindow.h"
#include "gui/layouts/YLayout.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "gui/windowsystem/YWindows.h"
#include "platform/YWinConstants.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/RendererModel.h"
#include "tests/gui/controls/EditTestSupport.h"
#include "tests/gui/controls/LiveWindowSupport.h"
#include "values/YValueList.h"
#include "values/YValueNumber.h"

namespace
{
using IntValue = YValueNumber<int, int, 1, 0>;
using DoubleValue = YValueNumber<double, double, 0, 0>;
using ListValue = YValueList<const char*, const char* const*, int>;

// The flat style with a tracker that maps x over its width to 0..1 and, while it shows a
// value button, reserves its 20 rightmost columns for it.
class ValueStyle : public FlatStyle
{
public:
    // On a width of 101 the divisor is 100, so x 25 gives 0.25. An x outside the control gives a
    // result outside 0 to 1, which is left to the control to limit. The width must be more than 1.
    double TrackerPositionToValue(YControl* control, int32_t x) override
    {
        return double(x) / double(control->GetCurrentSize().width - 1);
    }
    // The rectangle is relative to the control and inclusive: a width of 101 gives columns 81 to
    // 100. For another kind of control, or with no value button to show, the default rectangle is
    // returned. The result is the caller's own rectangle.
    YRectangle& GetTrackerValueButtonRectangle(YRectangle& rectangle, YControl* control) override
    {
        auto* tracker = dynamic_cast<YTracker*>(control);
        const YSize size = control->GetCurrentSize();
        rectangle = tracker != nullptr && tracker->HasValueButton() && valueButton
                        ? YRectangle{size.width - 20, 0, size.width - 1, size.height - 1}
                        : YRectangle{};
        return rectangle;
    }
    // Colour 1, the value bar's, in orange so that a person sees the bar.
    YColor GetColor(int32_t id, YControl* control, YDrawState state) override
    {
        return id == 1 ? YColor::FromRGBA(230, 120, 0, 255)
                       : FlatStyle::GetColor(id, control, state);
    }
    bool valueButton = false;
};

// What the text entry was asked, and what it answers.
struct TextEntryDouble
{
    // Called in place of the real text entry. It records the request, runs the action that plays
    // the part of the entry's loop, and answers last, so the action can destroy the control before
    // the answer arrives.
    static void Run(const YControlValue::TextEntry& entry,
                    std::function<void(const YString& answer)> confirmed)
    {
        TextEntryDouble& self = Get();
        self.captions.push_back(Ascii(entry.caption));
        self.texts.push_back(Ascii(entry.text));
        self.filters.push_back(entry.filter);
        if (self.during)
            self.during();
        if (self.confirm)
            confirmed(YString::FromAnsi(self.answer.c_str()));
    }
    // The hook is a static function without an object, so the double lives in one static instance.
    // It outlasts a test, which is why the fixture resets it.
    static TextEntryDouble& Get()
    {
        static TextEntryDouble double_;
        return double_;
    }
    // The three lists grow together: the same index in each belongs to the same request.
    std::vector<std::string> captions;
    std::vector<std::string> texts;
    std::vector<const YCharFilter::Interface*> filters;
    std::string answer;
    // When false the callback is not called at all, which is how a cancelled entry looks to the
    // control.
    bool confirm = true;
    std::function<void()> during;
};

using Notes = ChangeNotes;

// A window at (100, 100) holding value controls the test places.
class ValueControlTest : public LiveTest
{
public:
    ValueControlTest() : window(&valueStyle, YSize{320, 220})
    {
        // Clears what an earlier test recorded or set, including an action that refers to that
        // test's local variables.
        TextEntryDouble::Get() = TextEntryDouble();
        YControlValue::SetTextEntryHook(&TextEntryDouble::Run);
    }
    // Takes the hook out so that tests outside this fixture do not reach the double.
    ~ValueControlTest() override { YControlValue::SetTextEntryHook(nullptr); }

    // The control must already be a child of the window. Its change notes are watched from here
    // on, so a control created without this call adds nothing to the counts.
    template <class Control> Control& Place(Control* control, YPoint position, YSize size)
    {
        control->SetPositionInParent(position);
        control->StoreSize(size);
        // Without this the control might grow to its minimal size, and the pixel positions and
        // fractions the tests compute from the stored size would no longer fit.
        control->Flags().SetGrowToMinimalSize(false);
        notes.Watch(*control);
        return *control;
    }
    void Open()
    {
        window.Open(YPoint{100, 100});
        Run();
        // Drops whatever was noted while opening, so that a test counts from zero.
        notes.Take();
    }
    // Places a control of the input tests at (20, 60), 101 x 24, and shows it.
    void ShowInRow(YControl* control)
    {
        Place(control, YPoint{20, 60}, YSize{101, 24});
        // The table tests call this once per case on the same window. The first case opens it;
        // later ones bring the display up to date with the newly added control.
        if (!window.IsWindowShown())
            Open();
        else
        {
            window.UpdateDisplay();
            Run();
        }
    }
    void Run()
    {
        // Handling a posted event can cause messages and further events, so both are repeated
        // until the queue stays empty. The comma expression processes the queue and then yields
        // true to go round again. A handler that posted anew each time would keep this from
        // ending.
        do
            Settle();
        while (YEventProcessor::GetGlobal().GetPendingCount() > 0 &&
               (YEventProcessor::GetGlobal().ProcessPendingEvents(), true));
    }
    // The screen point of a point of the control.
    static YPoint Screen(YControl& control, YPoint local)
    {
        const YPoint at = control.GetPositionInWindow();
        // The 100 is the position Open gives the window; the two must be changed together.
        return YPoint{100 + at.x + local.x, 100 + at.y + local.y};
    }
    void Move(YPoint screen)
    {
        backend->MouseMove(screen);
        Run();
    }
    void Down(ywin::Button button)
    {
        backend->ButtonDown(button);
        Run();
    }
    void Up(ywin::Button button)
    {
        backend->ButtonUp(button);
        Run();
        backend->Advance(1000); // the next press is no double click
    }
    void Key(uint32_t key)
    {
        backend->KeyDown(key);
        Run();
        backend->KeyUp(key);
        Run();
    }
    // Leaves the key down or lets it go, for modifiers that have to be held while other input is
    // sent.
    void Hold(uint32_t key, bool down)
    {
        if (down)
            backend->KeyDown(key);
        else
            backend->KeyUp(key);
        Run();
    }
    void Wheel(YControl& control, int32_t delta)
    {
        // The pointer is put over the control first, so that the wheel turns there.
        Move(Screen(control, YPoint{5, 5}));
        backend->Wheel(delta);
        Run();
    }
    YPoint Pointer()
    {
        YPoint at;
        // Asks the window system instead of remembering the last move, so that a pointer the
        // control has put back is seen.
        YWindows::GetGlobal()->GetWindowSystem()->GetCursorPosition(at);
        return at;
    }

    // Declared before the window because the window is constructed with its address; it is also
    // destroyed after the window.
    ValueStyle valueStyle;
    LiveWindow window;
    Notes notes;
};

TEST_F(ValueControlTest, ValueOperationsChangeAndNotifyOnlyWhenTheValueChanges)
{
    double number = 50;
    DoubleValue value(DoubleValue::Reference::Bind(number), 0, 100);
    value.SetInc(1);
    YTracker& tracker = Place(new YTracker(&window, "t", &value), YPoint{10, 10}, YSize{101, 20});
    Open();

    tracker.Step(0, false);
    Run();
    EXPECT_EQ(notes.Take(), 0) << "no steps, no notification";
    // With an increment of 1, three steps take 50 to 53, and they post one note between them.
    tracker.Step(3, false);
    Run();
    EXPECT_EQ(number, 53);
    EXPECT_EQ(notes.Take(), 1);

    // Fractions are limited to 0 to 1, so -0.5 lands on the minimum and 7 on the maximum. The two
    // notes counted below are one for each of these calls.
    tracker.SetFraction(-0.5, false);
    Run();
    EXPECT_EQ(number, 0);
    tracker.SetFraction(7, false);
    Run();
    EXPECT_EQ(number, 100);
    EXPECT_EQ(notes.Take(), 2);
    tracker.SetFraction(7, false);
    Run();
    EXPECT_EQ(notes.Take(), 0) << "already at the end";

    // Typed text notifies even when it changes nothing.
    tracker.OnValueText("100");
    Run();
    EXPECT_EQ(number, 100);
    EXPECT_EQ(notes.Take(), 1);
    tracker.OnValueText("25");
    Run();
    EXPECT_EQ(number, 25);
    EXPECT_EQ(Ascii(tracker.GetContent().Get()->GetText(tracker.GetContent())), "25.0000");
    EXPECT_EQ(tracker.GetContent().Get()->textFlags, 25);
    // Drops the note of the typed 25, so that the reset below is counted alone.
    notes.Take();

    // A range resets both ends with one notification.
    double upper = 90;
    DoubleValue maxValue(DoubleValue::Reference::Bind(upper), 0, 100);
    maxValue.SetDefaultValue(80);
    value.SetDefaultValue(10);
    tracker.SetSecondValue(&maxValue);
    // Both ends change, from 25 to 10 and from 90 to 80, yet a single note is expected.
    tracker.ResetToDefault();
    Run();
    EXPECT_EQ(number, 10);
    EXPECT_EQ(upper, 80);
    EXPECT_EQ(notes.Take(), 1);
    EXPECT_EQ(Ascii(tracker.GetContent().Get()->GetText(tracker.GetContent())),
              "10.0000 .. 80.0000");
    // Both ends already have their default values, so a second reset posts nothing.
    tracker.ResetToDefault();
    Run();
    EXPECT_EQ(notes.Take(), 0);
}

TEST_F(ValueControlTest, ARangeLyingReversedIsExchangedWithItsVariables)
{
    int lower = 70;
    int upper = 20;
    IntValue value(IntValue::Reference::Bind(lower), 0, 100);
    IntValue maxValue(IntValue::Reference::Bind(upper), 0, 100);
    // The exchange happens in the constructor and goes through the bound references: the caller's
    // own variables are swapped, not just what the tracker shows.
    YTracker tracker(nullptr, "t", &value, false, &maxValue, false);
    EXPECT_EQ(lower, 20);
    EXPECT_EQ(upper, 70);
    EXPECT_EQ(Ascii(tracker.GetContent().Get()->GetText(tracker.GetContent())), "20 .. 70");
    EXPECT_FALSE(tracker.HasSteps()) << "a range never counts as stepped";
}

TEST_F(ValueControlTest, StepsCountOnlyForASingleValueWithSteps)
{
    double continuous = 0.5;
    DoubleValue doubleValue(DoubleValue::Reference::Bind(continuous), 0.0, 1.0);
    static const char* const names[] = {"a", "b", "c"};
    int index = 0;
    ListValue list(ListValue::Reference::Bind(index), names, 3);
    struct Case
    {
        YValue* value;
        bool stepped;
    } cases[] = {{&doubleValue, false}, {&list, true}, {nullptr, false}};
    for (const Case& c : cases)
    {
        YSwitcher switcher(nullptr, "s", c.value);
        EXPECT_EQ(switcher.HasSteps(), c.stepped);
        YCursor* custom = nullptr;
        // The link cursor is expected exactly where there are steps to click through.
        EXPECT_EQ(switcher.GetCursor(1, 1, custom) == YStdCursorLink, c.stepped);
    }
    // Without a value the content is the empty text.
    YSwitcher empty(nullptr, "e");
    empty.Actualise();
    EXPECT_EQ(Ascii(empty.GetContent().Get()->GetText(empty.GetContent())), "");
}

TEST_F(ValueControlTest, XmlDescriptionsGiveTheControlItsValues)
{
    struct Case
    {
        const char* value;
        const char* maxValue;
        const char* text;
    } cases[] = {
        {nullptr, nullptr, ""},
        {nullptr, "2", ""},
        {"4", nullptr, "4"},
        {"7", "2", "2 .. 7"},
    };
    // With a maximum alone the second value exists but the text stays empty. The last case gives 7
    // and 2 in the wrong order, and the loaded range comes out exchanged as 2 .. 7.
    for (const Case& c : cases)
    {
        YXMLItem element("tracker");
        for (auto [name, number] : {std::pair{"Value", c.value}, std::pair{"maxvalue", c.maxValue}})
        {
            // A missing number leaves the whole sub-item out, so the tracker must end up without
            // that value.
            if (number == nullptr)
                continue;
            YXMLItem* item = element.AddSubItem(YString::FromAnsi(name));
            item->SetAttribute("type", "int");
            item->SetAttribute("min", "0");
            item->SetAttribute("max", "9");
            item->SetAttribute("value", YString::FromAnsi(number));
        }
        YTracker tracker(nullptr, "t");
        tracker.LoadFromXml(element);
        EXPECT_EQ(tracker.GetValue() != nullptr, c.value != nullptr);
        EXPECT_EQ(tracker.GetSecondValue() != nullptr, c.maxValue != nullptr);
        EXPECT_EQ(Ascii(tracker.GetContent().Get()->GetText(tracker.GetContent())), c.text);
    }
}

// Input sequences through the backend against the steps they move a value of 500.
TEST_F(ValueControlTest, MouseWheelAndKeysMoveTheValueByTheirSteps)
{
    enum Kind
    {
        Tracker,
        Rotator,
        Knob,
        ValueButton
    };
    using Input = std::function<void(ValueControlTest&, YControl&)>;
    // Presses at (10, 10) and moves up by the given pixels; a negative count moves down, as -5
    // ends at y 15. Ctrl goes down before the press and up after the release, so it holds for the
    // whole drag.
    auto drag = [](ywin::Button button, int32_t pixels, bool ctrl) -> Input
    {
        // Captured by copy, because the returned function runs long after the helper has returned.
        return [=](ValueControlTest& t, YControl& c)
        {
            if (ctrl)
                t.Hold(ywin::VK_CONTROL, true);
            t.Move(Screen(c, YPoint{10, 10}));
            t.Down(button);
            t.Move(Screen(c, YPoint{10, 10 - pixels}));
            t.Up(button);
            if (ctrl)
                t.Hold(ywin::VK_CONTROL, false);
        };
    };
    auto wheel = [](int32_t delta) -> Input
    { return [=](ValueControlTest& t, YControl& c) { t.Wheel(c, delta); }; };
    auto key = [](uint32_t vk) -> Input
    {
        return [=](ValueControlTest& t, YControl& c)
        {
            t.Move(Screen(c, YPoint{5, 5}));
            // Keys go to the control that has the focus, so it is set before the key is sent.
            c.SetFocus();
            t.Run();
            t.Key(vk);
        };
    };
    struct Case
    {
        const char* name;
        Kind kind;
        Input input;
        // Worked out from 500 with an increment of 1. A plain drag moves four steps a pixel, so 10
        // pixels give 540; with Ctrl or the middle button it is one step, giving 510. A wheel
        // notch of 120 is four steps for a tracker and one for a rotator or knob. A smaller turn
        // of 30 or 60 counts as a whole notch.
        double expected;
    } cases[] = {
        {"rotator up 10", Rotator, drag(ywin::Button::Left, 10, false), 540},
        {"rotator up 10 ctrl", Rotator, drag(ywin::Button::Left, 10, true), 510},
        {"knob down 5", Knob, drag(ywin::Button::Left, -5, false), 480},
        {"value button up 10", ValueButton, drag(ywin::Button::Left, 10, false), 540},
        {"value button middle", ValueButton, drag(ywin::Button::Middle, 10, false), 510},
        {"tracker ctrl drag", Tracker, drag(ywin::Button::Left, 10, true), 510},
        {"tracker middle drag", Tracker, drag(ywin::Button::Middle, 10, false), 510},
        {"tracker wheel 30", Tracker, wheel(30), 504},
        {"tracker wheel 60", Tracker, wheel(60), 504},
        {"tracker wheel 120", Tracker, wheel(120), 504},
        {"tracker wheel 240", Tracker, wheel(240), 508},
        {"tracker wheel -240", Tracker, wheel(-240), 492},
        {"rotator wheel 30", Rotator, wheel(30), 501},
        {"rotator wheel 240", Rotator, wheel(240), 502},
        {"knob wheel 60", Knob, wheel(60), 501},
        {"knob wheel -240", Knob, wheel(-240), 498},
        {"knob home", Knob, key(ywin::VK_HOME), 0},
        {"rotator end", Rotator, key(0x23), 1000},
        {"tracker left", Tracker, key(0x25), 499},
        {"value button up", ValueButton, key(ywin::VK_UP), 501},
        {"knob right click", Knob,
         [](ValueControlTest& t, YControl& c)
         {
             t.Move(Screen(c, YPoint{5, 5}));
             t.Down(ywin::Button::Right);
             t.Up(ywin::Button::Right);
         },
         100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        double number = 500;
        // Created on the heap because the true given to the constructors below hands the value to
        // the control, so it must not be deleted here.
        auto* value = new DoubleValue(DoubleValue::Reference::Bind(number), 0, 1000);
        value->SetInc(1);
        value->SetDefaultValue(100);
        YControl* control = nullptr;
        switch (c.kind)
        {
        case Tracker:
            control = new YTracker(&window, "c", value, true);
            break;
        case Rotator:
            control = new YRotator(&window, "c", value, true);
            break;
        case Knob:
            control = new YKnob(&window, "c", value, true);
            break;
        case ValueButton:
            control = new YValueButton(&window, "c", value, true);
            break;
        }
        ShowInRow(control);
        c.input(*this, *control);
        EXPECT_EQ(number, c.expected);
        // Removed before the next case, which puts its control in the same place. The window then
        // settles without it.
        delete control;
        Run();
    }
}

TEST_F(ValueControlTest, ARelativeDragHoldsThePointerAndEscapeRestoresTheValue)
{
    double number = 500;
    DoubleValue value(DoubleValue::Reference::Bind(number), 0, 1000);
    value.SetInc(1);
    YRotator& rotator = Place(new YRotator(&window, "r", &value), YPoint{20, 20}, YSize{40, 40});
    Open();

    const YPoint press = Screen(rotator, YPoint{20, 20});
    Move(press);
    Down(ywin::Button::Left);
    // Five pixels up at four steps each make 20. The pointer is then put back, so the same move
    // made again below adds another 20 instead of nothing.
    Move(YPoint{press.x, press.y - 5});
    EXPECT_EQ(number, 520);
    EXPECT_EQ(Pointer(), press) << "the pointer goes back to the press point";
    Move(YPoint{press.x, press.y - 5});
    EXPECT_EQ(number, 540) << "each move counts from the press point";
    // The notes of the two moves are dropped so that Escape's own note can be counted.
    notes.Take();

    // Escape puts the value back with one notification; the drag goes on.
    Key(ywin::VK_ESCAPE);
    EXPECT_EQ(number, 500);
    EXPECT_EQ(notes.Take(), 1);
    // The count goes on from the restored 500: one pixel is four steps.
    Move(YPoint{press.x, press.y - 1});
    EXPECT_EQ(number, 504);

    // Where the pointer cannot be moved back the drag counts from where it is.
    backend->SetWarpsFail(true);
    Move(YPoint{press.x, press.y - 3});
    // Three pixels from the press point give 12 steps, from 504 to 516. The pointer now stays
    // where it is, so the next move is measured from here.
    EXPECT_EQ(number, 516);
    Move(YPoint{press.x, press.y - 4});
    EXPECT_EQ(number, 520) << "one pixel further: four steps, not sixteen";
    Up(ywin::Button::Left);
    backend->SetWarpsFail(false);
    // The option is off again once the button is up.
    EXPECT_FALSE(rotator.HasOption(YControlValue::RelativeDrag));
}

TEST_F(ValueControlTest, ATrackerFollowsThePointerAndEditsARangeWithTheRightButton)
{
    int lower = 500;
    int upper = 800;
    IntValue value(IntValue::Reference::Bind(lower), 0, 1000);
    IntValue maxValue(IntValue::Reference::Bind(upper), 0, 1000);
    value.SetDefaultValue(100);
    YTracker& single =
        Place(new YTracker(&window, "single", &value), YPoint{10, 10}, YSize{101, 20});
    YTracker& range = Place(new YTracker(&window, "range"), YPoint{10, 50}, YSize{101, 20});
    Open();

    // A direct drag: the value follows x; the release ends it.
    Move(Screen(single, YPoint{25, 5}));
    Down(ywin::Button::Left);
    // The press alone already moves the value: x 25 of a 101-pixel track is 0.25, which is 250 of
    // 1000.
    EXPECT_EQ(lower, 250);
    Move(Screen(single, YPoint{75, 5}));
    EXPECT_EQ(lower, 750);
    Up(ywin::Button::Left);
    Move(Screen(single, YPoint{10, 5}));
    EXPECT_EQ(lower, 750) << "the drag ended";
    // A right click without a maximum value resets.
    Down(ywin::Button::Right);
    Up(ywin::Button::Right);
    EXPECT_EQ(lower, 100);

    // With a maximum value the right button drags the upper end.
    single.SetValue(nullptr);
    range.SetValue(&value);
    range.SetSecondValue(&maxValue);
    value.SetText("300");
    Move(Screen(range, YPoint{90, 5}));
    Down(ywin::Button::Right);
    // The right press sets the upper end from x 90 as a left press would set the lower end, and
    // the lower value stays at 300 through the drag.
    EXPECT_EQ(upper, 900);
    Move(Screen(range, YPoint{60, 5}));
    EXPECT_EQ(upper, 600);
    Up(ywin::Button::Right);
    EXPECT_EQ(lower, 300);

    // Alt+Home moves the upper end to the start; the range is then exchanged.
    range.SetFocus();
    Run();
    Hold(ywin::VK_MENU, true);
    Key(ywin::VK_HOME);
    Hold(ywin::VK_MENU, false);
    // The upper end went from 600 to 0 while the lower one was 300. The pair then lay reversed and
    // was swapped, which leaves 0 and 300.
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 300);
}

TEST_F(ValueControlTest, ShiftClicksOpenTheTextEntryOnRelease)
{
    int lower = 500;
    int upper = 800;
    IntValue value(IntValue::Reference::Bind(lower), 0, 1000);
    IntValue maxValue(IntValue::Reference::Bind(upper), 0, 1000);
    YTracker& tracker = Place(new YTracker(&window, "t", &value, false, &maxValue, false),
                              YPoint{10, 10}, YSize{101, 20});
    Open();
    TextEntryDouble& entry = TextEntryDouble::Get();

    entry.answer = "420";
    Move(Screen(tracker, YPoint{30, 5}));
    Hold(ywin::VK_SHIFT, true);
    Down(ywin::Button::Left);
    EXPECT_TRUE(entry.captions.empty()) << "the press opens nothing";
    EXPECT_EQ(lower, 500) << "nor moves the value";
    Up(ywin::Button::Left);
    // The release has run the entry and its answer in one go, so the request and the new value can
    // both be checked at once.
    ASSERT_EQ(entry.captions.size(), 1u);
    EXPECT_EQ(entry.captions[0], "Enter new value");
    EXPECT_EQ(entry.texts[0], "500");
    EXPECT_EQ(entry.filters[0], value.GetCharFilter());
    EXPECT_EQ(lower, 420);

    entry.answer = "900";
    // With Shift still held, the right button asks for the second value. The pointer has not moved
    // from the tracker.
    Down(ywin::Button::Right);
    Up(ywin::Button::Right);
    Hold(ywin::VK_SHIFT, false);
    ASSERT_EQ(entry.captions.size(), 2u);
    EXPECT_EQ(entry.captions[1], "Enter new maximum value");
    EXPECT_EQ(upper, 900);

    // Cancel changes nothing; a value button's double click opens the entry too.
    entry.confirm = false;
    // The double records the request but gives no answer, so the value keeps its 420.
    tracker.EditValue(0);
    EXPECT_EQ(lower, 420);
    entry.confirm = true;
    entry.answer = "7";
    int small = 3;
    IntValue smallValue(IntValue::Reference::Bind(small), 0, 1000);
    YValueButton& button =
        Place(new YValueButton(&window, "b", &smallValue), YPoint{10, 50}, YSize{60, 20});
    // The window is already open, so the new button needs an update of the display before it can
    // be clicked.
    window.UpdateDisplay();
    Run();
    Move(Screen(button, YPoint{5, 5}));
    Down(ywin::Button::Left);
    // The release is sent directly and not through Up, which would advance the clock by a second
    // and keep the next press from counting as a double click.
    backend->ButtonUp(ywin::Button::Left);
    Run();
    Down(ywin::Button::Left);
    Up(ywin::Button::Left);
    EXPECT_EQ(small, 7);

    // The text entry's loop may destroy the control: nothing of it is touched then.
    entry.during = [&] { delete &button; };
    entry.answer = "9";
    Move(Screen(tracker, YPoint{30, 5}));
    // Sets the number to something other than the answer "9", so that an answer still carried out
    // would show.
    smallValue.SetText("3");
    YValueButton* doomed = new YValueButton(&window, "d", &smallValue);
    entry.during = [&] { delete doomed; };
    // The control is deleted inside this call, before the answer is given. The value belongs to
    // the test and outlives it, so its unchanged 3 proves that the late answer was dropped.
    doomed->EditValue(0);
    EXPECT_EQ(small, 3);
}

TEST_F(ValueControlTest, ValueButtonsOpenTheListDragOrCycle)
{
    static const char* const five[] = {"one", "two", "three", "four", "five"};
    int index = 4;
    ListValue list(ListValue::Reference::Bind(index), five, 5);
    YValueButton& cycling =
        Place(new YValueButton(&window, "cycle", &list), YPoint{10, 10}, YSize{60, 20});
    // Makes clicks step through the list instead of opening it, although the button also has the
    // option for the list, as checked below.
    cycling.SetOption(YValueButton::CycleOnClick, true);
    int number = 50;
    IntValue many(IntValue::Reference::Bind(number), 0, 99);
    YValueButton& dragging =
        Place(new YValueButton(&window, "drag", &many), YPoint{10, 50}, YSize{60, 20});
    Open();
    // Neither button was told to open a list: the option follows from the number of steps of its
    // value.
    EXPECT_TRUE(cycling.HasOption(YValueButton::MenuOnClick)) << "5 steps: the list";
    EXPECT_FALSE(dragging.HasOption(YValueButton::MenuOnClick)) << "100 steps: a drag";

    // Clicks cycle with wrap-around both ways.
    Move(Screen(cycling, YPoint{5, 5}));
    Down(ywin::Button::Left);
    Up(ywin::Button::Left);
    // Index 4 is the last of five, so one step on wraps to 0. The right click steps back from 0 to
    // 4.
    EXPECT_EQ(index, 0) << "the last step goes to the first";
    Down(ywin::Button::Right);
    Up(ywin::Button::Right);
    EXPECT_EQ(index, 4) << "and back";
    EXPECT_EQ(notes.Take(), 2);

    // Two pixels up at four steps each make the eight steps named below.
    Move(Screen(dragging, YPoint{5, 15}));
    Down(ywin::Button::Left);
    Move(Screen(dragging, YPoint{5, 13}));
    Up(ywin::Button::Left);
    EXPECT_EQ(number, 52) << "eight steps of an integer move it by two";
}

TEST_F(ValueControlTest, TheSwitcherStepsWhileItsUpButtonIsHeld)
{
    int number = 0;
    IntValue value(IntValue::Reference::Bind(number), 0, 100);
    YSwitcher& switcher =
        Place(new YSwitcher(&window, "s", &value), YPoint{10, 10}, YSize{120, 24});
    Open();
    YRepeaterButton* up = switcher.GetUpButton();
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(Ascii(up->GetName()), "Up");
    EXPECT_EQ(up->GetControlType(), YControlTypeNoBackground);
    // The button cannot be reached with Tab, so the focus stays with the switcher itself.
    EXPECT_FALSE(up->Flags().TabStop());

    std::vector<int32_t> changes;
    const YPoint at = up->GetPositionInWindow();
    const YSize size = up->GetCurrentSize();
    Move(YPoint{100 + at.x + size.width / 2, 100 + at.y + size.height / 2});
    Down(ywin::Button::Left);
    // Time passes one millisecond at a time, so that each repeat happens at its own moment. The
    // gaps between the times listed below are 200, 180, 162, 145, 130 and 117, each nine tenths of
    // the one before, rounded down. The next gap of 105 would end at 1039, after the loop: one
    // press and six repeats make 7.
    for (int32_t now = 1; now <= 1000; ++now)
    {
        backend->Advance(1);
        Run();
        if (changes.empty() || number != changes.back())
            changes.push_back(number);
    }
    // Sent directly, without the extra second that Up would let pass after the release.
    backend->ButtonUp(ywin::Button::Left);
    Run();
    // The press and then the repeats at 200, 380, 542, 687, 817 and 934 ms.
    EXPECT_EQ(number, 7);

    // The wheel and the arrow keys step it too; a continuous value steps by its own rule.
    Wheel(switcher, -240);
    EXPECT_EQ(number, 6) << "two steps of an integer move it by one";
    switcher.SetFocus();
    Run();
    Key(ywin::VK_UP);
    EXPECT_EQ(number, 7);
}

TEST_F(ValueControlTest, AValueButtonsClickOffersThePlainListOfSteps)
{
    // The factory is static and applies to later tests too, so it is reset at the end.
    YPopupMenu::SetFactory([]() -> std::unique_ptr<YPopupMenu>
                           { return std::make_unique<MenuDouble>(); });
    static const char* const three[] = {"Low", "Mid", "High"};
    int index = 0;
    ListValue list(ListValue::Reference::Bind(index), three, 3);
    YValueButton& button =
        Place(new YValueButton(&window, "b", &list), YPoint{10, 10}, YSize{60, 20});
    Open();

    Move(Screen(button, YPoint{5, 5}));
    Down(ywin::Button::Left);
    EXPECT_EQ(MenuDouble::last, nullptr) << "the press opens nothing";
    Up(ywin::Button::Left);
    MenuDouble* first = MenuDouble::last;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Items(), "Low Mid High");
    EXPECT_EQ(first->shownOver, &button);
    // The number is the index of the chosen item; -1 reports that the menu was closed without a
    // choice.
    first->Choose(2);
    Run();
    EXPECT_EQ(index, 2);
    EXPECT_EQ(notes.Take(), 1);
    first->Choose(-1);
    Run();
    EXPECT_EQ(index, 2) << "closed without a choice";
    EXPECT_EQ(notes.Take(), 0);

    // The next click's menu replaces the first, which is deleted.
    Down(ywin::Button::Left);
    Up(ywin::Button::Left);
    ASSERT_NE(MenuDouble::last, nullptr);
    // The first menu is gone by now: the old pointer may be compared but no longer followed.
    EXPECT_NE(MenuDouble::last, first);
    EXPECT_EQ(button.GetValueMenu(), MenuDouble::last);
    MenuDouble::last->Choose(0);
    Run();
    EXPECT_EQ(index, 0);
    YPopupMenu::SetFactory(nullptr);
}

// Builds step texts: the given ones, then one-word texts each different.
std::vector<YString> Texts(std::initializer_list<const char*> first, int32_t total)
{
    std::vector<YString> texts;
    for (const char* text : first)
        texts.push_back(YString::FromAnsi(text));
    static const char* const words[] = {"Alpha",   "Bravo",  "Charlie", "Delta",    "Echo",
                                        "Foxtrot", "Golf",   "Hotel",   "India",    "Juliet",
                                        "Kilo",    "Lima",   "Mike",    "November", "Oscar",
                                        "Papa",    "Quebec", "Romeo",   "Sierra",   "Tango"};
    // Fills up to the total from the word list, which has 20 entries, so the total may exceed the
    // given texts by 20 at most. Five given texts and a total of 20 take the first 15 words.
    for (int32_t i = 0; static_cast<int32_t>(texts.size()) < total; ++i)
        texts.push_back(YString::FromAnsi(words[i]));
    return texts;
}

TEST_F(ValueControlTest, LongListsOfStepsWithCommonFirstWordsAreGroupedInColumns)
{
    struct Case
    {
        const char* name;
        std::vector<YString> texts;
        bool grouped;
        // The number of controls in each layout of the menu, in order. They add up to the 20
        // texts: 5 + 15 for the five "Sine" texts and the rest, and 5 + 1 + 14 where bare numbers
        // are among them.
        std::vector<int32_t> columns;
    } cases[] = {
        {"19 steps", Texts({"Sine 1", "Sine 2", "Sine 3", "Sine 4", "Sine 5"}, 19), false, {}},
        {"20 steps", Texts({"Sine 1", "Sine 2", "Sine 3", "Sine 4", "Sine 5"}, 20), true, {5, 15}},
        {"case", Texts({"Sine 1", "SINE 2", "sine 3", "Sine 4", "sINE 5"}, 20), true, {5, 15}},
        {"empty keys",
         Texts({"Sine 1", "Sine 2", "Sine 3", "Sine 4", "Sine 5", "1", "2", "3"}, 20),
         true,
         {5, 1, 14}},
        {"digits", Texts({"1 a", "1 b", "1 c", "1 d", "1 e"}, 20), false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Five texts sharing a first word are grouped at 20 texts but not at 19. Upper and lower
        // case make no difference, and a number as the common first word does not make a group.
        EXPECT_EQ(YControlValue::IsGrouped(c.texts), c.grouped);
        if (!c.grouped)
            continue;
        std::vector<YContent> contents;
        for (const YString& text : c.texts)
            contents.push_back(YContent::FromText(text, 24));
        YSwitcher switcher(nullptr, "wave");
        // The caller owns the window that is returned; here it is examined without being shown.
        std::unique_ptr<YWindow> menu(switcher.CreateGroupedMenu(contents, c.texts));
        EXPECT_EQ(Ascii(menu->GetName()), "waveMenu");
        std::vector<int32_t> columns;
        for (YLayout* layout : menu->GetLayouts())
            columns.push_back(layout->GetControls().Count());
        EXPECT_EQ(columns, c.columns);
        auto* third = dynamic_cast<YButton*>(menu->GetChild(2));
        ASSERT_NE(third, nullptr);
        EXPECT_EQ(Ascii(third->GetName()), "2");
        // A button is named after its step and closes the window with 100 plus that step, so step
        // 2 gives 102. The offset keeps a choice apart from small results that mean no step.
        EXPECT_EQ(third->GetModalValue(), 102);
    }
}

TEST_F(ValueControlTest, TheGroupedWindowSetsTheChosenStepOrLeavesTheValue)
{
    static const char* const names[] = {"Sine 1",  "Sine 2", "Sine 3",  "Sine 4",   "Sine 5",
                                        "Alpha",   "Bravo",  "Charlie", "Delta",    "Echo",
                                        "Foxtrot", "Golf",   "Hotel",   "India",    "Juliet",
                                        "Kilo",    "Lima",   "Mike",    "November", "Oscar"};
    int index = 0;
    ListValue list(ListValue::Reference::Bind(index), names, 20);
    YSwitcher& switcher =
        Place(new YSwitcher(&window, "wave", &list), YPoint{10, 10}, YSize{120, 24});
    Open();

    // A posted call ends the window's loop as a click would.
    auto closeWith = [&](int32_t result)
    {
        Later(
            [result]
            {
                YWindow* shown = YWindows::GetGlobal()->GetWindowSystem()->GetForegroundControl();
                ASSERT_NE(shown, nullptr);
                EXPECT_EQ(Ascii(shown->GetName()), "waveMenu");
                shown->Close(result);
            });
    };
    // A result of 2 is below 100 and so chooses nothing. The 107 further down chooses step 7.
    closeWith(2);
    switcher.ShowValueMenu();
    Run();
    EXPECT_EQ(index, 0);
    EXPECT_EQ(notes.Take(), 0);
    closeWith(107);
    switcher.ShowValueMenu();
    Run();
    EXPECT_EQ(index, 7);
    EXPECT_EQ(notes.Take(), 1);

    // The control deleted by a call of the loop: the choice touches nothing.
    Later([&] { delete &switcher; });
    // Posted after the deletion, so the window closes with a valid choice of step 3 when its
    // control no longer exists. The index staying at 7 shows that the choice was not carried out.
    closeWith(103);
    switcher.ShowValueMenu();
    Run();
    EXPECT_EQ(index, 7);
}

TEST_F(ValueControlTest, TheValueBarCoversTheValuesShareOfTheClientArea)
{
    int number = 50;
    IntValue value(IntValue::Reference::Bind(number), 0, 100);
    YValueButton& button =
        Place(new YValueButton(&window, "b", &value), YPoint{10, 10}, YSize{107, 20});
    YValueButton& none = Place(new YValueButton(&window, "n"), YPoint{10, 40}, YSize{107, 20});
    Open();
    // The expected edges below are counted on these 101 columns, so a change of the frame has to
    // stop the test here.
    ASSERT_EQ(button.GetClientRect().Width(), 101);
    struct Case
    {
        int number;
        // The number of columns the bar covers. 50 of 100 is 50.5 columns and gives 51, 33 is
        // 33.33 and gives 33, and 100 covers all 101.
        int32_t edge;
    } cases[] = {{50, 51}, {0, 0}, {100, 101}, {33, 33}};
    for (const Case& c : cases)
    {
        number = c.number;
        // The number was written past the control, so the control has to be told to read it again
        // before it is painted.
        button.Actualise();
        button.RepaintNow();
        Run();
        YBitmap shown;
        ImageToBitmap(backend->Screenshot(window.Handle()), shown);
        if (c.number == 50)
            WriteArtefact(shown, "value-button-bar.png");
        const YRectangle client = button.GetClientRect();
        const YPoint origin = button.GetOrigin();
        // The rightmost client pixel serves as the colour without a bar. That does not hold at
        // 100, where the bar reaches it; this case is compared with the same pixel of the button
        // without a value.
        const YColor plain = shown.GetColor(origin.x + client.right, origin.y + client.top);
        // Ends as the last column that differs from the plain colour, counted from 1, and stays 0
        // when no bar is painted.
        int32_t edge = 0;
        for (int32_t x = client.left; x <= client.right; ++x)
            if (!SameColor(shown.GetColor(origin.x + x, origin.y + client.top), plain))
                edge = x - client.left + 1;
        if (c.number == 100)
            EXPECT_FALSE(SameColor(plain, shown.GetColor(none.GetOrigin().x + client.right,
                                                         none.GetOrigin().y + client.top)));
        else
            EXPECT_EQ(edge, c.edge) << c.number;
    }
    // Without a value no bar is painted.
    const YPoint origin = none.GetOrigin();
    YBitmap shown;
    ImageToBitmap(backend->Screenshot(window.Handle()), shown);
    EXPECT_TRUE(SameColor(shown.GetColor(origin.x + 1, origin.y + 1),
                          shown.GetColor(origin.x + 99, origin.y + 1)));
}
// Tracker and value button pushed against both ends of their range by the keys, the wheel
// and an absolute drag far past the window's edges: the value stops at the end, each
// change posts once, and input beyond the end posts nothing. The value button's bar then
// covers all or none of its client area.
TEST_F(ValueControlTest, AtTheEndsOfTheRangeFurtherInputChangesAndPostsNothing)
{
    using Input = std::function<void(ValueControlTest&, YControl&)>;
    // The list is played in one go after a single focus change, so that the later keys meet a
    // value already at its end.
    const auto keys = [](std::vector<uint32_t> list) -> Input
    {
        return [=](ValueControlTest& t, YControl& c)
        {
            t.Move(Screen(c, YPoint{5, 5}));
            c.SetFocus();
            t.Run();
            for (uint32_t key : list)
                t.Key(key);
        };
    };
    const auto wheel = [](std::vector<int32_t> deltas) -> Input
    {
        return [=](ValueControlTest& t, YControl& c)
        {
            for (int32_t delta : deltas)
                t.Wheel(c, delta);
        };
    };
    // A press at x 50 of the 101-pixel track, then moves to the window-relative x.
    const auto drag = [](std::vector<int32_t> xs) -> Input
    {
        return [=](ValueControlTest& t, YControl& c)
        {
            // x 50 of the track is 0.5, which is the 500 the value starts with, so the press
            // itself changes nothing. Of the four moves only 5000 and -5000 change the value,
            // hence the two notes expected.
            t.Move(Screen(c, YPoint{50, 10}));
            t.Down(ywin::Button::Left);
            for (int32_t x : xs)
                t.Move(Screen(c, YPoint{x, 10}));
            t.Up(ywin::Button::Left);
        };
    };
    const struct
    {
        const char* name;
        bool tracker;
        Input input;
        double number;
        // The notes expected for the whole input, not for each part. The tracker's first turn of
        // 130 notches is 520 steps, more than the 500 to the top, so that single change is all
        // there is.
        int32_t changes;
    } cases[] = {
        {"tracker, End then further", true,
         keys({ywin::VK_END, ywin::VK_UP, ywin::VK_RIGHT, ywin::VK_END}), 1000, 1},
        {"tracker, Home then further", true,
         keys({ywin::VK_HOME, ywin::VK_DOWN, ywin::VK_LEFT, ywin::VK_HOME}), 0, 1},
        {"tracker, far right and further, then far left", true, drag({5000, 9000, -5000, -9000}), 0,
         2},
        {"tracker, wheel past the top", true, wheel({120 * 130, 120, 240}), 1000, 1},
        // A wheel message carries at most 273 notches; three of 200 reach the top.
        {"value button, wheel past the top", false, wheel({24000, 24000, 24000, 120}), 1000, 3},
        {"value button, Up at the top", false,
         [](ValueControlTest& t, YControl& c)
         {
             // Each turn is 200 notches of one step: 500 goes to 700, 900 and then 1000. That
             // makes three notes, and the two Up keys that follow must add none.
             for (int32_t i = 0; i < 3; ++i)
                 t.Wheel(c, 24000);
             t.Move(Screen(c, YPoint{5, 5}));
             c.SetFocus();
             t.Run();
             t.Key(ywin::VK_UP);
             t.Key(ywin::VK_UP);
         },
         1000, 3},
        {"value button, Down at the bottom", false,
         [](ValueControlTest& t, YControl& c)
         {
             // The mirror of the case above: 500 goes to 300, 100 and 0, and the Down key adds no
             // note.
             for (int32_t i = 0; i < 3; ++i)
                 t.Wheel(c, -24000);
             t.Move(Screen(c, YPoint{5, 5}));
             c.SetFocus();
             t.Run();
             t.Key(ywin::VK_DOWN);
         },
         0, 3},
    };
    YBitmap shown;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        double number = 500;
        auto* value = new DoubleValue(DoubleValue::Reference::Bind(number), 0, 1000);
        value->SetInc(1);
        // The cast gives both branches of the conditional a common type, as a tracker and a value
        // button are different classes.
        YControl* control = c.tracker
                                ? static_cast<YControl*>(new YTracker(&window, "c", value, true))
                                : new YValueButton(&window, "c", value, true);
        ShowInRow(control);
        // Drops what was noted while the control was being shown, which is not part of the input
        // under test.
        notes.Take();
        c.input(*this, *control);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(notes.Take(), c.changes);
        if (!c.tracker)
        {
            control->RepaintNow();
            Run();
            ImageToBitmap(backend->Screenshot(window.Handle()), shown);
            const YRectangle client = control->GetClientRect();
            const YPoint origin = control->GetOrigin();
            const auto at = [&](int32_t x)
            { return shown.GetColor(origin.x + x, origin.y + client.top); };
            // The bar's colour at the left end of the client area differs from the
            // plain one exactly when the value is at its top.
            const bool fullLeft = !SameColor(at(client.left), at(client.right + 1));
            // The column just right of the client area belongs to the frame and is never covered
            // by the bar. If both the first and the last client column differ from it, the bar
            // runs the whole width.
            const bool fullRight = !SameColor(at(client.right), at(client.right + 1));
            EXPECT_EQ(fullLeft, c.number == 1000);
            EXPECT_EQ(fullRight, c.number == 1000);
            if (c.number == 1000)
                WriteArtefact(shown, "value-button-at-its-top.png");
        }
        // The value was handed over with the control, so this ends both, and the next case starts
        // again from 500.
        delete control;
        Run();
    }
}

} // namespace
