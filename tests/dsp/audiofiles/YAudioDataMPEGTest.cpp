/*
 * Checks how YAudioData::LoadMPEG finds MPEG audio inside the containers that may surround it, and
 * how it refuses input that holds none. The helpers wrap one encoded stream in tags, RIFF, INFO or
 * program stream packets, and each wrapped form must give the same samples as DecodeMp3Bare gives
 * for the stream alone. The refusal tests compare the text of the exception, because it shows
 * which stage of the loading gave up. The last test counts seeks, so that a chunk walk without an
 * end becomes a failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "dsp/audiofiles/YAudioData.h"
#include "tests/dsp/audiofiles/AudioTestChecks.h"

using namespace audiotest;

namespace
{
Bytes Cat(std::initializer_list<Bytes> parts)
{
    ByteWriter w;
    for (const Bytes& part : parts)
        w.Append(part);
    return w.bytes;
}

// An ID3v2.4 tag of 37 bytes before the frames, with an optional footer; with
// highBits its size bytes carry the top bit that synchsafe readers mask off.
Bytes Id3(const Bytes& mp3, bool footer, bool highBits)
{
    // The size counts the TIT2 frame alone: 4 bytes of name, 4 of size, 2 of flags, 1 of text
    // encoding and 26 of text make 37. The 10 bytes of the tag header and the 10 of the footer
    // come on top of it.
    const uint32_t size = 37;
    uint8_t flags = footer ? 0x10 : 0x00;
    uint8_t mark = highBits ? 0x80 : 0x00;
    ByteWriter w;
    auto sizeBytes = [&](ByteWriter& out)
    {
        // Seven bits go into each byte, highest first. 37 fits in the last one, so the bytes are
        // 00 00 00 25, or 80 80 80 A5 with highBits.
        out.U8(((size >> 21) & 0x7F) | mark)
            .U8(((size >> 14) & 0x7F) | mark)
            .U8(((size >> 7) & 0x7F) | mark)
            .U8((size & 0x7F) | mark);
    };
    w.Text("ID3").U8(4).U8(0).U8(flags);
    sizeBytes(w);
    w.Text("TIT2").BE32(27).BE16(0).U8(3).Fill(26, 'x');
    if (footer)
    {
        w.Text("3DI").U8(4).U8(0).U8(flags);
        sizeBytes(w);
    }
    return w.Append(mp3).bytes;
}

// MPEG audio in the "data" chunk of a RIFF file, after an odd-length chunk
// and its pad byte.
Bytes RiffMp3(const Bytes& mp3)
{
    ByteWriter chunks;
    chunks.Text("fmt ").LE32(30).LE16(0x55).LE16(2).LE32(44100).LE32(16000).LE16(1).LE16(0).Fill(14,
                                                                                                 0);
    // The length leaves out the pad byte. A walk that forgot it would read a zero byte and "dat"
    // as the next chunk name.
    chunks.Text("LIST").LE32(17).Fill(17, 'l').U8(0);
    chunks.Text("data").LE32(static_cast<uint32_t>(mp3.size())).Append(mp3);
    if (mp3.size() % 2 != 0)
        chunks.U8(0);
    chunks.Text("id3 ").LE32(4).Fill(4, 0xFF);
    return ByteWriter()
        .Text("RIFF")
        .LE32(static_cast<uint32_t>(chunks.bytes.size() + 4))
        .Text("WAVE")
        .Append(chunks.bytes)
        .bytes;
}

// An MPEG-1 system stream or an MPEG-2 program stream carrying the frames as
// stream 0xC0, among padding, video and a second audio stream.
Bytes ProgramStream(const Bytes& mp3, bool mpeg2)
{
    ByteWriter w;
    // After its start code a pack header has 8 bytes in MPEG-1 and 10 in MPEG-2, where the low
    // three bits of the tenth give the number of stuffing bytes after it: 0xF8 | 2 announces the
    // two 0xFF bytes.
    auto pack = [&]
    {
        w.BE32(0x000001BA);
        if (mpeg2)
            w.U8(0x44)
                .U8(0)
                .U8(4)
                .U8(0)
                .U8(4)
                .U8(1)
                .U8(0x01)
                .U8(0x89)
                .U8(0xC3)
                .U8(0xF8 | 2)
                .U8(0xFF)
                .U8(0xFF);
        else
            w.U8(0x21).U8(0).U8(1).U8(0).U8(1).U8(0x80).U8(0).U8(1);
    };
    auto packet = [&](uint8_t id, const Bytes& body)
    { w.BE32(0x00000100u | id).BE16(static_cast<uint32_t>(body.size())).Append(body); };
    pack();
    packet(0xBB, Bytes(9, 0x80));
    // The pieces ignore frame borders. At 128 kbit/s and 44.1 kHz a frame has 417 or 418 bytes, so
    // the fourth one begins in the first packet and ends in the second.
    size_t piece = 1500;
    for (size_t start = 0, n = 0; start < mp3.size(); start += piece, ++n)
    {
        Bytes payload(mp3.begin() + static_cast<ptrdiff_t>(start),
                      mp3.begin() + static_cast<ptrdiff_t>(std::min(mp3.size(), start + piece)));
        // The header bytes before the payload must not reach the decoder. MPEG-1 packets take
        // three forms in turn: two stuffing bytes, a buffer size and one time stamp for n = 0, two
        // time stamps for n = 1, and for n = 2 the single byte 0x0F, which says that there is
        // none.
        ByteWriter body;
        if (mpeg2)
            body.U8(0x81).U8(0x80).U8(5).U8(0x21).U8(0).U8(1).U8(0).U8(1);
        else if (n % 3 == 0)
            body.U8(0xFF).U8(0xFF).U8(0x40).U8(0x20).U8(0x21).U8(0).U8(1).U8(0).U8(1);
        else if (n % 3 == 1)
            body.U8(0x31).U8(0).U8(1).U8(0).U8(1).U8(0x11).U8(0).U8(1).U8(0).U8(1);
        else
            body.U8(0x0F);
        // Packets 1, 5, 9 and so on follow another pack header, so the reader must accept one
        // between packets and not just at the start.
        if (n % 4 == 1)
            pack();
        packet(0xC0, body.Append(payload).bytes);
        packet(0xBE, Bytes(40, 0xFF));
        // The video body contains a start code of stream 0xC0 with a length of 3. A reader that
        // searched for start codes instead of skipping the packet by its length would take "not"
        // for audio.
        packet(0xE0, ByteWriter().BE32(0x000001C0).BE16(3).Text("not audio").bytes);
        packet(0xC1, ByteWriter().U8(0x0F).Fill(30, 0xAA).bytes);
    }
    w.BE32(0x000001B9);
    return w.bytes;
}

// The ASSERT checks return from this function alone, so a caller's loop goes on with its next
// case. They come first because samples cannot be compared with an empty reference or across
// different channel counts.
void ExpectSameAsBareDecode(YAudioData& audio, const DecodedMp3& reference)
{
    ASSERT_GT(reference.samples.size(), 0u);
    ASSERT_EQ(audio.GetChannelCount(), reference.channels);
    EXPECT_EQ(audio.GetSampleRate(), reference.rate);
    EXPECT_EQ(audio.GetBitsPerSample(), 16);
    ExpectScaledSamples(
        audio, std::vector<int32_t>(reference.samples.begin(), reference.samples.end()), 32767.0);
}

struct Source
{
    const char* name;
    int32_t channels;
    int32_t rate;
    int32_t kbps;
    Mp3Rate mode;
};
} // namespace

TEST(YAudioDataMPEG, DecodesEveryContainerLikeTheBareDecoder)
{
    // The rates take in three header versions: 32, 44.1 and 48 kHz belong to MPEG-1, 22.05 kHz to
    // MPEG-2 and 8 kHz to MPEG-2.5. A free format header does not state the bit rate, so the frame
    // length cannot be computed from it.
    const Source sources[] = {
        {"stereo 44.1 kHz", 2, 44100, 128, Mp3Rate::Constant},
        {"mono 22.05 kHz", 1, 22050, 48, Mp3Rate::Constant},
        {"stereo 8 kHz", 2, 8000, 16, Mp3Rate::Constant},
        {"variable rate", 2, 48000, 128, Mp3Rate::Variable},
        {"free format", 1, 32000, 80, Mp3Rate::FreeFormat},
    };
    for (const Source& source : sources)
    {
        SCOPED_TRACE(source.name);
        Bytes mp3 = EncodeMp3(Sine16(source.rate * 3 / 2, source.channels, source.rate),
                              source.channels, source.rate, source.kbps, source.mode);
        DecodedMp3 reference = DecodeMp3Bare(mp3);
        ASSERT_EQ(reference.rate, source.rate);
        // Some garbage, with a false frame sync in it, before the first frame.
        Bytes garbage(700, 0x11);
        // 0xFF 0xF1 has the eleven set bits of a frame sync, but its layer bits are 00, a reserved
        // value.
        garbage[300] = 0xFF;
        garbage[301] = 0xF1;
        Bytes id3v1 = ByteWriter().Text("TAG").Fill(125, 'z').bytes;
        struct Container
        {
            const char* name;
            Bytes file;
        };
        const Container containers[] = {
            {"plain", mp3},
            {"ID3v2", Id3(mp3, false, false)},
            {"ID3v2 with footer", Id3(mp3, true, false)},
            {"ID3v2 size with top bits", Id3(mp3, false, true)},
            {"ID3v1 at the end", Cat({mp3, id3v1})},
            {"garbage before the frames", Cat({garbage, mp3})},
            {"RIFF", RiffMp3(mp3)},
            {"INFO", Cat({ByteWriter().Text("INFO").BE32(20).Fill(20, 0).bytes, mp3})},
            {"MPEG-1 system stream", ProgramStream(mp3, false)},
            {"MPEG-2 program stream", ProgramStream(mp3, true)},
        };
        for (const Container& container : containers)
        {
            SCOPED_TRACE(container.name);
            ByteStream stream(container.file);
            YAudioData audio;
            // FailureOf gives this text when nothing is thrown, so an unexpected exception is
            // reported with its own message.
            ASSERT_EQ(FailureOf([&] { audio.LoadMPEG(stream); }).message, "no exception");
            ExpectSameAsBareDecode(audio, reference);
        }
    }
}

TEST(YAudioDataMPEG, LongAndLowRateStreamsDecodeToTheirEnd)
{
    // A minute at the lowest bit rate: the whole minute is there, not the
    // part that a size estimated from the first header would hold.
    const int32_t rate = 8000;
    std::vector<int16_t> minute = Sine16(60 * rate, 1, rate);
    for (Mp3Rate mode : {Mp3Rate::Constant, Mp3Rate::Variable})
    {
        Bytes mp3 = EncodeMp3(minute, 1, rate, 8, mode);
        DecodedMp3 reference = DecodeMp3Bare(mp3);
        ByteStream stream(mp3);
        YAudioData audio;
        audio.LoadMPEG(stream);
        // MPEG audio comes in whole frames, here of 576 samples. 833 of them hold 479808 samples
        // and 834 hold 480384, so the decoded length may exceed the 480000 samples put in but must
        // not fall below them.
        EXPECT_GE(audio.GetLength(), 60 * rate);
        EXPECT_EQ(static_cast<size_t>(audio.GetLength()), reference.samples.size());
    }
}

TEST(YAudioDataMPEG, RefusesWhatHoldsNoMpegAudio)
{
    const std::string prefix = "Invalid file contents. ";
    // The fixed seed gives the same bytes in each run. The PCM loop below draws from the same
    // generator, so its values change if the size of the noise does.
    std::mt19937 random(26);
    Bytes noise(20000);
    for (uint8_t& byte : noise)
        byte = static_cast<uint8_t>(random());
    // A second of 16-bit stereo PCM: two tones and a little noise, full of
    // 0xFF 0xEx and 0xFF 0xFx byte pairs wherever the signal is slightly negative.
    ByteWriter pcm;
    pcm.Text("RIFF")
        .LE32(36 + 176400)
        .Text("WAVE")
        .Text("fmt ")
        .LE32(16)
        .LE16(1)
        .LE16(2)
        .LE32(44100)
        .LE32(176400)
        .LE16(4)
        .LE16(16);
    pcm.Text("data").LE32(176400);
    for (int i = 0; i < 88200; ++i)
    {
        // The integer division comes first, so both channels of a frame share one time: i = 2 and
        // i = 3 both give 1 / 44100.
        double t = i / 2 / 44100.0;
        double value = 6000.0 * std::sin(2 * M_PI * 440.0 * t) +
                       3000.0 * std::sin(2 * M_PI * 1234.5 * t) +
                       static_cast<double>(random() % 200) - 100.0;
        pcm.LE16(static_cast<uint32_t>(static_cast<int32_t>(std::lround(value))));
    }
    // One valid header (MPEG-1 layer III, 128 kbit/s, 44.1 kHz) and no second.
    Bytes lonely = ByteWriter().U8(0xFF).U8(0xFB).U8(0x90).U8(0x64).Fill(3000, 0).bytes;
    Bytes mp3 = EncodeMp3(Sine16(8000, 1, 16000), 1, 16000, 32);
    Bytes onlyVideo = ByteWriter()
                          .BE32(0x000001BA)
                          .U8(0x21)
                          .Fill(7, 1)
                          .BE32(0x000001E0)
                          .BE16(4)
                          .Fill(4, 0)
                          .BE32(0x000001B9)
                          .bytes;
    // Where no frames are found the decoder fails to start, while a damaged container has a
    // message of its own. In the cases of negative lengths valid frames follow, so the refusal
    // must come from the length: as signed 32-bit numbers 0x80000000 is -2^31 and 0xFFFFFFF0 is
    // -16.
    ExpectRefusals(
        {
            {"empty", {}, prefix + "Error initializing MPEG decoder.", 256},
            {"noise", noise, prefix + "Error initializing MPEG decoder.", 256},
            {"PCM in RIFF", pcm.bytes, prefix + "Error initializing MPEG decoder.", 256},
            {"one frame header alone", lonely, prefix + "Error initializing MPEG decoder.", 256},
            {"system stream without audio", onlyVideo, prefix + "Error initializing MPEG decoder.",
             256},
            {"broken pack header", ByteWriter().BE32(0x000001BA).Fill(20, 0).bytes,
             prefix + "MPEG stream header error.", 256},
            {"RIFF without data",
             ByteWriter().Text("RIFF").LE32(20).Text("WAVE").Text("LIST").LE32(2).Fill(2, 0).bytes,
             prefix + "Invalid MPEG header in WAVe file.", 256},
            {"RIFF chunk length read as negative",
             Cat({ByteWriter()
                      .Text("RIFF")
                      .LE32(20)
                      .Text("WAVE")
                      .Text("LIST")
                      .LE32(0x80000000u)
                      .bytes,
                  mp3}),
             prefix + "Invalid MPEG header in WAVe file.", 256},
            {"INFO length read as negative",
             Cat({ByteWriter().Text("INFO").BE32(0xFFFFFFF0u).bytes, mp3}),
             prefix + "Invalid MPEG header in WAVe file.", 256},
            {"INFO truncated", ByteWriter().Text("INFO").Text("IN").bytes,
             prefix + "Invalid MPEG header in WAVe file.", 256},
        },
        [](YAudioData& audio, YStream& stream) { audio.LoadMPEG(stream); });
}

namespace
{
// A stream that gives up after more seeks than any walk over a small file
// needs, so that a walk that goes round in circles fails instead of hanging.
class SeekCountingStream : public ByteStream
{
public:
    explicit SeekCountingStream(const Bytes& bytes) : ByteStream(bytes) {}
    void Seek(int64_t offset, int32_t origin) override
    {
        // The count is never reset, so each case needs its own stream. No case expects the text
        // thrown here, which makes an endless walk show up as a wrong message.
        if (++m_seeks > 10000)
            throw YException("The walk keeps seeking.");
        ByteStream::Seek(offset, origin);
    }

private:
    int32_t m_seeks = 0;
};
} // namespace

TEST(YAudioDataMPEG, ContainerLengthsNear2GBEndTheWalkAtTheEndOfTheFile)
{
    // Lengths that reach 2^31 bytes beyond their chunk: skipped with 32-bit
    // offsets they would seek back to the start of the file, and a RIFF size
    // that covers only "WAVE" would lead the walk to the same chunk again.
    const std::string prefix = "Invalid file contents. ";
    Bytes mp3 = EncodeMp3(Sine16(8000, 1, 16000), 1, 16000, 32);
    auto riff = [&](uint32_t first, uint32_t second)
    {
        ByteWriter w;
        // With second at 0 the content of the first chunk is left out too, so a huge length is
        // announced but its bytes are never built in memory.
        w.Text("RIFF").LE32(4).Text("WAVE").Text("LIST").LE32(first);
        if (second != 0)
            w.Fill(first, 'l').Text("JUNK").LE32(second);
        return Cat({w.bytes, mp3});
    };
    // The content of LIST begins at byte 20. 2^31 - 1 plus the pad byte already leaves the signed
    // 32-bit range, while 2^31 - 2 does so once the position is added: 2147483646 + 20 is more
    // than 2147483647. INFO ends with the decoder's message instead, since skipping its length
    // leaves no bytes to decode.
    const struct
    {
        const char* name;
        Bytes file;
        std::string message;
    } cases[] = {
        {"RIFF chunk of 2^31 - 1 bytes and its pad byte", riff(0x7FFFFFFFu, 0),
         prefix + "Invalid MPEG header in WAVe file."},
        {"RIFF chunk of 2^31 - 2 bytes", riff(0x7FFFFFFEu, 0),
         prefix + "Invalid MPEG header in WAVe file."},
        {"RIFF chunk of 2^31 - 1 bytes after another", riff(6, 0x7FFFFFFFu),
         prefix + "Invalid MPEG header in WAVe file."},
        {"INFO of 2^31 - 1 bytes skips everything",
         Cat({ByteWriter().Text("INFO").BE32(0x7FFFFFFFu).bytes, mp3}),
         prefix + "Error initializing MPEG decoder."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SeekCountingStream stream(c.file);
        YAudioData audio;
        EXPECT_EQ(FailureOf([&] { audio.LoadMPEG(stream); }).message, c.message);
    }
}
