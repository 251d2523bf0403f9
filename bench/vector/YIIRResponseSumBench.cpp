// The weighted sum of unit-state responses at the Linear-phase mode's sizes (16 states of 128
// samples for a chunk, 16 of 16 for a transition), two and four lanes, at every processor level.

#include "bench/vector/YVecBenchLevels.h"
#include "vector/iir/YIIRResponseSum.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace
{

// Indexed by the level numbers listed in kRegistered.
constexpr auto kSums = YVecSlots(YIIRResponseSumFamily());

// Times one level's entry on random weights and responses, with buffers sized from the shape.
void Sum(benchmark::State& state, int level, int states, int lanes, int len)
{
    if (!YVecBenchLevelRuns(state, level))
        return;
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    // For 16 states, 4 lanes and 128 samples this is 64 weights, 2048 response values and 512
    // outputs. The cast makes the products size_t.
    std::vector<double> weights(static_cast<size_t>(states) * lanes);
    std::vector<double> responses(static_cast<size_t>(states) * len);
    std::vector<double> out(static_cast<size_t>(len) * lanes);
    for (double& w : weights)
        w = dist(rng);
    for (double& r : responses)
        r = dist(rng);
    // Looked up once, ahead of the timed loop, so the table access is not measured.
    const auto sum = kSums.slot[level];
    for (auto _ : state)
    {
        sum(weights.data(), states, lanes, responses.data(), len, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // An item is one state's share of one output sample in one lane: 16 x 2 x 128 gives 4096 per
    // pass.
    state.SetItemsProcessed(state.iterations() * states * lanes * len);
}

// Registration happens during static initialisation, before main; the stored 0 is a by-product.
const int kRegistered = []
{
    const struct
    {
        const char* name;
        int level;
    } levels[] = {{"Sse2", 0}, {"Avx", 4}};
    // Each row is states, lanes, len, in the order Sum takes them. The second one at level 4 is
    // named IIRResponseSumAvx/16x4x128.
    const int shapes[][3] = {{16, 2, 128}, {16, 4, 128}, {16, 2, 16}};
    for (const auto& level : levels)
    {
        for (const auto& shape : shapes)
        {
            const std::string name = std::string("IIRResponseSum") + level.name + "/" +
                                     std::to_string(shape[0]) + "x" + std::to_string(shape[1]) +
                                     "x" + std::to_string(shape[2]);
            benchmark::RegisterBenchmark(name.c_str(), Sum, level.level, shape[0], shape[1],
                                         shape[2]);
        }
    }
    return 0;
}();

} // namespace
