// The multiparameter strips of the effect adapter's editor: built in the real editor window
// over a test effect, clicked as a user does on the headless backend.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "editor/plugin/YAudioPluginEditor.h"
#include "editor/plugin/YEditorHook.h"
#include "editor/plugin/YMultiParameterEditor.h"
#include "editor/plugin/YMultiParameterLearnMenu.h"
#include "editor/plugin/YMultiParameterStrips.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YStatic.h"
#include "gui/controls/YValueControls.h"
#include "gui/windowsystem/YWindows.h"
#include "plugin/YMultiParameterEditorHook.h"
#include "plugin/YPluginCustomParameterAdapters.h"
#include "plugin/YPluginEditorHook.h"
#include "plugin/YPluginStoreContext.h"
#include "services/YXMLItem.h"
#include "tests/editor/AdapterWindowTestSupport.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/menus/MenuTestSupport.h"
#include "values/YValueUnits.h"

namespace
{

using Adapter = YAudioEffectPluginToAudioPluginAdapter;

// Looks at direct children only and returns the first match, or null when there is none. The
// parent is dereferenced, so in a nested call the inner name has to exist.
YControl* Named(YControl* parent, const char* name)
{
    for (YControl* child : parent->GetChildren())
    {
        if (Ascii(child->GetName()) == name)
            return child;
    }
    return nullptr;
}

// The tag is kept under key 0. Starting from -1 keeps a missing tag apart from 0, which is the
// real tag of the first strip.
int64_t TagOf(YControl* control)
{
    int64_t tag = -1;
    control->GetAttachments().FindValue(0, tag);
    return tag;
}

// The adapter keeps the controls of all strips in one array: strip k at index k, its slider and
// its switch at k past their own first index. The casts give null for an empty slot or a control
// of another type. The pencil has no slot there and is found by name among the strip's children,
// so Pencil needs a strip that exists.
class YMultiParameterStripsTest : public AdapterEditorWindowTest
{
protected:
    YButton* Strip(int32_t k) { return dynamic_cast<YButton*>(adapter->multiParameterControls[k]); }
    YButton* Pencil(int32_t k) { return dynamic_cast<YButton*>(Named(Strip(k), "Menu")); }
    YTracker* Slider(int32_t k)
    {
        return dynamic_cast<YTracker*>(
            adapter->multiParameterControls[Adapter::FirstMultiParameterSlider + k]);
    }
    YButton* Switch(int32_t k)
    {
        return dynamic_cast<YButton*>(
            adapter->multiParameterControls[Adapter::FirstMultiParameterSwitch + k]);
    }
    YAudioEffectPluginMultiParameter& Multi(int32_t k) { return adapter->multiParameters[k]; }
    std::string Caption(int32_t k) { return Ascii(Strip(k)->GetContent().GetText()); }
    void RightClickAt(YPoint at)
    {
        backend->Advance(1000);
        backend->MouseMove(at);
        // The press is dispatched before the release is sent, so handlers of both get their turn
        // in order.
        backend->ButtonDown(ywin::Button::Right);
        Run();
        backend->ButtonUp(ywin::Button::Right);
        Run();
    }
    // The strip's caption on the screen, clear of its pencil and its slider or switch.
    YPoint CaptionPoint(int32_t k)
    {
        // Window position plus position in the window plus 6 each way: a window at (100, 50) with
        // the strip at (10, 30) gives (116, 86).
        YButton& button = *Strip(k);
        const YPoint at = button.GetPositionInWindow();
        const YPoint window = button.GetRoot()->GetPosition();
        return YPoint{window.x + at.x + 6, window.y + at.y + 6};
    }
    void ClickCaption(int32_t k) { ClickAt(CaptionPoint(k)); }
    // An opened window out of the way of the editor's strips.
    void MoveAway(YWindow& window)
    {
        // Left where it opened, the window could cover a strip and take the next click meant for
        // it.
        window.SetPosition(YPoint{1200, 700});
        Run();
    }
};

TEST_F(YMultiParameterStripsTest, FourStripsNamedTaggedAndOnlyTheFirstDocumented)
{
    // The path is walked one level at a time because Named does not search deeper.
    YControl* container = Named(Named(Editor(), "PluginParametersContainer"), "MultiParameters");
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(adapter->multiParameterControlFlag, 1);
    for (int32_t k = 0; k < Adapter::MultiParameterCount; ++k)
    {
        SCOPED_TRACE(k);
        YButton* strip = Strip(k);
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->GetParent(), container);
        EXPECT_EQ(Ascii(strip->GetName()), "multiparam" + std::to_string(k));
        EXPECT_EQ(Ascii(strip->GetHelp()), YMultiParameterStripHelp);
        EXPECT_EQ(strip->Flags().Documented(), k == 0);
        EXPECT_EQ(TagOf(strip), k);
        YButton* pencil = Pencil(k);
        ASSERT_NE(pencil, nullptr);
        EXPECT_EQ(Ascii(pencil->GetHelp()), YMultiParameterPencilHelp);
        EXPECT_EQ(pencil->Flags().Documented(), k == 0);
        EXPECT_EQ(TagOf(pencil), k);
        YControl* editors = Named(strip, "Editors");
        ASSERT_NE(editors, nullptr);
        ASSERT_NE(Slider(k), nullptr);
        ASSERT_NE(Switch(k), nullptr);
        EXPECT_EQ(Slider(k)->GetParent(), editors);
        EXPECT_EQ(Ascii(Slider(k)->GetName()), "value");
        EXPECT_EQ(Slider(k)->GetLayoutRatio().y, 100);
        EXPECT_EQ(Switch(k)->GetParent(), editors);
        EXPECT_EQ(Ascii(Switch(k)->GetName()), "switch");
        EXPECT_EQ(TagOf(Slider(k)), k);
        EXPECT_EQ(TagOf(Switch(k)), k);
        EXPECT_TRUE(Switch(k)->IsSwitchable());
        // Normal mode: the slider shows, bound to the position in percents.
        EXPECT_TRUE(Slider(k)->IsVisible());
        EXPECT_FALSE(Switch(k)->IsVisible());
        // Names and tags count from 0 but captions from 1: strip 0 is "multiparam0" and reads
        // "Multiparameter 1".
        EXPECT_EQ(Caption(k), "Multiparameter " + std::to_string(k + 1));
        EXPECT_EQ(Ascii(Slider(k)->GetValue()->GetDisplayText()), "50.0%");
    }
    // The strips' half-transparent off and full on contents of the switch.
    EXPECT_EQ(Switch(0)->GetContent()->imageAlpha, 127);
    // Switching has to exchange the whole content, which shows in the image alpha going from 127
    // to 255.
    Switch(0)->Switch(true);
    EXPECT_EQ(Switch(0)->GetContent()->imageAlpha, 255);
    Switch(0)->Switch(false);

