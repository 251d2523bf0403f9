// The section cascade over channels in vector lanes against each channel run through each
// section in turn, at every level, bit for bit, with each hand-over between sections (in
// double, lists of any length rounded once). Level 5 runs the forms that add the offset to the
// inputs in fused multiply-adds, the offset folded into the states: against the same rule in
// std::fma, bit for bit, and within rounding of the other levels.

#include "vector/iir/YIIRLanes.h"
#include "tests/vector/YVecTestHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace
{

constexpr float Offset = 1e-15f;

// Taps of a stable section: a conjugate pole pair of radius below 1 (or a real pole, for a
// first-order one) and random numerator taps.
std::vector<double> RandomTaps(int sections, std::mt19937& rng)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> taps;
    for (int s = 0; s < sections; ++s)
    {
        const double radius = 0.2 + 0.7999 * unit(rng);
        const double angle = M_PI * unit(rng);
        const bool firstOrder = unit(rng) < 0.2;
        const double c1 = firstOrder ? radius : 2.0 * radius * std::cos(angle);
        const double c2 = firstOrder ? 0.0 : -radius * radius;
        taps.insert(taps.end(), {unit(rng) * 2.0 - 1.0, unit(rng) * 2.0 - 1.0,
                                 firstOrder ? 0.0 : unit(rng) - 0.5, c1, c2});
    }
    return taps;
}

// The level that runs fused, and whether it does with these flags: where the offset goes to the
// inputs.
constexpr int FusedLevel = 5;
bool Fused(int level, int flags)
{
    return level == FusedLevel && (flags & (YIIRLanesOffsetInput | YIIRLanesDoubleBetween)) != 0;
}

// One channel through each section in turn: the straightforward form of the rule; with the
// double hand-over each channel's samples stay in double from the first section to the last,
// however many there are. Fused, each section runs on its input without the offset d, its
// states shifted by d's share while it runs (s1 + b0 d, s2 + (b0 + b1) d) and its second state
// taking (b0 + b1 + b2) d in, each product and sum one std::fma.
void Reference(std::vector<float>& data, int len, int lanes, const std::vector<double>& taps,
               int sections, std::vector<double>* state, int flags, bool fused = false)
{
    const bool backward = (flags & YIIRLanesBackward) != 0;
    const bool doubleBetween = (flags & YIIRLanesDoubleBetween) != 0;
    const bool offsetInput = doubleBetween || (flags & YIIRLanesOffsetInput) != 0;
    const double d = Offset;
    std::vector<double> between(len);
    for (int c = 0; c < lanes; ++c)
    {
        for (int n = 0; n < len; ++n)
            between[n] = data[n * lanes + c];
        for (int s = 0; s < sections; ++s)
        {
            const double* t = taps.data() + 5 * s;
            double s1 = state ? (*state)[2 * lanes * s + c] : 0.0;
            double s2 = state ? (*state)[2 * lanes * s + lanes + c] : 0.0;
            const double shift1 = t[0] * d, shift2 = (t[0] + t[1]) * d;
            const double constant = (t[0] + t[1] + t[2]) * d;
            if (fused)
            {
                s1 += shift1;
                s2 += shift2;
            }
            const bool rounded = !doubleBetween || s == sections - 1;
            for (int n = 0; n < len; ++n)
            {
                double& sample = between[backward ? len - 1 - n : n];
                double x = sample;
                double y;
                if (fused)
                {
                    y = std::fma(t[0], x, s1);
                    s1 = std::fma(t[3], y, std::fma(t[1], x, s2));
                    s2 = std::fma(t[4], y, std::fma(t[2], x, constant));
                }
                else
                {
                    if (offsetInput)
                        x += d;
                    y = t[0] * x + s1;
                    s1 = (t[1] * x + t[3] * y) + s2;
                    s2 = t[2] * x + t[4] * y;
                }
                if (!rounded)
                    sample = y;
                else
                    sample = offsetInput ? static_cast<float>(y) : static_cast<float>(y) + Offset;
            }
            if (fused)
            {
                s1 -= shift1;
                s2 -= shift2;
            }
            if (state)
            {
                (*state)[2 * lanes * s + c] = s1;
                (*state)[2 * lanes * s + lanes + c] = s2;
            }
        }
        for (int n = 0; n < len; ++n)
            data[n * lanes + c] = static_cast<float>(between[n]);
    }
}

