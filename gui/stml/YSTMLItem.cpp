/*
 * Turns attribute texts into bounded numbers, and gives the items of a styled text their common
 * background painting and stacking. A container forwards each layout, measuring and drawing call
 * to its children in order, then adds up their heights or takes their greatest width. Layout
 * stores a height in each child and DrawItems places the children by those stored heights, so a
 * layout has to come before drawing; the measuring calls return their results and store nothing in
 * the container. Sums are formed in 64 bits and held to 32 only at the end.
 */
#include "gui/stml/YSTMLItem.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include "foundation/YStringCompare.h"
#include "foundation/YStringConversion.h"
#include "gui/YStyle.h"
#include "gui/drawing/YDrawer.h"
#include "gui/stml/YSTMLValues.h"

// Values.

bool YSTMLIsName(const YString& name, const char* expected)
{
    return YStringConversion::CompareNoCase(name, 0, YString::FromLiteral(expected), 0,
                                            YCompareWhole) == 0;
}

int64_t YSTMLInteger(const YString& text)
{
    return YStringConversion::StringToInteger(text, 10);
}

int64_t YSTMLHexadecimal(const YString& text)
{
    return YStringConversion::StringToInteger(text, 16);
}

int32_t YSTMLPixels(const YString& text)
{
    // Held before the narrowing cast, so "99999999999" gives 16384 instead of a wrapped number,
    // and "-5" gives 0.
    return static_cast<int32_t>(std::clamp<int64_t>(YSTMLInteger(text), 0, YSTMLMaximalPixels));
}

bool YSTMLFlag(const YString& text)
{
    // Only the low byte decides: "256" is false, "257" and "-1" are true.
    return (YSTMLInteger(text) & 0xFF) != 0;
}

double YSTMLFraction(const YString& text)
{
    return YStringConversion::ToDouble(text);
}

