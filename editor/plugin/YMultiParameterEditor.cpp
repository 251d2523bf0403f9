/*
 * Edits one of an adapter's multiparameters in its own window: name, mode, target parameters and,
 * in bank mode, the values stored for each bank. The constructor builds the controls once; Update
 * then rebuilds the target rows and binds the controls to the target that m_selected points at,
 * while UpdateLayout picks the page for the mode. Most controls write straight into the
 * multiparameter's fields, so handlers mainly refresh what depends on them. Whatever replaces or
 * removes target objects has to be followed by Update, since value objects hold references into
 * them. Changes of the target list are made under the global plug-in lock and with the
 * multiparameter switched off.
 */
#include "editor/plugin/YMultiParameterEditor.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "dsp/YProcessRandomStates.h"
#include "editor/plugin/YParameterSelector.h"
#include "foundation/YException.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YParameterControls.h"
#include "gui/controls/YScroller.h"
#include "gui/controls/YStatic.h"
#include "gui/controls/YValueControls.h"
#include "gui/dialogs/YEditTextDialog.h"
#include "gui/layouts/YLayoutClient.h"
#include "gui/layouts/YLayoutGrid.h"
#include "gui/layouts/YLayoutOccupyBorder.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/layouts/YLayoutSwitch.h"
#include "gui/menus/YMenu.h"
#include "gui/menus/YMenuItem.h"
#include "gui/shapes/YEnvelopeEditor.h"
#include "plugin/YMultiParameterEditorHook.h"
#include "plugin/YPluginCustomParameterAdapters.h"
#include "plugin/YPluginLocks.h"
#include "services/YClipboard.h"
#include "services/YMemoryStream.h"
#include "services/YModule.h"
#include "services/YXMLItem.h"
#include "values/YValueEnum.h"
#include "values/YValueNumber.h"
#include "values/YValueScale.h"
#include "values/YValueUnits.h"

namespace
{
using Target = YAudioEffectPluginMultiParameterParameter;
using Number = YValueNumber<double, double, 0, 0>;

// For text the user reads. The untranslated sibling L is for control names and other identifiers,
// which have to stay the same in all languages.
YString T(const char* text)
{
    return YTranslate(YString::FromLiteral(text));
}

YString L(const char* text)
{
    return YString::FromLiteral(text);
}

YContent Label(const char* text)
{
    return YContent::FromText(T(text), YValue::DisplayTextFlags);
}

// The enumerations are 32-bit: their switchers bind the field as its index.
template <class E> int32_t& AsIndex(E& field)
{
    // The cast below makes the control write an int32_t straight into the enumeration's storage.
    // With a smaller or differently typed field it would touch neighbouring bytes or misread the
    // value, so another layout is refused when compiling.
    static_assert(sizeof(E) == sizeof(int32_t) &&
                  std::is_same_v<std::underlying_type_t<E>, int32_t>);
    return reinterpret_cast<int32_t&>(field);
}

// Holds the global plug-in lock for a scope; "Could not acquire mutex." when it is refused.
struct GlobalLock
{
    // The lock is held until the object goes out of scope, early returns and exceptions included.
    // It is taken in nested scopes by one thread: OnDeleteParameter holds it and calls Update,
    // which takes it again, so it has to stay a lock that its holder can take once more.
    YHeldPluginLock held{YGlobalPluginLock()};
};

// Switches the multiparameter off while its target list changes, and back to what it was.
class TargetsChanging
{
public:
    explicit TargetsChanging(YAudioEffectPluginMultiParameter& multiParameter)
        : m_record(multiParameter.enabledRecord), m_saved(m_record.onOff.value)
    {
        // The value found is remembered in m_saved first, so a multiparameter that was off already
        // stays off afterwards.
        m_record.onOff.value = 0;
    }
    // Runs on exceptions as well, so a failed change of the list does not leave the multiparameter
    // switched off. The handlers close this scope before they call Update, so the controls are
    // refreshed with the switch back in its old state.
    ~TargetsChanging() { m_record.onOff.value = m_saved; }
    // A copy would put the saved state back a second time, at a moment when it may be out of date.
    TargetsChanging(const TargetsChanging&) = delete;
    TargetsChanging& operator=(const TargetsChanging&) = delete;

private:
    // Has to be declared before m_saved: members are initialised in the order of declaration, and
    // m_saved is read through this reference.
    YPluginParameterRecord& m_record;
    decltype(YPluginParameterRecord{}.onOff.value) m_saved;
};

void ShowInformation(YControl* owner, const YString& text)
{
    YMessageDialogWindow::ShowMessage(YContent::FromText(text, YValue::DisplayTextFlags), owner,
                                      T("Information"));
}

// The parameter selector and the message shower can be exchanged at run time; the handlers load
// the pointer at the moment of the call, so a replacement counts for the next question. The
// setters put the default in for null, so a call through these pointers needs no null check.
std::atomic<MultiParameterEditor::ParameterSelector> s_selector{&YSelectParameter};
std::atomic<MultiParameterEditor::MessageShower> s_message{&ShowInformation};

// The help texts of the window's controls.
const char* const NameHelp =
    "<name>Name</name> specifies name of the parameter, which is shown on the multiparameter "
    "button. The name is also used for active presets - if the name is specified, then the "
    "multiparameter serves as a parameter for the active preset. However if the first character "
    "is *, then the parameter is hidden. This is useful if you need some internal "
    "multiparameters, which you don't want to show.";
const char* const GroupHelp =
    "<name>Group</name> can be used to put some multiparameters into the same group, which "
    "results in placing them in the same panel on the active preset editor.";
const char* const ModeHelp =
    "<name>Mode</name> controls the behaviour of the multiparameter. <value>Normal</value> mode "
    "makes the multiparameter work like any other slider. <value>Switch</value> mode hides the "
    "slider and shows a button instead. The button has 2 states. By pushing the button the "
    "multiparameter, the multiparameter value goes from 0% to 100% over a specified time "
    "interval. By unpushing the button the value goes back to 0%. You could do the same thing "
    "having the multiparameter in normal mode and moving the slider from left to right and then "
    "back, but this performs that manually and maintains the time interval. "
    "<value>Trigger</value> mode is similar to switch mode, but the button has only a single "
    "state and when you push it, the value automatically goes from 0% to 100% and then back "
    "without any need to push the button again.";
const char* const ValueModeHelp =
    "<name>Value mode</name> controls units displayed on the multiparameter. "
    "<value>Percents</value> mode lets the plugin display percents from 0% to 100%. <value>By "
    "first parameter</value> mode uses the current value of the first parameter controlled by "
    "the multiparameter. For example, if you want to control a plugin gain, but also in addition "
    "to the changed gain control other parameters, you may still want to call the multiparameter "
    "gain and the units should be decibels as usual, not percents which do not make much sense "
    "for that parameter.";
const char* const SwitchTimeHelp =
    "<name>Switch time</name> defines time needed to switch from the minimum value to the "
    "maximum one, or conversely. It is used only in <value>switch</value> and "
    "<value>trigger</value> modes.";
const char* const SetDefaultHelp = "<name>Set current value as defaut</name> stores current "
                                   "value as default one for the multiparameter.";
const char* const ParametersHelp = "<name>Parameters panel</name> configures how the "
                                   "multiparameter assignes values to the target parameters.";
const char* const AddHelp =
    "<name><img icon=add> button</name> adds a parameter to the list of controlled parameters. "
    "Alternativelly you can use the learn feature available by right clicking the multiparameter "
    "button for example.";
const char* const DeleteHelp = "<name><img icon=delete> button</name> deletes the selected "
                               "parameter from the list of controlled parameters.";
const char* const ParameterHelp = "<name>Parameter</name> defines target parameter being "
                                  "controlled. The set contains all automatable parameters.";
const char* const RangeModeHelp =
    "<name>Range mode</name> defines how the parameter range is deduced. <p><value>Up and "
    "down</value> mode makes the values go above and below selected <reference>Value</reference>, "
    "which is considered the center. The interval is compressed if necessary. For example, when "
    "value is 10% and range 100%, possible outputs are going from 0% to 20%, thus maximal "
    "interval around 10%.<p><value>Full range mode</value> is similar, except the interval is "
    "never compressed, so the selected value may not be the center anymore. For example, when "
    "value is 10% and range 50%, possible outputs are going from 0% to 50%. But if value is 50%, "
    "then the interval is from 25% to 75%.<p><value>Up/down only modes</value> goes from the "
    "selected value up/down only. For example, when value is 10% and range 50%, possible outputs "
    "are going from 10% to 60% in up only mode.<p><value>Interval mode</value> is the most "
    "simple and goes between specified value and maximal value.";
const char* const ValueHelp = "<name>Value</name> defines center value of the modulation.";
const char* const MaxValueHelp = "<name>Maximal value</name> defines limit when "
                                 "<reference>interval mode</reference> is being used.";
const char* const DepthHelp =
    "<name>Depth</name> defines modulation range, size of the interval from which the values are "
    "used. Higher depth causes higher modulation and more audible effect.";
const char* const InvertHelp = "<name>Invert</name> checkbox inverts the modulator shape, so "
                               "minimum becomes maximum etc.";
const char* const UseFirstRangeHelp =
    "<name>Use first parameter's range</name> makes the parameter use the same range as the "
    "first parameter in the list. This is often useful if want to control the range somehow and "
    "apply the range to multiple parameters.";
const char* const ShapeHelp =
    "<name>Shape graph</name> lets you tweak the shape of the curve used to control selected "
    "parameter. X axis shows the original values, Y axis defines the results. Note that this "
    "takes some CPU, therefore you have to enable it using the <img icon=enable> button in the "
    "caption.";
const char* const InterpolateHelp =
    "<name>Interpolate values</name> controls if the parameter value will be interpolated "
    "between banks or if it will take the value from the nearest bank. For example, when bank A "
    "contains value 0% for the parameter and bank B contains 100% and you set the multiparameter "
    "to 30%, then when interpolation is enabled, 30% is selected for that parameter, when the "
    "interpolation is disabled, the nearest value, 0%, is selected.";
const char* const BanksPanelHelp =
    "<name>Bank control panel</name> contains tools to access the banks between which the "
    "multiparameter is interpolating. The multiparameter stores parameter values for each bank. "
    "Here you can load and save these values. By clicking the <reference><img icon=save> "
    "button</reference> button you overwrite a bank's settings. Typical approach to define the "
    "multiparameter's behaviour is to set the number of banks, then go to the plugin editor, set "
    "all associated parameters to the values you'd like to have in bank A and click the save "
    "button for bank A, then modify the parameters to whatever you want in bank B and click the "
    "save button for bank B, etc. If you want to change say bank C, you for click the "
    "<reference><img icon=load> button</reference> for bank C, which restores all parameter "
    "values for that bank, then change whatever you need and resave the settings.";
const char* const BankCountHelp =
    "<name>Number of banks</name> controls the number of settings the multiparameter stores for "
    "all parameters. By changing multiparameter value all associated parameters are then "
    "modified according to these settings. Note that when you change number of banks, "
    "multiparameter will behave differently, because the multiparameter's range from 0% to 100% "
    "will be distributed between a different number of presets, hence if you automated the "
    "multiparameter value in your host for example, this is usually not desired.";
const char* const SortUpHelp = "<name><img icon=up> Sort banks button</name> reorders the banks "
                               "so that values of selected parameters are increasing.";
const char* const SortDownHelp = "<name><img icon=down> Sort banks button</name> reorders the "
                                 "banks so that values of selected parameters are decreasing.";
const char* const ReverseHelp =
    "<name>Reverse button</name> reverses the order of banks, so that the first bank contains "
    "values of the previously last one and vice versa.";
const char* const AutoGainHelp =
    "<name>Auto-gain button</name> automatically sets up main plugin gain to ensure all banks "
    "provide similar output loudness. To use it, ensure the main gain parameter is attached to "
    "the multiparameter, enable playback of your sound material and press this button. It will "
    "take several seconds to complete depending on number of banks you use.";
const char* const LoadHelp = "<name><img icon=load> button</name> loads the bank settings by "
                             "settings all associated parameters to the values in particular bank.";
const char* const SaveHelp =
    "<name><img icon=save> button</name> saves the bank settings by storing current values of "
    "all associated parameters into the particular bank.";
const char* const RandomHelp = "<name>R button</name> loads random settings to the bank.";
const char* const ProcessHelp = "<name><img icon=Process> button</name> provides some "
                                "additional options related to the bank.";

// Marks a control for the generated documentation or keeps it out of it.
void SetDocumented(YControl* control, bool documented)
{
    control->Flags().SetDocumented(documented);
}

YString Decimal(int32_t n)
{
    return YString::FromInteger(n);
}

// The bank a button of a bank column stands for (its property 0); false for another sender.
bool BankOfSender(const YOnClickParams& click, int32_t& bank)
{
    // The sender is one of the column buttons that BuildBankPage made, and property 0 is the
    // zero-based column number given to it there. The bank is not checked against a range here;
    // SaveBank and RandomBank do that themselves.
    auto* button = dynamic_cast<YControl*>(click.sender);
    if (button == nullptr)
        return false;
    bank = static_cast<int32_t>(button->GetProperty(0));
    return true;
}
} // namespace

