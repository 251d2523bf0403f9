#include "hosts/YVstAudioPluginAdapter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/YDebugLog.h"
#include "foundation/YEventsPending.h"
#include "hosts/YVstTransport.h"
#include "plugin/YAudioEffectPluginMultiParameter.h"
#include "plugin/YChannelSlots.h"
#include "services/YMemoryStream.h"
#include "services/YModule.h"
#include "services/YXMLItem.h"

namespace Vst2
{
namespace
{
constexpr int32_t BusStride = YAudioPlugin::BusStride;
constexpr int32_t MaximumBuses = YAudioPlugin::MaximumBuses;

// A table of 8 slots per bus over the host's channel array, which is only read:
// a bus whose first channel is missing gets no channels, a bus of fewer than 8
// channels repeats its last one in the remaining slots.
void FillBusTable(float* const* host, VstInt32 hostChannels, int32_t buses, int32_t perBus,
                  float** table)
{
    // The plug-in reads no slot past its buses (at least one); each bus is written once,
    // filled from the host's channels or cleared.
    buses = std::clamp(buses, 0, MaximumBuses);
    perBus = std::clamp(perBus, 1, BusStride);
    int32_t bus = 0;
    for (VstInt32 k = 0; host != nullptr && bus < buses && k < hostChannels; ++bus, k += perBus)
    {
        if (host[k] == nullptr)
        {
            YClearSlotBuses(table + bus * BusStride, 1);
            continue;
        }
        // The last channel in every slot first (a fill of a fixed size), then the others.
        const int32_t last = std::min(perBus, hostChannels - k) - 1;
        float** entry = table + bus * BusStride;
        float* const repeated = host[k + last];
        for (int32_t channel = 0; channel < BusStride; ++channel)
            entry[channel] = repeated;
        for (int32_t channel = 0; channel < last; ++channel)
            entry[channel] = host[k + channel];
    }
    YClearSlotBuses(table + bus * BusStride, std::max(buses, 1) - bus);
}

bool IsOneOf(const char* text, std::initializer_list<const char*> names)
{
    for (const char* name : names)
    {
        if (std::strcmp(text, name) == 0)
            return true;
    }
    return false;
}
} // namespace

YAudioPluginVSTAdapter::YAudioPluginVSTAdapter(audioMasterCallback host,
                                               std::unique_ptr<YAudioPlugin> plugin)
    : YVstEffectBase(host, 0, plugin->GetNumParameters()), m_plugin(std::move(plugin))
{
    YAdapterCreated();
    YRunGuarded("YAudioPluginVSTAdapter::YAudioPluginVSTAdapter",
                [&]
                {
                    m_effect.flags |= effFlagsHasEditor;
                    m_plugin->hostTypeName = "VST";
                    m_plugin->hostAdapter = this;
                    m_plugin->maximumBlockLength = GetBlockSize();
                    // Set-up reserves what the audio thread fills.
                    m_blockEvents.Reserve();
                    m_queuedEvents.Reserve();
                    if (m_host != nullptr)
                        DecideChannels();
                    m_plugin->SetHostSampleRate(GetSampleRate());
                    // The host has no record yet: the delay is only written.
                    SetUpProcessing();
                    SetInitialDelay(m_plugin->GetLatency());
                });
    m_constructed = true;
}

YAudioPluginVSTAdapter::~YAudioPluginVSTAdapter()
{
    // The editor is closed before the plug-in it shows goes (which deletes the window).
    YRunGuarded("YAudioPluginVSTAdapter::~YAudioPluginVSTAdapter",
                [&]
                {
                    m_editor.close();
                    m_plugin->hostAdapter = nullptr;
                    m_plugin.reset();
                });
    for (HandedChunk& handed : m_handedChunks)
        handed.bytes.Release();
    YAdapterDestroyed();
}

void YAudioPluginVSTAdapter::DecideChannels()
{
    const VstInt32 version = GetHostVersion();
    VstInt32 inputs = m_plugin->GetInputPinNames().Count();
    VstInt32 outputs = m_plugin->GetOutputPinNames().Count();
    const int32_t perBus = std::max(m_plugin->GetChannelsPerBus(), 1);
    if (version < WideBusHostVersion && inputs > 0)
    {
        const VstInt32 keptInputs = std::min(inputs, 2 * (inputs / perBus));
        const VstInt32 keptOutputs = std::min(outputs, 2);
        m_plugin->CutPinNames(keptInputs, keptOutputs);
        inputs = keptInputs;
        outputs = keptOutputs;
    }
    m_effect.numInputs = version < TwoInputHostVersion ? std::max(inputs, 2) : inputs;
    m_effect.numOutputs = outputs;
    m_effect.uniqueID = UniqueID;
    m_effect.flags |= effFlagsCanReplacing | effFlagsProgramChunks;
    if (m_plugin->midiInput && m_plugin->GetInputPinNames().IsEmpty())
        m_effect.flags |= effFlagsIsSynth;
    else
        m_effect.flags &= ~effFlagsIsSynth;
}

// The plug-in's side.

void YAudioPluginVSTAdapter::SendAutomation(int32_t index, double value)
{
    // Straight to the host: the plug-in holds the value already, and a host change arriving
    // meanwhile is never ignored. A host that has no record yet hears nothing.
    if (m_constructed && index >= 0 && index < m_plugin->GetNumParameters())
        YVstEffectBase::SendAutomation(index, static_cast<float>(value));
}

void YAudioPluginVSTAdapter::BeginEdit(int32_t index)
{
    if (m_constructed && index >= 0 && index < m_plugin->GetNumParameters())
        CallHost(audioMasterBeginEdit, index);
}

void YAudioPluginVSTAdapter::EndEdit(int32_t index)
{
    if (m_constructed && index >= 0 && index < m_plugin->GetNumParameters())
        CallHost(audioMasterEndEdit, index);
}

void YAudioPluginVSTAdapter::GenerateMIDIEvent(int32_t offset, const uint8_t* message)
{
    if (message == nullptr)
        return;
    if (m_processingThread.load(std::memory_order_relaxed) == std::this_thread::get_id())
    {
        m_blockEvents.Add(offset, message[0], message[1], message[2]);
        return;
    }
    YSynchronizerLocker guard(m_eventLock);
    m_queuedEvents.Add(offset, message[0], message[1], message[2]);
    m_eventsQueued.store(true, std::memory_order_release);
}

void YAudioPluginVSTAdapter::ReportLatency(int32_t latency)
{
    YRunGuarded("YAudioPluginVSTAdapter::ReportLatency",
                [&]
                {
                    YDebugLog(YString::ConcatLiteral("Latency: ", YString::FromInteger(latency)));
                    SetInitialDelay(latency);
                    if (m_constructed)
                        IOChanged();
                });
}

// Set-up.

void YAudioPluginVSTAdapter::Resume()
{
    if ((m_effect.flags & effFlagsIsSynth) != 0 || CanDo("receiveVstMidiEvent") == 1)
        WantEvents(1);
    SetUpProcessing();
}

void YAudioPluginVSTAdapter::SetUpProcessing()
{
    m_plugin->InitProcessing();
    m_plugin->UpdateLatency();
}

void YAudioPluginVSTAdapter::SetSampleRate(float rate)
{
    if (rate > 100.0f)
    {
        m_plugin->SetHostSampleRate(rate);
        SetUpProcessing();
    }
}

void YAudioPluginVSTAdapter::SetBlockSize(VstInt32 frames)
{
    // The next set-up reserves the buffers for blocks this long.
    if (frames > 0)
        m_plugin->maximumBlockLength = frames;
}

// Audio.

void YAudioPluginVSTAdapter::ProcessReplacing(float** inputs, float** outputs, VstInt32 frames)
{
    PerformProcessing(inputs, outputs, frames, true);
}

void YAudioPluginVSTAdapter::Process(float** inputs, float** outputs, VstInt32 frames)
{
    PerformProcessing(inputs, outputs, frames, false);
}

void YAudioPluginVSTAdapter::PerformProcessing(float** inputs, float** outputs, VstInt32 frames,
                                               bool replacing)
{
    if (frames <= 0 || outputs == nullptr)
        return;
    PrepareProcessing();
    const int32_t perBus = std::max(m_plugin->GetChannelsPerBus(), 1);
    float* inputTable[YAudioPlugin::ChannelSlots];
    float* outputTable[YAudioPlugin::ChannelSlots];
    FillBusTable(inputs, m_effect.numInputs, m_plugin->GetPinInputBuses(), perBus, inputTable);
    FillBusTable(outputs, m_effect.numOutputs, m_plugin->GetPinOutputBuses(), perBus, outputTable);
    m_processingThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    YRunGuarded("YAudioPluginVSTAdapter::PerformProcessing",
                [&]
                {
                    // A host without inputs gets a table of missing ones, which the plug-in
                    // hears as silence.
                    m_plugin->ProcessAudio(inputTable, outputTable, frames, replacing);
                });
    m_processingThread.store(std::thread::id(), std::memory_order_relaxed);
    SendOutgoingMIDIEvents();
}

void YAudioPluginVSTAdapter::PrepareProcessing()
{
    if (!m_plugin->transportRequest)
        return;
    const VstTimeInfo* info = GetTimeInfo(kBlockTransportMask);
    if (info == nullptr)
        return;
    YAudioPlugin& plugin = *m_plugin;
    YCopyVstTransport(*info, plugin, true);
    if ((info->flags & kVstTransportPlaying) != 0)
    {
        // A jump (a start after a stop elsewhere) plays from the next block on.
        if (std::fabs(m_lastPosition - plugin.position) <= 2.0)
            plugin.playing = true;
        m_lastPosition = plugin.position;
    }
    else
    {
        plugin.playing = false;
    }
}

void YAudioPluginVSTAdapter::SendOutgoingMIDIEvents()
{
    // Only tried: events another thread is queuing go with a later block.
    if (m_eventsQueued.load(std::memory_order_acquire) && m_eventLock.Acquire(0) == 0)
    {
        m_eventsQueued.store(false, std::memory_order_relaxed);
        if (m_queuedEvents.Count() > 0)
        {
            YForEachMidiEvent(*m_queuedEvents.Get(),
                              [&](const VstMidiEvent& event)
                              {
                                  m_blockEvents.Add(event.deltaFrames,
                                                    static_cast<uint8_t>(event.midiData[0]),
                                                    static_cast<uint8_t>(event.midiData[1]),
                                                    static_cast<uint8_t>(event.midiData[2]));
                              });
            m_queuedEvents.Clear();
        }
        m_eventLock.Release();
    }
    if (m_blockEvents.Count() == 0)
        return;
    CallHost(audioMasterProcessEvents, 0, 0, m_blockEvents.Get());
    m_blockEvents.Clear();
}

void YAudioPluginVSTAdapter::ProcessEvents(VstEvents& events)
{
    if (events.numEvents <= 0)
        return;
    if (const VstTimeInfo* info = GetTimeInfo(kEventTransportMask))
        YCopyVstTransport(*info, *m_plugin, false);
    // The host's audio thread: what the plug-in sends in answer goes with the next block.
    const std::thread::id previous =
        m_processingThread.exchange(std::this_thread::get_id(), std::memory_order_relaxed);
    YForEachMidiEvent(events,
                      [&](const VstMidiEvent& event)
                      {
                          uint8_t data[4];
                          std::memcpy(data, event.midiData, sizeof(data));
                          m_plugin->ProcessMIDIEvent(event.deltaFrames, data);
                      });
    m_processingThread.store(previous, std::memory_order_relaxed);
    // What the events changed reaches the editor soon.
    YSetEventsPending();
}

// Parameters.

void YAudioPluginVSTAdapter::SetParameter(VstInt32 index, float value)
{
    // Hosts call this from their audio thread too, between blocks: nothing it reaches waits
    // for a lock; a change that meets a busy one is applied with the next block.
    YAudioThreadScope audioThread;
    m_plugin->SetParameterFromHost(index, value);
}

float YAudioPluginVSTAdapter::GetParameter(VstInt32 index)
{
    return static_cast<float>(m_plugin->GetParameter(index));
}

YString YAudioPluginVSTAdapter::GetParameterLabel(VstInt32 index)
{
    return m_plugin->GetParameterUnitsName(index);
}

YString YAudioPluginVSTAdapter::GetParameterDisplay(VstInt32 index)
{
    return m_plugin->GetParameterValueName(index);
}

YString YAudioPluginVSTAdapter::GetParameterName(VstInt32 index)
{
    const YString id = m_plugin->GetParameterID(index);
    YSynchronizerLocker guard(m_namesLock);
    const auto count = static_cast<size_t>(std::max<VstInt32>(GetAEffect()->numParams, 0));
    if (m_parameterIDs.size() != count || static_cast<size_t>(index) >= count ||
        !(m_parameterIDs[index] == id))
    {
        m_parameterIDs.clear();
        for (size_t i = 0; i < count; ++i)
            m_parameterIDs.push_back(m_plugin->GetParameterID(static_cast<int32_t>(i)));
        m_parameterNames = DistinctParameterNames(m_parameterIDs);
    }
    return static_cast<size_t>(index) < m_parameterNames.size() ? m_parameterNames[index] : id;
}

// The saved state: the plug-in's settings tree as compressed XML.

VstIntPtr YAudioPluginVSTAdapter::GetChunk(void** data, bool)
{
    // Two host threads may ask at once: each answer stays valid until the thread that asked
    // asks again (the oldest slot goes to a fifth thread).
    YSynchronizerLocker guard(m_chunkLock);
    YXMLItem tree("settings");
    // A save that failed part way is no state: the host keeps none rather than a torn one.
    if (!m_plugin->SaveState(tree))
        return 0;
    YMemoryStream stream;
    tree.WriteCompressed(stream, "utf-8");
    const VstIntPtr size = static_cast<VstIntPtr>(stream.GetSize());
    const std::thread::id asking = std::this_thread::get_id();
    HandedChunk* slot = std::find_if(std::begin(m_handedChunks), std::end(m_handedChunks),
                                     [&](const HandedChunk& handed)
                                     { return handed.thread == asking; });
    if (slot == std::end(m_handedChunks))
    {
        slot = &m_handedChunks[m_nextChunkSlot];
        m_nextChunkSlot = (m_nextChunkSlot + 1) % HandedChunkSlots;
        slot->thread = asking;
    }
    slot->bytes = stream.GetSharedBuffer();
    *data = slot->bytes.GetData();
    return size;
}

VstIntPtr YAudioPluginVSTAdapter::SetChunk(void* data, VstIntPtr size, bool)
{
    // The whole state is read into a tree of its own first: bytes that are no state of ours
    // leave the plug-in as it was.
    YMemoryStream stream;
    stream.Attach(data, static_cast<int32_t>(size));
    YXMLItem tree;
    tree.ReadCompressed(stream);
    if (tree.GetName() != "settings")
        return 0;
    // Names the writer refuses would make every later save fail.
    tree.DropUnwritableNames();
    return m_plugin->LoadState(tree) ? 1 : 0;
}

// Pins and speakers.

bool YAudioPluginVSTAdapter::GetPinProperties(const YList<YString>& pins, VstInt32 index,
                                              PinInfo& pin) const
{
    if (index < 0 || index >= pins.Count())
        return false;
    pin.label = pins[index];
    switch (m_plugin->GetChannelsPerBus())
    {
    case 1:
        pin.flags = kVstPinIsActive;
        pin.arrangementType = kSpeakerArrMono;
        break;
    case 2:
        pin.flags = kVstPinIsActive | kVstPinIsStereo;
        pin.arrangementType = kSpeakerArrStereo;
        break;
    default:
        pin.flags = kVstPinIsActive | kVstPinUseSpeaker;
        pin.arrangementType = kSpeakerArr80Music;
        break;
    }
    return true;
}

bool YAudioPluginVSTAdapter::GetInputProperties(VstInt32 index, PinInfo& pin)
{
    return GetPinProperties(m_plugin->GetInputPinNames(), index, pin);
}

bool YAudioPluginVSTAdapter::GetOutputProperties(VstInt32 index, PinInfo& pin)
{
    return GetPinProperties(m_plugin->GetOutputPinNames(), index, pin);
}

bool YAudioPluginVSTAdapter::SetSpeakerArrangement(VstSpeakerArrangement* input,
                                                   VstSpeakerArrangement* output)
{
    const int32_t inputPins = m_plugin->GetInputPinNames().Count();
    const int32_t outputPins = m_plugin->GetOutputPinNames().Count();
    if ((input != nullptr && input->numChannels > inputPins) ||
        (output != nullptr && output->numChannels > outputPins))
        return false;
    const int32_t perBus = std::max(m_plugin->GetChannelsPerBus(), 1);
    int32_t inputChannels = -1;
    if (inputPins / perBus == 0)
        inputChannels = 0;
    else if (input != nullptr)
        inputChannels = std::min(input->numChannels, perBus);
    const int32_t outputChannels =
        output != nullptr ? std::max(std::min(output->numChannels, perBus), 1) : 1;
    // The arrangement types tell layouts of one count apart; none given is a layout of its own.
    const auto type = [](const VstSpeakerArrangement* arrangement) -> uint64_t
    { return arrangement != nullptr ? static_cast<uint32_t>(arrangement->type) + 1ull : 0; };
    m_plugin->SetChannels(inputChannels, outputChannels, type(input), type(output));
    return true;
}

// Names and capabilities.

YString YAudioPluginVSTAdapter::GetEffectName()
{
    return m_plugin->name;
}

YString YAudioPluginVSTAdapter::GetVendorString()
{
    return m_plugin->makerName;
}

YString YAudioPluginVSTAdapter::GetProductString()
{
    return m_plugin->name;
}

VstIntPtr YAudioPluginVSTAdapter::CanDo(const char* text)
{
    if (IsOneOf(text, {"receiveVstEvents", "receiveVstEvent", "receiveVstMidiEvents",
                       "receiveVstMidiEvent"}))
        return m_plugin->midiInput ? 1 : -1;
    if (IsOneOf(text, {"sendVstEvents", "sendVstEvent", "sendVstMidiEvents", "sendVstMidiEvent"}))
        return m_plugin->midiOutput ? 1 : -1;
    if (IsOneOf(text, {"plugAsChannelInsert", "canMono", "plugAsSend", "receiveVstTimeInfo"}))
        return 1;
    if (std::strcmp(text, "bypass") == 0)
        return -1;
    return 0;
}
bool YAudioPluginVSTAdapter::ChangeEditorSize(const YSize& size)
{
    // A host that refuses is not worked around: the host's frames are its own.
    if (m_plugin->editorWindow == nullptr || !m_plugin->editorOpen)
        return false;
    return SizeWindow(size.width, size.height);
}
} // namespace Vst2
