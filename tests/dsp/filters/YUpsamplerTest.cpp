/*
 * Checks the upsampler, its zero stuffing and its low-pass designs against independent references
 * in double precision. Audio goes through Upsample into UpsampledBuffer, gets processed at the
 * high rate, is placed in AccumulationBuffer and comes back through Downsample; RoundTrip stands
 * in for that path with a plain copy. MakeUpsampler shows the order of set-up: fields first, then
 * Reserve, then UpdateFilters. The tests cover delay, gain, frequency response, block splitting,
 * the restart after a new design and the absence of allocations while running.
 */
#include "dsp/filters/YUpsampler.h"

#include "tests/dsp/YAllocationCounter.h"
#include "tests/dsp/YFilterTestSupport.h"
#include "tests/dsp/YSpectralTestSupport.h"
#include "tests/vector/YVecTestHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

using Complex = std::complex<double>;

// The float literal is widened on purpose of exactness: the double holds the float nearest to
// 1e-15, the same number that the float expectations use.
constexpr double Offset = 1e-15f;

// A set-up upsampler on the heap.
std::unique_ptr<YUpsampler> MakeUpsampler(double rate, int factor, bool highQuality,
                                          int longestBlock, bool iir = true)
{
    auto up = std::make_unique<YUpsampler>();
    up->sampleRate = rate;
    up->factor = factor;
    up->highQuality = highQuality;
    up->iirEnabled = iir;
    up->Reserve(longestBlock);
    up->UpdateFilters();
    return up;
}

// Runs x through Upsample, the identity at the high rate, and Downsample, in blocks of the
// given lengths in turn.
std::vector<float> RoundTrip(YUpsampler& up, const std::vector<float>& x,
                             const std::vector<int>& blocks)
{
    std::vector<float> y(x.size());
    size_t at = 0;
    for (size_t b = 0; at < x.size(); ++b)
    {
        // The block lengths repeat in a cycle, and the last block is cut to what is left of x.
        const int n = std::min<int>(blocks[b % blocks.size()], int(x.size() - at));
        up.Upsample(x.data() + at, n);
        // One host sample stands for factor samples in both high-rate buffers, hence n x factor.
        std::copy(up.UpsampledBuffer(), up.UpsampledBuffer() + n * up.factor,
                  up.AccumulationBuffer());
        // With false, Downsample replaces the contents of y instead of adding to them.
        up.Downsample(y.data() + at, n, false);
        at += n;
    }
    return y;
}

// H(f) of taps at rate fs by direct DFT, in double.
double TapsMagnitudeDb(const float* taps, int count, double f, double fs)
{
    Complex h = 0.0;
    for (int n = 0; n < count; ++n)
    {
        h += double(taps[n]) * std::polar(1.0, -2.0 * M_PI * f * n / fs);
    }
    return 20.0 * std::log10(std::abs(h));
}

// The textbook windowed sinc with the Kaiser window centred on L / 2, beta from Kaiser's
// formula for 170 dB.
std::vector<double> ReferenceTaps(double cutoff, double rate, int length)
{
    // The ratio is formed in float, as in the test of the plain sinc: 21609 at 88200 gives 0.49,
    // which is also the centre tap before windowing.
    const float ratio = float(cutoff) * 2.0f / float(rate);
    const double beta = 0.1102 * (170.0 - 8.7);
    const int h = length / 2;
    std::vector<double> taps(length);
    for (int n = 0; n < length; ++n)
    {
        const int i = n - h;
        // The centre tap is the limit of sin(i pi ratio) / (i pi) as i goes to 0, where the
        // formula itself would divide by zero.
        const double sinc = i == 0 ? ratio : std::sin(i * M_PI * ratio) / (i * M_PI);
        // For 513 taps the window is centred on 256.5 while the sinc peaks at tap 256, so windowed
        // taps are not exactly symmetric. At n = 0, d is -0.5 and the root is 0.
        const double d = (n - length / 2.0) / length;
        const double w = std::cyl_bessel_i(0.0, beta * std::sqrt(1.0 - 4.0 * d * d)) /
                         std::cyl_bessel_i(0.0, beta);
        taps[n] = sinc * w;
    }
    return taps;
}

} // namespace

