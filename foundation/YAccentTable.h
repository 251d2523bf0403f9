#pragma once

#include <cstdint>

struct YAccentPair
{
    char16_t accented;
    char16_t base;
};

// The accented characters of U+00C0 to U+FFFF with their base letters (the first
// character of the canonical decomposition), sorted by the accented character.
// Names are compared and 8-bit names made with accents removed through it.
struct YAccentTable
{
    static constexpr int32_t Count = 988;
    static const YAccentPair Pairs[Count];

    // The base character of c, or c itself when the table does not hold it.
    static char16_t BaseOf(char16_t c) noexcept;
};
