#include "platform/x11/YWinX11Backend.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xcursor/Xcursor.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/shape.h>

#include "foundation/YEncoding.h"
#include "foundation/YSynchronizationObject.h"
#include "platform/YWinPlatform.h"
#include "platform/x11/YWinX11Clipboard.h"
#include "platform/x11/YWinX11Connection.h"
#include "platform/x11/YWinX11ErrorTrap.h"
#include "platform/x11/YWinX11Keys.h"
#include "platform/x11/YWinX11Shape.h"

namespace ywin
{

namespace
{

constexpr long WindowEvents = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask |
                              ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                              EnterWindowMask | LeaveWindowMask | FocusChangeMask;
constexpr unsigned int PointerGrabEvents =
    ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;

// The _MOTIF_WM_HINTS record: flags, functions, decorations, input mode, status.
constexpr unsigned long MotifDecorationsFlag = 2;

struct NativeWindow
{
    ::Window xid = 0;
    NativeWindowState state;
    // The X window ours was put into, so that our own reparenting is told from a host's.
    ::Window xparent = 0;
    // Destroyed from outside (with its host): the record stays until the platform lets go.
    bool lost = false;
    // Mapped as the server last told: viewable only while its parents are shown too.
    bool mapped = false;
    bool iconic = false;
    // The focus was asked for before the window could take it.
    bool wantsFocus = false;
    // Geometry notifications older than our newest geometry request are stale.
    unsigned long configureSerial = 0;
    // Reparenting notifications older than our newest reparenting are stale: they tell of a
    // parent we have since left ourselves.
    unsigned long reparentSerial = 0;
    XIC inputContext = nullptr;
    std::unique_ptr<Shape> shape;
};

// A window of another program that ours are put into.
struct ForeignWindow
{
    ::Window xid = 0;
    // It and every window above it are mapped.
    bool viewable = true;
    // The windows above it up to the root's child, whose maps, unmaps and moves decide that.
    std::vector<::Window> above;
};

} // namespace

struct X11Backend::State
{
    std::unique_ptr<X11Connection> connection;
    std::unique_ptr<X11Clipboard> clipboard;
    Platform* platform = nullptr;
    std::map<uint64_t, NativeWindow> windows;
    std::map<uint64_t, ForeignWindow> foreign;
    std::map<::Window, WindowHandle> byXid;
    std::map<CursorHandle, Cursor> cursors;
    CursorHandle shownCursor = 0;
    // The window our pointer grab is on (0 for none), and the serial of the request that
    // made it: crossing events older than it belong to an earlier grab.
    ::Window grabWindow = 0;
    WindowHandle grabHandle;
    unsigned long grabSerial = 0;
    // The window of our newest focus request (or wish, for a window not shown yet) and the
    // serial at it: focus events older than it tell of a focus we have since moved on from,
    // such as the one the server hands back when a window of ours that held it goes, unless
    // they bring the focus to that very window.
    ::Window focusWindow = 0;
    unsigned long focusSerial = 0;
    GC gc = nullptr;
    XIM inputMethod = nullptr;
    // The input contexts made and not yet destroyed, one per window of ours at most.
    size_t inputContexts = 0;
    bool shapes = false;
    bool randr = false;
    // The monitors as last read on the GUI thread, for questions from other threads.
    std::mutex monitorsMutex;
    std::vector<Monitor> monitors;

    bool OnOwnThread() const { return connection->IsUsableHere(); }

    // Where the pointer is on the screen and which buttons and modifiers are held now.
    bool QueryPointer(YPoint& screen, unsigned int& mask)
    {
        if (connection->IsBroken() || !OnOwnThread())
            return false;
        ::Window rootReturn = 0;
        ::Window child = 0;
        int x = 0;
        int y = 0;
        int localX = 0;
        int localY = 0;
        if (!XQueryPointer(X(), connection->root, &rootReturn, &child, &x, &y, &localX, &localY,
                           &mask))
            return false;
        screen = YPoint{x, y};
        return true;
    }

    Display* X() const { return connection->display; }

    // --- Windows ---

    ::Window XParentOf(WindowHandle parent) const
    {
        if (!parent)
            return connection->root;
        const auto own = windows.find(parent.id);
        if (own != windows.end())
            return own->second.xid != 0 ? own->second.xid : connection->root;
        const auto host = foreign.find(parent.id);
        return host != foreign.end() ? host->second.xid : connection->root;
    }

    bool IsForeignParent(WindowHandle parent) const
    {
        return parent && foreign.count(parent.id) != 0;
    }

    void Create(WindowHandle window, NativeWindow& native)
    {
        Display* display = X();
        const NativeWindowState& state = native.state;
        // A host's window may be gone already: the window starts at the root and moves in.
        const bool intoHost = IsForeignParent(state.parent);
        const ::Window parent = intoHost ? connection->root : XParentOf(state.parent);
        XSetWindowAttributes attributes{};
        attributes.event_mask = WindowEvents;
        attributes.colormap = connection->colormap;
        attributes.border_pixel = 0;
        attributes.background_pixmap = None; // the back buffer covers everything
        attributes.bit_gravity = NorthWestGravity;
        const Rect& r = state.rectangle;
        native.xid = XCreateWindow(
            display, parent, r.left, r.top, static_cast<unsigned>(std::max(r.Width(), 1)),
            static_cast<unsigned>(std::max(r.Height(), 1)), 0, connection->depth, InputOutput,
            connection->visual,
            CWEventMask | CWColormap | CWBorderPixel | CWBackPixmap | CWBitGravity, &attributes);
        native.xparent = parent;
        native.lost = false;
        native.mapped = false;
        native.iconic = false;
        byXid[native.xid] = window;
        if (gc == nullptr)
        {
            XGCValues values{};
            values.graphics_exposures = False;
            gc = XCreateGC(display, native.xid, GCGraphicsExposures, &values);
        }

        // What a window manager reads of a top-level window: no decorations, our position,
        // the close request, the title, the owner, the stacking and task-bar wishes.
        const unsigned long motif[5] = {MotifDecorationsFlag, 0, 0, 0, 0};
        XChangeProperty(display, native.xid, connection->atoms.motifWmHints,
                        connection->atoms.motifWmHints, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(motif), 5);
        Atom protocols[] = {connection->atoms.wmDeleteWindow};
        XSetWMProtocols(display, native.xid, protocols, 1);
        XWMHints hints{};
        hints.flags = InputHint;
        hints.input = True;
        XSetWMHints(display, native.xid, &hints);
        SetSizeHints(native);
        SetTitle(native);
        SetOwner(native);
        SetWindowState(native);

        if (inputMethod != nullptr)
        {
            native.inputContext =
                XCreateIC(inputMethod, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                          XNClientWindow, native.xid, XNFocusWindow, native.xid, nullptr);
            if (native.inputContext != nullptr)
                ++inputContexts;
            long filtered = 0;
            if (native.inputContext != nullptr &&
                XGetICValues(native.inputContext, XNFilterEvents, &filtered, nullptr) == nullptr)
                XSelectInput(display, native.xid, WindowEvents | filtered);
        }
        if (shownCursor != 0)
            XDefineCursor(display, native.xid, cursors.at(shownCursor));
        if (native.shape != nullptr)
            ApplyShape(native);
        if (intoHost)
            Reparent(native);
        // A window for a host that is gone stays where it was made, at the root: unmapped,
        // as it must not show up on its own.
        if (state.visible && (!intoHost || native.xparent == XParentOf(state.parent)))
            Map(native);
    }

