#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "foundation/YString.h"
#include "tests/foundation/TestStrings.h"

// What a fuzz target checks beyond "no crash". A failed check aborts, so that
// libFuzzer and the replay driver both keep the input that broke it.
#define Y_FUZZ_CHECK(condition)                                                                    \
    ((condition) ? static_cast<void>(0) : YFuzzFail(#condition, __FILE__, __LINE__, nullptr))
// The same with a text that shows the values involved.
#define Y_FUZZ_CHECK_TEXT(condition, text)                                                         \
    ((condition) ? static_cast<void>(0) : YFuzzFail(#condition, __FILE__, __LINE__, (text)))

[[noreturn]] inline void YFuzzFail(const char* condition, const char* file, int line,
                                   const char* text)
{
    fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, condition);
    if (text != nullptr)
        fprintf(stderr, "%s\n", text);
    abort();
}

// Every sample of one channel of a processed block is finite.
inline void YFuzzCheckFiniteBlock(const float* samples, int32_t count, size_t channel, int block)
{
    for (int32_t i = 0; i < count; ++i)
        Y_FUZZ_CHECK_TEXT(std::isfinite(samples[i]),
                          ("channel " + std::to_string(channel) + " sample " + std::to_string(i) +
                           " of block " + std::to_string(block))
                              .c_str());
}

// A text for a failure report: ASCII as it is, other units as \uXXXX.
inline std::string YFuzzShow(const YString& text)
{
    std::ostringstream shown;
    PrintTo(text, &shown);
    return shown.str();
}

// Reads the leading bytes of an input as choices for the target (which reader,
// which options) and leaves the rest as the data.
class YFuzzInput
{
public:
    YFuzzInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    // The next byte, 0 when the input is used up.
    uint8_t TakeByte()
    {
        if (m_size == 0)
            return 0;
        --m_size;
        return *m_data++;
    }
    // The rest as a text: one unit per byte, or little-endian pairs of bytes so
    // that units beyond 255 come too.
    YString RestAsText(bool pairs) const
    {
        std::u16string units;
        if (pairs)
        {
            for (size_t i = 0; i + 1 < m_size; i += 2)
                units += static_cast<char16_t>(m_data[i] | m_data[i + 1] << 8);
        }
        else
        {
            for (size_t i = 0; i < m_size; ++i)
                units += static_cast<char16_t>(m_data[i]);
        }
        return Heap(units);
    }
    const uint8_t* Data() const { return m_data; }
    size_t Size() const { return m_size; }
    // The rest, at most the largest count of a stream operation.
    int32_t Count() const
    {
        return m_size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(m_size);
    }

private:
    const uint8_t* m_data;
    size_t m_size;
};
