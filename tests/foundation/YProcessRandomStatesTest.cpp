/*
 * Checks the process-wide random generator against plain arithmetic written out in the tests. Each
 * test holds a YRandomStatesScope, which puts the shared states back at the end, then sets known
 * states and compares the draws or the resulting states with its own calculation. The tests cover
 * the recurrence itself, the seeding from a tick count and a local time, and draws from several
 * threads at once.
 */
#include "foundation/YProcessRandomStates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

#include "tests/foundation/YRandomStatesScope.h"

namespace
{

// The casts narrow without a check, so arguments must fit their fields. Milliseconds are stored as
// microseconds: 250 becomes 250000.
YDateTime LocalTime(int year, int month, int day, int hour, int minute, int second, int ms)
{
    YDateTime t;
    t.date.year = static_cast<int16_t>(year);
    t.date.month = static_cast<uint8_t>(month);
    t.date.day = static_cast<uint8_t>(day);
    t.time.hour = static_cast<uint8_t>(hour);
    t.time.minute = static_cast<uint8_t>(minute);
    t.time.second = static_cast<uint8_t>(second);
    t.time.microsecond = static_cast<uint32_t>(ms * 1000);
    return t;
}

} // namespace

TEST(YProcessRandomStates, DrawsFollowTheLinearCongruentialSequences)
{
    YRandomStatesScope scope;
    for (uint32_t start : {0u, 1u, 0x12345678u, 0xFFFFFFFFu})
    {
        // The factor repeats the start value in both halves, 0x12345678 giving 0x1234567812345678,
        // so the high half of the 64-bit state is exercised too.
        YProcessRandomStates::SetStates(start, uint64_t{start} * 0x100000001ull);
        uint32_t x = start;
        uint64_t s = uint64_t{start} * 0x100000001ull;
        for (int i = 0; i < 8; ++i)
        {
            // Three of the four draws advance the same 32-bit state, so x takes a step before each
            // of them; only NextSeed moves s.
            x = x * 214013u + 2531011u;
            ASSERT_EQ(x, YProcessRandomStates::NextState());
            x = x * 214013u + 2531011u;
            ASSERT_EQ(static_cast<int32_t>((x >> 16) & 0x7FFF), YProcessRandomStates::Next15());
            x = x * 214013u + 2531011u;
            ASSERT_EQ(((x >> 16) & 0x7FFF) / 32767.0, YProcessRandomStates::NextUnit());
            s = s * 214013u + 2531011u;
            ASSERT_EQ(s, YProcessRandomStates::NextSeed());
        }
        EXPECT_EQ(x, YProcessRandomStates::State());
        EXPECT_EQ(s, YProcessRandomStates::SeedState());
    }
}

TEST(YProcessRandomStates, SeedTakesTheTickCountAndTheLocalTime)
{
    YRandomStatesScope scope;
    using namespace std::chrono;
    const YDateTime times[] = {
        LocalTime(2024, 3, 9, 14, 5, 7, 250),
        LocalTime(1999, 12, 31, 23, 59, 59, 999),
        LocalTime(1, 1, 1, 0, 0, 0, 0),
        LocalTime(2107, 6, 30, 12, 0, 1, 1),
    };
    for (const YDateTime& time : times)
    {
        const year_month_day date{year{time.date.year}, month{time.date.month}, day{time.date.day}};
        const int64_t days =
            (sys_days{date} - sys_days{year{1} / January / 1}).count(); // 0001-01-01 is day 0
        // Microseconds since 0001-01-01, with the part below a millisecond cut off by the integer
        // division.
        const uint64_t t = (uint64_t(days) * 86400u +
                            (time.time.hour * 60u + time.time.minute) * 60u + time.time.second) *
                               1000000u +
                           time.time.microsecond / 1000u * 1000u;
        // Wraps modulo 2^64. For midnight of 0001-01-01 t is 0 and so is the product.
        const uint64_t expected = (t + 1) * (t * 0xABCDEF12u);
        YProcessRandomStates::Seed(0xCAFEu, time);
        EXPECT_EQ(0xCAFEu, YProcessRandomStates::State());
        EXPECT_EQ(expected, YProcessRandomStates::SeedState());
        EXPECT_EQ(expected, YProcessRandomStates::SeedFromLocalTime(time));
    }
}

TEST(YProcessRandomStates, ConcurrentDrawsAreNeverLostOrRepeated)
{
    YRandomStatesScope scope;
    YProcessRandomStates::SetStates(1, 1);
    constexpr int threads = 4, draws = 20000;
    // Sized before the threads start, so each thread appends to its own element and the test needs
    // no lock.
    std::vector<std::vector<uint32_t>> seen(threads);
    std::vector<std::thread> workers;
    for (int k = 0; k < threads; ++k)
    {
        workers.emplace_back(
            [&seen, k]
            {
                for (int i = 0; i < draws; ++i)
                {
                    seen[k].push_back(YProcessRandomStates::NextState());
                }
            });
    }
    for (std::thread& w : workers)
    {
        w.join();
    }
    // The set folds repeats, so a state drawn twice would leave fewer than the 80000 expected
    // values.
    std::set<uint32_t> all;
    for (const auto& v : seen)
    {
        all.insert(v.begin(), v.end());
    }
    // The first threads x draws states of the sequence, each drawn once.
    std::set<uint32_t> expected;
    uint32_t x = 1;
    for (int i = 0; i < threads * draws; ++i)
    {
        x = x * 214013u + 2531011u;
        expected.insert(x);
    }
    EXPECT_EQ(expected, all);
    EXPECT_EQ(x, YProcessRandomStates::State());
}
