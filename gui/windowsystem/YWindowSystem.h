#pragma once

#include <cstdint>

#include "foundation/YObject.h"
#include "foundation/YPoint.h"
#include "foundation/YRectangle.h"
#include "foundation/YSize.h"
#include "foundation/YString.h"
#include "gui/windowsystem/YSystemEvent.h"
#include "platform/YWinTypes.h"

class YAlphaMask;
class YBitmap;
class YControl;
class YCursor;
class YDrawer;
class YWindow;
class YWindows;

// The one way from the GUI to the native window system: the native windows of the top-level
// windows, their placement, the message loops, input state, timers and cursors. Window
// arguments are top-level windows that YWindowSystem::CreateWindow gave a native window;
// control arguments act on their top-level window. All rectangles are inclusive.
//
// The order of the operations is part of the interface between libraries of the framework,
// which hand one manager (and so one window system) to each other.
class YWindowSystem : public YObject
{
public:
    ~YWindowSystem() override = default;

    virtual int32_t GetSystemType() = 0;
    virtual void GetName(YString& name, YString& author) = 0;
    // Registers the window class of this window system for the manager; the class number,
    // 0 on failure.
    virtual uint32_t RegisterWindowClass(YWindows* owner) = 0;
    // The work area of the monitor nearest to the point, or the primary one without.
    virtual YRectangle GetWorkArea(const YPoint* point) = 0;
    // Whether the window procedure takes mouse and keyboard input.
    virtual void SetFlags(bool mouse, bool keyboard) = 0;
    virtual void CreateWindow(YWindow* window, const YString& caption, bool appWindow,
                              YPoint position, YSize size) = 0;
    virtual void DestroyWindow(YWindow* window) = 0;
    // The window has had a full refresh.
    virtual void WindowRefreshed(YWindow* window) = 0;
    // The window stays above the owner (none when the owner has no native window yet);
    // nothing unless apply.
    virtual void SetOwnerWindow(YWindow* window, YWindow* owner, bool apply) = 0;
    // Embeds the window in the host's window, or makes it a top-level popup again for null.
    virtual void SetHostWindow(YWindow* window, ywin::WindowHandle host) = 0;
    virtual ywin::WindowHandle GetWindowHandle(YWindow* window) = 0;
    // Keeps its place among the operations; nothing calls it.
    virtual void Reserved() {}
    virtual bool IsVisible(YWindow* window) = 0;
    // The native title becomes the window's caption.
    virtual void SetCaption(YWindow* window) = 0;
    virtual void SetWindowPosition(YWindow* window, YPoint position) = 0;
    virtual void SetWindowSize(YWindow* window, YSize size) = 0;
    virtual void SetWindowRectangle(YWindow* window, YRectangle rectangle) = 0;
    virtual void SetWindowShape(YWindow* window, YAlphaMask& shape) = 0;
    // In screen coordinates (the host's client coordinates for an embedded window's origin).
    virtual YRectangle GetWindowRectangle(YWindow* window) = 0;
    virtual bool Maximize(YWindow* window) = 0;
    virtual bool Restore(YWindow* window) = 0;
    virtual bool Minimize(YWindow* window) = 0;
    virtual bool IsMaximized(YWindow* window) = 0;
    virtual bool IsMinimized(YWindow* window) = 0;
    // From a thread other than the GUI thread the window is shown by the GUI thread later.
    virtual bool Show(YWindow* window) = 0;
    // Mouse events other than moves are swallowed for 100 ms afterwards.
    virtual void Hide(YWindow* window) = 0;
    virtual void Activate(YWindow* window) = 0;
    // The own top-level window in the foreground, or null.
    virtual YWindow* GetForegroundControl() = 0;
    // One bounded pass over the GUI thread's queue, then the posted calls; the number of
    // messages dispatched.
    virtual int32_t ProcessMessages() = 0;
    virtual int32_t RunModal(YWindow* window) = 0;
    virtual void EndModal(YWindow* window, int32_t result) = 0;
    virtual int32_t RunModalLoop() = 0;
    // Ends RunModalLoop.
    virtual void Quit() = 0;
    // Wakes the GUI thread so that it runs the posted calls; for any thread.
    virtual void SendForceExecuteEvents() = 0;
    virtual void DrawDragFrame(YWindow* window, int32_t x, int32_t y, int32_t width, int32_t height,
                               bool flag) = 0;
    // With now the rectangle (client coordinates; null for all) waits to be painted;
    // without, the GUI thread repaints the control later (for any thread).
    virtual void InvalidateWindow(YControl* control, const YRectangle* rectangle, bool now) = 0;
    virtual void UpdateWindow(YControl* control) = 0;
    // The drawer of the window's back buffer, clipped to all of it.
    virtual YDrawer* GetDescriptor(YWindow* window) = 0;
    // The window's picture, opaque, after painting what is pending.
    virtual bool CopyWindowImage(YWindow* window, YBitmap& target) = 0;
    virtual void SetCapture(YWindow* window, bool capture) = 0;
    virtual void SetCursor(YControl* control, YCursor* cursor, int32_t index) = 0;
    virtual bool GetCursorPosition(YPoint& position) = 0;
    virtual bool GetCursorPositionInWindow(YWindow* window, YPoint& position) = 0;
    virtual bool SetCursorPositionInWindow(YWindow* window, YPoint position) = 0;
    virtual void TrackMouseLeave(YWindow* window, bool track) = 0;
    // The buttons and modifiers held now.
    virtual YInputFlags GetInputState() = 0;
    // The control's timer, every interval ms; an interval below 1 stops it.
    virtual bool SetTimer(YControl* control, int32_t interval) = 0;

    // For a host whose own loop does not pump this window system's queue (its idle call or
    // run-loop callback): one ProcessMessages pass, then the posted calls. Never throws.
    virtual int32_t HostPump() = 0;

    // Hands a move by the mouse, started at the screen point with the left button, to the
    // native window manager, which follows the pointer until the release; false when the
    // caller moves the window itself.
    virtual bool BeginNativeMove(YWindow* window, YPoint screen) = 0;
};
