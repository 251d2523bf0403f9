#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "dsp/YPresetManagerT.h"
#include "foundation/YEventParams.h"
#include "foundation/YStringList.h"
#include "gui/controls/YWindow.h"
#include "gui/lists/YMIDIControllerListBoxes.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"

class YButton;
class YCaptionButton;
struct YCaptionButtonClickParams;
class YCheckBox;
class YControlValue;
class YPanel;
class YValue;

// The "MIDI settings" window: the adapter's 32 MIDI controllers, 32 note controllers and
// its preset switch trigger, each list with the settings of its selected row, MIDI learn for
// each, and presets of the whole set-up. The controls edit the adapter's records directly,
// so a change takes effect at once. The window runs on the GUI thread; the adapter's learn
// events reach it posted.
class YAudioEffectPluginToAudioPluginAdapter::ControllerEditor : public YWindow
{
public:
    static constexpr int32_t SourceCount = 132;
    static constexpr int32_t ChannelCount = 17;

    // Lets the value texts of "Value", "MaxValue" and "MinValue" go through the target
    // parameter of the selected controller or note controller.
    class ParameterTag : public YObject
    {
    public:
        enum Field : int32_t
        {
            ControllerValue,
            ControllerMaxValue,
            NoteMinValue,
            NoteMaxValue,
        };
        ParameterTag(ControllerEditor& window, Field field) : window(window), field(field) {}

        ControllerEditor& window;
        Field field;
    };

    // Lets the user choose one of the plug-in's parameters over the window, the current
    // one preselected, and returns at once; then hears the choice, a negative one cancels.
    // Tests replace it.
    using ParameterChooser = void (*)(YAudioEffectPluginToAudioPluginAdapter& adapter,
                                      YControl* window, int32_t current,
                                      std::function<void(int32_t chosen)> then);
    static ParameterChooser parameterChooser;

    // The window on the adapter, with the controller selected when it is 0 or more (and
    // learning when learn is set).
    ControllerEditor(YAudioEffectPluginToAudioPluginAdapter& adapter, int32_t controller,
                     bool learn);
    ~ControllerEditor() override;

    // Binds the value controls to the records of the two lists' current rows; a list
    // without a current row gets its first row made current.
    void Actualise() override;

    // The preset operations of the window's preset manager.
    bool GetPresetName(YXMLItem& preset, YString& name);
    bool SavePreset(YXMLItem& preset, int32_t index, YObject* parent, bool silent);
    bool LoadPreset(YXMLItem& preset);

    void OnEnableToggled(const YCaptionButtonClickParams& params);
    void OnSelectionChanged(const YOnNotifyParams& params);
    void OnControllerLearned(const YOnItemParams<YIntegerPair>& params);
    void OnNoteLearned(const YOnItemParams<YIntegerPair>& params);
    void OnChooseControllerParameter(const YOnClickParams& params);
    void OnChooseNoteParameter(const YOnClickParams& params);

    // The record selected in each list (never null).
    YController& SelectedController();
    YNoteController& SelectedNoteController();

    // The source names: controller numbers 0 to 127 (with their names), then aftertouch,
    // pitch bend and the two velocities.
    static YStringList MakeControllerSources();

    YAudioEffectPluginToAudioPluginAdapter& adapter;
    YControllerListBox* controllerList = nullptr;
    YNoteControllerListBox* noteList = nullptr;
    YButton* controllerParameterButton = nullptr;
    YButton* noteParameterButton = nullptr;
    YCaptionButton* controllerLearnButton = nullptr;
    YCaptionButton* noteLearnButton = nullptr;
    YCaptionButton* presetSwitchLearnButton = nullptr;
    YControlValue* controllerChannel = nullptr;
    YControlValue* controllerSource = nullptr;
    YControlValue* controllerValue = nullptr;
    YControlValue* controllerMaxValue = nullptr;
    YControlValue* controllerDepth = nullptr;
    YControlValue* controllerRangeMode = nullptr;
    YCheckBox* invertCheckBox = nullptr;
    YControlValue* noteChannel = nullptr;
    YControlValue* noteNote = nullptr;
    YControlValue* noteMode = nullptr;
    YControlValue* noteMinValue = nullptr;
    YControlValue* noteMaxValue = nullptr;
    bool controllerLearn[ControllerCount] = {};
    bool noteLearn[NoteControllerCount] = {};
    bool presetSwitchLearn = false;
    YList<YControl*> controlsToRefresh;
    YStringList controllerSources;
    YPresetManagerT<ControllerEditor> presets;
    YPanel* controllersPanel = nullptr;
    YPanel* notesPanel = nullptr;
    YPanel* presetSwitchPanel = nullptr;

private:
    void BuildControllersPanel();
    void BuildNotesPanel();
    void BuildPresetSwitchPanel();
    // A framed panel docked at the top of the parent with its "Enable" toggle.
    YPanel* AddSection(YControl* parent, const char* name, const char* caption, int32_t type,
                       const char* help, bool* enabled);
    // Binds the tracker to a fresh value over the field, its texts through the target.
    void BindField(YControlValue* control, double& field, ParameterTag::Field tag);
    void ChooseParameter(bool notes);
    // Every record whose learn flag is set takes the channel and the number; the window is
    // brought up to date when any did.
    template <typename Record, size_t Count>
    void Learn(const bool (&flags)[Count], Record (&records)[Count], int32_t Record::*number,
               YIntegerPair message)
    {
        bool learned = false;
        for (size_t i = 0; i < Count; ++i)
        {
            if (!flags[i])
                continue;
            // The audio thread reads both without a lock.
            YRelaxedStore(records[i].Channel, message.x);
            YRelaxedStore(records[i].*number, message.y);
            learned = true;
        }
        if (learned)
        {
            Actualise();
            UpdateDisplay();
        }
    }
    void ApplyEnabledFlags();
};

// The controller set-ups in the window's presets file.
template <> struct YPresetTraits<YAudioEffectPluginToAudioPluginAdapter::ControllerEditor>
{
    using Window = YAudioEffectPluginToAudioPluginAdapter::ControllerEditor;
    static bool Load(Window& window, YXMLItem& settings, YObject*)
    {
        return window.LoadPreset(settings);
    }
    static bool Store(Window& window, YXMLItem& preset, int32_t index, YObject* parent,
                      bool replacing)
    {
        return window.SavePreset(preset, index, parent, replacing);
    }
    static YObject* Sender(Window& window, YPresetManagerBase&) { return &window; }
};

// Repaints the window's lists and value controls; off the GUI thread it only asks the window
// system for a repaint of the window.
void YRepaintControllerEditorWindow(YObject* window);