MultiParameterEditor::ParameterSelector
MultiParameterEditor::SetParameterSelector(ParameterSelector selector) noexcept
{
    // Gives back the previous selector, so that a caller can replace it for a while and then
    // restore it. Null brings the standard selector back.
    return s_selector.exchange(selector != nullptr ? selector : &YSelectParameter);
}

MultiParameterEditor::MessageShower
MultiParameterEditor::SetMessageShower(MessageShower shower) noexcept
{
    return s_message.exchange(shower != nullptr ? shower : &ShowInformation);
}

// ---------------------------------------------------------------------------------------
// Construction

MultiParameterEditor::MultiParameterEditor(YAudioEffectPluginToAudioPluginAdapter& adapter,
                                           int32_t index)
    : YWindow(YString::FromAnsi("MultiParameterEditor").Append(Decimal(index + 1))),
      m_plugin(&adapter), m_multiParameter(&adapter.multiParameters[std::clamp(index, 0, 3)]),
      m_index(std::clamp(index, 0, 3))
{
    // Numbers shown to the user start at 1, so index 0 is titled "Multiparameter 1".
    YString title = T("Multiparameter ");
    title.Append(Decimal(m_index + 1));
    CreateWindow(nullptr, title, 1, YPoint{0, 0}, YSize{1, 1});
    SetCaptionType(YCaptionTypeNormal);
    SetMinimalClientSize(YSize{700, GetMinimalClientSize().height});
    Flags().SetSaveSubControlState(false);
    SetProperty(0, m_index);
    if (YModule* module = YModuleInstance.load())
        SetHelp(module->LoadDocumentation(L("FMultiParameter")));

    m_copy = new YCaptionButton(YStdIconClipboardCopy);
    m_copy->name = L("Copy");
    m_copy->onClick.AddHandler(this, &MultiParameterEditor::OnCopy);
    AddCaptionButton(m_copy);
    m_pasteButton = new YCaptionButton(YStdIconClipboardPaste);
    m_pasteButton->name = L("Paste");
    m_pasteButton->onClick.AddHandler(this, &MultiParameterEditor::OnPaste);
    AddCaptionButton(m_pasteButton);

    // The value objects the controls show, bound to the editor's own numbers until Update.
    auto* switchTime = new YValueTimeMS(
        YValueTimeMS::Reference::Bind(m_multiParameter->switchTimeRecord.floating.value), 0, 60);
    // The steps are float constants widened to double, so the increment is the nearest float to
    // 0.001 and not the double 0.001. Writing 0.001 directly would change the values reached by
    // stepping in the last digits.
    switchTime->SetDefaultValue(1);
    switchTime->SetInc(static_cast<double>(0.001f));
    switchTime->SetMaxInc(static_cast<double>(0.01f));
    m_switchTimeValue = switchTime;
    for (int32_t k = 0; k < 3; ++k)
        m_values[k] =
            k == 2 ? new YValuePercents(YValuePercents::Reference::Bind(m_ownValues[k]), 0, 1)
                   : new Number(Number::Reference::Bind(m_ownValues[k]), 0, 1);
    // No target is bound yet, but the controls need a value object when they are made. The
    // editor's own fields serve as storage until BindSelectedTarget replaces these objects, and
    // again whenever the list has no target.
    m_rangeModeValue = new YValueEnum<YRangeMode>(YValueIndex::Reference::Bind(m_ownRangeMode));

    // The order matters: BuildParametersPanel makes m_parameters and m_pageSwitch, in which both
    // page builders put their containers.
    BuildGlobalPanel();
    BuildParametersPanel();
    BuildNormalPage(std::clamp(m_plugin->GetEditorMode(), 0, 2));
    BuildBankPage();

    // Comes after the build methods, so that the callee gets a window with its controls in place.
    YConnectMultiParameterEditor(this);
    // Update fills the rows and binds the selected target but does not choose a page; UpdateLayout
    // does that through ShowModePage. Both are needed for the first display, and both use controls
    // from all the build methods.
    Update();
    UpdateLayout();
}

