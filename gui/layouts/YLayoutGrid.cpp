/*
 * Places controls in a table of rows and columns, where a control may span several cells, and
 * works out the size that table needs. Controls enter at an insertion point that moves from left
 * to right and then down, and rows are added as it reaches them. Arrange and ComputeSize both
 * measure the rows first, derive column widths from them, widen columns for spanning controls, and
 * last size the rows holding only plastic controls, whose heights depend on the widths. Both
 * overwrite the heights kept in the rows, so neither pass can rely on those of the other.
 */
#include "gui/layouts/YLayoutGrid.h"

#include "foundation/YDebugLog.h"
#include "foundation/YFormat.h"
#include "gui/layouts/YLayoutInternal.h"

namespace
{
// The largest value a signed 16-bit half can hold; 32768 would read back as -32768, which RowSpan
// turns into 1.
constexpr int32_t MaxRowSpan = 32767;
// The most empty rows a description may ask for: no span reaches further, and a number
// from a file must not make the grid allocate without bound.
constexpr int32_t MaxLoadedRows = MaxRowSpan;

int32_t HorizontalSpan(const YControl* control)
{
    return static_cast<int16_t>(static_cast<uint32_t>(control->GetLayoutSpace()) & 0xFFFFu);
}

int32_t VerticalSpan(const YControl* control)
{
    return static_cast<int16_t>(static_cast<uint32_t>(control->GetLayoutSpace()) >> 16);
}

// Both spans share the control's layout space, the horizontal one in the low 16 bits and the
// vertical one in the high 16. Spans 3 and 2 are stored as 2 * 65536 + 3 = 131075. Setting one
// span therefore means passing the other along unchanged, as SetColumnSpan does.
void SetSpans(YControl* control, int32_t horizontal, int32_t vertical)
{
    const uint32_t low = static_cast<uint16_t>(horizontal);
    const uint32_t high = static_cast<uint16_t>(vertical);
    control->SetLayoutSpace(static_cast<int32_t>((high << 16) | low));
}

// The row and the working arrays hold 32 columns.
int32_t HeldColumnCount(int32_t columns)
{
    // The lower bound of 1 matters as much as the upper one: the insertion point is clamped to
    // m_columns - 1, which must not become negative.
    const int32_t held = std::clamp(columns, 1, YLayoutGrid::MaxColumns);
    if (held != columns)
        YDebugLog(YFormat("Grid layout: {0} columns held at {1}.")
                      .ArgInteger(columns)
                      .ArgInteger(held)
                      .ToString());
    return held;
}

// Whole extents of a control in a cell, both borders included.
int64_t BorderedWidth(const YControl* control)
{
    return int64_t{YEffectiveExtent(control, 0)} + 2 * int64_t{YLayoutBorder(control, 0)};
}

int64_t BorderedHeight(const YControl* control)
{
    return int64_t{YEffectiveExtent(control, 1)} + 2 * int64_t{YLayoutBorder(control, 1)};
}
} // namespace

YLayoutGrid::YLayoutGrid(YControl* owner, int32_t columns, int32_t rows)
    : YLayout(owner), m_columns(HeldColumnCount(columns))
{
    for (int32_t i = 0; i < rows; ++i)
        m_rows.Add(Row{});
}

YLayoutGrid::~YLayoutGrid()
{
    m_rows.FreeStorage();
}

// --- Cells and the insertion point ---

YControl* YLayoutGrid::GetCell(int32_t row, int32_t column) const
{
    // A spanning control is stored only in its top-left cell, so the other cells it covers give
    // null here.
    if (row < 0 || row >= m_rows.Count() || column < 0 || column >= m_columns)
        return nullptr;
    return m_rows[row].cells[column];
}

// Cuts the stored span to the columns that are left, without changing what is stored. A span of 4
// at column 3 of 5 counts as 2, and a stored 0 counts as 1. Loops over a span rely on this to stay
// within the columns.
int32_t YLayoutGrid::ColumnSpan(const YControl* control, int32_t column) const
{
    return std::clamp(HorizontalSpan(control), 1, std::max(1, m_columns - column));
}