TEST(YUpsampleZeroStuff, SpreadsScaledSamplesOverOffsets)
{
    const float in[2] = {1.0f, 2.0f};
    float out[6];
    YUpsampleZeroStuff(in, 2, out, 3);
    const float offset = 1e-15f;
    // The offset is added before the scaling. Next to 1 it is too small for a float to hold, so
    // the samples come out as 3 and 6, and the stuffed places carry the bare offset.
    const float expected[6] = {(1.0f + offset) * 3.0f, offset, offset,
                               (2.0f + offset) * 3.0f, offset, offset};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(expected[i], out[i]) << i;
    }
    YUpsampleZeroStuff(in, 2, out, 1);
    EXPECT_EQ(1.0f + offset, out[0]);
    EXPECT_EQ(2.0f + offset, out[1]);
}

TEST(YUpsampler, ImpulseArrivesAtTheLatencyWithUnitGain)
{
    struct Case
    {
        double rate;
        int factor;
        int latency;
        bool highRate;
    };
    // Each direction delays by its queue of taps - 1 samples and by half the filter. The 513 taps
    // give 2 x (512 + 256) = 1536 samples at the high rate, which is 768 host samples at x2 and
    // 384 at x4. The 2049 taps give 6144, or 768 at x8.
    const Case cases[] = {
        {44100.0, 2, 768, false}, {44100.0, 4, 384, false}, {48000.0, 8, 768, true},
        {50000.0, 4, 384, false}, // exactly 200 kHz keeps the short filter
        {48000.0, 3, 512, false}, {96000.0, 3, 2048, true},
    };
    for (const Case& c : cases)
    {
        // The delay has to be the same for every block length, from single samples to blocks
        // longer than the short filter.
        for (int block : {1, 63, 64, 1000})
        {
            const std::string what = std::to_string(c.rate) + " Hz x" + std::to_string(c.factor) +
                                     ", blocks of " + std::to_string(block);
            auto up = MakeUpsampler(c.rate, c.factor, true, block);
            ASSERT_EQ(c.highRate, up->HighRate()) << what;
            ASSERT_EQ(c.latency, up->Latency()) << what;
            // The 1200 samples past the peak hold the whole tail, at most 2048 / 3 host samples
            // here.
            std::vector<float> x(c.latency + 1200, 0.0f);
            x[0] = 1.0f;
            const std::vector<float> y = RoundTrip(*up, x, {block});
            const auto peak = std::max_element(
                y.begin(), y.end(), [](float a, float b) { return std::abs(a) < std::abs(b); });
            EXPECT_EQ(c.latency, peak - y.begin()) << what;
            // The sum of an impulse response is its gain at 0 Hz.
            double sum = 0.0;
            for (float v : y)
            {
                sum += v;
            }
            EXPECT_NEAR(1.0, sum, 1e-3) << what;
            // Before the two filters' combined half-width around the delay, only rounding.
            const int taps = c.highRate ? 2049 : 513;
            // Two filters in a row reach taps - 1 high-rate samples to either side of the peak. At
            // x2 that is 256 host samples, so the response cannot begin before sample 512.
            for (int i = 0; i < c.latency - (taps - 1) / c.factor; ++i)
            {
                ASSERT_LT(std::abs(y[i]), 1e-6) << what << ": nothing before the delay, " << i;
            }
        }
    }
}

TEST(YUpsampler, FIRPathsAreTheDirectConvolutionDelayedByTheBlocks)
{
    // Each direction: the queues' M samples, then the taps by direct convolution.
    struct Case
    {
        double rate;
        int factor;
        size_t length;
    };
    const Case cases[] = {{44100.0, 2, 2500}, {48000.0, 8, 900}};
    // The longest pick equals the block length reserved below.
    std::uniform_int_distribution<int> pick(1, 700);
    for (const Case& c : cases)
    {
        auto up = MakeUpsampler(c.rate, c.factor, true, 700);
        // Using the designed taps themselves keeps errors of the design out of this check of the
        // convolution.
        const float* taps =
            up->HighRate() ? up->LongFilter().Coefficients() : up->ShortFilter().Coefficients();
        const int count = up->HighRate() ? up->LongFilter().Length() : up->ShortFilter().Length();
        const int m = count - 1;
        const std::vector<double> h(taps, taps + count);

        const std::vector<float> x = ydsptest::Noise(c.length);
        std::vector<float> stuffed(x.size() * c.factor);
        YUpsampleZeroStuff(x.data(), int(x.size()), stuffed.data(), c.factor);
        std::vector<float> shifted(stuffed.size(), 0.0f);
        const std::vector<double> once = yspectraltest::Convolve(stuffed, h);
        // Starting at m leaves the first m samples at zero, as the queue delivers them.
        for (size_t i = m; i < shifted.size(); ++i)
        {
            // Narrowed because the second direction receives float samples.
            shifted[i] = float(once[i - m]);
        }
        const std::vector<double> twice = yspectraltest::Convolve(shifted, h);

        std::vector<int> blocks;
        for (int i = 0; i < 64; ++i)
        {
            blocks.push_back(pick(YVecTestRandom()));
        }
        const std::vector<float> y = RoundTrip(*up, x, blocks);
        for (size_t k = 0; k < x.size(); ++k)
        {
            // Downsampling keeps every factor-th sample, so output k is high-rate sample k x
            // factor, again delayed by m.
            const size_t n = k * c.factor;
            const double expected = n >= size_t(m) ? twice[n - m] : 0.0;
            ASSERT_NEAR(expected, y[k], 2e-5) << c.factor << ": sample " << k;
        }
    }
}

