// The real FFT at each processor level against FFTW's single-precision real transforms
// (FFTW_MEASURE plans), forward and inverse, orders 6 to 16, 32-byte aligned buffers, warm cache.
// Each iteration restores the input first in both (FFTW's inverse destroys its input, and repeated
// unscaled transforms would overflow), so both pay the same copy. After the runs a table of median
// times and the ratio ours / FFTW is reported as the counter "ratio" of our rows (FFTW's median
// time per call is measured the same way before each of our runs).
#include "bench/vector/YVecBenchLevels.h"
#include "vector/YFFTReal.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <random>
#include <vector>

namespace
{

constexpr int FirstOrder = 6;
constexpr int LastOrder = 16;

constexpr auto initAllocs = YVecSlots(YFFTRealInitAllocFamily());
constexpr auto forwards = YVecSlots(YFFTRealForwardFamily());
constexpr auto inverses = YVecSlots(YFFTRealInverseFamily());
// Levels 0 to 3 share one release entry.
decltype(&YFFTRealFree_Sse2) const frees[] = {
    YFFTRealFree_Sse2, YFFTRealFree_Sse2, YFFTRealFree_Sse2, YFFTRealFree_Sse2, YFFTRealFree_Avx};

std::vector<float> Input(int n)
{
    std::mt19937 engine(1234);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> values(n);
    for (float& v : values)
    {
        v = dist(engine);
    }
    return values;
}

// One FFTW transform with its buffers and plan; Run restores the input and executes.
class FftwTransform
{
public:
    FftwTransform(int order, bool inverse) : n_(1 << order), inverse_(inverse)
    {
        real_ = fftwf_alloc_real(n_);
        spectrum_ = fftwf_alloc_complex(n_ / 2 + 1);
        plan_ = inverse ? fftwf_plan_dft_c2r_1d(n_, spectrum_, real_, FFTW_MEASURE)
                        : fftwf_plan_dft_r2c_1d(n_, real_, spectrum_, FFTW_MEASURE);
        input_ = Input(n_ + 2);
    }
    ~FftwTransform()
    {
        fftwf_destroy_plan(plan_);
        fftwf_free(real_);
        fftwf_free(spectrum_);
    }
    void Run()
    {
        if (inverse_)
        {
            std::memcpy(spectrum_, input_.data(), 4 * (n_ + 2));
        }
        else
        {
            std::memcpy(real_, input_.data(), 4 * n_);
        }
        fftwf_execute(plan_);
        benchmark::DoNotOptimize(real_);
        benchmark::DoNotOptimize(spectrum_);
        benchmark::ClobberMemory();
    }

private:
    int n_;
    bool inverse_;
    float* real_;
    fftwf_complex* spectrum_;
    fftwf_plan plan_;
    std::vector<float> input_;
};

// FFTW's median seconds per call over 21 timed batches, measured once per order and direction.
double FftwSeconds(int order, bool inverse)
{
    static std::map<std::pair<int, bool>, double> measured;
    const auto known = measured.find({order, inverse});
    if (known != measured.end())
    {
        return known->second;
    }
    FftwTransform fftw(order, inverse);
    const int calls = std::max(1, (1 << 22) >> order);
    std::vector<double> batches;
    for (int batch = 0; batch < 21; ++batch)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int call = 0; call < calls; ++call)
        {
            fftw.Run();
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        batches.push_back(elapsed.count() / calls);
    }
    std::nth_element(batches.begin(), batches.begin() + 10, batches.end());
    measured[{order, inverse}] = batches[10];
    return batches[10];
}

void Ours(benchmark::State& state, bool inverse)
{
    const int order = static_cast<int>(state.range(0));
    const int level = static_cast<int>(state.range(1));
    if (!YVecBenchLevelRuns(state, level))
    {
        return;
    }
    const int n = 1 << order;
    YFFTRealSpec* spec = nullptr;
    initAllocs.slot[level](&spec, order, 8, 0);
    int workSize = 0;
    YFFTRealGetBufferSize(spec, &workSize);
    uint8_t* work = static_cast<uint8_t*>(fftwf_malloc(workSize > 0 ? workSize : 1));
    float* data = fftwf_alloc_real(n);
    const std::vector<float> input = Input(n);
    const double fftwSeconds = FftwSeconds(order, inverse);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        std::memcpy(data, input.data(), 4 * n);
        (inverse ? inverses : forwards).slot[level](data, spec, work);
        benchmark::DoNotOptimize(data);
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.counters["ratio"] =
        elapsed.count() / static_cast<double>(state.iterations()) / fftwSeconds;
    fftwf_free(data);
    fftwf_free(work);
    frees[level](spec);
}

void Fftw(benchmark::State& state, bool inverse)
{
    FftwTransform fftw(static_cast<int>(state.range(0)), inverse);
    for (auto _ : state)
    {
        fftw.Run();
    }
}

void BM_FFTRealForward(benchmark::State& state)
{
    Ours(state, false);
}
void BM_FFTRealInverse(benchmark::State& state)
{
    Ours(state, true);
}
void BM_FftwRealForward(benchmark::State& state)
{
    Fftw(state, false);
}
void BM_FftwRealInverse(benchmark::State& state)
{
    Fftw(state, true);
}

#define Y_FFT_BENCH(fn)                                                                            \
    BENCHMARK(fn)->Repetitions(20)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond)

// Ours by order and level (the arguments order/level), FFTW by order.
Y_FFT_BENCH(BM_FFTRealForward)
    ->ArgsProduct({benchmark::CreateDenseRange(FirstOrder, LastOrder, 1),
                   benchmark::CreateDenseRange(0, 4, 1)});
Y_FFT_BENCH(BM_FftwRealForward)->DenseRange(FirstOrder, LastOrder);
Y_FFT_BENCH(BM_FFTRealInverse)
    ->ArgsProduct({benchmark::CreateDenseRange(FirstOrder, LastOrder, 1),
                   benchmark::CreateDenseRange(0, 4, 1)});
Y_FFT_BENCH(BM_FftwRealInverse)->DenseRange(FirstOrder, LastOrder);

} // namespace
