#pragma once

#include <cstdint>

#include "foundation/YContentMeasuring.h"

class YAlphaMask;
class YBaseBitmap;
class YBitmap;

// A picture a content shows through image kinds 0 and 1: a bitmap, or an alpha mask
// that the content colours with its mask colour. The caller keeps this object and the
// picture for as long as a content shows it; the content never owns them.
class YContentImage final : public YContentBitmap
{
public:
    explicit YContentImage(YBitmap* bitmap) noexcept;
    explicit YContentImage(YAlphaMask* mask) noexcept;

    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    // The bitmap or the mask.
    YBaseBitmap* GetPicture() const noexcept { return m_picture; }

    // The picture of a content's image as the measuring gave it: the picture of a
    // YContentImage, null for any other kind of image.
    static YBaseBitmap* PictureOf(const YContentBitmap* image) noexcept;

private:
    YBaseBitmap* m_picture;
};
