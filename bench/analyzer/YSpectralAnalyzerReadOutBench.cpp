// The read-out: GetSpectrum with ApplyPrefilter at N 4096 and 2^18 and in the
// multi-resolution mode, beside a plain loop written here that does the same work on the
// same results (exp, the interpolation and maximum gathering, the level blend, the gains).
// Counters: "us_per_read", "plain_us_per_read" and "ratio" (ours over the plain loop's,
// each of our reads followed by one of the loop's). And the longest hold of the settings
// lock by ApplySettings rebuilding between 4096 and 2^18 points: "longest_lock_hold_us".
#include "analyzer/YSpectralAnalyzerAdvancedT.h"
#include "analyzer/YSpectralAnalyzerBlockProcessors.h"
#include "bench/dsp/YDspBenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <time.h>
#include <vector>

namespace
{

using Advanced = YSpectralAnalyzerAdvancedT<float, 1024>;
// Length of one read-out. It matches the second template argument of Advanced, and the buffers
// handed to GetSpectrum have this length, so the two must change together.
constexpr int32_t Points = 1024;

double ThreadMicroseconds() { return YBenchThreadNanoseconds() / 1e3; }

// Builds an analyzer whose infinite-maximum processor already holds results. The fixed seed gives
// each run the same noise, and 2^19 samples are twice the longest transform used here (2^18
// points).
std::unique_ptr<Advanced> MakePrimed(int32_t fftSizePow, bool multiResolution)
{
    auto analyzer = std::make_unique<Advanced>();
    Advanced::Settings& s = analyzer->GetSettings();
    s.fftSizePow = fftSizePow;
    s.superResolution = multiResolution;
    s.processors[Advanced::ProcessorMaximumInfinite].enabled = true;
    // A prefilter that acts.
    YEnvelope& curve = analyzer->GetPrefilterCurve();
    curve.Points[1]->Y = -6.0;
    analyzer->ApplySettings(48000.0, true);
    analyzer->SetDisplayAttached(true);
    std::mt19937 engine(9);
    std::normal_distribution<float> normal(0.0f, 0.2f);
    std::vector<float> noise(1 << 19);
    for (float& v : noise)
    {
        v = normal(engine);
    }
    const float* channels[] = {noise.data()};
    analyzer->Feed(channels, int32_t(noise.size()), 1);
    return analyzer;
}

// The same read-out as plain loops over copies of the results.
class PlainReadOut
{
public:
    // Copies the results, positions and gains once, so later feeds or settings changes do not
    // reach this object. Without multi-resolution there is one level, which uses the analyzer's
    // display mapping instead of a level mapping.
    PlainReadOut(Advanced& analyzer, int32_t kind) : half_(analyzer.GetFFTSize() / 2)
    {
        Advanced::ChannelAnalysis& analysis = analyzer.GetChannelAnalysis(0);
        levels_ = analysis.IsMultiResolution() ? Advanced::LevelCount : 1;
        for (int32_t level = 0; level < levels_; ++level)
        {
            Advanced::Spectrum result;
            analysis.GetProcessor(level, kind)->GetResult(result);
            results_.emplace_back(result.Data(), result.Data() + result.Count());
            const Advanced::DisplayMapping& mapping =
                levels_ > 1 ? analyzer.GetLevelMapping(level) : analyzer.GetDisplayMapping();
            positions_.emplace_back(mapping.GetPositions(),
                                    mapping.GetPositions() + mapping.GetCount());
        }
        for (int32_t i = 0; i < Points; ++i)
        {
            gains_.push_back(analyzer.GetPrefilterGain(i));
        }
        // Scratch for Map, sized here so that no timed read allocates.
        bins_.resize(size_t(half_));
    }

