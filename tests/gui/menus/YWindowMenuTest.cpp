/*
 * Shows a menu window, moves the focus elsewhere and checks whether it stays open, once alone and
 * once with a dialog it owns on screen.
 */
#include <gtest/gtest.h>

#include "gui/menus/YWindowMenu.h"
#include "tests/gui/menus/MenuTestSupport.h"

namespace
{

using YWindowMenuTest = MenuTest;

// A window menu shown as a dialog closes with 2 when the focus leaves it, unless one of
// its own dialogs shows.
TEST_F(YWindowMenuTest, AWindowMenuClosesOnFocusLossUnlessItsDialogShows)
{
    for (const bool withDialog : {false, true})
    {
        SCOPED_TRACE(withDialog ? "its dialog shows" : "alone");
        YWindowMenu popup("Popup");
        popup.UseStyleOf(&owner);
        EXPECT_TRUE(popup.GetCloseOnFocusLoss());
        EXPECT_EQ(popup.GetControlType(), YControlTypeMenu);
        EXPECT_EQ(popup.GetCaptionType(), YCaptionTypeNone);
        popup.ShowModeless(&owner);
        popup.ActivateWindow();
        Run();
        LiveWindow dialog(&menuStyle, YSize{80, 60}, "Dialog");
        if (withDialog)
        {
            dialog.Create(YPoint{600, 100}, &popup);
            dialog.ShowModeless(&popup);
            Run();
            // The popup takes the focus back from its dialog, so that the loss below starts at the
            // popup itself.
            popup.ActivateWindow();
            Run();
        }
        backend->FocusElsewhere();
        Run();
        EXPECT_EQ(popup.IsWindowShown(), withDialog);
        // A popup that stays open has no result yet and still reads 0.
        EXPECT_EQ(popup.GetModalResult(), withDialog ? 0 : 2);
        // The dialog closes before the popup that owns it.
        if (withDialog)
            dialog.Close(2);
        popup.Close(2);
        Run();
    }
}

} // namespace