// Whether the fused rule's samples and states lie within rounding of the straightforward rule's:
// a few float steps of the samples, and of the states in double, at their scale.
testing::AssertionResult WithinRounding(const std::vector<float>& fused,
                                        const std::vector<float>& plain,
                                        const std::vector<double>& fusedState,
                                        const std::vector<double>& plainState)
{
    for (std::size_t i = 0; i < plain.size(); ++i)
    {
        if (!(std::fabs(fused[i] - plain[i]) <= 1e-6f * std::max(1.0f, std::fabs(plain[i]))))
            return testing::AssertionFailure()
                   << "sample " << i << ": " << fused[i] << " against " << plain[i];
    }
    for (std::size_t i = 0; i < plainState.size(); ++i)
    {
        if (!(std::fabs(fusedState[i] - plainState[i]) <=
              1e-9 * std::max(1.0, std::fabs(plainState[i]))))
            return testing::AssertionFailure()
                   << "state " << i << ": " << fusedState[i] << " against " << plainState[i];
    }
    return testing::AssertionSuccess();
}

// The groups of the double hand-over: ceil(left / 8) groups of about the same size, the larger
// ones first.
TEST(YIIRLanesCascade, CutsTheSectionsIntoGroupsOfUpToEight)
{
    struct Case
    {
        int sections;
        std::vector<int> groups;
    };
    const Case cases[] = {
        {1, {1}},          {7, {7}},          {8, {8}},          {9, {5, 4}},
        {12, {6, 6}},      {13, {7, 6}},      {16, {8, 8}},      {17, {6, 6, 5}},
        {18, {6, 6, 6}},   {24, {8, 8, 8}},   {25, {7, 6, 6, 6}},
    };
    for (const Case& c : cases)
    {
        std::vector<int> groups;
        for (int done = 0; done < c.sections; done += groups.back())
            groups.push_back(YIIRLanesGroupSize(c.sections - done));
        EXPECT_EQ(c.groups, groups) << c.sections << " sections";
    }
    // A list longer than one group, which the levels run over samples in double, is cut into
    // groups of four to eight only: the levels make no others for it.
    for (int sections = 9; sections <= 400; ++sections)
    {
        for (int done = 0; done < sections;)
        {
            const int g = YIIRLanesGroupSize(sections - done);
            ASSERT_TRUE(g >= 4 && g <= 8) << sections << " sections, " << g << " in a group";
            done += g;
        }
    }
}

