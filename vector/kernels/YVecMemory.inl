// Fill and move kernels and the entry functions of zero, fill, copy and move, compiled once
// per level (see vector/YVecLevelUnit.h). All levels leave the same bytes;
// they differ in store width and order and in the streaming roads, which
// only levels 1-4 take. Byte counts are 64-bit throughout.

#include "vector/YVecMemory.h"
#include "vector/kernels/YVecByteKernels.h"
#include "vector/kernels/YVecBytes.h"

#include <immintrin.h>

namespace YVEC_NS
{

#if YVEC_LEVEL == 0

// Writes the pattern into len 4-byte elements at any address.
static float* YVecSetKernel_Sse2(std::uint32_t pattern, float* dst, std::int32_t len)
{
    if (len <= 0)
    {
        return dst;
    }
    Byte* d = reinterpret_cast<Byte*>(dst);
    const std::uint64_t t = std::uint64_t(len) % 8;
    for (std::uint64_t groups = std::uint64_t(len) / 8; groups; --groups, d += 32)
    {
        for (int w = 0; w < 32; w += 4)
        {
            Store4(d + w, pattern);
        }
    }
    std::uint64_t rest = t;
    if ((reinterpret_cast<std::uintptr_t>(d) & 3) == 0)
    {
        const std::uint64_t q = ((16 - Mod16(d)) & 15) / 4;
        if (t >= q + 4)
        {
            for (std::uint64_t i = 0; i < q; ++i, d += 4)
            {
                Store4(d, pattern);
            }
            rest = t - q;
            const __m128i v = _mm_set1_epi32(int(pattern));
            for (; rest >= 4; rest -= 4, d += 16)
            {
                StoreA(d, v);
            }
        }
    }
    for (; rest; --rest, d += 4)
    {
        Store4(d, pattern);
    }
    return dst;
}

// Writes the value into len doubles, each as two 32-bit words, low first.
static double* YVecSetDoubleKernel_Sse2(double value, double* dst, std::int32_t len)
{
    std::uint64_t bits;
    __builtin_memcpy(&bits, &value, 8);
    const std::uint32_t lo = std::uint32_t(bits);
    const std::uint32_t hi = std::uint32_t(bits >> 32);
    Byte* d = reinterpret_cast<Byte*>(dst);
    const std::uint64_t n = len > 0 ? std::uint64_t(len) : 0;
    std::uint64_t i = 0;
    for (; i + 4 <= n; i += 4)
    {
        for (int e = 0; e < 32; e += 8)
        {
            Store4(d + 8 * i + e, lo);
            Store4(d + 8 * i + e + 4, hi);
        }
    }
    for (; i < n; ++i)
    {
        Store4(d + 8 * i, lo);
        Store4(d + 8 * i + 4, hi);
    }
    return dst;
}

// Level-0 move: byte loops, the direction chosen by the addresses.
static void YVecMoveBytesKernel(const Byte* s, Byte* d, std::uint64_t b)
{
    if (d == s)
    {
        return;
    }
    if (d > s)
    {
        for (std::uint64_t i = b; i-- > 0;)
        {
            d[i] = s[i];
        }
        return;
    }
    const std::uint64_t peel = (16 - Mod16(d)) & 15;
    if (std::uintptr_t(s - d) < b || b <= 6 || b < peel + 16)
    {
        for (std::uint64_t i = 0; i < b; ++i)
        {
            d[i] = s[i];
        }
        return;
    }
    // The ranges are apart: 16-byte pieces after the peel.
    std::uint64_t i = 0;
    for (; i < peel; ++i)
    {
        d[i] = s[i];
    }
    const std::uint64_t end = b - ((b - peel) % 16);
    const bool srcAligned = Mod16(s + peel) == 0;
    for (; i < end; i += 16)
    {
        StoreA(d + i, srcAligned ? LoadA(s + i) : LoadU(s + i));
    }
    for (; i < b; ++i)
    {
        d[i] = s[i];
    }
}

#else

// ---- Fill: one pattern into 4- or 8-byte elements at any address. ----

template <typename T> static inline T SwapHalves(T v)
{
    constexpr int Half = int(sizeof(T)) * 4;
    return T(v >> Half) | T(v << Half);
}

template <typename T> static inline void StoreT(Byte* p, T v)
{
    __builtin_memcpy(p, &v, sizeof(T));
}

template <typename T> static inline __m128i Splat(T v)
{
    if constexpr (sizeof(T) == 4)
    {
        return _mm_set1_epi32(int(v));
    }
    else
    {
        return _mm_set1_epi64x(static_cast<long long>(v));
    }
}

// Ordinary stores over bytes (a multiple of sizeof(T)) from an element-aligned
// p: one unaligned head, aligned 16-byte stores, one overlapping tail.
template <typename T> static void FillRun(Byte* p, std::uint64_t bytes, T v)
{
    if (bytes < 16)
    {
        if (sizeof(T) == 4 && bytes == 4)
        {
            StoreT(p, v);
            return;
        }
        const std::uint64_t pair = sizeof(T) == 4 ? (std::uint64_t(v) << 32) | v : v;
        Store8(p, pair);
        if (bytes == 12)
        {
            Store8(p + 4, pair);
        }
        return;
    }
    const __m128i pattern = Splat(v);
    Byte* const end = p + bytes;
    StoreU(p, pattern);
    Byte* q = p + (16 - Mod16(p));
    for (; end - q >= 64; q += 64)
    {
        StoreA(q, pattern);
        StoreA(q + 16, pattern);
        StoreA(q + 32, pattern);
        StoreA(q + 48, pattern);
    }
    for (; end - q >= 16; q += 16)
    {
        StoreA(q, pattern);
    }
    if (q < end)
    {
        StoreU(end - 16, pattern);
    }
}

template <typename T> static T* FillKernel(const T* value, T* dst, std::int32_t len)
{
    constexpr unsigned E = sizeof(T);
    constexpr unsigned H = E / 2;
    T v;
    __builtin_memcpy(&v, value, E); // once, before any store
    Byte* p = reinterpret_cast<Byte*>(dst);
    std::uint64_t n = std::uint64_t(len);
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(p);
    const bool stream = n * E > YVecFillLargeBytes &&
                        YVecFillStreams(n, unsigned(at & 15), E, YCpuGetStreamingInfo().cacheSize);
    if (at % E != 0)
    {
        if (at % H != 0)
        {
            for (std::uint64_t i = 0; i < n; ++i)
            {
                StoreT(p + i * E, v);
            }
            return dst;
        }
        // Half-aligned: the first and last elements whole, the rest as units
        // of the swapped pattern from half an element on.
        StoreT(p, v);
        StoreT(p + (n - 1) * E, v);
        if (n == 1)
        {
            return dst;
        }
        v = SwapHalves(v);
        p += H;
        n -= 1;
    }
    if (!stream)
    {
        FillRun(p, n * E, v);
        return dst;
    }
    for (; Mod16(p); p += E, --n)
    {
        StoreT(p, v);
    }
    const __m128i pattern = Splat(v);
    std::uint64_t bytes = n * E;
    for (; bytes >= 16; bytes -= 16, p += 16)
    {
        _mm_stream_si128(reinterpret_cast<__m128i*>(p), pattern);
    }
    _mm_sfence();
    for (; bytes; bytes -= E, p += E)
    {
        StoreT(p, v);
    }
    return dst;
}

static void* YVecFill32Kernel(const void* pattern, void* dst, std::int32_t count)
{
    return FillKernel(static_cast<const std::uint32_t*>(pattern), static_cast<std::uint32_t*>(dst),
                      count);
}

static float* YVecSetKernel(const float* value, float* dst, std::int32_t len)
{
    YVecFill32Kernel(value, dst, len);
    return dst;
}

static double* YVecSetDoubleKernel(const double* value, double* dst, std::int32_t len)
{
    FillKernel(reinterpret_cast<const std::uint64_t*>(value), reinterpret_cast<std::uint64_t*>(dst),
               len);
    return dst;
}

static void YVecSetKernelByValue(float value, float* dst, std::int32_t len)
{
    YVecSetKernel(&value, dst, len);
}

static void YVecSetDoubleKernelByValue(double value, double* dst, std::int32_t len)
{
    YVecSetDoubleKernel(&value, dst, len);
}

// ---- Move: overlapping ranges, no unaligned 16-byte loads. One routine
// serves levels 1-4. ----

// 16 source bytes, read whole when aligned and otherwise in the pieces that
// the source's alignment allows.
static inline __m128i LoadPieces(const Byte* s)
{
    const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(s);
    if ((a & 15) == 0)
    {
        return LoadA(s);
    }
    if ((a & 7) != 0 && (a & 3) == 0)
    {
        return _mm_set_epi32(int(Load4(s + 12)), int(Load4(s + 8)), int(Load4(s + 4)),
                             int(Load4(s)));
    }
    return _mm_set_epi64x(static_cast<long long>(Load8(s + 8)), static_cast<long long>(Load8(s)));
}

// Moves one piece of w bytes (1 to 32) at offset off: read whole, then written.
static inline void MovePiece(const Byte* s, Byte* d, std::uint64_t off, unsigned w)
{
    switch (w)
    {
    case 1:
        d[off] = s[off];
        break;
    case 2:
        Store2(d + off, Load2(s + off));
        break;
    case 4:
        Store4(d + off, Load4(s + off));
        break;
    case 8:
        Store8(d + off, Load8(s + off));
        break;
    case 16:
        StoreU(d + off, LoadPieces(s + off));
        break;
    default:
    {
        const __m128i a = LoadPieces(s + off);
        const __m128i b = LoadPieces(s + off + 16);
        StoreU(d + off, a);
        StoreU(d + off + 16, b);
        break;
    }
    }
}

// Moves the b < 64 bytes at [off, off + b) by the bits of b, in the copy
// direction.
static inline void MoveByBits(const Byte* s, Byte* d, std::uint64_t off, std::uint64_t b,
                              bool forward)
{
    if (forward)
    {
        for (unsigned w = 32; w; w >>= 1)
        {
            if (b & w)
            {
                MovePiece(s, d, off, w);
                off += w;
            }
        }
        return;
    }
    std::uint64_t end = off + b;
    for (unsigned w = 1; w <= 32; w <<= 1)
    {
        if (b & w)
        {
            end -= w;
            MovePiece(s, d, end, w);
        }
    }
}

static void YVecMoveBytesKernel(const Byte* s, Byte* d, std::uint64_t b)
{
    if (d == s)
    {
        return;
    }
    const bool forward = d < s;
    if (b < 64)
    {
        MoveByBits(s, d, 0, b, forward);
        return;
    }
    if (Mod16(s) == 0 && Mod16(d) == 0)
    {
        const std::uint64_t rest = b % 64;
        if (forward)
        {
            std::uint64_t off = 0;
            for (; off + 64 <= b; off += 64)
            {
                const __m128i x0 = LoadA(s + off), x1 = LoadA(s + off + 16);
                const __m128i x2 = LoadA(s + off + 32), x3 = LoadA(s + off + 48);
                StoreA(d + off, x0);
                StoreA(d + off + 16, x1);
                StoreA(d + off + 32, x2);
                StoreA(d + off + 48, x3);
            }
            MoveByBits(s, d, off, rest, true);
        }
        else
        {
            MoveByBits(s, d, b - rest, rest, false);
            for (std::uint64_t off = b - rest; off >= 64;)
            {
                off -= 64;
                const __m128i x0 = LoadA(s + off), x1 = LoadA(s + off + 16);
                const __m128i x2 = LoadA(s + off + 32), x3 = LoadA(s + off + 48);
                StoreA(d + off + 48, x3);
                StoreA(d + off + 32, x2);
                StoreA(d + off + 16, x1);
                StoreA(d + off, x0);
            }
        }
        return;
    }
    // Bring the destination end the copy starts from to 16 bytes, then
    // 32-byte steps with aligned stores, then the rest.
    if (forward)
    {
        const std::uint64_t head = (16 - Mod16(d)) & 15;
        MoveByBits(s, d, 0, head, true);
        std::uint64_t off = head;
        for (; off + 32 <= b; off += 32)
        {
            const __m128i a = LoadPieces(s + off);
            const __m128i c = LoadPieces(s + off + 16);
            StoreA(d + off, a);
            StoreA(d + off + 16, c);
        }
        MoveByBits(s, d, off, b - off, true);
        return;
    }
    const std::uint64_t tail = Mod16(d + b);
    MoveByBits(s, d, b - tail, tail, false);
    std::uint64_t end = b - tail;
    for (; end >= 32; end -= 32)
    {
        const __m128i a = LoadPieces(s + end - 32);
        const __m128i c = LoadPieces(s + end - 16);
        StoreA(d + end - 16, c);
        StoreA(d + end - 32, a);
    }
    MoveByBits(s, d, 0, end, false);
}

#endif

} // namespace YVEC_NS

