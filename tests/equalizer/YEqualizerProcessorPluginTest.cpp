// The processor bound to the effect: its records, its host and its set-up.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "plugin/YPluginHost.h"
#include "tests/dsp/YAllocationCounter.h"
#include "tests/equalizer/EqualizerTestSupport.h"

using namespace yeqtest;

namespace
{

// Holds plain copies of what the callback saw, so the checks can run after the calls into the host
// have returned.
struct Request
{
    int64_t number;
    uint32_t type;
    int32_t value;
};
// Shared at file level because the callback is a plain function and ignores its first argument. A
// test has to clear it before it counts requests.
std::vector<Request> s_requests;

// Reads the first entry whatever its type, so each request has to bring a block with at least one
// entry. For an entry of type Empty the recorded value carries no meaning, and the test checks
// only the type there.
int64_t RecordRequest(void*, int64_t request, YPluginRequestBlock* block)
{
    s_requests.push_back({request, block->entries[0].type, block->GetInteger(0)});
    return 0;
}

TEST(YEqualizerProcessorPlugin, TellsTheHostThroughItsRequests)
{
    EqualizerEffect effect;
    effect.host.interfaceFunction = &RecordRequest;
    s_requests.clear();
    effect.equalizer.UpdateFilters();
    effect.equalizer.NotifyHost(17);
    ASSERT_EQ(s_requests.size(), 2u);
    EXPECT_EQ(s_requests[0].number, 1);
    EXPECT_EQ(s_requests[0].type, YPluginRequestEntry::Empty);
    EXPECT_EQ(s_requests[1].number, 3);
    EXPECT_EQ(s_requests[1].value, 17);
    effect.host.interfaceFunction = nullptr;
}

TEST(YEqualizerProcessorPlugin, SetUpTakesTheRecordsWithinTheirRanges)
{
    struct Case
    {
        int32_t mode;
        double dryWet;
        int32_t expectedMode;
        double expectedDryWet;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Modes are limited to 0 to 2, so 7 becomes 2 and -3 becomes 0. The dry/wet is limited to 0 to
    // 1, while NaN, which has no nearest end, becomes 1.0.
    for (const Case& c : {Case{0, 0.25, 0, 0.25}, Case{2, 1.5, 2, 1.0}, Case{7, -0.5, 2, 0.0},
                          Case{-3, nan, 0, 1.0}})
    {
        EqualizerEffect effect(44100.0, 2);
        effect.Prepare(c.mode, c.dryWet);
        EXPECT_EQ(effect.equalizer.mode, c.expectedMode) << c.mode;
        EXPECT_EQ(effect.equalizer.dryWet, c.expectedDryWet) << c.dryWet;
        EXPECT_EQ(effect.equalizer.sampleRate, 44100.0);
        EXPECT_EQ(effect.equalizer.processingLock, effect.lock);
    }
}

TEST(YEqualizerProcessorPlugin, SetUpSendsNoAutomationForTheStateItTookOver)
{
    EqualizerEffect effect;
    effect.SetBand(5, MakeBand(FilterType::HighPass, 3000.0, 0.0, 2.0));
    effect.Prepare(1);
    for (int32_t i = 0; i < YEqualizerBase::BandParameterCount; ++i)
        EXPECT_EQ(effect.equalizer.lastSentBandValues[i], effect.equalizer.GetBandParameter(i))
            << i;
    // Each band takes seven consecutive values with its type at offset 4, so band 5's type sits at
    // index 39. Checking a fixed number here also catches the case where both sides of the loop
    // above agree on a wrong value.
    EXPECT_EQ(effect.equalizer.lastSentBandValues[5 * 7 + 4], 0.5); // the high pass's type
}

TEST(YEqualizerProcessorPlugin, ModeChangesAreMarkedOnlyWhenTheModeDiffers)
{
    EqualizerEffect effect;
    // The cases share one effect, so their order matters: each is judged against the mode before
    // it. No block runs in between, so the second set-up with mode 1 has to bring the flag back to
    // false by itself.
    for (const auto& [mode, changed] : {std::pair{1, true}, {1, false}, {2, true}, {0, true}})
    {
        effect.Prepare(mode);
        EXPECT_EQ(effect.equalizer.modeChanged, changed) << mode;
    }
}

// The channels' outputs for their inputs, in blocks of 4096 samples.
std::vector<std::vector<float>> RunChannels(EqualizerEffect& effect,
                                            const std::vector<std::vector<float>>& inputs)
{
    // Sized from the first input, so there must be at least one channel and none may be shorter
    // than the first.
    std::vector<std::vector<float>> outputs(inputs.size(),
                                            std::vector<float>(inputs[0].size(), 0.0f));
    std::vector<const float*> in(inputs.size());
    std::vector<float*> out(inputs.size());
    for (size_t done = 0; done < inputs[0].size(); done += 4096)
    {
        // The last block takes what is left: 10000 samples run as 4096, 4096 and 1808.
        const int32_t n = static_cast<int32_t>(std::min<size_t>(4096, inputs[0].size() - done));
        for (size_t c = 0; c < inputs.size(); ++c)
        {
            in[c] = inputs[c].data() + done;
            out[c] = outputs[c].data() + done;
        }
        effect.equalizer.Process(in.data(), out.data(), n, static_cast<int32_t>(inputs.size()));
    }
    return outputs;
}

// A host whose set-up of a new format or mode meets a shortage of memory, at any of its
// requests, sets up again: the effect must then process as one set up so from the start, never
// with buffers the failed set-up left short, missing or unmarked.
TEST(YEqualizerProcessorPlugin, SetUpAfterOneShortOfMemoryProcessesAsAFreshOne)
{
    struct Case
    {
        int32_t fromMode, fromChannels, toMode, toChannels;
    };
    const auto setBands = [](EqualizerEffect& effect)
    {
        effect.SetBand(1, MakeBand(FilterType::Peak, 700.0, 8.0, 1.5));
        effect.SetBand(3, MakeBand(FilterType::HighShelf, 5000.0, -6.0, 0.8));
    };
    const auto setUp = [](EqualizerEffect& effect, int32_t mode, int32_t channels)
    {
        effect.SetProcessingFormat(channels, 48000.0);
        effect.equalizer.ResetAllChannels(channels);
        effect.Prepare(mode);
    };
    // The changes cover more channels, fewer channels, and moves between modes with the channel
    // count kept.
    for (const Case& c : {Case{1, 1, 1, 3}, Case{0, 2, 1, 2}, Case{1, 2, 2, 2}, Case{2, 3, 0, 3},
                          Case{1, 3, 1, 1}})
    {
        std::vector<std::vector<float>> x;
        // Each channel gets its own noise seed, so channels that were swapped or shared a buffer
        // would differ from the reference.
        for (int32_t i = 0; i < c.toChannels; ++i)
            x.push_back(Noise(2 * N + 3000, 11 + i));
        EqualizerEffect fresh(48000.0, c.toChannels);
        setBands(fresh);
        fresh.Prepare(c.toMode);
        const std::vector<std::vector<float>> expected = RunChannels(fresh, x);
        bool failed = true;
        // Moves the failing request one further on each pass, until a set-up finishes without
        // reaching it. That last pass is still compared, as the condition is tested only
        // afterwards.
        for (int64_t request = 0; failed; ++request)
        {
            // Every pass starts from a new effect with a complete set-up, so nothing carries over
            // from the failure before.
            EqualizerEffect effect(48000.0, c.fromChannels);
            setBands(effect);
            effect.Prepare(c.fromMode);
            {
                // The shortage lasts only for this scope; the second set-up below must run with
                // memory available again.
                YFailedAllocation shortage(request);
                try
                {
                    setUp(effect, c.toMode, c.toChannels);
                }
                catch (...)
                {
                }
                // Asked of the shortage rather than inferred from an exception, so a failure that
                // the set-up absorbs without throwing counts too.
                failed = shortage.Failed();
            }
            setUp(effect, c.toMode, c.toChannels);
            const std::vector<std::vector<float>> y = RunChannels(effect, x);
            for (int32_t ch = 0; ch < c.toChannels; ++ch)
                ASSERT_EQ(y[ch], expected[ch])
                    << "mode " << c.fromMode << " x " << c.fromChannels << " to " << c.toMode
                    << " x " << c.toChannels << ", request " << request << " failed, channel "
                    << ch;
        }
    }
}

TEST(YEqualizerProcessorPlugin, OutputGainRampsAcrossTheBlockAfterEachChange)
{
    // A steady 0.5 through the flat Normal mode, in blocks of 100 once it comes out.
    EqualizerEffect effect(48000.0, 2);
    effect.Prepare(0);
    std::vector<float> x(N, 0.5f), left(N), right(N);
    const auto run = [&](int32_t count)
    {
        float* in[2] = {x.data(), x.data()};
        float* out[2] = {left.data(), right.data()};
        effect.Process(nullptr, in, out, count);
    };
    // Uses up the latency: these N samples come out before the steady 0.5 does, so the next block
    // is level from its start.
    run(N);
    run(100);
    EXPECT_EQ(left[99], 0.5f);
    struct Step
    {
        double gainDb;
        double fromDb; // the gain the block's ramp starts at
        bool ramps;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One effect runs through all steps, so each fromDb is the gain the step before ended on. NaN
    // leaves the gain at 6 dB without a ramp, which is why the last step starts from 6.
    for (const Step& step : {Step{-6.0, 0.0, true}, Step{-6.0, -6.0, false}, Step{6.0, -6.0, true},
                             Step{nan, 6.0, false}, Step{0.0, 6.0, true}})
    {
        effect.records[EqualizerEffect::Gain].floating.value = step.gainDb;
        run(100);
        const double target = std::isnan(step.gainDb) ? step.fromDb : step.gainDb;
        const double from = std::pow(10.0, step.fromDb / 20.0);
        const double to = std::pow(10.0, target / 20.0);
        const double increment = step.ramps ? (to - from) / 100.0 : 0.0;
        for (int32_t i = 0; i < 100; ++i)
        {
            // The ramp starts at the old gain and ends one increment short of the new one. From 0
            // to -6 dB the gain falls by about 0.00499 a sample, so the output goes from 0.5 to
            // about 0.2531 at sample 99, and the next block holds about 0.2506.
            const double expected = 0.5 * (step.ramps ? from + i * increment : to);
            ASSERT_NEAR(left[i], expected, 1e-6) << step.gainDb << " at " << i;
            ASSERT_EQ(left[i], right[i]) << i;
        }
    }
}

TEST(YEqualizerProcessorPlugin, SoftSaturationFollowsTheBoundedSineCurveAfterTheGain)
{
    // A ramp through -3 .. 3, past full scale both ways, comes out of the flat Normal mode
    // after the latency.
    constexpr int32_t K = 6001;
    // The N zeros after the ramp push all of it out through the latency, so input i is found at
    // output N + i.
    std::vector<float> x(N + K, 0.0f);
    for (int32_t i = 0; i < K; ++i)
        x[i] = static_cast<float>(-3.0 + 6.0 * i / (K - 1));
    struct Case
    {
        double gainDb;
        double amount;
    };
    for (const Case& c : {Case{0.0, 0.0}, Case{0.0, 1.0}, Case{0.0, 0.5}, Case{6.0, 0.25},
                          Case{-12.0, 1.0}})
    {
        EqualizerEffect effect;
        effect.Prepare(0, 1.0, c.gainDb, c.amount);
        const std::vector<float> y = RunThrough(effect, x, {512});
        const double gain = std::pow(10.0, c.gainDb / 20.0);
        for (int32_t i = 0; i < K; ++i)
        {
            // y = sin(pi u / 2) up to full scale, 1 beyond, with the sign of u; the even term
            // squares y minus u limited to full scale.
            const double u = static_cast<float>(x[i] * gain);
            const double a = std::min(std::abs(u), 1.0);
            const double shaped = std::copysign(std::sin(a * M_PI / 2.0), u);
            const double even = shaped - std::clamp(u, -1.0, 1.0);
            // At u = 0.5 the sine gives 0.7071 and the even term 0.8 * 0.2071 * 0.2071 = 0.0343,
            // together 0.7414. At -0.5 the even term keeps its plus sign, giving -0.6728. Past
            // full scale it vanishes and the shaped part stays at 1 or -1, but the unshaped share
            // still grows: u = 3 with amount 0.5 gives 2.
            const double expected = c.amount * (shaped + 0.8 * even * even) + (1.0 - c.amount) * u;
            // The tolerance grows with outputs above 1, where float steps are coarser.
            ASSERT_NEAR(y[N + i], expected, 2e-6 * std::max(1.0, std::abs(expected)))
                << c.gainDb << " dB, amount " << c.amount << ", input " << u;
        }
        // The ramp rises by 0.001 a sample, so sample 3500 is 0.5. This fixed number checks the
        // formula above as well as the processor.
        if (c.amount == 1.0 && c.gainDb == 0.0)
        {
            // The curve's own value at half scale.
            EXPECT_NEAR(y[N + 3500], 0.7414, 1e-4) << x[3500];
        }
    }
}

} // namespace
