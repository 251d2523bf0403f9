#pragma once

// Maximum and minimum kernels for other element types, and the element-wise
// minimum in place, that sit beside the float search kernels of levels 1-4
// (one identical copy per level, in that level's namespace). No primitive
// reaches them: they test nothing and report nothing, and every count is at
// least 1. Integer results are exact; the double searches fold accumulator
// first, as the float kernels of levels 1-4 do.

#include "vector/YVecDispatch.h"

#include <cstdint>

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

YVEC_DECLARE_LEVELS_1_TO_4(YVEC_DECLARE_EXTREME_COMPANIONS);
