/*
 * Tests the ways a generator's table of harmonics gets filled: from one period of a waveform, from
 * a recorded sample, and from a seeded random sequence with post-processing. A test sets public
 * fields, calls the filling method and reads Magnitudes and Phases, where entry 0 is the
 * fundamental and phases count in whole turns. Fields written by hand reach the Waveform only
 * through Update. The last tests cover the lock shared with other threads and the custom sample
 * period. Several tests run the same seed twice, so that two generators can be compared entry by
 * entry.
 */
#include "dsp/generator/YSignalGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <chrono>
#include <vector>

#include "dsp/generator/YSignalGeneratorShapes.h"
#include "foundation/YException.h"
#include "tests/dsp/generator/YSignalGeneratorTestSupport.h"

namespace
{

constexpr int32_t N = YSignalGenerator::PeriodLength;
constexpr int32_t H = YSignalGenerator::HarmonicCount;
constexpr double Pi = std::numbers::pi;

// Makes a mono sample by evaluating f at n / rate seconds. The plain function pointer means that
// callers can pass only lambdas without captures.
void FillSample(YAudioData& data, double rate, int32_t length, double (*f)(double t))
{
    data.Create(1, rate, length, true);
    float* x = data.GetChannel(0);
    for (int32_t n = 0; n < length; ++n)
    {
        x[n] = static_cast<float>(f(n / rate));
    }
}

TEST(YSignalGeneratorAnalysisTest, PeriodsRoundTripThroughTheirHarmonics)
{
    auto g = MakeGenerator();
    std::vector<float> period(N);
    // Sine and cosine.
    for (const double phase : {0.0, 0.25})
    {
        for (int32_t n = 0; n < N; ++n)
        {
            // The phase counts in turns, so 0.25 turns the sine into a cosine and must come back
            // as 0.25 in Phases[0].
            period[n] = static_cast<float>(std::sin(2 * Pi * n / N + 2 * Pi * phase));
        }
        g->Count = 32;
        g->SetHarmonicsFromWaveform(period.data());
        EXPECT_EQ(g->Mode, YSignalGeneratorModeHarmonics);
        EXPECT_NEAR(g->Magnitudes[0], 1.0, 1e-6);
        EXPECT_NEAR(g->Phases[0], phase, 1e-5);
        for (int32_t k = 1; k < H; ++k)
        {
            ASSERT_LT(g->Magnitudes[k], 0.01f) << k;
            // A harmonic has a phase exactly when its magnitude passes 0.001; below that the angle
            // would be rounding noise, so it must read 0.
            ASSERT_EQ(g->Phases[k] != 0.0f, g->Magnitudes[k] > 0.001f) << k;
        }
        for (int32_t n = 0; n < N; ++n)
        {
            // No Update is called here: setting the harmonics has to rebuild the waveform as well.
            ASSERT_NEAR(g->Waveform[n], period[n], 1e-4) << n;
        }
    }
    // Random 32 harmonics, synthesised and analysed back.
    uint32_t x = 11;
    // The 32-bit state wraps on overflow. Dropping its low 8 bits and scaling by 2^-24 gives a
    // fraction from 0 up to but not including 1, the same on each run.
    const auto draw = [&x] {
        x = x * 1664525u + 1013904223u;
        return (x >> 8) * 0x1p-24;
    };
    float magnitudes[32];
    float phases[32];
    for (int32_t i = 0; i < 32; ++i)
    {
        // Magnitudes from 0.2 up stay well clear of the 0.001 limit under which phases vanish, and
        // phases below 0.99 keep away from the wrap, where a value near 1 could come back near 0.
        magnitudes[i] = static_cast<float>(0.2 + 0.8 * draw());
        phases[i] = static_cast<float>(draw() * 0.99);
    }
    // The analysis scales its strongest entry to 1. Planting an exact 1 among the inputs lets the
    // results be compared without a further scale factor.
    magnitudes[5] = 1.0f;
    // The whole tables are cleared first, as the entries from 32 up may still hold small
    // remainders of the cosine analysis.
    std::fill_n(g->Magnitudes, H, 0.0f);
    std::fill_n(g->Phases, H, 0.0f);
    std::copy_n(magnitudes, 32, g->Magnitudes);
    std::copy_n(phases, 32, g->Phases);
    g->Count = 32;
    // The earlier analysis has left the generator in harmonics mode, so this builds the waveform
    // from the tables just copied in.
    g->Update();
    // A copy is needed because the next call reads Waveform and also rewrites it.
    std::vector<float> synthesised(g->Waveform, g->Waveform + N);
    g->SetHarmonicsFromWaveform(g->Waveform);
    for (int32_t i = 0; i < 32; ++i)
    {
        EXPECT_NEAR(g->Magnitudes[i], magnitudes[i], 2e-3) << i;
        EXPECT_NEAR(g->Phases[i], phases[i], 1e-4) << i;
    }
    for (int32_t n = 0; n < N; ++n)
    {
        ASSERT_NEAR(g->Waveform[n], synthesised[n], 5e-3) << n;
    }
}

TEST(YSignalGeneratorAnalysisTest, SawtoothSampleGivesItsPitchPeriodAndHarmonics)
{
    auto g = MakeGenerator();
    // A band-limited rising sawtooth of 220 Hz: harmonic k has amplitude 1/k.
    FillSample(g->Sample, 44100.0, 44100, [](double t) {
        double v = 0.0;
        // The loop ends at k = 100, which is 22000 Hz, just under half the sample rate, so no
        // harmonic folds back into the band.
        for (int32_t k = 1; 220.0 * k < 22050.0; ++k)
        {
            v -= std::sin(2 * Pi * 220.0 * k * t + (k % 2 ? 0.0 : Pi)) / k;
        }
        return 0.5 * v;
    });
    // A ratio of 1 takes the harmonics from the sample alone, without a generated share that would
    // blur the 1/k series.
    g->SampleRatio = 1.0;
    g->SamplePosition = 0.3;
    g->AnalyzeSample();
    const std::string info = Text(g->SampleInfo);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. It has to stop the test on failure, since the parsing below relies on finding the word
    // "pitch ".
    ASSERT_EQ(info.rfind("Sample analyzed successfuly.\nDetected pitch ", 0), 0u) << info;
    const double pitch = std::strtod(info.c_str() + info.find("pitch ") + 6, nullptr);
    EXPECT_NEAR(pitch, 220.0, 0.5);
    const int32_t length = std::atoi(info.c_str() + info.find("period ") + 7);
    // One period of 220 Hz is 44100 / 220 = 200.45 frames, so the whole number reported can only
    // lie near it.
    EXPECT_NEAR(length, 44100.0 / 220.0, 2.0);
    // The detected period of about 200 frames is stretched to the full table length, while the
    // sample's own rate is kept.
    EXPECT_EQ(g->SamplePeriod.GetLength(), N);
    EXPECT_EQ(g->SamplePeriod.GetSampleRate(), 44100.0);
    // The entries are square roots of the amplitudes, strongest 1.
    EXPECT_NEAR(g->Magnitudes[0], 1.0, 1e-6);
    for (int32_t k = 2; k <= 6; ++k)
    {
        // Harmonic 4 with amplitude 1/4, for example, must show as about 0.5.
        EXPECT_NEAR(g->Magnitudes[k - 1], std::sqrt(1.0 / k), 0.06) << k;
    }
}

TEST(YSignalGeneratorAnalysisTest, ShortAndOddSamplesReadOnlyInside)
{
    struct Case
    {
        int32_t length;
        double rate;
        double position;
        const char* info;
    };
    // 8192 frames is the shortest sample accepted, so 8191 and 8192 sit on both sides of the
    // limit. Positions such as -4 and 7 lie outside 0 to 1 and must still give usable results. A
    // null text means that only the range of the magnitudes is checked.
    const Case cases[] = {
        {0, 44100.0, 0.2, "Sample not loaded or too short."},
        {8191, 44100.0, 0.2, "Sample not loaded or too short."},
        {8192, 44100.0, 0.2, nullptr},
        {12000, 44100.0, 1.0, nullptr},
        {16383, 44100.0, 0.9, nullptr},
        {16383, 44100.0, -4.0, nullptr},
        {20000, 44100.0, 7.0, nullptr},
        {9000, 3000.0, 0.5, nullptr},
        {8300, 8000.0, 0.0, nullptr},
    };
    for (const Case& c : cases)
    {
        auto g = MakeGenerator();
        // The old span of 16384 frames from the start ran far past such samples.
        std::vector<float> frames(static_cast<size_t>(c.length));
        for (int32_t n = 0; n < c.length; ++n)
        {
            frames[n] = static_cast<float>(std::sin(2 * Pi * 110.0 * n / c.rate) +
                                           0.3 * std::sin(2 * Pi * 330.0 * n / c.rate));
        }
        // For length 0 the generator keeps the sample it was made with, so this row covers the
        // state in which nothing was loaded.
        if (c.length > 0)
        {
            g->Sample.Create(1, c.rate, c.length, false);
            std::copy(frames.begin(), frames.end(), g->Sample.GetChannel(0));
        }
        g->SamplePosition = c.position;
        g->SampleRatio = 0.5;
        g->AnalyzeSample();
        g->Update();
        if (c.info != nullptr)
        {
            EXPECT_EQ(Text(g->SampleInfo), c.info) << c.length;
        }
        for (int32_t k = 0; k < H; ++k)
        {
            // A NaN fails this comparison too, so the pair of checks also proves the entries
            // finite.
            ASSERT_GE(g->Magnitudes[k], 0.0f) << c.length;
            ASSERT_LE(g->Magnitudes[k], 1.0f) << c.length;
        }
    }
}

// The harmonics generator's sequence, as the settings define it.
struct Sequence
{
    uint64_t s;
    // The arithmetic is unsigned 64-bit and wraps by design. Seed 0 gives state 0, from which the
    // constant added in Unit still moves the sequence on.
    explicit Sequence(uint64_t seed) : s((seed + 1) * (seed * 0xABCDEF12u)) {}
    double Unit()
    {
        s = s * 214013u + 2531011u;
        // The divisor is 2^64, which maps the whole state range onto 0 to 1.
        return static_cast<double>(s) / 18446744073709551616.0;
    }
};

TEST(YSignalGeneratorAnalysisTest, GeneratedHarmonicsFollowTheSeededSequence)
{
    auto g = MakeGenerator();
    g->Seed = 123456789;
    g->Harmonicity = 0.0;
    g->Slope = 0.0;
    g->Fullness = 1.0;
    g->FundamentalMinimum = 0.75;
    // Without a sample the call reports that fact, yet still fills the table from the random
    // sequence.
    g->AnalyzeSample();
    EXPECT_EQ(Text(g->SampleInfo), "Sample not loaded or too short.");
    Sequence sequence(123456789);
    std::vector<double> expected(H);
    std::vector<double> phases(H, 0.0);
    // The order of draws is part of the contract: one for the fundamental, held to 0.75 or more,
    // then a phase and a magnitude for each further harmonic. Swapping the two would change the
    // sound of each stored seed.
    expected[0] = 0.75 + 0.25 * sequence.Unit();
    double peak = expected[0];
    for (int32_t i = 1; i < H; ++i)
    {
        phases[i] = sequence.Unit();
        expected[i] = sequence.Unit();
        peak = std::max(peak, expected[i]);
    }
    EXPECT_EQ(g->Phases[0], 0.0f);
    for (int32_t i = 0; i < H; ++i)
    {
        // The table is divided by its largest entry, so the strongest harmonic ends at 1.
        ASSERT_NEAR(g->Magnitudes[i], expected[i] / peak, 1e-6) << i;
        ASSERT_NEAR(g->Phases[i], phases[i], 1e-6) << i;
    }
    // The same seed gives the same harmonics; another seed others.
    std::vector<float> first(g->Magnitudes, g->Magnitudes + H);
    g->AnalyzeSample();
    EXPECT_TRUE(std::equal(first.begin(), first.end(), g->Magnitudes));
    g->Seed = 5;
    g->AnalyzeSample();
    EXPECT_FALSE(std::equal(first.begin(), first.end(), g->Magnitudes));

    // Harmonicity 1: harmonic 3 lies 19.02 semitones up, weight 0.8 - (2 x 0.0196)^2.
    g->Seed = 123456789;
    g->Harmonicity = 1.0;
    g->AnalyzeSample();
    const double c = 12.0 * std::log2(3.0);
    const double w = 0.8 - std::pow(2.0 * (c - 19.0), 2.0);
    EXPECT_NEAR(w, 0.7985, 1e-4);
    Sequence again(123456789);
    double g0 = 0.75 + 0.25 * again.Unit();
    // This draw is the phase of harmonic 2; it is thrown away, but skipping it would shift all
    // later values by one.
    again.Unit();
    const double v1 = again.Unit(); // harmonic 2: weight 1, factor 1
    again.Unit();
    const double v2 = again.Unit();
    // Comparing ratios to the fundamental cancels the division by the peak, which this part of the
    // test does not compute.
    EXPECT_NEAR(g->Magnitudes[1] / g->Magnitudes[0], v1 / g0, 1e-5);
    // The weight enters as its fifth power: 0.7985^5 is about 0.325, so harmonic 3 keeps roughly a
    // third of its drawn magnitude.
    EXPECT_NEAR(g->Magnitudes[2] / g->Magnitudes[0], v2 * std::pow(w, 5.0) / g0, 1e-5);
}

TEST(YSignalGeneratorAnalysisTest, PostProcessingSteps)
{
    auto base = MakeGenerator();
    base->Seed = 42;
    base->Fullness = 0.9;
    base->AnalyzeSample();
    // The plain result serves as input to the maps below: same seed, same fullness, no
    // post-processing.
    const std::vector<double> m(base->Magnitudes, base->Magnitudes + H);
    struct Case
    {
        const char* name;
        YSignalGenerator::PostProcessSettings settings;
        double (*map)(double v);
    };
    // The five settings stand in the order sharpen, noise, clean, compress, harmonize, and each
    // row turns on one. Sharpen 0.5 squares a magnitude and -1 takes its fourth root, which fits
    // an exponent of 4 to the power of the amount.
    const Case cases[] = {
        {"sharpen", {0.5, 0, 0, 0, 0}, [](double v) { return v * v; }},
        {"soften", {-1.0, 0, 0, 0, 0}, [](double v) { return std::pow(v, 0.25); }},
        {"clean", {0, 0, 1.0, 0, 0},
         [](double v) { return v < 0.9 ? 0.0 : v < 1.0 ? (v - 0.9) / 0.1 : v; }},
        {"compress", {0, 0, 0, 1.0, 0},
         [](double v) { return v < 0.001 ? v * 0.999 / 0.001 : (v - 0.001) * 0.001 / 0.999 + 0.999; }},
    };
    for (const Case& c : cases)
    {
        auto g = MakeGenerator();
        g->Seed = 42;
        g->Fullness = 0.9;
        g->PostProcess = c.settings;
        g->AnalyzeSample();
        for (int32_t i = 0; i < H; ++i)
        {
            ASSERT_NEAR(g->Magnitudes[i], std::clamp(c.map(m[i]), 0.0, 1.0), 2e-6)
                << c.name << " " << i;
        }
    }
    // Clean 1 turns 0.95 into 0.5; compress 1 lifts 0.001 to 0.999.
    EXPECT_NEAR(cases[2].map(0.95), 0.5, 1e-12);
    EXPECT_NEAR(cases[3].map(0.001), 0.999, 1e-12);

    // Harmonize 0.5 on a lone fundamental (an analysed sine, no generated share).
    auto g = MakeGenerator();
    // At 441 Hz a period is exactly 100 frames, so the analysis finds a clean fundamental with
    // nothing above it.
    FillSample(g->Sample, 44100.0, 44100, [](double t) { return std::sin(2 * Pi * 441.0 * t); });
    g->SampleRatio = 1.0;
    g->PostProcess.Harmonize = 0.5;
    g->AnalyzeSample();
    double expected = 1.0;
    for (int32_t t = 2; t <= 256; t *= 2)
    {
        // Each doubling halves the share: harmonic 2 gets 0.5, harmonic 4 gets 0.25, harmonic 8
        // gets 0.125. Harmonic t lives in entry t - 1.
        expected *= 0.5;
        EXPECT_NEAR(g->Magnitudes[t - 1], expected, 0.02) << t;
    }
    EXPECT_NEAR(g->Magnitudes[0], 1.0, 1e-6);

    // Noise leaves the fundamental and keeps the range.
    auto noisy = MakeGenerator();
    noisy->Seed = 42;
    noisy->Fullness = 0.9;
    noisy->PostProcess.Noise = 1.0;
    noisy->AnalyzeSample();
    // The equality is exact, so the noise may neither touch the fundamental nor lead to a new
    // scaling of the table.
    EXPECT_EQ(noisy->Magnitudes[0], static_cast<float>(m[0]));
    int32_t moved = 0;
    for (int32_t i = 1; i < H; ++i)
    {
        moved += noisy->Magnitudes[i] != static_cast<float>(m[i]);
    }
    EXPECT_GT(moved, H / 2);
}

TEST(YSignalGeneratorAnalysisTest, TableWritesWaitForTheGeneratorsLock)
{
    struct Case
    {
        const char* name;
        void (*run)(YSignalGenerator& g);
        // Tells from the generator's fields whether the write has happened; it must be false
        // before the run and true after it.
        bool (*written)(const YSignalGenerator& g);
    };
    const Case cases[] = {
        {"harmonics from a period",
         [](YSignalGenerator& g) {
             const std::vector<float> period(YSignalGeneratorShapes::BasicShape(1),
                                             YSignalGeneratorShapes::BasicShape(1) + N);
             g.SetHarmonicsFromWaveform(period.data());
         },
         [](const YSignalGenerator& g) { return g.Magnitudes[0] > 0.9f; }},
        {"sample analysis", [](YSignalGenerator& g) { g.AnalyzeSample(); },
         [](const YSignalGenerator& g) { return g.Phases[1] != 0.0f; }},
        {"custom sample",
         [](YSignalGenerator& g) {
             YAudioData one;
             one.Create(1, 44100.0, 1, false);
             one.GetChannel(0)[0] = -0.5f;
             g.SetCustomSample(one);
         },
         [](const YSignalGenerator& g) { return g.CustomSampleEnabled != 0; }},
    };
    for (const Case& c : cases)
    {
        auto g = MakeGenerator();
        // Starts the fundamental below the 0.9 that the first row looks for, so that its check can
        // tell before from after.
        g->Magnitudes[0] = 0.25f;
        // Declared outside the block so that it can be joined after the lock is released. Joining
        // while the lock is held would wait forever, as the worker needs that lock to finish.
        std::thread worker;
        {
            YSynchronizerLocker held(g->Lock);
            worker = std::thread([&] { c.run(*g); });
            // Gives the worker time to reach the lock. A worker that starts late cannot make the
            // test fail, since the write is then simply still to come.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_FALSE(c.written(*g)) << c.name;
        }
        worker.join();
        EXPECT_TRUE(c.written(*g)) << c.name;
    }
}

TEST(YSignalGeneratorAnalysisTest, CustomSampleFillsOnePeriod)
{
    auto g = MakeGenerator();
    YAudioData four;
    four.Create(1, 48000.0, 4, false);
    const float frames[] = {0.5f, -0.25f, 0.125f, 0.0f};
    std::copy_n(frames, 4, four.GetChannel(0));
    g->SetCustomSample(four);
    EXPECT_EQ(g->CustomSampleEnabled, 1);
    for (int32_t i = 0; i < N; ++i)
    {
        // Each of the four frames is held for 2048 entries without interpolation, and the peak of
        // 0.5 is scaled to 1, so -0.25 becomes -0.5.
        ASSERT_EQ(g->CustomSample[i], frames[i / 2048] * 2.0f) << i;
    }
    YAudioData empty;
    // A marker value: the failing call has to throw before it writes to the period.
    g->CustomSample[0] = 7.0f;
    try
    {
        g->SetCustomSample(empty);
        ADD_FAILURE() << "no error";
    }
    catch (const YException& e)
    {
        EXPECT_EQ(Text(e.GetMessage()), "Specified sample is empty");
    }
    EXPECT_EQ(g->CustomSample[0], 7.0f);
}

} // namespace
