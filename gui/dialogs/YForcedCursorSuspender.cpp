#include "gui/dialogs/YForcedCursorSuspender.h"

#include "gui/windowsystem/YWindows.h"

YForcedCursorSuspender::YForcedCursorSuspender()
{
    YWindows* manager = YWindows::GetGlobal();
    if (manager == nullptr)
        return;
    m_saved = manager->GetForcedCursor();
    manager->SetForcedCursor(-1);
    manager->UpdateForegroundCursor();
}

YForcedCursorSuspender::~YForcedCursorSuspender()
{
    YWindows* manager = YWindows::GetGlobal();
    if (manager == nullptr)
        return;
    manager->SetForcedCursor(m_saved);
    manager->UpdateForegroundCursor();
}
