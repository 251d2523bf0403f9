#pragma once

// MXCSR control bits that a kernel needs clear for its call: when the caller
// has set any of them, the call clears them and writes the caller's value
// back at its end, which also brings back the exception flags of the moment
// of entry. Otherwise MXCSR is left alone and the flags raised by the call
// stay set. Exception masks are never changed.
//
// Static functions only: the level units include this file.

#include <xmmintrin.h>

// Rounding control (bits 13-14): the call rounds to nearest.
static constexpr unsigned YVecRoundingBits = 0x6000u;
// The elementary functions also keep denormals: rounding control,
// flush-to-zero (bit 15) and denormals-are-zero (bit 6).
static constexpr unsigned YVecRoundingAndDenormalBits = 0xE040u;

// Enters a call: returns the caller's MXCSR, after clearing `bits` when any
// of them is set.
static inline unsigned YVecEnterControl(unsigned bits)
{
    const unsigned saved = _mm_getcsr();
    if (saved & bits)
    {
        _mm_setcsr(saved & ~bits);
    }
    return saved;
}

// Leaves a call entered with YVecEnterControl(bits).
static inline void YVecLeaveControl(unsigned saved, unsigned bits)
{
    if (saved & bits)
    {
        _mm_setcsr(saved);
    }
}
