#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/YWinBackend.h"
#include "platform/YWinPlatform.h"

namespace ywin
{

// A backend without a display, for tests and screenshots: windows are framebuffers in memory,
// the clock moves only when told, and input is injected through calls that make the same
// messages a display would (double clicks included). Other programs' windows (a host, a
// mixer) are rectangles with titles that the tests place.
class HeadlessBackend final : public Backend
{
public:
    explicit HeadlessBackend(uint32_t clockStart = 0);

    // The virtual clock; moving it makes timers due and wakes blocked queues.
    void SetClock(uint32_t now);
    void Advance(uint32_t milliseconds);

    // Input, as a user would give it: the pointer in screen coordinates, buttons and wheel at
    // the pointer (a press focuses the window it lands in), keys and characters to the focus
    // window.
    void MouseMove(YPoint screen);
    void ButtonDown(Button button);
    void ButtonUp(Button button);
    void Wheel(int32_t delta);
    void KeyDown(uint32_t virtualKey);
    void KeyUp(uint32_t virtualKey);
    void Char(char16_t character);
    // Drops the files (UTF-8 paths) at the pointer; false when no window there takes files.
    bool DropFiles(const std::vector<std::string>& paths);
    // Holds or lets go of a key without a message, as when it was pressed in another program.
    void SetKeyState(uint32_t virtualKey, bool down);
    // The focus goes to another program.
    void FocusElsewhere();
    // Changes made from outside: a host resizing or moving the window (rectangle in the
    // parent's client coordinates), part of it uncovered, the user closing it.
    void MoveFromOutside(WindowHandle window, const Rect& rectangle);
    void Expose(WindowHandle window, const Rect& area);
    void RequestClose(WindowHandle window);
    // Queues that many WM_PAINT messages for the window at once, as a flood of repaints would.
    void QueuePaintMessages(WindowHandle window, int32_t count);

    // Reads and dispatches the calling thread's messages until none is left or the limit is
    // reached; answers how many were dispatched.
    int32_t PumpUntilIdle(int32_t limit = 100000);

    // The window's pixels as last presented, with alpha 0 outside its shape; empty for an
    // unknown window.
    Image Screenshot(WindowHandle window) const;

    // The screen: one 1920 x 1080 monitor whose work area ends above a 40-pixel task bar until
    // other monitors are set.
    void SetMonitors(std::vector<Monitor> monitors);
    // A window of another program, under every own top-level window.
    void AddForeignWindow(uint64_t nativeId, const Rect& screen, const YString& title);
    // The other program hides its window or shows it again.
    void SetForeignWindowShown(uint64_t nativeId, bool shown);

    // Failures: native windows cannot be made; the display is gone; pointer warps are
    // ignored (as some servers do), so the pointer stays and the warp answers false.
    void SetCreationFails(bool fails);
    void LoseDisplay();
    void SetWarpsFail(bool fail);
    // Another program takes the pointer away while a button is held: the capture ends
    // without a release, as a broken grab does.
    void BreakCapture();

    // The cursor shown now (0 for the default one) and the image a cursor was made from.
    CursorHandle GetShownCursor() const;
    bool GetCursorImage(CursorHandle cursor, Image& image, YPoint& hotSpot) const;
    // What the backend was last told of a window.
    bool GetNativeState(WindowHandle window, NativeWindowState& state) const;
    // How often the platform moved or resized a native window so far.
    int32_t GetGeometryChangeCount() const;

    // Backend
    void Attach(Platform& platform) override;
    void Detach() override;
    const char* GetName() const override;
    uint32_t GetTickCount() override;
    bool HasVirtualClock() const override;
    bool DrainEvents() override;
    std::vector<Monitor> GetMonitors() override;
    bool CreateNativeWindow(WindowHandle window, const NativeWindowState& state) override;
    void DestroyNativeWindow(WindowHandle window) override;
    void UpdateNativeWindow(WindowHandle window, const NativeWindowState& state,
                            uint32_t changes) override;
    bool AttachForeignWindow(WindowHandle window, uint64_t nativeId, Rect& rectangle) override;
    bool IsForeignWindowViewable(WindowHandle window) override;
    void SetWindowShape(WindowHandle window, const Shape* shape) override;
    void Present(WindowHandle window, const Rect& area, const PixelView& source) override;
    bool CreateCursor(CursorHandle cursor, const CursorImage& image) override;
    void DestroyCursor(CursorHandle cursor) override;
    void ShowCursor(CursorHandle cursor) override;
    bool WarpPointer(YPoint screen) override;
    YString GetWindowTitleAt(YPoint screen) override;

private:
    struct Foreign
    {
        uint64_t nativeId = 0;
        Rect screen;
        YString title;
        bool shown = true;
        // The platform's handle of it once attached.
        WindowHandle handle;
    };
    struct Cursor
    {
        Image image;
        YPoint hotSpot;
    };
    struct NativeWindow
    {
        NativeWindowState state;
        Image pixels;
        std::unique_ptr<Shape> shape;
    };

    Platform& GetPlatform() const;
    YPoint Pointer() const;

    Platform* m_platform = nullptr;
    std::atomic<uint32_t> m_clock;
    std::atomic<bool> m_displayLost{false};
    // Guards what follows; never held while the platform is called.
    mutable std::mutex m_mutex;
    std::map<uint64_t, NativeWindow> m_windows;
    std::vector<Monitor> m_monitors;
    std::vector<Foreign> m_foreign;
    std::map<CursorHandle, Cursor> m_cursors;
    CursorHandle m_shownCursor = 0;
    bool m_creationFails = false;
    bool m_warpsFail = false;
    int32_t m_geometryChanges = 0;
};

} // namespace ywin
