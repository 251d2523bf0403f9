#include "equalizer/YEqualizerAudioEffectPlugin.h"

#include <algorithm>
#include <cmath>

#include "equalizer/YHeldLock.h"
#include "foundation/YDebugLog.h"
#include "foundation/YEventTarget.h"
#include "foundation/YException.h"
#include "foundation/YProcessRandomStates.h"
#include "foundation/YRelaxedAtomic.h"
#include "foundation/YStringConversion.h"
#include "plugin/YPluginEditorHook.h"
#include "plugin/YPluginInterface.h"
#include "values/YValueText.h"
#include "vector/YVecMemory.h"

namespace
{

const char* const s_modeItems[] = {"Normal", "Linear-phase", "Linear-phase FFT based"};
// The mode that adds its own anti-alias filter when upsampling.
constexpr int32_t LinearPhaseMode = 1;

constexpr uint32_t RecordBit1 = 1u << 1;

void PercentText(YString& output, YPluginParameterRecord* record, const YString& input)
{
    output = YParameterTextPercents(record->floating.value, input);
}

void SetFloat(YPluginParameterRecord& record, double minimum, double maximum, double value)
{
    record.type = YPluginParameterType::Float;
    record.floating.minimum = minimum;
    record.floating.maximum = maximum;
    record.floating.defaultValue = value;
    record.floating.value = value;
    record.floating.interpolationValue = value;
    record.floating.committedValue = value;
    record.floating.scale = YPluginFloatValue::Linear;
}

// One draw of the process-wide sequence: bits 16 to 31 of its new state.
uint32_t Draw()
{
    return YProcessRandomStates::NextState() >> 16;
}

// -1 .. 1 from one draw.
double Spread()
{
    return 2.0 * (static_cast<double>(Draw() & 0x7FFF) / 32767.0) - 1.0;
}

double ReadDecimal(YXMLItem& node, const YString& name, double fallback)
{
    return YStringConversion::ToDouble(node.GetAttribute(name, YString::FromDouble(fallback, 6)));
}

} // namespace

YEqualizerAudioEffectPlugin::YEqualizerAudioEffectPlugin()
    : equalizer(*this), bandAutomation(equalizer)
{
    SetUpRecords();
    groups[0].kind = YPluginParameterGroup::OwnAdapter;
    groups[0].name = "Bands";
    groups[0].object = &bandAutomation;
    // The effect owns its band adapter; a plug-in object that lists it must not delete it.
    bandAutomation.owned = false;
    parameters.records = records;
    parameters.recordCount = RecordCount;
    parameters.groups = groups;
    parameters.groupCount = 1;
    parameters.flags0 |= YPluginParameterBlock::PanelUsesFillContainer;

    YEqualizerProcessorPlugin::ParameterIndices indices;
    indices.mode = Mode;
    indices.dryWet = DryWet;
    indices.outputGain = Gain;
    indices.softSaturation = SoftSaturation;
    equalizer.SetParameters(records, RecordCount, indices);
    equalizer.shaper.Setup(YWaveshaper::Sine, 0.0);
    equalizer.shaper.evenAmount = 0.8;

    // The analyzer starts off, half transparent over the equalizer's curves, with its own
    // average colour and its dB axis on the right, the left one being the equalizer's.
    auto& analyzerSettings = analyzer.GetSettings();
    analyzerSettings.enabled = false;
    analyzerSettings.alpha = 0.5;
    analyzerSettings.processors[0].overrideColor = true;
    analyzer.SetDecibelAxisSides(false, true);
    analyzer.SetSettingsLock(lock);
}

YEqualizerAudioEffectPlugin::~YEqualizerAudioEffectPlugin() = default;

