/*
 * Tests the envelope's work on its points in memory: validation, sorting, normalizing, the list
 * that holds the points, and the texts and counts derived from a curvature. Most tests fill an
 * envelope through SetPoints, call one method and compare the resulting x or y values in list
 * order. Validation is the central step. It clamps points into the ranges, keeps a small gap
 * between neighbours that may be moved, drops points that no longer fit and leaves the list sorted
 * by x. Where points share an x, the tests use y as a mark to tell which point ended up where.
 */
#include "dsp/envelope/YEnvelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "foundation/YException.h"
#include "tests/dsp/YEnvelopeTestSupport.h"
#include "tests/foundation/TestStrings.h"

namespace
{

constexpr uint8_t FX = YEnvelope::FixedX;
constexpr uint8_t FY = YEnvelope::FixedY;

// One validation run. The xs list may be shorter than points, since validation drops a point that
// finds no room inside the range.
struct ValidateCase
{
    const char* name;
    std::vector<YTestPoint> points;
    std::vector<double> xs; // after validation, in list order
};

// Replaces the whole list and takes over just x, y and flags; other fields of a YTestPoint are
// ignored. The flags overwrite the constructor's default, so a case that gives none describes a
// free, movable point.
void SetPoints(YEnvelope& envelope, const std::vector<YTestPoint>& points)
{
    envelope.Points.Clear();
    for (const YTestPoint& p : points)
    {
        YEnvelope::Point* point = new YEnvelope::Point(p.x, p.y);
        point->Flags = p.flags;
        envelope.Points.Add(point);
    }
}

} // namespace

TEST(YEnvelope, NewPointsAndEnvelopesHaveTheirDefaults)
{
    YEnvelope::Point point(0.25, 0.75);
    EXPECT_EQ(0.25, point.X);
    EXPECT_EQ(0.75, point.Y);
    EXPECT_EQ(YEnvelope::LockSides | YEnvelope::Proportional, point.Flags);
    EXPECT_EQ(YEnvelope::Mode2, point.Type);
    EXPECT_EQ(YEnvelope::SmoothingMode1, point.SmoothingType);
    // One sum covers the four fields that start at 0.
    EXPECT_EQ(0, point.CurvatureX + point.CurvatureY + point.SmoothX1 + point.SmoothX2);

    YEnvelope envelope;
    EXPECT_EQ(0, envelope.Points.Count());
    EXPECT_EQ(0, envelope.MinX);
    EXPECT_EQ(1, envelope.MaxX);
    EXPECT_EQ(0, envelope.MinY);
    EXPECT_EQ(1, envelope.MaxY);
}

TEST(YEnvelope, ValidateClampsSeparatesAndOrders)
{
    // The distance that Validate puts between neighbours. The results are compared exactly, so the
    // expected values have to be computed from the same number in the same way.
    const double gap = 1e-10;
    // A free point that does not stand below its successor moves to one gap below it, so 0.7
    // before 0.3 becomes 0.3 - gap. If the first of the pair is fixed, the second moves to one gap
    // above it. A move that leaves the range drops the point: two free points at 0 would need
    // -gap, so one remains, and a free point behind a fixed one at 1 would need 1 + gap. When
    // neither may move, the pair is just sorted.
    const ValidateCase cases[] = {
        {"empty", {}, {}},
        {"two free points at one x", {{.x = 0.5}, {.x = 0.5}}, {0.5 - gap, 0.5}},
        {"two free points beyond MaxX", {{.x = 1.5}, {.x = 2}}, {1 - gap, 1}},
        {"two free points at MinX", {{.x = 0}, {.x = 0}}, {0}},
        {"a free point after a fixed end point", {{.x = 0, .flags = FX}, {.x = 0}}, {0, gap}},
        {"free points out of order", {{.x = 0.7}, {.x = 0.3}}, {0.3 - gap, 0.3}},
        {"the first fixed", {{.x = 0.7, .flags = FX}, {.x = 0.3}}, {0.7, 0.7 + gap}},
        {"both fixed", {{.x = 0.7, .flags = FX}, {.x = 0.3, .flags = FX}}, {0.3, 0.7}},
        {"locked points are not moved",
         {{.x = 0.7, .flags = YEnvelope::Locked}, {.x = 0.3, .flags = YEnvelope::Locked}},
         {0.3, 0.7}},
        {"below MinX", {{.x = -3}, {.x = 0.5}}, {0, 0.5}},
        {"no room left beyond the last point", {{.x = 1, .flags = FX}, {.x = 1}}, {1}},
    };
    for (const ValidateCase& c : cases)
    {
        YEnvelope envelope;
        SetPoints(envelope, c.points);
        envelope.Validate();
        EXPECT_EQ(c.xs, YPointXs(envelope)) << c.name;
    }
}

