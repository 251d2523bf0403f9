#pragma once

#include <cstdint>

// Counts the heap allocations the current thread makes while armed: every malloc, calloc,
// realloc and aligned allocation of the program, C++ and vector-library blocks included,
// through definitions of those functions that forward to the C library's own. Not
// available in sanitizer builds, whose allocator must not be bypassed.
namespace yeqtest
{

bool AllocationCountingAvailable();

class AllocationCounter
{
public:
    AllocationCounter();  // arms the counter for this thread, from 0
    ~AllocationCounter(); // disarms it
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    int64_t Count() const;
};

} // namespace yeqtest
