#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "foundation/YEventTarget.h"
#include "foundation/YList.h"
#include "foundation/YRelaxedAtomic.h"
#include "foundation/YSize.h"
#include "foundation/YString.h"
#include "foundation/YSynchronizer.h"
#include "plugin/YAudioEffectPlugin.h"
#include "plugin/YAudioEffectPluginControllers.h"
#include "plugin/YAudioEffectPluginHost.h"
#include "plugin/YAudioEffectPluginMultiParameter.h"
#include "plugin/YAudioPlugin.h"
#include "plugin/YPluginHost.h"
#include "plugin/YPluginLevelMeter.h"
#include "plugin/YPluginParameterAdapters.h"
#include "plugin/YPluginParameterRecord.h"
#include "plugin/YPluginQueueState.h"
#include "plugin/YPluginStoreContext.h"
#include "plugin/YProcessingContext.h"
#include "presets/model/YPresetManagerT.h"
#include "services/YXMLItem.h"

class YXMLItem;

// One active preset: its name and its data text (hex of a zlib stream of settings XML).
struct YActivePreset
{
    YString name;
    YString data;
};

template <> struct YIsRelocatable<YActivePreset> : std::true_type
{
};

// The plug-in object that the host interfaces drive around one effect reached through the
// effect interface. It owns the effect's host object and calls the effect's operations
// directly; around the effect it adds the multiparameters, the MIDI and note controllers, two
// preset-trigger parameters, the active presets, its own preset manager, the level meters and
// the processing set-up. Initialize creates the effect; the constructor does not.
//
// Threads: construction, destruction, the editor and preset operations run on the host's GUI
// thread; the processing operations on the audio thread, which never waits on a lock; the
// set-up takes the instance locks in their order.
class YAudioEffectPluginToAudioPluginAdapter : public YEventTarget, public YAudioPlugin
{
public:
    using YMultiParameter = YAudioEffectPluginMultiParameter;
    using YMultiParameterParameter = YAudioEffectPluginMultiParameterParameter;
    using YController = YAudioEffectPluginController;
    using YMIDIController = YAudioEffectPluginController;
    using YNoteController = YAudioEffectPluginNoteController;
    using YRangeMode = ::YRangeMode;
    using YNoteControllerMode = ::YNoteControllerMode;
    using YMultiParameterMode = ::YMultiParameterMode;
    using YMultiParameterValueMode = ::YMultiParameterValueMode;

    static constexpr int32_t MultiParameterCount = 4;
    static constexpr int32_t ControllerCount = 32;
    static constexpr int32_t NoteControllerCount = 32;
    static constexpr int32_t MeterCount = 4;
    static constexpr uint32_t StateVersion = 0x70A00;
    // The sort key of the two preset-trigger parameters.
    static constexpr uint32_t PresetTriggerSortKey = 73;
    // A preset trigger steps once per rising crossing of this value.
    static constexpr double PresetTriggerThreshold = 0.6666666666666666;

    enum Meter : int32_t
    {
        InputMeter = 0,
        SideChainMeter = 1,
        OutputMeter = 2,
        GainReductionMeter = 3,
    };

    // An editor window the adapter may own.
    struct EditorWindow
    {
        YObject* window = nullptr;
        bool owned = true;
    };

    using ActivePreset = YActivePreset;

    // The "MIDI settings" window; the editor layer builds it.
    class ControllerEditor;

    // The MIDI controller whose movements step to the previous or next preset.
    struct PresetSwitchTrigger
    {
        // The first three are set on the GUI thread and read by the audio thread: relaxed
        // accesses on both sides.
        bool IsEnabled() const noexcept { return YRelaxedLoad(enabled); }
        bool MatchesChannel(int32_t number) const noexcept
        {
            return YMatchesMIDIChannel(channel, number);
        }
        int32_t GetController() const noexcept { return YRelaxedLoad(controller); }