TEST(YIIRLanesCascade, MatchesEachChannelThroughEachSectionAtEveryLevel)
{
    const auto entries = YVEC_TEST_ENTRIES(YIIRLanesCascade);
    std::mt19937& rng = YVecTestRandom();
    struct Case
    {
        int lanes;
        int len;
        int sections;
        int flags;
        bool withState;
    };
    // Lengths around the wavefront's fill and drain and the choice of the wider skew, section
    // counts around the groups' sizes (odd counts of the paired form among them), both
    // directions and both places of the offset, kept and fresh states.
    const Case cases[] = {
        {2, 0, 3, 0, true},
        {2, 1, 1, 0, true},
        {2, 2, 4, 0, true},
        {4, 3, 5, YIIRLanesBackward, false},
        {2, 3, 7, YIIRLanesOffsetInput, true},
        {4, 4, 4, 0, true},
        {2, 17, 9, YIIRLanesBackward | YIIRLanesOffsetInput, false},
        {2, 31, 8, 0, true},
        {2, 32, 6, YIIRLanesBackward, true},
        {2, 64, 16, YIIRLanesOffsetInput, false},
        {4, 64, 8, 0, true},
        {2, 100, 11, YIIRLanesBackward, true},
        {2, 255, 8, YIIRLanesOffsetInput, true},
        {2, 127, 6, 0, true},
        {2, 128, 7, YIIRLanesBackward | YIIRLanesOffsetInput, true},
        {2, 512, 13, 0, true},
        {4, 1000, 3, YIIRLanesBackward | YIIRLanesOffsetInput, false},
        {2, 4096, 2, YIIRLanesBackward, true},
        {4, 8192, 17, YIIRLanesOffsetInput, true},
        {2, 300, 9, YIIRLanesOffsetInput, true},
        {2, 40, 23, YIIRLanesBackward, true},
        {2, 33, 3, 0, false},
        {2, 51, 8, 0, true},
        {2, 52, 8, YIIRLanesBackward | YIIRLanesOffsetInput, true},
        {2, 255, 8, 0, true},
        {2, 256, 7, YIIRLanesBackward | YIIRLanesOffsetInput, true},
        {2, 256, 10, YIIRLanesOffsetInput, true},
        {2, 59, 10, 0, true},
        {2, 60, 9, YIIRLanesBackward, true},
        {2, 67, 12, YIIRLanesOffsetInput, true},
        {2, 68, 12, YIIRLanesBackward, true},
        {4, 50, 9, 0, true},
        {4, 20, 6, YIIRLanesBackward | YIIRLanesOffsetInput, true},
        {4, 7, 8, YIIRLanesBackward, true},
        {4, 6, 8, YIIRLanesOffsetInput, true},
        {2, 6, 7, YIIRLanesBackward | YIIRLanesOffsetInput, true},
        {2, 5, 0, 0, true},
        // In double between the sections: one group, the paired groups' sizes and more groups
        // than the 128-bit form's.
        {2, 1, 1, YIIRLanesDoubleBetween, true},
        {2, 31, 8, YIIRLanesBackward | YIIRLanesDoubleBetween, true},
        {2, 32, 8, YIIRLanesBackward | YIIRLanesDoubleBetween, true},
        {2, 100, 7, YIIRLanesDoubleBetween, false},
        {2, 256, 5, YIIRLanesBackward | YIIRLanesDoubleBetween, true},
        {2, 300, 9, YIIRLanesDoubleBetween, true},
        {2, 67, 12, YIIRLanesBackward | YIIRLanesDoubleBetween, true},
        {2, 512, 13, YIIRLanesDoubleBetween, true},
        {2, 40, 23, YIIRLanesBackward | YIIRLanesDoubleBetween, true},
        {4, 7, 8, YIIRLanesBackward | YIIRLanesDoubleBetween, true},
        {4, 128, 8, YIIRLanesBackward | YIIRLanesDoubleBetween, true},
        {4, 1000, 3, YIIRLanesDoubleBetween, false},
        {4, 8192, 17, YIIRLanesBackward | YIIRLanesDoubleBetween, true},
        {4, 64, 16, YIIRLanesDoubleBetween | YIIRLanesOffsetInput, true},
        // Lists longer than one group in double throughout: the stress list's 136 sections,
        // counts just past one group and past the paired form's twelve, each form's lengths
        // (the 128-bit form of short blocks, the paired form a sample or two apart) and a
        // fresh state.
        {2, 1, 9, YIIRLanesDoubleBetween, true},
        {2, 20, 9, YIIRLanesBackward | YIIRLanesDoubleBetween, false},
        {2, 31, 13, YIIRLanesDoubleBetween, true},
        {2, 128, 9, YIIRLanesBackward | YIIRLanesDoubleBetween, true},
        {2, 255, 25, YIIRLanesDoubleBetween, false},
        {2, 1024, 136, YIIRLanesBackward | YIIRLanesDoubleBetween, true},
        {2, 300, 40, YIIRLanesDoubleBetween, true},
        {4, 5, 9, YIIRLanesBackward | YIIRLanesDoubleBetween, true},
        {4, 128, 24, YIIRLanesBackward | YIIRLanesDoubleBetween, false},
        {4, 1024, 136, YIIRLanesBackward | YIIRLanesDoubleBetween, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "lanes " << c.lanes << ", " << c.len << " samples, "
                                        << c.sections << " sections, flags " << c.flags);
        const std::vector<double> taps = RandomTaps(c.sections, rng);
        std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
        std::vector<float> input(c.len * c.lanes);
        for (float& x : input)
            x = sample(rng);
        std::vector<double> initial(2 * c.lanes * c.sections);
        for (double& s : initial)
            s = sample(rng) * 0.1;
        std::vector<float> expected = input, expectedFused = input;
        std::vector<double> expectedState = initial, expectedFusedState = initial;
        Reference(expected, c.len, c.lanes, taps, c.sections,
                  c.withState ? &expectedState : nullptr, c.flags);
        Reference(expectedFused, c.len, c.lanes, taps, c.sections,
                  c.withState ? &expectedFusedState : nullptr, c.flags, true);
        EXPECT_TRUE(WithinRounding(expectedFused, expected, expectedFusedState, expectedState));
        YVecForEachLevel(
            entries,
            [&](int level, auto entry)
            {
                const bool fused = Fused(level, c.flags);
                std::vector<float> data = input;
                std::vector<double> state = initial;
                std::vector<double> between(c.len * c.lanes);
                ASSERT_EQ(YVecOk, entry(data.data(), c.len, c.lanes, taps.data(), c.sections,
                                        c.withState ? state.data() : nullptr, c.flags, Offset,
                                        between.data()));
                ASSERT_TRUE(data == (fused ? expectedFused : expected));
                if (c.withState)
                {
                    ASSERT_TRUE(state == (fused ? expectedFusedState : expectedState));
                }
            });
    }
}

