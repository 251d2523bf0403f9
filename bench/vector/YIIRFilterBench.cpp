// Section-samples per second of the IIR filters at every processor level,
// beside a plain transposed-direct-form-II loop in double.

#include "bench/vector/YVecBenchLevels.h"
#include "vector/iir/YIIRFilter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace
{

// One processor level's entry points for both precisions. The float and double filters both take
// float samples; what differs is the type of the taps given to init.
struct LevelOps
{
    const char* name;
    int level;
    int (*floatInit)(YIIRState**, const float*, int, const float*);
    int (*floatFilter)(const float*, float*, int, YIIRState*);
    int (*floatFree)(YIIRState*);
    int (*doubleInit)(YIIRState**, const double*, int, const double*);
    int (*doubleFilter)(const float*, float*, int, YIIRState*);
    int (*doubleFree)(YIIRState*);
};

// Each table is built at compile time and indexed by the level number, so the same index must mean
// the same level in all six.
constexpr auto kFloatInits = YVecSlots(YIIRFloatInitAllocBiquadFamily());
constexpr auto kFloatFilters = YVecSlots(YIIRFloatFilterFamily());
constexpr auto kFloatFrees = YVecSlots(YIIRFloatFreeFamily());
constexpr auto kDoubleInits = YVecSlots(YIIRDoubleInitAllocBiquadFamily());
constexpr auto kDoubleFilters = YVecSlots(YIIRDoubleFilterFamily());
constexpr auto kDoubleFrees = YVecSlots(YIIRDoubleFreeFamily());

// Takes all six pointers from one index, so a state is made, run and freed by entries of the same
// level.
constexpr LevelOps LevelOpsOf(const char* name, int level)
{
    return {name,
            level,
            kFloatInits.slot[level],
            kFloatFilters.slot[level],
            kFloatFrees.slot[level],
            kDoubleInits.slot[level],
            kDoubleFilters.slot[level],
            kDoubleFrees.slot[level]};
}

// The numbers must agree with the checks in YVecBenchLevelRuns, where 1 asks for sse3 and 4 for
// avx. The registered benchmarks keep references to these elements, so the array needs static
// storage.
const LevelOps kLevels[] = {LevelOpsOf("Sse2", 0), LevelOpsOf("Sse3", 1), LevelOpsOf("Ssse3", 2),
                            LevelOpsOf("Sse41", 3), LevelOpsOf("Avx", 4)};

// Length of the buffer from Signal(), and so the upper limit for any len registered below.
constexpr int kBlock = 1024;

// A peaking section at 1 kHz, 48 kHz: b0 b1 b2 a0 a1 a2.
std::vector<double> Taps(int sections)
{
    // The square root of the linear gain at the peak: 10^(6/40) is about 1.413, and its square,
    // about 2.0, is +6 dB.
    const double a = std::pow(10.0, 6.0 / 40.0);
    const double w0 = 2.0 * M_PI * 1000.0 / 48000.0;
    // Half-bandwidth term for a Q of 1.4: w0 is about 0.131, so alpha is about 0.0466.
    const double alpha = std::sin(w0) / (2.0 * 1.4);
    // The taps are left undivided by a0, here about 1.033, so whoever uses them has to normalise.
    const std::vector<double> one = {1 + alpha * a, -2 * std::cos(w0), 1 - alpha * a,
                                     1 + alpha / a, -2 * std::cos(w0), 1 - alpha / a};
    std::vector<double> taps;
    // Repeats the same section, six values each, so four sections give 24 taps.
    for (int s = 0; s < sections; ++s)
    {
        taps.insert(taps.end(), one.begin(), one.end());
    }
    return taps;
}

std::vector<float> Signal()
{
    // The fixed seed gives each benchmark the same starting samples.
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> v(kBlock);
    for (float& x : v)
    {
        x = dist(rng);
    }
    return v;
}

void Report(benchmark::State& state, int sections, int len)
{
    // The iteration count comes first and is 64 bits wide, so the product does not overflow an
    // int. With len 64 and 4 sections a pass counts 256 items.
    state.SetItemsProcessed(state.iterations() * int64_t(len) * sections);
    // kIsRate divides the total by the elapsed time, which turns the count into a rate.
    state.counters["section-samples/s"] = benchmark::Counter(
        double(state.iterations()) * len * sections, benchmark::Counter::kIsRate);
}

// T selects the tap precision and, with it, the init, filter and free entries. They must run in
// that order on one state, with init and free outside the timed loop.
template <typename T>
void Filter(benchmark::State& state, const LevelOps& ops, int sections, int len)
{
    // Checked before init, since the entries of a level may use instructions the processor lacks.
    if (!YVecBenchLevelRuns(state, ops.level))
    {
        return;
    }
    const std::vector<double> design = Taps(sections);
    // The design is computed in double for both precisions and narrowed here when T is float.
    const std::vector<T> taps(design.begin(), design.end());
    YIIRState* st = nullptr;
    if constexpr (sizeof(T) == sizeof(float))
    {
        ops.floatInit(&st, taps.data(), sections, nullptr);
    }
    else
    {
        ops.doubleInit(&st, taps.data(), sections, nullptr);
    }
    std::vector<float> buffer = Signal();
    for (auto _ : state)
    {
        if constexpr (sizeof(T) == sizeof(float))
        {
            ops.floatFilter(buffer.data(), buffer.data(), len, st);
        }
        else
        {
            ops.doubleFilter(buffer.data(), buffer.data(), len, st);
        }
        // Together with the clobber below, this makes the compiler treat the output as used, so
        // the pass cannot be dropped as dead work.
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    if constexpr (sizeof(T) == sizeof(float))
    {
        ops.floatFree(st);
    }
    else
    {
        ops.doubleFree(st);
    }
    Report(state, sections, len);
}

// The plain loop the block path is measured against.
void PlainDouble(benchmark::State& state, int sections, int len)
{
    const std::vector<double> design = Taps(sections);
    std::vector<double> taps;
    for (int s = 0; s < sections; ++s)
    {
        // Six design values per section go in and five come out, because a0 becomes 1 after the
        // division and needs no slot.
        const double* t = design.data() + 6 * s;
        const double inv = 1.0 / t[3];
        taps.insert(taps.end(), {t[0] * inv, t[1] * inv, t[2] * inv, t[4] * inv, t[5] * inv});
    }
    // Two delay values per section, silent at the start and carried from one pass to the next.
    std::vector<double> delay(2 * sections, 0.0);
    std::vector<float> buffer = Signal();
    for (auto _ : state)
    {
        for (int i = 0; i < len; ++i)
        {
            // The sample stays in double through the whole cascade and is rounded to float once,
            // after the last section.
            double x = buffer[i];
            for (int s = 0; s < sections; ++s)
            {
                const double* t = taps.data() + 5 * s;
                double* d = delay.data() + 2 * s;
                // The order matters: y needs the old d[0], and the new d[0] needs the old d[1], so
                // d[1] is written last. In this packed layout t[3] and t[4] are the normalised a1
                // and a2, hence the subtraction.
                const double y = t[0] * x + d[0];
                d[0] = (t[1] * x + d[1]) - t[3] * y;
                d[1] = t[2] * x - t[4] * y;
                // This section's output is the next one's input.
                x = y;
            }
            buffer[i] = static_cast<float>(x);
        }
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    Report(state, sections, len);
}

// The initialiser runs before main and registers the benchmarks as its side effect; the value 0
// carries nothing. Two section counts by two lengths give 4 shapes, each with one plain loop and
// two filters at five levels, so 44 benchmarks.
const int kRegistered = []
{
    for (int sections : {1, 4})
    {
        for (int len : {64, kBlock})
        {
            const std::string shape =
                "/sections:" + std::to_string(sections) + "/len:" + std::to_string(len);
            benchmark::RegisterBenchmark(("IIRPlainDoubleLoop" + shape).c_str(), PlainDouble,
                                         sections, len);
            for (const LevelOps& ops : kLevels)
            {
                // The lambda runs long after this loop ends. Its reference stays valid because it
                // is bound to an element of kLevels, not to a loop copy.
                benchmark::RegisterBenchmark(
                    (std::string("IIRFloatFilter_") + ops.name + shape).c_str(),
                    [&ops](benchmark::State& s, int n, int l) { Filter<float>(s, ops, n, l); },
                    sections, len);
                benchmark::RegisterBenchmark(
                    (std::string("IIRDoubleFilter_") + ops.name + shape).c_str(),
                    [&ops](benchmark::State& s, int n, int l) { Filter<double>(s, ops, n, l); },
                    sections, len);
            }
        }
    }
    return 0;
}();

} // namespace
