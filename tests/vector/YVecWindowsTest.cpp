#include "vector/YVecWindows.h"
#include "tests/vector/YVecReductionTestSupport.h"
#include "vector/companions/YVecCompanions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using WindowEntries = YVecEntryList<decltype(YVecWindowHann)>;

struct Window
{
    const char* name;
    WindowEntries entries;
    // The weight of element n of len, from the textbook formula in double.
    double (*formula)(int n, int len);
};

const double kPi = 3.14159265358979323846;

const Window kWindows[] = {
    {"Bartlett", YVEC_TEST_ENTRIES(YVecWindowBartlett),
     [](int n, int len)
     {
         const int k = n < len - 1 - n ? n : len - 1 - n;
         return 2.0 * k / (len - 1);
     }},
    {"Hann", YVEC_TEST_ENTRIES(YVecWindowHann),
     [](int n, int len) { return 0.5 * (1.0 - std::cos(2 * kPi * n / (len - 1))); }},
    {"Blackman", YVEC_TEST_ENTRIES(YVecWindowBlackman),
     [](int n, int len)
     {
         const double alpha = double(-0.16f);
         return (alpha + 1) / 2 - 0.5 * std::cos(2 * kPi * n / (len - 1)) -
                alpha / 2 * std::cos(4 * kPi * n / (len - 1));
     }},
};

std::vector<float> Apply(WindowEntries::value_type entry, std::vector<float> values,
                         unsigned offset)
{
    YVecGuardedBuffer block = YFloatBlock(values, offset);
    EXPECT_EQ(YVecOk, entry(block.As<float>(), std::int32_t(values.size())));
    EXPECT_TRUE(block.CheckGuards());
    return YFloatsOf(block);
}

// A buffer of ones yields the weights. Level 0 forms each weight in double,
// so it is within a unit in the last place of the formula rounded to single;
// levels 1-4 form it in single, within 2^-23 absolute (the Bartlett ramp
// within its accumulated roundings); the end weights are
// exactly zero and the middle of an odd length exactly one.
TEST(YVecWindows, WeightsFollowTheFormulaAtEveryLevel)
{
    for (const Window& w : kWindows)
        for (int len : YVecTestLengths({255, 256, 2048, 65536}))
        {
            if (len < 4)
                continue;
            SCOPED_TRACE(testing::Message() << w.name << " len " << len);
            YVecForEachLevel(
                [&](int level)
                {
                    const std::vector<float> got =
                        Apply(w.entries[level], std::vector<float>(len, 1.0f), 4u * (len % 4));
                    for (int n = 0; n < len; ++n)
                    {
                        const double want = w.formula(n, len);
                        // The Bartlett ramp of levels 1-4 adds its single
                        // increment once per four pairs, a rounding each time.
                        const int pair = n < len - 1 - n ? n : len - 1 - n;
                        const double single = w.formula == kWindows[0].formula
                                                  ? (pair / 4 + 2) * std::ldexp(1.0, -24)
                                                  : std::ldexp(1.0, -23);
                        const double tolerance =
                            level == 0 ? std::ldexp(1.0, -23) * want + 1e-15 : single;
                        ASSERT_NEAR(want, got[n], tolerance) << "n " << n;
                    }
                    EXPECT_EQ(0u, YVecBitsOf(got[0]));
                    EXPECT_EQ(0u, YVecBitsOf(got[len - 1]));
                    if (len % 2 == 1)
                    {
                        EXPECT_EQ(1.0f, got[len / 2]);
                    }
                });
        }
}

// Both elements of a pair get the same single weight, so a symmetric input
// stays symmetric bit for bit; levels 1-4 agree bit for bit; the middle of
// an odd length keeps its bits.
TEST(YVecWindows, PairsShareTheirWeightAndLevelsOneToFourAgree)
{
    std::mt19937& rng = YVecTestRandom();
    for (const Window& w : kWindows)
        for (int len : YVecTestLengths({1001, 1024}))
        {
            if (len < 4)
                continue;
            std::vector<float> v = YOrdinaryFloats(len, rng);
            for (int n = 0; n < len / 2; ++n)
                v[len - 1 - n] = v[n];
            if (len % 2 == 1)
                v[len / 2] = YVecFloatOf(0x7FA5A5A5); // a signalling NaN stays as it is
            std::vector<float> first;
            YVecForEachLevel(
                [&](int level)
                {
                    for (unsigned offset : YAllOffsets())
                    {
                        const std::vector<float> got = Apply(w.entries[level], v, offset);
                        for (int n = 0; n < len / 2; ++n)
                            ASSERT_EQ(YVecBitsOf(got[n]), YVecBitsOf(got[len - 1 - n]))
                                << w.name << " " << n;
                        if (len % 2 == 1)
                        {
                            EXPECT_EQ(0x7FA5A5A5u, YVecBitsOf(got[len / 2]));
                        }
                        if (level == 0)
                            continue;
                        if (first.empty())
                            first = got;
                        EXPECT_TRUE(YVecSameBytes(first.data(), got.data(), 4 * len))
                            << w.name << " len " << len << " offset " << offset;
                    }
                });
        }
}

