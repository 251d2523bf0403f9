#pragma once

#include <cstdint>

#include "foundation/YColor.h"
#include "foundation/YList.h"
#include "foundation/YObject.h"
#include "foundation/YRectangle.h"
#include "foundation/YString.h"
#include "services/YXMLItem.h"

class YDrawer;
class YSTML;

// The attribute list the mark-up parser hands to the document, sorted by name.
using YSTMLAttributes = YList<YAttribute, 2>;

// The value of a "width" or "height" attribute: pixels, percent or one of the
// style's named sizes (YStyleSize).
struct YSTMLSize
{
    static constexpr int32_t Pixels = 0;
    static constexpr int32_t Percent = 1;
    static constexpr int32_t Named = 2;

    int32_t kind = Pixels;
    int32_t value = 0;
    int32_t named = 0;

    // An empty text is 0 pixels; a text that does not start with a decimal digit
    // names a style size (an unknown name gives size 0); otherwise the leading
    // integer, in percent when the text holds a "%" anywhere. Pixels are held in
    // 0 ... YSTMLMaximalPixels, percentages in 0 ... 100.
    static YSTMLSize Parse(const YString& text);

    bool IsPercent() const noexcept { return kind == Percent; }
    // Pixels other than 0, or a named size: a size that asks for room.
    bool IsGiven() const noexcept { return kind == Named || (kind == Pixels && value != 0); }

    friend bool operator==(const YSTMLSize&, const YSTMLSize&) = default;
};

// Every number of pixels a text gives is held to 0 ... this, and so is every
// named size the style answers when it serves as a width or height.
inline constexpr int32_t YSTMLMaximalPixels = 16384;

// What every layout, measuring and drawing call receives. A context serves one
// pass over a document that does not change meanwhile: measurements that are
// asked for again within the pass (the natural widths of table cells) are
// taken from what the pass measured before.
struct YSTMLContext
{
    YSTMLContext(const YSTML* document, YDrawer& drawer, int32_t defaultFont, YColor defaultColor);

    // The document whose image table serves the images (may be null).
    const YSTML* document;
    YDrawer& drawer;
    // The font (YStdFont) of runs whose font is -1, and the colour of runs
    // and lines whose colour is -1.
    int32_t defaultFont;
    YColor defaultColor;
    // Tells the passes apart; every context gets a new one.
    uint64_t pass;

    // A named size of the style held to 0 ... YSTMLMaximalPixels.
    int32_t NamedSize(int32_t id) const;
    int32_t ScaleX(int32_t value) const;
    int32_t ScaleY(int32_t value) const;
};

// The base of every item of a styled-text document: it lays itself out for a
// width, reports its heights and widths, and draws itself.
class YSTMLItem : public YObject
{
public:
    YSTMLItem() = default;
    YSTMLItem(const YSTMLItem&) = default;
    YSTMLItem& operator=(const YSTMLItem&) = delete;

    // A deep copy.
    virtual YSTMLItem* Clone() const = 0;
    // Lays the item out in the available size; returns its height and keeps it
    // in height.
    virtual int32_t Layout(const YSTMLContext& context, int32_t width, int32_t availableHeight) = 0;
    // The height the item needs at the width; used receives the width it really
    // takes.
    virtual int32_t GetHeightForWidth(const YSTMLContext& context, int32_t width,
                                      int32_t& used) const = 0;
    virtual int32_t GetMinimalWidth(const YSTMLContext& context) const = 0;
    virtual int32_t GetMinimalHeight(const YSTMLContext& context) const = 0;
    // Draws into the rectangle with the heights of the last layout.
    virtual void Draw(const YSTMLContext& context, const YRectangle& rectangle,
                      bool inverted) const;
    // Whether the height depends on the width.
    virtual bool IsMultiLine() const;

    // Paints the background (fill, fill alpha or invert, invert winning) and
    // border lines (border times, in the text colour at the border alpha,
    // shrinking the rectangle each time); returns whether the content is to be
    // drawn inverted.
    bool DrawBackground(const YSTMLContext& context, YRectangle rectangle, bool inverted,
                        int32_t border, uint8_t borderAlpha) const;
    // "invert", "fillalpha" and "fill".
    void ReadAttributes(const YSTMLAttributes& attributes);

    int32_t height = 0;
    uint8_t invert = 0;
    uint8_t fillAlpha = 0;
    YColor fill{};
};

// Items stacked from top to bottom; the container owns them.
class YSTMLContainer : public YSTMLItem
{
public:
    YSTMLContainer() = default;
    YSTMLContainer(const YSTMLContainer& other);
    ~YSTMLContainer() override = default;

    YSTMLItem* Clone() const override;
    // The children one below the other, each given what is left of the height
    // (which may be negative); the container's height is at most the
    // available one, while every child keeps its own.
    int32_t Layout(const YSTMLContext& context, int32_t width, int32_t availableHeight) override;
    int32_t GetHeightForWidth(const YSTMLContext& context, int32_t width,
                              int32_t& used) const override;
    int32_t GetMinimalWidth(const YSTMLContext& context) const override;
    int32_t GetMinimalHeight(const YSTMLContext& context) const override;
    void Draw(const YSTMLContext& context, const YRectangle& rectangle,
              bool inverted) const override;
    bool IsMultiLine() const override;

    // The children from the rectangle's top down, with their laid-out heights.
    void DrawItems(const YSTMLContext& context, const YRectangle& rectangle, bool inverted) const;
    void DeleteItems() noexcept { items.Clear(); }

    YList<YSTMLItem, 2> items;
};

// Colour helpers of the items.

// The brightness (HSV value) turned over, hue, saturation and alpha kept.
YColor YSTMLInvertValue(YColor colour);
// The middle colour of a background or bar gradient: the largest channel m
// moves to m + 16 below 128, else to m - 16, the others scaled with it.
YColor YSTMLGradientMiddle(YColor colour);
// Fills the upper half of the rectangle with a vertical gradient from the
// colour to its middle colour and the lower half back.
void YSTMLFillGradient(YDrawer& drawer, const YRectangle& rectangle, YColor colour);

// Numbers of the items' arithmetic, held to the 32-bit range.
int32_t YSTMLHold(int64_t value);
