/*
 * Binds the equalizer's processing to an effect's parameter records, lock, format and host. Set-up
 * and audio blocks take separate paths: PrepareProcessing copies the settings into the model under
 * the model lock, then updates the filters and prepares the channels, while Process runs a block
 * only if the processing lock is free at once. A block goes through the filters first, then the
 * output gain, then the soft saturation, whose two settings are read from the records at each
 * block. Records that are absent or of another type yield a fallback.
 */
#include "equalizer/YEqualizerProcessorPlugin.h"

#include <algorithm>
#include <cmath>

#include "equalizer/YHeldLock.h"
#include "foundation/YRelaxedAtomic.h"
#include "plugin/YAudioEffectPlugin.h"
#include "plugin/YPluginHost.h"
#include "plugin/YPluginParameterRecord.h"
#include "vector/YVecMemory.h"

namespace
{

// A unit value (dry/wet, saturation) from a record: limited to 0..1, NaN as the fallback.
double UnitValue(double value, double fallback)
{
    // Comparisons with NaN are false, so the clamp alone would let it through; 1.7 becomes 1.0.
    return std::isnan(value) ? fallback : std::clamp(value, 0.0, 1.0);
}

} // namespace

YEqualizerProcessorPlugin::YEqualizerProcessorPlugin(YAudioEffectPlugin& effect) : m_effect(effect)
{
}

void YEqualizerProcessorPlugin::SetParameters(YPluginParameterRecord* records, int32_t count,
                                              const ParameterIndices& indices)
{
    m_records = records;
    // A null table counts as empty, so the range test in RecordValue turns away every index before
    // the pointer is used.
    m_recordCount = records != nullptr ? std::max(count, 0) : 0;
    m_indices = indices;
}

double YEqualizerProcessorPlugin::RecordValue(int32_t index, double fallback) const
{
    if (index < 0 || index >= m_recordCount)
        return fallback;
    const YPluginParameterRecord& record = m_records[index];
    // A float may come back as NaN or infinite; the callers deal with that.
    switch (record.GetType())
    {
    case YPluginParameterType::Float:
        return record.LoadFloatValue();
    case YPluginParameterType::Integer:
        return record.integer.value;
    case YPluginParameterType::Enumeration:
        return record.enumeration.valueIndex;
    case YPluginParameterType::OnOff:
        return record.onOff.value != 0 ? 1.0 : 0.0;
    default:
        return fallback;
    }
}

int32_t YEqualizerProcessorPlugin::RecordInteger(int32_t index, int32_t fallback) const
{
    const double value = RecordValue(index, fallback);
    // The limits fit an int32_t, which keeps the cast defined; it cuts towards zero, so 1.9 gives
    // 1.
    return std::isfinite(value) ? static_cast<int32_t>(std::clamp(value, -2e9, 2e9)) : fallback;
}

void YEqualizerProcessorPlugin::NotifyHost(int32_t value)
{
    YPluginHost::SendRequest3(&m_effect.host, value);
}

void YEqualizerProcessorPlugin::RequestFilters()
{
    YPluginRequestBlock block;
    YPluginHost::CallPlugin(&m_effect.host, 1, &block);
    block.Release();
    YEqualizerProcessor::RequestFilters();
}

bool YEqualizerProcessorPlugin::PrepareProcessing(bool wait)
{
    // An out-of-range mode moves to the nearest end: 7 selects mode 2.
    const int32_t newMode = std::clamp(RecordInteger(m_indices.mode, 0), 0, 2);
    const double newDryWet = UnitValue(RecordValue(m_indices.dryWet, 1.0), 1.0);
    {
        YHeldLock lock(modelLock, wait ? YSynchronizer::Infinite : 0);
        if (!lock)
        {
            if (wait)
                throw YException("Could not acquire mutex.");
            return false;
        }
        // Process tries this same lock, which is how a set-up that holds it turns a block silent.
        processingLock = m_effect.lock;
        if (m_indices.extra >= 0)
            extraValue = RecordInteger(m_indices.extra, extraValue);
        // The first set-up takes the state over without sending automation for it. Later
        // ones run on the audio thread while the editor may hold band changes it has yet to
        // report: marking them would lose them, and the host would keep the old values. What
        // the host or a loaded state sets is marked where it is set.
        if (mode < 0)
            MarkBandValuesSent();
        // Compared before the store below, after which the two would always be equal.
        modeChanged = newMode != mode;
        YRelaxedStore(mode, newMode);
        sampleRate = m_effect.sampleRate;
        dryWet = newDryWet;
    }
    // Follows the stores above because the section lists are built from the mode, sample rate and
    // dry/wet.
    UpdateFilters();
    const int32_t channels = std::clamp<int32_t>(m_effect.channelCount, 0, MaxChannels);
    for (int32_t c = 0; c < channels; ++c)
        PrepareChannel(c);
    return true;
}

