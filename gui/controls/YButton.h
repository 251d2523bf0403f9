#pragma once

#include <cstdint>

#include "foundation/YEvent.h"
#include "gui/controls/YControl.h"

// A push button, as far as the style's caption panels need one: what it
// shows (a standard icon, another one while switched), whether clicking
// switches it, and its click notification. Enabling, help, the minimal
// client size and the right-button release (onRightClick) are the
// control's. The button control completes the class.
class YButton : public YControl
{
public:
    // The button shows the standard icon (YStdIcon, -1 none).
    YButton(YControl* parent, const YString& name, int32_t icon);

    int32_t GetIcon() const noexcept { return m_icon; }
    void SetIcon(int32_t icon) noexcept { m_icon = icon; }
    // The icon shown while switched; -1 shows the normal one.
    int32_t GetSwitchedIcon() const noexcept { return m_switchedIcon; }
    void SetSwitchedIcon(int32_t icon) noexcept { m_switchedIcon = icon; }
    bool IsSwitchable() const noexcept { return m_switchable; }
    void SetSwitchable(bool switchable) noexcept { m_switchable = switchable; }
    // A switchable button a click does not switch back.
    bool IsUnswitchable() const noexcept { return m_unswitchable; }
    void SetUnswitchable(bool unswitchable) noexcept { m_unswitchable = unswitchable; }
    bool IsSwitched() const noexcept { return m_switched; }
    void Switch(bool switched) noexcept { m_switched = switched; }

    // A click as the user makes it: a switchable button switches (off only
    // when it may), then onButtonClick is called with the button as sender.
    void Click();

    // The button's click; the control's onClick is the plain release over it.
    YEvent<YOnClickParams> onButtonClick;

private:
    int32_t m_icon;
    int32_t m_switchedIcon = -1;
    bool m_switchable = false;
    bool m_unswitchable = false;
    bool m_switched = false;
};
