// The ABCD morph window: its geometry, drawing, cursor and mouse, inside the morph that the
// shell runs.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "gui/controls/YButton.h"
#include "gui/controls/YControlEvent.h"
#include "shell/YABCDEditor.h"
#include "tests/shell/ShellEditorTestSupport.h"

namespace
{

// The morph's window shown by the test inside the shell's morph: the script drives it as a
// user would and answers what the window would.
class ScriptedMorph : public YMorphDialog
{
public:
    explicit ScriptedMorph(YMorphDialog& frame) : m_frame(frame) {}
    void ShowMorph(YKorvantaAudioEffectPlugin::ABCDMorph& morph,
                   std::function<void(int32_t)> then) override
    {
        then(script(morph));
    }
    void AskQuestion(const YString& text, std::function<void(bool)> then) override
    {
        question = Ascii(text);
        m_frame.AskQuestion(text, std::move(then));
    }
    std::function<int32_t(YKorvantaAudioEffectPlugin::ABCDMorph&)> script;
    std::string question;

private:
    YMorphDialog& m_frame;
};

class ABCDEditorTest : public ShellEditorTest
{
protected:
    // Slots A to D blend parameter 1 with x and parameter 2 with y.
    static constexpr int32_t XParameter = 1;
    static constexpr int32_t YParameter = 2;

    ABCDEditorTest()
    {
        Open();
        for (int32_t slot = 3; slot >= 0; --slot)
        {
            shell->SelectSlot(slot);
            shell->SetParameter(XParameter, slot % 2, false);
            shell->SetParameter(YParameter, slot / 2, false);
        }
        scripted = std::make_unique<ScriptedMorph>(*Frame());
        shell->morphDialog = scripted.get();
    }
    ~ABCDEditorTest() override
    {
        if (shell != nullptr && shell->morphDialog == scripted.get())
            shell->morphDialog = Frame();
    }

    // Runs the morph with the window shown; the script's answer closes it.
    void Morph(std::function<int32_t(YABCDEditor&, YKorvantaAudioEffectPlugin::ABCDMorph&)> run)
    {
        scripted->script = [&](YKorvantaAudioEffectPlugin::ABCDMorph& morph)
        {
            YABCDEditor window(Editor(), morph);
            window.ShowModeless(Editor());
            Run();
            EXPECT_GE(window.GetCurrentSize().width, 300);
            EXPECT_GE(window.GetCurrentSize().height, 300);
            EXPECT_GT(window.GetClientRect().Height(), 250) << "the square above the buttons";
            return run(window, morph);
        };
        shell->OnPresetMorph();
        Run();
    }
    // The screen point of a point in the window's control coordinates.
    static YPoint Screen(YABCDEditor& window, YPoint at)
    {
        const YPoint origin = window.GetPosition();
        const YPoint inWindow = window.GetPositionInWindow();
        return YPoint{origin.x + inWindow.x + at.x, origin.y + inWindow.y + at.y};
    }
    void Press(YABCDEditor& window, YPoint at)
    {
        backend->Advance(1000);
        backend->MouseMove(Screen(window, at));
        backend->ButtonDown(ywin::Button::Left);
        Run();
    }
    void MoveTo(YABCDEditor& window, YPoint at)
    {
        backend->MouseMove(Screen(window, at));
        Run();
    }
    void Release()
    {
        backend->ButtonUp(ywin::Button::Left);
        Run();
    }
    static YPoint Expected(const YABCDEditor& window, double x, double y)
    {
        const YRectangle inner = window.GetInnerRect();
        return YPoint{inner.left + static_cast<int32_t>(inner.Width() * x),
                      inner.top + static_cast<int32_t>(inner.Height() * y)};
    }