// The same cut for rows. Since the stored span stays as it is, a control near the bottom covers
// more rows once rows are added below it.
int32_t YLayoutGrid::RowSpan(const YControl* control, int32_t row) const
{
    return std::clamp(VerticalSpan(control), 1, std::max(1, m_rows.Count() - row));
}

// The position is valid only when the result is true; after a failed search both numbers have run
// past the last cell tried. A null control would match the first empty cell.
bool YLayoutGrid::FindCell(const YControl* control, int32_t& row, int32_t& column) const
{
    for (row = 0; row < m_rows.Count(); ++row)
    {
        for (column = 0; column < m_columns; ++column)
        {
            if (m_rows[row].cells[column] == control)
                return true;
        }
    }
    return false;
}

bool YLayoutGrid::IsFree(int32_t row, int32_t column) const
{
    if (row >= m_rows.Count())
        return true;
    const Row& cells = m_rows[row];
    if (cells.cells[column] != nullptr)
        return false;
    // A cell is also taken when a control further left in its row reaches over it. One at column 1
    // with span 3 covers columns 1 to 3: for column 3 the test is 4 > 3, taken, and for column 4
    // it is 4 > 4, free.
    for (int32_t c = 0; c < column; ++c)
    {
        if (cells.cells[c] != nullptr && c + ColumnSpan(cells.cells[c], c) > column)
            return false;
    }
    return true;
}

// Brings the insertion point back into range and then forward to the next free cell. A row equal
// to the row count is a valid result: it stands for a row that does not exist yet, always with
// column 0, and AddControl or NextCell adds it when needed.
void YLayoutGrid::SettleInsertionPoint()
{
    const int32_t rows = m_rows.Count();
    m_currentRow = std::clamp(m_currentRow, 0, rows);
    m_currentColumn = std::clamp(m_currentColumn, 0, m_columns - 1);
    while (m_currentRow < rows && !IsFree(m_currentRow, m_currentColumn))
    {
        if (++m_currentColumn >= m_columns)
        {
            ++m_currentRow;
            m_currentColumn = 0;
        }
    }
    if (m_currentRow == rows)
        m_currentColumn = 0;
}

void YLayoutGrid::AddRow()
{
    m_rows.Add(Row{});
    m_currentColumn = 0;
    m_currentRow = m_rows.Count() - 1;
}

// Adds the row the point stands in if it is missing, but not the one it moves on to. Stepping over
// the last cell of the last row thus leaves the point one row past the end.
void YLayoutGrid::NextCell()
{
    if (m_currentRow >= m_rows.Count())
        AddRow();
    if (++m_currentColumn >= m_columns)
    {
        ++m_currentRow;
        m_currentColumn = 0;
    }
}

void YLayoutGrid::Skip(int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        NextCell();
}

void YLayoutGrid::SetColumnSpan(YControl* control, int32_t span, bool skip)
{
    int32_t row = 0;
    int32_t column = 0;
    // A control that is not in a cell may span at most the whole width of the grid; one that is
    // may reach only the last column.
    const int32_t left = FindCell(control, row, column) ? m_columns - column : m_columns;
    span = std::clamp(span, 1, left);
    SetSpans(control, span, VerticalSpan(control));
    // AddControl has already moved the point one cell on, so only the rest of the span is skipped.
    // A control at column 0 of 4 leaves the point at column 1, and a span of 3 moves it by 2 to
    // column 3.
    if (skip)
        Skip(span - 1);
}

void YLayoutGrid::SetColumnCount(int32_t columns)
{
    columns = HeldColumnCount(columns);
    if (columns < m_columns && !m_rows.IsEmpty())
    {
        // The controls of the columns that go leave the grid, one at a time: each
        // detach may remove a row.
        for (bool found = true; found;)
        {
            // The search starts again from the first row after each detach, because row indexes
            // may have shifted.
            found = false;
            for (int32_t r = 0; r < m_rows.Count() && !found; ++r)
            {
                for (int32_t c = columns; c < m_columns && !found; ++c)
                {
                    if (YControl* control = m_rows[r].cells[c])
                    {
                        Detach(control);
                        found = true;
                    }
                }
            }
        }
    }
    // Set only now, since the loop above and the FindCell inside Detach must still reach the
    // columns that go.
    m_columns = columns;
    if (m_currentColumn >= m_columns)
    {
        ++m_currentRow;
        m_currentColumn = 0;
    }
    SettleInsertionPoint();
}

