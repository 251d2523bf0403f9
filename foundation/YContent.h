#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/YColorOp.h"
#include "foundation/YContentMeasuring.h"
#include "foundation/YNameTable.h"
#include "foundation/YObject.h"
#include "foundation/YString.h"

class YBaseBitmap;
class YContent;
class YDrawer;
class YFormat;
class YXMLItem;
struct YRectangle;

// What a control, item, tab or label shows: a text, an image or both, with font,
// colour, borders and alignment; or a styled-text document, an embedded control or
// an object or function that draws it. Contents are shared through YContent handles;
// a holder that changes one first makes it private (YContent::MakePrivate), so the
// fields change only on a copy that no one else sees.
//
// Measuring asks a YContentStyle (the GUI's styles, and the drawers of controls, are
// ones). Reading a description from XML, styled text from mark-up and the drawing
// belong to the GUI library, which defines those members (gui/controls/YContentXml.cpp,
// gui/drawing/YContentDrawing.cpp): only code that links it calls them.
class YContentData
{
public:
    // Bits of flags.
    static constexpr uint16_t HasText = 1;
    static constexpr uint16_t HasImage = 2;
    static constexpr uint16_t HasControl = 4;
    static constexpr uint16_t HasDocument = 8;
    static constexpr uint16_t OwnsObject = 16;
    static constexpr uint16_t HasBorder = 32;

    // Bit of textFlags: the text is laid out on one line.
    static constexpr uint8_t SingleLine = 16;

    // Values of imageKind.
    static constexpr int32_t KeptBitmap = 0;     // a bitmap the caller keeps
    static constexpr int32_t BitmapObject = 1;   // a bitmap object
    static constexpr int32_t StdIconImage = 2;   // a standard icon number
    static constexpr int32_t StdBitmapImage = 3; // a standard bitmap number
    static constexpr int32_t ImageFunction = 4;  // a function that returns the bitmap

    // valueMode of a value object the content owns.
    static constexpr int32_t OwnedValue = 2;

    // Image positions from AboveText on put the image above or below the text, lower
    // ones beside it: the image right of the text, left of it, below it, above it.
    static constexpr int32_t AboveText = 2;
    static constexpr int32_t ImageRight = 0;
    static constexpr int32_t ImageLeft = 1;
    static constexpr int32_t ImageBelow = 2;
    static constexpr int32_t ImageAbove = 3;

    // textColorIndex that selects the content's own colour (color).
    static constexpr uint32_t OwnColor = 0xFFFFFFFF;

    using TextFunction = YString (*)(const YContent& content, const YContentData& data);
    using BitmapFunction = const YContentBitmap* (*)(const YContent& content);
    // Draws the content into the rectangle; while set, the content measures nothing.
    using DrawFunction = void (*)(const YContent& content, YDrawer& drawer,
                                  const YRectangle& rectangle);

    // Empty text, alignment 5 (left, top), then the values of Reset.
    YContentData();
    // Copies every field; an owned object is cloned, the document deep-copied.
    // A value object is shared, never owned by the copy.
    YContentData(const YContentData& other);
    YContentData& operator=(const YContentData&) = delete;
    virtual ~YContentData();

    void SetText(const YString& text);
    void SetBitmap(const YContentBitmap* bitmap);
    void SetStdIcon(int32_t number);
    void SetStdBitmap(int32_t number);
    // The low 16 bits of each coordinate become the content's own borders.
    void SetBorder(int32_t x, int32_t y);
    // Back to the defaults; the own colour, borders and alignment stay, owned objects
    // are deleted.
    void Reset();
    // Reset, then the content shows the document and owns it.
    void SetSTMLDocument(YContentDocument* document);

    // The shown text: the text function's result when one is set.
    YString GetText(const YContent& content) const;
    // Whether the height the content needs depends on the width it gets.
    bool IsWidthDependent(int32_t argument) const;
    // The smallest size in pixels that shows the whole content with its borders.
    void GetMinimalSize(const YContent& content, const YContentStyle& style, int32_t& width,
                        int32_t& height) const;
    // The height the content needs at the width (borders included); the width it then
    // takes is written to widthOut (when not null). Text and image only assign it where
    // they are: a content with neither adds the borders to what the caller put there.
    int32_t MeasureForWidth(const YContent& content, const YContentStyle& style, int32_t width,
                            int32_t* widthOut) const;
    // The width the content needs to fit the height (borders included).
    int32_t MeasureForHeight(const YContent& content, const YContentStyle& style,
                             int32_t height) const;
    // The least width (the widest word beside or above the image) and the height with
    // the text's own line breaks only, borders included.
    int32_t GetMinimalWidth(const YContent& content, const YContentStyle& style) const;
    int32_t GetMinimalHeight(const YContent& content, const YContentStyle& style) const;
    // The space between text and image: the own space, at least the style's space
    // across (image beside the text) or down (image above or below it).
    int32_t GetTextImageSpace(const YContentStyle& style) const;

    // Defined by the GUI library.

    // Reads a content description: "stml" (styled text; "text", "icon" and "bitmap"
    // are then not read) or "text", then "icon" or "bitmap", "font", "alignment"
    // (an unknown name throws), "borderx", "bordery" and "spacebetweentextandbitmap".
    // A border given to a content without own borders makes them its own, the other
    // one taking the style's size (0 without a style).
    void LoadFromXml(YXMLItem& element, const YContentStyle* style = nullptr);
    // Reset, then the content shows a document parsed from the mark-up (single-line
    // when the text flags were). A closing "li" without an open row ends the parse
    // with what was built; the parser's other exceptions pass out, the content
    // keeping the document built so far.
    void SetSTMLText(const YString& text);
    // Draws the content into the rectangle with the drawer: measured and placed by the
    // alignment (5 uses the whole rectangle), shrunk by the borders, clipped to the
    // rectangle; the drawer's clip is restored afterwards, also when drawing throws.
    void Draw(const YContent& content, YDrawer& drawer, const YRectangle& rectangle) const;
    // Draws the resolved image (a bitmap, or for image kind 1 an alpha mask coloured
    // with the maskColor colour) placed in the rectangle by the layout.
    void DrawImage(YDrawer& drawer, const YRectangle& rectangle, YBaseBitmap* image, uint8_t layout,
                   uint8_t alpha, YColorOp op) const;