void MultiParameterEditor::BuildGlobalPanel()
{
    // The controls of this panel belong to the multiparameter as a whole. They are bound to its
    // own fields once and, unlike those of the parameters panel, are not bound again when another
    // target is selected.
    auto* global = new YContainer(this, L("global"), false);
    (new YLayoutTop(this))->AddControl(global);
    // Four columns hold two pairs of label and control in a row. The later rows fill up the same
    // way: the switch time has one cell for its label and three for the tracker, and the two
    // buttons below take two cells each.
    auto* grid = new YLayoutGrid(global, 4, 0);
    // The grid places a control on adding it: a wider cell is set afterwards and the
    // insertion point passes over the cells it covers.
    const auto span = [grid](YControl* control, int32_t columns)
    {
        control->SetLayoutSpace(columns);
        // Adding the control has already moved the insertion point past one cell, so only the
        // remaining ones are skipped: a width of 3 skips 2. Without it the next control would land
        // in a cell that this one covers.
        grid->Skip(columns - 1);
    };
    YAudioEffectPluginMultiParameter& m = *m_multiParameter;

    m_name = new YEdit(global, L("Name"), m.Name);
    m_name->SetHelp(T(NameHelp));
    global->AddLabel(Label("Name"), m_name);
    m_group = new YEdit(global, L("Group"), m.Group);
    m_group->SetHelp(T(GroupHelp));
    global->AddLabel(Label("Group"), m_group);

    m_mode = new YSwitcher(
        global, L("Mode"),
        new YValueEnum<YMultiParameterMode>(YValueIndex::Reference::Bind(AsIndex(m.Mode))), true);
    m_mode->SetHelp(T(ModeHelp));
    global->AddLabel(Label("Mode"), m_mode);
    m_valueMode = new YSwitcher(global, L("ValueMode"),
                                new YValueEnum<YMultiParameterValueMode>(
                                    YValueIndex::Reference::Bind(AsIndex(m.ValueMode))),
                                true);
    m_valueMode->SetHelp(T(ValueModeHelp));
    global->AddLabel(Label("Value mode"), m_valueMode);

    // The tracker works on a square scale wrapped round m_switchTimeValue. The inner value stays
    // the editor's: the destructor deletes it, and does so after the controls are gone.
    m_switchTime =
        new YTracker(global, L("SwitchTime"), new YValueScaleSqr(m_switchTimeValue, false), true);
    m_switchTime->SetHelp(T(SwitchTimeHelp));
    global->AddLabel(Label("Switch time"), m_switchTime);
    span(m_switchTime, 3);

    m_setDefault =
        new YButton(global, L("SetDefault"),
                    YContent::FromText(T("Set current value as defaut"), YValue::DisplayTextFlags));
    m_setDefault->SetHelp(T(SetDefaultHelp));
    grid->AddControl(m_setDefault);
    span(m_setDefault, 2);
    m_info = new YButton(global, L("Info"),
                         YContent::FromText(T("Edit information about the multiparameter"),
                                            YValue::DisplayTextFlags));
    grid->AddControl(m_info);
    span(m_info, 2);
    m_info->onButtonClick.AddHandler(this, &MultiParameterEditor::OnInfo);

    new YLayoutOccupyBorder(global, 0, 4, 0, 0);
}

void MultiParameterEditor::BuildParametersPanel()
{
    auto* panel = new YPanel(this, L("MultiParamParameters"), true);
    panel->SetCaption(T("Parameters"), YCaptionTypeNormal);
    panel->SetHelp(T(ParametersHelp));
    panel->SetMinimalClientSize(YSize{150, panel->GetMinimalClientSize().height});
    SetClientControl(panel);
    m_parameters = panel;

    // The list sits at the left of the panel and has a row per target in the order of the target
    // list, so a row number is also a target index. The add and delete buttons are children of the
    // list itself and move with it.
    m_list = new YStringListBox(panel, L("List"));
    m_list->SetFlag(YStringListBox::ItemChecks, true);
    m_list->SetMinimalClientSize(YSize{250, m_list->GetMinimalClientSize().height});
    (new YLayoutLeft(panel))->AddControl(m_list);
    m_add = new YButton(m_list, L("add"), YStdIconAdd);
    m_add->SetHelp(T(AddHelp));
    m_delete = new YButton(m_list, L("delete"), YStdIconDelete);
    m_delete->SetHelp(T(DeleteHelp));
    auto* buttons = new YLayoutTop(m_list);
    buttons->AddControl(m_add);
    buttons->AddControl(m_delete);
    // Two different events of the list: onChange opens the parameter selector for the selected
    // target, while OnSelectionChange makes another target the selected one. Exchanging them would
    // ask for a parameter each time the user moves through the rows.
    m_list->onChange.AddHandler(this, &MultiParameterEditor::OnSelectParameter);
    m_list->OnSelectionChange.AddHandler(this, &MultiParameterEditor::OnSelectionChanged);
    m_list->OnItemCheck.AddHandler(this, &MultiParameterEditor::OnTargetChecked);
    m_add->onButtonClick.AddHandler(this, &MultiParameterEditor::OnAddParameter);
    m_delete->onButtonClick.AddHandler(this, &MultiParameterEditor::OnDeleteParameter);

    new YLayoutGrid(panel, 2, 0);
    m_parameterButton =
        new YButton(panel, L("Parameter"), YContent::FromText(YString(), YValue::DisplayTextFlags));
    m_parameterButton->SetHelp(T(ParameterHelp));
    panel->AddLabel(Label("Parameter"), m_parameterButton);
    m_parameterButton->onButtonClick.AddHandler(this, &MultiParameterEditor::OnParameterClick);

    // Holds the normal page and the bank page in the same place; ShowModePage shows one of them.
    // It has to exist before the page builders run.
    m_pageSwitch = new YLayoutSwitch(panel);
}

void MultiParameterEditor::BuildNormalPage(int32_t editorMode)
{
    // The page for the modes below the bank mode. Its controls are built without a target, and
    // BindSelectedTarget connects them to one later.
    auto* page = new YContainer(m_parameters, L("Normal"), false);
    m_pageSwitch->AddControl(page);
    m_normalPage = page;

    new YLayoutGrid(page, 2, 0);
    // The editor deletes this value itself, in BindSelectedTarget when it is replaced and in the
    // destructor at the end, so the switcher must not own it. The same holds for the three values
    // below.
    m_rangeMode = new YSwitcher(page, L("RangeMode"), m_rangeModeValue, false);
    m_rangeMode->SetHelp(T(RangeModeHelp));
    page->AddLabel(Label("Range mode"), m_rangeMode);
    m_rangeMode->onChange.AddHandler(this, &MultiParameterEditor::OnChanged);

    if (editorMode != 0)
        new YLayoutGrid(page, 6, 0);
    // The order of the rows is a contract: 0 is the value, 1 the maximal value, 2 the depth. The
    // same numbers index m_values, m_valueControls, the columns of editTable and the record array
    // in OnValueChanged, so a change here has to be made in all of them.
    const struct
    {
        const char* name;
        const char* label;
        const char* help;
    } values[3] = {{"Value", "Value", ValueHelp},
                   {"MaxValue", "Maximal value", MaxValueHelp},
                   {"Depth", "Depth", DepthHelp}};
    for (int32_t k = 0; k < 3; ++k)
    {
        YControl* control = YAddValueControl(page, editorMode, Label(values[k].label),
                                             L(values[k].name), m_values[k], false);
        // Later code calls SetValue, Enable and Actualise on these pointers without checking them,
        // so a control of another type stops the construction here instead of leaving a null in
        // m_valueControls.
        auto* valueControl = dynamic_cast<YControlValue*>(control);
        if (valueControl == nullptr)
            throw YException("The value control could not be made.");
        valueControl->SetHelp(T(values[k].help));
        // OnValueChanged serves all three controls and reads this number to find out which record
        // was edited.
        valueControl->SetProperty(ValueControlKey, k);
        valueControl->onChange.AddHandler(this, &MultiParameterEditor::OnValueChanged);
        m_valueControls[k] = valueControl;
    }

    auto* checks = new YLayoutTop(page);
    m_invert = new YCheckBox(page, L("Invert"), Label("Invert"));
    m_invert->SetHelp(T(InvertHelp));
    checks->AddControl(m_invert);
    m_useFirstRange = new YCheckBox(page, L("UseFirstRange"), Label("Use first parameter's range"));
    m_useFirstRange->SetHelp(T(UseFirstRangeHelp));
    checks->AddControl(m_useFirstRange);
    // A full Update is needed because UpdateEnabling depends on this flag: it decides whether the
    // range controls are open. No control's enabling depends on Invert, so that box has no such
    // handler here.
    m_useFirstRange->onChange.AddHandler(this, &MultiParameterEditor::OnChanged);

    // Starts with no envelope; BindSelectedTarget hands it the Shape of the selected target, which
    // the graph then edits in place.
    m_shape = new YEnvelopeEditorControl(page, L("Shape"), nullptr);
    m_shape->SetCaption(T("Shape"), YCaptionTypeSmall);
    m_shape->SetControlType(YControlTypePanel);
    m_shape->SetHelp(T(ShapeHelp));
    (new YLayoutVertical(page))->AddControl(m_shape);
    m_shape->onChange.AddHandler(this, &MultiParameterEditor::OnShapeChanged);
    m_shapeEnabled = new YCaptionButton(YStdIconEnable, true);
    m_shapeEnabled->name = L("ShapeEnabled");
    // Bound to a field of the editor until a target is selected; BindSelectedTarget then points it
    // at that target's ShapeEnabled.
    m_shapeEnabled->boundState = &m_ownFlags[3];
    m_shapeEnabled->onClick.AddHandler(this, &MultiParameterEditor::OnShapeEnabledClick);
    m_shape->AddCaptionButton(m_shapeEnabled);
}

