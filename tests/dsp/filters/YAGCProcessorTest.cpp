/*
 * Tests the automatic gain control and the running sum it measures loudness with. For each block
 * the AGC is first given the effect's input through MeasureInput and then its output through
 * ProcessOutput, which scales that buffer in place so that its loudness approaches the input's.
 * The tests compare the weighting filter with the published one, follow the gain over many blocks
 * and cover silence, NaN, delay, channel limits and allocation. The YRunningSum tests at the end
 * check the window alone against sums made afresh from the same values.
 */
#include "dsp/filters/YAGCProcessor.h"
#include "dsp/filters/YRunningSum.h"

#include "tests/dsp/YAllocationCounter.h"
#include "tests/dsp/YFilterTestSupport.h"
#include "tests/vector/YVecTestHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numeric>
#include <vector>

namespace
{

using ydsptest::Complex;

// The K-weighting filter of ITU-R BS.1770 as the standard publishes it for 48 kHz: the
// shelving stage, then the high-pass stage (b0 b1 b2 a1 a2, a0 = 1).
const double PublishedKWeighting[2][5] = {
    {1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585},
    {1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621},
};

// Evaluates both stages on the unit circle, with z1 standing for one sample of delay at frequency
// f. The stages run in series, so their complex responses multiply before the magnitude is turned
// into decibels.
double PublishedMagnitudeDb(double f, double fs)
{
    const Complex z1 = std::polar(1.0, -2.0 * M_PI * f / fs);
    Complex h = 1.0;
    for (const auto& s : PublishedKWeighting)
    {
        h *= (s[0] + s[1] * z1 + s[2] * z1 * z1) / (1.0 + s[3] * z1 + s[4] * z1 * z1);
    }
    return 20.0 * std::log10(std::abs(h));
}

// The counterpart for the filter the AGC designed itself: multiplies the responses of as many
// sections as it reports and converts in the same way, so the two results can be compared
// directly.
double DesignedMagnitudeDb(const YAGCProcessor& agc, double f, double fs)
{
    Complex h = 1.0;
    for (int i = 0; i < agc.KWeighting().count; ++i)
    {
        h *= ydsptest::SectionResponse(agc.KWeighting().sections[i], f, fs);
    }
    return 20.0 * std::log10(std::abs(h));
}

constexpr double Rate = 48000.0;
// At the rate of 48000 a block lasts 10 ms, so 100 blocks make a second.
constexpr int Block = 480;

// Runs an AGC around an "effect" that scales its input: the input is measured, the output
// is the input times outputScale, and the AGC scales that. Returns the gain after each block.
struct Loop
{
    // Lives on the heap, so a Loop on the stack holds no more than a pointer to the AGC.
    std::unique_ptr<YAGCProcessor> agc = std::make_unique<YAGCProcessor>();
    std::vector<float> lastOutput;

    explicit Loop(int channels = 1) { agc->Init(Rate, channels, Block); }

    // Drives a single channel, whatever count the AGC was set up for. Samples at the end that do
    // not fill a block are left out.
    std::vector<double> Run(const std::vector<float>& input, float inputScale, float outputScale)
    {
        std::vector<double> gains;
        std::vector<float> in(Block), out(Block);
        for (size_t at = 0; at + Block <= input.size(); at += Block)
        {
            for (int i = 0; i < Block; ++i)
            {
                in[i] = input[at + i] * inputScale;
                out[i] = input[at + i] * outputScale;
            }
            const float* inputs[1] = {in.data()};
            float* outputs[1] = {out.data()};
            // The input goes first, so that its window already covers this block when
            // ProcessOutput works out the gain.
            agc->MeasureInput(inputs, Block, 1);
            agc->ProcessOutput(outputs, Block, 1);
            gains.push_back(agc->LastGain());
        }
        lastOutput = out;
        return gains;
    }
};

// Noise at a moderate level.
std::vector<float> Signal(double seconds)
{
    std::vector<float> x = ydsptest::Noise(size_t(seconds * Rate));
    for (float& v : x)
    {
        v *= 0.25f;
    }
    return x;
}

} // namespace

