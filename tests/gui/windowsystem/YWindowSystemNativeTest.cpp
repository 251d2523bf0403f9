#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "gui/windowsystem/YNativeWindowDescriptor.h"
#include "platform/YWinConstants.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/WindowSystemTestSupport.h"

namespace
{

using YWindowSystemNativeTest = WindowSystemTest;

TEST_F(YWindowSystemNativeTest, TheClassIsNamedAfterTheObjectAndRunsTheWindowProcedure)
{
    char expected[32];
    std::snprintf(expected, sizeof expected, "YWindow%016" PRIX64,
                  static_cast<uint64_t>(reinterpret_cast<uintptr_t>(system)));
    EXPECT_EQ(Ascii(system->GetClassName()), expected);
    EXPECT_EQ(system->GetClassName().Length(), 7 + 16);
    EXPECT_EQ(system->GetGuiThread(), YGetCurrentThreadId());
    TestWindow window;
    window.Create();
    EXPECT_EQ(Platform().GetClassName(window.Handle()), system->GetClassName());
    EXPECT_EQ(Platform().GetClassStyle(window.Handle()), 0x8Bu);
    EXPECT_EQ(Platform().GetWindowProcedure(window.Handle()), &YWindowProc);
    // A second window system has a class of its own.
    YWindowSystemNative other(std::make_unique<ywin::HeadlessBackend>());
    other.RegisterWindowClass(manager);
    EXPECT_FALSE(other.GetClassName() == system->GetClassName());
}

TEST_F(YWindowSystemNativeTest, WindowsAreHiddenTopmostPopupsAndToolWindowsUnlessAppWindows)
{
    for (const bool appWindow : {false, true})
    {
        TestWindow window(YSize{240, 120}, "Editor");
        window.Create(YPoint{30, 40}, appWindow);
        const ywin::WindowHandle handle = window.Handle();
        ASSERT_TRUE(handle);
        EXPECT_EQ(Platform().GetExStyle(handle),
                  appWindow ? ywin::WS_EX_TOPMOST : ywin::WS_EX_TOPMOST | ywin::WS_EX_TOOLWINDOW);
        EXPECT_EQ(Platform().GetStyle(handle), 0x840B0000u);
        EXPECT_FALSE(system->IsVisible(&window));
        EXPECT_EQ(Ascii(Platform().GetWindowText(handle)), "Editor");
        EXPECT_EQ(system->GetWindowRectangle(&window), (YRectangle{30, 40, 269, 159}));
        EXPECT_EQ(Platform().GetUserData(handle), reinterpret_cast<intptr_t>(&window));
        // The descriptor hangs in the window's table under "W3WD", in its home slot.
        EXPECT_EQ(window.GetAttachments().Slot(7).tag, 0x44573357u);
        EXPECT_EQ(window.GetAttachments().Slot(7).mode, 2);
        window.caption = "Renamed";
        system->SetCaption(&window);
        EXPECT_EQ(Ascii(Platform().GetWindowText(handle)), "Renamed");
        system->DestroyWindow(&window);
        EXPECT_FALSE(Platform().IsWindow(handle));
        EXPECT_EQ(YNativeWindowDescriptor::Find(&window), nullptr);
        EXPECT_EQ(window.GetAttachments().Slot(7).tag, 0xFFFFFFFFu);
    }
}

TEST_F(YWindowSystemNativeTest, PlacementMovesTheNativeWindowAndTheControlTreeFirst)
{
    TestWindow window;
    window.Create();
    system->SetWindowPosition(&window, YPoint{300, 200});
    EXPECT_EQ(window.position, (YPoint{300, 200}));
    EXPECT_EQ(system->GetWindowRectangle(&window), (YRectangle{300, 200, 499, 299}));
    window.resizes.clear();
    system->SetWindowSize(&window, YSize{320, 180});
    // The tree is resized first; the native window's size message finds it done.
    ASSERT_FALSE(window.resizes.empty());
    EXPECT_EQ(window.resizes.front(), (YSize{320, 180}));
    EXPECT_EQ(system->GetWindowRectangle(&window), (YRectangle{300, 200, 619, 379}));
    system->SetWindowRectangle(&window, YRectangle{10, 20, 109, 69});
    EXPECT_EQ(window.position, (YPoint{10, 20}));
    EXPECT_EQ(window.size, (YSize{100, 50}));
    EXPECT_EQ(system->GetWindowRectangle(&window), (YRectangle{10, 20, 109, 69}));
}

TEST_F(YWindowSystemNativeTest, MaximizeMovesOntoTheWorkAreaAndRestoreReturnsToTheFirstPlace)
{
    TestWindow window;
    ShowAndSettle(window);
    EXPECT_FALSE(system->Restore(&window)); // neither minimized nor maximized: nothing
    EXPECT_EQ(system->GetWindowRectangle(&window), (YRectangle{100, 100, 299, 199}));
    EXPECT_TRUE(system->Maximize(&window));
    EXPECT_FALSE(system->Maximize(&window)); // the first restore rectangle stays
    EXPECT_TRUE(system->IsMaximized(&window));
    EXPECT_EQ(system->GetWindowRectangle(&window), (YRectangle{0, 0, 1919, 1039}));
    EXPECT_EQ(window.size, (YSize{1920, 1040}));
    // The window's own place follows the native window's: the maximized place, then the
    // restored one.
    EXPECT_EQ(window.position, (YPoint{0, 0}));
    EXPECT_TRUE(system->Restore(&window));
    EXPECT_FALSE(system->IsMaximized(&window));
    EXPECT_EQ(system->GetWindowRectangle(&window), (YRectangle{100, 100, 299, 199}));
    EXPECT_EQ(window.size, (YSize{200, 100}));
    EXPECT_EQ(window.position, (YPoint{100, 100}));

    // The work area is that of the monitor holding the window's centre.
    ywin::Monitor second;
    second.area = ywin::Rect{1920, 0, 3199, 1023};
    second.workArea = ywin::Rect{1920, 30, 3199, 1023};
    backend->SetMonitors(
        {ywin::Monitor{ywin::Rect{0, 0, 1919, 1079}, ywin::Rect{0, 0, 1919, 1039}, true}, second});
    system->SetWindowPosition(&window, YPoint{2500, 500});
    system->Maximize(&window);
    EXPECT_EQ(system->GetWindowRectangle(&window), (YRectangle{1920, 30, 3199, 1023}));
    EXPECT_EQ(window.position, (YPoint{1920, 30}));
    system->Restore(&window);

    // Restore also brings a minimized window back.
    EXPECT_TRUE(system->Minimize(&window));
    EXPECT_TRUE(system->IsMinimized(&window));
    EXPECT_TRUE(system->Restore(&window));
    EXPECT_FALSE(system->IsMinimized(&window));
    EXPECT_TRUE(system->IsVisible(&window));
}

TEST_F(YWindowSystemNativeTest, AMaximizedWindowWithoutRestoreRectangleOnlyLosesItsFlag)
{
    TestWindow window(YSize{0, 0});
    window.minimal = YSize{0, 0};
    window.Create();
    EXPECT_TRUE(system->Maximize(&window));
    EXPECT_TRUE(system->Restore(&window));
    EXPECT_FALSE(system->IsMaximized(&window));
    EXPECT_EQ(system->GetWindowRectangle(&window), (YRectangle{0, 0, 1919, 1039}));
}

TEST_F(YWindowSystemNativeTest, AnEmbeddedWindowIsAChildOfItsHostUntilTheHostIsTakenAway)
{
    backend->AddForeignWindow(0x4A00001, ywin::Rect::FromSize(500, 300, 800, 600), "Host");
    const ywin::WindowHandle host = Platform().WrapForeignWindow(0x4A00001);
    ASSERT_TRUE(host);
    TestWindow window;
    window.Create(YPoint{0, 0});
    system->SetHostWindow(&window, host);
    const ywin::WindowHandle handle = window.Handle();
    EXPECT_EQ(Platform().GetParent(handle), host);
    EXPECT_EQ(Platform().GetStyle(handle) & ~ywin::WS_VISIBLE, 0x440B0000u);
    EXPECT_EQ(system->GetWindowRectangle(&window), (YRectangle{500, 300, 699, 399}));
    // Activating an embedded window brings its host to the front.
    system->Activate(&window);
    EXPECT_EQ(Platform().GetForegroundWindow(), host);
    EXPECT_EQ(Platform().GetFocus(), handle);
    EXPECT_EQ(system->GetForegroundControl(), nullptr);

    system->SetHostWindow(&window, ywin::WindowHandle());
    EXPECT_FALSE(Platform().GetParent(handle));
    EXPECT_EQ(Platform().GetStyle(handle) & ~ywin::WS_VISIBLE, 0x840B0000u);
    system->Activate(&window);
    EXPECT_EQ(Platform().GetForegroundWindow(), handle);
    EXPECT_EQ(system->GetForegroundControl(), &window);
}

TEST_F(YWindowSystemNativeTest, AnOwnerKeepsTheWindowAboveItOnceItHasANativeWindow)
{
    TestWindow owner;
    TestWindow owned;
    owned.Create();
    system->SetOwnerWindow(&owned, &owner, true); // no native window yet: no owner
    EXPECT_FALSE(Platform().GetOwner(owned.Handle()));
    owner.Create();
    system->SetOwnerWindow(&owned, &owner, false); // not applied
    EXPECT_FALSE(Platform().GetOwner(owned.Handle()));
    system->SetOwnerWindow(&owned, &owner, true);
    EXPECT_EQ(Platform().GetOwner(owned.Handle()), owner.Handle());
    EXPECT_FALSE(Platform().GetParent(owned.Handle()));
    system->SetOwnerWindow(&owned, nullptr, true);
    EXPECT_FALSE(Platform().GetOwner(owned.Handle()));
}

TEST_F(YWindowSystemNativeTest, InputStateAndCursorPositionComeFromTheBackend)
{
    TestWindow window;
    window.Create(YPoint{100, 50});
    struct KeyCase
    {
        uint32_t key;
        YInputFlags flag;
    };
    const KeyCase keys[] = {{ywin::VK_LBUTTON, 1},  {ywin::VK_MBUTTON, 2}, {ywin::VK_RBUTTON, 4},
                            {ywin::VK_CONTROL, 16}, {ywin::VK_MENU, 32},   {ywin::VK_SHIFT, 64}};
    YInputFlags all = 0;
    for (const KeyCase& key : keys)
    {
        backend->SetKeyState(key.key, true);
        EXPECT_EQ(system->GetInputState(), all | key.flag);
        backend->SetKeyState(key.key, false);
        EXPECT_EQ(system->GetInputState(), all);
        backend->SetKeyState(key.key, true);
        all |= key.flag;
    }
    EXPECT_EQ(all, 0x77);
    for (const KeyCase& key : keys)
        backend->SetKeyState(key.key, false);

    EXPECT_TRUE(system->SetCursorPositionInWindow(&window, YPoint{7, 9}));
    YPoint screen;
    EXPECT_TRUE(system->GetCursorPosition(screen));
    EXPECT_EQ(screen, (YPoint{107, 59}));
    YPoint inWindow;
    EXPECT_TRUE(system->GetCursorPositionInWindow(&window, inWindow));
    EXPECT_EQ(inWindow, (YPoint{7, 9}));
    EXPECT_EQ(system->GetWorkArea(nullptr), (YRectangle{0, 0, 1919, 1039}));
    const YPoint far{5000, 5000};
    EXPECT_EQ(system->GetWorkArea(&far), (YRectangle{0, 0, 1919, 1039}));
}

TEST_F(YWindowSystemNativeTest, ATimerFiresForItsControlUntilAnIntervalBelowOneStopsIt)
{
    TestWindow window;
    window.Create();
    TestChild first(&window, YSize{10, 10});
    TestChild second(&window, YSize{10, 10});
    EXPECT_TRUE(system->SetTimer(&first, 50));
    EXPECT_TRUE(system->SetTimer(&first, 100)); // replaces the first one's timer
    EXPECT_TRUE(system->SetTimer(&second, 100));
    backend->Advance(50);
    system->ProcessMessages();
    EXPECT_EQ(first.timers, 0);
    backend->Advance(50);
    // The timer's identifier is the control's address.
    ywin::Message message;
    ASSERT_TRUE(Platform().PeekMessage(message, false));
    EXPECT_EQ(message.message, ywin::WM_TIMER);
    EXPECT_TRUE(message.wParam == reinterpret_cast<uintptr_t>(&first) ||
                message.wParam == reinterpret_cast<uintptr_t>(&second));
    system->ProcessMessages();
    EXPECT_EQ(first.timers, 1);
    EXPECT_EQ(second.timers, 1);
    EXPECT_TRUE(system->SetTimer(&first, 0));
    EXPECT_FALSE(system->SetTimer(&first, -5)); // no timer left: the kill fails quietly
    backend->Advance(100);
    system->ProcessMessages();
    EXPECT_EQ(first.timers, 1);
    EXPECT_EQ(second.timers, 2);
}

TEST_F(YWindowSystemNativeTest, TheForceExecuteMessageGoesToTheFirstWindowOrElseToTheGuiThread)
{
    std::vector<ywin::Message> sent;
    system->SendForceExecuteEvents();
    sent = TakeQueued(1025);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].window);
    TestWindow first;
    TestWindow second;
    first.Create();
    second.Create();
    std::thread other([&] { system->SendForceExecuteEvents(); });
    other.join();
    sent = TakeQueued(1025);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].window, first.Handle());
    // A first window whose native window is gone: the GUI thread still hears of it.
    system->DestroyWindow(&first);
    system->SendForceExecuteEvents();
    sent = TakeQueued(1025);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].window);
}

