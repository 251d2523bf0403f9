/*
 * Receives native window messages and turns them into calls on the YWindow stored in the native
 * window's user data. YWindowProc finds the window and its window system, HandleMessage sorts the
 * message by the mouse table, the key table or the switch, and the Handle methods do the longer
 * work. Failures are held by a guard around the sorting, after which RunTail runs posted calls
 * unless the message was answered at once. A result of 0 from the mouse and key paths means that
 * nothing handled the event, which leads to a fallback click or the default procedure.
 */
#include <algorithm>

#include "foundation/YDebugLog.h"
#include "foundation/YException.h"
#include "foundation/YSynchronizationObject.h"
#include "gui/controls/YWindow.h"
#include "gui/windowsystem/YNativeWindowDescriptor.h"
#include "gui/windowsystem/YSystemEvent.h"
#include "gui/windowsystem/YWindowSystemNative.h"
#include "gui/windowsystem/YWindows.h"
#include "platform/YWinConstants.h"

// The window procedure: messages of the window class become events of the control tree,
// calls of the window and painting; after each message the posted calls run unless a loop
// or a guarded call of the window system runs on the thread.

namespace
{

// Mouse messages and the events they make.
struct MouseMessage
{
    uint32_t message;
    uint32_t type;
    // Whether the message may activate an inactive window; moves and button releases do not.
    bool activating;
    // The button-down event for a double click nothing handled.
    int32_t fallback;
};
// The wheel is missing here because its delta must be taken from wParam; HandleMessage has a case
// of its own for it. A fallback of -1 means none.
constexpr MouseMessage MouseMessages[] = {
    {ywin::WM_MOUSEMOVE, YSystemEvent::MouseMove, false, -1},
    {ywin::WM_LBUTTONDOWN, YSystemEvent::LeftButtonDown, true, -1},
    {ywin::WM_RBUTTONDOWN, YSystemEvent::RightButtonDown, true, -1},
    {ywin::WM_MBUTTONDOWN, YSystemEvent::MiddleButtonDown, true, -1},
    {ywin::WM_LBUTTONUP, YSystemEvent::LeftButtonUp, false, -1},
    {ywin::WM_RBUTTONUP, YSystemEvent::RightButtonUp, false, -1},
    {ywin::WM_MBUTTONUP, YSystemEvent::MiddleButtonUp, false, -1},
    {ywin::WM_LBUTTONDBLCLK, YSystemEvent::LeftDoubleClick, true, YSystemEvent::LeftButtonDown},
    {ywin::WM_RBUTTONDBLCLK, YSystemEvent::RightDoubleClick, true, YSystemEvent::RightButtonDown},
    {ywin::WM_MBUTTONDBLCLK, YSystemEvent::MiddleDoubleClick, true, YSystemEvent::MiddleButtonDown},
};

const MouseMessage* FindMouseMessage(uint32_t message)
{
    for (const MouseMessage& entry : MouseMessages)
        if (entry.message == message)
            return &entry;
    return nullptr;
}

// Key and character messages, with the name their failures are logged under.
struct KeyMessage
{
    uint32_t message;
    uint32_t type;
    const char* context;
};
// The SYS variants, sent while Alt is held, make the same events as the plain ones. The original
// message still goes to the default procedure when the event is not handled.
constexpr KeyMessage KeyMessages[] = {
    {ywin::WM_KEYDOWN, YSystemEvent::KeyDown, "Processing keyboard event YSystemEvent::KeyDown"},
    {ywin::WM_SYSKEYDOWN, YSystemEvent::KeyDown, "Processing keyboard event YSystemEvent::KeyDown"},
    {ywin::WM_KEYUP, YSystemEvent::KeyUp, "Processing keyboard event YSystemEvent::KeyUp"},
    {ywin::WM_SYSKEYUP, YSystemEvent::KeyUp, "Processing keyboard event YSystemEvent::KeyUp"},
    {ywin::WM_CHAR, YSystemEvent::Character, "Processing keyboard event YSystemEvent::Character"},
};

const KeyMessage* FindKeyMessage(uint32_t message)
{
    for (const KeyMessage& entry : KeyMessages)
        if (entry.message == message)
            return &entry;
    return nullptr;
}

// Whether the text holds the needle, letter case counting.
bool Contains(const YString& text, const char* needle)
{
    const int32_t length = static_cast<int32_t>(std::char_traits<char>::length(needle));
    // A needle longer than the text never enters the loop. In "my mixer" the needle "mixer" is
    // found at start 3.
    for (int32_t start = 0; start + length <= text.Length(); ++start)
    {
        int32_t i = 0;
        while (i < length && text.CharAt(start + i) == YString::Widen(needle[i]))
            ++i;
        if (i == length)
            return true;
    }
    return false;
}

// The longest title read of the window under the pointer.
constexpr int32_t TitleLimit = 256;

} // namespace

