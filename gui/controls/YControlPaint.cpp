#include "foundation/YDebugLog.h"
#include "gui/YStyle.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YControlInternal.h"
#include "gui/controls/YWindow.h"
#include "gui/drawing/YDrawer.h"
#include "gui/drawing/YRenderer.h"
#include "gui/images/YBitmap.h"
#include "gui/windowsystem/YWindowSystem.h"

// The drawing state, the background, repaint requests and the painting of a window's
// control tree into its back buffer.

// --- Drawing state and background ---

YDrawState YControl::GetDrawState() const
{
    YDrawState state = 0;
    if (IsEnabledInTree())
        state |= YDrawStateEnabled;
    if (m_flags.Hovered() && m_flags.HoverLook())
        state |= YDrawStateHighlighted;
    {
        YTreeLocker lock(this, YERWLock::Read);
        if (m_root->m_focusedControl == this)
            state |= YDrawStateFocused;
    }
    if (m_flags.ShowPressed() && m_flags.LeftButtonHeld())
        state |= YDrawStateClicked;
    return state;
}

void YControl::DrawBackground(YDrawer& drawer)
{
    if (IsTopLevel() && m_backgroundBitmap != nullptr)
    {
        drawer.BitBlt(YRectangle{0, 0, m_backgroundBitmap->GetWidth() - 1,
                                 m_backgroundBitmap->GetHeight() - 1},
                      m_backgroundBitmap, YPoint{0, 0}, 255, YColorOp::Copy);
        return;
    }
    if (YStyle* style = GetStyle())
        style->DrawControl(this, drawer);
}

// --- Repaint requests ---

namespace
{
// Whether repaint requests of the control reach the screen now: its window is live, has a
// native window and does not hold painting, the control and its ancestors are visible and
// it has a size.
bool Repaints(const YControl* control)
{
    const YControl* root = control->GetRoot();
    if (!root->Flags().WindowLive() || root->Flags().PaintingHeld())
        return false;
    const YWindow* window = control->GetWindow();
    if (window == nullptr || !window->IsNativeWindowCreated())
        return false;
    for (const YControl* at = control; at != nullptr; at = at->GetParent())
    {
        if (!at->IsVisible())
            return false;
    }
    const YSize size = control->GetCurrentSize();
    return size.width >= 1 && size.height >= 1;
}

// Hands the rectangle (control coordinates) to the window system, in window coordinates.
void InvalidateInWindow(YControl* control, const YRectangle& rectangle)
{
    YWindowSystem* system = YControlWindowSystem();
    if (system == nullptr)
        return;
    const YPoint origin = control->GetOrigin();
    const YRectangle inWindow = YMoved(rectangle, origin.x, origin.y);
    system->InvalidateWindow(control->GetWindow(), &inWindow, true);
}
} // namespace

void YControl::Invalidate()
{
    YTreeLocker lock(this, YERWLock::Read);
    if (!Repaints(this))
        return;
    // A window that repaints everything keeps no dirty rectangles but still has to be
    // painted.
    if (!AddDirtyRectangle(m_visibleRect) && !GetRepaintAll())
        return;
    InvalidateInWindow(this, m_visibleRect);
}

void YControl::InvalidateRect(const YRectangle& rectangle)
{
    if (!Repaints(this))
        return;
    const YRectangle clipped = YIntersect(rectangle, m_visibleRect);
    if (clipped.IsEmpty())
        return;
    AddDirtyRectangle(clipped);
    InvalidateInWindow(this, clipped);
}

void YControl::UpdateWindow()
{
    YTreeLocker lock(this, YERWLock::Read);
    YWindow* window = GetWindow();
    YWindowSystem* system = YControlWindowSystem();
    if (!m_root->m_flags.WindowLive() || window == nullptr || system == nullptr ||
        !window->IsNativeWindowCreated())
        return;
    system->UpdateWindow(this);
}

void YControl::RepaintNow()
{
    YTreeLocker lock(this, YERWLock::Read);
    if (!m_root->m_flags.WindowLive())
        return;
    Invalidate();
    UpdateWindow();
}

void YControl::OnTimer()
{
    RepaintNow();
}

void YControl::StartTimer(int32_t interval)
{
    YTreeLocker lock(this, YERWLock::Write);
    YWindowSystem* system = YControlWindowSystem();
    if (system == nullptr)
        return;
    m_flags.SetTimerRunning(true);
    system->SetTimer(this, interval);
}

void YControl::StopTimer()
{
    YTreeLocker lock(this, YERWLock::Write);
    if (!m_flags.TimerRunning())
        return;
    m_flags.SetTimerRunning(false);
    if (YWindowSystem* system = YControlWindowSystem())
        system->SetTimer(this, 0);
}

// --- Painting ---

bool YControl::AddDirtyRectangle(const YRectangle& rectangle)
{
    if (rectangle.IsEmpty() || GetRepaintAll())
        return false;
    YRenderer_YBitmap* renderer = YRendererOf(GetStyle());
    return renderer != nullptr && renderer->AddDirtyRectangle(this, rectangle);
}

void YControl::MarkWholeDirty()
{
    YTreeLocker lock(this, YERWLock::Read);
    const YSize size = GetCurrentSize();
    AddDirtyRectangle(YRectangle{0, 0, size.width - 1, size.height - 1});
}

void YControl::PreparePaintRegions(const YRectangle* rectangle)
{
    YTreeLocker lock(this, YERWLock::Read);
    if (GetRepaintAll())
        return;
    m_paintAll = m_dirtyAll;
    m_paintRect = m_dirtyRect;
    if (rectangle != nullptr)
    {
        m_paintAll = 1;
        if (m_dirtyRect.IsEmpty())
            m_paintRect = *rectangle;
        else if (!rectangle->IsEmpty())
            m_paintRect = YBounding(m_dirtyRect, *rectangle);
    }
    for (int32_t i = 0; i < m_children.Count(); ++i)
    {
        YControl* child = m_children[i];
        const YSize size = child->GetCurrentSize();
        if (!child->m_flags.Visible() || size.width < 1 || size.height < 1)
        {
            // Shown again, its own invalidation repaints it.
            child->m_dirtyAll = 0;
            child->m_paintAll = 0;
            child->m_dirtyRect = YRectangle{};
            continue;
        }
        const YRectangle inParent = child->GetRectInParent();
        const YRectangle covered = YIntersect(inParent, m_paintRect);
        if (covered.IsEmpty())
            child->PreparePaintRegions(nullptr);
        else
        {
            const YRectangle inChild = YMoved(covered, -inParent.left, -inParent.top);
            child->PreparePaintRegions(&inChild);
        }
    }
    m_dirtyAll = 0;
    m_dirtyRect = YRectangle{};
}

void YControl::PaintDirtyControls()
{
    YTreeLocker lock(this, YERWLock::Read);
    if (!IsShowing())
        return;
    if (YRenderer_YBitmap* renderer = YRendererOf(GetStyle()))
    {
        YRectangle area;
        if (GetRepaintAll())
            area = m_visibleRect;
        else if (m_paintAll != 0)
            area = YIntersect(m_paintRect, m_visibleRect);
        // A control that fails to paint leaves its siblings and their subtrees to be
        // painted all the same.
        if (!area.IsEmpty())
            YRunGuarded("YControl::PaintDirtyControls",
                        [&] { renderer->PaintControl(this, area); });
    }
    for (int32_t i = 0; i < m_children.Count(); ++i)
        m_children[i]->PaintDirtyControls();
    YOnNotifyParams params;
    params.sender = this;
    paintCallback.Call(params);
}