void MultiParameterEditor::BuildBankPage()
{
    // The page for the bank mode. The columns for all BankColumnCount banks are made here once,
    // and ShowModePage hides those past the number in use, so changing the number of banks creates
    // and deletes no controls.
    auto* page = new YContainer(m_parameters, L("Bank"), false);
    page->SetLayoutRatio(YPoint{page->GetLayoutRatio().x, 100});
    m_pageSwitch->AddControl(page);
    m_bankPage = page;

    m_interpolate =
        new YCheckBox(page, L("Interpolate"), Label("Interpolate values"), YValueHolder<int8_t>(1));
    m_interpolate->SetHelp(T(InterpolateHelp));
    (new YLayoutTop(page))->AddControl(m_interpolate);
    m_interpolate->onChange.AddHandler(this, &MultiParameterEditor::OnChanged);
    new YLayoutOccupyBorder(page, 0, 8, 0, 0);

    auto* banks = new YPanel(page, L("Banks"), true);
    banks->SetCaption(T("Bank control"), YCaptionTypeSmall);
    banks->SetHelp(T(BanksPanelHelp));
    page->SetClientControl(banks);

    new YLayoutGrid(banks, 2, 0);
    // Two banks are the minimum because a position is a place between the first and the last bank:
    // with one, the division by banks - 1 in RandomBank would be a division by zero. Code that
    // uses BankCount for arithmetic clamps it again, as the field can also be filled by a load.
    auto* count = new YValueNumber<int, int, 1, 0>(
        YValueNumber<int, int, 1, 0>::Reference::Bind(m_multiParameter->BankCount), 2, 32);
    m_bankCount = new YTracker(banks, L("Banks"), count, true);
    m_bankCount->SetHelp(T(BankCountHelp));
    banks->AddLabel(Label("Number of banks"), m_bankCount);
    m_bankCount->onChange.AddHandler(this, &MultiParameterEditor::OnBanksChanged);

    auto* row = new YLayoutTop(banks);
    m_sort[0] =
        new YButton(banks, L("SortUp"), YContent::FromTextAndStdIcon(T("Sort banks"), YStdIconUp));
    m_sort[0]->SetHelp(T(SortUpHelp));
    // OnSortBanks serves both buttons and tells them apart by this property: 0 sorts increasing, 1
    // decreasing.
    m_sort[0]->SetProperty(0, 0);
    m_sort[1] = new YButton(banks, L("SortDown"),
                            YContent::FromTextAndStdIcon(T("Sort banks"), YStdIconDown));
    m_sort[1]->SetHelp(T(SortDownHelp));
    m_sort[1]->SetProperty(0, 1);
    for (YButton* sort : m_sort)
    {
        row->AddControl(sort);
        sort->onButtonClick.AddHandler(this, &MultiParameterEditor::OnSortBanks);
    }
    m_reverse = new YButton(banks, L("Reverse"),
                            YContent::FromText(T("Reverse"), YValue::DisplayTextFlags));
    m_reverse->SetHelp(T(ReverseHelp));
    m_reverse->SetProperty(0, 1);
    row->AddControl(m_reverse);
    // Asking for a factor of 1 changes nothing and tells whether there is an output gain.
    if (m_plugin->ApplyOutputGain(1))
    {
        // Made only for a plug-in with an output gain, so code that uses m_autoGain has to allow
        // for there being no such button.
        m_autoGain = new YButton(banks, L("Auto-gain"),
                                 YContent::FromText(T("Auto-gain"), YValue::DisplayTextFlags));
        m_autoGain->SetHelp(T(AutoGainHelp));
        m_autoGain->SetProperty(0, 1);
        row->AddControl(m_autoGain);
    }
    new YLayoutOccupyBorder(banks, 0, 8, 0, 0);

    m_scroller = new YScroller(banks, L("Scroller"), YScroller::VerticalBar, YControlTypePanel);
    m_scroller->SetLayoutRatio(YPoint{m_scroller->GetLayoutRatio().x, 100});
    banks->SetClientControl(m_scroller);
    YControl* inner = m_scroller->content;
    auto* columns = new YLayoutHorizontal(inner);

    for (int32_t b = 0; b < BankColumnCount; ++b)
    {
        // Banks are counted from 0 in the code and from 1 on the screen: column 0 is named and
        // labelled "1".
        const YString number = Decimal(b + 1);
        auto* column = new YContainer(inner, number, false);
        column->Flags().SetAutoDetectMinimalSize(false);
        columns->AddControl(column);
        m_bankColumns[b] = column;
        auto* stack = new YLayoutVertical(column);

        YContent text = YContent::FromText(number, YValue::DisplayTextFlags);
        YContentData& shown = text.MakePrivate();
        shown.textColorIndex = YContentData::OwnColor;
        shown.color = 0xFFFFFFFF;
        shown.font = 1;
        auto* indicator = new YColorBox(column, number, text, false);
        indicator->color = YColor{0, 0, 0, 255};
        // Starts invisible. The alpha is also the record of what was drawn last:
        // UpdateBankIndicators compares with it to decide whether a repaint is needed.
        indicator->alpha = 0;
        indicator->SetFontNumber(1);
        indicator->SetLayoutRatio(YPoint{indicator->GetLayoutRatio().x, 0});
        stack->AddControl(indicator);
        m_indicators[b] = indicator;

        // The position in this table is the second index of m_bankButtons: 0 Load, 1 Save, 2
        // Random, 3 Process. An entry with a null handler is built like the others, and the loop
        // attaches nothing to it.
        const struct
        {
            const char* name;
            YContent content;
            const char* help;
            void (MultiParameterEditor::*handler)(const YOnClickParams&);
        } buttons[4] = {
            {"Load", YContent::FromStdIcon(YStdIconLoad, 0), LoadHelp, nullptr},
            {"Save", YContent::FromStdIcon(YStdIconSave, 0), SaveHelp,
             &MultiParameterEditor::OnSaveBank},
            {"Random", YContent::FromText(L("R"), YValue::DisplayTextFlags), RandomHelp,
             &MultiParameterEditor::OnRandomBank},
            {"Process", YContent::FromStdIcon(YStdIconProcess, 0), ProcessHelp,
             &MultiParameterEditor::OnBankProcess},
        };
        for (int32_t k = 0; k < 4; ++k)
        {
            auto* button = new YButton(column, L(buttons[k].name), buttons[k].content);
            button->SetHelp(T(buttons[k].help));
            // The zero-based bank, read back by BankOfSender; one handler thus serves the buttons
            // of all columns.
            button->SetProperty(0, b);
            button->SetLayoutRatio(YPoint{button->GetLayoutRatio().x, 0});
            // The columns have the same buttons, so the first one alone goes into the
            // documentation and the descriptions are not repeated for each bank.
            SetDocumented(button, b == 0);
            if (buttons[k].handler != nullptr)
                button->onButtonClick.AddHandler(this, buttons[k].handler);
            stack->AddControl(button);
            m_bankButtons[b][k] = button;
        }
        auto* spacer = new YControl(column, L("values"));
        spacer->SetControlType(YControlTypeEmpty);
        spacer->SetMinimalClientSize(YSize{4, 4});
        spacer->SetLayoutRatio(YPoint{0, 0});
        stack->AddControl(spacer);
        // A container of its own for the value buttons, one per target. RebuildBankValues can
        // empty it as often as the target list changes, while the indicator and the four buttons
        // above stay.
        auto* values = new YContainer(column, L("values"), false);
        stack->AddControl(values);
        m_valueColumns[b] = values;
    }
}

MultiParameterEditor::~MultiParameterEditor() noexcept
{
    // The dialog and the menu refer to this window, as the dialog reports its text to
    // SetInformation here, so they go first, while the window is still whole.
    delete m_informationDialog;
    m_informationDialog = nullptr;
    delete m_processMenu;
    m_processMenu = nullptr;
    // The controls refer to the value objects until they are gone; a state save while the
    // window hides reads them.
    DeleteContents(0);
    delete m_rangeModeValue;
    for (YValue*& value : m_values)
    {
        delete value;
        value = nullptr;
    }
    delete m_switchTimeValue;
}

