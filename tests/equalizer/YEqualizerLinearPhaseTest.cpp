// The Linear-phase mode: a zero-phase |H|^2 of the linear-phase list, centred on the
// 32768-sample latency.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/equalizer/EqualizerTestSupport.h"
#include "vector/iir/YIIRLanes.h"

using namespace yeqtest;

namespace
{

constexpr int32_t H = YEqualizerProcessor::BlockSize;
constexpr int32_t F = YEqualizerProcessor::FadeLength;
constexpr double Rate = 48000.0;

// Bands whose responses decay well within the fade (at least 100 Hz, Q at most 3), with the
// linear-phase list they make: half-gain Peak and shelves, one section per step otherwise.
void SetDecayingBands(EqualizerEffect& effect, std::vector<Design>& linear)
{
    effect.SetBand(0, MakeBand(FilterType::LowShelf, 250.0, 6.0, 0.8));
    effect.SetBand(2, MakeBand(FilterType::Peak, 1200.0, 9.0, 2.0));
    effect.SetBand(4, MakeBand(FilterType::Notch, 3000.0, 0.0, 3.0));
    effect.SetBand(5, MakeBand(FilterType::LowPass, 9000.0, 0.0, 0.7, 1));
    effect.SetBand(7, MakeBand(FilterType::HighShelf, 6000.0, -5.0, 1.0));
    linear = {{FilterType::LowShelf, 3.0, 250.0, 0.8}, {FilterType::Peak, 4.5, 1200.0, 2.0},
              {FilterType::Notch, 0.0, 3000.0, 3.0},   {FilterType::LowPass, 0.0, 9000.0, 0.7},
              {FilterType::LowPass, 0.0, 9000.0, 0.7}, {FilterType::HighShelf, -2.5, 6000.0, 1.0}};
}

// One Peak band with 16 harmonics: 17 sections in the linear-phase list.
void SetHarmonicBand(EqualizerEffect& effect)
{
    Band band = MakeBand(FilterType::Peak, 100.0, 6.0, 1.0);
    band.harmonicsDepth = 0.9;
    band.harmonicsLinear = true;
    effect.SetBand(0, band);
}

// |H|^2 of the list at f: the forward and the backward pass.
double PowerResponse(const std::vector<Design>& designs, double f)
{
    return std::norm(Response(designs, Rate, f));
}

// The response to an impulse at position, as the samples around the latency: h[k] for
// k = -half .. half - 1 at index k + half.
std::vector<float> CentredResponse(EqualizerEffect& effect, int32_t position, int32_t half,
                                   const std::vector<int32_t>& blocks = {512})
{
    const std::vector<float> y =
        RunThrough(effect, Impulse(position + N + half + 1, position), blocks);
    return std::vector<float>(y.begin() + position + N - half, y.begin() + position + N + half);
}

class LinearPhaseMode : public ::testing::Test
{
protected:
    void SetUp() override { effect.Prepare(1); }
    EqualizerEffect effect{Rate};
};

TEST_F(LinearPhaseMode, FlatBandsDelayTheInputExactly)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> size(1, 5000);
    std::vector<int32_t> blocks(200);
    for (int32_t& block : blocks)
        block = size(random);
    const std::vector<float> x = Noise(4 * N);
    for (bool inPlace : {false, true})
    {
        EqualizerEffect fresh(Rate);
        fresh.Prepare(1);
        for (int32_t i = 0; i < 8; ++i)
            fresh.SetBand(i, MakeBand(i == 0 ? FilterType::LowShelf : FilterType::Peak,
                                      100.0 * (i + 1), 0.0, 1.0));
        const std::vector<float> y = RunThrough(fresh, x, blocks, inPlace);
        for (int32_t t = 0; t < 4 * N; ++t)
            ASSERT_NEAR(y[t], t >= N ? x[t - N] : 0.0f, 1e-6) << t << (inPlace ? " in place" : "");
    }
}