TEST(YLowPassFIR, TapsAreTheKaiserWindowedSinc)
{
    struct Case
    {
        double cutoff, rate;
        int length, taps;
    };
    // A length of 600 is cut to the capacity of 513, and an even 100 becomes 101, which gives the
    // filter a middle tap.
    const Case cases[] = {{21609.0, 88200.0, 513, 513},
                          {21609.0, 176400.0, 600, 513},
                          {1000.0, 48000.0, 100, 101},
                          {23520.0, 384000.0, 2049, 2049}};
    for (const Case& c : cases)
    {
        auto fir = std::make_unique<YLowPassFIR<513>>();
        auto longFir = std::make_unique<YLowPassFIR<2049>>();
        const float* taps = nullptr;
        int length = 0;
        if (c.length <= 600)
        {
            fir->Design(float(c.cutoff), float(c.rate), c.length, true);
            taps = fir->Coefficients();
            length = fir->Length();
        }
        else
        {
            longFir->Design(float(c.cutoff), float(c.rate), c.length, true);
            taps = longFir->Coefficients();
            length = longFir->Length();
        }
        ASSERT_EQ(c.taps, length) << c.length;
        // The reference takes the length that Design settled on, because the window is stretched
        // over the actual taps.
        const std::vector<double> reference = ReferenceTaps(c.cutoff, c.rate, length);
        for (int n = 0; n < length; ++n)
        {
            ASSERT_NEAR(reference[n], taps[n], 1e-7 + 2e-7 * std::abs(reference[n]))
                << c.length << ": tap " << n;
        }
    }
}

TEST(YLowPassFIR, UnwindowedTapsAreThePlainSinc)
{
    auto fir = std::make_unique<YLowPassFIR<513>>();
    fir->Design(21609.0f, 88200.0f, 513, false);
    const float ratio = 21609.0f * 2.0f / 88200.0f;
    EXPECT_EQ(ratio, fir->Coefficients()[256]);
    // Without the window the taps mirror around index 256, so one value serves both sides.
    for (int i = 1; i <= 256; ++i)
    {
        const float v = float(std::sin(i * M_PI * double(ratio)) / (i * M_PI));
        ASSERT_EQ(v, fir->Coefficients()[256 + i]) << i;
        ASSERT_EQ(v, fir->Coefficients()[256 - i]) << i;
    }
}

