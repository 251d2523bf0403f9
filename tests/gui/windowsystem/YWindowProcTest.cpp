#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "foundation/YException.h"
#include "foundation/YMessageLoopCounter.h"
#include "platform/YWinConstants.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/WindowSystemTestSupport.h"

namespace
{

using YWindowProcTest = WindowSystemTest;
using ywin::MakePointParam;

// What the test window answers for an event it handles: set apart from 0 (not handled) and
// from the 1 of a press swallowed after Hide.
constexpr int32_t Handled = 2;

intptr_t Send(ywin::Platform& platform, TestWindow& window, uint32_t message, uintptr_t wParam,
              intptr_t lParam)
{
    return platform.SendMessage(window.Handle(), message, wParam, lParam);
}

// For 100 ms after a window was hidden, presses on any window are swallowed and moves go
// through; the time is the unsigned difference of the 32-bit clock, which may wrap between.
TEST_F(YWindowProcTest, PressesAreSwallowedFor100MillisecondsAfterAWindowWasHidden)
{
    struct BlockCase
    {
        uint32_t offset;
        bool swallowed;
    };
    const BlockCase cases[] = {{0, true}, {50, true}, {99, true}, {100, false}, {5000, false}};
    for (const uint32_t hiddenAt : {1000u, 0xFFFFFFF0u})
        for (const BlockCase& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "hidden at " << hiddenAt << " + " << c.offset);
            TestWindow shown;
            TestWindow hidden;
            ShowAndSettle(shown);
            hidden.Create(YPoint{500, 500});
            shown.onEvent = [](const YSystemEvent&) { return Handled; };
            backend->SetClock(hiddenAt);
            system->Hide(&hidden);
            backend->SetClock(hiddenAt + c.offset);
            EXPECT_EQ(Send(Platform(), shown, ywin::WM_MOUSEMOVE, 0, MakePointParam(10, 10)),
                      Handled);
            EXPECT_EQ(Send(Platform(), shown, ywin::WM_LBUTTONDOWN, ywin::MK_LBUTTON,
                           MakePointParam(10, 10)),
                      c.swallowed ? 1 : Handled);
            EXPECT_EQ(shown.events.size(), c.swallowed ? 1u : 2u);
            // Once the time has passed the block is over.
            EXPECT_EQ(manager->GetInputBlockTime() == 0, !c.swallowed);
            manager->SetInputBlockTime(0);
        }
}

TEST_F(YWindowProcTest, AnUnhandledDoubleClickIsAPressWhereTheMouseIsNow)
{
    struct DoubleCase
    {
        uint32_t message;
        uint32_t doubleClick;
        uint32_t press;
    };
    const DoubleCase cases[] = {
        {ywin::WM_LBUTTONDBLCLK, YSystemEvent::LeftDoubleClick, YSystemEvent::LeftButtonDown},
        {ywin::WM_RBUTTONDBLCLK, YSystemEvent::RightDoubleClick, YSystemEvent::RightButtonDown},
        {ywin::WM_MBUTTONDBLCLK, YSystemEvent::MiddleDoubleClick, YSystemEvent::MiddleButtonDown},
    };
    for (const DoubleCase& c : cases)
        for (const bool handled : {false, true})
        {
            SCOPED_TRACE(testing::Message() << c.message << (handled ? " handled" : ""));
            TestWindow window;
            ShowAndSettle(window);
            backend->MouseMove(YPoint{160, 140}); // (60, 40) in the window
            system->ProcessMessages();
            window.events.clear();
            backend->SetKeyState(ywin::VK_SHIFT, true);
            backend->SetKeyState(ywin::VK_MENU, true);
            window.onEvent = [&](const YSystemEvent& event)
            { return handled && event.type == c.doubleClick ? Handled : 0; };
            Send(Platform(), window, c.message, ywin::MK_LBUTTON | ywin::MK_CONTROL,
                 MakePointParam(5, 6));
            backend->SetKeyState(ywin::VK_SHIFT, false);
            backend->SetKeyState(ywin::VK_MENU, false);
            ASSERT_EQ(window.events.size(), handled ? 1u : 2u);
            // The message's place and flags, Alt from the keyboard.
            EXPECT_EQ(window.events[0].type, c.doubleClick);
            EXPECT_EQ(window.events[0].position, (YPoint{5, 6}));
            EXPECT_EQ(window.events[0].input, 1 | 16 | 32);
            if (handled)
                continue;
            // The state of now.
            EXPECT_EQ(window.events[1].type, c.press);
            EXPECT_EQ(window.events[1].position, (YPoint{60, 40}));
            EXPECT_EQ(window.events[1].input, 64 | 32);
        }
}