TEST_F(LinearPhaseMode, ImpulseResponseIsSymmetricAndMatchesThePowerResponse)
{
    std::vector<Design> linear;
    SetDecayingBands(effect, linear);
    const int32_t half = 1 << 14;
    const std::vector<float> h = CentredResponse(effect, 0, half);
    float largest = 0.0f;
    for (float v : h)
        largest = std::max(largest, std::abs(v));
    for (int32_t k = 1; k <= F; ++k)
        ASSERT_NEAR(h[half + k], h[half - k], 1e-6 * largest) << k;

    // The DFT of the response, rotated so that the latency is at index 0: real (zero phase)
    // and the product of |H|^2 over the list.
    const int32_t length = 2 * half;
    std::vector<float> rotated(length);
    for (int32_t k = 0; k < length; ++k)
        rotated[k] = h[(k + half) % length];
    const std::vector<Complex> dft = Dft(rotated.data(), length);
    for (size_t bin = 1; bin < dft.size(); bin += 7)
    {
        const double f = Rate * bin / length;
        const double expected = PowerResponse(linear, f);
        if (expected < 1e-4)
            continue; // the notch and the low pass's stop band
        EXPECT_NEAR(20.0 * std::log10(std::abs(dft[bin])), 20.0 * std::log10(expected), 0.02)
            << f << " Hz";
        EXPECT_LT(std::abs(dft[bin].imag()), 1e-5) << f << " Hz";
    }
}

TEST_F(LinearPhaseMode, ResponseDoesNotDependOnWhereTheImpulseFallsInTheBlock)
{
    std::vector<Design> linear;
    SetDecayingBands(effect, linear);
    const int32_t half = F;
    std::vector<float> reference;
    for (int32_t offset : {0, 1, 8191, 8192, 16383})
    {
        EqualizerEffect fresh(Rate);
        fresh.Prepare(1);
        std::vector<Design> unused;
        SetDecayingBands(fresh, unused);
        const std::vector<float> h = CentredResponse(fresh, 3 * H + offset, half, {1000});
        if (reference.empty())
        {
            reference = h;
            continue;
        }
        float largest = 0.0f;
        for (float v : reference)
            largest = std::max(largest, std::abs(v));
        for (int32_t k = 0; k < 2 * half; ++k)
            ASSERT_NEAR(h[k], reference[k], 1e-6 * largest) << "offset " << offset << " at " << k;
    }
}

TEST_F(LinearPhaseMode, DryWetMixesTheAlignedDryPath)
{
    std::vector<Design> linear;
    SetDecayingBands(effect, linear);
    for (double m : {0.0, 0.5})
    {
        EqualizerEffect fresh(Rate);
        fresh.Prepare(1, m);
        std::vector<Design> unused;
        SetDecayingBands(fresh, unused);
        if (m == 0.0)
        {
            const std::vector<float> x = Noise(2 * N + 3000);
            const std::vector<float> y = RunThrough(fresh, x, {777});
            for (int32_t t = 0; t < 2 * N + 3000; ++t)
                ASSERT_NEAR(y[t], t >= N ? x[t - N] : 0.0f, 1e-6) << t;
            continue;
        }
        const int32_t half = 1 << 14;
        const std::vector<float> h = CentredResponse(fresh, 0, half);
        std::vector<float> rotated(2 * half);
        for (int32_t k = 0; k < 2 * half; ++k)
            rotated[k] = h[(k + half) % (2 * half)];
        const std::vector<Complex> dft = Dft(rotated.data(), 2 * half);
        for (size_t bin = 1; bin < dft.size(); bin += 11)
        {
            const double f = Rate * bin / (2 * half);
            EXPECT_NEAR(dft[bin].real(), 0.5 + 0.5 * PowerResponse(linear, f), 2e-4) << f;
        }
    }
}

// The dry path keeps hearing the input while the mix takes none of it: a dry share taken up
// in the middle of the stream plays the input of N samples before at once.
TEST_F(LinearPhaseMode, ADryShareTakenUpMidStreamPlaysTheInputOfNSamplesBefore)
{
    std::vector<Design> linear;
    SetDecayingBands(effect, linear);
    constexpr int32_t Before = N + 5000;
    const std::vector<float> x = Noise(Before + 3000);
    const std::vector<float> first(x.begin(), x.begin() + Before);
    const std::vector<float> second(x.begin() + Before, x.end());
    RunThrough(effect, first, {777});
    effect.Prepare(1, 0.0);
    const std::vector<float> y = RunThrough(effect, second, {500});
    for (size_t t = 0; t < y.size(); ++t)
        ASSERT_NEAR(y[t], x[Before + t - N], 1e-6) << t;
}

