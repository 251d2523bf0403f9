/*
 * Checks how YADSR::Update turns stage settings into a breakpoint envelope and a compiled curve.
 * The tests set fields, call Update, then read the stage ends E1 to E6, the generated Envelope
 * and, through its Computer, the curve. Changed fields show in these results after the next
 * Update. Standard mode builds the points from the stage times, while custom mode stretches two
 * drawn envelopes over the attack and release ranges. Further tests cover the lock around Update,
 * failing updates and access by parameter index.
 */
#include "dsp/envelope/YADSR.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/YSynchronizer.h"
#include "tests/dsp/YEnvelopeTestSupport.h"
#include "tests/services/TestDocuments.h"

namespace
{

struct ExpectedPoint
{
    double x, y, curvature, smooth1, smooth2;
};

struct Stages
{
    // Release stands before sustain, and the brace lists below rely on that order. The first five
    // are times that TimeScale multiplies; sustain is a level and stays unscaled.
    double delay, attack, hold, decay, release, sustain;
};

// Smoothing, the shapes and Custom keep their values, and calling Update is left to the test.
void Set(YADSR& adsr, const Stages& s, double timeScale)
{
    adsr.TimeScale = timeScale;
    adsr.Delay = s.delay;
    adsr.Attack = s.attack;
    adsr.Hold = s.hold;
    adsr.Decay = s.decay;
    adsr.Release = s.release;
    adsr.Sustain = s.sustain;
}

} // namespace

