/*
 * Wraps the C allocator so that a shortage becomes an exception instead of a null result. A
 * request first passes the process-wide failure hook and then goes to the system; a refusal by
 * either ends in the same throw. The blocks come from malloc, calloc or realloc, so YFree or
 * YReallocate must take them back.
 */
#include "foundation/YMemory.h"

#include <atomic>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

#include "foundation/YException.h"
#include "foundation/YTranslate.h"

namespace
{
[[noreturn]] void ThrowOutOfMemory()
{
    throw YException(YTranslate("Out of memory."));
}

std::atomic<YAllocationFailureHook> s_failureHook{nullptr};

void CheckFailureHook(uint64_t size)
{
    YAllocationFailureHook hook = s_failureHook.load(std::memory_order_relaxed);
    if (hook != nullptr && hook(size))
        ThrowOutOfMemory();
}
} // namespace

YAllocationFailureHook YSetAllocationFailureHook(YAllocationFailureHook hook) noexcept
{
    return s_failureHook.exchange(hook);
}

void* YAllocate(uint64_t size)
{
    CheckFailureHook(size);
    // malloc may answer null for size 0, which is no failure: ask for one byte.
    void* pointer = std::malloc(size > 0 ? size : 1);
    if (pointer == nullptr)
        ThrowOutOfMemory();
    return pointer;
}

void* YAllocateZeroed(uint64_t size)
{
    CheckFailureHook(size);
    void* pointer = std::calloc(size > 0 ? size : 1, 1);
    if (pointer == nullptr)
        ThrowOutOfMemory();
    return pointer;
}

void YFree(void* pointer)
{
    if (pointer == nullptr)
        throw YException("NULL cannot be released.");
    std::free(pointer);
}

void* YReallocate(void* pointer, uint64_t size)
{
    if (size == 0)
    {
        if (pointer != nullptr)
            YFree(pointer);
        return nullptr;
    }
    if (pointer == nullptr)
        return YAllocate(size);
    // Asked only for a real resize, since YAllocate asks for itself; a throw from here or after a
    // failed realloc leaves the old block valid and still the caller's.
    CheckFailureHook(size);
    void* moved = std::realloc(pointer, size);
    if (moved == nullptr)
        ThrowOutOfMemory();
    return moved;
}

void YPopulatePages(void* data, uint64_t size) noexcept
{
#ifdef MADV_POPULATE_WRITE
    static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t start = reinterpret_cast<uintptr_t>(data);
    if (data == nullptr || size < page || start + size < start)
        return;
    // Rounds the start up and the end down so that only whole pages are named: with 4096-byte
    // pages, start 5000 and size 10000 give 8192 to 12288, one page.
    const uintptr_t first = (start + page - 1) & ~(page - 1);
    const uintptr_t end = (start + size) & ~(page - 1);
    // Kernels before 5.14 refuse the advice; the writes then fault the pages in.
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)size;
#endif
}
