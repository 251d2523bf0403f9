#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/YPoint.h"

// The value types of the window platform layer: handles, rectangles, messages and the raw
// pixel buffers it takes and hands out. The layer knows nothing of bitmaps or controls.
namespace ywin
{

class Platform;

// A native window. Handles are never reused, so a handle kept after its window was destroyed
// is simply invalid: every call answers it as it answers the null handle.
struct WindowHandle
{
    uint64_t id = 0;

    explicit operator bool() const noexcept { return id != 0; }
    friend bool operator==(const WindowHandle&, const WindowHandle&) = default;

    // Handles travel in message parameters (focus messages name the other window).
    uintptr_t ToParam() const noexcept { return static_cast<uintptr_t>(id); }
    static WindowHandle FromParam(uintptr_t param) noexcept { return WindowHandle{param}; }
};

// A native cursor made by Platform::CreateCursor; 0 is no cursor.
using CursorHandle = uint64_t;
// A set of dropped files handed out with WM_DROPFILES; 0 is none.
using DropHandle = uint64_t;
// The system identifier of a thread (YGetCurrentThreadId).
using ThreadId = uint32_t;

// A rectangle with inclusive right and bottom, as everywhere in the system: width is
// right - left + 1; empty when right < left or bottom < top.
struct Rect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = -1;
    int32_t bottom = -1;

    static Rect FromSize(int32_t left, int32_t top, int32_t width, int32_t height) noexcept
    {
        return Rect{left, top, left + width - 1, top + height - 1};
    }
    bool IsEmpty() const noexcept { return right < left || bottom < top; }
    int32_t Width() const noexcept { return IsEmpty() ? 0 : right - left + 1; }
    int32_t Height() const noexcept { return IsEmpty() ? 0 : bottom - top + 1; }
    bool Contains(YPoint point) const noexcept
    {
        return point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
    }
    // Both rectangles: the bounding box of the non-empty ones; empty when both are.
    Rect Union(const Rect& other) const noexcept;
    // The common part; the empty rectangle (0, 0, -1, -1) when there is none.
    Rect Intersect(const Rect& other) const noexcept;
    Rect Offset(int32_t dx, int32_t dy) const noexcept
    {
        return Rect{left + dx, top + dy, right + dx, bottom + dy};
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

// One message of a thread's queue. For thread messages the window is null.
struct Message
{
    WindowHandle window;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    // The millisecond clock and the cursor position (screen) when the message was queued.
    uint32_t time = 0;
    YPoint point;
};

// The window procedure of a window class. The platform is passed so that the procedure can
// call back into the layer that runs it.
using WindowProcedure = intptr_t (*)(Platform& platform, WindowHandle window, uint32_t message,
                                     uintptr_t wParam, intptr_t lParam);

// What BeginPaint hands the painting code: the part to draw, in client coordinates, and
// whether the background was left unerased (the window procedure answered WM_ERASEBKGND 0).
struct PaintInfo
{
    Rect area;
    bool erase = false;
};

// Pixels owned by someone else: 32-bit values 0xAARRGGBB (bytes blue, green, red, alpha in
// memory), rows stride bytes apart.
struct PixelView
{
    const uint32_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;

    const uint32_t* Row(int32_t y) const noexcept
    {
        return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) +
                                                 static_cast<intptr_t>(y) * stride);
    }
};

// Pixels the layer hands out (a screenshot): the same layout, rows packed.
struct Image
{
    std::vector<uint32_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;

    uint32_t At(int32_t x, int32_t y) const noexcept
    {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) +
                      static_cast<size_t>(x)];
    }
    PixelView View() const noexcept { return PixelView{pixels.data(), width, height, stride}; }
};

// A cursor picture: 0xAARRGGBB pixels, where alpha 0 is transparent and any other alpha
// opaque, and the hot spot in image pixels.
struct CursorImage
{
    PixelView image;
    int32_t hotSpotX = 0;
    int32_t hotSpotY = 0;
};

// One monitor: its whole area and the part left to windows (without task bars and docks).
struct Monitor
{
    Rect area;
    Rect workArea;
    bool primary = false;
};

// The three mouse buttons.
enum class Button : uint8_t
{
    Left,
    Right,
    Middle,
};

// Mouse messages pack the client position into lParam as two signed 16-bit words.
inline intptr_t MakePointParam(int32_t x, int32_t y) noexcept
{
    return static_cast<intptr_t>((static_cast<uint32_t>(x) & 0xFFFFu) |
                                 ((static_cast<uint32_t>(y) & 0xFFFFu) << 16));
}
inline int32_t SignedLowWord(intptr_t value) noexcept
{
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uintptr_t>(value) & 0xFFFFu));
}
inline int32_t SignedHighWord(intptr_t value) noexcept
{
    return static_cast<int16_t>(
        static_cast<uint16_t>((static_cast<uintptr_t>(value) >> 16) & 0xFFFFu));
}
inline uint32_t LowWord(uintptr_t value) noexcept
{
    return static_cast<uint32_t>(value & 0xFFFFu);
}
inline uint32_t HighWord(uintptr_t value) noexcept
{
    return static_cast<uint32_t>((value >> 16) & 0xFFFFu);
}

} // namespace ywin