intptr_t YWindowProc(ywin::Platform& platform, ywin::WindowHandle handle, uint32_t message,
                     uintptr_t wParam, intptr_t lParam)
{
    // The user data must hold a YWindow pointer or null, as it is used without any further check
    // of its type.
    auto* window = reinterpret_cast<YWindow*>(platform.GetUserData(handle));
    YWindows* manager = YWindows::GetGlobal();
    auto* system = manager != nullptr
                       ? dynamic_cast<YWindowSystemNative*>(manager->GetWindowSystem())
                       : nullptr;
    // Messages sent before the window was stored (creation) find no window.
    if (window == nullptr || system == nullptr || &system->GetPlatform() != &platform)
        return platform.DefWindowProc(handle, message, wParam, lParam);
    return system->HandleMessage(window, handle, message, wParam, lParam);
}

intptr_t YWindowSystemNative::HandleMessage(YWindow* window, ywin::WindowHandle handle,
                                            uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    try
    {
        // Only a probe: the counter ends with this block, so the message itself does not count as
        // a loop when RunTail asks for the count.
        YMessageLoopCounter check(m_loopState, true);
    }
    catch (const YException&)
    {
        // A loop runs on another thread: the message is dropped, a paint asked for again.
        if (message == ywin::WM_PAINT)
            m_platform->InvalidateRect(handle, nullptr, false);
        return 1;
    }

    intptr_t result = 0;
    const KeyMessage* key = FindKeyMessage(message);
    const char* context = key != nullptr ? key->context : "YWindowProc (messages)";
    bool done = false; // answered at once, without the tail
    // An exception ends only the lambda. The result keeps the value it had by then, done stays as
    // it was, and the code after the guard still runs.
    YRunGuarded(
        context,
        [&]
        {
            if (const MouseMessage* mouse = FindMouseMessage(message))
            {
                result = HandleMouseMessage(wParam, lParam, window, mouse->type, 0, false,
                                            mouse->activating);
                // A control that ignores double clicks gets a second press instead, so fast
                // clicking loses none. The press uses the pointer and buttons as they are now, not
                // those of the message.
                if (result == 0 && mouse->fallback >= 0)
                    result =
                        HandleMouseMessage(wParam, lParam, window,
                                           static_cast<uint32_t>(mouse->fallback), 0, true, true);
                // Leaves the lambda only; the posted calls still run below.
                return;
            }
            if (key != nullptr)
            {
                // With keyboard input off the message is swallowed with 0, without the default
                // procedure.
                if ((m_flags & KeyboardInput) == 0)
                    return;
                // A window a modal dialog blocks takes no keys, as the mouse's path has it.
                {
                    // The lock covers just this test and is released before the event is
                    // dispatched, so key handlers do not run under it.
                    YSynchronizationLocker reading(&window->GetTreeLock(), YERWLock::Read);
                    if (window->GetBlockingModalWindow() != nullptr)
                        return;
                }
                YSystemEvent event;
                event.type = key->type;
                // Key messages carry no position, so the window's mouse position is used.
                event.position = window->GetMousePosition();
                event.input = GetInputState();
                // wParam is a UTF-16 code unit for characters and a virtual-key code for the other
                // key messages.
                if (key->type == YSystemEvent::Character)
                    event.character = static_cast<char16_t>(wParam);
                else
                    event.keyCode = static_cast<uint32_t>(wParam);
                result = window->DispatchEvent(event);
                if (result == 0)
                    result = m_platform->DefWindowProc(handle, message, wParam, lParam);
                return;
            }
            switch (message)
            {
            case ywin::WM_CREATE:
            case ywin::WM_HELP:
                break;
            // For the hit test 1 means client area, for erasing it means done. These return before
            // the tail, so no posted calls run inside them.
            case ywin::WM_DESTROY:
            case ywin::WM_ERASEBKGND:
            case ywin::WM_NCHITTEST:
                // The whole window is client area; it is never erased.
                result = 1;
                done = true;
                break;
            case ywin::WM_SIZE:
                // lParam packs the new client size, width in the low word: 0x01E00280 is 640 by
                // 480.
                if (wParam == ywin::SIZE_RESTORED)
                    window->Resize(
                        static_cast<int32_t>(ywin::LowWord(static_cast<uintptr_t>(lParam))),
                        static_cast<int32_t>(ywin::HighWord(static_cast<uintptr_t>(lParam))));
                else if (wParam == ywin::SIZE_MAXIMIZED)
                {
                    // The native window does not stay maximized: it returns to the normal state
                    // and is then laid over the work area.
                    m_platform->ShowWindow(handle, ywin::SW_SHOWNORMAL);
                    MoveOnto(window, handle, window->GetScreenWorkArea());
                }
                break;
            case ywin::WM_MOVE:
            {
                // Moved from outside (a window manager's move): the tree's screen position
                // follows, which pop-ups and moves start from. An embedded window's place is
                // its host's.
                ywin::Rect placed;
                if (!window->Flags().NativeParent() && m_platform->GetWindowRect(handle, placed))
                    window->SetPosition(YPoint{placed.left, placed.top});
                break;
            }
            case ywin::WM_SETFOCUS:
                window->ActivateWindow();
                // While a modal window blocks this one, it is activated but its controls hear
                // nothing of the focus.
                if (window->GetBlockingModalWindow() == nullptr)
                {
                    YSystemEvent event;
                    event.type = YSystemEvent::Focus;
                    event.gained = true;
                    result = window->DispatchEvent(event);
                }
                break;
            case ywin::WM_KILLFOCUS:
                result = HandleFocusLoss(window, wParam);
                break;
            case ywin::WM_PAINT:
                HandlePaint(window, handle);
                break;
            case ywin::WM_CLOSE:
                // A modal window ends with its result unchanged.
                if (window->RunsModalContinuation())
                    window->EndDialog(0);
                else if (window->IsModal())
                    PostEndModal(window);
                else
                    window->CancelWindow();
                break;
            case ywin::WM_TIMER:
                // The timer's id is the address of its control, so a control must stop its timers
                // before it is destroyed.
                if (wParam != 0)
                    reinterpret_cast<YControl*>(wParam)->OnTimer();
                break;
            case ywin::WM_MOUSEWHEEL:
                // The wheel delta is the signed high word of wParam. The current pointer position
                // is used because this message's lParam holds screen coordinates, unlike the other
                // mouse messages.
                result = HandleMouseMessage(wParam, lParam, window, YSystemEvent::MouseWheel,
                                            ywin::SignedHighWord(static_cast<intptr_t>(wParam)),
                                            true, false);
                break;
            case ywin::WM_SIZING:
                HandleSizing(window, lParam);
                break;
            case ywin::WM_CAPTURECHANGED:
                window->OnMouseLeave();
                break;
            case ywin::WM_DROPFILES:
                // May set done, in which case the posted calls wait for a later message.
                result = HandleDropFiles(window, handle, wParam, lParam, done);
                break;
            case ywin::WM_MOUSELEAVE:
                if ((m_flags & MouseInput) != 0)
                    window->OnMouseLeaveWindow();
                break;
            case ForceExecuteMessage:
                // Nothing of its own: the tail runs the posted calls.
                break;
            case RepaintMessage:
                // lParam is the address of the control, which must still exist when the message
                // arrives.
                reinterpret_cast<YControl*>(lParam)->Invalidate();
                break;
            case ShowMessage:
                m_platform->ShowWindow(handle, ywin::SW_SHOWNORMAL);
                break;
            case HideMessage:
                m_platform->ShowWindow(handle, ywin::SW_HIDE);
                break;
            default:
                result = m_platform->DefWindowProc(handle, message, wParam, lParam);
                break;
            }
        });
    if (done)
        return result;
    // When the posted calls could not run, the message is answered like one dropped at the start:
    // 1 instead of its result, and a paint is requested again.
    if (!RunTail())
    {
        if (message == ywin::WM_PAINT)
            m_platform->InvalidateRect(handle, nullptr, false);
        return 1;
    }
    return result;
}

