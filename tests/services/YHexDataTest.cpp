/*
 * Checks hexadecimal coding at two levels: a stream that turns bytes into digits on the way to a
 * target stream and back, and XML items that hold such digits as their text, optionally compressed
 * first. The tests compare decoded bytes, returned counts, stream positions and exception
 * messages. Input comes from literals or fixed seeds, so a failure repeats exactly. The streams
 * share a position with the caller, which is why several checks look at where a stream stands
 * before and after a call.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "foundation/YException.h"
#include "services/YHexaStream.h"
#include "services/YMemoryStream.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStreams.h"
#include "tests/services/TestDocuments.h"

namespace
{
// Equal arguments give equal bytes. About one byte in seven may take any value, zero included, and
// the others are a, b or c, so the data compresses well yet still covers digits up to F.
std::string Bytes(size_t size, uint32_t seed)
{
    std::mt19937 random(seed);
    std::string data(size, '\0');
    for (char& c : data)
        c = static_cast<char>(random() % 7 == 0 ? random() : 'a' + random() % 3);
    return data;
}

TEST(YHexaStream, TwoUpperCaseDigitsPerByteInPieces)
{
    ByteStream target;
    YHexaStream hexa(&target);
    std::string data = Bytes(300, 1);
    // Fixed first bytes pin the format: 0x01 must keep its leading zero and 0xAB must come out in
    // upper case.
    data[0] = '\x01';
    data[1] = '\xAB';
    hexa.Write(data.data(), static_cast<int32_t>(data.size()));
    EXPECT_EQ(target.written.substr(0, 4), "01AB");
    EXPECT_EQ(target.written.size(), 600u);
    // Digits leave in pieces of at most 256, which is 128 bytes: 300 bytes split into 128, 128 and
    // 44, giving 256, 256 and 88 digits.
    EXPECT_EQ(target.writeSizes, (std::vector<int32_t>{256, 256, 88}));
    // An empty write must not reach the target, so the number of recorded writes stays at three.
    hexa.Write(data.data(), 0);
    EXPECT_EQ(target.writeSizes.size(), 3u);

    // 600 digits and 7 more make 607, which is 303 whole bytes and one spare digit, so the request
    // for 310 is answered short.
    ByteStream source(target.written + "abcdef0");
    YHexaStream reader(&source);
    std::string back(310, '\0');
    EXPECT_EQ(reader.Read(back.data(), 310), 303) << "lower case read; the odd digit dropped";
    EXPECT_EQ(back.substr(0, 300), data);
    EXPECT_EQ(back.substr(300, 3), "\xAB\xCD\xEF");
    EXPECT_EQ(reader.Read(back.data(), 0), 0);
}

// A target that gives its digits in short pieces, odd ones among them, loses none of
// them: a digit left over from one read pairs with the first of the next.
TEST(YHexaStream, ShortOddReadsOfTheTargetKeepEveryDigit)
{
    const std::string data = Bytes(301, 7);
    ByteStream encoded;
    YHexaStream(&encoded).Write(data.data(), static_cast<int32_t>(data.size()));
    const struct
    {
        // The most digits the source hands out at once, against the bytes asked of the reader per
        // call. Every chunk is odd, so digit pairs get split between reads of the source.
        int32_t chunk;
        int32_t request;
    } cases[] = {{1, 1}, {1, 5}, {3, 1}, {3, 2}, {5, 300}, {7, 64}, {127, 128}, {255, 1000}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "pieces of " << c.chunk << ", reads of " << c.request);
        // A last unpaired digit is still dropped at the end of the text.
        ByteStream source(encoded.written + "a");
        source.chunk = c.chunk;
        YHexaStream reader(&source);
        std::string back;
        std::string piece(static_cast<size_t>(c.request), '\0');
        int32_t got;
        // Zero means the end here. With pieces of one digit the reader has to fetch again before
        // it can return a byte; returning 0 for a lone digit would stop this loop early and lose
        // the rest.
        while ((got = reader.Read(piece.data(), c.request)) > 0)
            back.append(piece, 0, static_cast<size_t>(got));
        EXPECT_EQ(back, data);
        EXPECT_EQ(reader.Read(piece.data(), c.request), 0);
    }

    // A seek leaves a kept digit behind: the next byte is read at the new place.
    ByteStream source("0123456789");
    source.chunk = 3;
    YHexaStream reader(&source);
    uint8_t bytes[2] = {};
    ASSERT_EQ(reader.Read(bytes, 2), 1) << "the target gave three digits";
    EXPECT_EQ(bytes[0], 0x01);
    // The first read took "012", made 0x01 and kept the 2, leaving the source at character 3. One
    // character on from there is 4, so the next byte is 0x45. Had the 2 been kept, it would have
    // paired with the 4 to give 0x24.
    reader.Seek(1, 1);
    ASSERT_EQ(reader.Read(bytes, 1), 1);
    EXPECT_EQ(bytes[0], 0x45);
}

TEST(YHexaStream, SizesAndPositionsCountBytes)
{
    YMemoryStream target;
    target.Write("0123456789", 10);
    YHexaStream hexa(&target);
    // Ten characters stand for five bytes, and the write left the target at its end, so size and
    // position agree.
    EXPECT_EQ(hexa.GetSize(), 5);
    EXPECT_EQ(hexa.GetPosition(), 5);
    hexa.Seek(4, 0);
    EXPECT_EQ(hexa.GetPosition(), 2) << "Seek counts characters";
    EXPECT_TRUE(hexa.IsOpen());
    EXPECT_FALSE(YHexaStream(nullptr).IsOpen());
    EXPECT_EQ(MessageOf(
                  []
                  {
                      ByteStream source("0G");
                      YHexaStream reader(&source);
                      char byte;
                      reader.Read(&byte, 1);
                  }),
              "Invalid character to be converted to a number.");
}

TEST(YXMLItemHex, PlainHexText)
{
    YXMLItem item("data");
    const uint8_t bytes[] = {0x01, 0xAB};
    // Old text shows that writing replaces the content instead of appending to it.
    item.SetText("previous");
    item.WriteHexBuffer(bytes, 2, false);
    EXPECT_EQ(Chars(item.GetText()), u"01AB");
    uint8_t back[2] = {};
    EXPECT_EQ(item.ReadHexBuffer(back, 2, false), 2);
    EXPECT_EQ(back[0], 0x01);
    EXPECT_EQ(back[1], 0xAB);

    item.SetText("01abf");
    YMemoryStream target;
    // Bytes already in the target must survive: decoding starts at the current position, 2, and
    // appends after "xy".
    target.Write("xy", 2);
    item.ReadHexData(target, false);
    EXPECT_EQ(target.GetPosition(), 2) << "the target is moved back to where it was";
    EXPECT_EQ(Contents(target), "xy\x01\xAB") << "five characters decode to two bytes";

    // An empty source clears the "01abf" left from the step above.
    YMemoryStream empty;
    item.WriteHexData(empty, false);
    EXPECT_TRUE(item.GetText().IsEmpty());

    YMemoryStream source;
    // The explicit length matters because the data begins with a zero byte. The write leaves the
    // source at position 3, so encoding has to go back to the start to find anything.
    source.Write("\x00\xFF\x10", 3);
    item.WriteHexData(source, false);
    EXPECT_EQ(Chars(item.GetText()), u"00FF10") << "from the start of the source";
}

// Short text is reported, not passed off as the whole buffer.
TEST(YXMLItemHex, ShortTextReturnsTheDecodedCount)
{
    YXMLItem item("data");
    item.SetText("0102");
    // The nines mark bytes that decoding has not touched; two decoded bytes must leave the last
    // two as they are.
    uint8_t buffer[4] = {9, 9, 9, 9};
    EXPECT_EQ(item.ReadHexBuffer(buffer, 4, false), 2);
    EXPECT_EQ(buffer[1], 2);
    EXPECT_EQ(buffer[2], 9) << "the rest of the buffer is untouched";
    EXPECT_EQ(item.ReadHexBuffer(buffer, 1, false), 1) << "a longer text is cut at the size";
    item.SetText("0G");
    EXPECT_THROW(item.ReadHexBuffer(buffer, 1, false), YException);
}

TEST(YXMLItemHex, CompressedRoundTrips)
{
    // Covers empty data, both sides of 4096 and a size far above it.
    for (size_t size : {0, 1, 4095, 4096, 4097, 100000})
    {
        std::string data = Bytes(size, static_cast<uint32_t>(size));
        YXMLItem item("data");
        item.WriteHexBuffer(data.data(), static_cast<int32_t>(size), true);
        // 0x78 is the usual first byte of a zlib stream. Even empty data gets this header, so
        // compressed text is not empty where plain text would be.
        EXPECT_EQ(Ascii(item.GetText()).substr(0, 2), "78") << size;
        std::string back(size, '\0');
        EXPECT_EQ(item.ReadHexBuffer(back.data(), static_cast<int32_t>(size), true),
                  static_cast<int32_t>(size));
        EXPECT_EQ(back, data) << size;

        YMemoryStream source;
        source.Write(data.data(), static_cast<int32_t>(size));
        YXMLItem fromStream("data");
        fromStream.WriteHexData(source, true);
        // Encoding from a buffer and from a stream must give identical text, although the source
        // stands at its end after the write.
        EXPECT_EQ(Chars(fromStream.GetText()), Chars(item.GetText()));
        YMemoryStream target;
        fromStream.ReadHexData(target, true);
        EXPECT_EQ(target.GetPosition(), 0);
        EXPECT_EQ(Contents(target), data) << size;
    }
}

TEST(YXMLItemHex, CompressedDataOfTheWrongLength)
{
    YXMLItem item("data");
    item.WriteHexBuffer("abcdef", 6, true);
    char small[4];
    // Too much data is cut to the buffer, but too little is an error below: six bytes cannot fill
    // eight. Plain text instead returns the smaller count.
    EXPECT_EQ(item.ReadHexBuffer(small, 4, true), 4) << "longer data is cut";
    EXPECT_EQ(std::string(small, 4), "abcd");
    char large[8];
    try
    {
        item.ReadHexBuffer(large, 8, true);
        FAIL();
    }
    catch (const YException& e)
    {
        EXPECT_EQ(Ascii(e.GetMessage()), "Value doesn't have correct format.");
        EXPECT_EQ(e.GetCode(), 0);
    }
    // Valid digits, but the low half of the first byte is 1 where a zlib header needs 8 for
    // deflate, so the failure comes from decompression and not from the digits.
    item.SetText("0102030405");
    YMemoryStream target;
    EXPECT_THROW(item.ReadHexData(target, true), YException) << "not zlib data";
}

// Compressed and plain text refuse a character beyond ASCII alike, rather than
// narrowing it to the digit of its low byte or base letter.
TEST(YXMLItemHex, CharactersBeyondAsciiAreNoDigits)
{
    YXMLItem item("data");
    item.WriteHexBuffer("abcdef", 6, true);
    const std::u16string good = Chars(item.GetText());
    // A plain read of six bytes takes twelve digits, so the replaced character has to lie among
    // the first twelve for that case to meet it.
    const size_t at = good.find(u'A');
    ASSERT_NE(at, std::u16string::npos);
    // Each narrows to "A" or "a": the low byte of U+0141, the base letters of
    // U+00C1 and U+00E1.
    for (char16_t wrong : {u'\u0141', u'\u00C1', u'\u00E1'})
    {
        std::u16string text = good;
        text[at] = wrong;
        item.SetText(Heap(text));
        for (bool compressed : {true, false})
        {
            char buffer[6];
            EXPECT_EQ(MessageOf([&] { item.ReadHexBuffer(buffer, 6, compressed); }),
                      "Invalid character to be converted to a number.")
                << static_cast<int>(wrong) << " compressed " << compressed;
            YMemoryStream target;
            EXPECT_EQ(MessageOf([&] { item.ReadHexData(target, compressed); }),
                      "Invalid character to be converted to a number.")
                << static_cast<int>(wrong) << " compressed " << compressed;
        }
    }
}

// A settings tree stored inside another item, as the default settings are.
TEST(YXMLItemHex, TreeInsideAnItem)
{
    RandomTrees random(77);
    YXMLItem tree("Settings");
    random.Fill(tree, 3, 4);
    std::string document = Written(tree, false);
    for (bool compressed : {false, true})
    {
        YXMLItem holder("DefaultSettings");
        holder.WriteHexBuffer(document.data(), static_cast<int32_t>(document.size()), compressed);
        YMemoryStream decoded;
        holder.ReadHexData(decoded, compressed);
        YXMLItem back;
        // Parsing starts at the current position, so this relies on ReadHexData having moved the
        // stream back to its start.
        ASSERT_TRUE(back.ReadFromStream(decoded));
        ExpectEqualTrees(tree, back);
    }
}
} // namespace
