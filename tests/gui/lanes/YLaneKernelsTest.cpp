// The renderer's kernels with their rows on vector lanes, at every level the
// processor has, against the same kernels with the scalar rules alone: every
// colour operation, drawn widths 1 to 70 (every tail of a group of four),
// random targets, sources, alphas, geometry and clips, sources that are the
// target itself. One table of case shapes per kernel family; each case is
// drawn on copies of one start picture and the whole bitmaps must agree.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "gui/images/YAlphaMask.h"
#include "gui/images/YBitmap.h"
#include "gui/kernels/YAlphaMaskKernels.h"
#include "gui/kernels/YBitBltKernels.h"
#include "gui/kernels/YBlendRows.h"
#include "gui/kernels/YCircleKernels.h"
#include "gui/kernels/YPatternKernels.h"
#include "gui/kernels/YRectangleKernels.h"
#include "gui/kernels/YRoundRectangleKernels.h"
#include "gui/kernels/YSpanKernels.h"
#include "gui/kernels/YStretchKernels.h"
#include "gui/kernels/YTextLayout.h"
#include "tests/gui/FontTestSupport.h"
#include "tests/gui/RendererTestSupport.h"
#include "tests/vector/YVecTestHarness.h"

namespace
{
using Drawing = std::function<void(YBitmap& target)>;

::testing::AssertionResult SameBitmap(const YBitmap& expected, const YBitmap& actual)
{
    // The size comes from the expected bitmap alone, so both bitmaps must have the same size; here
    // both are copies of one start picture. The search goes row by row and stops at the first
    // difference, so a failure names the leftmost differing pixel of the topmost differing row.
    for (int32_t y = 0; y < expected.GetHeight(); ++y)
    {
        for (int32_t x = 0; x < expected.GetWidth(); ++x)
        {
            if (!SameColor(expected.GetColor(x, y), actual.GetColor(x, y)))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << Describe(actual.GetColor(x, y))
                       << ", the scalar rules give " << Describe(expected.GetColor(x, y));
        }
    }
    return ::testing::AssertionSuccess();
}

// Draws on a copy of start (its clip kept) with the scalar rules alone, then
// on a fresh copy at each level, and expects the same bitmap every time.
void ExpectLanesMatchScalar(const YBitmap& start, const Drawing& draw)
{
    // The clip is set explicitly after the pixels, so that each drawing is cut by the start
    // picture's clip, whatever an earlier use of the bitmap left in it.
    auto copy = [&start](YBitmap& target)
    {
        target.CopyFrom(start);
        target.SetClipRectangle(start.GetClipRectangle());
    };
    YBitmap reference;
    copy(reference);
    {
        // The level is held by this object until the inner block ends. The block must close before
        // the levels are walked, so that the scalar setting does not reach into the comparisons.
        YRowLanesAtLevel scalar(-1);
        // The drawing runs once here and once more per level, so it has to do the same thing each
        // time. Callers therefore draw their random values before this function is called and only
        // read them inside the drawing.
        draw(reference);
    }
    YVecForEachLevel(
        [&](int level)
        {
            YBitmap target;
            // A fresh copy is needed for each level: a drawing that blends over the result of the
            // previous level would differ from the reference even with correct lanes.
            copy(target);
            // The lanes object must exist before the drawing starts and outlive it, hence its
            // place between the copy and the call.
            YRowLanesAtLevel lanes(level);
            draw(target);
            // EXPECT rather than ASSERT lets the remaining levels run after a mismatch, so one run
            // shows which levels disagree.
            EXPECT_TRUE(SameBitmap(reference, target));
        });
}

// A random picture with the whole bitmap as its clip, or one that cuts it.
void Start(YBitmap& start, int32_t width, int32_t height, Draws& draws, bool clipped)
{
    // The picture comes first because the clip is set on the bitmap it fills. For a width of 90
    // the clip's left edge lies in 0 to 22 and its right edge in 45 to 90, so the clip has columns
    // in the middle whatever is drawn.
    RandomPicture(start, width, height, draws);
    if (clipped)
        start.SetClipRectangle(YRectangle{draws.Int(0, width / 4), draws.Int(0, height / 4),
                                          draws.Int(width / 2, width),
                                          draws.Int(height / 2, height)});
}

// A rectangle of width columns and 1 to 4 rows about the target's left-top
// corner, so that the clip cuts it on some sides.
YRectangle Rows(Draws& draws, int32_t width)
{
    // Both corners belong to the rectangle, hence the - 1: left 12 and width 70 give right 81. A
    // small width can miss the bitmap altogether, as left -3 and width 1 give columns -3 to -3,
    // and then there is nothing to draw at any level.
    const int32_t left = draws.Int(-3, 12);
    const int32_t top = draws.Int(-1, 3);
    return YRectangle{left, top, left + width - 1, top + draws.Int(0, 3)};
}

// A 90 x 6 start picture and a source picture up to sourceWidth x 8.
void Pictures(YBitmap& start, YBitmap& source, Draws& draws, int32_t sourceWidth, bool clipped)
{
    Start(start, 90, 6, draws, clipped);
    // The source's size is drawn anew for each case, up to the limits, so many rectangles reach
    // past its edges. With sourceWidth 1 it has exactly one column.
    RandomPicture(source, draws.Int(1, sourceWidth), draws.Int(1, 8), draws);
}

// Calls body(mode, width) for every mode and width: for a family's first
// case shape every drawn width 1 to 70, which meets every tail of every
// group, each with every mode or (for the slower families) with a share of
// them in turn, each mode then meeting every tail still; for its other
// shapes ten widths drawn at random with every mode (three for the slower).
template <typename Body>
void ForEveryModeAndWidth(bool first, Draws& draws, Body&& body, int32_t modesPerWidth = 16)
{
    // The count follows the table, but the default of modesPerWidth is a plain 16. With a 17th
    // mode, callers relying on the default would no longer equal the count and would drop from ten
    // random widths to three. A value above the count must not be passed either: the division
    // below would give 0 as the divisor of the remainder.
    constexpr int32_t Modes = int32_t(std::size(DrawingModes));
    const int32_t drawn = modesPerWidth == Modes ? 10 : 3;
    for (int32_t m = 0; m < Modes; ++m)
    {
        // For the first shape i is the width itself; for the others it only counts the repeats.
        // With 16 modes and the default share, the first shape gives 16 x 70 = 1120 cases and each
        // other shape 16 x 10 = 160.
        for (int32_t i = 1; i <= (first ? 70 : drawn); ++i)
        {
            if (first && (m + i) % (Modes / modesPerWidth) != 0)
                continue;
            const YColorOp mode = DrawingModes[m];
            // The random width is drawn inside both loops, so two modes of a later shape usually
            // meet different widths.
            const int32_t width = first ? i : draws.Int(1, 70);
            // The trace lasts until the end of this turn and adds to the one naming the case, so a
            // failure deep in the comparison still tells shape, mode and width.
            SCOPED_TRACE(ModeName(mode) + ", width " + std::to_string(width));
            body(mode, width);
        }
    }
}

// Calls body(case, mode, width) for each case of a family's table, as
// ForEveryModeAndWidth gives them, the first case being the first of the
// table.
template <typename Cases, typename Body>
void ForEveryCase(const Cases& cases, Draws& draws, Body&& body, int32_t modesPerWidth = 16)
{
    // The loop variable has to be a reference: the first case is recognised by comparing its
    // address with the start of the table, and the address of a copy would not match, which would
    // quietly lose the sweep over all widths.
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.name);
        // All cases take their values from the one Draws passed by reference, so inserting a case
        // or an extra draw changes the pictures and geometry of the cases after it.
        ForEveryModeAndWidth(
            &each == std::begin(cases), draws,
            [&](YColorOp mode, int32_t width) { body(each, mode, width); }, modesPerWidth);
    }
}

