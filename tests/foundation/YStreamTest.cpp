/*
 * Checks the stream base class through two streams: BareStream, which overrides nothing and so
 * shows the base defaults, and ByteStream from the test helpers, which serves given bytes and
 * records its position, the sizes of reads and writes and the written bytes. On these the tests
 * check line and text reading, hex output, UTF-8 and padding writes, forward seeking and copying.
 * The recorded sizes pin how large transfers are cut into pieces.
 */
#include "foundation/YStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/YException.h"
#include "tests/foundation/ConcurrencySupport.h"
#include "tests/foundation/TestStreams.h"
#include "tests/foundation/TestStrings.h"

namespace
{
// A stream with nothing of its own: every operation is the base default.
class BareStream : public YStream
{
};

// ReadLine reports the end by returning false, so an empty line inside the text does not stop the
// loop.
std::vector<std::u16string> AllLines(YStream& stream)
{
    std::vector<std::u16string> lines;
    YString line;
    while (stream.ReadLine(line))
        lines.push_back(Chars(line));
    EXPECT_TRUE(line.IsEmpty()) << "the failing call leaves an empty line";
    return lines;
}

// Fails when the call returns normally; an exception of another type is not caught here and
// reaches the test framework.
void ExpectThrows(const std::function<void()>& call, const std::u16string& message, int32_t code)
{
    try
    {
        call();
        ADD_FAILURE() << "nothing thrown";
    }
    catch (const YException& e)
    {
        EXPECT_EQ(Chars(e.GetMessage()), message);
        EXPECT_EQ(e.GetCode(), code);
    }
}
} // namespace

TEST(YStreamDefaults, RefuseWithTheServiceName)
{
    BareStream stream;
    char byte = 0;
    struct Case
    {
        std::function<void()> call;
        const char16_t* service;
    };
    // The two seeks report the default they run into: from the start the one for the position,
    // from the end the one for the size.
    const Case cases[] = {
        {[&] { stream.GetSubStream(); }, u"return substream"},
        {[&] { stream.Write(&byte, 1); }, u"write to stream"},
        {[&] { stream.Read(&byte, 1); }, u"read from stream"},
        {[&] { stream.GetPosition(); }, u"get stream position"},
        {[&] { stream.Flush(); }, u"flush stream"},
        {[&] { stream.IsEnd(); }, u"end of stream test"},
        {[&] { stream.Truncate(); }, u"truncate stream"},
        {[&] { stream.GetSize(); }, u"stream size detection"},
        {[&] { stream.Seek(0, YSeekFromStart); }, u"get stream position"},
        {[&] { stream.Seek(0, YSeekFromEnd); }, u"stream size detection"},
    };
    for (const Case& c : cases)
        ExpectThrows(c.call, u"Service \"" + std::u16string(c.service) + u"\" is not implemented.",
                     YException::NotImplemented);
    EXPECT_TRUE(stream.IsOpen());
}

TEST(YStreamReadLine, SplitsAtLineFeedsAndDropsCarriageReturns)
{
    struct Case
    {
        std::string bytes;
        std::vector<std::u16string> lines;
    };
    // A last line counts without a line feed, but a line feed at the very end opens no further
    // line: "\n" gives one empty line, "" none.
    const Case cases[] = {
        {"ab\r\ncd", {u"ab", u"cd"}},
        {"a\n\nb", {u"a", u"", u"b"}},
        {std::string("ab\0cd", 5), {u"ab", u"cd"}}, // a zero byte ends a line too
        {"a\rb\n", {u"ab"}},
        {"\n", {u""}},
        {"", {}},
        {"\xE9", {u"\xFFE9"}}, // bytes are widened by sign extension
    };
    for (const Case& c : cases)
    {
        ByteStream stream(c.bytes);
        EXPECT_EQ(AllLines(stream), c.lines) << testing::PrintToString(c.bytes);
    }
}

TEST(YStreamReadLine, LongLinesComeBackWhole)
{
    // The lengths lie just below, on and beyond 256, so a line cut at that size would show.
    for (size_t length : {255u, 256u, 300u, 1000u})
    {
        std::string line(length, 'x');
        ByteStream stream(line + "\nnext");
        EXPECT_EQ(AllLines(stream),
                  (std::vector<std::u16string>{std::u16string(length, u'x'), u"next"}))
            << length;
    }
}

TEST(YStreamReadTextLine, ResultsAndTheSmallestBuffer)
{
    ByteStream stream("abcd\n");
    char buffer[3] = {'?', '?', '?'};
    EXPECT_EQ(stream.ReadTextLine(buffer, 1), YStream::BufferFilled);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(stream.position, 0u) << "nothing is read for a buffer of one";
    // A buffer of 3 holds two characters and the closing zero, so "abcd" takes two calls. The
    // third finds only the line feed and gives an empty text with LineEnded.
    EXPECT_EQ(stream.ReadTextLine(buffer, 3), YStream::BufferFilled);
    EXPECT_EQ(std::string(buffer), "ab");
    EXPECT_EQ(stream.ReadTextLine(buffer, 3), YStream::BufferFilled);
    EXPECT_EQ(std::string(buffer), "cd");
    EXPECT_EQ(stream.ReadTextLine(buffer, 3), YStream::LineEnded);
    EXPECT_EQ(std::string(buffer), "");
    EXPECT_EQ(stream.ReadTextLine(buffer, 3), YStream::StreamEnded);
}

