#include "gui/controls/YButton.h"

YButton::YButton(YControl* parent, const YString& name, int32_t icon)
    : YControl(parent, name), m_icon(icon)
{
    SetControlType(6);
}

YButton::YButton(YControl* parent, const YString& name, YStandardButton kind)
    : YControl(parent, name), m_icon(-1), m_standardKind(static_cast<int32_t>(kind))
{
    SetControlType(6);
}

void YButton::SetDefault()
{
    YTreeLocker lock(this, YERWLock::Write);
    m_default = true;
    SetFont(1);
    AddDefaultButton();
}

void YButton::Click()
{
    if (m_switchable && !(m_switched && m_unswitchable))
        m_switched = !m_switched;
    YOnClickParams click;
    click.sender = this;
    onButtonClick.Fire(click);
}
