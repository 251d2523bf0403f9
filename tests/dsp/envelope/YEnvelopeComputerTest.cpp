/*
 * Checks how YEnvelopeComputer compiles the points of a YEnvelope into a list of segments and
 * reads the curve from it, singly with Evaluate or in runs with RenderDouble and RenderFloat.
 * Evaluation keeps a cursor into the list that moves forward, so reading an earlier position needs
 * Rewind first. The tests compare segment kinds, ends, values and slopes for the point types,
 * corner smoothing and jumps. Later ones cover run lengths, failed compiles, uncompiled computers
 * and copies. Plain and SSE segment kinds must agree within a small tolerance.
 */
#include "dsp/envelope/YEnvelopeComputer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "dsp/envelope/YEnvelope.h"
#include "dsp/envelope/YEnvelopeSegments.h"
#include "foundation/YException.h"
#include "tests/dsp/YEnvelopeTestSupport.h"

using C = YEnvelopeComputer;

namespace
{

const double inf = std::numeric_limits<double>::infinity();

std::type_index KindOf(const C& computer, int32_t index)
{
    // Binding a reference lets typeid report the dynamic type of the segment. Applied to the
    // pointer it would give the pointer's static type, the same for every kind.
    const auto& segment = *computer.GetSegments()[index];
    return std::type_index(typeid(segment));
}

// With two or more points and no rounded corners, index 0 is the hold before the first point,
// index i is the stretch that ends at point i counted from 0, and the last entry is the hold after
// the last point, which ends at OpenEnd.
std::vector<double> Ends(const C& computer)
{
    std::vector<double> ends;
    for (const C::Item* item : computer.GetSegments())
        ends.push_back(item->End);
    return ends;
}

// Evaluate at each position, rewinding first, so that the answer never depends on the order.
double At(C& computer, double x)
{
    computer.Rewind(x);
    return computer.Evaluate(x);
}

} // namespace

TEST(YEnvelopeComputer, FewPointsGiveConstants)
{
    YEnvelope envelope;
    envelope.MinY = -1;
    envelope.MaxY = 3;
    C computer;
    // Without points the curve is constant halfway between MinY and MaxY, (-1 + 3) / 2 = 1. A
    // computer that was never compiled answers 0 instead.
    computer.Compile(envelope);
    for (double x : {-inf, -5.0, 0.0, 0.5, 1e308, inf})
        EXPECT_EQ(1, At(computer, x)) << x;

    YSetTestPoints(envelope, {{.x = 0.3, .y = 0.7}});
    computer.Compile(envelope);
    for (double x : {-5.0, 0.3, 2.0, inf})
        EXPECT_EQ(0.7, At(computer, x)) << x;
    // One point needs one segment, since the holds on both sides of it have the same value.
    ASSERT_EQ(1, computer.GetSegments().Count());
    EXPECT_EQ(C::OpenEnd, computer.GetSegments()[0]->End);
}

TEST(YEnvelopeComputer, StraightStretchBetweenTwoPoints)
{
    YEnvelope envelope;
    YSetTestPoints(envelope, {{.x = 0, .y = 0}, {.x = 1, .y = 1}});
    C computer;
    computer.Compile(envelope);
    // The positions rise from here on, so no Rewind is needed between the calls.
    EXPECT_EQ(0, computer.Evaluate(-1));
    EXPECT_EQ(0.5, computer.Evaluate(0.5));
    EXPECT_EQ(1, computer.Evaluate(1));
    EXPECT_EQ(1, computer.Evaluate(1e300));
    EXPECT_EQ(1, computer.Evaluate(inf));
    // A segment answers up to but not including its End, so x = 1 already belongs to the open
    // hold.
    EXPECT_EQ((std::vector<double>{0, 1, C::OpenEnd}), Ends(computer));
    EXPECT_EQ(std::type_index(typeid(C::ItemLinear)), KindOf(computer, 1));
}

