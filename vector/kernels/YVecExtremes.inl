// Maximum and minimum searches over floats: the running extreme, the
// element-wise extreme in place, and the searches that also report the index
// of the first occurrence, with their entry functions.
//
// The comparisons are those of vector/kernels/YVecExtremeOps.h: the second
// operand wins on equality and on NaN. Which operand is the running value is
// fixed per level, so the operand order of every call below matters.

#include "vector/YVecExtremes.h"
#include "vector/kernels/YVecExtremeOps.h"
#include "vector/kernels/YVecKernelHelpers.h"

#include <immintrin.h>

namespace YVEC_NS
{
namespace
{

// ---------------------------------------------------------------------------
// Index searches. The running pair (m, k) starts as (src[0], 0); an element
// takes over only when it lies strictly beyond m, so the earlier of equal
// values keeps its index and a NaN element never takes over.

template <class Op> struct YIndexPair
{
    float m;
    int k;
    void Scan(const float* src, int from, int to)
    {
        for (int i = from; i < to; ++i)
        {
            const float x = YLoadFloat(src + i);
            if (Op::Beyond(x, m))
                m = x, k = i;
        }
    }
};

// Short road: value lanes and index lanes over 8 elements per iteration after
// a head that brings src + 1 to the given boundary.
template <class Op>
void YIndexSearchShort(const float* src, int len, int boundary, float* value, int* index)
{
    YIndexPair<Op> r{YLoadFloat(src), 0};
    const int h = YHeadCount(src + 1, boundary);
    int i = 1;
    if (h >= 0 && len - 1 >= h + 8)
    {
        r.Scan(src, i, i + h);
        i += h;
        const int end = i + (len - i) / 8 * 8;
        __m128 v = _mm_set1_ps(r.m);
        __m128i w = _mm_set1_epi32(r.k);
        __m128i p = _mm_setr_epi32(i, i + 1, i + 2, i + 3);
        const __m128i four = _mm_set1_epi32(4);
        for (; i < end; i += 4)
        {
            const __m128 x = _mm_load_ps(src + i);
            const __m128i take = _mm_castps_si128(Op::BeyondVec(x, v));
            w = _mm_or_si128(_mm_and_si128(take, p), _mm_andnot_si128(take, w));
            v = Op::Vec(x, v);
            p = _mm_add_epi32(p, four);
        }
        r.m = YReduceLanes<Op>(v);
        // The smallest index among the lanes that hold the extreme (compared
        // as floats). With a NaN start no lane matches and k stays 0.
        float lv[4];
        int lw[4];
        _mm_storeu_ps(lv, v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lw), w);
        int best = 2147483647;
        for (int l = 0; l < 4; ++l)
            if (lv[l] == r.m && lw[l] < best)
                best = lw[l];
        if (best != 2147483647)
            r.k = best;
    }
    r.Scan(src, i, len);
    *value = r.m;
    *index = r.k;
}

#if YVEC_LEVEL == 0

// ---------------------------------------------------------------------------
// Level 0: element first (r = op(x, r)), head to a 16-byte boundary, one
// accumulator vector over 8 elements per iteration.

// Running extreme of one kind for the element-first search.
template <class Op> struct YElementFirstAcc
{
    float r;
    __m128 v;
    void Start(float x) { r = x; }
    void Fold(float x) { r = Op::One(x, r); }
    void Spread() { v = _mm_set1_ps(r); }
    void FoldVec(__m128 x) { v = Op::Vec(x, v); }
    void Reduce() { r = YReduceLanes<Op>(v); }
};

// Minimum and maximum side by side, so that both come out of one pass.
struct YElementFirstMinMaxAcc
{
    YElementFirstAcc<YMinOp> lo;
    YElementFirstAcc<YMaxOp> hi;
    void Start(float x) { lo.Start(x), hi.Start(x); }
    void Fold(float x) { lo.Fold(x), hi.Fold(x); }
    void Spread() { lo.Spread(), hi.Spread(); }
    void FoldVec(__m128 x) { lo.FoldVec(x), hi.FoldVec(x); }
    void Reduce() { lo.Reduce(), hi.Reduce(); }
};

template <class Acc> void YElementFirstSearch(const float* src, int len, Acc& acc)
{
    acc.Start(YLoadFloat(src));
    int i = 0;
    const int h = YHeadCount(src, 16);
    if (h >= 0 && len >= h + 8)
    {
        for (; i < h; ++i)
            acc.Fold(src[i]);
        const int end = len - (len - h) % 8;
        acc.Spread();
        for (; i < end; i += 8)
        {
            acc.FoldVec(_mm_load_ps(src + i));
            acc.FoldVec(_mm_load_ps(src + i + 4));
        }
        acc.Reduce();
    }
    for (; i < len; ++i)
        acc.Fold(YLoadFloat(src + i));
}

#else

// ---------------------------------------------------------------------------
// Levels 1-4: accumulator first (r = op(r, x)).

template <class Op> float YAccumulatorFirstSearch(const float* src, int len)
{
    const float first = YLoadFloat(src);
    __m128 a = _mm_set1_ps(first);
    int i = 0;
    if (!YIsAligned(src, 4))
    {
        for (; len - i >= 4; i += 4)
            a = Op::Vec(a, _mm_loadu_ps(src + i));
        float r = YReduceLanes<Op>(a);
        for (; i < len; ++i)
            r = Op::One(r, YLoadFloat(src + i));
        return r;
    }
    // Single elements into lane 0 up to a 16-byte boundary; the other lanes
    // hold src[0], which lane 0 has already seen.
    float a0 = first;
    for (; !YIsAligned(src + i, 16); ++i)
    {
        if (i == len)
            return a0;
        a0 = Op::One(a0, src[i]);
    }
    if (i == len)
        return a0;
    a = _mm_move_ss(a, _mm_set_ss(a0));
    if (!YIsAligned(src + i, 32))
    {
        if (len - i < 4)
        {
            for (; i < len; ++i)
                a0 = Op::One(a0, src[i]);
            return a0;
        }
        a = Op::Vec(a, _mm_load_ps(src + i));
        i += 4;
    }
    __m128 b = a, c = a, d = a;
    for (; len - i >= 16; i += 16)
    {
        a = Op::Vec(a, _mm_load_ps(src + i));
        b = Op::Vec(b, _mm_load_ps(src + i + 4));
        c = Op::Vec(c, _mm_load_ps(src + i + 8));
        d = Op::Vec(d, _mm_load_ps(src + i + 12));
    }
    a = Op::Vec(a, c);
    b = Op::Vec(b, d);
    a = Op::Vec(a, b);
    for (; len - i >= 4; i += 4)
        a = Op::Vec(a, _mm_load_ps(src + i));
    float r = YReduceLanes<Op>(a);
    for (; i < len; ++i)
        r = Op::One(r, src[i]);
    return r;
}

void YVecMaxKernel(const float* src, int len, float* max)
{
    *max = YAccumulatorFirstSearch<YMaxOp>(src, len);
}

void YVecMinKernel(const float* src, int len, float* min)
{
    *min = YAccumulatorFirstSearch<YMinOp>(src, len);
}

// Both extremes, accumulator first, 8 elements per iteration with no head.
void YVecMinMaxKernel(const float* src, int len, float* min, float* max)
{
    __m128 lo = _mm_set1_ps(YLoadFloat(src));
    __m128 hi = lo;
    int i = 0;
    if (YIsAligned(src, 16))
    {
        for (; len - i >= 8; i += 8)
        {
            const __m128 x = _mm_load_ps(src + i), y = _mm_load_ps(src + i + 4);
            hi = _mm_max_ps(hi, x), lo = _mm_min_ps(lo, x);
            hi = _mm_max_ps(hi, y), lo = _mm_min_ps(lo, y);
        }
    }
    else
    {
        for (; len - i >= 8; i += 8)
        {
            const __m128 x = _mm_loadu_ps(src + i), y = _mm_loadu_ps(src + i + 4);
            hi = _mm_max_ps(hi, x), lo = _mm_min_ps(lo, x);
            hi = _mm_max_ps(hi, y), lo = _mm_min_ps(lo, y);
        }
    }
    float l[4], h[4];
    _mm_storeu_ps(l, lo);
    _mm_storeu_ps(h, hi);
    for (; i < len; ++i)
    {
        const float x = YLoadFloat(src + i);
        h[0] = YMaxOp::One(h[0], x);
        l[0] = YMinOp::One(l[0], x);
    }
    *max = YMaxOp::One(YMaxOp::One(h[3], h[1]), YMaxOp::One(h[2], h[0]));
    *min = YMinOp::One(YMinOp::One(l[3], l[1]), YMinOp::One(l[2], l[0]));
}

void YVecMaxInPlaceKernel(const float* src, float* srcDst, int len)
{
    YExtremeInPlaceKernel<YMaxOp>(src, srcDst, len);
}

// Extreme of a 16-byte-aligned block whose count is a positive multiple of 8,
// accumulator first with two accumulators.
template <class Op> float YBlockExtreme(const float* block, int count)
{
    __m128 a = _mm_load_ps(block), b = _mm_load_ps(block + 4);
    for (int j = 8; j < count; j += 8)
    {
        a = Op::Vec(a, _mm_load_ps(block + j));
        b = Op::Vec(b, _mm_load_ps(block + j + 4));
    }
    return YReduceLanes<Op>(Op::Vec(a, b));
}

void YVecBlockMaxKernel(const float* block, int count, float* result)
{
    *result = YBlockExtreme<YMaxOp>(block, count);
}

void YVecBlockMinKernel(const float* block, int count, float* result)
{
    *result = YBlockExtreme<YMinOp>(block, count);
}

// Offset of the first element of an aligned block whose bit pattern equals
// *value. The caller took the value from the block, so a match exists.
int YVecFindValueKernel(const float* block, const float* value)
{
    const __m128 v = _mm_castsi128_ps(_mm_set1_epi32(YFloatBits(*value)));
    for (int j = 0;; j += 8)
    {
        const __m128i x = _mm_load_si128(reinterpret_cast<const __m128i*>(block + j));
        const __m128i y = _mm_load_si128(reinterpret_cast<const __m128i*>(block + j + 4));
        const int mx = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(x, _mm_castps_si128(v))));
        if (mx != 0)
            return j + __builtin_ctz(mx);
        const int my = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(y, _mm_castps_si128(v))));
        if (my != 0)
            return j + 4 + __builtin_ctz(my);
    }
}

