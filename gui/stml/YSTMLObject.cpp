/*
 * Sizes, places and paints the items that are not text: lines, rectangles, indicators and images.
 * Drawing runs one way: Draw hands its rectangle to Fit, Fit takes the natural size from the
 * virtual GetObjectSize and applies the width, height and placement read from the mark-up, and the
 * virtual DrawObject paints inside the result. Layout and the measuring methods rest on the same
 * GetObjectSize, so a class that overrides it changes measuring and drawing together. The
 * attributes must be read into the fields before either happens.
 */
#include "gui/stml/YSTMLObject.h"

#include <algorithm>
#include <cmath>

#include "gui/YStyle.h"
#include "gui/drawing/YDrawer.h"
#include "gui/images/YBitmap.h"
#include "gui/stml/YSTML.h"
#include "gui/stml/YSTMLValues.h"

// Objects.

YSize YSTMLObject::GetObjectSize(const YSTMLContext&) const
{
    return YSize{1, 1};
}

int32_t YSTMLObject::Layout(const YSTMLContext& context, int32_t, int32_t)
{
    YSize s = GetObjectSize(context);
    height = s.height;
    // A percentage leaves the natural height as it is, since the available height is not used
    // here; Fit applies it at drawing time. With a natural height of 13, a pixel height that
    // scales to 20 gives 20, and one that scales to 5 gives 13.
    if (heightSpec.kind == YSTMLSize::Pixels)
        height = std::max(context.ScaleY(heightSpec.value), s.height);
    else if (heightSpec.kind == YSTMLSize::Named)
        height = std::max(context.NamedSize(heightSpec.named), s.height);
    return height;
}

int32_t YSTMLObject::GetHeightForWidth(const YSTMLContext& context, int32_t, int32_t& used) const
{
    YSize s = GetObjectSize(context);
    // The offered width has no influence, so the width reported as used can be larger than the one
    // offered.
    used = s.width;
    return s.height;
}

int32_t YSTMLObject::GetMinimalWidth(const YSTMLContext& context) const
{
    return GetObjectSize(context).width;
}

int32_t YSTMLObject::GetMinimalHeight(const YSTMLContext& context) const
{
    return GetObjectSize(context).height;
}

namespace
{
// One side of the fitted size: the size asked for against the room r gives.
int64_t FitSide(const YSTMLContext& context, const YSTMLSize& asked, int64_t room, int32_t natural,
                bool horizontal)
{
    // A value of 0 means that no size was asked for. A named size passes, because it is looked up
    // by its name and not by its value.
    if (asked.value == 0 && asked.kind != YSTMLSize::Named)
        return natural;
    // Half of a room of 200 is 100, but a natural size of 120 raises it to 120. The room is no
    // limit here: 150 percent gives 300, and Fit cuts the edges afterwards.
    if (asked.IsPercent())
        return std::max<int64_t>(asked.value * room / 100, natural);
    int64_t wanted = asked.kind == YSTMLSize::Named
                         ? context.NamedSize(asked.named)
                         : (horizontal ? context.ScaleX(asked.value) : context.ScaleY(asked.value));
    // The room limits the wish first and the natural size comes last, so the natural size wins:
    // room 50, wanted 80 and natural 60 give 60, which is more than the room.
    return std::max<int64_t>(std::min<int64_t>(room, wanted), natural);
}

// Where a side of the given size starts within first ... last.
int64_t Place(int64_t first, int64_t last, int64_t size, int32_t placement)
{
    // Both ends are inclusive, hence the + 1. A side that fills or exceeds the room starts at
    // first whatever its placement, so an oversized object loses its end and not its beginning.
    if (size >= last - first + 1)
        return first;
    if (placement == 0)
        return first;
    if (placement == 2)
        return last - size + 1;
    // Any other placement value is centred. Within 0 ... 9 a size of 3 gives (0 - 3 + 9) / 2 = 3,
    // so it covers 3 ... 5 with three free before it and four behind.
    return (first - size + last) / 2;
}
} // namespace

YRectangle YSTMLObject::Fit(const YSTMLContext& context, const YRectangle& r) const
{
    YSize s = GetObjectSize(context);
    // Widened before subtracting: the distance between two 32-bit edges need not fit into 32 bits.
    int64_t roomX = int64_t(r.right) - r.left + 1;
    int64_t roomY = int64_t(r.bottom) - r.top + 1;
    int64_t w = FitSide(context, widthSpec, roomX, s.width, true);
    int64_t h = FitSide(context, heightSpec, roomY, s.height, false);
    int64_t x = Place(r.left, r.right, w, align);
    int64_t y = Place(r.top, r.bottom, h, valign);
    // FitSide may return more than the room, so the edges are cut to r here. A width of 30 within
    // 0 ... 9 starts at 0 and ends at min(29, 9) = 9.
    return YRectangle{YSTMLHold(std::max<int64_t>(x, r.left)),
                      YSTMLHold(std::max<int64_t>(y, r.top)),
                      YSTMLHold(std::min<int64_t>(x + w - 1, r.right)),
                      YSTMLHold(std::min<int64_t>(y + h - 1, r.bottom))};
}