    void SetSizeHints(const NativeWindow& native)
    {
        XSizeHints size{};
        size.flags = USPosition | USSize;
        size.x = native.state.rectangle.left;
        size.y = native.state.rectangle.top;
        size.width = std::max(native.state.rectangle.Width(), 1);
        size.height = std::max(native.state.rectangle.Height(), 1);
        XSetWMNormalHints(X(), native.xid, &size);
    }

    void SetTitle(const NativeWindow& native)
    {
        const YSharedMemoryBlock utf8 = native.state.title.ToUTF8Buffer(false);
        XChangeProperty(X(), native.xid, connection->atoms.netWmName, connection->atoms.utf8String,
                        8, PropModeReplace, static_cast<const unsigned char*>(utf8.GetData()),
                        utf8.GetSize());
        const YSharedMemoryBlock latin1 = X11Latin1Of(native.state.title);
        XChangeProperty(X(), native.xid, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                        static_cast<const unsigned char*>(latin1.GetData()), latin1.GetSize());
    }

    // WM_TRANSIENT_FOR names the top-level window the owner sits in (the host's, for an
    // editor inside a host's window): a window manager minimises and stacks only top-level
    // windows together.
    void SetOwner(const NativeWindow& native)
    {
        const WindowHandle owner =
            native.state.owner ? native.state.owner : native.state.transientFor;
        const ::Window xowner = owner ? ManagedTopLevelOf(XParentOf(owner)) : 0;
        if (xowner == 0 || xowner == connection->root)
            XDeleteProperty(X(), native.xid, XA_WM_TRANSIENT_FOR);
        else
            XSetTransientForHint(X(), native.xid, xowner);
    }

    // The top-level window the window sits in as a window manager knows it: the highest of
    // its ancestors that the manager manages (WM_STATE: under a reparenting manager the root's
    // child is the manager's frame), else the root's child; 0 when a window on the way is gone.
    ::Window ManagedTopLevelOf(::Window window)
    {
        X11ErrorTrap trap(X());
        ::Window managed = 0;
        for (int depth = 0; depth < 64 && window != 0; ++depth)
        {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(X(), window, connection->atoms.wmState, 0, 0, False,
                                   connection->atoms.wmState, &type, &format, &count, &after,
                                   &data) == Success &&
                type == connection->atoms.wmState)
                managed = window;
            if (data != nullptr)
                XFree(data);
            const ::Window parent = ParentOf(window);
            if (parent == connection->root)
                return managed != 0 ? managed : window;
            window = parent;
        }
        return 0;
    }

    // Topmost and tool windows: the window manager's stacking and task-bar states. Before
    // mapping they are the property; afterwards the window manager is asked.
    void SetWindowState(const NativeWindow& native)
    {
        const X11Atoms& atoms = connection->atoms;
        const bool above = (native.state.exStyle & WS_EX_TOPMOST) != 0;
        const bool skip = (native.state.exStyle & WS_EX_TOOLWINDOW) != 0;
        if (!native.mapped)
        {
            std::vector<Atom> wanted;
            if (above)
                wanted.push_back(atoms.netWmStateAbove);
            if (skip)
                wanted.push_back(atoms.netWmStateSkipTaskbar);
            XChangeProperty(X(), native.xid, atoms.netWmState, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(wanted.data()),
                            static_cast<int>(wanted.size()));
            return;
        }
        for (const auto& [atom, on] : {std::pair{atoms.netWmStateAbove, above},
                                       std::pair{atoms.netWmStateSkipTaskbar, skip}})
        {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = native.xid;
            event.xclient.message_type = atoms.netWmState;
            event.xclient.format = 32;
            event.xclient.data.l[0] = on ? 1 : 0; // add or remove
            event.xclient.data.l[1] = static_cast<long>(atom);
            event.xclient.data.l[3] = 1; // asked by an application
            XSendEvent(X(), connection->root, False,
                       SubstructureRedirectMask | SubstructureNotifyMask, &event);
        }
    }

    // Into the host's window, or back to the root; a host may be gone, so under a trap.
    void Reparent(NativeWindow& native)
    {
        const ::Window parent = XParentOf(native.state.parent);
        const Rect& r = native.state.rectangle;
        X11ErrorTrap trap(X());
        native.reparentSerial = NextRequest(X());
        XReparentWindow(X(), native.xid, parent, r.left, r.top);
        if (trap.Finish())
            native.xparent = parent;
    }

    // A window of ours destroyed from outside, built anew where its state says, and shown
    // there if it should be and the host took it (Create tells).
    void Recreate(WindowHandle window, NativeWindow& native)
    {
        native.xid = 0;
        Create(window, native);
        XFlush(X());
    }

    void Map(NativeWindow& native)
    {
        if (native.state.iconic && !native.state.parent)
        {
            XIconifyWindow(X(), native.xid, connection->screen);
            native.iconic = true;
            return;
        }
        native.iconic = false;
        // The owner may have moved to another host's window since the hint was set.
        if (!native.state.parent)
            SetOwner(native);
        XMapRaised(X(), native.xid);
    }

    void Unmap(NativeWindow& native)
    {
        // A top-level window is withdrawn, so that its window manager forgets it too.
        if (!native.state.parent)
            XWithdrawWindow(X(), native.xid, connection->screen);
        else
            XUnmapWindow(X(), native.xid);
        native.mapped = false;
    }

    void MoveAndSize(NativeWindow& native)
    {
        const Rect& r = native.state.rectangle;
        native.configureSerial = NextRequest(X());
        XMoveResizeWindow(X(), native.xid, r.left, r.top,
                          static_cast<unsigned>(std::max(r.Width(), 1)),
                          static_cast<unsigned>(std::max(r.Height(), 1)));
        if (!native.state.parent)
            SetSizeHints(native);
    }

    // The window's input context is its own: it goes with the window, however the window went
    // (the input method's memory is on our side; what it may say to a server of its own names
    // no window of ours).
    void DestroyInputContext(NativeWindow& native)
    {
        if (native.inputContext == nullptr)
            return;
        XDestroyIC(native.inputContext);
        native.inputContext = nullptr;
        --inputContexts;
    }

    void Release(NativeWindow& native)
    {
        DestroyInputContext(native);
        if (native.xid != 0)
            byXid.erase(native.xid);
        if (native.xid != 0 && !native.lost)
            XDestroyWindow(X(), native.xid);
        native.xid = 0;
    }

    void ApplyShape(const NativeWindow& native)
    {
        if (!shapes || native.xid == 0)
            return;
        if (native.shape == nullptr)
        {
            XShapeCombineMask(X(), native.xid, ShapeBounding, 0, 0, None, ShapeSet);
            return;
        }
        std::vector<XRectangle> rectangles;
        for (const ShapeRun& run : ShapeRuns(*native.shape))
            rectangles.push_back(XRectangle{static_cast<short>(run.left), static_cast<short>(run.y),
                                            static_cast<unsigned short>(run.width), 1});
        XShapeCombineRectangles(X(), native.xid, ShapeBounding, 0, 0, rectangles.data(),
                                static_cast<int>(rectangles.size()), ShapeSet, YXBanded);
    }

