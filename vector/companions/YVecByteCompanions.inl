// The byte forms of zero and copy, one per level: the level's byte kernels
// with the pointers and the count tested, and nothing for a count below 1.

#include "vector/companions/YVecCompanions.h"
#include "vector/kernels/YVecByteKernels.h"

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
