/*
 * Checks a single-period waveform generator by rebuilding its output in double precision and
 * comparing sample by sample. Most tests set public fields, call Update and read Waveform, which
 * comes out scaled to a peak of 1, so the references pass through the same scaling. Update also
 * writes limited values back into the fields, which the tests of out-of-range settings read
 * afterwards. The operation tests share a fixture that loads a custom sample at full depth, so
 * that what they measure is a rearrangement of known data. Tests of random draws fix the process
 * random states first, which makes their results repeatable.
 */
#include "dsp/generator/YSignalGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <numbers>
#include <vector>

#include "dsp/envelope/YEnvelopeComputer.h"
#include "dsp/generator/YGeneratorVectorOps.h"
#include "dsp/generator/YSignalGeneratorShapes.h"
#include "foundation/YProcessRandomStates.h"
#include "tests/dsp/generator/YSignalGeneratorTestSupport.h"
#include "tests/foundation/YRandomStatesScope.h"
#include "vector/YVecScaleMix.h"

namespace
{

constexpr int32_t N = YSignalGenerator::PeriodLength;
constexpr double Pi = std::numbers::pi;

// Divides by the largest absolute value, so {0.5, -2} becomes {0.25, -1}. A silent period has peak
// 0 and is returned unchanged instead of being divided by zero. The argument is a copy, so the
// caller's vector keeps its scale.
std::vector<double> PeakNormalised(std::vector<double> v)
{
    double peak = 0.0;
    for (double x : v)
    {
        peak = std::max(peak, std::fabs(x));
    }
    if (peak > 0.0)
    {
        for (double& x : v)
        {
            x /= peak;
        }
    }
    return v;
}

// A failed ASSERT_NEAR leaves only this helper, and the calling test goes on with its next
// statement. Waveform holds N + 1 samples: the last repeats the first exactly, so interpolation
// across the end of the period needs no wrap.
void ExpectWaveform(const YSignalGenerator& g, const std::vector<double>& expected, double tol)
{
    for (int32_t k = 0; k < N; ++k)
    {
        ASSERT_NEAR(g.Waveform[k], expected[k], tol) << "sample " << k;
    }
    EXPECT_EQ(g.Waveform[N], g.Waveform[0]);
}

// Widens one built-in shape to double. The tests below rely on position 4 being the square and
// position 5 the sine.
std::vector<double> Table(int32_t position)
{
    const float* t = YSignalGeneratorShapes::BasicShape(position);
    return std::vector<double>(t, t + N);
}

TEST(YSignalGeneratorTest, NewGeneratorIsANormalSine)
{
    auto g = MakeGenerator();
    EXPECT_EQ(g->Mode, YSignalGeneratorModeNormal);
    EXPECT_EQ(g->Shape, 5.0);
    // A generator starts on its own lock; assignment from another one redirects this pointer, as
    // the assignment test below shows.
    EXPECT_EQ(g->Lock, &g->OwnLock);
    EXPECT_EQ(g->Presets.presetObject, g.get());
    EXPECT_EQ(g->Envelope.Points.Count(), 4);
    EXPECT_EQ(g->Envelope.Points[0]->Flags, 15);
    EXPECT_EQ(g->Envelope.Points[1]->Flags, 12);
    EXPECT_EQ(g->Envelope.MinY, -1.0);
    std::vector<double> sine(N);
    for (int32_t k = 0; k < N; ++k)
    {
        sine[k] = std::sin(2 * Pi * k / N);
    }
    ExpectWaveform(*g, sine, 1e-5);
}

TEST(YSignalGeneratorTest, HarmonicsModeMatchesADirectSumOfSines)
{
    YRandomStatesScope states(12345u, 99u);
    auto g = MakeGenerator();
    g->Mode = YSignalGeneratorModeHarmonics;
    struct Case
    {
        int32_t count;
        uint32_t seed;
    };
    for (const Case c : {Case{1, 0u}, Case{7, 1u}, Case{32, 2u}, Case{256, 3u}})
    {
        uint32_t x = c.seed;
        // A 32-bit congruential step that wraps on overflow. The upper 24 bits become a value in
        // [0, 1) that a float holds exactly; seed 0 gives about 0.236 first.
        const auto draw = [&x] {
            x = x * 1664525u + 1013904223u;
            return (x >> 8) * 0x1p-24;
        };
        // Every slot is filled, including those past Count, so a render that read too many
        // harmonics would differ from the sum below.
        for (int32_t i = 0; i < YSignalGenerator::HarmonicCount; ++i)
        {
            g->Magnitudes[i] = c.count == 1 ? 1.0f : static_cast<float>(draw());
            g->Phases[i] = c.count == 1 ? 0.0f : static_cast<float>(draw());
        }
        g->Count = c.count;
        g->Update();
        std::vector<double> sum(N, 0.0);
        for (int32_t i = 0; i < c.count; ++i)
        {
            // The stored magnitude enters squared: 0.5 contributes an amplitude of 0.25. Phases
            // are in turns, so 0.25 moves a harmonic by a quarter of its own cycle.
            const double a = double{g->Magnitudes[i]} * g->Magnitudes[i];
            for (int32_t n = 0; n < N; ++n)
            {
                sum[n] += a * std::sin(2 * Pi * (i + 1) * n / N + 2 * Pi * g->Phases[i]);
            }
        }
        ExpectWaveform(*g, PeakNormalised(sum), 2e-5);
    }
    // A lone first harmonic peaks at a quarter period.
    g->Count = 1;
    g->Magnitudes[0] = 1.0f;
    g->Phases[0] = 0.0f;
    g->Update();
    EXPECT_NEAR(g->Waveform[0], 0.0, 1e-6);
    EXPECT_NEAR(g->Waveform[2048], 1.0, 1e-6);
    g->Count = 0;
    g->Update();
    EXPECT_EQ(*std::max_element(g->Waveform, g->Waveform + N + 1), 0.0f);
}

TEST(YSignalGeneratorTest, LayersMixAsDescribed)
{
    auto g = MakeGenerator();
    const std::vector<double> sine = Table(5);
    const std::vector<double> square = Table(4);
    // The drawn envelope as its computer renders it.
    std::vector<float> rendered(N);
    YEnvelopeComputer computer;
    computer.Compile(g->Envelope);
    computer.RenderFloat(rendered.data(), 0.0, 1.0 / N, N);
    const std::vector<double> env(rendered.begin(), rendered.end());
    const double envPeak = 1.0;

    // Steps: 8 alternating levels, base lowest.
    std::vector<double> steps(N);
    for (int32_t k = 0; k < N; ++k)
    {
        // k / 1024 numbers the steps 0 to 7, so samples 0 to 1023 are 1 and samples 1024 to 2047
        // are -1. The step fields are not set here, so this is also a check of their defaults.
        steps[k] = (k / 1024) % 2 == 0 ? 1.0 : -1.0;
    }
    struct Case
    {
        double shape, e, s;
    };
    for (const Case c : {Case{4.5, 0, 0}, Case{5, 0, 1}, Case{5, 1, 0.5}, Case{5, 0.5, 0.5}})
    {
        g->Shape = c.shape;
        g->EnvelopeDepth = c.e;
        g->StepDepth = c.s;
        g->Update();
        std::vector<double> expected(N);
        for (int32_t k = 0; k < N; ++k)
        {
            // A fractional shape blends its two neighbouring tables: 4.5 is half of table 4 and
            // half of table 5.
            const double shape = c.shape == 4.5 ? 0.5 * square[k] + 0.5 * sine[k] : sine[k];
            if (c.s == 1)
            {
                expected[k] = steps[k];
            }
            else if (c.e == 1)
            {
                expected[k] = 0.5 * steps[k] + 0.5 * env[k] * envPeak;
            }
            else if (c.e == 0.5)
            {
                // At half depth for both layers the shape, the envelope and the steps each weigh
                // 0.25. Only their ratio matters, because the sum is normalised before the
                // comparison.
                expected[k] = 0.5 * (0.5 * shape + 0.5 * env[k] * envPeak) + 0.25 * steps[k];
            }
            else
            {
                expected[k] = shape;
            }
        }
        ExpectWaveform(*g, PeakNormalised(expected), 2e-5);
    }
    // Both layers go back to zero so that the shape alone reaches the output. The shape is then
    // limited to 15 and stored as a full blend, with the waveform equal to table 15.
    g->EnvelopeDepth = 0;
    g->StepDepth = 0;
    g->Shape = 20.0;
    g->Update();
    EXPECT_EQ(g->Shape, 15.0);
    EXPECT_EQ(g->ShapeBlend, 1.0);
    ExpectWaveform(*g, PeakNormalised(Table(15)), 1e-6);
}

// The custom layer switched on before any sample was loaded mixes silence in, whatever the
// memory the generator was made in held before (reused heap memory, here a pattern).
TEST(YSignalGeneratorTest, TheCustomLayerWithoutASampleIsSilence)
{
    constexpr std::align_val_t alignment{alignof(YSignalGenerator)};
    void* memory = ::operator new(sizeof(YSignalGenerator), alignment);
    // The pattern is written before construction, so a member the constructor leaves unset would
    // keep these bytes and show up in the output.
    std::memset(memory, 0x5a, sizeof(YSignalGenerator));
    YSignalGenerator* g = new (memory) YSignalGenerator();
    g->CustomSampleEnabled = 1;
    g->CustomSampleDepth = 0.5;
    g->Update();
    // Half sine and half silence has a peak of 0.5, and normalising brings it back to the full
    // sine.
    ExpectWaveform(*g, Table(5), 2e-5);
    g->CustomSampleDepth = 1.0;
    g->Update();
    // With zero tolerance this also shows that normalising a silent period produces no NaN.
    ExpectWaveform(*g, std::vector<double>(N, 0.0), 0.0);
    // Placement new leaves destruction to the caller: the destructor must run before the memory
    // goes back, and the release must name the same alignment as the allocation.
    g->~YSignalGenerator();
    ::operator delete(memory, alignment);
}

TEST(YSignalGeneratorTest, StepsRenderShapesFromTheirBase)
{
    auto g = MakeGenerator();
    g->StepItemCount = 3;
    g->StepTypes[0] = 1; // linear up
    g->StepTypes[1] = 0;
    g->StepTypes[2] = 15; // step left
    g->StepValues[0] = 0.5f;
    g->StepValues[1] = -0.25f;
    g->StepValues[2] = 1.0f;
    std::vector<float> out(N);
    struct Case
    {
        uint8_t baseLowest;
        double depth;
    };
    // Depth scales a step's value but not its base: at depth 0.5 the first step rises from -1 to
    // 0.25, not from -0.5.
    for (const Case c : {Case{1, 1.0}, Case{0, 1.0}, Case{1, 0.5}})
    {
        g->StepBaseLowest = c.baseLowest;
        g->RenderSteps(out.data(), c.depth);
        // Step boundaries are i * 8192 / 3 rounded down, 2730 and 5461, so the steps are 2730,
        // 2731 and 2731 samples long.
        const int32_t end0 = 2730;
        const int32_t end1 = 5461;
        for (int32_t k = 0; k < N; ++k)
        {
            double expected;
            if (k < end0)
            {
                // The 1024-entry shape is read without interpolation. Sample 1365 of 2730 takes
                // entry 512, and the last sample, 2729, takes entry 1023.
                const double s = YSignalGeneratorShapes::StepShape(1)[(k * 1024) / end0];
                const double v = 0.5 * c.depth;
                // With the base lowest the shape runs from -1 to v, otherwise from 0 to v. For v =
                // 0.5 a shape value of 0.5 gives -0.25 or 0.25.
                expected = c.baseLowest ? s * (v + 1) - 1 : s * v;
            }
            else if (k < end1)
            {
                // Type 0 holds its level for the whole step, so the choice of base makes no
                // difference here.
                expected = -0.25 * c.depth;
            }
            else
            {
                const int32_t j = k - end1;
                const double s = YSignalGeneratorShapes::StepShape(15)[(j * 1024) / (N - end1)];
                expected = c.baseLowest ? s * (c.depth + 1) - 1 : s * c.depth;
            }
            ASSERT_NEAR(out[k], expected, 1e-6) << k;
        }
    }
}

// The operations on a period that is the sample index, so that moves show as values.
class OperationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g = MakeGenerator();
        for (int32_t k = 0; k < N; ++k)
        {
            // A fundamental plus a cosine at three times its rate gives a period without simple
            // symmetry, so shifts and warps in the wrong direction do not pass by chance.
            g->CustomSample[k] = static_cast<float>(std::sin(2 * Pi * k / N) + 0.25 * std::cos(6 * Pi * k / N));
        }
        g->CustomSampleEnabled = 1;
        g->CustomSampleDepth = 1.0;
        // The references read this copy in double precision, independent of whatever Update does
        // with the generator's buffers.
        source.assign(g->CustomSample, g->CustomSample + N);
    }

    // Reads the source by linear interpolation on a closed circle. Position 8191.5 averages
    // samples 8191 and 0; position -0.25 has floor -1, which wraps to 8191, and takes three
    // quarters of sample 0. The second modulo is needed because the C++ remainder of a negative
    // number is not positive.
    double At(double position) const
    {
        const double f = std::floor(position);
        const double u = position - f;
        const int64_t j = ((static_cast<int64_t>(f) % N) + N) % N;
        return (1 - u) * source[j] + u * source[(j + 1) % N];
    }

    // Output sample k is expected to be the source read at map(k, value). The map is a plain
    // function pointer, so the lambdas passed in cannot capture and get the setting as their
    // second argument.
    void ExpectMapped(double (*map)(double x, double value), double value)
    {
        std::vector<double> expected(N);
        for (int32_t k = 0; k < N; ++k)
        {
            expected[k] = At(map(k, value));
        }
        ExpectWaveform(*g, PeakNormalised(expected), 2e-5);
    }

    std::unique_ptr<YSignalGenerator> g;
    std::vector<double> source;
};