TEST(YEnvelope, ValidateClampsYIntoTheRange)
{
    YEnvelope envelope;
    envelope.MinY = -1;
    envelope.MaxY = 2;
    // The x values are far apart, so nothing is moved or dropped and each index still names the
    // same point when the y values are checked.
    SetPoints(envelope, {{.x = 0.1, .y = 5}, {.x = 0.2, .y = -7}, {.x = 0.3, .y = 1.5}});
    envelope.Validate();
    ASSERT_EQ(3, envelope.Points.Count());
    EXPECT_EQ(2, envelope.Points[0]->Y);
    EXPECT_EQ(-1, envelope.Points[1]->Y);
    EXPECT_EQ(1.5, envelope.Points[2]->Y);
}

TEST(YEnvelope, SortPutsPointsFixedInBothAxesFirstAtOneX)
{
    // Whatever their list order, the point fixed in x and y goes before the one fixed in x.
    for (bool bothFirst : {false, true})
    {
        YEnvelope envelope;
        // Each y identifies its point after the sort: 0.1 is fixed in x, 0.2 in both axes and 0.3
        // is the one at the larger x. That last point comes first in the list, so an unsorted list
        // fails too.
        YTestPoint fixedX{.x = 0.5, .y = 0.1, .flags = FX};
        YTestPoint fixedXY{.x = 0.5, .y = 0.2, .flags = FX | FY};
        YTestPoint later{.x = 0.8, .y = 0.3, .flags = FX};
        if (bothFirst)
            SetPoints(envelope, {later, fixedXY, fixedX});
        else
            SetPoints(envelope, {later, fixedX, fixedXY});
        // With each point fixed in x, Validate cannot pull the two at 0.5 apart, so the tie has to
        // be settled by the sort.
        envelope.Validate();
        ASSERT_EQ(3, envelope.Points.Count());
        EXPECT_EQ(0.2, envelope.Points[0]->Y) << bothFirst;
        EXPECT_EQ(0.1, envelope.Points[1]->Y) << bothFirst;
        EXPECT_EQ(0.3, envelope.Points[2]->Y) << bothFirst;
    }
}

TEST(YEnvelope, SortKeepsTheOrderOfEqualPoints)
{
    YEnvelope envelope;
    SetPoints(envelope, {{.x = 0.9, .y = 0},
                         {.x = 0.4, .y = 1, .flags = FX},
                         {.x = 0.4, .y = 2, .flags = FX},
                         {.x = 0.1, .y = 3, .flags = FX}});
    // Calls SortPoints directly because Validate would clamp y into the default range 0 to 1 and
    // turn the marks 2 and 3 into 1.
    envelope.SortPoints();
    std::vector<double> ys;
    for (const YEnvelope::Point* point : envelope.Points)
        ys.push_back(point->Y);
    // The marks 1 and 2 share x 0.4 and have equal flags, so they must come out in the order they
    // went in.
    EXPECT_EQ((std::vector<double>{3, 1, 2, 0}), ys);
}

