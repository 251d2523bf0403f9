#include <algorithm>

#include "gui/controls/YControl.h"
#include "gui/controls/YControlInternal.h"
#include "gui/controls/YWindow.h"
#include "gui/windowsystem/YWindowSystem.h"

// Maximizing, restoring and minimizing, placing a window on the screen, and moving and
// resizing it by mouse.

namespace
{
constexpr uint8_t LeftEdge = 1;
constexpr uint8_t RightEdge = 2;
constexpr uint8_t TopEdge = 4;
constexpr uint8_t BottomEdge = 8;

// One axis of a resize frame: start and extent from the window's start and extent, the
// pointer along the axis, whether the near or the far edge is dragged, and the limits.
void DragAxis(int64_t start, int64_t extent, int64_t pointer, bool nearEdge, bool farEdge,
              int64_t minimal, int64_t upper, int64_t& newStart, int64_t& newExtent)
{
    newStart = start;
    if (nearEdge)
    {
        newStart = start + pointer;
        newExtent = extent - pointer;
        // The far edge stays where it was.
        if (newExtent < minimal)
        {
            newExtent = minimal;
            newStart = start + extent - minimal;
        }
    }
    else if (farEdge)
        newExtent = pointer;
    else
        newExtent = extent;
    newExtent = std::max(minimal, std::min(newExtent, upper));
}

// A start along one axis moved so that the extent ends inside [first, last], and then
// starts there too: what does not fit sticks out past the end.
int64_t IntoArea(int64_t at, int64_t extent, int64_t first, int64_t last)
{
    if (at + extent - 1 > last)
        at -= at + extent - 1 - last;
    return std::max(at, first);
}

YPoint IntoArea(int64_t x, int64_t y, YSize size, const YRectangle& area)
{
    return YPoint{YSaturate(IntoArea(x, size.width, area.left, area.right)),
                  YSaturate(IntoArea(y, size.height, area.top, area.bottom))};
}

// The pixels of the owner that a window of the size at the point covers.
int64_t CoveredOf(const YRectangle& owner, YPoint at, YSize size)
{
    const int64_t width = std::min<int64_t>(owner.right, int64_t{at.x} + size.width - 1) -
                          std::max<int64_t>(owner.left, at.x) + 1;
    const int64_t height = std::min<int64_t>(owner.bottom, int64_t{at.y} + size.height - 1) -
                           std::max<int64_t>(owner.top, at.y) + 1;
    return std::max<int64_t>(width, 0) * std::max<int64_t>(height, 0);
}
} // namespace

YPoint YPlaceByOwner(const YRectangle& owner, YSize size, const YRectangle& area)
{
    const int64_t centreX = (int64_t{owner.left} + owner.right) / 2 - size.width / 2;
    const int64_t centreY = (int64_t{owner.top} + owner.bottom) / 2 - size.height / 2;
    const YPoint over = IntoArea(centreX, centreY, size, area);
    const int64_t ownerPixels =
        (int64_t{owner.right} - owner.left + 1) * (int64_t{owner.bottom} - owner.top + 1);
    if (CoveredOf(owner, over, size) < ownerPixels)
        return over;
    // Over its owner the window would hide all of it: it goes beside, where the least of the
    // owner is hidden.
    const YPoint beside[] = {
        IntoArea(int64_t{owner.right} + 1, owner.top, size, area),
        IntoArea(int64_t{owner.left} - size.width, owner.top, size, area),
        IntoArea(owner.left, int64_t{owner.bottom} + 1, size, area),
        IntoArea(owner.left, int64_t{owner.top} - size.height, size, area),
    };
    YPoint best = over;
    int64_t least = ownerPixels;
    for (const YPoint& at : beside)
    {
        const int64_t covered = CoveredOf(owner, at, size);
        if (covered < least)
        {
            best = at;
            least = covered;
        }
    }
    return best;
}

// --- Maximize, restore, minimize ---

void YControl::Maximize()
{
    ChangeWindowState(&YWindowSystem::Maximize);
}

void YControl::Restore()
{
    ChangeWindowState(&YWindowSystem::Restore);
}

void YControl::ChangeWindowState(bool (YWindowSystem::*change)(YWindow*))
{
    YTreeLocker lock(this, YERWLock::Write);
    YControl* root = m_root;
    YWindowSystem* system = root->OwnNativeSystem();
    // An embedded window has no screen of its own to fill.
    if (system == nullptr || (!root->m_flags.ResizableX() && !root->m_flags.ResizableY()) ||
        root->m_flags.NativeParent())
        return;
    system->SetCapture(root->GetWindow(), false);
    (system->*change)(root->GetWindow());
    root->m_resizeEdges = 0;
    root->m_flags.SetMoving(false);
}

bool YControl::CanMinimize() const
{
    YTreeLocker lock(this, YERWLock::Write);
    for (const YControl* at = m_root;;)
    {
        if (at->m_flags.NativeParent())
            return false;
        if (!at->IsModalDialog() || at->m_owner == nullptr)
            return true;
        at = at->m_owner;
    }
}

