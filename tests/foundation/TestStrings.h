#pragma once

#include <ostream>
#include <string>

#include "foundation/YString.h"

// The characters of a string, for comparisons with readable failure output.
inline std::u16string Chars(const YString& s)
{
    std::u16string out;
    for (int32_t i = 0; i < s.Length(); ++i)
        out += s.CharAt(i);
    return out;
}

// The string's characters as ASCII, for comparisons with C library output.
inline std::string Ascii(const YString& s)
{
    std::string out;
    for (int32_t i = 0; i < s.Length(); ++i)
        out += static_cast<char>(s.CharAt(i));
    return out;
}

// Shows ASCII as it is and every other character as \uXXXX.
inline void PrintTo(const YString& s, std::ostream* os)
{
    *os << '"';
    for (int32_t i = 0; i < s.Length(); ++i)
    {
        char16_t c = s.CharAt(i);
        if (c >= 32 && c < 127)
            *os << static_cast<char>(c);
        else
        {
            static const char hex[] = "0123456789ABCDEF";
            *os << "\\u" << hex[c >> 12] << hex[(c >> 8) & 15] << hex[(c >> 4) & 15] << hex[c & 15];
        }
    }
    *os << '"' << (s.IsLiteral() ? " (literal)" : " (heap)");
}

// A heap string holding the characters.
inline YString Heap(const std::u16string& chars)
{
    return YString::FromWide(chars.data(), static_cast<int32_t>(chars.size()));
}