// Geometry of a shape's case.
struct Shape
{
    const char* name;
    // The source is the target (the transfers) and lies this far away.
    bool fromTarget;
    // Offset from the rectangle's left-top corner to the source's, negative to the left (dy:
    // negative upwards). Both are read only when fromTarget is set.
    int32_t dx;
    int32_t dy;
    // Whether the start picture gets a random clip instead of the whole bitmap.
    bool clipped;
};

// The distances to the left matter because of the groups of four: at 1 or 3 a column's source can
// be a column of its own group, which the scalar rules have already written by then, while at 5 it
// lies outside the group. Lanes that load a whole group before writing would differ from the
// scalar result in the first two cases only.
TEST(YLaneKernels, BitBltMatchesTheScalarRules)
{
    // A source that is the target reads pixels the call has written when it
    // lies left of or above the rectangle.
    const Shape shapes[] = {
        {"another bitmap", false, 0, 0, false},
        {"another bitmap, clipped", false, 0, 0, true},
        {"itself, 1 to the left", true, -1, 0, false},
        {"itself, 3 to the left", true, -3, 0, false},
        {"itself, 5 to the left", true, -5, 0, false},
        {"itself, 2 to the right", true, 2, 0, false},
        {"itself, up one row", true, 1, -1, false},
        {"itself, the same place", true, 0, 0, true},
    };
    Draws draws(1);
    ForEveryCase(shapes, draws,
                 [&](const Shape& shape, YColorOp mode, int32_t width)
                 {
                     YBitmap start, source;
                     Pictures(start, source, draws, 90, shape.clipped);
                     const YRectangle r = Rows(draws, width);
                     // The offset is added to the rectangle's own corner, so the overlap stays the
                     // same wherever the rectangle falls: left 4 with dx -3 reads from column 1,
                     // and column 7 then reads column 4. For another bitmap the point is free and
                     // may lie outside the source.
                     const YPoint from = shape.fromTarget
                                             ? YPoint{r.left + shape.dx, r.top + shape.dy}
                                             : YPoint{draws.Int(-3, 12), draws.Int(-2, 3)};
                     // Only the alpha varies; the three colour channels stay 0 in the operations
                     // that take their pixels from a source.
                     const YColor colour{0, 0, 0, draws.EdgyByte()};
                     ExpectLanesMatchScalar(start,
                                            [&](YBitmap& target)
                                            {
                                                // Each run gets its own copy of the rectangle, so
                                                // nothing a call does to it can carry over to the
                                                // next level.
                                                YRectangle clipped = r;
                                                // The choice between target and source is made
                                                // inside the drawing, since the target is another
                                                // bitmap in each run; a reference to the start
                                                // picture would not show the pixels written by the
                                                // call itself.
                                                YDrawWithColorOp<YDrawOperation::BitBlt>(
                                                    mode, target, clipped,
                                                    shape.fromTarget ? target : source, from,
                                                    colour);
                                            });
                 });
}

