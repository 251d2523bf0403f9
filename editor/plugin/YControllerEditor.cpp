/*
 * Builds the MIDI settings window and binds its controls directly to the adapter's records, so an
 * edit lands in the plug-in without a separate apply step. Two lists pick the records in view: a
 * selection change runs Actualise, which creates fresh values over the fields of the selected
 * controller and note controller and gives them to the controls. Learned MIDI messages arrive
 * through the adapter's events, and presets read and write the same records through
 * YStoreControllers. The constructor builds the panels first and calls Actualise last, when the
 * controls it fills exist.
 */
#include "editor/plugin/YControllerEditor.h"

#include <atomic>
#include <exception>

#include "editor/plugin/YParameterSelector.h"
#include "foundation/YContent.h"
#include "foundation/YDebugLog.h"
#include "foundation/YEventTarget.h"
#include "foundation/YException.h"
#include "foundation/YMemoryBlock.h"
#include "foundation/YTranslate.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YValueControls.h"
#include "gui/layouts/YButtonRows.h"
#include "gui/layouts/YLayoutGrid.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "gui/windowsystem/YWindows.h"
#include "values/YValueEnum.h"
#include "values/YValueList.h"
#include "values/YValueNumber.h"
#include "values/YValueUnits.h"

using Editor = YAudioEffectPluginToAudioPluginAdapter::ControllerEditor;

