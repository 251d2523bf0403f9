/*
 * Holds displayable content (text, image, document or embedded object) behind a counted handle and
 * measures it with the fonts, sizes and images of a style. Copies of a handle share one block, and
 * MakePrivate splits off a separate one before a write. Measuring picks one branch by the flags:
 * control first, then document, then text and image. That part is measured inside the borders,
 * which are added afterwards. The operations that return a single size sum in 64 bits and clamp
 * the result.
 */
#include "foundation/YContent.h"

#include <algorithm>

#include "foundation/YFormat.h"

YContentData::YContentData() = default;

YContentData::YContentData(const YContentData& other)
    : flags(other.flags), text(other.text), textFlags(other.textFlags), textAlpha(other.textAlpha),
      textColorIndex(other.textColorIndex), color(other.color), textFunction(other.textFunction),
      font(other.font), imageFlags(other.imageFlags), imageAlpha(other.imageAlpha),
      maskColor(other.maskColor), imageKind(other.imageKind), image(other.image),
      imagePosition(other.imagePosition), space(other.space), controlLink(other.controlLink),
      customDraw(other.customDraw), object(other.object), borderX(other.borderX),
      borderY(other.borderY), alignment(other.alignment), valueMode(other.valueMode),
      value(other.value)
{
    // The initialiser list copied only the pointer. An owned object is replaced by its clone, as
    // otherwise both contents would delete it; one that is not owned stays shared. If the clone is
    // null, there is nothing left to own and the flag goes.
    if ((flags & OwnsObject) != 0 && object != nullptr)
    {
        object = object->Clone();
        if (object == nullptr)
            flags &= ~OwnsObject;
    }
    if (other.document != nullptr)
        document = other.document->Clone();
    // Both contents deleting one value object would free it twice.
    if (valueMode == OwnedValue)
        valueMode = 1;
}

YContentData::~YContentData()
{
    DeleteOwned();
}

// Relies on flags and valueMode still describing the current pointers, so it has to run before
// either is changed. The pointers are set to null, which lets Reset call it and the destructor
// call it again later.
void YContentData::DeleteOwned() noexcept
{
    if ((flags & OwnsObject) != 0)
        delete object;
    object = nullptr;
    delete document;
    document = nullptr;
    if (valueMode == OwnedValue)
        delete value;
    value = nullptr;
}

void YContentData::Reset()
{
    DeleteOwned();
    // Cleared only after DeleteOwned, which reads OwnsObject from it. The border numbers may keep
    // their old values, since without HasBorder the measuring code takes the style's borders.
    flags = 0;
    text.Clear();
    textFlags = 8;
    textAlpha = 255;
    textColorIndex = 0;
    textFunction = nullptr;
    font = -1;
    imageFlags = 0;
    imageAlpha = 255;
    maskColor = 1;
    imageKind = KeptBitmap;
    image = Image{};
    imagePosition = 1;
    space = 0;
    controlLink = nullptr;
    customDraw = nullptr;
    valueMode = 1;
}

// Takes ownership: DeleteOwned deletes the document later. Reset deletes the document held so far,
// so newDocument must be a different one. A null pointer still sets HasDocument and then measures
// as a document without items.
void YContentData::SetSTMLDocument(YContentDocument* newDocument)
{
    Reset();
    document = newDocument;
    flags |= HasDocument;
}

void YContentData::SetText(const YString& newText)
{
    text = newText;
    flags |= HasText;
    // GetText prefers the function to the stored text, so a function left in place would hide the
    // new text.
    textFunction = nullptr;
}

// Stores the pointer without owning it; the bitmap has to outlive its use by this content and its
// copies. imageKind tells GetBitmap which member of image to read, so the two are set together,
// here and in the setters below.
void YContentData::SetBitmap(const YContentBitmap* bitmap)
{
    imageKind = KeptBitmap;
    image.bitmap = bitmap;
    flags |= HasImage;
}

void YContentData::SetStdIcon(int32_t number)
{
    imageKind = StdIconImage;
    image.number = number;
    flags |= HasImage;
}

