#include "gui/kernels/YPatternKernels.h"

#include <algorithm>
#include <cstring>

#include "gui/images/YBitmap.h"
#include "gui/kernels/YBlendRows.h"

namespace
{
// The phase of an offset in a period: the remainder 0 to period - 1.
int64_t Phase(int64_t offset, int64_t period) noexcept
{
    const int64_t remainder = offset % period;
    return remainder < 0 ? remainder + period : remainder;
}
} // namespace

template <YColorOp Mode>
void YPixelKernel<YDrawOperation::PatBlt, Mode>::Draw(YBitmap& target, YRectangle& r,
                                                      const YBitmap& pattern,
                                                      const YRectangle& patternRectangle,
                                                      const YColor& colour, int32_t anchorX,
                                                      int32_t anchorY) noexcept
{
    const YRectangle& clip = target.GetClipRectangle();
    r.left = std::max(r.left, clip.left);
    r.top = std::max(r.top, clip.top);
    r.right = std::min(r.right, clip.right);
    r.bottom = std::min(r.bottom, clip.bottom);
    const int32_t left = std::max(patternRectangle.left, 0);
    const int32_t top = std::max(patternRectangle.top, 0);
    const int32_t right = std::min(patternRectangle.right, pattern.GetWidth() - 1);
    const int32_t bottom = std::min(patternRectangle.bottom, pattern.GetHeight() - 1);
    if (target.GetPixels() == nullptr || pattern.GetPixels() == nullptr || right < left ||
        bottom < top || r.IsEmpty())
        return;
    const int64_t columns = int64_t(right) - left + 1;
    const int64_t rows = int64_t(bottom) - top + 1;
    const int32_t firstColumn = int32_t(left + Phase(int64_t(r.left) - anchorX, columns));
    int32_t patternRow = int32_t(top + Phase(int64_t(r.top) - anchorY, rows));
    const uint32_t alpha = colour.alpha;
    const int64_t width = target.GetWidth();
    const int64_t count = int64_t(r.right) - r.left + 1;
    // A narrow pattern's rows are repeated into longer ones (all of them at
    // once while they fit, else each as it comes), so that the runs of
    // neighbouring pattern pixels are long enough for the lanes; not one that
    // is the target's own, whose pixels the call may change.
    constexpr int64_t LongRun = 64;
    constexpr int64_t Capacity = 4096;
    const bool repeats =
        columns < LongRun && count > columns && !YBlendRowsDetail::SharePixels(target, pattern);
    const int64_t shortest = (LongRun + columns - 1) / columns * columns;
    const bool allRows = repeats && rows * shortest <= Capacity;
    const int64_t runLength =
        !repeats ? columns
        : allRows
            ? std::max(shortest, std::min(Capacity / rows / columns, count / columns + 2) * columns)
            : shortest;
    // Raw bytes: the pixels are copied in, and nothing is spent clearing them.
    alignas(YColor) unsigned char storage[Capacity * sizeof(YColor)];
    YColor* const repeated = reinterpret_cast<YColor*>(storage);
    auto repeat = [&](int32_t row, YColor* into)
    {
        const YColor* from = pattern.GetPixels() + int64_t(row) * pattern.GetWidth() + left;
        std::memcpy(static_cast<void*>(into), from, size_t(columns) * sizeof(YColor));
        for (int64_t done = columns; done < runLength;)
        {
            const int64_t n = std::min(done, runLength - done);
            std::memcpy(static_cast<void*>(into + done), into, size_t(n) * sizeof(YColor));
            done += n;
        }
    };
    if (allRows)
    {
        for (int32_t row = top; row <= bottom; ++row)
            repeat(row, repeated + (row - top) * runLength);
    }
    for (int32_t y = r.top; y <= r.bottom; ++y)
    {
        const YColor* from = pattern.GetPixels() + int64_t(patternRow) * pattern.GetWidth() + left;
        if (allRows)
            from = repeated + (patternRow - top) * runLength;
        else if (repeats)
        {
            repeat(patternRow, repeated);
            from = repeated;
        }
        YColor* to = target.GetPixels() + y * width + r.left;
        // Pattern pixels in order from the first column's phase, the run
        // starting over at the pattern's left column each time it ends.
        for (int64_t i = 0, phase = firstColumn - left; i < count; phase = 0)
        {
            const int64_t n = std::min(count - i, runLength - phase);
            YBlendSourceRow<Mode>(to + i, from + phase, n, alpha);
            i += n;
        }
        if (++patternRow > bottom)
            patternRow = top;
    }
}

#define Y_KERNEL(Mode) template struct YPixelKernel<YDrawOperation::PatBlt, YColorOp::Mode>;
Y_FOR_EACH_COLOR_OP(Y_KERNEL)
#undef Y_KERNEL
