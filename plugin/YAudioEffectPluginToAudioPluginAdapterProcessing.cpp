/*
 * Sets the effect up for the current format and surrounds its processing with preset triggers,
 * multiparameter ramps and level meters. A set-up changes the format under the instance locks,
 * then gives up its own hold before it completes the effect, updates the latency and posts the
 * editor's event. For a block, PrepareBlockProcessing chooses the sub-block size, Process moves
 * the ramps, runs the effect and feeds the meters on either side of it, and FinishBlockProcessing
 * refreshes the display. Preset steps wait in pendingPresetStep until they are loaded away from
 * the audio thread.
 */
#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>

#include "foundation/YDebugLog.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YException.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/YPluginEditorHook.h"
#include "plugin/YPluginLocks.h"

// The processing set-up and the per-block processing around the effect's Process.

namespace
{
// Returns the largest magnitude, so -0.8 and 0.5 give 0.8, and a count of 0 gives 0. The running
// peak has to stay the first argument of std::max: a NaN sample then compares false and is passed
// over instead of becoming the peak.
float BlockPeak(const float* samples, int32_t count) noexcept
{
    float peak = 0.0f;
    for (int32_t i = 0; i < count; ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

bool IsSwitchOrTrigger(const YAudioEffectPluginMultiParameter& multiParameter) noexcept
{
    return multiParameter.Mode == YMultiParameterModeSwitch ||
           multiParameter.Mode == YMultiParameterModeTrigger;
}
} // namespace

void YAudioEffectPluginToAudioPluginAdapter::InitProcessing()
{
    SetUpProcessing(false);
}

// May be entered with the instance locks already held, as the random settings and a load do. The
// unlocked part then still runs under the caller's hold, because only the hold taken here ends
// with the inner scope.
void YAudioEffectPluginToAudioPluginAdapter::SetUpProcessing(bool resetInterpolation)
{
    YRunGuarded("YAudioEffectPluginToAudioPluginAdapter::InitProcessing",
                [&]
                {
                    {
                        YPluginInstanceLocker held(locks);
                        InitProcessing_LockedPart();
                        InitProcessingActivePresets();
                        // Set while the locks are held, so a block that waits for them meets the
                        // request together with the new set-up.
                        if (resetInterpolation)
                            interpolationReset = true;
                    }
                    InitProcessing_UnLockedPart();
                    if (effect != nullptr)
                    {
                        effect->CompleteProcessingSetUpUnlocked();
                        effect->ProcessingFormatComplete();
                    }
                    // Comes after the effect has completed its set-up, since the latency is
                    // computed from the effect's state and from the upsampler that was just set
                    // up. The host is told only when the number differs from the last one
                    // reported.
                    UpdateLatency();
                    if (editorShown && setUpEvent.GetHandlerCount() > 0)
                    {
                        YOnNotifyParams params;
                        params.processor = &YEventProcessor::GetGlobal();
                        params.sender = this;
                        setUpEvent.Post(params.processor, params);
                    }
                });
}

void YAudioEffectPluginToAudioPluginAdapter::InitProcessing_LockedPart()
{
    YRunGuarded(
        "YAudioEffectPluginToAudioPluginAdapter::InitProcessing_LockedPart",
        [&]
        {
            // The delays of the plug-in part are as long as the effect's latency,
            // which the effect knows only for its format: when the new format changes
            // it, the plug-in part is set up again.
            const int32_t latencyBefore = GetProcessingLatency();
            // Has to run before the effect is given its format: it derives sampleRate,
            // activeChannelMode and processedChannels, which the lines below read.
            YAudioPlugin::InitProcessing();
            heldNoteCount = 0;
            // A range test, so it depends on the mode values between Mono and MonoStereo staying
            // next to each other.
            queueState.midSide = activeChannelMode >= Mono && activeChannelMode <= MonoStereo;
            if (effect != nullptr)
            {
                // A host block reaches the effect upsampled and cut to the effect's
                // own largest block.
                const int64_t largest =
                    static_cast<int64_t>(maximumBlockLength) * std::max(GetUpsamplingFactor(), 1);
                // A maxBlockSize of 0 means no limit of the effect's own. With host blocks of 512,
                // a factor of 4 and an own limit of 1024, the product 2048 is cut to 1024; without
                // a limit it stays 2048. The product is formed in 64 bits so that it cannot
                // overflow before the cut.
                const int64_t own = maxBlockSize > 0 ? maxBlockSize : INT32_MAX;
                effect->maximumBlockLength = static_cast<int32_t>(std::min<int64_t>(largest, own));
                effect->SetProcessingFormat(processedChannels, YRelaxedLoad(sampleRate));
                effect->UpdateProcessing();
                effect->CommitParameterValues();
                if (GetProcessingLatency() != latencyBefore)
                    YAudioPlugin::InitProcessing();
            }
            for (YMultiParameter& multiParameter : multiParameters)
                multiParameter.sampleRate = YRelaxedLoad(sampleRate);
        });
}

// Called by SetUpProcessing under the instance locks, after the locked part has settled
// processedChannels and sampleRate. It fits the meters to both and clears their levels, so nothing
// measured in the old format stays on show.
void YAudioEffectPluginToAudioPluginAdapter::InitProcessingActivePresets()
{
    YRunGuarded("YAudioEffectPluginToAudioPluginAdapter::InitProcessingActivePresets",
                [&]
                {
                    UpdateMeterChannels(processedChannels);
                    auto setRate = [&]
                    {
                        for (YPluginLevelMeter* meter : meters)
                        {
                            if (meter != nullptr)
                                meter->SetSampleRate(meterSampleRate, meters);
                        }
                    };
                    setRate();
                    const double rate = YRelaxedLoad(sampleRate);
                    if (std::fabs(meterSampleRate - rate) >= 1e-50)
                    {
                        meterSampleRate = rate;
                        setRate();
                    }
                    for (YPluginLevelMeter* meter : meters)
                    {
                        if (meter != nullptr)
                            meter->ResetLevels();
                    }
                    InvalidateMeters();
                });
}

void YAudioEffectPluginToAudioPluginAdapter::UpdateMeterChannels(int32_t total)
{
    meterChannelTotal = total;
    // Keeps the window of at most eight shown channels inside the total. With 12 channels a first
    // channel of 6 moves back to 4. With 2 channels the upper bound is -6, which is why the limit
    // to 0 is applied last.
    meterFirstChannel = std::max(std::min(meterFirstChannel.Load(), meterChannelTotal - 8), 0);
    meterShownChannels = std::min(meterChannelTotal, 8);
    for (YPluginLevelMeter* meter : meters)
    {
        if (meter != nullptr)
            meter->SetChannelCount(meterShownChannels);
    }
    InvalidateMeters();
}

void YAudioEffectPluginToAudioPluginAdapter::OnSetUp(const YOnNotifyParams&)
{
    InitProcessingGUI();
}

void YAudioEffectPluginToAudioPluginAdapter::InitProcessingGUI()
{
    YRunGuarded("YAudioEffectPluginToAudioPluginAdapter::InitProcessingGUI",
                [&]
                {
                    if (effect != nullptr)
                        effect->HandleRequest107();
                    InitProcessingActivePresetsGUI();
                });
}

void YAudioEffectPluginToAudioPluginAdapter::InitProcessingActivePresetsGUI()
{
    YRunGuarded("YAudioEffectPluginToAudioPluginAdapter::InitProcessingActivePresets",
                [&]
                {
                    if (!MeterInvalidatorActive())
                        return;
                    for (YPluginLevelMeter* meter : meters)
                    {
                        if (meter != nullptr)
                            meter->Relayout();
                    }
                    YInvalidateDisplay(metersPanel);
                    YInvalidateDisplay(editorWindow);
                });
}

// Without a host or its parameter block the previous size stays, and the result is true either
// way. A size below 1 becomes 1. The effect itself gets the new limit at the next set-up, which
// reads maxBlockSize.
bool YAudioEffectPluginToAudioPluginAdapter::UpdateMaxBufferSize()
{
    YRunGuarded("YAudioEffectPluginToAudioPluginAdapter::UpdateMaxBufferSize",
                [&]
                {
                    if (effectHost != nullptr && effectHost->parameterBlock != nullptr)
                        maxBlockSize = std::max(effectHost->parameterBlock->maxBlockSize, 1);
                });
    return true;
}

// Also gates the metering in the block path: without a meter display and an editor hook, no peaks
// are searched and no meter is fed.
bool YAudioEffectPluginToAudioPluginAdapter::MeterInvalidatorActive() const noexcept
{
    return meterDisplay != nullptr && YGetPluginEditorHook() != nullptr;
}

void YAudioEffectPluginToAudioPluginAdapter::InvalidateMeters()
{
    if (MeterInvalidatorActive())
        YInvalidateDisplay(meterDisplay);
}

// Steps on a rising edge: the committed value is the one seen last time, so a trigger that stays
// above the threshold steps once and must fall below it before it can step again.
void YAudioEffectPluginToAudioPluginAdapter::CheckPresetTrigger(YPluginParameterRecord& record,
                                                                int32_t step)
{
    const double current = record.LoadFloatValue();
    if (record.LoadFloatCommitted() < PresetTriggerThreshold && current >= PresetTriggerThreshold)
        StepPreset(step);
    // Has to follow the comparison above, which needs the previous value. Records of other types
    // do not get their committed value from here.
    if (record.GetType() == YPluginParameterType::Float)
        record.StoreFloatCommitted(current);
}

void YAudioEffectPluginToAudioPluginAdapter::PrepareForProcessingOnce(float**, float**, int32_t)
{
    YRunGuarded("YAudioEffectPluginToAudioPluginAdapter::PrepareForProcessingOnce",
                [&]
                {
                    CheckPresetTrigger(presetTriggers[0], -1);
                    CheckPresetTrigger(presetTriggers[1], +1);
                });
}

// Acts only when the value, read as on from 0.5 upwards, disagrees with the button state. That
// lets both the block and each sub-block call it without switching again while the two agree.
void YAudioEffectPluginToAudioPluginAdapter::CheckMultiParameterSwitch(
    YMultiParameter& multiParameter)
{
    const bool on = multiParameter.CurrentValue() >= 0.5;
    if (on != multiParameter.ButtonState())
        multiParameter.Switch();
}

void YAudioEffectPluginToAudioPluginAdapter::PrepareBlockProcessing(float**, float**, int32_t, bool)
{
    // A multiparameter change or a learn notification that met a busy lock on the audio
    // thread goes now, again without waiting.
    YAudioThreadScope audioThread;
    ApplyPendingMultiParameters();
    if (deferredLearnCount > 0)
        PostDeferredLearns();
    rampRunning = false;
    for (YMultiParameter& multiParameter : multiParameters)
    {
        if (!IsSwitchOrTrigger(multiParameter))
            continue;
        CheckMultiParameterSwitch(multiParameter);
        // One running ramp is enough to decide the sub-block size, so the search ends here.
        // Multiparameters after it are still checked, because PrepareForProcessing goes through
        // the whole list again.
        if (multiParameter.rampStarted && !multiParameter.recording)
        {
            rampRunning = true;
            break;
        }
    }
    // The settings window writes it on the GUI thread while blocks run.
    const int32_t lfoBlock =
        std::atomic_ref<int32_t>(maxLFOBlockSize).load(std::memory_order_relaxed);
    lfoBlockSize = lfoBlock;
    // A ramp moves once per Process call, so shorter sub-blocks make it smoother. With a
    // maxBlockSize of 1024 and an LFO block of 256, the effect gets 256 samples at a time while a
    // ramp runs and 1024 otherwise.
    subBlockSize = rampRunning ? std::min(maxBlockSize, lfoBlock) : maxBlockSize;
}

void YAudioEffectPluginToAudioPluginAdapter::Process(float** inputs, float** outputs, int32_t count)
{
    YAudioThreadScope audioThread;
    YRunGuarded("YAudioEffectPluginToAudioPluginAdapter::Process",
                [&]
                {
                    if (effect == nullptr)
                        return;
                    // Reads the input peaks before the effect runs, so the input meter shows the
                    // signal as it arrived even if the effect writes into the same buffers.
                    PrepareForProcessing(inputs, count);
                    // Follows the ramps, so an update left pending by the parameters they moved is
                    // made before this sub-block is computed.
                    effect->UpdateProcessingIfPending();
                    // Within the block the processing lock, which the effect shares, is held.
                    if (effect->lock == &locks.ProcessingLock() && HoldsBlockLocks())
                        effect->ProcessLocked(&processingContext, inputs, outputs, count);
                    else
                        effect->Process(&processingContext, inputs, outputs, count);
                    FinishProcessing(outputs, count);
                });
}

void YAudioEffectPluginToAudioPluginAdapter::PrepareForProcessing(float** inputs, int32_t count)
{
    if (transport)
        GetProcessingContext(processingContext);
    for (YMultiParameter& multiParameter : multiParameters)
    {
        if (!IsSwitchOrTrigger(multiParameter))
            continue;
        CheckMultiParameterSwitch(multiParameter);
        if (multiParameter.rampStarted && !multiParameter.recording)
            AdvanceMultiParameterRamp(multiParameter, count);
    }
    if (!MeterInvalidatorActive() || inputs == nullptr)
        return;
    const int32_t channels = std::min(effectInputChannels, BusStride);
    auto feed = [&](YPluginLevelMeter* meter, int32_t channel, double level)
    {
        // Turns a channel number into a meter position: with a first channel of 4, channel 5 goes
        // to position 1, and channel 3 gives -1 and is dropped.
        const int32_t shown = channel - meterFirstChannel;
        if (meter != nullptr && shown >= 0 && shown < meterShownChannels)
            meter->FeedLevel(shown, level, count);
    };
    for (int32_t i = 0; i < channels; ++i)
        feed(meters[InputMeter], i, count < 1 ? 0.0 : BlockPeak(inputs[i], count));
    // At least 1, because it is a divisor. The side-chain meter is fed only for exactly two input
    // buses, for example 4 pin names at 2 channels per bus.
    const int32_t perBus = std::max(GetChannelsPerBus(), 1);
    if (GetInputPinNames().Count() / perBus != 2)
        return;
    const bool sideChain = GetNumInputBuses() == 2;
    for (int32_t i = 0; i < channels; ++i)
    {
        // The second bus starts at slot BusStride whatever the channel count is. A missing
        // side-chain buffer still feeds a level of 0, so the meter falls instead of holding its
        // last reading.
        const float* side = sideChain ? inputs[BusStride + i] : nullptr;
        feed(meters[SideChainMeter], i,
             side == nullptr || count < 1 ? 0.0 : BlockPeak(side, count));
    }
}

void YAudioEffectPluginToAudioPluginAdapter::AdvanceMultiParameterRamp(
    YMultiParameter& multiParameter, int32_t count)
{
    if (multiParameter.recording)
        return;
    // The global plug-in lock comes after the processing lock that this thread holds; the
    // audio thread never waits for it: while another thread holds it the step is left for the
    // next sub-block.
    YLock& global = YGlobalPluginLock();
    if (global.Acquire(0) != 0)
        return;
    // Gives the lock back on every way out below, the early return and an exception included.
    struct Release
    {
        YLock& lock;
        ~Release() { lock.Release(); }
    } release{global};
    multiParameter.SyncEditRecords();
    // Asked again because the caller read the flag before the global lock was taken, and the
    // synchronised records may have changed it.
    if (!multiParameter.rampStarted)
        return;
    const double seconds = multiParameter.switchTimeRecord.LoadFloatValue();
    // The switch time in samples for a full travel from 0 to 1. At 0.5 seconds and 48000 Hz that
    // is 24000, so with a direction of 1 a sub-block of 256 moves the position by about 0.0107 and
    // the ramp takes about 94 steps.
    const double samples = seconds * multiParameter.sampleRate;
    // A switch time of 0 jumps to the end at once.
    const double step = samples > 0.0 ? multiParameter.rampDirection / samples * count
                                      : multiParameter.rampDirection * 2.0;
    multiParameter.rampPosition += step;
    if (multiParameter.rampPosition < 0.0)
    {
        multiParameter.rampPosition = 0.0;
        multiParameter.rampStarted = false;
    }
    else if (multiParameter.rampPosition > 1.0)
    {
        multiParameter.rampPosition = 1.0;
        // At the top a switch stays where it is, while a trigger turns round and runs back until
        // the branch above stops it at 0.
        if (multiParameter.Mode == YMultiParameterModeSwitch)
            multiParameter.rampStarted = false;
        else
            multiParameter.rampDirection = -multiParameter.rampDirection;
    }
    // Runs after the position has been limited, and also in the step that ends the ramp, so the
    // parameters receive the exact end value.
    multiParameter.ApplyToParameters(false);
}

void YAudioEffectPluginToAudioPluginAdapter::FinishProcessing(float** outputs, int32_t count)
{
    YRunGuarded("YAudioEffectPluginToAudioPluginAdapter::PrepareForProcessing",
                [&]
                {
                    if (!MeterInvalidatorActive() || outputs == nullptr)
                        return;
                    const int32_t channels = std::min(effectInputChannels, BusStride);
                    for (int32_t i = 0; i < channels; ++i)
                    {
                        // The same window as for the input meters, so a given position shows the
                        // same channel before and after the effect.
                        const int32_t shown = i - meterFirstChannel;
                        if (shown < 0 || shown >= meterShownChannels)
                            continue;
                        if (meters[OutputMeter] != nullptr)
                            meters[OutputMeter]->FeedSamples(shown, outputs[i], count);
                        if (hasGainReduction && meters[GainReductionMeter] != nullptr)
                            meters[GainReductionMeter]->FeedLevel(shown, queueState.factors[i],
                                                                  count);
                    }
                });
}

void YAudioEffectPluginToAudioPluginAdapter::FinishBlockProcessing(float**, float**, int32_t, bool)
{
    if (!MeterInvalidatorActive())
        return;
    for (YPluginLevelMeter* meter : meters)
    {
        if (meter != nullptr)
            meter->UpdateDisplay();
    }
    InvalidateMeters();
    // The gain reduction meter has read the factors in FinishProcessing by now, so the next block
    // can start from fresh ones.
    queueState.ResetFactors();
}

void YAudioEffectPluginToAudioPluginAdapter::ProcessUpdate()
{
    YRunGuarded("YAudioEffectPluginToAudioPluginAdapter::ProcessUpdate",
                [&]
                {
                    if (editorWindow != nullptr && effect != nullptr)
                        effect->ProcessUpdate();
                    LoadPendingPresetStep();
                });
}

void YAudioEffectPluginToAudioPluginAdapter::LoadPendingPresetStep()
{
    // Reading the presets file and loading a preset do not belong on the audio thread.
    const int32_t step = pendingPresetStep.exchange(0);
    if (step != 0)
        presetManager.StepPreset(editorWindow, step);
}

// Never waits. The locks are tried before the step is taken out, so when they are busy the step
// stays pending for a later call.
void YAudioEffectPluginToAudioPluginAdapter::TryLoadPendingPresetStep()
{
    if (pendingPresetStep.load(std::memory_order_acquire) == 0)
        return;
    // An optional lets the locker be built inside the try block and still hold the locks until the
    // preset has been loaded.
    std::optional<YPluginInstanceLocker> held;
    try
    {
        held.emplace(locks, YPluginInstanceLocks::SetUp, YPluginInstanceLocks::Editor, 0);
    }
    catch (const YException&)
    {
        return;
    }
    LoadPendingPresetStep();
}
