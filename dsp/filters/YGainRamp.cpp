/*
 * Multiplies a block of samples by a constant or linearly changing gain.
 */
#include "dsp/filters/YGainRamp.h"

#include <cmath>

#include "vector/YVecMemory.h"
#include "vector/YVecScaleMix.h"

void YApplyGainRamp(float* dst, const float* src, int32_t len, float g, float step)
{
    if (len < 1)
    {
        return;
    }
    if (std::abs(step) < 1e-20f)
    {
        if (std::abs(g - 1.0f) >= 1e-20f)
        {
            YVecScale(src, g, dst, len);
        }
        else if (dst != src)
        {
            YVecCopy(src, dst, len);
        }
        return;
    }
    for (int32_t i = 0; i < len; ++i)
    {
        // Each gain comes from the index: g = 0 and step = 0.001 give 0.5 at i = 500.
        dst[i] = src[i] * (g + static_cast<float>(i) * step);
    }
}