    // Closing the editor forgets the strips.
    adapter->DestroyEditor();
    EXPECT_EQ(adapter->multiParameterControlFlag, 0);
    for (YObject* control : adapter->multiParameterControls)
        EXPECT_EQ(control, nullptr);
    // No expectation follows: the check is that both refreshes get through with every slot null.
    adapter->UpdateMultiParameterControls();
    adapter->UpdateMultiParameterControl(1);
}

TEST_F(YMultiParameterStripsTest, CaptionsShowTheNameTheNumberOrRecWhileLearning)
{
    // Learning wins over the name, and the name over the number. The second row for "Cutoff sweep"
    // differs from the first only in learning.
    const struct
    {
        int32_t k;
        const char* name;
        bool learning;
        const char* caption;
        bool bold;
    } cases[] = {
        {2, "", false, "Multiparameter 3", false},
        {0, "", false, "Multiparameter 1", false},
        {2, "Cutoff sweep", false, "Cutoff sweep", false},
        {2, "Cutoff sweep", true, "REC", true},
        {3, "", true, "REC", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.caption);
        Multi(c.k).Name = YString::FromAnsi(c.name);
        // StartLearning refreshes the caption by itself, which the test relies on; a name written
        // straight to the field needs the explicit refresh.
        if (c.learning)
            Multi(c.k).StartLearning(0);
        else
            adapter->UpdateMultiParameterControls();
        Run();
        EXPECT_EQ(Caption(c.k), c.caption);
        EXPECT_EQ(Strip(c.k)->GetContent()->font == 1, c.bold);
        // Learning ends before the next case, which would otherwise find a second strip still
        // recording.
        if (c.learning)
            Multi(c.k).StopLearning();
        Multi(c.k).Name = YString();
    }
    // The name of multiparameter 2 was cleared after its own StopLearning, so this caption comes
    // from a refresh that ran later, while the case for multiparameter 3 was under way.
    EXPECT_EQ(Caption(2), "Multiparameter 3") << "stopping learning refreshes the caption";

    Multi(1).Name = YString::FromAnsi("Drive");
    Multi(2).Name = YString::FromAnsi("Tone");
    Multi(1).Mode = YMultiParameterModeSwitch;
    Multi(1).rampPosition = 1.0;
    // Comes after the names, the mode and the ramp position, because its refresh is what brings
    // them to the strips. The picture then has a plain strip, a switch that is on, a named slider
    // and a learning strip.
    Multi(3).StartLearning(0);
    Run();
    YBitmap picture;
    ShotOfForeground(picture);
    WriteArtefact(picture, "multiparameter-strips.png");
    Multi(3).StopLearning();
}

