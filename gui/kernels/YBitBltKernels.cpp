/*
 * Copies a source area onto a target at equal size in two steps: the rectangle and source point
 * are first cut to what both sides can supply, then rows are combined one by one. The row loop
 * tests no bounds itself, so it relies on that clipping having run first.
 */
#include "gui/kernels/YBitBltKernels.h"

#include <algorithm>

#include "gui/images/YBitmap.h"
#include "gui/kernels/YBlendRows.h"

bool YClipBitBlt(YRectangle& r, YPoint& sourcePoint, const YRectangle& clip, int32_t sourceWidth,
                 int32_t sourceHeight) noexcept
{
    // 64-bit steps: a far-away rectangle or source point must not overflow.
    int64_t left = r.left;
    int64_t top = r.top;
    int64_t right = r.right;
    int64_t bottom = r.bottom;
    int64_t sx = sourcePoint.x;
    int64_t sy = sourcePoint.y;
    bool inside = left <= right && top <= bottom;
    if (inside)
    {
        if (left < clip.left)
        {
            sx += clip.left - left;
            left = clip.left;
        }
        if (top < clip.top)
        {
            sy += clip.top - top;
            top = clip.top;
        }
        if (sx < 0)
        {
            // sx is negative here, so subtracting it moves left rightwards: sx = -3 with left = 10
            // starts at column 13 and source column 0.
            left -= sx;
            sx = 0;
        }
        if (sy < 0)
        {
            top -= sy;
            sy = 0;
        }
        right = std::min<int64_t>(right, clip.right);
        bottom = std::min<int64_t>(bottom, clip.bottom);
        // right - left + sx is the last source column read. With width 10, sx 4, left 20 and right
        // 30 it is 14, so right becomes 25 and source columns 4 to 9 remain; an sx at or past the
        // width leaves right below left.
        if (right - left + sx >= sourceWidth)
            right = sourceWidth - sx + left - 1;
        if (bottom - top + sy >= sourceHeight)
            bottom = sourceHeight - sy + top - 1;
        inside = left <= right && top <= bottom;
    }
    if (!inside)
    {
        r = YRectangle();
        return false;
    }
    // The cuts only shrink the rectangle, so its edges still fit 32 bits.
    r = YRectangle{int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)};
    sourcePoint = YPoint{int32_t(sx), int32_t(sy)};
    return true;
}

template <YColorOp Mode>
void YPixelKernel<YDrawOperation::BitBlt, Mode>::Draw(YBitmap& target, YRectangle& r,
                                                      const YBitmap& source, YPoint sourcePoint,
                                                      const YColor& colour) noexcept
{
    if (target.GetPixels() == nullptr || source.GetPixels() == nullptr ||
        !YClipBitBlt(r, sourcePoint, target.GetClipRectangle(), source.GetWidth(),
                     source.GetHeight()))
        return;
    const uint32_t alpha = colour.alpha;
    const int32_t width = r.right - r.left + 1;
    const YColor* from =
        source.GetPixels() + int64_t(sourcePoint.y) * source.GetWidth() + sourcePoint.x;
    YColor* to = target.GetPixels() + int64_t(r.top) * target.GetWidth() + r.left;
    for (int32_t y = r.top; y <= r.bottom; ++y)
    {
        YBlendSourceRow<Mode>(to, from, width, alpha);
        from += source.GetWidth();
        to += target.GetWidth();
    }
}

#define Y_KERNEL(Mode) template struct YPixelKernel<YDrawOperation::BitBlt, YColorOp::Mode>;
Y_FOR_EACH_COLOR_OP(Y_KERNEL)
#undef Y_KERNEL
