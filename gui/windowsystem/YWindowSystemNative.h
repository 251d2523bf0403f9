#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "foundation/YMessageLoopCounter.h"
#include "foundation/YSynchronizer.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "platform/YWinBackend.h"
#include "platform/YWinPlatform.h"

class YNativeWindowDescriptor;

// The window system over the window platform layer (ywin): one window class per window
// system, named "YWindow" and the object's address in 16 hexadecimal digits, whose
// procedure is YWindowProc.
//
// Operations that call into the platform while holding the message-loop guard are marked
// "guarded" below: the platform runs the window procedure inside such calls, and the
// procedure leaves the posted calls alone while the guard is held, so that they never run
// in the middle of a window-system call. A window whose native window could not be made
// keeps its descriptor, and every operation on it does nothing.
class YWindowSystemNative : public YWindowSystem
{
public:
    // The private messages of the window class.
    static constexpr uint32_t EndModalMessage = 1024;     // lParam: the window
    static constexpr uint32_t ForceExecuteMessage = 1025; // wakes the GUI thread
    static constexpr uint32_t RepaintMessage = 1026;      // lParam: the control
    static constexpr uint32_t ShowMessage = 1027;
    static constexpr uint32_t HideMessage = 1028;

    // Styles of the native windows: a hidden top-level popup, or a child of a host's window.
    static constexpr uint32_t PopupStyle = 0x840B0000;
    static constexpr uint32_t ChildStyle = 0x440B0000;
    static constexpr uint32_t ClassStyle = 0x8B;

    // Bits of the input flags.
    static constexpr uint8_t MouseInput = 1;
    static constexpr uint8_t KeyboardInput = 2;

    // Over the backend; with none, over the one the environment chooses.
    explicit YWindowSystemNative(std::unique_ptr<ywin::Backend> backend = nullptr);
    // Unregisters the class. Windows still existing are left alone.
    ~YWindowSystemNative() override;

    ywin::Platform& GetPlatform() noexcept { return *m_platform; }
    const YString& GetClassName() const noexcept { return m_className; }
    // The thread that registered the class.
    ywin::ThreadId GetGuiThread() const noexcept { return m_guiThread; }
    uint8_t GetFlags() const noexcept { return m_flags; }
    // Message loops and guarded calls in progress (on the thread that entered last).
    int32_t GetLoopCount();

    static YRectangle ToRectangle(const ywin::Rect& rect) noexcept;
    static ywin::Rect ToRect(const YRectangle& rectangle) noexcept;

    int32_t GetSystemType() override;
    void GetName(YString& name, YString& author) override;
    uint32_t RegisterWindowClass(YWindows* owner) override;
    YRectangle GetWorkArea(const YPoint* point) override;
    void SetFlags(bool mouse, bool keyboard) override;
    void CreateWindow(YWindow* window, const YString& caption, bool appWindow, YPoint position,
                      YSize size) override;
    // Guarded.
    void DestroyWindow(YWindow* window) override;
    void WindowRefreshed(YWindow* window) override;
    void SetOwnerWindow(YWindow* window, YWindow* owner, bool apply) override;
    // Guarded. The host's window is the platform's handle of its native window
    // (GetPlatform().WrapForeignWindow of the X window id the host hands over). The window
    // stays a top-level popup when the platform refuses the host.
    void SetHostWindow(YWindow* window, ywin::WindowHandle host) override;
    ywin::WindowHandle GetWindowHandle(YWindow* window) override;
    // Guarded, all of them.
    bool IsVisible(YWindow* window) override;
    void SetCaption(YWindow* window) override;
    void SetWindowPosition(YWindow* window, YPoint position) override;
    void SetWindowSize(YWindow* window, YSize size) override;
    void SetWindowRectangle(YWindow* window, YRectangle rectangle) override;
    void SetWindowShape(YWindow* window, YAlphaMask& shape) override;
    YRectangle GetWindowRectangle(YWindow* window) override;
    // Maximizing moves the window onto the work area of its monitor; the native window is
    // never put in a maximized state. Both answer whether they changed the window.
    bool Maximize(YWindow* window) override;
    bool Restore(YWindow* window) override;
    bool Minimize(YWindow* window) override;
    bool IsMaximized(YWindow* window) override;
    // Not guarded.
    bool IsMinimized(YWindow* window) override;
    // Guarded on the GUI thread; from another thread it only posts.
    bool Show(YWindow* window) override;
    // Guarded.
    void Hide(YWindow* window) override;
    void Activate(YWindow* window) override;
    YWindow* GetForegroundControl() override;
    int32_t ProcessMessages() override;
    // Ends also when a dispatched message destroyed the window; an end message left over
    // from an earlier loop of the window does not end it.
    int32_t RunModal(YWindow* window) override;
    void EndModal(YWindow* window, int32_t result) override;
    int32_t RunModalLoop() override;
    void Quit() override;
    void SendForceExecuteEvents() override;
    // No drag frame on this platform: windows are resized live.
    void DrawDragFrame(YWindow* window, int32_t x, int32_t y, int32_t width, int32_t height,
                       bool flag) override;
    void InvalidateWindow(YControl* control, const YRectangle* rectangle, bool now) override;
    // Guarded.
    void UpdateWindow(YControl* control) override;
    YDrawer* GetDescriptor(YWindow* window) override;
    bool CopyWindowImage(YWindow* window, YBitmap& target) override;
    // Guarded, all four.
    void SetCapture(YWindow* window, bool capture) override;
    // Builds the cursor's native cursor on its first use (a failure passes on and caches
    // nothing), then shows it. A native cursor of another window system, or of one that is
    // gone, is built anew.
    void SetCursor(YControl* control, YCursor* cursor, int32_t index) override;
    bool GetCursorPosition(YPoint& position) override;
    bool GetCursorPositionInWindow(YWindow* window, YPoint& position) override;
    // True only when the backend confirms the pointer is at the point.
    bool SetCursorPositionInWindow(YWindow* window, YPoint position) override;
    void TrackMouseLeave(YWindow* window, bool track) override;
    YInputFlags GetInputState() override;
    bool SetTimer(YControl* control, int32_t interval) override;
    int32_t HostPump() override;
    bool BeginNativeMove(YWindow* window, YPoint screen) override;
    // What a host's run loop watches on the GUI thread: the GUI thread's queue descriptor
    // (readable after a post from any thread, the force-execute thread's included) and the
    // display connection's descriptor when the backend has one. When one is readable, and on
    // a timer of about 16 ms for the window system's timers, the host calls HostPump, which
    // drains both; a pass that stops at its limit leaves the queue descriptor readable. A host
    // without a run loop calls HostPump from its idle call.
    std::vector<int> GetHostPumpDescriptors();

