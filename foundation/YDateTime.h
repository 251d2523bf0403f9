#pragma once

#include <cstdint>

#include "foundation/YString.h"

// A time of day. No field is checked against the clock: values are kept as read.
struct YTime
{
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    uint32_t microsecond = 0;

    // "14:05:07", or "14:05:07.25" with the microsecond count as a plain number.
    YString ToText(bool withMicroseconds) const;
    // Reads the text form back; fields that do not match leave their values at 0.
    static YTime FromText(const YString& text);
};

// A date of the Gregorian calendar, extended backwards before its introduction.
// No field is checked against the calendar.
struct YDate
{
    int16_t year = 1980;
    uint8_t month = 1;
    uint8_t day = 1;

    // Days since 0001-01-01 (day 0). Months below 1 count as 1 and above 12 as 12.
    int32_t ToDayNumber() const;
    // "2024-03-09".
    YString ToText() const;
    // Reads the text form back from 1980-01-01: a field without digits becomes 0
    // and leaves the later fields as they were.
    static YDate FromText(const YString& text);
};

// A date and time of day, 1980-01-01 00:00:00 when new.
struct YDateTime
{
    YTime time;
    YDate date;

    YDateTime() = default;
    // Reads "2024-03-09 14:05:07" (leading and trailing white space ignored);
    // throws "Invalid datetime format." when the text has no space.
    explicit YDateTime(const YString& text);

    // The clock now, in UTC or in the local time zone, to the millisecond.
    static YDateTime GetSystemTime();
    static YDateTime GetLocalTime();
    // A moment in seconds and nanoseconds since 1970-01-01 00:00:00 UTC, as UTC or
    // as local time; the microseconds hold whole milliseconds.
    static YDateTime FromUnixTime(int64_t seconds, int32_t nanoseconds, bool local);

    // Seconds since 0001-01-01 00:00:00, microseconds left out.
    int64_t ToSeconds() const;
    // "2024-03-09 14:05:07".
    YString ToText() const;
};
