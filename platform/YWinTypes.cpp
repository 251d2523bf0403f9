/*
 * Combines rectangles with inclusive edges, treating an empty one as nothing rather than as a
 * position.
 */
#include "platform/YWinTypes.h"

#include <algorithm>

namespace ywin
{

Rect Rect::Union(const Rect& other) const noexcept
{
    if (other.IsEmpty())
        return IsEmpty() ? Rect() : *this;
    if (IsEmpty())
        return other;
    // A bounding box may cover more than both: (0,0,9,9) and (20,20,29,29) give (0,0,29,29).
    return Rect{std::min(left, other.left), std::min(top, other.top),
                std::max(right, other.right), std::max(bottom, other.bottom)};
}

Rect Rect::Intersect(const Rect& other) const noexcept
{
    const Rect common{std::max(left, other.left), std::max(top, other.top),
                      std::min(right, other.right), std::min(bottom, other.bottom)};
    return common.IsEmpty() ? Rect() : common;
}

} // namespace ywin