TEST(YEnvelopeComputer, EachTypeBuildsItsSegmentKind)
{
    struct Case
    {
        int32_t type;
        double curvatureY, curvatureX;
        // The left point is fixed at y = 0.2 below, so a y2 of 0.2 means equal ends.
        double y2;
        const std::type_info& plain;
        // The kind expected when SSE segments are asked for. It equals the plain one for types
        // that build the same class either way.
        const std::type_info& sse;
    };
    const Case cases[] = {
        {YEnvelope::Mode1, 0.5, 0, 1, typeid(C::ItemQuadratic), typeid(C::ItemQuadraticSSE)},
        {YEnvelope::Mode2, 0.5, 0, 1, typeid(C::ItemFourthOrder), typeid(C::ItemFourthOrderSSE)},
        {YEnvelope::Mode3, 0.5, 0, 1, typeid(C::ItemExponencial), typeid(C::ItemExponencial)},
        {YEnvelope::Free1, 0, 0.5, 1, typeid(C::ItemBezier), typeid(C::ItemBezierSSE)},
        {YEnvelope::Double1, -0.5, 0, 1, typeid(C::ItemDouble), typeid(C::ItemDouble)},
        {YEnvelope::Smooth1, 0, 0, 1, typeid(C::ItemCubic), typeid(C::ItemCubicSSE)},
        {YEnvelope::Smooth2, 0, 0, 1, typeid(C::ItemCubic), typeid(C::ItemCubicSSE)},
        {YEnvelope::Stairs, 0.25, 0, 1, typeid(C::ItemStairs), typeid(C::ItemStairs)},
        // One stair is a hold, not a ramp.
        {YEnvelope::Stairs, 0, 0, 1, typeid(C::ItemConstant), typeid(C::ItemConstant)},
        {YEnvelope::Pulses, 0, 0, 1, typeid(C::ItemPulses), typeid(C::ItemPulses)},
        {YEnvelope::Saw, 0, 0, 1, typeid(C::ItemSaw), typeid(C::ItemSaw)},
        {YEnvelope::Triangles, 0, 0, 1, typeid(C::ItemTriangles), typeid(C::ItemTriangles)},
        {YEnvelope::Sines, 0, 0, 1, typeid(C::ItemSines), typeid(C::ItemSines)},
        // Equal ends give a hold for the shaping types whatever the curvature...
        {YEnvelope::Mode3, 0.5, 0, 0.2, typeid(C::ItemConstant), typeid(C::ItemConstant)},
        {YEnvelope::Free1, 0.5, 0.5, 0.2, typeid(C::ItemConstant), typeid(C::ItemConstant)},
        // ...but the periodic types still build theirs.
        {YEnvelope::Saw, 0.5, 0, 0.2, typeid(C::ItemSaw), typeid(C::ItemSaw)},
        {YEnvelope::Sines, 0.5, 0, 0.2, typeid(C::ItemSines), typeid(C::ItemSines)},
        // Without curvature the shaping types are straight.
        {YEnvelope::Mode1, 0, 0, 1, typeid(C::ItemLinear), typeid(C::ItemLinear)},
        {YEnvelope::Double1, 0, 0, 1, typeid(C::ItemLinear), typeid(C::ItemLinear)},
        {YEnvelope::Free1, 0.5, 0, 1, typeid(C::ItemBezier), typeid(C::ItemBezierSSE)},
        {YEnvelope::Free1, 0, 0, 1, typeid(C::ItemLinear), typeid(C::ItemLinear)},
    };
    for (bool sse : {false, true})
    {
        const C::SegmentKinds kinds = sse ? C::SegmentKinds::Sse : C::SegmentKinds::Plain;
        for (const Case& c : cases)
        {
            YEnvelope envelope;
            YSetTestPoints(envelope, {{.x = 0.1,
                                       .y = 0.2,
                                       .type = c.type,
                                       .curvatureY = c.curvatureY,
                                       .curvatureX = c.curvatureX},
                                      {.x = 0.9, .y = c.y2}});
            C computer;
            computer.Compile(envelope, kinds);
            // The hold before 0.1, the stretch under test at index 1 and the hold after 0.9.
            ASSERT_EQ(3, computer.GetSegments().Count()) << c.type;
            EXPECT_EQ(std::type_index(sse ? c.sse : c.plain), KindOf(computer, 1))
                << "type " << c.type << " sse " << sse;
            // Unasked, a compile builds the SSE kinds.
            C unasked;
            unasked.Compile(envelope);
            EXPECT_EQ(std::type_index(c.sse), KindOf(unasked, 1)) << "type " << c.type;
            EXPECT_EQ(0.9, computer.GetSegments()[1]->End);
        }
    }
}

TEST(YEnvelopeComputer, CloseOrRepeatedPositionsHoldTheLeftValue)
{
    YEnvelope envelope;
    // The first two points lie 5e-9 apart, too close for a stretch of their own. The curvature of
    // 0.8 on the left point must not matter: the gap becomes a hold at 0.2, and the jump to 0.8
    // comes exactly at the second point.
    YSetTestPoints(envelope, {{.x = 0.5, .y = 0.2, .curvatureY = 0.8},
                              {.x = 0.5 + 5e-9, .y = 0.8, .type = YEnvelope::Smooth1},
                              {.x = 1, .y = 0.8}});
    C computer;
    computer.Compile(envelope);
    EXPECT_EQ(std::type_index(typeid(C::ItemConstant)), KindOf(computer, 1));
    EXPECT_EQ(0.2, At(computer, 0.5 + 2e-9));
    EXPECT_EQ(0.8, At(computer, 0.5 + 5e-9));
    EXPECT_EQ(0.8, At(computer, 0.7));
}