// A stream in blocks of random lengths keeps its states from one block to the next across the
// forms the lengths choose (the 128-bit form of short blocks, the paired form a sample or two
// apart), with the taps or one lane's states (as after a burst of bad samples) changed
// between blocks: each block gives what each channel through each section gives.
TEST(YIIRLanesCascade, KeepsEachStreamsStatesAcrossBlocksOfEveryFormAtEveryLevel)
{
    const auto entries = YVEC_TEST_ENTRIES(YIIRLanesCascade);
    std::mt19937& rng = YVecTestRandom();
    struct Case
    {
        int lanes;
        int sections;
        int flags;
        int shortest; // block sizes drawn from [shortest, longest]
        int longest;
        bool changeTaps;
        bool clearLanes;
    };
    // Section counts of one paired group (odd ones among them), of more groups and of one
    // section, block lengths around the choices of form and up to 8192, both directions and
    // both places of the offset.
    const Case cases[] = {
        {2, 8, 0, 1, 8192, true, true},
        {2, 8, 0, 20, 300, true, false},
        {2, 7, YIIRLanesOffsetInput, 20, 300, false, true},
        {2, 12, 0, 1, 600, true, true},
        {2, 11, YIIRLanesBackward, 30, 260, true, false},
        {2, 10, 0, 240, 2000, true, true},
        {2, 3, YIIRLanesBackward | YIIRLanesOffsetInput, 1, 64, true, true},
        {2, 13, 0, 1, 8192, true, false},
        {2, 1, 0, 1, 100, false, true},
        {4, 8, 0, 1, 8192, true, true},
        {4, 5, YIIRLanesOffsetInput, 1, 300, true, false},
        {2, 8, YIIRLanesBackward | YIIRLanesDoubleBetween, 1, 8192, true, true},
        {2, 11, YIIRLanesDoubleBetween, 20, 600, true, true},
        {4, 8, YIIRLanesBackward | YIIRLanesDoubleBetween, 1, 8192, true, true},
        {4, 16, YIIRLanesDoubleBetween, 1, 300, true, false},
        {2, 30, YIIRLanesBackward | YIIRLanesDoubleBetween, 1, 2000, true, true},
        {4, 40, YIIRLanesDoubleBetween, 1, 600, true, true},
    };
    constexpr int Blocks = 40;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "lanes " << c.lanes << ", " << c.sections << " sections, flags " << c.flags
                     << ", blocks of " << c.shortest << " to " << c.longest
                     << (c.changeTaps ? ", taps changed" : "")
                     << (c.clearLanes ? ", lanes cleared" : ""));
        std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
        std::uniform_int_distribution<int> size(c.shortest, c.longest);
        std::bernoulli_distribution now(0.3);
        // The blocks, each with the taps it runs and the lane whose states are cleared before
        // it (-1 for none).
        struct Block
        {
            std::vector<float> data;
            std::vector<double> taps;
            int len;
            int clearedLane;
        };
        std::vector<Block> blocks(Blocks);
        std::vector<double> taps = RandomTaps(c.sections, rng);
        for (int i = 0; i < Blocks; ++i)
        {
            Block& b = blocks[i];
            b.len = size(rng);
            b.data.resize(b.len * c.lanes);
            for (float& x : b.data)
                x = sample(rng);
            if (c.changeTaps && i > 0 && now(rng))
                taps = RandomTaps(c.sections, rng);
            b.taps = taps;
            b.clearedLane = c.clearLanes && i > 0 && now(rng)
                                ? std::uniform_int_distribution<int>(0, c.lanes - 1)(rng)
                                : -1;
        }
        std::vector<double> initial(2 * c.lanes * c.sections);
        for (double& s : initial)
            s = sample(rng) * 0.1;
        const auto clear = [&](std::vector<double>& state, int lane)
        {
            for (int k = 0; k < 2 * c.sections; ++k)
                state[k * c.lanes + lane] = 0.0;
        };
        YVecForEachLevel(entries,
                         [&](int level, auto entry)
                         {
                             const bool fused = Fused(level, c.flags);
                             std::vector<double> state = initial;
                             std::vector<double> expectedState = initial;
                             for (int i = 0; i < Blocks; ++i)
                             {
                                 SCOPED_TRACE(testing::Message() << "block " << i);
                                 const Block& b = blocks[i];
                                 if (b.clearedLane >= 0)
                                 {
                                     clear(state, b.clearedLane);
                                     clear(expectedState, b.clearedLane);
                                 }
                                 std::vector<float> expected = b.data;
                                 Reference(expected, b.len, c.lanes, b.taps, c.sections,
                                           &expectedState, c.flags, fused);
                                 std::vector<float> data = b.data;
                                 std::vector<double> between(b.len * c.lanes);
                                 ASSERT_EQ(YVecOk,
                                           entry(data.data(), b.len, c.lanes, b.taps.data(),
                                                 c.sections, state.data(), c.flags, Offset,
                                                 between.data()));
                                 ASSERT_TRUE(data == expected);
                                 ASSERT_TRUE(state == expectedState);
                             }
                         });
    }
}