void YLayoutGrid::SetRowCount(int32_t rows)
{
    rows = std::max(rows, 0);
    while (m_rows.Count() < rows)
        m_rows.Add(Row{});
    while (m_rows.Count() > rows)
        m_rows.RemoveAt(m_rows.Count() - 1);
    // An insertion point past the rows would name a cell that no row holds.
    if (m_currentRow > m_rows.Count())
    {
        m_currentRow = m_rows.Count();
        m_currentColumn = 0;
    }
}

// --- Settings and controls ---

void YLayoutGrid::Load(YXMLItem& element)
{
    YLayout::Load(element);
    int32_t value = 0;
    if (ReadSetting(element, "columns", value))
        SetColumnCount(value);
    if (ReadSetting(element, "rows", value))
        SetRowCount(std::min(value, MaxLoadedRows));
    if (ReadSetting(element, "verticalfill", value))
        m_verticalFill = static_cast<uint8_t>(value);
    ReadSetting(element, "columnspancount", m_columnSpanCount);
}

// Belongs after AddControl for the same control: AddControl resets both spans to 1, and "hspan"
// moves the insertion point on from where AddControl left it. "vspan" does not move the point.
void YLayoutGrid::LoadControlSettings(YControl* control, YXMLItem& element)
{
    int32_t span = 0;
    if (ReadSetting(element, "hspan", span))
        SetColumnSpan(control, span, true);
    if (ReadSetting(element, "vspan", span))
        SetSpans(control, HorizontalSpan(control), std::clamp(span, 1, MaxRowSpan));
}

void YLayoutGrid::Detach(YControl* control)
{
    YLayout::Detach(control);
    int32_t row = 0;
    int32_t column = 0;
    if (!FindCell(control, row, column))
        return;
    // The cell is emptied in any case, but the row goes only when this was its last control. While
    // others remain, neither the rows nor the insertion point change.
    Row& cells = m_rows[row];
    cells.cells[column] = nullptr;
    for (int32_t c = 0; c < m_columns; ++c)
    {
        if (cells.cells[c] != nullptr)
            return;
    }
    m_rows.RemoveAt(row);
    // The rows below move up one, the insertion point with them.
    if (row <= m_currentRow)
        --m_currentRow;
    SettleInsertionPoint();
}

void YLayoutGrid::AddControl(YControl* control)
{
    // Leaving the former layout comes first. If that is this grid, a row may vanish and the
    // insertion point move, so the row check has to follow.
    if (YLayout* holder = control->GetPlacingLayout())
        holder->Detach(control);
    if (m_currentRow >= m_rows.Count())
        AddRow();
    if (YControl* occupant = m_rows[m_currentRow].cells[m_currentColumn])
    {
        // Its row may go with it; the control then takes the insertion point that
        // results.
        Detach(occupant);
        if (m_currentRow >= m_rows.Count())
            AddRow();
    }
    Attach(control);
    m_rows[m_currentRow].cells[m_currentColumn] = control;
    // The layout space may still hold spans from an earlier place, so each control starts with a
    // single cell.
    SetSpans(control, 1, 1);
    if (++m_currentColumn >= m_columns)
    {
        ++m_currentRow;
        m_currentColumn = 0;
    }
}

// --- Measuring and arranging ---

