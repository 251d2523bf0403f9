// The processing block of the VST 3 adapter: parameter changes, transport,
// incoming and outgoing MIDI, and the channel tables around the plug-in's block.
#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/YDebugLog.h"
#include "hosts/YVst3Adapter.h"
#include "hosts/YVstTransport.h"
#include "plugin/YAudioEffectPluginMultiParameter.h"
#include "plugin/YAudioPlugin.h"

using namespace Vst3;

namespace
{
// Clears the adapter's note of the block being processed however the block ends.
class BlockScope
{
public:
    BlockScope(std::atomic<ProcessData*>& block, std::atomic<std::thread::id>& thread,
               ProcessData& data)
        : m_block(block)
    {
        thread.store(std::this_thread::get_id());
        block.store(&data);
    }
    ~BlockScope() { m_block.store(nullptr); }
    BlockScope(const BlockScope&) = delete;
    BlockScope& operator=(const BlockScope&) = delete;

private:
    std::atomic<ProcessData*>& m_block;
};

// Points the table's slots of each bus at the host's channel buffers: no more
// buses than the host passed, no more channels than a bus's slots.
void FillChannelTable(float** table, const AudioBusBuffers* buses, int32_t hostBuses,
                      int32_t declaredBuses)
{
    if (buses == nullptr)
        return;
    const int32_t count = std::min({declaredBuses, hostBuses, YAudioPlugin::MaximumBuses});
    for (int32_t b = 0; b < count; ++b)
    {
        float** channels = buses[b].channelBuffers32;
        if (channels == nullptr)
            continue;
        const int32_t k = std::clamp(buses[b].numChannels, 0, YAudioPlugin::BusStride);
        for (int32_t c = 0; c < k; ++c)
            table[b * YAudioPlugin::BusStride + c] = channels[c];
    }
}

// Zeroes the output channels of the buses the host passed, as many as the channel tables
// would take, in the block's sample size.
void SilenceOutputs(const ProcessData& data)
{
    if (data.outputs == nullptr)
        return;
    const bool doubles = data.symbolicSampleSize == kSample64;
    const int32_t buses = std::min(data.numOutputs, YAudioPlugin::MaximumBuses);
    for (int32_t b = 0; b < buses; ++b)
    {
        const AudioBusBuffers& bus = data.outputs[b];
        const int32_t k = std::clamp(bus.numChannels, 0, YAudioPlugin::BusStride);
        for (int32_t c = 0; c < k; ++c)
        {
            if (doubles && bus.channelBuffers64 != nullptr && bus.channelBuffers64[c] != nullptr)
                std::fill_n(bus.channelBuffers64[c], data.numSamples, 0.0);
            else if (!doubles && bus.channelBuffers32 != nullptr &&
                     bus.channelBuffers32[c] != nullptr)
                std::fill_n(bus.channelBuffers32[c], data.numSamples, 0.0f);
        }
    }
}
} // namespace

tresult YAudioPluginVST3Adapter::process(ProcessData& data)
{
    // The block's parameter changes reach the multiparameters here: they must not wait.
    const YAudioThreadScope audioThread;
    tresult answer = kResultOk;
    YRunGuarded("YAudioPluginVST3Adapter::process",
                [&]
                {
                    if (data.numSamples <= 0)
                        return;
                    // Before initialize there are no buses: the host's buffers get silence
                    // rather than whatever they held.
                    if (!m_initialized)
                    {
                        SilenceOutputs(data);
                        answer = kNotInitialized;
                        return;
                    }
                    BlockScope scope(m_block, m_blockThread, data);
                    if (data.inputParameterChanges != nullptr)
                        QueueParameterChanges(*data.inputParameterChanges);
                    ApplyPendingChanges();
                    if (data.processContext != nullptr && m_plugin->transportRequest)
                        CopyTransport(*data.processContext);
                    if (data.inputEvents != nullptr)
                        PassEvents(*data.inputEvents);
                    if (data.numInputs == 0 && data.numOutputs == 0)
                        return;
                    // Set-up refuses 64-bit samples; a host that sends them anyway hears
                    // silence, not floats written over its doubles.
                    if (data.symbolicSampleSize != kSample32)
                    {
                        SilenceOutputs(data);
                        answer = kResultFalse;
                        return;
                    }

                    float* inputs[YAudioPlugin::ChannelSlots] = {};
                    float* outputs[YAudioPlugin::ChannelSlots] = {};
                    FillChannelTable(inputs, data.inputs, data.numInputs,
                                     m_plugin->GetNumInputBuses());
                    FillChannelTable(outputs, data.outputs, data.numOutputs,
                                     m_plugin->GetNumOutputBuses());
                    m_plugin->ProcessAudio(inputs, outputs, data.numSamples, true);

                    if (data.outputEvents != nullptr)
                        SendOutputEvents(*data.outputEvents);
                });
    return answer;
}

