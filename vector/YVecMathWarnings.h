#pragma once

// Warnings of the elementary functions: positive statuses returned after
// every element has been written, naming what some element met.

#include "vector/YVecStatus.h"

// A finite argument whose result overflowed to infinity (exponential).
inline constexpr YVecStatus YVecWarnOverflow = 12;
// A finite argument whose result is a denormal or zero (exponential).
inline constexpr YVecStatus YVecWarnUnderflow = 17;
// An argument was zero (logarithm).
inline constexpr YVecStatus YVecWarnZeroArgument = 18;
// An argument outside the function's domain (square root, logarithm).
inline constexpr YVecStatus YVecWarnDomain = 19;