TEST(YVecWindows, ShortLengths)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const Window& w : kWindows)
        YVecForEachLevel(
            [&](int level)
            {
                SCOPED_TRACE(w.name);
                // 1 and 2 are refused and leave the data alone.
                float two[2] = {5, 6};
                EXPECT_EQ(YVecErrBadSize, w.entries[level](two, 2));
                EXPECT_EQ(YVecErrBadSize, w.entries[level](two, 1));
                EXPECT_EQ(YVecErrBadSize, w.entries[level](two, 0));
                EXPECT_EQ(YVecErrBadSize, w.entries[level](two, -5));
                EXPECT_EQ(5.0f, two[0]);
                EXPECT_EQ(6.0f, two[1]);
                EXPECT_EQ(YVecErrNullPointer, w.entries[level](nullptr, 0));
                // 3 stores +0 in both ends, whatever they held.
                const std::vector<float> three = Apply(w.entries[level], {nan, -7.0f, -inf}, 1);
                EXPECT_EQ(0u, YVecBitsOf(three[0]));
                EXPECT_EQ(-7.0f, three[1]);
                EXPECT_EQ(0u, YVecBitsOf(three[2]));
            });
}

// The worked weights: Bartlett len 4 is 2/3 (in double at level 0, the
// single nearest 2/3 at levels 1-4), len 5 is 0.5 exactly; Blackman len 4
// is 0.63 and len 5 is 0.34; Hann len 5 is 0.5.
TEST(YVecWindows, WorkedWeights)
{
    const float x = 0.7f;
    struct Case
    {
        int window, len, n;
        float level0, levels1to4;
    };
    const Case cases[] = {
        {0, 4, 1, float(double(x) * (2.0 / 3.0)), x * float(2.0 / 3.0)},
        {0, 5, 1, x * 0.5f, x * 0.5f},
        {0, 5, 2, x, x},
        {1, 5, 1, x * 0.5f, x * 0.5f},
        {2, 4, 1, x * 0.63f, x * 0.63f},
        {2, 5, 1, x * 0.34f, x * 0.34f},
    };
    for (const Case& c : cases)
        YVecForEachLevel(
            [&](int level)
            {
                const std::vector<float> got =
                    Apply(kWindows[c.window].entries[level], std::vector<float>(c.len, x), 0);
                const float want = level == 0 ? c.level0 : c.levels1to4;
                if (c.window == 0)
                {
                    EXPECT_EQ(want, got[c.n]);
                }
                else
                {
                    EXPECT_NEAR(want, got[c.n], 2e-7) << kWindows[c.window].name;
                }
            });
}

// The end elements are multiplied by a zero weight (level 0 Bartlett stores
// +0 instead): a negative end becomes -0, an infinite or NaN one NaN.
TEST(YVecWindows, EndElementsAreMultipliedByZero)
{
    const float inf = std::numeric_limits<float>::infinity();
    for (int window = 0; window < 3; ++window)
        YVecForEachLevel(
            [&](int level)
            {
                const bool stored = window == 0 && level == 0;
                const std::vector<float> neg =
                    Apply(kWindows[window].entries[level], {-2, 1, 1, -3}, 0);
                EXPECT_EQ(stored ? 0u : 0x80000000u, YVecBitsOf(neg[0])) << kWindows[window].name;
                EXPECT_EQ(stored ? 0u : 0x80000000u, YVecBitsOf(neg[3]));
                const std::vector<float> odd =
                    Apply(kWindows[window].entries[level], {inf, 1, 1, 1, 1, 1, -inf}, 4);
                EXPECT_EQ(stored, !std::isnan(odd[0])) << kWindows[window].name;
                EXPECT_EQ(stored, !std::isnan(odd[6]));
            });
}

TEST(YVecWindows, StubsAndTheGeneralBlackmanForm)
{
    std::vector<float> ones(9, 1.0f);
    EXPECT_EQ(YVecOk, YVecWindowBlackman(ones.data(), 9));
    EXPECT_EQ(1.0f, ones[4]);
    EXPECT_EQ(YVecOk, YVecWindowHann(ones.data(), 9));
    EXPECT_EQ(YVecOk, YVecWindowBartlett(ones.data(), 9));
    EXPECT_EQ(1.0f, ones[4]);
    // alpha = 0 is the Hann window in the general form.
    YVecForEachLevel(YVEC_TEST_ENTRIES(YVecWindowBlackmanAlpha),
                     [&](int, auto form)
                     {
                         std::vector<float> v(64, 1.0f);
                         EXPECT_EQ(YVecErrNullPointer, form(nullptr, 64, 0.0f));
                         EXPECT_EQ(YVecErrBadSize, form(v.data(), 2, 0.0f));
                         ASSERT_EQ(YVecOk, form(v.data(), 64, 0.0f));
                         for (int n = 0; n < 64; ++n)
                             EXPECT_NEAR(0.5 * (1 - std::cos(2 * kPi * n / 63)), v[n], 3e-7);
                     });
}

} // namespace

