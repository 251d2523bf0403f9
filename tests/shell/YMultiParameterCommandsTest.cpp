// The commands of the multiparameter editor window that the shell connects: through a real
// window whose controls the plug-in layer's hook connected.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/plugin/YMultiParameterEditor.h"
#include "gui/controls/YEdit.h"
#include "gui/menus/YMenu.h"
#include "gui/menus/YMenuItem.h"
#include "plugin/YMultiParameterEditorHook.h"
#include "shell/YMultiParameterCommands.h"
#include "tests/shell/ShellEditorTestSupport.h"

namespace
{

using Target = YAudioEffectPluginMultiParameterParameter;

// Fixture around multiparameter 0 of a shell that runs the adapter test interface. A test fills
// the data with SetBanks, opens the real window on it with OpenWindow, clicks the window's
// controls and reads the outcome back through Banks, Value and the shell's parameters.
class YMultiParameterCommandsTest : public ShellEditorTest
{
protected:
    YMultiParameterCommandsTest() : ShellEditorTest(&AdapterTestEffectInterface)
    {
        gain = Index("Gain");
        other = Index("Other");
    }
    ~YMultiParameterCommandsTest() override
    {
        // Destroyed here rather than with the members, so that Run() can still work off what the
        // closing leaves behind while the base fixture's shell and backend exist.
        window.reset();
        Run();
    }
    // Gives the first parameter whose name matches exactly. A missing name records a failure but
    // doesn't stop the test, which then goes on with -1.
    int32_t Index(const std::string& name)
    {
        for (int32_t i = 0; i < shell->GetParameterCount(); ++i)
        {
            if (Ascii(shell->GetParameterName(i)) == name)
                return i;
        }
        ADD_FAILURE() << "no parameter " << name;
        return -1;
    }
    YAudioEffectPluginMultiParameter& Multi() { return shell->multiParameters[0]; }
    // Banks mode with the banks; the targets Other and Gain hold the values of the function.
    void SetBanks(int32_t banks, float (*value)(int32_t target, int32_t bank))
    {
        YAudioEffectPluginMultiParameter& m = Multi();
        m.Mode = YMultiParameterModeBanks;
        m.BankCount = banks;
        // Trims from the end down to target 0, which has to exist already, so the insertion below
        // gives two targets however often a test calls this.
        while (m.targets.Count() > 1)
            m.targets.RemoveAt(m.targets.Count() - 1);
        m.InsertTarget(1, new Target());
        // This order is what the tests index by: target 0 is Other, target 1 is Gain.
        const int32_t parameters[2] = {other, gain};
        for (int32_t t = 0; t < 2; ++t)
        {
            Target& target = *m.targets[t];
            target.parameterIndex = parameters[t];
            target.parameterName = shell->GetParameterID(target.parameterIndex);
            target.Enabled = true;
            // Fills every bank the target has room for, beyond BankCount too, so that no value
            // from an earlier case stays behind.
            for (int32_t b = 0; b < Target::BankValueCount; ++b)
                target.bankValues[b] = value(t, b);
        }
        m.ShowTargetsInEditRecords();
    }
    // The assignment builds the new window before it destroys an old one, so a test that opens
    // several resets the pointer first.
    MultiParameterEditor& OpenWindow()
    {
        window = std::make_unique<MultiParameterEditor>(*shell, 0);
        if (styled)
            window->SetStyle(&textured);
        window->ShowWindow();
        Run();
        return *window;
    }
    // Copies the banks in use only, so the result has BankCount entries and compares directly with
    // a list of that length.
    std::vector<float> Banks(int32_t target)
    {
        const Target& t = *Multi().targets[target];
        return std::vector<float>(t.bankValues, t.bankValues + Multi().BankCount);
    }
    double Value() { return Multi().valueRecord.floating.value; }
    void ChooseMenuItem(YMenu& menu, int64_t tag)
    {
        for (int32_t i = 0; i < menu.GetCount(); ++i)
        {
            if (menu.GetItem(i)->tag != tag)
                continue;
            // The item's rectangle is relative to the menu, the menu's position to its window, and
            // the window's to the screen. An origin of 100, a menu at 4 and an item from 0 to 60
            // give a click at x = 164 - 30 = 134.
            const YRectangle r = menu.GetItemRect(i);
            const YPoint at = menu.GetPositionInWindow();
            const YPoint origin = menu.GetMenuWindow()->GetPosition();
            ClickAt(YPoint{origin.x + at.x + (r.left + r.right) / 2,
                           origin.y + at.y + (r.top + r.bottom) / 2});
            return;
        }
        ADD_FAILURE() << "no item " << tag;
    }
    // The bank moved through its Process button's menu.
    void MoveBank(int32_t from, int32_t to)
    {
        // Button 3 of a bank's column opens the menu, whose items carry the destination bank as
        // their tag; button 0 loads the bank. The ASSERT leaves only this helper, not the calling
        // test.
        ClickOn(*window->GetBankButton(from, 3));
        ASSERT_NE(window->GetProcessMenu(), nullptr);
        ChooseMenuItem(*window->GetProcessMenu(), to);
    }

