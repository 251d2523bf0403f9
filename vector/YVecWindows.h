#pragma once

// Symmetric windows multiplied in place into an array of len >= 3 floats:
// both end points are zero and the divisor is len - 1. Level 0 forms the
// weights in double, levels 1-4 in single from double recurrences, so the
// last bits differ between level 0 and the others. A length of 3 stores +0
// in both ends and leaves the middle element.

#include "vector/YVecDispatch.h"

#include <cstdint>

// Triangle 2k / (len - 1) rising from both ends.
YVEC_DECLARE(YVecWindowBartlett, YVEC_EVERY_LEVEL, (float* srcDst, std::int32_t len));
// 0.5 (1 - cos(2 pi n / (len - 1))).
YVEC_DECLARE(YVecWindowHann, YVEC_EVERY_LEVEL, (float* srcDst, std::int32_t len));
// 0.42 - 0.5 cos(2 pi n / (len - 1)) + 0.08 cos(4 pi n / (len - 1)): the
// general form below with alpha = -0.16.
YVEC_DECLARE(YVecWindowBlackman, YVEC_EVERY_LEVEL, (float* srcDst, std::int32_t len));

// (alpha + 1) / 2 - cos(2 pi n / (len - 1)) / 2 - (alpha / 2) cos(4 pi n /
// (len - 1)), one form per level (no stub).
YVEC_DECLARE_BUILDS(YVecStatus, YVecWindowBlackmanAlpha, YVEC_EVERY_LEVEL,
                    (float* srcDst, std::int32_t len, float alpha));
