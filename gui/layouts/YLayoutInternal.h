#pragma once

#include <algorithm>
#include <cstdint>

#include "foundation/YPoint.h"
#include "foundation/YRectangle.h"
#include "foundation/YSize.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YControlInternal.h"
#include "gui/layouts/YLayout.h"

// Helpers the layout files share.

// The bound of every extent a layout computes: sums over many controls stay far inside
// 64 bits, and their results inside 32.
inline constexpr int64_t YLayoutExtentLimit = int64_t{1} << 30;

inline int32_t YHoldExtent(int64_t value) noexcept
{
    return static_cast<int32_t>(std::clamp(value, -YLayoutExtentLimit, YLayoutExtentLimit));
}

namespace YLayoutDetail
{
inline int32_t HoldQuotient(__int128 q) noexcept
{
    if (q > YLayoutExtentLimit)
        return static_cast<int32_t>(YLayoutExtentLimit);
    if (q < -YLayoutExtentLimit)
        return static_cast<int32_t>(-YLayoutExtentLimit);
    return static_cast<int32_t>(q);
}
} // namespace YLayoutDetail

// a * b / c truncating toward zero, the product taken in 128 bits, held as an extent;
// 0 when c is 0.
inline int32_t YScaleExtent(int64_t a, int64_t b, int64_t c) noexcept
{
    if (c == 0)
        return 0;
    return YLayoutDetail::HoldQuotient(static_cast<__int128>(a) * b / c);
}

// The same rounded up where the quotient is positive: the least free space whose
// truncated shares still reach the extents they were computed from.
inline int32_t YScaleExtentUp(int64_t a, int64_t b, int64_t c) noexcept
{
    if (c <= 0)
        return 0;
    const __int128 product = static_cast<__int128>(a) * b;
    return YLayoutDetail::HoldQuotient(product > 0 ? (product + c - 1) / c : product / c);
}

// A point's or size's part on an axis (0 horizontal, 1 vertical).
inline int32_t YAlong(YPoint point, int32_t axis) noexcept
{
    return axis == 0 ? point.x : point.y;
}
inline int32_t YAlong(YSize size, int32_t axis) noexcept
{
    return axis == 0 ? size.width : size.height;
}

// A control's layout ratio on an axis: the weight it stretches with there. A negative
// weight counts as 0, so that the weights of a line never add up to 0 while some
// control stretches.
inline int64_t YLayoutRatio(const YControl* control, int32_t axis) noexcept
{
    return std::max(0, YAlong(control->GetLayoutRatio(), axis));
}

// A control's layout border on an axis, held as an extent.
inline int32_t YLayoutBorder(const YControl* control, int32_t axis) noexcept
{
    return YHoldExtent(YAlong(control->GetLayoutBorder(), axis));
}

// The control's current extent on an axis, held.
inline int32_t YEffectiveExtent(const YControl* control, int32_t axis) noexcept
{
    return YHoldExtent(YAlong(control->GetCurrentSize(), axis));
}

// The extent a plastic control needs across one axis for the extent it is given along
// the other (given: 0 a width, 1 a height), held.
inline int32_t YPlasticExtent(YControl* control, int32_t given, int64_t extent)
{
    return YHoldExtent(control->ComputePlasticExtent(given, YHoldExtent(extent)));
}

// The rectangle from first to last along the axis, the line's extent across it.
inline YRectangle YCellAlong(int32_t axis, const YRectangle& line, int64_t first, int64_t last)
{
    const int32_t a = YSaturate(first);
    const int32_t b = YSaturate(last);
    return axis == 0 ? YRectangle{a, line.top, b, line.bottom}
                     : YRectangle{line.left, a, line.right, b};
}

// The inclusive extent of a rectangle along an axis (negative when it is inside out).
inline int64_t YExtentAlong(const YRectangle& r, int32_t axis) noexcept
{
    return axis == 0 ? int64_t{r.right} - r.left + 1 : int64_t{r.bottom} - r.top + 1;
}

// The empty rectangle a layout answers when it uses up the whole area.
inline constexpr YRectangle YLayoutUsedUp{0, 0, -1, -1};

// Accumulator steps, held to the 32-bit range.
inline void YAccumulate(int32_t& accumulator, int64_t amount) noexcept
{
    accumulator = YAddSaturated(accumulator, amount);
}
inline void YRaiseTo(int32_t& accumulator, int64_t least) noexcept
{
    accumulator = std::max(accumulator, YSaturate(least));
}
inline void YClearSpares(YLayoutSizes& sizes) noexcept
{
    sizes.spareLeft = sizes.spareTop = sizes.spareRight = sizes.spareBottom = 0;
}
