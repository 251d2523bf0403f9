// The upsampler's round trip (Upsample, the identity at the high rate, Downsample) at 48 kHz
// with F = 2, 4 and 8, on the FIR path and on the IIR path, beside libsoxr converting the
// same blocks from the host rate to F times it and back (SOXR_VHQ beside the FIR path,
// SOXR_HQ beside the IIR path). One channel, host blocks of 512 samples, the thread's
// processor time. Counters: "ns_per_sample" per host sample, "core_percent" the share of one
// core that one channel at 48 kHz takes, and on our rows "ratio" = our time over libsoxr's,
// measured just before in the same process.
#include "bench/dsp/YDspBenchSupport.h"
#include "dsp/filters/YUpsampler.h"

#include <benchmark/benchmark.h>
#include <soxr.h>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace
{

constexpr double Rate = 48000.0;
constexpr int32_t Block = 512;
constexpr int32_t StreamLength = 256 * Block;

std::vector<float> Input()
{
    return YBenchNoise(StreamLength, 99);
}

class OurRoundTrip
{
public:
    OurRoundTrip(int32_t factor, bool fir) : m_up(std::make_unique<YUpsampler>())
    {
        m_up->sampleRate = Rate;
        m_up->factor = factor;
        m_up->highQuality = fir;
        m_up->Reserve(Block);
        m_up->UpdateFilters();
    }

    void Process(float* out, const float* in, int32_t n)
    {
        m_up->Upsample(in, n);
        std::copy(m_up->UpsampledBuffer(), m_up->UpsampledBuffer() + n * m_up->factor,
                  m_up->AccumulationBuffer());
        m_up->Downsample(out, n, false);
    }

private:
    std::unique_ptr<YUpsampler> m_up;
};

class SoxrRoundTrip
{
public:
    SoxrRoundTrip(int32_t factor, bool fir) : m_factor(factor), m_high(size_t(Block) * factor)
    {
        const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        const soxr_quality_spec_t quality = soxr_quality_spec(fir ? SOXR_VHQ : SOXR_HQ, 0);
        soxr_error_t error = nullptr;
        m_up = soxr_create(Rate, Rate * factor, 1, &error, &io, &quality, nullptr);
        m_down = soxr_create(Rate * factor, Rate, 1, &error, &io, &quality, nullptr);
    }
    ~SoxrRoundTrip()
    {
        soxr_delete(m_up);
        soxr_delete(m_down);
    }

    void Process(float* out, const float* in, int32_t n)
    {
        size_t used = 0, made = 0;
        soxr_process(m_up, in, size_t(n), &used, m_high.data(), m_high.size(), &made);
        size_t back = 0;
        soxr_process(m_down, m_high.data(), made, &used, out, size_t(n), &back);
    }

private:
    int32_t m_factor;
    std::vector<float> m_high;
    soxr_t m_up = nullptr;
    soxr_t m_down = nullptr;
};

template <typename RoundTrip>
double Pass(RoundTrip& r, const std::vector<float>& in, std::vector<float>& out)
{
    const double start = YBenchThreadNanoseconds();
    for (int32_t t = 0; t + Block <= StreamLength; t += Block)
    {
        r.Process(out.data() + t, in.data() + t, Block);
    }
    const double total = YBenchThreadNanoseconds() - start;
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
    return total / StreamLength;
}

template <typename RoundTrip> void Run(benchmark::State& state, RoundTrip& r, double reference)
{
    const std::vector<float> in = Input();
    std::vector<float> out(StreamLength);
    double sum = 0.0;
    for (auto _ : state)
    {
        sum += Pass(r, in, out);
    }
    const double perSample = sum / double(state.iterations());
    state.counters["ns_per_sample"] = perSample;
    state.counters["core_percent"] = perSample * Rate * 1e-9 * 100.0;
    if (reference > 0.0)
    {
        state.counters["ratio"] = perSample / reference;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * StreamLength);
}

// libsoxr's median time per host sample over 7 passes, once per configuration.
double SoxrNsPerSample(int32_t factor, bool fir)
{
    static std::map<std::pair<int32_t, bool>, double> measured;
    const auto known = measured.find({factor, fir});
    if (known != measured.end())
    {
        return known->second;
    }
    SoxrRoundTrip soxr(factor, fir);
    const std::vector<float> in = Input();
    std::vector<float> out(StreamLength);
    Pass(soxr, in, out); // past the converters' start-up
    std::vector<double> passes;
    for (int pass = 0; pass < 7; ++pass)
    {
        passes.push_back(Pass(soxr, in, out));
    }
    std::nth_element(passes.begin(), passes.begin() + 3, passes.end());
    measured[{factor, fir}] = passes[3];
    return passes[3];
}

// Arguments: factor, 1 for the FIR path (0 for the IIR path).
void BM_Upsampler(benchmark::State& state)
{
    const int32_t factor = int32_t(state.range(0));
    const bool fir = state.range(1) != 0;
    const double reference = SoxrNsPerSample(factor, fir);
    OurRoundTrip ours(factor, fir);
    Run(state, ours, reference);
}

void BM_Soxr(benchmark::State& state)
{
    SoxrRoundTrip soxr(int32_t(state.range(0)), state.range(1) != 0);
    Run(state, soxr, 0.0);
}

void Configurations(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"factor", "fir"});
    for (int64_t fir : {1, 0})
    {
        for (int64_t factor : {2, 4, 8})
        {
            b->Args({factor, fir});
        }
    }
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Upsampler)->Apply(Configurations);
BENCHMARK(BM_Soxr)->Apply(Configurations);

} // namespace
