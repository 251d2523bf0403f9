#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "dsp/filters/YAGCProcessor.h"
#include "dsp/filters/YGrowableFloatBuffer.h"
#include "dsp/filters/YRingDelay.h"
#include "dsp/filters/YUpsampler.h"
#include "foundation/YEditGesture.h"
#include "foundation/YList.h"
#include "foundation/YNameTable.h"
#include "foundation/YRelaxedAtomic.h"
#include "foundation/YSize.h"
#include "foundation/YString.h"
#include "foundation/YStringHashMap.h"
#include "foundation/YSynchronizer.h"
#include "plugin/YAudioPluginAdapter.h"
#include "plugin/YAudioPluginAutomation.h"
#include "plugin/YMIDIProcessor.h"
#include "plugin/YPluginLocks.h"
#include "plugin/YPluginStoreContext.h"
#include "plugin/YProcessingContext.h"
#include "services/YConfiguration.h"
#include "services/YXMLItem.h"
#include "values/YValueText.h"

// The longest side a host's size request or a stored default size can give the editor, beyond
// any desktop's: larger ones would only make the window's buffers take gigabytes (X itself
// stops at 32767).
inline constexpr int32_t YHostEditorLargestSide = 16384;

// The plug-in object that the host interfaces create, drive and delete: its parameters are
// runs of host indices held by automation adapters, it knows the host's channel layout,
// sets up processing (channel mode, upsampling, delays) and reports the latency and tail.
// The effect adapter derives from it and supplies the processing.
//
// Threads: the host calls the parameter operations from its audio and GUI threads; the list
// of adapters changes only while the host does not process (initialisation, the effect
// adapter's rebuild, destruction). Set-up takes the instance locks in their order (locks).
class YAudioPlugin : public YAudioPluginAutomation<YMIDIProcessor>,
                     public YConfigurationClient,
                     public YParameterValueNames,
                     private YEditGesture::Member
{
public:
    class AutomationAdapter;
    class AutomationUpdateRequestThread;
    // The root control of the editor window (editor/plugin/YAudioPluginEditor.h).
    class YEditor;

    // Arrays of channel buffers hold channel c of bus b at index b * BusStride + c.
    static constexpr int32_t BusStride = 8;
    static constexpr int32_t MaximumBuses = 16;
    static constexpr int32_t ChannelSlots = BusStride * MaximumBuses;
    static constexpr int32_t SurroundChannels = 8;

    // The channel modes; the names are those of YChannelModeNames.
    enum ChannelMode : int32_t
    {
        LeftRight = 0,
        Left = 1,
        Right = 2,
        Mono = 3,
        Stereo = 4,
        MonoStereo = 5,
        LeftRightNegative = 6,
        Surround = 7,
        ChannelModeCount = 8,
    };
    // Per mode: the most channels per bus that processing takes and gives, and whether it
    // works on a stereo pair.
    struct ChannelModeLayout
    {
        int32_t inputs;
        int32_t outputs;
        bool needsStereo;
    };
    // A mode outside the table answers the layout of LeftRight.
    static const ChannelModeLayout& GetChannelModeLayout(int32_t mode) noexcept;

    // One parameter of the interpolation table, in global parameter order.
    struct InterpolationEntry
    {
        int32_t adapterIndex = 0;
        int32_t localIndex = 0;
        double value = 0;   // at the start of the current interpolation
        double target = 0;  // set by the host or the editor for this block
        double current = 0; // last handed to the adapter while interpolating
        // What the adapter answered after that: the value handed over, or, for an adapter that
        // keeps its ramp apart, the value written. A later different answer is a new write.
        double held = 0;
        double step = 0;    // per sample
        bool interpolated = false;
        bool changing = false;
    };

    YAudioPlugin();
    ~YAudioPlugin() override;
    YAudioPlugin(const YAudioPlugin&) = delete;
    YAudioPlugin& operator=(const YAudioPlugin&) = delete;

    // Outgoing MIDI goes to the host adapter.
    void GenerateMIDIEvent(int32_t offset, const uint8_t* message) override;

    // Parameters by host index. Each finds its adapter by binary search and forwards with the
    // adapter-local index. An index outside the parameters, or outside the adapter it falls
    // to, gives the neutral result, and so does an adapter that fails: 0 for values and
    // parsing, 0.5 for defaults, 1 for types, the empty text, nothing for setting.
    // Normalised values are limited to [0, 1] both ways: one from outside the range is taken
    // as its nearer end, NaN changes nothing (a NaN asked about stands for the current
    // value), and what is answered or parsed always lies in [0, 1].
    int32_t GetNumParameters() override; // the exposed (non-temporary) parameters
    void SetParameter(int32_t index, double value, bool dontNotify) override;
    // Sets the value only when it differs by more than 1e-7 from the adapter's.
    void SetParameterIfChanged(int32_t index, double value, bool dontNotify) override;
    double GetParameter(int32_t index) override;
    YString GetParameterName(int32_t index) override;
    // Caption, group path and name of the parameter joined with " - ".
    YString GetParameterID(int32_t index) override;
    YString GetParameterValueName(int32_t index) override;
    YString GetParameterValueNameFrom01(int32_t index, double value) override;
    double ParseParameterValueName(int32_t index, const YString& text) override;
    YString GetParameterUnitsName(int32_t index) override;
    int32_t GetParameterType(int32_t index) override;
    double GetParameterDefaultValue(int32_t index) override;
    // The parameter whose identifier is the text, ignoring case and accents, else the one
    // whose identifier is "Band 1 " and the text; -1 when none. The empty text gives 0 (-1
    // without parameters).
    int32_t FindParameterByID(const YString& text);
    // A normalised value from outside limited to [0, 1]; NaN gives the fallback.
    static double LimitNormalized(double value, double fallback) noexcept;
    // Also finds a parameter by the names that stored settings of older versions use: with
    // the dashes of the identifier left out, and with qualifiers in brackets moved before
    // the word they follow ("Band 1 Gain (Left)" is "Band 1 - Left Gain"); failing that the
    // best word match, parameter 0 when nothing matches. The identifier of a parameter
    // found other than by FindParameterByID goes to identifier when given. -1 only without
    // parameters.
    int32_t FindParameterByName(const YString& text, YString* identifier = nullptr);
    // The text with each "(qualifier)" moved, followed by a blank, to the start of the word
    // it follows, as many times as the text had ")" at first.
    static YString MoveQualifiersBeforeWords(const YString& text);
    // Hands a change to the host adapter (nothing without one, nor for an index the host
    // does not know, nor the value the host itself last set: a plug-in's report of a change
    // the host made must not come back to it as automation, which a host recording in touch
    // mode would take for the user's). Within the user's gesture on the GUI thread the first
    // change of a parameter begins its edit and the gesture's end ends it; any other change
    // is an edit of its own (begin, value, end).
    virtual void SendAutomation(int32_t index, double value);
    // A host entry's change: remembered as the host's own value, then set. With onlyIfChanged
    // a value within 1e-7 of the current one is not set again.
    void SetParameterFromHost(int32_t index, double value, bool onlyIfChanged = false);
    // Whether value is, within 1e-7, the one the host last set for index and has not since
    // been told otherwise.
    bool IsHostsOwnValue(int32_t index, double value) const noexcept;
    // A look-up by identifier ignores an index answered false.
    virtual bool IsParameterAvailable(int32_t index);
    // Sends every exposed parameter's value to the host adapter, in index order.
    void NotifyHostAllParameters();

    // The adapter list. Adding does not number; RebuildParameterIndex sorts (when
    // sortAdapters is set, stably by sort key), numbers and builds the interpolation table.
    void AddAutomationAdapter(AutomationAdapter* adapter);
    void RebuildParameterIndex();
    // Stops the update request thread, drops pending editor updates, then removes every
    // adapter (last first), deleting those marked owned.
    void ClearAutomationAdapters();
    // Drops pending editor updates, marks the parameter maps unbuilt and removes the
    // temporary adapters; the numbering stays until the next rebuild.
    void DestroyTemporaryAutomationAdapters();
    const YList<AutomationAdapter*>& GetAutomationAdapters() const noexcept { return m_adapters; }
    // All parameters, temporary ones included, as last numbered.
    int32_t GetParameterCount() const noexcept { return m_parameterCount; }

    // Editor updates. NeedUpdateEditor marks the adapter without a lock or an allocation, so
    // the audio thread may call it; the update request thread then has the GUI thread run
    // RunPendingEditorUpdates, which calls UpdateEditor once on every marked adapter.
    void NeedUpdateEditor(AutomationAdapter* adapter) noexcept;
    bool HasPendingEditorUpdates() const noexcept;
    void RunPendingEditorUpdates();
    // Starts the update request thread (the first editor does) at the lowest priority but
    // one; nothing when it runs already.
    void StartAutomationUpdateRequests();
    // Stops the update request thread and waits for it.
    void StopAutomationUpdateRequests();
    // Called by the update request thread after each period; nothing here. A class that
    // overrides it, and each class below it, stops the thread first thing in its destructor.
    virtual void OnAutomationUpdatePeriod() {}
    AutomationUpdateRequestThread& GetAutomationUpdateRequestThread() noexcept
    {
        return *m_updateThread;
    }

    // The saved state read from the node, or written into it; false when that failed (the
    // failure is logged where it happened), so that a host entry can report it.
    bool LoadState(YXMLItem& node);
    bool SaveState(YXMLItem& node);
    // Reads (context.saving 0) or writes the saved state; nothing here. An override tells a
    // failure through lastStoreFailed; callers use LoadState and SaveState.
    virtual void Store(YPluginStoreContext& context);
    // Set by the store operations: the last reading or writing of settings made by this
    // thread failed. Kept per thread: a host's save on one thread and the update thread's
    // store of a slot on another would otherwise report each other's outcome.
    static inline thread_local bool lastStoreFailed = false;
    // Runs the store operation and answers whether it held.
    template <class Operation> static bool StoreHeld(Operation&& operation)
    {
        lastStoreFailed = false;
        operation();
        return !lastStoreFailed;
    }

    // Channel and bus queries. c is the host's channel count, or the channels per bus before
    // the host gave one.
    virtual int32_t GetNumInputChannels();
    virtual int32_t GetNumProcessedChannels();
    virtual int32_t GetNumOutputChannels();
    virtual int32_t GetNumOutputChannelsAlways();
    virtual int32_t GetNumInputBuses();
    virtual int32_t GetNumOutputBuses();
    // Stores the host's counts and, where its interface names them, the arrangements of its
    // input and output buses; a changed count sets processing up again, a changed arrangement
    // alone counts from the next set-up.
    void SetChannels(int32_t inputs, int32_t outputs, uint64_t inputArrangement = 0,
                     uint64_t outputArrangement = 0);
    // Appends the pin names for the effect's input buses (at most MaximumBuses), stereo or
    // surround as the plug-in configuration says.
    void CreatePinNames(int32_t inputBusCount);
    const YList<YString>& GetInputPinNames() const noexcept { return m_inputPinNames; }
    const YList<YString>& GetOutputPinNames() const noexcept { return m_outputPinNames; }
    // Keeps the first inputs and outputs pin names, two channels to a bus: what a host too old
    // for wider buses is offered.
    void CutPinNames(int32_t inputs, int32_t outputs);
    int32_t GetChannelsPerBus() const noexcept { return m_channelsPerBus; }
    // The whole buses of the pin names, counted where the names change, so that a block need
    // not divide for them.
    int32_t GetPinInputBuses() const noexcept { return m_pinInputBuses; }
    int32_t GetPinOutputBuses() const noexcept { return m_pinOutputBuses; }
    int32_t GetChannelCount() const noexcept { return m_channelCount; }
    int32_t GetInputChannelCount() const noexcept { return m_inputChannelCount; }
    int32_t GetOutputChannelCount() const noexcept { return m_outputChannelCount; }

    // Processing set-up: takes the editor and processing locks and applies the requested
    // channel mode and surround channels, the upsampling and the channel counts; sets up the
    // upsamplers of the slots in use, the dry and bypass delays and the automatic gain. Never
    // lets an exception out.
    virtual void InitProcessing();
    virtual void InvalidateEditor() {}
    // The effect's latency at the processing rate.
    virtual int32_t GetProcessingLatency() = 0;
    // At the processing rate; -1 for none.
    virtual int32_t GetTailSize() { return -1; }
    // Reports the latency to the host adapter when it changed.
    virtual void UpdateLatency();
    // The latency reported to the host, in host samples: the effect's divided by the factor,
    // and the upsampling filters' delay when slot 0's upsampler was last set up to upsample
    // with linear phase.
    int32_t GetLatency();
    int32_t GetReportedLatency() const noexcept { return m_reportedLatency; }
    // The tail in host samples: the effect's divided by the factor, and 16384 more when
    // upsampling.
    int32_t GetHostTailSize();
    // Stores the host rate; the processing rate becomes rate x factor. No new set-up.
    void SetHostSampleRate(double rate);
    double GetHostSampleRate() const noexcept { return YRelaxedLoad(m_hostSampleRate); }
    // Takes the three locks, stores the factor (at least 1) and sets processing up; nothing
    // when it is unchanged.
    void SetUpsamplingFactor(int32_t factor);
    int32_t GetUpsamplingFactor() const noexcept { return m_upsamplingFactor; }
    // The host's transport for the effect: positions and time signature -1 while the host
    // does not play.
    void GetProcessingContext(YProcessingContext& context) const noexcept;

    // One host block (arrays of channel buffers; inputs null only without input buses). With
    // replacing the outputs receive the result, else it is added to them. The host's input
    // buffers and pointer arrays are only read: the block works on the plug-in's copies. The
    // audio thread never waits: a block that meets a held set-up or processing lock, or that
    // fails, comes out silent on the first bus. A null first output skips the block.
    void ProcessAudio(float** inputs, float** outputs, int32_t count, bool replacing);
    // Points every entry the block reads or writes (channels below the channels per bus of the
    // buses below the count) at a usable buffer: a missing bus at the silent input or the
    // discarded output, a missing channel at the one before it; a mono input bus is heard on
    // both channels of a stereo bus.
    void FixAudioBuffers(float** buffers, int32_t channels, int32_t buses, bool isInput,
                         int32_t count);
    // The inner processing: channel-mode routing around Process, sub-blocks and parameter
    // interpolation. Writes into the input buffers (mid/side, inversion), never into the
    // pointer arrays. Block tables are the block's own slot tables, shaped as the routing's
    // copies are (the buses in use, nothing past them), which it need copy only to exchange.
    void ProcessChannels(float** inputs, float** outputs, int32_t count,
                         bool blockTables = false);
    // Interpolation of the listed parameters across a block: true when any moves.
    bool InterpolationPrepare(int32_t count);
    void InterpolationProcess(int32_t count);
    void InterpolationFinish();
    // Silences the effect's delay lines and states; called when the block leaves bypass, so
    // that nothing held from before the bypass is heard.
    virtual void ResetProcessingState() {}

    // Operations of the processing road; empty or neutral here.
    virtual double GetOutputClipLevel() { return -1.0; } // below 0: no limiting
    virtual void ProcessDryChannel(float* buffer, int32_t count, bool flag);
    virtual void Process(float** inputs, float** outputs, int32_t count);
    virtual void ProcessUpdate() {}
    virtual void PrepareBlockProcessing(float** inputs, float** outputs, int32_t count,
                                        bool replacing);
    virtual void FinishBlockProcessing(float** inputs, float** outputs, int32_t count,
                                       bool replacing);
    virtual void PrepareForProcessingOnce(float** inputs, float** outputs, int32_t count);
    virtual bool ApplyOutputGain(double gain);
    virtual void CreateEditorContents() {}
    virtual void DestroyEditorContents() {}
    // Runs on the GUI thread before the editor's contents go, with no instance lock held: what
    // ends with them and takes locks of its own that come before the editor lock ends here.
    virtual void EndWithEditorContents() {}

    // The editor. The host adapters call these on the GUI thread; each takes the editor lock
    // and reaches the window through the installed editor hook (none: no editor). None lets
    // an exception out.
    // Sets the window system up on first use; false when none can be made.
    virtual bool InitializeYWindows();
    // Creates the editor window and its contents and starts the update request thread once;
    // false when a window exists already or none can be made.
    virtual bool CreateEditor();
    // The editor window CreateEditor makes (through the editor hook here); null for none.
    virtual YObject* CreateEditorControl();
    // Stores whether the host shows the editor.
    virtual void SetEditorOpen(bool open);
    // CreateEditor when there is no window yet; else rebuilds its contents in place, with the
    // same window, and sizes it again. False when it failed.
    bool OpenEditor();
    // Prepares the window for display: the default size, raised to a stored size (each side
    // held to 0 .. YHostEditorLargestSide); the editor counts as prepared from then on.
    void ApplyEditorDefaultSize();
    // Empties and deletes the editor window.
    void DestroyEditor();
    // Asks the host to show the editor at the size; when it agrees the editor window takes it.
    // False, with nothing changed, when the host refuses.
    virtual bool ChangeEditorSize(const YSize& size);
    // Handlers other windows connect to the plug-in: the automatic gain or the surround
    // channels changed (processing is set up again), the tablet mode changed (stored).
    void OnAGCChange();
    void OnSurroundChannelsChange();
    void OnTabletModeChange();
    // The upsampling factor changed: the processing follows, and the editor is repainted
    // once it is prepared.
    void OnUpsamplingChange();
    virtual void UpdateUpsamplingFactor() {}
    // The bypass flag, read by every block and written by the editor and the host from other
    // threads: relaxed atomic access.
    bool GetBypass() const noexcept
    {
        return std::atomic_ref<bool>(const_cast<bool&>(bypass)).load(std::memory_order_relaxed);
    }
    void SetBypass(bool on) noexcept
    {
        std::atomic_ref<bool>(bypass).store(on, std::memory_order_relaxed);
    }

    // What the configuration files ask of the plug-in. Without an editor window there is no
    // editor size, without a window system no work area (unlimited).
    YString GetNameWithoutSpaces() const override;
    int32_t GetOwnEditorMode() const override { return editorMode; }
    void Store(bool store, YXMLItem& tree) override;
    bool GetEditorWindowSize(int32_t& width, int32_t& height) const override;
    bool GetWorkAreaWidth(int32_t& width) const override;
    // The stored editor mode, else the plug-in's own.
    int32_t GetEditorMode();
    // The plug-in configuration's "Surround" flag.
    static bool GetSurround();

    // The "preset" elements of the built-in presets, in document order.
    const YList<YXMLItem*>& GetBuiltInPresets() const noexcept { return m_builtInPresets; }

    // The instance locks (set-up, editor, processing).
    YPluginInstanceLocks locks;

    // Set by the effect adapter, the host adapters and the shell.
    YString name;
    YString hostTypeName; // "VST" or "VST3"
    YString makerName{"Korvanta"};
    bool midiInput = false;
    bool midiOutput = false;
    // Copy the inputs of a replacing block whose first input is its first output.
    bool copyAliasedInputs = true;
    // Ask the host for its transport and advance the position between sub-blocks.
    bool transportRequest = true;
    // Linear-phase anti-aliasing filters for upsampling, else minimum-phase ones.
    bool linearPhaseUpsampling = true;
    bool automaticGain = false;
    // What the automatic gain measured, published by the audio thread after each block it
    // measured: the gain, and whether the input was silent over the whole window.
    std::atomic<double> measuredGain{1.0};
    std::atomic<bool> measuredInputSilent{true};
    // The host's largest block when it gave one (0 before): set-up reserves the upsamplers'
    // and the automatic gain's buffers for it, so that such blocks allocate nothing.
    int32_t maximumBlockLength = 0;
    // The most set-up reserves for, whatever the host announces: beyond the largest blocks
    // real hosts send (8192 live, 32768 in offline renders), and far below the 2^30 or
    // 2^31 - 1 some announce, which would take gigabytes per buffer. A longer block is
    // processed as any other and grows the buffers once, as a block beyond the announced
    // length does.
    static constexpr int32_t LargestReservedBlock = 1 << 16;
    int32_t ReservedBlockLength() const noexcept
    {
        return std::clamp(maximumBlockLength, 0, LargestReservedBlock);
    }
    YAudioPluginAdapter* hostAdapter = nullptr; // not owned
    bool playing = false;
    // Through GetBypass and SetBypass only.
    bool bypass = false;
    // The editor window (a YEditor, owned), null while there is none; set once it has been
    // sized for display; the host shows it.
    YObject* editorWindow = nullptr;
    bool editorPrepared = false;
    bool editorOpen = false;
    YSize defaultEditorSize;
    int32_t requestedChannelMode = LeftRight;
    bool requestedSurroundChannels[SurroundChannels] = {true, true, true, true,
                                                        true, true, true, true};
    int32_t editorMode = 0; // 0 sliders, 1 knobs, 2 buttons
    // The next block takes the parameters' values as they are, without interpolating.
    bool interpolationReset = true;
    bool sortAdapters = true;
    int32_t subBlockSize = 2147483647;
    int32_t lfoBlockSize = 256;

protected:
    // The state of the last InitProcessing; blocks only read it.
    int32_t activeChannelMode = LeftRight;
    bool activeSurroundChannels[SurroundChannels] = {};
    int32_t activeSurroundCount = 0;
    int32_t configuredInputCount = 2;
    int32_t configuredOutputCount = 2;
    int32_t inputChannelsPerBus = 0;  // GetNumOutputChannels
    int32_t outputChannelsPerBus = 0; // GetNumOutputChannelsAlways
    int32_t effectInputChannels = 0;  // GetNumInputChannels
    int32_t processedChannels = 0;    // GetNumProcessedChannels
    // The channels of a host bus (at most the channels per bus). On a surround bus a mode of
    // a stereo pair processes fewer: the channels from outputChannelsPerBus on pass by.
    int32_t hostChannelsPerBus = 0;
    // The host's channels as it last gave them, and as of the set-up the bypass delays were
    // last filled under: what the channels mean, not only how many there are.
    struct HostLayout
    {
        int32_t inputs = -1;
        int32_t outputs = -1;
        uint64_t inputArrangement = 0;
        uint64_t outputArrangement = 0;
        bool operator==(const HostLayout&) const = default;
    };
    HostLayout hostLayout;
    HostLayout bypassDelayLayout;

    // The upsampler of a channel slot, made when first needed and kept until destruction.
    YUpsampler& Upsampler(int32_t slot);
    // The slot's upsampler when it was made, else null.
    YUpsampler* ExistingUpsampler(int32_t slot) const noexcept;
    // Delay lines set up by InitProcessing: the bypassed signal's, as long as the latency;
    // in the one-channel modes the unprocessed channel's, and in the surround mode the
    // unselected channels', as long as the effect's latency.
    int32_t bypassDelayLength = 0;
    YRingDelay bypassDelays[ChannelSlots];
    int32_t dryDelayLength = 0; // 0 while no dry delay is in use
    YRingDelay dryDelay;
    YRingDelay surroundDryDelays[ChannelSlots];
    YAGCProcessor automaticGainControl;
    bool automaticGainActive = false;

    // Buffers of the processing entry, reserved at set-up for the largest block and grown
    // only when a block is longer.
    YGrowableFloatBuffer inputCopies[ChannelSlots];
    YGrowableFloatBuffer temporaryBuffers[ChannelSlots];
    YGrowableFloatBuffer monoInputCopies[MaximumBuses];
    YGrowableFloatBuffer silentInput;
    YGrowableFloatBuffer discardedOutput;
    int32_t silentInputLength = 0;
    // The block length and the buses and channels a bus that ReserveBlockBuffers last made
    // room for: the buffers never shrink, so a block within them has nothing to reserve.
    int32_t reservedCount = 0;
    int32_t reservedBuses = 0;
    int32_t reservedPerBus = 0;
    bool wasBypassed = false;
    // The host's input and output buses of the running block, clamped, as it read them when
    // it began.
    int32_t blockInputBuses = 0;
    int32_t blockOutputBuses = 0;
    // The thread that holds the block's locks while it runs the block; no thread otherwise.
    std::atomic<std::thread::id> lockedBlockThread{};
    // Whether this thread runs a block and holds its locks.
    bool HoldsBlockLocks() const noexcept
    {
        return lockedBlockThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
    }

    // Built by RebuildParameterIndex: one entry per parameter when any is interpolated, and
    // the global indices of the interpolated ones.
    YList<InterpolationEntry> interpolationTable;
    YList<int32_t> interpolatedIndices;
    // The first interpolationMovingCount of these are the indices whose ramps run in this
    // block, in the same order; sized with the interpolated indices, so that a block only fills
    // it.
    YList<int32_t> interpolationMoving;
    int32_t interpolationMovingCount = 0;
    // The positions of the adapters that hold interpolated parameters, with their value
    // counts as the last look found them; and whether that look found nothing moving, so
    // that while no count moves the next look would find the same.
    YList<int32_t> interpolatedAdapters;
    YList<uint64_t> interpolatedAdapterChanges;
    // Per interpolated index, its adapter-local index and the value the look read (then the
    // entry's value before the look, while the look runs); per
    // position of interpolatedAdapters, where its run of interpolated indices begins (one more
    // entry ends the last run).
    YList<int32_t> interpolatedLocals;
    YList<double> interpolatedValues;
    YList<int32_t> interpolatedAdapterFirsts;
    bool interpolationQuiet = false;
    // Whether the ramp running in this block moves a parameter of an adapter whose steps do
    // not reach the processing by themselves: each step is then followed by UpdateProcessing.
    bool interpolationUpdates = true;

    // Parameter indices by identifier and by simplified identifier, built on the first
    // look-up; the identifiers by index come with the first map.
    bool parameterIdentifierMapBuilt = false;
    YStringHashMap<int32_t> parameterIdentifierMap;
    YList<YString> parameterIdentifiers;
    bool parameterNameMapBuilt = false;
    YStringHashMap<int32_t> parameterNameMap;

private:
    // The change to the host adapter, inside an edit as SendAutomation says.
    void SendEdit(int32_t index, double value);
    void OnGestureEnded() override;
    // The host's channel count, or the channels per bus before the host gave one.
    int32_t HostChannels() const noexcept;
    // The adapter holding the host index and the index inside it; null when none holds it.
    AutomationAdapter* FindAutomationAdapter(int32_t index, int32_t& local) const noexcept;
    // Runs the call on the adapter of the index inside the guard named where; the result,
    // or neutral when there is no adapter or it failed.
    template <typename Result, typename Call>
    Result ForwardParameter(const char* where, int32_t index, Result neutral, Call call);
    // Publishes what the automatic gain measured (nothing yet when reset).
    void PublishMeasurement(bool reset) noexcept;
    // Forgets queued editor updates (the posted event and every mark).
    void CancelEditorUpdates();
    // Removes the adapter at the position, deleting it when owned.
    void RemoveAutomationAdapterAt(int32_t position);
    void LoadBuiltInPresets();
    // Set-up steps of InitProcessing, under the editor and processing locks.
    void SetUpUpsamplers(int32_t buses, int32_t channels);
    void SetUpDelays(int32_t buses, int32_t channels);
    // Room for blocks of count samples over the buses in use (the larger of the input and
    // output bus counts, limited to MaximumBuses), which the caller has at hand.
    // Inline, since every block asks and the buffers, which never shrink, mostly have room.
    void ReserveBlockBuffers(int32_t count, int32_t buses)
    {
        const int32_t perBus = std::clamp(m_channelsPerBus, 1, BusStride);
        if (count >= 1 &&
            !(count <= reservedCount && buses == reservedBuses && perBus == reservedPerBus))
            GrowBlockBuffers(count, buses, perBus);
    }
    void GrowBlockBuffers(int32_t count, int32_t buses, int32_t perBus);
    // Steps of ProcessAudio under the locks.
    void ProcessLockedBlock(float** inputs, float** outputs, int32_t count, bool replacing);
    // Passes the inputs through the bypass delays: into the outputs, or only feeding them.
    void ProcessBypass(float* const* inputs, float* const* outputs, int32_t count, bool feedOnly,
                       int32_t inputBuses);
    // One channel slot's input through its bypass delay into the target, or copied where the
    // slot has no delay.
    void PassDelayed(int32_t slot, const float* input, float* target, int32_t count);
    // The channels of the host's buses that the mode does not process, through their bypass
    // delays into the outputs (replacing or adding), so that they stay aligned with the
    // processed ones; silence where an output bus has no input bus.
    // Inline, since every block asks and most hosts' buses have no such channels.
    void PassUnprocessedChannels(float* const* inputs, float* const* outputs, int32_t count,
                                 int32_t inputBuses, bool replacing)
    {
        const int32_t co = std::clamp(outputChannelsPerBus, 0, BusStride);
        const int32_t passed = std::clamp(hostChannelsPerBus, 0, BusStride);
        if (passed > co)
            DelayUnprocessedChannels(inputs, outputs, count, inputBuses, replacing, co, passed);
    }
    // Channels co to passed of each bus.
    void DelayUnprocessedChannels(float* const* inputs, float* const* outputs, int32_t count,
                                  int32_t inputBuses, bool replacing, int32_t co, int32_t passed);
    // Stereo routing of the channel modes before and after Process.
    void RouteStereoBefore(float** inputs, float** outputs, int32_t count);
    void RouteStereoAfter(float** inputs, float** outputs, int32_t count);
    // Hands the active surround channels over compacted; delays the others.
    void RouteSurround(float** inputs, float** outputs, int32_t count);
    // In the surround mode, whether some channel below the count is not selected: the block
    // then hands the effect the selected ones only. The number selected says nothing of which.
    bool SurroundSelectsAmong(int32_t channels) const noexcept;
    void ProcessSubBlocks(float** inputs, float** outputs, int32_t count);
    // Counts the buses of the pin names again; called wherever the names or the channels to a
    // bus change.
    void CountPinBuses() noexcept;

    YList<YXMLItem*> m_builtInPresets; // inside m_builtInPresetDocument
    YXMLItem m_builtInPresetDocument;
    YList<YString> m_inputPinNames;
    YList<YString> m_outputPinNames;
    int32_t m_channelCount = -1;
    int32_t m_inputChannelCount = -1;
    int32_t m_outputChannelCount = -1;
    int32_t m_channelsPerBus = 2;
    int32_t m_pinInputBuses = 0;
    int32_t m_pinOutputBuses = 0;
    int32_t m_upsamplingFactor = 1;
    double m_hostSampleRate = 44100;
    int32_t m_reportedLatency = 0;

    int32_t m_parameterCount = 0;
    int32_t m_exposedParameterCount = 0;
    // Per exposed parameter the value the host last set, NaN once another was sent to it.
    // Written by the host's threads and the GUI thread, so each is an atomic on its own.
    std::unique_ptr<std::atomic<double>[]> m_hostValues;
    int32_t m_hostValueCount = 0;
    // The parameters whose edit the open gesture began (GUI thread only).
    std::vector<int32_t> m_gestureEdits;
    YList<AutomationAdapter*> m_adapters;
    // Guards walking the adapters for editor updates against removing them.
    YLock m_editorUpdateLock;
    std::atomic<bool> m_editorUpdatesPending{false};
    std::unique_ptr<AutomationUpdateRequestThread> m_updateThread;
    std::unique_ptr<YUpsampler> m_upsamplers[ChannelSlots];
};

// The stored names of the channel modes; an empty text, or one that is no name, gives 0.
extern const YNameTable YChannelModeNames;
int32_t YParseChannelMode(const YString& text);
YString YGetChannelModeText(int32_t mode);
// The texts of a channel mode shown to the user ("Mid + Side"), on the shell's
// button ("M+S"), and its description.
YString YGetChannelModeDisplayName(int32_t mode);
YString YGetChannelModeShortName(int32_t mode);
YString YGetChannelModeDescription(int32_t mode);
// The styled help of a channel-mode choice: "<p><b>" display name "</b><p>" and
// the translated description.
YString YGetChannelModeHelpText(int32_t mode);