    // A click in a window inside a host's window asks for the focus at the server's present
    // time: the window manager and the host's toolkit answer the same click by focusing the
    // host's window with the click's time, and the server drops such a request once a later
    // change has been made, whichever of the programs gets there last.
    void Focus(NativeWindow& native, bool clicked = false)
    {
        if (native.xid == 0 || native.lost)
            return;
        focusWindow = native.xid;
        focusSerial = NextRequest(X());
        // The server refuses the focus to a window that is not viewable.
        if (!IsOnScreen(native))
        {
            native.wantsFocus = true;
            return;
        }
        native.wantsFocus = false;
        const bool inHost = clicked && IsForeignParent(native.state.parent);
        const Time time = inHost ? CurrentTime : connection->lastTime;
        X11ErrorTrap trap(X());
        XSetInputFocus(X(), native.xid, RevertToParent, time);
    }

    // The 32-bit values of a window's property of that type; none when it is missing or of
    // another type.
    std::vector<long> ReadLongs(::Window window, Atom property, Atom type)
    {
        std::vector<long> values;
        Atom actual = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(X(), window, property, 0, 1024, False, type, &actual, &format,
                               &count, &after, &data) == Success &&
            data != nullptr)
        {
            if (actual == type && format == 32)
                values.assign(reinterpret_cast<const long*>(data),
                              reinterpret_cast<const long*>(data) + count);
            XFree(data);
        }
        return values;
    }

    // A window manager runs and moves windows for their programs (_NET_WM_MOVERESIZE): its
    // check window names itself, so a manager that has gone leaves no stale answer.
    bool WindowManagerMoves()
    {
        const X11Atoms& atoms = connection->atoms;
        X11ErrorTrap trap(X());
        const std::vector<long> check =
            ReadLongs(connection->root, atoms.netSupportingWmCheck, XA_WINDOW);
        const std::vector<long> self =
            check.size() == 1
                ? ReadLongs(static_cast<::Window>(check[0]), atoms.netSupportingWmCheck, XA_WINDOW)
                : std::vector<long>();
        const std::vector<long> supported =
            ReadLongs(connection->root, atoms.netSupported, XA_ATOM);
        const bool moves = std::find(supported.begin(), supported.end(),
                                     static_cast<long>(atoms.netWmMoveResize)) != supported.end();
        return trap.Finish() && self == check && !check.empty() && moves;
    }

    // The root's child that holds the window (the window itself at the top), or 0; inside an
    // error trap, for a window that may be gone.
    ::Window TopLevelOf(::Window window)
    {
        for (int depth = 0; depth < 64 && window != 0; ++depth)
        {
            const ::Window parent = ParentOf(window);
            if (parent == connection->root)
                return window;
            window = parent;
        }
        return 0;
    }

    // The window's parent (the root for a top-level window), or 0 when the window is gone;
    // inside an error trap.
    ::Window ParentOf(::Window window)
    {
        ::Window rootReturn = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(X(), window, &rootReturn, &parent, &children, &count))
            return 0;
        if (children != nullptr)
            XFree(children);
        return parent;
    }

    // Our window and every window above it mapped, as we last heard.
    bool IsOnScreen(const NativeWindow& native) const
    {
        const NativeWindow* walk = &native;
        for (int depth = 0; depth < 64; ++depth)
        {
            if (!walk->mapped)
                return false;
            const WindowHandle parent = walk->state.parent;
            if (!parent)
                return true;
            const auto host = foreign.find(parent.id);
            if (host != foreign.end())
                return host->second.viewable;
            const auto own = windows.find(parent.id);
            if (own == windows.end())
                return false;
            walk = &own->second;
        }
        return false;
    }

    // Whether another host window than the one given has the window above it.
    bool WatchedByAnother(::Window window, const ForeignWindow* except) const
    {
        for (const auto& [id, host] : foreign)
            if (&host != except &&
                std::find(host.above.begin(), host.above.end(), window) != host.above.end())
                return true;
        return false;
    }

    // Hosts hide their window by unmapping it or a window around it (their top-level window,
    // the window manager's frame of it), and move it into other windows: the windows above it
    // are watched for their maps, unmaps and reparenting, and each asks this again. Windows
    // of ours and host windows keep the events they select already. True when the host's
    // window became viewable or stopped being so.
    bool Follow(ForeignWindow& host)
    {
        std::vector<::Window> above;
        {
            // A window left behind may be gone already (a window manager's frame destroyed
            // once the host's window is out of it): that fails alone.
            X11ErrorTrap trap(X());
            for (::Window walk = ParentOf(host.xid);
                 walk != 0 && walk != connection->root && above.size() < 64; walk = ParentOf(walk))
                above.push_back(walk);
            for (::Window window : above)
                if (byXid.count(window) == 0 && !WatchedByAnother(window, &host) &&
                    std::find(host.above.begin(), host.above.end(), window) == host.above.end())
                    XSelectInput(X(), window, StructureNotifyMask);
            for (::Window window : host.above)
                if (byXid.count(window) == 0 && !WatchedByAnother(window, &host) &&
                    std::find(above.begin(), above.end(), window) == above.end())
                    XSelectInput(X(), window, NoEventMask);
            trap.Finish();
        }
        host.above = std::move(above);
        // Asked after the watch is set, so that no change falls between the two.
        X11ErrorTrap trap(X());
        XWindowAttributes attributes{};
        const Status known = XGetWindowAttributes(X(), host.xid, &attributes);
        const bool viewable = trap.Finish() && known != 0 && attributes.map_state == IsViewable;
        if (viewable == host.viewable)
            return false;
        host.viewable = viewable;
        return true;
    }

    // A host window or a window above one was mapped, unmapped or moved: the platform hears
    // of each host window that became viewable or stopped being so, and a window of ours that
    // waits for the focus gets it once it can take it.
    void FollowHosts(::Window changed)
    {
        std::vector<std::pair<WindowHandle, bool>> shown;
        for (auto& [id, host] : foreign)
            if ((host.xid == changed ||
                 std::find(host.above.begin(), host.above.end(), changed) != host.above.end()) &&
                Follow(host))
                shown.emplace_back(WindowHandle{id}, host.viewable);
        if (shown.empty())
            return;
        for (const auto& [handle, viewable] : shown)
            platform->NativeForeignShown(handle, viewable);
        for (auto& [id, native] : windows)
            if (native.wantsFocus)
                Focus(native);
    }

    void Unwatch(ForeignWindow& host)
    {
        X11ErrorTrap trap(X());
        for (::Window window : host.above)
            if (byXid.count(window) == 0 && !WatchedByAnother(window, &host))
                XSelectInput(X(), window, NoEventMask);
        host.above.clear();
        trap.Finish();
    }

    NativeWindow* FindOwn(::Window xid, WindowHandle& handle)
    {
        const auto it = byXid.find(xid);
        if (it == byXid.end())
            return nullptr;
        const auto own = windows.find(it->second.id);
        if (own == windows.end())
            return nullptr;
        handle = it->second;
        return &own->second;
    }

    WindowHandle FindForeign(::Window xid) const
    {
        const auto it = byXid.find(xid);
        return it != byXid.end() && foreign.count(it->second.id) != 0 ? it->second : WindowHandle();
    }

    // The screen rectangle of a foreign window; false when it is gone.
    bool ScreenRectangle(::Window xid, Rect& rectangle)
    {
        X11ErrorTrap trap(X());
        XWindowAttributes attributes{};
        const Status known = XGetWindowAttributes(X(), xid, &attributes);
        int x = 0;
        int y = 0;
        ::Window child = 0;
        XTranslateCoordinates(X(), xid, connection->root, 0, 0, &x, &y, &child);
        if (!trap.Finish() || known == 0)
            return false;
        rectangle = Rect::FromSize(x, y, attributes.width, attributes.height);
        return true;
    }

    // --- Events ---

    void Dispatch(XEvent& event)
    {
        // Another program changed the keyboard's layout: our lookups must follow.
        if (event.type == MappingNotify)
        {
            XRefreshKeyboardMapping(&event.xmapping);
            return;
        }
        if (clipboard != nullptr && clipboard->Handle(event))
            return;
        WindowHandle handle;
        if (NativeWindow* native = FindOwn(event.xany.window, handle))
        {
            if (platform != nullptr)
                DispatchOwn(event, handle, *native);
            return;
        }
        const WindowHandle host = FindForeign(event.xany.window);
        if (host && platform != nullptr)
            DispatchForeign(event, host);
        else if (platform != nullptr && ChangesViewability(event))
            FollowHosts(event.xany.window);
    }

    static bool ChangesViewability(const XEvent& event)
    {
        return event.type == MapNotify || event.type == UnmapNotify ||
               event.type == ReparentNotify || event.type == DestroyNotify;
    }

    void DispatchForeign(const XEvent& event, WindowHandle host)
    {
        if (event.type == ConfigureNotify)
        {
            Rect rectangle;
            if (ScreenRectangle(event.xconfigure.window, rectangle))
                platform->NativeGeometry(host, rectangle);
        }
        else if (event.type == DestroyNotify && event.xdestroywindow.window == event.xany.window)
        {
            byXid.erase(event.xdestroywindow.window);
            Unwatch(foreign.at(host.id));
            foreign.erase(host.id);
            platform->NativeForeignDestroyed(host);
        }
        else if (ChangesViewability(event))
            FollowHosts(event.xany.window);
    }

    void DispatchOwn(XEvent& event, WindowHandle handle, NativeWindow& native)
    {
        switch (event.type)
        {
        case Expose:
            platform->NativeExposed(handle,
                                    Rect::FromSize(event.xexpose.x, event.xexpose.y,
                                                   event.xexpose.width, event.xexpose.height));
            break;
        case ConfigureNotify:
            Configured(event.xconfigure, handle, native);
            break;
        case MapNotify:
            native.mapped = true;
            if (native.wantsFocus)
                Focus(native);
            break;
        case UnmapNotify:
            native.mapped = false;
            if (event.xunmap.window == native.xid)
                GrabGone(native);
            break;
        case DestroyNotify:
            if (event.xdestroywindow.window == native.xid)
            {
                GrabGone(native);
                // Destroyed with the host it was in; the platform hears of the host.
                byXid.erase(native.xid);
                native.lost = true;
                native.mapped = false;
                DestroyInputContext(native);
                // Already moved on to another host before we heard (the move failed on the
                // dead window): the window comes back in that host.
                if (native.state.parent && XParentOf(native.state.parent) != native.xparent)
                    Recreate(handle, native);
            }
            break;
        case ReparentNotify:
            if (event.xreparent.window == native.xid && event.xreparent.parent != native.xparent &&
                event.xreparent.serial >= native.reparentSerial)
            {
                native.xparent = event.xreparent.parent;
                // Someone other than us took the window out of its host; a window manager
                // framing a top-level window changes nothing.
                if (native.state.parent)
                    platform->NativeParentLost(handle);
            }
            break;
        case ClientMessage:
            if (event.xclient.message_type == connection->atoms.wmProtocols &&
                static_cast<Atom>(event.xclient.data.l[0]) == connection->atoms.wmDeleteWindow)
                platform->NativeClose(handle);
            break;
        case KeyPress:
        case KeyRelease:
            Key(event.xkey, native);
            break;
        case ButtonPress:
        case ButtonRelease:
            ButtonEvent(event.xbutton, handle, native);
            break;
        case MotionNotify:
        {
            // Only the newest position counts.
            XEvent newer;
            while (XCheckTypedWindowEvent(X(), native.xid, MotionNotify, &newer))
                event = newer;
            SyncButtons(event.xmotion.state);
            Pointer(handle, native, event.xmotion.x, event.xmotion.y, event.xmotion.x_root,
                    event.xmotion.y_root);
            break;
        }
        case EnterNotify:
            if (event.xcrossing.mode == NotifyUngrab && event.xcrossing.serial >= grabSerial)
                GrabGone(native);
            if (event.xcrossing.detail != NotifyInferior)
                Pointer(handle, native, event.xcrossing.x, event.xcrossing.y,
                        event.xcrossing.x_root, event.xcrossing.y_root);
            break;
        case LeaveNotify:
            if (event.xcrossing.mode == NotifyUngrab && event.xcrossing.serial >= grabSerial)
                GrabGone(native);
            if (event.xcrossing.detail != NotifyInferior && event.xcrossing.mode == NotifyNormal)
            {
                YPoint screen{event.xcrossing.x, event.xcrossing.y};
                platform->ClientToScreen(handle, screen);
                platform->InputPointer(screen, WindowHandle());
            }
            break;
        case FocusIn:
            if (TakesFocusEvent(event.xfocus))
            {
                if (native.inputContext != nullptr)
                    XSetICFocus(native.inputContext);
                if (event.xfocus.serial >= focusSerial || event.xfocus.window == focusWindow)
                    platform->NativeFocus(handle);
            }
            break;
        case FocusOut:
            if (TakesFocusEvent(event.xfocus) && event.xfocus.detail != NotifyInferior)
            {
                if (native.inputContext != nullptr)
                    XUnsetICFocus(native.inputContext);
                // When the focus goes to another window of ours, its FocusIn follows at once
                // and names the window that lost it.
                if (event.xfocus.serial >= focusSerial && !FocusInFollows())
                    platform->NativeFocus(WindowHandle());
            }
            break;
        default:
            break;
        }
    }

    // The server ended our grab on the window without our asking (the window unmapped or
    // destroyed, the grab released): the platform's capture ends too, so that the window
    // hears WM_CAPTURECHANGED.
    void GrabGone(const NativeWindow& native)
    {
        if (grabWindow == 0 || native.xid != grabWindow)
            return;
        grabWindow = 0;
        platform->NativeCaptureLost(grabHandle);
    }

    static bool TakesFocusEvent(const XFocusChangeEvent& focus)
    {
        return focus.mode != NotifyGrab && focus.mode != NotifyUngrab &&
               focus.detail != NotifyPointer && focus.detail != NotifyPointerRoot &&
               focus.detail != NotifyDetailNone;
    }

    // The server sends a focus change as one batch of FocusOut and FocusIn events; any of
    // ours among them means the focus stays with us. A busy connection may not have read the
    // whole batch yet: after a round trip every event sent before it is queued.
    bool FocusInFollows()
    {
        if (OwnFocusInQueued())
            return true;
        XSync(X(), False);
        return OwnFocusInQueued();
    }

    bool OwnFocusInQueued()
    {
        if (XEventsQueued(X(), QueuedAfterReading) == 0)
            return false;
        struct Search
        {
            State* state;
            bool found;
        } search{this, false};
        XEvent unused;
        // The predicate never takes an event: it only looks through the queue.
        XCheckIfEvent(
            X(), &unused,
            [](Display*, XEvent* event, XPointer data) -> Bool
            {
                auto* search = reinterpret_cast<Search*>(data);
                WindowHandle other;
                if (event->type == FocusIn && TakesFocusEvent(event->xfocus) &&
                    search->state->FindOwn(event->xfocus.window, other) != nullptr)
                    search->found = true;
                return False;
            },
            reinterpret_cast<XPointer>(&search));
        return search.found;
    }

    void Configured(const XConfigureEvent& configure, WindowHandle handle, NativeWindow& native)
    {
        if (configure.window != native.xid || configure.serial < native.configureSerial)
            return;
        int x = configure.x;
        int y = configure.y;
        // A window manager's frame holds a top-level window: where it is on the screen
        // counts. Its own notices carry screen coordinates already.
        if (!native.state.parent && !configure.send_event && native.xparent != connection->root)
        {
            ::Window child = 0;
            XTranslateCoordinates(X(), native.xid, connection->root, 0, 0, &x, &y, &child);
        }
        const Rect rectangle = Rect::FromSize(x, y, configure.width, configure.height);
        // A window the platform made 0 wide is 1 wide here.
        const Rect& known = native.state.rectangle;
        const bool same = rectangle.left == known.left && rectangle.top == known.top &&
                          rectangle.Width() == std::max(known.Width(), 1) &&
                          rectangle.Height() == std::max(known.Height(), 1);
        if (same)
            return;
        native.state.rectangle = rectangle;
        platform->NativeGeometry(handle, rectangle);
    }

    // The topmost own window of a window and the foreign window it is embedded in.
    WindowHandle HostOf(const NativeWindow& native, WindowHandle& top) const
    {
        const NativeWindow* walk = &native;
        for (int depth = 0; depth < 64; ++depth)
        {
            const WindowHandle parent = walk->state.parent;
            if (!parent)
                return WindowHandle();
            if (foreign.count(parent.id) != 0)
                return parent;
            const auto it = windows.find(parent.id);
            if (it == windows.end())
                return WindowHandle();
            top = parent;
            walk = &it->second;
        }
        return WindowHandle();
    }

    // A pointer event at (x, y) of the window and (xRoot, yRoot) of the screen. The host
    // may have moved without a word to us (its own top-level window was dragged): the
    // event tells where the window is, and the host's place is corrected before the input
    // is placed by it.
    WindowHandle Pointer(WindowHandle handle, const NativeWindow& native, int x, int y, int xRoot,
                         int yRoot)
    {
        WindowHandle top = handle;
        if (const WindowHandle host = HostOf(native, top))
        {
            YPoint origin{0, 0};
            platform->ClientToScreen(handle, origin);
            const int32_t dx = xRoot - x - origin.x;
            const int32_t dy = yRoot - y - origin.y;
            Rect hostRectangle;
            if ((dx != 0 || dy != 0) && platform->GetWindowRect(host, hostRectangle))
                platform->NativeGeometry(host, hostRectangle.Offset(dx, dy));
        }
        // A top-level window may have been moved since the server sent the event, which then
        // tells the place in the window as it was: the event's screen point holds.
        YPoint screen{xRoot, yRoot};
        if (native.state.parent)
        {
            screen = YPoint{x, y};
            platform->ClientToScreen(handle, screen);
        }
        const Rect& r = native.state.rectangle;
        const bool inside =
            x >= 0 && y >= 0 && x < std::max(r.Width(), 1) && y < std::max(r.Height(), 1);
        const WindowHandle over = inside ? handle : platform->WindowFromPoint(screen);
        platform->InputPointer(screen, over);
        return over;
    }

    // The modifiers and buttons held as the server saw them before the event: keys
    // pressed while another program had the focus count too.
    void SyncButtons(unsigned int state)
    {
        platform->InputKeyState(VK_SHIFT, (state & ShiftMask) != 0);
        platform->InputKeyState(VK_CONTROL, (state & ControlMask) != 0);
        platform->InputKeyState(VK_MENU, (state & Mod1Mask) != 0);
        platform->InputKeyState(VK_LBUTTON, (state & Button1Mask) != 0);
        platform->InputKeyState(VK_MBUTTON, (state & Button2Mask) != 0);
        platform->InputKeyState(VK_RBUTTON, (state & Button3Mask) != 0);
    }

    void ButtonEvent(const XButtonEvent& button, WindowHandle handle, NativeWindow& native)
    {
        const bool down = button.type == ButtonPress;
        SyncButtons(button.state);
        const WindowHandle over =
            Pointer(handle, native, button.x, button.y, button.x_root, button.y_root);
        switch (button.button)
        {
        case Button1:
            platform->InputButton(Button::Left, down, over);
            break;
        case Button2:
            platform->InputButton(Button::Middle, down, over);
            break;
        case Button3:
            platform->InputButton(Button::Right, down, over);
            break;
        case Button4:
        case Button5:
            if (down)
                platform->InputWheel(button.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA, over);
            return;
        default:
            return; // horizontal wheels and further buttons make no message
        }
        // An embedded window gets keys only when it holds the focus itself.
        if (down)
            Focus(native, true);
    }

    void Key(XKeyEvent& key, NativeWindow& native)
    {
        const bool down = key.type == KeyPress;
        if (!down && RepeatFollows(key))
            return; // auto-repeat: the press that follows is a repeated down
        SyncButtons(key.state);
        const KeySym unshifted = XLookupKeysym(&key, 0);
        KeySym shifted = NoSymbol;
        std::vector<char> text(64);
        int length = 0;
        bool utf8 = false;
        if (down && native.inputContext != nullptr)
        {
            Status status = 0;
            length = Xutf8LookupString(native.inputContext, &key, text.data(),
                                       static_cast<int>(text.size()), &shifted, &status);
            if (status == XBufferOverflow)
            {
                text.resize(static_cast<size_t>(length) + 1);
                length = Xutf8LookupString(native.inputContext, &key, text.data(),
                                           static_cast<int>(text.size()), &shifted, &status);
            }
            if (status != XLookupChars && status != XLookupBoth)
                length = 0;
            if (status != XLookupKeySym && status != XLookupBoth)
                shifted = NoSymbol;
            utf8 = true;
        }
        else
            length =
                XLookupString(&key, text.data(), static_cast<int>(text.size()), &shifted, nullptr);
        if (shifted == NoSymbol)
            shifted = unshifted;
        if (const uint32_t virtualKey = VirtualKeyFromKeysyms(unshifted, shifted))
            platform->InputKey(virtualKey, down);
        if (!down)
            return;
        YString characters;
        if (utf8)
            characters = YEncoding::GetCodec("utf8").Decode(
                YSharedMemoryBlock::Borrow(text.data(), std::max(length, 0)));
        else if (length > 0)
        {
            // Without an input method the characters are Latin-1.
            std::vector<char16_t> units;
            for (int i = 0; i < length; ++i)
                units.push_back(static_cast<unsigned char>(text[static_cast<size_t>(i)]));
            characters = YString::FromWide(units.data(), static_cast<int32_t>(units.size()));
        }
        if (characters.IsEmpty() && (key.state & ControlMask) == 0)
        {
            const char32_t c = CharacterFromKeysym(shifted);
            if (c >= 0x10000)
            {
                const char16_t pair[2] = {static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
                                          static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
                characters = YString::FromWide(pair, 2);
            }
            else if (c != 0)
                characters = YString::FromChar(static_cast<char16_t>(c));
        }
        const bool deleteKey = unshifted == XK_Delete || unshifted == XK_KP_Delete;
        for (int32_t i = 0; i < characters.Length(); ++i)
        {
            const char16_t unit = characters.CharAt(i);
            // The delete key deletes; it types nothing.
            if (!(deleteKey && unit == 0x7F))
                platform->InputCharacter(unit);
        }
    }

    // The server repeats a held key as a release and a press of the same time.
    bool RepeatFollows(const XKeyEvent& release)
    {
        if (XEventsQueued(X(), QueuedAfterReading) == 0)
            return false;
        XEvent next;
        XPeekEvent(X(), &next);
        return next.type == KeyPress && next.xkey.window == release.window &&
               next.xkey.keycode == release.keycode && next.xkey.time == release.time;
    }

    YString TitleOf(::Window xid)
    {
        for (const auto& [property, type] :
             {std::pair{connection->atoms.netWmName, connection->atoms.utf8String},
              std::pair{Atom{XA_WM_NAME}, Atom{XA_STRING}}})
        {
            Atom actual = 0;
            int format = 0;
            unsigned long count = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(X(), xid, property, 0, 1024, False, type, &actual, &format,
                                   &count, &after, &data) != Success)
                continue;
            YString title;
            if (data != nullptr && actual == type && format == 8 && count > 0)
            {
                if (type == XA_STRING)
                {
                    std::vector<char16_t> units(data, data + count);
                    title = YString::FromWide(units.data(), static_cast<int32_t>(units.size()));
                }
                else
                    title = YEncoding::GetCodec("utf8").Decode(
                        YSharedMemoryBlock::Borrow(data, static_cast<int32_t>(count)));
            }
            if (data != nullptr)
                XFree(data);
            if (!title.IsEmpty())
                return title;
        }
        return YString();
    }
};

