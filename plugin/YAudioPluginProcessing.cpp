#include <algorithm>
#include <cmath>

#include <immintrin.h>

#include "dsp/filters/YMidSide.h"
#include "foundation/YDebugLog.h"
#include "foundation/YException.h"
#include "foundation/YRelaxedAtomic.h"
#include "plugin/YAudioPlugin.h"
#include "plugin/YAudioPluginAutomationAdapter.h"
#include "plugin/YChannelSlots.h"
#include "vector/YVecArithmetic.h"
#include "vector/YVecMemory.h"

static_assert(YAudioPlugin::BusStride == YSlotsPerBus);

namespace
{
// Keeps filter states out of denormal numbers on silent input.
constexpr float DenormalGuard = 1e-15f;
// Below this a parameter counts as unchanged.
constexpr double InterpolationThreshold = 1e-05;

// The instance locks the block took, released in reverse when it ends however it ends.
class BlockLocks
{
public:
    BlockLocks(YPluginInstanceLocks& locks, std::atomic<std::thread::id>& holder)
        : m_locks(locks), m_holder(holder)
    {
    }
    ~BlockLocks()
    {
        if (m_processing)
        {
            m_holder.store(std::thread::id(), std::memory_order_relaxed);
            m_locks.ProcessingLock().Release();
        }
        if (m_setUp)
            m_locks.SetUpLock().Release();
    }
    BlockLocks(const BlockLocks&) = delete;
    BlockLocks& operator=(const BlockLocks&) = delete;

    // Only tries: the audio thread never waits for a set-up or another thread's short swap.
    bool TryAcquire()
    {
        m_setUp = m_locks.SetUpLock().Acquire(0) == 0;
        if (m_setUp)
            m_processing = m_locks.ProcessingLock().Acquire(0) == 0;
        if (m_processing)
            m_holder.store(std::this_thread::get_id(), std::memory_order_relaxed);
        return m_setUp && m_processing;
    }

private:
    YPluginInstanceLocks& m_locks;
    std::atomic<std::thread::id>& m_holder;
    bool m_setUp = false;
    bool m_processing = false;
};

bool ModeRoutesStereo(int32_t mode)
{
    return mode >= YAudioPlugin::Left && mode <= YAudioPlugin::LeftRightNegative;
}

bool ModeProcessesOneChannel(int32_t mode)
{
    return mode >= YAudioPlugin::Left && mode <= YAudioPlugin::Stereo;
}

bool ModeIsMidSide(int32_t mode)
{
    return mode >= YAudioPlugin::Mono && mode <= YAudioPlugin::MonoStereo;
}

bool ModeExchangesPair(int32_t mode)
{
    return mode == YAudioPlugin::Right || mode == YAudioPlugin::Stereo;
}

// Asks the processor for the start of each input channel of the buses in use. A host's input
// is often out of the caches when the block begins; asked for at once, it arrives while the
// block's bookkeeping runs instead of stalling the first copy that reads it.
void PrefetchInputs(float* const* inputs, int32_t buses, int32_t channels, int32_t count)
{
    constexpr int32_t PerLine = 16;
    constexpr int32_t Longest = 1024;
    if (inputs == nullptr || count < 1)
        return;
    const int32_t n = std::min(count, Longest);
    buses = std::clamp(buses, 0, YAudioPlugin::MaximumBuses);
    channels = std::clamp(channels, 0, YAudioPlugin::BusStride);
    for (int32_t bus = 0; bus < buses; ++bus)
    {
        for (int32_t channel = 0; channel < channels; ++channel)
        {
            const int32_t slot = bus * YAudioPlugin::BusStride + channel;
            const float* samples = inputs[slot];
            if (samples == nullptr || (channel > 0 && samples == inputs[slot - 1]))
                continue;
            for (int32_t i = 0; i < n; i += PerLine)
                _mm_prefetch(reinterpret_cast<const char*>(samples + i), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(samples + n - 1), _MM_HINT_T0);
        }
    }
}

// The buses in use (at least one) of a slot array. Nothing reads past them, and clearing all
// of the array would cost a short block more than its routing.
int32_t BusesInUse(int32_t inputBuses, int32_t outputBuses)
{
    return std::clamp(std::max(inputBuses, outputBuses), 1, YAudioPlugin::MaximumBuses);
}

// Clears the slots of the buses in use of a slot array.
void ClearSlots(float** slots, int32_t inputBuses, int32_t outputBuses)
{
    YClearSlotBuses(slots, BusesInUse(inputBuses, outputBuses));
}

// The slot tables a block routes: the caller's inputs and outputs of the buses in use, the
// slots past the buses it gives empty. Without inputs, the input table is all empty.
void TakeSlotTables(float* const* fromInputs, float* const* fromOutputs, int32_t inputBuses,
                    int32_t outputBuses, float** inputs, float** outputs)
{
    const int32_t buses = BusesInUse(inputBuses, outputBuses);
    YTakeSlotBuses(fromInputs, inputs, fromInputs != nullptr ? inputBuses : 0, buses);
    YTakeSlotBuses(fromOutputs, outputs, std::max(outputBuses, 1), buses);
}

// Whether every bus in use gives a buffer for each of its channels, and the channel count
// leaves none of them to the spare buffer: the table needs no repair.
bool SlotsComplete(float* const* buffers, int32_t channels, int32_t buses, int32_t perBus)
{
    if (channels >= 1 && channels < perBus)
        return false;
    for (int32_t bus = 0; bus < buses; ++bus)
    {
        for (int32_t channel = 0; channel < perBus; ++channel)
        {
            if (buffers[bus * YAudioPlugin::BusStride + channel] == nullptr)
                return false;
        }
    }
    return true;
}

// The first channels of each of the first buses of a slot table, the other slots of those
// buses empty (eight pointers a bus, so no string instruction starts).
void TakeChannels(float* const* from, int32_t taken, int32_t channels, int32_t buses, float** to)
{
    for (int32_t bus = 0; bus < buses; ++bus)
    {
        float** entry = to + bus * YSlotsPerBus;
        for (int32_t channel = 0; channel < YSlotsPerBus; ++channel)
            entry[channel] =
                bus < taken && channel < channels ? from[bus * YSlotsPerBus + channel] : nullptr;
    }
}
} // namespace

