#pragma once

// Level-4 butterfly passes of the complex FFT of n = 2^m points, eight lanes wide. A first
// radix-4 pass without twiddles leaves the split-4 layout (32-byte blocks: the real parts of four
// consecutive points, then their imaginary parts); a radix-4 pass with the twiddles of the
// 16-point circle turns it into the split-8 layout (64-byte blocks of eight points); radix-8 and
// radix-4 passes follow, and the last pass writes the result. The twiddles are the level-4
// pass-block table of the record for n points. Every complex product and every sum is rounded as
// written, so no result depends on the alignment of any buffer. The inverse kernels apply every
// twiddle conjugated and every rotation by i the other way; their result is the conjugate of the
// forward result for the conjugated input, up to the sign of exact zeros.

// The DFT of n points (64 .. 65536) in natural order at src into dst, interleaved. The first pass
// gathers the points in bit-reversed order through the record's direct bit-reverse table; every
// pass but the last runs in work (32-byte aligned, 8 n bytes, overlapping neither src nor dst),
// and only the last writes dst. src may equal dst and is not written otherwise. The result is
// bit for bit that of the bit-reversal permutation followed by the butterflies below.
void YFFTFwdMediumOrder_Avx(const float* src, float* dst, int points, const float* twiddles,
                            const int* bitReverse, float* work);
void YFFTInvMediumOrder_Avx(const float* src, float* dst, int points, const float* twiddles,
                            const int* bitReverse, float* work);
// The forward kernel over the points of src multiplied float by float by window (same length, any
// alignment) as the first pass reads them: the bits of the kernel over the products. Here work
// may also be dst (then src must not overlap it) or src and dst both: the passes then run in
// the output itself, and no other memory is touched.
void YFFTFwdMediumOrderWindowed_Avx(const float* src, const float* window, float* dst, int points,
                                    const float* twiddles, const int* bitReverse, float* work);
// The inverse kernel whose last pass adds each float of its result times factor to the float of
// dst in its place, dst[i] + r[i] x factor: the bits of the kernel followed by that sum. Here
// work may also be src, which the passes then overwrite instead of other memory.
void YFFTInvMediumOrderAdd_Avx(float* src, float* dst, float factor, int points,
                               const float* twiddles, const int* bitReverse, float* work);

// The same passes over n points (n >= 64) that already stand in bit-reversed order, leaving the
// unscaled DFT in natural order in data: interleaved for outputMode 1, in the split-4 layout for
// any other value. They run in data when it is 32-byte aligned and otherwise in work (32-byte
// aligned, 8 n bytes), which is then untouched.
void YFFTFwdButterflies_Avx(float* data, int points, const float* twiddles, float* work,
                            int outputMode);
void YFFTInvButterflies_Avx(float* data, int points, const float* twiddles, float* work,
                            int outputMode);
