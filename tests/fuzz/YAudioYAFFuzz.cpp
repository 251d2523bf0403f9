#include "tests/fuzz/support/YAudioFileFuzz.h"

// The header's scale makes any value possible: only the shape is checked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzAudioReader(
        data, size, 1 << 16,
        [](YAudioData& audio, YStream& stream)
        {
            audio.LoadYAF(stream);
            return 0.0f;
        },
        1.0, 2147483647.0);
}
