/*
 * Stands in for a display entirely in memory: windows are pixel buffers, the clock moves only when
 * told to, and input comes from method calls. Those calls pass the event to the attached Platform,
 * which in turn calls the backend part to create, update and present windows. Attach must come
 * before input calls, since GetPlatform throws without a platform. m_mutex guards the windows,
 * cursors, monitors and foreign windows. The platform calls Present while holding its own lock, so
 * m_mutex is released before any call into the platform; the opposite order could deadlock.
 */
#include "platform/headless/YWinHeadlessBackend.h"

#include <algorithm>
#include <cstring>

#include "foundation/YException.h"
#include "foundation/YTranslate.h"

namespace ywin
{

namespace
{

// A copy of the view's pixels with packed rows.
Image CopyPixels(const PixelView& view)
{
    Image image;
    image.width = view.width;
    image.height = view.height;
    // The stride counts bytes, while the vector counts pixels: a 3x2 view with stride 16 becomes
    // six pixels with stride 12.
    image.stride = view.width * 4;
    image.pixels.resize(static_cast<size_t>(view.width) * static_cast<size_t>(view.height));
    for (int32_t y = 0; y < view.height; ++y)
        std::memcpy(image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(view.width),
                    view.Row(y), static_cast<size_t>(view.width) * 4);
    return image;
}

// Gives the image a new size, keeping what lies in both sizes; new pixels are 0.
void Resize(Image& image, int32_t width, int32_t height)
{
    if (image.width == width && image.height == height)
        return;
    // Rows are packed, so a new width moves the start of each row and the image has to be rebuilt.
    // Going from 4x3 to 6x2 keeps four pixels in each of two rows and leaves columns 4 and 5 at 0.
    Image resized;
    resized.width = width;
    resized.height = height;
    resized.stride = width * 4;
    resized.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    const int32_t keptWidth = std::min(width, image.width);
    for (int32_t y = 0; y < std::min(height, image.height); ++y)
        std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width, keptWidth,
                    resized.pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
    image = std::move(resized);
}

} // namespace

HeadlessBackend::HeadlessBackend(uint32_t clockStart) : m_clock(clockStart)
{
    Monitor monitor;
    // Edges are inclusive, so this is 1920x1080; the work area leaves out the bottom 40 rows.
    monitor.area = Rect{0, 0, 1919, 1079};
    monitor.workArea = Rect{0, 0, 1919, 1039};
    monitor.primary = true;
    m_monitors.push_back(monitor);
}

Platform& HeadlessBackend::GetPlatform() const
{
    if (m_platform == nullptr)
        throw YException(YTranslate("The headless backend belongs to no window platform."));
    return *m_platform;
}

// The platform's cursor position is the only one; the backend keeps no copy that could differ from
// it.
YPoint HeadlessBackend::Pointer() const
{
    YPoint pointer;
    GetPlatform().GetCursorPos(pointer);
    return pointer;
}

// --- Clock ---

void HeadlessBackend::SetClock(uint32_t now)
{
    // The clock is set before the wake-up, so that woken threads test their timers against the new
    // time. Without a platform only the clock changes, which allows setting it before Attach.
    m_clock.store(now);
    if (m_platform != nullptr)
        m_platform->WakeAll();
}

// Adds in one atomic step, so concurrent calls all count. The clock wraps at 32 bits: 0xFFFFFFF0
// advanced by 0x20 reads 0x10.
void HeadlessBackend::Advance(uint32_t milliseconds)
{
    m_clock.fetch_add(milliseconds);
    if (m_platform != nullptr)
        m_platform->WakeAll();
}

uint32_t HeadlessBackend::GetTickCount()
{
    return m_clock.load();
}

// Makes the platform wait without a timeout, so a due timer is noticed only through the WakeAll in
// SetClock and Advance.
bool HeadlessBackend::HasVirtualClock() const
{
    return true;
}

// --- Input ---

void HeadlessBackend::MouseMove(YPoint screen)
{
    Platform& platform = GetPlatform();
    platform.InputPointer(screen, platform.WindowFromPoint(screen));
}

void HeadlessBackend::ButtonDown(Button button)
{
    Platform& platform = GetPlatform();
    const WindowHandle over = platform.WindowFromPoint(Pointer());
    platform.InputButton(button, true, over);
    // A press gives the focus to the window it lands in, as a display does: the own window
    // under the pointer, else the one holding the capture (a grab reports the press to it).
    // So a popup that closes when its focus goes, a menu among them, ends at a click beside it.
    const WindowHandle pressed = over ? over : platform.GetCapture();
    // With no own window under the pointer and no capture, the press leaves the focus as it is.
    if (pressed)
        platform.NativeFocus(pressed);
}

void HeadlessBackend::ButtonUp(Button button)
{
    Platform& platform = GetPlatform();
    platform.InputButton(button, false, platform.WindowFromPoint(Pointer()));
}

void HeadlessBackend::Wheel(int32_t delta)
{
    Platform& platform = GetPlatform();
    platform.InputWheel(delta, platform.WindowFromPoint(Pointer()));
}

void HeadlessBackend::KeyDown(uint32_t virtualKey)
{
    GetPlatform().InputKey(virtualKey, true);
}

void HeadlessBackend::KeyUp(uint32_t virtualKey)
{
    GetPlatform().InputKey(virtualKey, false);
}

void HeadlessBackend::Char(char16_t character)
{
    GetPlatform().InputCharacter(character);
}

bool HeadlessBackend::DropFiles(const std::vector<std::string>& paths)
{
    Platform& platform = GetPlatform();
    return platform.InputDropFiles(paths, platform.WindowFromPoint(Pointer()));
}

void HeadlessBackend::SetKeyState(uint32_t virtualKey, bool down)
{
    GetPlatform().InputKeyState(virtualKey, down);
}

// The null handle reports that the focus has gone to none of the platform's windows.
void HeadlessBackend::FocusElsewhere()
{
    GetPlatform().NativeFocus(WindowHandle());
}

void HeadlessBackend::MoveFromOutside(WindowHandle window, const Rect& rectangle)
{
    {
        // The screen holds the window at its new size at once, as a display's would.
        std::lock_guard lock(m_mutex);
        const auto it = m_windows.find(window.id);
        if (it != m_windows.end())
        {
            it->second.state.rectangle = rectangle;
            Resize(it->second.pixels, rectangle.Width(), rectangle.Height());
        }
    }
    // Called with m_mutex released. The platform is told even when the backend holds no such
    // window.
    GetPlatform().NativeGeometry(window, rectangle);
}

void HeadlessBackend::Expose(WindowHandle window, const Rect& area)
{
    GetPlatform().NativeExposed(window, area);
}

void HeadlessBackend::RequestClose(WindowHandle window)
{
    GetPlatform().NativeClose(window);
}

// Puts real WM_PAINT messages into the queue. Unlike those RetrieveMessage makes itself, they
// arrive even when the window has no update area, and reading removes them.
void HeadlessBackend::QueuePaintMessages(WindowHandle window, int32_t count)
{
    Platform& platform = GetPlatform();
    for (int32_t i = 0; i < count; ++i)
        platform.PostMessage(window, WM_PAINT, 0, 0);
}

// Dispatches what is pending on the calling thread without ever blocking. A result equal to the
// limit means that more may be waiting.
int32_t HeadlessBackend::PumpUntilIdle(int32_t limit)
{
    Platform& platform = GetPlatform();
    int32_t dispatched = 0;
    Message message;
    // The limit is needed because a window that never takes its update area is offered WM_PAINT
    // without end. WM_QUIT does not stop the loop; it is counted like the others.
    while (dispatched < limit && platform.PeekMessage(message, true))
    {
        platform.TranslateMessage(message);
        platform.DispatchMessage(message);
        ++dispatched;
    }
    return dispatched;
}

// --- Screen ---

Image HeadlessBackend::Screenshot(WindowHandle window) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_windows.find(window.id);
    if (it == m_windows.end())
        return Image();
    // Works on a copy, so applying the shape leaves the stored pixels whole and a later shape can
    // reveal them again.
    Image image = it->second.pixels;
    if (const Shape* shape = it->second.shape.get())
        for (int32_t y = 0; y < image.height; ++y)
            for (int32_t x = 0; x < image.width; ++x)
                if (!shape->Contains(x, y))
                    image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                                 static_cast<size_t>(x)] &= 0x00FFFFFFu;
    return image;
}

