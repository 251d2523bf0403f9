/*
 * Checks how YAudioData::LoadWAV reads WAV files, from the RIFF header through the walk over the
 * chunks to the converted samples. Files written by libsndfile cover the depths and channel
 * counts. Files put together by Riff, Format and Data cover what a normal writer would not
 * produce, such as odd chunk lengths, wrong tags and lengths beyond the end. The walk needs a
 * format chunk before the data chunk, and each kind of refusal has its own message. The last test
 * loads by path instead of from a stream.
 */
#include "dsp/audiofiles/YWaveReader.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstring>

#include "dsp/audiofiles/YAudioData.h"
#include "tests/dsp/audiofiles/AudioTestChecks.h"
#include "tests/services/TestFolder.h"

using namespace audiotest;

namespace
{
// A WAV file: "RIFF", "WAVE", then the chunks as given.
Bytes Riff(const Bytes& chunks)
{
    return ByteWriter()
        .Text("RIFF")
        .LE32(static_cast<uint32_t>(chunks.size() + 4))
        .Text("WAVE")
        .Append(chunks)
        .bytes;
}

// length is what the chunk announces, and it need not match what follows: 16 bytes are written in
// any case and filled up for lengths of 17 to 63. This lets a test announce 8 or 0x80000010
// without building such a chunk. No pad byte is added after an odd length.
Bytes Format(int tag, int channels, uint32_t rate, int bits, uint32_t length = 16)
{
    ByteWriter w;
    w.Text("fmt ")
        .LE32(length)
        .LE16(static_cast<uint32_t>(tag))
        .LE16(static_cast<uint32_t>(channels))
        .LE32(rate);
    // The product is unsigned and wraps around for extreme rates instead of overflowing. Depths
    // below a byte round down: one 4-bit channel gives a frame size of 0.
    w.LE32(rate * static_cast<uint32_t>(channels * bits / 8))
        .LE16(static_cast<uint32_t>(channels * bits / 8));
    w.LE16(static_cast<uint32_t>(bits));
    if (length > 16 && length < 64)
        w.Fill(length - 16, 0xEE);
    return w.bytes;
}

// length is written as given, so a test can announce more than samples holds.
Bytes Data(const Bytes& samples, uint32_t length)
{
    return ByteWriter().Text("data").LE32(length).Append(samples).bytes;
}

Bytes Data(const Bytes& samples)
{
    return Data(samples, static_cast<uint32_t>(samples.size()));
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    ByteWriter w;
    for (const Bytes& part : parts)
        w.Append(part);
    return w.bytes;
}

// In 16 bits these are 1, 32767, -32768 and -2, little-endian. They make four mono frames or two
// stereo ones.
const Bytes FourSamples = {0x01, 0x00, 0xFF, 0x7F, 0x00, 0x80, 0xFE, 0xFF};

struct SndfileDepth
{
    int subformat;
    int32_t bits;
};
} // namespace

TEST(YWaveReader, LoadsLibsndfileFilesOfEveryDepthAndChannelCount)
{
    const SndfileDepth depths[] = {{SF_FORMAT_PCM_U8, 8},
                                   {SF_FORMAT_PCM_16, 16},
                                   {SF_FORMAT_PCM_24, 24},
                                   {SF_FORMAT_PCM_32, 32}};
    for (const SndfileDepth& depth : depths)
        for (int32_t channels : {1, 2, 3, 6, 8})
        {
            SCOPED_TRACE(testing::Message() << depth.bits << " bits, " << channels << " channels");
            // An odd number of frames makes the data chunk odd for some formats: 8-bit mono takes
            // 701 bytes.
            const int32_t frames = 701;
            std::vector<int32_t> values = SineSamples(frames, channels, depth.bits, 32000.0);
            // libsndfile takes int samples at full 32-bit scale, so narrower values are moved to
            // the top bits for writing. The comparison below uses them as they were, over 2^(bits
            // - 1) - 1, for example 127 for 8 bits.
            Bytes file = WriteWithSndfile(SF_FORMAT_WAV | depth.subformat, channels, 32000,
                                          ToTopBits(values, depth.bits));
            ByteStream stream(file);
            YAudioData audio;
            audio.LoadWAV(stream);
            ASSERT_EQ(audio.GetChannelCount(), channels);
            ASSERT_EQ(audio.GetLength(), frames);
            EXPECT_EQ(audio.GetSampleRate(), 32000.0);
            EXPECT_EQ(audio.GetBitsPerSample(), depth.bits);
            EXPECT_FALSE(audio.IsFloat());
            ExpectScaledSamples(audio, values, std::ldexp(1.0, depth.bits - 1) - 1.0);
        }
}

