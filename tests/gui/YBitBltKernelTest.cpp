/*
 * Checks copying one bitmap onto another in each drawing mode, with clipping on both the target
 * and the source side. A table of worked cases pins which source pixel lands where and how the
 * rectangle is narrowed. Random cases then compare whole pictures with the reference model, and
 * clipped drawing with unclipped drawing. The last test fixes the result when source and target
 * are the same bitmap, where the order in which pixels are visited shows.
 */
#include <gtest/gtest.h>

#include "gui/kernels/YBitBltKernels.h"
#include "tests/gui/RendererTestSupport.h"

namespace
{
using Op = YColorOp;

// The rectangle is passed by reference and comes back cut to what was drawn, so callers that need
// the first one must pass a copy. Of the colour only the alpha should matter for this operation;
// the 7s are there to show up if a channel were used.
void BitBlt(Op mode, YBitmap& target, YRectangle& r, const YBitmap& source, YPoint from,
            uint8_t alpha)
{
    YDrawWithColorOp<YDrawOperation::BitBlt>(mode, target, r, source, from, YColor{7, 7, 7, alpha});
}

// Source pixel (x, y) is (x, y, 100, 200 - x).
void Numbered(YBitmap& source, int32_t width, int32_t height)
{
    // Blue to alpha are the four numbers in order. The third is 100 in every pixel, so a drawn
    // pixel can never be mistaken for an untouched one, which is all 0.
    Paint(source, width, height,
          [](int x, int y) {
              return YColor{uint8_t(x), uint8_t(y), 100, uint8_t(200 - x)};
          });
}

TEST(YBitBltKernels, ClipTheRectangleAndMoveTheSourceWithIt)
{
    // Copy at alpha 255 is an exact copy, so every drawn pixel shows which
    // source pixel landed there.
    const struct
    {
        const char* name;
        // Both rectangles include their right and bottom edges, so {5, 5, 5, 5} is one pixel and
        // {5, 5, 4, 4} is empty.
        YRectangle clip;
        YRectangle rectangle;
        YSize source;
        // The source pixel meant for the rectangle's top left corner. It may lie outside the
        // source: from x = -3 the first three columns have no source pixel, so drawing starts
        // three columns further right at source column 0.
        YPoint from;
        YRectangle drawn; // empty: nothing
        YPoint drawnFrom; // the source pixel at the drawn rectangle's corner
    } cases[] = {
        {"inside", {0, 0, 19, 11}, {2, 1, 4, 3}, {8, 10}, {1, 2}, {2, 1, 4, 3}, {1, 2}},
        {"source point (-3, 0): columns 3 to 9 from source 0 to 6",
         {0, 0, 19, 11},
         {0, 0, 9, 9},
         {8, 10},
         {-3, 0},
         {3, 0, 9, 9},
         {0, 0}},
        {"source point (-3, 0) at column 10 starts at 13",
         {0, 0, 19, 11},
         {10, 0, 19, 3},
         {20, 10},
         {-3, 0},
         {13, 0, 19, 3},
         {0, 0}},
        {"a 20-wide source from x 15 gives columns 0 to 4",
         {0, 0, 19, 11},
         {0, 0, 9, 0},
         {20, 10},
         {15, 0},
         {0, 0, 4, 0},
         {15, 0}},
        {"taller than the source stops at its last row",
         {0, 0, 19, 11},
         {0, 0, 1, 11},
         {8, 10},
         {0, 7},
         {0, 0, 1, 2},
         {0, 7}},
        {"left of and above the clip takes the source further on",
         {4, 2, 15, 9},
         {0, 0, 7, 5},
         {8, 10},
         {0, 0},
         {4, 2, 7, 5},
         {4, 2}},
        {"one pixel", {0, 0, 19, 11}, {5, 5, 5, 5}, {8, 10}, {7, 9}, {5, 5, 5, 5}, {7, 9}},
        {"source point at the source's width",
         {0, 0, 19, 11},
         {0, 0, 5, 5},
         {8, 10},
         {8, 0},
         {},
         {}},
        {"source point beyond the source's height",
         {0, 0, 19, 11},
         {0, 0, 5, 5},
         {8, 10},
         {0, 12},
         {},
         {}},
        {"inverted rectangle", {0, 0, 19, 11}, {5, 0, 4, 3}, {8, 10}, {0, 0}, {}, {}},
        {"wholly outside the clip", {0, 0, 9, 9}, {12, 0, 19, 3}, {8, 10}, {0, 0}, {}, {}},
        {"empty clip", {5, 5, 4, 4}, {0, 0, 19, 11}, {8, 10}, {0, 0}, {}, {}},
        {"far-away rectangle",
         {0, 0, 19, 11},
         {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
         {8, 10},
         {INT32_MAX, 0},
         {},
         {}},
        {"far-away source point",
         {0, 0, 19, 11},
         {0, 0, 19, 11},
         {8, 10},
         {INT32_MIN, INT32_MIN},
         {},
         {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        YBitmap source;
        Numbered(source, c.source.width, c.source.height);
        YBitmap target(YSize{20, 12});
        target.SetClipRectangle(c.clip);
        // BitBlt narrows this copy, and the table entry stays as the input.
        YRectangle r = c.rectangle;
        BitBlt(Op::Copy, target, r, source, c.from, 255);
        // When nothing is drawn the rectangle that comes back is not pinned down; only the pixels
        // are checked.
        if (!c.drawn.IsEmpty())
        {
            EXPECT_EQ(r, c.drawn) << DescribeRectangle(r);
        }
        for (int y = 0; y < 12; ++y)
        {
            for (int x = 0; x < 20; ++x)
            {
                // Pixels outside the drawn rectangle must still have the value of a new bitmap.
                YColor expected{};
                // The step from the drawn corner is the same in both bitmaps. With the drawn
                // rectangle at column 13 and its source at 0, target column 15 must show source
                // column 2.
                if (c.drawn.Contains(x, y))
                    expected = source.GetColor(c.drawnFrom.x + x - c.drawn.left,
                                               c.drawnFrom.y + y - c.drawn.top);
                ASSERT_TRUE(SameColor(target.GetColor(x, y), expected)) << x << ", " << y;
            }
        }
    }
}

TEST(YBitBltKernels, EveryModeMatchesTheReference)
{
    for (Op mode : DrawingModes)
    {
        SCOPED_TRACE(ModeName(mode));
        // Each mode has its own fixed seed, so a failing case number comes back on the next run.
        Draws draws(uint32_t(mode) * 104729u);
        for (int i = 0; i < 300; ++i)
        {
            YBitmap target;
            RandomPicture(target, draws.Int(1, 24), draws.Int(1, 24), draws);
            YBitmap source;
            RandomPicture(source, draws.Int(1, 24), draws.Int(1, 24), draws);
            int32_t w = target.GetWidth(), h = target.GetHeight();
            // The clip may begin before the bitmap, end beyond it or be inverted. The model is
            // therefore given the clip as the bitmap reports it after SetClipRectangle, not these
            // raw numbers.
            YRectangle clip{draws.Int(-3, w), draws.Int(-3, h), draws.Int(-1, w + 3),
                            draws.Int(-1, h + 3)};
            target.SetClipRectangle(clip);
            YRectangle r{draws.Int(-10, w + 4), draws.Int(-10, h + 4), 0, 0};
            // An offset of 0 gives one column, while -1 and -2 give an inverted rectangle.
            r.right = r.left + draws.Int(-2, 30);
            r.bottom = r.top + draws.Int(-2, 30);
            YPoint from{draws.Int(-10, source.GetWidth() + 2),
                        draws.Int(-10, source.GetHeight() + 2)};
            uint8_t alpha = draws.EdgyByte();

            Model::Picture expected = Model::Of(target);
            // Serves twice: as the model's source and as the record that the source was left
            // alone.
            Model::Picture sourceBefore = Model::Of(source);
            Model::BitBlt(expected, target.GetClipRectangle(), &sourceBefore, r, from, int(mode),
                          alpha);
            // r itself is kept for the model and for the failure message.
            YRectangle narrowed = r;
            BitBlt(mode, target, narrowed, source, from, alpha);
            ASSERT_TRUE(SamePixels(target, expected))
                << "case " << i << ": rectangle " << DescribeRectangle(r) << " from " << from.x
                << ", " << from.y << " clip " << DescribeRectangle(target.GetClipRectangle());
            ASSERT_TRUE(SamePixels(source, sourceBefore)) << "the source changed";
            // Two opposite corners inside the clip are enough, since both shapes are rectangles.
            if (!narrowed.IsEmpty())
            {
                const YRectangle& c = target.GetClipRectangle();
                ASSERT_TRUE(c.Contains(narrowed.left, narrowed.top) &&
                            c.Contains(narrowed.right, narrowed.bottom))
                    << DescribeRectangle(narrowed);
            }
        }
    }
}

// Needs no reference model: the renderer is compared with itself. Inside the clip the clipped
// drawing must equal the full one, and outside it the picture from before.
TEST(YBitBltKernels, AClipMasksTheUnclippedDrawing)
{
    for (Op mode : DrawingModes)
    {
        SCOPED_TRACE(ModeName(mode));
        Draws draws(uint32_t(mode) + 31u);
        for (int i = 0; i < 40; ++i)
        {
            YBitmap original;
            RandomPicture(original, 16, 12, draws);
            YBitmap source;
            RandomPicture(source, 14, 10, draws);
            YRectangle r{draws.Int(-4, 10), draws.Int(-4, 8), draws.Int(2, 20), draws.Int(2, 16)};
            YPoint from{draws.Int(-3, 6), draws.Int(-3, 6)};
            // The left edge can come out right of the right edge. Such a clip contains no pixel,
            // so the whole picture must then stay as it was.
            YRectangle clip{draws.Int(0, 8), draws.Int(0, 6), draws.Int(4, 15), draws.Int(3, 11)};
            uint8_t alpha = draws.EdgyByte();

            // Both drawings start from equal pixels, as the modes that mix with the target depend
            // on what was there.
            YBitmap full;
            full.CopyFrom(original);
            YRectangle r1 = r;
            BitBlt(mode, full, r1, source, from, alpha);
            YBitmap clipped;
            clipped.CopyFrom(original);
            clipped.SetClipRectangle(clip);
            YRectangle r2 = r;
            BitBlt(mode, clipped, r2, source, from, alpha);
            for (int y = 0; y < 12; ++y)
            {
                for (int x = 0; x < 16; ++x)
                {
                    // This choice is the rule under test. A source point not moved along with the
                    // clipped corner would show here as a shifted picture.
                    const YBitmap& expected = clip.Contains(x, y) ? full : original;
                    ASSERT_TRUE(SameColor(clipped.GetColor(x, y), expected.GetColor(x, y)))
                        << "case " << i << " at " << x << ", " << y;
                }
            }
        }
    }
}

TEST(YBitBltKernels, AnOverlappingSourceInTheTargetReadsWhatTheCallWrote)
{
    // The same bitmap as source and target is walked without regard to
    // overlap: copying down and to the right smears the first rows and
    // columns, as the reference that reads each pixel just before writing.
    for (Op mode : {Op::Copy, Op::Alphablend, Op::AddAndOverflow, Op::Color})
    {
        SCOPED_TRACE(ModeName(mode));
        Draws draws(77);
        YBitmap bitmap;
        RandomPicture(bitmap, 12, 10, draws);
        Model::Picture expected = Model::Of(bitmap);
        // The model reads from the picture it writes to, so pixels already drawn feed the later
        // ones just as in the bitmap.
        Model::BitBlt(expected, bitmap.GetClipRectangle(), &expected, YRectangle{1, 1, 11, 9},
                      YPoint{0, 0}, int(mode), 200);
        YRectangle r{1, 1, 11, 9};
        BitBlt(mode, bitmap, r, bitmap, YPoint{0, 0}, 200);
        EXPECT_TRUE(SamePixels(bitmap, expected));
    }
    // Copy at alpha 255 down-right repeats the corner pixel along the
    // diagonal, where a copy read before writing would bring (2, 2) = 10.
    YBitmap strip;
    Paint(strip, 4, 4, [](int x, int y) { return GreyPixel(uint8_t(y * 4 + x)); });
    YRectangle r{1, 1, 3, 3};
    BitBlt(Op::Copy, strip, r, strip, YPoint{0, 0}, 255);
    // (3, 3) takes (2, 2), which had already taken (1, 1), which had taken (0, 0) = 0.
    EXPECT_EQ(strip.GetColor(3, 3).red, 0);
    // (2, 3) takes (1, 2), which had taken (0, 1) = 1 * 4 + 0 = 4; column 0 lies outside the
    // rectangle and keeps its value.
    EXPECT_EQ(strip.GetColor(2, 3).red, 4);
}
} // namespace