TEST(YLowPassFIR, ResponseMeetsTheAntiAliasFigures)
{
    // Magnitude by direct DFT of the designed taps, in double.
    struct Point
    {
        double f;         // Hz, or a fraction of the host rate when below 1
        double low, high; // dB
    };
    struct Case
    {
        const char* name;
        double rate;
        int factor;
        std::vector<Point> points;
    };
    // The cutoff lies at 0.49 of the host rate, where a windowed sinc has fallen to half, 20
    // log10(0.5) = -6.02 dB. At x4 the same 513 taps cover half the time, so the transition is
    // twice as wide and 21 kHz already loses about 0.8 dB.
    const Case cases[] = {
        {"x2 at 44.1 kHz", 44100.0, 2, {{0.49, -6.04, -6.0}, {21000.0, -0.03, 0.03}}},
        {"x4 at 44.1 kHz",
         44100.0,
         4,
         {{0.49, -6.04, -6.0},
          {21000.0, -0.9, -0.78},
          {22050.0, -15.6, -15.2},
          {0.52, -60.0, -58.0}}},
        {"x8 at 48 kHz", 48000.0, 8, {{0.49, -6.04, -6.0}}},
    };
    for (const Case& c : cases)
    {
        auto up = MakeUpsampler(c.rate, c.factor, true, 64);
        const bool isLong = up->HighRate();
        const float* taps =
            isLong ? up->LongFilter().Coefficients() : up->ShortFilter().Coefficients();
        const int count = isLong ? up->LongFilter().Length() : up->ShortFilter().Length();
        const double fs = c.rate * c.factor;
        for (const Point& p : c.points)
        {
            const double f = p.f < 1.0 ? p.f * c.rate : p.f;
            const double db = TapsMagnitudeDb(taps, count, f, fs);
            EXPECT_GE(db, p.low) << c.name << " at " << f << " Hz";
            EXPECT_LE(db, p.high) << c.name << " at " << f << " Hz";
        }
        if (c.factor == 2)
        {
            for (double f = 0.0; f <= 21000.0; f += 250.0)
            {
                ASSERT_NEAR(0.0, TapsMagnitudeDb(taps, count, f, fs), 0.03) << f << " Hz";
            }
            // The stopband starts at 0.52 x 44100 = 22932 Hz and is followed up to half the high
            // rate.
            for (double f = 0.52 * c.rate; f <= fs / 2; f += 97.0)
            {
                ASSERT_LE(TapsMagnitudeDb(taps, count, f, fs), -120.0) << f << " Hz";
            }
        }
    }
}

TEST(YLowPassFIR, KernelIsTheSpectrumOfTheLastDesignOnly)
{
    // A long design, then a short one: the kernel holds the short taps and zeros only.
    auto fir = std::make_unique<YLowPassFIR<513>>();
    fir->Design(21609.0f, 88200.0f, 513, true);
    fir->PrepareKernel();
    fir->Design(5000.0f, 88200.0f, 101, true);
    fir->PrepareKernel();
    ASSERT_EQ(1024, fir->PreparedFFTSize());

    // Taps 101 to 512 of the first design must be gone, so the reference is zero from index 101
    // on.
    std::vector<double> padded(1024, 0.0);
    std::copy(fir->Coefficients(), fir->Coefficients() + 101, padded.begin());
    const std::vector<double> spectrum = yspectraltest::PackedSpectrum(padded);
    for (int i = 0; i < 1024; ++i)
    {
        ASSERT_NEAR(spectrum[i] + Offset, fir->KernelSpectrum()[i], 2e-6) << i;
    }
}

TEST(YUpsampler, IIRPathIsTheButterworthOfOrder20)
{
    // The impulse response at the high rate, measured by DFT, against the bilinear
    // Butterworth |H|^2 = 1 / (1 + (tan(pi f / fs) / tan(pi fc / fs))^40).
    const double rate = 44100.0;
    auto up = MakeUpsampler(rate, 2, false, 4096);
    EXPECT_EQ(0, up->Latency());
    std::vector<float> x(4096, 0.0f);
    x[0] = 1.0f;
    up->Upsample(x.data(), 4096);
    std::vector<double> h(up->UpsampledBuffer(), up->UpsampledBuffer() + 8192);
    const std::vector<double> spectrum = yspectraltest::PackedSpectrum(h);
    const double fs = 2 * rate;
    const double fc = rate * YUpsampler::IIRCutoffRatio;
    // Zero stuffing at x2 turns the unit impulse into one of height 2, which the division takes
    // out again.
    auto measured = [&](int bin)
    {
        const Complex v(spectrum[2 * bin], spectrum[2 * bin + 1]);
        return 20.0 * std::log10(std::abs(v) / 2.0);
    };
    auto closedForm = [&](double f)
    {
        const double r = std::tan(M_PI * f / fs) / std::tan(M_PI * fc / fs);
        return -10.0 * std::log10(1.0 + std::pow(r, 40));
    };
    for (int bin = 1; bin < 4096; bin += 7)
    {
        const double f = bin * fs / 8192;
        const double expected = closedForm(f);
        // Far down the slope the response is too small against rounding for a close comparison, so
        // it stops at -90 dB. The tolerance widens with depth, to 0.07 dB at -60 dB.
        if (expected > -90.0)
        {
            ASSERT_NEAR(expected, measured(bin), 0.01 + 1e-3 * -expected) << f << " Hz";
        }
    }
    // The nearest bin is 1858, at about 20004 Hz, so the closed form is evaluated at the frequency
    // of the bin and not at 20 kHz.
    const int at20k = int(std::lround(20000.0 / fs * 8192));
    EXPECT_NEAR(closedForm(at20k * fs / 8192), measured(at20k), 0.01);
    // At the cutoff the ratio of tangents is 1, which gives -10 log10(2) = -3.01 dB.
    EXPECT_NEAR(-3.01, closedForm(20000.0), 0.005);
    const int at30k = int(std::lround(30000.0 / fs * 8192));
    EXPECT_LE(measured(at30k), -100.0);
}

