/*
 * Replaces a control's spacing only when the element sets "space", otherwise leaving it alone.
 */
#include "gui/layouts/YLayoutSideBase.h"

#include "gui/controls/YControl.h"

void YLayoutSideBase::LoadControlSettings(YControl* control, YXMLItem& element)
{
    int32_t space = control->GetLayoutSpace();
    if (ReadSetting(element, "space", space))
        control->SetLayoutSpace(space);
}
