// The multiparameter editor window over the effect adapter with a test effect, on the headless
// backend: its controls and help, the rebuilding of its target list and bank columns, the bank
// indicators, the enabling of the selected target's controls, the target and bank commands, the
// clipboard, and handlers whose window goes while they wait for the user.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dsp/YProcessRandomStates.h"
#include "editor/plugin/YMultiParameterEditor.h"
#include "foundation/YEventProcessor.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YControlValue.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YScroller.h"
#include "gui/controls/YStatic.h"
#include "gui/controls/YValueControls.h"
#include "gui/dialogs/YEditTextDialog.h"
#include "gui/layouts/YLayoutSwitch.h"
#include "gui/menus/YMenu.h"
#include "gui/menus/YMenuItem.h"
#include "gui/shapes/YEnvelopeEditor.h"
#include "gui/styles/YTexturedStyle.h"
#include "gui/windowsystem/YWindows.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/YMultiParameterEditorHook.h"
#include "plugin/YPluginCustomParameterAdapters.h"
#include "plugin/YPluginLocks.h"
#include "services/YClipboard.h"
#include "services/YModule.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PictureChecks.h"
#include "tests/gui/WindowSystemTestSupport.h"
#include "tests/gui/controls/LiveWindowSupport.h"
#include "tests/gui/lists/ListTestSupport.h"
#include "tests/gui/menus/MenuTestSupport.h"
#include "tests/plugin/AdapterTestEffect.h"
#include "tests/plugin/TestAudioPlugin.h"
#include "tests/services/TestFolder.h"
#include "values/YValue.h"

namespace
{
using Target = YAudioEffectPluginMultiParameterParameter;

// The effect adapter with the random settings and the parsing a test controls.
class TestAdapter : public YAudioEffectPluginToAudioPluginAdapter
{
public:
    // Applies the values the test prepared and returns its answer. The random bank command uses
    // that answer to decide whether GenerateRandomSettings() follows; the log shows which of the
    // two ran and in what order.
    int32_t GenerateRandomSettingsSmart() override
    {
        log.push_back("smart");
        for (const auto& [parameter, value] : smartValues)
            SetParameter(parameter, value, false);
        return smartAnswer;
    }
    // std::to_string writes six decimals, so an amount of 1 is logged as "plain 1.000000", the
    // form the tests compare with.
    void GenerateRandomSettings(double amount) override
    {
        log.push_back("plain " + std::to_string(amount));
        for (const auto& [parameter, value] : plainValues)
            SetParameter(parameter, value, false);
    }
    // Makes "garbage" a text that gives no number, reported as NaN; other texts go through the
    // adapter's own parsing, so they can be typed back as displayed.
    double ParseParameterValueName(int32_t index, const YString& text) override
    {
        if (Ascii(text) == "garbage")
            return std::numeric_limits<double>::quiet_NaN();
        return YAudioEffectPluginToAudioPluginAdapter::ParseParameterValueName(index, text);
    }

    // With 0 the random bank command goes on to the plain settings; with 65536 it stops after the
    // smart ones.
    int32_t smartAnswer = 0;
    std::vector<std::pair<int32_t, double>> smartValues;
    std::vector<std::pair<int32_t, double>> plainValues;
    std::vector<std::string> log;
};

// Searches depth first, the root itself included, and returns the first match or null; a null root
// gives null too. The kind predicate is needed where two controls share a name, as the panel and
// the tracker called Banks do: without it the one met first would be returned.
YControl* Find(YControl* root, const std::string& name,
               const std::function<bool(YControl*)>& kind = nullptr)
{
    if (root == nullptr)
        return nullptr;
    if (Ascii(root->GetName()) == name && (!kind || kind(root)))
        return root;
    for (YControl* child : root->GetChildren())
    {
        if (YControl* found = Find(child, name, kind))
            return found;
    }
    return nullptr;
}

// Has the shape of Find()'s kind argument, so Is<YPanel> can be passed there directly.
template <class C> bool Is(YControl* control)
{
    return dynamic_cast<C*>(control) != nullptr;
}

// The selector and the message shower are installed as plain functions, which cannot capture a
// fixture. What a test wants them to do, and what they saw, therefore goes through these statics,
// which the fixture clears before each test.
std::function<int32_t(int32_t)> s_choose;
std::vector<int32_t> s_preselected;
// Stands in for the selection dialog: notes the parameter offered as preselected, then calls the
// continuation before returning. With no s_choose set it answers -1, which is how a cancelled
// selection is reported.
void SelectorForTests(YAudioEffectPluginToAudioPluginAdapter&, YControl*, int32_t preselected,
                      std::function<void(int32_t)> then)
{
    s_preselected.push_back(preselected);
    then(s_choose ? s_choose(preselected) : -1);
}

std::function<void()> s_onMessage;
std::vector<std::string> s_messages;
// The text is recorded before s_onMessage runs, since that callback may delete the window that
// asked for the message. Nothing of the window is touched here, neither before nor after.
void MessageForTests(YControl*, const YString& text)
{
    s_messages.push_back(Ascii(text));
    if (s_onMessage)
        s_onMessage();
}

// Holds one adapter, made on first use, and at most one editor window on it. A test usually calls
// Adapter(), then SetTargets(), changes the multiparameter through Multi(), and then calls Open(),
// which builds the window from that state. Changes made directly afterwards need one of the
// window's update calls to be seen.
class MultiParameterEditorTest : public LiveTest
{
protected:
    MultiParameterEditorTest()
    {
        UseFolderAsHome(env, folder);
        // The previous selector and message shower are kept and put back by the destructor, as
        // both are set for the class and not for one window.
        m_previousSelector = MultiParameterEditor::SetParameterSelector(&SelectorForTests);
        m_previousMessage = MultiParameterEditor::SetMessageShower(&MessageForTests);
        s_choose = nullptr;
        s_preselected.clear();
        s_onMessage = nullptr;
        s_messages.clear();
    }
    ~MultiParameterEditorTest() override
    {
        // The window refers to the adapter, so it goes first. Calls still waiting are then
        // dispatched while the adapter is alive, and the adapter goes last.
        editor.reset();
        SettleAndDispatch();
        adapter.reset();
        // The function is static and would otherwise shape the effects that later tests make.
        AdapterTestEffect::configure = nullptr;
        MultiParameterEditor::SetParameterSelector(m_previousSelector);
        MultiParameterEditor::SetMessageShower(m_previousMessage);
        s_choose = nullptr;
        s_onMessage = nullptr;
    }

    // The adapter over an effect with the parameters A, B, C and D (0 to 1) and, when asked, an
    // output gain.
    TestAdapter& Adapter(bool withGain = false)
    {
        // An adapter already made is returned as it is, so withGain counts just in the first call
        // of a test; a later Adapter(true) adds no gain.
        if (adapter)
            return *adapter;
        // Set before Initialize(), so that the effect behind the adapter gets these parameters
        // when it is configured.
        AdapterTestEffect::configure = [withGain](AdapterTestEffect& effect)
        {
            for (const char* name : {"A", "B", "C", "D"})
                effect.records.push_back(MakeFloatRecord(name, 0, 1, 0));
            if (withGain)
            {
                YPluginParameterRecord gain = MakeFloatRecord("Gain", -24, 24, 0);
                // This flag is what makes the parameter an output gain for the window, which shows
                // its auto-gain button when there is one.
                gain.flags |= YPluginParameterRecord::OutputGain;
                effect.records.push_back(gain);
            }
        };
        adapter = std::make_unique<TestAdapter>();
        adapter->Initialize("Test", "Maker", &AdapterTestEffectInterface, nullptr);
        adapter->hostAdapter = &host;
        // Maps the short numbers 0 to 3 for A to D to the adapter's own indices. Tests use the
        // short numbers in SetTargets() and Id(), and parameters[n] where the adapter wants an
        // index.
        for (const char* name : {"A", "B", "C", "D"})
            parameters.push_back(Index(name));
        return *adapter;
    }
    // A name that is not found fails the test without stopping it and gives -1, which must not be
    // used as an index.
    int32_t Index(const std::string& name)
    {
        for (int32_t i = 0; i < adapter->GetParameterCount(); ++i)
        {
            if (Ascii(adapter->GetParameterName(i)) == name)
                return i;
        }
        ADD_FAILURE() << "no parameter " << name;
        return -1;
    }
    // Goes through Adapter(), so the first use makes the adapter without an output gain.
    YAudioEffectPluginMultiParameter& Multi(int32_t index = 0)
    {
        return Adapter().multiParameters[index];
    }
    // The multiparameter with targets on the parameters (by number in A to D), each with bank
    // values given by the function of target and bank.
    void SetTargets(const std::vector<int32_t>& on,
                    const std::function<float(int32_t, int32_t)>& bank = nullptr)
    {
        // Targets are cut down to the first one, whose object is kept and filled again. It
        // therefore needs a multiparameter that has at least one target, and fields not set below,
        // such as Invert or RangeMode, keep what an earlier call or the test gave them.
        YAudioEffectPluginMultiParameter& m = Multi();
        while (m.targets.Count() > 1)
            m.targets.RemoveAt(m.targets.Count() - 1);
        for (size_t t = 0; t < on.size(); ++t)
        {
            // The first target is there already; the others are made here and handed to the
            // multiparameter, appended at the end so that their order follows the list.
            if (t > 0)
                m.InsertTarget(m.targets.Count(), new Target());
            Target& target = *m.targets[static_cast<int32_t>(t)];
            target.parameterIndex = parameters[static_cast<size_t>(on[t])];
            // A target names its parameter twice, by index and by ID, and the two have to agree.
            target.parameterName = adapter->GetParameterID(target.parameterIndex);
            target.Enabled = true;
            // Without a bank function the condition fails at once and the bank values stay as they
            // were. With one, the values past the current number of banks are filled too.
            for (int32_t b = 0; b < Target::BankValueCount && bank; ++b)
                target.bankValues[b] = bank(static_cast<int32_t>(t), b);
        }
        // Called after the list is complete, so that the edit records show the targets as they are
        // now and not those removed above.
        m.ShowTargetsInEditRecords();
    }

