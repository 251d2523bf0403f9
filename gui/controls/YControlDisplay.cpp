/*
 * Carries changes of visibility, enabled state, collapsing, caption and style through to the
 * screen. The setters record the new state under the tree's write lock, and many then call
 * UpdateDisplay, which refreshes the whole window for a top-level control but only repaints and
 * recomputes visible rectangles for a child. The root's WindowLive flag gates this: while it is
 * off, state is still recorded but display work is skipped. RefreshWindow turns it off while it
 * settles sizes and on again before it updates the system window.
 */
#include <algorithm>

#include "gui/YStyle.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YControlArray.h"
#include "gui/controls/YControlInternal.h"
#include "gui/controls/YWindow.h"
#include "gui/drawing/YRenderer.h"
#include "gui/images/YAlphaMask.h"
#include "gui/layouts/YLayout.h"
#include "gui/windowsystem/YWindowSystem.h"

void YControl::UpdateDisplay()
{
    YTreeLocker lock(this, YERWLock::Write);
    if (!m_root->m_flags.WindowLive())
        return;
    if (IsTopLevel())
    {
        RefreshWindow();
        return;
    }
    if (m_flags.Visible())
    {
        Invalidate();
        UpdateVisibleRects();
    }
}

void YControl::RefreshWindow()
{
    YTreeLocker lock(this, YERWLock::Write);
    // With the flag off, UpdateDisplay calls made by the steps below return at once instead of
    // starting another refresh.
    m_flags.SetWindowLive(false);
    if (IsTopLevel() && m_flags.AutoSaveState() && !m_flags.StateRestored())
        LoadStateFileOnce();
    YStyle* style = GetStyle();
    if (m_flags.Collapsed() && style != nullptr)
        style->GetNonClientSize(this, m_collapsedSize.width, m_collapsedSize.height);
    UpdateTabOrder();
    // Done once per window, and after the saved state is loaded, so the layout works with the
    // restored values.
    if (!m_flags.SizeSettled())
    {
        RelayoutAdaptive();
        m_flags.SetSizeSettled(true);
    }
    // Runs again after a style change, because StyleChanged clears MinimalSizesComputed.
    if (m_flags.AutoDetectMinimalSize() && !m_flags.MinimalSizesComputed())
    {
        RefreshDefaultSizes();
        UpdateMinimalSizes();
        m_flags.SetMinimalSizesComputed(true);
        const uint8_t flags = GetResizeFlags();
        // Bit 1 feeds the first argument and bit 2 the second, so flags of 2 give false and true.
        SetResizable((flags & 1) != 0, (flags & 2) != 0);
    }
    m_flags.SetWindowLive(true);
    YWindow* window = GetWindow();
    YWindowSystem* system = YControlWindowSystem();
    const bool native = window != nullptr && system != nullptr && m_flags.SystemWindowCreated();
    // The style's shape is used only when the control has none of its own and is not maximized.
    if (native && style != nullptr && m_windowShape == nullptr && !IsMaximized())
    {
        YAlphaMask shape;
        style->GetWindowShape(this, shape);
        if (!shape.IsEmpty())
            system->SetWindowShape(window, shape);
    }
    UpdateVisibleRects();
    if (m_flags.MoveToScreenCenter())
    {
        // A window its state placed stays there; an embedded one stays where its host has it.
        if (native && window == this && !(m_flags.StateRestored() && m_flags.PositionRestored()) &&
            !m_flags.NativeParent())
            MoveToScreenCenter();
        // Cleared even when the window was not moved, so a later refresh does not pull it back to
        // the centre.
        m_flags.SetMoveToScreenCenter(false);
    }
    if (native)
        system->WindowRefreshed(window);
    Invalidate();
    if (window != nullptr)
        window->UpdateMouseCursor();
}

// Needs the control and its whole parent chain to be flagged visible, but tests only the control's
// own size for being empty.
bool YControl::IsShowing() const
{
    for (const YControl* at = this; at != nullptr; at = at->m_parent)
    {
        if (!at->m_flags.Visible())
            return false;
    }
    const YSize size = GetCurrentSize();
    return size.width > 0 && size.height > 0;
}

