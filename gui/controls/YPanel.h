#pragma once

#include "foundation/YEvent.h"
#include "gui/controls/YControl.h"

// A panel, as far as the style's caption panels need one: a control with a
// double-click event. The panel control completes the class.
class YPanel : public YControl
{
public:
    YPanel(YControl* parent, const YString& name) : YControl(parent, name) { SetControlType(3); }

    // A double click of the left button on the panel.
    YEvent<YControlClickParams> onDoubleClick;
};
