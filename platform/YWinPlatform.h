#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/YString.h"
#include "platform/YWinBackend.h"
#include "platform/YWinConstants.h"
#include "platform/YWinTypes.h"

namespace ywin
{

// The window platform: native windows, one message queue per thread, timers, update regions,
// capture, focus, the cursor and key state and the millisecond clock, over one backend. It
// gives the message semantics the GUI's window procedure and loops are written for:
// - calls that change size, focus, visibility, capture or existence (CreateWindow,
//   DestroyWindow, ShowWindow, SetWindowPos, SetFocus, SetCapture, UpdateWindow...) run the
//   window procedure inside the call, on the calling thread;
// - posted messages come first, then the quit message, then input; a paint message is made
//   only when none of these waits, for the first window with something to paint, and a timer
//   message after that, for the timer due longest; so at most one paint per window and one
//   message per timer are ever pending;
// - thread messages (posted to a thread, not a window) reach no window procedure;
// - a post, an invalidation or a timer set from any thread wakes a blocked GetMessage.
// Window procedures run only on the thread that calls into the platform; the calls for other
// threads (posts, InvalidateRect, the Input and Native calls) only queue work.
class Platform
{
public:
    // Takes the backend; when it has a system clipboard, the framework's clipboard uses it
    // until the platform is destroyed.
    explicit Platform(std::unique_ptr<Backend> backend);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    Backend& GetBackend() noexcept { return *m_backend; }

    // Classes. RegisterClass answers a class number, 0 when the name is empty or taken or the
    // procedure is null; UnregisterClass fails while windows of the class exist.
    uint32_t RegisterClass(const YString& name, uint32_t classStyle, WindowProcedure procedure);
    bool UnregisterClass(const YString& name);

    // Windows. The position is in the parent's client coordinates, or on the screen without
    // a parent; sizes below 0 count as 0. Creation sends WM_CREATE (-1 from it refuses the
    // window), then WM_SIZE and WM_MOVE, and shows the window when the style has WS_VISIBLE.
    // The null handle when the class is unknown, the parent invalid or the backend fails.
    WindowHandle CreateWindow(uint32_t exStyle, const YString& className, const YString& title,
                              uint32_t style, int32_t x, int32_t y, int32_t width, int32_t height,
                              WindowHandle parent = WindowHandle());
    // A handle for a window of another program (a host's), to embed own windows in; the same
    // id gives the same handle. Messages to it are dropped. Null when the backend knows no
    // such window.
    WindowHandle WrapForeignWindow(uint64_t nativeId);
    // Destroys the owned windows, then the window and its children: focus and capture inside
    // go first (WM_KILLFOCUS, WM_CAPTURECHANGED), then WM_DESTROY from the window down and
    // WM_NCDESTROY from the children up. Queued messages and timers of the windows go too.
    bool DestroyWindow(WindowHandle window);
    bool IsWindow(WindowHandle window) const;
    bool IsForeignWindow(WindowHandle window) const;
    ThreadId GetWindowThread(WindowHandle window) const;
    // The procedure of the window's class; null for foreign or invalid windows.
    WindowProcedure GetWindowProcedure(WindowHandle window) const;
    YString GetClassName(WindowHandle window) const;
    uint32_t GetClassStyle(WindowHandle window) const;

    intptr_t GetUserData(WindowHandle window) const;
    bool SetUserData(WindowHandle window, intptr_t data);
    YString GetWindowText(WindowHandle window) const;
    bool SetWindowText(WindowHandle window, const YString& text);
    // The style includes WS_VISIBLE while the window is visible. Setting a style sends
    // WM_STYLECHANGING and WM_STYLECHANGED when it changes.
    uint32_t GetStyle(WindowHandle window) const;
    uint32_t GetExStyle(WindowHandle window) const;
    bool SetStyle(WindowHandle window, uint32_t style);
    bool SetExStyle(WindowHandle window, uint32_t exStyle);

    // The host a window is embedded in: its position is then in the host's client coordinates
    // and it is shown only inside it. Answers the previous parent (null also on failure:
    // an invalid window or a parent that is the window or one of its children).
    WindowHandle SetParent(WindowHandle window, WindowHandle parent);
    WindowHandle GetParent(WindowHandle window) const;
    // The owner: the window is destroyed with it. Fails for a cycle of owners.
    bool SetOwner(WindowHandle window, WindowHandle owner);
    WindowHandle GetOwner(WindowHandle window) const;
    // The window a window manager keeps the top-level window with, minimised and stacked
    // with it, without an owner's bond (the window is not destroyed with it); null for none.
    bool SetTransientFor(WindowHandle window, WindowHandle other);

