#pragma once

#include "gui/controls/YControl.h"
#include "tests/gui/StyleTestSupport.h"

// The graph benchmarks' style: every state colour white, the whole control its client area.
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