    // Writes Points linear values to out. A single level is mapped straight into it; several
    // levels are summed as weighted logarithms and turned back by exp. The prefilter gains are
    // applied last, in both cases.
    void Read(float* out)
    {
        if (levels_ == 1)
        {
            Map(0, out);
        }
        else
        {
            std::fill(out, out + Points, 0.0f);
            float row[Points];
            for (int32_t level = 0; level < levels_; ++level)
            {
                const int32_t from = Advanced::LevelFrom(level);
                const int32_t to = Advanced::LevelTo(level);
                // Columns that Map leaves untouched stay 0; their logarithm is minus infinity,
                // which the clamp below raises to -23.02585, about ln(1e-10).
                std::fill(row, row + Points, 0.0f);
                Map(level, row + from);
                for (int32_t i = from; i <= to; ++i)
                {
                    float w = 1.0f;
                    // Level + 1 covers the columns below this level's. Where the two overlap, this
                    // level fades in while the other fades out over the same span, so the weights
                    // add up to 1. With an overlap of columns 100 to 109, column 103 gets 0.3 here
                    // and 0.7 from level + 1.
                    if (level < 4 && i <= Advanced::LevelTo(level + 1))
                    {
                        w *= float(i - from) / float(Advanced::LevelTo(level + 1) - from + 1);
                    }
                    if (level > 0 && i >= Advanced::LevelFrom(level - 1))
                    {
                        const int32_t start = Advanced::LevelFrom(level - 1);
                        w *= 1.0f - float(i - start) / float(to - start + 1);
                    }
                    // Weighting logarithms makes the blend geometric: equal weights of 0.1 and
                    // 0.001 give 0.01.
                    out[i] += w * std::max(std::log(row[i]), -23.02585f);
                }
            }
            for (int32_t i = 0; i < Points; ++i)
            {
                out[i] = std::exp(out[i]);
            }
        }
        for (int32_t i = 0; i < Points; ++i)
        {
            out[i] *= gains_[size_t(i)];
        }
    }

private:
    // Fills one value per position of the level: interpolated while neighbouring columns are at
    // most one bin apart, then the largest bin between columns. The stored results are natural
    // logarithms, so all half_ bins are first made linear.
    void Map(int32_t level, float* out)
    {
        const std::vector<float>& logs = results_[size_t(level)];
        for (int32_t k = 0; k < half_; ++k)
        {
            bins_[size_t(k)] = std::exp(logs[size_t(k)]);
        }
        const std::vector<float>& p = positions_[size_t(level)];
        const int32_t count = int32_t(p.size());
        int32_t i = 0;
        // Column 0 has no predecessor and is always interpolated, which also lets the second loop
        // read p[i - 1]. The first step wider than one bin ends this part for good.
        for (; i < count && (i == 0 || p[size_t(i)] - 1.0 <= p[size_t(i - 1)]); ++i)
        {
            // The limit keeps k + 1 inside bins_. With half_ 2048, position 2047 gives k = 2046
            // and f = 1, which is exactly the last bin.
            const int32_t k = std::min(int32_t(p[size_t(i)]), half_ - 2);
            const double f = p[size_t(i)] - k;
            // Geometric interpolation: halfway between bins of 0.01 and 0.04 the value is 0.02.
            out[i] = float(std::pow(double(bins_[size_t(k + 1)]), f) *
                           std::pow(double(bins_[size_t(k)]), 1.0 - f));
        }
        for (; i < count; ++i)
        {
            // The range is half open, so adjacent columns share no bin and skip none: positions
            // 200.4 and 203.7 take bins 200, 201 and 202. The end is not limited here, so
            // positions must not exceed half_.
            const int32_t k0 = int32_t(p[size_t(i - 1)]);
            const int32_t k1 = int32_t(p[size_t(i)]);
            float largest = 0.0f;
            for (int32_t k = k0; k < k1; ++k)
            {
                largest = std::max(largest, bins_[size_t(k)]);
            }
            out[i] = largest;
        }
    }

