#pragma once

#include <cstdint>

// dst[i] = src[i] x (g + i x step) for i < len, the gain computed in single precision for
// each sample (no running sum, so long ramps end where they should). With |step| < 1e-20 it
// multiplies by g alone, and with |g - 1| < 1e-20 as well it only copies (nothing when src
// is dst). src may equal dst; other overlaps are not allowed. A len below 1 does nothing.
void YApplyGainRamp(float* dst, const float* src, int32_t len, float g, float step);