    // SW_HIDE, SW_SHOWNORMAL, SW_SHOW, SW_MINIMIZE, SW_RESTORE; answers whether the window
    // was visible. Showing a top-level window activates it (foreground and focus), showing
    // makes all of it to be painted, and hiding or minimizing the window with the focus
    // takes the focus away. Hiding the foreground window activates another top-level
    // window of its thread: its owner when that is shown, else the topmost shown one.
    bool ShowWindow(WindowHandle window, int32_t command);
    // Visible when the window and all its parents are.
    bool IsWindowVisible(WindowHandle window) const;
    bool IsIconic(WindowHandle window) const;

    // Moves and sizes (SWP_ flags); sends WM_SIZE and WM_MOVE for what changed. A size change
    // repaints the whole window when its class asks for it in that direction
    // (CS_HREDRAW, CS_VREDRAW), else only the uncovered part. Without SWP_NOZORDER the window
    // goes on top, without SWP_NOACTIVATE a top-level window is activated.
    bool SetWindowPos(WindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height,
                      uint32_t flags);
    bool MoveWindow(WindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height,
                    bool repaint);
    // The window in screen coordinates; the client rectangle is (0, 0, width-1, height-1)
    // (windows of this layer have no frame).
    bool GetWindowRect(WindowHandle window, Rect& rectangle) const;
    bool GetClientRect(WindowHandle window, Rect& rectangle) const;
    bool ScreenToClient(WindowHandle window, YPoint& point) const;
    bool ClientToScreen(WindowHandle window, YPoint& point) const;
    // The deepest visible own window under the screen point, in stacking order; null when the
    // point is over no own window.
    WindowHandle WindowFromPoint(YPoint screen) const;
    // The title of the window under the point, whichever program's it is.
    YString GetWindowTitleAt(YPoint screen);
    // Shapes the window from an 8-bit mask: the pixels with a value of at least the threshold
    // belong to it. A null mask makes the window rectangular again.
    bool SetWindowShape(WindowHandle window, const uint8_t* mask, int32_t width, int32_t height,
                        int32_t stride, uint8_t threshold);

    // Painting. The update area of a window is the bounding box of what was invalidated;
    // rectangles are in client coordinates and clipped to the client area, null is all of it.
    bool InvalidateRect(WindowHandle window, const Rect* area, bool erase);
    // Whether something waits to be painted, and what.
    bool GetUpdateRect(WindowHandle window, Rect& area) const;
    // Takes the update area for painting and empties it, sending WM_ERASEBKGND first when an
    // invalidation asked for erasing.
    bool BeginPaint(WindowHandle window, PaintInfo& paint);
    bool EndPaint(WindowHandle window, const PaintInfo& paint);
    // Sends WM_PAINT at once when a visible window has something to paint.
    bool UpdateWindow(WindowHandle window);
    // Puts the area (client coordinates) of the source on screen at the same position.
    bool Present(WindowHandle window, const Rect& area, const PixelView& source);

    // Messages. Posting fails for invalid and foreign windows and for a thread that has no
    // queue yet (a thread gets one when it registers a class, creates a window, sets a timer
    // or reads messages).
    bool PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    bool PostThreadMessage(ThreadId thread, uint32_t message, uintptr_t wParam, intptr_t lParam);
    // WM_QUIT with the code for the calling thread, after its posted messages.
    void PostQuitMessage(int32_t exitCode);
    intptr_t SendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    // The next message of the calling thread's queue, removed when asked.
    bool PeekMessage(Message& message, bool remove);
    // Waits for the next message: 1 for a message, 0 for WM_QUIT, -1 once the backend has
    // lost its display (the loop must end: nothing will come any more).
    int32_t GetMessage(Message& message);
    // Characters arrive as WM_CHAR from the backend already; nothing to translate.
    bool TranslateMessage(const Message& message) const;
    // Calls the window's procedure; 0 for thread messages and invalid windows.
    intptr_t DispatchMessage(const Message& message);
    // What a procedure answers for messages it leaves alone: WM_CLOSE destroys the window,
    // WM_PAINT validates it, WM_NCHITTEST answers HTCLIENT, WM_ERASEBKGND 1, others 0.
    intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam,
                           intptr_t lParam);
    // The descriptors a run loop of the calling thread watches: its queue's (readable after a
    // post) and the backend's, when it has one.
    std::vector<int> GetWaitDescriptors();
    // Leaves the calling thread's queue descriptor readable when a message waits for it; for
    // a pump that stops before the queue is empty, so that a run loop watching the descriptor
    // calls it again. True when one waits.
    bool KeepAwakeWhileWorkWaits();

