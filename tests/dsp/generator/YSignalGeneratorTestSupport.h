#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dsp/generator/YSignalGenerator.h"

// The generator is about 230 KB: tests keep it off the stack.
inline std::unique_ptr<YSignalGenerator> MakeGenerator()
{
    return std::make_unique<YSignalGenerator>();
}

// The text's characters, all below 128 in these tests.
inline std::string Text(const YString& s)
{
    std::string out;
    for (int32_t i = 0; i < s.Length(); ++i)
    {
        out += static_cast<char>(s.CharAt(i));
    }
    return out;
}