void YAudioPluginVST3Adapter::QueueParameterChanges(IParameterChanges& changes)
{
    const int32 queues = changes.getParameterCount();
    for (int32 q = 0; q < queues; ++q)
    {
        IParamValueQueue* queue = changes.getParameterData(q);
        if (queue == nullptr)
            continue;
        const int32 points = queue->getPointCount();
        if (points <= 0)
            continue;
        const int32 slot = ParameterSlot(queue->getParameterId());
        int32 offset = 0;
        double value = 0;
        // The block's last point holds for the whole block; NaN changes nothing.
        if (slot < 0 || queue->getPoint(points - 1, offset, value) != kResultOk ||
            std::isnan(value))
            continue;
        // The host handing back what the editor sent: the editor may have moved on since,
        // and its newer value is not replaced by the older one. Any change of the host's
        // ends the wait for that value (unless the editor sent another meanwhile), so that
        // one taken over it is brought back when the host hands the value on.
        if (static_cast<size_t>(slot) < m_sentValueCount)
        {
            std::atomic<double>& mark = m_sentValues[static_cast<size_t>(slot)];
            double sent = mark.load();
            const bool returned = sent == value;
            if (!std::isnan(sent))
                mark.compare_exchange_strong(sent, std::numeric_limits<double>::quiet_NaN());
            if (returned)
                continue;
        }
        // The bypass and the MIDI controllers take the plug-in's range as well.
        m_pendingValues[static_cast<size_t>(slot)] = YAudioPlugin::LimitNormalized(value, 0.0);
        m_pending[static_cast<size_t>(slot)] = 1;
        m_anyPending = true;
    }
}

void YAudioPluginVST3Adapter::ApplyPendingChanges()
{
    if (!m_anyPending)
        return;
    // Both locks are only tried: while a set-up or a save holds one, the
    // changes wait for the next block instead of being lost.
    YLock& setUp = m_plugin->locks.SetUpLock();
    YLock& processing = m_plugin->locks.ProcessingLock();
    if (setUp.Acquire(0) != 0)
        return;
    if (processing.Acquire(0) != 0)
    {
        setUp.Release();
        return;
    }
    YRunGuarded("YAudioPluginVST3Adapter::ApplyParameterChange",
                [&]
                {
                    for (size_t slot = 0; slot < m_pending.size(); ++slot)
                    {
                        if (m_pending[slot] == 0)
                            continue;
                        m_pending[slot] = 0;
                        ApplyParameterChange(m_parameters[slot].id, m_pendingValues[slot]);
                    }
                    m_anyPending = false;
                });
    processing.Release();
    setUp.Release();
}

void YAudioPluginVST3Adapter::ApplyParameterChange(ParamID id, double value)
{
    // The position is the previous block's: the transport comes after the changes.
    const double time = m_plugin->position;
    if (id == BypassId)
        m_plugin->SetBypass(value > 0.5);
    else if (id == PitchBendId)
        m_plugin->ProcessPitchBend(0, time, 0, value * 2.0 - 1.0);
    else if (id == AftertouchId)
        m_plugin->ProcessAftertouch(0, time, 0, YMIDIProcessor::NoNote, value);
    else if (id >= ControllerBase)
        m_plugin->ProcessMIDIController(0, time, 0, static_cast<uint8_t>(id - ControllerBase),
                                        value);
    else
        // The plug-in's own change coming back from the host is equal, so it is ignored.
        m_plugin->SetParameterFromHost(static_cast<int32_t>(id), value, true);
}

