/*
 * Tests how a pattern bitmap is tiled over a destination rectangle, and how a bitmap is given its
 * size. Chosen pixels are traced back through a pattern whose colours spell out its own
 * coordinates, random fills are compared with a reference model, and fills through a drawer with a
 * shifted origin are compared with direct ones. The clip belongs to the target bitmap, so tests
 * set it there before they fill. Source pictures are kept from before the fill, because the target
 * is changed in place.
 */
#include <gtest/gtest.h>

#include "gui/drawing/YDrawerToYBitmap.h"
#include "tests/gui/RendererTestSupport.h"

namespace
{
using Op = YColorOp;

// A pattern whose pixel (x, y) is opaque blue x, green y.
void Coordinates(YBitmap& pattern, int32_t width, int32_t height)
{
    // Coordinates are stored in bytes, so a pattern must stay within 256 pixels each way for its
    // positions to be distinct.
    Paint(pattern, width, height, [](int x, int y) { return YColor{uint8_t(x), uint8_t(y), 0, 255}; });
}

// The pattern pixel a Copy at alpha 255 left at (x, y), or (-1, -1) for a
// pixel left alone (the target starts transparent black).
std::pair<int, int> From(const YBitmap& target, int32_t x, int32_t y)
{
    const YColor c = target.GetColor(x, y);
    // Alpha tells a written pixel from an untouched one, so this works just for opaque patterns
    // copied at full strength. The colour alone would not do: pattern pixel (0, 0) is black as
    // well.
    if (c.alpha == 0)
        return {-1, -1};
    return {c.blue, c.green};
}

// The pattern is passed as a pointer so that a test can also pass none.
void PatBlt(YBitmap& target, YRectangle d, YBitmap* pattern, YRectangle s, uint8_t alpha, Op op)
{
    YDrawerToYBitmap drawer;
    drawer.SetTargetBitmap(&target);
    drawer.PatBlt(d, pattern, s, alpha, op);
}

TEST(YPatternFills, TileFromTheUnclippedCorner)
{
    // The pattern column is s.left plus (x - d.left) modulo the width of s, and rows work alike.
    // On the destination at (100, 50) with 4 x 4 tiles, pixel (103, 55) is 3 and 5 in, which gives
    // pattern pixel (3, 1).
    YBitmap pattern;
    Coordinates(pattern, 8, 8);
    using Cell = std::pair<int, int>;
    const struct
    {
        const char* name;
        YRectangle d;
        // Tiles repeat over this rectangle after it is cut to the bitmap. {5, -2, 12, 3} on the 8
        // x 8 pattern becomes columns 5 to 7 and rows 0 to 3, so the fill starts with (5, 0) and
        // column 3 is back at 5.
        YRectangle s;
        // The clip hides pixels but does not move the tiles: with the destination at (10, 10),
        // pixel (15, 13) is 5 columns and 3 rows in, so 4 x 3 tiles give (1, 0) there.
        YRectangle clip;
        // A cell of (-1, -1) says that the pixel must be left alone.
        std::vector<std::pair<YPoint, Cell>> cells;
    } cases[] = {
        {"a 4 x 4 pattern on (100, 50, 109, 55)", {100, 50, 109, 55}, {0, 0, 3, 3},
         {0, 0, 119, 59},
         {{{103, 55}, {3, 1}}, {{104, 50}, {0, 0}}, {{99, 50}, {-1, -1}}, {{110, 50}, {-1, -1}},
          {{100, 56}, {-1, -1}}}},
        {"the clip cuts the tiling without moving it", {100, 50, 109, 55}, {0, 0, 3, 3},
         {102, 0, 119, 59}, {{{101, 50}, {-1, -1}}, {{102, 50}, {2, 0}}, {{102, 53}, {2, 3}}}},
        {"copies at the right are cut: 0-3, 0-3, 0-1", {100, 50, 109, 50}, {0, 0, 3, 3},
         {0, 0, 119, 59},
         {{{100, 50}, {0, 0}}, {{103, 50}, {3, 0}}, {{104, 50}, {0, 0}}, {{107, 50}, {3, 0}},
          {{108, 50}, {0, 0}}, {{109, 50}, {1, 0}}}},
        {"clipped by 5 columns and 3 rows", {10, 10, 30, 30}, {0, 0, 3, 2}, {15, 13, 119, 59},
         {{{15, 13}, {1, 0}}, {{14, 13}, {-1, -1}}, {{15, 12}, {-1, -1}}}},
        {"the column wraps to the pattern rectangle's left", {0, 0, 9, 9}, {2, 1, 4, 5},
         {0, 0, 119, 59},
         {{{0, 0}, {2, 1}}, {{2, 0}, {4, 1}}, {{3, 0}, {2, 1}}, {{0, 5}, {2, 1}}, {{9, 9}, {2, 5}}}},
        {"a pattern of one pixel", {5, 5, 7, 6}, {6, 3, 6, 3}, {0, 0, 119, 59},
         {{{5, 5}, {6, 3}}, {{7, 6}, {6, 3}}}},
        // A pattern rectangle beyond the bitmap is cut to it; one wholly
        // outside, or empty, draws nothing.
        {"a pattern rectangle reaching beyond the bitmap", {0, 0, 9, 0}, {5, -2, 12, 3},
         {0, 0, 119, 59}, {{{0, 0}, {5, 0}}, {{2, 0}, {7, 0}}, {{3, 0}, {5, 0}}}},
        {"a pattern rectangle outside the bitmap", {0, 0, 9, 9}, {8, 0, 12, 3}, {0, 0, 119, 59},
         {{{0, 0}, {-1, -1}}, {{9, 9}, {-1, -1}}}},
        {"a pattern rectangle of width 0", {0, 0, 9, 9}, {3, 0, 2, 3}, {0, 0, 119, 59},
         {{{0, 0}, {-1, -1}}}},
        {"a destination outside the clip", {0, 0, 9, 9}, {0, 0, 3, 3}, {20, 20, 119, 59},
         {{{0, 0}, {-1, -1}}, {{20, 20}, {-1, -1}}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        YBitmap target(YSize{120, 60});
        target.SetClipRectangle(c.clip);
        PatBlt(target, c.d, &pattern, c.s, 255, Op::Copy);
        for (const auto& [at, cell] : c.cells)
            EXPECT_EQ(From(target, at.x, at.y), cell) << at.x << ", " << at.y;
    }
}

TEST(YPatternFills, MatchTheModuloMappingInEveryMode)
{
    // Random patterns, pattern rectangles (some reaching out of the bitmap),
    // destinations, clips and alphas: every mode gives the reference's
    // pixels, a clipped fill equals the whole one inside the clip, and the
    // pattern is left as it was.
    Draws draws(157);
    for (int i = 0; i < 200; ++i)
    {
        YBitmap pattern;
        RandomPicture(pattern, draws.Int(1, 9), draws.Int(1, 9), draws);
        const Model::Picture patternBefore = Model::Of(pattern);
        // One round in four takes a rectangle that can be empty or reach beyond the pattern. The
        // others run from a random pixel to the pattern's last one and so hold at least one pixel.
        const YRectangle s = i % 4 == 0
                                 ? YRectangle{draws.Int(-3, 9), draws.Int(-3, 9), draws.Int(-3, 12),
                                              draws.Int(-3, 12)}
                                 : YRectangle{draws.Int(0, pattern.GetWidth() - 1),
                                              draws.Int(0, pattern.GetHeight() - 1),
                                              pattern.GetWidth() - 1, pattern.GetHeight() - 1};
        const YRectangle d{draws.Int(-10, 20), draws.Int(-10, 20), draws.Int(-5, 30),
                           draws.Int(-5, 30)};
        // The right and bottom edges can be -1 or lie before the left and top ones, so empty clips
        // occur too.
        const YRectangle clip{draws.Int(0, 10), draws.Int(0, 10), draws.Int(-1, 23),
                              draws.Int(-1, 23)};
        const uint8_t alpha = draws.EdgyByte();
        for (YColorOp mode : DrawingModes)
        {
            SCOPED_TRACE(ModeName(mode) + " of " + DescribeRectangle(s) + " onto " +
                         DescribeRectangle(d) + " clip " + DescribeRectangle(clip) + " alpha " +
                         std::to_string(alpha));
            YBitmap target;
            RandomPicture(target, 24, 24, draws);
            YBitmap start;
            // The copy is taken before the fill, because the clipping check below needs the same
            // starting pixels again.
            start.CopyFrom(target);
            target.SetClipRectangle(clip);
            // The model works in place on this copy, so it must be taken before the target is
            // filled.
            Model::Picture expected = Model::Of(target);
            Model::PatBlt(expected, clip, Model::Of(pattern), d, s, YPoint{d.left, d.top},
                          int(mode), alpha);
            PatBlt(target, d, &pattern, s, alpha, mode);
            ASSERT_TRUE(SamePixels(target, expected));
            ASSERT_TRUE(SamePixels(pattern, patternBefore));
            // A shape is handed a colour but no alpha of its own, so the alpha travels in the
            // colour's alpha channel and the other channels go unused.
            ASSERT_TRUE(ClippedEqualsWhole(
                [&](YBitmap& on, YColorOp m, const YColor& c)
                { PatBlt(on, d, &pattern, s, c.alpha, m); },
                start, clip, mode, YColor{0, 0, 0, alpha}));
        }
    }
}

TEST(YPatternFills, OfTheOffsetDrawerLayTheSameTilesByBitBlt)
{
    // The offset drawer tiles by its BitBlt; where that and the kernel weigh
    // alike (all modes; Copy at alpha 255) the pixels are the same.
    Draws draws(163);
    for (int i = 0; i < 60; ++i)
    {
        YBitmap pattern;
        RandomPicture(pattern, draws.Int(1, 7), draws.Int(1, 7), draws);
        const YRectangle s{draws.Int(0, pattern.GetWidth() - 1), draws.Int(0, pattern.GetHeight() - 1),
                           pattern.GetWidth() - 1, pattern.GetHeight() - 1};
        const YRectangle d{draws.Int(-10, 15), draws.Int(-10, 15), draws.Int(-5, 25),
                           draws.Int(-5, 25)};
        const YRectangle clip{draws.Int(0, 8), draws.Int(0, 8), draws.Int(4, 23), draws.Int(4, 23)};
        const int32_t ox = draws.Int(-4, 4);
        const int32_t oy = draws.Int(-4, 4);
        const YColorOp mode = DrawingModes[draws.Int(0, 15)];
        const uint8_t alpha = mode == Op::Copy ? 255 : draws.EdgyByte();
        YBitmap kernel;
        RandomPicture(kernel, 24, 24, draws);
        YBitmap tiled;
        // Both targets start from the same random pixels, since blending modes depend on what is
        // already there.
        tiled.CopyFrom(kernel);
        kernel.SetClipRectangle(clip);
        tiled.SetClipRectangle(clip);
        // The direct fill gets the destination already shifted, as the origin does for the other
        // drawer: a left edge of -3 with an offset of 4 becomes 1. The clip is in bitmap
        // coordinates and is the same for both.
        PatBlt(kernel, YRectangle{d.left + ox, d.top + oy, d.right + ox, d.bottom + oy}, &pattern, s,
               alpha, mode);
        YDrawerToYBitmap target;
        target.SetTargetBitmap(&tiled);
        YDrawer offset;
        offset.SetTarget(&target);
        offset.SetOrigin(ox, oy);
        offset.PatBlt(d, &pattern, s, alpha, mode);
        ASSERT_TRUE(SamePixels(tiled, Model::Of(kernel)))
            << ModeName(mode) << " " << DescribeRectangle(s) << " onto " << DescribeRectangle(d);
    }
}

TEST(YPatternFills, DrawNothingWithoutAPatternOrAMode)
{
    YBitmap pattern;
    Coordinates(pattern, 4, 4);
    YBitmap empty;
    YBitmap target(YSize{8, 8});
    const Model::Picture before = Model::Of(target);
    for (YColorOp mode : DrawingModes)
    {
        PatBlt(target, YRectangle{0, 0, 7, 7}, &empty, YRectangle{0, 0, 3, 3}, 255, mode);
        PatBlt(target, YRectangle{0, 0, 7, 7}, nullptr, YRectangle{0, 0, 3, 3}, 255, mode);
        // A bottom of -1 under a top of 0 is a rectangle without rows.
        PatBlt(target, YRectangle{0, 0, 7, 7}, &pattern, YRectangle{0, 0, 3, -1}, 255, mode);
    }
    // Here pattern and rectangles are valid, so the mode alone must prevent the fill.
    PatBlt(target, YRectangle{0, 0, 7, 7}, &pattern, YRectangle{0, 0, 3, 3}, 255, Op::None);
    PatBlt(target, YRectangle{0, 0, 7, 7}, &pattern, YRectangle{0, 0, 3, 3}, 255, YColorOp(17));
    EXPECT_TRUE(SamePixels(target, before));
}

TEST(YBitmapCreation, GivesPlainPixelsOfTheNewSize)
{
    YBitmap bitmap;
    YDrawerToYBitmap::CreateBitmap(&bitmap, YSize{5, 3});
    EXPECT_EQ(bitmap.GetWidth(), 5);
    EXPECT_EQ(bitmap.GetHeight(), 3);
    // Has to stop the test, because a pixel is written through this pointer below.
    ASSERT_NE(bitmap.GetPixels(), nullptr);
    EXPECT_EQ(bitmap.GetClipRectangle(), (YRectangle{0, 0, 4, 2}));
    // The same size keeps the storage; a size of 0 leaves it empty; no bitmap
    // is no failure.
    bitmap.GetPixels()[7] = YColor{1, 2, 3, 4};
    YDrawerToYBitmap::CreateBitmap(&bitmap, YSize{5, 3});
    // Pixels lie row after row without gaps: index 7 in a bitmap 5 wide is 1 * 5 + 2, so column 2
    // of row 1.
    EXPECT_TRUE(SameColor(bitmap.GetColor(2, 1), YColor{1, 2, 3, 4}));
    YDrawerToYBitmap::CreateBitmap(&bitmap, YSize{0, 3});
    EXPECT_TRUE(bitmap.IsEmpty());
    YDrawerToYBitmap::CreateBitmap(nullptr, YSize{5, 3});
}

TEST(YPatternFills, LeaveAPanelToLookAt)
{
    // A 16 x 16 tile of a lit corner, laid over a panel and blended at half
    // strength over a second one.
    YBitmap tile;
    Paint(tile, 16, 16,
          [](int x, int y)
          {
              // The lit edge is tested first, so the corners (15, 0) and (0, 15) come out at 200
              // and not at 40.
              const uint8_t v = uint8_t(x == 0 || y == 0 ? 200 : (x == 15 || y == 15 ? 40 : 110));
              return YColor{uint8_t(v / 2), uint8_t(v * 3 / 4), v, 255};
          });
    YBitmap panel;
    Paint(panel, 200, 100, [](int x, int) { return YColor{uint8_t(x), 60, 30, 255}; });
    // The field is 90 pixels wide and high, so five whole tiles fit each way and a sixth is cut
    // after 10 pixels.
    PatBlt(panel, YRectangle{5, 5, 94, 94}, &tile, YRectangle{0, 0, 15, 15}, 255, Op::Copy);
    PatBlt(panel, YRectangle{105, 5, 194, 94}, &tile, YRectangle{0, 0, 15, 15}, 128,
           Op::Alphablend);
    WriteArtefact(panel, "pattern-panel.png");
    // The field's corner must show the tile's first pixel unchanged, as it is copied at alpha 255.
    EXPECT_TRUE(SameColor(panel.GetColor(5, 5), tile.GetColor(0, 0)));
}
} // namespace