TEST_F(YMultiParameterStripsTest, SwitchShowsOnWhileRampingUpOrFromHalfwayAndTriggerAlwaysOff)
{
    // While a ramp runs its direction decides: 0.1 going up is on, 0.9 going down is off. At rest
    // the position decides and the direction does not count: 0.5 is on, 0.49 is off, and 1.0 is on
    // even with direction -1. Trigger mode is off in both situations.
    const struct
    {
        YMultiParameterMode mode;
        bool rampStarted;
        double rampPosition;
        double rampDirection;
        bool on;
    } cases[] = {
        {YMultiParameterModeSwitch, false, 0.5, 1.0, true},
        {YMultiParameterModeSwitch, false, 0.49, 1.0, false},
        {YMultiParameterModeSwitch, false, 1.0, -1.0, true},
        {YMultiParameterModeSwitch, true, 0.1, 1.0, true},
        {YMultiParameterModeSwitch, true, 0.9, -1.0, false},
        {YMultiParameterModeTrigger, false, 1.0, 1.0, false},
        {YMultiParameterModeTrigger, true, 0.3, 1.0, false},
    };
    // Each case goes through both ways of refreshing, since the one for a single strip has to
    // reach the same state as the one for all.
    for (const bool single : {false, true})
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.mode << " " << c.rampStarted << " "
                                            << c.rampPosition << (single ? " single" : " all"));
            YAudioEffectPluginMultiParameter& m = Multi(1);
            m.Mode = c.mode;
            // Brings the strip into the case's mode first, so that the refresh under test has only
            // the ramp left to deal with.
            adapter->UpdateMultiParameterControls();
            // The opposite state first, so that the refresh has to set it.
            Switch(1)->Switch(!c.on);
            m.rampStarted = c.rampStarted;
            m.rampPosition = c.rampPosition;
            m.rampDirection = c.rampDirection;
            if (single)
                adapter->UpdateMultiParameterControl(1);
            else
                adapter->UpdateMultiParameterControls();
            Run();
            EXPECT_EQ(Switch(1)->IsSwitched(), c.on);
            EXPECT_TRUE(Switch(1)->IsVisible());
            EXPECT_FALSE(Slider(1)->IsVisible());
        }
    }
    // The loop above ended in trigger mode, so the first refresh here has to bring the slider back
    // in place of the switch.
    for (const YMultiParameterMode mode : {YMultiParameterModeNormal, YMultiParameterModeBanks})
    {
        Multi(1).Mode = mode;
        adapter->UpdateMultiParameterControls();
        EXPECT_TRUE(Slider(1)->IsVisible());
        EXPECT_FALSE(Switch(1)->IsVisible());
    }
}

TEST_F(YMultiParameterStripsTest, ResettingTheSliderAfterARefreshReturnsToTheDefaultValue)
{
    YAudioEffectPluginMultiParameter& m = Multi(0);
    // Both numbers go straight into the record. The refresh has to hand the default to the slider
    // along with the value, or the reset would return to an outdated one.
    m.valueRecord.floating.defaultValue = 0.25;
    m.valueRecord.floating.value = 0.8;
    adapter->UpdateMultiParameterControls();
    Run();
    EXPECT_EQ(Ascii(Slider(0)->GetValue()->GetDisplayText()), "80.0%");
    // On the slider's bar, left of its value box.
    const YPoint at = Slider(0)->GetPositionInWindow();
    const YPoint window = Editor()->GetPosition();
    // Window position plus slider position, then 8 to the right and half the height down: for a
    // slider 20 high that is 10 below its top.
    RightClickAt(
        YPoint{window.x + at.x + 8, window.y + at.y + Slider(0)->GetCurrentSize().height / 2});
    // The reset went from the slider's value back into the multiparameter's record, from 0.8 to
    // 0.25.
    EXPECT_DOUBLE_EQ(m.valueRecord.floating.value, 0.25);
    EXPECT_DOUBLE_EQ(dynamic_cast<YValuePercents*>(Slider(0)->GetValue())->GetDefaultValue(), 0.25);
    // The host hears of its parameter moving.
    EXPECT_FALSE(host.automation.empty());
}

