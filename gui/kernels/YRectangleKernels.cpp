/*
 * Draws a rectangle's outline as four spans, or fills its interior row by row. The outline leaves
 * clipping to the span kernels, while the fill clips the rectangle itself and then blends whole
 * rows without further tests.
 */
#include "gui/kernels/YRectangleKernels.h"

#include <algorithm>

#include "gui/images/YBitmap.h"
#include "gui/kernels/YSpanKernels.h"

template <YColorOp Mode>
void YPixelKernel<YDrawOperation::Rectangle, Mode>::Draw(YBitmap& target, const YRectangle& r,
                                                         const YColor& colour) noexcept
{
    using Row = YSpanKernel<YSpanOrientation::Horizontal, Mode>;
    using Column = YSpanKernel<YSpanOrientation::Vertical, Mode>;
    Row::Draw(target, r.left, r.top, r.right, colour);
    Row::Draw(target, r.left, r.bottom, r.right, colour);
    // 64 bits: corners at both ends of the range must not overflow the test.
    const int32_t upper = std::min(r.top, r.bottom);
    const int32_t lower = std::max(r.top, r.bottom);
    // Rows 3 and 4 differ by 1 and have none between them. Without this return the columns would
    // run from 4 to 3, which the span kernel accepts in either order, and the corners would be
    // blended again.
    if (int64_t(lower) - upper < 2)
        return;
    Column::Draw(target, r.left, upper + 1, lower - 1, colour);
    Column::Draw(target, r.right, upper + 1, lower - 1, colour);
}

template <YColorOp Mode>
void YPixelKernel<YDrawOperation::FillRectangle, Mode>::Draw(YBitmap& target, YRectangle& r,
                                                             const YColor& colour) noexcept
{
    const YRectangle& clip = target.GetClipRectangle();
    r.left = std::max(r.left, clip.left);
    r.top = std::max(r.top, clip.top);
    r.right = std::min(r.right, clip.right);
    r.bottom = std::min(r.bottom, clip.bottom);
    // Tested after the cut, so a rectangle wholly outside the clip also stops here, before any
    // pixel address is formed.
    if (target.GetPixels() == nullptr || r.IsEmpty())
        return;
    const int64_t width = target.GetWidth();
    YColor* row = target.GetPixels() + r.top * width + r.left;
    // Both ends are included: columns 2 to 5 are 4 pixels.
    const int64_t count = int64_t(r.right) - r.left + 1;
    for (int32_t y = r.top; y <= r.bottom; ++y, row += width)
        YBlendRow<Mode>(row, count, colour);
}

#define Y_KERNEL(Mode)                                                                             \
    template struct YPixelKernel<YDrawOperation::Rectangle, YColorOp::Mode>;                       \
    template struct YPixelKernel<YDrawOperation::FillRectangle, YColorOp::Mode>;
Y_FOR_EACH_COLOR_OP(Y_KERNEL)
#undef Y_KERNEL
