/*
 * Builds an equalizer effect and its graph companion with no plug-in window around them and checks
 * that the companion's graphs are views of the effect's model. The first test reads ranges, pass
 * line pointers and axis labels directly; the second puts a pass line into a plot and drags it
 * while another thread holds the model lock. The effect is prepared before the graphs are read,
 * and a plot has to go before the graphs it draws.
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
#include "tests/equalizer/EqualizerTestSupport.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/graphs/GraphEditorFixture.h"

namespace
{
class EqualizerGraphsTest : public GraphEditorTest
{
protected:
    EqualizerGraphsTest() : graphs(&effect.equalizer) { effect.Prepare(0); }
    ~EqualizerGraphsTest() override
    {
        // The editor still points at graphs.highPass, and this class's members are destroyed
        // before the base class's part, so the editor has to go here.
        delete editor;
        editor = nullptr;
    }

    yeqtest::EqualizerEffect effect;
    YEqualizerGraphs graphs;
};

TEST_F(EqualizerGraphsTest, TheCompanionHoldsTheModelsViews)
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
        // Nine labels span the axis from 0 to 1: "0 dB" is number 4 and stands at 0.5.
        EXPECT_DOUBLE_EQ(graphs.gainAxis.labels[i]->position, i / 8.0);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"-24 dB", "-18 dB", "-12 dB", "-6 dB", "0 dB",
                                               "6 dB", "12 dB", "18 dB", "24 dB"}));
}

TEST_F(EqualizerGraphsTest, DraggingAPassLineWritesTheFrequencyUnderTheModelLock)
{
    YEqualizerBase& model = effect.equalizer;
    YGraphEditor& e = MakePlot(300, 100, 0);
    graphs.highPass.SetFlags(YGraph::InteractiveFlag | YGraph::VisibleFlag);
    e.AddGraph(&graphs.highPass, true);
    const YRectangle plot = e.GetPlotArea();
    MoveTo(YPoint{plot.left + 1, plot.top + 50});
    backend->ButtonDown(ywin::Button::Left);
    Settle();
    // Another thread holds the model lock while the user drags: the move waits for it.
    std::atomic<bool> held{false};
    double seenWhileHeld = 0.0;
    const double before = model.highPassX;
    std::thread rebuild(
        [&]
        {
            YSynchronizerLocker locked(model.modelLock);
            held = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            seenWhileHeld = model.highPassX;
        });
    // The drag starts once the lock is surely held; otherwise the move could finish before the
    // other thread takes it.
    while (!held)
        std::this_thread::yield();
    MoveTo(YPoint{plot.left + 150, plot.top + 50});
    // Joining first makes the plain double seenWhileHeld readable here. A move that wrote without
    // the lock would have shown up in it during the 150 ms.
    rebuild.join();
    backend->ButtonUp(ywin::Button::Left);
    Settle();
    EXPECT_EQ(seenWhileHeld, before);
    // A plot 300 wide has 299 steps for three decades, so the pixel at 150 gives about 1.301 +
    // 1.505 = 2.806, near 640 Hz.
    EXPECT_NEAR(model.highPassX, std::log10(20.0) + 3.0 * 150.0 / 299.0, 1e-9);
}
} // namespace