// Source positions in quarter pixels from a little before the source to a
// little past it.
float Position(Draws& draws, int32_t size)
{
    // For a size of 30 the draw is -8 to 128, which gives -2.0 to 32.0. Quarters are exact in a
    // float, so the positions carry no rounding of their own into the comparison.
    return float(draws.Int(-8, 4 * size + 8)) / 4.0f;
}

// The three stretches share one table and one set of random positions; the operation in the table
// only decides which kernel receives them and which coordinates are cut to whole pixels.
TEST(YLaneKernels, StretchesMatchTheScalarRules)
{
    struct Family
    {
        const char* name;
        // A value known only at run time, while the kernels take the operation as a template
        // argument; the drawing therefore branches on it.
        YDrawOperation operation;
        // The widest the source may be, not its exact width.
        int32_t sourceWidth;
        bool fromTarget;
        bool clipped;
    };
    const Family families[] = {
        {"both axes", YDrawOperation::StretchBlt, 30, false, false},
        {"both axes, clipped", YDrawOperation::StretchBlt, 30, false, true},
        {"both axes from one column", YDrawOperation::StretchBlt, 1, false, false},
        {"both axes from the target", YDrawOperation::StretchBlt, 30, true, false},
        {"columns scaled, rows repeated", YDrawOperation::StretchBltH, 30, false, false},
        {"columns scaled, rows repeated, clipped", YDrawOperation::StretchBltH, 30, false, true},
        {"rows scaled, columns repeated", YDrawOperation::StretchBltV, 30, false, false},
        {"rows scaled, columns repeated, clipped", YDrawOperation::StretchBltV, 30, false, true},
    };
    Draws draws(2);
    ForEveryCase(
        families, draws,
        [&](const Family& family, YColorOp mode, int32_t width)
        {
            YBitmap start, source;
            Pictures(start, source, draws, family.sourceWidth, family.clipped);
            const YRectangle r = Rows(draws, width);
            // The range follows the source's size even for the case that reads from the target, so
            // with at most 30 columns the positions there end at 32 of the target's 90.
            float x1 = Position(draws, source.GetWidth());
            float x2 = Position(draws, source.GetWidth());
            float y1 = Position(draws, source.GetHeight());
            float y2 = Position(draws, source.GetHeight());
            // Ordering the ends keeps the source range running forwards. The two may still be
            // equal, which gives a range of no extent.
            if (x1 > x2)
                std::swap(x1, x2);
            if (y1 > y2)
                std::swap(y1, y2);
            const YColor colour{0, 0, 0, draws.EdgyByte()};
            ExpectLanesMatchScalar(
                start,
                [&](YBitmap& target)
                {
                    YRectangle clipped = r;
                    // Bound inside the drawing so that it refers to the copy being drawn in this
                    // run.
                    const YBitmap& from = family.fromTarget ? target : source;
                    // The one-axis kernels take whole numbers on the unscaled axis, and the casts
                    // cut towards zero: a y1 of -1.75 becomes -1 and a y2 of 5.75 becomes 5. Since
                    // the ends are ordered before, they stay ordered after the cut.
                    if (family.operation == YDrawOperation::StretchBlt)
                        YDrawWithColorOp<YDrawOperation::StretchBlt>(mode, target, clipped, from,
                                                                     x1, y1, x2, y2, colour);
                    else if (family.operation == YDrawOperation::StretchBltH)
                        YDrawWithColorOp<YDrawOperation::StretchBltH>(
                            mode, target, clipped, from, x1, int32_t(y1), x2, int32_t(y2), colour);
                    else
                        YDrawWithColorOp<YDrawOperation::StretchBltV>(
                            mode, target, clipped, from, int32_t(x1), y1, int32_t(x2), y2, colour);
                });
        });
}