// --- Opening and closing ---

X11Backend::X11Backend(std::unique_ptr<X11Connection> connection)
    : m_state(std::make_unique<State>())
{
    State& state = *m_state;
    state.connection = std::move(connection);
    Display* display = state.X();
    int event = 0;
    int error = 0;
    state.shapes = XShapeQueryExtension(display, &event, &error) != 0;
    state.randr = XRRQueryExtension(display, &event, &error) != 0;
    // Our own input method, without touching the process's locale modifiers.
    state.inputMethod = XOpenIM(display, nullptr, nullptr, nullptr);
    state.clipboard = std::make_unique<X11Clipboard>(*state.connection);
    state.connection->dispatch = [this](XEvent& event) { m_state->Dispatch(event); };
    state.connection->onBroken = [this]
    {
        if (m_state->platform != nullptr)
            m_state->platform->NativeFailed();
    };
    GetMonitors(); // so that other threads have an answer from the start
}

std::unique_ptr<X11Backend> X11Backend::Open(const char* displayName)
{
    std::unique_ptr<X11Connection> connection = X11Connection::Open(displayName);
    if (connection == nullptr)
        return nullptr;
    return std::unique_ptr<X11Backend>(new X11Backend(std::move(connection)));
}

X11Backend::~X11Backend()
{
    State& state = *m_state;
    state.connection->dispatch = nullptr;
    state.connection->onBroken = nullptr;
    state.clipboard.reset();
    // On a lost connection these only free what Xlib holds on our side.
    for (auto& [id, native] : state.windows)
        state.Release(native);
    for (const auto& [handle, cursor] : state.cursors)
        XFreeCursor(state.X(), cursor);
    if (state.gc != nullptr)
        XFreeGC(state.X(), state.gc);
    if (state.inputMethod != nullptr)
        XCloseIM(state.inputMethod);
    state.windows.clear();
    state.connection.reset();
}

