#pragma once

#include <cstdint>

// The prepared form of one real FFT of N = 2^order floats. The record stands at the first 32-byte
// boundary of its memory block and its tables follow it in the same block; after the set-up it is
// only read, so any number of threads may run transforms on it, each with its own work buffer.
struct YFFTRealSpec
{
    uint32_t id;           // YFFTRealSpecId while the record is valid, else 0
    int32_t order;         // n, 0 to 27
    uint32_t scaleForward; // 1 when the forward transform multiplies its result by scale
    uint32_t scaleInverse; // 1 when the inverse transform multiplies its result by scale
    float scale;           // the factor; 0 when neither switch is set
    int32_t hint;          // the caller's fourth argument, stored and never read
    int32_t workSize;      // bytes of work memory one transform needs; 0 when none
    uint32_t owned;        // 1 when YFFTRealInitAlloc allocated the record's block
    int32_t* bitReverseTable;
    float* butterflyTable;
    float* quarterTwiddles;
    float* splitForwardTable;
    float* splitInverseTable;
    float* columnButterflyTables[3];
    float* decompositionTwiddles[3];
    // The processor level whose table layouts the record holds. The transforms of another level
    // refuse the record, because they would read tables of a different layout and size.
    int32_t level;
};

inline constexpr uint32_t YFFTRealSpecId = 6;
inline constexpr int YFFTRealMaxOrder = 27;

// Processor levels of the FFT family; each level's tables are read only by that level's kernels.
inline constexpr int YFFTLevelSse2 = 0;
inline constexpr int YFFTLevelSse3 = 1;
inline constexpr int YFFTLevelSsse3 = 2;
inline constexpr int YFFTLevelSse41 = 3;
inline constexpr int YFFTLevelAvx = 4;
