/*
 * Smooths a curve with a sliding kernel, by a weighted maximum or by convolution. Both filters let
 * the convolver size its work list, fill it with an end-padded copy through Pad, and only then
 * write the destination. The list is fetched again after Prepare, since growing it may move it.
 */
#include "analyzer/YSmoothFilters.h"

#include "vector/YVecArithmetic.h"
#include "vector/YVecExtremes.h"
#include "vector/YVecMemory.h"
#include "vector/YVecScaleMix.h"

namespace
{

// padded = halfWidth x source[0], the count source values, then source[count - 1] up to
// length values.
void Pad(float* padded, const float* source, int32_t count, int32_t halfWidth, int32_t length)
{
    if (halfWidth > 0)
    {
        YVecSet(source[0], padded, halfWidth);
    }
    YVecCopy(source, padded + halfWidth, count);
    // With 1024 values and a half-width of 31, the direct length of 1086 leaves a tail of 31, and
    // the transform length of 2048 leaves 993.
    const int32_t tail = length - halfWidth - count;
    if (tail > 0)
    {
        YVecSet(source[count - 1], padded + halfWidth + count, tail);
    }
}

} // namespace

void YSmoothMaximum(YGaussianKernel& kernel, YFFTConvolver& convolver, float* destination,
                    const float* source, int32_t count)
{
    if (count < 1)
    {
        return;
    }
    const int32_t halfWidth = kernel.GetHalfWidth();
    const int32_t length = convolver.Prepare(kernel, count, false);
    // count scratch values, then the padded copy.
    float* const scratch = convolver.Work(count + length);
    float* const padded = scratch + count;
    Pad(padded, source, count, halfWidth, length);
    const float* const taps = kernel.GetTaps();
    // Starting from the first product rather than from 0 keeps the maximum right where all
    // products are negative. With a half-width of 0 this is the only product, and the loop does
    // not run.
    YVecScale(padded, taps[0], destination, count);
    for (int32_t j = 1; j <= 2 * halfWidth; ++j)
    {
        YVecScale(padded + j, taps[j], scratch, count);
        YVecMaxInPlace(scratch, destination, count);
    }
    // The taps sum to 1; scaled back by their sum, the centre tap weighs 1.
    YVecMulConstInPlace(static_cast<float>(kernel.GetSum()), destination, count);
}

void YSmoothConvolve(YGaussianKernel& kernel, YFFTConvolver& convolver, float* destination,
                     const float* source, int32_t count, bool allowTransform)
{
    if (count < 1)
    {
        return;
    }
    const int32_t halfWidth = kernel.GetHalfWidth();
    const bool transform =
        allowTransform && halfWidth >= YFFTConvolver::SmallestTransformHalfWidth;
    const int32_t length = convolver.Prepare(kernel, count, transform);
    Pad(convolver.Work(length), source, count, halfWidth, length);
    convolver.ConvolveWork(kernel, destination, count, length, transform);
}
