/*
 * Reads the look of a control from XML and draws it by state. An element holds one image and one
 * alpha for each state; an image holds plain fill and outline colours plus bitmap layers for
 * different sizes. Reading passes defaults downwards, from element to state image to layer, so an
 * inner item names only what differs. Drawing goes the other way: ChooseImage and ChooseAlpha pick
 * by state, FindLayer picks by size, and DrawFill adds the colours. Numbers from the file are held
 * within bounds while reading, and the drawing code computes rectangle sizes in 64 bits.
 */
#include "gui/styles/YStyleElement.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "foundation/YStringCompare.h"
#include "foundation/YStringConversion.h"
#include "gui/drawing/YCompositeDrawing.h"
#include "gui/drawing/YRenderer.h"
#include "foundation/YColorOp.h"
#include "gui/styles/YBaseStyle.h"
#include "gui/styles/YStyleReading.h"
#include "services/YXMLItem.h"

namespace
{
// Indexed by YStyleState, so the order must match that enumeration. These are the names of the
// element's sub items.
const char* const s_stateNames[YStyleStateCount] = {"normal",  "focused",   "hl",      "focusedhl",
                                                    "clicked", "clickedhl", "disabled"};
// The same order again, but these are attributes of the element itself, not of its state sub
// items.
const char* const s_alphaNames[YStyleStateCount] = {
    "normalalpha",  "Focusedalpha",   "HLalpha",      "FocusedHLalpha",
    "Clickedalpha", "ClickedHLalpha", "Disabledalpha"};

// An attribute that is present but empty counts as missing and gives the default; ReadColor and
// ReadColorOp work the same way.
YBitmapFill ReadFill(const YXMLItem& item, const char* name, YBitmapFill defaultValue)
{
    YString text = item.GetAttribute(YString::FromLiteral(name), YString());
    return text.IsEmpty() ? defaultValue : YBitmapFill(YParseBitmapFill(text));
}

YColor ReadColor(const YXMLItem& item, const char* name, YColor defaultValue)
{
    YString text = item.GetAttribute(YString::FromLiteral(name), YString());
    return text.IsEmpty() ? defaultValue : YColor::FromText(text);
}

YColorOp ReadColorOp(const YXMLItem& item, const char* name, YColorOp defaultValue)
{
    YString text = item.GetAttribute(YString::FromLiteral(name), YString());
    return text.IsEmpty() ? defaultValue : YColorOp(YParseColorOp(text));
}

// The first sub item of that name, ignoring case, in document order.
const YXMLItem* FindState(const YXMLItem& item, const char* name)
{
    for (const YXMLItem* sub : item.GetSubItems())
    {
        if (YStringConversion::CompareNoCase(sub->GetName(), 0, YString::FromLiteral(name), 0,
                                             YCompareWhole) == 0)
            return sub;
    }
    return nullptr;
}

int32_t Half(int32_t length)
{
    return length > 0 ? length / 2 : 0;
}

// Two held corners never take more than the whole length. For a length of 9 a corner of 6 becomes
// 4 and leaves one pixel of centre; for 10 it becomes 5 and leaves none. A negative corner or an
// empty bitmap gives 0.
int32_t HoldCorner(int32_t corner, int32_t length)
{
    if (corner < 0)
        return 0;
    return corner > Half(length) ? Half(length) : corner;
}

// A coordinate moved by a bounded amount stays a coordinate.
int32_t Clamped(int64_t value)
{
    if (value < INT32_MIN)
        return INT32_MIN;
    return int32_t(value > INT32_MAX ? INT32_MAX : value);
}
} // namespace

// Bounds.

int32_t YStyleBounds::HoldLength(int64_t value) noexcept
{
    // The value comes in as 64 bits so that callers can double a length and add to it before it is
    // held.
    if (value < -MaximalLength)
        return -MaximalLength;
    return int32_t(value > MaximalLength ? MaximalLength : value);
}

// Truncation goes toward zero: 7 by 1.5 gives 10, and -7 gives -10. The range is tested before the
// cast, since converting a double that does not fit into an int32_t is undefined.
int32_t YStyleBounds::ScaleLength(int32_t value, double factor) noexcept
{
    double scaled = std::trunc(value * factor);
    // Written as a negation so that NaN, which fails every ordered comparison, also ends here and
    // never reaches the cast.
    if (!(scaled > -MaximalLength))
        return -MaximalLength;
    return scaled < MaximalLength ? int32_t(scaled) : MaximalLength;
}