TEST(YEnvelopeComputer, StairsBetweenPoints)
{
    YEnvelope envelope;
    // A curvature of 0.25 gives four stairs, each a quarter of the stretch wide and 0.2 high. For
    // k = 1, x = 0.35 reads 0.4. The last stair stands at 0.8, and the level 1 is reached at the
    // next point itself.
    YSetTestPoints(envelope, {{.x = 0, .y = 0.2, .type = YEnvelope::Stairs, .curvatureY = 0.25},
                              {.x = 1, .y = 1}});
    C computer;
    computer.Compile(envelope);
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(0.2 + 0.2 * k, At(computer, 0.25 * k + 0.1), 1e-15) << k;
    EXPECT_EQ(1, At(computer, 1));
}

TEST(YEnvelopeComputer, SmoothStretchesTakeTheirSlopes)
{
    // "Smooth 2": 0 at a valley and at the envelope's ends, the mean chord slope at a peak.
    YEnvelope envelope;
    YSetTestPoints(envelope, {{.x = 0, .y = 1},
                              {.x = 1, .y = 0, .type = YEnvelope::Smooth2},
                              {.x = 2, .y = 1, .type = YEnvelope::Smooth2},
                              {.x = 3, .y = 0.5}});
    C computer;
    computer.Compile(envelope, C::SegmentKinds::Plain); // the plain cubic's slopes are exact
    // Indices count from the hold before the first point, so 2 is the stretch from x = 1 to 2 and
    // 3 the one from 2 to 3.
    const C::Item& valleyToPeak = *computer.GetSegments()[2];
    const C::Item& peakToEnd = *computer.GetSegments()[3];
    EXPECT_NEAR(0, valleyToPeak.SlopeRight(1), 1e-12);
    // The chord into the peak rises by 1 and the chord out of it falls by 0.5, so the mean is (1 -
    // 0.5) / 2 = 0.25. Both stretches that meet there must have this slope, or the curve would
    // have a kink.
    EXPECT_NEAR(0.25, valleyToPeak.SlopeLeft(2), 1e-12);
    EXPECT_NEAR(0.25, peakToEnd.SlopeRight(2), 1e-12);
    EXPECT_NEAR(0, peakToEnd.SlopeLeft(3), 1e-12);

    // "Smooth 1" continues the slopes of the segments around it.
    YSetTestPoints(envelope, {{.x = 0, .y = 0},
                              {.x = 1, .y = 1, .type = YEnvelope::Smooth1},
                              {.x = 2, .y = 0},
                              {.x = 3, .y = -1}});
    computer.Compile(envelope, C::SegmentKinds::Plain);
    const C::Item& smooth = *computer.GetSegments()[2];
    // The line before has slope 1 and the line after it, from 0 down to -1, has slope -1. The
    // cubic takes over both.
    EXPECT_NEAR(1, smooth.SlopeRight(1), 1e-12);
    EXPECT_NEAR(-1, smooth.SlopeLeft(2), 1e-12);
    EXPECT_NEAR(1, At(computer, 1), 1e-12);
    EXPECT_NEAR(0, At(computer, 2), 1e-12);

    // Before a "Smooth 1" stretch that is built later the end slope is 0.
    YSetTestPoints(envelope, {{.x = 0, .y = 0},
                              {.x = 1, .y = 1, .type = YEnvelope::Smooth1},
                              {.x = 2, .y = 0, .type = YEnvelope::Smooth1},
                              {.x = 3, .y = 2}});
    computer.Compile(envelope, C::SegmentKinds::Plain);
    EXPECT_NEAR(0, computer.GetSegments()[2]->SlopeLeft(2), 1e-12);
}

TEST(YEnvelopeComputer, SmoothTwoBesideAJumpRisesAsTheLevelCubic)
{
    // A peak at 1 with a point just right of it (a jump down to 0.2): the stretch 0..1 takes
    // slope 0 at both ends, so it is y = 3t^2 - 2t^3, whatever the jump's chord would say. At
    // 1e-8 the stretch is still a hold; at 1e-6 it is a stretch of its own, and the chord
    // counts.
    struct Case
    {
        double gap;
        bool jump;
    };
    for (const Case c : {Case{0, true}, Case{1e-10, true}, Case{1e-8, true}, Case{1e-6, false}})
    {
        SCOPED_TRACE(c.gap);
        YEnvelope envelope;
        envelope.MaxX = 2;
        YSetTestPoints(envelope, {{.x = 0, .y = 0, .type = YEnvelope::Smooth2},
                                  {.x = 1, .y = 1, .type = YEnvelope::Smooth2},
                                  {.x = 1 + c.gap, .y = 0.2, .type = YEnvelope::Smooth2},
                                  {.x = 2, .y = 0, .type = YEnvelope::Smooth2}});
        C computer;
        computer.Compile(envelope);
        for (const double t : {0.1, 0.25, 0.5, 0.9})
        {
            // For the gap of 1e-6 the chord across it is about -0.8 / 1e-6 = -800000, and the mean
            // with the rising chord about -400000. With such an end slope the cubic overshoots by
            // thousands, so a difference above 1 at every t is certain. The jump cases must stay
            // on the level cubic instead.
            const double expected = 3 * t * t - 2 * t * t * t;
            if (c.jump)
                EXPECT_NEAR(expected, At(computer, t), 1e-6) << "t " << t;
            else
                EXPECT_GT(std::fabs(At(computer, t) - expected), 1.0) << "t " << t;
        }
        if (c.jump)
        {
            // The fall after the jump is the level cubic from 0.2 down to 0.
            const double t = 0.5;
            // The stretch after the jump runs from 1 + gap to 2, so t is spread over a length of 1
            // - gap. At t = 0.5 the cubic is 0.5 and the expected value 0.1.
            EXPECT_NEAR(0.2 * (1 - (3 * t * t - 2 * t * t * t)),
                        At(computer, 1 + c.gap + t * (1 - c.gap)), 1e-6);
        }
    }
}

