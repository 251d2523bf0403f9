// Copy and fill of 4-byte pixel areas, compiled once per level (see
// vector/YVecLevelUnit.h). Level 0 moves bytes row by row. Levels 1 to 4 merge
// contiguous rows into one run and share three routines, each defined in the
// unit of the lowest level whose instructions it needs: the level-1 copy row
// and the fill row (SSE3) and the area copy of levels 2 to 4 (SSSE3).

#include "vector/YImage32.h"
#include "vector/kernels/YVecBytes.h"

#include <immintrin.h>

namespace YVEC_NS
{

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

#if YVEC_BUILDS_HERE(YImageRowBuilds)

// ---- Level 1's copy row and the fill row of levels 1 to 4. ----

void YVEC_ENTRY(YImageCopyRow)(const std::uint8_t* src, std::uint8_t* dst, std::uint64_t count,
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

void YVEC_ENTRY(YImageFillRow)(const std::uint8_t* pattern, std::uint8_t* dst, std::uint64_t count,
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

#if YVEC_BUILDS_HERE(YImageCopyAreaBuilds)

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
            // The destination 1 to 160 bytes ahead of the source in their
            // 4-KB page offsets: copying from the end avoids the false
            // dependency of loads on the stores just made.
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
    for (; n && Mod16(d); --n)
    {
        *d++ = *s++;
    }
    CopyStreamingBlocks<64>(s, d, n);
    for (; n; --n)
    {
        *d++ = *s++;
    }
}

} // namespace YVEC_NS

void YVEC_ENTRY(YImageCopyArea)(const std::uint8_t* src, std::int32_t srcStep, std::uint8_t* dst,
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
        YVEC_ENTRY(YImageCopyRow)(s, d, std::uint64_t(rows.rowBytes), streaming);
        if (++row == rows.count)
        {
            break;
        }
        s += srcStep;
        d += dstStep;
    }
#else
    YVEC_SERVING(YVecSlots(YImageCopyAreaFamily()))
    (src, srcStep, dst, dstStep, area.rowBytes, size.height);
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
        YVEC_SERVING(YVecSlots(YImageFillRowFamily()))
        (pattern, d, std::uint64_t(rows.rowBytes), streaming);
        if (++row == rows.count)
        {
            break;
        }
        d += dstStep;
    }
    return YVecOk;
}

#endif