void YSTMLObject::Draw(const YSTMLContext& context, const YRectangle& rectangle,
                       bool inverted) const
{
    DrawObject(context, Fit(context, rectangle), inverted);
}

void YSTMLObject::ReadObjectAttributes(const YSTMLAttributes& attributes)
{
    // Attributes are taken in their order, so a repeated one replaces the earlier. A "valign" that
    // is no known name sets Top, whereas a missing one leaves the default Center.
    for (const YAttribute* attribute : attributes)
    {
        if (YSTMLIsName(attribute->name, "width"))
            widthSpec = YSTMLSize::Parse(attribute->value);
        else if (YSTMLIsName(attribute->name, "height"))
            heightSpec = YSTMLSize::Parse(attribute->value);
        else if (YSTMLIsName(attribute->name, "align"))
            align = YParseHorizontalObjectLayout(attribute->value);
        else if (YSTMLIsName(attribute->name, "valign"))
            valign = YParseVerticalObjectLayout(attribute->value);
    }
}

// Lines.

YSTMLLine::YSTMLLine()
{
    // The full width makes the line span its strip. With a value of 0, FitSide would return the
    // natural width, which is 2 * 6 + 1 = 13 by default.
    widthSpec = YSTMLSize{YSTMLSize::Percent, 100, 0};
}

YSTMLItem* YSTMLLine::Clone() const
{
    return new YSTMLLine(*this);
}

YSize YSTMLLine::GetObjectSize(const YSTMLContext&) const
{
    // The 1 is what stays visible at the natural width: DrawObject keeps hspace free at both ends,
    // so a strip of columns 0 ... 12 with hspace 6 is painted in column 6 only.
    return YSize{2 * hspace + 1, size + 2 * vspace};
}

void YSTMLLine::DrawObject(const YSTMLContext& context, const YRectangle& r, bool inverted) const
{
    YColor c = context.drawer.GetColor(color).WithAlphaScaled(alpha);
    if (c.alpha == 0)
        return;
    if (inverted)
        c = c.Inverted();
    // Fit may have made the strip higher than the line, so the row is worked out from the strip. A
    // line of size 1 in rows 0 ... 12 gets row (0 + 12 - 1) / 2 = 5.
    int64_t y = (int64_t(r.top) + r.bottom - size) / 2;
    context.drawer.FillRectangle(YRectangle{YSTMLHold(int64_t(r.left) + hspace), YSTMLHold(y),
                                            YSTMLHold(int64_t(r.right) - hspace),
                                            YSTMLHold(y + size - 1)},
                                 c, YColorOp::Alphablend);
}

void YSTMLLine::ReadAttributes(const YSTMLAttributes& attributes)
{
    ReadObjectAttributes(attributes);
    // The shared attributes were handled in a pass of their own; the names tested here are
    // different ones, so the order of the two passes does not matter.
    for (const YAttribute* attribute : attributes)
    {
        if (YSTMLIsName(attribute->name, "size"))
            size = YSTMLPixels(attribute->value);
        else if (YSTMLIsName(attribute->name, "color"))
            color = YParseStdColor(attribute->value);
        else if (YSTMLIsName(attribute->name, "alpha"))
            // An alpha beyond 255 is opaque: the product with the colour's
            // alpha must stay an alpha.
            alpha =
                static_cast<int32_t>(std::clamp<int64_t>(YSTMLInteger(attribute->value), 0, 255));
        else if (YSTMLIsName(attribute->name, "hspace"))
            hspace = YSTMLPixels(attribute->value);
        else if (YSTMLIsName(attribute->name, "vspace"))
            vspace = YSTMLPixels(attribute->value);
    }
}

// Rectangles.

namespace
{
// "color" and "bordercolor" of rectangles and indicators.
void ReadColors(const YAttribute& attribute, YColor& color, YColor& borderColor)
{
    // These are full colours with an alpha of their own, unlike the "color" of a line, which is a
    // standard colour number.
    if (YSTMLIsName(attribute.name, "color"))
        color = YColor::FromText(attribute.value);
    else if (YSTMLIsName(attribute.name, "bordercolor"))
        borderColor = YColor::FromText(attribute.value);
}
} // namespace

