#include "gui/controls/YControlValue.h"

#include "values/YValue.h"

void YControlValue::ValueMenuChoice(int32_t index)
{
    if (index < 0)
        return;
    YTreeLocker lock(this, YERWLock::Write);
    if (m_value == nullptr)
        return;
    m_value->SetStep(index);
    PostChange();
    UpdateDisplay();
}
