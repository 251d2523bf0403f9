// The rectangles of the bitmap drawer: outlines, fills and two-colour
// gradients.

#include <algorithm>

#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/images/YBitmap.h"
#include "gui/kernels/YRectangleKernels.h"
#include "vector/YImage32.h"

void YDrawerToYBitmap::Rectangle(YRectangle rectangle, const YColor& colour, YColorOp op)
{
    // Copy and opaque Alphablend would go to the system's pen on a target
    // with a system bitmap; no target has one here.
    GuardedShape("YDrawerToYBitmap::Rectangle", [&, copy = colour](YBitmap& target)
                 { YDrawWithColorOp<YDrawOperation::Rectangle>(op, target, rectangle, copy); });
}

void YDrawerToYBitmap::FillRectangle(YRectangle rectangle, const YColor& colour, YColorOp op)
{
    GuardedShape(
        "YDrawerToYBitmap::FillRectangle",
        [&, copy = colour](YBitmap& target) mutable
        {
            // An opaque fill stores the colour's bytes as they are, alpha
            // included, where the blend would lose a level.
            if (op != YColorOp::Copy && (op != YColorOp::Alphablend || copy.alpha != 255))
            {
                YDrawWithColorOp<YDrawOperation::FillRectangle>(op, target, rectangle, copy);
                return;
            }
            const YRectangle& clip = target.GetClipRectangle();
            const int32_t left = std::max(rectangle.left, clip.left);
            const int32_t top = std::max(rectangle.top, clip.top);
            const int32_t right = std::min(rectangle.right, clip.right);
            const int32_t bottom = std::min(rectangle.bottom, clip.bottom);
            if (right < left || bottom < top)
                return;
            const int64_t width = target.GetWidth();
            YImageSet32(reinterpret_cast<const uint8_t*>(&copy),
                        reinterpret_cast<uint8_t*>(target.GetPixels() + top * width + left),
                        int32_t(width * 4), YImageSize{right - left + 1, bottom - top + 1});
        });
}

void YDrawerToYBitmap::FillRectangleGradient(YRectangle r, const YColor& first, const YColor& last,
                                             int32_t direction, YColorOp op)
{
    YRunGuarded("YDrawerToYBitmap::FillRectangleGradient",
                [&]
                {
                    if (r.IsEmpty())
                        return;
                    // 1 runs the colours along x, one column at a time, every
                    // other direction along y. 64 bits: a rectangle may span
                    // the whole coordinate range.
                    const bool alongX = direction == 1;
                    const int64_t from = alongX ? r.left : r.top;
                    const int64_t to = alongX ? r.right : r.bottom;
                    const int64_t span = std::max<int64_t>(to - from, 1);
                    const YColor a = first;
                    const YColor b = last;
                    auto mix = [](uint8_t x, uint8_t y, int64_t t)
                    { return uint8_t((y * t + x * (255 - t)) >> 8); };
                    for (int64_t i = from; i <= to; ++i)
                    {
                        const int64_t t = (i - from) * 255 / span;
                        const YColor colour{mix(a.blue, b.blue, t), mix(a.green, b.green, t),
                                            mix(a.red, b.red, t), mix(a.alpha, b.alpha, t)};
                        const int32_t at = int32_t(i);
                        // Through the virtual fill, so a derived drawer's is used.
                        FillRectangle(alongX ? YRectangle{at, r.top, at, r.bottom}
                                             : YRectangle{r.left, at, r.right, at},
                                      colour, op);
                    }
                });
}
