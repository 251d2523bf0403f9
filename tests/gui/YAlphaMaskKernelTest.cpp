/*
 * Checks drawing through alpha masks against a plain reference model that keeps coverage as one
 * flat byte array and runs as a vector. The worked tests build small masks by hand and compare
 * what each pixel was handed with a written-out grid or map. The random tests fill the tiled mask
 * and its model from the same draws, draw both with the same clip, rectangle and mask point, and
 * compare the results. A mask without a run list is drawn in full, one with a list only where the
 * list says. Drawing goes through the drawer, except for inverted coverage, which is asked of the
 * kernel directly.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

#include "foundation/YMemory.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/images/YAlphaMask.h"
#include "gui/kernels/YAlphaMaskKernels.h"
#include "tests/gui/RendererTestSupport.h"

namespace
{
using Op = YColorOp;

// A mask and the reference's copy of it, made from the same draws: each
// tile uniform or with a block of its own bytes. Block bytes beyond the
// mask's size are set too (to 255): no drawing may read them.
struct MaskPair
{
    YAlphaMask mask;
    Model::Mask model;
};

// One tile in four on average is all 0, one is all 255, one has a random uniform value and one has
// a block. The model starts without a run list, so a test that wants runs must add them afterwards
// through SetRuns or BuildSpans.
void MakeMask(MaskPair& pair, int32_t width, int32_t height, Draws& draws)
{
    pair.mask.SetSize(width, height);
    pair.model = Model::Mask{width, height, std::vector<uint8_t>(size_t(width) * size_t(height)), false, {}};
    constexpr int32_t Size = YAlphaMaskTile::Size;
    for (int32_t ty = 0; ty < pair.mask.GetTilesDown(); ++ty)
    {
        for (int32_t tx = 0; tx < pair.mask.GetTilesAcross(); ++tx)
        {
            // Tiles lie row by row, so tile (tx, ty) is at ty * tilesAcross + tx.
            YAlphaMaskTile& tile = pair.mask.GetTiles()[ty * pair.mask.GetTilesAcross() + tx];
            const int kind = draws.Int(0, 3);
            const uint8_t uniform = kind == 0 ? 0 : (kind == 1 ? 255 : draws.Byte());
            uint8_t* block = kind == 3 ? tile.MakeBlock() : nullptr;
            // A tile with a block gets a random value as well, so a reader that took the value in
            // place of the block would differ from the model.
            tile.value = uniform;
            for (int32_t py = 0; py < Size; ++py)
            {
                for (int32_t px = 0; px < Size; ++px)
                {
                    const int32_t x = tx * Size + px;
                    const int32_t y = ty * Size + py;
                    // The last tile in a row or column can reach past the mask when the size is no
                    // multiple of the tile size. The model has no place for those pixels, so they
                    // must be kept out of its array.
                    const bool inside = x < width && y < height;
                    // Blocks with runs of zero, so that the runs are many.
                    const uint8_t k = !inside ? 255 : (draws.Int(0, 2) == 0 ? 0 : draws.EdgyByte());
                    if (block != nullptr)
                        block[py * Size + px] = k;
                    // The model stores what a reader should see: the block's byte where there is a
                    // block, the tile's value elsewhere.
                    if (inside)
                        pair.model.coverage[size_t(y) * size_t(width) + size_t(x)] =
                            block != nullptr ? k : uniform;
                }
            }
        }
    }
}

// Gives the mask and the model the same list, which need not cover all the coverage in the tiles.
// An empty vector still leaves the mask with a list, and that means drawing nothing, not drawing
// in full.
void SetRuns(MaskPair& pair, const std::vector<Model::Run>& runs)
{
    YList<YAlphaMaskSpan>& spans = pair.mask.MakeSpans();
    // MakeSpans may hand back a list that is already filled, so it is emptied before the runs are
    // added.
    spans.FreeStorage();
    for (const Model::Run& run : runs)
        spans.Add(YAlphaMaskSpan{int32_t(run.y), int32_t(run.first), int32_t(run.last)});
    pair.model.hasRuns = true;
    pair.model.runs = runs;
}

// A missing list and an empty one both come back as an empty vector. Tests that must tell them
// apart look at GetSpans themselves.
std::vector<Model::Run> SpansOf(const YAlphaMask& mask)
{
    std::vector<Model::Run> runs;
    if (mask.GetSpans() != nullptr)
    {
        for (const YAlphaMaskSpan& s : *mask.GetSpans())
            runs.push_back(Model::Run{s.y, s.first, s.last});
    }
    return runs;
}

// The returned function holds the mask by reference, so the mask must outlive it and is read as it
// is at the time of drawing. The rectangle and mask point are held by value.
DrawShape ThroughMask(YAlphaMask& mask, YRectangle r, YPoint maskPoint)
{
    return [&mask, r, maskPoint](YBitmap& target, Op mode, const YColor& colour)
    {
        YDrawerToYBitmap drawer;
        drawer.SetTargetBitmap(&target);
        drawer.AlphaMask(r, &mask, maskPoint, colour, mode);
    };
}

// A mask whose column x has coverage 10 * (x + 1), all rows alike.
void Columns(YAlphaMask& mask, int32_t width, int32_t height)
{
    // The byte holds the coverage up to a width of 25, whose last column has 250; one column more
    // would wrap 260 to 4.
    mask.SetSize(width, height);
    for (int32_t y = 0; y < height; ++y)
    {
        for (int32_t x = 0; x < width; ++x)
            mask.SetCoverage(x, y, uint8_t(10 * (x + 1)));
    }
}

TEST(YAlphaMaskDrawing, PlaceTheMaskPointAtTheCornerAndCutToTheMask)
{
    YAlphaMask mask;
    Columns(mask, 5, 2);
    // Rectangles include their right and bottom edges, so this covers the full 24 x 6 target used
    // below.
    const YRectangle whole{0, 0, 23, 5};
    const struct
    {
        const char* name;
        YRectangle r;
        YPoint maskPoint;
        YRectangle clip;
        // One string for each target row from the top, one entry for each column, with a dot for a
        // pixel that gets nothing. Rows and columns left out get nothing either. In the first case
        // the rectangle starts at column 10 and the mask point is -3, so mask column 0 lands at 10
        // + 3 = 13, after thirteen dots.
        std::initializer_list<const char*> grid;
    } cases[] = {
        {"a mask point left of the mask moves the first column right",
         {10, 1, 22, 4}, {-3, 0}, whole,
         {".", ". . . . . . . . . . . . . 10 20 30 40 50",
          ". . . . . . . . . . . . . 10 20 30 40 50"}},
        {"a mask point above the mask moves the first row down", {0, 0, 9, 4}, {1, -2}, whole,
         {".", ".", "20 30 40 50", "20 30 40 50"}},
        {"wider and taller rectangles are cut at the mask's last column and row", {2, 2, 30, 30},
         {0, 0}, whole, {".", ".", ". . 10 20 30 40 50", ". . 10 20 30 40 50"}},
        {"the clip moves the mask point with the corner", {0, 0, 20, 20}, {0, 0},
         YRectangle{2, 1, 3, 5}, {".", ". . 30 40"}},
        {"an inverted rectangle draws nothing though the clip would mend it", {5, 0, 4, 1},
         {0, 0}, YRectangle{0, 0, 4, 1}, {}},
        {"a mask point at the mask's width draws nothing", {0, 0, 9, 1}, {5, 0}, whole, {}},
        {"a mask point beyond its height draws nothing", {0, 0, 9, 1}, {0, 2}, whole, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(DrawsCoverage(ThroughMask(mask, c.r, c.maskPoint), 24, 6, c.clip,
                                  CoverageGrid(c.grid)));
    }
}

TEST(YAlphaMaskDrawing, VisitOnlyTheRunsOfAMaskThatHasThem)
{
    YAlphaMask mask;
    mask.SetSize(40, 8);
    for (int32_t x : {3, 4, 5, 6, 7})
        mask.SetCoverage(x, 5, 200);
    // Columns 8 to 19 stay 0, which splits row 5 into two runs. This one reaches the mask's last
    // column, so the run must be closed by the end of the row and not by a zero.
    for (int32_t x = 20; x < 40; ++x)
        mask.SetCoverage(x, 5, uint8_t(x));
    mask.SetCoverage(39, 7, 1);
    mask.BuildSpans();
    EXPECT_EQ(SpansOf(mask),
              (std::vector<Model::Run>{{5, 3, 7}, {5, 20, 39}, {7, 39, 39}}));
    // Only the run pixels are handed over; without the list every pixel is,
    // coverage 0 included.
    const YRectangle r{0, 0, 39, 7};
    CoverageMap expected;
    for (int32_t x : {3, 4, 5, 6, 7})
        expected[{x, 5}] = {200};
    for (int32_t x = 20; x < 40; ++x)
        expected[{x, 5}] = {x};
    expected[{39, 7}] = {1};
    EXPECT_TRUE(DrawsCoverage(ThroughMask(mask, r, {}), 40, 8, r, expected));
    // Without the list the same tiles are drawn in full, so the expectation grows from 26 pixels
    // to all 320.
    mask.FreeSpans();
    for (int32_t y = 0; y < 8; ++y)
    {
        for (int32_t x = 0; x < 40; ++x)
            expected[{x, y}] = {mask.GetCoverage(x, y)};
    }
    EXPECT_TRUE(DrawsCoverage(ThroughMask(mask, r, {}), 40, 8, r, expected));
    // An empty list draws nothing, whatever the tiles hold; so does a mask
    // of height 0, whose list is empty, not missing.
    mask.MakeSpans();
    EXPECT_TRUE(DrawsCoverage(ThroughMask(mask, r, {}), 40, 8, r, {}));
    YAlphaMask flat;
    flat.SetSize(40, 0);
    flat.BuildSpans();
    ASSERT_NE(flat.GetSpans(), nullptr);
    EXPECT_EQ(flat.GetSpans()->Count(), 0);
}

// Number of allocations that may still succeed before one fails; below zero none fails.
std::atomic<int> s_allocationsLeft{-1};

// True for exactly the call that finds the counter at 0. With a count of 2, two calls pass, the
// third fails, and later ones pass again because the counter has gone negative.
bool FailAfterCount(uint64_t)
{
    return s_allocationsLeft.fetch_sub(1) == 0;
}

TEST(YAlphaMaskDrawing, BuildRunsThatMatchARowByRowScan)
{
    Draws draws(149);
    // Sizes start at 0, so masks without any pixel are scanned too.
    for (int i = 0; i < 60; ++i)
    {
        MaskPair pair;
        MakeMask(pair, draws.Int(0, 40), draws.Int(0, 40), draws);
        pair.mask.BuildSpans();
        ASSERT_EQ(SpansOf(pair.mask), Model::RunsOf(pair.model)) << i;
    }
    // A list that cannot grow is left empty: the mask then draws nothing
    // rather than part of a glyph.
    MaskPair pair;
    MakeMask(pair, 33, 20, draws);
    for (int n = 0; n < 4; ++n)
    {
        s_allocationsLeft = n;
        // The hook is in place only around BuildSpans and is put back before the checks, so their
        // own allocations neither fail nor use up the count.
        const YAllocationFailureHook previous = YSetAllocationFailureHook(FailAfterCount);
        pair.mask.BuildSpans();
        YSetAllocationFailureHook(previous);
        ASSERT_NE(pair.mask.GetSpans(), nullptr);
        // With no allocation allowed the list cannot hold a single run. For larger n the failure
        // may come later or not at all, so both an empty and a complete list are accepted, but
        // nothing between.
        if (n == 0)
        {
            EXPECT_EQ(pair.mask.GetSpans()->Count(), 0);
        }
        EXPECT_TRUE(pair.mask.GetSpans()->Count() == 0 ||
                    SpansOf(pair.mask) == Model::RunsOf(pair.model))
            << n;
    }
}

TEST(YAlphaMaskDrawing, MatchAPixelLoopOverTheTiles)
{
    // Random masks (uniform tiles, blocks, bytes beyond the size), with no
    // list, their own runs or a part of them, at random places, mask points
    // and clips, in every mode; the mask stays as it was.
    Draws draws(151);
    for (int i = 0; i < 150; ++i)
    {
        MaskPair pair;
        MakeMask(pair, draws.Int(1, 36), draws.Int(1, 36), draws);
        // The kind of list goes round in threes and the kind of clip in twos, so six rounds meet
        // each pairing.
        const int lists = i % 3;
        if (lists == 1)
            SetRuns(pair, Model::RunsOf(pair.model));
        if (lists == 2)
        {
            std::vector<Model::Run> some;
            for (const Model::Run& run : Model::RunsOf(pair.model))
            {
                // Runs left out still have coverage in the tiles, so drawing that looked at the
                // tiles alone would paint too much.
                if (draws.Int(0, 1) == 0)
                    some.push_back(run);
            }
            SetRuns(pair, some);
        }
        // Left can lie right of right, and top below bottom, so inverted rectangles come up as
        // well.
        const YRectangle r{draws.Int(-10, 20), draws.Int(-10, 20), draws.Int(-5, 40),
                           draws.Int(-5, 40)};
        const YPoint maskPoint{draws.Int(-12, 12), draws.Int(-12, 12)};
        const YRectangle clip = i % 2 == 0 ? YRectangle{0, 0, 31, 31}
                                           : YRectangle{draws.Int(0, 12), draws.Int(0, 12),
                                                        draws.Int(-1, 31), draws.Int(-1, 31)};
        SCOPED_TRACE("mask " + std::to_string(pair.model.width) + " x " +
                     std::to_string(pair.model.height) + " lists " + std::to_string(lists) +
                     " at " + DescribeRectangle(r) + " from " + std::to_string(maskPoint.x) +
                     ", " + std::to_string(maskPoint.y) + " clip " + DescribeRectangle(clip));
        ASSERT_TRUE(DrawsCoverage(ThroughMask(pair.mask, r, maskPoint), 32, 32, clip,
                                  CoverageOf(Model::MaskDraw(clip, pair.model, r, maskPoint, false)),
                                  uint32_t(i)));
        for (int32_t y = 0; y < pair.model.height; ++y)
        {
            for (int32_t x = 0; x < pair.model.width; ++x)
                ASSERT_EQ(pair.mask.GetCoverage(x, y), pair.model.At(x, y));
        }
        if (lists > 0)
        {
            ASSERT_EQ(SpansOf(pair.mask), pair.model.runs);
        }

        // The kernel's inverted coverage, which the drawer never asks for.
        const Op mode = DrawingModes[draws.Int(0, 15)];
        const YColor colour = draws.Colour();
        YBitmap target;
        RandomPicture(target, 32, 32, draws);
        target.SetClipRectangle(clip);
        Model::Picture expected = Model::Of(target);
        Model::Apply(expected, Model::MaskDraw(clip, pair.model, r, maskPoint, true), int(mode),
                     colour);
        // r is const and also served the model, so the kernel is given a rectangle of its own.
        YRectangle copy = r;
        // The mode is known only at run time but the kernel takes it as a template argument;
        // YWithColorOp calls the lambda with the matching one.
        YWithColorOp(mode,
                     [&]<YColorOp Mode>() {
                         YPixelKernel<YDrawOperation::AlphaMask, Mode>::Draw(
                             target, copy, pair.mask, maskPoint, colour, true);
                     });
        ASSERT_TRUE(SamePixels(target, expected)) << ModeName(mode);
    }
}

TEST(YAlphaMaskDrawing, DrawNothingWithoutAMaskOrAMode)
{
    YAlphaMask mask;
    Columns(mask, 4, 4);
    YBitmap bitmap(YSize{6, 6});
    // Taken once before the three calls, so a change made by any of them shows at the end. The
    // mask has coverage 10 to 40 in its columns, so a call that did draw would leave a trace.
    const Model::Picture before = Model::Of(bitmap);
    YDrawerToYBitmap drawer;
    drawer.SetTargetBitmap(&bitmap);
    drawer.AlphaMask(YRectangle{0, 0, 5, 5}, nullptr, {}, YColor{1, 2, 3, 255}, Op::Copy);
    drawer.AlphaMask(YRectangle{0, 0, 5, 5}, &mask, {}, YColor{1, 2, 3, 255}, Op::None);
    drawer.AlphaMask(YRectangle{0, 0, 5, 5}, &mask, {}, YColor{1, 2, 3, 255}, YColorOp(17));
    EXPECT_TRUE(SamePixels(bitmap, before));
}
} // namespace