// The double buffer is asked for only where a list in double between its sections is longer
// than one group.
TEST(YIIRLanesCascade, RefusesBadArguments)
{
    const auto entries = YVEC_TEST_ENTRIES(YIIRLanesCascade);
    std::vector<double> taps;
    for (int s = 0; s < 9; ++s)
        taps.insert(taps.end(), {1, 0, 0, 0, 0});
    float data[8] = {};
    double between[8];
    constexpr int Double = YIIRLanesDoubleBetween;
    struct Case
    {
        float* data;
        int len;
        int lanes;
        const double* taps;
        int sections;
        int flags;
        double* between;
        YVecStatus status;
    };
    const Case cases[] = {
        {data, -1, 2, taps.data(), 1, 0, nullptr, YVecErrBadSize},
        {data, 2, 3, taps.data(), 1, 0, nullptr, YVecErrBadSize},
        {data, 2, 8, taps.data(), 1, 0, nullptr, YVecErrBadSize},
        {data, 2, 2, taps.data(), -1, 0, nullptr, YVecErrBadSectionCount},
        {nullptr, 2, 2, taps.data(), 1, 0, nullptr, YVecErrNullPointer},
        {data, 2, 2, nullptr, 1, 0, nullptr, YVecErrNullPointer},
        {nullptr, 0, 2, nullptr, 1, 0, nullptr, YVecOk},
        {nullptr, 4, 4, nullptr, 0, 0, nullptr, YVecOk},
        {data, 4, 2, taps.data(), 9, Double, nullptr, YVecErrNullPointer},
        {data, 2, 4, taps.data(), 9, Double | YIIRLanesBackward, nullptr, YVecErrNullPointer},
        {data, 4, 2, taps.data(), 9, Double, between, YVecOk},
        {data, 4, 2, taps.data(), 8, Double, nullptr, YVecOk},
        {data, 4, 2, taps.data(), 9, YIIRLanesOffsetInput, nullptr, YVecOk},
        {data, 0, 2, taps.data(), 9, Double, nullptr, YVecOk},
    };
    YVecForEachLevel(entries,
                     [&](int, auto entry)
                     {
                         for (const Case& c : cases)
                         {
                             EXPECT_EQ(c.status, entry(c.data, c.len, c.lanes, c.taps, c.sections,
                                                       nullptr, c.flags, 0.0f, c.between))
                                 << c.len << " " << c.lanes << " " << c.sections << " flags "
                                 << c.flags << (c.between ? ", a buffer" : "");
                         }
                     });
}

