#pragma once

#include <cstdint>

// Resamples the first fromLength samples of buffer linearly to toLength samples in the same
// buffer, which holds max(fromLength, toLength) floats. The end points are copied exactly;
// positions and interpolation are computed in double. Nothing happens for a toLength below 2,
// equal lengths or a fromLength below 1.
void YVecResampleLinearInPlace(float* buffer, int32_t fromLength, int32_t toLength);
