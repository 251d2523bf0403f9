#pragma once

#include <cstdint>

#include "foundation/YColor.h"
#include "foundation/YList.h"
#include "foundation/YRectangle.h"
#include "foundation/YSize.h"
#include "gui/drawing/YCompositeDrawing.h"
#include "gui/drawing/YDrawer.h"
#include "gui/images/YBitmap.h"

class YBaseStyle;
class YXMLItem;

// The drawing states of a style element, in the order of its images and
// alphas; the names are the definition's sub items.
enum YStyleState : int32_t
{
    YStyleStateNormal,
    YStyleStateFocused,
    YStyleStateHighlighted,
    YStyleStateFocusedHighlighted,
    YStyleStateClicked,
    YStyleStateClickedHighlighted,
    YStyleStateDisabled,
};
inline constexpr int32_t YStyleStateCount = 7;

// The bounds of what a style definition may ask for, so that a broken or
// hostile file cannot make the drawing cut negative or huge tiles or loop
// for ever. Every size, corner, inset, border, offset, minimal size, caption
// height and arrow size is held to -MaximalLength ... MaximalLength once read
// and once scaled.
struct YStyleBounds
{
    static constexpr int32_t MaximalLength = 16384;
    // At most this many layers per state image; later "image" items are
    // ignored.
    static constexpr int32_t MaximalLayers = 64;
    // The adjustments of a layer's bitmap: contrast and factor beyond these
    // change nothing visible, brightness is a fraction of full scale.
    static constexpr double MaximalContrast = 16.0;
    static constexpr double MaximalBrightness = 1.0;
    static constexpr double MaximalSaturationFactor = 16.0;
    static constexpr double MaximalSaturationChange = 1024.0;

    static int32_t HoldLength(int64_t value) noexcept;
    // The length times the factor, truncated toward zero, then held.
    static int32_t ScaleLength(int32_t value, double factor) noexcept;
    // A number read from a definition: the default when it is not finite,
    // else held to -limit ... limit.
    static double HoldNumber(double value, double defaultValue, double limit) noexcept;
};

// The parameters of one bitmap layer, and the defaults its "image" item
// inherits from its state and element.
struct YStyleLayerParams
{
    int32_t minWidth = 0;
    int32_t minHeight = 0;
    int32_t hCorner = 0;
    int32_t vCorner = 0;
    // Top and bottom edge strips, left and right edge strips, centre.
    YBitmapFill hFill = YBitmapFill::Stretch;
    YBitmapFill vFill = YBitmapFill::Stretch;
    YBitmapFill fill = YBitmapFill::Stretch;
    // How strongly the bitmap and the image colours are re-coloured toward
    // main colour 0 to 3 (0 none, 255 full).
    uint8_t changeColorToMain[4] = {};
    // The re-colouring takes hue and saturation (set) or the hue alone.
    uint8_t colorizeWithSaturation = 1;

    // Reads "minw", "minh", "hcorner", "vcorner", "vfill", "hfill", "fill",
    // "changecolortomain0" to "3" and "colorizewithsaturation", each absent
    // one from the defaults (which may be this record).
    void Read(const YXMLItem& item, const YStyleLayerParams& defaults);
};

// The attribute part of a state image: what "width" ... "Gradient" give.
struct YStyleImageAttributes
{
    // The size when there are no layers; the first layer's bitmap size else.
    int32_t width = 0;
    int32_t height = 0;
    // The minimal size is the largest layer minimum instead of the last
    // layer's bitmap size.
    uint8_t minimalSizeByCorners = 0;
    // From 1 up, fill and outline get round corners of this size.
    int32_t cornerSize = 0;
    YColorOp op = YColorOp::Alphablend;
    uint8_t alpha = 255;
    YColor color;
    YColor rectangleColor;
    // The insets of fill and outline inside the rectangle.
    int32_t rectangleBorderX = 0;
    int32_t rectangleBorderY = 0;
    // Strength of the two-part vertical gradient of the fill; 0 is flat.
    int32_t gradient = 16;

    // Reads the attributes, each absent one from the defaults except
    // "Gradient", which is 16 unless the item gives it.
    void Read(const YXMLItem& item, const YStyleImageAttributes& defaults);
};

// What an element's item hands down to its states and a state to its layers.
struct YStyleImageDefaults
{
    YStyleLayerParams layer;
    YStyleImageAttributes attributes;
};

// One alternative rendering of a state image: its parameters and the bitmap
// it owns.
class YStyleImageLayer
{
public:
    YStyleLayerParams params;
    YBitmap bitmap;