// Two pairs of channels in buffers of their own give what each pair through each section gives,
// with each pair's states its own: kept, fresh, or kept for one pair only; the buffers may lie
// apart or side by side (as the halves of one buffer).
TEST(YIIRLanesCascadePair, MatchesEachPairThroughEachSectionAtEveryLevel)
{
    const auto entries = YVEC_TEST_ENTRIES(YIIRLanesCascadePair);
    std::mt19937& rng = YVecTestRandom();
    struct Case
    {
        int len;
        int sections;
        int flags;
        bool stateA;
        bool stateB;
        bool adjacent;
    };
    // Lengths around the wavefront's fill and drain, section counts around the groups' sizes,
    // both directions and both places of the offset.
    const Case cases[] = {
        {1, 1, 0, true, true, false},
        {3, 8, YIIRLanesBackward | YIIRLanesOffsetInput, true, true, true},
        {7, 9, YIIRLanesOffsetInput, false, true, false},
        {8, 8, YIIRLanesBackward, true, false, false},
        {7, 8, YIIRLanesBackward | YIIRLanesOffsetInput, true, true, false},
        {6, 8, YIIRLanesBackward | YIIRLanesOffsetInput, true, true, true},
        {64, 8, 0, true, true, false},
        {128, 8, YIIRLanesBackward | YIIRLanesOffsetInput, true, true, true},
        {128, 16, YIIRLanesBackward | YIIRLanesOffsetInput, false, false, false},
        {100, 5, YIIRLanesBackward, true, true, false},
        {300, 17, YIIRLanesOffsetInput, true, true, true},
        {33, 2, 0, true, true, false},
        {1, 1, YIIRLanesBackward | YIIRLanesDoubleBetween, true, true, false},
        {7, 8, YIIRLanesBackward | YIIRLanesDoubleBetween, true, true, false},
        {128, 8, YIIRLanesBackward | YIIRLanesDoubleBetween, true, true, true},
        {128, 16, YIIRLanesBackward | YIIRLanesDoubleBetween, false, true, false},
        {300, 9, YIIRLanesDoubleBetween, true, false, true},
        {5, 9, YIIRLanesBackward | YIIRLanesDoubleBetween, true, true, true},
        {128, 24, YIIRLanesBackward | YIIRLanesDoubleBetween, true, true, false},
        {128, 136, YIIRLanesBackward | YIIRLanesDoubleBetween, false, true, true},
        {1024, 136, YIIRLanesBackward | YIIRLanesDoubleBetween, true, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.len << " samples, " << c.sections << " sections, flags " << c.flags
                     << (c.stateA ? ", state a" : "") << (c.stateB ? ", state b" : "")
                     << (c.adjacent ? ", adjacent" : ""));
        const std::vector<double> taps = RandomTaps(c.sections, rng);
        std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
        std::vector<float> input(4 * c.len);
        for (float& x : input)
            x = sample(rng);
        std::vector<double> initial(8 * c.sections);
        for (double& s : initial)
            s = sample(rng) * 0.1;
        // Pair a in the first half of the samples and states, pair b in the second.
        const int half = 2 * c.len;
        const int states = 4 * c.sections;
        YVecForEachLevel(
            entries,
            [&](int level, auto entry)
            {
                const bool fused = Fused(level, c.flags);
                std::vector<float> expectedA(input.begin(), input.begin() + half);
                std::vector<float> expectedB(input.begin() + half, input.end());
                std::vector<double> expectedStateA(initial.begin(), initial.begin() + states);
                std::vector<double> expectedStateB(initial.begin() + states, initial.end());
                Reference(expectedA, c.len, 2, taps, c.sections,
                          c.stateA ? &expectedStateA : nullptr, c.flags, fused);
                Reference(expectedB, c.len, 2, taps, c.sections,
                          c.stateB ? &expectedStateB : nullptr, c.flags, fused);
                std::vector<float> joined = input;
                std::vector<float> apart(input.begin() + half, input.end());
                float* const a = joined.data();
                float* const b = c.adjacent ? joined.data() + half : apart.data();
                std::vector<double> state = initial;
                std::vector<double> between(4 * c.len);
                ASSERT_EQ(YVecOk, entry(a, b, c.len, taps.data(), c.sections,
                                        c.stateA ? state.data() : nullptr,
                                        c.stateB ? state.data() + states : nullptr, c.flags,
                                        Offset, between.data()));
                ASSERT_TRUE(std::equal(expectedA.begin(), expectedA.end(), a));
                ASSERT_TRUE(std::equal(expectedB.begin(), expectedB.end(), b));
                if (c.stateA)
                {
                    ASSERT_TRUE(std::equal(expectedStateA.begin(), expectedStateA.end(),
                                           state.begin()));
                }
                if (c.stateB)
                {
                    ASSERT_TRUE(std::equal(expectedStateB.begin(), expectedStateB.end(),
                                           state.begin() + states));
                }
            });
    }
}

