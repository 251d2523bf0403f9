// The built plug-in library as a host of its own effect interface meets it: loaded with
// dlopen and driven through the exported interface function alone, in the orders and with the
// arguments an odd host may use.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <thread>
#include <vector>

#include "foundation/YObject.h"
#include "plugin/YPluginHost.h"
#include "plugin/YPluginParameterBlock.h"
#include "plugin/YPluginParameterRecord.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/hosts/TestHostThreads.h"
#include "tests/hosts/TestVstData.h"
#include "tests/services/TestFolder.h"

namespace
{
// The library loaded for one test, in a home of its own; every effect made is deleted at the
// end.
class EffectInterfaceLibrary : public TestHome
{
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        library = dlopen(VELLUMBRA_PLUGIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        call = reinterpret_cast<YPluginInterfaceFunction>(
            dlsym(library, "YEqualizerAudioEffectPluginInterface"));
        ASSERT_NE(call, nullptr);
    }
    void TearDown() override
    {
        for (void* effect : effects)
            Request(effect, 1);
        if (library != nullptr)
            dlclose(library);
        TestHome::TearDown();
    }

    // A new effect, as a host makes it: without a callback, or with one and its context.
    void* Create(YPluginInterfaceFunction callback = nullptr, void* context = nullptr)
    {
        YPluginRequestBlock block;
        block.entries[0] = {YPluginRequestEntry::Value, 0, reinterpret_cast<uint64_t>(context)};
        block.entries[1] = {YPluginRequestEntry::Value, 0, reinterpret_cast<uint64_t>(callback)};
        void* effect = reinterpret_cast<void*>(call(nullptr, 0, &block));
        EXPECT_NE(effect, nullptr);
        if (effect != nullptr)
            effects.push_back(effect);
        return effect;
    }
    int64_t Request(void* effect, int64_t request, uint64_t first = 0, uint64_t second = 0,
                    uint64_t third = 0, uint64_t fourth = 0)
    {
        YPluginRequestBlock block;
        const uint64_t values[4] = {first, second, third, fourth};
        for (int i = 0; i < 4; ++i)
        {
            block.entries[i].type = YPluginRequestEntry::Value;
            block.entries[i].value = values[i];
        }
        return call(effect, request, &block);
    }
    template <typename T> static uint64_t Address(T* pointer)
    {
        return reinterpret_cast<uint64_t>(pointer);
    }
    int64_t Format(void* effect, int64_t channels, double rate)
    {
        return Request(effect, 100, static_cast<uint64_t>(channels), Address(&rate));
    }
    // One block over the buffers (null arrays as given); true when every sample of the
    // buffers is finite afterwards.
    bool Process(void* effect, float** inputs, float** outputs, int64_t count,
                 std::vector<Signal>& buffers)
    {
        EXPECT_EQ(Request(effect, 101, 0, Address(inputs), Address(outputs),
                          static_cast<uint64_t>(count)),
                  0);
        for (const Signal& buffer : buffers)
        {
            if (!std::all_of(buffer.begin(), buffer.end(),
                             [](float x) { return std::isfinite(x); }))
                return false;
        }
        return true;
    }
    static const YPluginParameterBlock& Parameters(int64_t answer)
    {
        return *reinterpret_cast<const YPluginParameterBlock*>(answer);
    }
    // Every floating-point record finite and inside its range, every enumeration on an item.
    static void ExpectRecordsInRange(const YPluginParameterBlock& block)
    {
        for (int32_t i = 0; i < block.recordCount; ++i)
        {
            const YPluginParameterRecord& record = block.records[i];
            if (record.GetType() == YPluginParameterType::Float)
            {
                const YPluginFloatValue& v = record.floating;
                EXPECT_TRUE(v.value >= v.minimum && v.value <= v.maximum)
                    << "record " << i << " is " << v.value;
            }
            else if (record.GetType() == YPluginParameterType::Enumeration)
            {
                const YPluginEnumerationValue& v = record.enumeration;
                EXPECT_TRUE(v.valueIndex >= 0 && v.valueIndex < v.itemCount)
                    << "record " << i << " is " << v.valueIndex;
            }
        }
    }

