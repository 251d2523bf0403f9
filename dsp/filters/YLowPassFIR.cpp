/*
 * Designs a symmetric low pass in the time domain, turns it into a spectrum and filters streams
 * with that spectrum block by block. A new design reaches the audio only after PrepareKernel has
 * run again, since Convolve reads the spectrum and not the taps. The transform and work space are
 * shared by all paths, so calls on one object must not overlap in time.
 */
#include "dsp/filters/YLowPassFIR.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dsp/filters/YAudioFilters.h"
#include "vector/YVecArithmetic.h"
#include "vector/YVecComplexMul.h"
#include "vector/YVecMemory.h"
#include "vector/YVecScaleMix.h"

template <int32_t N>
void YLowPassFIR<N>::Design(float cutoff, float rate, int32_t length, bool window)
{
    // N is odd, so the clamp keeps the length odd: 512 gives 513, 0 gives 1.
    const int32_t l = std::clamp(length | 1, int32_t{1}, N);
    m_length = l;
    const float ratio = cutoff * 2.0f / rate;
    const int32_t h = l / 2;
    // The limit of the formula below as i goes to 0, where it would divide zero by zero.
    m_coefficients[h] = ratio;
    for (int32_t i = 1; i <= h; ++i)
    {
        const double x = i * std::numbers::pi;
        const float v = static_cast<float>(std::sin(x * static_cast<double>(ratio)) / x);
        m_coefficients[h + i] = v;
        m_coefficients[h - i] = v;
    }
    if (!window)
    {
        return;
    }
    if (m_window.RequestedLength() != l || m_window.Type() != YSignalWindowKaiser)
    {
        m_window.Generate(l, YSignalWindowKaiser, false);
    }
    YVecMul(m_coefficients, m_window.Coefficients(), m_coefficients, l);
}

template <int32_t N> void YLowPassFIR<N>::PrepareKernel()
{
    // Only the taps of the last design: a shorter design leaves no stale taps behind.
    YVecCopy(m_coefficients, m_kernel, m_length);
    YVecZero(m_kernel + m_length, FFTSize - m_length);
    m_fft.Setup(FFTSize);
    m_fft.Forward(m_kernel);
    YVecAddConstInPlace(YAudioFilters::DenormalOffset, m_kernel, FFTSize);
}

template <int32_t N>
void YLowPassFIR<N>::Convolve(Block& block, const float* src, float* dst, int32_t n)
{
    if (n < 1)
    {
        return;
    }
    constexpr int32_t m = BlockLength;
    block.input.Push(src, n);
    m_fft.Setup(FFTSize);
    while (block.input.Count() >= m)
    {
        block.input.Pop(m_work, m);
        // A block of m samples and at most m + 1 taps give at most 2m results, exactly the
        // transform size.
        YVecZero(m_work + m, m);
        m_fft.Forward(m_work);
        // Packed: DC and Nyquist are real, then m - 1 complex bins.
        m_work[0] *= m_kernel[0];
        m_work[1] *= m_kernel[1];
        YVecComplexMul(m_work + 2, m_kernel + 2, m_work + 2, m - 1);
        m_fft.InverseScaled(m_work);
        // The first half is complete once the previous block's tail is added; only then may the
        // second half replace that tail.
        YVecAddInPlace(block.overlap, m_work, m);
        block.output.Push(m_work, m);
        YVecCopy(m_work + m, block.overlap, m);
    }
    block.output.Pop(dst, n);
}

template class YLowPassFIR<513>;
template class YLowPassFIR<2049>;
