#pragma once

#include "gui/YStyle.h"
#include "gui/controls/YControl.h"
#include "gui/drawing/YDrawer.h"

// A drawer bound to a style, a control and a draw state: the resource and
// state operations are answered by the style for that control in that state,
// the drawing by the base drawer (YDrawerUsingStyle<YDrawerToYBitmap>). The
// state is the drawer's own: SetState changes what every later resource
// follows. Without a style the base's answers stand.
template <class Base> class YDrawerUsingStyle : public Base
{
public:
    YDrawerUsingStyle() noexcept = default;

    // The control being drawn (may be null) and the style (not owned).
    YControl* GetControl() const noexcept { return m_control; }
    void SetControl(YControl* control) noexcept { m_control = control; }
    YStyle* GetStyle() const noexcept { return m_style; }
    void SetStyle(YStyle* style) noexcept { m_style = style; }

    YBitmap* GetIcon(int32_t id) const override
    {
        return m_style != nullptr ? m_style->GetIcon(id, m_control, m_state) : Base::GetIcon(id);
    }
    YBitmap* GetBitmap(int32_t id) const override
    {
        return m_style != nullptr ? m_style->GetBitmap(id, m_control, m_state)
                                  : Base::GetBitmap(id);
    }
    // Id -1 is the control's own font, font 0 without a control.
    YFont* GetFont(int32_t id) const override
    {
        if (m_style == nullptr)
            return Base::GetFont(id);
        if (id == -1)
            id = m_control != nullptr ? m_control->GetFontNumber() : 0;
        return m_style->GetFont(id, m_control, m_state);
    }
    YColor GetColor(int32_t id) const override
    {
        return m_style != nullptr ? m_style->GetColor(id, m_control, m_state) : Base::GetColor(id);
    }
    int32_t GetSize(int32_t id) const override
    {
        return m_style != nullptr ? m_style->GetSize(id) : Base::GetSize(id);
    }
    // The style's "alphaenabled" size for an enabled control, else its
    // "alphadisabled" size.
    int32_t GetStateAlpha() const override
    {
        if (m_style == nullptr)
            return Base::GetStateAlpha();
        return m_style->GetSize((m_state & YDrawStateEnabled) != 0 ? YStyle::SizeAlphaEnabled
                                                                   : YStyle::SizeAlphaDisabled);
    }
    int32_t ScaleX(int32_t value) const override
    {
        return m_style != nullptr ? m_style->ScaleX(value) : Base::ScaleX(value);
    }
    int32_t ScaleY(int32_t value) const override
    {
        return m_style != nullptr ? m_style->ScaleY(value) : Base::ScaleY(value);
    }
    YDrawState GetState() const override { return m_state; }
    void SetState(YDrawState state) override { m_state = state; }

private:
    YControl* m_control = nullptr;
    YDrawState m_state = 0;
    YStyle* m_style = nullptr;
};