    // Makes a window on the multiparameter with this index, in the flat test style unless another
    // is given. The reference returned is valid until the editor member is reset or replaced by
    // another Open().
    MultiParameterEditor& Open(int32_t index = 0, YStyle* shownStyle = nullptr)
    {
        Adapter();
        editor = std::make_unique<MultiParameterEditor>(*adapter, index);
        editor->SetStyle(shownStyle != nullptr ? shownStyle : &style);
        editor->ShowWindow();
        SettleAndDispatch();
        return *editor;
    }
    // In screen coordinates, as the backend's mouse moves need them: an origin of 100 and a width
    // of 50 give 125. The cast is there because GetScreenOrigin() cannot be called on a const
    // control.
    YPoint Centre(const YControl& control)
    {
        const YPoint origin = const_cast<YControl&>(control).GetScreenOrigin();
        const YSize size = control.GetCurrentSize();
        return YPoint{origin.x + size.width / 2, origin.y + size.height / 2};
    }
    // A click of the left button as a user makes it.
    void ClickOn(const YControl& control)
    {
        // A hidden control ends the helper here without a click; the test itself goes on and fails
        // at its next check.
        ASSERT_TRUE(control.IsVisible());
        // The backend's clock moves on before and after the click, which keeps it apart in time
        // from the clicks before and after it.
        backend->Advance(1000);
        backend->MouseMove(Centre(control));
        Settle();
        // Press and release are settled separately, so the control handles the press before the
        // release arrives; what the click posted is dispatched after the release.
        backend->ButtonDown(ywin::Button::Left);
        Settle();
        backend->ButtonUp(ywin::Button::Left);
        SettleAndDispatch();
        backend->Advance(1000);
    }
    std::vector<std::string> ListTexts()
    {
        std::vector<std::string> texts;
        YStringListBox* list = editor->GetTargetList();
        for (int32_t i = 0; i < list->GetCount(); ++i)
            texts.push_back(Ascii(list->GetItem(i)->text));
        return texts;
    }
    // Reads the alpha of the first indicators, 0 for a bank without influence to 255 for a bank
    // that alone sets the values.
    std::vector<int32_t> Intensities(int32_t banks)
    {
        std::vector<int32_t> shown;
        for (int32_t b = 0; b < banks; ++b)
            shown.push_back(editor->GetBankIndicator(b)->alpha);
        return shown;
    }
    // A copy, so the result of one sort can be compared without being changed by the next.
    std::vector<float> Banks(int32_t target, int32_t count)
    {
        const Target& t = *Multi().targets[target];
        return std::vector<float>(t.bankValues, t.bankValues + count);
    }
    // Takes the short number 0 to 3, not the adapter's index; the result is the text the target
    // list shows for that parameter.
    std::string Id(int32_t parameter)
    {
        return Ascii(adapter->GetParameterID(parameters[parameter]));
    }

