#pragma once

#include <cstdint>

#include "foundation/YString.h"

// Gathers single characters for a target string and appends them in runs of up to
// 255, so that building a text character by character does not grow the target each
// time. A zero unit ends the run it was gathered in: the rest of that run is dropped.
class YStringBuffer
{
public:
    explicit YStringBuffer(YString& target) noexcept : m_target(&target), m_count(0) {}
    YStringBuffer(const YStringBuffer&) = delete;
    YStringBuffer& operator=(const YStringBuffer&) = delete;

    void Append(char16_t c)
    {
        m_chars[m_count++] = c;
        if (m_count == RunLength)
            Flush();
    }
    // Appends the characters still gathered to the target.
    void Flush();
    // The number of characters gathered and not yet appended.
    int32_t Count() const noexcept { return m_count; }

private:
    static constexpr int32_t RunLength = 255;

    YString* m_target;
    char16_t m_chars[256];
    int32_t m_count;
};
