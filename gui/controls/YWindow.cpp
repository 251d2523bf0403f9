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

int32_t YWindow::DispatchEvent(const YSystemEvent&)
{
    return 0;
}

void YWindow::ActivateWindow()
{
}

void YWindow::UpdateMouseCursor()
{
}

YPoint YWindow::GetMousePosition()
{
    return YPoint{};
}

YControl* YWindow::FindControlAt(int32_t, int32_t)
{
    return this;
}

YWindow* YWindow::GetBlockingModalWindow()
{
    return nullptr;
}

bool YWindow::DispatchDropFiles(const YList<YString>&)
{
    return false;
}

void YWindow::MarkWholeDirty()
{
}

void YWindow::PreparePaintRegions(const YRectangle*)
{
}

void YWindow::PaintDirtyControls()
{
}
