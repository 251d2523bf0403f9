#pragma once

#include <cstdint>
#include <vector>

#include "foundation/YString.h"
#include "platform/YWinTypes.h"
#include "services/YClipboard.h"

namespace ywin
{

// What the platform tells a backend about one of its windows: the whole state after a
// change, with the bits of what changed.
struct NativeWindowState
{
    WindowHandle parent; // a host window (own or foreign), or null for a top-level window
    WindowHandle owner;  // the window this one stays above, or null
    // The window a window manager keeps a top-level window with (minimised with it), when it
    // has no owner of the platform's; or null.
    WindowHandle transientFor;
    Rect rectangle;      // in the parent's client coordinates; screen coordinates without parent
    bool visible = false;
    bool iconic = false;
    bool acceptFiles = false;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    YString title;
};

// The bits of what changed in an update.
constexpr uint32_t ChangeGeometry = 1;
constexpr uint32_t ChangeVisibility = 2;
constexpr uint32_t ChangeTitle = 4;
constexpr uint32_t ChangeStyle = 8;
constexpr uint32_t ChangeParent = 16;
constexpr uint32_t ChangeOwner = 32;
constexpr uint32_t ChangeStacking = 64;
constexpr uint32_t ChangeAcceptFiles = 128;

// The shape of a window: the pixels of its client area that belong to it. Pixels outside
// the shape's own rectangle do not belong to the window either.
struct Shape
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> inside; // one byte per pixel, rows packed; non-zero belongs

    bool Contains(int32_t x, int32_t y) const noexcept
    {
        return x >= 0 && y >= 0 && x < width && y < height &&
               inside[static_cast<size_t>(y) * static_cast<size_t>(width) +
                      static_cast<size_t>(x)] != 0;
    }
};

// The native side of the platform: the headless backend for tests and screenshots, a display
// backend for real windows. The platform keeps every window, queue, timer and input state
// itself and tells the backend what to show; the backend feeds native input back through the
// platform's Input and Native calls, which are safe on any thread and only queue work.
//
// The platform may call the backend while holding its own lock; a backend must therefore
// never hold a lock of its own while it calls the platform.
class Backend
{
public:
    virtual ~Backend() = default;

    // The platform that took the backend, before any other call; it stays until Detach.
    virtual void Attach(Platform& platform) = 0;
    virtual void Detach() {}
    // "headless" or the display system's name.
    virtual const char* GetName() const = 0;

    // The millisecond clock of the platform; wraps at 2^32.
    virtual uint32_t GetTickCount() = 0;
    // A virtual clock moves only when told to; the backend then calls Platform::WakeAll, and
    // a blocked GetMessage waits for that instead of for the next timer.
    virtual bool HasVirtualClock() const { return false; }

    // A descriptor that becomes readable when native events arrive, -1 for none. A blocked
    // GetMessage and the host's run loop watch it beside the queue's own descriptor.
    virtual int GetEventDescriptor() const { return -1; }
    // Reads the native events that have arrived and hands them to the platform. False when
    // the connection to the display is lost for good.
    virtual bool DrainEvents() { return true; }

    virtual std::vector<Monitor> GetMonitors() = 0;

    // False when the native window cannot be made; the platform then creates no window.
    virtual bool CreateNativeWindow(WindowHandle window, const NativeWindowState& state) = 0;
    virtual void DestroyNativeWindow(WindowHandle window) = 0;
    virtual void UpdateNativeWindow(WindowHandle window, const NativeWindowState& state,
                                    uint32_t changes) = 0;
    // A window of another program (the host's) that own windows are embedded in: false when
    // the id names no such window; else its rectangle in screen coordinates.
    virtual bool AttachForeignWindow(WindowHandle window, uint64_t nativeId, Rect& rectangle) = 0;
    virtual void ReleaseForeignWindow(WindowHandle window) { (void)window; }
    // Whether an attached foreign window can be seen now; later changes come through
    // Platform::NativeForeignShown.
    virtual bool IsForeignWindowViewable(WindowHandle window)
    {
        (void)window;
        return true;
    }
    // Null for a rectangular window.
    virtual void SetWindowShape(WindowHandle window, const Shape* shape)
    {
        (void)window;
        (void)shape;
    }

    // Copies the area (client coordinates, inside the window and the source) from the same
    // position of the source to the window's pixels on screen.
    virtual void Present(WindowHandle window, const Rect& area, const PixelView& source) = 0;

    // Native cursors: false when the image cannot become one. 0 shows the default cursor.
    virtual bool CreateCursor(CursorHandle cursor, const CursorImage& image) = 0;
    virtual void DestroyCursor(CursorHandle cursor) = 0;
    virtual void ShowCursor(CursorHandle cursor) = 0;

    // The pointer in screen coordinates when the backend knows it better than the platform's
    // record of the input it was given; false otherwise.
    virtual bool QueryPointer(YPoint& screen)
    {
        (void)screen;
        return false;
    }
    // Moves the pointer; the backend reports the move as input. True only when the pointer
    // is then known to be at the point (a display may ignore the request).
    virtual bool WarpPointer(YPoint screen) = 0;
    // The state of a key when the backend knows it better (keys pressed while another
    // program had the focus); false otherwise.
    virtual bool QueryKeyState(uint32_t virtualKey, bool& down)
    {
        (void)virtualKey;
        (void)down;
        return false;
    }

    // Hands the move of a shown top-level window to the window manager, which follows the
    // pointer from the screen point while the left button stays down: the release goes to
    // the window manager then. False when no window manager moves windows so (the caller
    // moves the window itself).
    virtual bool BeginWindowManagerMove(WindowHandle window, YPoint screen)
    {
        (void)window;
        (void)screen;
        return false;
    }

    // The platform changed focus, capture or the foreground window.
    virtual void FocusChanged(WindowHandle focus) { (void)focus; }
    virtual void CaptureChanged(WindowHandle capture) { (void)capture; }
    virtual void ForegroundChanged(WindowHandle foreground) { (void)foreground; }

    // The title of whatever window lies under the point, own or another program's; empty
    // when there is none or it has no title.
    virtual YString GetWindowTitleAt(YPoint screen)
    {
        (void)screen;
        return YString();
    }

    // The system clipboard, or null to keep the in-process store.
    virtual YClipboard::Backend* GetClipboard() { return nullptr; }
};

} // namespace ywin
