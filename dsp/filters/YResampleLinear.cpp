#include "dsp/filters/YResampleLinear.h"

namespace
{

// Sample j of the resampled buffer from the samples at and after position j x ratio.
float Interpolate(const float* buffer, int32_t j, double ratio)
{
    const double p = j * ratio;
    const int32_t i = static_cast<int32_t>(p);
    const double frac = p - i;
    return static_cast<float>((1.0 - frac) * buffer[i] + frac * buffer[i + 1]);
}

} // namespace

void YVecResampleLinearInPlace(float* buffer, int32_t fromLength, int32_t toLength)
{
    if (toLength <= 1 || fromLength == toLength || fromLength < 1)
    {
        return;
    }
    if (fromLength == 1)
    {
        for (int32_t j = 1; j < toLength; ++j)
        {
            buffer[j] = buffer[0];
        }
        return;
    }
    const double ratio = static_cast<double>(fromLength - 1) / (toLength - 1);
    if (fromLength < toLength)
    {
        // Stretching reads at or below j: going down never overwrites a sample still to read.
        buffer[toLength - 1] = buffer[fromLength - 1];
        for (int32_t j = toLength - 2; j >= 1; --j)
        {
            buffer[j] = Interpolate(buffer, j, ratio);
        }
        return;
    }
    // Squeezing reads at or above j: going up.
    for (int32_t j = 1; j <= toLength - 2; ++j)
    {
        buffer[j] = Interpolate(buffer, j, ratio);
    }
    buffer[toLength - 1] = buffer[fromLength - 1];
}
