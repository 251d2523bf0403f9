/*
 * Checks reading and writing lines of text over byte streams held in memory, for the single-byte,
 * UTF-8 and UTF-16 codecs. ReadAll and Written run a whole reader or writer and return plain
 * values to compare. Many reader tests repeat their cases with buffers of one to a few bytes, so
 * that characters, line ends and marks fall across refills; the result must not depend on the
 * capacity. Others compare the lines with what a codec's Decode makes of the same bytes. The
 * writer tests follow which bytes reach the stream, and when.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "foundation/YEncoding.h"
#include "foundation/YException.h"
#include "foundation/YTextReader.h"
#include "foundation/YTextWriter.h"
#include "tests/foundation/ConcurrencySupport.h"
#include "tests/foundation/TestStreams.h"
#include "tests/foundation/TestStrings.h"

namespace
{
// One ReadLine call: its return value and the text left in the line.
struct Line
{
    bool read;
    std::u16string text;
    bool operator==(const Line&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Line.
void PrintTo(const Line& line, std::ostream* os)
{
    *os << (line.read ? "true " : "false ") << testing::PrintToString(Heap(line.text));
}

// Every ReadLine result up to and including the first false.
std::vector<Line> ReadAll(const char* encoding, const std::string& bytes, int32_t capacity)
{
    ByteStream stream(bytes);
    YTextReader reader(stream, YString::FromAnsi(encoding), capacity);
    std::vector<Line> lines;
    // The bound keeps a reader that never reports the end from hanging the test.
    for (int guard = 0; guard < 100; ++guard)
    {
        YString line;
        bool read = reader.ReadLine(line);
        lines.push_back({read, Chars(line)});
        if (!read)
            break;
    }
    return lines;
}

std::string Written(const char* encoding, const YString& text)
{
    // The stream is declared outside the block because the writer still writes its buffered rest
    // when it is destroyed; the bytes are complete only after the inner brace.
    ByteStream stream;
    {
        YTextWriter writer(stream, YString::FromAnsi(encoding));
        writer.Write(text);
    }
    return stream.written;
}
} // namespace

TEST(YTextReader, LinesOfEverySingleByteAndUtf8Codec)
{
    struct Case
    {
        std::string bytes;
        std::vector<Line> lines;
    };
    // Carriage returns vanish wherever they stand, and a zero byte ends a line just as a line feed
    // does. A last line without a line end still counts, but nothing follows a final line feed:
    // "\n" is one empty line and "" is none. The lengths of 100 and 130 span many refills at the
    // small capacities.
    const Case cases[] = {
        {"ab\r\ncd", {{true, u"ab"}, {true, u"cd"}, {false, u""}}},
        {"\n", {{true, u""}, {false, u""}}},
        {"", {{false, u""}}},
        {std::string("a\0b", 3), {{true, u"a"}, {true, u"b"}, {false, u""}}},
        {"a\r\rb\n", {{true, u"ab"}, {false, u""}}},
        {std::string(100, 'q'), {{true, std::u16string(100, u'q')}, {false, u""}}},
        {std::string(130, 'q') + "\n", {{true, std::u16string(130, u'q')}, {false, u""}}},
    };
    for (const char* encoding : {"ascii", "utf8", "windows-1252", "KOI8-R"})
    {
        for (int32_t capacity : {1, 3, 1024})
        {
            for (const Case& c : cases)
                EXPECT_EQ(ReadAll(encoding, c.bytes, capacity), c.lines)
                    << encoding << " capacity " << capacity << " "
                    << testing::PrintToString(c.bytes);
        }
    }
}

// A reader fills the caller's one line again and again: a shorter line after a longer one
// keeps nothing of it, and a copy taken of a line stays as it was.
TEST(YTextReader, OneLineReusedAcrossReads)
{
    // 1004 units, far beyond the 64-byte buffer, with characters of two, three and four bytes in
    // UTF-8.
    const std::u16string longLine =
        std::u16string(700, u'x') + u"\u00E9\u4E2D" + std::u16string(300, u'y') + u"\U0001F600";
    const std::vector<std::u16string> expected = {longLine, u"ab", u"", longLine.substr(0, 300),
                                                  u"z"};
    std::string bytes;
    for (const std::u16string& text : expected)
        bytes += Written("utf-8", Heap(text)) + "\n";
    ByteStream stream(bytes);
    YTextReader reader(stream, YString::FromAnsi("utf-8"), 64);
    YString line;
    std::vector<YString> copies;
    for (const std::u16string& text : expected)
    {
        ASSERT_TRUE(reader.ReadLine(line));
        EXPECT_EQ(Chars(line), text);
        // The copy may share the line's block, so the next read must not write into that block;
        // the loop at the end would show it.
        copies.push_back(line);
    }
    EXPECT_FALSE(reader.ReadLine(line));
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Chars(copies[i]), expected[i]) << i;
}

TEST(YTextReader, Utf8SequencesAcrossRefills)
{
    struct Case
    {
        std::string bytes;
        std::u16string line;
    };
    // A sequence cut short gives one U+FFFD for all its bytes, as F0 9F does, while the overlong
    // C0 8D gives one for each byte. Some literals are split because a hex escape would otherwise
    // take a following a or b as another digit.
    const Case cases[] = {
        {"caf\xC3\xA9\n", u"caf\x00E9"},
        {"\xF0\x9F\x98\x80\n", u"\xD83D\xDE00"},
        {"\xEF\xBB\xBF"
         "ab\n",
         u"ab"}, // the byte-order mark is dropped
        {"\xC3\n"
         "b\n",
         u"\xFFFD"}, // the line end that breaks a sequence still ends the line
        {"\xE9<b/>x\n", u"\xFFFD<b/>x"},
        {"a\xC0\x8D"
         "b\n",
         u"a\xFFFD\xFFFD"
         "b"}, // an overlong 13 is no carriage return
        {"a\xC0\x8A"
         "b",
         u"a\xFFFD\xFFFD"
         "b"},                       // nor an overlong 10 a line end
        {"ab\xF0\x9F", u"ab\xFFFD"}, // cut short by the end of the data
    };
    for (int32_t capacity : {1, 2, 1024})
    {
        for (const Case& c : cases)
        {
            std::vector<Line> lines = ReadAll("utf-8", c.bytes, capacity);
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines[0], (Line{true, c.line}))
                << capacity << " " << testing::PrintToString(c.bytes);
        }
    }
    EXPECT_EQ(ReadAll("windows-1252", "\x80\xE9\n", 2)[0], (Line{true, u"\x20AC\x00E9"}));
    // The ascii codec does not reject E9 but sign-extends it, as YString does with literal bytes.
    EXPECT_EQ(ReadAll("ascii", "\xE9\n", 2)[0], (Line{true, u"\xFFE9"}));
}

// What the lines hold, each followed by a line feed, is what Decode reads from the
// same bytes, carriage returns aside: on random bytes full of broken sequences,
// line ends and carriage returns, read through buffers of every small size.
TEST(YTextReader, Utf8LinesHoldWhatDecodeReads)
{
    // Lead bytes, continuation bytes and line ends are mixed so that broken sequences are
    // frequent. Zero is left out: it ends a line in the reader and would add a line feed to the
    // joined lines.
    const char pool[] = {'A',    '\n',   '\r',   '\x80', '\xBF', '\xC0', '\xC3', '\xE0',
                         '\xE2', '\xED', '\xEF', '\xBB', '\xF0', '\xF4', '\x9F', '\xFF'};
    // The fixed seed gives the same byte strings on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_int_distribution<size_t> pick(0, sizeof pool - 1);
    const YEncoding::Codec& codec = YEncoding::GetCodec("utf-8");
    for (int round = 0; round < 1000; ++round)
    {
        std::string bytes;
        for (int i = 0; i < 16; ++i)
            bytes += pool[pick(random)];
        std::u16string decoded = Chars(codec.Decode(
            YSharedMemoryBlock::Borrow(bytes.data(), static_cast<int32_t>(bytes.size()))));
        // Decode keeps carriage returns and leaves a last line open, whereas the joined lines have
        // none of the former and a line feed after each line. Both differences are evened out
        // before comparing.
        std::erase(decoded, u'\r');
        if (!decoded.empty() && decoded.back() != u'\n')
            decoded += u'\n';
        for (int32_t capacity : {1, 2, 3, 1024})
        {
            std::u16string lines;
            for (const Line& line : ReadAll("utf-8", bytes, capacity))
            {
                if (line.read)
                    lines += line.text + u'\n';
            }
            ASSERT_EQ(lines, decoded) << capacity << " " << testing::PrintToString(bytes);
        }
    }
}

TEST(YTextReader, Utf16UnitsStraddleRefills)
{
    // The unit 0A 01 is U+010A, whose low byte equals a line feed; only the whole unit 0A 00 may
    // end the line. With capacities 1 and 3 units are split between refills. The length is given
    // because the text contains zero bytes.
    const std::string bytes("\xFF\xFE"
                            "A\0\x0A\x01\x0D\0\x0A\0B\0",
                            12);
    for (int32_t capacity : {1, 3, 1024})
    {
        EXPECT_EQ(ReadAll("utf16", bytes, capacity),
                  (std::vector<Line>{{true, u"A\x010A"}, {true, u"B"}, {false, u""}}))
            << capacity;
    }
}

TEST(YTextReader, Utf16HeaderIsChecked)
{
    // The mark FE FF announces the other byte order and is refused in the constructor, before any
    // line is read.
    ByteStream swapped(std::string("\xFE\xFF"
                                   "A\0",
                                   4));
    EXPECT_EQ(MessageOf([&] { YTextReader reader(swapped, "utf16"); }), u"Invalid UTF8 header.");
    ByteStream shortMark("\xFF");
    EXPECT_EQ(MessageOf([&] { YTextReader reader(shortMark, "utf16"); }),
              u"Could not read required data from stream.");
    EXPECT_EQ(shortMark.readSizes, (std::vector<int32_t>{1, 1})) << "the mark is read byte by byte";
}

TEST(YTextReader, ASmallBufferTakesNothingBeyondTheLine)
{
    ByteStream stream("ab\ncd\n");
    YTextReader reader(stream, "utf8", 1);
    YString line;
    EXPECT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "ab");
    // Three bytes are "ab" and its line feed, so whoever uses the stream next starts exactly at
    // "cd".
    EXPECT_EQ(stream.position, 3u);
}

// The lines of the bytes: the first count decoded by UTF-8, the rest by windows-1252,
// with a line end between the two parts when the first leaves a line open.
std::vector<std::u16string> LinesAcrossABreak(const std::string& bytes, size_t count)
{
    auto decode = [](const char* codec, const std::string& part)
    {
        YSharedMemoryBlock block =
            YSharedMemoryBlock::Borrow(part.data(), static_cast<int32_t>(part.size()));
        return Chars(YEncoding::GetCodec(YString::FromAnsi(codec)).Decode(block));
    };
    // With a break after 4 bytes of "<a>\xE9x\n", the first part decodes to "<a>" and U+FFFD and
    // is closed with a line feed; "x" then begins a line of its own.
    std::u16string text = decode("utf-8", bytes.substr(0, count));
    if (!text.empty() && text.back() != u'\n')
        text += u'\n';
    text += decode("windows-1252", bytes.substr(count));
    std::vector<std::u16string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find(u'\n', start)) != std::u16string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    // Text after the last line feed is a line too, as it is for the reader.
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

TEST(YTextReader, ALineBreakLetsTheNextCodecDecodeWhatFollows)
{
    // The codec set when the lines before the break are read decodes all after it,
    // wherever the break falls, whatever the capacity, with the bytes peeked at or not.
    const std::string bytes = "<a>\xE9x\ny\xE8z\n\xE0";
    // The text has 11 bytes, so the largest capacity takes it whole and the smallest needs a read
    // for each byte.
    for (int32_t capacity = 1; capacity <= 12; ++capacity)
    {
        for (size_t count = 0; count <= bytes.size(); ++count)
        {
            for (bool peeked : {false, true})
            {
                SCOPED_TRACE(std::to_string(capacity) + " bytes a read, break after " +
                             std::to_string(count) + (peeked ? ", peeked" : ""));
                ByteStream stream(bytes);
                YTextReader reader(stream, "utf8", capacity);
                if (peeked && count > 0)
                {
                    uint8_t byte = 0;
                    // The index counts from the next unread byte, so count - 1 is the last byte
                    // before the break. Peeking may hold more bytes than the capacity, but must
                    // neither consume them nor shift the break set below.
                    ASSERT_TRUE(reader.PeekByte(static_cast<int32_t>(count) - 1, byte));
                    EXPECT_EQ(byte, static_cast<uint8_t>(bytes[count - 1]));
                    if (capacity == 1)
                    {
                        EXPECT_EQ(stream.position, count) << "nothing beyond the byte looked at";
                    }
                }
                reader.BreakLineAfter(static_cast<int32_t>(count));
                // The codec changes once the lines before the break are read.
                size_t before = static_cast<size_t>(
                    std::count(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(count), '\n'));
                // A break inside a line ends that line early, which makes one more to read with
                // the first codec. After 4 bytes there is no line feed yet, so before is 1; after
                // 6 the line feed is the last byte and before is 1 again.
                if (count > 0 && bytes[count - 1] != '\n')
                    ++before;
                std::vector<std::u16string> lines;
                YString line;
                for (int guard = 0; guard < 20; ++guard)
                {
                    // True in one pass only, as each successful read adds a line. With a break
                    // after 0 bytes the codec changes before the first read.
                    if (lines.size() == before)
                        reader.SetCodec(YEncoding::GetCodec("windows-1252"));
                    if (!reader.ReadLine(line))
                        break;
                    lines.push_back(Chars(line));
                }
                EXPECT_EQ(lines, LinesAcrossABreak(bytes, count));
            }
        }
    }
}

// A damaged source must not read as a shorter text.
TEST(YTextReader, ASourceFailurePassesToTheCaller)
{
    // The source fails before the line feed. Taking that for the end of the data would return a
    // shortened line as if it were complete.
    ByteStream stream("abcdef\n");
    stream.failAfter = 2;
    YTextReader reader(stream, "utf8", 1);
    YString line;
    EXPECT_THROW(reader.ReadLine(line), YException);
}

TEST(YTextWriter, EncodesThroughItsCodec)
{
    EXPECT_EQ(Written("ascii", Heap(u"\x00E9")), "\xE9")
        << "Write keeps the low 8 bits, accents too";
    // The surrogate pair DBFF DE41 is one character, U+10FE41, and must become a single four-byte
    // sequence.
    EXPECT_EQ(Written("utf8", Heap(u"\x00E9\xDBFF\xDE41")), "\xC3\xA9\xF4\x8F\xB9\x81");
    EXPECT_EQ(Written("utf16", "A"), std::string("\xFF\xFE"
                                                 "A\0",
                                                 4));
    // U+0100 has no place in windows-1252 and is dropped, with no substitute written.
    EXPECT_EQ(Written("windows-1252", Heap(u"\x20AC\x0100!")), "\x80!");

    ByteStream stream;
    YTextWriter writer(stream, "utf16");
    EXPECT_EQ(stream.writeSizes, (std::vector<int32_t>{1, 1})) << "the mark byte by byte";
    writer.WriteLine(Heap(u"\x010A"));
    // Without the flush the line could still lie in the writer's buffer when the stream is
    // compared. The line end is a full unit as well, 0A 00.
    writer.Flush();
    EXPECT_EQ(stream.written, std::string("\xFF\xFE\x0A\x01\x0A\0", 6));
}

TEST(YTextWriter, FullBuffersGoToTheStreamAndTheRestWaits)
{
    ByteStream stream;
    {
        YTextWriter writer(stream, "utf8", 4);
        // Four bytes fill the buffer and go out, while "ef" waits. The euro sign adds E2 82 AC:
        // the first two complete the next four bytes, so a character may be split between writes.
        writer.Write("abcdef");
        EXPECT_EQ(stream.written, "abcd");
        EXPECT_EQ(writer.GetBuffer().count, 2);
        writer.Write(Heap(u"\x20AC"));
        EXPECT_EQ(stream.written, "abcdef\xE2\x82");
        EXPECT_EQ(writer.GetBuffer().count, 1) << "the last byte of the euro sign waits";
    }
    EXPECT_EQ(stream.written, "abcdef\xE2\x82\xAC") << "the writer's end writes the rest";
    EXPECT_EQ(stream.writeSizes, (std::vector<int32_t>{4, 4, 1}));

    // A buffer without a stream keeps every byte.
    YStreamWriteBuffer collector(nullptr, 2);
    YEncoding::GetCodec("utf8").WriteLine(collector, "hello");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(collector.Data()),
                          static_cast<size_t>(collector.count)),
              "hello\n");

    // A buffer given no capacity still writes everything.
    ByteStream unbuffered;
    {
        YStreamWriteBuffer buffer(&unbuffered);
        // No mark appears here, because writing it belongs to the construction of YTextWriter and
        // not to the codec's Write.
        YEncoding::GetCodec("utf16").Write(buffer, "ab");
    }
    EXPECT_EQ(unbuffered.written, std::string("a\0b\0", 4));
}