    void* library = nullptr;
    YPluginInterfaceFunction call = nullptr;
    std::vector<void*> effects;
};

std::vector<float*> Pointers(std::vector<Signal>& buffers)
{
    std::vector<float*> pointers;
    for (Signal& buffer : buffers)
        pointers.push_back(buffer.data());
    return pointers;
}
} // namespace

// Formats no host should give, blocks before any format and blocks of missing buffers, requests
// numbered past the interface's and arguments out of range: every answer is the neutral one,
// no block writes outside the buffers it was given or leaves a sample that is not finite, and
// a format a host would give afterwards brings the effect back to an ordinary delay.
TEST_F(EffectInterfaceLibrary, OddFormatsOrdersAndArgumentsLeaveTheEffectSound)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case
    {
        int64_t channels;
        double rate;
    };
    const Case formats[] = {{-1, 44100},
                            {0, 44100},
                            {1, 0},
                            {2, -44100},
                            {2, nan},
                            {2, infinity},
                            {2, 1},
                            {8, 8000},
                            {9, 384000},
                            {1000, 48000},
                            {0x100000002, 44100},
                            {INT32_MIN, 1e300}};
    for (const Case& f : formats)
    {
        SCOPED_TRACE(testing::Message() << f.channels << " channels at " << f.rate);
        void* effect = Create();
        ASSERT_NE(effect, nullptr);
        std::vector<Signal> buffers(8, Noise(4096, 3));
        std::vector<float*> pointers = Pointers(buffers);
        std::vector<float*> missing(8, nullptr);
        // Before any format.
        EXPECT_EQ(Request(effect, 103), 1024);
        EXPECT_TRUE(Process(effect, pointers.data(), pointers.data(), 512, buffers));

        EXPECT_EQ(Format(effect, f.channels, f.rate), 0);
        EXPECT_EQ(Request(effect, 100, 2, 0), -1) << "a format without its rate";
        EXPECT_TRUE(Process(effect, pointers.data(), pointers.data(), 4096, buffers));
        EXPECT_TRUE(Process(effect, nullptr, pointers.data(), 512, buffers));
        EXPECT_TRUE(Process(effect, missing.data(), pointers.data(), 512, buffers));
        EXPECT_TRUE(Process(effect, pointers.data(), missing.data(), 512, buffers));
        EXPECT_TRUE(Process(effect, pointers.data(), nullptr, 512, buffers));
        EXPECT_TRUE(Process(effect, pointers.data(), pointers.data(), 0, buffers));
        EXPECT_TRUE(Process(effect, pointers.data(), pointers.data(), -512, buffers));
        EXPECT_EQ(Request(effect, 104, 0xFFFFFFFFu), 0);
        EXPECT_EQ(Request(effect, 106), 0);

        // Parameters that do not exist, and requests with nothing where a pointer belongs.
        for (int32_t index : {-1, -7, 4, 100000, INT32_MIN})
            EXPECT_EQ(Request(effect, 4, static_cast<uint32_t>(index)), 0) << index;
        EXPECT_EQ(Request(effect, 11), 0);
        EXPECT_EQ(Request(effect, 12), 0);
        EXPECT_EQ(Request(effect, 15), -1);
        EXPECT_EQ(Request(effect, 5), 0);
        EXPECT_EQ(Request(effect, 6), 0);
        for (int64_t request : {-1LL, 8LL, 9LL, 10LL, 16LL, 19LL, 21LL, 99LL, 108LL, 1LL << 40})
            EXPECT_EQ(Request(effect, request), -1) << "request " << request;
        EXPECT_TRUE(Process(effect, pointers.data(), pointers.data(), 512, buffers));
        ExpectRecordsInRange(Parameters(Request(effect, 2)));

        // An ordinary format: a flat setting delays by the latency.
        EXPECT_EQ(Format(effect, 2, 48000), 0);
        const int64_t latency = Request(effect, 103);
        ASSERT_EQ(latency, 32768);
        const Signal input = Noise(static_cast<size_t>(latency) + 4096, 4);
        Signal left(input.size()), right(input.size());
        for (size_t start = 0; start < input.size(); start += 1024)
        {
            std::copy_n(input.begin() + static_cast<long>(start), 1024,
                        left.begin() + static_cast<long>(start));
            std::copy_n(input.begin() + static_cast<long>(start), 1024,
                        right.begin() + static_cast<long>(start));
            float* channels[2] = {left.data() + start, right.data() + start};
            EXPECT_EQ(Request(effect, 101, 0, Address(channels), Address(channels), 1024), 0);
        }
        double worst = 0.0;
        for (size_t n = static_cast<size_t>(latency); n < input.size(); ++n)
            worst = std::max(worst, static_cast<double>(std::fabs(left[n] - input[n - latency])));
        EXPECT_LT(worst, 1e-4);
    }
}

