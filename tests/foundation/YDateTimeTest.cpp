/*
 * Tests a date and time record against the standard library's calendar: day and second counts from
 * 0001-01-01, the text form in both directions, and conversion from Unix time and the system
 * clock. Small helpers fill records and compare them field by field. The record's counts start at
 * year 1 and Unix time at 1970, and UnixEpochDay converts between the two. One test changes the
 * process's TZ variable and has to put it back before it ends.
 */
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string>

#include "foundation/YDateTime.h"
#include "foundation/YException.h"
#include "tests/foundation/TestStrings.h"

namespace
{
using namespace std::chrono;

// Days from 0001-01-01 to the date by the standard library's proleptic Gregorian calendar.
int64_t ReferenceDayNumber(int y, unsigned m, unsigned d)
{
    // Both operands count from 1970, so year 1 is a large negative number; the subtraction moves
    // the origin and gives 0 for 0001-01-01 and 719162 for 1970-01-01.
    return (sys_days{year{y} / month{m} / day{d}} - sys_days{year{1} / January / 1}).count();
}

// Days from 0001-01-01 to 1970-01-01.
const int64_t UnixEpochDay = ReferenceDayNumber(1970, 1, 1);

YDate Date(int16_t y, uint8_t m, uint8_t d)
{
    YDate date;
    date.year = y;
    date.month = m;
    date.day = d;
    return date;
}

YDateTime DateTime(int16_t y, uint8_t mo, uint8_t d, uint8_t h, uint8_t mi, uint8_t s,
                   uint32_t us = 0)
{
    YDateTime t;
    t.date = Date(y, mo, d);
    t.time.hour = h;
    t.time.minute = mi;
    t.time.second = s;
    t.time.microsecond = us;
    return t;
}

void ExpectDateTime(const YDateTime& t, int y, int mo, int d, int h, int mi, int s, uint32_t us)
{
    EXPECT_EQ(t.date.year, y);
    EXPECT_EQ(t.date.month, mo);
    EXPECT_EQ(t.date.day, d);
    EXPECT_EQ(t.time.hour, h);
    EXPECT_EQ(t.time.minute, mi);
    EXPECT_EQ(t.time.second, s);
    EXPECT_EQ(t.time.microsecond, us);
}

TEST(YDateTimeRecord, ANewRecordIsTheStartOf1980)
{
    ExpectDateTime(YDateTime(), 1980, 1, 1, 0, 0, 0, 0);
}

TEST(YDateTimeDays, DayNumbersMatchTheStandardCalendar)
{
    // Every day of years around the Gregorian rules' special cases.
    for (int y : {1,    2,    3,    4,    5,    99,   100,  101,  399,  400,  401,  1582, 1600,
                  1700, 1800, 1900, 1970, 1999, 2000, 2001, 2024, 2100, 2400, 9999, 32767})
    {
        for (unsigned m = 1; m <= 12; ++m)
        {
            // The new variable hides the name last within its own initializer, so the calendar's
            // last has to be qualified.
            unsigned last = static_cast<unsigned>((year{y} / month{m} / std::chrono::last).day());
            for (unsigned d = 1; d <= last; ++d)
            {
                ASSERT_EQ(
                    Date(static_cast<int16_t>(y), static_cast<uint8_t>(m), static_cast<uint8_t>(d))
                        .ToDayNumber(),
                    ReferenceDayNumber(y, m, d))
                    << y << "-" << m << "-" << d;
            }
        }
    }
}

TEST(YDateTimeDays, DifferencesAcrossFebruary)
{
    // 1900 is divisible by 100 but not by 400, so 1 March follows the 28th directly; 2000 is
    // divisible by 400 and has a 29th.
    EXPECT_EQ(Date(1900, 3, 1).ToDayNumber() - Date(1900, 2, 28).ToDayNumber(), 1);
    EXPECT_EQ(Date(2000, 3, 1).ToDayNumber() - Date(2000, 2, 28).ToDayNumber(), 2);
    EXPECT_EQ(Date(1, 1, 1).ToDayNumber(), 0);
}

TEST(YDateTimeDays, MonthsOutsideTheYearAreClamped)
{
    EXPECT_EQ(Date(2024, 13, 1).ToDayNumber(), Date(2024, 12, 1).ToDayNumber());
    EXPECT_EQ(Date(2024, 0, 1).ToDayNumber(), Date(2024, 1, 1).ToDayNumber());
    // A month byte above 127 is a negative month and counts as 1.
    EXPECT_EQ(Date(2024, 200, 1).ToDayNumber(), Date(2024, 1, 1).ToDayNumber());
}

TEST(YDateTimeSeconds, CountFromTheFirstDayOfYearOne)
{
    // 2000-01-01 is day 730119, and 730119 * 86400 + 1 = 63082281601.
    EXPECT_EQ(DateTime(2000, 1, 1, 0, 0, 1).ToSeconds(), 63082281601LL);
    EXPECT_EQ(DateTime(2000, 1, 1, 0, 0, 1).ToSeconds(),
              ReferenceDayNumber(2000, 1, 1) * 86400 + 1);
    EXPECT_EQ(DateTime(1, 1, 1, 0, 0, 0).ToSeconds(), 0);
    // Microseconds are left out.
    EXPECT_EQ(DateTime(2024, 3, 9, 14, 5, 7, 999999).ToSeconds(),
              ReferenceDayNumber(2024, 3, 9) * 86400 + (14 * 60 + 5) * 60 + 7);
}

TEST(YDateTimeText, WritesTheOneTextForm)
{
    EXPECT_EQ(Ascii(DateTime(2024, 3, 9, 14, 5, 7).ToText()), "2024-03-09 14:05:07");
    EXPECT_EQ(Ascii(DateTime(987, 12, 31, 0, 0, 0).ToText()), "0987-12-31 00:00:00");
    // Microseconds are written as a plain number without leading zeros: 25 gives ".25", not
    // ".000025".
    EXPECT_EQ(Ascii(DateTime(2024, 3, 9, 14, 5, 7, 25).time.ToText(true)), "14:05:07.25");
    EXPECT_EQ(Ascii(DateTime(2024, 3, 9, 14, 5, 7, 25).time.ToText(false)), "14:05:07");
    EXPECT_EQ(Ascii(Date(2024, 3, 9).ToText()), "2024-03-09");
}

struct ReadCase
{
    const char* text;
    int y, mo, d, h, mi, s;
    uint32_t us;
};

TEST(YDateTimeText, ReadsTheTextFormBack)
{
    // The part after the point is read as a count of microseconds, so ".25" gives 25 and ".250000"
    // gives 250000. Fields are not range-checked: month 13 and second 99 are stored as read. In
    // "2024-03 14" no day is given, so it stays 1, and the 14 after the space is the hour.
    const ReadCase cases[] = {
        {"2024-03-09 14:05:07", 2024, 3, 9, 14, 5, 7, 0},
        {"  2024-03-09 14:05:07  ", 2024, 3, 9, 14, 5, 7, 0},
        {"2024-03-09 14:05:07.250000", 2024, 3, 9, 14, 5, 7, 250000},
        {"2024-03-09 14:05:07.25", 2024, 3, 9, 14, 5, 7, 25},
        {"2024-03-09 7:5:3", 2024, 3, 9, 7, 5, 3, 0},
        {"x y", 1980, 1, 1, 0, 0, 0, 0}, // unreadable fields keep the record's values
        {"2024-13-40 25:61:99", 2024, 13, 40, 25, 61, 99, 0},
        {"2024-03 14", 2024, 3, 1, 14, 0, 0, 0},
    };
    for (const ReadCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        ExpectDateTime(YDateTime(YString::FromLiteral(c.text)), c.y, c.mo, c.d, c.h, c.mi, c.s,
                       c.us);
    }
}

TEST(YDateTimeText, ATextWithoutASpaceIsRejected)
{
    // Blanks around the text do not count as the separator, so three spaces are rejected like an
    // empty text.
    for (const char* text : {"2024-03-09", "", "   ", "\t2024-03-09\n"})
    {
        try
        {
            YDateTime t{YString::FromLiteral(text)};
            ADD_FAILURE() << "no exception for \"" << text << "\"";
        }
        catch (const YException& e)
        {
            EXPECT_EQ(Ascii(e.GetMessage()), "Invalid datetime format.");
        }
    }
}

TEST(YDateTimeText, RoundTripsThroughText)
{
    for (int64_t day = 0; day < 3000000; day += 9973)
    {
        // The time of day varies with the date: day 9973 gets 02:46:13. Days before UnixEpochDay
        // give negative Unix times, so the loop covers both sides of 1970.
        YDateTime t = YDateTime::FromUnixTime((day - UnixEpochDay) * 86400 + day % 86400, 0, false);
        YDateTime back(t.ToText());
        EXPECT_EQ(back.ToSeconds(), t.ToSeconds()) << Ascii(t.ToText());
    }
}

TEST(YDateTimeClock, UnixTimesBecomeCalendarFields)
{
    // 2024-03-09 14:05:07.789123456 UTC.
    int64_t seconds =
        (ReferenceDayNumber(2024, 3, 9) - UnixEpochDay) * 86400 + 14 * 3600 + 5 * 60 + 7;
    ExpectDateTime(YDateTime::FromUnixTime(seconds, 789123456, false), 2024, 3, 9, 14, 5, 7,
                   789000);
    ExpectDateTime(YDateTime::FromUnixTime(0, 0, false), 1970, 1, 1, 0, 0, 0, 0);
    // Nanoseconds are cut to whole milliseconds, not rounded: rounding 999999999 up would carry
    // this time into 1970.
    ExpectDateTime(YDateTime::FromUnixTime(-1, 999999999, false), 1969, 12, 31, 23, 59, 59, 999000);
}

TEST(YDateTimeClock, LocalTimeFollowsTheTimeZone)
{
    const char* saved = std::getenv("TZ");
    // Copied because a later setenv may overwrite the storage that getenv points to.
    std::string restore = saved != nullptr ? saved : "";
    // Five hours west of UTC, no daylight saving.
    setenv("TZ", "EST5", 1);
    tzset();
    // 03:34:56 UTC less five hours is 22:34:56 on the day before, so the date has to change along
    // with the hour.
    int64_t seconds =
        (ReferenceDayNumber(2024, 3, 9) - UnixEpochDay) * 86400 + 3 * 3600 + 34 * 60 + 56;
    ExpectDateTime(YDateTime::FromUnixTime(seconds, 789000000, true), 2024, 3, 8, 22, 34, 56,
                   789000);
    // An empty TZ is a setting of its own, so a variable that was not set before is removed rather
    // than set to "".
    if (saved != nullptr)
        setenv("TZ", restore.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(YDateTimeClock, SystemTimeIsTheClockNowInUTC)
{
    // ToSeconds leaves out the fraction, so the bounds are floored too; an unfloored lower bound
    // could lie above a correct result.
    auto before = floor<seconds>(system_clock::now());
    YDateTime now = YDateTime::GetSystemTime();
    auto after = floor<seconds>(system_clock::now());
    int64_t unixSeconds = now.ToSeconds() - UnixEpochDay * 86400;
    EXPECT_GE(unixSeconds, before.time_since_epoch().count());
    EXPECT_LE(unixSeconds, after.time_since_epoch().count());
    EXPECT_EQ(now.time.microsecond % 1000, 0u);
    EXPECT_LT(now.time.microsecond, 1000000u);
}

TEST(YDateTimeClock, LocalTimeDiffersFromUTCByTheZoneOffset)
{
    YDateTime utc = YDateTime::GetSystemTime();
    YDateTime local = YDateTime::GetLocalTime();
    std::time_t t = std::time(nullptr);
    std::tm parts{};
    localtime_r(&t, &parts);
    // The three clock readings happen one after another and may fall into different seconds, hence
    // the tolerance of 2 instead of an exact match with tm_gmtoff.
    int64_t offset = local.ToSeconds() - utc.ToSeconds() - parts.tm_gmtoff;
    EXPECT_LE(offset < 0 ? -offset : offset, 2);
}
} // namespace
