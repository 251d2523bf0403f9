#include "gui/kernels/YAlphaMaskKernels.h"

#include <algorithm>

#include "gui/images/YAlphaMask.h"
#include "gui/images/YBitmap.h"
#include "gui/kernels/YBitBltKernels.h"
#include "gui/kernels/YBlendPixel.h"

namespace
{
// Mask columns first to last of mask row my into the target pixels from to
// on, a tile at a time: a uniform tile gives its whole stretch one weight.
template <YColorOp Mode>
void BlendMaskRow(YColor* to, const YAlphaMask& mask, int32_t my, int32_t first, int32_t last,
                  const YColor& colour, uint8_t flip) noexcept
{
    constexpr int32_t Size = YAlphaMaskTile::Size;
    const YAlphaMaskTile* tiles = mask.GetTiles() + int64_t(my / Size) * mask.GetTilesAcross();
    const int32_t inTile = (my % Size) * Size;
    for (int32_t mx = first; mx <= last;)
    {
        const YAlphaMaskTile& tile = tiles[mx / Size];
        const int32_t end = std::min(last, mx - mx % Size + Size - 1);
        if (tile.block != nullptr)
        {
            const uint8_t* coverage = tile.block + inTile + mx % Size;
            for (; mx <= end; ++mx)
                YApplyColorOp<Mode>(*to++, colour,
                                    YColorWeight(colour.alpha, uint8_t(*coverage++ ^ flip)));
        }
        else
        {
            const uint32_t weight = YColorWeight(colour.alpha, uint8_t(tile.value ^ flip));
            for (; mx <= end; ++mx)
                YApplyColorOp<Mode>(*to++, colour, weight);
        }
    }
}
} // namespace

template <YColorOp Mode>
void YPixelKernel<YDrawOperation::AlphaMask, Mode>::Draw(YBitmap& target, YRectangle& r,
                                                         const YAlphaMask& mask, YPoint maskPoint,
                                                         const YColor& colour,
                                                         bool inverted) noexcept
{
    if (target.GetPixels() == nullptr ||
        !YClipBitBlt(r, maskPoint, target.GetClipRectangle(), mask.GetWidth(), mask.GetHeight()))
        return;
    // 255 - k is k with every bit turned.
    const uint8_t flip = inverted ? 255 : 0;
    const int64_t width = target.GetWidth();
    const int32_t mx0 = maskPoint.x;
    const int32_t my0 = maskPoint.y;
    const int32_t mx1 = mx0 + (r.right - r.left);
    const int32_t my1 = my0 + (r.bottom - r.top);
    YColor* pixels = target.GetPixels();
    const YList<YAlphaMaskSpan>* spans = mask.GetSpans();
    if (spans == nullptr)
    {
        for (int32_t y = r.top; y <= r.bottom; ++y)
            BlendMaskRow<Mode>(pixels + y * width + r.left, mask, my0 + (y - r.top), mx0, mx1,
                               colour, flip);
        return;
    }
    for (const YAlphaMaskSpan& span : *spans)
    {
        if (span.y < my0)
            continue;
        if (span.y > my1)
            break;
        const int32_t first = std::max(span.first, mx0);
        const int32_t last = std::min(span.last, mx1);
        if (first > last)
            continue;
        const int64_t y = int64_t(span.y) - my0 + r.top;
        BlendMaskRow<Mode>(pixels + y * width + (int64_t(first) - mx0 + r.left), mask, span.y,
                           first, last, colour, flip);
    }
}

#define Y_KERNEL(Mode) template struct YPixelKernel<YDrawOperation::AlphaMask, YColorOp::Mode>;
Y_FOR_EACH_COLOR_OP(Y_KERNEL)
#undef Y_KERNEL
