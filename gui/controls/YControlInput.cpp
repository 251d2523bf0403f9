/*
 * Finds the control a mouse position belongs to and lets hover, cursor, capture and window
 * dragging follow from it. Hit tests on children take window coordinates, while cursor, caption
 * and edge queries take coordinates relative to the control, so callers add or subtract m_origin
 * in between. Capture is a chain of m_mouseHolder links leading from the ancestors down to the
 * holder, and hover updates stand still while it is set. Queries take the tree's read lock, and
 * changes to hover or capture take the write lock.
 */
#include "gui/YStyle.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YControlInternal.h"
#include "gui/controls/YWindow.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "gui/windowsystem/YWindows.h"
#include "services/YGlobalFlags.h"

// Hit tests, hover and capture chains, cursors, the mouse position, resize edges and the
// base input handler that starts moving or resizing a window.

namespace
{
// The window system, when the control's window has a native window to act on.
YWindowSystem* NativeSystemOf(const YControl* control, YWindow*& window)
{
    // Set before the tests, so the caller gets the window, possibly null, even when no system is
    // returned.
    window = control->GetWindow();
    YWindowSystem* system = YControlWindowSystem();
    if (window == nullptr || system == nullptr || !window->IsNativeWindowCreated())
        return nullptr;
    return system;
}

// The resize edges' bits.
constexpr uint8_t LeftEdge = 1;
// The bits combine for corners: right and bottom together are 2 | 8 = 10.
constexpr uint8_t RightEdge = 2;
constexpr uint8_t TopEdge = 4;
constexpr uint8_t BottomEdge = 8;
} // namespace

// --- Hit tests ---

bool YControl::IsPointInside(int32_t x, int32_t y) const
{
    YTreeLocker lock(this, YERWLock::Read);
    const int32_t cx = YAddSaturated(x, -int64_t{m_origin.x});
    const int32_t cy = YAddSaturated(y, -int64_t{m_origin.y});
    YStyle* style = GetStyle();
    return style != nullptr ? style->HitTest(const_cast<YControl*>(this), cx, cy)
                            : m_visibleRect.Contains(cx, cy);
}

// Expects coordinates relative to the control, unlike IsPointInside. Without a style there is no
// caption to hit.
bool YControl::IsInCaption(int32_t x, int32_t y) const
{
    YTreeLocker lock(this, YERWLock::Read);
    YStyle* style = GetStyle();
    return style != nullptr && style->IsInCaption(const_cast<YControl*>(this), x, y);
}

YControl* YControl::GetChildAt(int32_t x, int32_t y) const
{
    YTreeLocker lock(this, YERWLock::Read);
    // Where children overlap, the first one in m_children wins; hidden ones are passed over.
    for (YControl* child : m_children)
    {
        if (child->m_flags.Visible() && child->IsPointInside(x, y))
            return child;
    }
    return nullptr;
}

YControl* YControl::FindControlAt(int32_t x, int32_t y)
{
    YTreeLocker lock(this, YERWLock::Read);
    // Starts with this control and never tests it, so the result is not null even for a point
    // outside. The coordinates stay the same on the way down because they belong to the window.
    YControl* found = this;
    while (YControl* child = found->GetChildAt(x, y))
        found = child;
    return found;
}

// --- Hover ---

void YControl::SetHoverChild(YControl* child)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (child == m_hoveredChild)
        return;
    YControl* previous = m_hoveredChild;
    // Stored before the previous child is told, so its handler already sees the new state.
    m_hoveredChild = child;
    if (previous != nullptr)
        previous->OnMouseLeaveWindow();
}

