/*
 * Carries events down the control tree by recursion: DispatchEvent sorts them into mouse, key and
 * notification paths, and a parent hands the event to the mouse holder, the child under the
 * pointer or the focused child. What is left to the control itself goes through HandleHere, which
 * puts focus, capture, held-button flags and repainting around OnEvent. A nonzero result means
 * handled; on the way back up AfterDispatch offers the rest to shortcuts and, at the top level, to
 * input listeners. Handlers can destroy the control, so the liveness token is tested after such
 * calls, before a member is used again.
 */
#include "foundation/YEditGesture.h"
#include "foundation/YEvent.h"
#include "foundation/YEventProcessor.h"
#include "gui/YStyle.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YControlInternal.h"
#include "gui/controls/YWindow.h"
#include "gui/windowsystem/YWindowSystem.h"

// Event routing through the tree, the press and hover bookkeeping, keyboard shortcuts,
// focus keys, dropped files and the modal windows that block input.

namespace
{
constexpr uint32_t KeyTab = 9;
constexpr uint32_t KeyEscape = 27;
constexpr uint32_t KeyLeft = 37;
constexpr uint32_t KeyUp = 38;
constexpr uint32_t KeyRight = 39;
constexpr uint32_t KeyDown = 40;
constexpr uint32_t KeyF1 = 112;
constexpr uint8_t ShiftHeld = 64;

// Whether Escape cancels the window of that root. A window inside a host's window is the
// host's to close: Escape there would leave the host showing an empty place, so the key is
// left to the host.
bool ClosesOnEscape(YControl& root)
{
    return root.Flags().CloseOnEscape() && !root.Flags().NativeParent();
}

// The phases of a shortcut: tried before the event reaches its target, or after the
// target left it unhandled.
constexpr uint8_t BeforeTarget = 1;
constexpr uint8_t AfterTarget = 0;

bool IsRelease(uint32_t code)
{
    // Release codes are 3 to 5, so subtracting LeftRelease gives the button number 0 to 2 that
    // HeldFlag expects.
    return code >= YControlEvent::LeftRelease && code <= YControlEvent::MiddleRelease;
}

bool IsPress(uint32_t code)
{
    // The press codes start at 0 and the code is unsigned, so the upper bound alone is enough. For
    // the same reason a press code already is its button number.
    return code <= YControlEvent::MiddlePress;
}

// The held-button flag of a press, release or double click (0 left, 1 right, 2 middle).
bool HeldFlag(const YControlFlags& flags, uint32_t button)
{
    return button == 0 ? flags.LeftButtonHeld()
                       : (button == 1 ? flags.RightButtonHeld() : flags.MiddleButtonHeld());
}

void SetHeldFlag(YControlFlags& flags, uint32_t button, bool held)
{
    if (button == 0)
        flags.SetLeftButtonHeld(held);
    else if (button == 1)
        flags.SetRightButtonHeld(held);
    else
        flags.SetMiddleButtonHeld(held);
}

struct GestureEndParams : YEventParams
{
    uint32_t gesture = 0;
};

// Ends the user's gesture once what its release posted has run, so that the changes the
// release made still belong to it.
class GestureEnd : public YEventTarget
{
public:
    GestureEnd() { m_event.AddHandler(this, &GestureEnd::OnEnd); }
    void Post(uint32_t gesture)
    {
        // The gesture's number travels with the event, so the handler ends the gesture that was
        // current at the release, even if another press has begun a new one by then. When posting
        // fails the gesture is ended at once, or it would stay open.
        GestureEndParams params;
        params.gesture = gesture;
        if (!m_event.Post(&YEventProcessor::GetGlobal(), params))
            YEditGesture::End(gesture);
    }

private:
    void OnEnd(const GestureEndParams& params) { YEditGesture::End(params.gesture); }

    YEvent<GestureEndParams> m_event;
};

// The release of a press into a top-level window, or the loss of its capture.
void EndGesture()
{
    // Lives as long as the process: a posted end may outlast any window.
    static GestureEnd* const end = new GestureEnd;
    // A lost capture also comes here without any press before it; then there is no gesture and
    // nothing is posted.
    if (YEditGesture::IsOpen())
        end->Post(YEditGesture::Current());
}

YOnKeyboardShortcutParams ShortcutRecord(YControl* sender, const YControlEvent& event,
                                         uint8_t phase)
{
    YOnKeyboardShortcutParams record;
    record.sender = sender;
    record.keyCode = event.key;
    record.modifiers = event.modifiers;
    record.x = event.x;
    record.y = event.y;
    // This field carries the phase, BeforeTarget or AfterTarget, and not whether the key is down.
    record.keyDown = phase;
    return record;
}
} // namespace