        bool enabled = false;
        int32_t controller = 0;
        int32_t channel = 0;
        double previousValue = 0.5; // the audio thread's own
    };

    YAudioEffectPluginToAudioPluginAdapter();
    ~YAudioEffectPluginToAudioPluginAdapter() override;
    YAudioEffectPluginToAudioPluginAdapter(const YAudioEffectPluginToAudioPluginAdapter&) = delete;
    YAudioEffectPluginToAudioPluginAdapter&
    operator=(const YAudioEffectPluginToAudioPluginAdapter&) = delete;

    // Creates the effect through its interface function and builds every host parameter,
    // then loads the start state. "Error creating plugin." when the effect cannot be made.
    void Initialize(const YString& productName, const YString& makerName,
                    YPluginInterfaceFunction function, const YSize* editorSize);
    // Connects the effect's requests 2 to 7 to this adapter (2 and 3 reach the parameter
    // panel while one exists) and keeps the adapter in the host object's first free slot
    // (key 0); an object the effect names listens to the plug-in's MIDI.
    void RegisterWithHost(YAudioEffectPluginHost* host, YAudioEffectPlugin* plugin, int32_t index);
    // The adapter kept in the host object's slot with key 0; null when none is.
    static YAudioEffectPluginToAudioPluginAdapter* FromHost(YPluginHost* host) noexcept;
    // Brings the open editor up to date after settings were loaded.
    void ActualiseAfterLoading();

    // The own operations, in their table's order.
    virtual void CreateAutomationAdapters();
    virtual void InitProcessing_LockedPart();
    virtual void InitProcessing_UnLockedPart() {}
    virtual void InitProcessingGUI();
    // The effect's own largest block, at least 1; answers true.
    virtual bool UpdateMaxBufferSize();
    virtual void FinishProcessing(float** outputs, int32_t count);
    // The settings alone (not the saved state's other parts) read from the node, or written
    // into it; false when that failed.
    bool LoadSettings(YXMLItem& node);
    bool SaveSettings(YXMLItem& node);
    virtual void StoreSettings(YPluginStoreContext& context);
    // The preset's "name", "Unnamed preset" when empty; false without the attribute.
    virtual bool GetPresetName(YXMLItem& preset, YString& name);
    // Asks the new preset's name unless silent (YAskNewPresetName), then stores the settings
    // into the preset element; false when the name was cancelled.
    virtual bool SavePreset(YXMLItem& preset, int32_t index, YObject* parent, bool silent);
    // Reads the settings from the element and tells the host every parameter's value; false
    // when the settings could not be loaded.
    virtual bool LoadPreset(YXMLItem& preset);
    // The meter set-up of a processing set-up, and its GUI part.
    virtual void InitProcessingActivePresets();
    virtual void InitProcessingActivePresetsGUI();
    virtual void GenerateRandomSettings(double amount);
    // Answers the number of presets the new settings were mixed from (0 for none).
    virtual int32_t GenerateRandomSettingsSmart();
    virtual void GenerateRandomSettingsForMultiParameters(double amount);

