#pragma once

// Level availability for the vector benchmarks: a level the processor lacks
// is reported as skipped instead of run.

#include <benchmark/benchmark.h>

// True when the processor can run the level (-1, the dispatch stub, always).
inline bool YVecBenchLevelRuns(benchmark::State& state, int level)
{
    __builtin_cpu_init();
    const bool runs =
        level < 1 || (level == 1 && __builtin_cpu_supports("sse3")) ||
        (level == 2 && __builtin_cpu_supports("ssse3")) ||
        (level == 3 && __builtin_cpu_supports("sse4.1")) ||
        (level == 4 && __builtin_cpu_supports("avx")) ||
        (level == 5 && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"));
    if (!runs)
    {
        state.SkipWithError("the processor lacks this level");
    }
    return runs;
}