    // Timers, keyed by window and identifier: WM_TIMER (wParam the identifier) each interval
    // (at least TIMER_MINIMUM ms). Setting an existing timer again restarts it.
    bool SetTimer(WindowHandle window, uintptr_t id, uint32_t interval);
    bool KillTimer(WindowHandle window, uintptr_t id);

    // Capture: every mouse message goes to that window. Changes send WM_CAPTURECHANGED
    // (lParam the new capture window) to the window that loses it.
    WindowHandle SetCapture(WindowHandle window);
    bool ReleaseCapture();
    WindowHandle GetCapture() const;
    // The window manager moves the shown top-level window as the user drags it from the screen
    // point with the left button; the capture ends. False when none does: the caller moves
    // the window itself.
    bool BeginWindowManagerMove(WindowHandle window, YPoint screen);
    // Focus: key and character messages go to that window. A change sends WM_KILLFOCUS
    // (wParam the new focus) and then WM_SETFOCUS (wParam the old one). Answers the old focus.
    WindowHandle SetFocus(WindowHandle window);
    WindowHandle GetFocus() const;
    // The top-level window of the one given goes on top and becomes the foreground window.
    bool SetForegroundWindow(WindowHandle window);
    WindowHandle GetForegroundWindow() const;
    // Sends WM_MOUSELEAVE once when the pointer leaves the window (at once when it is not
    // over it now); while the window holds the capture, once it lets go of it.
    bool TrackMouseLeave(WindowHandle window);

    bool GetCursorPos(YPoint& screen);
    bool SetCursorPos(YPoint screen);
    // Negative while the key or button (VK_LBUTTON, VK_RBUTTON, VK_MBUTTON) is down.
    int16_t GetAsyncKeyState(uint32_t virtualKey);
    uint32_t GetTickCount();

    // Cursors: 0 when the image is empty or the backend refuses it. SetCursor answers the
    // previous cursor; 0 is the default one.
    CursorHandle CreateCursor(const CursorImage& image);
    bool DestroyCursor(CursorHandle cursor);
    CursorHandle SetCursor(CursorHandle cursor);
    CursorHandle GetCursor() const;

    // Dropped files: a window takes them when it or an ancestor accepts files; the handle in
    // WM_DROPFILES then lists them until DragFinish. The count is -1 for an unknown handle;
    // DragQueryFile fails for an unknown handle or index.
    bool DragAcceptFiles(WindowHandle window, bool accept);
    int32_t DragQueryFileCount(DropHandle drop) const;
    bool DragQueryFile(DropHandle drop, int32_t index, YString& name) const;
    void DragFinish(DropHandle drop);

    // Monitors; the work area nearest to a point is that of the monitor holding it, or of the
    // monitor closest to it.
    std::vector<Monitor> GetMonitors();
    Rect GetPrimaryWorkArea();
    Rect GetWorkAreaNearest(YPoint screen);

