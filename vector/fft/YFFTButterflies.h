#pragma once

// Level-0 butterfly passes of the complex FFT of n = 2^m points that stand in bit-reversed order:
// a four-point pass, one radix-2 pass when m is odd, then radix-4 passes. The result is the
// unscaled DFT in natural order, in place. twiddles is the level-0 record table for n points
// (W^k, W^2k, W^3k per k). Defined for 4 <= n <= 4096 (m even) and 8 <= n <= 2048 (m odd).
void YFFTFwdButterflies_Sse2(float* data, int points, const float* twiddles);

// The inverse twin: every twiddle applied conjugated and every rotation turned the other way.
void YFFTInvButterflies_Sse2(float* data, int points, const float* twiddles);
