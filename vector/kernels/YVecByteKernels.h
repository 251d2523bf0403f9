/*
 * Picks one zero kernel and one copy kernel at compile time by YVEC_LEVEL; both return dst as it
 * was passed in. A run is cut into a head that aligns the destination, a body of wide stores and a
 * short tail. Level 0 builds its body from 32-byte groups of 4-byte stores. At the higher levels
 * ZeroSmall and CopySmall take the short runs and the tails, and long runs may go to streaming
 * stores, a choice made before the head is trimmed. Once the destination is aligned, the source's
 * own alignment picks the kind of load.
 */
#pragma once

// The zero and the copy of a run of bytes, per level: the kernels behind the memory primitives
// and the byte forms. Included only by level units.

#include "vector/YVecStreaming.h"
#include "vector/kernels/YVecBytes.h"

#include <immintrin.h>

namespace YVEC_NS
{

#if YVEC_LEVEL == 0

// ---- Level 0: plain loops, ordinary stores, no processor queries. ----

static Byte* YVecZeroBytesKernel(Byte* dst, std::uint64_t count)
{
    Byte* d = dst;
    std::uint64_t n = count;
    while (n && (reinterpret_cast<std::uintptr_t>(d) & 3))
    {
        *d++ = 0;
        --n;
    }
    // At most 31 bytes stay behind after the groups: 75 bytes from an aligned start make two
    // groups and t = 11.
    const std::uint64_t t = n % 32;
    for (std::uint64_t groups = n / 32; groups; --groups, d += 32)
    {
        for (int w = 0; w < 32; w += 4)
        {
            Store4(d + w, 0);
        }
    }
    // Bytes from d to the next 16-byte boundary. With d 4 past a boundary p is 12, so a tail of 20
    // holds no whole aligned vector (20 < 28) and goes byte by byte. Passing the test also keeps t
    // - p from wrapping.
    const std::uint64_t p = (16 - Mod16(d)) & 15;
    if (t < p + 16)
    {
        for (std::uint64_t i = 0; i < t; ++i)
        {
            d[i] = 0;
        }
        return dst;
    }
    for (std::uint64_t i = 0; i < p; ++i)
    {
        *d++ = 0;
    }
    std::uint64_t rest = t - p;
    for (; rest >= 16; rest -= 16, d += 16)
    {
        StoreA(d, _mm_setzero_si128());
    }
    for (std::uint64_t i = 0; i < rest; ++i)
    {
        d[i] = 0;
    }
    return dst;
}

static Byte* YVecCopyBytesKernel(const Byte* src, Byte* dst, std::uint64_t count)
{
    const Byte* s = src;
    Byte* d = dst;
    std::uint64_t n = count;
    while (n && (reinterpret_cast<std::uintptr_t>(d) & 3))
    {
        *d++ = *s++;
        --n;
    }
    const std::uint64_t t = n % 32;
    for (std::uint64_t groups = n / 32; groups; --groups, d += 32, s += 32)
    {
        for (int w = 0; w < 32; w += 8)
        {
            // Both words are loaded before either is stored, so a group moves in units of eight
            // bytes.
            const std::uint32_t a = Load4(s + w);
            const std::uint32_t b = Load4(s + w + 4);
            Store4(d + w, a);
            Store4(d + w + 4, b);
        }
    }
    // Unsigned distance between the two remainders. Below t they overlap, and the tail is then
    // copied byte by byte in ascending order rather than 16 at once.
    const std::uintptr_t gap = s > d ? std::uintptr_t(s - d) : std::uintptr_t(d - s);
    const std::uint64_t p = (16 - Mod16(d)) & 15;
    if (t <= 6 || gap < t || t < p + 16)
    {
        for (std::uint64_t i = 0; i < t; ++i)
        {
            d[i] = s[i];
        }
        return dst;
    }
    for (std::uint64_t i = 0; i < p; ++i)
    {
        *d++ = *s++;
    }
    std::uint64_t rest = t - p;
    // s advanced by the same p bytes as d, so it is aligned here only if both had the same offset
    // within 16; LoadA faults on any other address.
    const bool srcAligned = Mod16(s) == 0;
    for (; rest >= 16; rest -= 16, d += 16, s += 16)
    {
        StoreA(d, srcAligned ? LoadA(s) : LoadU(s));
    }
    for (std::uint64_t i = 0; i < rest; ++i)
    {
        d[i] = s[i];
    }
    return dst;
}

#else

// ---- Levels 1-4: 16-byte stores aligned to the destination, streaming
// stores for blocks beyond the cache. ----

// Zero of fewer than 16 bytes: at most two (overlapping) stores.
static inline void ZeroSmall(Byte* d, std::uint64_t n)
{
    if (n >= 8)
    {
        // For n = 13 this clears bytes 5 to 12 and the next store bytes 0 to 7; for n = 8 this one
        // store covers the run.
        Store8(d + n - 8, 0);
        if (n > 8)
        {
            Store8(d, 0);
        }
    }
    else if (n >= 4)
    {
        Store4(d + n - 4, 0);
        if (n > 4)
        {
            Store4(d, 0);
        }
    }
    else
    {
        for (std::uint64_t i = 0; i < n; ++i)
        {
            d[i] = 0;
        }
    }
}

static Byte* YVecZeroBytesKernel(Byte* dst, std::uint64_t count)
{
    Byte* d = dst;
    std::uint64_t n = count;
    if (n >= 16)
    {
        const unsigned m = unsigned(Mod16(d));
        // The size test comes first, so shorter runs skip the processor query.
        const bool stream =
            n >= YVecZeroStreamMinBytes && YVecZeroStreams(n, m, YCpuGetStreamingInfo().cacheSize);
        if (m)
        {
            // The bits of k choose the head stores: m = 5 gives k = 11, cleared as 1 + 2 + 8. k is
            // at most 15 and n at least 16, so the subtraction cannot wrap.
            const unsigned k = 16 - m;
            if (k & 1)
            {
                *d = 0;
                d += 1;
            }
            if (k & 2)
            {
                Store2(d, 0);
                d += 2;
            }
            if (k & 4)
            {
                Store4(d, 0);
                d += 4;
            }
            if (k & 8)
            {
                Store8(d, 0);
                d += 8;
            }
            n -= k;
        }
        const __m128i zero = _mm_setzero_si128();
        if (stream)
        {
            for (; n >= 16; n -= 16, d += 16)
            {
                _mm_stream_si128(reinterpret_cast<__m128i*>(d), zero);
            }
            // Streaming stores are weakly ordered; the fence puts them ahead of any later store.
            _mm_sfence();
        }
        else
        {
            for (; n >= 64; n -= 64, d += 64)
            {
                StoreA(d, zero);
                StoreA(d + 16, zero);
                StoreA(d + 32, zero);
                StoreA(d + 48, zero);
            }
            for (; n >= 16; n -= 16, d += 16)
            {
                StoreA(d, zero);
            }
        }
    }
    // Fewer than 16 bytes are left on either path; a count of 0 writes nothing.
    ZeroSmall(d, n);
    return dst;
}

#if YVEC_LEVEL == 1

// Copy of fewer than 64 bytes: 8-byte words from the end down, the first
// word last; below 8 bytes single bytes from the last to the first.
static inline void CopySmall(const Byte* s, Byte* d, std::uint64_t n)
{
    if (n < 8)
    {
        for (std::uint64_t i = n; i-- > 0;)
        {
            d[i] = s[i];
        }
        return;
    }
    Store8(d + n - 8, Load8(s + n - 8));
    // Bytes beyond the last 8-byte boundary of the destination, already written by the store
    // above. The loop's stores are therefore aligned: d 3 past a boundary and n = 20 give e = 7
    // and a single pass at offset 5.
    const std::uint64_t e = (reinterpret_cast<std::uintptr_t>(d) + n) % 8;
    std::int64_t last = -1;
    for (std::int64_t off = std::int64_t(n - e) - 8; off >= 0; off -= 8)
    {
        Store8(d + off, Load8(s + off));
        last = off;
    }
    // The loop reached offset 0 only if d is 8-byte aligned. Otherwise the first bytes are still
    // open, and this word overlaps the one before it, as bytes 0 to 7 do with 5 to 12 in the case
    // of n = 20.
    if (last != 0)
    {
        Store8(d, Load8(s));
    }
}

static inline __m128i LoadSplit(const Byte* p)
{
    // The unaligned load that tolerates a cache-line split.
    return _mm_lddqu_si128(reinterpret_cast<const __m128i*>(p));
}

// A 262144-byte block takes 2048 touches at this step.
constexpr std::uint64_t StreamTouchStep = 128;

#else

// Copy of fewer than 64 bytes, forward by the bits of the count.
static inline void CopySmall(const Byte* s, Byte* d, std::uint64_t n)
{
    // i counts the bytes done so far: n = 45 goes as 32 + 8 + 4 and one single byte. Bits above 32
    // are not looked at, so n must be below 64.
    std::uint64_t i = 0;
    if (n & 32)
    {
        const std::uint64_t a = Load8(s), b = Load8(s + 8), c = Load8(s + 16), e = Load8(s + 24);
        Store8(d, a);
        Store8(d + 8, b);
        Store8(d + 16, c);
        Store8(d + 24, e);
        i = 32;
    }
    if (n & 16)
    {
        const std::uint64_t a = Load8(s + i), b = Load8(s + i + 8);
        Store8(d + i, a);
        Store8(d + i + 8, b);
        i += 16;
    }
    if (n & 8)
    {
        Store8(d + i, Load8(s + i));
        i += 8;
    }
    if (n & 4)
    {
        Store4(d + i, Load4(s + i));
        i += 4;
    }
    for (std::uint64_t j = n; j-- > i;)
    {
        d[j] = s[j];
    }
}

static inline __m128i LoadSplit(const Byte* p)
{
    return LoadU(p);
}

constexpr std::uint64_t StreamTouchStep = 64;

// Both pointers 16-byte aligned: the direction avoids the false dependency
// of a source a little behind the destination in their 4-KB page offsets.
static void CopyAligned(const Byte* s, Byte* d, std::uint64_t n)
{
    // A distance that wraps round the page shows up as a large negative offset: s at 16 and d at
    // 4080 give -4064, which is 32 ahead modulo 4096 and so goes forward.
    const std::int64_t offset = std::int64_t(reinterpret_cast<std::uintptr_t>(s) & 4095) -
                                std::int64_t(reinterpret_cast<std::uintptr_t>(d) & 4095);
    if ((offset > 0 && offset <= 160) || offset < -3936)
    {
        for (; n >= 64; n -= 64, d += 64, s += 64)
        {
            StoreA(d, LoadA(s));
            StoreA(d + 16, LoadA(s + 16));
            StoreA(d + 32, LoadA(s + 32));
            StoreA(d + 48, LoadA(s + 48));
        }
        CopySmall(s, d, n);
        return;
    }
    CopyBackwards(s, d, n);
}

#endif

// Large copies beyond the cache, dst aligned: read ahead one byte per step
// of each 256-KB block, then write it with streaming stores.
static void CopyStreaming(const Byte* s, Byte* d, std::uint64_t n)
{
    // Takes s, d and n by reference and advances them, so the calls below see just the remainder
    // of under 16 bytes.
    CopyStreamingBlocks<StreamTouchStep>(s, d, n);
    _mm_sfence();
    CopySmall(s, d, n);
}

static Byte* YVecCopyBytesKernel(const Byte* src, Byte* dst, std::uint64_t count)
{
    const Byte* s = src;
    Byte* d = dst;
    std::uint64_t n = count;
    if (n < 64)
    {
        CopySmall(s, d, n);
        return dst;
    }
    const unsigned m = unsigned(Mod16(d));
#if YVEC_LEVEL == 1
    bool stream = false;
    if (n >= YVecCopyStreamMinBytes_Sse3)
    {
        const YCpuStreamingInfo info = YCpuGetStreamingInfo();
        stream =
            YVecCopyStreams_Sse3(n, unsigned(Mod16(s)), m, info.cacheSize, info.coresPerPackage);
    }
#else
    const bool stream =
        n >= YVecCopyStreamMinBytes_Ssse3 &&
        YVecCopyStreams_Ssse3(n, unsigned(Mod16(s)), m, YCpuGetStreamingInfo().cacheSize);
#endif
    if (m)
    {
        // Writes 16 bytes but advances by k, so the next stores rewrite the m bytes in between: m
        // = 5 advances 11 and covers 5 again. d is then aligned, as StoreA and the streaming
        // stores require.
        StoreU(d, LoadU(s));
        const unsigned k = 16 - m;
        d += k;
        s += k;
        n -= k;
        if (n < 64)
        {
            CopySmall(s, d, n);
            return dst;
        }
    }
    if (stream)
    {
        CopyStreaming(s, d, n);
        return dst;
    }
    // Tested after the head, so it holds when both pointers started with the same offset within
    // 16.
    if (Mod16(s) == 0)
    {
#if YVEC_LEVEL == 1
        for (; n >= 64; n -= 64, d += 64, s += 64)
        {
            const __m128i a = LoadA(s), b = LoadA(s + 16), c = LoadA(s + 32), e = LoadA(s + 48);
            StoreA(d, a);
            StoreA(d + 16, b);
            StoreA(d + 32, c);
            StoreA(d + 48, e);
        }
        for (; n >= 16; n -= 16, d += 16, s += 16)
        {
            StoreA(d, LoadA(s));
        }
        CopySmall(s, d, n);
#else
        CopyAligned(s, d, n);
#endif
        return dst;
    }
    // Unaligned source: whole unaligned loads, never the shifted aligned
    // loads that could read outside the source.
    for (; n >= 64; n -= 64, d += 64, s += 64)
    {
        StoreA(d, LoadSplit(s));
        StoreA(d + 16, LoadSplit(s + 16));
        StoreA(d + 32, LoadSplit(s + 32));
        StoreA(d + 48, LoadSplit(s + 48));
    }
    // The loop leaves under 64 bytes, the limit CopySmall relies on.
    CopySmall(s, d, n);
    return dst;
}

#endif

} // namespace YVEC_NS
