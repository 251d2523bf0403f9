#pragma once

#include <cstdint>

#include "foundation/YList.h"
#include "gui/layouts/YLayout.h"

// Places controls in the cells of a table of 1 to 32 columns and as many rows as its
// controls need, taken from the top of the area (the rest below goes on to the
// following layouts). Controls are added cell by cell, left to right and top to
// bottom; a control may span columns and rows (its layout space holds the horizontal
// span in its low 16 bits, the vertical span in its high 16 bits; it lives in the cell
// of its top-left corner). Columns are as wide as their widest control, rows as high
// as their tallest; columns (and rows, with vertical fill) with a layout ratio share
// the free space.
class YLayoutGrid : public YLayout
{
public:
    static constexpr int32_t MaxColumns = 32;

    struct Row
    {
        YControl* cells[MaxColumns] = {};
        // Working values of the last arrangement or size computation.
        int32_t height = 0;
        int32_t ratio = 0;
        uint8_t allPlastic = 0;
    };

    // The column count is held to 1 ... 32; the grid starts with the given number of
    // empty rows and the insertion point at (0, 0).
    YLayoutGrid(YControl* owner, int32_t columns, int32_t rows);
    ~YLayoutGrid() override;

    // The base settings, then "columns", "rows", "verticalfill" and "columnspancount"
    // where present.
    void Load(YXMLItem& element) override;
    // "hspan" (the insertion point passes over the further cells it covers) and
    // "vspan", where present. A span is at least 1; a horizontal one is cut to the
    // columns left in the control's row.
    void LoadControlSettings(YControl* control, YXMLItem& element) override;
    // Empties the control's cell; a row left empty goes, and the insertion point
    // stays within the rows, on the first free cell at or after where it was.
    void Detach(YControl* control) override;
    // Puts the control in the cell at the insertion point (its control, if any, is
    // detached) with spans of 1, and moves the insertion point on.
    void AddControl(YControl* control) override;
    YRectangle Arrange(YControl* owner, const YRectangle& area) override;
    void ComputeSize(YControl* owner, YLayoutSizes& sizes, const SizeComputer& computer) override;
    // Bit 0 where a visible control with a horizontal ratio may grow so; bit 1, with
    // vertical fill, where one with a vertical ratio may.
    uint8_t GetResizeFlags() override;

    // Appends an empty row and moves the insertion point to its start.
    void AddRow();
    // Moves the insertion point one cell on (a row is appended when it stands past the
    // last one).
    void NextCell();
    // NextCell that many times; nothing for a count below 1.
    void Skip(int32_t count);
    // Gives the control a horizontal span of at least 1, cut to the columns left in its
    // row (in the whole row while it has no cell), its vertical span kept; with skip the
    // insertion point passes over the further cells it covers.
    void SetColumnSpan(YControl* control, int32_t span, bool skip);
    // Held to 1 ... 32 (a debug-log line tells of a count outside); fewer columns
    // detach the controls of the columns that go.
    void SetColumnCount(int32_t columns);
    // Appends empty rows or removes the last rows (their controls stay attached
    // without a cell); the insertion point is held within the rows.
    void SetRowCount(int32_t rows);
    void SetVerticalFill(bool fill) noexcept { m_verticalFill = fill ? 1 : 0; }
    // Every group of columns that lie this many apart shares widths (0 off).
    void SetColumnSpanCount(int32_t count) noexcept { m_columnSpanCount = count; }

    int32_t GetColumnCount() const noexcept { return m_columns; }
    int32_t GetRowCount() const noexcept { return m_rows.Count(); }
    int32_t GetCurrentRow() const noexcept { return m_currentRow; }
    int32_t GetCurrentColumn() const noexcept { return m_currentColumn; }
    // The control whose top-left corner is the cell; null for an empty one or one
    // outside the table.
    YControl* GetCell(int32_t row, int32_t column) const;
    const Row& GetRow(int32_t row) const { return m_rows[row]; }

    // A control's spans, as the grid uses them: at least 1, and no further than the
    // columns and rows the table has from the cell on.
    int32_t ColumnSpan(const YControl* control, int32_t column) const;
    int32_t RowSpan(const YControl* control, int32_t row) const;

private:
    struct Columns
    {
        int64_t width[MaxColumns] = {};
        int64_t ratio[MaxColumns] = {};
    };

    // Row heights, ratios and all-plastic flags from the visible single-row controls;
    // true when any row is all plastic.
    bool MeasureRows(const SizeComputer* computer);
    // A column without width and ratio of its own shares the free width (ratio 100)
    // where a control spans from it or where it follows a column of some width.
    static int64_t SharingRatio(const Columns& columns, int32_t column, bool spanned);
    // Raises the columns a control spans to what it needs.
    void WidenForSpan(Columns& columns, int32_t column, int32_t span, int64_t need) const;
    void ShareGroupWidths(Columns& columns) const;
    void SizePlasticRows(const Columns& columns);
    // The cell is free: no control lives there or spans it from the left.
    bool IsFree(int32_t row, int32_t column) const;
    // Holds the insertion point within the rows and moves it to the first free cell at
    // or after it.
    void SettleInsertionPoint();
    bool FindCell(const YControl* control, int32_t& row, int32_t& column) const;

    int32_t m_columns;
    int32_t m_currentRow = 0;
    int32_t m_currentColumn = 0;
    int32_t m_columnSpanCount = 0;
    uint8_t m_verticalFill = 0;
    YList<Row> m_rows;
};
