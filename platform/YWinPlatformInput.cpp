/*
 * Turns what the backend reports about pointer, buttons, keys, focus and dropped files into
 * messages in the queue of the target window's thread. The shared state sits in m_state behind one
 * lock; the input methods update it first and then build the message from it, so the order of
 * reports matters. Native changes that a window's own thread must carry out are stored as notes,
 * and ApplyNativeNotes works through those of the calling thread. In the other direction, calls
 * such as SetFocus and SetCapture change the state, tell the backend, and send their messages
 * after the lock is released, because a handler may call straight back into these methods.
 */
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "foundation/YEncoding.h"
#include "foundation/YMemoryBlock.h"
#include "foundation/YMessageLoopCounter.h"
#include "platform/YWinPlatform.h"
#include "platform/YWinPlatformState.h"

// Input from the backend, focus, capture, the foreground window, the pointer, key state,
// cursors and dropped files.
namespace ywin
{

namespace
{

// The messages and the key of each button; up and double-click messages follow the down
// message.
struct ButtonCodes
{
    uint32_t down;
    uint32_t key;
};
// Indexed by the numeric value of Button, so the rows must stay in the order of that enumeration,
// and a new button needs a row here.
constexpr ButtonCodes Codes[] = {
    {WM_LBUTTONDOWN, VK_LBUTTON}, // Button::Left
    {WM_RBUTTONDOWN, VK_RBUTTON}, // Button::Right
    {WM_MBUTTONDOWN, VK_MBUTTON}, // Button::Middle
};

// There is no range check: a value without a row in Codes would read past the table.
const ButtonCodes& CodesOf(Button button)
{
    return Codes[static_cast<size_t>(button)];
}

} // namespace

// Builds the button and modifier bits of a mouse message's wParam from the recorded key state. It
// takes no lock itself, so the caller must hold it; a caller that reports a change must record it
// first, or the bits describe the moment before.
uintptr_t Platform::MouseKeys() const
{
    const auto& keys = m_state->keys;
    return (keys[VK_LBUTTON] ? MK_LBUTTON : 0) | (keys[VK_RBUTTON] ? MK_RBUTTON : 0) |
           (keys[VK_MBUTTON] ? MK_MBUTTON : 0) | (keys[VK_SHIFT] ? MK_SHIFT : 0) |
           (keys[VK_CONTROL] ? MK_CONTROL : 0);
}

// Delivers the leave requested through TrackMouseLeave once the window has neither the pointer nor
// the capture. Call it with the lock held after every change of pointerOver or capture, since
// nothing else notices that the condition has become true.
void Platform::PostTrackedLeave()
{
    const WindowHandle tracked = m_state->trackedLeave;
    // As on Windows, a window holding the capture hears of the leave once it lets go.
    if (!tracked || tracked == m_state->pointerOver || tracked == m_state->capture)
        return;
    // The request is used up here, so one call to TrackMouseLeave yields one WM_MOUSELEAVE. It is
    // cleared even if the window is no longer found, which keeps a stale handle from lingering.
    m_state->trackedLeave = WindowHandle();
    if (const Window* window = FindOwn(tracked))
    {
        Queue& queue = QueueOf(window->thread);
        queue.posted.push_back(MakeMessage(tracked, WM_MOUSELEAVE, 0, 0));
        Signal(queue);
    }
}

// The capture wins over the window under the pointer. A capturing window that is being destroyed
// is passed over, and the result is a null handle when neither candidate can take input. The lock
// must be held.
WindowHandle Platform::MouseTarget(WindowHandle over) const
{
    const Window* capture = FindOwn(m_state->capture);
    if (capture != nullptr && !capture->destroying)
        return capture->handle;
    const Window* window = FindOwn(over);
    return window != nullptr && !window->destroying ? window->handle : WindowHandle();
}

// Requires the lock and a handle already checked under that same lock, because the result of Find
// is used without a test for null.
void Platform::QueueInput(const Message& message)
{
    const Window* window = Find(message.window);
    Queue& queue = QueueOf(window->thread);
    queue.input.push_back(message);
    Signal(queue);
}

// --- Input ---

void Platform::InputPointer(YPoint screen, WindowHandle over)
{
    Locked locked(m_state->lock);
    m_state->cursor = screen;
    // Both fields must be set before the leave is examined, which compares the tracked window with
    // the new pointerOver.
    m_state->pointerOver = over;
    PostTrackedLeave();
    const WindowHandle target = MouseTarget(over);
    if (!target)
        return;
    const Window& window = *Find(target);
    const YPoint origin = ScreenOrigin(window);
    const Message move = MakeMessage(target, WM_MOUSEMOVE, MouseKeys(),
                                     MakePointParam(screen.x - origin.x, screen.y - origin.y));
    // Moves not yet read are replaced by the newest, so a slow reader sees where the pointer
    // is rather than every place it passed.
    Queue& queue = QueueOf(window.thread);
    // Only the last entry is looked at, so a move never jumps over a button or key. With a move to
    // (10,10) at the end, a move to (12,11) in the same window replaces it; with move, button down
    // in the queue, the new move is appended and the press keeps its place.
    if (!queue.input.empty() && queue.input.back().message == WM_MOUSEMOVE &&
        queue.input.back().window == target)
        queue.input.back() = move;
    else
        queue.input.push_back(move);
    Signal(queue);
}

void Platform::InputButton(Button button, bool down, WindowHandle over)
{
    Locked locked(m_state->lock);
    // Recorded before the target is sought, so the state stays right even if no window takes the
    // event. It also means that a left press carries MK_LBUTTON in its own message, while the
    // release does not.
    m_state->keys[CodesOf(button).key] = down;
    const WindowHandle target = MouseTarget(over);
    if (!target)
    {
        // A press that lands outside our windows breaks the pair: the next press inside counts as
        // a first click again.
        if (down)
            m_state->lastClick.valid = false;
        return;
    }
    const Window& window = *Find(target);
    // The event brings no position of its own; it happens where the last InputPointer put the
    // pointer, so that call has to come first.
    const YPoint screen = m_state->cursor;
    // Relies on the numbering of the messages: for the left button, down is 0x0201, up is 0x0202
    // and double-click is 0x0203.
    uint32_t message = CodesOf(button).down + 1;
    if (down)
    {
        LastClick& last = m_state->lastClick;
        const uint32_t now = m_backend->GetTickCount();
        // A double click needs the same button and window, a short enough interval and a small
        // enough distance on each axis, and a window class that asked for it. Coordinates are
        // widened to 64 bits before subtracting, so that two far apart cannot overflow.
        const bool doubleClick =
            (window.windowClass->style & CS_DBLCLKS) != 0 && last.valid && last.button == button &&
            last.window == target && now - last.time <= DOUBLE_CLICK_TIME &&
            std::abs(int64_t{screen.x} - last.screen.x) <= DOUBLE_CLICK_DISTANCE &&
            std::abs(int64_t{screen.y} - last.screen.y) <= DOUBLE_CLICK_DISTANCE;
        if (doubleClick)
        {
            message = CodesOf(button).down + 2;
            // A third press starts a new pair.
            last.valid = false;
        }
        else
        {
            // A press that fails the test becomes the first of a possible new pair. Three quick
            // presses on one spot thus give down, double-click, down.
            message = CodesOf(button).down;
            last = LastClick{true, button, target, now, screen};
        }
    }
    const YPoint origin = ScreenOrigin(window);
    QueueInput(MakeMessage(target, message, MouseKeys(),
                           MakePointParam(screen.x - origin.x, screen.y - origin.y)));
}

void Platform::InputWheel(int32_t delta, WindowHandle over)
{
    Locked locked(m_state->lock);
    const WindowHandle target = MouseTarget(over);
    if (!target)
        return;
    // The delta has to fit the signed 16-bit upper half of wParam. Without the clamp, 40000 would
    // wrap to -25536 and scroll the other way; with it, 32767 is sent.
    const int32_t clamped = std::clamp(delta, int32_t{std::numeric_limits<int16_t>::min()},
                                       int32_t{std::numeric_limits<int16_t>::max()});
    // Going through uint16_t first keeps the sign from spreading over higher bits: -120 becomes
    // 0xFF88 and then 0xFF880000, leaving the low word free for the key bits.
    const uintptr_t wParam =
        (static_cast<uintptr_t>(static_cast<uint16_t>(clamped)) << 16) | MouseKeys();
    // The wheel carries the pointer in screen coordinates.
    const YPoint screen = m_state->cursor;
    QueueInput(MakeMessage(target, WM_MOUSEWHEEL, wParam, MakePointParam(screen.x, screen.y)));
}

// Records the key even when no window has the focus; only the message is dropped then. A
// virtualKey outside the table is ignored altogether.
void Platform::InputKey(uint32_t virtualKey, bool down)
{
    if (virtualKey >= VK_COUNT)
        return;
    Locked locked(m_state->lock);
    auto& keys = m_state->keys;
    // Both old values must be read before the next store. wasDown tells a repeated press from a
    // first one, and altBefore is still true when the key being released is Alt itself.
    const bool wasDown = keys[virtualKey];
    const bool altBefore = keys[VK_MENU];
    keys[virtualKey] = down;
    const Window* focus = FindOwn(m_state->focus);
    if (focus == nullptr || focus->destroying)
        return;
    // Keys pressed with Alt (and without Ctrl, which makes Alt+Ctrl a plain shift of
    // characters) are system keys; the release of Alt itself is one too.
    const bool alt = down ? keys[VK_MENU] : altBefore;
    const bool system = alt && !keys[VK_CONTROL];
    // Pressing F4 while Alt is held gives WM_SYSKEYDOWN; with Ctrl held as well it gives
    // WM_KEYDOWN. Releasing Alt alone gives WM_SYSKEYUP, since altBefore is used for releases.
    const uint32_t message =
        down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    // The 1 is the repeat count in the low word. KEY_WAS_DOWN is set on every release and on a
    // press of a key already down, which is how a reader recognises auto-repeat.
    const intptr_t lParam = 1 | (alt ? KEY_ALT_DOWN : 0) | (!down || wasDown ? KEY_WAS_DOWN : 0) |
                            (down ? 0 : KEY_RELEASED);
    QueueInput(MakeMessage(focus->handle, message, virtualKey, lParam));
}

// The system or plain form depends on the Alt and Ctrl state recorded earlier, so the key event
// should be reported before its character. This method changes no key state.
void Platform::InputCharacter(char16_t character)
{
    Locked locked(m_state->lock);
    const Window* focus = FindOwn(m_state->focus);
    if (focus == nullptr || focus->destroying)
        return;
    const bool alt = m_state->keys[VK_MENU];
    const bool system = alt && !m_state->keys[VK_CONTROL];
    QueueInput(MakeMessage(focus->handle, system ? WM_SYSCHAR : WM_CHAR, character,
                           1 | (alt ? KEY_ALT_DOWN : 0)));
}

// Corrects the recorded state without queueing a message, for a change that no window should hear
// of as a key press or release.
void Platform::InputKeyState(uint32_t virtualKey, bool down)
{
    if (virtualKey >= VK_COUNT)
        return;
    Locked locked(m_state->lock);
    m_state->keys[virtualKey] = down;
}

bool Platform::InputDropFiles(const std::vector<std::string>& paths, WindowHandle over)
{
    Locked locked(m_state->lock);
    const Window* target = FindOwn(over);
    // Climbs from the window under the pointer to the nearest one that accepts files, so dropping
    // on a plain child reaches its accepting parent. If none accepts, false is returned and
    // nothing is stored.
    while (target != nullptr && (target->exStyle & WS_EX_ACCEPTFILES) == 0)
        target = FindOwn(target->parent);
    if (target == nullptr || target->destroying)
        return false;
    // The paths stay in drops under this handle until the receiver calls DragFinish; a receiver
    // that never does leaves them there.
    const DropHandle drop = m_state->nextDrop++;
    m_state->drops.emplace(drop, paths);
    Queue& queue = QueueOf(target->thread);
    queue.posted.push_back(MakeMessage(target->handle, WM_DROPFILES, drop, 0));
    Signal(queue);
    return true;
}

// --- Native changes ---

void Platform::NativeExposed(WindowHandle window, const Rect& area)
{
    InvalidateRect(window, &area, false);
}

// A foreign window has its recorded position and size overwritten at once. For one of ours the
// rectangle goes into a note, so that the change is applied on the window's own thread.
void Platform::NativeGeometry(WindowHandle window, const Rect& rectangle)
{
    Locked locked(m_state->lock);
    Window* found = Find(window);
    if (found == nullptr)
        return;
    if (found->IsForeign())
    {
        found->position = YPoint{rectangle.left, rectangle.top};
        found->width = rectangle.Width();
        found->height = rectangle.Height();
        return;
    }
    Queue& queue = QueueOf(found->thread);
    queue.notes.push_back(NativeNote{NativeNote::Geometry, window, rectangle});
    Signal(queue);
}

void Platform::NativeParentLost(WindowHandle window)
{
    Locked locked(m_state->lock);
    const Window* found = FindOwn(window);
    if (found == nullptr)
        return;
    Queue& queue = QueueOf(found->thread);
    queue.notes.push_back(NativeNote{NativeNote::ParentLost, window, Rect()});
    Signal(queue);
}

void Platform::NativeForeignDestroyed(WindowHandle foreign)
{
    Locked locked(m_state->lock);
    const Window* found = Find(foreign);
    if (found == nullptr || !found->IsForeign())
        return;
    Queue& queue = QueueOf(found->thread);
    queue.notes.push_back(NativeNote{NativeNote::ForeignDestroyed, foreign, Rect()});
    Signal(queue);
}

void Platform::NativeForeignShown(WindowHandle foreign, bool shown)
{
    Locked locked(m_state->lock);
    Window* found = Find(foreign);
    if (found == nullptr || !found->IsForeign() || found->visible == shown)
        return;
    // Stored before the loop below, as IsShown judges the embedded windows by the state of the
    // windows around them.
    found->visible = shown;
    if (!shown)
        return;
    for (auto& [id, window] : m_state->windows)
    {
        if (window->IsForeign() || window->destroying || !IsInside(window->handle, foreign) ||
            !IsShown(*window))
            continue;
        // Marks the whole client area for painting and wakes the thread, because what was embedded
        // in the hidden window has to be drawn again.
        window->update = window->ClientRect();
        Signal(QueueOf(window->thread));
    }
}

void Platform::NativeFocus(WindowHandle focus)
{
    Locked locked(m_state->lock);
    // The change is applied on the thread of the window that gains the focus, or of the
    // one that loses it.
    const Window* concerned = FindOwn(focus);
    if (concerned == nullptr)
        concerned = FindOwn(m_state->focus);
    if (concerned == nullptr)
        return;
    Queue& queue = QueueOf(concerned->thread);
    queue.notes.push_back(NativeNote{NativeNote::Focus, focus, Rect()});
    Signal(queue);
}

// A null window means whichever window holds the capture; a window that is not the holder is
// ignored.
void Platform::NativeCaptureLost(WindowHandle window)
{
    Locked locked(m_state->lock);
    const WindowHandle capture = m_state->capture;
    if (!capture || (window && window != capture))
        return;
    const Window* found = FindOwn(capture);
    if (found == nullptr)
        return;
    Queue& queue = QueueOf(found->thread);
    // The serial records which capture was lost. The note is applied later, and the same window
    // may have released and taken the capture again by then.
    queue.notes.push_back(
        NativeNote{NativeNote::CaptureLost, capture, Rect(), m_state->captureSerial});
    Signal(queue);
}

void Platform::NativeClose(WindowHandle window)
{
    PostMessage(window, WM_CLOSE, 0, 0);
}

// Runs the notes of the calling thread in order until none is left, including those added while it
// works. Call it without holding the lock, since the steps send messages.
void Platform::ApplyNativeNotes()
{
    const ThreadId self = YGetCurrentThreadId();
    for (;;)
    {
        NativeNote note;
        {
            Locked locked(m_state->lock);
            Queue& queue = QueueOf(self);
            if (queue.notes.empty())
                return;
            // The note is copied and removed before it is applied, so a nested call from a message
            // handler cannot apply it a second time.
            note = queue.notes.front();
            queue.notes.pop_front();
        }
        switch (note.kind)
        {
        case NativeNote::Geometry:
            // The same position and size path as other changes, but stacking and activation are
            // left alone.
            ApplyGeometry(note.window, YPoint{note.rectangle.left, note.rectangle.top},
                          note.rectangle.Width(), note.rectangle.Height(),
                          SWP_NOZORDER | SWP_NOACTIVATE, true);
            break;
        case NativeNote::Focus:
            // The true marks the change as coming from the backend, which is therefore not told of
            // it again.
            ChangeFocus(note.window, true);
            break;
        case NativeNote::ParentLost:
            LoseParent(note.window);
            break;
        case NativeNote::CaptureLost:
        {
            {
                // If the capture with serial 7 was lost but the window has since taken it anew as
                // serial 8, the note is dropped. The break then leaves the switch, not the outer
                // loop, so the remaining notes are still handled.
                Locked locked(m_state->lock);
                // Taken or released again since: nothing was lost.
                if (m_state->capture != note.window || m_state->captureSerial != note.serial)
                    break;
                m_state->capture = WindowHandle();
                m_backend->CaptureChanged(WindowHandle());
                PostTrackedLeave();
            }
            SendMessage(note.window, WM_CAPTURECHANGED, 0, 0);
            break;
        }
        case NativeNote::ForeignDestroyed:
        {
            // The handles are gathered first because LoseParent has to run without the lock, and
            // windows may change while it does.
            std::vector<WindowHandle> embedded;
            {
                Locked locked(m_state->lock);
                for (const auto& [id, window] : m_state->windows)
                    if (window->parent == note.window && !window->IsForeign())
                        embedded.push_back(window->handle);
            }
            for (WindowHandle window : embedded)
                LoseParent(window);
            // Nothing of ours is left in it (a child that could not be taken out goes too).
            DestroyWindow(note.window);
            break;
        }
        }
    }
}

// Hides the window and makes it a top-level one. A window without a parent is left as it is, so a
// second report does no harm.
void Platform::LoseParent(WindowHandle window)
{
    if (!GetParent(window))
        return;
    // Hidden first: a window whose host went away must not show up on its own.
    ShowWindow(window, SW_HIDE);
    SetParent(window, WindowHandle());
}

// --- Focus, capture, foreground ---

WindowHandle Platform::SetFocus(WindowHandle window)
{
    WindowHandle previous;
    {
        Locked locked(m_state->lock);
        const Window* found = FindOwn(window);
        if (window && (found == nullptr || found->destroying))
            return WindowHandle();
        previous = m_state->focus;
    }
    ChangeFocus(window, false);
    return previous;
}

// Moves the focus in two steps, a message to the loser and one to the winner, with the lock
// released for both. Since the first handler may move the focus again, the state is checked anew
// before the second message.
void Platform::ChangeFocus(WindowHandle focus, bool fromBackend)
{
    WindowHandle previous;
    bool announced;
    {
        Locked locked(m_state->lock);
        const Window* found = FindOwn(focus);
        if (focus && (found == nullptr || found->destroying))
            return;
        previous = m_state->focus;
        // Stops echoes: when the backend reports back a focus that was set from here, nothing
        // changes and no message is sent twice.
        if (previous == focus)
            return;
        announced = m_state->focusAnnounced;
        m_state->focus = focus;
        // Stays false until the new window is about to hear WM_SETFOCUS. Say the focus goes from A
        // to B and A's WM_KILLFOCUS handler passes it to C: B was never announced, so it gets no
        // WM_KILLFOCUS, and the outer call then finds C and sends B no WM_SETFOCUS.
        m_state->focusAnnounced = false;
        if (!fromBackend)
            m_backend->FocusChanged(focus);
    }
    if (previous && announced)
        SendMessage(previous, WM_KILLFOCUS, focus.ToParam(), 0);
    {
        // The window that lost the focus may have passed it on already.
        Locked locked(m_state->lock);
        if (m_state->focus != focus || !focus)
            return;
        m_state->focusAnnounced = true;
    }
    SendMessage(focus, WM_SETFOCUS, previous.ToParam(), 0);
}

WindowHandle Platform::GetFocus() const
{
    Locked locked(m_state->lock);
    return m_state->focus;
}

void Platform::Activate(WindowHandle window)
{
    SetForegroundWindow(window);
    SetFocus(window);
}

// Takes the focus away if it lies inside the given window, without choosing a successor.
void Platform::Unshow(WindowHandle window)
{
    bool losesFocus;
    {
        Locked locked(m_state->lock);
        losesFocus = m_state->focus && IsInside(m_state->focus, window);
    }
    if (losesFocus)
        ChangeFocus(WindowHandle(), false);
}

// Chooses which window follows a foreground window that was hidden: its owner if suitable,
// otherwise the first suitable one in stacking order. If the hidden window was not the foreground
// window, nothing happens.
void Platform::ActivateAfterHiding(WindowHandle hidden)
{
    WindowHandle next;
    {
        Locked locked(m_state->lock);
        const Window* window = FindOwn(hidden);
        if (window == nullptr || m_state->foreground != hidden)
            return;
        // Suitable are our own top-level windows of the same thread that are visible, not iconic
        // and not being destroyed.
        auto candidate = [window](const Window* other)
        {
            return other != nullptr && other != window && !other->IsForeign() &&
                   !other->parent && !other->destroying && other->visible && !other->iconic &&
                   other->thread == window->thread;
        };
        if (const Window* owner = Find(window->owner); candidate(owner))
            next = owner->handle;
        // Every entry of stacking must also be a key in windows, or at() throws.
        for (auto it = m_state->stacking.begin(); !next && it != m_state->stacking.end(); ++it)
            if (const Window* other = m_state->windows.at(*it).get(); candidate(other))
                next = other->handle;
        // No window of the thread is left to take over: none is the foreground window.
        if (!next)
            m_state->foreground = WindowHandle();
    }
    // Outside the lock, because Activate moves the focus and so sends messages.
    if (next)
        Activate(next);
}

// Acts on the topmost parent of the given window, so a child brings its whole top-level window
// forward. The focus is not touched; Activate combines the two.
bool Platform::SetForegroundWindow(WindowHandle window)
{
    Locked locked(m_state->lock);
    Window* top = Find(window);
    if (top == nullptr || top->destroying)
        return false;
    while (Window* parent = Find(top->parent))
        top = parent;
    m_state->foreground = top->handle;
    // A foreign window is only announced to the backend; its place in the stacking is not changed
    // from here.
    if (!top->IsForeign())
        BringToTop(*top);
    m_backend->ForegroundChanged(top->handle);
    return true;
}

WindowHandle Platform::GetForegroundWindow() const
{
    Locked locked(m_state->lock);
    return m_state->foreground;
}

// Null is returned both when the window is refused and when there was no earlier capture.
WindowHandle Platform::SetCapture(WindowHandle window)
{
    WindowHandle previous;
    {
        Locked locked(m_state->lock);
        const Window* found = FindOwn(window);
        if (found == nullptr || found->destroying)
            return WindowHandle();
        previous = m_state->capture;
        m_state->capture = window;
        // Counts up even if the same window takes the capture again, which makes an older
        // CaptureLost note recognisable as outdated.
        ++m_state->captureSerial;
        m_backend->CaptureChanged(window);
        // The earlier holder may owe a leave that was held back only by its capture.
        PostTrackedLeave();
    }
    // The loser learns the new holder from lParam. Taking the capture again for the same window
    // sends nothing.
    if (previous && previous != window)
        SendMessage(previous, WM_CAPTURECHANGED, 0, static_cast<intptr_t>(window.id));
    return previous;
}

// Succeeds without a message if there was no capture. The state is cleared before
// WM_CAPTURECHANGED goes out, so a handler that calls this again finds nothing to release and does
// not loop.
bool Platform::ReleaseCapture()
{
    WindowHandle previous;
    {
        Locked locked(m_state->lock);
        previous = m_state->capture;
        if (!previous)
            return true;
        m_state->capture = WindowHandle();
        m_backend->CaptureChanged(WindowHandle());
        PostTrackedLeave();
    }
    SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
    return true;
}

bool Platform::BeginWindowManagerMove(WindowHandle window, YPoint screen)
{
    {
        Locked locked(m_state->lock);
        const Window* found = FindOwn(window);
        // The backend is asked last, once the window is known to be a visible top-level one of
        // ours, because its call already starts the move.
        if (found == nullptr || found->destroying || found->parent || !found->visible ||
            !m_backend->BeginWindowManagerMove(window, screen))
            return false;
    }
    // The window manager holds the pointer now: no capture of ours waits for a release.
    ReleaseCapture();
    return true;
}

WindowHandle Platform::GetCapture() const
{
    Locked locked(m_state->lock);
    return m_state->capture;
}

// One request is kept at a time: tracking a second window replaces the first.
bool Platform::TrackMouseLeave(WindowHandle window)
{
    Locked locked(m_state->lock);
    const Window* found = FindOwn(window);
    if (found == nullptr || found->destroying)
        return false;
    if (m_state->pointerOver == window || m_state->capture == window)
    {
        m_state->trackedLeave = window;
        return true;
    }
    // The pointer is elsewhere already: it has left.
    if (m_state->trackedLeave == window)
        m_state->trackedLeave = WindowHandle();
    Queue& queue = QueueOf(found->thread);
    queue.posted.push_back(MakeMessage(window, WM_MOUSELEAVE, 0, 0));
    Signal(queue);
    return true;
}

// --- Pointer, keys, clock ---

bool Platform::GetCursorPos(YPoint& screen)
{
    YPoint queried;
    if (m_backend->QueryPointer(queried))
    {
        screen = queried;
        return true;
    }
    Locked locked(m_state->lock);
    screen = m_state->cursor;
    return true;
}

bool Platform::SetCursorPos(YPoint screen)
{
    return m_backend->WarpPointer(screen);
}

// Prefers the backend's live answer to the recorded state. A key that is down gives 0x8000, which
// is negative as int16_t; no lower bit is ever set, so only the sign carries meaning.
int16_t Platform::GetAsyncKeyState(uint32_t virtualKey)
{
    if (virtualKey >= VK_COUNT)
        return 0;
    bool down;
    if (!m_backend->QueryKeyState(virtualKey, down))
    {
        Locked locked(m_state->lock);
        down = m_state->keys[virtualKey];
    }
    return down ? std::numeric_limits<int16_t>::min() : int16_t{0};
}

uint32_t Platform::GetTickCount()
{
    return m_backend->GetTickCount();
}

// --- Cursors ---

CursorHandle Platform::CreateCursor(const CursorImage& image)
{
    if (image.image.pixels == nullptr || image.image.width <= 0 || image.image.height <= 0)
        return 0;
    Locked locked(m_state->lock);
    const CursorHandle cursor = m_state->nextCursor++;
    if (!m_backend->CreateCursor(cursor, image))
        return 0;
    m_state->cursors.push_back(cursor);
    return cursor;
}

bool Platform::DestroyCursor(CursorHandle cursor)
{
    Locked locked(m_state->lock);
    auto& cursors = m_state->cursors;
    const auto it = std::find(cursors.begin(), cursors.end(), cursor);
    if (it == cursors.end())
        return false;
    cursors.erase(it);
    // A cursor in use is taken off the screen before the backend destroys it, so that
    // currentCursor never names one that is gone.
    if (m_state->currentCursor == cursor)
    {
        m_state->currentCursor = 0;
        m_backend->ShowCursor(0);
    }
    m_backend->DestroyCursor(cursor);
    return true;
}

// 0 selects no cursor. The result is 0 for an unknown handle too, so it cannot be told apart from
// having had no cursor before.
CursorHandle Platform::SetCursor(CursorHandle cursor)
{
    Locked locked(m_state->lock);
    const auto& cursors = m_state->cursors;
    if (cursor != 0 && std::find(cursors.begin(), cursors.end(), cursor) == cursors.end())
        return 0;
    const CursorHandle previous = m_state->currentCursor;
    m_state->currentCursor = cursor;
    if (previous != cursor)
        m_backend->ShowCursor(cursor);
    return previous;
}

CursorHandle Platform::GetCursor() const
{
    Locked locked(m_state->lock);
    return m_state->currentCursor;
}

// --- Dropped files ---

bool Platform::DragAcceptFiles(WindowHandle window, bool accept)
{
    Locked locked(m_state->lock);
    Window* found = FindOwn(window);
    if (found == nullptr)
        return false;
    const uint32_t exStyle =
        accept ? found->exStyle | WS_EX_ACCEPTFILES : found->exStyle & ~WS_EX_ACCEPTFILES;
    // The backend is bothered only when the flag really changes; the new style is stored first
    // because Describe reads the window.
    if (exStyle != found->exStyle)
    {
        found->exStyle = exStyle;
        m_backend->UpdateNativeWindow(window, Describe(*found), ChangeAcceptFiles);
    }
    return true;
}

// An unknown or finished drop gives -1, which differs from the 0 of a drop without files.
int32_t Platform::DragQueryFileCount(DropHandle drop) const
{
    Locked locked(m_state->lock);
    const auto it = m_state->drops.find(drop);
    return it == m_state->drops.end() ? -1 : static_cast<int32_t>(it->second.size());
}

// Indices run from 0 to the count minus one. On failure, name keeps its old value.
bool Platform::DragQueryFile(DropHandle drop, int32_t index, YString& name) const
{
    std::string path;
    {
        Locked locked(m_state->lock);
        const auto it = m_state->drops.find(drop);
        if (it == m_state->drops.end() || index < 0 ||
            static_cast<size_t>(index) >= it->second.size())
            return false;
        // Copied under the lock, so the bytes lent to the decoder below stay valid even if another
        // thread calls DragFinish meanwhile.
        path = it->second[static_cast<size_t>(index)];
    }
    name = YEncoding::GetCodec("utf8").Decode(
        YSharedMemoryBlock::Borrow(path.data(), static_cast<int32_t>(path.size())));
    return true;
}

// Ends the life of the handle: later queries give -1 or false. An unknown handle has no effect.
void Platform::DragFinish(DropHandle drop)
{
    Locked locked(m_state->lock);
    m_state->drops.erase(drop);
}

} // namespace ywin
