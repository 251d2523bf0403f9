#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The memory functions of the framework. Allocation failures throw
// "Out of memory."; they never return null for a size above 0.
void* YAllocate(uint64_t size);
// The same with every byte 0; large blocks come zeroed from the system
// without being written.
void* YAllocateZeroed(uint64_t size);
// Returns memory to the allocator; a null pointer throws "NULL cannot be released.".
void YFree(void* pointer);
// Size 0 frees the pointer (when not null) and returns null; a null pointer
// allocates; otherwise the block is resized, keeping its contents.
void* YReallocate(void* pointer, uint64_t size);

// Has the system back every whole page within the range with memory now, in one request,
// instead of at one fault a page on the first writes; the contents stay as they are. For
// set-up code about to fill a fresh buffer of many pages. Does nothing where the system
// cannot (the range is then faulted in when it is written, as without the call).
void YPopulatePages(void* data, uint64_t size) noexcept;

// Makes values count zeros (set-up code); where that needs a new allocation, its pages are
// populated before the zeros are written.
template <typename T>
void YAssignZeros(std::vector<T>& values, size_t count)
{
    if (values.capacity() < count)
    {
        std::vector<T>().swap(values);
        values.reserve(count);
        YPopulatePages(values.data(), count * sizeof(T));
    }
    values.assign(count, T(0));
}

// Lets tests make allocations fail: while a hook is installed, a request for
// which it answers true throws "Out of memory." as a real shortage would.
// Null (the start) sends every request to the system. Returns the previous
// hook.
using YAllocationFailureHook = bool (*)(uint64_t size);
YAllocationFailureHook YSetAllocationFailureHook(YAllocationFailureHook hook) noexcept;
