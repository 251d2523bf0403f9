// The analyzer engine fed one second of stereo audio in host calls of 512 samples, beside the
// same work written on FFTW's single-precision r2c plan (FFTW_MEASURE): the mix, the window
// multiply, the transform and the magnitudes at a hop of 1024. Times are the thread's
// processor time. Counters: "us_per_audio_second" (mean over the run), "worst_call_us" (the
// slowest single Feed) and, on the default row, "ratio" = our time over FFTW's, FFTW's
// measured in a pass after each of ours. Further rows: "Left and right" with all four
// processors, the multi-resolution mode, the transform budget at N 2^18, OverlapPow 12 and
// 96 kHz, and the smoothing filters at width 1024.
#include "analyzer/YSmoothFilters.h"
#include "analyzer/YSpectralAnalyzerT.h"
#include "bench/dsp/YDspBenchSupport.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <random>
#include <time.h>
#include <vector>

namespace
{

using Analyzer = YSpectralAnalyzerT<float, 1024>;

constexpr int32_t Block = 512;
constexpr int32_t Size = 4096;
constexpr int32_t Hop = 1024;

struct Stream
{
    double rate;
    std::vector<float> left;
    std::vector<float> right;
};

// One second of noise on two channels.
Stream MakeStream(double rate)
{
    std::mt19937 engine(42);
    std::normal_distribution<float> normal(0.0f, 0.2f);
    Stream stream{rate, std::vector<float>(size_t(rate)), std::vector<float>(size_t(rate))};
    for (size_t i = 0; i < stream.left.size(); ++i)
    {
        stream.left[i] = normal(engine);
        stream.right[i] = normal(engine);
    }
    return stream;
}

// The reference: what the engine does at its defaults, on FFTW and plain loops.
class FftwAnalysis
{
public:
    FftwAnalysis() : buffer_(Size), window_(Size), magnitudes_(Size / 2)
    {
        work_ = fftwf_alloc_real(Size);
        spectrum_ = fftwf_alloc_complex(Size / 2 + 1);
        plan_ = fftwf_plan_dft_r2c_1d(Size, work_, spectrum_, FFTW_MEASURE);
        double sum = 0.0;
        for (int32_t i = 0; i < Size; ++i)
        {
            window_[size_t(i)] =
                float(0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * i / (Size - 1))));
            sum += window_[size_t(i)];
        }
        gain_ = float(1.0 / sum);
    }
    ~FftwAnalysis()
    {
        fftwf_destroy_plan(plan_);
        fftwf_free(work_);
        fftwf_free(spectrum_);
    }

    void Feed(const float* const* channels, int32_t count, int32_t)
    {
        while (count > 0)
        {
            const int32_t take = std::min(Size - fill_, count);
            float* const out = buffer_.data() + fill_;
            for (int32_t i = 0; i < take; ++i)
            {
                out[i] = 0.5f * channels[0][i] + 0.5f * channels[1][i];
            }
            fill_ += take;
            count -= take;
            channels_[0] = channels[0] + take;
            channels_[1] = channels[1] + take;
            channels = channels_;
            if (fill_ < Size)
            {
                break;
            }
            for (int32_t i = 0; i < Size; ++i)
            {
                work_[i] = buffer_[size_t(i)] * window_[size_t(i)];
            }
            fftwf_execute(plan_);
            for (int32_t k = 0; k < Size / 2; ++k)
            {
                const float re = spectrum_[k][0];
                const float im = spectrum_[k][1];
                magnitudes_[size_t(k)] = std::sqrt(re * re + im * im) * gain_;
            }
            benchmark::DoNotOptimize(magnitudes_.data());
            std::memmove(buffer_.data(), buffer_.data() + Hop, sizeof(float) * (Size - Hop));
            fill_ = Size - Hop;
        }
    }

private:
    std::vector<float> buffer_;
    std::vector<float> window_;
    std::vector<float> magnitudes_;
    float* work_;
    fftwf_complex* spectrum_;
    fftwf_plan plan_;
    float gain_;
    int32_t fill_ = 0;
    const float* channels_[2] = {};
};

struct Timing
{
    double usPerSecond;
    double worstCallUs;
};

template <typename Feeder> Timing Pass(Feeder& feeder, const Stream& stream)
{
    const int32_t length = int32_t(stream.left.size());
    double worst = 0.0;
    const double start = YBenchThreadNanoseconds();
    for (int32_t t = 0; t < length; t += Block)
    {
        const float* channels[] = {stream.left.data() + t, stream.right.data() + t};
        const double before = YBenchThreadNanoseconds();
        feeder.Feed(channels, std::min(Block, length - t), 2);
        worst = std::max(worst, YBenchThreadNanoseconds() - before);
    }
    const double total = YBenchThreadNanoseconds() - start;
    return {total / 1000.0 / (length / stream.rate), worst / 1000.0};
}

