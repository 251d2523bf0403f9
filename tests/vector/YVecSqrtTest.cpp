/*
 * Checks the vector square root at its processor levels by comparing bit patterns, so that signed
 * zeros and NaN payloads count as well as values. The shared table of entry points goes to harness
 * helpers that run an entry on a list of input bits and hand back output bits and a status. Two
 * standards of accuracy apply: levels 3 and 4 must equal the correctly rounded root, levels 0 to 2
 * may miss it by less than one ulp. The remaining tests cover special values, exact squares,
 * partial groups and the floating-point control state.
 */
#include "vector/YVecSqrt.h"
#include "tests/vector/YVecElementaryTestSupport.h"

#include <algorithm>
#include <cmath>

namespace
{

const YVecUnaryEntries entries = YVEC_TEST_ENTRIES(YVecSqrt);

// The quiet NaN with its sign bit set and no payload. Results are compared as bits because a NaN
// never equals itself as a float.
constexpr std::uint32_t NegativeResult = 0xFFC00000;

// Checks every stride-th positive input from first to last against sqrtf:
// bit for bit at levels 3 and 4, within one ulp of the exact root at levels
// 0 to 2. Returns the largest error of levels 0 to 2.
double ExpectAccurate(std::uint32_t first, std::uint32_t last, std::uint32_t stride)
{
    const std::vector<std::uint32_t> input = YVecBitRange(first, last, stride);
    std::vector<std::uint32_t> rounded;
    for (std::uint32_t b : input)
    {
        rounded.push_back(YVecBitsOf(std::sqrt(YVecFloatOf(b))));
    }
    double worst = 0;
    YVecForEachLevel(
        entries,
        [&](int level, YVecUnaryFunction* entry)
        {
            const YVecUnaryResult r = YVecRunUnary(entry, input);
            // ASSERT returns from the lambda alone, so a level with a bad status adds nothing to
            // worst and the caller still gets a value.
            ASSERT_EQ(YVecOk, r.status);
            if (level >= 3)
            {
                EXPECT_TRUE(YVecSameBytes(rounded.data(), r.bits.data(), 4 * rounded.size()));
                return;
            }
            for (std::size_t i = 0; i < input.size(); ++i)
            {
                // The cast selects the long double overload. A root already rounded to float would
                // hide up to half an ulp of the error being measured.
                const long double exact = std::sqrt((long double)YVecFloatOf(input[i]));
                const double error = YVecUlpError(YVecFloatOf(r.bits[i]), exact);
                worst = std::max(worst, error);
                EXPECT_LT(error, 1.0) << std::hex << input[i];
            }
        });
    return worst;
}

} // namespace

TEST(YVecSqrt, RefusesBadArgumentsWithoutWriting)
{
    YVecExpectArgumentTests(entries);
}

TEST(YVecSqrt, TreatsSpecialValuesAlikeAtEveryLevel)
{
    // Each row is input bits, result bits and status. The sign bit alone is no domain error: -0
    // and NaNs with the sign set return YVecOk, while even the smallest negative denormal,
    // 0x80000001, warns. A signalling NaN keeps its sign and payload and gains the quiet bit
    // 0x00400000, so 0xFF812345 becomes 0xFFC12345.
    YVecExpectPinned(entries, {
                                  {0x00000000, 0x00000000, YVecOk}, // +0
                                  {0x80000000, 0x80000000, YVecOk}, // -0
                                  {0x7F800000, 0x7F800000, YVecOk}, // +inf
                                  {0xFF800000, NegativeResult, YVecWarnDomain},
                                  {0xBF800000, NegativeResult, YVecWarnDomain},
                                  {0x80000001, NegativeResult, YVecWarnDomain},
                                  {0xFF7FFFFF, NegativeResult, YVecWarnDomain},
                                  {0x7F800001, 0x7FC00001, YVecOk}, // made quiet
                                  {0xFF812345, 0xFFC12345, YVecOk},
                                  {0xFFC00000, 0xFFC00000, YVecOk},
                                  {0x7FC00000, 0x7FC00000, YVecOk},
                              });
}

TEST(YVecSqrt, ExactSquaresHaveExactRootsAtEveryLevel)
{
    // Every root with at most 12 significant bits, so that its square is a
    // float, over the whole range (the smallest square 2^-148 is a denormal).
    std::vector<std::uint32_t> squares, roots;
    // Odd m avoids duplicates, since 2m at exponent e is m at e + 1. The largest root, 4095 *
    // 2^52, is just under 2^64, and 4095 squared still fits in the 24 significant bits of a float.
    for (int m = 1; m < 4096; m += 2)
    {
        for (int e = -74; e <= 52; ++e)
        {
            const long double root = std::ldexp((long double)m, e);
            const long double square = root * root;
            if (square >= 0x1p-149L && square < 0x1p128L)
            {
                squares.push_back(YVecBitsOf(float(square)));
                roots.push_back(YVecBitsOf(float(root)));
            }
        }
    }
    // Checks the table before using it: 2^-148 is two units of 2^-149, hence bits 2, and its root
    // 2^-74 has biased exponent 127 - 74 = 53, with 53 << 23 = 0x1A800000.
    ASSERT_EQ(0x1A800000u,
              roots[std::find(squares.begin(), squares.end(), 0x00000002u) - squares.begin()]);
    YVecForEachLevel(entries,
                     [&](int, YVecUnaryFunction* entry)
                     {
                         const YVecUnaryResult r = YVecRunUnary(entry, squares);
                         EXPECT_EQ(YVecOk, r.status);
                         for (std::size_t i = 0; i < squares.size(); ++i)
                         {
                             // Levels 0 to 2 get no tolerance here: where the root is a float,
                             // their estimate must land on it exactly.
                             EXPECT_EQ(roots[i], r.bits[i]) << std::hex << squares[i];
                         }
                     });
}