double YStyleBounds::HoldNumber(double value, double defaultValue, double limit) noexcept
{
    // Infinity gives the default like NaN, not the limit; only finite values are clamped to the
    // range from -limit to limit.
    if (!std::isfinite(value))
        return defaultValue;
    if (value < -limit)
        return -limit;
    return value > limit ? limit : value;
}

// Reading.

void YStyleLayerParams::Read(const YXMLItem& item, const YStyleLayerParams& defaults)
{
    // The defaults may be this record: every value is taken before it is
    // written.
    YStyleLayerParams read;
    read.minWidth = YStyleReadLength(item, "minw", defaults.minWidth);
    read.minHeight = YStyleReadLength(item, "minh", defaults.minHeight);
    read.hCorner = YStyleReadLength(item, "hcorner", defaults.hCorner);
    read.vCorner = YStyleReadLength(item, "vcorner", defaults.vCorner);
    read.vFill = ReadFill(item, "vfill", defaults.vFill);
    read.hFill = ReadFill(item, "hfill", defaults.hFill);
    read.fill = ReadFill(item, "fill", defaults.fill);
    for (int32_t i = 0; i < 4; ++i)
    {
        YString name = YString::Concat("changecolortomain", YString::FromInteger(i));
        read.changeColorToMain[i] =
            uint8_t(YStyleReadInteger(item, name, defaults.changeColorToMain[i]));
    }
    read.colorizeWithSaturation =
        uint8_t(YStyleReadInteger(item, "colorizewithsaturation", defaults.colorizeWithSaturation));
    *this = read;
}

// Missing attributes are taken from the defaults, except the gradient, which becomes 16 whatever
// the defaults hold.
void YStyleImageAttributes::Read(const YXMLItem& item, const YStyleImageAttributes& defaults)
{
    YStyleImageAttributes read;
    read.width = YStyleReadLength(item, "width", defaults.width);
    read.height = YStyleReadLength(item, "height", defaults.height);
    read.minimalSizeByCorners =
        uint8_t(YStyleReadInteger(item, "minimalsizebycorners", defaults.minimalSizeByCorners));
    read.cornerSize = YStyleReadLength(item, "cornersize", defaults.cornerSize);
    read.op = ReadColorOp(item, "op", defaults.op);
    read.alpha = uint8_t(YStyleReadInteger(item, "alpha", defaults.alpha));
    read.color = ReadColor(item, "color", defaults.color);
    read.rectangleColor = ReadColor(item, "rectanglecolor", defaults.rectangleColor);
    read.rectangleBorderX = YStyleReadLength(item, "rectangleborderx", defaults.rectangleBorderX);
    read.rectangleBorderY = YStyleReadLength(item, "rectanglebordery", defaults.rectangleBorderY);
    // Only its low byte is used when drawn.
    read.gradient = int32_t(YStyleReadInteger(item, "Gradient", 16));
    *this = read;
}

// Takes the hue of the main colour, and its saturation if asked, keeps the brightness value of the
// colour itself, and blends the result in by amount scaled with the main colour's alpha. The alpha
// of the colour is not touched.
YColor YColorTowardMain(YColor colour, YColor mainColour, uint8_t amount, bool withSaturation)
{
    const uint32_t a = YColor::ScaleAlpha(mainColour.alpha, amount);
    uint8_t mainHue;
    uint8_t mainSaturation;
    uint8_t mainValue;
    mainColour.ToHSV(mainHue, mainSaturation, mainValue);
    uint8_t hue;
    uint8_t saturation;
    uint8_t value;
    colour.ToHSV(hue, saturation, value);
    YColor mixed = mainColour;
    mixed.SetHSV(mainHue, withSaturation ? mainSaturation : saturation, value);
    // The shift divides by 256 although the weights add up to 255, so results come out slightly
    // low: n = 200, c = 100 and a = 128 give 38300 >> 8 = 149, and two values of 255 give 254.
    // Callers therefore skip an amount of 0 instead of passing it through.
    auto mix = [a](uint8_t n, uint8_t c) { return uint8_t((n * a + c * (255 - a)) >> 8); };
    colour.blue = mix(mixed.blue, colour.blue);
    colour.green = mix(mixed.green, colour.green);
    colour.red = mix(mixed.red, colour.red);
    return colour;
}

