#pragma once

#include <cstdint>

#include "foundation/YAttachmentTable.h"
#include "foundation/YString.h"

class YStream;

// Audio held in memory: up to 8 planar float channels of one length, with the
// sample rate and a record of the source's sample format. Every audio file
// reader fills one of these. A channel buffer allocated here holds a 0.0 guard
// on each side of its samples.
class YAudioData
{
public:
    static constexpr int32_t MaxChannels = 8;
    // The most frames any reader accepts: length + 2 guards stay within int32.
    static constexpr int32_t MaxFrames = 2147483645;

    YAudioData();
    ~YAudioData();
    YAudioData(const YAudioData&) = delete;
    // Deep copy of the samples and the format; the path and the attached objects
    // stay the target's.
    YAudioData& operator=(const YAudioData& source);

    // Frees the owned buffers and zeroes the length; the format fields stay.
    void Clear() noexcept;
    // Owned buffers of length frames for each channel; unchanged samples when the
    // size is the same. Below 1 channel no buffer is made. Throws "Invalid audio
    // data size." (code 0) for more than 8 channels or a length outside
    // 0..MaxFrames.
    void SetSize(int32_t channels, int32_t length);
    // SetSize plus the sample rate; with clear every sample becomes 0.0.
    void Create(int32_t channels, double sampleRate, int32_t length, bool clear);
    // Resizes to the whole frames the bytes hold and converts the interleaved
    // little-endian samples: 8-bit unsigned, 16-, 24- and 32-bit signed, or
    // 32-bit float. Throws "Invalid source bitrate." (code 0) before changing
    // anything for another depth.
    void SetFromInterleaved(const uint8_t* bytes, int64_t byteCount, int32_t bitsPerSample,
                            int32_t channels, bool isFloat);

    // The readers: each fills the audio data or throws YException. The path
    // forms open the file for reading and close it also on failure.
    void LoadWAV(YStream& stream);
    void LoadWAV(const YString& path);
    void LoadAIFF(YStream& stream);
    void LoadAIFF(const YString& path);
    void LoadYAF(YStream& stream);
    void LoadYAF(const YString& path);
    void LoadFLAC(YStream& stream);
    void LoadFLAC(const YString& path);
    void LoadMPEG(YStream& stream);
    void LoadMPEG(const YString& path);
    // Picks the reader by the extension ("mp3", "flac", "wav", "aif...", "yaf",
    // in any case) or tries them all; throws "Unknown audio format {0}." when none
    // reads the file and "Empty audio file." when it holds no samples.
    void LoadFromFile(const YString& path);

    float* GetChannel(int32_t channel) const noexcept { return m_samples[channel]; }
    int32_t GetLength() const noexcept { return m_length; }
    double GetSampleRate() const noexcept { return m_sampleRate; }
    int32_t GetChannelCount() const noexcept { return m_channels; }
    float GetScale() const noexcept { return m_scale; }
    int32_t GetAllocatedLength() const noexcept { return m_allocatedLength; }
    int32_t GetBitsPerSample() const noexcept { return m_bitsPerSample; }
    bool IsFloat() const noexcept { return m_isFloat; }
    bool IsBorrowed() const noexcept { return m_borrowed; }
    const YString& GetPath() const noexcept { return m_path; }
    void SetPath(const YString& path) { m_path = path; }
    YAttachmentTable<8>& GetAttachments() noexcept { return m_attachments; }

    // Hands the audio data buffers it does not own: they are never freed here,
    // and the next resize replaces them with owned ones.
    void Borrow(float* const* channels, int32_t channelCount, int32_t length, double sampleRate);

private:
    template <typename Reader> void LoadFromPath(const YString& path, Reader reader);

    int32_t m_header = 1;
    float* m_samples[MaxChannels] = {};
    float* m_allocations[MaxChannels] = {};
    int32_t m_length = 0;
    double m_sampleRate = 44100.0;
    int32_t m_channels = 1;
    float m_scale = 0.0f;
    int32_t m_allocatedLength = 0;
    int32_t m_bitsPerSample = 16;
    bool m_isFloat = true;
    int32_t m_reserved = 0;
    YString m_path;
    bool m_borrowed = false;
    YAttachmentTable<8> m_attachments;
};
