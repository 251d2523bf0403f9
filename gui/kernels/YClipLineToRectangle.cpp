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

template <typename Bounds, typename Point> int OutCode(const Bounds& r, const Point& p) noexcept
{
    return (p.x < r.left ? Left : 0) | (p.x > r.right ? Right : 0) | (p.y < r.top ? Above : 0) |
           (p.y > r.bottom ? Below : 0);
}

// The clip of both precisions once its rectangle is known not to be empty:
// the ends ordered by x, moved onto the x bounds, then onto the y bounds.
// scale(a, b, c) is a * b / c in the precision's own arithmetic (Wide); each
// moved coordinate is the outer end's plus such an offset.
template <typename Wide, typename Bounds, typename Point, typename Scale>
bool ClipToBounds(const Bounds& r, Point& p0, Point& p1, Scale scale) noexcept
{
    using Coordinate = decltype(p0.x);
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
        p0.y = Coordinate(p0.y + scale(Wide(p1.y) - p0.y, Wide(r.left) - p0.x, Wide(p1.x) - p0.x));
        p0.x = r.left;
    }
    if ((both & Right) != 0)
    {
        p1.y = Coordinate(p1.y - scale(Wide(p1.y) - p0.y, Wide(p1.x) - r.right, Wide(p1.x) - p0.x));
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
            p0.x =
                Coordinate(p0.x + scale(Wide(p1.x) - p0.x, Wide(r.top) - p0.y, Wide(p1.y) - p0.y));
            p0.y = r.top;
        }
        else
        {
            p1.x =
                Coordinate(p1.x + scale(Wide(p1.x) - p0.x, Wide(r.top) - p1.y, Wide(p1.y) - p0.y));
            p1.y = r.top;
        }
    }
    if ((both & Below) != 0)
    {
        if (p0.y > r.bottom)
        {
            p0.x = Coordinate(p0.x -
                              scale(Wide(p1.x) - p0.x, Wide(p0.y) - r.bottom, Wide(p1.y) - p0.y));
            p0.y = r.bottom;
        }
        else
        {
            p1.x = Coordinate(p1.x -
                              scale(Wide(p1.x) - p0.x, Wide(p1.y) - r.bottom, Wide(p1.y) - p0.y));
            p1.y = r.bottom;
        }
    }
    return true;
}

bool Finite(const YPointF& p) noexcept
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}
} // namespace

bool YClipLineToRectangle(const YRectangle& r, YPoint& p0, YPoint& p1) noexcept
{
    if (r.right < r.left || r.bottom < r.top)
        return false;
    // Exact for any 32-bit coordinates, truncated toward zero; the offsets
    // keep a point between the segment's ends.
    return ClipToBounds<int64_t>(r, p0, p1,
                                 [](int64_t a, int64_t b, int64_t c)
                                 { return int64_t(static_cast<__int128>(a) * b / c); });
}

bool YClipLineToRectangleF(const YRectangleF& r, YPointF& p0, YPointF& p1) noexcept
{
    if (r.left + 1e-50 >= r.right || r.top + 1e-50 >= r.bottom)
        return false;
    if (!Finite(p0) || !Finite(p1))
        return false;
    const bool inside =
        ClipToBounds<double>(r, p0, p1, [](double a, double b, double c) { return a * b / c; });
    // Ends beyond about 1e154 on both axes overflow the products; such a
    // piece has no place to be drawn.
    return inside && Finite(p0) && Finite(p1);
}
