/*
 * Sets up the passive container controls and the spacer that other controls are laid out with.
 */
#include "gui/controls/YPanel.h"

#include "gui/YStyle.h"

YPanel::YPanel(YControl* parent, const YString& name, bool framed) : YControl(parent, name)
{
    Flags().SetTabStop(false);
    Flags().SetPassive(true);
    SetControlType(framed ? YControlTypePanel : YControlTypeEmpty);
    SetDefaultSizeFromStyle();
}

// The help flag is set after construction because the inherited constructor takes no such option.
YContainer* YContainer::HelpGroup(YControl* parent, const YString& name)
{
    auto* container = new YContainer(parent, name, false);
    container->Flags().SetDocumentWithImage(true);
    return container;
}

YSpacer::YSpacer(YControl* parent, const YString& name, YSize size) : YControl(parent, name)
{
    SetControlType(YControlTypeEmpty);
    SetMinimalClientSize(size);
    // A zero ratio in both directions leaves the spacer without a share of any extra room.
    SetLayoutRatio(YPoint{0, 0});
}
