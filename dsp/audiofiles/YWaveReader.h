#pragma once

#include <cstdint>
#include <vector>

class YAudioData;
class YStream;

// Reads RIFF/WAVE files of integer PCM (8, 16, 24, 32 bits) or 32-bit IEEE
// float: Open walks the chunks up to the sample data and takes the format from
// "fmt ", ReadSamples moves the samples into the audio data.
class YWaveReader
{
public:
    enum SampleFormat : int32_t
    {
        IntegerPCM = 0,
        IEEEFloat = 1,
    };

    YWaveReader() = default;
    YWaveReader(const YWaveReader&) = delete;
    YWaveReader& operator=(const YWaveReader&) = delete;

    // Leaves the stream at the first sample byte; throws on malformed contents.
    void Open(YStream& stream);
    void ReadSamples(YAudioData& audio);

    int32_t GetSampleFormat() const noexcept { return m_sampleFormat; }
    int32_t GetChannelCount() const noexcept { return m_channels; }
    int32_t GetBitsPerSample() const noexcept { return m_bitsPerSample; }
    uint32_t GetDataLength() const noexcept { return m_dataLength; }
    uint32_t GetSampleRate() const noexcept { return m_sampleRate; }
    bool IsFloat() const noexcept { return m_isFloat; }

private:
    void ReadFormat();
    // Moves forward over a chunk body; a body that runs past the end leaves no
    // chunk identifier to read.
    void SkipBody(uint64_t count);

    int32_t m_sampleFormat = IntegerPCM;
    YStream* m_stream = nullptr;
    int32_t m_channels = 0;
    int32_t m_bitsPerSample = 0;
    uint32_t m_dataLength = 0;
    uint32_t m_bytesRemaining = 0;
    uint32_t m_sampleRate = 0;
    std::vector<uint8_t> m_buffer;
    bool m_isFloat = false;
    bool m_haveFormat = false;
};
