/*
 * Sees heap requests on their way to the real allocator, to count them or to refuse a chosen one.
 * The wrapped C functions, the replaced global operators and the vector library's hook pass
 * through Note, which adds to a program-wide and a per-thread tally while a counter lives. Refused
 * keeps a separate per-thread sequence for YFailedAllocation. The objects swap global hooks and
 * put back what they found, so those that overlap must be destroyed in reverse order.
 */
#include "tests/dsp/YAllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "foundation/YMemory.h"
#include "vector/YVecAllocationHooks.h"

// The linker's wrap option sends calls of malloc to __wrap_malloc and binds __real_malloc to the
// library's own. Code here that has already called Note uses the real names, or a request would be
// counted twice.
extern "C" void* __real_malloc(std::size_t bytes);
extern "C" void* __real_calloc(std::size_t count, std::size_t bytes);
extern "C" void* __real_realloc(void* pointer, std::size_t bytes);
extern "C" void* __real___cxa_allocate_exception(std::size_t bytes) noexcept;

namespace
{

// The number of live program-wide counters, not a flag. Like the other state here it is
// constant-initialised, so allocations made before main can already pass through Note.
std::atomic<int32_t> g_counting{0};
std::atomic<int64_t> g_count{0};
thread_local int32_t t_counting = 0;
thread_local int64_t t_count = 0;
// The request a YFailedAllocation refuses (-1: none), the requests seen since, and whether it came.
thread_local int64_t t_failAt = -1;
thread_local int64_t t_requests = 0;
thread_local bool t_failed = false;
// The vector library's hook below a YFailedAllocation's.
void* (*g_vectorHookBelow)(std::uint64_t) = nullptr;

// The request number advances only while a refusal is armed, and is compared before it advances.
// With t_failAt 2, requests 0 and 1 pass, the third is refused, and the fourth compares 3 and
// passes again, so just one fails.
bool Refused()
{
    if (t_failAt < 0 || t_requests++ != t_failAt)
        return false;
    t_failed = true;
    return true;
}

void Note()
{
    // Relaxed order is enough, since the count is a plain tally that guards no other data. Nothing
    // here may allocate, as that would lead back into Note.
    if (g_counting.load(std::memory_order_relaxed) > 0)
    {
        g_count.fetch_add(1, std::memory_order_relaxed);
    }
    if (t_counting > 0)
    {
        ++t_count;
    }
}

void* CountingHook(std::uint64_t bytes)
{
    Note();
    return __real_malloc(bytes);
}

void* NewBytes(std::size_t bytes)
{
    Note();
    if (Refused())
    {
        throw std::bad_alloc();
    }
    // A request for 0 bytes asks for 1: malloc(0) may return null, which would be taken for a
    // shortage, while operator new must return a pointer.
    if (void* p = __real_malloc(bytes > 0 ? bytes : 1))
    {
        return p;
    }
    throw std::bad_alloc();
}

// aligned_alloc wants a size that is a multiple of the alignment.
void* AlignedBytes(std::size_t bytes, std::align_val_t alignment)
{
    Note();
    if (Refused())
    {
        // Null stands for a refusal and a real shortage alike; the throwing operators turn it into
        // std::bad_alloc, the nothrow ones hand it on.
        return nullptr;
    }
    const std::size_t a = static_cast<std::size_t>(alignment);
    // 100 bytes at alignment 64 become (100 + 63) / 64 * 64 = 128. A size of 0 stays 0 and is
    // replaced by one whole alignment below.
    const std::size_t rounded = (bytes + a - 1) / a * a;
    return std::aligned_alloc(a, rounded > 0 ? rounded : a);
}

void* RefusingVectorHook(std::uint64_t bytes)
{
    // Does not call Note itself: a request that passes goes to the hook below, which does its own
    // counting if it is a counter's.
    return Refused() ? nullptr : g_vectorHookBelow(bytes);
}

// Only answers whether to fail the request; it neither allocates nor counts.
bool RefusingFailureHook(std::uint64_t)
{
    return Refused();
}

} // namespace

extern "C"
{

    void* __wrap_malloc(std::size_t bytes)
    {
        Note();
        return __real_malloc(bytes);
    }

    void* __wrap_calloc(std::size_t count, std::size_t bytes)
    {
        Note();
        return __real_calloc(count, bytes);
    }

    void* __wrap_realloc(void* pointer, std::size_t bytes)
    {
        Note();
        return __real_realloc(pointer, bytes);
    }

    // The object of every exception the project's code throws (the C++ library takes it from
    // the heap without passing through the wrapped malloc).
    void* __wrap___cxa_allocate_exception(std::size_t bytes) noexcept
    {
        Note();
        return __real___cxa_allocate_exception(bytes);
    }
}

