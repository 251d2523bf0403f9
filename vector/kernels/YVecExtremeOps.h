#pragma once

// The comparisons of the float searches and the element-wise extreme in
// place, shared by the search kernels and the minimum-in-place companion.
// Included only by level units; everything has internal linkage.
//
// The two comparisons are max(a, b) = a > b ? a : b and min(a, b) = a < b ? a
// : b, which is exactly what maxps/minps compute: the second operand wins on
// equality (+0 against -0) and on NaN.

#include "vector/kernels/YVecKernelHelpers.h"

#include <immintrin.h>

namespace YVEC_NS
{
namespace
{

struct YMaxOp
{
    static float One(float a, float b) { return a > b ? a : b; }
    static __m128 Vec(__m128 a, __m128 b) { return _mm_max_ps(a, b); }
    // x lies strictly beyond m: x takes over a running (value, index) pair.
    static bool Beyond(float x, float m) { return x > m; }
    static __m128 BeyondVec(__m128 x, __m128 m) { return _mm_cmpgt_ps(x, m); }
};

struct YMinOp
{
    static float One(float a, float b) { return a < b ? a : b; }
    static __m128 Vec(__m128 a, __m128 b) { return _mm_min_ps(a, b); }
    static bool Beyond(float x, float m) { return x < m; }
    static __m128 BeyondVec(__m128 x, __m128 m) { return _mm_cmplt_ps(x, m); }
};

// Lane reduction shared by the level-0 searches and the level 1-4 kernels:
// op(op(a[0], a[2]), op(a[1], a[3])).
template <class Op> float YReduceLanes(__m128 a)
{
    float l[4];
    _mm_storeu_ps(l, a);
    return Op::One(Op::One(l[0], l[2]), Op::One(l[1], l[3]));
}

// Element-wise extreme in place, src first: srcDst keeps its value on
// equality and whenever either element is NaN.
template <class Op> void YExtremeInPlaceLoop(const float* src, float* srcDst, int n)
{
    for (int i = 0; i < n; ++i)
        YStoreFloat(srcDst + i, Op::One(YLoadFloat(src + i), YLoadFloat(srcDst + i)));
}

template <class Op>
void YExtremeInPlaceVectors(const float* src, float* srcDst, int n, bool aligned)
{
    for (int j = 0; j < n; j += 4)
    {
        const __m128 v = Op::Vec(_mm_loadu_ps(src + j), _mm_loadu_ps(srcDst + j));
        if (aligned)
            _mm_store_ps(srcDst + j, v);
        else
            _mm_storeu_ps(srcDst + j, v);
    }
}

template <class Op> void YExtremeInPlaceKernel(const float* src, float* srcDst, int len)
{
    if (!YIsAligned(srcDst, 4))
    {
        YExtremeInPlaceLoop<Op>(src, srcDst, len);
        return;
    }
    // Peel to a 16-byte boundary of srcDst only when there are enough
    // elements; the element-wise result does not depend on the blocking.
    const int k = YHeadCount(srcDst, 16);
    if (len >= k)
    {
        YExtremeInPlaceLoop<Op>(src, srcDst, k);
        src += k, srcDst += k, len -= k;
    }
    const bool aligned = YIsAligned(srcDst, 16);
    int i = 0;
    for (; len - i >= 32; i += 32)
        YExtremeInPlaceVectors<Op>(src + i, srcDst + i, 32, aligned);
    for (int block = 16; block >= 4; block /= 2)
        if (len - i >= block)
        {
            YExtremeInPlaceVectors<Op>(src + i, srcDst + i, block, aligned);
            i += block;
        }
    YExtremeInPlaceLoop<Op>(src + i, srcDst + i, len - i);
}

} // namespace
} // namespace YVEC_NS
