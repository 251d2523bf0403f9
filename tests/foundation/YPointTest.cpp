#include <gtest/gtest.h>

#include "foundation/YPoint.h"
#include "foundation/YString.h"

namespace
{
TEST(YPoint, ReadWithCommaOrSemicolon)
{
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
} // namespace
