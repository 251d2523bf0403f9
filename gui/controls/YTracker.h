#pragma once

#include "gui/controls/YControlValue.h"

// A tracker, as far as the style draws and measures it: a value control
// that may show a value button at its right end.
class YTracker : public YControlValue
{
public:
    YTracker(YControl* parent, const YString& name) : YControlValue(parent, name)
    {
        SetControlType(9);
    }

    bool HasValueButton() const noexcept { return m_valueButton; }
    void SetValueButton(bool shown) noexcept { m_valueButton = shown; }

private:
    bool m_valueButton = false;
};
