#pragma once

#include <cstdint>

// The buffer helpers of the signal generator. Lengths below 1 do nothing.

// Linear resampling of sourceLength samples to destinationLength samples (separate buffers):
// the end samples are kept, and positions step by (sourceLength - 1) / (destinationLength - 1)
// in double. A length of 1 on either side fills the destination with source[0].
void YVecResampleLinear(float* destination, int32_t destinationLength, const float* source,
                        int32_t sourceLength);

// destination[i] = (source[i] - min) / (max - min) over the source; nothing is written when
// max - min is below 1e-20 in magnitude. destination may be source.
void YVecNormalizeMinMax(float* destination, const float* source, int32_t length);

// The largest magnitude of the values; 0 for a length below 1.
float YAbsMaxOf(const float* data, int32_t length);