void YAudioPlugin::GrowBlockBuffers(int32_t count, int32_t buses, int32_t perBus)
{
    for (int32_t bus = 0; bus < buses; ++bus)
    {
        monoInputCopies[bus].Reserve(count);
        for (int32_t channel = 0; channel < perBus; ++channel)
        {
            inputCopies[bus * BusStride + channel].Reserve(count);
            temporaryBuffers[bus * BusStride + channel].Reserve(count);
        }
    }
    silentInput.Reserve(count);
    discardedOutput.Reserve(count);
    reservedCount = count;
    reservedBuses = buses;
    reservedPerBus = perBus;
}

void YAudioPlugin::FixAudioBuffers(float** buffers, int32_t channels, int32_t buses, bool isInput,
                                   int32_t count)
{
    YRunGuarded(
        "YAudioPlugin::FixAudioBuffers",
        [&]
        {
            // No channel count (0, or below 1) still repairs missing entries: a host bus of no
            // channels passes null pointers, which the processing must never meet.
            if (buffers == nullptr)
                return;
            const int32_t perBus = std::clamp(m_channelsPerBus, 1, BusStride);
            buses = std::clamp(buses, 0, MaximumBuses);
            float* spare;
            if (isInput)
            {
                silentInput.Reserve(count);
                if (silentInputLength < count)
                {
                    YVecZero(silentInput.Data(), count);
                    silentInputLength = count;
                }
                spare = silentInput.Data();
            }
            else
            {
                discardedOutput.Reserve(count);
                spare = discardedOutput.Data();
            }
            const int32_t given = channels < 1 || channels >= perBus ? perBus : channels;
            for (int32_t bus = 0; bus < buses; ++bus)
            {
                float** entry = buffers + bus * BusStride;
                if (entry[0] == nullptr)
                {
                    std::fill(entry, entry + perBus, spare);
                    continue;
                }
                // A missing input repeats the channel before it (a mono input is heard on
                // both); a missing output is discarded, since sharing the channel before it
                // would leave that channel holding this one's result.
                for (int32_t channel = 1; channel < given; ++channel)
                {
                    if (entry[channel] == nullptr)
                        entry[channel] = isInput ? entry[channel - 1] : spare;
                }
                std::fill(entry + given, entry + perBus, spare);
                if (isInput && given == 1 && perBus == 2)
                {
                    monoInputCopies[bus].Reserve(count);
                    YVecCopy(entry[0], monoInputCopies[bus].Data(), count);
                    entry[1] = monoInputCopies[bus].Data();
                }
            }
        });
}

