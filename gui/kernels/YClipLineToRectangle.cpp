#include "gui/kernels/YClipLineToRectangle.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace
{
enum : int
{
    Left = 1,
    Right = 2,
    Above = 4,
    Below = 8,
};

// a * b / c truncated toward zero, exact for any 32-bit coordinates. The
// offsets it gives keep a point between the segment's ends.
int64_t MulDiv(int64_t a, int64_t b, int64_t c) noexcept
{
    return int64_t(static_cast<__int128>(a) * b / c);
}

int OutCode(const YRectangle& r, const YPoint& p) noexcept
{
    return (p.x < r.left ? Left : 0) | (p.x > r.right ? Right : 0) | (p.y < r.top ? Above : 0) |
           (p.y > r.bottom ? Below : 0);
}
} // namespace

bool YClipLineToRectangle(const YRectangle& r, YPoint& p0, YPoint& p1) noexcept
{
    if (r.right < r.left || r.bottom < r.top)
        return false;
    if (p0.x > p1.x)
        std::swap(p0, p1);
    int code0 = OutCode(r, p0);
    int code1 = OutCode(r, p1);
    if ((code0 & code1) != 0)
        return false;
    int both = code0 | code1;
    // Only p0 can lie left of the rectangle and only p1 right of it.
    if ((both & Left) != 0)
    {
        p0.y = int32_t(p0.y +
                       MulDiv(int64_t(p1.y) - p0.y, int64_t(r.left) - p0.x, int64_t(p1.x) - p0.x));
        p0.x = r.left;
    }
    if ((both & Right) != 0)
    {
        p1.y = int32_t(p1.y -
                       MulDiv(int64_t(p1.y) - p0.y, int64_t(p1.x) - r.right, int64_t(p1.x) - p0.x));
        p1.x = r.right;
    }
    code0 = OutCode(r, p0);
    code1 = OutCode(r, p1);
    if ((code0 & code1) != 0)
        return false;
    both = code0 | code1;
    if ((both & Above) != 0)
    {
        if (p0.y < r.top)
        {
            p0.x = int32_t(
                p0.x + MulDiv(int64_t(r.top) - p0.y, int64_t(p1.x) - p0.x, int64_t(p1.y) - p0.y));
            p0.y = r.top;
        }
        else
        {
            p1.x = int32_t(
                p1.x + MulDiv(int64_t(r.top) - p1.y, int64_t(p1.x) - p0.x, int64_t(p1.y) - p0.y));
            p1.y = r.top;
        }
    }
    if ((both & Below) != 0)
    {
        if (p0.y > r.bottom)
        {
            p0.x = int32_t(p0.x - MulDiv(int64_t(p1.x) - p0.x, int64_t(p0.y) - r.bottom,
                                         int64_t(p1.y) - p0.y));
            p0.y = r.bottom;
        }
        else
        {
            p1.x = int32_t(p1.x - MulDiv(int64_t(p1.x) - p0.x, int64_t(p1.y) - r.bottom,
                                         int64_t(p1.y) - p0.y));
            p1.y = r.bottom;
        }
    }
    return true;
}

namespace
{
int OutCodeF(const YRectangleF& r, const YPointF& p) noexcept
{
    return (p.x < r.left ? Left : 0) | (p.x > r.right ? Right : 0) | (p.y < r.top ? Above : 0) |
           (p.y > r.bottom ? Below : 0);
}

bool Finite(const YPointF& p) noexcept
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}
} // namespace

bool YClipLineToRectangleF(const YRectangleF& r, YPointF& p0, YPointF& p1) noexcept
{
    if (r.left + 1e-50 >= r.right || r.top + 1e-50 >= r.bottom)
        return false;
    if (!Finite(p0) || !Finite(p1))
        return false;
    if (p0.x > p1.x)
        std::swap(p0, p1);
    int code0 = OutCodeF(r, p0);
    int code1 = OutCodeF(r, p1);
    if ((code0 & code1) != 0)
        return false;
    int both = code0 | code1;
    if ((both & Left) != 0)
    {
        p0.y = p0.y + (p1.y - p0.y) * (r.left - p0.x) / (p1.x - p0.x);
        p0.x = r.left;
    }
    if ((both & Right) != 0)
    {
        p1.y = p1.y - (p1.y - p0.y) * (p1.x - r.right) / (p1.x - p0.x);
        p1.x = r.right;
    }
    code0 = OutCodeF(r, p0);
    code1 = OutCodeF(r, p1);
    if ((code0 & code1) != 0)
        return false;
    both = code0 | code1;
    if ((both & Above) != 0)
    {
        if (p0.y < r.top)
        {
            p0.x = p0.x + (p1.x - p0.x) * (r.top - p0.y) / (p1.y - p0.y);
            p0.y = r.top;
        }
        else
        {
            p1.x = p1.x + (p1.x - p0.x) * (r.top - p1.y) / (p1.y - p0.y);
            p1.y = r.top;
        }
    }
    if ((both & Below) != 0)
    {
        if (p0.y > r.bottom)
        {
            p0.x = p0.x - (p1.x - p0.x) * (p0.y - r.bottom) / (p1.y - p0.y);
            p0.y = r.bottom;
        }
        else
        {
            p1.x = p1.x - (p1.x - p0.x) * (p1.y - r.bottom) / (p1.y - p0.y);
            p1.y = r.bottom;
        }
    }
    // Ends beyond about 1e154 on both axes overflow the products; such a
    // piece has no place to be drawn.
    return Finite(p0) && Finite(p1);
}