void YControl::UpdateHover(int32_t x, int32_t y, YControl* child)
{
    YTreeLocker lock(this, YERWLock::Write);
    // Hover stays frozen while a descendant or this control holds the mouse or a drag is running.
    if (m_mouseHolder != nullptr || m_root->m_flags.Dragging() || IsMouseCaptured())
        return;
    SetHoverChild(child != nullptr ? child : GetChildAt(x, y));
    YWindowSystem* system = YControlWindowSystem();
    // A window system that reports the mouse entering and leaving windows leaves only the
    // entering to be noticed here; another one decides by the control's shape.
    if (system == nullptr || (system->GetSystemType() & 1) != 0)
    {
        if (!m_flags.Hovered())
            OnMouseEnter();
        return;
    }
    const bool inside = IsPointInside(x, y);
    if (inside && !m_flags.Hovered())
        OnMouseEnter();
    else if (!inside && m_flags.Hovered())
        OnMouseLeaveWindow();
}

// --- Capture ---

void YControl::CaptureMouse()
{
    YTreeLocker lock(this, YERWLock::Write);
    // The holder's own link must be null: IsMouseCaptured takes the control at which the chain
    // ends for the holder. A control with a parent and a link of its own is only on the path.
    m_mouseHolder = nullptr;
    for (YControl* at = this; at->m_parent != nullptr; at = at->m_parent)
    {
        YControl* parent = at->m_parent;
        parent->m_mouseHolder = at;
        // The path to the holder is the hover path too.
        if (parent->m_hoveredChild != at)
        {
            YControl* previous = parent->m_hoveredChild;
            parent->m_hoveredChild = at;
            if (previous != nullptr)
                previous->OnMouseLeaveWindow();
        }
    }
    YWindow* window = nullptr;
    if (YWindowSystem* system = NativeSystemOf(this, window))
        system->SetCapture(window, true);
}

// Clears the links of the ancestors only. The window system's capture stays as it is; ReleaseMouse
// ends that as well.
void YControl::ReleaseCaptureChain()
{
    YTreeLocker lock(this, YERWLock::Write);
    for (YControl* at = this; at->m_parent != nullptr; at = at->m_parent)
        at->m_parent->m_mouseHolder = nullptr;
}

void YControl::ReleaseMouse()
{
    YTreeLocker lock(this, YERWLock::Write);
    ReleaseCaptureChain();
    YWindow* window = nullptr;
    if (YWindowSystem* system = NativeSystemOf(this, window))
        system->SetCapture(window, false);
}

bool YControl::IsMouseCaptured() const
{
    YTreeLocker lock(this, YERWLock::Read);
    // A control without a parent always gets false, since no link can point to it.
    return m_parent != nullptr && m_parent->m_mouseHolder == this && m_mouseHolder == nullptr;
}

// --- Cursors ---

int32_t YControl::GetCursor(int32_t x, int32_t y, YCursor*& custom)
{
    YTreeLocker lock(this, YERWLock::Read);
    if (IsTopLevel())
    {
        uint8_t edges = 0;
        GetResizeEdges(edges, x, y);
        const bool across = (edges & (LeftEdge | RightEdge)) != 0;
        const bool along = (edges & (TopEdge | BottomEdge)) != 0;
        // An edge on both axes means a corner, which gets the cursor for sizing both ways.
        if (across && along)
            return YStdCursorSize;
        if (across)
            return YStdCursorArrowLR;
        return along ? YStdCursorArrowUD : YStdCursorArrow;
    }
    if (m_flags.Link())
        return YStdCursorLink;
    // A passive control lets its parent decide, with the point moved into the parent's
    // coordinates. At x 5 with an origin of 30 and a parent origin of 10, the parent is asked
    // about 25.
    if (m_flags.Passive() && m_parent != nullptr)
        return m_parent->GetCursor(YAddSaturated(x, int64_t{m_origin.x} - m_parent->m_origin.x),
                                   YAddSaturated(y, int64_t{m_origin.y} - m_parent->m_origin.y),
                                   custom);
    return YStdCursorArrow;
}

