/*
 * Checks a block-based spectrum reader against spectra computed directly from the same noise. A
 * recording subclass copies what the reader hands over while samples are fed through Process, and
 * the tests compare those copies with a Hann-windowed reference in double precision. Block b must
 * start at sample b times the hop, however the input was cut into calls. Further tests cover
 * refused settings and a size change made while input is already held.
 */
#include "dsp/spectral/YAudioFFTReader.h"

#include "tests/dsp/YFilterTestSupport.h"
#include "tests/dsp/YSpectralTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace
{

// Keeps one entry per block in order of arrival, so an index into spectra also gives the block's
// start in the input. The values are copied because the pointer belongs to the caller.
class RecordingReader : public YAudioFFTReader
{
public:
    std::vector<std::vector<float>> spectra;
    void ProcessSpectrum(int32_t size, float* spectrum) override
    {
        spectra.emplace_back(spectrum, spectrum + size);
    }
};

// The spectrum of x[start .. start + n) under the symmetric Hann window.
std::vector<double> WindowedSpectrum(const std::vector<float>& x, size_t start, int32_t n)
{
    std::vector<double> block(n);
    for (int32_t i = 0; i < n; ++i)
    {
        // Dividing by n - 1 brings both end weights to 0; n must therefore exceed 1.
        const double w = 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * i / (n - 1)));
        block[i] = w * x[start + i];
    }
    return yspectraltest::PackedSpectrum(block);
}

TEST(YAudioFFTReader, HandsOverTheWindowedSpectrumOfEveryBlock)
{
    struct Case
    {
        int32_t size;
        double overlap;
        int32_t hop;
    };
    // In the last case 0.999 of 64 is 63.936 samples, which is cut to 63 so that the hop stays at
    // 1; the effective overlap is then 63/64.
    for (const Case& c :
         {Case{256, 0.0, 256}, Case{256, 0.25, 192}, Case{1024, 0.5, 512}, Case{64, 0.999, 1}})
    {
        SCOPED_TRACE("N=" + std::to_string(c.size) + " overlap " + std::to_string(c.overlap));
        auto reader = std::make_unique<RecordingReader>();
        reader->SetFFTSize(c.size);
        reader->SetOverlap(c.overlap);
        reader->UpdateWindow();
        EXPECT_EQ(reader->OverlapLength(), c.size - c.hop);
        EXPECT_DOUBLE_EQ(reader->EffectiveOverlap(), double(c.size - c.hop) / c.size);

        const std::vector<float> x = ydsptest::Noise(4 * c.size + 77);
        std::mt19937 engine(9);
        std::uniform_int_distribution<int> size(1, 700);
        for (size_t t = 0; t < x.size();)
        {
            // Pieces of 1 to 700 samples make blocks straddle calls and let one call complete
            // several; the cap ends the feed exactly at the end of x.
            const int count = std::min<int>(size(engine), int(x.size() - t));
            reader->Process(x.data() + t, count);
            t += count;
        }
        // Only whole blocks count: for size 256 and hop 192, 1101 samples give 845 / 192 + 1 = 5.
        ASSERT_EQ(reader->spectra.size(), (x.size() - c.size) / c.hop + 1);
        for (size_t b = 0; b < reader->spectra.size(); b += 7)
        {
            const std::vector<double> want = WindowedSpectrum(x, b * c.hop, c.size);
            double peak = 0;
            for (double v : want)
            {
                peak = std::max(peak, std::abs(v));
            }
            for (int32_t i = 0; i < c.size; ++i)
            {
                ASSERT_NEAR(reader->spectra[b][i], want[i], 1e-5 * peak) << "block " << b;
            }
        }
    }
}

TEST(YAudioFFTReader, SettersRefuseWhatTheBuffersCannotServe)
{
    auto reader = std::make_unique<RecordingReader>();
    // A refused size leaves the previous one standing, here the initial 4096.
    for (int32_t size : {0, 1, 3, 1000, -256, 65536})
    {
        reader->SetFFTSize(size);
        EXPECT_EQ(reader->FFTSize(), 4096) << size;
    }
    reader->SetFFTSize(32768);
    EXPECT_EQ(reader->FFTSize(), 32768);
    for (double overlap : {1.0, -0.1, 2.0, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity()})
    {
        reader->SetOverlap(overlap);
        EXPECT_EQ(reader->Overlap(), 0.0) << overlap;
    }
}

// A change of FFTSize without UpdateWindow is caught up with by Process: the window is
// regenerated and the input held kept to the new size.
TEST(YAudioFFTReader, ProcessCatchesUpOnAMissedUpdateWindow)
{
    auto reader = std::make_unique<RecordingReader>();
    const std::vector<float> x = ydsptest::Noise(5000);
    // 3000 samples are fewer than 4096, so they are held and no spectrum is produced yet.
    reader->Process(x.data(), 3000);
    EXPECT_EQ(reader->InputFill(), 3000);
    reader->SetFFTSize(512);
    reader->Process(x.data() + 3000, 100);
    EXPECT_EQ(reader->Window().RequestedLength(), 512);
    EXPECT_EQ(reader->FFT().size, 512);
    // Holding on to all 3000 samples would have yielded several blocks of 512; after the cut to
    // 512 there is one, and the 100 new samples are too few for a second.
    ASSERT_EQ(reader->spectra.size(), 1u);
    // The first 512 samples held after the size change form the block.
    std::vector<float> held(x.begin(), x.begin() + 512);
    const std::vector<double> want = WindowedSpectrum(held, 0, 512);
    for (int32_t i = 0; i < 512; ++i)
    {
        ASSERT_NEAR(reader->spectra[0][i], want[i], 1e-3);
    }
}

} // namespace
