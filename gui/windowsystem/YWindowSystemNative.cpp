/*
 * Carries out the window system's operations by translating between the framework's YWindow
 * objects and the ywin platform, whose native windows they drive. A YNativeWindowDescriptor,
 * attached to the window under its Tag, ties the two together: it holds the native handle, the
 * back buffer, the host and the maximise state. RegisterWindowClass has to run before
 * CreateWindow, because it builds the class name and fixes the GUI thread. An operation typically
 * looks up the descriptor, does nothing without a native window, and holds a YMessageLoopCounter
 * on m_loopState, as the message loops do, while it calls the platform. Painting runs the other
 * way: PaintWindow lets the controls draw into the back buffer and then presents the updated part.
 */
#include "gui/windowsystem/YWindowSystemNative.h"

#include <algorithm>
#include <new>

#include "foundation/YDebugLog.h"
#include "foundation/YEventTarget.h"
#include "foundation/YGuiLock.h"
#include "foundation/YException.h"
#include "foundation/YTranslate.h"
#include "gui/controls/YWindow.h"
#include "gui/images/YAlphaMask.h"
#include "gui/images/YBitmap.h"
#include "gui/win32/YWin32Cursor.h"
#include "gui/win32/YWin32Region.h"
#include "gui/windowsystem/YCursor.h"
#include "gui/windowsystem/YNativeWindowDescriptor.h"
#include "gui/windowsystem/YWindows.h"
#include "platform/YWinBackendChoice.h"
#include "platform/YWinConstants.h"

// The window system's operations on windows, placement, input state and timers. The window
// procedure is in YWindowProc.cpp, the loops in YWindowSystemLoops.cpp.

YNativeWindowDescriptor* YNativeWindowDescriptor::Find(YWindow* window) noexcept
{
    // Accepting null here lets callers pass on the result of control->GetWindow() unchecked.
    if (window == nullptr)
        return nullptr;
    // The tag alone vouches for the type in this cast, so nothing but a YNativeWindowDescriptor
    // may be attached under it.
    return static_cast<YNativeWindowDescriptor*>(window->GetAttachments().Find(Tag));
}

// Without a backend the platform's default one is used. The platform is held by a shared pointer
// because SetCursor also hands it to the cursors it builds.
YWindowSystemNative::YWindowSystemNative(std::unique_ptr<ywin::Backend> backend)
    : m_platform(std::make_shared<ywin::Platform>(
          backend != nullptr ? std::move(backend) : ywin::CreateDefaultBackend()))
{
}

YWindowSystemNative::~YWindowSystemNative()
{
    // The name is empty until RegisterWindowClass has built it, and then there is no class to take
    // back.
    if (!m_className.IsEmpty())
        m_platform->UnregisterClass(m_className);
    // Only the window system that named the GUI thread clears it again.
    if (m_namedGuiThread)
        YClearGUIThread();
}

// Stricter than Find: a descriptor whose handle is empty, as after a failed native creation,
// counts as no window. Operations that need a handle start here; those that work on the descriptor
// itself use Find.
YNativeWindowDescriptor* YWindowSystemNative::Native(YWindow* window) noexcept
{
    YNativeWindowDescriptor* descriptor = YNativeWindowDescriptor::Find(window);
    return descriptor != nullptr && descriptor->handle ? descriptor : nullptr;
}

// Reads the count under m_lock. HostPump uses it to run its extra round of posted calls only when
// the count is zero.
int32_t YWindowSystemNative::GetLoopCount()
{
    YSynchronizerLocker locker(m_lock);
    return m_loopState.count;
}

// Show decides by this whether to call the platform directly or to post a message. m_guiThread is
// the thread that called RegisterWindowClass.
bool YWindowSystemNative::IsGuiThread() const noexcept
{
    // A host thread holding the GUI lock acts as the thread that set the system up.
    return YHoldsGuiLock() || YGetCurrentThreadId() == m_guiThread;
}

