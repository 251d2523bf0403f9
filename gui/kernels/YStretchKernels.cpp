#include "gui/kernels/YStretchKernels.h"

#include <algorithm>
#include <cmath>

#include "gui/images/YBilinearSample.h"
#include "gui/images/YBitmap.h"
#include "gui/kernels/YBlendRows.h"

namespace
{
// Truncation toward zero; NaN gives 0 and far values stop at +-2^40, which
// leaves every rectangle they reach outside any bitmap.
int64_t Truncate(float value) noexcept
{
    constexpr float Far = 1099511627776.0f;
    if (!(value == value))
        return 0;
    return int64_t(std::clamp(value, -Far, Far));
}

// One axis of the target: its first and last pixel, narrowed in place, and
// the source position of each pixel.
struct Axis
{
    int64_t first = 0;
    int64_t last = -1;
    // Scaled: start + (i - first) * step.
    float start = 0.0f;
    float step = 0.0f;
    // Repeated: source line firstSource + (i - origin) mod period.
    bool repeated = false;
    int64_t origin = 0;
    int64_t firstSource = 0;
    int64_t period = 0;

    float At(int64_t i) const noexcept
    {
        if (repeated)
            return float(firstSource + (i - origin) % period);
        return float(i - first) * step + start;
    }
    bool IsEmpty() const noexcept { return last < first || (repeated && period < 1); }
};

// A scaled axis from target pixels first..last onto source positions s1..s2
// of a source of size pixels: the step, then the cuts at the clip's start,
// at the source's start (the target start moves, the position becomes 0), at
// the clip's end (the source end moves with it) and at the source's end.
Axis ScaledAxis(int64_t first, int64_t last, float s1, float s2, int32_t clipFirst,
                int32_t clipLast, int32_t size) noexcept
{
    Axis axis;
    axis.step = last != first ? (s2 - s1) / float(last - first) : 0.0f;
    float inverse = axis.step != 0.0f ? 1.0f / axis.step : 0.0f;
    axis.start = s1;
    if (first < clipFirst)
    {
        axis.start = s1 + float(clipFirst - first) * axis.step;
        first = clipFirst;
    }
    if (axis.start < 0.0f)
    {
        first -= Truncate(inverse * axis.start);
        axis.start = 0.0f;
    }
    if (last > clipLast)
    {
        s2 -= float(last - clipLast) * axis.step;
        last = clipLast;
    }
    // An end anywhere past the last pixel shortens the target, also one
    // between size - 1 and size, so no sample lies beyond the last pixel. It
    // only shortens: with a step of 0, or a start moved past the source by
    // the clip, the new end could lie beyond the clip and the given rectangle.
    if (s2 > float(size - 1))
        last = std::min(last, first + Truncate((float(size - 1) - axis.start) * inverse));
    axis.first = first;
    axis.last = last;
    return axis;
}

// A repeated axis: the target cut to the clip without moving the source, the
// source lines s1..s2 cut to the source, the phase kept at the given first.
Axis RepeatedAxis(int64_t first, int64_t last, int32_t s1, int32_t s2, int32_t clipFirst,
                  int32_t clipLast, int32_t size) noexcept
{
    Axis axis;
    axis.repeated = true;
    axis.origin = first;
    axis.first = std::max<int64_t>(first, clipFirst);
    axis.last = std::min<int64_t>(last, clipLast);
    axis.firstSource = std::max(s1, 0);
    int64_t lastSource = s2 < size ? s2 : size - 1;
    axis.period = lastSource - axis.firstSource + 1;
    return axis;
}

template <YColorOp Mode>
void Stretch(YBitmap& target, YRectangle& r, const YBitmap& source, const Axis& x, const Axis& y,
             const YColor& colour) noexcept
{
    if (x.IsEmpty() || y.IsEmpty())
    {
        r = YRectangle();
        return;
    }
    r = YRectangle{int32_t(x.first), int32_t(y.first), int32_t(x.last), int32_t(y.last)};
    const uint32_t alpha = colour.alpha;
    const YColor* pixels = source.GetPixels();
    const int32_t width = source.GetWidth();
    // The columns' sampling positions are the same in every row: found once
    // into a table when the row fits it, else per pixel.
    constexpr int64_t TableColumns = 1024;
    int32_t cells[TableColumns];
    uint32_t weights[TableColumns];
    const bool columnsMix = width >= 2;
    const int64_t count = x.last - x.first + 1;
    const bool tabled = count <= TableColumns;
    if (tabled)
    {
        for (int64_t i = 0; i < count; ++i)
        {
            const YSampleAxis column = YSampleAxisAt(x.At(x.first + i), width);
            cells[i] = column.cell;
            weights[i] = column.weight;
        }
    }
    // The lanes sample from the table, across two columns, and must not read
    // pixels of the target they have written.
    const YPixelBlendLanes* lanes = nullptr;
    const int64_t share = tabled && columnsMix && !YBlendRowsDetail::SharePixels(target, source)
                              ? YBlendRowsDetail::LaneShare<Mode>(count, lanes)
                              : 0;
    for (int64_t row = y.first; row <= y.last; ++row)
    {
        // YBitmap::SampleBilinear, its row found once per target row. At
        // weight 0 the far row has no part in the sum and is not read.
        YSampleAxis sampleRow = YSampleAxisAt(y.At(row), source.GetHeight());
        if (sampleRow.weight == 0)
            sampleRow.mixes = false;
        YColor* to = target.GetPixels() + row * target.GetWidth() + x.first;
        if (share > 0)
        {
            const uint32_t* near =
                YBlendRowsDetail::Words(pixels + int64_t(sampleRow.cell) * width);
            const YPixelStretchRow lane{near,    near + width,     cells,
                                        weights, sampleRow.weight, sampleRow.mixes};
            lanes->stretch(int32_t(Mode), YBlendRowsDetail::Words(to), lane, int32_t(share), alpha);
        }
        for (int64_t i = share; i < count; ++i)
        {
            const YSampleAxis column = tabled ? YSampleAxis{cells[i], weights[i], columnsMix}
                                              : YSampleAxisAt(x.At(x.first + i), width);
            YBlendRowsDetail::BlendSource<Mode>(
                to[i], YSampleBilinear(pixels, width, column, sampleRow), alpha);
        }
    }
}

bool CanDraw(const YBitmap& target, const YRectangle& r, const YBitmap& source) noexcept
{
    return target.GetPixels() != nullptr && source.GetPixels() != nullptr && r.left <= r.right &&
           r.top <= r.bottom;
}
} // namespace

