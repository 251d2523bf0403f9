#pragma once

// The raw memory behind the aligned blocks. The library never changes these;
// tests replace them to count requests and inject failures.

#include <cstdint>

// Returns byteCount bytes or null; starts as malloc.
extern void* (*YVecAllocationHook)(std::uint64_t byteCount);
// Gives back memory from the allocation hook; starts as free.
extern void (*YVecReleaseHook)(void* memory);
