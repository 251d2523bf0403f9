/*
 * Checks how YBitmap draws runs and lines and changes contrast, how indexed bitmaps are stored,
 * and how YClipLineToRectangle cuts a line. The drawing tests start from known pixels and compare
 * those outside the expected area as well, so a stray write fails just like a missing one.
 * Expected bytes come from integer arithmetic, where rounding down often costs one level.
 * Rectangles include all four edges.
 */
#include <gtest/gtest.h>

#include <limits>

#include "foundation/YMemory.h"
#include "gui/images/YBitmap.h"
#include "gui/kernels/YClipLineToRectangle.h"
#include "tests/gui/RendererTestSupport.h"

namespace
{
// The alpha 10 differs from the 77 and 5 that the runs write, so an untouched pixel cannot pass
// for a drawn one.
const YColor Start{200, 200, 200, 10};

void Canvas(YBitmap& bitmap, int width, int height)
{
    Paint(bitmap, width, height, [](int, int) { return Start; });
}

TEST(YBitmapDrawingTest, RunsMultiplyAndWriteTheirAlpha)
{
    // (200 + 1) * 255 >> 8 = 200 mixed in fully is (200 * 255) >> 8 = 199;
    // (201 * 128) >> 8 = 100 becomes 99; the written alpha 77 stays 77.
    const YStampColor stamp{255, 128, 0, 255, 77};
    const YColor stamped{199, 99, 0, 77};
    // Colour alpha 0 mixes nothing in; the bytes lose one level to the shift.
    const YStampColor weightless{0, 0, 0, 0, 5};
    const YColor untinted{199, 199, 199, 5};
    const struct
    {
        const char* name;
        bool row;
        // For a row, at is y and the ends are x; for a column it is the other way round. The ends
        // may come in either order. First and last bound what the clip leaves, and 1 with 0 means
        // nothing.
        int32_t at, from, to;
        YStampColor colour;
        YColor result;
        int first, last;
    } cases[] = {
        {"row from 10 back to 3", true, 2, 10, 3, stamp, stamped, 3, 10},
        {"row cut by the clip", true, 2, -5, 40, stamp, stamped, 1, 18},
        {"row outside the clip", true, 0, 0, 19, stamp, stamped, 1, 0},
        {"column", false, 4, 6, 1, stamp, stamped, 1, 6},
        {"colour alpha 0", true, 3, 0, 19, weightless, untinted, 1, 18},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        YBitmap bitmap;
        Canvas(bitmap, 20, 8);
        bitmap.SetClipRectangle(YRectangle{1, 1, 18, 6});
        if (c.row)
            bitmap.StampRowSpan(c.from, c.at, c.to, c.colour);
        else
            bitmap.StampColumnSpan(c.at, c.from, c.to, c.colour);
        for (int y = 0; y < 8; ++y)
        {
            for (int x = 0; x < 20; ++x)
            {
                int along = c.row ? x : y;
                bool touched = (c.row ? y : x) == c.at && along >= c.first && along <= c.last;
                ASSERT_TRUE(SameColor(bitmap.GetColor(x, y), touched ? c.result : Start))
                    << x << ", " << y;
            }
        }
    }
}

// Takes flat, steep, diagonal and backward lines and a single point. A line writes its colour
// unmixed and the coverage as alpha, so the colour alpha of 0 does not hide it.
TEST(YBitmapDrawingTest, LinesMatchTheClosedFormOfTheWalk)
{
    const struct
    {
        YPoint from, to;
    } lines[] = {
        {{0, 0}, {4, 0}}, {{0, 0}, {7, 3}}, {{5, 1}, {2, 9}},  {{9, 9}, {1, 4}},
        {{3, 3}, {8, 8}}, {{6, 2}, {6, 2}}, {{1, 8}, {10, 6}},
    };
    const YStampColor colour{30, 60, 90, 0, 255};
    for (const auto& line : lines)
    {
        SCOPED_TRACE(std::to_string(line.from.x) + "," + std::to_string(line.from.y) + " to " +
                     std::to_string(line.to.x) + "," + std::to_string(line.to.y));
        YBitmap bitmap(YSize{12, 12});
        bitmap.StampLine(line.from, line.to, colour);
        // The reference's line: each step by the closed form of the walk.
        CoverageMap coverage =
            CoverageOf(Model::IntegerLine(YRectangle{0, 0, 11, 11}, line.from, line.to));
        for (int y = 0; y < 12; ++y)
        {
            for (int x = 0; x < 12; ++x)
            {
                // A pixel visited more than once keeps its last weight; weights are not added up.
                // Pixels off the line must still be zero.
                auto found = coverage.find({x, y});
                YColor expected{};
                if (found != coverage.end())
                    expected = YColor{30, 60, 90, uint8_t(found->second.back())};
                ASSERT_TRUE(SameColor(bitmap.GetColor(x, y), expected))
                    << x << ", " << y << ": " << Describe(bitmap.GetColor(x, y));
            }
        }
    }

    // The written alpha scales the coverage: (alpha + 1) * w >> 8.
    YBitmap faint(YSize{5, 1});
    // The flat line has full weight 255 here: (99 + 1) * 255 >> 8 = 99.
    faint.StampLine(YPoint{0, 0}, YPoint{4, 0}, YStampColor{1, 2, 3, 0, 99});
    EXPECT_TRUE(SameColor(faint.GetColor(2, 0), YColor{1, 2, 3, 99}));
}

// The clip keeps columns and rows 2 to 8. The two crossing lines pass 7 columns and 7 rows, so
// more than 10 changed pixels prove they were drawn. The closing line spans 2^32 - 1 columns, more
// than int32_t holds, and only has to return.
TEST(YBitmapDrawingTest, LinesKeepToTheClip)
{
    YBitmap bitmap;
    Canvas(bitmap, 12, 12);
    bitmap.SetClipRectangle(YRectangle{2, 2, 8, 8});
    // Wholly outside: not even the end point.
    bitmap.StampLine(YPoint{0, 0}, YPoint{11, 1}, YStampColor{1, 1, 1, 255, 255});
    bitmap.StampLine(YPoint{10, 10}, YPoint{10, 0}, YStampColor{1, 1, 1, 255, 255});
    // Crossing: pixels outside the clip, neighbours included, stay.
    bitmap.StampLine(YPoint{-20, 3}, YPoint{30, 7}, YStampColor{1, 1, 1, 255, 255});
    bitmap.StampLine(YPoint{5, -9}, YPoint{6, 40}, YStampColor{1, 1, 1, 255, 255});
    int touched = 0;
    for (int y = 0; y < 12; ++y)
    {
        for (int x = 0; x < 12; ++x)
        {
            bool inside = x >= 2 && x <= 8 && y >= 2 && y <= 8;
            bool changed = !SameColor(bitmap.GetColor(x, y), Start);
            EXPECT_TRUE(inside || !changed) << x << ", " << y;
            touched += changed;
        }
    }
    EXPECT_GT(touched, 10);
    // Ends far beyond any bitmap do not overflow the walk.
    bitmap.StampLine(YPoint{std::numeric_limits<int32_t>::min(), 0},
                     YPoint{std::numeric_limits<int32_t>::max(), 9},
                     YStampColor{1, 1, 1, 255, 255});
}

// The rows fit (in - 127) * contrast / 255 + 127 + brightness, divided toward zero and held to 0
// to 255. Contrast 128, brightness 10 and input 0 give -63 + 127 + 10 = 74. The extreme contrasts
// need more than 32 bits for the product.
TEST(YBitmapDrawingTest, ContrastAndBrightness)
{
    const int32_t big = std::numeric_limits<int32_t>::max();
    const int32_t small = std::numeric_limits<int32_t>::min();
    const struct
    {
        int32_t contrast, brightness;
        uint8_t in, out;
    } cases[] = {
        {255, 0, 0, 0},      {255, 0, 200, 200}, {0, 0, 0, 127},       {0, 0, 255, 127},
        {510, 0, 200, 255},  {510, 0, 10, 0},    {128, 10, 0, 74},     {128, 10, 255, 201},
        {255, -50, 100, 50}, {big, 0, 128, 255}, {small, big, 0, 255}, {small, 0, 200, 0},
    };
    for (const auto& c : cases)
    {
        YBitmap bitmap(YSize{2, 1});
        bitmap.GetPixels()[0] = YColor{c.in, c.in, c.in, 42};
        bitmap.GetPixels()[1] = YColor{c.in, c.in, c.in, 42};
        // With inclusive edges this clip is exactly one pixel, which leaves the second as the
        // control.
        bitmap.SetClipRectangle(YRectangle{0, 0, 0, 0});
        bitmap.ChangeContrastAndBrightness(c.contrast, c.brightness);
        EXPECT_TRUE(SameColor(bitmap.GetColor(0, 0), YColor{c.out, c.out, c.out, 42}))
            << c.contrast << " " << c.brightness << " " << int(c.in);
        EXPECT_TRUE(SameColor(bitmap.GetColor(1, 0), YColor{c.in, c.in, c.in, 42}))
            << "outside the clip";
    }

    // An indexed bitmap must keep its palette and indices. Contrast 0 would turn a zero colour
    // into 127, so a touched palette would show.
    YColor palette[256] = {};
    YBitmap indexed;
    indexed.CreateIndexed(YSize{2, 2}, palette);
    indexed.ChangeContrastAndBrightness(0, 0);
    indexed.StampRowSpan(0, 0, 1, YStampColor{1, 1, 1, 255, 255});
    indexed.StampLine(YPoint{0, 0}, YPoint{1, 1}, YStampColor{1, 1, 1, 255, 255});
    for (int i = 0; i < 256; ++i)
        ASSERT_TRUE(SameColor(indexed.GetPalette()[i], YColor{}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(indexed.GetIndices()[i], 0);
}

TEST(YBitmapDrawingTest, IndexedStorageStartsAtTheTopRow)
{
    YColor palette[256];
    for (int i = 0; i < 256; ++i)
        palette[i] = YColor{uint8_t(i), 1, 2, 3};
    uint8_t* bits = nullptr;
    // The block begins with a copy of the palette and is released with YFree; bits receives the
    // address of the zeroed indices.
    void* block = YCreateIndexedSystemBitmap(3, 2, bits, palette);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::memcmp(block, palette, sizeof palette), 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bits[i], 0);
    YFree(block);
    // A width of 0 yields no block, and bits, still set from the first call, goes back to null.
    EXPECT_EQ(YCreateIndexedSystemBitmap(0, 2, bits, palette), nullptr);
    EXPECT_EQ(bits, nullptr);

    // Row 0 of an indexed bitmap is the top row of its image.
    YBitmap indexed;
    indexed.CreateIndexed(YSize{3, 2}, palette);
    indexed.GetIndices()[0] = 9;
    EXPECT_EQ(indexed.GetColor(0, 0).blue, 9);
}

// From (5, 5) to (15, 25), the cut at x = 9 gives (9, 13) and the one at y = 9 then (7, 9).
// Division works back from the far end: (0, 0) to (3, 10) cut at y = 4 has x = 3 - 18 / 10 = 2,
// not 1. Points return ordered by x.
TEST(YClipLineToRectangle, ClipsToTheEdgesWithTruncation)
{
    const YRectangle box{0, 0, 9, 9};
    const struct
    {
        const char* name;
        YRectangle r;
        YPoint a, b;
        bool visible;
        YPoint a2, b2;
    } cases[] = {
        {"inside", box, {1, 1}, {5, 5}, true, {1, 1}, {5, 5}},
        {"ordered by x", box, {5, 5}, {1, 1}, true, {1, 1}, {5, 5}},
        {"both left", box, {-5, 0}, {-1, 3}, false, {}, {}},
        {"crossing the left edge", box, {-4, 0}, {4, 8}, true, {0, 4}, {4, 8}},
        {"right, then bottom", box, {5, 5}, {15, 25}, true, {5, 5}, {7, 9}},
        {"truncated toward the end", {0, 0, 9, 4}, {0, 0}, {3, 10}, true, {0, 0}, {2, 4}},
        {"past a corner into the box", box, {-2, 5}, {5, -2}, true, {0, 3}, {3, 0}},
        {"above after the first clip", box, {-10, 0}, {10, -30}, false, {}, {}},
        {"empty rectangle", {0, 0, -1, 9}, {1, 1}, {2, 2}, false, {}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Copies, because the function moves both points in place. After false their values are
        // left unchecked.
        YPoint a = c.a, b = c.b;
        EXPECT_EQ(YClipLineToRectangle(c.r, a, b), c.visible);
        if (c.visible)
        {
            EXPECT_EQ(a, c.a2);
            EXPECT_EQ(b, c.b2);
        }
    }
}
} // namespace