    int32_t gain = -1;
    int32_t other = -1;
    std::unique_ptr<MultiParameterEditor> window;
};

// a, b, c, d, e as 0.1 to 0.5, the second target ten times less.
float Letters(int32_t target, int32_t bank)
{
    return (bank + 1) * 0.1f * (target == 0 ? 1.0f : 0.1f);
}

TEST_F(YMultiParameterCommandsTest, TheBankCommandsMoveTheValuesAndThePosition)
{
    enum Act
    {
        Load,
        Reverse,
        Move
    };
    struct Case
    {
        const char* name;
        int32_t banks;
        Act act;
        int32_t from, to;           // the bank loaded, or moved from and to
        std::vector<int32_t> order; // the banks' letters afterwards (0 a, 1 b, ...)
        double value;               // the position afterwards; -1 unchanged
    };
    // Bank b of n sits at position b / (n - 1): the third of four is 2 / 3, bank 3 of five is 3 /
    // 4. A moved bank takes the position with it and the banks between shift by one, so 0 to 3
    // turns a b c d e into b c d a e.
    const Case cases[] = {
        {"load the third of four", 4, Load, 2, 0, {0, 1, 2, 3}, 2.0 / 3},
        {"reverse five", 5, Reverse, 0, 0, {4, 3, 2, 1, 0}, -1},
        {"move 0 to 3", 5, Move, 0, 3, {1, 2, 3, 0, 4}, 3.0 / 4},
        {"move 3 to 0", 5, Move, 3, 0, {3, 0, 1, 2, 4}, 0.0},
    };
    for (const Case& c : cases)
    {
        // The old window goes before SetBanks removes and replaces the targets it was opened on.
        window.reset();
        SetBanks(c.banks, &Letters);
        // None of the cases ends at 0.25 by a command, so a position left alone can be told from
        // one that was set.
        Multi().valueRecord.floating.value = 0.25;
        OpenWindow();
        if (c.act == Load)
            ClickOn(*window->GetBankButton(c.from, 0));
        else if (c.act == Reverse)
            ClickOn(*window->GetReverseButton());
        else
            MoveBank(c.from, c.to);
        // The expected values come from the same function that filled the banks, so the floats can
        // be compared exactly.
        std::vector<float> expected, expectedGain;
        for (int32_t letter : c.order)
        {
            expected.push_back(Letters(0, letter));
            expectedGain.push_back(Letters(1, letter));
        }
        EXPECT_EQ(Banks(0), expected) << c.name;
        EXPECT_EQ(Banks(1), expectedGain) << c.name << ": every target";
        // After the reversal the position is still 0.25, bank 1 of five, which now holds d: 0.4
        // for Other.
        const double value = c.value < 0 ? 0.25 : c.value;
        EXPECT_NEAR(Value(), value, 1e-9) << c.name;
        // The targets stand where the banks put them.
        EXPECT_NEAR(shell->GetParameter(other), Multi().targets[0]->BankValueAt(value, c.banks),
                    1e-6)
            << c.name;
    }
}

TEST_F(YMultiParameterCommandsTest, TheModeShowsItsPageAndTheBanksRows)
{
    SetBanks(3, &Letters);
    // SetBanks leaves the Banks mode on; going back to Normal makes the clicks below do the
    // switching.
    Multi().Mode = YMultiParameterModeNormal;
    OpenWindow();
    // Bounded, so a switcher that never reaches Banks fails the ASSERT instead of looping for
    // ever.
    for (int32_t i = 0; i < 4 && Multi().Mode != YMultiParameterModeBanks; ++i)
        ClickOn(*window->GetModeSwitcher()->GetUpButton());
    ASSERT_EQ(Multi().Mode, YMultiParameterModeBanks);
    for (int32_t b = 0; b < 5; ++b)
        EXPECT_EQ(window->GetBankColumn(b)->IsVisible(), b < 3) << b;
    EXPECT_FALSE(window->GetSwitchTimeTracker()->Flags().Enabled());
}

TEST_F(YMultiParameterCommandsTest, NameAndDefaultAreTakenOver)
{
    SetBanks(4, &Letters);
    Multi().valueRecord.floating.value = 0.4;
    OpenWindow();
    ClickOn(*window->GetNameEdit());
    for (char c : std::string("Sweep"))
        backend->Char(static_cast<char16_t>(c));
    Run();
    EXPECT_EQ(Ascii(Multi().Name), "Sweep");
    // Both are read just before the click, so only what the button itself causes would show.
    const double before = shell->GetParameter(other);
    const size_t sent = host.automation.size();
    ClickOn(*window->GetSetDefaultButton());
    EXPECT_EQ(Multi().valueRecord.floating.defaultValue, 0.4);
    EXPECT_EQ(shell->GetParameter(other), before) << "no parameter moves";
    EXPECT_EQ(host.automation.size(), sent);
}

TEST_F(YMultiParameterCommandsTest, AutoGainMeasuresEveryBankAndStoresItsCorrection)
{
    // Gain starts at 0.5 in every bank, the baseline that the corrected values must exceed.
    SetBanks(3,
             [](int32_t target, int32_t bank) { return target == 0 ? 0.2f * (bank + 1) : 0.5f; });
    shell->automaticGain = true;
    shell->InitProcessing();
    OpenWindow();
    ASSERT_NE(window->GetAutoGainButton(), nullptr);
    std::vector<double> positions;
    FeedAtEachStep(
        [&](int32_t step)
        {
            // Each of the three banks takes 40 of the 120 steps, so steps 1, 41 and 81 catch the
            // position once per bank: 0, 1 / 2 and 2 / 2.
            if (step % 40 == 1)
                positions.push_back(Value());
            return true;
        });
    const uint32_t start = backend->GetTickCount();
    ClickOn(*window->GetAutoGainButton());
    EXPECT_EQ(waits, 120);
    // 120 waits in at least 12000 ms are 100 ms or more each on average, by the backend's clock.
    EXPECT_GE(backend->GetTickCount() - start, 12000u);
    EXPECT_EQ(positions, (std::vector<double>{0.0, 0.5, 1.0}));
    EXPECT_EQ(Value(), 1.0);
    EXPECT_TRUE(shell->automaticGain) << "on before, on after";
    // Every bank stores its corrected gain and the other target as it stood.
    for (int32_t b = 0; b < 3; ++b)
    {
        EXPECT_NEAR(Multi().targets[0]->bankValues[b], 0.2f * (b + 1), 1e-6) << b;
        EXPECT_GT(Multi().targets[1]->bankValues[b], 0.5f) << b << ": the gain raised";
    }
    // The run ends on the last bank, so the live gain is the one stored there.
    EXPECT_NEAR(Multi().targets[1]->bankValues[2], shell->GetParameter(gain), 1e-6);
}

} // namespace

namespace
{

TEST_F(YMultiParameterCommandsTest, ASwitchButtonStartsTheRampAndTellsTheHost)
{
    // Set before Open(), so that the editor comes up with the strip already in this mode.
    Multi().Mode = YMultiParameterModeSwitch;
    Multi().Name = "Sweep";
    Open();
    // The strip's switch button in the editor.
    auto* button = dynamic_cast<YButton*>(
        shell->multiParameterControls
            [YAudioEffectPluginToAudioPluginAdapter::FirstMultiParameterSwitch]);
    // The cast gives null for an empty entry as well as for a control that isn't a button.
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsVisible()) << "shown in the Switch mode";
    const size_t sent = host.automation.size();
    // Shows that the click, not the opening of the editor, starts the ramp.
    ASSERT_FALSE(Multi().rampStarted);
    ClickOn(*button);
    EXPECT_TRUE(Multi().rampStarted);
    EXPECT_GT(host.automation.size(), sent) << "the host hears the multiparameter";
}

} // namespace
