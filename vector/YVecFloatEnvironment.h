#pragma once

// The floating-point environment of the elementary functions. Their results
// assume round to nearest with denormals kept: when the caller has set
// flush-to-zero (bit 15), another rounding mode (bits 13-14) or
// denormals-are-zero (bit 6) in MXCSR, a call clears these bits and writes the
// caller's value back at its end, which also brings back the exception flags
// of the moment of entry. Otherwise MXCSR is left alone and the flags raised
// by the call stay set. Exception masks are never changed.
//
// Static functions only: the level units include this file.

#include <xmmintrin.h>

// Enters a call: returns the caller's MXCSR, after clearing the mode bits
// when any is set.
static inline unsigned YVecEnterNearestRounding()
{
    const unsigned saved = _mm_getcsr();
    if (saved & 0xE040u)
    {
        _mm_setcsr(saved & ~0xE040u);
    }
    return saved;
}

// Leaves a call entered with YVecEnterNearestRounding.
static inline void YVecLeaveNearestRounding(unsigned saved)
{
    if (saved & 0xE040u)
    {
        _mm_setcsr(saved);
    }
}
