// Square root, logarithm and exponential of 1024-element arrays in place
// (the analyzer's calls), through the dispatch stub (level -1) and at each
// level, beside loops of the C library's sqrtf, logf and expf.

#include "bench/vector/YVecBenchLevels.h"
#include "vector/YVecExp.h"
#include "vector/YVecLn.h"
#include "vector/YVecSqrt.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

using Entry = YVecStatus (*)(const float*, float*, std::int32_t);

constexpr auto sqrts = YVecSlots(YVecSqrtFamily());
constexpr auto lns = YVecSlots(YVecLnFamily());
constexpr auto exps = YVecSlots(YVecExpFamily());

constexpr std::int32_t Len = 1024;

// Arguments every road of the block path takes: magnitudes for the square
// root and the logarithm, decibel-like values for the exponential.
std::vector<float> Arguments(bool signedValues)
{
    std::vector<float> values(Len);
    for (std::int32_t i = 0; i < Len; ++i)
    {
        const float t = float(i) / Len;
        values[std::size_t(i)] = signedValues ? -20.0f + 40.0f * t : 1e-6f + 1e3f * t * t;
    }
    return values;
}

// Refreshes the arguments each pass (outside the timing would cost more
// than the call), so the in-place calls keep seeing the same values.
template <typename Call> void Run(benchmark::State& state, bool signedValues, Call call)
{
    const std::vector<float> arguments = Arguments(signedValues);
    std::vector<float> data = arguments;
    for (auto _ : state)
    {
        std::copy(arguments.begin(), arguments.end(), data.begin());
        call(data.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Len);
}

template <int Level> void BM_YVecSqrt(benchmark::State& state)
{
    const Entry entry = Level < 0 ? YVecSqrt : sqrts.slot[Level < 0 ? 0 : Level];
    if (YVecBenchLevelRuns(state, Level))
    {
        Run(state, false, [&](float* p) { entry(p, p, Len); });
    }
}

template <int Level> void BM_YVecLn(benchmark::State& state)
{
    const Entry entry = Level < 0 ? YVecLn : lns.slot[Level < 0 ? 0 : Level];
    if (YVecBenchLevelRuns(state, Level))
    {
        Run(state, false, [&](float* p) { entry(p, p, Len); });
    }
}

template <int Level> void BM_YVecExp(benchmark::State& state)
{
    const Entry entry = Level < 0 ? YVecExp : exps.slot[Level < 0 ? 0 : Level];
    if (YVecBenchLevelRuns(state, Level))
    {
        Run(state, true, [&](float* p) { entry(p, p, Len); });
    }
}

template <float (*Function)(float)> void Libm(benchmark::State& state, bool signedValues)
{
    Run(state, signedValues,
        [](float* p)
        {
            for (std::int32_t i = 0; i < Len; ++i)
            {
                p[i] = Function(p[i]);
            }
        });
}

float Sqrtf(float x)
{
    return std::sqrt(x);
}
float Logf(float x)
{
    return std::log(x);
}
float Expf(float x)
{
    return std::exp(x);
}

void BM_sqrtf(benchmark::State& state)
{
    Libm<Sqrtf>(state, false);
}
void BM_logf(benchmark::State& state)
{
    Libm<Logf>(state, false);
}
void BM_expf(benchmark::State& state)
{
    Libm<Expf>(state, true);
}

} // namespace

BENCHMARK(BM_sqrtf);
BENCHMARK(BM_YVecSqrt<-1>);
BENCHMARK(BM_YVecSqrt<0>);
BENCHMARK(BM_YVecSqrt<1>);
BENCHMARK(BM_YVecSqrt<3>);
BENCHMARK(BM_YVecSqrt<4>);
BENCHMARK(BM_logf);
BENCHMARK(BM_YVecLn<-1>);
BENCHMARK(BM_YVecLn<0>);
BENCHMARK(BM_YVecLn<4>);
BENCHMARK(BM_expf);
BENCHMARK(BM_YVecExp<-1>);
BENCHMARK(BM_YVecExp<0>);
BENCHMARK(BM_YVecExp<1>);
BENCHMARK(BM_YVecExp<4>);
