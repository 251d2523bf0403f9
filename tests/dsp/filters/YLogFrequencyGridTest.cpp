/*
 * Checks that Update places the table entries at the centres of equal logarithmic divisions of a
 * frequency range. It also checks that a second call with the same three arguments does not
 * rewrite the table, and that a count above MaxCount is cut to it. The tests read count, table and
 * entriesPerDecade straight from a grid on the heap.
 */
#include "dsp/filters/YLogFrequencyGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

TEST(YLogFrequencyGrid, EntriesAreTheCentresOfEqualLogarithmicDivisions)
{
    struct Case
    {
        double minimum, maximum;
        int count;
    };
    const Case cases[] = {{20, 20000, 3}, {20, 20000, 1024}, {10, 24000, 200}, {100, 101, 7}};
    auto grid = std::make_unique<YLogFrequencyGrid>();
    for (const Case& c : cases)
    {
        grid->Update(c.minimum, c.maximum, c.count);
        ASSERT_EQ(c.count, grid->count);
        const double decades = std::log10(c.maximum / c.minimum);
        EXPECT_NEAR(c.count / decades, grid->entriesPerDecade, 1e-9 * c.count);
        for (int i = 0; i < c.count; ++i)
        {
            // The half in i + 0.5 picks the centre: 20 to 20000 in 3 divisions spans 3 decades, so
            // entry 0 is 20 x 10^0.5 = 63.2456.
            const double expected = c.minimum * std::pow(10.0, decades * (i + 0.5) / c.count);
            EXPECT_NEAR(expected, grid->table[i], expected * 1e-6) << "entry " << i;
        }
    }
    grid->Update(20, 20000, 3);
    EXPECT_NEAR(63.2456, grid->table[0], 1e-3);
    EXPECT_NEAR(632.456, grid->table[1], 1e-2);
    EXPECT_NEAR(6324.56, grid->table[2], 1e-1);
}

TEST(YLogFrequencyGrid, SameParametersLeaveTheTableAlone)
{
    auto grid = std::make_unique<YLogFrequencyGrid>();
    grid->Update(20, 20000, 3);
    // A frequency here is positive, so this marker shows whether the next Update wrote the entry.
    grid->table[1] = -1.0f;
    grid->Update(20, 20000, 3);
    EXPECT_EQ(-1.0f, grid->table[1]);
    grid->Update(20, 20000, 4);
    EXPECT_GT(grid->table[1], 0.0f);
}

TEST(YLogFrequencyGrid, CountAboveTheTableFillsTheTable)
{
    auto grid = std::make_unique<YLogFrequencyGrid>();
    grid->Update(20, 20000, 5000);
    EXPECT_EQ(YLogFrequencyGrid::MaxCount, grid->count);
    // The centre of the last of 1024 divisions of three decades.
    const double last = 20000.0 * std::pow(10.0, -3.0 / (2 * YLogFrequencyGrid::MaxCount));
    EXPECT_NEAR(last, grid->table[YLogFrequencyGrid::MaxCount - 1], last * 1e-6);
}
