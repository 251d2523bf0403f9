/*
 * Checks YBitmap in both of its forms, 32-bit pixels and 8-bit indices into a 256-entry palette,
 * from creation and copying to resizing, flipping and smoothing. Each test builds its own bitmaps,
 * often with Paint or MakeIndexed, and compares them with values worked out by hand. Many expected
 * bytes are slightly lower than plain arithmetic suggests, because mixing uses weights up to 255
 * and then shifts right by 8. The last test covers the identity value curve.
 */
#include <gtest/gtest.h>

#include <limits>

#include "gui/images/YAlphaMask.h"
#include "gui/images/YBitmap.h"
#include "gui/images/YValueCurve.h"
#include "tests/gui/GuiTestSupport.h"

namespace
{
YColor Grey(uint8_t v, uint8_t a = 255)
{
    return YColor{v, v, v, a};
}

// An indexed 4 x 3 bitmap: palette entry i is (i, 2i, 3i, 255 - i), and
// pixel (x, y) has index y * 4 + x + 1.
void MakeIndexed(YBitmap& bitmap)
{
    YColor palette[256];
    // The casts wrap modulo 256: entry 200 is (200, 144, 88, 55). Pixel indices start at 1, so a
    // reader that took the pixel's position for its index would get the wrong entry.
    for (int i = 0; i < 256; ++i)
        palette[i] = YColor{uint8_t(i), uint8_t(2 * i), uint8_t(3 * i), uint8_t(255 - i)};
    bitmap.CreateIndexed(YSize{4, 3}, palette);
    for (int i = 0; i < 12; ++i)
        bitmap.GetIndices()[i] = uint8_t(i + 1);
}

TEST(YBitmap, CreationKeepsOrReplacesTheStorage)
{
    YBitmap bitmap(YSize{3, 2});
    ASSERT_NE(bitmap.GetPixels(), nullptr);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(SameColor(bitmap.GetPixels()[i], YColor{})) << "new storage is zeroed";
    EXPECT_EQ(bitmap.GetClipRectangle(), (YRectangle{0, 0, 2, 1}));
    EXPECT_FALSE(bitmap.HasSystemBitmap());

    // The same size keeps pixels, with or without the system bitmap request.
    bitmap.GetPixels()[4] = Grey(9);
    // The pointer itself must survive Create, not just the pixel values. A caller that wants
    // cleared pixels at an unchanged size has to clear them.
    YColor* storage = bitmap.GetPixels();
    bitmap.Create(YSize{3, 2}, false);
    EXPECT_EQ(bitmap.GetPixels(), storage);
    EXPECT_TRUE(SameColor(bitmap.GetPixels()[4], Grey(9)));

    bitmap.Create(YSize{0, 5});
    EXPECT_TRUE(bitmap.IsEmpty());
    EXPECT_EQ(bitmap.GetPixels(), nullptr);
    EXPECT_EQ(bitmap.GetClipRectangle(), YRectangle());

    // An indexed bitmap of the same size keeps its palette.
    YBitmap indexed;
    MakeIndexed(indexed);
    // At an unchanged size the palette passed in is ignored, whatever it holds: entry 5 is still
    // MakeIndexed's (5, 10, 15, 250).
    YColor other[256];
    indexed.CreateIndexed(YSize{4, 3}, other);
    EXPECT_TRUE(SameColor(indexed.GetPalette()[5], YColor{5, 10, 15, 250}));
    EXPECT_EQ(indexed.GetPixels(), nullptr);
    // Create makes it a 32-bit bitmap even at the same size.
    indexed.Create(YSize{4, 3});
    EXPECT_FALSE(indexed.IsIndexed());
    EXPECT_EQ(indexed.GetPalette(), nullptr);

    // No icons here.
    EXPECT_FALSE(bitmap.LoadFromIcon(&bitmap));
    EXPECT_TRUE(bitmap.IsEmpty());
}

TEST(YBitmap, ClipRectangleStaysInside)
{
    const struct
    {
        YRectangle asked, clip;
    } cases[] = {
        {{-5, -5, 1000, 1000}, {0, 0, 99, 49}},
        {{10, 20, 30, 40}, {10, 20, 30, 40}},
        {{50, 10, 40, 20}, {50, 10, 40, 20}}, // empty stays empty
        {{120, 0, 130, 10}, {120, 0, 99, 10}},
    };
    // Both corners are inclusive, so 100 by 50 ends at (99, 49). Left and top are only raised,
    // right and bottom only lowered: left 120 stays, right 130 becomes 99, and the rectangle is
    // empty rather than moved inside.
    YBitmap bitmap(YSize{100, 50});
    for (const auto& c : cases)
    {
        bitmap.SetClipRectangle(c.asked);
        EXPECT_EQ(bitmap.GetClipRectangle(), c.clip);
    }
}

TEST(YBitmap, CopiesOfBothKinds)
{
    YBitmap source;
    Paint(source, 3, 2, [](int x, int y) { return YColor{uint8_t(x), uint8_t(y), 7, 8}; });
    // The clip is narrowed to one pixel to show that CopyFrom ignores it: all six pixels arrive,
    // and the copy's own clip spans the whole bitmap.
    source.SetClipRectangle(YRectangle{1, 1, 1, 1});

    YBitmap copy(YSize{9, 9});
    copy.CopyFrom(source);
    ASSERT_EQ(copy.GetWidth(), 3);
    ASSERT_EQ(copy.GetHeight(), 2);
    EXPECT_NE(copy.GetPixels(), source.GetPixels());
    EXPECT_EQ(std::memcmp(copy.GetPixels(), source.GetPixels(), 3 * 2 * 4), 0);
    EXPECT_EQ(copy.GetClipRectangle(), (YRectangle{0, 0, 2, 1}));

    YBitmap indexed;
    MakeIndexed(indexed);
    copy.CopyFrom(indexed);
    ASSERT_TRUE(copy.IsIndexed());
    EXPECT_NE(copy.GetIndices(), indexed.GetIndices());
    EXPECT_EQ(std::memcmp(copy.GetIndices(), indexed.GetIndices(), 12), 0);
    EXPECT_EQ(std::memcmp(copy.GetPalette(), indexed.GetPalette(), 1024), 0);

    copy.CopyFrom(copy);
    EXPECT_TRUE(copy.IsIndexed());

    YBitmap expanded;
    expanded.ExpandFrom(indexed);
    ASSERT_FALSE(expanded.IsIndexed());
    ASSERT_EQ(expanded.GetWidth(), 4);
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(SameColor(expanded.GetPixels()[i], indexed.GetPalette()[i + 1]));
}

TEST(YBitmap, RectangleCopiesClipLikeTheRenderer)
{
    // Source pixel (x, y) is (x, y, 1, 200); the target starts as grey 0.
    YBitmap source;
    Paint(source, 8, 6, [](int x, int y) { return YColor{uint8_t(x), uint8_t(y), 1, 200}; });
    const struct
    {
        const char* name;
        YRectangle rectangle;
        YPoint from;
        YRectangle clip;
        YRectangle copied;
    } cases[] = {
        {"plain", {2, 1, 4, 3}, {0, 0}, {0, 0, 19, 9}, {2, 1, 4, 3}},
        {"negative source x starts further right",
         {0, 0, 9, 9},
         {-3, 0},
         {0, 0, 19, 9},
         {3, 0, 9, 5}},
        {"wider than the source stops at its last column",
         {0, 0, 19, 1},
         {5, 0},
         {0, 0, 19, 9},
         {0, 0, 2, 1}},
        {"left of the clip takes the source further right",
         {-2, 0, 3, 0},
         {0, 0},
         {0, 0, 19, 9},
         {0, 0, 3, 0}},
        {"inside a narrow clip", {0, 0, 9, 9}, {0, 0}, {5, 2, 6, 3}, {5, 2, 6, 3}},
        {"empty clip", {0, 0, 9, 9}, {0, 0}, {3, 3, 2, 2}, {3, 3, 2, 2}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        YBitmap target(YSize{20, 10});
        target.SetClipRectangle(c.clip);
        YRectangle r = c.rectangle;
        // The rectangle goes in as asked and comes back cut to the area written. A source read
        // from x = 5 has three of its 8 columns left, so 0 to 19 becomes 0 to 2.
        target.CopyRectangle(r, source, c.from);
        if (!c.copied.IsEmpty())
        {
            EXPECT_EQ(r, c.copied);
        }
        // Expected pixels: the source pixel that the unclipped rectangle puts
        // there, inside the area copied; zero elsewhere.
        for (int y = 0; y < 10; ++y)
        {
            for (int x = 0; x < 20; ++x)
            {
                // Cutting must not shift the picture. With the rectangle's left at -2, target
                // column 0 takes source column 0 + (0 + 2) = 2.
                int sx = c.from.x + (x - c.rectangle.left);
                int sy = c.from.y + (y - c.rectangle.top);
                YColor expected{};
                if (c.copied.Contains(x, y))
                    expected = source.GetColor(sx, sy);
                ASSERT_TRUE(SameColor(target.GetColor(x, y), expected)) << x << ", " << y;
            }
        }
    }
}

TEST(YBitmap, RectangleCopiesOfIndexedAndOverlappingBitmaps)
{
    YBitmap indexed;
    MakeIndexed(indexed);
    YBitmap target(YSize{4, 3});
    YRectangle r{0, 0, 3, 2};
    target.CopyRectangle(r, indexed, YPoint{0, 0});
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(SameColor(target.GetPixels()[i], indexed.GetPalette()[i + 1]));

    // Nothing is written into an indexed bitmap as if it had 32-bit pixels.
    YBitmap copy;
    copy.CopyFrom(indexed);
    YRectangle all{0, 0, 3, 2};
    copy.CopyRectangle(all, target, YPoint{0, 0});
    EXPECT_EQ(std::memcmp(copy.GetIndices(), indexed.GetIndices(), 12), 0);

    // A bitmap copied onto itself moves as if read before written.
    YBitmap strip;
    Paint(strip, 6, 4, [](int x, int y) { return Grey(uint8_t(y * 6 + x)); });
    // The 4 by 3 block moves one pixel right and down over itself. Copying from the top row down
    // would overwrite (1, 1) before it is read for (2, 2), which has to end up as 1 * 6 + 1 = 7.
    YRectangle down{1, 1, 4, 3};
    strip.CopyRectangle(down, strip, YPoint{0, 0});
    for (int y = 1; y < 4; ++y)
    {
        for (int x = 1; x < 5; ++x)
            EXPECT_EQ(strip.GetColor(x, y).red, (y - 1) * 6 + (x - 1)) << x << ", " << y;
    }
    YRectangle up{0, 0, 3, 1};
    strip.CopyRectangle(up, strip, YPoint{2, 2});
    EXPECT_EQ(strip.GetColor(0, 0).red, 1 * 6 + 1); // (2, 2) after the first move held (1, 1)
}

TEST(YBitmap, AlphaChannelToMask)
{
    // New pixels have alpha 0, so every tile is uniform and none gets a block; 40 by 20 pixels
    // take 3 by 2 tiles.
    YBitmap clear(YSize{40, 20});
    YAlphaMask mask;
    clear.CopyTo(mask);
    EXPECT_EQ(mask.GetWidth(), 40);
    EXPECT_EQ(mask.GetTilesAcross() * mask.GetTilesDown(), 6);
    for (int t = 0; t < 6; ++t)
        EXPECT_EQ(mask.GetTiles()[t].block, nullptr);

    // Pixel (33, 19) lies in tile (2, 1) at column 1 and row 3, hence tile index 5 and byte 3 * 16
    // + 1 = 49. Only that tile may get a block.
    clear.GetPixels()[19 * 40 + 33] = YColor{0, 0, 0, 255};
    clear.CopyTo(mask);
    int blocks = 0;
    for (int t = 0; t < 6; ++t)
        blocks += mask.GetTiles()[t].block != nullptr;
    EXPECT_EQ(blocks, 1);
    const YAlphaMaskTile& tile = mask.GetTiles()[1 * 3 + 2];
    ASSERT_NE(tile.block, nullptr);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(tile.block[i], i == 3 * 16 + 1 ? 255 : 0) << i;

    // Through the palette for an indexed bitmap.
    YBitmap indexed;
    MakeIndexed(indexed);
    indexed.CopyTo(mask);
    EXPECT_EQ(mask.GetCoverage(0, 0), 254);
    EXPECT_EQ(mask.GetCoverage(3, 2), 255 - 12);
}

// Each colour byte becomes (c * alpha) >> 8 while alpha itself is kept: 200 at alpha 128 gives
// 100, and 255 at alpha 255 gives 254, so even opaque white darkens by one.
TEST(YBitmap, PremultipliedCopy)
{
    const struct
    {
        YColor pixel, premultiplied;
    } cases[] = {
        {{255, 255, 255, 255}, {254, 254, 254, 255}},
        {{255, 255, 255, 0}, {0, 0, 0, 0}},
        {{200, 200, 200, 128}, {100, 100, 100, 128}},
        {{10, 100, 255, 1}, {0, 0, 0, 1}},
    };
    YBitmap bitmap(YSize{4, 1});
    for (int i = 0; i < 4; ++i)
        bitmap.GetPixels()[i] = cases[i].pixel;
    EXPECT_EQ(bitmap.GetSystemBitmapWithAlpha(), nullptr);
    // The premultiplied copy exists only on request: the pointer is null before this call and
    // again after the release.
    bitmap.CreateSystemBitmapWithAlpha();
    ASSERT_NE(bitmap.GetSystemBitmapWithAlpha(), nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(SameColor(bitmap.GetSystemBitmapWithAlpha()[i], cases[i].premultiplied)) << i;
    // The straight pixels stay.
    EXPECT_TRUE(SameColor(bitmap.GetPixels()[0], cases[0].pixel));
    bitmap.ReleaseSystemBitmap();
    EXPECT_EQ(bitmap.GetSystemBitmapWithAlpha(), nullptr);

    YBitmap indexed;
    MakeIndexed(indexed);
    indexed.CreateSystemBitmapWithAlpha();
    // Index 1: (1, 2, 3, 254).
    EXPECT_TRUE(SameColor(indexed.GetSystemBitmapWithAlpha()[0], YColor{0, 1, 2, 254}));
}

TEST(YBitmap, ResizeSamplesBilinearly)
{
    // A row of 0 and 200 stretched to 3 pixels: positions 0, 0.5 and 1, each
    // byte mixed as (a * (255 - f) + b * f) >> 8, then by the vertical step of
    // a single row, (v * 255) >> 8.
    YBitmap row;
    Paint(row, 2, 1, [](int x, int) { return Grey(x == 0 ? 0 : 200, 255); });
    row.Resize(YSize{3, 1});
    ASSERT_EQ(row.GetWidth(), 3);
    EXPECT_EQ(row.GetColor(0, 0).red, 0);
    // The halfway weight is 127: 200 * 127 >> 8 is 99, and the single-row step lowers it to 98. At
    // full weight 200 passes through 199 to 198.
    EXPECT_EQ(row.GetColor(1, 0).red, ((200 * 127 >> 8) * 255) >> 8);
    EXPECT_EQ(row.GetColor(2, 0).red, ((200 * 255 >> 8) * 255) >> 8);
    EXPECT_EQ(row.GetColor(2, 0).alpha, 253);
    EXPECT_EQ(row.GetClipRectangle(), (YRectangle{0, 0, 2, 0}));

    // 10 to 20 columns: the last target column samples at 9.0, taken as the
    // cell 8 with the whole weight on column 9.
    YBitmap wide;
    Paint(wide, 10, 2, [](int x, int) { return Grey(uint8_t(x * 20 + 10)); });
    wide.Resize(YSize{20, 2});
    uint32_t last = ((190u * 255 >> 8) * 255 + (190u * 255 >> 8) * 0) >> 8;
    EXPECT_EQ(wide.GetColor(19, 0).green, last);

    // 1 x 1 mixes the pixel with itself in the vertical step alone.
    YColor out;
    YBitmap one;
    Paint(one, 1, 1, [](int, int) { return YColor{100, 0, 255, 1}; });
    // One mix only: 100 becomes 99, where two steps would give 98, and an alpha of 1 drops to 0.
    one.SampleBilinear(out, 0.0f, 0.0f);
    EXPECT_TRUE(SameColor(out, YColor{99, 0, 254, 0}));
    // Positions outside never read outside.
    one.SampleBilinear(out, 1e9f, -1e9f);
    one.SampleBilinear(out, std::numeric_limits<float>::quiet_NaN(), 3.0f);
    YBitmap indexedSource;
    YColor palette[256];
    palette[0] = YColor{1, 2, 3, 4};
    indexedSource.CreateIndexed(YSize{2, 2}, palette);
    // SampleBilinear does not look through a palette: an indexed source gives all zeros, not a mix
    // of palette entries. Resize, further down, does use the palette.
    EXPECT_TRUE(SameColor(indexedSource.SampleBilinear(out, 0.5f, 0.5f), YColor{}));

    // 0 by 0 keeps the picture; other sizes below 1 empty it.
    YBitmap kept;
    Paint(kept, 3, 3, [](int x, int y) { return Grey(uint8_t(x + y)); });
    kept.CreateSystemBitmapWithAlpha();
    // Even when the size is kept, the premultiplied copy is dropped and has to be created again.
    kept.Resize(YSize{0, 0});
    EXPECT_EQ(kept.GetWidth(), 3);
    EXPECT_EQ(kept.GetColor(2, 2).red, 4);
    EXPECT_EQ(kept.GetSystemBitmapWithAlpha(), nullptr);
    kept.Resize(YSize{0, 4});
    EXPECT_TRUE(kept.IsEmpty());

    // An indexed bitmap is stretched through its palette.
    YBitmap indexed;
    MakeIndexed(indexed);
    indexed.Resize(YSize{7, 5});
    EXPECT_FALSE(indexed.IsIndexed());
    EXPECT_EQ(indexed.GetWidth(), 7);
    // Entry 1 has green 2, which the two steps take to 1 and then 0.
    EXPECT_EQ(indexed.GetColor(0, 0).green, (2 * 255 >> 8) * 255 >> 8);
}

TEST(YBitmap, FlipReversesTheRows)
{
    // Even and odd heights both matter: with 5 rows the middle one stays, so y = 2 still reads 21.
    // Heights 0 and 1 leave nothing to swap.
    for (int height : {0, 1, 4, 5})
    {
        SCOPED_TRACE(height);
        YBitmap bitmap;
        Paint(bitmap, 2, height, [](int x, int y) { return Grey(uint8_t(y * 10 + x)); });
        bitmap.FlipVertical();
        for (int y = 0; y < height; ++y)
            EXPECT_EQ(bitmap.GetColor(1, y).red, (height - 1 - y) * 10 + 1);

        YBitmap indexed;
        YColor palette[256];
        if (height > 0)
        {
            indexed.CreateIndexed(YSize{3, height}, palette);
            for (int i = 0; i < 3 * height; ++i)
                indexed.GetIndices()[i] = uint8_t(i);
            indexed.FlipVertical();
            for (int y = 0; y < height; ++y)
                EXPECT_EQ(indexed.GetIndices()[y * 3 + 2], (height - 1 - y) * 3 + 2);
        }
    }
}

TEST(YBitmap, SmoothingBlendsWithTheFourNeighbours)
{
    // Strength 0 still scales every inner byte by 255/256.
    YBitmap zero;
    Paint(zero, 3, 3, [](int x, int) { return x == 1 ? YColor{255, 1, 0, 128} : Grey(9); });
    // Here 255 becomes 254, 1 becomes 0 and 128 becomes 127. Edge pixels lack a neighbour and stay
    // as they are.
    zero.Smooth(0.0f);
    EXPECT_TRUE(SameColor(zero.GetColor(1, 1), YColor{254, 0, 0, 127}));
    EXPECT_TRUE(SameColor(zero.GetColor(1, 0), YColor{255, 1, 0, 128}));

    // 3 x 3 of 200 at strength 1: the centre alone becomes 199.
    YBitmap small;
    Paint(small, 3, 3, [](int, int) { return YColor{200, 200, 200, 200}; });
    // Each neighbour adds a quarter, 4 * 50 = 200, and 200 * 255 >> 8 is 199. At strength 1 the
    // pixel's own value has no weight.
    small.Smooth(1.0f);
    for (int y = 0; y < 3; ++y)
    {
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(small.GetColor(x, y).blue, x == 1 && y == 1 ? 199 : 200);
    }

    // Later pixels see the smoothed left and upper neighbours: (2, 1) mixes
    // 50 + 50 + 50 + 49 = 199, (1, 2) and (2, 2) again.
    YBitmap larger;
    Paint(larger, 4, 4, [](int, int) { return YColor{200, 200, 200, 200}; });
    larger.Smooth(1.0f);
    // Smoothing works in place, so the order of the pixels shapes the result. A quarter of 199 is
    // 49, the sum 199 and the result 198; at (2, 2) both 198s count 49, the sum is 198 and the
    // result 197. Reading from an untouched copy would give 199 for all four.
    EXPECT_EQ(larger.GetColor(1, 1).red, 199);
    EXPECT_EQ(larger.GetColor(2, 1).red, (255 * 199) >> 8);
    EXPECT_EQ(larger.GetColor(1, 2).red, (255 * 199) >> 8);
    EXPECT_EQ(larger.GetColor(2, 2).red, (255 * ((198 >> 2) + (198 >> 2) + 50 + 50)) >> 8);

    // Bitmaps below 3 by 3 and indexed ones are left alone.
    YBitmap narrow;
    Paint(narrow, 2, 5, [](int, int) { return Grey(100); });
    narrow.Smooth(1.0f);
    EXPECT_EQ(narrow.GetColor(1, 2).red, 100);
}

TEST(YValueCurve, IdentityGivesTheValue)
{
    // The value 1e300 is beyond the range of float, so it has to stay a double all the way
    // through.
    for (double v : {-3.5, 0.0, 1e300})
        EXPECT_EQ(YValueCurveIdentity(v), v);
}
} // namespace