// The amount to randomise by comes from the host: one that is no number is refused as a missing
// one is, and changes no record; any finite amount, however far beyond 0 to 1, randomises
// within the records' ranges. Blocks stay finite either way.
TEST_F(EffectInterfaceLibrary, RandomisingByAnAmountThatIsNoNumberIsRefusedAndChangesNoRecord)
{
    const struct
    {
        double amount;
        int64_t answer;
    } cases[] = {{std::numeric_limits<double>::quiet_NaN(), -1},
                 {std::numeric_limits<double>::infinity(), -1},
                 {-std::numeric_limits<double>::infinity(), -1},
                 {1e30, 0},
                 {-3.0, 0},
                 {2.0, 0},
                 {5e-324, 0},
                 {1.0, 0}};
    void* effect = Create();
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(Format(effect, 2, 48000), 0);
    const YPluginParameterBlock& parameters = Parameters(Request(effect, 2));
    std::vector<Signal> buffers(2, Noise(512, 5));
    std::vector<float*> pointers = Pointers(buffers);
    const auto value = [](const YPluginParameterRecord& record) -> double
    {
        switch (record.GetType())
        {
        case YPluginParameterType::Float:
            return record.floating.value;
        case YPluginParameterType::Integer:
            return record.integer.value;
        case YPluginParameterType::Enumeration:
            return record.enumeration.valueIndex;
        case YPluginParameterType::OnOff:
            return record.onOff.value;
        default:
            return 0.0;
        }
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.amount);
        std::vector<double> before;
        for (int32_t i = 0; i < parameters.recordCount; ++i)
            before.push_back(value(parameters.records[i]));
        double amount = c.amount;
        EXPECT_EQ(Request(effect, 15, Address(&amount)), c.answer);
        ExpectRecordsInRange(parameters);
        if (c.answer != 0)
        {
            for (int32_t i = 0; i < parameters.recordCount; ++i)
                EXPECT_EQ(value(parameters.records[i]), before[static_cast<size_t>(i)])
                    << "record " << i;
        }
        EXPECT_TRUE(Process(effect, pointers.data(), pointers.data(), 512, buffers));
    }
}