// Only replaces the list; the platform is not notified here.
void HeadlessBackend::SetMonitors(std::vector<Monitor> monitors)
{
    std::lock_guard lock(m_mutex);
    m_monitors = std::move(monitors);
}

void HeadlessBackend::AddForeignWindow(uint64_t nativeId, const Rect& screen, const YString& title)
{
    std::lock_guard lock(m_mutex);
    // The window starts out shown and with a null handle, which AttachForeignWindow fills in
    // later.
    m_foreign.push_back(Foreign{nativeId, screen, title, true, WindowHandle()});
}

void HeadlessBackend::SetForeignWindowShown(uint64_t nativeId, bool shown)
{
    WindowHandle handle;
    {
        std::lock_guard lock(m_mutex);
        for (Foreign& foreign : m_foreign)
        {
            if (foreign.nativeId == nativeId)
            {
                foreign.shown = shown;
                handle = foreign.handle;
            }
        }
    }
    // Until the window is attached there is no handle to report, so only the flag is kept for
    // IsForeignWindowViewable.
    if (handle)
        GetPlatform().NativeForeignShown(handle, shown);
}

void HeadlessBackend::SetCreationFails(bool fails)
{
    std::lock_guard lock(m_mutex);
    m_creationFails = fails;
}

void HeadlessBackend::LoseDisplay()
{
    // The flag comes first: threads woken by NativeFailed must not find a display that still seems
    // to work.
    m_displayLost.store(true);
    GetPlatform().NativeFailed();
}