// The edges are copied without a correction by one, so a ywin::Rect is read as inclusive too: left
// 0 and right 99 mean a width of 100. Restore depends on this to bring back the exact size that
// Maximize saved.
YRectangle YWindowSystemNative::ToRectangle(const ywin::Rect& rect) noexcept
{
    return YRectangle{rect.left, rect.top, rect.right, rect.bottom};
}

// The inverse of ToRectangle, again with inclusive edges on both sides.
ywin::Rect YWindowSystemNative::ToRect(const YRectangle& rectangle) noexcept
{
    return ywin::Rect{rectangle.left, rectangle.top, rectangle.right, rectangle.bottom};
}

int32_t YWindowSystemNative::GetSystemType()
{
    return 3;
}

void YWindowSystemNative::GetName(YString& name, YString& author)
{
    name = "Win32 native window-system";
    author = "Vellumbra";
}

// Makes the calling thread the GUI thread, so it must be called on the thread that will run the
// message loops.
uint32_t YWindowSystemNative::RegisterWindowClass(YWindows* owner)
{
    m_flags |= MouseInput | KeyboardInput;
    m_owner = owner;
    m_guiThread = YGetCurrentThreadId();
    // The flag keeps a second registration from naming the thread again and tells the destructor
    // that there is a name to clear.
    if (!m_namedGuiThread)
    {
        YSetGUIThread();
        m_namedGuiThread = true;
    }
    // The object's address, padded with zeros to 16 hexadecimal digits, keeps the class names of
    // two window systems in one process apart. An object at 0x1234 gets "YWindow0000000000001234".
    m_className = YString::ConcatLiteral(
        "YWindow", YString::FromUnsigned(reinterpret_cast<uintptr_t>(this), 16, 16, u'0'));
    // The procedure registered here is also the mark by which GetForegroundControl recognises the
    // framework's windows.
    return m_platform->RegisterClass(m_className, ClassStyle, &YWindowProc);
}

YRectangle YWindowSystemNative::GetWorkArea(const YPoint* point)
{
    return ToRectangle(point != nullptr ? m_platform->GetWorkAreaNearest(*point)
                                        : m_platform->GetPrimaryWorkArea());
}

void YWindowSystemNative::SetFlags(bool mouse, bool keyboard)
{
    // Both input bits are cleared first and then set as asked, so other bits of m_flags survive.
    // SetFlags(true, false) leaves MouseInput on and KeyboardInput off, whatever they were before.
    m_flags = static_cast<uint8_t>((m_flags & ~(MouseInput | KeyboardInput)) |
                                   (mouse ? MouseInput : 0) | (keyboard ? KeyboardInput : 0));
}

void YWindowSystemNative::CreateWindow(YWindow* window, const YString& caption, bool appWindow,
                                       YPoint position, YSize size)
{
    // The window's attachments own the descriptor once Attach succeeds; until then it belongs to
    // this method, which is why the failure branch deletes it.
    auto* descriptor = new YNativeWindowDescriptor();
    if (!window->GetAttachments().Attach(YNativeWindowDescriptor::Tag, descriptor,
                                         YAttachmentSlot::Owned))
    {
        // Every slot holds something else: the window stays without a native window.
        delete descriptor;
        return;
    }
    // The window is topmost in either case; only the tool window style depends on appWindow.
    const uint32_t exStyle = ywin::WS_EX_TOPMOST | (appWindow ? 0 : ywin::WS_EX_TOOLWINDOW);
    // If the platform gives no handle, the descriptor stays attached with an empty one: Native
    // then reports no window, while DestroyWindow can still remove the descriptor.
    descriptor->handle = m_platform->CreateWindow(exStyle, m_className, caption, PopupStyle,
                                                  position.x, position.y, size.width, size.height);
    // GetForegroundControl reads this pointer back. It is stored only after creation, so while the
    // platform is still creating the window the user data does not lead to the YWindow yet.
    if (descriptor->handle)
        m_platform->SetUserData(descriptor->handle, reinterpret_cast<intptr_t>(window));
}