TEST(YEnvelopeComputer, CornerSmoothingJoinsTheNeighbours)
{
    struct Case
    {
        const char* name;
        uint8_t flags;
        double smooth1, smooth2;
        int32_t mode;
        // Each side reaches from the corner towards the mid point by its factor: a = 0.2 - 0.5 *
        // 0.1 = 0.15 and b = 0.2 + 0.5 * 0.4 = 0.4 in the first case.
        double a, b; // where the corner piece starts and ends
        const std::type_info& kind;
    };
    // Locked sides use smooth1 for both: in that case b is 0.2 + 0.5 * 0.4 = 0.4, although smooth2
    // is 0.9.
    const uint8_t lock = YEnvelope::LockSides;
    // Proportional corners reach equally far on both sides, measured by the shorter half distance,
    // here 0.1. With factors of 1 the piece runs from 0.1 to 0.3, not to the mid point at 0.6.
    const uint8_t proportional = YEnvelope::Proportional;
    // Neighbours at 0 and 1, the corner at 0.2: mid points 0.1 and 0.6.
    const Case cases[] = {
        {"both sides", 0, 0.5, 0.5, 0, 0.15, 0.4, typeid(C::ItemBezier)},
        // The tangents cross at a itself, outside the span: the cubic stands in.
        {"right side only", 0, 0, 0.5, 0, 0.2, 0.4, typeid(C::ItemCubic)},
        {"cubic", 0, 0.5, 1, 1, 0.15, 0.6, typeid(C::ItemCubic)},
        {"locked sides", lock, 0.5, 0.9, 1, 0.15, 0.4, typeid(C::ItemCubic)},
        {"proportional", proportional, 1, 1, 0, 0.1, 0.3, typeid(C::ItemBezier)},
        {"proportional, locked", proportional | lock, 0.5, 0, 1, 0.15, 0.25, typeid(C::ItemCubic)},
        // Factors beyond 1 are taken as 1, so the piece stays between the mid points.
        {"factors beyond 1", 0, 7, 30, 1, 0.1, 0.6, typeid(C::ItemCubic)},
    };
    for (const Case& c : cases)
    {
        YEnvelope envelope;
        YSetTestPoints(envelope, {{.x = 0, .y = 0},
                                  {.x = 0.2,
                                   .y = 1,
                                   .smooth1 = c.smooth1,
                                   .smooth2 = c.smooth2,
                                   .flags = c.flags,
                                   .smoothingType = c.mode},
                                  {.x = 1, .y = 0.2}});
        C computer;
        computer.Compile(envelope, C::SegmentKinds::Plain);
        ASSERT_EQ(5, computer.GetSegments().Count()) << c.name;
        // Compiling cuts the segment before the corner off at a, and the corner piece fills the
        // span up to b. From there the segment after it answers on its own line.
        const C::Item& before = *computer.GetSegments()[1];
        const C::Item& corner = *computer.GetSegments()[2];
        const C::Item& after = *computer.GetSegments()[3];
        EXPECT_EQ(std::type_index(c.kind), std::type_index(typeid(corner))) << c.name;
        EXPECT_NEAR(c.a, before.End, 1e-15) << c.name;
        EXPECT_NEAR(c.b, corner.End, 1e-15) << c.name;
        // The lines into and out of the corner: y = 5x and y = 1 - (x - 0.2).
        double ya = 5 * c.a;
        double yb = 1 - (c.b - 0.2);
        EXPECT_NEAR(ya, corner.Value(c.a), 1e-9) << c.name;
        EXPECT_NEAR(yb, corner.Value(c.b), 1e-9) << c.name;
        EXPECT_NEAR(before.Value(c.a), corner.Value(c.a), 1e-9) << c.name;
        EXPECT_NEAR(after.Value(c.b), corner.Value(c.b), 1e-9) << c.name;
        // The corner piece must leave a with the slope of the line before, 1 / 0.2 = 5, and arrive
        // at b with that of the line after, -0.8 / 0.8 = -1.
        EXPECT_NEAR(5, corner.SlopeRight(c.a), 1e-4) << c.name;
        EXPECT_NEAR(-1, corner.SlopeLeft(c.b), 1e-4) << c.name;
        // Through the computer, the curve is continuous at both joins.
        for (double x : {c.a, c.b})
            EXPECT_NEAR(At(computer, x - 1e-12), At(computer, x), 1e-9) << c.name << " " << x;
    }
}