    int32_t half_;
    int32_t levels_ = 1;
    std::vector<std::vector<float>> results_;
    std::vector<std::vector<float>> positions_;
    std::vector<float> gains_;
    std::vector<float> bins_;
};

// Alternates the two read-outs over the same results, so both meet similar machine conditions. The
// benchmark's own time covers both of them; only the counters tell them apart.
void ReadOut(benchmark::State& state, int32_t fftSizePow, bool multiResolution)
{
    auto analyzer = MakePrimed(fftSizePow, multiResolution);
    constexpr int32_t Kind = Advanced::ProcessorMaximumInfinite;
    PlainReadOut plain(*analyzer, Kind);
    float out[Points];
    float reference[Points];
    double ours = 0.0;
    double theirs = 0.0;
    for (auto _ : state)
    {
        const double start = ThreadMicroseconds();
        analyzer->GetSpectrum(analyzer->GetChannelAnalysis(0), out, Kind, 0.0);
        analyzer->ApplyPrefilter(out);
        benchmark::DoNotOptimize(out);
        const double middle = ThreadMicroseconds();
        plain.Read(reference);
        benchmark::DoNotOptimize(reference);
        ours += middle - start;
        theirs += ThreadMicroseconds() - middle;
    }
    const double reads = double(state.iterations());
    state.counters["us_per_read"] = ours / reads;
    state.counters["plain_us_per_read"] = theirs / reads;
    state.counters["ratio"] = ours / theirs;
}

void BM_GetSpectrum4096(benchmark::State& state)
{
    ReadOut(state, 12, false);
}

void BM_GetSpectrum262144(benchmark::State& state)
{
    ReadOut(state, 18, false);
}

void BM_GetSpectrumMultiResolution(benchmark::State& state)
{
    ReadOut(state, 12, true);
}

// Times each outermost hold of the lock, on the wall clock.
class TimedLock final : public YSynchronizer
{
public:
    // A result of 0 counts as acquired. Any other result skips the increment, so a failed attempt
    // leaves the depth unchanged.
    uint32_t Acquire(uint32_t timeout) override
    {
        const uint32_t result = lock_.Acquire(timeout);
        if (result == 0 && depth_++ == 0)
        {
            taken_ = std::chrono::steady_clock::now();
        }
        return result;
    }
    void Release() override
    {
        // The hold is measured before the lock is released, so depth_, taken_ and longest change
        // only while it is held. Each Release must match a successful Acquire, or the depth goes
        // wrong.
        if (--depth_ == 0)
        {
            const std::chrono::duration<double, std::micro> held =
                std::chrono::steady_clock::now() - taken_;
            longest = std::max(longest, held.count());
        }
        lock_.Release();
    }

    // In microseconds, the maximum over the lock's whole life.
    double longest = 0.0;

private:
    YLock lock_;
    int depth_ = 0;
    std::chrono::steady_clock::time_point taken_;
};

void BM_ApplySettingsLockHold(benchmark::State& state)
{
    Advanced analyzer;
    TimedLock lock;
    analyzer.SetSettingsLock(&lock);
    Advanced::Settings& s = analyzer.GetSettings();
    s.channelMode = YSpectralAnalyzerChannelLeftAndRight;
    for (auto& processor : s.processors)
    {
        processor.enabled = true;
    }
    analyzer.GetPrefilterCurve().Points[1]->Y = -6.0;
    bool large = false;
    for (auto _ : state)
    {
        // Alternating the size makes each ApplySettings change it: 2^18 first, then 2^12, and so
        // on.
        large = !large;
        s.fftSizePow = large ? 18 : 12;
        analyzer.ApplySettings(48000.0, true);
    }
    state.counters["longest_lock_hold_us"] = lock.longest;
    // The lock is declared after the analyzer and so destroyed before it; detaching it keeps the
    // analyzer from holding a dangling pointer.
    analyzer.SetSettingsLock(nullptr);
}

BENCHMARK(BM_GetSpectrum4096)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetSpectrum262144)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetSpectrumMultiResolution)->Unit(benchmark::kMicrosecond);
// The fixed count gives ten changes to each size.
BENCHMARK(BM_ApplySettingsLockHold)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