TEST_F(OperationsTest, PhaseRotatesRight)
{
    struct Case
    {
        double phase;
        int32_t shift;
    };
    // Phase is in turns: 0.25 is 2048 samples, and -0.25 wraps to 8192 - 2048 = 6144. A whole turn
    // either way is no shift, and half a sample rounds up to one.
    for (const Case c : {Case{0.25, 2048}, Case{-0.25, 6144}, Case{1.0, 0}, Case{-1.0, 0},
                         Case{0.5 / N, 1}, Case{7.0, 0}})
    {
        g->Phase = c.phase;
        g->Update();
        std::vector<double> expected(N);
        for (int32_t k = 0; k < N; ++k)
        {
            expected[k] = source[((k - c.shift) % N + N) % N];
        }
        SCOPED_TRACE(c.phase);
        ExpectWaveform(*g, PeakNormalised(expected), 1e-6);
    }
    EXPECT_EQ(g->Phase, 1.0); // 7 clamped
}

TEST_F(OperationsTest, SkewWarpsTimeWithSlopeThreeToTheSkewAtBothEnds)
{
    for (double skew : {0.5, -1.0, 1.0})
    {
        g->Skew = skew;
        g->Update();
        ExpectMapped(
            [](double k, double v) {
                const double s = std::pow(3.0, v);
                const double x = k / 8191.0;
                // The cubic fixes 0 and 1 and has slope s at both ends. For v = 1, s is 3 and x =
                // 0.25 maps to 0.0625 - 0.375 + 0.75 = 0.4375, while the middle stays at 0.5.
                const double c = (2 * s - 2) * x * x * x + (3 - 3 * s) * x * x + s * x;
                return 8191.0 * static_cast<float>(c);
            },
            skew);
    }
    g->Skew = 0;
    for (double full : {0.3, -0.7})
    {
        g->FullSkew = full;
        g->Update();
        ExpectMapped(
            [](double k, double v) {
                const double e = std::pow(10.0, std::fabs(v));
                const double x = k / 8191.0;
                // Positive values delay the start and negative ones mirror the curve; both keep
                // the ends. At x = 0.5, 0.3 gives an exponent near 2 and maps to about 0.25, while
                // -0.7 gives one near 5 and maps to about 0.97.
                return v > 0 ? 8191.0 * std::pow(x, e) : 8191.0 * (1 - std::pow(1 - x, e));
            },
            full);
    }
}

