/*
 * Lays child controls out in a grid of tracks and lets the user move the bars between them.
 * Children enter through SetControl, bringing their minimal sizes and layout ratios.
 * UpdateVisibleRect refreshes the minimums, fits the track sizes to the layout rectangle and
 * places the children; Paint and the hit test derive the bar positions from the same sizes through
 * TrackStarts, so the drawn bars and the grabbed ones agree. A left press stores the bars and the
 * grab offset, mouse moves hand them to MoveBar, and the release clears them. SetDimensions must
 * come before SetControl, which ignores cells outside the grid.
 */
#include "gui/controls/YSplitter.h"

#include <algorithm>
#include <cmath>

#include "gui/YStyle.h"
#include "gui/controls/YControlAttributes.h"
#include "gui/controls/YControlInternal.h"
#include "gui/help/YHelpTexts.h"
#include "gui/state/YControlState.h"
#include "services/YXMLItem.h"

namespace
{
// The kind of bar handed to the style's DrawSplitter: a vertical bar stands between two columns, a
// horizontal one between two rows.
constexpr int32_t VerticalBar = 2;
constexpr int32_t HorizontalBar = 1;

int32_t TrackCount(int32_t count)
{
    // A count of 0 or less becomes 1, so once SetDimensions has run the grid has at least one
    // cell.
    return std::clamp(count, 1, YSplitter::MaximalTracks);
}

// A track's extent in whole pixels.
int32_t Pixels(double size)
{
    // Converting a NaN, or a double outside the range of int32_t, to an integer is undefined in
    // C++, hence this test and the clamp before the cast. Fractions are cut towards zero: 99.9
    // gives 99.
    if (std::isnan(size))
        return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(size), -2147483648.0, 2147483647.0));
}
} // namespace

YSplitter::YSplitter(YControl* parent, const YString& name, bool framed)
    : YPanel(parent, name, framed)
{
    if (!framed)
        SetControlType(YControlTypeNoBackground);
    Flags().SetHoverLook(true);
    Flags().SetDocumentWithImage(true);
    SetDefaultSizeFromStyle();
}

YSplitter::~YSplitter()
{
    // The cells only point at the children, which the control deletes.
    m_cells.clear();
}

// --- Grid ---

void YSplitter::ResizeTracks(YList<Track>& tracks, int32_t count)
{
    const int32_t before = tracks.Count();
    tracks.SetCount(count);
    // Only the added tracks get the default; those that were there keep their size and minimum.
    // When the list shrinks the loop does not run.
    for (int32_t i = before; i < count; ++i)
        tracks[i] = Track{100.0, 1};
}

void YSplitter::SetDimensions(YSize size)
{
    YTreeLocker lock(this, YERWLock::Write);
    const int32_t columns = TrackCount(size.width);
    const int32_t rows = TrackCount(size.height);
    if (columns != m_columnCount || rows != m_rowCount)
    {
        // Rows first, then the columns of each row: a row just added is still an empty vector and
        // gets its cells in the loop below.
        m_cells.resize(static_cast<size_t>(rows));
        for (std::vector<Cell>& row : m_cells)
            row.resize(static_cast<size_t>(columns));
        m_columnCount = columns;
        m_rowCount = rows;
    }
    ResizeTracks(m_rows, rows);
    ResizeTracks(m_columns, columns);
    if (GetRoot()->Flags().WindowLive())
        UpdateDisplay();
}

void YSplitter::SetControl(int32_t column, int32_t row, YControl* control)
{
    YTreeLocker lock(this, YERWLock::Write);
    // Outside the grid nothing is stored, and the caller is not told.
    if (column < 0 || column >= m_columnCount || row < 0 || row >= m_rowCount)
        return;
    Cell& cell = m_cells[static_cast<size_t>(row)][static_cast<size_t>(column)];
    cell.control = control;
    if (control == nullptr)
    {
        // An emptied cell still asks for one pixel each way. The sizes of its column and row stay
        // as the former control set them.
        cell.minimalWidth = cell.minimalHeight = 1;
        return;
    }
    TakeMinimalSize(cell);
    const YPoint ratio = control->GetLayoutRatio();
    // The last control placed decides: each call overwrites the size that an earlier control gave
    // the same column or row. The ratio serves as a weight, which FitSizes turns into pixels.
    m_columns[column].size = ratio.x;
    m_rows[row].size = ratio.y;
}

