#pragma once

#include <cstdint>

#include "gui/controls/YControl.h"

class YBitmap;

// A check box, as far as the style draws it: its state (0 off, 1 on, 2
// grayed), whether it belongs to a radio group, and the pictures it may have
// of its own for its states. The check box control completes the class.
class YCheckBox : public YControl
{
public:
    YCheckBox(YControl* parent, const YString& name) : YControl(parent, name) { SetControlType(8); }

    int32_t GetState() const noexcept { return m_state; }
    void SetState(int32_t state) noexcept { m_state = state; }
    bool IsInRadioGroup() const noexcept { return m_inRadioGroup; }
    void SetInRadioGroup(bool member) noexcept { m_inRadioGroup = member; }
    // The box's own picture for the state and its opacity, or null.
    virtual YBitmap* GetStateImage(int32_t state, uint8_t& opacity) const;

private:
    int32_t m_state = 0;
    bool m_inRadioGroup = false;
};
