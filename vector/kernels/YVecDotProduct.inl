// Dot product kernels and entries. Single-precision addition is not
// associative, so the order in which the products are summed is part of the
// result: it is fixed per level and, within a level, by the 16-byte offsets
// of the two arrays. Every accumulator lane starts at +0.0; no fused
// multiply-add and no wider accumulator is used.

#include "vector/YVecDotProduct.h"
#include "vector/kernels/YVecKernelHelpers.h"

#include <immintrin.h>

namespace YVEC_NS
{

// One product, rounded to single.
static inline float YDotTerm(const float* a, const float* b, int i)
{
    return YLoadFloat(a + i) * YLoadFloat(b + i);
}

static inline __m128 YDotTerms(const float* a, const float* b, int i)
{
    return _mm_mul_ps(_mm_loadu_ps(a + i), _mm_loadu_ps(b + i));
}

// Elements before the array reaches a 16-byte boundary (for a 4-byte-aligned
// array).
static inline int YDotPeel(const float* p)
{
    return YHeadCount(p, 16);
}

#if YVEC_LEVEL == 0

// Level 0: two accumulators over 8 products per block after a sequential
// peel that aligns src2, the tail added to the reduced sum.
static inline float YVecDotProductKernel_Sse2(const float* a, const float* b, int len)
{
    const int peel = YDotPeel(b);
    float s = 0.0f;
    if (peel < 0 || len < peel + 8)
    {
        for (int i = 0; i < len; ++i)
            s = s + YDotTerm(a, b, i);
        return s;
    }
    const int m = len - (len - peel) % 8;
    float lane0 = 0.0f;
    for (int i = 0; i < peel; ++i)
        lane0 = lane0 + YDotTerm(a, b, i);
    __m128 acc0 = _mm_set_ss(lane0), acc1 = _mm_setzero_ps();
    for (int j = peel; j < m; j += 8)
    {
        acc0 = _mm_add_ps(acc0, YDotTerms(a, b, j));
        acc1 = _mm_add_ps(acc1, YDotTerms(a, b, j + 4));
    }
    float c[4];
    _mm_storeu_ps(c, _mm_add_ps(acc0, acc1));
    s = (c[0] + c[2]) + (c[1] + c[3]);
    for (int i = m; i < len; ++i)
        s = s + YDotTerm(a, b, i);
    return s;
}

#else

namespace
{

// The sixteen lanes of levels 1-4: V[k] for k = 0..3.
struct YDotLanes
{
    __m128 v[4] = {_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()};

    // Sequential products into V0[0].
    void Peel(const float* a, const float* b, int from, int to)
    {
        float lane0 = _mm_cvtss_f32(v[0]);
        for (int i = from; i < to; ++i)
            lane0 = lane0 + YDotTerm(a, b, i);
        v[0] = _mm_move_ss(v[0], _mm_set_ss(lane0));
    }

    // Groups of 16 products while at least 16 remain; returns the next index.
    int Groups16(const float* a, const float* b, int j, int len)
    {
        for (; len - j >= 16; j += 16)
            for (int k = 0; k < 4; ++k)
                v[k] = _mm_add_ps(v[k], YDotTerms(a, b, j + 4 * k));
        return j;
    }

    // Pairs into V0[0] and V0[1], an odd last product into V0[0].
    void Pairs(const float* a, const float* b, int j, int len)
    {
        float l[4];
        _mm_storeu_ps(l, v[0]);
        for (; len - j >= 2; j += 2)
        {
            l[0] = l[0] + YDotTerm(a, b, j);
            l[1] = l[1] + YDotTerm(a, b, j + 1);
        }
        if (j < len)
            l[0] = l[0] + YDotTerm(a, b, j);
        v[0] = _mm_loadu_ps(l);
    }

