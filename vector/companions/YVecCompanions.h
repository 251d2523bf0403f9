#pragma once

// The companion kernels: forms for other element types and layouts (doubles, integers, split
// or complex arrays, out-of-place windows, byte runs) that sit beside the kernels of the
// primitives. No primitive calls them; they are kept because the kernel catalogue lists them,
// and their tests keep them correct. They test no argument: every count is at least 1.

#include "vector/YVecConvert.h"
#include "vector/YVecDispatch.h"

#include <cstdint>

// Most companions have one copy at each of levels 1-4, in the level's namespace (yvec::lvl1 ...).
#define YVecCompanionBuilds YVEC_BUILDS(1, 2, 3, 4)

// Absolute values beside the float kernel of levels 1-4, one copy per level in its namespace.
// dst may be src. The integer forms saturate: the most negative value gives the largest one.
#define YVEC_DECLARE_ABS_COMPANIONS()                                                              \
    void YVecAbsDoubleKernel(const double* src, double* dst, int len);                             \
    void YVecAbsInt16Kernel(const std::int16_t* src, std::int16_t* dst, int len);                  \
    void YVecAbsInt32Kernel(const std::int32_t* src, std::int32_t* dst, int len)

YVEC_DECLARE_IN_LEVELS(YVecCompanionBuilds, YVEC_DECLARE_ABS_COMPANIONS);

// Magnitudes of other layouts and element types beside the complex magnitude kernel of levels
// 1-4, one copy per level in its namespace. The integer kernels return |z| 2^-scaleFactor
// rounded to nearest with ties to even and saturated (32767, 2147483647).
#define YVEC_DECLARE_MAGNITUDE_COMPANIONS()                                                        \
    void YVecMagnitudeSplitKernel(const float* re, const float* im, float* dst, int len);          \
    void YVecComplexMagnitudeDoubleKernel(const double* src, double* dst, int len);                \
    void YVecMagnitudeSplitDoubleKernel(const double* re, const double* im, double* dst, int len); \
    void YVecComplexMagnitudeInt16ToFloatKernel(const std::int16_t* src, float* dst, int len);     \
    void YVecComplexMagnitudeInt16ScaledKernel(const std::int16_t* src, std::int16_t* dst,         \
                                               int len, int scaleFactor);                          \
    void YVecMagnitudeSplitInt16ScaledKernel(const std::int16_t* re, const std::int16_t* im,       \
                                             std::int16_t* dst, int len, int scaleFactor);         \
    void YVecComplexMagnitudeInt32ScaledKernel(const std::int32_t* src, std::int32_t* dst,         \
                                               int len, int scaleFactor)

YVEC_DECLARE_IN_LEVELS(YVecCompanionBuilds, YVEC_DECLARE_MAGNITUDE_COMPANIONS);

// srcDst[j] = srcDst[j] * src[j] for complex pairs, one copy per level 1-4 in its namespace.
#define YVEC_DECLARE_COMPLEX_MUL_COMPANIONS()                                                      \
    void YVecComplexMulInPlaceKernel(const float* src, float* srcDst, int len)

YVEC_DECLARE_IN_LEVELS(YVecCompanionBuilds, YVEC_DECLARE_COMPLEX_MUL_COMPANIONS);

// The phase of real and imaginary parts in separate arrays, with the complex phase kernel of
// levels 1-4; one copy per level. Writes nothing for len below 1; dst must not overlap re or im.
#define YVEC_DECLARE_PHASE_COMPANIONS()                                                            \
    void YVecComplexPhaseSplitKernel(const float* re, const float* im, float* dst, int len)

YVEC_DECLARE_IN_LEVELS(YVecCompanionBuilds, YVEC_DECLARE_PHASE_COMPANIONS);

// Conversions beside the integer-to-float kernels, one copy per level 1-4 in its namespace.
// Source and destination must not overlap. sf is the scale factor: the value written is the
// source times 2^-sf.
#define YVEC_DECLARE_CONVERT_COMPANIONS()                                                          \
    void YVecConvertUInt16ToFloatKernel(const std::uint16_t* src, float* dst, int len);            \
    void YVecConvertInt8ToFloatKernel(const std::int8_t* src, float* dst, int len);                \
    void YVecConvertUInt8ToFloatKernel(const std::uint8_t* src, float* dst, int len);              \
    void YVecConvertInt32ToDoubleKernel(const std::int32_t* src, double* dst, int len);            \
    void YVecConvertFloatToInt8Kernel(const float* src, std::int8_t* dst, int len,                 \
                                      YVecRoundMode mode, int sf);                                 \
    void YVecConvertFloatToUInt8Kernel(const float* src, std::uint8_t* dst, int len,               \
                                       YVecRoundMode mode, int sf);                                \
    void YVecConvertFloatToInt16Kernel(const float* src, std::int16_t* dst, int len,               \
                                       YVecRoundMode mode, int sf);                                \
    void YVecConvertFloatToUInt16Kernel(const float* src, std::uint16_t* dst, int len,             \
                                        YVecRoundMode mode, int sf);                               \
    void YVecConvertFloatToInt32Kernel(const float* src, std::int32_t* dst, int len,               \
                                       YVecRoundMode mode, int sf);                                \
    /* The product is formed in double, with the float multiplier widened. */                      \
    void YVecConvertDoubleToInt32Kernel(const double* src, std::int32_t* dst, int len,             \
                                        YVecRoundMode mode, int sf);                               \
    /* 2^-sf, by halving or doubling 1.0 |sf| times in single precision. */                        \
    float YVecScaleFactorMultiplier(int sf);                                                       \
    /* Correctly rounded halves, independent of the caller's rounding mode. */                     \
    void YVecConvertInt16ToHalfKernel(const std::int16_t* src, std::uint16_t* dst, int len,        \
                                      YVecRoundMode mode);                                         \
    /* NaN gives 0; otherwise value x 2^-sf, rounded toward zero or in the caller's rounding */    \
    /* mode, saturated. */                                                                         \
    void YVecConvertHalfToInt16Kernel(const std::uint16_t* src, std::int16_t* dst, int len,        \
                                      YVecRoundMode mode, int sf);                                 \
    /* Exact; subnormal halves become their value unless the caller's state treats subnormal */    \
    /* inputs as zero. */                                                                          \
    void YVecConvertHalfToFloatKernel(const std::uint16_t* src, float* dst, int len);              \
    /* Nearest: from 65520 up infinity, every NaN 0x7FFF with its sign. Toward zero: finite */     \
    /* values stop at 65504, a NaN stays a quiet NaN. */                                           \
    void YVecConvertFloatToHalfKernel(const float* src, std::uint16_t* dst, int len,               \
                                      YVecRoundMode mode)

