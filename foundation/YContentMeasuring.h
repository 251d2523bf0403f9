#pragma once

#include <cstdint>

#include "foundation/YObject.h"
#include "foundation/YString.h"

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
    // The width and height of the text laid out on one line.
    virtual void GetTextSize(const YString& text, int32_t& width, int32_t& height) const = 0;
    virtual int32_t GetLineHeight() const = 0;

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

// The object a content shows or owns: an embedded control, or an image object.
class YContentObject : public YObject
{
public:
    // A copy for a content copied from one that owns this object; objects a
    // content never owns answer null.
    virtual YContentObject* Clone() const { return nullptr; }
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
};
