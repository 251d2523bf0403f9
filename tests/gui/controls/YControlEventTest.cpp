#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/controls/YControl.h"
#include "gui/controls/YWindow.h"
#include "platform/YWinConstants.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/controls/LiveWindowSupport.h"

namespace
{

// The keyboard shortcuts that ran, as their keys.
class ShortcutLog : public YEventTarget
{
public:
    void Add(YControl& control, uint32_t key, uint8_t mask, bool subset, uint8_t phase)
    {
        YKeyboardShortcut entry;
        entry.keyCode = key;
        entry.modifierMask = mask;
        entry.minimum = subset ? 1 : 0;
        entry.keyDown = phase;
        entry.target = this;
        entry.method = YHandlerMethodOf<YOnKeyboardShortcutParams>(&ShortcutLog::Fired);
        entry.invoker = &YInvokeHandler<YOnKeyboardShortcutParams>;
        control.shortcuts.AddHandlerEntry(entry);
    }
    void Fired(const YOnKeyboardShortcutParams& record)
    {
        keys += static_cast<char>(record.keyCode);
    }
    std::string keys;
};

// A window at (100, 100) of 300 x 200 whose layout area starts 3 pixels in: a at (10, 10)
// and b at (60, 40), 100 x 60 each and overlapping, and a link at (200, 20). On the
// screen a alone lies at (150, 130), b alone at (240, 190), both at (190, 160), the link
// at (320, 140), nothing at (280, 250).
class Routing : public LiveTest
{
protected:
    Routing()
        : window(&style, YSize{300, 200}), a(&window, "a", YPoint{10, 10}, YSize{100, 60}),
          b(&window, "b", YPoint{60, 40}, YSize{100, 60}),
          link(&window, "link", YPoint{200, 20}, YSize{60, 30})
    {
        link.Flags().SetLink(true);
        for (YControl* control : std::initializer_list<YControl*>{&window, &a, &b, &link})
            clicks.Watch(*control);
        window.Open(YPoint{100, 100});
        Settle();
    }

    // The pointer back on empty space, what it caused forgotten; the next press is no
    // double click.
    void Rest()
    {
        backend->Advance(1000);
        backend->MouseMove(Nothing);
        Settle();
        for (ProbeControl* probe : {&a, &b, &link})
            probe->events.clear();
        clicks.Take();
    }
    void Press(YPoint screen, ywin::Button button = ywin::Button::Left)
    {
        backend->MouseMove(screen);
        backend->ButtonDown(button);
        Settle();
    }
    void Release(YPoint screen, ywin::Button button = ywin::Button::Left)
    {
        backend->MouseMove(screen);
        backend->ButtonUp(button);
        Settle();
    }
    void Key(uint32_t key)
    {
        backend->KeyDown(key);
        backend->KeyUp(key);
        Settle();
    }

    static constexpr YPoint OnA{150, 130};
    static constexpr YPoint OnB{240, 190};
    static constexpr YPoint OnLink{320, 140};
    static constexpr YPoint Nothing{280, 250};

