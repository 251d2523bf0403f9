#pragma once

// Dot products of other element types beside the float dot product. No
// primitive reaches them; they exist once, in the base level's namespace.
// They test nothing and report nothing; len is at least 1. Complex arrays
// hold interleaved (real, imaginary) pairs and complex results are two
// elements; complex products are not conjugated. The order of the partial
// sums of the floating-point forms is theirs; the 16-bit forms are exact.
//
// The scaled 32-bit forms multiply the sum (formed in double) by *scale and
// saturate it to the 32-bit range, rounding to nearest with ties to even
// whatever the caller's rounding mode.

#include <cstdint>

namespace yvec::lvl0
{

// Float and double arrays.
void YVecDotProductFloatToDoubleKernel(const float* src1, const float* src2, int len,
                                       double* result);
void YVecDotProductFloatComplexToDoubleKernel(const float* src1, const float* src2Complex, int len,
                                              double* result);
void YVecDotProductComplexToDoubleKernel(const float* src1, const float* src2, int len,
                                         double* result);
void YVecDotProductFloatComplexKernel(const float* src1, const float* src2Complex, int len,
                                      float* result);
void YVecDotProductComplexKernel(const float* src1, const float* src2, int len, float* result);
void YVecDotProductDoubleKernel(const double* src1, const double* src2, int len, double* result);
void YVecDotProductDoubleComplexKernel(const double* src1, const double* src2Complex, int len,
                                       double* result);
void YVecDotProductComplexDoubleKernel(const double* src1, const double* src2, int len,
                                       double* result);

// 32-bit integers, scaled.
void YVecDotProductInt32ScaledKernel(const std::int32_t* src1, const std::int32_t* src2, int len,
                                     const double* scale, std::int32_t* result);
void YVecDotProductInt32ComplexScaledKernel(const std::int32_t* src1,
                                            const std::int32_t* src2Complex, int len,
                                            const double* scale, std::int32_t* result);
void YVecDotProductComplexInt32ScaledKernel(const std::int32_t* src1, const std::int32_t* src2,
                                            int len, const double* scale, std::int32_t* result);
void YVecDotProductInt16Int32ScaledKernel(const std::int16_t* src1, const std::int32_t* src2,
                                          int len, const double* scale, std::int32_t* result);

// 16-bit integers, exact 64-bit sums. The blocked form takes 16 elements per
// step when both arrays are 16-byte aligned; both give the same sum.
void YVecDotProductInt16Kernel(const std::int16_t* src1, const std::int16_t* src2, int len,
                               std::int64_t* result);
void YVecDotProductInt16BlockedKernel(const std::int16_t* src1, const std::int16_t* src2, int len,
                                      std::int64_t* result);
void YVecDotProductComplexInt16Int16Kernel(const std::int16_t* src1Complex,
                                           const std::int16_t* src2, int len, std::int64_t* result);
void YVecDotProductComplexInt16Kernel(const std::int16_t* src1, const std::int16_t* src2, int len,
                                      std::int64_t* result);

} // namespace yvec::lvl0