void YStyleImageLayer::Read(const YXMLItem& item, YBaseStyle& style,
                            const YStyleImageDefaults& defaults)
{
    params.Read(item, defaults.layer);
    // A layer is used only for rectangles wider than its two corner columns
    // and taller than its two corner rows.
    if (params.minWidth <= 2 * int64_t(params.hCorner))
        params.minWidth = YStyleBounds::HoldLength(2 * int64_t(params.hCorner) + 1);
    // With vCorner 8 a minHeight of 10 becomes 17, which leaves at least one row between the
    // corners. Doubling in 64 bits cannot overflow.
    if (params.minHeight <= 2 * int64_t(params.vCorner))
        params.minHeight = YStyleBounds::HoldLength(2 * int64_t(params.vCorner) + 1);

    // Corners larger than half the bitmap would cut edges and centre of
    // negative size; a layer whose bitmap fails to load keeps none.
    const int32_t hCorner = params.hCorner;
    const int32_t vCorner = params.vCorner;
    params.hCorner = params.vCorner = 0;
    style.LoadResourceBitmap(bitmap, item.GetRequiredAttribute("id"), false);
    // Only the corners are held to the bitmap; the minimal sizes above keep the values asked for.
    // With hCorner 10 and a bitmap 12 wide, the corner becomes 6 while minWidth stays at least 21.
    params.hCorner = HoldCorner(hCorner, bitmap.GetWidth());
    params.vCorner = HoldCorner(vCorner, bitmap.GetHeight());

    bool changed = false;
    // Numbers that are not finite are neutral; the others are held where a
    // larger one changes nothing more.
    const float contrast = float(YStyleBounds::HoldNumber(
        YStyleReadNumber(item, "changecontrast", 1.0), 1.0, YStyleBounds::MaximalContrast));
    const float brightness = float(YStyleBounds::HoldNumber(
        YStyleReadNumber(item, "changebrightness", 0.0), 0.0, YStyleBounds::MaximalBrightness));
    // Neutral settings skip the pixel work altogether.
    if (std::fabs(contrast - 1.0f) >= 1e-20f || std::fabs(brightness) >= 1e-20f)
    {
        // Both numbers are passed on a scale where 255 stands for 1.0: a contrast of 1.5 becomes
        // 382 and a brightness of 0.5 becomes 127.
        bitmap.ChangeContrastAndBrightness(int32_t(std::trunc(contrast * 255.0f)),
                                           int32_t(std::trunc(brightness * 255.0f)));
        changed = true;
    }
    const float saturationChange =
        float(YStyleBounds::HoldNumber(YStyleReadNumber(item, "changesaturation", 0.0), 0.0,
                                       YStyleBounds::MaximalSaturationChange));
    float factor = float(YStyleBounds::HoldNumber(YStyleReadNumber(item, "multiplysaturation", 1.0),
                                                  1.0, YStyleBounds::MaximalSaturationFactor));
    // HoldNumber lets negative numbers through down to its limit, so a negative factor is raised
    // to 0 here.
    if (factor < 0)
        factor = 0;
    if (std::fabs(saturationChange) >= 1e-20f || std::fabs(factor - 1.0f) >= 1e-20f)
        bitmap.AdjustSaturation(int32_t(std::trunc(saturationChange)), factor);
    // The main colours are applied in index order, each to the bitmap the one before left, and
    // after contrast and saturation. Swapping these steps would change the picture.
    for (int32_t i = 0; i < 4; ++i)
    {
        const uint8_t amount = params.changeColorToMain[i];
        if (amount == 0)
            continue;
        // The amount travels in the alpha of the main colour, so a main colour that is itself half
        // transparent tints less.
        const YColor mainColour = style.GetMainColor(i).WithAlphaScaled(amount);
        if (params.colorizeWithSaturation != 0)
            bitmap.ColorizeToHueAndSaturation(mainColour);
        else
            bitmap.ColorizeToHue(mainColour);
        changed = true;
    }
    if (changed)
    {
        if (auto* renderer = dynamic_cast<YRenderer_YBitmap*>(style.GetRenderer()))
            renderer->UpdateBitmap(&bitmap);
    }
}