// Long road of levels 1-4: head to a 16-byte boundary, then blocks of 2,048
// elements whose extreme is found fast; only a block that moves the extreme
// is searched for its position.
template <class Op>
void YIndexSearchLong(const float* src, int len, void (*block)(const float*, int, float*),
                      float* value, int* index)
{
    YIndexPair<Op> r{YLoadFloat(src), 0};
    int i = 0;
    for (; !YIsAligned(src + i, 16); ++i)
    {
        if (i == len)
            break;
        r.Scan(src, i, i + 1);
    }
    if (i < len)
    {
        const int body = (len - i) - (len - i) % 8;
        const int full = body > 2048 ? (body - 1) / 2048 : 0;
        for (int b = 0; b <= full; ++b)
        {
            const int s = i + b * 2048;
            const int count = b < full ? 2048 : body - full * 2048;
            float bm;
            block(src + s, count, &bm);
            if (Op::Beyond(bm, r.m))
            {
                r.m = bm;
                r.k = s + YVecFindValueKernel(src + s, &r.m);
            }
        }
        r.Scan(src, i + body, len);
    }
    *value = r.m;
    *index = r.k;
}
#endif

} // namespace

} // namespace YVEC_NS

using namespace YVEC_NS;

YVecStatus YVEC_ENTRY(YVecMax)(const float* src, std::int32_t len, float* max)
{
    if (src == nullptr || max == nullptr)
        return YVecErrNullPointer;
    if (len < 1)
        return YVecErrBadSize;
#if YVEC_LEVEL == 0
    YElementFirstAcc<YMaxOp> acc;
    YElementFirstSearch(src, len, acc);
    *max = acc.r;
#else
    YVecMaxKernel(src, len, max);
#endif
    return YVecOk;
}

