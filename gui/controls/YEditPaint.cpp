/*
 * Paints the edit's text, hint, selection and cursor inside the text rectangle. Paint fetches the
 * displayed text, the font and the selection bounds, handles the empty, unfocused edit itself and
 * otherwise passes on to the single-line or multi-line painter. Both draw the text first and then
 * invert rectangles over it for the selection and the cursor. The horizontal scroll is a character
 * index in the single-line painter but a pixel offset in the multi-line one, and the single-line
 * painter also updates it to keep the cursor in view.
 */
#include <algorithm>

#include "gui/YStyle.h"
#include "gui/controls/YControlInternal.h"
#include "gui/controls/YEdit.h"
#include "gui/drawing/YDrawer.h"
#include "gui/fonts/YFont.h"

namespace
{
// One line of text at the top, and vertically centred for a single line.
constexpr uint8_t OneLine = 16;
// Flag bits for AlignedTextOut, combined with OR.
constexpr uint8_t CentredVertically = 8;
constexpr uint8_t CentredHorizontally = 1;

// Puts the drawer's clip rectangle back however the paint ends.
class ClipKeeper
{
public:
    // The old clip is saved before it is replaced, and the new one is their intersection, so
    // painting never reaches outside the clip the caller had set.
    ClipKeeper(YDrawer& drawer, const YRectangle& area)
        : m_drawer(drawer), m_saved(drawer.GetClipRectangle())
    {
        drawer.SetClipRectangle(YIntersect(m_saved, area));
    }
    ~ClipKeeper() { m_drawer.SetClipRectangle(m_saved); }
    ClipKeeper(const ClipKeeper&) = delete;
    ClipKeeper& operator=(const ClipKeeper&) = delete;

private:
    // Held by reference: the drawer has to outlive this object.
    YDrawer& m_drawer;
    YRectangle m_saved;
};
} // namespace

void YEdit::Paint(YDrawer& drawer)
{
    const YString shown = GetDisplayText();
    // Done before the read lock below is taken, since clearing the selection changes the edit.
    if (shown.IsEmpty())
        ClearSelection();
    YFont* font = drawer.GetFont(-1);
    if (font == nullptr)
        return;
    YTreeLocker lock(this, YERWLock::Read);
    int32_t first = 0;
    int32_t last = -1;
    // A last of -1 leaves both painters with an empty range, so nothing is highlighted.
    if (!SelectionBounds(first, last))
        last = -1;
    const YRectangle area = TextRect();
    ClipKeeper clip(drawer, area);
    YColor colour;
    GetStateColor(colour, 0);
    const uint8_t centred = IsCentered() ? CentredHorizontally : 0;
    // A focused empty edit passes this test and goes on to the painters, which draw its cursor
    // instead of the hint.
    if (shown.IsEmpty() && GetFocusedControl() != this)
    {
        if (!m_hintText.IsEmpty())
        {
            YFont* italic = drawer.GetFont(YStdFontItalic);
            // Without an italic font the hint is drawn in the normal one.
            drawer.AlignedTextOut(italic != nullptr ? italic : font, area, m_hintText,
                                  OneLine | CentredVertically | centred, colour,
                                  YColorOp::Alphablend);
        }
        return;
    }
    if (IsMultiLine())
        PaintMultiLine(drawer, font, shown, area, first, last);
    else
        PaintSingleLine(drawer, font, shown, area, first, last);
}

