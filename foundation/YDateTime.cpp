#include "foundation/YDateTime.h"

#include <ctime>
#include <time.h>

#include "foundation/YException.h"
#include "foundation/YFormat.h"

namespace
{
constexpr int32_t DaysBeforeMonth[2][13] = {
    {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
    {0, 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335},
};

bool IsLeapYear(int32_t year)
{
    return year >= 1 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}
} // namespace

YString YTime::ToText(bool withMicroseconds) const
{
    if (!withMicroseconds)
        return YFormat("{0:02}:{1:02}:{2:02}")
            .ArgInteger(hour)
            .ArgInteger(minute)
            .ArgInteger(second)
            .ToString();
    return YFormat("{0:02}:{1:02}:{2:02}.{3}")
        .ArgInteger(hour)
        .ArgInteger(minute)
        .ArgInteger(second)
        .ArgUnsigned(microsecond)
        .ToString();
}

YTime YTime::FromText(const YString& text)
{
    YTime t;
    YFormatScanner("{0:02}:{1:02}:{2:02}.{3}", text)
        .ReadByte(&t.hour)
        .ReadByte(&t.minute)
        .ReadByte(&t.second)
        .ReadInt32(&t.microsecond);
    return t;
}

int32_t YDate::ToDayNumber() const
{
    int32_t m = static_cast<int8_t>(month);
    m = m < 1 ? 1 : (m > 12 ? 12 : m);
    int32_t y = year;
    // Divisions cut towards zero, as the count before the year 1 expects.
    return 365 * y + (y - 1) / 4 - (y - 1) / 100 + (y - 1) / 400 +
           DaysBeforeMonth[IsLeapYear(y) ? 1 : 0][m] + day - 366;
}

YString YDate::ToText() const
{
    return YFormat("{0:04}-{1:02}-{2:02}")
        .ArgInteger(year)
        .ArgInteger(month)
        .ArgInteger(day)
        .ToString();
}

YDate YDate::FromText(const YString& text)
{
    YDate d;
    YFormatScanner("{0:04}-{1:02}-{2:02}", text)
        .ReadInt16(&d.year)
        .ReadByte(&d.month)
        .ReadByte(&d.day);
    return d;
}

YDateTime::YDateTime(const YString& text)
{
    YString trimmed(text);
    trimmed.Trim();
    int32_t space = 0;
    while (space < trimmed.Length() && trimmed.CharAt(space) != u' ')
        ++space;
    if (space == trimmed.Length())
        throw YException("Invalid datetime format.");
    date = YDate::FromText(trimmed.Mid(0, space));
    time = YTime::FromText(trimmed.Mid(space + 1, trimmed.Length()));
}

YDateTime YDateTime::FromUnixTime(int64_t seconds, int32_t nanoseconds, bool local)
{
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm parts{};
    if (local)
        localtime_r(&t, &parts);
    else
        gmtime_r(&t, &parts);
    YDateTime result;
    result.date.year = static_cast<int16_t>(parts.tm_year + 1900);
    result.date.month = static_cast<uint8_t>(parts.tm_mon + 1);
    result.date.day = static_cast<uint8_t>(parts.tm_mday);
    result.time.hour = static_cast<uint8_t>(parts.tm_hour);
    result.time.minute = static_cast<uint8_t>(parts.tm_min);
    // A leap second (60) is kept as the clock gives it.
    result.time.second = static_cast<uint8_t>(parts.tm_sec);
    result.time.microsecond = static_cast<uint32_t>(nanoseconds / 1000000) * 1000;
    return result;
}

namespace
{
YDateTime Now(bool local)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return YDateTime::FromUnixTime(now.tv_sec, static_cast<int32_t>(now.tv_nsec), local);
}
} // namespace

YDateTime YDateTime::GetSystemTime()
{
    return Now(false);
}

YDateTime YDateTime::GetLocalTime()
{
    return Now(true);
}

int64_t YDateTime::ToSeconds() const
{
    return (static_cast<int64_t>(time.hour) * 60 + time.minute) * 60 + time.second +
           static_cast<int64_t>(date.ToDayNumber()) * 86400;
}

YString YDateTime::ToText() const
{
    YString text = date.ToText();
    text.AppendAnsi(" ");
    text.Append(time.ToText(false));
    return text;
}
