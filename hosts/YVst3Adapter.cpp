/*
 * Presents one YAudioPlugin to a VST 3 host as component, processor, controller, MIDI mapping and
 * connection point in a single reference-counted object. VST3PluginMain creates it, initialize
 * builds buses and parameters, terminate clears them for a possible next session, and the last
 * release deletes adapter and plug-in. Calls into the plug-in run guarded, so an exception turns
 * into a neutral answer and does not reach the host. Edits going the other way take one of two
 * routes: through the current block on the audio thread, through the component handler on other
 * threads.
 */
#include "hosts/YVst3Adapter.h"

#include "hosts/YVst3Editor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>

#include "foundation/YDebugLog.h"
#include "foundation/YGuiLock.h"
#include "foundation/YException.h"
#include "foundation/YStringConversion.h"
#include "hosts/YCreateAudioPlugin.h"
#include "plugin/YAudioPlugin.h"
#include "plugin/YPluginParameterAdapters.h"
#include "services/YMemoryStream.h"
#include "services/YModule.h"
#include "services/YXMLItem.h"

using namespace Vst3;

namespace
{
// Null selects YCreateAudioPlugin. Atomic, because the creator may be set on one thread while a
// host creates a plug-in on another.
std::atomic<YAudioPluginCreator> pluginCreator{nullptr};

// An arrangement has one bit for each speaker, so the number of set bits is the channel count:
// kStereo gives 2, and the 0 of an event bus gives 0.
int32_t SpeakerCount(SpeakerArrangement arrangement)
{
    return std::popcount(arrangement);
}

// The neutral answer of a method whose body failed.
template <typename Result, typename Body>
Result Guarded(const char* where, Result neutral, Body&& body)
{
    // The body's answer counts only when the body ran to its end. Whatever it wrote through
    // references before an exception stays written.
    Result result = neutral;
    if (!YRunGuarded(where, [&] { result = body(); }))
        return neutral;
    return result;
}
} // namespace

void YSetVST3PluginCreator(YAudioPluginCreator creator)
{
    pluginCreator.store(creator);
}

IAudioProcessor* VST3PluginMain(void*)
{
    // Counted before anything is built, since building already uses the module. The count is taken
    // back below when no adapter comes out, otherwise by the adapter's destructor, so exactly one
    // of the two must run.
    YAdapterCreated();
    YAudioPluginVST3Adapter* adapter = nullptr;
    YRunGuarded("VST3 Plugin main",
                [&]
                {
                    YGetModuleInstance();
                    const YAudioPluginCreator creator = pluginCreator.load();
                    std::unique_ptr<YAudioPlugin> plugin(creator != nullptr ? creator()
                                                                            : YCreateAudioPlugin());
                    if (plugin == nullptr)
                        return;
                    // The adapter stores a bare pointer, so the plug-in is let go only after the
                    // adapter exists. If the allocation throws, the unique_ptr still deletes the
                    // plug-in.
                    adapter = new YAudioPluginVST3Adapter(plugin.get());
                    plugin.release();
                });
    if (adapter == nullptr)
    {
        YAdapterDestroyed();
        return nullptr;
    }
    return adapter;
}

// Takes over the plug-in, which the destructor deletes. Nothing is set up yet: that waits for the
// host's call to initialize.
YAudioPluginVST3Adapter::YAudioPluginVST3Adapter(YAudioPlugin* plugin) : m_plugin(plugin)
{
}

YAudioPluginVST3Adapter::~YAudioPluginVST3Adapter()
{
    // The editor's windows, and with the last adapter the window system, go with the plug-in
    // (after the wait also without the lock: the host lets go of the adapter either way).
    const YGuiLocker locker(YGuiLocker::OpenWait);
    YRunGuarded("YAudioPluginVST3Adapter::~YAudioPluginVST3Adapter",
                [&]
                {
                    // Cut before the plug-in is deleted, so that its destructor cannot call back
                    // into an adapter that is going away. A pointer to some other adapter is left
                    // alone.
                    if (m_plugin != nullptr && m_plugin->hostAdapter == this)
                        m_plugin->hostAdapter = nullptr;
                    delete m_plugin;
                    m_plugin = nullptr;
                });
    // Null after a terminate. The reference is still held here only when the host let go of the
    // adapter without ending the session.
    if (m_context != nullptr)
        m_context->release();
    if (m_peer != nullptr)
        m_peer->release();
    // Still under the GUI lock when that was obtained, since the locker is destroyed after this
    // line.
    YAdapterDestroyed();
}

tresult YAudioPluginVST3Adapter::queryInterface(const TUID iid, void** object)
{
    if (object == nullptr)
        return kInvalidArgument;
    *object = nullptr;
    // IPluginBase and FUnknown are reached through IComponent because the adapter inherits them
    // along several paths and a direct cast would be ambiguous. The fixed path also gives a host
    // that asks for FUnknown the same pointer each time, which is how it tells whether two
    // interfaces belong to one object.
    if (IEditController_iid.Matches(iid))
        *object = static_cast<IEditController*>(this);
    else if (IMidiMapping_iid.Matches(iid))
        *object = static_cast<IMidiMapping*>(this);
    else if (IAudioProcessor_iid.Matches(iid))
        *object = static_cast<IAudioProcessor*>(this);
    else if (IComponent_iid.Matches(iid))
        *object = static_cast<IComponent*>(this);
    else if (IPluginBase_iid.Matches(iid))
        *object = static_cast<IPluginBase*>(static_cast<IComponent*>(this));
    else if (IConnectionPoint_iid.Matches(iid))
        *object = static_cast<IConnectionPoint*>(this);
    else if (FUnknown_iid.Matches(iid))
        *object = static_cast<FUnknown*>(static_cast<IComponent*>(this));
    if (*object == nullptr)
        return kNoInterface;
    // This reference belongs to the caller, who gives it back with release.
    addRef();
    return kResultOk;
}

