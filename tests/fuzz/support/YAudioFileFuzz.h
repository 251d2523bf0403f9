#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dsp/audiofiles/YAudioData.h"
#include "foundation/YException.h"
#include "services/YMemoryStream.h"
#include "tests/fuzz/support/YFuzzCheck.h"

// The body of the audio file readers' fuzz targets: the reader either refuses
// the bytes with a YException or fills the audio data with something a caller
// can use. Anything else (another exception, a crash, a sample out of the
// reader's range) is a finding. The load returns the largest magnitude its
// samples may have, or 0 when any value is possible.
template <typename Load>
int FuzzAudioReader(const uint8_t* data, size_t size, size_t maxSize, Load load, double minRate,
                    double maxRate)
{
    if (size > maxSize)
        return 0;
    std::vector<uint8_t> bytes(data, data + size);
    YMemoryStream stream;
    stream.Attach(bytes.data(), static_cast<int32_t>(bytes.size()));
    YAudioData audio;
    float sampleBound = 0.0f;
    try
    {
        sampleBound = load(audio, stream);
    }
    catch (const YException&)
    {
        return 0;
    }
    int32_t channels = audio.GetChannelCount();
    int32_t length = audio.GetLength();
    if (channels < 0 || channels > YAudioData::MaxChannels || length < 0 ||
        length > YAudioData::MaxFrames)
        std::abort();
    if (length > 0 && !(audio.GetSampleRate() >= minRate && audio.GetSampleRate() <= maxRate))
        std::abort();
    for (int32_t c = 0; c < channels && length > 0; ++c)
    {
        const float* samples = audio.GetChannel(c);
        if (samples == nullptr || samples[-1] != 0.0f || samples[length] != 0.0f)
            std::abort();
        if (sampleBound > 0.0f)
            for (int32_t f = 0; f < length; ++f)
                if (!(std::fabs(samples[f]) <= sampleBound))
                    std::abort();
    }
    return 0;
}
