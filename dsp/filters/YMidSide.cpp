#include "dsp/filters/YMidSide.h"

#include "dsp/filters/YProcessorFeatures.h"
#include "dsp/filters/YSseKernels.h"
#include "vector/YVecArithmetic.h"

namespace
{

void Halve(float* values, int32_t len)
{
    if (YProcessorHasSSE)
    {
        YSseScale(values, static_cast<unsigned>(len), 0.5f);
        return;
    }
    for (int32_t i = 0; i < len; ++i)
    {
        values[i] *= 0.5f;
    }
}

} // namespace

void YStereoToMidSide(float* mid, float* side, const float* left, const float* right, int32_t len)
{
    if (len < 1)
    {
        return;
    }
    if (mid != left && mid != right)
    {
        YVecAdd(left, right, mid, len);
        Halve(mid, len);
        YVecSub(right, left, side, len); // left - right
        Halve(side, len);
        return;
    }
    // The outputs take the inputs' place: read both samples before writing either.
    for (int32_t i = 0; i < len; ++i)
    {
        const float l = left[i];
        const float r = right[i];
        mid[i] = (r + l) * 0.5f;
        side[i] = (l - r) * 0.5f;
    }
}

void YMidSideToStereo(float* left, float* right, const float* mid, const float* side, int32_t len)
{
    if (len < 1)
    {
        return;
    }
    if (left != mid && left != side)
    {
        YVecAdd(mid, side, left, len);
        YVecSub(side, mid, right, len); // mid - side
        return;
    }
    for (int32_t i = 0; i < len; ++i)
    {
        const float m = mid[i];
        const float s = side[i];
        left[i] = s + m;
        right[i] = m - s;
    }
}
