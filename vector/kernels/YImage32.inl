// Copy and fill of 4-byte pixel areas, compiled once per level (see
// vector/YVecLevelUnit.h). Level 0 moves bytes row by row. Levels 1 to 4 merge
// contiguous rows into one run and share three routines, each defined in the
// unit of the lowest level whose instructions it needs: the level-1 copy row
// and the fill row (SSE3) and the area copy of levels 2 to 4 (SSSE3).

#include "vector/YImage32.h"

#include <immintrin.h>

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

static inline YVecStatus CheckArea(const void* first, const void* second, YImageSize size)
{
    if (!first || !second)
    {
        return YVecErrNullPointer;
    }
    if (size.width < 1 || size.height < 1)
    {
        return YVecErrBadSize;
    }
    return YVecOk;
}

// Rows are walked with the pointers advanced between rows only, so a negative
// step never forms an address before the area.
struct Rows
{
    std::int64_t rowBytes;
    std::int64_t count;
};

static inline Rows AreaRows(YImageSize size)
{
    return {std::int64_t(size.width) * 4, size.height};
}

// Contiguous rows form one run; the comparison is signed, so a negative step
// never merges.
static inline Rows MergeRows(Rows rows, bool contiguous)
{
    return contiguous ? Rows{rows.rowBytes * rows.count, 1} : rows;
}

} // namespace YVEC_NS

#if YVEC_LEVEL == 1

// ---- Level 1's copy row and the fill row of levels 1 to 4. ----

void YImageCopyRow_Sse3(const std::uint8_t* src, std::uint8_t* dst, std::uint64_t count,
                        bool streaming)
{
    using namespace YVEC_NS;
    const Byte* s = src;
    Byte* d = dst;
    std::uint64_t n = count;
    if (n >= 64)
    {
        if (const std::uintptr_t m = Mod16(d))
        {
            // The next block overlaps the bytes just copied.
            StoreU(d, LoadU(s));
            const std::uintptr_t k = 16 - m;
            d += k;
            s += k;
            n -= k;
        }
        if (streaming)
        {
            for (; n >= 64; n -= 64, s += 64, d += 64)
            {
                const __m128i a = LoadU(s), b = LoadU(s + 16), c = LoadU(s + 32), e = LoadU(s + 48);
                StoreNT(d, a);
                StoreNT(d + 16, b);
                StoreNT(d + 32, c);
                StoreNT(d + 48, e);
            }
            _mm_sfence();
        }
        else if (Mod16(s) == 0)
        {
            for (; n >= 64; n -= 64, s += 64, d += 64)
            {
                const __m128i a = LoadA(s), b = LoadA(s + 16), c = LoadA(s + 32), e = LoadA(s + 48);
                StoreA(d, a);
                StoreA(d + 16, b);
                StoreA(d + 32, c);
                StoreA(d + 48, e);
            }
        }
        else if ((reinterpret_cast<std::uintptr_t>(s) & 7) == 0)
        {
            // Two 8-byte loads per 16 bytes never split a cache line.
            for (; n >= 64; n -= 64, s += 64, d += 64)
            {
                for (int w = 0; w < 64; w += 16)
                {
                    const __m128d lo = _mm_load_sd(reinterpret_cast<const double*>(s + w));
                    const __m128d both =
                        _mm_loadh_pd(lo, reinterpret_cast<const double*>(s + w + 8));
                    StoreA(d + w, _mm_castpd_si128(both));
                }
            }
        }
        else
        {
            for (; n >= 64; n -= 64, s += 64, d += 64)
            {
                const __m128i a = _mm_lddqu_si128(reinterpret_cast<const __m128i*>(s));
                const __m128i b = _mm_lddqu_si128(reinterpret_cast<const __m128i*>(s + 16));
                const __m128i c = _mm_lddqu_si128(reinterpret_cast<const __m128i*>(s + 32));
                const __m128i e = _mm_lddqu_si128(reinterpret_cast<const __m128i*>(s + 48));
                StoreA(d, a);
                StoreA(d + 16, b);
                StoreA(d + 32, c);
                StoreA(d + 48, e);
            }
        }
    }
    for (; n >= 8; n -= 8, s += 8, d += 8)
    {
        Store8(d, Load8(s));
    }
    if (n >= 4)
    {
        Store4(d, Load4(s));
        n -= 4;
        s += 4;
        d += 4;
    }
    if (n >= 2)
    {
        Store2(d, Load2(s));
        n -= 2;
        s += 2;
        d += 2;
    }
    if (n)
    {
        *d = *s;
    }
}

