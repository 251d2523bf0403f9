// The built plug-in library as a host of its own effect interface meets it: loaded with
// dlopen and driven through the exported interface function alone, in the orders and with the
// arguments an odd host may use.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

#include "foundation/YPluginHost.h"
#include "plugin/YPluginParameterBlock.h"
#include "plugin/YPluginParameterRecord.h"
#include "services/YXMLItem.h"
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

    // A new effect, as a host without a callback makes it.
    void* Create()
    {
        YPluginRequestBlock block;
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
