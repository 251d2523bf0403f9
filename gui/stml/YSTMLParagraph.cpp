/*
 * Breaks the runs of a paragraph into lines, measures them and draws them. A cursor walks the text
 * units of the runs and carries the font and colour in force, and a line iterator uses it to
 * measure one line at a time. Layout and the other measuring methods take the iterator's totals.
 * Draw first takes the totals too, then measures each line again, places it by the alignment, sets
 * the cursor back to the line's start and paints the units it counted. Measuring and drawing must
 * therefore agree on which units take width.
 */
#include "gui/stml/YSTMLParagraph.h"

#include <algorithm>

#include "foundation/YUnicode.h"
#include "gui/drawing/YDrawer.h"
#include "gui/fonts/YFont.h"
#include "gui/images/YAlphaMask.h"
#include "gui/stml/YSTMLObject.h"
#include "gui/stml/YSTMLValues.h"

// Runs.

YSTMLRun::YSTMLRun(const YSTMLRun& other)
    : object(other.object != nullptr ? static_cast<YSTMLObject*>(other.object->Clone()) : nullptr),
      text(other.text), font(other.font), color(other.color), alpha(other.alpha),
      inverted(other.inverted)
{
}

// The run owns its object. The copy constructor clones the object instead of sharing the pointer,
// as otherwise two runs would delete the same one.
YSTMLRun::~YSTMLRun()
{
    delete object;
}

namespace
{
// A missing font counts as height 0, so the callers can take maxima without testing for null.
int32_t LineHeightOf(const YFont* font)
{
    return font != nullptr ? font->LineHeight : 0;
}

int32_t AscentOf(const YFont* font)
{
    return font != nullptr ? font->Ascent : 0;
}

// A position in a paragraph's characters with the font and colour of its run.
// Positions move forward only: a line starts where the cursor was left, so
// measuring and drawing walk the runs once instead of seeking from the start.
class YSTMLRunCursor
{
public:
    YSTMLRunCursor(const YSTMLContext& context, const YSTMLParagraph& paragraph)
        : m_context(context), m_paragraph(paragraph)
    {
    }

    // Sets the position and applies its run.
    void Seek(int32_t runIndex, int32_t positionInRun)
    {
        // The run is applied here because Settle does so only when it enters another run; after a
        // jump back the font of the later run would otherwise stay in force. A run index behind
        // the last one is allowed and makes Settle return false.
        run = runIndex;
        position = positionInRun;
        if (run < m_paragraph.runs.Count())
            ApplyRun();
    }

    // Moves over the end of the run and over empty runs; false at the end of
    // the text.
    bool Settle()
    {
        const int32_t count = m_paragraph.runs.Count();
        if (run >= count)
            return false;
        // Object runs are walked by their text as well, so an object needs exactly one text unit
        // in its run: with none it would be skipped, with two it would be taken twice.
        if (position < m_paragraph.runs[run]->text.Length())
            return true;
        // With the runs "ab", "" and "c", position 2 in the first run moves on to position 0 of
        // the third. At the end run stays equal to the count, and further calls return false
        // again.
        do
            ++run;
        while (run < count && m_paragraph.runs[run]->text.IsEmpty());
        position = 0;
        if (run >= count)
            return false;
        ApplyRun();
        return true;
    }

    // Run and Char are valid only after Settle has returned true, since Advance may leave the
    // position behind the run's last unit.
    const YSTMLRun& Run() const { return *m_paragraph.runs[run]; }
    char16_t Char() const { return Run().text.CharAt(position); }
    void Advance() { ++position; }

    // The width the run's text unit at the index takes: its advance and the font's
    // spacing (nothing for the second unit of a pair).
    int32_t AdvanceAt(int32_t index) const
    {
        // Looks into the current run only. Advance does not change the run, so position - 1 still
        // names the unit just passed as long as Settle has not been called.
        return font == nullptr ? 0 : font->AdvanceAt(Run().text, index);
    }

