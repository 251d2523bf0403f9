// GoogleTest and our headers before Xlib, whose macros (None, Bool...) would break them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <poll.h>
#include <thread>
#include <vector>

#include "foundation/YException.h"
#include "gui/images/YAlphaMask.h"
#include "gui/images/YBitmap.h"
#include "gui/windowsystem/YCursor.h"
#include "platform/YWinConstants.h"
#include "platform/headless/YWinHeadlessBackend.h"
#include "platform/x11/YWinX11Backend.h"
#include "tests/gui/WindowSystemTestSupport.h"
#include "tests/gui/x11/X11WindowSystemFixture.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>

namespace
{

using Clock = std::chrono::steady_clock;

TEST_F(X11WindowSystem, TheEditorLivesInTheHostsWindowUntilItIsTakenOut)
{
    // The host belongs to the test's own connection, so to the window system it is a window of
    // another client.
    const ::Window host = CreateHost(400, 300);
    const ywin::WindowHandle hostHandle = Platform().WrapForeignWindow(host);
    ASSERT_TRUE(hostHandle);
    TestWindow window(YSize{200, 100});
    window.Create(YPoint{10, 20});
    system->SetHostWindow(&window, hostHandle);
    ShowOnServer(window);
    EXPECT_EQ(ParentOf(Xid(window)), host);

    // The host sizes its child: the window's control tree follows, through the host pump.
    window.resizes.clear();
    // Sent from the other connection, so the window system learns of the new size only through an
    // event that the pump reads.
    XResizeWindow(other, Xid(window), 150, 90);
    XSync(other, False);
    EXPECT_TRUE(PumpUntil(
        [&] {
            return !window.resizes.empty() && window.resizes.back() == (YSize{150, 90});
        }));

    // Activating the embedded editor gives it the keyboard.
    system->Activate(&window);
    // The focus is read on the other connection, so the request to set it must have reached the
    // server first.
    Synchronize();
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(other, &focus, &revert);
    EXPECT_EQ(focus, Xid(window));

    // An empty handle takes the window out of the host and makes it a child of the root again.
    system->SetHostWindow(&window, ywin::WindowHandle());
    Synchronize();
    EXPECT_EQ(ParentOf(Xid(window)), root);
    // Only now, after the window has left: the server destroys children along with their parent.
    XDestroyWindow(other, host);
    XSync(other, False);
}

TEST_F(X11WindowSystem, AHostDestroyingItsWindowLeavesTheEditorAlive)
{
    const ::Window host = CreateHost(300, 200);
    TestWindow window(YSize{120, 80});
    window.Create(YPoint{0, 0});
    system->SetHostWindow(&window, Platform().WrapForeignWindow(host));
    ShowOnServer(window);
    // Without this the test could pass with a window that was never inside the host.
    ASSERT_EQ(ParentOf(Xid(window)), host);
    // The server destroys our window with the host's.
    XDestroyWindow(other, host);
    XSync(other, False);
    // The parent is dropped when the pump handles the server's notice, not at the moment the host
    // is destroyed.
    EXPECT_TRUE(PumpUntil([&] { return !Platform().GetParent(window.Handle()); }));
    // Calls on the window go on working, and it is a top-level window again.
    system->Activate(&window);
    system->SetWindowSize(&window, YSize{100, 70});
    ShowOnServer(window);
    EXPECT_TRUE(Platform().IsWindow(window.Handle()));
    // WS_VISIBLE is masked out so that the comparison does not depend on whether the window is
    // shown.
    EXPECT_EQ(Platform().GetStyle(window.Handle()) & ~ywin::WS_VISIBLE, 0x840B0000u);
    // The old server window went with the host, so the handle must now stand for a live one.
    ASSERT_NE(Xid(window), 0u);
    EXPECT_EQ(ParentOf(Xid(window)), root);
}

TEST_F(X11WindowSystem, TheInputStateIsWhatTheServerHoldsNow)
{
    TestWindow window(YSize{100, 100});
    window.Create(YPoint{200, 200});
    ShowOnServer(window);
    // Inside the window, which covers 200 to 300 both ways, so the button presses below land on
    // it.
    XTestFakeMotionEvent(other, -1, 250, 250, 0);
    const KeyCode shift = XKeysymToKeycode(other, XK_Shift_L);
    const KeyCode control = XKeysymToKeycode(other, XK_Control_L);
    struct Case
    {
        const char* name;
        std::vector<KeyCode> keys;
        std::vector<unsigned> buttons;
        YInputFlags expected;
    };
    // X numbers the buttons 1 for left, 2 for middle and 3 for right.
    const Case cases[] = {
        {"nothing held", {}, {}, 0},
        {"shift", {shift}, {}, ywin::INPUT_SHIFT},
        {"control and the left button", {control}, {1}, ywin::INPUT_CTRL | ywin::INPUT_LEFT_BUTTON},
        {"the right and middle buttons",
         {},
         {2, 3},
         ywin::INPUT_MIDDLE_BUTTON | ywin::INPUT_RIGHT_BUTTON},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const KeyCode key : c.keys)
            XTestFakeKeyEvent(other, key, True, 0);
        for (const unsigned button : c.buttons)
            XTestFakeButtonEvent(other, button, True, 0);
        // The fake input and the question travel on different connections; without the sync the
        // question could overtake the input.
        XSync(other, False);
        // Asked outside an event: the server's state, not the last event's.
        EXPECT_EQ(system->GetInputState(), c.expected);
        for (const unsigned button : c.buttons)
            XTestFakeButtonEvent(other, button, False, 0);
        for (const KeyCode key : c.keys)
            XTestFakeKeyEvent(other, key, False, 0);
        XSync(other, False);
        // Checks the release as well, so that nothing held leaks into the next case.
        EXPECT_EQ(system->GetInputState(), 0);
        // Handles the events of this case before the next one begins.
        PumpUntil([] { return false; }, 50);
    }
}