    std::unique_ptr<ScriptedMorph> scripted;
};

TEST_F(ABCDEditorTest, ThePointSitsOnTheSquareAtItsPosition)
{
    Morph(
        [&](YABCDEditor& window, YKorvantaAudioEffectPlugin::ABCDMorph& morph)
        {
            const YRectangle client = window.GetClientRect();
            const YRectangle inner = window.GetInnerRect();
            EXPECT_EQ(inner.left, client.left + 8);
            EXPECT_EQ(inner.bottom, client.bottom - 8);
            EXPECT_EQ(Expected(window, 0, 0), (YPoint{inner.left, inner.top})) << "from slot A";
            struct Case
            {
                double x, y;
                YPoint pixel;
            };
            const Case cases[] = {
                {0.0, 0.0, {inner.left, inner.top}},
                {0.5, 0.5, {inner.left + inner.Width() / 2, inner.top + inner.Height() / 2}},
                {1.0, 1.0, {inner.right + 1, inner.bottom + 1}},
            };
            for (const Case& c : cases)
            {
                morph.MovePoint(c.x, c.y);
                EXPECT_EQ(window.GetPointPixel(), c.pixel) << c.x;
            }
            return 2;
        });
}

TEST_F(ABCDEditorTest, TheCursorShowsWhereThePointCanBeTaken)
{
    Morph(
        [&](YABCDEditor& window, YKorvantaAudioEffectPlugin::ABCDMorph& morph)
        {
            morph.MovePoint(0.5, 0.5);
            const YPoint point = window.GetPointPixel();
            YCursor* custom = nullptr;
            EXPECT_EQ(window.GetCursor(point.x, point.y, custom), YStdCursorMove);
            EXPECT_EQ(window.GetCursor(point.x + 8, point.y - 8, custom), YStdCursorMove);
            const int32_t base = window.YWindow::GetCursor(point.x + 9, point.y, custom);
            EXPECT_EQ(window.GetCursor(point.x + 9, point.y, custom), base);
            EXPECT_NE(base, YStdCursorMove);
            Press(window, point);
            EXPECT_TRUE(window.IsDragging());
            EXPECT_EQ(window.GetCursor(point.x + 100, point.y, custom), YStdCursorHollow);
            Release();
            EXPECT_FALSE(window.IsDragging());
            return 2;
        });
}

TEST_F(ABCDEditorTest, PressesAndDragsMoveThePointAndBlendAtOnce)
{
    Morph(
        [&](YABCDEditor& window, YKorvantaAudioEffectPlugin::ABCDMorph& morph)
        {
            morph.MovePoint(0.5, 0.5);
            Run();
            const YPoint centre = window.GetPointPixel();
            const double x = shell->GetParameter(XParameter);
            EXPECT_NEAR(x, 0.5, 1e-6);

            // On the point: nothing moves, nothing is set.
            const size_t sent = host.automation.size();
            Press(window, centre);
            EXPECT_EQ(window.GetPointPixel(), centre);
            EXPECT_EQ(host.automation.size(), sent);
            Release();

            // 5 pixels right of it, then 10 further: the point keeps its distance.
            Press(window, YPoint{centre.x + 5, centre.y});
            EXPECT_EQ(window.GetPointPixel(), centre);
            MoveTo(window, YPoint{centre.x + 15, centre.y});
            EXPECT_NEAR(window.GetPointPixel().x, centre.x + 10, 1);
            EXPECT_EQ(window.GetPointPixel().y, centre.y);
            Release();

            // Elsewhere: the point jumps under the pointer and the blend follows at once.
            const YRectangle inner = window.GetInnerRect();
            const YPoint target{inner.left + inner.Width() / 4, inner.top + 3 * inner.Height() / 4};
            Press(window, target);
            EXPECT_NEAR(window.GetPointPixel().x, target.x, 1);
            EXPECT_NEAR(window.GetPointPixel().y, target.y, 1);
            EXPECT_NEAR(shell->GetParameter(XParameter), morph.GetX(), 1e-6);
            EXPECT_NEAR(shell->GetParameter(YParameter), morph.GetY(), 1e-6);
            EXPECT_NEAR(morph.GetX(), 0.25, 0.01);
            EXPECT_GT(host.automation.size(), sent) << "the host hears the blend";

            // Dragged beyond the square it stays on its edge.
            MoveTo(window, YPoint{inner.right + 200, inner.top - 200});
            EXPECT_EQ(morph.GetX(), 1.0);
            EXPECT_EQ(morph.GetY(), 0.0);
            EXPECT_NEAR(shell->GetParameter(XParameter), 1.0, 1e-6);
            Release();
            MoveTo(window, centre);
            EXPECT_EQ(morph.GetX(), 1.0) << "no drag after the release";
            return 2;
        });
    EXPECT_NEAR(shell->GetParameter(XParameter), 0.0, 1e-6) << "Cancel gives A back";
}

TEST_F(ABCDEditorTest, DraggedPastEachCornerThePointGivesThatSlotsSettings)
{
    // Slot s holds x = s % 2 and y = s / 2: at a corner the blend is that slot alone. The
    // user drags the point out past each corner in turn, each time taking it again.
    Morph(
        [&](YABCDEditor& window, YKorvantaAudioEffectPlugin::ABCDMorph& morph)
        {
            const YRectangle inner = window.GetInnerRect();
            struct Corner
            {
                const char* slot;
                int32_t dx, dy;
                double x, y;
            };
            const Corner corners[] = {{"A", -400, -400, 0, 0},
                                      {"B", 400, -400, 1, 0},
                                      {"D", 400, 400, 1, 1},
                                      {"C", -400, 400, 0, 1}};
            for (const Corner& c : corners)
            {
                SCOPED_TRACE(c.slot);
                Press(window, window.GetPointPixel());
                const YPoint corner{c.x == 0 ? inner.left : inner.right,
                                    c.y == 0 ? inner.top : inner.bottom};
                MoveTo(window, YPoint{corner.x + c.dx / 4, corner.y + c.dy / 4});
                MoveTo(window, YPoint{corner.x + c.dx, corner.y + c.dy});
                Release();
                EXPECT_EQ(morph.GetX(), c.x);
                EXPECT_EQ(morph.GetY(), c.y);
                EXPECT_NEAR(shell->GetParameter(XParameter), c.x, 1e-6);
                EXPECT_NEAR(shell->GetParameter(YParameter), c.y, 1e-6);
                EXPECT_EQ(window.GetPointPixel(), Expected(window, c.x, c.y));
            }
            window.Invalidate();
            Run();
            YBitmap shot;
            ImageToBitmap(backend->Screenshot(system->GetWindowHandle(&window)), shot);
            WriteArtefact(shot, "abcd-editor-dragged-to-c.png");
            return 2;
        });
}

TEST_F(ABCDEditorTest, TheSquareIsDrawnWithItsCornersAndThePoint)
{
    Morph(
        [&](YABCDEditor& window, YKorvantaAudioEffectPlugin::ABCDMorph& morph)
        {
            morph.MovePoint(0.75, 0.25);
            window.Invalidate();
            Run();
            YBitmap shot;
            ImageToBitmap(backend->Screenshot(system->GetWindowHandle(&window)), shot);
            WriteArtefact(shot, "abcd-editor.png");
            const YPoint offset = window.GetPositionInWindow();
            auto at = [&](YPoint p) { return shot.GetColor(offset.x + p.x, offset.y + p.y); };
            const YRectangle c = window.GetClientRect();
            // The corners' squares in one colour (away from their letters), the letters
            // black, the space between them not that colour.
            const YPoint corners[4] = {{c.left + 1, c.top + 1},
                                       {c.right - 1, c.top + 1},
                                       {c.left + 1, c.bottom - 1},
                                       {c.right - 1, c.bottom - 1}};
            const YColor square = at(corners[0]);
            for (const YPoint& p : corners)
                EXPECT_EQ(at(p), square) << p.x << "," << p.y;
            EXPECT_NE(at(YPoint{c.left + 40, c.top + 3}), square);
            int32_t dark = 0;
            for (int32_t y = c.top; y <= c.top + 16; ++y)
                for (int32_t x = c.left; x <= c.left + 16; ++x)
                {
                    const YColor p = at(YPoint{x, y});
                    dark += p.red + p.green + p.blue < 60 ? 1 : 0;
                }
            EXPECT_GT(dark, 3) << "the letter A in black";
            // The point: its centre dot differs from the disc around it, which differs from
            // the square beyond it.
            const YPoint point = window.GetPointPixel();
            EXPECT_NE(at(point), at(YPoint{point.x + 5, point.y + 1}));
            EXPECT_NE(at(YPoint{point.x + 5, point.y + 1}), at(YPoint{point.x + 14, point.y + 1}));
            return 2;
        });
}

TEST_F(ABCDEditorTest, OkWithSlotCCurrentAsksAndYesKeepsTheBlendInE)
{
    shell->SelectSlot(2);
    ASSERT_EQ(shell->currentSlot, 2);
    bool yesClicked = false;
    bool yesDefault = false;
    WatchUntil(
        [&]
        {
            YMessageDialogWindow* box = ShownBox();
            if (box == nullptr)
                return false;
            yesDefault = box->GetButton(0)->GetModalValue() == YMessageDialogWindow::ResultYes &&
                         box->GetButton(0)->IsDefault();
            if (!ClickBoxButton(*box, YMessageDialogWindow::ResultYes))
                return false;
            yesClicked = true;
            return true;
        });
    Morph(
        [&](YABCDEditor& window, YKorvantaAudioEffectPlugin::ABCDMorph& morph)
        {
            EXPECT_EQ(morph.GetX(), 0.0) << "C's corner";
            EXPECT_EQ(morph.GetY(), 1.0);
            const YRectangle inner = window.GetInnerRect();
            Press(window, YPoint{inner.left + inner.Width() / 2, inner.top + inner.Height() / 2});
            Release();
            ClickOn(*window.GetOkButton());
            return 1;
        });
    RunUntilWatched();
    EXPECT_TRUE(yesClicked);
    EXPECT_TRUE(yesDefault) << "Yes is the default answer";
    EXPECT_NE(scripted->question.find("Preset C is currently selected"), std::string::npos);
    EXPECT_EQ(shell->currentSlot, 4);
    EXPECT_EQ(Frame()->GetSlotSelector()->GetSelected(), 4);
    EXPECT_NEAR(shell->GetParameter(XParameter), 0.5, 0.01);
}

// "Morph" in the bar returns with the morph's window shown and the host's loop turning. The point dragged to the middle blends at once; OK on slot C then
// asks, from the loop, whether E takes the blend, and Yes moves it there.
TEST_F(ABCDEditorTest, MorphReturnsWithItsWindowShownAndOkThenAsksWhetherETakesTheBlend)
{
    shell->morphDialog = Frame();
    ClickSlot(2);
    ASSERT_EQ(shell->currentSlot, 2);
    // Were the button's handler to run a loop of its own, the posted call would run inside it
    // and end the window, as a user's Cancel: the handler would come back with the window
    // gone.
    bool returned = false;
    Later(
        [&]
        {
            if (YWindow* shown = Frame()->GetMorphWindow(); shown != nullptr && !returned)
                shown->Close(2);
        });
    Frame()->OnMorphButton(YOnClickParams{});
    returned = true;
    auto* window = dynamic_cast<YABCDEditor*>(Frame()->GetMorphWindow());
    ASSERT_NE(window, nullptr) << "the handler returned with the window open";
    EXPECT_TRUE(window->IsWindowShown());
    EXPECT_TRUE(window->IsModalDialog());
    Run();
    ASSERT_EQ(Frame()->GetMorphWindow(), window) << "the window waits for the user";
    EXPECT_NEAR(shell->GetParameter(XParameter), 0.0, 1e-6) << "C's settings";
    EXPECT_NEAR(shell->GetParameter(YParameter), 1.0, 1e-6);

    const YRectangle inner = window->GetInnerRect();
    Press(*window, YPoint{inner.left + inner.Width() / 2, inner.top + inner.Height() / 2});
    Release();
    EXPECT_NEAR(shell->GetParameter(XParameter), 0.5, 0.01) << "the blend is live at once";
    ClickOn(*window->GetOkButton(), false);
    Settle();
    Run();
    EXPECT_EQ(Frame()->GetMorphWindow(), nullptr) << "the window went with its end";
    YMessageDialogWindow* box = ShownBox();
    ASSERT_NE(box, nullptr) << "OK on C asks";
    EXPECT_EQ(ShownOf(box->GetInfoStatic()->GetContent()).rfind("Preset C is currently selected", 0),
              0u);
    EXPECT_TRUE(box->GetButton(0)->IsDefault());
    EXPECT_EQ(shell->currentSlot, 2) << "nothing moves before the answer";
    WriteArtefactOf(*box, "abcd-morph-question.png");
    ASSERT_TRUE(ClickBoxButton(*box, YMessageDialogWindow::ResultYes));
    Run();
    EXPECT_EQ(ShownBox(), nullptr);
    EXPECT_EQ(shell->currentSlot, 4);
    EXPECT_EQ(Frame()->GetSlotSelector()->GetSelected(), 4);
    EXPECT_NEAR(shell->GetParameter(XParameter), 0.5, 0.01) << "E holds the blend";

    // Morph again from E, then the editor's contents go with the window open: the window goes
    // with them, and the settings of the morph's opening come back.
    shell->SetParameter(XParameter, 0.25, false);
    ClickOn(*Bar("Morph"));
    ASSERT_NE(Frame()->GetMorphWindow(), nullptr);
    window = dynamic_cast<YABCDEditor*>(Frame()->GetMorphWindow());
    ASSERT_NE(window, nullptr);
    const YLivenessToken alive = window->GetLivenessToken();
    Press(*window, YPoint{window->GetInnerRect().right, window->GetInnerRect().bottom});
    Release();
    EXPECT_NEAR(shell->GetParameter(XParameter), 1.0, 0.01) << "B and D";
    shell->DestroyEditor();
    Run();
    EXPECT_FALSE(alive.IsAlive());
    EXPECT_NEAR(shell->GetParameter(XParameter), 0.25, 1e-6);
    // Program changes switch again.
    Open();
    shell->ProcessProgramChange(0, 0.0, 0, 1);
    shell->OnAutomationUpdatePeriod();
    Run();
    EXPECT_EQ(shell->currentSlot, 1);
}

} // namespace