    // The backend's side. "over" is the own window under the pointer as the backend knows it
    // (a display backend gets it with the event; the headless one asks WindowFromPoint).
    // Mouse messages go to the capture window when there is one, else to "over"; key and
    // character messages go to the focus window. All of them are safe on any thread.
    void InputPointer(YPoint screen, WindowHandle over);
    void InputButton(Button button, bool down, WindowHandle over);
    void InputWheel(int32_t delta, WindowHandle over);
    void InputKey(uint32_t virtualKey, bool down);
    void InputCharacter(char16_t character);
    // A key state change that makes no message (a modifier pressed elsewhere).
    void InputKeyState(uint32_t virtualKey, bool down);
    // Paths in UTF-8; false when no window under the pointer takes files.
    bool InputDropFiles(const std::vector<std::string>& paths, WindowHandle over);
    // Native changes, applied when the window's thread next reads its queue: part of the
    // window was uncovered; the window was moved or sized from outside (rectangle in the
    // parent's client coordinates; sends WM_SIZE and WM_MOVE; a foreign window, which hears
    // nothing, takes its new place at once, so that input placed by it comes out right); the
    // focus went to that window or, null, to another program; the user asked the window to
    // close (WM_CLOSE).
    void NativeExposed(WindowHandle window, const Rect& area);
    void NativeGeometry(WindowHandle window, const Rect& rectangle);
    void NativeFocus(WindowHandle focus);
    void NativeClose(WindowHandle window);
    // The window's host took it out of itself: the window is hidden and becomes a top-level
    // window again. A foreign window was destroyed: the own windows in it are treated so,
    // then its handle is forgotten.
    void NativeParentLost(WindowHandle window);
    void NativeForeignDestroyed(WindowHandle foreign);
    // A foreign window became viewable or stopped being so (its program hid it or a window
    // around it). The own windows in a hidden one are not shown, so they get no paint; once it
    // is viewable again each of them paints whole, as nothing of it is left on the screen.
    void NativeForeignShown(WindowHandle foreign, bool shown);
    // The pointer went elsewhere while the window (null: whichever window) had the capture
    // (a broken grab, another program taking the pointer): the capture is released as by
    // ReleaseCapture, WM_CAPTURECHANGED included. Nothing when the window has no capture.
    void NativeCaptureLost(WindowHandle window = WindowHandle());
    // The display is gone for good.
    void NativeFailed();
    // Wakes every blocked GetMessage (a virtual clock moved).
    void WakeAll();

private:
    struct State;
    struct Window;
    struct Queue;

    // What the reader makes of the window under the lock; none for an unknown window, and
    // for a foreign one unless foreignToo.
    template <typename Result, typename Reader>
    Result Read(WindowHandle window, bool foreignToo, Result none, Reader reader) const;

    // All of them with m_state's lock held.
    Window* Find(WindowHandle window) const;
    Window* FindOwn(WindowHandle window) const;
    Queue& QueueOf(ThreadId thread);
    Queue* FindQueue(ThreadId thread) const;
    YPoint ScreenOrigin(const Window& window) const;
    bool IsShown(const Window& window) const;
    bool IsInside(WindowHandle window, WindowHandle ancestor) const;
    void BringToTop(Window& window);
    NativeWindowState Describe(const Window& window) const;
    void Signal(Queue& queue);
    uintptr_t MouseKeys() const;
    // Posts WM_MOUSELEAVE to the window tracking the leave when the pointer is no longer
    // over it and it does not hold the capture.
    void PostTrackedLeave();
    WindowHandle MouseTarget(WindowHandle over) const;
    void QueueInput(const Message& message);
    Message MakeMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    bool HitTest(WindowHandle parent, YPoint screen, WindowHandle& hit) const;
    void CollectSubtree(WindowHandle window, std::vector<WindowHandle>& subtree) const;

    // Without the lock: these send messages.
    bool ReplaceStyle(WindowHandle window, intptr_t which, uint32_t value);
    bool ApplyGeometry(WindowHandle window, YPoint position, int32_t width, int32_t height,
                       uint32_t flags, bool fromBackend);
    void ChangeFocus(WindowHandle focus, bool fromBackend);
    void Activate(WindowHandle window);
    void Unshow(WindowHandle window);
    void ActivateAfterHiding(WindowHandle hidden);
    void DestroySubtree(WindowHandle window);
    bool RetrieveMessage(Message& message, bool remove);
    void ApplyNativeNotes();
    void LoseParent(WindowHandle window);
    bool DrainBackend();
    // Clears the calling thread's queue descriptor. Done before each look for work, never
    // after it: a post, a native note or the loss of the display told once the look has begun
    // leaves the descriptor readable, and the wait after the look ends at once.
    void TakeWake();
    int32_t TimeUntilNextTimer();
    void WaitForWork(int32_t timeout);

    std::unique_ptr<Backend> m_backend;
    std::unique_ptr<State> m_state;
    bool m_clipboardInstalled = false;
};

} // namespace ywin
