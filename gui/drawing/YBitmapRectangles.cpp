// The rectangles of the bitmap drawer: outlines, fills and two-colour
// gradients.

#include <algorithm>
#include <type_traits>
#include <typeinfo>

#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/drawing/YDrawerUsingStyle.h"
#include "gui/images/YBitmap.h"
#include "gui/kernels/YBlendRows.h"
#include "gui/kernels/YRectangleKernels.h"
#include "gui/windowsystem/YNativeWindowDescriptor.h"
#include "vector/YImage32.h"

void YDrawerToYBitmap::Rectangle(YRectangle rectangle, const YColor& colour, YColorOp op)
{
    // Copy and opaque Alphablend would go to the system's pen on a target
    // with a system bitmap; no target has one here.
    GuardedShape("YDrawerToYBitmap::Rectangle", [&, copy = colour](YBitmap& target)
                 { YDrawWithColorOp<YDrawOperation::Rectangle>(op, target, rectangle, copy); });
}

void YDrawerToYBitmap::FillRectangle(YRectangle rectangle, const YColor& colour, YColorOp op)
{
    GuardedShape(
        "YDrawerToYBitmap::FillRectangle",
        [&, copy = colour](YBitmap& target) mutable
        {
            // An opaque fill stores the colour's bytes as they are, alpha
            // included, where the blend would lose a level.
            if (op != YColorOp::Copy && (op != YColorOp::Alphablend || copy.alpha != 255))
            {
                YDrawWithColorOp<YDrawOperation::FillRectangle>(op, target, rectangle, copy);
                return;
            }
            const YRectangle& clip = target.GetClipRectangle();
            const int32_t left = std::max(rectangle.left, clip.left);
            const int32_t top = std::max(rectangle.top, clip.top);
            const int32_t right = std::min(rectangle.right, clip.right);
            const int32_t bottom = std::min(rectangle.bottom, clip.bottom);
            if (right < left || bottom < top)
                return;
            const int64_t width = target.GetWidth();
            YImageSet32(reinterpret_cast<const uint8_t*>(&copy),
                        reinterpret_cast<uint8_t*>(target.GetPixels() + top * width + left),
                        int32_t(width * 4), YImageSize{right - left + 1, bottom - top + 1});
        });
}

namespace
{
// The colour of a gradient's strip at t (0 to 255): each byte the mix of the
// two colours' bytes, shifted right by 8.
inline YColor GradientColour(const YColor& a, const YColor& b, int64_t t) noexcept
{
    auto mix = [t](uint8_t x, uint8_t y) { return uint8_t((y * t + x * (255 - t)) >> 8); };
    return YColor{mix(a.blue, b.blue), mix(a.green, b.green), mix(a.red, b.red),
                  mix(a.alpha, b.alpha)};
}

// Whether FillRectangle stores the colour's bytes as they are in Mode.
template <YColorOp Mode> bool FillStores(const YColor& colour) noexcept
{
    return Mode == YColorOp::Copy || (Mode == YColorOp::Alphablend && colour.alpha == 255);
}

// The steps t = offset * 255 / span of a gradient's strips, from a first
// offset on, one strip after the other without a division each.
class GradientSteps
{
public:
    GradientSteps(int64_t offset, int64_t span) noexcept
        : m_t(offset * 255 / span), m_rest(offset * 255 % span), m_span(span)
    {
    }
    int64_t T() const noexcept { return m_t; }
    void Next() noexcept
    {
        for (m_rest += 255; m_rest >= m_span; m_rest -= m_span)
            ++m_t;
    }

private:
    int64_t m_t;
    int64_t m_rest;
    int64_t m_span;
};

// The strips of a gradient drawn straight into the target, each strip's
// colour worked out once: the same bytes as one FillRectangle per strip
// (clipped alike, stored or blended alike), without a call per row. The
// steps count from the unclipped rectangle.
template <YColorOp Mode>
void FillGradientStrips(YBitmap& target, const YRectangle& r, const YColor& a, const YColor& b,
                        bool alongX) noexcept
{
    const YRectangle& clip = target.GetClipRectangle();
    const int32_t left = std::max(r.left, clip.left);
    const int32_t top = std::max(r.top, clip.top);
    const int32_t right = std::min(r.right, clip.right);
    const int32_t bottom = std::min(r.bottom, clip.bottom);
    if (target.GetPixels() == nullptr || right < left || bottom < top)
        return;
    const int64_t from = alongX ? r.left : r.top;
    const int64_t span = std::max<int64_t>((alongX ? r.right : r.bottom) - from, 1);
    const int64_t width = target.GetWidth();
    const int64_t count = int64_t(right) - left + 1;
    YColor* const corner = target.GetPixels() + top * width + left;
    if (!alongX)
    {
        YColor* row = corner;
        GradientSteps steps(top - from, span);
        for (int64_t y = top; y <= bottom; ++y, row += width, steps.Next())
        {
            const YColor colour = GradientColour(a, b, steps.T());
            if (FillStores<Mode>(colour))
                std::fill_n(row, count, colour);
            else
                YBlendRow<Mode>(row, count, colour);
        }
        return;
    }
    GradientSteps steps(left - from, span);
    for (int64_t x = left; x <= right; ++x, steps.Next())
    {
        const YColor colour = GradientColour(a, b, steps.T());
        const bool stores = FillStores<Mode>(colour);
        const uint32_t weight = YColorWeight(colour.alpha, 255);
        YColor* pixel = corner + (x - left);
        for (int32_t y = top; y <= bottom; ++y, pixel += width)
        {
            if (stores)
                *pixel = colour;
            else
                YApplyColorOp<Mode>(*pixel, colour, weight);
        }
    }
}
} // namespace