TEST_F(YWindowSystemNativeTest, TheWindowsPictureIsCopiedOpaque)
{
    TestWindow window(YSize{40, 30});
    window.background = YColor{10, 20, 30, 0};
    window.marks.push_back({YPoint{20, 15}, YColor{200, 100, 50, 128}});
    ShowAndSettle(window);
    // The copy paints what is pending first.
    window.marks.push_back({YPoint{5, 5}, YColor{1, 2, 3, 4}});
    YBitmap copy;
    ASSERT_TRUE(system->CopyWindowImage(&window, copy));
    ASSERT_EQ(copy.GetWidth(), 40);
    ASSERT_EQ(copy.GetHeight(), 30);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x)
        {
            YColor expected = window.background;
            if (std::abs(x - 20) <= 2 && std::abs(y - 15) <= 2)
                expected = YColor{200, 100, 50, 0};
            if (std::abs(x - 5) <= 2 && std::abs(y - 5) <= 2)
                expected = YColor{1, 2, 3, 0};
            expected.alpha = 255;
            ASSERT_TRUE(SameColor(copy.GetColor(x, y), expected))
                << x << ", " << y << ": " << Describe(copy.GetColor(x, y));
        }
    // A target that held an indexed picture becomes the same opaque copy.
    YColor palette[256] = {};
    YBitmap indexed;
    indexed.CreateIndexed(YSize{2, 2}, palette);
    ASSERT_TRUE(system->CopyWindowImage(&window, indexed));
    EXPECT_FALSE(indexed.IsIndexed());
    EXPECT_EQ(indexed.GetWidth(), 40);
    EXPECT_TRUE(SameColor(indexed.GetColor(0, 0), YColor{10, 20, 30, 255}));
}

