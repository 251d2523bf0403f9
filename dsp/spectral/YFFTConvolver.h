#pragma once

#include <cstdint>

#include "dsp/spectral/YAlignedArrayT.h"
#include "dsp/spectral/YRealFFT.h"
#include "values/YGaussianKernel.h"

// The working state of the Gaussian smoothing of the analyzer's curves and of the signal
// generator's period for one kernel: the padded copy of a block, and for the transform path the
// real FFT and the kernel's spectrum at the padded size. It knows a rebuilt kernel by the kernel's
// position marker, which SetWidth resets to 0 and Prepare sets to the padded size it prepared the
// spectrum for, and by the kernel's generation: several convolvers may share one kernel, each
// preparing its own transform and spectrum. Its lists only grow: after the first call of a size
// nothing is allocated. Not for two filters at once.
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

    // The centred convolution of the kernel with count values padded in the work list of
    // the prepared length (N values before them, the rest after): destination[k] = sum of
    // taps[j] x work[k + j], by direct sums, or by the transform when the preparation was
    // made for it. destination must not be the work list.
    void ConvolveWork(const YGaussianKernel& kernel, float* destination, int32_t count,
                      int32_t length, bool useTransform);

    // The centred circular convolution of one period: destination[k] = sum over |i| <= N of
    // taps[N + i] x source[(k + i) mod length], through the transform when N is 31 or more
    // and allowTransform is set. The source is copied first, so destination may be source.
    // Lengths below 1 do nothing.
    void ConvolveCircular(YGaussianKernel& kernel, float* destination, const float* source,
                          int32_t length, bool allowTransform);

    // The half-width from which the transform pays off.
    static constexpr int32_t SmallestTransformHalfWidth = 31;

    // The work list, grown to hold at least length values.
    float* Work(int32_t length);

private:
    YAlignedArrayT<float> m_work;
    YRealFFT m_fft;
    YAlignedArrayT<float> m_kernelSpectrum;
    // What the spectrum was made from: the kernel, its generation and the padded length.
    const YGaussianKernel* m_preparedKernel = nullptr;
    uint32_t m_preparedGeneration = 0;
    int32_t m_preparedLength = 0;
};