unsigned long X11Backend::GetNativeId(WindowHandle window) const
{
    const auto own = m_state->windows.find(window.id);
    if (own != m_state->windows.end())
        return own->second.xid;
    const auto host = m_state->foreign.find(window.id);
    return host != m_state->foreign.end() ? host->second.xid : 0;
}

size_t X11Backend::GetInputContextCount() const
{
    return m_state->inputContexts;
}

unsigned long X11Backend::GetNativeCursor(CursorHandle cursor) const
{
    const auto it = m_state->cursors.find(cursor);
    return it != m_state->cursors.end() ? it->second : 0;
}

void X11Backend::Synchronize()
{
    if (!m_state->connection->IsBroken())
        XSync(m_state->X(), False);
}

void X11Backend::Attach(Platform& platform)
{
    m_state->platform = &platform;
}

void X11Backend::Detach()
{
    m_state->platform = nullptr;
}

const char* X11Backend::GetName() const
{
    return "x11";
}

uint32_t X11Backend::GetTickCount()
{
    return YGetTickCount();
}

int X11Backend::GetEventDescriptor() const
{
    return ConnectionNumber(m_state->X());
}

bool X11Backend::DrainEvents()
{
    return m_state->connection->DispatchPending();
}

// --- Screen ---

std::vector<Monitor> X11Backend::GetMonitors()
{
    State& state = *m_state;
    if (!state.OnOwnThread())
    {
        std::lock_guard lock(state.monitorsMutex);
        return state.monitors;
    }
    std::vector<Monitor> monitors;
    if (state.connection->IsBroken())
        return monitors;
    Display* display = state.X();
    if (state.randr)
    {
        int count = 0;
        XRRMonitorInfo* found = XRRGetMonitors(display, state.connection->root, True, &count);
        for (int i = 0; i < count; ++i)
        {
            Monitor monitor;
            monitor.area = Rect::FromSize(found[i].x, found[i].y, found[i].width, found[i].height);
            monitor.primary = found[i].primary != 0;
            monitors.push_back(monitor);
        }
        if (found != nullptr)
            XRRFreeMonitors(found);
    }
    if (monitors.empty())
    {
        Monitor screen;
        screen.area = Rect::FromSize(0, 0, DisplayWidth(display, state.connection->screen),
                                     DisplayHeight(display, state.connection->screen));
        screen.primary = true;
        monitors.push_back(screen);
    }
    // The window manager's work area of the current desktop, where it tells one.
    Rect work;
    const std::vector<long> current = state.ReadLongs(
        state.connection->root, state.connection->atoms.netCurrentDesktop, XA_CARDINAL);
    const long desktop = current.size() == 1 ? current[0] : 0;
    const std::vector<long> values =
        state.ReadLongs(state.connection->root, state.connection->atoms.netWorkarea, XA_CARDINAL);
    // A desktop number beyond the list names no work area (compared before any arithmetic).
    const auto number = static_cast<size_t>(std::max(desktop, 0L));
    const size_t first = number * 4;
    if (number < values.size() / 4)
        work = Rect::FromSize(
            static_cast<int32_t>(values[first]), static_cast<int32_t>(values[first + 1]),
            static_cast<int32_t>(values[first + 2]), static_cast<int32_t>(values[first + 3]));
    for (Monitor& monitor : monitors)
    {
        const Rect inside = work.IsEmpty() ? Rect() : monitor.area.Intersect(work);
        monitor.workArea = inside.IsEmpty() ? monitor.area : inside;
    }
    std::lock_guard lock(state.monitorsMutex);
    state.monitors = monitors;
    return monitors;
}

