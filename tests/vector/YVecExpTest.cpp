#include "vector/YVecExp.h"
#include "tests/vector/YVecElementaryTestSupport.h"
#include "vector/kernels/YVecExpTable.h"

#include <cmath>

namespace
{

const YVecUnaryEntries entries = YVEC_TEST_ENTRIES(YVecExp);

constexpr std::uint32_t Infinity = 0x7F800000;

// The float nearest a long double.
std::uint32_t Nearest(long double v)
{
    return YVecBitsOf(float(v));
}

struct Accuracy
{
    double normalUlps = 0;    // largest error of a normal result, in ulp
    double denormalUnits = 0; // largest error of a denormal result, in 2^-149
};

// Checks every stride-th input from first to last (bit patterns, walking
// away from zero) against expl: all levels give the bits of level 0, normal
// results are within 0.6 ulp and denormal results within 0.52 of 2^-149.
Accuracy ExpectAccurate(std::uint32_t first, std::uint32_t last, std::uint32_t stride)
{
    const std::vector<std::uint32_t> input = YVecBitRange(first, last, stride);
    const YVecUnaryResult all = YVecExpectSameAtEveryLevel(entries, input);
    const std::vector<std::uint32_t>& reference = all.bits;
    Accuracy worst;
    for (std::size_t i = 0; i < input.size(); ++i)
    {
        const long double exact = std::exp((long double)YVecFloatOf(input[i]));
        const float result = YVecFloatOf(reference[i]);
        if (exact >= 0x1p-126L)
        {
            const double error = YVecUlpError(result, exact);
            worst.normalUlps = std::max(worst.normalUlps, error);
            EXPECT_LE(error, 0.6) << std::hex << input[i];
        }
        else if (exact >= 0x1p-149L)
        {
            const double error = double(std::fabs(result - exact) / 0x1p-149L);
            worst.denormalUnits = std::max(worst.denormalUnits, error);
            EXPECT_LE(error, 0.52) << std::hex << input[i];
        }
    }
    return worst;
}

} // namespace

TEST(YVecExp, RefusesBadArgumentsWithoutWriting)
{
    YVecExpectArgumentTests(entries);
}

TEST(YVecExp, TableFollowsItsRule)
{
    // T0 = 2^(j/128) rounded toward zero, T1 = (2^(j/128) - T0) / T0 rounded
    // to the nearest float.
    for (int j = 0; j < 128; ++j)
    {
        const long double exact = std::exp2(j / 128.0L);
        float t0 = float(exact);
        if (t0 > exact)
        {
            t0 = std::nextafter(t0, 0.0f);
        }
        EXPECT_EQ(YVecBitsOf(t0), YVecExpTable[j][0]) << j;
        EXPECT_EQ(Nearest((exact - t0) / t0), YVecExpTable[j][1]) << j;
    }
    const std::uint32_t rows[][3] = {
        {0, 0x3F800000, 0x00000000},
        {1, 0x3F80B1ED, 0x331ED669},
        {64, 0x3FB504F3, 0x329302AE},
        {127, 0x3FFE9E11, 0x32B9F83C},
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ(row[1], YVecExpTable[row[0]][0]) << row[0];
        EXPECT_EQ(row[2], YVecExpTable[row[0]][1]) << row[0];
    }
}

TEST(YVecExp, GivesThePinnedValuesAndStatusesAtEveryLevel)
{
    YVecExpectPinned(entries,
                     {
                         {0x00000000, 0x3F800000, YVecOk}, // e^0 = e^-0 = 1
                         {0x80000000, 0x3F800000, YVecOk},
                         {0x3F800000, Nearest(std::exp(1.0L)), YVecOk},
                         {0xBF800000, Nearest(std::exp(-1.0L)), YVecOk},
                         {0x41200000, Nearest(std::exp(10.0L)), YVecOk},
                         {0x42B17218, Infinity, YVecWarnOverflow}, // 88.72283935546875
                         {0x7F7FFFFF, Infinity, YVecWarnOverflow},
                         {0xC2AEAC50, Nearest(std::exp(-87.3365478515625L)), YVecWarnUnderflow},
                         {0xC2CE8ED0, 0x00000001, YVecWarnUnderflow}, // the smallest denormal
                         {0xC2CE8ED1, 0x00000000, YVecWarnUnderflow}, // -103.27893829345703
                         {0xC2D00000, 0x00000000, YVecWarnUnderflow},
                         {0xFF7FFFFF, 0x00000000, YVecWarnUnderflow},
                         {0x7F800000, Infinity, YVecOk},
                         {0xFF800000, 0x00000000, YVecOk},
                         {0x7FC00000, 0x7FC00000, YVecOk},
                         {0xFFC01234, 0xFFC01234, YVecOk},
                         {0x7F800001, 0x7FC00001, YVecOk}, // made quiet, payload kept
                     });
}

