/*
 * Checks the stereo to mid/side conversion and its inverse against plain scalar formulas, then
 * against each other. The first test runs both directions with the SSE flag on and off, and with
 * the outputs laid over the inputs in several ways, and expects exactly equal results. The second
 * feeds one conversion's output to the other and expects the input back, apart from rounding.
 */
#include "dsp/filters/YMidSide.h"

#include "tests/dsp/YFilterTestSupport.h"
#include "tests/dsp/YProcessorFlagScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Which buffers the outputs are: 0 and 1 the inputs, 2 and 3 separate buffers.
struct Aliasing
{
    const char* name;
    int first, second;
};

const Aliasing kAliasings[] = {
    {"separate outputs", 2, 3},
    {"in place", 0, 1},
    {"in place, swapped", 1, 0},
    {"second output on the first input", 2, 0},
    {"second output on the second input", 2, 1},
};

} // namespace

TEST(YMidSide, ConversionsFollowTheirFormulasForEveryAliasing)
{
    // 203 is 50 groups of four plus 3, so a loop over four floats at a time also has a remainder
    // to handle.
    const int len = 203;
    const std::vector<float> x = ydsptest::Noise(len), y = ydsptest::Noise(len);
    for (bool hasSse : {true, false})
    {
        YProcessorFlagScope flag(hasSse);
        for (bool toMidSide : {true, false})
        {
            for (const Aliasing& a : kAliasings)
            {
                SCOPED_TRACE(std::string(toMidSide ? "to mid/side, " : "to stereo, ") + a.name +
                             (hasSse ? "" : ", without SSE"));
                // Rebuilt for every case, because an aliased run overwrites its inputs. Noise in
                // [-1, 1] gives sums of at most 2 in size, so a sample left at 99 fails the
                // comparison.
                std::vector<float> buffers[4] = {x, y, std::vector<float>(len, 99.0f),
                                                 std::vector<float>(len, 99.0f)};
                float* first = buffers[a.first].data();
                float* second = buffers[a.second].data();
                if (toMidSide)
                {
                    YStereoToMidSide(first, second, buffers[0].data(), buffers[1].data(), len);
                }
                else
                {
                    YMidSideToStereo(first, second, buffers[0].data(), buffers[1].data(), len);
                }
                for (int i = 0; i < len; ++i)
                {
                    // Computed from x and y, since the buffers may already hold results. Only the
                    // way to mid/side halves, which makes the round trip come out at unity gain.
                    const float e1 = toMidSide ? (x[i] + y[i]) * 0.5f : x[i] + y[i];
                    const float e2 = toMidSide ? (x[i] - y[i]) * 0.5f : x[i] - y[i];
                    ASSERT_EQ(e1, first[i]) << "at " << i;
                    ASSERT_EQ(e2, second[i]) << "at " << i;
                }
            }
        }
    }
}

TEST(YMidSide, RoundTripGivesTheInputBack)
{
    float left[] = {1.0f}, right[] = {0.5f};
    YStereoToMidSide(left, right, left, right, 1);
    EXPECT_EQ(0.75f, left[0]);
    EXPECT_EQ(0.25f, right[0]);
    YMidSideToStereo(left, right, left, right, 1);
    EXPECT_EQ(1.0f, left[0]);
    EXPECT_EQ(0.5f, right[0]);

    const int len = 1000;
    const std::vector<float> l = ydsptest::Noise(len), r = ydsptest::Noise(len);
    std::vector<float> mid(len), side(len), l2(len), r2(len);
    YStereoToMidSide(mid.data(), side.data(), l.data(), r.data(), len);
    YMidSideToStereo(l2.data(), r2.data(), mid.data(), side.data(), len);
    for (int i = 0; i < len; ++i)
    {
        // A sum below 2 rounds by at most about 6e-8, so the few roundings of a round trip stay
        // under this tolerance.
        EXPECT_NEAR(l[i], l2[i], 2e-7f);
        EXPECT_NEAR(r[i], r2[i], 2e-7f);
    }
}