void YWindowSystemNative::DestroyWindow(YWindow* window)
{
    // Find rather than Native, so that a descriptor without a native window is removed as well.
    YNativeWindowDescriptor* descriptor = YNativeWindowDescriptor::Find(window);
    if (descriptor == nullptr)
        return;
    if (descriptor->handle)
    {
        // The native window goes first, while the descriptor is still attached, so code that runs
        // during the destruction can still find it. The descriptor must not be used after the
        // Remove below.
        YMessageLoopCounter guard(m_loopState, false);
        m_platform->DestroyWindow(descriptor->handle);
    }
    window->GetAttachments().Remove(YNativeWindowDescriptor::Tag);
}

void YWindowSystemNative::WindowRefreshed(YWindow*)
{
}

void YWindowSystemNative::SetOwnerWindow(YWindow* window, YWindow* owner, bool apply)
{
    YNativeWindowDescriptor* native = Native(window);
    if (!apply || native == nullptr)
        return;
    ywin::WindowHandle ownerHandle;
    if (owner != nullptr && owner->IsNativeWindowCreated())
        ownerHandle = GetWindowHandle(owner);
    // Owners and hosts are kept apart: an owner only keeps the window above it.
    m_platform->SetOwner(native->handle, ownerHandle);
}

void YWindowSystemNative::SetHostWindow(YWindow* window, ywin::WindowHandle host)
{
    YNativeWindowDescriptor* native = Native(window);
    if (native == nullptr)
        return;
    YMessageLoopCounter guard(m_loopState, false);
    // The parent is read back after the call instead of trusting the argument, and both the style
    // and hostParent follow what the platform really set. A null host thus ends in the popup
    // style.
    m_platform->SetParent(native->handle, host);
    // A host the platform refused (not a window, or gone) leaves the window on its own.
    const ywin::WindowHandle parent = m_platform->GetParent(native->handle);
    m_platform->SetStyle(native->handle, parent ? ChildStyle : PopupStyle);
    native->hostParent = parent;
}

// Checks the recorded host against the platform before it is used. If the window no longer sits in
// that host, the record is dropped and the window becomes a popup again, so callers get either a
// current host or an empty handle.
ywin::WindowHandle YWindowSystemNative::CurrentHost(YNativeWindowDescriptor& native)
{
    if (native.hostParent && m_platform->GetParent(native.handle) != native.hostParent)
    {
        native.hostParent = ywin::WindowHandle();
        m_platform->SetStyle(native.handle, PopupStyle);
    }
    return native.hostParent;
}

ywin::WindowHandle YWindowSystemNative::GetWindowHandle(YWindow* window)
{
    // An empty handle is a valid answer here, both without a descriptor and for a window whose
    // native creation failed.
    YNativeWindowDescriptor* descriptor = YNativeWindowDescriptor::Find(window);
    return descriptor != nullptr ? descriptor->handle : ywin::WindowHandle();
}

bool YWindowSystemNative::IsVisible(YWindow* window)
{
    YNativeWindowDescriptor* native = Native(window);
    if (native == nullptr)
        return false;
    YMessageLoopCounter guard(m_loopState, false);
    return m_platform->IsWindowVisible(native->handle);
}

void YWindowSystemNative::SetCaption(YWindow* window)
{
    YNativeWindowDescriptor* native = Native(window);
    if (native == nullptr)
        return;
    YMessageLoopCounter guard(m_loopState, false);
    m_platform->SetWindowText(native->handle, window->GetCaption());
}

void YWindowSystemNative::SetWindowPosition(YWindow* window, YPoint position)
{
    YNativeWindowDescriptor* native = Native(window);
    if (native == nullptr)
        return;
    YMessageLoopCounter guard(m_loopState, false);
    // The two zeros are no size: SWP_NOSIZE makes the platform ignore them.
    m_platform->SetWindowPos(native->handle, position.x, position.y, 0, 0,
                             ywin::SWP_NOSIZE | ywin::SWP_NOZORDER | ywin::SWP_NOACTIVATE);
    // The window has to be told its new place here, since no message reports a move back to it.
    window->SetPosition(position);
}