// What reaches a window without the focus, or with mouse input off, or blocked by a modal
// window.
TEST_F(YWindowProcTest, MouseEventsOfAnInactiveWindowAreDroppedUnlessTheyActivateOrAreWelcome)
{
    struct InactiveCase
    {
        const char* name;
        uint32_t message;
        uintptr_t wParam;
        bool controlTakesMouse;
        bool windowTakesMouse;
        bool mouseOff;
        bool blocked;
        bool delivered;
        bool activated;
    };
    const uintptr_t wheel = uintptr_t{120} << 16;
    const InactiveCase cases[] = {
        {"a move", ywin::WM_MOUSEMOVE, 0, false, false, false, false, false, false},
        {"a move into a welcoming window", ywin::WM_MOUSEMOVE, 0, false, true, false, false, true,
         false},
        {"a move onto a welcoming control", ywin::WM_MOUSEMOVE, 0, true, false, false, false, true,
         false},
        {"a release", ywin::WM_LBUTTONUP, 0, false, false, false, false, false, false},
        {"a wheel", ywin::WM_MOUSEWHEEL, wheel, false, false, false, false, false, false},
        {"a press", ywin::WM_LBUTTONDOWN, ywin::MK_LBUTTON, false, false, false, false, true, true},
        {"a press in a welcoming window", ywin::WM_RBUTTONDOWN, ywin::MK_RBUTTON, false, true,
         false, false, true, true},
        {"a press onto a welcoming control", ywin::WM_MBUTTONDOWN, ywin::MK_MBUTTON, true, false,
         false, false, true, false},
        {"mouse input off", ywin::WM_LBUTTONDOWN, ywin::MK_LBUTTON, false, false, true, false,
         false, false},
        {"blocked by a modal window", ywin::WM_LBUTTONDOWN, ywin::MK_LBUTTON, false, false, false,
         true, false, false},
    };
    for (const InactiveCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestWindow window;
        TestWindow modal;
        TestChild child(&window, YSize{20, 20});
        ShowAndSettle(window);
        backend->FocusElsewhere();
        system->ProcessMessages();
        ASSERT_FALSE(window.IsWindowActive());
        window.events.clear();
        window.activations = 0;
        window.cursorUpdates = 0;
        window.under = &child;
        child.SetMouseWhileInactive(c.controlTakesMouse);
        window.SetMouseWhileInactive(c.windowTakesMouse);
        window.blocking = c.blocked ? &modal : nullptr;
        system->SetFlags(!c.mouseOff, true);
        window.onEvent = [](const YSystemEvent& event)
        { return event.type == YSystemEvent::Focus ? 0 : Handled; };
        const intptr_t result =
            Send(Platform(), window, c.message, c.wParam, MakePointParam(10, 10));
        system->SetFlags(true, true);
        EXPECT_EQ(result, c.delivered ? Handled : 0);
        EXPECT_EQ(window.activations > 0, c.activated);
        EXPECT_EQ(window.IsWindowActive(), c.activated);
        EXPECT_EQ(window.cursorUpdates, c.delivered ? 0 : 1);
        int32_t mouseEvents = 0;
        for (const YSystemEvent& event : window.events)
            mouseEvents += event.type != YSystemEvent::Focus;
        EXPECT_EQ(mouseEvents, c.delivered ? 1 : 0);
    }
}

TEST_F(YWindowProcTest, SizingKeepsTheWindowBetweenItsMinimalAndMaximalSizePlusOne)
{
    struct SizingCase
    {
        uint8_t stretch;
        YSize proposed;
        YSize expected;
    };
    const SizingCase cases[] = {
        {3, {250, 120}, {250, 120}}, {3, {50, 20}, {101, 51}},   {3, {900, 900}, {401, 301}},
        {0, {250, 120}, {101, 51}},  {1, {250, 120}, {250, 51}}, {2, {250, 120}, {101, 120}},
    };
    TestWindow window;
    window.Create();
    window.minimal = YSize{100, 50};
    window.maximal = YSize{400, 300};
    for (const SizingCase& c : cases)
    {
        window.stretch = c.stretch;
        ywin::Rect rect = ywin::Rect::FromSize(10, 20, c.proposed.width, c.proposed.height);
        EXPECT_EQ(Send(Platform(), window, ywin::WM_SIZING, 0, reinterpret_cast<intptr_t>(&rect)),
                  0);
        EXPECT_EQ(rect, ywin::Rect::FromSize(10, 20, c.expected.width, c.expected.height))
            << int(c.stretch) << " " << c.proposed.width << " x " << c.proposed.height;
    }
}