TEST(YLaneKernels, FillsAndSpansMatchTheScalarRules)
{
    struct Family
    {
        const char* name;
        // Holding the drawing as a function lets kernels with different signatures, and the span
        // kernel that needs the mode as a template argument, share one loop.
        std::function<void(YColorOp, YBitmap&, const YRectangle&, const YColor&)> draw;
        bool clipped;
    };
    const Family families[] = {
        {"filled rectangle",
         [](YColorOp mode, YBitmap& target, const YRectangle& r, const YColor& colour)
         {
             // The rectangle arrives as const, so the fill works on a copy that is its own to
             // change.
             YRectangle clipped = r;
             YDrawWithColorOp<YDrawOperation::FillRectangle>(mode, target, clipped, colour);
         },
         false},
        {"filled rectangle, clipped",
         [](YColorOp mode, YBitmap& target, const YRectangle& r, const YColor& colour)
         {
             YRectangle clipped = r;
             YDrawWithColorOp<YDrawOperation::FillRectangle>(mode, target, clipped, colour);
         },
         true},
        {"horizontal span, ends either way round",
         [](YColorOp mode, YBitmap& target, const YRectangle& r, const YColor& colour)
         {
             // Turns the run-time mode into the template argument Mode, which the span kernel
             // needs to be chosen at compile time.
             YWithColorOp(mode,
                          [&]<YColorOp Mode>()
                          {
                              using Span = YSpanKernel<YSpanOrientation::Horizontal, Mode>;
                              // The first span runs from left to right on the top row, the second
                              // has its ends swapped on the bottom row. When the rectangle is one
                              // row high both fall on the same row, and the second blends over
                              // what the first has written.
                              Span::Draw(target, r.left, r.top, r.right, colour);
                              Span::Draw(target, r.right, r.bottom, r.left, colour);
                          });
         },
         true},
        {"outline",
         [](YColorOp mode, YBitmap& target, const YRectangle& r, const YColor& colour)
         { YDrawWithColorOp<YDrawOperation::Rectangle>(mode, target, r, colour); },
         true},
    };
    Draws draws(3);
    for (const Family& family : families)
    {
        SCOPED_TRACE(family.name);
        // The table decays to a pointer to its first element, so this marks the first family,
        // again relying on the loop variable being a reference. No share is passed, so the default
        // applies.
        ForEveryModeAndWidth(&family == families, draws,
                             [&](YColorOp mode, int32_t width)
                             {
                                 YBitmap start;
                                 // The picture is 80 columns wide and a rectangle can reach column
                                 // 81 (left 12, width 70), so long rows are also cut at the right
                                 // edge.
                                 Start(start, 80, 6, draws, family.clipped);
                                 const YRectangle r = Rows(draws, width);
                                 // Drawn before the comparison starts: a colour drawn inside the
                                 // drawing would differ from level to level.
                                 const YColor colour = draws.Colour();
                                 ExpectLanesMatchScalar(start, [&](YBitmap& target)
                                                        { family.draw(mode, target, r, colour); });
                             });
    }
}
} // namespace