YImageEntryList& YImageEntryList::operator=(const YImageEntryList& other)
{
    // Clear below would empty the source if a list were assigned to itself.
    if (this == &other)
        return *this;
    Clear();
    // Each layer is built anew with its own bitmap, so the copy can later be read again or cleared
    // without touching the source.
    this->CopyFrom(other,
                   [](const YStyleImageLayer* layer)
                   {
                       auto* copy = new YStyleImageLayer;
                       copy->params = layer->params;
                       copy->bitmap.CopyFrom(layer->bitmap);
                       return copy;
                   });
    return *this;
}

YStyleImage& YStyleImage::operator=(const YStyleImage& other)
{
    if (this == &other)
        return *this;
    // The cast limits this assignment to the attribute part; present and the layers follow
    // separately, the layers through the deep copy above.
    static_cast<YStyleImageAttributes&>(*this) = other;
    present = other.present;
    layers = other.layers;
    return *this;
}

// Writes the item's own layer values into defaults, which its "image" sub items then inherit. The
// caller's record is changed by this, so it must pass one it can spare. Sub items with other names
// are ignored.
void YStyleImage::Read(const YXMLItem& item, YBaseStyle& style, YStyleImageDefaults& defaults)
{
    ReadAttributes(item, defaults);
    defaults.layer.Read(item, defaults.layer);
    layers.Clear();
    for (const YXMLItem* sub : item.GetSubItems())
    {
        if (YStringConversion::CompareNoCase(sub->GetName(), 0, "image", 0, YCompareWhole) != 0)
            continue;
        // Further "image" items are dropped without an error once the limit is reached.
        if (layers.Count() >= YStyleBounds::MaximalLayers)
            break;
        auto* layer = new YStyleImageLayer;
        // The layer joins the list before it is read, so an exception from Read leaves it in the
        // list rather than lost.
        layers.Add(layer);
        layer->Read(*sub, style, defaults);
    }
    if (!layers.IsEmpty())
    {
        // With layers, the first bitmap's size replaces the width and height attributes;
        // DrawClipped depends on that height.
        width = YStyleBounds::HoldLength(layers[0]->bitmap.GetWidth());
        height = YStyleBounds::HoldLength(layers[0]->bitmap.GetHeight());
    }
    present = true;
    // The fill and outline colours follow the main colours as the bitmaps do, so both parts of an
    // image match. The amounts are those of the state item, not of any single layer, and each step
    // works on the result of the one before.
    for (int32_t i = 0; i < 4; ++i)
    {
        const uint8_t amount = defaults.layer.changeColorToMain[i];
        if (amount == 0)
            continue;
        const bool withSaturation = defaults.layer.colorizeWithSaturation != 0;
        color = YColorTowardMain(color, style.GetMainColor(i), amount, withSaturation);
        rectangleColor =
            YColorTowardMain(rectangleColor, style.GetMainColor(i), amount, withSaturation);
    }
}

void YStyleImage::Clear()
{
    // Colours and sizes keep their old values; it is present that tells ChooseImage to pass over
    // this image.
    layers.Clear();
    present = false;
}

// The first layer that fits wins, in document order, so layers with larger minimal sizes have to
// come first. With minimal widths 40 and then 1, a width of 30 gets the second; in the reverse
// order the one for 40 would never be chosen on account of its width. Null means the rectangle is
// too small for every layer, or that there are none.
const YStyleImageLayer* YStyleImage::FindLayer(int64_t w, int64_t h) const
{
    for (const YStyleImageLayer* layer : layers)
    {
        if (layer->params.minWidth <= w && layer->params.minHeight <= h)
            return layer;
    }
    return nullptr;
}