void YAudioPluginVST3Adapter::CopyTransport(const ProcessContext& context)
{
    YAudioPlugin& plugin = *m_plugin;
    const uint32_t state = context.state;
    if ((state & ContextState::ProjectTimeMusicValid) != 0)
        plugin.position = context.projectTimeMusic;
    if ((state & ContextState::TempoValid) != 0)
        plugin.tempo = context.tempo;
    if ((state & ContextState::TimeSigValid) != 0)
    {
        plugin.numerator = context.timeSigNumerator;
        plugin.denominator = context.timeSigDenominator;
    }
    if ((state & ContextState::BarPositionValid) != 0)
        plugin.barStart = Vst2::YSnapBarStart(context.barPositionMusic, plugin.denominator);
    // A cycle counts only while it is active and its positions are valid.
    const uint32_t cycleBits = ContextState::CycleActive | ContextState::CycleValid;
    if ((state & cycleBits) == cycleBits && context.cycleEndMusic - 1e-20 > context.cycleStartMusic)
    {
        plugin.cycleStart = context.cycleStartMusic;
        plugin.cycleEnd = context.cycleEndMusic;
    }
    else
    {
        plugin.cycleStart = -1.0;
        plugin.cycleEnd = -1.0;
    }
    if ((state & ContextState::Playing) == 0)
    {
        plugin.playing = false;
        return;
    }
    // After a jump the flag keeps its value until the position moves on smoothly.
    if (std::fabs(m_lastPosition - plugin.position) <= 2.0)
        plugin.playing = true;
    m_lastPosition = plugin.position;
}

void YAudioPluginVST3Adapter::PassEvents(IEventList& events)
{
    YAudioPlugin& plugin = *m_plugin;
    const int32 count = events.getEventCount();
    for (int32 i = 0; i < count; ++i)
    {
        Event event{};
        if (events.getEvent(i, event) != kResultOk)
            continue;
        double time = 0;
        if (plugin.transportRequest && plugin.GetHostSampleRate() > 0)
            time = event.sampleOffset * plugin.tempo / (plugin.GetHostSampleRate() * 60.0) +
                   plugin.position;
        if (event.type == kNoteOnEvent || event.type == kNoteOffEvent)
        {
            const bool on = event.type == kNoteOnEvent;
            const int16 channel = on ? event.noteOn.channel : event.noteOff.channel;
            const int16 pitch = on ? event.noteOn.pitch : event.noteOff.pitch;
            const float velocity = on ? event.noteOn.velocity : event.noteOff.velocity;
            if (channel < 0 || channel > 15 || pitch < 0 || pitch > 127)
                continue;
            YMIDINoteEvent note;
            note.offset = event.sampleOffset;
            note.time = time;
            note.channel = static_cast<uint8_t>(channel);
            note.note = static_cast<uint8_t>(pitch);
            note.velocity = std::isnan(velocity) ? 0.0 : std::clamp<double>(velocity, 0.0, 1.0);
            note.on = on;
            plugin.ProcessNotePerform(note);
        }
        else if (event.type == kDataEvent)
        {
            const DataEvent& data = event.data;
            if (data.bytes == nullptr || data.size < 1 || data.type == kMidiSysEx ||
                data.bytes[0] == 0xF0)
                continue;
            // Short data gives zeros for the bytes it lacks, never bytes past its end.
            const uint8_t message[3] = {data.bytes[0], data.size > 1 ? data.bytes[1] : uint8_t(0),
                                        data.size > 2 ? data.bytes[2] : uint8_t(0)};
            plugin.ProcessMIDIEvent(event.sampleOffset, message);
        }
    }
}

void YAudioPluginVST3Adapter::SendOutputEvents(IEventList& events)
{
    // GenerateMIDIEvent holds the lock only while it appends; a busy lock keeps
    // the events for the next block.
    if (m_eventLock.Acquire(0) != 0)
        return;
    for (Event& event : m_outputEvents)
        events.addEvent(event);
    m_outputEvents.clear();
    m_eventLock.Release();
}
