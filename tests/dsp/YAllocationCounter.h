#pragma once

#include <cstdint>

// Counts the heap allocations made while it lives: global operator new, the vector library's
// allocation hook, and malloc, calloc, realloc and the objects of thrown exceptions as the
// project's libraries call them (the test program wraps them at link time). Audio-path tests
// run a block inside one and expect no allocation.
class YAllocationCounter
{
public:
    YAllocationCounter();
    ~YAllocationCounter();
    YAllocationCounter(const YAllocationCounter&) = delete;
    YAllocationCounter& operator=(const YAllocationCounter&) = delete;

    int64_t Count() const;

private:
    void* (*m_savedHook)(std::uint64_t);
};

// Counts the same allocations, but only those of the thread that made it, while it lives:
// an audio-thread test lets other threads allocate freely meanwhile.
class YThreadAllocationCounter
{
public:
    YThreadAllocationCounter();
    ~YThreadAllocationCounter();
    YThreadAllocationCounter(const YThreadAllocationCounter&) = delete;
    YThreadAllocationCounter& operator=(const YThreadAllocationCounter&) = delete;

    int64_t Count() const;
};

// Fails one heap request of the thread that made it, while it lives, as a shortage would: the
// request-th (0 the first) from its making among global operator new's (std::bad_alloc), the
// vector library's blocks' (null) and the framework's YAllocate family's ("Out of memory.").
// Set-up tests fail each request in turn and check what the next set-up makes of the rest.
class YFailedAllocation
{
public:
    explicit YFailedAllocation(int64_t request);
    ~YFailedAllocation();
    YFailedAllocation(const YFailedAllocation&) = delete;
    YFailedAllocation& operator=(const YFailedAllocation&) = delete;

    // Whether the request came and was refused.
    bool Failed() const;

private:
    void* (*m_savedHook)(std::uint64_t);
    bool (*m_savedFailureHook)(std::uint64_t);
};
