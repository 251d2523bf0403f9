// A VST 2.4 host of any habits: each input opens one instance of the product's plug-in and
// drives it through its record with the calls the input spells, in any order and with any
// arguments a host can pass (set-up, suspend and resume in any order, blocks of any length
// over buffers of any shape, absurd rates and block sizes, hostile parameter values, states
// saved, damaged and foreign, events of odd sizes and times, the editor without a window),
// then closes it. After each call: the outputs of a block are finite and every output given
// is written, parameters read back in [0, 1], the plug-in automates the host with values in
// [0, 1] only, and a call the plug-in refuses leaves its parameters as they were.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "hosts/YVstAudioPluginAdapter.h"
#include "hosts/YVstPluginMain.h"
#include "platform/YVst2.h"
#include "tests/fuzz/support/YFuzzCheck.h"
#include "tests/fuzz/support/YFuzzHostCalls.h"

using namespace Vst2;

namespace
{
// The host's side: its version, its transport, and what the plug-in tells it.
struct Host
{
    VstIntPtr version = 2400;
    VstTimeInfo time{};
    bool giveTime = true;
    VstInt32 numParams = 0;
};
Host s_host;

VstIntPtr HostCallback(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void* ptr, float opt)
{
    switch (opcode)
    {
    case audioMasterVersion:
        return s_host.version;
    case audioMasterAutomate:
        Y_FUZZ_CHECK_TEXT(index >= 0 && index < s_host.numParams,
                          ("automation of parameter " + std::to_string(index)).c_str());
        Y_FUZZ_CHECK_TEXT(opt >= 0.0f && opt <= 1.0f,
                          ("parameter " + std::to_string(index) + " automated to " +
                           std::to_string(opt))
                              .c_str());
        return 0;
    case audioMasterGetTime:
        return s_host.giveTime ? reinterpret_cast<VstIntPtr>(&s_host.time) : 0;
    case audioMasterProcessEvents:
    {
        const auto* events = static_cast<const VstEvents*>(ptr);
        Y_FUZZ_CHECK(events != nullptr && events->numEvents > 0);
        YForEachMidiEvent(*events, [](const VstMidiEvent& event)
                          { Y_FUZZ_CHECK(event.byteSize == sizeof(VstMidiEvent)); });
        return 1;
    }
    case audioMasterIOChanged:
    case audioMasterSizeWindow:
        return 1;
    default:
        return 0;
    }
}

// A transport as hosts report it, sound or not.
void ChooseTime(YFuzzInput& input)
{
    VstTimeInfo& time = s_host.time;
    const double odd[] = {0.0, -1.0, 1e300, std::nan(""), std::numeric_limits<double>::infinity(),
                          4.0, 120.0, -1e9};
    time = VstTimeInfo{};
    time.sampleRate = YFuzzSampleRate(input);
    time.ppqPos = odd[input.TakeByte() % std::size(odd)];
    time.tempo = odd[input.TakeByte() % std::size(odd)];
    time.barStartPos = odd[input.TakeByte() % std::size(odd)];
    time.cycleStartPos = odd[input.TakeByte() % std::size(odd)];
    time.cycleEndPos = odd[input.TakeByte() % std::size(odd)];
    const VstInt32 signatures[] = {4, 0, -1, 3, 1 << 30, 7, 8, 16};
    time.timeSigNumerator = signatures[input.TakeByte() % std::size(signatures)];
    time.timeSigDenominator = signatures[input.TakeByte() % std::size(signatures)];
    time.flags = static_cast<VstInt32>(input.TakeByte()) << 8 | input.TakeByte();
    s_host.giveTime = input.TakeByte() % 4 != 0;
}

// MIDI events in a block of the host's, the count said and the one given apart.
struct EventBlock
{
    static constexpr int32_t Capacity = 16;
    VstInt32 numEvents = 0;
    VstIntPtr reserved = 0;
    VstEvent* events[Capacity] = {};
    VstMidiEvent midi[Capacity] = {};
};

class Instance
{
public:
    explicit Instance(YFuzzInput& input)
    {
        const VstIntPtr versions[] = {2400, 2300, 2200, 1, 99, 100, 0, 2500};
        s_host.version = versions[input.TakeByte() % std::size(versions)];
        s_host.giveTime = true;
        s_host.time = VstTimeInfo{};
        YAudioPluginVSTAdapter* adapter = YCreateVSTPlugin(&HostCallback);
        Y_FUZZ_CHECK(adapter != nullptr);
        m_effect = adapter->GetAEffect();
        s_host.numParams = m_effect->numParams;
    }
    ~Instance() { Dispatch(effClose); }

    VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f)
    {
        return m_effect->dispatcher(m_effect, opcode, index, value, ptr, opt);
    }

    std::vector<float> Parameters()
    {
        std::vector<float> values;
        for (VstInt32 index = 0; index < m_effect->numParams; ++index)
            values.push_back(m_effect->getParameter(m_effect, index));
        return values;
    }
    void CheckParameters(const char* where)
    {
        const std::vector<float> values = Parameters();
        for (size_t i = 0; i < values.size(); ++i)
            Y_FUZZ_CHECK_TEXT(values[i] >= 0.0f && values[i] <= 1.0f,
                              (std::string(where) + ": parameter " + std::to_string(i) + " is " +
                               std::to_string(values[i]))
                                  .c_str());
    }
    std::vector<uint8_t> Chunk()
    {
        void* data = nullptr;
        const VstIntPtr size = Dispatch(effGetChunk, 0, 0, &data);
        Y_FUZZ_CHECK(size >= 0);
        if (size == 0)
            return {};
        Y_FUZZ_CHECK(data != nullptr);
        return {static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size};
    }
    // A state taken, or refused with every parameter kept.
    bool Load(std::vector<uint8_t> bytes)
    {
        const std::vector<float> before = Parameters();
        const VstIntPtr answer = Dispatch(effSetChunk, 0, static_cast<VstIntPtr>(bytes.size()),
                                          bytes.empty() ? nullptr : bytes.data());
        Y_FUZZ_CHECK(answer == 0 || answer == 1);
        if (answer == 0)
        {
            const std::vector<float> after = Parameters();
            Y_FUZZ_CHECK(after.size() == before.size());
            for (size_t i = 0; i < after.size(); ++i)
                Y_FUZZ_CHECK_TEXT(after[i] == before[i] ||
                                      (std::isnan(after[i]) && std::isnan(before[i])),
                                  ("a refused state changed parameter " + std::to_string(i))
                                      .c_str());
        }
        CheckParameters("state");
        return answer == 1;
    }

    void Block(YFuzzInput& input)
    {
        const bool replacing = input.TakeByte() % 4 != 0;
        const auto shape =
            static_cast<YFuzzAudio::Shape>(input.TakeByte() % YFuzzAudio::ShapeCount);
        const int32_t frames = YFuzzFrames(input);
        const int32_t passed =
            m_audio.Prepare(m_effect->numInputs, m_effect->numOutputs, frames, shape, replacing);
        const VstInt32 count = frames < 0 ? frames : passed;
        // A host without an output array is no host that can hear anything: only survived.
        float** outputs = input.TakeByte() % 16 == 0 ? nullptr : m_audio.Outputs();
        if (replacing)
            m_effect->processReplacing(m_effect, m_audio.Inputs(), outputs, count);
        else
            m_effect->process(m_effect, m_audio.Inputs(), outputs, count);
        if (outputs != nullptr && count > 0)
            m_audio.CheckOutputs(replacing ? "processReplacing" : "process", 0,
                                 std::min(m_writtenOutputs, m_effect->numOutputs));
    }

    void Events(YFuzzInput& input)
    {
        EventBlock block;
        const int32_t given = input.TakeByte() % (EventBlock::Capacity + 1);
        for (int32_t i = 0; i < given; ++i)
        {
            VstMidiEvent& event = block.midi[i];
            const VstInt32 types[] = {kVstMidiType, kVstSysExType, 0, -1};
            event.type = types[input.TakeByte() % std::size(types)];
            const VstInt32 sizes[] = {sizeof(VstMidiEvent), 0, -1, 8, 1 << 20};
            event.byteSize = sizes[input.TakeByte() % std::size(sizes)];
            const VstInt32 offsets[] = {0, 1, 63, -1, 4096, 1 << 30, -(1 << 30), 17};
            event.deltaFrames = offsets[input.TakeByte() % std::size(offsets)];
            for (char& byte : event.midiData)
                byte = static_cast<char>(input.TakeByte());
            block.events[i] =
                input.TakeByte() % 8 == 0 ? nullptr : reinterpret_cast<VstEvent*>(&event);
        }
        // The count said may be below what is given, or negative; never above, as a host that
        // says more than it gives hands over memory that is not there.
        const uint8_t said = input.TakeByte();
        block.numEvents = said % 8 == 0 ? -static_cast<VstInt32>(said) : given - (said % 3 == 0);
        if (block.numEvents > given)
            block.numEvents = given;
        const bool none = input.TakeByte() % 8 == 0;
        Y_FUZZ_CHECK(Dispatch(effProcessEvents, 0, 0, none ? nullptr : &block) == 1);
    }

