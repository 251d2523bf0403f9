#pragma once

#include <cstdint>

#include "foundation/YString.h"

// UTF-16 surrogates: a character above U+FFFF is a high unit followed by a low one.
constexpr bool YIsHighSurrogate(char16_t c) noexcept
{
    return c >= 0xD800 && c <= 0xDBFF;
}
constexpr bool YIsLowSurrogate(char16_t c) noexcept
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The units of the character at index, up to end: 2 for a whole surrogate pair, else 1.
inline int32_t YCharacterUnits(const YString& text, int32_t index, int32_t end) noexcept
{
    return index + 1 < end && YIsHighSurrogate(text.CharAt(index)) &&
                   YIsLowSurrogate(text.CharAt(index + 1))
               ? 2
               : 1;
}

// Whether the unit at index is the second half of a whole surrogate pair: a walk by units
// meets the pair's character at its first half and nothing more at this one.
inline bool YIsPairSecondHalf(const YString& text, int32_t index) noexcept
{
    return index > 0 && YIsLowSurrogate(text.CharAt(index)) &&
           YIsHighSurrogate(text.CharAt(index - 1));
}

// The characters of the units from begin to end, a whole surrogate pair counting once.
inline int32_t YCharacterCount(const YString& text, int32_t begin, int32_t end) noexcept
{
    int32_t count = 0;
    for (int32_t i = begin; i < end; i += YCharacterUnits(text, i, end))
        ++count;
    return count;
}
