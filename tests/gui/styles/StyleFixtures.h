#pragma once

#include <cstdint>

#include "gui/controls/YControl.h"
#include "gui/styles/YBaseStyle.h"
#include "tests/gui/StyleTestSupport.h"

// A control as the style sees it: the fields the base answers read, set by
// the test.
class StyledControl : public YControl
{
public:
    explicit StyledControl(YControl* parent = nullptr, int32_t type = YControlTypeControl)
        : YControl(parent, "Styled")
    {
        SetControlType(type);
    }

    YPoint GetPositionInWindow() const override { return YPoint{}; }
    YSize GetCurrentSize() const override { return GetSize(); }
    YWindow* GetWindow() const override { return nullptr; }
    void Invalidate() override {}
    void InvalidateRect(const YRectangle&) override {}
    void OnTimer() override {}
};

// A style of the base's family with the two answers a drawing style adds,
// from tables the test fills: every control type's border (frame and client
// kinds) and one caption height per caption type, plus the allowance a
// caption has without a window frame. The loaded values are open to the test.
template <class Style> class TestStyleT : public NeutralDrawing<Style>
{
public:
    int32_t GetCaptionSize(int32_t, int32_t captionType, bool windowFrame) override
    {
        if (captionType < 0 || captionType > 3)
            return 0;
        return captionHeights[captionType] + (windowFrame ? 0 : captionTopBorder);
    }
    void GetControlBorder(int32_t controlType, uint8_t borderKind, int32_t& width,
                          int32_t& height) override
    {
        bool known = controlType >= 0 && controlType < YControlTypeCount && borderKind < 2;
        width = known ? borders[borderKind][controlType].width : 0;
        height = known ? borders[borderKind][controlType].height : 0;
    }

    using YBaseStyle::m_bitmaps;
    using YBaseStyle::m_colors;
    using YBaseStyle::m_contentRendering;
    using YBaseStyle::m_cursors;
    using YBaseStyle::m_defaultControlSizes;
    using YBaseStyle::m_fonts;
    using YBaseStyle::m_icons;
    using YBaseStyle::m_minimalControlSizes;
    using YBaseStyle::m_neutralBitmap;
    using YBaseStyle::m_resizeX;
    using YBaseStyle::m_resizeY;
    using YBaseStyle::m_sizes;
    using YBaseStyle::m_stateAlphas;

    YSize borders[2][YControlTypeCount] = {};
    int32_t captionHeights[4] = {0, 14, 18, 24};
    int32_t captionTopBorder = 3;
};

using TestBaseStyle = TestStyleT<YBaseStyle>;