void YAudioPlugin::ProcessAudio(float** inputs, float** outputs, int32_t count, bool replacing)
{
    // Read before the locks are tried: a set-up may store them meanwhile.
    const int32_t co = std::clamp(
        std::max(YRelaxedLoad(outputChannelsPerBus), YRelaxedLoad(hostChannelsPerBus)), 0,
        BusStride);
    if (outputs == nullptr || count < 1)
        return;
    const auto silence = [&]
    {
        for (int32_t channel = 0; channel < co; ++channel)
        {
            if (outputs[channel] != nullptr)
                YVecZero(outputs[channel], count);
        }
    };
    // Without its first output the block is not processed; the bus's other outputs the host
    // gave are silent rather than left holding what the host had in them.
    if (outputs[0] == nullptr)
    {
        silence();
        return;
    }
    BlockLocks held(locks, lockedBlockThread);
    // A set-up or a load running elsewhere: the block is silent. No exception says so, since
    // throwing allocates on the audio thread.
    if (!held.TryAcquire())
    {
        silence();
        return;
    }
    try
    {
        ProcessLockedBlock(inputs, outputs, count, replacing);
    }
    catch (const YException&)
    {
        silence();
    }
}

void YAudioPlugin::ProcessLockedBlock(float** hostInputs, float** hostOutputs, int32_t count,
                                      bool replacing)
{
    const int32_t ci = std::clamp(inputChannelsPerBus, 0, BusStride);
    const int32_t co = std::clamp(outputChannelsPerBus, 0, BusStride);
    const int32_t perBus = std::clamp(m_channelsPerBus, 1, BusStride);
    const int32_t inputBuses = std::clamp(GetNumInputBuses(), 0, MaximumBuses);
    const int32_t outputBuses = std::clamp(GetNumOutputBuses(), 0, MaximumBuses);
    // The steps below route by these counts instead of asking again: the set-up that changes
    // them waits for the block's locks.
    blockInputBuses = inputBuses;
    blockOutputBuses = outputBuses;
    const bool haveInputs = hostInputs != nullptr && inputBuses > 0;
    if (haveInputs)
        PrefetchInputs(hostInputs, inputBuses, ci, count);
    // Set-up reserved the host's largest block: a block within it has nothing to reserve.
    ReserveBlockBuffers(count, std::max(inputBuses, outputBuses));

    // The host's pointer arrays are only read; the entries are repaired in copies.
    float* inputs[ChannelSlots];
    float* outputs[ChannelSlots];
    TakeSlotTables(haveInputs ? hostInputs : nullptr, hostOutputs, inputBuses, outputBuses, inputs,
                   outputs);
    // The usual block's tables are whole, and the silent input (which the upsampled road reads
    // for buses without inputs) is zero for its length already: nothing to repair.
    if (haveInputs && !(silentInputLength >= count &&
                        SlotsComplete(inputs, m_inputChannelCount, inputBuses, perBus)))
        FixAudioBuffers(inputs, m_inputChannelCount, inputBuses, true, count);
    if (!SlotsComplete(outputs, m_outputChannelCount, outputBuses, perBus))
        FixAudioBuffers(outputs, m_outputChannelCount, outputBuses, false, count);

    // The bypass delays hear every block, so that switching bypass on plays what came just
    // before and not what was held from an earlier bypass.
    const bool bypassed = GetBypass();
    if (haveInputs || bypassed)
        ProcessBypass(inputs, outputs, count, !bypassed, haveInputs ? inputBuses : 0);
    if (bypassed)
    {
        wasBypassed = true;
        return;
    }
    if (wasBypassed)
    {
        // Whatever the effect and the dry paths held is from before the bypass.
        wasBypassed = false;
        dryDelay.Clear();
        for (YRingDelay& delay : surroundDryDelays)
            delay.Clear();
        ResetProcessingState();
    }

    // The effect works on copies with the denormal guard; a channel that repeats the one before
    // it keeps sharing its buffer, as the routing tells equal inputs apart by their pointers.
    float* copies[ChannelSlots];
    ClearSlots(copies, inputBuses, outputBuses);
    float** processedInputs = nullptr;
    if (haveInputs)
    {
        for (int32_t bus = 0; bus < inputBuses; ++bus)
        {
            for (int32_t channel = 0; channel < perBus; ++channel)
            {
                const int32_t slot = bus * BusStride + channel;
                if (channel > 0 && inputs[slot] == inputs[slot - 1])
                {
                    copies[slot] = copies[slot - 1];
                    continue;
                }
                copies[slot] = inputCopies[slot].Data();
                YVecAddConst(inputs[slot], DenormalGuard, copies[slot], count);
            }
        }
        processedInputs = copies;
    }

    PrepareBlockProcessing(processedInputs, outputs, count, replacing);
    if (automaticGainActive && haveInputs)
        automaticGainControl.MeasureInput(copies, count, ci);

    const int32_t factor = GetUpsamplingFactor();
    if (factor < 2 || !haveInputs)
    {
        if (replacing)
        {
            ProcessChannels(processedInputs, outputs, count, true);
        }
        else
        {
            float* temporary[ChannelSlots] = {};
            for (int32_t bus = 0; bus < outputBuses; ++bus)
            {
                for (int32_t channel = 0; channel < perBus; ++channel)
                {
                    const int32_t slot = bus * BusStride + channel;
                    temporary[slot] = temporaryBuffers[slot].Data();
                    YVecZero(temporary[slot], count);
                }
            }
            ProcessChannels(processedInputs, temporary, count);
            for (int32_t bus = 0; bus < outputBuses; ++bus)
            {
                for (int32_t channel = 0; channel < co; ++channel)
                {
                    const int32_t slot = bus * BusStride + channel;
                    YVecAddInPlace(temporary[slot], outputs[slot], count);
                }
            }
        }
    }
    else
    {
        float* upsampledInputs[ChannelSlots] = {};
        float* upsampledOutputs[ChannelSlots] = {};
        const int32_t buses = std::max(inputBuses, outputBuses);
        for (int32_t bus = 0; bus < buses; ++bus)
        {
            for (int32_t channel = 0; channel < co; ++channel)
            {
                const int32_t slot = bus * BusStride + channel;
                YUpsampler& upsampler = Upsampler(slot);
                // Set-up gave every slot in use these settings; a slot it did not reach
                // catches up here.
                if (upsampler.factor != factor || upsampler.highQuality != linearPhaseUpsampling ||
                    upsampler.sampleRate != m_hostSampleRate)
                {
                    upsampler.factor = factor;
                    upsampler.highQuality = linearPhaseUpsampling;
                    upsampler.sampleRate = m_hostSampleRate;
                    upsampler.UpdateFilters();
                }
                upsampler.Upsample(bus < inputBuses ? copies[slot] : silentInput.Data(), count);
                upsampledInputs[slot] = upsampler.UpsampledBuffer();
                upsampledOutputs[slot] = upsampler.AccumulationBuffer();
            }
        }
        ProcessChannels(upsampledInputs, upsampledOutputs, factor * count);
        for (int32_t channel = 0; channel < co; ++channel)
            Upsampler(channel).Downsample(outputs[channel], count, !replacing);
        const double level = GetOutputClipLevel();
        if (level >= 0)
        {
            const float limit = static_cast<float>(level);
            for (int32_t channel = 0; channel < co; ++channel)
            {
                float* output = outputs[channel];
                for (int32_t n = 0; n < count; ++n)
                    output[n] = std::min(std::max(output[n], -limit), limit);
            }
        }
    }

    if (automaticGainActive)
    {
        automaticGainControl.ProcessOutput(outputs, count, co);
        PublishMeasurement(false);
    }
    PassUnprocessedChannels(inputs, outputs, count, haveInputs ? inputBuses : 0, replacing);
    FinishBlockProcessing(processedInputs, outputs, count, replacing);
}