bool YDrawerToYBitmap::KeepsOwnFill() const noexcept
{
    // Exact types only: a drawer derived from one of them may fill its own way.
    static_assert(std::is_same_v<decltype(&YDrawerUsingStyle<YDrawerToYBitmap>::FillRectangle),
                                 decltype(&YDrawerToYBitmap::FillRectangle)>,
                  "the style's drawer fills as the bitmap drawer does");
    static_assert(std::is_same_v<decltype(&YNativeWindowDescriptor::FillRectangle),
                                 decltype(&YDrawerToYBitmap::FillRectangle)>,
                  "the window's drawer fills as the bitmap drawer does");
    const std::type_info& type = typeid(*this);
    return type == typeid(YDrawerToYBitmap) ||
           type == typeid(YDrawerUsingStyle<YDrawerToYBitmap>) ||
           type == typeid(YNativeWindowDescriptor);
}

void YDrawerToYBitmap::FillRectangleGradient(YRectangle r, const YColor& first, const YColor& last,
                                             int32_t direction, YColorOp op)
{
    YRunGuarded("YDrawerToYBitmap::FillRectangleGradient",
                [&]
                {
                    if (r.IsEmpty())
                        return;
                    // 1 runs the colours along x, one column at a time, every
                    // other direction along y. 64 bits: a rectangle may span
                    // the whole coordinate range.
                    const bool alongX = direction == 1;
                    const YColor a = first;
                    const YColor b = last;
                    if (KeepsOwnFill())
                    {
                        if (YBitmap* target = KernelTarget())
                            YWithColorOp(op, [&]<YColorOp Mode>()
                                         { FillGradientStrips<Mode>(*target, r, a, b, alongX); });
                        return;
                    }
                    const int64_t from = alongX ? r.left : r.top;
                    const int64_t to = alongX ? r.right : r.bottom;
                    const int64_t span = std::max<int64_t>(to - from, 1);
                    for (int64_t i = from; i <= to; ++i)
                    {
                        const YColor colour = GradientColour(a, b, (i - from) * 255 / span);
                        const int32_t at = int32_t(i);
                        // Through the virtual fill, so a derived drawer's is used.
                        FillRectangle(alongX ? YRectangle{at, r.top, at, r.bottom}
                                             : YRectangle{r.left, at, r.right, at},
                                      colour, op);
                    }
                });
}
