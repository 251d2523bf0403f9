/*
 * Draws fractional lines. YPenLineToF checks the end point, draws from the target's pen through
 * the LineToF kernel and then moves the pen; the kernel leaves clipping and splat weights to
 * YWalkFractionalLine and combines the pixels it is handed.
 */
#include "gui/kernels/YFractionalLineKernels.h"

#include "gui/images/YBitmap.h"
#include "gui/kernels/YBlendPixel.h"

template <YColorOp Mode>
void YPixelKernel<YDrawOperation::LineToF, Mode>::Draw(YBitmap& target, YPointF& from, YPointF& to,
                                                       const YColor& colour) noexcept
{
    YColor* pixels = target.GetPixels();
    if (pixels == nullptr)
        return;
    const int64_t width = target.GetWidth();
    YWalkFractionalLine(target.GetClipRectangle(), from, to,
                        [&](int32_t x, int32_t y, uint32_t weight) {
                            YApplyColorOp<Mode>(pixels[y * width + x], colour,
                                                YColorWeight(colour.alpha, weight));
                        });
}

template <YColorOp Mode>
void YPenLineToF(YBitmap& target, const YPointF& to, const YColor& colour) noexcept
{
    // Tested first: comparisons with NaN are false, so the distance test below would let one
    // through into the pen.
    if (!std::isfinite(to.x) || !std::isfinite(to.y))
        return;
    YPointF& pen = target.PenF();
    if (std::fabs(pen.x - to.x) < 1e-50 && std::fabs(pen.y - to.y) < 1e-50)
        return;
    // Draw clips its points in place; copies keep the pen and the caller's point at their
    // unclipped positions.
    YPointF from = pen;
    YPointF end = to;
    YPixelKernel<YDrawOperation::LineToF, Mode>::Draw(target, from, end, colour);
    pen = to;
}

#define Y_KERNEL(Mode)                                                                             \
    template struct YPixelKernel<YDrawOperation::LineToF, YColorOp::Mode>;                         \
    template void YPenLineToF<YColorOp::Mode>(YBitmap&, const YPointF&, const YColor&) noexcept;
Y_FOR_EACH_COLOR_OP(Y_KERNEL)
#undef Y_KERNEL
