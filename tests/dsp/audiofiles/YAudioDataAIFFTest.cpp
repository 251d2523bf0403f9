/*
 * Builds AIFF files in memory, one half written by libsndfile and the other assembled byte by
 * byte, and checks what LoadAIFF makes of them. The hand-made files nest small builders: Extended
 * makes the rate, Comm and Ssnd make the chunks, Cat joins them and Form wraps the result. A
 * builder can be told to state a wrong size, so the same helpers serve the valid and the malformed
 * cases. Each file is read through a ByteStream, and the checks cover the format, the scaled
 * samples or the exact message and code of the refusal.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstring>

#include "dsp/audiofiles/YAudioData.h"
#include "tests/dsp/audiofiles/AudioTestChecks.h"

using namespace audiotest;

namespace
{
// The size field counts the four bytes of the form type as well as the chunks, hence the + 4: a
// 42-byte chunk list is stated as 46. Nothing is padded here, so the chunks have to bring their
// own pad bytes.
Bytes Form(const char* type, const Bytes& chunks)
{
    return ByteWriter()
        .Text("FORM")
        .BE32(static_cast<uint32_t>(chunks.size() + 4))
        .Text(type)
        .Append(chunks)
        .bytes;
}

// The 80-bit extended number: x86's long double, reversed into big-endian order.
Bytes Extended(long double value)
{
    // A long double takes up 16 bytes here but only the low 10 carry the value, so just those are
    // copied and the rest stays zero.
    uint8_t little[16] = {};
    std::memcpy(little, &value, 10);
    Bytes big(10);
    for (int i = 0; i < 10; ++i)
        big[static_cast<size_t>(i)] = little[9 - i];
    return big;
}

// The body is always 18 bytes: channels 2, frame count 4, bits 2, rate 10. The size argument
// changes only what the chunk states, plus filler when it is larger. The frame count of 12345
// matches none of the sample data, so the tests that expect 2 frames also prove that the length
// comes from SSND.
Bytes Comm(int channels, int bits, const Bytes& rate, uint32_t size = 18)
{
    ByteWriter w;
    w.Text("COMM")
        .BE32(size)
        .BE16(static_cast<uint32_t>(channels))
        .BE32(12345)
        .BE16(static_cast<uint32_t>(bits))
        .Append(rate);
    // Fills the stated extra bytes and the pad byte of an odd size: 23 gives 5 + 1 = 6 zeros. A
    // size below 18 adds nothing, so the chunk then states less than it holds.
    if (size > 18 && size < 64)
        w.Fill(size - 18 + (size & 1), 0);
    return w.bytes;
}

Bytes Comm(int channels, int bits, long double rate = 44100.0L)
{
    return Comm(channels, bits, Extended(rate));
}

// The offset bytes are filled with 0x55 so that a reader that fails to skip them gets visibly
// wrong samples. The size is 64 bits wide so that -1 can mean "work it out" while 0xFFFFFFFF can
// still be stated.
Bytes Ssnd(const Bytes& samples, uint32_t offset = 0, int64_t size = -1)
{
    ByteWriter w;
    // The two 32-bit fields after the size, offset and block size, count as 8 bytes: the 8 bytes
    // of FourSamples with an offset of 7 state 8 + 7 + 8 = 23.
    uint32_t length =
        size < 0 ? static_cast<uint32_t>(samples.size() + offset + 8) : static_cast<uint32_t>(size);
    w.Text("SSND").BE32(length).BE32(offset).BE32(0).Fill(offset, 0x55).Append(samples);
    return w.bytes;
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    ByteWriter w;
    for (const Bytes& part : parts)
        w.Append(part);
    return w.bytes;
}

// Big-endian 16-bit stereo: (1, 32767), (-32768, -2).
const Bytes FourSamples = {0x00, 0x01, 0x7F, 0xFF, 0x80, 0x00, 0xFF, 0xFE};
} // namespace

TEST(YAudioDataAIFF, LoadsLibsndfileFilesOfEveryDepthAndChannelCount)
{
    struct Depth
    {
        int subformat;
        int32_t bits;
    };
    const Depth depths[] = {{SF_FORMAT_PCM_S8, 8},
                            {SF_FORMAT_PCM_16, 16},
                            {SF_FORMAT_PCM_24, 24},
                            {SF_FORMAT_PCM_32, 32}};
    for (const Depth& depth : depths)
        for (int32_t channels : {1, 2, 5, 8})
        {
            SCOPED_TRACE(testing::Message() << depth.bits << " bits, " << channels << " channels");
            // Even, so that the pad byte libsndfile counts into an odd SSND
            // chunk never makes a frame of its own.
            const int32_t frames = 524;
            // The values are kept at their own depth for the comparison; libsndfile gets them
            // shifted to the top bits, since it takes the high bits of each int32.
            std::vector<int32_t> values = SineSamples(frames, channels, depth.bits, 22050.0);
            Bytes file = WriteWithSndfile(SF_FORMAT_AIFF | depth.subformat, channels, 22050,
                                          ToTopBits(values, depth.bits));
            ByteStream stream(file);
            YAudioData audio;
            audio.LoadAIFF(stream);
            // Channel count and length are asserted, not just expected, because the sample
            // comparison below relies on both.
            ASSERT_EQ(audio.GetChannelCount(), channels);
            ASSERT_EQ(audio.GetLength(), frames);
            EXPECT_EQ(audio.GetSampleRate(), 22050.0);
            EXPECT_EQ(audio.GetBitsPerSample(), depth.bits);
            EXPECT_FALSE(audio.IsFloat());
            // Signed samples over the positive full scale: 8-bit silence is 0.
            ExpectScaledSamples(audio, values, std::ldexp(1.0, depth.bits - 1) - 1.0);
        }
}

TEST(YAudioDataAIFF, RatesRoundToTheNearestInteger)
{
    // The pair around one half fixes the rounding: 22050.5 goes up to 22051 and 22050.49 down to
    // 22050. The last entry, 2^31 - 1, is the largest rate accepted; the refusal test covers 2^31.
    const std::pair<long double, double> rates[] = {
        {44100.0L, 44100.0}, {22050.5L, 22051.0}, {22050.49L, 22050.0},
        {8000.0L, 8000.0},   {1.0L, 1.0},         {2147483647.0L, 2147483647.0}};
    for (const auto& [rate, expected] : rates)
    {
        SCOPED_TRACE(static_cast<double>(rate));
        Bytes file = Form("AIFF", Cat({Comm(2, 16, rate), Ssnd(FourSamples)}));
        ByteStream stream(file);
        YAudioData audio;
        audio.LoadAIFF(stream);
        EXPECT_EQ(audio.GetSampleRate(), expected);
    }
}

// Each case wraps the same two stereo frames differently, so one set of expectations serves them
// all.
TEST(YAudioDataAIFF, WalksChunksAndSkipsTheSampleOffset)
{
    struct Case
    {
        const char* name;
        Bytes file;
    };
    // Five bytes of text and one pad byte that the size does not count. A reader that ignored the
    // padding would look for the next chunk one byte too early.
    const Bytes name = ByteWriter().Text("NAME").BE32(5).Text("loop1").U8(0).bytes;
    // The partial frame leaves 10 bytes of samples at 4 bytes a frame, so 2 frames load and 2
    // bytes are dropped. The APPL chunk states an impossible size, yet the load succeeds, so
    // nothing after SSND may be required to be readable.
    const Case cases[] = {
        {"plain", Form("AIFF", Cat({Comm(2, 16), Ssnd(FourSamples)}))},
        {"odd text chunk before COMM", Form("AIFF", Cat({name, Comm(2, 16), Ssnd(FourSamples)}))},
        {"odd text chunk before SSND", Form("AIFF", Cat({Comm(2, 16), name, Ssnd(FourSamples)}))},
        {"longer odd COMM",
         Form("AIFF", Cat({Comm(2, 16, Extended(44100.0L), 23), Ssnd(FourSamples)}))},
        {"sample offset", Form("AIFF", Cat({Comm(2, 16), Ssnd(FourSamples, 7)}))},
        {"trailing partial frame",
         Form("AIFF", Cat({Comm(2, 16), Ssnd(Cat({FourSamples, Bytes{1, 2}}))}))},
        {"chunks after SSND",
         Form("AIFF", Cat({Comm(2, 16), Ssnd(FourSamples),
                           ByteWriter().Text("APPL").BE32(0xFFFFFFFF).bytes}))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ByteStream stream(c.file);
        YAudioData audio;
        audio.LoadAIFF(stream);
        ASSERT_EQ(audio.GetChannelCount(), 2);
        ASSERT_EQ(audio.GetLength(), 2);
        EXPECT_FLOAT_EQ(audio.GetChannel(0)[0], 1.0f / 32767);
        EXPECT_FLOAT_EQ(audio.GetChannel(1)[0], 1.0f);
        // The divisor is 32767, so the lowest 16-bit value lands slightly below -1 and must not be
        // clamped.
        EXPECT_FLOAT_EQ(audio.GetChannel(0)[1], -32768.0f / 32767);
        EXPECT_FLOAT_EQ(audio.GetChannel(1)[1], -2.0f / 32767);
    }
}

TEST(YAudioDataAIFF, RefusesMalformedFilesWithTheirMessages)
{
    const std::string prefix = "Invalid file contents. ";
    const std::string readError = "Could not read required data from stream.";
    // Sign and exponent fill the first two bytes: 0x7FFF is the exponent of infinity, and the 0x80
    // after it is the explicit integer bit.
    Bytes infinite = {0x7F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0};
    // An exponent of zero with a nonzero fraction, a positive number far too small to round to a
    // rate of 1.
    Bytes denormal = {0x00, 0x00, 0x40, 0, 0, 0, 0, 0, 0, 0};
    // Each entry gives a name, the file, and the exact message and code. Running out of data in a
    // header or while skipping a chunk gives the plain read error, whereas an SSND that states
    // more than the file holds has its own message. A channel count of 0xFFFF is -1 as a signed
    // 16-bit number, and 9 is one above the highest count that loads. The bit depth refusal alone
    // has no prefix and carries code 0.
    ExpectRefusals(
        {
            {"empty", {}, readError, 256},
            {"short header", ByteWriter().Text("FORM").BE32(4).bytes, readError, 256},
            {"not FORM", ByteWriter().Text("RIFF").BE32(4).Text("AIFF").bytes,
             prefix + "The stream is not an AIFF standard file.", 256},
            {"AIFF-C", Form("AIFC", Cat({Comm(2, 16), Ssnd(FourSamples)})),
             prefix + "The stream is not an AIFF standard file.", 256},
            {"no SSND", Form("AIFF", Comm(2, 16)), readError, 256},
            {"short COMM", Form("AIFF", ByteWriter().Text("COMM").BE32(18).BE16(2).bytes),
             readError, 256},
            {"COMM below 18 bytes",
             Form("AIFF", Cat({Comm(2, 16, Extended(44100.0L), 10), Ssnd(FourSamples)})), readError,
             256},
            {"no channels", Form("AIFF", Cat({Comm(0, 16), Ssnd(FourSamples)})),
             prefix + "Invalid channel count.", 256},
            {"negative channels", Form("AIFF", Cat({Comm(0xFFFF, 16), Ssnd(FourSamples)})),
             prefix + "Invalid channel count.", 256},
            {"nine channels", Form("AIFF", Cat({Comm(9, 8), Ssnd(FourSamples)})),
             prefix + "Invalid channel count.", 256},
            {"12-bit samples", Form("AIFF", Cat({Comm(1, 12), Ssnd(FourSamples)})),
             "Invalid source bitrate.", 0},
            {"infinite rate", Form("AIFF", Cat({Comm(2, 16, infinite), Ssnd(FourSamples)})),
             prefix + "Invalid sample rate.", 256},
            {"zero rate", Form("AIFF", Cat({Comm(2, 16, 0.0L), Ssnd(FourSamples)})),
             prefix + "Invalid sample rate.", 256},
            {"denormal rate", Form("AIFF", Cat({Comm(2, 16, denormal), Ssnd(FourSamples)})),
             prefix + "Invalid sample rate.", 256},
            {"negative rate", Form("AIFF", Cat({Comm(2, 16, -44100.0L), Ssnd(FourSamples)})),
             prefix + "Invalid sample rate.", 256},
            {"rate of 2^31", Form("AIFF", Cat({Comm(2, 16, 2147483648.0L), Ssnd(FourSamples)})),
             prefix + "Invalid sample rate.", 256},
            {"SSND before COMM", Form("AIFF", Cat({Ssnd(FourSamples), Comm(2, 16)})),
             prefix + "No format chunk found.", 256},
            {"SSND longer than the file",
             Form("AIFF", Cat({Comm(2, 16), Ssnd(FourSamples, 0, 4000)})),
             prefix + "Could not load AIFF samples.", 256},
            {"SSND of 4 GB", Form("AIFF", Cat({Comm(1, 8), Ssnd(FourSamples, 0, 0xFFFFFFFFu)})),
             prefix + "Could not load AIFF samples.", 256},
            {"chunk past the end",
             Form("AIFF", Cat({Comm(2, 16), ByteWriter().Text("APPL").BE32(0xFFFFFFF0u).bytes,
                               Ssnd(FourSamples)})),
             readError, 256},
        },
        [](YAudioData& audio, YStream& stream) { audio.LoadAIFF(stream); });
}

TEST(YAudioDataAIFF, SampleChunkBeforeCommIsRefusedAfterAnEarlierLoadToo)
{
    // The format of an earlier file in the same audio data must not stand in
    // for the missing COMM chunk.
    YAudioData audio;
    Bytes good = Form("AIFF", Cat({Comm(2, 16), Ssnd(FourSamples)}));
    ByteStream first(good);
    audio.LoadAIFF(first);
    ASSERT_EQ(audio.GetLength(), 2);
    Bytes bad = Form("AIFF", Ssnd(FourSamples));
    ByteStream second(bad);
    EXPECT_EQ(FailureOf([&] { audio.LoadAIFF(second); }).message,
              "Invalid file contents. No format chunk found.");
    // The failed load must also drop the two frames of the first file.
    EXPECT_EQ(audio.GetLength(), 0);
}

TEST(YAudioDataAIFF, OffsetBeyondTheChunkGivesNoSamples)
{
    // The chunk states 8 bytes, all taken by its two fields, and an offset of 100, so the room for
    // samples works out at 8 - 8 - 100 = -100. That has to count as zero frames and not as an
    // error, with the format from COMM kept.
    Bytes file =
        Form("AIFF", Cat({Comm(2, 16), ByteWriter().Text("SSND").BE32(8).BE32(100).BE32(0).bytes}));
    ByteStream stream(file);
    YAudioData audio;
    audio.LoadAIFF(stream);
    EXPECT_EQ(audio.GetLength(), 0);
    EXPECT_EQ(audio.GetChannelCount(), 2);
}