// --- Routing ---

int32_t YControl::DispatchEvent(const YControlEvent& event)
{
    // A handler may run a modal loop in which the control goes: from then on nothing of it
    // is touched, and the event counts as handled.
    const YLivenessToken alive = GetLivenessToken();
    // A press into a window opens the user's gesture; its release ends it.
    const bool topLevel = IsTopLevel();
    // Double clicks (codes 6 to 8) stand in for the second press, so they open a gesture as well.
    // It opens before the dispatch, so that changes made by the press handlers fall inside it.
    if (topLevel && (IsPress(event.code) || (event.code >= YControlEvent::LeftDoubleClick &&
                                              event.code <= YControlEvent::MiddleDoubleClick)))
        YEditGesture::Begin();
    int32_t result = 0;
    // The order of the codes decides the path: 0 to 12 are mouse events, 13 to 15 keyboard events.
    // The later codes are notifications meant for this very control and are not passed down to a
    // child.
    if (event.code <= YControlEvent::MouseLeave)
        result = DispatchMouse(event, alive);
    else if (event.code <= YControlEvent::Character)
        result = DispatchKey(event, alive);
    else
    {
        YStyle* style = GetStyle();
        result = style != nullptr ? style->PreviewEvent(this, event) : 0;
        if (result == 0 && alive.IsAlive())
            result = HandleHere(event, alive);
    }
    // Stands before the liveness test because the gesture must end even when the release destroyed
    // the window. That works because topLevel was read beforehand and EndGesture touches no
    // member.
    if (topLevel && IsRelease(event.code))
        EndGesture();
    if (!alive.IsAlive())
        return 1;
    // Runs at each level of the recursion, innermost first, so a child's shortcuts get an
    // unhandled key before those of its parent.
    return AfterDispatch(event, result, alive);
}

int32_t YControl::DispatchMouse(const YControlEvent& event, const YLivenessToken& alive)
{
    YControl* target = GetChildAt(event.x, event.y);
    const bool eligible =
        target != nullptr && target->IsEnabledInTree() && target->m_flags.Interactive();
    if (event.code <= YControlEvent::Wheel)
    {
        // Enter and leave (11 and 12) skip this step, as they report a hover change and do not
        // cause one. Moving the hover sends such notifications to controls, whose handlers may end
        // this one.
        UpdateHover(event.x, event.y, target);
        if (!alive.IsAlive())
            return 1;
    }
    if (YStyle* style = GetStyle())
    {
        if (const int32_t taken = style->PreviewEvent(this, event))
            return taken;
    }
    if (!alive.IsAlive())
        return 1;
    // A preview that took the event leaves it unhandled here.
    if (PreviewEvent(target, event) != 0 || !alive.IsAlive())
        return alive.IsAlive() ? 0 : 1;
    // A control holding the mouse gets the event wherever the pointer is, so a drag that leaves
    // its area still reaches it. The holder is read only now because the previews may have changed
    // it.
    if (YControl* holder = m_mouseHolder)
        return holder->DispatchEvent(event);
    // Showing and capture are asked after the hover and preview handlers have run, as these may
    // have changed both. If the mouse is captured and no holder took the event above, the child is
    // passed over and this control handles it.
    const bool toTarget = eligible && target->IsShowing() && !IsMouseCaptured();
    if (toTarget)
    {
        // A result of 0 falls through to this control's own handling, which is how an unhandled
        // mouse event climbs from child to parent.
        const int32_t taken = target->DispatchEvent(event);
        if (taken != 0 || !alive.IsAlive())
            return alive.IsAlive() ? taken : 1;
    }
    // Example: a right release has code 4, so button 1 is looked up. If the right button was
    // pressed over another control, the flag is clear, HandleHere is skipped and no onRightClick
    // is posted.
    int32_t result = 0;
    // A release is this control's only when the press was.
    if (!IsRelease(event.code) || HeldFlag(m_flags, event.code - YControlEvent::LeftRelease))
        result = HandleHere(event, alive);
    if (!alive.IsAlive())
        return 1;
    // When the event went to a child, the child's own dispatch has seen to the cursor. The
    // coordinates become local by subtracting the origin, 120 with an origin of 100 giving 20; the
    // negation is done in 64 bits because the lowest 32-bit value has no positive counterpart.
    if (!toTarget)
        UpdateCursorAt(YAddSaturated(event.x, -int64_t{m_origin.x}),
                       YAddSaturated(event.y, -int64_t{m_origin.y}));
    return result;
}