void YWindowSystemNative::SetWindowSize(YWindow* window, YSize size)
{
    YNativeWindowDescriptor* native = Native(window);
    if (native == nullptr)
        return;
    YMessageLoopCounter guard(m_loopState, false);
    // The control tree first; the native window follows.
    window->Resize(size.width, size.height);
    // SWP_NOMOVE makes the platform ignore the zero position, so the window keeps its place.
    m_platform->SetWindowPos(native->handle, 0, 0, size.width, size.height,
                             ywin::SWP_NOMOVE | ywin::SWP_NOZORDER | ywin::SWP_NOACTIVATE);
}

void YWindowSystemNative::SetWindowRectangle(YWindow* window, YRectangle rectangle)
{
    YNativeWindowDescriptor* native = Native(window);
    if (native == nullptr)
        return;
    YMessageLoopCounter guard(m_loopState, false);
    // Both edges belong to the rectangle, hence the one more: left 10 and right 109 give a width
    // of 100.
    const int32_t width = rectangle.right - rectangle.left + 1;
    const int32_t height = rectangle.bottom - rectangle.top + 1;
    // Place and size are set in the control tree before the native window changes, so whatever the
    // native call triggers already meets the new values.
    window->SetPosition(YPoint{rectangle.left, rectangle.top});
    window->Resize(width, height);
    m_platform->SetWindowPos(native->handle, rectangle.left, rectangle.top, width, height,
                             ywin::SWP_NOZORDER | ywin::SWP_NOACTIVATE);
}

void YWindowSystemNative::SetWindowShape(YWindow* window, YAlphaMask& shape)
{
    YNativeWindowDescriptor* native = Native(window);
    if (native == nullptr)
        return;
    YMessageLoopCounter guard(m_loopState, false);
    YWin32Region region;
    YWin32Region::FromAlphaMask(shape, region, 100);
    const int32_t width = shape.GetWidth();
    const int32_t height = shape.GetHeight();
    // The platform takes the region as a mask of the pixels inside it; one byte more keeps
    // the mask of an empty region from being null, which would mean no shape at all.
    std::vector<uint8_t> inside;
    try
    {
        // A 4 by 3 shape takes 13 bytes and a 0 by 0 shape still takes one. Widening before the
        // multiplication keeps the product out of 32-bit arithmetic.
        inside.assign(static_cast<size_t>(width) * static_cast<size_t>(height) + 1, 0);
    }
    catch (const std::bad_alloc&)
    {
        // Running out of memory is reported as the framework's own exception type, with a
        // translated text.
        throw YException(YTranslate("Could not create rectangular region."));
    }
    const YList<YAlphaMaskSpan>& runs = region.GetRuns();
    for (int32_t i = 0; i < runs.Count(); ++i)
    {
        const YAlphaMaskSpan& run = runs[i];
        // Rows lie one after another without padding, so row y starts at y * width.
        uint8_t* row = inside.data() + static_cast<size_t>(run.y) * static_cast<size_t>(width);
        // The last pixel of a run is part of it, while std::fill stops before its end, hence the
        // one more. With width 4, a run on row 1 from 1 to 2 sets bytes 5 and 6.
        std::fill(row + run.first, row + run.last + 1, uint8_t{1});
    }
    m_platform->SetWindowShape(native->handle, inside.data(), width, height, width, 1);
}

YRectangle YWindowSystemNative::GetWindowRectangle(YWindow* window)
{
    YNativeWindowDescriptor* native = Native(window);
    if (native == nullptr)
        return YRectangle();
    YMessageLoopCounter guard(m_loopState, false);
    ywin::Rect rect;
    m_platform->GetWindowRect(native->handle, rect);
    return ToRectangle(rect);
}

// Maximising is a plain move onto the work area: the old rectangle is kept in the descriptor for
// Restore, and the platform is not asked for a maximised state.
bool YWindowSystemNative::Maximize(YWindow* window)
{
    YNativeWindowDescriptor* native = Native(window);
    if (native == nullptr)
        return false;
    YMessageLoopCounter guard(m_loopState, false);
    // A second call must not go on, or it would overwrite restoreRectangle with the maximised
    // rectangle and lose the way back.
    if (native->maximized)
        return false;
    // Set before the move, so code that runs during it already sees the window as maximised.
    native->maximized = true;
    ywin::Rect current;
    m_platform->GetWindowRect(native->handle, current);
    // This has to be saved before MoveOnto changes the native rectangle.
    native->restoreRectangle = ToRectangle(current);
    const YRectangle work = window->GetScreenWorkArea();
    MoveOnto(window, native->handle, work);
    return true;
}

