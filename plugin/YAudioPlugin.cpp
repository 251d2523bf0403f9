#include "plugin/YAudioPlugin.h"

#include <algorithm>

#include "foundation/YDebugLog.h"
#include "foundation/YException.h"
#include "foundation/YRelaxedAtomic.h"
#include "foundation/YStringCompare.h"
#include "foundation/YStringConversion.h"
#include "plugin/YAudioPluginAutomationAdapter.h"
#include "plugin/YAudioPluginUpdateThread.h"
#include "services/YModule.h"
#include "services/YWindowsModule.h"

namespace
{

constexpr YAudioPlugin::ChannelModeLayout ChannelModeLayouts[YAudioPlugin::ChannelModeCount] = {
    {2, 2, false}, // Left + Right
    {1, 2, false}, // Left
    {1, 2, false}, // Right
    {1, 2, true},  // Mono
    {1, 2, true},  // Stereo
    {2, 2, true},  // Mono + Stereo
    {2, 2, true},  // Left + Right (neg)
    {8, 8, false}, // Surround
};

} // namespace

const YAudioPlugin::ChannelModeLayout& YAudioPlugin::GetChannelModeLayout(int32_t mode) noexcept
{
    return ChannelModeLayouts[mode >= 0 && mode < ChannelModeCount ? mode : LeftRight];
}

YAudioPlugin::YAudioPlugin()
    : m_updateThread(std::make_unique<AutomationUpdateRequestThread>(*this))
{
    LoadBuiltInPresets();
}

YAudioPlugin::~YAudioPlugin()
{
    // Destroyed on the GUI thread, which holds the gesture it may have joined.
    YEditGesture::Leave(*this);
    // The thread and its queued editor updates go before the adapters they would reach.
    m_updateThread.reset();
    for (int32_t position = m_adapters.Count() - 1; position >= 0; --position)
    {
        if (m_adapters[position]->owned)
            delete m_adapters[position];
    }
}

void YAudioPlugin::LoadBuiltInPresets()
{
    try
    {
        YModule* module = YModuleInstance.load();
        if (module == nullptr)
            return;
        // The resource's stream is one for the module: instances made on two threads at
        // once would read it in turns.
        static YLock resourceLock;
        YSynchronizerLocker locker(resourceLock);
        YResource* resource = module->resources.Find("ypresets");
        m_builtInPresetDocument.ReadFromStream(resource->GetReader());
        for (YXMLItem* item : m_builtInPresetDocument.GetSubItems())
        {
            if (YStringConversion::CompareNoCase(item->GetName(), 0, "preset", 0, YCompareWhole) ==
                0)
                m_builtInPresets.Add(item);
        }
    }
    catch (const YException&)
    {
        // A missing or broken resource leaves the plug-in without built-in presets.
        m_builtInPresets.FreeStorage();
        m_builtInPresetDocument.DeleteSubItems();
    }
}

void YAudioPlugin::GenerateMIDIEvent(int32_t offset, const uint8_t* message)
{
    if (hostAdapter != nullptr)
        hostAdapter->GenerateMIDIEvent(offset, message);
}

// Channels and buses.

int32_t YAudioPlugin::HostChannels() const noexcept
{
    return m_channelCount == -1 ? m_channelsPerBus : m_channelCount;
}

int32_t YAudioPlugin::GetNumInputChannels()
{
    return m_inputPinNames.IsEmpty() ? 0 : std::min(HostChannels(), configuredInputCount);
}

int32_t YAudioPlugin::GetNumProcessedChannels()
{
    if (GetChannelModeLayout(activeChannelMode).needsStereo)
        return inputChannelsPerBus == 2 ? configuredInputCount : HostChannels();
    return std::min(HostChannels(), configuredInputCount);
}

int32_t YAudioPlugin::GetNumOutputChannels()
{
    return m_inputPinNames.IsEmpty() ? 0 : std::min(HostChannels(), configuredOutputCount);
}

int32_t YAudioPlugin::GetNumOutputChannelsAlways()
{
    return std::min(HostChannels(), configuredOutputCount);
}

int32_t YAudioPlugin::GetNumInputBuses()
{
    return m_pinInputBuses;
}

int32_t YAudioPlugin::GetNumOutputBuses()
{
    return m_pinOutputBuses;
}

