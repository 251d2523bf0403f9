#include "gui/controls/YPanel.h"

#include "gui/YStyle.h"

YPanel::YPanel(YControl* parent, const YString& name, bool framed) : YControl(parent, name)
{
    Flags().SetTabStop(false);
    Flags().SetPassive(true);
    SetControlType(framed ? YControlTypePanel : YControlTypeEmpty);
    SetDefaultSizeFromStyle();
}

YSpacer::YSpacer(YControl* parent, const YString& name, YSize size) : YControl(parent, name)
{
    SetControlType(YControlTypeEmpty);
    SetMinimalClientSize(size);
    SetLayoutRatio(YPoint{0, 0});
}