int32_t YControl::DispatchKey(const YControlEvent& event, const YLivenessToken& alive)
{
    if (YStyle* style = GetStyle())
    {
        if (const int32_t taken = style->PreviewEvent(this, event))
            return taken;
    }
    if (!alive.IsAlive())
        return 1;
    YControl* focused = m_focusedChild;
    // Shortcuts of the first phase are tried here, before the recursion, so a parent's come before
    // its child's; in AfterDispatch the order is reversed.
    if (const int32_t taken = PreviewEvent(focused, event))
        return taken;
    if (!alive.IsAlive())
        return 1;
    // The child may have gone in the preview.
    focused = m_focusedChild;
    // Without a focused control in the window the child path is not followed, and this control
    // handles the key. Unlike a mouse event, a key the child leaves unhandled does not come back
    // to this control's HandleHere; only AfterDispatch still sees it.
    if (m_root->m_focusedControl != nullptr && focused != nullptr)
        return focused->DispatchEvent(event);
    return HandleHere(event, alive);
}

int32_t YControl::AfterDispatch(const YControlEvent& event, int32_t result,
                                const YLivenessToken& alive)
{
    if (result == 0 && event.code == YControlEvent::KeyPress)
    {
        YOnKeyboardShortcutParams record = ShortcutRecord(this, event, AfterTarget);
        if (shortcuts.PostShortcut(&YEventProcessor::GetGlobal(), record))
            result = 1;
    }
    else if (result == 0 && event.code == YControlEvent::KeyRelease)
    {
        YOnKeyboardShortcutParams record = ShortcutRecord(this, event, AfterTarget);
        // A release only asks whether the shortcut exists. It counts as handled like its press
        // did, without setting off the shortcut a second time.
        if (shortcuts.HasShortcut(record))
            result = 1;
    }
    if (IsTopLevel())
    {
        // The first listener that returns nonzero ends the round. The count is read anew on each
        // pass because a listener may change the list.
        for (int32_t i = 0; result == 0 && i < m_inputListeners.Count(); ++i)
        {
            result = m_inputListeners[i]->OnInputEvent(event);
            if (!alive.IsAlive())
                return 1;
        }
        // F1 shows the help of what lies under the pointer, whoever took the key.
        if (m_flags.ContextHelpKey() && event.code == YControlEvent::KeyPress && event.key == KeyF1)
        {
            YControl* under = FindControlAt(event.x, event.y);
            under->ShowContextHelp(0, under);
            if (!alive.IsAlive())
                return 1;
        }
    }
    // With SwallowPresses on the root, an unhandled press is reported as handled, unless this
    // control ignores its parent's enabling. Double clicks are not covered.
    if (result == 0 && IsPress(event.code) && !m_flags.IgnoreParentEnable() &&
        m_root->m_flags.SwallowPresses())
        result = 1;
    return result;
}

// --- The control's own handling, with the bookkeeping around it ---

