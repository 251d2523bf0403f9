/*
 * Converts a wheel delta to steps: 300 gives 2, -60 gives -1.
 */
#include "gui/windowsystem/YSystemEvent.h"

int32_t YSystemEvent::GetWheelSteps() const noexcept
{
    constexpr int32_t Notch = 120;
    if (wheelDelta >= Notch || wheelDelta <= -Notch)
        return wheelDelta / Notch;
    return wheelDelta > 0 ? 1 : (wheelDelta < 0 ? -1 : 0);
}
