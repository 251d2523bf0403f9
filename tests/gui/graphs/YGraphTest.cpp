/*
 * Checks the arithmetic under the graphs: colour and opacity, the mapping from values to plot
 * pixels and back, conversion of positions to integer pixels, and a plain graph's defaults. Most
 * tests walk a table of cases and build a fresh graph or mapping for each row, so no state carries
 * over. A mapping has to be given its ranges, plot and window through Update before its
 * conversions are read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gui/graphs/YGraph.h"
#include "gui/graphs/YGraphPixel.h"
#include "tests/gui/graphs/GraphTestSupport.h"

namespace
{
const double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(GraphColour, OwnColourOrTheDrawersWithOpacityNeverFullyTransparent)
{
    GraphResourceDrawer drawer; // colour 1 white opaque, colour 4 grey 40 at alpha 200
    struct Case
    {
        YColor own;
        int32_t index;
        float opacity;
        YColor expected;
    };
    const YColor red = YColor::FromRGBA(200, 10, 20, 255);
    // A default YColor leaves the choice to the drawer's indexed colour, and opacity then scales
    // alpha: 200 * 0.5 gives 100. Fractions are cut, so 255 * 0.5 = 127.5 becomes 127. Opacity
    // above 1 counts as 1, while zero, negative and NaN all end at alpha 1. A graph's own colour
    // ignores the index, so red with index 4 keeps alpha 255.
    const Case cases[] = {
        {YColor{}, 1, 1.0f, YColor::FromRGBA(255, 255, 255, 255)},
        {YColor{}, 4, 0.5f, YColor::FromRGBA(40, 40, 40, 100)},
        {red, 4, 1.0f, red},
        {red, 1, 0.0f, YColor::FromRGBA(200, 10, 20, 1)},
        {red, 1, 0.5f, YColor::FromRGBA(200, 10, 20, 127)},
        {red, 1, 2.0f, YColor::FromRGBA(200, 10, 20, 255)},
        {red, 1, -3.0f, YColor::FromRGBA(200, 10, 20, 1)},
        {red, 1, std::numeric_limits<float>::quiet_NaN(), YColor::FromRGBA(200, 10, 20, 1)},
    };
    for (const Case& c : cases)
    {
        YGraph graph;
        graph.ownColor = c.own;
        graph.colorIndex = c.index;
        graph.opacity = c.opacity;
        EXPECT_EQ(graph.GetColor(drawer), c.expected) << "opacity " << c.opacity;
    }
}

TEST(GraphMapping, ValuesLandOnThePixelsOfThePlotArea)
{
    struct Case
    {
        double ranges[4];
        YRectangle plot;
        double window[4];
        double value[2];
        double pixel[2];
    };
    // The mapping works on log10 values, so the range runs from about 1.301 to 4.301, a span of 3.
    const double low = std::log10(20.0), high = std::log10(20000.0);
    const Case cases[] = {
        // The middle of x, and ymin on the bottom row.
        {{0, 1, 0, 1}, {10, 20, 110, 220}, {0, 1, 0, 1}, {0.5, 0.0}, {60, 220}},
        // ymax on the top row.
        {{0, 1, 0, 1}, {10, 20, 110, 220}, {0, 1, 0, 1}, {1.0, 1.0}, {110, 20}},
        {{-24, 24, -24, 24}, {0, 0, 480, 240}, {0, 1, 0, 1}, {0.0, 0.0}, {240, 120}},
        // A zoomed window over a log frequency range: a quarter to a half of it.
        {{low, high, 0, 1},
         {0, 0, 300, 100},
         {0.25, 0.5, 0, 1},
         {low + (high - low) * 0.375, 0.5},
         {150, 50}},
    };
    // In the zoomed row the value sits at 0.375 of the full range, halfway between the window's
    // 0.25 and 0.5, so it lands on pixel 150 of 300.
    for (const Case& c : cases)
    {
        YGraphMapping m;
        m.Update(c.ranges[0], c.ranges[1], c.ranges[2], c.ranges[3], c.plot, c.window);
        EXPECT_NEAR(m.ToPixelX(c.value[0]), c.pixel[0], 1e-9);
        EXPECT_NEAR(m.ToPixelY(c.value[1]), c.pixel[1], 1e-9);
        // Pixel rows grow downwards while values grow upwards, hence the negative y factors.
        EXPECT_LT(m.yScale, 0.0);
        EXPECT_LT(m.yStep, 0.0);
        // Pixel to value and back.
        for (double px = c.plot.left; px <= c.plot.right; px += 7.5)
            EXPECT_NEAR(m.ToPixelX(m.ToValueX(px)), px, 1e-7);
        for (double py = c.plot.top; py <= c.plot.bottom; py += 7.5)
            EXPECT_NEAR(m.ToPixelY(m.ToValueY(py)), py, 1e-7);
        // The normaliser depends on the x range alone; neither the zoom window nor the plot size
        // changes it.
        EXPECT_DOUBLE_EQ(m.xNormaliser, 1.0 / (c.ranges[1] - c.ranges[0]));
    }
}

TEST(GraphMapping, ACollapsedPlotMapsNothingInsteadOfDividingByZero)
{
    const double window[4] = {0, 1, 0, 1};
    // No width, no height, inverted edges, and neither width nor height.
    const YRectangle plots[] = {{10, 10, 10, 50}, {10, 10, 50, 10}, {0, 0, -1, -1}, {5, 5, 5, 5}};
    for (const YRectangle& plot : plots)
    {
        YGraphMapping m;
        m.Update(0, 1, 0, 1, plot, window);
        EXPECT_TRUE(m.IsEmpty());
        EXPECT_EQ(m.xStep, 0.0);
        EXPECT_EQ(m.yStep, 0.0);
        EXPECT_FALSE(std::isnan(m.ToPixelX(0.5)));
        EXPECT_FALSE(std::isnan(m.ToValueY(3.0)));
    }
    // A plot one pixel across (11 - 10) is the smallest tried here that still counts as usable.
    YGraphMapping wide;
    wide.Update(0, 1, 0, 1, YRectangle{10, 10, 11, 11}, window);
    EXPECT_FALSE(wide.IsEmpty());
}

TEST(GraphPixel, RoundsHalfUpForDrawingTruncatesForHitsAndSaturates)
{
    struct Case
    {
        double value;
        bool has;
        int32_t rounded;
        int32_t truncated;
    };
    // Halves round towards positive infinity, so -2.5 gives -2 and -2.6 gives -3, while truncation
    // drops the fraction towards zero and gives -2 for both. Huge and infinite values stop at 2^30
    // either way.
    const Case cases[] = {
        {2.5, true, 3, 2},
        {2.4999, true, 2, 2},
        {-2.5, true, -2, -2},
        {-2.6, true, -3, -2},
        {1e300, true, 1 << 30, 1 << 30},
        {-1e300, true, -(1 << 30), -(1 << 30)},
        {std::numeric_limits<double>::infinity(), true, 1 << 30, 1 << 30},
        {NaN, false, 77, 77},
    };
    for (const Case& c : cases)
    {
        // Starting from 77 shows that NaN leaves the output untouched as well as returning false.
        int32_t rounded = 77, truncated = 77;
        EXPECT_EQ(YGraphPixel::Round(c.value, rounded), c.has) << c.value;
        EXPECT_EQ(YGraphPixel::Truncate(c.value, truncated), c.has) << c.value;
        EXPECT_EQ(rounded, c.rounded) << c.value;
        EXPECT_EQ(truncated, c.truncated) << c.value;
    }
}

TEST(GraphBase, StartsInteractiveAndVisibleWithNeutralAnswers)
{
    YGraph graph;
    EXPECT_EQ(graph.GetFlags(), YGraph::InteractiveFlag | YGraph::VisibleFlag);
    // The nines are outside the default range, so reading 0 and 1 proves GetRanges wrote them.
    double r[4] = {9, 9, 9, 9};
    graph.GetRanges(r[0], r[1], r[2], r[3]);
    EXPECT_EQ(r[0], 0.0);
    EXPECT_EQ(r[1], 1.0);
    YGraphWithRangesBase<-24, 24, 20, 20000> ranged;
    ranged.GetRanges(r[0], r[1], r[2], r[3]);
    EXPECT_EQ(r[0], -24.0);
    EXPECT_EQ(r[3], 20000.0);
    graph.SetFlag(YGraph::OnTopFlag, true);
    EXPECT_TRUE(graph.IsOnTop());
    // Clearing one flag must leave the others alone, so the graph is still interactive.
    graph.SetFlag(YGraph::VisibleFlag, false);
    EXPECT_FALSE(graph.IsVisible());
    EXPECT_TRUE(graph.IsInteractive());
}
} // namespace
