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
