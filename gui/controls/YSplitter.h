#pragma once

#include <cstdint>
#include <vector>

#include "foundation/YList.h"
#include "gui/controls/YPanel.h"

// A panel whose children sit in the cells of a grid of columns and rows, with a
// bar between neighbouring columns and between neighbouring rows that the user
// drags to share the space of the two tracks it separates (a crossing of two
// bars moves both). A track's size is a weight until the first layout pass and a
// pixel size from then on; every pass rescales the sizes to the space there is
// and lifts the tracks that fell below their minimum.
//
// Tracks, bars and the pointer are measured in one frame: from the top-left
// corner of the layout rectangle, where the cells are placed.
class YSplitter : public YPanel
{
public:
    // At most this many columns and rows.
    static constexpr int32_t MaximalTracks = 64;

    struct Cell
    {
        int32_t minimalWidth = 0;
        int32_t minimalHeight = 0;
        YControl* control = nullptr;
    };
    struct Track
    {
        double size = 0.0;
        int32_t minimum = 0;
    };

    // Framed: drawn as a panel; else without a background.
    YSplitter(YControl* parent, const YString& name, bool framed);
    ~YSplitter() override;

    // Resizes the grid (cells outside the new size are emptied, new ones are
    // empty) and the track lists (new tracks of size 100.0 and minimum 1); each
    // count is held to 1 .. MaximalTracks.
    void SetDimensions(YSize size);
    int32_t GetColumnCount() const noexcept { return m_columnCount; }
    int32_t GetRowCount() const noexcept { return m_rowCount; }
    // Puts the control (null empties the cell) into the cell with its minimal size;
    // the column and the row take its layout ratios as their sizes.
    void SetControl(int32_t column, int32_t row, YControl* control);
    const Cell& GetCell(int32_t column, int32_t row) const;
    YList<Track>& GetColumns() noexcept { return m_columns; }
    YList<Track>& GetRows() noexcept { return m_rows; }
    int32_t GetDraggedColumnBar() const noexcept { return m_draggedColumnBar; }
    int32_t GetDraggedRowBar() const noexcept { return m_draggedRowBar; }

    // Each cell takes its control's minimal size as it stands now; each track's minimum
    // becomes 1 + the largest minimal extent of its cells.
    void UpdateMinimumSizes();
    // Scales the sizes to the available length (0 when negative), each at least
    // 1.0, then lifts the tracks below their minimum at the expense of those above
    // theirs, the first ones giving first, when the surplus covers the deficit.
    static void FitSizes(YList<Track>& tracks, int32_t available);
    // The bar after track index moves to the position (of its leading edge, from
    // the first track's start): the track takes the space up to it, the next track
    // the rest of their sum, neither below its minimum. Nothing moves when the two
    // minimums do not fit in the two tracks.
    static void MoveBar(YList<Track>& tracks, int32_t position, int32_t index,
                        int32_t barThickness);
    // The column bar and the row bar at the point (control coordinates), -1 for
    // none; with storeGrab, where inside the bar the point lies.
    void HitTestBars(int32_t x, int32_t y, int32_t& columnBar, int32_t& rowBar, bool storeGrab);

    void LoadFromXml(YXMLItem& element) override;
    // The ratios of the rows ("row0", ...) and columns ("columns0", ...) there are now; a
    // restore lays nothing out.
    bool StoreState(YXMLItem& element) override;
    void RestoreState(YXMLItem& element) override;
    void GetMinimalSize(int32_t& width, int32_t& height) override;
    uint8_t GetResizeFlags() override;
    void UpdateVisibleRect() override;
    void Paint(YDrawer& drawer) override;
    void GetHelpInfo(YXMLItem& description) override;
    bool HasBuiltInHelp() override { return true; }
    int32_t OnEvent(const YControlEvent& event) override;
    int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom) override;

private:
    // The bar thicknesses from the style: between columns, between rows.
    int32_t ColumnBarThickness() const;
    int32_t RowBarThickness() const;
    // Where each track starts, from 0, with bars of the thickness between them.
    static std::vector<int32_t> TrackStarts(const YList<Track>& tracks, int32_t barThickness);
    // The bar under the coordinate (layout frame), -1 for none; its start in start.
    static int32_t BarAt(const YList<Track>& tracks, int32_t barThickness, int32_t at,
                         int32_t& start);
    static void ResizeTracks(YList<Track>& tracks, int32_t count);
    // The cell's minimal width and height become its control's minimal size.
    static void TakeMinimalSize(Cell& cell);

    std::vector<std::vector<Cell>> m_cells;
    int32_t m_columnCount = 0;
    int32_t m_rowCount = 0;
    YList<Track> m_rows;
    YList<Track> m_columns;
    int32_t m_draggedColumnBar = -1;
    int32_t m_draggedRowBar = -1;
    int32_t m_grabX = 0;
    int32_t m_grabY = 0;
};