uint32 YAudioPluginVST3Adapter::addRef()
{
    return m_references.fetch_add(1) + 1;
}

uint32 YAudioPluginVST3Adapter::release()
{
    // The count is taken from the atomic operation itself, so of several threads releasing at once
    // only one sees 0 and deletes. After the delete no member may be touched; the returned number
    // is a local copy.
    const uint32 left = m_references.fetch_sub(1) - 1;
    if (left == 0)
        delete this;
    return left;
}

// Set-up.

tresult YAudioPluginVST3Adapter::initialize(FUnknown* context)
{
    // Reached through the component and the controller; only the first call works.
    if (m_initialized)
        return kResultOk;
    // Set before the work, so the second call, through the other interface, returns at once.
    // Terminate clears it, and a later initialize then builds everything again.
    m_initialized = true;
    if (context != nullptr)
    {
        // Held until terminate or, failing that, the destructor.
        context->addRef();
        m_context = context;
    }
    YRunGuarded("YAudioPluginVST3Adapter::initialize",
                [&]
                {
                    m_plugin->hostTypeName = YString::FromLiteral("VST3");
                    m_lastPosition = 0;
                    // Set before the plug-in is configured below, so what it reports during set-up
                    // already has an adapter to go to.
                    m_plugin->hostAdapter = this;
                    m_activating.store(false);
                    m_inputArrangement = kStereo;
                    m_outputArrangement = kStereo;
                    m_outputEvents.clear();
                    // All the room for outgoing events is reserved now. GenerateMIDIEvent adds
                    // events only while they fit, so it does not allocate during processing.
                    m_outputEvents.reserve(EventCapacity);
                    // Two channels each way match the kStereo arrangements set above. This comes
                    // before BuildAudioBuses, which asks the plug-in how many buses it has.
                    m_plugin->SetChannels(2, 2);
                    BuildAudioBuses();
                    if (m_plugin->midiInput)
                        AddBus(m_eventInputs, kEvent, kInput, YString::FromLiteral("Midi In"), 0,
                               kMain, kDefaultActive);
                    if (m_plugin->midiOutput)
                        AddBus(m_eventOutputs, kEvent, kOutput, YString::FromLiteral("Midi Out"), 0,
                               kMain, kDefaultActive);
                    RegisterParameters();
                    // A starting rate, so that the plug-in can be initialised before the host
                    // names its own in setupProcessing.
                    m_plugin->SetHostSampleRate(44100.0);
                    m_plugin->InitProcessing();
                });
    return kResultOk;
}

// Ends the session but keeps the plug-in, which lives until the destructor. Handler, context and
// peer are all dropped, so a new session has to supply them again.
tresult YAudioPluginVST3Adapter::terminate()
{
    // An attached view lets go of the editor before the session ends.
    if (view != nullptr && view->IsAttached())
        view->removed();
    YRunGuarded("YAudioPluginVST3Adapter::terminate",
                [&]
                {
                    m_audioInputs.clear();
                    m_audioOutputs.clear();
                    m_eventInputs.clear();
                    m_eventOutputs.clear();
                    // Registered again by the next initialize.
                    m_parameters.clear();
                    m_parameterValues.clear();
                    m_pendingValues.clear();
                    m_pending.clear();
                    m_anyPending = false;
                    // The count goes to 0 before the array is freed: SendEdit compares its slot
                    // with the count before it writes to the array.
                    m_sentValueCount = 0;
                    m_sentValues.reset();
                    m_pluginParameters = 0;
                });
    // The handler belongs to the session that ends here.
    m_componentHandler = nullptr;
    if (m_context != nullptr)
    {
        m_context->release();
        m_context = nullptr;
    }
    if (m_peer != nullptr)
    {
        // The member is cleared before the peer is told, because the peer may answer by calling
        // disconnect on this adapter. That call then finds no peer and returns kResultFalse, and
        // the reference is released just once, here.
        IConnectionPoint* peer = m_peer;
        m_peer = nullptr;
        peer->disconnect(this);
        peer->release();
    }
    m_initialized = false;
    return kResultOk;
}

// Whatever is not kAudio falls to the event lists, and whatever is not kInput to the outputs.
// Host-supplied values must therefore pass through getBusCount first, which rejects unknown ones.
std::vector<YAudioPluginVST3Adapter::Bus>& YAudioPluginVST3Adapter::Buses(MediaType type,
                                                                          BusDirection direction)
{
    if (type == kAudio)
        return direction == kInput ? m_audioInputs : m_audioOutputs;
    return direction == kInput ? m_eventInputs : m_eventOutputs;
}

