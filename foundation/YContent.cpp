#include "foundation/YContent.h"

#include <algorithm>

#include "foundation/YFormat.h"

YContentData::YContentData() = default;

YContentData::YContentData(const YContentData& other)
    : flags(other.flags), text(other.text), textFlags(other.textFlags), textAlpha(other.textAlpha),
      color(other.color), textFunction(other.textFunction), font(other.font),
      imageFlags(other.imageFlags), imageAlpha(other.imageAlpha), maskColor(other.maskColor),
      imageKind(other.imageKind), image(other.image), imagePosition(other.imagePosition),
      space(other.space), controlLink(other.controlLink), object(other.object),
      borderX(other.borderX), borderY(other.borderY), alignment(other.alignment),
      valueMode(other.valueMode), value(other.value)
{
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
    flags = 0;
    text.Clear();
    textFlags = 8;
    textAlpha = 255;
    color = 0;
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
    valueMode = 1;
}

void YContentData::SetText(const YString& newText)
{
    text = newText;
    flags |= HasText;
    textFunction = nullptr;
}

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
    borderX = static_cast<int16_t>(static_cast<uint16_t>(x));
    borderY = static_cast<int16_t>(static_cast<uint16_t>(y));
    flags |= HasBorder;
}

YString YContentData::GetText(const YContent& content) const
{
    return textFunction != nullptr ? textFunction(content, *this) : text;
}

bool YContentData::IsWidthDependent(int32_t argument) const
{
    if ((flags & HasControl) != 0)
        return controlLink == nullptr && object != nullptr && object->IsWidthDependent(argument);
    if ((flags & HasDocument) != 0)
        return document != nullptr && document->IsWidthDependent(argument);
    if ((flags & HasText) != 0)
        return (textFlags & SingleLine) == 0;
    return false;
}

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

// The document's height is the sum of its items' heights; its width the
// narrowest at which the items, laid out, still fit into that height.
void YContentData::GetDocumentSize(const YContentStyle& style, int32_t& width,
                                   int32_t& height) const
{
    int32_t count = document->GetItemCount();
    int64_t total = 0;
    int32_t lo = 0;
    int32_t hi = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        total += document->GetItemHeight(i, style, font);
        lo = std::max(lo, document->GetItemMinimalWidth(i, style, font));
        int32_t usedWidth = 0;
        int32_t itemHeight = 0;
        document->LayOutItem(i, YContentDocument::UnlimitedWidth, style, font, usedWidth,
                             itemHeight);
        hi = std::max(hi, usedWidth);
    }
    while (hi - lo > 1)
    {
        int32_t mid = lo + (hi - lo) / 2;
        int64_t sum = 0;
        for (int32_t i = 0; i < count; ++i)
        {
            int32_t usedWidth = 0;
            int32_t itemHeight = 0;
            document->LayOutItem(i, mid, style, font, usedWidth, itemHeight);
            sum += itemHeight;
        }
        if (sum <= total)
            hi = mid;
        else
            lo = mid;
    }
    width = hi;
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
        if (controlLink != nullptr)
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
    if (w >= 1)
        w += 2 * bx;
    width = w;
    height = h + 2 * by;
}

// The handle.

struct YContent::Block
{
    std::atomic<int32_t> count{1};
    YContentData data;

    Block() = default;
    explicit Block(const YContentData& other) : data(other) {}
};

YContent::YContent(const YContent& other) noexcept : m_block(other.m_block)
{
    if (m_block != nullptr)
        m_block->count.fetch_add(1, std::memory_order_relaxed);
}

YContent::YContent(YContent&& other) noexcept : m_block(other.m_block)
{
    other.m_block = nullptr;
}

YContent& YContent::operator=(YContent&& other) noexcept
{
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
    if (m_block != nullptr && m_block->count.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete m_block;
    m_block = nullptr;
}

YContentData& YContent::MakePrivate()
{
    if (m_block == nullptr)
        m_block = new Block();
    else if (m_block->count.load(std::memory_order_acquire) > 1)
    {
        Block* copy = new Block(m_block->data);
        Release();
        m_block = copy;
    }
    return m_block->data;
}

const YContentData* YContent::Get() const noexcept
{
    return m_block != nullptr ? &m_block->data : nullptr;
}

int32_t YContent::GetReferenceCount() const noexcept
{
    return m_block != nullptr ? m_block->count.load(std::memory_order_relaxed) : 0;
}

YContent YContent::Create()
{
    return YContent(new Block());
}

YContent YContent::FromText(const YString& text, uint8_t textFlags)
{
    YContent content = Create();
    YContentData& data = content.MakePrivate();
    data.SetText(text);
    data.textFlags = textFlags;
    return content;
}

YContent YContent::FromFormatter(const YFormat& format, uint8_t textFlags)
{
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

YString YContent::GetText() const
{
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