TEST(YStreamReadLine, RequiredLineAtTheEndThrows)
{
    ByteStream stream("only\n");
    EXPECT_EQ(stream.ReadLineRequired(), "only");
    ExpectThrows([&] { stream.ReadLineRequired(); }, u"Could not load a line from stream.",
                 YException::StreamError);
    ExpectThrows([] { YThrowStreamReadError(); }, u"Could not read required data from stream.",
                 YException::StreamError);
}

TEST(YStreamWrite, TextIsUtf8AndLinesEndWithALineFeed)
{
    ByteStream stream;
    // U+00E9 becomes two bytes; the surrogate pair below becomes one four-byte sequence, not two
    // of three. Only WriteLine adds the line feed.
    stream.WriteLine(Heap(u"\x00E9"));
    stream.WriteText(Heap(u"\xD83D\xDE00"));
    EXPECT_EQ(stream.written, "\xC3\xA9\n\xF0\x9F\x98\x80");
}

TEST(YStreamWrite, PaddingGoesInPiecesOfAtMost1024)
{
    ByteStream stream;
    // 2500 is 1024 + 1024 + 452. Zero and negative counts write nothing and leave writeSizes as it
    // is.
    stream.WritePadding(2500);
    stream.WritePadding(0);
    stream.WritePadding(-5);
    EXPECT_EQ(stream.writeSizes, (std::vector<int32_t>{1024, 1024, 452}));
    EXPECT_EQ(stream.written, std::string(2500, '\0'));
}

TEST(YStreamReadText, Utf8WithoutControlCharacters)
{
    struct Case
    {
        std::string bytes;
        std::u16string text;
    };
    // Tabs and line feeds stay, the bell is dropped, and a leading byte order mark does not reach
    // the text.
    const Case cases[] = {
        {std::string("a\r\n\0b\x07", 6), u"a\n\nb"},
        {"tab\there", u"tab\there"},
        {"caf\xC3\xA9 \xE2\x82\xAC", u"caf\x00E9 \x20AC"},
        {"\xEF\xBB\xBFmark", u"mark"},
        {"", u""},
    };
    for (const Case& c : cases)
    {
        ByteStream stream(c.bytes);
        EXPECT_EQ(Chars(stream.ReadText(false)), c.text) << testing::PrintToString(c.bytes);
    }
    // A multi-byte character split between two reads of 256 bytes stays whole.
    std::string text = std::string(255, 'x') + "\xC3\xA9";
    // The lead byte 0xC3 is the 256th and last of the first read; its partner 0xA9 comes with the
    // second.
    ByteStream stream(text);
    EXPECT_EQ(Chars(stream.ReadText(false)), std::u16string(255, u'x') + u"\x00E9");
}

TEST(YStreamToHexString, TwoUpperCaseDigitsPerByte)
{
    ByteStream stream(std::string("\x00\xAB\xFF", 3));
    EXPECT_EQ(stream.ToHexString(false), "00ABFF");
    ByteStream empty;
    EXPECT_EQ(empty.ToHexString(false), "");
    std::string bytes(300, '\x5A');
    ByteStream longer(bytes);
    EXPECT_EQ(Chars(longer.ToHexString(false)).size(), 600u);
}

TEST(YStreamSeek, ForwardByReadingAndOnlyForward)
{
    ByteStream stream("abc");
    stream.Seek(5, YSeekFromCurrent);
    EXPECT_EQ(stream.position, 3u) << "a short stream ends the seek without an error";

    ByteStream longer(std::string(3000, 'z'));
    // Skipping is done by reading, in the same pieces as the padding: 1024 + 1024 + 452.
    longer.Seek(2500, YSeekFromCurrent);
    EXPECT_EQ(longer.position, 2500u);
    EXPECT_EQ(longer.readSizes, (std::vector<int32_t>{1024, 1024, 452}));

    ExpectThrows([&] { stream.Seek(0, 3); }, u"Invalid seek origin.",
                 YException::InvalidSeekOrigin);
    ExpectThrows([&] { stream.Seek(-1, YSeekFromCurrent); },
                 u"Service \"backward seek in a stream\" is not implemented.",
                 YException::NotImplemented);
}

TEST(YCopyStream, CopiesEverythingInPiecesOf4096)
{
    for (size_t size : {0u, 10u, 4096u, 10000u})
    {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i * 7);
        ByteStream source(bytes);
        ByteStream target;
        YCopyStream(source, target);
        EXPECT_EQ(target.written, bytes) << size;
        // Copying ends at the first read that brings less than a full piece: 10000 bytes take
        // 4096, 4096 and 1808, while exactly 4096 needs a second read to meet the end.
        EXPECT_EQ(source.readSizes.size(), size / 4096 + 1) << size;
    }
}