TEST_F(YMultiParameterStripsTest, ClickingTheStripOpensItsEditorASecondClickReplacesIt)
{
    ClickCaption(1);
    // The adapter keeps two entries for each strip: the reference it refreshes through, and the
    // window it holds. Both point to the same editor while it is open.
    auto* first = dynamic_cast<MultiParameterEditor*>(adapter->multiParameterEditorReferences[1]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(adapter->multiParameterEditors[1].window, first);
    EXPECT_TRUE(adapter->multiParameterEditors[1].owned);
    EXPECT_EQ(first->GetIndex(), 1);
    EXPECT_EQ(TagOf(first), 1);
    EXPECT_TRUE(first->IsWindowShown());
    // Taken while the window lives; after the next click its pointer serves only for comparing
    // addresses, and the token tells whether it is gone.
    const YLivenessToken firstAlive = first->GetLivenessToken();
    MoveAway(*first);
    // The new editor took the activation, so the main window gets it back before the strip is
    // clicked again.
    Editor()->ActivateWindow();
    Run();

    ClickCaption(1);
    auto* second = dynamic_cast<MultiParameterEditor*>(adapter->multiParameterEditorReferences[1]);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(firstAlive.IsAlive()) << "the first window went";
    EXPECT_EQ(adapter->multiParameterEditors[1].window, second);
    EXPECT_TRUE(second->IsWindowShown());
    EXPECT_EQ(adapter->multiParameterEditorReferences[0], nullptr);

    // Closing only hides the window; the adapter no longer refreshes it.
    second->Close(0);
    Run();
    EXPECT_EQ(adapter->multiParameterEditorReferences[1], nullptr);
    EXPECT_EQ(adapter->multiParameterEditors[1].window, second);
    // Run with an empty reference and a hidden window still held, the refresh has to pass over the
    // closed editor.
    adapter->UpdateMultiParameterControls();
}

TEST_F(YMultiParameterStripsTest, WhileLearningTheStripAndItsRightClickStopLearningAndOpenNothing)
{
    for (const bool right : {false, true})
    {
        SCOPED_TRACE(right ? "right click" : "click");
        // Learning is started directly, not through the pencil, so the null learn menu checked
        // below can only mean that the click opened none.
        Multi(2).StartLearning(0);
        Run();
        ASSERT_EQ(Caption(2), "REC");
        if (right)
            RightClickAt(CaptionPoint(2));
        else
            ClickCaption(2);
        EXPECT_FALSE(Multi(2).recording);
        EXPECT_EQ(Caption(2), "Multiparameter 3");
        EXPECT_EQ(adapter->multiParameterEditors[2].window, nullptr) << "no editor opened";
        EXPECT_EQ(adapter->multiParameterEditorReferences[2], nullptr);
        EXPECT_EQ(Multi(2).GetLearnMenu(), nullptr) << "no menu opened";
    }
}

TEST_F(YMultiParameterStripsTest, ThePencilOfStripTwoOpensTheLearnMenuOfMultiparameterTwoAtIt)
{
    // Taken before the click, as the point the menu's position is compared with.
    const YPoint at = ScreenCentre(*Pencil(2));
    ClickOn(*Pencil(2));
    auto* menu = dynamic_cast<YMultiParameterLearnMenu*>(Multi(2).GetLearnMenu());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(&menu->GetMultiParameter(), &Multi(2));
    for (int32_t k : {0, 1, 3})
        EXPECT_EQ(Multi(k).GetLearnMenu(), nullptr);
    YWindow* window = menu->GetMenuWindow();
    EXPECT_TRUE(window->IsWindowShown());
    EXPECT_EQ(window->GetOwner(), Editor());
    // Up to 4 pixels of distance are allowed each way: for a pencil centre at x = 300 the menu may
    // start from 296 to 304.
    EXPECT_LE(std::abs(window->GetPosition().x - at.x), 4);
    EXPECT_LE(std::abs(window->GetPosition().y - at.y), 4);

    // Learn, chosen in the menu, starts learning and the strip says so.
    ClickAt(MenuItemCentre(*menu, 0));
    // The menu window is hidden by the choice and not destroyed, so the pointer can still be
    // asked.
    EXPECT_FALSE(window->IsWindowShown());
    EXPECT_TRUE(Multi(2).recording);
    EXPECT_EQ(Caption(2), "REC");
    // Now the pencil ends learning and opens no menu.
    ClickOn(*Pencil(2));
    EXPECT_FALSE(Multi(2).recording);
    EXPECT_EQ(Caption(2), "Multiparameter 3");
}

} // namespace

