#pragma once

#include <cstdint>

// Small float kernels for the audio thread, written with SSE (the x86-64 baseline). Callers
// use them when YProcessorHasSSE is set (dsp/filters/YProcessorFeatures.h) and the
// equivalent plain loop otherwise. They check nothing; all arithmetic is single precision.
// A destination may equal a source; other overlaps are not allowed. The element-wise
// kernels give the plain loop's bits whatever the alignment.

// *result = the largest |src[i]|; len must be at least 4.
void YSseAbsMax(const float* src, unsigned len, float* result);
// *sum = the sum of src[i] (0 for len 0), up to the rounding of the order of additions.
void YSseSum(const float* src, unsigned len, float* sum);
// srcDst[i] = min(max(srcDst[i], low), high): max with low first, so a NaN element becomes
// low (then limited by high) and, for low above high, every element becomes high.
void YSseClamp(float* srcDst, unsigned len, float low, float high);
// srcDst[i] *= factor.
void YSseScale(float* srcDst, unsigned len, float factor);
// dst[i] = src[i] x factor.
void YSseScaleCopy(float* dst, const float* src, unsigned len, float factor);
// dst[i] += src[i] x factor.
void YSseScaleAdd(float* dst, const float* src, unsigned len, float factor);
// dst[i] = src1[i] x src2[i].
void YSseMul(float* dst, const float* src1, const float* src2, unsigned len);
// srcDst[i] = (srcDst[i] + offset) x gains[i].
void YSseOffsetMul(float* srcDst, float offset, const float* gains, unsigned len);
// dst[i] = src1[i] x gain1 + src2[i] x gain2.
void YSseMix2(float* dst, const float* src1, float gain1, const float* src2, float gain2,
              unsigned len);

// The element-wise operations for every caller: the SSE kernel when YProcessorHasSSE is
// set, else a plain loop with the same result. A len below 1 does nothing.
// dst[i] = a[i] x b[i].
void YMultiplyElements(float* dst, const float* a, const float* b, int32_t len);
// dst[i] = src[i] x k.
void YMultiplyByConstant(float* dst, const float* src, int32_t len, float k);
// dst[i] += src[i] x k.
void YAddMultipliedByConstant(float* dst, const float* src, int32_t len, float k);
// data[i] = (data[i] + offset) x gains[i].
void YAddConstantAndMultiply(float* data, float offset, const float* gains, int32_t len);
// The single-precision sum of src[0 .. len-1]: YSseSum, or added in index order (0 for a len
// below 1).
float YSumElements(const float* src, int32_t len);