// The server answers nothing to a warp: the window system asks where the pointer went, so
// a warp answers true only where the pointer arrived (the server keeps it on the screen).
TEST_F(X11WindowSystem, AWarpAnswersTrueOnlyWhereThePointerArrived)
{
    TestWindow window(YSize{100, 100});
    window.Create(YPoint{200, 200});
    ShowOnServer(window);
    // The window is at 200, 200, so 10, 20 in it is 210, 220 on the screen, which is what the
    // other connection must see below.
    EXPECT_TRUE(system->SetCursorPositionInWindow(&window, YPoint{10, 20}));
    YPoint inWindow;
    ASSERT_TRUE(system->GetCursorPositionInWindow(&window, inWindow));
    EXPECT_EQ(inWindow, (YPoint{10, 20}));
    ::Window rootReturn = 0;
    ::Window child = 0;
    int x = 0;
    int y = 0;
    int localX = 0;
    int localY = 0;
    unsigned int mask = 0;
    ASSERT_TRUE(XQueryPointer(other, root, &rootReturn, &child, &x, &y, &localX, &localY, &mask));
    EXPECT_EQ((YPoint{x, y}), (YPoint{210, 220})) << "the test's own connection sees it there";
    // Off the screen the pointer stops at its edge.
    EXPECT_FALSE(system->SetCursorPositionInWindow(&window, YPoint{-500, 10}));
    ASSERT_TRUE(system->GetCursorPositionInWindow(&window, inWindow));
    // The warp asked for 200 - 500 = -300 on the screen. The pointer stopped at 0, which is 0 -
    // 200 = -200 in the window, while y kept its 10.
    EXPECT_EQ(inWindow, (YPoint{-200, 10}));
}

