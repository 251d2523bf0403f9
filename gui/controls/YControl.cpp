#include "gui/controls/YControl.h"

YString YControl::GetPathName(int32_t maxNameLength) const
{
    YString path;
    for (const YControl* control = this; control != nullptr; control = control->GetParent())
    {
        YString name = control->GetName();
        if (name.IsEmpty())
            continue;
        if (maxNameLength >= 0 && name.Length() > maxNameLength)
            name = name.Mid(0, maxNameLength);
        if (!path.IsEmpty())
            name = YString::Concat(YString::Concat(name, "_"), path);
        path = name;
    }
    return path;
}