int32_t YControl::HandleHere(const YControlEvent& event, const YLivenessToken& alive)
{
    const bool looksHovered = m_flags.HoverLook() && !m_flags.Passive();
    // A control that shows the left button pressed looks different while it is held, so
    // the press, the release and the leave that ends it repaint it too.
    const bool looksPressed = m_flags.ShowPressed() && !m_flags.Passive();
    const int32_t x = YAddSaturated(event.x, -int64_t{m_origin.x});
    const int32_t y = YAddSaturated(event.y, -int64_t{m_origin.y});
    auto post = [&](YEvent<YOnClickParams>& click)
    {
        // The test uses local coordinates, while the parameters below carry the top-level ones of
        // the event. A button released outside the client area therefore posts no click.
        if (!m_clientRect.Contains(x, y))
            return;
        YOnClickParams params;
        params.sender = this;
        params.x = event.x;
        params.y = event.y;
        click.Post(&YEventProcessor::GetGlobal(), params);
    };

    // This first switch sets up what OnEvent may rely on: on a press the focus, the capture and
    // the held flag are dealt with before it runs.
    switch (event.code)
    {
    case YControlEvent::LeftPress:
    case YControlEvent::RightPress:
    case YControlEvent::MiddlePress:
    {
        YTreeLocker lock(this, YERWLock::Write);
        // Changing the focus notifies other controls and may end this one, so it comes before the
        // capture and the flags are touched.
        SetFocus();
        if (!alive.IsAlive())
            return 1;
        const bool left = event.code == YControlEvent::LeftPress;
        if (left && m_flags.Link())
            post(onLeftPress);
        if (!left || !m_flags.NoMouseCapture())
            CaptureMouse();
        // DispatchMouse looks at this flag to decide whether the matching release belongs to this
        // control.
        SetHeldFlag(m_flags, event.code, true);
        if (looksHovered || (left && looksPressed))
            Invalidate();
        break;
    }
    case YControlEvent::LeftDoubleClick:
    case YControlEvent::RightDoubleClick:
    case YControlEvent::MiddleDoubleClick:
    {
        YTreeLocker lock(this, YERWLock::Write);
        CaptureMouse();
        // Marks the button as held so that the release that follows is accepted. One double click
        // thus posts onDoubleClick, and then onClick at its release.
        SetHeldFlag(m_flags, event.code - YControlEvent::LeftDoubleClick, true);
        if (looksHovered || (event.code == YControlEvent::LeftDoubleClick && looksPressed))
            Invalidate();
        break;
    }
    case YControlEvent::MouseEnter:
        if (looksHovered)
            Invalidate();
        break;
    case YControlEvent::FocusGained:
    case YControlEvent::FocusLost:
        if (!m_flags.Passive())
            Invalidate();
        break;
    case YControlEvent::Activation:
    {
        YTreeLocker lock(this, YERWLock::Write);
        m_flags.SetWindowActive(event.active != 0);
        if (event.active != 0)
            UpdateMouseCursor();
        break;
    }
    default:
        break;
    }
    if (!alive.IsAlive())
        return 1;

    // On a release OnEvent still finds the button marked as held and the mouse captured; both are
    // undone only afterwards, in the second switch.
    const int32_t result = OnEvent(event);
    if (!alive.IsAlive())
        return 1;

    switch (event.code)
    {
    case YControlEvent::LeftRelease:
    case YControlEvent::RightRelease:
    case YControlEvent::MiddleRelease:
    {
        YTreeLocker lock(this, YERWLock::Write);
        SetHeldFlag(m_flags, event.code - YControlEvent::LeftRelease, false);
        ReleaseMouse();
        if (!alive.IsAlive())
            return 1;
        if (looksHovered || (event.code == YControlEvent::LeftRelease && looksPressed))
            Invalidate();
        // The click is posted whatever OnEvent returned, but only if the pointer is still inside
        // the client area: dragging out before letting go cancels it.
        post(event.code == YControlEvent::LeftRelease
                 ? onClick
                 : (event.code == YControlEvent::RightRelease ? onRightClick : onMiddleClick));
        break;
    }
    case YControlEvent::LeftDoubleClick:
    case YControlEvent::RightDoubleClick:
    case YControlEvent::MiddleDoubleClick:
    {
        YTreeLocker lock(this, YERWLock::Write);
        post(event.code == YControlEvent::LeftDoubleClick
                 ? onDoubleClick
                 : (event.code == YControlEvent::RightDoubleClick ? onRightDoubleClick
                                                                  : onMiddleDoubleClick));
        break;
    }
    case YControlEvent::MouseLeave:
    {
        YTreeLocker lock(this, YERWLock::Write);
        // Must be read before the flags are cleared, or the repaint that removes the pressed look
        // would be missed. Once they are cleared, DispatchMouse no longer gives this control a
        // late release.
        const bool wasPressed = m_flags.LeftButtonHeld();
        m_flags.SetLeftButtonHeld(false);
        m_flags.SetRightButtonHeld(false);
        m_flags.SetMiddleButtonHeld(false);
        // The hover look goes with the pointer, as it came with it.
        if (looksHovered || (wasPressed && looksPressed))
            Invalidate();
        break;
    }
    default:
        break;
    }
    return result;
}