// A window whose native window could not be made keeps its descriptor, and everything done
// to it does nothing.
TEST_F(YWindowSystemNativeTest, WithoutANativeWindowEveryOperationDoesNothing)
{
    backend->SetCreationFails(true);
    TestWindow window;
    window.Create();
    ASSERT_NE(YNativeWindowDescriptor::Find(&window), nullptr);
    EXPECT_FALSE(window.Handle());
    TestChild child(&window, YSize{5, 5});
    YBitmap target;
    YPoint point{3, 4};
    EXPECT_FALSE(system->Show(&window));
    EXPECT_FALSE(system->IsVisible(&window));
    EXPECT_FALSE(system->Maximize(&window));
    EXPECT_FALSE(system->Restore(&window));
    EXPECT_FALSE(system->Minimize(&window));
    EXPECT_FALSE(system->IsMaximized(&window));
    EXPECT_FALSE(system->IsMinimized(&window));
    EXPECT_FALSE(system->CopyWindowImage(&window, target));
    EXPECT_FALSE(system->SetTimer(&child, 10));
    EXPECT_FALSE(system->GetCursorPositionInWindow(&window, point));
    EXPECT_FALSE(system->SetCursorPositionInWindow(&window, point));
    EXPECT_EQ(system->GetWindowRectangle(&window), YRectangle());
    system->SetWindowPosition(&window, YPoint{1, 2});
    system->SetWindowSize(&window, YSize{50, 60});
    system->SetWindowRectangle(&window, YRectangle{1, 2, 3, 4});
    system->SetCaption(&window);
    system->SetHostWindow(&window, ywin::WindowHandle{12345});
    system->SetOwnerWindow(&window, nullptr, true);
    system->Hide(&window);
    system->Activate(&window);
    system->SetCapture(&window, true);
    system->TrackMouseLeave(&window, true);
    system->InvalidateWindow(&child, nullptr, false);
    system->InvalidateWindow(&child, nullptr, true);
    system->UpdateWindow(&child);
    system->EndModal(&window, 4);
    system->PaintWindow(&window, YRectangle{0, 0, 9, 9});
    EXPECT_EQ(window.position, (YPoint{100, 100}));
    EXPECT_TRUE(window.resizes.empty());
    EXPECT_EQ(window.paints, 0);
    EXPECT_EQ(window.activations, 0);
    EXPECT_EQ(manager->GetInputBlockTime(), 0u);
    EXPECT_EQ(window.GetModalResult(), 4);
    EXPECT_EQ(system->ProcessMessages(), 0);
    EXPECT_NE(system->GetDescriptor(&window), nullptr);
    system->DestroyWindow(&window);
    EXPECT_EQ(YNativeWindowDescriptor::Find(&window), nullptr);
}

} // namespace