// --- Windows ---

bool X11Backend::CreateNativeWindow(WindowHandle window, const NativeWindowState& state)
{
    State& s = *m_state;
    if (s.connection->IsBroken())
        return false;
    NativeWindow& native = s.windows[window.id];
    native.state = state;
    s.Create(window, native);
    XFlush(s.X());
    return native.xid != 0;
}

void X11Backend::DestroyNativeWindow(WindowHandle window)
{
    State& s = *m_state;
    const auto it = s.windows.find(window.id);
    if (it == s.windows.end())
        return;
    s.Release(it->second);
    XFlush(s.X());
    s.windows.erase(it);
}

void X11Backend::UpdateNativeWindow(WindowHandle window, const NativeWindowState& state,
                                    uint32_t changes)
{
    State& s = *m_state;
    const auto it = s.windows.find(window.id);
    if (it == s.windows.end() || s.connection->IsBroken())
        return;
    NativeWindow& native = it->second;
    const NativeWindowState before = native.state;
    native.state = state;
    if (native.lost)
    {
        // Gone with its host: the window comes back when it is taken out of the host.
        if ((changes & ChangeParent) != 0 && !state.parent)
        {
            native.xid = 0;
            s.Create(window, native);
            XFlush(s.X());
        }
        return;
    }
    if ((changes & ChangeParent) != 0)
    {
        const bool shown = native.mapped || before.visible;
        s.Reparent(native);
        if (shown && state.visible)
            s.Map(native);
    }
    if ((changes & ChangeTitle) != 0)
        s.SetTitle(native);
    if ((changes & ChangeOwner) != 0)
        s.SetOwner(native);
    if ((changes & ChangeStyle) != 0)
        s.SetWindowState(native);
    if ((changes & (ChangeGeometry | ChangeParent)) != 0)
        s.MoveAndSize(native);
    if ((changes & (ChangeVisibility | ChangeGeometry)) != 0)
    {
        if (state.visible && (!before.visible || state.iconic != native.iconic))
            s.Map(native);
        else if (!state.visible && before.visible)
            s.Unmap(native);
    }
    if ((changes & ChangeStacking) != 0 && state.visible && !state.iconic)
        XRaiseWindow(s.X(), native.xid);
    XFlush(s.X());
}

