#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/YString.h"
#include "foundation/YSynchronizer.h"
#include "platform/YVst3.h"
#include "plugin/YAudioPluginAdapter.h"

class YAudioPlugin;

namespace Vst3
{
// The component's own state calls; the controller's calls of the same shape
// answer differently, so each side gets its own overrider.
class YComponentSide : public IComponent
{
public:
    tresult setState(IBStream* state) final { return SetComponentState(state); }
    tresult getState(IBStream* state) final { return GetComponentState(state); }

protected:
    ~YComponentSide() = default;
    virtual tresult SetComponentState(IBStream* state) = 0;
    virtual tresult GetComponentState(IBStream* state) = 0;
};

// The controller has no state of its own: the component and the controller are
// one object, so storing or loading it twice would only repeat the work and let
// an older controller copy override the component's.
class YControllerSide : public IEditController
{
public:
    tresult setComponentState(IBStream*) final { return kResultOk; }
    tresult setState(IBStream*) final { return kResultOk; }
    tresult getState(IBStream*) final { return kResultOk; }

protected:
    ~YControllerSide() = default;
};
} // namespace Vst3

// One VST 3 object that is the processing component and the edit controller of
// one plug-in object, which it owns. Its interfaces share one reference count;
// the object deletes itself on the last release. In the other direction it is
// the plug-in's host adapter.
class YAudioPluginVST3Adapter final : public Vst3::YComponentSide,
                                      public Vst3::IAudioProcessor,
                                      public Vst3::YControllerSide,
                                      public Vst3::IMidiMapping,
                                      public Vst3::IConnectionPoint,
                                      public YAudioPluginAdapter
{
public:
    using tresult = Vst3::tresult;
    using int32 = Vst3::int32;
    using uint32 = Vst3::uint32;
    using ParamID = Vst3::ParamID;
    using ParamValue = Vst3::ParamValue;

    // Parameter identifiers beside the plug-in's 0 to N-1.
    static constexpr ParamID ControllerBase = 10000;
    static constexpr int32 ControllerCount = 130;
    static constexpr ParamID AftertouchId = ControllerBase + 128;
    static constexpr ParamID PitchBendId = ControllerBase + 129;
    static constexpr ParamID BypassId = 32767;
    // Outgoing MIDI events held for one block; more are dropped.
    static constexpr int32 EventCapacity = 1024;

    // Takes the plug-in and its ownership; the caller has counted the adapter
    // in (YAdapterCreated), and the destructor counts it out.
    explicit YAudioPluginVST3Adapter(YAudioPlugin* plugin);
    YAudioPluginVST3Adapter(const YAudioPluginVST3Adapter&) = delete;
    YAudioPluginVST3Adapter& operator=(const YAudioPluginVST3Adapter&) = delete;

    // FUnknown, for every interface.
    tresult queryInterface(const Vst3::TUID iid, void** object) override;
    uint32 addRef() override;
    uint32 release() override;

    // IPluginBase, for the component and the controller: effective once.
    tresult initialize(Vst3::FUnknown* context) override;
    tresult terminate() override;

    // IComponent.
    tresult getControllerClassId(Vst3::TUID classId) override;
    tresult setIoMode(int32 mode) override;
    int32 getBusCount(Vst3::MediaType type, Vst3::BusDirection direction) override;
    tresult getBusInfo(Vst3::MediaType type, Vst3::BusDirection direction, int32 index,
                       Vst3::BusInfo& bus) override;
    tresult getRoutingInfo(Vst3::RoutingInfo& in, Vst3::RoutingInfo& out) override;
    tresult activateBus(Vst3::MediaType type, Vst3::BusDirection direction, int32 index,
                        Vst3::TBool state) override;
    tresult setActive(Vst3::TBool state) override;

    // IAudioProcessor.
    tresult setBusArrangements(Vst3::SpeakerArrangement* inputs, int32 numIns,
                               Vst3::SpeakerArrangement* outputs, int32 numOuts) override;
    tresult getBusArrangement(Vst3::BusDirection direction, int32 index,
                              Vst3::SpeakerArrangement& arrangement) override;
    tresult canProcessSampleSize(int32 symbolicSampleSize) override;
    uint32 getLatencySamples() override;
    tresult setupProcessing(Vst3::ProcessSetup& setup) override;
    tresult setProcessing(Vst3::TBool state) override;
    tresult process(Vst3::ProcessData& data) override;
    uint32 getTailSamples() override;

    // IEditController.
    int32 getParameterCount() override;
    tresult getParameterInfo(int32 paramIndex, Vst3::ParameterInfo& info) override;
    tresult getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                  Vst3::String128 string) override;
    tresult getParamValueByString(ParamID id, Vst3::char16* string,
                                  ParamValue& valueNormalized) override;
    ParamValue normalizedParamToPlain(ParamID id, ParamValue valueNormalized) override;
    ParamValue plainParamToNormalized(ParamID id, ParamValue plainValue) override;
    ParamValue getParamNormalized(ParamID id) override;
    tresult setParamNormalized(ParamID id, ParamValue value) override;
    tresult setComponentHandler(Vst3::IComponentHandler* handler) override;
    Vst3::IPlugView* createView(Vst3::FIDString name) override;

    // IMidiMapping.
    tresult getMidiControllerAssignment(int32 busIndex, Vst3::int16 channel,
                                        Vst3::CtrlNumber midiControllerNumber,
                                        ParamID& id) override;

    // IConnectionPoint.
    tresult connect(Vst3::IConnectionPoint* other) override;
    tresult disconnect(Vst3::IConnectionPoint* other) override;
    tresult notify(Vst3::IMessage* message) override;

    // YAudioPluginAdapter.
    void SendAutomation(int32_t index, double value) override;
    void BeginEdit(int32_t index) override;
    void EndEdit(int32_t index) override;
    void SendBypassAutomation(bool bypass) override;
    void GenerateMIDIEvent(int32_t offset, const uint8_t* message) override;
    void ReportLatency(int32_t latency) override;
    bool ChangeEditorSize(const YSize& size) override;

    // Copies the text into a host's buffer of size units: at most size - 1
    // units and the terminator, never ending inside a surrogate pair.
    static void CopyText(Vst3::char16* buffer, int32_t size, const YString& text);

    YAudioPlugin* GetPlugin() const noexcept { return m_plugin; }

    // The editor view (hosts/YVst3Editor.h). The view holds a reference on the adapter; the
    // adapter remembers the view last made and, while that view is attached, its frame.
    class YEditor;
    YEditor* view = nullptr;
    Vst3::IPlugFrame* plugFrame = nullptr;

