#pragma once

#include <utility>
#include <vector>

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

// The button of that name nearest below the control (a caption button as the style made it,
// by the name it was given: the window's own before one of a panel in it), or null.
inline YButton* FindButtonNamed(YControl& parent, const char* name)
{
    std::vector<YControl*> level{&parent};
    while (!level.empty())
    {
        std::vector<YControl*> next;
        for (YControl* control : level)
        {
            for (YControl* child : control->GetChildren())
            {
                auto* button = dynamic_cast<YButton*>(child);
                if (button != nullptr && child->GetName() == YString::FromAnsi(name))
                    return button;
                next.push_back(child);
            }
        }
        level = std::move(next);
    }
    return nullptr;
}