TEST(YADSR, StandardCurvePointsAndStageEnds)
{
    struct Case
    {
        const char* name;
        Stages stages;
        double timeScale;
        // E1 to E6 are running sums of the scaled times, with a gap of 0.05, scaled too, before
        // the release. First case, scale 2: 0.25 * 2 = 0.5, plus 1 is 1.5, no hold, plus 0.5 is 2,
        // plus 0.1 is 2.1, plus 2 is 4.1.
        std::vector<double> ends;
        // A delay or hold of zero length adds no point, and with sustain at 1 the point at E4
        // drops out. The attack shape arrives negated, 0.3 as -0.3, while the decay and release
        // shapes keep their sign. At E4 smoothing acts on the incoming side alone, and the first
        // point and the release points get none.
        std::vector<ExpectedPoint> points; // smoothing 0.2, shapes 0.3, -0.4, 0.6
    };
    const double sm = 0.2;
    const Case cases[] = {
        {"delay, no hold",
         {0.25, 0.5, 0, 0.25, 1, 0.5},
         2,
         {0.5, 1.5, 1.5, 2, 2.1, 4.1},
         {{0, 0, -0.3, 0, 0},
          {0.5, 0, -0.3, sm, sm},
          {1.5, 1, -0.4, sm, sm},
          {2, 0.5, 0, sm, 0},
          {2.1, 0.5, 0.6, 0, 0},
          {4.1, 0, 0, 0, 0}}},
        {"no delay",
         {0, 0.5, 0, 0.25, 1, 0.5},
         1,
         {0, 0.5, 0.5, 0.75, 0.8, 1.8},
         {{0, 0, -0.3, 0, 0},
          {0.5, 1, -0.4, sm, sm},
          {0.75, 0.5, 0, sm, 0},
          {0.8, 0.5, 0.6, 0, 0},
          {1.8, 0, 0, 0, 0}}},
        {"sustain at 1",
         {0.1, 0.2, 0.3, 0.4, 0.5, 1},
         1,
         {0.1, 0.3, 0.6, 1.0, 1.05, 1.55},
         {{0, 0, -0.3, 0, 0},
          {0.1, 0, -0.3, sm, sm},
          {0.3, 1, -0.4, sm, sm},
          {0.6, 1, -0.4, sm, sm},
          {1.05, 1, 0.6, 0, 0},
          {1.55, 0, 0, 0, 0}}},
        {"every stage",
         {0.1, 0.2, 0.3, 0.4, 0.5, 0.25},
         10,
         {1, 3, 6, 10, 10.5, 15.5},
         {{0, 0, -0.3, 0, 0},
          {1, 0, -0.3, sm, sm},
          {3, 1, -0.4, sm, sm},
          {6, 1, -0.4, sm, sm},
          {10, 0.25, 0, sm, 0},
          {10.5, 0.25, 0.6, 0, 0},
          {15.5, 0, 0, 0, 0}}},
        // A hold too short to move E3 in double arithmetic adds no point.
        {"vanishing hold",
         {0, 1, 1e-30, 1, 1, 0.5},
         1,
         {0, 1, 1, 2, 2.05, 3.05},
         {{0, 0, -0.3, 0, 0},
          {1, 1, -0.4, sm, sm},
          {2, 0.5, 0, sm, 0},
          {2.05, 0.5, 0.6, 0, 0},
          {3.05, 0, 0, 0, 0}}},
    };
    for (const Case& c : cases)
    {
        YADSR adsr;
        Set(adsr, c.stages, c.timeScale);
        adsr.Smoothing = sm;
        adsr.AttackShape = 0.3;
        adsr.DecayShape = -0.4;
        adsr.ReleaseShape = 0.6;
        adsr.Envelope.MinY = -1; // stays as it is
        adsr.Update();
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(c.ends[i], adsr.StageEnd[i], 1e-12) << c.name << " E" << i + 1;
        EXPECT_NEAR(c.ends[5], adsr.Envelope.MaxX, 1e-12) << c.name;
        EXPECT_EQ(0, adsr.Envelope.MinX);
        EXPECT_EQ(-1, adsr.Envelope.MinY);
        ASSERT_EQ(static_cast<int32_t>(c.points.size()), adsr.Envelope.Points.Count()) << c.name;
        for (size_t i = 0; i < c.points.size(); ++i)
        {
            const ExpectedPoint& e = c.points[i];
            const YEnvelope::Point& p = *adsr.Envelope.Points[static_cast<int32_t>(i)];
            // Positions are sums of scaled times and may round, hence the tolerance; levels,
            // shapes and smoothing must arrive exactly.
            EXPECT_NEAR(e.x, p.X, 1e-12) << c.name << " point " << i;
            EXPECT_EQ(e.y, p.Y) << c.name << " point " << i;
            EXPECT_EQ(e.curvature, p.CurvatureY) << c.name << " point " << i;
            EXPECT_EQ(e.smooth1, p.SmoothX1) << c.name << " point " << i;
            EXPECT_EQ(e.smooth2, p.SmoothX2) << c.name << " point " << i;
            EXPECT_EQ(0, p.Flags) << c.name;
            EXPECT_EQ(YEnvelope::Mode2, p.Type) << c.name;
        }
    }
}

TEST(YADSR, CompiledCurveFollowsTheStages)
{
    YADSR adsr;
    // The stages end at 0.25, 0.75, 1, 1.5, 1.55 and 2.55. So 1.25 is halfway down the decay, (1 +
    // 0.4) / 2 = 0.7, and 2.05 is halfway down the release, 0.2.
    Set(adsr, {0.25, 0.5, 0.25, 0.5, 1, 0.4}, 1);
    adsr.Update();
    YEnvelopeComputer& computer = adsr.Computer;
    struct Sample
    {
        double x, y;
    };
    // Straight stages without shapes or smoothing.
    for (Sample s : {Sample{-1, 0},
                     {0.1, 0},
                     {0.5, 0.5},
                     {0.75, 1},
                     {0.9, 1},
                     {1.25, 0.7},
                     {1.5, 0.4},
                     {1.52, 0.4},
                     {2.05, 0.2},
                     {2.55, 0},
                     {9, 0}})
    {
        computer.Rewind(s.x);
        EXPECT_NEAR(s.y, computer.Evaluate(s.x), 1e-12) << s.x;
    }

    // A zero attack jumps at the end of the delay, a zero release at the start of release.
    Set(adsr, {0.5, 0, 0, 0.5, 0, 0.5}, 1);
    adsr.Update();
    std::vector<double> out(16);
    computer.RenderDouble(out.data(), 0, 0.125, 16);
    // At a jump the new value already counts: index 4 is x = 0.5 and reads 1. The decay loses
    // 0.125 per sample down to 0.5 at index 8. The release starts at 1.05, so index 9, x = 1.125,
    // reads 0.
    const double expected[16] = {0, 0, 0, 0, 1, 0.875, 0.75, 0.625, 0.5, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_NEAR(expected[i], out[i], 1e-12) << i;
        // The render has moved the computer to the end of the curve, and Evaluate does not go back
        // by itself.
        computer.Rewind(i * 0.125);
        EXPECT_NEAR(expected[i], computer.Evaluate(i * 0.125), 1e-12) << i;
    }
}