// The host writes a record through its pointer and then tells which one changed: a floating
// value beyond the range ends at the nearer end, one that is no number at the record's
// default, an enumeration index beyond the items at the nearer one. What is read back is what
// the settings then hold, and a value inside the range stays as written.
TEST_F(EffectInterfaceLibrary, AValueAHostWritesIntoARecordEndsInTheRecordsRange)
{
    enum Expected
    {
        Itself,
        Minimum,
        Maximum,
        Default
    };
    const struct
    {
        double value;
        Expected expected;
    } floats[] = {{std::numeric_limits<double>::quiet_NaN(), Default},
                  {-std::numeric_limits<double>::quiet_NaN(), Default},
                  {std::numeric_limits<double>::infinity(), Maximum},
                  {-std::numeric_limits<double>::infinity(), Minimum},
                  {1e300, Maximum},
                  {-1e300, Minimum},
                  {0.25, Itself}};
    const struct
    {
        int32_t index;
        Expected expected;
    } items[] = {{-1, Minimum}, {INT32_MIN, Minimum}, {INT32_MAX, Maximum}, {1, Itself}};
    void* effect = Create();
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(Format(effect, 2, 48000), 0);
    auto& block = *reinterpret_cast<YPluginParameterBlock*>(Request(effect, 2));
    int32_t floatRecords = 0;
    for (int32_t i = 0; i < block.recordCount; ++i)
    {
        YPluginParameterRecord& record = block.records[i];
        SCOPED_TRACE(testing::Message() << "record " << i << " " << Ascii(record.key));
        if (record.GetType() == YPluginParameterType::Float)
        {
            ++floatRecords;
            const YPluginFloatValue& v = record.floating;
            for (const auto& c : floats)
            {
                SCOPED_TRACE(c.value);
                const double inside = v.minimum + (v.maximum - v.minimum) * c.value;
                const double expected[] = {inside, v.minimum, v.maximum, v.defaultValue};
                record.StoreFloatValue(c.expected == Itself ? inside : c.value);
                EXPECT_EQ(Request(effect, 4, static_cast<uint64_t>(i)), 0);
                EXPECT_EQ(record.LoadFloatValue(), expected[c.expected]);
                YXMLItem saved("settings");
                ASSERT_EQ(Request(effect, 11, Address(&saved)), 1);
                const std::string text = Ascii(
                    saved.GetAttribute(YString::ConcatLiteral("parameter", record.key), YString()));
                EXPECT_EQ(std::strtod(text.c_str(), nullptr), expected[c.expected]) << text;
            }
        }
        else if (record.GetType() == YPluginParameterType::Enumeration)
        {
            const int32_t last = record.enumeration.itemCount - 1;
            for (const auto& c : items)
            {
                SCOPED_TRACE(c.index);
                const int32_t expected[] = {std::min(c.index, last), 0, last, 0};
                record.enumeration.valueIndex = c.index;
                EXPECT_EQ(Request(effect, 4, static_cast<uint64_t>(i)), 0);
                EXPECT_EQ(record.enumeration.valueIndex, expected[c.expected]);
            }
        }
    }
    EXPECT_GT(floatRecords, 0);
    ExpectRecordsInRange(block);
    std::vector<Signal> buffers(2, Noise(512, 6));
    std::vector<float*> pointers = Pointers(buffers);
    EXPECT_TRUE(Process(effect, pointers.data(), pointers.data(), 512, buffers));
}

// A host's audio thread runs blocks while its other thread changes parameters, randomises,
// saves and loads the settings, asks for the latency and tail and sets the format again (two or
// four channels, at one rate or another), as a host with no notion of stopping may: every
// block stays finite and the records stay in their ranges.
TEST_F(EffectInterfaceLibrary, RequestsFromAnotherThreadWhileBlocksRunLeaveTheEffectSound)
{
    void* effect = Create();
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(Format(effect, 2, 44100), 0);
    const int64_t records = Parameters(Request(effect, 2)).recordCount;
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::atomic<int> unsound{0};
    std::thread audio(
        [&]
        {
            // Room for the widest format the other thread sets.
            std::vector<Signal> buffers(4, Signal(256));
            std::vector<float*> pointers = Pointers(buffers);
            const Signal noise = Noise(256, 9);
            while (!stop)
            {
                for (Signal& buffer : buffers)
                    std::copy(noise.begin(), noise.end(), buffer.begin());
                if (!Process(effect, pointers.data(), pointers.data(), 256, buffers))
                    ++unsound;
                ++blocks;
            }
        });
    YXMLItem saved("settings");
    double amount = 0.3;
    for (int round = 0; round < 60; ++round)
    {
        for (int64_t index = -1; index <= records; ++index)
            EXPECT_EQ(Request(effect, 4, static_cast<uint64_t>(index)), 0);
        EXPECT_EQ(Request(effect, 15, Address(&amount)), 0);
        EXPECT_EQ(Request(effect, 11, Address(&saved)), 1);
        EXPECT_EQ(Request(effect, 12, Address(&saved)), 1);
        EXPECT_GT(Request(effect, 105), 0);
        EXPECT_EQ(Format(effect, round % 2 == 0 ? 4 : 2, round % 3 == 0 ? 48000 : 44100), 0);
        EXPECT_EQ(Request(effect, 103), 32768);
        const int seen = blocks;
        while (blocks == seen)
            std::this_thread::yield();
    }
    stop = true;
    audio.join();
    EXPECT_EQ(unsound, 0);
    ExpectRecordsInRange(Parameters(Request(effect, 2)));
}

namespace
{
// A host's side of the callback: it notes every request the effect sends, asks the effect
// for its latency and its parameters from inside the callback as a host may, and puts an
// object into the block that the effect then owns and must delete.
struct CallbackHost
{
    struct Owned : YObject
    {
        explicit Owned(std::atomic<int>& deleted) : deleted(deleted) {}
        ~Owned() override { ++deleted; }
        std::atomic<int>& deleted;
    };

