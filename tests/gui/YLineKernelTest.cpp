/*
 * Tests line drawing on two levels: the pixel walks are called directly and their visits compared
 * in order with a reference model, and the drawer's line calls are run on bitmaps and compared as
 * pictures. Segments are wrapped as shapes that position the pen themselves, so helpers can replay
 * them on targets, modes and clips of their choosing. In the random tests one list of reference
 * visits serves both levels, first as an ordered sequence and then summed up as coverage. The pens
 * live in the bitmap, not in the drawer, so a drawing call starts where the last one on that
 * bitmap ended.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <numbers>
#include <type_traits>

#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/kernels/YFractionalLineKernels.h"
#include "gui/kernels/YLineKernels.h"
#include "tests/gui/RendererTestSupport.h"

namespace
{
using Op = YColorOp;

// The pixels a walk hands over, in order.
Model::Visits Walked(const YRectangle& clip, YPoint a, YPoint b)
{
    // Visits are appended in call order, so comparing two results checks the order of the walk as
    // well as its pixels and coverages.
    Model::Visits visits;
    YWalkIntegerLine(clip, a, b,
                     [&](int32_t x, int32_t y, uint32_t c) {
                         visits.push_back(Model::Visit{x, y, int(c)});
                     });
    return visits;
}

// A fractional walk can hand over the same pixel more than once. Each visit stays an entry of its
// own here, because two blends of 127 and 128 do not give the same pixel as one of 255.
Model::Visits Walked(const YRectangle& clip, YPointF a, YPointF b)
{
    Model::Visits visits;
    YWalkFractionalLine(clip, a, b,
                        [&](int32_t x, int32_t y, uint32_t c) {
                            visits.push_back(Model::Visit{x, y, int(c)});
                        });
    return visits;
}

std::string Describe(const Model::Visits& visits)
{
    // The visit to column 1, row 0 with coverage 191 reads "(1,0)191 ", so a failed comparison
    // shows both sequences in walking order.
    std::string text;
    for (const Model::Visit& v : visits)
        text += "(" + std::to_string(v.x) + "," + std::to_string(v.y) + ")" +
                std::to_string(v.coverage) + " ";
    return text;
}

std::string Describe(YPointF p)
{
    std::ostringstream s;
    // Seventeen significant digits identify a double exactly, so the ends of a failing random
    // segment can be typed back in and give the same walk. The default of six would lose them.
    s.precision(17);
    s << "(" << p.x << ", " << p.y << ")";
    return s.str();
}

// The drawer's line from a to b: MoveTo and LineTo for integer points,
// MoveToF and LineToF for fractional ones.
template <typename Point> DrawShape Line(Point a, Point b)
{
    // The points are captured by value because the shape is called after this function has
    // returned.
    return [=](YBitmap& target, Op mode, const YColor& colour)
    {
        // The pen is set on each call, so the result does not depend on what was drawn on the
        // target before.
        YDrawerToYBitmap drawer;
        drawer.SetTargetBitmap(&target);
        // The branch for the other point type is discarded at compile time, so integer points
        // never reach the fractional calls or the reverse.
        if constexpr (std::is_same_v<Point, YPoint>)
        {
            drawer.MoveTo(a);
            drawer.LineTo(b, colour, mode);
        }
        else
        {
            drawer.MoveToF(a);
            drawer.LineToF(b, colour, mode);
        }
    };
}

// Rectangles include their right and bottom edges: this one is 100 pixels wide, and Box below
// covers columns and rows 0 to 9.
const YRectangle Whole{0, 0, 99, 99};
const YRectangle Box{0, 0, 9, 9};

TEST(YIntegerLines, SplitEachStepBetweenTheTwoNearestPixels)
{
    // A step along the longer axis shares 255 between two neighbours on the other axis. From (0,
    // 0) to (4, 1) the line is a quarter of a row down at x = 1, which gives 191 to row 0 and 64
    // to row 1; at x = 2 the shares are 128 and 127.
    const struct
    {
        const char* name;
        YRectangle clip;
        YPoint a, b;
        // An empty map means that nothing is drawn. From (-5, -5) to (20, 2) the line falls 7 rows
        // in 25 columns, so within the box it runs from y = -3.6 at x = 0 to y = -1.08 at x = 9,
        // all above row 0.
        CoverageMap expected;
    } cases[] = {
        {"(2, 5) to (6, 5)", Whole, {2, 5}, {6, 5}, CoverageGrid({"255 255 255 255 255"}, {2, 5})},
        {"(3, 5) to (3, 2)",
         Whole,
         {3, 5},
         {3, 2},
         CoverageGrid({"255", "255", "255", "255"}, {3, 2})},
        {"(0, 0) to (3, 3)",
         Whole,
         {0, 0},
         {3, 3},
         CoverageGrid({
             "255 .   .   .",
             ".   255 .   .",
             ".   .   255 .",
             ".   .   .   255",
         })},
        {"(0, 0) to (2, 1)",
         Whole,
         {0, 0},
         {2, 1},
         CoverageGrid({
             "255 128 .",
             ".   127 255",
         })},
        {"(0, 0) to (4, 1)",
         Whole,
         {0, 0},
         {4, 1},
         CoverageGrid({
             "255 191 128 64  .",
             ".   64  127 191 255",
         })},
        {"(4, 1) to (0, 0)",
         Whole,
         {4, 1},
         {0, 0},
         CoverageGrid({
             "255 191 128 64  .",
             ".   64  127 191 255",
         })},
        {"(0, 0) to (1, 3), along y",
         Whole,
         {0, 0},
         {1, 3},
         CoverageGrid({
             "255 .",
             "170 85",
             "85  170",
             ".   255",
         })},
        {"(-10, 0) to (10, 10) clipped to (0, 5) to (8, 9)",
         Box,
         {-10, 0},
         {10, 10},
         CoverageGrid(
             {
                 "255 128 .   .   .   .   .   .   .",
                 ".   127 255 128 .   .   .   .   .",
                 ".   .   .   127 255 128 .   .   .",
                 ".   .   .   .   .   127 255 128 .",
                 ".   .   .   .   .   .   .   127 255",
             },
             {0, 5})},
        {"(-5, -5) to (20, 2): above the box after the x bounds", Box, {-5, -5}, {20, 2}, {}},
        {"(9, 9) to (12, 12): one pixel", Box, {9, 9}, {12, 12}, CoverageGrid({"255"}, {9, 9})},
        {"ends at the ends of the coordinate range",
         Box,
         {INT_MIN, 3},
         {INT_MAX, 3},
         CoverageGrid({"255 255 255 255 255 255 255 255 255 255"}, {0, 3})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The picture is two pixels larger than Box each way, so it is the clip and not the
        // bitmap's edge that ends the line from (9, 9) to (12, 12) after one pixel.
        EXPECT_TRUE(DrawsCoverage(Line(c.a, c.b), 12, 12, c.clip, c.expected));
    }
}

TEST(YIntegerLines, WalkFromTheLeftEndOrDownAColumnFromTheFirstPoint)
{
    // Reversed lines give the same pixels in the same order, except that a
    // vertical one runs from the point it was given first.
    const struct
    {
        YPoint a, b;
        // Within a step the nearer pixel comes first, as (1, 0) with 191 before (1, 1) with 64.
        // Halfway between two rows the lower one leads: (2, 1) with 127, then (2, 0) with 128.
        Model::Visits visits;
    } cases[] = {
        {{3, 5}, {3, 2}, {{3, 5, 255}, {3, 4, 255}, {3, 3, 255}, {3, 2, 255}}},
        {{3, 2}, {3, 5}, {{3, 2, 255}, {3, 3, 255}, {3, 4, 255}, {3, 5, 255}}},
        {{4, 1},
         {0, 0},
         {{0, 0, 255},
          {1, 0, 191},
          {1, 1, 64},
          {2, 1, 127},
          {2, 0, 128},
          {3, 1, 191},
          {3, 0, 64},
          {4, 1, 255}}},
        {{1, 3},
         {0, 0},
         {{0, 0, 255}, {0, 1, 170}, {1, 1, 85}, {1, 2, 170}, {0, 2, 85}, {1, 3, 255}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Walked(Whole, c.a, c.b), c.visits) << Describe(Walked(Whole, c.a, c.b));
}

TEST(YIntegerLines, MatchTheReferenceOnRandomSegments)
{
    Draws draws(61);
    for (int i = 0; i < 300; ++i)
    {
        // The left edge can land right of the right edge, such as 8 against 4, and the top below
        // the bottom. Such empty clips are part of the test. The braces also fix the order of the
        // draws from left to right, which plain function arguments would not.
        const YRectangle clip{draws.Int(0, 8), draws.Int(0, 6), draws.Int(4, 23), draws.Int(4, 19)};
        YPoint a{draws.Int(-20, 44), draws.Int(-20, 40)};
        YPoint b{draws.Int(-20, 44), draws.Int(-20, 40)};
        // One round in ten replaces both ends. Their x then lies at least a million columns out on
        // opposite sides, so the segment passes the whole width of the clip.
        if (i % 10 == 0)
        {
            // Ends so far out that 32-bit products of the clip would overflow.
            a = YPoint{draws.Int(INT_MIN, -1000000), draws.Int(-40, 60)};
            b = YPoint{draws.Int(1000000, INT_MAX),
                       draws.Int(0, 1) == 0 ? draws.Int(INT_MIN, 0) : draws.Int(0, INT_MAX)};
        }
        SCOPED_TRACE("(" + std::to_string(a.x) + ", " + std::to_string(a.y) + ") to (" +
                     std::to_string(b.x) + ", " + std::to_string(b.y) + ") clip " +
                     DescribeRectangle(clip));
        // Computed once and used three times: for the walk, for the reversed walk and for the
        // drawn picture.
        const Model::Visits expected = Model::IntegerLine(clip, a, b);
        ASSERT_EQ(Walked(clip, a, b), expected) << Describe(Walked(clip, a, b));
        // A vertical segment is left out because it is walked from its first point, so swapping
        // the ends reverses the order of its visits.
        if (a.x != b.x)
        {
            ASSERT_EQ(Walked(clip, b, a), expected);
        }
        // Drawing costs more than walking, so one round in three does it. Rounds divisible by 30
        // bring the far-out ends to the drawer too. The 24 by 20 picture just holds the largest
        // clip, which ends at (23, 19).
        if (i % 3 == 0)
        {
            EXPECT_TRUE(DrawsCoverage(Line(a, b), 24, 20, clip, CoverageOf(expected), uint32_t(i)));
        }
    }
}

TEST(YIntegerLines, OnTheirOwnPixelsIgnoreTheClip)
{
    // A clip that cuts a line where it has a whole pixel (rows, columns and
    // diagonals) leaves the rest of the line as it was without the clip.
    Draws draws(67);
    for (int i = 0; i < 60; ++i)
    {
        const YRectangle clip{draws.Int(0, 6), draws.Int(0, 6), draws.Int(3, 15), draws.Int(3, 15)};
        YPoint a{draws.Int(-5, 20), draws.Int(-5, 20)};
        // A length of 0 puts both ends on one point, which is a line to the pen and draws nothing.
        int32_t length = draws.Int(0, 25);
        const YPoint steps[] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}, {-1, 0}, {-1, -1}};
        // The 60 rounds take each of the six directions ten times. From (3, 4) with step (1, -1)
        // and length 5 the line ends at (8, -1).
        const YPoint step = steps[i % 6];
        YPoint b{a.x + step.x * length, a.y + step.y * length};
        // The index must stay within the sixteen drawing modes, so the upper bound here has to
        // follow the size of that table.
        const Op mode = DrawingModes[draws.Int(0, 15)];
        const YColor colour = draws.Colour();
        YBitmap start;
        RandomPicture(start, 16, 16, draws);
        EXPECT_TRUE(ClippedEqualsWhole(Line(a, b), start, clip, mode, colour)) << i;
    }
}

TEST(YIntegerLines, PolyLinesDrawInnerPointsTwiceAndStayOpen)
{
    auto polyLine = [](std::vector<YPoint> points) -> DrawShape
    {
        // The vector is copied into the shape, since the parameter is gone by the time the shape
        // runs.
        return [points](YBitmap& target, Op mode, const YColor& colour)
        {
            YList<YPoint> list;
            for (YPoint p : points)
                list.Add(p);
            YDrawerToYBitmap drawer;
            drawer.SetTargetBitmap(&target);
            drawer.PolyLine(list, colour, mode);
        };
    };
    const struct
    {
        const char* name;
        std::vector<YPoint> points;
        // A plus sign stands for two separate blends of the same pixel, one from each segment
        // meeting there, not for a single blend with the sum.
        CoverageMap expected;
        // The pen ends on the last point even where nothing is drawn. The point (5, 6) lies one
        // row below the 8 by 6 bitmap and is still taken.
        YPoint pen;
    } cases[] = {
        {"a repeated point adds nothing",
         {{0, 0}, {4, 0}, {4, 0}, {4, 3}},
         CoverageGrid({
             "255 255 255 255 255+255",
             ".   .   .   .   255",
             ".   .   .   .   255",
             ".   .   .   .   255",
         }),
         {4, 3}},
        {"the last point is not joined to the first",
         {{0, 0}, {3, 0}, {3, 3}},
         CoverageGrid({
             "255 255 255 255+255",
             ".   .   .   255",
             ".   .   .   255",
             ".   .   .   255",
         }),
         {3, 3}},
        {"one point moves the pen only", {{5, 6}}, {}, {5, 6}},
        {"equal points move the pen only", {{2, 2}, {2, 2}, {2, 2}}, {}, {2, 2}},
        {"a list that returns to its start draws its line twice",
         {{1, 1}, {3, 1}, {1, 1}},
         CoverageGrid({
             ".   .       .       .",
             ".   255+255 255+255 255+255",
         }),
         {1, 1}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(DrawsCoverage(polyLine(c.points), 8, 6, Whole, c.expected));
        // The pen is read from a bitmap drawn on here, because the coverage check above keeps its
        // targets to itself.
        YBitmap bitmap(YSize{8, 6});
        polyLine(c.points)(bitmap, Op::Alphablend, YColor{});
        EXPECT_EQ(bitmap.Pen(), c.pen);
    }

    // Blue 200 at alpha 128 on grey 100: once 149, 49, 49; twice at the joint
    // 173, 24, 24.
    YBitmap bitmap;
    Paint(bitmap, 6, 5, [](int, int) { return GreyPixel(100); });
    // The expected values agree with 128 parts of source and 127 of target over 256, cut to whole
    // numbers. Blue is (200 * 128 + 100 * 127) / 256 = 149.6, so 149; again over 149 it is 173.9,
    // so 173. Green and red go from 100 to 49 and then to 24.
    polyLine({{0, 0}, {4, 0}, {4, 3}})(bitmap, Op::Alphablend, YColor{200, 0, 0, 128});
    EXPECT_TRUE(SameColor(bitmap.GetColor(2, 0), YColor{149, 49, 49, 255}));
    EXPECT_TRUE(SameColor(bitmap.GetColor(4, 2), YColor{149, 49, 49, 255}));
    EXPECT_TRUE(SameColor(bitmap.GetColor(4, 0), YColor{173, 24, 24, 255}));

    // Copy writes the colour with the weighted alpha, whatever was there.
    YBitmap copied;
    Paint(copied, 3, 2, [](int, int) { return YColor{9, 9, 9, 9}; });
    // At x = 1 the line is halfway between the rows, with shares 128 and 127. Alpha 100 becomes
    // 50.2 and 49.8, and both are expected as 50, so cutting the fraction instead of rounding it
    // would fail at (1, 1).
    polyLine({{0, 0}, {2, 1}})(copied, Op::Copy, YColor{1, 2, 3, 100});
    for (auto [x, y, alpha] : {std::tuple{0, 0, 100}, {2, 1, 100}, {1, 1, 50}, {1, 0, 50}})
        EXPECT_TRUE(SameColor(copied.GetColor(x, y), YColor{1, 2, 3, uint8_t(alpha)}))
            << x << ", " << y;

    // An empty list, or a mode that does not draw, leaves the pen.
    YBitmap still(YSize{4, 4});
    YDrawerToYBitmap drawer;
    drawer.SetTargetBitmap(&still);
    // The pen starts on a point that is not in the list used below, so a pen moved by mistake
    // would show.
    drawer.MoveTo(YPoint{3, 2});
    drawer.PolyLine(YList<YPoint>(), YColor{1, 1, 1, 255}, Op::Copy);
    EXPECT_EQ(still.Pen(), (YPoint{3, 2}));
    YList<YPoint> two;
    two.Add(YPoint{0, 0});
    two.Add(YPoint{1, 1});
    // The colour is opaque and the points lie inside the bitmap, so with a drawing mode these two
    // calls would leave visible pixels.
    drawer.PolyLine(two, YColor{1, 1, 1, 255}, Op::None);
    drawer.PolyLine(two, YColor{1, 1, 1, 255}, YColorOp(17));
    EXPECT_EQ(still.Pen(), (YPoint{3, 2}));
    EXPECT_TRUE(SamePixels(still, Model::Of(YBitmap(YSize{4, 4}))));
}

TEST(YBitmapDrawerLines, DrawFromThePenAndMoveIt)
{
    const YColor black{0, 0, 0, 255};
    // Takes a bitmap without a size, gives it one and fills it with opaque white, so that black
    // lines stand out.
    auto white = [](YBitmap& bitmap, int width, int height)
    { Paint(bitmap, width, height, [](int, int) { return GreyPixel(255); }); };

    // Both pens start at the origin.
    {
        YBitmap bitmap;
        white(bitmap, 12, 4);
        YDrawerToYBitmap drawer;
        drawer.SetTargetBitmap(&bitmap);
        drawer.LineTo(YPoint{3, 0}, black, Op::Copy);
        // This starts from the fractional pen, still at the origin although the integer pen is now
        // at (3, 0), and so runs straight down column 0.
        drawer.LineToF(YPointF{0.0, 2.0}, black, Op::Copy);
        for (int x = 0; x < 4; ++x)
            EXPECT_TRUE(SameColor(bitmap.GetColor(x, 0), black)) << x;
        EXPECT_TRUE(SameColor(bitmap.GetColor(4, 0), GreyPixel(255)));
        EXPECT_TRUE(SameColor(bitmap.GetColor(0, 2), black));
    }
    // A line to the pen draws not even its end pixel; a second LineTo to the
    // end changes nothing.
    {
        YBitmap bitmap;
        white(bitmap, 12, 4);
        YDrawerToYBitmap drawer;
        drawer.SetTargetBitmap(&bitmap);
        drawer.MoveTo(YPoint{5, 2});
        drawer.LineTo(YPoint{5, 2}, black, Op::Alphablend);
        YBitmap fresh;
        white(fresh, 12, 4);
        EXPECT_TRUE(SamePixels(bitmap, Model::Of(fresh)));
        drawer.MoveTo(YPoint{0, 0});
        drawer.LineTo(YPoint{10, 0}, black, Op::Alphablend);
        EXPECT_TRUE(SameColor(bitmap.GetColor(10, 0), YColor{0, 0, 0, 255}));
        EXPECT_EQ(bitmap.Pen(), (YPoint{10, 0}));
        // The picture is saved after the first line, so the check below sees just what the second
        // call to the same point does.
        Model::Picture once = Model::Of(bitmap);
        drawer.LineTo(YPoint{10, 0}, black, Op::Alphablend);
        EXPECT_TRUE(SamePixels(bitmap, once));
    }
    // A segment outside the clip, or into an empty clip, still moves the pen;
    // None and values above 16 neither draw nor move it; the other pen stays.
    {
        YBitmap bitmap;
        white(bitmap, 12, 8);
        bitmap.SetClipRectangle(YRectangle{0, 0, 5, 5});
        YDrawerToYBitmap drawer;
        drawer.SetTargetBitmap(&bitmap);
        // The fractional pen gets a place of its own first, so the later check can tell that
        // integer moves leave it alone.
        drawer.MoveToF(YPointF{1.5, 1.5});
        drawer.MoveTo(YPoint{7, 0});
        // The segment stays at x = 7 or more while the clip ends at column 5, so no pixel is due,
        // yet the pen must follow.
        drawer.LineTo(YPoint{11, 7}, black, Op::Copy);
        EXPECT_EQ(bitmap.Pen(), (YPoint{11, 7}));
        // The end given here differs from the pen at (11, 7), so a pen that moved in one of these
        // modes would be noticed.
        drawer.LineTo(YPoint{0, 0}, black, Op::None);
        drawer.LineTo(YPoint{0, 0}, black, YColorOp(17));
        drawer.LineTo(YPoint{0, 0}, black, YColorOp(-3));
        EXPECT_EQ(bitmap.Pen(), (YPoint{11, 7}));
        EXPECT_EQ(bitmap.PenF(), (YPointF{1.5, 1.5}));
        bitmap.SetClipRectangle(YRectangle{});
        drawer.LineTo(YPoint{2, 2}, black, Op::Copy);
        EXPECT_EQ(bitmap.Pen(), (YPoint{2, 2}));
        drawer.LineToF(YPointF{4.0, 4.0}, black, Op::Copy);
        EXPECT_EQ(bitmap.PenF(), (YPointF{4.0, 4.0}));
        drawer.LineToF(YPointF{0.0, 0.0}, black, Op::None);
        EXPECT_EQ(bitmap.PenF(), (YPointF{4.0, 4.0}));
        EXPECT_EQ(bitmap.Pen(), (YPoint{2, 2}));
        YBitmap fresh;
        white(fresh, 12, 8);
        // The whole block is compared with an untouched white bitmap at its end: the calls that
        // moved a pen had nothing to draw either.
        EXPECT_TRUE(SamePixels(bitmap, Model::Of(fresh)));
    }
    // An indexed target takes nothing and keeps its pens.
    {
        YColor palette[256] = {};
        YBitmap indexed;
        indexed.CreateIndexed(YSize{6, 6}, palette);
        YDrawerToYBitmap drawer;
        drawer.SetTargetBitmap(&indexed);
        YList<YPoint> points;
        points.Add(YPoint{1, 1});
        points.Add(YPoint{4, 4});
        // The calls lie within the 6 by 6 bitmap, so it is the indexed format that stops them and
        // not the clip.
        for (Op mode : DrawingModes)
        {
            drawer.LineTo(YPoint{5, 5}, black, mode);
            drawer.LineToF(YPointF{5.0, 5.0}, black, mode);
            drawer.PolyLine(points, black, mode);
            drawer.Rectangle(YRectangle{0, 0, 5, 5}, black, mode);
            drawer.FillRectangle(YRectangle{0, 0, 5, 5}, black, mode);
            drawer.FillRectangleGradient(YRectangle{0, 0, 5, 5}, black, black, 1, mode);
        }
        // All 36 indices, one for each pixel, must still be 0.
        for (int i = 0; i < 36; ++i)
            EXPECT_EQ(indexed.GetIndices()[i], 0);
        EXPECT_EQ(indexed.Pen(), (YPoint{}));
        EXPECT_EQ(indexed.PenF(), (YPointF{}));
    }
}

// A dot is shared among the pixels around its position by distance. At (10.5, 5) columns 10 and 11
// get 128 and 127; the next dot at 11.5 gives column 11 another 128, hence "127+128" for inner
// pixels. At (10.5, 5.5) the four shares are 64, 64, 63 and 63, which is 254 and not 255.
TEST(YFractionalLines, SplatABilinearDotAtEveryUnitStep)
{
    const struct
    {
        const char* name;
        YRectangle clip;
        YPointF a, b;
        // For the ends near 1e300, x from 0 to 9 is nothing beside the length of the line, so it
        // crosses the box at its middle height, y = 5, with whole pixels.
        CoverageMap expected;
    } cases[] = {
        {"(10, 5) to (20, 5): eleven whole pixels",
         Whole,
         {10.0, 5.0},
         {20.0, 5.0},
         CoverageGrid({"255 255 255 255 255 255 255 255 255 255 255 ."}, {10, 5})},
        {"(10.5, 5) to (20.5, 5): inner pixels first 127, then 128",
         Whole,
         {10.5, 5.0},
         {20.5, 5.0},
         CoverageGrid({"128 127+128 127+128 127+128 127+128 127+128 127+128 127+128 127+128 "
                       "127+128 127+128 127"},
                      {10, 5})},
        {"from right to left, the same",
         Whole,
         {20.5, 5.0},
         {10.5, 5.0},
         CoverageGrid({"128 127+128 127+128 127+128 127+128 127+128 127+128 127+128 127+128 "
                       "127+128 127+128 127"},
                      {10, 5})},
        {"a splat at (10.5, 5.5)",
         Whole,
         {10.5, 5.5},
         {10.9, 5.5},
         CoverageGrid({"64 64", "63 63"}, {10, 5})},
        {"a splat at (10.25, 5)",
         Whole,
         {10.25, 5.0},
         {10.75, 5.0},
         CoverageGrid({"192 63"}, {10, 5})},
        {"shorter than a unit and near vertical: one splat at the upper end",
         Whole,
         {10.5, 5.75},
         {10.5, 5.25},
         CoverageGrid({"96 96", "31 31"}, {10, 5})},
        {"(0.5, 0.5) to (0.5, 10.5), along y",
         Whole,
         {0.5, 0.5},
         {0.5, 10.5},
         CoverageGrid({
             "64    64",
             "63+64 63+64",
             "63+64 63+64",
             "63+64 63+64",
             "63+64 63+64",
             "63+64 63+64",
             "63+64 63+64",
             "63+64 63+64",
             "63+64 63+64",
             "63+64 63+64",
             "63+64 63+64",
             "63    63",
         })},
        {"meeting the clip in its corner only",
         Box,
         {-1.0, 8.0},
         {1.0, 10.0},
         CoverageGrid({"255"}, {0, 9})},
        {"a clip one column wide", {4, 0, 4, 9}, {0.0, 3.0}, {9.0, 3.5}, {}},
        {"a clip one row high", {0, 4, 9, 4}, {4.0, 0.0}, {4.5, 9.0}, {}},
        {"ends near 1e300 clipped in double",
         Box,
         {-1e300, 4.0},
         {1e300, 6.0},
         CoverageGrid({"255 255 255 255 255 255 255 255 255 255"}, {0, 5})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The picture must hold column 21 and row 11, the last pixels that dots at 20.5 and 10.5
        // reach.
        EXPECT_TRUE(DrawsCoverage(Line(c.a, c.b), 24, 14, c.clip, c.expected));
    }
}

TEST(YFractionalLines, MatchTheReferenceOnRandomSegments)
{
    Draws draws(71);
    // Draws from the shared sequence by reference, so each call changes what later calls return.
    auto coordinate = [&draws](int32_t lo, int32_t hi)
    {
        // Whole, half and arbitrary positions.
        double whole = draws.Int(lo, hi);
        switch (draws.Int(0, 2))
        {
        case 0:
            return whole;
        case 1:
            return whole + 0.5;
        default:
            // Dividing by a power of two is exact, so these positions carry no rounding of their
            // own. A draw of 1 << 19 gives exactly one half, and the upper bound gives the next
            // whole number.
            return whole + draws.Int(0, 1 << 20) / double(1 << 20);
        }
    };
    for (int i = 0; i < 300; ++i)
    {
        const YRectangle clip{draws.Int(0, 8), draws.Int(0, 6), draws.Int(4, 23), draws.Int(4, 19)};
        YPointF a{coordinate(-10, 34), coordinate(-10, 30)};
        YPointF b{coordinate(-10, 34), coordinate(-10, 30)};
        // One round in four puts the ends at most 40 * 1e-4 = 0.004 apart in x, which falls on
        // both sides of the limit for walking along y: over 18 rows that is a slant of about
        // 0.0002, over 2 rows 0.002.
        if (i % 4 == 0)
            b.x = a.x + (draws.Int(0, 1) == 0 ? 1 : -1) * draws.Int(0, 40) * 1e-4;
        SCOPED_TRACE(Describe(a) + " to " + Describe(b) + " clip " + DescribeRectangle(clip));
        const Model::Visits expected = Model::FractionalLine(clip, a, b);
        ASSERT_EQ(Walked(clip, a, b), expected) << Describe(Walked(clip, a, b));
        // Fractional walks make no exception for vertical segments: swapping the ends must give
        // the same visits in the same order.
        ASSERT_EQ(Walked(clip, b, a), expected);
        if (i % 3 == 0)
        {
            EXPECT_TRUE(DrawsCoverage(Line(a, b), 24, 20, clip, CoverageOf(expected), uint32_t(i)));
        }
    }
}

TEST(YFractionalLines, WalkAlongYWithinAThousandthOfVertical)
{
    // From the lower left end upwards: a walk along x starts at (5, 20); one
    // along y starts at the upper end, on row 2.
    const struct
    {
        // Over 18 rows, 0.01798 gives a direction x of about 0.000999 and 0.01802 one of about
        // 0.001001, just below and just above a thousandth.
        double dx;
        int64_t firstRow;
    } cases[] = {{0.01798, 2}, {0.01802, 20}};
    for (const auto& c : cases)
    {
        const YPointF a{5.0, 20.0};
        const YPointF b{5.0 + c.dx, 2.0};
        SCOPED_TRACE("direction x " + std::to_string(c.dx / std::hypot(c.dx, 18.0)));
        Model::Visits visits = Walked(Whole, a, b);
        // This has to stop the test, since front() on an empty vector is undefined.
        ASSERT_FALSE(visits.empty());
        EXPECT_EQ(visits.front().y, c.firstRow);
        EXPECT_EQ(visits, Model::FractionalLine(Whole, a, b));
    }
}

TEST(YFractionalLines, DrawNothingForAPenWithinTheThresholdOrBadEnds)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const YColor colour{1, 2, 3, 255};
    // Each end leaves the picture and the pen as they were.
    const YPointF ends[] = {
        {0.5, 0.5 + 1e-60}, {nan, 3.0}, {3.0, nan}, {inf, 3.0}, {3.0, -inf}, {-inf, inf},
    };
    for (const YPointF& end : ends)
    {
        SCOPED_TRACE(Describe(end));
        // Each end gets a new bitmap, so a pen or pixel changed by one end cannot hide or cause a
        // failure in the next.
        YBitmap bitmap(YSize{8, 8});
        YDrawerToYBitmap drawer;
        drawer.SetTargetBitmap(&bitmap);
        drawer.MoveToF(YPointF{0.5, 0.5});
        // The modes share one pen. The check after the loop therefore covers all of them, unlike
        // ends outside the clip, which do move the pen.
        for (Op mode : DrawingModes)
            drawer.LineToF(end, colour, mode);
        EXPECT_TRUE(SamePixels(bitmap, Model::Of(YBitmap(YSize{8, 8}))));
        EXPECT_EQ(bitmap.PenF(), (YPointF{0.5, 0.5}));
    }
    // From a pen that is not a number nothing is drawn either, and a finite
    // end still places the pen.
    YBitmap bitmap(YSize{8, 8});
    YDrawerToYBitmap drawer;
    drawer.SetTargetBitmap(&bitmap);
    drawer.MoveToF(YPointF{nan, 1.0});
    drawer.LineToF(YPointF{3.0, 3.0}, colour, Op::Copy);
    EXPECT_TRUE(SamePixels(bitmap, Model::Of(YBitmap(YSize{8, 8}))));
    EXPECT_EQ(bitmap.PenF(), (YPointF{3.0, 3.0}));
    // Ends whose products overflow a double have nothing to draw; ends near
    // 1e300 on one axis only are clipped exactly (above).
    drawer.MoveToF(YPointF{-1e300, -1e300});
    // Both coordinates differ by 2e300 here, and a product of two such numbers, about 4e600, is
    // far above the largest double, about 1.8e308. The pen still moves, because the end itself is
    // finite.
    drawer.LineToF(YPointF{1e300, 1e300}, colour, Op::Copy);
    EXPECT_TRUE(SamePixels(bitmap, Model::Of(YBitmap(YSize{8, 8}))));
    EXPECT_EQ(bitmap.PenF(), (YPointF{1e300, 1e300}));
    // 1e-50 apart in one coordinate only is a line.
    drawer.MoveToF(YPointF{0.5, 0.5});
    drawer.LineToF(YPointF{0.5, 10.5}, colour, Op::Copy);
    // Column 0 gets 63 from the dot above and then 64 from the next one. Copy replaces instead of
    // adding, so the later 64 remains.
    EXPECT_TRUE(SameColor(bitmap.GetColor(0, 5), YColor{1, 2, 3, 64}));
}

TEST(YBitmapDrawerLines, LeaveALineStarToLookAt)
{
    // Every 5 degrees: integer lines on the left, fractional ones on the right.
    YBitmap star;
    Paint(star, 256, 128, [](int, int) { return YColor{32, 24, 16, 255}; });
    YDrawerToYBitmap drawer;
    drawer.SetTargetBitmap(&star);
    // Blue rises from 0 to 251 around the star while red falls by as much, so a spoke's angle can
    // be told from its colour.
    for (int degrees = 0; degrees < 360; degrees += 5)
    {
        const double angle = degrees * std::numbers::pi / 180.0;
        const YColor colour{uint8_t(degrees * 255 / 360), 255, uint8_t(255 - degrees * 255 / 360),
                            255};
        drawer.MoveTo(YPoint{64, 64});
        // A radius of 60 around 64 stays within 4 and 124, inside the 128 rows and the left half.
        drawer.LineTo(YPoint{64 + int32_t(std::lround(60 * std::cos(angle))),
                             64 + int32_t(std::lround(60 * std::sin(angle)))},
                      colour, Op::Alphablend);
        // The centre lies off the pixel grid, so the fractional spokes start between pixels. They
        // reach at most x = 252.3 and stay inside the picture.
        drawer.MoveToF(YPointF{192.3, 64.3});
        drawer.LineToF(YPointF{192.3 + 60 * std::cos(angle), 64.3 + 60 * std::sin(angle)}, colour,
                       Op::Alphablend);
    }
    WriteArtefact(star, "line-star.png");
    // The picture is meant for the eye; this checks just that there is one.
    EXPECT_FALSE(star.IsEmpty());
}
} // namespace
