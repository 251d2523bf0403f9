/*
 * Counts allocations and releases for the tests, and builds analyzers and reads their results. The
 * replaced global operators and the two vector hooks add to the same static totals whenever
 * Counting() allows it. An AllocationCounter resets those totals, installs the hooks and switches
 * counting on; its destructor undoes this. Because the state is shared by the whole program, only
 * one counter may live at a time.
 */
#include "tests/analyzer/YAnalyzerTestSupport.h"

#include "vector/YVecAllocationHooks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace yanalyzertest
{

namespace
{

// Constant initialization sets these before any constructor runs, so operator new can read them
// from the program's first allocation on. They are atomic because allocations may come from
// several threads.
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
    // The attempt has been counted by now, even when it is made to fail. The failure does not
    // depend on marks, and operator new is not affected by it.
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
    // The functions to forward to must be set before the hooks go in. A second counter would take
    // CountingVectorAllocation itself as the next function, which would then call itself without
    // end.
    s_nextAllocation = savedAllocation_;
    s_nextRelease = savedRelease_;
    s_allocations = 0;
    s_releases = 0;
    // Construct the counter while no mark is raised: a lock taken before and released after would
    // bring the marks to -1, and the next Mark(true) only back to 0, which does not count.
    s_marks = 0;
    s_onlyMarked = scope == Scope::WhileMarked;
    s_failVector = failVectorAllocations;
    YVecAllocationHook = &CountingVectorAllocation;
    YVecReleaseHook = &CountingVectorRelease;
    // Comes last, so that nothing is counted before the totals and the scope are set.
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
    // A setup that Prepare refuses gives a null pointer, which callers must check before use.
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
    // The lock is held until the result has been copied out, so the caller's vector is independent
    // of later blocks. An absent processor gives an empty vector.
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
        // Results are natural logs, so a value of about -0.693 gives a magnitude of 0.5.
        values[i] = std::exp(double(logs[i]));
    }
    return values;
}

} // namespace yanalyzertest

// Every operator new of the test program passes the counter.
void* operator new(std::size_t size)
{
    if (yanalyzertest::Counting())
    {
        ++yanalyzertest::s_allocations;
    }
    // malloc(0) may return null, which would look like a failure here, so a size of 0 asks for one
    // byte.
    if (void* memory = std::malloc(size > 0 ? size : 1))
    {
        return memory;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    // The other forms forward to the plain one, so each allocation is counted once.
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
    // Deleting null frees nothing and is not counted, so that releases can be set against
    // allocations.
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