    // The automation adapters of the effect's parameters and parameter groups.
    void BuildAutomationAdapters(YAudioEffectPluginHost* host, YAudioEffectPlugin* plugin,
                                 YParameterAdapterTable& table, YObject** editorSlot,
                                 const YString& caption);
    // The effect announced a changed parameter set (request 5).
    void RebuildAfterParameterChange();
    // Destroys the temporary automation adapters and their entries in the parameter table.
    void DropTemporaryAdapters();
    // Every MIDI and note controller finds its parameter again by its identifier.
    void ResolveControllers();
    // A host parameter for a record of the adapter's own (types 1 to 4).
    AutomationAdapter* CreateCustomParameterAdapter(YPluginParameterRecord& record,
                                                    const YString& caption, uint32_t sortKey);
    // Steps the current preset by -1 or +1: the step is left in pendingPresetStep and, while a
    // window system runs, the GUI thread is woken to load it; the next idle call loads it
    // otherwise (and while the event lock is busy). Never waits and never allocates.
    void StepPreset(int32_t step);
    // Loads the step the audio thread left in pendingPresetStep, if any.
    void LoadPendingPresetStep();
    // The same for a thread that is not the GUI thread (the update thread): only while it can
    // take the set-up and editor locks at once, so that the editor the load reaches is neither
    // being built nor closing; else the step waits for the next call.
    void TryLoadPendingPresetStep();
    // Moves the multiparameter's ramp over count samples; only tries the global plug-in lock
    // and skips the step while another thread holds it.
    void AdvanceMultiParameterRamp(YMultiParameter& multiParameter, int32_t count);
    // Fills the processing context and feeds the input meters before the effect's Process.
    void PrepareForProcessing(float** inputs, int32_t count);
    // Stores the flag; closing deletes the multiparameter and controller editor windows (on
    // the GUI thread: from another thread their deletion is posted there).
    void SetEditorOpen(bool open) override;
    // The editor's click handlers: the host hears the new bypass (which the button has
    // flipped); Panic sets processing up again under the three locks, re-reporting the
    // latency, and the next block starts from the current values.
    void OnBypassClicked();
    void OnPanicClicked();
    // Reads the preset manager's file into presetFile and presetList; a missing file, or one
    // that cannot be read, leaves them as they are.
    void LoadPresetFile(const YString& path);

    // The meters' window of channels for a channel total: the first channel shown kept within
    // 0 .. total - 8 (never below 0), at most 8 shown; every meter takes the number shown and
    // they are repainted.
    void UpdateMeterChannels(int32_t total);

    // The multiparameters and MIDI controllers.
    static double MapRangeValue(double x, double value, double maxValue, double range,
                                uint32_t rangeMode, bool invert) noexcept
    {
        return YMapRangeValue(x, value, maxValue, range, rangeMode, invert);
    }
    // The host parameters of the multiparameters (14 each) and of the controllers (five per
    // MIDI controller, three per note controller); made once by Initialize.
    void CreateMultiParameterParameters();
    void CreateControllerParameters();
    // A multiparameter's control in the editor moved: applied under the processing lock.
    void OnMultiParameterControlChanged(int32_t index);
    // Bring the editor's multiparameter controls up to date: all four (captions, slider or
    // switch, their states), or one multiparameter's value or switch state; the open editor
    // windows' bank indicators follow. From another thread the refresh is posted to the GUI
    // thread; the audio thread leaves it (the sliders show their bound values when painted).
    void UpdateMultiParameterControls();
    void UpdateMultiParameterControl(int32_t index);
    // Brings the open multiparameter editor windows up to date, as UpdateMultiParameterControls
    // reaches the GUI thread.
    void ActualiseMultiParameterEditors();
    // Applies the multiparameter changes that met a busy lock on the audio thread; the
    // MIDI handling runs it first, and each block should.
    void ApplyPendingMultiParameters();
    // Every enabled MIDI controller of the channel (1 to 16) and number sets its parameter.
    void ApplyController(int32_t channel, int32_t controller, double value);
    // Gives the parameter a MIDI controller and opens the MIDI settings on it, learning;
    // throws when every controller is in use.
    void AttachControllerToParameter(YString identifier);
    // The parameter of a stored identifier; the name becomes the current identifier.
    int32_t FindStoredParameter(YString& name);
    // Opens a fresh MIDI settings window (top-level, whatever the parent) on the controller
    // (-1 for none), learning when learn is set; it replaces the window open before. Built in
    // the editor layer, which the editor hook reaches; a failure is logged.
    void OpenControllerEditor(YObject* parent, int32_t controller, bool learn);
    // Builds the side panel's meters into the panel (a control of the editor): the "In",
    // "Side" and "Out" peak meters and the "R" gain-reduction meter, kept in meters, and the
    // two dB axes. Built in the editor layer.
    void CreateSidePanel(YObject* panel);
    // The window closed: it is forgotten.
    void OnControllerEditorClosed(const YOnNotifyParams& params);
    // A controller's host parameter changed: the open window's lists and value controls are
    // repainted; from another thread only a repaint of the window is asked for.
    void RepaintControllerEditor(const YOnNotifyParams& params);
    // Prepares the controllers not in use for the named multiparameters (controller 0 for the
    // first, then controller k with MIDI controller k + 20), over their full range; none is
    // switched on.
    void AssignDefaultMultiParameterControllers();

