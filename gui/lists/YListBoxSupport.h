#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "foundation/YContent.h"
#include "foundation/YRectangle.h"

class YControl;
class YDrawer;
class YScrollBar;
class YStyle;
class YXMLItem;

// The parts of the list box that do not depend on the item type.
namespace YListBoxSupport
{
// The value held to the 32-bit range.
inline int32_t Clamp32(int64_t value) noexcept
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The vertical bar "VScrollBar" of a list or tree, docked at the control's right edge
// (range 0 to 100, page 10, step 1). The items set its range, so it stores no state.
YScrollBar* AddScrollBar(YControl& control);

// Sets the bar's range without notification: the page held to the range's
// length, the position to the last full page and then to the minimum; the bar
// is enabled exactly when the page is shorter than the range.
void SetScrollRange(YScrollBar& bar, int32_t minimum, int32_t maximum, int32_t position,
                    int32_t page);

// The height of the content laid out in the width (its minimal height for a
// width of 0 or less), measured with the style; 0 without a measuring style.
int32_t MeasureContentHeight(const YContent& content, YStyle* style, int32_t width);
// The width the content needs to be shown whole on its lines, measured with the style; 0
// without a measuring style.
int32_t MeasureContentWidth(const YContent& content, YStyle* style);

// A fresh content showing the text on one line (text flags 24), for items that
// keep a text and no content.
YContent MakeTextContent(const YString& text);

// Draws the content into the rectangle.
void DrawContent(const YContent& content, YDrawer& drawer, const YRectangle& rectangle);

// Wheel notches of a delta: delta / 120 from 120 on, else its sign.
int32_t WheelSteps(int64_t delta) noexcept;

YRectangle Intersect(const YRectangle& a, const YRectangle& b) noexcept;

// Visible, with a size of at least one pixel.
bool IsShownNonEmpty(const YControl& control);

// The "controlname" and "controlitem" help texts of a list.
void WriteHelp(YXMLItem& help, bool movable, bool multiSelect);
} // namespace YListBoxSupport