void YControl::SetVisible(bool visible)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (m_flags.Visible() == visible)
        return;
    // Must be read before the flag changes: afterwards IsShowing would be false and the hidden
    // notification would be lost.
    const bool wasShowing = IsShowing();
    m_flags.SetVisible(visible);
    if (wasShowing && !visible)
        HiddenNotification();
    // Comes before the WindowLive test, so a linked label follows even while the window is not
    // live.
    if (m_linkedControl != nullptr)
        m_linkedControl->SetVisible(visible);
    if (!m_root->m_flags.WindowLive())
        return;
    if (!visible && IsFocused())
        FocusNext();
    if (m_parent == nullptr)
    {
        Invalidate();
        return;
    }
    // Under a hidden ancestor there is nothing on screen to repaint.
    for (const YControl* at = m_parent; at != nullptr; at = at->m_parent)
    {
        if (!at->m_flags.Visible())
            return;
    }
    const YSize parentSize = m_parent->GetCurrentSize();
    if (parentSize.width <= 0 || parentSize.height <= 0)
        return;
    // An ordinary child only dirties its own rectangle; a change of the parent's client control
    // makes the parent update its display.
    if (m_parent->m_clientControl != this)
        m_parent->InvalidateRect(GetRectInParent());
    else if (m_parent->IsShowing())
        m_parent->UpdateDisplay();
}

void YControl::HiddenNotification()
{
    YTreeLocker lock(this, YERWLock::Write);
    if (YRenderer_YBitmap* renderer = YRendererOf(GetStyle()))
        renderer->OnControlHidden(this);
    YControlEvent event;
    event.code = YControlEvent::Hidden;
    DispatchEvent(event);
    // Parents are told before their children. A child whose own flag is off is skipped with its
    // subtree, since it was not showing before.
    for (int32_t i = 0; i < m_children.Count(); ++i)
    {
        if (m_children[i]->m_flags.Visible())
            m_children[i]->HiddenNotification();
    }
}

void YControl::Enable(bool enable)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (m_flags.Enabled() == enable)
        return;
    // Set before the linked control is told, so two controls linked to each other stop at the
    // equality test above.
    m_flags.SetEnabled(enable);
    Invalidate();
    if (m_linkedControl != nullptr)
        m_linkedControl->Enable(enable);
    if (!enable && IsFocused())
        FocusNext();
}

void YControlArray::Enable(const YList<YControl*>& controls, bool enable)
{
    for (YControl* control : controls)
        control->Enable(enable);
}

void YControl::SetCollapsed(bool collapsed)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (m_flags.Collapsed() == collapsed)
        return;
    m_flags.SetCollapsed(collapsed);
    OnCollapsedChanged();
    // The links may form a ring, which ends on coming back to this control. The others get only
    // the flag, with no OnCollapsedChanged call and no event.
    for (YControl* at = m_collapseLink; at != nullptr && at != this; at = at->m_collapseLink)
        at->m_flags.SetCollapsed(collapsed);
    if (!m_root->m_flags.WindowLive())
        return;
    YControlEvent event;
    event.code = YControlEvent::CollapsedChanged;
    DispatchEvent(event);
    if (m_parent != nullptr)
    {
        m_parent->UpdateVisibleRects();
        m_parent->Invalidate();
        m_root->FitToCollapsedChild(*this, collapsed);
        return;
    }
    UpdateDisplay();
    YWindow* window = GetWindow();
    YWindowSystem* system = YControlWindowSystem();
    if (window != nullptr && system != nullptr && m_flags.SystemWindowCreated())
    {
        const YSize size = GetCurrentSize();
        system->SetWindowSize(window, size);
        OnSizeChanged(size, size);
    }
}

// Adjusts a live top-level window after a panel inside it was collapsed or expanded. Growth is the
// change in m_size across the walk below, summed in m_grownForExpanded until a collapse gives it
// back. A window of height 300 that grows to 380 records 80; collapsing then aims at 380 - 80 =
// 300, or 320 if the minimal height is 320.
void YControl::FitToCollapsedChild(YControl& child, bool collapsed)
{
    if (!IsTopLevel() || !m_flags.GrowToMinimalSize() || !m_flags.WindowLive())
        return;
    const YSize before = m_size;
    // Only the child and what holds it change their needs; the rest of the tree keeps its own.
    for (YControl* at = &child; at != nullptr; at = at->m_parent)
        at->UpdateOwnMinimalSize();
    if (!collapsed)
    {
        // A negative difference counts as 0, so a shrinking window never reduces the recorded
        // growth.
        m_grownForExpanded =
            YSize{YSaturate(int64_t{m_grownForExpanded.width} +
                            std::max<int64_t>(int64_t{m_size.width} - before.width, 0)),
                  YSaturate(int64_t{m_grownForExpanded.height} +
                            std::max<int64_t>(int64_t{m_size.height} - before.height, 0))};
        return;
    }
    // What the window grew by for the expanded panels goes again, down to its minimal size.
    const YSize back{
        YSaturate(std::max<int64_t>(m_minimalSize.width,
                                    int64_t{m_size.width} - m_grownForExpanded.width)),
        YSaturate(std::max<int64_t>(m_minimalSize.height,
                                    int64_t{m_size.height} - m_grownForExpanded.height))};
    // The whole sum is spent by one collapse; panels still expanded are covered by the minimal
    // size used as the lower bound.
    m_grownForExpanded = YSize{};
    SetSize(back);
}

