/*
 * Measures, lays out and draws a table row and the cells in it. A row first settles its cells'
 * widths, then asks the cells for their heights at those widths and takes the tallest plus its own
 * frame. Widths and shares live in mutable fields of the cells, so a const measurement overwrites
 * what the previous one left there, and the row works them out anew whenever it measures, lays out
 * or draws. Heights flow the other way: Layout stores them, and drawing a cell relies on the one
 * stored last. Sums are made in 64 bits and pass through YSTMLHold on their way back to 32.
 */
#include "gui/stml/YSTMLTable.h"

#include <algorithm>

#include "gui/drawing/YDrawer.h"
#include "gui/stml/YSTMLObject.h"
#include "gui/stml/YSTMLValues.h"

// Cells.

YSTMLTableCell::YSTMLTableCell() = default;

// The remembered measures are left out of the copy, so a clone starts with default ones and
// measures its own content.
YSTMLTableCell::YSTMLTableCell(const YSTMLTableCell& other)
    : YSTMLContainer(other), width(other.width), share(other.share), widthSpec(other.widthSpec),
      padding(other.padding), borderAlpha(other.borderAlpha), border(other.border),
      valign(other.valign), autosize(other.autosize)
{
}

YSTMLTableCell* YSTMLTableCell::Clone() const
{
    return new YSTMLTableCell(*this);
}

// The container sees just the room inside the frame: with border 1 and padding 2 the frame is 3,
// so a width of 100 leaves 94 for the content. The stored height includes the frame again, and
// Draw subtracts it to find the content's height.
int32_t YSTMLTableCell::Layout(const YSTMLContext& context, int32_t w, int32_t availableHeight)
{
    int64_t f = Frame();
    // A row below items that already fill the container is given a negative
    // height; its cells still take no less than their frame, so that no item
    // comes out with a negative height and the items after it are not drawn
    // over the ones before.
    int32_t content = YSTMLContainer::Layout(
        context, YSTMLHold(w - 2 * f), YSTMLHold(std::max<int64_t>(availableHeight - 2 * f, 0)));
    height = YSTMLHold(content + 2 * f);
    return height;
}

int32_t YSTMLTableCell::GetHeightForWidth(const YSTMLContext& context, int32_t w,
                                          int32_t& used) const
{
    // A remembered measure counts only for the same pass and the same width. Content changed
    // within a pass would therefore still be answered with the old height.
    for (const Measure& measure : m_measures)
    {
        if (measure.pass == context.pass && measure.width == w)
        {
            used = measure.used;
            return measure.height;
        }
    }
    int64_t f = Frame();
    int32_t contentUsed = 0;
    int32_t content = YSTMLContainer::GetHeightForWidth(context, YSTMLHold(w - 2 * f), contentUsed);
    // The two slots are overwritten in turn. That suits an autosized cell, which its row asks
    // twice in one pass: once at the unlimited width for its natural width and once at the width
    // that came of it.
    Measure& measure = m_measures[m_nextMeasure];
    m_nextMeasure = static_cast<uint8_t>(m_nextMeasure ^ 1);
    measure = Measure{context.pass, w, YSTMLHold(content + 2 * f), YSTMLHold(contentUsed + 2 * f)};
    used = measure.used;
    return measure.height;
}

// A percentage plays no part here, because it means nothing without the row's width;
// YSTMLTableRow::GetMinimalWidth turns it into a demand on the row. A pixel or named width is a
// lower bound for the content, and the frame comes on top of it.
int32_t YSTMLTableCell::GetMinimalWidth(const YSTMLContext& context) const
{
    int64_t widest = YSTMLContainer::GetMinimalWidth(context);
    if (widthSpec.kind == YSTMLSize::Pixels)
        widest = std::max<int64_t>(widest, context.ScaleX(widthSpec.value));
    else if (widthSpec.kind == YSTMLSize::Named)
        widest = std::max<int64_t>(widest, context.NamedSize(widthSpec.named));
    return YSTMLHold(widest + 2 * int64_t(Frame()));
}

