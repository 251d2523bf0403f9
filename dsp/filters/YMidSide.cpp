#include "dsp/filters/YMidSide.h"

#include "vector/YVecArithmetic.h"
#include "vector/YVecScaleMix.h"

void YStereoToMidSide(float* mid, float* side, const float* left, const float* right, int32_t len)
{
    if (len < 1)
    {
        return;
    }
    // Each channel is halved before the two are added, so that loud channels near the float
    // limit give a finite mid and side. Halving is exact for all but subnormal values: for
    // every other pair this gives the halved sum and difference bit for bit.
    if (mid != left && mid != right)
    {
        YVecMix(left, 0.5f, right, 0.5f, mid, len);
        YVecMix(left, 0.5f, right, -0.5f, side, len);
        return;
    }
    // The outputs take the inputs' place: read both samples before writing either.
    for (int32_t i = 0; i < len; ++i)
    {
        const float l = left[i] * 0.5f;
        const float r = right[i] * 0.5f;
        mid[i] = l + r;
        side[i] = l - r;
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
