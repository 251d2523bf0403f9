#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/YMemoryBlock.h"
#include "foundation/YSynchronizer.h"
#include "hosts/YVstEffectBase.h"
#include "hosts/YVstEventBlock.h"
#include "plugin/YAudioPlugin.h"
#include "plugin/YAudioPluginAdapter.h"

namespace Vst2
{
// What a VST 2.4 host talks to: one adapter owns one plug-in object, turns the
// host's requests into the plug-in's operations and carries the plug-in's
// automation, MIDI and latency back to the host.
//
// Real time: after set-up the host's process calls, its events and its
// parameter changes allocate nothing and wait on no lock.
class YAudioPluginVSTAdapter final : public YVstEffectBase, public YAudioPluginAdapter
{
public:
    static constexpr VstInt32 UniqueID = FourCharacterCode("YAej");
    // Versions below this one get at most two channels per bus.
    static constexpr VstInt32 WideBusHostVersion = 2300;
    // Hosts below this one see at least two inputs.
    static constexpr VstInt32 TwoInputHostVersion = 100;

    // Takes the plug-in over (it must not be null). Counts itself among the
    // library's live adapters.
    YAudioPluginVSTAdapter(audioMasterCallback host, std::unique_ptr<YAudioPlugin> plugin);
    // The plug-in goes first, then the adapter counts itself out, which may
    // release the module: nothing of the plug-in outlives the module.
    ~YAudioPluginVSTAdapter() override;

    YAudioPlugin& GetPlugin() noexcept { return *m_plugin; }

    // The host's editor object: it shows the plug-in's editor window inside the host's
    // window. The window is made once and kept: closing hides it and takes it out of the
    // host's window.
    class YEditor
    {
    public:
        explicit YEditor(YAudioPluginVSTAdapter& adapter) noexcept : m_adapter(adapter) {}
        // Points the host at this editor's own rectangle of the window's size (sides below 5
        // pixels as 0, at most 32767); false when no editor can be made.
        bool getRect(ERect** rect);
        // The host's window is its X window id; false, with nothing shown, for none.
        bool open(void* window);
        void close();
        // The plug-in's update, then what waits for the GUI thread.
        void idle();
        bool onKeyDown(const VstKeyCode& key);
        bool onKeyUp(const VstKeyCode& key);

        // The host's window of the last open.
        void* systemWindow = nullptr;

    private:
        bool Key(const VstKeyCode& key, bool down);

        YAudioPluginVSTAdapter& m_adapter;
        ERect m_rect{};
    };
    YEditor& GetEditor() noexcept { return m_editor; }

    // The plug-in's side.
    void SendAutomation(int32_t index, double value) override;
    void BeginEdit(int32_t index) override;
    void EndEdit(int32_t index) override;
    void SendBypassAutomation(bool) override {}
    void GenerateMIDIEvent(int32_t offset, const uint8_t* message) override;
    void ReportLatency(int32_t latency) override;
    bool ChangeEditorSize(const YSize& size) override;

protected:
    void Resume() override;
    void SetSampleRate(float rate) override;
    void SetBlockSize(VstInt32 frames) override;
    void ProcessReplacing(float** inputs, float** outputs, VstInt32 frames) override;
    void Process(float** inputs, float** outputs, VstInt32 frames) override;
    void SetParameter(VstInt32 index, float value) override;
    float GetParameter(VstInt32 index) override;
    YString GetParameterLabel(VstInt32 index) override;
    YString GetParameterDisplay(VstInt32 index) override;
    YString GetParameterName(VstInt32 index) override;
    VstIntPtr GetChunk(void** data, bool isPreset) override;
    VstIntPtr SetChunk(void* data, VstIntPtr size, bool isPreset) override;
    void ProcessEvents(VstEvents& events) override;
    bool GetInputProperties(VstInt32 index, PinInfo& pin) override;
    bool GetOutputProperties(VstInt32 index, PinInfo& pin) override;
    bool SetSpeakerArrangement(VstSpeakerArrangement* input,
                               VstSpeakerArrangement* output) override;
    YString GetEffectName() override;
    YString GetVendorString() override;
    YString GetProductString() override;
    VstIntPtr CanDo(const char* text) override;
    bool EditGetRect(ERect** rect) override { return m_editor.getRect(rect); }
    bool EditOpen(void* window) override { return m_editor.open(window); }
    void EditClose() override { m_editor.close(); }
    void EditIdle() override { m_editor.idle(); }
    bool EditKey(const VstKeyCode& key, bool down) override
    {
        return down ? m_editor.onKeyDown(key) : m_editor.onKeyUp(key);
    }

private:
    // Channel counts, unique ID and flags from the host's version.
    void DecideChannels();
    // The plug-in's set-up, then its latency report when that changed.
    void SetUpProcessing();
    bool GetPinProperties(const YList<YString>& pins, VstInt32 index, PinInfo& pin) const;
    void PerformProcessing(float** inputs, float** outputs, VstInt32 frames, bool replacing);
    // The host's transport before a block.
    void PrepareProcessing();
    // Hands the block's outgoing MIDI events to the host after it.
    void SendOutgoingMIDIEvents();

    std::unique_ptr<YAudioPlugin> m_plugin;
    // The last saved state handed to each of the threads that asked lately: a host reads its
    // answer until the same thread asks again, while another of its threads may save.
    struct HandedChunk
    {
        std::thread::id thread;
        YSharedMemoryBlock bytes;
    };
    static constexpr int32_t HandedChunkSlots = 4;
    YLock m_chunkLock;
    // The names handed to the host and the identifiers they were made from, made again when
    // an identifier changes.
    YLock m_namesLock;
    std::vector<YString> m_parameterIDs;
    std::vector<YString> m_parameterNames;
    HandedChunk m_handedChunks[HandedChunkSlots];
    int32_t m_nextChunkSlot = 0;
    double m_lastPosition = 0.0;
    // Events the plug-in makes on the processing thread go straight into the
    // block sent after it; other threads queue theirs under the lock, and the
    // audio thread only tries it (what it cannot take goes with a later block).
    std::atomic<std::thread::id> m_processingThread{};
    YVstEventBlock m_blockEvents;
    YLock m_eventLock;
    YVstEventBlock m_queuedEvents;
    // Set under the lock when events are queued, so that the audio thread tries the lock only
    // then (an event queued as it looks goes with a later block, as with a busy lock).
    std::atomic<bool> m_eventsQueued{false};
    // The host hears of latency changes only once it holds the record.
    bool m_constructed = false;
    YEditor m_editor{*this};
};
} // namespace Vst2