TEST(YEnvelope, ALongScrambledListSortsKeepingTheOrderOfEqualPoints)
{
    // A loaded list of points fixed in x, in scrambled order, four at each x and a third of
    // them fixed in both axes; y holds each point's place in the list. A sort that compares
    // every pair would take minutes over it.
    constexpr int32_t count = 150000;
    constexpr uint8_t both = FX | FY;
    YEnvelope envelope;
    // Both ranges are widened to the count so that clamping changes neither the x values, which go
    // up to 37499, nor the list places kept in y.
    envelope.MaxX = count;
    envelope.MaxY = count;
    for (int32_t i = 0; i < count; ++i)
    {
        // 7919 is prime to the count, so the keys are a permutation of 0 .. count - 1.
        int32_t key = static_cast<int32_t>(int64_t{i} * 7919 % count);
        // The integer division gives four successive keys the same x: keys 0 to 3 land on 0 and
        // keys 4 to 7 on 1, which makes 37500 different positions.
        auto* point = new YEnvelope::Point(key / 4, i);
        // FX is set on every point, so validation moves and drops none of them and the count must
        // stay the same.
        point->Flags = i % 3 == 0 ? both : FX;
        envelope.Points.Add(point);
    }
    envelope.Validate();

    ASSERT_EQ(count, envelope.Points.Count());
    // Comparing neighbours is enough, since the order carries over from pair to pair. ASSERT ends
    // the test at the first wrong pair, which spares up to 150000 messages.
    for (int32_t i = 1; i < count; ++i)
    {
        const YEnvelope::Point& a = *envelope.Points[i - 1];
        const YEnvelope::Point& b = *envelope.Points[i];
        ASSERT_LE(a.X, b.X) << i;
        if (a.X != b.X)
            continue;
        bool aBoth = (a.Flags & both) == both;
        bool bBoth = (b.Flags & both) == both;
        // Fails just when b is fixed in both axes and a is not. Two points of the same kind go on
        // to the check of their list places.
        ASSERT_TRUE(aBoth || !bBoth) << "a point fixed in both axes goes first, at " << i;
        if (aBoth == bBoth)
        {
            // The comparison is strict because y holds the place in the list, and no two points
            // share one.
            ASSERT_LT(a.Y, b.Y) << "equal points keep their order, at " << i;
        }
    }
}

TEST(YEnvelope, NormalizeYMapsOntoTheRange)
{
    struct Case
    {
        double minY, maxY;
        std::vector<double> ys, expected;
    };
    // The lowest and highest y of the whole list, the first point included, map to MinY and MaxY,
    // but the first point is not rewritten. With range 1 to 3 and y 0, 0.5, 1, the middle one
    // becomes 1 + 0.5 * 2 = 2 and the first stays at 0, below MinY. When all y are equal there is
    // no span to divide by, and the list stays as it is.
    const Case cases[] = {
        {0, 2, {0, 0.5, 1}, {0, 1, 2}},
        // The first point keeps its y; the others land inside [MinY, MaxY].
        {1, 3, {0, 0.5, 1}, {0, 2, 3}},
        {-1, 1, {0.4, 0.2, 0.6}, {0.4, -1, 1}},
        {0, 1, {0.3, 0.3, 0.3}, {0.3, 0.3, 0.3}},
        {0, 5, {0.3}, {0.3}},
    };
    for (const Case& c : cases)
    {
        YEnvelope envelope;
        envelope.MinY = c.minY;
        envelope.MaxY = c.maxY;
        envelope.Points.Clear();
        for (size_t i = 0; i < c.ys.size(); ++i)
            envelope.Points.Add(new YEnvelope::Point(0.1 * static_cast<double>(i), c.ys[i]));
        envelope.NormalizeY();
        // A tolerance is needed here because the scaling rounds; the expected values are the exact
        // results.
        for (size_t i = 0; i < c.ys.size(); ++i)
            EXPECT_NEAR(c.expected[i], envelope.Points[static_cast<int32_t>(i)]->Y, 1e-15)
                << "range " << c.minY << ".." << c.maxY << " point " << i;
    }
}

TEST(YEnvelope, RemovingAtABadIndexThrowsAndLeavesTheList)
{
    YEnvelope envelope;
    SetPoints(envelope, {{.x = 0.1}, {.x = 0.2}, {.x = 0.3}});
    // The two nearest bad indices: one before the first point and one equal to the count.
    for (int32_t index : {-1, 3})
    {
        try
        {
            envelope.Points.RemoveAt(index);
            // Reached when RemoveAt returns without throwing, which would otherwise pass
            // unnoticed.
            ADD_FAILURE() << index;
        }
        catch (const YException& e)
        {
            EXPECT_EQ(YString("Index out of range."), e.GetMessage());
        }
        EXPECT_EQ((std::vector<double>{0.1, 0.2, 0.3}), YPointXs(envelope));
    }
}