// The spread work is scheduled by where the host's blocks end: whatever the pattern of blocks,
// each frame must come out with the same bits, in two lanes (one channel, and two side by side
// in four) and in four. Blocks of 128 reference it: every piece of the spread work comes whole
// in one block. Where the library fuses the sections, each run shifts its states by the
// offset's share and back at its ends, which a run cut elsewhere may round otherwise in a rare
// sample (a sample or two of the stress list's, by a unit in its last place): there the
// patterns agree within rounding.
TEST(LinearPhaseFrames, SpreadFramesGiveTheSameBitsForEveryPatternOfBlocks)
{
    const std::vector<std::vector<int32_t>> patterns = {{64}, {100}, {1000}, {37, 1, 255, 3, 64}};
    const int32_t samples = N + 2 * H + 3000;
    const bool fused = YVecSlots(YIIRLanesCascadeFamily()).buildLevel[YVecLevel] == 5;
    // Six sections, and the stress list's 136 (its states carried through the chunks by
    // matrices of 272 rows).
    for (const auto& [channels, stress] :
         {std::pair{1, false}, std::pair{2, false}, std::pair{4, false}, std::pair{2, true}})
    {
        std::vector<std::vector<float>> input;
        for (int32_t c = 0; c < channels; ++c)
            input.push_back(Noise(samples, 70 + c));
        const auto run = [&](const std::vector<int32_t>& blocks)
        {
            EqualizerEffect effect(Rate, channels);
            effect.Prepare(1);
            std::vector<Design> unused;
            if (stress)
            {
                SetStressBands(effect);
                EXPECT_TRUE(effect.equalizer.GetFilters().spreadValid) << "no tables were made";
            }
            else
            {
                SetDecayingBands(effect, unused);
            }
            std::vector<std::vector<float>> output(channels, std::vector<float>(samples));
            size_t next = 0;
            for (int32_t done = 0; done < samples;)
            {
                const int32_t n = std::min(blocks[next++ % blocks.size()], samples - done);
                std::vector<float*> in, out;
                for (int32_t c = 0; c < channels; ++c)
                {
                    in.push_back(input[c].data() + done);
                    out.push_back(output[c].data() + done);
                }
                effect.Process(nullptr, in.data(), out.data(), n);
                done += n;
            }
            return output;
        };
        const std::vector<std::vector<float>> reference = run({128});
        EXPECT_GT(std::abs(reference[0][N + H]), 0.0f);
        float largest = 0.0f;
        for (const std::vector<float>& channel : reference)
        {
            for (float v : channel)
                largest = std::max(largest, std::abs(v));
        }
        for (const std::vector<int32_t>& blocks : patterns)
        {
            const std::vector<std::vector<float>> output = run(blocks);
            for (int32_t c = 0; c < channels; ++c)
            {
                for (int32_t t = 0; t < samples; ++t)
                {
                    if (fused)
                        ASSERT_NEAR(output[c][t], reference[c][t], 1e-6f * largest)
                            << channels << " channels" << (stress ? " (stress list)" : "")
                            << ", blocks from " << blocks[0] << ", channel " << c << " at " << t;
                    else
                        ASSERT_EQ(output[c][t], reference[c][t])
                            << channels << " channels" << (stress ? " (stress list)" : "")
                            << ", blocks from " << blocks[0] << ", channel " << c << " at " << t;
                }
            }
        }
    }
}

