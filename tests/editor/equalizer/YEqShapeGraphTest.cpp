#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "editor/equalizer/YEqShapeGraph.h"
#include "equalizer/YHeldLock.h"
#include "foundation/YSynchronizer.h"
#include "tests/editor/CurveTestSupport.h"
#include "tests/equalizer/EqualizerTestSupport.h"

namespace
{
using namespace yeqtest;

TEST(YEqShapeGraphTest, IsTheMagnitudeTheProcessorAppliesInEveryMode)
{
    struct Case
    {
        int32_t mode;
        double dryWet;
        int32_t upsampling;
        double tolerance;
    };
    const Case cases[] = {
        {0, 1.0, 1, 0.02}, {1, 1.0, 1, 0.02}, {1, 0.6, 1, 0.02},
        {1, 1.0, 2, 0.02}, {2, 1.0, 1, 0.1},  {2, 0.5, 1, 0.1},
    };
    const int32_t length = 1 << 17;
    for (const Case& c : cases)
    {
        EqualizerEffect effect(Rate);
        effect.equalizer.upsamplingFactor = c.upsampling;
        effect.Prepare(c.mode, c.dryWet);
        SetEightBands(effect);
        YEqShapeGraph curve(&effect.equalizer);
        ASSERT_TRUE(curve.TakeCopy());
        EXPECT_TRUE(curve.Copy().highPassActive);
        EXPECT_TRUE(curve.Copy().lowPassActive);
        EXPECT_EQ(curve.Copy().magnitudes, nullptr);
        const std::vector<double> measured = MeasuredDb(effect, length);
        // The frequencies of the columns of a 560-pixel plot, each at its nearest bin.
        int32_t compared = 0;
        for (int32_t column = 0; column < 560; ++column)
        {
            const double x = YEqualizerBase::MinFrequencyLog +
                             (YEqualizerBase::MaxFrequencyLog - YEqualizerBase::MinFrequencyLog) *
                                 column / 559.0;
            const auto bin = static_cast<size_t>(std::lround(std::pow(10.0, x) * length / Rate));
            if (measured[bin] < -60.0)
                continue;
            const double f = Rate * static_cast<double>(bin) / length;
            EXPECT_NEAR(curve.GetValue(std::log10(f)), measured[bin], c.tolerance)
                << "mode " << c.mode << " dry/wet " << c.dryWet << " x" << c.upsampling << " at "
                << f << " Hz";
            ++compared;
        }
        EXPECT_GT(compared, 500);
    }
}
} // namespace

