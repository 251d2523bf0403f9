/*
 * Checks the conversion of stereo to mid and side, (l + r) / 2 and (l - r) / 2, and the way back,
 * mid + side and mid - side. One test feeds edge values, random bit patterns and loud pairs and
 * judges each output by the kind of its inputs. The others use noise and small exact numbers. The
 * first two repeat their work for each row of kAliasings, since the outputs may be the input
 * buffers, even crosswise.
 */
#include "dsp/filters/YMidSide.h"

#include "tests/dsp/YFilterTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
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

// The swapped row makes each output overwrite the input that the other output needs too, so a
// conversion has to read both samples of a position before it writes either.
const Aliasing kAliasings[] = {
    {"separate outputs", 2, 3},
    {"in place", 0, 1},
    {"in place, swapped", 1, 0},
    {"second output on the first input", 2, 0},
    {"second output on the second input", 2, 1},
};

uint32_t Bits(float x)
{
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// Pairs of every edge value with every other, random bit patterns (any float, infinities and
// NaNs included) and random loud pairs near the float limit.
void MakePairs(std::vector<float>& left, std::vector<float>& right)
{
    // The values sit around the places where halving or adding changes character: 2 x FLT_MIN
    // still has a normal half while its lower neighbour does not, and 2^127 added to itself passes
    // the float limit.
    const float edges[] = {0.0f,
                           -0.0f,
                           1.0f,
                           -0.75f,
                           std::numeric_limits<float>::denorm_min(),
                           -3 * std::numeric_limits<float>::denorm_min(),
                           FLT_MIN,
                           -FLT_MIN,
                           2 * FLT_MIN,
                           std::nextafter(2 * FLT_MIN, 0.0f),
                           FLT_MAX,
                           -FLT_MAX,
                           std::nextafter(FLT_MAX, 0.0f),
                           FLT_MAX / 2,
                           std::ldexp(1.0f, 127),
                           -std::ldexp(1.5f, 126),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
    for (float l : edges)
    {
        for (float r : edges)
        {
            left.push_back(l);
            right.push_back(r);
        }
    }
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i)
    {
        const uint32_t a = random(), b = random();
        float l, r;
        std::memcpy(&l, &a, sizeof l);
        std::memcpy(&r, &b, sizeof r);
        left.push_back(l);
        right.push_back(r);
    }
    std::uniform_real_distribution<float> loud(FLT_MAX / 4, FLT_MAX);
    for (int i = 0; i < 4000; ++i)
    {
        // The periods 2 and 3 bring up all four sign combinations within six pairs, so both the
        // sum and the difference get to overflow.
        left.push_back(i % 2 ? loud(random) : -loud(random));
        right.push_back(i % 3 ? loud(random) : -loud(random));
    }
}

// Checks one output against (l + r) x 0.5 with r given its sign: the same bits wherever that
// is finite and both halves are normal, the exactly rounded mean where the float sum passes
// the limit, and within a step of subnormals where a half is subnormal.
void ExpectHalvedSum(float l, float r, float got)
{
    const float sum = l + r;
    const float expected = sum * 0.5f;
    // Zero is left out because its half is exact. A half below FLT_MIN may lose its lowest bit.
    const bool subnormalHalf =
        (l != 0 && std::fabs(l) < 2 * FLT_MIN) || (r != 0 && std::fabs(r) < 2 * FLT_MIN);
    // The overflow case must come first, because expected is infinite there. Two channels at
    // FLT_MAX add up to infinity, yet their mean is FLT_MAX, and that is what the output must
    // hold.
    if (std::isfinite(l) && std::isfinite(r) && !std::isfinite(sum))
    {
        // Loud finite channels: the mean, in double exact since both lie within a factor of
        // eight of each other, rounded once.
        const float mean =
            static_cast<float>(0.5 * static_cast<double>(l) + 0.5 * static_cast<double>(r));
        ASSERT_TRUE(std::isfinite(got)) << l << ", " << r;
        ASSERT_EQ(Bits(mean), Bits(got)) << l << ", " << r;
    }
    else if (std::isnan(expected))
    {
        // Infinity minus infinity lands here as well as NaN inputs. The bits of a NaN are not
        // compared.
        ASSERT_TRUE(std::isnan(got)) << l << ", " << r;
    }
    else if (subnormalHalf && std::isfinite(expected))
    {
        // Halving before adding rounds each half on its own. With both inputs at the smallest
        // subnormal, each half rounds to 0 and the sum is 0, while (l + r) x 0.5 gives one step.
        const float step = std::numeric_limits<float>::denorm_min();
        ASSERT_LE(std::fabs(got - expected), step + std::fabs(expected) * FLT_EPSILON)
            << l << ", " << r;
    }
    else
    {
        ASSERT_EQ(Bits(expected), Bits(got)) << l << ", " << r << ": " << expected << " " << got;
    }
}

} // namespace