    int32_t run = 0;
    int32_t position = 0;
    YFont* font = nullptr;
    YColor color{};
    bool inverted = false;

private:
    void ApplyRun()
    {
        const YSTMLRun& current = Run();
        // Set before the test for an object, because Draw paints the box behind inverted objects
        // too. Font and colour are of no use to an object and keep their former values.
        inverted = current.inverted != 0;
        if (current.object != nullptr)
            return;
        YDrawer& drawer = m_context.drawer;
        // A colour or font of -1 stands for the default of the context.
        color = (current.color == -1 ? m_context.defaultColor : drawer.GetColor(current.color))
                    .WithAlphaScaled(current.alpha);
        font = drawer.GetFont(current.font == -1 ? m_context.defaultFont : current.font);
    }

    const YSTMLContext& m_context;
    const YSTMLParagraph& m_paragraph;
};

// What a line has taken so far: its width, its height, the height of its
// text and its ascent.
struct YSTMLLineMetrics
{
    int64_t width = 0;
    int32_t lineHeight = 0;
    int32_t textHeight = 0;
    int32_t ascent = 0;

    // An object adds to the line's height but not to its text height or ascent, so the baseline
    // comes from the text alone.
    void AddObject(const YSize& size)
    {
        width += size.width;
        lineHeight = std::max(lineHeight, size.height);
    }
    // A character of the font, before its width is known.
    void AddFont(const YFont* font)
    {
        lineHeight = std::max(lineHeight, LineHeightOf(font));
        textHeight = std::max(textHeight, LineHeightOf(font));
        ascent = std::max(ascent, AscentOf(font));
    }
    // A line of objects only has its ascent at its last pixel row.
    void Finish()
    {
        // A line with an object 20 pixels high and no text gets the ascent 19.
        if (textHeight == 0)
            ascent = lineHeight - 1;
    }
};

// One measured line.
struct YSTMLLineMeasure : YSTMLLineMetrics
{
    // The start lets Draw go back after measuring, and the next place is where the following line
    // begins; that can lie before the point the measuring has reached.
    int32_t startRun = 0;
    int32_t startPosition = 0;
    int32_t nextRun = 0;
    int32_t nextPosition = 0;
    // The units the line takes (an object is one), and how many of them are second
    // halves of surrogate pairs, which are no characters of their own.
    int32_t count = 0;
    int32_t secondHalves = 0;
    int32_t spaces = 0;
    bool endOfParagraph = false;
    bool endOfText = false;
};

// Measures the lines of a paragraph in a rectangle, one at a time, from where
// the cursor stands.
class YSTMLLineIterator
{
public:
    YSTMLLineIterator(const YSTMLContext& context, const YSTMLParagraph& paragraph,
                      const YRectangle& r)
        : m_context(context), m_cursor(context, paragraph), m_width(int64_t(r.right) - r.left + 1),
          m_single(paragraph.IsSingleLine())
    {
    }

    // Measures every line from the start: the totals.
    void Begin()
    {
        // Leaves the cursor behind the text it has measured, so a caller that wants the lines one
        // by one has to seek to the start before calling Next.
        m_cursor.Seek(0, 0);
        if (m_single)
        {
            YSTMLLineMeasure line = MeasureSingleLine();
            // A single line always counts as one, even when it is empty; text behind a line feed
            // is not measured.
            lines = 1;
            totalHeight = line.lineHeight;
            widest = line.width;
            return;
        }
        for (;;)
        {
            YSTMLLineMeasure line = MeasureLine();
            // Zero units mean the end of the text, or a first unit wider than the whole room. The
            // cursor would not move in that case, so going on would never end.
            if (line.count == 0)
                break;
            ++lines;
            totalHeight += line.lineHeight;
            widest = std::max(widest, line.width);
            // Measuring usually reads into the word that did not fit; this goes back to where the
            // next line begins.
            m_cursor.Seek(line.nextRun, line.nextPosition);
        }
    }

    // The next line from the cursor.
    YSTMLLineMeasure Next() { return m_single ? MeasureSingleLine() : MeasureLine(); }

    YSTMLRunCursor& Cursor() { return m_cursor; }

