/*
 * Checks the bitmap's PNG reader and writer against libpng. For reading, libpng writes fixtures of
 * many colour types and depths, LoadPNG loads them and the pixels are compared one by one. For
 * writing, libpng inspects and decodes what SavePNG produced, and LoadPNG then reads one such file
 * back. The last tests use cut, failing or oversized input and expect the exact message and code.
 * Grey and palette files load as indexed bitmaps, the other types as direct colours.
 */
#include <gtest/gtest.h>

#include <png.h>

#include "gui/images/YBitmap.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PNGReference.h"

namespace
{
// Every colour type at every depth, interlaced or not, with palette and grey
// transparency: what libpng wrote is what the reader must give.
std::vector<PNGFixture> Fixtures()
{
    // The loops give 15 pairs of type and depth, plain and interlaced, so 30 fixtures. Five more
    // follow for transparency and a full palette.
    std::vector<PNGFixture> list;
    const struct
    {
        const char* name;
        int type;
        std::vector<int> depths;
    } kinds[] = {
        {"grey", PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}},
        {"palette", PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}},
        {"rgb", PNG_COLOR_TYPE_RGB, {8, 16}},
        {"greyalpha", PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}},
        {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}},
    };
    for (const auto& kind : kinds)
    {
        for (int depth : kind.depths)
        {
            for (bool interlaced : {false, true})
            {
                std::string name = std::string(kind.name) + std::to_string(depth) +
                                   (interlaced ? "-interlaced" : "");
                // A width of 13 makes rows at 1, 2 or 4 bits end inside a byte: 13 pixels of 1 bit
                // take 2 bytes and leave 3 bits unused.
                list.push_back(MakeFixture(name, 13, 11, kind.type, depth, interlaced));
            }
        }
    }
    PNGFixture trns = MakeFixture("palette16-trns3", 9, 7, PNG_COLOR_TYPE_PALETTE, 4);
    // Three alphas for sixteen entries: PNG lets this list be shorter than the palette, and the
    // entries after it are opaque.
    trns.paletteAlphas = {0, 128, 254};
    list.push_back(trns);
    for (int depth : {2, 8, 16})
    {
        PNGFixture grey =
            MakeFixture("grey" + std::to_string(depth) + "-trns", 9, 7, PNG_COLOR_TYPE_GRAY, depth);
        // The transparent level is taken from a sample of the image, so at least one pixel matches
        // it.
        grey.transparentGrey = grey.samples[3];
        list.push_back(grey);
    }
    PNGFixture full = MakeFixture("palette256", 16, 16, PNG_COLOR_TYPE_PALETTE, 8);
    full.palette.clear();
    full.samples.clear();
    // Each index from 0 to 255 appears once in the 16 by 16 image, so no palette entry goes
    // unchecked. The factor 3 wraps: entry 100 gets 300 - 256 = 44.
    for (int i = 0; i < 256; ++i)
    {
        full.palette.push_back(YColor{uint8_t(i), uint8_t(255 - i), uint8_t(i * 3), 255});
        full.samples.push_back(uint16_t(i));
    }
    list.push_back(full);
    return list;
}

TEST(YPNGImage, ReadsWhatLibpngWroteOfEveryKind)
{
    for (const PNGFixture& f : Fixtures())
    {
        SCOPED_TRACE(f.name);
        Bytes file = f.Write();
        BytesStream stream(file);
        YBitmap bitmap;
        ASSERT_NO_THROW(bitmap.LoadPNG(stream));
        ASSERT_EQ(bitmap.GetWidth(), f.width);
        ASSERT_EQ(bitmap.GetHeight(), f.height);
        // Grey without an alpha channel stays indexed even when one level is transparent; grey
        // with an alpha channel does not.
        bool indexed =
            f.colourType == PNG_COLOR_TYPE_GRAY || f.colourType == PNG_COLOR_TYPE_PALETTE;
        EXPECT_EQ(bitmap.IsIndexed(), indexed);
        // The right and bottom edges are inclusive: 13 by 11 gives 0, 0, 12, 10.
        EXPECT_EQ(bitmap.GetClipRectangle(), (YRectangle{0, 0, f.width - 1, f.height - 1}));
        int wrong = 0;
        for (int y = 0; y < f.height; ++y)
        {
            for (int x = 0; x < f.width; ++x)
            {
                YColor expected = f.Expected(x, y);
                // The count moves only on a mismatch and stops the messages after three, so one
                // bad fixture does not flood the log. A single message already fails the test.
                if (!SameColor(bitmap.GetColor(x, y), expected) && wrong++ < 3)
                    ADD_FAILURE() << "pixel " << x << ", " << y << ": "
                                  << Describe(bitmap.GetColor(x, y)) << " instead of "
                                  << Describe(expected);
            }
        }
        WriteArtefact(bitmap, "png-" + f.name + ".png");
    }
}