void YAudioPlugin::CountPinBuses() noexcept
{
    m_pinInputBuses = m_inputPinNames.Count() / m_channelsPerBus;
    m_pinOutputBuses = m_outputPinNames.Count() / m_channelsPerBus;
}

void YAudioPlugin::SetChannels(int32_t inputs, int32_t outputs, uint64_t inputArrangement,
                               uint64_t outputArrangement)
{
    m_inputChannelCount = inputs;
    m_outputChannelCount = outputs;
    hostLayout = {inputs, outputs, inputArrangement, outputArrangement};
    const int32_t count = std::max(inputs, outputs);
    if (count != m_channelCount)
    {
        m_channelCount = count;
        InitProcessing();
    }
}

void YAudioPlugin::CutPinNames(int32_t inputs, int32_t outputs)
{
    while (m_inputPinNames.Count() > std::max(inputs, 0))
        m_inputPinNames.RemoveAt(m_inputPinNames.Count() - 1);
    while (m_outputPinNames.Count() > std::max(outputs, 0))
        m_outputPinNames.RemoveAt(m_outputPinNames.Count() - 1);
    m_channelsPerBus = 2;
    CountPinBuses();
}

void YAudioPlugin::CreatePinNames(int32_t inputBusCount)
{
    // The channel-slot arrays hold MaximumBuses buses; the count comes from the effect.
    const int32_t buses = std::clamp(inputBusCount, 1, MaximumBuses);
    auto numbered = [](const char* prefix, int32_t number)
    { return YString::Concat(YString::FromLiteral(prefix), YString::FromInteger(number)); };
    if (!GetSurround())
    {
        m_inputPinNames.Add("In L");
        m_inputPinNames.Add("In R");
        m_outputPinNames.Add("Out L");
        m_outputPinNames.Add("Out R");
        if (buses == 2)
        {
            m_inputPinNames.Add("Sidechain L");
            m_inputPinNames.Add("Sidechain R");
        }
        else
        {
            for (int32_t bus = 1; bus < buses; ++bus)
            {
                m_inputPinNames.Add(numbered("Sidechain L ", bus));
                m_inputPinNames.Add(numbered("Sidechain R ", bus));
            }
        }
        m_channelsPerBus = 2;
        CountPinBuses();
        return;
    }
    for (int32_t n = 0; n < SurroundChannels; ++n)
    {
        m_inputPinNames.Add(numbered("In ", n));
        m_outputPinNames.Add(numbered("Out ", n));
    }
    if (buses == 2)
    {
        for (int32_t n = 0; n < SurroundChannels; ++n)
            m_inputPinNames.Add(numbered("Sidechain ", n));
    }
    else
    {
        for (int32_t bus = 1; bus < buses; ++bus)
        {
            for (int32_t n = 0; n < SurroundChannels; ++n)
            {
                YString pin = numbered("Sidechain ", bus);
                pin.Append(numbered(" ", n));
                m_inputPinNames.Add(pin);
            }
        }
    }
    m_channelsPerBus = 8;
    CountPinBuses();
}

// Processing set-up and latency.