// A frame is spread over the host's blocks only where its whole pass would take a large part
// of the largest block's time, and takes the whole pass at its completion elsewhere. The two
// agree within rounding, not in their bits, so each run shows which it took: against a run
// whose largest block is long enough for every whole pass, a whole-pass run is bit for bit
// the same and a spread one is not (yet within rounding).
TEST(LinearPhaseFrames, FramesSpreadOnlyWhereTheWholePassWouldTakeMuchOfTheLargestBlock)
{
    const struct
    {
        const char* name;
        int32_t sections;
        double rate;
        int32_t largest;
        bool spread;
    } cases[] = {
        {"6 sections, blocks of 64 at 48 kHz", 6, 48000.0, 64, false},
        {"6 sections, blocks of unknown size", 6, 48000.0, 0, true},
        {"17 sections, blocks of 64 at 48 kHz", 17, 48000.0, 64, true},
        {"17 sections, blocks of 128 at 96 kHz", 17, 96000.0, 128, true},
        {"17 sections, blocks of 512 at 48 kHz", 17, 48000.0, 512, false},
        {"136 sections, blocks of 64 at 48 kHz", 136, 48000.0, 64, true},
        {"136 sections, blocks of 512 at 48 kHz", 136, 48000.0, 512, true},
        {"136 sections, blocks of 2048 at 48 kHz", 136, 48000.0, 2048, false},
    };
    const int32_t samples = N + 2 * H + 3000;
    const std::vector<float> x = Noise(samples, 91);
    for (const auto& c : cases)
    {
        const auto run = [&](int32_t largest)
        {
            EqualizerEffect effect(c.rate);
            effect.Prepare(1);
            std::vector<Design> unused;
            if (c.sections == 136)
                SetStressBands(effect);
            else if (c.sections == 17)
                SetHarmonicBand(effect);
            else
                SetDecayingBands(effect, unused);
            effect.equalizer.ReserveBlockSize(largest);
            return RunThrough(effect, x, {64});
        };
        const std::vector<float> whole = run(1 << 24);
        const std::vector<float> y = run(c.largest);
        float largest = 0.0f;
        int32_t differing = 0;
        for (int32_t t = 0; t < samples; ++t)
        {
            largest = std::max(largest, std::abs(whole[t]));
            differing += y[t] != whole[t] ? 1 : 0;
        }
        ASSERT_GT(largest, 0.0f) << c.name;
        for (int32_t t = 0; t < samples; ++t)
            ASSERT_NEAR(y[t], whole[t], 1e-5f * largest) << c.name << " at " << t;
        if (c.spread)
            EXPECT_GT(differing, 0) << c.name << ": took the whole pass";
        else
            EXPECT_EQ(differing, 0) << c.name << ": was spread";
    }
}

// A set-up for a new format leaves the frames as a fresh processor's, whatever the run before
// left under way: a block partly gathered, frames spread at a rate where the whole pass would
// take much of a block, a tail still to be made with the old rate's list. Set up again at
// 44.1 kHz for blocks of 512 (where every frame takes the whole pass), the processor gives a
// fresh one's output bit for bit.
TEST(LinearPhaseFrames, ASetUpForANewFormatLeavesTheFramesAsAFreshProcessorsWhateverRanBefore)
{
    const struct
    {
        const char* name;
        double rate;
        int32_t samples; // run before the set-up
    } cases[] = {
        {"spread at 1e9 Hz, stopped within a block", 1e9, N + 2048},
        {"spread at 1e9 Hz, stopped at a frame's completion", 1e9, 2 * H},
        {"spread at an infinite rate", std::numeric_limits<double>::infinity(), N + 2048},
        {"whole at 44.1 kHz, stopped within a block", 44100.0, N + 2048},
    };
    constexpr int32_t Channels = 2;
    const auto makeEffect = [](EqualizerEffect& effect)
    {
        effect.Prepare(1);
        std::vector<Design> unused;
        SetDecayingBands(effect, unused);
        effect.equalizer.ReserveBlockSize(512);
    };
    const auto run =
        [](EqualizerEffect& effect, int32_t samples, const std::vector<int32_t>& blocks)
    {
        std::vector<std::vector<float>> in, out(Channels, std::vector<float>(samples));
        for (int32_t c = 0; c < Channels; ++c)
            in.push_back(Noise(samples, 20 + c));
        size_t next = 0;
        for (int32_t done = 0; done < samples;)
        {
            const int32_t n = std::min(blocks[next++ % blocks.size()], samples - done);
            float* ins[Channels] = {in[0].data() + done, in[1].data() + done};
            float* outs[Channels] = {out[0].data() + done, out[1].data() + done};
            effect.Process(nullptr, ins, outs, n);
            done += n;
        }
        return out;
    };
    const int32_t samples = N + 2 * H + 3000;
    EqualizerEffect fresh(44100.0, Channels);
    makeEffect(fresh);
    const std::vector<std::vector<float>> expected = run(fresh, samples, {512});
    ASSERT_GT(std::abs(expected[0][samples - 1]), 0.0f);
    for (const auto& c : cases)
    {
        EqualizerEffect effect(c.rate, Channels);
        makeEffect(effect);
        run(effect, c.samples, {512, 64});
        effect.SetProcessingFormat(Channels, 44100.0);
        effect.equalizer.ResetAllChannels(Channels);
        effect.equalizer.ReserveBlockSize(512);
        effect.Prepare(1);
        const std::vector<std::vector<float>> output = run(effect, samples, {512});
        for (int32_t ch = 0; ch < Channels; ++ch)
        {
            for (int32_t t = 0; t < samples; ++t)
            {
                ASSERT_EQ(std::bit_cast<uint32_t>(output[ch][t]),
                          std::bit_cast<uint32_t>(expected[ch][t]))
                    << c.name << ": channel " << ch << " at " << t;
            }
        }
    }
}

