#pragma once

// GoogleTest and our headers before Xlib, whose macros (None, Bool...) would break them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <poll.h>
#include <vector>

#include "platform/headless/YWinHeadlessBackend.h"
#include "platform/x11/YWinX11Backend.h"
#include "tests/gui/WindowSystemTestSupport.h"

#include <X11/Xlib.h>

// The X11 backend when the display opens, else the headless one (the test then skips).
inline std::unique_ptr<ywin::Backend> OpenX11()
{
    std::unique_ptr<ywin::Backend> opened = ywin::X11Backend::Open();
    if (opened == nullptr)
        opened = std::make_unique<ywin::HeadlessBackend>();
    return opened;
}

// The window system over the X11 backend, and a connection of the test's own that plays the
// host embedding the editor and the user at the keyboard and mouse (through XTest).
class X11WindowSystem : public WindowSystemTest
{
public:
    X11WindowSystem() : WindowSystemTest(OpenX11())
    {
        x11 = dynamic_cast<ywin::X11Backend*>(&Platform().GetBackend());
    }

protected:
    void SetUp() override
    {
        if (x11 != nullptr)
            other = XOpenDisplay(nullptr);
        if (x11 == nullptr || other == nullptr)
        {
            if (std::getenv("VELLUMBRA_X11_REQUIRED") != nullptr)
                FAIL() << "no X display, though the tests were told one is there";
            GTEST_SKIP() << "no X display";
        }
        root = DefaultRootWindow(other);
    }

    void TearDown() override
    {
        if (other == nullptr)
            return;
        XSetInputFocus(other, PointerRoot, RevertToPointerRoot, CurrentTime);
        XCloseDisplay(other);
    }

    // Runs the host pump whenever its descriptors are readable (or every 16 ms, as a host's
    // timer does) until the condition holds; false after the time-out.
    bool PumpUntil(const std::function<bool()>& done, int timeout = 5000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
        std::vector<pollfd> watched;
        for (const int descriptor : system->GetHostPumpDescriptors())
            watched.push_back(pollfd{descriptor, POLLIN, 0});
        for (;;)
        {
            while (system->HostPump() > 0)
            {
            }
            if (done())
                return true;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            poll(watched.data(), watched.size(), 16);
        }
    }

    // Both connections' requests carried out by the server.
    void Synchronize()
    {
        x11->Synchronize();
        XSync(other, False);
    }

    ::Window Xid(TestWindow& window) const { return Xid(window.Handle()); }
    ::Window Xid(ywin::WindowHandle window) const
    {
        return static_cast<::Window>(x11->GetNativeId(window));
    }

    ::Window ParentOf(::Window window) const
    {
        ::Window rootReturn = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(other, window, &rootReturn, &parent, &children, &count))
            return 0;
        if (children != nullptr)
            XFree(children);
        return parent;
    }

    ::Window CreateHost(int width, int height)
    {
        const ::Window host = XCreateSimpleWindow(other, root, 50, 60, static_cast<unsigned>(width),
                                                  static_cast<unsigned>(height), 0, 0, 0x303030);
        XMapWindow(other, host);
        XSync(other, False);
        return host;
    }

    // Shows the window on the server and settles what it has to paint.
    void ShowOnServer(TestWindow& window)
    {
        system->Show(&window);
        Synchronize();
        EXPECT_TRUE(PumpUntil(
            [&]
            {
                XWindowAttributes attributes{};
                return XGetWindowAttributes(other, Xid(window), &attributes) &&
                       attributes.map_state == IsViewable;
            }));
    }

    ywin::X11Backend* x11 = nullptr;
    Display* other = nullptr;
    ::Window root = 0;
};