TEST(YAGCProcessor, KWeightingFollowsThePublishedFilter)
{
    YAGCProcessor agc;
    agc.DesignKWeighting(Rate);
    // Steps by 5 percent, which spaces the test points evenly on a logarithmic scale, and stops
    // short of 24000 Hz, half the sampling rate.
    for (double f = 20.0; f < 23900.0; f *= 1.05)
    {
        EXPECT_NEAR(PublishedMagnitudeDb(f, Rate), DesignedMagnitudeDb(agc, f, Rate), 0.05)
            << f << " Hz";
    }
}

TEST(YAGCProcessor, GainSettlesAtTheLoudnessRatio)
{
    struct Case
    {
        const char* name;
        float inputScale, outputScale;
        double gain;
    };
    // The settled gain is the input level over the output level, held between 0.01 and 100: a
    // factor of 0.5 needs 2, while 0.001 would need 1000 and stops at 100. A silent output has
    // nothing to raise and stays at 1 instead of running to the upper limit. A silent input with
    // an audible output goes to the lower limit.
    const Case cases[] = {
        {"bypassed effect", 1.0f, 1.0f, 1.0},
        {"output 6 dB quieter", 1.0f, 0.5f, 2.0},
        {"output 6 dB louder", 1.0f, 2.0f, 0.5},
        {"output far too quiet: the upper limit", 1.0f, 0.001f, 100.0},
        {"silent output", 1.0f, 0.0f, 1.0},
        {"silent input, audible output", 0.0f, 1.0f, 0.01},
    };
    const std::vector<float> x = Signal(3.5);
    // Two seconds are 200 blocks, and the 3.5 second signal gives 350, so 150 blocks remain for
    // the gain to settle afterwards.
    const size_t warmUpBlocks = size_t(2.0 * Rate) / Block;
    for (const Case& c : cases)
    {
        Loop loop;
        const std::vector<double> gains = loop.Run(x, c.inputScale, c.outputScale);
        for (size_t b = 0; b < warmUpBlocks; ++b)
        {
            // During the warm-up the gain may fall below 1 but must not rise above it, even for an
            // output that will need 2 or 100 later.
            ASSERT_LE(gains[b], 1.0) << c.name << ": raised during the warm-up, block " << b;
        }
        // The tolerance is relative, 0.2 percent of the expected gain, because the cases range
        // from 0.01 to 100.
        EXPECT_NEAR(c.gain, gains.back(), c.gain * 2e-3) << c.name;
    }
}

TEST(YAGCProcessor, OutputRampsFromTheLastGainAcrossTheBlock)
{
    Loop loop;
    loop.Run(Signal(3.0), 1.0f, 0.5f);
    const double before = loop.agc->LastGain();
    // A louder stretch: the next block ramps from the gain before to the new one.
    std::vector<float> in = ydsptest::Noise(Block), out(Block);
    const float* inputs[1] = {in.data()};
    float* outputs[1] = {out.data()};
    for (int i = 0; i < Block; ++i)
    {
        out[i] = in[i] * 0.5f;
    }
    // ProcessOutput overwrites its buffer, so the unscaled samples are kept for the comparison.
    const std::vector<float> effect = out;
    loop.agc->MeasureInput(inputs, Block, 1);
    loop.agc->ProcessOutput(outputs, Block, 1);
    const double after = loop.agc->LastGain();
    // Sample i gets the old gain plus i steps. The first sample still has the old gain and the
    // last one stops a step short of the new gain, which the next block then starts from, so there
    // is no jump at the border.
    const float step = float((after - before) / Block);
    for (int i = 0; i < Block; ++i)
    {
        ASSERT_FLOAT_EQ(effect[i] * (float(before) + float(i) * step), out[i]) << i;
    }
}