void YAudioPluginVST3Adapter::AddBus(std::vector<Bus>& list, MediaType type, BusDirection direction,
                                     const YString& name, SpeakerArrangement arrangement,
                                     BusType busType, uint32 flags)
{
    Bus bus{};
    bus.info.mediaType = type;
    bus.info.direction = direction;
    // An event bus has no speakers; its 16 are the channels of a MIDI connection.
    bus.info.channelCount = type == kAudio ? SpeakerCount(arrangement) : 16;
    CopyText(bus.info.name, 128, name);
    bus.info.busType = busType;
    bus.info.flags = flags;
    bus.arrangement = arrangement;
    // The bus starts as its flags announce it to the host, until activateBus says otherwise.
    bus.active = (flags & kDefaultActive) != 0;
    list.push_back(bus);
}

void YAudioPluginVST3Adapter::BuildAudioBuses()
{
    m_audioInputs.clear();
    m_audioOutputs.clear();
    // One input bus gives "Stereo In"; two add "Sidechain", an auxiliary bus that starts inactive;
    // other counts give no input. One output is plain "Stereo Out", while three become "Stereo Out
    // 1" to "Stereo Out 3". Buses of one direction share one arrangement. A rebuild makes new
    // entries, so activations made by the host return to their defaults.
    const int32 inputs = m_plugin->GetNumInputBuses();
    const int32 outputs = m_plugin->GetNumOutputBuses();
    if (inputs == 1 || inputs == 2)
        AddBus(m_audioInputs, kAudio, kInput, YString::FromLiteral("Stereo In"), m_inputArrangement,
               kMain, kDefaultActive);
    if (inputs == 2)
        AddBus(m_audioInputs, kAudio, kInput, YString::FromLiteral("Sidechain"), m_inputArrangement,
               kAux, 0);
    if (outputs == 1)
        AddBus(m_audioOutputs, kAudio, kOutput, YString::FromLiteral("Stereo Out"),
               m_outputArrangement, kMain, kDefaultActive);
    for (int32 bus = 1; outputs >= 2 && bus <= std::min(outputs, YAudioPlugin::MaximumBuses); ++bus)
        AddBus(m_audioOutputs, kAudio, kOutput,
               YString::ConcatLiteral("Stereo Out ", YString::FromInteger(bus)),
               m_outputArrangement, kMain, kDefaultActive);
}

tresult YAudioPluginVST3Adapter::getControllerClassId(TUID)
{
    return kResultFalse; // the component is its own controller
}

tresult YAudioPluginVST3Adapter::setIoMode(int32)
{
    return kNotImplemented;
}

int32 YAudioPluginVST3Adapter::getBusCount(MediaType type, BusDirection direction)
{
    // Answering 0 for an unknown type or direction makes the index checks of getBusInfo and
    // activateBus refuse every index, so Buses is not reached with such values.
    if ((type != kAudio && type != kEvent) || (direction != kInput && direction != kOutput))
        return 0;
    return static_cast<int32>(Buses(type, direction).size());
}

tresult YAudioPluginVST3Adapter::getBusInfo(MediaType type, BusDirection direction, int32 index,
                                            BusInfo& bus)
{
    if (index < 0 || index >= getBusCount(type, direction))
        return kResultFalse;
    bus = Buses(type, direction)[static_cast<size_t>(index)].info;
    return kResultOk;
}

tresult YAudioPluginVST3Adapter::getRoutingInfo(RoutingInfo&, RoutingInfo&)
{
    return kNotImplemented;
}

tresult YAudioPluginVST3Adapter::activateBus(MediaType type, BusDirection direction, int32 index,
                                             TBool state)
{
    if (index < 0 || index >= getBusCount(type, direction))
        return kInvalidArgument;
    Buses(type, direction)[static_cast<size_t>(index)].active = state != 0;
    return kResultOk;
}

tresult YAudioPluginVST3Adapter::setActive(TBool state)
{
    // While this is set, ReportLatency ignores changes, as the host reads the latency after
    // activation anyway. The flush below then reports only a change that was marked earlier.
    m_activating.store(true);
    YRunGuarded("YAudioPluginVST3Adapter::setActive",
                [&]
                {
                    // Switching off asks nothing of the plug-in; the next activation initialises
                    // its processing again.
                    if (state != 0)
                        m_plugin->InitProcessing();
                });
    m_activating.store(false);
    FlushLatencyReport();
    return kResultOk;
}