    // Reads the layer from its "image" item with the state's defaults: the
    // parameters, the minimal size raised above the two corners, the bitmap
    // of the required "id" from the style's resources (unscaled), its
    // contrast, brightness and saturation changes, and the re-colouring
    // toward the style's main colours; the style's renderer is told once
    // when the pixels changed. The corners are then held to half the bitmap.
    void Read(const YXMLItem& item, YBaseStyle& style, const YStyleImageDefaults& defaults);
};

// The layers of a state image, owned. An assignment deletes the layers held
// and copies the other's: parameters kept, each bitmap copied into a new one.
class YImageEntryList : public YList<YStyleImageLayer, 2>
{
public:
    YImageEntryList() noexcept = default;
    YImageEntryList(const YImageEntryList&) = delete;
    YImageEntryList& operator=(const YImageEntryList& other);
};

// A control part in one drawing state: bitmap layers, a flat or gradient
// fill and an outline.
class YStyleImage : public YStyleImageAttributes
{
public:
    // The state was read; an absent state draws another state's image.
    bool present = false;
    YImageEntryList layers;

    YStyleImage() = default;
    YStyleImage(const YStyleImage&) = delete;
    // Field by field, the layers deep (the old ones deleted first).
    YStyleImage& operator=(const YStyleImage& other);

    // Reads the image from its state item; the defaults become the state's
    // own for its layers.
    void Read(const YXMLItem& item, YBaseStyle& style, YStyleImageDefaults& defaults);
    void ReadAttributes(const YXMLItem& item, const YStyleImageDefaults& defaults)
    {
        YStyleImageAttributes::Read(item, defaults.attributes);
    }
    // Deletes the layers and clears present.
    void Clear();

    // The first layer whose minimal size fits a rectangle of that size, or
    // null.
    const YStyleImageLayer* FindLayer(int64_t width, int64_t height) const;
    // The size an element asks for with this as its normal image: width and
    // height without layers, the largest layer minimum with
    // minimalSizeByCorners, else the last layer's bitmap size.
    YSize RequestedSize() const;
    int32_t RequestedWidth() const { return RequestedSize().width; }
    int32_t RequestedHeight() const { return RequestedSize().height; }

    // The first fitting layer through its corners and fills, then fill (or
    // gradient) and outline inside the insets; stateAlpha scales every alpha.
    void Draw(YDrawer& drawer, YRectangle rectangle, uint8_t stateAlpha) const;
    // The first fitting layer placed by the alignment at its own size
    // (shrunk when larger), then fill and outline without inset or gradient.
    void DrawAligned(YDrawer& drawer, YRectangle rectangle, YImageAlignment alignment,
                     uint8_t stateAlpha) const;

private:
    void DrawFill(YDrawer& drawer, const YRectangle& rectangle, uint8_t stateAlpha,
                  bool gradientAllowed) const;
};

// How one part of a control looks in each drawing state.
class YStyleElement
{
public:
    YStyleImage images[YStyleStateCount];
    uint8_t alphas[YStyleStateCount] = {255, 255, 255, 255, 255, 255, 255};
    int32_t borderX = 0;
    int32_t borderY = 0;
    int32_t contentOffsetX = 0;
    int32_t contentOffsetY = 0;

    YStyleElement() = default;
    YStyleElement(const YStyleElement&) = delete;
    YStyleElement& operator=(const YStyleElement& other);

    // Reads the element from its definition item: the required "normal" and
    // the optional other states (an absent one is cleared), the state alphas,
    // the borders and the content offsets.
    void Read(const YXMLItem& item, YBaseStyle& style);

    // The image and the alpha for the drawing state.
    const YStyleImage& ChooseImage(YDrawState state) const;
    uint8_t ChooseAlpha(YDrawState state) const;

    void Draw(YDrawer& drawer, const YRectangle& rectangle, YDrawState state) const;
    // The chosen image at its own height from the rectangle's top, clipped to
    // the rectangle; the drawer's clip is restored.
    void DrawClipped(YDrawer& drawer, const YRectangle& rectangle, YDrawState state) const;
    void DrawAligned(YDrawer& drawer, const YRectangle& rectangle, YImageAlignment alignment,
                     YDrawState state) const;
};

// The colour re-coloured toward the main colour at the amount: the main
// colour's hue (and its saturation with withSaturation, else the colour's
// own) at the colour's value, mixed in by the amount.
YColor YColorTowardMain(YColor colour, YColor mainColour, uint8_t amount, bool withSaturation);
