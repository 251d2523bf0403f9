// Square root, logarithm and exponential of 1024-element arrays in place
// (the analyzer's calls), through the dispatch stub (level -1) and at each
// level, beside loops of the C library's sqrtf, logf and expf; the sine and
// cosine of 1024 harmonic angles and the powers of a 256-element table in
// [0, 1] (the signal generator's calls) beside sinf and cosf, and powf.

#include "bench/vector/YVecBenchLevels.h"
#include "vector/YVecExp.h"
#include "vector/YVecLn.h"
#include "vector/YVecPow.h"
#include "vector/YVecSinCos.h"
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

constexpr auto sinCos = YVecSlots(YVecSinCosFamily());
constexpr auto powConsts = YVecSlots(YVecPowConstFamily());
constexpr auto pows = YVecSlots(YVecPowFamily());

constexpr std::int32_t Len = 1024;
constexpr std::int32_t TableLen = 256;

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

// Angles of harmonics 2 pi k phase for phases in [0, 1) and k up to 1024: all on the fast path.
std::vector<float> Angles()
{
    std::vector<float> angles(Len);
    for (std::int32_t k = 0; k < Len; ++k)
    {
        angles[std::size_t(k)] = 6.2831853f * float(k + 1) * 0.3183f;
    }
    return angles;
}

template <int Level> void BM_YVecSinCos(benchmark::State& state)
{
    const auto entry = Level < 0 ? YVecSinCos : sinCos.slot[Level < 0 ? 0 : Level];
    if (YVecBenchLevelRuns(state, Level))
    {
        const std::vector<float> angles = Angles();
        std::vector<float> s(Len), c(Len);
        for (auto _ : state)
        {
            entry(angles.data(), s.data(), c.data(), Len);
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * Len);
    }
}

void BM_sinf_cosf(benchmark::State& state)
{
    const std::vector<float> angles = Angles();
    std::vector<float> s(Len), c(Len);
    for (auto _ : state)
    {
        for (std::int32_t i = 0; i < Len; ++i)
        {
            s[std::size_t(i)] = std::sin(angles[std::size_t(i)]);
            c[std::size_t(i)] = std::cos(angles[std::size_t(i)]);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Len);
}

// The table shaped in place: values in [0, 1], exponent 4^p.
template <typename Call> void RunTable(benchmark::State& state, Call call)
{
    std::vector<float> table(TableLen), data(TableLen);
    for (std::int32_t i = 0; i < TableLen; ++i)
    {
        table[std::size_t(i)] = float(i + 1) / TableLen;
    }
    for (auto _ : state)
    {
        std::copy(table.begin(), table.end(), data.begin());
        call(data.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * TableLen);
}

constexpr float Exponent = 2.8284271f; // 4^0.75

template <int Level> void BM_YVecPowConst(benchmark::State& state)
{
    const auto entry = Level < 0 ? YVecPowConst : powConsts.slot[Level < 0 ? 0 : Level];
    if (YVecBenchLevelRuns(state, Level))
    {
        RunTable(state, [&](float* p) { entry(p, Exponent, p, TableLen); });
    }
}

template <int Level> void BM_YVecPow(benchmark::State& state)
{
    const auto entry = Level < 0 ? YVecPow : pows.slot[Level < 0 ? 0 : Level];
    if (YVecBenchLevelRuns(state, Level))
    {
        const std::vector<float> exponents(TableLen, Exponent);
        RunTable(state, [&](float* p) { entry(p, exponents.data(), p, TableLen); });
    }
}

void BM_powf(benchmark::State& state)
{
    RunTable(state,
             [](float* p)
             {
                 for (std::int32_t i = 0; i < TableLen; ++i)
                 {
                     p[i] = std::pow(p[i], Exponent);
                 }
             });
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
BENCHMARK(BM_sinf_cosf);
BENCHMARK(BM_YVecSinCos<-1>);
BENCHMARK(BM_YVecSinCos<0>);
BENCHMARK(BM_YVecSinCos<1>);
BENCHMARK(BM_YVecSinCos<4>);
BENCHMARK(BM_powf);
BENCHMARK(BM_YVecPowConst<-1>);
BENCHMARK(BM_YVecPowConst<0>);
BENCHMARK(BM_YVecPowConst<1>);
BENCHMARK(BM_YVecPowConst<4>);
BENCHMARK(BM_YVecPow<-1>);
BENCHMARK(BM_YVecPow<0>);
BENCHMARK(BM_YVecPow<4>);