int32_t YSTMLTableCell::GetMinimalHeight(const YSTMLContext& context) const
{
    return YSTMLHold(YSTMLContainer::GetMinimalHeight(context) + 2 * int64_t(Frame()));
}

void YSTMLTableCell::Draw(const YSTMLContext& context, const YRectangle& rectangle,
                          bool inverted) const
{
    bool content = DrawBackground(context, rectangle, inverted, border, borderAlpha);
    int64_t f = Frame();
    int64_t top = rectangle.top + f;
    int64_t bottom = rectangle.bottom - f;
    // The content's height as the last Layout left it, so a cell has to be laid out before it is
    // drawn centred or at the bottom.
    int64_t k = height - 2 * f;
    if (valign == 1)
    {
        // Rectangles include their last pixel, hence the k - 1. With top 2, bottom 41 and k 10, y
        // is 21 - 4 = 17 and the content takes 17 to 26, leaving 15 pixels on either side. Content
        // that does not fit keeps the top edge, so its beginning stays in view.
        int64_t y = (top + bottom) / 2 - (k - 1) / 2;
        if (y > top)
        {
            top = y;
            bottom = y + k - 1;
        }
    }
    else if (valign == 2)
    {
        // With the same numbers the content starts at 41 - 9 = 32. Content taller than the room
        // starts at the top instead of above it.
        top = std::max(top, bottom - (k - 1));
    }
    // DrawBackground's result, not the inverted flag passed in, tells the items whether they are
    // drawn inverted.
    DrawItems(context,
              YRectangle{YSTMLHold(rectangle.left + f), YSTMLHold(top),
                         YSTMLHold(rectangle.right - f), YSTMLHold(bottom)},
              content);
}

// An attribute that is absent leaves its field alone, and of two with the same name the later one
// wins.
void YSTMLTableCell::ReadAttributes(const YSTMLAttributes& attributes)
{
    for (const YAttribute* attribute : attributes)
    {
        const YString& v = attribute->value;
        if (YSTMLIsName(attribute->name, "width"))
            widthSpec = YSTMLSize::Parse(v);
        else if (YSTMLIsName(attribute->name, "valign"))
            valign = YParseVerticalObjectLayout(v);
        else if (YSTMLIsName(attribute->name, "padding"))
            padding = YSTMLPixels(v);
        else if (YSTMLIsName(attribute->name, "autosize"))
            autosize = YSTMLFlag(v) ? 1 : 0;
        else if (YSTMLIsName(attribute->name, "border"))
            border = YSTMLPixels(v);
        else if (YSTMLIsName(attribute->name, "borderalpha"))
            borderAlpha = static_cast<uint8_t>(YSTMLHexadecimal(v) & 0xFF);
    }
    YSTMLItem::ReadAttributes(attributes);
}

// Rows.

YSTMLTableRow::YSTMLTableRow(const YSTMLTableRow& other)
    : YSTMLItem(other), heightSpec(other.heightSpec), padding(other.padding),
      borderAlpha(other.borderAlpha), border(other.border), cellSpaces(other.cellSpaces)
{
    cells.AppendCopies(other.cells);
}

YSTMLItem* YSTMLTableRow::Clone() const
{
    return new YSTMLTableRow(*this);
}

int64_t YSTMLTableRow::Gaps() const noexcept
{
    // Gaps lie between cells only: three cells with a spacing of 4 give 8. The lower bound of 0
    // keeps an empty row from getting a negative gap.
    return int64_t(cellSpaces) * std::max(cells.Count() - 1, 0);
}

