// The audio road of the plug-in object: buffers the host leaves out, bypass, the channel
// modes, sub-blocks, interpolation, upsampling and what the audio thread may do.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include "services/YConfiguration.h"
#include "services/YModule.h"
#include "services/YXMLItem.h"
#include "tests/dsp/YAllocationCounter.h"
#include "tests/plugin/TestAudioPlugin.h"
#include "tests/plugin/YLockWaitCounter.h"
#include "tests/services/TestFolder.h"

namespace
{

using Signal = std::vector<float>;

Signal Noise(int32_t length, uint32_t seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> draw(-0.5f, 0.5f);
    Signal signal(length);
    for (float& sample : signal)
        sample = draw(generator);
    return signal;
}

// The sample delayed by d, silence before the start.
double Delayed(const Signal& signal, int32_t n, int32_t d)
{
    return n >= d ? signal[n - d] : 0.0;
}

// An effect that delays each of the channels it is given by its latency and scales them by a
// gain; it logs the length of every Process call and what a watched parameter stood at.
class ScalingPlugin : public TestAudioPlugin
{
public:
    explicit ScalingPlugin(int32_t inputBuses = 1)
    {
        CreatePinNames(inputBuses);
        SetChannels(2, 2);
    }

    void InitProcessing() override
    {
        for (YRingDelay& delay : effectDelays)
            delay.SetLength(processingLatency);
        TestAudioPlugin::InitProcessing();
    }
    void ResetProcessingState() override
    {
        for (YRingDelay& delay : effectDelays)
            delay.Clear();
    }
    void Process(float** inputs, float** outputs, int32_t count) override
    {
        calls.push_back(count);
        lastInputs = inputs;
        positions.push_back(position);
        if (watched != nullptr)
            seen.push_back(watched->values[0]);
        if (onProcess)
            onProcess(*this);
        for (int32_t channel = 0; channel < processedChannels; ++channel)
        {
            effectDelays[channel].Process(inputs[channel], outputs[channel], count);
            for (int32_t n = 0; n < count; ++n)
                outputs[channel][n] *= gain;
        }
    }

    // Runs the signals through in blocks, replacing, with separate output buffers.
    std::vector<Signal> Run(const std::vector<Signal>& inputs, int32_t block,
                            bool sameInputBuffer = false)
    {
        const int32_t length = static_cast<int32_t>(inputs[0].size());
        std::vector<Signal> outputs(2, Signal(length));
        for (int32_t start = 0; start < length; start += block)
        {
            const int32_t count = std::min(block, length - start);
            Signal left(inputs[0].begin() + start, inputs[0].begin() + start + count);
            Signal right(inputs[1].begin() + start, inputs[1].begin() + start + count);
            const Signal leftBefore = left;
            const Signal rightBefore = right;
            float* in[BusStride] = {left.data(), sameInputBuffer ? left.data() : right.data()};
            float* out[BusStride] = {outputs[0].data() + start, outputs[1].data() + start};
            float* inCopy[BusStride];
            float* outCopy[BusStride];
            std::copy(std::begin(in), std::end(in), inCopy);
            std::copy(std::begin(out), std::end(out), outCopy);
            ProcessAudio(in, out, count, true);
            // The host's buffers and pointer arrays are only read.
            EXPECT_EQ(left, leftBefore);
            EXPECT_EQ(right, rightBefore);
            EXPECT_TRUE(std::equal(std::begin(in), std::end(in), inCopy));
            EXPECT_TRUE(std::equal(std::begin(out), std::end(out), outCopy));
        }
        return outputs;
    }

    void SetMode(int32_t mode)
    {
        requestedChannelMode = mode;
        InitProcessing();
    }

    using YAudioPlugin::RebuildParameterIndex;

    YRingDelay effectDelays[BusStride];
    float gain = 2.0f;
    std::vector<int32_t> calls;
    std::vector<double> positions;
    float** lastInputs = nullptr; // valid during Process only
    float sideChainPeak = -1.0f;
    RecordingAdapter* watched = nullptr;
    std::vector<double> seen;
    void (*onProcess)(ScalingPlugin&) = nullptr;
};

// Parameters in atomics, without logging: safe to use from two threads, allocates nothing.
class QuietAdapter : public YAudioPlugin::AutomationAdapter
{
public:
    QuietAdapter(YAudioPlugin* owner) : AutomationAdapter(owner, 2) {}
    int32_t GetNumParameters() override { return 2; }
    void SetParameter(int32_t local, double value, bool) override
    {
        if (local >= 0 && local < 2)
            values[local] = value;
    }
    double GetParameter(int32_t local) override
    {
        return local >= 0 && local < 2 ? values[local].load() : 0.0;
    }
    bool IsInterpolated(int32_t local) override { return local == 0; }

    std::atomic<double> values[2] = {0.0, 0.0};
};

} // namespace

TEST(AudioPluginChannelModes, RouteTheStereoPairAroundTheEffect)
{
    constexpr int32_t Latency = 100;
    constexpr double g = 2.0;
    const std::vector<Signal> input = {Noise(1000, 1), Noise(1000, 2)};
    struct Case
    {
        int32_t mode;
        // The expected outputs from the delayed left and right input.
        double (*left)(double l, double r);
        double (*right)(double l, double r);
    };
    const Case cases[] = {
        {YAudioPlugin::LeftRight, [](double l, double) { return g * l; },
         [](double, double r) { return g * r; }},
        {YAudioPlugin::Left, [](double l, double) { return g * l; },
         [](double, double r) { return r; }},
        {YAudioPlugin::Right, [](double l, double) { return l; },
         [](double, double r) { return g * r; }},
        // The effect sees the mid (l + r) / 2, the side (l - r) / 2 passes.
        {YAudioPlugin::Mono, [](double l, double r) { return g * (l + r) / 2 + (l - r) / 2; },
         [](double l, double r) { return g * (l + r) / 2 - (l - r) / 2; }},
        {YAudioPlugin::Stereo, [](double l, double r) { return (l + r) / 2 + g * (l - r) / 2; },
         [](double l, double r) { return (l + r) / 2 - g * (l - r) / 2; }},
        {YAudioPlugin::MonoStereo, [](double l, double) { return g * l; },
         [](double, double r) { return g * r; }},
        {YAudioPlugin::LeftRightNegative, [](double l, double) { return g * l; },
         [](double, double r) { return -g * r; }},
    };
    for (const Case& c : cases)
    {
        ScalingPlugin plugin;
        plugin.processingLatency = Latency;
        plugin.SetMode(c.mode);
        const std::vector<Signal> output = plugin.Run(input, 64);
        for (int32_t n = 0; n < 1000; ++n)
        {
            const double l = Delayed(input[0], n, Latency);
            const double r = Delayed(input[1], n, Latency);
            ASSERT_NEAR(output[0][n], c.left(l, r), 1e-5) << "mode " << c.mode << " n " << n;
            ASSERT_NEAR(output[1][n], c.right(l, r), 1e-5) << "mode " << c.mode << " n " << n;
        }
    }
}