    // The window procedure's work for one message of one of the window system's windows.
    intptr_t HandleMessage(YWindow* window, ywin::WindowHandle handle, uint32_t message,
                           uintptr_t wParam, intptr_t lParam);
    // Builds and dispatches one mouse event; 1 when the input block after Hide swallowed it,
    // else the dispatch's answer (0 when nothing handled it or it was dropped).
    int32_t HandleMouseMessage(uintptr_t wParam, intptr_t lParam, YWindow* window, uint32_t type,
                               int32_t wheelDelta, bool useCurrentState, bool activating);
    // Paints the window into its back buffer and puts the update area (client coordinates)
    // on screen.
    void PaintWindow(YWindow* window, const YRectangle& update);

private:
    // The window's descriptor when it has a native window, else null.
    static YNativeWindowDescriptor* Native(YWindow* window) noexcept;
    // Runs the global event processor until its queue is empty: a posted call that throws
    // is dropped (a non-YException logged under the name) and the next one runs. False when
    // a call threw a YException.
    static bool RunPostedCalls(const char* where);
    // The window procedure's tail: the posted calls, unless a loop or guarded call runs.
    bool RunTail();
    bool IsGuiThread() const noexcept;
    // The host the window is embedded in, as the platform has it now: a host that destroyed
    // its window or took ours out of it leaves the window a top-level popup.
    ywin::WindowHandle CurrentHost(YNativeWindowDescriptor& native);
    // Moves and sizes the native window onto the inclusive rectangle (screen coordinates).
    void MoveOnto(YWindow* window, ywin::WindowHandle handle, const YRectangle& rectangle);
    intptr_t HandleFocusLoss(YWindow* window, uintptr_t wParam);
    void HandlePaint(YWindow* window, ywin::WindowHandle handle);
    intptr_t HandleDropFiles(YWindow* window, ywin::WindowHandle handle, uintptr_t wParam,
                             intptr_t lParam, bool& done);
    void HandleSizing(YWindow* window, intptr_t lParam);
    // The number of the window's modal loop now running or to run next, and the end message
    // for it.
    static uintptr_t ModalLoopOf(YWindow* window) noexcept;
    void PostEndModal(YWindow* window);
    // The next message of a loop: 0 after the quit message, and when the display is lost
    // (logged once).
    int32_t GetLoopMessage(ywin::Message& message);
    // Dispatches the message, then runs the posted calls.
    void DispatchInLoop(const ywin::Message& message, const char* where);

    YWindows* m_owner = nullptr;
    ywin::ThreadId m_guiThread = 0;
    uint8_t m_flags = 0;
    YString m_className;
    YLock m_lock;
    YMessageLoopState m_loopState{m_lock};
    YLock m_paintLock;
    std::atomic<bool> m_lostDisplayReported{false};
    bool m_namedGuiThread = false;
    // Shared so that the native cursors cached in the style's cursors can tell whether the
    // platform that made them still exists.
    std::shared_ptr<ywin::Platform> m_platform;
};

// The window procedure of the window class.
intptr_t YWindowProc(ywin::Platform& platform, ywin::WindowHandle handle, uint32_t message,
                     uintptr_t wParam, intptr_t lParam);
