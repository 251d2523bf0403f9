#pragma once

#include <cstdint>

#include "foundation/YEvent.h"
#include "gui/controls/YControl.h"

// The standard buttons one constructor makes.
enum class YStandardButton : int32_t
{
    Ok = 0,
    Cancel = 1,
    Close = 2,
    Yes = 3,
    No = 4,
    Process = 5
};

// A push button, as far as the style's caption panels and the dialogs' button
// rows need one: what it shows (a standard icon, another one while switched),
// whether clicking switches it, its standard kind, whether it is its window's
// default button, and its click notification. Enabling, help, the minimal
// client size and the right-button release (onRightClick) are the control's.
// The button control completes the class.
class YButton : public YControl
{
public:
    // The button shows the standard icon (YStdIcon, -1 none).
    YButton(YControl* parent, const YString& name, int32_t icon);
    // A standard button of the kind.
    YButton(YControl* parent, const YString& name, YStandardButton kind);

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
    // The kind a standard button was made as; -1 for another button.
    int32_t GetStandardKind() const noexcept { return m_standardKind; }
    // Makes the button a default button of its window: drawn in the bold font (1)
    // and added to the window's default buttons.
    void SetDefault();
    bool IsDefault() const noexcept { return m_default; }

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
    int32_t m_standardKind = -1;
    bool m_default = false;
};
