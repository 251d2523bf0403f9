/*
 * Draws the response curve of an eight-band equalizer in red and checks it, column by column,
 * against the response measured from the effect's impulse response. The curve reads the equalizer
 * of the same effect that is measured, so both sides describe the same bands. The test turns a
 * column into a frequency, looks up its decibels and compares the row they belong on with the rows
 * the line covers. At the end it writes a filled picture for viewing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "editor/equalizer/YEqShapeGraph.h"
#include "tests/editor/CurveTestSupport.h"
#include "tests/gui/graphs/GraphEditorFixture.h"

namespace
{
using namespace yeqtest;

class EqualizerCurvePicture : public GraphEditorPaintTest
{
protected:
    EqualizerCurvePicture() : curve(&effect.equalizer)
    {
        effect.Prepare(1);
        SetEightBands(effect);
        curve.ownColor = YColor::FromRGBA(255, 0, 0, 255);
    }
    YGraphEditor& Show()
    {
        YGraphEditor& e = MakePlot(560, 300, 0);
        e.xLabelSpacing = e.yLabelSpacing = 100000;
        e.AddGraph(&curve, true);
        return e;
    }
    // The row of a dB value by the plot's formula: -24 dB on the bottom row, 24 on the top.
    double RowOf(double db) const
    {
        const YRectangle& p = editor->GetPlotArea();
        // 0 dB gives 24 / 48 = 0.5, the middle row; values beyond 24 dB either way stay on the
        // edge.
        return p.bottom - (std::clamp(db, -24.0, 24.0) + 24.0) / 48.0 * (p.bottom - p.top);
    }

    // Declared before the curve, which points into it: members are built in this order and
    // destroyed in reverse.
    EqualizerEffect effect;
    YEqualizerCurveGraph curve;
};

TEST_F(EqualizerCurvePicture, TheDrawnLineFollowsTheMeasuredResponse)
{
    const int32_t length = 1 << 17;
    const std::vector<double> measured = MeasuredDb(effect, length);
    curve.fill = false;
    YGraphEditor& e = Show();
    Shoot();
    const YRectangle plot = e.GetPlotArea();
    for (int32_t x = plot.left + 1; x <= plot.right; ++x)
    {
        const double position = double(x - plot.left) / (plot.right - plot.left);
        // Three decades from 20 Hz to 20 kHz; the middle column is about 632 Hz.
        const double f = std::pow(10.0, std::log10(20.0) + 3.0 * position);
        // 1000 Hz falls on 1000 * 131072 / 48000 = 2730.67, so bin 2731.
        const auto bin = static_cast<size_t>(std::lround(f * length / Rate));
        if (measured[bin] < -23.0)
            continue;
        double weight = 0.0, sum = 0.0;
        int32_t first = plot.bottom + 1, last = plot.top - 1;
        for (int32_t y = plot.top; y <= plot.bottom; ++y)
        {
            // The red share of a pixel serves as the line's coverage and weights its row.
            const double coverage = At(YPoint{x, y}).red / 255.0;
            weight += coverage;
            sum += coverage * y;
            if (coverage > 0.1)
            {
                first = std::min(first, y);
                last = std::max(last, y);
            }
        }
        ASSERT_GT(weight, 0.0) << x;
        const double row = RowOf(measured[bin]);
        // Where the curve is steep the column holds the halves of two long segments: the
        // value lies within them; elsewhere on the coverage's centre.
        EXPECT_GE(row, first - 1.0) << "column " << x << " " << f << " Hz";
        EXPECT_LE(row, last + 1.0) << "column " << x << " " << f << " Hz";
        if (last - first <= 2)
        {
            EXPECT_NEAR(sum / weight, row, 1.0) << "column " << x << " " << f << " Hz";
        }
    }
    curve.fill = true;
    e.Invalidate();
    Shoot();
    WriteArtefact(shot, "a response graph with 8 bands.png");
}
} // namespace
