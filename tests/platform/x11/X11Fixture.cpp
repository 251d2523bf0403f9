/*
 * Runs tests against a real X server over two connections: the backend's, which the platform owns,
 * and a second one that plays another program. Messages to windows of class "Test" pass through a
 * static procedure into the current test's record, which the waiting helpers search. Those helpers
 * share one loop that dispatches messages, checks a condition and sleeps briefly. The free wait
 * function and the threaded program at the end work on a display of their own and pump no
 * messages.
 */
#include "tests/platform/x11/X11Fixture.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <poll.h>
#include <thread>

#include <X11/Xutil.h>

#include "platform/x11/YWinX11Connection.h"

using namespace ywin;

// The window procedure is static and gets no test object, so it finds the running test here. Only
// one fixture can be live at a time.
X11Test* X11Test::s_current = nullptr;

namespace
{

using Clock = std::chrono::steady_clock;

// Never negative, because poll() takes a negative timeout as waiting forever. Fractions are cut
// off: with 0.9 ms left the result is 0 and the wait ends.
int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

} // namespace

void X11Test::SetUp()
{
    // Only the variable's presence counts; a value of "0" also turns a missing display into a
    // failure.
    const bool required = std::getenv("VELLUMBRA_X11_REQUIRED") != nullptr;
    other = X11Connection::OpenDisplay(nullptr);
    // Kept at once, since later calls may overwrite errno before the message is built.
    const int otherError = errno;
    std::unique_ptr<X11Backend> opened = other != nullptr ? X11Backend::Open() : nullptr;
    if (opened == nullptr)
    {
        // FAIL() returns from SetUp, so the skip below is reached only when no display was
        // demanded. TearDown still runs in both cases and has to cope with a missing platform or
        // connection.
        if (required)
            FAIL() << "no X display, though the tests were told one is there ("
                   << (other == nullptr ? "the test's connection" : "the backend's") << ": "
                   << std::strerror(other == nullptr ? otherError : errno) << ")";
        GTEST_SKIP() << "no X display";
    }
    // Taken before ownership moves into the platform; the pointer is good only until the platform
    // is reset.
    backend = opened.get();
    platform = std::make_unique<Platform>(std::move(opened));
    s_current = this;
    platform->RegisterClass("Test", CS_DBLCLKS, &Procedure);
}

void X11Test::TearDown()
{
    // Goes first, while s_current still points here, so a message sent during destruction still
    // finds its record.
    platform.reset();
    s_current = nullptr;
    if (other != nullptr)
    {
        // The server outlives the test: leave its focus and pointer as they were.
        XSetInputFocus(other, PointerRoot, RevertToPointerRoot, CurrentTime);
        XCloseDisplay(other);
    }
}

intptr_t X11Test::Procedure(Platform& platform, WindowHandle window, uint32_t message,
                            uintptr_t wParam, intptr_t lParam)
{
    if (s_current != nullptr)
        s_current->received.push_back(Received{window, message, wParam, lParam});
    return platform.DefWindowProc(window, message, wParam, lParam);
}

// The condition is checked after dispatching and before the clock, so it is tested at least once
// even with a timeout of 0, and success at the deadline still counts.
bool X11Test::PumpUntil(const std::function<bool()>& done, int timeout)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout);
    for (;;)
    {
        Message message;
        while (platform->PeekMessage(message, true))
            platform->DispatchMessage(message);
        if (done())
            return true;
        const int left = MillisecondsLeft(deadline);
        if (left == 0)
            return false;
        // Asked for anew each round. The result of poll() is not needed, as the loop looks at
        // everything again whatever woke it.
        std::vector<pollfd> descriptors;
        for (int descriptor : platform->GetWaitDescriptors())
            descriptors.push_back(pollfd{descriptor, POLLIN, 0});
        // The layer's timers run on the clock, not on a descriptor: look again now and then.
        poll(descriptors.data(), descriptors.size(), std::min(left, 20));
    }
}

bool X11Test::WaitForMessage(WindowHandle window, uint32_t message, Received* got, int timeout)
{
    return WaitForReceived([window, message](const Received& record)
                           { return record.window == window && record.message == message; },
                           got, timeout);
}

bool X11Test::WaitForReceived(const std::function<bool(const Received&)>& wanted, Received* got,
                              int timeout)
{
    // Starting at 0 means messages recorded before the call also match; Take() first to wait for a
    // new one. An index survives the vector growing between rounds, and each record is tested only
    // once.
    size_t seen = 0;
    return PumpUntil(
        [&]
        {
            for (; seen < received.size(); ++seen)
                if (wanted(received[seen]))
                {
                    if (got != nullptr)
                        *got = received[seen];
                    return true;
                }
            return false;
        },
        timeout);
}

