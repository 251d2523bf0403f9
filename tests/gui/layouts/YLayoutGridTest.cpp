/*
 * Checks the grid layout: which cell each control gets, how spans and column counts are limited,
 * how columns and rows are sized, and what detaching does to the rows and the insertion point.
 * Load adds a box the way the other tests need it, attached first and then given its spans, and
 * each load moves the insertion point on. Where and InsertionPoint turn the grid's state into Cell
 * values that can be compared. The sizing tests arrange or measure boxes whose expected pixels
 * follow from the fixture's spacing of 4.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/layouts/YLayoutGrid.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/layouts/LayoutTestSupport.h"

namespace
{
// Row and column count from 0; a row and column of -1 stand for a control without a cell.
struct Cell
{
    int32_t row;
    int32_t column;
    friend bool operator==(const Cell&, const Cell&) = default;
};

void PrintTo(const Cell& cell, std::ostream* out)
{
    *out << "(" << cell.row << ", " << cell.column << ")";
}

// Goes through the cells row by row and returns the first that holds the control. A control can be
// attached to the grid and still give -1, -1, as happens when its row is removed.
Cell Where(const YLayoutGrid& grid, const YControl* control)
{
    for (int32_t r = 0; r < grid.GetRowCount(); ++r)
    {
        for (int32_t c = 0; c < grid.GetColumnCount(); ++c)
        {
            if (grid.GetCell(r, c) == control)
                return Cell{r, c};
        }
    }
    return Cell{-1, -1};
}

Cell InsertionPoint(const YLayoutGrid& grid)
{
    // The row may equal the row count: a full last row moves the point to a row that is only made
    // when the next control arrives.
    return Cell{grid.GetCurrentRow(), grid.GetCurrentColumn()};
}

// A control of a grid as the XML loader adds it: attached, then its settings read.
Box* Load(YLayoutGrid& grid, YControl& owner, const BoxPlan& plan, const char* hspan = nullptr,
          const char* vspan = nullptr, const char* name = "box")
{
    auto* box = new Box(&owner, name, plan);
    grid.AddControl(box);
    auto element = Element("box", {});
    // A null span leaves the attribute out, which is not the same as passing "0", a value the grid
    // has to correct.
    if (hspan != nullptr)
        element->SetAttribute("hspan", YString::FromAnsi(hspan));
    if (vspan != nullptr)
        element->SetAttribute("vspan", YString::FromAnsi(vspan));
    grid.LoadControlSettings(box, *element);
    return box;
}

TEST_F(LayoutTest, GridControlsFillTheCellsRowByRow)
{
    const struct
    {
        const char* what;
        int32_t columns;
        std::vector<const char*> hspans; // per control, null for none
        std::vector<Cell> cells;
        // In the case of the span of two, the span and the next control fill columns 0 to 2, so
        // the point is at row 1 while there is still one row.
        Cell next;
        int32_t rows;
    } cases[] = {
        {"three in two columns",
         2,
         {nullptr, nullptr, nullptr},
         {{0, 0}, {0, 1}, {1, 0}},
         {1, 1},
         2},
        {"a span of two passes a cell", 3, {"2", nullptr}, {{0, 0}, {0, 2}}, {1, 0}, 1},
        {"a span of 40 is cut to the row", 3, {"40", nullptr}, {{0, 0}, {1, 0}}, {1, 1}, 2},
        {"a span below 1 is 1",
         3,
         {"0", nullptr, "-3", nullptr},
         {{0, 0}, {0, 1}, {0, 2}, {1, 0}},
         {1, 1},
         2},
        {"a span from the middle reaches the row's end",
         3,
         {nullptr, "5", nullptr},
         {{0, 0}, {0, 1}, {1, 0}},
         {1, 1},
         2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        YControl parent(nullptr, "parent");
        YLayoutGrid grid(nullptr, c.columns, 0);
        std::vector<Box*> boxes;
        // The loading order matters, since each box goes where the one before left the insertion
        // point. A span of 5 loaded at column 1 of 3 is cut to 2, so the next box starts row 1.
        for (const char* hspan : c.hspans)
            boxes.push_back(Load(grid, parent, Fixed(10, 10), hspan));
        for (size_t i = 0; i < boxes.size(); ++i)
            EXPECT_EQ(Where(grid, boxes[i]), c.cells[i]) << "box " << i;
        EXPECT_EQ(InsertionPoint(grid), c.next);
        EXPECT_EQ(grid.GetRowCount(), c.rows);
        for (size_t i = 0; i < boxes.size(); ++i)
        {
            const Cell at = c.cells[i];
            const int32_t span = grid.ColumnSpan(boxes[i], at.column);
            // Whatever the attribute asked for, a span covers at least its own cell and ends
            // within the row.
            EXPECT_GE(span, 1);
            EXPECT_LE(at.column + span, c.columns);
        }
    }
}

TEST_F(LayoutTest, SpansAreHeldWhereTheyAreStored)
{
    YLayoutGrid grid(nullptr, 3, 0);
    Box* wide = Load(grid, owner, Fixed(10, 10), "40", "0");
    // Both spans share the layout space value, the row span in the upper 16 bits and the column
    // span in the lower. 40 columns are cut to the 3 there are and a row span of 0 becomes 1,
    // which makes 65536 + 3.
    EXPECT_EQ(wide->GetLayoutSpace(), (1 << 16) | 3);
    Box* tall = Load(grid, owner, Fixed(10, 10), nullptr, "70000");
    // 70000 does not fit in the upper half, so it is held at 32767, the largest value that keeps
    // the packed number positive.
    EXPECT_EQ(tall->GetLayoutSpace() >> 16, 32767);
    // The wide box fills row 0, so this one is in row 1, the last of two rows. The stored span
    // stays large and is cut only when asked for.
    EXPECT_EQ(grid.RowSpan(tall, 1), 1) << "cut to the rows there are";
}

TEST_F(LayoutTest, TheColumnCountIsHeldToWhatARowHolds)
{
    const struct
    {
        // The count is held between 1 and 32, and a line is logged only if the asked value had to
        // be changed: 33 becomes 32 with a line, 32 stays without one.
        int32_t asked;
        int32_t held;
        bool logged;
    } cases[] = {{33, 32, true}, {32, 32, false}, {0, 1, true}, {-5, 1, true}, {3, 3, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.asked);
        // Empties the log, so that the check below sees only what making this grid wrote. The
        // check itself empties it again for the loaded grid.
        TakeLog();
        YLayoutGrid made(nullptr, c.asked, 0);
        EXPECT_EQ(made.GetColumnCount(), c.held);
        EXPECT_EQ(!TakeLog().empty(), c.logged);
        YLayoutGrid loaded(nullptr, 1, 0);
        loaded.Load(*Element("grid", {{"columns", std::to_string(c.asked).c_str()}}));
        EXPECT_EQ(loaded.GetColumnCount(), c.held);
        EXPECT_EQ(!TakeLog().empty(), c.logged);
    }
    // 40 controls in a grid asked for 33 columns: 32 in the first row.
    YLayoutGrid grid(nullptr, 33, 0);
    std::vector<Box*> boxes;
    for (int i = 0; i < 40; ++i)
        boxes.push_back(Load(grid, owner, Fixed(5, 5)));
    EXPECT_EQ(Where(grid, boxes[31]), (Cell{0, 31}));
    EXPECT_EQ(Where(grid, boxes[32]), (Cell{1, 0}));
    grid.Arrange(&owner, YRectangle{0, 0, 999, 99});
    // Box 31 has 31 columns before it, each 5 wide with a spacing of 4, so it starts at 279.
    EXPECT_EQ(boxes[31]->GetPositionInParent().x, 31 * (5 + 4));
}

TEST_F(LayoutTest, FewerColumnsLetTheControlsOfTheColumnsThatGoGo)
{
    YLayoutGrid grid(nullptr, 3, 0);
    std::vector<Box*> boxes;
    for (int i = 0; i < 5; ++i)
        boxes.push_back(Load(grid, owner, Fixed(5, 5)));
    // The five boxes fill row 0 and two cells of row 1. Dropping the third column lets go of box 2
    // only; the others keep their cells and are not moved up to fill the gap.
    grid.SetColumnCount(2);
    EXPECT_EQ(boxes[2]->GetPlacingLayout(), nullptr);
    EXPECT_EQ(boxes[4]->GetPlacingLayout(), &grid);
    EXPECT_EQ(grid.GetControls().Count(), 4);
    EXPECT_EQ(grid.GetCell(1, 1), boxes[4]);
}

// The layout spacing is 4; widths and heights are given in the cases.
TEST_F(LayoutTest, GridColumnsAndRowsTakeTheirSizesAndShareTheFreeSpace)
{
    const struct
    {
        const char* what;
        // Fixed columns and spacings come off first, and ratio columns share the rest. In the
        // first case the column of 60 and a spacing leave 300 - 64 = 236 pixels, 64 to 299. For
        // the spanning control of 100 over two columns of 30, the missing 40 are split, so both
        // become 50 and the third column starts at 50 + 4 + 50 + 4 = 108.
        int32_t columns;
        // With the fill on, two rows of 20 and two spacings leave 200 - 48 = 152 for the ratio
        // row, 24 to 175. With it off, that row keeps its 5 pixels.
        bool verticalFill;
        // With a count of 2, columns two apart form a group of equal width: columns 0 and 2 both
        // get the 40 of the fixed one, and columns 1 and 3 both get 10. 0 means no groups.
        int32_t spanCount;
        YRectangle area;
        // Null plans leave a cell empty.
        std::vector<std::pair<BoxPlan, const char*>> cells;
        // The rest starts one spacing below the last row: rows of 20 and 30 give 20 + 4 + 30 + 4 =
        // 58. When the rows fill the area the top passes the bottom, 204 against 199, which leaves
        // an empty rectangle.
        YRectangle rest;
        // In the plastic row the boxes need 1200 / 50 = 24 and 2400 / 80 = 30 pixels of height, so
        // both get 30, 14 to 43. The stretching box over two columns of 10 lacks 30 of its 50, so
        // each column becomes 25 and the box covers 25 + 4 + 25 = 54.
        std::vector<YRectangle> placed;
    } cases[] = {
        {"the widest control sets a column, a ratio column takes the free width",
         2,
         false,
         0,
         {0, 0, 299, 199},
         {{Fixed(40, 20), nullptr},
          {BoxPlan({10, 20}, {100, 0}), nullptr},
          {Fixed(60, 30), nullptr},
          {Fixed(10, 30), nullptr}},
         {0, 58, 299, 199},
         {{0, 0, 39, 19}, {64, 0, 299, 19}, {0, 24, 59, 53}, {64, 24, 73, 53}}},
        {"two equal ratio columns share 101 free pixels as 50 and 51",
         2,
         false,
         0,
         {0, 0, 104, 99},
         {{BoxPlan({10, 10}, {100, 0}), nullptr}, {BoxPlan({10, 10}, {100, 0}), nullptr}},
         {0, 14, 104, 99},
         {{0, 0, 49, 9}, {54, 0, 104, 9}}},
        {"an empty column after one of some width takes a share",
         3,
         false,
         0,
         {0, 0, 199, 99},
         {{Fixed(30, 10), nullptr}, {BoxPlan(), "skip"}, {Fixed(20, 10), nullptr}},
         {0, 14, 199, 99},
         {{0, 0, 29, 9}, {180, 0, 199, 9}}},
        {"an empty column after one of no width stays empty",
         3,
         false,
         0,
         {0, 0, 199, 99},
         {{BoxPlan({5, 10}, {100, 0}), nullptr}, {BoxPlan(), "skip"}, {Fixed(20, 10), nullptr}},
         {0, 14, 199, 99},
         {{0, 0, 171, 9}, {180, 0, 199, 9}}},
        {"a spanning control widens the columns it spans",
         3,
         false,
         0,
         {0, 0, 299, 99},
         {{Fixed(100, 10), "2"},
          {Fixed(30, 10), nullptr},
          {Fixed(30, 10), nullptr},
          {Fixed(30, 10), nullptr},
          {Fixed(30, 10), nullptr}},
         {0, 28, 299, 99},
         {{0, 0, 99, 9}, {108, 0, 137, 9}, {0, 14, 29, 23}, {54, 14, 83, 23}, {108, 14, 137, 23}}},
        {"without vertical fill rows keep their heights",
         1,
         false,
         0,
         {0, 0, 99, 199},
         {{Fixed(10, 20), nullptr},
          {BoxPlan({10, 5}, {0, 100}), nullptr},
          {Fixed(10, 20), nullptr}},
         {0, 57, 99, 199},
         {{0, 0, 9, 19}, {0, 24, 9, 28}, {0, 33, 9, 52}}},
        {"with vertical fill a ratio row takes the height left",
         1,
         true,
         0,
         {0, 0, 99, 199},
         {{Fixed(10, 20), nullptr},
          {BoxPlan({10, 5}, {0, 100}), nullptr},
          {Fixed(10, 20), nullptr}},
         {0, 204, 99, 199},
         {{0, 0, 9, 19}, {0, 24, 9, 175}, {0, 180, 9, 199}}},
        {"an all-plastic row is as high as its controls need at their column widths",
         2,
         false,
         0,
         {0, 0, 199, 99},
         {{Fixed(50, 10), nullptr},
          {Fixed(80, 10), nullptr},
          {BoxPlan({1, 1}).Plastic(1200), nullptr},
          {BoxPlan({1, 1}).Plastic(2400), nullptr}},
         {0, 48, 199, 99},
         {{0, 0, 49, 9}, {54, 0, 133, 9}, {0, 14, 49, 43}, {54, 14, 133, 43}}},
        {"a stretching control spanning fixed columns gets its minimal width",
         2,
         false,
         0,
         {0, 0, 299, 99},
         {{Fixed(10, 10), nullptr},
          {Fixed(10, 10), nullptr},
          {BoxPlan({5, 10}, {100, 0}, {50, 10}), "2"}},
         {0, 28, 299, 99},
         {{0, 0, 9, 9}, {29, 0, 38, 9}, {0, 14, 53, 23}}},
        {"a ratio column in a group with a fixed one takes the group's width",
         4,
         false,
         2,
         {0, 0, 299, 99},
         {{BoxPlan({5, 10}, {100, 0}), nullptr},
          {Fixed(10, 10), nullptr},
          {Fixed(40, 10), nullptr},
          {Fixed(10, 10), nullptr}},
         {0, 14, 299, 99},
         {{0, 0, 39, 9}, {44, 0, 53, 9}, {58, 0, 97, 9}, {102, 0, 111, 9}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        YControl parent(nullptr, "parent");
        YLayoutGrid grid(nullptr, c.columns, 0);
        grid.SetVerticalFill(c.verticalFill);
        grid.SetColumnSpanCount(c.spanCount);
        std::vector<Box*> boxes;
        for (const auto& [plan, hspan] : c.cells)
        {
            // The text "skip" passes over a cell without making a box, so boxes holds only real
            // controls and matches the placed list index by index.
            if (hspan != nullptr && std::string(hspan) == "skip")
                grid.Skip(1);
            else
                boxes.push_back(Load(grid, parent, plan, hspan));
        }
        EXPECT_EQ(grid.Arrange(&parent, c.area), c.rest);
        ExpectPlaced(boxes, c.placed);
    }
}

TEST_F(LayoutTest, AGridAddsItsRowsAndColumnsToTheSizes)
{
    const struct
    {
        const char* what;
        int32_t columns;
        std::vector<BoxPlan> boxes;
        // Row heights count as used, each with a spacing, and column widths as needed. For ratios
        // of 100 and 300 with minimums of 30, the first column's quarter must reach 30, so the
        // columns need 30 + 90 = 120 and a spacing. An empty column that takes a share is counted
        // with 30 too.
        YLayoutSizes after;
    } cases[] = {
        {"fixed and ratio columns",
         2,
         {Fixed(40, 20), BoxPlan({5, 20}, {100, 0}, {10, 20}), Fixed(60, 30), Fixed(10, 30)},
         {0, 58, 74, 0, 0, 4, 0, 0}},
        {"ratio columns get widths in proportion that cover every minimum",
         2,
         {BoxPlan({5, 10}, {100, 0}, {30, 10}), BoxPlan({5, 10}, {300, 0}, {30, 10})},
         {0, 14, 120 + 4, 0, 0, 4, 0, 0}},
        {"an empty column that shares the free width is counted",
         3,
         {BoxPlan({5, 10}, {100, 0}, {30, 10}), Fixed(20, 10)},
         {0, 14, 30 + 20 + 30 + 8, 0, 0, 4, 0, 0}},
        {"invisible controls count for nothing",
         2,
         {Fixed(40, 20).Hidden()},
         {0, 0, 0, 0, 7, 7, 7, 7}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        YControl parent(nullptr, "parent");
        YLayoutGrid grid(nullptr, c.columns, 0);
        for (const BoxPlan& plan : c.boxes)
            Load(grid, parent, plan);
        // The spares start at 7 so that the last case can show they are left alone when no control
        // is visible.
        YLayoutSizes sizes{0, 0, 0, 0, 7, 7, 7, 7};
        grid.GetMinimalSize(&parent, sizes);
        EXPECT_EQ(sizes, c.after);
    }
}

// Measures each grid, arranges it in exactly the width it asked for and checks that the two agree.
// Measuring and arranging have to round the same way, or a control would end up a pixel short.
TEST_F(LayoutTest, AtItsMinimalWidthAGridGivesEveryStretchingControlItsMinimalWidth)
{
    const struct
    {
        const char* what;
        int32_t columns;
        // In the uneven case the ratios add up to 441. The second column needs 31 pixels with a
        // ratio of 46, so the total must be at least 31 * 441 / 46 = 297.2; cutting that to 297
        // would leave it only 30.
        std::vector<std::pair<BoxPlan, const char*>> cells;
    } cases[] = {
        {"beside an empty column that shares the free width",
         3,
         {{BoxPlan({5, 10}, {100, 0}, {30, 10}), nullptr}, {Fixed(20, 10), nullptr}}},
        {"spanning fixed columns",
         2,
         {{Fixed(10, 10), nullptr},
          {Fixed(10, 10), nullptr},
          {BoxPlan({5, 10}, {100, 0}, {50, 10}), "2"}}},
        {"in columns of uneven ratios",
         3,
         {{BoxPlan({5, 10}, {183, 0}, {20, 10}), nullptr},
          {BoxPlan({5, 10}, {46, 0}, {31, 10}), nullptr},
          {BoxPlan({5, 10}, {212, 0}, {18, 10}), nullptr}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        YControl parent(nullptr, "parent");
        YLayoutGrid grid(nullptr, c.columns, 0);
        std::vector<Box*> boxes;
        for (const auto& [plan, hspan] : c.cells)
            boxes.push_back(Load(grid, parent, plan, hspan));
        YLayoutSizes sizes;
        grid.GetMinimalSize(&parent, sizes);
        // Edges are inclusive, so a needed width of w is an area from 0 to w - 1.
        grid.Arrange(&parent, YRectangle{0, 0, sizes.neededWidth - 1, 99});
        for (Box* box : boxes)
        {
            EXPECT_GE(box->GetSize().width, box->content.width);
            EXPECT_LE(box->Placed().right, sizes.neededWidth - 1);
        }
    }
}

TEST_F(LayoutTest, DetachingFromAGridEmptiesTheCellAndKeepsTheInsertionPointInTheRows)
{
    // Two columns: a b / c d / e, the insertion point beside e.
    const struct
    {
        const char* what;
        // Boxes are detached in the order listed. The last case first removes e and its row, and
        // then empties the row above the insertion point.
        std::vector<int> detached;
        int32_t rows;
        // The point starts at row 2, column 1. A row that goes from above it moves it up one and
        // keeps the column, giving 1, 1; if its own row goes, it returns to column 0 there.
        Cell next;
        Cell added; // where a control added next goes
    } cases[] = {
        {"the only control of the last row", {4}, 2, {2, 0}, {2, 0}},
        {"the row above the insertion point", {0, 1}, 2, {1, 1}, {1, 1}},
        {"a control of a row that stays", {2}, 3, {2, 1}, {2, 1}},
        {"every control", {0, 1, 2, 3, 4}, 0, {0, 0}, {0, 0}},
        {"the last row, then the row above it", {4, 2, 3}, 1, {1, 0}, {1, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        YControl parent(nullptr, "parent");
        YLayoutGrid grid(nullptr, 2, 0);
        std::vector<Box*> boxes;
        for (int i = 0; i < 5; ++i)
            boxes.push_back(Load(grid, parent, Fixed(5, 5)));
        for (int index : c.detached)
            grid.Detach(boxes[index]);
        // A row goes only when its last control does: without c, the row is kept by d.
        EXPECT_EQ(grid.GetRowCount(), c.rows);
        EXPECT_EQ(InsertionPoint(grid), c.next);
        for (int i = 0; i < 5; ++i)
        {
            if (std::find(c.detached.begin(), c.detached.end(), i) == c.detached.end())
            {
                EXPECT_EQ(boxes[i]->GetPlacingLayout(), &grid) << i;
            }
        }
        Box* added = Load(grid, parent, Fixed(5, 5));
        // The next control must land on the insertion point even if that names a row that has to
        // be made again.
        EXPECT_EQ(Where(grid, added), c.added);
        EXPECT_EQ(grid.GetControls().Count(), 5 - int32_t(c.detached.size()) + 1);
    }
}

TEST_F(LayoutTest, TheInsertionPointNeverLeavesTheRows)
{
    // Rows made up front: the first control's row goes when it does.
    YLayoutGrid grid(nullptr, 2, 3);
    Box* a = Load(grid, owner, Fixed(5, 5));
    grid.Detach(a);
    // One of the three rows made up front goes with its only control, while the two that never
    // held one stay.
    EXPECT_EQ(grid.GetRowCount(), 2);
    EXPECT_GE(grid.GetCurrentRow(), 0);
    Box* b = Load(grid, owner, Fixed(5, 5));
    // A point above the first row would leave this box without a cell.
    EXPECT_NE(Where(grid, b).row, -1);
    // Fewer rows than the insertion point names.
    YLayoutGrid shrunk(nullptr, 1, 0);
    for (int i = 0; i < 4; ++i)
        Load(shrunk, owner, Fixed(5, 5));
    // Four boxes in one column put the point at row 4. Cutting to two rows brings it back to row
    // 2, just past the end, so that the next box adds a row there.
    shrunk.SetRowCount(2);
    EXPECT_EQ(InsertionPoint(shrunk), (Cell{2, 0}));
    Box* c = Load(shrunk, owner, Fixed(5, 5));
    EXPECT_EQ(Where(shrunk, c), (Cell{2, 0}));
    // Controls of removed rows stay attached without a cell.
    EXPECT_EQ(shrunk.GetControls().Count(), 5);
}

TEST_F(LayoutTest, DetachingAControlTheGridDoesNotHoldChangesNothing)
{
    YLayoutGrid grid(nullptr, 2, 0);
    Box* a = Load(grid, owner, Fixed(5, 5));
    auto* stranger = new Box(&owner, "stranger", Fixed(5, 5));
    // The stranger has the same owner but was never added to the grid. The throw has to come
    // before any cell, row or insertion point is changed, which the checks below confirm.
    EXPECT_EQ(ThrownText([&] { grid.Detach(stranger); }), "Index out of range.");
    EXPECT_EQ(grid.GetCell(0, 0), a);
    EXPECT_EQ(grid.GetRowCount(), 1);
    EXPECT_EQ(InsertionPoint(grid), (Cell{0, 1}));
}

TEST_F(LayoutTest, GridSettingsAreReadWhenPresent)
{
    YLayoutGrid grid(nullptr, 1, 0);
    // The grid starts with one column and no rows, so the counts below can only come from the
    // attributes.
    grid.Load(*Element(
        "grid", {{"columns", "3"}, {"rows", "2"}, {"verticalfill", "257"}, {"layoutspace", "2"}}));
    EXPECT_EQ(grid.GetColumnCount(), 3);
    EXPECT_EQ(grid.GetRowCount(), 2);
    // Only the low byte of vertical fill counts: 257 is on.
    Load(grid, owner, BoxPlan({5, 5}, {0, 100}))->resizeFlags = 3;
    // The box allows both directions but has only a vertical ratio, so just bit 2 is passed on.
    EXPECT_EQ(grid.GetResizeFlags(), 2);
    grid.Load(*Element("grid", {{"verticalfill", "256"}}));
    // 256 has a low byte of 0, so vertical fill is off again and the height bit goes with it.
    EXPECT_EQ(grid.GetResizeFlags(), 0);
    // This element had no columns attribute, so the earlier 3 stays.
    EXPECT_EQ(grid.GetColumnCount(), 3);
}

TEST_F(LayoutTest, AGridLetsTheOwnerGrowWhereAVisibleStretchingControlMay)
{
    const struct
    {
        YPoint ratio;
        bool verticalFill;
        uint8_t own;
        bool visible;
        // The width bit needs a horizontal ratio and the height bit both a vertical ratio and
        // vertical fill: ratios of 100 and 100 with own flags of 3 give 1 without the fill and 3
        // with it. A ratio of 1 is enough, and a bit the box does not set itself is not added.
        uint8_t expected;
    } cases[] = {
        {{100, 0}, false, 3, true, 1},   {{100, 100}, false, 3, true, 1},
        {{100, 100}, true, 3, true, 3},  {{0, 1}, true, 2, true, 2},
        {{100, 100}, true, 3, false, 0}, {{100, 0}, false, 2, true, 0},
    };
    for (const auto& c : cases)
    {
        YControl parent(nullptr, "parent");
        YLayoutGrid grid(nullptr, 2, 0);
        grid.SetVerticalFill(c.verticalFill);
        BoxPlan plan({5, 5}, c.ratio);
        if (!c.visible)
            plan.Hidden();
        Load(grid, parent, plan)->resizeFlags = c.own;
        EXPECT_EQ(grid.GetResizeFlags(), c.expected)
            << c.ratio.x << "," << c.ratio.y << " " << c.verticalFill << " " << int(c.own);
    }
}
} // namespace
