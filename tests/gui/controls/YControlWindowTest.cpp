#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/controls/YControl.h"
#include "gui/controls/YWindow.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/controls/LiveWindowSupport.h"

namespace
{

// The state files the windows read and wrote through the hooks, as "load name" and
// "save name result"; the loads can say that they placed the window.
struct StateFiles
{
    static inline std::vector<std::string> log;
    static inline bool placesWindow = false;

    StateFiles()
    {
        log.clear();
        placesWindow = false;
        YControl::SetStateFileHooks(
            YControl::StateFileHooks{[](YControl* window)
                                     {
                                         log.push_back("load " + Ascii(window->GetName()));
                                         window->Flags().SetPositionRestored(placesWindow);
                                     },
                                     [](YControl* window)
                                     {
                                         log.push_back("save " + Ascii(window->GetName()) + " " +
                                                       std::to_string(window->GetModalResult()));
                                     }});
    }
    ~StateFiles() { YControl::SetStateFileHooks(YControl::StateFileHooks{}); }
};

// A main window at (100, 100) of 300 x 200 with one control, and a dialog of 120 x 80.
class Windows : public LiveTest
{
protected:
    Windows()
        : window(&style, YSize{300, 200}), a(&window, "a", YPoint{10, 10}, YSize{100, 60}),
          dialog(&style, YSize{120, 80}, "Dialog")
    {
        window.Open(YPoint{100, 100});
        dialog.Create(YPoint{600, 100});
        Settle();
    }

    // The dialog shown modally over the owner, then what the user does while it runs, then
    // the posted calls: the result its continuation heard, -1 when none ran.
    int32_t RunDialog(YControl* owner, const std::function<void()>& meanwhile)
    {
        int32_t heard = -1;
        dialog.ShowModal(owner, [&heard](int32_t result) { heard = result; });
        meanwhile();
        Settle();
        return heard;
    }

    // Whether the control got a press, or a key, since its events were cleared.
    static bool Got(const ProbeControl& control, uint32_t code)
    {
        for (const YControlEvent& event : control.events)
        {
            if (event.code == code)
                return true;
        }
        return false;
    }