TEST(YADSR, CustomCurvesStretchOverTheStages)
{
    YADSR adsr;
    adsr.Custom = 1;
    adsr.TimeScale = 2;
    adsr.Attack = 0.5;
    adsr.Release = 1;
    adsr.Delay = 3; // not used in custom mode
    adsr.CustomEnvelope.MinY = -0.5;
    adsr.CustomEnvelope.SnapToGridX = 1;
    YSetTestPoints(adsr.CustomEnvelope, {{.x = 0, .y = 0}, {.x = 0.5, .y = 1}, {.x = 1, .y = 0.4}});
    YSetTestPoints(adsr.CustomReleaseEnvelope, {{.x = 0, .y = 1}, {.x = 1, .y = 0}});
    adsr.Update();

    // Attack alone sets the length of the drawn attack-and-decay curve, 0.5 * 2 = 1, so E3 and E4
    // fall onto E2. The gap adds 0.05 * 2 and the release 1 * 2.
    const double e2 = 1;
    const double e5 = 1.1;
    const double e6 = 3.1;
    EXPECT_EQ(0, adsr.StageEnd[0]);
    EXPECT_EQ(e2, adsr.StageEnd[1]);
    EXPECT_EQ(e2, adsr.StageEnd[2]);
    EXPECT_EQ(e2, adsr.StageEnd[3]);
    EXPECT_NEAR(e5, adsr.StageEnd[4], 1e-15);
    EXPECT_NEAR(e6, adsr.StageEnd[5], 1e-15);
    EXPECT_NEAR(e6, adsr.Envelope.MaxX, 1e-15);
    EXPECT_EQ(-0.5, adsr.Envelope.MinY);
    EXPECT_EQ(1, adsr.Envelope.SnapToGridX);
    // The release starts at the level where the attack-and-decay curve ends.
    ASSERT_EQ(5, adsr.Envelope.Points.Count());
    const double xs[5] = {0, 0.5, e2, e5, e6};
    const double ys[5] = {0, 1, 0.4, 0.4, 0};
    for (int32_t i = 0; i < 5; ++i)
    {
        EXPECT_NEAR(xs[i], adsr.Envelope.Points[i]->X, 1e-15) << i;
        EXPECT_NEAR(ys[i], adsr.Envelope.Points[i]->Y, 1e-15) << i;
    }
    // The custom envelopes are only read.
    EXPECT_EQ(1, adsr.CustomEnvelope.Points[2]->X);
    EXPECT_EQ(1, adsr.CustomReleaseEnvelope.Points[0]->Y);
    // 2.1 is halfway through the release from 1.1 to 3.1, which falls from 0.4 to 0.
    adsr.Computer.Rewind(2.1);
    EXPECT_NEAR(0.2, adsr.Computer.Evaluate(2.1), 1e-12);
}

