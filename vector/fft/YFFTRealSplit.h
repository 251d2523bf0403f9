#pragma once

// The real-signal split of a real FFT of N = 2 h points computed as a complex FFT of h points.
//
// Forward: data holds Z_1 .. Z_(h-1) of the half-size spectrum (point 0 already folded into
// X_0, X_(N/2)); afterwards it holds X_1 .. X_(h-1) of the packed real spectrum, the middle bin
// being conj Z_(h/2). The table holds 0.5 cos phi_k and 0.5 - 0.5 sin phi_k, phi_k = 2 pi k / N.
// Inverse: from the packed spectrum at src, writes 2 Z_k for k = 1 .. h - 1 into dst (point 0 is
// the caller's); src may equal dst. The table holds cos phi_k and -sin phi_k. The direction
// argument is 1 forward and -1 inverse and is not read.
//
// Level 0 works one bin at a time on pair tables (h >= 2); levels 1 to 4 run one implementation,
// four bins per step on block tables (h a multiple of 8), with the same arithmetic per bin.
// Any 4-byte alignment of the data is accepted.
#include "vector/YVecDispatch.h"

// The forward split: levels 0 to 3 under its own name, level 4 as the post-processing.
#define YFFTRealSplitForwardBuilds YVEC_BUILDS(0, 1, 2, 3)
YVEC_DECLARE_BUILDS(void, YFFTRealSplitForward, YFFTRealSplitForwardBuilds,
                    (float* data, int points, int direction, const float* table));
#define YFFTRealPostProcessBuilds YVEC_BUILDS(4)
YVEC_DECLARE_BUILDS(void, YFFTRealPostProcess, YFFTRealPostProcessBuilds,
                    (float* data, int points, int direction, const float* table));

// Level 4's forward split with each value it writes, data[2] to data[N - 1], then taken as
// (value + offset) x factors[k], k its bin (N/2 + 1 factors, one per bin 0 .. N/2): the bits of
// the split followed by that product (X_0 and X_(N/2) are the caller's, with the same product).
#define YFFTRealPostProcessWeightedBuilds YVEC_BUILDS(4)
YVEC_DECLARE_BUILDS(void, YFFTRealPostProcessWeighted, YFFTRealPostProcessWeightedBuilds,
                    (float* data, int points, const float* table, const float* factors,
                     float offset));

// The inverse split: levels 1 to 3 under its own name, levels 0 and 4 as the pre-processing.
#define YFFTRealSplitInverseBuilds YVEC_BUILDS(1, 2, 3)
YVEC_DECLARE_BUILDS(void, YFFTRealSplitInverse, YFFTRealSplitInverseBuilds,
                    (const float* src, float* dst, int points, int direction, const float* table));
#define YFFTRealPreProcessBuilds YVEC_BUILDS(0, 4)
YVEC_DECLARE_BUILDS(void, YFFTRealPreProcess, YFFTRealPreProcessBuilds,
                    (const float* src, float* dst, int points, int direction, const float* table));

// Level 4's inverse split of the spectrum taken as (src[i] + offset) x factors[k], k the bin of
// src[i] (factors as the forward's): the bits of that product followed by the split. Writes
// dst[2] to dst[N - 1] as the split does (X_0 and X_(N/2) are the caller's, after the same
// product).
#define YFFTRealPreProcessWeightedBuilds YVEC_BUILDS(4)
YVEC_DECLARE_BUILDS(void, YFFTRealPreProcessWeighted, YFFTRealPreProcessWeightedBuilds,
                    (const float* src, float* dst, int points, const float* table,
                     const float* factors, float offset));

// The split of each level, forward and inverse.
consteval auto YFFTRealSplitForwardSlots()
{
    return YVecSlots(YFFTRealSplitForwardFamily(), YFFTRealPostProcessFamily());
}

consteval auto YFFTRealSplitInverseSlots()
{
    return YVecSlots(YFFTRealSplitInverseFamily(), YFFTRealPreProcessFamily());
}