template <YColorOp Mode>
void YPixelKernel<YDrawOperation::StretchBlt, Mode>::Draw(YBitmap& target, YRectangle& r,
                                                          const YBitmap& source, float sx1,
                                                          float sy1, float sx2, float sy2,
                                                          const YColor& colour) noexcept
{
    if (!CanDraw(target, r, source) || sx1 > sx2 || sy1 > sy2)
        return;
    const YRectangle& clip = target.GetClipRectangle();
    Axis x = ScaledAxis(r.left, r.right, sx1, sx2, clip.left, clip.right, source.GetWidth());
    Axis y = ScaledAxis(r.top, r.bottom, sy1, sy2, clip.top, clip.bottom, source.GetHeight());
    Stretch<Mode>(target, r, source, x, y, colour);
}

template <YColorOp Mode>
void YPixelKernel<YDrawOperation::StretchBltH, Mode>::Draw(YBitmap& target, YRectangle& r,
                                                           const YBitmap& source, float sx1,
                                                           int32_t sy1, float sx2, int32_t sy2,
                                                           const YColor& colour) noexcept
{
    if (!CanDraw(target, r, source) || sx1 > sx2 || sy1 > sy2)
        return;
    const YRectangle& clip = target.GetClipRectangle();
    Axis x = ScaledAxis(r.left, r.right, sx1, sx2, clip.left, clip.right, source.GetWidth());
    Axis y = RepeatedAxis(r.top, r.bottom, sy1, sy2, clip.top, clip.bottom, source.GetHeight());
    Stretch<Mode>(target, r, source, x, y, colour);
}

template <YColorOp Mode>
void YPixelKernel<YDrawOperation::StretchBltV, Mode>::Draw(YBitmap& target, YRectangle& r,
                                                           const YBitmap& source, int32_t sx1,
                                                           float sy1, int32_t sx2, float sy2,
                                                           const YColor& colour) noexcept
{
    if (!CanDraw(target, r, source) || sx1 > sx2 || sy1 > sy2)
        return;
    const YRectangle& clip = target.GetClipRectangle();
    Axis x = RepeatedAxis(r.left, r.right, sx1, sx2, clip.left, clip.right, source.GetWidth());
    Axis y = ScaledAxis(r.top, r.bottom, sy1, sy2, clip.top, clip.bottom, source.GetHeight());
    Stretch<Mode>(target, r, source, x, y, colour);
}

#define Y_KERNEL(Mode)                                                                             \
    template struct YPixelKernel<YDrawOperation::StretchBlt, YColorOp::Mode>;                      \
    template struct YPixelKernel<YDrawOperation::StretchBltH, YColorOp::Mode>;                     \
    template struct YPixelKernel<YDrawOperation::StretchBltV, YColorOp::Mode>;
Y_FOR_EACH_COLOR_OP(Y_KERNEL)
#undef Y_KERNEL