void YAudioPlugin::ProcessBypass(float* const* inputs, float* const* outputs, int32_t count,
                                 bool feedOnly, int32_t inputBuses)
{
    // Bypassed, the channels that pass the processing by come out as the others; else they
    // are PassUnprocessedChannels' to pass.
    const int32_t co = std::clamp(feedOnly ? outputChannelsPerBus
                                           : std::max(outputChannelsPerBus, hostChannelsPerBus),
                                  0, BusStride);
    const int32_t outputBuses = blockOutputBuses;
    const int32_t common = std::min(inputBuses, outputBuses);
    for (int32_t bus = 0; bus < common; ++bus)
    {
        for (int32_t channel = 0; channel < co; ++channel)
        {
            const int32_t slot = bus * BusStride + channel;
            if (!feedOnly)
                PassDelayed(slot, inputs[slot], outputs[slot], count);
            else if (bypassDelayLength > 0 && bypassDelays[slot].Length() > 0)
                bypassDelays[slot].Feed(inputs[slot], count);
        }
    }
    if (feedOnly)
        return;
    for (int32_t bus = common; bus < outputBuses; ++bus)
    {
        for (int32_t channel = 0; channel < co; ++channel)
            YVecZero(outputs[bus * BusStride + channel], count);
    }
}

// The inner processing.