TEST(YPNGImage, IndexedImagesKeepTheirIndices)
{
    // A grey index is the level at 8 bits (4-bit 15 becomes 255) under a grey
    // ramp; a palette index is the file's.
    PNGFixture grey = MakeFixture("grey4", 4, 4, PNG_COLOR_TYPE_GRAY, 4);
    // Reaching 8 bits from 4 means multiplying by 17, so 15 becomes 255 and the 7 at position 2
    // becomes 119.
    grey.samples = {15, 0, 7, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14};
    BytesStream greyStream(grey.Write());
    YBitmap bitmap;
    bitmap.LoadPNG(greyStream);
    ASSERT_TRUE(bitmap.IsIndexed());
    EXPECT_EQ(bitmap.GetIndices()[0], 255);
    EXPECT_EQ(bitmap.GetIndices()[2], 7 * 17);
    for (int i = 0; i < 256; ++i)
        EXPECT_TRUE(
            SameColor(bitmap.GetPalette()[i], YColor{uint8_t(i), uint8_t(i), uint8_t(i), 255}));

    PNGFixture palette = MakeFixture("palette16-trns3", 5, 3, PNG_COLOR_TYPE_PALETTE, 4);
    palette.paletteAlphas = {10, 20, 30};
    BytesStream paletteStream(palette.Write());
    // The same bitmap is loaded again, so the grey ramp and the old indices must be replaced
    // completely.
    bitmap.LoadPNG(paletteStream);
    ASSERT_TRUE(bitmap.IsIndexed());
    for (int i = 0; i < 16; ++i)
    {
        YColor expected = palette.palette[size_t(i)];
        expected.alpha = i < 3 ? uint8_t(10 * (i + 1)) : 255;
        EXPECT_TRUE(SameColor(bitmap.GetPalette()[i], expected)) << i;
    }
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(bitmap.GetIndices()[i], palette.samples[size_t(i)]);
}

