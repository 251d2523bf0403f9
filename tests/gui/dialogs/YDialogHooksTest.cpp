/*
 * Checks that controls reach the toolkit's dialogs through the installed hooks: a tracker's text
 * entry, an edit's error box and a window's closing question. Each test opens the fixture's owner,
 * queues the user's part with Later and pumps it with Run, so that the queued lambda finds the
 * dialog as the foreground control. What the lambda sees is copied into locals and compared after
 * Run, when the dialog has ended.
 */
#include <gtest/gtest.h>

#include <string>

#include "gui/controls/YButton.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/controls/YStatic.h"
#include "gui/controls/YValueControls.h"
#include "gui/dialogs/YDialogHooks.h"
#include "gui/dialogs/YEditTextDialog.h"
#include "platform/YWinConstants.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/dialogs/DialogTestSupport.h"
#include "values/YValueNumber.h"

namespace
{
using IntValue = YValueNumber<int, int, 1, 0>;

// The controls' hooks filled by the toolkit's own dialogs, as the window system's start
// fills them; emptied again afterwards.
class DialogHooks : public DialogTest
{
protected:
    DialogHooks() { YInstallDialogHooks(); }
    ~DialogHooks() override
    {
        // The hooks are static and outlive the fixture, so without this reset a later test in the
        // same process would still find the dialogs installed.
        YControlValue::SetTextEntryHook(nullptr);
        YEdit::SetErrorHook(nullptr);
        YControl::SetQuestionHook(nullptr);
    }
    // The box up now, or null.
    YMessageDialogWindow* Box()
    {
        // The cast gives null both when nothing is in front and when the foreground control is of
        // another type, so callers assert before they use the result.
        return dynamic_cast<YMessageDialogWindow*>(system->GetForegroundControl());
    }
};

TEST_F(DialogHooks, AShiftClickOnATrackerEntersTheValueInTheTextDialog)
{
    int number = 500;
    // The value is bound to number, so each case can read what the dialog committed from the plain
    // int.
    IntValue value(IntValue::Reference::Bind(number), 0, 1000);
    auto* tracker = new YTracker(&owner, "t", &value);
    tracker->SetPositionInParent(YPoint{10, 10});
    tracker->StoreSize(YSize{101, 20});
    tracker->Flags().SetGrowToMinimalSize(false);
    owner.Open();
    Run();

    // The cases share number and must run in this order: the first turns 500 into 42, so the
    // second opens with 42 and, cancelled, has to leave 42 although the editor showed 7.
    const struct
    {
        const char* name;
        const char* before; // the value's display text the dialog opens with
        const char* typed;
        bool ok;
        const char* shown; // what the editor holds before Ok
        int result;
    } cases[] = {
        {"letters are refused, digits taken", "500", "4x2q", true, "42", 42},
        {"Cancel keeps the value", "42", "7", false, "7", 42},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string caption;
        std::string before;
        std::string shown;
        bool opened = false;
        const YPoint at = ScreenCentre(*tracker);
        backend->Advance(1000);
        backend->KeyDown(ywin::VK_SHIFT);
        backend->MouseMove(at);
        backend->ButtonDown(ywin::Button::Left);
        Run();
        // Queued after the press has been pumped and before the release is sent: the release opens
        // the dialog, so any earlier the lambda would run with the owner still in front.
        Later(
            [&]
            {
                auto* dialog = dynamic_cast<YEditTextDialog*>(system->GetForegroundControl());
                ASSERT_NE(dialog, nullptr);
                opened = true;
                caption = Ascii(dialog->GetCaption());
                before = Ascii(dialog->GetEditor()->GetText());
                // Shift was held for the click and is let go here, so that it is not down while
                // the characters arrive.
                backend->KeyUp(ywin::VK_SHIFT);
                for (const char* p = c.typed; *p != 0; ++p)
                    backend->Char(static_cast<char16_t>(*p));
                Settle();
                shown = Ascii(dialog->GetEditor()->GetText());
                ClickOn(c.ok ? *dialog->GetOkButton() : *dialog->GetCancelButton(), false);
            });
        backend->MouseMove(at);
        backend->ButtonUp(ywin::Button::Left);
        Run();
        // A failed ASSERT inside the lambda returns from the lambda alone, so the test body needs
        // its own check that the dialog was found.
        ASSERT_TRUE(opened) << "the release opens the dialog";
        EXPECT_EQ(caption, "Enter new value");
        EXPECT_EQ(before, c.before);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(number, c.result);
        EXPECT_EQ(system->GetForegroundControl(), &owner);
    }
}

TEST_F(DialogHooks, AnEditsFailureShowsTheErrorBoxOverIt)
{
    auto* edit = new YEdit(&owner, "e", YString("text"), false);
    edit->SetPositionInParent(YPoint{10, 10});
    edit->StoreSize(YSize{120, 22});
    owner.Open();
    Run();
    std::string caption;
    std::string text;
    YWindow* boxOwner = nullptr;
    Later(
        [&]
        {
            YMessageDialogWindow* box = Box();
            ASSERT_NE(box, nullptr);
            caption = Ascii(box->GetCaption());
            text = Ascii(box->GetInfoStatic()->GetContent()->text);
            boxOwner = box->GetOwner();
            ClickOn(*box->GetButton(0), false);
        });
    YEdit::ShowError(edit, YString("The clipboard could not be read."));
    Run();
    EXPECT_EQ(caption, "Error");
    EXPECT_EQ(text, "The clipboard could not be read.");
    // ShowError was given the edit, yet the box belongs to the window that holds it.
    EXPECT_EQ(boxOwner, &owner);
    EXPECT_EQ(system->GetForegroundControl(), &owner);
}

TEST_F(DialogHooks, AWindowThatConfirmsClosingAsksAndOnlyYesClosesIt)
{
    owner.Flags().SetConfirmClose(true);
    owner.Flags().SetCloseOnEscape(true);
    owner.Open();
    Run();
    // No has to come first: it leaves the owner shown for the second Escape, while Yes closes it
    // and ends what can be asked.
    for (const bool yes : {false, true})
    {
        SCOPED_TRACE(yes ? "Yes" : "No");
        std::string caption;
        std::string question;
        bool yesFocused = false;
        // The question opens from the key and returns; the user answers it afterwards.
        Key(ywin::VK_ESCAPE, false);
        Later(
            [&]
            {
                YMessageDialogWindow* box = Box();
                ASSERT_NE(box, nullptr);
                caption = Ascii(box->GetCaption());
                question = Ascii(box->GetInfoStatic()->GetContent()->text);
                yesFocused = box->GetFocusedControl() == box->GetButton(0);
                // Button 0 is Yes and button 1 is No.
                ClickOn(*box->GetButton(yes ? 0 : 1), false);
            });
        Run();
        EXPECT_EQ(caption, "Question");
        EXPECT_EQ(question, "Are you sure you want to close the application?");
        EXPECT_TRUE(yesFocused) << "Yes is the default";
        EXPECT_EQ(owner.IsWindowShown(), !yes);
    }
}
} // namespace