int32_t YControl::PreviewEvent(YControl*, const YControlEvent& event)
{
    switch (event.code)
    {
    case YControlEvent::LeftRelease:
        // Only a top-level window is moved or resized here. Returning 1 stops DispatchMouse from
        // routing the event to children, yet it reports 0, so the input listeners still get it.
        if (IsTopLevel() && EndMoveOrResize(event.x, event.y))
        {
            // The qualified name skips an override in a derived class, which would otherwise get
            // the end of a window move as an ordinary release.
            YControl::OnEvent(event);
            return 1;
        }
        return 0;
    case YControlEvent::MouseMove:
        if (IsTopLevel() && TrackMoveOrResize(event.x, event.y))
        {
            YControl::OnEvent(event);
            return 1;
        }
        return 0;
    case YControlEvent::KeyPress:
    {
        UpdateMouseCursor();
        YOnKeyboardShortcutParams record = ShortcutRecord(this, event, BeforeTarget);
        return shortcuts.PostShortcut(&YEventProcessor::GetGlobal(), record) ? 1 : 0;
    }
    case YControlEvent::KeyRelease:
    {
        UpdateMouseCursor();
        YOnKeyboardShortcutParams record = ShortcutRecord(this, event, BeforeTarget);
        return shortcuts.HasShortcut(record) ? 1 : 0;
    }
    default:
        return 0;
    }
}

int32_t YControl::OnEvent(const YControlEvent& event)
{
    YTreeLocker lock(this, YERWLock::Read);
    switch (event.code)
    {
    case YControlEvent::KeyPress:
        switch (event.key)
        {
        case KeyTab:
            if ((event.modifiers & ShiftHeld) != 0)
                FocusPrevious();
            else
                FocusNext();
            return 1;
        case KeyLeft:
        case KeyUp:
            FocusPrevious();
            return 1;
        case KeyRight:
        case KeyDown:
            FocusNext();
            return 1;
        case KeyEscape:
        {
            if (!ClosesOnEscape(*m_root))
                return 0;
            // The callback holds the root and not this control, since the answer may come after
            // this control has gone. The key counts as handled whether or not the window then
            // closes.
            YControl* root = m_root;
            root->QueryClose(
                [root](bool close)
                {
                    if (close)
                        root->CancelWindow();
                });
            return 1;
        }
        default:
            return 0;
        }
    case YControlEvent::KeyRelease:
        // Takes the releases of the keys whose presses are taken above, so that no shortcut or
        // listener further up receives half a keystroke.
        switch (event.key)
        {
        case KeyTab:
        case KeyLeft:
        case KeyUp:
        case KeyRight:
        case KeyDown:
            return 1;
        case KeyEscape:
            return ClosesOnEscape(*m_root) ? 1 : 0;
        default:
            return 0;
        }
    case YControlEvent::Activation:
        // A window that lost activation to a dialog of its own stays open; without the last test,
        // opening that dialog would close its owner.
        if (event.active == 0 && IsTopLevel() && m_flags.CloseOnDeactivate() &&
            m_flags.DialogRunning() && !OwnsShownDialog())
            Close(2);
        return 0;
    default:
        return 0;
    }
}

// --- Hover and capture notifications ---

void YControl::ReceiveCrossing(uint32_t code)
{
    // No input event lies behind a crossing, so position and modifiers are fetched now. HandleHere
    // is called directly because the notice is for this control, whatever lies under the pointer.
    YControlEvent event;
    event.code = code;
    const YPoint pointer = GetMousePosition();
    event.x = pointer.x;
    event.y = pointer.y;
    event.modifiers = GetModifierKeys();
    HandleHere(event, GetLivenessToken());
}

void YControl::OnMouseEnter()
{
    YTreeLocker lock(this, YERWLock::Write);
    m_flags.SetHovered(true);
    // Each entered control links itself into its parent, which builds the chain from the root to
    // the hovered control that the leave methods walk.
    if (m_parent != nullptr)
        m_parent->m_hoveredChild = this;
    const YLivenessToken alive = GetLivenessToken();
    ReceiveCrossing(YControlEvent::MouseEnter);
    if (!alive.IsAlive() || !IsTopLevelWindow())
        return;
    YWindow* window = GetWindow();
    YWindowSystem* system = YControlWindowSystem();
    if (system != nullptr && window->IsNativeWindowCreated())
        system->TrackMouseLeave(window, true);
}

void YControl::OnMouseLeaveWindow()
{
    YTreeLocker lock(this, YERWLock::Write);
    const YLivenessToken alive = GetLivenessToken();
    if (IsTopLevelWindow())
    {
        YWindowSystem* system = YControlWindowSystem();
        if (system != nullptr && GetWindow()->IsNativeWindowCreated())
            system->TrackMouseLeave(GetWindow(), false);
    }
    if (YControl* hovered = m_hoveredChild)
    {
        // The recursion reaches the innermost hovered control first, so children get their
        // MouseLeave before their parents.
        hovered->OnMouseLeaveWindow();
        if (!alive.IsAlive())
            return;
        m_hoveredChild = nullptr;
    }
    m_flags.SetHovered(false);
    m_mouseHolder = nullptr;
    if (m_parent != nullptr && m_parent->m_hoveredChild == this)
        m_parent->m_hoveredChild = nullptr;
    ReceiveCrossing(YControlEvent::MouseLeave);
}

