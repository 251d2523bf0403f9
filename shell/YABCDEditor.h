#pragma once

#include <cstdint>

#include "foundation/YPoint.h"
#include "gui/controls/YWindow.h"
#include "plugin/YKorvantaAudioEffectPlugin.h"

class YButton;

// The morph's modal window: a square whose corners stand for slots A, B, C and D and a point
// the user drags over it; every move of the point blends the four slots into the live
// settings at once. OK keeps the blend, Cancel gives the settings back (the morph does that).
class YABCDEditor : public YWindow
{
public:
    // The inner square keeps this far from the client edges; the point reacts within it.
    static constexpr int32_t Inset = 8;
    static constexpr int32_t CornerSize = 16;

    // Over the parent window (the editor), on the morph prepared from the current slot.
    YABCDEditor(YControl* parent, YKorvantaAudioEffectPlugin::ABCDMorph& morph);

    // The inner square (right and bottom inclusive) and the point's pixel in control
    // coordinates.
    YRectangle GetInnerRect() const;
    YPoint GetPointPixel() const;
    bool IsDragging() const noexcept { return m_dragging; }
    YButton* GetOkButton() const noexcept { return m_okButton; }
    YButton* GetCancelButton() const noexcept { return m_cancelButton; }

    void Paint(YDrawer& drawer) override;
    int32_t OnEvent(const YControlEvent& event) override;
    int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom) override;

private:
    bool NearPoint(int32_t x, int32_t y) const;
    // Moves the point to the pixel (clamped into the square), repaints and blends.
    void MoveTo(int32_t x, int32_t y);

    YKorvantaAudioEffectPlugin::ABCDMorph& m_morph;
    bool m_dragging = false;
    YPoint m_grabOffset;
    YButton* m_okButton = nullptr;
    YButton* m_cancelButton = nullptr;
};
