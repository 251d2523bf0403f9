#include "tests/dsp/YAllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "vector/YVecAllocationHooks.h"

extern "C" void* __real_malloc(std::size_t bytes);
extern "C" void* __real_calloc(std::size_t count, std::size_t bytes);
extern "C" void* __real_realloc(void* pointer, std::size_t bytes);

namespace
{

std::atomic<int32_t> g_counting{0};
std::atomic<int64_t> g_count{0};

void Note()
{
    if (g_counting.load(std::memory_order_relaxed) > 0)
    {
        g_count.fetch_add(1, std::memory_order_relaxed);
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
    if (void* p = __real_malloc(bytes > 0 ? bytes : 1))
    {
        return p;
    }
    throw std::bad_alloc();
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
}

void* operator new(std::size_t bytes)
{
    return NewBytes(bytes);
}

void* operator new[](std::size_t bytes)
{
    return NewBytes(bytes);
}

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

YAllocationCounter::YAllocationCounter() : m_savedHook(YVecAllocationHook)
{
    YVecAllocationHook = &CountingHook;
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
