#pragma once

#include <cstdint>

#include "dsp/spectral/YFFTConvolver.h"
#include "values/YGaussianKernel.h"

// The display smoothing of the analyzer curves along frequency, with a Gaussian kernel of
// half-width N. The source is padded at both ends with copies of its first and last value,
// so the ends are not pulled toward 0. Destination and source may be the same array: the
// filters read only the padded copy. The kernel is written only through its position
// marker (see YFFTConvolver). Counts below 1 do nothing.

// The Gaussian-weighted maximum: destination[i] is the largest of source[i + k] x
// exp(-(2k / width)^2) over |k| <= N, so peaks keep their height and only widen.
void YSmoothMaximum(YGaussianKernel& kernel, YFFTConvolver& convolver, float* destination,
                    const float* source, int32_t count);

// The Gaussian-weighted mean, by direct sums, or by real FFT when the half-width is 31 or
// more and the transform is allowed.
void YSmoothConvolve(YGaussianKernel& kernel, YFFTConvolver& convolver, float* destination,
                     const float* source, int32_t count, bool allowTransform);