    int64_t totalHeight = 0;
    int64_t widest = 0;
    int32_t lines = 0;

private:
    YSTMLLineMeasure MeasureLine();
    YSTMLLineMeasure MeasureSingleLine();

    const YSTMLContext& m_context;
    YSTMLRunCursor m_cursor;
    int64_t m_width;
    bool m_single;
};

// Takes units until one does not fit, then falls back to the last break character. With units 10
// wide and a room of 60, "ab cd efg" stops at "e": the line goes back to the second blank and has
// 6 units, width 50 and 1 space, and the next line starts at position 6.
YSTMLLineMeasure YSTMLLineIterator::MeasureLine()
{
    YSTMLRunCursor& cursor = m_cursor;
    YSTMLLineMeasure line;
    line.startRun = cursor.run;
    line.startPosition = cursor.position;
    YSTMLLineMetrics current;
    int32_t taken = 0;
    int32_t halves = 0;
    int32_t spaces = 0;
    // The values at the last break character, and the place behind it.
    int32_t breakAt = 0;
    int32_t savedHalves = 0;
    YSTMLLineMetrics saved;
    int32_t savedRun = 0;
    int32_t savedPosition = 0;
    for (;;)
    {
        if (!cursor.Settle())
        {
            line.endOfText = line.endOfParagraph = true;
            break;
        }
        const YSTMLRun& run = cursor.Run();
        if (run.object != nullptr)
        {
            YSize s = run.object->GetObjectSize(m_context);
            // An object is no place to break. One that does not fit moves to the next line
            // together with what follows the last break character.
            if (current.width + s.width > m_width)
                break;
            current.AddObject(s);
            ++taken;
            cursor.Advance();
            continue;
        }
        char16_t c = cursor.Char();
        current.AddFont(cursor.font);
        if (c > 32)
        {
            // The second half of a pair has no advance, so it fits whenever the first half did,
            // and a pair is not torn apart.
            int32_t a = cursor.AdvanceAt(cursor.position);
            if (current.width + a > m_width)
                break;
            current.width += a;
            ++taken;
            if (YIsPairSecondHalf(run.text, cursor.position))
                ++halves;
            cursor.Advance();
            continue;
        }
        breakAt = taken + 1;
        // Saved before the blank adds its width, so the blank that ends a line does not count in
        // the width used for alignment. breakAt already includes it.
        saved = current;
        savedHalves = halves;
        cursor.Advance();
        savedRun = cursor.run;
        savedPosition = cursor.position;
        // The line feed counts as a unit and its font has been added, so an empty line between two
        // line feeds has a height and does not look like the end of the text.
        if (c == 10)
        {
            line.endOfParagraph = true;
            break;
        }
        // Other control characters take no width, but the line may break after them.
        if (c != 9 && c != 32)
        {
            ++taken;
            continue;
        }
        ++spaces;
        int32_t a = cursor.AdvanceAt(cursor.position - 1);
        // A blank that does not fit still belongs to this line, since the break was saved behind
        // it; the next line starts with the unit after it.
        if (current.width + a > m_width)
            break;
        current.width += a;
        ++taken;
    }
    // At the end of the text everything has fitted and is kept. Without a break character the line
    // is cut where the room ends: "abcdef" with units 10 wide in a room of 30 gives "abc" and
    // continues at position 3.
    if (!line.endOfText && breakAt > 0)
    {
        // The line ends after its last break character, which does not count
        // among its spaces.
        static_cast<YSTMLLineMetrics&>(line) = saved;
        line.count = breakAt;
        line.secondHalves = savedHalves;
        line.spaces = std::max(spaces - 1, 0);
        line.nextRun = savedRun;
        line.nextPosition = savedPosition;
    }
    else
    {
        static_cast<YSTMLLineMetrics&>(line) = current;
        line.count = taken;
        line.secondHalves = halves;
        line.spaces = spaces;
        line.nextRun = cursor.run;
        line.nextPosition = cursor.position;
    }
    line.Finish();
    return line;
}

// Does not look at the room: the width can exceed it, and PlaceLine then works with negative free
// space. Only a line feed or the end of the text stops the line.
YSTMLLineMeasure YSTMLLineIterator::MeasureSingleLine()
{
    YSTMLRunCursor& cursor = m_cursor;
    YSTMLLineMeasure line;
    line.startRun = cursor.run;
    line.startPosition = cursor.position;
    // Code of the last text character taken; 0 after an object.
    char16_t last = 0;
    for (;;)
    {
        if (!cursor.Settle())
        {
            line.endOfText = line.endOfParagraph = true;
            break;
        }
        const YSTMLRun& run = cursor.Run();
        if (run.object != nullptr)
        {
            line.AddObject(run.object->GetObjectSize(m_context));
            ++line.count;
            // Keeps a blank that stands before a final object from being taken for a trailing one.
            last = 0;
            cursor.Advance();
            continue;
        }
        char16_t c = cursor.Char();
        line.AddFont(cursor.font);
        ++line.count;
        if (YIsPairSecondHalf(run.text, cursor.position))
            ++line.secondHalves;
        last = c;
        cursor.Advance();
        if (c == 10)
        {
            line.endOfParagraph = true;
            break;
        }
        if (c == 32 || c == 9)
            ++line.spaces;
        // The cursor has already moved, hence position - 1. Control characters other than the tab
        // take no width, in agreement with Draw.
        if (c >= 32 || c == 9)
            line.width += cursor.AdvanceAt(cursor.position - 1);
    }
    // A trailing blank or control character is measured but not drawn.
    if (last >= 1 && last <= 32)
        --line.count;
    line.nextRun = cursor.run;
    line.nextPosition = cursor.position;
    line.Finish();
    return line;
}

// Where a line starts and what each character gets in addition.
struct YSTMLLinePlacement
{
    int64_t x = 0;
    int64_t perGap = 0;
    int64_t remainder = 0;
};

YSTMLLinePlacement PlaceLine(const YSTMLLineMeasure& line, const YRectangle& r, uint8_t alignment,
                             bool single, bool last)
{
    YSTMLLinePlacement placement;
    int64_t w = int64_t(r.right) - r.left + 1;
    // Negative when a single line is wider than the rectangle; right alignment then starts it left
    // of r and centring lets it stick out on both sides.
    int64_t free = w - line.width;
    placement.x = r.left;
    if (alignment == YSTMLParagraph::AlignCenter)
        placement.x = r.left + ((free + 1) >> 1);
    else if (alignment == YSTMLParagraph::AlignRight)
        placement.x = r.left + free;
    else if (alignment == YSTMLParagraph::AlignJustify && !single && !last && !line.endOfParagraph)
    {
        // What the gaps cannot share evenly goes to the line's spaces; on a
        // line without any it is dropped, so that each line's placement
        // depends on that line alone.
        int64_t gaps = line.count - line.secondHalves - 1;
        // With 5 units and 10 free pixels there are 4 gaps of 2, and the remainder of 2 goes to
        // the spaces in Draw. A single unit has no gap, and the test avoids dividing by zero.
        placement.perGap = gaps >= 1 ? free / gaps : 0;
        placement.remainder = free - std::max<int64_t>(gaps, 0) * placement.perGap;
    }
    return placement;
}
} // namespace