    LiveWindow window;
    ProbeControl a;
    LiveWindow dialog;
};

TEST_F(Windows, ACreatedWindowIsATopLevelWindowOfAtLeastOnePixel)
{
    const struct
    {
        int32_t type;
        int32_t becomes;
    } cases[] = {{YControlTypeControl, YControlTypeWindow},
                 {YControlTypeStatic, YControlTypeStatic},
                 {YControlTypeEmpty, YControlTypeWindow}};
    for (const auto& c : cases)
    {
        YWindow made("Made");
        made.SetStyle(&style);
        made.SetControlType(c.type);
        made.CreateWindow(&window, "Made", 1, YPoint{40, 50}, YSize{0, 0});
        EXPECT_EQ(made.GetControlType(), c.becomes) << c.type;
        EXPECT_EQ(made.GetSize(), (YSize{1, 1}));
        EXPECT_EQ(made.GetCaptionType(), YCaptionTypeLarge);
        EXPECT_EQ(made.GetOwner(), &window);
        EXPECT_EQ(window.GetOwnedWindows().Count(), 1);
        EXPECT_FALSE(made.Flags().TabStop());
        EXPECT_TRUE(made.IsResizableX() && made.IsResizableY());
        EXPECT_TRUE(made.IsNativeWindowCreated());
        EXPECT_TRUE(manager->IsTopLevelWindow(&made));
        ASSERT_EQ(made.GetInputListeners().Count(), 1);
        EXPECT_EQ(made.GetInputListeners()[0], &made);
        ywin::Rect placed;
        ASSERT_TRUE(Platform().GetWindowRect(system->GetWindowHandle(&made), placed));
        EXPECT_EQ(placed, (ywin::Rect{40, 50, 40, 50}));
        EXPECT_EQ(Ascii(Platform().GetWindowText(system->GetWindowHandle(&made))), "Made");
    }
    // Style units are scaled: the test style makes 2 pixels across and 3 down of one.
    YWindow scaled("Scaled");
    scaled.SetStyle(&style);
    scaled.CreateWindow(nullptr, "Scaled", 0, YPoint{0, 0}, YSize{50, 20});
    EXPECT_EQ(scaled.GetSize(), (YSize{100, 60}));
    EXPECT_EQ(window.GetOwnedWindows().Count(), 0) << "the windows left their owner";
}

// A modal dialog ends with the result a posted call gives it, Close(0) included; its owner
// is the one given, kept, or none.
TEST_F(Windows, AModalDialogEndsWithTheResultItIsGiven)
{
    dialog.SetOwner(&a);
    EXPECT_EQ(dialog.GetOwner(), &window) << "a control stands for its window";
    const struct
    {
        YControl* owner;
        int32_t result;
        const YWindow* owned;
    } cases[] = {
        {YControl::KeepOwner, 1, &window},
        {YControl::KeepOwner, 0, &window},
        {nullptr, 7, nullptr},
        {&a, 2, &window},
    };
    for (const auto& c : cases)
    {
        bool ranInside = false;
        const int32_t result = RunDialog(c.owner,
                                         [&]
                                         {
                                             ranInside =
                                                 dialog.IsModalDialog() && dialog.IsWindowShown();
                                             dialog.Close(c.result);
                                         });
        EXPECT_TRUE(ranInside);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(dialog.GetOwner(), c.owned);
        EXPECT_FALSE(dialog.IsWindowShown());
        EXPECT_FALSE(dialog.Flags().DialogRunning());
        EXPECT_FALSE(dialog.Flags().Shown());
    }
}

TEST_F(Windows, AModelessDialogClosedKeepsItsResultAndHides)
{
    dialog.ShowModeless(&window);
    Settle();
    EXPECT_TRUE(dialog.IsWindowShown());
    EXPECT_TRUE(dialog.Flags().ModelessDialog());
    EXPECT_FALSE(dialog.IsModalDialog());
    dialog.Close(1);
    EXPECT_EQ(dialog.GetModalResult(), 1);
    EXPECT_FALSE(dialog.IsWindowShown());
    EXPECT_FALSE(dialog.Flags().Shown());
}

TEST_F(Windows, CancellingAnOwnerEndsItsRunningDialogFirst)
{
    std::vector<std::string> order;
    struct Closed : YEventTarget
    {
        std::vector<std::string>* order;
        void OnClose(const YOnNotifyParams& p)
        {
            order->push_back(Ascii(dynamic_cast<YControl*>(p.sender)->GetName()));
        }
    } closed;
    closed.order = &order;
    dialog.onClose.AddHandler(&closed, &Closed::OnClose);
    window.onClose.AddHandler(&closed, &Closed::OnClose);
    const int32_t result = RunDialog(&window, [&] { window.CancelWindow(); });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(order, (std::vector<std::string>{"Dialog", "Window"}));
    EXPECT_FALSE(window.IsWindowShown());
}

// A dialog whose own dialog runs and is ended meanwhile keeps its result when the inner one
// hands the activation back.
TEST_F(Windows, AnOuterDialogEndedDuringAnInnerOneKeepsItsResult)
{
    LiveWindow inner(&style, YSize{60, 40}, "Inner");
    inner.Create(YPoint{800, 100});
    int32_t innerResult = -1;
    const int32_t result =
        RunDialog(&window,
                  [&]
                  {
                      inner.ShowModal(&dialog, [&](int32_t ended) { innerResult = ended; });
                      dialog.CancelWindow();
                  });
    EXPECT_EQ(innerResult, 2);
    EXPECT_EQ(result, 2);
    EXPECT_FALSE(inner.IsWindowShown());
}

// The dialog's owner closes while a dialog over the dialog runs (a host closing the editor
// while a help window over one of its dialogs is open): both end, cancelled.
TEST_F(Windows, ADialogEndedWithItsOwnerWhileItsOwnDialogRunsStillEnds)
{
    LiveWindow inner(&style, YSize{60, 40}, "Inner");
    inner.Create(YPoint{800, 100});
    int32_t innerResult = -1;
    const int32_t result =
        RunDialog(&window,
                  [&]
                  {
                      inner.ShowModal(&dialog, [&](int32_t ended) { innerResult = ended; });
                      window.CloseWindow();
                  });
    EXPECT_EQ(innerResult, 2);
    EXPECT_EQ(result, 2);
    EXPECT_FALSE(dialog.IsWindowShown());
    EXPECT_FALSE(inner.IsWindowShown());
}

TEST_F(Windows, HidingAWindowHidesTheWindowsItOwnsAndShowingShowsThemAgain)
{
    dialog.ShowModeless(&window);
    Settle();
    window.HideWindow();
    EXPECT_FALSE(window.IsWindowShown());
    EXPECT_FALSE(dialog.IsWindowShown());
    EXPECT_TRUE(dialog.Flags().Shown()) << "it comes back with its owner";
    window.ShowWindow();
    Settle();
    EXPECT_TRUE(window.IsWindowShown());
    EXPECT_TRUE(dialog.IsWindowShown());
    // A closed window stays closed.
    dialog.CloseWindow();
    window.HideWindow();
    window.ShowWindow();
    Settle();
    EXPECT_FALSE(dialog.IsWindowShown());
}

// The state file is read at the first full refresh and written on each hide, unless the
// window saves only when accepted and was not.
TEST_F(Windows, TheStateFileIsReadOnceAndWrittenWhenHidden)
{
    StateFiles files;
    dialog.Flags().SetSaveStateOnlyOnOk(true);
    const struct
    {
        int32_t result;
        std::vector<std::string> log;
    } cases[] = {
        {2, {"load Dialog"}},
        {1, {"save Dialog 1"}},
        {0, {"save Dialog 0"}},
    };
    for (const auto& c : cases)
    {
        StateFiles::log.clear();
        EXPECT_EQ(RunDialog(&window, [&] { dialog.Close(c.result); }), c.result);
        EXPECT_EQ(StateFiles::log, c.log) << c.result;
    }
    // Without the flag every hide writes.
    dialog.Flags().SetSaveStateOnlyOnOk(false);
    StateFiles::log.clear();
    RunDialog(&window, [&] { dialog.Close(2); });
    EXPECT_EQ(StateFiles::log, (std::vector<std::string>{"save Dialog 2"}));
}

// A window is centred over its shown owner (on its monitor without one) at its first full
// refresh, unless its state placed it.
TEST_F(Windows, AWindowIsCentredUnlessItsStatePlacedIt)
{
    StateFiles files;
    ywin::Rect owner;
    ASSERT_TRUE(Platform().GetWindowRect(window.Handle(), owner));
    for (const bool placed : {false, true})
    {
        for (const bool owned : {true, false})
        {
            StateFiles::placesWindow = placed;
            LiveWindow centred(&style, YSize{200, 100}, "Centred");
            centred.Flags().SetMoveToScreenCenter(true);
            centred.Open(YPoint{10, 10}, owned ? &window : nullptr);
            Settle();
            ywin::Rect rectangle;
            ASSERT_TRUE(Platform().GetWindowRect(centred.Handle(), rectangle));
            // The work area is 1920 x 1040.
            const YPoint centre =
                owned ? YPoint{(owner.left + owner.right) / 2, (owner.top + owner.bottom) / 2}
                      : YPoint{959, 519};
            EXPECT_EQ(rectangle.left, placed ? 10 : centre.x - 100) << placed << owned;
            EXPECT_EQ(rectangle.top, placed ? 10 : centre.y - 50) << placed << owned;
            EXPECT_FALSE(centred.Flags().MoveToScreenCenter());
        }
    }
}

// The control whose handler opened the dialog, and then the dialog's owner, are deleted while
// the dialog runs (a host closing the editor): the dialog ends, cancelled, its continuation
// (which refers to the opener) does not run, and nothing touches what went.
TEST_F(Windows, ADialogWhoseOwnerIsDestroyedEndsWithoutItsContinuation)
{
    auto* main = new LiveWindow(&style, YSize{200, 100}, "Main");
    auto* opener = new ProbeControl(main, "opener", YPoint{10, 10}, YSize{80, 40});
    main->Open(YPoint{300, 300});
    Settle();
    int32_t handlerReturned = 0;
    bool continued = false;
    opener->onEvent = [&, opener, main](const YControlEvent& event)
    {
        if (event.code != YControlEvent::LeftPress)
            return 0;
        dialog.ShowModal(main, [&continued, opener](int32_t) { continued = opener->paints >= 0; });
        ++handlerReturned;
        return 1;
    };
    backend->MouseMove(YPoint{330, 330});
    backend->ButtonDown(ywin::Button::Left);
    backend->ButtonUp(ywin::Button::Left);
    Settle();
    EXPECT_EQ(handlerReturned, 1) << "the handler returned with the dialog open";
    EXPECT_TRUE(dialog.IsModalDialog());
    EXPECT_TRUE(dialog.IsWindowShown());
    delete opener;
    delete main;
    Settle();
    EXPECT_FALSE(continued);
    EXPECT_FALSE(dialog.IsModalDialog());
    EXPECT_FALSE(dialog.IsWindowShown());
    EXPECT_EQ(dialog.GetOwner(), nullptr);
}

TEST_F(Windows, ADialogDestroyedWhileItRunsDropsItsContinuation)
{
    auto* doomed = new LiveWindow(&style, YSize{120, 80}, "Doomed");
    doomed->Create(YPoint{600, 300});
    bool continued = false;
    doomed->ShowModal(&window, [&continued](int32_t) { continued = true; });
    EXPECT_FALSE(window.IsNotBlocked());
    delete doomed;
    Settle();
    EXPECT_FALSE(continued);
    EXPECT_EQ(window.GetOwnedWindows().Count(), 0);
    EXPECT_TRUE(window.IsNotBlocked());
}

// A window made for one showing belongs to its dialog: it lives through its continuation
// and goes after it, also when its owner went first and the continuation does not run.
TEST_F(Windows, AWindowMadeForOneShowingGoesAfterItsContinuation)
{
    for (const bool ownerGoes : {false, true})
    {
        SCOPED_TRACE(ownerGoes ? "owner destroyed" : "closed");
        auto owner = std::make_unique<LiveWindow>(&style, YSize{200, 100}, "Owner");
        owner->Open(YPoint{300, 300});
        auto shown = std::make_unique<LiveWindow>(&style, YSize{120, 80}, "Once");
        shown->Create(YPoint{600, 300});
        LiveWindow* once = shown.get();
        const YLivenessToken alive = once->GetLivenessToken();
        bool aliveInContinuation = false;
        YControl::ShowModalOnce(std::move(shown), owner.get(),
                                [&](int32_t) { aliveInContinuation = alive.IsAlive(); });
        Settle();
        EXPECT_TRUE(once->IsWindowShown());
        if (ownerGoes)
            owner.reset();
        else
            once->Close(1);
        // Closed, it goes from the posted calls; with its owner it goes at once, while what it
        // was shown with (the owner's style) is still there.
        EXPECT_EQ(alive.IsAlive(), !ownerGoes);
        Settle();
        EXPECT_EQ(aliveInContinuation, !ownerGoes);
        EXPECT_FALSE(alive.IsAlive());
    }
}

// While a dialog runs its owner takes neither mouse nor keys, as a disabled window does; the
// dialog's own controls take both. The owner's host call (here the click's dispatch)
// returned long before.
TEST_F(Windows, TheWindowsADialogBlocksTakeNeitherMouseNorKeysWhileItsControlsTakeBoth)
{
    ProbeControl field(&dialog, "field", YPoint{10, 10}, YSize{60, 30});
    field.Flags().SetTabStop(true);
    a.Flags().SetTabStop(true);
    int32_t heard = -1;
    dialog.ShowModal(&window, [&heard](int32_t result) { heard = result; });
    Settle();
    ASSERT_TRUE(dialog.IsWindowShown());
    EXPECT_EQ(heard, -1) << "nothing ended it yet";
    const struct
    {
        const char* name;
        LiveWindow* focused;
        YPoint click;
        ProbeControl* probe;
        bool takes;
    } cases[] = {
        {"the owner", &window, YPoint{150, 130}, &a, false},
        {"the dialog's control", &dialog, YPoint{640, 130}, &field, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.probe->events.clear();
        backend->Advance(1000);
        backend->MouseMove(c.click);
        backend->ButtonDown(ywin::Button::Left);
        backend->ButtonUp(ywin::Button::Left);
        Settle();
        EXPECT_EQ(Got(*c.probe, YControlEvent::LeftPress), c.takes);
        // Keys reach the native window that holds the keyboard: under X11 a host or a window
        // manager may give it to the blocked window.
        c.probe->SetFocus();
        Settle();
        c.probe->events.clear();
        for (const uint32_t message : {ywin::WM_KEYDOWN, ywin::WM_KEYUP, ywin::WM_CHAR})
            Platform().PostMessage(c.focused->Handle(), message,
                                   message == ywin::WM_CHAR ? 'k' : 'K', 1);
        Settle();
        EXPECT_EQ(Got(*c.probe, YControlEvent::KeyPress), c.takes);
        EXPECT_EQ(Got(*c.probe, YControlEvent::Character), c.takes);
    }
    dialog.Close(1);
    EXPECT_EQ(heard, -1) << "the continuation runs from the posted calls";
    EXPECT_FALSE(dialog.IsWindowShown()) << "ending hides it at once";
    Settle();
    EXPECT_EQ(heard, 1);
    a.SetFocus();
    Settle();
    a.events.clear();
    Platform().PostMessage(window.Handle(), ywin::WM_KEYDOWN, 'K', 1);
    Settle();
    EXPECT_TRUE(Got(a, YControlEvent::KeyPress)) << "the owner takes keys again";
}

// Only a running modal dialog blocks its owner: input to a window under a modeless one goes
// on, and a modal one that is hidden blocks nothing.
TEST_F(Windows, OnlyAShownModalDialogBlocksItsOwner)
{
    dialog.ShowModeless(&window);
    Settle();
    const struct
    {
        const char* name;
        bool modeless;
        bool visible;
        bool blocked;
    } cases[] = {
        {"modeless", true, true, false},
        {"modal", false, true, true},
        {"modal, hidden", false, false, false},
    };
    for (const auto& c : cases)
    {
        dialog.Flags().SetModelessDialog(c.modeless);
        dialog.Flags().SetVisible(c.visible);
        EXPECT_EQ(window.GetBlockingModalWindow(), c.blocked ? &dialog : nullptr) << c.name;
        EXPECT_EQ(window.IsNotBlocked(), !c.blocked) << c.name;
        a.events.clear();
        backend->Advance(1000);
        backend->MouseMove(YPoint{150, 130});
        backend->ButtonDown(ywin::Button::Left);
        backend->ButtonUp(ywin::Button::Left);
        Settle();
        bool pressed = false;
        for (const YControlEvent& event : a.events)
            pressed = pressed || event.code == YControlEvent::LeftPress;
        EXPECT_EQ(pressed, !c.blocked) << c.name;
        // Activating the blocked window brings the dialog to the front.
        window.ActivateWindow();
        EXPECT_EQ(system->GetForegroundControl(), c.blocked ? &dialog : &window) << c.name;
    }
    dialog.Flags().SetModelessDialog(true);
    dialog.Flags().SetVisible(true);
}

TEST_F(Windows, AModalDialogIsMinimizedWithItsOwnerButNotInAnEmbeddedEditor)
{
    dialog.ShowModeless(&window);
    Settle();
    const struct
    {
        const char* name;
        bool modeless;
        bool embedded;
        bool minimizes;
        bool ownerToo;
    } cases[] = {
        {"modeless", true, false, true, false},
        {"modal", false, false, true, true},
        {"modal in an embedded editor", false, true, false, false},
    };
    for (const auto& c : cases)
    {
        dialog.Flags().SetModelessDialog(c.modeless);
        window.Flags().SetNativeParent(c.embedded);
        EXPECT_EQ(dialog.CanMinimize(), c.minimizes) << c.name;
        dialog.Minimize();
        EXPECT_EQ(system->IsMinimized(&dialog), c.minimizes) << c.name;
        EXPECT_EQ(system->IsMinimized(&window), c.ownerToo) << c.name;
        system->Restore(&dialog);
        system->Restore(&window);
        window.Flags().SetNativeParent(false);
    }
}

} // namespace
