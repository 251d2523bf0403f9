/*
 * Checks the error and question boxes of YMessageDialogWindow: what they show, how each way of
 * ending them answers, what they do with a forced cursor and where they stand on the screen.
 * ShowError and AskQuestion return at once, so a test queues a lambda with Later, calls one of
 * them and lets Run deliver the lambda while the box is in front. The lambda records the box's
 * state in locals and ends the box; the comparisons follow after Run and use the locals, as the
 * box may be gone by then. The cursor suspender is also tested alone, without a box.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "gui/controls/YButton.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/controls/YStatic.h"
#include "gui/dialogs/YForcedCursorSuspender.h"
#include "gui/styles/YTexturedStyle.h"
#include "gui/windowsystem/YWindows.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/dialogs/DialogTestSupport.h"
#include "tests/gui/lists/ListTestSupport.h"

namespace
{
using MessageBoxes = DialogTest;

// Selects ShowError or AskQuestion, and with it whether an answer is expected through the
// callback.
enum class Box
{
    Error,
    Question
};

// How the user ends the box.
enum class Action
{
    // Button 0 is Close in an error box and Yes in a question.
    ClickFirst,
    // Button 1 is No. An error box has a single button, so this action fits questions only.
    ClickSecond,
    // An unowned box takes the manager's default style, not the owner's test style, so
    // the tests end it from the keyboard.
    Enter,
    EscapeThenClickFirst, // Escape leaves the box up
    CloseRequest,         // the window system asks the window to close
};

// One button as the box presents it. The table's expected rows and the lambda's findings share
// this type, so they compare field by field: {"No", 16, 4, false, false} is a No button with icon
// 16 and modal value 4 that is neither default nor focused.
struct ButtonSeen
{
    std::string text;
    int32_t icon;
    // The rows expect 1 for Close, 3 for Yes and 4 for No.
    int32_t modalValue;
    bool isDefault;
    // Equal to isDefault in each row: the box opens with the focus on its default button, which is
    // why Enter gives the default answer.
    bool focused;
};

TEST_F(MessageBoxes, ErrorAndQuestionBoxesShowTheirButtonsAndAnswerAsTheUserEndsThem)
{
    const struct
    {
        const char* name;
        Box box;
        // Passed to AskQuestion; the error rows do not use it.
        bool yesDefault;
        const char* caption;
        Action action;
        bool nullOwner;
        const char* shownCaption;
        std::vector<ButtonSeen> buttons;
        // Compared for questions only, so the false in the error rows has no meaning.
        bool answer; // the question's
    } cases[] = {
        {"error, Close clicked",
         Box::Error,
         false,
         "",
         Action::ClickFirst,
         false,
         "Error",
         {{"Close", 16, 1, true, true}},
         false},
        {"error with a caption, Enter",
         Box::Error,
         false,
         "Saving failed",
         Action::Enter,
         false,
         "Saving failed",
         {{"Close", 16, 1, true, true}},
         false},
        {"error, Escape closes it",
         Box::Error,
         false,
         "",
         Action::EscapeThenClickFirst,
         false,
         "Error",
         {{"Close", 16, 1, true, true}},
         false},
        {"error without owner",
         Box::Error,
         false,
         "",
         Action::Enter,
         true,
         "Error",
         {{"Close", 16, 1, true, true}},
         false},
        {"question, Yes default, Yes clicked",
         Box::Question,
         true,
         "",
         Action::ClickFirst,
         false,
         "Question",
         {{"Yes", 29, 3, true, true}, {"No", 16, 4, false, false}},
         true},
        {"question, Yes default, No clicked",
         Box::Question,
         true,
         "",
         Action::ClickSecond,
         false,
         "Question",
         {{"Yes", 29, 3, true, true}, {"No", 16, 4, false, false}},
         false},
        {"question, Yes default, Enter",
         Box::Question,
         true,
         "Delete",
         Action::Enter,
         false,
         "Delete",
         {{"Yes", 29, 3, true, true}, {"No", 16, 4, false, false}},
         true},
        {"question, No default, Enter",
         Box::Question,
         false,
         "",
         Action::Enter,
         false,
         "Question",
         {{"Yes", 29, 3, false, false}, {"No", 16, 4, true, true}},
         false},
        {"question, Escape stays up",
         Box::Question,
         false,
         "",
         Action::EscapeThenClickFirst,
         false,
         "Question",
         {{"Yes", 29, 3, false, false}, {"No", 16, 4, true, true}},
         true},
        {"question closed by the window system",
         Box::Question,
         true,
         "",
         Action::CloseRequest,
         false,
         "Question",
         {{"Yes", 29, 3, true, true}, {"No", 16, 4, false, false}},
         false},
        {"question without owner",
         Box::Question,
         true,
         "",
         Action::Enter,
         true,
         "Question",
         {{"Yes", 29, 3, true, true}, {"No", 16, 4, false, false}},
         true},
    };
    owner.Open();
    Run();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string caption;
        std::vector<ButtonSeen> buttons;
        // Set as the lambda's last step, so that a failed ASSERT, which leaves the lambda early,
        // is noticed after Run.
        bool ended = false;
        bool stayedAfterEscape = false;
        bool ownerBlocked = false;
        // Starts as the owner, so a row without an owner passes only if the lambda really stored a
        // null.
        YWindow* boxOwner = &owner;
        Later(
            [&]
            {
                auto* box = dynamic_cast<YMessageDialogWindow*>(system->GetForegroundControl());
                ASSERT_NE(box, nullptr);
                caption = Ascii(box->GetCaption());
                boxOwner = box->GetOwner();
                // Has to be read while the box is up, since the owner is blocked by the box being
                // modal over it.
                ownerBlocked = !owner.IsNotBlocked();
                // The buttons are recorded before the action below, because ending the box may
                // free them.
                for (int32_t i = 0; i < box->GetButtonCount(); ++i)
                {
                    YButton* button = box->GetButton(i);
                    const YContent content = button->GetContent();
                    buttons.push_back({Ascii(content->text), content->image.number,
                                       button->GetModalValue(), button->IsDefault(),
                                       box->GetFocusedControl() == button});
                }
                switch (c.action)
                {
                case Action::ClickFirst:
                    ClickOn(*box->GetButton(0), false);
                    break;
                case Action::ClickSecond:
                    ClickOn(*box->GetButton(1), false);
                    break;
                case Action::Enter:
                    Key(ywin::VK_RETURN, false);
                    break;
                case Action::EscapeThenClickFirst:
                {
                    // Escape ends an error box, so the box pointer may be stale once the key has
                    // been handled. The token is taken while the box surely exists, and it is
                    // asked first below: the && then keeps IsWindowShown from being called on a
                    // box that is gone.
                    const YLivenessToken alive = box->GetLivenessToken();
                    Key(ywin::VK_ESCAPE, false);
                    // Gives Escape its effect before the state is read; otherwise an error box
                    // could still be found up.
                    Settle();
                    stayedAfterEscape = alive.IsAlive() &&
                                        system->GetForegroundControl() == box &&
                                        box->IsWindowShown();
                    // A question is still waiting at this point, and the click on button 0 answers
                    // it with Yes, so its row expects true although No is the default.
                    if (stayedAfterEscape)
                        ClickOn(*box->GetButton(0), false);
                    break;
                }
                case Action::CloseRequest:
                    // A question closed this way answers No through the callback: its row has Yes
                    // as the default and still expects false.
                    backend->RequestClose(system->GetWindowHandle(box));
                    break;
                }
                ended = true;
            });
        const YContent text = YContent::FromText(YString("Something happened."), 24);
        // With a null parent the box has no owner; the check that the owner is blocked is then
        // skipped.
        YControl* parent = c.nullOwner ? nullptr : &owner;
        bool answer = false;
        // Kept apart from answer, because a No and a callback that never ran would both leave
        // answer false.
        bool answered = false;
        // The box returns at once; the user ends it from the posted calls that follow.
        if (c.box == Box::Error)
            YMessageDialogWindow::ShowError(text, parent, YString::FromAnsi(c.caption));
        else
            YMessageDialogWindow::AskQuestion(text, parent, c.yesDefault,
                                              YString::FromAnsi(c.caption),
                                              [&](bool yes)
                                              {
                                                  answer = yes;
                                                  answered = true;
                                              });
        // The queued lambda has not run yet, which shows that opening the box did not run a
        // message loop of its own.
        EXPECT_FALSE(ended);
        Run();
        EXPECT_TRUE(ended);
        EXPECT_EQ(caption, c.shownCaption);
        // Asserted and not just expected, since the loop below indexes both vectors by the size of
        // one.
        ASSERT_EQ(buttons.size(), c.buttons.size());
        for (size_t i = 0; i < buttons.size(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(buttons[i].text, c.buttons[i].text);
            EXPECT_EQ(buttons[i].icon, c.buttons[i].icon);
            EXPECT_EQ(buttons[i].modalValue, c.buttons[i].modalValue);
            EXPECT_EQ(buttons[i].isDefault, c.buttons[i].isDefault);
            EXPECT_EQ(buttons[i].focused, c.buttons[i].focused);
        }
        if (c.box == Box::Question)
        {
            EXPECT_TRUE(answered) << "the owner lived, so the answer came";
            EXPECT_EQ(answer, c.answer);
        }
        // Escape closes an error box, as its one button would; a question waits for Yes or
        // No.
        if (c.action == Action::EscapeThenClickFirst)
        {
            EXPECT_EQ(stayedAfterEscape, c.box == Box::Question);
        }
        EXPECT_EQ(boxOwner, c.nullOwner ? nullptr : &owner);
        if (!c.nullOwner)
        {
            EXPECT_TRUE(ownerBlocked) << "the box is modal over its owner";
        }
        EXPECT_EQ(Ascii(text->text), "Something happened.") << "the caller's content stays";
        EXPECT_EQ(text->textFlags, 24);
        Run();
    }
}

TEST_F(MessageBoxes, AForcedWaitCursorMakesWayForTheBoxAndComesBackAfterIt)
{
    owner.Open();
    Run();
    {
        // The wait cursor is forced before the box opens. The value -1 stands for no forced
        // cursor, and is also what ends the forcing at the bottom of the test.
        manager->SetForcedCursor(YStdCursorWait);
        backend->MouseMove(ScreenCentre(owner));
        Run();
        ASSERT_EQ(ShownCursor(), YStdCursorWait);
        // Starts at 0 and is expected to be -1, so a lambda that stopped early cannot pass for a
        // lifted cursor.
        int32_t forcedMeanwhile = 0;
        int32_t shownMeanwhile = -2;
        Later(
            [&]
            {
                auto* box = dynamic_cast<YMessageDialogWindow*>(system->GetForegroundControl());
                ASSERT_NE(box, nullptr);
                forcedMeanwhile = manager->GetForcedCursor();
                // Moving over the box's text checks the cursor the user sees there, not just the
                // manager's setting: the arrow has to replace the wait cursor.
                backend->MouseMove(ScreenCentre(*box->GetInfoStatic()));
                Settle();
                shownMeanwhile = ShownCursor();
                ClickOn(*box->GetButton(0), false);
            });
        const YContent text = YContent::FromText(YString("Failed."), 24);
        YMessageDialogWindow::ShowError(text, &owner, YString());
        Run();
        EXPECT_EQ(forcedMeanwhile, -1);
        EXPECT_EQ(shownMeanwhile, YStdCursorArrow);
        EXPECT_EQ(manager->GetForcedCursor(), YStdCursorWait);
        // The setting is back already; the move over the owner checks that the wait cursor is also
        // shown there again.
        backend->MouseMove(ScreenCentre(owner));
        Run();
        EXPECT_EQ(ShownCursor(), YStdCursorWait);
        manager->SetForcedCursor(-1);
        Run();
    }
}

TEST_F(MessageBoxes, TheSuspenderPutsBackWhatWasForcedWhenItsScopeEnds)
{
    // The modal loop keeps what its handlers throw; an exception leaves a box only on its
    // way in or out, where the suspender's scope ends with it.
    manager->SetForcedCursor(YStdCursorWait);
    // The throw leaves the suspender's scope by unwinding, so the restoring has to come from its
    // destructor alone.
    EXPECT_THROW(
        {
            YForcedCursorSuspender suspender;
            EXPECT_EQ(manager->GetForcedCursor(), -1);
            throw std::runtime_error("failed while the box was built");
        },
        std::runtime_error);
    EXPECT_EQ(manager->GetForcedCursor(), YStdCursorWait);
    // Both starting states are tried: with -1 the end of the scope must not bring up a cursor that
    // was never forced, and with the wait cursor it must bring that one back.
    for (const int32_t forced : {-1, int32_t{YStdCursorWait}})
    {
        manager->SetForcedCursor(forced);
        {
            YForcedCursorSuspender suspender;
            EXPECT_EQ(suspender.GetSavedCursor(), forced);
            EXPECT_EQ(manager->GetForcedCursor(), -1);
            {
                // The outer suspender has already lifted the cursor, so this one starts from -1
                // and has to leave -1 behind. The wait cursor returns only when the outer scope
                // ends.
                YForcedCursorSuspender nested;
                EXPECT_EQ(manager->GetForcedCursor(), -1);
            }
            EXPECT_EQ(manager->GetForcedCursor(), -1);
        }
        EXPECT_EQ(manager->GetForcedCursor(), forced);
    }
    // The last pass leaves the wait cursor forced, so it is cleared before the fixture is torn
    // down.
    manager->SetForcedCursor(-1);
}
} // namespace

namespace
{
// Where a box stands on the screen, with its first button and the work area it must keep to.
struct BoxPlace
{
    YRectangle box{};
    YRectangle button{};
    YRectangle area{};

    // Copies the geometry while the box is up, so that ExpectInside can run after it has gone.
    // Right and bottom are inclusive, hence the - 1: a box at x 100 with width 50 has its right
    // edge at 149.
    void Measure(YMessageDialogWindow& window)
    {
        area = window.GetScreenWorkArea();
        const YPoint at = window.GetPosition();
        const YSize size = window.GetCurrentSize();
        box = YRectangle{at.x, at.y, at.x + size.width - 1, at.y + size.height - 1};
        YButton* first = window.GetButton(0);
        // The button's position is relative to the box, so the box's screen position is added:
        // with the box at x 100, a button at 20 that is 60 wide runs from 120 to 179.
        const YPoint b = first->GetPositionInWindow();
        const YSize bs = first->GetCurrentSize();
        button = YRectangle{at.x + b.x, at.y + b.y, at.x + b.x + bs.width - 1,
                            at.y + b.y + bs.height - 1};
    }
    // With acrossToo false, left and right are not held against the work area; the button has to
    // lie inside the box in both directions either way.
    void ExpectInside(bool acrossToo = true) const
    {
        EXPECT_GE(box.top, area.top);
        EXPECT_LE(box.bottom, area.bottom);
        if (acrossToo)
        {
            EXPECT_GE(box.left, area.left);
            EXPECT_LE(box.right, area.right);
        }
        // The comparison is strict so that a BoxPlace that was never measured fails: with all its
        // edges at zero it would pass the other checks. A measured button needs a height of at
        // least 2.
        EXPECT_GT(button.bottom, button.top);
        EXPECT_GE(button.top, box.top);
        EXPECT_LE(button.bottom, box.bottom);
        EXPECT_GE(button.left, box.left);
        EXPECT_LE(button.right, box.right);
    }
};

TEST_F(MessageBoxes, BoxesStayInsideTheWorkAreaWithTheirButtonsInside)
{
    owner.Open();
    Run();
    std::string longText;
    // 400 copies of 51 characters make 20400, far more than a box can show, so its height has to
    // be limited by the work area and not by the text.
    for (int i = 0; i < 400; ++i)
        longText += "A failure with a very long description that wraps. ";
    const struct
    {
        const char* name;
        Box box;
        std::string text;
        const char* picture;
    } cases[] = {
        {"an error", Box::Error, "The preset file could not be read.", "error-box.png"},
        {"a question", Box::Question, "Are you sure you want to delete selected preset?",
         "question-box.png"},
        {"an error longer than the screen", Box::Error, longText, "long-error-box.png"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BoxPlace place;
        Later(
            [&]
            {
                auto* window = dynamic_cast<YMessageDialogWindow*>(system->GetForegroundControl());
                ASSERT_NE(window, nullptr);
                place.Measure(*window);
                YBitmap picture;
                ShotOfForeground(picture);
                WriteArtefact(picture, c.picture);
                // Enter ends both kinds, as Close is the default of an error box and the question
                // below is asked with Yes as its default.
                Key(ywin::VK_RETURN, false);
            });
        const YContent text = YContent::FromText(YString::FromAnsi(c.text.c_str()), 24);
        if (c.box == Box::Error)
            YMessageDialogWindow::ShowError(text, &owner, YString());
        else
            YMessageDialogWindow::AskQuestion(text, &owner, true, YString(), [](bool) {});
        Run();
        place.ExpectInside();
        Run();
    }
}
} // namespace

// In the installed style a text wraps to the box's width: a failure described at great
// length takes the widest shape, and the box, frame, icon and margins included, still
// stands inside the work area with its Close button at the bottom, inside.
TEST_F(MessageBoxes, ALongErrorInTheInstalledStyleIsHeldToTheWorkArea)
{
    YTexturedStyle textured;
    ASSERT_TRUE(LoadInstalledStyle(textured));
    // Has to be declared after textured: locals are destroyed in reverse order, so the loan ends
    // while the style still exists.
    const LentStyle lent(owner, textured);
    owner.Open();
    Run();
    std::string longText;
    for (int i = 0; i < 300; ++i)
        longText += "A failure with a very long description that wraps. ";
    const struct
    {
        const char* name;
        std::string text;
        const char* picture;
    } cases[] = {
        {"a short error", "The preset file could not be read.", "error-box-textured.png"},
        {"an error that takes the widest shape", longText, "long-error-box-textured.png"},
    };
    // Zero means that no height has been taken yet. The first case fills it in, so the short text
    // has to stay first in the table.
    int32_t shortHeight = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BoxPlace place;
        Later(
            [&]
            {
                auto* window = dynamic_cast<YMessageDialogWindow*>(system->GetForegroundControl());
                ASSERT_NE(window, nullptr);
                place.Measure(*window);
                YBitmap picture;
                ShotOfForeground(picture);
                WriteArtefact(picture, c.picture);
                // The box is ended by a click on the button's place and not by a key, so the
                // foreground check at the end also shows that Close can be reached in the tall
                // box.
                ClickOn(*window->GetButton(0), false);
            });
        YMessageDialogWindow::ShowError(YContent::FromText(YString::FromAnsi(c.text.c_str()), 24),
                                        &owner, YString());
        Run();
        // The edges are inclusive, so 1 is added to get the height back: from 100 to 149 is 50.
        const int32_t height = place.box.bottom - place.box.top + 1;
        if (shortHeight == 0)
            shortHeight = height;
        else
            EXPECT_GT(height, 2 * shortHeight) << "the long text wraps";
        // Held in height, and across too: the widest text leaves room for the frame, the
        // icon and the text's margins.
        place.ExpectInside();
        // Holds for the long text only: in the first case shortHeight is the height itself, which
        // cannot exceed its own double. With a short box of 120, the long one has to be over 240
        // high, and then also wider than half the work area.
        if (height > 2 * shortHeight)
        {
            EXPECT_GT(place.box.right - place.box.left + 1,
                      (place.area.right - place.area.left) / 2)
                << "the long text takes the widest shape";
        }
        Run();
        EXPECT_EQ(system->GetForegroundControl(), &owner) << "the Close button ended the box";
    }
}