void YWindowSystemNative::MoveOnto(YWindow* window, ywin::WindowHandle handle,
                                   const YRectangle& rectangle)
{
    // Turns inclusive edges into a width and height: a work area from 0 to 1919 gives 1920.
    m_platform->MoveWindow(handle, rectangle.left, rectangle.top,
                           rectangle.right - rectangle.left + 1,
                           rectangle.bottom - rectangle.top + 1, true);
    // The size comes back through the window's size message; the place has no message of
    // its own here.
    window->SetPosition(YPoint{rectangle.left, rectangle.top});
}

bool YWindowSystemNative::Restore(YWindow* window)
{
    YNativeWindowDescriptor* native = Native(window);
    if (native == nullptr)
        return false;
    YMessageLoopCounter guard(m_loopState, false);
    // Being minimised is checked first: the platform itself brings such a window back, and
    // restoreRectangle is not used.
    if (m_platform->IsIconic(native->handle))
    {
        m_platform->ShowWindow(native->handle, ywin::SW_RESTORE);
        native->maximized = false;
        return true;
    }
    if (!native->maximized)
        return false;
    native->maximized = false;
    const YRectangle& back = native->restoreRectangle;
    // Without a saved rectangle the window stays where it is, but the call still counts as a
    // restore because the flag was cleared.
    if (!back.IsEmpty())
        MoveOnto(window, native->handle, back);
    return true;
}

bool YWindowSystemNative::Minimize(YWindow* window)
{
    YNativeWindowDescriptor* native = Native(window);
    if (native == nullptr)
        return false;
    YMessageLoopCounter guard(m_loopState, false);
    // The maximized flag is left as it is; Restore clears it when it brings the window back.
    return m_platform->ShowWindow(native->handle, ywin::SW_MINIMIZE);
}

bool YWindowSystemNative::IsMaximized(YWindow* window)
{
    YNativeWindowDescriptor* native = Native(window);
    if (native == nullptr)
        return false;
    YMessageLoopCounter guard(m_loopState, false);
    // Maximize only moves the window, so the platform cannot answer this; the descriptor's flag
    // does.
    return native->maximized;
}

bool YWindowSystemNative::IsMinimized(YWindow* window)
{
    YNativeWindowDescriptor* native = Native(window);
    // Unlike the maximised state, this one is kept by the platform and is asked for anew at every
    // call.
    return native != nullptr && m_platform->IsIconic(native->handle);
}

bool YWindowSystemNative::Show(YWindow* window)
{
    YNativeWindowDescriptor* native = Native(window);
    if (native == nullptr)
        return false;
    // Another thread only posts, and takes no guard: its guard would make the GUI thread's
    // window procedure drop messages while it is held, and would leave the guard's thread
    // pointing at it while a loop of the GUI thread still runs.
    if (!IsGuiThread())
        return m_platform->PostMessage(native->handle, ShowMessage, 0, 0);
    YMessageLoopCounter guard(m_loopState, false);
    // The platform does not own the window for its owner (it would destroy it with it), but a
    // window manager keeps it with the owner: minimised with the host an editor sits in.
    YWindow* owner = window->GetOwner();
    // Set at every show, before the window appears, because the owner may have gained or lost its
    // native window since the last time. An empty handle is passed when there is no such owner.
    m_platform->SetTransientFor(native->handle, owner != nullptr && owner->IsNativeWindowCreated()
                                                    ? GetWindowHandle(owner)
                                                    : ywin::WindowHandle());
    return m_platform->ShowWindow(native->handle, ywin::SW_SHOWNORMAL);
}

