#pragma once

// The traversal of the audio-path kernels (vector/kernels/YVecScaleMix.inl and YVecSum.inl):
// single elements until the first pointer is 16-byte aligned, then blocks of 16 as four
// vectors, then (with quadTail) blocks of 4, then the remaining single elements. single(i)
// handles element i, quad(i) elements i..i+3 with the first pointer aligned there; the other
// operands are loaded unaligned, which costs nothing extra on aligned data. Included only by
// level units (vector/YVecLevelUnit.h); everything here has internal linkage inside the level's
// namespace.

#if !defined(YVEC_LEVEL)
#error "vector/kernels/YVecBlockScheme.h belongs to the level units only"
#endif

#include <cstdint>

namespace YVEC_NS
{
namespace
{

template <typename Single, typename Quad>
inline void YVecRunBlocks(const float* first, unsigned len, bool quadTail, Single&& single,
                          Quad&& quad)
{
    unsigned i = 0;
    while (i < len && (reinterpret_cast<std::uintptr_t>(first + i) & 15u) != 0)
    {
        single(i++);
    }
    for (; len - i >= 16; i += 16)
    {
        quad(i);
        quad(i + 4);
        quad(i + 8);
        quad(i + 12);
    }
    if (quadTail)
    {
        for (; len - i >= 4; i += 4)
        {
            quad(i);
        }
    }
    for (; i < len; ++i)
    {
        single(i);
    }
}

} // namespace
} // namespace YVEC_NS