TEST_F(OperationsTest, HalveMovesTheBoundaryBetweenTheHalves)
{
    struct Case
    {
        double halve;
        int32_t boundary;
    };
    // The boundary is the number of output samples given to the source's first 4096. At both
    // extremes the shorter part keeps two samples, so neither divisor below, n - 1 or N - n - 1,
    // becomes zero.
    for (const Case c : {Case{1.0, 8190}, Case{-1.0, 2}, Case{0.5, 6143}, Case{3.0, 8190},
                         Case{-7.0, 2}})
    {
        g->Halve = c.halve;
        g->Update();
        const int32_t n = c.boundary;
        std::vector<double> expected(N);
        for (int32_t k = 0; k < n; ++k)
        {
            expected[k] = n == 1 ? source[0] : At(k * 4095.0 / (n - 1));
        }
        for (int32_t k = n; k < N; ++k)
        {
            // Holds the read position first, then the sample found there. Output n lands on 4096
            // and output N - 1 on 8191, so no read interpolates across the seam between the
            // halves.
            expected[k] = 4096 + (k - n) * 4095.0 / (N - n - 1);
            expected[k] = At(expected[k]);
        }
        SCOPED_TRACE(c.halve);
        ExpectWaveform(*g, PeakNormalised(expected), 2e-5);
    }
}