void YAudioPlugin::InitProcessing()
{
    YRunGuarded("YAudioPlugin::InitProcessing",
                [&]
                {
                    YPluginInstanceLocker held(locks, YPluginInstanceLocks::Editor,
                                               YPluginInstanceLocks::Processing);
                    // MIDI from the host reads the rate without the locks.
                    YRelaxedStore(sampleRate, m_upsamplingFactor * GetHostSampleRate());

                    activeChannelMode =
                        requestedChannelMode >= 0 && requestedChannelMode < ChannelModeCount
                            ? requestedChannelMode
                            : LeftRight;
                    const ChannelModeLayout& layout = GetChannelModeLayout(activeChannelMode);
                    configuredInputCount = layout.inputs;
                    configuredOutputCount = layout.outputs;
                    if (activeChannelMode == Surround)
                    {
                        activeSurroundCount = 0;
                        // The effect is handed the selected channels the host's bus has: one
                        // selected beyond it has no buffer to give.
                        int32_t present = 0;
                        for (int32_t channel = 0; channel < SurroundChannels; ++channel)
                        {
                            activeSurroundChannels[channel] = requestedSurroundChannels[channel];
                            activeSurroundCount += activeSurroundChannels[channel] ? 1 : 0;
                            if (activeSurroundChannels[channel] && channel < HostChannels())
                                ++present;
                        }
                        configuredInputCount = present;
                    }

                    inputChannelsPerBus = GetNumOutputChannels();
                    // A block that finds the locks held reads these two without them.
                    YRelaxedStore(outputChannelsPerBus, GetNumOutputChannelsAlways());
                    effectInputChannels = GetNumInputChannels();
                    processedChannels = GetNumProcessedChannels();
                    const int32_t previousHostChannels = hostChannelsPerBus;
                    YRelaxedStore(hostChannelsPerBus,
                                  std::clamp(HostChannels(), 0,
                                             std::clamp(m_channelsPerBus, 1, BusStride)));
                    // The bypass delays keep their samples across set-ups of one layout; after
                    // the host changed its channels, their count or their arrangement, they
                    // hold the old layout's audio.
                    if (hostChannelsPerBus != previousHostChannels ||
                        hostLayout != bypassDelayLayout)
                    {
                        bypassDelayLayout = hostLayout;
                        for (YRingDelay& delay : bypassDelays)
                            delay.Clear();
                    }
                    // The slot arrays bound every loop over buses and channels.
                    const int32_t channels =
                        std::clamp(std::max(inputChannelsPerBus, outputChannelsPerBus), 0,
                                   BusStride);
                    const int32_t buses = std::clamp(
                        std::max(GetNumInputBuses(), GetNumOutputBuses()), 0, MaximumBuses);

                    SetUpUpsamplers(buses, channels);
                    SetUpDelays(buses, channels);
                    ReserveBlockBuffers(ReservedBlockLength(), buses);

                    automaticGainActive = automaticGain;
                    if (automaticGainActive)
                    {
                        automaticGainControl.SetDelayLength(GetLatency());
                        automaticGainControl.Init(GetHostSampleRate(), channels,
                                                  ReservedBlockLength());
                        PublishMeasurement(true);
                    }
                });
}

YUpsampler& YAudioPlugin::Upsampler(int32_t slot)
{
    std::unique_ptr<YUpsampler>& upsampler = m_upsamplers[std::clamp(slot, 0, ChannelSlots - 1)];
    if (upsampler == nullptr)
        upsampler = std::make_unique<YUpsampler>();
    return *upsampler;
}

YUpsampler* YAudioPlugin::ExistingUpsampler(int32_t slot) const noexcept
{
    return slot >= 0 && slot < ChannelSlots ? m_upsamplers[slot].get() : nullptr;
}

void YAudioPlugin::SetUpUpsamplers(int32_t buses, int32_t channels)
{
    for (int32_t bus = 0; bus < buses; ++bus)
    {
        for (int32_t channel = 0; channel < channels; ++channel)
        {
            YUpsampler& upsampler = Upsampler(bus * BusStride + channel);
            YSynchronizerLocker held(locks.ProcessingLock());
            upsampler.factor = m_upsamplingFactor;
            upsampler.highQuality = linearPhaseUpsampling;
            upsampler.sampleRate = GetHostSampleRate();
            upsampler.Reserve(ReservedBlockLength());
            // Designs for the new settings and starts the filters from silence.
            upsampler.UpdateFilters();
        }
    }
}

void YAudioPlugin::SetUpDelays(int32_t buses, int32_t channels)
{
    // A dry path starts silent: whatever it held belonged to another layout or latency.
    auto silence = [](YRingDelay& delay, int32_t length)
    {
        delay.SetLength(0);
        delay.SetLength(length);
    };
    dryDelayLength = 0;
    if (configuredInputCount < 2)
    {
        dryDelayLength = std::max(GetProcessingLatency(), 0);
        silence(dryDelay, dryDelayLength);
    }
    // Also with fewer than two selected surround channels (a one-channel set-up above): the
    // unselected ones pass through these delays and must stay aligned with the effect.
    if (SurroundSelectsAmong(channels))
    {
        dryDelayLength = std::max(GetProcessingLatency(), 0);
        for (int32_t bus = 0; bus < buses; ++bus)
        {
            for (int32_t channel = 0; channel < channels; ++channel)
                silence(surroundDryDelays[bus * BusStride + channel], dryDelayLength);
        }
    }

    // The bypassed signal keeps what it holds, so that switching bypass stays seamless. The
    // channels of a host bus that the mode does not process pass through these delays always.
    bypassDelayLength = GetLatency();
    if (bypassDelayLength > 0)
    {
        const int32_t bypassBuses =
            std::clamp(std::min(GetNumInputBuses(), GetNumOutputBuses()), 0, MaximumBuses);
        const int32_t bypassChannels = std::max(channels, hostChannelsPerBus);
        for (int32_t bus = 0; bus < bypassBuses; ++bus)
        {
            for (int32_t channel = 0; channel < bypassChannels; ++channel)
                bypassDelays[bus * BusStride + channel].SetLength(bypassDelayLength);
        }
    }
}