void YControl::UpdateCursorAt(int32_t x, int32_t y)
{
    YTreeLocker lock(this, YERWLock::Read);
    YWindowSystem* system = YControlWindowSystem();
    YStyle* style = GetStyle();
    if (system == nullptr || style == nullptr)
        return;
    YWindows* manager = YWindows::GetGlobal();
    // A forced cursor beats everything else, and -1 means that none is set. Next comes the plain
    // arrow for an inactive window, and only then the control's own choice.
    const int32_t forced = manager != nullptr ? manager->GetForcedCursor() : -1;
    if (forced != -1)
    {
        system->SetCursor(this, style->GetCursor(forced), forced);
        return;
    }
    if (!m_root->m_flags.WindowActive())
    {
        system->SetCursor(this, style->GetCursor(YStdCursorArrow), YStdCursorArrow);
        return;
    }
    YCursor* custom = nullptr;
    const int32_t index = GetCursor(x, y, custom);
    system->SetCursor(this, custom != nullptr ? custom : style->GetCursor(index), index);
}

void YControl::UpdateMouseCursor()
{
    YTreeLocker lock(this, YERWLock::Read);
    const YPoint point = GetMousePosition();
    // With the mouse elsewhere the cursor is left alone, because FindControlAt would still return
    // this control.
    if (!IsPointInside(point.x, point.y))
        return;
    YControl* under = FindControlAt(point.x, point.y);
    under->UpdateCursorAt(YAddSaturated(point.x, -int64_t{under->m_origin.x}),
                          YAddSaturated(point.y, -int64_t{under->m_origin.y}));
}

// --- Mouse position and keys ---

YPoint YControl::GetMousePosition()
{
    YTreeLocker lock(this, YERWLock::Read);
    YWindow* window = nullptr;
    // Without a native window the default point is returned, and callers cannot tell it from a
    // real position.
    YPoint position;
    if (YWindowSystem* system = NativeSystemOf(this, window))
        system->GetCursorPositionInWindow(window, position);
    return position;
}

YPoint YControl::GetMousePositionInControl()
{
    const YPoint position = GetMousePosition();
    YTreeLocker lock(this, YERWLock::Read);
    return YPoint{YAddSaturated(position.x, -int64_t{m_origin.x}),
                  YAddSaturated(position.y, -int64_t{m_origin.y})};
}

// The cursor's place on the screen less its place in the window gives the window's corner, to
// which the origin is added. A cursor at 500 on the screen and 120 in the window, with an origin
// of 30, gives 410.
YPoint YControl::GetScreenOrigin()
{
    YTreeLocker lock(this, YERWLock::Read);
    YWindowSystem* system = YControlWindowSystem();
    YPoint screen;
    if (system != nullptr)
        system->GetCursorPosition(screen);
    const YPoint inWindow = GetMousePosition();
    return YPoint{YAddSaturated(screen.x, int64_t{m_origin.x} - inWindow.x),
                  YAddSaturated(screen.y, int64_t{m_origin.y} - inWindow.y)};
}

// The point is relative to the control and is moved into window coordinates. Returns false in
// tablet mode and without a native window.
bool YControl::SetMousePosition(YPoint point)
{
    if (YTabletMode.load() != 0)
        return false;
    YTreeLocker lock(this, YERWLock::Read);
    YWindow* window = nullptr;
    YWindowSystem* system = NativeSystemOf(this, window);
    return system != nullptr &&
           system->SetCursorPositionInWindow(window, YPoint{YAddSaturated(point.x, m_origin.x),
                                                            YAddSaturated(point.y, m_origin.y)});
}

uint8_t YControl::GetModifierKeys()
{
    YWindowSystem* system = YControlWindowSystem();
    return system != nullptr ? system->GetInputState() : uint8_t{0};
}

// --- Moving and resizing by mouse: where it starts ---

bool YControl::IsMovable() const
{
    // A window embedded in a native parent is placed by its host, so it is not moved from here.
    return m_flags.Movable() && !m_flags.NativeParent();
}