void YEqualizerAudioEffectPlugin::SetUpRecords()
{
    YPluginParameterRecord& mode = records[Mode];
    mode.type = YPluginParameterType::Enumeration;
    mode.name = "Mode";
    mode.key = "mode";
    mode.help = "<name>Mode</name> defines equalizer type.";
    mode.enumeration.items = s_modeItems;
    mode.enumeration.itemCount = 3;
    mode.enumeration.defaultIndex = 1;
    mode.enumeration.valueIndex = 1;
    mode.enumeration.secondByte = 0;
    mode.flags &= ~(YPluginParameterRecord::Exposed | YPluginParameterRecord::Randomizable);
    mode.flags |= RecordBit1;
    mode.columns[1] = 1;
    mode.columns[2] = 1;

    YPluginParameterRecord& dryWet = records[DryWet];
    SetFloat(dryWet, 0.0, 1.0, 1.0);
    dryWet.name = "Dry/wet";
    dryWet.key = "depth";
    dryWet.help = "<name>Dry/wet</name> defines ratio between dry and wet signals. 100% means "
                  "fully processed, 0% means no processing at all. In normal mode only peak and "
                  "shelf filters are affected correctly, other filters are left at 100% unless "
                  "the ratio is set to 0%, in which case the equalizer is bypassed.";
    dryWet.textCallback = &PercentText;
    dryWet.flags |= RecordBit1;
    dryWet.columns[1] = 3;
    dryWet.columns[2] = 3;

    YPluginParameterRecord& gain = records[Gain];
    SetFloat(gain, -24.0, 24.0, 0.0);
    gain.name = "Gain";
    gain.key = "gain";
    gain.help = "<name>Gain</name> defines output gain applied after the equalization.";
    gain.format = "{+0.2} dB";
    gain.flags &=
        ~(YPluginParameterRecord::NeedsProcessingUpdate | YPluginParameterRecord::Randomizable);
    gain.flags |= YPluginParameterRecord::OutputGain;

    YPluginParameterRecord& saturation = records[SoftSaturation];
    SetFloat(saturation, 0.0, 1.0, 0.0);
    saturation.name = "Soft saturation";
    saturation.key = "SoftSaturation";
    saturation.help =
        "<name>Soft saturation</name> defines amount of saturation simulating analog equalizers.";
    saturation.textCallback = &PercentText;
}

void YEqualizerAudioEffectPlugin::ParameterChanged(int32_t index)
{
    YAudioEffectPlugin::ParameterChanged(index);
    // The display is set and cleared on the GUI thread, and only there repainted; a host's
    // automation on its own thread leaves the repaint to the editor's timer.
    if (YIsGUIThread())
        YInvalidateDisplay(editorDisplay);
}

void YEqualizerAudioEffectPlugin::UpdateProcessing()
{
    if (!(sampleRate > 0))
        return;
    // Interpolated parameters reach this on the audio thread, which never waits: with a lock
    // busy the update stays pending, and the next block makes it.
    YHeldLock locked(lock, 0);
    if (!locked || !equalizer.PrepareProcessing(false))
        parameters.MarkProcessingUpdatePending();
}

void YEqualizerAudioEffectPlugin::CreateEditorContents(void* place)
{
    YCreateEffectEditorContents(this, place);
}

void YEqualizerAudioEffectPlugin::DestroyEditorContents(void*)
{
    YSynchronizerLocker locked(lock);
    editorDisplay = nullptr;
    {
        YSynchronizerLocker model(equalizer.modelLock);
        equalizer.curveControl = nullptr;
    }
    analyzerEditor = nullptr;
    analyzer.SetDisplayAttached(false);
}

int32_t YEqualizerAudioEffectPlugin::SetProcessingFormat(int32_t channels, double rate)
{
    // A host may set the format from its own thread while its audio thread runs a block: the
    // processor's channels and frames are made again only between blocks (a block that meets
    // the lock meanwhile is silent and waits for no one). Re-entrant for the plug-in object,
    // which holds the lock already.
    YSynchronizerLocker locked(lock);
    YAudioEffectPlugin::SetProcessingFormat(channels, rate);
    int32_t* editorMode =
        parameters.queueState != nullptr ? parameters.queueState->editorMode : nullptr;
    {
        YSynchronizerLocker model(equalizer.modelLock);
        equalizer.editorMode = editorMode;
    }
    equalizer.ResetAllChannels(std::clamp(channels, 0, YEqualizerProcessor::MaxChannels));
    equalizer.ReserveBlockSize(maximumBlockLength);
    analyzer.SetSettingsLock(lock);
    analyzer.SetOwnerValue(editorMode);
    return 0;
}

void YEqualizerAudioEffectPlugin::CompleteProcessingSetUp()
{
    // Run once the instance locks are let go: another set-up may store the rate meanwhile.
    const double rate = YRelaxedLoad(sampleRate);
    if (!(rate > 0))
        return;
    YRunGuarded("YEqualizerAudioEffectPlugin::CompleteProcessingSetUp",
                [&]
                {
                    try
                    {
                        // Unprepared, the analyzer ignores its input: nothing else to do.
                        analyzer.ApplySettings(rate, true);
                    }
                    catch (const YException&)
                    {
                    }
                });
}

