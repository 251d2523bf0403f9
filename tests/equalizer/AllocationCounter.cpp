/*
 * Replaces the C allocation functions with versions that bump a counter when the calling thread is
 * armed, then forward to the __libc_ entry points. Constructing an AllocationCounter zeroes the
 * count and arms its thread; destroying it disarms the thread but leaves the count. The count is
 * one global while arming is per thread, so only one counter should live at a time.
 */
#include "tests/equalizer/AllocationCounter.h"

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define YEQ_COUNTING 0
#else
#define YEQ_COUNTING 1
#endif

namespace
{

std::atomic<int64_t> s_count{0};
// Constant-initialised, so malloc can read it even before any constructor has run.
__thread int t_armed = 0;

// Has no caller when YEQ_COUNTING is 0, hence the attribute.
[[maybe_unused]] void Note()
{
    if (t_armed != 0)
        s_count.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

#if YEQ_COUNTING
extern "C"
{
    void* __libc_malloc(size_t);
    void* __libc_calloc(size_t, size_t);
    void* __libc_realloc(void*, size_t);
    void* __libc_memalign(size_t, size_t);
    void __libc_free(void*);

    void* malloc(size_t size)
    {
        Note();
        return __libc_malloc(size);
    }
    void* calloc(size_t count, size_t size)
    {
        Note();
        return __libc_calloc(count, size);
    }
    void* realloc(void* pointer, size_t size)
    {
        Note();
        return __libc_realloc(pointer, size);
    }
    void free(void* pointer)
    {
        __libc_free(pointer);
    }
    void* memalign(size_t alignment, size_t size)
    {
        Note();
        return __libc_memalign(alignment, size);
    }
    void* aligned_alloc(size_t alignment, size_t size)
    {
        Note();
        return __libc_memalign(alignment, size);
    }
    int posix_memalign(void** out, size_t alignment, size_t size)
    {
        Note();
        void* block = __libc_memalign(alignment, size);
        // Failure is told by the return value alone; *out is left untouched.
        if (block == nullptr)
            return 12; // ENOMEM
        *out = block;
        return 0;
    }
}
#endif

namespace yeqtest
{

bool AllocationCountingAvailable()
{
    return YEQ_COUNTING != 0;
}

AllocationCounter::AllocationCounter()
{
    s_count = 0;
    t_armed = 1;
}

AllocationCounter::~AllocationCounter()
{
    t_armed = 0;
}

int64_t AllocationCounter::Count() const
{
    return s_count.load();
}

} // namespace yeqtest
