#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/YEventTarget.h"
#include "foundation/YString.h"
#include "plugin/YAudioPlugin.h"
#include "plugin/YAudioPluginAutomation.h"

// A run of host parameters: local index 0 is host index firstIndex. Derived adapters present
// effect records, bands, multiparameters and controllers; the base answers neutral values,
// also for a local index outside its run.
class YAudioPlugin::AutomationAdapter : public YAudioPluginAutomation<YEventTarget>
{
public:
    explicit AutomationAdapter(YAudioPlugin* owner = nullptr, int32_t count = 0)
        : parameterCount(count), plugin(owner)
    {
    }
    ~AutomationAdapter() override = default;

    YString GetParameterGroupPath(int32_t index) override;

    virtual void ConnectToModel() {}
    // Connects the change events of the editor's controls of this adapter to it, once the
    // editor has been built; nothing for plain parameters.
    virtual void ConnectEditorEvents() {}
    // Brings the editor's controls of this adapter up to date; on the GUI thread.
    virtual void UpdateEditor() {}
    virtual bool IsRandomizable() { return true; }
    // Every parameter gets a draw of the process-wide generator: a full amount (1 and above)
    // sets it to the draw, a smaller one moves it by up to the amount either way, within 0..1.
    virtual void Randomize(double amount);
    // A count that moves whenever a value of the adapter may have changed, read on the audio
    // thread, so that the per-block look for interpolated changes can pass over adapters
    // whose values stayed. An adapter that cannot tell answers a new count at every call.
    virtual uint64_t ValueChanges() { return ++m_unknownChanges; }
    // Whether the steps of a ramp (SetInterpolating, and the quiet writes of its values and of
    // its end) bring the processing up to date by themselves, so that the interpolation needs
    // no UpdateProcessing after them. The base answers no.
    virtual bool RampStepsReachProcessing() { return false; }
    // GetParameter of count local indices in one call, for the per-block look at the
    // interpolated parameters.
    virtual void GetParameters(const int32_t* locals, int32_t count, double* values)
    {
        for (int32_t i = 0; i < count; ++i)
            values[i] = GetParameter(locals[i]);
    }

    // Automation to the host through the plug-in (nothing without one). SendAutomation sends
    // the plug-in's current value of the parameter.
    void SendAutomation(int32_t local);
    void SendAutomationValue(int32_t local, double value);
    // Sends a value 1e-10 off first, so that hosts that skip a repeated value still see a
    // change.
    void SendAutomationValueWithChange(int32_t local, double value);
    void SendAllAutomation();

    int32_t parameterCount = 0;
    int32_t firstIndex = 0; // set by RebuildParameterIndex
    bool owned = true;      // the plug-in deletes the adapter when it removes it
    bool temporary = false; // made for an open editor: not exposed to the host
    YAudioPlugin* plugin = nullptr;
    YString caption;   // the first part of the parameters' identifiers
    YString groupPath; // answered by GetParameterGroupPath
    uint32_t sortKey = 0;

private:
    friend class YAudioPlugin;
    // Set by NeedUpdateEditor, taken by RunPendingEditorUpdates.
    std::atomic<bool> m_editorUpdatePending{false};
    uint64_t m_unknownChanges = 0;
};
