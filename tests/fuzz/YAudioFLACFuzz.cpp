#include "tests/fuzz/support/YAudioFileFuzz.h"

// Constant subframes decode a few bytes into 65535 samples per channel, so the
// inputs stay small enough that every decode fits the fuzzer's memory.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzAudioReader(
        data, size, 2048,
        [](YAudioData& audio, YStream& stream)
        {
            audio.LoadFLAC(stream);
            // Full scale from below: -2^31 times the factor just above 2^-31.
            return 1.0000002f;
        },
        11000.0, 9999999.0);
}