TEST(YVecSqrt, IsCorrectlyRoundedAtLevelsThreeAndFourAndWithinAnUlpBelow)
{
    // The odd stride varies the low mantissa bits from sample to sample. The ranges below are then
    // taken without gaps: the lowest denormals, 1.0 to 1.125, and the last 65,536 finite floats.
    double worst = ExpectAccurate(0x00000001, 0x7F7FFFFF, 2027);
    worst = std::max(worst, ExpectAccurate(0x00000001, 0x00020000, 1)); // denormals
    worst = std::max(worst, ExpectAccurate(0x3F800000, 0x3F900000, 1));
    worst = std::max(worst, ExpectAccurate(0x7F7F0000, 0x7F7FFFFF, 1));
    RecordProperty("LargestUlpErrorOfLevels0to2", std::to_string(worst));
}

TEST(YVecSqrt, RootsOfTheExtremesAreAsClose)
{
    // The largest float: the largest float below 2^64 when correctly rounded,
    // that value or 2^64 from the estimate. The smallest denormal: within an
    // ulp of 2^-74.5.
    YVecExpectPinned(entries, {{0x7F7FFFFF, 0x5F7FFFFF, YVecOk}}, {3, 4});
    YVecExpectPinned(entries, {{0x00000001, YVecBitsOf(std::sqrt(0x1p-149f)), YVecOk}}, {3, 4});
    YVecForEachLevel(entries,
                     [&](int level, YVecUnaryFunction* entry)
                     {
                         const std::uint32_t top = YVecRunUnary(entry, {0x7F7FFFFF}).bits[0];
                         EXPECT_TRUE(top == 0x5F7FFFFF || (level < 3 && top == 0x5F800000))
                             << std::hex << top;
                         const float bottom = YVecFloatOf(YVecRunUnary(entry, {1}).bits[0]);
                         EXPECT_LT(YVecUlpError(bottom, std::sqrt(0x1p-149L)), 1.0);
                     });
}

TEST(YVecSqrt, WritesEveryElementWhenOneIsNegative)
{
    YVecForEachLevel(
        entries,
        [&](int, YVecUnaryFunction* entry)
        {
            // The status speaks for the entire call, and the negative element must not end the
            // work: the 9 behind it still yields 3.
            const YVecUnaryResult r = YVecRunUnary(entry, {0x40800000, 0xBF800000, 0x41100000});
            EXPECT_EQ(YVecWarnDomain, r.status); // {4, -1, 9}
            EXPECT_EQ((std::vector<std::uint32_t>{0x40000000, NegativeResult, 0x40400000}), r.bits);
        });
}

TEST(YVecSqrt, AllPositiveFloatsSlow)
{
    if (!YVecSlowTestsEnabled())
    {
        GTEST_SKIP() << "set VELLUMBRA_SLOW_TESTS=1 to sweep every positive float";
    }
    double worst = 0;
    YVecSweepBits(0x00000001, 0x7F7FFFFF,
                  [&](std::uint32_t first, std::uint32_t last)
                  { worst = std::max(worst, ExpectAccurate(first, last, 1)); });
    std::printf("largest error of levels 0 to 2: %.4f ulp\n", worst);
}

TEST(YVecSqrt, GroupingNeverChangesAResult)
{
    const std::vector<std::uint32_t> values = {0x40000000, 0x3F800000, 0x00000000,
                                               0x80000000, 0x7F7FFFFF, 0x00800000,
                                               0x3DCCCCCD, 0x4B189681, 0x40400000};
    const std::vector<std::uint32_t> specials = {0x00000001, 0x007FFFFF, 0xBF800000, 0xFF800000,
                                                 0x7F800000, 0x7F800001, 0xFFC00000, 0x80000001};
    // Lengths just past 4, 8 and 16 leave a tail of one element after full groups. A special value
    // that sends its group down another path must not change the results of its ordinary
    // neighbours.
    YVecExpectSameAsOneElementCalls(entries, values, specials, {1, 3, 4, 5, 8, 9, 16, 17});
}

TEST(YVecSqrt, KeepsTheCallersFloatingPointEnvironmentByTheRule)
{
    // sqrt 2 is inexact and the signalling NaN invalid; the denormal must be
    // computed as such under denormals-are-zero.
    YVecExpectMxcsrRule(entries, {0x40000000, 0x7F800001, 0x00000003, 0x40800000}, 0x01 | 0x20);
}