TEST(YEnvelopeComputer, CornerSmoothingSkipsFlatCornersAndFallsBackOnParallelTangents)
{
    YEnvelope envelope;
    YSetTestPoints(envelope, {{.x = 0, .y = 0.5},
                              {.x = 0.5, .y = 0.5, .smooth1 = 0.5, .smooth2 = 0.5},
                              {.x = 1, .y = 0.5}});
    C computer;
    computer.Compile(envelope, C::SegmentKinds::Plain);
    // Four ends for three points: the corner at 0.5 has level lines on both sides, so no piece is
    // inserted for it.
    EXPECT_EQ((std::vector<double>{0, 0.5, 1, C::OpenEnd}), Ends(computer));

    // On a straight line the tangents at a and b are parallel: the cubic stands in for the
    // Bezier, and the line stays a line.
    YSetTestPoints(
        envelope,
        {{.x = 0, .y = 0}, {.x = 0.5, .y = 0.5, .smooth1 = 0.5, .smooth2 = 0.5}, {.x = 1, .y = 1}});
    computer.Compile(envelope, C::SegmentKinds::Plain);
    ASSERT_EQ(5, computer.GetSegments().Count());
    EXPECT_EQ(std::type_index(typeid(C::ItemCubic)), KindOf(computer, 2));
    // The mid points are 0.25 and 0.75, so the corner piece spans 0.375 to 0.625. The positions
    // 0.3 and 0.7 test the lines beside it, the others the cubic.
    for (double x : {0.3, 0.4, 0.5, 0.6, 0.7})
        EXPECT_NEAR(x, At(computer, x), 1e-12) << x;
}

// An envelope read from a preset may have very many points: each rounded corner goes right
// after the segment that leads into it, in time that grows with the points, not with their
// square. A zigzag with every other peak rounded: the segments run in order, one corner
// piece more for each rounded peak, and the curve is continuous at every join.
TEST(YEnvelopeComputer, TheCornersOfManyPointsGoBetweenTheirSegments)
{
    constexpr int32_t Count = 200000;
    YEnvelope envelope;
    for (int32_t i = 0; i < Count; ++i)
    {
        auto* point = new YEnvelope::Point(double(i) / Count, i % 2);
        point->Type = YEnvelope::Mode2;
        // Odd points are the peaks, and i % 4 == 1 picks every other one. The last point has i % 4
        // == 3, so each rounded peak has a neighbour on both sides.
        if (i % 4 == 1)
            point->SmoothX1 = point->SmoothX2 = 0.5;
        envelope.Points.Add(point);
    }
    C computer;
    computer.Compile(envelope, C::SegmentKinds::Plain);
    const C::SegmentList& segments = computer.GetSegments();
    // 200001 segments come from the points and 50000 from the corners, one for every fourth point.
    ASSERT_EQ(segments.Count(), Count + 1 + Count / 4);
    // Evaluation walks the list in order, so a corner piece in the wrong place would show up as an
    // End that does not rise.
    for (int32_t k = 1; k < segments.Count(); ++k)
        ASSERT_LT(segments[k - 1]->End, segments[k]->End) << k;
    // Stepping by a multiple of 4 stays on rounded peaks while testing about fifty of them, which
    // keeps the run short.
    for (int32_t i = 1; i < Count; i += 4 * 997)
    {
        double x = double(i) / Count;
        // Half the distance to a neighbour is 0.5 / Count, and the factor 0.5 takes half of that.
        double a = x - 0.25 / Count;
        double b = x + 0.25 / Count;
        EXPECT_NEAR(At(computer, a - 1e-13), At(computer, a), 1e-4) << i;
        EXPECT_NEAR(At(computer, b - 1e-13), At(computer, b), 1e-4) << i;
        // Without rounding the peak would read 1. The lines meet the corner piece at 0.75, so the
        // rounded top has to lie between 0.5 and 1.
        EXPECT_GT(At(computer, x), 0.5) << i;
        EXPECT_LT(At(computer, x), 1.0) << i;
    }
}

TEST(YEnvelopeComputer, EvaluateMovesForwardUntilRewound)
{
    YEnvelope envelope;
    YSetTestPoints(envelope, {{.x = 0, .y = 0}, {.x = 0.5, .y = 1}, {.x = 1, .y = 0}});
    C computer;
    computer.Compile(envelope);
    EXPECT_NEAR(0.2, computer.Evaluate(0.9), 1e-15);
    // Without Rewind the stretch 0.5..1 answers, its line y = 2 - 2x extended.
    EXPECT_NEAR(1.8, computer.Evaluate(0.1), 1e-15);
    // Reads a late position again, so that the Rewind below has something to go back from.
    computer.Evaluate(0.9);
    computer.Rewind(0.1);
    EXPECT_EQ(0.1, computer.GetPosition());
    EXPECT_NEAR(0.2, computer.Evaluate(0.1), 1e-15);
    // A Rewind to a later position changes nothing.
    int32_t cursor = computer.GetCursor();
    computer.Rewind(0.95);
    EXPECT_EQ(cursor, computer.GetCursor());
    EXPECT_EQ(0.1, computer.GetPosition());
}

