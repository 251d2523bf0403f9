#include "dsp/spectral/YFFTConvolver.h"

#include <algorithm>
#include <bit>

#include "foundation/YException.h"
#include "foundation/YTranslate.h"
#include "vector/YVecArithmetic.h"
#include "vector/YVecComplexMul.h"
#include "vector/YVecMemory.h"
#include "vector/YVecScaleMix.h"

namespace
{

// The largest transform the vector library sets up.
constexpr int64_t LargestLength = int64_t{1} << 27;

// dst[i] = source[(start + i) mod length] for count values; start lies in 0..length - 1.
void CopyCircular(float* dst, const float* source, int32_t length, int32_t start, int32_t count)
{
    while (count > 0)
    {
        const int32_t run = std::min(count, length - start);
        YVecCopy(source + start, dst, run);
        dst += run;
        count -= run;
        start = 0;
    }
}

} // namespace

YFFTConvolver::YFFTConvolver()
{
    // The inverse divides by the size; no further factor.
    m_fft.scaledInverse = true;
    m_fft.factor = 1.0f;
}

float* YFFTConvolver::Work(int32_t length)
{
    if (m_work.Capacity() < length)
    {
        m_work.Grow(length);
    }
    return m_work.Data();
}

int32_t YFFTConvolver::Prepare(YGaussianKernel& kernel, int32_t count, bool useTransform)
{
    const int32_t halfWidth = kernel.GetHalfWidth();
    const int64_t padded = int64_t{count} + 2 * int64_t{halfWidth};
    if (padded > LargestLength)
    {
        throw YException(YTranslate("Out of memory."));
    }
    if (!useTransform)
    {
        Work(static_cast<int32_t>(padded));
        return static_cast<int32_t>(padded);
    }
    const int32_t length = static_cast<int32_t>(std::bit_ceil(static_cast<uint64_t>(padded)));
    Work(length);
    if (kernel.GetPosition() != length || m_preparedKernel != &kernel ||
        m_preparedGeneration != kernel.GetGeneration() || m_preparedLength != length)
    {
        m_fft.Setup(length);
        m_kernelSpectrum.Grow(length);
        float* const spectrum = m_kernelSpectrum.Data();
        const int32_t taps = kernel.GetTapCount();
        YVecCopy(kernel.GetTaps(), spectrum, taps);
        if (length > taps)
        {
            YVecZero(spectrum + taps, length - taps);
        }
        m_fft.Forward(spectrum);
        YVecAddConstInPlace(1e-15f, spectrum, length);
        kernel.SetPosition(length);
        m_preparedKernel = &kernel;
        m_preparedGeneration = kernel.GetGeneration();
        m_preparedLength = length;
    }
    return length;
}

void YFFTConvolver::ConvolveWork(const YGaussianKernel& kernel, float* destination, int32_t count,
                                 int32_t length, bool useTransform)
{
    float* const padded = m_work.Data();
    const int32_t halfWidth = kernel.GetHalfWidth();
    const float* const taps = kernel.GetTaps();
    if (!useTransform)
    {
        YVecScale(padded, taps[0], destination, count);
        for (int32_t j = 1; j <= 2 * halfWidth; ++j)
        {
            YVecAddScaled(padded + j, taps[j], destination, count);
        }
        return;
    }
    // The circular product of the padded block and the kernel placed at 0: for the
    // symmetric kernel, output 2N + i is the direct sum at i, and no wrap reaches it.
    m_fft.Forward(padded);
    YVecAddConstInPlace(1e-15f, padded, length);
    const float* const spectrum = m_kernelSpectrum.Data();
    padded[0] *= spectrum[0];
    padded[1] *= spectrum[1];
    YVecComplexMul(padded + 2, spectrum + 2, padded + 2, length / 2 - 1);
    m_fft.InverseScaled(padded);
    YVecCopy(padded + 2 * halfWidth, destination, count);
}

void YFFTConvolver::ConvolveCircular(YGaussianKernel& kernel, float* destination,
                                     const float* source, int32_t length, bool allowTransform)
{
    if (length < 1)
    {
        return;
    }
    const int32_t halfWidth = kernel.GetHalfWidth();
    const bool transform = allowTransform && halfWidth >= SmallestTransformHalfWidth;
    const int32_t padded = Prepare(kernel, length, transform);
    float* const work = m_work.Data();
    // N values before the period and the rest after it continue it circularly; a kernel
    // wider than the period wraps more than once.
    CopyCircular(work, source, length, (length - halfWidth % length) % length, halfWidth);
    YVecCopy(source, work + halfWidth, length);
    CopyCircular(work + halfWidth + length, source, length, 0, padded - halfWidth - length);
    ConvolveWork(kernel, destination, length, padded, transform);
}
