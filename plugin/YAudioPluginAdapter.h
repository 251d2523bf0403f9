#pragma once

#include <cstdint>

#include "foundation/YSize.h"

// What the plug-in object asks of the host interface that drives it; the VST 2.4 and VST 3
// adapters implement it.
class YAudioPluginAdapter
{
public:
    virtual ~YAudioPluginAdapter() = default;

    // A parameter change made by the plug-in, for the host to record (normalised value).
    virtual void SendAutomation(int32_t index, double value) = 0;
    // The user's edit of the parameter begins and ends: the changes between are one edit.
    virtual void BeginEdit(int32_t index) = 0;
    virtual void EndEdit(int32_t index) = 0;
    virtual void SendBypassAutomation(bool bypass) = 0;
    // An outgoing MIDI message at the sample offset of the current block.
    virtual void GenerateMIDIEvent(int32_t offset, const uint8_t* message) = 0;
    // The latency changed; in host samples.
    virtual void ReportLatency(int32_t latency) = 0;
    // The plug-in asks for its editor at the size; true when the host applied it.
    virtual bool ChangeEditorSize(const YSize& size) = 0;
};
