/*
 * Runs the AIFF loader on the fuzzer's bytes; 1.0079f lies just above 128/127.
 */
#include "tests/fuzz/support/YAudioFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzAudioReader(
        data, size, 1 << 16,
        [](YAudioData& audio, YStream& stream)
        {
            audio.LoadAIFF(stream);
            return 1.0079f;
        },
        1.0, 2147483647.0);
}