YVecStatus YVEC_ENTRY(YVecMin)(const float* src, std::int32_t len, float* min)
{
    if (src == nullptr || min == nullptr)
        return YVecErrNullPointer;
    if (len < 1)
        return YVecErrBadSize;
#if YVEC_LEVEL == 0
    YElementFirstAcc<YMinOp> acc;
    YElementFirstSearch(src, len, acc);
    *min = acc.r;
#else
    YVecMinKernel(src, len, min);
#endif
    return YVecOk;
}

YVecStatus YVEC_ENTRY(YVecMinMax)(const float* src, std::int32_t len, float* min, float* max)
{
    if (src == nullptr || min == nullptr || max == nullptr)
        return YVecErrNullPointer;
    if (len < 1)
        return YVecErrBadSize;
#if YVEC_LEVEL == 0
    YElementFirstMinMaxAcc acc;
    YElementFirstSearch(src, len, acc);
    *min = acc.lo.r;
    *max = acc.hi.r;
#else
    YVecMinMaxKernel(src, len, min, max);
#endif
    return YVecOk;
}

YVecStatus YVEC_ENTRY(YVecMaxInPlace)(const float* src, float* srcDst, std::int32_t len)
{
    if (src == nullptr || srcDst == nullptr)
        return YVecErrNullPointer;
    if (len < 1)
        return YVecErrBadSize;
#if YVEC_LEVEL == 0
    YExtremeInPlaceLoop<YMaxOp>(src, srcDst, len);
#else
    YVecMaxInPlaceKernel(src, srcDst, len);
#endif
    return YVecOk;
}