TEST(YWaveReader, FloatFilesLoadBitForBit)
{
    for (int32_t channels : {1, 2, 5})
    {
        SCOPED_TRACE(channels);
        // More than one 512-frame block, so the stereo path splits several.
        const int32_t frames = 1300;
        std::vector<float> values(static_cast<size_t>(frames * channels));
        // The peaks reach 1.5, so clipping to the range of -1 to 1 would be noticed.
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = static_cast<float>(std::sin(0.01 * static_cast<double>(i)) * 1.5);
        // -0.0 equals 0.0 as a float, so its sign can be lost unnoticed unless the bytes are
        // compared, as they are below.
        values[3] = -0.0f;
        Bytes file =
            WriteFloatsWithSndfile(SF_FORMAT_WAV | SF_FORMAT_FLOAT, channels, 48000, values);
        ByteStream stream(file);
        YAudioData audio;
        audio.LoadWAV(stream);
        ASSERT_EQ(audio.GetChannelCount(), channels);
        ASSERT_EQ(audio.GetLength(), frames);
        EXPECT_TRUE(audio.IsFloat());
        EXPECT_EQ(audio.GetBitsPerSample(), 32);
        for (int32_t f = 0; f < frames; ++f)
            for (int32_t c = 0; c < channels; ++c)
                ASSERT_EQ(std::memcmp(&audio.GetChannel(c)[f],
                                      &values[static_cast<size_t>(f * channels + c)], 4),
                          0)
                    << "frame " << f << " channel " << c;
    }
}

