/*
 * Simulated mouse presses on a graph in a plot editor check that listening swaps the equalizer's
 * main filters for one band-pass and that the release brings the former number of sections back.
 * The pointer's column sets the frequency and its row the Q, and both are read from the
 * equalizer's own auto-listen state. Each press needs its release before the next one starts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "editor/equalizer/YAutoListenGraph.h"
#include "tests/equalizer/EqualizerTestSupport.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/graphs/GraphEditorFixture.h"
#include "values/YValueText.h"

namespace
{
class YAutoListenGraphTest : public GraphEditorTest
{
protected:
    YAutoListenGraphTest() : listen(&effect.equalizer)
    {
        effect.Prepare(0);
        effect.SetBand(2, yeqtest::MakeBand(FilterType::Peak, 1000.0, 6.0, 1.0));
    }
    YGraphEditor& Show()
    {
        YGraphEditor& e = MakePlot(300, 100, 0);
        e.AddGraph(&listen, true);
        return e;
    }
    void Press(YPoint p, bool shift)
    {
        // Shift is down only around the button press, so the checks that follow also show that
        // listening goes on after the key is let go.
        Hold(ywin::VK_SHIFT, shift);
        MoveTo(p);
        backend->ButtonDown(ywin::Button::Left);
        Settle();
        Hold(ywin::VK_SHIFT, false);
    }
    void Release()
    {
        backend->ButtonUp(ywin::Button::Left);
        Settle();
    }
    const YEqualizerFilterSet& Filters() { return effect.equalizer.GetFilters(); }

    // Declared before the graph, which keeps a pointer to this equalizer: members are built in
    // this order and destroyed in reverse.
    yeqtest::EqualizerEffect effect;
    YAutoListenGraph listen;
};

TEST_F(YAutoListenGraphTest, APressListensOnlyWithAutoListenOrShiftAndTheReleaseRestores)
{
    YGraphEditor& e = Show();
    const YRectangle plot = e.GetPlotArea();
    // Taken as a number before the first press, since the set itself changes while listening.
    const int32_t sections = Filters().main.count;
    const YPoint middle{plot.left + 150, plot.top + 50};
    Press(middle, false);
    EXPECT_FALSE(listen.IsListening());
    EXPECT_FALSE(effect.equalizer.autoListen.bandActive);
    Release();

    Press(middle, true);
    EXPECT_TRUE(listen.IsListening());
    EXPECT_TRUE(effect.equalizer.autoListen.bandActive);
    // The plot's 300 columns span three decades, so column 150 gives 20 x 10^(450/299), about 640
    // Hz.
    EXPECT_NEAR(effect.equalizer.autoListen.frequency,
                std::pow(10.0, std::log10(20.0) + 3.0 * 150.0 / 299.0),
                1e-6 * effect.equalizer.autoListen.frequency);
    EXPECT_EQ(Filters().main.count, 1);
    EXPECT_EQ(Filters().main.sections[0].type, FilterType::BandPass);
    // The information text names the frequency and its note.
    Settle();
    const std::string info = Ascii(e.GetInfoText());
    EXPECT_NE(info.find('\n'), std::string::npos) << info;
    EXPECT_EQ(info.substr(0, info.find('\n')),
              Ascii(YFormatFrequency(effect.equalizer.autoListen.frequency)));

    // A drag to the top-right corner listens at 20 kHz with Q 0.05.
    MoveTo(YPoint{plot.right + 20, plot.top - 3});
    // The pointer is outside the plot here, and both values stop at the range's ends.
    EXPECT_NEAR(effect.equalizer.autoListen.frequency, 20000.0, 1e-6);
    EXPECT_NEAR(YEqualizerBase::QOfSetting(effect.equalizer.autoListen.qSetting), 0.05, 1e-12);
    Release();
    EXPECT_FALSE(listen.IsListening());
    EXPECT_FALSE(effect.equalizer.autoListen.bandActive);
    EXPECT_EQ(Filters().main.count, sections);

    // With auto-listen enabled no Shift is needed.
    effect.equalizer.autoListen.enabled = true;
    // The opposite corner gives the other ends, 20 Hz and Q 10.
    Press(YPoint{plot.left, plot.bottom}, false);
    EXPECT_TRUE(listen.IsListening());
    EXPECT_NEAR(effect.equalizer.autoListen.frequency, 20.0, 1e-9);
    EXPECT_NEAR(YEqualizerBase::QOfSetting(effect.equalizer.autoListen.qSetting), 10.0, 1e-12);
    Release();
}
} // namespace