TEST_F(YWindowProcTest, KeysAndCharactersBecomeEventsWhileKeyboardInputIsOnAndNoModalWindowBlocks)
{
    struct KeyCase
    {
        uint32_t message;
        uintptr_t wParam;
        bool keyboardOn;
        bool handled;
        int32_t type;         // -1: no event
        bool blocked = false; // by a modal window, as a disabled window is
    };
    const KeyCase cases[] = {
        {ywin::WM_KEYDOWN, 'K', true, true, YSystemEvent::KeyDown},
        {ywin::WM_SYSKEYDOWN, 'K', true, true, YSystemEvent::KeyDown},
        {ywin::WM_KEYUP, 'K', true, true, YSystemEvent::KeyUp},
        {ywin::WM_SYSKEYUP, 'K', true, true, YSystemEvent::KeyUp},
        {ywin::WM_CHAR, 0xE9, true, true, YSystemEvent::Character},
        {ywin::WM_KEYDOWN, 'K', true, false, YSystemEvent::KeyDown},
        {ywin::WM_KEYDOWN, 'K', false, true, -1},
        {ywin::WM_CHAR, 'x', false, true, -1},
        {ywin::WM_KEYDOWN, 'K', true, true, -1, true},
        {ywin::WM_KEYUP, 'K', true, true, -1, true},
        {ywin::WM_CHAR, 'x', true, true, -1, true},
    };
    TestWindow window;
    TestWindow modal;
    ShowAndSettle(window);
    backend->MouseMove(YPoint{130, 120});
    system->ProcessMessages();
    backend->SetKeyState(ywin::VK_CONTROL, true);
    for (const KeyCase& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.message << " " << c.keyboardOn << c.handled << c.blocked);
        window.events.clear();
        window.onEvent = [&](const YSystemEvent&) { return c.handled ? 7 : 0; };
        window.blocking = c.blocked ? &modal : nullptr;
        system->SetFlags(true, c.keyboardOn);
        const intptr_t result = Send(Platform(), window, c.message, c.wParam, 1);
        // Nothing handled it: the default answer, which is 0 here as well.
        EXPECT_EQ(result, c.type >= 0 && c.handled ? 7 : 0);
        if (c.type < 0)
        {
            EXPECT_TRUE(window.events.empty());
            continue;
        }
        ASSERT_EQ(window.events.size(), 1u);
        const YSystemEvent& event = window.events[0];
        EXPECT_EQ(event.type, uint32_t(c.type));
        EXPECT_EQ(event.position, (YPoint{30, 20}));
        EXPECT_EQ(event.input, 16);
        const bool character = c.type == YSystemEvent::Character;
        EXPECT_EQ(uintptr_t(event.keyCode), character ? 0u : c.wParam);
        EXPECT_EQ(uintptr_t(event.character), character ? c.wParam : 0u);
    }
    system->SetFlags(true, true);
}

// A popup that closes on focus loss stays open when the click went into the host's mixer.
TEST_F(YWindowProcTest, LosingTheFocusToTheMixerKeepsAPopupOpen)
{
    struct MixerCase
    {
        const char* title; // null: nothing under the pointer
        bool modal;
        bool closesOnFocusLoss;
        bool focusEvent;
    };
    const MixerCase cases[] = {
        {"Track mixer", true, true, false}, {"Mixer", true, true, true},
        {nullptr, true, true, true},        {"Track mixer", false, true, true},
        {"Track mixer", true, false, true},
    };
    uint64_t id = 500;
    for (const MixerCase& c : cases)
    {
        SCOPED_TRACE(c.title != nullptr ? c.title : "nothing");
        TestWindow popup;
        ShowAndSettle(popup);
        const YPoint pointer{1000 + int32_t(id), 800};
        if (c.title != nullptr)
            backend->AddForeignWindow(++id, ywin::Rect::FromSize(pointer.x, pointer.y, 1, 1),
                                      YString::FromAnsi(c.title));
        backend->MouseMove(pointer);
        popup.SetModal(c.modal);
        popup.SetCloseOnFocusLoss(c.closesOnFocusLoss);
        popup.activations = 0;
        Send(Platform(), popup, ywin::WM_KILLFOCUS, 0, 0);
        const bool lost = !popup.events.empty() &&
                          popup.events.back().type == YSystemEvent::Focus &&
                          !popup.events.back().gained;
        EXPECT_EQ(lost, c.focusEvent);
        EXPECT_EQ(popup.activations, c.focusEvent ? 0 : 1);
        id += 10;
    }
}