TEST(YEnvelopeComputer, RendersAgreeWithEvaluateAcrossZeroWidthHolds)
{
    // Jumps at 0.5 and 1 through stretches of zero width, as the ADSR builds for a zero
    // attack or release. Dyadic positions keep every sum exact.
    YEnvelope envelope;
    YSetTestPoints(envelope, {{.x = 0, .y = 0},
                              {.x = 0.5, .y = 0},
                              {.x = 0.5, .y = 1, .curvatureY = 0.5},
                              {.x = 0.75, .y = 0.5},
                              {.x = 1, .y = 0.5},
                              {.x = 1, .y = 0}});
    for (bool sse : {false, true})
    {
        const C::SegmentKinds kinds = sse ? C::SegmentKinds::Sse : C::SegmentKinds::Plain;
        C computer;
        computer.Compile(envelope, kinds);
        // The run goes from -0.25 to 1.6875, so it takes in the hold before the first point, both
        // jumps and the hold after the last one.
        const double start = -0.25;
        const double step = 1.0 / 16;
        const int32_t count = 32;
        // One element more than is rendered, filled with a marker value, shows whether a render
        // writes past its count.
        std::vector<double> doubles(count + 1, -7);
        std::vector<float> floats(count + 1, -7);
        computer.RenderDouble(doubles.data(), start, step, count);
        C other;
        other.Compile(envelope, kinds);
        other.RenderFloat(floats.data(), start, step, count);
        EXPECT_EQ(-7, doubles[count]);
        EXPECT_EQ(-7, floats[count]);
        for (int32_t i = 0; i < count; ++i)
        {
            double x = start + i * step;
            // This computer has just rendered to the end of the run, so each reading depends on
            // the Rewind inside At.
            double expected = At(other, x);
            EXPECT_NEAR(expected, doubles[i], 1e-12) << "x " << x << " sse " << sse;
            EXPECT_NEAR(static_cast<float>(expected), floats[i], 1e-6) << "x " << x;
        }
        EXPECT_EQ(0, At(other, 0.49));
        // On a jump the point on the right counts, so the render and Evaluate must both change
        // exactly at 0.5 and not one sample later.
        EXPECT_EQ(1, At(other, 0.5));
        EXPECT_EQ(0, At(other, 1));
    }
}

TEST(YEnvelopeComputer, RenderInBlocksEqualsOneRender)
{
    YEnvelope envelope;
    YSetTestPoints(envelope,
                   {{.x = 0, .y = 0, .type = YEnvelope::Mode3, .curvatureY = 0.4},
                    {.x = 0.3, .y = 1, .type = YEnvelope::Sines, .curvatureY = 0.3, .smooth1 = 0.4},
                    {.x = 0.6, .y = 0.2, .type = YEnvelope::Smooth2},
                    {.x = 0.61, .y = 0.9, .type = YEnvelope::Stairs, .curvatureY = 0.6},
                    {.x = 1, .y = 0.1, .smooth1 = 0.8}});
    // 90 samples reach 0.013 * 89 = 1.157, past the last point, so some blocks start or end inside
    // a stretch and others cross segment ends.
    const double step = 0.013;
    const int32_t count = 90;
    C whole;
    whole.Compile(envelope);
    std::vector<double> one(count);
    whole.RenderDouble(one.data(), 0, step, count);
    C blocks;
    blocks.Compile(envelope);
    std::vector<double> pieces(count);
    double x = 0;
    for (int32_t done = 0; done < count; done += 9)
    {
        blocks.RenderDouble(pieces.data() + done, x, step, 9);
        // After a render the position is that of the next sample. Passing it on continues the run
        // without a repeated or skipped sample.
        x = blocks.GetPosition();
    }
    C single;
    single.Compile(envelope);
    x = 0;
    // The position is summed up step by step, as in a running render, and it only rises, so
    // Evaluate needs no Rewind.
    for (int32_t i = 0; i < count; ++i, x += step)
    {
        EXPECT_NEAR(one[i], pieces[i], 1e-12) << i;
        EXPECT_NEAR(single.Evaluate(x), one[i], 1e-9) << i;
    }
}

