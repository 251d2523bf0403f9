#include <cmath>
#include <cstring>

#include "dsp/audiofiles/YAudioData.h"
#include "dsp/audiofiles/YAudioFileInput.h"
#include "foundation/YStream.h"

namespace
{
int32_t LoadLE32(const uint8_t* p) noexcept
{
    uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                 static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    return static_cast<int32_t>(v);
}
} // namespace

void YAudioData::LoadYAF(YStream& stream)
{
    Clear();
    uint8_t header[60];
    if (YReadAudioBytes(stream, header, 60) != 60)
        YThrowInvalidFileContents("No YAF header found.");
    int32_t rate = LoadLE32(header + 36);
    int32_t channels = LoadLE32(header + 40);
    int32_t frames = LoadLE32(header + 44);
    if (std::memcmp(header, "YAF1", 4) != 0 || channels < 1 || channels > MaxChannels ||
        frames < 1 || frames > MaxFrames || rate < 1)
        YThrowInvalidFileContents("Invalid YAF header.");
    float scale;
    std::memcpy(&scale, header + 48, sizeof scale);
    // A scale of NaN or infinity would turn every sample into NaN: it reads as
    // 0, which gives silence.
    if (!std::isfinite(scale))
        scale = 0.0f;
    m_sampleRate = rate;
    m_scale = scale;
    m_bitsPerSample = 32;
    double factor = static_cast<double>(scale) / 2147483647.0;
    int64_t channelBytes = static_cast<int64_t>(frames) * 4;
    // Allocation follows the bytes the file holds.
    if (channelBytes * channels > YRemainingAudioBytes(stream))
        YThrowInvalidFileContents("Could not load samples.");
    SetSize(channels, frames);
    for (int32_t c = 0; c < channels; ++c)
    {
        // Each channel's samples are read in one piece into its buffer and
        // converted in place: an int32 and a float take the same 4 bytes.
        float* samples = m_samples[c];
        if (YReadAudioBytes(stream, samples, channelBytes) != channelBytes)
        {
            Clear();
            YThrowInvalidFileContents("Could not load samples.");
        }
        auto* bytes = reinterpret_cast<const uint8_t*>(samples);
        for (int32_t f = 0; f < frames; ++f)
            samples[f] = static_cast<float>(static_cast<double>(LoadLE32(bytes + 4 * f)) * factor);
    }
}