TEST(YAGCProcessor, ChannelsAreAveraged)
{
    const std::vector<float> x = Signal(0.2);
    YAGCProcessor one, two;
    one.Init(Rate, 1, Block);
    two.Init(Rate, 2, Block);
    for (size_t at = 0; at + Block <= x.size(); at += Block)
    {
        const float* single[1] = {x.data() + at};
        const float* pair[2] = {x.data() + at, x.data() + at};
        one.MeasureInput(single, Block, 1);
        two.MeasureInput(pair, Block, 2);
    }
    // Two identical channels must measure exactly like one of them; a plain sum would come out
    // twice as large.
    EXPECT_EQ(one.InputWindow().Mean(), two.InputWindow().Mean());
    // Guards against both windows being equal because nothing was measured.
    EXPECT_GT(one.InputWindow().Mean(), 0.0);
}

TEST(YAGCProcessor, InputIsMeasuredAfterTheDelay)
{
    // A burst measured through a delay of 512 samples reads as the same burst after 512
    // samples of silence measured without one.
    constexpr int Delay = 512;
    std::vector<float> burst(Block * 6, 0.0f);
    for (int i = 0; i < 300; ++i)
    {
        burst[i] = std::sin(0.07 * i);
    }
    std::vector<float> late(burst.size() + Delay, 0.0f);
    std::copy(burst.begin(), burst.end(), late.begin() + Delay);

    YAGCProcessor delayed, plain;
    // The delay length is set before Init, as in the allocation test further down.
    delayed.SetDelayLength(Delay);
    delayed.Init(Rate, 1, Block);
    plain.Init(Rate, 1, Block);
    std::vector<double> a, b;
    for (size_t at = 0; at + Block <= burst.size(); at += Block)
    {
        const float* x[1] = {burst.data() + at};
        const float* y[1] = {late.data() + at};
        delayed.MeasureInput(x, Block, 1);
        plain.MeasureInput(y, Block, 1);
        a.push_back(delayed.InputWindow().Mean());
        b.push_back(plain.InputWindow().Mean());
    }
    // Exact equality for every block: the delay may shift the samples but must not alter them.
    EXPECT_EQ(b, a);
    EXPECT_LT(a[0], 1e-20) << "nothing of the burst within the first block";
    EXPECT_GT(a[1], 1e-4);
}

TEST(YAGCProcessor, GainStaysFiniteWhenTheInputFallsSilentWhileTheOutputRings)
{
    // A loud passage fills the input window; then the input is digital silence while the
    // effect's tail goes on ringing quietly. The subtracted loud values leave rounding
    // residue in the moving sum that can fall below zero.
    const int loudBlocks = int(3.0 * Rate) / Block;
    YAGCProcessor agc;
    agc.Init(Rate, 1, Block);
    std::vector<float> in(Block), out(Block);
    std::uniform_real_distribution<float> loud(-30.0f, 30.0f);
    bool finite = true;
    double lowest = 1e9;
    for (int b = 0; b < loudBlocks + 200; ++b)
    {
        for (int i = 0; i < Block; ++i)
        {
            // The running sample index lets the sine continue across block borders without a
            // break.
            const int n = b * Block + i;
            in[i] = b < loudBlocks ? loud(YVecTestRandom()) : 0.0f;
            out[i] = float(1e-3 * std::sin(0.05 * n));
        }
        const float* inputs[1] = {in.data()};
        float* outputs[1] = {out.data()};
        agc.MeasureInput(inputs, Block, 1);
        agc.ProcessOutput(outputs, Block, 1);
        // Collected into one flag, so a single bad value anywhere in the run is remembered and
        // reported once.
        finite = finite && std::isfinite(agc.LastGain());
        for (float v : out)
        {
            finite = finite && std::isfinite(v);
        }
        lowest = std::min(lowest, agc.InputWindow().Mean());
    }
    EXPECT_TRUE(finite);
    // A mean below 0 would turn into NaN under a square root, so the window must not report one
    // even while the residue itself is negative.
    EXPECT_GE(lowest, 0.0);
    // Silence against a ringing tail ends at the lower limit, as in the table of settled gains.
    EXPECT_DOUBLE_EQ(YAGCProcessor::MinimumGain, agc.LastGain());
}