void YControl::Minimize()
{
    YTreeLocker lock(this, YERWLock::Write);
    if (!CanMinimize())
        return;
    for (YControl* at = m_root; at != nullptr; at = at->m_owner)
    {
        if (YWindowSystem* system = at->OwnNativeSystem())
        {
            system->SetCapture(at->GetWindow(), false);
            system->Minimize(at->GetWindow());
        }
        // A modal dialog goes with its owner.
        if (!at->IsModalDialog())
            break;
    }
    m_root->m_resizeEdges = 0;
    m_root->m_flags.SetMoving(false);
}

// --- Placement ---

void YControl::MoveToScreenCenter()
{
    YTreeLocker lock(this, YERWLock::Read);
    YWindowSystem* system = OwnNativeSystem();
    if (system == nullptr)
        return;
    const YSize size = GetCurrentSize();
    YWindow* owner = m_owner != nullptr ? m_owner->GetWindow() : nullptr;
    // A window opens by its shown owner, on the owner's screen.
    if (owner != nullptr && owner->IsWindowShown())
    {
        system->SetWindowPosition(GetWindow(), YPlaceByOwner(system->GetWindowRectangle(owner),
                                                             size, m_owner->GetScreenWorkArea()));
        return;
    }
    const YRectangle area =
        m_owner != nullptr ? m_owner->GetScreenWorkArea() : system->GetWorkArea(nullptr);
    const int64_t x = (int64_t{area.left} + area.right) / 2 - size.width / 2;
    const int64_t y = (int64_t{area.top} + area.bottom) / 2 - size.height / 2;
    system->SetWindowPosition(GetWindow(), YPoint{YSaturate(x), YSaturate(y)});
}

void YWindow::MoveToScreenPosition(YPoint point)
{
    YTreeLocker lock(this, YERWLock::Write);
    YWindowSystem* system = YControlWindowSystem();
    if (system == nullptr || !IsNativeWindowCreated())
        return;
    const YRectangle area = system->GetWorkArea(&point);
    system->SetWindowPosition(this, IntoArea(point.x, point.y, GetCurrentSize(), area));
}

void YControl::SetWindowRectangle(const YRectangle& rectangle)
{
    YTreeLocker lock(this, YERWLock::Read);
    YControl* root = m_root;
    if (YWindowSystem* system = root->OwnNativeSystem())
        system->SetWindowRectangle(root->GetWindow(), rectangle);
}

// --- Moving and resizing by mouse ---

YRectangle YControl::ComputeDragFrame(int32_t x, int32_t y) const
{
    YTreeLocker lock(this, YERWLock::Read);
    int64_t left = 0;
    int64_t width = 0;
    DragAxis(m_position.x, m_size.width, x, (m_resizeEdges & LeftEdge) != 0,
             (m_resizeEdges & RightEdge) != 0, m_minimalSize.width,
             m_flags.ResizableX() ? m_maximalSize.width : m_minimalSize.width, left, width);
    int64_t top = 0;
    int64_t height = 0;
    DragAxis(m_position.y, m_size.height, y, (m_resizeEdges & TopEdge) != 0,
             (m_resizeEdges & BottomEdge) != 0, m_minimalSize.height,
             m_flags.ResizableY() ? m_maximalSize.height : m_minimalSize.height, top, height);
    return YRectangle{YSaturate(left), YSaturate(top), YSaturate(left + width - 1),
                      YSaturate(top + height - 1)};
}

bool YControl::TrackMoveOrResize(int32_t x, int32_t y)
{
    YTreeLocker lock(this, YERWLock::Read);
    YWindowSystem* system = OwnNativeSystem();
    if (system == nullptr)
        return false;
    if (m_flags.Moving())
    {
        YPoint placed;
        {
            YTreeLocker changing(this, YERWLock::Write);
            placed = YPoint{YSaturate(int64_t{m_position.x} + x - m_dragRect.x),
                            YSaturate(int64_t{m_position.y} + y - m_dragRect.y)};
        }
        system->SetWindowPosition(GetWindow(), placed);
        return true;
    }
    if (m_resizeEdges == 0)
        return false;
    YTreeLocker changing(this, YERWLock::Write);
    // Windows resize live here: the window takes each new frame at once.
    const YRectangle frame = ComputeDragFrame(x, y);
    if (m_flags.NativeParent())
        SetSize(YSize{frame.Width(), frame.Height()});
    else
        SetWindowRectangle(frame);
    return true;
}

bool YControl::EndMoveOrResize(int32_t x, int32_t y)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (m_flags.Moving())
    {
        m_flags.SetMoving(false);
        m_flags.SetDragging(false);
        ReleaseMouse();
        return true;
    }
    if (m_resizeEdges == 0)
        return false;
    const YRectangle frame = ComputeDragFrame(x, y);
    if (m_flags.NativeParent())
        SetSize(YSize{frame.Width(), frame.Height()});
    else
        SetWindowRectangle(frame);
    Invalidate();
    UpdateWindow();
    m_resizeEdges = 0;
    m_flags.SetDragging(false);
    ReleaseMouse();
    return true;
}