    TestFolder folder;
    ScopedEnvironment env;
    // For the pictures; it outlives the windows shown in it.
    YTexturedStyle textured;
    // Declared before the adapter, which holds a pointer to it, and so destroyed after it.
    RecordingHostAdapter host;
    std::unique_ptr<TestAdapter> adapter;
    // Filled by Adapter() in the order A, B, C, D; empty until then.
    std::vector<int32_t> parameters;
    std::unique_ptr<MultiParameterEditor> editor;

private:
    MultiParameterEditor::ParameterSelector m_previousSelector = nullptr;
    MultiParameterEditor::MessageShower m_previousMessage = nullptr;
};

// The help texts the controls show, by control (and the kind where two share a name).
const struct
{
    const char* control;
    // Empty takes the first control found under the name; "panel" and "tracker" choose by type
    // between the two called Banks.
    const char* kind;
    // Compared with the control's help as a whole, spelling included, so a change of the text in
    // the window has to be made here too.
    const char* help;
} HelpTexts[] = {
    {"Name", "",
     "<name>Name</name> specifies name of the parameter, which is shown on the multiparameter "
     "button. The name is also used for active presets - if the name is specified, then the "
     "multiparameter serves as a parameter for the active preset. However if the first character "
     "is *, then the parameter is hidden. This is useful if you need some internal "
     "multiparameters, which you don't want to show."},
    {"Group", "",
     "<name>Group</name> can be used to put some multiparameters into the same group, which "
     "results in placing them in the same panel on the active preset editor."},
    {"Mode", "",
     "<name>Mode</name> controls the behaviour of the multiparameter. <value>Normal</value> mode "
     "makes the multiparameter work like any other slider. <value>Switch</value> mode hides the "
     "slider and shows a button instead. The button has 2 states. By pushing the button the "
     "multiparameter, the multiparameter value goes from 0% to 100% over a specified time "
     "interval. By unpushing the button the value goes back to 0%. You could do the same thing "
     "having the multiparameter in normal mode and moving the slider from left to right and then "
     "back, but this performs that manually and maintains the time interval. "
     "<value>Trigger</value> mode is similar to switch mode, but the button has only a single "
     "state and when you push it, the value automatically goes from 0% to 100% and then back "
     "without any need to push the button again."},
    {"ValueMode", "",
     "<name>Value mode</name> controls units displayed on the multiparameter. "
     "<value>Percents</value> mode lets the plugin display percents from 0% to 100%. <value>By "
     "first parameter</value> mode uses the current value of the first parameter controlled by the "
     "multiparameter. For example, if you want to control a plugin gain, but also in addition to "
     "the changed gain control other parameters, you may still want to call the multiparameter "
     "gain and the units should be decibels as usual, not percents which do not make much sense "
     "for that parameter."},
    {"SwitchTime", "",
     "<name>Switch time</name> defines time needed to switch from the minimum value to the maximum "
     "one, or conversely. It is used only in <value>switch</value> and <value>trigger</value> "
     "modes."},
    {"SetDefault", "",
     "<name>Set current value as defaut</name> stores current value as default one for the "
     "multiparameter."},
    {"MultiParamParameters", "",
     "<name>Parameters panel</name> configures how the multiparameter assignes values to the "
     "target parameters."},
    {"add", "",
     "<name><img icon=add> button</name> adds a parameter to the list of controlled parameters. "
     "Alternativelly you can use the learn feature available by right clicking the multiparameter "
     "button for example."},
    {"delete", "",
     "<name><img icon=delete> button</name> deletes the selected parameter from the list of "
     "controlled parameters."},
    {"Parameter", "",
     "<name>Parameter</name> defines target parameter being controlled. The set contains all "
     "automatable parameters."},
    {"RangeMode", "",
     "<name>Range mode</name> defines how the parameter range is deduced. <p><value>Up and "
     "down</value> mode makes the values go above and below selected <reference>Value</reference>, "
     "which is considered the center. The interval is compressed if necessary. For example, when "
     "value is 10% and range 100%, possible outputs are going from 0% to 20%, thus maximal "
     "interval around 10%.<p><value>Full range mode</value> is similar, except the interval is "
     "never compressed, so the selected value may not be the center anymore. For example, when "
     "value is 10% and range 50%, possible outputs are going from 0% to 50%. But if value is 50%, "
     "then the interval is from 25% to 75%.<p><value>Up/down only modes</value> goes from the "
     "selected value up/down only. For example, when value is 10% and range 50%, possible outputs "
     "are going from 10% to 60% in up only mode.<p><value>Interval mode</value> is the most simple "
     "and goes between specified value and maximal value."},
    {"Value", "", "<name>Value</name> defines center value of the modulation."},
    {"MaxValue", "",
     "<name>Maximal value</name> defines limit when <reference>interval mode</reference> is being "
     "used."},
    {"Depth", "",
     "<name>Depth</name> defines modulation range, size of the interval from which the values are "
     "used. Higher depth causes higher modulation and more audible effect."},
    {"Invert", "",
     "<name>Invert</name> checkbox inverts the modulator shape, so minimum becomes maximum etc."},
    {"UseFirstRange", "",
     "<name>Use first parameter's range</name> makes the parameter use the same range as the first "
     "parameter in the list. This is often useful if want to control the range somehow and apply "
     "the range to multiple parameters."},
    {"Shape", "",
     "<name>Shape graph</name> lets you tweak the shape of the curve used to control selected "
     "parameter. X axis shows the original values, Y axis defines the results. Note that this "
     "takes some CPU, therefore you have to enable it using the <img icon=enable> button in the "
     "caption."},
    {"Interpolate", "",
     "<name>Interpolate values</name> controls if the parameter value will be interpolated between "
     "banks or if it will take the value from the nearest bank. For example, when bank A contains "
     "value 0% for the parameter and bank B contains 100% and you set the multiparameter to 30%, "
     "then when interpolation is enabled, 30% is selected for that parameter, when the "
     "interpolation is disabled, the nearest value, 0%, is selected."},
    {"Banks", "panel",
     "<name>Bank control panel</name> contains tools to access the banks between which the "
     "multiparameter is interpolating. The multiparameter stores parameter values for each bank. "
     "Here you can load and save these values. By clicking the <reference><img icon=save> "
     "button</reference> button you overwrite a bank's settings. Typical approach to define the "
     "multiparameter's behaviour is to set the number of banks, then go to the plugin editor, set "
     "all associated parameters to the values you'd like to have in bank A and click the save "
     "button for bank A, then modify the parameters to whatever you want in bank B and click the "
     "save button for bank B, etc. If you want to change say bank C, you for click the "
     "<reference><img icon=load> button</reference> for bank C, which restores all parameter "
     "values for that bank, then change whatever you need and resave the settings."},
    {"Banks", "tracker",
     "<name>Number of banks</name> controls the number of settings the multiparameter stores for "
     "all parameters. By changing multiparameter value all associated parameters are then modified "
     "according to these settings. Note that when you change number of banks, multiparameter will "
     "behave differently, because the multiparameter's range from 0% to 100% will be distributed "
     "between a different number of presets, hence if you automated the multiparameter value in "
     "your host for example, this is usually not desired."},
    {"SortUp", "",
     "<name><img icon=up> Sort banks button</name> reorders the banks so that values of selected "
     "parameters are increasing."},
    {"SortDown", "",
     "<name><img icon=down> Sort banks button</name> reorders the banks so that values of selected "
     "parameters are decreasing."},
    {"Reverse", "",
     "<name>Reverse button</name> reverses the order of banks, so that the first bank contains "
     "values of the previously last one and vice versa."},
    {"Auto-gain", "",
     "<name>Auto-gain button</name> automatically sets up main plugin gain to ensure all banks "
     "provide similar output loudness. To use it, ensure the main gain parameter is attached to "
     "the multiparameter, enable playback of your sound material and press this button. It will "
     "take several seconds to complete depending on number of banks you use."},
    {"Load", "",
     "<name><img icon=load> button</name> loads the bank settings by settings all associated "
     "parameters to the values in particular bank."},
    {"Save", "",
     "<name><img icon=save> button</name> saves the bank settings by storing current values of all "
     "associated parameters into the particular bank."},
    {"Random", "", "<name>R button</name> loads random settings to the bank."},
    {"Process", "",
     "<name><img icon=Process> button</name> provides some additional options related to the "
     "bank."},
};

TEST_F(MultiParameterEditorTest, WindowControlsAndHelpTexts)
{
    // Set before Open(), because the window picks its value controls by the editor mode while it
    // is built: 0 gives sliders, and the next test shows knobs with 1.
    Adapter().editorMode = 0;
    // The window's help is read from this file under the redirected home folder, so it has to be
    // there before the window is made.
    folder.Write("home/.local/share/Korvanta/Data/Doc/FMultiParameter.txt",
                 "<name>Multiparameter editor</name> shapes a multiparameter.");
    YGetModuleInstance();
    // Index 2 is the third multiparameter. The name and the caption count from one, hence the 3 in
    // both, while GetProperty(0) keeps the index itself.
    MultiParameterEditor& window = Open(2);
    EXPECT_EQ(Ascii(window.GetHelp()),
              "<name>Multiparameter editor</name> shapes a multiparameter.");
    EXPECT_EQ(Ascii(window.GetName()), "MultiParameterEditor3");
    EXPECT_EQ(Ascii(window.GetCaption()), "Multiparameter 3");
    EXPECT_EQ(window.GetMinimalClientSize().width, 700);
    EXPECT_FALSE(window.Flags().SaveSubControlState());
    EXPECT_EQ(window.GetProperty(0), 2);
    EXPECT_EQ(&window.GetMultiParameter(), &adapter->multiParameters[2]);
    ASSERT_EQ(window.GetCaptionButtons().Count(), 2);
    EXPECT_EQ(Ascii(window.GetCaptionButtons()[0]->name), "Copy");
    EXPECT_EQ(window.GetCaptionButtons()[0]->icon, YStdIconClipboardCopy);
    EXPECT_EQ(Ascii(window.GetCaptionButtons()[1]->name), "Paste");
    EXPECT_EQ(window.GetCaptionButtons()[1]->icon, YStdIconClipboardPaste);
    EXPECT_EQ(window.GetClientControl(), window.GetParametersPanel());
    EXPECT_EQ(Ascii(window.GetParametersPanel()->GetName()), "MultiParamParameters");
    EXPECT_EQ(window.GetParametersPanel()->GetMinimalClientSize().width, 150);
    EXPECT_EQ(window.GetTargetList()->GetMinimalClientSize().width, 250);
    EXPECT_TRUE(window.GetTargetList()->HasFlag(YStringListBox::ItemChecks));
    EXPECT_EQ(window.GetAddButton()->GetParent(), window.GetTargetList());
    EXPECT_EQ(window.GetDeleteButton()->GetParent(), window.GetTargetList());
    EXPECT_EQ(window.GetAutoGainButton(), nullptr) << "the test effect has no output gain";
    EXPECT_NE(Find(&window, "global"), nullptr);

    for (const auto& row : HelpTexts)
    {
        YControl* control = nullptr;
        const std::string kind = row.kind;
        // The two controls named Banks have different helps, so the row's kind decides which of
        // them is searched for.
        if (kind == "panel")
            control = Find(&window, row.control, Is<YPanel>);
        else if (kind == "tracker")
            control = Find(&window, row.control, Is<YTracker>);
        else
            control = Find(&window, row.control);
        // Skipped before the null check: with no output gain there is no such control, and the
        // next test compares its help.
        if (std::string(row.control) == "Auto-gain")
            continue; // only with an output gain, below
        ASSERT_NE(control, nullptr) << row.control;
        EXPECT_EQ(Ascii(control->GetHelp()), row.help) << row.control;
    }
    EXPECT_TRUE(Find(&window, "Info")->GetHelp().IsEmpty());

    // The three value controls of the editor mode (sliders here), tagged 0 to 2.
    for (int32_t k = 0; k < 3; ++k)
    {
        YControlValue* control = window.GetValueControl(k);
        ASSERT_NE(control, nullptr);
        EXPECT_NE(dynamic_cast<YTracker*>(control), nullptr);
        // The number under this key tells the three apart: 0 is the value, 1 the maximal value and
        // 2 the depth, in the order the other tests rely on.
        EXPECT_EQ(control->GetProperty(MultiParameterEditor::ValueControlKey), k);
    }
    EXPECT_EQ(Ascii(window.GetShapeEnabledButton()->name), "ShapeEnabled");
    EXPECT_EQ(window.GetShapeEnabledButton()->icon, YStdIconEnable);

    // 32 bank columns "1" to "32", each with its indicator and four tagged buttons; only the
    // first column's buttons go into the generated documentation.
    EXPECT_EQ(window.GetSortButton(false)->GetProperty(0), 0);
    // The argument asks for the descending button; its property 0 holds the same choice as a
    // number, 0 for ascending and 1 for descending.
    EXPECT_EQ(window.GetSortButton(true)->GetProperty(0), 1);
    for (int32_t b = 0; b < MultiParameterEditor::BankColumnCount; ++b)
    {
        YControl* column = window.GetBankColumn(b);
        EXPECT_EQ(Ascii(column->GetName()), std::to_string(b + 1));
        EXPECT_EQ(column->GetParent(), window.GetScroller()->content);
        EXPECT_EQ(Ascii(window.GetBankIndicator(b)->GetName()), std::to_string(b + 1));
        for (int32_t k = 0; k < 4; ++k)
        {
            // The number k is the button's place in the column: 0 is Load, 2 is Random and 3 opens
            // the process menu.
            YButton* button = window.GetBankButton(b, k);
            EXPECT_EQ(button->GetParent(), column);
            // Every button of a column carries the bank's index, not the button's kind, so that a
            // shared handler can tell which bank was meant.
            EXPECT_EQ(button->GetProperty(0), b);
            EXPECT_EQ(button->Flags().Documented(), b == 0);
        }
    }
}

TEST_F(MultiParameterEditorTest, KnobModeAndAutoGainWithAnOutputGain)
{
    // The first call of the test, so the gain parameter is really made; the mode 1 then gives
    // knobs instead of sliders.
    Adapter(true).editorMode = 1;
    MultiParameterEditor& window = Open();
    ASSERT_NE(window.GetAutoGainButton(), nullptr);
    EXPECT_EQ(Ascii(window.GetAutoGainButton()->GetName()), "Auto-gain");
    EXPECT_EQ(window.GetAutoGainButton()->GetProperty(0), 1);
    for (const auto& row : HelpTexts)
    {
        // Just the row the previous test had to leave out is compared here.
        if (std::string(row.control) == "Auto-gain")
        {
            EXPECT_EQ(Ascii(window.GetAutoGainButton()->GetHelp()), row.help);
        }
    }
    for (int32_t k = 0; k < 3; ++k)
        EXPECT_NE(dynamic_cast<YKnob*>(window.GetValueControl(k)), nullptr);
    // Record 4 is the gain, after A to D at 0 to 3. It starts at 0 and has to stay there while the
    // window is built.
    EXPECT_DOUBLE_EQ(adapter->effect->parameters.records[4].floating.value, 0.0)
        << "asking for the output gain changes nothing";
}

// The indicators of the banks around the position: (B - 1) x split between two neighbours.
TEST_F(MultiParameterEditorTest, BankIndicatorsFollowThePosition)
{
    Adapter();
    SetTargets({0});
    Multi().Mode = YMultiParameterModeBanks;
    MultiParameterEditor& window = Open();
    const struct
    {
        int32_t banks;
        double x;
        // One alpha per bank. Four banks at 0.5 give 3 x 0.5 = 1.5, so banks 1 and 2 share 255 as
        // 127 and 128. Five banks at 0.3 give 4 x 0.3 = 1.2: bank 1 gets 0.8 x 255 = 204 and bank
        // 2 the remaining 51. Positions outside 0 to 1 light the nearest end.
        std::vector<int32_t> intensities;
    } cases[] = {
        {4, 0.5, {0, 127, 128, 0}},
        {4, 0.0, {255, 0, 0, 0}},
        {4, 1.0, {0, 0, 0, 255}},
        {5, 0.3, {0, 204, 51, 0, 0}},
        {4, 1.5, {0, 0, 0, 255}},
        {4, -0.2, {255, 0, 0, 0}},
        {32, 1.0,
         []
         {
             // At position 1 the last of the 32 banks is lit alone; there is no further neighbour
             // to share with.
             std::vector<int32_t> v(32, 0);
             v[31] = 255;
             return v;
         }()},
    };
    for (const auto& c : cases)
    {
        Multi().BankCount = c.banks;
        Multi().valueRecord.floating.value = c.x;
        // The count and the position were written directly into the multiparameter, so the window
        // has to be told to read them.
        window.UpdateBankIndicators();
        EXPECT_EQ(Intensities(c.banks), c.intensities) << c.banks << " banks at " << c.x;
    }

    // Only the indicators whose intensity changes are painted again.
    Multi().BankCount = 4;
    Multi().valueRecord.floating.value = 0.5;
    window.UpdateLayout();
    SettleAndDispatch();
    // Cleared after the layout has been settled and painted, so that the list holds just what the
    // next change paints.
    style.drawn.clear();
    // Three steps x 0.6 is 1.8: bank 1 falls to 51 and bank 2 rises to 204, while banks 0 and 3
    // stay at 0 and need no painting.
    Multi().valueRecord.floating.value = 0.6;
    window.UpdateBankIndicators();
    SettleAndDispatch();
    std::vector<std::string> painted;
    for (const FlatStyle::Drawn& drawn : style.drawn)
    {
        for (int32_t b = 0; b < 4; ++b)
        {
            // An indicator can draw several times in one painting; repeats that follow each other
            // are taken as one entry.
            if (drawn.control == window.GetBankIndicator(b) &&
                (painted.empty() || painted.back() != std::to_string(b)))
                painted.push_back(std::to_string(b));
        }
    }
    EXPECT_EQ(painted, (std::vector<std::string>{"1", "2"}));
}

// The Normal page's controls for the selected target: the first target always has its own
// range, a later one only without UseFirstRange; Interval uses the maximal value instead of
// the depth.
TEST_F(MultiParameterEditorTest, EnablingFollowsTheSelectedTarget)
{
    Adapter();
    SetTargets({0, 1});
    MultiParameterEditor& window = Open();
    const struct
    {
        int32_t selected;
        bool useFirstRange;
        YRangeMode mode;
        // The expected state of each control, in the order in which they are checked below.
        bool value, maxValue, depth, rangeMode, useFirst;
    } cases[] = {
        {0, false, YRangeModeUpAndDown, true, false, true, true, false},
        {0, true, YRangeModeInterval, true, true, false, true, false},
        {1, false, YRangeModeUpAndDown, true, false, true, true, true},
        {1, false, YRangeModeInterval, true, true, false, true, true},
        {1, true, YRangeModeUpAndDown, false, false, false, false, true},
        {1, true, YRangeModeInterval, false, false, false, false, true},
    };
    for (const auto& c : cases)
    {
        Target& target = *Multi().targets[c.selected];
        target.UseFirstRange = c.useFirstRange;
        target.RangeMode = c.mode;
        // The row is set with false and the handler is called by hand, which also makes the window
        // read the fields changed just above when the same row stays selected. Other tests pass
        // true and let the dispatch bring the change.
        window.GetTargetList()->SetCurrentIndex(c.selected, false);
        window.OnSelectionChanged(YOnNotifyParams{});
        EXPECT_EQ(window.GetSelectedTarget(), c.selected);
        const std::string at = std::to_string(c.selected) + " " + std::to_string(c.useFirstRange) +
                               " " + std::to_string(c.mode);
        // The second row has UseFirstRange on for target 0 and still expects an enabled value: the
        // first target has no earlier range to borrow. For target 1 the same flag disables the
        // range controls but not the check box itself, or it could not be switched off again.
        EXPECT_EQ(window.GetValueControl(0)->IsEnabled(), c.value) << at;
        EXPECT_EQ(window.GetValueControl(1)->IsEnabled(), c.maxValue) << at;
        EXPECT_EQ(window.GetValueControl(2)->IsEnabled(), c.depth) << at;
        EXPECT_EQ(window.GetRangeModeSwitcher()->IsEnabled(), c.rangeMode) << at;
        EXPECT_EQ(window.GetUseFirstRangeCheckBox()->IsEnabled(), c.useFirst) << at;
    }
}

// The controls edit the selected target in place: choosing a row by the mouse rebinds them.
TEST_F(MultiParameterEditorTest, ControlsAreBoundToTheSelectedTarget)
{
    Adapter();
    SetTargets({0, 1, 2}, [](int32_t t, int32_t b) { return 0.1f * t + 0.01f * b; });
    // Differs from the 0.5 of the other targets, so a control left bound to the first target would
    // be noticed.
    Multi().targets[1]->valueRecord.floating.value = 0.25;
    MultiParameterEditor& window = Open();
    // The texts are parameter IDs, in the order of the targets.
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{Id(0), Id(1), Id(2)}));
    EXPECT_EQ(Ascii(window.GetParameterButton()->GetContent().GetText()), Id(0));

    // Passing true makes the list report the change; the controls are rebound when the report is
    // dispatched.
    window.GetTargetList()->SetCurrentIndex(1, true);
    SettleAndDispatch();
    EXPECT_EQ(window.GetSelectedTarget(), 1);
    EXPECT_EQ(Ascii(window.GetParameterButton()->GetContent().GetText()), Id(1));
    window.GetValueControl(0)->SetFraction(0.75, false);
    // The control writes straight into the selected target's record. Target 0, shown a moment ago,
    // keeps its 0.5.
    EXPECT_DOUBLE_EQ(Multi().targets[1]->valueRecord.floating.value, 0.75);
    EXPECT_DOUBLE_EQ(Multi().targets[0]->valueRecord.floating.value, 0.5);
    window.GetInvertCheckBox()->Toggle();
    EXPECT_TRUE(Multi().targets[1]->Invert);
    EXPECT_FALSE(Multi().targets[0]->Invert);

    // Every target has a value button in each of the 32 columns, bound to its bank value.
    for (int32_t b : {0, 7, 31})
    {
        YControl* column = window.GetBankValueColumn(b);
        ASSERT_EQ(column->GetChildCount(), 3);
        // Child 2 belongs to the third target, whose bank values are 0.2 + 0.01 x bank: 0.27 in
        // column 7 and 0.51 in column 31.
        auto* button = dynamic_cast<YValueButton*>(column->GetChild(2));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(Ascii(button->GetName()), std::to_string(b));
        EXPECT_NEAR(button->GetValue()->Get01(), 0.2 + 0.01 * b, 1e-6);
    }
    // An item's check box switches its target.
    window.GetTargetList()->SetItemCheck(2, 0, true);
    SettleAndDispatch();
    // Switching acts on the target of the row, not on the selected one, which is still target 1.
    EXPECT_FALSE(Multi().targets[2]->Enabled);
    EXPECT_TRUE(Multi().targets[1]->Enabled);
}