TEST_F(OperationsTest, AddedHarmonicsAndTransformReadThePeriodFaster)
{
    g->Harmonic[0] = 0.5;       // twice as fast
    g->Harmonic[2] = -0.25;     // four times
    g->HarmonicPhase[2] = -0.75; // wraps to 0.25
    g->Update();
    std::vector<double> expected(N);
    for (int32_t k = 0; k < N; ++k)
    {
        // The original period stays at full weight and the faster copies are added to it. The
        // wrapped phase of 0.25 is an offset of 2048 samples, so k = 1 reads sample 2052 at four
        // times the speed.
        expected[k] = source[k] + 0.5 * source[(2 * k) % N] - 0.25 * At(2048.0 + 4.0 * k);
    }
    ExpectWaveform(*g, PeakNormalised(expected), 2e-5);

    std::fill_n(g->Harmonic, YSignalGenerator::AddedHarmonicCount, 0.0);
    g->TransformEnable = 1;
    g->Update();
    // The identity map reads sample k at 8192 k / 8191.
    for (int32_t k = 0; k < N; ++k)
    {
        // The position is rounded to float before it is used. The last sample, k = 8191, reads
        // position 8192, which wraps to sample 0.
        expected[k] = At(static_cast<double>(static_cast<float>(k / 8191.0) * 8192.0f));
    }
    ExpectWaveform(*g, PeakNormalised(expected), 5e-5);
    // A map outside [0, 1] is limited to it, never read outside the period.
    g->Transform.MaxY = 5.0;
    g->Transform.MinY = -5.0;
    g->Transform.Points[0]->Y = -5.0;
    g->Transform.Points[1]->Y = 5.0;
    g->Update();
    // Both samples lie where the map is far below 0, so both are limited to position 0 and read
    // the same value.
    EXPECT_NEAR(g->Waveform[0] * 1.0, g->Waveform[10], 1e-6);
}