void YControl::ToggleCollapsed()
{
    SetCollapsed(!m_flags.Collapsed());
}

void YControl::SetCaption(const YString& text, int32_t captionType)
{
    YTreeLocker lock(this, YERWLock::Write);
    m_captionContent.Release();
    if (captionType == m_captionType && text == m_caption)
        return;
    m_caption = text;
    m_captionType = captionType;
    YWindow* window = GetWindow();
    YWindowSystem* system = YControlWindowSystem();
    // Only the control that is itself the window passes its caption to the window system.
    if (window == this && system != nullptr && m_flags.SystemWindowCreated())
        system->SetCaption(window);
    UpdateDisplay();
}

void YControl::SetCaptionType(int32_t captionType)
{
    YTreeLocker lock(this, YERWLock::Write);
    m_captionType = captionType;
    UpdateDisplay();
}

void YControl::SetCaptionButtons(uint8_t flags)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (flags == m_captionButtons)
        return;
    m_captionButtons = flags;
    UpdateDisplay();
}

void YControl::SetStyle(YStyle* style)
{
    // Null stands for the default style.
    ChangeStyle(style != nullptr ? style : YDefaultStyle(), style);
}

void YControl::UseStyleOf(YControl* control)
{
    if (control != nullptr)
        ChangeStyle(control->GetStyle(), control->GetStyle());
}

// The style in force decides whether anything changes, while the stored pointer is what is kept.
// Passing null to SetStyle while the default is already in force therefore does nothing.
void YControl::ChangeStyle(YStyle* inForce, YStyle* stored)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (inForce == GetStyle())
        return;
    // Must precede the assignment, while GetStyle still answers with the style that the data
    // belongs to.
    ReleaseStyleData();
    m_style = stored;
    if (GetStyle() != nullptr)
        StyleChanged();
}

void YControl::StyleChanged()
{
    YTreeLocker lock(this, YERWLock::Write);
    // Makes the next RefreshWindow of a top-level control measure its minimal sizes again, if it
    // detects them automatically.
    m_flags.SetMinimalSizesComputed(false);
    UpdateDisplay();
}

void YControl::CloseButtonAction()
{
    // The answer arrives through a callback that captures this control, so the control must still
    // exist when it runs.
    QueryClose(
        [this](bool close)
        {
            if (close)
                CancelWindow();
        });
}

void YControl::CaptionButtonAction(YControl* pressed)
{
    auto* button = dynamic_cast<YButton*>(pressed);
    if (button == nullptr)
        return;
    auto* captionButton =
        dynamic_cast<YCaptionButton*>(button->GetAttachments().Find(YCaptionButton::ControlTag));
    if (captionButton == nullptr)
        return;
    bool switched = false;
    {
        // The lock covers only the read of the switched state and is released before onClick
        // fires, so handlers do not run under it.
        YTreeLocker lock(button, YERWLock::Read);
        switched = button->IsSwitched();
    }
    // Stored before the event, so handlers already see the new state.
    captionButton->State() = switched;
    YCaptionButtonClickParams params;
    params.button = captionButton;
    // The button stands in the caption panel of the control that owns the caption button.
    YControl* panel = button->GetParent();
    params.sender = panel != nullptr ? panel->GetParent() : nullptr;
    captionButton->onClick.Fire(params);
}

// --- Layout page switching ---

void YLayout::ShowOnly(YControl* control, bool update)
{
    if (m_controls.IsEmpty())
        return;
    // Null selects the first page. A control that is not in this layout would leave all of its
    // pages hidden.
    YControl* target = control != nullptr ? control : m_controls[0];
    YControl* owner = target->GetParent();
    {
        // Holds back the display work of each SetVisible, so switching pages costs one update. The
        // scope ends before UpdateDisplay, which does nothing while the window is not live.
        YHeldWindowLive held(target->GetRoot()->Flags());
        for (int32_t i = 0; i < m_controls.Count(); ++i)
            m_controls[i]->SetVisible(m_controls[i] == target);
    }
    if (update && owner != nullptr)
        owner->UpdateDisplay();
}