void YAudioPlugin::ProcessChannels(float** callerInputs, float** callerOutputs, int32_t count,
                                   bool blockTables)
{
    PrepareForProcessingOnce(callerInputs, callerOutputs, count);
    const int32_t inputBuses = blockInputBuses;
    const int32_t outputBuses = blockOutputBuses;
    const int32_t mode = activeChannelMode;
    const int32_t ci = std::clamp(inputChannelsPerBus, 0, BusStride);
    const int32_t co = std::clamp(outputChannelsPerBus, 0, BusStride);
    const auto routesStereo = [&](float* const* in, float* const* out)
    {
        return ModeRoutesStereo(mode) && in != nullptr && ci == 2 && in[0] != in[1] &&
               out[0] != out[1];
    };
    // Routing exchanges pointers in copies of the arrays, and the copies hold the buses in use
    // only. The block's own tables are such copies already: only an exchange needs others.
    float* routedInputs[ChannelSlots];
    float* routedOutputs[ChannelSlots];
    float** inputs = callerInputs;
    float** outputs = callerOutputs;
    if (!blockTables || routesStereo(callerInputs, callerOutputs))
    {
        TakeSlotTables(callerInputs, callerOutputs, inputBuses, outputBuses, routedInputs,
                       routedOutputs);
        inputs = routedInputs;
        outputs = routedOutputs;
    }
    float** in = callerInputs != nullptr ? inputs : nullptr;
    const bool stereoRoad = routesStereo(in, outputs);
    if (stereoRoad)
    {
        RouteStereoBefore(inputs, outputs, count);
        ProcessSubBlocks(in, outputs, count);
        RouteStereoAfter(inputs, outputs, count);
        return;
    }
    if (in != nullptr && SurroundSelectsAmong(std::max(ci, co)))
    {
        RouteSurround(inputs, outputs, count);
        return;
    }
    ProcessSubBlocks(in, outputs, count);
    // A one-channel mode given one buffer for both inputs runs as Left + Right, where the
    // effect writes only the first output: the second gets its input, delayed as in the mode.
    if (ModeProcessesOneChannel(mode) && in != nullptr && ci == 2 && outputs[0] != outputs[1])
    {
        for (int32_t bus = 0; bus < std::min(inputBuses, outputBuses); ++bus)
        {
            const int32_t base = bus * BusStride;
            dryDelay.Process(inputs[base + 1], outputs[base + 1], count);
            ProcessDryChannel(outputs[base + 1], count, true);
        }
    }
}