// The thread that processes never makes the frames' tables: its rebuild for a changed band
// leaves them out, and the processor's own thread makes them once the bands have held still,
// the tables a rebuild elsewhere makes of the same list. A rebuild of the same list (a new
// dry/wet) takes the tables over at once.
TEST(LinearPhaseFrames, TheProcessingThreadLeavesTheTablesOfAChangedListToAThreadApart)
{
    EqualizerEffect effect(Rate, 2);
    effect.Prepare(1);
    std::vector<Design> unused;
    SetDecayingBands(effect, unused);
    ASSERT_TRUE(effect.equalizer.GetFilters().spreadValid);
    std::vector<float> left(64), right(64);
    float* io[2] = {left.data(), right.data()};
    effect.Process(nullptr, io, io, 64); // this thread processes from now on
    // The set the latest rebuild published, once it is there: every rebuild hands the set over
    // before it raises the flag.
    const auto published = [&]() -> const YEqualizerFilterSet&
    {
        for (int32_t i = 0; i < 20000 && !effect.equalizer.filtersChanged.exchange(false); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return effect.equalizer.GetFilters();
    };
    effect.equalizer.filtersChanged = false;
    {
        // The model lock held keeps the other thread's rebuild from publishing meanwhile (this
        // thread's own rebuild takes the lock again).
        YSynchronizerLocker model(effect.equalizer.modelLock);
        effect.SetBand(3, MakeBand(FilterType::Peak, 440.0, 4.0, 1.0));
        effect.Process(nullptr, io, io, 64);
        ASSERT_FALSE(published().spreadValid) << "made on the processing thread";
    }
    const YEqualizerFilterSet& apart = published();
    ASSERT_TRUE(apart.spreadValid) << "never made apart";
    // What a rebuild on another thread makes of the same list.
    EqualizerEffect other(Rate, 2);
    other.Prepare(1);
    SetDecayingBands(other, unused);
    other.SetBand(3, MakeBand(FilterType::Peak, 440.0, 4.0, 1.0));
    const YEqualizerFilterSet& expected = other.equalizer.GetFilters();
    ASSERT_TRUE(expected.spreadValid);
    const int32_t states = 2 * expected.linear.count;
    ASSERT_EQ(apart.linear.count, expected.linear.count);
    for (int32_t i = 0; i < states * YLinearPhaseFrames::C; ++i)
        ASSERT_EQ(apart.spreadTables->responses[i], expected.spreadTables->responses[i]) << i;
    for (size_t i = 0; i < YLinearPhaseFrames::PowerValues(states); ++i)
        ASSERT_EQ(apart.spreadTables->powers[i], expected.spreadTables->powers[i]) << i;
    // The same list with another dry/wet keeps its tables.
    effect.Prepare(1, 0.5);
    effect.Process(nullptr, io, io, 64);
    const YEqualizerFilterSet& kept = published();
    EXPECT_EQ(kept.mix, 0.5);
    EXPECT_TRUE(kept.spreadValid);
    for (int32_t i = 0; i < states * YLinearPhaseFrames::C; ++i)
        ASSERT_EQ(kept.spreadTables->responses[i], expected.spreadTables->responses[i]) << i;
}

// A NaN in one channel of a pair restarts that channel from silence when it reaches the
// output, once: what arrives right after the restart must come out as on the other channel,
// which had only the impulse. A restart that left the frame's effect on the next chunks in
// place would restart the channel again, losing the impulse.
TEST(LinearPhaseFrames, ANonFiniteSampleRestartsItsChannelOnceAndKeepsWhatFollows)
{
    constexpr int32_t Block = 64;
    const int32_t bad = 3 * H + 500; // in the block whose frame is handed out from 4 H on
    const int32_t impulse = 4 * H + 100;
    const int32_t samples = impulse + N + F;
    std::vector<float> left(samples, 0.0f), right(samples, 0.0f);
    left[bad] = std::numeric_limits<float>::quiet_NaN();
    left[impulse] = 1.0f;
    right[impulse] = 1.0f;
    EqualizerEffect effect(Rate, 2);
    effect.Prepare(1);
    std::vector<Design> unused;
    SetDecayingBands(effect, unused);
    std::vector<float> outLeft(samples), outRight(samples);
    for (int32_t done = 0; done < samples; done += Block)
    {
        float* in[2] = {left.data() + done, right.data() + done};
        float* out[2] = {outLeft.data() + done, outRight.data() + done};
        effect.Process(nullptr, in, out, std::min(Block, samples - done));
    }
    for (int32_t t = 0; t < samples; ++t)
        ASSERT_TRUE(std::isfinite(outLeft[t])) << t;
    float largest = 0.0f;
    for (int32_t t = impulse + N - F; t < samples; ++t)
        largest = std::max(largest, std::abs(outRight[t]));
    ASSERT_GT(largest, 0.1f);
    for (int32_t t = impulse + N - F; t < samples; ++t)
        ASSERT_NEAR(outLeft[t], outRight[t], 1e-6f * largest) << t - (impulse + N);
}

// A restart clears only its own lane of the interleaved buffers, and all of it: with two lanes
// (one pair of channels) and four (three to eight channels), whichever channel restarts, every
// other channel comes out bit for bit as in a run without the bad sample, and the restarted
// one is finite. From the restart on, the restarted channel comes out bit for bit as in a run
// that fed it other audio before the restart (the bad sample at the same place, so that the
// restart comes in the same block), and as in a run that fed it silence before and no bad
// sample (within the rounding of the filters' denormal offsets): nothing of what it had
// before may remain, nor anything that restarts it again.
TEST(LinearPhaseFrames, ARestartLeavesTheOtherLanesBitForBit)
{
    const int32_t samples = 8 * H;
    const struct
    {
        int32_t channels, restarted, bad, block;
    } cases[] = {{2, 0, 3 * H + 500, 512},  {2, 1, 3 * H + 500, 512}, {3, 2, 3 * H + 500, 512},
                 {4, 1, 3 * H + 500, 512},  {4, 3, 3 * H + 500, 512}, {6, 4, 3 * H + 500, 512},
                 {2, 1, 2 * H + 9000, 512}, {4, 2, 3 * H - 256, 512}, {2, 0, 3 * H + 500, 64},
                 {4, 3, 3 * H + 777, 100}};
    // Every channel c hears the noise of seed 40 + c. With a channel restarted, that one hears
    // the noise of `seed` (silence for 0) before sample `from`, and the bad sample at `bad`
    // unless it is negative. restartEnd: the end of the block the restart silenced.
    const auto run = [&](int32_t channels, int32_t block, int32_t restarted, int32_t bad,
                         uint32_t seed, int32_t from, int32_t& restartEnd)
    {
        EqualizerEffect effect(Rate, channels);
        effect.Prepare(1);
        std::vector<Design> unused;
        SetDecayingBands(effect, unused);
        std::vector<std::vector<float>> in(channels), out(channels, std::vector<float>(samples));
        for (int32_t c = 0; c < channels; ++c)
            in[c] = Noise(samples, 40 + static_cast<uint32_t>(c));
        if (restarted >= 0)
        {
            const std::vector<float> before =
                seed != 0 ? Noise(samples, seed) : std::vector<float>(samples, 0.0f);
            std::copy(before.begin(), before.begin() + from, in[restarted].begin());
            if (bad >= 0)
                in[restarted][bad] = std::numeric_limits<float>::quiet_NaN();
        }
        restartEnd = -1;
        std::vector<float*> ins(channels), outs(channels);
        for (int32_t done = 0; done < samples; done += block)
        {
            const int32_t n = std::min(block, samples - done);
            for (int32_t c = 0; c < channels; ++c)
            {
                ins[c] = in[c].data() + done;
                outs[c] = out[c].data() + done;
            }
            effect.Process(nullptr, ins.data(), outs.data(), n);
            // The first silent block after the latency is the one the restart silenced.
            if (bad >= 0 && restartEnd < 0 && done >= N &&
                std::all_of(outs[restarted], outs[restarted] + n,
                            [](float v) { return v == 0.0f; }))
                restartEnd = done + n;
        }
        return out;
    };
    for (const auto& test : cases)
    {
        const int32_t r = test.restarted;
        const std::string name = std::to_string(test.channels) + " channels, channel " +
                                 std::to_string(r) + ", bad at " + std::to_string(test.bad) +
                                 ", blocks of " + std::to_string(test.block);
        int32_t restartEnd = 0, otherEnd = 0, unused = 0;
        const auto clean = run(test.channels, test.block, -1, -1, 0, 0, unused);
        const auto restarted = run(test.channels, test.block, r, test.bad,
                                   40 + static_cast<uint32_t>(r), 0, restartEnd);
        ASSERT_GT(restartEnd, test.bad) << name;
        const auto other =
            run(test.channels, test.block, r, test.bad, 90, restartEnd, otherEnd);
        ASSERT_EQ(otherEnd, restartEnd) << name;
        const auto silent = run(test.channels, test.block, r, -1, 0, restartEnd, unused);
        for (int32_t c = 0; c < test.channels; ++c)
        {
            for (int32_t t = 0; t < samples; ++t)
            {
                ASSERT_TRUE(std::isfinite(restarted[c][t])) << name << ": " << c << " at " << t;
                if (c != r)
                {
                    ASSERT_EQ(std::bit_cast<uint32_t>(restarted[c][t]),
                              std::bit_cast<uint32_t>(clean[c][t]))
                        << name << ": " << c << " at " << t;
                }
            }
        }
        const std::vector<float>& mine = restarted[r];
        EXPECT_NE(mine, clean[r]) << name;
        for (int32_t t = restartEnd; t < samples; ++t)
        {
            ASSERT_EQ(std::bit_cast<uint32_t>(mine[t]), std::bit_cast<uint32_t>(other[r][t]))
                << name << ": " << t - restartEnd << " after the restart";
            ASSERT_NEAR(mine[t], silent[r][t], 1e-9f)
                << name << ": " << t - restartEnd << " after the restart";
        }
        // What came after the restart does come out.
        EXPECT_GT(std::abs(mine[samples - 1]), 1e-3f) << name;
    }
}

TEST_F(LinearPhaseMode, ModeChangesRestartTheDelaysAndKeepTheLists)
{
    std::vector<Design> linear;
    SetDecayingBands(effect, linear);
    const std::vector<float> x = Noise(N / 2);
    RunThrough(effect, x);
    // Several rebuilds, then Normal and back: the forward pass must run the linear-phase
    // list's sections again, not the main list's.
    for (int32_t i = 0; i < 3; ++i)
        effect.equalizer.UpdateFilters();
    RunThrough(effect, x);
    effect.Prepare(0);
    // Switching into Normal: the output restarts with N samples of silence.
    const std::vector<float> normal = RunThrough(effect, Noise(N + 1000), {256});
    for (int32_t t = 0; t < N; ++t)
        ASSERT_LT(std::abs(normal[t]), 1e-9) << t;
    EXPECT_NE(normal[N + 10], 0.0f);
    effect.Prepare(1);
    const int32_t half = F;
    const std::vector<float> h = CentredResponse(effect, 0, half);
    float largest = 0.0f;
    for (float v : h)
        largest = std::max(largest, std::abs(v));
    for (int32_t k = 1; k < half; ++k)
        ASSERT_NEAR(h[half + k], h[half - k], 1e-6 * largest) << k;
    // Its centre is the product of |H|^2 summed over frequencies, that is sum h[k]^2 of the
    // minimum-phase list; checked through the DC gain instead: sum h = |H(0)|^2.
    double sum = 0.0;
    for (float v : h)
        sum += v;
    EXPECT_NEAR(sum, PowerResponse(linear, 0.0), 1e-4);
}

} // namespace
