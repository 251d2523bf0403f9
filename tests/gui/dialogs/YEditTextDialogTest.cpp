/*
 * Exercises the text entry dialog in its two uses: Execute, which hands the entered text to a
 * callback, and OpenMultiLine, which returns a dialog that reports to an event target and can be
 * shown again. Execute returns before the user has acted, so its tests queue the user's part with
 * Later beforehand and read the outcome after Run. A dialog from OpenMultiLine is driven directly
 * by the test and deleted by it, or by the handler it reports to. The later tests follow such a
 * dialog through hiding, closing and deletion, down to the lock counts of the owner's tree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/YCharFilter.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YStatic.h"
#include "gui/dialogs/YEditTextDialog.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/dialogs/DialogTestSupport.h"

namespace
{
using TextEntry = DialogTest;

// The ways a case ends the modal dialog; Ok alone may run the callback.
enum class End
{
    Ok,
    Cancel,
    CloseRequest
};

TEST_F(TextEntry, TheModalDialogReturnsTheTypedTextOnlyOnOk)
{
    const struct
    {
        const char* name;
        const char* prompt;
        const char* typed; // replaces the preselected text
        bool clear;        // Backspace instead of typing
        End end;
        bool answer;
        const char* text;
    } cases[] = {
        {"typed text replaces the old one", "Enter name of the new preset", "Warm", false, End::Ok,
         true, "Warm"},
        {"blanks are kept", "Enter name of the new preset", "  a b  ", false, End::Ok, true,
         "  a b  "},
        {"an empty text is allowed", "", "", true, End::Ok, true, ""},
        {"Cancel leaves the text", "Enter name", "Other", false, End::Cancel, false, "Old name"},
        {"a close request leaves the text", "Enter name", "Other", false, End::CloseRequest, false,
         "Old name"},
    };
    owner.Open();
    Run();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        bool hadInfo = false;
        bool selectedAll = false;
        Later(
            [&]
            {
                auto* dialog = dynamic_cast<YEditTextDialog*>(system->GetForegroundControl());
                ASSERT_NE(dialog, nullptr);
                hadInfo = dialog->GetInfo() != nullptr;
                EXPECT_EQ(dialog->GetFocusedControl(), dialog->GetEditor());
                EXPECT_NE(dialog->GetKeyboard(), nullptr);
                // Read before anything is typed: 8 is the length of "Old name". That this text is
                // also selected shows in the result, where typing "Warm" gives "Warm" and not "Old
                // nameWarm".
                selectedAll = dialog->GetEditor()->GetText().Length() == 8;
                // A single Backspace empties the editor because the whole old text is selected;
                // without the selection it would remove one character.
                if (c.clear)
                    Key(ywin::VK_BACK, false);
                for (const char* p = c.typed; *p != 0; ++p)
                    backend->Char(static_cast<char16_t>(*p));
                Settle();
                switch (c.end)
                {
                case End::Ok:
                    ClickOn(*dialog->GetOkButton(), false);
                    break;
                case End::Cancel:
                    ClickOn(*dialog->GetCancelButton(), false);
                    break;
                case End::CloseRequest:
                    backend->RequestClose(system->GetWindowHandle(dialog));
                    break;
                }
            });
        // The lambdas hold these locals by reference, so they have to live until Run has brought
        // the answer. The callback is the one place that assigns text, which is why a dialog ended
        // without Ok leaves "Old name" in it.
        YString text("Old name");
        bool answer = false;
        YEditTextDialog::Execute(YContent::FromText(YString::FromAnsi(c.prompt), 24), text, true,
                                 &owner, YString(), &YCharFilter::AllFilter::Instance, false,
                                 [&](const YString& entered)
                                 {
                                     answer = true;
                                     text = entered;
                                 });
        // The call returned before the user answered; the loop brings the answer.
        EXPECT_FALSE(answer);
        Run();
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(Ascii(text), c.text);
        // The dialog has an info control exactly when the prompt has a first character.
        EXPECT_EQ(hadInfo, *c.prompt != 0);
        EXPECT_TRUE(selectedAll);
    }
}

TEST_F(TextEntry, APasswordEditorShowsCirclesAndReturnsTheRealText)
{
    owner.Open();
    Run();
    char16_t shown = 0;
    Later(
        [&]
        {
            auto* dialog = dynamic_cast<YEditTextDialog*>(system->GetForegroundControl());
            ASSERT_NE(dialog, nullptr);
            // The editor's display and its text are checked apart: the show character is taken
            // here, while the callback below has to deliver the letters themselves.
            shown = dialog->GetEditor()->GetShowChar();
            for (const char c : std::string("secret"))
                backend->Char(static_cast<char16_t>(c));
            Settle();
            YBitmap picture;
            ShotOfForeground(picture);
            WriteArtefact(picture, "text-entry-dialog.png");
            Key(ywin::VK_RETURN, false);
        });
    YString text;
    bool confirmed = false;
    // The flag just before the callback is true here and false in the other tests; it is what
    // makes the editor hide its text.
    YEditTextDialog::Execute(YContent::FromText(YString("Password"), 24), YString(), true, &owner,
                             YString(), &YCharFilter::AllFilter::Instance, true,
                             [&](const YString& entered)
                             {
                                 confirmed = true;
                                 text = entered;
                             });
    Run();
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(shown, YEditTextDialog::PasswordChar);
    EXPECT_EQ(Ascii(text), "secret");
}

// Keeps the reported texts in order, so that a test can tell a missing report from a doubled one.
class Receiver : public YEventTarget
{
public:
    void Entered(const YOnStringParams& entered) { texts.push_back(Ascii(entered.text)); }
    std::vector<std::string> texts;
};

TEST_F(TextEntry, AModelessDialogReportsEachConfirmationOfOk)
{
    owner.Open();
    Run();
    Receiver receiver;
    // The call returns the dialog without waiting for its end, so the test works on it from here
    // instead of from a queued lambda.
    YEditTextDialog* dialog = YEditTextDialog::OpenMultiLine(
        YContent::FromText(YString("Specify multiparameter information"), 24), YString("one"),
        &receiver, &Receiver::Entered, true, &owner, YString(), &YCharFilter::AllFilter::Instance,
        false);
    Run();
    EXPECT_EQ(Ascii(dialog->GetName()), "EditDialogMultiLine");
    EXPECT_EQ(dialog->GetEditor()->GetText().Length(), 3) << "nothing preselected";
    // The dialog is ended by Ok, Cancel and Ok in turn. Two reports of "one" are expected, the
    // Cancel between them adding none.
    ClickOn(*dialog->GetOkButton());
    dialog->ShowModeless(YControl::KeepOwner);
    Run();
    ClickOn(*dialog->GetCancelButton());
    dialog->ShowModeless(YControl::KeepOwner);
    Run();
    ClickOn(*dialog->GetOkButton());
    EXPECT_EQ(receiver.texts, (std::vector<std::string>{"one", "one"}));

    // Ok and Cancel close the dialog without freeing it, which is what allows the ShowModeless
    // calls above; the delete is left to the test.
    delete dialog;
}

// Counts the closes of the windows it watches.
class CloseCounter : public YEventTarget
{
public:
    void Closed(const YOnNotifyParams&) { ++closes; }
    int closes = 0;
};

// The owner is hidden while a modeless dialog is up (the host takes the editor out of its
// window, or the editor hides itself) and shown again: the dialog comes back with it and is
// the dialog it was. Ok reports the text typed into it, Cancel and Escape report nothing; each
// way closes it once, the owner shown again afterwards leaves it closed, and it is freed once
// (the owner closing later touches nothing of it).
TEST_F(TextEntry, AModelessDialogShownAgainWithItsOwnerEndsAsBefore)
{
    enum class Way
    {
        Ok,
        Cancel,
        Escape,
        CloseRequest
    };
    const struct
    {
        const char* name;
        Way way;
    } cases[] = {{"Ok", Way::Ok},
                 {"Cancel", Way::Cancel},
                 {"Escape", Way::Escape},
                 {"the window's close request", Way::CloseRequest}};
    owner.Open();
    Run();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Receiver and counter are declared ahead of the dialog, and the dialog is deleted within
        // the same pass, so both handlers outlive it.
        Receiver receiver;
        CloseCounter counter;
        YEditTextDialog* dialog = YEditTextDialog::OpenMultiLine(
            YContent::FromText(YString("Specify multiparameter information"), 24),
            YString("kept"), &receiver, &Receiver::Entered, true, &owner, YString(),
            &YCharFilter::AllFilter::Instance, false);
        dialog->onClose.AddHandler(&counter, &CloseCounter::Closed);
        Run();
        ASSERT_TRUE(dialog->IsVisible());

        // The second round checks the state the first one left: a dialog that came back once but
        // lost its tie to the owner would fail here.
        for (int round = 0; round < 2; ++round)
        {
            owner.HideWindow();
            Run();
            EXPECT_FALSE(dialog->IsVisible());
            owner.ShowWindow();
            Run();
            ASSERT_TRUE(dialog->IsVisible()) << "round " << round;
        }
        // The characters go to the backend and not to a chosen window, so the dialog is brought to
        // the front first and the assertion makes sure that it will receive them.
        dialog->ActivateWindow();
        Run();
        ASSERT_EQ(system->GetForegroundControl(), dialog);
        for (const char ch : std::string(" and typed"))
            backend->Char(static_cast<char16_t>(ch));
        Run();
        // The test leaves open where the typing lands relative to "kept": it looks for the typed
        // part and keeps the whole text to compare with what Ok reports.
        const std::string typed = Ascii(dialog->GetEditor()->GetText());
        EXPECT_NE(typed.find("and typed"), std::string::npos) << typed;
        if (c.way == Way::Ok)
        {
            YBitmap picture;
            ShotOfForeground(picture);
            WriteArtefact(picture, "modeless-text-dialog-shown-again.png");
        }

        switch (c.way)
        {
        case Way::Ok:
            ClickOn(*dialog->GetOkButton());
            break;
        case Way::Cancel:
            ClickOn(*dialog->GetCancelButton());
            break;
        case Way::Escape:
            Key(ywin::VK_ESCAPE);
            break;
        case Way::CloseRequest:
            backend->RequestClose(system->GetWindowHandle(dialog));
            Run();
            break;
        }
        const bool ok = c.way == Way::Ok;
        EXPECT_FALSE(dialog->IsVisible());
        EXPECT_EQ(counter.closes, 1);
        EXPECT_EQ(receiver.texts, ok ? std::vector<std::string>{typed} : std::vector<std::string>{});
        // The result is 1 for Ok and 2 for Cancel, Escape and the close request alike.
        EXPECT_EQ(dialog->GetModalResult(), ok ? 1 : 2);

        // Closed, it stays closed through the owner's next hide and show.
        owner.HideWindow();
        Run();
        owner.ShowWindow();
        Run();
        EXPECT_FALSE(dialog->IsVisible());
        EXPECT_EQ(counter.closes, 1);
        delete dialog;
        Run();
    }

    // The owner closed while both are hidden: the dialog ends once, cancelled, and does not
    // come back with the owner.
    Receiver receiver;
    CloseCounter counter;
    YEditTextDialog* dialog = YEditTextDialog::OpenMultiLine(
        YContent::FromText(YString("Text"), 24), YString("kept"), &receiver, &Receiver::Entered,
        true, &owner, YString(), &YCharFilter::AllFilter::Instance, false);
    dialog->onClose.AddHandler(&counter, &CloseCounter::Closed);
    Run();
    owner.HideWindow();
    Run();
    owner.CloseWindow();
    Run();
    // The close has to be reported although the dialog was not visible when its owner closed. The
    // same count after the owner's return rules out a second report.
    EXPECT_EQ(counter.closes, 1);
    EXPECT_EQ(dialog->GetModalResult(), 2);
    EXPECT_TRUE(receiver.texts.empty());
    owner.ShowWindow();
    Run();
    EXPECT_FALSE(dialog->IsVisible());
    EXPECT_EQ(counter.closes, 1);
    delete dialog;
    // The dialog is already deleted, so this close of the owner has to run without reaching for
    // it.
    owner.CloseWindow();
    Run();
}

// A handler that is done with the dialog deletes it at once, while the dialog is still closing.
class DeletingReceiver : public YEventTarget
{
public:
    // The text is copied before the sender is deleted and nothing of the event is used afterwards,
    // so it does not matter whether its data lives in the dialog. Keep this order.
    void Entered(const YOnStringParams& entered)
    {
        texts.push_back(Ascii(entered.text));
        delete entered.sender;
    }
    std::vector<std::string> texts;
};

TEST_F(TextEntry, AHandlerMayDeleteTheModelessDialogItIsToldAbout)
{
    owner.Open();
    Run();
    DeletingReceiver receiver;
    // The second pass shows that the owner can still open and end a dialog after the first was
    // deleted during its own close.
    for (const char* text : {"first", "second"})
    {
        YEditTextDialog* dialog = YEditTextDialog::OpenMultiLine(
            YContent::FromText(YString("Text"), 24), YString::FromAnsi(text), &receiver,
            &DeletingReceiver::Entered, true, &owner, YString(), &YCharFilter::AllFilter::Instance,
            false);
        Run();
        // The click ends in DeletingReceiver::Entered, which frees the dialog, so the pointer must
        // not be used after this line.
        ClickOn(*dialog->GetOkButton());
        Run();
    }
    EXPECT_EQ(receiver.texts, (std::vector<std::string>{"first", "second"}));
    // The dialogs went away in the middle of closing; a read or write lock still held on their
    // behalf would show here as a count other than 0.
    const YERWLock::State state = owner.GetTreeLock().GetState();
    EXPECT_EQ(state.readCount, 0);
    EXPECT_EQ(state.writeCount, 0);
}
} // namespace