// Short road at level 0 and below 34 elements; from 34 on, levels 1-4 search
// 2,048-element blocks. The level-4 short road aligns to 32 bytes.
template <class Op>
static void YIndexSearch(const float* src, std::int32_t len, float* value, std::int32_t* index,
                         void (*block)(const float*, int, float*))
{
#if YVEC_LEVEL == 0
    (void)block;
    YIndexSearchShort<Op>(src, len, 16, value, index);
#else
    if (len < 34)
        YIndexSearchShort<Op>(src, len, YVEC_LEVEL == 4 ? 32 : 16, value, index);
    else
        YIndexSearchLong<Op>(src, len, block, value, index);
#endif
}

YVecStatus YVEC_ENTRY(YVecMaxIndex)(const float* src, std::int32_t len, float* max,
                                    std::int32_t* index)
{
    if (src == nullptr || max == nullptr)
        return YVecErrNullPointer;
    if (len < 1)
        return YVecErrBadSize;
    if (index == nullptr)
        return YVEC_ENTRY(YVecMax)(src, len, max);
#if YVEC_LEVEL == 0
    YIndexSearch<YMaxOp>(src, len, max, index, nullptr);
#else
    YIndexSearch<YMaxOp>(src, len, max, index, YVecBlockMaxKernel);
#endif
    return YVecOk;
}

YVecStatus YVEC_ENTRY(YVecMinIndex)(const float* src, std::int32_t len, float* min,
                                    std::int32_t* index)
{
    if (src == nullptr || min == nullptr)
        return YVecErrNullPointer;
    if (len < 1)
        return YVecErrBadSize;
    if (index == nullptr)
        return YVEC_ENTRY(YVecMin)(src, len, min);
#if YVEC_LEVEL == 0
    YIndexSearch<YMinOp>(src, len, min, index, nullptr);
#else
    YIndexSearch<YMinOp>(src, len, min, index, YVecBlockMinKernel);
#endif
    return YVecOk;
}
