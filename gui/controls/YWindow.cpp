/*
 * Ties the lifetime of a control tree and its lock to the window and translates system events into
 * control events for that tree.
 */
#include "gui/controls/YWindow.h"

#include "gui/windowsystem/YSystemEvent.h"

YWindow::YWindow(const YString& name) : YControl(nullptr, name)
{
    MakeTreeLock();
}

YWindow::~YWindow() noexcept
{
    Destroy(this);
}

YSize YWindow::GetMinimalSize() const
{
    return GetStoredMinimalSize();
}

uint8_t YWindow::GetStretchFlags() const
{
    return static_cast<uint8_t>((IsResizableX() ? 1 : 0) | (IsResizableY() ? 2 : 0));
}

int32_t YWindow::DispatchEvent(const YSystemEvent& event)
{
    YControlEvent routed;
    routed.code = event.type;
    routed.x = event.position.x;
    routed.y = event.position.y;
    routed.modifiers = event.input;
    // Characters and key codes share this field, so a handler must check the event's code to know
    // which one it got.
    routed.key = event.type == YSystemEvent::Character ? uint32_t{event.character} : event.keyCode;
    routed.extra = event.wheelDelta;
    routed.active = event.gained ? 1 : 0;
    return YControl::DispatchEvent(routed);
}
