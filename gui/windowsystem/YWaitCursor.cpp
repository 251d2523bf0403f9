#include "gui/windowsystem/YWaitCursor.h"

#include "foundation/YDebugLog.h"
#include "gui/windowsystem/YWindows.h"

namespace
{
// The wait cursor among the standard cursors.
constexpr int32_t WaitCursor = 1;
} // namespace

YWaitCursor::YWaitCursor()
{
    // A cursor that cannot be shown does not keep the operation from running.
    YRunGuarded("YWaitCursor::YWaitCursor",
                []
                {
                    if (YWindows* manager = YWindows::GetGlobal())
                        manager->SetForcedCursor(WaitCursor);
                });
}

YWaitCursor::~YWaitCursor()
{
    YRunGuarded("YWaitCursor::~YWaitCursor",
                []
                {
                    if (YWindows* manager = YWindows::GetGlobal())
                        manager->SetForcedCursor(-1);
                });
}