TEST(YEnvelopeComputer, PlainAndSseKindsGiveTheSameCurve)
{
    YEnvelope envelope;
    YSetTestPoints(envelope,
                   {{.x = 0, .y = 0, .type = YEnvelope::Mode1, .curvatureY = 0.6},
                    {.x = 0.2, .y = 0.8, .curvatureY = -0.5, .smooth1 = 0.5, .smooth2 = 0.3},
                    {.x = 0.5,
                     .y = 0.1,
                     .type = YEnvelope::Free1,
                     .curvatureY = 0.7,
                     .curvatureX = -0.4,
                     .smooth1 = 0.6,
                     .smooth2 = 0.6},
                    {.x = 0.7,
                     .y = 0.9,
                     .type = YEnvelope::Smooth1,
                     .smooth1 = 0.3,
                     .smoothingType = YEnvelope::SmoothingMode2},
                    {.x = 1, .y = 0.3}});
    // From -0.1 in steps of 0.006 the 200 samples reach 1.094, which covers all stretches, the
    // three rounded corners and both outer holds.
    std::vector<float> plain(200);
    std::vector<float> sse(200);
    {
        C computer;
        computer.Compile(envelope, C::SegmentKinds::Plain);
        computer.RenderFloat(plain.data(), -0.1, 0.006, 200);
    }
    {
        C computer;
        computer.Compile(envelope, C::SegmentKinds::Sse);
        computer.RenderFloat(sse.data(), -0.1, 0.006, 200);
    }
    for (int i = 0; i < 200; ++i)
        EXPECT_NEAR(plain[i], sse[i], 1e-6) << i;
}

TEST(YEnvelopeComputer, InvalidTypeFailsAndKeepsThePreviousCompile)
{
    YEnvelope good;
    // A MinX unlike that of the bad envelope shows below whether a failed compile has already
    // copied the range.
    good.MinX = -2;
    YSetTestPoints(good, {{.x = 0, .y = 0}, {.x = 1, .y = 1}});
    C computer;
    computer.Compile(good);
    computer.Evaluate(0.75);
    // The reading at 0.75 has moved the cursor onto the line, so a failed compile that resets it
    // would be noticed.
    const int32_t cursor = computer.GetCursor();

    YEnvelope bad;
    // The invalid type stands on the second point, so the first stretch can be built before the
    // error turns up. None of that work may reach the computer.
    YSetTestPoints(bad, {{.x = 0.1, .y = 0.3}, {.x = 0.2, .y = 0.6, .type = 12}, {.x = 0.3}});
    try
    {
        computer.Compile(bad);
        ADD_FAILURE() << "no exception";
    }
    catch (const YException& e)
    {
        EXPECT_EQ(YString("Invalid control point type."), e.GetMessage());
    }
    EXPECT_EQ(3, computer.GetSegments().Count());
    // No entry of the kept list may have been cleared along the way.
    for (const C::Item* item : computer.GetSegments())
        EXPECT_NE(nullptr, item);
    EXPECT_EQ(-2, computer.GetMinX());
    EXPECT_EQ(cursor, computer.GetCursor());
    EXPECT_EQ(0.5, At(computer, 0.5));
    double out[4];
    // The run starts before the last position, 0.5, but inside the same line from 0 to 1, so the
    // cursor is still right without a Rewind. The samples are 0.25, 0.5, 0.75 and 1.
    computer.RenderDouble(out, 0.25, 0.25, 4);
    EXPECT_EQ(0.25, out[0]);
    EXPECT_EQ(1, out[3]);

    // A type beyond the table inside a "Smooth" stretch or a hold fails too.
    YSetTestPoints(bad, {{.x = 0.1, .y = 0.3, .type = -1}, {.x = 0.1, .y = 0.6}});
    EXPECT_THROW(computer.Compile(bad), YException);
    EXPECT_EQ(0.5, At(computer, 0.5));
}

TEST(YEnvelopeComputer, NeverCompiledComputerAnswersZero)
{
    C computer;
    EXPECT_EQ(0, computer.GetSegments().Count());
    EXPECT_EQ(0, computer.Evaluate(0.3));
    computer.Rewind(0.1);
    EXPECT_EQ(0, computer.Evaluate(0.1));
    // The fifth element must keep its 9: four zeros are written and no more.
    std::vector<double> doubles(5, 9);
    computer.RenderDouble(doubles.data(), 0, 0.1, 4);
    EXPECT_EQ((std::vector<double>{0, 0, 0, 0, 9}), doubles);
    std::vector<float> floats(5, 9);
    computer.RenderFloat(floats.data(), 0, 0.1, 4);
    EXPECT_EQ((std::vector<float>{0, 0, 0, 0, 9}), floats);
    // Copying has to work with an empty segment list as well.
    C copy(computer);
    EXPECT_EQ(0, copy.Evaluate(2));
}

