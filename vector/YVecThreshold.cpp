/*
 * Entry point for the floor; equal or NaN operands make its result level-dependent.
 */
#include "vector/YVecThreshold.h"

YVEC_DISPATCH(YVecThresholdLowerInPlace, (float* srcDst, std::int32_t len, float level),
              (srcDst, len, level));