int32_t YSTMLHold(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

YSTMLSize YSTMLSize::Parse(const YString& text)
{
    YSTMLSize size;
    if (text.IsEmpty())
        return size;
    char16_t first = text.CharAt(0);
    // A sign or a blank in front also leads here, so "-5" is looked up as a style name and not
    // read as a number.
    if (first < u'0' || first > u'9')
    {
        size.kind = Named;
        size.named = YParseStyleSize(text);
        return size;
    }
    // "50%" gives 50 percent and "150%" is held to 100, while "20000" without the sign is held to
    // 16384 pixels.
    bool percent = text.FindChar(u'%', 0) >= 0;
    size.kind = percent ? Percent : Pixels;
    size.value = static_cast<int32_t>(
        std::clamp<int64_t>(YSTMLInteger(text), 0, percent ? 100 : YSTMLMaximalPixels));
    return size;
}

// The context.

namespace
{
// Shared by all contexts and atomic, so contexts made on different threads still get different
// numbers. Relaxed order is enough because no other data depends on the counter.
std::atomic<uint64_t> s_passes{0};
}

YSTMLContext::YSTMLContext(const YSTML* document_, YDrawer& drawer_, int32_t defaultFont_,
                           YColor defaultColor_)
    : document(document_), drawer(drawer_), defaultFont(defaultFont_), defaultColor(defaultColor_),
      pass(s_passes.fetch_add(1, std::memory_order_relaxed) + 1)
{
}

int32_t YSTMLContext::NamedSize(int32_t id) const
{
    return std::clamp(drawer.GetSize(id), 0, YSTMLMaximalPixels);
}

int32_t YSTMLContext::ScaleX(int32_t value) const
{
    return drawer.ScaleX(value);
}

int32_t YSTMLContext::ScaleY(int32_t value) const
{
    return drawer.ScaleY(value);
}

// Colours.

YColor YSTMLInvertValue(YColor colour)
{
    uint8_t hue = 0;
    uint8_t saturation = 0;
    uint8_t value = 0;
    colour.ToHSV(hue, saturation, value);
    // A value of 200 becomes 55, and 0 becomes 255.
    colour.SetHSV(hue, saturation, static_cast<uint8_t>(255 - value));
    return colour;
}

YColor YSTMLGradientMiddle(YColor colour)
{
    int32_t m = std::max({colour.red, colour.green, colour.blue});
    // Red 100, green 50, blue 0 has m = 100 and moves to 116, 58, 0; red 200, green 100, blue 0
    // moves down to 184, 92, 0.
    int32_t moved = m < 128 ? m + 16 : m - 16;
    YColor middle = colour;
    // Black has no proportions to keep and would divide by zero below; it becomes the grey 16, 16,
    // 16.
    if (m == 0)
    {
        middle.red = middle.green = middle.blue = static_cast<uint8_t>(moved);
        return middle;
    }
    middle.red = static_cast<uint8_t>(colour.red * moved / m);
    middle.green = static_cast<uint8_t>(colour.green * moved / m);
    middle.blue = static_cast<uint8_t>(colour.blue * moved / m);
    return middle;
}

void YSTMLFillGradient(YDrawer& drawer, const YRectangle& r, YColor colour)
{
    YColor middle = YSTMLGradientMiddle(colour);
    // Rows 0 to 9 give mid 4: the upper half covers 0 to 4, the lower 5 to 9. Starting the lower
    // half at mid + 1 keeps a row from being blended twice.
    int32_t mid = YSTMLHold((int64_t(r.top) + r.bottom) / 2);
    drawer.FillRectangleGradient(YRectangle{r.left, r.top, r.right, mid}, colour, middle, 2,
                                 YColorOp::Alphablend);
    drawer.FillRectangleGradient(YRectangle{r.left, YSTMLHold(int64_t(mid) + 1), r.right, r.bottom},
                                 middle, colour, 2, YColorOp::Alphablend);
}

// Items.

void YSTMLItem::Draw(const YSTMLContext&, const YRectangle&, bool) const
{
}

bool YSTMLItem::IsMultiLine() const
{
    return false;
}

bool YSTMLItem::DrawBackground(const YSTMLContext& context, YRectangle r, bool inverted,
                               int32_t border, uint8_t borderAlpha) const
{
    YDrawer& drawer = context.drawer;
    YColor text = drawer.GetColor(0);
    if (inverted)
        text = text.Inverted();
    // The text colour becomes the background, so the content needs the opposite inversion.
    // Returning here also leaves out the border lines.
    if (invert != 0)
    {
        YSTMLFillGradient(drawer, r, text.WithAlphaScaled(255));
        return !inverted;
    }
    // The lines come before the fill and shrink r, so the fill stays inside them: a border of 2 on
    // columns 0 to 9 leaves 2 to 7. r is a copy, so the caller's rectangle is unchanged.
    if (border > 0)
    {
        const YColor b = text.WithAlphaScaled(borderAlpha);
        // Lines past the point where the rectangle vanished would draw nothing.
        for (int32_t i = 0; i < border && !r.IsEmpty(); ++i)
        {
            drawer.Rectangle(r, b, YColorOp::Alphablend);
            ++r.left;
            ++r.top;
            --r.right;
            --r.bottom;
        }
    }
    if (fillAlpha != 0)
    {
        YSTMLFillGradient(drawer, r, text.WithAlphaScaled(fillAlpha));
        return inverted;
    }
    // The fill colour itself is turned over for an inverted item, so the content is drawn without
    // inversion.
    if (fill.alpha != 0)
    {
        YSTMLFillGradient(drawer, r, inverted ? YSTMLInvertValue(fill) : fill);
        return false;
    }
    return inverted;
}

void YSTMLItem::ReadAttributes(const YSTMLAttributes& attributes)
{
    // A repeated name overwrites the earlier value, and a missing one leaves the field alone.
    // "fillalpha" is hexadecimal: "80" means 128.
    for (const YAttribute* attribute : attributes)
    {
        if (YSTMLIsName(attribute->name, "invert"))
            invert = YSTMLInteger(attribute->value) != 0 ? 1 : 0;
        else if (YSTMLIsName(attribute->name, "fillalpha"))
            fillAlpha = static_cast<uint8_t>(YSTMLHexadecimal(attribute->value) & 0xFF);
        else if (YSTMLIsName(attribute->name, "fill"))
            fill = YColor::FromText(attribute->value);
    }
}

// Containers.

YSTMLContainer::YSTMLContainer(const YSTMLContainer& other) : YSTMLItem(other)
{
    items.AppendCopies(other.items);
}

YSTMLItem* YSTMLContainer::Clone() const
{
    return new YSTMLContainer(*this);
}

int32_t YSTMLContainer::Layout(const YSTMLContext& context, int32_t width, int32_t availableHeight)
{
    int64_t y = 0;
    // With 100 available and children of 60 and 70, the second is offered 40 and y ends at 130;
    // the container then reports 100.
    for (YSTMLItem* item : items)
        y += item->Layout(context, width, YSTMLHold(availableHeight - y));
    height = YSTMLHold(std::min<int64_t>(availableHeight, y));
    return height;
}

int32_t YSTMLContainer::GetHeightForWidth(const YSTMLContext& context, int32_t width,
                                          int32_t& used) const
{
    int64_t total = 0;
    // Reset first, so an empty container reports width 0 along with height 0.
    used = 0;
    for (const YSTMLItem* item : items)
    {
        int32_t itemUsed = 0;
        total += item->GetHeightForWidth(context, width, itemUsed);
        used = std::max(used, itemUsed);
    }
    return YSTMLHold(total);
}

int32_t YSTMLContainer::GetMinimalWidth(const YSTMLContext& context) const
{
    int32_t widest = 0;
    for (const YSTMLItem* item : items)
        widest = std::max(widest, item->GetMinimalWidth(context));
    return widest;
}

int32_t YSTMLContainer::GetMinimalHeight(const YSTMLContext& context) const
{
    int64_t total = 0;
    for (const YSTMLItem* item : items)
        total += item->GetMinimalHeight(context);
    return YSTMLHold(total);
}

void YSTMLContainer::Draw(const YSTMLContext& context, const YRectangle& rectangle,
                          bool inverted) const
{
    bool content = DrawBackground(context, rectangle, inverted, 0, 255);
    DrawItems(context, rectangle, content);
}

void YSTMLContainer::DrawItems(const YSTMLContext& context, const YRectangle& rectangle,
                               bool inverted) const
{
    int64_t y = rectangle.top;
    for (const YSTMLItem* item : items)
    {
        // The bottom row is inclusive: height 10 at y 20 covers 20 to 29. Children may run past
        // the rectangle's bottom, since their own heights are used uncut.
        YRectangle r{rectangle.left, YSTMLHold(y), rectangle.right,
                     YSTMLHold(y + item->height - 1)};
        item->Draw(context, r, inverted);
        y += item->height;
    }
}

bool YSTMLContainer::IsMultiLine() const
{
    for (const YSTMLItem* item : items)
    {
        if (item->IsMultiLine())
            return true;
    }
    return false;
}
