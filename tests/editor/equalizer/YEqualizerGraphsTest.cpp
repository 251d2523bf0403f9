/*
 * Checks that the graphs built around an equalizer model work on that model's own values, then
 * drives them in a plot. Each test gets its own effect and a companion object bound to the
 * effect's equalizer, so expectations can compare addresses as well as numbers. One test reads
 * ranges, flags and labels with no plot at all, one drags a line while a second thread holds the
 * model lock, and one takes a screenshot and samples its pixels. The tests with a plot create it
 * with MakePlot, add the graphs by address and call Settle before they look at the result.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "editor/equalizer/YEqualizerGraphs.h"
#include "foundation/YSynchronizer.h"
#include "tests/editor/CurveTestSupport.h"
#include "tests/equalizer/EqualizerTestSupport.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/graphs/GraphEditorFixture.h"

namespace
{
class YEqualizerGraphsTest : public GraphEditorTest
{
protected:
    YEqualizerGraphsTest() : graphs(&effect.equalizer) { effect.Prepare(0); }
    // The plot holds the graphs by address, and members are destroyed only after this body has
    // run, so the editor has to go here, while the graphs still exist. Clearing the pointer leaves
    // no stale address for the base destructor, which runs last.
    ~YEqualizerGraphsTest() override
    {
        delete editor;
        editor = nullptr;
    }

    // Must stay declared before the graphs: members are initialised in this order, and the graphs
    // take the address of the effect's equalizer.
    yeqtest::EqualizerEffect effect;
    YEqualizerGraphs graphs;
};

TEST_F(YEqualizerGraphsTest, TheCompanionHoldsTheModelsViews)
{
    YEqualizerBase& model = effect.equalizer;
    // Both curves are views of the model, over the full frequency range and the gain range.
    for (YEqualizerCurveGraph* curve : {&graphs.curve, &graphs.secondCurve})
    {
        double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        curve->GetRanges(x0, x1, y0, y1);
        EXPECT_DOUBLE_EQ(x0, std::log10(20.0));
        EXPECT_DOUBLE_EQ(x1, std::log10(20000.0));
        EXPECT_EQ(y0, -YEqualizerBase::MaxGain);
        EXPECT_EQ(y1, YEqualizerBase::MaxGain);
    }
    const double twelve = 12.0;
    // One value sets both ends of the range: 12.0 gives -12 to 12 on both curves.
    graphs.SetGainRange(&twelve);
    for (YEqualizerCurveGraph* curve : {&graphs.curve, &graphs.secondCurve})
    {
        double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        curve->GetRanges(x0, x1, y0, y1);
        EXPECT_EQ(y0, -12.0);
        EXPECT_EQ(y1, 12.0);
    }
    // The pass lines stand on the model's frequencies, made with every flag cleared.
    EXPECT_EQ(graphs.highPass.value, &model.highPassX);
    EXPECT_EQ(graphs.lowPass.value, &model.lowPassX);
    EXPECT_EQ(graphs.highPass.GetFlags(), 0u);
    EXPECT_EQ(graphs.lowPass.GetFlags(), 0u);
    EXPECT_DOUBLE_EQ(graphs.highPass.ValueToPosition(model.highPassX), 0.0);
    EXPECT_DOUBLE_EQ(graphs.lowPass.ValueToPosition(model.lowPassX), 1.0);
    // The gain axis: -24 dB to 24 dB in steps of 6, evenly placed.
    std::vector<std::string> texts;
    for (int32_t i = 0; i < graphs.gainAxis.labels.Count(); ++i)
    {
        texts.push_back(Ascii(graphs.gainAxis.labels[i]->content.GetText()));
        // Nine labels leave eight gaps, so label 4, "0 dB", stands at 4 / 8 = 0.5.
        EXPECT_DOUBLE_EQ(graphs.gainAxis.labels[i]->position, i / 8.0);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"-24 dB", "-18 dB", "-12 dB", "-6 dB", "0 dB",
                                               "6 dB", "12 dB", "18 dB", "24 dB"}));
}

TEST_F(YEqualizerGraphsTest, DraggingAPassLineWritesTheFrequencyUnderTheModelLock)
{
    YEqualizerBase& model = effect.equalizer;
    YGraphEditor& e = MakePlot(300, 100, 0);
    // The line starts with its flags cleared, so it is made visible and interactive before it can
    // be dragged.
    graphs.highPass.SetFlags(YGraph::InteractiveFlag | YGraph::VisibleFlag);
    e.AddGraph(&graphs.highPass, true);
    const YRectangle plot = e.GetPlotArea();
    // The high-pass line rests at position 0, the left edge; the press lands one pixel inside it.
    MoveTo(YPoint{plot.left + 1, plot.top + 50});
    backend->ButtonDown(ywin::Button::Left);
    Settle();
    // Another thread holds the model lock while the user drags: the move waits for it.
    std::atomic<bool> held{false};
    double seenWhileHeld = 0.0;
    // Read before the second thread starts, so nothing else can be touching the model yet.
    const double before = model.highPassX;
    std::thread rebuild(
        [&]
        {
            YSynchronizerLocker locked(model.modelLock);
            held = true;
            // The pause gives the drag time to arrive while the lock is held. The value is read
            // after the pause and before the lock is released, so a write that ignored the lock
            // would show up as a changed number.
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            seenWhileHeld = model.highPassX;
        });
    // Without this wait the move could run before the thread has taken the lock, and the test
    // would prove nothing.
    while (!held)
        std::this_thread::yield();
    MoveTo(YPoint{plot.left + 150, plot.top + 50});
    // The join also makes it valid to read the plain double that the thread wrote.
    rebuild.join();
    backend->ButtonUp(ywin::Button::Left);
    Settle();
    EXPECT_EQ(seenWhileHeld, before);
    // 20 Hz to 20 kHz is three decades, and 300 columns have 299 steps between the first and the
    // last. Column 150 gives 1.30103 + 1.50502 = 2.80605, about 640 Hz.
    EXPECT_NEAR(model.highPassX, std::log10(20.0) + 3.0 * 150.0 / 299.0, 1e-9);
}

TEST_F(YEqualizerGraphsTest, TheCurveThePassLinesAndTheGainAxisShowInAnEditor)
{
    effect.Prepare(1);
    yeqtest::SetEightBands(effect);
    YFont readable;
    LoadByPath(readable, DejaVuSansPath);
    readable.SetSize(11, 0);
    graphStyle.shown = &readable;
    YGraphEditor& e = MakePlot(540, 300, YGraphEditor::BottomLabels | YGraphEditor::LeftLabels);
    const double low = std::log10(20.0), high = std::log10(20000.0);
    YAxisRendererFrequencyLog frequencies(low, high);
    e.bottomRenderer = &frequencies;
    e.leftRenderer = &graphs.gainAxis;
    graphs.curve.ownColor = YColor::FromRGBA(255, 0, 0, 255);
    for (YGraph* line :
         {static_cast<YGraph*>(&graphs.highPass), static_cast<YGraph*>(&graphs.lowPass)})
        line->SetFlags(YGraph::InteractiveFlag | YGraph::VisibleFlag);
    e.AddGraph(&graphs.curve, true);
    e.AddGraph(&graphs.highPass, false);
    e.AddGraph(&graphs.lowPass, false);
    e.Invalidate();
    Settle();
    YBitmap shot;
    LiveTest::Shot(window, shot);
    const YRectangle plot = e.GetPlotArea();
    const YPoint origin = e.GetOrigin();
    auto at = [&](int32_t x, int32_t y) { return shot.GetColor(origin.x + x, origin.y + y); };
    // The high-pass line at 30 Hz, the low-pass line at 16 kHz: white columns over the plot.
    for (double hertz : {30.0, 16000.0})
    {
        const int32_t column =
            plot.left +
            int32_t(std::lround((std::log10(hertz) - low) / 3.0 * (plot.right - plot.left)));
        int32_t lit = 0;
        for (int32_t y = plot.top; y <= plot.bottom; ++y)
            lit += at(column, y).green > 80 ? 1 : 0;
        // A quarter of the column may be dark. The curve is drawn in pure red, which has no green,
        // so its own colour does not count as lit.
        EXPECT_GT(lit, (plot.bottom - plot.top) * 3 / 4) << hertz;
    }
    // The curve: red above the 0 dB row at the +12 dB peak at 300 Hz, below it at -12 dB at
    // 3 kHz (the fill runs between the curve and the baseline).
    const int32_t zero = plot.top + (plot.bottom - plot.top) / 2;
    // A negative dy is above the 0 dB row. 12 dB is a quarter of the 48 dB range, so 40 rows fall
    // inside the fill when the plot is more than 160 rows high.
    auto redAt = [&](double hertz, int32_t dy)
    {
        const int32_t column =
            plot.left +
            int32_t(std::lround((std::log10(hertz) - low) / 3.0 * (plot.right - plot.left)));
        const YColor c = at(column, zero + dy);
        return c.red > c.blue;
    };
    EXPECT_TRUE(redAt(300.0, -40));
    EXPECT_FALSE(redAt(300.0, 40));
    EXPECT_TRUE(redAt(3000.0, 40));
    EXPECT_FALSE(redAt(3000.0, -40));
    WriteArtefact(shot, "equalizer-graphs-8-bands.png");
    // The font is a local of this test, so the style must let go of it before it is destroyed.
    graphStyle.shown = nullptr;
}
} // namespace
