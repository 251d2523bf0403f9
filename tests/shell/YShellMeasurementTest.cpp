// "Set": the output gain corrected by what the automatic gain measures while audio plays,
// with the waits inside the progress window's loop on the window system's clock.

#include <gtest/gtest.h>

#include <chrono>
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
    RunWhileMeasuring();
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
    RunUntilWatched();
    EXPECT_EQ(waits, 10);
    EXPECT_EQ(boxTexts, std::vector<std::string>{"The audio went away."});
    EXPECT_FALSE(shell->automaticGain);
    EXPECT_EQ(ForcedCursor(), -1);
    EXPECT_FALSE(HasProgressWindow());
    EXPECT_EQ(GainDecibels(), 0.0);
}

// The click that starts the measurement returns while its steps run (a host's call must not
// wait for them), and the host closing the editor meanwhile ends the measurement: nothing is
// applied and the automatic gain and the cursor are as before.
TEST_F(OutputGainTest, TheClickReturnsWhileTheStepsRunAndClosingTheEditorEndsThem)
{
    // The clock holds at the fifth wait, so the steps stand there.
    FeedAtEachStep([](int32_t step) { return step != 5; });
    // A click that held the thread until the steps ended would wait for ever: after a while the
    // test's own watch moves the clock on.
    const auto start = std::chrono::steady_clock::now();
    WatchUntil(
        [&]
        {
            if (std::chrono::steady_clock::now() - start < std::chrono::seconds(3))
                return false;
            backend->Advance(YShellEditorFrame::StepInterval);
            return true;
        });
    ClickOn(SetButton());
    StopWatching();
    EXPECT_TRUE(HasProgressWindow()) << "the click returned while the steps run";
    EXPECT_EQ(waits, 5);
    EXPECT_TRUE(shell->automaticGain) << "measuring";
    shell->DestroyEditor();
    Run();
    EXPECT_FALSE(shell->automaticGain);
    EXPECT_EQ(ForcedCursor(), -1);
    EXPECT_EQ(GainDecibels(), 0.0);
    Open();
    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(Editor()->Flags().Enabled());
    EXPECT_FALSE(HasProgressWindow());
}

TEST_F(OutputGainTest, TheGuiRunsDuringTheWaitsAndCancelAppliesNothing)
{
    bool posted = false;
    bool postedRanInTime = false;
    std::vector<uint32_t> before;
    bool repainted = false;
    FeedAtEachStep(
        [&](int32_t step)
        {
            if (step == 5)
            {
                Later([&] { posted = true; });
                before = EditorPixels();
                // Something the editor shows changes: it must be painted during the wait.
                shell->requestedSlot = 5;
                Frame()->RefreshSlotSelector();
            }
            if (step == 7)
            {
                postedRanInTime = posted;
                repainted = EditorPixels() != before;
            }
            return CancelAt(step, 10);
        });
    ClickOn(SetButton());
    RunUntilWatched();
    EXPECT_TRUE(postedRanInTime) << "posted calls run during the waits";
    EXPECT_TRUE(repainted) << "the editor paints during the waits";
    EXPECT_TRUE(cancelOffered) << "the progress window offers Cancel";
    EXPECT_EQ(waits, 10);
    EXPECT_EQ(boxTexts, std::vector<std::string>{"Processing has been cancelled."});
    EXPECT_EQ(GainDecibels(), 0.0) << "a cancel applies nothing";
    EXPECT_FALSE(shell->automaticGain);
    EXPECT_EQ(ForcedCursor(), -1);
    EXPECT_FALSE(HasProgressWindow());
}

} // namespace