TEST(YVecExp, ThresholdsOfTheRoadsGiveAccurateResults)
{
    struct Case
    {
        std::uint32_t input;
        YVecStatus status;
        bool normal;
    };
    const Case cases[] = {
        {0x42B17217, YVecOk, true}, // 88.72283172607422: just below the largest float
        {0x42AEAC50, YVecOk, true}, // the first positive argument off the block road
        {0x42AEAC4F, YVecOk, true},
        {0xC2AEAC4F, YVecOk, true},             // -87.33654022216797: still normal
        {0xC2AEAC50, YVecWarnUnderflow, false}, // a denormal
    };
    YVecForEachLevel(
        entries,
        [&](int, YVecUnaryFunction* entry)
        {
            for (const Case& c : cases)
            {
                const YVecUnaryResult r = YVecRunUnary(entry, {c.input});
                EXPECT_EQ(c.status, r.status) << std::hex << c.input;
                const float y = YVecFloatOf(r.bits[0]);
                EXPECT_EQ(c.normal, std::isnormal(y)) << std::hex << c.input;
                EXPECT_LE(YVecUlpError(y, std::exp((long double)YVecFloatOf(c.input))), 0.6)
                    << std::hex << c.input;
            }
        });
}

TEST(YVecExp, ReturnsTheStatusOfTheLastOverflowOrUnderflow)
{
    YVecForEachLevel(entries,
                     [&](int, YVecUnaryFunction* entry)
                     {
                         YVecUnaryResult r = YVecRunUnary(entry, {0x42C80000, 0xC2C80000});
                         EXPECT_EQ(YVecWarnUnderflow, r.status); // {100, -100}
                         EXPECT_EQ(Infinity, r.bits[0]);
                         EXPECT_EQ(Nearest(std::exp(-100.0L)), r.bits[1]);
                         r = YVecRunUnary(entry, {0xC2C80000, 0x42C80000});
                         EXPECT_EQ(YVecWarnOverflow, r.status); // {-100, 100}
                         EXPECT_EQ(Nearest(std::exp(-100.0L)), r.bits[0]);
                         EXPECT_EQ(Infinity, r.bits[1]);
                     });
}

TEST(YVecExp, IsAccurateAndTheSameAtEveryLevel)
{
    // A dense sample of the arguments with finite non-zero results, and
    // every argument near the ends of the roads.
    Accuracy worst[] = {
        ExpectAccurate(0x00000000, 0x42B17217, 1021), // 0 to the overflow
        ExpectAccurate(0x80000000, 0xC2CE8ED0, 1031), // -0 to the smallest denormal
        ExpectAccurate(0x42AE0000, 0x42B17217, 1),    // past the block road, to the top
        ExpectAccurate(0xC2AE0000, 0xC2CE8ED0, 1),    // the denormal road
        ExpectAccurate(0x3F000000, 0x3F010000, 1),    // around 0.5
    };
    double normal = 0, denormal = 0;
    for (const Accuracy& a : worst)
    {
        normal = std::max(normal, a.normalUlps);
        denormal = std::max(denormal, a.denormalUnits);
    }
    RecordProperty("LargestUlpError", std::to_string(normal));
    RecordProperty("LargestDenormalError", std::to_string(denormal));
}

TEST(YVecExp, AllFiniteResultsSlow)
{
    if (!YVecSlowTestsEnabled())
    {
        GTEST_SKIP() << "set VELLUMBRA_SLOW_TESTS=1 to sweep every argument";
    }
    Accuracy worst;
    const auto check = [&](std::uint32_t first, std::uint32_t last)
    {
        const Accuracy a = ExpectAccurate(first, last, 1);
        worst.normalUlps = std::max(worst.normalUlps, a.normalUlps);
        worst.denormalUnits = std::max(worst.denormalUnits, a.denormalUnits);
    };
    YVecSweepBits(0x00000000, 0x42B17217, check); // 0 to the overflow
    YVecSweepBits(0x80000000, 0xC2CE8ED0, check); // -0 to the smallest denormal
    std::printf("largest errors %.4f ulp, %.4f of the smallest denormal\n", worst.normalUlps,
                worst.denormalUnits);
}

TEST(YVecExp, GroupingNeverChangesAResult)
{
    const std::vector<std::uint32_t> values = {0x00000000, 0x3F800000, 0xC1200000, 0x42A00000,
                                               0xC2A00000, 0x3A83126F, 0x42AEAC4F, 0xC2AEAC4F};
    // Large, denormal-giving and vanishing arguments, infinities and NaNs.
    const std::vector<std::uint32_t> specials = {0x42AEAC50, 0x42B10000, 0x42C80000, 0xC2AEAC50,
                                                 0xC2C80000, 0xC2D00000, 0x7F800000, 0xFF800000,
                                                 0x7F800001, 0xFFC00000};
    YVecExpectSameAsOneElementCalls(entries, values, specials, {1, 7, 8, 9, 15, 16, 17, 33});
}

TEST(YVecExp, KeepsTheCallersFloatingPointEnvironmentByTheRule)
{
    // 100 overflows, -120 underflows to +0 and the signalling NaN is invalid;
    // the denormal result of -100 must stay a denormal under flush-to-zero.
    YVecExpectMxcsrRule(entries, {0x42C80000, 0xC2F00000, 0x7F800001, 0xC2C80000, 0x3F800000},
                        0x01 | 0x08 | 0x10);
}
