// "Set": the output gain corrected by what the automatic gain measures while audio plays,
// with the waits inside the progress window's loop on the window system's clock.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/YException.h"
#include "gui/controls/YButton.h"
#include "tests/shell/ShellEditorTestSupport.h"

namespace
{

const double Halving = 20.0 * std::log10(2.0);

class OutputGainTest : public ShellEditorTest
{
protected:
    OutputGainTest() : ShellEditorTest(&AdapterTestEffectInterface) { Open(); }

    YButton& SetButton() { return *static_cast<YButton*>(Bar("SetAGC")); }
    uint32_t Clock() { return backend->GetTickCount(); }
};

TEST_F(OutputGainTest, SetMeasuresFortyStepsAndCorrectsTheGainOnce)
{
    ASSERT_NE(Bar("SetAGC"), nullptr);
    int32_t waitCursorSteps = 0;
    bool progressShown = false;
    FeedAtEachStep(
        [&](int32_t)
        {
            waitCursorSteps += ForcedCursor() == YStdCursorWait ? 1 : 0;
            progressShown = progressShown || HasProgressWindow();
            EXPECT_TRUE(shell->automaticGain) << "measuring";
            return true;
        });
    const uint32_t start = Clock();
    ClickOn(SetButton());
    EXPECT_EQ(waits, 40);
    EXPECT_GE(Clock() - start, 4000u);
    EXPECT_LT(Clock() - start, 4000u + 1100u) << "the click's own second";
    EXPECT_EQ(waitCursorSteps, 40);
    EXPECT_TRUE(progressShown);
    EXPECT_NEAR(GainDecibels(), Halving, 0.1);
    EXPECT_FALSE(shell->automaticGain);
    EXPECT_FALSE(HasProgressWindow());
    EXPECT_EQ(ForcedCursor(), -1);
}

TEST_F(OutputGainTest, SetWithTheAutomaticGainOnCorrectsAtOnce)
{
    shell->automaticGain = true;
    shell->InitProcessing();
    Feed(3.0);
    FeedAtEachStep();
    ClickOn(SetButton());
    EXPECT_EQ(waits, 0) << "no measurement of its own";
    EXPECT_NEAR(GainDecibels(), Halving, 0.1);
    EXPECT_TRUE(shell->automaticGain);
    EXPECT_FALSE(HasProgressWindow());
}

TEST_F(OutputGainTest, WithoutAGainParameterTheWholeMeasurementRunsAndNothingChanges)
{
    HalvingEffect::withGain = false;
    Make(&AdapterTestEffectInterface);
    Open();
    EXPECT_EQ(Bar("SetAGC"), nullptr);
    FeedAtEachStep();
    Frame()->ComputeOptimalOutputGain();
    EXPECT_EQ(waits, 40);
    EXPECT_EQ(GainDecibels(), 0.0);
    EXPECT_FALSE(shell->automaticGain);
}

TEST_F(OutputGainTest, AFailingStepRestoresEverything)
{
    FeedAtEachStep(
        [](int32_t step)
        {
            if (step == 10)
                throw YException("The audio went away.");
            return true;
        });
    AnswerNextBox();
    ClickOn(SetButton());
    StopWatching();
    EXPECT_EQ(waits, 10);
    EXPECT_EQ(boxTexts, std::vector<std::string>{"The audio went away."});
    EXPECT_FALSE(shell->automaticGain);
    EXPECT_EQ(ForcedCursor(), -1);
    EXPECT_FALSE(HasProgressWindow());
    EXPECT_EQ(GainDecibels(), 0.0);
}

TEST_F(OutputGainTest, TheGuiRunsDuringTheWaitsAndCancelAppliesNothing)
{
    bool posted = false;
    bool postedRanInTime = false;
    std::vector<uint32_t> before;
    bool repainted = false;
    YControl* cancel = nullptr;
    auto pixels = [&]
    {
        YBitmap shot;
        ImageToBitmap(backend->Screenshot(system->GetWindowHandle(Editor())), shot);
        std::vector<uint32_t> all;
        for (int32_t y = 0; y < shot.GetHeight(); ++y)
            for (int32_t x = 0; x < shot.GetWidth(); ++x)
                all.push_back(shot.GetColor(x, y).red << 16 | shot.GetColor(x, y).green << 8 |
                              shot.GetColor(x, y).blue);
        return all;
    };
    FeedAtEachStep(
        [&](int32_t step)
        {
            if (step == 5)
            {
                Later([&] { posted = true; });
                before = pixels();
                // Something the editor shows changes: it must be painted during the wait.
                shell->requestedSlot = 5;
                Frame()->RefreshSlotSelector();
            }
            if (step == 7)
            {
                postedRanInTime = posted;
                repainted = pixels() != before;
            }
            if (step == 10)
            {
                for (YWindow* owned : Editor()->GetOwnedWindows())
                    if (auto* progress = dynamic_cast<YProgressWindow*>(owned))
                        cancel = reinterpret_cast<YControl*>(progress->GetCancelButton());
                // A click that moves no clock: the steps wait for the answer.
                if (cancel != nullptr)
                {
                    backend->MouseMove(ScreenCentre(*cancel));
                    backend->ButtonDown(ywin::Button::Left);
                    backend->ButtonUp(ywin::Button::Left);
                }
                return false; // the clock waits for the answer
            }
            return true;
        });
    // The question, then the clock goes on, then the cancel's message.
    int32_t stage = 0;
    WatchUntil(
        [&]
        {
            YMessageDialogWindow* box = ShownBox();
            // The confirmation's Yes through the button itself: an injected click does not
            // reach a box that opens inside the progress window's loop here.
            if (stage == 0 && box != nullptr)
            {
                for (int32_t i = 0; i < box->GetButtonCount(); ++i)
                    if (box->GetButton(i)->GetModalValue() == YMessageDialogWindow::ResultYes)
                        box->GetButton(i)->Click();
                stage = 1;
            }
            else if (stage == 1 && box == nullptr)
            {
                backend->Advance(YShellEditorFrame::StepInterval);
                stage = 2;
            }
            else if (stage == 2 && box != nullptr && ClickBoxButton(*box, 0))
            {
                boxTexts.push_back(ShownOf(box->GetInfoStatic()->GetContent()));
                return true;
            }
            return false;
        });
    ClickOn(SetButton());
    StopWatching();
    EXPECT_TRUE(postedRanInTime) << "posted calls run during the waits";
    EXPECT_TRUE(repainted) << "the editor paints during the waits";
    ASSERT_NE(cancel, nullptr) << "the progress window offers Cancel";
    EXPECT_EQ(waits, 10);
    EXPECT_EQ(boxTexts, std::vector<std::string>{"Processing has been cancelled."});
    EXPECT_EQ(GainDecibels(), 0.0) << "a cancel applies nothing";
    EXPECT_FALSE(shell->automaticGain);
    EXPECT_EQ(ForcedCursor(), -1);
    EXPECT_FALSE(HasProgressWindow());
}

} // namespace