TEST_F(MultiParameterEditorTest, DeletingTheFirstTargetKeepsItsObjectWithTheSecondsData)
{
    Adapter();
    SetTargets({0, 1, 2}, [](int32_t t, int32_t b) { return 0.2f * t + 0.001f * b; });
    Multi().targets[1]->Interpolate = false;
    // Together with Interpolate and the bank values this shows that the whole content of the
    // second target moves, not just its parameter.
    Multi().targets[1]->valueRecord.floating.value = 0.3;
    // Kept to show that the first target object survives: it takes over the second target's data
    // instead of being replaced by the second object.
    Target* first = Multi().targets[0];
    MultiParameterEditor& window = Open();
    // The window opens with row 0 selected, so the button deletes the first target.
    ClickOn(*window.GetDeleteButton());
    ASSERT_EQ(Multi().targets.Count(), 2);
    EXPECT_EQ(Multi().targets[0], first) << "the first target object stays";
    EXPECT_EQ(first->parameterIndex, parameters[1]);
    EXPECT_FALSE(first->Interpolate);
    EXPECT_DOUBLE_EQ(first->valueRecord.floating.value, 0.3);
    for (int32_t b = 0; b < Target::BankValueCount; ++b)
        EXPECT_FLOAT_EQ(first->bankValues[b], 0.2f + 0.001f * b);
    // The former third target moves up unchanged and closes the gap.
    EXPECT_EQ(Multi().targets[1]->parameterIndex, parameters[2]);
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{Id(1), Id(2)}));
    EXPECT_EQ(Multi().enabledRecord.onOff.value, 0) << "restored to what it was";
}

TEST_F(MultiParameterEditorTest, DeletingTheSelectedLastTargetSelectsTheNewLast)
{
    Adapter();
    SetTargets({0, 1, 2});
    // The counterpart of the previous test, where the record was 0. With 0 there and 1 here, the
    // deletion has to put back the value it found; switching to a fixed one would fail in one of
    // the two.
    Multi().enabledRecord.onOff.value = 1;
    MultiParameterEditor& window = Open();
    window.GetTargetList()->SetCurrentIndex(2, true);
    SettleAndDispatch();
    ClickOn(*window.GetDeleteButton());
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{Id(0), Id(1)}));
    // Index 2 no longer exists after the deletion, so the selection falls back to the last one
    // left, 1, and the controls follow it.
    EXPECT_EQ(window.GetSelectedTarget(), 1);
    EXPECT_EQ(window.GetTargetList()->current, 1);
    EXPECT_EQ(Ascii(window.GetParameterButton()->GetContent().GetText()), Id(1));
    EXPECT_EQ(Multi().enabledRecord.onOff.value, 1);
}

