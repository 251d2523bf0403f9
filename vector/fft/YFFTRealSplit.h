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
void YFFTRealSplitForward_Sse2(float* data, int points, int direction, const float* table);
void YFFTRealSplitForward_Sse3(float* data, int points, int direction, const float* table);
void YFFTRealSplitForward_Ssse3(float* data, int points, int direction, const float* table);
void YFFTRealSplitForward_Sse41(float* data, int points, int direction, const float* table);
void YFFTRealPostProcess_Avx(float* data, int points, int direction, const float* table);

void YFFTRealPreProcess_Sse2(const float* src, float* dst, int points, int direction,
                             const float* table);
void YFFTRealSplitInverse_Sse3(const float* src, float* dst, int points, int direction,
                               const float* table);
void YFFTRealSplitInverse_Ssse3(const float* src, float* dst, int points, int direction,
                                const float* table);
void YFFTRealSplitInverse_Sse41(const float* src, float* dst, int points, int direction,
                                const float* table);
void YFFTRealPreProcess_Avx(const float* src, float* dst, int points, int direction,
                            const float* table);

// Levels 0 and 4 under the names of the other levels, so that a driver calls
// YVEC_ENTRY(YFFTRealSplitForward) and YVEC_ENTRY(YFFTRealSplitInverse) at every level.
inline constexpr auto& YFFTRealSplitForward_Avx = YFFTRealPostProcess_Avx;
inline constexpr auto& YFFTRealSplitInverse_Sse2 = YFFTRealPreProcess_Sse2;
inline constexpr auto& YFFTRealSplitInverse_Avx = YFFTRealPreProcess_Avx;
