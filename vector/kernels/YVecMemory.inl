// Zero, fill, copy and move kernels with their entry functions, compiled once
// per level (see vector/YVecLevelUnit.h). All levels leave the same bytes;
// they differ in store width and order and in the streaming roads, which
// only levels 1-4 take. Byte counts are 64-bit throughout.

#include "vector/YVecMemory.h"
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
    const std::uint64_t t = n % 32;
    for (std::uint64_t groups = n / 32; groups; --groups, d += 32)
    {
        for (int w = 0; w < 32; w += 4)
        {
            Store4(d + w, 0);
        }
    }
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
            const std::uint32_t a = Load4(s + w);
            const std::uint32_t b = Load4(s + w + 4);
            Store4(d + w, a);
            Store4(d + w + 4, b);
        }
    }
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

// ---- Levels 1-4: 16-byte stores aligned to the destination, streaming
// stores for blocks beyond the cache. ----

// Zero of fewer than 16 bytes: at most two (overlapping) stores.
static inline void ZeroSmall(Byte* d, std::uint64_t n)
{
    if (n >= 8)
    {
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
        const bool stream =
            n >= YVecZeroStreamMinBytes && YVecZeroStreams(n, m, YCpuGetStreamingInfo().cacheSize);
        if (m)
        {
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
    const std::uint64_t e = (reinterpret_cast<std::uintptr_t>(d) + n) % 8;
    std::int64_t last = -1;
    for (std::int64_t off = std::int64_t(n - e) - 8; off >= 0; off -= 8)
    {
        Store8(d + off, Load8(s + off));
        last = off;
    }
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

constexpr std::uint64_t StreamTouchStep = 128;

#else

// Copy of fewer than 64 bytes, forward by the bits of the count.
static inline void CopySmall(const Byte* s, Byte* d, std::uint64_t n)
{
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
    CopySmall(s, d, n);
    return dst;
}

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

void YVEC_ENTRY(YVecZeroBytes)(std::uint8_t* dst, std::int32_t len)
{
    if (dst && len > 0)
    {
        YVEC_NS::YVecZeroBytesKernel(dst, std::uint64_t(len));
    }
}

void YVEC_ENTRY(YVecCopyBytes)(const std::uint8_t* src, std::uint8_t* dst, std::int32_t len)
{
    if (src && dst && len > 0)
    {
        YVEC_NS::YVecCopyBytesKernel(src, dst, std::uint64_t(len));
    }
}
