#pragma once

#include <cstdint>

#include "analyzer/YAlignedArrayT.h"
#include "dsp/spectral/YRealFFT.h"
#include "values/YGaussianKernel.h"

// The working state of the display smoothing filters for one kernel: the padded copy of a
// curve, and for the transform path the real FFT and the kernel's spectrum at the padded
// size. It knows a rebuilt kernel by the kernel's position marker, which SetWidth resets
// to 0 and Prepare sets to the padded size it prepared the spectrum for. Its lists only
// grow: after the first call of a size nothing is allocated. Not for two filters at once.
class YFFTConvolver
{
public:
    YFFTConvolver();
    YFFTConvolver(const YFFTConvolver&) = delete;
    YFFTConvolver& operator=(const YFFTConvolver&) = delete;

    // Sizes the work list for count values around the kernel's 2N + 1 taps and returns the
    // padded length L: count + 2N for the direct sums; for the transform the next power of
    // two of that, with the transform set up and the kernel's spectrum made for L unless
    // the kernel's marker says it already is. Throws YException when memory is short.
    int32_t Prepare(YGaussianKernel& kernel, int32_t count, bool useTransform);

    // The work list, grown to hold at least length values.
    float* Work(int32_t length);
    const YAlignedArrayT<float>& GetKernelSpectrum() const noexcept { return m_kernelSpectrum; }
    const YRealFFT& GetFFT() const noexcept { return m_fft; }

private:
    YAlignedArrayT<float> m_work;
    YRealFFT m_fft;
    YAlignedArrayT<float> m_kernelSpectrum;
};