tresult YAudioPluginVST3Adapter::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                    SpeakerArrangement* outputs, int32 numOuts)
{
    if (numIns < 0 || numOuts < 0 || (numIns > 0 && inputs == nullptr) ||
        (numOuts > 0 && outputs == nullptr))
        return kInvalidArgument;
    return Guarded("YAudioPluginVST3Adapter::setBusArrangements", kResultFalse,
                   [&]() -> tresult
                   {
                       // The first arrangement of a direction is applied to all its buses, and a
                       // direction the host passes nothing for keeps what it has. The widest bus,
                       // not the first, decides below whether the request fits.
                       SpeakerArrangement newIn = numIns > 0 ? inputs[0] : m_inputArrangement;
                       SpeakerArrangement newOut = numOuts > 0 ? outputs[0] : m_outputArrangement;
                       int32 maxIn = 0;
                       int32 maxOut = 0;
                       for (int32 i = 0; i < numIns; ++i)
                           maxIn = std::max(maxIn, SpeakerCount(inputs[i]));
                       for (int32 i = 0; i < numOuts; ++i)
                           maxOut = std::max(maxOut, SpeakerCount(outputs[i]));
                       const int32 perBus = m_plugin->GetChannelsPerBus();
                       const SpeakerArrangement fallback = perBus == 2 ? kStereo : k80Music;
                       // With 2 channels per bus, a request for a 6-speaker output gives maxOut 6,
                       // so newOut becomes kStereo and the answer is kResultFalse. The host can
                       // then read the stereo arrangement back with getBusArrangement.
                       const bool refused = maxIn > perBus || maxOut > perBus;
                       if (maxIn > perBus)
                           newIn = fallback;
                       if (maxOut > perBus)
                           newOut = fallback;
                       // A refusal stays one when the fallback is what the buses have.
                       if (newIn == m_inputArrangement && newOut == m_outputArrangement)
                           return refused ? kResultFalse : kResultOk;
                       m_inputArrangement = newIn;
                       m_outputArrangement = newOut;
                       // The buses carry copies of the arrangement and channel count, so they are
                       // rebuilt for the host to see the new ones.
                       BuildAudioBuses();
                       // After a refusal the plug-in takes the arrangement the host
                       // will read back, not the one it asked for.
                       if (refused)
                       {
                           m_plugin->SetChannels(SpeakerCount(newIn), SpeakerCount(newOut), newIn,
                                                 newOut);
                           return kResultFalse;
                       }
                       m_plugin->SetChannels(maxIn, maxOut, newIn, newOut);
                       return kResultOk;
                   });
}

tresult YAudioPluginVST3Adapter::getBusArrangement(BusDirection direction, int32 index,
                                                   SpeakerArrangement& arrangement)
{
    if (index < 0 || index >= getBusCount(kAudio, direction))
        return kResultFalse;
    arrangement = Buses(kAudio, direction)[static_cast<size_t>(index)].arrangement;
    return kResultOk;
}

