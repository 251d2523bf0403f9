/*
 * Checks the text form of a point in both directions: what the parser makes of complete and broken
 * texts, and that formatted points parse back unchanged.
 */
#include <gtest/gtest.h>

#include "foundation/YPoint.h"
#include "foundation/YString.h"
#include "tests/foundation/TestStrings.h"

namespace
{
TEST(YPoint, ReadWithCommaOrSemicolon)
{
    // A bad x loses y as well: "x;7" gives 0 and 0. An x that is too large stops at 2147483647.
    const struct
    {
        const char* text;
        YPoint point;
    } cases[] = {
        {"12,34", {12, 34}}, {"12;34", {12, 34}}, {"-5,x", {-5, 0}},
        {"", {0, 0}},        {"x;7", {0, 0}},     {"70000000000,1", {2147483647, 1}},
    };
    for (const auto& c : cases)
    {
        YPoint p = YParsePoint(YString::FromAnsi(c.text));
        EXPECT_EQ(p.x, c.point.x) << c.text;
        EXPECT_EQ(p.y, c.point.y) << c.text;
    }
}
TEST(YPoint, FormattedPointsReadBack)
{
    const YPoint points[] = {{800, 600}, {-5, 0}, {2147483647, -2147483647 - 1}};
    for (const YPoint& p : points)
    {
        YString text = YFormatPoint(p.x, p.y);
        EXPECT_EQ(YParsePoint(text), p) << Ascii(text);
    }
    EXPECT_EQ(Ascii(YFormatPoint(800, -600)), "800,-600");
}
} // namespace
