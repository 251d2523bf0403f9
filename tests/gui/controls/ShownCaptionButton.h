#pragma once

#include "foundation/YObject.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YControl.h"

// The button the style shows for a caption button somewhere below the control, or null.
inline YButton* FindShownCaptionButton(YControl* parent, const YObject* captionButton)
{
    for (YControl* child : parent->GetChildren())
    {
        auto* button = dynamic_cast<YButton*>(child);
        if (button != nullptr &&
            button->GetAttachments().Find(YCaptionButton::ControlTag) == captionButton)
            return button;
        if (YButton* found = FindShownCaptionButton(child, captionButton))
            return found;
    }
    return nullptr;
}
