#pragma once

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

private:
    YValue* m_value = nullptr;
    YValue* m_secondValue = nullptr;
};
