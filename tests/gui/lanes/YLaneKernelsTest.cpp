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
    auto copy = [&start](YBitmap& target)
    {
        target.CopyFrom(start);
        target.SetClipRectangle(start.GetClipRectangle());
    };
    YBitmap reference;
    copy(reference);
    {
        YRowLanesAtLevel scalar(-1);
        draw(reference);
    }
    YVecForEachLevel(
        [&](int level)
        {
            YBitmap target;
            copy(target);
            YRowLanesAtLevel lanes(level);
            draw(target);
            EXPECT_TRUE(SameBitmap(reference, target));
        });
}

// A random picture with the whole bitmap as its clip, or one that cuts it.
void Start(YBitmap& start, int32_t width, int32_t height, Draws& draws, bool clipped)
{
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
    const int32_t left = draws.Int(-3, 12);
    const int32_t top = draws.Int(-1, 3);
    return YRectangle{left, top, left + width - 1, top + draws.Int(0, 3)};
}

// A 90 x 6 start picture and a source picture up to sourceWidth x 8.
void Pictures(YBitmap& start, YBitmap& source, Draws& draws, int32_t sourceWidth, bool clipped)
{
    Start(start, 90, 6, draws, clipped);
    RandomPicture(source, draws.Int(1, sourceWidth), draws.Int(1, 8), draws);
}

// Calls body(mode, width) for every mode: at every drawn width 1 to 70 for
// a family's first case shape, which meets every tail of every group, and at
// ten drawn at random for its other shapes.
template <typename Body> void ForEveryModeAndWidth(bool first, Draws& draws, Body&& body)
{
    for (YColorOp mode : DrawingModes)
    {
        for (int32_t i = 1; i <= (first ? 70 : 10); ++i)
        {
            const int32_t width = first ? i : draws.Int(1, 70);
            SCOPED_TRACE(ModeName(mode) + ", width " + std::to_string(width));
            body(mode, width);
        }
    }
}

// Geometry of a shape's case.
struct Shape
{
    const char* name;
    // The source is the target (the transfers) and lies this far away.
    bool fromTarget;
    int32_t dx;
    int32_t dy;
    bool clipped;
};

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
    for (const Shape& shape : shapes)
    {
        SCOPED_TRACE(shape.name);
        ForEveryModeAndWidth(
            &shape == shapes, draws,
            [&](YColorOp mode, int32_t width)
            {
                YBitmap start, source;
                Pictures(start, source, draws, 90, shape.clipped);
                const YRectangle r = Rows(draws, width);
                const YPoint from = shape.fromTarget ? YPoint{r.left + shape.dx, r.top + shape.dy}
                                                     : YPoint{draws.Int(-3, 12), draws.Int(-2, 3)};
                const YColor colour{0, 0, 0, draws.EdgyByte()};
                ExpectLanesMatchScalar(start,
                                       [&](YBitmap& target)
                                       {
                                           YRectangle clipped = r;
                                           YDrawWithColorOp<YDrawOperation::BitBlt>(
                                               mode, target, clipped,
                                               shape.fromTarget ? target : source, from, colour);
                                       });
            });
    }
}

// Source positions in quarter pixels from a little before the source to a
// little past it.
float Position(Draws& draws, int32_t size)
{
    return float(draws.Int(-8, 4 * size + 8)) / 4.0f;
}

TEST(YLaneKernels, StretchesMatchTheScalarRules)
{
    struct Family
    {
        const char* name;
        YDrawOperation operation;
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
    for (const Family& family : families)
    {
        SCOPED_TRACE(family.name);
        ForEveryModeAndWidth(
            &family == families, draws,
            [&](YColorOp mode, int32_t width)
            {
                YBitmap start, source;
                Pictures(start, source, draws, family.sourceWidth, family.clipped);
                const YRectangle r = Rows(draws, width);
                float x1 = Position(draws, source.GetWidth());
                float x2 = Position(draws, source.GetWidth());
                float y1 = Position(draws, source.GetHeight());
                float y2 = Position(draws, source.GetHeight());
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
                        const YBitmap& from = family.fromTarget ? target : source;
                        if (family.operation == YDrawOperation::StretchBlt)
                            YDrawWithColorOp<YDrawOperation::StretchBlt>(
                                mode, target, clipped, from, x1, y1, x2, y2, colour);
                        else if (family.operation == YDrawOperation::StretchBltH)
                            YDrawWithColorOp<YDrawOperation::StretchBltH>(mode, target, clipped,
                                                                          from, x1, int32_t(y1), x2,
                                                                          int32_t(y2), colour);
                        else
                            YDrawWithColorOp<YDrawOperation::StretchBltV>(mode, target, clipped,
                                                                          from, int32_t(x1), y1,
                                                                          int32_t(x2), y2, colour);
                    });
            });
    }
}

TEST(YLaneKernels, FillsAndSpansMatchTheScalarRules)
{
    struct Family
    {
        const char* name;
        std::function<void(YColorOp, YBitmap&, const YRectangle&, const YColor&)> draw;
        bool clipped;
    };
    const Family families[] = {
        {"filled rectangle",
         [](YColorOp mode, YBitmap& target, const YRectangle& r, const YColor& colour)
         {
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
             YWithColorOp(mode,
                          [&]<YColorOp Mode>()
                          {
                              using Span = YSpanKernel<YSpanOrientation::Horizontal, Mode>;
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
        ForEveryModeAndWidth(&family == families, draws,
                             [&](YColorOp mode, int32_t width)
                             {
                                 YBitmap start;
                                 Start(start, 80, 6, draws, family.clipped);
                                 const YRectangle r = Rows(draws, width);
                                 const YColor colour = draws.Colour();
                                 ExpectLanesMatchScalar(start, [&](YBitmap& target)
                                                        { family.draw(mode, target, r, colour); });
                             });
    }
}
} // namespace
