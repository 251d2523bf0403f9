#pragma once

#include <cstdint>

#include "gui/controls/YControl.h"

class YValue;

// A control that shows a value (and, for a range, a second one), as far as
// the style draws it. The value controls complete the class.
class YControlValue : public YControl
{
public:
    using YControl::YControl;

    // The values shown (not owned here), or null.
    YValue* GetValue() const noexcept { return m_value; }
    YValue* GetSecondValue() const noexcept { return m_secondValue; }
    void SetValue(YValue* value) noexcept { m_value = value; }
    void SetSecondValue(YValue* value) noexcept { m_secondValue = value; }

    // The action of the control's value menu: the value steps to the chosen index,
    // posts the change and shows it; a negative index (nothing chosen) changes
    // nothing.
    void ValueMenuChoice(int32_t index);

private:
    YValue* m_value = nullptr;
    YValue* m_secondValue = nullptr;
};