void YWindowSystemNative::Hide(YWindow* window)
{
    YNativeWindowDescriptor* native = Native(window);
    if (native == nullptr)
        return;
    YMessageLoopCounter guard(m_loopState, false);
    m_platform->ShowWindow(native->handle, ywin::SW_HIDE);
    // The time is taken after the window is hidden, so the input block counts from that moment.
    if (m_owner != nullptr)
        m_owner->SetInputBlockTime(m_platform->GetTickCount());
}

void YWindowSystemNative::Activate(YWindow* window)
{
    YNativeWindowDescriptor* native = Native(window);
    if (native == nullptr)
        return;
    YMessageLoopCounter guard(m_loopState, false);
    // Any mouse capture is given up before the foreground window changes, so it does not outlast
    // the switch.
    m_platform->ReleaseCapture();
    // An embedded window brings its host to the front.
    const ywin::WindowHandle host = CurrentHost(*native);
    m_platform->SetForegroundWindow(host ? host : native->handle);
    // The keyboard focus goes to the window itself, even when it was its host that came to the
    // front.
    m_platform->SetFocus(native->handle);
}

YWindow* YWindowSystemNative::GetForegroundControl()
{
    const ywin::WindowHandle foreground = m_platform->GetForegroundWindow();
    // The user data of a foreign window is no YWindow pointer, so the procedure is checked before
    // the cast. Windows of another YWindowSystemNative using the same procedure pass as well.
    if (m_platform->GetWindowProcedure(foreground) != &YWindowProc)
        return nullptr;
    return reinterpret_cast<YWindow*>(m_platform->GetUserData(foreground));
}

void YWindowSystemNative::Quit()
{
    // The quit message makes GetLoopMessage return 0, which ends RunModalLoop and also makes a
    // running RunModal return 0.
    m_platform->PostQuitMessage(0);
}

void YWindowSystemNative::DrawDragFrame(YWindow*, int32_t, int32_t, int32_t, int32_t, bool)
{
}

void YWindowSystemNative::InvalidateWindow(YControl* control, const YRectangle* rectangle, bool now)
{
    // A null control gives a null window, for which Native returns null, so the call does nothing.
    YWindow* window = control != nullptr ? control->GetWindow() : nullptr;
    YNativeWindowDescriptor* native = Native(window);
    if (native == nullptr)
        return;
    if (!now)
    {
        // Only a message is posted, without a guard, which lets other threads use this path. It
        // carries the control's address but not the rectangle.
        m_platform->PostMessage(native->handle, RepaintMessage, 0,
                                reinterpret_cast<intptr_t>(control));
        return;
    }
    if (rectangle == nullptr)
    {
        m_platform->InvalidateRect(native->handle, nullptr, false);
        return;
    }
    // The area is passed on as it is, so the caller must already have it in the window's client
    // coordinates, not in the control's own.
    const ywin::Rect area = ToRect(*rectangle);
    m_platform->InvalidateRect(native->handle, &area, false);
}

void YWindowSystemNative::UpdateWindow(YControl* control)
{
    YNativeWindowDescriptor* native = Native(control != nullptr ? control->GetWindow() : nullptr);
    if (native == nullptr)
        return;
    YMessageLoopCounter guard(m_loopState, false);
    m_platform->UpdateWindow(native->handle);
}

YDrawer* YWindowSystemNative::GetDescriptor(YWindow* window)
{
    // Drawing needs only the descriptor and not a handle, so Find is enough.
    YNativeWindowDescriptor* descriptor = YNativeWindowDescriptor::Find(window);
    if (descriptor == nullptr)
        return nullptr;
    // Every call resets the clip, so a narrower one set earlier is lost. The edges are inclusive:
    // a 200 by 100 buffer is clipped to 0, 0, 199, 99. The returned drawer still belongs to the
    // window and ends with its descriptor.
    descriptor->SetClipRectangle(
        YRectangle{0, 0, descriptor->GetWidth() - 1, descriptor->GetHeight() - 1});
    return descriptor;
}

