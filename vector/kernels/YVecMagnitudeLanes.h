#pragma once

// The exact magnitude of one value and the smallest normal sum, shared by the
// complex magnitude kernels and their companions. Included only by level
// units.

#include "vector/kernels/YVecKernelHelpers.h"

#include <immintrin.h>

namespace YVEC_NS
{

// The level-0 result of one value: exact squares, one rounding in the sum,
// the correctly rounded root rounded once more to single.
static inline float YMagnitudeDouble(float re, float im)
{
    const double r = re, i = im;
    return static_cast<float>(YSqrtDouble(r * r + i * i));
}

// Sums below this are subnormal (or zero): the root estimate cannot take them.
static inline __m128 YNormalThreshold()
{
    return _mm_castsi128_ps(_mm_set1_epi32(0x00800000));
}

} // namespace YVEC_NS
