/*
 * Exercises the ready-made dialog pieces: the message window, the bar with the ok and cancel
 * buttons, and the labels a container makes for its controls. The window tests build a window and
 * read its controls and layouts back by name and position. Where a dialog has to be answered, a
 * click is queued first with Later and happens once the event loop turns, in Run or inside
 * ShowModal. The label test works on a bare YControl without a window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/YEventProcessor.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/controls/YStatic.h"
#include "gui/layouts/YLayoutGrid.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "gui/windowsystem/YWindows.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/LiveWindowSupport.h"
#include "tests/gui/dialogs/DialogTestSupport.h"

namespace
{
using Dialogs = DialogTest;

// Keeps the list's order, so a comparison checks the sequence of the controls as well as their
// names; an empty list gives an empty vector.
std::vector<std::string> Names(const YList<YControl*>& controls)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < controls.Count(); ++i)
        names.push_back(Ascii(controls[i]->GetName()));
    return names;
}

TEST_F(Dialogs, TheMessageWindowIsBuiltAroundItsTextIconAndButtons)
{
    const struct
    {
        const char* name;
        uint8_t textFlags;
        int32_t count;
        int32_t defaultIndex;
        // What the window's own copy of the text content should carry: 24 comes out as 8, so the
        // bit worth 16 is dropped, while 0 and 8 pass unchanged.
        uint8_t shownFlags;
        // Names expected in the default-button list: index 0 gives "Button", index 2 of three
        // gives "Button2", and index 2 of two gives none.
        std::vector<std::string> defaults;
    } cases[] = {
        {"one line wraps, the first button default", 24, 1, 0, 8, {"Button"}},
        {"other flags stay, the third default", 0, 3, 2, 0, {"Button2"}},
        {"a default index equal to the count sets none", 8, 2, 2, 8, {}},
    };
    owner.Open();
    Run();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const YContent text = YContent::FromText(YString("Saved."), c.textFlags);
        YMessageDialogWindow window(&owner, YString("Note"), text, YContent::FromStdBitmap(2, 0),
                                    c.count, c.defaultIndex);
        EXPECT_EQ(window.GetSize().width, 480) << "a quarter of the 1920-pixel work area";
        EXPECT_EQ(Ascii(window.GetCaption()), "Note");
        EXPECT_FALSE(window.Flags().ResizableX());
        EXPECT_FALSE(window.Flags().ResizableY());
        EXPECT_FALSE(window.Flags().CloseOnDeactivate());
        EXPECT_EQ(window.GetClientControl(), window.GetInfoStatic());
        const YContent shown = window.GetInfoStatic()->GetContent();
        EXPECT_EQ(shown->textFlags, c.shownFlags);
        EXPECT_EQ(shown->alignment, 0);
        EXPECT_EQ(text->textFlags, c.textFlags) << "the caller's content is left alone";
        EXPECT_TRUE(window.GetInfoStatic()->Flags().PlasticAdaptSize());
        EXPECT_EQ(Ascii(window.GetImageStatic()->GetName()), "Image");
        EXPECT_EQ(window.GetImageStatic()->GetContent()->imageKind, YContentData::StdBitmapImage);

        std::vector<std::string> names;
        for (int32_t i = 0; i < window.GetButtonCount(); ++i)
        {
            names.push_back(Ascii(window.GetButton(i)->GetName()));
            // The buttons share the modal value 1, so that value does not tell which of several
            // was clicked.
            EXPECT_EQ(window.GetButton(i)->GetModalValue(), 1);
        }
        const std::vector<std::string> all{"Button", "Button1", "Button2"};
        // The first button has no number and the later ones count from 1. Taking the front part of
        // the three names needs a count of at most 3.
        EXPECT_EQ(names, std::vector<std::string>(all.begin(), all.begin() + c.count));
        EXPECT_EQ(Names(window.GetDefaultButtons()), c.defaults);
        // The buttons' row, the empty extra row, then the icon's column.
        const YList<YLayout*>& layouts = window.GetLayouts();
        ASSERT_EQ(layouts.Count(), 3);
        EXPECT_NE(dynamic_cast<YLayoutBottom*>(layouts[0]), nullptr);
        EXPECT_EQ(layouts[0]->GetControls().Count(), c.count);
        EXPECT_EQ(layouts[1], window.GetExtraLayout());
        EXPECT_EQ(layouts[1]->GetControls().Count(), 0);
        EXPECT_NE(dynamic_cast<YLayoutLeft*>(layouts[2]), nullptr);
        EXPECT_EQ(Names(layouts[2]->GetControls()), std::vector<std::string>{"Image"});
    }
}

TEST_F(Dialogs, AnInformationMessageEndsWithItsButtonAndPutsTheCursorBack)
{
    owner.Open();
    Run();
    for (const char* caption : {"", "Saved"})
    {
        SCOPED_TRACE(caption);
        // The cursor forced here must be lifted while the message is up, where the callback reads
        // -1, and be back once the message has closed.
        manager->SetForcedCursor(YStdCursorWait);
        std::string shownCaption;
        int32_t cursorMeanwhile = 0;
        bool clicked = false;
        // Queued before the message is shown and carried out by the Run call below. It writes to
        // locals of this pass by reference, so that Run has to come before the pass ends.
        Later(
            [&]
            {
                auto* window = dynamic_cast<YMessageDialogWindow*>(system->GetForegroundControl());
                // A failed ASSERT leaves just this lambda; clicked then stays false, and the check
                // after Run fails too.
                ASSERT_NE(window, nullptr);
                shownCaption = Ascii(window->GetCaption());
                cursorMeanwhile = manager->GetForcedCursor();
                YButton* button = window->GetButton(0);
                if (*caption == 0)
                {
                    // What a person sees of the message, kept as a picture.
                    YBitmap picture;
                    ImageToBitmap(backend->Screenshot(system->GetWindowHandle(window)), picture);
                    WriteArtefact(picture, "message-window.png");
                    EXPECT_EQ(picture.GetWidth(), 480);
                }
                EXPECT_EQ(button->GetContent()->image.number, 29) << "the ok icon only";
                EXPECT_TRUE(button->GetContent()->text.IsEmpty());
                ClickOn(*button, false);
                clicked = true;
            });
        YMessageDialogWindow::ShowMessage(YContent::FromText(YString("Done."), 24), &owner,
                                          YString::FromAnsi(caption));
        EXPECT_FALSE(clicked) << "the message returns at once";
        Run();
        EXPECT_TRUE(clicked);
        EXPECT_EQ(shownCaption, *caption == 0 ? "Information" : caption);
        EXPECT_EQ(cursorMeanwhile, -1);
        EXPECT_EQ(manager->GetForcedCursor(), YStdCursorWait);
        manager->SetForcedCursor(-1);
    }
}

// The bar is added to a window that already has two layouts. It must land at index 0 and move them
// to 1 and 2 in their old order.
TEST_F(Dialogs, TheOkAndCancelBarComesBeforeTheOldLayouts)
{
    for (const bool noDefault : {false, true})
    {
        SCOPED_TRACE(noDefault);
        LiveWindow window(&unit, YSize{300, 200}, "Dialog");
        auto* first = new YLayoutBottom(&window);
        auto* second = new YLayoutLeft(&window);
        // The window may have listeners already, so what the call adds is found as the tail of the
        // list from this count on.
        const int32_t listenersBefore = window.GetInputListeners().Count();
        window.AddOkCancelButtons(noDefault);
        const YList<YLayout*>& layouts = window.GetLayouts();
        ASSERT_EQ(layouts.Count(), 3);
        EXPECT_EQ(layouts[1], first);
        EXPECT_EQ(layouts[2], second);
        EXPECT_EQ(Names(layouts[0]->GetControls()),
                  (std::vector<std::string>{"buttonok", "buttoncancel"}));
        auto* ok = dynamic_cast<YButton*>(layouts[0]->GetControls()[0]);
        auto* cancel = dynamic_cast<YButton*>(layouts[0]->GetControls()[1]);
        ASSERT_TRUE(ok != nullptr && cancel != nullptr);
        EXPECT_EQ(ok->GetModalValue(), 1);
        EXPECT_EQ(cancel->GetModalValue(), 2);
        EXPECT_EQ(ok->GetContent()->image.number, 29);
        EXPECT_EQ(cancel->GetContent()->image.number, 28);
        const YList<YControl*>& listeners = window.GetInputListeners();
        std::vector<std::string> added;
        for (int32_t i = listenersBefore; i < listeners.Count(); ++i)
            added.push_back(Ascii(listeners[i]->GetName()));
        // When defaults are wanted, both buttons join the window's input listeners and have font
        // 1; with noDefault neither joins and both have font 0.
        const std::vector<std::string> expected =
            noDefault ? std::vector<std::string>{}
                      : std::vector<std::string>{"buttonok", "buttoncancel"};
        EXPECT_EQ(added, expected);
        EXPECT_EQ(ok->GetFontNumber(), noDefault ? 0 : 1);
        EXPECT_EQ(cancel->GetFontNumber(), noDefault ? 0 : 1);

        // The dialog ends with the clicked button's value.
        for (const auto& [button, result] : {std::pair{ok, 1}, std::pair{cancel, 2}})
        {
            window.Create(YPoint{100, 100});
            // ShowModal returns once a button has ended the dialog, so the click is queued
            // beforehand. The init capture copies the pointer, because a C++17 lambda cannot
            // capture a structured binding by name.
            Later([&, button = button] { ClickOn(*button, false); });
            EXPECT_EQ(window.ShowModal(nullptr), result);
            Run();
        }
    }
}

// Two calls must share one grid: the first creates it and the second extends it. The grid's list
// runs row by row with the label first, so row r has its label at 2r and its control at 2r + 1.
TEST(Labels, AddLabelMakesOneTwoColumnGridAndReusesIt)
{
    YControl container(nullptr, YString("container"));
    YControl* gain = new YControl(&container, YString("gain"));
    YControl* mix = new YControl(&container, YString("mix"));
    YStatic* gainLabel = container.AddLabel(YContent::FromText(YString("Gain"), 24), gain);
    YStatic* mixLabel = container.AddLabel(YContent::FromText(YString("Mix"), 24), mix);
    ASSERT_EQ(container.GetLayouts().Count(), 1);
    auto* grid = dynamic_cast<YLayoutGrid*>(container.GetLayouts()[0]);
    ASSERT_NE(grid, nullptr);
    const YList<YControl*>& placed = grid->GetControls();
    ASSERT_EQ(placed.Count(), 4);
    EXPECT_EQ(placed[0], gainLabel);
    EXPECT_EQ(placed[1], gain);
    EXPECT_EQ(placed[2], mixLabel);
    EXPECT_EQ(placed[3], mix);
    EXPECT_EQ(Ascii(gainLabel->GetName()), "gainLabel");
    EXPECT_EQ(gainLabel->GetLayoutRatio(), (YPoint{0, 0}));
    EXPECT_EQ(gain->GetLayoutRatio().x, 100);
    EXPECT_EQ(gain->GetLinkedControl(), gainLabel);
    EXPECT_EQ(Ascii(mixLabel->GetContent()->text), "Mix");
    // The label follows the control's enabling.
    gain->Enable(false);
    // Nothing was called on the label itself; the link that AddLabel made carries the change over
    // from gain.
    EXPECT_FALSE(gainLabel->Flags().Enabled());
}
} // namespace
