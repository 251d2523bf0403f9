// The phase of real and imaginary parts held in separate arrays, beside the complex phase kernel
// of levels 1-4 and with its special cases.

#include "vector/companions/YVecCompanions.h"
#include "vector/kernels/YVecKernelHelpers.h"
#include "vector/kernels/YVecPhaseLanes.h"

#include <immintrin.h>

namespace YVEC_NS
{

#if YVEC_BUILDS_HERE(YVecCompanionBuilds)

void YVecComplexPhaseSplitKernel(const float* re, const float* im, float* dst, int len)
{
    int i = 0;
    for (; len - i >= 4; i += 4)
        _mm_storeu_ps(dst + i, YPhaseGroup(_mm_loadu_ps(re + i), _mm_loadu_ps(im + i)));
    if (i < len)
    {
        float x[4] = {1.0f, 1.0f, 1.0f, 1.0f}, y[4] = {1.0f, 1.0f, 1.0f, 1.0f}, out[4];
        __builtin_memcpy(x, re + i, sizeof(float) * (len - i));
        __builtin_memcpy(y, im + i, sizeof(float) * (len - i));
        _mm_storeu_ps(out, YPhaseGroup(_mm_loadu_ps(x), _mm_loadu_ps(y)));
        __builtin_memcpy(dst + i, out, sizeof(float) * (len - i));
    }
    YClearInvalidAndUnderflow();
}

#endif

} // namespace YVEC_NS