TEST(YPNGImage, WrittenFilesReadBackThroughLibpng)
{
    YBitmap rgba;
    Paint(
        rgba, 7, 5,
        [](int x, int y) {
            return YColor{uint8_t(x * 30), uint8_t(y * 50), uint8_t(x * y), uint8_t(255 - x * 20)};
        });
    YBitmap opaque;
    // The entries all differ and are all opaque, so this palette gives the writer no reason to
    // store alphas.
    YColor greyRamp[256];
    for (int i = 0; i < 256; ++i)
        greyRamp[i] = YColor{uint8_t(i), uint8_t(i / 2), uint8_t(255 - i), 255};
    opaque.CreateIndexed(YSize{6, 4}, greyRamp);
    // The indices run 0, 11, 22 and so on to 253, spread over the palette and still within a byte.
    for (int i = 0; i < 24; ++i)
        opaque.GetIndices()[i] = uint8_t(i * 11);
    YBitmap translucent;
    translucent.CopyFrom(opaque);
    // No pixel uses entry 200, which is not a multiple of 11, so the writer must go by the palette
    // and not by the pixels. The copy needs a palette of its own, or the opaque case would gain
    // transparency too.
    translucent.GetPalette()[200].alpha = 254;

    // The last field is about a separate transparency list in the file. The rgba image has none
    // because its alpha is stored with the pixels.
    const struct
    {
        const char* name;
        const YBitmap* bitmap;
        int colourType;
        bool transparency;
    } cases[] = {
        {"rgba", &rgba, PNG_COLOR_TYPE_RGB_ALPHA, false},
        {"palette-opaque", &opaque, PNG_COLOR_TYPE_PALETTE, false},
        {"palette-one-alpha-254", &translucent, PNG_COLOR_TYPE_PALETTE, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        YMemoryStream stream;
        c.bitmap->SavePNG(stream);
        Bytes file = ContentsOf(stream);
        PNGFacts facts = InspectWithLibpng(file);
        ASSERT_TRUE(facts.ok);
        EXPECT_EQ(facts.colourType, c.colourType);
        EXPECT_EQ(facts.depth, 8);
        EXPECT_EQ(facts.hasTransparency, c.transparency);
        if (c.colourType == PNG_COLOR_TYPE_PALETTE)
        {
            EXPECT_EQ(facts.paletteCount, 256);
            // One entry below 255 is enough to write alphas for all 256; otherwise the list is
            // left out.
            EXPECT_EQ(facts.transparencyCount, c.transparency ? 256 : 0);
        }
        SimpleImage read = ReadWithLibpng(file);
        ASSERT_TRUE(read.ok) << read.message;
        ASSERT_EQ(read.width, c.bitmap->GetWidth());
        ASSERT_EQ(read.height, c.bitmap->GetHeight());
        for (int y = 0; y < read.height; ++y)
        {
            for (int x = 0; x < read.width; ++x)
                ASSERT_TRUE(
                    SameColor(read.pixels[size_t(y * read.width + x)], c.bitmap->GetColor(x, y)))
                    << x << ", " << y;
        }
    }

    // And our own reader gives the pixels back, alpha included.
    YMemoryStream stream;
    rgba.SavePNG(stream);
    // Saving leaves the stream behind the last byte written, and loading has to begin at the
    // signature.
    stream.Seek(0, YSeekFromStart);
    YBitmap back;
    back.LoadPNG(stream);
    ASSERT_EQ(back.GetWidth(), 7);
    // The 35 pixels of 4 bytes lie without gaps between rows, so one comparison of 140 bytes
    // covers them.
    EXPECT_EQ(std::memcmp(back.GetPixels(), rgba.GetPixels(), 7 * 5 * 4), 0);
}

TEST(YPNGImage, FailuresAreReportedAsTheirOwnExceptions)
{
    Bytes good = MakeFixture("rgb8", 20, 20, PNG_COLOR_TYPE_RGB, 8).Write();
    Bytes truncated(good.begin(), good.begin() + long(good.size() / 2));

    YBitmap bitmap;
    BytesStream truncatedStream(truncated);
    // The cut stream simply ends, so the reader reports it under its own message with code 0.
    EXPECT_YEXCEPTION(bitmap.LoadPNG(truncatedStream), "Error loading a PNG file.", 0);

    // A stream's own failure reaches the caller unchanged, reading and writing.
    FailingStream broken(good, 60);
    // Sixty bytes reach past the 8-byte signature and the 25-byte header chunk, so the stream
    // breaks during the load. Its own message and code 4242 must come out, not the general PNG
    // error.
    EXPECT_YEXCEPTION(bitmap.LoadPNG(broken), "The stream broke.", 4242);
    YBitmap picture(YSize{30, 30});
    // Ten bytes hold the signature and little more, so the stream fails when writing has already
    // begun.
    FailingStream full({}, 10);
    EXPECT_YEXCEPTION(picture.SavePNG(full), "The disk is full.", 4243);

    // An empty bitmap is refused before anything is written.
    YBitmap empty;
    YMemoryStream untouched;
    EXPECT_YEXCEPTION(empty.SavePNG(untouched), "Empty image cannot be saved to PNG.", 0);
    EXPECT_EQ(untouched.GetSize(), 0);
}

TEST(YPNGImage, HeadersAskingForTooMuchAreRefused)
{
    // Sides go up to 16384 and the area up to 2^26 = 67,108,864 pixels. 16384 by 4096 is exactly
    // that, while 16384 by 4097 is 67,125,248.
    const struct
    {
        uint32_t width, height;
        int depth, type;
    } cases[] = {
        {16385, 1, 8, PNG_COLOR_TYPE_RGB_ALPHA},      // wider than a side may be
        {1, 16385, 8, PNG_COLOR_TYPE_GRAY},           // taller
        {16384, 4097, 8, PNG_COLOR_TYPE_RGB_ALPHA},   // more than 2^26 pixels
        {16384, 16384, 16, PNG_COLOR_TYPE_RGB_ALPHA}, // both limits at once
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        BytesStream stream(PNGWithHeader(c.width, c.height, c.depth, c.type));
        YBitmap bitmap;
        EXPECT_YEXCEPTION(bitmap.LoadPNG(stream), "Error loading a PNG file.", 0);
        EXPECT_TRUE(bitmap.IsEmpty());
    }
}
} // namespace