    void Call(YFuzzInput& input)
    {
        const uint8_t call = input.TakeByte();
        YFuzzTraceCall(call);
        const VstInt32 numParams = m_effect->numParams;
        switch (call % 24)
        {
        case 0:
            Dispatch(effOpen);
            break;
        case 1:
            Dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(YFuzzSampleRate(input)));
            break;
        case 2:
            Dispatch(effSetBlockSize, 0, YFuzzAnnouncedBlock(input));
            break;
        case 3:
            Dispatch(effMainsChanged, 0, input.TakeByte() % 2);
            break;
        case 4:
        case 5:
        case 6:
            Block(input);
            break;
        case 7:
        {
            // NaN changes nothing.
            const VstInt32 index = YFuzzIndex(input, numParams);
            const float before = m_effect->getParameter(m_effect, index);
            const float set = static_cast<float>(YFuzzNormalized(input));
            m_effect->setParameter(m_effect, index, set);
            if (index >= 0 && index < numParams)
            {
                const float value = m_effect->getParameter(m_effect, index);
                Y_FUZZ_CHECK_TEXT(value >= 0.0f && value <= 1.0f,
                                  ("parameter " + std::to_string(index) + " reads " +
                                   std::to_string(value))
                                      .c_str());
                if (std::isnan(set))
                    Y_FUZZ_CHECK(value == before);
            }
            else
            {
                Y_FUZZ_CHECK(m_effect->getParameter(m_effect, index) == 0.0f);
            }
            break;
        }
        case 8:
        {
            // Texts of parameters into the host's buffer of 25 bytes, or none.
            char text[YVstEffectBase::ParameterTextSize + 1];
            text[YVstEffectBase::ParameterTextSize] = 'x';
            const VstInt32 opcodes[] = {effGetParamLabel, effGetParamDisplay, effGetParamName};
            const bool none = input.TakeByte() % 8 == 0;
            Dispatch(opcodes[input.TakeByte() % 3], YFuzzIndex(input, numParams), 0,
                     none ? nullptr : text);
            Y_FUZZ_CHECK(text[YVstEffectBase::ParameterTextSize] == 'x');
            break;
        }
        case 9:
        {
            // Programs: the plug-in has none of the host's kind, at any index.
            char name[64] = "untouched";
            Dispatch(effSetProgram, 0, YFuzzIndex(input, 1));
            Y_FUZZ_CHECK(Dispatch(effGetProgram) == 0);
            Dispatch(effGetProgramNameIndexed, YFuzzIndex(input, 1), 0, name);
            Dispatch(effGetProgramName, 0, 0, input.TakeByte() % 2 ? name : nullptr);
            Dispatch(effSetProgramName, 0, 0, input.TakeByte() % 2 ? name : nullptr);
            break;
        }
        case 10:
            // A state saves the same again once loaded.
            m_saved = Chunk();
            if (!m_saved.empty())
            {
                Y_FUZZ_CHECK(Load(m_saved));
                Y_FUZZ_CHECK(Chunk() == m_saved);
            }
            // Some hosts hand the plug-in's own buffer straight back.
            if (input.TakeByte() % 2 == 0)
            {
                void* own = nullptr;
                const VstIntPtr size = Dispatch(effGetChunk, 0, 0, &own);
                if (size > 0)
                    Y_FUZZ_CHECK(Dispatch(effSetChunk, 0, size, own) == 1);
            }
            break;
        case 11:
            if (!m_saved.empty())
                Load(YFuzzDamagedState(m_saved, input));
            break;
        case 12:
            Load(YFuzzBytes(input));
            break;
        case 13:
            if (!m_saved.empty())
                Load(YFuzzOlderState(m_saved));
            break;
        case 14:
        {
            // A chunk pointer but sizes no chunk has.
            uint8_t byte = 0x78;
            const VstIntPtr sizes[] = {0, -1, YVstEffectBase::MaximumChunkSize + 1};
            Y_FUZZ_CHECK(Dispatch(effSetChunk, 0, sizes[input.TakeByte() % 3], &byte) == 0);
            Y_FUZZ_CHECK(Dispatch(effGetChunk) == 0);
            break;
        }
        case 15:
            Events(input);
            break;
        case 16:
        {
            // Pins at any index, into a record or none.
            VstPinProperties pin{};
            const bool none = input.TakeByte() % 8 == 0;
            const VstInt32 opcode =
                input.TakeByte() % 2 ? effGetInputProperties : effGetOutputProperties;
            const VstInt32 pins =
                opcode == effGetInputProperties ? m_effect->numInputs : m_effect->numOutputs;
            const VstIntPtr answer =
                Dispatch(opcode, YFuzzIndex(input, pins), 0, none ? nullptr : &pin);
            Y_FUZZ_CHECK(answer == 0 || answer == 1);
            break;
        }
        case 17:
        {
            // Arrangements of any count and type, either side missing.
            const VstInt32 counts[] = {1, 2, 0, -1, 8, 3, 1 << 30, -(1 << 30)};
            VstSpeakerArrangement in{static_cast<VstInt32>(input.TakeByte()) - 1,
                                     counts[input.TakeByte() % std::size(counts)]};
            VstSpeakerArrangement out{static_cast<VstInt32>(input.TakeByte()) - 1,
                                      counts[input.TakeByte() % std::size(counts)]};
            const uint8_t which = input.TakeByte();
            const VstIntPtr answer =
                Dispatch(effSetSpeakerArrangement, 0,
                         which & 1 ? reinterpret_cast<VstIntPtr>(&in) : 0,
                         which & 2 ? &out : nullptr);
            Y_FUZZ_CHECK(answer == 0 || answer == 1);
            // The channels of a taken output arrangement (one without it) are the plug-in's to
            // write; the host's others stay as they were.
            if (answer == 1)
                m_writtenOutputs = which & 2 ? std::clamp(out.numChannels, 1, m_effect->numOutputs)
                                             : 1;
            VstSpeakerArrangement* got[2] = {&in, &out};
            Dispatch(effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&got[0]), &got[1]);
            break;
        }
        case 18:
        {
            ERect* rect = nullptr;
            const bool none = input.TakeByte() % 4 == 0;
            const VstIntPtr answer = Dispatch(effEditGetRect, 0, 0, none ? nullptr : &rect);
            Y_FUZZ_CHECK((answer == 1) == (rect != nullptr));
            if (rect != nullptr)
                Y_FUZZ_CHECK(rect->right >= rect->left && rect->bottom >= rect->top);
            break;
        }
        case 19:
        {
            // No host window: the editor is refused and not shown.
            Y_FUZZ_CHECK(Dispatch(effEditOpen) == 0);
            break;
        }
        case 20:
            Dispatch(input.TakeByte() % 2 ? effEditClose : effEditIdle);
            break;
        case 21:
        {
            const float modifiers[] = {0.0f, 1.0f, 255.0f, 256.0f, -1.0f, std::nanf(""), 1e30f};
            Dispatch(input.TakeByte() % 2 ? effEditKeyDown : effEditKeyUp,
                     static_cast<VstInt32>(input.TakeByte()) - 1, input.TakeByte(), nullptr,
                     modifiers[input.TakeByte() % std::size(modifiers)]);
            break;
        }
        case 22:
        {
            // Names and questions into buffers of the sizes the interface gives, or none.
            char text[YVstEffectBase::VendorTextSize + 1];
            text[YVstEffectBase::VendorTextSize] = 'x';
            const bool none = input.TakeByte() % 8 == 0;
            const VstInt32 opcodes[] = {effGetEffectName, effGetVendorString, effGetProductString,
                                        effCanDo,         effGetTailSize,     effGetVstVersion,
                                        effGetPlugCategory, effCanBeAutomated, effStartProcess,
                                        effStopProcess,   effSetBypass,       effVendorSpecific,
                                        effString2Parameter, effSetProcessPrecision,
                                        effGetParameterProperties, effShellGetNextPlugin};
            const VstInt32 opcode = opcodes[input.TakeByte() % std::size(opcodes)];
            if (opcode == effCanDo || opcode == effString2Parameter)
                std::strcpy(text, input.TakeByte() % 2 ? "receiveVstMidiEvent" : "0.5");
            Dispatch(opcode, YFuzzIndex(input, numParams), input.TakeByte(),
                     none ? nullptr : text, static_cast<float>(YFuzzNormalized(input)));
            Y_FUZZ_CHECK(text[YVstEffectBase::VendorTextSize] == 'x');
            break;
        }
        default:
            ChooseTime(input);
            break;
        }
        CheckParameters("after a call");
        Y_FUZZ_CHECK(m_effect->initialDelay >= 0);
    }

private:
    AEffect* m_effect = nullptr;
    YFuzzAudio m_audio;
    VstInt32 m_writtenOutputs = 1 << 30;
    std::vector<uint8_t> m_saved;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return YFuzzRunHostCalls<Instance>("fuzz_YVst2CallsFuzz", data, size);
}
