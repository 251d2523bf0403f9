/*
 * Resamples, normalises and measures float buffers for the generator, with the vector routines
 * doing the bulk work. The degenerate cases leave early, before anything is divided.
 */
#include "dsp/generator/YGeneratorVectorOps.h"

#include <cmath>

#include "vector/YVecArithmetic.h"
#include "vector/YVecExtremes.h"
#include "vector/YVecMemory.h"
#include "vector/YVecScaleMix.h"
#include "vector/YVecSum.h"

void YVecResampleLinear(float* destination, int32_t destinationLength, const float* source,
                        int32_t sourceLength)
{
    if (destinationLength < 1 || sourceLength < 1)
    {
        return;
    }
    if (destinationLength == 1 || sourceLength == 1)
    {
        YVecSet(source[0], destination, destinationLength);
        return;
    }
    if (destinationLength == sourceLength)
    {
        YVecCopy(source, destination, destinationLength);
        return;
    }
    // Going from 3 samples to 5 gives a step of 0.5, so the inner samples are read at 0.5, 1 and
    // 1.5.
    const double step = static_cast<double>(sourceLength - 1) / (destinationLength - 1);
    destination[0] = source[0];
    double p = 0.0;
    for (int32_t i = 1; i < destinationLength - 1; ++i)
    {
        p += step;
        int32_t j = static_cast<int32_t>(p);
        // The accumulated position may round past the last pair.
        if (j > sourceLength - 2)
        {
            j = sourceLength - 2;
        }
        const double u = p - j;
        destination[i] = static_cast<float>((1.0 - u) * source[j] + u * source[j + 1]);
    }
    // Copied rather than interpolated, so accumulated rounding cannot shift the end.
    destination[destinationLength - 1] = source[sourceLength - 1];
}

void YVecNormalizeMinMax(float* destination, const float* source, int32_t length)
{
    float low = 0.0f;
    float high = 0.0f;
    if (length >= 1)
    {
        YVecMinMax(source, length, &low, &high);
    }
    const float range = high - low;
    // A constant or empty source has no range to divide by, so the destination keeps its contents.
    if (std::fabs(range) < 1e-20f)
    {
        return;
    }
    if (destination == source)
    {
        YVecAddConstInPlace(-low, destination, length);
    }
    else
    {
        YVecAddConst(source, -low, destination, length);
    }
    // low is already subtracted: for a source from -1 to 3, the value 1 has become 2 and ends at
    // 0.5.
    const float scale = 1.0f / range;
    YVecScaleInPlace(scale, destination, length);
}

float YAbsMaxOf(const float* data, int32_t length)
{
    float peak = 0.0f; // stays 0 for a length below 1
    YVecMaxAbs(data, length, &peak);
    return peak;
}