TEST(AudioPluginChannelModes, MonoWithEqualChannelsGivesTheProcessedMidOnBoth)
{
    ScalingPlugin plugin;
    plugin.SetMode(YAudioPlugin::Mono);
    const Signal signal = Noise(256, 3);
    const std::vector<Signal> output = plugin.Run({signal, signal}, 256);
    for (int32_t n = 0; n < 256; ++n)
    {
        ASSERT_NEAR(output[0][n], 2.0 * signal[n], 1e-6);
        ASSERT_NEAR(output[1][n], 2.0 * signal[n], 1e-6);
    }
}

TEST(AudioPluginChannelModes, OneBufferForBothInputsRunsAsLeftRightAndStillFillsTheSecond)
{
    // The effect processes one channel in these modes: without routing the second output
    // would keep whatever it held.
    for (int32_t mode : {YAudioPlugin::Left, YAudioPlugin::Right, YAudioPlugin::Mono,
                         YAudioPlugin::Stereo})
    {
        ScalingPlugin plugin;
        plugin.processingLatency = 10;
        plugin.SetMode(mode);
        const Signal signal = Noise(300, 4);
        const std::vector<Signal> output = plugin.Run({signal, signal}, 100, true);
        for (int32_t n = 0; n < 300; ++n)
        {
            ASSERT_NEAR(output[0][n], 2.0 * Delayed(signal, n, 10), 1e-6) << mode;
            ASSERT_NEAR(output[1][n], Delayed(signal, n, 10), 1e-6) << mode;
        }
    }
}

using AudioPluginSurround = SurroundTestHome;

TEST_F(AudioPluginSurround, TheEffectGetsTheSelectedChannelsAndTheOthersAreDelayed)
{
    constexpr int32_t Latency = 50;
    struct Case
    {
        std::vector<int32_t> active;
        int32_t channels; // of the host's bus
    };
    // As many selected as the bus has channels says nothing of which are selected.
    const Case cases[] = {{{0, 1, 4}, 6},
                          {{}, 6},
                          {{3}, 6},
                          {{0, 1, 2, 3, 4, 5}, 6},
                          {{6, 7}, 2},
                          {{7}, 1},
                          {{2, 3, 4, 5, 6, 7}, 6},
                          {{0, 1, 2, 3, 4, 5, 6, 7}, 6}};
    for (const Case& c : cases)
    {
        ScalingPlugin plugin;
        ASSERT_EQ(plugin.GetChannelsPerBus(), 8);
        plugin.processingLatency = Latency;
        plugin.requestedChannelMode = YAudioPlugin::Surround;
        std::fill(std::begin(plugin.requestedSurroundChannels),
                  std::end(plugin.requestedSurroundChannels), false);
        for (int32_t channel : c.active)
            plugin.requestedSurroundChannels[channel] = true;
        plugin.SetChannels(c.channels, c.channels);
        plugin.InitProcessing(); // also where the count was the plug-in's already
        // The selected channels the bus has.
        ASSERT_EQ(plugin.processedChannels,
                  std::count_if(c.active.begin(), c.active.end(),
                                [&](int32_t channel) { return channel < c.channels; }));
        std::vector<Signal> input;
        std::vector<Signal> output(static_cast<size_t>(c.channels), Signal(400));
        for (int32_t channel = 0; channel < c.channels; ++channel)
            input.push_back(Noise(400, 20 + channel));
        for (int32_t start = 0; start < 400; start += 100)
        {
            float* in[8] = {};
            float* out[8] = {};
            for (int32_t channel = 0; channel < c.channels; ++channel)
            {
                in[channel] = input[channel].data() + start;
                out[channel] = output[channel].data() + start;
            }
            plugin.ProcessAudio(in, out, 100, true);
        }
        for (int32_t channel = 0; channel < c.channels; ++channel)
        {
            const bool active =
                std::find(c.active.begin(), c.active.end(), channel) != c.active.end();
            for (int32_t n = 0; n < 400; ++n)
            {
                ASSERT_NEAR(output[channel][n],
                            (active ? 2.0 : 1.0) * Delayed(input[channel], n, Latency), 1e-6)
                    << c.active.size() << " active, channel " << channel << " n " << n;
            }
        }
    }
}

