#include <gtest/gtest.h>

#include "gui/controls/YControl.h"
#include "gui/controls/YWindow.h"
#include "platform/YWinConstants.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/RendererModel.h"
#include "tests/gui/controls/LiveWindowSupport.h"

namespace
{

using ControlDemo = LiveTest;

// A window of flat controls on the headless screen, driven as a user would: a click turns a
// control into a button, Tab moves the focus on, a drag of the right border widens the
// window, and a modal dialog opened from it is ended by a call posted into its loop. What
// the screen then shows is checked and left as a PNG for a person to look at.
TEST_F(ControlDemo, AClickATabABorderDragAndADialogShowOnTheScreen)
{
    LiveWindow window(&style, YSize{320, 200}, "Demo", YCaptionTypeNormal);
    ProbeControl panel(&window, "panel", YPoint{10, 10}, YSize{180, 120}, YControlTypePanel);
    ProbeControl toggle(&panel, "toggle", YPoint{10, 10}, YSize{70, 40});
    ProbeControl next(&panel, "next", YPoint{90, 10}, YSize{70, 40});
    ProbeControl label(&window, "label", YPoint{200, 10}, YSize{100, 30}, YControlTypeStatic);
    ProbeControl opener(&window, "opener", YPoint{200, 60}, YSize{100, 40});
    panel.Flags().SetTabStop(false);
    label.Flags().SetTabStop(false);
    toggle.onEvent = [&](const YControlEvent& event)
    {
        if (event.code != YControlEvent::LeftRelease)
            return toggle.YControl::OnEvent(event);
        toggle.SetControlType(YControlTypeButton);
        return 1;
    };
    LiveWindow dialog(&style, YSize{160, 90}, "Dialog");
    int32_t dialogResult = -1;
    opener.onEvent = [&](const YControlEvent& event)
    {
        if (event.code != YControlEvent::LeftRelease)
            return opener.YControl::OnEvent(event);
        Later([&] { dialog.Close(1); });
        dialogResult = dialog.ShowModal(&window);
        return 1;
    };
    window.Open(YPoint{100, 100});
    dialog.Create(YPoint{500, 150});
    Settle();
    ASSERT_EQ(window.GetFocusedControl(), &toggle);

    // The caption is 12 high: the layout area starts at (3, 15) in the window.
    auto click = [&](YPoint screen)
    {
        backend->Advance(1000);
        backend->MouseMove(screen);
        backend->ButtonDown(ywin::Button::Left);
        backend->ButtonUp(ywin::Button::Left);
        Settle();
    };
    click(YPoint{100 + 3 + 10 + 3 + 10 + 20, 100 + 15 + 10 + 3 + 10 + 20});
    EXPECT_EQ(toggle.GetControlType(), YControlTypeButton);
    backend->KeyDown(ywin::VK_TAB);
    backend->KeyUp(ywin::VK_TAB);
    Settle();
    EXPECT_EQ(window.GetFocusedControl(), &next);
    {
        YBitmap afterTab;
        Shot(window, afterTab);
        const YPoint origin = next.GetOrigin();
        EXPECT_TRUE(SameColor(afterTab.GetColor(origin.x + 5, origin.y + 5),
                              FlatStyle::ColourOf(YControlTypeControl, 3)))
            << "the focused look";
    }
    // The right border dragged 60 to the right.
    backend->Advance(1000);
    backend->MouseMove(YPoint{100 + 318, 100 + 150});
    backend->ButtonDown(ywin::Button::Left);
    Settle();
    backend->MouseMove(YPoint{100 + 378, 100 + 150});
    Settle();
    backend->ButtonUp(ywin::Button::Left);
    Settle();
    EXPECT_EQ(window.GetSize(), (YSize{378, 200}));
    click(YPoint{100 + 3 + 200 + 50, 100 + 15 + 60 + 20});
    EXPECT_EQ(dialogResult, 1);
    EXPECT_FALSE(dialog.IsWindowShown());
    EXPECT_TRUE(window.IsWindowShown());

    YBitmap shown;
    Shot(window, shown);
    WriteArtefact(shown, "controls-demo.png");
    ASSERT_EQ(shown.GetWidth(), 378);
    ASSERT_EQ(shown.GetHeight(), 200);
    auto at = [&](const YControl& control, int32_t x, int32_t y)
    {
        const YPoint origin = control.GetOrigin();
        return shown.GetColor(origin.x + x, origin.y + y);
    };
    auto colourOf = [](const YControl& control)
    { return FlatStyle::ColourOf(control.GetControlType(), control.GetDrawState()); };
    EXPECT_TRUE(SameColor(at(window, 370, 190), colourOf(window)));
    EXPECT_TRUE(SameColor(at(panel, 170, 110), colourOf(panel)));
    EXPECT_TRUE(SameColor(at(toggle, 5, 5), colourOf(toggle)));
    EXPECT_TRUE(SameColor(at(next, 5, 5), colourOf(next)));
    // The press that opened the dialog took the focus on from the Tab's control.
    EXPECT_EQ(window.GetFocusedControl(), &opener);
    EXPECT_EQ(opener.GetDrawState() & YDrawStateFocused, YDrawStateFocused);
    EXPECT_TRUE(SameColor(at(opener, 5, 5), colourOf(opener)));
    EXPECT_TRUE(
        SameColor(at(label, 5, 5), Model::BlendColour(1, colourOf(window), colourOf(label), 255)));
}

} // namespace