tresult YAudioPluginVST3Adapter::canProcessSampleSize(int32 symbolicSampleSize)
{
    // Processing takes 32-bit samples only; setupProcessing uses the same answer.
    return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

uint32 YAudioPluginVST3Adapter::getLatencySamples()
{
    // A negative latency is raised to 0, since the cast would turn it into a huge unsigned number.
    return Guarded("YAudioPluginVST3Adapter::getLatencySamples", uint32(0),
                   [&] { return static_cast<uint32>(std::max(m_plugin->GetLatency(), 0)); });
}

uint32 YAudioPluginVST3Adapter::getTailSamples()
{
    return Guarded("YAudioPluginVST3Adapter::getTailSamples", uint32(0),
                   [&]
                   {
                       const int32_t tail = m_plugin->GetHostTailSize();
                       // A negative tail stands for an endless one, which VST 3 expresses as the
                       // largest 32-bit value.
                       return tail < 0 ? 0xFFFFFFFFu : static_cast<uint32>(tail);
                   });
}

tresult YAudioPluginVST3Adapter::setupProcessing(ProcessSetup& setup)
{
    YRunGuarded("YAudioPluginVST3Adapter::setupProcessing",
                [&]
                {
                    // A block length of 0 or less leaves the earlier one in force.
                    if (setup.maxSamplesPerBlock > 0)
                        m_plugin->maximumBlockLength = setup.maxSamplesPerBlock;
                    // Rates up to 100, NaN and infinity are ignored and the earlier rate stays.
                    // NaN already fails the comparison; infinity needs the second test.
                    if (setup.sampleRate > 100.0 && std::isfinite(setup.sampleRate))
                    {
                        // Rounds to the nearest whole rate, halves upwards: 44099.5 becomes 44100
                        // and 48000.4 becomes 48000.
                        double rate = std::floor(setup.sampleRate);
                        if (setup.sampleRate - rate >= 0.5)
                            rate += 1.0;
                        m_plugin->SetHostSampleRate(rate);
                    }
                    // Comes after both settings, so the plug-in prepares itself once with the new
                    // block length and rate.
                    m_plugin->InitProcessing();
                });
    FlushLatencyReport();
    // Only the sample size decides the answer. The block length and rate above have been taken
    // even when it is refused.
    return canProcessSampleSize(setup.symbolicSampleSize) == kResultOk ? kResultOk : kResultFalse;
}

tresult YAudioPluginVST3Adapter::setProcessing(TBool)
{
    return kNotImplemented;
}

// Connection with a peer; the component and the controller are one object, so
// nothing travels over it.

tresult YAudioPluginVST3Adapter::connect(IConnectionPoint* other)
{
    if (other == nullptr)
        return kInvalidArgument;
    if (m_peer != nullptr)
        return kResultFalse;
    // Kept until disconnect, terminate or the destructor releases it. A second peer is refused
    // while one is connected, so there is just one reference to give back.
    other->addRef();
    m_peer = other;
    return kResultOk;
}

tresult YAudioPluginVST3Adapter::disconnect(IConnectionPoint* other)
{
    if (m_peer == nullptr || other != m_peer)
        return kResultFalse;
    m_peer = nullptr;
    other->release();
    return kResultOk;
}

tresult YAudioPluginVST3Adapter::notify(IMessage*)
{
    return kResultFalse;
}

// State.

namespace
{
// The largest saved state taken from a host, in (compressed) bytes.
constexpr int64_t MaximumStateSize = int64_t(16) << 20;
constexpr int32_t StateReadBlock = 1024;
} // namespace

tresult YAudioPluginVST3Adapter::GetComponentState(IBStream* state)
{
    if (state == nullptr)
        return kInvalidArgument;
    // The state is built completely in memory first, so a save that fails leaves the host's stream
    // untouched.
    YMemoryStream bytes;
    if (!YRunGuarded("YAudioPluginVST3Adapter::getState",
                     [&]
                     {
                         // The root's name is what SetComponentState looks for; changing it here
                         // alone would make saved states unreadable.
                         YXMLItem tree(YString::FromLiteral("settings"));
                         // A save that failed part way is no state either.
                         if (!m_plugin->SaveState(tree))
                             throw YException("The settings could not be stored.");
                         tree.WriteCompressed(bytes, YString::FromLiteral("utf-8"));
                     }) ||
        bytes.GetSize() <= 0)
        return kResultFalse; // nothing written: the host must not take this as a state
    // Writing left the position at the end, and GetCurrentData points at the current position.
    bytes.Seek(0, 0);
    auto* data = bytes.GetCurrentData();
    const int64_t size = bytes.GetSize();
    int64_t written = 0;
    // A stream may take less than it is offered: of 5000 bytes it may accept 4096, and the next
    // round offers the remaining 904. A count of 0 ends the save, as the loop would otherwise not
    // finish, and so does a count above what was offered.
    while (written < size)
    {
        int32 count = 0;
        const tresult result =
            state->write(data + written, static_cast<int32>(size - written), &count);
        if (result != kResultOk || count <= 0 || count > size - written)
            return kResultFalse;
        written += count;
    }
    return kResultOk;
}

tresult YAudioPluginVST3Adapter::SetComponentState(IBStream* state)
{
    if (state == nullptr)
        return kInvalidArgument;
    // Turned to kResultOk only when the plug-in accepts the tree. The returns inside the body
    // leave just the lambda, so they and exceptions all end in kResultFalse.
    tresult answer = kResultFalse;
    YRunGuarded("YAudioPluginVST3Adapter::setState",
                [&]
                {
                    YMemoryStream bytes;
                    char buffer[StateReadBlock];
                    for (;;)
                    {
                        int32 count = 0;
                        // The count alone decides: 0 or less is the end of the stream, whatever
                        // the call returns.
                        state->read(buffer, StateReadBlock, &count);
                        if (count <= 0)
                            break;
                        // Checked before the bytes are stored. A count above the buffer's size
                        // cannot be a true answer, and the total may reach 16,777,216 bytes but
                        // not pass them.
                        if (count > StateReadBlock || bytes.GetSize() + count > MaximumStateSize)
                            return;
                        bytes.Write(buffer, count);
                    }
                    if (bytes.GetSize() == 0)
                        return;
                    bytes.Seek(0, 0);
                    // The tree is read whole before the plug-in sees it, so a state
                    // that does not inflate or parse changes nothing.
                    YXMLItem tree;
                    tree.ReadCompressed(bytes);
                    // Another document is no state of ours; names the writer refuses would
                    // make every later save fail.
                    if (tree.GetName() != "settings")
                        return;
                    tree.DropUnwritableNames();
                    if (m_plugin->LoadState(tree))
                        answer = kResultOk;
                });
    // Loading settings can change the latency, and the plug-in's set-up is finished by now, so the
    // host may be told.
    FlushLatencyReport();
    return answer;
}

// Parameters.

void YAudioPluginVST3Adapter::CopyText(char16* buffer, int32_t size, const YString& text)
{
    if (buffer == nullptr || size <= 0)
        return;
    // One unit is kept for the closing zero: a text of 200 units in a buffer of 128 is cut to 127.
    int32_t length = std::min(text.Length(), size - 1);
    // Never end between the two halves of a surrogate pair.
    if (length > 0 && length < text.Length() && text.CharAt(length - 1) >= 0xD800 &&
        text.CharAt(length - 1) <= 0xDBFF)
        --length;
    // Fills the buffer to its end, so the text is terminated and nothing of an earlier one remains
    // behind it.
    for (int32_t i = 0; i < size; ++i)
        buffer[i] = i < length ? text.CharAt(i) : char16(0);
}

void YAudioPluginVST3Adapter::AddParameter(ParamID id, const YString& title, int32 stepCount,
                                           double defaultValue, int32 flags)
{
    ParameterInfo info{};
    info.id = id;
    CopyText(info.title, 128, title);
    CopyText(info.shortTitle, 128, title);
    info.stepCount = stepCount;
    info.defaultNormalizedValue = defaultValue;
    info.unitId = kRootUnitId;
    info.flags = flags;
    // Both lists grow together, so one slot number serves the description and the value of a
    // parameter.
    m_parameters.push_back(info);
    m_parameterValues.push_back(defaultValue);
}

void YAudioPluginVST3Adapter::RegisterParameters()
{
    m_parameters.clear();
    m_parameterValues.clear();
    // The controllers' and the bypass identifiers lie above the plug-in's.
    m_pluginParameters =
        std::clamp(m_plugin->GetNumParameters(), 0, static_cast<int32>(ControllerBase));
    for (int32 i = 0; i < m_pluginParameters; ++i)
        AddParameter(static_cast<ParamID>(i), m_plugin->GetParameterID(i),
                     m_plugin->GetParameterType(i) == 4 ? 1 : 0,
                     static_cast<float>(m_plugin->GetParameterDefaultValue(i)), kCanAutomate);
    // The order of registration is what ParameterSlot calculates with: the plug-in's parameters,
    // then the bypass, then the controllers. Moving one of these groups means changing both
    // methods.
    AddParameter(BypassId, YString::FromLiteral("Bypass"), 1, 0.0, kCanAutomate | kIsBypass);
    // Flags of 0 keep the controllers out of the host's automation. They exist so that
    // getMidiControllerAssignment has a parameter to map each controller to.
    for (int32 c = 0; c < ControllerCount; ++c)
        AddParameter(ControllerBase + static_cast<ParamID>(c),
                     YString::ConcatLiteral("Controller ", YString::FromInteger(c + 1)), 0, 0.0, 0);
    m_pendingValues.assign(m_parameters.size(), 0.0);
    m_pending.assign(m_parameters.size(), 0);
    m_anyPending = false;
    // The count is 0 while the array is replaced and filled, and gets its real value last, so
    // SendEdit does not index an array that is not ready.
    m_sentValueCount = 0;
    m_sentValues = std::make_unique<std::atomic<double>[]>(m_parameters.size());
    // NaN equals no number, so a fresh slot cannot be mistaken for one whose value was sent.
    for (size_t slot = 0; slot < m_parameters.size(); ++slot)
        m_sentValues[slot].store(std::numeric_limits<double>::quiet_NaN());
    m_sentValueCount = m_parameters.size();
}

int32 YAudioPluginVST3Adapter::ParameterSlot(ParamID id) const noexcept
{
    if (id < static_cast<ParamID>(m_pluginParameters))
        return static_cast<int32>(id);
    // After terminate there are no slots. Without this test the bypass would map to slot 0 of an
    // empty list.
    if (m_parameters.empty())
        return -1;
    if (id == BypassId)
        return m_pluginParameters;
    // With 10 plug-in parameters, identifier 3 is slot 3, the bypass slot 10, and ControllerBase +
    // 7 slot 18.
    if (id >= ControllerBase && id < ControllerBase + ControllerCount)
        return m_pluginParameters + 1 + static_cast<int32>(id - ControllerBase);
    return -1;
}

int32 YAudioPluginVST3Adapter::getParameterCount()
{
    return static_cast<int32>(m_parameters.size());
}

tresult YAudioPluginVST3Adapter::getParameterInfo(int32 paramIndex, ParameterInfo& info)
{
    if (paramIndex < 0 || paramIndex >= getParameterCount())
        return kResultFalse;
    info = m_parameters[static_cast<size_t>(paramIndex)];
    return kResultOk;
}

tresult YAudioPluginVST3Adapter::getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                                       String128 string)
{
    if (string == nullptr)
        return kInvalidArgument;
    const int32 slot = ParameterSlot(id);
    if (slot < 0)
        return kResultFalse;
    return Guarded(
        "YAudioPluginVST3Adapter::getParamStringByValue", kResultFalse,
        [&]
        {
            // NaN reads as the current value, as the plug-in's own texts take it.
            const double value =
                YAudioPlugin::LimitNormalized(valueNormalized, getParamNormalized(id));
            YString text;
            // The bypass is tested first because the controller test has only a lower bound.
            // Exactly 0.5 reads as Off; a controller at 0.5 gives "50 %".
            if (id == BypassId)
                text = YString::FromLiteral(value > 0.5 ? "On" : "Off");
            else if (id >= ControllerBase)
                text = YString::Concat(
                    YString::FromInteger(static_cast<int64_t>(std::lround(value * 100.0))),
                    YString::FromLiteral(" %"));
            else
                text = m_plugin->GetParameterValueNameFrom01(static_cast<int32_t>(id), value);
            CopyText(string, 128, text);
            return kResultOk;
        });
}