TEST(YUpsampler, DesignsRestartBothDirections)
{
    // Loud material at x2, then a change of factor: the first output after the new design
    // holds nothing of the old paths.
    for (bool highQuality : {true, false})
    {
        auto up = MakeUpsampler(44100.0, 2, highQuality, 512);
        const std::vector<float> loud = ydsptest::Noise(4000);
        // The output is dropped; this run fills the queues and filter states with loud samples.
        RoundTrip(*up, loud, {512});
        up->factor = 4;
        // Reserved again before the new design, because 512 host samples now need 2048 places at
        // the high rate.
        up->Reserve(512);
        up->UpdateFilters();
        const std::vector<float> silence(512, 0.0f);
        const std::vector<float> y = RoundTrip(*up, silence, {512});
        for (int i = 0; i < 512; ++i)
        {
            // Silence does not come out as exact zeros, since the stuffing adds its small offset.
            ASSERT_LT(std::abs(y[i]), 1e-6) << (highQuality ? "FIR" : "IIR") << ", sample " << i;
        }
    }
}

TEST(YUpsampler, UnfilteredAndAccumulatingStages)
{
    const std::vector<float> x = ydsptest::Noise(100);
    // Factor 1 designs nothing and filters nothing; no filter kind leaves only the stuffing.
    for (int factor : {1, 3})
    {
        // Both filter kinds are switched off here.
        auto up = MakeUpsampler(48000.0, factor, false, 100, false);
        EXPECT_EQ(0, up->ShortFilter().PreparedFFTSize());
        up->Upsample(x.data(), 100);
        for (int i = 0; i < 100 * factor; ++i)
        {
            const float expected = i % factor ? 1e-15f : (x[i / factor] + 1e-15f) * factor;
            ASSERT_EQ(expected, up->UpsampledBuffer()[i]) << i;
            ASSERT_EQ(0.0f, up->AccumulationBuffer()[i]) << i;
        }
        // A ramp makes each sample tell its index, so the output shows which ones were kept: i x
        // factor.
        for (int i = 0; i < 100 * factor; ++i)
        {
            up->AccumulationBuffer()[i] = float(i);
        }
        std::vector<float> y(100, 0.5f);
        // With true the result is added to the 0.5 already in y; the later call with false
        // replaces it.
        up->Downsample(y.data(), 100, true);
        for (int i = 0; i < 100; ++i)
        {
            ASSERT_EQ(0.5f + float(i * factor), y[i]) << i;
        }
        up->Downsample(y.data(), 100, false);
        EXPECT_EQ(float(99 * factor), y[99]);
    }
}

TEST(YUpsampler, BlocksDoNotAllocateAfterSetUp)
{
    struct Case
    {
        double rate;
        int factor;
        bool highQuality;
    };
    const Case cases[] = {{44100.0, 2, true}, {48000.0, 8, true}, {44100.0, 4, false}};
    for (const Case& c : cases)
    {
        auto up = MakeUpsampler(c.rate, c.factor, c.highQuality, 1024);
        const std::vector<float> x = ydsptest::Noise(1024);
        std::vector<float> y(1024);
        // Constructed after the set-up and the vectors, so their allocations are not counted.
        YAllocationCounter counter;
        // Short blocks between full ones would reveal a buffer that is resized when the length
        // changes.
        for (int n : {1024, 1, 63, 1000, 1024, 7})
        {
            up->Upsample(x.data(), n);
            up->Downsample(y.data(), n, false);
        }
        EXPECT_EQ(0, counter.Count()) << c.factor;
    }
}
