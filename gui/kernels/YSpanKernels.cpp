/*
 * Draws one row or one column of pixels, with the orientation settled at compile time. Both cases
 * share the clipping, expressed as a fixed coordinate and a range along the span, and differ only
 * in how the pixels are then visited.
 */
#include "gui/kernels/YSpanKernels.h"

#include <algorithm>

#include "gui/images/YBitmap.h"

template <YSpanOrientation Orientation, YColorOp Mode>
void YSpanKernel<Orientation, Mode>::Draw(YBitmap& target, int32_t a, int32_t b, int32_t c,
                                          const YColor& colour) noexcept
{
    constexpr bool Horizontal = Orientation == YSpanOrientation::Horizontal;
    YColor* pixels = target.GetPixels();
    const YRectangle& clip = target.GetClipRectangle();
    // A row y from x1 = a to x2 = c, or a column x = a from y1 = b to y2 = c.
    const int32_t at = Horizontal ? b : a;
    const int32_t from = Horizontal ? a : b;
    if (pixels == nullptr || at < (Horizontal ? clip.top : clip.left) ||
        at > (Horizontal ? clip.bottom : clip.right))
        return;
    // Ordering the ends and clamping them is one step: ends 9 and 2 in a clip from 0 to 5 give 2
    // to 5. A range wholly outside the clip comes out with first above last.
    const int32_t first = std::max(std::min(from, c), Horizontal ? clip.left : clip.top);
    const int32_t last = std::min(std::max(from, c), Horizontal ? clip.right : clip.bottom);
    if (first > last)
        return;
    const int64_t width = target.GetWidth();
    if constexpr (Horizontal)
    {
        YBlendRow<Mode>(pixels + at * width + first, int64_t(last) - first + 1, colour);
    }
    else
    {
        // Coverage is the same along the span, so the weight is worked out once, outside the loop.
        const uint32_t weight = YColorWeight(colour.alpha, 255);
        YColor* pixel = pixels + first * width + at;
        for (int32_t y = first; y <= last; ++y, pixel += width)
            YApplyColorOp<Mode>(*pixel, colour, weight);
    }
}

#define Y_KERNEL(Mode)                                                                             \
    template struct YSpanKernel<YSpanOrientation::Horizontal, YColorOp::Mode>;                     \
    template struct YSpanKernel<YSpanOrientation::Vertical, YColorOp::Mode>;
Y_FOR_EACH_COLOR_OP(Y_KERNEL)
#undef Y_KERNEL
