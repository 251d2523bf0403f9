#pragma once

// Lower threshold in place: a floor under a float array.

#include "vector/YVecDispatch.h"

#include <cstdint>

// Levels 1-4 keep an element only when it compares greater than the level and otherwise store
// the level's bits: an element equal to the level, a NaN element, and every element under a NaN
// level take them. Level 0 keeps an element unless the level compares greater, so in those
// three cases the element keeps its own bits. For ordered, unequal values all levels agree.
YVEC_DECLARE(YVecThresholdLowerInPlace, YVEC_EVERY_LEVEL,
             (float* srcDst, std::int32_t len, float level));
