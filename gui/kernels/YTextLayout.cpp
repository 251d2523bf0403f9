/*
 * Breaks a text into lines that fit a rectangle, aligns them and draws their glyphs, keeping one
 * line's measures at a time. Compute runs through the whole text for the line count and total
 * height, then lays out and places the first line again; DrawGlyphs draws it and calls NextLine
 * and PlaceLine for those that follow. They share the source's read position, which has to stand
 * at a line's start before it is measured or drawn. Line lengths count 16-bit units, so a
 * surrogate pair counts as two.
 */
#include "gui/kernels/YTextLayout.h"

#include <algorithm>

#include "foundation/YUnicode.h"
#include "gui/fonts/YFont.h"
#include "gui/images/YAlphaMask.h"
#include "gui/images/YBitmap.h"
#include "gui/kernels/YAlphaMaskKernels.h"

namespace
{

constexpr uint16_t LineBreak = 10;
constexpr uint16_t Tab = 9;
constexpr uint16_t Blank = 32;

bool IsBlank(uint16_t c) noexcept
{
    return c == Blank || c == Tab;
}

bool IsDrawn(uint16_t c) noexcept
{
    return c > Blank || c == Tab || c == Blank;
}

} // namespace

// Measures the unit Read returned last, hence position - 1, so at least one unit must have been
// read.
int32_t YTextLayout::Advance() const
{
    return source->font.AdvanceAt(source->text, source->position - 1);
}

void YTextLayout::ResetLine() noexcept
{
    width = ascent = height = blanks = remainder = step = drawCount = consumed = 0;
    ended = atEnd = false;
}

void YTextLayout::NextLine()
{
    ResetLine();
    YFont& font = source->font;
    int32_t n = 0;
    // One past the latest character the line may be cut at, 0 while there is none; storedWidth is
    // the line's width before that character.
    int32_t cut = 0;
    int32_t w = 0;
    int32_t storedAscent = 0;
    int32_t storedHeight = 0;
    int32_t storedWidth = 0;
    // Puts every unit read so far on the line. With nothing left to read n is 0, and that zero
    // consumed tells Compute the text is finished, so a line break at the very end adds no empty
    // line.
    auto finishAtEnd = [&]
    {
        ended = atEnd = true;
        drawCount = consumed = n;
        width = w;
    };
    if (source->AtEnd())
    {
        finishAtEnd();
        return;
    }
    for (;;)
    {
        uint16_t c = source->Read();
        height = std::max(height, font.LineHeight);
        ascent = std::max(ascent, font.Ascent);
        bool broke = false;
        if (c <= Blank)
        {
            cut = n + 1;
            storedWidth = w;
            storedAscent = ascent;
            storedHeight = height;
            if (c == LineBreak)
            {
                ended = true;
                broke = true;
            }
            else if (IsBlank(c))
                ++blanks;
            else
                ++n;
        }
        if (!broke && IsDrawn(c))
        {
            int32_t a = Advance();
            if (w + a > rectWidth)
                broke = true;
            else
            {
                w += a;
                ++n;
            }
        }
        if (broke)
        {
            // For "ab cd" with advances of 10 and a width of 40, d would reach 50. The blank left
            // cut at 3 and storedWidth at 20, so two units are drawn, three are consumed and the
            // next line starts at c. The blank at the cut is not drawn, so it must not count among
            // those that justifying widens.
            if (cut > 0)
            {
                --blanks;
                drawCount = cut - 1;
                consumed = cut;
                width = storedWidth;
                ascent = storedAscent;
                height = storedHeight;
            }
            else if (n == 0 && c > Blank && source->position > 1)
            {
                // A character wider than the whole line, after the text's first line: it
                // takes the line alone (drawn past the edge), so the text after it is still
                // laid out. Only a rectangle too narrow for the text's very first character
                // gives no line at all. A pair of surrogates is one character: the line takes
                // both halves, so the next line does not start on a lone second half.
                width = Advance();
                drawCount = consumed =
                    YCharacterUnits(source->text, source->position - 1, source->text.Length());
            }
            else
            {
                // A word with no cut before it is split ahead of the character that did not fit.
                // If that is the text's first character, consumed stays 0 and Compute finds no
                // lines.
                drawCount = consumed = n;
                width = w;
            }
            return;
        }
        if (source->AtEnd())
        {
            finishAtEnd();
            return;
        }
    }
}