    static int64_t Answer(void* context, int64_t request, YPluginRequestBlock* block)
    {
        auto& host = *static_cast<CallbackHost*>(context);
        ++host.requests;
        if (request < 0 || request > 7)
            ++host.unknown;
        if (block == nullptr)
            return -1;
        block->entries[3].Release();
        block->entries[3] = {YPluginRequestEntry::OwnedObject, 0,
                             reinterpret_cast<uint64_t>(new Owned(host.deleted))};
        ++host.given;
        if (host.effect != nullptr && host.reenter)
        {
            YPluginRequestBlock inner;
            if (host.call(host.effect, 103, &inner) != host.latency)
                ++host.wrongLatency;
            if (host.call(host.effect, 2, &inner) == 0)
                ++host.noParameters;
        }
        return 0;
    }

    YPluginInterfaceFunction call = nullptr;
    void* effect = nullptr;
    bool reenter = false;
    int64_t latency = 0;
    std::atomic<int> requests{0};
    std::atomic<int> unknown{0};
    std::atomic<int> given{0};
    std::atomic<int> deleted{0};
    std::atomic<int> wrongLatency{0};
    std::atomic<int> noParameters{0};
};
} // namespace

// An effect with a host callback, through the requests that make it call its host: formats,
// parameter changes, settings loaded, randomising and blocks, with the host's callback asking
// the effect back from inside. Every request the effect sends is one the interface knows,
// every object the host put into the effect's blocks is deleted by the effect, the answers
// from inside the callback are the effect's own, and nothing waits for ever.
TEST_F(EffectInterfaceLibrary, AHostCallbackThatAsksBackIsAnsweredAndItsObjectsAreDeleted)
{
    for (const bool reenter : {false, true})
    {
        SCOPED_TRACE(reenter ? "asking back" : "answering only");
        CallbackHost host;
        host.call = call;
        void* effect = Create(&CallbackHost::Answer, &host);
        ASSERT_NE(effect, nullptr);
        ASSERT_EQ(Request(effect, 3), 0);
        const YPluginParameterBlock& parameters = Parameters(Request(effect, 2));
        ASSERT_EQ(Format(effect, 2, 48000), 0);
        host.latency = Request(effect, 103);
        host.effect = effect;
        host.reenter = reenter;
        std::vector<Signal> buffers(2, Noise(512, 21));
        std::vector<float*> pointers = Pointers(buffers);
        YXMLItem saved("settings");
        ASSERT_EQ(Request(effect, 11, Address(&saved)), 1);
        double amount = 1.0;
        for (int round = 0; round < 4; ++round)
        {
            for (int32_t index = -1; index <= parameters.recordCount; ++index)
                EXPECT_EQ(Request(effect, 4, static_cast<uint32_t>(index)), 0);
            EXPECT_EQ(Request(effect, 15, Address(&amount)), 0);
            EXPECT_TRUE(Process(effect, pointers.data(), pointers.data(), 512, buffers));
            EXPECT_EQ(Request(effect, 106), 0);
            EXPECT_EQ(Request(effect, 12, Address(&saved)), 1);
            EXPECT_EQ(Format(effect, round % 2 == 0 ? 1 : 2, round % 2 == 0 ? 44100 : 48000), 0);
            host.latency = Request(effect, 103);
            EXPECT_TRUE(Process(effect, pointers.data(), pointers.data(), 512, buffers));
        }
        host.effect = nullptr;
        EXPECT_GT(host.requests, 0) << "the effect sent its host nothing";
        EXPECT_EQ(host.unknown, 0);
        EXPECT_EQ(host.deleted.load(), host.given.load());
        EXPECT_EQ(host.wrongLatency, 0);
        EXPECT_EQ(host.noParameters, 0);
        ExpectRecordsInRange(parameters);
    }
}