// Events that do not match are taken off the queue and dropped, so a later wait cannot find them.
// Wait for events in the order they arrive.
bool X11Test::WaitForOther(const std::function<bool(const XEvent&)>& wanted, XEvent* found,
                           int timeout)
{
    bool hit = false;
    const bool done = PumpUntil(
        [&]
        {
            while (XPending(other) > 0)
            {
                XEvent event;
                XNextEvent(other, &event);
                if (wanted(event))
                {
                    if (found != nullptr)
                        *found = event;
                    hit = true;
                    return true;
                }
            }
            return false;
        },
        timeout);
    return done && hit;
}

::Window X11Test::CreateOtherWindow(int x, int y, int width, int height, const char* title)
{
    const ::Window window =
        XCreateSimpleWindow(other, DefaultRootWindow(other), x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, 0, 0x404040);
    XStoreName(other, window, title);
    // Has to come before the mapping, or the MapNotify waited for below could be missed.
    XSelectInput(other, window, StructureNotifyMask);
    XMapWindow(other, window);
    const bool mapped = WaitForOther(
        [window](const XEvent& event)
        { return event.type == MapNotify && event.xmap.window == window; });
    EXPECT_TRUE(mapped) << "the other program's window did not appear";
    return window;
}

WindowHandle X11Test::CreateEmbedded(WindowHandle host, int x, int y, int width, int height,
                                    const YString& title)
{
    const WindowHandle window =
        platform->CreateWindow(0, "Test", title, WS_POPUP, x, y, width, height);
    EXPECT_TRUE(window);
    // SetParent returns the previous parent, and a window just created as a popup has none. From
    // then on x and y count from the host.
    EXPECT_FALSE(platform->SetParent(window, host)) << "it had no parent before";
    EXPECT_EQ(platform->GetParent(window), host);
    platform->ShowWindow(window, SW_SHOWNORMAL);
    // On the server before the test goes on.
    Synchronize();
    return window;
}

// Empties the whole record even when one window is asked for, so messages of other windows are
// lost. A null handle takes everything.
std::vector<Received> X11Test::Take(WindowHandle only)
{
    std::vector<Received> taken;
    for (const Received& record : received)
        if (!only || record.window == only)
            taken.push_back(record);
    received.clear();
    return taken;
}

void X11Test::Synchronize()
{
    // Both connections are brought up to date, as requests on one say nothing about those on the
    // other. False keeps events already queued on the second one for later waits.
    backend->Synchronize();
    XSync(other, False);
}

::Window X11Test::ParentOf(::Window window) const
{
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    // A result of 0 means either a failed query or the root window, which has no parent. The list
    // of children is allocated by Xlib even though only the parent is wanted.
    if (!XQueryTree(other, window, &root, &parent, &children, &count))
        return 0;
    if (children != nullptr)
        XFree(children);
    return parent;
}

// Pumps no platform messages, so an event that needs the platform to act on this same thread will
// not come.
bool WaitForEvent(Display* display, const std::function<bool(const XEvent&)>& wanted,
                  XEvent* found, int timeout)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout);
    for (;;)
    {
        // The queue is drained before sleeping because events Xlib has already read no longer make
        // the descriptor readable.
        while (XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
            if (wanted(event))
            {
                if (found != nullptr)
                    *found = event;
                return true;
            }
        }
        const int left = MillisecondsLeft(deadline);
        if (left == 0)
            return false;
        pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
        poll(&descriptor, 1, left);
    }
}

struct OtherProgram::Runner
{
    std::thread thread;
};

OtherProgram::OtherProgram(std::function<void(Display*)> body)
    : m_runner(std::make_unique<Runner>())
{
    // Opened on the calling thread, then used and closed by the new one alone. If opening fails,
    // the body is skipped without any report.
    Display* display = X11Connection::OpenDisplay(nullptr);
    m_runner->thread = std::thread(
        [display, body = std::move(body)]
        {
            if (display == nullptr)
                return;
            body(display);
            XCloseDisplay(display);
        });
}

OtherProgram::~OtherProgram()
{
    // Destroying a std::thread that is still joinable ends the process, so the destructor waits
    // for the body, however long it takes.
    Join();
}

void OtherProgram::Join()
{
    // False after the first join, which lets a test call Join() itself before the destructor does.
    if (m_runner->thread.joinable())
        m_runner->thread.join();
}