YSize YStyleImage::RequestedSize() const
{
    if (layers.IsEmpty())
        return YSize{width, height};
    // Without the flag the size is that of the last layer's bitmap, which in a list ordered from
    // large to small is the smallest picture.
    if (minimalSizeByCorners == 0)
    {
        const YBitmap& last = layers[layers.Count() - 1]->bitmap;
        return YSize{last.GetWidth(), last.GetHeight()};
    }
    // Width and height are maximised separately, so the result may belong to no single layer:
    // minimal sizes of 17 x 9 and 5 x 21 give 17 x 21, at which every layer fits.
    YSize largest{layers[0]->params.minWidth, layers[0]->params.minHeight};
    for (const YStyleImageLayer* layer : layers)
    {
        largest.width = std::max(largest.width, layer->params.minWidth);
        largest.height = std::max(largest.height, layer->params.minHeight);
    }
    return largest;
}

// Drawing.

namespace
{
// The round corners fit the rectangle: at most half its smaller side.
int32_t FittingCorner(int32_t corner, const YRectangle& r)
{
    // Right and bottom are inclusive, hence the + 1: edges 0 and 9 make 10 pixels and allow a
    // corner of at most 5. An inverted rectangle gives 0.
    int64_t w = int64_t(r.right) - r.left + 1;
    int64_t h = int64_t(r.bottom) - r.top + 1;
    int64_t side = w < h ? w : h;
    int64_t half = side > 0 ? side / 2 : 0;
    return int32_t(corner > half ? half : corner);
}

// The middle of the gradient: m + g for a dark colour, m - g for a light
// one (as a byte), the channels scaled to it.
YColor GradientShade(YColor colour, int32_t gradient)
{
    const uint32_t g = uint32_t(gradient) & 0xFF;
    const uint32_t m =
        std::max({uint32_t(colour.red), uint32_t(colour.green), uint32_t(colour.blue)});
    // With a gradient of 16, red 100 and green 50 have m = 100 and v = 116, giving 116 and 58. Red
    // 200 and green 100 go the other way, to 184 and 92. Scaling all channels by v / m keeps their
    // proportions.
    const uint8_t v = uint8_t(m < 128 ? m + g : m - g);
    // Black has no proportions to keep and would divide by zero, so it becomes a grey of v.
    if (m == 0)
        return YColor{v, v, v, colour.alpha};
    return YColor{uint8_t(colour.blue * v / m), uint8_t(colour.green * v / m),
                  uint8_t(colour.red * v / m), colour.alpha};
}
} // namespace

void YStyleImage::DrawFill(YDrawer& drawer, const YRectangle& r, uint8_t stateAlpha,
                           bool gradientAllowed) const
{
    // A round shape is filled with one flat colour; the gradient applies to square corners only.
    if (cornerSize >= 1)
    {
        const int32_t corner = FittingCorner(cornerSize, r);
        if (color.alpha != 0)
            drawer.FillRoundRectangle(r, corner, color.WithAlphaScaled(stateAlpha), op);
        if (rectangleColor.alpha != 0)
            drawer.RoundRectangle(r, corner, rectangleColor.WithAlphaScaled(stateAlpha), op);
        return;
    }
    if (color.alpha != 0)
    {
        const YColor fill = color.WithAlphaScaled(stateAlpha);
        if (!gradientAllowed || gradient == 0)
            drawer.FillRectangle(r, fill, op);
        else
        {
            const YColor shade = GradientShade(fill, gradient);
            // For rows 0 to 9 the middle is 4, so the halves are 0 to 4 and 5 to 9 without
            // overlap, which matters for translucent colours. The sum is formed in 64 bits. With a
            // single row the first half covers it and the second is skipped.
            const int32_t middle = int32_t((int64_t(r.top) + r.bottom) / 2);
            drawer.FillRectangleGradient(YRectangle{r.left, r.top, r.right, middle}, fill, shade, 2,
                                         op);
            if (middle < r.bottom)
                drawer.FillRectangleGradient(YRectangle{r.left, middle + 1, r.right, r.bottom},
                                             shade, fill, 2, op);
        }
    }
    // The outline comes after the fill, so the fill cannot cover it.
    if (rectangleColor.alpha != 0)
        drawer.Rectangle(r, rectangleColor.WithAlphaScaled(stateAlpha), op);
}