tresult YAudioPluginVST3Adapter::getParamValueByString(ParamID id, char16* string,
                                                       ParamValue& valueNormalized)
{
    if (string == nullptr)
        return kInvalidArgument;
    const int32 slot = ParameterSlot(id);
    if (slot < 0)
        return kResultFalse;
    return Guarded(
        "YAudioPluginVST3Adapter::getParamValueByString", kResultFalse,
        [&]
        {
            YString text = YString::FromWide(string);
            text.Trim();
            // The reverse of getParamStringByValue: a switch text becomes 0 or 1, and a
            // controller's number is taken as percent, so 25 gives 0.25 and 150 is held to 1.
            if (id == BypassId)
                valueNormalized = YParseSwitchText(text) > 0.5 ? 1.0 : 0.0;
            else if (id >= ControllerBase)
                valueNormalized = std::clamp(YStringConversion::ToDouble(text) / 100.0, 0.0, 1.0);
            else
                valueNormalized = m_plugin->ParseParameterValueName(static_cast<int32_t>(id), text);
            return kResultOk;
        });
}

// Every parameter's plain range is [0, 1]: a value in it passes unchanged, one beyond it is its
// nearer end and NaN the parameter's current value, so that no conversion answers a value that
// no parameter has.
ParamValue YAudioPluginVST3Adapter::normalizedParamToPlain(ParamID id, ParamValue valueNormalized)
{
    return YAudioPlugin::LimitNormalized(valueNormalized, getParamNormalized(id));
}