TEST_F(OperationsTest, SmoothingIsACircularGaussianAndHostileValuesAreClamped)
{
    struct Case
    {
        double smoothness;
        double effective;
    };
    for (const Case c : {Case{0.1, 0.1}, Case{0.2, 0.2}, Case{50.0, 1.0}})
    {
        g->Smoothness = c.smoothness;
        g->Update();
        EXPECT_EQ(g->Smoothness, c.effective);
        // Smoothness 0.1 gives a width of 25.6, a half width of 26 and 53 taps. Dividing each tap
        // by their sum keeps a constant signal at its level.
        const double width = 256.0 * c.effective;
        const int32_t half = static_cast<int32_t>(std::ceil(width));
        std::vector<double> taps(2 * half + 1);
        double sum = 0.0;
        for (int32_t i = -half; i <= half; ++i)
        {
            taps[i + half] = std::exp(-std::pow(2.0 * i / width, 2.0));
            sum += taps[i + half];
        }
        std::vector<double> expected(N, 0.0);
        for (int32_t k = 0; k < N; ++k)
        {
            for (int32_t i = -half; i <= half; ++i)
            {
                expected[k] += taps[i + half] / sum * source[((k + i) % N + N) % N];
            }
        }
        SCOPED_TRACE(c.smoothness);
        ExpectWaveform(*g, PeakNormalised(expected), 2e-5);
    }
    g->Smoothness = -3.0;
    g->Update();
    EXPECT_EQ(g->Smoothness, 0.0);
}

