// Copy and fill against the C library's memcpy and memset, through the
// dispatch stubs and at each level's entry.

#include "vector/YVecMemory.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{

void SetBytes(benchmark::State& state, std::int64_t bytes)
{
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_memcpy(benchmark::State& state)
{
    const std::int32_t len = std::int32_t(state.range(0));
    std::vector<float> src(len, 1.0f), dst(len);
    for (auto _ : state)
    {
        std::memcpy(dst.data(), src.data(), sizeof(float) * len);
        benchmark::ClobberMemory();
    }
    SetBytes(state, 4 * std::int64_t(len));
}

template <YVecStatus (*Copy)(const float*, float*, std::int32_t)>
void BM_YVecCopy(benchmark::State& state)
{
    const std::int32_t len = std::int32_t(state.range(0));
    std::vector<float> src(len, 1.0f), dst(len);
    for (auto _ : state)
    {
        Copy(src.data(), dst.data(), len);
        benchmark::ClobberMemory();
    }
    SetBytes(state, 4 * std::int64_t(len));
}

void BM_memset(benchmark::State& state)
{
    const std::int32_t len = std::int32_t(state.range(0));
    std::vector<float> dst(len);
    for (auto _ : state)
    {
        std::memset(dst.data(), 0, sizeof(float) * len);
        benchmark::ClobberMemory();
    }
    SetBytes(state, 4 * std::int64_t(len));
}

template <YVecStatus (*Set)(float, float*, std::int32_t)> void BM_YVecSet(benchmark::State& state)
{
    const std::int32_t len = std::int32_t(state.range(0));
    std::vector<float> dst(len);
    for (auto _ : state)
    {
        Set(0.5f, dst.data(), len);
        benchmark::ClobberMemory();
    }
    SetBytes(state, 4 * std::int64_t(len));
}

template <YVecStatus (*Zero)(float*, std::int32_t)> void BM_YVecZero(benchmark::State& state)
{
    const std::int32_t len = std::int32_t(state.range(0));
    std::vector<float> dst(len);
    for (auto _ : state)
    {
        Zero(dst.data(), len);
        benchmark::ClobberMemory();
    }
    SetBytes(state, 4 * std::int64_t(len));
}

// Float counts from 64 bytes to 16 MB.
void Sizes(benchmark::internal::Benchmark* b)
{
    b->RangeMultiplier(8)->Range(16, 4 << 20);
}

} // namespace

BENCHMARK(BM_memcpy)->Apply(Sizes);
BENCHMARK(BM_YVecCopy<YVecCopy>)->Apply(Sizes);
BENCHMARK(BM_YVecCopy<YVecCopy_Sse2>)->Apply(Sizes);
BENCHMARK(BM_YVecCopy<YVecCopy_Sse3>)->Apply(Sizes);
BENCHMARK(BM_YVecCopy<YVecCopy_Ssse3>)->Apply(Sizes);
BENCHMARK(BM_YVecCopy<YVecCopy_Avx>)->Apply(Sizes);
BENCHMARK(BM_memset)->Apply(Sizes);
BENCHMARK(BM_YVecZero<YVecZero>)->Apply(Sizes);
BENCHMARK(BM_YVecZero<YVecZero_Sse2>)->Apply(Sizes);
BENCHMARK(BM_YVecSet<YVecSet>)->Apply(Sizes);
BENCHMARK(BM_YVecSet<YVecSet_Sse2>)->Apply(Sizes);
BENCHMARK(BM_YVecSet<YVecSet_Sse3>)->Apply(Sizes);