    // The saved state's parts (the settings road).
    void StoreStandardSettings(YPluginStoreContext& context);
    void StoreActivePresets(YPluginStoreContext& context);
    // The "Controllers", "NoteControllers" and "MultiParameters" elements.
    virtual void StoreControllers(YPluginStoreContext& context);
    virtual void StoreMultiParameters(YPluginStoreContext& context);
    // StoreSettings up to its closing steps, under the state's locks; true when it went
    // through. Store holds the same locks around it and its own attributes.
    bool StoreSettingsUnderLocks(YPluginStoreContext& context);
    // The closing steps of StoreSettings, outside the locks: the plug-in object's own part and,
    // after a load, the editor brought up to date.
    void FinishStoreSettings(YPluginStoreContext& context);
    // Called while a save writes its tree, after the values were taken, holding no lock a block
    // needs (tests hold a save there).
    static inline void (*saveSerialisationHook)(YAudioEffectPluginToAudioPluginAdapter&) = nullptr;
    // The active presets.
    void LoadActivePresetList(bool loadFirst);
    void LoadActivePreset();
    void ActualiseActivePresetsAfterLoading();
    // The active-presets view of the editor (built in the editor layer): its two faces in the
    // editor root; returns the full editor's container, or null when there are no active
    // presets (the full editor then fills the root).
    YObject* CreateActivePresetsView();
    // Shows the face the edit state asks for; outside edit mode the multiparameter controls
    // of the simplified face are rebuilt.
    void ApplyActivePresetsEditState();
    // The selector's change: its entry is loaded.
    void OnActivePresetSelected(const YOnNotifyParams& params);
    // The simplified face's controls of the named multiparameters, and its picture.
    void BuildSidePanelMultiParameterControls();
    void OnActivePresetsEditToggled(const YOnNotifyParams& params);

    // Overrides of the plug-in object.
    void ProcessNote(YMIDINoteEvent& event) override;
    void ProcessAftertouch(int32_t offset, double time, uint8_t channel, uint8_t note,
                           double value) override;
    void ProcessPitchBend(int32_t offset, double time, uint8_t channel, double value) override;
    bool ProcessMIDIController(int32_t offset, double time, uint8_t channel, uint8_t controller,
                               double value) override;
    void UpdateProcessing() override;
    using YAudioPlugin::Store;
    void Store(YPluginStoreContext& context) override;
    int32_t GetNumInputChannels() override;
    int32_t GetNumProcessedChannels() override;
    int32_t GetNumOutputChannels() override;
    int32_t GetNumOutputChannelsAlways() override;
    int32_t GetNumInputBuses() override;
    void InvalidateEditor() override;
    void InitProcessing() override;
    int32_t GetProcessingLatency() override;
    int32_t GetTailSize() override;
    void Process(float** inputs, float** outputs, int32_t count) override;
    void ProcessUpdate() override;
    void PrepareBlockProcessing(float** inputs, float** outputs, int32_t count,
                                bool replacing) override;
    void FinishBlockProcessing(float** inputs, float** outputs, int32_t count,
                               bool replacing) override;
    void PrepareForProcessingOnce(float** inputs, float** outputs, int32_t count) override;
    // Raises the effect's output-gain record by the factor in decibels, within its range.
    bool ApplyOutputGain(double gain) override;
    void CreateEditorContents() override;
    void DestroyEditorContents() override;
    void SendAutomation(int32_t index, double value) override;

