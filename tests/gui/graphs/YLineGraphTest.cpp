/*
 * Drives a vertical line graph on a log frequency axis through a real editor, with simulated mouse
 * input and screenshots. The fixture owns the line, the value it points to and a change counter,
 * and the tests compare these with the pixels drawn. A test sets the line's value pointer, calls
 * Show to get a plot, then presses, moves and releases, or takes a shot and reads its pixels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gui/graphs/YLineGraph.h"
#include "tests/gui/controls/EditTestSupport.h"
#include "tests/gui/graphs/GraphEditorFixture.h"

namespace
{
const double LowLog = std::log10(20.0), HighLog = std::log10(20000.0);

class YLineGraphTest : public GraphEditorPaintTest
{
protected:
    // Every change the line posts goes to the counter, which lets the tests count posts per mouse
    // move.
    YLineGraphTest() { line.onChange.AddHandler(&counter, &ChangeCounter::Changed); }
    // An editor without zoom gestures, labels or grid whose plot is 300 x 100, showing the line.
    YGraphEditor& Show()
    {
        YGraphEditor& e = MakePlot(300, 100, 0);
        e.xLabelSpacing = e.yLabelSpacing = 100000;
        line.ownColor = YColor::FromRGBA(255, 0, 0, 255);
        e.AddGraph(&line, true);
        return e;
    }
    // The plot column of a log frequency: 20 Hz on the plot's left, 20 kHz on its right.
    int32_t ColumnOf(double v) const
    {
        const YRectangle& p = editor->GetPlotArea();
        // log10(20000 / 20) is 3, the width of the range. The clamp puts 1.0 on the left edge and
        // 5.0 on the right edge.
        const double position = std::clamp((v - LowLog) / 3.0, 0.0, 1.0);
        // Adding 0.5 before the floor rounds to the nearest column: for 3.0 on a plot 299 pixels
        // from left to right, 0.5663 * 299 = 169.3, so column 169 from the left.
        return static_cast<int32_t>(std::floor(p.left + position * (p.right - p.left) + 0.5));
    }
    void Press(YPoint p)
    {
        // The pointer has to be in place before the button goes down, since the press is meant to
        // hit at p.
        MoveTo(p);
        backend->ButtonDown(ywin::Button::Left);
        Settle();
    }
    void Release()
    {
        backend->ButtonUp(ywin::Button::Left);
        Settle();
    }
    // The graph's cursor for a point of the editor.
    int32_t Cursor(YPoint p)
    {
        // Points in the tests are relative to the editor, so its origin is added before asking the
        // graph.
        const YPoint origin = editor->GetOrigin();
        return line.GetCursor(*editor, YPoint{p.x + origin.x, p.y + origin.y});
    }

    YLineGraphVerticalLogFrequency line;
    ChangeCounter counter;
    // Tests point line.value here, so a drag changes this number directly.
    double value = 3.0;
};

TEST_F(YLineGraphTest, WithoutAValueNothingIsDrawnOrHandled)
{
    YGraphEditor& e = Show();
    Shoot();
    const YRectangle plot = e.GetPlotArea();
    // The right edge is inclusive, so the last column is checked too.
    for (int32_t x = plot.left; x <= plot.right; ++x)
        EXPECT_TRUE(IsBackground(YPoint{x, plot.top + 50})) << x;
    EXPECT_EQ(Cursor(YPoint{ColumnOf(3.0), plot.top + 5}), -1);
    Press(YPoint{ColumnOf(3.0), plot.top + 5});
    EXPECT_FALSE(line.HasFlag(YLineGraphVerticalLogFrequency::DraggingFlag));
    Release();
}

TEST_F(YLineGraphTest, TheLineStandsAtItsValueClampedToTheRange)
{
    struct Case
    {
        double value;
        bool wide;
    };
    // 1.0 and 5.0 lie outside the range and must be drawn at the plot's edges. For 5.0 only the
    // left side line falls inside the plot.
    const Case cases[] = {{3.0, false}, {1.0, false}, {5.0, true}, {2.2, true}};
    for (const Case& c : cases)
    {
        value = c.value;
        line.value = &value;
        line.SetFlag(YLineGraphVerticalLogFrequency::WideFlag, c.wide);
        YGraphEditor& e = Show();
        Shoot();
        const YRectangle plot = e.GetPlotArea();
        const int32_t column = ColumnOf(c.value);
        // Red at alpha 120 over navy; the side lines at alpha 60 when wide.
        for (int32_t y = plot.top; y <= plot.bottom; ++y)
            EXPECT_NEAR(At(YPoint{column, y}).red, 120, 2) << c.value << " " << y;
        for (int32_t x = plot.left; x <= plot.right; ++x)
        {
            const int32_t d = std::abs(x - column);
            // Full red at alpha 120 over a background without red gives 120, and the side lines
            // give 60.
            const int32_t expected = d == 0 ? 120 : (d == 1 && c.wide ? 60 : 0);
            EXPECT_NEAR(At(YPoint{x, plot.top + 40}).red, expected, 2) << c.value << " " << x;
        }
    }
    WriteArtefact(shot, "line-graph-wide.png");
}

TEST_F(YLineGraphTest, APressWithinThreePixelsDragsAndEachMoveStoresAndPosts)
{
    // The offsets straddle the limit on both sides: 3 pixels away still grabs the line, 4 does
    // not.
    for (const int32_t offset : {-4, -3, 0, 3, 4})
    {
        value = 3.0;
        line.value = &value;
        YGraphEditor& e = Show();
        const YRectangle plot = e.GetPlotArea();
        // The cast drops the fraction instead of rounding as ColumnOf does, so the offsets count
        // from the truncated column.
        const int32_t column =
            static_cast<int32_t>(line.mapping.ToPixelX(line.ValueToPosition(3.0)));
        const bool taken = std::abs(offset) < 4;
        EXPECT_EQ(Cursor(YPoint{column + offset, plot.top + 5}), taken ? 12 : -1) << offset;
        // The counter lives as long as the fixture, so each offset starts it again from zero.
        counter.changes = 0;
        Press(YPoint{column + offset, plot.top + 5});
        EXPECT_EQ(line.HasFlag(YLineGraphVerticalLogFrequency::DraggingFlag), taken) << offset;
        MoveTo(YPoint{plot.left + 150, plot.top + 20});
        MoveTo(YPoint{plot.left + 75, plot.top + 20});
        if (!taken)
        {
            // Moving with the button held has no effect when the press missed the line.
            EXPECT_EQ(value, 3.0);
            EXPECT_EQ(counter.changes, 0);
            Release();
            continue;
        }
        // 300 columns have 299 steps between them, so column 75 stands for 1.301 + 3 * 75 / 299,
        // about 2.054. The count of 2 below matches the two moves; the press itself posts nothing.
        EXPECT_NEAR(value, LowLog + 3.0 * 75.0 / 299.0, 1e-9);
        EXPECT_EQ(counter.changes, 2);
        // The cursor stays while dragging, wherever the mouse is.
        EXPECT_EQ(Cursor(YPoint{plot.right, plot.bottom}), 12);
        // Beyond the right end the value stops at 20 kHz.
        MoveTo(YPoint{plot.right + 30, plot.top + 20});
        EXPECT_DOUBLE_EQ(value, HighLog);
        Shoot();
        // The info text is read before the release, while the drag is still on.
        EXPECT_FALSE(e.GetInfoText().Length() == 0);
        Release();
        EXPECT_FALSE(line.HasFlag(YLineGraphVerticalLogFrequency::DraggingFlag));
    }
}
} // namespace