bool YWindowSystemNative::RunTail()
{
    // With a loop active the posted calls are left alone here, and true lets the message's own
    // result stand.
    if (GetLoopCount() > 0)
        return true;
    return RunPostedCalls("YWindowProc (posted calls)");
}

intptr_t YWindowSystemNative::HandleFocusLoss(YWindow* window, uintptr_t wParam)
{
    YSystemEvent event;
    event.type = YSystemEvent::Focus;
    event.gained = false;
    // Only an own top-level window is named; the user data of another window is not looked at.
    auto* other =
        reinterpret_cast<YWindow*>(m_platform->GetUserData(ywin::WindowHandle::FromParam(wParam)));
    // The pointer is compared with the known top-level windows before anything is read through it;
    // an unknown one leaves otherWindow null.
    if (other != nullptr && m_owner != nullptr && m_owner->IsTopLevelWindow(other))
        event.otherWindow = other;
    // Only a modal window that closes on focus loss looks at the title under the pointer. On a
    // match it takes the activation back and returns without an event, so the controls never learn
    // of the loss and nothing closes.
    if (window->IsModal() && window->GetCloseOnFocusLoss())
    {
        // A click into the host's mixer window keeps a popup menu open.
        YPoint pointer;
        GetCursorPosition(pointer);
        const YString title = m_platform->GetWindowTitleAt(pointer).Mid(0, TitleLimit);
        if (!title.IsEmpty() && Contains(title, "mixer"))
        {
            window->ActivateWindow();
            return 0;
        }
    }
    return window->DispatchEvent(event);
}

