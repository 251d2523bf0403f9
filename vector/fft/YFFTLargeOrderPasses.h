#pragma once

#include "vector/YVecDispatch.h"

// The passes with which the large-order transforms of levels 1 to 4 combine their sub-transforms:
// radix-4 and radix-8 decimation-in-time passes over a column block in the split-4 layout (runs of
// four points stored as their four real parts, then their four imaginary parts), and the block
// copies between the transform and the work buffer. Every level runs the same 128-bit operations
// in the same order, so all levels give the same bits.
//
// Radix passes: a pass of radix r with span L and G groups works on G r L consecutive points. In
// group g the r inputs of butterfly j (j = 0 .. L-1, four at a time) stand at offsets p L + j and
// hold the residues rev(p), the log2(r)-bit reversal of p; output s goes to position s. The
// twiddles are L/4 blocks, one per four butterflies, each holding T_1 .. T_(r-1) in residue order
// as four real parts and four imaginary parts; the same blocks serve every group, and the caller
// moves on by 3 L (radix 4) or 7 L (radix 8) complex values afterwards. The forward passes
// multiply by T, the inverse passes by its conjugate. Data and twiddles must be 16-byte aligned.
// The radix-4 passes read src and write the same places of dst; the radix-8 passes work in place
// on data, and data2 is not read.
//
// Gather: the first cols points (a multiple of 8) of each of rows rows, which start stride points
// apart at src, one after another into dst (16-byte aligned); src needs float alignment only.
// Scatter: the inverse copy from src (16-byte aligned) into the rows of dst; mode 1 turns the
// split-4 runs into interleaved points on the way, any other mode copies the bytes.
#define YFFTLargeOrderPassBuilds YVEC_BUILDS(1, 2, 3, 4)
YVEC_DECLARE_BUILDS(void, YFFTRadix4Pass, YFFTLargeOrderPassBuilds,
                    (float* src, float* dst, int span, int groups, const float* twiddles));
YVEC_DECLARE_BUILDS(void, YFFTRadix8Pass, YFFTLargeOrderPassBuilds,
                    (float* data, float* data2, int span, int groups, const float* twiddles));
YVEC_DECLARE_BUILDS(void, YFFTInvRadix4Pass, YFFTLargeOrderPassBuilds,
                    (float* src, float* dst, int span, int groups, const float* twiddles));
YVEC_DECLARE_BUILDS(void, YFFTInvRadix8Pass, YFFTLargeOrderPassBuilds,
                    (float* data, float* data2, int span, int groups, const float* twiddles));
YVEC_DECLARE_BUILDS(void, YFFTGatherBlocks, YFFTLargeOrderPassBuilds,
                    (const float* src, float* dst, int stride, int rows, int cols));
YVEC_DECLARE_BUILDS(void, YFFTScatterBlocks, YFFTLargeOrderPassBuilds,
                    (float* dst, const float* src, int stride, int rows, int cols, int mode));
