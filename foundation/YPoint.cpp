#include "foundation/YPoint.h"

#include "foundation/YFormat.h"
#include "foundation/YString.h"

namespace
{
bool ReadPoint(const char* format, const YString& text, YPoint& point)
{
    YFormatScanner scan(YString::FromLiteral(format), text);
    scan.ReadInt32(&point.x).ReadInt32(&point.y);
    return scan.GetCapturedCount() == 2;
}
} // namespace

YPoint YParsePoint(const YString& text)
{
    YPoint point;
    if (!ReadPoint("{0},{1}", text, point))
        ReadPoint("{0};{1}", text, point);
    return point;
}

YString YFormatPoint(int32_t x, int32_t y)
{
    return YFormat("{0.6},{1.6}").ArgInteger(x).ArgInteger(y).ToString();
}
