#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "foundation/YString.h"
#include "platform/YVst2.h"

namespace Vst2
{
// The host-facing half of a VST 2.4 effect: the AEffect record the host sees, the
// entries that lead from it into virtual operations, the answers an effect gives
// when it has nothing of its own to say, and the calls back to the host. Every
// entry runs guarded and checks the host's pointers and sizes before use.
class YVstEffectBase
{
public:
    // Host text buffers: names and values of parameters, the effect name, the
    // maker and product, and pin labels (with their terminating zero).
    static constexpr size_t ParameterTextSize = 25;
    static constexpr size_t EffectNameSize = 32;
    static constexpr size_t VendorTextSize = 64;
    static constexpr size_t PinLabelSize = 64;
    static constexpr size_t PinShortLabelSize = 8;

    static_assert(PinLabelSize == sizeof(VstPinProperties::label));
    static_assert(PinShortLabelSize == sizeof(VstPinProperties::shortLabel));

    // The largest saved state taken from a host, in (compressed) bytes.
    static constexpr VstIntPtr MaximumChunkSize = VstIntPtr(16) << 20;

    static constexpr float DefaultSampleRate = 44100.0f;
    static constexpr VstInt32 DefaultBlockSize = 1024;

    // Without a host callback the record keeps its defaults: 1 input, 2 outputs,
    // the unique ID 'NoEf'.
    YVstEffectBase(audioMasterCallback host, VstInt32 numPrograms, VstInt32 numParams);
    virtual ~YVstEffectBase();
    YVstEffectBase(const YVstEffectBase&) = delete;
    YVstEffectBase& operator=(const YVstEffectBase&) = delete;

    AEffect* GetAEffect() noexcept { return &m_effect; }
    static YVstEffectBase* FromAEffect(AEffect* effect) noexcept;

    // Answers one dispatcher request; the host's entry calls it guarded.
    VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

    float GetSampleRate() const noexcept { return m_sampleRate; }
    VstInt32 GetBlockSize() const noexcept { return m_blockSize; }

    // Copies text into a host buffer of size bytes as UTF-8, cut at a character
    // boundary and always terminated.
    static void CopyText(char* buffer, size_t size, const YString& text);
    // The UTF-8 bytes CopyText writes for text into a buffer of size bytes, without the zero.
    static std::string CutText(const YString& text, size_t size);

    // The parameter names as a host is to be given them: each as it is where its first 24
    // bytes are its own; where another name starts with the same 24, without its caption (the
    // text up to the first " - "), or else with the caption's words shortened to their first
    // characters, whichever first gives a text no other parameter shows. Hosts that restore a
    // parameter by its name would otherwise give one value to all parameters of a shared name.
    static std::vector<YString> DistinctParameterNames(const std::vector<YString>& names);

protected:
    virtual void Open() {}
    virtual void Resume() {}
    virtual void Suspend() {}
    // The rate is stored before this is called.
    virtual void SetSampleRate(float) {}
    virtual void SetBlockSize(VstInt32) {}
    // Called with more than 0 frames only.
    virtual void ProcessReplacing(float**, float**, VstInt32) {}
    // The accumulating process of old hosts.
    virtual void Process(float**, float**, VstInt32) {}
    virtual void SetParameter(VstInt32, float) {}
    virtual float GetParameter(VstInt32) { return 0.0f; }
    // Called for indices below numParams only.
    virtual YString GetParameterLabel(VstInt32) { return YString(); }
    virtual YString GetParameterDisplay(VstInt32) { return YString(); }
    virtual YString GetParameterName(VstInt32) { return YString(); }
    // Sets data to the saved state and answers its size; 0 when there is none.
    virtual VstIntPtr GetChunk(void**, bool) { return 0; }
    // Called with data and a size from 1 to MaximumChunkSize only; answers 1 when
    // the state was taken.
    virtual VstIntPtr SetChunk(void*, VstIntPtr, bool) { return 0; }
    // Called with a block whose count is not negative; entries may still be null.
    virtual void ProcessEvents(VstEvents&) {}
    // What the effect says of a pin; the label also gives the short label.
    struct PinInfo
    {
        YString label;
        VstInt32 flags = 0;
        VstInt32 arrangementType = kSpeakerArrMono;
    };
    virtual bool GetInputProperties(VstInt32, PinInfo&) { return false; }
    virtual bool GetOutputProperties(VstInt32, PinInfo&) { return false; }
    // Either arrangement may be null.
    virtual bool SetSpeakerArrangement(VstSpeakerArrangement*, VstSpeakerArrangement*)
    {
        return false;
    }
    virtual YString GetEffectName() { return YString(); }
    virtual YString GetVendorString() { return YString(); }
    virtual YString GetProductString() { return YString(); }
    virtual VstInt32 GetVendorVersion() { return 1; }
    // 1 yes, -1 no, 0 unknown; text is never null.
    virtual VstIntPtr CanDo(const char*) { return 0; }
    // The editor: its rectangle (the host's pointer is set, null without one), opening in the
    // host's window (the X window id), closing, the host's idle call and its keys (true when
    // the editor used the key).
    virtual bool EditGetRect(ERect** rect)
    {
        *rect = nullptr;
        return false;
    }
    virtual bool EditOpen(void*) { return false; }
    virtual void EditClose() {}
    virtual void EditIdle() {}
    virtual bool EditKey(const VstKeyCode&, bool) { return false; }

    // Calls to the host; each answers 0 without a host callback.
    VstIntPtr CallHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f);
    // The host's version, 1 when it answers 0.
    VstInt32 GetHostVersion();
    // Tells the host of a parameter change the effect made itself; the effect's
    // own SetParameter is not called back.
    void SendAutomation(VstInt32 index, float value);
    // The host's transport for the fields in mask, or null.
    VstTimeInfo* GetTimeInfo(VstInt32 mask);
    void SetInitialDelay(VstInt32 frames) noexcept { m_effect.initialDelay = frames; }
    // Asks the host to read the record's latency and channel counts again.
    bool IOChanged();
    bool SizeWindow(VstInt32 width, VstInt32 height);
    void WantEvents(VstInt32 filter = 1);

    AEffect m_effect;
    audioMasterCallback m_host;

private:
    static VstIntPtr DispatcherEntry(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                     VstIntPtr value, void* ptr, float opt);
    static void ProcessEntry(AEffect* effect, float** inputs, float** outputs, VstInt32 frames);
    static void ProcessReplacingEntry(AEffect* effect, float** inputs, float** outputs,
                                      VstInt32 frames);
    static void SetParameterEntry(AEffect* effect, VstInt32 index, float value);
    static float GetParameterEntry(AEffect* effect, VstInt32 index);

    VstIntPtr ParameterText(VstInt32 opcode, VstInt32 index, char* text);
    VstIntPtr PinProperties(bool input, VstInt32 index, VstPinProperties* properties);

    float m_sampleRate = DefaultSampleRate;
    VstInt32 m_blockSize = DefaultBlockSize;
};
} // namespace Vst2