namespace
{

// The host's moves reach the strips and the open editor windows, also from its own threads.
TEST_F(YMultiParameterStripsTest, HostMovesReachTheStripsAndTheOpenEditors)
{
    // The host addresses the position as a parameter of its own; its index comes from the custom
    // adapter of the value record.
    const int32_t position = YGetCustomAdapter(Multi(1).valueRecord)->firstIndex;
    adapter->SetParameter(position, 0.3, false);
    Run();
    EXPECT_EQ(Ascii(Slider(1)->GetContent().GetText()), "30.0%");
    // Joined at once, so the parameter is already set when the next line looks. The slider still
    // reads 30.0% because its text changes only when this thread runs its events.
    std::thread([&] { adapter->SetParameter(position, 0.7, false); }).join();
    EXPECT_EQ(Ascii(Slider(1)->GetContent().GetText()), "30.0%") << "left to the GUI thread";
    Run();
    EXPECT_EQ(Ascii(Slider(1)->GetContent().GetText()), "70.0%");

    // A host edit of the first target's value shows in the open editor of its multiparameter.
    YAudioEffectPluginMultiParameterParameter& target = *Multi(0).targets[0];
    // The target is tied to a real parameter and enabled before the editor opens, so that the
    // editor has a value to show for it.
    target.parameterIndex = ParameterOf("Gain");
    target.parameterName = adapter->GetParameterID(target.parameterIndex);
    target.Enabled = true;
    ClickCaption(0);
    auto* editor = dynamic_cast<MultiParameterEditor*>(adapter->multiParameterEditorReferences[0]);
    ASSERT_NE(editor, nullptr);
    // The text depends on how the effect prints its gain, so the test only asks that it changes.
    const std::string before = Ascii(editor->GetValueControl(0)->GetContent().GetText());
    std::thread(
        [&]
        { adapter->SetParameter(YGetCustomAdapter(target.valueRecord)->firstIndex, 0.9, false); })
        .join();
    // Carries out what the other thread's edit left pending, here on the thread that owns the
    // windows.
    adapter->RunPendingEditorUpdates();
    Run();
    EXPECT_NE(Ascii(editor->GetValueControl(0)->GetContent().GetText()), before);
}

// A host that loads its project on a thread of its own while an editor window is open: the
// window and the references to it stay the GUI thread's, which closes the window when it runs
// its events; the strip then opens a fresh editor.
TEST_F(YMultiParameterStripsTest, ALoadOnAHostThreadLeavesTheOpenEditorToTheGUIThread)
{
    ClickCaption(1);
    auto* first = dynamic_cast<MultiParameterEditor*>(adapter->multiParameterEditorReferences[1]);
    ASSERT_NE(first, nullptr);
    const YLivenessToken firstAlive = first->GetLivenessToken();
    YXMLItem state("settings");
    // Saved while the editor is open; the same state is then loaded twice.
    ASSERT_TRUE(adapter->SaveState(state));

    // Two loads before the GUI thread runs: one closing is posted for both.
    bool loaded = true;
    std::thread(
        [&]
        {
            for (int32_t i = 0; i < 2; ++i)
            {
                // LoadState stands first in the expression, so the second load runs even if the
                // first one failed, and a failure of either is kept.
                loaded = adapter->LoadState(state) && loaded;
            }
        })
        .join();
    EXPECT_TRUE(loaded);
    EXPECT_EQ(adapter->multiParameterEditorReferences[1], first) << "untouched off the GUI thread";
    EXPECT_EQ(adapter->multiParameterEditors[1].window, first);
    EXPECT_TRUE(firstAlive.IsAlive());
    // The posted closing runs here. Until then both entries and the window had to stay as they
    // were.
    Run();
    EXPECT_FALSE(firstAlive.IsAlive()) << "closed on the GUI thread";
    EXPECT_EQ(adapter->multiParameterEditorReferences[1], nullptr);
    EXPECT_EQ(adapter->multiParameterEditors[1].window, nullptr);

    // The emptied entries must not keep the strip from opening an editor again.
    ClickCaption(1);
    auto* second = dynamic_cast<MultiParameterEditor*>(adapter->multiParameterEditorReferences[1]);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsWindowShown());
    EXPECT_EQ(adapter->multiParameterEditors[1].window, second);
    // Shown in the editor's style for the picture.
    second->SetStyle(Editor()->GetStyle());
    second->RepaintNow();
    SettleAndDispatch();
    YBitmap shown;
    ImageToBitmap(
        backend->Screenshot(YWindows::GetGlobal()->GetWindowSystem()->GetWindowHandle(second)),
        shown);
    WriteArtefact(shown, "multiparameter editor after a host thread's load.png");
}

