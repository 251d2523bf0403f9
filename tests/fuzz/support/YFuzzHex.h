#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An independent reading of hex text, the reference for the targets of hex readers.

// The value of a hex digit of either case, -1 for any other character.
inline int YFuzzHexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The bytes of the first pairs of digits, or false at a pair that holds another
// character; an odd last character does not count.
inline bool YFuzzDecodeHexPairs(const std::u16string& text, size_t pairs,
                                std::vector<uint8_t>& bytes)
{
    bytes.clear();
    for (size_t i = 0; i < pairs && 2 * i + 1 < text.size(); ++i)
    {
        const int high = YFuzzHexDigit(text[2 * i]);
        const int low = YFuzzHexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return true;
}