void YContentData::SetStdBitmap(int32_t number)
{
    imageKind = StdBitmapImage;
    image.number = number;
    flags |= HasImage;
}

void YContentData::SetBorder(int32_t x, int32_t y)
{
    // Only the low 16 bits are kept, read as signed: 70000 becomes 4464 and 40000 becomes -25536.
    borderX = static_cast<int16_t>(static_cast<uint16_t>(x));
    borderY = static_cast<int16_t>(static_cast<uint16_t>(y));
    flags |= HasBorder;
}

YString YContentData::GetText(const YContent& content) const
{
    return textFunction != nullptr ? textFunction(content, *this) : text;
}

// Tells whether the height can change with the width. The order of the tests matches the measuring
// methods, so a control hides a document and a document hides text. Text depends on the width
// unless it is held to a single line; an image alone does not.
bool YContentData::IsWidthDependent(int32_t argument) const
{
    if ((flags & HasControl) != 0)
        return !MeasuresNothing() && object != nullptr && object->IsWidthDependent(argument);
    if ((flags & HasDocument) != 0)
        return document != nullptr && document->IsWidthDependent(argument);
    if ((flags & HasText) != 0)
        return (textFlags & SingleLine) == 0;
    return false;
}

// Standard icons and bitmaps are looked up in the style on each call, so the same content may show
// different images under different styles. The result can be null, and callers test for it.
const YContentBitmap* YContentData::GetBitmap(const YContent& content,
                                              const YContentStyle& style) const
{
    switch (imageKind)
    {
    case KeptBitmap:
    case BitmapObject:
        return image.bitmap;
    case StdIconImage:
        return style.GetStdIcon(image.number);
    case StdBitmapImage:
        return style.GetStdBitmap(image.number);
    case ImageFunction:
        return image.function != nullptr ? image.function(content) : nullptr;
    default:
        return nullptr;
    }
}

// Finds by bisection a narrow width at which the items' heights add up to no more than the given
// height. It relies on items not growing taller as they get wider. The document must not be null;
// callers check that first.
int32_t YContentData::GetDocumentWidthForHeight(const YContentStyle& style, int64_t height) const
{
    const int32_t count = document->GetItemCount();
    int32_t lo = 0;
    int32_t hi = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        // The search starts between the largest minimal width of an item, below which some item
        // could not fit, and the widest item laid out without a limit.
        lo = std::max(lo, document->GetItemMinimalWidth(i, style, font));
        int32_t usedWidth = 0;
        int32_t itemHeight = 0;
        document->LayOutItem(i, YContentDocument::UnlimitedWidth, style, font, usedWidth,
                             itemHeight);
        hi = std::max(hi, usedWidth);
    }
    // hi is the natural width or a width that was seen to fit, lo the starting bound or one that
    // was too tall. With lo 40 and hi 100, mid is 70; if the items fit there, hi becomes 70 and
    // the next try is 55. The loop ends when the two are at most 1 apart.
    while (hi - lo > 1)
    {
        const int32_t mid = lo + (hi - lo) / 2;
        int64_t sum = 0;
        for (int32_t i = 0; i < count; ++i)
        {
            int32_t usedWidth = 0;
            int32_t itemHeight = 0;
            document->LayOutItem(i, mid, style, font, usedWidth, itemHeight);
            sum += itemHeight;
        }
        if (sum <= height)
            hi = mid;
        else
            lo = mid;
    }
    return hi;
}

