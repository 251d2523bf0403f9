#include <gtest/gtest.h>

#include <vector>

#include "gui/graphs/YBarGraph.h"
#include "tests/gui/graphs/GraphEditorFixture.h"

namespace
{
using Harmonics = YBarGraph<YBarGraphArrayWithCountBase<float, 256>>;

// The bars whose change was posted, in order.
class BarChanges : public YEventTarget
{
public:
    void Changed(const YOnItemParams<int>& params) { bars.push_back(params.item); }
    std::vector<int> bars;
};

class BarGraphTest : public GraphEditorPaintTest
{
protected:
    BarGraphTest() : values(256, 0.5f) {}
    YGraphEditor& Show(int32_t width, int32_t bars)
    {
        count = bars;
        graph.values = values.data();
        graph.count = &count;
        graph.ownColor = YColor::FromRGBA(255, 0, 0, 255);
        graph.SetFlag(YGraph::InteractiveFlag, false);
        YGraphEditor& e = MakePlot(width, 100, 0);
        e.xLabelSpacing = e.yLabelSpacing = 100000;
        e.AddGraph(&graph, true);
        Shoot();
        return e;
    }
    bool Lit(YPoint p) const { return !IsBackground(p); }
    void Press(YPoint p, ywin::Button button)
    {
        MoveTo(p);
        backend->ButtonDown(button);
        Settle();
    }

    std::vector<float> values;
    int32_t count = 0;
    Harmonics graph;
};

TEST_F(BarGraphTest, EightBarsSpanThePlotAndTooNarrowBarsDrawNothing)
{
    YGraphEditor& e = Show(400, 8);
    const YRectangle plot = e.GetPlotArea();
    const int32_t middle = plot.bottom - 25; // below the bars' tops at 0.5
    EXPECT_TRUE(Lit(YPoint{plot.left, middle}));
    // Bar 0 ends at plot left + 49, bar 1 begins at + 50 in the other fill.
    EXPECT_NE(At(YPoint{plot.left + 49, middle}), At(YPoint{plot.left + 50, middle}));
    EXPECT_EQ(At(YPoint{plot.left + 49, middle}), At(YPoint{plot.left, middle}));
    EXPECT_TRUE(Lit(YPoint{plot.right, middle}));
    // A value equal to the base value is one pixel high, on the base row.
    values[3] = 0.0f;
    e.Invalidate();
    Shoot();
    EXPECT_TRUE(Lit(YPoint{plot.left + 175, plot.bottom}));
    EXPECT_FALSE(Lit(YPoint{plot.left + 175, plot.bottom - 1}));
    WriteArtefact(shot, "bar-graph-harmonics.png");

    // 256 bars in 400 pixels: nothing drawn, no input.
    Show(400, 256);
    for (int32_t x = plot.left; x <= plot.right; x += 7)
        EXPECT_FALSE(Lit(YPoint{x, middle})) << x;
    Press(YPoint{plot.left + 10, plot.top + 10}, ywin::Button::Left);
    backend->ButtonUp(ywin::Button::Left);
    Settle();
    EXPECT_EQ(values[6], 0.5f);
}

TEST_F(BarGraphTest, MissingPointersOrAnEmptyRangeGiveNoBarsAndACountAboveTheArrayIsHeld)
{
    struct Case
    {
        bool values, count;
        int32_t n;
        double yMax;
        bool drawn;
    };
    const Case cases[] = {{false, true, 8, 1.0, false},
                          {true, false, 8, 1.0, false},
                          {true, true, 8, 0.0, false},
                          {true, true, 100000, 1.0, false},
                          {true, true, 8, 1.0, true}};
    for (const Case& c : cases)
    {
        Harmonics bars;
        std::vector<float> data(256, 0.5f);
        int32_t n = c.n;
        bars.values = c.values ? data.data() : nullptr;
        bars.count = c.count ? &n : nullptr;
        bars.yMax = c.yMax;
        EXPECT_EQ(bars.BarCount() == 0, !c.values || !c.count);
        EXPECT_LE(bars.BarCount(), 256);
        YGraphEditor& e = MakePlot(400, 100, 0);
        e.xLabelSpacing = e.yLabelSpacing = 100000;
        e.AddGraph(&bars, true);
        Shoot();
        const YRectangle plot = e.GetPlotArea();
        EXPECT_EQ(Lit(YPoint{plot.left + 20, plot.bottom - 10}), c.drawn) << c.n << " " << c.yMax;
        delete editor;
        editor = nullptr;
    }
}

TEST_F(BarGraphTest, LeftDrawsTheValueUnderTheMouseRightResetsEveryBarPassed)
{
    BarChanges changes;
    graph.onChange.AddHandler(&changes, &BarChanges::Changed);
    YGraphEditor& e = Show(400, 8);
    graph.SetFlag(YGraph::InteractiveFlag, true);
    const YRectangle plot = e.GetPlotArea();
    Press(YPoint{plot.left + 10, plot.top}, ywin::Button::Left);
    EXPECT_FLOAT_EQ(values[0], 1.0f);
    MoveTo(YPoint{plot.left + 60, plot.bottom});
    EXPECT_NEAR(values[1], 1.0 - 99.0 / 100.0, 1e-6);
    backend->ButtonUp(ywin::Button::Left);
    Settle();
    EXPECT_EQ(changes.bars, (std::vector<int>{0, 1}));
    // A plain move changes nothing.
    MoveTo(YPoint{plot.left + 110, plot.top + 10});
    EXPECT_EQ(values[2], 0.5f);
    Press(YPoint{plot.left + 110, plot.top + 10}, ywin::Button::Right);
    for (int32_t x = 160; x <= 360; x += 50)
        MoveTo(YPoint{plot.left + x, plot.top + 10});
    backend->ButtonUp(ywin::Button::Right);
    Settle();
    for (int32_t i = 2; i <= 7; ++i)
        EXPECT_EQ(values[i], 0.0f) << i;
    EXPECT_EQ(changes.bars, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}
} // namespace
