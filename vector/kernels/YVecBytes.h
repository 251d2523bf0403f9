#pragma once

// Byte-addressed pieces of the memory and pixel-area kernels: scalar loads
// and stores at any alignment, 16-byte vectors aligned, unaligned or
// streaming, and the two block copies both families run. Included only by
// level units (vector/YVecLevelUnit.h); everything here is static inside the
// level's namespace, so no level's copy can stand in for another's.

#if !defined(YVEC_LEVEL)
#error "vector/kernels/YVecBytes.h belongs to the level units only"
#endif

#include <immintrin.h>

#include <cstdint>

namespace YVEC_NS
{

using Byte = std::uint8_t;

static inline std::uintptr_t Mod16(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p) & 15;
}

// Scalar pieces go through memcpy so that any alignment is allowed.
static inline std::uint16_t Load2(const Byte* p)
{
    std::uint16_t v;
    __builtin_memcpy(&v, p, 2);
    return v;
}
static inline std::uint32_t Load4(const Byte* p)
{
    std::uint32_t v;
    __builtin_memcpy(&v, p, 4);
    return v;
}
static inline std::uint64_t Load8(const Byte* p)
{
    std::uint64_t v;
    __builtin_memcpy(&v, p, 8);
    return v;
}
static inline void Store2(Byte* p, std::uint16_t v)
{
    __builtin_memcpy(p, &v, 2);
}
static inline void Store4(Byte* p, std::uint32_t v)
{
    __builtin_memcpy(p, &v, 4);
}
static inline void Store8(Byte* p, std::uint64_t v)
{
    __builtin_memcpy(p, &v, 8);
}

static inline __m128i LoadA(const Byte* p)
{
    return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
}
static inline __m128i LoadU(const Byte* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
static inline void StoreA(Byte* p, __m128i v)
{
    _mm_store_si128(reinterpret_cast<__m128i*>(p), v);
}
static inline void StoreU(Byte* p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
static inline void StoreNT(Byte* p, __m128i v)
{
    _mm_stream_si128(reinterpret_cast<__m128i*>(p), v);
}

// Both pointers 16-byte aligned: n bytes copied from the end down, the odd
// pieces first, then 64-byte blocks.
static inline void CopyBackwards(const Byte* s, Byte* d, std::uint64_t n)
{
    const Byte* se = s + n;
    Byte* de = d + n;
    if (n & 1)
    {
        se -= 1;
        de -= 1;
        *de = *se;
    }
    if (n & 2)
    {
        se -= 2;
        de -= 2;
        Store2(de, Load2(se));
    }
    if (n & 4)
    {
        se -= 4;
        de -= 4;
        Store4(de, Load4(se));
    }
    if (n & 8)
    {
        se -= 8;
        de -= 8;
        Store8(de, Load8(se));
    }
    if (n & 16)
    {
        se -= 16;
        de -= 16;
        StoreA(de, LoadA(se));
    }
    if (n & 32)
    {
        se -= 32;
        de -= 32;
        StoreA(de + 16, LoadA(se + 16));
        StoreA(de, LoadA(se));
    }
    while (de > d)
    {
        se -= 64;
        de -= 64;
        const __m128i a = LoadA(se + 48), b = LoadA(se + 32), c = LoadA(se + 16), e = LoadA(se);
        StoreA(de + 48, a);
        StoreA(de + 32, b);
        StoreA(de + 16, c);
        StoreA(de, e);
    }
}

// The streaming part of a copy beyond the cache, d 16-byte aligned: each
// 256-KB block of the source is read into the cache (one byte per Touch
// bytes) and then written with streaming stores, then the rest the same way
// in 16-byte pieces. Leaves fewer than 16 bytes and no fence.
template <std::uint64_t Touch>
static inline void CopyStreamingBlocks(const Byte*& s, Byte*& d, std::uint64_t& n)
{
    constexpr std::uint64_t Block = 262144;
    for (; n >= Block; n -= Block, s += Block, d += Block)
    {
        for (std::uint64_t off = 0; off < Block; off += Touch)
        {
            (void)*static_cast<const volatile Byte*>(s + off);
        }
        for (std::uint64_t off = 0; off < Block; off += 16)
        {
            StoreNT(d + off, LoadU(s + off));
        }
    }
    for (std::int64_t off = std::int64_t(n) - std::int64_t(Touch); off >= 0;
         off -= std::int64_t(Touch))
    {
        (void)*static_cast<const volatile Byte*>(s + off);
    }
    for (; n >= 16; n -= 16, s += 16, d += 16)
    {
        StoreNT(d, LoadU(s));
    }
}

} // namespace YVEC_NS