void YControl::OnMouseLeave()
{
    YTreeLocker lock(this, YERWLock::Write);
    const YLivenessToken alive = GetLivenessToken();
    if (YControl* holder = m_mouseHolder)
    {
        holder->OnMouseLeave();
        if (!alive.IsAlive())
            return;
    }
    m_flags.SetHovered(false);
    m_mouseHolder = nullptr;
    for (YControl* at = this; at != nullptr;)
    {
        // The next link is saved before it is cleared, or the walk would stop after one step. The
        // controls further down the chain only lose their hover state here; no MouseLeave is sent
        // to them by this loop.
        YControl* next = at->m_hoveredChild;
        at->m_hoveredChild = nullptr;
        at->m_flags.SetHovered(false);
        at = next;
    }
    // Without the capture a move or resize cannot go on: the window stays where the last
    // move put it.
    if (IsTopLevel())
    {
        m_flags.SetMoving(false);
        m_flags.SetDragging(false);
        m_resizeEdges = 0;
        // Once the capture is gone the release may never arrive here, so the gesture is ended now.
        EndGesture();
    }
    ReceiveCrossing(YControlEvent::MouseLeave);
    if (!alive.IsAlive())
        return;
    // The chain was just cleared, so the hover is rebuilt from where the pointer is now, without
    // waiting for the next move.
    const YPoint pointer = GetMousePosition();
    if (IsTopLevel() || IsPointInside(pointer.x, pointer.y))
        UpdateHover(pointer.x, pointer.y, nullptr);
}

// --- Dropped files and modal windows ---

bool YControl::DispatchDropFiles(const YList<YString>& files)
{
    YTreeLocker lock(this, YERWLock::Read);
    if (!IsNotBlocked())
        return false;
    const YPoint pointer = GetMousePosition();
    // Searches from the control under the pointer up through its parents. The first that accepts
    // files decides, and its refusal is final.
    for (YControl* at = FindControlAt(pointer.x, pointer.y); at != nullptr; at = at->m_parent)
    {
        if (at->m_flags.AcceptsDroppedFiles())
            return at->OnDropFiles(files);
    }
    return false;
}

bool YControl::IsNotBlocked()
{
    YTreeLocker lock(this, YERWLock::Read);
    return GetBlockingModalWindow() == nullptr;
}

YWindow* YControl::FindModalWindow() const
{
    YTreeLocker lock(this, YERWLock::Read);
    for (YWindow* owned : m_root->m_ownedWindows)
    {
        // A modal window without any area does not count: it would block the input while the user
        // has nothing to close.
        const YSize size = owned->GetCurrentSize();
        if (owned->IsModalDialog() && owned->IsVisible() && size.width >= 1 && size.height >= 1)
            return owned;
        // Also searches below windows that are not modal. If the root owns a plain window T and T
        // owns a modal window M, M is found.
        if (YWindow* inner = owned->FindModalWindow())
            return inner;
    }
    return nullptr;
}

YWindow* YControl::FindDeepestModalWindow() const
{
    YWindow* deepest = nullptr;
    // Restarts from each window found until nothing lies below it. If A owns modal B and B owns
    // modal C, the passes give B, C and null, and C is returned.
    for (const YControl* from = this; YWindow* found = from->FindModalWindow(); from = found)
        deepest = found;
    return deepest;
}

YWindow* YControl::GetBlockingModalWindow()
{
    YTreeLocker lock(this, YERWLock::Read);
    const YControl* from = m_root;
    // Climbs to the nearest modal dialog or the last owner. Let W own a modal dialog D and a
    // palette P: from P the climb ends at W, so D blocks P; from D it stops at once, finds nothing
    // below and D stays usable.
    while (!from->IsModalDialog() && from->m_owner != nullptr)
        from = from->m_owner;
    return from->FindDeepestModalWindow();
}

void YControl::ActivateWindow()
{
    YTreeLocker lock(this, YERWLock::Read);
    YWindowSystem* system = YControlWindowSystem();
    if (system == nullptr)
        return;
    // When a modal window blocks this one, that window is brought forward in its place.
    YWindow* target = GetBlockingModalWindow();
    if (target == nullptr)
        target = GetWindow();
    if (target != nullptr && target->IsNativeWindowCreated())
        system->Activate(target);
}