    LiveWindow window;
    ProbeControl a;
    ProbeControl b;
    ProbeControl link;
    ClickLog clicks;
};

// Input sequences as a user gives them: which events each control handled, and the
// clicks that followed.
TEST_F(Routing, MouseInputGoesToTheControlUnderThePointerOrHoldingIt)
{
    const struct
    {
        const char* name;
        std::function<void()> input;
        const char* aCodes;
        const char* bCodes;
        const char* clicked;
    } cases[] = {
        {"a press and release inside", [&] { Press(OnA), Release(OnA); }, "11 9 0 9 3", "",
         "a:click"},
        {"the release outside", [&] { Press(OnA), Release(Nothing); }, "11 9 0 9 3", "", ""},
        {"held by a over b", [&] { Press(OnA), Release(OnB); }, "11 9 0 9 3", "", ""},
        {"the earlier child wins where they overlap",
         [&] {
             Press({190, 160}), Release({190, 160});
         },
         "11 9 0 9 3", "", "a:click"},
        // A release with no press on the control goes back up to the window.
        {"a release without its press", [&] { Press(Nothing), Release(OnA); }, "11 9", "",
         "Window:click"},
        {"the right button on b",
         [&]
         {
             Press(OnB, ywin::Button::Right);
             Release(OnB, ywin::Button::Right);
         },
         "17", "11 9 16 1 9 4", "b:right"},
        {"a link", [&] { Press(OnLink), Release(OnLink); }, "", "17", "link:press link:click"},
        // A double click nobody takes comes again as a press.
        {"a double click",
         [&]
         {
             Press(OnA), Release(OnA);
             backend->ButtonDown(ywin::Button::Left);
             backend->ButtonUp(ywin::Button::Left);
             Settle();
         },
         // After a release the hover is taken up again: the next event enters again.
         "11 9 16 0 9 3 11 6 0 3", "", "a:click a:double Window:double a:click"},
    };
    for (const auto& c : cases)
    {
        Rest();
        c.input();
        EXPECT_EQ(a.Codes(), c.aCodes) << c.name;
        EXPECT_EQ(b.Codes(), c.bCodes) << c.name;
        EXPECT_EQ(clicks.Take(), c.clicked) << c.name;
        // Nothing keeps holding the mouse or a button afterwards.
        EXPECT_EQ(window.GetMouseHolder(), nullptr) << c.name;
        for (const YControl* control : std::initializer_list<const YControl*>{&a, &b, &link})
            EXPECT_FALSE(control->Flags().LeftButtonHeld()) << c.name;
    }
}

TEST_F(Routing, TheHoverChainFollowsThePointer)
{
    Rest();
    backend->MouseMove(OnA);
    Settle();
    EXPECT_EQ(window.GetHoveredChild(), &a);
    EXPECT_TRUE(a.Flags().Hovered());
    backend->MouseMove(OnB);
    Settle();
    EXPECT_EQ(window.GetHoveredChild(), &b);
    EXPECT_FALSE(a.Flags().Hovered());
    EXPECT_EQ(a.Codes(), "11 9 12");
    EXPECT_EQ(b.Codes(), "11 9");
    // The pointer leaving the window clears the chain.
    backend->MouseMove(YPoint{700, 700});
    Settle();
    EXPECT_EQ(window.GetHoveredChild(), nullptr);
    EXPECT_FALSE(window.Flags().Hovered());
    EXPECT_EQ(b.Codes(), "11 9 12");
}

// A press nothing took counts as handled where the window swallows presses, unless the
// control under it takes no part in its parent's state: the window then handles the press.
TEST_F(Routing, SwallowedPressesStopAtTheControlUnlessItIgnoresItsParent)
{
    window.Flags().SetMovable(false);
    const struct
    {
        bool swallow;
        bool ignoreParent;
        int32_t result;
        bool windowHeld;
    } cases[] = {
        {true, false, 1, false},
        {true, true, 1, true},
        {false, false, 0, true},
        {false, true, 0, true},
    };
    for (const auto& c : cases)
    {
        window.Flags().SetSwallowPresses(c.swallow);
        a.Flags().SetIgnoreParentEnable(c.ignoreParent);
        YControlEvent press;
        press.code = YControlEvent::LeftPress;
        press.x = 50;
        press.y = 30;
        EXPECT_EQ(window.DispatchEvent(press), c.result) << c.swallow << c.ignoreParent;
        EXPECT_EQ(window.Flags().LeftButtonHeld(), c.windowHeld) << c.swallow << c.ignoreParent;
        YControlEvent release = press;
        release.code = YControlEvent::LeftRelease;
        window.DispatchEvent(release);
        window.Flags().SetLeftButtonHeld(false);
    }
}

TEST_F(Routing, TabAndTheArrowsMoveTheFocusAndTheirReleasesAreTaken)
{
    EXPECT_EQ(window.GetFocusedControl(), &a) << "the first control takes the focus";
    const struct
    {
        uint32_t key;
        bool shift;
        const YControl* focused;
    } cases[] = {
        {ywin::VK_TAB, false, &b},   {ywin::VK_TAB, false, &link},
        {ywin::VK_TAB, false, &a}, // round the ring
        {ywin::VK_TAB, true, &link}, {ywin::VK_RIGHT, false, &a},
        {ywin::VK_UP, false, &link},
    };
    for (const auto& c : cases)
    {
        backend->SetKeyState(ywin::VK_SHIFT, c.shift);
        Key(c.key);
        EXPECT_EQ(window.GetFocusedControl(), c.focused) << c.key << " " << c.shift;
        EXPECT_TRUE(c.focused->IsFocused());
    }
    backend->SetKeyState(ywin::VK_SHIFT, false);
    // The release alone is taken, with nothing moved.
    YControlEvent release;
    release.code = YControlEvent::KeyRelease;
    release.key = ywin::VK_TAB;
    EXPECT_EQ(window.DispatchEvent(release), 1);
    EXPECT_EQ(window.GetFocusedControl(), &link);
    // A control that takes the key keeps the focus.
    link.onEvent = [](const YControlEvent& event) { return event.code == 13 ? 1 : 0; };
    Key(ywin::VK_TAB);
    EXPECT_EQ(window.GetFocusedControl(), &link);
}

TEST_F(Routing, EscapeCancelsAWindowThatClosesOnEscapeWhenItMayClose)
{
    static int32_t asked;
    static bool answer;
    asked = 0;
    YControl::SetQuestionHook(
        [](YControl*, const YString& question, std::function<void(bool)> then)
        {
            ++asked;
            EXPECT_EQ(Ascii(question), "Are you sure you want to close the application?");
            then(answer);
        });
    const struct
    {
        bool closeOnEscape;
        bool confirm;
        bool yes;
        int32_t result;
        bool closed;
    } cases[] = {
        {false, false, false, 0, false},
        {true, true, false, 1, false},
        {true, false, false, 1, true},
    };
    for (const auto& c : cases)
    {
        window.Flags().SetCloseOnEscape(c.closeOnEscape);
        window.Flags().SetConfirmClose(c.confirm);
        answer = c.yes;
        asked = 0;
        YControlEvent escape;
        escape.code = YControlEvent::KeyPress;
        escape.key = ywin::VK_ESCAPE;
        EXPECT_EQ(window.DispatchEvent(escape), c.result) << c.closeOnEscape << c.confirm;
        EXPECT_EQ(asked, c.confirm ? 1 : 0);
        EXPECT_EQ(!window.IsWindowShown(), c.closed) << c.closeOnEscape << c.confirm;
        EXPECT_EQ(!window.Flags().Shown(), c.closed);
    }
    YControl::SetQuestionHook(nullptr);
}

// Shortcuts of phase 1 come before the focused control, those of phase 0 after it left the
// key; subset shortcuts take more modifiers; the buttons never count.
TEST_F(Routing, ShortcutsRunBeforeOrAfterTheFocusedControl)
{
    ShortcutLog log;
    log.Add(window, 'P', 0, false, 1);
    log.Add(window, 'Q', 0, false, 0);
    log.Add(window, 'S', 16, true, 0);
    log.Add(window, 'E', 16, false, 0);
    const struct
    {
        uint32_t key;
        bool ctrl;
        bool shift;
        bool aTakesKeys;
        const char* fired;
        bool aSawPress;
    } cases[] = {
        {'P', false, false, true, "P", false}, {'Q', false, false, false, "Q", true},
        {'Q', false, false, true, "", true},   {'S', true, true, false, "S", true},
        {'E', true, true, false, "", true},    {'E', true, false, false, "E", true},
    };
    for (const auto& c : cases)
    {
        a.events.clear();
        log.keys.clear();
        a.onEvent = [&](const YControlEvent& event)
        { return c.aTakesKeys && event.code >= 13 ? 1 : 0; };
        backend->SetKeyState(ywin::VK_CONTROL, c.ctrl);
        backend->SetKeyState(ywin::VK_SHIFT, c.shift);
        // A button held makes no difference.
        backend->SetKeyState(ywin::VK_LBUTTON, true);
        Key(c.key);
        EXPECT_EQ(log.keys, c.fired) << char(c.key) << c.ctrl << c.shift;
        bool sawPress = false;
        for (const YControlEvent& event : a.events)
            sawPress = sawPress || (event.code == 13 && event.key == c.key);
        EXPECT_EQ(sawPress, c.aSawPress) << char(c.key);
    }
    backend->SetKeyState(ywin::VK_CONTROL, false);
    backend->SetKeyState(ywin::VK_SHIFT, false);
    backend->SetKeyState(ywin::VK_LBUTTON, false);
    // The release of a phase-0 key counts as handled and runs nothing.
    a.onEvent = nullptr;
    log.keys.clear();
    YControlEvent release;
    release.code = YControlEvent::KeyRelease;
    release.key = 'Q';
    EXPECT_EQ(window.DispatchEvent(release), 1);
    Settle();
    EXPECT_EQ(log.keys, "");
}

TEST_F(Routing, F1ShowsTheHelpOfTheControlUnderThePointerWhoeverTookTheKey)
{
    a.onEvent = [](const YControlEvent&) { return 1; };
    backend->MouseMove(OnB);
    Settle();
    Key(ywin::VK_F1);
    EXPECT_EQ(b.helps, 1);
    EXPECT_EQ(a.helps, 0);
    EXPECT_FALSE(a.events.empty());
    window.Flags().SetContextHelpKey(false);
    Key(ywin::VK_F1);
    EXPECT_EQ(b.helps, 1);
}

TEST_F(Routing, DroppedFilesReachTheNearestControlThatTakesThem)
{
    window.SetAcceptsFiles(true);
    ProbeControl inner(&b, "inner", YPoint{10, 10}, YSize{40, 30});
    window.UpdateDisplay();
    Settle();
    b.Flags().SetAcceptsDroppedFiles(true);
    b.takesFiles = true;
    // Over the inner control of b, below a.
    backend->MouseMove(YPoint{185, 180});
    Settle();
    ASSERT_EQ(window.FindControlAt(85, 80), &inner);
    Settle();
    ASSERT_TRUE(backend->DropFiles({"/tmp/a.wav"}));
    Settle();
    EXPECT_EQ(b.dropped, (std::vector<std::string>{"/tmp/a.wav"}));
    // Nothing takes them: the window lets them go.
    b.Flags().SetAcceptsDroppedFiles(false);
    b.dropped.clear();
    EXPECT_FALSE(window.DispatchDropFiles(YList<YString>()));
    EXPECT_TRUE(b.dropped.empty());
}

TEST_F(Routing, ADialogThatClosesOnDeactivationStaysWhileItsOwnDialogShows)
{
    for (const bool ownDialog : {false, true})
    {
        LiveWindow dialog(&style, YSize{120, 80}, "Dialog");
        dialog.Flags().SetCloseOnDeactivate(true);
        dialog.Create(YPoint{500, 100});
        dialog.ShowModeless(&window);
        Settle();
        LiveWindow inner(&style, YSize{60, 40}, "Inner");
        if (ownDialog)
        {
            inner.Create(YPoint{700, 100});
            inner.ShowModeless(&dialog);
            Settle();
        }
        backend->FocusElsewhere();
        Settle();
        EXPECT_EQ(dialog.IsWindowShown(), ownDialog);
        EXPECT_EQ(dialog.GetModalResult(), ownDialog ? 0 : 2);
    }
}

// A panel emptied while its window lives: what is left still forms the window's tab ring, Tab
// goes round it, and the window's destruction meets no control that went with the panel.
TEST_F(LiveTest, TabGoesRoundWhatIsLeftOnceANestedPanelWasEmptied)
{
    auto* window = new LiveWindow(&style, YSize{300, 200});
    auto* first = new ProbeControl(window, "first", YPoint{10, 10}, YSize{40, 20});
    auto* panel = new ProbeControl(window, "panel", YPoint{60, 10}, YSize{200, 120});
    auto* inner = new ProbeControl(panel, "inner", YPoint{0, 0}, YSize{100, 60});
    new ProbeControl(inner, "deep1", YPoint{0, 0}, YSize{40, 20});
    new ProbeControl(inner, "deep2", YPoint{50, 0}, YSize{40, 20});
    new ProbeControl(panel, "sibling", YPoint{0, 70}, YSize{40, 20});
    auto* last = new ProbeControl(window, "last", YPoint{10, 150}, YSize{40, 20});
    window->Open(YPoint{100, 100});
    window->UpdateTabOrder();
    Settle();
    first->SetFocus();

    EXPECT_FALSE(panel->DeleteContents(0));
    EXPECT_EQ(panel->GetChildCount(), 0);
    // The ring, both ways, holds exactly the controls left.
    std::vector<std::string> ring;
    const YControl* at = window;
    do
    {
        ring.push_back(Ascii(at->GetName()));
        ASSERT_EQ(at->GetNextInTabOrder()->GetPreviousInTabOrder(), at) << ring.back();
        at = at->GetNextInTabOrder();
    } while (at != window && ring.size() < 10);
    EXPECT_EQ(ring, (std::vector<std::string>{"Window", "first", "panel", "last"}));

    const struct
    {
        bool shift;
        const YControl* focused;
    } presses[] = {
        {false, panel}, {false, last}, {false, first}, {true, last}, {true, panel}, {true, first},
    };
    for (const auto& press : presses)
    {
        backend->SetKeyState(ywin::VK_SHIFT, press.shift);
        backend->KeyDown(ywin::VK_TAB);
        backend->KeyUp(ywin::VK_TAB);
        Settle();
        EXPECT_EQ(window->GetFocusedControl(), press.focused) << press.shift;
    }
    backend->SetKeyState(ywin::VK_SHIFT, false);
    delete window;
}

} // namespace
