#pragma once

// Conversions between integer, half-precision and float arrays.
//
// Integer to float: no scaling, one conversion per element; exact from 8- and 16-bit integers
// and from int32 to double, rounded in the caller's rounding mode from int32 to float.
//
// Float to integer: each element times 2^-sf, rounded toward zero (YVecRoundZero) or to
// nearest with ties to even (any other mode) and saturated to the destination type; NaN gives
// 0, +-infinity the largest and smallest value. These conversions save the caller's MXCSR on
// entry and restore it exactly: its rounding mode and denormal controls, and flags it had
// raised, survive; flags the conversion itself raised are not left behind.
//
// Half precision (IEEE binary16 in 16-bit words): integer bit operations and exact products,
// under the caller's floating-point state, which they do not change.

#include "vector/YVecDispatch.h"

#include <cstdint>

// dst[i] = src[i] as float.
YVEC_DECLARE(YVecConvertInt16ToFloat, (const std::int16_t* src, float* dst, std::int32_t len));
YVEC_DECLARE(YVecConvertInt32ToFloat, (const std::int32_t* src, float* dst, std::int32_t len));

// Rounding of the float-to-integer and half conversions: 0 toward zero, any other value to
// nearest with ties to even.
using YVecRoundMode = std::int32_t;
inline constexpr YVecRoundMode YVecRoundZero = 0;
inline constexpr YVecRoundMode YVecRoundNear = 1;

// Kernels that no primitive reaches, one copy per level 1-4 in its namespace. They test nothing
// (len is at least 1); source and destination must not overlap. sf is the scale factor: the
// value written is the source times 2^-sf.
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

YVEC_DECLARE_LEVELS_1_TO_4(YVEC_DECLARE_CONVERT_COMPANIONS);
