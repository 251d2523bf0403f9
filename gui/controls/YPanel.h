#pragma once

#include "foundation/YSize.h"
#include "gui/controls/YControl.h"

// A plain container: no tab stop, passive, drawn as a panel when framed and not at
// all otherwise, at the style's default size.
class YPanel : public YControl
{
public:
    YPanel(YControl* parent, const YString& name, bool framed = true);
};

// A panel used as the inner container of scrollers and parameter panels.
class YContainer : public YPanel
{
public:
    using YPanel::YPanel;

    // An unframed container documented as one section: in its parent's help page it stands
    // for the help of its parts, and the manual shows a picture of it.
    static YContainer* HelpGroup(YControl* parent, const YString& name);
};

// Empty space of a fixed minimal client size that never stretches in layouts.
class YSpacer : public YControl
{
public:
    YSpacer(YControl* parent, const YString& name, YSize size);
};