// Paragraphs.

YSTMLParagraph::YSTMLParagraph(const YSTMLParagraph& other) : YSTMLItem(other), flags(other.flags)
{
    runs.AppendCopies(other.runs);
}

YSTMLItem* YSTMLParagraph::Clone() const
{
    return new YSTMLParagraph(*this);
}

// Gives a paragraph without any measured height, such as one whose runs hold no text, the line
// height of its first run's font. Without runs it is 0.
int32_t YSTMLParagraph::FallbackHeight(const YSTMLContext& context) const
{
    if (runs.IsEmpty())
        return 0;
    return LineHeightOf(context.drawer.GetFont(runs[0]->font));
}

int32_t YSTMLParagraph::Layout(const YSTMLContext& context, int32_t width, int32_t availableHeight)
{
    // The edges are inclusive: a width of 100 becomes 0 ... 99, from which the iterator gets 100
    // again. It reads only the left and right edges, so the available height does not affect the
    // result.
    YSTMLLineIterator lines(
        context, *this,
        YRectangle{0, 0, YSTMLHold(int64_t(width) - 1), YSTMLHold(int64_t(availableHeight) - 1)});
    lines.Begin();
    height = lines.totalHeight > 0 ? YSTMLHold(lines.totalHeight) : FallbackHeight(context);
    return height;
}

