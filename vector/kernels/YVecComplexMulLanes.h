#pragma once

// The complex product of levels 1-4, two pairs per vector, shared by the
// complex multiply kernel and its in-place companion. Included only by level
// units; everything has internal linkage.

#include "vector/kernels/YVecElementwise.h"

#if YVEC_LEVEL >= 1

namespace YVEC_NS
{
namespace
{

// Two pairs per vector: (ar br, ai br) and (ai bi, ar bi), then subtract in the even lanes and
// add in the odd ones.
inline __m128 YVecComplexMulLanes(__m128 a, __m128 b)
{
    const __m128 swapped = _mm_shuffle_ps(a, a, _MM_SHUFFLE(2, 3, 0, 1));
    return _mm_addsub_ps(_mm_mul_ps(a, _mm_moveldup_ps(b)),
                         _mm_mul_ps(swapped, _mm_movehdup_ps(b)));
}

constexpr YVecShape kYVecComplexShape{.block = 4, .halvingTail = false, .singlesBelow = 5};

} // namespace
} // namespace YVEC_NS

#endif