TEST(YAGCProcessor, NaNLevelKeepsTheLastGain)
{
    Loop loop;
    loop.Run(Signal(3.0), 1.0f, 0.5f);
    const double settled = loop.agc->LastGain();
    std::vector<float> in = Signal(double(Block) / Rate), out(Block, 0.1f);
    // One NaN sample is enough to turn the mean of the input window into NaN, and with it any gain
    // computed from that mean.
    in[7] = std::numeric_limits<float>::quiet_NaN();
    const float* inputs[1] = {in.data()};
    float* outputs[1] = {out.data()};
    loop.agc->MeasureInput(inputs, Block, 1);
    loop.agc->ProcessOutput(outputs, Block, 1);
    EXPECT_EQ(settled, loop.agc->LastGain());
    // The output was finite before, so a non-finite sample here would come from the gain or from
    // the ramp towards it.
    for (float v : out)
    {
        ASSERT_TRUE(std::isfinite(v));
    }
}

TEST(YAGCProcessor, ChannelCountsBeyondTheSetUpAreNotMeasured)
{
    // Nine channel buffers, of which the AGC was set up for two: the measure is that of the
    // first two, every output channel gets the gain, and no holder beyond them is touched.
    std::vector<std::vector<float>> data(9, Signal(double(Block) / Rate));
    std::vector<const float*> inputs;
    std::vector<float*> outputs;
    for (auto& channel : data)
    {
        inputs.push_back(channel.data());
        // Input and output share the same buffers, so both measurements have to be finished before
        // ProcessOutput changes the samples.
        outputs.push_back(channel.data());
    }
    YAGCProcessor wide, narrow;
    wide.Init(Rate, 2, Block);
    narrow.Init(Rate, 2, Block);
    wide.MeasureInput(inputs.data(), Block, 9);
    narrow.MeasureInput(inputs.data(), Block, 2);
    // If the seven extra channels entered the measure or its average, the two windows would
    // differ.
    EXPECT_EQ(narrow.InputWindow().Mean(), wide.InputWindow().Mean());
    wide.ProcessOutput(outputs.data(), Block, 9);
    EXPECT_EQ(data[0], data[8]) << "the ninth channel gets the same gain";

    // No channels: nothing is measured or changed.
    const double before = wide.InputWindow().Mean();
    wide.MeasureInput(inputs.data(), Block, 0);
    wide.ProcessOutput(outputs.data(), Block, 0);
    EXPECT_EQ(before, wide.InputWindow().Mean());

    YAGCProcessor many;
    // Init returns 96000, two seconds of samples at this rate. A request for 20 channels is cut to
    // MaximumChannels and not refused.
    EXPECT_EQ(int32_t(2.0 * Rate), many.Init(Rate, 20, Block));
    EXPECT_EQ(YAGCProcessor::MaximumChannels, many.ChannelCount());
    many.MeasureInput(inputs.data(), Block, 9);
}

TEST(YAGCProcessor, BlocksDoNotAllocateAfterInit)
{
    YAGCProcessor agc;
    // A delay longer than the largest block of 1024, so the delay storage too must be complete
    // after Init.
    agc.SetDelayLength(1536);
    agc.Init(Rate, 8, 1024);
    std::vector<std::vector<float>> data(8, Signal(1024.0 / Rate));
    std::vector<const float*> inputs;
    std::vector<float*> outputs;
    for (auto& channel : data)
    {
        inputs.push_back(channel.data());
        outputs.push_back(channel.data());
    }
    // Counting starts after the test's own vectors are built, so just the processing calls below
    // can add to it.
    YAllocationCounter counter;
    // Block lengths change from call to call but stay within the 1024 given to Init, which is the
    // condition for working without new memory.
    for (int len : {1, 64, 1000, 1024, 17})
    {
        agc.MeasureInput(inputs.data(), len, 8);
        agc.ProcessOutput(outputs.data(), len, 8);
    }
    EXPECT_EQ(0, counter.Count());
}

