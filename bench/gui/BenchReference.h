#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

// The median time of 11 calls of a reference implementation, the figure our
// runs are divided by for their "ratio".
template <typename Call> double MedianSeconds(Call&& call)
{
    std::vector<double> times;
    for (int i = 0; i < 11; ++i)
    {
        auto start = std::chrono::steady_clock::now();
        call();
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + 5, times.end());
    return times[5];
}

// Times ours in the benchmark's loop beside pixman's median: "ratio" is ours
// over pixman's time per call, "pixman_ms" pixman's time; items counts the
// pixels (or shapes) of one call.
template <typename Ours, typename Reference>
void MeasureBesidePixman(benchmark::State& state, Ours&& ours, Reference&& reference, int64_t items)
{
    double pixman = MedianSeconds(reference);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        ours();
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.counters["ratio"] = elapsed.count() / double(state.iterations()) / pixman;
    state.counters["pixman_ms"] = pixman * 1e3;
    state.SetItemsProcessed(state.iterations() * items);
}
