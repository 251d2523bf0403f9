#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/YObject.h"
#include "platform/YWinTypes.h"

class YCursor;

namespace ywin
{
class Platform;
}

// The native cursor of a YCursor, made on the window platform. It holds the platform weakly:
// a style's cursors may outlive the window system that showed them, and then their native
// cursors are already gone with it.
class YWin32Cursor : public YObject
{
public:
    // Throws "Could not create system cursor." when the cursor has no image or the platform
    // refuses it (an empty image, one larger than the display shows).
    YWin32Cursor(const std::shared_ptr<ywin::Platform>& platform, const YCursor& cursor);
    ~YWin32Cursor() override;
    YWin32Cursor(const YWin32Cursor&) = delete;
    YWin32Cursor& operator=(const YWin32Cursor&) = delete;

    // The pixels of the native cursor, rows packed, as 0xAARRGGBB: a pixel whose alpha is
    // below the cursor's threshold is transparent (0), any other opaque with its colour.
    static std::vector<uint32_t> ToNativePixels(const YCursor& cursor);

    // Whether the native cursor belongs to that platform, which still exists.
    bool BelongsTo(const ywin::Platform& platform) const noexcept;

    ywin::CursorHandle cursorHandle = 0;

private:
    std::weak_ptr<ywin::Platform> m_platform;
};