    // Shown beside the plug-in object's editor window and editor-open flag.
    bool editorShown = false;

    // 1. The MIDI controller editor window and the editor code's reference to it.
    EditorWindow controllerEditor;
    YObject* controllerEditorReference = nullptr;
    // 2. The multiparameter editor windows and the editor code's references.
    EditorWindow multiParameterEditors[MultiParameterCount];
    YObject* multiParameterEditorReferences[MultiParameterCount] = {};
    // 3. MIDI learn: {channel, controller} and {channel, note}.
    YEvent<YOnItemParams<YIntegerPair>> controllerLearnEvent;
    YEvent<YOnItemParams<YIntegerPair>> noteLearnEvent;
    // Learn notifications that met the event lock held by another thread, oldest first; the
    // audio thread posts them before its next one and at the next block. Audio thread only.
    struct DeferredLearn
    {
        YEvent<YOnItemParams<YIntegerPair>>* event;
        YIntegerPair item;
    };
    static constexpr int32_t DeferredLearnCapacity = 16;
    DeferredLearn deferredLearns[DeferredLearnCapacity] = {};
    int32_t deferredLearnCount = 0;
    // 4. Posted by InitProcessing; its handler runs InitProcessingGUI on the GUI thread.
    YEvent<YOnNotifyParams> setUpEvent;
    // 5. The effect's parameter panel in the editor; the effect adapters' editor slot.
    YObject* parameterPanel = nullptr;
    // The editor's caption buttons and its container of user controls.
    YObject* bypassButton = nullptr;
    YObject* panicButton = nullptr;
    YObject* userControlsContainer = nullptr;
    // 6. The automation adapters of the effect's records by parameter index.
    YParameterAdapterTable parameterTable;
    int32_t parameterTableCount = 0;
    // 7. Editor references (the editor mode is the plug-in's editorMode).
    YObject* editorRoot = nullptr;
    // 8. The host's transport for the effect.
    YProcessingContext processingContext;
    // 9. The effect asked for the host's transport.
    bool transport = false;
    // 10. The effect's own largest block, at least 1 once known.
    int32_t maxBlockSize = 0;
    // 11. A multiparameter ramp runs in the current host block.
    bool rampRunning = false;
    // 12. Saved as "MaxLFOBlockSize".
    int32_t maxLFOBlockSize = 32;
    // 13. The multiparameters, 14. their editor controls: the strips' buttons, then their
    // sliders, then their switch buttons; the flag is set once all strips exist.
    YMultiParameter multiParameters[MultiParameterCount];
    static constexpr int32_t FirstMultiParameterSlider = MultiParameterCount;
    static constexpr int32_t FirstMultiParameterSwitch = 2 * MultiParameterCount;
    YObject* multiParameterControls[3 * MultiParameterCount] = {};
    uint8_t multiParameterControlFlag = 0;
    // 15. The MIDI controllers and note controllers.
    YMIDIController controllers[ControllerCount];
    YNoteController noteControllers[NoteControllerCount];
    // 16. The editor and loads set the two switches while MIDI on the audio thread reads
    // them: relaxed accesses.
    bool controllersEnabled = false;
    bool noteControllersEnabled = false;
    uint32_t heldNoteCount = 0;
    int8_t lastNote = 0;
    bool dynamicParameterList = false;
    bool hasGainReduction = false;
    PresetSwitchTrigger presetSwitchTrigger;
    // 17. "Preset trigger - previous" and "Preset trigger - next".
    YPluginParameterRecord presetTriggers[2];
    // 18. The steps left by the audio thread, added up; the GUI thread (woken by the event
    // below), the next idle call (ProcessUpdate) or the shell's update request thread loads
    // their sum, whichever comes first, since the audio thread never loads a preset.
    std::atomic<int32_t> pendingPresetStep{0};
    // 19. Wakes the GUI thread to load the pending steps: one record at the most waits, for
    // which the constructor made room, so that posting it never allocates.
    YEvent<YOnItemParams<int32_t>> presetStepEvent;
    // 20. The active presets.
    YList<ActivePreset> activePresets;
    int32_t currentActivePreset = 0;
    bool activePresetsEdit = false;
    bool activePresetsEditShown = false;
    YString activePresetsText;
    // 21. The active-presets panel's controls.
    YObject* activePresetsPanel = nullptr;
    YObject* activePresetsEditorPanel = nullptr;
    YObject* activePresetSelector = nullptr;
    YObject* activePresetsItems[8] = {};
    YObject* activePresetsEditButton = nullptr;
    // The simplified face's picture ("ImageBg", "Image") and its multiparameter controls.
    YObject* pictureBackground = nullptr;
    YObject* picture = nullptr;
    YObject* editorsContainer = nullptr;
    YObject* sidePanelKnobs[MultiParameterCount] = {};
    YObject* sidePanelSwitches[MultiParameterCount] = {};
    // The picture the simplified face shows: a bitmap of the GUI (held as its object, so
    // that this layer needs no GUI header), or null; the face shows it only with a width
    // and a height.
    std::unique_ptr<YObject> activePresetsPicture;
    // 22. The meters (input, side chain, output, gain reduction) and their panel.
    YPluginLevelMeter* meters[MeterCount] = {};
    YObject* metersPanel = nullptr;
    // 23. The control the meters are repainted through; the invalidator is active while it
    // exists and a window system runs.
    YObject* meterDisplay = nullptr;
    // 24. The meter channel window.
    double meterSampleRate = 0.0;
    int32_t meterShownChannels = 8;
    int32_t meterChannelTotal = 8;
    // Chosen on the GUI thread while the audio thread picks the channels it feeds by it.
    YRelaxedAtomic<int32_t> meterFirstChannel = 0;
    // 25. Shared with the effect through its parameter block.
    YPluginQueueState queueState;
    // 26. Owned; deleting it deletes the effect.
    YAudioEffectPluginHost* effectHost = nullptr;
    // 27. Owned through the host object.
    YAudioEffectPlugin* effect = nullptr;
    // 28. The presets of the adapter's whole settings.
    YPresetManagerT<YAudioEffectPluginToAudioPluginAdapter> presetManager;
    // The preset manager's file and its top-level presets, as Initialize read them.
    YXMLItem presetFile;
    YList<YXMLItem*> presetList; // inside presetFile

protected:
    // Whether the meters may be fed and repainted.
    bool MeterInvalidatorActive() const noexcept;
    void InvalidateMeters();

private:
    // InitProcessing's steps; with resetInterpolation the next block also starts from the
    // current values, set under the same hold of the locks as the set-up, so that no block
    // runs the new set-up while still gliding from the old values.
    void SetUpProcessing(bool resetInterpolation);
    void CloseEditorWindows();
    // The multiparameter editor windows close and their references are cleared, on the GUI
    // thread: from another one (a host's load) the closing is posted there, once until it ran.
    void CloseMultiParameterEditors();
    void OnCloseMultiParameterEditors(const YOnNotifyParams& params);
    // GUI thread: the references and slots are cleared and the owned windows added to owned.
    void TakeMultiParameterEditors(YList<YObject*>& owned);
    // Deletes the windows here on the GUI thread, or queues them and posts their deletion.
    void DeleteOwnedWindows(const YList<YObject*>& owned);
    void OnDeleteWindows(const YOnNotifyParams& params);
    void DeleteQueuedWindows();
    void OnSetUp(const YOnNotifyParams& params);
    void OnPresetStep(const YOnItemParams<int32_t>& params);
    // Brings the active-presets view up to date on the GUI thread (the face the edit state
    // asks for, and with a set item the selector): from another thread posted there, since
    // the view's controls belong to it; the model changes stay where they were made.
    void ShowActivePresetsView(bool selector);
    void OnShowActivePresetsView(const YOnItemParams<int32_t>& params);
    void SetUpPresetTriggers();
    // A rising crossing of the threshold steps the preset; the committed value follows.
    void CheckPresetTrigger(YPluginParameterRecord& record, int32_t step);
    void OnMultiParameterHostValue(const YOnNotifyParams& params);
    // The host edited a target record or the switch time of a multiparameter: the open
    // editor windows show it.
    void ShowHostEditsInEditors(YPluginParameterRecord& record);
    void OnMultiParameterTargetEdited(const YOnNotifyParams& params);
    // The host moved a multiparameter's position: its controls in the editor follow.
    void OnMultiParameterValueChanged(const YOnNotifyParams& params);
    // Steps the preset on a crossing of a third of the controller's range.
    void CheckPresetSwitchTrigger(int32_t channel, int32_t controller, double value);
    // Posts the item with this adapter as sender to the GUI thread's event processor.
    void PostItem(YEvent<YOnItemParams<int32_t>>& event, int32_t item);
    // A record of the item with this adapter as sender, for the GUI thread's event processor.
    template <typename T> YOnItemParams<T> ItemRecord(const T& item)
    {
        YOnItemParams<T> params;
        params.processor = &YEventProcessor::GetGlobal();
        params.sender = this;
        params.item = item;
        return params;
    }
    // Queues {a, b} for the MIDI settings window while a window system runs.
    // Never waits for the event lock: while it is busy the pair is kept for later.
    void PostLearn(YEvent<YOnItemParams<YIntegerPair>>& event, int32_t a, int32_t b);
    // Posts the kept pairs, oldest first, until the lock is busy again.
    void PostDeferredLearns();
    // The Switch/Trigger check of a multiparameter against its host value.
    static void CheckMultiParameterSwitch(YMultiParameter& multiParameter);