YSTMLItem* YSTMLRectangle::Clone() const
{
    return new YSTMLRectangle(*this);
}

void YSTMLRectangle::DrawObject(const YSTMLContext& context, const YRectangle& rectangle,
                                bool) const
{
    YRectangle r = rectangle;
    if (borderColor.alpha != 0)
    {
        context.drawer.Rectangle(r, borderColor, YColorOp::Alphablend);
        // The filling starts inside the frame, so a translucent filling is not blended over the
        // frame's pixels: a rectangle 0 ... 9 is filled from 1 to 8. Without a frame it is filled
        // to its edges.
        r = YRectangle{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    if (color.alpha != 0)
        context.drawer.FillRectangle(r, color, YColorOp::Alphablend);
}

void YSTMLRectangle::ReadAttributes(const YSTMLAttributes& attributes)
{
    ReadObjectAttributes(attributes);
    for (const YAttribute* attribute : attributes)
        ReadColors(*attribute, color, borderColor);
}

// Indicators.

YSTMLItem* YSTMLIndicator::Clone() const
{
    return new YSTMLIndicator(*this);
}

namespace
{
// A position on the scale as a pixel column, truncated toward zero and kept
// well inside the 32-bit range.
int32_t Column(double x)
{
    // The limit has to be applied while the value is still a double, because converting one
    // outside the 32-bit range is undefined. A NaN would pass through clamp unchanged and is
    // caught before it.
    constexpr double limit = 1 << 30;
    if (std::isnan(x))
        return 0;
    return static_cast<int32_t>(std::clamp(x, -limit, limit));
}
} // namespace

void YSTMLIndicator::DrawObject(const YSTMLContext& context, const YRectangle& rectangle,
                                bool) const
{
    YDrawer& drawer = context.drawer;
    YRectangle r = rectangle;
    // Can be negative: with min above max the scale runs from right to left. Zero or a non-finite
    // span would spoil the divisions below, so then only the frame is drawn.
    double span = max - min;
    bool scaled = span != 0 && std::isfinite(span);
    double d = double(r.right) - r.left;
    // On a scale from 0 to 10 across columns 0 ... 100, a middle of 5 lies in column 50. A value
    // of 8 lies in column 80, and the bar covers 50 ... 80.
    int32_t xm = scaled ? Column(r.left + (middle - min) * d / span) : 0;
    if (scaled && color.alpha != 0)
    {
        // The inner min and max put the ends of the scale in order first, so the value is held
        // between them on a reversed scale too. With min 10 and max 0, a value of 12 becomes 10
        // and lands at the left edge.
        double v = std::max(std::min(value, std::max(min, max)), std::min(min, max));
        int32_t xv = Column(r.left + (v - min) * d / span);
        int32_t x1 = std::min(xm, xv);
        int32_t x2 = std::max(xm, xv);
        int32_t y1 = YSTMLHold(int64_t(r.top) + 1);
        int32_t y2 = YSTMLHold(int64_t(r.bottom) - 1);
        // The bar is painted as two gradients, from the colour to its middle tone and back. The
        // second starts one row below the first, so no row is blended twice: rows 1 ... 8 split
        // into 1 ... 4 and 5 ... 8.
        int32_t ymid = YSTMLHold((int64_t(y1) + y2) / 2);
        YColor mid = YSTMLGradientMiddle(color);
        drawer.FillRectangleGradient(YRectangle{x1, y1, x2, ymid}, color, mid, 2,
                                     YColorOp::Alphablend);
        drawer.FillRectangleGradient(YRectangle{x1, YSTMLHold(int64_t(ymid) + 1), x2, y2}, mid,
                                     color, 2, YColorOp::Alphablend);
    }
    if (borderColor.alpha != 0)
    {
        // The frame lies one pixel inside the rectangle and comes after the bar, so that the bar
        // does not cover the three columns of the middle mark.
        r = YRectangle{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        drawer.Rectangle(r, borderColor, YColorOp::Alphablend);
        if (scaled)
            drawer.FillRectangle(YRectangle{xm - 1, r.top + 1, xm + 1, r.bottom - 1}, borderColor,
                                 YColorOp::Alphablend);
    }
}

void YSTMLIndicator::ReadAttributes(const YSTMLAttributes& attributes)
{
    ReadObjectAttributes(attributes);
    for (const YAttribute* attribute : attributes)
    {
        ReadColors(*attribute, color, borderColor);
        if (YSTMLIsName(attribute->name, "value"))
            value = YSTMLFraction(attribute->value);
        else if (YSTMLIsName(attribute->name, "min"))
            min = YSTMLFraction(attribute->value);
        else if (YSTMLIsName(attribute->name, "max"))
            max = YSTMLFraction(attribute->value);
        else if (YSTMLIsName(attribute->name, "middle"))
            middle = YSTMLFraction(attribute->value);
    }
}

// Images.

YSTMLItem* YSTMLImage::Clone() const
{
    return new YSTMLImage(*this);
}

// Looks the bitmap up anew on each call; the item keeps just the kind and number. The result can
// be null, for a registered image without a document or for NoImage, so callers must test it.
YBitmap* YSTMLImage::GetBitmap(const YSTMLContext& context) const
{
    switch (kind)
    {
    case Registered:
        return context.document != nullptr ? context.document->FindImage(number, context.drawer)
                                           : nullptr;
    case StdIcon:
        return context.drawer.GetIcon(number);
    case StdBitmap:
        return context.drawer.GetBitmap(number);
    default:
        return nullptr;
    }
}

YSize YSTMLImage::GetObjectSize(const YSTMLContext& context) const
{
    const YBitmap* bitmap = GetBitmap(context);
    if (bitmap == nullptr)
        return YSize{0, 0};
    return YSize{bitmap->GetWidth(), bitmap->GetHeight()};
}

void YSTMLImage::DrawObject(const YSTMLContext& context, const YRectangle& rectangle, bool) const
{
    YBitmap* bitmap = GetBitmap(context);
    // An empty bitmap would give a source rectangle whose right or bottom edge is -1.
    if (bitmap == nullptr || bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0)
        return;
    // Held to 0 ... 255 before the cast, which would otherwise wrap: 256 would become 0 and hide
    // the image.
    uint8_t alpha = static_cast<uint8_t>(std::clamp(context.drawer.GetStateAlpha(), 0, 255));
    context.drawer.StretchBlt(rectangle, bitmap,
                              YRectangle{0, 0, bitmap->GetWidth() - 1, bitmap->GetHeight() - 1},
                              alpha, YColorOp::Alphablend);
}

void YSTMLImage::ReadAttributes(const YSTMLAttributes& attributes)
{
    ReadObjectAttributes(attributes);
    for (const YAttribute* attribute : attributes)
    {
        // The four ways to name an image share kind and number, so the last such attribute in the
        // mark-up decides.
        const YString& v = attribute->value;
        if (YSTMLIsName(attribute->name, "id"))
        {
            // Packs the low bytes of up to four characters into one number, the first character
            // lowest: "AB" gives 0x41 + 0x42 * 256 = 16961. Further characters are ignored.
            // Unsigned, so that the fourth byte can use the top bit.
            uint32_t id = 0;
            for (int32_t i = 0; i < 4 && i < v.Length(); ++i)
                id |= uint32_t(v.CharAt(i) & 0xFF) << (8 * i);
            kind = Registered;
            number = static_cast<int32_t>(id);
        }
        else if (YSTMLIsName(attribute->name, "number"))
        {
            kind = Registered;
            // Goes through the unsigned type so that numbers above 2147483647 keep their bit
            // pattern: 4294967295 becomes -1.
            number = static_cast<int32_t>(static_cast<uint32_t>(YSTMLInteger(v)));
        }
        else if (YSTMLIsName(attribute->name, "icon"))
        {
            kind = StdIcon;
            number = YParseStdIcon(v);
        }
        else if (YSTMLIsName(attribute->name, "bitmap"))
        {
            kind = StdBitmap;
            number = YParseStdBitmap(v);
        }
    }
}

namespace
{
// The index of a name is its placement value, so the order must agree with Left, Center and Right,
// and with the tests in Place.
const char* const s_horizontalObjectLayouts[3] = {
    "Left",
    "Center",
    "Right",
};
const char* const s_verticalObjectLayouts[3] = {
    "Top",
    "Center",
    "Bottom",
};
} // namespace

const YNameTable YHorizontalObjectLayoutNames = YNameTable::Of(s_horizontalObjectLayouts);
const YNameTable YVerticalObjectLayoutNames = YNameTable::Of(s_verticalObjectLayouts);

int32_t YParseHorizontalObjectLayout(const YString& text)
{
    // Parses from the same array that the name table is built from, so both directions agree.
    return YParseName<s_horizontalObjectLayouts>(text);
}

int32_t YParseVerticalObjectLayout(const YString& text)
{
    return YParseName<s_verticalObjectLayouts>(text);
}
