#include "platform/x11/YWinX11Connection.h"

#include <cerrno>
#include <chrono>
#include <thread>
#include <iterator>
#include <poll.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include "foundation/YException.h"
#include "foundation/YGuiLock.h"
#include "foundation/YMessageLoopCounter.h"
#include "foundation/YTranslate.h"
#include "platform/x11/YWinX11ErrorTrap.h"

namespace ywin
{

namespace
{

// The layer's pixels are 0xAARRGGBB words; a visual shows them unchanged when its
// pixels are 32-bit words with the same colour masks.
bool ShowsLayerPixels(Display* display, const XVisualInfo& info)
{
    if (info.c_class != TrueColor || (info.depth != 24 && info.depth != 32) ||
        info.red_mask != 0xFF0000 || info.green_mask != 0xFF00 || info.blue_mask != 0xFF)
        return false;
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    bool words = false;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == info.depth && formats[i].bits_per_pixel == 32)
            words = true;
    if (formats != nullptr)
        XFree(formats);
    return words;
}

} // namespace

YSharedMemoryBlock X11Latin1Of(const YString& text)
{
    YSharedMemoryBlock bytes = YSharedMemoryBlock::Allocate(text.Length());
    auto* out = static_cast<unsigned char*>(bytes.GetData());
    for (int32_t i = 0; i < text.Length(); ++i)
    {
        const char16_t c = text.CharAt(i);
        out[i] = static_cast<unsigned char>(c < 256 ? c : u'?');
    }
    return bytes;
}

X11Connection::X11Connection(Display* display, ThreadId thread)
    : display(display), screen(DefaultScreen(display)), root(RootWindow(display, screen)),
      thread(thread)
{
}

Display* X11Connection::OpenDisplay(const char* name)
{
    // A busy server may fail to take a connection for a moment; a display that is not
    // there (no socket, or nobody listening on it) is not asked again.
    for (int attempt = 0;; ++attempt)
    {
        errno = 0;
        if (Display* display = XOpenDisplay(name))
            return display;
        if (errno == ENOENT || errno == ECONNREFUSED || attempt == 5)
            return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(10 << attempt));
    }
}

std::unique_ptr<X11Connection> X11Connection::Open(const char* name)
{
    Display* display = OpenDisplay(name);
    if (display == nullptr)
        return nullptr;
    std::unique_ptr<X11Connection> connection(new X11Connection(display, YGetCurrentThreadId()));
    X11AdoptConnection(display, &OnBroken, connection.get());

    // The default visual when it will do, else a 24-bit one: the server ignores the alpha
    // byte there. A 32-bit visual that is not the default is a compositor's, which would
    // show the alpha byte.
    XVisualInfo chosen{};
    XVisualInfo wanted{};
    wanted.visualid = XVisualIDFromVisual(DefaultVisual(display, connection->screen));
    int count = 0;
    XVisualInfo* found = XGetVisualInfo(display, VisualIDMask, &wanted, &count);
    bool usable = count > 0 && ShowsLayerPixels(display, found[0]);
    if (usable)
        chosen = found[0];
    if (found != nullptr)
        XFree(found);
    if (!usable && XMatchVisualInfo(display, connection->screen, 24, TrueColor, &chosen))
        usable = ShowsLayerPixels(display, chosen);
    if (!usable)
        throw YException(YTranslate("The X display shows no 24- or 32-bit true-colour pixels "
                                    "with 8-bit red, green and blue; its windows cannot be shown."));
    connection->visual = chosen.visual;
    connection->depth = chosen.depth;
    connection->colormap =
        chosen.visual == DefaultVisual(display, connection->screen)
            ? DefaultColormap(display, connection->screen)
            : XCreateColormap(display, connection->root, chosen.visual, AllocNone);

    static const char* const names[] = {
        "CLIPBOARD",
        "TARGETS",
        "MULTIPLE",
        "TIMESTAMP",
        "INCR",
        "UTF8_STRING",
        "VELLUMBRA_TRANSFER",
        "WM_PROTOCOLS",
        "WM_DELETE_WINDOW",
        "WM_STATE",
        "_NET_WM_NAME",
        "_NET_WM_STATE",
        "_NET_WM_STATE_ABOVE",
        "_NET_WM_STATE_SKIP_TASKBAR",
        "_NET_ACTIVE_WINDOW",
        "_NET_WORKAREA",
        "_NET_CURRENT_DESKTOP",
        "_MOTIF_WM_HINTS",
        "_NET_SUPPORTED",
        "_NET_SUPPORTING_WM_CHECK",
        "_NET_WM_MOVERESIZE",
    };
    static_assert(std::size(names) * sizeof(Atom) == sizeof(X11Atoms));
    XInternAtoms(display, const_cast<char**>(names), static_cast<int>(std::size(names)), False,
                 reinterpret_cast<Atom*>(&connection->atoms));

    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    attributes.override_redirect = True;
    connection->hidden = XCreateWindow(display, connection->root, -10, -10, 1, 1, 0,
                                       CopyFromParent, InputOnly, CopyFromParent,
                                       CWEventMask | CWOverrideRedirect, &attributes);
    // A real time from the start: a request of ours that waited (the focus of a window not
    // yet shown) then loses against what the user did in the meantime.
    connection->lastTime = connection->FetchServerTime();
    return connection;
}

