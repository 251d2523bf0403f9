#pragma once

#include <cstdint>

// In-place operations on float arrays (audio blocks). Of the 64-bit count only the
// low 32 bits count, as a signed number; a count below 1 does nothing.

// Multiplies every element by the factor.
void YMultiplyFloatsInPlace(float* values, int64_t count, float factor);
// Limits every element to low..high: first to high, then to low, so a low limit
// above the high limit wins and a NaN element stays NaN.
void YClampFloatsInPlace(float* values, int64_t count, float low, float high);
