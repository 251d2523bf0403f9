/*
 * Checks the numbers in the spectrum against a double-precision reference computed from the window
 * formula, with tones, silence, noise and peak detection. Most tests feed exactly one block and
 * read the infinite maximum, which then holds that block's magnitudes unchanged. The noise test
 * instead averages 200 blocks and compares their mean with theory. Magnitudes are normalised by
 * the window's sum, so a sine of amplitude a peaks near a / 2.
 */
#include "tests/analyzer/YAnalyzerTestSupport.h"
#include "tests/dsp/YSpectralTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using namespace yanalyzertest;

namespace
{

constexpr double Rate = 48000.0;
// Transform size of the tests, which the engine set-ups have to share: bins are converted to
// frequencies by Rate / Size, 11.72 Hz each.
constexpr int32_t Size = 4096;

std::string WindowName(YSignalWindowType type)
{
    switch (type)
    {
    case YSignalWindowRectangular:
        return "Rectangular";
    case YSignalWindowHamming:
        return "Hamming";
    case YSignalWindowHann:
        return "Hann";
    case YSignalWindowBlackman:
        return "Blackman";
    // Still gives a usable label in a failure message if another window type is added to a test.
    default:
        return "window " + std::to_string(int(type));
    }
}

// |W(delta)| / W(0): the window's transform delta bins off its centre, from its formula.
double WindowResponse(const std::vector<double>& window, double delta)
{
    std::complex<double> sum = 0.0;
    double dc = 0.0;
    for (size_t n = 0; n < window.size(); ++n)
    {
        // Divides by Size and not by the window's length: a shorter window is padded with zeros to
        // the full transform, so delta counts bins of that transform. A window of 1744 points
        // therefore falls off more slowly per bin than one of 4096.
        sum += window[n] * std::polar(1.0, -2.0 * std::numbers::pi * delta * double(n) / Size);
        dc += window[n];
    }
    // Dividing by the plain sum makes the response 1 at delta 0, matching the normalisation of the
    // spectrum.
    return std::abs(sum) / dc;
}

// Bin by bin against the reference: relative where the reference stands above 1e-3 of the
// peak, absolute (1e-5 of the peak) below, where float rounding of the transform dominates.
void ExpectSpectrum(const std::vector<double>& expected, const std::vector<double>& actual,
                    double peak, const std::string& what)
{
    // The loop indexes both vectors by the same k, so their lengths must agree first. A failed
    // ASSERT leaves this function alone and the calling test goes on.
    ASSERT_EQ(expected.size(), actual.size()) << what;
    for (size_t k = 0; k < expected.size(); ++k)
    {
        // With a peak of 0.25, bins above 2.5e-4 may be off by 0.01 %, and those below by 2.5e-6
        // whatever their size.
        const double tolerance = expected[k] > 1e-3 * peak ? 1e-4 * expected[k] : 1e-5 * peak;
        ASSERT_NEAR(actual[k], expected[k], tolerance) << what << ", bin " << k;
    }
}

// One tone and the window it is seen through; bin may be fractional, which puts the tone between
// two bins and lets it leak into the others.
struct ToneCase
{
    YSignalWindowType window;
    double bin;
    double amplitude;
    double timeResolution;
};

TEST(YSpectralAnalyzerSpectrum, OneBlockOfAToneMatchesTheWindowedTransform)
{
    // Per window two tones at two time resolutions, and one quiet tone that shows whether errors
    // scale with the level: 4 x 5 = 20 cases.
    std::vector<ToneCase> cases;
    for (YSignalWindowType window :
         {YSignalWindowRectangular, YSignalWindowHann, YSignalWindowHamming, YSignalWindowBlackman})
    {
        for (double bin : {100.0, 100.37})
        {
            for (double timeResolution : {0.0, 0.5})
            {
                cases.push_back({window, bin, 0.5, timeResolution});
            }
        }
        cases.push_back({window, 100.37, 0.01, 0.0});
    }
    for (const ToneCase& c : cases)
    {
        const std::string what = WindowName(c.window) + " at bin " + std::to_string(c.bin) +
                                 ", amplitude " + std::to_string(c.amplitude) +
                                 ", time resolution " + std::to_string(c.timeResolution);
        EngineSetup setup;
        setup.window = c.window;
        setup.timeResolution = c.timeResolution;
        auto analyzer = MakeAnalyzer(setup);
        ASSERT_NE(analyzer, nullptr);
        // 20 ms at 48 kHz is 960 points; (1 - t)^2 of the rest is added.
        const int32_t length = c.timeResolution == 0.0 ? Size : 1744;
        // Checked before the reference is built, since a window of another length would make bin
        // after bin fail with no hint of the cause.
        ASSERT_EQ(analyzer->GetWindow().Length(), length) << what;

        const std::vector<float> tone =
            yspectraltest::Sine(c.bin * Rate / Size, Rate, c.amplitude, Size);
        const float* channels[] = {tone.data()};
        analyzer->Feed(channels, Size, 1);
        // More than one block would leave the larger magnitude of several in the maximum, and the
        // reference covers just the first.
        ASSERT_EQ(analyzer->GetChannelAnalysis(0).GetAnalysedBlocks(0), 1) << what;

        const std::vector<double> window = WindowFormula(c.window, length);
        const std::vector<double> expected = ReferenceMagnitudes(window, tone, Size);
        const std::vector<double> actual =
            Magnitudes(*analyzer, 0, 0, Analyzer::ProcessorMaximumInfinite);
        const double peak = *std::max_element(expected.begin(), expected.end());
        ExpectSpectrum(expected, actual, peak, what);

        // The peak bin reads half the amplitude times the window's response at the tone's
        // distance from it; the tone's mirror image at -f adds up to 0.2 % (Rectangular).
        const double predicted = c.amplitude / 2 * WindowResponse(window, c.bin - 100.0);
        // For the rectangular window at bin 100.37 the response 0.37 bins off is 0.79, so a tone
        // of 0.5 reads about 0.25 * 0.79 = 0.197. This checks the absolute scale independently of
        // the reference transform.
        EXPECT_NEAR(actual[100], predicted, 3e-3 * predicted) << what;
    }
}

// A tone with exactly 100 periods in the block does not leak, and its mirror image contributes
// nothing at bin 100. The reading is 0.5 / 2 with no window effect, which allows the tight
// tolerance.
TEST(YSpectralAnalyzerSpectrum, OnBinRectangularToneReadsExactlyAQuarter)
{
    EngineSetup setup;
    setup.window = YSignalWindowRectangular;
    auto analyzer = MakeAnalyzer(setup);
    const std::vector<float> tone = yspectraltest::Sine(100.0 * Rate / Size, Rate, 0.5, Size);
    const float* channels[] = {tone.data()};
    analyzer->Feed(channels, Size, 1);
    EXPECT_NEAR(Magnitudes(*analyzer, 0, 0, Analyzer::ProcessorMaximumInfinite)[100], 0.25, 1e-6);
}

TEST(YSpectralAnalyzerSpectrum, SilenceReadsTheFloorInEveryBin)
{
    auto analyzer = MakeAnalyzer({});
    // One block of zeros is really analysed here, so the maxima leave their start value and read
    // the floor like the averages. The floor also keeps the logarithm of 0 out of the results.
    analyzer->FeedSilence(Size);
    for (int32_t kind = 0; kind < Analyzer::ProcessorKindCount; ++kind)
    {
        for (float value : Result(*analyzer, 0, 0, kind))
        {
            ASSERT_FLOAT_EQ(value, Analyzer::LogFloor) << "kind " << kind;
        }
    }
}

// Gaussian noise: |X| is Rayleigh distributed, so the mean of ln |X| lies gamma / 2 below
// half the log of the mean power, sigma^2 sum w^2 / (sum w)^2 after the normalisation.
TEST(YSpectralAnalyzerSpectrum, NoiseAveragesToTheRayleighLogMean)
{
    constexpr double Sigma = 0.1;
    constexpr int Blocks = 200;
    for (YSignalWindowType type :
         {YSignalWindowRectangular, YSignalWindowHann, YSignalWindowBlackman})
    {
        for (double timeResolution : {0.0, 0.5})
        {
            const std::string what =
                WindowName(type) + ", time resolution " + std::to_string(timeResolution);
            EngineSetup setup;
            setup.window = type;
            setup.timeResolution = timeResolution;
            // Overlapping blocks would be correlated, and 200 of them would settle the mean less
            // well than 200 independent ones.
            setup.processors.overlap = 0.0; // blocks that share no sample
            auto analyzer = MakeAnalyzer(setup);
            // The fixed seed repeats the same noise on each run, so the test cannot fail by chance
            // now and then; adding the type gives each window its own sequence.
            std::mt19937 engine(20240611u + unsigned(type));
            std::normal_distribution<double> normal(0.0, Sigma);
            std::vector<float> noise(size_t(Size) * Blocks);
            for (float& v : noise)
            {
                v = float(normal(engine));
            }
            const float* channels[] = {noise.data()};
            analyzer->Feed(channels, int32_t(noise.size()), 1);
            ASSERT_EQ(analyzer->GetChannelAnalysis(0).GetAnalysedBlocks(0), Blocks) << what;

            const std::vector<double> window = WindowFormula(type, analyzer->GetWindow().Length());
            double sum = 0.0;
            double squares = 0.0;
            for (double w : window)
            {
                sum += w;
                squares += w * w;
            }
            // For the rectangular window squares / sum^2 is 1 / 4096, so the expected mean is 0.5
            // * ln(0.01 / 4096) - 0.289 = -6.75 nepers, or -58.6 dB.
            const double expected =
                0.5 * std::log(Sigma * Sigma * squares / (sum * sum)) - EulerGamma / 2;
            const std::vector<float> logs =
                Result(*analyzer, 0, 0, Analyzer::ProcessorAverageInfinite);
            double mean = 0.0;
            int bins = 0;
            // Bins near 0 and near half the rate are left out: there the spectrum of a real signal
            // overlaps its own mirror image and is no longer Rayleigh distributed. 2029 bins
            // remain.
            for (int32_t k = 10; k <= Size / 2 - 10; ++k)
            {
                mean += logs[size_t(k)];
                ++bins;
            }
            mean /= bins;
            // One logarithm scatters by about 5.6 dB. Over 200 blocks and 2029 bins the mean
            // scatters by roughly 0.01 dB, somewhat more where the window correlates neighbouring
            // bins, so 0.05 dB is tight without being fragile.
            EXPECT_NEAR((mean - expected) * DecibelsPerNeper, 0.0, 0.05) << what;
        }
    }
}

// Two tones, one of them under the threshold: the peak keeps its value, everything else is
// lowered by (1e-6)^amount.
TEST(YSpectralAnalyzerSpectrum, PeakDetectionLowersAllButThePeaks)
{
    for (double amount : {1.0, 0.5})
    {
        EngineSetup setup;
        auto analyzer = MakeAnalyzer(setup);
        analyzer->SetPeakDetection(amount, -40.0);
        // 0.5 at bin 100.37 and 0.002 (-48 dB) at bin 300.
        const std::vector<float> loud = yspectraltest::Sine(100.37 * Rate / Size, Rate, 0.5, Size);
        // On-bin, so its height is known: 0.002 / 2 = 0.001, well under the threshold of a
        // hundredth of the loud peak.
        const std::vector<float> quiet =
            yspectraltest::Sine(300.0 * Rate / Size, Rate, 0.002, Size);
        std::vector<float> block(Size);
        for (int32_t i = 0; i < Size; ++i)
        {
            block[size_t(i)] = loud[size_t(i)] + quiet[size_t(i)];
        }
        const float* channels[] = {block.data()};
        analyzer->Feed(channels, Size, 1);

        const std::vector<double> reference =
            ReferenceMagnitudes(WindowFormula(YSignalWindowHann, Size), block, Size);
        const double peak = *std::max_element(reference.begin(), reference.end());
        // The threshold is relative to the highest bin of the block: -40 dB is a factor of 0.01.
        const double threshold = std::pow(10.0, -40.0 / 20) * peak;
        // An amount of 1 lowers by 1e-6, which is 120 dB, and 0.5 by 1e-3, which is 60 dB.
        const double lowering = std::pow(1e-6, amount);
        std::vector<bool> isPeak(reference.size(), false);
        int peaks = 0;
        // The condition looks two bins to either side, so the outermost two at each end can never
        // be peaks.
        for (size_t i = 2; i + 2 < reference.size(); ++i)
        {
            const double* m = reference.data();
            // The magnitudes have to fall over two bins on both sides, not one, so a single raised
            // bin in rounding noise is less likely to count.
            isPeak[i] = m[i] > threshold && m[i] > m[i - 1] && m[i - 1] > m[i - 2] &&
                        m[i] > m[i + 1] && m[i + 1] > m[i + 2];
            peaks += isPeak[i] ? 1 : 0;
        }
        // Makes sure that the reference poses the intended case: had the quiet tone passed as a
        // second peak, its lowering would go untested.
        ASSERT_EQ(peaks, 1) << "the quiet tone stays under the threshold";
        ASSERT_TRUE(isPeak[100]);

        const std::vector<double> actual =
            Magnitudes(*analyzer, 0, 0, Analyzer::ProcessorMaximumInfinite);
        for (size_t k = 0; k < reference.size(); ++k)
        {
            const double factor = isPeak[k] ? 1.0 : lowering;
            // The floor of 1e-10 applies after the lowering.
            const double expected = std::max(reference[k] * factor, 1e-10);
            // Rounding errors of the transform are lowered together with the bin, so the absolute
            // part shrinks by the same factor. Without it, a lowered bin would be allowed errors
            // far larger than its own value.
            const double tolerance =
                reference[k] > 1e-3 * peak ? 1e-4 * expected : 1e-5 * peak * factor + 1e-15;
            ASSERT_NEAR(actual[k], expected, tolerance) << "amount " << amount << ", bin " << k;
        }
    }
}

} // namespace