bool YLayoutGrid::MeasureRows(const SizeComputer* computer)
{
    // Without a computer, for arranging, the rows get their controls' current heights and their
    // ratios; with one, for sizing, they get the computed heights and a ratio of 0. Controls
    // spanning several rows and hidden ones do not count. A row where nothing counts keeps
    // allPlastic at 1 and height 0.
    bool anyAllPlastic = false;
    for (int32_t r = 0; r < m_rows.Count(); ++r)
    {
        Row& row = m_rows[r];
        int64_t height = 0;
        int64_t ratio = 0;
        uint8_t allPlastic = 1;
        for (int32_t c = 0; c < m_columns; ++c)
        {
            YControl* control = row.cells[c];
            if (control == nullptr || !control->IsVisible() || RowSpan(control, r) > 1)
                continue;
            if (!control->Flags().Plastic())
                allPlastic = 0;
            if (computer != nullptr)
                height = std::max<int64_t>(height, computer->Vertical(control));
            else
            {
                height = std::max(height, BorderedHeight(control));
                ratio = std::max(ratio, YLayoutRatio(control, 1));
            }
        }
        row.height = YHoldExtent(height);
        row.ratio = static_cast<int32_t>(ratio);
        row.allPlastic = allPlastic;
        anyAllPlastic = anyAllPlastic || allPlastic != 0;
    }
    return anyAllPlastic;
}

// Gives a column with neither width nor ratio a ratio of 100 if a spanning control starts in it or
// the column before it has a width. With widths 80, 0 and 0, the second column gets 100 and the
// third stays at 0. It reads the width to the left, so columns must be handled from left to right.
int64_t YLayoutGrid::SharingRatio(const Columns& columns, int32_t column, bool spanned)
{
    if (columns.width[column] != 0 || columns.ratio[column] != 0)
        return columns.ratio[column];
    return spanned || (column > 0 && columns.width[column - 1] > 0) ? 100 : 0;
}

// Makes the columns from "column" on wide enough for a control that needs "need". The span must be
// cut by ColumnSpan first, since the loops do not check the column count.
void YLayoutGrid::WidenForSpan(Columns& columns, int32_t column, int32_t span, int64_t need) const
{
    int64_t sum = 0;
    bool metRatio = false;
    for (int32_t c = column; c < column + span && !metRatio; ++c)
    {
        sum += columns.width[c];
        metRatio = columns.ratio[c] > 0;
    }
    if (sum >= need)
        return;
    if (!metRatio)
    {
        // With no ratio column in the span, what is missing is split evenly and the first column
        // takes the rounding rest. Three columns of 20 that need 100 lack 40: two get 13 and the
        // first 14, giving 34, 33 and 33.
        const int64_t extra = need - sum;
        const int64_t each = extra / span;
        for (int32_t c = column + 1; c < column + span; ++c)
            columns.width[c] += each;
        columns.width[column] += extra - (span - 1) * each;
        return;
    }
    // Otherwise the columns without a ratio keep their widths and the ratio columns share what is
    // left. For a need of 100 over a column of 30 and two empty ones of ratio 100, 70 is left and
    // each gets 35. No column becomes narrower.
    int64_t ratioTotal = 0;
    int64_t need2 = need;
    for (int32_t c = column; c < column + span; ++c)
    {
        if (columns.ratio[c] > 0)
            ratioTotal += columns.ratio[c];
        else
            need2 -= columns.width[c];
    }
    for (int32_t c = column; c < column + span; ++c)
    {
        if (columns.ratio[c] > 0)
            columns.width[c] = std::max<int64_t>(columns.width[c],
                                                 YScaleExtent(columns.ratio[c], need2, ratioTotal));
    }
}

// Columns that lie m_columnSpanCount apart form a group: a count of 2 in 6 columns gives 0, 2, 4
// and 1, 3, 5. Where a group mixes ratio columns with others, its ratio columns stop stretching
// and take the group's largest width. A group of one kind stays as it is, and a count of the
// columns or more would leave one column to a group, so nothing is done.
void YLayoutGrid::ShareGroupWidths(Columns& columns) const
{
    if (m_columnSpanCount <= 0 || m_columnSpanCount >= m_columns)
        return;
    for (int32_t g = 0; g < m_columnSpanCount; ++g)
    {
        int64_t largestRatio = INT64_MIN;
        int64_t smallestRatio = INT64_MAX;
        int64_t largestWidth = 0;
        for (int32_t c = g; c < m_columns; c += m_columnSpanCount)
        {
            largestRatio = std::max(largestRatio, columns.ratio[c]);
            smallestRatio = std::min(smallestRatio, columns.ratio[c]);
            largestWidth = std::max(largestWidth, columns.width[c]);
        }
        if (largestRatio <= 0 || smallestRatio > 0)
            continue;
        for (int32_t c = g; c < m_columns; c += m_columnSpanCount)
        {
            if (columns.ratio[c] > 0)
            {
                columns.ratio[c] = 0;
                columns.width[c] = largestWidth;
            }
        }
    }
}

