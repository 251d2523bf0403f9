#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// GoogleTest before Xlib, whose macros (None, Bool...) would break its templates.
#include <gtest/gtest.h>

#include "platform/YWinPlatform.h"
#include "platform/x11/YWinX11Backend.h"
#include "tests/platform/PlatformFixture.h"

#include <X11/Xlib.h>

// A platform over the X11 backend on the display of $DISPLAY, and a second connection of
// the test's own that plays the other program: the host that embeds the editor, the
// program on the other side of the clipboard, the user typing through XTest. The class
// "Test" (CS_DBLCLKS) records every message its windows receive.
class X11Test : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Reads and dispatches the platform's messages until the condition holds, waiting on
    // the platform's descriptors in between; false when it still fails after the time-out.
    bool PumpUntil(const std::function<bool()>& done, int timeout = 5000);
    // Pumps until the window received the message (since the last Take); false after the
    // time-out.
    bool WaitForMessage(ywin::WindowHandle window, uint32_t message, Received* got = nullptr,
                        int timeout = 5000);
    // Pumps until a message received since the last Take passes the test; false after the
    // time-out.
    bool WaitForReceived(const std::function<bool(const Received&)>& wanted,
                         Received* got = nullptr, int timeout = 5000);
    // Pumps the platform and reads the other program's events until one passes the test.
    bool WaitForOther(const std::function<bool(const XEvent&)>& wanted, XEvent* found = nullptr,
                      int timeout = 5000);

    // A window of the other program, mapped on the root at that place.
    ::Window CreateOtherWindow(int x, int y, int width, int height, const char* title = "Host");
    // A shown window of class "Test" embedded in the foreign window, at that place in it,
    // mapped on the server when the call returns.
    ywin::WindowHandle CreateEmbedded(ywin::WindowHandle host, int x, int y, int width,
                                      int height, const YString& title = "Editor");
    // The messages received so far (optionally only of that window and those numbers), then
    // forgets them all.
    std::vector<Received> Take(ywin::WindowHandle only = ywin::WindowHandle());
    // Both connections' requests carried out.
    void Synchronize();

    ::Window Xid(ywin::WindowHandle window) const
    {
        return static_cast<::Window>(backend->GetNativeId(window));
    }
    ::Window ParentOf(::Window window) const;

    Display* other = nullptr;
    ywin::X11Backend* backend = nullptr;
    std::unique_ptr<ywin::Platform> platform;
    std::vector<Received> received;

private:
    static intptr_t Procedure(ywin::Platform& platform, ywin::WindowHandle window,
                              uint32_t message, uintptr_t wParam, intptr_t lParam);
    static X11Test* s_current;
};

// Calls the body on a thread of its own with a connection of its own to the display, for
// the other side of an exchange that our GUI thread waits for.
class OtherProgram
{
public:
    explicit OtherProgram(std::function<void(Display*)> body);
    ~OtherProgram(); // joins
    void Join();

private:
    struct Runner;
    std::unique_ptr<Runner> m_runner;
};

// Reads the other program's events (and nothing of ours) until one passes the test; false
// after the time-out.
bool WaitForEvent(Display* display, const std::function<bool(const XEvent&)>& wanted,
                  XEvent* found, int timeout);
