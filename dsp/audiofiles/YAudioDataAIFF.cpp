/*
 * Walks the chunks of a big-endian AIFF stream until the sample data is loaded. COMM supplies
 * channels, depth and rate and must come before SSND, whose bytes are swapped and handed to
 * SetFromInterleaved; other chunks are skipped. The loop ends only at SSND or by an exception, so
 * a stream that runs out first fails. Old samples are dropped at the start, so a failed load does
 * not keep them.
 */
#include <cmath>
#include <cstring>
#include <vector>

#include "dsp/audiofiles/YAudioData.h"
#include "dsp/audiofiles/YAudioFileInput.h"
#include "dsp/audiofiles/YAudioSampleConversion.h"
#include "foundation/YException.h"
#include "foundation/YStream.h"

namespace
{
void ReadRequired(YStream& stream, void* buffer, int32_t count)
{
    if (YReadAudioBytes(stream, buffer, count) != count)
        YThrowStreamReadError();
}

uint32_t LoadBE32(const uint8_t* p) noexcept
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

int32_t LoadBE16Signed(const uint8_t* p) noexcept
{
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] << 8 | p[1]));
}

// Chunks only move the walk forward; one that runs past the end leaves no
// chunk header to read.
void SkipForward(YStream& stream, uint64_t count)
{
    if (count == 0)
        return;
    if (static_cast<uint64_t>(YRemainingAudioBytes(stream)) < count)
        YThrowStreamReadError();
    stream.Seek(static_cast<int64_t>(count), YSeekFromCurrent);
}

// The rate brought to the nearest integer, halves upward.
double RoundRate(double value)
{
    double whole = std::floor(value);
    return value - whole >= 0.5 ? whole + 1.0 : whole;
}
} // namespace

void YAudioData::LoadAIFF(YStream& stream)
{
    Clear();
    uint8_t header[12];
    ReadRequired(stream, header, 4);
    ReadRequired(stream, header + 4, 4);
    ReadRequired(stream, header + 8, 4);
    // The form's size is read but not checked, and only the type AIFF passes, so AIFF-C streams
    // are refused.
    if (std::memcmp(header, "FORM", 4) != 0 || std::memcmp(header + 8, "AIFF", 4) != 0)
        YThrowInvalidFileContents("The stream is not an AIFF standard file.");
    bool haveFormat = false;
    int32_t channels = 0;
    int32_t bits = 0;
    for (;;)
    {
        uint8_t chunk[8];
        ReadRequired(stream, chunk, 8);
        uint32_t size = LoadBE32(chunk + 4);
        if (std::memcmp(chunk, "COMM", 4) == 0)
        {
            if (size < 18)
                YThrowStreamReadError();
            uint8_t comm[18];
            ReadRequired(stream, comm, 18);
            // Bytes 2 to 5, the frame count, are not used: the length comes from the size of the
            // sample data.
            channels = LoadBE16Signed(comm);
            bits = LoadBE16Signed(comm + 6);
            YCheckAudioChannels(channels);
            if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
                throw YException("Invalid source bitrate.");
            double rate = RoundRate(YExtendedToDouble(comm + 8));
            YCheckAudioSampleRate(rate);
            m_bitsPerSample = bits;
            m_isFloat = false;
            m_sampleRate = rate;
            haveFormat = true;
            // Chunks are padded to an even size: a size of 19 leaves 1 byte plus 1 pad byte to
            // skip.
            SkipForward(stream, uint64_t{size} - 18 + (size & 1));
        }
        else if (std::memcmp(chunk, "SSND", 4) == 0)
        {
            if (!haveFormat)
                YThrowInvalidFileContents("No format chunk found.");
            uint8_t fields[8];
            ReadRequired(stream, fields, 8);
            uint32_t offset = LoadBE32(fields);
            // The 8 bytes of offset and block size count towards the chunk. Signed 64-bit
            // arithmetic makes the result negative for an offset beyond the chunk instead of
            // wrapping, and that counts as no samples.
            int64_t dataSize = static_cast<int64_t>(size) - offset - 8;
            if (dataSize <= 0)
            {
                SetSize(channels, 0);
                return;
            }
            // Allocation follows the bytes the file holds.
            if (static_cast<int64_t>(offset) + dataSize > YRemainingAudioBytes(stream))
                YThrowInvalidFileContents("Could not load AIFF samples.");
            stream.Seek(offset, YSeekFromCurrent);
            std::vector<uint8_t> samples(static_cast<size_t>(dataSize));
            if (YReadAudioBytes(stream, samples.data(), dataSize) != dataSize)
                YThrowInvalidFileContents("Could not load AIFF samples.");
            // SetFromInterleaved takes little-endian samples, so the swap must come first.
            YSwapSampleBytes(samples.data(), dataSize, bits / 8);
            // AIFF bytes are signed: s becomes s / 127 through the unsigned rule.
            if (bits == 8)
                for (uint8_t& byte : samples)
                    byte ^= 0x80;
            SetFromInterleaved(samples.data(), dataSize, bits, channels, false);
            return;
        }
        else
        {
            // The sum is formed in 64 bits, as 0xFFFFFFFF plus its pad byte would wrap to 0 in 32.
            SkipForward(stream, uint64_t{size} + (size & 1));
        }
    }
}