int32_t YAudioPlugin::GetLatency()
{
    int32_t latency = GetProcessingLatency() / m_upsamplingFactor;
    // Judged by slot 0 as of its last set-up: the factor and filters it really runs. One
    // not made yet was never set up and adds nothing.
    if (m_upsamplingFactor >= 2 && m_upsamplers[0] != nullptr)
        latency += m_upsamplers[0]->Latency();
    return latency;
}

void YAudioPlugin::UpdateLatency()
{
    const int32_t latency = GetLatency();
    if (latency == m_reportedLatency)
        return;
    m_reportedLatency = latency;
    if (hostAdapter != nullptr)
        hostAdapter->ReportLatency(latency);
}

int32_t YAudioPlugin::GetHostTailSize()
{
    int32_t tail = GetTailSize();
    if (tail > 0)
        tail /= m_upsamplingFactor;
    if (m_upsamplingFactor >= 2)
        tail += 16384;
    return tail;
}

void YAudioPlugin::SetHostSampleRate(double rate)
{
    // A host sets the rate on its own thread while a set-up on another (a load) reads it.
    YRelaxedStore(m_hostSampleRate, rate);
    YRelaxedStore(sampleRate, rate * m_upsamplingFactor);
}

void YAudioPlugin::SetUpsamplingFactor(int32_t factor)
{
    // Latency and tail are divided by it.
    factor = std::max(factor, 1);
    if (factor == m_upsamplingFactor)
        return;
    YPluginInstanceLocker held(locks);
    m_upsamplingFactor = factor;
    InitProcessing();
}

void YAudioPlugin::GetProcessingContext(YProcessingContext& context) const noexcept
{
    context.tempo = tempo;
    if (playing)
    {
        context.position = position;
        context.barStart = barStart;
        context.numerator = numerator;
        context.denominator = denominator;
        return;
    }
    context.position = -1.0;
    context.barStart = -1.0;
    context.numerator = -1;
    context.denominator = -1;
}

// Operations of the processing road.

void YAudioPlugin::ProcessDryChannel(float*, int32_t, bool)
{
}

void YAudioPlugin::Process(float**, float**, int32_t)
{
}

void YAudioPlugin::PrepareBlockProcessing(float**, float**, int32_t, bool)
{
}

void YAudioPlugin::FinishBlockProcessing(float**, float**, int32_t, bool)
{
}

void YAudioPlugin::PrepareForProcessingOnce(float**, float**, int32_t)
{
}

void YAudioPlugin::PublishMeasurement(bool reset) noexcept
{
    // Read by the GUI thread while blocks go on.
    const bool silent =
        reset || automaticGainControl.InputWindow().Mean() < YAGCProcessor::SilenceLevel;
    measuredGain.store(reset ? 1.0 : automaticGainControl.LastGain(), std::memory_order_relaxed);
    measuredInputSilent.store(silent, std::memory_order_relaxed);
}

bool YAudioPlugin::ApplyOutputGain(double)
{
    return false;
}

// The configuration's client.

YString YAudioPlugin::GetNameWithoutSpaces() const
{
    YString result;
    for (int32_t i = 0; i < name.Length(); ++i)
    {
        const char16_t c = name.CharAt(i);
        if (c > u' ')
            result.Append(YString::FromChar(c));
    }
    return result;
}

void YAudioPlugin::Store(bool store, YXMLItem& tree)
{
    if (store)
        SaveState(tree);
    else
        LoadState(tree);
}

bool YAudioPlugin::LoadState(YXMLItem& node)
{
    YPluginStoreContext context{0, &node};
    return StoreHeld([&] { Store(context); });
}

bool YAudioPlugin::SaveState(YXMLItem& node)
{
    YPluginStoreContext context{1, &node};
    return StoreHeld([&] { Store(context); });
}

int32_t YAudioPlugin::GetEditorMode()
{
    return YConfiguration(*this).GetEditorMode();
}

bool YAudioPlugin::GetSurround()
{
    return YConfiguration::GetSurround();
}
