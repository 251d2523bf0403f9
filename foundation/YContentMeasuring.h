#pragma once

#include <cstdint>

#include "foundation/YObject.h"
#include "foundation/YRectangle.h"
#include "foundation/YString.h"

class YContent;
class YDrawer;

// What measuring a content (YContentData::GetMinimalSize) asks of the drawing
// side: the styles, fonts, bitmaps, styled-text documents and embedded controls
// of the GUI implement these.

// An image whose size a content needs.
class YContentBitmap
{
public:
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;

protected:
    ~YContentBitmap() = default;
};

class YContentFont
{
public:
    // The width and height of the text laid out without a width limit (explicit line
    // breaks count).
    virtual void GetTextSize(const YString& text, int32_t& width, int32_t& height) const = 0;
    virtual int32_t GetLineHeight() const = 0;
    // The widest line and the total height of the text laid out with the text flags in
    // the rectangle from (0, 0) to (right, bottom), inclusive. Here, for fonts that do
    // not wrap: the size without a width limit.
    virtual void LayOutText(const YString& text, uint8_t flags, int32_t right, int32_t bottom,
                            int32_t& width, int32_t& height) const
    {
        (void)flags;
        (void)right;
        (void)bottom;
        GetTextSize(text, width, height);
    }
    // The width of the widest word (the one-line width with the one-line text flag),
    // and the narrowest width at which the text laid out with the flags is at most the
    // height high. Here: the width without a limit.
    virtual int32_t GetMinimalTextWidth(const YString& text, uint8_t flags) const
    {
        (void)flags;
        int32_t width = 0;
        int32_t height = 0;
        GetTextSize(text, width, height);
        return width;
    }
    virtual int32_t GetTextWidthForHeight(const YString& text, uint8_t flags, int32_t height) const
    {
        (void)height;
        return GetMinimalTextWidth(text, flags);
    }

protected:
    ~YContentFont() = default;
};

class YContentStyle
{
public:
    // Sizes a content reads.
    static constexpr int32_t XSpaceInContent = 2;  // "xspaceinycontent"
    static constexpr int32_t YSpaceInContent = 3;  // "yspaceinycontent"
    static constexpr int32_t XBorderInContent = 4; // "xborderinycontent"
    static constexpr int32_t YBorderInContent = 5; // "yborderinycontent"

    // The font of a standard font number; -1 is the style's default font.
    virtual const YContentFont& GetFont(int32_t number) const = 0;
    virtual int32_t GetSize(int32_t index) const = 0;
    // The bitmaps of standard icon and standard bitmap numbers, or null.
    virtual const YContentBitmap* GetStdIcon(int32_t number) const = 0;
    virtual const YContentBitmap* GetStdBitmap(int32_t number) const = 0;

protected:
    ~YContentStyle() = default;
};

// A styled-text document: a sequence of items laid out one below the other.
class YContentDocument : public YObject
{
public:
    // The width passed for a layout without a width limit.
    static constexpr int32_t UnlimitedWidth = 0x7fffffff;

    virtual YContentDocument* Clone() const = 0;
    virtual bool IsWidthDependent(int32_t argument) const = 0;
    virtual int32_t GetItemCount() const = 0;
    // The item's natural height and its smallest possible width.
    virtual int32_t GetItemHeight(int32_t index, const YContentStyle& style,
                                  int32_t font) const = 0;
    virtual int32_t GetItemMinimalWidth(int32_t index, const YContentStyle& style,
                                        int32_t font) const = 0;
    // The width the item takes and the height it needs when laid out at width.
    virtual void LayOutItem(int32_t index, int32_t width, const YContentStyle& style, int32_t font,
                            int32_t& usedWidth, int32_t& height) const = 0;
};

// The object a content shows or owns: an embedded control, or an object that draws
// and measures the content itself.
class YContentObject : public YObject
{
public:
    // A copy for a content copied from one that owns this object; objects a
    // content never owns answer null.
    virtual YContentObject* Clone() const { return nullptr; }
    // Draws the content into the rectangle (the GUI's drawer); nothing here.
    virtual void Draw(const YContent& content, YDrawer& drawer, const YRectangle& rectangle)
    {
        (void)content;
        (void)drawer;
        (void)rectangle;
    }
    virtual void GetMinimalSize(const YContentStyle& style, int32_t& width, int32_t& height) const
    {
        (void)style;
        width = 0;
        height = 0;
    }
    virtual bool IsWidthDependent(int32_t argument) const
    {
        (void)argument;
        return false;
    }
    // The measuring of a content (YContentData::MeasureForWidth and the others), borders
    // not included; here from the minimal size. The width out may be null.
    virtual int32_t MeasureForWidth(const YContentStyle& style, int32_t width,
                                    int32_t* widthOut) const
    {
        (void)width;
        int32_t w = 0;
        int32_t h = 0;
        GetMinimalSize(style, w, h);
        if (widthOut != nullptr)
            *widthOut = w;
        return h;
    }
    virtual int32_t MeasureForHeight(const YContentStyle& style, int32_t height) const
    {
        (void)height;
        return GetMinimalWidth(style);
    }
    virtual int32_t GetMinimalWidth(const YContentStyle& style) const
    {
        int32_t w = 0;
        int32_t h = 0;
        GetMinimalSize(style, w, h);
        return w;
    }
    virtual int32_t GetMinimalHeight(const YContentStyle& style) const
    {
        int32_t w = 0;
        int32_t h = 0;
        GetMinimalSize(style, w, h);
        return h;
    }
};
