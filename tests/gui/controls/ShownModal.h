#pragma once

#include "gui/controls/YControl.h"
#include "gui/controls/YWindow.h"

// The deepest shown modal window among the windows the window owns, or null.
inline YWindow* FindShownModal(YControl* window)
{
    if (window == nullptr)
        return nullptr;
    for (YWindow* owned : window->GetOwnedWindows())
    {
        if (YWindow* deeper = FindShownModal(owned))
            return deeper;
        if (owned->IsModalDialog() && owned->IsWindowShown())
            return owned;
    }
    return nullptr;
}