// Takes coordinates relative to the control. Collapsed, shaped and maximized controls report no
// edges, nor do top-level ones with a background bitmap.
void YControl::GetResizeEdges(uint8_t& edges, int32_t x, int32_t y)
{
    YTreeLocker lock(this, YERWLock::Read);
    edges = 0;
    const bool acrossAllowed = m_flags.ResizableX();
    const bool alongAllowed = m_flags.ResizableY();
    if (m_flags.Collapsed() || (IsTopLevel() && m_backgroundBitmap != nullptr) ||
        m_windowShape != nullptr || (!acrossAllowed && !alongAllowed) || IsMaximized())
        return;
    const YSize size = GetCurrentSize();
    const int64_t border = m_resizeBorder;
    const int64_t toRight = int64_t{size.width} - x;
    const int64_t toBottom = int64_t{size.height} - y;
    // Near a corner the band is four times as wide, so both edges are easier to hit together. With
    // a border of 4 and a size of 400x300, the point (10, 295) lies within 16 of the left and the
    // bottom and gives 1 | 8 = 9, while (10, 150) is outside the normal band of 4 and gives 0.
    const bool corner =
        std::min<int64_t>(x, toRight) <= 4 * border && std::min<int64_t>(y, toBottom) <= 4 * border;
    const int64_t band = corner ? 4 * border : border;
    // An embedded window keeps its left and top edges where the host put them.
    const bool embedded = m_flags.NativeParent();
    if (acrossAllowed)
    {
        // The right edge is tested first, so it wins where the bands overlap in a very narrow
        // window.
        if (x > size.width - band)
            edges |= RightEdge;
        else if (x < band && !embedded)
            edges |= LeftEdge;
    }
    if (alongAllowed)
    {
        if (y > size.height - band)
            edges |= BottomEdge;
        else if (y < band && !embedded)
            edges |= TopEdge;
    }
    // Children take precedence over the band.
    if (edges != 0 &&
        GetChildAt(YAddSaturated(x, m_origin.x), YAddSaturated(y, m_origin.y)) != nullptr)
        edges = 0;
}

// Returns 1 when the press started resizing or moving, and 0 to leave it unhandled. Edges are
// tested before moving, because a movable window would otherwise take a press on its edge as the
// start of a move.
int32_t YControl::OnInputEvent(const YControlEvent& event)
{
    if (!IsTopLevel() || event.code != YControlEvent::LeftPress)
        return 0;
    YTreeLocker lock(this, YERWLock::Read);
    const int32_t x = YAddSaturated(event.x, -int64_t{m_origin.x});
    const int32_t y = YAddSaturated(event.y, -int64_t{m_origin.y});
    if (!m_flags.Collapsed() && m_backgroundBitmap == nullptr &&
        (m_flags.ResizableX() || m_flags.ResizableY()))
    {
        uint8_t edges = 0;
        GetResizeEdges(edges, x, y);
        if (edges != 0)
        {
            // The chain is dropped first, so that no control still counts as the mouse's holder
            // when the window starts to resize.
            ReleaseCaptureChain();
            BeginResize(event.x, event.y, edges);
            return 1;
        }
    }
    if (!IsMovable())
        return 0;
    // The flag that swallows presses also keeps a window moving by its caption only.
    if (m_flags.SwallowPresses() && !IsInCaption(x, y))
        return 0;
    ReleaseCaptureChain();
    BeginMove(event.x, event.y);
    return 1;
}

// Passes the files up the parents; if the call reaches the root's base version, the answer is
// false.
bool YControl::OnDropFiles(const YList<YString>& files)
{
    return m_parent != nullptr && m_parent->OnDropFiles(files);
}

// Without a native window this is false, so GetResizeEdges does not rule out edges on that ground.
bool YControl::IsMaximized() const
{
    YWindow* window = nullptr;
    YWindowSystem* system = NativeSystemOf(this, window);
    return system != nullptr && system->IsMaximized(window);
}
