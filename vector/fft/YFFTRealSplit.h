#pragma once

// Level-0 real-signal split of a real FFT of N = 2 h points computed as a complex FFT of h points.
//
// Forward: data holds Z_1 .. Z_(h-1) of the half-size spectrum (point 0 already folded into
// X_0, X_(N/2)); afterwards it holds X_1 .. X_(h-1) of the packed real spectrum. table is the
// pair form (0.5 cos phi_k, 0.5 - 0.5 sin phi_k). The direction is always 1.
void YFFTRealSplitForward_Sse2(float* data, int points, int direction, const float* table);

// Inverse: from the packed spectrum at src, writes 2 Z_k for k = 1 .. h - 1 into dst (points 0
// are the caller's). table is the pair form (cos phi_k, -sin phi_k). src may equal dst. The
// direction is always -1.
void YFFTRealPreProcess_Sse2(const float* src, float* dst, int points, int direction,
                             const float* table);
