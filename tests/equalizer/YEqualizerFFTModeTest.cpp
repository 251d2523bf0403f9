// The FFT mode: 32768-point frames multiplied by m |H_main| + 1 - m, delayed by the frame
// length.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/equalizer/EqualizerTestSupport.h"

using namespace yeqtest;

namespace
{

constexpr double Rate = 48000.0;

// The steady-state amplitude of a sine of bin k (k fs / N) through the effect, measured
// over N samples after the output settled.
double SineGain(EqualizerEffect& effect, int32_t bin)
{
    std::vector<float> x(4 * N);
    for (int32_t t = 0; t < 4 * N; ++t)
        x[t] = static_cast<float>(0.25 * std::cos(2.0 * M_PI * bin * t / N));
    const std::vector<float> y = RunThrough(effect, x, {1024});
    const std::vector<Complex> dft = Dft(y.data() + 3 * N, N);
    const bool real = bin == 0 || bin == N / 2;
    const double amplitude = (real ? 1.0 : 2.0) * std::abs(dft[bin]) / N;
    return amplitude / 0.25;
}

class FFTMode : public ::testing::Test
{
protected:
    void SetUp() override { effect.Prepare(2); }
    EqualizerEffect effect{Rate};
};

TEST_F(FFTMode, FlatBandsDelayTheInputExactly)
{
    effect.SetBand(3, MakeBand(FilterType::Peak, 1000.0, 0.0, 1.0));
    const std::vector<float> x = Noise(3 * N);
    const std::vector<float> y = RunThrough(effect, x, {1, 4099, 512, 3000});
    for (int32_t t = 0; t < 3 * N; ++t)
        ASSERT_NEAR(y[t], t >= N ? x[t - N] : 0.0f, 1e-5) << t;
}

TEST_F(FFTMode, BinCentredSinesTakeTheMixedMagnitude)
{
    // A band centred on bin 1000; the sines of the table, and DC and Nyquist, which the
    // first pair of the table holds apart.
    const double centre = 1000.0 * Rate / N;
    struct Case
    {
        double m;
        std::vector<Design> main;
        std::vector<int32_t> bins;
    };
    const Case cases[] = {
        {1.0, {{FilterType::Peak, 12.0, centre, 2.0}}, {1000, 500, 3000}},
        {0.5, {{FilterType::Peak, 12.0, centre, 2.0}}, {1000, 700}},
        {0.3,
         {{FilterType::HighShelf, 5.0, 4000.0, 0.7},
          {FilterType::HighShelf, 5.0, 4000.0, 0.7},
          {FilterType::LowPass, 0.0, 15000.0, 1.2},
          {FilterType::LowPass, 0.0, 15000.0, 1.2}},
         {0, 200, 6000, 12000, N / 2}},
    };
    for (const Case& c : cases)
    {
        EqualizerEffect fresh(Rate);
        fresh.Prepare(2, c.m);
        if (c.main.size() == 1)
            fresh.SetBand(1, MakeBand(FilterType::Peak, centre, 12.0, 2.0));
        else
        {
            fresh.SetBand(6, MakeBand(FilterType::HighShelf, 4000.0, 10.0, 0.7));
            fresh.SetBand(7, MakeBand(FilterType::LowPass, 15000.0, 0.0, 1.2));
        }
        for (int32_t bin : c.bins)
        {
            const double M = std::abs(Response(c.main, Rate, Rate * bin / N));
            const double expected = c.m * M + 1.0 - c.m;
            EXPECT_NEAR(20.0 * std::log10(SineGain(fresh, bin)), 20.0 * std::log10(expected), 0.02)
                << "m " << c.m << " bin " << bin;
        }
    }
    // The documented case: +12 dB at 0.5 gives 0.5 x 3.981 + 0.5 = 7.93 dB at the centre.
    EqualizerEffect half(Rate);
    half.Prepare(2, 0.5);
    half.SetBand(1, MakeBand(FilterType::Peak, centre, 12.0, 2.0));
    EXPECT_NEAR(20.0 * std::log10(SineGain(half, 1000)), 7.93, 0.02);
}

TEST_F(FFTMode, ImpulseResponseIsNearlySymmetric)
{
    effect.SetBand(0, MakeBand(FilterType::LowShelf, 300.0, 6.0, 0.8));
    effect.SetBand(3, MakeBand(FilterType::Peak, 2000.0, -9.0, 2.5));
    const int32_t half = 8192;
    const std::vector<float> y = RunThrough(effect, Impulse(N + half + 1), {512});
    float largest = 0.0f;
    for (int32_t k = -half; k < half; ++k)
        largest = std::max(largest, std::abs(y[N + k]));
    for (int32_t k = 1; k < half; ++k)
        ASSERT_NEAR(y[N + k], y[N - k], 1e-3 * largest) << k;
}

TEST_F(FFTMode, EnteringTheModeReplaysNoStaleAudio)
{
    effect.SetBand(2, MakeBand(FilterType::Peak, 500.0, 6.0, 1.0));
    RunThrough(effect, Noise(N + 5000));
    effect.Prepare(0);
    RunThrough(effect, Noise(3000, 5));
    effect.Prepare(2);
    const std::vector<float> y = RunThrough(effect, std::vector<float>(N, 0.0f), {512});
    for (int32_t t = 0; t < N; ++t)
        ASSERT_LT(std::abs(y[t]), 1e-9) << t;
}

// The FFT mode's window is the same for every channel, instance and rate: each channel of
// two stereo instances, and of one at another rate, reads a single table of N points.
TEST(FFTModeWindow, ChannelsAndInstancesReadOneTable)
{
    EqualizerEffect first(Rate, 2), second(Rate, 2), other(44100.0, 2);
    for (EqualizerEffect* effect : {&first, &second, &other})
    {
        effect->equalizer.ResetAllChannels(2);
        effect->Prepare(2);
    }
    const float* table = first.equalizer.Channel(0).fft->Window().Coefficients();
    for (EqualizerEffect* effect : {&first, &second, &other})
        for (int32_t c = 0; c < 2; ++c)
        {
            const YAudioFFTProcessor& fft = *effect->equalizer.Channel(c).fft;
            EXPECT_EQ(fft.Window().Coefficients(), table) << "channel " << c;
            EXPECT_EQ(fft.Window().Length(), N);
        }
}

} // namespace

