#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"

YAudioEffectPluginToAudioPluginAdapter::YAudioEffectPluginToAudioPluginAdapter()
{
    midiInput = true;
    for (int32_t i = 0; i < MultiParameterCount; ++i)
    {
        multiParameters[i].plugin = this;
        multiParameters[i].index = static_cast<uint32_t>(i);
    }
    for (YMIDIController& controller : controllers)
        controller.plugin = this;
    for (YNoteController& controller : noteControllers)
        controller.plugin = this;
    queueState.ResetFactors();
    queueState.version = StateVersion;
    queueState.editorMode = &editorMode;
}

YAudioEffectPluginToAudioPluginAdapter::~YAudioEffectPluginToAudioPluginAdapter() = default;

void YAudioEffectPluginToAudioPluginAdapter::Initialize(const YString&, const YString&,
                                                        YPluginInterfaceFunction, const YSize*)
{
}

void YAudioEffectPluginToAudioPluginAdapter::RegisterWithHost(YAudioEffectPluginHost*,
                                                              YAudioEffectPlugin*, int32_t)
{
}

YAudioEffectPluginToAudioPluginAdapter* YAudioEffectPluginToAudioPluginAdapter::FromHost(
    YPluginHost*) noexcept
{
    return nullptr;
}

void YAudioEffectPluginToAudioPluginAdapter::ActualiseAfterLoading() {}
void YAudioEffectPluginToAudioPluginAdapter::CreateAutomationAdapters() {}
void YAudioEffectPluginToAudioPluginAdapter::InitProcessing_LockedPart() {}
void YAudioEffectPluginToAudioPluginAdapter::InitProcessingGUI() {}
bool YAudioEffectPluginToAudioPluginAdapter::UpdateMaxBufferSize() { return true; }
void YAudioEffectPluginToAudioPluginAdapter::FinishProcessing(float**, int32_t) {}
bool YAudioEffectPluginToAudioPluginAdapter::GetPresetName(YXMLItem&, YString&) { return false; }
bool YAudioEffectPluginToAudioPluginAdapter::SavePreset(YXMLItem&, int32_t, YObject*, bool)
{
    return false;
}
bool YAudioEffectPluginToAudioPluginAdapter::LoadPreset(YXMLItem&) { return false; }
void YAudioEffectPluginToAudioPluginAdapter::InitProcessingActivePresets() {}
void YAudioEffectPluginToAudioPluginAdapter::InitProcessingActivePresetsGUI() {}
void YAudioEffectPluginToAudioPluginAdapter::BuildAutomationAdapters(YAudioEffectPluginHost*,
                                                                     YAudioEffectPlugin*,
                                                                     YParameterAdapterTable&,
                                                                     YObject**, const YString&)
{
}
void YAudioEffectPluginToAudioPluginAdapter::RebuildAfterParameterChange() {}
YAudioPlugin::AutomationAdapter* YAudioEffectPluginToAudioPluginAdapter::CreateCustomParameterAdapter(
    YPluginParameterRecord&, const YString&, uint32_t)
{
    return nullptr;
}
void YAudioEffectPluginToAudioPluginAdapter::StepPreset(int32_t) {}
void YAudioEffectPluginToAudioPluginAdapter::AdvanceMultiParameterRamp(YMultiParameter&, int32_t) {}
void YAudioEffectPluginToAudioPluginAdapter::PrepareForProcessing(float**, int32_t) {}
void YAudioEffectPluginToAudioPluginAdapter::SetEditorOpen(bool) {}
void YAudioEffectPluginToAudioPluginAdapter::ProcessNote(YMIDINoteEvent& event)
{
    YAudioPlugin::ProcessNote(event);
}
void YAudioEffectPluginToAudioPluginAdapter::ProcessAftertouch(int32_t offset, double time,
                                                               uint8_t channel, uint8_t note,
                                                               double value)
{
    YAudioPlugin::ProcessAftertouch(offset, time, channel, note, value);
}
void YAudioEffectPluginToAudioPluginAdapter::ProcessPitchBend(int32_t offset, double time,
                                                              uint8_t channel, double value)
{
    YAudioPlugin::ProcessPitchBend(offset, time, channel, value);
}
bool YAudioEffectPluginToAudioPluginAdapter::ProcessMIDIController(int32_t offset, double time,
                                                                   uint8_t channel,
                                                                   uint8_t controller,
                                                                   double value)
{
    return YAudioPlugin::ProcessMIDIController(offset, time, channel, controller, value);
}
void YAudioEffectPluginToAudioPluginAdapter::UpdateProcessing() {}
int32_t YAudioEffectPluginToAudioPluginAdapter::GetNumInputChannels() { return 1; }
int32_t YAudioEffectPluginToAudioPluginAdapter::GetNumProcessedChannels() { return 1; }
int32_t YAudioEffectPluginToAudioPluginAdapter::GetNumOutputChannels() { return 1; }
int32_t YAudioEffectPluginToAudioPluginAdapter::GetNumOutputChannelsAlways() { return 1; }
int32_t YAudioEffectPluginToAudioPluginAdapter::GetNumInputBuses() { return 1; }
void YAudioEffectPluginToAudioPluginAdapter::InvalidateEditor() {}
void YAudioEffectPluginToAudioPluginAdapter::InitProcessing() {}
int32_t YAudioEffectPluginToAudioPluginAdapter::GetProcessingLatency() { return 0; }
int32_t YAudioEffectPluginToAudioPluginAdapter::GetTailSize() { return -1; }
void YAudioEffectPluginToAudioPluginAdapter::Process(float**, float**, int32_t) {}
void YAudioEffectPluginToAudioPluginAdapter::ProcessUpdate() {}
void YAudioEffectPluginToAudioPluginAdapter::PrepareBlockProcessing(float**, float**, int32_t,
                                                                    bool)
{
}
void YAudioEffectPluginToAudioPluginAdapter::FinishBlockProcessing(float**, float**, int32_t, bool)
{
}
void YAudioEffectPluginToAudioPluginAdapter::PrepareForProcessingOnce(float**, float**, int32_t) {}
bool YAudioEffectPluginToAudioPluginAdapter::ApplyOutputGain(double) { return false; }
void YAudioEffectPluginToAudioPluginAdapter::CreateEditorContents() {}
void YAudioEffectPluginToAudioPluginAdapter::DestroyEditorContents() {}
void YAudioEffectPluginToAudioPluginAdapter::SendAutomation(int32_t index, double value)
{
    YAudioPlugin::SendAutomation(index, value);
}
bool YAudioEffectPluginToAudioPluginAdapter::MeterInvalidatorActive() const noexcept
{
    return false;
}
void YAudioEffectPluginToAudioPluginAdapter::InvalidateMeters() {}
void YAudioEffectPluginToAudioPluginAdapter::OnSetUp(const YOnNotifyParams&) {}
void YAudioEffectPluginToAudioPluginAdapter::OnPresetStep(const YOnItemParams<int32_t>&) {}
void YAudioEffectPluginToAudioPluginAdapter::SetUpPresetTriggers() {}
void YAudioEffectPluginToAudioPluginAdapter::CheckPresetTrigger(YPluginParameterRecord&, int32_t) {}
void YAudioEffectPluginToAudioPluginAdapter::CheckMultiParameterSwitch(YMultiParameter&) {}
