#include "dsp/spectral/YPitchDetectorFFT.h"

#include "tests/dsp/YSpectralTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace
{

constexpr double Pi = std::numbers::pi;

std::unique_ptr<YPitchDetectorFFT> MakeDetector(double rate)
{
    auto d = std::make_unique<YPitchDetectorFFT>();
    d->SetSampleRate(rate);
    return d;
}

double Detect(YPitchDetectorFFT& d, const std::vector<float>& x)
{
    d.Process(x.data(), int32_t(x.size()));
    return d.Pitch();
}

// The packed spectrum of block j (samples jH .. jH + N) of a sine of frequency f, under the
// symmetric Hann window: a stream whose frequency may change from block to block.
std::vector<float> SineBlockSpectrum(double f, double rate, int j)
{
    const int n = 4096;
    const int hop = 2048;
    std::vector<double> block(n);
    for (int i = 0; i < n; ++i)
    {
        const double w = 0.5 * (1.0 - std::cos(2.0 * Pi * i / (n - 1)));
        block[i] = w * 0.8 * std::sin(2.0 * Pi * f * double(j * hop + i) / rate);
    }
    const std::vector<double> packed = yspectraltest::PackedSpectrum(block);
    return std::vector<float>(packed.begin(), packed.end());
}

TEST(YPitchDetectorFFT, DerivesItsBinsFromTheRate)
{
    struct Case
    {
        double rate;
        int32_t minBin, maxBin;
    };
    for (const Case& c : {Case{44100, 4, 185}, Case{48000, 4, 170}, Case{96000, 2, 85},
                          Case{8000, 25, 1024}, Case{1e9, 1, 0}})
    {
        SCOPED_TRACE(c.rate);
        auto d = MakeDetector(c.rate);
        EXPECT_EQ(d->OverlapLength(), 2048);
        EXPECT_EQ(d->minBin, c.minBin);
        EXPECT_EQ(d->maxBin, c.maxBin);
        EXPECT_DOUBLE_EQ(d->binWidth, c.rate / 4096);
        EXPECT_DOUBLE_EQ(d->hopRatio, 2.0);
        EXPECT_DOUBLE_EQ(d->phaseAdvance, Pi);
    }
    EXPECT_NEAR(MakeDetector(44100)->binWidth, 10.7666, 1e-4);
}

// Sines across the detector's range at the common rates, for one second.
TEST(YPitchDetectorFFT, FindsSinesWithinFiveHundredthsOfAHertz)
{
    for (double rate : {44100.0, 48000.0, 96000.0})
    {
        for (double f : {55.0, 61.7, 82.41, 110.0, 220.0, 440.0, 880.0, 1234.5, 1900.0})
        {
            SCOPED_TRACE(std::to_string(rate) + " Hz rate, " + std::to_string(f) + " Hz");
            auto d = MakeDetector(rate);
            const double pitch = Detect(*d, yspectraltest::Sine(f, rate, 0.8, size_t(rate)));
            EXPECT_NEAR(pitch, f, 0.05);
        }
    }
    // A quarter of a second suffices for a centred sine.
    auto d = MakeDetector(44100);
    EXPECT_NEAR(Detect(*d, yspectraltest::Sine(440, 44100, 0.8, 44100 / 4)), 440.0, 0.01);
}

TEST(YPitchDetectorFFT, FindsTheFundamentalOfHarmonicTones)
{
    struct Case
    {
        std::string name;
        std::vector<double> amplitudes; // of harmonics 1, 2, 3, ...
        double want;
    };
    const std::vector<Case> cases = {
        {"weak fundamental below a strong second harmonic", {0.2, 1.0, 0.5}, 100.0},
        {"fundamental below 1 % of the second harmonic", {0.005, 1.0, 0.0, 0.5}, 200.0},
        {"five falling harmonics", {1.0, 0.8, 0.6, 0.5, 0.4}, 100.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto d = MakeDetector(44100);
        EXPECT_NEAR(Detect(*d, yspectraltest::Harmonics(100, 44100, c.amplitudes, 44100)), c.want,
                    0.05);
    }
}

// A sample pitched between 20 and 50 Hz is found at its fundamental once the minimum
// frequency is lowered, not at a harmonic above 50 Hz.
TEST(YPitchDetectorFFT, LowestSearchedBinFollowsTheMinimumFrequency)
{
    auto d = MakeDetector(44100);
    d->SetMinimumFrequency(20);
    EXPECT_EQ(d->minBin, int32_t(20 * 4096 / 44100.0));
    const std::vector<float> x =
        yspectraltest::Harmonics(30, 44100, {1.0, 0.8, 0.6, 0.5, 0.4}, 44100);
    EXPECT_NEAR(Detect(*d, x), 30.0, 0.1);

    // Raised again, the search starts above the fundamental.
    auto raised = MakeDetector(44100);
    raised->SetMinimumFrequency(20);
    raised->SetMinimumFrequency(50);
    EXPECT_EQ(raised->minBin, 4);
    EXPECT_GT(Detect(*raised, x), 50.0);
}

TEST(YPitchDetectorFFT, QuietOrOutOfRangeBlocksLeaveThePitchAlone)
{
    struct Case
    {
        std::string name;
        double amplitude;
        double threshold;
        double frequency;
        double maximum;
        double want;
    };
    const std::vector<Case> cases = {
        {"amplitude 1e-4: no bin reaches 1", 1e-4, -1, 440, 2000, 0},
        {"threshold above the peak", 0.8, 0.5, 440, 2000, 0},
        {"threshold below the peak", 0.8, 0.3, 440, 2000, 440},
        {"above the maximum frequency", 0.8, -1, 440, 400, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto d = MakeDetector(44100);
        d->SetLevelThreshold(c.threshold);
        d->SetMaximumFrequency(c.maximum);
        EXPECT_NEAR(Detect(*d, yspectraltest::Sine(c.frequency, 44100, c.amplitude, 44100)), c.want,
                    0.05);
    }
}

TEST(YPitchDetectorFFT, HoldAndSlewAreDerivedPerBlock)
{
    auto d = std::make_unique<YPitchDetectorFFT>();
    d->SetHoldTime(0.1);
    d->SetSampleRate(44100);
    EXPECT_EQ(d->HoldCount(), 2); // round(0.1 x 44100 / 2048 = 2.153)
    EXPECT_FALSE(d->SlewLimit());

    d->SetHoldTime(0.0);
    d->SetSpeed(0.5);
    d->SetSampleRate(44100);
    EXPECT_EQ(d->HoldCount(), 0);
    EXPECT_TRUE(d->SlewLimit());
    EXPECT_NEAR(d->MaxStep(), (20 * 0.0625 + 0.01) * 2048 / 44100, 1e-15);
    EXPECT_NEAR(d->MaxStep(), 0.05851, 1e-5);

    // With a hold, each report may move as far as the blocks it waited for.
    d->SetHoldTime(0.1);
    d->SetSampleRate(44100);
    EXPECT_NEAR(d->MaxStep(), 2 * (20 * 0.0625 + 0.01) * 2048 / 44100, 1e-15);
}

// With a hold of two blocks a new pitch is reported with the second block after the one in
// which it appeared, and a steady pitch is re-reported every second block.
TEST(YPitchDetectorFFT, NewPitchWaitsForTheHold)
{
    auto d = std::make_unique<YPitchDetectorFFT>();
    d->SetHoldTime(0.1);
    d->SetSampleRate(44100);
    // Frequency per block and the pitch expected after it (0: none yet).
    const std::vector<std::pair<double, double>> blocks = {
        {220, 0},   {220, 0},   {220, 220}, {220, 220}, {220, 220},
        {880, 220}, {880, 220}, {880, 880}, {880, 880},
    };
    for (size_t j = 0; j < blocks.size(); ++j)
    {
        std::vector<float> spectrum = SineBlockSpectrum(blocks[j].first, 44100, int(j));
        d->ProcessSpectrum(4096, spectrum.data());
        EXPECT_NEAR(d->Pitch(), blocks[j].second, 0.05) << "block " << j;
    }
}

// Below speed 1 the pitch moves toward a new value by at most MaxStep decades per block.
TEST(YPitchDetectorFFT, SlewLimitMovesThePitchInEqualLogSteps)
{
    auto d = std::make_unique<YPitchDetectorFFT>();
    d->SetSpeed(0.5);
    d->SetSampleRate(44100);
    const double step = std::pow(10.0, d->MaxStep());
    std::vector<double> pitches;
    for (int j = 0; j < 20; ++j)
    {
        std::vector<float> spectrum = SineBlockSpectrum(j < 3 ? 220 : 880, 44100, j);
        d->ProcessSpectrum(4096, spectrum.data());
        pitches.push_back(d->Pitch());
    }
    EXPECT_NEAR(pitches[2], 220, 0.05);
    // 880 / 220 is 10.3 steps away: ten full steps, then the value itself.
    for (int j = 3; j <= 12; ++j)
    {
        EXPECT_NEAR(pitches[j] / pitches[j - 1], step, 1e-9) << "block " << j;
    }
    EXPECT_NEAR(pitches[13], 880, 0.05);
    EXPECT_NEAR(pitches[19], 880, 0.05);
}

TEST(YPitchDetectorFFT, RefusesSizesAndRatesItCannotServe)
{
    auto d = MakeDetector(44100);
    d->SetFFTSize(8192);
    EXPECT_EQ(d->FFTSize(), 4096);

    EXPECT_NEAR(Detect(*d, yspectraltest::Sine(440, 44100, 0.8, 20000)), 440, 0.05);
    for (double rate : {0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity()})
    {
        SCOPED_TRACE(rate);
        d->SetSampleRate(rate);
        EXPECT_EQ(d->SampleRate(), 44100.0);
        EXPECT_NEAR(d->Pitch(), 440, 0.05);
        EXPECT_EQ(d->maxBin, 185);
    }

    // Without a rate every block is ignored.
    auto unset = std::make_unique<YPitchDetectorFFT>();
    EXPECT_EQ(Detect(*unset, yspectraltest::Sine(440, 44100, 0.8, 20000)), 0.0);

    // A smaller transform re-derives the bins for its size.
    d->SetFFTSize(1024);
    d->UpdateWindow();
    EXPECT_EQ(d->maxBin, int32_t(2000 * 1024 / 44100.0));
    EXPECT_EQ(d->OverlapLength(), 512);
    EXPECT_EQ(d->Pitch(), 0.0);
    EXPECT_NEAR(Detect(*d, yspectraltest::Sine(440, 44100, 0.8, 44100)), 440, 0.05);
}

} // namespace