// The bitmap and the plain colours are not alternatives: a fitting layer is drawn first, then fill
// and outline go over it if their alpha is not 0. The image's own alpha affects only the bitmap,
// while stateAlpha affects both.
void YStyleImage::Draw(YDrawer& drawer, YRectangle r, uint8_t stateAlpha) const
{
    const int64_t w = int64_t(r.right) - r.left + 1;
    const int64_t h = int64_t(r.bottom) - r.top + 1;
    if (const YStyleImageLayer* layer = FindLayer(w, h))
    {
        YBitmap* bitmap = const_cast<YBitmap*>(&layer->bitmap);
        const auto shown = static_cast<uint8_t>(YColor::ScaleAlpha(alpha, stateAlpha));
        YDrawBitmapWithBorders(
            drawer, r, bitmap, YRectangle{0, 0, bitmap->GetWidth() - 1, bitmap->GetHeight() - 1},
            YPoint{layer->params.hCorner, layer->params.vCorner}, layer->params.fill,
            layer->params.hFill, layer->params.vFill, shown, op);
    }
    // The inset applies to the colours only, since the layer was chosen and drawn with the full
    // rectangle. A border of 2 turns columns 0 to 9 into 2 to 7, and a negative border widens the
    // rectangle.
    r.left = Clamped(int64_t(r.left) + rectangleBorderX);
    r.right = Clamped(int64_t(r.right) - rectangleBorderX);
    r.top = Clamped(int64_t(r.top) + rectangleBorderY);
    r.bottom = Clamped(int64_t(r.bottom) - rectangleBorderY);
    DrawFill(drawer, r, stateAlpha, true);
}

// Differs from Draw in three ways: the bitmap is aligned in the rectangle instead of being built
// from corners and edges, the colours fill the whole rectangle without the border inset, and no
// gradient is used.
void YStyleImage::DrawAligned(YDrawer& drawer, YRectangle r, YImageAlignment alignment,
                              uint8_t stateAlpha) const
{
    const int64_t w = int64_t(r.right) - r.left + 1;
    const int64_t h = int64_t(r.bottom) - r.top + 1;
    if (const YStyleImageLayer* layer = FindLayer(w, h))
    {
        YBitmap* bitmap = const_cast<YBitmap*>(&layer->bitmap);
        const auto shown = static_cast<uint8_t>(YColor::ScaleAlpha(alpha, stateAlpha));
        drawer.AlignedBitBlt(r, bitmap,
                             YRectangle{0, 0, bitmap->GetWidth() - 1, bitmap->GetHeight() - 1},
                             alignment, shown, op);
    }
    DrawFill(drawer, r, stateAlpha, false);
}

// Elements.

YStyleElement& YStyleElement::operator=(const YStyleElement& other)
{
    if (this == &other)
        return *this;
    for (int32_t i = 0; i < YStyleStateCount; ++i)
        images[i] = other.images[i];
    for (int32_t i = 0; i < YStyleStateCount; ++i)
        alphas[i] = other.alphas[i];
    borderX = other.borderX;
    borderY = other.borderY;
    contentOffsetX = other.contentOffsetX;
    contentOffsetY = other.contentOffsetY;
    return *this;
}

void YStyleElement::Read(const YXMLItem& item, YBaseStyle& style)
{
    // The element's own attributes form the defaults for all states. Reading the record into
    // itself works because both Read methods gather their values before writing.
    YStyleImageDefaults defaults;
    defaults.layer.Read(item, defaults.layer);
    defaults.attributes.Read(item, defaults.attributes);
    for (int32_t state = 0; state < YStyleStateCount; ++state)
    {
        // The normal image is required because ChooseImage falls back on it in every case; the
        // other states may be missing.
        const YXMLItem* sub = state == YStyleStateNormal ? item.GetRequiredSubItem("normal")
                                                         : FindState(item, s_stateNames[state]);
        if (sub != nullptr)
        {
            // Each state gets a fresh copy because YStyleImage::Read writes into the record. With
            // a shared one, a value set under "focused" would carry over into "hl" and the states
            // after it.
            YStyleImageDefaults copy = defaults;
            images[state].Read(*sub, style, copy);
        }
        else
            images[state].Clear();
        // The alpha is read even when the state has no image, because ChooseAlpha uses it with the
        // image chosen in its place.
        alphas[state] =
            uint8_t(YStyleReadInteger(item, YString::FromLiteral(s_alphaNames[state]), 255));
    }
    borderX = YStyleReadLength(item, "borderx", 0);
    borderY = YStyleReadLength(item, "bordery", 0);
    contentOffsetX = YStyleReadLength(item, "contentoffsetx", 0);
    contentOffsetY = YStyleReadLength(item, "contentoffsety", 0);
}