// A mode of the stereo pair on a host's 5.1 bus: the effect gets the pair, and the four other
// channels pass delayed by the latency, into the outputs or added to them as the host asks,
// bypassed or not and in the host's own buffers, so that the bus stays aligned. After the
// first block nothing is allocated, and a block that meets a held set-up is silent on every
// channel of the bus.
TEST_F(AudioPluginSurround, TheStereoModesPassTheOtherChannelsOfTheBusAligned)
{
    constexpr int32_t Block = 100;
    constexpr int32_t Blocks = 8;
    constexpr int32_t Length = Block * Blocks;
    struct Case
    {
        const char* what;
        int32_t mode;
        int32_t latency;
        bool replacing;
        bool inPlace;
        int32_t bypassFrom; // block; Blocks for never
    };
    const Case cases[] = {
        {"left + right", YAudioPlugin::LeftRight, 50, true, false, Blocks},
        {"left", YAudioPlugin::Left, 50, true, false, Blocks},
        {"mono", YAudioPlugin::Mono, 50, true, false, Blocks},
        {"adding", YAudioPlugin::LeftRight, 50, false, false, Blocks},
        {"in place", YAudioPlugin::LeftRight, 50, true, true, Blocks},
        {"bypassed halfway", YAudioPlugin::LeftRight, 50, true, false, Blocks / 2},
        {"without latency", YAudioPlugin::LeftRight, 0, true, false, Blocks},
        {"without latency, in place", YAudioPlugin::Left, 0, true, true, Blocks},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScalingPlugin plugin;
        plugin.gain = 1.0f; // the pair is then delayed by the latency too
        plugin.processingLatency = c.latency;
        plugin.requestedChannelMode = c.mode;
        plugin.maximumBlockLength = Block;
        plugin.SetChannels(6, 6);
        plugin.InitProcessing();
        // The effect's own log takes no allocation on the audio thread either.
        plugin.calls.reserve(Blocks);
        plugin.positions.reserve(Blocks);
        std::vector<Signal> input;
        for (int32_t channel = 0; channel < 6; ++channel)
            input.push_back(Noise(Length, 30 + channel));
        const float before = c.replacing ? 9.0f : 0.25f;
        std::vector<Signal> output(6, Signal(Length, before));
        if (c.inPlace)
            output = input;
        for (int32_t block = 0; block < Blocks; ++block)
        {
            plugin.SetBypass(block >= c.bypassFrom);
            const int32_t start = block * Block;
            float* in[8] = {};
            float* out[8] = {};
            for (int32_t channel = 0; channel < 6; ++channel)
            {
                in[channel] = (c.inPlace ? output : input)[channel].data() + start;
                out[channel] = output[channel].data() + start;
            }
            YThreadAllocationCounter allocations;
            plugin.ProcessAudio(in, out, Block, c.replacing);
            if (block > 0)
            {
                EXPECT_EQ(allocations.Count(), 0) << "block " << block;
            }
        }
        for (int32_t channel = 2; channel < 6; ++channel)
        {
            for (int32_t n = 0; n < Length; ++n)
            {
                const double added = c.replacing || n >= c.bypassFrom * Block ? 0.0 : before;
                ASSERT_NEAR(output[channel][n], added + Delayed(input[channel], n, c.latency), 1e-6)
                    << "channel " << channel << " n " << n;
            }
        }
        // The pair in the plain mode is the effect's: the input delayed.
        if (c.mode == YAudioPlugin::LeftRight && c.replacing)
        {
            for (int32_t n = 0; n < Length; ++n)
                ASSERT_NEAR(output[0][n], Delayed(input[0], n, c.latency), 1e-6) << n;
        }

        // A set-up held elsewhere: the block is silent on the whole bus.
        plugin.locks.locks[0].Acquire(YSynchronizer::Infinite);
        std::thread(
            [&]
            {
                float* in[8] = {};
                float* out[8] = {};
                for (int32_t channel = 0; channel < 6; ++channel)
                {
                    in[channel] = input[channel].data();
                    out[channel] = output[channel].data();
                }
                plugin.ProcessAudio(in, out, Block, true);
            })
            .join();
        plugin.locks.locks[0].Release();
        for (int32_t channel = 0; channel < 6; ++channel)
            EXPECT_TRUE(std::all_of(output[channel].begin(), output[channel].begin() + Block,
                                    [](float x) { return x == 0.0f; }))
                << "channel " << channel;
    }
}

TEST(AudioPluginBypass, IsAlignedWithTheProcessedPathAndNeverReplaysOldAudio)
{
    constexpr int32_t Latency = 300;
    ScalingPlugin plugin;
    plugin.gain = 1.0f; // the processed path is then the input delayed by the latency
    plugin.processingLatency = Latency;
    plugin.InitProcessing();
    ASSERT_EQ(plugin.bypassDelayLength, Latency);
    const int32_t length = 64 * 40;
    const std::vector<Signal> input = {Noise(length, 5), Noise(length, 6)};
    std::vector<Signal> output(2, Signal(length));
    // Bypass on for blocks 10 to 19 and from 30 on.
    for (int32_t block = 0; block < 40; ++block)
    {
        plugin.bypass = (block >= 10 && block < 20) || block >= 30;
        const int32_t start = block * 64;
        float* in[8] = {const_cast<float*>(input[0].data()) + start,
                        const_cast<float*>(input[1].data()) + start};
        float* out[8] = {output[0].data() + start, output[1].data() + start};
        plugin.ProcessAudio(in, out, 64, true);
    }
    for (int32_t channel = 0; channel < 2; ++channel)
    {
        for (int32_t n = 0; n < length; ++n)
        {
            // Leaving bypass at block 20 starts the effect from silence: nothing it held
            // from before the bypass comes out.
            const bool restarted = n >= 20 * 64 && n < 20 * 64 + Latency;
            const double expected = restarted ? 0.0 : Delayed(input[channel], n, Latency);
            ASSERT_NEAR(output[channel][n], expected, 1e-6) << "channel " << channel << " n " << n;
        }
    }
}

TEST(AudioPluginBypass, WithoutLatencyLeavesSharedBuffersAsTheyAre)
{
    ScalingPlugin plugin;
    plugin.bypass = true;
    Signal left = Noise(64, 7);
    Signal right = Noise(64, 8);
    const Signal leftBefore = left;
    const Signal rightBefore = right;
    float* buffers[8] = {left.data(), right.data()};
    plugin.ProcessAudio(buffers, buffers, 64, true);
    EXPECT_EQ(left, leftBefore);
    EXPECT_EQ(right, rightBefore);
}

