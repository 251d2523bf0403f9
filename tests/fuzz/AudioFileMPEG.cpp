#include "tests/fuzz/AudioFileFuzz.h"

// Plain frames, ID3v2, RIFF, INFO and system streams all come in here.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzAudioReader(
        data, size, 1 << 16,
        [](YAudioData& audio, YStream& stream) {
            audio.LoadMPEG(stream);
            return 32768.0f / 32767.0f;
        },
        8000.0, 48000.0);
}
