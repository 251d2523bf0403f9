// The element-wise minimum in place and the maximum and minimum searches over
// doubles and integers that sit beside the float search kernels at levels 1-4.
// Integer results are exact whatever the order; the double searches fold
// accumulator first like the float kernels, so their operand order decides
// signed zeros and NaN.

#include "vector/companions/YVecCompanions.h"
#include "vector/kernels/YVecExtremeOps.h"
#include "vector/kernels/YVecKernelHelpers.h"

#include <immintrin.h>

#if YVEC_BUILDS_HERE(YVecCompanionBuilds)

namespace YVEC_NS
{
namespace
{

struct YMaxDoubleOp
{
    static double One(double a, double b) { return a > b ? a : b; }
    static __m128d Vec(__m128d a, __m128d b) { return _mm_max_pd(a, b); }
};

struct YMinDoubleOp
{
    static double One(double a, double b) { return a < b ? a : b; }
    static __m128d Vec(__m128d a, __m128d b) { return _mm_min_pd(a, b); }
};

struct YMaxInt16Op
{
    static int16_t One(int16_t a, int16_t b) { return a > b ? a : b; }
    static __m128i Vec(__m128i a, __m128i b) { return _mm_max_epi16(a, b); }
};

struct YMinInt16Op
{
    static int16_t One(int16_t a, int16_t b) { return a < b ? a : b; }
    static __m128i Vec(__m128i a, __m128i b) { return _mm_min_epi16(a, b); }
};

} // namespace

// Element-wise minimum in place, the twin of the maximum in place.
void YVecMinInPlaceKernel(const float* src, float* srcDst, int len)
{
    YExtremeInPlaceKernel<YMinOp>(src, srcDst, len);
}

static inline double YLoadDouble(const double* p)
{
    double v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

// Folds one double into lane 0 of a, accumulator first.
template <class Op> static __m128d YFoldLane0(__m128d a, double x)
{
    return _mm_move_sd(a, _mm_set_sd(Op::One(_mm_cvtsd_f64(a), x)));
}

// Op(lane 1, lane 0).
template <class Op> static double YReduceDoubleLanes(__m128d a)
{
    return Op::One(_mm_cvtsd_f64(_mm_unpackhi_pd(a, a)), _mm_cvtsd_f64(a));
}

// Extreme of doubles: the first element is the start value (and is consumed
// as such when it lies 8 bytes past a 16-byte boundary), four accumulators
// over 8 doubles, then 4, 2 and a last one into lane 0.
template <class Op> static double YExtremeDouble(const double* src, int len)
{
    __m128d a = _mm_set1_pd(YLoadDouble(src));
    int i = (reinterpret_cast<uintptr_t>(src) & 15) == 8 ? 1 : 0;
    __m128d b = a, c = a, d = a;
    for (; len - i >= 8; i += 8)
    {
        a = Op::Vec(a, _mm_loadu_pd(src + i));
        b = Op::Vec(b, _mm_loadu_pd(src + i + 2));
        c = Op::Vec(c, _mm_loadu_pd(src + i + 4));
        d = Op::Vec(d, _mm_loadu_pd(src + i + 6));
    }
    a = Op::Vec(a, b);
    c = Op::Vec(c, d);
    a = Op::Vec(a, c);
    for (; len - i >= 2; i += 2)
        a = Op::Vec(a, _mm_loadu_pd(src + i));
    if (i < len)
        a = YFoldLane0<Op>(a, YLoadDouble(src + i));
    return YReduceDoubleLanes<Op>(a);
}

void YVecMaxDoubleKernel(const double* src, int len, double* max)
{
    *max = YExtremeDouble<YMaxDoubleOp>(src, len);
}

void YVecMinDoubleKernel(const double* src, int len, double* min)
{
    *min = YExtremeDouble<YMinDoubleOp>(src, len);
}

// Both extremes of doubles, 4 per iteration, the rest into lane 0.
void YVecMinMaxDoubleKernel(const double* src, int len, double* min, double* max)
{
    __m128d lo = _mm_set1_pd(YLoadDouble(src)), hi = lo;
    int i = 0;
    for (; len - i >= 4; i += 4)
    {
        const __m128d x = _mm_loadu_pd(src + i), y = _mm_loadu_pd(src + i + 2);
        hi = _mm_max_pd(hi, x), lo = _mm_min_pd(lo, x);
        hi = _mm_max_pd(hi, y), lo = _mm_min_pd(lo, y);
    }
    for (; i < len; ++i)
    {
        const double x = YLoadDouble(src + i);
        hi = YFoldLane0<YMaxDoubleOp>(hi, x);
        lo = YFoldLane0<YMinDoubleOp>(lo, x);
    }
    *max = YReduceDoubleLanes<YMaxDoubleOp>(hi);
    *min = YReduceDoubleLanes<YMinDoubleOp>(lo);
}

// Extreme and the offset of the first element with the same 64-bit pattern.
template <class Op>
static void YExtremeIndexDouble(const double* src, int len, double* result, int* index)
{
    __m128d a = _mm_set1_pd(YLoadDouble(src));
    int i = 0;
    if ((reinterpret_cast<uintptr_t>(src) & 15) == 8)
        a = YFoldLane0<Op>(a, YLoadDouble(src)), i = 1;
    __m128d b = a;
    for (; len - i >= 4; i += 4)
    {
        a = Op::Vec(a, _mm_loadu_pd(src + i));
        b = Op::Vec(b, _mm_loadu_pd(src + i + 2));
    }
    for (; i < len; ++i)
        a = YFoldLane0<Op>(a, YLoadDouble(src + i));
    const double m = YReduceDoubleLanes<Op>(Op::Vec(a, b));
    uint64_t bits;
    __builtin_memcpy(&bits, &m, sizeof bits);
    const __m128i pattern = _mm_set1_epi64x(static_cast<long long>(bits));
    int k = 0;
    if (len & 1)
    {
        uint64_t first;
        __builtin_memcpy(&first, src, sizeof first);
        if (first == bits)
        {
            *result = m, *index = 0;
            return;
        }
        k = 1;
    }
    // The value came from the array, so a match lies within it.
    for (;; k += 2)
    {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + k));
        const __m128i eq = _mm_cmpeq_epi32(x, pattern);
        const int both = _mm_movemask_pd(
            _mm_castsi128_pd(_mm_and_si128(eq, _mm_shuffle_epi32(eq, _MM_SHUFFLE(2, 3, 0, 1)))));
        if (both != 0)
        {
            *result = m, *index = k + __builtin_ctz(both);
            return;
        }
    }
}

