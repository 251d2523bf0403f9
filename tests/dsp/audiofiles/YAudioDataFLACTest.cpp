/*
 * Encodes sines and silence with libFLAC, changes some of the files afterwards, and checks what
 * LoadFLAC returns or throws. The patch helpers rewrite fields of the stream information while the
 * audio frames stay as encoded, which sets the header against the frames. FailingStream puts the
 * error into the stream instead of the data. Damaged or contradictory files must all end in one
 * message with code 0, while a stream's own exception must arrive unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "dsp/audiofiles/YAudioData.h"
#include "foundation/YException.h"
#include "tests/dsp/audiofiles/AudioTestChecks.h"

using namespace audiotest;

namespace
{
// Offsets in a file that starts "fLaC" with STREAMINFO as its first block.
constexpr size_t StreamInfo = 8;

// The total is a 36-bit big-endian field: its top 4 bits are the low half of byte 13, shared with
// the bit depth, and the other 32 bits are bytes 14 to 17. A total of 2^34 therefore puts 4 in the
// low half of byte 13 and zeros in the rest.
void SetTotalSamples(Bytes& file, uint64_t total)
{
    file[StreamInfo + 13] =
        static_cast<uint8_t>((file[StreamInfo + 13] & 0xF0) | ((total >> 32) & 0x0F));
    for (int i = 0; i < 4; ++i)
        file[StreamInfo + 14 + static_cast<size_t>(i)] =
            static_cast<uint8_t>(total >> (24 - 8 * i));
}

// The channel count less one sits in bits 1 to 3. The mask 0xF1 keeps the end of the sample rate
// above it and the top bit of the depth below it; two channels store 1 << 1 = 2.
void SetChannels(Bytes& file, int channels)
{
    uint8_t& byte = file[StreamInfo + 12];
    byte = static_cast<uint8_t>((byte & 0xF1) | ((channels - 1) << 1));
}

// The offset of the first audio frame: after the last metadata block.
size_t FirstFrame(const Bytes& file)
{
    // Starts behind the "fLaC" mark. Each block has a 4-byte header, a last-block flag in the top
    // bit of the first byte and then a 24-bit length, so the 34 bytes of STREAMINFO lead to 4 + 4
    // + 34 = 42. The file must hold its metadata whole, since the walk ends only at the flag.
    size_t p = 4;
    for (;;)
    {
        bool last = (file[p] & 0x80) != 0;
        size_t length = size_t{file[p + 1]} << 16 | size_t{file[p + 2]} << 8 | file[p + 3];
        p += 4 + length;
        if (last)
            return p;
    }
}

// A stream that fails like a disk that goes away halfway.
class FailingStream : public ByteStream
{
public:
    FailingStream(const Bytes& bytes, int64_t failAt) : ByteStream(bytes), m_failAt(failAt) {}
    int32_t Read(void* buffer, int32_t count) override
    {
        // Throws before reading anything, as soon as a read would go past the limit; a read that
        // ends exactly on it still succeeds. With a limit of 0 the first read of any bytes fails.
        if (GetPosition() + count > m_failAt)
            throw YException("The disk went away.", YException::StreamError);
        return ByteStream::Read(buffer, count);
    }

private:
    int64_t m_failAt;
};

Bytes SineFlac(int32_t channels, int32_t bits, int32_t rate, int32_t frames = 3000)
{
    return EncodeFlac(SineSamples(frames, channels, bits, rate), channels, bits, rate);
}
} // namespace

TEST(YAudioDataFLAC, DecodesEveryDepthAndChannelCountToFullScale)
{
    // Includes depths that do not fill whole bytes, such as 4, 12 and 20 bits.
    for (int32_t bits : {4, 8, 12, 16, 20, 24, 32})
        for (int32_t channels : {1, 2, 3, 8})
        {
            SCOPED_TRACE(testing::Message() << bits << " bits, " << channels << " channels");
            const int32_t frames = 9000; // several blocks
            std::vector<int32_t> values = SineSamples(frames, channels, bits, 11025.0);
            Bytes file = EncodeFlac(values, channels, bits, 11025);
            ByteStream stream(file);
            YAudioData audio;
            audio.LoadFLAC(stream);
            ASSERT_EQ(audio.GetChannelCount(), channels);
            ASSERT_EQ(audio.GetLength(), frames);
            EXPECT_EQ(audio.GetSampleRate(), 11025.0);
            // The divisor is a power of two here, unlike for AIFF: at 16 bits it is 32768, so
            // -32768 becomes exactly -1.
            EXPECT_EQ(audio.GetBitsPerSample(), bits);
            // Every depth reaches full scale: s / 2^(bits - 1).
            ExpectScaledSamples(audio, values, std::ldexp(1.0, bits - 1));
        }
}

TEST(YAudioDataFLAC, UnknownTotalLengthDecodesTheFrames)
{
    Bytes file = SineFlac(2, 16, 44100);
    // In FLAC a total of zero means unknown, so the length of 3000 can come only from counting the
    // decoded frames.
    SetTotalSamples(file, 0);
    ByteStream stream(file);
    YAudioData audio;
    audio.LoadFLAC(stream);
    EXPECT_EQ(audio.GetLength(), 3000);
}

TEST(YAudioDataFLAC, RefusesFilesItCannotLoadWhole)
{
    struct Case
    {
        const char* name;
        Bytes file;
    };
    Bytes corrupt = SineFlac(2, 16, 44100, 20000);
    // Flips bits in the middle of the audio data, clear of the metadata. The checksum of the frame
    // hit no longer matches, and losing that one frame must refuse the whole file.
    corrupt[FirstFrame(corrupt) + (corrupt.size() - FirstFrame(corrupt)) / 2] ^= 0x5A;
    // Only the header changes: the frames keep their own channel count, 1 against a stated 2 here
    // and 3 against 2 below.
    Bytes moreChannels = SineFlac(1, 16, 44100);
    SetChannels(moreChannels, 2);
    Bytes fewerChannels = SineFlac(3, 16, 44100);
    SetChannels(fewerChannels, 2);
    Bytes truncatedHeader = SineFlac(1, 16, 44100);
    // Cuts inside STREAMINFO, which ends at byte 42.
    truncatedHeader.resize(20);
    Bytes noFrames = SineFlac(1, 16, 44100);
    // Keeps the metadata complete and removes every audio frame.
    noFrames.resize(FirstFrame(noFrames));
    const Case cases[] = {
        {"8000 Hz is below the lowest rate", SineFlac(1, 16, 8000)},
        {"a lost frame", corrupt},
        {"frames with fewer channels than the stream information", moreChannels},
        {"frames with more channels than the stream information", fewerChannels},
        {"truncated stream information", truncatedHeader},
        {"no frames", noFrames},
        {"not FLAC", ByteWriter().Text("RIFF").Fill(200, 7).bytes},
        {"empty", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ByteStream stream(c.file);
        YAudioData audio;
        Failure failure = FailureOf([&] { audio.LoadFLAC(stream); });
        EXPECT_EQ(failure.message, "Could not load flac file.");
        EXPECT_EQ(failure.code, 0);
    }
}

TEST(YAudioDataFLAC, DecodedLengthStaysWithinTheStatedTotalAndTheReadersLimits)
{
    // Constant blocks of the largest size: a few bytes each decode to 65535
    // samples per channel, so the file's size bounds nothing.
    const uint32_t block = 65535;
    // Encodes silence, which shrinks to almost nothing: 40 mono blocks are 2621400 samples in
    // under 4096 bytes. The size asserts below make sure the files really are that small.
    auto constantFlac = [&](int32_t channels, int32_t blocks)
    {
        std::vector<int32_t> zeros(static_cast<size_t>(block) * static_cast<size_t>(blocks) *
                                   static_cast<size_t>(channels));
        return EncodeFlac(zeros, channels, 16, 44100, block);
    };
    const Bytes mono = constantFlac(1, 40);
    const Bytes eight = constantFlac(8, 2);
    ASSERT_LT(mono.size(), 4096u);
    ASSERT_LT(eight.size(), 4096u);
    const uint64_t monoFrames = uint64_t{block} * 40;

    // Stated honestly, the silence loads whole.
    {
        ByteStream stream(mono);
        YAudioData audio;
        audio.LoadFLAC(stream);
        ASSERT_EQ(audio.GetLength(), static_cast<int32_t>(monoFrames));
        // Checks every 997th sample, some 2600 of them, and stops at the first that is not silent.
        for (int32_t f = 0; f < audio.GetLength(); f += 997)
            ASSERT_EQ(audio.GetChannel(0)[f], 0.0f) << f;
    }

    struct Case
    {
        const char* name;
        Bytes file;
        uint64_t total;
    };
    // The 2^34 case has 2621400 in its low 32 bits, the true length, so a reader that dropped the
    // upper 4 bits would accept it. In the last case 2^25 + 1 frames of 8 channels make 2^28 + 8
    // samples, although the frame count is far below the 2^31 of the second case.
    const Case cases[] = {
        {"frames beyond the stated total", mono, block},
        {"a stated total beyond the frame cap", mono, uint64_t{1} << 31},
        // The 36-bit field: its low 32 bits alone would state the right total.
        {"a stated total of 2^34 and more", mono, (uint64_t{1} << 34) + monoFrames},
        {"a stated total beyond the samples a load holds", eight, (uint64_t{1} << 25) + 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Bytes file = c.file;
        SetTotalSamples(file, c.total);
        ByteStream stream(file);
        YAudioData audio;
        Failure failure = FailureOf([&] { audio.LoadFLAC(stream); });
        EXPECT_EQ(failure.message, "Could not load flac file.");
        EXPECT_EQ(failure.code, 0);
        // A refused load leaves no partly decoded samples behind.
        EXPECT_EQ(audio.GetLength(), 0);
    }
}

TEST(YAudioDataFLAC, StreamFailureInsideTheDecoderReachesTheCaller)
{
    Bytes file = SineFlac(2, 24, 48000, 20000);
    // The limits fall at the very start, just before the end of the stream information, and in the
    // middle of the audio.
    for (int64_t failAt : {int64_t{0}, int64_t{40}, static_cast<int64_t>(file.size() / 2)})
    {
        SCOPED_TRACE(failAt);
        FailingStream stream(file, failAt);
        YAudioData audio;
        Failure failure = FailureOf([&] { audio.LoadFLAC(stream); });
        // This is the message of FailingStream, not the general FLAC one, so the loader must pass
        // the exception on instead of treating it as a decoding failure.
        EXPECT_EQ(failure.message, "The disk went away.");
        EXPECT_EQ(failure.code, 256);
    }
}

TEST(YAudioDataFLAC, ReloadingReplacesTheEarlierFile)
{
    // The second file differs from the first in channels, length, rate and depth, so anything left
    // over from the first load shows.
    YAudioData audio;
    Bytes stereo = SineFlac(2, 16, 44100, 5000);
    ByteStream first(stereo);
    audio.LoadFLAC(first);
    Bytes mono = SineFlac(1, 8, 22050, 1200);
    ByteStream second(mono);
    audio.LoadFLAC(second);
    EXPECT_EQ(audio.GetChannelCount(), 1);
    EXPECT_EQ(audio.GetLength(), 1200);
    EXPECT_EQ(audio.GetSampleRate(), 22050.0);
    EXPECT_EQ(audio.GetBitsPerSample(), 8);
}