namespace
{
TEST(YEqShapeGraphTest, FlatWithoutBandsDryWetPeakAndGainRange)
{
    EqualizerEffect effect(Rate);
    effect.Prepare(2, 0.5);
    effect.ClearBands();
    YEqShapeGraph curve(&effect.equalizer);
    ASSERT_TRUE(curve.TakeCopy());
    for (const double f : {20.0, 1000.0, 19000.0})
        EXPECT_NEAR(curve.GetValue(std::log10(f)), 0.0, 1e-12) << f;
    // A +12 dB peak at dry/wet 0.5 in the FFT mode: 20 log10(0.5 x 10^(12/20) + 0.5).
    effect.SetBand(3, MakeBand(FilterType::Peak, 1000.0, 12.0, 1.0));
    ASSERT_TRUE(curve.TakeCopy());
    EXPECT_NEAR(curve.GetValue(3.0), 20.0 * std::log10(0.5 * std::pow(10.0, 0.6) + 0.5), 1e-6);
    EXPECT_NEAR(curve.GetValue(3.0), 7.9, 0.05);

    struct Range
    {
        const double* pointer;
        double expected;
    };
    const double twelve = 12.0;
    for (const Range& r : {Range{nullptr, YEqualizerBase::MaxGain}, Range{&twelve, 12.0}})
    {
        curve.gainRange = r.pointer;
        double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
        curve.GetRanges(xmin, xmax, ymin, ymax);
        EXPECT_DOUBLE_EQ(xmin, std::log10(20.0));
        EXPECT_DOUBLE_EQ(xmax, std::log10(20000.0));
        EXPECT_EQ(ymin, -r.expected);
        EXPECT_EQ(ymax, r.expected);
    }
}

TEST(YEqShapeGraphTest, TheCopyNeverWaitsAndKeepsThePreviousSetWhileARebuildRuns)
{
    EqualizerEffect effect(Rate);
    effect.Prepare(0);
    effect.ClearBands();
    YEqShapeGraph curve(&effect.equalizer);
    ASSERT_TRUE(curve.TakeCopy());
    {
        YSynchronizerLocker locked(effect.equalizer.modelLock);
        effect.equalizer.bands[0]->y = 9.0;
        effect.equalizer.bands[0]->enabled = true;
    }
    std::atomic<bool> held{false}, release{false};
    // Another thread holds the processing lock and the model lock, as a state load does.
    std::thread holder(
        [&]
        {
            YHeldLock processing(effect.equalizer.processingLock, YSynchronizer::Infinite);
            YHeldLock model(effect.equalizer.modelLock, YSynchronizer::Infinite);
            held = true;
            for (int32_t i = 0; i < 500 && !release; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        });
    while (!held)
        std::this_thread::yield();
    // A rebuild on a third thread takes the rebuild lock and waits for the model.
    std::thread rebuilder([&] { effect.equalizer.UpdateFilters(); });
    bool refused = false;
    for (int32_t i = 0; i < 2000 && !refused; ++i)
    {
        refused = !curve.TakeCopy();
        if (!refused)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(refused);
    for (int32_t paint = 0; paint < 10; ++paint)
    {
        curve.TakeCopy();
        EXPECT_NEAR(curve.GetValue(3.0), 0.0, 1e-12) << paint;
    }
    // The locks were never waited for: the holder still holds them.
    EXPECT_FALSE(release.load());
    release = true;
    holder.join();
    rebuilder.join();
    ASSERT_TRUE(curve.TakeCopy());
    EXPECT_GT(curve.Copy().main.count, 0);
}

// The editor repaints the curve for the analyzer many times a second with the same bands, and
// the curve gives the values it worked out before; every change of a band between two paints
// shows at the next one, at the columns already shown too. The reference is the cookbook's
// peak design, in the Normal mode.
TEST(YEqShapeGraphTest, EveryChangeBetweenPaintsShowsAtTheColumnsAlreadyShown)
{
    struct Step
    {
        const char* name;
        double frequency;
        double gain;
        double q;
    };
    const Step steps[] = {
        {"a peak", 1000.0, 6.0, 1.0},
        {"the same peak again", 1000.0, 6.0, 1.0},
        {"a higher gain", 1000.0, 12.0, 1.0},
        {"a cut", 1000.0, -6.0, 1.0},
        {"another frequency", 3000.0, -6.0, 1.0},
        {"another width", 3000.0, -6.0, 4.0},
    };
    const double frequencies[] = {200.0, 1000.0, 2500.0, 3000.0, 12000.0};
    EqualizerEffect effect(Rate);
    effect.Prepare(0);
    effect.ClearBands();
    YEqShapeGraph curve(&effect.equalizer);
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        effect.SetBand(3, MakeBand(FilterType::Peak, step.frequency, step.gain, step.q));
        ASSERT_TRUE(curve.TakeCopy());
        for (int32_t paint = 0; paint < 2; ++paint)
            for (const double f : frequencies)
                EXPECT_NEAR(curve.GetValue(std::log10(f)),
                            20.0 * std::log10(std::abs(Response(
                                       Design{FilterType::Peak, step.gain, step.frequency, step.q},
                                       Rate, f))),
                            1e-6)
                    << "paint " << paint << " at " << f << " Hz";
    }
}

// The curve shows the bands as the editor or the host wrote them. A change made on the
// processing thread is rebuilt for the audio at its next block, and a ramp's step reaches only
// the filters; the curve shows the written band at once, the response the audio settles on,
// in every mode. The reference is the cookbook's peak design.
TEST(YEqShapeGraphTest, ShowsTheWrittenBandsNotARampStepNorTheLastRebuild)
{
    const double frequencies[] = {200.0, 1000.0, 3000.0};
    constexpr int32_t Gain = 3 * YEqualizerBase::ParametersPerBand + 2;
    for (const int32_t mode : {0, 1, 2})
    {
        SCOPED_TRACE(mode);
        EqualizerEffect effect(Rate);
        effect.Prepare(mode);
        effect.ClearBands();
        effect.SetBand(3, MakeBand(FilterType::Peak, 1000.0, 6.0, 1.0));
        // This thread processes from here on: its changes wait for the next block.
        RunThrough(effect, Noise(4096));
        effect.equalizer.SetBandRamp(Gain, (-6.0 + 24.0) / 48.0);
        effect.SetBand(3, MakeBand(FilterType::Peak, 1000.0, 12.0, 1.0));
        EXPECT_NEAR(ResponseDb(effect.equalizer, 1000.0), 6.0, 1e-9) << "not rebuilt yet";
        YEqShapeGraph curve(&effect.equalizer);
        ASSERT_TRUE(curve.TakeCopy());
        // The Linear-phase mode runs a half-gain peak backwards and forwards.
        const auto expected = [&](double f)
        {
            if (mode == 1)
                return 40.0 * std::log10(std::abs(
                                  Response(Design{FilterType::Peak, 6.0, 1000.0, 1.0}, Rate, f)));
            return 20.0 * std::log10(std::abs(
                              Response(Design{FilterType::Peak, 12.0, 1000.0, 1.0}, Rate, f)));
        };
        const auto expectTheWrittenBand = [&](const char* when)
        {
            for (const double f : frequencies)
                EXPECT_NEAR(curve.GetValue(std::log10(f)), expected(f), 1e-6)
                    << when << " at " << f << " Hz";
        };
        expectTheWrittenBand("before the next block");

        RunThrough(effect, Noise(4096));
        EXPECT_NEAR(ResponseDb(effect.equalizer, 1000.0), -6.0, 1e-9) << "the audio's ramp";
        ASSERT_TRUE(curve.TakeCopy());
        expectTheWrittenBand("while the audio ramps");

        effect.equalizer.SetBandRamp(Gain, std::numeric_limits<double>::quiet_NaN());
        effect.equalizer.UpdateFilters();
        RunThrough(effect, Noise(4096));
        ASSERT_TRUE(curve.TakeCopy());
        expectTheWrittenBand("once the ramp ended");
        EXPECT_NEAR(ResponseDb(effect.equalizer, 1000.0), 12.0, 1e-9) << "the audio settled";
    }
}
} // namespace
