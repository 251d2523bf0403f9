// A host of the product's own effect interface, of any habits: each input makes one effect
// through the interface function and sends it the requests the input spells, in any order and
// with any arguments a host can pass (formats of any channel count and rate, blocks of any
// length over buffers of any shape, records written with any value before their change is
// told, settings saved and loaded back damaged or as no settings at all, randomising by any
// amount, the editor's contents without a place, request numbers the interface does not
// have), then deletes it. After each request: a block's outputs are finite and every channel
// of the format is written, the effect asks its host only what the interface knows, and the
// records of a loaded or randomised effect are in their ranges.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "equalizer/YEqualizerAudioEffectPlugin.h"
#include "equalizer/YEqualizerProcessor.h"
#include "plugin/YPluginHost.h"
#include "plugin/YPluginParameterBlock.h"
#include "plugin/YPluginParameterRecord.h"
#include "services/YXMLItem.h"
#include "tests/fuzz/support/YFuzzCheck.h"
#include "tests/fuzz/support/YFuzzHostCalls.h"

namespace
{
// The host's callback: the effect's requests are those of the interface.
int64_t HostCallback(void*, int64_t request, YPluginRequestBlock* block)
{
    Y_FUZZ_CHECK_TEXT(request >= 0 && request <= 7,
                      ("the effect asked its host " + std::to_string(request)).c_str());
    Y_FUZZ_CHECK(block != nullptr);
    return 0;
}

// Every floating record finite and inside its range, every enumeration on an item; but for the
// records the host wrote beyond their ranges, which are the host's to mend.
void CheckRecords(const YPluginParameterBlock& block, const std::vector<bool>& beyond,
                  const char* where)
{
    for (int32_t i = 0; i < block.recordCount; ++i)
    {
        const YPluginParameterRecord& record = block.records[i];
        if (beyond[static_cast<size_t>(i)])
            continue;
        if (record.GetType() == YPluginParameterType::Float)
        {
            const YPluginFloatValue& v = record.floating;
            Y_FUZZ_CHECK_TEXT(v.value >= v.minimum && v.value <= v.maximum,
                              (std::string(where) + ": record " + std::to_string(i) + " is " +
                               std::to_string(v.value))
                                  .c_str());
        }
        else if (record.GetType() == YPluginParameterType::Enumeration)
        {
            const YPluginEnumerationValue& v = record.enumeration;
            Y_FUZZ_CHECK_TEXT(v.valueIndex >= 0 && v.valueIndex < v.itemCount,
                              (std::string(where) + ": record " + std::to_string(i) + " is item " +
                               std::to_string(v.valueIndex))
                                  .c_str());
        }
    }
}

class Instance
{
public:
    explicit Instance(YFuzzInput& input)
    {
        YPluginRequestBlock block;
        const bool callback = input.TakeByte() % 4 != 0;
        block.entries[0] = {YPluginRequestEntry::Value, 0, 0};
        block.entries[1] = {YPluginRequestEntry::Value, 0,
                            callback ? reinterpret_cast<uint64_t>(&HostCallback) : 0};
        m_effect = reinterpret_cast<void*>(YEqualizerAudioEffectPluginInterface(nullptr, 0, &block));
        Y_FUZZ_CHECK(m_effect != nullptr);
        m_parameters = reinterpret_cast<YPluginParameterBlock*>(Request(2));
        Y_FUZZ_CHECK(m_parameters != nullptr);
        m_beyond.assign(static_cast<size_t>(m_parameters->recordCount), false);
    }
    ~Instance() { Y_FUZZ_CHECK(Request(1) == 0); }

    int64_t Request(int64_t request, uint64_t first = 0, uint64_t second = 0, uint64_t third = 0,
                    uint64_t fourth = 0)
    {
        YPluginRequestBlock block;
        const uint64_t values[4] = {first, second, third, fourth};
        for (int i = 0; i < 4; ++i)
            block.entries[i] = {YPluginRequestEntry::Value, 0, values[i]};
        return YEqualizerAudioEffectPluginInterface(m_effect, request, &block);
    }
    template <typename T> static uint64_t Address(T* pointer)
    {
        return reinterpret_cast<uint64_t>(pointer);
    }

