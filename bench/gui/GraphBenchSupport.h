#pragma once

#include "gui/controls/YControl.h"
#include "gui/drawing/YDrawer.h"
#include "gui/fonts/YFont.h"
#include "tests/gui/StyleTestSupport.h"

// The style of the graph editor benchmarks: the state colour is white and the whole control
// is its client area.
class GraphBenchStyle : public NeutralStyle
{
public:
    using YStyle::GetColor;
    YColor GetColor(int32_t, YControl*, YDrawState) override { return YColor{255, 255, 255, 255}; }
    void GetClientRectangle(YControl* control, YRectangle& frame, YRectangle& client) override
    {
        const YSize size = control->GetCurrentSize();
        frame = client = YRectangle{0, 0, size.width - 1, size.height - 1};
    }
};

// What the paint asks its drawer for: DejaVu Sans at 11 pixels as every font, white as
// every colour, and the state alpha given (none unless set).
class GraphBenchResources : public YDrawer
{
public:
    GraphBenchResources()
    {
        YFontDescriptor descriptor;
        descriptor.Path = YString::FromAnsi("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        font.LoadFromDescriptor(descriptor);
        font.SetSize(11, 0);
    }
    YFont* GetFont(int32_t) const override { return &font; }
    YColor GetColor(int32_t) const override { return YColor{255, 255, 255, 255}; }
    int32_t GetStateAlpha() const override { return stateAlpha; }
    mutable YFont font;
    int32_t stateAlpha = 0;
};