TEST_F(YWindowProcTest, FocusEventsNameTheOwnWindowThatTakesTheFocus)
{
    TestWindow first;
    TestWindow second;
    ShowAndSettle(first);
    second.Create(YPoint{400, 300});
    system->Activate(&second);
    ASSERT_FALSE(first.events.empty());
    EXPECT_EQ(first.events.back().type, YSystemEvent::Focus);
    EXPECT_FALSE(first.events.back().gained);
    EXPECT_EQ(first.events.back().otherWindow, &second);
    EXPECT_TRUE(second.IsWindowActive());
    EXPECT_FALSE(first.IsWindowActive());
    // Another program's window, or none, is not named.
    backend->AddForeignWindow(77, ywin::Rect::FromSize(0, 0, 10, 10), "Host");
    for (const ywin::WindowHandle other : {Platform().WrapForeignWindow(77), ywin::WindowHandle()})
    {
        second.events.clear();
        Send(Platform(), second, ywin::WM_KILLFOCUS, other.ToParam(), 0);
        ASSERT_EQ(second.events.size(), 1u);
        EXPECT_EQ(second.events[0].otherWindow, nullptr);
    }
}

TEST_F(YWindowProcTest, DroppedFilesGoToTheWindowAndTheDropIsFinishedEitherWay)
{
    for (const bool takes : {true, false})
    {
        SCOPED_TRACE(takes);
        TestWindow window;
        window.SetAcceptsFiles(true);
        ShowAndSettle(window); // painting tells the platform that the window takes files
        window.takesFiles = takes;
        backend->MouseMove(YPoint{150, 150});
        ASSERT_TRUE(backend->DropFiles({"/tmp/a.wav", "/tmp/\xC3\xA9 \xC3\xBC.flac"}));
        ywin::Message drop;
        ASSERT_TRUE(Platform().PeekMessage(drop, false));
        while (drop.message != ywin::WM_DROPFILES)
        {
            Platform().PeekMessage(drop, true);
            Platform().DispatchMessage(drop);
            ASSERT_TRUE(Platform().PeekMessage(drop, false));
        }
        system->ProcessMessages();
        EXPECT_EQ(window.dropped, (std::vector<std::u16string>{u"/tmp/a.wav", u"/tmp/é ü.flac"}));
        EXPECT_EQ(Platform().DragQueryFileCount(drop.wParam), -1);
    }
}

TEST_F(YWindowProcTest, ClosingEndsAModalLoopAndCancelsAnyOtherWindow)
{
    TestWindow modal;
    modal.Create();
    modal.SetModal(true);
    backend->RequestClose(modal.Handle());
    // The loop ends on the end message the close posted, its result left alone.
    EXPECT_NE(system->RunModal(&modal), 0);
    EXPECT_EQ(modal.GetModalResult(), 0);
    EXPECT_EQ(modal.cancels, 0);

    TestWindow plain;
    plain.Create();
    backend->RequestClose(plain.Handle());
    system->ProcessMessages();
    EXPECT_EQ(plain.cancels, 1);
    EXPECT_TRUE(Platform().IsWindow(plain.Handle()));
    EXPECT_TRUE(TakeQueued(YWindowSystemNative::EndModalMessage).empty());
}

TEST_F(YWindowProcTest, OtherThreadsAskForRepaintsAndShowsThatTheGuiThreadCarriesOut)
{
    TestWindow window;
    window.Create();
    TestChild child(&window, YSize{20, 20});
    std::thread other(
        [&]
        {
            system->InvalidateWindow(&child, nullptr, false);
            system->Show(&window);
        });
    other.join();
    EXPECT_EQ(child.invalidations, 0);
    EXPECT_FALSE(Platform().IsWindowVisible(window.Handle()));
    system->ProcessMessages();
    EXPECT_EQ(child.invalidations, 1);
    EXPECT_TRUE(Platform().IsWindowVisible(window.Handle()));
    // And the private hide message hides it again.
    Platform().PostMessage(window.Handle(), YWindowSystemNative::HideMessage, 0, 0);
    system->ProcessMessages();
    EXPECT_FALSE(Platform().IsWindowVisible(window.Handle()));
}

