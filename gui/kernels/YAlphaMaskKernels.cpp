#include "gui/kernels/YAlphaMaskKernels.h"

#include <algorithm>

#include "gui/images/YAlphaMask.h"
#include "gui/images/YBitmap.h"
#include "gui/kernels/YBitBltKernels.h"
#include "gui/kernels/YBlendRows.h"

namespace
{
// Mask columns first to last of mask rows my to my + rows - 1 (rows of one
// band of tiles) into the target pixels from to on, rowStep apart, a tile at
// a time: a uniform tile gives its whole stretch one weight. With onlyCovered
// the pixels of coverage 0 are left as they are.
template <YColorOp Mode>
void BlendMaskRows(YColor* to, int64_t rowStep, const YAlphaMask& mask, int32_t my, int32_t rows,
                   int32_t first, int32_t last, const YColor& colour, uint8_t flip,
                   bool onlyCovered) noexcept
{
    constexpr int32_t Size = YAlphaMaskTile::Size;
    const YAlphaMaskTile* tiles = mask.GetTiles() + int64_t(my / Size) * mask.GetTilesAcross();
    const int32_t inTile = (my % Size) * Size;
    for (int32_t mx = first; mx <= last;)
    {
        const YAlphaMaskTile& tile = tiles[mx / Size];
        const int32_t end = std::min(last, mx - mx % Size + Size - 1);
        const int64_t count = int64_t(end) - mx + 1;
        if (tile.block != nullptr)
        {
            const uint8_t* coverage = tile.block + inTile + mx % Size;
            YBlendCoverageRows<Mode>(to, rowStep, coverage, Size, count, rows, colour, flip,
                                     onlyCovered ? coverage : nullptr);
        }
        else if (!onlyCovered || tile.value != 0)
        {
            const uint32_t weight = YColorWeight(colour.alpha, uint8_t(tile.value ^ flip));
            for (int32_t y = 0; y < rows; ++y)
                YBlendWeightRow<Mode>(to + y * rowStep, count, colour, weight);
        }
        to += count;
        mx = end + 1;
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
    // Spans that are the runs of non-zero coverage (a glyph's) hand over
    // every covered pixel once and no other: the walk of the whole rectangle
    // that leaves coverage 0 alone, whose rows the lanes take in groups.
    const bool onlyCovered =
        spans != nullptr && mask.SpansAreCoverageRuns() && YHasPixelLanes<Mode> && YRowLanes();
    if (spans == nullptr || onlyCovered)
    {
        // A band of rows at a time, the rows of one row of tiles.
        for (int32_t y = r.top; y <= r.bottom;)
        {
            const int32_t my = my0 + (y - r.top);
            const int32_t rows =
                std::min(r.bottom - y + 1, YAlphaMaskTile::Size - my % YAlphaMaskTile::Size);
            BlendMaskRows<Mode>(pixels + y * width + r.left, width, mask, my, rows, mx0, mx1,
                                colour, flip, onlyCovered);
            y += rows;
        }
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
        BlendMaskRows<Mode>(pixels + y * width + (int64_t(first) - mx0 + r.left), width, mask,
                            span.y, 1, first, last, colour, flip, false);
    }
}

#define Y_KERNEL(Mode) template struct YPixelKernel<YDrawOperation::AlphaMask, YColorOp::Mode>;
Y_FOR_EACH_COLOR_OP(Y_KERNEL)
#undef Y_KERNEL