ParamValue YAudioPluginVST3Adapter::plainParamToNormalized(ParamID id, ParamValue plainValue)
{
    return YAudioPlugin::LimitNormalized(plainValue, getParamNormalized(id));
}

ParamValue YAudioPluginVST3Adapter::getParamNormalized(ParamID id)
{
    return Guarded("YAudioPluginVST3Adapter::getParamNormalized", 0.0,
                   [&]
                   {
                       // Reads the plug-in's present state, not m_parameterValues, so a value just
                       // set through setParamNormalized does not show here until processing has
                       // passed it on.
                       if (id == BypassId)
                           return m_plugin->GetBypass() ? 1.0 : 0.0;
                       // Controllers have no value in the plug-in and answer 0. The second test
                       // catches identifiers between the plug-in's last parameter and
                       // ControllerBase.
                       if (id >= ControllerBase || id >= static_cast<ParamID>(m_pluginParameters))
                           return 0.0;
                       return m_plugin->GetParameter(static_cast<int32_t>(id));
                   });
}

tresult YAudioPluginVST3Adapter::setParamNormalized(ParamID id, ParamValue value)
{
    const int32 slot = ParameterSlot(id);
    if (slot < 0)
        return kResultFalse;
    // Values reach the plug-in only through the processing block.
    double& stored = m_parameterValues[static_cast<size_t>(slot)];
    // NaN leaves the stored value as it was, and values outside [0, 1] go to the nearer end.
    stored = YAudioPlugin::LimitNormalized(value, stored);
    return kResultOk;
}

tresult YAudioPluginVST3Adapter::setComponentHandler(IComponentHandler* handler)
{
    // The thread that sets the handler is remembered as the host's user-interface thread.
    // FlushLatencyReport calls the handler on this thread alone.
    m_uiThread.store(std::this_thread::get_id());
    m_componentHandler = handler;
    return kResultOk;
}

IPlugView* YAudioPluginVST3Adapter::createView(FIDString name)
{
    if (name == nullptr || std::strcmp(name, "editor") != 0)
        return nullptr;
    YEditor* created = nullptr;
    YRunGuarded("YAudioPluginVST3Adapter::createView", [&] { created = new YEditor(*this); });
    // Becomes null when the construction failed, so terminate and ChangeEditorSize do not use a
    // stale view.
    view = created;
    return created;
}

tresult YAudioPluginVST3Adapter::getMidiControllerAssignment(int32, int16,
                                                             CtrlNumber midiControllerNumber,
                                                             ParamID& id)
{
    // Bus and channel are ignored: controller 7 maps to ControllerBase + 7 on whichever channel it
    // arrives. The titles count from 1, so the host lists that one as "Controller 8".
    if (midiControllerNumber < 0 || midiControllerNumber >= ControllerCount)
        return kResultFalse;
    id = ControllerBase + static_cast<ParamID>(midiControllerNumber);
    return kResultTrue;
}

// What the plug-in sends the host.

void YAudioPluginVST3Adapter::SendEdit(ParamID id, double value)
{
    // A running block is not enough to choose this route, since the user may turn a knob
    // meanwhile. The thread must also be the one that processes the block.
    ProcessData* block = m_block.load();
    if (block != nullptr && m_blockThread.load() == std::this_thread::get_id())
    {
        // The audio thread never calls the handler: the change rides on the block.
        if (block->outputParameterChanges == nullptr)
            return;
        int32 queueIndex = 0;
        // The change is placed at the block's first sample. If the host gives no queue, it is
        // dropped.
        IParamValueQueue* queue = block->outputParameterChanges->addParameterData(id, queueIndex);
        int32 pointIndex = 0;
        if (queue != nullptr)
            queue->addPoint(0, value, pointIndex);
        return;
    }
    IComponentHandler* handler = m_componentHandler;
    if (handler == nullptr)
        return;
    const int32 slot = ParameterSlot(id);
    // Noted before the host is called, so the record is in place even if the host reacts from
    // within performEdit.
    if (slot >= 0 && static_cast<size_t>(slot) < m_sentValueCount)
        m_sentValues[static_cast<size_t>(slot)].store(value);
    handler->performEdit(id, value);
}

IComponentHandler* YAudioPluginVST3Adapter::EditHandler() const noexcept
{
    // Null inside a block on its own thread, so BeginEdit, EndEdit and the bypass gesture leave
    // the handler alone there, as SendEdit does.
    if (m_block.load() != nullptr && m_blockThread.load() == std::this_thread::get_id())
        return nullptr;
    return m_componentHandler;
}