YVEC_DECLARE_IN_LEVELS(YVecCompanionBuilds, YVEC_DECLARE_CONVERT_COMPANIONS);

// Window kernels beside those of the primitives, one copy per level 1-4 in its namespace,
// weighting with the single-precision schemes of levels 1-4 (len >= 4).
// first and last address elements 0 and len - 1 (for complex arrays the real
// part of those elements, both parts getting the same weight); the
// out-of-place forms copy the middle element of an odd length.
#define YVEC_DECLARE_WINDOW_COMPANIONS()                                                           \
    void YVecBartlettPairsOutOfPlaceKernel(const float* srcFirst, const float* srcLast,            \
                                           float* dstFirst, float* dstLast, int len,               \
                                           const float* step);                                     \
    void YVecBartlettComplexPairsKernel(float* first, float* last, int pairCount,                  \
                                        const float* step);                                        \
    void YVecBartlettComplexPairsOutOfPlaceKernel(const float* srcFirst, const float* srcLast,     \
                                                  float* dstFirst, float* dstLast, int len,        \
                                                  const float* step);                              \
    /* h = cos(theta) / 2 and d = 2 cos(theta), theta = 2 pi / (len - 1). */                       \
    void YVecHannComplexPairsKernel(const float* srcFirst, const float* srcLast, float* dstFirst,  \
                                    float* dstLast, int len, const double* h, const double* d)

YVEC_DECLARE_IN_LEVELS(YVecCompanionBuilds, YVEC_DECLARE_WINDOW_COMPANIONS);

// Byte forms of zero and copy, one per level (no stub): len bytes, nothing for len below 1 or
// a null pointer.
YVEC_DECLARE_BUILDS(void, YVecZeroBytes, YVEC_EVERY_LEVEL, (std::uint8_t * dst, std::int32_t len));
YVEC_DECLARE_BUILDS(void, YVecCopyBytes, YVEC_EVERY_LEVEL,
                    (const std::uint8_t* src, std::uint8_t* dst, std::int32_t len));

// Maximum and minimum kernels for other element types, and the element-wise minimum in place,
// beside the float search kernels of levels 1-4 (one copy per level, in its namespace). Integer
// results are exact; the double searches fold accumulator first, as the float kernels of levels
// 1-4 do.
#define YVEC_DECLARE_EXTREME_COMPANIONS()                                                          \
    void YVecMinInPlaceKernel(const float* src, float* srcDst, int len);                           \
    void YVecMaxDoubleKernel(const double* src, int len, double* max);                             \
    void YVecMinDoubleKernel(const double* src, int len, double* min);                             \
    void YVecMinMaxDoubleKernel(const double* src, int len, double* min, double* max);             \
    void YVecMaxIndexDoubleKernel(const double* src, int len, double* max, int* index);            \
    void YVecMinIndexDoubleKernel(const double* src, int len, double* min, int* index);            \
    void YVecMaxInt16Kernel(const std::int16_t* src, int len, std::int16_t* max);                  \
    void YVecMinInt16Kernel(const std::int16_t* src, int len, std::int16_t* min);                  \
    void YVecMinMaxInt16Kernel(const std::int16_t* src, int len, std::int16_t* min,                \
                               std::int16_t* max);                                                 \
    void YVecMinMaxUInt16Kernel(const std::uint16_t* src, int len, std::uint16_t* min,             \
                                std::uint16_t* max);                                               \
    void YVecMinMaxUInt8Kernel(const std::uint8_t* src, int len, std::uint8_t* min,                \
                               std::uint8_t* max);                                                 \
    void YVecMinMaxInt32Kernel(const std::int32_t* src, int len, std::int32_t* min,                \
                               std::int32_t* max);                                                 \
    /* Aligned block, count a positive multiple of 16. */                                          \
    std::int16_t YVecBlockMaxInt16Kernel(const std::int16_t* block, int count);                    \
    std::int16_t YVecBlockMinInt16Kernel(const std::int16_t* block, int count);                    \
    /* Aligned block that holds value: the offset of its first occurrence. */                      \
    int YVecFindValueInt16Kernel(const std::int16_t* block, std::int16_t value)

YVEC_DECLARE_IN_LEVELS(YVecCompanionBuilds, YVEC_DECLARE_EXTREME_COMPANIONS);

// Dot products of other element types beside the float dot product, once, in the base level's
// namespace. Complex arrays hold interleaved (real, imaginary) pairs and complex results are two
// elements; complex products are not conjugated. The order of the partial sums of the
// floating-point forms is theirs; the 16-bit forms are exact. The scaled 32-bit forms multiply
// the sum (formed in double) by *scale and saturate it to the 32-bit range, rounding to nearest
// with ties to even whatever the caller's rounding mode.
#define YVecDotProductCompanionBuilds YVEC_BUILDS(0)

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
