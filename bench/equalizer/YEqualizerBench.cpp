// The equalizer's modes in the reference configuration (48 kHz stereo, 512-sample blocks, 8
// bands: a low shelf +6 dB, six peaks of +-6 dB at Q 1, a high shelf -3 dB), over 20 s of
// noise, beside a plain FFT overlap-add convolution of the FFT mode's length written with
// FFTW single precision (32768-point transforms, a 16385-tap kernel, hop 16384) on the same
// noise, channels and blocks. Reported per run: "ms_per_s", the CPU time of one core per
// second of audio; "realtime", seconds of audio per CPU second; "worst_ms", the longest
// single block (thread CPU time, so that the other work of a shared machine does not count).
// The last run, "Ratios", sets each linear-phase mode's real-time factor over FFTW's and
// over the Normal mode's.
#include "bench/dsp/YDspBenchSupport.h"
#include "tests/equalizer/EqualizerTestSupport.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace yeqtest;

namespace
{

constexpr double Rate = 48000.0;
constexpr int32_t Block = 512;
constexpr int32_t Seconds = 20;
constexpr int32_t Samples = static_cast<int32_t>(Rate) * Seconds;

struct Result
{
    double msPerSecond = 0.0;
    double worstMs = 0.0;
};
std::map<std::string, Result> s_results;

double ThreadSeconds() { return YBenchThreadNanoseconds() * 1e-9; }

const std::vector<float>& Noise20s(int32_t channel)
{
    static const std::vector<float> noise[2] = {Noise(Samples, 11), Noise(Samples, 12)};
    return noise[channel];
}

// Runs the 20 s of stereo noise in blocks through a block function and reports.
void Measure(benchmark::State& state, const std::string& name,
             const std::function<void(float** in, float** out, int32_t count)>& process,
             int32_t block = Block)
{
    std::vector<float> left(block), right(block);
    Result result;
    for (auto _ : state)
    {
        double total = 0.0;
        double worst = 0.0;
        for (int32_t done = 0; done + block <= Samples; done += block)
        {
            float* in[2] = {const_cast<float*>(Noise20s(0).data()) + done,
                            const_cast<float*>(Noise20s(1).data()) + done};
            float* out[2] = {left.data(), right.data()};
            const double start = ThreadSeconds();
            process(in, out, block);
            const double spent = ThreadSeconds() - start;
            total += spent;
            worst = std::max(worst, spent);
        }
        benchmark::DoNotOptimize(left.data());
        result.msPerSecond = total * 1000.0 / Seconds;
        result.worstMs = std::max(result.worstMs, worst * 1000.0);
    }
    s_results[name] = result;
    state.counters["ms_per_s"] = result.msPerSecond;
    state.counters["realtime"] = 1000.0 / result.msPerSecond;
    state.counters["worst_ms"] = result.worstMs;
}

void ReferenceBands(EqualizerEffect& effect)
{
    effect.SetBand(0, MakeBand(FilterType::LowShelf, 80.0, 6.0, 0.7));
    const double peaks[] = {150.0, 400.0, 1000.0, 2500.0, 5000.0, 9000.0};
    for (int32_t i = 0; i < 6; ++i)
        effect.SetBand(i + 1, MakeBand(FilterType::Peak, peaks[i], i % 2 ? -6.0 : 6.0, 1.0));
    effect.SetBand(7, MakeBand(FilterType::HighShelf, 12000.0, -3.0, 0.7));
}

// The effect, warmed up over one second so that the latency has filled.
std::unique_ptr<EqualizerEffect> Effect(int32_t mode, bool stress)
{
    auto effect = std::make_unique<EqualizerEffect>(Rate, 2);
    effect->Prepare(mode);
    if (stress)
        SetStressBands(*effect);
    else
        ReferenceBands(*effect);
    std::vector<float> left(Block), right(Block);
    for (int32_t done = 0; done < static_cast<int32_t>(Rate); done += Block)
    {
        float* in[2] = {const_cast<float*>(Noise20s(0).data()) + done,
                        const_cast<float*>(Noise20s(1).data()) + done};
        float* out[2] = {left.data(), right.data()};
        effect->Process(nullptr, in, out, Block);
    }
    return effect;
}

void BM_Mode(benchmark::State& state, int32_t mode, bool stress)
{
    auto effect = Effect(mode, stress);
    const YEqualizerFilterSet& filters = effect->equalizer.GetFilters();
    state.counters["sections"] = mode == 1 ? filters.linear.count : filters.main.count;
    static const char* const names[] = {"Normal", "LinearPhase", "FFT"};
    Measure(state, std::string(names[mode]) + (stress ? "Stress" : ""),
            [&](float** in, float** out, int32_t n) { effect->Process(nullptr, in, out, n); });
}

// Streaming overlap-add convolution of two channels with one kernel: blocks of H = 16384
// input samples, zero-padded to 32768, transformed, multiplied, transformed back and added
// up; the output lags by H.
class FftwConvolution
{
public:
    static constexpr int32_t Size = 32768;
    static constexpr int32_t Hop = Size / 2;
    static constexpr int32_t Taps = Hop + 1;