// A preset loaded while the window is open keeps the target objects there are and drops the
// surplus ones: the window's next actualisation shows the loaded targets afresh, never one
// that went (the sanitizers would see a freed target read).
TEST_F(MultiParameterEditorTest, ALoadWithFewerTargetsShowsTheLoadedOnesAfresh)
{
    Adapter();
    SetTargets({3});
    YXMLItem one("preset");
    // A 1 in the first field makes StoreSettings() write into the item; the 0 further down makes
    // it read from it.
    YPluginStoreContext saving{1, &one};
    adapter->StoreSettings(saving);
    // Replaces the targets after the one-target preset was stored, so loading it has to drop two.
    SetTargets({0, 1, 2});
    Target* first = Multi().targets[0];
    MultiParameterEditor& window = Open();
    window.GetTargetList()->SetCurrentIndex(2, true);
    SettleAndDispatch();
    // The selected row is one of those the load will remove, which is the case that could leave
    // the window on a target that is gone.
    ASSERT_EQ(window.GetSelectedTarget(), 2);

    YPluginStoreContext loading{0, &one};
    adapter->StoreSettings(loading);
    ASSERT_EQ(Multi().targets.Count(), 1);
    EXPECT_EQ(Multi().targets[0], first) << "the first target object stays";
    EXPECT_EQ(first->parameterIndex, parameters[3]);
    // Between the load and this call the window still has its old selection 2, while the
    // multiparameter has a single target. The call rebuilds the list and moves the selection to 0.
    window.Actualise();
    SettleAndDispatch();
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{Id(3)}));
    EXPECT_EQ(window.GetSelectedTarget(), 0);
    EXPECT_EQ(Ascii(window.GetParameterButton()->GetContent().GetText()), Id(3));
}

TEST_F(MultiParameterEditorTest, TheOnlyTargetIsNotDeleted)
{
    Adapter();
    SetTargets({3});
    Target* only = Multi().targets[0];
    MultiParameterEditor& window = Open();
    // With one target left the deletion is refused with a message and nothing is changed; the
    // target object, its parameter and the shown list are checked for that.
    ClickOn(*window.GetDeleteButton());
    EXPECT_EQ(s_messages, (std::vector<std::string>{
                              "There must be at least one parameter for each modulator."}));
    ASSERT_EQ(Multi().targets.Count(), 1);
    EXPECT_EQ(Multi().targets[0], only);
    EXPECT_EQ(only->parameterIndex, parameters[3]);
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{Id(3)}));
}

// A cancelled selector changes nothing and takes no lock: another thread holding the global
// lock meanwhile does not hold the command up.
TEST_F(MultiParameterEditorTest, AddingWithACancelledSelectorChangesNothing)
{
    Adapter();
    SetTargets({0, 1});
    MultiParameterEditor& window = Open();
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    // Takes the global lock and keeps it until the command has returned.
    std::thread holder(
        [&]
        {
            YHeldPluginLock lock(YGlobalPluginLock());
            held = true;
            while (!release)
                std::this_thread::yield();
        });
    // Waits until the lock is surely held, so the command below cannot slip through before it.
    while (!held)
        std::this_thread::yield();
    s_choose = [](int32_t) { return -1; };
    // The lock is released after this call returns. If the cancelled command waited for the lock,
    // the call would not come back and the test would hang here.
    window.OnAddParameter(YOnClickParams{});
    release = true;
    holder.join();
    // Adding offers index 0 as the preselected parameter, whereas choosing a parameter for an
    // existing target offers the one it has.
    EXPECT_EQ(s_preselected, (std::vector<int32_t>{0}));
    EXPECT_EQ(Multi().targets.Count(), 2);
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{Id(0), Id(1)}));
}

TEST_F(MultiParameterEditorTest, AddingInsertsAfterTheSelectedTargetAndSelectsIt)
{
    Adapter();
    SetTargets({0, 1});
    MultiParameterEditor& window = Open();
    // The selector's answer is an adapter index, so the short number 3 has to go through
    // parameters.
    s_choose = [this](int32_t) { return parameters[3]; };
    ClickOn(*window.GetAddButton());
    // Row 0 was selected, so D lands at row 1, between A and B, and not at the end.
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{Id(0), Id(3), Id(1)}));
    EXPECT_EQ(window.GetSelectedTarget(), 1);
    const Target& added = *Multi().targets[1];
    EXPECT_TRUE(added.Interpolate);
    // A new target starts with 0.5 in the full array of bank values, also past the current number
    // of banks.
    for (float v : added.bankValues)
        EXPECT_EQ(v, 0.5f);
    // The rebuilt value buttons of the shown window are laid out one below the other.
    Multi().Mode = YMultiParameterModeBanks;
    window.UpdateLayout();
    SettleAndDispatch();
    YControl* values = window.GetBankValueColumn(0);
    // The column has one value button for each target; the two former ones and the added one make
    // three.
    ASSERT_EQ(values->GetChildCount(), 3);
    for (int32_t i = 0; i < 3; ++i)
    {
        const YControl* button = values->GetChild(i);
        // A rebuilt button that was left out of the layout would keep a size near zero.
        EXPECT_GT(button->GetCurrentSize().width, 4) << i;
        EXPECT_GT(button->GetCurrentSize().height, 4) << i;
        if (i == 0)
            continue;
        const YControl* above = values->GetChild(i - 1);
        // Each button has to start at or below the lower edge of the one above it; buttons left on
        // the same spot would fail.
        EXPECT_GE(button->GetOrigin().y, above->GetOrigin().y + above->GetCurrentSize().height);
    }

    // Choosing another parameter for the selected target.
    s_choose = [this](int32_t) { return parameters[2]; };
    // Replaces the parameter of the selected target in place: index, ID and list text change while
    // the number of targets stays 3.
    window.OnParameterClick(YOnClickParams{});
    EXPECT_EQ(s_preselected.back(), parameters[3]);
    EXPECT_EQ(Multi().targets[1]->parameterIndex, parameters[2]);
    EXPECT_EQ(Ascii(Multi().targets[1]->parameterName), Id(2));
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{Id(0), Id(2), Id(1)}));
}

// Sorting reorders whole banks by the selected target's values; the others move along.
TEST_F(MultiParameterEditorTest, SortingOrdersBanksByTheSelectedTarget)
{
    Adapter();
    // Sort keys of the second target, unsorted on purpose. The first target holds 0.01 x the
    // bank's number, so its values show where each bank went.
    const std::vector<float> keys{0.4f, 0.1f, 0.9f, 0.3f, 0.7f};
    SetTargets({0, 1}, [&](int32_t t, int32_t b)
               { return b < 5 ? (t == 1 ? keys[size_t(b)] : 0.01f * b) : 0.5f; });
    Multi().Mode = YMultiParameterModeBanks;
    Multi().BankCount = 5;
    MultiParameterEditor& window = Open();
    // The second target is selected because its values are to decide the order; with row 0 the
    // banks would already be ascending.
    window.GetTargetList()->SetCurrentIndex(1, true);
    SettleAndDispatch();

    // Ascending: the keys 0.1, 0.3, 0.4, 0.7 and 0.9 come from banks 1, 3, 0, 4 and 2, so the
    // first target then reads 0.01, 0.03, 0, 0.04, 0.02.
    ClickOn(*window.GetSortButton(false));
    EXPECT_EQ(Banks(1, 5), (std::vector<float>{0.1f, 0.3f, 0.4f, 0.7f, 0.9f}));
    EXPECT_EQ(Banks(0, 5), (std::vector<float>{0.01f, 0.03f, 0.0f, 0.04f, 0.02f}));
    EXPECT_EQ(Multi().targets[1]->bankValues[5], 0.5f) << "banks past the count stay";

    ClickOn(*window.GetSortButton(true));
    EXPECT_EQ(Banks(1, 5), (std::vector<float>{0.9f, 0.7f, 0.4f, 0.3f, 0.1f}));
    EXPECT_EQ(Banks(0, 5), (std::vector<float>{0.02f, 0.04f, 0.0f, 0.03f, 0.01f}));
    // The shown values follow.
    auto* shown = dynamic_cast<YValueButton*>(window.GetBankValueColumn(0)->GetChild(1));
    ASSERT_NE(shown, nullptr);
    // The first column now shows the largest key of the second target, so the value buttons were
    // refreshed after the sort.
    EXPECT_NEAR(shown->GetValue()->Get01(), 0.9, 1e-6);
}

TEST_F(MultiParameterEditorTest, ProcessMenuOffersEveryOtherBank)
{
    Adapter();
    SetTargets({0});
    Multi().Mode = YMultiParameterModeBanks;
    Multi().BankCount = 4;
    MultiParameterEditor& window = Open();
    // Button 3 in the column of bank 2 opens the process menu for that bank.
    ClickOn(*window.GetBankButton(2, 3));
    EXPECT_EQ(window.GetProcessedBank(), 2);
    YMenu* menu = window.GetProcessMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Ascii(menu->GetName()), "PresetProcessMenu");
    ASSERT_EQ(menu->GetCount(), 4);
    for (int32_t k = 0; k < 4; ++k)
    {
        const std::string text = ShownText(*menu->GetItem(k));
        const std::string wanted = "Move to bank " + std::to_string(k + 1);
        EXPECT_NE(text.find(wanted), std::string::npos) << text;
        // The wanted text has to stand at the very end, so something may precede it but no further
        // digit may follow it.
        EXPECT_EQ(text.size() - text.find(wanted), wanted.size()) << text;
        // The tag holds the destination bank counted from zero, while the text counts from one.
        EXPECT_EQ(menu->GetItem(k)->tag, k);
        // Moving a bank to its own place makes no sense, so that entry is there but disabled; the
        // tags and positions of the others stay regular.
        EXPECT_EQ(menu->GetItem(k)->IsEnabled(), k != 2);
    }
    // The token can be asked after its menu is gone, which the plain pointer could not.
    const YLivenessToken first = menu->GetLivenessToken();
    window.ShowBankMenu(0);
    EXPECT_FALSE(first.IsAlive()) << "a new menu replaces the old one";
    // The new menu belongs to bank 0, so now the first entry is the disabled one.
    EXPECT_FALSE(window.GetProcessMenu()->GetItem(0)->IsEnabled());
}

