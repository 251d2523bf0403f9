#pragma once

// The platform's private records, shared by its source files only.

#include <array>
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/YSynchronizer.h"
#include "platform/YWinPlatform.h"

namespace ywin
{

struct WindowClass
{
    YString name;
    uint32_t style = 0;
    WindowProcedure procedure = nullptr;
    uint32_t number = 0;
    int32_t windows = 0;
};

struct Platform::Window
{
    WindowHandle handle;
    ThreadId thread = 0;
    WindowClass* windowClass = nullptr; // null for a foreign window
    uint64_t nativeId = 0;              // of a foreign window
    YString title;
    uint32_t style = 0; // without WS_VISIBLE, which `visible` holds
    uint32_t exStyle = 0;
    intptr_t userData = 0;
    WindowHandle parent;
    WindowHandle owner;
    WindowHandle transientFor;
    YPoint position; // in the parent's client coordinates
    int32_t width = 0;
    int32_t height = 0;
    bool visible = false;
    bool iconic = false;
    bool destroying = false;
    Rect update;
    bool erase = false;
    std::unique_ptr<Shape> shape;

    bool IsForeign() const noexcept { return windowClass == nullptr; }
    Rect ClientRect() const noexcept { return Rect::FromSize(0, 0, width, height); }
};

// A change reported by the backend, applied on the window's own thread because it sends
// messages there.
struct NativeNote
{
    enum Kind : uint8_t
    {
        Geometry,
        Focus,
        ParentLost,
        ForeignDestroyed,
        CaptureLost,
    };
    Kind kind = Geometry;
    WindowHandle window;
    Rect rectangle;
    // CaptureLost: the capture it ends (Platform::State::captureSerial).
    uint32_t serial = 0;
};

struct Platform::Queue
{
    ThreadId thread = 0;
    int eventDescriptor = -1;
    // Set after each write to the descriptor, so that a reader only drains it when something
    // was written since it last looked.
    std::atomic<bool> signalled{false};
    std::deque<Message> posted;
    std::deque<Message> input;
    std::deque<NativeNote> notes;
    bool quit = false;
    int32_t quitCode = 0;

    ~Queue();
};

struct Timer
{
    uint32_t interval = 0;
    uint32_t due = 0;
    ThreadId thread = 0;
};

// The last button press, against which the next one is tested for a double click.
struct LastClick
{
    bool valid = false;
    Button button = Button::Left;
    WindowHandle window;
    uint32_t time = 0;
    YPoint screen;
};

struct Platform::State
{
    mutable YLock lock;
    uint64_t nextWindow = 1;
    // Ordered by handle, so by creation: the first window with something to paint is painted
    // first.
    std::map<uint64_t, std::unique_ptr<Window>> windows;
    // Every window, the top one first; children are ordered among their siblings by it.
    std::vector<uint64_t> stacking;
    std::vector<std::unique_ptr<WindowClass>> classes;
    uint32_t nextClassNumber = 0xC000;
    std::map<ThreadId, std::unique_ptr<Queue>> queues;
    std::map<std::pair<uint64_t, uintptr_t>, Timer> timers;
    std::map<DropHandle, std::vector<std::string>> drops;
    DropHandle nextDrop = 1;
    std::vector<CursorHandle> cursors;
    CursorHandle nextCursor = 1;
    CursorHandle currentCursor = 0;

    WindowHandle capture;
    // Counts the captures taken, so that a lost one is told from one taken again.
    uint32_t captureSerial = 0;
    WindowHandle focus;
    // The focus window has been sent WM_SETFOCUS; a window that never heard of its focus
    // hears nothing of losing it.
    bool focusAnnounced = false;
    WindowHandle foreground;
    WindowHandle trackedLeave;
    // The own window the pointer was last reported over.
    WindowHandle pointerOver;
    YPoint cursor;
    std::array<bool, VK_COUNT> keys{};
    LastClick lastClick;
    std::atomic<bool> failed{false};
};

// Holds the platform's lock for a scope.
using Locked = YSynchronizerLocker;

template <typename Result, typename Reader>
Result Platform::Read(WindowHandle window, bool foreignToo, Result none, Reader reader) const
{
    Locked locked(m_state->lock);
    const Window* found = foreignToo ? Find(window) : FindOwn(window);
    return found != nullptr ? static_cast<Result>(reader(*found)) : none;
}

} // namespace ywin