namespace
{
void SilenceOutputs(float* const* outputs, int32_t channels, int32_t count)
{
    const int32_t used = std::clamp<int32_t>(channels, 0, YEqualizerProcessor::MaxChannels);
    for (int32_t c = 0; c < used; ++c)
    {
        if (outputs[c] != nullptr)
            YVecZero(outputs[c], count);
    }
}
} // namespace

void YEqualizerProcessorPlugin::Process(const float* const* inputs, float* const* outputs,
                                        int32_t count, int32_t channels)
{
    if (count < 1 || outputs == nullptr)
        return;
    // A zero timeout keeps the audio thread from waiting on a set-up.
    YHeldLock held(processingLock, 0);
    if (held)
        ProcessHeld(inputs, outputs, count, channels);
    else
        SilenceOutputs(outputs, channels, count);
}

void YEqualizerProcessorPlugin::ProcessHeld(const float* const* inputs, float* const* outputs,
                                            int32_t count, int32_t channels)
{
    if (count < 1 || outputs == nullptr)
        return;
    // Without an input array the block ends before BeginBlock, so no pending rebuild runs and the
    // filters and delays stand still.
    if (inputs == nullptr)
    {
        SilenceOutputs(outputs, channels, count);
        return;
    }
    const int32_t used = std::clamp<int32_t>(channels, 0, MaxChannels);
    // One filter set serves the whole block, so its channels cannot differ in their filters.
    const YEqualizerFilterSet& filters = BeginBlock(count);
    ProcessChannels(filters, inputs, outputs, count, used);
    ProcessOutputStage(outputs, used, count);
}

void YEqualizerProcessorPlugin::ProcessOutputStage(float* const* outputs, int32_t channels,
                                                   int32_t count)
{
    float* buffers[MaxChannels];
    int32_t used = 0;
    for (int32_t c = 0; c < channels; ++c)
    {
        // Packs the outputs that exist: left, null, right gives two buffers. The caller has
        // limited the channels to MaxChannels.
        if (outputs[c] != nullptr)
            buffers[used++] = outputs[c];
    }
    // Tested here instead of relying on the fallback, so that an absent record skips the gain
    // stage entirely.
    if (m_indices.outputGain >= 0 && m_indices.outputGain < m_recordCount)
    {
        // A value that is no number keeps the gain that was.
        const double gain = RecordValue(m_indices.outputGain, 0.0);
        if (std::isfinite(gain))
            m_outputGain.value.store(gain, std::memory_order_relaxed);
        YApplyParameterGain(m_outputGain, buffers, used, count, 1.0);
    }
    const double v = UnitValue(RecordValue(m_indices.softSaturation, 0.0), 0.0);
    if (v <= 1e-20)
        return;
    // The two amounts sum to 1: a value of 0.25 mixes a quarter saturated with three quarters dry.
    shaper.wetGain = v;
    shaper.dryGain = 1.0 - v;
    for (int32_t c = 0; c < used; ++c)
    {
        float* const samples = buffers[c];
        for (int32_t i = 0; i < count; ++i)
            samples[i] = static_cast<float>(shaper.Saturate(samples[i]));
    }
}

int32_t YEqualizerProcessorPlugin::GetTailSize() const
{
    // Three sections give 4096 samples, and an empty list still gives 1024.
    return (GetMainSectionCount() + 1) * 1024;
}
