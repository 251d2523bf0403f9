/*
 * Checks a level meter through its public calls alone: values go in with a sample count, and
 * powers, peaks, positions and label text are read back. The meter's time advances by those sample
 * counts and not by a clock, so decay and hold can be compared with closed formulas. Most
 * comparisons of peaks and counters are exact, while decays and positions get a tolerance. The
 * last test adds a second thread that feeds values while the first one resets.
 */
#include "analyzer/meters/YMeterValues.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "tests/foundation/TestStrings.h"

namespace
{

constexpr double Rate = 48000.0;
// The hold of 96000 samples is exactly 200 of these blocks, so its end falls on a block boundary
// and the tests can name the block where the peak drops.
constexpr int32_t Block = 480; // 10 ms

TEST(YMeterValues, SilenceAfterFullScaleDecaysByEEveryThirdOfASecondAndHoldsThePeakTwoSeconds)
{
    for (YMeterValues::Kind kind : {YMeterValues::PeakMeter, YMeterValues::GainReductionMeter})
    {
        const bool peakKind = kind == YMeterValues::PeakMeter;
        // Full scale and silence as the kind reads them: a gain meter shows 1 - gain.
        const double full = peakKind ? 1.0 : 0.0;
        // Feeding a gain meter 1.0 is its silence, since the reduction is then 0. With the inputs
        // swapped like this, both kinds must give the same powers and peaks below.
        const double silence = peakKind ? 0.0 : 1.0;
        YMeterValues meter(kind);
        meter.SetSampleRate(Rate);
        EXPECT_EQ(meter.GetHoldLength(0), 96000);
        // The coefficient is per sample and applies to power: over 0.3 * 48000 = 14400 samples it
        // multiplies up to e^-1.
        EXPECT_NEAR(meter.GetReleaseCoefficient(0), std::exp(-1.0 / (0.3 * Rate)), 1e-17);
        meter.SetValue(0, full, Block);
        // One block is enough to reach full power: a rise is taken at once, and only the fall is
        // smoothed. The floor is added to the squared value.
        EXPECT_EQ(meter.GetPower(0), 1.0 + YMeterValues::PowerFloor);
        // 250 blocks are 2.5 s, so the loop runs past the end of the hold and also sees the peak
        // stay down.
        for (int32_t blocks = 1; blocks <= 250; ++blocks)
        {
            meter.SetValue(0, silence, Block);
            const double t = blocks * Block / Rate;
            // e^(-t / 0.3) in power; the floor added per block is far below it.
            ASSERT_NEAR(meter.GetPower(0), std::exp(-t / 0.3), 1e-9 * std::exp(-t / 0.3))
                << kind << ", " << t << " s";
            // 2 s are 200 blocks: the 200th reaches the hold length and the peak drops.
            ASSERT_EQ(meter.GetPeak(0), blocks < 200 ? 1.0 : 0.0) << kind << ", " << t << " s";
        }
        // The shown maximum does not follow the hold: the peak fell to 0 at block 200, yet this
        // still reads full scale.
        EXPECT_EQ(meter.GetShownMaximum(), 1.0);
    }
}

TEST(YMeterValues, AnEqualValueKeepsCountingTheHoldAndALargerOneRestartsIt)
{
    YMeterValues meter(YMeterValues::PeakMeter);
    meter.SetSampleRate(Rate);
    meter.SetValue(0, 0.5, Block);
    // The block that sets a new peak does not count towards its own hold; counting starts with the
    // next one.
    EXPECT_EQ(meter.GetHoldCounter(0), 0);
    for (int32_t i = 1; i <= 3; ++i)
    {
        meter.SetValue(0, 0.5, Block);
        EXPECT_EQ(meter.GetHoldCounter(0), i * Block);
        EXPECT_EQ(meter.GetPeak(0), 0.5);
    }
    // A smaller value leaves the peak alone and counts on like an equal one: four blocks give 4 *
    // 480 = 1920, far from the 96000 that would drop the peak.
    meter.SetValue(0, 0.25, Block);
    EXPECT_EQ(meter.GetHoldCounter(0), 4 * Block);
    meter.SetValue(0, 0.75, Block);
    EXPECT_EQ(meter.GetHoldCounter(0), 0);
    EXPECT_EQ(meter.GetPeak(0), 0.75);
}

// Expected segments on a scale of 0 to 1. A peak meter's level bar runs from 0 up to the level, a
// gain meter's from the level up to 1, and the peak is a mark whose two ends coincide except at
// full scale's neighbours in rounding.
struct PositionCase
{
    const char* name;
    YMeterValues::Kind kind;
    double value;
    double levelFrom, levelTo, peakFrom, peakTo;
    double tolerance;
    const char* label;
};

TEST(YMeterValues, PositionsAndLabelsOfTheThreeKinds)
{
    const double quiet = std::pow(10.0, -12.5 / 20.0);
    // The floor is a power, so its root is an amplitude, and the position scale takes a root
    // again. A silent peak meter's bar therefore ends slightly above 0, while its peak mark, which
    // carries no floor, sits at 0.
    const double floorAmplitude = std::sqrt(YMeterValues::PowerFloor);
    // The two linear kinds place an amplitude at its square root: gain 0.25 stands at 0.5. The
    // logarithmic kind places decibels linearly above its floor, so gain 0.01, at -40 dB, is
    // clamped to 0 over a -20 dB floor although its label still reads -40.0. Labels carry three
    // significant digits: 20 * log10(0.25) = -12.04 becomes "-12.0".
    const PositionCase cases[] = {
        {"peak, full scale", YMeterValues::PeakMeter, 1.0, 0.0, 1.0, 1.0, 1.0, 1e-12, "0.00"},
        {"peak, -12.5 dB", YMeterValues::PeakMeter, quiet, 0.0, std::sqrt(quiet),
         std::sqrt(quiet), std::sqrt(quiet), 1e-12, "-12.5"},
        {"peak, silence", YMeterValues::PeakMeter, 0.0, 0.0, std::sqrt(floorAmplitude), 0.0, 0.0,
         1e-12, "silence"},
        // Gain 1: only the topmost segment, from = to = 1 within the power floor.
        {"gain reduction, gain 1", YMeterValues::GainReductionMeter, 1.0,
         std::sqrt(1.0 - floorAmplitude), 1.0, 1.0, 1.0, 1e-12, "0.00"},
        {"gain reduction, gain 0.25", YMeterValues::GainReductionMeter, 0.25, 0.5, 1.0, 0.5, 0.5,
         1e-9, "-12.0"},
        // -6.02 dB over a -20 dB floor: (20 - 6.02) / 20.
        {"logarithmic, gain 0.5", YMeterValues::GainReductionMeterLogarithmic, 0.5, 0.69897, 1.0,
         0.69897, 0.69897, 1e-5, "-6.02"},
        {"logarithmic, gain 0.01", YMeterValues::GainReductionMeterLogarithmic, 0.01, 0.0, 1.0,
         0.0, 0.0, 1e-9, "-40.0"},
        {"logarithmic, gain 1", YMeterValues::GainReductionMeterLogarithmic, 1.0, 1.0, 1.0, 1.0,
         1.0, 1e-6, "0.00"},
    };
    for (const PositionCase& c : cases)
    {
        // The -20 dB floor is passed to each kind, but the expected positions of the linear kinds
        // do not depend on it.
        YMeterValues meter(c.kind, -20.0);
        meter.SetSampleRate(Rate);
        meter.SetValue(2, c.value, Block);
        const YMeterValues::Positions p = meter.GetPositions(2);
        EXPECT_NEAR(p.levelFrom, c.levelFrom, c.tolerance) << c.name;
        EXPECT_NEAR(p.levelTo, c.levelTo, c.tolerance) << c.name;
        EXPECT_NEAR(p.peakFrom, c.peakFrom, c.tolerance) << c.name;
        EXPECT_NEAR(p.peakTo, c.peakTo, c.tolerance) << c.name;
        // The label call takes no channel, so the text has to reflect the value given to channel 2
        // alone.
        EXPECT_EQ(Ascii(meter.GetLabelText()), c.label) << c.name;
    }
}

TEST(YMeterValues, FeedBlockTakesTheLargestMagnitude)
{
    YMeterValues meter(YMeterValues::PeakMeter);
    // The largest magnitude is negative, so a maximum without the absolute value would find 0.3.
    // The NaN stands last, where a maximum that let it through would end as NaN.
    const std::vector<float> block = {0.1f, -0.7f, 0.3f, std::numeric_limits<float>::quiet_NaN()};
    meter.FeedBlock(1, block.data(), int32_t(block.size()));
    // The expected value is widened from float: double(0.7f) and the double 0.7 differ, and the
    // comparison is exact.
    EXPECT_EQ(meter.GetPeak(1), double(0.7f));
    // A null block claiming 4 samples must not advance the hold by 4, nor may an empty one touch
    // the peak.
    meter.FeedBlock(1, nullptr, 4);
    meter.FeedBlock(1, block.data(), 0);
    EXPECT_EQ(meter.GetPeak(1), double(0.7f));
    EXPECT_EQ(meter.GetHoldCounter(1), 0) << "an empty block is a peak of 0 over 0 samples";
}

TEST(YMeterValues, BadRatesCountsIndexesAndValuesAreIgnored)
{
    YMeterValues meter(YMeterValues::PeakMeter);
    meter.SetSampleRate(Rate);
    // Kept for exact comparison: a refused rate has to leave the earlier times as they were, not
    // fall back to defaults.
    const double release = meter.GetReleaseCoefficient(0);
    for (double rate : {0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity()})
    {
        meter.SetSampleRate(rate);
        EXPECT_EQ(meter.GetReleaseCoefficient(0), release) << rate;
        EXPECT_EQ(meter.GetHoldLength(0), 96000) << rate;
    }
    // Eight channels is the limit, so 8 is the first index past the end. Writing there must not
    // reach the shown maximum, and reading there gives 0.
    for (int32_t channel : {-1, 8, 1000})
    {
        meter.SetValue(channel, 0.9, Block);
        EXPECT_EQ(meter.GetShownMaximum(), 0.0) << channel;
        EXPECT_EQ(meter.GetPeak(channel), 0.0) << channel;
    }
    for (double value : {std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity()})
    {
        meter.SetValue(0, value, Block);
        EXPECT_EQ(meter.GetShownMaximum(), 0.0) << value;
        EXPECT_EQ(meter.GetPeak(0), 0.0) << value;
        // The power feeds back into its own decay, so a single NaN or infinity let in would stay
        // in each later value.
        EXPECT_TRUE(std::isfinite(meter.GetPower(0))) << value;
    }
    // Counts are clamped to 0 .. 8 rather than refused.
    meter.SetChannelCount(12);
    EXPECT_EQ(meter.GetChannelCount(), 8);
    meter.SetChannelCount(-3);
    EXPECT_EQ(meter.GetChannelCount(), 0);
}

// The rate set before the channel count grows: the channels counted afterwards fall and hold
// for the rate as the first ones do, not for the default times.
TEST(YMeterValues, ChannelsCountedAfterTheRateTakeItsTimes)
{
    // The rate arrives with no channel counted, with one, and with two; the middle case then grows
    // to the full eight.
    const struct
    {
        int32_t before, after;
    } cases[] = {{0, 2}, {1, 8}, {2, 5}};
    for (const auto& test : cases)
    {
        YMeterValues meter(YMeterValues::PeakMeter);
        meter.SetChannelCount(test.before);
        meter.SetSampleRate(Rate);
        meter.SetChannelCount(test.after);
        for (int32_t channel = 0; channel < test.after; ++channel)
        {
            EXPECT_EQ(meter.GetHoldLength(channel), 96000) << test.before << ", " << channel;
            EXPECT_NEAR(meter.GetReleaseCoefficient(channel), std::exp(-1.0 / (0.3 * Rate)), 1e-17)
                << test.before << ", " << channel;
        }
        // The last channel holds a full-scale peak through 2 s of silence, and its power falls
        // as e^(-t / 0.3).
        const int32_t last = test.after - 1;
        // The last channel was not yet counted when the rate was set, so it is the one that would
        // show default times.
        meter.SetValue(last, 1.0, Block);
        // 199 silent blocks are 95520 samples, one block short of the hold length, so the peak
        // must still stand.
        for (int32_t blocks = 1; blocks < 200; ++blocks)
            meter.SetValue(last, 0.0, Block);
        EXPECT_EQ(meter.GetPeak(last), 1.0) << test.before;
        EXPECT_NEAR(meter.GetPower(last), std::exp(-199 * Block / Rate / 0.3), 1e-9) << test.before;
    }
}

TEST(YMeterValues, ResetsClearWhatTheirKindSays)
{
    for (YMeterValues::Kind kind : {YMeterValues::PeakMeter, YMeterValues::GainReductionMeter})
    {
        YMeterValues meter(kind);
        meter.SetSampleRate(Rate);
        meter.SetChannelCount(2);
        // One channel more than is counted gets values, to show below that Reset leaves it alone.
        for (int32_t channel = 0; channel < 3; ++channel)
        {
            meter.SetValue(channel, 0.25, Block);
            // The repeated value brings the hold counter to 480, without which a reset of the
            // counter to 0 could not be told from no reset.
            meter.SetValue(channel, 0.25, Block);
        }
        meter.ResetMaximum();
        EXPECT_EQ(meter.GetShownMaximum(), 0.0);
        EXPECT_NE(meter.GetPeak(0), 0.0);
        // The maximum was just cleared; another value makes it nonzero again, so that the check
        // after Reset can tell clearing from keeping.
        meter.SetValue(0, 0.25, Block);
        const double shown = meter.GetShownMaximum();
        meter.Reset();
        for (int32_t channel = 0; channel < 2; ++channel)
        {
            EXPECT_EQ(meter.GetPower(channel), 0.0) << kind;
            EXPECT_EQ(meter.GetPeak(channel), 0.0) << kind;
            EXPECT_EQ(meter.GetHoldCounter(channel), 0) << kind;
        }
        EXPECT_NE(meter.GetPeak(2), 0.0) << "only counted channels";
        // A gain meter's shown maximum survives Reset and goes only with ResetMaximum; a peak
        // meter loses it with either.
        EXPECT_EQ(meter.GetShownMaximum(), kind == YMeterValues::PeakMeter ? 0.0 : shown) << kind;
    }
}

TEST(YMeterValues, AResetAgainstTheAudioThreadIsNeverUndone)
{
    // The audio thread feeds falling values; after a reset that began when value d was
    // done, nothing above value d + 1 (the one that may have been under way) can show.
    constexpr int64_t Count = 1000000;
    // Falls strictly from 1 towards 0.5, so anything a reset failed to clear is larger than what
    // is fed afterwards and gives itself away.
    const auto value = [](int64_t i) { return 1.0 - 0.5 * double(i) / double(Count); };
    for (YMeterValues::Kind kind : {YMeterValues::PeakMeter, YMeterValues::GainReductionMeter})
    {
        YMeterValues meter(kind);
        meter.SetSampleRate(Rate);
        // What the meter holds of value i: a gain meter keeps 1 - (1 - v), rounded.
        const auto held = [&](int64_t i)
        { return kind == YMeterValues::PeakMeter ? value(i) : 1.0 - (1.0 - value(i)); };
        // With -1, a reset before the first value gets value 0 as its bound, the largest one fed,
        // and counts nothing falsely.
        std::atomic<int64_t> done{-1};
        std::thread audio(
            [&]
            {
                for (int64_t i = 0; i < Count; ++i)
                {
                    const double v = value(i);
                    meter.SetValue(0, kind == YMeterValues::PeakMeter ? v : 1.0 - v, 1);
                    // Stored only after SetValue returns: reading i here means that value i is
                    // complete and at most value i + 1 is under way.
                    done.store(i);
                }
            });
        int64_t resets = 0;
        // Failures are counted and checked after the join. An assertion that returned from inside
        // the loop would destroy a joinable thread, which ends the program.
        int64_t undone = 0;
        while (done.load() < Count - 1)
        {
            // Must be read before the reset starts, since a later reading would lower the bound
            // below values that may rightly show. If the last value finishes just before this
            // load, the bound is 0.5, and the reset must leave less.
            const int64_t before = done.load();
            const double bound = held(before + 1);
            if (resets % 2 == 0)
            {
                meter.ResetMaximum();
                undone += meter.GetShownMaximum() > bound ? 1 : 0;
            }
            else
            {
                // Reset clears the shown maximum of peak meters only.
                meter.Reset();
                undone += meter.GetPeak(0) > bound ? 1 : 0;
                if (kind == YMeterValues::PeakMeter)
                {
                    undone += meter.GetShownMaximum() > bound ? 1 : 0;
                }
            }
            ++resets;
        }
        audio.join();
        // Guards against an empty success: if the feeding thread finished before the resets got
        // going, no undone reset could have been seen.
        EXPECT_GT(resets, 100) << kind;
        EXPECT_EQ(undone, 0) << kind << ": " << resets << " resets";
    }
}

} // namespace
