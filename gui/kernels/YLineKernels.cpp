/*
 * Draws integer lines singly, from the target's pen, or as a chain. PolyLine sets the pen and
 * hands each further point to YPenLineTo, which calls the LineTo kernel and then moves the pen, so
 * each line starts where the last ended.
 */
#include "gui/kernels/YLineKernels.h"

#include "gui/images/YBitmap.h"
#include "gui/kernels/YBlendPixel.h"

template <YColorOp Mode>
void YPixelKernel<YDrawOperation::LineTo, Mode>::Draw(YBitmap& target, YPoint from, YPoint to,
                                                      const YColor& colour) noexcept
{
    YColor* pixels = target.GetPixels();
    if (pixels == nullptr)
        return;
    const int64_t width = target.GetWidth();
    YWalkIntegerLine(target.GetClipRectangle(), from, to,
                     [&](int32_t x, int32_t y, uint32_t coverage) {
                         YApplyColorOp<Mode>(pixels[y * width + x], colour,
                                             YColorWeight(colour.alpha, coverage));
                     });
}

template <YColorOp Mode>
void YPixelKernel<YDrawOperation::PolyLine, Mode>::Draw(YBitmap& target,
                                                        const YList<YPoint>& points,
                                                        const YColor& colour) noexcept
{
    if (points.IsEmpty())
        return;
    target.Pen() = points[0];
    // A point equal to the one before adds nothing: (0, 0), (5, 0), (5, 0), (5, 5) draws two
    // lines.
    for (int32_t i = 1; i < points.Count(); ++i)
        YPenLineTo<Mode>(target, points[i], colour);
}

template <YColorOp Mode>
void YPenLineTo(YBitmap& target, const YPoint& to, const YColor& colour) noexcept
{
    YPoint& pen = target.Pen();
    // Without this test a zero-length line inside the clip would still plot its one pixel at
    // coverage 255.
    if (pen == to)
        return;
    YPixelKernel<YDrawOperation::LineTo, Mode>::Draw(target, pen, to, colour);
    pen = to;
}

// The template bodies are in this source, so each mode must be instantiated here for callers
// elsewhere to link.
#define Y_KERNEL(Mode)                                                                             \
    template struct YPixelKernel<YDrawOperation::LineTo, YColorOp::Mode>;                          \
    template struct YPixelKernel<YDrawOperation::PolyLine, YColorOp::Mode>;                        \
    template void YPenLineTo<YColorOp::Mode>(YBitmap&, const YPoint&, const YColor&) noexcept;
Y_FOR_EACH_COLOR_OP(Y_KERNEL)
#undef Y_KERNEL