bool X11Backend::AttachForeignWindow(WindowHandle window, uint64_t nativeId, Rect& rectangle)
{
    State& s = *m_state;
    if (s.connection->IsBroken() || nativeId == 0 || nativeId > 0xFFFFFFFFu)
        return false;
    const auto xid = static_cast<::Window>(nativeId);
    {
        // Its moves, sizes and end concern the windows we put into it.
        X11ErrorTrap trap(s.X());
        XSelectInput(s.X(), xid, StructureNotifyMask);
        if (!trap.Finish())
            return false;
    }
    if (!s.ScreenRectangle(xid, rectangle))
        return false;
    ForeignWindow& host = s.foreign[window.id];
    host.xid = xid;
    s.byXid[xid] = window;
    s.Follow(host);
    return true;
}

bool X11Backend::IsForeignWindowViewable(WindowHandle window)
{
    const auto it = m_state->foreign.find(window.id);
    return it != m_state->foreign.end() && it->second.viewable;
}

void X11Backend::ReleaseForeignWindow(WindowHandle window)
{
    State& s = *m_state;
    const auto it = s.foreign.find(window.id);
    if (it == s.foreign.end())
        return;
    if (!s.connection->IsBroken())
    {
        s.Unwatch(it->second);
        X11ErrorTrap trap(s.X());
        XSelectInput(s.X(), it->second.xid, NoEventMask);
    }
    s.byXid.erase(it->second.xid);
    s.foreign.erase(it);
}

void X11Backend::SetWindowShape(WindowHandle window, const Shape* shape)
{
    State& s = *m_state;
    const auto it = s.windows.find(window.id);
    if (it == s.windows.end())
        return;
    it->second.shape = shape != nullptr ? std::make_unique<Shape>(*shape) : nullptr;
    if (s.connection->IsBroken() || it->second.lost)
        return;
    s.ApplyShape(it->second);
    XFlush(s.X());
}

void X11Backend::Present(WindowHandle window, const Rect& area, const PixelView& source)
{
    State& s = *m_state;
    const auto it = s.windows.find(window.id);
    if (it == s.windows.end() || it->second.lost || s.connection->IsBroken() || s.gc == nullptr)
        return;
    // The source's own rows, read in place: Xlib copies only the area into its request.
    XImage image{};
    image.width = source.width;
    image.height = source.height;
    image.format = ZPixmap;
    image.data = const_cast<char*>(reinterpret_cast<const char*>(source.pixels));
    image.byte_order = LSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = LSBFirst;
    image.bitmap_pad = 32;
    image.depth = s.connection->depth;
    image.bytes_per_line = source.stride;
    image.bits_per_pixel = 32;
    image.red_mask = 0xFF0000;
    image.green_mask = 0xFF00;
    image.blue_mask = 0xFF;
    if (XInitImage(&image) == 0)
        return;
    XPutImage(s.X(), it->second.xid, s.gc, &image, area.left, area.top, area.left, area.top,
              static_cast<unsigned>(area.Width()), static_cast<unsigned>(area.Height()));
    XFlush(s.X());
}

// --- Cursors ---

bool X11Backend::CreateCursor(CursorHandle cursor, const CursorImage& image)
{
    State& s = *m_state;
    const PixelView& pixels = image.image;
    if (s.connection->IsBroken() || pixels.width <= 0 || pixels.height <= 0)
        return false;
    // The server shows cursors up to a size of its own; larger ones are refused.
    unsigned int largestWidth = 0;
    unsigned int largestHeight = 0;
    XQueryBestCursor(s.X(), s.connection->root, static_cast<unsigned>(pixels.width),
                     static_cast<unsigned>(pixels.height), &largestWidth, &largestHeight);
    if (static_cast<unsigned>(pixels.width) > largestWidth ||
        static_cast<unsigned>(pixels.height) > largestHeight)
        return false;
    XcursorImage* native = XcursorImageCreate(pixels.width, pixels.height);
    if (native == nullptr)
        return false;
    native->xhot = static_cast<XcursorDim>(std::clamp(image.hotSpotX, 0, pixels.width - 1));
    native->yhot = static_cast<XcursorDim>(std::clamp(image.hotSpotY, 0, pixels.height - 1));
    for (int32_t y = 0; y < pixels.height; ++y)
    {
        const uint32_t* row = pixels.Row(y);
        for (int32_t x = 0; x < pixels.width; ++x)
        {
            // Alpha 0 is transparent, any other alpha opaque with the pixel's colour.
            const uint32_t pixel = row[x];
            native->pixels[y * pixels.width + x] =
                (pixel >> 24) == 0 ? 0 : 0xFF000000u | (pixel & 0xFFFFFFu);
        }
    }
    X11ErrorTrap trap(s.X());
    const Cursor made = XcursorImageLoadCursor(s.X(), native);
    const bool succeeded = trap.Finish() && made != None;
    XcursorImageDestroy(native);
    if (!succeeded)
    {
        if (made != None)
            XFreeCursor(s.X(), made);
        return false;
    }
    s.cursors[cursor] = made;
    return true;
}

