// The FFT block processor (N = 32768, Overlap 16, unchanged spectrum, the processor's best
// level) against the same weighted overlap-add written on FFTW's single-precision r2c/c2r
// plans (FFTW_MEASURE), fed in host blocks of 32 to 4096 samples. Times are the thread's
// processor time, so that a loaded machine's preemptions do not count. Counters per run:
// "ns_per_sample" (mean over the run), "worst_call_us" (the slowest single call: the one that
// completes a hop and runs both transforms) and, on our rows, "ratio" = our time per sample
// over FFTW's, FFTW's measured just before in the same process.
#include "bench/dsp/YDspBenchSupport.h"
#include "dsp/spectral/YAudioFFTProcessor.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <time.h>
#include <vector>

namespace
{

constexpr int32_t Size = 32768;
constexpr int32_t Overlap = 16;
constexpr int32_t Hop = Size / Overlap;
// Enough samples for many hops at every block size.
constexpr int32_t StreamLength = 32 * Hop;

std::vector<float> Input()
{
    return YBenchNoise(StreamLength, 1234);
}

// The reference loop: the processor's algorithm with FFTW transforms and plain loops.
class FftwOverlapAdd
{
public:
    FftwOverlapAdd()
        : input_(Size, 0.0f), output_(2 * Size, 0.0f), window_(Size), fill_(Size - Hop),
          position_(Size - Hop)
    {
        work_ = fftwf_alloc_real(Size);
        spectrum_ = fftwf_alloc_complex(Size / 2 + 1);
        forward_ = fftwf_plan_dft_r2c_1d(Size, work_, spectrum_, FFTW_MEASURE);
        inverse_ = fftwf_plan_dft_c2r_1d(Size, spectrum_, work_, FFTW_MEASURE);
        // Complementary Hann, as the processor's.
        for (int32_t i = Size / 2; i < Size; ++i)
        {
            window_[i] = float(0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * i / (Size - 1))));
            window_[i - Size / 2] = 1.0f - window_[i];
        }
        float sum = 0.0f;
        for (float w : window_)
        {
            sum += w;
        }
        factor_ = 1.0f / (float(Overlap) * sum);
    }
    ~FftwOverlapAdd()
    {
        fftwf_destroy_plan(forward_);
        fftwf_destroy_plan(inverse_);
        fftwf_free(work_);
        fftwf_free(spectrum_);
    }

    void Process(float* out, const float* in, int32_t count)
    {
        int32_t outLeft = count;
        while (count > 0)
        {
            const int32_t take = std::min(Size - fill_, count);
            std::memcpy(input_.data() + fill_, in, 4 * size_t(take));
            fill_ += take;
            in += take;
            count -= take;
            if (fill_ < Size)
            {
                break;
            }
            for (int32_t i = 0; i < Size; ++i)
            {
                work_[i] = input_[i] * window_[i];
            }
            fftwf_execute(forward_);
            float* const bins = reinterpret_cast<float*>(spectrum_);
            for (int32_t i = 0; i < Size + 2; ++i)
            {
                bins[i] += 1.0e-15f;
            }
            fftwf_execute(inverse_);
            for (int32_t i = 0; i < Size; ++i)
            {
                output_[Size + i] += work_[i] * factor_;
            }
            const int32_t emit = std::min(Hop, outLeft);
            std::memcpy(out, output_.data() + position_, 4 * size_t(emit));
            out += emit;
            outLeft -= emit;
            position_ += emit - Hop;
            std::memmove(output_.data(), output_.data() + Hop, 4 * size_t(2 * Size - Hop));
            std::memset(output_.data() + 2 * Size - Hop, 0, 4 * size_t(Hop));
            std::memmove(input_.data(), input_.data() + Hop, 4 * size_t(Size - Hop));
            fill_ = Size - Hop;
        }
        if (outLeft > 0)
        {
            std::memcpy(out, output_.data() + position_, 4 * size_t(outLeft));
            position_ += outLeft;
        }
    }

private:
    std::vector<float> input_;
    std::vector<float> output_;
    std::vector<float> window_;
    float* work_;
    fftwf_complex* spectrum_;
    fftwf_plan forward_;
    fftwf_plan inverse_;
    float factor_;
    int32_t fill_;
    int32_t position_;
};

struct Timing
{
    double nsPerSample;
    double worstCallUs;
};

// One pass over the stream in blocks; the per-call clock reads are part of both loops.
template <typename Processor>
Timing Pass(Processor& p, const std::vector<float>& in, std::vector<float>& out, int32_t block)
{
    double worst = 0.0;
    const double start = YBenchThreadNanoseconds();
    for (int32_t t = 0; t + block <= StreamLength; t += block)
    {
        const double before = YBenchThreadNanoseconds();
        p.Process(out.data() + t, in.data() + t, block);
        worst = std::max(worst, YBenchThreadNanoseconds() - before);
    }
    const double total = YBenchThreadNanoseconds() - start;
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
    return {total / StreamLength, worst / 1000.0};
}

template <typename Processor> void Run(benchmark::State& state, Processor& p, double reference)
{
    const int32_t block = int32_t(state.range(0));
    const std::vector<float> in = Input();
    std::vector<float> out(StreamLength);
    double sum = 0.0;
    double worst = 0.0;
    for (auto _ : state)
    {
        const Timing t = Pass(p, in, out, block);
        sum += t.nsPerSample;
        worst = std::max(worst, t.worstCallUs);
    }
    const double perSample = sum / double(state.iterations());
    state.counters["ns_per_sample"] = perSample;
    state.counters["worst_call_us"] = worst;
    if (reference > 0.0)
    {
        state.counters["ratio"] = perSample / reference;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * StreamLength);
}

// FFTW's median time per sample over 9 passes, once per block size.
double FftwNsPerSample(int32_t block)
{
    static std::map<int32_t, double> measured;
    const auto known = measured.find(block);
    if (known != measured.end())
    {
        return known->second;
    }
    FftwOverlapAdd fftw;
    const std::vector<float> in = Input();
    std::vector<float> out(StreamLength);
    std::vector<double> passes;
    for (int pass = 0; pass < 9; ++pass)
    {
        passes.push_back(Pass(fftw, in, out, block).nsPerSample);
    }
    std::nth_element(passes.begin(), passes.begin() + 4, passes.end());
    measured[block] = passes[4];
    return passes[4];
}

void BM_AudioFFTProcessor(benchmark::State& state)
{
    const double reference = FftwNsPerSample(int32_t(state.range(0)));
    auto p = std::make_unique<YAudioFFTProcessor>();
    p->SetOverlap(Overlap);
    p->SetFFTSize(Size);
    p->UpdateWindow();
    Run(state, *p, reference);
}

void BM_FftwOverlapAdd(benchmark::State& state)
{
    auto fftw = std::make_unique<FftwOverlapAdd>();
    Run(state, *fftw, 0.0);
}

BENCHMARK(BM_AudioFFTProcessor)->RangeMultiplier(8)->Range(32, 4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FftwOverlapAdd)->RangeMultiplier(8)->Range(32, 4096)->Unit(benchmark::kMillisecond);

} // namespace