void YAudioPlugin::RouteStereoBefore(float** inputs, float** outputs, int32_t count)
{
    const int32_t mode = activeChannelMode;
    const int32_t inputBuses = blockInputBuses;
    for (int32_t bus = 0; bus < inputBuses; ++bus)
    {
        const int32_t base = bus * BusStride;
        if (ModeIsMidSide(mode))
            YStereoToMidSide(inputs[base], inputs[base + 1], inputs[base], inputs[base + 1],
                             count);
        else if (mode == LeftRightNegative)
            YVecMulConstInPlace(-1.0f, inputs[base + 1], count);
        if (ModeExchangesPair(mode))
        {
            std::swap(inputs[base], inputs[base + 1]);
            std::swap(outputs[base], outputs[base + 1]);
        }
    }
}

void YAudioPlugin::RouteStereoAfter(float** inputs, float** outputs, int32_t count)
{
    const int32_t mode = activeChannelMode;
    const int32_t outputBuses = blockOutputBuses;
    for (int32_t bus = 0; bus < outputBuses; ++bus)
    {
        const int32_t base = bus * BusStride;
        if (ModeProcessesOneChannel(mode))
        {
            dryDelay.Process(inputs[base + 1], outputs[base + 1], count);
            ProcessDryChannel(outputs[base + 1], count, true);
        }
        if (ModeExchangesPair(mode))
        {
            std::swap(inputs[base], inputs[base + 1]);
            std::swap(outputs[base], outputs[base + 1]);
        }
        if (ModeIsMidSide(mode))
            YMidSideToStereo(outputs[base], outputs[base + 1], outputs[base], outputs[base + 1],
                             count);
    }
}

void YAudioPlugin::RouteSurround(float** inputs, float** outputs, int32_t count)
{
    const int32_t ci = std::clamp(inputChannelsPerBus, 0, BusStride);
    const int32_t co = std::clamp(outputChannelsPerBus, 0, BusStride);
    const int32_t channels = std::min(std::max(ci, co), SurroundChannels);
    const int32_t inputBuses = blockInputBuses;
    const int32_t outputBuses = blockOutputBuses;
    float* compactInputs[ChannelSlots] = {};
    float* compactOutputs[ChannelSlots] = {};
    for (int32_t bus = 0; bus < std::max(inputBuses, outputBuses); ++bus)
    {
        const int32_t base = bus * BusStride;
        int32_t next = base;
        for (int32_t channel = 0; channel < channels; ++channel)
        {
            const int32_t slot = base + channel;
            if (activeSurroundChannels[channel])
            {
                compactInputs[next] = bus < inputBuses ? inputs[slot] : nullptr;
                compactOutputs[next] = bus < outputBuses ? outputs[slot] : nullptr;
                ++next;
            }
            else if (bus < outputBuses && outputs[slot] != inputs[slot])
            {
                if (bus < inputBuses)
                    surroundDryDelays[slot].Process(inputs[slot], outputs[slot], count);
                else
                    YVecZero(outputs[slot], count);
            }
        }
    }
    ProcessSubBlocks(compactInputs, compactOutputs, count);
}

bool YAudioPlugin::SurroundSelectsAmong(int32_t channels) const noexcept
{
    if (activeChannelMode != Surround)
        return false;
    for (int32_t channel = 0; channel < std::min(channels, SurroundChannels); ++channel)
    {
        if (!activeSurroundChannels[channel])
            return true;
    }
    return false;
}