// A grab the server ends (the window unmapped by another client while it held the pointer)
// ends the capture: the window hears WM_CAPTURECHANGED, as a release would tell it.
TEST_F(X11WindowSystem, AGrabTheServerEndsEndsTheCapture)
{
    TestWindow window(YSize{100, 100});
    window.Create(YPoint{200, 200});
    ShowOnServer(window);
    XTestFakeMotionEvent(other, -1, 250, 250, 0);
    XSync(other, False);
    PumpUntil([] { return false; }, 50);
    system->SetCapture(&window, true);
    // The grab has to be in force on the server before the other client unmaps the window.
    Synchronize();
    ASSERT_EQ(Platform().GetCapture(), window.Handle());
    // Counts from here, so notices from the setup do not matter.
    window.captureEnds = 0;
    // X ends an active pointer grab when the grabbing window is no longer viewable.
    XUnmapWindow(other, Xid(window));
    XSync(other, False);
    EXPECT_TRUE(PumpUntil([&] { return window.captureEnds == 1; }));
    EXPECT_FALSE(Platform().GetCapture());
    // Our own release is no loss: no second notice.
    system->SetCapture(&window, true);
    system->SetCapture(&window, false);
    Synchronize();
    // Gives a surplus notice time to arrive before the count is read.
    PumpUntil([] { return false; }, 50);
    // One notice for the lost grab and one for the release make 2.
    EXPECT_EQ(window.captureEnds, 2) << "the release itself sends the one notice";
}

TEST_F(X11WindowSystem, TheStylesCursorShowsOverTheWindowWithBinaryAlpha)
{
    int eventBase = 0;
    int errorBase = 0;
    if (!XFixesQueryExtension(other, &eventBase, &errorBase))
        GTEST_SKIP() << "the server cannot show its cursor image";
    TestWindow window(YSize{100, 100});
    window.Create(YPoint{300, 300});
    ShowOnServer(window);
    // The server's cursor image is the one under the pointer, so the pointer goes inside the
    // window, which covers 300 to 400.
    XWarpPointer(other, 0, root, 0, 0, 0, 0, 340, 350);
    XSync(other, False);

    YCursor cursor;
    cursor.image = new YBitmap(YSize{8, 6});
    // Alpha runs from 96 in column 0 to 103 in column 7. With the threshold at 100, columns 0 to 3
    // become clear and columns 4 to 7 opaque.
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 8; ++x)
            cursor.image->GetPixels()[y * 8 + x] =
                YColor{uint8_t(x * 30), uint8_t(y * 40), 200, uint8_t(96 + x)};
    cursor.hotSpotX = 3;
    cursor.hotSpotY = 2;
    cursor.alphaThreshold = 100;
    system->SetCursor(nullptr, &cursor, 0);
    Synchronize();
    XFixesCursorImage* shown = XFixesGetCursorImage(other);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width, 8);
    EXPECT_EQ(shown->height, 6);
    EXPECT_EQ(shown->xhot, 3);
    EXPECT_EQ(shown->yhot, 2);
    // A failed EXPECT does not stop the test, and with another size the index below could run past
    // the pixels.
    if (shown->width == 8 && shown->height == 6)
        for (int32_t y = 0; y < 6; ++y)
            for (int32_t x = 0; x < 8; ++x)
            {
                // Clear pixels are 0 in colour too. At x 5, y 2 alpha is 101, so the pixel is
                // opaque with red 200, green 80 and blue 150: 0xFFC85096.
                const uint32_t expected =
                    96 + x < 100
                        ? 0u
                        : 0xFF000000u | 200u << 16 | uint32_t(y * 40) << 8 | uint32_t(x * 30);
                // XFixes hands out each pixel as an unsigned long, which can be wider than the 32
                // bits in use, hence the cast.
                EXPECT_EQ(static_cast<uint32_t>(shown->pixels[y * 8 + x]), expected)
                    << x << "," << y;
            }
    XFree(shown);

    // An image larger than the server shows is refused, and nothing is cached.
    unsigned int largestWidth = 0;
    unsigned int largestHeight = 0;
    XQueryBestCursor(other, root, 4096, 4096, &largestWidth, &largestHeight);
    // A server that can show this size has no reason to refuse it, so the rest does not apply.
    if (largestWidth >= 4096 && largestHeight >= 4096)
        return;
    YCursor huge;
    huge.image = new YBitmap(YSize{4096, 4096});
    try
    {
        system->SetCursor(nullptr, &huge, 0);
        ADD_FAILURE() << "a cursor of 4096 x 4096 was made";
    }
    catch (const YException& e)
    {
        EXPECT_TRUE(e.GetMessage() == "Could not create system cursor.");
    }
    // A refused cursor must leave no attachment behind that a later call could take for a finished
    // one.
    EXPECT_EQ(huge.attachments.Find(YCursor::Tag), nullptr);
}

