/*
 * Builds TGA files in memory and checks what LoadTGA and LoadTGAFromResource make of them.
 * TGAHeader holds the header fields, TGA turns them and a body into file bytes, and LoadEntry
 * wraps such a file as a resource entry, plain or deflated, and returns the error's message.
 * Tables of cases cover pixel formats, run-length packets, row order, bad headers and data too
 * short for the size asked for. A plain entry tells its exact length and a compressed one just an
 * upper bound, so some results differ between the two. The last test compares built-in images with
 * their own raw bytes.
 */
#include <gtest/gtest.h>

#include "gui/images/YBitmap.h"
#include "services/YBuiltInResources.h"
#include "services/YResourceTable.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PNGReference.h"

namespace
{
// The defaults describe a 2 by 2 uncompressed 24-bit image, bottom row first, whose body is 12
// bytes. Nothing here checks that the fields agree, so bad headers can be built in the same way as
// good ones.
struct TGAHeader
{
    uint8_t idLength = 0;
    uint8_t mapType = 0;
    uint8_t imageType = 2;
    uint16_t mapFirst = 0;
    uint16_t mapLength = 0;
    uint8_t mapEntryBits = 0;
    uint16_t width = 2;
    uint16_t height = 2;
    uint8_t depth = 24;
    uint8_t descriptor = 0;
};

// A colour-mapped image of 8-bit indices after a map of 24-bit entries.
TGAHeader ColourMapped(uint16_t width, uint16_t height, bool runLength, uint16_t entries)
{
    // Type 1 is a plain colour-mapped image and 9 its run-length form. The caller's body must
    // begin with the map, 3 bytes an entry, before the indices.
    TGAHeader h;
    h.mapType = 1;
    h.imageType = runLength ? 9 : 1;
    h.mapLength = entries;
    h.mapEntryBits = 24;
    h.width = width;
    h.height = height;
    h.depth = 8;
    return h;
}

// The 18 header bytes, then the body.
Bytes TGA(const TGAHeader& h, const Bytes& body)
{
    // Listed byte by byte because the struct may have padding and the file has none. Two-byte
    // numbers go low byte first: a width of 8193 becomes 1 and 32. The four zeros are the image's
    // origin.
    const uint8_t header[18] = {h.idLength,
                                h.mapType,
                                h.imageType,
                                uint8_t(h.mapFirst),
                                uint8_t(h.mapFirst >> 8),
                                uint8_t(h.mapLength),
                                uint8_t(h.mapLength >> 8),
                                h.mapEntryBits,
                                0,
                                0,
                                0,
                                0,
                                uint8_t(h.width),
                                uint8_t(h.width >> 8),
                                uint8_t(h.height),
                                uint8_t(h.height >> 8),
                                h.depth,
                                h.descriptor};
    Bytes file(header, header + 18);
    for (uint8_t b : body)
        file.push_back(b);
    return file;
}

// Goes through the bitmap row by row from y = 0, so the expected lists read from top left to
// bottom right whatever order the file uses.
std::vector<YColor> PixelsOf(const YBitmap& bitmap)
{
    std::vector<YColor> pixels;
    for (int y = 0; y < bitmap.GetHeight(); ++y)
    {
        for (int x = 0; x < bitmap.GetWidth(); ++x)
            pixels.push_back(bitmap.GetColor(x, y));
    }
    return pixels;
}

void ExpectPixels(const YBitmap& bitmap, const std::vector<YColor>& expected)
{
    std::vector<YColor> pixels = PixelsOf(bitmap);
    // A wrong count ends this helper before the loop could read past the shorter list; the calling
    // test still goes on.
    ASSERT_EQ(pixels.size(), expected.size());
    for (size_t i = 0; i < pixels.size(); ++i)
        EXPECT_TRUE(SameColor(pixels[i], expected[i]))
            << "pixel " << i << ": " << Describe(pixels[i]) << " instead of "
            << Describe(expected[i]);
}

// The channels stand in the order of the file's bytes, so the bytes 1, 2, 3 give P1. A 24-bit
// pixel has no alpha and loads with 255.
const YColor P1{1, 2, 3, 255}, P2{4, 5, 6, 255}, P3{7, 8, 9, 255}, P4{10, 11, 12, 255};

TEST(YTGAImage, PixelsOfEveryKindAndOrder)
{
    TGAHeader bottomUp;
    TGAHeader topDown;
    topDown.descriptor = 32;
    // In a packet header the top bit marks a run and the other seven bits hold the count less one.
    // 0x83 is a run of 4, 0x03 is four raw pixels and 0xFF a run of 128, which in the case below
    // has two pixels left to fill.
    TGAHeader rle32;
    rle32.imageType = 10;
    rle32.depth = 32;
    rle32.descriptor = 32;
    // Five bits a channel, with alpha in the top bit. The bytes 0x1F 0x80 are 0x801F: the lowest
    // five bits are 31, times 8 is 248, and the top bit gives alpha 128. The bytes 0x00 0x7C are
    // 0x7C00: 248 in the third channel and alpha 0.
    TGAHeader sixteen;
    sixteen.width = 2;
    sixteen.height = 1;
    sixteen.depth = 16;
    TGAHeader grey = sixteen;
    grey.imageType = 3;
    grey.depth = 8;
    grey.width = 1;
    // The ID stands between the header and the pixels. If it were not skipped, its 0xAB bytes
    // would show up in place of P1.
    TGAHeader withId = topDown;
    withId.idLength = 200;
    withId.width = 1;
    withId.height = 1;
    TGAHeader mapped = ColourMapped(3, 1, false, 3);
    mapped.mapFirst = 5; // not used: the map fills entries 0 on
    // Entries of 32 bits bring their own alpha, here 40, 50 and 60. The packets hold one-byte
    // indices: 0x81, 2 is entry 2 twice, and 0x01, 0, 1 is entries 0 and 1.
    TGAHeader mappedRle = mapped;
    mappedRle.imageType = 9;
    mappedRle.mapEntryBits = 32;
    mappedRle.width = 4;
    Bytes id(200, 0xAB);
    for (uint8_t b : {1, 2, 3})
        id.push_back(b);

    const struct
    {
        const char* name;
        Bytes file;
        bool indexed;
        std::vector<YColor> pixels;
    } cases[] = {
        // The bottom row comes first unless the descriptor's bit 5 is set.
        {"bottom-up",
         TGA(bottomUp, {7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}),
         false,
         {P1, P2, P3, P4}},
        {"top-down",
         TGA(topDown, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
         false,
         {P1, P2, P3, P4}},
        {"run of four",
         TGA(rle32, {0x83, 1, 2, 3, 4}),
         false,
         {{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}}},
        {"raw packet of four",
         TGA(rle32, {0x03, 1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255}),
         false,
         {P1, P2, P3, P4}},
        {"a run stops at the last pixel",
         TGA(rle32, {0x01, 1, 2, 3, 255, 4, 5, 6, 255, 0xFF, 9, 9, 9, 9}),
         false,
         {P1, P2, {9, 9, 9, 9}, {9, 9, 9, 9}}},
        {"16 bits",
         TGA(sixteen, {0x1F, 0x80, 0x00, 0x7C}),
         false,
         {{248, 0, 0, 128}, {0, 0, 248, 0}}},
        {"grey", TGA(grey, {100}), false, {{100, 100, 100, 255}}},
        {"image id skipped", TGA(withId, id), false, {P1}},
        {"colour map from entry 0",
         TGA(mapped, {1, 2, 3, 4, 5, 6, 7, 8, 9, 2, 0, 1}),
         true,
         {P3, P1, P2}},
        {"colour map with runs",
         TGA(mappedRle, {1, 2, 3, 40, 4, 5, 6, 50, 7, 8, 9, 60, 0x81, 2, 0x01, 0, 1}),
         true,
         {{7, 8, 9, 60}, {7, 8, 9, 60}, {1, 2, 3, 40}, {4, 5, 6, 50}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BytesStream stream(c.file);
        YBitmap bitmap;
        ASSERT_NO_THROW(bitmap.LoadTGA(stream));
        // Colour-mapped files keep their indices. Grey TGA files become direct colours, unlike
        // grey PNG files.
        EXPECT_EQ(bitmap.IsIndexed(), c.indexed);
        EXPECT_EQ(bitmap.GetClipRectangle(),
                  (YRectangle{0, 0, bitmap.GetWidth() - 1, bitmap.GetHeight() - 1}));
        ExpectPixels(bitmap, c.pixels);
    }
}

TEST(YTGAImage, BadHeadersAndShortData)
{
    // A map may hold 256 entries, as many as a byte can tell apart, so 257 is the first length
    // refused.
    TGAHeader longMap;
    longMap.mapType = 1;
    longMap.mapLength = 257;
    longMap.mapEntryBits = 24;
    TGAHeader narrowMap = longMap;
    narrowMap.mapLength = 2;
    narrowMap.mapEntryBits = 16;
    // 8193 by 8193 is 67,125,249 pixels, just above 2^26 = 67,108,864. The 8192 by 8192 headers in
    // a later test are exactly at the limit and get past this check.
    TGAHeader huge;
    huge.width = 8193;
    huge.height = 8193;
    TGAHeader plain;
    // A pixel is 3 bytes here. In the cases below 0x83 is followed by one byte of its pixel, and
    // 0x80 is a run of a single pixel, after which the next packet header is missing.
    TGAHeader rle = plain;
    rle.imageType = 10;
    // Two entries of 24 bits need 6 bytes, so a body of 4 ends inside the second entry.
    TGAHeader mapped = narrowMap;
    mapped.mapEntryBits = 24;
    mapped.depth = 8;
    Bytes header = TGA(plain, {});
    // Leaves 17 of the 18 header bytes. That has a message of its own, unlike data that ends
    // later.
    header.pop_back();
    // Kinds the reader does not convert, which would otherwise load blank.
    auto depth = [](TGAHeader h, uint8_t bits)
    {
        h.depth = bits;
        return h;
    };
    // Both helpers take the header by value, so a case changes a copy and the shared headers stay
    // as they are.
    auto entryBits = [](TGAHeader h, uint8_t bits)
    {
        h.mapEntryBits = bits;
        return h;
    };
    TGAHeader plainRle = plain;
    plainRle.imageType = 10;
    TGAHeader mappedRle = mapped;
    mappedRle.imageType = 9;
    // More than these 2 by 2 images could need: 4 pixels and 2 map entries of 64 bits each take 48
    // bytes. The refusal must therefore come from the header and not from data running out.
    const Bytes pixels(64, 0x40);

    const char* invalid = "Invalid file contents. ";
    const char* shortRead = "Could not read required data from stream.";
    const struct
    {
        const char* name;
        Bytes file;
        std::string message;
    } cases[] = {
        {"17 bytes", header, std::string(invalid) + "No TGA header present."},
        {"map of 257 entries", TGA(longMap, {}), std::string(invalid) + "Invalid TGA header."},
        {"16-bit map entries", TGA(narrowMap, {}), std::string(invalid) + "Invalid TGA header."},
        {"too many pixels", TGA(huge, {}), std::string(invalid) + "TGA image is too large."},
        {"pixels end early", TGA(plain, {1, 2, 3, 4, 5}), shortRead},
        {"run without its pixel", TGA(rle, {0x83, 1}), shortRead},
        {"no packet header", TGA(rle, {0x80, 1, 2, 3}), shortRead},
        {"map ends early", TGA(mapped, {1, 2, 3, 4}), shortRead},
        {"depth 0", TGA(depth(plain, 0), pixels), std::string(invalid) + "Invalid TGA header."},
        {"depth 12", TGA(depth(plain, 12), pixels), std::string(invalid) + "Invalid TGA header."},
        {"depth 15", TGA(depth(plain, 15), pixels), std::string(invalid) + "Invalid TGA header."},
        {"depth 64", TGA(depth(plain, 64), pixels), std::string(invalid) + "Invalid TGA header."},
        {"run-length depth 15", TGA(depth(plainRle, 15), pixels),
         std::string(invalid) + "Invalid TGA header."},
        {"16-bit colour-map indices", TGA(depth(mapped, 16), pixels),
         std::string(invalid) + "Invalid TGA header."},
        {"run-length 16-bit colour-map indices", TGA(depth(mappedRle, 16), pixels),
         std::string(invalid) + "Invalid TGA header."},
        {"colour-map indices of depth 0", TGA(depth(mapped, 0), pixels),
         std::string(invalid) + "Invalid TGA header."},
        {"28-bit map entries", TGA(entryBits(mapped, 28), pixels),
         std::string(invalid) + "Invalid TGA header."},
        {"64-bit map entries", TGA(entryBits(mapped, 64), pixels),
         std::string(invalid) + "Invalid TGA header."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BytesStream stream(c.file);
        YBitmap bitmap;
        // The code is 256 for bad contents and for short reads alike, where the PNG reader's own
        // errors have 0.
        EXPECT_YEXCEPTION(bitmap.LoadTGA(stream), c.message, 256);
    }

    // From a stream that cannot tell its size, a short pixel block keeps the
    // size and the pixels read so far.
    FailingStream stream(TGA(plain, {1, 2, 3, 4, 5, 6, 7}), SIZE_MAX);
    YBitmap bitmap;
    // The 7 bytes are two whole pixels and the first byte of a third.
    EXPECT_THROW(bitmap.LoadTGA(stream), YException);
    EXPECT_EQ(bitmap.GetWidth(), 2);
    // The header says bottom row first, yet the first pixels of the file are in row 0: the rows
    // had not been turned over when the exception came.
    EXPECT_TRUE(SameColor(bitmap.GetColor(0, 0), {1, 2, 3, 255}));
    EXPECT_TRUE(SameColor(bitmap.GetColor(1, 0), {4, 5, 6, 255}));

    // A width of 0 is an empty image, not an error.
    TGAHeader empty;
    empty.width = 0;
    BytesStream emptyStream(TGA(empty, {}));
    // The bitmap still holds the part loaded above, and that has to go too.
    bitmap.LoadTGA(emptyStream);
    EXPECT_TRUE(bitmap.IsEmpty());
    EXPECT_EQ(bitmap.GetClipRectangle(), YRectangle());
}

// Loads the file as a resource entry, compressed or not; the error's message,
// or "" when it loads.
std::string LoadEntry(YBitmap& bitmap, Bytes file, bool compressed)
{
    // Declared before the resource, so the bytes outlive the entry they are attached to.
    Bytes stored = compressed ? Deflated(file) : file;
    YResource resource;
    resource.data.Attach(stored.data(), int32_t(stored.size()));
    resource.compressed = compressed ? 1 : 0;
    try
    {
        // The errors arrive as exceptions and leave as text, so one table column can hold both
        // success and the expected message.
        bitmap.LoadTGAFromResource(resource, false);
    }
    catch (const YException& e)
    {
        return Ascii(e.GetMessage());
    }
    return "";
}

// A header of a few bytes may ask for an image of 256 MB: where the entry
// cannot hold the pixel data, even run-length coded in the fewest bytes, the
// reader refuses before it makes the image.
TEST(YTGAImage, PixelDataTheFileCannotHoldIsRefusedBeforeTheImageIsMade)
{
    // 65535 by 1024 is 67,107,840 pixels, just within the limit of 2^26, so the check on the
    // image's size does not refuse it. The length of the data has to.
    TGAHeader huge;
    huge.width = 65535;
    huge.height = 1024;
    huge.depth = 32;
    // At best 5 bytes give 128 pixels, so this size needs 524,280 packets or 2,621,400 bytes. The
    // 100 runs below are 500 bytes.
    TGAHeader hugeRle = huge;
    hugeRle.imageType = 10;
    // A run of indices takes 2 bytes, so 2^26 pixels need at least 1,048,576 bytes after the map.
    // The body has 200.
    const TGAHeader hugeMapped = ColourMapped(8192, 8192, true, 1);
    const TGAHeader hugeMappedPlain = ColourMapped(8192, 8192, false, 1);
    // Needs 12 bytes of pixels and gets 11 below.
    TGAHeader small;
    Bytes runs;
    for (int i = 0; i < 100; ++i)
        runs.insert(runs.end(), {0xFF, 1, 2, 3, 4});
    Bytes mappedRuns = {1, 2, 3};
    for (int i = 0; i < 100; ++i)
        mappedRuns.insert(mappedRuns.end(), {0xFF, 0});

    // Compressed, only the deflated size's bound is known, far above the data
    // of a small image.
    const struct
    {
        const char* name;
        Bytes file;
        // False where the image is so small that the bound cannot refuse it. Deflate can shrink
        // data about a thousandfold, so a few dozen stored bytes might stand for tens of
        // thousands.
        bool compressedToo;
    } cases[] = {
        {"header alone", TGA(huge, {}), true},
        {"a few pixels", TGA(huge, Bytes(4000, 7)), true},
        {"a few runs", TGA(hugeRle, runs), true},
        {"a few runs of indices", TGA(hugeMapped, mappedRuns), true},
        {"one byte short", TGA(small, Bytes(11, 7)), false},
        // 64 MB of indices from 21 bytes.
        {"no index data", TGA(hugeMappedPlain, {1, 2, 3}), true},
        {"index data one byte of three",
         TGA(ColourMapped(3, 1, false, 3), {1, 2, 3, 4, 5, 6, 7, 8, 9, 1}), false},
    };
    for (const auto& c : cases)
    {
        for (bool compressed : {false, true})
        {
            if (compressed && !c.compressedToo)
                continue;
            SCOPED_TRACE(std::string(c.name) + (compressed ? ", compressed" : ""));
            YBitmap bitmap;
            EXPECT_EQ(LoadEntry(bitmap, c.file, compressed),
                      "Could not read required data from stream.");
            // Still empty, so the refusal came before the bitmap got its size.
            EXPECT_TRUE(bitmap.IsEmpty());
        }
    }
}

// Files that hold their data load however tightly it is packed: runs of 128
// pixels, and plain pixels that deflate as far as it goes.
TEST(YTGAImage, FilesAtTheLeastSizeForTheirPixelsLoad)
{
    // 8192 full runs cover the 1,048,576 pixels: 40,960 bytes for 4 MB, the fewest this coding
    // allows. A check that asked for one byte more would refuse the file.
    TGAHeader rle;
    rle.imageType = 10;
    rle.depth = 32;
    rle.width = 1024;
    rle.height = 1024;
    Bytes runs;
    for (int i = 0; i < 1024 * 1024 / 128; ++i)
        runs.insert(runs.end(), {0xFF, 1, 2, 3, 4});
    TGAHeader mapped = rle;
    mapped.mapType = 1;
    mapped.imageType = 9;
    mapped.mapLength = 2;
    mapped.mapEntryBits = 32;
    mapped.depth = 8;
    // The first 8 bytes are the map. The runs use entry 1, so taking entry 0 by mistake would show
    // as 9, 9, 9, 9.
    Bytes indexRuns = {9, 9, 9, 9, 1, 2, 3, 4};
    for (int i = 0; i < 1024 * 1024 / 128; ++i)
        indexRuns.insert(indexRuns.end(), {0xFF, 1});
    TGAHeader plain = rle;
    plain.imageType = 2;
    // One pixel repeated a million times deflates close to the best ratio there is, so a bound set
    // too low would fail here. The alpha of 4 tells the loaded image from a blank one.
    Bytes pixels(size_t(1024) * 1024 * 4, 0);
    for (size_t i = 0; i < pixels.size(); i += 4)
        pixels[i + 3] = 4;

    const struct
    {
        const char* name;
        Bytes file;
        YColor pixel;
    } cases[] = {
        {"runs", TGA(rle, runs), {1, 2, 3, 4}},
        {"runs of indices", TGA(mapped, indexRuns), {1, 2, 3, 4}},
        {"plain", TGA(plain, pixels), {0, 0, 0, 4}},
    };
    for (const auto& c : cases)
    {
        for (bool compressed : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (compressed ? ", compressed" : ""));
            YBitmap bitmap;
            ASSERT_EQ(LoadEntry(bitmap, c.file, compressed), "");
            ASSERT_EQ(bitmap.GetWidth(), 1024);
            ASSERT_EQ(bitmap.GetHeight(), 1024);
            // Corners, edges and a place near the middle show that the data reached the whole
            // image without comparing a million pixels.
            for (int32_t y : {0, 511, 1023})
            {
                for (int32_t x : {0, 700, 1023})
                    EXPECT_TRUE(SameColor(bitmap.GetColor(x, y), c.pixel)) << x << ", " << y;
            }
        }
    }
}

// A compressed entry tells only how much its data could inflate to: plain index
// data that ends within that bound is taken as far as it goes, and indices it
// does not reach, like those the map does not, stay 0.
TEST(YTGAImage, CompressedIndexDataThatEndsEarlyLeavesTheRestZero)
{
    // The map takes 9 bytes and three indices should follow. Where just the index 1 follows, the
    // other two stay 0 and show the map's first entry: P2, P1, P1.
    const TGAHeader mapped = ColourMapped(3, 1, false, 3);
    const struct
    {
        const char* name;
        Bytes file;
        std::vector<YColor> pixels;
    } cases[] = {
        {"one index of three", TGA(mapped, {1, 2, 3, 4, 5, 6, 7, 8, 9, 1}), {P2, P1, P1}},
        {"an index beyond the map",
         TGA(mapped, {1, 2, 3, 4, 5, 6, 7, 8, 9, 2, 200}),
         {P3, {0, 0, 0, 0}, P1}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        YBitmap bitmap;
        // The same 10-byte body is refused in a plain entry, whose length is known exactly;
        // compressed, it has to load.
        ASSERT_EQ(LoadEntry(bitmap, c.file, true), "");
        ASSERT_TRUE(bitmap.IsIndexed());
        // Index 200 lies beyond the 3 entries, where the palette is all zero, so that pixel has
        // alpha 0 as well.
        ExpectPixels(bitmap, c.pixels);
    }
    // A megabyte of indices from what deflates to a few bytes: beyond the bound, refused.
    YBitmap bitmap;
    // The header asks for 65535 * 16 = 1,048,560 indices. The 27 bytes of the file deflate to so
    // few that their bound stays far below that.
    EXPECT_EQ(LoadEntry(bitmap, TGA(ColourMapped(65535, 16, false, 3), {1, 2, 3, 4, 5, 6, 7, 8, 9}),
                        true),
              "Could not read required data from stream.");
    EXPECT_TRUE(bitmap.IsEmpty());
}

// Header fields the reader does not use, or uses one bit of, as a style's entry
// may carry them, plain and compressed: the descriptor's other bits (right to
// left, alpha bits, interleave), image types other than 2 and 10, a colour
// map's first entry and IDs longer than the file. Each loads as its used bits
// say or is refused with the short read; runs never write past the image.
TEST(YTGAImage, OddHeaderFieldsAreReadByTheBitsTheReaderUses)
{
    const Bytes body = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // Bit 5 of the descriptor decides between the two lists. Set, as in 32 or 0xFF, the file's
    // first row is the top one; clear, as in 0xC8, it is the bottom one and the two rows change
    // places.
    const std::vector<YColor> fileOrder = {P1, P2, P3, P4};
    const std::vector<YColor> bottomFirst = {P3, P4, P1, P2};
    auto with = [](uint8_t imageType, uint8_t descriptor)
    {
        TGAHeader h;
        h.imageType = imageType;
        h.descriptor = descriptor;
        return h;
    };
    // The ID claims 255 bytes and 12 follow the header, so the data ends before a pixel is
    // reached.
    TGAHeader longId = with(2, 32);
    longId.idLength = 255;
    // The indices 1, 0, 0, 1 mean the two entries stored in the file. Counting from mapFirst would
    // look for them at 200 and 201.
    TGAHeader mapped = with(1, 32);
    mapped.mapType = 1;
    mapped.mapFirst = 200;
    mapped.mapLength = 2;
    mapped.mapEntryBits = 24;
    mapped.depth = 8;
    const YColor m0{1, 2, 3, 255}, m1{4, 5, 6, 255};
    // 0x7F announces 128 raw pixels and all 384 bytes are there, so nothing but the image's own
    // size can stop the copy after four. The first channel counts up to show which pixels were
    // taken.
    Bytes raw = {0x7F};
    for (int i = 0; i < 128; ++i)
        raw.insert(raw.end(), {uint8_t(i), 2, 3});

    // The type tells the reader whether the data is run-length coded: 0 and 3 load like 2, and 11
    // like 10. At 24 bits type 3 gives colours, not grey.
    const struct
    {
        const char* name;
        Bytes file;
        std::string message;
        std::vector<YColor> pixels;
    } cases[] = {
        {"right-to-left bit", TGA(with(2, 32 | 16), body), "", fileOrder},
        {"alpha and interleave bits, bottom first", TGA(with(2, 0xC8), body), "", bottomFirst},
        {"every descriptor bit", TGA(with(2, 0xFF), body), "", fileOrder},
        {"image type 0", TGA(with(0, 32), body), "", fileOrder},
        {"image type 3, uncompressed", TGA(with(3, 32), body), "", fileOrder},
        {"image type 11, run-length", TGA(with(11, 32), {0x83, 1, 2, 3}), "", {P1, P1, P1, P1}},
        {"a run of 128 for 4 pixels", TGA(with(10, 32), {0xFF, 7, 8, 9}), "", {P3, P3, P3, P3}},
        {"a raw packet of 128 for 4 pixels",
         TGA(with(10, 32), raw),
         "",
         {{0, 2, 3, 255}, {1, 2, 3, 255}, {2, 2, 3, 255}, {3, 2, 3, 255}}},
        {"colour map from entry 200",
         TGA(mapped, {1, 2, 3, 4, 5, 6, 1, 0, 0, 1}),
         "",
         {m1, m0, m0, m1}},
        {"an ID longer than the file",
         TGA(longId, body),
         "Could not read required data from stream.",
         {}},
    };
    for (const auto& c : cases)
    {
        for (bool compressed : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (compressed ? ", compressed" : ""));
            YBitmap bitmap;
            ASSERT_EQ(LoadEntry(bitmap, c.file, compressed), c.message);
            // A refused file must leave the bitmap empty, so its pixels are compared just for the
            // cases that load.
            if (c.message.empty())
                ExpectPixels(bitmap, c.pixels);
            else
                EXPECT_TRUE(bitmap.IsEmpty());
        }
    }
}

TEST(YTGAImage, ResourcesPlainAndCompressed)
{
    TGAHeader topDown;
    topDown.descriptor = 32;
    Bytes file = TGA(topDown, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    // Both forms are made before the loop and outlive the entries attached to them.
    Bytes packed = Deflated(file);

    for (bool compressed : {false, true})
    {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        Bytes& stored = compressed ? packed : file;
        YResource resource;
        resource.data.Attach(stored.data(), int32_t(stored.size()));
        resource.compressed = compressed ? 1 : 0;
        // A reader that used the entry before leaves it anywhere.
        resource.data.Seek(5, YSeekFromStart);
        YBitmap bitmap;
        // The loader has to go back to the start by itself; from byte 5 it would take the wrong
        // bytes for the header.
        bitmap.LoadTGAFromResource(resource);
        ExpectPixels(bitmap, {P1, P2, P3, P4});
    }
}

TEST(YTGAImage, BuiltInImagesLoadInTheirOrientation)
{
    YMemoryStream block;
    // Attach takes a pointer to data that is not const, hence the cast.
    block.Attach(const_cast<void*>(YBuiltInResources.data), YBuiltInResources.size);
    YResourceTable table;
    table.LoadFromMemory(block);
    int images = 0;
    for (YResource* resource : table.GetEntries())
    {
        // The built-in images are uncompressed 32-bit files: the pixels are
        // the bytes after the header, rows in the order bit 5 of the
        // descriptor tells.
        YStream& reader = resource->GetReader();
        uint8_t header[18];
        // Entries shorter than a header, or of another type or depth, are passed over, because the
        // comparison below holds just for raw 4-byte pixels.
        if (reader.Read(header, 18) != 18 || header[2] != 2 || header[16] != 32)
            continue;
        // Low byte first: the bytes 0x20 and 0x01 give 32 + 256 = 288.
        int width = header[12] | header[13] << 8;
        int height = header[14] | header[15] << 8;
        bool topFirst = (header[17] & 32) != 0;
        std::vector<uint8_t> body(size_t(width * height * 4));
        ASSERT_EQ(reader.Read(body.data(), int32_t(body.size())), int32_t(body.size()));

        SCOPED_TRACE(Ascii(resource->id));
        YBitmap bitmap;
        // The header and the pixels have just been read through the entry's reader, so this also
        // needs the loader to start again from the beginning.
        bitmap.LoadTGAFromResource(*resource);
        ASSERT_EQ(bitmap.GetWidth(), width);
        ASSERT_EQ(bitmap.GetHeight(), height);
        for (int y = 0; y < height; ++y)
        {
            // With the bottom row first and a height of 4, row 0 of the bitmap is row 3 of the
            // file, 3 * width * 4 bytes into the body.
            const uint8_t* row = body.data() + size_t((topFirst ? y : height - 1 - y) * width * 4);
            for (int x = 0; x < width; ++x)
            {
                const uint8_t* b = row + x * 4;
                ASSERT_TRUE(SameColor(bitmap.GetColor(x, y), YColor{b[0], b[1], b[2], b[3]}))
                    << x << ", " << y;
            }
        }
        WriteArtefact(bitmap, "tga-" + Ascii(resource->id) + ".png");
        ++images;
    }
    // Without this the test would pass even if the loop had skipped every entry.
    EXPECT_GT(images, 0);
}
} // namespace