// Must run once the column widths are known, as it derives each height from them. It replaces
// whatever height such a row had, including one from MeasureRows.
void YLayoutGrid::SizePlasticRows(const Columns& columns)
{
    for (int32_t r = 0; r < m_rows.Count(); ++r)
    {
        Row& row = m_rows[r];
        if (row.allPlastic == 0)
            continue;
        int64_t height = 0;
        for (int32_t c = 0; c < m_columns; ++c)
        {
            YControl* control = row.cells[c];
            if (control != nullptr && control->IsVisible() && control->Flags().Plastic() &&
                RowSpan(control, r) <= 1)
                height = std::max<int64_t>(height, YPlasticExtent(control, 0, columns.width[c]));
        }
        row.height = YHoldExtent(height);
    }
}

YRectangle YLayoutGrid::Arrange(YControl*, const YRectangle& area)
{
    if (m_rows.IsEmpty())
        return area;
    const int32_t spacing = GetSpacing();
    const bool anyAllPlastic = MeasureRows(nullptr);

    if (m_verticalFill != 0)
    {
        // Rows without a ratio keep their height, and the ratio rows share the rest. Only rows
        // with a ratio or a height count for the spacing between them.
        int64_t height = YExtentAlong(area, 1);
        int64_t shared = 0;
        int64_t ratioTotal = 0;
        for (const Row& row : m_rows)
        {
            if (row.ratio != 0)
            {
                ++shared;
                ratioTotal += row.ratio;
            }
            else if (row.height > 0)
            {
                ++shared;
                height -= row.height;
            }
        }
        int64_t free = std::max(0, YHoldExtent(height - (shared - 1) * spacing));
        for (Row& row : m_rows)
        {
            if (row.ratio == 0)
                continue;
            // Each share comes from what is left, so the last ratio row takes the rounding rest.
            // With 150 free and ratios 100 and 300, the first gets 37 of 37.5 and the second all
            // of the remaining 113.
            row.height = std::max(0, YScaleExtent(row.ratio, free, ratioTotal));
            free -= row.height;
            ratioTotal -= row.ratio;
        }
    }

    Columns columns;
    for (int32_t c = 0; c < m_columns; ++c)
    {
        int64_t width = 0;
        int64_t ratio = 0;
        bool spanned = false;
        for (int32_t r = 0; r < m_rows.Count(); ++r)
        {
            YControl* control = m_rows[r].cells[c];
            // All-plastic rows are left out: their heights come from the column widths, which do
            // not exist yet.
            if (m_rows[r].allPlastic != 0 || control == nullptr)
                continue;
            if (ColumnSpan(control, c) > 1)
                spanned = true;
            else if (control->Flags().Plastic())
                width = std::max<int64_t>(width, YPlasticExtent(control, 1, m_rows[r].height));
            else if (YLayoutRatio(control, 0) == 0)
                width = std::max(width, BorderedWidth(control));
            else
                ratio = std::max(ratio, YLayoutRatio(control, 0));
        }
        columns.width[c] = YHoldExtent(width);
        columns.ratio[c] = ratio;
        columns.ratio[c] = SharingRatio(columns, c, spanned);
    }
    // Spans come in a second pass because WidenForSpan needs the widths and ratios of all the
    // columns a control covers, including those to its right.
    for (int32_t c = 0; c < m_columns; ++c)
    {
        for (int32_t r = 0; r < m_rows.Count(); ++r)
        {
            YControl* control = m_rows[r].cells[c];
            if (control == nullptr)
                continue;
            const int32_t span = ColumnSpan(control, c);
            if (span <= 1)
                continue;
            // A stretching control needs its minimal width there, as the size counts
            // it (its current width is what it was last stretched to).
            int64_t need = 0;
            if (control->Flags().Plastic())
                need = YPlasticExtent(control, 1, m_rows[r].height);
            else if (YLayoutRatio(control, 0) != 0)
                need = int64_t{YHoldExtent(control->GetStoredMinimalSize().width)} +
                       2 * int64_t{YLayoutBorder(control, 0)};
            else
                need = BorderedWidth(control);
            WidenForSpan(columns, c, span, need);
        }
    }
    ShareGroupWidths(columns);

    // Every gap between columns and every column without a ratio comes off first; the ratio
    // columns share the rest.
    int64_t free = YExtentAlong(area, 0) - int64_t{m_columns - 1} * spacing;
    int64_t ratioTotal = 0;
    for (int32_t c = 0; c < m_columns; ++c)
    {
        if (columns.ratio[c] == 0)
            free -= columns.width[c];
        ratioTotal += columns.ratio[c];
    }
    free = YHoldExtent(free);
    for (int32_t c = 0; c < m_columns; ++c)
    {
        if (columns.ratio[c] <= 0)
            continue;
        // A width found before acts as a minimum. With 200 free and two columns of ratio 100, the
        // first of which needs 120, the first takes 120 rather than 100 and the second gets the
        // remaining 80.
        const int64_t width =
            std::max<int64_t>(columns.width[c], YScaleExtent(columns.ratio[c], free, ratioTotal));
        free -= width;
        ratioTotal -= columns.ratio[c];
        columns.width[c] = YHoldExtent(width);
    }
    if (anyAllPlastic)
        SizePlasticRows(columns);

    int64_t y = area.top;
    for (int32_t r = 0; r < m_rows.Count(); ++r)
    {
        const Row& row = m_rows[r];
        // A row of no height takes no spacing either, and the controls that start in it are not
        // placed.
        if (row.height <= 0)
            continue;
        int64_t x = area.left;
        for (int32_t c = 0; c < m_columns; ++c)
        {
            if (YControl* control = row.cells[c])
            {
                const int32_t columnSpan = ColumnSpan(control, c);
                const int32_t rowSpan = RowSpan(control, r);
                // A spanning control also covers the gaps inside its span: columns of 50 and 60
                // with spacing 5 give a width of 115, so its right edge is x + 114.
                int64_t width = int64_t{columnSpan - 1} * spacing;
                for (int32_t i = c; i < c + columnSpan; ++i)
                    width += columns.width[i];
                int64_t height = int64_t{rowSpan - 1} * spacing;
                for (int32_t i = r; i < r + rowSpan; ++i)
                    height += m_rows[i].height;
                PlaceControl(control,
                             YRectangle{YSaturate(x), YSaturate(y), YSaturate(x + width - 1),
                                        YSaturate(y + height - 1)});
            }
            x += columns.width[c] + spacing;
        }
        y += row.height + spacing;
    }
    // What is left starts one spacing below the last row that has a height, at the full width of
    // the area.
    return YRectangle{area.left, YSaturate(y), area.right, area.bottom};
}