TEST(YEnvelopeComputer, RunCountsStayInRangeForTinyStepsAndBackwardEnds)
{
    YEnvelope envelope;
    YSetTestPoints(envelope, {{.x = 0, .y = 0}, {.x = 0.5, .y = 1}, {.x = 1, .y = 0}});
    // (End - x) / step far beyond the 32-bit range: the run is what remains.
    for (double step : {1e-12, 1e-300, 5e-324})
    {
        C computer;
        computer.Compile(envelope);
        std::vector<double> out(9, -3);
        computer.RenderDouble(out.data(), 0.25, step, 8);
        // Eight such steps hardly move x from 0.25, where the line reads 0.5.
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(0.5, out[i], 1e-9) << step;
        EXPECT_EQ(-3, out[8]);
        std::vector<float> floats(9, -3);
        computer.RenderFloat(floats.data(), 0.25, step, 8);
        EXPECT_NEAR(0.5f, floats[7], 1e-6);
        EXPECT_EQ(-3, floats[8]);
    }

    // Points out of order give segment ends that run backwards; every render still
    // writes exactly its count.
    YSetTestPoints(
        envelope,
        {{.x = 0.8, .y = 0}, {.x = 0.2, .y = 1}, {.x = 0.5, .y = 0.3}, {.x = 0.1, .y = 0.9}});
    C computer;
    computer.Compile(envelope);
    // A negative step runs away from the segment ends and a step of 0 makes the division by it
    // infinite or not a number. Only the number of samples written is checked, as the values have
    // no fixed meaning here.
    for (double step : {0.01, -0.01, 0.0})
    {
        std::vector<double> out(51, -3);
        // The same computer serves all three steps, so each run first goes back before the start.
        computer.Rewind(-1);
        computer.RenderDouble(out.data(), 0, step, 50);
        EXPECT_EQ(-3, out[50]) << step;
    }
}

TEST(YEnvelopeComputer, SmoothingFactorsAreLimitedSoEndsNeverRunBackwards)
{
    YEnvelope envelope;
    // Unlimited, the factor 9 at x = 0.1 would start its corner at 0.1 - 9 * 0.05 = -0.35, before
    // the preceding point. The negative and the huge factors test the limit from both sides.
    YSetTestPoints(envelope, {{.x = 0, .y = 0, .smooth1 = 4, .smooth2 = 4},
                              {.x = 0.1, .y = 1, .smooth1 = 9, .smooth2 = 3},
                              {.x = 0.15, .y = 0.2, .smooth1 = 2, .smooth2 = -5},
                              {.x = 0.6, .y = 0.7, .smooth1 = 1e300, .smooth2 = 1e300},
                              {.x = 1, .y = 0, .smooth1 = 5, .smooth2 = 5}});
    C computer;
    computer.Compile(envelope);
    std::vector<double> ends = Ends(computer);
    // Equal ends are allowed: with factors limited to 1, the corners at 0.1 and 0.15 meet at their
    // common mid point 0.125 and leave a stretch of zero width between them.
    for (size_t i = 1; i < ends.size(); ++i)
        EXPECT_LE(ends[i - 1], ends[i]) << i;
    std::vector<double> out(101);
    computer.RenderDouble(out.data(), 0, 0.01, 101);
    C single;
    single.Compile(envelope);
    double x = 0;
    for (int i = 0; i < 101; ++i, x += 0.01)
        EXPECT_NEAR(single.Evaluate(x), out[i], 1e-9) << i;
}

TEST(YEnvelopeComputer, CopiesOwnTheirSegments)
{
    YEnvelope envelope;
    envelope.MinX = -1;
    envelope.MaxX = 2;
    YSetTestPoints(envelope, {{.x = 0, .y = 0, .curvatureY = 0.4, .smooth1 = 0.5},
                              {.x = 0.5, .y = 1, .type = YEnvelope::Pulses, .curvatureY = 0.3},
                              {.x = 1, .y = 0, .type = YEnvelope::Smooth2}});
    // Held by pointer so that it can be deleted before the copies are read.
    C* original = new C;
    original->Compile(envelope);
    original->Evaluate(0.7);
    std::vector<double> expected;
    for (double x = -0.5; x < 1.5; x += 0.05)
        expected.push_back(At(*original, x));
    // There is no Rewind here: the cursor stays on the last segment, where the loop left it, so
    // the copies have to take over a cursor other than 0.
    original->Evaluate(0.7);

    C copy(*original);
    C assigned;
    // Gives the target segments of its own, which the assignment then has to replace.
    assigned.Compile(YEnvelope());
    assigned = *original;
    EXPECT_EQ(original->GetCursor(), copy.GetCursor());
    EXPECT_EQ(original->GetPosition(), assigned.GetPosition());
    EXPECT_EQ(-1, copy.GetMinX());
    EXPECT_EQ(2, assigned.GetMaxX());
    EXPECT_NE(original->GetSegments()[1], copy.GetSegments()[1]);
    // If the copies shared segments with the original, the readings below would use deleted
    // objects.
    delete original;
    size_t i = 0;
    // Repeats the sums of the first loop exactly, so x has the same bits and the values can be
    // compared without a tolerance.
    for (double x = -0.5; x < 1.5; x += 0.05, ++i)
    {
        EXPECT_EQ(expected[i], At(copy, x)) << x;
        EXPECT_EQ(expected[i], At(assigned, x)) << x;
    }
}