// Changing a value of one of the first four targets tells the host that target's record; a
// later target has no host record.
TEST_F(MultiParameterEditorTest, ValueChangesSendAutomationForTheFirstFourTargets)
{
    Adapter();
    // Five targets, one more than the host has records for; the fifth uses parameter A again.
    SetTargets({0, 1, 2, 3, 0});
    MultiParameterEditor& window = Open();
    for (int32_t t = 0; t < 5; ++t)
    {
        window.GetTargetList()->SetCurrentIndex(t, true);
        SettleAndDispatch();
        ASSERT_EQ(window.GetSelectedTarget(), t);
        for (int32_t k = 0; k < 3; ++k)
        {
            // Cleared after the selection has been dispatched, so that what is counted below comes
            // from the one value change.
            host.automation.clear();
            // The range mode can leave the maximal value or the depth disabled; enabling it by
            // hand lets each of the three be tried on each target.
            window.GetValueControl(k)->Enable(true);
            // Gives a different number for each pair, such as 0.2 + 0.2 + 0.03 = 0.43 for target 3
            // and depth, so a report cannot be mistaken for one of another control.
            window.GetValueControl(k)->SetFraction(0.2 + 0.1 * k + 0.01 * t, false);
            SettleAndDispatch();
            // Target 4 has no row of its own in the table; the limit keeps the index valid, and
            // the record is not used in that case.
            YPluginParameterRecord* record = Multi().editTable[std::min(t, 3)][k];
            ParameterBaseCustom* custom = YGetCustomAdapter(*record);
            if (t >= 4)
            {
                EXPECT_TRUE(host.automation.empty()) << t << " " << k;
                continue;
            }
            ASSERT_NE(custom, nullptr);
            // Exactly one report: a change sent twice would fail as well.
            ASSERT_EQ(host.automation.size(), 1u) << t << " " << k;
            EXPECT_NEAR(host.automation[0].second, 0.2 + 0.1 * k + 0.01 * t, 1e-9) << t << " " << k;
        }
    }
}

// The random bank takes the parameters after random settings; everything else is as before.
TEST_F(MultiParameterEditorTest, RandomBankKeepsTheSettingsAndTheRestOfTheMultiParameter)
{
    Adapter();
    SetTargets({0, 1}, [](int32_t t, int32_t b) { return 0.1f + 0.1f * t + 0.01f * b; });
    Multi().Mode = YMultiParameterModeBanks;
    Multi().BankCount = 5;
    Multi().Name = YString::FromLiteral("Morph");
    // C is no target, but the plain random settings below move it to 0.6. Its return to 0.125
    // shows that the settings are restored afterwards.
    adapter->SetParameter(parameters[2], 0.125, false);
    adapter->smartAnswer = 0;
    // The smart pass moves A and the plain pass moves B, so bank 3 shows whether the values were
    // taken after both.
    adapter->smartValues = {{parameters[0], 0.9}};
    adapter->plainValues = {{parameters[1], 0.8}, {parameters[2], 0.6}};
    MultiParameterEditor& window = Open();
    YXMLItem before("MultiParameter");
    // Stored before the command, to be compared with the state after it once the expected changes
    // are undone.
    Multi().Store(before, false);
    const double position = Multi().valueRecord.floating.value;

    // Button 2 of a column is Random, here for bank 3.
    ClickOn(*window.GetBankButton(3, 2));
    EXPECT_EQ(adapter->log, (std::vector<std::string>{"smart", "plain 1.000000"}));
    EXPECT_FLOAT_EQ(Multi().targets[0]->bankValues[3], 0.9f);
    EXPECT_FLOAT_EQ(Multi().targets[1]->bankValues[3], 0.8f);
    // The position moves to the filled bank: with 5 banks, bank 3 lies at 3 / 4 = 0.75.
    EXPECT_DOUBLE_EQ(Multi().valueRecord.floating.value, 0.75);
    // The settings came back, then the multiparameter set its targets to bank 3.
    EXPECT_NEAR(adapter->GetParameter(parameters[2]), 0.125, 1e-9);
    // A stands at 0.9 because the multiparameter, now at bank 3, drives its targets; the restored
    // settings alone would not give this value.
    EXPECT_NEAR(adapter->GetParameter(parameters[0]), 0.9, 1e-6);
    // The window shows the targets the multiparameter holds now, the new bank among them.
    auto* shown = dynamic_cast<YValueButton*>(window.GetBankValueColumn(3)->GetChild(1));
    ASSERT_NE(shown, nullptr);
    EXPECT_NEAR(shown->GetValue()->Get01(), 0.8, 1e-6);
    // Writing through the control shows that it is bound to the target the multiparameter holds
    // now, even if the command replaced the target objects.
    window.GetValueControl(0)->SetFraction(0.375, false);
    EXPECT_DOUBLE_EQ(Multi().targets[0]->valueRecord.floating.value, 0.375);
    window.RepaintNow();
    SettleAndDispatch();
    // Puts back the 0.5 the control has just overwritten, so that the comparison below sees no
    // difference from it.
    Multi().targets[0]->valueRecord.floating.value = 0.5;

    // Apart from bank 3 and the position, the multiparameter is as it was.
    Multi().targets[0]->bankValues[3] = 0.13f;
    Multi().targets[1]->bankValues[3] = 0.23f;
    Multi().valueRecord.floating.value = position;
    YXMLItem after("MultiParameter");
    Multi().Store(after, false);
    EXPECT_EQ(DumpSettings(after), DumpSettings(before));
    EXPECT_EQ(Ascii(Multi().Name), "Morph");

    // A smart answer whose draw divides it makes no plain settings; 65536 never divides a
    // draw below it.
    adapter->log.clear();
    adapter->smartAnswer = 65536;
    // Called directly with the log cleared before it, so just this run's calls are compared.
    window.RandomBank(1);
    EXPECT_EQ(adapter->log, (std::vector<std::string>{"smart"}));
}

// A multiparameter without targets: the controls stay on the window's own values, disabled;
// delete does nothing, add makes the first target.
TEST_F(MultiParameterEditorTest, WithoutTargetsTheControlsAreDisabledAndAddWorks)
{
    Adapter();
    // SetTargets() keeps at least one target, so the list is emptied directly, before the window
    // is built.
    while (!Multi().targets.IsEmpty())
        Multi().targets.RemoveAt(0);
    MultiParameterEditor& window = Open();
    EXPECT_TRUE(ListTexts().empty());
    for (int32_t k = 0; k < 3; ++k)
        EXPECT_FALSE(window.GetValueControl(k)->IsEnabled()) << k;
    EXPECT_FALSE(window.GetRangeModeSwitcher()->IsEnabled());
    EXPECT_FALSE(window.GetUseFirstRangeCheckBox()->IsEnabled());
    EXPECT_FALSE(window.GetShapeEditor()->IsEnabled());
    // There is no target to write to; the value goes into the window's own object and leaves the
    // multiparameter alone.
    window.GetValueControl(0)->SetFraction(0.9, false);
    // With no target at all the deletion ends silently, unlike the deletion of the last one, which
    // shows a message. No message may come from the two calls after it either.
    window.OnDeleteParameter(YOnClickParams{});
    window.OnSelectParameter(YOnNotifyParams{});
    window.SortBanks(false);
    EXPECT_TRUE(s_messages.empty());
    EXPECT_TRUE(Multi().targets.IsEmpty());

    s_choose = [this](int32_t) { return parameters[1]; };
    window.OnAddParameter(YOnClickParams{});
    // There is no selected row to insert after, so the new target becomes number 0 and is
    // selected.
    ASSERT_EQ(Multi().targets.Count(), 1);
    EXPECT_EQ(window.GetSelectedTarget(), 0);
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{Id(1)}));
    EXPECT_TRUE(window.GetValueControl(0)->IsEnabled());
    // The controls have to leave the window's own values and be bound to the new target; before
    // that this change would have been lost.
    window.GetValueControl(0)->SetFraction(0.25, false);
    EXPECT_DOUBLE_EQ(Multi().targets[0]->valueRecord.floating.value, 0.25);
}

// Typed values go through the target parameter's texts; a text that gives no number leaves
// the value as it was.
TEST_F(MultiParameterEditorTest, TypedValuesUseTheParametersTexts)
{
    Adapter();
    SetTargets({0});
    Multi().targets[0]->valueRecord.floating.value = 0.25;
    Multi().targets[0]->bankValues[2] = 0.75f;
    MultiParameterEditor& window = Open();
    // The value object behind the slider turns the number into the target parameter's text and
    // back, through the adapter.
    YValue* value = window.GetValueControl(0)->GetValue();
    const std::string shown = Ascii(adapter->GetParameterValueNameFrom01(parameters[0], 0.25));
    EXPECT_EQ(Ascii(value->GetDisplayText()), shown);
    // The text for 0.5 comes from the adapter itself, so the test does not depend on how the
    // parameter writes its numbers.
    value->SetFromDisplayText(adapter->GetParameterValueNameFrom01(parameters[0], 0.5));
    EXPECT_NEAR(Multi().targets[0]->valueRecord.floating.value, 0.5, 1e-6);
    // The test adapter answers this text with NaN, which must not reach the record: the 0.5 typed
    // before stays.
    value->SetFromDisplayText(YString::FromLiteral("garbage"));
    EXPECT_NEAR(Multi().targets[0]->valueRecord.floating.value, 0.5, 1e-6);
    EXPECT_FALSE(std::isnan(Multi().targets[0]->valueRecord.floating.value));

    YValue* maximal = window.GetValueControl(1)->GetValue();
    // The maximal value has a value object of its own, so its refusal is checked separately; it
    // keeps its initial 0.5.
    maximal->SetFromDisplayText(YString::FromLiteral("garbage"));
    EXPECT_DOUBLE_EQ(Multi().targets[0]->maxValueRecord.floating.value, 0.5);

    // Bank values are plain floats of the target, not records; they are still shown and typed in
    // the same texts.
    auto* bank = dynamic_cast<YValueButton*>(window.GetBankValueColumn(2)->GetChild(0));
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(Ascii(bank->GetValue()->GetDisplayText()),
              Ascii(adapter->GetParameterValueNameFrom01(parameters[0], 0.75)));
    bank->GetValue()->SetFromDisplayText(YString::FromLiteral("garbage"));
    EXPECT_EQ(Multi().targets[0]->bankValues[2], 0.75f);
    bank->GetValue()->SetFromDisplayText(adapter->GetParameterValueNameFrom01(parameters[0], 0.25));
    EXPECT_NEAR(Multi().targets[0]->bankValues[2], 0.25f, 1e-6);
}

