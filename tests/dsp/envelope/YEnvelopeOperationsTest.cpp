/*
 * These tests cover the operations on a whole envelope: the smoothing range of a point, evaluation
 * at one position, selection with deletion, and assignment. Every test builds its own envelope, so
 * no state passes from one to the next. Within a test the order does matter, because later checks
 * rely on the points that an earlier deletion or removal left behind.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "dsp/envelope/YEnvelope.h"
#include "dsp/envelope/YEnvelopeComputer.h"
#include "tests/dsp/YEnvelopeTestSupport.h"

namespace
{
constexpr uint8_t Plain = 0;
constexpr uint8_t Prop = YEnvelope::Proportional;

struct RangeCase
{
    const char* name;
    std::initializer_list<double> xs;
    uint8_t flags;
    int32_t index;
    // In the cases with neighbours these hold -9, which is no expected result, so a bound that is
    // left unwritten fails the test.
    double callerLeft, callerRight; // what the caller passes in
    double left, right;
};

// The points at the xs, all with the same flags.
void SetXs(YEnvelope& envelope, std::initializer_list<double> xs, uint8_t flags)
{
    // The list is emptied first, so an index in a case counts only the points added here.
    envelope.Points.Clear();
    for (double x : xs)
    {
        auto* p = new YEnvelope::Point(x, 0.5);
        p->Flags = flags;
        envelope.Points.Add(p);
    }
}
} // namespace

TEST(YEnvelopeOperations, SmoothingRangesReachHalfwayToTheNeighbours)
{
    // A plain point gets the midpoints to its neighbours: 0.2 between 0.0 and 0.6 gives 0.1 and
    // 0.4. A proportional point stays symmetric, so the smaller half distance, 0.1, serves both
    // sides and gives 0.1 and 0.3.
    const RangeCase cases[] = {
        {"inner plain point", {0.0, 0.2, 0.6}, Plain, 1, -9, -9, 0.1, 0.4},
        {"first plain point mirrors its right half", {0.2, 0.6, 1.0}, Plain, 0, -9, -9, 0.0, 0.4},
        {"last plain point mirrors its left half", {0.2, 0.6, 1.0}, Plain, 2, -9, -9, 0.8, 1.2},
        {"single plain point keeps the caller's", {0.3}, Plain, 0, 0.25, 0.5, 0.25, 0.5},
        {"inner proportional point takes the smaller half",
         {0.0, 0.2, 0.6},
         Prop,
         1,
         -9,
         -9,
         0.1,
         0.3},
        {"first proportional point", {0.2, 0.6}, Prop, 0, -9, -9, 0.0, 0.4},
        {"last proportional point", {0.2, 0.6}, Prop, 1, -9, -9, 0.4, 0.8},
        {"single proportional point is unbounded",
         {0.3},
         Prop,
         0,
         -9,
         -9,
         0.3 - 1.7e308,
         0.3 + 1.7e308},
    };
    for (const RangeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        YEnvelope envelope;
        SetXs(envelope, c.xs, c.flags);
        double left = c.callerLeft, right = c.callerRight;
        envelope.GetSmoothingRange(c.index, left, right);
        // The allowance is relative for large bounds. At 1.7e308 the 0.3 is lost in rounding, and
        // a fixed 1e-12 would be far below the spacing of doubles there.
        EXPECT_NEAR(left, c.left, 1e-12 * std::fmax(1.0, std::fabs(c.left)));
        EXPECT_NEAR(right, c.right, 1e-12 * std::fmax(1.0, std::fabs(c.right)));
    }
}

TEST(YEnvelopeOperations, ValueAtMatchesACompiledComputer)
{
    YEnvelope envelope;
    YSetTestPoints(envelope, {{.x = 0.0, .y = 0.1, .type = YEnvelope::Mode1, .curvatureY = 0.4},
                              {.x = 0.3,
                               .y = 0.9,
                               .type = YEnvelope::Free1,
                               .curvatureY = -0.5,
                               .curvatureX = 0.7,
                               .smooth1 = 0.5},
                              {.x = 0.7, .y = 0.2, .type = YEnvelope::Sines, .curvatureY = 0.3},
                              {.x = 1.0, .y = 0.6}});
    YEnvelopeComputer computer;
    computer.Compile(envelope);
    // The positions include both inner points, 0.3 and 0.7, and places just beside them, where a
    // wrong choice of segment would show.
    for (double x : {0.0, 0.05, 0.3, 0.31, 0.5, 0.69, 0.7, 0.85, 1.0})
    {
        computer.Rewind(x);
        // The comparison is exact, so both ways must do the same arithmetic, not merely agree
        // closely.
        EXPECT_EQ(envelope.GetValueAt(x), computer.Evaluate(x)) << "x = " << x;
    }
}

TEST(YEnvelopeOperations, SelectionCountsSelectsAndDeletesSparingFixedPoints)
{
    YEnvelope envelope;
    constexpr uint8_t S = YEnvelope::Selected;
    YSetTestPoints(envelope, {{.x = 0.0, .flags = S | YEnvelope::FixedX},
                              {.x = 0.2, .flags = S},
                              {.x = 0.4},
                              {.x = 0.6, .flags = S | YEnvelope::FixedY},
                              {.x = 0.8, .flags = S | YEnvelope::Locked},
                              {.x = 1.0, .flags = S}});
    // Only the point at 0.4 is unselected, which leaves five of the six.
    EXPECT_EQ(envelope.CountSelected(), 5);
    envelope.DeleteSelected();
    // Fixed points stay; a locked one does not resist the deletion.
    EXPECT_EQ(YPointXs(envelope), (std::vector<double>{0.0, 0.4, 0.6}));
    EXPECT_EQ(envelope.Points[1]->Flags, 0);
    envelope.SelectAll();
    EXPECT_EQ(envelope.CountSelected(), 3);
    // Selecting adds its bit and must keep the others, or the point would lose its fixed x.
    EXPECT_EQ(envelope.Points[0]->Flags, S | YEnvelope::FixedX);
    envelope.DeselectAll();
    EXPECT_EQ(envelope.CountSelected(), 0);
    EXPECT_EQ(envelope.Points[2]->Flags, YEnvelope::FixedY);
}

TEST(YEnvelopeOperations, AssignCopiesDeeply)
{
    YEnvelope source;
    YSetTestPoints(source, {{.x = 0.1,
                             .y = 0.2,
                             .type = YEnvelope::Saw,
                             .curvatureY = 0.5,
                             .smooth1 = 0.25,
                             .flags = YEnvelope::FixedX},
                            {.x = 0.9, .y = 0.8}});
    source.MinX = -1;
    source.MaxX = 2;
    source.MinY = -3;
    source.MaxY = 4;
    source.DrawingMode = 1;
    source.SnapToGridX = 1;
    source.SnapToGridY = 1;
    source.OverrideUnitsX = 7;
    source.OverrideUnitsY = 16;
    source.SerializeRanges = 1;

    YEnvelope copy;
    // The target starts with more points than the source, so assigning must also drop the surplus.
    YSetTestPoints(copy, {{.x = 0.5}, {.x = 0.6}, {.x = 0.7}});
    copy.Assign(source);
    ASSERT_EQ(copy.Points.Count(), 2);
    for (int32_t i = 0; i < 2; ++i)
    {
        // The pointers must differ while the points compare equal; a shared point would let an
        // edit of one envelope reach the other.
        EXPECT_NE(copy.Points[i], source.Points[i]);
        EXPECT_EQ(*copy.Points[i], *source.Points[i]);
    }
    EXPECT_EQ(copy.MinX, -1);
    EXPECT_EQ(copy.MaxX, 2);
    EXPECT_EQ(copy.MinY, -3);
    EXPECT_EQ(copy.MaxY, 4);
    EXPECT_EQ(copy.DrawingMode, 1);
    EXPECT_EQ(copy.SnapToGridX, 1);
    EXPECT_EQ(copy.SnapToGridY, 1);
    EXPECT_EQ(copy.OverrideUnitsX, 7);
    EXPECT_EQ(copy.OverrideUnitsY, 16);
    EXPECT_EQ(copy.SerializeRanges, 1);

    // Changing a point, the list and a range in the copy shows that the source shares none of
    // them.
    copy.Points[0]->Y = 0.7;
    copy.Points.RemoveAt(1);
    copy.MaxY = 9;
    EXPECT_EQ(source.Points.Count(), 2);
    EXPECT_EQ(source.Points[0]->Y, 0.2);
    EXPECT_EQ(source.MaxY, 4);

    copy.Assign(copy); // a self-assignment keeps the points
    // One point remains from the removal above; clearing the target before reading the source
    // would leave none.
    EXPECT_EQ(copy.Points.Count(), 1);
}
