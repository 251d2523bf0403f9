/*
 * Drives a progress window on a clock that the tests advance, and reads stored values, bars,
 * statistics text, painting, cancelling and layout back from its controls. Tests open the window
 * through the fixture, move the clock and call SetProgress or AddProgress. Run lets the message
 * loop work; where a test checks without it, the update alone must have done the job. Several
 * tables share one window between rows, so each row starts from what the one before left.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/YException.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/controls/YProgressBar.h"
#include "gui/controls/YStatic.h"
#include "gui/dialogs/YProgressWindow.h"
#include "gui/styles/YTexturedStyle.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/dialogs/DialogTestSupport.h"
#include "tests/gui/lists/ListTestSupport.h"

namespace
{
class ProgressWindows : public DialogTest
{
protected:
    // The minimum doubles as the starting value, so the levels begin empty. The loop runs after
    // each of the two openings, which keeps their messages out of what a test measures. The window
    // is modeless, so control returns to the test, which plays the working code.
    std::unique_ptr<YProgressWindow> Open(double minimum, double maximum, int32_t levels,
                                          bool cancellable = true, const char* caption = "")
    {
        owner.Open();
        Run();
        auto window = std::make_unique<YProgressWindow>(
            YContent::FromText(YString("Processing presets"), 24), &owner, minimum, maximum,
            minimum, cancellable, levels, YString::FromAnsi(caption));
        window->ShowModeless(YControl::KeepOwner);
        Run();
        return window;
    }
    // Expects every shown control inside its parent, apart from its shown siblings, and a
    // static's text inside its client area, all the way down the tree.
    void ExpectEachShownWhole(const YControl& parent)
    {
        const YSize room = parent.GetCurrentSize();
        std::vector<std::pair<const YControl*, YRectangle>> placed;
        for (int32_t i = 0; i < parent.GetChildCount(); ++i)
        {
            const YControl& control = *parent.GetChild(i);
            // Skips the whole subtree, so shown children of a hidden control go unchecked too.
            if (!control.Flags().Visible())
                continue;
            const std::string name = Ascii(control.GetName());
            const YRectangle r = control.GetRectInParent();
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right < room.width && r.bottom < room.height)
                << name << " stands outside " << Ascii(parent.GetName());
            // Looking only at siblings placed earlier tests each pair once. Edges are inclusive,
            // so one shared column is an overlap: 0 to 9 beside 9 to 20 fails, beside 10 to 20
            // passes.
            for (const auto& [other, at] : placed)
                EXPECT_TRUE(r.left > at.right || r.right < at.left || r.top > at.bottom ||
                            r.bottom < at.top)
                    << name << " covers " << Ascii(other->GetName());
            placed.emplace_back(&control, r);
            // Stays 0 by 0 for a control that is neither static nor bar, so the size checks below
            // ask nothing of it.
            int32_t width = 0;
            int32_t height = 0;
            if (auto* text = dynamic_cast<YStatic*>(const_cast<YControl*>(&control)))
                text->GetMinimalSize(width, height);
            else if (dynamic_cast<const YProgressBar*>(&control) != nullptr)
                PercentageSize(width, height);
            const YRectangle client = control.GetClientRect();
            EXPECT_GE(client.right - client.left + 1, width) << name << "'s text is cut";
            EXPECT_GE(client.bottom - client.top + 1, height) << name << "'s text is cut";
            ExpectEachShownWhole(control);
        }
    }
    // What a static of the owner's style needs for a bar's widest text, one line centred.
    void PercentageSize(int32_t& width, int32_t& height)
    {
        // A hidden static that lives only until the function returns, so it takes no lasting place
        // under the owner.
        YStatic measure(&owner, YString("measure"), YContent::FromText(YString("100%"), 25));
        measure.SetVisible(false);
        measure.GetMinimalSize(width, height);
    }
    static std::string Statistics(YProgressWindow& window)
    {
        return Ascii(window.GetStatisticsStatic()->GetContent()->text);
    }
    // Runs the call on the posted calls of a pump once a question box is in front (or
    // gives up after a few pumps).
    void WhenQuestionShows(std::function<void(YMessageDialogWindow&)> answer, int tries = 20)
    {
        // The posted call looks once, then posts itself again with one try less, so the loop can
        // handle other messages in between. The default of 20 allows at most 21 looks, and a box
        // that never comes cannot keep the loop busy for ever. The answer is captured by value
        // because the call runs after this function has returned.
        Later(
            [this, answer, tries]
            {
                if (auto* box = dynamic_cast<YMessageDialogWindow*>(system->GetForegroundControl()))
                    answer(*box);
                else if (tries > 0)
                    WhenQuestionShows(answer, tries - 1);
            });
    }
};

// Setting level 0 puts level 1 back to its minimum, and the top bar adds the filled share of level
// 1 as a part of one unit: level 0 at 2 and level 1 at 7.5 of 10 show 2.75. The rows depend on
// their order.
TEST_F(ProgressWindows, UpdatesHoldValuesToTheRangeAndCarryTheDeeperLevelUp)
{
    enum Op
    {
        Set,
        Add
    };
    const struct
    {
        const char* name;
        Op op;
        double value;
        int32_t level;
        double level0, level1; // stored values
        double bar0, bar1;     // shown values
    } steps[] = {
        {"a step of level 0", Set, 2.0, 0, 2.0, 0.0, 2.0, 0.0},
        {"half of level 1 moves the top bar half a unit", Set, 5.0, 1, 2.0, 5.0, 2.5, 5.0},
        {"added to level 1", Add, 2.5, 1, 2.0, 7.5, 2.75, 7.5},
        {"level 0 on: level 1 back to its minimum", Add, 1.0, 0, 3.0, 0.0, 3.0, 0.0},
        {"above the maximum", Set, 12.0, 1, 3.0, 10.0, 4.0, 10.0},
        {"below the minimum", Set, -3.0, 0, 0.0, 0.0, 0.0, 0.0},
        {"a change under 1e-50 is none", Set, 1e-60, 0, 0.0, 0.0, 0.0, 0.0},
        {"the maximum of level 0", Set, 10.0, 0, 10.0, 0.0, 10.0, 0.0},
    };
    auto window = Open(0.0, 10.0, 2);
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.name);
        if (s.op == Set)
            window->SetProgress(s.value, s.level);
        else
            window->AddProgress(s.value, s.level);
        // The comparison allows a few units in the last place, not a fixed distance, so a stored
        // 1e-60 would not pass as 0.0.
        EXPECT_DOUBLE_EQ(window->GetLevelValue(0), s.level0);
        EXPECT_DOUBLE_EQ(window->GetLevelValue(1), s.level1);
        EXPECT_DOUBLE_EQ(window->GetBar(0)->GetValue(), s.bar0);
        EXPECT_DOUBLE_EQ(window->GetBar(1)->GetValue(), s.bar1);
    }

    // A range of no width: the minimum wins over a maximum below it too.
    auto flat = std::make_unique<YProgressWindow>(YContent::FromText(YString("x"), 24), &owner, 5.0,
                                                  5.0, 5.0, false, 1, YString());
    // The 9 is held to 5. A range without width counts as done, so the fraction is 1 where 0 / 0
    // would give no number.
    flat->SetProgress(9.0);
    EXPECT_DOUBLE_EQ(flat->GetLevelValue(0), 5.0);
    EXPECT_DOUBLE_EQ(flat->GetBar(0)->GetFraction(), 1.0);
}

// The estimate is the elapsed time divided by the fraction done: 90 minutes at a quarter give 360
// in all and 270 to go, written as 6 hours, 0 min and 4 hours, 30 min. The text keeps to two
// neighbouring units as the span grows. Each row opens its own window, so its clock starts at
// zero.
TEST_F(ProgressWindows, StatisticsFollowTheClockAndTheTopFraction)
{
    const struct
    {
        const char* name;
        uint32_t advance;
        double value; // of level 0, range 0 to 100
        const char* text;
    } cases[] = {
        {"no progress yet", 5000, 0.0, "Elapsed: 0 min, 5 sec\nEstimated: \nRemaining: "},
        {"half after a minute", 60000, 50.0,
         "Elapsed: 1 min, 0 sec\nEstimated: 2 min, 0 sec\nRemaining: 1 min, 0 sec"},
        {"a quarter after 90 minutes", 90 * 60000, 25.0,
         "Elapsed: 1 hours, 30 min\nEstimated: 6 hours, 0 min\nRemaining: 4 hours, 30 min"},
        {"a tenth after two days", 2 * 86400000U, 10.0,
         "Elapsed: 2 days, 0 hours\nEstimated: 20 days, 0 hours\nRemaining: 18 days, 0 hours"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto window = Open(0.0, 100.0, 1);
        backend->Advance(c.advance);
        // With progress, SetProgress itself must refresh the text, as the loop does not run before
        // the check. At the minimum there is no update, so the timer has to write it.
        if (c.value > 0.0)
            window->SetProgress(c.value);
        else
        {
            backend->Advance(1000);
            Run(); // the one-second timer
            backend->Advance(0);
        }
        if (c.value == 0.0)
            EXPECT_EQ(Statistics(*window), "Elapsed: 0 min, 6 sec\nEstimated: \nRemaining: ");
        else
            EXPECT_EQ(Statistics(*window), c.text);
    }
}

// Elapsed time taken from local time would jump by five hours between the two updates. Instead 30
// seconds at 60 of 100 must give 30 / 0.6 = 50 seconds in all.
TEST_F(ProgressWindows, TheElapsedTimeIgnoresChangesOfTheLocalTime)
{
    auto window = Open(0.0, 100.0, 1);
    const char* before = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer from getenv; afterwards before is only
    // compared with null.
    const std::string saved = before != nullptr ? before : "";
    setenv("TZ", "UTC0", 1);
    tzset();
    backend->Advance(30000);
    window->SetProgress(50.0);
    setenv("TZ", "XYZ-5", 1); // five hours ahead
    tzset();
    window->SetProgress(60.0);
    // The zone belongs to the whole process, so it is put back for later tests. A variable that
    // was unset is removed, not left empty.
    if (before != nullptr)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    EXPECT_EQ(Statistics(*window),
              "Elapsed: 0 min, 30 sec\nEstimated: 0 min, 50 sec\nRemaining: 0 min, 20 sec");
    // Back at the minimum the clock starts again.
    backend->Advance(10000);
    // Only the 20 seconds after this call count; a clock that ran on would show 30 + 10 + 20 = 60
    // seconds.
    window->SetProgress(0.0);
    backend->Advance(20000);
    window->SetProgress(50.0);
    EXPECT_EQ(Statistics(*window),
              "Elapsed: 0 min, 20 sec\nEstimated: 0 min, 40 sec\nRemaining: 0 min, 20 sec");
}

// An update paints the window at once now and then, so that it moves while a step works, but
// runs nothing of the loop's: a posted call waits for the loop that runs the window.
TEST_F(ProgressWindows, UpdatesPaintAtMostEveryHundredMillisecondsAndRunNoMessages)
{
    auto window = Open(0.0, 100.0, 1);
    const ywin::WindowHandle handle = system->GetWindowHandle(window.get());
    // A pending update rectangle means the change was only marked for painting; none right after
    // an update means the update painted by itself.
    const auto waitsForPaint = [&]
    {
        ywin::Rect area{};
        return system->GetPlatform().GetUpdateRect(handle, area);
    };
    bool posted = false;
    // The 100 ms count from the last paint made by an update, not by the loop: Run paints after
    // both middle rows, yet the last row, at 99 + 0 + 1 ms, is painted at once. Changing one
    // advance therefore shifts the rows after it.
    const struct
    {
        const char* name;
        uint32_t advance;
        double value;
        bool painted;
    } steps[] = {
        {"the first update after a while", 1000, 10.0, true},
        {"99 ms later", 99, 20.0, false},
        {"another 0 ms", 0, 30.0, false},
        {"100 ms after the last paint", 1, 40.0, true},
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.name);
        posted = false;
        // Posted before the update, so an update that pumped messages would already have run it
        // when the check comes.
        Later([&] { posted = true; });
        backend->Advance(s.advance);
        window->SetProgress(s.value);
        EXPECT_NE(waitsForPaint(), s.painted) << "the bar's change waits for the loop's paint";
        EXPECT_FALSE(posted) << "the update ran the posted calls";
        Run();
        EXPECT_TRUE(posted);
        EXPECT_FALSE(waitsForPaint());
    }
}

// No has to come before Yes, because the flag stays set after Yes and later updates throw. The
// loop only raises the flag; the exception comes out of the next call by the working code.
TEST_F(ProgressWindows, CancelAsksAndOnlyYesMakesTheNextUpdateThrow)
{
    auto window = Open(0.0, 100.0, 1);
    YButton* cancel = window->GetCancelButton();
    ASSERT_TRUE(cancel->Flags().Visible());
    double value = 1.0;
    for (const bool yes : {false, true})
    {
        SCOPED_TRACE(yes);
        std::string question;
        int32_t defaultValue = 0;
        // Click and answer are both lined up before the single Run below. The answer refers to
        // locals of this pass, which outlive that Run.
        ClickOn(*cancel, false);
        WhenQuestionShows(
            [&](YMessageDialogWindow& box)
            {
                question = Ascii(box.GetInfoStatic()->GetContent()->text);
                defaultValue = box.GetDefaultButtons()[0] == box.GetButton(1) ? 4 : 3;
                ClickOn(*box.GetButton(yes ? 0 : 1), false);
            });
        // The loop runs the click, whose question returns at once; the user answers it.
        Run();
        EXPECT_EQ(question, "Are you sure you want to cancel the operation?");
        EXPECT_EQ(defaultValue, 4) << "No is the default";
        EXPECT_EQ(*window->GetCancelFlag(), yes);
        if (!yes)
        {
            EXPECT_NO_THROW(window->SetProgress(value += 1.0)) << "No leaves the work going";
        }
    }
    // The cancel check comes before the level check: 7 and -1, ignored while the work goes on,
    // throw here just as 0 does. Throwing does not clear the flag, so the calls that follow throw
    // as well.
    for (const int32_t level : {0, 7, -1})
    {
        SCOPED_TRACE(level);
        try
        {
            window->SetProgress(50.0, level);
            ADD_FAILURE() << "no exception";
        }
        catch (const YException& e)
        {
            EXPECT_EQ(Ascii(e.GetMessage()), "Processing has been cancelled.");
        }
        EXPECT_THROW(window->AddProgress(1.0, level), YException);
    }
    EXPECT_THROW(window->CheckCancelled(), YException);
    EXPECT_THROW(window->SetLineContent(YContent::FromText(YString("x"), 24), 0), YException);
    EXPECT_TRUE(window->IsWindowShown()) << "the window stays until the caller ends it";
    // A new layout and the statistics timer refresh without throwing into the window system.
    EXPECT_NO_THROW(window->SetBarCount(2));
    backend->Advance(1000);
    EXPECT_NO_THROW(Run());
    EXPECT_TRUE(window->IsWindowShown());
}

// Levels count from 0, so 4 is the first one outside. Updates to such a level are dropped, not
// moved to the nearest one, whereas a bar count is held to 1 to 4: -3 becomes 1 and 7 becomes 4.
TEST_F(ProgressWindows, LevelsOutsideTheFourChangeNothingAndCountsAreHeldToThem)
{
    auto window = Open(0.0, 100.0, 2);
    window->SetProgress(30.0, 0);
    for (const int32_t level : {7, -1, 4})
    {
        SCOPED_TRACE(level);
        window->SetProgress(50.0, level);
        window->AddProgress(5.0, level);
        window->SetLineContent(YContent::FromText(YString("x"), 24), level);
        EXPECT_DOUBLE_EQ(window->GetLevelValue(0), 30.0);
        EXPECT_DOUBLE_EQ(window->GetLevelValue(1), 0.0);
    }
    const struct
    {
        int32_t asked, shown;
    } counts[] = {{0, 1}, {7, 4}, {2, 2}, {-3, 1}, {3, 3}};
    for (const auto& c : counts)
    {
        SCOPED_TRACE(c.asked);
        window->SetBarCount(c.asked);
        Run();
        EXPECT_EQ(window->GetBarCount(), c.shown);
        // Bars and lines of all levels can be fetched whatever the count, which only switches
        // their visibility.
        for (int32_t level = 0; level < YProgressWindow::MaxLevels; ++level)
        {
            EXPECT_EQ(window->GetBar(level)->Flags().Visible(), level < c.shown) << level;
            EXPECT_EQ(window->GetLine(level)->Flags().Visible(), level < c.shown) << level;
        }
    }
}

TEST_F(ProgressWindows, TheWindowShowsItsCaptionLevelsAndButtonAndEscapeLeavesItUp)
{
    for (const bool cancellable : {false, true})
    {
        SCOPED_TRACE(cancellable);
        auto window = Open(0.0, 8.0, 2, cancellable, cancellable ? "" : "Computing gain");
        EXPECT_EQ(window->GetCaptionType(), 0);
        EXPECT_EQ(Ascii(window->GetCaption()), cancellable ? "Wait please..." : "Computing gain");
        EXPECT_EQ(window->GetCancelButton()->Flags().Visible(), cancellable);
        EXPECT_EQ(window->GetCancelButton()->GetModalValue(), 0);
        EXPECT_EQ(Ascii(window->GetCancelButton()->GetContent()->text), "Cancel");
        EXPECT_EQ(Ascii(window->GetLine(0)->GetContent()->text), "Processing presets");
        window->SetProgress(2.0, 0);
        window->SetProgress(4.0, 1);
        window->SetLineContent(YContent::FromText(YString("Preset 3 of 8"), 24), 1);
        EXPECT_EQ(Ascii(window->GetLine(1)->GetContent()->text), "Preset 3 of 8");
        Run();

        Key(ywin::VK_ESCAPE);
        EXPECT_TRUE(window->IsWindowShown());
        EXPECT_DOUBLE_EQ(window->GetLevelValue(0), 2.0);

        // Both bars inside the window, one above the other, as wide as each other.
        const YRectangle area{0, 0, window->GetCurrentSize().width - 1,
                              window->GetCurrentSize().height - 1};
        const YPoint top = window->GetBar(0)->GetPositionInWindow();
        const YPoint below = window->GetBar(1)->GetPositionInWindow();
        const YSize size = window->GetBar(0)->GetCurrentSize();
        EXPECT_GT(size.width, 0);
        EXPECT_GT(size.height, 0);
        EXPECT_GE(top.x, area.left);
        EXPECT_LE(below.y + size.height - 1, area.bottom);
        EXPECT_GT(below.y, top.y + size.height - 1);
        EXPECT_EQ(window->GetBar(1)->GetCurrentSize().width, size.width);
        if (cancellable)
        {
            // Level 1 at 4 of 8 adds half a unit to the 2 of level 0, and 2.5 / 8 is 31.25
            // percent.
            EXPECT_EQ(Ascii(window->GetBar(0)->GetPercentText()), "31%");
            YBitmap picture;
            ImageToBitmap(backend->Screenshot(system->GetWindowHandle(window.get())), picture);
            WriteArtefact(picture, "progress-window.png");
            EXPECT_EQ(picture.GetWidth(), window->GetCurrentSize().width);
        }
    }
}

// In the installed style, as the user watches a batch: the statistics below the level's
// text fill three lines once the window shows, and the window grows as the texts grow,
// with every control and text shown whole above the Cancel button.
TEST_F(ProgressWindows, TheWindowInTheInstalledStyleShowsItsWholeTextsAsTheyGrow)
{
    // Locals are destroyed in reverse order, so the style outlives both the window and lent, which
    // is built from it.
    YTexturedStyle textured;
    ASSERT_TRUE(LoadInstalledStyle(textured));
    const LentStyle lent(owner, textured);
    auto window = Open(0.0, 100.0, 1);
    const std::string processing = "Processing presets, preset 12 of 240: "
                                   "the measurement of a preset with a long name";
    // Time adds up over the rows: the last one stands at 2 days and 3 seconds, and dividing by 0.1
    // gives 20 days, 0 hours. Its fall from 50 to 10 does not restart the clock, unlike a return
    // to the minimum.
    const struct
    {
        const char* name;
        uint32_t advance;
        double value;
        const char* line; // of level 0, when it changes
        const char* statistics;
        const char* picture;
    } steps[] = {
        {"just shown", 0, 0.0, nullptr, "Elapsed: 0 min, 0 sec\nEstimated: \nRemaining: ",
         "progress-window-shown.png"},
        {"two seconds in", 2000, 40.0, nullptr,
         "Elapsed: 0 min, 2 sec\nEstimated: 0 min, 5 sec\nRemaining: 0 min, 3 sec",
         "progress-window-texts.png"},
        {"a longer line of the level", 1000, 50.0, processing.c_str(),
         "Elapsed: 0 min, 3 sec\nEstimated: 0 min, 6 sec\nRemaining: 0 min, 3 sec", nullptr},
        {"days in", 2 * 86400000U, 10.0, nullptr,
         "Elapsed: 2 days, 0 hours\nEstimated: 20 days, 0 hours\nRemaining: 18 days, 0 hours",
         "progress-window-grown.png"},
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.name);
        backend->Advance(s.advance);
        if (s.line != nullptr)
            window->SetLineContent(YContent::FromText(YString::FromAnsi(s.line), 24), 0);
        // The first row makes no update, so showing the window must already have filled the
        // statistics.
        if (s.value > 0.0)
            window->SetProgress(s.value);
        Run();
        EXPECT_EQ(Statistics(*window), s.statistics);
        ExpectEachShownWhole(*window);
        LiveTest::ExpectShownWhole(*window);
        EXPECT_LT(window->GetStatisticsStatic()->GetPositionInWindow().y,
                  window->GetCancelButton()->GetPositionInWindow().y);
        if (s.picture != nullptr)
        {
            YBitmap picture;
            ImageToBitmap(backend->Screenshot(system->GetWindowHandle(window.get())), picture);
            WriteArtefact(picture, s.picture);
            EXPECT_EQ(picture.GetWidth(), window->GetCurrentSize().width);
            EXPECT_EQ(picture.GetHeight(), window->GetCurrentSize().height);
        }
    }
}
} // namespace
