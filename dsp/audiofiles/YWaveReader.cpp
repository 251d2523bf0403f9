/*
 * Parses a RIFF/WAVE stream and fills audio data with its samples. Open walks the chunks and stops
 * at the first byte of the data body, with the format and the byte count kept in the reader;
 * ReadSamples then continues from that stream position, so nothing may move the stream in between.
 * LoadWAV joins the two: it checks the stated data length against the stream and sizes the audio
 * before the samples are read.
 */
#include "dsp/audiofiles/YWaveReader.h"

#include <algorithm>
#include <cstring>

#include "dsp/audiofiles/YAudioData.h"
#include "dsp/audiofiles/YAudioFileInput.h"
#include "dsp/audiofiles/YAudioSampleConversion.h"
#include "foundation/YException.h"
#include "foundation/YStream.h"

namespace
{
uint32_t LoadLE32(const uint8_t* p) noexcept
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

int32_t LoadLE16Signed(const uint8_t* p) noexcept
{
    // The cast extends the sign: 0xFFFE becomes -2, so tags and channel counts from 0x8000 up turn
    // negative and fail the checks in ReadFormat.
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}

bool ReadLength(YStream& stream, uint32_t& length)
{
    uint8_t bytes[4];
    if (stream.Read(bytes, 4) != 4)
        return false;
    length = LoadLE32(bytes);
    return true;
}
} // namespace

void YWaveReader::Open(YStream& stream)
{
    // Nothing of an earlier file may stand in for a missing chunk.
    m_sampleFormat = IntegerPCM;
    m_stream = nullptr;
    m_channels = 0;
    m_bitsPerSample = 0;
    m_dataLength = 0;
    m_bytesRemaining = 0;
    m_sampleRate = 0;
    m_buffer = {};
    m_isFloat = false;
    m_haveFormat = false;
    uint8_t header[12];
    if (YReadAudioBytes(stream, header, 12) != 12)
        YThrowInvalidFileContents("No WAVe header found.");
    if (std::memcmp(header, "RIFF", 4) != 0)
        YThrowInvalidFileContents("The stream is not a RIFF standard file.");
    if (std::memcmp(header + 8, "WAVE", 4) != 0)
        YThrowInvalidFileContents("Note a WAVe file.");
    // Set only once the header is accepted; ReadFormat and SkipBody reach the stream through this
    // member.
    m_stream = &stream;
    for (;;)
    {
        char id[4];
        if (stream.Read(id, 4) != 4)
            YThrowInvalidFileContents("No chunk identifier found.");
        if (std::memcmp(id, "fmt ", 4) == 0)
        {
            ReadFormat();
        }
        else if (std::memcmp(id, "data", 4) == 0)
        {
            uint32_t length = 0;
            if (!ReadLength(stream, length))
                YThrowInvalidFileContents("No data chunk length found.");
            if (length == 0)
                YThrowInvalidFileContents("Invalid data chunk length.");
            // The format must come before the data, because the walk ends here and the frame size
            // depends on it.
            if (!m_haveFormat)
                YThrowInvalidFileContents("No format chunk found.");
            // This is the length the header states; LoadWAV compares it with what the stream
            // holds.
            m_dataLength = length;
            m_bytesRemaining = length;
            return;
        }
        else
        {
            uint32_t length = 0;
            if (!ReadLength(stream, length))
                YThrowInvalidFileContents("No unknown chunk length found.");
            // Bodies are padded to an even length, so 5 skips 6 bytes. The 64-bit sum keeps a
            // length of 0xFFFFFFFF from wrapping to 0.
            SkipBody((uint64_t{length} + 1) / 2 * 2);
        }
    }
}

void YWaveReader::ReadFormat()
{
    // The chunk length and the 16 fixed format bytes are read together, so a field's index here is
    // its offset in the chunk body plus 4: the tag is at 4 and the bit depth at 18.
    uint8_t body[20];
    if (YReadAudioBytes(*m_stream, body, 20) != 20)
        YThrowInvalidFileContents("No format chunk found.");
    uint32_t length = LoadLE32(body);
    if (length < 16)
        YThrowInvalidFileContents("No format chunk found.");
    int32_t tag = LoadLE16Signed(body + 4);
    if (tag == 1)
        m_sampleFormat = IntegerPCM;
    else if (tag == 3)
        m_sampleFormat = IEEEFloat;
    else
        YThrowInvalidFileContents("Invalid WAVe file format tag contents.");
    m_channels = LoadLE16Signed(body + 6);
    m_sampleRate = LoadLE32(body + 8);
    m_bitsPerSample = LoadLE16Signed(body + 18);
    m_isFloat = m_sampleFormat == IEEEFloat;
    YCheckAudioChannels(m_channels);
    YCheckAudioSampleRate(m_sampleRate);
    // The depths the conversion knows, checked here: a depth below 8 would make
    // the frame size 0.
    if (m_bitsPerSample != 8 && m_bitsPerSample != 16 && m_bitsPerSample != 24 &&
        m_bitsPerSample != 32)
        throw YException("Invalid source bitrate.");
    if (m_isFloat && m_bitsPerSample != 32)
        YThrowInvalidFileContents("Invalid WAVe file format tag contents.");
    // Reached only when every check above has passed, so Open never accepts data under a refused
    // format.
    m_haveFormat = true;
    // Passes over any extension: a length of 18 leaves 2 bytes to skip.
    SkipBody(length - 16);
}