TEST(AudioPluginEntry, RepairsTheBuffersTheHostLeavesOut)
{
    ScalingPlugin plugin(2); // with a side chain
    plugin.gain = 1.0f;
    ASSERT_EQ(plugin.GetNumInputBuses(), 2);
    plugin.onProcess = [](ScalingPlugin& p)
    {
        for (int32_t channel : {8, 9})
        {
            for (int32_t n = 0; n < p.calls.back(); ++n)
                p.sideChainPeak = std::max(p.sideChainPeak, std::fabs(p.lastInputs[channel][n]));
        }
    };
    Signal mono = Noise(64, 9);
    Signal left(64, 5.0f);
    Signal right(64, 5.0f);
    // The host gave one input channel and no side chain.
    plugin.SetChannels(1, 2);
    float* in[16] = {mono.data(), nullptr};
    float* out[16] = {left.data(), right.data()};
    plugin.ProcessAudio(in, out, 64, true);
    for (int32_t n = 0; n < 64; ++n)
    {
        ASSERT_NEAR(left[n], mono[n], 1e-6);
        ASSERT_NEAR(right[n], mono[n], 1e-6);
    }
    EXPECT_GE(plugin.sideChainPeak, 0.0f);
    EXPECT_LT(plugin.sideChainPeak, 1e-12f); // silence and the denormal guard

    // A null first output skips the block.
    plugin.calls.clear();
    float* none[16] = {};
    plugin.ProcessAudio(in, none, 64, true);
    EXPECT_TRUE(plugin.calls.empty());

    // Two channels of their own, and the host leaves out one output: the other carries its
    // own channel, or silence when the left one is missing and the block is skipped.
    plugin.SetChannels(2, 2);
    const Signal leftIn = Noise(64, 10);
    const Signal rightIn = Noise(64, 11);
    float* stereo[16] = {const_cast<float*>(leftIn.data()), const_cast<float*>(rightIn.data())};
    std::fill(left.begin(), left.end(), 5.0f);
    float* leftOnly[16] = {left.data(), nullptr};
    plugin.ProcessAudio(stereo, leftOnly, 64, true);
    for (int32_t n = 0; n < 64; ++n)
        ASSERT_NEAR(left[n], leftIn[n], 1e-6) << n;
    plugin.calls.clear();
    std::fill(right.begin(), right.end(), 5.0f);
    float* rightOnly[16] = {nullptr, right.data()};
    plugin.ProcessAudio(stereo, rightOnly, 64, true);
    EXPECT_TRUE(plugin.calls.empty());
    EXPECT_TRUE(std::all_of(right.begin(), right.end(), [](float x) { return x == 0.0f; }));
}

// One replacing block of a stereo pair with a side chain on the second bus, any of them left
// out where null; gives the effect's latency.
int32_t RunSideChainBlock(ScalingPlugin& plugin, float* left, float* right, float* side,
                          float* outLeft, float* outRight, int32_t length)
{
    float* in[16] = {left, right};
    in[8] = side;
    in[9] = side;
    float* out[16] = {outLeft, outRight};
    plugin.sideChainPeak = 0.0f;
    plugin.calls.clear();
    plugin.ProcessAudio(in, out, length, true);
    return plugin.GetLatency();
}

// The entry's input copies follow the block length and the bus count between set-ups: a block
// longer than any before, or a bus taken on since the last set-up, still has copies to work
// in, and every bus reaches the effect, in each sub-block of a block that is cut.
TEST(AudioPluginEntry, CopiesEveryBusInputAtEveryLengthAndBusCount)
{
    struct Step
    {
        int32_t buses;
        int32_t length;
        int32_t subBlock; // 0: the block uncut
    };
    const Step steps[] = {{1, 64, 0},    {1, 1024, 0},  {2, 64, 0},    {1, 32, 0},
                          {2, 2048, 0},  {2, 16, 0},    {2, 1024, 64}, {1, 512, 64},
                          {2, 200, 64},  {2, 64, 0}};
    ScalingPlugin plugin;
    plugin.gain = 1.0f;
    plugin.onProcess = [](ScalingPlugin& p)
    {
        // Slots past the buses in use are not the effect's to read.
        if (p.GetNumInputBuses() < 2)
            return;
        for (int32_t channel : {8, 9})
        {
            for (int32_t n = 0; n < p.calls.back(); ++n)
                p.sideChainPeak = std::max(p.sideChainPeak, std::fabs(p.lastInputs[channel][n]));
        }
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(testing::Message() << step.buses << " buses, " << step.length
                                        << ", sub-blocks of " << step.subBlock);
        plugin.CutPinNames(0, 0);
        plugin.CreatePinNames(step.buses);
        ASSERT_EQ(plugin.GetNumInputBuses(), step.buses);
        plugin.subBlockSize = step.subBlock > 0 ? step.subBlock : INT32_MAX;
        Signal left = Noise(step.length, 12);
        Signal right = Noise(step.length, 13);
        Signal side(step.length, 0.25f);
        Signal outLeft(step.length), outRight(step.length);
        const int32_t latency = RunSideChainBlock(plugin, left.data(), right.data(), side.data(),
                                                  outLeft.data(), outRight.data(), step.length);
        const int32_t pieces =
            step.subBlock > 0 ? (step.length + step.subBlock - 1) / step.subBlock : 1;
        ASSERT_EQ(plugin.calls.size(), static_cast<size_t>(pieces));
        for (int32_t n = latency; n < step.length; ++n)
        {
            ASSERT_NEAR(outLeft[n], left[n - latency], 1e-6) << n;
            ASSERT_NEAR(outRight[n], right[n - latency], 1e-6) << n;
        }
        // The side chain, where there is one, arrives with the denormal guard only.
        EXPECT_NEAR(plugin.sideChainPeak, step.buses == 2 ? 0.25f : 0.0f, 1e-6);
    }
}

