#pragma once

// Widening of integer lanes for the conversions to float and double, shared by
// the conversion kernels and their companions. Included only by level units.

#include "vector/kernels/YVecElementwise.h"

namespace YVEC_NS
{
namespace
{

template <int Block>
constexpr YVecShape kYVecWidenShape = YVEC_LEVEL == 0 ? kYVecPlainShape : YVecShape{.block = Block};

// The first four 16-bit lanes, sign-extended to 32 bits.
inline __m128i YVecWidenInt16(__m128i v)
{
    return _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16);
}

// The first four 8-bit lanes, sign-extended to 32 bits.
inline __m128i YVecWidenInt8(__m128i v)
{
    const __m128i bytes = _mm_unpacklo_epi8(v, v);
    return _mm_srai_epi32(_mm_unpacklo_epi16(bytes, bytes), 24);
}

} // namespace
} // namespace YVEC_NS