// Works in two passes, since the share of a cell without a percentage depends on the given ones of
// the whole row. It has to run before any share or fixed width is read.
int64_t YSTMLTableRow::ComputeFixedWidths(const YSTMLContext& context) const
{
    int64_t fixed = 0;
    int64_t given = 0;
    int32_t unspecified = 0;
    for (const YSTMLTableCell* cell : cells)
    {
        int64_t frame = 2 * int64_t(cell->Frame());
        // Tested first, so autosize overrides a width given in the text. The huge width keeps
        // lines from being broken for lack of room, and the height returned is of no interest.
        if (cell->autosize != 0)
        {
            int32_t used = 0;
            cell->GetHeightForWidth(context, 2147483647, used);
            cell->width = YSTMLHold(used + frame);
            fixed += cell->width;
        }
        else if (!cell->widthSpec.IsPercent())
        {
            int64_t w = cell->widthSpec.kind == YSTMLSize::Named
                            ? context.NamedSize(cell->widthSpec.named)
                            : context.ScaleX(cell->widthSpec.value);
            cell->width = YSTMLHold(w + frame);
            // A percentage of 0 is also the default, so "no width" and "0 percent" are the same
            // case and both share the remainder.
            fixed += cell->width;
        }
        else if (cell->widthSpec.value != 0)
        {
            cell->share = cell->widthSpec.value;
            given += cell->share;
        }
        else
        {
            ++unspecified;
        }
    }
    // Given percentages of 100 or more leave nothing to share.
    int64_t rest = std::max<int64_t>(100 - given, 0);
    for (const YSTMLTableCell* cell : cells)
    {
        if (unspecified == 0)
            break;
        if (!cell->TakesPercentage() || cell->widthSpec.value != 0)
            continue;
        // Dividing what is left by the cells still to serve loses nothing to rounding: three cells
        // sharing 100 get 33, 33 and 34.
        cell->share = static_cast<int32_t>(rest / unspecified);
        rest -= cell->share;
        --unspecified;
    }
    return fixed;
}

void YSTMLTableRow::AssignCellWidths(const YSTMLContext& context, int64_t available) const
{
    int64_t fixed = ComputeFixedWidths(context);
    for (const YSTMLTableCell* cell : cells)
    {
        // Percentages apply to what the fixed cells leave, not to the whole row: with 250
        // available and 50 fixed, a share of 25 gives 50 pixels.
        if (cell->TakesPercentage())
            cell->width = YSTMLHold(cell->share * (available - fixed) / 100);
    }
}

int32_t YSTMLTableRow::GivenHeight(const YSTMLContext& context) const
{
    return heightSpec.kind == YSTMLSize::Named ? context.NamedSize(heightSpec.named)
                                               : context.ScaleY(heightSpec.value);
}

// Cell widths must be assigned before the cells are laid out at them. A height in the text acts as
// a minimum: taller cells still stretch the row.
int32_t YSTMLTableRow::Layout(const YSTMLContext& context, int32_t w, int32_t availableHeight)
{
    int64_t frame = 2 * int64_t(Frame());
    AssignCellWidths(context, w - Gaps() - frame);
    int64_t content = 0;
    for (YSTMLTableCell* cell : cells)
        content = std::max<int64_t>(
            content, cell->Layout(context, cell->width, YSTMLHold(availableHeight - frame)));
    int64_t h = content + frame;
    if (heightSpec.IsPercent() && heightSpec.value != 0)
        h = std::max<int64_t>(h, heightSpec.value * int64_t(availableHeight) / 100);
    else if (heightSpec.IsGiven())
        h = std::max<int64_t>(h, std::min<int64_t>(availableHeight, GivenHeight(context)));
    height = YSTMLHold(h);
    return height;
}