// ---------------------------------------------------------------------------------------
// Update

YAudioEffectPluginMultiParameterParameter* MultiParameterEditor::SelectedTarget() const
{
    // Null when the list is empty or the selection has fallen outside it, as may happen between a
    // change of the list and the next Update. Note that m_selected is 0 for an empty list too, so
    // the number alone does not show that there is a target.
    const auto& targets = m_multiParameter->targets;
    if (m_selected < 0 || m_selected >= targets.Count())
        return nullptr;
    return targets[m_selected];
}

void MultiParameterEditor::Update()
{
    // Keeps the target list from changing between building the rows and binding the controls to
    // one of the targets.
    GlobalLock lock;
    // Read before the rows are built: if the counter goes up later, Actualise sees a different
    // number and updates again. Read at the end, it could count a load whose targets are not the
    // ones shown.
    m_shownLoads = m_multiParameter->loads.load(std::memory_order_acquire);
    RebuildBankValues();
    // The scroller's actualisation, its content's sizes computed with the window held as
    // its refresh holds it: live, every button that grows would lay its column and the
    // scroller's whole content out again.
    const bool live = Flags().WindowLive();
    Flags().SetWindowLive(false);
    m_scroller->content->UpdateMinimalSizes();
    Flags().SetWindowLive(live);
    m_scroller->UpdateDisplay();
    const int32_t count = m_multiParameter->targets.Count();
    // Deleting can leave the selection past the end: with targets 0 to 2 and row 2 selected,
    // removing one leaves a count of 2 and the selection moves to 1. An empty list gives 0, since
    // clamping to an upper limit of -1 would be invalid.
    m_selected = count > 0 ? std::clamp(m_selected, 0, count - 1) : 0;
    if (count > 0)
    {
        // RebuildBankValues has emptied the list and filled it again, so the selected row has to
        // be set anew and scrolled into view.
        m_list->SetCurrentIndex(m_selected, false);
        m_list->EnsureVisible(m_selected);
    }
    BindSelectedTarget();
    UpdateEnabling();
    m_parameters->UpdateDisplay();
    UpdateBankIndicators();
}

void MultiParameterEditor::RebuildBankValues()
{
    for (YControl* column : m_valueColumns)
    {
        // The emptied column gets a fresh layout, which is the one that GetLayouts()[0] finds when
        // the buttons are added below. The old buttons held references into bankValues, so they
        // have to go before new ones are made for the current targets.
        column->DeleteContents(0);
        new YLayoutVertical(column);
    }
    {
        // Other code walks the rows under the read lock, as OnTargetChecked does, so the deletion
        // takes the write lock. The scope ends before the rows are added again.
        YTreeLocker tree(this, YERWLock::Write);
        m_list->DeleteAllItems();
    }
    auto& targets = m_multiParameter->targets;
    for (int32_t t = 0; t < targets.Count(); ++t)
    {
        Target& target = *targets[t];
        // A target that was stored without a name gets it from its parameter index. This is
        // written into the target itself and not just into the row, so it is also there for the
        // parameter button and for a later copy.
        if (target.parameterName.IsEmpty())
            target.parameterName = m_plugin->GetParameterID(target.parameterIndex);
        auto* item = new YStringListBoxItem(target.parameterName);
        // Replaces just the check bits and keeps the item's other flags. The check mirrors the
        // target's Enabled; OnTargetChecked does the way back.
        item->flags = static_cast<uint8_t>((item->flags & ~YListItemFlags::CheckMask) |
                                           (target.Enabled ? 1 : 0));
        m_list->AddItem(item);
        for (int32_t b = 0; b < BankColumnCount; ++b)
        {
            // Bound to the array inside the target, so an edit of the button changes the bank
            // directly. The reference is good only as long as the target object lives; this is why
            // reading the multiparameter from a document is followed by Update.
            auto* value =
                new YValuePercentsF(YValuePercentsF::Reference::Bind(target.bankValues[b]), 0, 1);
            // The tag carries the row and the bank as numbers, not a pointer to the target.
            // ConvertBankValueText looks the target up on each call and checks both numbers, so a
            // list that got shorter gives an empty text.
            value->SetDisplayTextFunction(&ConvertBankValueText,
                                          new ValueConvertorPresetTag(this, t, b),
                                          YStorable::OwnedAttachment);
            YControl* column = m_valueColumns[b];
            auto* button = new YValueButton(column, Decimal(b), value, true);
            button->SetLayoutRatio(YPoint{button->GetLayoutRatio().x, 0});
            column->GetLayouts()[0]->AddControl(button);
        }
    }
}

void MultiParameterEditor::BindSelectedTarget()
{
    // Starts with the editor's own fields and exchanges them for the target's when there is one.
    // With no target the controls thus still have storage to show and to write to, and nothing of
    // the multiparameter is touched.
    Target* target = SelectedTarget();
    double* numbers[3] = {&m_ownValues[0], &m_ownValues[1], &m_ownValues[2]};
    int32_t* rangeMode = &m_ownRangeMode;
    bool* invert = &m_ownFlags[0];
    bool* useFirstRange = &m_ownFlags[1];
    bool* interpolate = &m_ownInterpolate;
    bool* shapeEnabled = &m_ownFlags[3];
    if (target != nullptr)
    {
        numbers[0] = &target->valueRecord.floating.value;
        numbers[1] = &target->maxValueRecord.floating.value;
        numbers[2] = &target->rangeRecord.floating.value;
        rangeMode = &AsIndex(target->RangeMode);
        invert = &target->Invert;
        useFirstRange = &target->UseFirstRange;
        interpolate = &target->Interpolate;
        shapeEnabled = &target->ShapeEnabled;
    }
    // Each value object is replaced by one bound to the selected target; the old one goes
    // once no control shows it.
    for (int32_t k = 0; k < 3; ++k)
    {
        YValue* old = m_values[k];
        // The depth is a plain percentage. The value and the maximal value are numbers from 0 to 1
        // whose text is made in the units of the target's parameter, hence the text functions set
        // below, with the editor as their context.
        YValue* value = k == 2 ? static_cast<YValue*>(new YValuePercents(
                                     YValuePercents::Reference::Bind(*numbers[2]), 0, 1))
                               : new Number(Number::Reference::Bind(*numbers[k]), 0, 1);
        if (k == 0)
            value->SetDisplayTextFunction(&ConvertValueText, this, 0);
        else if (k == 1)
            value->SetDisplayTextFunction(&ConvertMaxValueText, this, 0);
        m_values[k] = value;
        // The control has to take the new value before the old one is deleted, or it would be left
        // with a pointer to a deleted object.
        m_valueControls[k]->SetValue(value, false);
        delete old;
    }
    YValue* oldRange = m_rangeModeValue;
    m_rangeModeValue = new YValueEnum<YRangeMode>(YValueIndex::Reference::Bind(*rangeMode));
    m_rangeMode->SetValue(m_rangeModeValue, false);
    delete oldRange;

    m_invert->BindFlag(invert);
    m_useFirstRange->BindFlag(useFirstRange);
    m_interpolate->BindFlag(interpolate);
    m_shapeEnabled->boundState = shapeEnabled;
    // The name is taken from the target, so RebuildBankValues, which fills in empty names, has to
    // run before this, as it does in Update.
    m_parameterButton->SetContent(YContent::FromText(
        target != nullptr ? target->parameterName : YString(), YValue::DisplayTextFlags));
    // Null takes the envelope away, so the graph does not go on editing the shape of a target that
    // is no longer selected.
    m_shape->SetEnvelope(target != nullptr ? &target->Shape : nullptr);
    m_shape->Enable(target != nullptr && target->ShapeEnabled);
}

void MultiParameterEditor::UpdateEnabling()
{
    Target* target = SelectedTarget();
    const bool first = m_selected == 0;
    // The first target always has a range of its own, whatever its flag says, because it is the
    // one that the others borrow from. For example, a second target with UseFirstRange set has its
    // range mode, value, maximal value and depth closed, while Invert stays open.
    const bool ownRange = target != nullptr && (first || !target->UseFirstRange);
    const bool interval = target != nullptr && target->RangeMode == YRangeModeInterval;
    m_useFirstRange->Enable(target != nullptr && !first);
    m_valueControls[0]->Enable(ownRange);
    m_rangeMode->Enable(ownRange);
    // The maximal value and the depth exclude each other: interval mode runs from the value to the
    // maximal value, and the other modes use the depth.
    m_valueControls[1]->Enable(ownRange && interval);
    m_valueControls[2]->Enable(ownRange && !interval);
    m_invert->Enable(target != nullptr);
    m_parameterButton->Enable(target != nullptr);
    m_interpolate->Enable(target != nullptr);
}