void YAudioPluginVST3Adapter::SendAutomation(int32_t index, double value)
{
    YRunGuarded("YAudioPluginVST3Adapter::SendAutomation",
                [&]
                {
                    // Lets through only the plug-in's own parameters. The bypass has its own
                    // method, and controllers are not sent.
                    if (index >= 0 && index < m_pluginParameters)
                        SendEdit(static_cast<ParamID>(index), value);
                });
}

// Hosts record an edit only inside its gesture.
void YAudioPluginVST3Adapter::BeginEdit(int32_t index)
{
    YRunGuarded("YAudioPluginVST3Adapter::BeginEdit",
                [&]
                {
                    if (IComponentHandler* handler = EditHandler();
                        handler != nullptr && index >= 0 && index < m_pluginParameters)
                        handler->beginEdit(static_cast<ParamID>(index));
                });
}

void YAudioPluginVST3Adapter::EndEdit(int32_t index)
{
    YRunGuarded("YAudioPluginVST3Adapter::EndEdit",
                [&]
                {
                    // The same conditions as in BeginEdit, so that a gesture opened on a thread is
                    // also closed there.
                    if (IComponentHandler* handler = EditHandler();
                        handler != nullptr && index >= 0 && index < m_pluginParameters)
                        handler->endEdit(static_cast<ParamID>(index));
                });
}

// The Bypass button's click is an edit of its own.
void YAudioPluginVST3Adapter::SendBypassAutomation(bool bypass)
{
    YRunGuarded("YAudioPluginVST3Adapter::SendBypassAutomation",
                [&]
                {
                    IComponentHandler* handler = EditHandler();
                    if (handler != nullptr)
                        handler->beginEdit(BypassId);
                    // Sent even without a handler to open a gesture: on the audio thread the value
                    // still goes out with the block.
                    SendEdit(BypassId, bypass ? 1.0 : 0.0);
                    if (handler != nullptr)
                        handler->endEdit(BypassId);
                });
}

void YAudioPluginVST3Adapter::GenerateMIDIEvent(int32_t offset, const uint8_t* message)
{
    YRunGuarded("YAudioPluginVST3Adapter::GenerateMIDIEvent",
                [&]
                {
                    // Without a MIDI output bus the host never takes the events.
                    if (message == nullptr || !m_plugin->midiOutput)
                        return;
                    // The upper half of the first byte is the message kind, the lower half the
                    // channel. The bytes 0x93, 60, 127 give a note-on for channel 3, pitch 60 and
                    // a velocity of about 1, as the factor is close to 1/127. Kinds other than
                    // note-on and note-off are left out.
                    const uint8_t kind = message[0] & 0xF0;
                    if (kind != 0x90 && kind != 0x80)
                        return;
                    Event event{};
                    event.busIndex = 0;
                    event.sampleOffset = offset;
                    const float velocity = message[2] * 0.007874016f;
                    if (kind == 0x90)
                    {
                        event.type = kNoteOnEvent;
                        event.noteOn = {static_cast<int16>(message[0] & 15),
                                        static_cast<int16>(message[1]),
                                        0.0f,
                                        velocity,
                                        0,
                                        -1};
                    }
                    else
                    {
                        event.type = kNoteOffEvent;
                        event.noteOff = {static_cast<int16>(message[0] & 15),
                                         static_cast<int16>(message[1]), velocity, -1, 0.0f};
                    }
                    // The lock is held only while events are copied: a wait is short.
                    if (m_eventLock.Acquire(0) != 0)
                        m_eventLock.Acquire(YSynchronizer::Infinite);
                    // A full list drops the event. Growing the vector would allocate memory,
                    // possibly in the middle of a block.
                    if (m_outputEvents.size() < m_outputEvents.capacity())
                        m_outputEvents.push_back(event);
                    m_eventLock.Release();
                });
}

void YAudioPluginVST3Adapter::ReportLatency(int32_t)
{
    // Activation re-initialises the plug-in; the host reads the latency after it.
    // Only marked: the change may come on any thread (the audio thread's set-up among them),
    // and from deep inside the plug-in's set-up, where a host answering at once would find it
    // half done.
    if (!m_activating.load())
        m_latencyChanged.store(true);
}

void YAudioPluginVST3Adapter::FlushLatencyReport()
{
    IComponentHandler* handler = m_componentHandler;
    // The exchange stands last on purpose: without a handler or on another thread the mark is not
    // consumed, and a later flush on the right thread still reports it. Several changes before a
    // flush become one report.
    if (handler == nullptr || std::this_thread::get_id() != m_uiThread.load() ||
        !m_latencyChanged.exchange(false))
        return;
    YRunGuarded("YAudioPluginVST3Adapter::ReportLatency",
                [&] { handler->restartComponent(kLatencyChanged); });
}

bool YAudioPluginVST3Adapter::ChangeEditorSize(const YSize& size)
{
    // Size requests go to the host only while a view exists and the editor is marked open, which
    // YAttachHostEditor and YDetachHostEditor switch.
    if (view == nullptr || m_plugin == nullptr || m_plugin->editorWindow == nullptr ||
        !m_plugin->editorOpen)
        return false;
    return view->RequestSize(size.width, size.height);
}
