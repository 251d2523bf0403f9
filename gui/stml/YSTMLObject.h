#pragma once

#include <cstdint>

#include "foundation/YColor.h"
#include "foundation/YNameTable.h"
#include "foundation/YSize.h"
#include "gui/stml/YSTMLItem.h"

// The placements of an object beside the text: horizontal 0 left, 1 center, 2 right;
// vertical 0 top, 1 center, 2 bottom; known by name only. An empty text, or one that is no
// name, gives 0.
enum YHorizontalObjectLayout : int32_t;
enum YVerticalObjectLayout : int32_t;
extern const YNameTable YHorizontalObjectLayoutNames;
extern const YNameTable YVerticalObjectLayoutNames;
int32_t YParseHorizontalObjectLayout(const YString& text);
int32_t YParseVerticalObjectLayout(const YString& text);
// clang-format off
template <> struct YEnumNames<YHorizontalObjectLayout>
    : YEnumNamesOf<YHorizontalObjectLayoutNames, YParseHorizontalObjectLayout, 3> {};
template <> struct YEnumNames<YVerticalObjectLayout>
    : YEnumNamesOf<YVerticalObjectLayoutNames, YParseVerticalObjectLayout, 3> {};
// clang-format on

class YBitmap;

// The non-text items: an object has a natural size, size specifications for
// its width and height and a placement, by which it fits itself into the
// rectangle it is given before it draws itself. Lines, rectangles and
// indicators stand between paragraphs; images stand inside lines of text.
class YSTMLObject : public YSTMLItem
{
public:
    // Horizontal placement (YHorizontalObjectLayout) and vertical placement
    // (YVerticalObjectLayout).
    static constexpr int32_t Left = 0;
    static constexpr int32_t Top = 0;
    static constexpr int32_t Center = 1;
    static constexpr int32_t Right = 2;
    static constexpr int32_t Bottom = 2;

    // The natural height, raised by a pixel or named height; the available
    // size plays no part.
    int32_t Layout(const YSTMLContext& context, int32_t width, int32_t availableHeight) override;
    int32_t GetHeightForWidth(const YSTMLContext& context, int32_t width,
                              int32_t& used) const override;
    int32_t GetMinimalWidth(const YSTMLContext& context) const override;
    int32_t GetMinimalHeight(const YSTMLContext& context) const override;
    // Fits the object into the rectangle and draws it there.
    void Draw(const YSTMLContext& context, const YRectangle& rectangle,
              bool inverted) const override;

    // 1 x 1 here.
    virtual YSize GetObjectSize(const YSTMLContext& context) const;
    virtual void DrawObject(const YSTMLContext& context, const YRectangle& rectangle,
                            bool inverted) const = 0;

    // The rectangle the object takes inside r: its sizes and placement, never
    // larger than r.
    YRectangle Fit(const YSTMLContext& context, const YRectangle& r) const;
    // "width", "height", "align" and "valign".
    void ReadObjectAttributes(const YSTMLAttributes& attributes);

    // The "width" and "height" of the mark-up.
    YSTMLSize widthSpec;
    YSTMLSize heightSpec;
    int32_t align = Left;
    int32_t valign = Center;
};

// A horizontal line across its strip.
class YSTMLLine : public YSTMLObject
{
public:
    YSTMLLine();

    YSTMLItem* Clone() const override;
    // 2 x hspace + 1 wide, size + 2 x vspace high.
    YSize GetObjectSize(const YSTMLContext& context) const override;
    void DrawObject(const YSTMLContext& context, const YRectangle& rectangle,
                    bool inverted) const override;
    void ReadAttributes(const YSTMLAttributes& attributes);

    int32_t size = 1;
    // A YStdColor number.
    int32_t color = 1;
    // 0 ... 255.
    int32_t alpha = 200;
    int32_t hspace = 6;
    int32_t vspace = 6;
};

// A filled rectangle with an optional frame.
class YSTMLRectangle : public YSTMLObject
{
public:
    YSTMLItem* Clone() const override;
    void DrawObject(const YSTMLContext& context, const YRectangle& rectangle,
                    bool inverted) const override;
    void ReadAttributes(const YSTMLAttributes& attributes);

    YColor color = YColor::FromRGBA(255, 0, 0, 255);
    YColor borderColor{};
};

// A bar from the middle to the value on the scale from min to max, in a frame
// with a mark at the middle.
class YSTMLIndicator : public YSTMLObject
{
public:
    YSTMLItem* Clone() const override;
    // A scale without extent (max equal to min) shows neither bar nor mark.
    void DrawObject(const YSTMLContext& context, const YRectangle& rectangle,
                    bool inverted) const override;
    void ReadAttributes(const YSTMLAttributes& attributes);

    YColor color = YColor::FromRGBA(255, 0, 0, 255);
    YColor borderColor = YColor::FromRGBA(0, 0, 0, 255);
    double value = 0;
    double min = 0;
    double max = 1;
    double middle = 0;
};

// A picture: one of the document's registered images, a standard icon or a
// standard bitmap of the style.
class YSTMLImage : public YSTMLObject
{
public:
    static constexpr int32_t Registered = 0;
    static constexpr int32_t StdIcon = 1;
    static constexpr int32_t StdBitmap = 2;
    // An image the mark-up gave none of "id", "number", "icon" and "bitmap":
    // it shows nothing and takes no room.
    static constexpr int32_t NoImage = -1;

    YSTMLItem* Clone() const override;
    // The bitmap's size; 0 x 0 without one.
    YSize GetObjectSize(const YSTMLContext& context) const override;
    // The whole bitmap stretched into the rectangle at the drawer's state alpha.
    void DrawObject(const YSTMLContext& context, const YRectangle& rectangle,
                    bool inverted) const override;
    void ReadAttributes(const YSTMLAttributes& attributes);
    YBitmap* GetBitmap(const YSTMLContext& context) const;

    int32_t kind = NoImage;
    int32_t number = 0;
};
