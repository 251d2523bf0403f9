/*
 * Keeps a bitmap or an alpha mask behind one base pointer, so both are measured the same way; a
 * null picture measures 0 by 0.
 */
#include "gui/images/YContentImage.h"

#include "gui/images/YAlphaMask.h"
#include "gui/images/YBitmap.h"

YContentImage::YContentImage(YBitmap* bitmap) noexcept : m_picture(bitmap)
{
}

YContentImage::YContentImage(YAlphaMask* mask) noexcept : m_picture(mask)
{
}

int32_t YContentImage::GetWidth() const
{
    return m_picture != nullptr ? m_picture->GetWidth() : 0;
}

int32_t YContentImage::GetHeight() const
{
    return m_picture != nullptr ? m_picture->GetHeight() : 0;
}

YBaseBitmap* YContentImage::PictureOf(const YContentBitmap* image) noexcept
{
    // A null image casts to null as well.
    const auto* own = dynamic_cast<const YContentImage*>(image);
    return own != nullptr ? own->GetPicture() : nullptr;
}