void YEdit::PaintSingleLine(YDrawer& drawer, YFont* font, const YString& shown,
                            const YRectangle& area, int32_t first, int32_t last)
{
    YColor colour;
    GetStateColor(colour, 0);
    const int32_t cursor = m_cursor;
    int32_t scroll = m_scrollX;
    // A cursor left of the view becomes the first visible character.
    if (cursor < scroll)
    {
        SetHorizontalScroll(cursor);
        scroll = cursor;
    }
    else
    {
        // The view moves right by whole characters until the cursor fits.
        const int32_t room = area.right - area.left;
        bool moved = false;
        // With characters 10 wide, a room of 50 and the cursor at 8, scroll goes from 0 to 3,
        // where the width 5 * 10 no longer exceeds the room.
        while (scroll < shown.Length() && font->GetTextWidth(shown, scroll, cursor - scroll) > room)
        {
            // Stepping by UnitsAt keeps the view from starting inside a surrogate pair. It reads
            // the real text, whose indexes also fit a masked one, as that shows one character per
            // unit.
            scroll += UnitsAt(scroll);
            moved = true;
        }
        if (moved)
        {
            YTreeLocker lock(this, YERWLock::Write);
            SetHorizontalScroll(scroll);
        }
    }
    drawer.AlignedTextOut(font, area, shown.Mid(scroll, shown.Length() - scroll),
                          OneLine | CentredVertically | (IsCentered() ? CentredHorizontally : 0),
                          colour, YColorOp::Alphablend);
    // Only the selected characters in view are highlighted.
    if (m_selectionEnd >= 0 && first >= 0 && last >= first && last >= scroll)
    {
        // Bounds become relative to the view: first 2, last 6 and scroll 4 give a = 0 and b = 2,
        // so three characters are lit from the left edge.
        const int32_t a = std::max(first - scroll, 0);
        const int32_t b = last - scroll;
        const int32_t x0 = font->GetTextWidth(shown, scroll, a);
        const int32_t w = font->GetTextWidth(shown, scroll + a, b - a + 1);
        if (w > 0)
        {
            drawer.FillRectangle(
                YRectangle{area.left + x0, area.top, area.left + x0 + w - 1, area.bottom}, colour,
                YColorOp::Invert);
        }
    }
    if (m_cursorShown)
    {
        const int32_t x = area.left + font->GetTextWidth(shown, scroll, cursor - scroll);
        // Left and right are the same x because the edges are inclusive; the cursor is one pixel
        // wide.
        drawer.FillRectangle(YRectangle{x, area.top, x, area.bottom}, colour, YColorOp::Invert);
    }
}

void YEdit::PaintMultiLine(YDrawer& drawer, YFont* font, const YString& shown,
                           const YRectangle& area, int32_t first, int32_t last)
{
    YColor colour;
    GetStateColor(colour, 0);
    const int32_t height = font->LineHeight;
    const int32_t left = area.left - m_scrollX;
    const int32_t cursorLine = GetCursorLine();
    const uint8_t flags = OneLine | (IsCentered() ? CentredHorizontally : 0);
    int32_t y = area.top;
    // A negative first line is raised to 0 before the cast, which would otherwise make it a huge
    // index and skip every line.
    for (auto i = static_cast<size_t>(std::max(m_firstLine, 0)); i < m_lines.size(); ++i)
    {
        // A line that starts inside the area but runs past its bottom is still drawn, and the clip
        // trims it.
        if (y > area.bottom)
            break;
        const Line line = m_lines[i];
        drawer.AlignedTextOut(font, YRectangle{left, y, area.right, area.bottom},
                              shown.Mid(line.start, line.length), flags, colour,
                              YColorOp::Alphablend);
        if (m_selectionEnd >= 0 && first >= 0)
        {
            // A selected line end (the newline or the blank a wrap took) is not lit.
            const int32_t a = std::max(first - line.start, 0);
            // For a line with start 10 and length 5, a selection of 12 to 20 gives a = 2 and b =
            // min(10, 4) = 4. A line outside the selection ends up with a > b and is skipped.
            const int32_t b = std::min(last - line.start, line.length - 1);
            if (a <= b)
            {
                const int32_t x0 = left + font->GetTextWidth(shown, line.start, a);
                const int32_t w = font->GetTextWidth(shown, line.start + a, b - a + 1);
                drawer.FillRectangle(YRectangle{x0, y, x0 + w - 1, y + height - 1}, colour,
                                     YColorOp::Invert);
            }
        }
        // At a wrap boundary one position belongs to two lines; comparing with the cursor's line
        // draws it only once.
        if (m_cursorShown && static_cast<int32_t>(i) == cursorLine)
        {
            const int32_t x = left + font->GetTextWidth(shown, line.start, m_cursor - line.start);
            drawer.FillRectangle(YRectangle{x, y, x, y + height - 1}, colour, YColorOp::Invert);
        }
        y += height;
    }
}