// Blocks whose tables are whole take no repair; each block is repaired on its own, however
// whole the blocks before it were: a left-out right input repeats the left one, a bus without
// its first channel is heard as silence, and a longer block after whole ones still finds a
// silent input of its length.
TEST(AudioPluginEntry, RepairsEachBlockWhateverTheBlocksBeforeGave)
{
    struct Step
    {
        int32_t length;
        bool left;
        bool right;
        bool side;
    };
    const Step steps[] = {{64, true, true, true},   {64, true, false, true},
                          {64, true, true, true},   {64, false, true, true},
                          {100, true, true, false}, {512, true, true, true},
                          {512, true, false, false}, {1000, false, false, true},
                          {7, true, true, true}};
    ScalingPlugin plugin(2);
    plugin.gain = 1.0f;
    plugin.onProcess = [](ScalingPlugin& p)
    {
        for (int32_t channel : {8, 9})
        {
            for (int32_t n = 0; n < p.calls.back(); ++n)
                p.sideChainPeak = std::max(p.sideChainPeak, std::fabs(p.lastInputs[channel][n]));
        }
    };
    int32_t seed = 20;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(testing::Message() << step.length << (step.left ? "" : ", no left")
                                        << (step.right ? "" : ", no right")
                                        << (step.side ? "" : ", no side chain"));
        Signal left = Noise(step.length, seed++);
        Signal right = Noise(step.length, seed++);
        Signal side(step.length, 0.25f);
        Signal outLeft(step.length, 5.0f), outRight(step.length, 5.0f);
        const int32_t latency = RunSideChainBlock(
            plugin, step.left ? left.data() : nullptr, step.right ? right.data() : nullptr,
            step.side ? side.data() : nullptr, outLeft.data(), outRight.data(), step.length);
        ASSERT_FALSE(plugin.calls.empty());
        for (int32_t n = latency; n < step.length; ++n)
        {
            const float expectedLeft = step.left ? left[n - latency] : 0.0f;
            // Without a first channel the whole bus is silent.
            const float expectedRight =
                !step.left ? 0.0f : step.right ? right[n - latency] : left[n - latency];
            ASSERT_NEAR(outLeft[n], expectedLeft, 1e-6) << n;
            ASSERT_NEAR(outRight[n], expectedRight, 1e-6) << n;
        }
        EXPECT_NEAR(plugin.sideChainPeak, step.side ? 0.25f : 0.0f, 1e-6);
    }
}

TEST(AudioPluginEntry, AccumulatesWhenNotReplacing)
{
    ScalingPlugin plugin;
    Signal left = Noise(128, 10);
    Signal right = Noise(128, 11);
    Signal outLeft(128, 0.25f);
    Signal outRight(128, -0.25f);
    float* in[8] = {left.data(), right.data()};
    float* out[8] = {outLeft.data(), outRight.data()};
    plugin.ProcessAudio(in, out, 128, false);
    for (int32_t n = 0; n < 128; ++n)
    {
        ASSERT_NEAR(outLeft[n], 0.25 + 2.0 * left[n], 1e-6);
        ASSERT_NEAR(outRight[n], -0.25 + 2.0 * right[n], 1e-6);
    }
}

TEST(AudioPluginEntry, ProcessesUpsampledBlocksAtTheFactor)
{
    ScalingPlugin plugin;
    plugin.gain = 1.0f;
    plugin.SetUpsamplingFactor(4);
    const int32_t latency = plugin.GetLatency();
    ASSERT_GT(latency, 0);
    const int32_t length = 100 * 40;
    // A slow sine passes the anti-aliasing filters unchanged, delayed by the latency.
    Signal sine(length);
    for (int32_t n = 0; n < length; ++n)
        sine[n] = static_cast<float>(0.5 * std::sin(2 * M_PI * 440.0 * n / 44100.0));
    const std::vector<Signal> output = plugin.Run({sine, sine}, 100);
    EXPECT_TRUE(std::all_of(plugin.calls.begin(), plugin.calls.end(),
                            [](int32_t count) { return count == 400; }));
    for (int32_t n = latency + 600; n < length; ++n)
        ASSERT_NEAR(output[0][n], Delayed(sine, n, latency), 2e-3) << n;
}

TEST(AudioPluginEntry, ABlockThatMeetsAHeldLockIsSilentWithoutWaitingOrAllocating)
{
    for (int32_t which : {0, 2})
    {
        ScalingPlugin plugin;
        Signal left = Noise(64, 12);
        Signal right = Noise(64, 13);
        Signal outLeft(64, 1.0f);
        Signal outRight(64, 1.0f);
        std::atomic<bool> held{false};
        std::atomic<bool> done{false};
        std::thread other(
            [&]
            {
                plugin.locks.locks[which].Acquire(YSynchronizer::Infinite);
                held = true;
                while (!done)
                    std::this_thread::yield();
                plugin.locks.locks[which].Release();
            });
        while (!held)
            std::this_thread::yield();
        float* in[8] = {left.data(), right.data()};
        float* out[8] = {outLeft.data(), outRight.data()};
        {
            YThreadAllocationCounter allocations;
            YLockWaitCounter waits;
            plugin.ProcessAudio(in, out, 64, true);
            EXPECT_EQ(allocations.Count(), 0) << "lock " << which;
            EXPECT_EQ(waits.Count(), 0) << "lock " << which;
        }
        done = true;
        other.join();
        EXPECT_TRUE(plugin.calls.empty());
        EXPECT_TRUE(std::all_of(outLeft.begin(), outLeft.end(), [](float s) { return s == 0; }));
        EXPECT_TRUE(std::all_of(outRight.begin(), outRight.end(), [](float s) { return s == 0; }));
    }
}