const YSplitter::Cell& YSplitter::GetCell(int32_t column, int32_t row) const
{
    // The indices are not checked here; the caller keeps them within GetColumnCount() and
    // GetRowCount().
    return m_cells[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

// --- Sizes ---

void YSplitter::TakeMinimalSize(Cell& cell)
{
    // Needs a control in the cell; both callers test for null first. The stored size is copied,
    // not measured anew.
    const YSize minimal = cell.control->GetStoredMinimalSize();
    cell.minimalWidth = minimal.width;
    cell.minimalHeight = minimal.height;
}

void YSplitter::UpdateMinimumSizes()
{
    YTreeLocker lock(this, YERWLock::Write);
    // A control placed before its window had a style or its own children measures larger
    // after the minimal-size pass: its cell follows what it needs now.
    for (std::vector<Cell>& row : m_cells)
    {
        for (Cell& cell : row)
        {
            if (cell.control != nullptr)
                TakeMinimalSize(cell);
        }
    }
    for (int32_t r = 0; r < m_rowCount; ++r)
    {
        int32_t largest = 0;
        for (const Cell& cell : m_cells[static_cast<size_t>(r)])
            largest = std::max(largest, cell.minimalHeight);
        // Cells of heights 20 and 35 give the row a minimum of 36. The saturated addition keeps a
        // huge minimal size from wrapping to a negative one.
        m_rows[r].minimum = YAddSaturated(largest, 1);
    }
    for (int32_t c = 0; c < m_columnCount; ++c)
    {
        int32_t largest = 0;
        for (const std::vector<Cell>& row : m_cells)
            largest = std::max(largest, row[static_cast<size_t>(c)].minimalWidth);
        m_columns[c].minimum = YAddSaturated(largest, 1);
    }
}

void YSplitter::FitSizes(YList<Track>& tracks, int32_t available)
{
    // Each track counts for at least 1.0 in the total, so the total is above zero for any
    // non-empty list and the division below is defined. Sizes 100 and 300 in a space of 200 have
    // the total 400 and become 50 and 150.
    const double space = std::max(available, 0);
    double total = 0;
    for (const Track& track : tracks)
        total += std::max(1.0, track.size);
    // Sizes that already fill the space are not multiplied again, so repeated passes over an
    // unchanged area do not move them.
    if (total != space)
    {
        for (Track& track : tracks)
        {
            track.size = std::min(space * track.size / total, space);
            if (track.size < 1.0)
                track.size = 1.0;
        }
    }
    // With sizes 50 and 150 and minimums 80 and 20, the first track lacks 30 and the second has
    // 130 to spare: deficit 30, surplus 130.
    int64_t surplus = 0;
    int64_t deficit = 0;
    for (const Track& track : tracks)
    {
        const int64_t d = static_cast<int64_t>(std::trunc(track.size - track.minimum));
        if (d >= 0)
            surplus += d;
        else
            deficit -= d;
    }
    // Either no track is short by a whole pixel, or the others cannot cover what is missing. In
    // the second case the proportional sizes stay, and some tracks remain below their minimum.
    if (deficit <= 0 || deficit > surplus)
        return;
    int64_t remaining = deficit;
    for (Track& track : tracks)
    {
        const int64_t d = static_cast<int64_t>(std::trunc(track.size - track.minimum));
        if (d < 0)
            track.size = track.minimum;
        else
        {
            // A track gives no more than it has above its own minimum, and giving ends once the
            // deficit is used up. In the example the second track goes from 150 to 120 while the
            // first rises to 80, and the sum stays 200.
            const int64_t given = std::min(d, remaining);
            track.size -= static_cast<double>(given);
            remaining -= given;
        }
    }
}

void YSplitter::MoveBar(YList<Track>& tracks, int32_t position, int32_t index, int32_t barThickness)
{
    // No bar follows the last track. The test also stops a dragged index that no longer fits after
    // the grid has shrunk.
    if (index < 0 || index + 1 >= tracks.Count())
        return;
    // Turns the bar's position into the extent of the track before it by taking off the earlier
    // tracks and their bars. With tracks 100, 200 and 150, bars of 4 and index 1, position 250
    // gives 250 - 104 = 146.
    int64_t size = position;
    for (int32_t i = 0; i < index; ++i)
        size -= int64_t{Pixels(tracks[i].size)} + barThickness;
    // Only these two tracks change, and they share this sum: in the example 350, so 146 leaves 204
    // for the next track. Tracks further along therefore keep their places.
    const int64_t combined = Pixels(tracks[index].size + tracks[index + 1].size);
    const int64_t lowest = tracks[index].minimum;
    const int64_t highest = combined - tracks[index + 1].minimum;
    // The two minimums do not fit in the two tracks: there is no place for the bar.
    if (highest < lowest)
        return;
    // std::clamp requires the lower limit not to exceed the upper one, which the return above
    // guarantees.
    size = std::clamp(size, lowest, highest);
    tracks[index].size = static_cast<double>(size);
    tracks[index + 1].size = static_cast<double>(combined - size);
}

// --- Geometry ---

int32_t YSplitter::ColumnBarThickness() const
{
    YStyle* style = GetStyle();
    // Without a style the bars have no thickness: the tracks touch, and BarAt finds nothing
    // because its range is empty.
    return style != nullptr ? style->GetSize(YStyleSizeVSplitterSize) : 0;
}

int32_t YSplitter::RowBarThickness() const
{
    YStyle* style = GetStyle();
    return style != nullptr ? style->GetSize(YStyleSizeHSplitterSize) : 0;
}

std::vector<int32_t> YSplitter::TrackStarts(const YList<Track>& tracks, int32_t barThickness)
{
    std::vector<int32_t> starts;
    // The sum runs in 64 bits and is limited only when stored, so large sizes cannot overflow it.
    // Tracks of 100 and 50 with bars of 4 start at 0 and 104.
    int64_t at = 0;
    for (const Track& track : tracks)
    {
        starts.push_back(YSaturate(at));
        at += int64_t{Pixels(track.size)} + barThickness;
    }
    return starts;
}

int32_t YSplitter::BarAt(const YList<Track>& tracks, int32_t barThickness, int32_t at,
                         int32_t& start)
{
    const std::vector<int32_t> starts = TrackStarts(tracks, barThickness);
    for (int32_t i = 0; i + 1 < tracks.Count(); ++i)
    {
        // A bar begins right after the last pixel of its track. A track starting at 0 with 100
        // pixels and a bar of 4 covers 100 to 103; 104 belongs to the next track.
        const int64_t first = int64_t{starts[static_cast<size_t>(i)]} + Pixels(tracks[i].size);
        if (at >= first && at < first + barThickness)
        {
            // Written only on a hit, so the caller may read it only when the result is not -1.
            start = static_cast<int32_t>(first);
            return i;
        }
    }
    return -1;
}

void YSplitter::HitTestBars(int32_t x, int32_t y, int32_t& columnBar, int32_t& rowBar,
                            bool storeGrab)
{
    YTreeLocker lock(this, YERWLock::Read);
    // Set before the area test, so a point outside the layout rectangle reports no bar instead of
    // leaving the caller's values.
    columnBar = rowBar = -1;
    const YRectangle& area = GetLayoutRect();
    if (!area.Contains(x, y))
        return;
    const int32_t inX = YAddSaturated(x, -int64_t{area.left});
    const int32_t inY = YAddSaturated(y, -int64_t{area.top});
    int32_t start = 0;
    columnBar = BarAt(m_columns, ColumnBarThickness(), inX, start);
    // The offset inside the bar is kept for the whole drag; OnEvent subtracts it from the pointer.
    // The cursor query passes false so that hovering leaves it alone.
    if (columnBar >= 0 && storeGrab)
        m_grabX = inX - start;
    // Tested independently of the column bar: at a crossing both indices are set and both bars are
    // dragged.
    rowBar = BarAt(m_rows, RowBarThickness(), inY, start);
    if (rowBar >= 0 && storeGrab)
        m_grabY = inY - start;
}

// --- Virtual operations ---

void YSplitter::GetMinimalSize(int32_t& width, int32_t& height)
{
    // The track minimums must be current before they are summed; the bars between the tracks are
    // added to them.
    UpdateMinimumSizes();
    int64_t w = int64_t{m_columnCount - 1} * ColumnBarThickness();
    for (const Track& track : m_columns)
        w += track.minimum;
    int64_t h = int64_t{m_rowCount - 1} * RowBarThickness();
    for (const Track& track : m_rows)
        h += track.minimum;
    // The results only raise what the caller passed in; a larger width or height stays.
    width = std::max(width, YSaturate(w));
    height = std::max(height, YSaturate(h));
}

uint8_t YSplitter::GetResizeFlags()
{
    YTreeLocker lock(this, YERWLock::Read);
    uint8_t flags = 0;
    for (const std::vector<Cell>& row : m_cells)
    {
        for (const Cell& cell : row)
        {
            // Hidden children do not make the splitter resizable. Bit 1 stands for the width, bit
            // 2 for the height, and one child with a positive ratio is enough to set a bit.
            if (cell.control == nullptr || !cell.control->IsVisible())
                continue;
            if (cell.control->GetLayoutRatio().x > 0)
                flags |= 1;
            if (cell.control->GetLayoutRatio().y > 0)
                flags |= 2;
        }
    }
    return flags;
}

void YSplitter::UpdateVisibleRect()
{
    YTreeLocker lock(this, YERWLock::Write);
    YControl::UpdateVisibleRect();
    const int32_t columnBar = ColumnBarThickness();
    const int32_t rowBar = RowBarThickness();
    // Must precede FitSizes, which reads the minimums, and the starts must be computed after it,
    // from the fitted sizes.
    UpdateMinimumSizes();
    const YRectangle& area = GetLayoutRect();
    // The edges are inclusive, hence the + 1. An area from 0 to 203 with two columns and a bar of
    // 4 leaves 204 - 4 = 200 pixels for the tracks.
    FitSizes(m_columns, YSaturate(int64_t{area.right} - area.left + 1 -
                                  int64_t{m_columnCount - 1} * columnBar));
    FitSizes(m_rows,
             YSaturate(int64_t{area.bottom} - area.top + 1 - int64_t{m_rowCount - 1} * rowBar));
    const std::vector<int32_t> columnStarts = TrackStarts(m_columns, columnBar);
    const std::vector<int32_t> rowStarts = TrackStarts(m_rows, rowBar);
    for (int32_t c = 0; c < m_columnCount; ++c)
    {
        const int32_t x = columnStarts[static_cast<size_t>(c)];
        // The last pixel of the track, inclusive: a start of 104 with 50 pixels ends at 153.
        const int32_t right = YAddSaturated(x, int64_t{Pixels(m_columns[c].size)} - 1);
        for (int32_t r = 0; r < m_rowCount; ++r)
        {
            YControl* control = m_cells[static_cast<size_t>(r)][static_cast<size_t>(c)].control;
            if (control == nullptr)
                continue;
            const int32_t y = rowStarts[static_cast<size_t>(r)];
            const int32_t bottom = YAddSaturated(y, int64_t{Pixels(m_rows[r].size)} - 1);
            const YSize current = control->GetCurrentSize();
            const YPoint ratio = control->GetLayoutRatio();
            const YPoint border = control->GetLayoutBorder();
            const uint8_t placement = control->GetLayoutPlacement();
            const bool plastic = control->Flags().Plastic();
            int64_t left = 0;
            int64_t width = current.width;
            // The lowest two bits of the placement apply to the horizontal direction, the next two
            // to the vertical one.
            YPlaceAlong(x, right, border.x, ratio.x != 0 || plastic, placement & 3, left, width);
            int64_t top = 0;
            int64_t height = current.height;
            YPlaceAlong(y, bottom, border.y, ratio.y != 0 || plastic, (placement >> 2) & 3, top,
                        height);
            control->SetPositionInParent(YPoint{YSaturate(left), YSaturate(top)});
            // A collapsed control keeps its height.
            control->StoreSize(YSize{YSaturate(width), control->IsCollapsed()
                                                           ? control->GetSize().height
                                                           : YSaturate(height)});
            // Comes after the new position has been stored, so that the origin is updated from it.
            control->UpdateOrigin();
        }
    }
}

void YSplitter::Paint(YDrawer& drawer)
{
    YTreeLocker lock(this, YERWLock::Read);
    YStyle* style = GetStyle();
    if (style == nullptr)
        return;
    const YRectangle& area = GetLayoutRect();
    const int32_t columnBar = ColumnBarThickness();
    const int32_t rowBar = RowBarThickness();
    const std::vector<int32_t> columnStarts = TrackStarts(m_columns, columnBar);
    for (int32_t i = 0; i + 1 < m_columnCount; ++i)
    {
        // TrackStarts counts from the layout rectangle, so its left edge is added to get the
        // coordinate to draw at.
        const int32_t left = YAddSaturated(
            area.left, int64_t{columnStarts[static_cast<size_t>(i)]} + Pixels(m_columns[i].size));
        style->DrawSplitter(
            this, drawer,
            YRectangle{left, area.top, YAddSaturated(left, int64_t{columnBar} - 1), area.bottom},
            VerticalBar, i == m_draggedColumnBar);
    }
    // The row bars lie over the crossings.
    const std::vector<int32_t> rowStarts = TrackStarts(m_rows, rowBar);
    for (int32_t i = 0; i + 1 < m_rowCount; ++i)
    {
        const int32_t top = YAddSaturated(area.top, int64_t{rowStarts[static_cast<size_t>(i)]} +
                                                        Pixels(m_rows[i].size));
        style->DrawSplitter(
            this, drawer,
            YRectangle{area.left, top, area.right, YAddSaturated(top, int64_t{rowBar} - 1)},
            HorizontalBar, i == m_draggedRowBar);
    }
}

int32_t YSplitter::OnEvent(const YControlEvent& event)
{
    const YPoint origin = GetOrigin();
    // Events arrive in the frame of the origin's coordinates; the hit test wants them relative to
    // the control.
    const int32_t x = YAddSaturated(event.x, -int64_t{origin.x});
    const int32_t y = YAddSaturated(event.y, -int64_t{origin.y});
    switch (event.code)
    {
    case YControlEvent::LeftPress:
    {
        YTreeLocker lock(this, YERWLock::Write);
        int32_t columnBar = -1;
        int32_t rowBar = -1;
        HitTestBars(x, y, columnBar, rowBar, true);
        if (columnBar >= 0 || rowBar >= 0)
        {
            // Both indices are stored together, -1 for the direction not hit, so nothing remains
            // of an earlier drag.
            m_draggedColumnBar = columnBar;
            m_draggedRowBar = rowBar;
            Invalidate();
        }
        return 1;
    }
    case YControlEvent::LeftRelease:
    {
        YTreeLocker lock(this, YERWLock::Write);
        m_draggedColumnBar = m_draggedRowBar = -1;
        Invalidate();
        return 1;
    }
    case YControlEvent::MouseMove:
    {
        YTreeLocker lock(this, YERWLock::Write);
        // Moves without the left button change nothing, even if a dragged bar is still stored.
        if (!Flags().LeftButtonHeld())
            return 1;
        // The pointer in the frame of the tracks.
        const YRectangle& area = GetLayoutRect();
        if (m_draggedColumnBar >= 0)
            MoveBar(m_columns, YAddSaturated(x, -(int64_t{m_grabX} + area.left)),
                    m_draggedColumnBar, ColumnBarThickness());
        if (m_draggedRowBar >= 0)
            MoveBar(m_rows, YAddSaturated(y, -(int64_t{m_grabY} + area.top)), m_draggedRowBar,
                    RowBarThickness());
        if (m_draggedColumnBar >= 0 || m_draggedRowBar >= 0)
            UpdateDisplay();
        return 1;
    }
    default:
        return YControl::OnEvent(event);
    }
}

int32_t YSplitter::GetCursor(int32_t x, int32_t y, YCursor*& custom)
{
    YTreeLocker lock(this, YERWLock::Read);
    // During a drag the dragged bars decide the cursor, so it stays the same when the pointer runs
    // ahead of a bar stopped by a minimum.
    int32_t columnBar = m_draggedColumnBar;
    int32_t rowBar = m_draggedRowBar;
    if (columnBar < 0 && rowBar < 0)
        HitTestBars(x, y, columnBar, rowBar, false);
    if (columnBar >= 0 && rowBar >= 0)
        return YStdCursorSize;
    if (columnBar >= 0)
        return YStdCursorArrowLR;
    if (rowBar >= 0)
        return YStdCursorArrowUD;
    return YControl::GetCursor(x, y, custom);
}

void YSplitter::LoadFromXml(YXMLItem& element)
{
    YControl::LoadFromXml(element);
    int32_t background = 0;
    // Only the low byte counts: a value of 256 means no background.
    if (YReadIntegerAttribute(element, "background", background))
        SetControlType((background & 0xFF) != 0 ? YControlTypeControl : YControlTypeNoBackground);
    int32_t columns = 1;
    int32_t rows = 1;
    YReadIntegerAttribute(element, "columns", columns);
    YReadIntegerAttribute(element, "rows", rows);
    // The grid must have its size before the children are placed below, or SetControl would turn
    // them away.
    SetDimensions(YSize{columns, rows});
    // The children fill the grid row by row in the order they were made; those
    // beyond the grid stay out of it.
    const auto placed = static_cast<int32_t>(
        std::min<int64_t>(GetChildCount(), int64_t{m_columnCount} * m_rowCount));
    for (int32_t k = 0; k < placed; ++k)
    {
        YTreeLocker lock(this, YERWLock::Write);
        YControl* child = GetChild(k);
        // SetControl copies the stored minimal size, so it is refreshed first.
        child->UpdateMinimalSizes();
        // With 3 columns, child 4 goes to column 1, row 1. As the rows are filled in order, the
        // lowest child in a column gives that column its size.
        SetControl(k % m_columnCount, k / m_columnCount, child);
    }
}

namespace
{
void StoreRatios(YXMLItem& element, const char* pattern, const YList<YSplitter::Track>& tracks)
{
    // Writes the current sizes, which are pixels after a layout pass; they still work as weights
    // when restored into an area of another size.
    for (int32_t i = 0; i < tracks.Count(); ++i)
        element.SetAttribute(YStateIndexedName(pattern, i), YStateDoubleText(tracks[i].size));
}

void RestoreRatios(const YXMLItem& element, const char* pattern, YList<YSplitter::Track>& tracks)
{
    for (int32_t i = 0; i < tracks.Count(); ++i)
    {
        // The current size is the fallback for a value that cannot be read. The number of tracks
        // is not restored, so the grid must already have its dimensions.
        const double ratio =
            YReadStateDouble(element, YStateIndexedName(pattern, i), tracks[i].size);
        // A track of no size could never be dragged open again.
        if (ratio > 0.0)
            tracks[i].size = ratio;
    }
}
} // namespace

bool YSplitter::StoreState(YXMLItem& element)
{
    YTreeLocker lock(this, YERWLock::Write);
    YPanel::StoreState(element);
    StoreRatios(element, "row{0}", m_rows);
    StoreRatios(element, "columns{0}", m_columns);
    return true;
}

void YSplitter::RestoreState(YXMLItem& element)
{
    YTreeLocker lock(this, YERWLock::Write);
    YPanel::RestoreState(element);
    RestoreRatios(element, "row{0}", m_rows);
    RestoreRatios(element, "columns{0}", m_columns);
}

void YSplitter::GetHelpInfo(YXMLItem& description)
{
    YDescribeControl(*this, description, YHelpType::Splitter);
}