// Does not look at rectWidth, so the line may run past the rectangle; text after the first line
// break is left out. It resets its own counters and the position, so Compute can run it twice.
void YTextLayout::MeasureSingleLine()
{
    lineCount = 1;
    source->position = 0;
    ResetLine();
    YFont& font = source->font;
    uint16_t last = 0;
    bool stoppedAtBreak = false;
    while (!source->AtEnd())
    {
        uint16_t c = source->Read();
        last = c;
        height = std::max(height, font.LineHeight);
        ascent = std::max(ascent, font.Ascent);
        if (c == LineBreak)
        {
            ended = true;
            stoppedAtBreak = true;
            break;
        }
        if (IsBlank(c))
            ++blanks;
        if (IsDrawn(c))
            width += Advance();
        ++drawCount;
    }
    if (!stoppedAtBreak)
    {
        ended = atEnd = true;
        // One blank or control character at the very end is not drawn, while width keeps any
        // advance it had.
        if (last != 0 && last <= Blank && drawCount > 0)
            --drawCount;
    }
    consumed = drawCount;
    totalHeight = height;
    widest = width;
}

void YTextLayout::PlaceLine() noexcept
{
    int32_t s = nextStart;
    nextStart += consumed;
    bool single = (flags & YTextFlags::SingleLine) != 0;
    // Justify is Center and Right together, so it has to be tested as a whole and first.
    if ((flags & YTextFlags::Justify) == YTextFlags::Justify)
    {
        x = left;
        y = nextY;
        if (!single && !ended && !atEnd)
        {
            // The gaps are between characters: a surrogate pair is one.
            const int32_t characters = YCharacterCount(source->text, s, s + consumed);
            int32_t spare = rectWidth - width;
            // A spare of 17 over 6 characters gives a step of 17 / 5 = 3 and a remainder of 2,
            // which DrawGlyphs hands to the line's blanks. A line of one character has no gaps and
            // must not divide by 0.
            step = characters > 1 ? spare / (characters - 1) : 0;
            remainder = spare - (characters - 1) * step;
        }
    }
    else
    {
        int32_t d = 0;
        // An odd spare rounds towards the right: 100 - 95 gives an offset of 3. A single line
        // wider than the rectangle gets a negative offset and starts left of it.
        if ((flags & YTextFlags::Center) != 0)
            d = (rectWidth - width + 1) >> 1;
        else if ((flags & YTextFlags::Right) != 0)
            d = rectWidth - width;
        x = left + d;
        y = nextY;
    }
    // Measuring has read past the line's start, so the source goes back to it for DrawGlyphs.
    source->position = s;
    nextY += height;
}

YTextLayout& YTextLayout::Compute(YTextLayout& layout, const YRectangle& rectangle,
                                  YTextSource& source, uint8_t flags)
{
    layout.source = &source;
    layout.flags = flags;
    layout.left = rectangle.left;
    layout.top = rectangle.top;
    layout.right = rectangle.right;
    layout.bottom = rectangle.bottom;
    layout.rectWidth = rectangle.right - rectangle.left + 1;
    layout.rectHeight = rectangle.bottom - rectangle.top + 1;
    layout.remainder = 0;
    layout.blanks = 0;
    bool single = (flags & YTextFlags::SingleLine) != 0;
    if (single)
        layout.MeasureSingleLine();
    else
    {
        layout.lineCount = 0;
        layout.totalHeight = 0;
        layout.widest = 0;
        int32_t s = 0;
        for (;;)
        {
            source.position = s;
            layout.NextLine();
            if (layout.consumed == 0)
                break;
            ++layout.lineCount;
            s += layout.consumed;
            layout.totalHeight += layout.height;
            layout.widest = std::max(layout.widest, layout.width);
        }
    }
    int32_t v = 0;
    if ((flags & YTextFlags::VerticalCenter) != 0)
        v = (layout.rectHeight - layout.totalHeight) / 2;
    else if ((flags & YTextFlags::Bottom) != 0)
        v = layout.rectHeight - layout.totalHeight;
    // Text taller than the rectangle starts at its top, so that its first lines are the ones
    // shown.
    v = std::max(v, 0);
    layout.nextY = layout.top + v;
    layout.nextStart = 0;
    layout.lineIndex = 0;
    // The measuring loop has left the fields at the end of the text, so the first line is laid out
    // again before it is placed.
    source.position = 0;
    if (single)
        layout.MeasureSingleLine();
    else
        layout.NextLine();
    if (layout.consumed == 0)
        return layout;
    layout.PlaceLine();
    return layout;
}

void YTextLayout::Measure(const YString& text, YFont& font, const YRectangle& rectangle,
                          uint8_t flags, int32_t& width, int32_t& height)
{
    YTextSource source{text, font, 0};
    YTextLayout layout;
    Compute(layout, rectangle, source, flags);
    width = layout.widest;
    height = layout.totalHeight;
}

namespace
{
// Keeps right - left + 1 at 2147483646, within int32_t; INT32_MAX as an edge would overflow it.
constexpr YRectangle Unlimited{0, 0, 2147483645, 2147483645};
} // namespace