TEST(YADSR, CustomReleaseIsNormalisedOntoItsScaledRange)
{
    // A release drawn from 0.8 down to 0.2 in [0.2, 1]: scaled by 0.4 / 0.8 to start at 0.4,
    // then spread over the scaled range [0.1, 0.5] with its first point kept.
    YADSR adsr;
    adsr.Custom = 1;
    adsr.Attack = 1;
    adsr.Release = 1;
    YSetTestPoints(adsr.CustomEnvelope, {{.x = 0, .y = 0}, {.x = 1, .y = 0.4}});
    YSetTestPoints(adsr.CustomReleaseEnvelope,
                   {{.x = 0, .y = 0.8}, {.x = 0.5, .y = 0.5}, {.x = 1, .y = 0.2}});
    adsr.CustomReleaseEnvelope.MinY = 0.2;
    adsr.Update();
    ASSERT_EQ(5, adsr.Envelope.Points.Count());
    // Scaled: 0.4, 0.25, 0.1; normalised from [0.1, 0.4] onto [0.1, 0.5].
    EXPECT_NEAR(0.4, adsr.Envelope.Points[2]->Y, 1e-15);
    // This comes to 0.1 + 0.15 * 4 / 3 = 0.3. The same formula would lift the first point to 0.5
    // and put a step between sustain and release, which is why that point is kept at 0.4.
    EXPECT_NEAR(0.1 + (0.25 - 0.1) * 0.4 / 0.3, adsr.Envelope.Points[3]->Y, 1e-15);
    EXPECT_NEAR(0.1, adsr.Envelope.Points[4]->Y, 1e-15);
}

TEST(YADSR, UpdateHoldsTheLockAndChangesNothingWithoutIt)
{
    YCountingLock granted(true);
    YADSR adsr;
    adsr.Lock = &granted;
    Set(adsr, {0, 1, 0, 1, 1, 0.5}, 1);
    adsr.Update();
    EXPECT_EQ(1, granted.acquired);
    EXPECT_EQ(1, granted.released);
    EXPECT_EQ(YSynchronizer::Infinite, granted.lastTimeout);

    YCountingLock refused(false);
    adsr.Lock = &refused;
    adsr.Attack = 5;
    EXPECT_EQ("Could not acquire mutex.", MessageOf([&] { adsr.Update(); }));
    // Attack was already 5 when the update failed, so an E2 still at 1 shows that no stage was
    // computed without the lock.
    EXPECT_EQ(1, adsr.StageEnd[1]);
    EXPECT_EQ(5, adsr.Envelope.Points.Count());
    // A lock that was not acquired must not be released.
    EXPECT_EQ(0, refused.released);

    // A compile error passes through with the lock released and the last curve kept.
    adsr.Lock = &granted;
    adsr.Custom = 1;
    YSetTestPoints(adsr.CustomEnvelope, {{.x = 0, .y = 0, .type = 40}, {.x = 1, .y = 1}});
    EXPECT_EQ("Invalid control point type.", MessageOf([&] { adsr.Update(); }));
    EXPECT_EQ(2, granted.acquired);
    EXPECT_EQ(2, granted.released);
    // The attack line of the first update, 0 to 1 over [0, 1], still answers. A straight custom
    // curve stretched to Attack = 5 would read 0.1 here.
    adsr.Computer.Rewind(0.5);
    EXPECT_NEAR(0.5, adsr.Computer.Evaluate(0.5), 1e-12);
}

TEST(YADSR, ValuesByParameterIndex)
{
    YADSR adsr;
    // The order of this table is the parameter index, with sustain after release. Comparing
    // addresses proves that writing through ValueAt reaches the field itself. If ValueCount grows
    // without a new entry, the rest of the array is null and the comparison fails.
    double* fields[YADSR::ValueCount] = {
        &adsr.Delay,   &adsr.Attack,    &adsr.Hold,        &adsr.Decay,      &adsr.Release,
        &adsr.Sustain, &adsr.Smoothing, &adsr.AttackShape, &adsr.DecayShape, &adsr.ReleaseShape};
    for (int32_t i = 0; i < YADSR::ValueCount; ++i)
        EXPECT_EQ(fields[i], &adsr.ValueAt(i)) << i;
}
