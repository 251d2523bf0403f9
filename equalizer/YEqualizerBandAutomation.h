#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "equalizer/YEqualizerBase.h"
#include "plugin/YAudioPlugin.h"
#include "plugin/YAudioPluginAutomationAdapter.h"

// The model's 8 bands as 56 host parameters, 7 per band (enable, frequency, gain, Q, type,
// harmonics depth, harmonics spacing): local index i is parameter i % 7 of band i / 7.
class YEqualizerBandAutomation : public YAudioPlugin::AutomationAdapter
{
public:
    explicit YEqualizerBandAutomation(YEqualizerBase& model, YAudioPlugin* owner = nullptr);

    int32_t GetNumParameters() override { return YEqualizerBase::BandParameterCount; }
    // Stores v into the band; unless told not to, rebuilds the filters and queues an editor
    // update.
    void SetParameter(int32_t index, double v, bool noUpdate) override;
    double GetParameter(int32_t index) override;
    void GetParameters(const int32_t* indices, int32_t count, double* values) override;
    // "Equalizer band N - Gain N" and the like.
    YString GetParameterName(int32_t index) override;
    YString GetParameterID(int32_t index) override { return GetParameterName(index); }
    YString GetParameterValueName(int32_t index) override;
    YString GetParameterValueNameFrom01(int32_t index, double v) override;
    double ParseParameterValueName(int32_t index, const YString& text) override;
    // Frequency, gain, Q and the harmonics' depth and spacing.
    bool IsInterpolated(int32_t index) override;
    // While the processing ramps a parameter, its steps from that thread reach the filters
    // only (YEqualizerBase::SetBandRamp): the band keeps the value last written, so that the
    // editor, its reports to the host and the host's reads never see an older value, and a
    // write that comes during the ramp is not overwritten by its next step.
    void SetInterpolating(int32_t index, bool on) override;
    // Every step of a ramp, its end included, marks the filters for a rebuild at the
    // processing's next block (YEqualizerBase::SetBandRamp).
    bool RampStepsReachProcessing() override { return true; }
    uint64_t ValueChanges() override { return m_model.BandChanges(); }

    // Sends the parameters first..last of the band whose values moved since last sent.
    void SendChangedBandAutomation(int32_t band, int32_t first, int32_t last);
    // Brings the editor's band controls and curve up to date (nothing without the curve).
    void UpdateEditor() override;
    // The band window changed a band: sends its parameter (all 7 when parameter is -1) when
    // it moved, rebuilds the filters and repaints the curve. A band outside sends nothing.
    void OnBandChanged(int32_t band, int32_t parameter);

    // The current values become the last sent ones (the processing set-up does the same).
    void MarkAllSent();

private:
    // The band's text of parameter p at value v (a band gives the type's slope).
    YString ValueText(int32_t p, double v, const YEqualizerBase::BandPoint* band) const;
    YEqualizerBase::BandPoint* Band(int32_t index) const;

    // The last sent values are the model's, which the processing set-up marks as sent.
    YEqualizerBase& m_model;
    // The parameters being ramped, and the thread that ramps them.
    std::atomic<bool> m_ramping[YEqualizerBase::BandParameterCount] = {};
    std::atomic<std::thread::id> m_rampThread{};
};
