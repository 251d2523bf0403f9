#include "gui/controls/YButton.h"

YButton::YButton(YControl* parent, const YString& name, int32_t icon)
    : YControl(parent, name), m_icon(icon)
{
    SetControlType(6);
}

void YButton::Click()
{
    if (m_switchable && !(m_switched && m_unswitchable))
        m_switched = !m_switched;
    YOnClickParams click;
    click.sender = this;
    onButtonClick.Fire(click);
}
