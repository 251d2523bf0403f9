#include "tests/fuzz/support/YAudioFileFuzz.h"

// Integer samples stay within -128/127 .. 1; float samples are any bits.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzAudioReader(
        data, size, 1 << 16,
        [](YAudioData& audio, YStream& stream)
        {
            audio.LoadWAV(stream);
            return audio.IsFloat() ? 0.0f : 1.0079f;
        },
        1.0, 2147483647.0);
}