namespace
{
// A mask of random coverage, some tiles uniform, some with blocks.
void RandomMask(YAlphaMask& mask, int32_t width, int32_t height, Draws& draws)
{
    // The size has to be set first, because the tile counts that drive the loops are asked of the
    // mask.
    mask.SetSize(width, height);
    for (int32_t ty = 0; ty < mask.GetTilesDown(); ++ty)
    {
        for (int32_t tx = 0; tx < mask.GetTilesAcross(); ++tx)
        {
            // Kind 0 is a tile of zeros, 1 a tile of one value, 2 noise broken by gaps, 3 noise
            // throughout.
            const int32_t kind = draws.Int(0, 3);
            const uint8_t value = kind == 0 ? 0 : draws.EdgyByte();
            // The last tile of a row or column may be partial: in a mask 20 high the second row of
            // tiles covers rows 16 to 19 only.
            for (int32_t y = ty * 16; y < std::min(height, ty * 16 + 16); ++y)
            {
                // In kind 2, bit 4 of x makes the gaps: columns 0 to 3 of a tile get noise, 4 to 7
                // get 0, 8 to 11 noise, 12 to 15 again 0, so runs begin and end at multiples of
                // four.
                for (int32_t x = tx * 16; x < std::min(width, tx * 16 + 16); ++x)
                {
                    // Uniform tiles, blocks with runs of 0 between runs of
                    // coverage, and blocks of noise.
                    const uint8_t k = kind <= 1              ? value
                                      : kind == 2 && (x & 4) ? 0
                                                             : draws.EdgyByte();
                    mask.SetCoverage(x, y, k);
                }
            }
        }
    }
}

TEST(YLaneKernels, AlphaMasksMatchTheScalarRules)
{
    enum class Spans
    {
        // No list is built, so the mask is drawn from its coverage alone.
        None,
        Built,
        // Built, then the coverage changed: the list no longer is its runs.
        Stale,
        // Made by hand, out of order and overlapping.
        Listed,
    };
    struct Family
    {
        const char* name;
        Spans spans;
        bool inverted;
        bool clipped;
    };
    const Family families[] = {
        {"every pixel", Spans::None, false, false},
        {"every pixel, inverted, clipped", Spans::None, true, true},
        {"the runs of a built span list", Spans::Built, false, false},
        {"the runs of a built span list, inverted, clipped", Spans::Built, true, true},
        {"a span list built before the coverage changed", Spans::Stale, false, false},
        {"a span list out of order with overlaps", Spans::Listed, false, true},
    };
    Draws draws(4);
    ForEveryCase(
        families, draws,
        [&](const Family& family, YColorOp mode, int32_t width)
        {
            YBitmap start;
            Start(start, 90, 24, draws, family.clipped);
            YAlphaMask mask;
            // The mask is at least as wide as the case's width and up to 20 columns wider.
            RandomMask(mask, width + draws.Int(0, 20), draws.Int(1, 20), draws);
            // Building comes after the coverage is filled in, since the list describes the runs
            // found in it.
            if (family.spans != Spans::None)
                mask.BuildSpans();
            // Flipping the lowest bit is sure to change the value, 0 to 1 or 255 to 254, where a
            // random value might repeat the old one. Pixel (0, 0) exists because the mask has at
            // least one row and one column.
            if (family.spans == Spans::Stale)
                mask.SetCoverage(0, 0, uint8_t(mask.GetCoverage(0, 0) ^ 1));
            if (family.spans == Spans::Listed)
            {
                YList<YAlphaMaskSpan>& spans = mask.MakeSpans();
                // Eight spans over 1 to 20 rows: with fewer than eight rows at least two share a
                // row.
                for (int i = 0; i < 8; ++i)
                {
                    // Rows stay inside the mask, but columns need not: a span may start at -2 or
                    // at the mask's width, and end up to 20 further on.
                    const int32_t first = draws.Int(-2, mask.GetWidth());
                    spans.Add(YAlphaMaskSpan{draws.Int(0, mask.GetHeight() - 1), first,
                                             first + draws.Int(0, 20)});
                }
            }
            const YRectangle r{draws.Int(-3, 10), draws.Int(-3, 4), draws.Int(-3, 10) + width - 1,
                               draws.Int(0, 24)};
            const YPoint at{draws.Int(-2, 4), draws.Int(-2, 4)};
            const YColor colour = draws.Colour();
            ExpectLanesMatchScalar(start,
                                   [&](YBitmap& target)
                                   {
                                       YRectangle clipped = r;
                                       YDrawWithColorOp<YDrawOperation::AlphaMask>(
                                           mode, target, clipped, mask, at, colour,
                                           family.inverted);
                                   });
        },
        4);
}

TEST(YLaneKernels, PatternFillsMatchTheScalarRules)
{
    struct Family
    {
        const char* name;
        // The exact width of the pattern, unlike the height below.
        int32_t patternWidth;
        // An upper limit: each case draws a height from 1 to this.
        int32_t patternHeight;
        bool fromTarget;
        bool clipped;
    };
    // A narrow pattern's rows are repeated into longer runs, all at once, or
    // row by row when they are too many.
    const Family families[] = {
        {"a narrow pattern", 5, 5, false, false},
        {"a narrow pattern, clipped", 3, 5, false, true},
        {"a pattern of one column", 1, 5, false, false},
        {"a tall narrow pattern", 5, 90, false, false},
        {"a wide pattern", 90, 5, false, false},
        {"a narrow pattern from the target", 5, 5, true, false},
        {"a wide pattern from the target", 60, 5, true, false},
    };
    Draws draws(5);
    ForEveryCase(families, draws,
                 [&](const Family& family, YColorOp mode, int32_t width)
                 {
                     YBitmap start, pattern;
                     Start(start, 90, 6, draws, family.clipped);
                     RandomPicture(pattern, family.patternWidth, draws.Int(1, family.patternHeight),
                                   draws);
                     const YRectangle r = Rows(draws, width);
                     const int32_t pl = draws.Int(-2, 3);
                     const int32_t pt = draws.Int(-1, 1);
                     // The part of the pattern to repeat may stick out of it on any side. For a
                     // width of 5 it starts between -2 and 3 and ends as far as column 10; for a
                     // pattern of one column, a start of 3 lies wholly outside.
                     const YRectangle from{pl, pt, pl + draws.Int(0, family.patternWidth + 2),
                                           pt + draws.Int(0, family.patternHeight)};
                     const YColor colour{0, 0, 0, draws.EdgyByte()};
                     // Both signs matter here, as a C++ remainder takes the sign of the dividend.
                     // The range covers several widths of the narrow patterns, but less than one
                     // width of the 90-column pattern.
                     const int32_t ax = draws.Int(-40, 40);
                     const int32_t ay = draws.Int(-5, 5);
                     ExpectLanesMatchScalar(start,
                                            [&](YBitmap& target)
                                            {
                                                YRectangle clipped = r;
                                                // A pattern taken from the target is the copy being
                                                // drawn in this run, so its pixels can change while
                                                // they are being repeated.
                                                YDrawWithColorOp<YDrawOperation::PatBlt>(
                                                    mode, target, clipped,
                                                    family.fromTarget ? target : pattern, from,
                                                    colour, ax, ay);
                                            });
                 });
}

TEST(YLaneKernels, DiscsAndRoundedRectanglesMatchTheScalarRules)
{
    struct Family
    {
        const char* name;
        // Picks the circle kernel; otherwise the rounded rectangle is drawn.
        bool disc;
        bool clipped;
    };
    const Family families[] = {
        {"rounded rectangle", false, false},
        {"rounded rectangle, clipped", false, true},
        {"disc", true, false},
        {"disc, clipped", true, true},
    };
    Draws draws(6);
    ForEveryCase(
        families, draws,
        [&](const Family& family, YColorOp mode, int32_t width)
        {
            YBitmap start;
            // A disc gets a picture of 80 rows because its centre lies at 30 to 50 with a radius
            // up to 35: it can reach from -5 to 85 and so cross each side.
            Start(start, 80, family.disc ? 80 : 30, draws, family.clipped);
            const YColor colour = draws.Colour();
            // The disc's diameter, the rectangle's width.
            const YPoint centre{draws.Int(30, 50), draws.Int(30, 50)};
            // Holds only the random left-top corner, which the box below needs twice; its right
            // and bottom are not used.
            const YRectangle r{draws.Int(-3, 8), draws.Int(-3, 8), 0, 0};
            const YRectangle box{r.left, r.top, r.left + width - 1, r.top + draws.Int(0, 24)};
            // Chosen without regard to the box, so a radius of 14 also meets boxes of a single row
            // or column, where the corners have no room.
            const int32_t radius = draws.Int(0, 14);
            ExpectLanesMatchScalar(start,
                                   [&](YBitmap& target)
                                   {
                                       // The radius is half the width rounded up, so two
                                       // neighbouring widths share one: 1 and 2 give 1, 69 and 70
                                       // give 35.
                                       if (family.disc)
                                           YDrawWithColorOp<YDrawOperation::FillCircle>(
                                               mode, target, centre, (width + 1) / 2, colour);
                                       else
                                           YDrawWithColorOp<YDrawOperation::FillRoundRectangle>(
                                               mode, target, box, radius, colour);
                                   });
        },
        4);
}

// Text has no single drawn width, so this test loops over the modes itself, with six random texts
// for each, instead of using the width sweep.
TEST(YLaneKernels, TextMatchesTheScalarRules)
{
    YFont font;
    LoadByPath(font, DejaVuSansPath);
    Draws draws(7);
    for (YColorOp mode : DrawingModes)
    {
        SCOPED_TRACE(ModeName(mode));
        for (int i = 0; i < 6; ++i)
        {
            // Set outside the drawing, so that the scalar run and all levels use glyphs of the
            // same size.
            font.SetSize(draws.Int(6, 30), 0);
            std::u16string chars;
            // 1 to 30 printable ASCII characters. The range starts at 32, the blank, so that lines
            // can also break between words.
            for (int n = draws.Int(1, 30); n > 0; --n)
                chars.push_back(char16_t(draws.Int(32, 126)));
            const YString text = YString::FromWide(chars.data(), int32_t(chars.size()));
            YBitmap start;
            // Every second text, those with odd i, gets a random clip.
            Start(start, 120, 60, draws, i % 2 == 1);
            // The picture is 120 x 60, so the rectangle can reach past its right and bottom edges
            // as well as start before its left and top.
            const YRectangle r{draws.Int(-5, 10), draws.Int(-5, 10), draws.Int(40, 130),
                               draws.Int(20, 70)};
            // Takes the five lowest bits in any combination, not only the sensible ones.
            const uint8_t flags = uint8_t(draws.Int(0, 31));
            const YColor colour = draws.Colour();
            ExpectLanesMatchScalar(start,
                                   [&](YBitmap& target)
                                   {
                                       YRectangle clipped = r;
                                       YDrawWithColorOp<YDrawOperation::AlignedTextOut>(
                                           mode, target, clipped, text, font, flags, colour);
                                   });
        }
    }
}
} // namespace
