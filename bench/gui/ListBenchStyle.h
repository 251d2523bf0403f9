/*
 * Supplies list and tree benchmarks with a style of fixed sizes, text extents computed from the
 * character count, and flat fills. One object answers both the control style and the content style
 * interfaces. The tree style adds its own sizes and drawing and leaves other size requests to the
 * list style.
 */
#pragma once

#include "foundation/YContentMeasuring.h"
#include "gui/YStyle.h"
#include "gui/controls/YControl.h"
#include "gui/drawing/YDrawer.h"
#include "tests/gui/StyleTestSupport.h"

// The style of the list benchmarks.
namespace ListBench
{
constexpr int32_t BarWidth = 16;

class FixedFont : public YContentFont
{
public:
    void GetTextSize(const YString& text, int32_t& width, int32_t& height) const override
    {
        // Seven units per character: "Band" measures 28 by 18, and an empty text is 0 wide but
        // still 18 high.
        width = 7 * text.Length();
        height = 18;
    }
    int32_t GetLineHeight() const override { return 18; }
};

// Rows of 20 pixels, check boxes of 12, the whole control its client area; a row is a
// fill, the current one framed.
class BenchStyle : public NeutralStyle, public YContentStyle
{
public:
    using YStyle::GetFont;
    using YStyle::GetSize;
    int32_t GetSize(int32_t id) override
    {
        // Ids other than these two give 0.
        return id == YStyleSizeDefaultListBoxItemHeight  ? 20
               : id == YStyleSizeListBoxItemCheckBoxSize ? 12
                                                         : 0;
    }
    void GetClientRectangle(YControl* control, YRectangle& frame, YRectangle& client) override
    {
        const YSize size = control->GetCurrentSize();
        // Right and bottom are the last pixels inside, so a control of 100 x 50 gives 0, 0, 99,
        // 49.
        frame = client = YRectangle{0, 0, size.width - 1, size.height - 1};
    }
    void GetMinimalControlSize(YControl* control, int32_t& width, int32_t& height) override
    {
        width = control->GetControlType() == YControlTypeVScrollBar ? BarWidth : 0;
        height = 0;
    }
    void DrawListItem(YControl*, YDrawer& drawer, const YRectangle& rectangle, uint32_t itemFlags,
                      bool selector) override
    {
        // Only the bit of value 8 picks the highlight, so flags of 9 do and flags of 7 don't. The
        // fill comes first because it would cover the frame.
        drawer.FillRectangle(rectangle, (itemFlags & 8) != 0 ? Highlight : Row, YColorOp::Copy);
        if (selector)
            drawer.Rectangle(rectangle, Frame, YColorOp::Copy);
    }
    // The reference is to a member, so it must not be used after the style is gone.
    const YContentFont& GetFont(int32_t) const override { return font; }
    // This const overload is separate from the non-const one above: the list item height id gives
    // 20 there and 0 here.
    int32_t GetSize(int32_t) const override { return 0; }
    const YContentBitmap* GetStdIcon(int32_t) const override { return nullptr; }
    const YContentBitmap* GetStdBitmap(int32_t) const override { return nullptr; }

    static constexpr YColor Row{200, 40, 30, 255};
    static constexpr YColor Highlight{40, 200, 230, 255};
    static constexpr YColor Frame{250, 0, 250, 255};
    FixedFont font;
};

// The list benchmarks' style with tree rows of 20 pixels, lines and expander boxes as
// fills.
class TreeBenchStyle : public ListBench::BenchStyle
{
public:
    using YStyle::GetSize;
    int32_t GetSize(int32_t id) override
    {
        // The qualified call keeps the list sizes working and avoids calling this override again
        // without end.
        return id == YStyleSizeDefaultTreeItemHeight  ? 20
               : id == YStyleSizeTreeItemCheckBoxSize ? 12
                                                      : BenchStyle::GetSize(id);
    }
    void DrawTreeExpander(YControl*, YDrawer& drawer, const YRectangle& rectangle, int32_t, int32_t,
                          bool) override
    {
        drawer.FillRectangle(rectangle, Frame, YColorOp::Copy);
    }
    void DrawTreeLine(YControl*, YDrawer& drawer, int32_t x1, int32_t y1, int32_t x2,
                      int32_t y2) override
    {
        // The end points serve as opposite corners, so a vertical line with x1 equal to x2 is one
        // pixel wide, while a slanted one would fill its whole box.
        drawer.FillRectangle(YRectangle{x1, y1, x2, y2}, Frame, YColorOp::Copy);
    }
};

} // namespace ListBench
