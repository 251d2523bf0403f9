/*
 * Exercises YMemoryStream from outside: growth, overwriting, seeking, reading, line splitting,
 * block sharing, attached caller memory and text codecs. Small helpers write a string's bytes,
 * copy the stored bytes out whatever the position is, and drain a stream line by line. A write
 * leaves the position behind its last byte, so tests that read back what they wrote seek to the
 * start first. Each test builds its own streams, so no state passes from one to the next.
 */
#include "services/YMemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "foundation/YException.h"
#include "foundation/YTextReader.h"
#include "foundation/YTextWriter.h"

namespace
{
// The length comes from the stream because its capacity can exceed its data: 12 against 8 in the
// first test. Passing it explicitly also keeps zero bytes, at which a C string would end.
std::string Contents(YMemoryStream& stream)
{
    YSharedMemoryBlock block = stream.GetSharedBuffer();
    return std::string(static_cast<const char*>(block.GetData()),
                       static_cast<size_t>(stream.GetSize()));
}

// Writes at the current position, so the same call appends or overwrites depending on the seeks
// before it.
void WriteText(YMemoryStream& stream, const std::string& bytes)
{
    stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// Starts at the current position, so callers rewind first. Characters are narrowed to char, which
// keeps the ASCII texts used here intact but would mangle wider ones.
std::vector<std::string> AllLines(YStream& stream)
{
    std::vector<std::string> lines;
    YString line;
    while (stream.ReadLine(line))
    {
        std::string text;
        for (int32_t i = 0; i < line.Length(); ++i)
            text += static_cast<char>(line.CharAt(i));
        lines.push_back(text);
    }
    return lines;
}
} // namespace

TEST(YMemoryStream, CapacityStartsAtTheFirstWriteAndThenDoubles)
{
    YMemoryStream stream;
    EXPECT_EQ(stream.GetCapacity(), 0);
    WriteText(stream, "abc");
    EXPECT_EQ(stream.GetCapacity(), 3);
    // Eight bytes do not fit into 3, nor into the doubled 6, so the capacity ends at 12.
    WriteText(stream, "defgh");
    EXPECT_EQ(stream.GetSize(), 8);
    EXPECT_EQ(stream.GetPosition(), 8);
    EXPECT_EQ(stream.GetCapacity(), 12);
    EXPECT_EQ(Contents(stream), "abcdefgh");

    // Single bytes show which writes grow the block: the second, third, fifth and ninth find it
    // full, and the others leave the capacity alone.
    YMemoryStream bytes;
    std::vector<int32_t> capacities;
    for (int i = 0; i < 9; ++i)
    {
        WriteText(bytes, "x");
        capacities.push_back(bytes.GetCapacity());
    }
    EXPECT_EQ(capacities, (std::vector<int32_t>{1, 2, 4, 4, 8, 8, 8, 8, 16}));
}

TEST(YMemoryStream, WritingInsideOverwritesAndKeepsTheSize)
{
    YMemoryStream stream;
    WriteText(stream, "abcdef");
    stream.Seek(2, YSeekFromStart);
    WriteText(stream, "XY");
    EXPECT_EQ(stream.GetSize(), 6);
    EXPECT_EQ(stream.GetPosition(), 4);
    // Starts at 4, so "12" replaces "ef" and "34" is appended, which takes the size from 6 to 8.
    WriteText(stream, "1234");
    EXPECT_EQ(Contents(stream), "abXY1234");
}

TEST(YMemoryStream, SeekClampsIntoTheData)
{
    struct Case
    {
        int64_t start;
        int64_t offset;
        int32_t origin;
        int64_t position;
    };
    // With ten bytes of data the result is the origin's base plus the offset, held within 0 to 10:
    // 10 - 4 gives 6, and 6 - 20 gives 0. In the wide cases a cut to 32 bits would land inside the
    // data, as 2^32 + 4 would become 4. The extreme offsets would overflow if the base were simply
    // added to them.
    const Case cases[] = {
        {0, -4, YSeekFromEnd, 6},
        {0, 5, YSeekFromEnd, 10},
        {6, -20, YSeekFromCurrent, 0},
        {0, 20, YSeekFromStart, 10},
        {3, 2, YSeekFromCurrent, 5},
        {5, -1, YSeekFromStart, 0},
        // The whole 64-bit offset counts: no distance wraps back into the data.
        {0, (int64_t(1) << 32) + 4, YSeekFromStart, 10},
        {3, int64_t(0x7FFFFFFF) + 1, YSeekFromCurrent, 10},
        {3, int64_t(0x7FFFFFFF) * 2 + 8, YSeekFromCurrent, 10},
        {7, -(int64_t(1) << 32) + 2, YSeekFromCurrent, 0},
        {4, std::numeric_limits<int64_t>::max(), YSeekFromCurrent, 10},
        {4, std::numeric_limits<int64_t>::max(), YSeekFromEnd, 10},
        {4, std::numeric_limits<int64_t>::min(), YSeekFromEnd, 0},
    };
    for (const Case& c : cases)
    {
        YMemoryStream stream;
        WriteText(stream, "0123456789");
        stream.Seek(c.start, YSeekFromStart);
        stream.Seek(c.offset, c.origin);
        EXPECT_EQ(stream.GetPosition(), c.position) << c.offset << " from " << c.origin;
    }

    YMemoryStream stream;
    WriteText(stream, "0123456789");
    stream.Seek(3, YSeekFromStart);
    // An unknown origin has to be refused before the position moves. ADD_FAILURE does not leave
    // the test, so the position is checked afterwards in either case.
    try
    {
        stream.Seek(0, 3);
        ADD_FAILURE();
    }
    catch (const YException& e)
    {
        EXPECT_EQ(e.GetMessage(), "Invalid seek origin.");
        EXPECT_EQ(e.GetCode(), YException::InvalidSeekOrigin);
    }
    EXPECT_EQ(stream.GetPosition(), 3);
}

TEST(YMemoryStream, ReadingStopsAtTheEnd)
{
    YMemoryStream stream;
    WriteText(stream, "0123456789");
    stream.Seek(8, YSeekFromStart);
    char buffer[10];
    EXPECT_FALSE(stream.IsEnd());
    // Two of the ten requested bytes are left behind position 8; the return value tells how much
    // of the buffer is valid.
    EXPECT_EQ(stream.Read(buffer, 10), 2);
    EXPECT_EQ(std::string(buffer, 2), "89");
    EXPECT_EQ(stream.GetMostRemaining(), 0);
    EXPECT_EQ(stream.Read(buffer, 10), 0);
    EXPECT_TRUE(stream.IsEnd());
    stream.Seek(3, YSeekFromStart);
    EXPECT_EQ(stream.GetMostRemaining(), 7);
    stream.Seek(4, YSeekFromStart);
    // Each byte equals its own index, so '4' proves that the pointer follows the position.
    EXPECT_EQ(*stream.GetCurrentData(), '4');
}

TEST(YMemoryStream, LinesFromTheBlock)
{
    struct Case
    {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // A final line break adds no empty line after it, while two in a row do yield one between
    // them.
    const Case cases[] = {
        {"ab\r\nc", {"ab", "c"}},
        {"a\n\nb\n", {"a", "", "b"}},
        // A zero byte ends a line as on every other stream instead of hiding the rest.
        {std::string("ab\0cd", 5), {"ab", "cd"}},
        {std::string(300, 'x') + "\ny", {std::string(300, 'x'), "y"}},
    };
    for (const Case& c : cases)
    {
        YMemoryStream stream;
        WriteText(stream, c.bytes);
        stream.Seek(0, YSeekFromStart);
        EXPECT_EQ(AllLines(stream), c.lines);
        EXPECT_EQ(stream.GetPosition(), stream.GetSize());
    }

    YMemoryStream stream;
    WriteText(stream, "abcd\n");
    stream.Seek(0, YSeekFromStart);
    // Room for two characters and the closing zero. The rest of the line stays unread, so a
    // further call would go on at 'c'.
    char piece[3];
    EXPECT_EQ(stream.ReadTextLine(piece, 3), YStream::BufferFilled);
    EXPECT_EQ(std::string(piece), "ab");
    EXPECT_EQ(stream.GetPosition(), 2) << "just behind the last stored byte";
}

TEST(YMemoryStream, HandedOutDataNeverChanges)
{
    YMemoryStream stream;
    WriteText(stream, "abc");
    YSharedMemoryBlock handed = stream.GetSharedBuffer();
    EXPECT_EQ(handed.GetData(), stream.GetSharedBuffer().GetData()) << "no copy when handing out";
    stream.Seek(0, YSeekFromStart);
    WriteText(stream, "XYZW");
    EXPECT_EQ(std::string(static_cast<const char*>(handed.GetData()), 3), "abc");
    EXPECT_EQ(Contents(stream), "XYZW");

    // A stream that reads a shared block copies it before its first write too.
    YMemoryStream reader;
    reader.SetSharedBuffer(handed);
    EXPECT_EQ(reader.GetSize(), 3);
    EXPECT_EQ(Contents(reader), "abc");
    // One byte fits into the block, so growth cannot be what causes the copy here; only the
    // sharing does.
    WriteText(reader, "Q");
    EXPECT_EQ(std::string(static_cast<const char*>(handed.GetData()), 3), "abc");
    EXPECT_EQ(Contents(reader), "Qbc");

    stream.Clear();
    EXPECT_EQ(std::string(static_cast<const char*>(handed.GetData()), 3), "abc");
    EXPECT_EQ(stream.GetSize(), 0);
    EXPECT_EQ(stream.GetCapacity(), 0);
}

TEST(YMemoryStream, AttachedMemoryIsReadAndWrittenInPlace)
{
    char memory[4] = {'w', 'x', 'y', 'z'};
    {
        YMemoryStream stream;
        // Attached bytes count as data at once, with the position at the start: the read below
        // gets all four without a seek.
        stream.Attach(memory, 4);
        char buffer[4];
        EXPECT_EQ(stream.Read(buffer, 4), 4);
        EXPECT_EQ(std::string(buffer, 4), "wxyz");
        stream.Seek(1, YSeekFromStart);
        WriteText(stream, "AB");
        EXPECT_EQ(std::string(memory, 4), "wABz") << "a write within the size goes to the caller";
        // A write beyond it moves the data into the stream's own block.
        WriteText(stream, "CD");
        // "CD" starts at 3 and ends at 5, past the four attached bytes. The whole write goes to
        // the new block, so the caller keeps 'z' although 'C' alone would have fitted.
        EXPECT_EQ(Contents(stream), "wABCD");
        EXPECT_EQ(std::string(memory, 4), "wABz");
    }
    // The stream freed nothing of the caller's (AddressSanitizer would tell).
    EXPECT_EQ(memory[0], 'w');
}

TEST(YMemoryStream, CompactCutsTheCapacityToTheSize)
{
    YMemoryStream stream;
    WriteText(stream, "12345");
    stream.Reserve(8);
    EXPECT_EQ(stream.GetCapacity(), 10) << "reserving doubles the capacity";
    stream.Compact();
    EXPECT_EQ(stream.GetCapacity(), 5);
    EXPECT_EQ(Contents(stream), "12345");

    // Holding the block while the stream appends and compacts shows that neither step resizes
    // memory somebody else still uses.
    YSharedMemoryBlock handed = stream.GetSharedBuffer();
    WriteText(stream, "6");
    stream.Compact();
    EXPECT_EQ(Contents(stream), "123456");
    EXPECT_EQ(handed.GetSize(), 5) << "the handed-out block keeps its size";

    // With no data to keep, compacting gives up the reserved block entirely.
    YMemoryStream empty;
    empty.Reserve(16);
    empty.Compact();
    EXPECT_EQ(empty.GetCapacity(), 0);
    EXPECT_EQ(empty.GetSize(), 0);
}

TEST(YMemoryStream, NotImplementedServicesOfTheBase)
{
    YMemoryStream stream;
    EXPECT_THROW(stream.Truncate(), YException);
    EXPECT_THROW(stream.GetSubStream(), YException);
    EXPECT_TRUE(stream.IsOpen());
    // Has no result to check; an exception from it would fail the test.
    stream.Flush();
}

TEST(YMemoryStream, CarriesTextWrittenAndReadThroughCodecs)
{
    YMemoryStream stream;
    {
        // The inner scope ends the writer before the stream is rewound, so writer and reader never
        // work on the shared position together.
        YTextWriter writer(stream, "utf16");
        writer.WriteLine("first");
        writer.WriteLine(YString::FromWide(u"caf\x00E9"));
    }
    stream.Seek(0, YSeekFromStart);
    YTextReader reader(stream, "utf16");
    YString line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "first");
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, YString::FromWide(u"caf\x00E9"));
    EXPECT_FALSE(reader.ReadLine(line));
    // Two hex digits stand for each stored byte.
    EXPECT_EQ(stream.ToHexString(true).Length(), 2 * stream.GetSize());
}
