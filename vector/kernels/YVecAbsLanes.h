#pragma once

// The traversal of the absolute-value kernels of every element type, shared by
// the float kernel and its companions. Included only by level units.

#include "vector/kernels/YVecElementwise.h"

namespace YVEC_NS
{
namespace
{

// Level 0 goes four elements at a time, levels 1-4 in blocks (16 floats, 8
// doubles, 16 int16 or 8 int32 values) with a halving tail.
template <int Block>
constexpr YVecShape kYVecAbsShape = YVEC_LEVEL == 0 ? kYVecPlainShape : YVecShape{.block = Block};

template <int ElementBytes, int Block>
inline void YVecClearBits(const void* src, void* dst, int len, __m128i keep)
{
    YVecMap<kYVecAbsShape<Block>, ElementBytes, ElementBytes>(
        YVecIntLanes([keep](__m128i x) { return _mm_and_si128(x, keep); }), len, dst,
        static_cast<const char*>(src));
}

} // namespace
} // namespace YVEC_NS