TEST_F(YMultiParameterStripsTest, TheOpenEditorsBankIndicatorsFollowTheSliderAndTheHost)
{
    YAudioEffectPluginMultiParameter& m = Multi(0);
    m.Mode = YMultiParameterModeBanks;
    // Four banks have indicators 0 to 3, so position 1.0 lights the last one fully and leaves the
    // first dark.
    m.BankCount = 4;
    adapter->UpdateMultiParameterControls();
    ClickCaption(0);
    auto* editor = dynamic_cast<MultiParameterEditor*>(adapter->multiParameterEditorReferences[0]);
    ASSERT_NE(editor, nullptr);
    MoveAway(*editor);
    // With the editor moved aside and the main window active again, the press further down lands
    // on the strip's slider while the editor stays open.
    Editor()->ActivateWindow();
    Run();

    adapter->SetParameter(YGetCustomAdapter(m.valueRecord)->firstIndex, 1.0, false);
    Run();
    EXPECT_EQ(editor->GetBankIndicator(3)->alpha, 255);
    EXPECT_EQ(editor->GetBankIndicator(0)->alpha, 0);

    // A press at the slider's left end puts the position there.
    const YPoint at = Slider(0)->GetPositionInWindow();
    const YPoint window = Editor()->GetPosition();
    ClickAt(YPoint{window.x + at.x + 1, window.y + at.y + Slider(0)->GetCurrentSize().height / 2});
    // The press is one pixel in from the edge, so the position may be slightly above 0. That is
    // why this limit and the one for the first indicator leave some room.
    EXPECT_LT(m.valueRecord.floating.value, 0.05);
    EXPECT_GT(editor->GetBankIndicator(0)->alpha, 200);
    EXPECT_EQ(editor->GetBankIndicator(3)->alpha, 0);
}

// The shell's hook gets every strip's switch button as it is made.
class SwitchHook : public YMultiParameterEditorHook
{
public:
    void ConnectSwitchButton(YAudioEffectPluginToAudioPluginAdapter& adapter, YObject* button,
                             int32_t index) override
    {
        // Kept in the order of the calls, so the test can check that the strips come in index
        // order.
        seen.emplace_back(&adapter, button, index);
    }
    std::vector<std::tuple<YAudioEffectPluginToAudioPluginAdapter*, YObject*, int32_t>> seen;
};

TEST_F(YMultiParameterStripsTest, TheSwitchButtonsReachTheShellsHook)
{
    SwitchHook hook;
    // The hook is a local object, so the one set before is remembered and has to be put back
    // before this test ends.
    YMultiParameterEditorHook* previous = YSetMultiParameterEditorHook(&hook);
    // The fixture's editor was built before the hook was set. Only a rebuilt one makes its switch
    // buttons with the hook in place.
    adapter->DestroyEditor();
    EXPECT_TRUE(adapter->CreateEditor());
    // Put back before the first ASSERT, which leaves the test on failure and would otherwise keep
    // a pointer to the dead local hook.
    YSetMultiParameterEditorHook(previous);
    ASSERT_EQ(hook.seen.size(), 4u);
    for (int32_t k = 0; k < 4; ++k)
    {
        EXPECT_EQ(std::get<0>(hook.seen[k]), adapter.get());
        // Switch reads the adapter's current controls, so the hook must have been given the
        // buttons of the rebuilt editor.
        EXPECT_EQ(std::get<1>(hook.seen[k]), Switch(k));
        EXPECT_EQ(std::get<2>(hook.seen[k]), k);
    }
}

} // namespace
