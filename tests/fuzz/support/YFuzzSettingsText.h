#pragma once

#include <cstdint>
#include <string>

#include "foundation/YString.h"

// A text as a settings document carries it: the writer drops controls other than
// tab, line feed and carriage return, U+FFFE, U+FFFF and unpaired surrogates, and
// U+FEFF comes back as nothing because the UTF-8 reader drops byte-order marks.
inline std::u16string YFuzzCarried(const YString& text)
{
    std::u16string kept;
    int32_t length = text.Length();
    for (int32_t i = 0; i < length; ++i)
    {
        char16_t c = text.CharAt(i);
        if (c >= 0xD800 && c <= 0xDFFF)
        {
            bool paired = c <= 0xDBFF && i + 1 < length && text.CharAt(i + 1) >= 0xDC00 &&
                          text.CharAt(i + 1) <= 0xDFFF;
            if (paired)
            {
                kept += c;
                kept += text.CharAt(++i);
            }
            continue;
        }
        if ((c < 32 && c != 9 && c != 10 && c != 13) || c == 0xFFFE || c == 0xFFFF || c == 0xFEFF)
            continue;
        kept += c;
    }
    return kept;
}
