#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include <X11/Xlib.h>

#include "foundation/YMemoryBlock.h"
#include "foundation/YString.h"
#include "platform/YWinTypes.h"

// The one X connection of the display backend, shared by its windows and its clipboard.
// It is used by one thread at a time, the GUI thread: the one that opened it, or a host thread
// that holds the GUI lock (foundation/YGuiLock.h), which keeps every other thread out. Xlib is
// thus never called from two threads at once, and the connection needs no locking of its own.
namespace ywin
{

struct X11Atoms
{
    Atom clipboard;
    Atom targets;
    Atom multiple;
    Atom timestamp;
    Atom incr;
    Atom utf8String;
    Atom transfer; // the property of our own window that selections are converted into
    Atom wmProtocols;
    Atom wmDeleteWindow;
    Atom wmState;
    Atom netWmName;
    Atom netWmState;
    Atom netWmStateAbove;
    Atom netWmStateSkipTaskbar;
    Atom netActiveWindow;
    Atom netWorkarea;
    Atom netCurrentDesktop;
    Atom motifWmHints;
    Atom netSupported;
    Atom netSupportingWmCheck;
    Atom netWmMoveResize;
};

// The text as Latin-1 bytes, as X's STRING type has them; characters beyond Latin-1
// become '?'. No terminator.
YSharedMemoryBlock X11Latin1Of(const YString& text);

class X11Connection
{
public:
    // Null when the display does not open. Throws YException with the reason when it
    // opens but cannot show the layer's pixels (no 24- or 32-bit true-colour visual with
    // 8-bit red, green and blue in the layer's order).
    static std::unique_ptr<X11Connection> Open(const char* name);
    // XOpenDisplay, tried again while the server is too busy to take the connection.
    static Display* OpenDisplay(const char* name);
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    Display* const display;
    const int screen;
    const ::Window root;
    Visual* visual = nullptr;
    int depth = 0;
    Colormap colormap = 0;
    X11Atoms atoms{};
    // An unmapped window of ours that owns the clipboard and takes conversions.
    ::Window hidden = 0;
    // The thread that opened the connection.
    const ThreadId thread;
    // Whether the calling thread may use the connection now.
    bool IsUsableHere() const noexcept;
    // The server's time of the newest event read; CurrentTime before the first.
    Time lastTime = CurrentTime;

    // Called when the connection is lost for good (from inside Xlib).
    std::function<void()> onBroken;
    bool IsBroken() const noexcept { return m_broken.load(std::memory_order_acquire); }

    // Where read events go that no wait asked for.
    std::function<void(XEvent&)> dispatch;
    // Reads and dispatches every event that has arrived; false once the connection is lost.
    bool DispatchPending();
    // Reads events until one the test takes (it is then in found) or the time-out in ms
    // passes; the others are dispatched meanwhile. False on time-out or a lost connection.
    bool WaitFor(const std::function<bool(const XEvent&)>& wanted, int32_t timeout,
                 XEvent& found);
    // A server time for requests that must not use CurrentTime: the time of a property
    // change on the hidden window.
    Time FetchServerTime();

private:
    X11Connection(Display* display, ThreadId thread);
    static void OnBroken(void* data);
    void NoteTime(const XEvent& event);

    std::atomic<bool> m_broken{false};
};

} // namespace ywin
