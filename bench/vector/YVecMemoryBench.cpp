// Copy and fill against the C library's memcpy and memset, through the
// dispatch stubs (level -1 below) and at each level's entry.

#include "bench/vector/YVecBenchLevels.h"
#include "vector/YVecMemory.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{

// Slot n is the entry for level n, as the template argument of the benchmarks below.
constexpr auto copies = YVecSlots(YVecCopyFamily());
constexpr auto sets = YVecSlots(YVecSetFamily());
constexpr auto zeros = YVecSlots(YVecZeroFamily());

// Four bytes per float; the 64-bit product holds many passes over the largest size.
void SetBytes(benchmark::State& state, std::int32_t len)
{
    state.SetBytesProcessed(state.iterations() * 4 * std::int64_t(len));
}

void BM_memcpy(benchmark::State& state)
{
    const std::int32_t len = std::int32_t(state.range(0));
    // Both vectors are written when built, so their memory has been touched before timing starts.
    std::vector<float> src(len, 1.0f), dst(len);
    for (auto _ : state)
    {
        std::memcpy(dst.data(), src.data(), sizeof(float) * len);
        benchmark::ClobberMemory();
    }
    SetBytes(state, len);
}

template <int Level> void BM_YVecCopy(benchmark::State& state)
{
    const std::int32_t len = std::int32_t(state.range(0));
    std::vector<float> src(len, 1.0f), dst(len);
    // Level -1 takes the stub. The inner test replaces the index by 0 there, since the unused arm
    // still has to compile with a valid index.
    const auto copy = Level < 0 ? YVecCopy : copies.slot[Level < 0 ? 0 : Level];
    // Must come before the loop: a level the processor lacks is marked as skipped and its entry is
    // not called.
    if (!YVecBenchLevelRuns(state, Level))
    {
        return;
    }
    for (auto _ : state)
    {
        copy(src.data(), dst.data(), len);
        benchmark::ClobberMemory();
    }
    SetBytes(state, len);
}

// The zero byte makes this the counterpart of BM_YVecZero.
void BM_memset(benchmark::State& state)
{
    const std::int32_t len = std::int32_t(state.range(0));
    std::vector<float> dst(len);
    for (auto _ : state)
    {
        std::memset(dst.data(), 0, sizeof(float) * len);
        benchmark::ClobberMemory();
    }
    SetBytes(state, len);
}

template <int Level> void BM_YVecZero(benchmark::State& state)
{
    const std::int32_t len = std::int32_t(state.range(0));
    std::vector<float> dst(len);
    const auto zero = Level < 0 ? YVecZero : zeros.slot[Level < 0 ? 0 : Level];
    if (!YVecBenchLevelRuns(state, Level))
    {
        return;
    }
    for (auto _ : state)
    {
        zero(dst.data(), len);
        benchmark::ClobberMemory();
    }
    SetBytes(state, len);
}

// Fills with 0.5, whose four bytes are not all equal, so a byte fill such as memset could not
// produce it.
template <int Level> void BM_YVecSet(benchmark::State& state)
{
    const std::int32_t len = std::int32_t(state.range(0));
    std::vector<float> dst(len);
    const auto set = Level < 0 ? YVecSet : sets.slot[Level < 0 ? 0 : Level];
    if (!YVecBenchLevelRuns(state, Level))
    {
        return;
    }
    for (auto _ : state)
    {
        set(0.5f, dst.data(), len);
        benchmark::ClobberMemory();
    }
    SetBytes(state, len);
}

// Float counts from 64 bytes to 16 MB.
void Sizes(benchmark::internal::Benchmark* b)
{
    // The multiplier has to be set before Range, which uses it at once to build the list. That
    // gives both ends and the powers of 8 between them: 16, 64, 512, 4096, 32768, 262144, 2097152
    // and 4194304 floats.
    b->RangeMultiplier(8)->Range(16, 4 << 20);
}

} // namespace

// Each benchmark runs once per size, so the results of a size can be compared across the memcpy
// line and the levels.
BENCHMARK(BM_memcpy)->Apply(Sizes);
BENCHMARK(BM_YVecCopy<-1>)->Apply(Sizes);
BENCHMARK(BM_YVecCopy<0>)->Apply(Sizes);
BENCHMARK(BM_YVecCopy<1>)->Apply(Sizes);
BENCHMARK(BM_YVecCopy<2>)->Apply(Sizes);
BENCHMARK(BM_YVecCopy<4>)->Apply(Sizes);
BENCHMARK(BM_memset)->Apply(Sizes);
BENCHMARK(BM_YVecZero<-1>)->Apply(Sizes);
BENCHMARK(BM_YVecZero<0>)->Apply(Sizes);
BENCHMARK(BM_YVecZero<1>)->Apply(Sizes);
BENCHMARK(BM_YVecSet<-1>)->Apply(Sizes);
BENCHMARK(BM_YVecSet<0>)->Apply(Sizes);
BENCHMARK(BM_YVecSet<1>)->Apply(Sizes);