    uint16_t flags = 0;
    YString text;
    uint8_t textFlags = 8;
    uint8_t textAlpha = 255;
    // The standard colour of the text (YStdColor, 0 to 11); OwnColor takes color. A
    // number outside the table reads as 0 ("text").
    uint32_t textColorIndex = 0;
    // The content's own text colour (bytes blue, green, red, alpha).
    uint32_t color = 0;
    TextFunction textFunction = nullptr;
    int32_t font = -1;
    uint8_t imageFlags = 0;
    uint8_t imageAlpha = 255;
    int32_t maskColor = 1;
    int32_t imageKind = KeptBitmap;
    union Image
    {
        const YContentBitmap* bitmap;
        int32_t number;
        BitmapFunction function;
    } image{};
    int32_t imagePosition = 1;
    int32_t space = 0;
    // When set, the embedded control is not asked for its size.
    const void* controlLink = nullptr;
    // With HasControl: draws the content, which then measures as nothing.
    DrawFunction customDraw = nullptr;
    // With HasControl and no drawing function: the object that draws and measures it.
    YContentObject* object = nullptr;
    YContentDocument* document = nullptr;
    int16_t borderX = 0;
    int16_t borderY = 0;
    uint8_t alignment = 5;
    int32_t valueMode = 1;
    YObject* value = nullptr;

    // The image the kind names, resolved through the style (null for none).
    const YContentBitmap* GetBitmap(const YContent& content, const YContentStyle& style) const;

private:
    void DeleteOwned() noexcept;
    // The content is drawn by its function or an embedded control that is not asked.
    bool MeasuresNothing() const noexcept
    {
        return customDraw != nullptr || controlLink != nullptr;
    }
    void GetDocumentSize(const YContentStyle& style, int32_t& width, int32_t& height) const;
    // The narrowest width at which the document's items fit the height.
    int32_t GetDocumentWidthForHeight(const YContentStyle& style, int64_t height) const;
};

// A counted handle to one YContentData; copies share it and count it atomically,
// and the last handle destroys it. A null handle holds nothing and may be
// released.
class YContent
{
public:
    YContent() noexcept = default;
    YContent(const YContent& other) noexcept;
    YContent(YContent&& other) noexcept;
    YContent& operator=(const YContent& other) noexcept { return Assign(other); }
    YContent& operator=(YContent&& other) noexcept;
    ~YContent() { Release(); }

    // Fresh contents with a count of 1; the byte is stored as the text flags.
    static YContent FromText(const YString& text, uint8_t textFlags);
    static YContent FromFormatter(const YFormat& format, uint8_t textFlags);
    static YContent FromLiteral(const char* text, uint8_t textFlags);
    // Fresh contents showing an image; the byte is stored as the image flags.
    static YContent FromBitmapObject(const YContentBitmap* bitmap, uint8_t imageFlags);
    static YContent FromStdIcon(int32_t number, uint8_t imageFlags);
    static YContent FromStdBitmap(int32_t number, uint8_t imageFlags);
    // An alpha mask coloured with the standard colour (image kind 1).
    static YContent FromTintedImage(const YContentBitmap* mask, int32_t tint, uint8_t imageFlags);
    // A text with a bitmap the caller keeps, or with a tinted mask, at the image
    // position (ImageRight ... ImageAbove).
    static YContent FromTextAndBitmap(const char* text, const YContentBitmap* bitmap,
                                      int32_t position);
    static YContent FromTextAndTintedImage(const YString& text, const YContentBitmap* mask,
                                           int32_t tint, int32_t position);
    // A one-line text (flags 24) with a standard icon at its left, as buttons show them.
    static YContent FromTextAndStdIcon(const YString& text, int32_t icon);
    // A fresh content with the defaults.
    static YContent Create();

    // Drops the held reference and shares the other handle's content.
    YContent& Assign(const YContent& other) noexcept;
    // Drops the held reference; the last one destroys the content.
    void Release() noexcept;
    // Replaces a shared content by a private copy with a count of 1, so that
    // changes do not show in the other holders.
    YContentData& MakePrivate();

    bool IsNull() const noexcept { return m_block == nullptr; }
    const YContentData* Get() const noexcept;
    const YContentData* operator->() const noexcept { return Get(); }
    int32_t GetReferenceCount() const noexcept;

    // The shown text and minimal size; a null handle shows nothing.
    YString GetText() const;
    void GetMinimalSize(const YContentStyle& style, int32_t& width, int32_t& height) const;

private:
    struct Block;
    explicit YContent(Block* block) noexcept : m_block(block) {}

    Block* m_block = nullptr;
};

// The shared-content member of controls.
using YSharedContentData = YContent;

// The names of the alignments (horizontal 0 center, 1 left, 2 right, plus 4 x vertical 0
// center, 1 top, 2 bottom) in control descriptions. Throws "Invalid YAlignment identifier to
// parse ({0})." for a text that is no name.
extern const YNameTable YAlignmentNames;
uint8_t YParseAlignment(const YString& text);