void MultiParameterEditor::ShowModePage()
{
    const YMultiParameterMode mode = m_multiParameter->Mode;
    // The switch time has a meaning in the two button modes only. It is set before the branch
    // below, so it is right for both pages.
    m_switchTime->Enable(mode == YMultiParameterModeSwitch || mode == YMultiParameterModeTrigger);
    if (mode < YMultiParameterModeBanks)
    {
        m_pageSwitch->ShowOnly(m_normalPage, false);
        return;
    }
    m_pageSwitch->ShowOnly(m_bankPage, false);
    // Columns past the bank count are hidden and their stored values are left alone: going from 5
    // banks to 3 and back to 5 shows the old values of banks 4 and 5 again.
    for (int32_t i = 0; i < BankColumnCount; ++i)
        m_bankColumns[i]->SetVisible(i < m_multiParameter->BankCount);
}

void MultiParameterEditor::UpdateLayout()
{
    // The page and the visible columns are settled first, so that the final UpdateDisplay works
    // with what is really shown.
    ShowModePage();
    UpdateBankIndicators();
    UpdateDisplay();
}

void MultiParameterEditor::UpdateBankIndicators()
{
    // The indicators are on the bank page, which other modes do not show.
    if (m_multiParameter->Mode != YMultiParameterModeBanks)
        return;
    const int32_t banks = std::clamp(m_multiParameter->BankCount, 2, BankColumnCount);
    // A position outside 0 to 1 would light indicators that are not there.
    double x = m_multiParameter->valueRecord.floating.value;
    // NaN and infinities count as 0. The check has to come first, because clamping a NaN gives a
    // NaN, and its conversion to an integer below would be undefined.
    x = std::isfinite(x) ? std::clamp(x, 0.0, 1.0) : 0.0;
    // The position falls between bank k and the next one, and the two share an intensity of 255.
    // With 4 banks and x = 0.5, p is 1.5 and k is 1; f is 127.5 and r rounds up to 128, so the
    // second indicator gets 127 and the third 128.
    const double p = (banks - 1) * x;
    // At x = 1 with 4 banks, p is 3 and k is 3, the last bank: r is 0, so it is fully lit and no
    // bank after it is needed. The minimum keeps k on an existing indicator.
    const int32_t k = std::min(static_cast<int32_t>(p), banks - 1);
    const double f = (p - k) * 255;
    const int32_t r = static_cast<int32_t>(std::floor(f)) + (f - std::floor(f) >= 0.5 ? 1 : 0);
    for (int32_t i = 0; i < banks; ++i)
    {
        int32_t intensity = 0;
        if (i == k)
            intensity = 255 - r;
        else if (i == k + 1)
            intensity = r;
        YColorBox* indicator = m_indicators[i];
        // This also runs for a moving position, so indicators whose intensity has not changed are
        // not repainted.
        if (indicator->alpha == intensity)
            continue;
        indicator->alpha = static_cast<uint8_t>(intensity);
        indicator->Invalidate();
    }
}

void MultiParameterEditor::Actualise()
{
    // After a load the rows, the bindings and the page are made again (surplus targets are
    // gone, names and modes may differ).
    if (m_multiParameter->loads.load(std::memory_order_acquire) != m_shownLoads ||
        m_multiParameter->targets.Count() != m_list->GetCount())
    {
        Update();
        return;
    }
    // Comes before the controls are refreshed, so that they show what the records hold after it.
    m_multiParameter->SyncEditRecords();
    for (YControlValue* control : m_valueControls)
        control->Actualise();
    m_switchTime->Actualise();
}

// ---------------------------------------------------------------------------------------
// Handlers

void MultiParameterEditor::OnSelectionChanged(const YOnNotifyParams&)
{
    // The list has already moved its selection. It is copied to m_selected before Update, which
    // deletes the rows and sets the list's selection from m_selected.
    m_selected = m_list->current;
    Update();
}

void MultiParameterEditor::OnShapeEnabledClick(const YCaptionButtonClickParams&)
{
    // The shape flag decides whether the graph is enabled, which BindSelectedTarget does as part
    // of Update; the selection itself stays as it is.
    OnSelectionChanged(YOnNotifyParams{});
}

void MultiParameterEditor::OnChanged(const YOnNotifyParams&)
{
    // The range mode, Use first parameter's range and Interpolate write into the target's own
    // fields, so nothing has to be stored here; Update brings the dependent controls in line.
    Update();
}

void MultiParameterEditor::OnValueChanged(const YOnNotifyParams& params)
{
    // The control has already written the new number into the target's own record. What remains is
    // to tell the host, which is possible for the first EditedTargets targets only; for a later
    // one the edit is complete at this point.
    auto* control = dynamic_cast<YControl*>(params.sender);
    Target* target = SelectedTarget();
    if (control == nullptr || target == nullptr ||
        m_selected >= YAudioEffectPluginMultiParameter::EditedTargets)
        return;
    const int64_t tag = control->GetProperty(ValueControlKey);
    if (tag < 0 || tag > 2)
        return;
    // The record through which the host knows this value: the row is the target, the column the
    // number of the control.
    YPluginParameterRecord* record = m_multiParameter->editTable[m_selected][tag];
    if (record == nullptr)
        return;
    if (m_selected > 0)
    {
        // The host's record of targets 2 to 4 takes the edit, so that the automation sent is
        // the new value and the next apply does not take the old one back.
        const YPluginParameterRecord* own[3] = {&target->valueRecord, &target->maxValueRecord,
                                                &target->rangeRecord};
        // Read from the target's record, where the control put it, and copied to the host's
        // record. For target 0 this step is left out, since its own records are the host's.
        const double v = own[tag]->floating.value;
        record->floating.value = v;
        record->floating.interpolationValue = v;
        // The caches start with the second target, because the first needs none: target 1 is at
        // index 0.
        m_multiParameter->editCaches[tag][m_selected - 1] = v;
    }
    if (ParameterBaseCustom* host = YGetCustomAdapter(*record))
        host->SendAllAutomation();
}

void MultiParameterEditor::OnTargetChecked(const YOnItemParams<YStringListBoxItem*>& params)
{
    // The event gives the item and not its row, so the row is searched for by pointer. It stays
    // -1, and the event is ignored, if the item has gone from the list meanwhile.
    int32_t row = -1;
    uint8_t flags = 0;
    {
        // The flags are copied while the rows are held, and the lock is given back before the
        // target is touched. After this scope the item itself is not used any more.
        YTreeLocker tree(this, YERWLock::Read);
        for (int32_t i = 0; i < m_list->GetCount(); ++i)
        {
            if (m_list->GetItem(i) == params.item)
            {
                row = i;
                flags = m_list->GetItem(i)->flags;
                break;
            }
        }
    }
    // The row is checked against the targets too, because the list and the targets can differ in
    // number until the next Update.
    if (row < 0 || row >= m_multiParameter->targets.Count())
        return;
    m_multiParameter->targets[row]->Enabled = (flags & YListItemFlags::CheckMask) != 0;
}

void MultiParameterEditor::OnShapeChanged(const YOnNotifyParams&)
{
    // The graph has changed the target's Shape in place; what is compiled from it has to follow,
    // and the lock is held while it is replaced.
    GlobalLock lock;
    if (Target* target = SelectedTarget())
        target->CompileShape();
}

void MultiParameterEditor::OnBanksChanged(const YOnNotifyParams&)
{
    // All columns exist and have their values bound already, so another number of banks needs no
    // new bindings: columns are shown or hidden, and the indicators share the position among the
    // new number.
    UpdateLayout();
}

void MultiParameterEditor::ChooseParameter(int32_t preselected,
                                           std::function<void(int32_t chosen)> then)
{
    // The answer comes later: a window that went meanwhile takes none.
    s_selector.load()(*m_plugin, this, preselected,
                      [alive = GetLivenessToken(), then = std::move(then)](int32_t chosen)
                      {
                          // A negative answer means that nothing was chosen. The window is tested
                          // first, because the function held in "then" uses the editor.
                          if (alive.IsAlive() && chosen >= 0)
                              then(chosen);
                      });
}

void MultiParameterEditor::OnSelectParameter(const YOnNotifyParams&)
{
    const Target* target = SelectedTarget();
    if (target == nullptr)
        return;
    // Just the index of the current parameter goes to the selector, as its preselection. The
    // target pointer is not captured: by the time the answer comes the list may have changed, so
    // the selected target is looked up again under the lock.
    ChooseParameter(target->parameterIndex,
                    [this](int32_t chosen)
                    {
                        GlobalLock lock;
                        Target* selected = SelectedTarget();
                        if (selected == nullptr)
                            return;
                        {
                            // The index and the name belong together, so the multiparameter is off
                            // while they are exchanged. The braces switch it back before the
                            // controls are refreshed.
                            TargetsChanging changing(*m_multiParameter);
                            selected->parameterIndex = chosen;
                            selected->parameterName = m_plugin->GetParameterID(chosen);
                        }
                        // These two show their number in the units of the parameter, so the same
                        // number now has another text. The depth is a percentage for any
                        // parameter.
                        m_valueControls[0]->Actualise();
                        m_valueControls[1]->Actualise();
                        Update();
                    });
}

