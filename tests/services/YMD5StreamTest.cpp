/*
 * Checks the MD5 stream against published digests and OpenSSL, and the block buffering of its base
 * through a tiny digest that can be worked out by hand. Data goes in through Write in pieces of
 * any size, Finish handles the last partial block, and only then is the digest of the data read.
 * Reset makes a finished stream usable again.
 */
#include <gtest/gtest.h>
#include <random>
#include <string>

#include "foundation/YException.h"
#include "services/YMD5Stream.h"
#include "services/YMemoryStream.h"
#include "tests/foundation/TestStrings.h"
#include "tests/services/OpenSSLDigest.h"

namespace
{
// One-shot digest in upper-case digits. Finish has to come before the digest is read, since it
// adds the padding that MD5 requires.
std::string DigestHex(const std::string& data)
{
    YMD5Stream md5;
    md5.Write(data.data(), static_cast<int32_t>(data.size()));
    md5.Finish();
    return Ascii(md5.GetDigestHex());
}

TEST(YMD5Stream, TheTestSuiteOfRFC1321)
{
    struct Case
    {
        const char* text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
         "0",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DigestHex(c.text), c.digest) << c.text;
}

TEST(YMD5Stream, AgreesWithOpenSSLAcrossThePaddingBoundaries)
{
    std::mt19937 random(5);
    // Padding takes at least nine bytes, a marker and an eight-byte length. 55 + 9 fills one
    // 64-byte block exactly, while 56 spills into a second; 119 and 120 do the same one block
    // later.
    for (size_t size : {55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 1000, 100000})
    {
        std::string data(size, '\0');
        for (char& c : data)
            c = static_cast<char>(random());
        EXPECT_EQ(DigestHex(data), OpenSSLHex(data)) << size;
    }
}

TEST(YMD5Stream, PiecesResetAndDigestBytes)
{
    std::string data = "The quick brown fox jumps over the lazy dog, many times over. ";
    for (int i = 0; i < 5; ++i)
        data += data;
    YMD5Stream md5;
    // The text is 62 * 32 = 1984 bytes. Pieces of 13 do not divide 64, so writes straddle block
    // borders, and the last piece holds only 8 bytes, hence the minimum.
    for (size_t i = 0; i < data.size(); i += 13)
        md5.Write(data.data() + i, static_cast<int32_t>(std::min<size_t>(13, data.size() - i)));
    md5.Finish();
    YString hex = md5.GetDigestHex();
    EXPECT_EQ(Ascii(hex), OpenSSLHex(data)) << "split writes give the same digest";
    EXPECT_EQ(hex.Length(), 32);

    md5.Reset();
    md5.Write(data.data(), static_cast<int32_t>(data.size()));
    md5.Finish();
    EXPECT_EQ(Chars(md5.GetDigestHex()), Chars(hex)) << "after Reset";

    YMemoryStream digest;
    md5.WriteDigest(digest);
    EXPECT_EQ(digest.GetSize(), md5.GetDigestSize());
    EXPECT_EQ(Ascii(digest.ToHexString(true)), Ascii(hex));

    // Neither stream is written to or finished, so these digests show just the starting values.
    EXPECT_NE(Ascii(YMD5Stream(1).GetDigestHex()), Ascii(YMD5Stream(0).GetDigestHex()))
        << "another variant starts from other values";
}

TEST(YMD5Stream, IsWriteOnly)
{
    YMD5Stream md5;
    char byte;
    try
    {
        md5.Read(&byte, 1);
        FAIL();
    }
    catch (const YException& e)
    {
        EXPECT_EQ(Ascii(e.GetMessage()), "Service \"read from stream\" is not implemented.");
        EXPECT_EQ(e.GetCode(), 1);
    }
}

// A digest of fixed blocks through the base's buffering.
class BlockSum final : public YHashStream
{
public:
    // The block size must be set before the first write; the base refuses data without it, as
    // Unset shows.
    BlockSum() { SetBlockSize(4); }
    void WriteDigest(YStream& target) override { target.Write(&sum, 1); }
    int32_t GetDigestSize() override { return 1; }
    void ProcessBlock(const uint8_t* block) override
    {
        ++blocks;
        // Weighting by place, 1 to 4, makes the sum depend on byte order, so a shifted or swapped
        // block shows up. The sum wraps at 256.
        for (int i = 0; i < 4; ++i)
            sum = static_cast<uint8_t>(sum + block[i] * (i + 1));
    }
    uint8_t sum = 0;
    int blocks = 0;
};

class Unset final : public YHashStream
{
public:
    void WriteDigest(YStream&) override {}
    int32_t GetDigestSize() override { return 0; }
};

TEST(YHashStream, BuffersWholeBlocks)
{
    BlockSum sum;
    sum.Write("\x01\x02\x03", 3);
    EXPECT_EQ(sum.blocks, 0);
    // Nine bytes so far: 1 to 4 and 5 to 8 are processed, and the 9 waits in the buffer.
    sum.Write("\x04\x05\x06\x07\x08\x09", 6);
    EXPECT_EQ(sum.blocks, 2);
    sum.Finish();
    EXPECT_EQ(sum.blocks, 3) << "the partial block is padded with zeros";
    // The padded block 9, 0, 0, 0 adds 9, so the total is 30 + 70 + 9 = 109, which fits in the
    // byte without wrapping.
    EXPECT_EQ(sum.sum, (1 + 4 + 9 + 16) + (5 + 12 + 21 + 32) + 9);
    EXPECT_EQ(Ascii(sum.GetDigestHex()).size(), 2u);

    Unset unset;
    try
    {
        unset.Write("x", 1);
        FAIL();
    }
    catch (const YException& e)
    {
        EXPECT_EQ(Ascii(e.GetMessage()), "Cryptographic hash stream has not been initialized.");
    }
}
} // namespace
