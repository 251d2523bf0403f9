/*
 * Tests the span, outline and fill kernels for rectangles, then the YDrawerToYBitmap calls built
 * on them, gradients included. Span, Outline and Fill give the kernels one calling form with the
 * mode as a runtime value, so that a test can run through many modes. Expected results come from
 * hand-written coverage grids, from the Model reference, or from drawing the same thing by a
 * second route on a copy of the same picture. Two drawer subclasses override FillRectangle: one
 * records the strips a gradient asks for, the other only passes them on so that the two ways of
 * filling a gradient can be compared byte for byte.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/kernels/YRectangleKernels.h"
#include "gui/kernels/YSpanKernels.h"
#include "tests/gui/RendererTestSupport.h"

namespace
{
using Op = YColorOp;
constexpr auto Horizontal = YSpanOrientation::Horizontal;
constexpr auto Vertical = YSpanOrientation::Vertical;

template <YSpanOrientation Orientation>
void Span(YBitmap& target, Op mode, int32_t a, int32_t b, int32_t c, const YColor& colour)
{
    // The kernels take the mode as a template argument; YWithColorOp turns the runtime value into
    // one by calling the lambda with the matching Mode. The three numbers are x1, y, x2 for a
    // horizontal span and x, y1, y2 for a vertical one.
    YWithColorOp(mode, [&]<YColorOp Mode>()
                 { YSpanKernel<Orientation, Mode>::Draw(target, a, b, c, colour); });
}

void Outline(YBitmap& target, Op mode, YRectangle r, const YColor& colour)
{
    YDrawWithColorOp<YDrawOperation::Rectangle>(mode, target, r, colour);
}

// Takes the rectangle by value, because the fill kernel clips the one it is given in place; the
// caller's stays as it was.
void Fill(YBitmap& target, Op mode, YRectangle r, const YColor& colour)
{
    YDrawWithColorOp<YDrawOperation::FillRectangle>(mode, target, r, colour);
}

// Larger than the targets it is used with (9 by 9 and 6 by 5), so it cuts nothing off them.
const YRectangle Whole{0, 0, 99, 99};

// A rectangle shape of the kernels and its reference, checked on random
// clips inside a 12 x 10 target and random rectangles about them (inverted
// ones and ones outside the clip among them).
void CheckRandomRectangles(uint32_t seed, int count,
                           void (*draw)(YBitmap&, Op, YRectangle, const YColor&),
                           Model::Visits (*reference)(const YRectangle&, const YRectangle&))
{
    Draws draws(seed);
    for (int i = 0; i < count; ++i)
    {
        // The lower limits reach 5 and the upper ones start at 3, so some clips are inverted and
        // hold no pixel.
        const YRectangle clip{draws.Int(0, 5), draws.Int(0, 5), draws.Int(3, 11), draws.Int(3, 9)};
        const YRectangle r{draws.Int(-3, 14), draws.Int(-3, 12), draws.Int(-3, 14),
                           draws.Int(-3, 12)};
        SCOPED_TRACE(DescribeRectangle(r) + " clip " + DescribeRectangle(clip));
        // The reference takes the clip first and then the rectangle, and both sides get the same r
        // with its corners in whatever order they were drawn.
        EXPECT_TRUE(DrawsCoverage([&](YBitmap& target, Op mode, const YColor& colour)
                                  { draw(target, mode, r, colour); },
                                  12, 10, clip, CoverageOf(reference(clip, r)), uint32_t(i)));
    }
}

TEST(YSpanKernels, DrawTheirRunInEitherOrderClampedToTheClip)
{
    const YRectangle clip{2, 1, 12, 6};
    const struct
    {
        const char* name;
        bool horizontal;
        int32_t a, b, c;     // x1, y, x2 or x, y1, y2
        // The run after clamping, both ends included. Columns -5 to 6 under a clip from 2 to 12
        // become 2 to 6; a span that misses the clip is written as 1, 0.
        int32_t first, last; // the run drawn along the span, first > last: none
    } cases[] = {
        {"columns 10 back to 3", true, 10, 3, 3, 3, 10},
        {"columns 3 to 10", true, 3, 3, 10, 3, 10},
        {"a row above the clip", true, 0, 0, 13, 1, 0},
        {"a row below the clip", true, 0, 7, 13, 1, 0},
        {"from left of the clip to inside it", true, -5, 2, 6, 2, 6},
        {"the whole coordinate range", true, INT_MIN, 4, INT_MAX, 2, 12},
        {"one pixel", true, 5, 5, 5, 5, 5},
        {"one pixel left of the clip", true, 1, 5, 1, 1, 0},
        {"rows 6 back to 0", false, 4, 6, 0, 1, 6},
        {"a column left of the clip", false, 1, 0, 7, 1, 0},
        {"a column right of the clip", false, 13, 0, 7, 1, 0},
        {"from below the clip upwards", false, 12, INT_MAX, 3, 3, 6},
        {"one pixel of a column", false, 7, 2, 2, 2, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CoverageMap expected;
        // With first above last the loop does not run, and the empty map demands that the target
        // stays unchanged. The fixed coordinate is the row for a horizontal span and the column
        // for a vertical one.
        for (int64_t i = c.first; i <= c.last; ++i)
            expected[c.horizontal ? std::make_pair(i, int64_t(c.b))
                                  : std::make_pair(int64_t(c.a), i)] = {255};
        EXPECT_TRUE(DrawsCoverage(
            [&](YBitmap& target, Op mode, const YColor& colour)
            {
                if (c.horizontal)
                    Span<Horizontal>(target, mode, c.a, c.b, c.c, colour);
                else
                    Span<Vertical>(target, mode, c.a, c.b, c.c, colour);
            },
            14, 8, clip, expected));
    }
}

TEST(YSpanKernels, WeighTheColourByItsAlphaAlone)
{
    // At full coverage the weight is the colour's alpha, so an opaque
    // Alphablend still mixes (a channel c lands on c - 1) and a transparent
    // one lowers the pixel by one, as the shift by 8 does.
    const struct
    {
        const char* name;
        Op mode;
        // A channel becomes (c * alpha + t * (255 - alpha)) >> 8 under Alphablend. Opaque, 200
        // gives 200 * 255 >> 8 = 199 and 1 gives 0; at alpha 0, a pixel of 100 gives 100 * 255 >>
        // 8 = 99 and 255 gives 254. The pixel's own alpha of 7 stays.
        YColor colour, before, after;
    } cases[] = {
        {"opaque Alphablend", Op::Alphablend, {200, 1, 0, 255}, {100, 100, 100, 7}, {199, 0, 0, 7}},
        {"opaque Overlay onto a transparent pixel",
         Op::Overlay,
         {200, 1, 0, 255},
         {9, 9, 9, 0},
         {200, 1, 0, 255}},
        {"transparent Add", Op::Add, {255, 255, 255, 0}, {100, 0, 255, 7}, {100, 0, 255, 7}},
        {"transparent Subtract",
         Op::Subtract,
         {255, 255, 255, 0},
         {100, 0, 255, 7},
         {100, 0, 255, 7}},
        {"transparent Alphablend",
         Op::Alphablend,
         {255, 255, 255, 0},
         {100, 0, 255, 7},
         {99, 0, 254, 7}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        YBitmap target;
        Paint(target, 3, 3, [&](int, int) { return c.before; });
        Span<Horizontal>(target, c.mode, 0, 1, 2, c.colour);
        // This span covers only pixel (1, 0), clear of the row drawn above, so no pixel is
        // combined twice and both can be held against the same result.
        Span<Vertical>(target, c.mode, 1, 0, 0, c.colour);
        EXPECT_TRUE(SameColor(target.GetColor(2, 1), c.after)) << Describe(target.GetColor(2, 1));
        EXPECT_TRUE(SameColor(target.GetColor(1, 0), c.after)) << Describe(target.GetColor(1, 0));
        // Row 2 lies outside both spans and must keep its colour.
        EXPECT_TRUE(SameColor(target.GetColor(1, 2), c.before));
    }
}

TEST(YRectangleOutlines, DrawTheRowsThenTheColumnsBetweenThem)
{
    const struct
    {
        const char* name;
        YRectangle clip;
        YRectangle r;
        // In the grids a dot is an untouched pixel, 255 a pixel combined once at full coverage,
        // and 255+255 one combined twice. The doubles matter: where top and bottom row, or left
        // and right column, fall together, a blending mode is applied to the pixel twice. The 4 by
        // 6 outline has two rows of 4 and two columns of 4 inner pixels, 16 in all, because the
        // columns leave out the corners.
        CoverageMap expected;
    } cases[] = {
        {"4 by 6: sixteen pixels, each once",
         Whole,
         {1, 1, 4, 6},
         CoverageGrid({
             ". .   .   .   .   .",
             ". 255 255 255 255 .",
             ". 255 .   .   255 .",
             ". 255 .   .   255 .",
             ". 255 .   .   255 .",
             ". 255 .   .   255 .",
             ". 255 255 255 255 .",
             ". .   .   .   .   .",
         })},
        {"1 by 1: top and bottom row on one pixel",
         Whole,
         {2, 2, 2, 2},
         CoverageGrid({
             ". . .       .",
             ". . .       .",
             ". . 255+255 .",
             ". . .       .",
         })},
        {"one row high: the row twice, nothing above or below",
         Whole,
         {1, 2, 4, 2},
         CoverageGrid({
             ". .       .       .       .       .",
             ". .       .       .       .       .",
             ". 255+255 255+255 255+255 255+255 .",
             ". .       .       .       .       .",
         })},
        {"two rows high: no columns",
         Whole,
         {1, 1, 3, 2},
         CoverageGrid({
             ". .   .   .   .",
             ". 255 255 255 .",
             ". 255 255 255 .",
             ". .   .   .   .",
         })},
        {"three rows high: one-pixel columns",
         Whole,
         {1, 1, 3, 3},
         CoverageGrid({
             ". .   .   .   .",
             ". 255 255 255 .",
             ". 255 .   255 .",
             ". 255 255 255 .",
             ". .   .   .   .",
         })},
        {"one column wide: the inner pixels twice",
         Whole,
         {2, 1, 2, 4},
         CoverageGrid({
             ". . .       .",
             ". . 255     .",
             ". . 255+255 .",
             ". . 255+255 .",
             ". . 255     .",
             ". . .       .",
         })},
        {"corners out of order",
         Whole,
         {4, 3, 1, 1},
         CoverageGrid({
             ". .   .   .   .   .",
             ". 255 255 255 255 .",
             ". 255 .   .   255 .",
             ". 255 255 255 255 .",
             ". .   .   .   .   .",
         })},
        {"edges outside the clip are left out whole, the others clipped",
         {2, 2, 6, 6},
         {1, 3, 7, 5},
         CoverageGrid({
             ". . .   .   .   .   .   .",
             ". . .   .   .   .   .   .",
             ". . .   .   .   .   .   .",
             ". . 255 255 255 255 255 .",
             ". . .   .   .   .   .   .",
             ". . 255 255 255 255 255 .",
             ". . .   .   .   .   .   .",
         })},
        {"larger than the clip on every side", {2, 2, 5, 5}, {1, 1, 6, 6}, CoverageMap{}},
        {"rows at the ends of the coordinate range",
         {0, 0, 4, 3},
         {1, INT_MIN, 3, INT_MAX},
         CoverageGrid({
             ". 255 . 255",
             ". 255 . 255",
             ". 255 . 255",
             ". 255 . 255",
         })},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The case's rectangle is passed with its corners as written, since putting them in order
        // is the kernel's part.
        EXPECT_TRUE(DrawsCoverage([&](YBitmap& target, Op mode, const YColor& colour)
                                  { Outline(target, mode, c.r, colour); },
                                  9, 9, c.clip, c.expected));
    }
}

TEST(YRectangleOutlines, MatchTheReferenceOnRandomRectangles)
{
    // Random corners reach shapes the table above does not list, such as outlines partly cut by an
    // inverted clip.
    CheckRandomRectangles(41, 60, Outline, Model::Outline);
}

TEST(YRectangleFills, CoverTheClippedRectangleOnce)
{
    const struct
    {
        const char* name;
        YRectangle clip;
        YRectangle r;
        // Each side is clamped on its own, with no reset for an empty result: {5, 0, 7, 7} under
        // the clip {1, 1, 3, 2} becomes {5, 1, 3, 2}, whose left above right means nothing to
        // fill.
        YRectangle clipped; // what the kernel leaves in its copy
        CoverageMap expected;
    } cases[] = {
        {"one pixel", Whole, {2, 1, 2, 1}, {2, 1, 2, 1}, CoverageGrid({". . .", ". . 255"})},
        {"right one left of left", Whole, {3, 1, 2, 4}, {3, 1, 2, 4}, CoverageMap{}},
        {"bottom one above top", Whole, {1, 3, 4, 2}, {1, 3, 4, 2}, CoverageMap{}},
        {"beyond the clip on every side: the clip, last row and column included",
         {1, 1, 3, 2},
         {INT_MIN, -5, INT_MAX, 40},
         {1, 1, 3, 2},
         CoverageGrid({
             ". .   .   .   .",
             ". 255 255 255 .",
             ". 255 255 255 .",
             ". .   .   .   .",
         })},
        {"wholly outside the clip", {1, 1, 3, 2}, {5, 0, 7, 7}, {5, 1, 3, 2}, CoverageMap{}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(DrawsCoverage([&](YBitmap& target, Op mode, const YColor& colour)
                                  { Fill(target, mode, c.r, colour); },
                                  6, 5, c.clip, c.expected));
        YBitmap target(YSize{6, 5});
        target.SetClipRectangle(c.clip);
        for (Op mode : DrawingModes)
        {
            // Calls the kernel directly rather than through Fill, whose by-value parameter would
            // hide the clipping done to the rectangle. The copy is made anew for each mode, or the
            // second one would start from a clipped rectangle.
            YRectangle copy = c.r;
            YDrawWithColorOp<YDrawOperation::FillRectangle>(mode, target, copy, YColor{});
            EXPECT_EQ(copy, c.clipped) << ModeName(mode);
        }
    }
    CheckRandomRectangles(43, 40, Fill, Model::Fill);
}

TEST(YRectangleShapes, WithAClipEqualTheWholeDrawingCutToTheClip)
{
    // Fills, outlines and spans do not depend on the clip beyond being cut by
    // it: drawn with a clip, they equal the drawing without one inside the
    // clip, and leave the rest.
    Draws draws(47);
    // The shape is i % 4, so each of the four gets 20 rounds.
    for (int i = 0; i < 80; ++i)
    {
        const YRectangle clip{draws.Int(0, 6), draws.Int(0, 6), draws.Int(2, 13), draws.Int(2, 11)};
        const YRectangle r{draws.Int(-4, 17), draws.Int(-4, 15), draws.Int(-4, 17),
                           draws.Int(-4, 15)};
        const Op mode = DrawingModes[draws.Int(0, 15)];
        const YColor colour = draws.Colour();
        const int shape = i % 4;
        // Shared by both bitmaps, so they get the same shape, mode and colour and differ in their
        // clip alone. The vertical span uses the rectangle's left, top and bottom, and its right
        // side plays no part.
        auto draw = [&](YBitmap& target)
        {
            if (shape == 0)
                Fill(target, mode, r, colour);
            else if (shape == 1)
                Outline(target, mode, r, colour);
            else if (shape == 2)
                Span<Horizontal>(target, mode, r.left, r.top, r.right, colour);
            else
                Span<Vertical>(target, mode, r.left, r.top, r.bottom, colour);
        };
        YBitmap whole;
        RandomPicture(whole, 14, 12, draws);
        YBitmap clipped;
        clipped.CopyFrom(whole);
        // Taken before either drawing, as the whole bitmap is about to be painted over and its old
        // pixels are needed outside the clip.
        Model::Picture before = Model::Of(whole);
        clipped.SetClipRectangle(clip);
        draw(whole);
        draw(clipped);
        // Starts as the unclipped result; the loop then puts the old pixels back outside the clip,
        // which gives what a clipped drawing has to leave. An inverted clip contains no point, so
        // the expected picture is then the untouched one.
        Model::Picture expected = Model::Of(whole);
        for (int64_t y = 0; y < 12; ++y)
        {
            for (int64_t x = 0; x < 14; ++x)
            {
                if (!clip.Contains(int32_t(x), int32_t(y)))
                    expected.At(x, y) = before.At(x, y);
            }
        }
        EXPECT_TRUE(SamePixels(clipped, expected))
            << "shape " << shape << " " << DescribeRectangle(r) << " clip "
            << DescribeRectangle(clip) << " " << ModeName(mode);
    }
}

TEST(YBitmapDrawerRectangles, FillOpaqueColoursByStoringThem)
{
    // Copy, and Alphablend of an opaque colour, store the colour's four bytes
    // (alpha 255 even where the pixels were transparent); every other fill
    // mixes through its kernel and keeps the pixels' alpha.
    const YColor under{100, 50, 0, 0};
    const struct
    {
        const char* name;
        Op mode;
        YColor colour;
        // For Alphablend at 254 over {100, 50, 0, 0}: (30 * 254 + 100) >> 8 = 30, (60 * 254 + 50)
        // >> 8 = 59 and 255 * 254 >> 8 = 253, with the pixel's alpha of 0 kept. At 255 the colour
        // is stored instead, so 255 stays 255 and does not drop to 254.
        YColor result;
    } cases[] = {
        {"opaque Alphablend", Op::Alphablend, {30, 60, 255, 255}, {30, 60, 255, 255}},
        {"Copy of a translucent colour", Op::Copy, {30, 60, 255, 77}, {30, 60, 255, 77}},
        {"Copy of a transparent colour", Op::Copy, {30, 60, 255, 0}, {30, 60, 255, 0}},
        // (c * 254 + t * 1) >> 8
        {"Alphablend at 254", Op::Alphablend, {30, 60, 255, 254}, {30, 59, 253, 0}},
        {"None", Op::None, {30, 60, 255, 255}, under},
        {"a value above 16", YColorOp(17), {30, 60, 255, 255}, under},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        YBitmap bitmap;
        Paint(bitmap, 8, 6, [&](int, int) { return under; });
        bitmap.SetClipRectangle(YRectangle{1, 1, 6, 4});
        YDrawerToYBitmap drawer;
        drawer.SetTargetBitmap(&bitmap);
        // Hangs over the clip {1, 1, 6, 4} on the left and below, so columns 1 to 5 and rows 2 to
        // 4 remain, the area tested in the loop.
        drawer.FillRectangle(YRectangle{-3, 2, 5, 9}, c.colour, c.mode);
        // An inverted rectangle fills nothing on either road.
        drawer.FillRectangle(YRectangle{5, 1, 4, 4}, c.colour, c.mode);
        for (int y = 0; y < 6; ++y)
        {
            for (int x = 0; x < 8; ++x)
            {
                bool inside = x >= 1 && x <= 5 && y >= 2 && y <= 4;
                EXPECT_TRUE(SameColor(bitmap.GetColor(x, y), inside ? c.result : under))
                    << x << ", " << y << ": " << Describe(bitmap.GetColor(x, y));
            }
        }
    }
    // The other modes reach their kernels unchanged.
    Draws draws(53);
    for (Op mode : DrawingModes)
    {
        YColor colour = draws.Colour();
        // These two store the colour rather than mix it, and the table above has covered them; for
        // opaque Alphablend the kernel would give channels one lower than the drawer.
        if (mode == Op::Copy || (mode == Op::Alphablend && colour.alpha == 255))
            continue;
        YBitmap viaDrawer;
        RandomPicture(viaDrawer, 8, 6, draws);
        YBitmap viaKernel;
        // Both routes must start from the same pixels, because a mixing mode's result depends on
        // what lies beneath.
        viaKernel.CopyFrom(viaDrawer);
        YDrawerToYBitmap drawer;
        drawer.SetTargetBitmap(&viaDrawer);
        // Reaches past the 8 by 6 target above and to the right, so the clipping of both routes is
        // compared too.
        drawer.FillRectangle(YRectangle{2, -1, 9, 3}, colour, mode);
        Fill(viaKernel, mode, YRectangle{2, -1, 9, 3}, colour);
        EXPECT_TRUE(SamePixels(viaDrawer, Model::Of(viaKernel))) << ModeName(mode);
    }
}

TEST(YBitmapDrawerRectangles, OutlineEveryModeThroughItsKernel)
{
    // No target has a system bitmap here, so Copy and Alphablend at 240 and
    // above outline through their kernels like every other mode.
    Draws draws(59);
    const YRectangle r{1, 2, 6, 4};
    for (Op mode : DrawingModes)
    {
        // The values lie on both sides of the limit of 240 and at fully opaque, so a change of
        // route at that limit would show as a difference between the two bitmaps.
        for (uint8_t alpha : {uint8_t(239), uint8_t(240), uint8_t(255)})
        {
            YColor colour = draws.Colour();
            // Set after the draw, so that the other channels stay random while the alpha is the
            // one under test.
            colour.alpha = alpha;
            YBitmap viaDrawer;
            RandomPicture(viaDrawer, 8, 6, draws);
            YBitmap viaKernel;
            viaKernel.CopyFrom(viaDrawer);
            YDrawerToYBitmap drawer;
            drawer.SetTargetBitmap(&viaDrawer);
            drawer.Rectangle(r, colour, mode);
            Outline(viaKernel, mode, r, colour);
            EXPECT_TRUE(SamePixels(viaDrawer, Model::Of(viaKernel)))
                << ModeName(mode) << " " << int(alpha);
        }
    }
    // Values that name no drawing mode have to leave the picture as it was, the extremes of the
    // range included.
    for (int mode : {0, -1, 17, INT_MAX})
    {
        YBitmap bitmap;
        RandomPicture(bitmap, 8, 6, draws);
        Model::Picture before = Model::Of(bitmap);
        YDrawerToYBitmap drawer;
        drawer.SetTargetBitmap(&bitmap);
        drawer.Rectangle(r, YColor{1, 2, 3, 255}, YColorOp(mode));
        EXPECT_TRUE(SamePixels(bitmap, before)) << mode;
    }
}

// A bitmap drawer that notes the fills a gradient asks of it.
class NotingDrawer : public YDrawerToYBitmap
{
public:
    // One request as it was made: the rectangle is noted before any clipping, so strips that lie
    // off the bitmap are recorded too.
    struct Fill
    {
        YRectangle rectangle;
        YColor colour;
        YColorOp op;
    };
    // Kept in the order of the calls, which the gradient tests rely on when they look a strip up
    // by its index. Nothing empties it, so a test that counts fills starts with a new drawer.
    std::vector<Fill> fills;
    // Only fills of these columns are noted (a wide gradient asks for many).
    int32_t notedFrom = INT_MIN;
    int32_t notedTo = INT_MAX;

    void FillRectangle(YRectangle r, const YColor& colour, YColorOp op) override
    {
        // Only the left edge is looked at, and the fill itself goes ahead whether it was noted or
        // not.
        if (r.left >= notedFrom && r.left <= notedTo)
            fills.push_back(Fill{r, colour, op});
        YDrawerToYBitmap::FillRectangle(r, colour, op);
    }
};

// A channel of the gradient at t (0 to 255) from a to b.
uint8_t Mixed(uint8_t a, uint8_t b, int64_t t)
{
    // The weights add up to 255 but the shift divides by 256, so a channel that is 255 at both
    // ends comes out as 255 * 255 >> 8 = 254. The 64-bit t keeps the products from overflowing.
    return uint8_t((b * t + a * (255 - t)) >> 8);
}

TEST(YBitmapDrawerRectangles, FillGradientsAColumnOrARowAtATime)
{
    // 256 columns from opaque black to opaque white: column k is 255 * k / 256
    // rounded down, and the alpha 254.
    YBitmap wide(YSize{256, 2});
    YDrawerToYBitmap drawer;
    drawer.SetTargetBitmap(&wide);
    // Across 255 steps t equals the column number, so column 128 gets 255 * 128 >> 8 = 127 and the
    // last one 254. Copy stores the mixed alpha as well, which is why it reads 254.
    drawer.FillRectangleGradient(YRectangle{0, 0, 255, 1}, YColor{0, 0, 0, 255},
                                 YColor{255, 255, 255, 255}, 1, Op::Copy);
    for (int k = 0; k < 256; ++k)
    {
        uint8_t grey = uint8_t(255 * k / 256);
        ASSERT_TRUE(SameColor(wide.GetColor(k, 1), YColor{grey, grey, grey, 254})) << k;
    }
    EXPECT_EQ(wide.GetColor(128, 0).blue, 127);
    EXPECT_EQ(wide.GetColor(255, 0).blue, 254);

    // Direction 1 runs along x; every other value along y.
    const YColor first{200, 10, 0, 255};
    // Differs from the first colour in all four channels, with some rising and some falling, so
    // swapped ends or channels would show.
    const YColor last{0, 250, 100, 55};
    const struct
    {
        int32_t direction;
        YRectangle r;
        // Names the axis the steps follow; it sets which sides of the rectangle the expected
        // strips run between.
        bool alongX;
    } cases[] = {
        {1, {3, 0, 3, 99}, true},    {0, {3, 0, 3, 99}, false},    {2, {3, 0, 3, 99}, false},
        {-1, {3, 0, 3, 99}, false},  {1, {0, 5, 99, 5}, true},     {7, {0, 5, 99, 5}, false},
        {1, {10, 20, 60, 40}, true}, {0, {10, 20, 60, 40}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("direction " + std::to_string(c.direction) + " " + DescribeRectangle(c.r));
        YBitmap bitmap(YSize{100, 100});
        NotingDrawer noting;
        noting.SetTargetBitmap(&bitmap);
        noting.FillRectangleGradient(c.r, first, last, c.direction, Op::AddAndOverflow);
        const int64_t from = c.alongX ? c.r.left : c.r.top;
        const int64_t to = c.alongX ? c.r.right : c.r.bottom;
        ASSERT_EQ(noting.fills.size(), size_t(to - from + 1));
        // A gradient of a single column or row has a distance of 0; raising it to 1 avoids
        // dividing by zero and gives its one strip t = 0, the first colour.
        const int64_t span = std::max<int64_t>(to - from, 1);
        for (int64_t i = from; i <= to; ++i)
        {
            const NotingDrawer::Fill& fill = noting.fills[size_t(i - from)];
            // For columns 10 to 60, column 35 gives 25 * 255 / 50 = 127, with the fraction
            // dropped.
            int64_t t = (i - from) * 255 / span;
            // A strip is one pixel thick along the gradient and spans the rectangle's full extent
            // across it.
            YRectangle strip = c.alongX ? YRectangle{int32_t(i), c.r.top, int32_t(i), c.r.bottom}
                                        : YRectangle{c.r.left, int32_t(i), c.r.right, int32_t(i)};
            EXPECT_EQ(fill.rectangle, strip);
            EXPECT_TRUE(
                SameColor(fill.colour,
                          YColor{Mixed(first.blue, last.blue, t), Mixed(first.green, last.green, t),
                                 Mixed(first.red, last.red, t), Mixed(first.alpha, last.alpha, t)}))
                << i << ": " << Describe(fill.colour);
            EXPECT_EQ(fill.op, Op::AddAndOverflow);
        }
    }

    // Nothing for an inverted rectangle; None reaches the fills, which draw nothing.
    YBitmap bitmap(YSize{20, 20});
    NotingDrawer noting;
    noting.SetTargetBitmap(&bitmap);
    // Each of the two calls is inverted along its own gradient axis: right 4 below left 5, then
    // bottom 4 below top 5.
    noting.FillRectangleGradient(YRectangle{5, 5, 4, 10}, first, last, 1, Op::Copy);
    noting.FillRectangleGradient(YRectangle{5, 5, 10, 4}, first, last, 0, Op::Copy);
    EXPECT_TRUE(noting.fills.empty());
    noting.FillRectangleGradient(YRectangle{0, 0, 19, 19}, first, last, 1, Op::None);
    // Columns 0 to 19 are still asked for one by one; it is the fill that ignores None, as the
    // comparison with a new bitmap shows.
    EXPECT_EQ(noting.fills.size(), 20u);
    EXPECT_TRUE(SamePixels(bitmap, Model::Of(YBitmap(YSize{20, 20}))));
}

TEST(YBitmapDrawerRectangles, GradientsOverWideSpansKeepTheirSteps)
{
    // (x - left) * 255 leaves 32 bits past 8421504 columns; the steps must
    // still run from the first colour to the last.
    YBitmap bitmap(YSize{4, 4});
    NotingDrawer noting;
    noting.SetTargetBitmap(&bitmap);
    // Columns 8999990 to 9000000 leave the 11 noted fills expected below. They lie far off the 4
    // by 4 bitmap and are noted all the same.
    noting.notedFrom = 8999990;
    const YColor first{0, 0, 0, 0};
    const YColor last{255, 255, 255, 255};
    noting.FillRectangleGradient(YRectangle{0, 0, 9000000, 3}, first, last, 1, Op::Copy);
    ASSERT_EQ(noting.fills.size(), 11u);
    for (size_t i = 0; i < noting.fills.size(); ++i)
    {
        int64_t x = noting.fills[i].rectangle.left;
        int64_t t = x * 255 / 9000000;
        // Column 8999990 has t = 254 and blue 255 * 254 >> 8 = 253; only the last column reaches t
        // = 255 and with it 254.
        EXPECT_EQ(noting.fills[i].colour.blue, Mixed(0, 255, t)) << x;
    }
    EXPECT_EQ(noting.fills.back().colour.blue, 254);
}

// A bitmap drawer whose fill is its own (it only passes it on), so that its
// gradients take the call per strip.
class ForwardingDrawer : public YDrawerToYBitmap
{
public:
    void FillRectangle(YRectangle r, const YColor& colour, YColorOp op) override
    {
        YDrawerToYBitmap::FillRectangle(r, colour, op);
    }
};

TEST(YBitmapDrawerRectangles, GradientsFillTheSameBytesAsOneFillPerStrip)
{
    // The clip is (4, 3) to (33, 26) of a 40 x 30 patterned target.
    const YRectangle clip{4, 3, 33, 26};
    // In the last rectangle the gradient has 337 columns or 429 rows, so neighbouring strips share
    // a level, and it starts far outside the clip: the first visible strip must take its colour
    // from the unclipped start.
    const struct
    {
        const char* name;
        YRectangle r;
    } rectangles[] = {
        {"inside", {6, 5, 30, 24}},
        {"one column", {10, 0, 10, 29}},
        {"one row", {0, 12, 39, 12}},
        {"one pixel", {8, 8, 8, 8}},
        {"over the clip", {-5, -7, 50, 40}},
        {"clipped left and top", {0, 0, 12, 9}},
        {"clipped right and bottom", {25, 20, 39, 29}},
        {"outside", {35, 0, 39, 29}},
        {"column clipped away", {2, 5, 2, 20}},
        {"inverted", {20, 10, 19, 12}},
        {"more steps than levels, clipped", {-300, -400, 36, 28}},
    };
    // The pairs are chosen by alpha, because an opaque strip under Alphablend is stored while a
    // translucent one is mixed. Two opaque ends still give strips of alpha 254.
    const struct
    {
        YColor first, last;
    } colours[] = {
        {{200, 10, 0, 255}, {0, 250, 100, 55}},    // alpha falling from opaque
        {{0, 0, 0, 0}, {255, 255, 255, 255}},      // up to the opaque last strips
        {{12, 34, 56, 255}, {250, 200, 150, 255}}, // opaque, the ends at 254
        {{90, 90, 90, 128}, {90, 90, 90, 128}},    // one colour
    };
    // 1 steps along x; the other three all step along y.
    const int32_t directions[] = {1, 0, 2, -1};
    YBitmap pattern;
    Paint(pattern, 40, 30,
          [](int x, int y) {
              return YColor{uint8_t(x * 7), uint8_t(y * 11), uint8_t(x * y), uint8_t(x * 9 + y)};
          });
    // Counts 40 * 30 pixels in one block, so the copies and the comparison treat the rows as lying
    // one after another without gaps.
    const size_t bytes = size_t(40 * 30) * sizeof(YColor);
    YBitmap direct(YSize{40, 30}), stepped(YSize{40, 30});
    YDrawerToYBitmap drawer;
    ForwardingDrawer forwarding;
    drawer.SetTargetBitmap(&direct);
    forwarding.SetTargetBitmap(&stepped);
    drawer.SetClipRectangle(clip);
    forwarding.SetClipRectangle(clip);
    // Every mode, None and one past the last among them.
    for (int32_t mode = int32_t(Op::None); mode <= int32_t(Op::AddAndOverflow) + 1; ++mode)
        for (const auto& rectangle : rectangles)
            for (const auto& colour : colours)
                for (int32_t direction : directions)
                {
                    // Both bitmaps go back to the pattern before every combination; otherwise the
                    // modes would work on the result of the one before, and a single difference
                    // would carry on into later rounds.
                    std::memcpy(direct.GetPixels(), pattern.GetPixels(), bytes);
                    std::memcpy(stepped.GetPixels(), pattern.GetPixels(), bytes);
                    drawer.FillRectangleGradient(rectangle.r, colour.first, colour.last, direction,
                                                 YColorOp(mode));
                    forwarding.FillRectangleGradient(rectangle.r, colour.first, colour.last,
                                                     direction, YColorOp(mode));
                    // Compares the whole buffers, so a pixel changed outside the clip counts as
                    // well. The pixel-by-pixel description is built only on a mismatch, and
                    // ADD_FAILURE lets the remaining combinations run.
                    if (std::memcmp(direct.GetPixels(), stepped.GetPixels(), bytes) != 0)
                        ADD_FAILURE()
                            << rectangle.name << ", mode " << mode << ", direction " << direction
                            << ", " << Describe(colour.first) << " to " << Describe(colour.last)
                            << ": " << SamePixels(direct, Model::Of(stepped)).message();
                }
}

TEST(YBitmapDrawerRectangles, LeaveAGradientPanelToLookAt)
{
    YBitmap panel;
    // The varied ground lets the blended parts show what lies beneath them.
    Paint(panel, 256, 160, [](int x, int y) { return YColor{uint8_t(x), uint8_t(y), 64, 255}; });
    YDrawerToYBitmap drawer;
    drawer.SetTargetBitmap(&panel);
    drawer.FillRectangleGradient(YRectangle{0, 0, 255, 31}, YColor{0, 0, 0, 255},
                                 YColor{255, 255, 255, 255}, 1, Op::Copy);
    drawer.FillRectangleGradient(YRectangle{0, 32, 255, 63}, YColor{255, 0, 0, 255},
                                 YColor{0, 0, 255, 255}, 1, Op::Alphablend);
    // Green at both ends with the alpha rising from 0 to 255, so the ground fades out down the
    // panel.
    drawer.FillRectangleGradient(YRectangle{0, 64, 127, 159}, YColor{0, 255, 0, 0},
                                 YColor{0, 255, 0, 255}, 0, Op::Alphablend);
    drawer.FillRectangleGradient(YRectangle{128, 64, 255, 159}, YColor{0, 0, 0, 200},
                                 YColor{255, 255, 255, 200}, 2, Op::Difference);
    drawer.Rectangle(YRectangle{4, 68, 123, 155}, YColor{255, 255, 255, 160}, Op::Alphablend);
    WriteArtefact(panel, "gradients.png");
    // The written picture is meant for the eye; the test itself asks only that the panel holds an
    // image.
    EXPECT_FALSE(panel.IsEmpty());
}
} // namespace