TEST(YSignalGeneratorTest, CircularConvolutionPathsAgreeWithADirectSum)
{
    std::vector<float> block(N);
    uint32_t x = 7;
    for (float& v : block)
    {
        x = x * 1664525u + 1013904223u;
        v = static_cast<float>((x >> 8) * 0x1p-23 - 1.0);
    }
    for (double width : {30.0, 31.0, 200.0})
    {
        YGaussianKernel kernel(width);
        const int32_t half = kernel.GetHalfWidth();
        std::vector<double> reference(N, 0.0);
        for (int32_t k = 0; k < N; ++k)
        {
            for (int32_t i = -half; i <= half; ++i)
            {
                reference[k] += double{kernel.GetTaps()[half + i]} * block[((k + i) % N + N) % N];
            }
        }
        // The flag selects whether the convolver may use its transform path; either way the result
        // must match the same direct sum.
        for (bool allowTransform : {false, true})
        {
            YFFTConvolver convolver;
            std::vector<float> out = block;
            // Input and output are the same buffer, so this also covers convolving in place. Each
            // run starts from a fresh copy of the block.
            convolver.ConvolveCircular(kernel, out.data(), out.data(), N, allowTransform);
            for (int32_t k = 0; k < N; ++k)
            {
                ASSERT_NEAR(out[k], reference[k], 1e-6)
                    << "width " << width << " transform " << allowTransform << " at " << k;
            }
        }
    }
}

