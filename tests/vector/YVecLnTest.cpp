#include "vector/YVecLn.h"
#include "tests/vector/YVecElementaryTestSupport.h"
#include "vector/kernels/YVecLnTable.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

const YVecUnaryEntries entries = YVEC_TEST_ENTRIES(YVecLn);

constexpr std::uint32_t MinusInfinity = 0xFF800000;
constexpr std::uint32_t NegativeResult = 0x7FFC0000;

// Checks a range of inputs (given by their bit patterns, every stride-th one)
// against logl: all levels give the bits of level 0, and every result is
// within 0.6 ulp. Returns the largest error.
double ExpectAccurate(std::uint32_t first, std::uint32_t last, std::uint32_t stride)
{
    const std::vector<std::uint32_t> input = YVecBitRange(first, last, stride);
    const YVecUnaryResult all = YVecExpectSameAtEveryLevel(entries, input);
    const std::vector<std::uint32_t>& reference = all.bits;
    EXPECT_EQ(YVecOk, all.status);
    double worst = 0;
    for (std::size_t i = 0; i < input.size(); ++i)
    {
        const long double exact = std::log((long double)YVecFloatOf(input[i]));
        const float result = YVecFloatOf(reference[i]);
        if (exact == 0)
        {
            EXPECT_EQ(0u, reference[i]) << "ln 1 is +0";
            continue;
        }
        const double error = YVecUlpError(result, exact);
        worst = std::max(worst, error);
        EXPECT_LE(error, 0.6) << std::hex << input[i];
    }
    return worst;
}

} // namespace

TEST(YVecLn, RefusesBadArgumentsWithoutWriting)
{
    YVecExpectArgumentTests(entries);
}

TEST(YVecLn, TableFollowsItsRule)
{
    // R nearest 64/(64+j) on a grid of 1/256; A = -ln R rounded down to a
    // multiple of 2^-14; B = the rest, rounded to the nearest float.
    for (int j = 0; j <= 64; ++j)
    {
        const long double r = std::round(16384.0L / (64 + j)) / 256;
        const long double minusLn = 0.0L - std::log(r); // +0 for R = 1
        const long double a = std::floor(minusLn * 16384) / 16384;
        EXPECT_EQ(YVecBitsOf(float(r)), YVecLnTable[j][2]) << j;
        EXPECT_EQ(YVecBitsOf(float(a)), YVecLnTable[j][0]) << j;
        EXPECT_EQ(YVecBitsOf(float(minusLn - a)), YVecLnTable[j][1]) << j;
        EXPECT_EQ(0u, YVecLnTable[j][3]) << j;
    }
    // The rows written out with their values.
    const std::uint32_t rows[][4] = {
        {1, 0x3C810000, 0x35ACB127, 0x3F7C0000},
        {32, 0x3ECE9800, 0x372FA858, 0x3F2B0000},
        {63, 0x3F2F7400, 0x35AA8906, 0x3F010000},
        {64, 0x3F317000, 0x3805FDF4, 0x3F000000},
    };
    for (const auto& row : rows)
    {
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ(row[k + 1], YVecLnTable[row[0]][k]) << row[0];
        }
    }
}

TEST(YVecLn, GivesThePinnedValuesAndStatusesAtEveryLevel)
{
    YVecExpectPinned(entries,
                     {
                         {0x3F800000, 0x00000000, YVecOk}, // ln 1 = +0
                         {0x40000000, 0x3F317218, YVecOk}, // ln 2
                         {0x402DF854, 0x3F7FFFFF, YVecOk}, // the float nearest e
                         {0x7F7FFFFF, 0x42B17218, YVecOk}, // the largest float
                         {0x00800000, 0xC2AEAC50, YVecOk}, // the smallest normal
                         {0x007FFFFF, 0xC2AEAC50, YVecOk}, // the largest denormal
                         {0x00000001, YVecBitsOf(-103.2789306640625f), YVecOk},
                         {0x00000000, MinusInfinity, YVecWarnZeroArgument},
                         {0x80000000, MinusInfinity, YVecWarnZeroArgument},
                         {0xBF800000, NegativeResult, YVecWarnDomain}, // -1
                         {0xFF800000, NegativeResult, YVecWarnDomain}, // -inf
                         {0x80000001, NegativeResult, YVecWarnDomain}, // negative denormals
                         {0x807FFFFF, NegativeResult, YVecWarnDomain},
                         {0x7F800000, 0x7F800000, YVecOk}, // +inf and NaNs keep their bits
                         {0x7FC00000, 0x7FC00000, YVecOk},
                         {0xFFC00000, 0xFFC00000, YVecOk},
                         {0x7F800001, 0x7F800001, YVecOk}, // still signalling
                         {0xFF812345, 0xFF812345, YVecOk},
                     });
}

