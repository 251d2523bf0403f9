/*
 * Tests bar graphs inside a plotted editor, both by the pixels they paint and by the values the
 * mouse writes. A graph works on arrays and counts it reaches through pointers; the tests own that
 * data, show the graph with MakePlot and AddGraph, then press and move over the plot and read the
 * data back. Handlers collect the posted changes so that their order can be compared. Later tests
 * do the same for step sequencer bars with a generator and an owner, and check the axes that go
 * with the bars. An editor made in a loop or beside local graphs is deleted by hand before those
 * graphs go out of scope.
 */
#include <gtest/gtest.h>

#include <vector>

#include "dsp/generator/YSignalGenerator.h"
#include "gui/graphs/YBarGraph.h"
#include "gui/graphs/YBarGraphAxes.h"
#include "tests/foundation/TestStrings.h"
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

// Holds the data the graph points to, so values and count live as long as the graph does. The 256
// values match the array bound of Harmonics and start at 0.5, half way up a range from 0 to 1.
class YBarGraphTest : public GraphEditorPaintTest
{
protected:
    YBarGraphTest() : values(256, 0.5f) {}
    YGraphEditor& Show(int32_t width, int32_t bars)
    {
        count = bars;
        graph.values = values.data();
        graph.count = &count;
        graph.ownColor = YColor::FromRGBA(255, 0, 0, 255);
        // Input is off after Show, so a test that wants to draw with the mouse must set the flag
        // again afterwards.
        graph.SetFlag(YGraph::InteractiveFlag, false);
        YGraphEditor& e = MakePlot(width, 100, 0);
        // A spacing far beyond the plot's size keeps grid lines out, so that a lit pixel means a
        // bar.
        e.xLabelSpacing = e.yLabelSpacing = 100000;
        e.AddGraph(&graph, true);
        Shoot();
        return e;
    }
    bool Lit(YPoint p) const { return !IsBackground(p); }
    void Press(YPoint p, ywin::Button button)
    {
        // ButtonDown carries no position, so the pointer has to be moved to the place first.
        MoveTo(p);
        backend->ButtonDown(button);
        Settle();
    }

    std::vector<float> values;
    int32_t count = 0;
    Harmonics graph;
};

TEST_F(YBarGraphTest, EightBarsSpanThePlotAndTooNarrowBarsDrawNothing)
{
    YGraphEditor& e = Show(400, 8);
    const YRectangle plot = e.GetPlotArea();
    const int32_t middle = plot.bottom - 25; // below the bars' tops at 0.5
    EXPECT_TRUE(Lit(YPoint{plot.left, middle}));
    // Bar 0 ends at plot left + 49, bar 1 begins at + 50 in the other fill.
    EXPECT_NE(At(YPoint{plot.left + 49, middle}), At(YPoint{plot.left + 50, middle}));
    // Both ends of bar 0 have the same fill, so the change of colour at + 50 is the boundary
    // between bars and not a gradient within one.
    EXPECT_EQ(At(YPoint{plot.left + 49, middle}), At(YPoint{plot.left, middle}));
    EXPECT_TRUE(Lit(YPoint{plot.right, middle}));
    // A value equal to the base value is one pixel high, on the base row.
    values[3] = 0.0f;
    // The value was written straight into the vector, past the graph, so the repaint must be asked
    // for.
    e.Invalidate();
    Shoot();
    // Bar 3 covers offsets 150 to 199, and 175 is inside it.
    EXPECT_TRUE(Lit(YPoint{plot.left + 175, plot.bottom}));
    EXPECT_FALSE(Lit(YPoint{plot.left + 175, plot.bottom - 1}));
    WriteArtefact(shot, "bar-graph-harmonics.png");

    // 256 bars in 400 pixels: nothing drawn, no input.
    Show(400, 256);
    // 400 pixels for 256 bars is about 1.56 pixels a bar. The plot rectangle of the first editor
    // still applies because both have the same size.
    for (int32_t x = plot.left; x <= plot.right; x += 7)
        EXPECT_FALSE(Lit(YPoint{x, middle})) << x;
    Press(YPoint{plot.left + 10, plot.top + 10}, ywin::Button::Left);
    backend->ButtonUp(ywin::Button::Left);
    Settle();
    // An offset of 10 pixels at 1.56 pixels a bar would be bar 6, the one a press would have
    // changed.
    EXPECT_EQ(values[6], 0.5f);
}