// Every form of the global operators, so that no allocation of the library's own forms
// meets a release of ours.
void* operator new(std::size_t bytes)
{
    return NewBytes(bytes);
}

void* operator new[](std::size_t bytes)
{
    return NewBytes(bytes);
}

void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept
{
    Note();
    return __real_malloc(bytes > 0 ? bytes : 1);
}

void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept
{
    Note();
    return __real_malloc(bytes > 0 ? bytes : 1);
}

void* operator new(std::size_t bytes, std::align_val_t alignment)
{
    if (void* p = AlignedBytes(bytes, alignment))
    {
        return p;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t bytes, std::align_val_t alignment)
{
    return operator new(bytes, alignment);
}

void* operator new(std::size_t bytes, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AlignedBytes(bytes, alignment);
}

void* operator new[](std::size_t bytes, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AlignedBytes(bytes, alignment);
}

// Each delete form ends in std::free, which takes blocks from malloc and from aligned_alloc alike,
// so size and alignment can be ignored. A new form added above must keep to memory that free
// accepts.
void operator delete(void* pointer) noexcept
{
    std::free(pointer);
}

void operator delete[](void* pointer) noexcept
{
    std::free(pointer);
}

void operator delete(void* pointer, std::size_t) noexcept
{
    std::free(pointer);
}

void operator delete[](void* pointer, std::size_t) noexcept
{
    std::free(pointer);
}

void operator delete(void* pointer, const std::nothrow_t&) noexcept
{
    std::free(pointer);
}

void operator delete[](void* pointer, const std::nothrow_t&) noexcept
{
    std::free(pointer);
}

void operator delete(void* pointer, std::align_val_t) noexcept
{
    std::free(pointer);
}

void operator delete[](void* pointer, std::align_val_t) noexcept
{
    std::free(pointer);
}

void operator delete(void* pointer, std::size_t, std::align_val_t) noexcept
{
    std::free(pointer);
}

void operator delete[](void* pointer, std::size_t, std::align_val_t) noexcept
{
    std::free(pointer);
}

void operator delete(void* pointer, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(pointer);
}

void operator delete[](void* pointer, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(pointer);
}

YAllocationCounter::YAllocationCounter() : m_savedHook(YVecAllocationHook)
{
    YVecAllocationHook = &CountingHook;
    // The tally is zeroed before counting is switched on. It is one for the whole program, so
    // making a counter also restarts the count of one already alive.
    g_count.store(0);
    g_counting.fetch_add(1);
}

YAllocationCounter::~YAllocationCounter()
{
    g_counting.fetch_sub(1);
    YVecAllocationHook = m_savedHook;
}

int64_t YAllocationCounter::Count() const
{
    return g_count.load();
}

YThreadAllocationCounter::YThreadAllocationCounter()
{
    // The vector library's default hook is malloc, which the program wraps.
    t_count = 0;
    ++t_counting;
}

YThreadAllocationCounter::~YThreadAllocationCounter()
{
    // Lowers the count of the thread that runs it, so the object has to die on the thread that
    // made it.
    --t_counting;
}

int64_t YThreadAllocationCounter::Count() const
{
    return t_count;
}

YFailedAllocation::YFailedAllocation(int64_t request)
    : m_savedHook(YVecAllocationHook), m_savedFailureHook(YSetAllocationFailureHook(&RefusingFailureHook))
{
    // Set before the refusing hook goes in, because that hook calls through this pointer. The
    // pointer is a single global, so one such object at a time.
    g_vectorHookBelow = m_savedHook;
    YVecAllocationHook = &RefusingVectorHook;
    // Armed last, after the hooks are in place, so that request 0 is the first one after
    // construction. A negative number refuses nothing.
    t_failAt = request;
    t_requests = 0;
    t_failed = false;
}

YFailedAllocation::~YFailedAllocation()
{
    t_failAt = -1;
    YVecAllocationHook = m_savedHook;
    YSetAllocationFailureHook(m_savedFailureHook);
}

bool YFailedAllocation::Failed() const
{
    // False means that fewer requests came than the chosen number, which tells a test that fails
    // them in turn that it has passed the last one.
    return t_failed;
}