// Blocks beside set-ups on another thread: each block is processed whole (the input times the
// gain) or silent whole, on both channels, and none reads what a set-up is storing as it stores
// it (a thread sanitizer's run sees every such read).
TEST(AudioPluginEntry, BlocksBesideSetUpsAreProcessedOrSilentWhole)
{
    ScalingPlugin plugin;
    plugin.InitProcessing();
    const Signal left = Noise(64, 21);
    const Signal right = Noise(64, 22);
    std::atomic<bool> done{false};
    std::thread setUps(
        [&]
        {
            // The fixture's own set-up also resizes its delays unlocked: the plug-in's only.
            // A pause after each leaves the blocks a chance at the locks.
            while (!done)
            {
                plugin.TestAudioPlugin::InitProcessing();
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
        });
    for (int32_t block = 0; block < 1000; ++block)
    {
        Signal outLeft(64, 9.0f);
        Signal outRight(64, 9.0f);
        float* in[8] = {const_cast<float*>(left.data()), const_cast<float*>(right.data())};
        float* out[8] = {outLeft.data(), outRight.data()};
        plugin.ProcessAudio(in, out, 64, true);
        const auto times = [](const Signal& output, const Signal& input, float gain)
        {
            for (size_t n = 0; n < output.size(); ++n)
            {
                if (output[n] != input[n] * gain)
                    return false;
            }
            return true;
        };
        const bool processed = times(outLeft, left, 2.0f) && times(outRight, right, 2.0f);
        const bool silent = times(outLeft, left, 0.0f) && times(outRight, right, 0.0f);
        if (!processed && !silent)
            ADD_FAILURE() << "block " << block << " is neither processed nor silent whole";
    }
    done = true;
    setUps.join();
}

TEST(AudioPluginSubBlocks, CutTheBlockAndAdvanceTheTransport)
{
    ScalingPlugin plugin;
    plugin.subBlockSize = 64;
    plugin.SetHostSampleRate(48000);
    plugin.InitProcessing();
    plugin.tempo = 120;
    plugin.position = 8.0;
    const Signal signal = Noise(200, 14);
    const std::vector<Signal> output = plugin.Run({signal, signal}, 200);
    EXPECT_EQ(plugin.calls, (std::vector<int32_t>{64, 64, 64, 8}));
    const double step = 64 * 120.0 / (48000.0 * 60.0);
    ASSERT_EQ(plugin.positions.size(), 4u);
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_NEAR(plugin.positions[k], 8.0 + k * step, 1e-12);
    for (int32_t n = 0; n < 200; ++n)
        ASSERT_NEAR(output[0][n], 2.0 * signal[n], 1e-6);
}

class AudioPluginInterpolation : public testing::Test
{
protected:
    void SetUp() override
    {
        plugin.lfoBlockSize = 32;
        adapter = plugin.Add(1);
        adapter->interpolated = {true};
        adapter->values[0] = 0.2;
        plugin.RebuildParameterIndex();
        plugin.watched = adapter;
    }

    void Block(int32_t count)
    {
        const Signal signal(count, 0.0f);
        plugin.seen.clear();
        plugin.Run({signal, signal}, count);
    }

    ScalingPlugin plugin;
    RecordingAdapter* adapter = nullptr;
};

TEST_F(AudioPluginInterpolation, RampsAChangeAcrossTheBlockInLfoSteps)
{
    Block(128); // the first block takes the values as they are
    EXPECT_EQ(plugin.seen, (std::vector<double>{0.2}));
    adapter->values[0] = 0.6;
    Block(128);
    ASSERT_EQ(plugin.seen.size(), 4u);
    const double expected[] = {0.2, 0.3, 0.4, 0.5};
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_NEAR(plugin.seen[k], expected[k], 1e-12);
    EXPECT_DOUBLE_EQ(adapter->values[0], 0.6);
    // A change below the threshold applies at once, without sub-blocks.
    adapter->values[0] = 0.600005;
    Block(128);
    EXPECT_EQ(plugin.seen, (std::vector<double>{0.600005}));
}

TEST_F(AudioPluginInterpolation, AShortBlockMovesTheStartSoTheNextBlockDoesNotJumpBack)
{
    Block(128);
    adapter->values[0] = 0.6;
    Block(32); // too short to interpolate: 0.6 at once
    EXPECT_EQ(plugin.seen, (std::vector<double>{0.6}));
    Block(128);
    EXPECT_EQ(plugin.seen, (std::vector<double>{0.6}));
}

TEST_F(AudioPluginInterpolation, AWriteDuringTheBlockIsNotLost)
{
    Block(128);
    adapter->values[0] = 0.6;
    // The host writes 0.9 while the second sub-block runs.
    plugin.onProcess = [](ScalingPlugin& p)
    {
        if (p.seen.size() == 2)
            p.watched->values[0] = 0.9;
    };
    Block(128);
    EXPECT_DOUBLE_EQ(adapter->values[0], 0.9);
    plugin.onProcess = nullptr;
    Block(128); // starts from the write: nothing moves
    EXPECT_EQ(plugin.seen, (std::vector<double>{0.9}));
}

// The first of two parameters moves by less than the threshold at a time. Beside a ramp of
// the second it takes its value at once, and its next small move starts from there; with
// nothing ramping it keeps its start, so that small moves add up to a ramp.
TEST(AudioPluginInterpolationOfSeveral, SmallMovesStartFromTheValuesTheLastLookTook)
{
    struct Case
    {
        const char* name;
        double second;            // the second parameter's value written with the first small move
        std::vector<double> seen; // the first parameter in each sub-block of the second move
    };
    const Case cases[] = {
        {"beside a ramp", 0.9, {0.200012}},
        {"alone", 0.5, {0.2, 0.200003, 0.200006, 0.200009}},
    };
    for (const Case& c : cases)
    {
        ScalingPlugin plugin;
        plugin.lfoBlockSize = 32;
        RecordingAdapter* adapter = plugin.Add(2);
        adapter->interpolated = {true, true};
        adapter->values = {0.2, 0.5};
        plugin.RebuildParameterIndex();
        plugin.watched = adapter;
        const auto block = [&]
        {
            const Signal signal(128, 0.0f);
            plugin.seen.clear();
            plugin.Run({signal, signal}, 128);
        };
        block();
        adapter->values = {0.200006, c.second};
        block();
        adapter->values[0] = 0.200012;
        block();
        ASSERT_EQ(plugin.seen.size(), c.seen.size()) << c.name;
        for (size_t k = 0; k < c.seen.size(); ++k)
            EXPECT_NEAR(plugin.seen[k], c.seen[k], 1e-12) << c.name << ", sub-block " << k;
    }
}

// An adapter that keeps its ramp apart from the value written, as the parameter records and
// the equalizer's bands do: while it is interpolated its quiet writes are the ramp, which the
// processing reads, and it answers the value written.
class KeptApartAdapter : public RecordingAdapter
{
public:
    using RecordingAdapter::RecordingAdapter;
    void SetInterpolating(int32_t, bool on) override { interpolating = on; }
    void SetParameter(int32_t local, double value, bool dontNotify) override
    {
        if (interpolating && dontNotify)
            ramp = value;
        else
            RecordingAdapter::SetParameter(local, value, dontNotify);
    }
    // What the processing takes.
    double Processed() const { return interpolating ? ramp : values[0]; }

    bool interpolating = false;
    double ramp = -1.0;
};

TEST(AudioPluginKeptApartInterpolation, RampsFromTheOldValueToTheWrittenOneAndKeepsLaterWrites)
{
    ScalingPlugin plugin;
    plugin.lfoBlockSize = 32;
    auto* adapter = new KeptApartAdapter(&plugin, 1);
    plugin.AddAutomationAdapter(adapter);
    adapter->interpolated = {true};
    adapter->values[0] = 0.2;
    plugin.RebuildParameterIndex();
    // What the processing took and what the adapter answered at each step.
    static KeptApartAdapter* watched = nullptr;
    static std::vector<std::pair<double, double>> steps;
    static double writeAtSecondStep = -1.0;
    watched = adapter;
    plugin.onProcess = [](ScalingPlugin&)
    {
        steps.emplace_back(watched->Processed(), watched->values[0]);
        if (steps.size() == 2 && writeAtSecondStep >= 0)
            watched->values[0] = writeAtSecondStep; // the host or the editor, meanwhile
    };
    const auto block = [&]
    {
        steps.clear();
        const Signal signal(128, 0.0f);
        plugin.Run({signal, signal}, 128);
        return steps;
    };
    using Steps = std::vector<std::pair<double, double>>;
    block(); // the first block takes the values as they are
    adapter->values[0] = 0.6;
    const Steps ramped = block();
    ASSERT_EQ(ramped.size(), 4u);
    const double expected[] = {0.2, 0.3, 0.4, 0.5};
    for (size_t k = 0; k < 4; ++k)
    {
        EXPECT_NEAR(ramped[k].first, expected[k], 1e-12) << "the ramp, step " << k;
        EXPECT_DOUBLE_EQ(ramped[k].second, 0.6) << "the value written, step " << k;
    }
    EXPECT_FALSE(adapter->interpolating);
    EXPECT_DOUBLE_EQ(adapter->values[0], 0.6);

    // A write while the next ramp runs stays, and the block after starts from it.
    adapter->values[0] = 0.2;
    writeAtSecondStep = 0.9;
    block();
    writeAtSecondStep = -1.0;
    EXPECT_DOUBLE_EQ(adapter->values[0], 0.9);
    EXPECT_EQ(block(), (Steps{{0.9, 0.9}}));
}

// An adapter that tells when its values may have changed: its count moves with every write
// through it, and when the test announces a write of its own.
class CountingAdapter : public RecordingAdapter
{
public:
    using RecordingAdapter::RecordingAdapter;
    void SetParameter(int32_t local, double value, bool dontNotify) override
    {
        RecordingAdapter::SetParameter(local, value, dontNotify);
        ++changes;
    }
    uint64_t ValueChanges() override { return changes; }

    uint64_t changes = 0;
};

TEST(AudioPluginCountedInterpolation, AnAdapterWhoseCountStaysIsNotReadAndItsChangesStillRamp)
{
    ScalingPlugin plugin;
    plugin.lfoBlockSize = 32;
    auto* adapter = new CountingAdapter(&plugin, 1);
    plugin.AddAutomationAdapter(adapter);
    adapter->interpolated = {true};
    adapter->values[0] = 0.2;
    plugin.RebuildParameterIndex();
    plugin.watched = adapter;
    struct Step
    {
        const char* name;
        double write; // announced through the count; below 0 nothing is written
        int32_t block;
        std::vector<double> seen;
        bool read; // whether the block asked the adapter for its value
    };
    const Step steps[] = {
        {"the first block takes the values", -1, 128, {0.2}, true},
        {"the block after looks once", -1, 128, {0.2}, true},
        {"nothing moved since a quiet look", -1, 128, {0.2}, false},
        {"an announced change ramps", 0.6, 128, {0.2, 0.3, 0.4, 0.5}, true},
        {"the ramp's own writes are looked at", -1, 128, {0.6}, true},
        {"quiet again", -1, 128, {0.6}, false},
        {"a change below the threshold applies at once", 0.600005, 128, {0.600005}, true},
        {"a short block takes a change at once", 0.9, 32, {0.9}, true},
        {"and the next block starts from it", -1, 128, {0.9}, true},
        {"then it is quiet", -1, 128, {0.9}, false},
    };
    for (const Step& step : steps)
    {
        if (step.write >= 0)
        {
            adapter->values[0] = step.write;
            ++adapter->changes;
        }
        adapter->log.clear();
        plugin.seen.clear();
        const Signal signal(step.block, 0.0f);
        plugin.Run({signal, signal}, step.block);
        ASSERT_EQ(plugin.seen.size(), step.seen.size()) << step.name;
        for (size_t k = 0; k < step.seen.size(); ++k)
            EXPECT_NEAR(plugin.seen[k], step.seen[k], 1e-12) << step.name << " " << k;
        const bool read =
            std::find(adapter->log.begin(), adapter->log.end(), "Get 0") != adapter->log.end();
        EXPECT_EQ(read, step.read) << step.name;
    }
    EXPECT_DOUBLE_EQ(adapter->values[0], 0.9);
}

// An adapter whose ramp steps bring the processing up to date by themselves, as the
// equalizer's bands do.
class SelfUpdatingAdapter : public RecordingAdapter
{
public:
    using RecordingAdapter::RecordingAdapter;
    bool RampStepsReachProcessing() override { return true; }
};

class UpdateCountingPlugin : public ScalingPlugin
{
public:
    void UpdateProcessing() override { ++updates; }
    int32_t updates = 0;
};

TEST(AudioPluginRampUpdates, FollowEachStepOnlyWhereAMovingAdapterNeedsThem)
{
    struct Case
    {
        const char* name;
        bool selfMoves;  // the self-updating adapter's parameter moves
        bool otherMoves; // the ordinary adapter's parameter moves
        int32_t updates; // over the block of four steps
    };
    const Case cases[] = {
        {"only the self-updating adapter moves", true, false, 0},
        {"only the ordinary adapter moves", false, true, 5},
        {"both move", true, true, 5},
        {"nothing moves", false, false, 0},
    };
    for (const Case& c : cases)
    {
        UpdateCountingPlugin plugin;
        plugin.lfoBlockSize = 32;
        auto* self = new SelfUpdatingAdapter(&plugin, 1, "self");
        auto* other = new RecordingAdapter(&plugin, 1, "other");
        plugin.AddAutomationAdapter(self);
        plugin.AddAutomationAdapter(other);
        self->interpolated = {true};
        other->interpolated = {true};
        plugin.RebuildParameterIndex();
        plugin.watched = self;
        const Signal signal(128, 0.0f);
        plugin.Run({signal, signal}, 128); // the first block takes the values as they are
        if (c.selfMoves)
            self->values[0] = 0.8;
        if (c.otherMoves)
            other->values[0] = 0.4;
        plugin.updates = 0;
        plugin.seen.clear();
        plugin.Run({signal, signal}, 128);
        // One update as the ramp starts, one after each of the three inner steps, one at its
        // end.
        EXPECT_EQ(plugin.updates, c.updates) << c.name;
        // The self-updating adapter's ramp runs all the same.
        const std::vector<double> ramp =
            c.selfMoves ? std::vector<double>{0.0, 0.2, 0.4, 0.6} : std::vector<double>{0.0};
        ASSERT_EQ(plugin.seen.size(), c.selfMoves || c.otherMoves ? 4u : 1u) << c.name;
        for (size_t k = 0; k < plugin.seen.size(); ++k)
            EXPECT_NEAR(plugin.seen[k], c.selfMoves ? ramp[k] : 0.0, 1e-12) << c.name << k;
        EXPECT_DOUBLE_EQ(self->values[0], c.selfMoves ? 0.8 : 0.0) << c.name;
    }
}

TEST(AudioPluginRealTime, TheAudioThreadNeitherAllocatesNorWaitsWhileOthersWork)
{
    ScalingPlugin plugin;
    plugin.maximumBlockLength = 512;
    plugin.processingLatency = 700;
    plugin.lfoBlockSize = 64;
    plugin.AddAutomationAdapter(new QuietAdapter(&plugin));
    plugin.RebuildParameterIndex();
    plugin.InitProcessing();
    const Signal left = Noise(512, 15);
    const Signal right = Noise(512, 16);
    std::atomic<bool> done{false};
    // Another thread automates, saves and loads meanwhile; it takes only its own locks.
    std::thread other(
        [&]
        {
            int32_t k = 0;
            while (!done)
            {
                plugin.SetParameter(0, (k++ % 100) / 100.0, false);
                plugin.GetParameter(1);
                YXMLItem tree;
                plugin.YAudioPlugin::Store(true, tree);
                plugin.YAudioPlugin::Store(false, tree);
            }
        });
    const int32_t modes[] = {YAudioPlugin::LeftRight, YAudioPlugin::Left, YAudioPlugin::Mono,
                             YAudioPlugin::LeftRightNegative};
    const int32_t lengths[] = {512, 100, 37, 512, 1, 256};
    for (int32_t mode : modes)
    {
        plugin.SetMode(mode);
        for (int32_t factor : {1, 2})
        {
            plugin.SetUpsamplingFactor(factor);
            std::vector<Signal> in = {left, right};
            std::vector<Signal> out(2, Signal(512));
            float* inputs[8] = {in[0].data(), in[1].data()};
            float* outputs[8] = {out[0].data(), out[1].data()};
            plugin.ProcessAudio(inputs, outputs, 512, true); // the first largest block
            plugin.calls.clear();
            plugin.positions.clear();
            plugin.seen.clear();
            plugin.calls.reserve(10000);
            plugin.positions.reserve(10000);
            plugin.seen.reserve(10000);
            YThreadAllocationCounter allocations;
            YLockWaitCounter waits;
            for (int32_t block = 0; block < 60; ++block)
            {
                plugin.bypass = block % 7 == 3;
                plugin.ProcessAudio(inputs, outputs, lengths[block % 6], block % 2 == 0);
            }
            EXPECT_EQ(allocations.Count(), 0) << "mode " << mode << " factor " << factor;
            EXPECT_EQ(waits.Count(), 0) << "mode " << mode << " factor " << factor;
        }
    }
    done = true;
    other.join();
}

TEST(AudioThreadCounters, SeeOnlyTheirOwnThreadsAllocationsAndWaitingAcquisitions)
{
    YLock lock;
    std::atomic<int> stage{0};
    std::thread other(
        [&]
        {
            while (stage == 0)
                std::this_thread::yield();
            ::operator delete(::operator new(16));
            lock.Acquire(YSynchronizer::Infinite);
            lock.Release();
            stage = 2;
        });
    int64_t counts[5];
    {
        // Made after the thread: starting one allocates.
        YThreadAllocationCounter allocations;
        YLockWaitCounter waits;
        stage = 1;
        while (stage != 2)
            std::this_thread::yield();
        counts[0] = allocations.Count();
        counts[1] = waits.Count();
        const bool taken = lock.Acquire(0) == 0; // a try does not count
        lock.Release();
        counts[2] = taken ? waits.Count() : -1;
        lock.Acquire(YSynchronizer::Infinite);
        lock.Release();
        counts[3] = waits.Count();
        ::operator delete(::operator new(16)); // not elided, unlike a new-expression
        counts[4] = allocations.Count();
    }
    other.join();
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[1], 0);
    EXPECT_EQ(counts[2], 0);
    EXPECT_EQ(counts[3], 1);
    EXPECT_EQ(counts[4], 1);
}