void YLayoutGrid::ComputeSize(YControl*, YLayoutSizes& sizes, const SizeComputer& computer)
{
    const int32_t spacing = GetSpacing();
    const bool anyAllPlastic = MeasureRows(&computer);
    Columns columns;
    bool counted = false;
    for (int32_t c = 0; c < m_columns; ++c)
    {
        bool spanned = false;
        for (int32_t r = 0; r < m_rows.Count(); ++r)
        {
            YControl* control = m_rows[r].cells[c];
            if (m_rows[r].allPlastic != 0 || control == nullptr || !control->IsVisible())
                continue;
            counted = true;
            if (ColumnSpan(control, c) > 1)
                spanned = true;
            else if (control->Flags().Plastic())
                columns.width[c] = std::max<int64_t>(columns.width[c],
                                                     YPlasticExtent(control, 1, m_rows[r].height));
            else
            {
                columns.width[c] =
                    std::max<int64_t>(columns.width[c], computer.Horizontal(control));
                columns.ratio[c] = std::max(columns.ratio[c], YLayoutRatio(control, 0));
            }
        }
        // The columns the arrangement lets share the free width count as it does, so
        // that the other ratio columns still get their widths.
        columns.ratio[c] = SharingRatio(columns, c, spanned);
    }
    // With nothing counted the sizes stay untouched, without even a spacing added.
    if (!counted)
        return;
    for (int32_t c = 0; c < m_columns; ++c)
    {
        for (int32_t r = 0; r < m_rows.Count(); ++r)
        {
            YControl* control = m_rows[r].cells[c];
            if (m_rows[r].allPlastic != 0 || control == nullptr || !control->IsVisible())
                continue;
            const int32_t span = ColumnSpan(control, c);
            if (span > 1)
                WidenForSpan(columns, c, span, computer.Horizontal(control));
        }
    }

    // The free space the ratio columns need for each to get its width, rounded up so
    // that the truncated shares still reach the widths.
    int64_t ratioTotal = 0;
    for (int32_t c = 0; c < m_columns; ++c)
        ratioTotal += columns.ratio[c];
    // Takes the ratio column that asks for the most. Widths 25 and 12 with ratios 200 and 100 ask
    // for 37.5, rounded up to 38, and for 36, so 38 is shared out: the widths become 25 and 12
    // again and a remainder of 1 is left.
    int64_t largest = 0;
    for (int32_t c = 0; c < m_columns; ++c)
    {
        if (columns.ratio[c] > 0)
            largest = std::max<int64_t>(
                largest, YScaleExtentUp(columns.width[c], ratioTotal, columns.ratio[c]));
    }
    // What the truncated widths lose of it is counted too: the arrangement shares out
    // the whole free width.
    int64_t remainder = largest;
    for (int32_t c = 0; c < m_columns; ++c)
    {
        if (columns.ratio[c] > 0)
        {
            columns.width[c] = YScaleExtent(columns.ratio[c], largest, ratioTotal);
            remainder -= columns.width[c];
        }
    }
    if (anyAllPlastic)
        SizePlasticRows(columns);
    ShareGroupWidths(columns);

    int64_t width = int64_t{m_columns - 1} * spacing + remainder;
    for (int32_t c = 0; c < m_columns; ++c)
        width += columns.width[c];
    int64_t height = 0;
    for (const Row& row : m_rows)
    {
        if (row.height > 0)
            height += int64_t{row.height} + spacing;
    }
    // The loop adds a spacing after each row, one too many; the floor covers the case where no row
    // has a height.
    height = std::max<int64_t>(0, height - spacing);

    const int64_t taken = spacing + height;
    YAccumulate(sizes.usedHeight, taken);
    YAccumulate(sizes.neededHeight, -taken);
    // Its spacing below the last row may go while the rest stays empty; that of a strip
    // taken from the bottom before may not (one spacing stays between the two).
    sizes.spareLeft = sizes.spareRight = sizes.spareBottom = 0;
    // Reads the needed height before the next line lifts it to 0, since a negative value is the
    // room to spare. With spacing 5 and 105 taken, 30 needed before gives -75 and a spare of 5,
    // 103 gives -2 and a spare of 2, and 200 gives 95 and no spare.
    sizes.spareTop = std::max(0, std::min(spacing, YSaturate(-int64_t{sizes.neededHeight})));
    sizes.neededHeight = std::max(sizes.neededHeight, 0);
    YRaiseTo(sizes.neededWidth, YHoldExtent(width));
}

uint8_t YLayoutGrid::GetResizeFlags()
{
    uint8_t flags = 0;
    for (const Row& row : m_rows)
    {
        for (int32_t c = 0; c < m_columns; ++c)
        {
            YControl* control = row.cells[c];
            if (control == nullptr || !control->IsVisible())
                continue;
            const bool horizontal = YLayoutRatio(control, 0) > 0;
            // Row ratios affect the heights only when the vertical fill is on, so without it no
            // control can make the grid grow vertically.
            const bool vertical = m_verticalFill != 0 && YLayoutRatio(control, 1) >= 1;
            if (!horizontal && !vertical)
                continue;
            const uint8_t own = control->GetResizeFlags();
            if (horizontal)
                flags |= own & 1;
            if (vertical)
                flags |= own & 2;
        }
    }
    return flags;
}
