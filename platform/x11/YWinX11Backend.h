#pragma once

#include <cstdint>
#include <memory>

#include "platform/YWinBackend.h"

// The X11 display backend. It opens its own connection to the display (never the host's)
// and uses it on the GUI thread only: the thread that opened it, or a host thread holding the
// GUI lock (see X11Connection).
//
// Host pump: a host drives the layer from its own loop. It watches the descriptors of
// Platform::GetWaitDescriptors() on the GUI thread: the GUI thread's queue descriptor
// (readable after a post from any thread, the force-execute post included) and this
// backend's connection descriptor (readable when X events arrive). When either is readable,
// and on a timer of about 16 ms for the layer's own timers, it reads and dispatches the
// thread's messages (PeekMessage with removal, DispatchMessage) until none is left; reading
// drains both descriptors. A VST 3 host registers both descriptors and the timer with its
// run loop; a VST 2.4 host does the same from its idle call.
namespace ywin
{

class X11Connection;
class X11Clipboard;

class X11Backend final : public Backend
{
public:
    // Null when the display (by name, or $DISPLAY for null) does not open. Throws
    // YException when it opens but cannot show the layer's pixels.
    static std::unique_ptr<X11Backend> Open(const char* displayName = nullptr);
    ~X11Backend() override;

    // The X window of an own or a foreign window; 0 for none.
    unsigned long GetNativeId(WindowHandle window) const;
    // The input contexts open now: one for each window of ours that has one, none for a
    // window that is gone, whether we destroyed it or its host did.
    size_t GetInputContextCount() const;
    // The X cursor made for a cursor; 0 for none.
    unsigned long GetNativeCursor(CursorHandle cursor) const;
    // Waits until the server has carried out every request made so far, so that another
    // connection sees their effect (a screenshot, a test acting as the host).
    void Synchronize();

    // Backend
    void Attach(Platform& platform) override;
    void Detach() override;
    const char* GetName() const override;
    uint32_t GetTickCount() override;
    int GetEventDescriptor() const override;
    bool DrainEvents() override;
    std::vector<Monitor> GetMonitors() override;
    bool CreateNativeWindow(WindowHandle window, const NativeWindowState& state) override;
    void DestroyNativeWindow(WindowHandle window) override;
    void UpdateNativeWindow(WindowHandle window, const NativeWindowState& state,
                            uint32_t changes) override;
    bool AttachForeignWindow(WindowHandle window, uint64_t nativeId, Rect& rectangle) override;
    void ReleaseForeignWindow(WindowHandle window) override;
    bool IsForeignWindowViewable(WindowHandle window) override;
    void SetWindowShape(WindowHandle window, const Shape* shape) override;
    void Present(WindowHandle window, const Rect& area, const PixelView& source) override;
    bool CreateCursor(CursorHandle cursor, const CursorImage& image) override;
    void DestroyCursor(CursorHandle cursor) override;
    void ShowCursor(CursorHandle cursor) override;
    bool QueryPointer(YPoint& screen) override;
    bool WarpPointer(YPoint screen) override;
    bool BeginWindowManagerMove(WindowHandle window, YPoint screen) override;
    bool QueryKeyState(uint32_t virtualKey, bool& down) override;
    void FocusChanged(WindowHandle focus) override;
    void CaptureChanged(WindowHandle capture) override;
    void ForegroundChanged(WindowHandle foreground) override;
    YString GetWindowTitleAt(YPoint screen) override;
    YClipboard::Backend* GetClipboard() override;

private:
    struct State;
    explicit X11Backend(std::unique_ptr<X11Connection> connection);

    std::unique_ptr<State> m_state;
};

} // namespace ywin