TEST(YEnvelope, PointListCapacityFollowsTheGrowthRule)
{
    struct Case
    {
        int32_t count;
        int32_t capacityAfterRemoval;
    };
    // In these cases the capacity after the removal is the smallest power of two that holds the
    // remaining points: 4 for four, 2 for two, 1 for one and 0 for none. Removing therefore
    // shrinks the storage as well.
    for (Case c : {Case{5, 4}, Case{3, 2}, Case{2, 1}, Case{1, 0}})
    {
        YEnvelope envelope;
        for (int32_t i = 0; i < c.count; ++i)
            envelope.Points.Add(new YEnvelope::Point(i, 0));
        envelope.Points.RemoveAt(0);
        EXPECT_EQ(c.count - 1, envelope.Points.Count());
        EXPECT_EQ(c.capacityAfterRemoval, envelope.Points.Capacity()) << c.count;
    }
}

TEST(YEnvelope, AppendCopiesAddsIndependentCopies)
{
    YEnvelope source;
    SetPoints(source, {{.x = 0.1, .y = 1}, {.x = 0.2, .y = 2}, {.x = 0.3, .y = 3}});
    source.Points[1]->CurvatureY = -0.5;
    source.Points[1]->Type = YEnvelope::Sines;

    YEnvelope target;
    target.Points.AppendCopies(source.Points);
    ASSERT_EQ(3, target.Points.Count());
    // Three points need a capacity of 4, the next power of two, by the same rule as after a
    // removal.
    EXPECT_EQ(4, target.Points.Capacity());
    EXPECT_EQ(-0.5, target.Points[1]->CurvatureY);
    EXPECT_EQ(YEnvelope::Sines, target.Points[1]->Type);
    // The target must hold a point object of its own. The change to the source's y below checks
    // the same from the other side: the copy keeps its 2.
    EXPECT_NE(source.Points[1], target.Points[1]);
    source.Points[1]->Y = 9;
    EXPECT_EQ(2, target.Points[1]->Y);

    // Appending a list to itself copies each of its points once.
    target.Points.AppendCopies(target.Points);
    // The points to copy are counted before the list grows. A loop that ran up to the current
    // count would go on copying its own additions.
    EXPECT_EQ((std::vector<double>{0.1, 0.2, 0.3, 0.1, 0.2, 0.3}), YPointXs(target));
    EXPECT_EQ(8, target.Points.Capacity());
}

TEST(YEnvelope, AddEndPointsAppendsFixedPointsAtTheRangeEnds)
{
    YEnvelope envelope;
    envelope.MinX = -1;
    envelope.MaxX = 3;
    envelope.AddEndPoints(0.25, 0.75);
    ASSERT_EQ(2, envelope.Points.Count());
    const YEnvelope::Point& start = *envelope.Points[0];
    const YEnvelope::Point& end = *envelope.Points[1];
    EXPECT_EQ(-1, start.X);
    EXPECT_EQ(0.25, start.Y);
    EXPECT_EQ(3, end.X);
    EXPECT_EQ(0.75, end.Y);
    for (const YEnvelope::Point* point : envelope.Points)
    {
        // The default flags 12, LockSides and Proportional, with bit 1 added.
        EXPECT_EQ(13, point->Flags);
        EXPECT_EQ(YEnvelope::Mode2, point->Type);
    }
}

TEST(YEnvelope, IsConstantWhenEveryPointLiesAtTheLevel)
{
    struct Case
    {
        const char* name;
        std::vector<YTestPoint> points;
        double level;
        bool constant;
    };
    // The comparison has no tolerance: a y of 1e-40 is enough to make the envelope not constant.
    // Being flat does not suffice either, since the y must equal the level asked for, and an empty
    // list counts as constant at the level 0 tried here.
    const std::vector<Case> cases = {
        {"no points", {}, 0.0, true},
        {"both ends at the level", {{.x = 0}, {.x = 1}}, 0.0, true},
        {"at another level", {{.x = 0, .y = 0.5}, {.x = 1, .y = 0.5}}, 0.5, true},
        {"one point above", {{.x = 0}, {.x = 0.5, .y = 1e-40}, {.x = 1}}, 0.0, false},
        {"one point below", {{.x = 0}, {.x = 0.5, .y = -1e-40}, {.x = 1}}, 0.0, false},
        {"flat elsewhere", {{.x = 0, .y = 0.25}, {.x = 1, .y = 0.25}}, 0.0, false},
    };
    for (const Case& c : cases)
    {
        YEnvelope envelope;
        // Widens the range so that the point just below 0 is a legal one.
        envelope.MinY = -1;
        SetPoints(envelope, c.points);
        EXPECT_EQ(envelope.IsConstant(c.level), c.constant) << c.name;
    }
}