void YAudioPlugin::ProcessSubBlocks(float** inputs, float** outputs, int32_t count)
{
    int32_t length = subBlockSize;
    bool interpolating = false;
    if (lfoBlockSize < count)
    {
        interpolating = InterpolationPrepare(count);
        if (interpolating && lfoBlockSize <= length)
            length = lfoBlockSize;
    }
    else if (!interpolatedIndices.IsEmpty())
    {
        // A block too short to interpolate takes the values at once; the next long block
        // starts from them instead of jumping back to older ones.
        YRunGuarded("YAudioPlugin::InterpolationPrepare",
                    [&]
                    {
                        interpolationReset = false;
                        interpolationQuiet = false;
                        for (int32_t index : interpolatedIndices)
                        {
                            InterpolationEntry& entry = interpolationTable[index];
                            entry.value =
                                m_adapters[entry.adapterIndex]->GetParameter(entry.localIndex);
                        }
                    });
    }
    if (length < 1)
        length = 256;
    if (length < count)
    {
        double position = 0;
        double increment = 0;
        const double rate = YRelaxedLoad(sampleRate);
        if (transportRequest && rate > 0)
        {
            position = this->position;
            increment = tempo / (rate * 60.0);
        }
        const int32_t ci = std::clamp(inputChannelsPerBus, 0, BusStride);
        const int32_t co = std::clamp(outputChannelsPerBus, 0, BusStride);
        const int32_t inputBuses = blockInputBuses;
        const int32_t outputBuses = blockOutputBuses;
        // The buses in use, each with its channels in use; nothing reads past them.
        const int32_t buses = std::max(inputBuses, outputBuses);
        float* working[2][ChannelSlots];
        TakeChannels(inputs, inputs != nullptr ? inputBuses : 0, ci, buses, working[0]);
        TakeChannels(outputs, outputBuses, co, buses, working[1]);
        int32_t remaining = count;
        for (;;)
        {
            const int32_t n = std::min(remaining, length);
            if (transportRequest)
                this->position = position;
            Process(inputs != nullptr ? working[0] : nullptr, working[1], n);
            remaining -= n;
            if (remaining < 1)
                break;
            position += n * increment;
            if (interpolating)
                InterpolationProcess(n);
            for (auto& array : working)
            {
                for (int32_t slot = 0; slot < buses * BusStride; ++slot)
                {
                    if (array[slot] != nullptr)
                        array[slot] += n;
                }
            }
        }
    }
    else
    {
        Process(inputs, outputs, count);
    }
    if (interpolating)
        InterpolationFinish();
}

// Parameter interpolation.

bool YAudioPlugin::InterpolationPrepare(int32_t count)
{
    bool interpolating = false;
    YRunGuarded(
        "YAudioPlugin::InterpolationPrepare",
        [&]
        {
            // Whether any adapter's values may have moved since the last look.
            bool moved = false;
            for (int32_t i = 0; i < interpolatedAdapters.Count(); ++i)
            {
                const uint64_t changes = m_adapters[interpolatedAdapters[i]]->ValueChanges();
                moved = moved || changes != interpolatedAdapterChanges[i];
                interpolatedAdapterChanges[i] = changes;
            }
            if (interpolationReset)
            {
                interpolationReset = false;
                interpolationQuiet = false;
                for (int32_t index : interpolatedIndices)
                {
                    InterpolationEntry& entry = interpolationTable[index];
                    entry.value = m_adapters[entry.adapterIndex]->GetParameter(entry.localIndex);
                    entry.changing = false;
                }
                return;
            }
            // Nothing moved since a look that found nothing changing: this one would find the
            // same.
            if (interpolationQuiet && !moved)
                return;
            interpolationQuiet = false;
            // Each adapter's values in one call.
            for (int32_t i = 0; i < interpolatedAdapters.Count(); ++i)
            {
                const int32_t first = interpolatedAdapterFirsts[i];
                m_adapters[interpolatedAdapters[i]]->GetParameters(
                    &interpolatedLocals[first], interpolatedAdapterFirsts[i + 1] - first,
                    &interpolatedValues[first]);
            }
            // One pass over the entries: each takes its target and step, the changing ones are
            // listed, and the others take their targets at once, each start kept in place of
            // the value read, for a look that ends up taking none of them.
            interpolationMovingCount = 0;
            for (int32_t k = 0; k < interpolatedIndices.Count(); ++k)
            {
                const int32_t index = interpolatedIndices[k];
                InterpolationEntry& entry = interpolationTable[index];
                entry.target = interpolatedValues[k];
                entry.step = entry.target - entry.value;
                entry.changing = std::fabs(entry.step) > InterpolationThreshold;
                interpolatedValues[k] = entry.value;
                if (entry.changing)
                    interpolationMoving[interpolationMovingCount++] = index;
                else
                    entry.value = entry.target;
            }
            const bool anyChanging = interpolationMovingCount > 0;
            if (!anyChanging || count < 2)
            {
                for (int32_t k = 0; k < interpolatedIndices.Count(); ++k)
                {
                    InterpolationEntry& entry = interpolationTable[interpolatedIndices[k]];
                    entry.value = interpolatedValues[k];
                    entry.changing = false;
                }
                interpolationMovingCount = 0;
                // A one-sample block takes a change at once, keeping the values: a later look
                // must find it again.
                interpolationQuiet = !anyChanging;
                return;
            }
            bool updates = false;
            for (int32_t i = 0; i < interpolationMovingCount; ++i)
            {
                InterpolationEntry& entry = interpolationTable[interpolationMoving[i]];
                AutomationAdapter* adapter = m_adapters[entry.adapterIndex];
                entry.step /= count;
                adapter->SetInterpolating(entry.localIndex, true);
                adapter->SetParameter(entry.localIndex, entry.value, true);
                entry.current = entry.value;
                entry.held = adapter->GetParameter(entry.localIndex);
                updates = updates || !adapter->RampStepsReachProcessing();
            }
            interpolating = true;
            interpolationUpdates = updates;
            if (updates)
                UpdateProcessing();
        });
    return interpolating;
}