// The document's height is the sum of its items' heights; its width the
// narrowest at which the items, laid out, still fit into that height.
void YContentData::GetDocumentSize(const YContentStyle& style, int32_t& width,
                                   int32_t& height) const
{
    const int32_t count = document->GetItemCount();
    // Summed in 64 bits so that many tall items cannot overflow. The width is fitted to this full
    // total; only the height returned is capped.
    int64_t total = 0;
    for (int32_t i = 0; i < count; ++i)
        total += document->GetItemHeight(i, style, font);
    width = GetDocumentWidthForHeight(style, total);
    height = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

void YContentData::GetMinimalSize(const YContent& content, const YContentStyle& style,
                                  int32_t& width, int32_t& height) const
{
    const YContentFont& textFont = style.GetFont(font);
    int32_t bx = borderX;
    int32_t by = borderY;
    if ((flags & HasBorder) == 0)
    {
        bx = style.GetSize(YContentStyle::XBorderInContent);
        by = style.GetSize(YContentStyle::YBorderInContent);
    }
    int32_t w = 0;
    int32_t h = 0;
    if ((flags & HasControl) != 0)
    {
        // Such a control has no size of its own, so just the upper and lower borders remain.
        if (MeasuresNothing())
        {
            width = 0;
            height = 2 * by;
            return;
        }
        if (object != nullptr)
            object->GetMinimalSize(style, w, h);
    }
    else if ((flags & HasDocument) != 0)
    {
        if (document != nullptr)
            GetDocumentSize(style, w, h);
    }
    else
    {
        bool hasText = (flags & HasText) != 0;
        int32_t tw = 0;
        int32_t th = 0;
        if (hasText)
        {
            YString shown = GetText(content);
            // An empty text still takes the height of one line, so the content does not collapse
            // when its text is cleared. MeasuredParts differs here: it treats empty text as no
            // text.
            if (shown.IsEmpty())
                th = textFont.GetLineHeight();
            else
                textFont.GetTextSize(shown, tw, th);
        }
        bool hasImage = (flags & HasImage) != 0;
        int32_t iw = 0;
        int32_t ih = 0;
        if (hasImage)
        {
            if (const YContentBitmap* bitmap = GetBitmap(content, style))
            {
                iw = bitmap->GetWidth();
                ih = bitmap->GetHeight();
            }
        }
        // Beside each other, widths add up and the taller part sets the height; stacked, it is the
        // reverse. An image of 16 by 16, a gap of 4 and a text of 60 by 12 give 80 by 16 beside
        // and 60 by 32 stacked, before borders.
        if (hasText && hasImage)
        {
            if (imagePosition < AboveText)
            {
                int32_t gap = std::max(style.GetSize(YContentStyle::XSpaceInContent), space);
                w = iw + gap + tw;
                h = std::max(ih, th);
            }
            else
            {
                int32_t gap = std::max(style.GetSize(YContentStyle::YSpaceInContent), space);
                w = std::max(iw, tw);
                h = ih + gap + th;
            }
        }
        else if (hasText)
        {
            w = tw;
            h = th;
        }
        else if (hasImage)
        {
            w = iw;
            h = ih;
        }
    }
    // Side borders are added only around something with a width, whereas the upper and lower
    // borders below are added in any case. Empty text thus gives width 0 and a height of one line
    // plus borders.
    if (w >= 1)
        w += 2 * bx;
    width = w;
    height = h + 2 * by;
}

// The measuring operations.

namespace
{
// Narrows a 64-bit sum by saturating, so an oversized total becomes the largest int32_t instead of
// wrapping to a negative size.
int32_t Clamp32(int64_t value) noexcept
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// What the text and image parts of a content measure with.
struct Parts
{
    int64_t bx = 0;
    int64_t by = 0;
    // Set only when hasText is true, so hasText must be tested before it is used.
    const YContentFont* font = nullptr;
    YString text;
    bool hasText = false;
    // Null without an image or when GetBitmap finds none; iw and ih then stay 0 and can be added
    // without a test.
    const YContentBitmap* image = nullptr;
    int64_t iw = 0;
    int64_t ih = 0;
    bool horizontal = true;
    int64_t space = 0;
};
} // namespace

// The content's own spacing can widen the style's but not reduce it: with 4 in the style, a space
// of 2 gives 4 and a space of 10 gives 10. Positions below AboveText put the image beside the text
// and use the horizontal spacing.
int32_t YContentData::GetTextImageSpace(const YContentStyle& style) const
{
    return std::max(space,
                    style.GetSize(imagePosition < AboveText ? YContentStyle::XSpaceInContent
                                                            : YContentStyle::YSpaceInContent));
}

// Borders, text, image and spacing as every measuring operation reads them.
static Parts MeasuredParts(const YContentData& data, const YContent& content,
                           const YContentStyle& style, bool withText)
{
    Parts parts;
    if ((data.flags & YContentData::HasBorder) != 0)
    {
        parts.bx = data.borderX;
        parts.by = data.borderY;
    }
    else
    {
        parts.bx = style.GetSize(YContentStyle::XBorderInContent);
        parts.by = style.GetSize(YContentStyle::YBorderInContent);
    }
    // Controls and documents need the borders alone. Returning here also keeps the text function
    // and the image lookup from running for them.
    if (!withText)
        return parts;
    if ((data.flags & YContentData::HasText) != 0)
    {
        parts.text = data.GetText(content);
        // Tested on the text actually shown, so a function that returns an empty text counts as no
        // text.
        parts.hasText = !parts.text.IsEmpty();
    }
    if (parts.hasText)
        parts.font = &style.GetFont(data.font);
    if ((data.flags & YContentData::HasImage) != 0)
        parts.image = data.GetBitmap(content, style);
    if (parts.image != nullptr)
    {
        parts.iw = parts.image->GetWidth();
        parts.ih = parts.image->GetHeight();
    }
    parts.horizontal = data.imagePosition < YContentData::AboveText;
    parts.space = data.GetTextImageSpace(style);
    return parts;
}

// Returns the height needed at the given total width, borders included. If widthOut is not null,
// it receives the width really used, which can be smaller than the width offered.
int32_t YContentData::MeasureForWidth(const YContent& content, const YContentStyle& style,
                                      int32_t width, int32_t* widthOut) const
{
    const bool plain = (flags & (HasControl | HasDocument)) == 0;
    const Parts parts = MeasuredParts(*this, content, style, plain);
    const int32_t inner = Clamp32(int64_t{width} - 2 * parts.bx);
    auto addBorder = [&]
    {
        if (widthOut != nullptr)
            *widthOut = Clamp32(*widthOut + 2 * parts.bx);
    };
    if ((flags & HasControl) != 0)
    {
        if (MeasuresNothing())
            return 0;
        const int64_t h = object != nullptr ? object->MeasureForWidth(style, inner, widthOut) : 0;
        addBorder();
        return Clamp32(h + 2 * parts.by);
    }
    if ((flags & HasDocument) != 0)
    {
        int64_t h = 0;
        int32_t used = 0;
        // A null document counts as one with no items, so the loop is skipped and only the borders
        // remain.
        for (int32_t i = 0, n = document != nullptr ? document->GetItemCount() : 0; i < n; ++i)
        {
            int32_t itemWidth = 0;
            int32_t itemHeight = 0;
            document->LayOutItem(i, inner, style, font, itemWidth, itemHeight);
            h += itemHeight;
            used = std::max(used, itemWidth);
        }
        if (widthOut != nullptr)
            *widthOut = used;
        addBorder();
        return Clamp32(h + 2 * parts.by);
    }
    int64_t height = 0;
    int32_t localWidth = 0;
    // With a local stand-by target, the code below can read and write the width whether or not the
    // caller asked for it.
    int32_t* out = widthOut != nullptr ? widthOut : &localWidth;
    if (parts.image != nullptr)
    {
        height = parts.ih;
        *out = Clamp32(parts.iw);
    }
    if (parts.hasText)
    {
        int64_t limit = inner;
        // An image beside the text takes its width and the spacing from the line: a width of 100
        // with side borders of 6 leaves 88, and an image of 16 with a space of 4 leaves 68. The
        // layout below is given one less, 67. A stacked image leaves the full 88.
        if (parts.image != nullptr && parts.horizontal)
            limit = int64_t{inner} - parts.iw - parts.space;
        int32_t tw = 0;
        int32_t th = 0;
        parts.font->LayOutText(parts.text, textFlags, Clamp32(limit - 1), 2147483646, tw, th);
        if (parts.image == nullptr)
        {
            height = th;
            *out = tw;
        }
        else if (parts.horizontal)
        {
            height = std::max<int64_t>(height, th);
            *out = Clamp32(*out + int64_t{tw} + parts.space);
        }
        else
        {
            height = parts.ih + parts.space + th;
            *out = std::max(*out, tw);
        }
    }
    addBorder();
    return Clamp32(height + 2 * parts.by);
}

// The counterpart of MeasureForWidth: returns the total width needed to stay within a given total
// height.
int32_t YContentData::MeasureForHeight(const YContent& content, const YContentStyle& style,
                                       int32_t height) const
{
    const bool plain = (flags & (HasControl | HasDocument)) == 0;
    const Parts parts = MeasuredParts(*this, content, style, plain);
    const int64_t inner = int64_t{height} - 2 * parts.by;
    if ((flags & HasControl) != 0)
    {
        if (MeasuresNothing())
            return 0;
        const int64_t w = object != nullptr ? object->MeasureForHeight(style, Clamp32(inner)) : 0;
        return Clamp32(w + 2 * parts.bx);
    }
    if ((flags & HasDocument) != 0)
    {
        const int64_t w = document != nullptr ? GetDocumentWidthForHeight(style, inner) : 0;
        return Clamp32(w + 2 * parts.bx);
    }
    // This is 0 without an image, so the branches below can add to it or compare with it.
    int64_t width = parts.iw;
    if (parts.hasText)
    {
        auto fit = [&](int64_t h)
        { return int64_t{parts.font->GetTextWidthForHeight(parts.text, textFlags, Clamp32(h))}; };
        // Text alone or beside an image may use the whole inner height. Under or above an image it
        // gets the rest: a height of 60 with borders of 5 leaves 50, and an image of 16 with a
        // space of 4 leaves 30 for the text.
        if (parts.image == nullptr)
            width = fit(inner);
        else if (parts.horizontal)
            width += fit(inner) + parts.space;
        else
            width = std::max(width, fit(inner - parts.ih - parts.space));
    }
    return Clamp32(width + 2 * parts.bx);
}

int32_t YContentData::GetMinimalWidth(const YContent& content, const YContentStyle& style) const
{
    const bool plain = (flags & (HasControl | HasDocument)) == 0;
    const Parts parts = MeasuredParts(*this, content, style, plain);
    if ((flags & HasControl) != 0)
    {
        if (MeasuresNothing())
            return 0;
        const int64_t w = object != nullptr ? object->GetMinimalWidth(style) : 0;
        return Clamp32(w + 2 * parts.bx);
    }
    if ((flags & HasDocument) != 0)
    {
        // Items are stacked, so the widest minimal width among them decides.
        int64_t w = 0;
        for (int32_t i = 0, n = document != nullptr ? document->GetItemCount() : 0; i < n; ++i)
            w = std::max<int64_t>(w, document->GetItemMinimalWidth(i, style, font));
        return Clamp32(w + 2 * parts.bx);
    }
    int64_t width = parts.iw;
    if (parts.hasText)
    {
        // The widest word, whether or not the text keeps to one line.
        const int64_t m = parts.font->GetMinimalTextWidth(
            parts.text, static_cast<uint8_t>(textFlags & ~SingleLine));
        // Beside an image the widths add up: 16 + 4 + 30 = 50 for a widest word of 30. Stacked,
        // the wider of the two counts, here 30. The spacing is filled in even when there is no
        // image, hence the test for null.
        if (parts.horizontal)
            width += m + (parts.image != nullptr ? parts.space : 0);
        else
            width = std::max(width, m);
    }
    return Clamp32(width + 2 * parts.bx);
}

int32_t YContentData::GetMinimalHeight(const YContent& content, const YContentStyle& style) const
{
    const bool plain = (flags & (HasControl | HasDocument)) == 0;
    const Parts parts = MeasuredParts(*this, content, style, plain);
    if ((flags & HasControl) != 0)
    {
        if (MeasuresNothing())
            return 0;
        const int64_t h = object != nullptr ? object->GetMinimalHeight(style) : 0;
        return Clamp32(h + 2 * parts.by);
    }
    if ((flags & HasDocument) != 0)
    {
        int64_t h = 0;
        for (int32_t i = 0, n = document != nullptr ? document->GetItemCount() : 0; i < n; ++i)
            h += document->GetItemHeight(i, style, font);
        return Clamp32(h + 2 * parts.by);
    }
    int64_t height = parts.ih;
    if (parts.hasText)
    {
        // Explicit line breaks count, wrapping does not.
        int32_t tw = 0;
        int32_t th = 0;
        parts.font->LayOutText(parts.text, 0, 2147483645, 2147483645, tw, th);
        // Beside an image the taller part counts; stacked, the heights add up, with the spacing
        // only if there is an image to separate.
        if (parts.horizontal)
            height = std::max<int64_t>(height, th);
        else
            height += th + (parts.image != nullptr ? parts.space : 0);
    }
    return Clamp32(height + 2 * parts.by);
}

// The handle.

struct YContent::Block
{
    // Starts at 1 for the handle that receives the new block, so that handle must not count itself
    // again.
    std::atomic<int32_t> count{1};
    YContentData data;

    Block() = default;
    // Copies the data but not the count: the new block begins with one holder of its own.
    explicit Block(const YContentData& other) : data(other) {}
};

YContent::YContent(const YContent& other) noexcept : m_block(other.m_block)
{
    // Relaxed order is enough, because the other handle keeps the block alive while the count is
    // raised.
    if (m_block != nullptr)
        m_block->count.fetch_add(1, std::memory_order_relaxed);
}

YContent::YContent(YContent&& other) noexcept : m_block(other.m_block)
{
    // The reference changes hands, so the count stays as it is. The source must become empty, or
    // both destructors would give back the same reference.
    other.m_block = nullptr;
}

YContent& YContent::operator=(YContent&& other) noexcept
{
    // Without this test, moving a handle onto itself would release its block and leave it empty.
    if (this != &other)
    {
        Release();
        m_block = other.m_block;
        other.m_block = nullptr;
    }
    return *this;
}

YContent& YContent::Assign(const YContent& other) noexcept
{
    if (other.m_block != nullptr)
        other.m_block->count.fetch_add(1, std::memory_order_relaxed);
    Release();
    m_block = other.m_block;
    return *this;
}

void YContent::Release() noexcept
{
    // fetch_sub returns the count before the subtraction, so 1 means this was the last holder. The
    // acquire and release order makes what other threads did with the block visible before it is
    // deleted.
    if (m_block != nullptr && m_block->count.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete m_block;
    m_block = nullptr;
}

// Gives writable data that no other handle sees: a new block for an empty handle, the present one
// if it is unshared, otherwise a copy. Don't write through an earlier reference once the handle
// has been copied, as the change would show in both; call this again instead.
YContentData& YContent::MakePrivate()
{
    if (m_block == nullptr)
        m_block = new Block();
    else if (m_block->count.load(std::memory_order_acquire) > 1)
    {
        // The copy is made before the old block is released, so the data is still held while it is
        // read, and the handle is unchanged if the allocation throws.
        Block* copy = new Block(m_block->data);
        Release();
        m_block = copy;
    }
    return m_block->data;
}

// Null for an empty handle. The pointer is good only while a handle holds this block, and a later
// MakePrivate may move this handle to another one.
const YContentData* YContent::Get() const noexcept
{
    return m_block != nullptr ? &m_block->data : nullptr;
}

int32_t YContent::GetReferenceCount() const noexcept
{
    // A momentary value: other threads may copy or release handles right after it is read.
    return m_block != nullptr ? m_block->count.load(std::memory_order_relaxed) : 0;
}

YContent YContent::Create()
{
    return YContent(new Block());
}

YContent YContent::FromText(const YString& text, uint8_t textFlags)
{
    YContent content = Create();
    // The new block has a single holder, so MakePrivate returns it directly without a copy. The
    // other factories rely on this too.
    YContentData& data = content.MakePrivate();
    data.SetText(text);
    data.textFlags = textFlags;
    return content;
}

YContent YContent::FromFormatter(const YFormat& format, uint8_t textFlags)
{
    // The format is turned into text here, so the content keeps the result and not the format.
    return FromText(format.ToString(), textFlags);
}

YContent YContent::FromLiteral(const char* text, uint8_t textFlags)
{
    return FromText(YString::FromLiteral(text), textFlags);
}

YContent YContent::FromBitmapObject(const YContentBitmap* bitmap, uint8_t imageFlags)
{
    YContent content = Create();
    YContentData& data = content.MakePrivate();
    data.SetBitmap(bitmap);
    data.imageFlags = imageFlags;
    return content;
}

YContent YContent::FromStdIcon(int32_t number, uint8_t imageFlags)
{
    YContent content = Create();
    YContentData& data = content.MakePrivate();
    data.SetStdIcon(number);
    data.imageFlags = imageFlags;
    return content;
}

YContent YContent::FromStdBitmap(int32_t number, uint8_t imageFlags)
{
    YContent content = Create();
    YContentData& data = content.MakePrivate();
    data.SetStdBitmap(number);
    data.imageFlags = imageFlags;
    return content;
}

YContent YContent::FromTintedImage(const YContentBitmap* mask, int32_t tint, uint8_t imageFlags)
{
    YContent content = FromBitmapObject(mask, imageFlags);
    YContentData& data = content.MakePrivate();
    // Has to follow the call that stores the bitmap, because SetBitmap sets imageKind to
    // KeptBitmap. GetBitmap returns the same pointer for both kinds.
    data.imageKind = YContentData::BitmapObject;
    data.maskColor = tint;
    return content;
}

YContent YContent::FromTextAndBitmap(const char* text, const YContentBitmap* bitmap,
                                     int32_t position)
{
    YContent content = FromLiteral(text, 8);
    YContentData& data = content.MakePrivate();
    data.SetBitmap(bitmap);
    data.imagePosition = position;
    return content;
}

YContent YContent::FromTextAndTintedImage(const YString& text, const YContentBitmap* mask,
                                          int32_t tint, int32_t position)
{
    YContent content = FromText(text, 8);
    YContentData& data = content.MakePrivate();
    data.SetBitmap(mask);
    // Set after SetBitmap for the same reason as in FromTintedImage.
    data.imageKind = YContentData::BitmapObject;
    data.maskColor = tint;
    data.imagePosition = position;
    return content;
}

YContent YContent::FromTextAndStdIcon(const YString& text, int32_t icon)
{
    YContent content = FromText(text, 24);
    content.MakePrivate().SetStdIcon(icon);
    return content;
}

YString YContent::GetText() const
{
    // The handle itself is passed along because a text function receives it as an argument. An
    // empty handle gives an empty text.
    return m_block != nullptr ? m_block->data.GetText(*this) : YString();
}

void YContent::GetMinimalSize(const YContentStyle& style, int32_t& width, int32_t& height) const
{
    if (m_block == nullptr)
    {
        width = 0;
        height = 0;
        return;
    }
    m_block->data.GetMinimalSize(*this, style, width, height);
}

namespace
{
// "yyy" and "xxx" name the values whose horizontal part would be 3.
const char* const s_alignments[11] = {
    "center,center", "left,center", "right,center",  "yyy",         "center,top",   "left,top",
    "right,top",     "xxx",         "center,bottom", "left,bottom", "right,bottom",
};
} // namespace

// The index of a name is its value, horizontal part plus four times the vertical part:
// "left,bottom" is 1 + 4 * 2 = 9. Reordering the array would change what stored names mean.
const YNameTable YAlignmentNames = YNameTable::Of(s_alignments);

uint8_t YParseAlignment(const YString& text)
{
    // The eleven names give values from 0 to 10, so the cast loses nothing.
    return static_cast<uint8_t>(
        YParseNameOrThrow<s_alignments>(text, "Invalid YAlignment identifier to parse ({0})."));
}