// A show from another thread takes no guard: the guard would leave the GUI thread's loop
// pointing at the other thread, and the GUI thread's own messages would be dropped.
TEST_F(YWindowProcTest, AShowFromAnotherThreadDuringALoopLeavesTheLoopWorking)
{
    TestWindow window;
    window.Create();
    Later(
        [&]
        {
            std::thread other([&] { system->Show(&window); });
            other.join();
            system->Quit();
        });
    system->SendForceExecuteEvents();
    EXPECT_EQ(system->RunModalLoop(), 0);
    EXPECT_TRUE(Platform().IsWindowVisible(window.Handle()));
}

TEST_F(YWindowProcTest, WhileALoopRunsOnAnotherThreadMessagesAreDroppedAndPaintsAskedForAgain)
{
    TestWindow window;
    ShowAndSettle(window);
    std::atomic<ywin::ThreadId> loopThread{0};
    std::thread other(
        [&]
        {
            loopThread = YGetCurrentThreadId();
            system->RunModalLoop();
        });
    while (system->GetLoopCount() == 0)
        std::this_thread::yield();
    window.onEvent = [](const YSystemEvent&) { return Handled; };
    EXPECT_EQ(Send(Platform(), window, ywin::WM_LBUTTONDOWN, 0, MakePointParam(3, 3)), 1);
    EXPECT_TRUE(window.events.empty());
    const int32_t paints = window.paints;
    EXPECT_EQ(Send(Platform(), window, ywin::WM_PAINT, 0, 0), 1);
    EXPECT_EQ(window.paints, paints);
    ywin::Rect waiting;
    EXPECT_TRUE(Platform().GetUpdateRect(window.Handle(), waiting));
    EXPECT_EQ(waiting, ywin::Rect::FromSize(0, 0, 200, 100));
    // The loop's queue exists once it waits in it.
    while (!Platform().PostThreadMessage(loopThread, ywin::WM_QUIT, 0, 0))
        std::this_thread::yield();
    other.join();
    system->ProcessMessages();
    EXPECT_EQ(window.paints, paints + 1);
}

TEST_F(YWindowProcTest, AHostsResizeResizesTheWindowAndItsBackBuffer)
{
    TestWindow window;
    ShowAndSettle(window);
    const int32_t wholeDirty = window.wholeDirty;
    backend->MoveFromOutside(window.Handle(), ywin::Rect::FromSize(100, 100, 300, 150));
    system->ProcessMessages();
    EXPECT_EQ(window.size, (YSize{300, 150}));
    EXPECT_EQ(window.wholeDirty, wholeDirty + 1);
    YBitmap picture;
    ASSERT_TRUE(system->CopyWindowImage(&window, picture));
    EXPECT_EQ(picture.GetWidth(), 300);
    EXPECT_EQ(picture.GetHeight(), 150);
    // A maximize request from the system moves the window onto the work area.
    Send(Platform(), window, ywin::WM_SIZE, ywin::SIZE_MAXIMIZED, 0);
    EXPECT_EQ(system->GetWindowRectangle(&window), (YRectangle{0, 0, 1919, 1039}));
    EXPECT_EQ(window.size, (YSize{1920, 1040}));
}

TEST_F(YWindowProcTest, TimersReachTheirControlAndTheWindowTakesCaptureAndLeaveMessages)
{
    TestWindow window;
    ShowAndSettle(window);
    TestChild child(&window, YSize{20, 20});
    ASSERT_TRUE(system->SetTimer(&child, 30));
    backend->Advance(30);
    system->ProcessMessages();
    EXPECT_EQ(child.timers, 1);
    // A timer message for no control does nothing.
    Send(Platform(), window, ywin::WM_TIMER, 0, 0);
    EXPECT_EQ(window.timers, 0);

    system->SetCapture(&window, true);
    system->SetCapture(&window, false);
    EXPECT_EQ(window.captureEnds, 1);
    backend->MouseMove(YPoint{150, 150});
    system->ProcessMessages();
    system->TrackMouseLeave(&window, true);
    backend->MouseMove(YPoint{1500, 900});
    system->ProcessMessages();
    EXPECT_EQ(window.windowLeaves, 1);
    // With mouse input off the leave is not passed on.
    system->TrackMouseLeave(&window, true);
    system->SetFlags(false, true);
    system->ProcessMessages();
    system->SetFlags(true, true);
    EXPECT_EQ(window.windowLeaves, 1);
}

