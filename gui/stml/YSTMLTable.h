#pragma once

#include <cstdint>

#include "foundation/YList.h"
#include "gui/stml/YSTMLItem.h"

// One cell of a table row: a container whose content sits inside its frame
// (border and padding on all four sides).
class YSTMLTableCell : public YSTMLContainer
{
public:
    YSTMLTableCell();
    YSTMLTableCell(const YSTMLTableCell& other);

    YSTMLTableCell* Clone() const override;
    // The content laid out inside the frame; the height is at most the
    // available one.
    int32_t Layout(const YSTMLContext& context, int32_t width, int32_t availableHeight) override;
    int32_t GetHeightForWidth(const YSTMLContext& context, int32_t width,
                              int32_t& used) const override;
    int32_t GetMinimalWidth(const YSTMLContext& context) const override;
    int32_t GetMinimalHeight(const YSTMLContext& context) const override;
    // The content placed by valign inside the frame.
    void Draw(const YSTMLContext& context, const YRectangle& rectangle,
              bool inverted) const override;

    // "width", "valign", "padding", "autosize", "border", "borderalpha", then
    // the item's attributes.
    void ReadAttributes(const YSTMLAttributes& attributes);
    int32_t Frame() const noexcept { return border + padding; }
    // Whether the row gives the cell a percentage of its width.
    bool TakesPercentage() const noexcept { return autosize == 0 && widthSpec.IsPercent(); }

    // The width the row gave the cell last.
    mutable int32_t width = 0;
    // The percentage the row gives the cell: the one the text gave, or a share
    // of what the given ones leave (measured afresh every time).
    mutable int32_t share = 0;
    YSTMLSize widthSpec{YSTMLSize::Percent, 0, 0};
    int32_t padding = 2;
    uint8_t borderAlpha = 255;
    int32_t border = 0;
    // A YVerticalObjectLayout.
    int32_t valign = 0;
    uint8_t autosize = 0;

private:
    // Heights asked for again within one pass (a row asks its autosized cells
    // for their natural width whenever it shares its width, and nested rows
    // ask again for each width their parents try): without them, nested
    // autosized cells would cost time exponential in their depth.
    struct Measure
    {
        uint64_t pass = 0;
        int32_t width = 0;
        int32_t height = 0;
        int32_t used = 0;
    };
    mutable Measure m_measures[2];
    mutable uint8_t m_nextMeasure = 0;
};

// Cells side by side: autosized and fixed cells take their widths, the rest is
// shared by percentages, cells without one sharing what the given ones leave.
class YSTMLTableRow : public YSTMLItem
{
public:
    YSTMLTableRow() = default;
    YSTMLTableRow(const YSTMLTableRow& other);

    YSTMLItem* Clone() const override;
    int32_t Layout(const YSTMLContext& context, int32_t width, int32_t availableHeight) override;
    int32_t GetHeightForWidth(const YSTMLContext& context, int32_t width,
                              int32_t& used) const override;
    int32_t GetMinimalWidth(const YSTMLContext& context) const override;
    int32_t GetMinimalHeight(const YSTMLContext& context) const override;
    void Draw(const YSTMLContext& context, const YRectangle& rectangle,
              bool inverted) const override;
    bool IsMultiLine() const override;

    // The widths of autosized and fixed cells and the shares of cells without
    // a percentage; returns the sum of the fixed widths.
    int64_t ComputeFixedWidths(const YSTMLContext& context) const;
    // Every percentage cell's width from the width available to the cells.
    void AssignCellWidths(const YSTMLContext& context, int64_t available) const;
    // "height", "padding", "cellspaces", "border" and "borderalpha".
    void ReadAttributes(const YSTMLAttributes& attributes);
    int32_t Frame() const noexcept { return border + padding; }

    YList<YSTMLTableCell, 2> cells;
    YSTMLSize heightSpec;
    int32_t padding = 0;
    uint8_t borderAlpha = 255;
    int32_t border = 0;
    int32_t cellSpaces = 0;

private:
    int64_t Gaps() const noexcept;
    // The height a pixel or named "height" gives.
    int32_t GivenHeight(const YSTMLContext& context) const;
};
