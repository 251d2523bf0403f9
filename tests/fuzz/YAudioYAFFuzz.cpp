#include <limits>

#include "tests/fuzz/support/YAudioFileFuzz.h"

// The header's scale makes any finite value possible; a scale of NaN or
// infinity reads as 0, so no sample is ever NaN or infinite.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzAudioReader(
        data, size, 1 << 16,
        [](YAudioData& audio, YStream& stream)
        {
            audio.LoadYAF(stream);
            return std::numeric_limits<float>::max();
        },
        1.0, 2147483647.0);
}