    FftwConvolution()
    {
        m_real = fftwf_alloc_real(Size);
        m_spectrum = fftwf_alloc_complex(Size / 2 + 1);
        m_kernel = fftwf_alloc_complex(Size / 2 + 1);
        m_forward = fftwf_plan_dft_r2c_1d(Size, m_real, m_spectrum, FFTW_MEASURE);
        m_inverse = fftwf_plan_dft_c2r_1d(Size, m_spectrum, m_real, FFTW_MEASURE);
        // A Hann-windowed sinc low pass at 10 kHz, scaled for the unnormalised round trip.
        std::fill(m_real, m_real + Size, 0.0f);
        for (int32_t k = 0; k < Taps; ++k)
        {
            const double t = k - (Taps - 1) / 2.0;
            const double sinc = t == 0.0 ? 2.0 * 10000.0 / Rate
                                         : std::sin(2.0 * M_PI * 10000.0 / Rate * t) / (M_PI * t);
            const double window = 0.5 - 0.5 * std::cos(2.0 * M_PI * k / (Taps - 1));
            m_real[k] = static_cast<float>(sinc * window / Size);
        }
        fftwf_execute(m_forward);
        std::memcpy(m_kernel, m_spectrum, sizeof(fftwf_complex) * (Size / 2 + 1));
        for (Channel& channel : m_channels)
        {
            channel.input.assign(Hop, 0.0f);
            channel.overlap.assign(Hop, 0.0f);
            channel.output.assign(Hop, 0.0f);
        }
    }
    ~FftwConvolution()
    {
        fftwf_destroy_plan(m_forward);
        fftwf_destroy_plan(m_inverse);
        fftwf_free(m_real);
        fftwf_free(m_spectrum);
        fftwf_free(m_kernel);
    }

    void Process(float** in, float** out, int32_t count)
    {
        for (int32_t c = 0; c < 2; ++c)
        {
            Channel& channel = m_channels[c];
            for (int32_t i = 0; i < count; ++i)
            {
                channel.input[channel.fill] = in[c][i];
                out[c][i] = channel.output[channel.fill];
                if (++channel.fill == Hop)
                {
                    Convolve(channel);
                    channel.fill = 0;
                }
            }
        }
    }

private:
    struct Channel
    {
        std::vector<float> input, overlap, output;
        int32_t fill = 0;
    };

    void Convolve(Channel& channel)
    {
        std::copy(channel.input.begin(), channel.input.end(), m_real);
        std::fill(m_real + Hop, m_real + Size, 0.0f);
        fftwf_execute(m_forward);
        for (int32_t k = 0; k <= Size / 2; ++k)
        {
            const float re = m_spectrum[k][0] * m_kernel[k][0] - m_spectrum[k][1] * m_kernel[k][1];
            const float im = m_spectrum[k][0] * m_kernel[k][1] + m_spectrum[k][1] * m_kernel[k][0];
            m_spectrum[k][0] = re;
            m_spectrum[k][1] = im;
        }
        fftwf_execute(m_inverse);
        for (int32_t i = 0; i < Hop; ++i)
        {
            channel.output[i] = m_real[i] + channel.overlap[i];
            channel.overlap[i] = m_real[Hop + i];
        }
    }

    float* m_real;
    fftwf_complex* m_spectrum;
    fftwf_complex* m_kernel;
    fftwf_plan m_forward;
    fftwf_plan m_inverse;
    Channel m_channels[2];
};

void BM_FftwConvolution(benchmark::State& state)
{
    FftwConvolution convolution;
    Measure(state, "FFTW",
            [&](float** in, float** out, int32_t n) { convolution.Process(in, out, n); });
}

// Band gain automation as the host's interpolation drives it: a new gain every 32 samples,
// each followed by its sub-block.
void BM_Automation(benchmark::State& state, int32_t mode)
{
    auto effect = Effect(mode, false);
    int32_t step = 0;
    Measure(state, mode == 0 ? "NormalAutomation" : "FFTAutomation",
            [&](float** in, float** out, int32_t n)
            {
                for (int32_t done = 0; done < n; done += 32, ++step)
                {
                    effect->SetBand(
                        2, MakeBand(FilterType::Peak, 400.0, -6.0 + (step % 200) * 0.06, 1.0));
                    float* subIn[2] = {in[0] + done, in[1] + done};
                    float* subOut[2] = {out[0] + done, out[1] + done};
                    effect->Process(nullptr, subIn, subOut, 32);
                }
            });
}

// A rebuild of the FFT mode's magnitude table with 20 sections, made on another thread than
// the processing one.
void BM_MagnitudeTableRebuild(benchmark::State& state)
{
    EqualizerEffect effect(Rate, 2);
    effect.Prepare(2);
    for (int32_t i = 0; i < 6; ++i)
        effect.SetBand(i, MakeBand(i % 2 ? FilterType::LowShelf : FilterType::HighShelf,
                                   100.0 * (i + 1), 3.0, 1.0));
    effect.SetBand(6, MakeBand(FilterType::Notch, 3000.0, 0.0, 2.0, 1));
    effect.SetBand(7, MakeBand(FilterType::Notch, 6000.0, 0.0, 2.0, 1));
    state.counters["sections"] = effect.equalizer.GetFilters().main.count;
    for (auto _ : state)
        effect.equalizer.UpdateFilters();
}

void BM_Ratios(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(s_results.size());
    const auto factor = [](const char* name) { return 1000.0 / s_results[name].msPerSecond; };
    if (s_results.count("FFTW") == 0 || s_results.count("Normal") == 0)
        return;
    for (const char* mode : {"LinearPhase", "FFT"})
    {
        if (s_results.count(mode) == 0)
            continue;
        state.counters[std::string(mode) + "_over_FFTW"] = factor(mode) / factor("FFTW");
        state.counters[std::string(mode) + "_over_Normal"] = factor(mode) / factor("Normal");
    }
}

BENCHMARK_CAPTURE(BM_Mode, Normal, 0, false)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_Mode, LinearPhase, 1, false)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_Mode, FFT, 2, false)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FftwConvolution)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_Mode, NormalStress, 0, true)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Mode, LinearPhaseStress, 1, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Automation, Normal, 0)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Automation, FFT, 2)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MagnitudeTableRebuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ratios)->Iterations(1);

} // namespace
