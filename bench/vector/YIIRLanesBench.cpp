// The section cascade over channels in vector lanes at the Linear-phase mode's shapes, at every
// processor level: 8 sections forwards over a host block of two lanes (64 and 512 samples), and
// backwards with the input offset over a chunk of 128 samples, two pairs of lanes side by side
// (the spread passes) and four lanes in one buffer. Reported: steps per second (a step runs
// every section on one sample of every lane), so that a form's cost per step reads against the
// operations it makes. Each run starts again from the same samples and a silent state, so that
// repeated passes do not carry the samples into huge or tiny values; the copy (a few hundred
// bytes to 4 KB) is timed with the pass, as a pause of the timer costs more than it.

#include "bench/dsp/YDspBenchSupport.h"
#include "bench/vector/YVecBenchLevels.h"
#include "vector/iir/YIIRLanes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

constexpr auto kCascades = YVecSlots(YIIRLanesCascadeFamily());
constexpr auto kPairs = YVecSlots(YIIRLanesCascadePairFamily());
constexpr int kSections = 8;

// Eight peaks of +6 dB at Q 1 spread over the band at 48 kHz, as the mode's list has them:
// b0 b1 b2 c1 c2 per section.
std::vector<double> PeakTaps()
{
    std::vector<double> taps;
    for (int k = 0; k < kSections; ++k)
    {
        const double w = 2.0 * M_PI * 40.0 * std::pow(2.0, k * 1.2) / 48000.0;
        const double a = std::pow(10.0, 6.0 / 40.0);
        const double alpha = std::sin(w) / 2.0;
        const double a0 = 1.0 + alpha / a;
        taps.insert(taps.end(), {(1.0 + alpha * a) / a0, -2.0 * std::cos(w) / a0,
                                 (1.0 - alpha * a) / a0, 2.0 * std::cos(w) / a0,
                                 -(1.0 - alpha / a) / a0});
    }
    return taps;
}

// shape: 0 forwards over two lanes, 1 backwards over two pairs side by side, 2 backwards over
// four lanes.
void Cascade(benchmark::State& state, int level, int shape, int len)
{
    if (!YVecBenchLevelRuns(state, level))
        return;
    const std::vector<double> taps = PeakTaps();
    const int lanes = shape == 2 ? 4 : 2;
    const std::vector<float> sourceA = YBenchNoise(len * lanes, 1);
    const std::vector<float> sourceB = YBenchNoise(len * lanes, 2);
    std::vector<float> a = sourceA, b = sourceB;
    std::vector<double> stateA(2 * kSections * lanes), stateB(2 * kSections * lanes);
    const int32_t backward = YIIRLanesBackward | YIIRLanesOffsetInput;
    const float offset = 1e-18f;
    for (auto _ : state)
    {
        std::copy(sourceA.begin(), sourceA.end(), a.begin());
        std::copy(sourceB.begin(), sourceB.end(), b.begin());
        std::fill(stateA.begin(), stateA.end(), 0.0);
        std::fill(stateB.begin(), stateB.end(), 0.0);
        if (shape == 1)
            kPairs.slot[level](a.data(), b.data(), len, taps.data(), kSections, stateA.data(),
                               stateB.data(), backward, offset, nullptr);
        else
            kCascades.slot[level](a.data(), len, lanes, taps.data(), kSections, stateA.data(),
                                  shape == 0 ? 0 : backward, offset, nullptr);
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * len);
}

const int kRegistered = []
{
    const struct
    {
        const char* name;
        int level;
    } levels[] = {{"Sse2", 0}, {"Avx", 4}, {"Avx2", 5}};
    const struct
    {
        const char* name;
        int shape;
        int len;
    } shapes[] = {{"Forwards2/64", 0, 64},
                  {"Forwards2/512", 0, 512},
                  {"BackwardsPair/128", 1, 128},
                  {"Backwards4/128", 2, 128}};
    for (const auto& level : levels)
    {
        for (const auto& shape : shapes)
        {
            const std::string name = std::string("IIRLanes") + level.name + "/" + shape.name;
            benchmark::RegisterBenchmark(name.c_str(), Cascade, level.level, shape.shape,
                                         shape.len);
        }
    }
    return 0;
}();

} // namespace