void MultiParameterEditor::OnParameterClick(const YOnClickParams&)
{
    OnSelectParameter(YOnNotifyParams{});
}

void MultiParameterEditor::OnAddParameter(const YOnClickParams&)
{
    ChooseParameter(
        0,
        [this](int32_t chosen)
        {
            GlobalLock lock;
            // The new target goes in right after the selected one and becomes the selection
            // itself: with row 0 selected it is put at 1, and the old row 1 moves to 2.
            ++m_selected;
            {
                TargetsChanging changing(*m_multiParameter);
                auto* target = new Target();
                // All banks start in the middle of the range, including those past the current
                // number, so a bank added later has a defined value too.
                std::fill(std::begin(target->bankValues), std::end(target->bankValues), 0.5f);
                target->Interpolate = true;
                target->parameterIndex = chosen;
                target->parameterName = m_plugin->GetParameterID(chosen);
                m_multiParameter->InsertTarget(m_selected, target);
            }
            // A temporary row: Update deletes all rows and makes them from the targets. Until then
            // the list is long enough to take the new selection, and the minimum keeps the index
            // inside it.
            m_list->AddItem(new YStringListBoxItem(YString()));
            m_list->SetCurrentIndex(std::min(m_selected, m_list->GetCount() - 1), false);
            Update();
        });
}

void MultiParameterEditor::OnDeleteParameter(const YOnClickParams&)
{
    auto& targets = m_multiParameter->targets;
    if (targets.IsEmpty())
        return;
    // The last target cannot be deleted, only given another parameter. The message is shown before
    // the lock is taken, so the plug-in is not held up while the user reads it.
    if (targets.Count() == 1)
    {
        const YLivenessToken alive = GetLivenessToken();
        s_message.load()(this, T("There must be at least one parameter for each modulator."));
        (void)alive;
        return;
    }
    GlobalLock lock;
    {
        TargetsChanging changing(*m_multiParameter);
        const int32_t selected = std::clamp(m_selected, 0, targets.Count() - 1);
        // Deleting the first of A, B, C copies B into the first object and removes the second one,
        // which leaves B, C with the first object still at its address.
        if (selected == 0)
        {
            // The first target object stays: the host's records of the first target are its.
            targets[0]->AssignAll(*targets[1]);
            targets.RemoveAt(1);
        }
        else
            targets.RemoveAt(selected);
        // The targets after the deleted one have moved up by one, so the records for the host have
        // to show other targets than before. This is done while the multiparameter is still off,
        // before it can apply a record to the wrong target.
        m_multiParameter->ShowTargetsInEditRecords();
    }
    Update();
}

void MultiParameterEditor::OnSaveBank(const YOnClickParams& click)
{
    int32_t bank = 0;
    if (BankOfSender(click, bank))
        SaveBank(bank);
}

void MultiParameterEditor::SaveBank(int32_t bank)
{
    // The bank indexes fixed arrays in the targets and the columns, so a number outside them is
    // refused before anything is written.
    if (bank < 0 || bank >= BankColumnCount)
        return;
    // Takes the current value of each target's parameter. A target without a parameter, marked by
    // a negative index, keeps the value it had in this bank.
    for (Target* target : m_multiParameter->targets)
    {
        if (target->parameterIndex >= 0)
            target->bankValues[bank] =
                static_cast<float>(m_plugin->GetParameter(target->parameterIndex));
    }
    // The buttons are bound to the numbers just written, so they need a refresh but no rebuild.
    for (YControl* button : m_valueColumns[bank]->GetChildren())
        button->Actualise();
}

void MultiParameterEditor::OnSortBanks(const YOnClickParams& click)
{
    auto* button = dynamic_cast<YControl*>(click.sender);
    // Any sender without a property 0 of 1 sorts increasing.
    SortBanks(button != nullptr && button->GetProperty(0) == 1);
}