TEST(YSignalGeneratorTest, RandomiserDrawsFromTheProcessStates)
{
    auto g = MakeGenerator();
    int32_t sharpenOff = 0;
    int32_t zeros[5] = {};
    const int32_t runs = 400;
    YRandomStatesScope states(1u, 5u);
    for (int32_t run = 0; run < runs; ++run)
    {
        // Read before the call, because the expected Seed is one generator step on from this
        // state.
        const uint64_t seedBefore = YProcessRandomStates::SeedState();
        g->RandomizeHarmonicsGenerator(1.0);
        EXPECT_EQ(g->Seed, seedBefore * 214013u + 2531011u);
        for (double v : {g->Harmonicity, g->Slope, g->PostProcess.Sharpen})
        {
            ASSERT_GE(v, -1.0);
            ASSERT_LE(v, 1.0);
        }
        const double unit[] = {g->Fullness,          g->FundamentalMinimum,  g->PostProcess.Noise,
                               g->PostProcess.Clean, g->PostProcess.Compress, g->PostProcess.Harmonize,
                               g->SampleRatio};
        for (int32_t i = 0; i < 7; ++i)
        {
            ASSERT_GE(unit[i], 0.0);
            ASSERT_LE(unit[i], 1.0);
            // Fullness and FundamentalMinimum are only checked for range. The five values after
            // them can be switched off, which shows as exactly 0, and are counted from index 0.
            if (i >= 2)
            {
                zeros[i - 2] += unit[i] == 0.0;
            }
        }
        // Sharpen's range starts at -1, so its off value is -1 and it is counted apart from the
        // others.
        sharpenOff += g->PostProcess.Sharpen == -1.0;
    }
    // About half each: the "off" branches are taken when the first draw is above 0.5.
    EXPECT_GT(sharpenOff, runs / 3);
    EXPECT_LT(sharpenOff, 2 * runs / 3);
    for (int32_t z : zeros)
    {
        EXPECT_GT(z, runs / 3);
        EXPECT_LT(z, 2 * runs / 3);
    }

    // A small step moves each value by at most the amount and keeps the seed.
    YProcessRandomStates::SetStates(77u, 5u);
    // Both values start within 0.1 of a limit, so a step outwards can reach the clamp.
    g->Harmonicity = 0.99;
    g->Fullness = 0.02;
    const double before[] = {g->Harmonicity, g->Slope, g->Fullness, g->FundamentalMinimum,
                             g->SampleRatio};
    const uint64_t seed = g->Seed;
    // The first draw of state 77 is predictable: the step follows the 15-bit formula.
    uint32_t s = 77u * 214013u + 2531011u;
    // State 77 steps to 19010012, whose bits 16 to 30 are 290. The step is (290 - 16383) / 16384 *
    // 0.1, about -0.0982, which takes Harmonicity from 0.99 to about 0.8918. It must be the first
    // value drawn for this to hold.
    const double firstStep = (static_cast<int32_t>((s >> 16) & 0x7FFF) - 16383) * 0x1p-14 * 0.1;
    g->RandomizeHarmonicsGenerator(0.1);
    EXPECT_DOUBLE_EQ(g->Harmonicity, std::clamp(before[0] + firstStep, -1.0, 1.0));
    const double after[] = {g->Harmonicity, g->Slope, g->Fullness, g->FundamentalMinimum,
                            g->SampleRatio};
    for (int32_t i = 0; i < 5; ++i)
    {
        EXPECT_LE(std::fabs(after[i] - before[i]), 0.1 + 1e-12);
    }
    EXPECT_GE(g->Fullness, 0.0);
    EXPECT_EQ(g->Seed, seed);
}

TEST(YSignalGeneratorTest, HostileFieldsAreClampedBeforeUse)
{
    auto g = MakeGenerator();
    g->Mode = YSignalGeneratorModeHarmonics;
    g->Count = 1000;
    g->Update();
    EXPECT_EQ(g->Count, 256);
    g->Count = -4;
    g->Update();
    EXPECT_EQ(g->Count, 0);
    g->Mode = YSignalGeneratorModeNormal;
    g->StepDepth = 1.0;
    g->StepItemCount = 99;
    std::fill_n(g->StepTypes, YSignalGenerator::MaxSteps, static_cast<int8_t>(-5));
    g->StepTypes[3] = 100;
    g->Halve = 7.0;
    g->Update();
    EXPECT_EQ(g->StepItemCount, 32);
    EXPECT_EQ(g->StepTypes[0], 0);
    EXPECT_EQ(g->StepTypes[3], 36);
    EXPECT_EQ(g->Halve, 1.0);
    g->StepItemCount = 0;
    // NaN compares false with both limits, so an ordinary clamp need not catch it; the expected
    // replacement is 0.
    g->Phase = std::nan("");
    g->Update();
    EXPECT_EQ(g->StepItemCount, 1);
    EXPECT_EQ(g->Phase, 0.0);
}