void YAudioPlugin::InterpolationProcess(int32_t count)
{
    YRunGuarded("YAudioPlugin::InterpolationProcess",
                [&]
                {
                    // The entries that do not change hold still.
                    for (int32_t i = 0; i < interpolationMovingCount; ++i)
                    {
                        InterpolationEntry& entry = interpolationTable[interpolationMoving[i]];
                        AutomationAdapter* adapter = m_adapters[entry.adapterIndex];
                        // A value written meanwhile by the host or the editor stays.
                        if (adapter->GetParameter(entry.localIndex) != entry.held)
                            continue;
                        entry.current += count * entry.step;
                        adapter->SetParameter(entry.localIndex, entry.current, true);
                        entry.held = adapter->GetParameter(entry.localIndex);
                    }
                    if (interpolationUpdates)
                        UpdateProcessing();
                });
}

void YAudioPlugin::InterpolationFinish()
{
    YRunGuarded("YAudioPlugin::InterpolationFinish",
                [&]
                {
                    // The others took their targets as the ramp began.
                    for (int32_t i = 0; i < interpolationMovingCount; ++i)
                    {
                        InterpolationEntry& entry = interpolationTable[interpolationMoving[i]];
                        entry.value = entry.target;
                        entry.changing = false;
                        AutomationAdapter* adapter = m_adapters[entry.adapterIndex];
                        adapter->SetInterpolating(entry.localIndex, false);
                        const double held = adapter->GetParameter(entry.localIndex);
                        // An adapter that keeps its ramp apart holds the target already: a
                        // write of it could only overwrite one made since the look.
                        if (held != entry.held)
                            entry.value = held; // the new write, reached without a ramp
                        else if (held != entry.target)
                            adapter->SetParameter(entry.localIndex, entry.target, true);
                    }
                    if (interpolationUpdates)
                        UpdateProcessing();
                });
}

void YAudioPlugin::DelayUnprocessedChannels(float* const* inputs, float* const* outputs,
                                            int32_t count, int32_t inputBuses, bool replacing,
                                            int32_t co, int32_t passed)
{
    const int32_t outputBuses = blockOutputBuses;
    const int32_t common = std::min(inputBuses, outputBuses);
    for (int32_t bus = 0; bus < outputBuses; ++bus)
    {
        for (int32_t channel = co; channel < passed; ++channel)
        {
            const int32_t slot = bus * BusStride + channel;
            float* output = outputs[slot];
            if (bus >= common)
            {
                if (replacing)
                    YVecZero(output, count);
                continue;
            }
            // Reserved for every channel of a bus, and free until the next block.
            float* target = replacing ? output : temporaryBuffers[slot].Data();
            PassDelayed(slot, inputs[slot], target, count);
            if (!replacing)
                YVecAddInPlace(target, output, count);
        }
    }
}

void YAudioPlugin::PassDelayed(int32_t slot, const float* input, float* target, int32_t count)
{
    if (bypassDelayLength < 1 || bypassDelays[slot].Length() < 1)
    {
        if (input != target)
            YVecCopy(input, target, count);
    }
    else
    {
        bypassDelays[slot].Process(input, target, count);
    }
}