void MultiParameterEditor::SortBanks(bool decreasing)
{
    {
        GlobalLock lock;
        auto& targets = m_multiParameter->targets;
        const int32_t count = targets.Count();
        Target* selected = SelectedTarget();
        if (selected == nullptr)
            return;
        // Only banks in use take part; the values of the hidden ones stay where they are.
        const int32_t banks = std::clamp(m_multiParameter->BankCount, 2, BankColumnCount);
        // A full copy of the banks, a row for each with the values of all targets. Writing back in
        // the new order without it would overwrite values that are still to be moved.
        std::vector<std::vector<float>> records(static_cast<size_t>(banks));
        std::vector<std::pair<double, int32_t>> keys;
        for (int32_t b = 0; b < banks; ++b)
        {
            records[static_cast<size_t>(b)].reserve(static_cast<size_t>(count));
            for (Target* target : targets)
                records[static_cast<size_t>(b)].push_back(target->bankValues[b]);
            const double v = selected->bankValues[b];
            // Negating the key turns the one increasing sort into a decreasing one: 0.2, 0.5 and
            // 0.9 become -0.2, -0.5 and -0.9, of which -0.9 comes first.
            keys.emplace_back(decreasing ? -0.0 - v : v, b);
        }
        // Banks of equal keys may come out in any order.
        std::sort(keys.begin(), keys.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (int32_t b = 0; b < banks; ++b)
        {
            // Banks move as a whole, though just the selected target decides the order. If its
            // values are 0.5, 0.2, 0.9, the keys sort to banks 1, 0, 2, so bank 0 receives the old
            // bank 1 for all targets and the combinations stay together.
            const std::vector<float>& record = records[static_cast<size_t>(keys[b].second)];
            for (int32_t t = 0; t < count; ++t)
                targets[t]->bankValues[b] = record[static_cast<size_t>(t)];
        }
    }
    // The position has not moved but the banks under it have, so the parameters are set again.
    // This runs between the two scopes of the lock, not inside one.
    m_multiParameter->ApplyToParameters(false);
    GlobalLock lock;
    m_plugin->UpdateMultiParameterControls();
    for (YControl* column : m_valueColumns)
    {
        for (YControl* button : column->GetChildren())
            button->Actualise();
    }
}

void MultiParameterEditor::OnBankProcess(const YOnClickParams& click)
{
    int32_t bank = 0;
    if (BankOfSender(click, bank))
        ShowBankMenu(bank);
}

void MultiParameterEditor::ShowBankMenu(int32_t bank)
{
    // The menu does not wait for the answer, so the bank it was opened for is remembered for the
    // time when an item is picked.
    m_processedBank = bank;
    // There is one menu at a time; an earlier one is deleted here and not when it closes. The
    // pointer is cleared at once, so that an exception while the new menu is made does not leave
    // the destructor a deleted object.
    delete m_processMenu;
    m_processMenu = nullptr;
    auto* menu = new YMenu(this, L("PresetProcessMenu"));
    m_processMenu = menu;
    const int32_t banks = std::clamp(m_multiParameter->BankCount, 2, BankColumnCount);
    for (int32_t k = 0; k < banks; ++k)
    {
        YString text = T("Move to bank ");
        text.Append(Decimal(k + 1));
        // The item's number is the zero-based destination bank, while its text counts from 1.
        auto* item = new YMenuItem(text, YStdIconProcess, k);
        // Moving a bank onto itself would do nothing, so that item is closed but keeps its place
        // in the list.
        item->SetEnabled(k != bank);
        menu->AddItem(item);
    }
    YConnectMultiParameterBankMenu(this, menu);
    menu->ShowModeless(this);
}

void MultiParameterEditor::OnRandomBank(const YOnClickParams& click)
{
    int32_t bank = 0;
    if (BankOfSender(click, bank))
        RandomBank(bank);
}

void MultiParameterEditor::RandomBank(int32_t bank)
{
    if (bank < 0 || bank >= BankColumnCount)
        return;
    YAudioEffectPluginMultiParameter& m = *m_multiParameter;
    // Two snapshots are taken before anything is changed: all settings of the plug-in, and the
    // multiparameter by itself. The randomising works on the live plug-in, and these are what
    // bring it back. In the store context 1 writes and 0 reads; for the multiparameter's Store,
    // false writes and true reads.
    YXMLItem settings("settings");
    YXMLItem multiParameter("MultiParameter");
    YPluginStoreContext store{1, &settings};
    m_plugin->StoreSettings(store);
    m.Store(multiParameter, false);

    const int32_t n = m_plugin->GenerateRandomSettingsSmart();
    // The upper half of the number decides whether a full randomising follows the smart one. If n
    // is 4, this happens for about one draw in four; n = 0 always leads to it, and being tested
    // first it also keeps the remainder from dividing by zero.
    const uint32_t draw = YProcessRandomStates::NextState() >> 16;
    if (n == 0 || draw % static_cast<uint32_t>(n) == 0)
        m_plugin->GenerateRandomSettings(1.0);

    // Undoes what the randomising may have done to the multiparameter itself, so that the loop
    // below runs over its own targets with their other banks unchanged.
    m.Store(multiParameter, true);
    for (Target* target : m.targets)
    {
        if (target->parameterIndex >= 0)
            target->bankValues[bank] =
                static_cast<float>(m_plugin->GetParameter(target->parameterIndex));
    }
    // The multiparameter with its new bank is saved once more, because restoring the plug-in's
    // settings brings back the state from before. The restore has to come first and this snapshot
    // second; the other way round, the new bank would be lost.
    YXMLItem changed("MultiParameter");
    m.Store(changed, false);

    YPluginStoreContext load{0, &settings};
    m_plugin->StoreSettings(load);
    m.Store(changed, true);

    const int32_t banks = std::clamp(m.BankCount, 2, BankColumnCount);
    // The position at which this bank alone counts: bank 2 of 5 is at 2 / 4 = 0.5. Applying it
    // makes the new settings audible at once.
    const double position = static_cast<double>(bank) / (banks - 1);
    m.valueRecord.floating.value = position;
    m.valueRecord.floating.interpolationValue = position;
    m.ApplyToParameters(false);
    GlobalLock lock;
    // Reading the multiparameter made its targets anew: the controls bound to the old ones
    // are bound again.
    Update();
    m_plugin->UpdateMultiParameterControls();
}

void MultiParameterEditor::OnInfo(const YOnClickParams&)
{
    // At most one dialog is open. The pointer is cleared before the new dialog is opened, so a
    // failure there does not leave a deleted one for the destructor to delete again.
    delete m_informationDialog;
    m_informationDialog = nullptr;
    m_informationDialog = YEditTextDialog::OpenMultiLine(
        YContent::FromText(T("Specify multiparameter information"), YValue::DisplayTextFlags),
        m_multiParameter->Info, this, &MultiParameterEditor::SetInformation, true, this, YString(),
        nullptr, false);
}

void MultiParameterEditor::SetInformation(const YOnStringParams& params)
{
    m_multiParameter->Info = params.text;
}

// ---------------------------------------------------------------------------------------
// Text convertors

namespace
{
// The text of the stored value in the units of the parameter, or, given a text, the value it
// reads as, stored when it is a number.
template <class Store>
YString ConvertParameterText(YAudioEffectPluginToAudioPluginAdapter& plugin, int32_t parameter,
                             double current, const YString& text, Store store)
{
    // Works in both directions, chosen by the text: an empty one asks for the text of the current
    // value, any other is parsed and stored. A target without a parameter has no units, so it
    // gives an empty text and stores nothing.
    if (parameter < 0)
        return YString();
    if (text.IsEmpty())
        return plugin.GetParameterValueNameFrom01(parameter, current);
    const double parsed = plugin.ParseParameterValueName(parameter, text);
    // A text that gives no number leaves the value as it was.
    if (std::isfinite(parsed))
        store(std::clamp(parsed, 0.0, 1.0));
    return text;
}

YString ConvertTargetValue(YValue& value, const YString& text, bool maximal)
{
    // The context is the editor that BindSelectedTarget set. The target is looked up by the
    // current selection on each call, not remembered in the value.
    auto* editor = dynamic_cast<MultiParameterEditor*>(value.GetContext());
    if (editor == nullptr)
        return YString();
    auto& targets = editor->GetMultiParameter().targets;
    const int32_t selected = editor->GetSelectedTarget();
    if (selected < 0 || selected >= targets.Count())
        return YString();
    Target& target = *targets[selected];
    YPluginParameterRecord& record = maximal ? target.maxValueRecord : target.valueRecord;
    return ConvertParameterText(editor->GetPlugin(), target.parameterIndex, record.floating.value,
                                text,
                                [&](double v)
                                {
                                    // Both numbers are set together, so that interpolation does
                                    // not go on from the value before the edit.
                                    record.floating.value = v;
                                    record.floating.interpolationValue = v;
                                });
}
} // namespace

YString MultiParameterEditor::ConvertValueText(YValue& value, const YString& text)
{
    return ConvertTargetValue(value, text, false);
}

YString MultiParameterEditor::ConvertMaxValueText(YValue& value, const YString& text)
{
    return ConvertTargetValue(value, text, true);
}

YString MultiParameterEditor::ConvertBankValueText(YValue& value, const YString& text)
{
    auto* tag = dynamic_cast<ValueConvertorPresetTag*>(value.GetContext());
    // The value's context is the tag made with the button in RebuildBankValues. Its numbers are
    // checked again here because the list may have changed since then.
    if (tag == nullptr || tag->editor == nullptr || tag->bank < 0 || tag->bank >= BankColumnCount)
        return YString();
    auto& targets = tag->editor->GetMultiParameter().targets;
    if (tag->target < 0 || tag->target >= targets.Count())
        return YString();
    Target& target = *targets[tag->target];
    // A reference into the target's array: the stored number goes straight to the bank, narrowed
    // to float as in SaveBank.
    float& stored = target.bankValues[tag->bank];
    return ConvertParameterText(tag->editor->GetPlugin(), target.parameterIndex, stored, text,
                                [&](double v) { stored = static_cast<float>(v); });
}

// ---------------------------------------------------------------------------------------
// Clipboard

namespace
{
int32_t ClipboardFormat()
{
    // Copy and Paste find each other by this name, so it is not translated: a name that depends on
    // the language would separate two instances running in different ones.
    return YClipboard::RegisterFormat(L("KorvantaMultiParameter"));
}
} // namespace

void MultiParameterEditor::OnCopy(const YCaptionButtonClickParams&)
{
    Copy();
}

void MultiParameterEditor::OnPaste(const YCaptionButtonClickParams&)
{
    Paste();
}

void MultiParameterEditor::Copy()
{
    GlobalLock lock;
    // The lock spans the writing of the whole tree, so the copy is one consistent state and not
    // half of a change being made.
    const int32_t format = ClipboardFormat();
    YXMLItem tree("MultiParameter");
    // The document is the one that Paste reads back, and its root name has to be the same there.
    m_multiParameter->Store(tree, false);
    YClipboard::SetXML(format, tree);
}

void MultiParameterEditor::Paste()
{
    {
        GlobalLock lock;
        const int32_t format = ClipboardFormat();
        YSharedMemoryBlock data;
        try
        {
            // Data that cannot be fetched means that there is nothing to paste: the method ends
            // quietly and the multiparameter stays as it is.
            YClipboard::GetData(format, data);
        }
        catch (const YException&)
        {
            return;
        }
        // Any program may have put the data there: more than a multiparameter's document
        // counts as none.
        if (data.GetData() == nullptr || data.GetSize() <= 0 || data.GetSize() > MaximalPasteSize)
            return;
        YXMLItem tree("MultiParameter");
        YMemoryStream document;
        // The document is read from the clipboard block itself, so "data" has to stay alive until
        // the tree has been read.
        document.SetSharedBuffer(data);
        try
        {
            if (!tree.ReadFromStream(document))
                return;
        }
        catch (const YException&)
        {
            return;
        }
        // A scratch multiparameter reads it first: a damaged document, which the reading
        // refuses part way, leaves this one as it was.
        {
            YAudioEffectPluginMultiParameter scratch;
            // The scratch object gets the same plug-in and index as the real one, so that the
            // document is read under the same conditions and a refusal shows up here.
            scratch.plugin = m_plugin;
            scratch.index = m_multiParameter->index;
            try
            {
                scratch.Store(tree, true);
            }
            catch (const YException&)
            {
                return;
            }
        }
        // Reached only when the scratch object has read the whole document. The reading makes the
        // targets anew, so Update follows at once and under the same lock, before a control can
        // use a binding to an old target.
        m_multiParameter->Store(tree, true);
        Update();
    }
    // The edit boxes hold a text of their own and are not refreshed by Update, so the pasted name
    // and group are put in by hand.
    m_name->SetText(m_multiParameter->Name);
    m_group->SetText(m_multiParameter->Group);
    // The pasted multiparameter may have another mode or number of banks, and Update does not
    // change the page.
    ShowModePage();
    UpdateBankIndicators();
    UpdateDisplay();
    UpdateDisplay();
    m_plugin->UpdateMultiParameterControls();
}