void YWindowSystemNative::HandlePaint(YWindow* window, ywin::WindowHandle handle)
{
    ywin::Rect waiting;
    // No waiting area means no paint, and BeginPaint must not be called without the EndPaint
    // below.
    if (!m_platform->GetUpdateRect(handle, waiting))
        return;
    // Taken before the end object is made, so it is released after EndPaint has run, also when
    // painting throws.
    YSynchronizerLocker paintLocker(m_paintLock);
    ywin::PaintInfo paint;
    m_platform->BeginPaint(handle, paint);
    // The platform's end of the paint and the files flag follow whatever the painting did.
    struct EndPaint
    {
        ywin::Platform& platform;
        ywin::WindowHandle handle;
        const ywin::PaintInfo& paint;
        YWindow* window;
        ~EndPaint()
        {
            platform.EndPaint(handle, paint);
            platform.DragAcceptFiles(handle, window->GetAcceptsFiles());
        }
    } end{*m_platform, handle, paint, window};
    // Only the area reported by BeginPaint is painted, not the whole window.
    PaintWindow(window, ToRectangle(paint.area));
}

intptr_t YWindowSystemNative::HandleDropFiles(YWindow* window, ywin::WindowHandle handle,
                                              uintptr_t wParam, intptr_t lParam, bool& done)
{
    const ywin::DropHandle drop = wParam;
    const int32_t count = m_platform->DragQueryFileCount(drop);
    // A negative count means the handle could not be queried, so the message is passed on and the
    // handle is not finished here.
    if (count < 0)
        return m_platform->DefWindowProc(handle, ywin::WM_DROPFILES, wParam, lParam);
    YList<YString> files;
    for (int32_t i = 0; i < count; ++i)
    {
        YString name;
        // A name that cannot be read ends the list; the names before it are still delivered.
        if (!m_platform->DragQueryFile(drop, i, name))
            break;
        files.Add(name);
    }
    // The names are in the list by now, so the handle can be released before the window's handlers
    // run, however long they take.
    m_platform->DragFinish(drop);
    if (window->DispatchDropFiles(files))
    {
        done = true;
        return 0;
    }
    return m_platform->DefWindowProc(handle, ywin::WM_DROPFILES, wParam, lParam);
}

void YWindowSystemNative::HandleSizing(YWindow* window, intptr_t lParam)
{
    // lParam points to the rectangle the system is about to use, and the changes made in place are
    // the answer.
    auto* proposed = reinterpret_cast<ywin::Rect*>(lParam);
    if (proposed == nullptr)
        return;
    const YSize minimal = window->GetMinimalSize();
    const YSize maximal = window->GetMaximalSize();
    // Bit 1 allows stretching in width, bit 2 in height.
    const uint8_t stretch = window->GetStretchFlags();
    // A window that cannot stretch in a direction keeps its minimal size there.
    const int32_t maximalWidth = (stretch & 1) != 0 ? maximal.width : minimal.width;
    const int32_t maximalHeight = (stretch & 2) != 0 ? maximal.height : minimal.height;
    // The extra 1 on each side cancels out, so right minus left ends between the minimal and
    // maximal width. With limits 200 and 400, left 100 and right 600 give 401 here and right
    // becomes 500. The outer max lets the minimum win if the limits contradict each other.
    const int32_t width = std::max(
        minimal.width + 1, std::min(maximalWidth + 1, proposed->right - proposed->left + 1));
    const int32_t height = std::max(
        minimal.height + 1, std::min(maximalHeight + 1, proposed->bottom - proposed->top + 1));
    proposed->right = proposed->left + width - 1;
    proposed->bottom = proposed->top + height - 1;
}