bool YWindowSystemNative::CopyWindowImage(YWindow* window, YBitmap& target)
{
    YNativeWindowDescriptor* native = Native(window);
    if (native == nullptr)
        return false;
    // Invalidating and then updating brings the back buffer up to date before it is copied.
    window->Invalidate();
    window->UpdateWindow();
    target.Free();
    target.CopyFrom(native->backBuffer);
    if (target.IsIndexed())
    {
        // An indexed picture has its alpha in the palette, so the 256 entries are made opaque
        // instead of the pixels.
        YColor* palette = target.GetPalette();
        for (int32_t i = 0; i < 256; ++i)
            palette[i].alpha = 255;
        return true;
    }
    YColor* pixels = target.GetPixels();
    // Counted in 64 bits because the product can exceed 32: 50000 by 50000 is 2,500,000,000
    // pixels, above the int32_t limit of 2,147,483,647.
    const int64_t count = int64_t(target.GetWidth()) * target.GetHeight();
    for (int64_t i = 0; i < count; ++i)
        pixels[i].alpha = 255;
    return true;
}

void YWindowSystemNative::SetCapture(YWindow* window, bool capture)
{
    YNativeWindowDescriptor* native = Native(window);
    if (native == nullptr)
        return;
    YMessageLoopCounter guard(m_loopState, false);
    if (capture)
        m_platform->SetCapture(native->handle);
    else
        m_platform->ReleaseCapture();
}

void YWindowSystemNative::SetCursor(YControl*, YCursor* cursor, int32_t)
{
    // Null leaves the present cursor as it is.
    if (cursor == nullptr)
        return;
    YMessageLoopCounter guard(m_loopState, false);
    // The native cursor is built once and cached in the cursor's attachments, so later calls only
    // look it up.
    auto* native = static_cast<YWin32Cursor*>(cursor->attachments.Find(YCursor::Tag));
    // A cached cursor may come from another window system's platform. It is dropped and rebuilt
    // here, since its handle belongs to that other platform.
    if (native != nullptr && !native->BelongsTo(*m_platform))
    {
        cursor->attachments.Remove(YCursor::Tag);
        native = nullptr;
    }
    if (native == nullptr)
    {
        auto made = std::make_unique<YWin32Cursor>(m_platform, *cursor);
        if (!cursor->attachments.Attach(YCursor::Tag, made.get(), YAttachmentSlot::Owned))
        {
            // Every slot holds something else: shown once, built again next time.
            m_platform->SetCursor(made->cursorHandle);
            YDebugLog("YWindowSystemNative::SetCursor: the cursor has no free attachment slot.");
            return;
        }
        // Ownership passes to the attachments only once Attach has succeeded; releasing earlier
        // would leak the cursor on the failure path.
        native = made.release();
    }
    m_platform->SetCursor(native->cursorHandle);
}

bool YWindowSystemNative::GetCursorPosition(YPoint& position)
{
    YMessageLoopCounter guard(m_loopState, false);
    return m_platform->GetCursorPos(position);
}

bool YWindowSystemNative::GetCursorPositionInWindow(YWindow* window, YPoint& position)
{
    YNativeWindowDescriptor* native = Native(window);
    if (native == nullptr)
        return false;
    YMessageLoopCounter guard(m_loopState, false);
    // The position is read in screen coordinates and converted in place; if reading fails, the
    // conversion is skipped.
    return m_platform->GetCursorPos(position) &&
           m_platform->ScreenToClient(native->handle, position);
}

bool YWindowSystemNative::SetCursorPositionInWindow(YWindow* window, YPoint position)
{
    YNativeWindowDescriptor* native = Native(window);
    if (native == nullptr)
        return false;
    YMessageLoopCounter guard(m_loopState, false);
    // position is a by-value copy, so converting it in place does not touch the caller's point.
    m_platform->ClientToScreen(native->handle, position);
    // Only a pointer the backend saw arrive counts as moved.
    return m_platform->SetCursorPos(position);
}

void YWindowSystemNative::TrackMouseLeave(YWindow* window, bool track)
{
    YNativeWindowDescriptor* native = Native(window);
    // Only a request to start is passed on; with track false nothing happens and a request already
    // made is not withdrawn.
    if (native != nullptr && track)
        m_platform->TrackMouseLeave(native->handle);
}