// Every channel count the effect takes at rates from 8 kHz to 384 kHz, in blocks of odd and
// changing lengths (one sample, a few, more than any set-up names): with the flat setting each
// channel is its own input delayed by the latency the effect reports at that rate.
TEST_F(EffectInterfaceLibrary, EachChannelOfOddFormatsAndBlockLengthsIsItsInputDelayed)
{
    struct Case
    {
        int64_t channels;
        double rate;
        std::vector<int64_t> lengths; // in turn
    };
    const Case cases[] = {
        {1, 8000, {1, 7, 4097}},     {2, 22050, {333, 1}},      {3, 44100, {64, 65537}},
        {6, 192000, {4096, 5, 999}}, {8, 384000, {2048, 8191}}, {2, 11025.5, {100000}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.channels << " channels at " << c.rate);
        void* effect = Create();
        ASSERT_NE(effect, nullptr);
        ASSERT_EQ(Format(effect, c.channels, c.rate), 0);
        const int64_t latency = Request(effect, 103);
        ASSERT_GT(latency, 0);
        const size_t total = static_cast<size_t>(latency) + 20000;
        std::vector<Signal> inputs, outputs;
        for (int64_t k = 0; k < c.channels; ++k)
        {
            inputs.push_back(Noise(total, static_cast<uint32_t>(30 + k)));
            outputs.emplace_back(total, 9.0f);
        }
        size_t position = 0;
        for (size_t b = 0; position < total; ++b)
        {
            const size_t count = std::min<size_t>(
                static_cast<size_t>(c.lengths[b % c.lengths.size()]), total - position);
            std::vector<float*> in, out;
            for (int64_t k = 0; k < c.channels; ++k)
            {
                in.push_back(inputs[static_cast<size_t>(k)].data() + position);
                out.push_back(outputs[static_cast<size_t>(k)].data() + position);
            }
            ASSERT_EQ(Request(effect, 101, 0, Address(in.data()), Address(out.data()), count), 0);
            position += count;
        }
        for (int64_t k = 0; k < c.channels; ++k)
        {
            const Signal& input = inputs[static_cast<size_t>(k)];
            const Signal& output = outputs[static_cast<size_t>(k)];
            float worst = 0.0f;
            for (size_t n = 0; n < total; ++n)
            {
                const float want = n < static_cast<size_t>(latency)
                                       ? 0.0f
                                       : input[n - static_cast<size_t>(latency)];
                worst = std::max(worst, std::fabs(output[n] - want));
            }
            EXPECT_LT(worst, 1e-4f) << "channel " << k;
        }
    }
}

using namespace HostThreads;

