#pragma once

#include <cstdint>

// Result of every vector primitive: 0 done, negative an error (nothing was
// written), positive a warning.
using YVecStatus = std::int32_t;

inline constexpr YVecStatus YVecOk = 0;
inline constexpr YVecStatus YVecErrBadSize = -6;
inline constexpr YVecStatus YVecErrNullPointer = -8;
inline constexpr YVecStatus YVecErrNoMemory = -9;
inline constexpr YVecStatus YVecErrZeroDivisor = -10;
inline constexpr YVecStatus YVecErrBadFFTOrder = -15;
inline constexpr YVecStatus YVecErrBadFFTFlag = -16;
inline constexpr YVecStatus YVecErrWrongContext = -17;
inline constexpr YVecStatus YVecErrBadSectionCount = -25;
inline constexpr YVecStatus YVecWarnOtherVendor = 20;
inline constexpr YVecStatus YVecWarnNoProcessorInfo = 36;
inline constexpr YVecStatus YVecWarnNoCacheSize = 37;