    void Format(YFuzzInput& input)
    {
        const int64_t channels[] = {2, 1, 0, -1, 8, 9, 1000, 0x100000002, INT32_MIN, 6};
        const int64_t count = channels[input.TakeByte() % std::size(channels)];
        double rate = YFuzzSampleRate(input);
        const bool none = input.TakeByte() % 8 == 0;
        const int64_t answer =
            Request(100, static_cast<uint64_t>(count), none ? 0 : Address(&rate));
        Y_FUZZ_CHECK(answer == (none ? -1 : 0));
        if (!none)
            m_channels = std::clamp<int32_t>(static_cast<int32_t>(count), 0,
                                             YEqualizerProcessor::MaxChannels);
    }
    void Block(YFuzzInput& input)
    {
        constexpr int32_t Pointers = 2 * YEqualizerProcessor::MaxChannels;
        const auto shape =
            static_cast<YFuzzAudio::Shape>(input.TakeByte() % YFuzzAudio::ShapeCount);
        const int32_t frames = YFuzzFrames(input);
        const int32_t passed = m_audio.Prepare(Pointers, Pointers, frames, shape, true);
        const int64_t count = frames < 0 ? frames : passed;
        float** outputs = input.TakeByte() % 16 == 0 ? nullptr : m_audio.Outputs();
        Y_FUZZ_CHECK(Request(101, 0, Address(m_audio.Inputs()), Address(outputs),
                             static_cast<uint64_t>(count)) == 0);
        // The channels of the format are the effect's to write; the others are only the host's.
        if (outputs != nullptr && count > 0)
            m_audio.CheckOutputs("block", 0, m_channels);
    }
    // A record written as a host may write it, then its change told.
    void WriteRecord(YFuzzInput& input)
    {
        const int32_t index = YFuzzIndex(input, m_parameters->recordCount);
        if (index >= 0 && index < m_parameters->recordCount)
        {
            YPluginParameterRecord& record = m_parameters->records[index];
            const double within = input.TakeByte() / 255.0;
            switch (record.GetType())
            {
            case YPluginParameterType::Float:
                // The records are the host's to write; one may write a value of no range.
                record.floating.value =
                    input.TakeByte() % 4 == 0
                        ? YFuzzNormalized(input) * record.floating.maximum
                        : record.floating.minimum +
                              within * (record.floating.maximum - record.floating.minimum);
                if (!(record.floating.value >= record.floating.minimum &&
                      record.floating.value <= record.floating.maximum))
                    m_beyond[static_cast<size_t>(index)] = true;
                break;
            case YPluginParameterType::Integer:
                record.integer.value =
                    record.integer.minimum +
                    static_cast<int32_t>(within * (record.integer.maximum - record.integer.minimum));
                break;
            case YPluginParameterType::Enumeration:
                record.enumeration.valueIndex =
                    static_cast<int32_t>(within * (record.enumeration.itemCount - 1));
                break;
            case YPluginParameterType::OnOff:
                record.onOff.value = static_cast<int8_t>(input.TakeByte() % 2);
                break;
            default:
                break;
            }
        }
        Y_FUZZ_CHECK(Request(4, static_cast<uint32_t>(index)) == 0);
    }
    void Settings(YFuzzInput& input)
    {
        const uint8_t how = input.TakeByte();
        if (how % 4 == 0)
        {
            Y_FUZZ_CHECK(Request(how % 8 == 0 ? 11 : 12) == 0);
            return;
        }
        YXMLItem saved("settings");
        Y_FUZZ_CHECK(Request(11, Address(&saved)) == 1);
        if (how % 4 == 2)
        {
            // Every attribute of the settings given a value no setting has.
            const char* odd[] = {"nan", "-inf", "1e999", "-1", "", "abc", "2147483648", "0x10"};
            const char* value = odd[input.TakeByte() % std::size(odd)];
            std::vector<YString> names;
            for (const YAttribute* attribute : saved.GetAttributes())
                names.push_back(attribute->name);
            for (const YString& name : names)
            {
                if (input.TakeByte() % 2 == 0)
                    saved.SetAttribute(name, YString::FromAnsi(value));
            }
        }
        else if (how % 4 == 3)
        {
            saved.DeleteSubItems();
        }
        Y_FUZZ_CHECK(Request(12, Address(&saved)) == 1);
        CheckRecords(*m_parameters, m_beyond, "settings");
    }

    void Call(YFuzzInput& input)
    {
        const uint8_t call = input.TakeByte();
        YFuzzTraceCall(call);
        switch (call % 24)
        {
        case 0:
        case 1:
            Format(input);
            break;
        case 2:
        case 3:
        case 4:
        case 5:
            Block(input);
            break;
        case 6:
        case 7:
            WriteRecord(input);
            break;
        case 8:
        case 9:
            Settings(input);
            break;
        case 10:
        {
            // No amount, or one that is no number, is refused.
            double amount = YFuzzNormalized(input);
            const bool none = input.TakeByte() % 8 == 0;
            const int64_t answer = Request(15, none ? 0 : Address(&amount));
            Y_FUZZ_CHECK(answer == (none || !std::isfinite(amount) ? -1 : 0));
            if (answer == 0)
                CheckRecords(*m_parameters, m_beyond, "randomised");
            break;
        }
        case 11:
            Y_FUZZ_CHECK(Request(103) >= 0);
            Y_FUZZ_CHECK(Request(105) >= 0);
            break;
        case 12:
            Y_FUZZ_CHECK(Request(104, input.TakeByte() % 2 ? 0xFFFFFFFFu : input.TakeByte()) ==
                         0);
            break;
        case 13:
            Request(102);
            Y_FUZZ_CHECK(Request(106) == 0);
            Y_FUZZ_CHECK(Request(107) == 0);
            break;
        case 14:
            // The editor's contents with no place to go.
            Y_FUZZ_CHECK(Request(input.TakeByte() % 2 ? 5 : 6) == 0);
            break;
        case 15:
            Y_FUZZ_CHECK(Request(3) == 0);
            Request(13);
            Request(14, input.TakeByte());
            Request(20, input.TakeByte(), input.TakeByte());
            break;
        case 16:
        {
            const int64_t unknown[] = {-1, 8, 9, 10, 16, 19, 21, 99, 108, int64_t(1) << 40};
            Y_FUZZ_CHECK(Request(unknown[input.TakeByte() % std::size(unknown)]) == -1);
            break;
        }
        case 17:
            // The parameter block again: the same one.
            Y_FUZZ_CHECK(Request(2) == static_cast<int64_t>(Address(m_parameters)));
            break;
        default:
            Block(input);
            break;
        }
    }

private:
    void* m_effect = nullptr;
    YPluginParameterBlock* m_parameters = nullptr;
    // By record, whether the host wrote it beyond its range.
    std::vector<bool> m_beyond;
    YFuzzAudio m_audio;
    // The channels of the last format.
    int32_t m_channels = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return YFuzzRunHostCalls<Instance>("fuzz_YEffectCallsFuzz", data, size);
}
