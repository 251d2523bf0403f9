#pragma once

#include <cstdint>

#include "foundation/YDateTime.h"

// The two process-wide random sequences, shared by every randomiser without a lock; each
// draw is one indivisible read-advance-write.
// - The 32-bit state: x = x x 214013 + 2531011 modulo 2^32. The 15-bit draw is
//   (x >> 16) & 0x7FFF and its unit value that divided by 32767; some users take other bits
//   of the new state.
// - The 64-bit seed state: the same step modulo 2^64; each seed drawn is the new state.
// Both are seeded once while the library loads, from the millisecond clock and the local
// time (Seed).
class YProcessRandomStates
{
public:
    // Advances the 32-bit state and returns the new state.
    static uint32_t NextState() noexcept;
    // Advances the 32-bit state and returns (x >> 16) & 0x7FFF, 0 to 32767.
    static int32_t Next15() noexcept;
    // Advances the 32-bit state and returns the 15-bit draw divided by 32767, 0 to 1.
    static double NextUnit() noexcept;
    // Advances the 64-bit state and returns the new state.
    static uint64_t NextSeed() noexcept;

    // The states as they are, without advancing them.
    static uint32_t State() noexcept;
    static uint64_t SeedState() noexcept;

    // Seeds both states as the load does, from the millisecond clock (YGetTickCount) and the
    // local time: the 32-bit state is the tick count, the 64-bit one SeedFromLocalTime.
    static void Seed(uint32_t tickCount, const YDateTime& localTime) noexcept;
    // Sets both states (for tests and for reproducing a sequence).
    static void SetStates(uint32_t state, uint64_t seedState) noexcept;

    // (t + 1) x (t x 0xABCDEF12) modulo 2^64, where t counts the microseconds of the local
    // time's day number and time of day, at whole milliseconds.
    static uint64_t SeedFromLocalTime(const YDateTime& localTime) noexcept;
};