namespace
{

constexpr uint8_t TextFlags = 24;
// The three outer sections use this caption type; the MIDI and Values groups inside them use
// SubCaption.
constexpr int32_t FramedCaption = 2;
constexpr int32_t SubCaption = 1;

YString T(const char* text)
{
    return YTranslate(YString::FromLiteral(text));
}

YContent Text(const char* text)
{
    return YContent::FromText(T(text), TextFlags);
}

// Entry 0 is "All", so a channel's number equals its position: position 5 reads "5". Another entry
// in front would shift the channels against the numbers kept in the records.
const char* const ChannelNames[Editor::ChannelCount] = {
    "All", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"};

// One row of the name table below. The name is appended as it stands, without translation, unlike
// the texts that go through T.
struct NamedController
{
    int32_t number;
    const char* name;
};

// The rows must stay in ascending order of number, without duplicates: MakeControllerSources walks
// the table with one cursor and compares only the row it points at. A row out of order would stop
// the cursor there, and none of the names after it would be shown. Numbers may be left out; those
// appear in the list without a name.
const NamedController ControllerNames[] = {
    {0, "Bank select"},
    {1, "Modulation wheel"},
    {2, "Breath controller"},
    {4, "Foot controller"},
    {5, "Portamento time"},
    {6, "Data entry MSB"},
    {7, "Main volume"},
    {8, "Balance"},
    {10, "Pan"},
    {12, "Effect control 1"},
    {13, "Effect control 2"},
    {16, "General purpose 1"},
    {17, "General purpose 2"},
    {18, "General purpose 3"},
    {19, "General purpose 4"},
    {64, "Damper pedal"},
    {65, "Portamento"},
    {66, "Sostenuto"},
    {67, "Soft pedal"},
    {68, "Legato footswitch"},
    {69, "Hold 2"},
    {70, "Sound variation"},
    {71, "Timbre/harmonic content"},
    {72, "Release time"},
    {73, "Attack time"},
    {74, "Brightness"},
    {80, "General purpose 5"},
    {81, "General purpose 6"},
    {82, "General purpose 7"},
    {83, "General purpose 8"},
    {84, "Portamento control"},
    {91, "Effects 1 depth"},
    {92, "Effects 2 depth"},
    {93, "Effects 3 depth"},
    {94, "Effects 4 depth"},
    {95, "Effects 5 depth"},
    {96, "Data increment"},
    {97, "Data decrement"},
    {121, "Reset controllers"},
    {122, "Local control"},
    {123, "All notes off"},
    {124, "Omni off"},
    {125, "Omni on"},
    {126, "Mono on"},
    {127, "Poly on"},
};

const char* const ChannelHelp = "<name>Channel</name> defines controller MIDI channel.";
const char* const ControllerHelp = "<name>Controller</name> defines source controller.";
const char* const ParameterHelp = "<name>Parameter button</name> lets you choose the parameter "
                                  "being controlled. The set contains all automatable parameters.";

const char* const RangeModeHelp =
    "<name>Range mode</name> defines how the parameter range is deduced. <p><value>Up and "
    "down</value> mode makes the values go above and below selected <reference>Value</reference>, "
    "which is considered the center. The interval is compressed if necessary. For example, when "
    "value is 10% and range 100%, possible outputs are going from 0% to 20%, thus maximal interval "
    "around 10%.<p><value>Full range mode</value> is similar, except the interval is never "
    "compressed, so the selected value may not be the center anymore. For example, when value is "
    "10% and range 50%, possible outputs are going from 0% to 50%. But if value is 50%, then the "
    "interval is from 25% to 75%.<p><value>Up/down only modes</value> goes from the selected value "
    "up/down only. For example, when value is 10% and range 50%, possible outputs are going from "
    "10% to 60% in up only mode.<p><value>Interval mode</value> is the most simple and goes "
    "between specified value and maximal value.";

const char* const ModeHelp =
    "<name>Mode</name> controls how the controller works. <value>Logarithmic</value> scale is "
    "useful for oscillator frequencies, however may not be useful for general parameters. "
    "<value>On/off</value> modes react only to single notes and can be used for triggers. "
    "<value>Switch</value> modes are similar, but only recognize when a note is pressed. In all "
    "octaves mode it doesn't matter which octave is used. So this is useful, when you for example "
    "want use any note C to switch something on and off.";

const char* const PresetSwitchHelp =
    "<name>Preset switch trigger panel</name> lets you select a MIDI controller, which will switch "
    "presets. It provides the same action as clicking the arrows next to the main preset button. "
    "When the controller value gets below 33%, previous preset is loaded. When the controller "
    "value gets above 66%, next preset is loaded.";

using ChannelList = YValueList<const char*, const char* const*, int>;
using SourceList = YValueList<YString, const YStringList&, int>;
using Fraction = YValueNumber<double, double, 0, 0>;

// The value refers to the caller's channel field instead of holding a number of its own, so a
// choice made in the control is written into the record, and the field has to outlive the value.
YValue* ChannelValue(int32_t& channel)
{
    return new ChannelList(ChannelList::Reference::Bind(channel), ChannelNames,
                           Editor::ChannelCount);
}

// Binds the source number in the same way. The texts come by reference from the window's
// controllerSources, which every source switcher shares.
YValue* SourceValue(int32_t& source, const YStringList& sources)
{
    return new SourceList(SourceList::Reference::Bind(source), sources, sources.Count());
}

// The records keep their modes as enumerations of 32 bits, as the index values read them.
template <typename Mode> YValue* ModeValue(Mode& mode)
{
    // The cast below lets the control read and write the enumeration as an int32_t. With a
    // narrower enumeration a write would spill into the neighbouring fields, so the size is
    // checked at compile time.
    static_assert(sizeof(Mode) == sizeof(int32_t));
    return new YValueEnum<Mode>(YValueIndex::Reference::Bind(reinterpret_cast<int32_t&>(mode)));
}

// The member pointer lets one function serve both record types and either end of their range. The
// record does the conversion itself, since the result depends on the parameter it controls.
template <typename Record>
YString FieldText(Record& record, YPluginParameterRecord Record::*field, const YString& text)
{
    return record.ValueFieldText((record.*field).floating.value, text);
}

// The texts of a value field in the units of the selected record's target parameter.
YString TargetFieldText(YValue& value, const YString& text)
{
    // BindField attaches the tag as the value's context. A value without such a tag gives an empty
    // text.
    auto* tag = dynamic_cast<Editor::ParameterTag*>(value.GetContext());
    if (tag == nullptr)
        return YString();
    // The tag names a window and a field, not a record. The record is looked up through the
    // selection on each call, so this function suits only values bound to the selected record.
    Editor& window = tag->window;
    using Controller = YAudioEffectPluginController;
    using Note = YAudioEffectPluginNoteController;
    switch (tag->field)
    {
    case Editor::ParameterTag::ControllerValue:
        return FieldText(window.SelectedController(), &Controller::valueRecord, text);
    case Editor::ParameterTag::ControllerMaxValue:
        return FieldText(window.SelectedController(), &Controller::maxValueRecord, text);
    case Editor::ParameterTag::NoteMinValue:
        return FieldText(window.SelectedNoteController(), &Note::valueRecord, text);
    case Editor::ParameterTag::NoteMaxValue:
        return FieldText(window.SelectedNoteController(), &Note::maxValueRecord, text);
    }
    return YString();
}

// The button reads and switches the caller's flag through the pointer. The flag therefore has to
// live as long as the button, unless boundState is pointed elsewhere first, as Actualise does for
// the Learn buttons.
YCaptionButton* AddToggle(YControl* panel, const char* name, const char* caption, bool* state)
{
    auto* button = new YCaptionButton(-1, true);
    button->name = YString::FromLiteral(name);
    button->content = Text(caption);
    button->boundState = state;
    panel->AddCaptionButton(button);
    return button;
}

YPanel* AddFramed(YControl* parent, const char* name, const char* caption, int32_t type)
{
    auto* panel = new YPanel(parent, YString::FromLiteral(name), true);
    panel->SetCaption(T(caption), type);
    (new YLayoutTop(parent))->AddControl(panel);
    return panel;
}

// The value may be null: the control is then created without one, and Actualise supplies it for
// the selected record. The last constructor argument follows from that and is true only when there
// is a value to pass.
template <typename Control>
Control* AddLabeled(YControl* panel, const char* name, const char* label, const char* help,
                    YValue* value)
{
    auto* control = new Control(panel, YString::FromLiteral(name), value, value != nullptr);
    control->SetHelp(T(help));
    panel->AddLabel(Text(label), control);
    return control;
}

} // namespace

// ChooseParameter calls the chooser through this pointer, so another function can take its place.
// It has to deliver the chosen parameter's index to the callback, or a negative number for no
// choice.
Editor::ParameterChooser Editor::parameterChooser = &YSelectParameter;

// Builds the texts so that a source's position equals its number: positions 0 to 127 are the MIDI
// controllers, and the four extra sources follow, from 128 for "Aftertouch" to 131 for "Velocity
// (on)". New sources belong at the end, because an entry inserted earlier would change what the
// numbers already stored in records select.
YStringList Editor::MakeControllerSources()
{
    YStringList sources;
    size_t named = 0;
    for (int32_t number = 0; number < 128; ++number)
    {
        YString text = YString::FromInteger(number);
        // The bounds test has to come first, for a table that ends before 127 would leave the
        // cursor behind its last row. Number 2 matches the third row and gives "2 - Breath
        // controller"; the cursor then waits at the row for 4, so number 3 stays a plain "3".
        if (named < std::size(ControllerNames) && ControllerNames[named].number == number)
        {
            text.Append(YString::FromLiteral(" - "));
            text.Append(YString::FromLiteral(ControllerNames[named++].name));
        }
        sources.Add(text);
    }
    for (const char* pseudo : {"Aftertouch", "Pitch-bend", "Velocity (on & off)", "Velocity (on)"})
        sources.Add(T(pseudo));
    return sources;
}

Editor::ControllerEditor(YAudioEffectPluginToAudioPluginAdapter& owner, int32_t controller,
                         bool learn)
    : YWindow(YString::FromLiteral("MIDISettings")), adapter(owner),
      controllerSources(MakeControllerSources())
{
    CreateWindow(nullptr, T("MIDI settings"), 1, YPoint{}, YSize{600, 400});
    // The state file keeps the window's place only: the controls are bound to the plug-in's
    // records, and what the last window of any instance showed is not this plug-in's set-up.
    Flags().SetSaveSubControlState(false);
    SetHelp(T("<name>MIDI settings</name> window lets you configure, how the plugin reacts to "
              "various MIDI messages. You can use MIDI controllers, MIDI notes and you can also "
              "configure a controller to switch between presets, which is especially useful for "
              "realtime performances."));
    SetMinimalClientSize(YSize{600, 0});

    adapter.controllerLearnEvent.AddHandler(this, &ControllerEditor::OnControllerLearned);
    adapter.noteLearnEvent.AddHandler(this, &ControllerEditor::OnNoteLearned);

    // The preset bar works on this window: it names, stores and loads presets through
    // GetPresetName, SavePreset and LoadPreset below. The suffix gives the controller presets a
    // name of their own beside the adapter's presets.
    presets.name = YString::Concat(adapter.presetManager.name, YString("Controllers"));
    presets.presetObject = this;
    presets.refreshControl = this;
    presets.CreatePresetBar(this, true, false);

    BuildControllersPanel();
    BuildNotesPanel();
    BuildPresetSwitchPanel();
    // The row is needed only for what its constructor adds to the window; the object itself ends
    // with this constructor.
    YOkCancelButtonRow buttons(this, false);
    (void)buttons;

    // An index outside the list, such as -1, opens the window without a preselected entry, and
    // learn then has no effect. This has to follow the building of the panels, which creates the
    // list and clears the learn flags, and precede Actualise, which binds the controls to the
    // current entry.
    if (controller >= 0 && controller < ControllerCount)
    {
        controllerList->SetCurrentIndex(controller, false);
        controllerList->SetItemSelected(controller, true, false);
        if (learn)
            controllerLearn[controller] = true;
    }
    ApplyEnabledFlags();
    Actualise();
}

Editor::~ControllerEditor()
{
    // The events belong to the adapter and go on without this window. They are disconnected before
    // any control is destroyed, so that a learned message cannot reach a window that is partly
    // taken down.
    adapter.controllerLearnEvent.DisconnectTarget(this);
    adapter.noteLearnEvent.DisconnectTarget(this);
    // The controls point at the source list and the tags: they go first.
    DeleteContents(0);
    DeleteCaptionButtons();
}

// The Enable toggle is optional: a null flag leaves it out. Otherwise the toggle is bound to the
// adapter's own flag, and OnEnableToggled reads the flags back to bring the contents of the panels
// in line.
YPanel* Editor::AddSection(YControl* parent, const char* name, const char* caption, int32_t type,
                           const char* help, bool* enabled)
{
    YPanel* panel = AddFramed(parent, name, caption, type);
    panel->SetHelp(T(help));
    if (enabled != nullptr)
    {
        YCaptionButton* toggle = AddToggle(panel, "Enable", "Enable", enabled);
        toggle->onClick.AddHandler(this, &ControllerEditor::OnEnableToggled);
    }
    return panel;
}

// Creates the controls once and leaves their values empty. Which record they show is decided by
// Actualise, so nothing here may depend on the selection.
void Editor::BuildControllersPanel()
{
    controllersPanel =
        AddSection(this, "Controllers", "Controllers", FramedCaption,
                   "<name>Controllers panel</name> contains settings of MIDI controllers.",
                   &adapter.controllersEnabled);
    controllerList =
        new YControllerListBox(controllersPanel, YString::FromLiteral("Controllers"), &adapter);
    controllerList->SetMinimalClientSize(YSize{150, 0});
    (new YLayoutLeft(controllersPanel))->AddControl(controllerList);
    controllerList->OnSelectionChange.AddHandler(this, &ControllerEditor::OnSelectionChanged);

    for (int32_t i = 0; i < ControllerCount; ++i)
    {
        // A record with an index but no name gets its name here, because the parameter button
        // shows only parameterName and would stay blank. A name that is already present is kept.
        YController& record = adapter.controllers[i];
        // Only an index of a parameter names one.
        if (record.parameterName.IsEmpty() && record.parameterIndex >= 0 &&
            record.parameterIndex < adapter.GetNumParameters())
            record.parameterName = adapter.GetParameterID(record.parameterIndex);
        // Learning starts switched off for every controller. The constructor may switch it on for
        // one of them, but only after this loop has run.
        controllerLearn[i] = false;
    }

    controllerParameterButton = new YButton(controllersPanel, YString::FromLiteral("Parameter"),
                                            YContent::FromText(YString(), TextFlags));
    controllerParameterButton->SetHelp(T(ParameterHelp));
    controllerParameterButton->onButtonClick.AddHandler(
        this, &ControllerEditor::OnChooseControllerParameter);
    (new YLayoutTop(controllersPanel))->AddControl(controllerParameterButton);

    YPanel* midi = AddFramed(controllersPanel, "MIDI", "MIDI", SubCaption);
    // The first flag is only a starting point: Actualise moves the binding to the flag of the
    // selected controller.
    controllerLearnButton = AddToggle(midi, "Learn", "Learn", &controllerLearn[0]);
    controllerLearnButton->description = T("<name>Learn</name> enables or disables MIDI learn.");
    new YLayoutGrid(midi, 4, 0);
    controllerChannel = AddLabeled<YSwitcher>(midi, "Channel", "Channel", ChannelHelp, nullptr);
    controllerSource =
        AddLabeled<YSwitcher>(midi, "Controller", "Controller", ControllerHelp, nullptr);

    YPanel* values = AddFramed(controllersPanel, "Values", "Values", SubCaption);
    new YLayoutGrid(values, 2, 0);
    controllerValue = AddLabeled<YTracker>(
        values, "Value", "Value",
        "<name>Value</name> defines center value (or minimum in case <reference>interval "
        "mode</reference> is used).",
        nullptr);
    controllerMaxValue = AddLabeled<YTracker>(
        values, "MaxValue", "Max value",
        "<name>Max value</name> defines maximum value in case <reference>interval "
        "mode</reference> is used.",
        nullptr);
    controllerDepth = AddLabeled<YTracker>(
        values, "Depth", "Depth",
        "<name>Depth</name> defines the value range, size of the interval from which the values "
        "are used.",
        nullptr);
    controllerRangeMode =
        AddLabeled<YSwitcher>(values, "Range mode", "Range mode", RangeModeHelp, nullptr);
    invertCheckBox = new YCheckBox(values, YString::FromLiteral("Invert"), Text("Invert"));
    invertCheckBox->SetHelp(T("<name>Invert</name> checkbox inverts the controller shape, so "
                              "minimum becomes maximum etc."));
    (new YLayoutTop(values))->AddControl(invertCheckBox);

    // Actualise and YRepaintControllerEditorWindow repaint the controls through this list. A new
    // control that shows a field of the selected record has to be added here, or it will keep its
    // old picture when the record changes from elsewhere.
    for (YControl* control : std::initializer_list<YControl*>{
             controllerChannel, controllerSource, controllerValue, controllerMaxValue,
             controllerDepth, controllerRangeMode, invertCheckBox})
        controlsToRefresh.Add(control);
}

// Follows the pattern of BuildControllersPanel: controls without values, and a Learn toggle that
// rests on the first flag until Actualise moves it. The note list shares OnSelectionChanged with
// the controller list, and the controls join the same controlsToRefresh.
void Editor::BuildNotesPanel()
{
    notesPanel = AddSection(this, "Notes", "Notes", FramedCaption,
                            "<name>Notes panel</name> contains settings of MIDI note controllers, "
                            "thus if you want to control parameters using MIDI keys.",
                            &adapter.noteControllersEnabled);
    noteList =
        new YNoteControllerListBox(notesPanel, YString::FromLiteral("NoteControllers"), &adapter);
    noteList->SetMinimalClientSize(YSize{150, 0});
    (new YLayoutLeft(notesPanel))->AddControl(noteList);
    noteList->OnSelectionChange.AddHandler(this, &ControllerEditor::OnSelectionChanged);
    for (bool& flag : noteLearn)
        flag = false;

    noteParameterButton = new YButton(notesPanel, YString::FromLiteral("Parameter"),
                                      YContent::FromText(YString(), TextFlags));
    noteParameterButton->SetHelp(T(ParameterHelp));
    noteParameterButton->onButtonClick.AddHandler(this, &ControllerEditor::OnChooseNoteParameter);
    (new YLayoutTop(notesPanel))->AddControl(noteParameterButton);

    YPanel* midi = AddFramed(notesPanel, "MIDI", "MIDI", SubCaption);
    noteLearnButton = AddToggle(midi, "Learn", "Learn", &noteLearn[0]);
    noteLearnButton->description = T("<name>Learn</name> enables or disables MIDI learn.");
    new YLayoutGrid(midi, 4, 0);
    noteChannel = AddLabeled<YSwitcher>(midi, "Channel", "Channel", ChannelHelp, nullptr);
    noteNote = AddLabeled<YSwitcher>(
        midi, "Note", "Note",
        "<name>Note</name> defines controller's target MIDI note. It is used only in On/off mode.",
        nullptr);

    YPanel* values = AddFramed(notesPanel, "Values", "Values", SubCaption);
    new YLayoutGrid(values, 2, 0);
    noteMode = AddLabeled<YSwitcher>(values, "Mode", "Mode", ModeHelp, nullptr);
    noteMinValue = AddLabeled<YTracker>(
        values, "MinValue", "Min value",
        "<name>Min value</name> defines minimum value for the target parameter.", nullptr);
    noteMaxValue = AddLabeled<YTracker>(
        values, "MaxValue", "Max value",
        "<name>Max value</name> defines maximum value for the target parameter.", nullptr);
    for (YControl* control : std::initializer_list<YControl*>{noteChannel, noteNote, noteMode,
                                                              noteMinValue, noteMaxValue})
        controlsToRefresh.Add(control);
}

// There is one trigger and no list to select from, so its two switchers are bound to the adapter's
// fields here for good and Actualise leaves them alone.
void Editor::BuildPresetSwitchPanel()
{
    presetSwitchPanel =
        AddSection(this, "PresetSwitchTrigger", "Preset switch trigger", FramedCaption,
                   PresetSwitchHelp, &adapter.presetSwitchTrigger.enabled);
    // A single flag covers the trigger. OnControllerLearned tests it separately from the flags of
    // the controller list.
    presetSwitchLearn = false;
    presetSwitchLearnButton = AddToggle(presetSwitchPanel, "Learn", "Learn", &presetSwitchLearn);
    presetSwitchLearnButton->description = T("<name>Learn</name> enables or disables MIDI learn.");
    new YLayoutGrid(presetSwitchPanel, 2, 0);
    AddLabeled<YSwitcher>(presetSwitchPanel, "Channel", "Channel", ChannelHelp,
                          ChannelValue(adapter.presetSwitchTrigger.channel));
    AddLabeled<YSwitcher>(presetSwitchPanel, "Controller", "Controller", ControllerHelp,
                          SourceValue(adapter.presetSwitchTrigger.controller, controllerSources));
}

// The list's index is also the index into adapter.controllers, so the two must keep the same
// order. When the list has no valid current entry, the first one is made current and returned; a
// call can therefore change the list's state, and callers need no check for an empty selection.
YAudioEffectPluginController& Editor::SelectedController()
{
    if (!controllerList->IsValidIndex(controllerList->current))
        controllerList->SetCurrentIndex(0, false);
    return adapter.controllers[controllerList->current];
}

// Works as SelectedController does, for the note list and adapter.noteControllers, with the same
// fallback to entry 0.
YAudioEffectPluginNoteController& Editor::SelectedNoteController()
{
    if (!noteList->IsValidIndex(noteList->current))
        noteList->SetCurrentIndex(0, false);
    return adapter.noteControllers[noteList->current];
}

// Gives the control a number that refers to the record's field and stays within 0 to 1.
// TargetFieldText produces its text in the target parameter's units, and the tag tells it which
// field is meant. The tag is attached as owned by the value, so each call makes a new one and none
// may be shared.
void Editor::BindField(YControlValue* control, double& field, ParameterTag::Field tag)
{
    auto* value = new Fraction(Fraction::Reference::Bind(field), 0.0, 1.0);
    value->SetDisplayTextFunction(&TargetFieldText, new ParameterTag(*this, tag),
                                  YStorable::OwnedAttachment);
    control->SetValue(value, true);
}

// Points the controls at the two selected records. Each value refers to a field of one particular
// record, so a whole new set is made on every call instead of copying numbers into the controls.
void Editor::Actualise()
{
    // While the window is still being set up one of the lists may be missing. There is no
    // selection to bind then, so only the base class does its part.
    if (controllerList == nullptr || noteList == nullptr)
    {
        YWindow::Actualise();
        return;
    }
    YController& controller = SelectedController();
    controllerParameterButton->SetContent(YContent::FromText(controller.parameterName, TextFlags));
    controllerChannel->SetValue(ChannelValue(controller.Channel), true);
    controllerSource->SetValue(SourceValue(controller.Controller, controllerSources), true);
    BindField(controllerValue, controller.valueRecord.floating.value,
              ParameterTag::ControllerValue);
    BindField(controllerMaxValue, controller.maxValueRecord.floating.value,
              ParameterTag::ControllerMaxValue);
    // Depth is the size of an interval, not a position in the target's range, so it is shown in
    // percent and not in the parameter's units: 0.5 reads as 50%.
    controllerDepth->SetValue(
        new YValuePercents(YValuePercents::Reference::Bind(controller.rangeRecord.floating.value),
                           0.0, 1.0),
        true);
    controllerRangeMode->SetValue(ModeValue(controller.RangeMode), true);
    invertCheckBox->SetChecked(YValueHolder<int8_t>::Bound(&controller.invertRecord.onOff.value));
    // Each controller has its own flag. Selecting another entry changes which flag the button
    // shows, while learning that was switched on for the previous one stays on.
    controllerLearnButton->boundState = &controllerLearn[controllerList->current];

    YNoteController& note = SelectedNoteController();
    noteParameterButton->SetContent(YContent::FromText(note.parameterName, TextFlags));
    noteChannel->SetValue(ChannelValue(note.Channel), true);
    // The limits are the range of MIDI note numbers.
    noteNote->SetValue(new YValueMIDINote(YValueMIDINote::Reference::Bind(note.Note), 0, 127),
                       true);
    noteMode->SetValue(ModeValue(note.Mode), true);
    BindField(noteMinValue, note.valueRecord.floating.value, ParameterTag::NoteMinValue);
    BindField(noteMaxValue, note.maxValueRecord.floating.value, ParameterTag::NoteMaxValue);
    noteLearnButton->boundState = &noteLearn[noteList->current];

    for (YControl* control : controlsToRefresh)
        control->Invalidate();
}

// Reads the three flags afresh and applies them to all panels, so it can be called after any of
// them changes without knowing which one it was.
void Editor::ApplyEnabledFlags()
{
    const std::pair<YPanel*, bool> panels[] = {
        {controllersPanel, adapter.controllersEnabled},
        {notesPanel, adapter.noteControllersEnabled},
        {presetSwitchPanel, adapter.presetSwitchTrigger.enabled},
    };
    // The panel's contents, not what the style lays over its caption (the caption buttons'
    // panel): the "Enable" toggle must stay usable to switch the panel on again.
    for (const auto& [panel, enabled] : panels)
    {
        for (YControl* child : panel->GetChildren())
        {
            if (!child->Flags().Overlay())
                child->Enable(enabled);
        }
    }
}

void Editor::OnEnableToggled(const YCaptionButtonClickParams&)
{
    ApplyEnabledFlags();
    UpdateDisplay();
}

// Both lists report here. Actualise binds the controller and the note controls alike, so it does
// not matter which list changed.
void Editor::OnSelectionChanged(const YOnNotifyParams&)
{
    Actualise();
    UpdateDisplay();
}

// The pair holds the channel in x and the controller number in y. Learn is given the flags, the
// records and the member to fill, which lets OnNoteLearned use it for notes. The preset switch
// trigger is handled apart from that, so one message can set both a controller and the trigger.
void Editor::OnControllerLearned(const YOnItemParams<YIntegerPair>& params)
{
    Learn(controllerLearn, adapter.controllers, &YController::Controller, params.item);
    if (presetSwitchLearn)
    {
        // The relaxed stores keep each number whole for another thread that reads it. They set no
        // order between the two, so a reader must not conclude from one that the other has
        // arrived.
        YRelaxedStore(adapter.presetSwitchTrigger.channel, params.item.x);
        YRelaxedStore(adapter.presetSwitchTrigger.controller, params.item.y);
        // The trigger's switchers are not in controlsToRefresh, so their panel is repainted here.
        presetSwitchPanel->UpdateDisplay();
    }
}

void Editor::OnNoteLearned(const YOnItemParams<YIntegerPair>& params)
{
    Learn(noteLearn, adapter.noteControllers, &YNoteController::Note, params.item);
}

// Opens the chooser with the selected record's parameter as the present choice and returns; the
// record is changed only in the callback. The notes argument picks the list, the record type and
// the button to update.
void Editor::ChooseParameter(bool notes)
{
    YAudioEffectPluginToAudioPluginAdapter& owner = adapter;
    const int32_t current =
        notes ? SelectedNoteController().parameterIndex : SelectedController().parameterIndex;
    // The answer comes later: a window replaced meanwhile takes none.
    parameterChooser(owner, this, current,
                     [this, &owner, notes, alive = GetLivenessToken()](int32_t chosen)
                     {
                         // The token is tested before any member is used, since the captured
                         // window may no longer exist. A negative index means that nothing was
                         // chosen and leaves the record as it was.
                         if (!alive.IsAlive() || chosen < 0)
                             return;
                         const YString identifier = owner.GetParameterID(chosen);
                         // The lambda is generic because the two record types differ but share
                         // these members. Index and name are set together so that both stand for
                         // the same parameter.
                         const auto target = [&](auto& record)
                         {
                             record.parameterIndex = chosen;
                             record.parameterName = identifier;
                         };
                         if (notes)
                             target(SelectedNoteController());
                         else
                             target(SelectedController());
                         (notes ? noteParameterButton : controllerParameterButton)
                             ->SetContent(YContent::FromText(identifier, TextFlags));
                         UpdateDisplay();
                     });
}

void Editor::OnChooseControllerParameter(const YOnClickParams&)
{
    ChooseParameter(false);
}

void Editor::OnChooseNoteParameter(const YOnClickParams&)
{
    ChooseParameter(true);
}

bool Editor::GetPresetName(YXMLItem& preset, YString& name)
{
    return adapter.GetPresetName(preset, name);
}

// Returns false and stores nothing when the naming step does not succeed. The last argument of
// YStoreControllers sets the direction: false writes the adapter's records into the preset, true,
// as in LoadPreset, reads them back.
bool Editor::SavePreset(YXMLItem& preset, int32_t index, YObject* parent, bool silent)
{
    // This window serves as the parent for the question when the caller names none.
    if (!YAskNewPresetName(preset, index, parent != nullptr ? parent : this, silent))
        return false;
    YStoreControllers(adapter, preset, false);
    return true;
}

// The preset is read into the adapter's records, the same ones the controls are bound to.
// Actualise is still needed, because the parameter buttons hold a text made from the name and not
// a binding to it.
bool Editor::LoadPreset(YXMLItem& preset)
{
    YStoreControllers(adapter, preset, true);
    UpdateDisplay();
    Actualise();
    return true;
}

// A failure to build or show the window ends here: it is logged and not passed on to the caller.
// The three handlers take the library's own exceptions, the standard ones and whatever else may be
// thrown.
void YAudioEffectPluginToAudioPluginAdapter::OpenControllerEditor(YObject*, int32_t controller,
                                                                  bool learn)
{
    try
    {
        // Built first, so that a failure leaves the open window as it was.
        auto* window = new ControllerEditor(*this, controller, learn);
        if (controllerEditor.window != nullptr && controllerEditor.owned)
            delete controllerEditor.window;
        controllerEditor = EditorWindow{window, true};
        std::atomic_ref<YObject*>(controllerEditorReference).store(window);
        // The handler is added before the window is shown, so that the adapter learns of a closing
        // from the start.
        window->onClose.AddHandler(
            this, &YAudioEffectPluginToAudioPluginAdapter::OnControllerEditorClosed);
        window->ShowModeless(nullptr);
    }
    catch (const YException& exception)
    {
        // The block holds the UTF-8 text that the next call reads through a plain pointer, so it
        // has to stay alive until that call returns.
        const YSharedMemoryBlock text = exception.GetMessage().ToUTF8Buffer(true);
        YDebugLogSystemException(static_cast<const char*>(text.GetData()),
                                 YString::FromLiteral("LFOEditor"));
    }
    catch (const std::exception& exception)
    {
        YDebugLogSystemException(exception.what(), YString::FromLiteral("LFOEditor"));
    }
    catch (...)
    {
        YDebugLogSystemException(nullptr, YString::FromLiteral("LFOEditor"));
    }
}

// Repaints the window after its records were changed from elsewhere, without binding anything
// anew. Null is accepted and does nothing.
void YRepaintControllerEditorWindow(YObject* object)
{
    if (object == nullptr)
        return;
    if (!YIsGUIThread())
    {
        // Only the request the window system takes from any thread: the GUI thread repaints.
        YWindows* windows = YWindows::GetGlobal();
        // Either object may be missing, and the request is then dropped.
        YWindowSystem* system = windows != nullptr ? windows->GetWindowSystem() : nullptr;
        if (system != nullptr)
            system->InvalidateWindow(static_cast<YControl*>(object), nullptr, false);
        return;
    }
    auto* window = dynamic_cast<Editor*>(object);
    if (window == nullptr)
        return;
    // The lists show the records too but are not part of controlsToRefresh, so they are repainted
    // separately.
    window->controllerList->Invalidate();
    window->noteList->Invalidate();
    for (YControl* control : window->controlsToRefresh)
        control->Invalidate();
}
