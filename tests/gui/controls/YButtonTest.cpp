/*
 * Drives buttons, repeaters, check boxes, caption buttons and a gradient panel as a user or a
 * loader would, and checks what they notify, store and draw. A typical test places controls in the
 * fixture's window, lets the listener watch them, opens the window, and then sends mouse, key and
 * clock input through the headless backend. After each step the message loop is run until it is
 * idle, because notifications are posted and reach the listener later than the input that caused
 * them. Results are then read from the listener's log, from the variables the controls are bound
 * to, or from pixels of a screenshot. The fixture holds the window, the placed controls and the
 * log, so a test that runs several cases must empty the controls and the log between them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/YEventProcessor.h"
#include "foundation/YException.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YStatic.h"
#include "platform/YWinConstants.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/RendererModel.h"
#include "tests/gui/controls/ContentTestSupport.h"
#include "tests/gui/controls/LiveWindowSupport.h"

namespace
{
// Counts the clicks and change notifications of buttons and boxes, by name, in order.
class Heard : public YEventTarget
{
public:
    // Hooks both notifications, so the log also shows their order: a switching button gives
    // "b0:change b0:click", one that does not switch just "b0:click".
    void Watch(YButton& button)
    {
        button.onButtonClick.AddHandler(this, &Heard::Click);
        button.onChange.AddHandler(this, &Heard::Change);
    }
    void Watch(YCheckBox& box) { box.onChange.AddHandler(this, &Heard::Change); }
    void Click(const YOnClickParams& click) { Add(click.sender, "click", click.x, click.y); }
    void Change(const YOnNotifyParams& change) { Add(change.sender, "change", 0, 0); }
    // Joins the entries with single spaces and empties the log, so each call returns what arrived
    // since the last one. The points in where are left alone; a test that reads them clears them
    // itself.
    std::string Take()
    {
        std::string joined;
        for (const std::string& s : seen)
            joined += (joined.empty() ? "" : " ") + s;
        seen.clear();
        return joined;
    }
    std::vector<std::string> seen;
    std::vector<YPoint> where;

private:
    // Builds one entry such as "ok:click" from the sender's name, or "?:click" when the sender is
    // no control. The sender must still be alive on delivery. Points are kept for clicks alone, so
    // an index into where counts clicks and not log entries.
    void Add(YObject* sender, const char* kind, int32_t x, int32_t y)
    {
        auto* control = dynamic_cast<YControl*>(sender);
        seen.push_back((control != nullptr ? Ascii(control->GetName()) : "?") + ":" + kind);
        if (std::string(kind) == "click")
            where.push_back(YPoint{x, y});
    }
};

// A window at (100, 100) whose controls the test places: a control at (x, y) in it lies
// at (103 + x, 103 + y) on the screen.
class YButtonTest : public LiveTest
{
protected:
    YButtonTest() : window(&style, YSize{300, 200}) {}

    // Takes ownership of the control; the reference returned is good until owned is cleared or the
    // control erased from it. Growing to the minimal size is switched off so that the given size,
    // on which Centre and the pixel checks rely, is not enlarged to fit the content.
    template <class Control> Control& Place(Control* control, YPoint position, YSize size)
    {
        control->SetPositionInParent(position);
        control->StoreSize(size);
        control->Flags().SetGrowToMinimalSize(false);
        owned.emplace_back(control);
        return *control;
    }
    void Open()
    {
        window.Open(YPoint{100, 100});
        Run();
    }
    // Messages, then the posted notifications, until nothing is left.
    void Run()
    {
        // The pending events are processed inside the condition, and the comma expression makes
        // that part true, so the loop settles once more after every batch: a handler may have
        // caused new messages. When nothing is pending the && stops first and the loop ends.
        do
            Settle();
        while (YEventProcessor::GetGlobal().GetPendingCount() > 0 &&
               (YEventProcessor::GetGlobal().ProcessPendingEvents(), true));
    }
    // Gives the screen point in the middle of a control. The 100s are the window's position, so
    // this holds only for windows placed at (100, 100). A 60 x 20 button placed at (10, 10) lies
    // at 13 in the window, which gives (100 + 13 + 30, 100 + 13 + 10) = (143, 123).
    static YPoint Centre(YControl& control)
    {
        const YPoint at = control.GetPositionInWindow();
        const YSize size = control.GetCurrentSize();
        return YPoint{100 + at.x + size.width / 2, 100 + at.y + size.height / 2};
    }
    // Leaves the left button down, so a test can look at the held state before it calls Release,
    // which may be at another point.
    void Press(YPoint screen)
    {
        backend->MouseMove(screen);
        backend->ButtonDown(ywin::Button::Left);
        Run();
    }
    void Release(YPoint screen)
    {
        backend->MouseMove(screen);
        backend->ButtonUp(ywin::Button::Left);
        Run();
    }
    void ClickOn(YControl& control)
    {
        Press(Centre(control));
        Release(Centre(control));
        backend->Advance(1000); // the next press is no double click
    }
    // Sends one half of an Enter stroke and runs the loop, so that the effects of the press and of
    // the release can be checked apart.
    void Enter(bool down)
    {
        if (down)
            backend->KeyDown(ywin::VK_RETURN);
        else
            backend->KeyUp(ywin::VK_RETURN);
        Run();
    }

    // Members are destroyed from the last to the first: the listener, then the placed controls,
    // then the window. The controls thus go while their parent window still exists.
    LiveWindow window;
    std::vector<std::unique_ptr<YControl>> owned;
    Heard heard;
};

// The name is used as the text too, so a button with an empty name also shows no text. The caller
// decides who deletes it: Place takes it over, or it is left to its parent window.
YButton* NewButton(YControl* parent, const char* name)
{
    return new YButton(parent, YString::FromAnsi(name),
                       YContent::FromText(YString::FromAnsi(name), 24));
}

// Runs a table of click sequences on three buttons that share one integer. Member i stands for the
// value i, and the group starts at 1, so the middle button is the first choice. In the
// unswitchable case two clicks on b0 take the value from 1 to 0 and then to -1, which is no
// member's value.
TEST_F(YButtonTest, RadioGroupsSwitchByTheSharedValue)
{
    const struct
    {
        const char* name;
        bool unswitchable;
        bool firstSwitchable;
        std::vector<int32_t> clicks; // the members clicked, in order
        int32_t value;               // the group value afterwards
        const char* notifications;
    } cases[] = {
        {"another member becomes the choice", false, true, {0}, 0, "b0:change b0:click"},
        {"the choice clicked again stays",
         false,
         true,
         {0, 0},
         0,
         "b0:change b0:click b0:change b0:click"},
        {"an unswitchable choice lets the group go",
         true,
         true,
         {0, 0},
         -1,
         "b0:change b0:click b0:change b0:click"},
        {"the current choice clicked", false, true, {1}, 1, "b1:change b1:click"},
        {"a member that does not switch only clicks", false, false, {0}, 1, "b0:click"},
        {"across the group",
         false,
         true,
         {2, 0, 1},
         1,
         "b2:change b2:click b0:change b0:click b1:change b1:click"},
    };
    bool opened = false;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The buttons keep a pointer to this variable, which is new in every pass. They are
        // therefore deleted at the end of the pass, before it goes out of scope.
        int32_t value = 1;
        YButton* buttons[3];
        for (int32_t i = 0; i < 3; ++i)
        {
            const std::string name = "b" + std::to_string(i);
            buttons[i] =
                &Place(NewButton(&window, name.c_str()), YPoint{10 + 70 * i, 10}, YSize{60, 20});
            buttons[i]->SetSwitchable(i != 0 || c.firstSwitchable);
            buttons[i]->SetUnswitchable(c.unswitchable);
            heard.Watch(*buttons[i]);
        }
        // SetGroup needs the next member, so the links are made in a second loop, once all three
        // buttons exist. The remainder closes the ring: 0 to 1, 1 to 2, 2 back to 0.
        for (int32_t i = 0; i < 3; ++i)
            buttons[i]->SetGroup(&value, i, buttons[(i + 1) % 3]);
        // The window is opened in the first pass only. Later passes put new buttons into a window
        // that is already shown, so its display is updated instead before they can be clicked.
        if (!opened)
            Open();
        else
        {
            window.UpdateDisplay();
            Run();
        }
        opened = true;
        for (int32_t member : c.clicks)
            ClickOn(*buttons[member]);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(heard.Take(), c.notifications);
        // The switched state must agree with the shared value for every member, not just the one
        // clicked. With -1 no index matches, so all three are expected off.
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(buttons[i]->IsSwitched(), i == c.value) << i;
        // Deletes the buttons while value is still alive, then runs the loop so that nothing from
        // this pass is left for the next one.
        owned.clear();
        Run();
    }
}

// Follows one switchable button through two full clicks, a press released elsewhere, and a last
// click whose coordinates are checked. The change is reported before the click, so a click handler
// finds the new state already set.
TEST_F(YButtonTest, TogglesFlipAndAPressMovedOffDoesNotClick)
{
    YButton& toggle = Place(NewButton(&window, "toggle"), YPoint{10, 10}, YSize{60, 20});
    toggle.SetSwitchable(true);
    heard.Watch(toggle);
    Open();
    ClickOn(toggle);
    EXPECT_TRUE(toggle.IsSwitched());
    EXPECT_TRUE(toggle.GetDrawState() & YDrawStateClicked) << "switched looks pressed";
    ClickOn(toggle);
    EXPECT_FALSE(toggle.IsSwitched());
    EXPECT_EQ(heard.Take(), "toggle:change toggle:click toggle:change toggle:click");

    // Held: drawn pressed until the release, which off the button does not click.
    Press(Centre(toggle));
    EXPECT_TRUE(toggle.IsDrawnPressed());
    // The point is off the button, which ends near (172, 132) on the screen. The release ends the
    // pressed look but must neither flip the switch nor add anything to the log.
    Release(YPoint{250, 250});
    EXPECT_FALSE(toggle.IsDrawnPressed());
    EXPECT_FALSE(toggle.IsSwitched());
    EXPECT_EQ(heard.Take(), "");
    // Press and Release were called directly here, without the pause ClickOn adds, so the clock is
    // moved on by hand to keep the next press from being a double click.
    backend->Advance(1000);

    // The click carries the release point in window coordinates.
    heard.where.clear();
    ClickOn(toggle);
    // A fatal check, since the next line reads the first element.
    ASSERT_EQ(heard.where.size(), 1u);
    // The middle of the button is 10 + 60 / 2 = 40 across and 10 + 20 / 2 = 20 down from the place
    // it was given; the 3 is the offset of placed controls inside the window.
    EXPECT_EQ(heard.where[0], (YPoint{40 + 3, 20 + 3}));
}

// Enter works on the default button in two halves: the press only makes it look pressed, and the
// release sends the click if this button saw the press. The default button also reports font
// number 1.
TEST_F(YButtonTest, EnterClicksOnlyAfterItsOwnPress)
{
    YButton& button = Place(NewButton(&window, "ok"), YPoint{10, 10}, YSize{60, 20});
    heard.Watch(button);
    button.SetDefault();
    Open();
    EXPECT_EQ(button.GetFontNumber(), 1);

    Enter(true);
    EXPECT_TRUE(button.IsDrawnPressed());
    EXPECT_EQ(heard.Take(), "");
    Enter(false);
    EXPECT_FALSE(button.IsDrawnPressed());
    EXPECT_EQ(heard.Take(), "ok:click");

    // A release whose press went elsewhere (it opened this window) does nothing.
    Enter(false);
    EXPECT_EQ(heard.Take(), "");

    // The focused button takes Enter itself.
    button.SetFocus();
    Run();
    Enter(true);
    Enter(false);
    // The button is now both focused and the default. A single click in the log shows that one
    // Enter stroke is not handled once for each role.
    EXPECT_EQ(heard.Take(), "ok:click");
}

// Checks the repeat times to the millisecond against the backend's clock, then the lower limit of
// the interval, then what happens when mouse and Enter hold the button together.
TEST_F(YButtonTest, ARepeaterClicksWhileHeldAtShrinkingIntervals)
{
    YRepeaterButton& repeater =
        Place(new YRepeaterButton(&window, YString("repeat"), YContent::FromText(YString("+"), 24)),
              YPoint{10, 10}, YSize{40, 20});
    heard.Watch(repeater);
    Open();

    std::vector<int32_t> times;
    int32_t now = 0;
    // Notes the value of now at each click. A local struct cannot use the variables of the
    // function around it, so it reaches them through pointers, which must be set before the first
    // click.
    struct Clock : YEventTarget
    {
        void Tick(const YOnClickParams&) { times->push_back(*now); }
        std::vector<int32_t>* times;
        int32_t* now;
    } clock;
    clock.times = &times;
    clock.now = &now;
    repeater.onButtonClick.AddHandler(&clock, &Clock::Tick);

    Press(Centre(repeater));
    // The clock goes forward one millisecond at a time with the loop run in between, so each click
    // is recorded under the millisecond it fell in. The click of the press itself was recorded
    // before the loop, with now still 0.
    for (now = 1; now <= 1000; ++now)
    {
        backend->Advance(1);
        Run();
    }
    // The press clicks at once; then after 200, 180, 162, 145, 130 and 117 ms.
    EXPECT_EQ(times, (std::vector<int32_t>{0, 200, 380, 542, 687, 817, 934}));
    // Each interval is nine tenths of the one before, rounded down: 162 gives 145, and 145 gives
    // 130. After the click at 934 the next interval is 105, which would end at 1039, past the 1000
    // ms of the loop, so seven clicks are expected.
    const int32_t before = static_cast<int32_t>(times.size());
    Release(Centre(repeater));
    backend->Advance(500);
    Run();
    EXPECT_EQ(static_cast<int32_t>(times.size()), before) << "the release stops it";
    EXPECT_FALSE(repeater.Flags().TimerRunning());

    // The interval never goes below the minimum.
    repeater.currentInterval = 41;
    // The timer handler is called directly, with no button held. Nine tenths of 41 is 36 when
    // rounded down, which is below the limit, so the interval becomes 40.
    repeater.OnTimer();
    EXPECT_EQ(repeater.currentInterval, 40);
    // Leaves no timer running from the direct call, so the next part starts from an idle button.
    repeater.StopTimer();
    Run();

    // Enter pressed while the mouse holds it neither clicks nor restarts; releasing
    // either stops the repeat, the other's release then does nothing.
    repeater.SetFocus();
    Run();
    times.clear();
    now = 0;
    // This press gives the first click at once. The first interval of 200 ms is then split into
    // two halves of 100, with Enter pressed between them.
    Press(Centre(repeater));
    backend->Advance(100);
    Run();
    Enter(true);
    EXPECT_EQ(times.size(), 1u);
    backend->Advance(100);
    Run();
    // Only 200 ms have passed since the mouse press. Had Enter started the repeat anew, the second
    // click would not be due until 300 ms.
    EXPECT_EQ(times.size(), 2u) << "the first interval ran on";
    // The mouse button is still down here, yet letting go of Enter stops the timer. The 500 ms
    // that follow are longer than any interval, so a repeat still running would show.
    Enter(false);
    EXPECT_FALSE(repeater.Flags().TimerRunning());
    backend->Advance(500);
    Run();
    EXPECT_EQ(times.size(), 2u);
    Release(Centre(repeater));
    EXPECT_EQ(times.size(), 2u);
    EXPECT_FALSE(repeater.Flags().TimerRunning());
}

// First checks what each standard kind sets up, on buttons without a window, then uses two of them
// in a modal window to see which one ends it.
TEST_F(YButtonTest, StandardButtonsAndModalValues)
{
    const struct
    {
        int32_t kind;
        const char* text;
        int32_t icon;
        int32_t modalValue;
    } kinds[] = {{0, "Ok", 29, 1}, {1, "Cancel", 28, 2},  {2, "Close", 28, 2}, {3, "Yes", 29, 3},
                 {4, "No", 28, 4}, {5, "Process", 38, 0}, {6, "", -1, 0},      {-1, "", -1, 0}};
    // Kinds 6 and -1 lie outside the known range. They still give a content object that can be
    // read, with empty text and no icon, and a modal value of 0.
    for (const auto& k : kinds)
    {
        SCOPED_TRACE(k.kind);
        YButton button(nullptr, YString("b"), static_cast<YStandardButton>(k.kind));
        const YContent content = button.GetContent();
        EXPECT_EQ(Ascii(content->text), k.text);
        EXPECT_EQ(content->alignment, 0);
        EXPECT_EQ(content->textFlags, 8);
        // The image number counts only when the content's image is a standard icon; otherwise -1
        // stands for no icon, to match the table.
        EXPECT_EQ(content->imageKind == YContentData::StdIconImage ? content->image.number : -1,
                  k.icon);
        EXPECT_EQ(button.GetModalValue(), k.modalValue);
        EXPECT_EQ(button.GetStandardKind(), k.kind);
    }

    // "Process" does not end the dialog; "Ok" ends it with 1 after posting its click.
    YButton& process = Place(new YButton(&window, YString("process"), YStandardButton::Process),
                             YPoint{10, 10}, YSize{60, 20});
    YButton& ok = Place(new YButton(&window, YString("ok"), YStandardButton::Ok), YPoint{80, 10},
                        YSize{60, 20});
    heard.Watch(process);
    heard.Watch(ok);
    window.Create(YPoint{100, 100});
    // ShowModal does not return until the window is ended, so the clicks have to be queued
    // beforehand and run inside its loop. The lambda may capture locals by reference because it
    // runs while this function is still waiting in that call.
    Later(
        [&]
        {
            ClickOn(process);
            EXPECT_EQ(heard.Take(), "process:click");
            ClickOn(ok);
        });
    const int32_t result = window.ShowModal(nullptr);
    // The modal loop may end before the click of "ok" is delivered, so the loop is run once more
    // before the log is read.
    Run();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(heard.Take(), "ok:click");
}

// Loads one attribute at a time into a fresh button and checks the option it sets. Flags go by the
// low byte of the number: 256 is 0x100 with a low byte of 0, so off, while a number too large is
// held at 0x7FFFFFFF, whose low byte is 0xFF, so on. For showbackground the effect is seen in the
// control type, 6 with a background and 1 without.
TEST_F(YButtonTest, XmlOptionsAndTheBackground)
{
    const struct
    {
        const char* name;
        const char* value;
        std::function<void(YButton&)> check;
    } cases[] = {
        {"showbackground", "0", [](YButton& b) { EXPECT_EQ(b.GetControlType(), 1); }},
        {"showbackground", "1", [](YButton& b) { EXPECT_EQ(b.GetControlType(), 6); }},
        {"showbackground", "256", [](YButton& b) { EXPECT_EQ(b.GetControlType(), 1); }},
        {"showbackground", "99999999999999999999",
         [](YButton& b) { EXPECT_EQ(b.GetControlType(), 6) << "held at 2^31 - 1"; }},
        {"switchable", "1", [](YButton& b) { EXPECT_TRUE(b.IsSwitchable()); }},
        {"unswitchable", "1", [](YButton& b) { EXPECT_TRUE(b.IsUnswitchable()); }},
        // Each attribute sets its own option alone, on for a number whose low byte is not 0.
        {"switchable", "3",
         [](YButton& b)
         {
             // Three has its two lowest bits set, but turns on just the named option; the number
             // is not copied into the option bits. The cases with 8 and 2 check the same for other
             // bits.
             EXPECT_TRUE(b.IsSwitchable());
             EXPECT_FALSE(b.IsUnswitchable());
         }},
        {"switchable", "8",
         [](YButton& b)
         {
             EXPECT_TRUE(b.IsSwitchable());
             EXPECT_FALSE(b.IsDefault());
         }},
        {"switchable", "0", [](YButton& b) { EXPECT_FALSE(b.IsSwitchable()); }},
        {"unswitchable", "2",
         [](YButton& b)
         {
             EXPECT_TRUE(b.IsUnswitchable());
             EXPECT_FALSE(b.IsSwitchable());
             EXPECT_FALSE(b.HasOption(YButton::HasSwitchedContent));
         }},
        {"unswitchable", "128", [](YButton& b) { EXPECT_TRUE(b.IsUnswitchable()); }},
        {"unswitchable", "256", [](YButton& b) { EXPECT_FALSE(b.IsUnswitchable()); }},
        {"unswitchable", "99999999999",
         [](YButton& b) { EXPECT_TRUE(b.IsUnswitchable()) << "held at 2^31 - 1"; }},
        {"switched", "1", [](YButton& b) { EXPECT_TRUE(b.IsSwitched()); }},
        {"switchedvalue", "7", [](YButton& b) { EXPECT_EQ(b.GetSwitchedValue(), 7); }},
        {"unswitchedvalue", "-4", [](YButton& b) { EXPECT_EQ(b.GetUnswitchedValue(), -4); }},
        {"modalvalue", "cancel", [](YButton& b) { EXPECT_EQ(b.GetModalValue(), 2); }},
        {"default", "1",
         [](YButton& b)
         {
             EXPECT_TRUE(b.IsDefault());
             EXPECT_EQ(b.GetFontNumber(), 1);
         }},
        {"default", "0", [](YButton& b) { EXPECT_FALSE(b.IsDefault()); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        // A new button for every case, so an option set by one row cannot make a later row pass.
        YButton& button = Place(NewButton(&window, "b"), YPoint{10, 10}, YSize{60, 20});
        YXMLItem element(YString("button"));
        element.SetAttribute(YString::FromAnsi(c.name), YString::FromAnsi(c.value));
        // Every element also carries a text, which replaces the button's first text "b". This
        // shows that the attribute under test does not keep the others from being read.
        element.SetAttribute(YString("text"), YString("Go"));
        button.LoadFromXml(element);
        EXPECT_EQ(Ascii(button.GetContent()->text), "Go");
        c.check(button);
        owned.clear();
    }
}

// A button without background fills itself with the highlight colour only when pressed,
// hot, or shaded while idle.
TEST_F(YButtonTest, AButtonWithoutBackgroundDrawsItsOwnHighlight)
{
    YButton& button = Place(NewButton(&window, "flat"), YPoint{10, 10}, YSize{60, 20});
    button.SetDrawBackground(false);
    // Records the fills it is asked for instead of painting them, so DrawBackground can be called
    // directly and the window need not be opened.
    ContentDrawer drawer;
    button.DrawBackground(drawer);
    EXPECT_TRUE(drawer.fills.empty()) << "idle draws nothing";
    button.SetOption(YButton::ShadeIdle, true);
    button.DrawBackground(drawer);
    ASSERT_EQ(drawer.fills.size(), 1u);
    const YColor shape = ContentDrawer::StdColour(1);
    // The highlight's alpha is scaled by 10 / 256 when shaded idle; an alpha of 255 would give 256
    // * 10 / 256 = 10. The rectangle includes its last row and column, so 60 x 20 ends at 59 and
    // 19.
    EXPECT_EQ(drawer.fills[0].colour.alpha, ((shape.alpha + 1) * 10) >> 8);
    EXPECT_EQ(drawer.fills[0].rectangle, (YRectangle{0, 0, 59, 19}));
    button.Switch(true);
    button.SetSwitchable(true);
    drawer.fills.clear();
    // Half opacity for the drawing state, which the fill has to apply on top of the highlight's
    // own alpha.
    drawer.stateAlpha = 128;
    button.Switch(true);
    button.DrawBackground(drawer);
    ASSERT_EQ(drawer.fills.size(), 1u);
    // Pressed, the factor is 230 in place of 10, though ShadeIdle is still set, and the colour is
    // inverted channel by channel. Alpha is scaled twice, rounding down each time: 255 would give
    // 230, and then 231 * 128 / 256 = 115. One combined scaling could round differently.
    const uint8_t pressedAlpha = static_cast<uint8_t>(((shape.alpha + 1) * 230) >> 8);
    EXPECT_EQ(drawer.fills[0].colour,
              (YColor{uint8_t(255 - shape.blue), uint8_t(255 - shape.green),
                      uint8_t(255 - shape.red), uint8_t(((pressedAlpha + 1) * 128) >> 8)}));
}
// --- Radio members and check boxes deleted while their group lives ---

TEST_F(YButtonTest, AMemberDeletedLeavesItsGroup)
{
    // Builds a ring of three radio buttons and a group of three check boxes, then deletes the
    // middle one of each while the rest stay in use.
    int32_t value = 0;
    YButton* buttons[3];
    for (int32_t i = 0; i < 3; ++i)
    {
        const std::string name = "b" + std::to_string(i);
        buttons[i] =
            &Place(NewButton(&window, name.c_str()), YPoint{10 + 70 * i, 10}, YSize{60, 20});
        buttons[i]->SetSwitchable(true);
    }
    for (int32_t i = 0; i < 3; ++i)
        buttons[i]->SetGroup(&value, i, buttons[(i + 1) % 3]);
    YCheckBoxGroup group;
    YCheckBox* boxes[3];
    for (int32_t i = 0; i < 3; ++i)
    {
        const std::string name = "c" + std::to_string(i);
        boxes[i] = &Place(new YCheckBox(&window, YString::FromAnsi(name.c_str())),
                          YPoint{10 + 70 * i, 50}, YSize{60, 20});
        boxes[i]->SetGroup(&group);
    }
    Open();
    ClickOn(*boxes[1]);
    EXPECT_EQ(group.current, boxes[1]);

    // The page is rebuilt without the middle ones.
    for (auto it = owned.begin(); it != owned.end();)
        it = (it->get() == buttons[1] || it->get() == boxes[1]) ? owned.erase(it) : it + 1;
    Run();
    // The ring closes over the gap: 0, whose next was the deleted button, now points to 2. The
    // check-box group drops its member too, and since that box was the current one, current
    // becomes null and no other box takes its place.
    EXPECT_EQ(buttons[0]->GetNextInGroup(), buttons[2]);
    EXPECT_EQ(group.members.Count(), 2);
    EXPECT_EQ(group.current, nullptr);

    // Clicking the others walks only live members.
    ClickOn(*buttons[2]);
    ClickOn(*buttons[0]);
    // Both remaining buttons were clicked, 2 and then 0, so the value went to 2 and back to 0. A
    // link still leading to the deleted button would have been followed on the way.
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(buttons[0]->IsSwitched());
    ClickOn(*boxes[2]);
    ClickOn(*boxes[0]);
    EXPECT_EQ(boxes[0]->GetState(), 1);
    EXPECT_EQ(boxes[2]->GetState(), 0);
    EXPECT_EQ(group.current, boxes[0]);
}

// Goes from single boxes bound to a variable, through starting values out of range, to a group in
// which exactly one box stays on once one was clicked.
TEST_F(YButtonTest, CheckBoxesToggleBindAndGroup)
{
    // Three states cycle; two states go on from off and off from anything else.
    const struct
    {
        const char* name;
        bool threeState;
        int8_t start;
        std::vector<int32_t> after; // the state after each toggle
    } toggles[] = {
        {"three states", true, 0, {1, 2, 0, 1}},
        {"two states", false, 0, {1, 0, 1}},
        {"two states from grayed", false, 2, {0, 1}},
        {"three states from grayed", true, 2, {0, 1}},
    };
    for (const auto& t : toggles)
    {
        SCOPED_TRACE(t.name);
        // The box works on this variable through a pointer. It is declared before the box and so
        // outlives it.
        int8_t variable = t.start;
        YCheckBox box(nullptr, YString("box"), YContent::FromText(YString("x"), 24),
                      YValueHolder<int8_t>::Bound(&variable));
        box.SetThreeState(t.threeState);
        heard.Watch(box);
        EXPECT_EQ(box.GetState(), t.start);
        std::string expectedChanges;
        for (int32_t state : t.after)
        {
            box.Toggle();
            EXPECT_EQ(box.GetState(), state);
            EXPECT_EQ(variable, state) << "the bound variable holds it";
            expectedChanges += (expectedChanges.empty() ? "" : " ") + std::string("box:change");
        }
        // Delivers the posted changes while the box still exists, because the listener reads the
        // sender's name. One change is expected for each toggle.
        Run();
        EXPECT_EQ(heard.Take(), expectedChanges);
    }

    // A plain starting value is held to 0 to 2; a bound variable outside that range
    // shows as off, toggles to on, and only direct callers of the state image hear of it.
    YCheckBox clamped(nullptr, YString("c"), YContent::Create(), YValueHolder<int8_t>(9));
    EXPECT_EQ(clamped.GetState(), 2);
    EXPECT_EQ(clamped.GetDefaultState(), 2);
    int8_t stored = 7;
    YCheckBox& odd =
        Place(new YCheckBox(&window, YString("odd"), YContent::FromText(YString("x"), 24),
                            YValueHolder<int8_t>::Bound(&stored)),
              YPoint{10, 10}, YSize{60, 20});
    Open();
    // The variable holds 7 and the box reads as off without writing to it; the later click is what
    // turns the 7 into 1.
    EXPECT_EQ(odd.GetState(), 0);
    uint8_t opacity = 0;
    EXPECT_THROW(odd.GetStateImage(stored, opacity), YException);
    // Draws the box while its variable still holds 7, to show that painting gets by without the
    // exception the direct call has just raised.
    odd.Invalidate();
    Run();
    ClickOn(odd);
    EXPECT_EQ(stored, 1);
    Run();
    heard.Take();

    // A group of three boxes: the box changed last is on; toggling it leaves it on and
    // still notifies.
    YCheckBoxGroup group;
    YCheckBox* boxes[3];
    for (int32_t i = 0; i < 3; ++i)
    {
        boxes[i] =
            &Place(new YCheckBox(&window, YString::FromAnsi(("g" + std::to_string(i)).c_str())),
                   YPoint{10 + 70 * i, 50}, YSize{60, 20});
        boxes[i]->SetGroup(&group);
        heard.Watch(*boxes[i]);
    }
    // The window has been open since the box before, so the three new boxes are brought in by
    // updating its display.
    window.UpdateDisplay();
    Run();
    auto states = [&] {
        return std::vector<int32_t>{boxes[0]->GetState(), boxes[1]->GetState(),
                                    boxes[2]->GetState()};
    };
    ClickOn(*boxes[1]);
    EXPECT_EQ(states(), (std::vector<int32_t>{0, 1, 0}));
    ClickOn(*boxes[1]);
    EXPECT_EQ(states(), (std::vector<int32_t>{0, 1, 0}));
    ClickOn(*boxes[2]);
    EXPECT_EQ(states(), (std::vector<int32_t>{0, 0, 1}));
    // Three clicks give three changes. The second one on g1 is reported although its state stayed
    // at 1, while g1 being turned off by the click on g2 is not reported for g1.
    EXPECT_EQ(heard.Take(), "g1:change g1:change g2:change");

    // Binding to another variable that holds the same value is a change: the group
    // follows.
    int8_t other = 0;
    // Box 0 is off and the new variable also holds 0, so the state itself does not differ. The
    // group still makes box 0 its current one, which writes 1 into the variable and turns box 2
    // off.
    boxes[0]->SetChecked(YValueHolder<int8_t>::Bound(&other));
    EXPECT_EQ(group.current, boxes[0]);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(states(), (std::vector<int32_t>{1, 0, 0}));
    // Enter toggles on the press; its release does nothing.
    boxes[2]->SetFocus();
    Run();
    Enter(true);
    EXPECT_EQ(states(), (std::vector<int32_t>{0, 0, 1}));
    Enter(false);
    EXPECT_EQ(states(), (std::vector<int32_t>{0, 0, 1}));
}

// Covers two sources besides the int8_t variable: a plain bool by its address, and a pair of
// functions for a state that has no plain address to bind, such as an atomic.
TEST_F(YButtonTest, CheckBoxesBindToFlagsAndAccessors)
{
    // A plain flag: a click writes it, and a change of the flag shows.
    bool flag = false;
    YCheckBox& plain = Place(new YCheckBox(&window, YString("plain"),
                                           YContent::FromText(YString("x"), 24)),
                             YPoint{10, 10}, YSize{60, 20});
    plain.BindFlag(&flag);
    heard.Watch(plain);
    // An atomic flag through its accessors, as a flag the audio thread reads.
    std::atomic<bool> shared{true};
    YCheckBox& accessed = Place(new YCheckBox(&window, YString("accessed"),
                                              YContent::FromText(YString("y"), 24)),
                                YPoint{10, 40}, YSize{60, 20});
    // The first function is called to read the state and the second to write it, so the box
    // touches the atomic only through load and store.
    accessed.SetCheckedAccess([&shared] { return shared.load(); },
                              [&shared](bool on) { shared.store(on); });
    Open();
    EXPECT_EQ(plain.GetState(), 0);
    EXPECT_EQ(accessed.GetState(), 1);
    ClickOn(plain);
    EXPECT_TRUE(flag);
    EXPECT_EQ(heard.Take(), "plain:change");
    ClickOn(accessed);
    EXPECT_FALSE(shared.load());
    // Both sources are changed without telling the boxes. The states that follow are right only if
    // each box reads its source when asked and keeps no copy.
    flag = false;
    shared.store(true);
    EXPECT_EQ(plain.GetState(), 0);
    EXPECT_EQ(accessed.GetState(), 1);
    // A plain state goes through the accessor; binding a variable drops it.
    accessed.SetState(0);
    EXPECT_FALSE(shared.load());
    int8_t variable = 1;
    accessed.SetChecked(YValueHolder<int8_t>::Bound(&variable));
    shared.store(false);
    // The variable holds 1 and the flag is false, so a state of 1 shows that the box now reads the
    // variable. The click after it writes the variable in the same way.
    EXPECT_EQ(accessed.GetState(), 1);
    ClickOn(accessed);
    EXPECT_EQ(variable, 0);
    EXPECT_FALSE(shared.load());
}

// The room for the mark: the style's check-box icon size across.
class BoxStyle : public FlatStyle
{
public:
    // Every other size is 0, so the icon's 16 is all the style adds to the sizes measured in the
    // test below.
    int32_t GetSize(int32_t id) override { return id == YStyleSizeCheckBoxIconSize ? 16 : 0; }
};

// Uses a box with no parent and no window, given its style by hand, to check its measurements, its
// attributes and the way its state is saved and restored.
TEST(CheckBoxes, LeaveTheStylesRoomAndReadTheirXml)
{
    BoxStyle style;
    YCheckBox box(nullptr, YString("box"), YContent::FromText(YString(), 24));
    box.SetStyle(&style);
    int32_t width = -1;
    int32_t height = -1;
    box.GetMinimalSize(width, height);
    // The text is empty, so the minimal width is the room for the mark alone.
    EXPECT_EQ(width, 16);
    YRectangle inner{0, 0, 99, 19};
    YRectangle client{2, 0, 99, 19};
    box.AddDecorationSize(inner, client);
    // Both rectangles have their left edge moved by 16 and keep their own start: 0 becomes 16, and
    // 2 becomes 18.
    EXPECT_EQ(inner.left, 16);
    EXPECT_EQ(client.left, 18);

    YXMLItem element(YString("checkbox"));
    element.SetAttribute(YString("threestate"), YString("1"));
    element.SetAttribute(YString("default"), YString("2"));
    element.SetAttribute(YString("check"), YString("1"));
    element.SetAttribute(YString("text"), YString("Mute"));
    box.LoadFromXml(element);
    EXPECT_TRUE(box.IsThreeState());
    EXPECT_EQ(box.GetDefaultState(), 2);
    // The same low-byte rule as for the button's flags: 256 turns the third state off, while 2 and
    // 3 turn it on.
    for (auto [number, on] : {std::pair{"2", true}, {"0", false}, {"256", false}, {"3", true}})
    {
        YXMLItem option(YString("checkbox"));
        option.SetAttribute(YString("threestate"), YString::FromAnsi(number));
        box.LoadFromXml(option);
        EXPECT_EQ(box.IsThreeState(), on) << "threestate=" << number;
    }
    // The elements in the loop held nothing but threestate, so the full element is loaded again
    // before its state and text are checked.
    box.LoadFromXml(element);
    EXPECT_EQ(box.GetState(), 1);
    EXPECT_EQ(Ascii(box.GetContent()->text), "Mute");

    // The state file keeps the state; one without it gives the default state, and so does
    // a state no box can show.
    YXMLItem stored(YString("state"));
    EXPECT_TRUE(box.StoreState(stored));
    // Moves the state away from the stored 1, so that reading 1 afterwards can only come from the
    // restore.
    box.SetState(0);
    box.RestoreState(stored);
    EXPECT_EQ(box.GetState(), 1);
    YXMLItem empty(YString("state"));
    box.RestoreState(empty);
    EXPECT_EQ(box.GetState(), 2);
    YXMLItem odd(YString("state"));
    odd.SetAttribute(YString("check"), YString("7"));
    // The box already stands at its default state of 2. It is set to 1 first, so that ending at 2
    // proves the default was applied for the stored 7.
    box.SetState(1);
    box.RestoreState(odd);
    EXPECT_EQ(box.GetState(), 2);
    box.Toggle();
    EXPECT_EQ(box.GetState(), 0);
    // The state changes have posted notifications, and there is no fixture here to run the loop.
    // They are processed while the box is still alive.
    YEventProcessor::GetGlobal().ProcessPendingEvents();

    YButton toggle(nullptr, YString("toggle"), -1);
    toggle.SetSwitchable(true);
    toggle.Switch(true);
    YXMLItem switched(YString("state"));
    EXPECT_TRUE(toggle.StoreState(switched));
    toggle.Switch(false);
    toggle.RestoreState(switched);
    EXPECT_TRUE(toggle.IsSwitched());
    box.SetStyle(nullptr);
}

// A caption button's control hands its switched state to the caption button and calls
// its handlers at once.
TEST(CaptionButtons, TheActionWritesTheStateAndCallsTheHandlersAtOnce)
{
    YCaptionButton captionButton(3, true);
    // Keeps the caption button passed with each click, which lets the test check both how often
    // the handler ran and for which button.
    struct Listener : YEventTarget
    {
        void OnClick(const YCaptionButtonClickParams& click) { seen.push_back(click.button); }
        std::vector<YCaptionButton*> seen;
    } listener;
    captionButton.onClick.AddHandler(&listener, &Listener::OnClick);
    bool state = false;
    // The action writes the control's switched state through this pointer, so the variable has to
    // outlive the calls below.
    captionButton.boundState = &state;

    YButton button(nullptr, YString("Button0"), 3);
    button.SetSwitchable(true);
    button.Switch(true);
    // The control finds its caption button through an attachment. Without one the action returns
    // without writing or calling anything, although the control is switched on.
    YControl::CaptionButtonAction(&button);
    EXPECT_TRUE(listener.seen.empty()) << "no caption button attached yet";
    EXPECT_FALSE(state);

    button.GetAttachments().Attach(YCaptionButton::ControlTag, &captionButton, 1);
    YControl::CaptionButtonAction(&button);
    EXPECT_TRUE(state);
    // No events are processed between the action and this check, so a handler that was merely
    // posted would not have been counted yet.
    ASSERT_EQ(listener.seen.size(), 1u);
    EXPECT_EQ(listener.seen[0], &captionButton);
    button.Switch(false);
    YControl::CaptionButtonAction(&button);
    EXPECT_FALSE(state);
    EXPECT_EQ(listener.seen.size(), 2u);
    // A null control is accepted and leads to no action.
    YControl::CaptionButtonAction(nullptr);
    // The attached caption button is a local of this test, so the link is taken away before either
    // object is destroyed.
    button.GetAttachments().Remove(YCaptionButton::ControlTag);
}
// The flat style with fonts: font 0 of 5-pixel characters with 3 x 4 glyph marks, font 1
// (bold) of 7-pixel characters with 5 x 6 marks; the text colour opaque white.
class FontStyle : public FlatStyle
{
public:
    FontStyle()
    {
        fonts[1].advance = 7;
        fonts[1].maskWidth = 5;
        fonts[1].maskHeight = 6;
    }
    // Any number other than 1 gets the normal font. The pointer leads into this object, so the
    // style has to outlive every control that draws with it.
    YFont* GetFont(int32_t id, YControl*, YDrawState) override { return &fonts[id == 1 ? 1 : 0]; }
    YColor GetColor(int32_t id, YControl*, YDrawState) override
    {
        return id == 0 ? YColor{255, 255, 255, 255} : YColor{};
    }
    FakeFont fonts[2];
};

// A window of a static, a button held down, a default button and check boxes in their
// three states: each shows the style's colour of its type and drawing state, and the
// default button's text is drawn in the bold font.
TEST_F(YButtonTest, TheControlsShowTheirTypesAndStatesOnTheScreen)
{
    // Declared before the window that uses it, and so destroyed after it.
    FontStyle fontStyle;
    LiveWindow shownWindow(&fontStyle, YSize{260, 100}, "Shown");
    // The window owns these and deletes them with itself.
    auto add = [](YControl* control, YPoint at, YSize size) -> YControl&
    {
        // Does the placing part of Place but leaves out owned, which would otherwise delete these
        // controls as well as their window.
        control->SetPositionInParent(at);
        control->StoreSize(size);
        control->Flags().SetGrowToMinimalSize(false);
        return *control;
    };
    YControl& label = add(new YStatic(&shownWindow, YString("label"), YContent::Create()),
                          YPoint{10, 10}, YSize{60, 20});
    // The empty name gives the button no text, so no glyph can fall on the points sampled further
    // down.
    auto& held =
        static_cast<YButton&>(add(NewButton(&shownWindow, ""), YPoint{80, 10}, YSize{60, 20}));
    auto& ok = static_cast<YButton&>(
        add(new YButton(&shownWindow, YString("ok"), YContent::FromText(YString("Ok"), 24)),
            YPoint{150, 10}, YSize{80, 20}));
    ok.SetDefault();
    YCheckBox* boxes[3];
    for (int32_t i = 0; i < 3; ++i)
    {
        boxes[i] = &static_cast<YCheckBox&>(
            add(new YCheckBox(&shownWindow, YString::FromAnsi(("box" + std::to_string(i)).c_str()),
                              YContent::Create(), YValueHolder<int8_t>(static_cast<int8_t>(i))),
                YPoint{10 + 70 * i, 50}, YSize{60, 20}));
    }
    shownWindow.Open(YPoint{100, 100});
    Run();
    // Centre can be used although this is another window, because it too was opened at (100, 100).
    // The button is held until the end of the test, so the screenshot shows it pressed.
    Press(Centre(held));
    ASSERT_TRUE(held.IsDrawnPressed());
    backend->MouseMove(YPoint{90, 90}); // off the window: nothing is hot
    Run();

    YBitmap shown;
    ImageToBitmap(backend->Screenshot(shownWindow.Handle()), shown);
    WriteArtefact(shown, "controls-content.png");
    // Turns a point in a control into a point of the screenshot, which covers the window, by
    // adding the control's origin.
    auto colourAt = [&](const YControl& control, int32_t x, int32_t y)
    {
        const YPoint origin = control.GetOrigin();
        return shown.GetColor(origin.x + x, origin.y + y);
    };
    const YColor windowColour = FlatStyle::ColourOf(YControlTypeWindow, shownWindow.GetDrawState());
    // The static is blended over the window behind it, so its expected colour is worked out from
    // both. The buttons and boxes below are compared with their style colour as it is.
    const YColor labelColour =
        Model::BlendColour(int(YColorOp::Alphablend), windowColour,
                           FlatStyle::ColourOf(YControlTypeStatic, label.GetDrawState()), 255);
    EXPECT_TRUE(SameColor(colourAt(label, 1, 1), labelColour));
    EXPECT_TRUE(held.GetDrawState() & YDrawStateClicked);
    for (YControl* control :
         std::initializer_list<YControl*>{&held, &ok, boxes[0], boxes[1], boxes[2]})
    {
        SCOPED_TRACE(Ascii(control->GetName()));
        const YColor expected =
            FlatStyle::ColourOf(control->GetControlType(), control->GetDrawState());
        // For the 60 x 20 controls these are the first and last pixel and two points just inside,
        // so a box drawn too small or shifted fails.
        for (const YPoint p : {YPoint{0, 0}, YPoint{1, 1}, YPoint{59, 19}, YPoint{2, 18}})
            EXPECT_TRUE(SameColor(colourAt(*control, p.x, p.y), expected)) << p.x << " " << p.y;
    }
    // Makes sure the style gives the two states different colours; otherwise the comparison above
    // could not tell a pressed button from an idle one.
    EXPECT_FALSE(SameColor(FlatStyle::ColourOf(YControlTypeButton, held.GetDrawState()),
                           FlatStyle::ColourOf(YControlTypeButton, ok.GetDrawState())))
        << "the held button looks pressed";

    // The text's glyph marks: two characters of the bold font's 5 x 6 marks (the normal
    // font's are 3 x 4), light on the button's colour.
    const YColor buttonColour = FlatStyle::ColourOf(YControlTypeButton, ok.GetDrawState());
    // Counts the pixels of the button that differ from its background. Two bold characters mark 2
    // * 30 = 60 pixels, where the normal font would mark 2 * 12 = 24, so the count tells which
    // font was used.
    int32_t marked = 0;
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 80; ++x)
        {
            const YColor c = colourAt(ok, x, y);
            if (!SameColor(c, buttonColour))
            {
                ++marked;
                EXPECT_GE(c.green, 250) << Describe(c);
            }
        }
    EXPECT_EQ(marked, 2 * 5 * 6);
    Release(Centre(held));
}
// The flat style with standard colours: colour n is (20 n, 100, 200 - 10 n, 255).
class ColourStyle : public FlatStyle
{
public:
    // For number 5 this gives blue 100, green 100 and red 150. The cast keeps the low eight bits,
    // so blue wraps from number 13 on; the numbers compared in the test below run from 2 to 7.
    YColor GetColor(int32_t id, YControl*, YDrawState) override
    {
        return YColor{uint8_t(20 * id), 100, uint8_t(200 - 10 * id), 255};
    }
};

// On the screen a gradient panel shows its four one-pixel lines with their factors and
// inside them the gradient from its first colour in the top row to its second in the
// bottom row.
TEST_F(YButtonTest, AGradientPanelOnTheScreen)
{
    ColourStyle colours;
    LiveWindow shownWindow(&colours, YSize{120, 80}, "Gradient");
    auto* panel = new YPanelGradient(&shownWindow, YString("panel"), YContent::Create());
    panel->SetPositionInParent(YPoint{10, 10});
    panel->StoreSize(YSize{60, 40});
    panel->Flags().SetGrowToMinimalSize(false);
    // Each line gets a number of its own, so two lines drawn in each other's colour would be
    // noticed. The top and right factors and the two gradient colours are left as the panel sets
    // them; the checks below expect 1 for the factors and colours 3 and 4.
    panel->leftLineIndex = 5;
    panel->topLineIndex = 6;
    panel->rightLineIndex = 7;
    panel->bottomLineIndex = 2;
    panel->leftFactor = 2.0F;
    panel->bottomFactor = 0.5F;
    shownWindow.Open(YPoint{100, 100});
    Run();
    YBitmap shown;
    ImageToBitmap(backend->Screenshot(shownWindow.Handle()), shown);
    WriteArtefact(shown, "gradient-panel.png");

    // Works out a line's expected colour: each channel times the factor, cut to a whole number and
    // held at 255. Colour 5 with factor 2 goes from (100, 100, 150) to (200, 200, 255), as 300 is
    // too large; colour 2 with factor 0.5 goes from (40, 100, 180) to (20, 50, 90).
    auto colour = [&](int32_t n, float factor)
    {
        const YColor c{uint8_t(20 * n), 100, uint8_t(200 - 10 * n), 255};
        auto f = [factor](uint8_t v)
        {
            const float p = float(v) * factor;
            return p >= 255.0F ? uint8_t{255} : uint8_t(p);
        };
        return YColor{f(c.blue), f(c.green), f(c.red), 255};
    };
    // The panel's client rectangle in the window, lines included.
    const YPoint o = panel->GetOrigin();
    // This rectangle is relative to the panel, so the origin is added. Its right and bottom edges
    // are the last pixels inside, which is why the loops below include them.
    const YRectangle r = panel->GetClientControlRect();
    const int32_t left = o.x + r.left;
    const int32_t top = o.y + r.top;
    const int32_t right = o.x + r.right;
    const int32_t bottom = o.y + r.bottom;
    auto at = [&](int32_t x, int32_t y) { return shown.GetColor(x, y); };
    // Lines and gradient are blended over the window's colour (the panel draws no
    // background of its own).
    const YColor under = FlatStyle::ColourOf(YControlTypeWindow, shownWindow.GetDrawState());
    auto over = [&](YColor c)
    { return Model::BlendColour(int(YColorOp::Alphablend), under, c, 255); };
    // The loop ranges settle who owns the corners: the left line has both of its corners, the top
    // line has the upper right one, and the right line has the lower right one. The bottom line
    // lies between the two side lines.
    for (int32_t y = top; y <= bottom; ++y)
        EXPECT_TRUE(SameColor(at(left, y), over(colour(5, 2.0F)))) << "left " << y;
    for (int32_t x = left + 1; x <= right; ++x)
        EXPECT_TRUE(SameColor(at(x, top), over(colour(6, 1.0F)))) << "top " << x;
    for (int32_t y = top + 1; y <= bottom; ++y)
        EXPECT_TRUE(SameColor(at(right, y), over(colour(7, 1.0F)))) << "right " << y;
    for (int32_t x = left + 1; x < right; ++x)
        EXPECT_TRUE(SameColor(at(x, bottom), over(colour(2, 0.5F)))) << "bottom " << x;
    // The gradient: the light colour in its first row, the dark one in its last (within
    // the gradient kernel's own rounding of 2), each row one colour.
    auto Near = [](YColor a, YColor b)
    {
        // Allows a difference of 2 in either direction for each colour channel, while alpha has to
        // match exactly.
        auto close = [](int32_t x, int32_t y) { return x - y <= 2 && y - x <= 2; };
        return close(a.blue, b.blue) && close(a.green, b.green) && close(a.red, b.red) &&
               a.alpha == b.alpha;
    };
    for (int32_t x = left + 1; x < right; ++x)
    {
        EXPECT_TRUE(Near(at(x, top + 1), over(colour(3, 1.0F)))) << x;
        EXPECT_TRUE(Near(at(x, bottom - 1), over(colour(4, 1.0F)))) << x;
        // Compares each pixel with the first one inside the left line, exactly and not within the
        // tolerance, since a row is one colour whatever its rounding. The fatal check stops at the
        // first difference instead of reporting one failure for every pixel.
        for (int32_t y = top + 1; y < bottom; ++y)
            ASSERT_TRUE(SameColor(at(x, y), at(left + 1, y))) << x << " " << y;
    }
}
} // namespace