// A host's threads at once (tests/hosts/TestHostThreads.h): blocks of random sizes; records
// written and reported, random settings, settings saved and loaded (made in mono and stereo),
// latency and tail asked, formats changed between blocks; a saver beside them. No block
// allocates or leaves a sample that is not finite, and the last saves, made on two threads,
// give a fresh effect the records' values.
TEST_F(EffectInterfaceLibrary, AudioGuiAndSaverThreadsAtOnceLeaveTheEffectSoundAndItsStatesWhole)
{
    constexpr int64_t Largest = 1024;
    // The floating values and the enumeration indices of the records.
    auto values = [&](void* effect)
    {
        std::vector<double> found;
        const YPluginParameterBlock& block = Parameters(Request(effect, 2));
        for (int32_t i = 0; i < block.recordCount; ++i)
        {
            const YPluginParameterRecord& record = block.records[i];
            if (record.GetType() == YPluginParameterType::Float)
                found.push_back(record.LoadFloatValue());
            else if (record.GetType() == YPluginParameterType::Enumeration)
                found.push_back(record.enumeration.valueIndex);
        }
        return found;
    };
    for (uint32_t seed : Seeds())
    {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        void* effect = Create();
        void* twin = Create();
        ASSERT_TRUE(effect != nullptr && twin != nullptr);
        ASSERT_TRUE(Format(effect, 2, 48000) == 0 && Format(twin, 2, 48000) == 0);
        // Settings a host may load: the default, and random ones made in mono and in stereo.
        std::vector<std::unique_ptr<YXMLItem>> states;
        for (int s = 0; s < 4; ++s)
        {
            void* maker = Create();
            ASSERT_EQ(Format(maker, s % 2 == 0 ? 1 : 2, s % 2 == 0 ? 44100 : 96000), 0);
            double amount = 1.0;
            if (s > 0)
                Request(maker, 15, reinterpret_cast<uint64_t>(&amount));
            states.push_back(std::make_unique<YXMLItem>("settings"));
            ASSERT_EQ(Request(maker, 11, reinterpret_cast<uint64_t>(states.back().get())), 1);
        }
        // The host writes a record's value, then tells the effect which one changed.
        auto& block = *reinterpret_cast<YPluginParameterBlock*>(Request(effect, 2));
        const int32_t records = block.recordCount;

        ThreadRun run;
        std::atomic<int64_t> channels{2};
        std::vector<std::vector<float>> buffers(2, std::vector<float>(Largest));
        float* pointers[2] = {buffers[0].data(), buffers[1].data()};
        auto audio = [&](std::mt19937& random)
        {
            const int64_t samples = 1 + static_cast<int64_t>(random() % Largest);
            for (int64_t n = 0; n < samples; ++n)
                buffers[0][n] = buffers[1][n] = std::sin(0.01f * static_cast<float>(n)) * 0.5f;
            run.Block(samples,
                      [&]
                      {
                          Request(effect, 101, 0, reinterpret_cast<uint64_t>(pointers),
                                  reinterpret_cast<uint64_t>(pointers),
                                  static_cast<uint64_t>(samples));
                      });
            for (int64_t c = 0; c < channels.load(); ++c)
                run.Check(pointers[c], samples);
        };
        auto gui = [&](std::mt19937& random)
        {
            const int32_t index = static_cast<int32_t>(random() % static_cast<uint32_t>(records));
            switch (random() % 6)
            {
            case 0:
            {
                // The records are the host's to write in their ranges: a value inside one.
                YPluginParameterRecord& record = block.records[index];
                const double position = std::uniform_real_distribution<double>(0.0, 1.0)(random);
                if (record.GetType() == YPluginParameterType::Float)
                    record.StoreFloatValue(record.floating.minimum +
                                           (record.floating.maximum - record.floating.minimum) *
                                               position);
                Request(effect, 4, static_cast<uint64_t>(index));
                break;
            }
            case 1:
            {
                double amount = std::uniform_real_distribution<double>(0.0, 1.0)(random);
                Request(effect, 15, reinterpret_cast<uint64_t>(&amount));
                break;
            }
            case 2:
            {
                YXMLItem saved("settings");
                if (Request(effect, 11, reinterpret_cast<uint64_t>(&saved)) != 1)
                    run.Fault("the GUI thread's save failed");
                break;
            }
            case 3:
                if (Request(effect, 12,
                            reinterpret_cast<uint64_t>(states[random() % states.size()].get())) !=
                    1)
                    run.Fault("a valid state was refused");
                ++run.loads;
                break;
            case 4:
                run.BetweenBlocks(
                    [&]
                    {
                        double rate = random() % 2 == 0 ? 44100 : 96000;
                        const int64_t count = random() % 2 == 0 ? 1 : 2;
                        Request(effect, 100, static_cast<uint64_t>(count),
                                reinterpret_cast<uint64_t>(&rate));
                        channels = count;
                    });
                break;
            default:
                if (Request(effect, 103) < 0 || Request(effect, 105) < 0)
                    run.Fault("a negative latency or tail");
                break;
            }
        };
        auto save = [&]
        {
            YXMLItem saved("settings");
            if (Request(effect, 11, reinterpret_cast<uint64_t>(&saved)) != 1)
                return run.Fault("the saver's save failed");
            if (Request(twin, 12, reinterpret_cast<uint64_t>(&saved)) != 1)
                run.Fault("a saved state was refused");
        };
        RunThreads(run, seed, audio, gui, save);
        ExpectSoundRun("effect interface", seed, run);

        YXMLItem here("settings");
        YXMLItem there("settings");
        ASSERT_EQ(Request(effect, 11, reinterpret_cast<uint64_t>(&here)), 1);
        std::thread([&] { Request(effect, 11, reinterpret_cast<uint64_t>(&there)); }).join();
        for (YXMLItem* saved : {&here, &there})
        {
            void* fresh = Create();
            ASSERT_EQ(Format(fresh, 2, 48000), 0);
            ASSERT_EQ(Request(fresh, 12, reinterpret_cast<uint64_t>(saved)), 1);
            EXPECT_EQ(values(fresh), values(effect));
        }
    }
}