void X11Backend::DestroyCursor(CursorHandle cursor)
{
    State& s = *m_state;
    const auto it = s.cursors.find(cursor);
    if (it == s.cursors.end())
        return;
    if (s.shownCursor == cursor)
        ShowCursor(0);
    XFreeCursor(s.X(), it->second);
    s.cursors.erase(it);
}

void X11Backend::ShowCursor(CursorHandle cursor)
{
    State& s = *m_state;
    const auto it = s.cursors.find(cursor);
    s.shownCursor = it != s.cursors.end() ? cursor : 0;
    if (s.connection->IsBroken())
        return;
    for (const auto& [id, native] : s.windows)
    {
        if (native.xid == 0 || native.lost)
            continue;
        if (s.shownCursor != 0)
            XDefineCursor(s.X(), native.xid, it->second);
        else
            XUndefineCursor(s.X(), native.xid);
    }
    XFlush(s.X());
}

// --- Pointer, keys and focus ---

bool X11Backend::QueryPointer(YPoint& screen)
{
    unsigned int mask = 0;
    return m_state->QueryPointer(screen, mask);
}

bool X11Backend::WarpPointer(YPoint screen)
{
    State& s = *m_state;
    if (s.connection->IsBroken())
        return false;
    XWarpPointer(s.X(), None, s.connection->root, 0, 0, 0, 0, screen.x, screen.y);
    // The request has no answer and a server may ignore it: only a pointer found at the
    // point afterwards counts as moved.
    YPoint now;
    unsigned int mask = 0;
    return s.QueryPointer(now, mask) && now == screen;
}

bool X11Backend::QueryKeyState(uint32_t virtualKey, bool& down)
{
    State& s = *m_state;
    unsigned int bit = 0;
    switch (virtualKey)
    {
    case VK_LBUTTON:
        bit = Button1Mask;
        break;
    case VK_MBUTTON:
        bit = Button2Mask;
        break;
    case VK_RBUTTON:
        bit = Button3Mask;
        break;
    case VK_SHIFT:
        bit = ShiftMask;
        break;
    case VK_CONTROL:
        bit = ControlMask;
        break;
    case VK_MENU:
        bit = Mod1Mask;
        break;
    default:
        return false; // the platform's record of the key events
    }
    YPoint screen;
    unsigned int mask = 0;
    if (!s.QueryPointer(screen, mask))
        return false;
    down = (mask & bit) != 0;
    return true;
}

bool X11Backend::BeginWindowManagerMove(WindowHandle window, YPoint screen)
{
    State& s = *m_state;
    const auto it = s.windows.find(window.id);
    if (it == s.windows.end() || s.connection->IsBroken())
        return false;
    const NativeWindow& native = it->second;
    if (native.xid == 0 || native.lost || !native.mapped || native.state.parent ||
        !s.WindowManagerMoves())
        return false;
    // The window manager takes the pointer: the press's grab (ours or the server's) ends.
    s.grabWindow = 0;
    XUngrabPointer(s.X(), s.connection->lastTime);
    constexpr long MoveDirection = 8; // _NET_WM_MOVERESIZE_MOVE
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = native.xid;
    event.xclient.message_type = s.connection->atoms.netWmMoveResize;
    event.xclient.format = 32;
    event.xclient.data.l[0] = screen.x;
    event.xclient.data.l[1] = screen.y;
    event.xclient.data.l[2] = MoveDirection;
    event.xclient.data.l[3] = Button1;
    event.xclient.data.l[4] = 1; // asked by an application
    XSendEvent(s.X(), s.connection->root, False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(s.X());
    return true;
}

void X11Backend::FocusChanged(WindowHandle focus)
{
    State& s = *m_state;
    // Only the newest wish counts when windows appear later.
    for (auto& [id, native] : s.windows)
        native.wantsFocus = false;
    const auto it = s.windows.find(focus.id);
    if (it == s.windows.end() || s.connection->IsBroken())
        return;
    s.Focus(it->second);
}

void X11Backend::CaptureChanged(WindowHandle capture)
{
    State& s = *m_state;
    if (s.connection->IsBroken())
        return;
    const auto it = s.windows.find(capture.id);
    if (it != s.windows.end() && it->second.xid != 0 && !it->second.lost)
    {
        s.grabSerial = NextRequest(s.X());
        const bool grabbed =
            XGrabPointer(s.X(), it->second.xid, True, PointerGrabEvents, GrabModeAsync,
                         GrabModeAsync, None, None, s.connection->lastTime) == GrabSuccess;
        s.grabWindow = grabbed ? it->second.xid : 0;
        s.grabHandle = capture;
    }
    else
    {
        // Our own release is no loss.
        s.grabWindow = 0;
        XUngrabPointer(s.X(), s.connection->lastTime);
    }
    XFlush(s.X());
}

void X11Backend::ForegroundChanged(WindowHandle foreground)
{
    State& s = *m_state;
    if (s.connection->IsBroken())
        return;
    ::Window target = 0;
    const auto own = s.windows.find(foreground.id);
    if (own != s.windows.end())
    {
        if (own->second.lost || !own->second.mapped || own->second.state.parent)
            return;
        target = own->second.xid;
    }
    else
    {
        // A host's window: its top-level window (the root's child that holds it) is the
        // one a window manager activates.
        const auto host = s.foreign.find(foreground.id);
        if (host == s.foreign.end())
            return;
        X11ErrorTrap trap(s.X());
        target = s.TopLevelOf(host->second.xid);
        // While the keyboard is inside that window already (with the host, or with our window
        // in it), asking again only makes the window manager hand the keyboard to the host's
        // window, away from ours.
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(s.X(), &focus, &revert);
        const bool holdsKeyboard = target != 0 && focus != None && focus != PointerRoot &&
                                   s.TopLevelOf(focus) == target;
        if (!trap.Finish() || holdsKeyboard)
            return;
    }
    if (target == 0)
        return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = s.connection->atoms.netActiveWindow;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1; // asked by an application
    event.xclient.data.l[1] = static_cast<long>(s.connection->lastTime);
    XSendEvent(s.X(), s.connection->root, False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(s.X());
}

YString X11Backend::GetWindowTitleAt(YPoint screen)
{
    State& s = *m_state;
    if (s.connection->IsBroken())
        return YString();
    // Down the windows that hold the point, keeping the deepest title: the window the user
    // sees there, whichever program's it is.
    X11ErrorTrap trap(s.X());
    YString title;
    ::Window walk = s.connection->root;
    for (int depth = 0; depth < 64; ++depth)
    {
        int x = 0;
        int y = 0;
        ::Window child = 0;
        if (!XTranslateCoordinates(s.X(), s.connection->root, walk, screen.x, screen.y, &x, &y,
                                   &child) ||
            child == None)
            break;
        walk = child;
        const YString named = s.TitleOf(walk);
        if (!named.IsEmpty())
            title = named;
    }
    return trap.Finish() ? title : YString();
}

YClipboard::Backend* X11Backend::GetClipboard()
{
    return m_state->clipboard.get();
}

} // namespace ywin