const YStyleImage& YStyleElement::ChooseImage(YDrawState state) const
{
    // A disabled element ignores clicked, focused and highlighted, and falls back straight to the
    // normal image.
    if ((state & YDrawStateEnabled) == 0)
        return images[images[YStyleStateDisabled].present ? YStyleStateDisabled
                                                          : YStyleStateNormal];
    const bool clicked = (state & YDrawStateClicked) != 0;
    const bool focused = (state & YDrawStateFocused) != 0;
    const bool highlighted = (state & YDrawStateHighlighted) != 0;
    // Tried from top to bottom; a rule counts only if its image is present. An element that is
    // clicked, focused and highlighted but has just a focused and a normal image passes the first
    // three rules and gets the focused one.
    const struct
    {
        bool applies;
        YStyleState image;
    } rules[] = {
        {clicked && highlighted, YStyleStateClickedHighlighted},
        {clicked, YStyleStateClicked},
        {focused && highlighted, YStyleStateFocusedHighlighted},
        {focused, YStyleStateFocused},
        {highlighted, YStyleStateHighlighted},
    };
    for (const auto& rule : rules)
    {
        if (rule.applies && images[rule.image].present)
            return images[rule.image];
    }
    return images[YStyleStateNormal];
}

// Goes by the state alone and does not ask whether an image is present. A clicked element without
// a clicked image thus shows its fallback image with the clicked alpha, so a style can mark a
// state by alpha only.
uint8_t YStyleElement::ChooseAlpha(YDrawState state) const
{
    if ((state & YDrawStateEnabled) == 0)
        return alphas[YStyleStateDisabled];
    const bool highlighted = (state & YDrawStateHighlighted) != 0;
    if ((state & YDrawStateClicked) != 0)
        return alphas[highlighted ? YStyleStateClickedHighlighted : YStyleStateClicked];
    if ((state & YDrawStateFocused) != 0)
        return alphas[highlighted ? YStyleStateFocusedHighlighted : YStyleStateFocused];
    return alphas[highlighted ? YStyleStateHighlighted : YStyleStateNormal];
}

void YStyleElement::Draw(YDrawer& drawer, const YRectangle& rectangle, YDrawState state) const
{
    ChooseImage(state).Draw(drawer, rectangle, ChooseAlpha(state));
}

void YStyleElement::DrawClipped(YDrawer& drawer, const YRectangle& rectangle,
                                YDrawState state) const
{
    const YRectangle saved = drawer.GetClipRectangle();
    // The new clip is the overlap with the one in force, so drawing never reaches beyond what the
    // caller allowed.
    drawer.SetClipRectangle(YRectangle{
        std::max(saved.left, rectangle.left), std::max(saved.top, rectangle.top),
        std::min(saved.right, rectangle.right), std::min(saved.bottom, rectangle.bottom)});
    const YStyleImage& image = ChooseImage(state);
    // The image is drawn at its own height and cut by the clip instead of being squeezed. With a
    // height of 30 and a rectangle of rows 0 to 9, it is laid out over rows 0 to 29 and only the
    // first ten show. FindLayer therefore sees the image's height, not the rectangle's.
    image.Draw(drawer,
               YRectangle{rectangle.left, rectangle.top, rectangle.right,
                          Clamped(int64_t(rectangle.top) + image.height - 1)},
               ChooseAlpha(state));
    // The caller's clip is put back, since the drawer goes on being used after this call.
    drawer.SetClipRectangle(saved);
}

void YStyleElement::DrawAligned(YDrawer& drawer, const YRectangle& rectangle,
                                YImageAlignment alignment, YDrawState state) const
{
    ChooseImage(state).DrawAligned(drawer, rectangle, alignment, ChooseAlpha(state));
}