// The window's contents go before the value objects they show: a control that reads its value
// while it is destroyed (as a state save does) meets a live value.
TEST_F(MultiParameterEditorTest, ControlsGoBeforeTheValuesTheyShow)
{
    struct ReadsWhenDestroyed : YControl
    {
        // Keeps the pointers as given and a reference to the result text, which therefore has to
        // outlive the control.
        ReadsWhenDestroyed(YControl* parent, std::vector<YValue*> values, std::string& out)
            : YControl(parent, YString::FromLiteral("Reader")), values(std::move(values)), out(out)
        {
        }
        ~ReadsWhenDestroyed() override
        {
            // Reads all values during the window's destruction; a value that went before its
            // controls would be read after it was freed.
            for (YValue* value : values)
                out += Ascii(value->GetDisplayText()) + ";";
        }
        std::vector<YValue*> values;
        std::string& out;
    };
    Adapter();
    SetTargets({0, 1});
    // A depth unlike the 0.5 of the other values, so its text can be recognised in the result.
    Multi().targets[0]->rangeRecord.floating.value = 0.25;
    MultiParameterEditor& window = Open();
    std::string read;
    std::vector<YValue*> values;
    for (int32_t k = 0; k < 3; ++k)
        values.push_back(window.GetValueControl(k)->GetValue());
    values.push_back(window.GetRangeModeSwitcher()->GetValue());
    // The page is the reader's parent and destroys it along with its other children, so nothing
    // here deletes it.
    new ReadsWhenDestroyed(window.GetNormalPage(), values, read);
    // Destroyed now, while the text the reader writes into still exists; left to the fixture, the
    // reader would run after this test's locals are gone.
    editor.reset();
    // The reader goes through value, maximal value, depth and range mode, so the last two texts
    // stand next to each other in this order.
    EXPECT_NE(read.find("25.0%;Up and down;"), std::string::npos) << read;
}

// A window deleted while one of its handlers waits for the user: the handler comes back to a
// window that is gone and touches neither it nor the multiparameter.
TEST_F(MultiParameterEditorTest, HandlersWhoseWindowWentMeanwhileStop)
{
    Adapter();
    SetTargets({0, 1});
    MultiParameterEditor& window = Open();
    const YLivenessToken alive = window.GetLivenessToken();
    // The selector's modal loop runs a posted call that closes the window for good.
    s_choose = [this](int32_t)
    {
        // The deletion is posted and then dispatched from inside the selector, so the window goes
        // while its own handler is still on the stack.
        Later([this] { editor.reset(); });
        SettleAndDispatch();
        // A valid parameter, not a cancellation: the handler has to stop because its window went,
        // not because nothing was chosen.
        return parameters[3];
    };
    // The window reference is dead once this returns; the token and the multiparameter are what
    // can still be asked.
    window.OnAddParameter(YOnClickParams{});
    EXPECT_FALSE(alive.IsAlive());
    EXPECT_EQ(Multi().targets.Count(), 2);

    Open();
    const YLivenessToken second = editor->GetLivenessToken();
    // The same selector closes this second window too, this time while a parameter is being chosen
    // for an existing target.
    editor->OnSelectParameter(YOnNotifyParams{});
    EXPECT_FALSE(second.IsAlive());
    EXPECT_EQ(Multi().targets[0]->parameterIndex, parameters[0]);

    // The message of a refused deletion, with the window deleted while it shows.
    SetTargets({2});
    s_choose = nullptr;
    s_onMessage = [this]
    {
        // Runs from the message shower, which a refused deletion calls; the window again goes
        // before the handler gets back.
        Later([this] { editor.reset(); });
        SettleAndDispatch();
    };
    Open();
    const YLivenessToken third = editor->GetLivenessToken();
    editor->OnDeleteParameter(YOnClickParams{});
    EXPECT_FALSE(third.IsAlive());
    EXPECT_EQ(Multi().targets.Count(), 1);
    // The refusal is reported once, and nothing more follows after the window is gone.
    EXPECT_EQ(s_messages.size(), 1u);
}

// A multiparameter copied from one instance's window replaces everything of another's.
TEST_F(MultiParameterEditorTest, CopyAndPasteBetweenInstances)
{
    Adapter();
    SetTargets({0, 2, 3}, [](int32_t t, int32_t b) { return 0.05f * t + 0.02f * b; });
    Multi().Name = YString::FromLiteral("Sweep");
    Multi().Group = YString::FromLiteral("Tone");
    Multi().Mode = YMultiParameterModeBanks;
    Multi().BankCount = 6;
    // A field that differs in one target, so a paste that took just the parameters and banks would
    // not compare equal.
    Multi().targets[2]->RangeMode = YRangeModeInterval;
    MultiParameterEditor& source = Open();
    source.Copy();
    // A UTF-8 document of the multiparameter under the registered format.
    {
        YSharedMemoryBlock data;
        YClipboard::GetData(
            YClipboard::RegisterFormat(YString::FromLiteral("KorvantaMultiParameter")), data);
        const std::string text(static_cast<const char*>(data.GetData()), size_t(data.GetSize()));
        // Position 0: the document starts with the declaration, with no bytes before it.
        EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u) << text;
        EXPECT_NE(text.find("<MultiParameter "), std::string::npos);
        EXPECT_NE(text.find("Name=\"Sweep\""), std::string::npos);
    }
    editor.reset();
    YXMLItem copied("MultiParameter");
    // Stored from the source multiparameter itself, as the reference for the pasted one; the
    // clipboard's text is not used for it.
    Multi().Store(copied, false);

    // Another instance of the same effect, its first multiparameter plain.
    TestAdapter other;
    AdapterTestEffect::configure = [](AdapterTestEffect& effect)
    {
        for (const char* name : {"A", "B", "C", "D"})
            effect.records.push_back(MakeFloatRecord(name, 0, 1, 0));
    };
    other.Initialize("Test", "Maker", &AdapterTestEffectInterface, nullptr);
    auto pasted = std::make_unique<MultiParameterEditor>(other, 0);
    pasted->SetStyle(&style);
    pasted->ShowWindow();
    SettleAndDispatch();
    // The state before the paste: one target and the Normal page, so each later check shows a
    // change.
    EXPECT_EQ(pasted->GetTargetList()->GetCount(), 1);
    EXPECT_EQ(pasted->GetBankPage()->IsVisible(), false);
    pasted->Paste();
    SettleAndDispatch();
    YXMLItem result("MultiParameter");
    other.multiParameters[0].Store(result, false);
    // Compares the full stored settings of both instances, which covers fields not checked one by
    // one below.
    EXPECT_EQ(DumpSettings(result), DumpSettings(copied));
    EXPECT_EQ(pasted->GetTargetList()->GetCount(), 3);
    EXPECT_EQ(Ascii(pasted->GetNameEdit()->GetText()), "Sweep");
    EXPECT_EQ(Ascii(pasted->GetGroupEdit()->GetText()), "Tone");
    EXPECT_TRUE(pasted->GetBankPage()->IsVisible());
    // Six banks were pasted, so columns 0 to 5 show and column 6 does not.
    EXPECT_TRUE(pasted->GetBankColumn(5)->IsVisible());
    EXPECT_FALSE(pasted->GetBankColumn(6)->IsVisible());
    EXPECT_EQ(pasted->GetBankValueColumn(0)->GetChildCount(), 3);

    // What is not a multiparameter's document leaves it as it is: a text that is no XML, and
    // one longer than any multiparameter's.
    const int32_t format =
        YClipboard::RegisterFormat(YString::FromLiteral("KorvantaMultiParameter"));
    // The opening tag is not closed, so the text starts like a multiparameter but cannot be
    // parsed.
    const std::string notXml = "<MultiParameter Name='Broken'";
    std::string longText = "<MultiParameter Name=\"Long\">";
    // Grows a document that would be well formed until it passes the limit, so that it is its
    // length that has to refuse it.
    while (longText.size() <= size_t(MultiParameterEditor::MaximalPasteSize))
        longText += "<Parameter ParameterName=\"A\"/>";
    longText += "</MultiParameter>";
    for (const std::string& text : {notXml, longText})
    {
        // The block has exactly the text's size, with no terminating zero; the reader has to go by
        // the size.
        YSharedMemoryBlock block = YClipboard::AllocateBlock(int32_t(text.size()));
        std::memcpy(block.GetData(), text.data(), text.size());
        YClipboard::SetData(format, block);
        pasted->Paste();
        YXMLItem unchanged("MultiParameter");
        other.multiParameters[0].Store(unchanged, false);
        EXPECT_EQ(DumpSettings(unchanged), DumpSettings(copied)) << text.substr(0, 40);
        EXPECT_EQ(pasted->GetTargetList()->GetCount(), 3);
    }
    // The window is closed and its waiting calls are run while the other adapter is still alive.
    pasted.reset();
    SettleAndDispatch();
}