int32_t YSTMLParagraph::GetHeightForWidth(const YSTMLContext& context, int32_t width,
                                          int32_t& used) const
{
    YSTMLLineIterator lines(context, *this,
                            YRectangle{0, 0, YSTMLHold(int64_t(width) - 1), 2147483646});
    lines.Begin();
    // The widest line, which can be less than the width offered. Unlike Layout, this does not
    // store the height in the paragraph.
    used = YSTMLHold(lines.widest);
    return lines.totalHeight > 0 ? YSTMLHold(lines.totalHeight) : FallbackHeight(context);
}

int32_t YSTMLParagraph::GetMinimalWidth(const YSTMLContext& context) const
{
    // A paragraph that may wrap can shrink to its longest word; a single line needs its whole
    // width, so it is measured in practically unlimited room.
    if (!IsSingleLine())
        return GetLongestWordWidth(context);
    YSTMLLineIterator lines(context, *this, YRectangle{0, 0, 2147483645, 2147483645});
    lines.Begin();
    return YSTMLHold(lines.widest);
}

int32_t YSTMLParagraph::GetMinimalHeight(const YSTMLContext& context) const
{
    int32_t tallest = 0;
    for (const YSTMLRun* run : runs)
        tallest = std::max(tallest, LineHeightOf(context.drawer.GetFont(run->font)));
    return tallest > 0 ? tallest : FallbackHeight(context);
}

// Adds up what stands between break characters, across the borders of runs: "wo" in one font and
// "rd" in another are one word, and an object joins the text it touches. The characters that end a
// piece are those after which MeasureLine may break.
int32_t YSTMLParagraph::GetLongestWordWidth(const YSTMLContext& context) const
{
    YSTMLRunCursor cursor(context, *this);
    cursor.Seek(0, 0);
    int64_t piece = 0;
    int64_t widest = 0;
    while (cursor.Settle())
    {
        const YSTMLRun& run = cursor.Run();
        if (run.object != nullptr)
        {
            piece += run.object->GetObjectSize(context).width;
        }
        else
        {
            char16_t c = cursor.Char();
            if (c > 32)
            {
                piece += cursor.AdvanceAt(cursor.position);
            }
            else
            {
                widest = std::max(widest, piece);
                piece = 0;
            }
        }
        cursor.Advance();
    }
    // The last piece has no break character behind it and is compared here.
    return YSTMLHold(std::max(widest, piece));
}

