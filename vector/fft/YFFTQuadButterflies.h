#pragma once

#include "vector/YVecDispatch.h"

#include <cstdint>

// Butterfly passes of the complex FFT of levels 1 to 3 in the quad-split layout (level 0's and
// level 4's passes of the same names take other arguments): blocks of 32
// bytes, block j holding the real parts of points 4j .. 4j + 3 and then their imaginary parts.
// A four-point pass without twiddles writes that layout; radix-4 and radix-8 passes in the
// level's radix plan follow, four consecutive k per vector, and the last pass writes the result.
// The twiddles are the record's pass-block table of the same level and size. Levels 2 and 3 run
// one plan and give the same bits; level 1 agrees with them where the plans agree (2^6, 2^11,
// 2^14 and 2^16 points) and to float accuracy elsewhere. No result depends on the alignment of
// any buffer. The inverse kernels apply every twiddle conjugated and every fixed rotation the
// other way; with the same tables their result is the conjugate of the forward result for the
// conjugated input, up to the sign of exact zeros.

// Passes over points that stand in bit-reversed order (2^6 .. 2^16 points at level 1, up to
// 2^17 at levels 2 and 3), leaving the unscaled DFT in natural order in data: interleaved when
// layout is 1, quad-split for any other value. They run in data when it is 16-byte aligned;
// otherwise in work (16-byte aligned, 8 * points bytes), which is not touched when data is
// aligned. The four-point pass moves the data into work and the last pass back.
#define YFFTQuadButterflyBuilds YVEC_BUILDS(1, 2, 3)
YVEC_DECLARE_BUILDS(void, YFFTFwdButterflies, YFFTQuadButterflyBuilds,
                    (float* data, std::uint64_t points, const float* twiddles, std::uint8_t* work,
                     std::int32_t layout));
YVEC_DECLARE_BUILDS(void, YFFTInvButterflies, YFFTQuadButterflyBuilds,
                    (float* data, std::uint64_t points, const float* twiddles, std::uint8_t* work,
                     std::int32_t layout));

// The DFT of points in natural order at src into dst, interleaved (2^6 .. 2^15 points at level
// 1, up to 2^16 at levels 2 and 3): the first pass gathers the points in bit-reversed order
// through the record's direct bit-reverse table and does the four-point transforms into work
// (16-byte aligned, 8 * points bytes, overlapping neither src nor dst); the later passes run in
// work and only the last writes dst. src may equal dst and is not written otherwise. The result
// is bit for bit that of the bit-reversal permutation followed by the butterfly passes above.
YVEC_DECLARE_BUILDS(void, YFFTFwdFused, YFFTQuadButterflyBuilds,
                    (const float* src, float* dst, std::uint64_t points, const float* twiddles,
                     const std::int32_t* bitReverse, std::uint8_t* work));
YVEC_DECLARE_BUILDS(void, YFFTInvFused, YFFTQuadButterflyBuilds,
                    (const float* src, float* dst, std::uint64_t points, const float* twiddles,
                     const std::int32_t* bitReverse, std::uint8_t* work));
