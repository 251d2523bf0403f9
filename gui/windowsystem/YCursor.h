#pragma once

#include <cstdint>

#include "foundation/YAttachmentTable.h"
#include "foundation/YObject.h"

class YBitmap;

// A mouse cursor of the style: an image with a hot spot. The window system turns it into a
// native cursor the first time it is shown and keeps that under Tag in the attachments,
// owned, until the cursor is destroyed; changing the image later rebuilds nothing.
// A cursor has no lock: it is shown from the GUI thread only.
class YCursor : public YObject
{
public:
    static constexpr uint32_t Tag = YAttachmentTag("W3CD");

    YCursor() noexcept = default;
    // Destroys the native cursor, then the image.
    ~YCursor() override;
    YCursor(const YCursor&) = delete;
    YCursor& operator=(const YCursor&) = delete;

    // Owned; null until the style fills it.
    YBitmap* image = nullptr;
    int16_t hotSpotX = 0;
    int16_t hotSpotY = 0;
    // Pixels whose alpha is below it are transparent in the native cursor.
    uint8_t alphaThreshold = 0;
    YAttachmentTable<8> attachments;
};
