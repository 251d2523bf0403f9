/*
 * Tests the MPEG parsing pieces on byte sequences built in memory: frame headers, the search for a
 * frame sync, the system stream splitter and the window onto part of a file. Helpers assemble
 * frames, packs and packets, and for the splitter they also gather the audio that should come out.
 * MemorySource serves the bytes as a file, and ReadAll drains a reader in pieces of a chosen size,
 * so the same result can be demanded whatever the read size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/mpeg/YMpegFileWindow.h"
#include "platform/mpeg/YMpegFrameHeader.h"
#include "platform/mpeg/YMpegSystemSplitter.h"

namespace
{
using Bytes = std::vector<uint8_t>;

// A read-only file over a byte vector. The position stays between 0 and the length: Seek clamps it
// and Read advances by no more than what is left, so the subtraction in Peek cannot wrap.
class MemorySource : public YBinFile
{
public:
    explicit MemorySource(Bytes bytes) : m_bytes(std::move(bytes)) {}
    int32_t Read(void* buffer, int32_t count) override
    {
        int32_t n = Peek(buffer, count);
        m_position += static_cast<size_t>(n);
        return n;
    }
    int32_t Peek(void* buffer, int32_t count) override
    {
        // A negative count reads nothing. With 10 bytes, position 8 and count 5, this gives min(5,
        // 2) = 2.
        size_t n = std::min(static_cast<size_t>(std::max(count, 0)), m_bytes.size() - m_position);
        if (n > 0)
            std::memcpy(buffer, m_bytes.data() + m_position, n);
        return static_cast<int32_t>(n);
    }
    int64_t Seek(int64_t position) override
    {
        m_position = static_cast<size_t>(
            std::clamp<int64_t>(position, 0, static_cast<int64_t>(m_bytes.size())));
        return static_cast<int64_t>(m_position);
    }
    int64_t GetLength() override { return static_cast<int64_t>(m_bytes.size()); }

private:
    Bytes m_bytes;
    size_t m_position = 0;
};

// Reads until the source gives nothing more. A short read does not end the loop, so a reader may
// stop at a packet boundary and go on with the next call.
Bytes ReadAll(YBinFile& source, int32_t piece)
{
    Bytes out;
    std::vector<uint8_t> buffer(static_cast<size_t>(piece));
    for (;;)
    {
        int32_t n = source.Read(buffer.data(), piece);
        if (n <= 0)
            return out;
        out.insert(out.end(), buffer.begin(), buffer.begin() + n);
    }
}

void Append(Bytes& to, std::initializer_list<int> bytes)
{
    for (int b : bytes)
        to.push_back(static_cast<uint8_t>(b));
}

void Append(Bytes& to, const Bytes& bytes)
{
    to.insert(to.end(), bytes.begin(), bytes.end());
}

// A frame of the given header bytes, padded with zeros to its length.
Bytes Frame(std::initializer_list<int> header, size_t length)
{
    Bytes frame;
    Append(frame, header);
    frame.resize(length, 0);
    return frame;
}
} // namespace

TEST(YMpegFrameHeader, ReadsThePublishedHeaderFields)
{
    struct Case
    {
        Bytes bytes;
        int32_t version, layer, bitRate, frequency, channels, length;
    };
    const Case cases[] = {
        {{0xFF, 0xFB, 0x90, 0x44}, 10, 3, 128000, 44100, 2, 417},
        {{0xFF, 0xFB, 0x92, 0xC4}, 10, 3, 128000, 44100, 1, 418},
        {{0xFF, 0xFD, 0xA4, 0x00}, 10, 2, 192000, 48000, 2, 576},
        {{0xFF, 0xFF, 0x14, 0x00}, 10, 1, 32000, 48000, 2, 32},
        {{0xFF, 0xFE, 0x16, 0x00}, 10, 1, 32000, 48000, 2, 36},
        {{0xFF, 0xF3, 0x80, 0xC0}, 20, 3, 64000, 22050, 1, 208},
        {{0xFF, 0xF5, 0xE8, 0x00}, 20, 2, 160000, 16000, 2, 1440},
        {{0xFF, 0xE3, 0x18, 0xC0}, 25, 3, 8000, 8000, 1, 72},
        {{0xFF, 0xE3, 0x00, 0xC0}, 25, 3, 0, 11025, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << int{c.bytes[1]} << " " << int{c.bytes[2]}
                                        << " " << int{c.bytes[3]});
        YMpegFrameHeader header;
        ASSERT_TRUE(header.Parse(c.bytes.data()));
        EXPECT_EQ(header.version, c.version);
        EXPECT_EQ(header.layer, c.layer);
        EXPECT_EQ(header.bitRate, c.bitRate);
        EXPECT_EQ(header.frequency, c.frequency);
        EXPECT_EQ(header.channels, c.channels);
        EXPECT_EQ(header.FrameLength(), c.length);
    }
}

TEST(YMpegFrameHeader, RefusesReservedAndForbiddenFields)
{
    // Each entry spoils one field of the valid header FF FB 90 44, so a refusal can be put down to
    // that field.
    const Bytes cases[] = {
        {0xFE, 0xFB, 0x90, 0x44}, // no sync
        {0xFF, 0xDB, 0x90, 0x44}, // 10-bit sync only
        {0xFF, 0xEB, 0x90, 0x44}, // reserved version
        {0xFF, 0xF9, 0x90, 0x44}, // reserved layer
        {0xFF, 0xFB, 0xF0, 0x44}, // bit rate index 15
        {0xFF, 0xFB, 0x9C, 0x44}, // reserved frequency
        {0xFF, 0xFB, 0x90, 0x46}, // reserved emphasis
    };
    for (const Bytes& bytes : cases)
    {
        YMpegFrameHeader header;
        EXPECT_FALSE(header.Parse(bytes.data()))
            << std::hex << int{bytes[1]} << " " << int{bytes[2]} << " " << int{bytes[3]};
    }
}

TEST(YMpegFrameHeader, SyncNeedsFramesThatFollowEachOther)
{
    const Bytes a = Frame({0xFF, 0xFB, 0x90, 0x44}, 417);
    const Bytes padded = Frame({0xFF, 0xFB, 0x92, 0x44}, 418);
    const Bytes otherRate = Frame({0xFF, 0xFB, 0x94, 0x44}, 417); // 48 kHz
    const Bytes mono = Frame({0xFF, 0xFB, 0x90, 0xC4}, 417);
    // Free format, MPEG-1 layer III at 44.1 kHz, 300 bytes a frame.
    const Bytes free = Frame({0xFF, 0xFB, 0x00, 0x44}, 300);
    const Bytes freePadded = Frame({0xFF, 0xFB, 0x02, 0x44}, 301);
    struct Case
    {
        const char* name;
        std::vector<Bytes> parts;
        int32_t expected;
    };
    const Bytes junk(500, 0x11);
    // The last four bytes look like a valid header at offset 3. Its frame would end at 3 + 417 =
    // 420, but the real frames start at 7 and 424, so the candidate has no successor and the
    // search must go on to 7.
    const Bytes lead = {1, 2, 3, 0xFF, 0xFB, 0x90, 0x44};
    // With a bit rate in the header, one matching frame right behind the first is enough, even
    // with junk after it. In free format the length has to be found from the distance between
    // headers. In the last case the first two are 300 bytes apart, but the third starts at 640
    // instead of 600, so the guess is refused.
    const Case cases[] = {
        {"three frames", {a, padded, a, junk}, 0},
        {"after a false header", {lead, a, a, a}, 7},
        {"two frames, then the end", {a, a}, 0},
        {"a single frame", {a, junk}, -1},
        {"two frames, then junk", {a, a, junk}, 0},
        {"a frame of another rate follows", {a, otherRate, a}, -1},
        {"a mono frame follows a stereo one", {a, mono, a}, -1},
        {"free format", {free, freePadded, free, free}, 0},
        {"free format, two frames, then the end", {free, free}, 0},
        {"free format, third frame elsewhere", {free, free, Bytes(40, 0), free, junk}, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Bytes bytes;
        for (const Bytes& part : c.parts)
            Append(bytes, part);
        YMpegFrameHeader header;
        EXPECT_EQ(YMpegFindFrameSync(bytes.data(), bytes.size(), 4096, header), c.expected);
        if (c.expected >= 0 && header.bitRateIndex == 0)
        {
            // The search fills in the rate that a free format header lacks, worked back from the
            // unpadded frame length: 300 * 44100 / 144 = 91875.
            EXPECT_EQ(header.bitRate, 300 * 44100 / 144);
        }
    }
}

namespace
{
// Builds a system stream and, beside it, the audio expected from it. Packet keeps the two in step;
// bytes added with Raw or straight to bytes do not count as expected audio.
struct Stream
{
    Bytes bytes;
    Bytes audio; // what stream 0xC0 carries

    void Raw(std::initializer_list<int> values) { Append(bytes, values); }
    void Pack(bool mpeg2, int stuffing = 0)
    {
        Raw({0, 0, 1, 0xBA});
        if (mpeg2)
        {
            // The low three bits of the last byte say how many stuffing bytes follow: 3 makes it
            // 0xFB, with three bytes of 0xFF behind it. A reader that ignores the count would look
            // for the next start code too early.
            Raw({0x44, 0, 4, 0, 4, 1, 0x01, 0x89, 0xC3, 0xF8 | stuffing});
            bytes.insert(bytes.end(), static_cast<size_t>(stuffing), 0xFF);
        }
        else
        {
            Raw({0x21, 0, 1, 0, 1, 0x80, 0, 1});
        }
    }
    void Packet(int id, const Bytes& header, const Bytes& payload)
    {
        size_t length = header.size() + payload.size();
        // The length counts the header as well as the payload, high byte first. A 9-byte header
        // with 300 bytes of payload gives 309, written as 0x01 0x35.
        Raw({0, 0, 1, id, static_cast<int>(length >> 8), static_cast<int>(length & 0xFF)});
        Append(bytes, header);
        Append(bytes, payload);
        if (id == 0xC0)
            Append(audio, payload);
    }
};

// Neighbouring bytes differ by 13 modulo 256, so a payload never holds two zeros in a row and
// cannot contain a start code by chance. Values repeat only after 256 bytes, which makes lost or
// shifted data show up.
Bytes Payload(size_t n, uint8_t seed)
{
    Bytes p(n);
    for (size_t i = 0; i < n; ++i)
        p[i] = static_cast<uint8_t>(seed + i * 13);
    return p;
}
} // namespace

TEST(YMpegSystemSplitter, KeepsThePayloadOfTheFirstAudioStreamOnly)
{
    struct Case
    {
        const char* name;
        Stream stream;
    };
    std::vector<Case> cases;
    {
        Stream s;
        s.Pack(false);
        s.Packet(0xBB, {}, Payload(9, 1));
        // The packets go through the optional parts of an MPEG-1 header: stuffing, buffer size and
        // one timestamp here, then two timestamps, then none, then a buffer size without a
        // timestamp. A wrong header length would leak header bytes into the audio or swallow
        // payload.
        s.Packet(0xC0, {0xFF, 0xFF, 0x40, 0x20, 0x21, 0, 1, 0, 1}, Payload(300, 2));
        s.Packet(0xC0, {0x31, 0, 1, 0, 1, 0x11, 0, 1, 0, 1}, Payload(200, 3));
        s.Packet(0xC0, {0x0F}, Payload(100, 4));
        s.Packet(0xC0, {0x40, 0x20, 0x0F}, Payload(50, 5));
        s.Raw({0, 0, 1, 0xB9});
        cases.push_back({"MPEG-1 header forms", s});
    }
    {
        Stream s;
        s.Pack(true, 3);
        // The third header byte says how many header bytes follow: 5 for the timestamp here, 0 in
        // the second audio packet.
        s.Packet(0xC0, {0x81, 0x80, 5, 0x21, 0, 1, 0, 1}, Payload(400, 6));
        s.Packet(0xBE, {}, Bytes(100, 0xFF));
        s.Pack(true, 0);
        s.Packet(0xC0, {0x81, 0x00, 0}, Payload(123, 7));
        s.Raw({0, 0, 1, 0xB9});
        cases.push_back({"MPEG-2 with stuffing and padding", s});
    }
    {
        Stream s;
        s.Pack(false);
        // Start codes inside the packets of other streams are skipped with them.
        s.Packet(0xE0, {}, {0, 0, 1, 0xC0, 0, 4, 0x0F, 9, 9, 9});
        s.Packet(0xC1, {0x0F}, Payload(60, 8));
        s.Packet(0xBD, {}, Payload(30, 9));
        s.Packet(0xC0, {0x0F}, Payload(77, 10));
        s.Raw({0, 0, 1, 0xB9});
        cases.push_back({"other streams", s});
    }
    {
        Stream s;
        s.Pack(false);
        s.Packet(0xC0, {0x0F}, Payload(50, 11));
        // The two zeros begin like a start code but no 1 follows, so the search has to give up on
        // them and still find the next packet.
        s.Raw({0x12, 0x34, 0, 0, 0x56}); // damage between packets
        s.Packet(0xC0, {0x0F}, Payload(50, 12));
        s.Raw({0, 0, 1, 0xB9});
        Append(s.bytes, Bytes{0, 0, 1, 0xC0, 0, 3, 0x0F, 1, 2}); // after the end code
        cases.push_back({"damage and data after the end", s});
    }
    {
        Stream s;
        s.Pack(false);
        s.Packet(0xC0, {0x0F}, Payload(50, 13));
        Bytes cut = Payload(40, 14);
        // The packet announces 101 bytes, one of header and 100 of audio, but the stream ends
        // after 40. Those 40 must still come out, so they are added to the expected audio by hand.
        s.Raw({0, 0, 1, 0xC0, 0, 101, 0x0F});
        Append(s.bytes, cut);
        Append(s.audio, cut);
        cases.push_back({"truncated last packet", s});
    }
    {
        Stream s;
        s.Pack(false);
        s.Packet(0xC0, {0x0F}, {});
        s.Raw({0, 0, 1, 0xC0, 0, 3, 0x55, 1, 2}); // a header of no known form
        s.Raw({0, 0, 1, 0xC0, 0, 1, 0xFF});       // stuffing only
        cases.push_back({"packets without payload", s});
    }
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // One byte at a time, a size that does not line up with the packets, and one larger than
        // the whole audio of any case.
        for (int32_t piece : {1, 7, 4096})
        {
            MemorySource source(c.stream.bytes);
            YMpegSystemSplitter splitter;
            ASSERT_TRUE(splitter.Open(source, YMpegSystemSplitter::FirstAudioStream));
            std::vector<uint8_t> peeked(16);
            // Peeking must not consume: the full read below still has to start with these bytes.
            // For a stream without audio the peek gives 0 bytes and both results are empty.
            int32_t n = splitter.Peek(peeked.data(), 16);
            peeked.resize(static_cast<size_t>(n));
            Bytes all = ReadAll(splitter, piece);
            EXPECT_EQ(all, c.stream.audio) << "pieces of " << piece;
            EXPECT_TRUE(std::equal(peeked.begin(), peeked.end(), all.begin()));
        }
    }
}

TEST(YMpegSystemSplitter, OpensOnlyOnAPackHeader)
{
    // Nothing at all, a start code cut short, another start code, and a pack start code whose next
    // byte carries neither the MPEG-1 nor the MPEG-2 marker bits.
    const Bytes cases[] = {
        {}, {0, 0, 1}, {0, 0, 1, 0xBB, 0, 0}, {0, 0, 1, 0xBA, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    for (const Bytes& bytes : cases)
    {
        MemorySource source(bytes);
        YMpegSystemSplitter splitter;
        EXPECT_FALSE(splitter.Open(source, YMpegSystemSplitter::FirstAudioStream)) << bytes.size();
    }
}

TEST(YMpegFileWindow, ReadsOnlyItsPartOfTheSource)
{
    Bytes bytes = Payload(100, 0);
    MemorySource source(bytes);
    YMpegFileWindow window;
    // The window covers source bytes 10 to 29 and counts its own positions from 0, so position 5
    // below is source byte 15.
    ASSERT_TRUE(window.Open(source, 10, 20));
    uint8_t peek[4];
    ASSERT_EQ(window.Peek(peek, 4), 4);
    EXPECT_EQ(peek[0], bytes[10]);
    Bytes all = ReadAll(window, 7);
    EXPECT_EQ(all, Bytes(bytes.begin() + 10, bytes.begin() + 30));
    EXPECT_EQ(window.Seek(5), 5);
    uint8_t one;
    ASSERT_EQ(window.Read(&one, 1), 1);
    EXPECT_EQ(one, bytes[15]);
    // A seek past the end stops at the window's length, not at the source's.
    EXPECT_EQ(window.Seek(500), 20);

    YMpegFileWindow beyond;
    // Asks for 1000 bytes where the source has 10 left after offset 90; the window ends with the
    // source.
    beyond.Open(source, 90, 1000);
    EXPECT_EQ(ReadAll(beyond, 64).size(), 10u);
}
