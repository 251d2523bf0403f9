// The signal generator's Update in Normal mode with every operation on and in Harmonics mode
// with 256 harmonics, beside FFTW's single-precision 8192-point real inverse; and the sample
// analysis of 1 s of 44.1 kHz audio, beside FFTW doing the pitch detector's forward
// transforms (4096 points, half overlap) over the same second. Goals: Update at most 2 ms,
// the analysis at most 50 ms.
#include "bench/dsp/YDspBenchSupport.h"
#include "dsp/generator/YSignalGenerator.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace
{

// Gives the FFTW row the same length as the generator's waveform.
constexpr int32_t N = YSignalGenerator::PeriodLength;

void BM_UpdateNormalEveryOperation(benchmark::State& state)
{
    auto g = std::make_unique<YSignalGenerator>();
    g->Shape = 4.5;
    g->EnvelopeDepth = 0.5;
    g->StepDepth = 0.5;
    g->StepTypes[1] = 11;
    g->Phase = 0.1;
    g->Skew = 0.3;
    g->FullSkew = -0.2;
    g->Halve = 0.4;
    for (int32_t k = 0; k < YSignalGenerator::AddedHarmonicCount; ++k)
    {
        g->Harmonic[k] = 0.1;
        g->HarmonicPhase[k] = 0.05 * k;
    }
    g->TransformEnable = 1;
    g->AmplitudeTransformEnable = 1;
    g->Smoothness = 1.0;
    // One Update before the loop keeps any work done only on the first call out of the
    // measurement. The loop then repeats it with unchanged settings.
    g->Update();
    for (auto _ : state)
    {
        g->Update();
        benchmark::DoNotOptimize(g->Waveform[100]);
    }
}
BENCHMARK(BM_UpdateNormalEveryOperation)->Unit(benchmark::kMicrosecond);

void BM_UpdateHarmonics256(benchmark::State& state)
{
    auto g = std::make_unique<YSignalGenerator>();
    g->Mode = YSignalGeneratorModeHarmonics;
    g->Count = 256;
    for (int32_t i = 0; i < 256; ++i)
    {
        // Magnitudes fall as 1, 1/2, 1/3 down to 1/256, so all 256 harmonics are non-zero.
        g->Magnitudes[i] = 1.0f / (i + 1);
        g->Phases[i] = 0.003f * i;
    }
    g->Update();
    for (auto _ : state)
    {
        g->Update();
        benchmark::DoNotOptimize(g->Waveform[100]);
    }
}
BENCHMARK(BM_UpdateHarmonics256)->Unit(benchmark::kMicrosecond);

void BM_FftwInverse8192(benchmark::State& state)
{
    float* data = fftwf_alloc_real(N);
    fftwf_complex* spectrum = fftwf_alloc_complex(N / 2 + 1);
    // Planning with FFTW_MEASURE overwrites both arrays, so the spectrum is filled after this
    // call.
    fftwf_plan plan = fftwf_plan_dft_c2r_1d(N, spectrum, data, FFTW_MEASURE);
    // A real inverse of N points reads N / 2 + 1 bins, 4097 for 8192. Bins 0 to 256 get a value
    // and the rest are zero.
    for (int32_t i = 0; i <= N / 2; ++i)
    {
        spectrum[i][0] = i < 257 ? 1.0f / (i + 1) : 0.0f;
        spectrum[i][1] = 0.0f;
    }
    for (auto _ : state)
    {
        fftwf_execute(plan);
        benchmark::DoNotOptimize(data[100]);
    }
    fftwf_destroy_plan(plan);
    fftwf_free(spectrum);
    fftwf_free(data);
}
BENCHMARK(BM_FftwInverse8192)->Unit(benchmark::kMicrosecond);

// One second of a 220 Hz sawtooth, whose period is about 200.45 samples. At n = 200 the phase is
// 0.998 and the sample 0.995; at n = 201 the phase has wrapped to 0.003 and the sample is -0.995.
void FillSawtooth(YAudioData& sample)
{
    sample.Create(1, 44100.0, 44100, false);
    float* x = sample.GetChannel(0);
    for (int32_t n = 0; n < 44100; ++n)
    {
        const double phase = std::fmod(220.0 * n / 44100.0, 1.0);
        x[n] = static_cast<float>(2.0 * phase - 1.0);
    }
}

// Each iteration runs the analysis and the Update after it, so the row is the sum of both. The
// label is read after the loop and describes the last iteration.
void BM_AnalyzeSample(benchmark::State& state)
{
    auto g = std::make_unique<YSignalGenerator>();
    FillSawtooth(g->Sample);
    g->SampleRatio = 0.5;
    g->PostProcess.Sharpen = 0.2;
    g->PostProcess.Noise = 0.1;
    for (auto _ : state)
    {
        g->AnalyzeSample();
        g->Update();
        benchmark::DoNotOptimize(g->Magnitudes[3]);
    }
    // The row times the whole analysis only when the pitch was found.
    state.SetLabel(g->SampleInfo.FindNoCase("Sample analyzed", 0) == 0 ? "analyzed" : "not analyzed");
}
BENCHMARK(BM_AnalyzeSample)->Unit(benchmark::kMillisecond);

void BM_FftwDetectorTransforms(benchmark::State& state)
{
    constexpr int32_t Size = 4096;
    constexpr int32_t Hop = Size / 2;
    // Noise serves as well as a pitched signal here, since the work of an FFT does not depend on
    // the values.
    const std::vector<float> input = YBenchNoise(44100, 7);
    float* work = fftwf_alloc_real(Size);
    fftwf_complex* spectrum = fftwf_alloc_complex(Size / 2 + 1);
    fftwf_plan plan = fftwf_plan_dft_r2c_1d(Size, work, spectrum, FFTW_MEASURE);
    for (auto _ : state)
    {
        // Starts run from 0 to 38912 in steps of 2048, which makes 20 transforms. The last 1092
        // samples do not fill another step and are left out.
        for (int32_t start = 0; start + Size <= 44100; start += Hop)
        {
            // The copy into the plan's input array is timed along with the transform.
            for (int32_t i = 0; i < Size; ++i)
            {
                work[i] = input[start + i];
            }
            fftwf_execute(plan);
            benchmark::DoNotOptimize(spectrum[5][0]);
        }
    }
    fftwf_destroy_plan(plan);
    fftwf_free(spectrum);
    fftwf_free(work);
}
BENCHMARK(BM_FftwDetectorTransforms)->Unit(benchmark::kMillisecond);

} // namespace