    // Index -1 for all, -2 for the open editor windows.
    void RefreshMultiParameterControls(int32_t index);
    void OnMultiParameterRefresh(const YOnItemParams<int32_t>& params);
    // The refresh under the editor lock, waited for or only tried; false when the try failed.
    bool RefreshMultiParameterControlsHeld(int32_t index, bool mayWait);
    YEvent<YOnItemParams<int32_t>> multiParameterRefreshEvent;
    // Its handler brings the active-presets view up to date on the GUI thread.
    YEvent<YOnItemParams<int32_t>> activePresetsViewEvent;

    // Editor windows closed off the GUI thread wait here for it.
    YEvent<YOnNotifyParams> windowDeleteEvent;
    YEvent<YOnNotifyParams> multiParameterEditorsCloseEvent;
    std::atomic<bool> m_multiParameterEditorsClosePosted{false};
    YLock m_windowDeleteLock;
    YList<YObject*> m_windowsToDelete;
};

// The presets of the adapter hold its whole state.
template <> struct YPresetTraits<YAudioEffectPluginToAudioPluginAdapter>
{
    static bool Load(YAudioEffectPluginToAudioPluginAdapter& adapter, YXMLItem& settings, YObject*)
    {
        return adapter.LoadPreset(settings);
    }
    static bool Store(YAudioEffectPluginToAudioPluginAdapter& adapter, YXMLItem& preset,
                      int32_t index, YObject* parent, bool replacing)
    {
        return adapter.SavePreset(preset, index, parent, replacing);
    }
    static YObject* Sender(YAudioEffectPluginToAudioPluginAdapter& adapter, YPresetManagerBase&)
    {
        return static_cast<YEventTarget*>(&adapter);
    }
};

// The mixing of random settings from the stored presets; the number of presets used.
template <> int32_t YPresetManagerT<YAudioEffectPluginToAudioPluginAdapter>::GenerateMixedPreset();
