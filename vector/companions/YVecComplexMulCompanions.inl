// The complex product in place, beside the complex multiply kernel of levels 1-4.

#include "vector/companions/YVecCompanions.h"
#include "vector/kernels/YVecComplexMulLanes.h"

namespace YVEC_NS
{

#if YVEC_BUILDS_HERE(YVecCompanionBuilds)

void YVecComplexMulInPlaceKernel(const float* src, float* srcDst, int len)
{
    YVecMap<kYVecComplexShape, 8, 8>(YVecFloatLanes(YVecComplexMulLanes), len, srcDst, srcDst, src);
}

#endif

} // namespace YVEC_NS
