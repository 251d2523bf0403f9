/*
 * Fills the harmonic tables from a waveform period, a recorded sample or a seeded random draw, and
 * also loads a sample into the custom period. AnalyzeSample finds the pitch, cuts out one cycle,
 * stretches it to a full period and hands it to SetHarmonicsFromWaveform for the FFT. It then
 * blends in GenerateHarmonics' random spectrum, scales the peak to 1 and runs
 * PostProcessHarmonics. A single random state passes through the last two stages, so their order
 * and number of draws decide the result for a given seed.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "dsp/filters/YResampleLinear.h"
#include "dsp/generator/YGeneratorVectorOps.h"
#include "dsp/generator/YSignalGenerator.h"
#include "dsp/spectral/YPitchDetectorFFT.h"
#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YTranslate.h"
#include "vector/YVecArithmetic.h"
#include "vector/YVecComplexMagnitude.h"
#include "vector/YVecComplexPhase.h"
#include "vector/YVecExtremes.h"
#include "vector/YVecMemory.h"
#include "vector/YVecPow.h"
#include "vector/YVecScaleMix.h"
#include "vector/YVecSqrt.h"

namespace
{

constexpr int32_t N = YSignalGenerator::PeriodLength;
constexpr int32_t H = YSignalGenerator::HarmonicCount;
// The shortest sample analysed, and the frames the analysis may read from its start.
constexpr int32_t ShortestSample = 8192;
constexpr int32_t AnalysedSpan = 16384;

// Pitch-class weights by the semitones (modulo 12) between a harmonic and the fundamental.
constexpr double PitchClassWeights[12] = {1.0, 0.1,  0.6, 0.3, 0.3,  0.5,
                                          0.15, 0.8, 0.15, 0.4, 0.45, 0.2};

// The harmonics generator's random sequence, one per analysis.
double NextUnit(uint64_t& s)
{
    // A linear congruential step that relies on unsigned wrap at 64 bits. Conversion to double can
    // round the largest states up, so the result may be exactly 1.0.
    s = s * 214013u + 2531011u;
    return static_cast<double>(s) * 0x1p-64;
}

double NextSigned(uint64_t& s)
{
    s = s * 214013u + 2531011u;
    return static_cast<double>(s) * 0x1p-63 - 1.0;
}

void Clamp01(float* data, int32_t length)
{
    YVecClampInPlace(0.0f, 1.0f, data, length);
}

// The harmonicity factor of a harmonic whose pitch-class weight is w.
double HarmonicityFactor(double h, double w)
{
    // The four branches meet at their borders: 1 at h = 0, w at h = 0.5 and 1 - w at h = -0.5.
    // Beyond those the exponent grows from 1 to 5 as h reaches 1 or -1. At h = 0.25 the factor is
    // 0.5 + 0.5w.
    if (h >= 0.5)
    {
        return std::pow(w, (h - 0.5) * 8.0 + 1.0);
    }
    if (h >= 0.0)
    {
        return (1.0 - 2.0 * h) + 2.0 * h * w;
    }
    if (h > -0.5)
    {
        return 1.0 + 2.0 * h * w;
    }
    return std::pow(1.0 - w, (-h - 0.5) * 8.0 + 1.0);
}

} // namespace

void YSignalGenerator::SetHarmonicsFromWaveform(const float* period)
{
    YSynchronizerLocker locker(Lock);
    // Work on a copy: the transform runs in place, and period may be Waveform itself.
    YVecCopy(period, WorkA, N);
    PrepareHarmonicsFFT();
    HarmonicsFFT.Forward(WorkA);
    // Lifts exact zeros off zero and is far too small to alter audible bins.
    YVecAddConstInPlace(1e-15f, WorkA, N);
    // The first pair is skipped, so entry 0 is harmonic 1, the fundamental.
    YVecComplexMagnitude(WorkA + 2, WorkB, H);
    YVecComplexPhase(WorkA + 2, WorkC, H);
    // An entry is the square root of the harmonic's amplitude: Update squares it.
    YVecSqrt(WorkB, WorkB, H);
    YVecNormalizeMinMax(WorkB, WorkB, H);
    constexpr double TwoPi = 2.0 * std::numbers::pi;
    for (int32_t k = 0; k < H; ++k)
    {
        Magnitudes[k] = WorkB[k];
        double ph = 0.0;
        if (WorkB[k] > 0.001f)
        {
            // Phases are stored as turns from 0 to 1, shifted by a quarter: -pi/2 becomes 0 and 0
            // becomes 0.25. The added full turn keeps the argument of fmod positive.
            ph = std::fmod(WorkC[k] + std::numbers::pi / 2 + TwoPi, TwoPi) / TwoPi;
            // A phase a rounding error below zero would wrap to almost a full turn, so it is
            // snapped to 0.
            if (ph >= 0.99999)
            {
                ph = 0.0;
            }
        }
        Phases[k] = static_cast<float>(ph);
    }
    Mode = YSignalGeneratorModeHarmonics;
    Update();
}

void YSignalGenerator::AnalyzeSample()
{
    YSynchronizerLocker locker(Lock);
    // b is the random generator's share of the result. It stays 1 on every failure path, so an
    // unusable sample still yields a fully generated spectrum.
    double b = 1.0;
    const int32_t length = Sample.GetLength();
    const float* const x = Sample.GetChannelCount() >= 1 ? Sample.GetChannel(0) : nullptr;
    const double rate = Sample.GetSampleRate();
    const YString tooShort = YTranslate("Sample not loaded or too short.");
    if (x == nullptr || length < ShortestSample || !(rate > 0.0))
    {
        SampleInfo = tooShort;
    }
    else
    {
        // The analysed span stays inside the sample: a short sample is read from its start.
        const double position = std::clamp(std::isnan(SamplePosition) ? 0.0 : SamplePosition,
                                           0.0, 1.0);
        // The crossing search and the cycle after it take up to 8192 frames each, which is why the
        // start stays 16384 frames before the end where the length allows. With 48000 frames and
        // position 0.2 the start is 9600.
        const int32_t start = std::clamp(static_cast<int32_t>(length * position), 0,
                                         std::max(0, length - AnalysedSpan));
        auto detector = std::make_unique<YPitchDetectorFFT>();
        detector->SetSampleRate(rate);
        detector->SetMinimumFrequency(20.0);
        const int64_t second = static_cast<int64_t>(std::floor(rate + 0.5));
        // The detector gets up to one second. At least 8192 frames remain after start, so the
        // lower bound cannot read past the end.
        const int32_t fed = static_cast<int32_t>(
            std::max<int64_t>(std::min<int64_t>(second, length - start), ShortestSample));
        detector->Process(x + start, fed);
        const double f = detector->Pitch();
        detector.reset();
        // Written as a negation so that NaN also counts as no pitch.
        if (!(f > 10.0))
        {
            SampleInfo = YTranslate("Unable to detect sample pitch.");
        }
        else
        {
            const int32_t period =
                std::clamp(static_cast<int32_t>(std::min(rate / f, double{N})), 1, N);
            if (length < ShortestSample + period)
            {
                SampleInfo = tooShort;
            }
            else
            {
                // From the first rising zero crossing to the first non-negative sample after
                // the next one; every read stays below length.
                int32_t q = start + N;
                for (int32_t i = 0; i < N && start + i + 1 < length; ++i)
                {
                    if (x[start + i] < 0.0f && x[start + i + 1] >= 0.0f)
                    {
                        q = start + i + 1;
                        break;
                    }
                }
                q = std::min(q, length - 1);
                int32_t segment = N;
                // Searching from just under one detected period skips crossings caused by
                // overtones inside the cycle. At 44100 Hz and 440 Hz, period is 100 and the search
                // begins at k = 98.
                for (int32_t k = std::max(period - 2, 1); k < N && q + k < length; ++k)
                {
                    if (x[q + k - 1] < 0.0f && x[q + k] >= 0.0f)
                    {
                        segment = k + 1;
                        break;
                    }
                }
                segment = std::min(segment, length - q);
                // Keeps its buffers when it already holds one channel of N frames.
                SamplePeriod.Create(1, rate, N, false);
                float* const buffer = SamplePeriod.GetChannel(0);
                YVecCopy(x + q, buffer, segment);
                // Stretching the cycle to the full N puts its fundamental in the first harmonic
                // entry.
                YVecResampleLinearInPlace(buffer, segment, N);
                SetHarmonicsFromWaveform(buffer);
                SampleInfo = YFormat(YTranslate("Sample analyzed successfuly.\nDetected pitch "
                                                "{0}Hz, length of a period {1} samples"))
                                 .ArgDouble(f)
                                 .ArgInteger(segment)
                                 .ToString();
                b = 1.0 - SampleRatio;
            }
        }
    }

    // The same Seed repeats the same spectrum. Seed 0 gives state 0, which the first step turns
    // into 2531011.
    uint64_t state = (Seed + 1) * (Seed * 0xABCDEF12u);
    if (std::fabs(b) >= 1e-50)
    {
        GenerateHarmonics(b, state);
    }
    float peak = 0.0f;
    YVecMax(Magnitudes, H, &peak);
    // Post-processing thresholds expect a peak of 1; a silent spectrum is left alone to avoid
    // dividing by zero.
    if (peak > 1e-10f)
    {
        YVecMulConstInPlace(static_cast<float>(1.0 / peak), Magnitudes, H);
    }
    PostProcessHarmonics(state);
}

void YSignalGenerator::GenerateHarmonics(double b, uint64_t& state)
{
    const double h = Harmonicity;
    // Fullness sets how many draws clamp to 0 or 1. At 1 the range is 0 to 1 and nothing is cut;
    // at 0.5 it is about -0.98 to 1.2, so some 45% of the draws become 0.
    const double pw = std::pow(1.0 - Fullness, 10.0);
    const double lo = -1000.0 * pw;
    const double hi = 200.0 * pw + 1.0;
    const double e = 10.0 * Slope * Slope;
    double generated[H];
    generated[0] = FundamentalMinimum + (1.0 - FundamentalMinimum) * NextUnit(state);
    Phases[0] = static_cast<float>((1.0 - b) * Phases[0]);
    for (int32_t i = 1; i < H; ++i)
    {
        // The phase is drawn before the level; swapping the two draws changes every seed's result.
        Phases[i] = static_cast<float>(b * NextUnit(state) + (1.0 - b) * Phases[i]);
        // Distance from the fundamental in semitones. The third harmonic lies at 19.02, giving
        // class 7 and weight 0.8, barely reduced by d * d. The seventh lies at 33.69, and its
        // mistuning cuts 0.45 to about 0.06.
        const double c = 12.0 * std::log2(i + 1.0);
        const double r = std::floor(c + 0.5);
        const double d = 2.0 * (c - r);
        const double w =
            std::max(0.0, PitchClassWeights[static_cast<int32_t>(r) % 12] - d * d);
        const double g = HarmonicityFactor(h, w);
        const double u = NextUnit(state);
        const double v = std::clamp((1.0 - u) * lo + u * hi, 0.0, 1.0);
        // A negative Slope fades high harmonics, a positive one low harmonics, and 0 leaves all at
        // 1. At -0.5, e is 2.5 and entry 128 gets about 0.18.
        const double slope = Slope >= 0.0 ? std::pow(i / 256.0, e) : std::pow(1.0 - i / 256.0, e);
        generated[i] = v * slope * g;
    }
    if (std::fabs(b - 1.0) < 1e-50)
    {
        for (int32_t i = 0; i < H; ++i)
        {
            Magnitudes[i] = static_cast<float>(generated[i]);
        }
        return;
    }
    const float keep = static_cast<float>(1.0 - b);
    const float share = static_cast<float>(b);
    for (int32_t i = 0; i < H; ++i)
    {
        Magnitudes[i] = Magnitudes[i] * keep + static_cast<float>(generated[i]) * share;
    }
}

void YSignalGenerator::PostProcessHarmonics(uint64_t& state)
{
    bool changed = false;
    if (std::fabs(PostProcess.Sharpen) >= 1e-50)
    {
        // The exponent runs from 0.25 to 4 and leaves a magnitude of 1 unchanged.
        YVecPowConst(Magnitudes, static_cast<float>(std::pow(4.0, PostProcess.Sharpen)),
                     Magnitudes, H);
        changed = true;
    }
    if (PostProcess.Noise > 1e-5)
    {
        // The fundamental gets no noise.
        for (int32_t i = 1; i < H; ++i)
        {
            const double v = Magnitudes[i] + NextSigned(state) * PostProcess.Noise;
            Magnitudes[i] = static_cast<float>(std::clamp(v, 0.0, 1.0));
        }
        changed = true;
    }
    if (PostProcess.Clean > 1e-5)
    {
        const double c = PostProcess.Clean;
        const double t = 0.9 * c;
        for (float& m : Magnitudes)
        {
            if (m < t)
            {
                m = 0.0f;
            }
            else if (m < c)
            {
                // Ramps from 0 at t to c at c, avoiding a jump at the threshold. With c = 0.5, t
                // is 0.45 and 0.475 becomes 0.25.
                m = static_cast<float>((m - t) * c / (c - t));
            }
        }
        changed = true;
    }
    if (PostProcess.Compress > 1e-5)
    {
        const double a = 0.5 - 0.499 * PostProcess.Compress;
        const double a1 = 1.0 - a;
        for (float& m : Magnitudes)
        {
            // Two straight lines meeting at (a, 1 - a), with 0 and 1 fixed. At Compress 0.5, a is
            // 0.2505 and 0.1 rises to about 0.3.
            m = static_cast<float>(m < a ? m * a1 / a : (m - a) * a / a1 + a1);
        }
        changed = true;
    }
    if (PostProcess.Harmonize > 1e-5)
    {
        const double z = PostProcess.Harmonize;
        // Each harmonic feeds its octaves 2j, 4j and so on, weaker by z each time. Going downwards
        // reads each source before lower harmonics add to it; going upwards would compound the
        // additions.
        for (int32_t j = 128; j >= 1; --j)
        {
            double v = Magnitudes[j - 1];
            for (int32_t t = 2 * j; t <= H && v >= 1e-5; t *= 2)
            {
                v *= z;
                Magnitudes[t - 1] = static_cast<float>(Magnitudes[t - 1] + v);
            }
        }
        changed = true;
    }
    if (changed)
    {
        Clamp01(Magnitudes, H);
    }
}

void YSignalGenerator::SetCustomSample(const YAudioData& sample)
{
    const int64_t length = sample.GetLength();
    if (length < 1 || sample.GetChannelCount() < 1)
    {
        throw YException(YTranslate("Specified sample is empty"));
    }
    YSynchronizerLocker locker(Lock);
    const float* const x = sample.GetChannel(0);
    for (int64_t i = 0; i < N; ++i)
    {
        // The 64-bit index keeps i * length from overflowing. Frames are picked without
        // interpolation: 16384 frames use every second one, 4096 repeat each twice.
        CustomSample[i] = x[(i * length) / N];
    }
    const float peak = YAbsMaxOf(CustomSample, N);
    if (peak > 1e-8f)
    {
        YVecMulConstInPlace(static_cast<float>(1.0 / peak), CustomSample, N);
    }
    // Waveform does not reflect the new layer until the next Update.
    CustomSampleEnabled = 1;
}
