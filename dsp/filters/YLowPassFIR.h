#pragma once

#include <cstdint>

#include "dsp/filters/YConvolutionBlock.h"
#include "dsp/spectral/YRealFFT.h"
#include "dsp/spectral/YSignalWindow.h"

// A linear-phase low pass of at most N taps (N odd: 513 or 2049), applied by FFT overlap-add
// in blocks of M = N - 1 samples with transforms of S = 2 (N - 1) points, which hold the
// linear convolution of a block with the taps without wrap-around. The upsampler keeps one
// per length and runs its two paths through it; all state of a path is in its
// YConvolutionBlock<M>.
template <int32_t N> class YLowPassFIR
{
public:
    static_assert(N % 2 == 1 && N > 2);
    static constexpr int32_t Taps = N;
    static constexpr int32_t BlockLength = N - 1;
    static constexpr int32_t FFTSize = 2 * (N - 1);
    using Block = YConvolutionBlock<BlockLength>;

    // The window holds the Kaiser parameter 170 (dB), from which it derives beta 17.775.
    YLowPassFIR() = default;
    YLowPassFIR(const YLowPassFIR&) = delete;
    YLowPassFIR& operator=(const YLowPassFIR&) = delete;

    // The windowed sinc of L = length made odd, at most N (at least 1), taps: the centre
    // 2 cutoff / rate (single precision), then sin(i pi r) / (i pi) at centre +- i, times
    // the Kaiser window of L points when window is set. The sum of the taps is the DC gain,
    // close to 1; the taps are not normalised further. Set-up code: may allocate the window.
    void Design(float cutoff, float rate, int32_t length, bool window);
    // The kernel spectrum from the L designed taps zero-padded to S, plus 1e-15 in every
    // value; sets the transform up on first use. Set-up code: may allocate.
    void PrepareKernel();
    // Filters n samples of src into dst through the path's block (src may be dst): appends
    // them to its input, convolves every full block and takes n samples of its output.
    void Convolve(Block& block, const float* src, float* dst, int32_t n);

    const float* Coefficients() const noexcept { return m_coefficients; }
    // L of the last design (0 before).
    int32_t Length() const noexcept { return m_length; }
    const float* KernelSpectrum() const noexcept { return m_kernel; }
    // S once the kernel has been prepared, 0 before.
    int32_t PreparedFFTSize() const noexcept { return m_fft.size; }
    const YSignalWindow& Window() const noexcept { return m_window; }
    // Multiplies every output sample (1 unless changed).
    float OutputGain() const noexcept { return m_fft.factor; }
    void SetOutputGain(float gain) noexcept { m_fft.factor = gain; }

private:
    alignas(32) float m_coefficients[N] = {};
    int32_t m_length = 0;
    YSignalWindow m_window;
    alignas(32) float m_kernel[FFTSize] = {};
    // The transform (inverse scaled by 1 / S; its factor is the output gain) and one block's
    // work space.
    YRealFFT m_fft;
    alignas(32) float m_work[FFTSize] = {};
};

extern template class YLowPassFIR<513>;
extern template class YLowPassFIR<2049>;
