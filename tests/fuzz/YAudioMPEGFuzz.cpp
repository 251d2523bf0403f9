#include "tests/fuzz/support/YAudioFileFuzz.h"

// Plain frames, ID3v2, RIFF, INFO and system streams all come in here.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzAudioReader(
        data, size, 1 << 16,
        [](YAudioData& audio, YStream& stream)
        {
            audio.LoadMPEG(stream);
            return 1.00004f; // -32768 / 32767
        },
        8000.0, 48000.0);
}