// Each channel of a multichannel instance comes out as that channel alone would through a
// one-channel instance, bit for bit, whether the blocks let the inverses wait for the next
// call (64 and 512 end every hop) or not, and for an odd channel count.
TEST(FFTModeChannels, EachChannelMatchesItsOwnOneChannelRun)
{
    const std::vector<std::vector<int32_t>> patterns = {{64}, {512}, {1, 4099, 512, 3000}};
    constexpr int32_t Channels = 3;
    const int32_t length = 2 * N + 7000;
    const auto configure = [](EqualizerEffect& effect)
    {
        effect.SetBand(1, MakeBand(FilterType::Peak, 300.0, 6.0, 1.0));
        effect.SetBand(4, MakeBand(FilterType::HighShelf, 4000.0, -8.0, 0.7));
        effect.Prepare(2);
    };
    std::vector<float> inputs[Channels];
    std::vector<float> alone[Channels];
    for (int32_t c = 0; c < Channels; ++c)
    {
        inputs[c] = Noise(length, 11 + c);
        EqualizerEffect mono(Rate, 1);
        configure(mono);
        alone[c] = RunThrough(mono, inputs[c], {700});
    }
    for (const std::vector<int32_t>& pattern : patterns)
    {
        EqualizerEffect effect(Rate, Channels);
        effect.equalizer.ResetAllChannels(Channels);
        configure(effect);
        std::vector<float> outputs[Channels];
        for (std::vector<float>& output : outputs)
            output.assign(length, 0.0f);
        for (int32_t done = 0, next = 0; done < length;)
        {
            const int32_t n = std::min(pattern[next++ % pattern.size()], length - done);
            float* in[Channels];
            float* out[Channels];
            for (int32_t c = 0; c < Channels; ++c)
            {
                in[c] = inputs[c].data() + done;
                out[c] = outputs[c].data() + done;
            }
            effect.Process(nullptr, in, out, n);
            done += n;
        }
        for (int32_t c = 0; c < Channels; ++c)
            for (int32_t t = 0; t < length; ++t)
                ASSERT_EQ(outputs[c][t], alone[c][t])
                    << "channel " << c << ", sample " << t << ", first block " << pattern[0];
    }
}

