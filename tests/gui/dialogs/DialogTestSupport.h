#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/YEventProcessor.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YEdit.h"
#include "gui/dialogs/YEditTextDialog.h"
#include "gui/images/YBitmap.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/controls/LiveWindowSupport.h"
#include "tests/gui/controls/ShownModal.h"

// The flat style at one pixel a style unit.
class UnitStyle : public FlatStyle
{
public:
    int32_t ScaleX(int32_t value) override { return value; }
    int32_t ScaleY(int32_t value) override { return value; }
};

// What the user does in one text-entry dialog: what it offered is recorded, then the edit is
// cleared (Backspace over the preselected text) and the text typed, and OK or Cancel clicked.
struct TextDialogAnswer
{
    const char* typed;
    bool ok;
};

// A control that runs a call when its window goes.
class Herald : public YControl
{
public:
    Herald(YControl* parent, std::function<void()> gone)
        : YControl(parent, YString("herald")), m_gone(std::move(gone))
    {
    }
    ~Herald() override { m_gone(); }

private:
    std::function<void()> m_gone;
};

// A window in another style for as long as this lives; then back in the style it had (the
// window outlives the style it is lent).
class LentStyle
{
public:
    LentStyle(YControl& window, YStyle& lent) : m_window(window), m_own(window.GetStyle())
    {
        window.SetStyle(&lent);
    }
    ~LentStyle() { m_window.SetStyle(m_own); }
    LentStyle(const LentStyle&) = delete;
    LentStyle& operator=(const LentStyle&) = delete;

private:
    YControl& m_window;
    YStyle* m_own;
};

// Live windows of the flat style over an owner window, with the user's input: clicks at
// a control's place on the screen and keys, run at once or left to the loop that runs (a
// dialog's).
class DialogTest : public LiveTest
{
protected:
    DialogTest() : owner(&unit, YSize{300, 200}, "Owner") {}

    // The messages and posted calls until none is left.
    void Run()
    {
        do
            Settle();
        while (YEventProcessor::GetGlobal().GetPendingCount() > 0 &&
               (YEventProcessor::GetGlobal().ProcessPendingEvents(), true));
    }
    // Runs the messages and posted calls as a host's loop does, about every millisecond, for
    // as long as the flag holds (a watcher of the test's that ends on its own clears it).
    void RunWhile(const std::atomic<bool>& flag)
    {
        while (flag)
        {
            Settle();
            YEventProcessor::GetGlobal().ProcessPendingEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Runs the command as a click's handler runs it, then the loop; true when the command
    // returned before any answer. A command that waits for its dialog instead meets the
    // watchdog inside, which cancels the dialog in front of the window.
    bool ReturnsBeforeTheAnswer(YControl& window, const std::function<void()>& command)
    {
        bool returned = false;
        bool waited = false;
        Later(
            [&]
            {
                if (returned)
                    return;
                waited = true;
                if (YWindow* dialog = FindShownModal(&window))
                    dialog->Close(2);
            });
        command();
        returned = true;
        Run();
        return !waited;
    }
    // The middle of the control on the screen, from its window's place.
    static YPoint ScreenCentre(YControl& control)
    {
        const YPoint at = control.GetPositionInWindow();
        const YSize size = control.GetCurrentSize();
        const YPoint window = control.GetRoot()->GetPosition();
        return YPoint{window.x + at.x + size.width / 2, window.y + at.y + size.height / 2};
    }
    void ClickAt(YPoint screen, bool run = true)
    {
        backend->Advance(1000); // no double click with an earlier press
        backend->MouseMove(screen);
        backend->ButtonDown(ywin::Button::Left);
        if (run)
            Run();
        backend->MouseMove(screen);
        backend->ButtonUp(ywin::Button::Left);
        if (run)
            Run();
    }
    void ClickOn(YControl& control, bool run = true) { ClickAt(ScreenCentre(control), run); }
    void Key(uint32_t key, bool run = true)
    {
        backend->KeyDown(key);
        backend->KeyUp(key);
        if (run)
            Run();
    }
    // The foreground window's picture.
    void ShotOfForeground(YBitmap& picture)
    {
        ImageToBitmap(backend->Screenshot(system->GetWindowHandle(system->GetForegroundControl())),
                      picture);
    }

    // Runs the question, which shows text-entry dialogs, and then the loop, with one answer per
    // dialog shown, in turn; the texts each dialog offered are kept in offered. Answers the
    // question's answer.
    bool AnswerTextDialogs(const std::function<bool()>& question,
                           std::vector<TextDialogAnswer> answers)
    {
        offered.clear();
        size_t next = 0;
        std::function<void()> user = [&]
        {
            auto* dialog = dynamic_cast<YEditTextDialog*>(system->GetForegroundControl());
            if (dialog == nullptr)
            {
                Later(user);
                return;
            }
            ASSERT_LT(next, answers.size());
            const TextDialogAnswer answer = answers[next++];
            offered.push_back(Ascii(dialog->GetEditor()->GetText()));
            Key(ywin::VK_BACK, false);
            for (const char* p = answer.typed; *p != 0; ++p)
                backend->Char(static_cast<char16_t>(*p));
            Settle();
            ClickOn(answer.ok ? *dialog->GetOkButton() : *dialog->GetCancelButton(), false);
            // An empty OK brings the next dialog once this one has gone (its loop must end
            // first, so nothing is posted while it runs).
            if (next < answers.size())
                new Herald(dialog, [&] { Later(user); });
        };
        if (!answers.empty())
            Later(user);
        const bool answered = question();
        // A question that returned at once is answered by the loop.
        Run();
        EXPECT_EQ(next, answers.size());
        return answered;
    }

    UnitStyle unit;
    LiveWindow owner;
    std::vector<std::string> offered;
};
