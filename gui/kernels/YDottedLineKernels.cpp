/*
 * Draws a line in two alternating colours through a callback to YWalkIntegerLine, which does the
 * clipping and the walk. The colour depends on the pixel's position alone, so the pattern stays
 * fixed to the target wherever a line starts.
 */
#include "gui/kernels/YDottedLineKernels.h"

#include <cstdint>

#include "gui/images/YBitmap.h"
#include "gui/kernels/YBlendPixel.h"
#include "gui/kernels/YLineKernels.h"

template <YColorOp Mode>
void YPixelKernel<YDrawOperation::DottedLineTo, Mode>::Draw(YBitmap& target, YPoint from, YPoint to,
                                                            const YColor& first,
                                                            const YColor& second) noexcept
{
    YColor* pixels = target.GetPixels();
    if (pixels == nullptr)
        return;
    const int64_t width = target.GetWidth();
    // The integer line's walk: the same pixels, every one at its colour's
    // full alpha instead of its coverage.
    YWalkIntegerLine(target.GetClipRectangle(), from, to,
                     [&](int32_t x, int32_t y, uint32_t)
                     {
                         // The 64-bit sum cannot overflow. Pixel (3, 4) gives 7 & 1 = 1 and takes
                         // the second colour.
                         const YColor& colour = ((int64_t(x) + y) & 1) == 0 ? first : second;
                         YApplyColorOp<Mode>(pixels[y * width + x], colour, colour.alpha);
                     });
}

#define Y_KERNEL(Mode) template struct YPixelKernel<YDrawOperation::DottedLineTo, YColorOp::Mode>;
Y_FOR_EACH_COLOR_OP(Y_KERNEL)
#undef Y_KERNEL
