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