int32_t YTextLayout::GetMinimalWidth(const YString& text, YFont& font, uint8_t flags)
{
    if ((flags & YTextFlags::SingleLine) != 0)
    {
        int32_t width = 0;
        int32_t height = 0;
        Measure(text, font, Unlimited, flags, width, height);
        return width;
    }
    // Summed in 64 bits and cut to INT32_MAX at the end, so that a very long word cannot overflow.
    int64_t widest = 0;
    int64_t current = 0;
    for (int32_t i = 0; i < text.Length(); ++i)
    {
        const uint16_t c = static_cast<uint16_t>(text.CharAt(i));
        if (c <= Blank)
        {
            widest = std::max(widest, current);
            current = 0;
            continue;
        }
        current += font.AdvanceAt(text, i);
    }
    return static_cast<int32_t>(std::min<int64_t>(std::max(widest, current), INT32_MAX));
}

int32_t YTextLayout::GetWidthForHeight(const YString& text, YFont& font, uint8_t flags,
                                       int32_t height)
{
    int32_t width = 0;
    int32_t measured = 0;
    if ((flags & YTextFlags::SingleLine) != 0)
    {
        Measure(text, font, Unlimited, flags, width, measured);
        return width;
    }
    int32_t lo = GetMinimalWidth(text, font, flags);
    int32_t hi = 0;
    Measure(text, font, Unlimited, 0, hi, measured);
    // Each step lays the text out narrower than hi, so the width it takes is below hi
    // and the search ends.
    while (hi - lo > 1)
    {
        const int32_t mid = lo + (hi - lo) / 2;
        // The right edge is inclusive, so mid - 1 gives a width of mid. On a fit hi drops to the
        // width really used: with mid 80 and a widest line of 72, hi becomes 72.
        Measure(text, font, YRectangle{0, 0, mid - 1, 2147483645}, 0, width, measured);
        if (measured <= height)
            hi = std::min(width, mid);
        else
            lo = mid;
    }
    return hi;
}

template <YColorOp Mode>
void YTextLayout::DrawGlyphs(YBitmap& target, YTextLayout& layout, const YColor& colour)
{
    YTextSource& source = *layout.source;
    YFont& font = source.font;
    while (layout.lineIndex < layout.lineCount)
    {
        while (layout.drawCount > 0 && !source.AtEnd())
        {
            --layout.drawCount;
            uint16_t c = source.Read();
            // The second half of a pair was drawn with the first, and takes no step.
            if (!IsDrawn(c) || YIsPairSecondHalf(source.text, source.position - 1))
                continue;
            const YGlyph* glyph = font.GetGlyphAt(source.text, source.position - 1);
            int32_t gx = layout.x + glyph->left;
            int32_t gy = layout.y + layout.ascent + (glyph->top - font.Ascent);
            int32_t a = font.AdvanceAt(source.text, source.position - 1);
            if (IsBlank(c) && layout.blanks > 0)
            {
                // Dividing what is left by the blanks left spends the remainder exactly: 5 over 2
                // blanks gives 2, then 3.
                int32_t share = layout.remainder / layout.blanks;
                a += share;
                --layout.blanks;
                layout.remainder -= share;
            }
            layout.y += glyph->advanceY;
            layout.x += layout.step + a;
            if (glyph->mask != nullptr)
            {
                YRectangle r{gx, gy, gx + glyph->mask->GetWidth() - 1,
                             gy + glyph->mask->GetHeight() - 1};
                YPixelKernel<YDrawOperation::AlphaMask, Mode>::Draw(target, r, *glyph->mask,
                                                                    YPoint{0, 0}, colour);
            }
        }
        // PlaceLine has already moved nextY to the next line's top, so drawing stops once that
        // line would start below the rectangle; one that starts inside is drawn even if it reaches
        // past the bottom.
        if (layout.nextY > layout.bottom)
            return;
        if ((layout.flags & YTextFlags::SingleLine) == 0)
        {
            // Drawing stops before the character the line was cut at, so the position is set to
            // the next line's start, not taken as it stands.
            source.position = layout.nextStart;
            layout.NextLine();
            if (layout.consumed > 0)
                layout.PlaceLine();
        }
        ++layout.lineIndex;
    }
}

template <YColorOp Mode>
void YPixelKernel<YDrawOperation::AlignedTextOut, Mode>::Draw(YBitmap& target,
                                                              YRectangle& rectangle,
                                                              const YString& text, YFont& font,
                                                              uint8_t flags, const YColor& colour)
{
    YTextSource source{text, font, 0};
    YTextLayout layout;
    YTextLayout::Compute(layout, rectangle, source, flags);
    YTextLayout::DrawGlyphs<Mode>(target, layout, colour);
}

// The template bodies are in this source file, so each colour operation has to be instantiated
// here for callers elsewhere to link.
#define Y_KERNEL(Mode)                                                                             \
    template void YTextLayout::DrawGlyphs<YColorOp::Mode>(YBitmap&, YTextLayout&, const YColor&);  \
    template struct YPixelKernel<YDrawOperation::AlignedTextOut, YColorOp::Mode>;
Y_FOR_EACH_COLOR_OP(Y_KERNEL)
#undef Y_KERNEL