CursorHandle HeadlessBackend::GetShownCursor() const
{
    std::lock_guard lock(m_mutex);
    return m_shownCursor;
}

// On an unknown cursor it returns false and leaves both outputs untouched.
bool HeadlessBackend::GetCursorImage(CursorHandle cursor, Image& image, YPoint& hotSpot) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_cursors.find(cursor);
    if (it == m_cursors.end())
        return false;
    image = it->second.image;
    hotSpot = it->second.hotSpot;
    return true;
}

bool HeadlessBackend::GetNativeState(WindowHandle window, NativeWindowState& state) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_windows.find(window.id);
    if (it == m_windows.end())
        return false;
    state = it->second.state;
    return true;
}

// --- Backend ---

void HeadlessBackend::Attach(Platform& platform)
{
    m_platform = &platform;
}

void HeadlessBackend::Detach()
{
    m_platform = nullptr;
}

const char* HeadlessBackend::GetName() const
{
    return "headless";
}

// There are no events to fetch, because input calls go straight to the platform. False reports the
// lost display and makes the platform fail for good.
bool HeadlessBackend::DrainEvents()
{
    return !m_displayLost.load();
}

std::vector<Monitor> HeadlessBackend::GetMonitors()
{
    std::lock_guard lock(m_mutex);
    return m_monitors;
}

bool HeadlessBackend::CreateNativeWindow(WindowHandle window, const NativeWindowState& state)
{
    std::lock_guard lock(m_mutex);
    // Checked before the map is touched, so a refused creation leaves no entry behind.
    if (m_creationFails)
        return false;
    NativeWindow& native = m_windows[window.id];
    native.state = state;
    // New pixels are 0, so a screenshot taken before the first Present is fully transparent.
    Resize(native.pixels, state.rectangle.Width(), state.rectangle.Height());
    return true;
}

void HeadlessBackend::DestroyNativeWindow(WindowHandle window)
{
    std::lock_guard lock(m_mutex);
    m_windows.erase(window.id);
}

void HeadlessBackend::UpdateNativeWindow(WindowHandle window, const NativeWindowState& state,
                                         uint32_t changes)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_windows.find(window.id);
    if (it == m_windows.end())
        return;
    // The whole state is stored whatever the change flags say; they decide only whether the
    // geometry is counted and the pixels are resized.
    it->second.state = state;
    if ((changes & ChangeGeometry) != 0)
    {
        // Counts requests, not differences: a move without a new size counts too, although Resize
        // then returns at once.
        ++m_geometryChanges;
        Resize(it->second.pixels, state.rectangle.Width(), state.rectangle.Height());
    }
}