// ---- Entry functions: test the arguments, then hand over to the kernels. ----

YVecStatus YVEC_ENTRY(YVecZero)(float* dst, std::int32_t len)
{
    if (!dst)
    {
        return YVecErrNullPointer;
    }
    if (len < 1)
    {
        return YVecErrBadSize;
    }
    YVEC_NS::YVecZeroBytesKernel(reinterpret_cast<unsigned char*>(dst), 4 * std::uint64_t(len));
    return YVecOk;
}

YVecStatus YVEC_ENTRY(YVecZeroDouble)(double* dst, std::int32_t len)
{
    if (!dst)
    {
        return YVecErrNullPointer;
    }
    if (len < 1)
    {
        return YVecErrBadSize;
    }
    YVEC_NS::YVecZeroBytesKernel(reinterpret_cast<unsigned char*>(dst), 8 * std::uint64_t(len));
    return YVecOk;
}

YVecStatus YVEC_ENTRY(YVecSet)(float value, float* dst, std::int32_t len)
{
    if (!dst)
    {
        return YVecErrNullPointer;
    }
    if (len < 1)
    {
        return YVecErrBadSize;
    }
#if YVEC_LEVEL == 0
    std::uint32_t pattern;
    __builtin_memcpy(&pattern, &value, 4);
    YVEC_NS::YVecSetKernel_Sse2(pattern, dst, len);
#else
    YVEC_NS::YVecSetKernelByValue(value, dst, len);
#endif
    return YVecOk;
}

