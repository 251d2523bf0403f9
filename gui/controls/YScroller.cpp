/*
 * Moves a content container behind a fixed area by giving it a negative offset taken from two
 * scroll bars. The bars hold the scroll position; a change in one arrives at OnScroll, which asks
 * for a display update. UpdateVisibleRect fits the bars to the content's minimal size and the
 * area, then passes offset, size and origin to the content. It sets the bars without notification,
 * so fitting them does not call OnScroll again.
 */
#include "gui/controls/YScroller.h"

#include <algorithm>

#include "gui/YStyle.h"
#include "gui/controls/YControlAttributes.h"
#include "gui/controls/YControlInternal.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YScrollBar.h"
#include "gui/layouts/YLayoutCorner.h"
#include "services/YXMLItem.h"

namespace
{
constexpr int32_t Horizontal = 1;
constexpr int32_t Vertical = 2;
constexpr int32_t RightStrip = 2;
constexpr int32_t BottomStrip = 3;
} // namespace

YScroller::YScroller(YControl* parent, const YString& name, uint8_t options, int32_t controlType)
    : YControl(parent, name)
{
    Flags().SetTabStop(false);
    Flags().SetPassive(true);
    SetControlType(controlType);
    // Must exist before the first MakeBar call, which takes layout 0 of this control and casts it
    // to YLayoutCorner.
    auto* layout = new YLayoutCorner(this);
    horizontalScrollBar =
        MakeBar("hscrollbar", Horizontal, (options & HorizontalBar) != 0, BottomStrip);
    if (YStyle* style = GetStyle())
        layout->SetSpace(style->GetSize(YStyleSizeScrollerLayoutSpace));
    verticalScrollBar = MakeBar("vscrollbar", Vertical, (options & VerticalBar) != 0, RightStrip);
    // The content is null up to here, which UpdateVisibleRect, GetMinimalSize and Actualise test
    // for.
    content = YContainer::HelpGroup(this, YString::FromLiteral("container"));
    Flags().SetChildrenSizeParent(false);
    SetDefaultSizeFromStyle();
}

YScrollBar* YScroller::MakeBar(const char* name, int32_t orientation, bool shown, int32_t side)
{
    // Range and page are placeholders until FitAxis sets them from the real sizes.
    auto* bar = new YScrollBar(this, YString::FromAnsi(name), orientation, 0, 100, 0, 10, 1);
    // The bar's units are the content's pixels, so an arrow or a wheel notch scrolls by 16 of
    // them.
    bar->step = 16;
    // The content's size and place set the bars; the content keeps its own state.
    bar->Flags().SetEnableSaveState(false);
    bar->onChange.AddHandler(this, &YScroller::OnScroll);
    bar->SetVisible(shown);
    auto* corner = static_cast<YLayoutCorner*>(GetLayouts()[0]);
    corner->GetStrip(side).AddControl(bar);
    return bar;
}

void YScroller::OnScroll(const YOnNotifyParams&)
{
    UpdateDisplay();
}

// --- Layout ---

int32_t YScroller::FitAxis(YScrollBar* bar, int32_t area, int32_t minimal, int32_t& offset)
{
    const int32_t extent = std::max(area, minimal);
    // Without a visible bar the content gets just the area, and the offset keeps the value the
    // caller passed in.
    if (bar == nullptr || !bar->IsVisible())
        return area;
    // Area 200 and minimal extent 500 give an extent of 500 and a page of 200. When the content
    // fits, Reset puts the position back to 0 and so removes any old offset.
    if (extent > area)
        bar->SetRange(0, extent, bar->GetScrollPosition(), area, false);
    else
        bar->Reset(false);
    // Read back after SetRange, which may have clamped the position: at 120 the offset is -120.
    // Widened first, because the lowest 32-bit value has no 32-bit negative.
    offset = YSaturate(-int64_t{bar->GetScrollPosition()});
    return extent;
}

void YScroller::UpdateVisibleRect()
{
    YTreeLocker lock(this, YERWLock::Write);
    YControl::UpdateVisibleRect();
    const bool horizontal = horizontalScrollBar != nullptr && horizontalScrollBar->IsVisible();
    const bool vertical = verticalScrollBar != nullptr && verticalScrollBar->IsVisible();
    if ((!horizontal && !vertical) || content == nullptr)
        return;
    const YRectangle& area = GetLayoutRect();
    // Both edges belong to the rectangle: left 10 and right 109 make 100.
    const int32_t width = YSaturate(int64_t{area.right} - area.left + 1);
    const int32_t height = YSaturate(int64_t{area.bottom} - area.top + 1);
    const YSize minimal = content->GetStoredMinimalSize();
    YPoint offset = content->GetOffset();
    // Each call also writes its own component of the offset, so both have to run before SetOffset.
    const YSize size{FitAxis(horizontalScrollBar, width, minimal.width, offset.x),
                     FitAxis(verticalScrollBar, height, minimal.height, offset.y)};
    content->SetOffset(offset);
    content->StoreSize(size);
    content->UpdateOrigin();
}

void YScroller::GetMinimalSize(int32_t& width, int32_t& height)
{
    if (content == nullptr)
        return;
    const YSize minimal = content->GetStoredMinimalSize();
    // Where the bar shows, the caller's value is left as it came.
    if (horizontalScrollBar == nullptr || !horizontalScrollBar->IsVisible())
        width = minimal.width;
    if (verticalScrollBar == nullptr || !verticalScrollBar->IsVisible())
        height = minimal.height;
}

uint8_t YScroller::GetResizeFlags()
{
    return 3;
}

void YScroller::Actualise()
{
    // Refreshed first, because UpdateVisibleRect works from the stored minimal size.
    if (content != nullptr)
        content->UpdateMinimalSizes();
    UpdateDisplay();
}

int32_t YScroller::OnEvent(const YControlEvent& event)
{
    if (event.code == YControlEvent::Wheel && verticalScrollBar != nullptr)
        return verticalScrollBar->OnEvent(event);
    return YControl::OnEvent(event);
}

void YScroller::LoadFromXml(YXMLItem& element)
{
    YControl::LoadFromXml(element);
    int32_t shown = 0;
    // The bar is touched only if the attribute was read, and then just the low byte counts.
    if (YReadIntegerAttribute(element, "hscrollbar", shown) && horizontalScrollBar != nullptr)
        horizontalScrollBar->SetVisible((shown & 0xFF) != 0);
    if (YReadIntegerAttribute(element, "vscrollbar", shown) && verticalScrollBar != nullptr)
        verticalScrollBar->SetVisible((shown & 0xFF) != 0);
}
