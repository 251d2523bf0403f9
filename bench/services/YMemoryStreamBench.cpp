#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "services/YMemoryStream.h"

namespace
{
// Building a block of n bytes in small writes: the capacity doubles, so the total
// cost stays linear, as it does for the standard library's vector.
void BuildMemoryStream(benchmark::State& state)
{
    const char piece[13] = "twelve bytes";
    for (auto _ : state)
    {
        YMemoryStream stream;
        for (int64_t i = 0; i < state.range(0) / 12; ++i)
            stream.Write(piece, 12);
        benchmark::DoNotOptimize(stream.GetSharedBuffer());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BuildMemoryStream)->Range(1 << 10, 1 << 20);

void BuildStdVector(benchmark::State& state)
{
    const char piece[13] = "twelve bytes";
    for (auto _ : state)
    {
        std::vector<char> bytes;
        for (int64_t i = 0; i < state.range(0) / 12; ++i)
            bytes.insert(bytes.end(), piece, piece + 12);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BuildStdVector)->Range(1 << 10, 1 << 20);
} // namespace
