/*
 * Tests the polygon fill of YDrawerToYBitmap, and the sort of its edge table, against a reference
 * in the Model namespace. Outlines are plain vectors of points; ListOf turns one into the list the
 * drawer takes, and Polygon wraps it as a shape that the shared helpers can draw in a mode and
 * colour of their choice. CoverageOf turns the reference's fill into the expected pixels, which
 * DrawsCoverage compares with the drawing. The allocation test shares a counter with its hook, so
 * it sets the counter before it installs the hook and puts the earlier hook back before it checks
 * pixels.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <map>
#include <numbers>
#include <set>

#include "foundation/YMemory.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/kernels/YPolygonKernels.h"
#include "tests/gui/RendererTestSupport.h"

namespace
{
using Op = YColorOp;

YList<YPoint> ListOf(const std::vector<YPoint>& points)
{
    YList<YPoint> list;
    for (const YPoint& p : points)
        list.Add(p);
    return list;
}

DrawShape Polygon(const std::vector<YPoint>& points)
{
    // The capture copies the points, so the shape stays valid once the caller's vector is gone.
    return [=](YBitmap& target, Op mode, const YColor& colour)
    {
        YDrawerToYBitmap drawer;
        drawer.SetTargetBitmap(&target);
        drawer.FillPolygon(ListOf(points), colour, mode);
    };
}

std::string Describe(const std::vector<YPoint>& points)
{
    std::string text;
    for (const YPoint& p : points)
        text += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") ";
    return text;
}

// The columns the coverage map gives a row, left to right.
std::vector<int64_t> ColumnsOf(const CoverageMap& map, int64_t row)
{
    // Keys hold the column first, then the row. The tests compare the result as an ordered list,
    // so it relies on the map running in rising order of column.
    std::vector<int64_t> columns;
    for (const auto& [at, coverages] : map)
    {
        if (at.second == row)
            columns.push_back(at.first);
    }
    return columns;
}

// Both ends are included, as in the fills: Range(2, 4) is 2, 3, 4. A first above last gives an
// empty list.
std::vector<int64_t> Range(int64_t first, int64_t last)
{
    std::vector<int64_t> columns;
    for (int64_t x = first; x <= last; ++x)
        columns.push_back(x);
    return columns;
}

// Nothing is sorted or merged, so callers pass the left run first and runs that do not overlap.
std::vector<int64_t> Join(std::vector<int64_t> a, const std::vector<int64_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Narrows the reference's fields to 32 bits; an edge built for these tests must fit int32_t or it
// would change on the way.
YPolygonEdge ToEdge(const Model::Edge& e)
{
    return YPolygonEdge{int32_t(e.x),       int32_t(e.y),       int32_t(e.xTop),     int32_t(e.yTop),
                        int32_t(e.xBottom), int32_t(e.yBottom), int32_t(e.direction)};
}

Model::Edge FromEdge(const YPolygonEdge& e)
{
    return Model::Edge{e.x, e.y, e.xTop, e.yTop, e.xBottom, e.yBottom, e.direction};
}

std::vector<Model::Edge> Sorted(std::vector<Model::Edge> edges)
{
    YList<YPolygonEdge> list;
    for (const Model::Edge& e : edges)
        list.Add(ToEdge(e));
    // QuickSort takes the first and last index, both included, so an empty list, whose last index
    // would be -1, must not reach it.
    if (list.Count() > 0)
        list.QuickSort(0, list.Count() - 1, YComparePolygonEdges);
    std::vector<Model::Edge> out;
    for (const YPolygonEdge& e : list)
        out.push_back(FromEdge(e));
    return out;
}

TEST(YPolygonEdges, SortByRowThenColumnAsThePartitionLeavesEqualKeys)
{
    // Keys (row, column); the direction tells records of one key apart.
    auto keyed = [](std::initializer_list<std::pair<int, int>> keys)
    {
        std::vector<Model::Edge> edges;
        int tag = 0;
        // The tag starts at 1 and follows input order. Because the bottom is y + 1, a row may be
        // INT_MAX - 1 at most, which is why the far-apart keys below stop there.
        for (auto [y, x] : keys)
            edges.push_back(Model::Edge{x, y, x, y, x, y + 1, ++tag});
        return edges;
    };
    auto keysOf = [](const std::vector<Model::Edge>& edges)
    {
        std::vector<std::pair<int64_t, int64_t>> keys;
        for (const Model::Edge& e : edges)
            keys.push_back({e.y, e.x});
        return keys;
    };
    EXPECT_EQ(keysOf(Sorted(keyed({{5, 3}, {2, 9}, {5, 1}, {2, 1}}))),
              (std::vector<std::pair<int64_t, int64_t>>{{2, 1}, {2, 9}, {5, 1}, {5, 3}}));
    // Two records of one key are exchanged; one record stays.
    const std::vector<Model::Edge> two = Sorted(keyed({{4, 4}, {4, 4}}));
    // The tags were 1 and 2 on the way in, so 2 before 1 shows the exchange that the keys alone
    // would hide.
    EXPECT_EQ(two[0].direction, 2);
    EXPECT_EQ(two[1].direction, 1);
    EXPECT_EQ(Sorted(keyed({{7, -3}})), keyed({{7, -3}}));
    // Keys far apart compare the right way round, where a 32-bit difference
    // would wrap.
    EXPECT_EQ(keysOf(Sorted(keyed({{INT_MAX - 1, 0}, {INT_MIN, 0}, {0, INT_MAX}, {0, INT_MIN}}))),
              (std::vector<std::pair<int64_t, int64_t>>{
                  {INT_MIN, 0}, {0, INT_MIN}, {0, INT_MAX}, {INT_MAX - 1, 0}}));

    // Random tables with many equal keys come out record for record as the
    // steps of the sort leave them, ties included.
    Draws draws(131);
    for (int i = 0; i < 400; ++i)
    {
        std::vector<Model::Edge> edges;
        const int count = draws.Int(0, 60);
        // With spread 1 there are only four different keys, and with spread 6 at most 49, so
        // tables of up to 60 records are rich in ties.
        const int spread = draws.Int(1, 6);
        for (int k = 0; k < count; ++k)
        {
            const int y = draws.Int(0, spread);
            const int x = draws.Int(0, spread);
            // The index k goes in as the direction, so records with equal keys stay distinct and
            // the comparison sees their order.
            edges.push_back(Model::Edge{x, y, x, y, draws.Int(-9, 9), y + 1, k});
        }
        std::vector<Model::Edge> expected = edges;
        if (!expected.empty())
            Model::SortEdges(expected, 0, int64_t(expected.size()) - 1);
        ASSERT_EQ(Sorted(edges), expected) << "table " << i << " of " << count;
    }
}

TEST(YPolygonFills, FillTheExamplesRowByRow)
{
    // Each outline: the rows the rules state, checked on the reference; the
    // drawer then matches the reference's whole fill in all sixteen modes,
    // each pixel combined once and nothing outside the clip.
    const YRectangle wide{0, 0, 15, 15};
    const struct
    {
        const char* name;
        std::vector<YPoint> points;
        YRectangle clip;
        // Only the rows worth stating are listed; an empty list demands an empty row. Slanted
        // edges drop the fraction of their offset from the upper end: in "two points" row 1 lies
        // at 2.5 and gives column 2, while the triangle's left side at row 1 is 2 - 1/3, whose
        // offset falls to 0, so the row starts at 2.
        std::map<int64_t, std::vector<int64_t>> rows;
        // Left at 0, the count is not compared unless the outline has fewer than three points. The
        // square has 11 * 11 = 121 pixels because its last row and column belong to it.
        size_t pixels = 0;
    } cases[] = {
        {"a triangle", {{2, 0}, {8, 6}, {0, 6}}, wide,
         {{0, {2}}, {1, Range(2, 3)}, {2, Range(2, 4)}, {3, Range(1, 5)}, {4, Range(1, 6)},
          {5, Range(1, 7)}, {6, Range(0, 8)}, {7, {}}}},
        {"a triangle on its side", {{0, 0}, {10, 5}, {0, 10}}, wide,
         {{0, {0}}, {1, Range(0, 2)}, {2, Range(0, 4)}, {4, Range(0, 8)}, {5, Range(0, 10)},
          {6, Range(0, 8)}, {10, {0}}}},
        {"two points", {{0, 0}, {10, 4}}, wide,
         {{0, {0}}, {1, {2}}, {2, {5}}, {3, {7}}, {4, {10}}, {5, {}}},
         5},
        {"the square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, wide,
         {{0, Range(0, 10)}, {5, Range(0, 10)}, {10, Range(0, 10)}, {11, {}}}, 121},
        {"the diamond", {{5, 0}, {10, 5}, {5, 10}, {0, 5}}, wide,
         {{0, {5}}, {1, Range(4, 6)}, {5, Range(0, 10)}, {10, {5}}}},
        {"two prongs",
         {{0, 10}, {0, 0}, {2, 5}, {4, 0}, {4, 8}, {6, 8}, {6, 0}, {8, 0}, {8, 10}},
         wide,
         {{0, Join({0, 4}, Range(6, 8))}, {5, Join(Range(0, 4), Range(6, 8))}}},
        {"crossed", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, wide,
         {{3, Join(Range(0, 7), {10})}, {5, Join(Range(0, 5), {10})}}},
        {"an L", {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}}, wide,
         {{0, Range(0, 10)}, {4, Range(0, 10)}, {5, Join(Range(0, 5), {10})}, {6, Range(0, 5)}}},
        {"the square clipped", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, YRectangle{2, 2, 5, 5},
         {{1, {}}, {2, Range(2, 5)}, {5, Range(2, 5)}, {6, {}}}, 16},
        {"a point repeated adds nothing", {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {10, 10}, {0, 10}},
         wide, {{0, Range(0, 10)}, {10, Range(0, 10)}}, 121},
        {"no points", {}, wide, {}, 0},
        {"one point", {{3, 3}}, wide, {{3, {}}}, 0},
        {"one row", {{1, 4}, {9, 4}, {5, 4}}, wide, {{4, {}}}, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CoverageMap expected = CoverageOf(Model::PolygonFill(c.clip, c.points));
        for (const auto& [row, columns] : c.rows)
            EXPECT_EQ(ColumnsOf(expected, row), columns) << "row " << row;
        if (c.pixels > 0 || c.points.size() < 3)
        {
            EXPECT_EQ(expected.size(), c.pixels);
        }
        EXPECT_TRUE(DrawsCoverage(Polygon(c.points), 16, 16, c.clip, expected));
    }
}

TEST(YPolygonFills, MatchTheReferenceOnRandomOutlines)
{
    Draws draws(137);
    for (int i = 0; i < 400; ++i)
    {
        std::vector<YPoint> points(size_t(draws.Int(3, 12)));
        for (YPoint& p : points)
            p = YPoint{draws.Int(-6, 30), draws.Int(-6, 26)};
        // Since i is even here, these wide outlines use the full clip chosen below.
        if (i % 8 == 0)
        {
            // Columns so far apart that a 32-bit product of width and height
            // would wrap; the rows stay few so that the walk is short.
            for (YPoint& p : points)
                p.x = draws.Int(0, 1) == 0 ? draws.Int(INT_MIN, -1000000)
                                           : draws.Int(1000000, INT_MAX);
        }
        // The upper limits may come out as -1 or below the lower ones, so clips that hold no pixel
        // are tried as well.
        const YRectangle clip = i % 2 == 0 ? YRectangle{0, 0, 23, 19}
                                           : YRectangle{draws.Int(0, 10), draws.Int(0, 8),
                                                        draws.Int(-1, 23), draws.Int(-1, 19)};
        SCOPED_TRACE(Describe(points) + "clip " + DescribeRectangle(clip));
        ASSERT_TRUE(DrawsCoverage(Polygon(points), 24, 20, clip,
                                  CoverageOf(Model::PolygonFill(clip, points)), uint32_t(i)));
    }
}

TEST(YPolygonFills, ClippedEqualTheWholeFillInsideTheClip)
{
    Draws draws(139);
    for (int i = 0; i < 100; ++i)
    {
        std::vector<YPoint> points(size_t(draws.Int(3, 10)));
        for (YPoint& p : points)
            p = YPoint{draws.Int(-4, 20), draws.Int(-4, 20)};
        const YRectangle clip{draws.Int(0, 8), draws.Int(0, 8), draws.Int(4, 15), draws.Int(4, 15)};
        const Op mode = DrawingModes[draws.Int(0, 15)];
        const YColor colour = draws.Colour();
        YBitmap start;
        RandomPicture(start, 16, 16, draws);
        EXPECT_TRUE(ClippedEqualsWhole(Polygon(points), start, clip, mode, colour))
            << Describe(points);
    }
}

TEST(YPolygonFills, LeaveThePenAndTheOtherModesAlone)
{
    YBitmap bitmap(YSize{12, 12});
    YDrawerToYBitmap drawer;
    drawer.SetTargetBitmap(&bitmap);
    drawer.MoveTo(YPoint{7, 3});
    const Model::Picture before = Model::Of(bitmap);
    drawer.FillPolygon(YList<YPoint>(), YColor{1, 2, 3, 255}, Op::Copy);
    drawer.FillPolygon(ListOf({{0, 0}, {9, 0}, {9, 9}}), YColor{1, 2, 3, 255}, Op::None);
    drawer.FillPolygon(ListOf({{0, 0}, {9, 0}, {9, 9}}), YColor{1, 2, 3, 255}, YColorOp(17));
    EXPECT_TRUE(SamePixels(bitmap, before));
    // Shows that the same outline does draw in a real mode, so the unchanged pixels above come
    // from the empty list and the modes.
    drawer.FillPolygon(ListOf({{0, 0}, {9, 0}, {9, 9}}), YColor{1, 2, 3, 255}, Op::Copy);
    EXPECT_TRUE(SameColor(bitmap.GetColor(9, 9), YColor{1, 2, 3, 255}));
    EXPECT_EQ(bitmap.Pen(), (YPoint{7, 3}));
}

std::atomic<int> s_allocationsLeft{-1};

bool FailAfterCount(uint64_t)
{
    // fetch_sub returns the value before the decrement. From 2, three calls see 2, 1 and 0, so the
    // third one fails; after that the counter is negative and later allocations pass. One fill
    // thus meets at most one failure.
    return s_allocationsLeft.fetch_sub(1) == 0;
}

TEST(YPolygonFills, StopCleanlyWhenATableCannotGrow)
{
    // The n-th allocation of the fill fails: the fill ends with both tables
    // freed (the sanitizer build sees any leak), every pixel inside the clip
    // either as before or as the whole fill leaves it, and nothing outside.
    std::vector<YPoint> points;
    // A star of twelve spikes around (16, 16). Its many slanted edges make the tables grow, and
    // its tips, up to 14 pixels out, cross the clip.
    for (int k = 0; k < 24; ++k)
    {
        const double angle = k * std::numbers::pi / 12;
        const double radius = k % 2 == 0 ? 14 : 6;
        points.push_back(YPoint{16 + int32_t(std::lround(radius * std::cos(angle))),
                                16 + int32_t(std::lround(radius * std::sin(angle)))});
    }
    const YRectangle clip{3, 3, 27, 27};
    YBitmap full;
    Paint(full, 32, 32, [](int x, int y) { return GreyPixel(uint8_t(x + y)); });
    const Model::Picture before = Model::Of(full);
    full.SetClipRectangle(clip);
    Polygon(points)(full, Op::Invert, YColor{0, 0, 0, 255});
    const Model::Picture after = Model::Of(full);
    for (int n = 0; n < 12; ++n)
    {
        YBitmap target;
        Paint(target, 32, 32, [](int x, int y) { return GreyPixel(uint8_t(x + y)); });
        target.SetClipRectangle(clip);
        YDrawerToYBitmap drawer;
        drawer.SetTargetBitmap(&target);
        // Built before the hook is installed, so that its own allocations do not use up the count
        // meant for the fill.
        const YList<YPoint> list = ListOf(points);
        s_allocationsLeft = n;
        const YAllocationFailureHook previous = YSetAllocationFailureHook(FailAfterCount);
        drawer.FillPolygon(list, YColor{0, 0, 0, 255}, Op::Invert);
        // Restored before the checks, so that nothing they allocate runs into the countdown.
        YSetAllocationFailureHook(previous);
        if (n == 0)
        {
            // The edge table's first growth fails: nothing is drawn.
            EXPECT_TRUE(SamePixels(target, before));
        }
        for (int32_t y = 0; y < 32; ++y)
        {
            for (int32_t x = 0; x < 32; ++x)
            {
                const YColor c = target.GetColor(x, y);
                const bool inside = x >= clip.left && x <= clip.right && y >= clip.top &&
                                    y <= clip.bottom;
                // A pixel inverted twice or only partly would match neither picture, and outside
                // the clip only the old value passes.
                ASSERT_TRUE(SameColor(c, before.At(x, y)) ||
                            (inside && SameColor(c, after.At(x, y))))
                    << "allocation " << n << " pixel " << x << ", " << y;
            }
        }
    }
}

TEST(YPolygonFills, LeaveAStarToLookAt)
{
    YBitmap star;
    Paint(star, 128, 128, [](int, int) { return YColor{40, 30, 20, 255}; });
    YDrawerToYBitmap drawer;
    drawer.SetTargetBitmap(&star);
    std::vector<YPoint> points;
    for (int k = 0; k < 10; ++k)
    {
        // Starting at -pi/2 puts the first tip at the top, (64, 4), as y grows downwards.
        const double angle = -std::numbers::pi / 2 + k * std::numbers::pi / 5;
        const double radius = k % 2 == 0 ? 60 : 24;
        points.push_back(YPoint{64 + int32_t(std::lround(radius * std::cos(angle))),
                                64 + int32_t(std::lround(radius * std::sin(angle)))});
    }
    drawer.FillPolygon(ListOf(points), YColor{40, 200, 240, 255}, Op::Copy);
    // The same star once more through the crossing outline of its points.
    std::vector<YPoint> pentagram;
    // Takes points 0, 4, 8, 2 and 6, which are every second outer tip, so the sides cross.
    for (int k = 0; k < 5; ++k)
        pentagram.push_back(points[size_t(k * 4 % 10)]);
    // Halving and shifting moves the centre to (34, 34) and keeps the columns at 62 or below, so
    // the blended star never reaches pixel (64, 64), where the check at the end expects the first
    // star's plain colour.
    for (YPoint& p : pentagram)
        p = YPoint{p.x / 2 + 2, p.y / 2 + 2};
    drawer.FillPolygon(ListOf(pentagram), YColor{255, 80, 40, 160}, Op::Alphablend);
    WriteArtefact(star, "polygon-star.png");
    EXPECT_TRUE(SameColor(star.GetColor(64, 64), YColor{40, 200, 240, 255}));
}
} // namespace
