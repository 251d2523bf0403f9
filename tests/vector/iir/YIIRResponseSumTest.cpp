// The weighted sum of unit-state responses against the plain sum in the order of the states, at
// every level, bit for bit.

#include "vector/iir/YIIRResponseSum.h"
#include "tests/vector/YVecTestHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace
{

// Values of magnitudes far apart, so that summing in another order would change bits.
std::vector<double> RandomValues(size_t count, std::mt19937& rng)
{
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::vector<double> values(count);
    // ldexp only moves the exponent, so each value keeps its random mantissa bits while its
    // magnitude can be anything up to 2^30.
    for (double& v : values)
        v = std::ldexp(unit(rng), exponent(rng));
    return values;
}

// Weights are stored as one row of lanes per state, responses as one row of samples per state, and
// the output as one row of lanes per sample. With 2 states, 4 lanes and 33 samples, state 1 adds
// weights[6] * responses[38] to lane 2 of sample 5, which is out[22].
TEST(YIIRResponseSum, MatchesThePlainSumInTheOrderOfTheStatesAtEveryLevel)
{
    const auto entries = YVEC_TEST_ENTRIES(YIIRResponseSum);
    std::mt19937& rng = YVecTestRandom();
    struct Case
    {
        int states;
        int lanes;
        int len;
    };
    // Lengths around the builds' blocks of 2, 4, 8 and 16 samples and the rest after them, the
    // chunk of 128 and the square transitions (as many samples as states), two, four and six
    // lanes, no state, one and the most states.
    const Case cases[] = {
        {16, 2, 128}, {32, 2, 128}, {16, 4, 128}, {1, 2, 16}, {3, 6, 40},  {7, 2, 1},
        {7, 4, 7},    {5, 2, 8},    {5, 4, 15},   {9, 2, 17}, {2, 4, 33},  {0, 2, 20},
        {12, 2, 0},   {31, 4, 200}, {8, 6, 24},   {4, 2, 23}, {16, 2, 64}, {6, 2, 6},
        {30, 2, 30},  {18, 4, 18},  {22, 2, 22},  {2, 2, 2},  {26, 6, 26}, {10, 2, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.states << " states, " << c.lanes << " lanes, "
                                        << c.len << " samples");
        const std::vector<double> weights = RandomValues(size_t(c.states) * c.lanes, rng);
        const std::vector<double> responses = RandomValues(size_t(c.states) * c.len, rng);
        // Without states nothing is added and every expected value is +0.0, so a level must still
        // overwrite the -7.0 the output is filled with. Without samples this is empty and only the
        // guard is checked.
        std::vector<double> expected(size_t(c.len) * c.lanes);
        for (int i = 0; i < c.len; ++i)
        {
            for (int l = 0; l < c.lanes; ++l)
            {
                // The sum starts at +0.0 and takes state 0 first. Both matter for the bits: a lone
                // product of -0.0 gives +0.0 here, while a sum that started from the first product
                // would keep the minus sign.
                double sum = 0.0;
                for (int r = 0; r < c.states; ++r)
                    sum += weights[r * c.lanes + l] * responses[r * c.len + i];
                expected[i * c.lanes + l] = sum;
            }
        }
        YVecForEachLevel(entries,
                         [&](int, auto entry)
                         {
                             // A guard after the output, which no level may touch.
                             std::vector<double> out(expected.size() + 4, -7.0);
                             ASSERT_EQ(YVecOk, entry(weights.data(), c.states, c.lanes,
                                                     responses.data(), c.len, out.data()));
                             for (size_t k = 0; k < expected.size(); ++k)
                             {
                                 // ASSERT_EQ takes -0.0 and 0.0 as equal, so the sign needs a
                                 // comparison of its own before the values are compared.
                                 ASSERT_EQ(std::signbit(expected[k]), std::signbit(out[k]))
                                     << "at " << k;
                                 ASSERT_EQ(expected[k], out[k]) << "at " << k;
                             }
                             for (size_t k = expected.size(); k < out.size(); ++k)
                                 ASSERT_EQ(-7.0, out[k]) << "past the end at " << k;
                         });
    }
}

TEST(YIIRResponseSum, RefusesBadSizesAndMissingArraysAtEveryLevel)
{
    const auto entries = YVEC_TEST_ENTRIES(YIIRResponseSum);
    // Eight values are enough for the valid sizes below: one state, two lanes and two samples read
    // 2 weights and 2 responses and write 4 outputs.
    const double values[8] = {};
    double out[8];
    struct Case
    {
        const double* weights;
        int states;
        int lanes;
        const double* responses;
        int len;
        double* out;
        YVecStatus status;
    };
    // Each refused row has a single fault, so the rows fix no order between the two errors. The
    // last two rows show when null is allowed: with no samples all three arrays may be missing,
    // and with no states only the weights and responses may. Three lanes are refused as well as
    // zero.
    const Case cases[] = {
        {values, 1, 2, values, -1, out, YVecErrBadSize},
        {values, -1, 2, values, 2, out, YVecErrBadSize},
        {values, 1, 3, values, 2, out, YVecErrBadSize},
        {values, 1, 0, values, 2, out, YVecErrBadSize},
        {nullptr, 1, 2, values, 2, out, YVecErrNullPointer},
        {values, 1, 2, nullptr, 2, out, YVecErrNullPointer},
        {values, 1, 2, values, 2, nullptr, YVecErrNullPointer},
        {nullptr, 1, 2, nullptr, 0, nullptr, YVecOk},
        {nullptr, 0, 2, nullptr, 2, out, YVecOk},
    };
    YVecForEachLevel(entries,
                     [&](int, auto entry)
                     {
                         for (const Case& c : cases)
                         {
                             EXPECT_EQ(c.status, entry(c.weights, c.states, c.lanes, c.responses,
                                                       c.len, c.out))
                                 << c.states << " states, " << c.lanes << " lanes, " << c.len
                                 << " samples";
                         }
                     });
}

} // namespace