void YSTMLParagraph::Draw(const YSTMLContext& context, const YRectangle& r, bool inverted) const
{
    YSTMLLineIterator lines(context, *this, r);
    // Needed before drawing: the number of lines tells PlaceLine which one is the last, and that
    // one is not justified.
    lines.Begin();
    YDrawer& drawer = context.drawer;
    YColor boxes = drawer.GetColor(0);
    if (inverted)
        boxes = boxes.Inverted();
    // The result says whether the content is to be drawn inverted; it is passed on to the objects
    // and decides about the glyph colours below.
    bool content = DrawBackground(context, r, inverted, 0, 255);

    YSTMLRunCursor& cursor = lines.Cursor();
    cursor.Seek(0, 0);
    int64_t top = r.top;
    for (int32_t index = 0; index < lines.lines; ++index)
    {
        YSTMLLineMeasure line = lines.Next();
        if (line.count == 0 && !IsSingleLine())
            break;
        YSTMLLinePlacement placement =
            PlaceLine(line, r, GetAlignment(), IsSingleLine(), index == lines.lines - 1);
        // Next has moved the cursor over the line, and its font may already be that of a later
        // run.
        cursor.Seek(line.startRun, line.startPosition);
        int64_t x = placement.x;
        // Starts anew with each line, so a vertical advance of glyphs does not carry over to the
        // next one.
        int64_t glyphTop = top;
        int64_t remainder = placement.remainder;
        int32_t spacesLeft = line.spaces;
        // Advance stands in the loop head, so that the continue statements below move on as well.
        for (int32_t k = 0; k < line.count && cursor.Settle(); ++k, cursor.Advance())
        {
            const YSTMLRun& run = cursor.Run();
            int64_t a = 0;
            if (run.object != nullptr)
            {
                a = run.object->GetObjectSize(context).width;
                YRectangle cell{YSTMLHold(x), YSTMLHold(top), YSTMLHold(x + a - 1),
                                YSTMLHold(top + line.lineHeight - 1)};
                if (cursor.inverted)
                    drawer.FillRectangle(cell, boxes, YColorOp::Alphablend);
                run.object->Draw(context, cell, content);
                x += a + placement.perGap;
                continue;
            }
            char16_t c = cursor.Char();
            // The second half of a pair was drawn with the first, and takes no gap.
            if ((c < 32 && c != 9) || YIsPairSecondHalf(run.text, cursor.position))
                continue;
            const YGlyph* glyph = nullptr;
            if (cursor.font != nullptr)
            {
                glyph = cursor.font->GetGlyphAt(cursor.Run().text, cursor.position);
                a = cursor.AdvanceAt(cursor.position);
            }
            if ((c == 32 || c == 9) && spacesLeft > 0)
            {
                // Dividing what is left by the spaces left uses up the remainder exactly: 5 pixels
                // on 2 spaces give 2 and then 3. The blank that ends a wrapped line is not in the
                // count and gets nothing.
                int64_t share = remainder / spacesLeft;
                a += share;
                remainder -= share;
                --spacesLeft;
            }
            if (cursor.inverted)
                drawer.FillRectangle(YRectangle{YSTMLHold(x), YSTMLHold(top), YSTMLHold(x + a - 1),
                                                YSTMLHold(top + line.lineHeight - 1)},
                                     boxes, YColorOp::Alphablend);
            if (glyph != nullptr && glyph->mask != nullptr)
            {
                YColor k = cursor.color;
                // Inverted content and an inverted run cancel each other: the glyph's colour
                // changes only when exactly one of the two applies.
                if (content != cursor.inverted)
                    k = YSTMLInvertValue(k);
                int64_t gx = x + glyph->left;
                // Puts fonts of different sizes on one baseline: with a line ascent of 20, a font
                // with ascent 12 starts 8 pixels lower.
                int64_t gy = glyphTop + line.ascent - cursor.font->Ascent + glyph->top;
                drawer.AlphaMask(YRectangle{YSTMLHold(gx), YSTMLHold(gy),
                                            YSTMLHold(gx + glyph->mask->GetWidth() - 1),
                                            YSTMLHold(gy + glyph->mask->GetHeight() - 1)},
                                 glyph->mask, YPoint{0, 0}, k, YColorOp::Alphablend);
            }
            if (glyph != nullptr)
                glyphTop += glyph->advanceY;
            x += a + placement.perGap;
        }
        top += line.lineHeight;
        // The loop may stop before the line's last unit, as the trailing blank of a single line is
        // not in its count, so the next start comes from the measurement.
        cursor.Seek(line.nextRun, line.nextPosition);
        // Lines that start below the rectangle are left out; one that starts on its last row is
        // still drawn.
        if (top > r.bottom)
            break;
    }
}

bool YSTMLParagraph::IsMultiLine() const
{
    return !IsSingleLine();
}

void YSTMLParagraph::ReadAttributes(const YSTMLAttributes& attributes)
{
    for (const YAttribute* attribute : attributes)
    {
        // Only the single-line bit is changed, so the other flags survive, and an explicit false
        // value clears it again.
        if (YSTMLIsName(attribute->name, "singleline"))
            flags = YSTMLFlag(attribute->value) ? (flags | SingleLine) : (flags & ~SingleLine);
    }
    YSTMLItem::ReadAttributes(attributes);
}