TEST(YRunningSum, HoldsTheSumOfTheLastValues)
{
    struct Case
    {
        const char* name;
        double length;
        std::vector<int> blocks;
    };
    const Case cases[] = {
        {"small blocks", 100.0, {1, 7, 30, 99, 13, 64, 100, 3}},
        {"a block longer than the window", 17640.0, {32768}},
        {"short, long, short", 50.5, {10, 200, 3, 49, 50, 51}},
        {"length below one", 0.3, {1, 5, 2}},
    };
    for (const Case& c : cases)
    {
        YRunningSum window;
        window.SetLength(c.length);
        // The length is cut to a whole number of at least 1: 50.5 gives 50 values and 0.3 gives
        // one.
        const int n = std::max(1, int(c.length));
        ASSERT_EQ(n, window.Length()) << c.name;
        // The reference starts with n zeros, like a new window, so that the last n values exist
        // even before n have been added.
        std::vector<float> all(n, 0.0f);
        for (int count : c.blocks)
        {
            std::vector<float> values = ydsptest::Noise(count);
            for (float& v : values)
            {
                // Squares the noise, so that the window gets values of 0 or more, as it would for
                // a signal's power.
                v *= v;
            }
            window.Add(values.data(), count);
            all.insert(all.end(), values.begin(), values.end());
            // Starting from 0.0 makes accumulate add in double although the values are floats.
            const double expected = std::accumulate(all.end() - n, all.end(), 0.0);
            // Rounding errors add up over the window, so the tolerance for the sum grows with n
            // while the one for the mean does not.
            EXPECT_NEAR(expected, window.Sum(), 1e-5 * n) << c.name;
            EXPECT_NEAR(expected / n, window.Mean(), 1e-5) << c.name;
        }
        // Compared in order of time, which is checked just when the last block filled the whole
        // window: 51 values for a length of 50 qualify, 3 for a length of 100 do not.
        if (c.blocks.back() >= n)
        {
            EXPECT_TRUE(std::equal(all.end() - n, all.end(), window.Values())) << c.name;
        }
    }
}

TEST(YRunningSum, RoundingAndNaNLeaveTheSumWhenTheWindowWraps)
{
    // 1e20 + 3 rounds to 1e20 in double, so subtracting both as they leave goes to -3.
    YRunningSum window;
    window.SetLength(3.0);
    // In a window of three, the fourth value pushes out 1e20 and the fifth pushes out the 3 that
    // the sum had lost. The sixth completes the second turn, where the sum is rebuilt from the
    // stored zeros.
    const float values[] = {1e20f, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (float v : values)
    {
        window.Add(&v, 1);
        // Checked after each value, because the negative residue exists just between the fifth
        // value and the wrap.
        EXPECT_GE(window.Mean(), 0.0);
    }
    EXPECT_EQ(0.0, window.Sum()) << "re-summed exactly after the wrap";

    const float nan = std::numeric_limits<float>::quiet_NaN();
    window.Add(&nan, 1);
    // Holding the mean at 0 or above must not hide a NaN, or it would be taken for silence.
    EXPECT_TRUE(std::isnan(window.Mean())) << "a NaN in the window shows";
    // The NaN leaves at the third value; the sum is clean from the next wrap on.
    const float one = 1.0f;
    // Subtracting the NaN cannot remove it, since NaN minus NaN is NaN. It takes the rebuilt sum
    // at the next wrap, and with the NaN in the first slot that wrap comes with the fifth value;
    // three or four would not be enough.
    for (int i = 0; i < 5; ++i)
    {
        window.Add(&one, 1);
    }
    EXPECT_EQ(1.0, window.Mean()) << "and leaves with it";
}
