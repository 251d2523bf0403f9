/*
 * Creates a parentless 1 x 1 window, then sets it up as a popup that is neither centred nor has
 * its state saved.
 */
#include "gui/menus/YWindowMenu.h"

#include "gui/YStyle.h"

YWindowMenu::YWindowMenu(const YString& name) : YWindow(name)
{
    CreateWindow(nullptr, YString(), 1, YPoint{0, 0}, YSize{1, 1});
    Flags().SetMoveToScreenCenter(false);
    Flags().SetAutoSaveState(false);
    SetMouseWhileInactive(true);
    SetCloseOnFocusLoss(true);
    SetCaptionButtonFlags(1);
    SetControlType(YControlTypeMenu);
    SetCaptionType(YCaptionTypeNone);
}