// Passes a mouse message through four gates before it is dispatched: mouse input enabled, no
// blocking modal window, window active or allowed to take the mouse while inactive, and no recent
// hiding of a window. The first three return 0 and refresh the cursor, the last returns 1.
// HandleMessage reads 0 as unhandled.
int32_t YWindowSystemNative::HandleMouseMessage(uintptr_t wParam, intptr_t lParam, YWindow* window,
                                                uint32_t type, int32_t wheelDelta,
                                                bool useCurrentState, bool activating)
{
    if ((m_flags & MouseInput) == 0)
    {
        window->UpdateMouseCursor();
        return 0;
    }
    {
        YSynchronizationLocker reading(&window->GetTreeLock(), YERWLock::Read);
        if (window->GetBlockingModalWindow() != nullptr)
        {
            window->UpdateMouseCursor();
            return 0;
        }
    }
    // The words are signed, since a pointer left of or above the client area has negative
    // coordinates: 0xFFFB is -5.
    const YPoint point{ywin::SignedLowWord(lParam), ywin::SignedHighWord(lParam)};
    {
        YSynchronizationLocker reading(&window->GetTreeLock(), YERWLock::Read);
        if (!window->IsWindowActive())
        {
            YControl* under = window->FindControlAt(point.x, point.y);
            // A control that accepts the mouse while inactive gets the event without activating
            // the window. Otherwise a press activates the window and still goes through, while a
            // move or release is dropped unless the window itself accepts it.
            if (under == nullptr || !under->GetMouseWhileInactive())
            {
                if (!activating)
                {
                    if (!window->GetMouseWhileInactive())
                    {
                        window->UpdateMouseCursor();
                        return 0;
                    }
                }
                else
                    window->ActivateWindow();
            }
        }
    }
    YSystemEvent event;
    event.type = type;
    event.wheelDelta = wheelDelta;
    if (useCurrentState)
    {
        event.position = window->GetMousePosition();
        event.input = GetInputState();
    }
    else
    {
        event.position = point;
        // Ctrl with the left button gives 16 + 1 = 17. The message's flags have no bit for Alt, so
        // its state is asked for separately; a negative key state means held down.
        event.input = static_cast<YInputFlags>(
            ((wParam & ywin::MK_LBUTTON) != 0 ? ywin::INPUT_LEFT_BUTTON : 0) |
            ((wParam & ywin::MK_MBUTTON) != 0 ? ywin::INPUT_MIDDLE_BUTTON : 0) |
            ((wParam & ywin::MK_RBUTTON) != 0 ? ywin::INPUT_RIGHT_BUTTON : 0) |
            ((wParam & ywin::MK_CONTROL) != 0 ? ywin::INPUT_CTRL : 0) |
            ((wParam & ywin::MK_SHIFT) != 0 ? ywin::INPUT_SHIFT : 0) |
            (m_platform->GetAsyncKeyState(ywin::VK_MENU) < 0 ? ywin::INPUT_ALT : 0));
    }
    // For 100 ms after a window was hidden only moves go through; the unsigned difference
    // of the 32-bit clock does not mind its wrap.
    if (type != YSystemEvent::MouseMove && m_owner != nullptr && m_owner->GetInputBlockTime() != 0)
    {
        // Hidden at 0xFFFFFFF0 and now at 0x20 makes 48 ms, so the event is still held back.
        const uint32_t since =
            m_platform->GetTickCount() - static_cast<uint32_t>(m_owner->GetInputBlockTime());
        // The 1 marks the event as handled, which also keeps a double click from being repeated as
        // a press.
        if (since < 100)
            return 1;
        // Zero means no block, so later events skip the clock until a new time is set.
        m_owner->SetInputBlockTime(0);
    }
    return window->DispatchEvent(event);
}