TEST_F(X11WindowSystem, AWindowShapeBecomesTheBoundingShapeOnTheServer)
{
    int eventBase = 0;
    int errorBase = 0;
    if (!XShapeQueryExtension(other, &eventBase, &errorBase))
        GTEST_SKIP() << "the server has no window shapes";
    TestWindow window(YSize{40, 30});
    window.Create(YPoint{20, 20});
    ShowOnServer(window);
    struct Case
    {
        const char* name;
        CoverageAt coverage;
    };
    // The disc has radius 12 around 20, 15: at x 32 the squared distance is 144 and coverage 220,
    // at x 33 it is 169 and coverage 30. The two flat masks lie on either side of the limit
    // between 99 and 100.
    const Case cases[] = {
        {"a disc",
         [](int32_t x, int32_t y) -> uint8_t
         { return (x - 20) * (x - 20) + (y - 15) * (y - 15) <= 144 ? 220 : 30; }},
        {"everything at 100", [](int32_t, int32_t) -> uint8_t { return 100; }},
        {"nothing at 99", [](int32_t, int32_t) -> uint8_t { return 99; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        YAlphaMask mask;
        FillMask(mask, 40, 30, c.coverage);
        system->SetWindowShape(&window, mask);
        Synchronize();
        int count = 0;
        int ordering = 0;
        XRectangle* rectangles =
            XShapeGetRectangles(other, Xid(window), ShapeBounding, &count, &ordering);
        // The server may cut the same area into rectangles in its own way, so they are painted
        // into a grid and compared pixel by pixel. Parts outside the window are dropped, which
        // also keeps the index in range.
        std::vector<uint8_t> inside(40 * 30, 0);
        for (int i = 0; i < count; ++i)
            for (int y = rectangles[i].y; y < rectangles[i].y + rectangles[i].height; ++y)
                for (int x = rectangles[i].x; x < rectangles[i].x + rectangles[i].width; ++x)
                    if (x >= 0 && y >= 0 && x < 40 && y < 30)
                        inside[static_cast<size_t>(y * 40 + x)] = 1;
        // An empty shape, as from the mask with 99 everywhere, may come back with no list to free.
        if (rectangles != nullptr)
            XFree(rectangles);
        ExpectShapeRule(inside, 40, 30, c.coverage);
    }
}

TEST_F(X11WindowSystem, TheHostPumpWakesOnTheDisplayAndOnPostsFromOtherThreads)
{
    TestWindow window(YSize{100, 60});
    window.Create(YPoint{0, 0});
    ShowOnServer(window);
    const std::vector<int> descriptors = system->GetHostPumpDescriptors();
    ASSERT_EQ(descriptors.size(), 2u);
    // Handles what showing the window left behind, so that the first poll is woken by the resize
    // and not by old events.
    PumpUntil([] { return false; }, 50);
    std::vector<pollfd> watched;
    for (const int descriptor : descriptors)
        watched.push_back(pollfd{descriptor, POLLIN, 0});
    // The display: another program resizes the window.
    window.resizes.clear();
    XResizeWindow(other, Xid(window), 90, 50);
    XSync(other, False);
    // poll() returns 0 on a time-out, so a result above 0 means a descriptor woke it within two
    // seconds.
    ASSERT_GT(poll(watched.data(), watched.size(), 2000), 0);
    EXPECT_TRUE(PumpUntil([&] { return !window.resizes.empty(); }));
    EXPECT_EQ(window.resizes.back(), (YSize{90, 50}));
    // A call posted from another thread runs on the next pump.
    bool ran = false;
    Later([&] { ran = true; });
    // Joined at once, so the post is complete before poll() starts. The queued call itself runs in
    // the pump on this thread, so a plain bool is enough for ran.
    std::thread([&] { system->SendForceExecuteEvents(); }).join();
    ASSERT_GT(poll(watched.data(), watched.size(), 2000), 0);
    EXPECT_TRUE(PumpUntil([&] { return ran; }));
}

} // namespace