YInputFlags YWindowSystemNative::GetInputState()
{
    struct KeyFlag
    {
        uint32_t key;
        YInputFlags flag;
    };
    static constexpr KeyFlag Keys[] = {
        {ywin::VK_LBUTTON, ywin::INPUT_LEFT_BUTTON},  {ywin::VK_MBUTTON, ywin::INPUT_MIDDLE_BUTTON},
        {ywin::VK_RBUTTON, ywin::INPUT_RIGHT_BUTTON}, {ywin::VK_CONTROL, ywin::INPUT_CTRL},
        {ywin::VK_SHIFT, ywin::INPUT_SHIFT},          {ywin::VK_MENU, ywin::INPUT_ALT},
    };
    YInputFlags flags = 0;
    // The top bit of the key state means held now, which makes the signed value negative. A value
    // of 1 has only the low bit set and does not count as held.
    for (const KeyFlag& key : Keys)
        if (m_platform->GetAsyncKeyState(key.key) < 0)
            flags |= key.flag;
    return flags;
}

bool YWindowSystemNative::SetTimer(YControl* control, int32_t interval)
{
    YNativeWindowDescriptor* native = Native(control != nullptr ? control->GetWindow() : nullptr);
    if (native == nullptr)
        return false;
    // The control's address tells its timer from the others of the window.
    const uintptr_t id = reinterpret_cast<uintptr_t>(control);
    // Zero and negative intervals end here, so the cast below sees only positive values; -1 would
    // otherwise turn into 4,294,967,295 ms.
    if (interval < 1)
        return m_platform->KillTimer(native->handle, id);
    return m_platform->SetTimer(native->handle, id, static_cast<uint32_t>(interval));
}

bool YWindowSystemNative::BeginNativeMove(YWindow* window, YPoint screen)
{
    YNativeWindowDescriptor* native = Native(window);
    if (native == nullptr)
        return false;
    YMessageLoopCounter guard(m_loopState, false);
    return m_platform->BeginWindowManagerMove(native->handle, screen);
}

// A host's run loop can wait on these descriptors and call HostPump when one of them wakes it.
std::vector<int> YWindowSystemNative::GetHostPumpDescriptors()
{
    return m_platform->GetWaitDescriptors();
}

// What is drawn depends on the window's dirty controls, while update only limits what is copied to
// the screen; an empty one skips both.
void YWindowSystemNative::PaintWindow(YWindow* window, const YRectangle& update)
{
    YNativeWindowDescriptor* native = Native(window);
    if (native == nullptr || update.IsEmpty())
        return;
    const YSize size = window->GetCurrentSize();
    YBitmap& backBuffer = native->backBuffer;
    if (backBuffer.GetWidth() != size.width || backBuffer.GetHeight() != size.height ||
        backBuffer.IsIndexed())
    {
        // A new buffer holds nothing of the old picture, so the descriptor is pointed at it and
        // the whole window is marked dirty; otherwise only the controls already dirty would be
        // drawn into it.
        backBuffer.Create(size);
        native->SetTargetBitmap(&backBuffer);
        window->MarkWholeDirty();
    }
    // The regions have to be prepared before PaintDirtyControls runs.
    window->PreparePaintRegions(nullptr);
    // An exception from a control's painting stops here, so what was drawn up to then is still
    // presented.
    YRunGuarded("YWindowSystemNative::PaintWindow", [&] { window->PaintDirtyControls(); });
    // Without pixels there is nothing to present, and the view below would point at null.
    if (backBuffer.GetPixels() == nullptr)
        return;
    // The view only borrows the buffer's memory. Its last value is the row length in bytes at four
    // bytes a pixel, so a width of 300 gives 1200.
    const ywin::PixelView pixels{reinterpret_cast<const uint32_t*>(backBuffer.GetPixels()),
                                 backBuffer.GetWidth(), backBuffer.GetHeight(),
                                 backBuffer.GetWidth() * 4};
    m_platform->Present(native->handle, ToRect(update), pixels);
}