void YImageFillRow_Sse3(const std::uint8_t* pattern, std::uint8_t* dst, std::uint64_t count,
                        bool streaming)
{
    using namespace YVEC_NS;
    Byte* d = dst;
    Byte* const end = dst + count;
    std::uint64_t n = count;
    __m128i v = LoadU(pattern);
    if (n >= 64)
    {
        if (const std::uintptr_t m = Mod16(d))
        {
            StoreU(d, v);
            const std::uintptr_t k = 16 - m;
            d += k;
            n -= k;
            // Keeps the value's bytes in phase with the row start.
            v = LoadU(pattern + k);
        }
        if (streaming)
        {
            for (; n >= 64; n -= 64, d += 64)
            {
                StoreNT(d, v);
                StoreNT(d + 16, v);
                StoreNT(d + 32, v);
                StoreNT(d + 48, v);
            }
            _mm_sfence();
        }
        else
        {
            for (; n >= 64; n -= 64, d += 64)
            {
                StoreA(d, v);
                StoreA(d + 16, v);
                StoreA(d + 32, v);
                StoreA(d + 48, v);
            }
        }
    }
    if (n >= 16)
    {
        StoreU(d, v);
        d += 16;
        if (n > 32)
        {
            StoreU(d, v);
            d += 16;
        }
        if (n > 48)
        {
            StoreU(d, v);
            d += 16;
        }
    }
    // At most 16 bytes are left: whole pixels placed back from the row's end,
    // in phase with its start; the first may rewrite bytes already written.
    const std::uint32_t value = Load4(pattern);
    for (Byte* q = end; q > d;)
    {
        q -= 4;
        Store4(q, value);
    }
}

#endif

#if YVEC_LEVEL == 2

// ---- The area copy of levels 2 to 4. ----

