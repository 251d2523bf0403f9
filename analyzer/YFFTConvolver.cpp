/*
 * Sizes the buffers for smoothing a padded curve and, on the transform path, makes the kernel's
 * spectrum once per padded length. Prepare comes first; the caller then fills the list that Work
 * returns. The marker that says whether the spectrum is current lives in the kernel while the
 * spectrum lives here, so a kernel and its convolver must stay paired.
 */
#include "analyzer/YFFTConvolver.h"

#include <bit>

#include "foundation/YException.h"
#include "foundation/YTranslate.h"
#include "vector/YVecArithmetic.h"
#include "vector/YVecMemory.h"

namespace
{

// The largest transform the vector library sets up.
constexpr int64_t LargestLength = int64_t{1} << 27;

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
    // 1024 values with a half-width of 31 make 1086, rounded up to 2048. LargestLength is itself a
    // power of two, so the rounding cannot pass it.
    const int32_t length = static_cast<int32_t>(std::bit_ceil(static_cast<uint64_t>(padded)));
    Work(length);
    if (kernel.GetPosition() != length)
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
    }
    return length;
}
