/*
 * Checks how a splitter divides its space among columns and rows, first as plain arithmetic on
 * lists of tracks and then in a live window. FitSizes() and MoveBar() change a list in place,
 * which needs no control at all. The Splitters fixture puts children into cells, whose measured
 * sizes set the minimums of the tracks; the layout pass fits the tracks to the area and places the
 * children, and dragging a bar moves space between its two neighbours. Children are measured
 * before they are placed, or by a later minimal-size pass, because the tracks get their minimums
 * from those measurements.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "gui/controls/YSplitter.h"
#include "services/YXMLItem.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/ViewTestSupport.h"

namespace
{

using Track = YSplitter::Track;

// Pairs the two lists by index, so minimums needs at least as many entries as sizes.
YList<Track> Tracks(const std::vector<double>& sizes, const std::vector<int32_t>& minimums)
{
    YList<Track> tracks;
    for (size_t i = 0; i < sizes.size(); ++i)
        tracks.Add(Track{sizes[i], minimums[i]});
    return tracks;
}

std::vector<double> Sizes(const YList<Track>& tracks)
{
    std::vector<double> sizes;
    for (const Track& track : tracks)
        sizes.push_back(track.size);
    return sizes;
}

// Turns sizes into text with the six decimals of std::to_string, so that fractions are compared to
// that precision and a failure prints the whole list.
std::string Describe(const std::vector<double>& sizes)
{
    std::string text;
    for (double size : sizes)
        text += (text.empty() ? "" : " ") + std::to_string(size);
    return text;
}

TEST(YSplitterSizes, FittingScalesToTheSpaceAndLiftsTracksToTheirMinimum)
{
    // Sizes act as weights: they are scaled to the available space, and tracks under their minimum
    // are then lifted at the cost of those above theirs, starting with the first. In the third
    // case the last track lacks 40, and the first has exactly 50 - 10 = 40 to give, so the second
    // loses nothing. In the fourth the lack is 15 but only 10 can be spared, so nothing moves.
    const struct
    {
        const char* name;
        std::vector<double> sizes;
        std::vector<int32_t> minimums;
        int32_t available;
        std::vector<double> fitted;
    } cases[] = {
        {"weights share the space", {100, 100}, {1, 1}, 300, {150, 150}},
        {"the deficit comes from the track above its minimum", {20, 280}, {50, 10}, 300, {50, 250}},
        {"the first tracks give first", {50, 50, 20}, {10, 10, 60}, 120, {10, 50, 60}},
        {"a deficit larger than the spare stays", {60, 40}, {50, 55}, 100, {60, 40}},
        {"no space: every track keeps 1.0", {30, 70}, {1, 1}, -20, {1, 1}},
        {"tracks below 1.0 count as 1.0 and keep it", {0, 3}, {1, 1}, 8, {1, 6}},
    };
    for (const auto& c : cases)
    {
        YList<Track> tracks = Tracks(c.sizes, c.minimums);
        // In the last case 0 counts as 1, so the total is 4 and the scale 8 / 4 = 2. The 3 becomes
        // 6 while the raised track stays at 1, and the result adds up to 7, not 8.
        YSplitter::FitSizes(tracks, c.available);
        EXPECT_EQ(Describe(Sizes(tracks)), Describe(c.fitted)) << c.name;
    }
}

TEST(YSplitterSizes, MovingABarKeepsTheSumOfItsTwoTracks)
{
    // Only the tracks on either side of the bar change, and their sum is kept: 300 with a minimum
    // of 11 lets the bar go no further than 289. A position far outside, even INT_MAX, ends at the
    // same limits.
    const struct
    {
        const char* name;
        std::vector<double> sizes;
        std::vector<int32_t> minimums;
        int32_t position;
        int32_t bar;
        std::vector<double> moved;
    } cases[] = {
        {"to the far right", {150, 150}, {11, 11}, 5000, 0, {289, 11}},
        {"to the far left", {150, 150}, {11, 11}, -5000, 0, {11, 289}},
        {"inside", {150, 150}, {11, 11}, 100, 0, {100, 200}},
        {"the second bar, measured from the first track",
         {100.5, 100, 100},
         {1, 1, 1},
         250,
         1,
         {100.5, 145, 55}},
        {"minimums the two tracks cannot hold: the bar stays", {20, 20}, {30, 30}, 25, 0, {20, 20}},
        {"no bar after the last track", {150, 150}, {11, 11}, 100, 1, {150, 150}},
        {"no bar before the first track", {150, 150}, {11, 11}, 100, -1, {150, 150}},
        {"a position at the end of the 32-bit range", {150, 150}, {11, 11}, INT_MAX, 0, {289, 11}},
    };
    for (const auto& c : cases)
    {
        YList<Track> tracks = Tracks(c.sizes, c.minimums);
        // The last argument is the bar's thickness. For the second bar the first track counts as
        // 100 whole pixels, so 250 - 100 - 5 = 145 goes to the second track and 200 - 145 = 55 to
        // the third.
        YSplitter::MoveBar(tracks, c.position, c.bar, 5);
        EXPECT_EQ(Describe(Sizes(tracks)), Describe(c.moved)) << c.name;
    }
}

// A window at (100, 100) of 320 x 120 holding a splitter at (0, 0) of its size.
class Splitters : public LiveTest
{
protected:
    Splitters()
        : window(&viewStyle, YSize{320, 120}),
          splitter(&window, YString::FromLiteral("splitter"), true)
    {
        // The frame takes 3 pixels on each side, which leaves the layout area of 300 x 100 that
        // the tests below calculate with.
        PlaceFixed(splitter, YPoint{0, 0}, YSize{306, 106});
    }

    // A child of the splitter that measures as the size given.
    RecordingControl& Child(const char* name, YSize minimal, YPoint ratio = YPoint{100, 100})
    {
        children.push_back(std::make_unique<RecordingControl>(&splitter, name));
        RecordingControl& child = *children.back();
        // The content is what the child will measure as; the splitter sees it only after a
        // minimal-size pass. Tests compare with the child's stored minimal size and not with this
        // content.
        child.content = minimal;
        child.SetLayoutRatio(ratio);
        return child;
    }
    void Open()
    {
        window.Open(YPoint{100, 100});
        Settle();
    }
    // The screen point of a point of the splitter's layout area.
    YPoint Screen(int32_t x, int32_t y) const
    {
        // The offset of 100 is where Open() puts the window, so the window must be opened there
        // before these points are used.
        const YPoint origin = splitter.GetOrigin();
        const YRectangle& area = splitter.GetLayoutRect();
        return YPoint{100 + origin.x + area.left + x, 100 + origin.y + area.top + y};
    }
    void Drag(YPoint from, YPoint to)
    {
        backend->MouseMove(from);
        backend->ButtonDown(ywin::Button::Left);
        // Each step is settled before the next, so the press has started the drag before the
        // pointer moves, and the move has been handled before the release ends it.
        Settle();
        backend->MouseMove(to);
        Settle();
        backend->ButtonUp(ywin::Button::Left);
        Settle();
        backend->Advance(1000);
    }
    void Grid(int32_t columns, int32_t rows)
    {
        splitter.SetDimensions(YSize{columns, rows});
        for (int32_t k = 0; k < columns * rows; ++k)
        {
            // Fills the grid row by row: in a 2 x 2 grid children[1] is at column 1 of row 0 and
            // children[2] at column 0 of row 1.
            RecordingControl& child = Child(("cell" + std::to_string(k)).c_str(), YSize{10, 10});
            // Measured before it is placed, so that the cell gets a real minimal size from the
            // start.
            child.UpdateMinimalSizes();
            splitter.SetControl(k % columns, k / columns, &child);
        }
    }

    // Declared before the window, which is given its address, and so destroyed after it.
    ViewStyle viewStyle;
    LiveWindow window;
    YSplitter splitter;
    // The splitter's cells and the references returned by Child() point at the controls, so each
    // has its own allocation that stays put when the vector grows. Being the last member, the
    // vector is destroyed before the splitter that is the children's parent.
    std::vector<std::unique_ptr<RecordingControl>> children;
};

TEST_F(Splitters, TheGridGrowsAndShrinksWithinItsLimits)
{
    splitter.SetDimensions(YSize{2, 1});
    // A size other than the default of 100 shows that growing the grid keeps the tracks already
    // there.
    splitter.GetColumns()[1].size = 42;
    splitter.SetDimensions(YSize{5, 1});
    ASSERT_EQ(splitter.GetColumnCount(), 5);
    EXPECT_EQ(splitter.GetColumns().Capacity(), 8);
    EXPECT_EQ(splitter.GetColumns()[1].size, 42.0);
    for (int32_t i = 2; i < 5; ++i)
    {
        EXPECT_EQ(splitter.GetColumns()[i].size, 100.0);
        EXPECT_EQ(splitter.GetColumns()[i].minimum, 1);
    }
    // Shrinking drops the tracks at the end and also gives back their storage: the capacity falls
    // from 8 to 2.
    splitter.SetDimensions(YSize{2, 1});
    EXPECT_EQ(splitter.GetColumns().Count(), 2);
    EXPECT_EQ(splitter.GetColumns().Capacity(), 2);

    // Each direction is held between 1 and 64 on its own, and the lists of tracks must have the
    // same length as the counts reported.
    const struct
    {
        YSize asked;
        int32_t columns, rows;
    } limits[] = {
        {{0, -3}, 1, 1},
        {{64, 64}, 64, 64},
        {{100000, INT_MAX}, 64, 64},
    };
    for (const auto& c : limits)
    {
        splitter.SetDimensions(c.asked);
        EXPECT_EQ(splitter.GetColumnCount(), c.columns);
        EXPECT_EQ(splitter.GetRowCount(), c.rows);
        EXPECT_EQ(splitter.GetColumns().Count(), c.columns);
        EXPECT_EQ(splitter.GetRows().Count(), c.rows);
    }
}

TEST_F(Splitters, DescriptionsGiveTheGridAndFillItWithTheChildren)
{
    // Children fill the cells row by row in the order they were made. A 2 x 1 grid has room for
    // two, so the third is left out. The last row count does not fit in 32 bits and must still end
    // at the limit of 64.
    const struct
    {
        const char* name;
        const char* columns;
        const char* rows;
        int32_t columnCount, rowCount;
        int32_t placed;
    } cases[] = {
        {"two columns, one row by default", "2", nullptr, 2, 1, 2},
        {"one column by default", nullptr, "3", 1, 3, 3},
        {"grids beyond the limit hold 64 tracks", "100000", "99999999999", 64, 64, 3},
    };
    for (const auto& c : cases)
    {
        YSplitter loaded(&window, YString::FromLiteral("loaded"), false);
        std::vector<std::unique_ptr<RecordingControl>> made;
        for (const char* name : {"a", "b", "c"})
        {
            made.push_back(std::make_unique<RecordingControl>(&loaded, name));
            made.back()->content = YSize{20, 7};
            // With no other sizes given, the ratio of 30 by 40 becomes the size of the column and
            // the row the child lands in.
            made.back()->SetLayoutRatio(YPoint{30, 40});
        }
        YXMLItem element(YString::FromLiteral("splitter"));
        if (c.columns != nullptr)
            element.SetAttribute(YString::FromLiteral("columns"), YString::FromAnsi(c.columns));
        if (c.rows != nullptr)
            element.SetAttribute(YString::FromLiteral("rows"), YString::FromAnsi(c.rows));
        loaded.LoadFromXml(element);
        ASSERT_EQ(loaded.GetColumnCount(), c.columnCount) << c.name;
        ASSERT_EQ(loaded.GetRowCount(), c.rowCount) << c.name;
        for (int32_t k = 0; k < 3; ++k)
        {
            const bool placed = k < c.placed;
            bool found = false;
            for (int32_t r = 0; r < c.rowCount; ++r)
            {
                // The whole grid is searched, so that a child left out is shown to be in no cell
                // rather than just missing from the expected one.
                for (int32_t col = 0; col < c.columnCount; ++col)
                    found = found || loaded.GetCell(col, r).control == made[k].get();
            }
            EXPECT_EQ(found, placed) << c.name << " child " << k;
            // A child left out has no cell to look up: for the third child in a 2 x 1 grid, 2 / 2
            // = 1 would name a row that does not exist.
            if (!placed)
                continue;
            const YSplitter::Cell& cell = loaded.GetCell(k % c.columnCount, k / c.columnCount);
            EXPECT_EQ(cell.control, made[k].get()) << c.name;
            EXPECT_EQ(cell.minimalWidth, made[k]->GetStoredMinimalSize().width) << c.name;
            EXPECT_EQ(cell.minimalHeight, made[k]->GetStoredMinimalSize().height) << c.name;
            EXPECT_EQ(loaded.GetColumns()[k % c.columnCount].size, 30.0) << c.name;
            EXPECT_EQ(loaded.GetRows()[k / c.columnCount].size, 40.0) << c.name;
        }
        EXPECT_EQ(loaded.GetControlType(), YControlTypeNoBackground) << c.name;
    }
    // Of these values only 1 turns the background on; 256 is not 0 but gives the same control type
    // as 0.
    for (const char* background : {"1", "0", "256"})
    {
        YSplitter loaded(&window, YString::FromLiteral("loaded"), false);
        YXMLItem element(YString::FromLiteral("splitter"));
        element.SetAttribute(YString::FromLiteral("background"), YString::FromAnsi(background));
        loaded.LoadFromXml(element);
        EXPECT_EQ(loaded.GetControlType(),
                  std::string(background) == "1" ? YControlTypeControl : YControlTypeNoBackground)
            << background;
    }
}

// The minimal size adds the tracks' minimums and the bars; the resize flags follow the
// visible children's ratios.
TEST_F(Splitters, MinimalSizeAndResizeFlagsComeFromTheCells)
{
    splitter.SetDimensions(YSize{2, 2});
    RecordingControl& a = Child("a", YSize{30, 10}, YPoint{0, 0});
    RecordingControl& b = Child("b", YSize{12, 25}, YPoint{0, 0});
    RecordingControl& c = Child("c", YSize{40, 5}, YPoint{0, 0});
    // The window is never opened here, so the children are measured by hand before the cells take
    // over their sizes.
    a.UpdateMinimalSizes();
    b.UpdateMinimalSizes();
    c.UpdateMinimalSizes();
    splitter.SetControl(0, 0, &a);
    splitter.SetControl(1, 0, &b);
    splitter.SetControl(0, 1, &c);
    int32_t width = 0;
    int32_t height = 0;
    splitter.GetMinimalSize(width, height);
    // Each track one more than its largest cell.
    const YSize ma = a.GetStoredMinimalSize();
    const YSize mb = b.GetStoredMinimalSize();
    const YSize mc = c.GetStoredMinimalSize();
    // With children measuring exactly as their contents, the width would be 41 + 13 + 5 = 59 and
    // the height 26 + 6 + 3 = 35. The empty fourth cell adds nothing.
    EXPECT_EQ(width, std::max(ma.width, mc.width) + 1 + mb.width + 1 + ViewStyle::ColumnBar);
    EXPECT_EQ(height, std::max(ma.height, mb.height) + 1 + mc.height + 1 + ViewStyle::RowBar);
    // A larger size asked for stays.
    int32_t larger = width + 1;
    int32_t smaller = 0;
    splitter.GetMinimalSize(larger, smaller);
    EXPECT_EQ(larger, width + 1);
    EXPECT_EQ(smaller, height);
    // Bit 1 stands for stretching across and bit 2 for stretching down. A ratio of 0 in both
    // directions sets neither, b adds the first, c adds the second, and hiding c takes the second
    // away again.
    EXPECT_EQ(splitter.GetResizeFlags(), 0);
    b.SetLayoutRatio(YPoint{10, 0});
    EXPECT_EQ(splitter.GetResizeFlags(), 1);
    c.SetLayoutRatio(YPoint{0, 10});
    EXPECT_EQ(splitter.GetResizeFlags(), 3);
    c.SetVisible(false);
    EXPECT_EQ(splitter.GetResizeFlags(), 1);
}

// A child placed before it was measured (no style yet, or its own children added later)
// still bounds its track once the minimal-size pass has measured it: the window opens wide
// enough for it and the layout never squeezes it below what it needs.
TEST_F(Splitters, ACellFollowsItsChildMeasuredAfterItWasPlaced)
{
    splitter.SetDimensions(YSize{2, 1});
    RecordingControl& left = Child("left", YSize{0, 0});
    RecordingControl& right = Child("right", YSize{0, 0});
    // At this point both children would measure as empty, so the cells cannot yet know the sizes
    // given to the contents below.
    splitter.SetControl(0, 0, &left);
    splitter.SetControl(1, 0, &right);
    left.content = YSize{200, 20};
    right.content = YSize{60, 30};
    Open();
    // Runs the measuring pass down from the window, after which the cells must agree with what the
    // children now store.
    window.UpdateMinimalSizes();
    const YSize ml = left.GetStoredMinimalSize();
    const YSize mr = right.GetStoredMinimalSize();
    ASSERT_GE(ml.width, 200);
    EXPECT_EQ(splitter.GetCell(0, 0).minimalWidth, ml.width);
    EXPECT_EQ(splitter.GetCell(1, 0).minimalHeight, mr.height);
    int32_t width = 0;
    int32_t height = 0;
    splitter.GetMinimalSize(width, height);
    EXPECT_EQ(width, ml.width + 1 + mr.width + 1 + ViewStyle::ColumnBar);
    EXPECT_EQ(height, std::max(ml.height, mr.height) + 1);
    EXPECT_GE(splitter.GetStoredMinimalSize().width, width);
    // Arranged in the space the splitter has, neither column falls below its child.
    window.UpdateVisibleRects();
    // Equal shares of 295 would be 147.5 each. A left child of 200 needs a track of 201, so the
    // right column gives up 53.5 and keeps 94, still more than the 61 that a child of 60 needs.
    EXPECT_GE(left.GetCurrentSize().width, ml.width);
    EXPECT_GE(right.GetCurrentSize().width, mr.width);
}

// Children that do not stretch sit in their cell by their placement; a collapsed child
// keeps its height.
TEST_F(Splitters, TheLayoutPassPlacesTheChildrenInTheirCells)
{
    splitter.SetDimensions(YSize{2, 1});
    RecordingControl& right = Child("right", YSize{30, 12}, YPoint{0, 0});
    RecordingControl& collapsed = Child("collapsed", YSize{20, 12}, YPoint{100, 100});
    right.SetLayoutPlacement(2);
    right.SetLayoutBorder(YPoint{2, 0});
    splitter.SetControl(0, 0, &right);
    splitter.SetControl(1, 0, &collapsed);
    Open();
    // A layout area 300 wide less the bar: columns from 0 to 99 and from 105.
    const YRectangle& area = splitter.GetLayoutRect();
    ASSERT_EQ(area.right - area.left + 1, 300);
    // Together with the bar of 5 the two sizes fill the 300 exactly, so fitting them leaves them
    // unchanged.
    splitter.GetColumns()[0].size = 100;
    splitter.GetColumns()[1].size = 195;
    right.StoreSize(YSize{30, 12});
    collapsed.SetCollapsedSize(YSize{0, 9});
    collapsed.SetCollapsed(true);
    // Read after collapsing, so that the comparison covers the layout pass alone.
    const int32_t heightBefore = collapsed.GetSize().height;
    splitter.UpdateVisibleRect();
    // The column's last pixel is 99; less the border of 2 and the width of 30 that gives x = 67.
    // Vertically the child of 12 is centred in the row.
    EXPECT_EQ(right.GetPosition(), (YPoint{67, (area.bottom - area.top + 1 - 12) / 2}));
    EXPECT_EQ(right.GetSize().width, 30);
    EXPECT_EQ(collapsed.GetPosition().x, 105);
    EXPECT_EQ(collapsed.GetSize().width, 195);
    EXPECT_EQ(collapsed.GetSize().height, heightBefore);
}

// Bars dragged with the mouse: one alone, both at a crossing; a press inside a cell
// drags nothing. Cursors name the bars under the pointer.
TEST_F(Splitters, DraggingBarsSharesTheSpaceOfTheirTracks)
{
    Grid(2, 2);
    // The last cell empty, so that the splitter hears a press inside it.
    splitter.SetControl(1, 1, nullptr);
    // Taking the child out of its cell does not stop it from being a child of the splitter, so it
    // is hidden as well to keep it from receiving the press.
    children[3]->SetVisible(false);
    Open();
    const YRectangle& area = splitter.GetLayoutRect();
    const int32_t width = area.right - area.left + 1;
    const int32_t height = area.bottom - area.top + 1;
    ASSERT_EQ(width, 300);
    ASSERT_EQ(height, 100);
    // Columns of 147.5 and rows of 48.5, bars after pixel 147 and 48.
    EXPECT_EQ(Describe(Sizes(splitter.GetColumns())), Describe({147.5, 147.5}));
    EXPECT_EQ(Describe(Sizes(splitter.GetRows())), Describe({48.5, 48.5}));

    // The column bar covers x from 147 to 151 and the row bar y from 48 to 50, so the last point
    // lies on both.
    const struct
    {
        YPoint at;
        int32_t cursor;
    } cursors[] = {
        {{149, 20}, YStdCursorArrowLR},
        {{20, 49}, YStdCursorArrowUD},
        {{149, 49}, YStdCursorSize},
    };
    for (const auto& c : cursors)
    {
        backend->MouseMove(Screen(c.at.x, c.at.y));
        Settle();
        EXPECT_EQ(ShownCursor(), c.cursor) << c.at.x << ", " << c.at.y;
    }

    // A press inside a cell, then moves over the bars.
    Drag(Screen(200, 80), Screen(149, 49));
    EXPECT_EQ(Describe(Sizes(splitter.GetColumns())), Describe({147.5, 147.5}));
    EXPECT_EQ(Describe(Sizes(splitter.GetRows())), Describe({48.5, 48.5}));

    // The column bar, grabbed 2 pixels into it, to the far right: the second column
    // keeps its minimum, one more than its cells' minimal width.
    const int32_t minimum = splitter.GetColumns()[1].minimum;
    ASSERT_EQ(minimum, children[1]->GetStoredMinimalSize().width + 1);
    // The pointer goes far past the splitter's edge, so the limit that stops the bar is the second
    // column's minimum and not the pointer.
    Drag(Screen(149, 20), Screen(1000, 20));
    EXPECT_EQ(Describe(Sizes(splitter.GetColumns())), Describe({295.0 - minimum, double(minimum)}));
    EXPECT_EQ(Describe(Sizes(splitter.GetRows())), Describe({48.5, 48.5}));

    // The crossing: both bars follow the pointer, grabbed at their start.
    Drag(Screen(295 - minimum, 48), Screen(100, 30));
    // Grabbed at its first pixel, a bar lands exactly where the pointer does: 100 leaves 295 - 100
    // = 195 for the second column, and 30 leaves 97 - 30 = 67 for the second row.
    EXPECT_EQ(Describe(Sizes(splitter.GetColumns())), Describe({100, 195}));
    EXPECT_EQ(Describe(Sizes(splitter.GetRows())), Describe({30, 67}));
    // Releasing the button must end both drags; -1 means that no bar is held.
    EXPECT_EQ(splitter.GetDraggedColumnBar(), -1);
    EXPECT_EQ(splitter.GetDraggedRowBar(), -1);
    // The cells follow the bars.
    EXPECT_EQ(children[1]->GetPosition().x, 105);
    // A track starts after the one before it and the bar between them: 100 + 5 = 105 for the
    // column, 30 + 3 = 33 for the row.
    EXPECT_EQ(children[2]->GetPosition().y, 33);
}

// On the screen the bars of a 3 x 2 grid lie exactly between the tracks, the row bar
// over the crossings, and nothing else of their colours shows.
TEST_F(Splitters, TheBarsArePaintedBetweenTheTracks)
{
    // The cells stay empty, so no child can cover a bar.
    splitter.SetDimensions(YSize{3, 2});
    Open();
    const YRectangle& area = splitter.GetLayoutRect();
    // 300 - 2 bars of 5 = 290 for three columns, 100 - 3 = 97 for two rows.
    const int32_t columnBars[] = {96, 197};
    // Tracks are laid out in whole pixels. A column of 96.67 counts as 96, which puts the second
    // bar at 96 + 5 + 96 = 197, and a row of 48.5 counts as 48.
    const int32_t rowBar = 48;
    YBitmap shown;
    Shot(window, shown);
    WriteArtefact(shown, "controls-splitter-3x2.png");
    const YPoint origin = splitter.GetOrigin();
    for (int32_t y = 0; y < 120; ++y)
    {
        for (int32_t x = 0; x < 320; ++x)
        {
            // The picture starts at the window's own corner, so the window's screen position is
            // not part of the sum.
            const int32_t ax = x - origin.x - area.left;
            const int32_t ay = y - origin.y - area.top;
            const bool inside = ax >= 0 && ax < 300 && ay >= 0 && ay < 100;
            const bool onRow = inside && ay >= rowBar && ay < rowBar + ViewStyle::RowBar;
            bool onColumn = false;
            for (const int32_t bar : columnBars)
                onColumn = onColumn || (inside && ax >= bar && ax < bar + ViewStyle::ColumnBar);
            const YColor pixel = shown.GetColor(x, y);
            // Comparing the two conditions for equality catches a missing bar pixel as well as a
            // stray one. The assertion stops at the first wrong pixel instead of reporting up to
            // 320 * 120 of them.
            ASSERT_EQ(pixel == ViewStyle::RowBarColour, onRow) << x << ", " << y;
            ASSERT_EQ(pixel == ViewStyle::ColumnBarColour, onColumn && !onRow) << x << ", " << y;
        }
    }
}

} // namespace
