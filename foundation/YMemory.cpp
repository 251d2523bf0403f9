#include "foundation/YMemory.h"

#include <atomic>
#include <cstdlib>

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
    CheckFailureHook(size);
    void* moved = std::realloc(pointer, size);
    if (moved == nullptr)
        ThrowOutOfMemory();
    return moved;
}
