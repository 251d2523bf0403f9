#pragma once

// The real FFT primitives: N = 2^order floats (order 0 .. 27) transformed in place into the
// packed spectrum [X_0, X_(N/2), Re X_1, Im X_1, ..., Re X_(N/2-1), Im X_(N/2-1)] and back, with
// X_k = f sum x_n e^(-2 pi i n k / N) forward and x_n = g sum X_k e^(+2 pi i n k / N) inverse.
// The scaling flag of the set-up chooses f and g: 1 gives f = 1/N, 2 gives g = 1/N, 4 gives
// f = g = 1/sqrt(N), 8 leaves both at 1.
//
// YFFTRealInitAlloc creates a record (hint is stored and never read): -8 null out, -15 order
//   outside 0 .. 27, -16 a bad flag, -9 out of memory; out is written on success only.
// YFFTRealGetBufferSize reports the bytes of work buffer a transform needs (0 when none); callers
//   keep one buffer of that size per thread, so that transforms never allocate.
// YFFTRealForward, YFFTRealInverse: -8 null spec or data, -17 a record that is not live, -9 when
//   work is null and the transform needs a buffer that cannot be allocated (data is untouched).
//   One record may serve any number of threads at once, each with its own work buffer (or none).
// YFFTRealFree releases a record made by YFFTRealInitAlloc: -8 null, -17 not live.
//
// The transforms with the element-wise passes of a block processor folded into their own passes,
// each giving the bits of the separate passes around the level's transform:
// YFFTRealForwardWindowed: dst = the forward transform of src[i] x window[i] (src may equal dst;
//   another src is not written), each value then taken as (dst[i] + offset) x factors[k], k the
//   bin of dst[i], or as it is when factors is null. factors holds one value per bin, N/2 + 1
//   of them for bins 0 .. N/2 (one for N = 1): both parts of a bin take the same factor.
// YFFTRealInverseAdd: accumulator[i] += x_i x factor, x the inverse transform of the packed
//   spectrum taken as (spectrum[i] + offset) x factors[k] (per bin as above), or as it is when
//   factors is null; spectrum is overwritten. The accumulator must not overlap the spectrum.
// Statuses as the transforms': -8 also for a null window or accumulator.

#include "vector/YVecDispatch.h"
#include "vector/fft/YFFTRealSpec.h"

#include <cstdint>

YVEC_DECLARE(YFFTRealInitAlloc, YVEC_EVERY_LEVEL,
             (YFFTRealSpec * *out, int order, int flag, int hint));
// Every level computes the same size: levels 0-1, 2-3 and 4 have one build each.
#define YFFTRealGetBufferSizeBuilds YVEC_BUILDS(0, 2, 4)
YVEC_DECLARE(YFFTRealGetBufferSize, YFFTRealGetBufferSizeBuilds,
             (const YFFTRealSpec* spec, int* size));
YVEC_DECLARE(YFFTRealForward, YVEC_EVERY_LEVEL,
             (float* srcDst, const YFFTRealSpec* spec, std::uint8_t* work));
YVEC_DECLARE(YFFTRealInverse, YVEC_EVERY_LEVEL,
             (float* srcDst, const YFFTRealSpec* spec, std::uint8_t* work));
YVEC_DECLARE(YFFTRealForwardWindowed, YVEC_EVERY_LEVEL,
             (const float* src, const float* window, float* dst, const float* factors, float offset,
              const YFFTRealSpec* spec, std::uint8_t* work));
YVEC_DECLARE(YFFTRealInverseAdd, YVEC_EVERY_LEVEL,
             (float* spectrum, const float* factors, float offset, float factor, float* accumulator,
              const YFFTRealSpec* spec, std::uint8_t* work));
// Levels 0-3 release through the level-0 build, level 4 through its own.
#define YFFTRealFreeBuilds YVEC_BUILDS(0, 4)
YVEC_DECLARE(YFFTRealFree, YFFTRealFreeBuilds, (YFFTRealSpec * spec));
