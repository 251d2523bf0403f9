/*
 * Measures text by summing glyph advances, either over a whole range or up to the point where a
 * given width is used up. Both fitting methods run the same walk and differ only in how it treats
 * breaks and line feeds. Each range is first cut to the text's length.
 */
#include "gui/fonts/YFont.h"

#include "foundation/YUnicode.h"

namespace
{
int32_t EndOf(const YString& text, int32_t start, int32_t count)
{
    const int32_t length = text.Length();
    // Compared with what is left after start, so a huge count cannot overflow a sum.
    if (count < 0 || count > length - start)
        return length;
    return start + count;
}

// The width of the character of the given units at index.
int32_t WidthAt(YFont& font, const YString& text, int32_t index, int32_t units)
{
    int32_t width = 0;
    for (int32_t i = 0; i < units; ++i)
        width += font.AdvanceAt(text, index + i);
    return width;
}

// The walk of both fits. A wrapping walk remembers where a line may break and takes
// the line feed that ends a line.
int32_t Walk(YFont& font, const YString& text, int32_t start, int32_t count, int32_t width,
             int32_t& used, bool wrap)
{
    if (start < 0)
        start = 0;
    const int32_t end = EndOf(text, start, count);
    used = 0;
    int32_t breakAt = -1;
    int32_t breakWidth = 0;
    int32_t i = start;
    while (i < end)
    {
        const char16_t c = text.CharAt(i);
        if (c == 10)
            return (wrap ? i + 1 : i) - start;
        const int32_t units = YCharacterUnits(text, i, end);
        // Control characters but tab take no room.
        const int32_t w = c < 32 && c != 9 ? 0 : WidthAt(font, text, i, units);
        // A first character wider than the width ends the walk with 0 characters, so a caller
        // looping over lines must handle no progress.
        if (used + w > width)
            break;
        used += w;
        i += units;
        if (wrap && c < 33)
        {
            breakAt = i;
            breakWidth = used - w;
        }
    }
    // With characters 10 wide and a width of 40, "ab cd" stops at d; the break after the blank
    // gives 3 characters and used 20.
    if (i < end && breakAt > start)
    {
        used = breakWidth;
        return breakAt - start;
    }
    return i - start;
}
} // namespace

// Unlike the fitting walk, this counts control characters and line feeds at their glyph's advance.
int32_t YFont::GetTextWidth(const YString& text, int32_t start, int32_t count)
{
    if (start < 0)
        start = 0;
    const int32_t end = EndOf(text, start, count);
    int32_t width = 0;
    for (int32_t i = start; i < end;)
    {
        const int32_t units = YCharacterUnits(text, i, end);
        width += WidthAt(*this, text, i, units);
        i += units;
    }
    return width;
}

int32_t YFont::GetCharsInWidth(const YString& text, int32_t start, int32_t count, int32_t width,
                               int32_t& used)
{
    return Walk(*this, text, start, count, width, used, false);
}

int32_t YFont::GetWrapLength(const YString& text, int32_t start, int32_t count, int32_t width,
                             int32_t& used)
{
    return Walk(*this, text, start, count, width, used, true);
}