namespace YVEC_NS
{

// A row of fewer than 64 bytes, by the bits of its length.
static void CopyShortRow(const Byte* s, Byte* d, std::uint64_t n)
{
    std::uint64_t i = 0;
    for (std::uint64_t w = 32; w >= 8; w >>= 1)
    {
        if (n & w)
        {
            for (const std::uint64_t end = i + w; i < end; i += 8)
            {
                Store8(d + i, Load8(s + i));
            }
        }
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

// The last bytes of a row (fewer than 64), forwards by the bits of the count.
static void CopyTail(const Byte* s, Byte* d, std::uint64_t n)
{
    if (n & 32)
    {
        const __m128i a = LoadU(s), b = LoadU(s + 16);
        StoreU(d, a);
        StoreU(d + 16, b);
        s += 32;
        d += 32;
    }
    if (n & 16)
    {
        StoreU(d, LoadU(s));
        s += 16;
        d += 16;
    }
    if (n & 8)
    {
        Store8(d, Load8(s));
        s += 8;
        d += 8;
    }
    if (n & 4)
    {
        Store4(d, Load4(s));
        s += 4;
        d += 4;
    }
    if (n & 2)
    {
        Store2(d, Load2(s));
        s += 2;
        d += 2;
    }
    if (n & 1)
    {
        *d = *s;
    }
}

// Both pointers 16-byte aligned, the destination 1 to 160 bytes ahead of the
// source in their 4-KB page offsets: copying from the end avoids the false
// dependency of loads on the stores just made.
static void CopyBackwards(const Byte* s, Byte* d, std::uint64_t n)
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

// Source O bytes past a 16-byte boundary (O = 4, 8 or 12), destination
// aligned: 64 bytes from five aligned loads joined pairwise. Keeping 16 bytes
// in reserve keeps the last aligned load inside the row.
template <int O> static void CopyJoined(const Byte*& s, Byte*& d, std::uint64_t& n)
{
    for (; n >= 80; n -= 64, s += 64, d += 64)
    {
        const Byte* base = s - O;
        const __m128i b0 = LoadA(base), b1 = LoadA(base + 16), b2 = LoadA(base + 32),
                      b3 = LoadA(base + 48), b4 = LoadA(base + 64);
        StoreA(d, _mm_alignr_epi8(b1, b0, O));
        StoreA(d + 16, _mm_alignr_epi8(b2, b1, O));
        StoreA(d + 32, _mm_alignr_epi8(b3, b2, O));
        StoreA(d + 48, _mm_alignr_epi8(b4, b3, O));
    }
}

// One row of at least 64 bytes with ordinary stores.
static void CopyRow(const Byte* s, Byte* d, std::uint64_t n)
{
    if (const std::uintptr_t m = Mod16(d))
    {
        StoreU(d, LoadU(s));
        const std::uintptr_t k = 16 - m;
        s += k;
        d += k;
        n -= k;
        if (n < 64)
        {
            CopyTail(s, d, n);
            return;
        }
    }
    const std::uintptr_t offset = Mod16(s);
    if (offset == 0)
    {
        const std::int64_t gap = std::int64_t(reinterpret_cast<std::uintptr_t>(s) & 4095) -
                                 std::int64_t(reinterpret_cast<std::uintptr_t>(d) & 4095);
        if (gap >= 3936 || (gap >= -160 && gap < 0))
        {
            CopyBackwards(s, d, n);
            return;
        }
        for (; n >= 64; n -= 64, s += 64, d += 64)
        {
            const __m128i a = LoadA(s), b = LoadA(s + 16), c = LoadA(s + 32), e = LoadA(s + 48);
            StoreA(d, a);
            StoreA(d + 16, b);
            StoreA(d + 32, c);
            StoreA(d + 48, e);
        }
        CopyTail(s, d, n);
        return;
    }
    if ((offset & 3) == 0)
    {
        StoreA(d, LoadU(s));
        s += 16;
        d += 16;
        n -= 16;
        if (offset == 4)
        {
            CopyJoined<4>(s, d, n);
        }
        else if (offset == 8)
        {
            CopyJoined<8>(s, d, n);
        }
        else
        {
            CopyJoined<12>(s, d, n);
        }
    }
    for (; n >= 64; n -= 64, s += 64, d += 64)
    {
        const __m128i a = LoadU(s), b = LoadU(s + 16), c = LoadU(s + 32), e = LoadU(s + 48);
        StoreA(d, a);
        StoreA(d + 16, b);
        StoreA(d + 32, c);
        StoreA(d + 48, e);
    }
    CopyTail(s, d, n);
}

// One row beyond the cache: each 256-KB block of the source is read into the
// cache (one byte per 64-byte line) and then written with streaming stores.
// The caller fences after the last row.
static void CopyRowStreaming(const Byte* s, Byte* d, std::uint64_t n)
{
    constexpr std::uint64_t Block = 262144;
    constexpr std::uint64_t Line = 64;
    for (; n && Mod16(d); --n)
    {
        *d++ = *s++;
    }
    for (; n >= Block; n -= Block, s += Block, d += Block)
    {
        for (std::uint64_t off = 0; off < Block; off += Line)
        {
            (void)*static_cast<const volatile Byte*>(s + off);
        }
        for (std::uint64_t off = 0; off < Block; off += 16)
        {
            StoreNT(d + off, LoadU(s + off));
        }
    }
    for (std::int64_t off = std::int64_t(n) - std::int64_t(Line); off >= 0;
         off -= std::int64_t(Line))
    {
        (void)*static_cast<const volatile Byte*>(s + off);
    }
    for (; n >= 16; n -= 16, s += 16, d += 16)
    {
        StoreNT(d, LoadU(s));
    }
    for (; n; --n)
    {
        *d++ = *s++;
    }
}

} // namespace YVEC_NS

void YImageCopyArea_Ssse3(const std::uint8_t* src, std::int32_t srcStep, std::uint8_t* dst,
                          std::int32_t dstStep, std::int64_t rowBytes, std::int32_t height)
{
    using namespace YVEC_NS;
    const Rows rows = MergeRows({rowBytes, height}, srcStep == rowBytes && dstStep == rowBytes);
    const std::uint64_t n = std::uint64_t(rows.rowBytes);
    void (*const copyRow)(const Byte*, Byte*, std::uint64_t) =
        n < 64                                                                   ? CopyShortRow
        : YImageCopyAreaStreams(std::uint64_t(rowBytes) * std::uint64_t(height)) ? CopyRowStreaming
                                                                                 : CopyRow;
    const Byte* s = src;
    Byte* d = dst;
    for (std::int64_t row = 0;;)
    {
        copyRow(s, d, n);
        if (++row == rows.count)
        {
            break;
        }
        s += srcStep;
        d += dstStep;
    }
    if (copyRow == CopyRowStreaming)
    {
        _mm_sfence();
    }
}

#endif

// ---- The entries. ----

#if YVEC_LEVEL == 0

YVecStatus YVEC_ENTRY(YImageCopy32)(const std::uint8_t* src, std::int32_t srcStep,
                                    std::uint8_t* dst, std::int32_t dstStep, YImageSize size)
{
    using namespace YVEC_NS;
    if (const YVecStatus status = CheckArea(dst, src, size))
    {
        return status;
    }
    const Rows rows = AreaRows(size);
    const Byte* s = src;
    Byte* d = dst;
    for (std::int64_t row = 0;;)
    {
        for (std::int64_t i = 0; i < rows.rowBytes; ++i)
        {
            d[i] = s[i];
        }
        if (++row == rows.count)
        {
            break;
        }
        s += srcStep;
        d += dstStep;
    }
    return YVecOk;
}

YVecStatus YVEC_ENTRY(YImageSet32)(const std::uint8_t* value, std::uint8_t* dst,
                                   std::int32_t dstStep, YImageSize size)
{
    using namespace YVEC_NS;
    if (const YVecStatus status = CheckArea(value, dst, size))
    {
        return status;
    }
    const Rows rows = AreaRows(size);
    Byte* d = dst;
    for (std::int64_t row = 0;;)
    {
        for (std::int64_t i = 0; i < rows.rowBytes; i += 4)
        {
            d[i] = value[0];
            d[i + 1] = value[1];
            d[i + 2] = value[2];
            d[i + 3] = value[3];
        }
        if (++row == rows.count)
        {
            break;
        }
        d += dstStep;
    }
    return YVecOk;
}

#else

YVecStatus YVEC_ENTRY(YImageCopy32)(const std::uint8_t* src, std::int32_t srcStep,
                                    std::uint8_t* dst, std::int32_t dstStep, YImageSize size)
{
    using namespace YVEC_NS;
    if (const YVecStatus status = CheckArea(dst, src, size))
    {
        return status;
    }
    const Rows area = AreaRows(size);
#if YVEC_LEVEL == 1
    const bool streaming =
        std::uint64_t(area.rowBytes * area.count) > YImageCopyStreamAboveBytes_Sse3;
    const Rows rows = MergeRows(area, srcStep == area.rowBytes && dstStep == area.rowBytes);
    const Byte* s = src;
    Byte* d = dst;
    for (std::int64_t row = 0;;)
    {
        YImageCopyRow_Sse3(s, d, std::uint64_t(rows.rowBytes), streaming);
        if (++row == rows.count)
        {
            break;
        }
        s += srcStep;
        d += dstStep;
    }
#else
    YImageCopyArea_Ssse3(src, srcStep, dst, dstStep, area.rowBytes, size.height);
#endif
    return YVecOk;
}

YVecStatus YVEC_ENTRY(YImageSet32)(const std::uint8_t* value, std::uint8_t* dst,
                                   std::int32_t dstStep, YImageSize size)
{
    using namespace YVEC_NS;
    if (const YVecStatus status = CheckArea(value, dst, size))
    {
        return status;
    }
    const Rows area = AreaRows(size);
    const Rows rows = MergeRows(area, dstStep == area.rowBytes);
    const bool streaming = YImageFillStreams(std::uint64_t(area.rowBytes * area.count));
    alignas(16) Byte pattern[32];
    for (int i = 0; i < 32; ++i)
    {
        pattern[i] = value[i & 3];
    }
    Byte* d = dst;
    for (std::int64_t row = 0;;)
    {
        YImageFillRow_Sse3(pattern, d, std::uint64_t(rows.rowBytes), streaming);
        if (++row == rows.count)
        {
            break;
        }
        d += dstStep;
    }
    return YVecOk;
}

#endif