X11Connection::~X11Connection()
{
    if (hidden != 0)
        XDestroyWindow(display, hidden);
    if (colormap != 0 && colormap != DefaultColormap(display, screen))
        XFreeColormap(display, colormap);
    // The answers to the last requests come while our handler still takes them: windows
    // that went with a host's are destroyed again here, and XCloseDisplay's own round trip
    // would hand the server's BadWindow to the process's handler.
    if (!IsBroken())
        XSync(display, False);
    X11ReleaseConnection(display);
    XCloseDisplay(display);
}

bool X11Connection::IsUsableHere() const noexcept
{
    return YGetCurrentThreadId() == thread || YHoldsGuiLock();
}

void X11Connection::OnBroken(void* data)
{
    auto* connection = static_cast<X11Connection*>(data);
    connection->m_broken.store(true, std::memory_order_release);
    if (connection->onBroken)
        connection->onBroken();
}

void X11Connection::NoteTime(const XEvent& event)
{
    Time time = CurrentTime;
    switch (event.type)
    {
    case KeyPress:
    case KeyRelease:
        time = event.xkey.time;
        break;
    case ButtonPress:
    case ButtonRelease:
        time = event.xbutton.time;
        break;
    case MotionNotify:
        time = event.xmotion.time;
        break;
    case EnterNotify:
    case LeaveNotify:
        time = event.xcrossing.time;
        break;
    case PropertyNotify:
        time = event.xproperty.time;
        break;
    default:
        break;
    }
    if (time != CurrentTime)
        lastTime = time;
}

bool X11Connection::DispatchPending()
{
    while (!IsBroken() && XPending(display) > 0)
    {
        XEvent event;
        XNextEvent(display, &event);
        NoteTime(event);
        // The input method takes the key events it composes from.
        if (XFilterEvent(&event, None))
            continue;
        if (dispatch)
            dispatch(event);
    }
    return !IsBroken();
}

bool X11Connection::WaitFor(const std::function<bool(const XEvent&)>& wanted, int32_t timeout,
                            XEvent& found)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout);
    for (;;)
    {
        while (!IsBroken() && XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
            NoteTime(event);
            if (wanted(event))
            {
                found = event;
                return true;
            }
            if (XFilterEvent(&event, None))
                continue;
            // Other events only queue work for the pump: nothing runs inside the wait.
            if (dispatch)
                dispatch(event);
        }
        if (IsBroken())
            return false;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
        poll(&descriptor, 1, static_cast<int>(left));
    }
}

Time X11Connection::FetchServerTime()
{
    unsigned char nothing = 0;
    XChangeProperty(display, hidden, atoms.timestamp, XA_INTEGER, 8, PropModeAppend, &nothing, 0);
    XEvent event;
    const Window window = hidden;
    const Atom property = atoms.timestamp;
    if (WaitFor(
            [window, property](const XEvent& candidate)
            {
                return candidate.type == PropertyNotify && candidate.xproperty.window == window &&
                       candidate.xproperty.atom == property;
            },
            1000, event))
        return event.xproperty.time;
    return lastTime;
}

} // namespace ywin