TEST(YMidSide, HalvedSumAndDifferenceKeepTheirBitsAndStayFiniteForLoudChannels)
{
    std::vector<float> l, r;
    MakePairs(l, r);
    const int len = static_cast<int>(l.size());
    for (const Aliasing& a : kAliasings)
    {
        SCOPED_TRACE(a.name);
        // Fresh copies for each aliasing, because an output may overwrite its input; l and r stay
        // intact for the expected values. The 99 fill exposes samples that were not written.
        std::vector<float> buffers[4] = {l, r, std::vector<float>(len, 99.0f),
                                         std::vector<float>(len, 99.0f)};
        float* mid = buffers[a.first].data();
        float* side = buffers[a.second].data();
        YStereoToMidSide(mid, side, buffers[0].data(), buffers[1].data(), len);
        for (int i = 0; i < len; ++i)
        {
            ExpectHalvedSum(l[i], r[i], mid[i]);
            // The side is the halved sum with r negated, so one check serves both outputs.
            ExpectHalvedSum(l[i], -r[i], side[i]);
        }
        // And back: finite channels come back finite, to within rounding. The largest
        // float may come back a rounding above itself, which is infinity.
        std::vector<float> l2(len), r2(len);
        YMidSideToStereo(l2.data(), r2.data(), mid, side, len);
        for (int i = 0; i < len; ++i)
        {
            // The negated comparison also skips NaN, for which a plain >= FLT_MAX would be false.
            if (!(std::fabs(l[i]) < FLT_MAX) || !(std::fabs(r[i]) < FLT_MAX))
                continue;
            // The relative part shrinks to nothing for tiny inputs, so the constant allows about
            // seven subnormal steps.
            const float tolerance =
                std::fmax(std::fabs(l[i]), std::fabs(r[i])) * FLT_EPSILON + 1e-44f;
            ASSERT_NEAR(l[i], l2[i], tolerance) << l[i] << ", " << r[i];
            ASSERT_NEAR(r[i], r2[i], tolerance) << l[i] << ", " << r[i];
        }
    }
}

TEST(YMidSide, ConversionsFollowTheirFormulasForEveryAliasing)
{
    // An odd length leaves a remainder after any loop that works on blocks of 2, 4, 8 or more
    // samples.
    const int len = 203;
    const std::vector<float> x = ydsptest::Noise(len), y = ydsptest::Noise(len);
    for (bool toMidSide : {true, false})
    {
        for (const Aliasing& a : kAliasings)
        {
            SCOPED_TRACE(std::string(toMidSide ? "to mid/side, " : "to stereo, ") + a.name);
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
                // The factor 0.5 is applied on the way to mid and side alone, so the two
                // directions are inverses: (l + r) / 2 + (l - r) / 2 = l.
                const float e1 = toMidSide ? (x[i] + y[i]) * 0.5f : x[i] + y[i];
                const float e2 = toMidSide ? (x[i] - y[i]) * 0.5f : x[i] - y[i];
                ASSERT_EQ(e1, first[i]) << "at " << i;
                ASSERT_EQ(e2, second[i]) << "at " << i;
            }
        }
    }
}

TEST(YMidSide, RoundTripGivesTheInputBack)
{
    // These values and their results are exact in binary, so equality holds: 1 and 0.5 give mid
    // 0.75 and side 0.25, and those give 1 and 0.5 again.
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
        // For noise the sum and the difference are each rounded, so the way back may miss the
        // input by a rounding.
        EXPECT_NEAR(l[i], l2[i], 2e-7f);
        EXPECT_NEAR(r[i], r2[i], 2e-7f);
    }
}