void YEqualizerAudioEffectPlugin::Process(const YProcessingContext*, float** inputs,
                                          float** outputs, int32_t count)
{
    if (count < 1 || outputs == nullptr)
        return;
    // Re-entrant for the plug-in object, which already holds it; a try for any other caller.
    YHeldLock held(lock, 0);
    if (!held)
    {
        // The format may be changing under the lock meanwhile: only the channels the host's
        // arrays have in the old format and in the new one are written.
        const int32_t silent =
            std::clamp(YRelaxedLoad(busyChannelCount), 0, YEqualizerProcessor::MaxChannels);
        for (int32_t c = 0; c < silent; ++c)
        {
            if (outputs[c] != nullptr)
                YVecZero(outputs[c], count);
        }
        return;
    }
    ProcessHeld(inputs, outputs, count);
}

void YEqualizerAudioEffectPlugin::ProcessLocked(const YProcessingContext*, float** inputs,
                                                float** outputs, int32_t count)
{
    if (count < 1 || outputs == nullptr)
        return;
    ProcessHeld(inputs, outputs, count);
}

void YEqualizerAudioEffectPlugin::ProcessHeld(float** inputs, float** outputs, int32_t count)
{
    // Read under the lock: the format set with it is the one the processor has.
    const int32_t channels = std::clamp(channelCount, 0, YEqualizerProcessor::MaxChannels);
    const YPluginQueueState* state = parameters.queueState;
    const auto& settings = analyzer.GetSettings();
    const bool feed = (state != nullptr && YRelaxedLoad(state->editorOpen) != 0) ||
                      settings.enableWhenHidden.Load();
    const bool pre = settings.pre.Load();
    if (feed && pre)
        analyzer.Feed(inputs, count, channels);
    // The equalizer's lock is normally this one, held already: it need not be tried again.
    if (equalizer.processingLock == lock)
        equalizer.ProcessHeld(inputs, outputs, count, channels);
    else
        equalizer.Process(inputs, outputs, count, channels);
    if (feed && !pre)
        analyzer.Feed(outputs, count, channels);
}

void YEqualizerAudioEffectPlugin::ProcessUpdate()
{
    YRunGuarded("YEqualizerAudioEffectPlugin::ProcessUpdate",
                [&]
                {
                    try
                    {
                        if (analyzerEditor != nullptr &&
                            (analyzer.IsAppliedEnabled() || analyzer.IsAppliedSonogram()))
                            YInvalidateDisplay(analyzerEditor);
                    }
                    catch (const YException&)
                    {
                    }
                });
}

int32_t YEqualizerAudioEffectPlugin::GetLatency()
{
    return equalizer.GetLatency();
}

int32_t YEqualizerAudioEffectPlugin::GetTailSize()
{
    return equalizer.GetTailSize();
}

void YEqualizerAudioEffectPlugin::HandleRequest104(uint32_t count)
{
    YHeldLock held(lock, 0);
    if (held)
        analyzer.FeedSilence(static_cast<int32_t>(std::min<uint32_t>(count, INT32_MAX)));
}

YAudioEffectPlugin::UpsamplerFilters
YEqualizerAudioEffectPlugin::GetUpsamplerFilters(bool requested) const
{
    const int32_t mode = requested ? records[Mode].LoadEnumerationIndex() : equalizer.LoadMode();
    return mode == LinearPhaseMode ? UpsamplerFilters::EffectsOwn : UpsamplerFilters::MinimumPhase;
}

void YEqualizerAudioEffectPlugin::SetProcessingUpsampling(int32_t factor)
{
    equalizer.upsamplingFactor = factor;
}

int32_t YEqualizerAudioEffectPlugin::Randomize(double amount)
{
    const int32_t answer = YAudioEffectPlugin::Randomize(amount);
    RandomizeBands(amount);
    // The filters follow the new bands at once, not only at the next set-up.
    UpdateProcessing();
    return answer;
}

void YEqualizerAudioEffectPlugin::RandomizeBands(double amount)
{
    YSynchronizerLocker locked(equalizer.modelLock);
    for (int32_t i = 0; i < equalizer.bands.Count(); ++i)
    {
        YEqualizerBase::BandPoint& band = *equalizer.bands[i];
        band.x = std::clamp(band.x + Spread() * 3.0 * amount, YEqualizerBase::MinFrequencyLog,
                            YEqualizerBase::MaxFrequencyLog);
        band.y = std::clamp(band.y + Spread() * 24.0 * amount, -YEqualizerBase::MaxGain,
                            YEqualizerBase::MaxGain);
        band.q = std::clamp(band.q + Spread() * amount, 0.0, 1.0);
        if (amount + 1e-50 >= 0.5)
        {
            band.type = static_cast<int32_t>(Draw() % 9);
            band.enabled = (Draw() & 1) != 0;
        }
    }
    equalizer.NoteBandChange();
}

