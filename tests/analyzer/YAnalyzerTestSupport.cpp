#include "tests/analyzer/YAnalyzerTestSupport.h"

#include "tests/dsp/YSpectralTestSupport.h"
#include "vector/YVecAllocationHooks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <numbers>

namespace yanalyzertest
{

namespace
{

std::atomic<bool> s_active{false};
std::atomic<bool> s_onlyMarked{false};
std::atomic<int> s_marks{0};
std::atomic<bool> s_failVector{false};
std::atomic<int64_t> s_allocations{0};
std::atomic<int64_t> s_releases{0};
void* (*s_nextAllocation)(std::uint64_t) = nullptr;
void (*s_nextRelease)(void*) = nullptr;

bool Counting()
{
    return s_active.load() && (!s_onlyMarked.load() || s_marks.load() > 0);
}

void* CountingVectorAllocation(std::uint64_t bytes)
{
    if (Counting())
    {
        ++s_allocations;
    }
    return s_failVector.load() ? nullptr : s_nextAllocation(bytes);
}

void CountingVectorRelease(void* memory)
{
    if (Counting())
    {
        ++s_releases;
    }
    s_nextRelease(memory);
}

} // namespace

AllocationCounter::AllocationCounter(Scope scope, bool failVectorAllocations)
    : savedAllocation_(YVecAllocationHook), savedRelease_(YVecReleaseHook)
{
    s_nextAllocation = savedAllocation_;
    s_nextRelease = savedRelease_;
    s_allocations = 0;
    s_releases = 0;
    s_marks = 0;
    s_onlyMarked = scope == Scope::WhileMarked;
    s_failVector = failVectorAllocations;
    YVecAllocationHook = &CountingVectorAllocation;
    YVecReleaseHook = &CountingVectorRelease;
    s_active = true;
}

AllocationCounter::~AllocationCounter()
{
    s_active = false;
    s_failVector = false;
    YVecAllocationHook = savedAllocation_;
    YVecReleaseHook = savedRelease_;
}

int64_t AllocationCounter::Allocations() const
{
    return s_allocations.load();
}

int64_t AllocationCounter::Releases() const
{
    return s_releases.load();
}

void AllocationCounter::Mark(bool raise)
{
    s_marks += raise ? 1 : -1;
}

std::unique_ptr<Analyzer> MakeAnalyzer(const EngineSetup& setup)
{
    auto analyzer = std::make_unique<Analyzer>();
    analyzer->SetWindowType(setup.window);
    if (!analyzer->Prepare(setup.sampleRate, setup.fftSize, 20000, setup.timeResolution))
    {
        return nullptr;
    }
    analyzer->CreateBlockProcessors(analyzer->GetChannelAnalysis(0), setup.processors);
    if (setup.channelMode == YSpectralAnalyzerChannelLeftAndRight)
    {
        analyzer->CreateBlockProcessors(analyzer->GetChannelAnalysis(1), setup.processors);
    }
    analyzer->SetAppliedChannelMode(setup.channelMode);
    analyzer->SetAppliedEnabled(true);
    analyzer->SetDisplayAttached(true);
    return analyzer;
}

std::vector<float> Result(Analyzer& analyzer, int32_t channel, int32_t level, int32_t kind)
{
    Analyzer::ChannelAnalysis& analysis = analyzer.GetChannelAnalysis(channel);
    YSynchronizerLocker locker(analysis);
    const Analyzer::BlockProcessor* processor = analysis.GetProcessor(level, kind);
    if (processor == nullptr)
    {
        return {};
    }
    Analyzer::Spectrum out;
    processor->GetResult(out);
    return std::vector<float>(out.Data(), out.Data() + out.Count());
}

std::vector<double> Magnitudes(Analyzer& analyzer, int32_t channel, int32_t level, int32_t kind)
{
    const std::vector<float> logs = Result(analyzer, channel, level, kind);
    std::vector<double> values(logs.size());
    for (size_t i = 0; i < logs.size(); ++i)
    {
        values[i] = std::exp(double(logs[i]));
    }
    return values;
}

std::vector<double> WindowFormula(YSignalWindowType type, int32_t length)
{
    constexpr double pi = std::numbers::pi;
    std::vector<double> w(size_t(length), 1.0);
    if (length < 3)
    {
        return w;
    }
    const double d = 1.0 / (length - 1);
    for (int32_t n = 0; n < length; ++n)
    {
        switch (type)
        {
        case YSignalWindowHamming:
            w[size_t(n)] = 0.53836 - 0.46164 * std::cos(2 * pi * n * d);
            break;
        case YSignalWindowHann:
            w[size_t(n)] = 0.5 * (1 - std::cos(2 * pi * n * d));
            break;
        case YSignalWindowBlackman:
            w[size_t(n)] = 0.42 - 0.5 * std::cos(2 * pi * n * d) + 0.08 * std::cos(4 * pi * n * d);
            break;
        default:
            break;
        }
    }
    return w;
}

std::vector<double> ReferenceMagnitudes(const std::vector<double>& window,
                                        const std::vector<float>& block, int32_t fftSize)
{
    std::vector<double> x(size_t(fftSize), 0.0);
    double sum = 0.0;
    for (size_t i = 0; i < window.size(); ++i)
    {
        x[i] = window[i] * double(block[i]);
        sum += window[i];
    }
    const std::vector<double> packed = yspectraltest::PackedSpectrum(x);
    std::vector<double> magnitudes(size_t(fftSize / 2));
    magnitudes[0] = std::abs(packed[0]) / sum;
    for (int32_t k = 1; k < fftSize / 2; ++k)
    {
        magnitudes[size_t(k)] = std::hypot(packed[size_t(2 * k)], packed[size_t(2 * k + 1)]) / sum;
    }
    return magnitudes;
}

std::vector<double> DirectSineBins(double frequency, double rate, double amplitude, int32_t fftSize,
                                   int32_t first, int32_t last)
{
    const size_t n = size_t(fftSize);
    const std::vector<double> window = WindowFormula(YSignalWindowHann, fftSize);
    std::vector<double> x(n);
    std::vector<double> cosines(n);
    std::vector<double> sines(n);
    double sum = 0.0;
    for (size_t t = 0; t < n; ++t)
    {
        x[t] =
            window[t] * amplitude * std::sin(2.0 * std::numbers::pi * frequency * double(t) / rate);
        sum += window[t];
        cosines[t] = std::cos(2.0 * std::numbers::pi * double(t) / double(n));
        sines[t] = std::sin(2.0 * std::numbers::pi * double(t) / double(n));
    }
    std::vector<double> bins(n / 2, 0.0);
    for (int32_t k = std::max(first, int32_t{0}); k <= std::min(last, fftSize / 2 - 1); ++k)
    {
        double re = 0.0;
        double im = 0.0;
        for (size_t t = 0; t < n; ++t)
        {
            const size_t turn = (size_t(k) * t) % n;
            re += x[t] * cosines[turn];
            im -= x[t] * sines[turn];
        }
        bins[size_t(k)] = std::hypot(re, im) / sum;
    }
    return bins;
}

} // namespace yanalyzertest

// Every operator new of the test program passes the counter.
void* operator new(std::size_t size)
{
    if (yanalyzertest::Counting())
    {
        ++yanalyzertest::s_allocations;
    }
    if (void* memory = std::malloc(size > 0 ? size : 1))
    {
        return memory;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return ::operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return ::operator new(size);
    }
    catch (...)
    {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return ::operator new(size, std::nothrow);
}

void operator delete(void* memory) noexcept
{
    if (memory != nullptr && yanalyzertest::Counting())
    {
        ++yanalyzertest::s_releases;
    }
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    ::operator delete(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    ::operator delete(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    ::operator delete(memory);
}
