#pragma once

#include <cstdint>

#include "gui/layouts/YLayout.h"
#include "gui/layouts/YLayoutClient.h"

// Arranges controls in a frame around the area: four corner cells and four strips
// between them (a vertical line at the left and right, a horizontal one at the top and
// bottom); the middle is left to the following layouts. A control reaches its place
// only through its "target" setting.
class YLayoutCorner : public YLayout
{
public:
    enum Corner : int32_t
    {
        TopLeft,
        TopRight,
        BottomLeft,
        BottomRight
    };

    // What the edges of the frame need, from the strips' and the corner controls'
    // minimal sizes.
    struct Edges
    {
        int32_t left = 0;
        int32_t top = 0;
        int32_t right = 0;
        int32_t bottom = 0;
        int32_t middleWidth = 0;
        int32_t middleHeight = 0;
    };

    explicit YLayoutCorner(YControl* owner);

    // The required "target", ignoring case: "corner0" to "corner3" (top-left,
    // top-right, bottom-left, bottom-right; a control there before leaves) or "left",
    // "top", "right", "bottom" (the strip, which also reads "space"). Any other target
    // throws "Invalid target for corner layout.", and a missing one the settings'
    // required-attribute message; the control then stays out of the layout.
    void LoadControlSettings(YControl* control, YXMLItem& element) override;
    // Also empties the corner the control held.
    void Detach(YControl* control) override;
    // Nothing: the target places the control.
    void AddControl(YControl* control) override;
    // The spacing is the default style's here, whatever the owner's window has.
    YRectangle Arrange(YControl* owner, const YRectangle& area) override;
    void ComputeSize(YControl* owner, YLayoutSizes& sizes, const SizeComputer& computer) override;
    // The strips' flags; the corners do not count.
    uint8_t GetResizeFlags() override;

    Edges MeasureEdges(YControl* owner);
    YControl* GetCorner(int32_t corner) const noexcept { return m_corners[corner]; }
    YLayoutClient& GetStrip(int32_t side) noexcept;

private:
    // Destroyed in the reverse order: the bottom, top, right and left strips, each
    // letting go of its controls, before the base lets go of the corners.
    YLayoutVertical m_leftStrip;
    YLayoutVertical m_rightStrip;
    YLayoutHorizontal m_topStrip;
    YLayoutHorizontal m_bottomStrip;
    YControl* m_corners[4] = {};
};