YVecStatus YVEC_ENTRY(YVecSetDouble)(double value, double* dst, std::int32_t len)
{
    if (!dst)
    {
        return YVecErrNullPointer;
    }
    if (len < 1)
    {
        return YVecErrBadSize;
    }
#if YVEC_LEVEL == 0
    YVEC_NS::YVecSetDoubleKernel_Sse2(value, dst, len);
#else
    YVEC_NS::YVecSetDoubleKernelByValue(value, dst, len);
#endif
    return YVecOk;
}

YVecStatus YVEC_ENTRY(YVecCopy)(const float* src, float* dst, std::int32_t len)
{
    if (!src || !dst)
    {
        return YVecErrNullPointer;
    }
    if (len < 1)
    {
        return YVecErrBadSize;
    }
    YVEC_NS::YVecCopyBytesKernel(reinterpret_cast<const unsigned char*>(src),
                                 reinterpret_cast<unsigned char*>(dst), 4 * std::uint64_t(len));
    return YVecOk;
}

YVecStatus YVEC_ENTRY(YVecCopyDouble)(const double* src, double* dst, std::int32_t len)
{
    if (!src || !dst)
    {
        return YVecErrNullPointer;
    }
    if (len < 1)
    {
        return YVecErrBadSize;
    }
    YVEC_NS::YVecCopyBytesKernel(reinterpret_cast<const unsigned char*>(src),
                                 reinterpret_cast<unsigned char*>(dst), 8 * std::uint64_t(len));
    return YVecOk;
}

YVecStatus YVEC_ENTRY(YVecMove)(const float* src, float* dst, std::int32_t len)
{
    if (!src || !dst)
    {
        return YVecErrNullPointer;
    }
    if (len < 1)
    {
        return YVecErrBadSize;
    }
    YVEC_NS::YVecMoveBytesKernel(reinterpret_cast<const unsigned char*>(src),
                                 reinterpret_cast<unsigned char*>(dst), 4 * std::uint64_t(len));
    return YVecOk;
}
