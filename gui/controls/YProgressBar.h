#pragma once

#include "gui/controls/YControl.h"

// A progress bar, as far as the style draws it: the fraction done, 0 to 1.
// The progress bar control completes the class.
class YProgressBar : public YControl
{
public:
    YProgressBar(YControl* parent, const YString& name) : YControl(parent, name)
    {
        SetControlType(16);
    }

    double GetFraction() const noexcept { return m_fraction; }
    void SetFraction(double fraction) noexcept { m_fraction = fraction; }

private:
    double m_fraction = 0;
};