TEST_F(YBarGraphTest, MissingPointersOrAnEmptyRangeGiveNoBarsAndACountAboveTheArrayIsHeld)
{
    struct Case
    {
        bool values, count;
        int32_t n;
        double yMax;
        bool drawn;
    };
    // The third case has an empty range: it has bars but no height to draw them in. The fourth is
    // held to 256 bars, which are again too narrow for 400 pixels.
    const Case cases[] = {{false, true, 8, 1.0, false},
                          {true, false, 8, 1.0, false},
                          {true, true, 8, 0.0, false},
                          {true, true, 100000, 1.0, false},
                          {true, true, 8, 1.0, true}};
    for (const Case& c : cases)
    {
        Harmonics bars;
        // Exactly as long as the array bound: a count of 100000 taken as it stands would read far
        // past its end.
        std::vector<float> data(256, 0.5f);
        int32_t n = c.n;
        bars.values = c.values ? data.data() : nullptr;
        bars.count = c.count ? &n : nullptr;
        bars.yMax = c.yMax;
        // Only a missing pointer makes the count 0; an empty range hides the bars without changing
        // their number.
        EXPECT_EQ(bars.BarCount() == 0, !c.values || !c.count);
        EXPECT_LE(bars.BarCount(), 256);
        YGraphEditor& e = MakePlot(400, 100, 0);
        e.xLabelSpacing = e.yLabelSpacing = 100000;
        e.AddGraph(&bars, true);
        Shoot();
        const YRectangle plot = e.GetPlotArea();
        EXPECT_EQ(Lit(YPoint{plot.left + 20, plot.bottom - 10}), c.drawn) << c.n << " " << c.yMax;
        // The editor refers to bars, a local of this pass, so it has to go first. The null keeps
        // the fixture from holding a deleted editor.
        delete editor;
        editor = nullptr;
    }
}

TEST_F(YBarGraphTest, LeftDrawsTheValueUnderTheMouseRightResetsEveryBarPassed)
{
    BarChanges changes;
    graph.onChange.AddHandler(&changes, &BarChanges::Changed);
    YGraphEditor& e = Show(400, 8);
    // Has to follow Show, which switches the flag off.
    graph.SetFlag(YGraph::InteractiveFlag, true);
    const YRectangle plot = e.GetPlotArea();
    Press(YPoint{plot.left + 10, plot.top}, ywin::Button::Left);
    EXPECT_FLOAT_EQ(values[0], 1.0f);
    MoveTo(YPoint{plot.left + 60, plot.bottom});
    // The plot has 100 rows and the value falls by 1/100 per row from 1 at the top. The bottom row
    // is row 99, so it gives 0.01 and not 0.
    EXPECT_NEAR(values[1], 1.0 - 99.0 / 100.0, 1e-6);
    backend->ButtonUp(ywin::Button::Left);
    Settle();
    // Bars are posted as the drag reaches them, once each here.
    EXPECT_EQ(changes.bars, (std::vector<int>{0, 1}));
    // A plain move changes nothing.
    MoveTo(YPoint{plot.left + 110, plot.top + 10});
    EXPECT_EQ(values[2], 0.5f);
    Press(YPoint{plot.left + 110, plot.top + 10}, ywin::Button::Right);
    // One move per bar: the press at 110 is in bar 2, and offsets 160 to 360 in steps of 50 are in
    // bars 3 to 7.
    for (int32_t x = 160; x <= 360; x += 50)
        MoveTo(YPoint{plot.left + x, plot.top + 10});
    backend->ButtonUp(ywin::Button::Right);
    Settle();
    for (int32_t i = 2; i <= 7; ++i)
        EXPECT_EQ(values[i], 0.0f) << i;
    EXPECT_EQ(changes.bars, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}
} // namespace