TEST(YVecLn, ReturnsTheStatusOfTheLastZeroOrNegativeElement)
{
    YVecForEachLevel(
        entries,
        [&](int, YVecUnaryFunction* entry)
        {
            YVecUnaryResult r = YVecRunUnary(entry, {0x00000000, 0xBF800000});
            EXPECT_EQ(YVecWarnDomain, r.status);
            EXPECT_EQ((std::vector<std::uint32_t>{MinusInfinity, NegativeResult}), r.bits);
            r = YVecRunUnary(entry, {0xBF800000, 0x00000000});
            EXPECT_EQ(YVecWarnZeroArgument, r.status);
            EXPECT_EQ((std::vector<std::uint32_t>{NegativeResult, MinusInfinity}), r.bits);
        });
}

TEST(YVecLn, IsWithinSixTenthsOfAnUlpAndTheSameAtEveryLevel)
{
    // A dense sample of all positive finite floats, every float around the
    // near-one band and across its edges (0x3F7E0001 to 0x3F81FFFF), and
    // every float at the top and bottom of the range.
    double worst = ExpectAccurate(0x00000001, 0x7F7FFFFF, 2039);
    worst = std::max(worst, ExpectAccurate(0x3F780000, 0x3F880000, 1));
    worst = std::max(worst, ExpectAccurate(0x00000001, 0x00010000, 1));
    worst = std::max(worst, ExpectAccurate(0x7F7F0000, 0x7F7FFFFF, 1));
    RecordProperty("LargestUlpError", std::to_string(worst));
    // The strided part is dense: thousands of points in every binade, denormals included.
    std::vector<int> perBinade(255);
    for (std::uint32_t bits : YVecBitRange(0x00000001, 0x7F7FFFFF, 2039))
    {
        ++perBinade[bits >> 23];
    }
    EXPECT_GE(*std::min_element(perBinade.begin(), perBinade.end()), 4000);
}

TEST(YVecLn, AllPositiveFloatsSlow)
{
    if (!YVecSlowTestsEnabled())
    {
        GTEST_SKIP() << "set VELLUMBRA_SLOW_TESTS=1 to sweep every positive float";
    }
    double worst = 0;
    YVecSweepBits(0x00000001, 0x7F7FFFFF,
                  [&](std::uint32_t first, std::uint32_t last)
                  { worst = std::max(worst, ExpectAccurate(first, last, 1)); });
    std::printf("largest error %.4f ulp\n", worst);
}

TEST(YVecLn, GroupingNeverChangesAResult)
{
    // Normal values around 1 and elsewhere, with each special value placed
    // at every position of the lengths around the block of 8.
    const std::vector<std::uint32_t> values = {0x3F800000, 0x3F7E0001, 0x3F81FFFF,
                                               0x41200000, 0x3DCCCCCD, 0x7F000000,
                                               0x00800001, 0x4B189680, 0x3F7FFFFF};
    const std::vector<std::uint32_t> specials = {0x00000000, 0x80000000, 0x00000001,
                                                 0x007FFFFF, 0xBF800000, 0xFF800000,
                                                 0x7F800000, 0x7F800001, 0xFFC00000};
    YVecExpectSameAsOneElementCalls(entries, values, specials, {1, 7, 8, 9, 15, 16, 17});
}

TEST(YVecLn, KeepsTheCallersFloatingPointEnvironmentByTheRule)
{
    // ln 2 is inexact; the denormal must be computed as such whatever the
    // caller's denormals-are-zero bit.
    YVecExpectMxcsrRule(entries, {0x40000000, 0x00000003, 0x3F7F0000, 0x42C80000}, 0x20);
}