// Messages answered at once skip the posted calls; the others run them afterwards.
TEST_F(YWindowProcTest, SomeMessagesAreAnsweredAtOnceWithoutThePostedCalls)
{
    struct AnswerCase
    {
        uint32_t message;
        intptr_t result;
        bool tail;
    };
    const AnswerCase cases[] = {
        {ywin::WM_CREATE, 0, true},     {ywin::WM_HELP, 0, true},
        {ywin::WM_DESTROY, 1, false},   {ywin::WM_ERASEBKGND, 1, false},
        {ywin::WM_NCHITTEST, 1, false}, {YWindowSystemNative::ForceExecuteMessage, 0, true},
        {ywin::WM_USER + 7, 0, true},   {YWindowSystemNative::EndModalMessage, 0, true},
    };
    TestWindow window;
    window.Create();
    for (const AnswerCase& c : cases)
    {
        SCOPED_TRACE(c.message);
        bool ran = false;
        Later([&] { ran = true; });
        EXPECT_EQ(Send(Platform(), window, c.message, 0, 0), c.result);
        EXPECT_EQ(ran, c.tail);
        system->ProcessMessages();
    }
}

// A failure while a message is handled stays inside: a YException quietly, anything else
// logged under the message's name; the posted calls still run.
TEST_F(YWindowProcTest, FailuresWhileHandlingAMessageAreContained)
{
    struct FailureCase
    {
        uint32_t message;
        uintptr_t wParam;
        bool quiet;
        const char* logged;
    };
    const FailureCase cases[] = {
        {ywin::WM_LBUTTONDOWN, ywin::MK_LBUTTON, false, "YWindowProc (messages)"},
        {ywin::WM_MOUSEWHEEL, uintptr_t{120} << 16, false, "YWindowProc (messages)"},
        {ywin::WM_KEYDOWN, 'A', false, "Processing keyboard event YSystemEvent::KeyDown"},
        {ywin::WM_SYSKEYUP, 'A', false, "Processing keyboard event YSystemEvent::KeyUp"},
        {ywin::WM_CHAR, 'a', false, "Processing keyboard event YSystemEvent::Character"},
        {ywin::WM_LBUTTONDOWN, ywin::MK_LBUTTON, true, nullptr},
    };
    TestWindow window;
    ShowAndSettle(window);
    for (const FailureCase& c : cases)
    {
        SCOPED_TRACE(c.message);
        window.onEvent = [&](const YSystemEvent&) -> int32_t
        {
            if (c.quiet)
                throw YException("Quiet failure.");
            throw std::runtime_error("boom");
        };
        bool ran = false;
        Later([&] { ran = true; });
        EXPECT_EQ(Send(Platform(), window, c.message, c.wParam, MakePointParam(4, 4)), 0);
        EXPECT_TRUE(ran);
        const std::vector<std::string> log = TakeLog();
        if (c.quiet)
        {
            EXPECT_TRUE(log.empty());
        }
        else
        {
            EXPECT_EQ(
                log, (std::vector<std::string>{std::string("SYSTEM EXCEPTION! boom ") + c.logged}));
        }
    }
}

// Painting that fails half-way still shows what it drew.
TEST_F(YWindowProcTest, APaintThatFailsStillReachesTheScreen)
{
    TestWindow window(YSize{20, 10});
    window.background = YColor{1, 2, 3, 255};
    window.afterPaint = [] { throw std::runtime_error("broken brush"); };
    ShowAndSettle(window);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                             "SYSTEM EXCEPTION! broken brush YWindowSystemNative::PaintWindow"}));
    const ywin::Image shown = backend->Screenshot(window.Handle());
    ASSERT_EQ(shown.width, 20);
    EXPECT_EQ(shown.At(19, 9), 0xFF030201u);
    ywin::Rect waiting;
    EXPECT_FALSE(Platform().GetUpdateRect(window.Handle(), waiting));
}

TEST_F(YWindowProcTest, AFocusGainedBehindAModalWindowActivatesWithoutAnEvent)
{
    TestWindow window;
    TestWindow modal;
    window.Create();
    window.blocking = &modal;
    Send(Platform(), window, ywin::WM_SETFOCUS, 0, 0);
    EXPECT_GT(window.activations, 0);
    EXPECT_TRUE(window.events.empty());
    window.blocking = nullptr;
    Send(Platform(), window, ywin::WM_SETFOCUS, 0, 0);
    ASSERT_EQ(window.events.size(), 1u);
    EXPECT_TRUE(window.events[0].gained);
}

} // namespace
