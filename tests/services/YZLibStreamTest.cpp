/*
 * Checks the zlib stream in both directions, using zlib itself as the reference: what it deflates
 * is decoded by uncompress, and what it inflates comes from data compressed beforehand. Noise
 * supplies repeatable input, and ReadSizes drains a stream while noting how much each read gave.
 * Deflating needs the order Open, Write, Finish, Close, whereas an inflating stream may be closed
 * at any point. Further tests cover damaged input, the limit on expansion and the bound on what
 * remains, and the last one sends a whole settings tree through both directions.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zlib.h>

#include "foundation/YException.h"
#include "services/YMemoryStream.h"
#include "services/YZLibStream.h"
#include "tests/foundation/TestStreams.h"
#include "tests/services/TestDocuments.h"

namespace
{
// The position counts the bytes put in, not the compressed ones. The target is read only after
// Finish, because zlib holds back data until the stream is ended.
std::string Deflated(const std::string& data, int32_t quality)
{
    YMemoryStream target;
    YZLibStream zlib;
    zlib.Open(&target, true, quality);
    zlib.Write(data.data(), static_cast<int32_t>(data.size()));
    EXPECT_EQ(zlib.GetPosition(), static_cast<int64_t>(data.size()));
    zlib.Finish();
    zlib.Close();
    return Contents(target);
}

// zlib's own one-call decoder, the reference.
std::string Uncompressed(const std::string& compressed, size_t size)
{
    std::string out(size, '\0');
    // In and out value: it goes in as the room available and comes back as the bytes produced, so
    // a result shorter than expected is cut to its true size and shows up in the comparison.
    uLongf length = static_cast<uLongf>(size);
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                         reinterpret_cast<const Bytef*>(compressed.data()),
                         static_cast<uLong>(compressed.size())),
              Z_OK);
    out.resize(length);
    return out;
}

std::string Noise(size_t size, uint32_t seed)
{
    // The standard fixes the sequence of mt19937, so a seed gives the same bytes on every
    // platform. The literal has 26 characters and the index also reaches its terminating zero, so
    // the data contains zero bytes and must be handled by length.
    std::mt19937 random(seed);
    std::string data(size, '\0');
    for (char& c : data)
        c = static_cast<char>("settings<band gain=\"0\"/>\n\t"[random() % 27]);
    return data;
}

// Reads the stream in pieces of the size given; the sizes each Read returned.
std::vector<int32_t> ReadSizes(YZLibStream& zlib, int32_t piece, std::string* data = nullptr)
{
    std::vector<int32_t> sizes;
    std::vector<char> buffer(static_cast<size_t>(piece));
    for (;;)
    {
        // A read shorter than asked marks the end, so data that fills the last piece exactly needs
        // one more read that returns 0. The piece must be greater than zero, or the loop would
        // never stop.
        int32_t read = zlib.Read(buffer.data(), piece);
        sizes.push_back(read);
        if (data != nullptr)
            data->append(buffer.data(), static_cast<size_t>(read));
        if (read < piece)
            return sizes;
    }
}

struct Failure
{
    std::string message;
    int32_t code;
};

Failure InflateFailure(const std::string& input, int64_t limit = YZLibStream::DefaultInflateLimit)
{
    ByteStream source(input);
    YZLibStream zlib;
    zlib.Open(&source, false, 100, limit);
    try
    {
        std::string data;
        ReadSizes(zlib, 4096, &data);
    }
    catch (const YException& e)
    {
        return {Ascii(e.GetMessage()), e.GetCode()};
    }
    return {"no exception", -1};
}

TEST(YZLibStream, DeflatesToStandardZlibData)
{
    std::string zeros(10000, '\0');
    std::string compressed = Deflated(zeros, 100);
    ASSERT_GE(compressed.size(), 2u);
    // The usual first byte of a zlib stream: the deflate method with a 32 KB window.
    EXPECT_EQ(static_cast<uint8_t>(compressed[0]), 0x78);
    EXPECT_EQ(Uncompressed(compressed, zeros.size()), zeros);

    std::string text = Noise(300000, 1);
    EXPECT_EQ(Uncompressed(Deflated(text, 100), text.size()), text)
        << "more than one output buffer";
}

TEST(YZLibStream, QualitySelectsTheLevel)
{
    struct Case
    {
        int32_t quality;
        uint8_t flags; // the second header byte names the level class
    };
    // The top two bits of the flag byte give the class: 0x01 is 0, 0x5E is 1, 0x9C is 2 and 0xDA
    // is 3. Values outside the range fall into the class of the nearest end, -5 with 0 and 500
    // with 100.
    const Case cases[] = {
        {100, 0xDA}, {91, 0xDA}, {71, 0xDA}, {61, 0x9C}, {50, 0x5E},  {21, 0x5E},
        {11, 0x01},  {1, 0x01},  {0, 0x01},  {-5, 0x01}, {500, 0xDA},
    };
    std::string text = Noise(20000, 2);
    for (const Case& c : cases)
    {
        std::string compressed = Deflated(text, c.quality);
        EXPECT_EQ(static_cast<uint8_t>(compressed[1]), c.flags) << c.quality;
        EXPECT_EQ(Uncompressed(compressed, text.size()), text) << c.quality;
    }
    EXPECT_GT(Deflated(text, 1).size(), text.size()) << "level 0 stores the data";
}

TEST(YZLibStream, ManySmallWritesGiveTheSameData)
{
    std::string text = Noise(50000, 3);
    YMemoryStream target;
    YZLibStream zlib;
    zlib.Open(&target, true, 100);
    // 50000 is not a multiple of 7, so the last write has 6 bytes. The empty write after the loop
    // must add nothing and must not end the stream.
    for (size_t i = 0; i < text.size(); i += 7)
        zlib.Write(text.data() + i, static_cast<int32_t>(std::min<size_t>(7, text.size() - i)));
    zlib.Write(text.data(), 0);
    zlib.Finish();
    zlib.Close();
    EXPECT_EQ(Uncompressed(Contents(target), text.size()), text);
}

TEST(YZLibStream, InflatesInPiecesAndReportsTheEnd)
{
    struct Case
    {
        size_t size;
        std::string trailing;
        std::vector<int32_t> reads;
    };
    // 5000 bytes come as 4096 and 904, whereas exactly 4096 need a second read that gives 0. Bytes
    // behind the compressed data must not appear in the output or count as damage.
    const Case cases[] = {
        {5000, "", {4096, 904}},
        {4096, "", {4096, 0}},
        {4096, "more bytes", {4096, 0}},
        {0, "", {0}},
        {20000, "x", {4096, 4096, 4096, 4096, 3616}},
    };
    for (const Case& c : cases)
    {
        std::string data = Noise(c.size, 4);
        ByteStream source(Compressed(data) + c.trailing);
        YZLibStream zlib;
        zlib.Open(&source, false, 100);
        std::string read;
        EXPECT_EQ(ReadSizes(zlib, 4096, &read), c.reads) << c.size;
        EXPECT_EQ(read, data);
        EXPECT_EQ(zlib.GetPosition(), static_cast<int64_t>(c.size));
        // Noted before the extra read, so that the comparison shows whether that read went back to
        // the source.
        size_t consumed = source.position;
        char byte;
        EXPECT_EQ(zlib.Read(&byte, 1), 0) << "after the end";
        EXPECT_EQ(source.position, consumed) << "the source is not touched after the end";
    }
}

TEST(YZLibStream, DamagedDataIsRefused)
{
    std::string compressed = Compressed(Noise(10000, 5));
    struct Case
    {
        const char* what;
        std::string input;
        int32_t code;
    };
    std::string corrupt = compressed;
    corrupt[compressed.size() / 2] ^= 0x55;
    corrupt[compressed.size() / 2 + 1] ^= 0x33;
    // The message is the same for all four, so only the code tells them apart: 256 for bytes that
    // are wrong, 0 for a source that runs out too soon, which includes an empty one.
    const Case cases[] = {
        {"not zlib data", "<?xml version=\"1.0\"?>", 256},
        {"corrupt in the middle", corrupt, 256},
        {"the source ends early", compressed.substr(0, compressed.size() / 2), 0},
        {"nothing at all", "", 0},
    };
    for (const Case& c : cases)
    {
        Failure failure = InflateFailure(c.input);
        EXPECT_EQ(failure.message, "Source compressed stream has invalid content.") << c.what;
        EXPECT_EQ(failure.code, c.code) << c.what;
    }
}

// A few kilobytes that expand without bound must not exhaust memory.
TEST(YZLibStream, InflationIsCapped)
{
    EXPECT_EQ(YZLibStream::DefaultInflateLimit, 64 << 20);
    // Four MiB of zeros shrink to less than 8000 bytes. A limit of one MiB stops them partway,
    // while a limit equal to the full size must let the last byte through.
    std::string bomb = Compressed(std::string(4 << 20, '\0'));
    ASSERT_LT(bomb.size(), 8000u);
    Failure failure = InflateFailure(bomb, 1 << 20);
    EXPECT_EQ(failure.message, "The compressed data expands to more than the size allowed for it.");
    EXPECT_EQ(failure.code, 256);
    EXPECT_EQ(InflateFailure(bomb, 4 << 20).message, "no exception") << "exactly at the limit";
}

// A reader may refuse a header asking for more data than the compressed bytes
// can give, so the bound must hold at every point, even for data that
// compresses as far as deflate goes.
TEST(YZLibStream, MostRemainingBoundsWhatIsStillToCome)
{
    const struct
    {
        const char* what;
        std::string data;
        int level;
        bool tight;
    } cases[] = {
        {"zeros at level 9", std::string(3 << 20, '\0'), 9, true},
        {"one byte repeated at level 1", std::string(1 << 20, 'a'), 1, false},
        {"text", Noise(50000, 6), 9, false},
        {"stored", Noise(20000, 7), 0, false},
        {"empty", "", 9, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string compressed = Compressed(c.data, c.level);
        YMemoryStream source;
        source.Attach(compressed.data(), static_cast<int32_t>(compressed.size()));
        YZLibStream zlib;
        zlib.Open(&source, false, 100);
        int64_t size = static_cast<int64_t>(c.data.size());
        // Odd pieces stop the inflater inside matches.
        std::vector<char> buffer(70001);
        int32_t pieces[] = {1, 3, 257, 70001};
        for (int32_t i = 0;; ++i)
        {
            int64_t most = zlib.GetMostRemaining();
            ASSERT_GE(most, size - zlib.GetPosition()) << "after " << zlib.GetPosition();
            // Only the first answer is checked for closeness, and only for data that compresses
            // about as far as it can. For three MiB, 3145728 bytes, it must stay below 3208642,
            // two per cent more. For the other cases a correct bound may lie far above the real
            // size.
            if (i == 0 && c.tight)
            {
                EXPECT_LT(most, size + size / 50) << "the bound is of use";
            }
            // Reads 1, 3 and 257 bytes first, so the bound is tested again at positions 1, 4 and
            // 261, and then stays with the largest piece until a short read.
            int32_t piece = pieces[std::min(i, 3)];
            if (zlib.Read(buffer.data(), piece) < piece)
                break;
        }
        EXPECT_EQ(zlib.GetPosition(), size);
        // At the end the answer is a definite 0, which differs from the -1 given below where
        // nothing is known.
        EXPECT_EQ(zlib.GetMostRemaining(), 0);
    }

    // Nothing is known over a stream that cannot tell, or while deflating.
    std::string compressed = Compressed("abc");
    ByteStream sizeless(compressed);
    YZLibStream reading;
    reading.Open(&sizeless, false, 100);
    EXPECT_EQ(reading.GetMostRemaining(), -1);
    YMemoryStream target;
    YZLibStream writing;
    writing.Open(&target, true, 100);
    EXPECT_EQ(writing.GetMostRemaining(), -1);
    writing.Finish();
    writing.Close();
}

TEST(YZLibStream, OpeningAndClosing)
{
    // Declared outside the inner block so that it outlives the stream that writes to it.
    YMemoryStream target;
    {
        YZLibStream zlib;
        zlib.Open(&target, true, 100);
        zlib.Write("abc", 3);
        try
        {
            zlib.Close();
            FAIL() << "a deflating stream must be finished first";
        }
        catch (const YException& e)
        {
            EXPECT_EQ(Ascii(e.GetMessage()), "ZLIB stream has not been terminated.");
            EXPECT_EQ(e.GetCode(), 256);
        }
        // The refused Close must leave the stream attached, so that a caller could still finish
        // it.
        EXPECT_EQ(zlib.GetSubStream(), &target);
    } // destroying it unfinished does not throw

    YZLibStream closed;
    closed.Open(nullptr, false, 100);
    closed.Close();
    EXPECT_EQ(closed.GetSubStream(), nullptr);
    // The plus turns each lambda into a plain function pointer. Without it the three would have
    // different types and could not stand in one list. They share one closed stream, so a refusal
    // must not change its state.
    for (auto use : {+[](YZLibStream& s) { s.Write("x", 1); }, +[](YZLibStream& s) { s.Finish(); },
                     +[](YZLibStream& s)
                     {
                         char byte;
                         s.Read(&byte, 1);
                     }})
    {
        try
        {
            use(closed);
            FAIL() << "a closed stream refuses";
        }
        catch (const YException& e)
        {
            EXPECT_EQ(Ascii(e.GetMessage()), "ZLIB stream has not been opened.");
            EXPECT_EQ(e.GetCode(), 258);
        }
    }

    YZLibStream reader;
    YMemoryStream source;
    std::string compressed = Compressed("hello");
    source.Write(compressed.data(), static_cast<int32_t>(compressed.size()));
    source.Seek(0, 0);
    reader.Open(&source, false, 100);
    reader.Close(); // an inflating stream may be closed at any time
    reader.Open(&source, false, 100);
    // The rewind comes after Open and before the first Read, so it relies on Open taking nothing
    // from the source.
    source.Seek(0, 0);
    char buffer[5];
    EXPECT_EQ(reader.Read(buffer, 5), 5);
    EXPECT_EQ(std::string(buffer, 5), "hello");
}

// The saved state: the compact document, deflated at level 9; read back through
// the zlib stream. The tree is about 50 KB in the indented layout.
TEST(YZLibStream, SettingsTreeRoundTripsCompressed)
{
    RandomTrees random(2024);
    YXMLItem tree("settings");
    // The size is measured in the indented layout, which is longer than the compact one deflated
    // below. The fixed seed keeps the tree the same from run to run.
    while (Written(tree, false).size() < 50000)
        random.Fill(*tree.AddSubItem(random.Name()), 3, 4);
    std::string document = Written(tree, true);

    YMemoryStream state;
    YZLibStream deflating;
    deflating.Open(&state, true, 100);
    tree.WriteToStream(deflating, true, "utf-8");
    deflating.Finish();
    deflating.Close();
    std::string compressed = Contents(state);
    EXPECT_EQ(static_cast<uint8_t>(compressed[0]), 0x78);
    EXPECT_EQ(static_cast<uint8_t>(compressed[1]), 0xDA);
    EXPECT_LT(compressed.size(), document.size());
    // Compares byte for byte with the document written without compression, so the zlib stream
    // must not alter what the writer sends through it.
    EXPECT_EQ(Uncompressed(compressed, document.size()), document);

    state.Seek(0, 0);
    YZLibStream inflating;
    inflating.Open(&state, false, 100);
    YXMLItem back;
    ASSERT_TRUE(back.ReadFromStream(inflating));
    ExpectEqualTrees(tree, back);

    YXMLItem plain;
    // The same tree read from the indented layout: the line ends and indents added there must not
    // become part of its text.
    ASSERT_TRUE(ReadDocument(plain, Written(tree, false)));
    ExpectEqualTrees(tree, plain);
}
} // namespace