bool YEqualizerAudioEffectPlugin::SaveSettings(YXMLItem* node)
{
    if (node == nullptr)
        return false;
    const bool answer = YAudioEffectPlugin::SaveSettings(node);
    YPluginStoreContext context{1, node};
    equalizer.Store(context);
    {
        // Not the effect's lock, which would silence the blocks a save runs beside.
        YSynchronizerLocker state(stateLock);
        analyzer.Store(true, *node->GetOrAddSubItem("Analyzer"));
    }
    node->SetAttribute("halfgain", "0");
    return answer;
}

void YEqualizerAudioEffectPlugin::LoadLegacyBands(YXMLItem& node, YEqualizerBase::BandPoint* bands)
{
    if (!node.HasAttribute("parameterhighfreq"))
        return;
    struct Legacy
    {
        int32_t band;
        const char* shelf; // null for the middle band, always a peak
        int32_t shelfType;
        const char* frequency;
        const char* gain;
        const char* q;
    };
    const Legacy legacy[] = {
        {0, "parameterlowshelf", FilterType::LowShelf, "parameterlowfreq", "parameterlowgain",
         "parameterlowq"},
        {7, "parameterhighshelf", FilterType::HighShelf, "parameterhighfreq", "parameterhighgain",
         "parameterhighq"},
        {4, nullptr, FilterType::Peak, "parametermidfreq", "parametermiddlegain",
         "parametermiddleq"},
    };
    for (const Legacy& l : legacy)
    {
        YEqualizerBase::BandPoint& band = bands[l.band];
        band.type = FilterType::Peak;
        if (l.shelf != nullptr && YStringConversion::StringToInteger(
                                      node.GetAttribute(YString::FromAnsi(l.shelf), "0"), 10) != 0)
            band.type = l.shelfType;
        // The older form stored the frequency in Hz; the band holds its logarithm.
        const double hz = ReadDecimal(node, YString::FromAnsi(l.frequency), 1000.0);
        band.x = hz > 0 ? std::log10(hz) : YEqualizerBase::MinFrequencyLog;
        band.y = ReadDecimal(node, YString::FromAnsi(l.gain), 0.0);
        const double q = ReadDecimal(node, YString::FromAnsi(l.q), 1.0);
        band.q = std::pow((q - 10.0) * 0.10050251256281408, 4.0);
        band.enabled = true;
    }
}

bool YEqualizerAudioEffectPlugin::LoadSettings(YXMLItem* node)
{
    if (node == nullptr)
        return false;
    {
        YSynchronizerLocker locked(lock);
        {
            // The older forms complete the bands before the model takes them over.
            YPluginStoreContext context{0, node};
            equalizer.Store(context, [](YXMLItem& stored, YEqualizerBase::BandPoint* bands)
                            {
                                LoadLegacyBands(stored, bands);
                                const bool halfGains =
                                    YStringConversion::StringToInteger(
                                        stored.GetAttribute("halfgain", "1"), 10) != 0;
                                for (int32_t i = 0; i < YEqualizerBase::BandCount; ++i)
                                {
                                    if (halfGains)
                                        bands[i].y *= 2.0;
                                    // Doubled or older gains and Q settings stay within
                                    // what the bands hold.
                                    bands[i].Limit();
                                }
                            });
        }
        {
            YSynchronizerLocker state(stateLock);
            analyzer.Store(false, *node->GetOrAddSubItem("Analyzer"));
        }
        YAudioEffectPlugin::LoadSettings(node);
    }
    // The loaded analyzer settings take effect now, not only at the next set-up.
    CompleteProcessingSetUpUnlocked();
    // The band type buttons follow the loaded bands.
    YSynchronizerLocker locked(lock);
    YUpdateModelControls(equalizer.curveControl);
    return true;
}

extern "C" int64_t YEqualizerAudioEffectPluginInterface(void* instance, int64_t request,
                                                        YPluginRequestBlock* block)
{
    return YRunPluginInterface(
        "YEqualizerAudioEffectPluginInterface",
        []() -> YPlugin* { return new YEqualizerAudioEffectPlugin(); }, instance, request, block);
}