namespace
{
// One peak band, the effect made ready for blocks of the channels whose buffers overlap.
void PreparePeak(EqualizerEffect& effect)
{
    effect.SetBand(2, MakeBand(FilterType::Peak, 900.0, 9.0, 1.0));
    effect.Prepare(2);
}

// Runs a two-channel effect over length samples in blocks of the size; lay(done, n, in, out)
// points each block's buffers.
template <typename Lay>
void RunPair(int32_t length, int32_t block, Lay lay)
{
    EqualizerEffect effect(Rate, 2);
    effect.equalizer.ResetAllChannels(2);
    PreparePeak(effect);
    for (int32_t done = 0; done < length; done += block)
    {
        const int32_t n = std::min(block, length - done);
        float* in[2];
        float* out[2];
        lay(done, n, in, out);
        effect.Process(nullptr, in, out, n);
    }
}

// The run of one channel by itself.
std::vector<float> PeakAlone(const std::vector<float>& input)
{
    EqualizerEffect mono(Rate, 1);
    PreparePeak(mono);
    return RunThrough(mono, input, {700});
}
} // namespace

// A host may give two channels one output buffer (a mono track's pair of outputs). The
// channels write it in their order, so it holds the last channel's result in every block, also
// in the blocks whose inverses waited for the call.
TEST(FFTModeChannels, SharedOutputHoldsTheLastChannelInEveryBlock)
{
    const int32_t length = 2 * N + 3000;
    std::vector<float> inputs[2] = {Noise(length, 5), Noise(length, 6)};
    const std::vector<float> last = PeakAlone(inputs[1]);
    for (const int32_t block : {64, 512})
    {
        std::vector<float> shared(length, 0.0f);
        RunPair(length, block,
                [&](int32_t done, int32_t, float** in, float** out)
                {
                    in[0] = inputs[0].data() + done;
                    in[1] = inputs[1].data() + done;
                    out[0] = out[1] = shared.data() + done;
                });
        for (int32_t t = 0; t < length; ++t)
            ASSERT_EQ(shared[t], last[t]) << "sample " << t << ", block " << block;
    }
}

// A host's buffers may overlap without starting at the same sample: here the second channel's
// output starts inside the first channel's input. The channels run in their order, so the first
// channel reads its input before the second writes over it, also in the blocks whose inverses
// waited for the call.
TEST(FFTModeChannels, OutputStartingInsideAnotherInputLeavesItReadFirst)
{
    constexpr int32_t Offset = 8;
    const int32_t length = 2 * N + 3000;
    std::vector<float> inputs[2] = {Noise(length, 5), Noise(length, 6)};
    const std::vector<float> first = PeakAlone(inputs[0]);
    for (const int32_t block : {64, 512})
    {
        std::vector<float> result(length, 0.0f);
        std::vector<float> shared(block + Offset);
        RunPair(length, block,
                [&](int32_t done, int32_t n, float** in, float** out)
                {
                    std::copy_n(inputs[0].data() + done, n, shared.data());
                    in[0] = shared.data();
                    in[1] = inputs[1].data() + done;
                    out[0] = result.data() + done;
                    out[1] = shared.data() + Offset;
                });
        for (int32_t t = 0; t < length; ++t)
            ASSERT_EQ(result[t], first[t]) << "sample " << t << ", block " << block;
    }
}
