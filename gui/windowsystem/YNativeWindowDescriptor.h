#pragma once

#include "foundation/YAttachmentTable.h"
#include "foundation/YRectangle.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/images/YBitmap.h"
#include "platform/YWinTypes.h"

class YWindow;

// The native side of one top-level window, attached to the window under "W3WD": its native
// window and the back buffer that holds the window's whole picture, which the descriptor
// draws into. Deleting it frees the back buffer; the native window is not touched.
class YNativeWindowDescriptor : public YDrawerToYBitmap
{
public:
    static constexpr uint32_t Tag = YAttachmentTag("W3WD");

    YNativeWindowDescriptor() noexcept { SetUseSystemDrawing(true); }

    // The window's descriptor, or null.
    static YNativeWindowDescriptor* Find(YWindow* window) noexcept;

    // Sized by painting.
    YBitmap backBuffer;
    // Null when the native window could not be made.
    ywin::WindowHandle handle;
    // The host's window the window is embedded in, or null.
    ywin::WindowHandle hostParent;
    // The window's rectangle before the last Maximize.
    YRectangle restoreRectangle;
    bool maximized = false;
    // How many of the window's modal loops have ended. An end message carries the number of
    // the loop it is meant for, so that one left in the queue by a loop that ended on its
    // result does not end the window's next loop.
    uintptr_t modalLoops = 0;
};
