/*
 * Converts a style cursor's image to opaque or transparent pixels and has the platform make a
 * native cursor from them. The object owns the resulting handle and gives it back on destruction
 * if the platform still exists.
 */
#include "gui/win32/YWin32Cursor.h"

#include "foundation/YException.h"
#include "foundation/YTranslate.h"
#include "gui/images/YBitmap.h"
#include "gui/windowsystem/YCursor.h"
#include "platform/YWinPlatform.h"

std::vector<uint32_t> YWin32Cursor::ToNativePixels(const YCursor& cursor)
{
    std::vector<uint32_t> pixels;
    const YBitmap* image = cursor.image;
    if (image == nullptr || image->GetWidth() <= 0 || image->GetHeight() <= 0)
        return pixels;
    const int32_t width = image->GetWidth();
    const int32_t height = image->GetHeight();
    // Widened before multiplying, so a large image does not overflow 32 bits.
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            const YColor p = image->GetColor(x, y);
            // With threshold 128, alpha 200 and colour 12 34 56 (hex) give 0xFF123456, alpha 100
            // gives 0. Threshold 0 makes every pixel opaque.
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                p.alpha < cursor.alphaThreshold
                    ? 0u
                    : 0xFF000000u | uint32_t{p.red} << 16 | uint32_t{p.green} << 8 | p.blue;
        }
    return pixels;
}

YWin32Cursor::YWin32Cursor(const std::shared_ptr<ywin::Platform>& platform, const YCursor& cursor)
    : m_platform(platform)
{
    const std::vector<uint32_t> pixels = ToNativePixels(cursor);
    if (!pixels.empty())
    {
        ywin::CursorImage native;
        // The view only points into pixels, which must stay alive until CreateCursor returns.
        native.image = ywin::PixelView{pixels.data(), cursor.image->GetWidth(),
                                       cursor.image->GetHeight(), cursor.image->GetWidth() * 4};
        native.hotSpotX = cursor.hotSpotX;
        native.hotSpotY = cursor.hotSpotY;
        cursorHandle = platform->CreateCursor(native);
    }
    if (cursorHandle == 0)
        throw YException(YTranslate("Could not create system cursor."));
}

YWin32Cursor::~YWin32Cursor()
{
    if (cursorHandle == 0)
        return;
    if (const std::shared_ptr<ywin::Platform> platform = m_platform.lock())
        platform->DestroyCursor(cursorHandle);
}

bool YWin32Cursor::BelongsTo(const ywin::Platform& platform) const noexcept
{
    const std::shared_ptr<ywin::Platform> owner = m_platform.lock();
    // An expired platform locks to null, which equals no platform's address.
    return owner.get() == &platform;
}
