/*
 * Draws circles, discs and rounded rectangles with the drawing kernels and compares the pixels
 * with an independent reference model and with hand-written coverage tables. A Geometry value goes
 * to DrawKernel, DrawThroughDrawer or Reference, which pick the matching routine from its shape,
 * so one case can take any of the three routes. Draw records how strongly and how often a pixel
 * was painted, by drawing in two modes on two fresh bitmaps, while MatchesReference applies the
 * reference's visits to a copy of the target and compares the results. The tables are checked
 * against kernel and reference alike, which gives the large seeded comparisons a footing of their
 * own. The random cases come from fixed seeds, so a failure repeats on the next run.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/kernels/YCircleKernels.h"
#include "gui/kernels/YRectangleKernels.h"
#include "gui/kernels/YRoundRectangleKernels.h"
#include "tests/gui/RendererTestSupport.h"
#include "tests/gui/RoundShapeReference.h"

namespace
{
using Op = YColorOp;

// The order counts: one test makes a shape from a loop index with Shape(i % 4), so the values must
// stay 0 to 3 without gaps, and a new shape needs that divisor changed too.
enum class Shape
{
    Circle,
    Disc,
    RoundOutline,
    RoundFill,
};

// The text goes into failure messages and traces. RoundFill is served by the default case, so the
// function returns a string on every path, but a newly added shape would also be called "rounded
// fill" until it gets its own case.
const char* Name(Shape shape)
{
    switch (shape)
    {
    case Shape::Circle:
        return "circle";
    case Shape::Disc:
        return "disc";
    case Shape::RoundOutline:
        return "rounded outline";
    default:
        return "rounded fill";
    }
}

// Tells the shapes placed by a centre and a radius from those placed by a rectangle. Tests that
// need a bounding box or a valid rectangle ask this first, because the right and bottom of a
// circle's rectangle mean nothing.
bool Round(Shape shape)
{
    return shape == Shape::Circle || shape == Shape::Disc;
}

// A shape's geometry: the centre of a circle is (r.left, r.top).
struct Geometry
{
    // Selects the routine, and with it how r is read.
    Shape shape;
    // For the rounded shapes this is the rectangle itself with inclusive edges: {0, 0, 40, 20} is
    // 41 by 21 pixels.
    YRectangle r;
    // May be negative or far too large on purpose. The value is passed on unchanged, so that the
    // kernels and the reference have to limit it themselves.
    int32_t radius;
};

// The operation is a template argument and so fixed at compile time, while the mode is a run-time
// value. That is why the shape needs a switch with one call per case.
void DrawKernel(YBitmap& target, Op mode, const Geometry& g, const YColor& colour)
{
    // Computed for every shape but read just by the two round cases; for a rounded rectangle it is
    // merely the top-left corner.
    const YPoint centre{g.r.left, g.r.top};
    switch (g.shape)
    {
    case Shape::Circle:
        YDrawWithColorOp<YDrawOperation::Circle>(mode, target, centre, g.radius, colour);
        break;
    case Shape::Disc:
        YDrawWithColorOp<YDrawOperation::FillCircle>(mode, target, centre, g.radius, colour);
        break;
    case Shape::RoundOutline:
        YDrawWithColorOp<YDrawOperation::RoundRectangle>(mode, target, g.r, g.radius, colour);
        break;
    case Shape::RoundFill:
        YDrawWithColorOp<YDrawOperation::FillRoundRectangle>(mode, target, g.r, g.radius, colour);
        break;
    }
}

// Takes the same arguments as DrawKernel, so a test can swap one for the other and compare the two
// bitmaps. The drawer is created anew per call and keeps a pointer to the target, which must
// outlive the call; no drawer state passes from one drawing to the next.
void DrawThroughDrawer(YBitmap& target, Op mode, const Geometry& g, const YColor& colour)
{
    YDrawerToYBitmap drawer;
    drawer.SetTargetBitmap(&target);
    const YPoint centre{g.r.left, g.r.top};
    switch (g.shape)
    {
    case Shape::Circle:
        drawer.Circle(centre, g.radius, colour, mode);
        break;
    case Shape::Disc:
        drawer.FillCircle(centre, g.radius, colour, mode);
        break;
    case Shape::RoundOutline:
        drawer.RoundRectangle(g.r, g.radius, colour, mode);
        break;
    case Shape::RoundFill:
        drawer.FillRoundRectangle(g.r, g.radius, colour, mode);
        break;
    }
}

// Yields the pixels the shape should touch with their coverages, without painting anything. The
// clip must be the one the target really keeps, not the one asked for, or the model would list
// pixels that lie outside the bitmap; Effective supplies it.
Model::Visits Reference(const YRectangle& clip, const Geometry& g)
{
    const YPoint centre{g.r.left, g.r.top};
    switch (g.shape)
    {
    case Shape::Circle:
        return Model::CircleOutline(clip, centre, g.radius);
    case Shape::Disc:
        return Model::Disc(clip, centre, g.radius);
    case Shape::RoundOutline:
        return Model::RoundOutline(clip, g.r, g.radius);
    default:
        return Model::RoundFill(clip, g.r, g.radius);
    }
}

// Packs a geometry into the function form that DrawsCoverage and ClippedEqualsWhole take, with
// target and mode swapped on the way. The geometry is captured by value, since callers pass
// temporaries and a reference would dangle as soon as the function object was kept longer.
DrawShape Kernel(const Geometry& g)
{
    return [g](YBitmap& target, Op mode, const YColor& colour)
    { DrawKernel(target, mode, g, colour); };
}

// A quadrant of a circle, rows from the centre row down and columns from the
// centre column right, mirrored into all four quadrants about the centre.
CoverageMap Quadrant(std::initializer_list<const char*> rows, YPoint centre)
{
    // A cell holds the complete list of visits for its pixel, so the mirrors receive it by
    // assignment and not by adding up. "255+255+255+255" at the centre therefore means four visits
    // in total, not four for each quadrant.
    CoverageMap map;
    for (const auto& [at, coverages] : CoverageGrid(rows))
    {
        // Cells on an axis mirror onto themselves, and the set merges those: (0, 0) gives one
        // position, (2, 0) gives two and (2, 1) gives four.
        std::set<std::pair<int64_t, int64_t>> mirrors;
        for (int64_t sx : {1, -1})
        {
            for (int64_t sy : {1, -1})
                mirrors.insert({centre.x + sx * at.first, centre.y + sy * at.second});
        }
        for (const auto& m : mirrors)
            map[m] = coverages;
    }
    return map;
}

// The last coverage each pixel got (alpha after Copy of an opaque colour onto
// a transparent target) and the visits (blue after AddAndOverflow of 1).
struct Drawn
{
    Model::Picture coverage;
    Model::Picture visits;

    // A result of 0 has two meanings, a pixel never touched and a pixel touched at coverage 0.
    // Visits tells them apart.
    int Coverage(int64_t x, int64_t y) const { return coverage.At(x, y).alpha; }
    // Counts a visit at coverage 0 as well: the worked examples expect one visit for pixels whose
    // coverage is 0.
    int Visits(int64_t x, int64_t y) const { return visits.At(x, y).blue; }
    // Sums visits, not distinct pixels. The two agree as long as no pixel is visited twice, while
    // a circle of radius 0 counts 4 for its single pixel.
    int64_t VisitCount() const
    {
        int64_t count = 0;
        for (const YColor& c : visits.pixels)
            count += c.blue;
        return count;
    }
    bool operator==(const Drawn& other) const
    {
        auto same = [](const Model::Picture& a, const Model::Picture& b)
        {
            // Equal widths plus equal pixel counts imply equal heights, so the height needs no
            // test. The form of std::equal with four iterators returns false when the lengths
            // differ instead of reading past the shorter picture.
            return a.width == b.width && std::equal(a.pixels.begin(), a.pixels.end(),
                                                    b.pixels.begin(), b.pixels.end(), SameColor);
        };
        return same(coverage, other.coverage) && same(visits, other.visits);
    }
};

// Two drawings are needed because Copy overwrites: a second visit leaves no trace in the coverage
// picture, and the adding mode shows no coverage. Each mode gets its own new bitmap, so neither
// result disturbs the other.
Drawn Draw(const Geometry& g, int32_t width, int32_t height, const YRectangle& clip)
{
    auto drawn = [&](Op mode, const YColor& colour)
    {
        YBitmap target(YSize{width, height});
        target.SetClipRectangle(clip);
        DrawKernel(target, mode, g, colour);
        return Model::Of(target);
    };
    return Drawn{drawn(Op::Copy, YColor{1, 2, 3, 255}),
                 drawn(Op::AddAndOverflow, YColor{1, 0, 0, 0})};
}

// The clip a target of that size keeps of the one asked for.
YRectangle Effective(const YRectangle& clip, int32_t width, int32_t height)
{
    // The bitmap itself is asked, so the rule for limiting a clip is not repeated here and the
    // reference works with the same rectangle as the kernel.
    YBitmap target(YSize{width, height});
    target.SetClipRectangle(clip);
    return target.GetClipRectangle();
}

// The kernel and the reference agree on the pixels of a shape: the
// coverages under Copy, the visits under AddAndOverflow, and one further mode
// on random pixels, chosen by the seed.
::testing::AssertionResult MatchesReference(const Geometry& g, int32_t width, int32_t height,
                                            const YRectangle& asked, uint32_t seed)
{
    const YRectangle clip = Effective(asked, width, height);
    // Which pixels are visited, and how strongly, does not depend on the mode or the colour, so
    // one list serves the three runs below.
    const Model::Visits visits = Reference(clip, g);
    Draws draws(seed);
    // Callers that raise the seed by one per comparison go through sixteen entries of DrawingModes
    // in sixteen calls. Seed 3 picks entry 3, and so does seed 19.
    const Op other = DrawingModes[seed % 16];
    // The colour of the third run is taken from the generator before its picture is. Changing that
    // order would change every random case for a given seed.
    const struct
    {
        Op mode;
        YColor colour;
        bool random;
    } runs[] = {
        {Op::Copy, YColor{1, 2, 3, 255}, false},
        {Op::AddAndOverflow, YColor{1, 0, 0, 0}, false},
        {other, draws.Colour(), true},
    };
    for (const auto& run : runs)
    {
        YBitmap target;
        if (run.random)
            RandomPicture(target, width, height, draws);
        else
            target.Create(YSize{width, height});
        // The clip is set once the bitmap has its size and pixels. The wanted picture is then
        // taken before the kernel draws, so both sides start from the same pixels, and anything
        // the kernel changes beyond the listed visits shows as a difference.
        target.SetClipRectangle(clip);
        Model::Picture want = Model::Of(target);
        Model::Apply(want, visits, int(run.mode), run.colour);
        DrawKernel(target, run.mode, g, run.colour);
        ::testing::AssertionResult same = SamePixels(target, want);
        // Stops at the first mode that fails and adds what is needed to repeat the case by hand:
        // mode, shape, rectangle, radius and the clip that was really in force.
        if (!same)
            return same << " in " << ModeName(run.mode) << ": " << Name(g.shape) << " "
                        << DescribeRectangle(g.r) << " radius " << g.radius << " clip "
                        << DescribeRectangle(clip);
    }
    return ::testing::AssertionSuccess();
}

// Stands for "no clip": 100 by 100 pixels, as both ends are inclusive. Smaller targets cut it down
// to their own size.
const YRectangle Whole{0, 0, 99, 99};

TEST(YCircleKernels, DrawTheOutlineAsATwoPixelRing)
{
    // The numbers follow from the height of the circle above each column, sqrt(r * r - x * x). For
    // radius 2 and column 1 that is 1.732: the outer row 2 gets 0.732 * 255 = 186 and the inner
    // row 1 gets the rest, 69. A dot means not visited, whereas 0 means visited without effect, as
    // on the diagonals of radius 1, where the height at column 1 is exactly 0.
    const struct
    {
        const char* name;
        int32_t radius;
        CoverageMap expected;
    } cases[] = {
        {"radius 0: the centre four times", 0, Quadrant({"255+255+255+255"}, {6, 6})},
        {"radius 1: the diagonals at 0", 1, Quadrant({". 255", "255 0"}, {6, 6})},
        {"radius 2", 2, Quadrant({". . 255", ". 69 186", "255 186 ."}, {6, 6})},
        {"radius 3", 3,
         Quadrant({". .   .   255", ". .   44  211", ". 44  195 60", "255 211 60 ."}, {6, 6})},
        {"a negative radius counts as 0", -7, Quadrant({"255+255+255+255"}, {6, 6})},
        {"a radius beyond the largest draws nothing", YLargestRoundRadius + 1, CoverageMap{}},
        {"INT_MAX draws nothing", INT_MAX, CoverageMap{}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A centre of 6 on a 13 by 13 target leaves at least three free pixels around the largest
        // circle in the table, so a stray pixel shows up.
        EXPECT_TRUE(DrawsCoverage(Kernel({Shape::Circle, {6, 6, 6, 6}, c.radius}), 13, 13, Whole,
                                  c.expected));
        // Holds the reference to the same table. Without this, a mistake shared by kernel and
        // reference would pass in all the tests that merely compare the two.
        EXPECT_EQ(CoverageOf(Model::CircleOutline(Whole, {6, 6}, c.radius)), c.expected);
    }
}

TEST(YCircleKernels, FillTheDiscWithCoverageFallingBeyondTheRadius)
{
    // Inside the radius the coverage is full, and beyond it falls off linearly with the distance.
    // The corner of radius 1 lies sqrt(2) = 1.414 away, giving (1 - 0.414) * 255 = 149; for radius
    // 2 the pixel (1, 2) lies 2.236 away, giving 194. Unlike the outline, a disc of radius 0 is
    // empty.
    const struct
    {
        const char* name;
        int32_t radius;
        CoverageMap expected;
    } cases[] = {
        {"radius 1: a 3 by 3 block", 1, Quadrant({"255 255", "255 149"}, {6, 6})},
        {"radius 2: 21 pixels", 2, Quadrant({"255 255 255", "255 255 194", "255 194 ."}, {6, 6})},
        {"radius 0 draws nothing", 0, CoverageMap{}},
        {"a negative radius draws nothing", -3, CoverageMap{}},
        {"a radius beyond the largest draws nothing", YLargestRoundRadius + 1, CoverageMap{}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(DrawsCoverage(Kernel({Shape::Disc, {6, 6, 6, 6}, c.radius}), 13, 13, Whole,
                                  c.expected));
        EXPECT_EQ(CoverageOf(Model::Disc(Whole, {6, 6}, c.radius)), c.expected);
    }
}

// Single pixels of larger shapes, offsets from the centre (circles) or from
// the top-left corner (rounded rectangles), checked on the kernel and the
// reference alike.
struct PixelCase
{
    int64_t x, y;
    int coverage;
};

// Adds each offset to (r.left, r.top), which is the centre for round shapes and the corner for
// rectangles, so one helper serves both. It demands exactly one visit, so it suits pixels of
// shapes with a radius of 1 or more, not the doubled pixels of a plain outline one row high.
void ExpectPixels(const Geometry& g, int32_t width, int32_t height, const YRectangle& clip,
                  std::initializer_list<PixelCase> pixels)
{
    const Drawn d = Draw(g, width, height, clip);
    // Draw limits the clip through its bitmap, so the reference has to be given the limited clip
    // as well.
    const CoverageMap reference = CoverageOf(Reference(Effective(clip, width, height), g));
    for (const PixelCase& p : pixels)
    {
        const int64_t x = g.r.left + p.x, y = g.r.top + p.y;
        SCOPED_TRACE("pixel " + std::to_string(p.x) + ", " + std::to_string(p.y));
        EXPECT_EQ(d.Visits(x, y), 1);
        EXPECT_EQ(d.Coverage(x, y), p.coverage);
        auto found = reference.find({x, y});
        // Must be an ASSERT, since the next line reads through the iterator. It leaves this helper
        // but not the calling test, which carries on with its next block.
        ASSERT_NE(found, reference.end());
        EXPECT_EQ(found->second, std::vector<int>{p.coverage});
    }
}

TEST(YCircleKernels, GiveTheWorkedExamplesTheirCoverages)
{
    const YRectangle big{0, 0, 40, 40};
    {
        SCOPED_TRACE("outline radius 5: whole-number heights");
        // With radius 5 the height at column 3 is exactly 4, so row 4 gets 255 and row 5 gets 0
        // yet still counts as visited. Column 4 has height 3 and gives the same pair one row
        // lower, which puts a 0 on the diagonal pixel (4, 4).
        ExpectPixels({Shape::Circle, {10, 10, 10, 10}, 5}, 21, 21, big,
                     {{3, 4, 255}, {4, 3, 255}, {3, 5, 0}, {5, 3, 0}, {4, 4, 0}, {-4, -4, 0}});
    }
    {
        SCOPED_TRACE("outline radius 10: the walk ends at column 7");
        // Column 7 has height sqrt(51) = 7.141, so row 8 gets 0.141 * 255 = 36 and row 7 gets 219.
        // Column 8 would have height 6, already past the diagonal, and (8, 7) comes from mirroring
        // (7, 8).
        ExpectPixels({Shape::Circle, {15, 15, 15, 15}, 10}, 31, 31, big,
                     {{7, 8, 36}, {8, 7, 36}, {7, 7, 219}, {-7, 8, 36}, {-8, -7, 36}});
    }
    {
        SCOPED_TRACE("disc radius 10");
        const Geometry g{Shape::Disc, {15, 15, 15, 15}, 10};
        const Drawn d = Draw(g, 31, 31, big);
        EXPECT_EQ(d.VisitCount(), 357);
        // The end of row 10 at column 3 lies sqrt(109) = 10.44 from the centre and gets 0.56 * 255
        // = 142. In row 8, column 7 lies 10.63 away and gets 94.
        const struct
        {
            int64_t dy;
            std::vector<int> row; // from -half to half
        } rows[] = {
            {-10, {142, 204, 242, 255, 242, 204, 142}},
            {10, {142, 204, 242, 255, 242, 204, 142}},
            {-9, {179, 255, 255, 255, 255, 255, 255, 255, 255, 255, 179}},
            {-8, {94, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 94}},
            {0, std::vector<int>(21, 255)},
        };
        for (const auto& row : rows)
        {
            // The rows have odd lengths, so the middle entry belongs to the centre column: 7
            // entries give a half of 3. The loop runs one pixel further on both sides to prove
            // that the row ends there.
            const int64_t half = int64_t(row.row.size() / 2);
            for (int64_t dx = -half - 1; dx <= half + 1; ++dx)
            {
                const int64_t x = 15 + dx, y = 15 + row.dy;
                const bool inside = dx >= -half && dx <= half;
                EXPECT_EQ(d.Visits(x, y), inside ? 1 : 0) << dx << ", " << row.dy;
                if (inside)
                {
                    EXPECT_EQ(d.Coverage(x, y), row.row[size_t(dx + half)]) << dx << ", " << row.dy;
                }
            }
        }
        EXPECT_TRUE(MatchesReference(g, 31, 31, big, 3));
    }
    {
        SCOPED_TRACE("disc radius 10, the clip's bottom at the centre + 5");
        const Geometry g{Shape::Disc, {15, 15, 15, 15}, 10};
        const YRectangle clip{0, 0, 40, 20};
        // Row 20 is 5 below the centre and the last one the clip leaves. Its ends at column 9 lie
        // sqrt(81 + 25) = 10.296 from the centre, hence 0.704 * 255 = 179, and column 10 stays
        // unvisited.
        const Drawn d = Draw(g, 31, 31, clip);
        for (int64_t dx = -10; dx <= 10; ++dx)
            EXPECT_EQ(d.Visits(15 + dx, 20), dx >= -9 && dx <= 9 ? 1 : 0) << dx;
        EXPECT_EQ(d.Coverage(15 - 9, 20), 179);
        EXPECT_EQ(d.Coverage(15 + 9, 20), 179);
        EXPECT_EQ(d.Visits(15, 21), 0);
        EXPECT_TRUE(MatchesReference(g, 31, 31, clip, 4));
    }
    {
        SCOPED_TRACE("disc radius 10, the clip's top at the centre");
        const Geometry g{Shape::Disc, {15, 15, 15, 15}, 10};
        const YRectangle clip{0, 15, 40, 40};
        const Drawn d = Draw(g, 31, 31, clip);
        // The centre row spans the full 21 pixels at 255, since its ends lie exactly at the
        // radius. The row above is outside the clip and must stay untouched.
        for (int64_t dx = -10; dx <= 10; ++dx)
            EXPECT_EQ(d.Coverage(15 + dx, 15), 255) << dx;
        EXPECT_EQ(d.Visits(15, 14), 0);
        EXPECT_TRUE(MatchesReference(g, 31, 31, clip, 5));
    }
}

TEST(YCircleKernels, DrawNothingBesideTheClipAndOnAnEmptyClip)
{
    // The first four clips begin or end directly beside the shape: a centre of 7 and a radius of 4
    // reach from 3 to 11, so the clips start at 12 or stop at 2. A bound wrong by one pixel would
    // therefore draw something. The last clip lies within the shape's area, so nothing but its
    // being empty prevents the drawing.
    const struct
    {
        const char* name;
        YRectangle clip;
    } clips[] = {
        {"left of the clip", {12, 0, 30, 30}}, {"right of the clip", {0, 0, 2, 30}},
        {"above the clip", {0, 12, 30, 30}},   {"below the clip", {0, 0, 30, 2}},
        {"an empty clip", {5, 5, 4, 4}},
    };
    for (const auto& c : clips)
    {
        SCOPED_TRACE(c.name);
        for (Shape shape : {Shape::Circle, Shape::Disc})
        {
            // The square of the circle is 4 to 11 on both axes.
            const Drawn d = Draw({shape, {7, 7, 7, 7}, 4}, 31, 31, c.clip);
            EXPECT_EQ(d.VisitCount(), 0) << Name(shape);
        }
    }
}

// A rectangle's expected coverages at its top-left corner (x, y).
CoverageMap At(std::initializer_list<const char*> rows, int64_t x, int64_t y)
{
    return CoverageGrid(rows, YPoint{int32_t(x), int32_t(y)});
}

TEST(YRoundRectangleKernels, OutlineWithQuarterCircleCorners)
{
    // The corners carry the numbers of the circle outline of the same radius, such as 211 over 44
    // and 60 over 195 for radius 3, and the straight edges between them are full. In the case one
    // row high, the top and bottom edges fall on the same pixels, which gives two visits for each.
    const struct
    {
        const char* name;
        YRectangle r;
        int32_t radius;
        CoverageMap expected;
    } cases[] = {
        {"10 by 10, radius 3",
         {1, 1, 10, 10},
         3,
         At(
             {
                 ".   60  211 255 255 255 255 211 60  .",
                 "60  195 44  .   .   .   .   44  195 60",
                 "211 44  .   .   .   .   .   .   44  211",
                 "255 .   .   .   .   .   .   .   .   255",
                 "255 .   .   .   .   .   .   .   .   255",
                 "255 .   .   .   .   .   .   .   .   255",
                 "255 .   .   .   .   .   .   .   .   255",
                 "211 44  .   .   .   .   .   .   44  211",
                 "60  195 44  .   .   .   .   44  195 60",
                 ".   60  211 255 255 255 255 211 60  .",
             },
             1, 1)},
        {"6 by 6, radius 2: the first step is the last",
         {1, 1, 6, 6},
         2,
         At(
             {
                 ".   186 255 255 186 .",
                 "186 69  .   .   69  186",
                 "255 .   .   .   .   255",
                 "255 .   .   .   .   255",
                 "186 69  .   .   69  186",
                 ".   186 255 255 186 .",
             },
             1, 1)},
        {"radius 1: the corner pixels at 0",
         {1, 1, 5, 4},
         1,
         At(
             {
                 "0   255 255 255 0",
                 "255 .   .   .   255",
                 "255 .   .   .   255",
                 "0   255 255 255 0",
             },
             1, 1)},
        {"radius 0: the plain outline",
         {1, 1, 4, 3},
         0,
         At(
             {
                 "255 255 255 255",
                 "255 .   .   255",
                 "255 255 255 255",
             },
             1, 1)},
        {"a negative radius counts as 0",
         {1, 1, 4, 3},
         -5,
         At(
             {
                 "255 255 255 255",
                 "255 .   .   255",
                 "255 255 255 255",
             },
             1, 1)},
        {"one row high: radius 0, its pixels twice as in the plain outline",
         {1, 2, 4, 2},
         5,
         At({"255+255 255+255 255+255 255+255"}, 1, 2)},
        {"one pixel: four times", {3, 3, 3, 3}, 2, At({"255+255"}, 3, 3)},
        {"right left of left draws nothing", {5, 1, 4, 8}, 2, CoverageMap{}},
        {"bottom above top draws nothing", {1, 5, 8, 4}, 0, CoverageMap{}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Geometry g{Shape::RoundOutline, c.r, c.radius};
        // The rectangle of 10 by 10 leaves a free border one pixel wide on this target, enough to
        // notice an edge drawn one pixel too far out.
        EXPECT_TRUE(DrawsCoverage(Kernel(g), 12, 12, Whole, c.expected));
        EXPECT_EQ(CoverageOf(Reference(Whole, g)), c.expected);
    }
    // Offsets from the top-left corner of the rectangle.
    {
        SCOPED_TRACE("radius 5: whole-number crossings");
        // The offsets are written as corner centre minus distance: 5 - 3 is three columns left of
        // the arc's centre. On the far side the last offset is 20, so its arc centre is 20 - 5.
        // The values are those of the radius 5 circle, including the visited zeros.
        ExpectPixels({Shape::RoundOutline, {2, 2, 22, 22}, 5}, 25, 25, Whole,
                     {{5 - 3, 5 - 5, 0},
                      {5 - 5, 5 - 3, 0},
                      {5 - 3, 5 - 4, 255},
                      {5 - 4, 5 - 3, 255},
                      {5 - 4, 5 - 4, 0},
                      {20 - 5 + 4, 20 - 5 + 4, 0}});
    }
    {
        SCOPED_TRACE("radius 8: the last step visits the diagonal alone");
        // Column 6 has height sqrt(64 - 36) = 5.29, so its outer pixel lies on the diagonal at (6,
        // 6) with 0.29 * 255 = 74. Its inner pixel (6, 5) is the mirror of (5, 6), which column 5
        // has drawn already, so drawing it again would make a second visit.
        ExpectPixels({Shape::RoundOutline, {2, 2, 30, 30}, 8}, 33, 33, Whole,
                     {{8 - 6, 8 - 6, 74}, {28 - 8 + 6, 8 - 6, 74}});
    }
}

TEST(YRoundRectangleKernels, LimitTheRadiusToHalfTheSmallerSide)
{
    // The limit is half of right - left or of bottom - top, whichever is smaller, rounded down.
    // For 42 by 22 that is min(41 / 2, 21 / 2) = 10; for 8 by 4 it is 3 / 2 = 1; two pixels across
    // leave 1 / 2 = 0 and so no rounding.
    const struct
    {
        const char* name;
        YRectangle r;
        int32_t radius;
        int32_t limited;
    } cases[] = {
        {"41 by 21, radius 100", {0, 0, 40, 20}, 100, 10},
        {"42 by 22: halves truncated", {0, 0, 41, 21}, 100, 10},
        {"a radius below both halves unchanged", {0, 0, 41, 21}, 7, 7},
        {"10 by 30", {0, 0, 9, 29}, 100, 4},
        {"3 by 10", {0, 0, 2, 9}, 100, 1},
        {"2 by 10: the plain shape", {0, 0, 1, 9}, 100, 0},
        {"8 by 4", {0, 0, 7, 3}, 10, 1},
        {"9 by 9", {0, 0, 8, 8}, 100, 4},
        {"INT_MAX", {0, 0, 30, 30}, INT_MAX, 15},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (Shape shape : {Shape::RoundOutline, Shape::RoundFill})
        {
            // Compares two drawings of the same kernel, one with the radius asked for and one with
            // the limited radius. Coverage and visits must both agree, so a corner that looks
            // right but is drawn twice fails too.
            const Drawn asked = Draw({shape, c.r, c.radius}, 44, 32, Whole);
            const Drawn limited = Draw({shape, c.r, c.limited}, 44, 32, Whole);
            EXPECT_TRUE(asked == limited) << Name(shape);
        }
    }
    // 41 by 21: the side edges shrink to their end pixel in row 10; 42 by 22:
    // the top edge spans columns 10 to 31, the side edges rows 10 and 11.
    const Drawn small = Draw({Shape::RoundOutline, {0, 0, 40, 20}, 100}, 44, 32, Whole);
    EXPECT_EQ(small.Coverage(0, 10), 255);
    EXPECT_EQ(small.Coverage(40, 10), 255);
    const Drawn large = Draw({Shape::RoundOutline, {0, 0, 41, 21}, 100}, 44, 32, Whole);
    for (int64_t x = 10; x <= 31; ++x)
    {
        EXPECT_EQ(large.Coverage(x, 0), 255) << x;
        EXPECT_EQ(large.Coverage(x, 21), 255) << x;
    }
    for (int64_t y : {10, 11})
    {
        EXPECT_EQ(large.Coverage(0, y), 255) << y;
        EXPECT_EQ(large.Coverage(41, y), 255) << y;
    }
    const Drawn fill = Draw({Shape::RoundFill, {0, 0, 8, 8}, 100}, 44, 32, Whole);
    // The marker for "not visited" is -1, because 0 is a real coverage. With radius 4 the pixel
    // two columns from the middle lies sqrt(20) = 4.47 from the corner centre and gets 0.53 * 255
    // = 134; its neighbour lies 4.12 away and gets 223.
    const int row0[] = {-1, -1, 134, 223, 255, 223, 134, -1, -1};
    for (int64_t x = 0; x <= 8; ++x)
    {
        EXPECT_EQ(fill.Visits(x, 0), row0[x] < 0 ? 0 : 1) << x;
        if (row0[x] >= 0)
        {
            EXPECT_EQ(fill.Coverage(x, 0), row0[x]) << x;
        }
    }
}

// The part of a map inside the clip.
CoverageMap Within(const CoverageMap& all, const YRectangle& clip)
{
    // Cutting the map of the whole drawing states the rule under test: a clip removes pixels but
    // must not alter the coverage of those that remain.
    CoverageMap within;
    for (const auto& [at, coverages] : all)
    {
        if (clip.Contains(int32_t(at.first), int32_t(at.second)))
            within[at] = coverages;
    }
    return within;
}

// The corner centre is (3, 3). Pixel (1, 0) lies sqrt(4 + 9) = 3.61 away and gets 0.39 * 255 =
// 100, pixel (2, 0) lies 3.16 away and gets 213, and the corner pixel itself is left out.
CoverageMap FillOf10By10()
{
    return At(
        {
            ".   100 213 255 255 255 255 213 100 .",
            "100 255 255 255 255 255 255 255 255 100",
            "213 255 255 255 255 255 255 255 255 213",
            "255 255 255 255 255 255 255 255 255 255",
            "255 255 255 255 255 255 255 255 255 255",
            "255 255 255 255 255 255 255 255 255 255",
            "255 255 255 255 255 255 255 255 255 255",
            "213 255 255 255 255 255 255 255 255 213",
            "100 255 255 255 255 255 255 255 255 100",
            ".   100 213 255 255 255 255 213 100 .",
        },
        0, 0);
}

// The corner centre is (4, 4), and pixel (0, 1) lies exactly 5 away, one whole pixel beyond the
// radius, so it is visited at coverage 0. Its mirror (1, 0) is not visited at all, so these
// corners are not symmetric about the diagonal.
CoverageMap FillOf12By10()
{
    return At(
        {
            ".   .   134 223 255 255 255 255 223 134 .   .",
            "0   255 255 255 255 255 255 255 255 255 255 0",
            "134 255 255 255 255 255 255 255 255 255 255 134",
            "223 255 255 255 255 255 255 255 255 255 255 223",
            "255 255 255 255 255 255 255 255 255 255 255 255",
            "255 255 255 255 255 255 255 255 255 255 255 255",
            "223 255 255 255 255 255 255 255 255 255 255 223",
            "134 255 255 255 255 255 255 255 255 255 255 134",
            "0   255 255 255 255 255 255 255 255 255 255 0",
            ".   .   134 223 255 255 255 255 223 134 .   .",
        },
        0, 0);
}

TEST(YRoundRectangleKernels, FillWithQuarterDiscCorners)
{
    // In the square of 5 by 5 with radius 2 even the corner pixels are drawn, at 2.83 from the
    // centre and with 0.17 * 255 = 43, whereas the full disc of radius 2 leaves them out. Disc
    // values therefore cannot simply be copied into this table.
    const struct
    {
        const char* name;
        YRectangle r;
        int32_t radius;
        YRectangle clip;
        CoverageMap expected;
    } cases[] = {
        {"5 by 5, radius 2: every pixel",
         {0, 0, 4, 4},
         2,
         Whole,
         At(
             {
                 "43  194 255 194 43",
                 "194 255 255 255 194",
                 "255 255 255 255 255",
                 "194 255 255 255 194",
                 "43  194 255 194 43",
             },
             0, 0)},
        {"6 by 6, radius 1",
         {0, 0, 5, 5},
         1,
         Whole,
         At(
             {
                 "149 255 255 255 255 149",
                 "255 255 255 255 255 255",
                 "255 255 255 255 255 255",
                 "255 255 255 255 255 255",
                 "255 255 255 255 255 255",
                 "149 255 255 255 255 149",
             },
             0, 0)},
        {"10 by 10, radius 3", {0, 0, 9, 9}, 3, Whole, FillOf10By10()},
        {"10 by 10, radius 3, the top row clipped: row 1 is still an inner row",
         {0, 0, 9, 9},
         3,
         {0, 1, 99, 99},
         Within(FillOf10By10(), {0, 1, 99, 99})},
        {"12 by 10, radius 4: coverage 0 is still drawn", {0, 0, 11, 9}, 4, Whole, FillOf12By10()},
        {"12 by 10, radius 4, clipped",
         {0, 0, 11, 9},
         4,
         {2, 0, 20, 5},
         Within(FillOf12By10(), {2, 0, 20, 5})},
        {"8 by 4, radius 10: as radius 1",
         {0, 0, 7, 3},
         10,
         Whole,
         At(
             {
                 "149 255 255 255 255 255 255 149",
                 "255 255 255 255 255 255 255 255",
                 "255 255 255 255 255 255 255 255",
                 "149 255 255 255 255 255 255 149",
             },
             0, 0)},
        {"radius 0: the whole rectangle",
         {1, 1, 6, 6},
         0,
         Whole,
         CoverageOf(Model::Fill(Whole, {1, 1, 6, 6}))},
        {"a negative radius counts as 0",
         {1, 1, 6, 6},
         -4,
         Whole,
         CoverageOf(Model::Fill(Whole, {1, 1, 6, 6}))},
        {"one pixel", {3, 3, 3, 3}, 5, Whole, At({"255"}, 3, 3)},
        {"right one left of left draws nothing", {5, 1, 4, 8}, 2, Whole, CoverageMap{}},
        {"bottom one above top draws nothing", {1, 5, 8, 4}, 0, Whole, CoverageMap{}},
        {"wholly outside the clip", {0, 0, 9, 9}, 3, {10, 0, 20, 20}, CoverageMap{}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Geometry g{Shape::RoundFill, c.r, c.radius};
        EXPECT_TRUE(DrawsCoverage(Kernel(g), 13, 12, c.clip, c.expected));
        // The clip can be passed as it stands, without Effective, because these rectangles lie
        // wholly within the 13 by 12 target. A case that reached beyond it would need the limited
        // clip.
        EXPECT_EQ(CoverageOf(Reference(c.clip, g)), c.expected);
    }
}

TEST(YRoundShapes, MatchTheReferenceOnEveryRadiusUpTo40)
{
    // Unclipped, then with clips that cut columns, rows or both (the discs'
    // first and last drawn rows follow the clip).
    uint32_t seed = 0;
    for (int32_t radius = -1; radius <= 40; ++radius)
    {
        // Leaves two free pixels on each side: radius 10 gives a size of 25 and a centre of 12, so
        // the shape covers 2 to 22 of 0 to 24. Negative radii are counted as 0 here to keep the
        // size positive.
        const int32_t size = 2 * std::max(radius, 0) + 5;
        const int32_t c = size / 2;
        // For radius 10 the second clip keeps columns 7 to 15, the third keeps rows 3 to 17, which
        // cuts off the topmost row, and the fourth keeps the lower right quadrant without the
        // centre lines. For radii -1 and 0 the third clip has its top below its bottom and so
        // tests an empty clip.
        const YRectangle clips[] = {
            {0, 0, size - 1, size - 1},
            {c - radius / 2, 0, c + radius / 3, size - 1},
            {0, c - radius + 1, size - 1, c + radius / 2},
            {c + 1, c + 1, size - 1, size - 1},
        };
        for (const YRectangle& clip : clips)
        {
            for (Shape shape : {Shape::Circle, Shape::Disc})
                EXPECT_TRUE(
                    MatchesReference({shape, {c, c, c, c}, radius}, size, size, clip, ++seed));
        }
    }
}

TEST(YRoundShapes, MatchTheReferenceOnRoundedRectanglesUpTo48By48)
{
    Draws draws(61);
    for (int i = 0; i < 400; ++i)
    {
        const int32_t width = draws.Int(1, 48), height = draws.Int(1, 48);
        const YRectangle r{2, 3, 2 + width - 1, 3 + height - 1};
        // Every tenth rectangle may get a negative radius or one far above the limit; the others
        // stay between 0 and 24, where small rectangles still exceed their limit now and then.
        const int32_t radius = i % 10 == 0 ? draws.Int(-3, 100) : draws.Int(0, 24);
        // The right end may fall up to two columns left of the left end, so empty clips occur
        // among the narrow ones.
        const int32_t from = draws.Int(0, 52), to = draws.Int(from - 2, 53);
        const YRectangle clips[] = {{0, 0, 53, 53}, {from, 0, to, 53}};
        for (const YRectangle& clip : clips)
        {
            for (Shape shape : {Shape::RoundOutline, Shape::RoundFill})
                EXPECT_TRUE(MatchesReference({shape, r, radius}, 54, 54, clip, uint32_t(i)));
        }
    }
}

TEST(YRoundShapes, AreSymmetricAndStayInTheirBox)
{
    // Every shape about both centre lines; circle outlines and square
    // rounded outlines about the diagonals too (the fills are made row by
    // row, so their rows' ends need not mirror into columns); nothing outside
    // the bounding box changes.
    Draws draws(67);
    std::vector<Geometry> shapes;
    for (int32_t radius = 0; radius <= 40; ++radius)
    {
        shapes.push_back({Shape::Circle, {50, 50, 50, 50}, radius});
        shapes.push_back({Shape::Disc, {50, 50, 50, 50}, radius});
    }
    for (int i = 0; i < 60; ++i)
    {
        // Every fourth rectangle is made square, and those have an even index, which makes them
        // outlines. That supplies the cases for the diagonal check, which random sizes would
        // rarely give.
        const int32_t width = draws.Int(1, 48), height = i % 4 == 0 ? width : draws.Int(1, 48);
        const YRectangle r{10, 20, 10 + width - 1, 20 + height - 1};
        shapes.push_back(
            {i % 2 == 0 ? Shape::RoundOutline : Shape::RoundFill, r, draws.Int(0, 30)});
    }
    for (const Geometry& g : shapes)
    {
        SCOPED_TRACE(std::string(Name(g.shape)) + " " + DescribeRectangle(g.r) + " radius " +
                     std::to_string(g.radius));
        const Drawn d = Draw(g, 101, 101, Whole);
        // Bounds the box for the round shapes, whose own rectangle is just the centre point. A
        // radius of 0 gives a box of one pixel.
        const int64_t r = std::max(g.radius, 0);
        const YRectangle box = Round(g.shape)
                                   ? YRectangle{int32_t(g.r.left - r), int32_t(g.r.top - r),
                                                int32_t(g.r.left + r), int32_t(g.r.top + r)}
                                   : g.r;
        // Subtracting from the sum of both edges mirrors a coordinate without halving anything, so
        // even and odd widths work alike: in a box from 10 to 19, column 12 goes to 29 - 12 = 17.
        const int64_t sumX = box.left + box.right, sumY = box.top + box.bottom;
        const bool diagonal = (g.shape == Shape::Circle || g.shape == Shape::RoundOutline) &&
                              box.Width() == box.Height();
        bool symmetric = true, inside = true;
        for (int64_t y = 0; y <= 100; ++y)
        {
            for (int64_t x = 0; x <= 100; ++x)
            {
                // Visits are compared along with coverage, since a pixel drawn twice on one side
                // alone can leave the same final coverage.
                const int seen[] = {d.Coverage(x, y), d.Visits(x, y)};
                // Pixels outside the box are dealt with first and skipped, because their mirrors
                // can lie outside the bitmap: with a box from 10 to 19, column 100 would go to
                // -71.
                if (!box.Contains(int32_t(x), int32_t(y)))
                {
                    inside = inside && seen[0] == 0 && seen[1] == 0;
                    continue;
                }
                const int64_t mx = sumX - x, my = sumY - y;
                // The diagonal mirror about the box's centre.
                const int64_t tx = box.left + (y - box.top), ty = box.top + (x - box.left);
                // The diagonal mirror is read just when the box is square. In an oblong box the
                // swapped offsets could point outside the box, and no such symmetry is expected
                // there.
                const bool mirrored =
                    seen[0] == d.Coverage(mx, y) && seen[1] == d.Visits(mx, y) &&
                    seen[0] == d.Coverage(x, my) && seen[1] == d.Visits(x, my) &&
                    (!diagonal || (seen[0] == d.Coverage(tx, ty) && seen[1] == d.Visits(tx, ty)));
                symmetric = symmetric && mirrored;
            }
        }
        EXPECT_TRUE(symmetric);
        EXPECT_TRUE(inside);
    }
}

TEST(YRoundShapes, VisitEachPixelOnceAndCutCleanlyAtTheClip)
{
    // For a radius of 1 or more no pixel is visited twice. The outlines and
    // the rounded fill drawn with a clip equal the whole drawing within the
    // clip (the fill's first and last rows are the rectangle's, whatever the
    // clip); a disc's cut pixels take the coverage of a row's end, which the
    // reference comparison covers.
    Draws draws(71);
    for (int i = 0; i < 200; ++i)
    {
        // Takes the four shapes in turn, 50 drawings of each.
        const Shape shape = Shape(i % 4);
        const int32_t radius = draws.Int(1, 20);
        const int32_t left = draws.Int(-5, 45), top = draws.Int(-5, 45);
        // The rectangle starts 20 to the left of and above the drawn point and ends at most 18
        // short of it, so right - left is at least 2. The limited radius then stays at 1 or more,
        // which the rule of a single visit depends on: at radius 0, a flat outline visits its
        // pixels twice.
        const YRectangle r = Round(shape)
                                 ? YRectangle{left, top, left, top}
                                 : YRectangle{left - 20, top - 20, left + draws.Int(-18, 20),
                                              top + draws.Int(-18, 20)};
        const Geometry g{shape, r, radius};
        // The left end can be as high as 20 and the right end as low as 10, so some of these clips
        // are empty. The numbers are drawn for discs too, before their clip is replaced, so the
        // sequence does not depend on the shape at this point.
        YRectangle clip{draws.Int(0, 20), draws.Int(0, 20), draws.Int(10, 40), draws.Int(10, 40)};
        if (shape == Shape::Disc)
            clip = Whole;
        SCOPED_TRACE(std::string(Name(shape)) + " " + DescribeRectangle(r) + " radius " +
                     std::to_string(radius) + " clip " + DescribeRectangle(clip));
        const Drawn whole = Draw(g, 41, 41, Whole);
        for (int64_t y = 0; y <= 40; ++y)
        {
            // An ASSERT ends the test at the first doubled pixel instead of reporting up to 1681
            // of them for one drawing.
            for (int64_t x = 0; x <= 40; ++x)
                ASSERT_LE(whole.Visits(x, y), 1) << x << ", " << y;
        }
        if (shape == Shape::Disc)
            continue;
        YBitmap start;
        RandomPicture(start, 41, 41, draws);
        EXPECT_TRUE(ClippedEqualsWhole(Kernel(g), start, clip, DrawingModes[draws.Int(0, 15)],
                                       draws.Colour()));
    }
}

TEST(YRoundShapes, HugeRadiiAndCoordinatesStayInRange)
{
    // Squares of radii near the largest stay exact, and centres and
    // rectangles at the ends of the coordinate range do not wrap.
    const YRectangle clip{0, 0, 31, 31};
    // The first circle and disc have their topmost point at row 5 of the target, the others of the
    // largest radius have a side at column 20 or lie far outside. Around INT_MAX the centre plus
    // the radius no longer fits 32 bits, and neither does right - left for INT_MIN to INT_MAX,
    // which is 4294967295. Such sums need 64 bits.
    const Geometry shapes[] = {
        {Shape::Circle, {10, YLargestRoundRadius + 5, 0, 0}, YLargestRoundRadius},
        {Shape::Circle, {YLargestRoundRadius + 20, 16, 0, 0}, YLargestRoundRadius},
        {Shape::Disc, {10, YLargestRoundRadius + 5, 0, 0}, YLargestRoundRadius},
        {Shape::Disc, {-YLargestRoundRadius + 20, 16, 0, 0}, YLargestRoundRadius},
        {Shape::Circle, {INT_MAX, INT_MAX, 0, 0}, 100},
        {Shape::Disc, {INT_MIN, INT_MIN, 0, 0}, YLargestRoundRadius},
        {Shape::RoundOutline, {-40000, 5, 60000, 200000}, INT_MAX},
        {Shape::RoundFill, {-40000, 5, 60000, 200000}, INT_MAX},
        {Shape::RoundOutline, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, INT_MAX},
        {Shape::RoundFill, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, INT_MAX},
        {Shape::RoundFill, {INT_MIN, 3, INT_MAX, 30}, 12},
    };
    uint32_t seed = 0;
    for (const Geometry& g : shapes)
    {
        // The table gives just the centre of a round shape and leaves the other two numbers at 0.
        // The copy turns the centre into a proper rectangle of one point, while rounded rectangles
        // keep their own values.
        Geometry placed = g;
        if (Round(g.shape))
            placed.r = YRectangle{g.r.left, g.r.top, g.r.left, g.r.top};
        EXPECT_TRUE(MatchesReference(placed, 32, 32, clip, ++seed));
    }
    // The big circles do reach the target.
    EXPECT_FALSE(
        Reference(clip, {Shape::Circle, {10, YLargestRoundRadius + 5, 10, 0}, YLargestRoundRadius})
            .empty());
    // Agreement alone would also hold if both sides drew nothing, so the wide fill too must be
    // shown to reach the clip.
    EXPECT_FALSE(Reference(clip, {Shape::RoundFill, {-40000, 5, 60000, 200000}, INT_MAX}).empty());
}

TEST(YBitmapDrawerRoundShapes, DrawEveryModeThroughItsKernel)
{
    // No target has a system bitmap here, so Copy and Alphablend at 240 and
    // above draw through their kernels like every other mode.
    Draws draws(73);
    const Geometry shapes[] = {
        {Shape::Circle, {6, 5, 6, 5}, 4},
        {Shape::Disc, {6, 5, 6, 5}, 4},
        {Shape::RoundOutline, {1, 0, 11, 9}, 3},
        {Shape::RoundFill, {1, 0, 11, 9}, 3},
    };
    for (const Geometry& g : shapes)
    {
        SCOPED_TRACE(Name(g.shape));
        for (Op mode : DrawingModes)
        {
            // The values lie on both sides of the boundary at 240, plus full opacity. The random
            // alpha of the colour is replaced, while blue, green and red stay random.
            for (uint8_t alpha : {uint8_t(239), uint8_t(240), uint8_t(255)})
            {
                YColor colour = draws.Colour();
                colour.alpha = alpha;
                YBitmap viaDrawer;
                RandomPicture(viaDrawer, 13, 11, draws);
                viaDrawer.SetClipRectangle(YRectangle{0, 1, 12, 10});
                YBitmap viaKernel;
                // Both bitmaps must start from the same random pixels, since most modes mix with
                // what is there. The clip is then set on the copy explicitly, so the comparison
                // does not rely on the copying to carry it over. It removes row 0, the top edge of
                // the two rounded rectangles.
                viaKernel.CopyFrom(viaDrawer);
                viaKernel.SetClipRectangle(YRectangle{0, 1, 12, 10});
                DrawThroughDrawer(viaDrawer, mode, g, colour);
                DrawKernel(viaKernel, mode, g, colour);
                EXPECT_TRUE(SamePixels(viaDrawer, Model::Of(viaKernel)))
                    << ModeName(mode) << " " << int(alpha);
            }
        }
        // Numbers that are not drawing modes must leave the bitmap as it was. The picture is taken
        // beforehand, and the opaque colour makes an accidental drawing easy to see.
        for (int mode : {0, -1, 17, INT_MAX})
        {
            YBitmap bitmap;
            RandomPicture(bitmap, 13, 11, draws);
            Model::Picture before = Model::Of(bitmap);
            DrawThroughDrawer(bitmap, YColorOp(mode), g, YColor{1, 2, 3, 255});
            EXPECT_TRUE(SamePixels(bitmap, before)) << mode;
        }
    }
    // Without a target the drawer draws nothing and does not fail.
    YDrawerToYBitmap drawer;
    // There is nothing to compare here; returning normally is the whole test. One round shape and
    // one rounded rectangle stand for the rest.
    drawer.Circle(YPoint{1, 1}, 3, YColor{}, Op::Copy);
    drawer.FillRoundRectangle(YRectangle{0, 0, 9, 9}, 3, YColor{}, Op::Add);
}

TEST(YBitmapDrawerRoundShapes, LeaveASheetToLookAt)
{
    // Radii 0 to 16 across; rows: circles and discs in Alphablend, then in
    // Copy, then rounded outlines and fills in Alphablend, on a grey ramp.
    const int32_t cell = 36;
    YBitmap sheet;
    // The sheet is 17 * 36 = 612 by 8 * 36 = 288 pixels, so the ramp stays within a byte: 611 / 3
    // = 203 and 80 + 287 / 4 = 151.
    Paint(sheet, 17 * cell, 8 * cell,
          [](int x, int y) {
              return YColor{uint8_t(x / 3), uint8_t(80 + y / 4), 96, 255};
          });
    YDrawerToYBitmap drawer;
    drawer.SetTargetBitmap(&sheet);
    const YColor light{240, 250, 255, 255};
    const YColor dark{40, 20, 0, 200};
    for (int32_t radius = 0; radius <= 16; ++radius)
    {
        // Shapes are centred in their cells. The largest radius of 16 reaches 2 to 34 of the 36
        // pixels, so neighbours do not touch.
        const int32_t x = radius * cell + cell / 2;
        auto row = [&](int32_t n) { return n * cell + cell / 2; };
        drawer.Circle(YPoint{x, row(0)}, radius, light, Op::Alphablend);
        drawer.FillCircle(YPoint{x, row(1)}, radius, dark, Op::Alphablend);
        drawer.Circle(YPoint{x, row(2)}, radius, light, Op::Copy);
        drawer.FillCircle(YPoint{x, row(3)}, radius, dark, Op::Copy);
        // The box is 33 by 25, which limits the radius to 24 / 2 = 12. The last four columns, for
        // radii 13 to 16, should therefore look like the one for 12.
        const YRectangle box{x - 16, row(4) - 12, x + 16, row(4) + 12};
        drawer.RoundRectangle(box, radius, light, Op::Alphablend);
        drawer.FillRoundRectangle(YRectangle{x - 16, row(5) - 12, x + 16, row(5) + 12}, radius,
                                  dark, Op::Alphablend);
        // The last two rows repeat the rounded pair in Copy, so that the edges can be compared
        // with the blended ones above.
        drawer.RoundRectangle(YRectangle{x - 16, row(6) - 12, x + 16, row(6) + 12}, radius, light,
                              Op::Copy);
        drawer.FillRoundRectangle(YRectangle{x - 16, row(7) - 12, x + 16, row(7) + 12}, radius,
                                  dark, Op::Copy);
    }
    WriteArtefact(sheet, "round-shapes.png");
    // Checks no more than that there is a picture; judging the shapes is left to whoever opens the
    // file.
    EXPECT_FALSE(sheet.IsEmpty());
}
} // namespace