int32_t HeadlessBackend::GetGeometryChangeCount() const
{
    std::lock_guard lock(m_mutex);
    return m_geometryChanges;
}

// Ties the platform's handle to a foreign window and reports its screen rectangle. Without a match
// the rectangle stays unchanged and the result is false.
bool HeadlessBackend::AttachForeignWindow(WindowHandle window, uint64_t nativeId,
                                          Rect& rectangle)
{
    std::lock_guard lock(m_mutex);
    for (Foreign& foreign : m_foreign)
    {
        if (foreign.nativeId == nativeId)
        {
            rectangle = foreign.screen;
            foreign.handle = window;
            return true;
        }
    }
    return false;
}

bool HeadlessBackend::IsForeignWindowViewable(WindowHandle window)
{
    std::lock_guard lock(m_mutex);
    for (const Foreign& foreign : m_foreign)
        if (foreign.handle == window)
            return foreign.shown;
    // A handle that belongs to no foreign window here counts as viewable.
    return true;
}

void HeadlessBackend::SetWindowShape(WindowHandle window, const Shape* shape)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_windows.find(window.id);
    // Keeps its own copy, so the caller's shape need not outlive the call. Null removes the shape
    // and makes the full rectangle visible again.
    if (it != m_windows.end())
        it->second.shape = shape != nullptr ? std::make_unique<Shape>(*shape) : nullptr;
}

void HeadlessBackend::Present(WindowHandle window, const Rect& area, const PixelView& source)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_windows.find(window.id);
    if (it == m_windows.end())
        return;
    Image& target = it->second.pixels;
    // The platform has already cut the area to the client size it knows, but MoveFromOutside may
    // have shrunk these pixels before the platform applied the change. Cutting again keeps the
    // copy inside the buffer. An empty result has bottom -1 and the loop does not run.
    const Rect copied = area.Intersect(Rect::FromSize(0, 0, target.width, target.height));
    for (int32_t y = copied.top; y <= copied.bottom; ++y)
        std::copy_n(source.Row(y) + copied.left, copied.Width(),
                    target.pixels.begin() + static_cast<std::ptrdiff_t>(y) * target.width +
                        copied.left);
}

bool HeadlessBackend::CreateCursor(CursorHandle cursor, const CursorImage& image)
{
    std::lock_guard lock(m_mutex);
    // The pixels are copied, so the caller may release its picture afterwards. An existing entry
    // under the same handle is replaced.
    m_cursors[cursor] = Cursor{CopyPixels(image.image), YPoint{image.hotSpotX, image.hotSpotY}};
    return true;
}

void HeadlessBackend::DestroyCursor(CursorHandle cursor)
{
    std::lock_guard lock(m_mutex);
    m_cursors.erase(cursor);
}

void HeadlessBackend::ShowCursor(CursorHandle cursor)
{
    std::lock_guard lock(m_mutex);
    m_shownCursor = cursor;
}

bool HeadlessBackend::WarpPointer(YPoint screen)
{
    {
        // The inner scope releases the mutex before MouseMove calls into the platform.
        std::lock_guard lock(m_mutex);
        if (m_warpsFail)
            return false;
    }
    // Moving the pointer is a move like any other: the window under it hears of it.
    MouseMove(screen);
    return true;
}

void HeadlessBackend::SetWarpsFail(bool fail)
{
    std::lock_guard lock(m_mutex);
    m_warpsFail = fail;
}

void HeadlessBackend::BreakCapture()
{
    GetPlatform().NativeCaptureLost();
}

YString HeadlessBackend::GetWindowTitleAt(YPoint screen)
{
    Platform& platform = GetPlatform();
    // Own windows are looked up first and so win over foreign ones at the same point. This also
    // happens before m_mutex is taken, which keeps the lock order.
    const WindowHandle own = platform.WindowFromPoint(screen);
    if (own)
        return platform.GetWindowText(own);
    std::lock_guard lock(m_mutex);
    // The window added last lies on top.
    for (auto it = m_foreign.rbegin(); it != m_foreign.rend(); ++it)
        if (it->screen.Contains(screen))
            return it->title;
    return YString();
}

} // namespace ywin