int32_t YSTMLTableRow::GetHeightForWidth(const YSTMLContext& context, int32_t w,
                                         int32_t& used) const
{
    if (heightSpec.IsGiven())
    {
        used = GetMinimalWidth(context);
        return GivenHeight(context);
    }
    int64_t frame = 2 * int64_t(Frame());
    int64_t taken = Gaps() + frame;
    AssignCellWidths(context, w - taken);
    int64_t need = 0;
    int64_t tallest = 0;
    for (const YSTMLTableCell* cell : cells)
    {
        int32_t cellUsed = 0;
        tallest =
            std::max<int64_t>(tallest, cell->GetHeightForWidth(context, cell->width, cellUsed));
        // Finds how wide the shared part must be for this cell's percentage to cover what it used,
        // rounded up: 30 pixels at 33 percent need 91, as 90 would give only 29. The largest
        // demand satisfies the other cells too, so it is not summed. The test on share also
        // prevents a division by zero.
        if (cell->TakesPercentage() && cell->share > 0)
            need =
                std::max<int64_t>(need, (int64_t(cellUsed) * 100 + cell->share - 1) / cell->share);
        else
            taken += cell->width;
    }
    used = YSTMLHold(taken + need);
    return YSTMLHold(tallest + frame);
}

// The same conversion as in GetHeightForWidth, applied to minimal widths; ComputeFixedWidths comes
// first because it sets the shares used here.
int32_t YSTMLTableRow::GetMinimalWidth(const YSTMLContext& context) const
{
    int64_t fixed = ComputeFixedWidths(context);
    int64_t widest = 0;
    for (const YSTMLTableCell* cell : cells)
    {
        if (cell->TakesPercentage() && cell->share > 0)
            widest = std::max<int64_t>(
                widest,
                (int64_t(cell->GetMinimalWidth(context)) * 100 + cell->share - 1) / cell->share);
    }
    return YSTMLHold(widest + Gaps() + 2 * int64_t(Frame()) + fixed);
}

int32_t YSTMLTableRow::GetMinimalHeight(const YSTMLContext& context) const
{
    if (heightSpec.IsGiven())
        return GivenHeight(context);
    int64_t tallest = 0;
    for (const YSTMLTableCell* cell : cells)
        tallest = std::max<int64_t>(tallest, cell->GetMinimalHeight(context));
    return YSTMLHold(tallest + 2 * int64_t(Frame()));
}

void YSTMLTableRow::Draw(const YSTMLContext& context, const YRectangle& r, bool inverted) const
{
    bool content = DrawBackground(context, r, inverted, border, borderAlpha);
    int64_t f = Frame();
    int64_t left = r.left + f;
    int64_t top = r.top + f;
    int64_t right = r.right - f;
    int64_t bottom = r.bottom - f;
    // Measurements at other widths may have changed the cells since Layout, so the widths are
    // taken from the rectangle actually drawn. The + 1 is there because right is itself a pixel of
    // the row.
    AssignCellWidths(context, right - left + 1 - Gaps());
    int64_t x = left;
    for (const YSTMLTableCell* cell : cells)
    {
        // Cells get the row's full inner height, whatever their own, and valign places their
        // content in it. A cell at 2 that is 40 wide ends at 41; with a spacing of 4 the next
        // starts at 46.
        cell->Draw(context,
                   YRectangle{YSTMLHold(x), YSTMLHold(top), YSTMLHold(x + cell->width - 1),
                              YSTMLHold(bottom)},
                   content);
        x += int64_t(cell->width) + cellSpaces;
    }
}

bool YSTMLTableRow::IsMultiLine() const
{
    for (const YSTMLTableCell* cell : cells)
    {
        if (cell->IsMultiLine())
            return true;
    }
    return false;
}

void YSTMLTableRow::ReadAttributes(const YSTMLAttributes& attributes)
{
    for (const YAttribute* attribute : attributes)
    {
        const YString& v = attribute->value;
        if (YSTMLIsName(attribute->name, "height"))
            heightSpec = YSTMLSize::Parse(v);
        else if (YSTMLIsName(attribute->name, "padding"))
            padding = YSTMLPixels(v);
        else if (YSTMLIsName(attribute->name, "cellspaces"))
            cellSpaces = YSTMLPixels(v);
        else if (YSTMLIsName(attribute->name, "border"))
            border = YSTMLPixels(v);
        else if (YSTMLIsName(attribute->name, "borderalpha"))
            borderAlpha = static_cast<uint8_t>(YSTMLHexadecimal(v) & 0xFF);
    }
}
