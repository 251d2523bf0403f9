#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "foundation/YRectangle.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YControlFlags.h"

class YControl;
class YString;
class YXMLItem;
class YRenderer_YBitmap;
class YStyle;
class YWindowSystem;

// Helpers the control files share.

// A modal dialog's continuation while the dialog runs, and until it has run.
struct YControl::ModalRun
{
    YModalContinuation then;
    // The owner the dialog was shown over; none for a dialog without one.
    std::optional<YLivenessToken> owner;
    // The window itself, when it was made for this showing.
    std::unique_ptr<YControl> self;
};

// The window system of the GUI manager; null without one.
YWindowSystem* YControlWindowSystem() noexcept;
// The default style of the GUI manager; null without one.
YStyle* YDefaultStyle() noexcept;
// The renderer of the style when it is a bitmap renderer; null otherwise.
YRenderer_YBitmap* YRendererOf(YStyle* style);

// Sums and doubles of sizes held to the 32-bit range.
inline int32_t YSaturate(int64_t value) noexcept
{
    return value > INT32_MAX ? INT32_MAX
                             : (value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value));
}
inline int32_t YAddSaturated(int32_t a, int64_t b) noexcept
{
    return YSaturate(static_cast<int64_t>(a) + b);
}

// An integer of an XML attribute: an optional "-" and the decimal digits that follow, up
// to the first other character (none read as 0), held to the 32-bit range.
int32_t YReadXmlInteger(const YString& text);
// A position, size, border or ratio of an XML attribute: read as above and held to the
// range a window system can show (+-32767 pixels), so that sums, differences and negations
// of such numbers in the geometry stay within the 32-bit range.
constexpr int32_t YMaxXmlLength = 32767;
inline int32_t YHeldXmlLength(int32_t value) noexcept
{
    return std::clamp(value, -YMaxXmlLength, YMaxXmlLength);
}
int32_t YReadXmlLength(const YString& text);
// Whether the element has the attribute (its name looked up without regard to case),
// and its text.
bool YFindXmlAttribute(YXMLItem& element, const char* name, YString& value);

// The part two rectangles share (empty when none), and a rectangle moved.
inline YRectangle YIntersect(const YRectangle& a, const YRectangle& b) noexcept
{
    return YRectangle{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                      std::min(a.bottom, b.bottom)};
}
inline YRectangle YMoved(const YRectangle& r, int32_t dx, int32_t dy) noexcept
{
    return YRectangle{YAddSaturated(r.left, dx), YAddSaturated(r.top, dy),
                      YAddSaturated(r.right, dx), YAddSaturated(r.bottom, dy)};
}
// The smallest rectangle holding both.
inline YRectangle YBounding(const YRectangle& a, const YRectangle& b) noexcept
{
    return YRectangle{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                      std::max(a.bottom, b.bottom)};
}

// Places a control along one axis of a cell from first to last (inclusive): across
// the cell less the border on both sides when it stretches, else at its extent by
// the two alignment bits (1 the first edge, 2 the last edge, neither centred).
inline void YPlaceAlong(int32_t first, int32_t last, int32_t border, bool stretch,
                        int32_t alignment, int64_t& position, int64_t& extent) noexcept
{
    if (stretch)
    {
        position = int64_t{first} + border;
        extent = int64_t{last} - 2 * int64_t{border} - first + 1;
    }
    else if ((alignment & 1) != 0)
        position = int64_t{first} + border;
    else if ((alignment & 2) != 0)
        position = int64_t{last} - border - extent;
    else
        position = first + (int64_t{last} - first - extent + 1) / 2;
}

// Clears a root's WindowLive for a scope (the screen is left alone meanwhile) and puts
// it back, also when an exception passes.
class YHeldWindowLive
{
public:
    explicit YHeldWindowLive(YControlFlags& flags) noexcept
        : m_flags(flags), m_live(flags.WindowLive())
    {
        m_flags.SetWindowLive(false);
    }
    ~YHeldWindowLive() { m_flags.SetWindowLive(m_live); }
    YHeldWindowLive(const YHeldWindowLive&) = delete;
    YHeldWindowLive& operator=(const YHeldWindowLive&) = delete;

private:
    YControlFlags& m_flags;
    bool m_live;
};