    // One group of 4 into V0, then groups of 12 into V0..V2 while at least
    // 16 remain.
    int Split(const float* a, const float* b, int j, int len)
    {
        v[0] = _mm_add_ps(v[0], YDotTerms(a, b, j));
        for (j += 4; len - j >= 16; j += 12)
            for (int k = 0; k < 3; ++k)
                v[k] = _mm_add_ps(v[k], YDotTerms(a, b, j + 4 * k));
        return j;
    }

    float Reduce() const
    {
        float w[4];
        _mm_storeu_ps(w, _mm_add_ps(_mm_add_ps(v[0], v[1]), _mm_add_ps(v[2], v[3])));
        return (w[0] + w[2]) + (w[1] + w[3]);
    }
};

} // namespace

// Levels 1-4 below 16 elements: even and odd products in two sums.
static inline float YDotProductShort(const float* a, const float* b, int len)
{
    float even = 0.0f, odd = 0.0f;
    int k = 0;
    for (; k + 1 < len; k += 2)
    {
        even = even + YDotTerm(a, b, k);
        odd = odd + YDotTerm(a, b, k + 1);
    }
    if (k < len)
        odd = odd + YDotTerm(a, b, k);
    return odd + even;
}

// Level 1: peel on the alignment array (src2 unless only src1 is 4-byte
// aligned), then groups of 16.
static inline float YVecDotProductKernel_Sse3(const float* a, const float* b, int len)
{
    if (len <= 15)
        return YDotProductShort(a, b, len);
    const float* align = YIsAligned(b, 4) || !YIsAligned(a, 4) ? b : a;
    int peel = 0;
    if (!(YIsAligned(a, 16) && YIsAligned(b, 16)))
        peel = YIsAligned(align, 4) ? YDotPeel(align) : len;
    YDotLanes lanes;
    lanes.Peel(a, b, 0, peel);
    if (peel < len)
        lanes.Pairs(a, b, lanes.Groups16(a, b, peel, len), len);
    return lanes.Reduce();
}

// Levels 2-4: like level 1 when the arrays share their offset, the pair
// rule when either is not 4-byte aligned, and the split scheme of one group
// of 4 and groups of 12 when their offsets differ.
static inline float YVecDotProductKernel_Ssse3(const float* a, const float* b, int len)
{
    if (len <= 15)
        return YDotProductShort(a, b, len);
    YDotLanes lanes;
    const bool a16 = YIsAligned(a, 16), b16 = YIsAligned(b, 16);
    if (a16 && b16)
        lanes.Pairs(a, b, lanes.Groups16(a, b, 0, len), len);
    else if (!YIsAligned(a, 4) || !YIsAligned(b, 4))
        lanes.Pairs(a, b, 0, len);
    else if (a16 || b16)
        lanes.Pairs(a, b, lanes.Split(a, b, 0, len), len);
    else
    {
        const int peel = YDotPeel(b);
        lanes.Peel(a, b, 0, peel);
        if (YIsAligned(a + peel, 16))
            lanes.Pairs(a, b, lanes.Groups16(a, b, peel, len), len);
        else
            lanes.Pairs(a, b, lanes.Split(a, b, peel, len), len);
    }
    return lanes.Reduce();
}

#endif

} // namespace YVEC_NS

YVecStatus YVEC_ENTRY(YVecDotProduct)(const float* src1, const float* src2, std::int32_t len,
                                      float* result)
{
    if (src1 == nullptr || src2 == nullptr || result == nullptr)
        return YVecErrNullPointer;
    if (len < 1)
        return YVecErrBadSize;
#if YVEC_LEVEL == 0
    *result = YVEC_NS::YVecDotProductKernel_Sse2(src1, src2, len);
#elif YVEC_LEVEL == 1
    *result = YVEC_NS::YVecDotProductKernel_Sse3(src1, src2, len);
#else
    *result = YVEC_NS::YVecDotProductKernel_Ssse3(src1, src2, len);
#endif
    return YVecOk;
}
