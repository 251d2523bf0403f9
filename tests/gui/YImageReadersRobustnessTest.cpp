#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <png.h>

#include "foundation/YMemory.h"
#include "gui/images/YAlphaMask.h"
#include "gui/images/YBitmap.h"
#include "gui/images/YBuiltInAlphaMasks.h"
#include "services/YStdFileStream.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PNGReference.h"
#include "tests/services/TestFolder.h"

namespace
{
// Every prefix of a valid file and the file with each byte flipped in turn:
// the reader gives a picture or a YException, never anything else (the
// sanitizer build checks that nothing is read or written out of bounds).
void ExpectDamageIsContained(const Bytes& valid, const std::function<void(YStream&)>& read)
{
    auto attempt = [&](const Bytes& file, const std::string& what)
    {
        BytesStream stream(file);
        try
        {
            read(stream);
        }
        catch (const YException&)
        {
        }
        catch (...)
        {
            ADD_FAILURE() << what << ": not a YException";
        }
    };
    for (size_t length = 0; length < valid.size(); ++length)
        attempt(Bytes(valid.begin(), valid.begin() + long(length)),
                "prefix " + std::to_string(length));
    for (size_t i = 0; i < valid.size(); ++i)
    {
        for (uint8_t flip : {uint8_t(0xFF), uint8_t(0x80), uint8_t(0x01)})
        {
            Bytes damaged = valid;
            damaged[i] ^= flip;
            attempt(damaged, "byte " + std::to_string(i));
        }
    }
}

TEST(YImageReaders, DamagedPNGFiles)
{
    for (const PNGFixture& f : {MakeFixture("rgba", 6, 5, PNG_COLOR_TYPE_RGB_ALPHA, 8),
                                MakeFixture("palette", 6, 5, PNG_COLOR_TYPE_PALETTE, 2, true),
                                MakeFixture("grey", 6, 5, PNG_COLOR_TYPE_GRAY, 16)})
    {
        SCOPED_TRACE(f.name);
        ExpectDamageIsContained(f.Write(), [](YStream& s) { YBitmap().LoadPNG(s); });
    }
}

// The largest block the image code asks for while it lives (bitmaps come from
// YAllocate; libpng's own structures do not count).
class LargestAllocation
{
public:
    LargestAllocation() : m_previous(YSetAllocationFailureHook(Record)) { s_largest = 0; }
    ~LargestAllocation() { YSetAllocationFailureHook(m_previous); }
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;
    uint64_t Get() const { return s_largest; }

private:
    static bool Record(uint64_t size)
    {
        uint64_t seen = s_largest.load();
        while (size > seen && !s_largest.compare_exchange_weak(seen, size))
        {
        }
        return false;
    }
    static inline std::atomic<uint64_t> s_largest{0};
    YAllocationFailureHook m_previous;
};

// A file in memory that keeps the largest single read asked of it: libpng reads a
// chunk it keeps into a buffer of the chunk's size in one request, so the largest
// request is the room the decoder made for one chunk.
class ReadRecordingStream : public BytesStream
{
public:
    using BytesStream::BytesStream;
    int32_t Read(void* buffer, int32_t count) override
    {
        largestRead = std::max(largestRead, count);
        return BytesStream::Read(buffer, count);
    }
    int32_t largestRead = 0;
};

// Zero-filtered rows of zero samples, as many as asked.
Bytes ZeroRows(size_t rowBytes, size_t rows)
{
    return Bytes((rowBytes + 1) * rows, 0);
}

// Files of a few bytes to a few kilobytes that claim large images or break the
// format: each is refused with the reader's error, and none makes room for more
// than a small image. Images whose data is deflated as far as zlib goes load.
TEST(YImageReaders, HostilePNGFilesAreRefusedWithoutRoomForWhatTheyClaim)
{
    // Image data comes in pieces of a few kilobytes; the palette, its alphas and the
    // header are smaller still. Chunks the reader has no use for are passed over.
    constexpr int32_t MostReadAtOnce = 64 << 10;
    const Bytes rgb3x2 = PNGHeaderData(3, 2, 8, PNG_COLOR_TYPE_RGB);
    const Bytes rows3x2 = Deflated(ZeroRows(9, 2));
    const Bytes half(rows3x2.begin(), rows3x2.begin() + long(rows3x2.size() / 2));
    Bytes wrongAdler = rows3x2;
    wrongAdler.back() ^= 0x5A;
    const Bytes none = Deflated({});
    const Bytes palette = {0, 0, 0, 255, 255, 255};
    auto file = [](Bytes header, Bytes data, bool wrongHeaderCRC = false, bool wrongDataCRC = false)
    {
        return PNGFromChunks({{"IHDR", std::move(header), wrongHeaderCRC},
                              {"IDAT", std::move(data), wrongDataCRC},
                              {"IEND", {}}});
    };
    auto withPalette = [&](Bytes header, Bytes data)
    {
        return PNGFromChunks({{"IHDR", std::move(header)},
                              {"PLTE", palette},
                              {"IDAT", std::move(data)},
                              {"IEND", {}}});
    };
    Bytes longHeader = rgb3x2;
    longHeader.push_back(0);
    const Bytes small = file(rgb3x2, rows3x2);
    // A text chunk that claims 2 GB, after the header.
    Bytes hugeChunk = PNGFromChunks({{"IHDR", rgb3x2}});
    hugeChunk.insert(hugeChunk.end(), {0x7F, 0xFF, 0xFF, 0xFF, 't', 'E', 'X', 't', 'a', 0, 'b'});
    // A compressed text chunk that inflates to 9 MB: libpng drops it and reads the image.
    Bytes text = {'b', 'o', 'm', 'b', 0, 0};
    const Bytes bomb = Deflated(Bytes(size_t(9) << 20, 'x'));
    text.insert(text.end(), bomb.begin(), bomb.end());
    Bytes longText = {'l', 'o', 'n', 'g', 0};
    longText.resize(size_t(1) << 20, 'y');
    const Bytes withText =
        PNGFromChunks({{"IHDR", rgb3x2}, {"tEXt", longText}, {"IDAT", rows3x2}, {"IEND", {}}});
    const Bytes withBomb =
        PNGFromChunks({{"IHDR", rgb3x2}, {"zTXt", text}, {"IDAT", rows3x2}, {"IEND", {}}});

    const struct
    {
        const char* name;
        Bytes file;
        bool made; // the image was made before the fault showed
    } refused[] = {
        // Claims the stream cannot fill, at every kind of image data.
        {"8192 x 8192 RGBA, no pixel data", file(PNGHeaderData(8192, 8192, 8, 6), none), false},
        {"8192 x 8192 RGBA interlaced", file(PNGHeaderData(8192, 8192, 8, 6, 1), none), false},
        {"4096 x 4096 RGBA of 16 bits, three rows",
         file(PNGHeaderData(4096, 4096, 16, 6), Deflated(ZeroRows(4096 * 8, 3))), false},
        {"16384 x 4096 grey of 1 bit", file(PNGHeaderData(16384, 4096, 1, 0), none), false},
        {"8192 x 8192 palette", withPalette(PNGHeaderData(8192, 8192, 8, 3), none), false},
        {"2048 x 2048 RGBA, under the least deflated size",
         file(PNGHeaderData(2048, 2048, 8, 6), Bytes(16000, 0)), false},
        // Sizes, colour types and depths the format does not have.
        {"zero width", file(PNGHeaderData(0, 2, 8, 2), rows3x2), false},
        {"zero height", file(PNGHeaderData(3, 0, 8, 2), rows3x2), false},
        {"colour type 1", file(PNGHeaderData(3, 2, 8, 1), rows3x2), false},
        {"colour type 5", file(PNGHeaderData(3, 2, 8, 5), rows3x2), false},
        {"colour type 7", file(PNGHeaderData(3, 2, 8, 7), rows3x2), false},
        {"RGB of 4 bits", file(PNGHeaderData(3, 2, 4, 2), rows3x2), false},
        {"grey of 3 bits", file(PNGHeaderData(3, 2, 3, 0), rows3x2), false},
        {"palette of 16 bits", withPalette(PNGHeaderData(3, 2, 16, 3), rows3x2), false},
        {"RGBA of 1 bit", file(PNGHeaderData(3, 2, 1, 6), rows3x2), false},
        {"interlace method 2", file(PNGHeaderData(3, 2, 8, 2, 2), rows3x2), false},
        {"a header chunk one byte long", file(longHeader, rows3x2), false},
        // Broken chunks and data.
        {"wrong header CRC", file(rgb3x2, rows3x2, true), false},
        {"wrong data CRC", file(rgb3x2, rows3x2, false, true), true},
        {"deflate data cut in half", file(rgb3x2, half), true},
        {"no image data chunk", PNGFromChunks({{"IHDR", rgb3x2}, {"IEND", {}}}), false},
        {"palette image without a palette", file(PNGHeaderData(3, 2, 8, 3), rows3x2), false},
        {"wrong Adler-32 after the last row", file(rgb3x2, wrongAdler), true},
        {"data that is not deflated", file(rgb3x2, Bytes(40, 0x55)), true},
        {"a text chunk claiming 2 GB", hugeChunk, false},
        {"file cut inside the header", Bytes(small.begin(), small.begin() + 20), false},
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE(c.name);
        ReadRecordingStream stream(c.file);
        YBitmap bitmap;
        LargestAllocation largest;
        EXPECT_YEXCEPTION(bitmap.LoadPNG(stream), "Error loading a PNG file.", 0);
        // A fault in the pixel data leaves the image made so far.
        EXPECT_EQ(bitmap.IsEmpty(), !c.made);
        // No more than the file could fill at deflate's greatest expansion.
        EXPECT_LE(largest.Get(), std::max<uint64_t>(c.file.size() * 1032, 4096));
        EXPECT_LE(stream.largestRead, MostReadAtOnce);
    }

    // What holds its data loads, however tightly it is packed.
    const struct
    {
        const char* name;
        Bytes file;
        uint64_t allocated;
    } loaded[] = {
        {"3 x 2 RGB", small, 3 * 2 * 4},
        {"3 x 2 RGB after text that inflates to 9 MB", withBomb, 3 * 2 * 4},
        {"3 x 2 RGB after 1 MB of text", withText, 3 * 2 * 4},
        {"2048 x 2048 RGBA deflated by zlib at level 9",
         file(PNGHeaderData(2048, 2048, 8, 6), Deflated(ZeroRows(2048 * 4, 2048))),
         uint64_t(2048) * 2048 * 4},
        {"8192 x 64 palette",
         withPalette(PNGHeaderData(8192, 64, 8, 3), Deflated(ZeroRows(8192, 64))),
         256 * 4 + uint64_t(8192) * 64},
    };
    for (const auto& c : loaded)
    {
        SCOPED_TRACE(c.name);
        ReadRecordingStream stream(c.file);
        YBitmap bitmap;
        LargestAllocation largest;
        ASSERT_NO_THROW(bitmap.LoadPNG(stream));
        EXPECT_FALSE(bitmap.IsEmpty());
        EXPECT_EQ(largest.Get(), c.allocated);
        EXPECT_LE(stream.largestRead, MostReadAtOnce);
    }
}

// A TGA header of width x height: true colour of 32 bits, or colour-mapped with
// plain indices after a map of one 24-bit entry; the body follows.
Bytes TGAOf(uint16_t width, uint16_t height, bool mapped, const Bytes& body)
{
    Bytes file = {0,
                  uint8_t(mapped ? 1 : 0),
                  uint8_t(mapped ? 1 : 2),
                  0,
                  0,
                  uint8_t(mapped ? 1 : 0),
                  0,
                  uint8_t(mapped ? 24 : 0),
                  0,
                  0,
                  0,
                  0,
                  uint8_t(width),
                  uint8_t(width >> 8),
                  uint8_t(height),
                  uint8_t(height >> 8),
                  uint8_t(mapped ? 8 : 32),
                  32};
    if (mapped)
        file.insert(file.end(), {1, 2, 3});
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// Read from a file on the disk, whose stream knows its size as memory does: a
// header of a few bytes makes no room for the image it claims, and images that
// hold their data load with room for just themselves.
TEST(YImageReaders, HostileFilesOnTheDiskAreRefusedWithoutRoomForWhatTheyClaim)
{
    const Bytes none = Deflated({});
    auto png = [](Bytes header, Bytes data) {
        return PNGFromChunks(
            {{"IHDR", std::move(header)}, {"IDAT", std::move(data)}, {"IEND", {}}});
    };
    const auto readPNG = [](YStream& s, YBitmap& b) { b.LoadPNG(s); };
    const auto readTGA = [](YStream& s, YBitmap& b) { b.LoadTGA(s); };
    const struct
    {
        const char* name;
        Bytes file;
        std::function<void(YStream&, YBitmap&)> read;
        const char* message; // empty where the image loads
        uint64_t allocated;  // where it loads
    } cases[] = {
        {"PNG 8192 x 8192 RGBA, no pixel data", png(PNGHeaderData(8192, 8192, 8, 6), none), readPNG,
         "Error loading a PNG file.", 0},
        {"PNG 8192 x 8192 RGBA interlaced", png(PNGHeaderData(8192, 8192, 8, 6, 1), none), readPNG,
         "Error loading a PNG file.", 0},
        {"PNG 8192 x 8192 palette", png(PNGHeaderData(8192, 8192, 8, 3), none), readPNG,
         "Error loading a PNG file.", 0},
        {"TGA 65535 x 1024 true colour, no pixel data", TGAOf(65535, 1024, false, {}), readTGA,
         "Could not read required data from stream.", 0},
        {"TGA 8192 x 8192 colour-mapped, no index data", TGAOf(8192, 8192, true, {}), readTGA,
         "Could not read required data from stream.", 0},
        {"PNG 2048 x 2048 RGBA deflated by zlib at level 9",
         png(PNGHeaderData(2048, 2048, 8, 6), Deflated(ZeroRows(2048 * 4, 2048))), readPNG, "",
         uint64_t(2048) * 2048 * 4},
        {"TGA 3 x 2 colour-mapped", TGAOf(3, 2, true, Bytes(6, 0)), readTGA, "", 256 * 4 + 3 * 2},
    };
    TestFolder folder;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        folder.Write("image", std::string(c.file.begin(), c.file.end()));
        YStdFileStream stream(folder.YPath("image"), YStdFileStream::OpenRead);
        YBitmap bitmap;
        LargestAllocation largest;
        std::string message;
        try
        {
            c.read(stream, bitmap);
        }
        catch (const YException& e)
        {
            message = Ascii(e.GetMessage());
        }
        EXPECT_EQ(message, c.message);
        if (*c.message != 0)
        {
            EXPECT_TRUE(bitmap.IsEmpty());
            EXPECT_LE(largest.Get(), std::max<uint64_t>(c.file.size() * 1032, 4096));
        }
        else
            EXPECT_EQ(largest.Get(), c.allocated);
    }
}

TEST(YImageReaders, DamagedTGAFiles)
{
    // A run-length 32-bit image of 3 x 2, and a colour-mapped one.
    const Bytes rle = {0,    0, 10, 0, 0, 0,    0, 0, 0, 0, 0, 0,  3,  0,  2,  0,  32, 32,
                       0x82, 1, 2,  3, 4, 0x02, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const Bytes mapped = {0, 1, 9, 0, 0, 2, 0, 24, 0, 0, 0, 0,    2,
                          0, 2, 0, 8, 0, 1, 2, 3,  4, 5, 6, 0x83, 1};
    ExpectDamageIsContained(rle, [](YStream& s) { YBitmap().LoadTGA(s); });
    ExpectDamageIsContained(mapped, [](YStream& s) { YBitmap().LoadTGA(s); });
}

TEST(YImageReaders, DamagedAlphaMaskFiles)
{
    const Bytes mask(YKeyboardSymbolMask, YKeyboardSymbolMask + YBuiltInAlphaMaskBytes);
    ExpectDamageIsContained(mask, [](YStream& s) { YAlphaMask().Load(s); });
}
} // namespace