namespace
{

struct WindowCompanions
{
    decltype(&yvec::lvl1::YVecBartlettPairsOutOfPlaceKernel) bartlettOutOfPlace;
    decltype(&yvec::lvl1::YVecBartlettComplexPairsKernel) bartlettComplex;
    decltype(&yvec::lvl1::YVecBartlettComplexPairsOutOfPlaceKernel) bartlettComplexOutOfPlace;
    decltype(&yvec::lvl1::YVecHannComplexPairsKernel) hannComplex;
};

#define YVEC_WINDOW_COMPANIONS(ns)                                                                 \
    WindowCompanions                                                                               \
    {                                                                                              \
        ns::YVecBartlettPairsOutOfPlaceKernel, ns::YVecBartlettComplexPairsKernel,                 \
            ns::YVecBartlettComplexPairsOutOfPlaceKernel, ns::YVecHannComplexPairsKernel           \
    }

const WindowCompanions kWindowCompanions[YVecLevelCount] = {
    {},
    YVEC_WINDOW_COMPANIONS(yvec::lvl1),
    YVEC_WINDOW_COMPANIONS(yvec::lvl2),
    YVEC_WINDOW_COMPANIONS(yvec::lvl3),
    YVEC_WINDOW_COMPANIONS(yvec::lvl4),
    YVEC_WINDOW_COMPANIONS(yvec::lvl4), // level 5 runs level 4's
};

// The out-of-place Bartlett gives the in-place primitive's bits and copies
// the middle; the complex forms weight both parts of element k with the
// window's weight k, from their own ramps and recurrences.
TEST(YVecWindowCompanions, OutOfPlaceAndComplexFormsWeightLikeThePrimitives)
{
    std::mt19937& rng = YVecTestRandom();
    for (int len : YVecTestLengths({1001, 1024}))
    {
        if (len < 4)
            continue;
        const std::vector<float> v = YOrdinaryFloats(len, rng);
        const std::vector<float> pairs = YOrdinaryFloats(2 * len, rng);
        const float step = float(2.0 / (len - 1));
        const double c = std::cos(6.283185307179586 / (len - 1));
        const double h = 0.5 * c, d = c + c;
        YVecForEachLevel(
            [&](int level)
            {
                if (level == 0)
                    return;
                const WindowCompanions& k = kWindowCompanions[level];
                std::vector<float> inPlace = v, out(len, -1.0f);
                ASSERT_EQ(YVecOk, kWindows[0].entries[level](inPlace.data(), len));
                k.bartlettOutOfPlace(v.data(), v.data() + len - 1, out.data(), out.data() + len - 1,
                                     len, &step);
                EXPECT_TRUE(YVecSameBytes(inPlace.data(), out.data(), 4 * len)) << "len " << len;

                std::vector<float> complex = pairs, complexOut(2 * len, -1.0f),
                                   hann(2 * len, -1.0f);
                k.bartlettComplex(complex.data(), complex.data() + 2 * len - 2, len >> 1, &step);
                k.bartlettComplexOutOfPlace(pairs.data(), pairs.data() + 2 * len - 2,
                                            complexOut.data(), complexOut.data() + 2 * len - 2, len,
                                            &step);
                k.hannComplex(pairs.data(), pairs.data() + 2 * len - 2, hann.data(),
                              hann.data() + 2 * len - 2, len, &h, &d);
                for (int n = 0; n < len; ++n)
                    for (int part = 0; part < 2; ++part)
                    {
                        const int i = 2 * n + part;
                        const double bartlett = kWindows[0].formula(n, len);
                        const int pair = n < len - 1 - n ? n : len - 1 - n;
                        EXPECT_NEAR(pairs[i] * bartlett, complexOut[i],
                                    std::fabs(pairs[i]) * (pair / 2 + 2) * std::ldexp(1.0, -23))
                            << "n " << n;
                        EXPECT_NEAR(pairs[i] * kWindows[1].formula(n, len), hann[i],
                                    std::fabs(pairs[i]) * 2 * std::ldexp(1.0, -23))
                            << "n " << n;
                    }
                // The in-place form leaves the middle, the out-of-place forms copy it.
                EXPECT_TRUE(YVecSameBytes(complex.data(), complexOut.data(), 8 * len));
            });
    }
}

} // namespace