void YVecMaxIndexDoubleKernel(const double* src, int len, double* max, int* index)
{
    YExtremeIndexDouble<YMaxDoubleOp>(src, len, max, index);
}

void YVecMinIndexDoubleKernel(const double* src, int len, double* min, int* index)
{
    YExtremeIndexDouble<YMinDoubleOp>(src, len, min, index);
}

// ---------------------------------------------------------------------------
// Integers.

static inline int16_t YLoadInt16(const int16_t* p)
{
    int16_t v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

// Reduces the eight 16-bit lanes by halves to lane 0.
template <class Op> static int16_t YReduceInt16Lanes(__m128i a)
{
    a = Op::Vec(a, _mm_unpackhi_epi64(a, a));
    a = Op::Vec(a, _mm_shufflelo_epi16(a, _MM_SHUFFLE(1, 0, 3, 2)));
    a = Op::Vec(a, _mm_shufflelo_epi16(a, _MM_SHUFFLE(2, 3, 0, 1)));
    return static_cast<int16_t>(_mm_cvtsi128_si32(a));
}

template <class Op> static int16_t YExtremeInt16(const int16_t* src, int len)
{
    if (len < 8)
    {
        // Two overlapping reads cover the short array.
        if (len >= 4)
        {
            const __m128i lo =
                _mm_loadl_epi64(static_cast<const __m128i*>(static_cast<const void*>(src)));
            const __m128i hi = _mm_loadl_epi64(
                static_cast<const __m128i*>(static_cast<const void*>(src + len - 4)));
            const __m128i v = Op::Vec(lo, hi);
            return YReduceInt16Lanes<Op>(_mm_unpacklo_epi64(v, v));
        }
        if (len >= 2)
            return Op::One(Op::One(YLoadInt16(src), YLoadInt16(src + 1)),
                           Op::One(YLoadInt16(src + len - 2), YLoadInt16(src + len - 1)));
        return YLoadInt16(src);
    }
    __m128i a = YLoad128(src);
    int i = 0;
    if ((reinterpret_cast<uintptr_t>(src) & 1) == 0)
        i = static_cast<int>(((16 - (reinterpret_cast<uintptr_t>(src) & 15)) & 15) >> 1);
    __m128i b = a, c = a, d = a;
    for (; len - i >= 32; i += 32)
    {
        a = Op::Vec(a, YLoad128(src + i));
        b = Op::Vec(b, YLoad128(src + i + 8));
        c = Op::Vec(c, YLoad128(src + i + 16));
        d = Op::Vec(d, YLoad128(src + i + 24));
    }
    for (; len - i >= 8; i += 8)
        a = Op::Vec(a, YLoad128(src + i));
    a = Op::Vec(Op::Vec(a, b), Op::Vec(c, d));
    a = Op::Vec(a, YLoad128(src + len - 8));
    return YReduceInt16Lanes<Op>(a);
}

void YVecMaxInt16Kernel(const int16_t* src, int len, int16_t* max)
{
    *max = YExtremeInt16<YMaxInt16Op>(src, len);
}

void YVecMinInt16Kernel(const int16_t* src, int len, int16_t* min)
{
    *min = YExtremeInt16<YMinInt16Op>(src, len);
}

// Both extremes of 16-bit integers, 16 per iteration; each remaining element
// goes into lane 0 of a vector whose other lanes hold src[0].
void YVecMinMaxInt16Kernel(const int16_t* src, int len, int16_t* min, int16_t* max)
{
    const int16_t first = YLoadInt16(src);
    const __m128i seed = _mm_set1_epi16(first);
    __m128i lo = seed, hi = seed;
    int i = 0;
    for (; len - i >= 16; i += 16)
    {
        const __m128i x = YLoad128(src + i), y = YLoad128(src + i + 8);
        lo = _mm_min_epi16(_mm_min_epi16(lo, x), y);
        hi = _mm_max_epi16(_mm_max_epi16(hi, x), y);
    }
    for (; i < len; ++i)
    {
        const __m128i x = _mm_insert_epi16(seed, YLoadInt16(src + i), 0);
        lo = _mm_min_epi16(lo, x);
        hi = _mm_max_epi16(hi, x);
    }
    *min = YReduceInt16Lanes<YMinInt16Op>(lo);
    *max = YReduceInt16Lanes<YMaxInt16Op>(hi);
}

// Both extremes of unsigned bytes; each remaining element is spread over
// all sixteen lanes. The lanes are halved down to two candidates.
void YVecMinMaxUInt8Kernel(const uint8_t* src, int len, uint8_t* min, uint8_t* max)
{
    __m128i lo = _mm_set1_epi8(static_cast<char>(src[0])), hi = lo;
    int i = 0;
    for (; len - i >= 16; i += 16)
    {
        const __m128i x = YLoad128(src + i);
        lo = _mm_min_epu8(lo, x);
        hi = _mm_max_epu8(hi, x);
    }
    for (; i < len; ++i)
    {
        const __m128i x = _mm_set1_epi8(static_cast<char>(src[i]));
        lo = _mm_min_epu8(lo, x);
        hi = _mm_max_epu8(hi, x);
    }
    lo = _mm_min_epu8(lo, _mm_srli_si128(lo, 8));
    lo = _mm_min_epu8(lo, _mm_srli_si128(lo, 4));
    lo = _mm_min_epu8(lo, _mm_srli_si128(lo, 2));
    hi = _mm_max_epu8(hi, _mm_srli_si128(hi, 8));
    hi = _mm_max_epu8(hi, _mm_srli_si128(hi, 4));
    hi = _mm_max_epu8(hi, _mm_srli_si128(hi, 2));
    const unsigned l = static_cast<unsigned>(_mm_cvtsi128_si32(lo)) & 0xFFFF;
    const unsigned h = static_cast<unsigned>(_mm_cvtsi128_si32(hi)) & 0xFFFF;
    *min = static_cast<uint8_t>((l & 0xFF) < (l >> 8) ? (l & 0xFF) : (l >> 8));
    *max = static_cast<uint8_t>((h & 0xFF) > (h >> 8) ? (h & 0xFF) : (h >> 8));
}

// Unsigned 16-bit comparisons from saturating subtraction:
// max(a, x) = (a - x) + x and min(a, x) = a - (a - x), each - saturating at 0.
static inline __m128i YMaxUInt16(__m128i a, __m128i x)
{
    return _mm_add_epi16(_mm_subs_epu16(a, x), x);
}

static inline __m128i YMinUInt16(__m128i a, __m128i x)
{
    return _mm_subs_epu16(a, _mm_subs_epu16(a, x));
}

void YVecMinMaxUInt16Kernel(const uint16_t* src, int len, uint16_t* min, uint16_t* max)
{
    uint16_t first;
    __builtin_memcpy(&first, src, sizeof first);
    const __m128i seed = _mm_set1_epi16(static_cast<short>(first));
    __m128i lo = seed, hi = seed;
    int i = 0;
    for (; len - i >= 16; i += 16)
    {
        const __m128i x = YLoad128(src + i), y = YLoad128(src + i + 8);
        lo = YMinUInt16(YMinUInt16(lo, x), y);
        hi = YMaxUInt16(YMaxUInt16(hi, x), y);
    }
    for (; i < len; ++i)
    {
        uint16_t v;
        __builtin_memcpy(&v, src + i, sizeof v);
        const __m128i x = _mm_insert_epi16(seed, v, 0);
        lo = YMinUInt16(lo, x);
        hi = YMaxUInt16(hi, x);
    }
    lo = YMinUInt16(lo, _mm_srli_si128(lo, 8));
    lo = YMinUInt16(lo, _mm_srli_si128(lo, 4));
    hi = YMaxUInt16(hi, _mm_srli_si128(hi, 8));
    hi = YMaxUInt16(hi, _mm_srli_si128(hi, 4));
    const unsigned l = static_cast<unsigned>(_mm_cvtsi128_si32(lo));
    const unsigned h = static_cast<unsigned>(_mm_cvtsi128_si32(hi));
    *min = static_cast<uint16_t>((l & 0xFFFF) < (l >> 16) ? (l & 0xFFFF) : (l >> 16));
    *max = static_cast<uint16_t>((h & 0xFFFF) > (h >> 16) ? (h & 0xFFFF) : (h >> 16));
}

// Signed 32-bit extremes, selected by greater-than masks.
static inline __m128i YSelectInt32(__m128i mask, __m128i ifSet, __m128i ifClear)
{
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
}

void YVecMinMaxInt32Kernel(const int32_t* src, int len, int32_t* min, int32_t* max)
{
    int32_t first;
    __builtin_memcpy(&first, src, sizeof first);
    __m128i lo = _mm_set1_epi32(first), hi = lo;
    int i = 0;
    for (; len - i >= 4; i += 4)
    {
        const __m128i x = YLoad128(src + i);
        hi = YSelectInt32(_mm_cmpgt_epi32(x, hi), x, hi);
        lo = YSelectInt32(_mm_cmpgt_epi32(lo, x), x, lo);
    }
    for (; i < len; ++i)
    {
        int32_t v;
        __builtin_memcpy(&v, src + i, sizeof v);
        const __m128i x = _mm_cvtsi32_si128(v);
        const __m128i lane0 = _mm_cvtsi32_si128(-1);
        hi = YSelectInt32(_mm_and_si128(lane0, _mm_cmpgt_epi32(x, hi)), x, hi);
        lo = YSelectInt32(_mm_and_si128(lane0, _mm_cmpgt_epi32(lo, x)), x, lo);
    }
    const __m128i hiHalf = _mm_unpackhi_epi64(hi, hi), loHalf = _mm_unpackhi_epi64(lo, lo);
    hi = YSelectInt32(_mm_cmpgt_epi32(hiHalf, hi), hiHalf, hi);
    lo = YSelectInt32(_mm_cmpgt_epi32(lo, loHalf), loHalf, lo);
    const int32_t h0 = _mm_cvtsi128_si32(hi), h1 = _mm_cvtsi128_si32(_mm_srli_si128(hi, 4));
    const int32_t l0 = _mm_cvtsi128_si32(lo), l1 = _mm_cvtsi128_si32(_mm_srli_si128(lo, 4));
    *max = h0 > h1 ? h0 : h1;
    *min = l0 < l1 ? l0 : l1;
}

// Extreme of an aligned block of 16-bit integers whose count is a positive
// multiple of 16, with two accumulators.
template <class Op> static int16_t YBlockExtremeInt16(const int16_t* block, int count)
{
    const __m128i* p = reinterpret_cast<const __m128i*>(block);
    __m128i a = _mm_load_si128(p), b = _mm_load_si128(p + 1);
    for (int j = 2; j < count / 8; j += 2)
    {
        a = Op::Vec(a, _mm_load_si128(p + j));
        b = Op::Vec(b, _mm_load_si128(p + j + 1));
    }
    return YReduceInt16Lanes<Op>(Op::Vec(a, b));
}

int16_t YVecBlockMaxInt16Kernel(const int16_t* block, int count)
{
    return YBlockExtremeInt16<YMaxInt16Op>(block, count);
}

int16_t YVecBlockMinInt16Kernel(const int16_t* block, int count)
{
    return YBlockExtremeInt16<YMinInt16Op>(block, count);
}

// Offset of the first element of an aligned block equal to value, 16 per
// step. The caller took the value from the block, so a match exists.
int YVecFindValueInt16Kernel(const int16_t* block, int16_t value)
{
    const __m128i v = _mm_set1_epi16(value);
    const __m128i* p = reinterpret_cast<const __m128i*>(block);
    for (int j = 0;; j += 2)
    {
        const int lo = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_load_si128(p + j), v));
        const int hi = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_load_si128(p + j + 1), v));
        const int both = lo | (hi << 16);
        if (both != 0)
            return j * 8 + __builtin_ctz(both) / 2;
    }
}

} // namespace YVEC_NS

#endif