// Passes of the feeder over the stream; with a reference, each pass is followed by one of
// the reference over the same stream, so that both see the same machine.
template <typename Feeder>
void Run(benchmark::State& state, Feeder& feeder, const Stream& stream, FftwAnalysis* reference)
{
    Pass(feeder, stream); // past the first blocks
    if (reference != nullptr)
    {
        Pass(*reference, stream);
    }
    double sum = 0.0;
    double referenceSum = 0.0;
    double worst = 0.0;
    for (auto _ : state)
    {
        const Timing t = Pass(feeder, stream);
        sum += t.usPerSecond;
        worst = std::max(worst, t.worstCallUs);
        if (reference != nullptr)
        {
            state.PauseTiming();
            referenceSum += Pass(*reference, stream).usPerSecond;
            state.ResumeTiming();
        }
    }
    const double perSecond = sum / double(state.iterations());
    state.counters["us_per_audio_second"] = perSecond;
    state.counters["worst_call_us"] = worst;
    if (reference != nullptr)
    {
        state.counters["fftw_us_per_audio_second"] = referenceSum / double(state.iterations());
        state.counters["ratio"] = sum / referenceSum;
    }
}

struct EngineCase
{
    double rate;
    int32_t size;
    int32_t overlapPow;
    int32_t mode;
    bool allProcessors;
    bool multiResolution;
};

std::unique_ptr<Analyzer> MakeEngine(const EngineCase& c)
{
    auto analyzer = std::make_unique<Analyzer>();
    analyzer->Prepare(c.rate, c.size, 20000, 0.0);
    Analyzer::ProcessorSettings settings;
    settings.overlap = 1.0 - std::ldexp(1.0, -c.overlapPow);
    settings.multiResolution = c.multiResolution;
    for (bool& on : settings.enabled)
    {
        on = c.allProcessors;
    }
    settings.enabled[Analyzer::ProcessorAverage] = true;
    analyzer->CreateBlockProcessors(analyzer->GetChannelAnalysis(0), settings);
    if (c.mode == YSpectralAnalyzerChannelLeftAndRight)
    {
        analyzer->CreateBlockProcessors(analyzer->GetChannelAnalysis(1), settings);
    }
    analyzer->SetAppliedChannelMode(c.mode);
    analyzer->SetAppliedEnabled(true);
    analyzer->SetDisplayAttached(true);
    return analyzer;
}

void RunEngine(benchmark::State& state, const EngineCase& c, FftwAnalysis* reference)
{
    auto analyzer = MakeEngine(c);
    const Stream stream = MakeStream(c.rate);
    Run(state, *analyzer, stream, reference);
}

void BM_AnalyzerFeedDefaults(benchmark::State& state)
{
    auto fftw = std::make_unique<FftwAnalysis>();
    RunEngine(state, {48000.0, Size, 2, YSpectralAnalyzerChannelMix, false, false}, fftw.get());
}

void BM_FftwAnalysisDefaults(benchmark::State& state)
{
    auto fftw = std::make_unique<FftwAnalysis>();
    Run(state, *fftw, MakeStream(48000.0), nullptr);
}

void BM_AnalyzerFeedLeftAndRightAllProcessors(benchmark::State& state)
{
    RunEngine(state, {48000.0, Size, 2, YSpectralAnalyzerChannelLeftAndRight, true, false},
              nullptr);
}

void BM_AnalyzerFeedMultiResolution(benchmark::State& state)
{
    RunEngine(state, {48000.0, 2048, 2, YSpectralAnalyzerChannelMix, false, true}, nullptr);
}

// 2^18 points at OverlapPow 12 and 96 kHz: the hop is raised from 64 to 1500.
void BM_AnalyzerFeedBudget(benchmark::State& state)
{
    RunEngine(state, {96000.0, 1 << 18, 12, YSpectralAnalyzerChannelMix, false, false}, nullptr);
}

template <bool Maximum> void BM_Smooth(benchmark::State& state)
{
    YGaussianKernel kernel(1024);
    YFFTConvolver convolver;
    std::vector<float> curve(1024);
    std::mt19937 engine(3);
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
    for (float& v : curve)
    {
        v = uniform(engine);
    }
    std::vector<float> out(curve.size());
    for (auto _ : state)
    {
        if constexpr (Maximum)
        {
            YSmoothMaximum(kernel, convolver, out.data(), curve.data(), 1024);
        }
        else
        {
            YSmoothConvolve(kernel, convolver, out.data(), curve.data(), 1024, true);
        }
        benchmark::DoNotOptimize(out.data());
    }
}

BENCHMARK(BM_AnalyzerFeedDefaults)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FftwAnalysisDefaults)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnalyzerFeedLeftAndRightAllProcessors)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnalyzerFeedMultiResolution)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnalyzerFeedBudget)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Smooth<true>)->Name("BM_SmoothMaximumWidth1024")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Smooth<false>)->Name("BM_SmoothConvolveWidth1024")->Unit(benchmark::kMicrosecond);

} // namespace