namespace
{
using Steps = YBarGraph<YStepSequencerGraphBase>;

// An owner of a step graph that records the steps whose type was posted.
struct StepOwner : YStepSequencerOwner
{
    // The handler keeps the address of types, which is already constructed when the constructor's
    // body runs.
    StepOwner() { OnStepTypeChange.AddHandler(&types, &BarChanges::Changed); }
    BarChanges types;
};

TEST_F(YBarGraphTest, DrawnStepsTakeTheSelectedTypeAndTellTheOwner)
{
    struct Case
    {
        bool generator, owner;
        int32_t type;
        int8_t expectedType;
        bool posted;
    };
    // A type of -1 means none is selected: values are drawn but types stay 0 and nothing is
    // posted. Without a generator there is no type to set, so the owner hears nothing either;
    // without an owner the type is still set.
    const Case cases[] = {{true, true, 3, 3, true},
                          {true, false, 3, 3, false},
                          {true, true, -1, 0, false},
                          {false, true, 3, 0, false}};
    for (const Case& c : cases)
    {
        YSignalGenerator generator;
        StepOwner owner;
        std::vector<float> steps(YSignalGenerator::MaxSteps, 0.0f);
        int32_t n = 4;
        Steps stepGraph;
        stepGraph.values = steps.data();
        stepGraph.count = &n;
        stepGraph.generator = c.generator ? &generator : nullptr;
        stepGraph.owner = c.owner ? &owner : nullptr;
        stepGraph.currentStepType = c.type;
        // The range becomes -1 to 1, so one of the 100 rows is worth 0.02.
        stepGraph.yMin = -1.0;
        YGraphEditor& e = MakePlot(400, 100, 0);
        e.AddGraph(&stepGraph, true);
        Shoot();
        const YRectangle plot = e.GetPlotArea();
        // A press at the top of step 1, dragged to the bottom of step 2.
        Press(YPoint{plot.left + 150, plot.top}, ywin::Button::Left);
        MoveTo(YPoint{plot.left + 250, plot.bottom});
        backend->ButtonUp(ywin::Button::Left);
        Settle();
        EXPECT_FLOAT_EQ(steps[1], 1.0f);
        // The bottom row is row 99: 1 - 99 * 0.02 = -0.98.
        EXPECT_NEAR(steps[2], -1.0 + 2.0 / 100.0, 1e-6);
        EXPECT_EQ(steps[0], 0.0f);
        EXPECT_EQ(generator.StepTypes[1], c.expectedType);
        EXPECT_EQ(generator.StepTypes[2], c.expectedType);
        EXPECT_EQ(generator.StepTypes[0], 0);
        EXPECT_EQ(owner.types.bars, (c.posted ? std::vector<int>{1, 2} : std::vector<int>{}))
            << c.generator << c.owner << c.type;
        // Outside the steps nothing is written.
        stepGraph.SetStep(-1, 0.5);
        stepGraph.SetStep(YSignalGenerator::MaxSteps, 0.5);
        delete editor;
        editor = nullptr;
    }
}

// The labels of the axis as (text, position) pairs.
std::vector<std::pair<std::string, double>> Labels(YAxisRendererList& axis)
{
    std::vector<std::pair<std::string, double>> labels;
    for (YAxisRendererLabel* label : axis.labels)
        labels.emplace_back(Ascii(label->content.GetText()), label->position);
    return labels;
}

TEST_F(YBarGraphTest, TheNumberedAxisLabelsEveryBarBoundaryOnBothHarmonicsEditors)
{
    YHarmonicsGraphs set;
    EXPECT_TRUE(set.magnitudes.IsInteractive() && set.magnitudes.IsVisible());
    EXPECT_FALSE(set.phases.IsOverlay() || set.phases.IsOnTop());
    EXPECT_EQ(set.magnitudes.count, nullptr);
    EXPECT_EQ(set.axis.labels.Count(), 0);
    EXPECT_FALSE(set.axis.grid);
    YGraphEditor& first = MakePlot(400, 100);
    YGraphEditor second(&window, "Phases");
    set.magnitudesEditor = &first;
    set.phasesEditor = &second;
    struct Case
    {
        int32_t count;
        std::vector<std::pair<std::string, double>> labels;
    };
    // A count of n gives n + 1 labels at k / n, since boundaries are numbered and not bars. Zero
    // and negative counts leave the single label 0. Quarters are exact in binary, so the positions
    // can be compared without a tolerance.
    const Case cases[] = {{4, {{"0", 0.0}, {"1", 0.25}, {"2", 0.5}, {"3", 0.75}, {"4", 1.0}}},
                          {1, {{"0", 0.0}, {"1", 1.0}}},
                          {0, {{"0", 0.0}}},
                          {-5, {{"0", 0.0}}}};
    for (const Case& c : cases)
    {
        // Cleared in each pass, so that the checks below prove this call set both editors and not
        // an earlier one.
        first.bottomRenderer = second.bottomRenderer = nullptr;
        set.UpdateHarmonicsAxis(c.count);
        EXPECT_EQ(Labels(set.axis), c.labels) << c.count;
        EXPECT_EQ(first.bottomRenderer, &set.axis);
        EXPECT_EQ(second.bottomRenderer, &set.axis);
    }
    // Drawn: the labels of 8 bars stand on the bars' boundaries, 50 pixels apart.
    int32_t harmonics = 8;
    std::vector<float> magnitudes(256, 0.5f);
    set.magnitudes.values = magnitudes.data();
    set.magnitudes.count = &harmonics;
    first.AddGraph(&set.magnitudes, true);
    set.UpdateHarmonicsAxis(harmonics);
    Shoot();
    const YRectangle plot = first.GetPlotArea();
    std::vector<int32_t> inked;
    const YRectangle& client = first.GetClientRect();
    // Looks for label ink below the plot and notes each column at most once, as an offset from the
    // plot's left edge.
    for (int32_t x = plot.left; x <= plot.right; ++x)
        for (int32_t y = plot.bottom + 2; y <= client.bottom; ++y)
            if (!IsBackground(YPoint{x, y}))
            {
                inked.push_back(x - plot.left);
                break;
            }
    // Some ink near every inner boundary (each label is centred on its boundary).
    for (int32_t k = 1; k < 8; ++k)
        EXPECT_NE(std::find_if(inked.begin(), inked.end(),
                               [&](int32_t x) { return std::abs(x - 50 * k) <= 4; }),
                  inked.end())
            << k;
    // Without the grid flag the editor subdivides every label step itself.
    EXPECT_EQ(first.xGridPositions.size(), 7u + 8u * 3u);
    // The editor refers to set.magnitudes and set.axis, which are locals, so it's deleted before
    // they are destroyed.
    delete editor;
    editor = nullptr;
}

TEST_F(YBarGraphTest, TheStepBaseMovesTheBarsAndTheAxis)
{
    YSignalGenerator generator;
    std::vector<float> steps(YSignalGenerator::MaxSteps, 0.0f);
    int32_t n = 4;
    Steps stepGraph;
    stepGraph.values = steps.data();
    stepGraph.count = &n;
    stepGraph.yMin = -1.0;
    stepGraph.ownColor = YColor::FromRGBA(255, 0, 0, 255);
    YAxisRendererPercents percents;
    YFont readable;
    LoadByPath(readable, DejaVuSansPath);
    readable.SetSize(11, 0);
    // Points the shared style at a local font; it is reset at the end of the test, before the font
    // is destroyed.
    graphStyle.shown = &readable;
    // The odd height gives the value 0 a row of its own: row 50 of 101, with 50 rows on either
    // side.
    YGraphEditor& e = MakePlot(400, 101, YGraphEditor::LeftLabels);
    e.AddGraph(&stepGraph, true);
    struct Case
    {
        bool generator;
        uint8_t lowest;
        double base, yMin;
        std::vector<std::string> labels;
        bool bottomLit;
    };
    const std::vector<std::string> half{"0%", "20%", "40%", "60%", "80%", "100%"};
    const std::vector<std::string> whole{"-100%", "-80%", "-60%", "-40%", "-20%", "0%",
                                         "20%",   "40%",  "60%",  "80%",  "100%"};
    // The base moves to -1 only with a generator whose StepBaseLowest is set. The last case sets
    // it but passes no generator and gets the same result as a base of 0.
    const Case cases[] = {{true, 1, -1.0, 0.0, half, true},
                          {true, 0, 0.0, -1.0, whole, false},
                          {false, 1, 0.0, -1.0, whole, false}};
    for (const Case& c : cases)
    {
        generator.StepBaseLowest = c.lowest;
        stepGraph.generator = c.generator ? &generator : nullptr;
        YApplyStepBase(stepGraph, e, percents);
        EXPECT_EQ(stepGraph.baseValue, c.base);
        EXPECT_EQ(e.yRange[0], c.yMin);
        EXPECT_EQ(e.yRange[1], 1.0);
        EXPECT_EQ(e.leftRenderer, &percents);
        std::vector<std::string> texts;
        for (const auto& label : Labels(percents))
            texts.push_back(label.first);
        // A step at 0 stands half way up in all cases, which reads as 50% on the short scale and
        // as 0% on the long one.
        EXPECT_EQ(texts, c.labels);
        Shoot();
        // Steps at 0: from the bottom with the base on -1, one row at the middle without.
        const YRectangle plot = e.GetPlotArea();
        // Red must exceed blue as well, so grey pixels, whose channels are equal, don't count as a
        // bar.
        auto red = [&](int32_t y)
        {
            const YColor p = At(YPoint{plot.left + 50, y});
            return p.red > 60 && p.red > p.blue;
        };
        EXPECT_EQ(red(plot.bottom - 10), c.bottomLit);
        EXPECT_TRUE(red(plot.top + 50));
        // One row below the middle tells the two apart: a bar from -1 goes on downward, a bar on
        // base 0 is one row high.
        EXPECT_EQ(red(plot.top + 51), c.bottomLit);
        if (c.lowest == 1 && c.generator)
            WriteArtefact(shot, "bar-graph-steps-from-the-lowest.png");
    }
    delete editor;
    editor = nullptr;
    graphStyle.shown = nullptr;
}
} // namespace