// The page follows the mode, the bank columns the number of banks, and the switch time is
// used only in Switch and Trigger modes.
TEST_F(MultiParameterEditorTest, LayoutFollowsModeAndBankCount)
{
    Adapter();
    SetTargets({0});
    MultiParameterEditor& window = Open();
    const struct
    {
        YMultiParameterMode mode;
        int32_t banks;
        // Whether the switch time is enabled, and whether the bank page is shown instead of the
        // Normal page.
        bool switchTime, bankPage;
    } cases[] = {
        {YMultiParameterModeNormal, 4, false, false}, {YMultiParameterModeSwitch, 4, true, false},
        {YMultiParameterModeTrigger, 4, true, false}, {YMultiParameterModeBanks, 3, false, true},
        {YMultiParameterModeBanks, 32, false, true},  {YMultiParameterModeBanks, 2, false, true},
    };
    // The last three cases go from 3 to 32 to 2 banks in one window, so columns have to appear and
    // also to disappear again.
    for (const auto& c : cases)
    {
        Multi().Mode = c.mode;
        Multi().BankCount = c.banks;
        // Mode and count were written directly, so the layout has to be brought up to date by
        // hand.
        window.UpdateLayout();
        SettleAndDispatch();
        const std::string at = std::to_string(c.mode) + " " + std::to_string(c.banks);
        EXPECT_EQ(window.GetSwitchTimeTracker()->IsEnabled(), c.switchTime) << at;
        EXPECT_EQ(window.GetBankPage()->IsVisible(), c.bankPage) << at;
        EXPECT_EQ(window.GetNormalPage()->IsVisible(), !c.bankPage) << at;
        // On the Normal page the bank columns are not shown, so there is nothing about them to
        // compare.
        if (!c.bankPage)
            continue;
        for (int32_t b = 0; b < MultiParameterEditor::BankColumnCount; ++b)
            EXPECT_EQ(window.GetBankColumn(b)->IsVisible(), b < c.banks) << at << " column " << b;
    }

    // The number of banks by its tracker, as a user moves it: one step up.
    Multi().BankCount = 3;
    window.UpdateLayout();
    // Works through the tracker's bound value; the new count reaches the columns with the
    // dispatch, without a call of UpdateLayout().
    window.GetBankCountTracker()->Step(1, false);
    SettleAndDispatch();
    EXPECT_EQ(Multi().BankCount, 4);
    EXPECT_TRUE(window.GetBankColumn(3)->IsVisible());
    EXPECT_FALSE(window.GetBankColumn(4)->IsVisible());
}

// The shape editor shows the selected target's shape in place and is usable only while the
// shape is on; an edit compiles the curve the target follows.
TEST_F(MultiParameterEditorTest, ShapeEditorEditsTheSelectedTargetsShape)
{
    Adapter();
    SetTargets({0, 1});
    Multi().targets[1]->ShapeEnabled = true;
    MultiParameterEditor& window = Open();
    EXPECT_FALSE(window.GetShapeEditor()->IsEnabled());
    // The same envelope object, not a copy: what is drawn in the editor changes the target
    // directly.
    EXPECT_EQ(window.GetShapeEditor()->GetGraph().GetEnvelope(), &Multi().targets[0]->Shape);
    window.GetTargetList()->SetCurrentIndex(1, true);
    SettleAndDispatch();
    EXPECT_TRUE(window.GetShapeEditor()->IsEnabled());
    EXPECT_EQ(window.GetShapeEditor()->GetGraph().GetEnvelope(), &Multi().targets[1]->Shape);

    // Its caption button switches the shape of the target and the editor with it.
    window.GetShapeEnabledButton()->State() = false;
    window.OnShapeEnabledClick(YCaptionButtonClickParams{});
    EXPECT_FALSE(Multi().targets[1]->ShapeEnabled);
    EXPECT_FALSE(window.GetShapeEditor()->IsEnabled());

    // A flat shape at 0.25 maps every position through it.
    Target& target = *Multi().targets[1];
    // The points are changed behind the editor's back, so OnShapeChanged() has to be called for
    // the curve to be compiled from them.
    for (YEnvelope::Point* point : target.Shape.Points)
        point->Y = 0.25;
    window.OnShapeChanged(YOnNotifyParams{});
    target.ShapeEnabled = true;
    // An interval from 0 to 1 passes the shape's result on unchanged: 0.9 becomes 0.25 in the
    // shape, and 0 + 0.25 x 1 is 0.25. The target is also passed as the first target, whose range
    // it would otherwise borrow.
    target.RangeMode = YRangeModeInterval;
    target.valueRecord.floating.value = 0;
    target.maxValueRecord.floating.value = 1;
    EXPECT_NEAR(target.MapPosition(0.9, target), 0.25, 1e-9);
}

// The information dialog edits the multiparameter's Info; a second click replaces it.
TEST_F(MultiParameterEditorTest, InformationDialogSetsTheInfoText)
{
    Adapter();
    SetTargets({0});
    // Set before the window opens, to see that the dialog starts from the text there is.
    Multi().Info = YString::FromLiteral("before");
    MultiParameterEditor& window = Open();
    ClickOn(*window.GetInfoButton());
    YEditTextDialog* dialog = window.GetInformationDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Ascii(dialog->GetEditor()->GetText()), "before");
    // The first dialog is watched by its token, as the second click destroys it.
    const YLivenessToken first = dialog->GetLivenessToken();
    window.OnInfo(YOnClickParams{});
    EXPECT_FALSE(first.IsAlive());
    // Fetched anew: the earlier pointer belongs to the dialog that was replaced.
    dialog = window.GetInformationDialog();
    dialog->GetEditor()->SetText(YString::FromLiteral("A sweep over the filters"));
    dialog->GetOkButton()->Click();
    // The text is looked for after the dispatch, once the click on OK has been fully handled.
    SettleAndDispatch();
    EXPECT_EQ(Ascii(Multi().Info), "A sweep over the filters");
}

// The shell connects the window's commands through the plug-in layer's hook: once the window
// is built, and for each bank menu before it shows.
TEST_F(MultiParameterEditorTest, TheHookMeetsTheWindowAndItsBankMenus)
{
    // Records what it was called with, and already checks the state at that moment: the kind of
    // object, and how far it is built or shown.
    struct Hook : YMultiParameterEditorHook
    {
        void ConnectEditor(YObject* editor) override
        {
            auto* window = dynamic_cast<MultiParameterEditor*>(editor);
            // A name edit that exists shows that the window's controls were built before the hook
            // was called.
            seen.push_back(window != nullptr && window->GetNameEdit() != nullptr ? "editor"
                                                                                 : "other");
        }
        void ConnectBankMenu(YObject* editor, YObject* menu) override
        {
            auto* window = dynamic_cast<MultiParameterEditor*>(editor);
            auto* bankMenu = dynamic_cast<YMenu*>(menu);
            // The menu must not be shown yet, so that commands can still be connected to it; the
            // bank is already the one it was opened for.
            seen.push_back(window != nullptr && bankMenu != nullptr &&
                                   !bankMenu->GetMenuWindow()->IsWindowShown()
                               ? "menu " + std::to_string(window->GetProcessedBank())
                               : "other");
        }
        std::vector<std::string> seen;
    } hook;
    Adapter();
    SetTargets({0});
    Multi().Mode = YMultiParameterModeBanks;
    // Installed before Open(), since the window meets the hook once, when it is built.
    YMultiParameterEditorHook* previous = YSetMultiParameterEditorHook(&hook);
    MultiParameterEditor& window = Open();
    window.ShowBankMenu(1);
    // The hook is a local object, so the previous one has to be back before this test ends.
    YSetMultiParameterEditorHook(previous);
    EXPECT_EQ(hook.seen, (std::vector<std::string>{"editor", "menu 1"}));
    // Without a hook the command controls keep their bound values and do nothing else.
    ClickOn(*window.GetBankButton(1, 0));
    ClickOn(*window.GetReverseButton());
    // The clicks on Load and Reverse have left the position where it was.
    EXPECT_DOUBLE_EQ(Multi().valueRecord.floating.value, 0.5);
}

// Pictures of the window for people, in the installed style.
TEST_F(MultiParameterEditorTest, WindowPictures)
{
    // The pictures need the installed style, so without it the test is skipped and does not fail.
    if (!LoadInstalledStyle(textured))
        GTEST_SKIP() << "the installed style is not built";
    Adapter();
    // The largest value is 0.1 + 0.5 + 0.3 = 0.9, so every bank value stays within 0 to 1; the
    // remainder makes the pattern repeat every four banks.
    SetTargets({0, 1, 2}, [](int32_t t, int32_t b) { return 0.1f + 0.25f * t + 0.1f * (b % 4); });
    Multi().Name = YString::FromLiteral("Morph");
    // Value and depth get clearly different numbers, so a picture with the two trackers exchanged
    // would fail.
    Multi().targets[0]->valueRecord.floating.value = 0.3;
    Multi().targets[0]->rangeRecord.floating.value = 0.8;
    MultiParameterEditor& window = Open(0, &textured);
    YBitmap shown;
    ShootWindow(window, "multiparameter-normal.png", shown);
    EXPECT_GE(shown.GetWidth(), 700);
    // The first target's value and depth, each in 0..1, as their trackers' fills.
    EXPECT_NEAR(ShownTrackerFraction(shown, *window.GetValueControl(0)), 0.3, 0.02);
    // Read back from the picture's pixels, hence the tolerance of 0.02; the depth is the value
    // control with number 2.
    EXPECT_NEAR(ShownTrackerFraction(shown, *window.GetValueControl(2)), 0.8, 0.02);

    Multi().Mode = YMultiParameterModeBanks;
    Multi().BankCount = 4;
    Multi().valueRecord.floating.value = 0.5;
    // Mode, count and position were changed directly, so the controls are refreshed first and the
    // page and columns are laid out after that, before the second picture.
    window.Update();
    window.UpdateLayout();
    ShootWindow(window, "multiparameter-banks.png", shown);
    EXPECT_GE(shown.GetWidth(), 700);
    // Each of the four banks shows its Load button with the folder's yellow icon.
    const auto yellow = [](const YColor& c)
    { return c.red > 180 && c.green > 130 && c.blue < 100; };
    for (int32_t bank = 0; bank < 4; ++bank)
    {
        // Button 0 of a column is Load.
        const YButton& load = *window.GetBankButton(bank, 0);
        EXPECT_TRUE(load.IsVisible()) << bank;
        // At least 20 pixels of the icon's colour inside the button's area, so a few stray pixels
        // do not pass for an icon.
        EXPECT_GE(CountPixels(shown, InShot(load), yellow), 20) << bank;
    }
}
} // namespace
