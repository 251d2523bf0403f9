#pragma once

// When the zero, copy and fill kernels write with streaming (non-temporal)
// stores. The decisions are plain functions of the count, the addresses'
// offsets modulo 16 and the processor's cache facts, so that they can be
// tested for any processor. Declarations only: the level units include this.

#include <cstdint>

struct YCpuStreamingInfo
{
    // Largest cache of 512 KB or more named by leaf 2 on a "GenuineIntel"
    // processor, or -1 (never stream).
    std::int64_t cacheSize;
    // Cores per package from leaf 4 (1 when the processor has no leaf 4).
    std::int32_t coresPerPackage;
};

// The real processor's answer, determined once per process: the kernels ask
// it for large blocks only, and every identification query traps to the
// hypervisor under virtualisation.
YCpuStreamingInfo YCpuGetStreamingInfo();

// Counts below these never reach a streaming decision, so smaller blocks make
// no processor query at all.
inline constexpr std::uint64_t YVecZeroStreamMinBytes = 524289;
inline constexpr std::uint64_t YVecCopyStreamMinBytes_Sse3 = 524288;
inline constexpr std::uint64_t YVecCopyStreamMinBytes_Ssse3 = 1048576;
// Fills of more than this many bytes (1 MB) take the large-block road.
inline constexpr std::uint64_t YVecFillLargeBytes = 1048576;

// Zero, levels 1-4: after the head that aligns dst to 16 bytes, more than
// 524,288 bytes remain and at least the cache size.
bool YVecZeroStreams(std::uint64_t count, unsigned dstMod16, std::int64_t cacheSize);

// Copy, level 1: dst is aligned (or aligned by the 16-byte head while src
// stays unaligned), at least 524,288 bytes remain, and at least half the cache
// per core.
bool YVecCopyStreams_Sse3(std::uint64_t count, unsigned srcMod16, unsigned dstMod16,
                          std::int64_t cacheSize, std::int32_t coresPerPackage);

// Copy, levels 2-4: as level 1 from 1,048,576 bytes, against half the cache.
bool YVecCopyStreams_Ssse3(std::uint64_t count, unsigned srcMod16, unsigned dstMod16,
                           std::int64_t cacheSize);

// Fill of len elements of elementSize (4 or 8) bytes, levels 1-4: the
// destination is element- or half-element-aligned, the block is larger than
// 1 MB, and the elements left after aligning to 16 bytes exceed the cache.
bool YVecFillStreams(std::uint64_t len, unsigned dstMod16, unsigned elementSize,
                     std::int64_t cacheSize);
