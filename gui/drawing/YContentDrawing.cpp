/*
 * Draws a content, which may be a control, a document, a text, an image or a text with an image,
 * into a rectangle with inclusive edges. Draw first settles borders, colour and the aligned
 * rectangle, then narrows the clip and takes the first kind that applies, a control before a
 * document and both before text and image. Images are looked up through ResolveImage and end in
 * DrawImage, which colours masks and passes bitmaps on to AlignedBitBlt.
 */
#include <algorithm>

#include "foundation/YContent.h"
#include "gui/drawing/YDrawer.h"
#include "gui/drawing/YDrawerContentStyle.h"
#include "gui/images/YAlphaMask.h"
#include "gui/images/YBitmap.h"
#include "gui/images/YContentImage.h"
#include "gui/stml/YSTML.h"

// How a content draws itself with the drawer of the control that shows it.

namespace
{
// The standard colours a content may name; another number reads as the text colour.
constexpr int32_t StdColorCount = 12;

// The range is tested on the 64-bit value before the cast, so that 4294967297 gives 0 and does not
// wrap to 1.
int32_t ColorNumber(int64_t number) noexcept
{
    return number >= 0 && number < StdColorCount ? static_cast<int32_t>(number) : 0;
}

// The lowest byte becomes the first member: 0x80030201 gives {1, 2, 3, 128}.
YColor FromBytes(uint32_t value) noexcept
{
    return YColor{uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}

// Restores the drawer's clip rectangle on the way out, also when drawing throws.
class ClipScope
{
public:
    // Intersects with the clip already set, so a nested drawing can only narrow the visible area,
    // never widen it.
    ClipScope(YDrawer& drawer, const YRectangle& within)
        : m_drawer(drawer), m_saved(drawer.GetClipRectangle())
    {
        m_drawer.SetClipRectangle(YRectangle{
            std::max(m_saved.left, within.left), std::max(m_saved.top, within.top),
            std::min(m_saved.right, within.right), std::min(m_saved.bottom, within.bottom)});
    }
    ~ClipScope() { m_drawer.SetClipRectangle(m_saved); }
    // A copy would restore the saved clip a second time, at the wrong moment.
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    YDrawer& m_drawer;
    YRectangle m_saved;
};

// The picture of the content's image for drawing.
YBaseBitmap* ResolveImage(const YContentData& data, const YContent& content, YDrawer& drawer)
{
    // The kind tells which member of data.image may be read. A null result counts as no image for
    // the caller.
    switch (data.imageKind)
    {
    case YContentData::KeptBitmap:
    case YContentData::BitmapObject:
        return YContentImage::PictureOf(data.image.bitmap);
    case YContentData::StdIconImage:
        return drawer.GetIcon(data.image.number);
    case YContentData::StdBitmapImage:
        return drawer.GetBitmap(data.image.number);
    case YContentData::ImageFunction:
        // The function is called at each drawing, so the picture may change from one to the next.
        return data.image.function != nullptr
                   ? YContentImage::PictureOf(data.image.function(content))
                   : nullptr;
    default:
        return nullptr;
    }
}
} // namespace

void YContentData::Draw(const YContent& content, YDrawer& drawer, const YRectangle& rectangle) const
{
    int32_t bx = borderX;
    int32_t by = borderY;
    // Without borders of its own the content takes those of the drawer's style.
    if ((flags & HasBorder) == 0)
    {
        bx = drawer.GetSize(YContentStyle::XBorderInContent);
        by = drawer.GetSize(YContentStyle::YBorderInContent);
    }
    const YColor colour =
        (textColorIndex == OwnColor ? FromBytes(color)
                                    : drawer.GetColor(ColorNumber(textColorIndex)))
            .WithAlphaScaled(textAlpha);
    const int32_t stateAlpha = drawer.GetStateAlpha();
    YFont* textFont = drawer.GetFont(font);

    YRectangle r = rectangle;
    // 5 is bits 1 and 4 together, the full width and full height, so nothing needs measuring.
    if (alignment != 5)
    {
        YDrawerContentStyle style(drawer);
        const int64_t width = int64_t{rectangle.right} - rectangle.left + 1;
        const int64_t height = int64_t{rectangle.bottom} - rectangle.top + 1;
        // The height is measured first, for the width at hand, and the width then for that height;
        // the second call depends on the first.
        const int32_t hNeed = MeasureForWidth(
            content, style, static_cast<int32_t>(std::clamp<int64_t>(width, 0, INT32_MAX)),
            nullptr);
        const int32_t wNeed = MeasureForHeight(content, style, hNeed);
        // A content that needs more than there is gets the whole rectangle, never one reaching
        // outside it.
        const int64_t h = std::min<int64_t>(hNeed, height);
        const int64_t w = std::min<int64_t>(wNeed, width);
        // Bit 1 keeps the full width and bit 2 moves the content to the right edge; with neither
        // it is centred.
        if ((alignment & 1) != 0)
        {
        }
        else if ((alignment & 2) != 0)
            r.left = static_cast<int32_t>(r.right - w + 1);
        else
        {
            // From 0 to 99 with w 40, left becomes (99 - 40 + 1) / 2 = 30 and right 69. The right
            // edge is worked out from the new left one, so the order matters.
            r.left = static_cast<int32_t>(r.left + ((int64_t{r.right} - r.left) - w + 1) / 2);
            r.right = static_cast<int32_t>(r.left + w - 1);
        }
        if ((alignment & 4) != 0)
        {
        }
        else if ((alignment & 8) != 0)
            r.top = static_cast<int32_t>(r.bottom - h + 1);
        else
        {
            r.top = static_cast<int32_t>(r.top + ((int64_t{r.bottom} - r.top) - h + 1) / 2);
            r.bottom = static_cast<int32_t>(r.top + h - 1);
        }
    }
    // The borders come off after the placing, so the alignment moves the outer box, borders
    // included.
    r = YRectangle{r.left + bx, r.top + by, r.right - bx, r.bottom - by};

    // Clips to the rectangle passed in, not to the reduced r, and lasts through every return
    // below.
    ClipScope clip(drawer, rectangle);
    if ((flags & HasControl) != 0)
    {
        // A drawing function goes before the object, and text or image flags are ignored once the
        // content has a control.
        if (customDraw != nullptr)
            customDraw(content, drawer, r);
        else if (object != nullptr)
            object->Draw(content, drawer, r);
        return;
    }
    if ((flags & HasDocument) != 0)
    {
        // A document of another type draws nothing. Only an own colour is handed on; otherwise the
        // document gets a default YColor.
        if (auto* styled = dynamic_cast<YSTML*>(document))
            styled->DrawInRectangle(drawer, r, false, font,
                                    textColorIndex == OwnColor ? colour : YColor{});
        return;
    }
    // The state's alpha affects the image only; the text colour was scaled by textAlpha alone.
    const auto alpha = static_cast<uint8_t>(YColor::ScaleAlpha(stateAlpha, imageAlpha));
    const bool hasText = (flags & HasText) != 0;
    YBaseBitmap* image = (flags & HasImage) != 0 ? ResolveImage(*this, content, drawer) : nullptr;
    // If the image cannot be resolved, the text falls to the branch below and gets the whole of r.
    if (hasText && image != nullptr)
    {
        const YString shown = GetText(content);
        const int32_t s =
            std::max(drawer.GetSize(imagePosition < AboveText ? YContentStyle::XSpaceInContent
                                                              : YContentStyle::YSpaceInContent),
                     space);
        const int32_t iw = image->GetWidth();
        const int32_t ih = image->GetHeight();
        YRectangle textPart;
        YRectangle imagePart;
        // The image takes its own size at its edge and the text the rest less the gap. For
        // ImageRight with r from 0 to 99, iw 16 and s 4, the text ends at 79 and the image starts
        // at 84, leaving columns 80-83 free.
        switch (imagePosition)
        {
        case ImageRight:
            textPart = YRectangle{r.left, r.top, r.right - s - iw, r.bottom};
            imagePart = YRectangle{r.right - iw + 1, r.top, r.right, r.bottom};
            break;
        case ImageLeft:
            textPart = YRectangle{r.left + s + iw, r.top, r.right, r.bottom};
            imagePart = YRectangle{r.left, r.top, r.left + iw - 1, r.bottom};
            break;
        case ImageBelow:
            textPart = YRectangle{r.left, r.top, r.right, r.bottom - s - ih};
            imagePart = YRectangle{r.left, r.bottom - ih + 1, r.right, r.bottom};
            break;
        case ImageAbove:
            textPart = YRectangle{r.left, r.top + s + ih, r.right, r.bottom};
            imagePart = YRectangle{r.left, r.top, r.right, r.top + ih - 1};
            break;
        default:
            return;
        }
        drawer.AlignedTextOut(textFont, textPart, shown, textFlags, colour, YColorOp::Alphablend);
        DrawImage(drawer, imagePart, image, imageFlags, alpha, YColorOp::Alphablend);
    }
    else if (hasText)
        drawer.AlignedTextOut(textFont, r, GetText(content), textFlags, colour,
                              YColorOp::Alphablend);
    else if (image != nullptr)
        DrawImage(drawer, r, image, imageFlags, alpha, YColorOp::Alphablend);
}

void YContentData::DrawImage(YDrawer& drawer, const YRectangle& rectangle, YBaseBitmap* image,
                             uint8_t layout, uint8_t alpha, YColorOp op) const
{
    if (image == nullptr)
        return;
    const YRectangle whole{0, 0, image->GetWidth() - 1, image->GetHeight() - 1};
    // The content's imageKind decides, so the image passed in must belong to this content. A
    // BitmapObject is drawn only if it is an alpha mask.
    if (imageKind == BitmapObject)
    {
        auto* mask = dynamic_cast<YAlphaMask*>(image);
        if (mask == nullptr)
            return;
        const YColor colour = drawer.GetColor(ColorNumber(maskColor)).WithAlphaScaled(alpha);
        YBitmap coloured;
        mask->ToColoredBitmap(coloured, colour);
        // Alpha is already in the colour of the temporary bitmap, so the transfer uses 255;
        // passing alpha again would apply it twice.
        drawer.AlignedBitBlt(rectangle, &coloured, whole, layout, 255, op);
        return;
    }
    if (auto* bitmap = dynamic_cast<YBitmap*>(image))
        drawer.AlignedBitBlt(rectangle, bitmap, whole, layout, alpha, op);
}