void YWaveReader::SkipBody(uint64_t count)
{
    if (count == 0)
        return;
    // Tested before the seek, so a length that passes the end of the stream is refused as a
    // content error.
    if (static_cast<uint64_t>(YRemainingAudioBytes(*m_stream)) < count)
        YThrowInvalidFileContents("No chunk identifier found.");
    m_stream->Seek(static_cast<int64_t>(count), YSeekFromCurrent);
}

// Fills the audio's existing length, or less if fewer data bytes remain. The audio must already
// have its channels and length, since the first two paths write straight into its buffers.
void YWaveReader::ReadSamples(YAudioData& audio)
{
    if (m_bytesRemaining == 0)
    {
        audio.Clear();
        return;
    }
    // 24-bit stereo takes 3 * 2 = 6 bytes a frame, so 1000 frames ask for 6000 bytes. The 64-bit
    // type also keeps the product below from overflowing.
    int64_t frameSize = static_cast<int64_t>(m_bitsPerSample / 8) * m_channels;
    int64_t toRead = std::min<int64_t>(audio.GetLength() * frameSize, m_bytesRemaining);
    if (m_isFloat && m_channels == 1)
    {
        // Mono 32-bit floats need no splitting or scaling, so they go straight into the channel.
        if (YReadAudioBytes(*m_stream, audio.GetChannel(0), toRead) != toRead)
            YThrowInvalidFileContents("Could not load WAV samples.");
    }
    else if (m_isFloat && m_channels == 2 && audio.GetChannelCount() == 2)
    {
        // 512 frames of 8 bytes make a 4 KiB block on the stack, which avoids a second copy of the
        // whole data area.
        constexpr int32_t BlockFrames = 512;
        uint32_t block[2 * BlockFrames];
        auto* left = reinterpret_cast<uint32_t*>(audio.GetChannel(0));
        auto* right = reinterpret_cast<uint32_t*>(audio.GetChannel(1));
        int64_t framesLeft = toRead / 8;
        for (int64_t done = 0; done < framesLeft;)
        {
            int32_t frames =
                static_cast<int32_t>(std::min<int64_t>(framesLeft - done, BlockFrames));
            if (m_stream->Read(block, frames * 8) != frames * 8)
                YThrowInvalidFileContents("Could not load WAV samples.");
            YDeinterleaveStereo32(left + done, right + done, block, 2 * frames);
            done += frames;
        }
    }
    else
    {
        // Integer samples, and floats in layouts not handled above, are held whole in m_buffer and
        // converted in one call.
        m_buffer.resize(static_cast<size_t>(toRead));
        if (YReadAudioBytes(*m_stream, m_buffer.data(), toRead) != toRead)
            YThrowInvalidFileContents("Could not load WAV samples.");
        audio.SetFromInterleaved(m_buffer.data(), toRead, m_bitsPerSample, m_channels, m_isFloat);
    }
    // toRead was capped at m_bytesRemaining, so the subtraction cannot wrap.
    m_bytesRemaining -= static_cast<uint32_t>(toRead);
}

void YAudioData::LoadWAV(YStream& stream)
{
    Clear();
    YWaveReader reader;
    reader.Open(stream);
    m_bitsPerSample = reader.GetBitsPerSample();
    m_isFloat = reader.IsFloat();
    // Allocation follows the bytes the file holds, not what its header claims.
    if (reader.GetDataLength() > YRemainingAudioBytes(stream))
        YThrowInvalidFileContents("Could not load WAV samples.");
    // Open has accepted only depths from 8 bits and at least one channel, so the divisor is not 0.
    // A partial last frame is dropped: 1003 bytes of 16-bit stereo give 250 frames.
    int64_t frames = reader.GetDataLength() / (static_cast<int64_t>(reader.GetBitsPerSample() / 8) *
                                               reader.GetChannelCount());
    if (frames > MaxFrames)
        YThrowInvalidFileContents("Invalid data chunk length.");
    // Must come before ReadSamples, which takes the amount to read from the audio's length. The
    // cast is exact because frames was held to MaxFrames.
    Create(reader.GetChannelCount(), reader.GetSampleRate(), static_cast<int32_t>(frames), false);
    reader.ReadSamples(*this);
}