TEST(YSignalGeneratorTest, AssignmentCopiesSettingsAndSharesTheLock)
{
    YRandomStatesScope states(3u, 4u);
    // After the assignment b's Lock points into a, so a must live as long as b uses it. Declared
    // first, it is destroyed last.
    auto a = MakeGenerator();
    auto b = MakeGenerator();
    a->Shape = 2.5;
    a->StepValues[3] = 0.125f;
    a->Envelope.Points[1]->Y = 0.5;
    a->Magnitudes[7] = 0.75f;
    a->SampleFilePath = "x.wav";
    // The preset position belongs to each generator: b keeps index 0 and its own back pointer
    // after the assignment.
    a->Presets.currentPresetIndex = 9;
    a->Update();
    *b = *a;
    EXPECT_EQ(b->Lock, &a->OwnLock);
    EXPECT_EQ(b->Presets.currentPresetIndex, 0);
    EXPECT_EQ(b->Presets.presetObject, b.get());
    EXPECT_EQ(b->Shape, 2.5);
    EXPECT_EQ(b->StepValues[3], 0.125f);
    EXPECT_EQ(b->Magnitudes[7], 0.75f);
    EXPECT_EQ(b->SampleFilePath, YString("x.wav"));
    ASSERT_EQ(b->Envelope.Points.Count(), 4);
    EXPECT_EQ(b->Envelope.Points[1]->Y, 0.5);
    a->Envelope.Points[1]->Y = 0.0; // a deep copy
    EXPECT_EQ(b->Envelope.Points[1]->Y, 0.5);
    b->Update();
    // The match is bit for bit and includes the closing sample. a is not updated after its
    // envelope point was changed to 0, so its waveform still comes from the settings that were
    // copied.
    for (int32_t k = 0; k <= N; ++k)
    {
        ASSERT_EQ(a->Waveform[k], b->Waveform[k]);
    }
}

TEST(YGeneratorVectorOpsTest, ResampleAndNormalize)
{
    const float src[] = {0.0f, 1.0f, 4.0f, 9.0f};
    float dst[7];
    YVecResampleLinear(dst, 7, src, 4);
    // The ends of source and destination coincide, so output i reads position i * 3 / 6. Output 3
    // reads 1.5 and gives (1 + 4) / 2 = 2.5.
    const double expected[] = {0, 0.5, 1, 2.5, 4, 6.5, 9};
    for (int32_t i = 0; i < 7; ++i)
    {
        EXPECT_NEAR(dst[i], expected[i], 1e-6) << i;
    }
    YVecResampleLinear(dst, 3, src, 1);
    EXPECT_EQ(dst[2], 0.0f);
    float v[] = {2.0f, -2.0f, 0.0f, 6.0f};
    // Maps the smallest value to 0 and the largest to 1, in place: with -2 and 6, the value 2
    // becomes 4 / 8 = 0.5. A flat input has no range to divide by and stays as it is.
    YVecNormalizeMinMax(v, v, 4);
    EXPECT_FLOAT_EQ(v[0], 0.5f);
    EXPECT_FLOAT_EQ(v[1], 0.0f);
    EXPECT_FLOAT_EQ(v[3], 1.0f);
    float flat[] = {3.0f, 3.0f, 3.0f, 3.0f};
    YVecNormalizeMinMax(flat, flat, 4);
    EXPECT_EQ(flat[0], 3.0f);
    float mixed[4];
    // v already holds its normalised values here, so the last sample is 9 * 0.5 + 1 * 2 = 6.5.
    YVecMix(src, 0.5f, v, 2.0f, mixed, 4);
    EXPECT_FLOAT_EQ(mixed[3], 4.5f + 2.0f);
}

} // namespace
