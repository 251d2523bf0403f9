#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dsp/audiofiles/YAudioData.h"
#include "tests/dsp/audiofiles/AudioTestFiles.h"

// The checks the audio file tests share.
namespace audiotest
{
// Expects the audio data to hold the interleaved values, each over full, within
// the rounding of single-precision factors.
void ExpectScaledSamples(const YAudioData& audio, const std::vector<int32_t>& values, double full);

// A malformed file and how its reader refuses it.
struct Refusal
{
    const char* name;
    Bytes file;
    std::string message;
    int32_t code;
};

// Loads each file into a fresh audio data through load(audio, stream) and
// expects its message and code.
template <typename Load> void ExpectRefusals(const std::vector<Refusal>& cases, Load load)
{
    for (const Refusal& c : cases)
    {
        SCOPED_TRACE(c.name);
        ByteStream stream(c.file);
        YAudioData audio;
        Failure failure = FailureOf([&] { load(audio, stream); });
        EXPECT_EQ(failure.message, c.message);
        EXPECT_EQ(failure.code, c.code);
    }
}
} // namespace audiotest