TEST(YEnvelope, PointTypeTableNamesTheCurvaturesEachTypeUses)
{
    for (int32_t type = 0; type < YEnvelope::PointTypeCount; ++type)
    {
        uint8_t bits = YEnvelope::PointTypeProperties(type);
        bool usesX = type == YEnvelope::Free1;
        bool usesY = type != YEnvelope::Smooth1 && type != YEnvelope::Smooth2;
        EXPECT_EQ(usesX, (bits & YEnvelope::UsesCurvatureX) != 0) << type;
        EXPECT_EQ(usesY, (bits & YEnvelope::UsesCurvatureY) != 0) << type;
    }
    // Numbers outside the table, on either side, report no curvature use.
    EXPECT_EQ(0, YEnvelope::PointTypeProperties(12));
    EXPECT_EQ(0, YEnvelope::PointTypeProperties(-1));
}

TEST(YEnvelope, RepetitionCountRoundsAndStaysInRange)
{
    struct Case
    {
        double c;
        int32_t n;
    };
    // The expected counts fit 64 * c * c, rounded and held between 1 and 64: 0.2 gives 2.56 and so
    // 3, 0.1 gives 0.64 and so 1, and 0.5 gives 16. The sign of c does not matter. Infinity and
    // huge values end at 64, while NaN, which no comparison would limit, must give 1.
    const Case cases[] = {
        {0, 1},
        {0.1, 1},
        {0.2, 3},
        {-0.25, 4},
        {0.5, 16},
        {1, 64},
        {-1, 64},
        {3, 64},
        {-7, 64},
        {1e200, 64},
        {std::numeric_limits<double>::quiet_NaN(), 1},
        {std::numeric_limits<double>::infinity(), 64},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.n, YEnvelopeRepetitionCount(c.c)) << c.c;
}

TEST(YEnvelope, CurvatureTextByType)
{
    struct Case
    {
        int32_t type;
        double cx, cy;
        const char* text;
    };
    // Percentages round to whole numbers with halves going up: 35.5 becomes 36 and -35.5 becomes
    // -35, and -0.4 prints as 0 without a minus sign. The repeating types show the repetition
    // count instead, with a singular form for 1 and an irregular plural for teeth. Types without a
    // curvature and unknown types give an empty text.
    const Case cases[] = {
        {YEnvelope::Mode2, 0, 0.355, "36%"},
        {YEnvelope::Mode2, 0, -0.004, "0%"},
        {YEnvelope::Mode1, 0, -0.35, "-35%"},
        {YEnvelope::Mode3, 0, -0.355, "-35%"}, // halves round up below 0 too
        {YEnvelope::Double1, 0, 1, "100%"},
        {YEnvelope::Free1, 0.5, -0.25, "50% x -25%"},
        {YEnvelope::Smooth1, 0.5, 0.5, ""},
        {YEnvelope::Smooth2, 0.5, 0.5, ""},
        {YEnvelope::Stairs, 0, 0, "1 stair"},
        {YEnvelope::Stairs, 0, 1, "64 stairs"},
        {YEnvelope::Pulses, 0, 0.2, "3 pulses"},
        {YEnvelope::Pulses, 0, 0.1, "1 pulse"},
        {YEnvelope::Saw, 0, 0.25, "4 teeth"},
        {YEnvelope::Saw, 0, 0, "1 tooth"},
        {YEnvelope::Triangles, 0, -0.5, "16 triangles"},
        {YEnvelope::Triangles, 0, 0, "1 triangle"},
        {YEnvelope::Sines, 0, 0, "1 wave"},
        {YEnvelope::Sines, 0, -1, "64 waves"},
        {YEnvelope::Sines, 0, 5, "64 waves"},
        {12, 0.5, 0.5, ""},
    };
    for (const Case& c : cases)
    {
        YEnvelope::Point point(0, 0);
        point.Type = c.type;
        point.CurvatureX = c.cx;
        point.CurvatureY = c.cy;
        // Starts with other content, so a type that has no text must empty the string and not just
        // leave it alone. Both the returned value and the argument have to hold the result.
        YString text("stale");
        EXPECT_EQ(Chars(YString::FromAnsi(c.text)), Chars(point.CurvatureText(text)))
            << "type " << c.type << " c " << c.cy;
        EXPECT_EQ(Chars(YString::FromAnsi(c.text)), Chars(text));
    }
}
