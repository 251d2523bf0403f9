/*
 * Checks how a function curve is painted: its fill, its line, how often it evaluates the function
 * and what it does to the drawer's clip. TestFunction supplies the values, and Show places the
 * curve in a plot of known size. From there a test either calls Shoot() and reads pixels with At,
 * or calls PaintInto and examines the calls a RecordingDrawer has collected. Show has to run
 * before RowOf and PaintInto, since both use the fixture's editor. PaintInto leaves the starting
 * clip in a shared field, which tests compare with the clip after the paint.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "foundation/YException.h"
#include "gui/graphs/YFunctionGraph.h"
#include "tests/gui/graphs/GraphEditorFixture.h"
#include "tests/gui/graphs/GraphTestSupport.h"

namespace
{
const double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();
const YColor Red = YColor::FromRGBA(255, 0, 0, 255);

// A function type over x 0 to 10 and y -5 to 5 whose value the test sets; it counts its
// evaluations and can fail in its own paint.
class TestFunction : public YGraphWithRangesBase<0, 10, -5, 5>
{
public:
    double GetValue(double x)
    {
        ++calls;
        return function(x);
    }
    void Paint(YGraphEditor&, YDrawer&) override
    {
        if (throws)
            throw YException(YString::FromAnsi("paint failed"));
    }
    // Zero lies inside the y range, so a test that sets no function still paints a value that
    // needs no clamping.
    std::function<double(double)> function = [](double) { return 0.0; };
    int32_t calls = 0;
    bool throws = false;
};
using TestCurve = YFunctionGraphT<TestFunction>;

// A bitmap drawer that also records the fills and line segments it is asked for.
class RecordingDrawer : public YDrawerToYBitmap
{
public:
    void FillRectangle(YRectangle rectangle, const YColor& colour, YColorOp op) override
    {
        // Kept as passed in, before the base class draws it. Both lists grow together, so an index
        // means the same call in each.
        fills.push_back(rectangle);
        fillColours.push_back(colour);
        YDrawerToYBitmap::FillRectangle(rectangle, colour, op);
    }
    void LineToF(const YPointF& point, const YColor& colour, YColorOp op) override
    {
        ++segments;
        YDrawerToYBitmap::LineToF(point, colour, op);
    }
    std::vector<YRectangle> fills;
    std::vector<YColor> fillColours;
    int32_t segments = 0;
};

class YFunctionGraphTest : public GraphEditorPaintTest
{
protected:
    // An editor without labels, axis lines or grid whose plot is 200 x 100, showing the curve.
    YGraphEditor& Show(TestCurve& curve)
    {
        YGraphEditor& e = MakePlot(200, 100, 0);
        // A spacing far larger than the plot leaves no room for grid lines, so pixels that differ
        // from the background belong to the curve.
        e.xLabelSpacing = e.yLabelSpacing = 100000;
        curve.ownColor = Red;
        e.AddGraph(&curve, true);
        return e;
    }
    // The pixel row of a y value by the plot's own formula: -5 on the bottom row, 5 on the top.
    double RowOf(double y) const
    {
        const YRectangle& p = editor->GetPlotArea();
        // The result is a fractional row, because pixel rows grow downward while y grows upward.
        // With 99 steps between top and bottom, y 2.5 gives bottom - 74.25.
        return p.bottom - (y + 5.0) / 10.0 * (p.bottom - p.top);
    }
    // Paints the curve straight into a recording drawer of the editor's size; the clip as
    // the drawer holds it before the paint is kept.
    void PaintInto(TestCurve& curve, RecordingDrawer& drawer, YBitmap& bitmap, YRectangle clip)
    {
        const YSize size = editor->GetCurrentSize();
        bitmap.Create(size, false);
        drawer.SetTargetBitmap(&bitmap);
        drawer.SetTarget(&resources);
        drawer.SetClipRectangle(clip);
        // Read before the paint so that it is set even when Paint throws.
        before = drawer.GetClipRectangle();
        // Called directly instead of through the editor, so the recorded fills and segments come
        // from this curve alone.
        curve.Paint(*editor, drawer);
    }
    GraphResourceDrawer resources;
    YRectangle before;
};

TEST_F(YFunctionGraphTest, FillsEachColumnFromTheClampedValueToTheBaseline)
{
    struct Case
    {
        double value;
        double base;
        double expectedValue; // where the fill's far end lies
    };
    // Infinities clamp to the range's ends, NaN falls back to the baseline and leaves a single
    // filled row, and a baseline of 9 is itself clamped to 5.
    const Case cases[] = {
        {2.5, 0.0, 2.5},   {-2.5, 0.0, -2.5}, {100.0, 0.0, 5.0}, {Inf, -5.0, 5.0},
        {-Inf, 0.0, -5.0}, {NaN, 1.0, 1.0},   {3.0, 9.0, 3.0},
    };
    for (const Case& c : cases)
    {
        TestCurve curve;
        curve.drawLine = false;
        curve.baseValue = c.base;
        curve.function = [&](double) { return c.value; };
        YGraphEditor& e = Show(curve);
        Shoot();
        const YRectangle plot = e.GetPlotArea();
        const double base = std::min(c.base, 5.0);
        // Halves round down the screen. With 99 steps, value 2.5 lands on bottom - 74 and baseline
        // 0, at bottom - 49.5, on bottom - 49, so 26 rows are filled.
        const int32_t far = static_cast<int32_t>(std::floor(RowOf(c.expectedValue) + 0.5));
        const int32_t near = static_cast<int32_t>(std::floor(RowOf(base) + 0.5));
        const int32_t top = std::min(far, near), bottom = std::max(far, near);
        for (const int32_t x : {plot.left, plot.left + 77, plot.right})
            for (int32_t y = plot.top; y <= plot.bottom; ++y)
            {
                const bool filled = y >= top && y <= bottom;
                // Red at alpha 100 over the navy background.
                EXPECT_EQ(At(YPoint{x, y}).red > 90 && At(YPoint{x, y}).red < 110, filled)
                    << "value " << c.value << " x " << x << " y " << y;
                if (!filled)
                {
                    EXPECT_TRUE(IsBackground(YPoint{x, y})) << c.value << " " << x << " " << y;
                }
            }
    }
    WriteArtefact(shot, "function-graph-fill.png");
}

TEST_F(YFunctionGraphTest, TheLineFollowsTheFunctionThroughTheMapping)
{
    TestCurve curve;
    curve.fill = false;
    // A slow sine over the x range, in y units.
    curve.function = [](double x) { return 4.0 * std::sin(x * 0.6); };
    YGraphEditor& e = Show(curve);
    Shoot();
    const YRectangle plot = e.GetPlotArea();
    // Starts one column in, because the first column is only the starting point of the line.
    for (int32_t x = plot.left + 1; x <= plot.right; ++x)
    {
        // The line's height in a column is the mean row weighted by coverage: 0.25 on row 40 and
        // 0.75 on row 41 give 40.75.
        double weight = 0.0, sum = 0.0;
        for (int32_t y = plot.top; y <= plot.bottom; ++y)
        {
            const double coverage = At(YPoint{x, y}).red / 255.0;
            weight += coverage;
            sum += coverage * y;
        }
        ASSERT_GT(weight, 0.0) << x;
        const double value = 10.0 * (x - plot.left) / (plot.right - plot.left);
        EXPECT_NEAR(sum / weight, RowOf(4.0 * std::sin(value * 0.6)), 1.0) << x;
    }
    WriteArtefact(shot, "function-graph-line.png");
}

TEST_F(YFunctionGraphTest, OneEvaluationPerClipColumnAndTheFirstColumnWithoutALine)
{
    struct Case
    {
        bool wide;
        int32_t clipLeft, clipRight; // relative to the plot's left
        int32_t columns;
    };
    // Clip ends are inclusive, so 20 to 29 is ten columns. The last case lies wholly left of the
    // plot and must evaluate nothing.
    const Case cases[] = {{false, 0, 199, 200},
                          {true, 0, 199, 200},
                          {false, 20, 29, 10},
                          {true, 50, 50, 1},
                          {false, -30, -1, 0}};
    for (const Case& c : cases)
    {
        TestCurve curve;
        curve.wideLine = c.wide;
        curve.function = [](double x) { return x - 5.0; };
        YGraphEditor& e = Show(curve);
        const YRectangle plot = e.GetPlotArea();
        RecordingDrawer drawer;
        YBitmap bitmap;
        PaintInto(curve, drawer, bitmap,
                  YRectangle{plot.left + c.clipLeft, 0, plot.left + c.clipRight, 1000});
        // The count runs from the curve's construction, so this relies on nothing having painted
        // it before PaintInto. Fill and line must share one evaluation per column.
        EXPECT_EQ(curve.calls, c.columns) << c.clipLeft;
        EXPECT_EQ(static_cast<int32_t>(drawer.fills.size()), c.columns);
        // Segments join neighbouring columns, so 200 columns need 199, and 796 when wide. Without
        // the guard, zero columns would expect -1.
        const int32_t lines = c.columns > 0 ? c.columns - 1 : 0;
        EXPECT_EQ(drawer.segments, lines * (c.wide ? 4 : 1)) << c.clipLeft;
        // One one-pixel column per evaluated column, in order.
        for (size_t i = 0; i < drawer.fills.size(); ++i)
        {
            EXPECT_EQ(drawer.fills[i].left, plot.left + c.clipLeft + static_cast<int32_t>(i));
            EXPECT_EQ(drawer.fills[i].right, drawer.fills[i].left);
        }
        EXPECT_EQ(drawer.GetClipRectangle(), before);
    }
}

TEST_F(YFunctionGraphTest, FillAlphaIsRelativeToTheLineAlpha)
{
    struct Case
    {
        uint8_t lineAlpha;
        uint8_t opacity;
        uint8_t fillAlpha;
    };
    // The opacity is scaled by line alpha / 255 and rounded: 127 x 100 / 255 is 49.8 and gives 50,
    // while 1 x 100 / 255 is 0.39 and gives 0.
    const Case cases[] = {{255, 100, 100}, {1, 100, 0}, {255, 255, 255}, {127, 100, 50}};
    for (const Case& c : cases)
    {
        TestCurve curve;
        curve.fillOpacity = c.opacity;
        YGraphEditor& e = Show(curve);
        // Set after Show, which would otherwise overwrite it with Red.
        curve.ownColor = YColor::FromRGBA(10, 20, 30, c.lineAlpha);
        RecordingDrawer drawer;
        YBitmap bitmap;
        PaintInto(curve, drawer, bitmap, e.GetPlotArea());
        ASSERT_FALSE(drawer.fillColours.empty());
        EXPECT_EQ(drawer.fillColours[0], YColor::FromRGBA(10, 20, 30, c.fillAlpha))
            << int(c.lineAlpha);
    }
}

TEST_F(YFunctionGraphTest, AFailingPaintOfTheFunctionTypeRestoresTheClip)
{
    TestCurve curve;
    curve.throws = true;
    YGraphEditor& e = Show(curve);
    RecordingDrawer drawer;
    YBitmap bitmap;
    const YRectangle clip{0, 0, 500, 500};
    EXPECT_THROW(PaintInto(curve, drawer, bitmap, clip), YException);
    EXPECT_EQ(drawer.GetClipRectangle(), before);
    // Were the two equal, a clip left at the plot area would pass the check above unnoticed.
    EXPECT_NE(before, e.GetPlotArea());
    // The function type's own paint comes before any evaluation, so its failure leaves the count
    // at zero.
    EXPECT_EQ(curve.calls, 0);
}
} // namespace