TEST(YIIRLanesCascadePair, RefusesBadArguments)
{
    const auto entries = YVEC_TEST_ENTRIES(YIIRLanesCascadePair);
    std::vector<double> taps;
    for (int s = 0; s < 9; ++s)
        taps.insert(taps.end(), {1, 0, 0, 0, 0});
    float a[8] = {}, b[8] = {};
    double between[16];
    constexpr int Double = YIIRLanesDoubleBetween;
    struct Case
    {
        float* a;
        float* b;
        int len;
        const double* taps;
        int sections;
        int flags;
        double* between;
        YVecStatus status;
    };
    const Case cases[] = {
        {a, b, -1, taps.data(), 1, 0, nullptr, YVecErrBadSize},
        {a, b, 2, taps.data(), -1, 0, nullptr, YVecErrBadSectionCount},
        {nullptr, b, 2, taps.data(), 1, 0, nullptr, YVecErrNullPointer},
        {a, nullptr, 2, taps.data(), 1, 0, nullptr, YVecErrNullPointer},
        {a, b, 2, nullptr, 1, 0, nullptr, YVecErrNullPointer},
        {nullptr, nullptr, 0, nullptr, 1, 0, nullptr, YVecOk},
        {nullptr, nullptr, 4, nullptr, 0, 0, nullptr, YVecOk},
        {a, b, 4, taps.data(), 9, Double | YIIRLanesBackward, nullptr, YVecErrNullPointer},
        {a, b, 4, taps.data(), 9, Double, between, YVecOk},
        {a, b, 4, taps.data(), 8, Double, nullptr, YVecOk},
        {a, b, 4, taps.data(), 9, 0, nullptr, YVecOk},
    };
    YVecForEachLevel(entries,
                     [&](int, auto entry)
                     {
                         for (const Case& c : cases)
                         {
                             EXPECT_EQ(c.status, entry(c.a, c.b, c.len, c.taps, c.sections,
                                                       nullptr, nullptr, c.flags, 0.0f, c.between))
                                 << c.len << " " << c.sections << " flags " << c.flags
                                 << (c.between ? ", a buffer" : "");
                         }
                     });
}

} // namespace