TEST(YWaveReader, WalksChunksWithTheirPadBytes)
{
    struct Case
    {
        const char* name;
        Bytes file;
    };
    // The pad byte after the 17 bytes is not part of the length, and the walk has to step over it
    // to find the next chunk.
    const Bytes list = ByteWriter().Text("LIST").LE32(17).Fill(17, 'x').U8(0).bytes;
    // These files differ in layout but hold the same two stereo frames, so one set of checks
    // serves them all. The junk chunk after the data announces 4 GB and does no harm, because the
    // samples are loaded without following it. The partial frame has two bytes of the four that a
    // frame needs.
    const Case cases[] = {
        {"odd text chunk before the format",
         Riff(Cat({list, Format(1, 2, 22050, 16), Data(FourSamples)}))},
        {"odd text chunk between format and data",
         Riff(Cat({Format(1, 2, 22050, 16), list, Data(FourSamples)}))},
        {"18-byte format", Riff(Cat({Format(1, 2, 22050, 16, 18), Data(FourSamples)}))},
        {"40-byte format", Riff(Cat({Format(1, 2, 22050, 16, 40), Data(FourSamples)}))},
        // An odd format chunk is skipped without a pad byte.
        {"17-byte format", Riff(Cat({Format(1, 2, 22050, 16, 17), Data(FourSamples)}))},
        {"chunks after the data", Riff(Cat({Format(1, 2, 22050, 16), Data(FourSamples),
                                            ByteWriter().Text("junk").LE32(0xFFFFFFFF).bytes}))},
        {"trailing partial frame",
         Riff(Cat({Format(1, 2, 22050, 16), Data(Cat({FourSamples, Bytes{9, 9}}))}))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ByteStream stream(c.file);
        YAudioData audio;
        audio.LoadWAV(stream);
        ASSERT_EQ(audio.GetChannelCount(), 2);
        ASSERT_EQ(audio.GetLength(), 2);
        EXPECT_EQ(audio.GetSampleRate(), 22050.0);
        // The frames are (1, 32767) and (-32768, -2), so each of the four positions has its own
        // value.
        EXPECT_FLOAT_EQ(audio.GetChannel(0)[0], 1.0f / 32767);
        EXPECT_FLOAT_EQ(audio.GetChannel(1)[0], 1.0f);
        EXPECT_FLOAT_EQ(audio.GetChannel(0)[1], -32768.0f / 32767);
        EXPECT_FLOAT_EQ(audio.GetChannel(1)[1], -2.0f / 32767);
    }
}

TEST(YWaveReader, RefusesMalformedFilesWithTheirMessages)
{
    const std::string prefix = "Invalid file contents. ";
    const Bytes pcm16 = Format(1, 1, 8000, 16);
    // Depth errors carry no prefix and code 0, as they do from SetFromInterleaved. Some fields
    // count as signed: 0xFFFF channels are -1, and a length of 0xFFFFFFF8 is -8, which as a seek
    // would lead back to the start of the same 8-byte chunk header and repeat forever. "chunk past
    // the end" announces 100 bytes with 16 left, and "data longer than the file" announces 9 with
    // 8 there. A walk that runs out of file ends with the message about the missing chunk
    // identifier.
    ExpectRefusals(
        {
            {"empty", {}, prefix + "No WAVe header found.", 256},
            {"short header", ByteWriter().Text("RIFF").LE32(4).bytes,
             prefix + "No WAVe header found.", 256},
            {"not RIFF", ByteWriter().Text("RIFX").LE32(4).Text("WAVE").bytes,
             prefix + "The stream is not a RIFF standard file.", 256},
            {"not WAVE", ByteWriter().Text("RIFF").LE32(4).Text("AVI ").bytes,
             prefix + "Note a WAVe file.", 256},
            {"no chunk", Riff({}), prefix + "No chunk identifier found.", 256},
            {"short format", Riff(ByteWriter().Text("fmt ").LE32(16).LE16(1).bytes),
             prefix + "No format chunk found.", 256},
            {"format below 16 bytes", Riff(Cat({Format(1, 1, 8000, 16, 8), Data(FourSamples)})),
             prefix + "No format chunk found.", 256},
            {"extensible tag", Riff(Cat({Format(0xFFFE, 2, 8000, 16), Data(FourSamples)})),
             prefix + "Invalid WAVe file format tag contents.", 256},
            {"ADPCM tag", Riff(Cat({Format(2, 1, 8000, 4), Data(FourSamples)})),
             prefix + "Invalid WAVe file format tag contents.", 256},
            {"MPEG tag", Riff(Cat({Format(0x55, 1, 8000, 0), Data(FourSamples)})),
             prefix + "Invalid WAVe file format tag contents.", 256},
            {"16-bit float", Riff(Cat({Format(3, 1, 8000, 16), Data(FourSamples)})),
             prefix + "Invalid WAVe file format tag contents.", 256},
            {"no channels", Riff(Cat({Format(1, 0, 8000, 16), Data(FourSamples)})),
             prefix + "Invalid channel count.", 256},
            {"negative channels", Riff(Cat({Format(1, 0xFFFF, 8000, 16), Data(FourSamples)})),
             prefix + "Invalid channel count.", 256},
            {"nine channels", Riff(Cat({Format(1, 9, 8000, 8), Data(FourSamples)})),
             prefix + "Invalid channel count.", 256},
            {"4-bit samples", Riff(Cat({Format(1, 1, 8000, 4), Data(FourSamples)})),
             "Invalid source bitrate.", 0},
            {"12-bit samples", Riff(Cat({Format(1, 1, 8000, 12), Data(FourSamples)})),
             "Invalid source bitrate.", 0},
            {"rate 0", Riff(Cat({Format(1, 1, 0, 16), Data(FourSamples)})),
             prefix + "Invalid sample rate.", 256},
            {"rate above 2^31 - 1", Riff(Cat({Format(1, 1, 0x80000000u, 16), Data(FourSamples)})),
             prefix + "Invalid sample rate.", 256},
            {"format length read as negative",
             Riff(Cat({Format(1, 1, 8000, 16, 0x80000010u), Data(FourSamples)})),
             prefix + "No chunk identifier found.", 256},
            {"chunk length read as negative",
             Riff(Cat(
                 {pcm16, ByteWriter().Text("junk").LE32(0xFFFFFFF8u).bytes, Data(FourSamples)})),
             prefix + "No chunk identifier found.", 256},
            {"chunk past the end",
             Riff(Cat({pcm16, ByteWriter().Text("junk").LE32(100).bytes, Data(FourSamples)})),
             prefix + "No chunk identifier found.", 256},
            {"chunk without length", Riff(ByteWriter().Text("junk").LE16(1).bytes),
             prefix + "No unknown chunk length found.", 256},
            {"data before format", Riff(Cat({Data(FourSamples), pcm16})),
             prefix + "No format chunk found.", 256},
            {"empty data", Riff(Cat({pcm16, Data({})})), prefix + "Invalid data chunk length.",
             256},
            {"data without length", Riff(Cat({pcm16, ByteWriter().Text("data").LE16(4).bytes})),
             prefix + "No data chunk length found.", 256},
            {"data longer than the file", Riff(Cat({pcm16, Data(FourSamples, 9)})),
             prefix + "Could not load WAV samples.", 256},
            // 4 G frames announced: refused before anything is allocated.
            {"huge data chunk", Riff(Cat({Format(1, 1, 8000, 8), Data(FourSamples, 0xFFFFFFFFu)})),
             prefix + "Could not load WAV samples.", 256},
        },
        [](YAudioData& audio, YStream& stream) { audio.LoadWAV(stream); });
}

TEST(YWaveReader, PathFormReadsTheFileAndReportsAMissingOne)
{
    TestFolder folder;
    Bytes file = Riff(Cat({Format(1, 1, 11025, 16), Data(FourSamples)}));
    // The string is built from a range, so zero bytes in the file do not cut it short.
    folder.Write("take.wav", std::string(file.begin(), file.end()));
    YAudioData audio;
    audio.LoadWAV(folder.YPath("take.wav"));
    EXPECT_EQ(audio.GetLength(), 4);
    EXPECT_EQ(audio.GetSampleRate(), 11025.0);

    Failure failure = FailureOf([&] { audio.LoadWAV(folder.YPath("missing.wav")); });
    // Only part of the message is compared, so the test does not depend on the text around it.
    // Code 257 tells a file that cannot be opened from one with invalid contents, which gives 256.
    EXPECT_NE(failure.message.find("could not be open. Make sure it exists."), std::string::npos)
        << failure.message;
    EXPECT_EQ(failure.code, 257);
}
