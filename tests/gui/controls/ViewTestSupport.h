#pragma once

#include "gui/controls/YScrollBar.h"
#include "tests/gui/controls/LiveWindowSupport.h"

// The flat style with scroll bars and splitter bars. A scroll bar has arrows of Arrow
// pixels at both ends; its thumb is placed by the bar's own proportion when the bar is
// drawn (at least MinimalThumb long) and drawn in ThumbColour; the mouse goes to the bar
// with the arrow length. Splitter bars are ColumnBar pixels wide between columns and
// RowBar pixels high between rows, drawn in ColumnBarColour and RowBarColour (the
// dragged ones in DraggedColour).
class ViewStyle : public FlatStyle
{
public:
    static constexpr int32_t Arrow = 8;
    static constexpr int32_t MinimalThumb = 4;
    static constexpr YColor ThumbColour{250, 10, 10, 255};
    static constexpr int32_t ColumnBar = 5;
    static constexpr int32_t RowBar = 3;
    static constexpr YColor ColumnBarColour{10, 250, 10, 255};
    static constexpr YColor RowBarColour{10, 10, 250, 255};
    static constexpr YColor DraggedColour{250, 250, 250, 255};

    int32_t GetSize(int32_t number) override
    {
        if (number == YStyleSizeVSplitterSize)
            return ColumnBar;
        return number == YStyleSizeHSplitterSize ? RowBar : FlatStyle::GetSize(number);
    }
    void DrawSplitter(YControl*, YDrawer& drawer, const YRectangle& rectangle, int32_t kind,
                      bool dragged) override
    {
        drawer.FillRectangle(rectangle,
                             dragged     ? DraggedColour
                             : kind == 2 ? ColumnBarColour
                                         : RowBarColour,
                             YColorOp::Copy);
    }

    void DrawControl(YControl* control, YDrawer& drawer) override
    {
        FlatStyle::DrawControl(control, drawer);
        auto* bar = dynamic_cast<YScrollBar*>(control);
        if (bar == nullptr)
            return;
        bar->ComputeThumb(Arrow, MinimalThumb);
        const YSize size = bar->GetCurrentSize();
        if (bar->IsHorizontal())
            drawer.FillRectangle(YRectangle{bar->thumbFirst, 0, bar->thumbLast, size.height - 1},
                                 ThumbColour, YColorOp::Copy);
        else
            drawer.FillRectangle(YRectangle{0, bar->thumbFirst, size.width - 1, bar->thumbLast},
                                 ThumbColour, YColorOp::Copy);
    }
    int32_t HandleScrollBarMouse(YControl* control, const YControlEvent& event) override
    {
        auto* bar = dynamic_cast<YScrollBar*>(control);
        return bar != nullptr ? bar->HandleMouse(event, Arrow) : 0;
    }
    int32_t HitTestScrollBar(YControl* control, int32_t x, int32_t y) override
    {
        auto* bar = dynamic_cast<YScrollBar*>(control);
        if (bar == nullptr)
            return YStdCursorArrow;
        if (bar->IsDragging())
            return YStdCursorMove;
        const YSize size = bar->GetCurrentSize();
        const int32_t along = bar->IsHorizontal() ? x : y;
        const int32_t length = bar->IsHorizontal() ? size.width : size.height;
        if (along < Arrow || along > length - Arrow)
            return YStdCursorLink;
        if (along < bar->thumbFirst || along > bar->thumbLast)
            return YStdCursorArrow;
        return YStdCursorMove;
    }
};

// Counts a control's change notifications.
class ChangeCounter : public YEventTarget
{
public:
    explicit ChangeCounter(YControl& control)
    {
        control.onChange.AddHandler(this, &ChangeCounter::Changed);
    }
    void Changed(const YOnNotifyParams&) { ++count; }
    int32_t count = 0;
};

// Places a control at a position of its parent at a size that stays.
inline void PlaceFixed(YControl& control, YPoint position, YSize size)
{
    control.SetPositionInParent(position);
    control.StoreSize(size);
    control.Flags().SetGrowToMinimalSize(false);
}
