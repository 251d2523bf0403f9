#pragma once

#include <cstdint>

#include "foundation/YEvent.h"
#include "foundation/YSize.h"
#include "gui/controls/YControl.h"

// A push button, as far as the style's caption panels need one: what it
// shows (a standard icon, another one while switched), whether clicking
// switches it, its help text, and its click and right-button events. The
// button control completes the class.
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
    bool IsEnabled() const noexcept { return m_enabled; }
    void Enable(bool enabled) noexcept { m_enabled = enabled; }
    const YString& GetHelp() const noexcept { return m_help; }
    void SetHelp(const YString& help) { m_help = help; }
    YSize GetMinimalClientSize() const noexcept { return m_minimalClientSize; }
    void SetMinimalClientSize(YSize size) noexcept { m_minimalClientSize = size; }

    // A click as the user makes it: a switchable button switches (off only
    // when it may), then the click event is called.
    void Click();

    YEvent<YControlClickParams> onClick;
    YEvent<YControlClickParams> onRightRelease;

private:
    int32_t m_icon;
    int32_t m_switchedIcon = -1;
    bool m_switchable = false;
    bool m_unswitchable = false;
    bool m_switched = false;
    bool m_enabled = true;
    YString m_help;
    YSize m_minimalClientSize;
};
