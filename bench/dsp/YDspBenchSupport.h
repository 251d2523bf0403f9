#pragma once

// What the signal-processing benchmarks share: the thread's processor time, so that a loaded
// machine's preemptions do not count, and a fixed noise input.

#include <cstdint>
#include <random>
#include <time.h>
#include <vector>

// Processor time of the calling thread, in nanoseconds.
inline double YBenchThreadNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

// count samples of uniform noise in [-1, 1] from a fixed seed.
inline std::vector<float> YBenchNoise(int32_t count, uint32_t seed)
{
    std::mt19937 engine(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> values(count);
    for (float& v : values)
    {
        v = dist(engine);
    }
    return values;
}