private:
    struct Bus
    {
        Vst3::BusInfo info;
        Vst3::SpeakerArrangement arrangement;
        bool active;
    };

    ~YAudioPluginVST3Adapter() override;

    std::vector<Bus>& Buses(Vst3::MediaType type, Vst3::BusDirection direction);
    void AddBus(std::vector<Bus>& list, Vst3::MediaType type, Vst3::BusDirection direction,
                const YString& name, Vst3::SpeakerArrangement arrangement, Vst3::BusType busType,
                uint32 flags);
    void BuildAudioBuses();
    void RegisterParameters();
    void AddParameter(ParamID id, const YString& title, int32 stepCount, double defaultValue,
                      int32 flags);
    // The position of a registered identifier in the parameter list; -1 when none.
    int32 ParameterSlot(ParamID id) const noexcept;

    tresult SetComponentState(Vst3::IBStream* state) override;
    tresult GetComponentState(Vst3::IBStream* state) override;

    // Parameter changes of a block: each queue's last value waits in its slot
    // until the plug-in's locks are free, so that none is lost to a busy lock.
    // The value last sent to the handler, coming back, is left out once: the
    // plug-in holds it already, or a newer one the editor made since.
    void QueueParameterChanges(Vst3::IParameterChanges& changes);
    void ApplyPendingChanges();
    void ApplyParameterChange(ParamID id, double value);
    void CopyTransport(const Vst3::ProcessContext& context);
    void PassEvents(Vst3::IEventList& events);
    void SendOutputEvents(Vst3::IEventList& events);
    // Sends a change to the host: from the block's own thread into the block's
    // output changes, else to the component handler (inside the edit the plug-in began).
    void SendEdit(ParamID id, double value);
    // The handler for the edits of the thread, or null: the block's own thread never calls it.
    Vst3::IComponentHandler* EditHandler() const noexcept;
    // Tells the host of a latency change held back since the last call, on the host's UI
    // thread only: elsewhere the change waits for that thread's next call or run-loop turn.
    void FlushLatencyReport();

    std::atomic<uint32> m_references{1};
    YAudioPlugin* m_plugin;
    Vst3::FUnknown* m_context = nullptr;
    Vst3::IConnectionPoint* m_peer = nullptr;
    Vst3::IComponentHandler* m_componentHandler = nullptr; // not owned
    bool m_initialized = false;
    std::atomic<bool> m_activating{false};
    // Set by any thread that changes the latency; taken on the UI thread, the one that gave
    // the handler or attached a view, as the handler may only be called there.
    std::atomic<bool> m_latencyChanged{false};
    std::atomic<std::thread::id> m_uiThread{};
    Vst3::SpeakerArrangement m_inputArrangement = Vst3::kStereo;
    Vst3::SpeakerArrangement m_outputArrangement = Vst3::kStereo;
    double m_lastPosition = 0;

    std::vector<Bus> m_audioInputs;
    std::vector<Bus> m_audioOutputs;
    std::vector<Bus> m_eventInputs;
    std::vector<Bus> m_eventOutputs;

    std::vector<Vst3::ParameterInfo> m_parameters;
    std::vector<double> m_parameterValues; // what setParamNormalized stored
    int32 m_pluginParameters = 0;
    std::vector<double> m_pendingValues; // by parameter slot
    std::vector<uint8_t> m_pending;
    bool m_anyPending = false;
    // By parameter slot, the value last sent to the handler that the host has
    // not handed back yet; NaN for none.
    std::unique_ptr<std::atomic<double>[]> m_sentValues;
    size_t m_sentValueCount = 0;

    // The block being processed and its thread, for changes the plug-in sends
    // from inside it.
    std::atomic<Vst3::ProcessData*> m_block{nullptr};
    std::atomic<std::thread::id> m_blockThread{};

    YLock m_eventLock;
    std::vector<Vst3::Event> m_outputEvents; // reserved once, never grown on the audio thread
};

// Makes the plug-in object the factory's instances drive (null when none can
// be made): YCreateAudioPlugin's, unless a test names its own.
using YAudioPluginCreator = YAudioPlugin* (*)();
void YSetVST3PluginCreator(YAudioPluginCreator creator);
// The class's creation function: counts an adapter in, fetches the module,
// makes the plug-in and the adapter around it; null (and counted out again)
// when any step fails. The factory's context is not used.
Vst3::IAudioProcessor* VST3PluginMain(void* context);
