// The built bundle as a Linux VST 3 host meets it: its library loaded with dlopen and driven
// through ModuleEntry, GetPluginFactory and ModuleExit alone, the product's effect inside.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include <zlib.h>

#include "platform/YVst2.h"
#include "platform/YVst3.h"
#include "tests/dsp/YAllocationCounter.h"
#include "tests/hosts/TestGuardedBytes.h"
#include "tests/hosts/TestHostThreads.h"
#include "tests/hosts/TestHostileValues.h"
#include "tests/hosts/TestMappedMemory.h"
#include "tests/hosts/TestProductState.h"
#include "tests/hosts/TestVstHost.h"
#include "tests/hosts/Vst3TestHost.h"
#include "tests/services/TestFolder.h"

using namespace Vst3;
using namespace Vst3Test;

namespace
{
using Signal = std::vector<float>;

const Uid ClassId = MakeUid(0x4B6F7276, 0x616E7461, 0x5941656A, 0x5941656A);

// One instance as a host holds it: the component and the interfaces it asked for.
struct Instance
{
    IComponent* component = nullptr;
    IAudioProcessor* processor = nullptr;
    IEditController* controller = nullptr;
    Context context;
    RecordingHandler handler;

    void Release()
    {
        if (component == nullptr)
            return;
        component->setActive(0);
        component->terminate();
        controller->release();
        processor->release();
        EXPECT_EQ(component->release(), 0u);
        component = nullptr;
    }
    // The component's saved state; empty when it saves none.
    std::vector<char> State()
    {
        MemoryStream stream;
        if (component->getState(&stream) != kResultOk)
            return {};
        return stream.bytes;
    }
    // The state loaded into the component and the controller, as hosts do.
    bool Load(const std::vector<char>& bytes)
    {
        MemoryStream state(bytes);
        MemoryStream again(bytes);
        return component->setState(&state) == kResultOk &&
               controller->setComponentState(&again) == kResultOk;
    }
    // Inactive around the new arrangement of both buses and the set-up, then active again.
    bool Arrange(SpeakerArrangement arrangement, int32 maximum, double rate)
    {
        component->setActive(0);
        ProcessSetup setup{0, kSample32, maximum, rate};
        const bool arranged =
            processor->setBusArrangements(&arrangement, 1, &arrangement, 1) == kResultOk &&
            processor->setupProcessing(setup) == kResultOk;
        return component->setActive(1) == kResultOk && arranged;
    }
    std::vector<double> Values()
    {
        std::vector<double> values;
        for (int32 i = 0; i < controller->getParameterCount(); ++i)
        {
            ParameterInfo info{};
            controller->getParameterInfo(i, info);
            if (info.id < 10000)
                values.push_back(controller->getParamNormalized(info.id));
        }
        return values;
    }
    // Every identifier in registration order: the plug-in's parameters, the bypass, the
    // MIDI controllers.
    std::vector<ParamID> Ids()
    {
        std::vector<ParamID> ids;
        for (int32 i = 0; i < controller->getParameterCount(); ++i)
        {
            ParameterInfo info{};
            controller->getParameterInfo(i, info);
            ids.push_back(info.id);
        }
        return ids;
    }
    ParamID Find(const std::u16string& title)
    {
        for (int32 i = 0; i < controller->getParameterCount(); ++i)
        {
            ParameterInfo info{};
            controller->getParameterInfo(i, info);
            if (title == info.title)
                return info.id;
        }
        ADD_FAILURE() << "no parameter of that title";
        return 0;
    }
    // Hands the changes over in blocks of a few samples, as many as a block's list holds.
    void Send(const std::vector<std::pair<ParamID, double>>& changes)
    {
        for (size_t first = 0; first < changes.size(); first += 200)
        {
            Block block(16);
            for (size_t i = first; i < std::min(changes.size(), first + 200); ++i)
                block.changes.Add(changes[i].first, {{0, changes[i].second}});
            EXPECT_EQ(processor->process(block.data), kResultOk);
        }
    }
    // The ids of the continuous automatable parameters.
    std::vector<ParamID> Continuous()
    {
        std::vector<ParamID> ids;
        for (int32 i = 0; i < controller->getParameterCount(); ++i)
        {
            ParameterInfo info{};
            controller->getParameterInfo(i, info);
            if (info.id < 10000 && info.stepCount == 0 && (info.flags & kCanAutomate) != 0)
                ids.push_back(info.id);
        }
        return ids;
    }
};

class Vst3Library : public TestHome
{
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        ASSERT_EQ(bundle.Load(VELLUMBRA_VST3_BUNDLE), "");
        factory = bundle.factory;
    }
    void TearDown() override
    {
        for (auto& instance : instances)
            instance->Release();
        instances.clear();
        const auto [left, exited] = bundle.Unload();
        EXPECT_EQ(left, 0u);
        EXPECT_TRUE(exited);
        TestHome::TearDown();
    }

    // A new instance, initialised, set up and active, as hosts do.
    Instance* Create(double rate = 44100, int32 maximumBlock = 512)
    {
        void* object = nullptr;
        if (factory->createInstance(ClassId.bytes, IComponent_iid.bytes, &object) != kResultOk)
            return nullptr;
        auto instance = std::make_unique<Instance>();
        instance->component = static_cast<IComponent*>(object);
        instance->component->queryInterface(IAudioProcessor_iid.bytes, &object);
        instance->processor = static_cast<IAudioProcessor*>(object);
        instance->component->queryInterface(IEditController_iid.bytes, &object);
        instance->controller = static_cast<IEditController*>(object);
        EXPECT_EQ(instance->component->initialize(&instance->context), kResultOk);
        EXPECT_EQ(instance->controller->initialize(&instance->context), kResultOk);
        instance->controller->setComponentHandler(&instance->handler);
        SpeakerArrangement stereo = kStereo;
        EXPECT_EQ(instance->processor->setBusArrangements(&stereo, 1, &stereo, 1), kResultOk);
        ProcessSetup setup{0, kSample32, maximumBlock, rate};
        EXPECT_EQ(instance->processor->setupProcessing(setup), kResultOk);
        EXPECT_EQ(instance->component->setActive(1), kResultOk);
        instances.push_back(std::move(instance));
        return instances.back().get();
    }

    // Runs the signal (both channels alike) in blocks of the sizes in turn, with the
    // transport playing and a note before every block; returns the left output.
    static Signal Run(Instance& instance, const Signal& input, const std::vector<int32>& sizes,
                      double rate)
    {
        Signal output(input.size());
        size_t position = 0;
        for (size_t b = 0; position < input.size(); ++b)
        {
            const int32 count = static_cast<int32>(std::min<size_t>(
                static_cast<size_t>(sizes[b % sizes.size()]), input.size() - position));
            Block block(count);
            std::copy_n(input.begin() + static_cast<long>(position), count,
                        block.inputData[0].begin());
            std::copy_n(input.begin() + static_cast<long>(position), count,
                        block.inputData[1].begin());
            block.context.state = ContextState::Playing | ContextState::ProjectTimeMusicValid |
                                  ContextState::TempoValid;
            block.context.projectTimeMusic = static_cast<double>(position) / rate * 2.0;
            block.events.events.push_back(b % 2 == 0 ? EventList::NoteOn(0, 60, 0.7f)
                                                     : EventList::NoteOff(0, 60, 0.0f));
            EXPECT_EQ(instance.processor->process(block.data), kResultOk);
            std::copy_n(block.outputData[0].begin(), count,
                        output.begin() + static_cast<long>(position));
            position += static_cast<size_t>(count);
        }
        return output;
    }

    // The steps of the bus arrangement test on one instance.
    static void Play(Instance& instance, std::vector<SpeakerArrangement> ins,
                     std::vector<SpeakerArrangement> outs, const Signal& input, Signal& output);

    LoadedBundle bundle;
    IPluginFactory* factory = nullptr;
    std::vector<std::unique_ptr<Instance>> instances;
};
} // namespace

TEST_F(Vst3Library, ScansAndSetsUpBusesAtEveryRateAndBlockSize)
{
    const double rates[] = {22050, 44100, 48000, 88200, 96000, 176400, 192000};
    const int32 maximumBlocks[] = {1, 512, 8192};
    for (double rate : rates)
    {
        for (int32 maximum : maximumBlocks)
        {
            SCOPED_TRACE(testing::Message() << rate << " Hz, blocks up to " << maximum);
            Instance* instance = Create(rate, maximum);
            ASSERT_NE(instance, nullptr);
            BusInfo info{};
            ASSERT_EQ(instance->component->getBusCount(kAudio, kInput), 1);
            ASSERT_EQ(instance->component->getBusInfo(kAudio, kInput, 0, info), kResultOk);
            EXPECT_EQ(info.channelCount, 2);
            EXPECT_EQ(info.flags, kDefaultActive);
            ASSERT_EQ(instance->component->getBusCount(kAudio, kOutput), 1);
            ASSERT_EQ(instance->component->getBusInfo(kAudio, kOutput, 0, info), kResultOk);
            EXPECT_EQ(info.busType, kMain);
            EXPECT_GT(instance->controller->getParameterCount(), 131);
            EXPECT_GT(instance->processor->getLatencySamples(), 0u);
            const Signal output =
                Run(*instance, Noise(static_cast<size_t>(maximum) * 3, 3), {maximum}, rate);
            EXPECT_TRUE(std::all_of(output.begin(), output.end(),
                                    [](float x) { return std::isfinite(x); }));
            instance->Release();
        }
    }
}

// A host that announces a largest block of 2^30 or 2^31 - 1 samples: the set-up reserves no
// more than for the longest blocks real hosts send (under a gigabyte, against the gigabytes a
// buffer of the announced length takes), and the ordinary blocks that come are processed
// exactly as after an ordinary announcement.
TEST_F(Vst3Library, AHugeAnnouncedBlockSetsUpInBoundedMemoryAndProcessesAsAnOrdinaryOne)
{
    const std::vector<int32> blocks = {512, 1, 4096, 300};
    Instance* ordinary = Create(44100, 4096);
    ASSERT_NE(ordinary, nullptr);
    const Signal input = Noise(ordinary->processor->getLatencySamples() + 8192, 12);
    const Signal expected = Run(*ordinary, input, blocks, 44100);
    ordinary->Release();
    for (const int32 announced : {int32{1} << 30, int32{INT32_MAX}})
    {
        SCOPED_TRACE(announced);
        const int64_t before = MappedBytes();
        Instance* instance = Create(44100, announced);
        ASSERT_NE(instance, nullptr);
        EXPECT_LT(MappedBytes() - before, int64_t{1} << 30) << "a gigabyte or more reserved";
        EXPECT_EQ(Run(*instance, input, blocks, 44100), expected);
        instance->Release();
    }
}

TEST_F(Vst3Library, AFlatSettingGivesTheInputDelayedByExactlyTheReportedLatency)
{
    struct Case
    {
        double rate;
        std::vector<int32> blocks;
    };
    const Case cases[] = {
        {44100, {512}},          {48000, {1000, 1, 17, 4096, 333}}, {96000, {8192, 64}},
        {22050, {7, 129, 2048}}, {192000, {480, 8192, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, first block " << c.blocks[0]);
        Instance* instance = Create(c.rate, *std::max_element(c.blocks.begin(), c.blocks.end()));
        ASSERT_NE(instance, nullptr);
        const uint32 latency = instance->processor->getLatencySamples();
        ASSERT_GT(latency, 0u) << "a linear-phase equalizer delays";
        const Signal input = Noise(latency + 6000, 11);
        const Signal output = Run(*instance, input, c.blocks, c.rate);
        double worst = 0.0;
        for (size_t n = 0; n < input.size(); ++n)
        {
            const double expected = n >= latency ? input[n - latency] : 0.0;
            worst = std::max(worst, std::fabs(output[n] - expected));
        }
        EXPECT_LT(worst, 1e-4);
        instance->Release();
    }
}

TEST_F(Vst3Library, AutomationFromTheHostAndTheUIWhileProcessingLosesNoChange)
{
    Instance* instance = Create();
    ASSERT_NE(instance, nullptr);
    // Parameters that keep any value (integer and enumeration ones are continuous to the
    // host but round what they are given).
    std::vector<ParamID> ids;
    for (ParamID id : instance->Continuous())
    {
        Block probe(16);
        probe.changes.Add(id, {{0, 0.5371}});
        instance->processor->process(probe.data);
        if (std::fabs(instance->controller->getParamNormalized(id) - 0.5371) < 1e-6)
            ids.push_back(id);
        if (ids.size() == 4)
            break;
    }
    ASSERT_EQ(ids.size(), 4u);
    // The UI thread saves and reads meanwhile, which takes the plug-in's locks.
    std::atomic<bool> done{false};
    std::thread ui(
        [&]
        {
            while (!done)
            {
                MemoryStream state;
                instance->component->getState(&state);
                instance->controller->getParamNormalized(ids[0]);
            }
        });
    std::vector<double> last(4);
    for (int n = 1; n <= 200; ++n)
    {
        Block block(64);
        for (size_t p = 0; p < 4; ++p)
        {
            last[p] = std::fmod(0.37 * n + 0.11 * static_cast<double>(p), 1.0);
            block.changes.Add(ids[p], {{0, 0.0}, {32, last[p]}});
        }
        instance->processor->process(block.data);
    }
    done = true;
    ui.join();
    Block flush(64);
    instance->processor->process(flush.data);
    for (size_t p = 0; p < 4; ++p)
        EXPECT_NEAR(instance->controller->getParamNormalized(ids[p]), last[p], 1e-6) << ids[p];
}

TEST_F(Vst3Library, TheStateRestoresEveryParameterInAnotherInstance)
{
    Instance* first = Create();
    ASSERT_NE(first, nullptr);
    // Targets for every multiparameter and every controller switched on: then the state
    // holds every parameter.
    MemoryStream fresh;
    ASSERT_EQ(first->component->getState(&fresh), kResultOk);
    const std::string seeded = WithFourTargetsPerMultiParameter(
        Uncompress(reinterpret_cast<const unsigned char*>(fresh.bytes.data()), fresh.bytes.size()));
    ASSERT_FALSE(seeded.empty());
    const std::vector<unsigned char> seed = Compress(seeded);
    MemoryStream seedStream(std::vector<char>(seed.begin(), seed.end()));
    ASSERT_EQ(first->component->setState(&seedStream), kResultOk);
    const std::vector<double> before = first->Values();
    const int count = static_cast<int>(before.size());
    Block block(64);
    std::mt19937 generator(5);
    std::uniform_real_distribution<double> draw(0.0, 1.0);
    // The last two parameters, the preset triggers, step presets: they are no part of a state.
    const int stored = count - 2;
    for (int i = 0; i < stored; ++i)
    {
        ParameterInfo info{};
        first->controller->getParameterInfo(i, info);
        if (IsControllerSwitch(i, count))
            block.changes.Add(info.id, {{0, 1.0}});
        else if (i % 3 == 0)
            block.changes.Add(info.id, {{0, draw(generator)}});
    }
    first->processor->process(block.data);
    const std::vector<double> saved = first->Values();
    MemoryStream state;
    ASSERT_EQ(first->component->getState(&state), kResultOk);
    ASSERT_GT(state.bytes.size(), 2u);
    const std::string text =
        Uncompress(reinterpret_cast<const unsigned char*>(state.bytes.data()), state.bytes.size());
    const size_t root = text.find("<settings");
    ASSERT_NE(root, std::string::npos) << text;
    EXPECT_NE(text.find('=', root), std::string::npos) << "the settings are stored: " << text;

    Instance* second = Create();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->Values(), saved);
    MemoryStream load(state.bytes);
    load.readLimit = 1024;
    EXPECT_EQ(second->component->setState(&load), kResultOk);
    const std::vector<double> restored = second->Values();
    ASSERT_EQ(restored.size(), saved.size());
    for (int i = 0; i < stored; ++i)
        EXPECT_NEAR(restored[i], saved[i], 1e-5) << "parameter " << i;
}

// Hosts save from a background thread, and may ask twice at once, while the user loads
// presets.
TEST_F(Vst3Library, SavesBesideLoadsOnOtherThreadsGiveTheOldOrTheNewState)
{
    Instance* instance = Create();
    ASSERT_NE(instance, nullptr);
    const SavesBesideLoadsResult result = SavesBesideLoads(
        3, 2, std::chrono::milliseconds(1000),
        [&](const std::vector<unsigned char>& bytes)
        {
            MemoryStream stream(std::vector<char>(bytes.begin(), bytes.end()));
            return instance->component->setState(&stream) == kResultOk;
        },
        [&]
        {
            MemoryStream stream;
            instance->component->getState(&stream);
            return Uncompress(reinterpret_cast<const unsigned char*>(stream.bytes.data()),
                              stream.bytes.size());
        });
    ASSERT_EQ(result.failedSetUp, "");
    EXPECT_GT(result.saves, 2);
    EXPECT_GT(result.loads, 1);
    EXPECT_EQ(result.strays, 0) << result.loads << " loads; of " << result.saves
                                << " saves, the first:\n"
                                << result.stray;
}

// A change in a block beyond the range acts as the range's end and NaN as no change, for
// the plug-in's parameters and the MIDI controllers alike; what is read back is in [0, 1].
// The hostile instance runs against a twin that was sent the values acted as.
TEST_F(Vst3Library, HostValuesOutsideTheRangeActAsItsEndsAndNaNChangesNothing)
{
    // Each parameter first 0.3, which NaN must leave, then the value of its kind; the twin
    // is sent 0.3 again for NaN, so that both take the same blocks.
    auto send = [](Instance& hostile, Instance& twin,
                   const std::vector<std::pair<ParamID, const HostileValue*>>& changes)
    {
        std::vector<std::pair<ParamID, double>> before, sent, actedAs;
        for (const auto& [id, c] : changes)
        {
            before.emplace_back(id, 0.3);
            sent.emplace_back(id, c->value);
            actedAs.emplace_back(id, std::isnan(c->actsAs) ? 0.3 : c->actsAs);
        }
        hostile.Send(before);
        twin.Send(before);
        hostile.Send(sent);
        twin.Send(actedAs);
    };
    auto expectAlike = [](Instance& hostile, Instance& twin)
    {
        const std::vector<double> values = hostile.Values();
        EXPECT_EQ(values, twin.Values());
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_TRUE(IsNormalized(values[i])) << "parameter " << i << ": " << values[i];
    };
    // Not the bypass, which would leave the processing out, nor the preset triggers (the
    // last two of the plug-in's parameters), which step presets.
    auto sendable = [](Instance& instance)
    {
        const ParamID triggers = static_cast<ParamID>(instance.Values().size() - 2);
        std::vector<ParamID> ids;
        for (ParamID id : instance.Ids())
        {
            if (id != 32767 && (id < triggers || id >= 10000))
                ids.push_back(id);
        }
        return ids;
    };
    // One pair throughout: every case starts each parameter from the same value.
    Instance* hostile = Create();
    Instance* twin = Create();
    ASSERT_TRUE(hostile != nullptr && twin != nullptr);
    const std::vector<ParamID> ids = sendable(*hostile);
    for (const HostileValue& c : HostileValues)
    {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<ParamID, const HostileValue*>> changes;
        for (ParamID id : ids)
            changes.emplace_back(id, &c);
        send(*hostile, *twin, changes);
        expectAlike(*hostile, *twin);
    }

    // The sound: every parameter given another kind of value, the gain 1e30 and a band's gain
    // NaN, run past the latency.
    std::vector<std::pair<ParamID, const HostileValue*>> changes;
    for (size_t i = 0; i < ids.size(); ++i)
        changes.emplace_back(ids[i], &HostileValues[i % std::size(HostileValues)]);
    send(*hostile, *twin, changes);
    const HostileValue huge{"1e30", 1e30, 1.0};
    send(*hostile, *twin,
         {{hostile->Find(u"Gain"), &huge},
          {hostile->Find(u"Equalizer band 5 - Gain 5"), &HostileValues[0]}});
    expectAlike(*hostile, *twin);
    const Signal input = Noise(hostile->processor->getLatencySamples() + 2048, 21);
    const Signal output = Run(*hostile, input, {512}, 44100);
    EXPECT_TRUE(
        std::all_of(output.begin(), output.end(), [](float x) { return std::isfinite(x); }));
    EXPECT_TRUE(std::any_of(output.end() - 1024, output.end(), [](float x) { return x != 0.0f; }));
    EXPECT_EQ(output, Run(*twin, input, {512}, 44100));
}

// What a host asks about is limited the same way: a text is parsed, limited to the
// parameter's range and normalised; the text of a value beyond the range is that of its end,
// of NaN that of the current value; the bypass keeps its state through NaN; the host's own
// copy of a value takes whatever it is given without harm.
TEST_F(Vst3Library, TextsAndValuesAskedAboutAreLimitedToTheParametersRange)
{
    Instance* instance = Create();
    ASSERT_NE(instance, nullptr);
    IEditController& controller = *instance->controller;
    auto parse = [&](ParamID id, std::u16string text)
    {
        double value = -1.0;
        EXPECT_EQ(controller.getParamValueByString(id, text.data(), value), kResultOk);
        return value;
    };
    const std::u16string hostileTexts[] = {u"1000", u"-1000", u"1e308", u"-1e308", u"1e999", u"nan",
                                           u"inf",  u"-inf",  u"",      u"abc",    u"0.5"};
    for (ParamID id : instance->Ids())
    {
        for (const std::u16string& text : hostileTexts)
        {
            const double value = parse(id, text);
            EXPECT_TRUE(IsNormalized(value)) << "parameter " << id << ": " << value;
        }
    }
    const struct
    {
        const char16_t* title;
        const char16_t* text;
        const char16_t* sameAs; // the range's end
    } limited[] = {
        {u"Gain", u"1000", u"24"},
        {u"Gain", u"-1000", u"-24"},
        {u"Equalizer band 5 - Gain 5", u"1e300", u"24"},
        {u"Equalizer band 5 - Q 5", u"1000", u"10"},
        {u"Equalizer band 5 - Q 5", u"0", u"0.05"},
        {u"Equalizer band 5 - Q 5", u"-3", u"0.05"},
        {u"Equalizer band 5 - Frequency 5", u"1e9", u"20000"},
        {u"Equalizer band 5 - Frequency 5", u"-5", u"20"},
        {u"Equalizer band 5 - Enable 5", u"1000", u"1"},
        {u"Equalizer band 5 - Enable 5", u"-7", u"0"},
    };
    for (const auto& l : limited)
    {
        const ParamID id = instance->Find(l.title);
        EXPECT_EQ(parse(id, l.text), parse(id, l.sameAs))
            << std::string(l.text, l.text + std::char_traits<char16_t>::length(l.text));
    }

    auto text = [&](ParamID id, double value)
    {
        String128 buffer = {0};
        EXPECT_EQ(controller.getParamStringByValue(id, value, buffer), kResultOk);
        return std::u16string(buffer);
    };
    for (ParamID id : instance->Ids())
    {
        if (id >= 10000)
            continue;
        for (const HostileValue& c : HostileValues)
        {
            const double actsAs =
                std::isnan(c.actsAs) ? controller.getParamNormalized(id) : c.actsAs;
            EXPECT_EQ(text(id, c.value), text(id, actsAs)) << c.what << " for " << id;
        }
    }

    for (const HostileValue& c : HostileValues)
    {
        instance->Send({{32767, 1.0}});
        instance->Send({{32767, c.value}});
        const double bypass = std::isnan(c.actsAs) || c.actsAs > 0.5 ? 1.0 : 0.0;
        EXPECT_EQ(controller.getParamNormalized(32767), bypass) << c.what;
        const std::vector<double> before = instance->Values();
        for (ParamID id : instance->Ids())
            EXPECT_EQ(controller.setParamNormalized(id, c.value), kResultOk) << c.what;
        EXPECT_EQ(instance->Values(), before) << c.what;
    }
}

// The same through the VST 3 state, with values as doubles: saving again writes the same
// text and every parameter comes back to the bit, but a band's Q: the state keeps the Q
// itself, from which its setting comes back only to within a few units in the last place.
TEST_F(Vst3Library, AStateLoadsBackIdenticalAndSavesTheSameText)
{
    Instance* first = Create();
    ASSERT_NE(first, nullptr);
    MemoryStream fresh;
    ASSERT_EQ(first->component->getState(&fresh), kResultOk);
    const std::vector<unsigned char> seed = Compress(WithFourTargetsPerMultiParameter(Uncompress(
        reinterpret_cast<const unsigned char*>(fresh.bytes.data()), fresh.bytes.size())));
    MemoryStream seedStream(std::vector<char>(seed.begin(), seed.end()));
    ASSERT_EQ(first->component->setState(&seedStream), kResultOk);
    const double awkward[] = {double(0.546f),          0.546, 0.1, 1.0 / 3, 2.0 / 3, 1e-12,
                              std::nextafter(1.0, 0.0)};
    std::mt19937 generator(8);
    std::uniform_real_distribution<double> draw(0.0, 1.0);
    const int count = static_cast<int>(first->Values().size());
    const int stored = count - 2; // not the preset triggers
    std::vector<std::pair<ParamID, double>> changes;
    for (int i = 0; i < stored; ++i)
    {
        if (IsControllerSwitch(i, count))
            changes.emplace_back(static_cast<ParamID>(i), 1.0);
        else
            changes.emplace_back(static_cast<ParamID>(i),
                                 i % 2 == 0 ? awkward[static_cast<size_t>(i / 2) % 7]
                                            : draw(generator));
    }
    first->Send(changes);
    const std::vector<double> saved = first->Values();
    auto save = [](Instance& instance)
    {
        MemoryStream state;
        EXPECT_EQ(instance.component->getState(&state), kResultOk);
        return state.bytes;
    };
    auto text = [](const std::vector<char>& bytes)
    { return Uncompress(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()); };
    const std::vector<char> state = save(*first);
    ASSERT_NE(text(state).find("<settings"), std::string::npos);

    Instance* second = Create();
    ASSERT_NE(second, nullptr);
    for (Instance* loaded : {second, first})
    {
        MemoryStream load(state);
        ASSERT_EQ(loaded->component->setState(&load), kResultOk);
        EXPECT_EQ(text(save(*loaded)), text(state));
        const std::vector<double> restored = loaded->Values();
        ASSERT_EQ(restored.size(), saved.size());
        for (int i = 0; i < stored; ++i)
        {
            ParameterInfo info{};
            first->controller->getParameterInfo(i, info);
            const std::u16string title = info.title;
            if (title.find(u" - Q ") != std::u16string::npos)
                EXPECT_NEAR(restored[i], saved[i], 1e-14) << "parameter " << i;
            else
                EXPECT_EQ(restored[i], saved[i]) << "parameter " << i;
        }
    }
}

// A state once loaded but never saved again: names the writer refuses came in with it and
// made every later getState fail. They are dropped; the rest loads and saves.
TEST_F(Vst3Library, AStateWithNamesTheWriterRefusesLoadsTheRestAndSavesAgain)
{
    Instance* instance = Create();
    ASSERT_NE(instance, nullptr);
    MemoryStream fresh;
    ASSERT_EQ(instance->component->getState(&fresh), kResultOk);
    const std::string edited = WithNamesTheWriterRefuses(
        Uncompress(reinterpret_cast<const unsigned char*>(fresh.bytes.data()), fresh.bytes.size()));
    ASSERT_FALSE(edited.empty());
    MemoryStream load(Deflate(edited));
    ASSERT_EQ(instance->component->setState(&load), kResultOk);
    MemoryStream saved;
    ASSERT_EQ(instance->component->getState(&saved), kResultOk)
        << "the host's next save has nothing to keep";
    const std::string text =
        Uncompress(reinterpret_cast<const unsigned char*>(saved.bytes.data()), saved.bytes.size());
    EXPECT_NE(text.find("parametergain=\"3\""), std::string::npos) << text;
    for (const char* dropped : {"b)c", "x;y", "1x"})
        EXPECT_EQ(text.find(dropped), std::string::npos) << dropped;

    Instance* other = Create();
    ASSERT_NE(other, nullptr);
    MemoryStream again(saved.bytes);
    ASSERT_EQ(other->component->setState(&again), kResultOk);
    EXPECT_EQ(other->Values(), instance->Values());
}

TEST_F(Vst3Library, BadStatesAreRefusedAndChangeNothing)
{
    Instance* instance = Create();
    ASSERT_NE(instance, nullptr);
    const std::vector<ParamID> ids = instance->Continuous();
    ASSERT_FALSE(ids.empty());
    Block block(64);
    block.changes.Add(ids[0], {{0, 0.7}});
    instance->processor->process(block.data);
    const std::vector<double> before = instance->Values();
    MemoryStream good;
    ASSERT_EQ(instance->component->getState(&good), kResultOk);

    std::vector<char> garbage(3000);
    std::mt19937 generator(9);
    for (char& byte : garbage)
        byte = static_cast<char>(generator());
    std::string deep = "<settings>";
    for (int n = 0; n < 400; ++n)
        deep += "<a>";
    for (int n = 0; n < 400; ++n)
        deep += "</a>";
    deep += "</settings>";
    const std::string bomb = "<settings x=\"" + std::string(80 << 20, 'a') + "\"/>";
    struct Case
    {
        const char* what;
        std::vector<char> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"one byte", {'x'}},
        {"garbage", garbage},
        {"truncated to its first bytes",
         std::vector<char>(good.bytes.begin(), good.bytes.begin() + 8)},
        {"truncated",
         std::vector<char>(good.bytes.begin(),
                           good.bytes.begin() + static_cast<long>(good.bytes.size() / 2))},
        {"a zlib bomb", Deflate(bomb)},
        {"too deep", Deflate(deep)},
        {"another document", Deflate("<?xml version=\"1.0\"?><other parametergain=\"3\"/>")},
    };
    for (const Case& c : cases)
    {
        MemoryStream stream(c.bytes);
        EXPECT_EQ(instance->component->setState(&stream), kResultFalse) << c.what;
        EXPECT_EQ(instance->Values(), before) << c.what;
    }
}

// Hosts differ in the order of their set-up calls, and some leave calls out or repeat them.
// Whatever the order, every call answers, a block gives finite output and the instance goes
// without leaks.
TEST_F(Vst3Library, SetUpCallsInAnyOrderLeaveBlocksFiniteAndTheInstanceSound)
{
    struct Raw
    {
        IComponent* component = nullptr;
        IAudioProcessor* processor = nullptr;
        IEditController* controller = nullptr;
        Context context;
        void Block(int32 length)
        {
            Vst3Test::Block block(length);
            for (size_t c = 0; c < 2; ++c)
            {
                for (int32 n = 0; n < length; ++n)
                    block.inputData[c][static_cast<size_t>(n)] = 0.5f * std::sin(0.01f * n);
                std::fill(block.outputData[c].begin(), block.outputData[c].end(), 9.0f);
            }
            processor->process(block.data);
            for (size_t c = 0; c < 2; ++c)
            {
                for (float sample : block.outputData[c])
                    ASSERT_TRUE(std::isfinite(sample) && std::fabs(sample) <= 1.0f) << sample;
            }
        }
        void Setup(int32 block, double rate)
        {
            ProcessSetup setup{0, kSample32, block, rate};
            processor->setupProcessing(setup);
        }
    };
    using Steps = std::function<void(Raw&)>;
    struct Case
    {
        const char* what;
        Steps steps;
    };
    constexpr double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"a block before initialize", [](Raw& r) { r.Block(64); }},
        {"a block before set-up",
         [](Raw& r)
         {
             r.component->initialize(&r.context);
             r.Block(64);
         }},
        {"active before set-up",
         [](Raw& r)
         {
             r.component->initialize(&r.context);
             r.component->setActive(1);
             r.Block(300);
         }},
        {"blocks longer than the set-up's",
         [](Raw& r)
         {
             r.component->initialize(&r.context);
             r.Setup(64, 48000);
             r.component->setActive(1);
             r.Block(4096);
             r.Block(1);
             r.Block(8191);
         }},
        {"set-ups without a block size or rate",
         [](Raw& r)
         {
             r.component->initialize(&r.context);
             r.Setup(0, 0);
             r.Setup(-5, -48000);
             r.Setup(512, std::nan(""));
             r.Setup(512, inf);
             r.Setup(512, 1e12);
             r.component->setActive(1);
             r.Block(512);
         }},
        {"set-ups of the largest blocks",
         [](Raw& r)
         {
             r.component->initialize(&r.context);
             r.Setup(INT32_MAX, 44100);
             r.component->setActive(1);
             r.Block(512);
             r.component->setActive(0);
             r.Setup(1 << 30, 1e9);
             r.component->setActive(1);
             r.Block(64);
         }},
        {"a block after inactive",
         [](Raw& r)
         {
             r.component->initialize(&r.context);
             r.Setup(512, 44100);
             r.component->setActive(1);
             r.component->setActive(0);
             r.Block(512);
             r.component->setActive(0);
         }},
        {"a block after terminate",
         [](Raw& r)
         {
             r.component->initialize(&r.context);
             r.Setup(512, 44100);
             r.component->setActive(1);
             r.component->terminate();
             r.Block(512);
             r.component->initialize(&r.context);
         }},
        {"states before initialize",
         [](Raw& r)
         {
             MemoryStream saved;
             r.component->getState(&saved);
             MemoryStream load(saved.bytes);
             r.component->setState(&load);
             r.component->initialize(&r.context);
             r.Block(64);
         }},
        {"initialize twice and terminate twice",
         [](Raw& r)
         {
             r.component->initialize(&r.context);
             r.controller->initialize(&r.context);
             r.component->terminate();
             r.component->terminate();
             r.component->initialize(&r.context);
             r.Setup(128, 96000);
             r.component->setActive(1);
             r.component->setActive(1);
             r.Block(128);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Raw raw;
        void* object = nullptr;
        ASSERT_EQ(factory->createInstance(ClassId.bytes, IComponent_iid.bytes, &object), kResultOk);
        raw.component = static_cast<IComponent*>(object);
        raw.component->queryInterface(IAudioProcessor_iid.bytes, &object);
        raw.processor = static_cast<IAudioProcessor*>(object);
        raw.component->queryInterface(IEditController_iid.bytes, &object);
        raw.controller = static_cast<IEditController*>(object);
        c.steps(raw);
        raw.Block(64);
        raw.component->setActive(0);
        raw.component->terminate();
        raw.controller->release();
        raw.processor->release();
        EXPECT_EQ(raw.component->release(), 0u);
    }
}

// Both host interfaces in one process, their instances made and closed interleaved: the one
// module lives while any of them does.
TEST_F(Vst3Library, Vst2AndVst3InstancesInterleavedShareTheModule)
{
    auto vst2Entry = reinterpret_cast<Vst2::VstPluginMainProc>(dlsym(bundle.library, "VSTPluginMain"));
    ASSERT_NE(vst2Entry, nullptr);
    auto dispatch = [](Vst2::AEffect* effect, Vst2::VstInt32 opcode, Vst2::VstIntPtr value = 0,
                       float opt = 0.0f)
    { return effect->dispatcher(effect, opcode, 0, value, nullptr, opt); };
    TestVstHost host;
    Vst2::AEffect* first2 = vst2Entry(&TestVstHost::Callback);
    ASSERT_NE(first2, nullptr);
    dispatch(first2, Vst2::effOpen);
    Instance* first3 = Create();
    ASSERT_NE(first3, nullptr);
    EXPECT_EQ(dispatch(first2, Vst2::effClose), 1);
    Vst2::AEffect* second2 = vst2Entry(&TestVstHost::Callback);
    ASSERT_NE(second2, nullptr);
    dispatch(second2, Vst2::effOpen);
    dispatch(second2, Vst2::effSetSampleRate, 0, 44100.0f);
    dispatch(second2, Vst2::effMainsChanged, 1);
    first3->Release();
    // The VST 2.4 instance still runs on the module after the VST 3 one left.
    std::vector<float> left(256, 0.25f), right(256, 0.25f), outLeft(256), outRight(256);
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    second2->processReplacing(second2, inputs, outputs, 256);
    Instance* second3 = Create();
    ASSERT_NE(second3, nullptr);
    const Signal output = Run(*second3, Signal(1024, 0.1f), {256}, 44100);
    EXPECT_TRUE(
        std::all_of(output.begin(), output.end(), [](float x) { return std::isfinite(x); }));
    EXPECT_EQ(dispatch(second2, Vst2::effClose), 1);
    second3->Release();
}

// A host automating every parameter in every block, at the block's first sample, one inside
// and its last, with values at both ends of the range among them, the bypass toggled every
// block and blocks of 1 to 512 samples. The output stays finite, and once the automation stops
// it comes to what a twin given the last values alone produces.
TEST_F(Vst3Library, AutomationOfEveryParameterInEveryBlockSettlesToTheLastValues)
{
    Instance* automated = Create();
    Instance* twin = Create();
    ASSERT_TRUE(automated != nullptr && twin != nullptr);
    const ParamID triggers = static_cast<ParamID>(automated->Values().size() - 2);
    std::vector<ParamID> ids;
    for (ParamID id : automated->Ids())
    {
        if (id < triggers)
            ids.push_back(id);
    }
    std::mt19937 random(77);
    std::uniform_real_distribution<double> draw(0.0, 1.0);
    auto value = [&](int n) { return n % 5 == 0 ? 0.0 : n % 5 == 1 ? 1.0 : draw(random); };
    std::vector<double> last(ids.size());
    const Signal input = Noise(40000, 3);
    size_t position = 0;
    bool bypassed = false;
    int64_t allocations = 0;
    for (int b = 0; position < input.size(); ++b)
    {
        const int32 count = static_cast<int32>(
            std::min<size_t>(b % 7 == 0 ? 1 : 1 + random() % 512, input.size() - position));
        Block block(count);
        std::copy_n(input.begin() + static_cast<long>(position), count, block.inputData[0].begin());
        std::copy_n(input.begin() + static_cast<long>(position), count, block.inputData[1].begin());
        for (size_t p = 0; p < ids.size(); ++p)
        {
            last[p] = value(b + static_cast<int>(p));
            block.changes.Add(ids[p], {{0, value(b + static_cast<int>(p) + 1)},
                                       {count / 2, draw(random)},
                                       {count - 1, last[p]}});
        }
        bypassed = !bypassed;
        block.changes.Add(32767, {{0, bypassed ? 1.0 : 0.0}});
        {
            // The first blocks may size what the largest blocks need.
            YThreadAllocationCounter counter;
            ASSERT_EQ(automated->processor->process(block.data), kResultOk);
            if (b >= 4)
                allocations += counter.Count();
        }
        for (const std::vector<float>& out : block.outputData)
        {
            for (float x : out)
                ASSERT_TRUE(std::isfinite(x)) << "block " << b;
        }
        position += static_cast<size_t>(count);
    }
    EXPECT_EQ(allocations, 0);
    std::vector<std::pair<ParamID, double>> settled;
    for (size_t p = 0; p < ids.size(); ++p)
        settled.emplace_back(ids[p], last[p]);
    settled.emplace_back(32767, 0.0);
    automated->Send(settled);
    twin->Send(settled);
    EXPECT_EQ(automated->Values(), twin->Values());
    const Signal ordinary = Noise(4 * automated->processor->getLatencySamples() + 4096, 4);
    const Signal output = Run(*automated, ordinary, {512}, 44100);
    const Signal expected = Run(*twin, ordinary, {512}, 44100);
    size_t wrong = 0;
    for (size_t n = ordinary.size() - 4096; n < ordinary.size(); ++n)
    {
        if (!(std::fabs(output[n] - expected[n]) <= 1e-3f))
            ++wrong;
    }
    EXPECT_EQ(wrong, 0u);
}

// Between blocks a host turns the buses mono and back to stereo, each time inactive around the
// new arrangement and set-up; every arrangement sounds once its latency has passed, the blocks
// stay finite, and the last stereo run comes to what a fresh stereo instance gives.
TEST_F(Vst3Library, ChannelCountChangesBetweenBlocksKeepTheOutputSound)
{
    Instance* instance = Create(48000, 512);
    Instance* twin = Create(48000, 512);
    ASSERT_TRUE(instance != nullptr && twin != nullptr);
    for (Instance* i : {instance, twin})
        i->Send({{i->Find(u"Equalizer band 5 - Gain 5"), 0.8}});
    auto arrange = [](Instance& i, int32 channels, double rate)
    {
        SpeakerArrangement arrangement = channels == 1 ? kMono : kStereo;
        EXPECT_EQ(i.component->setActive(0), kResultOk);
        EXPECT_EQ(i.processor->setBusArrangements(&arrangement, 1, &arrangement, 1), kResultOk);
        ProcessSetup setup{0, kSample32, 512, rate};
        EXPECT_EQ(i.processor->setupProcessing(setup), kResultOk);
        EXPECT_EQ(i.component->setActive(1), kResultOk);
    };
    const size_t latency = instance->processor->getLatencySamples();
    const Signal noise = Noise(latency + 4096, 12);
    for (const int32 channels : {1, 2, 1, 1, 2, 1})
    {
        SCOPED_TRACE(testing::Message() << channels << " channels");
        arrange(*instance, channels, channels == 1 ? 44100 : 48000);
        size_t position = 0;
        Signal output(noise.size());
        for (int b = 0; position < noise.size(); ++b)
        {
            const int32 count =
                static_cast<int32>(std::min<size_t>(b % 3 == 0 ? 1 : 500, noise.size() - position));
            Block block(count);
            block.inputs[0].numChannels = channels;
            block.outputs[0].numChannels = channels;
            for (int32 c = 0; c < channels; ++c)
                std::copy_n(noise.begin() + static_cast<long>(position), count,
                            block.inputData[static_cast<size_t>(c)].begin());
            ASSERT_EQ(instance->processor->process(block.data), kResultOk);
            for (int32 c = 0; c < channels; ++c)
            {
                for (float x : block.outputData[static_cast<size_t>(c)])
                    ASSERT_TRUE(std::isfinite(x) && std::fabs(x) < 8.0f) << x;
            }
            std::copy_n(block.outputData[0].begin(), count,
                        output.begin() + static_cast<long>(position));
            position += static_cast<size_t>(count);
        }
        EXPECT_TRUE(std::any_of(output.end() - 1024, output.end(),
                                [](float x) { return std::fabs(x) > 0.01f; }));
    }
    arrange(*instance, 2, 48000);
    const Signal ordinary = Noise(4 * latency + 4096, 13);
    const Signal output = Run(*instance, ordinary, {512}, 48000);
    const Signal expected = Run(*twin, ordinary, {512}, 48000);
    size_t wrong = 0;
    for (size_t n = ordinary.size() - 4096; n < ordinary.size(); ++n)
    {
        if (!(std::fabs(output[n] - expected[n]) <= 1e-3f))
            ++wrong;
    }
    EXPECT_EQ(wrong, 0u);
}

// Controller requests with indexes and identifiers that name nothing, and values no parameter
// has: an index or identifier of nothing is refused and leaves the host's record as it was;
// every text is terminated inside its 128 characters and is the text of the value the odd one
// acts as (NaN the current value), the MIDI controllers' as well; every normalized value
// answered lies in [0, 1].
TEST_F(Vst3Library, ControllerRequestsOutOfRangeAreRefusedOrAnsweredInRange)
{
    Instance* instance = Create();
    ASSERT_NE(instance, nullptr);
    IEditController& controller = *instance->controller;
    const std::vector<ParamID> ids = instance->Ids();
    const int32 count = controller.getParameterCount();
    for (int32 index : {-1, count, count + 1, INT32_MIN, INT32_MAX})
    {
        ParameterInfo info;
        std::memset(&info, 0x5A, sizeof(info));
        ParameterInfo untouched = info;
        EXPECT_EQ(controller.getParameterInfo(index, info), kResultFalse) << index;
        EXPECT_EQ(std::memcmp(&info, &untouched, sizeof(info)), 0) << index;
    }

    const ParamID plugin = static_cast<ParamID>(
        std::count_if(ids.begin(), ids.end(), [](ParamID id) { return id < 10000; }));
    for (ParamID id : {plugin, ParamID(9999), ParamID(10130), ParamID(32766), ParamID(32768),
                       ParamID(0x7FFFFFFF), ParamID(0xFFFFFFFF)})
    {
        ASSERT_EQ(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
        String128 buffer;
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_EQ(controller.getParamStringByValue(id, 0.5, buffer), kResultFalse) << id;
        EXPECT_EQ(buffer[0], u'#') << id;
        std::u16string half = u"0.5";
        double value = -7.0;
        EXPECT_EQ(controller.getParamValueByString(id, half.data(), value), kResultFalse) << id;
        EXPECT_EQ(value, -7.0) << id;
        EXPECT_EQ(controller.setParamNormalized(id, 0.5), kResultFalse) << id;
        EXPECT_EQ(controller.getParamNormalized(id), 0.0) << id;
    }
    // What the host reads of each parameter and bus: terminated names, a default in range.
    auto terminated = [](const String128& text)
    { return std::find(std::begin(text), std::end(text), u'\0') != std::end(text); };
    for (int32 index = 0; index < count; ++index)
    {
        ParameterInfo info;
        std::memset(&info, 0x5A, sizeof(info));
        ASSERT_EQ(controller.getParameterInfo(index, info), kResultOk);
        EXPECT_TRUE(terminated(info.title) && terminated(info.shortTitle) && terminated(info.units))
            << index;
        EXPECT_TRUE(IsNormalized(info.defaultNormalizedValue)) << index;
    }
    for (MediaType type : {kAudio, kEvent})
    {
        for (BusDirection direction : {kInput, kOutput})
        {
            for (int32 bus = 0; bus < instance->component->getBusCount(type, direction); ++bus)
            {
                BusInfo info;
                std::memset(&info, 0x5A, sizeof(info));
                ASSERT_EQ(instance->component->getBusInfo(type, direction, bus, info), kResultOk);
                EXPECT_TRUE(terminated(info.name));
            }
        }
    }
    // MIDI controllers beyond those mapped.
    void* mapping = nullptr;
    ASSERT_EQ(controller.queryInterface(IMidiMapping_iid.bytes, &mapping), kResultOk);
    for (CtrlNumber number : {CtrlNumber(-1), CtrlNumber(130), CtrlNumber(32767)})
    {
        ParamID id = 12345;
        EXPECT_EQ(
            static_cast<IMidiMapping*>(mapping)->getMidiControllerAssignment(0, 0, number, id),
            kResultFalse)
            << number;
        EXPECT_EQ(id, 12345u);
    }
    static_cast<IMidiMapping*>(mapping)->release();

    double value = 0.0;
    EXPECT_EQ(controller.getParamStringByValue(0, 0.5, nullptr), kInvalidArgument);
    EXPECT_EQ(controller.getParamValueByString(0, nullptr, value), kInvalidArgument);

    auto text = [&](ParamID id, double normalized)
    {
        String128 bytes;
        std::fill(std::begin(bytes), std::end(bytes), u'#');
        EXPECT_EQ(controller.getParamStringByValue(id, normalized, bytes), kResultOk);
        const char16_t* end = std::find(std::begin(bytes), std::end(bytes), u'\0');
        EXPECT_NE(end, std::end(bytes)) << "parameter " << id << " unterminated";
        return std::u16string(static_cast<const char16_t*>(bytes), end);
    };
    for (ParamID id : ids)
    {
        const double current = controller.getParamNormalized(id);
        EXPECT_TRUE(IsNormalized(current)) << id;
        for (const HostileValue& c : HostileValues)
        {
            SCOPED_TRACE(c.what);
            const double actsAs = std::isnan(c.actsAs) ? current : c.actsAs;
            EXPECT_EQ(text(id, c.value), text(id, actsAs)) << "parameter " << id;
            // These parameters are plain in [0, 1]: a value in range passes as it is.
            for (double converted : {controller.normalizedParamToPlain(id, c.value),
                                     controller.plainParamToNormalized(id, c.value)})
            {
                EXPECT_TRUE(IsNormalized(converted)) << "parameter " << id << ": " << converted;
                if (IsNormalized(c.value))
                {
                    EXPECT_EQ(converted, c.value) << "parameter " << id;
                }
            }
        }
    }
}

// Bus arrangements no stereo effect asks for, bus requests on buses that do not exist and
// activation out of turn. What the host reads back agrees with itself, a block over the buses
// as the host reads them is finite, and once the host asks for stereo again the instance plays
// as a fresh one does.
TEST_F(Vst3Library, OddBusArrangementsAndBusRequestsLeaveTheInstancePlaying)
{
    constexpr SpeakerArrangement Eight = 0xFF;
    struct Case
    {
        const char* what;
        std::vector<SpeakerArrangement> inputs;
        std::vector<SpeakerArrangement> outputs;
    };
    const Case cases[] = {
        {"no input channels", {0}, {kStereo}},
        {"no output channels", {kStereo}, {0}},
        {"eight channels", {Eight}, {Eight}},
        {"mono in, stereo out", {kMono}, {kStereo}},
        {"stereo in, mono out", {kStereo}, {kMono}},
        {"mono", {kMono}, {kMono}},
        {"no buses", {}, {}},
        {"more buses than there are", {kStereo, kMono, kStereo}, {kStereo, kStereo}},
        {"every speaker", {~SpeakerArrangement(0)}, {~SpeakerArrangement(0)}},
    };
    const Signal input = Noise(32768 + 2048, 8);
    // The output in stereo after the arrangements, a block over the buses as read back and the
    // requests on buses that do not exist.
    auto playing = [&](std::vector<SpeakerArrangement> ins, std::vector<SpeakerArrangement> outs)
    {
        Signal output;
        Instance* instance = Create();
        EXPECT_NE(instance, nullptr);
        if (instance != nullptr)
            Play(*instance, std::move(ins), std::move(outs), input, output);
        return output;
    };
    const Signal expected = playing({kStereo}, {kStereo});
    ASSERT_TRUE(std::any_of(expected.end() - 1024, expected.end(), [](float x) { return x != 0; }));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Signal output = playing(c.inputs, c.outputs);
        ASSERT_EQ(output.size(), expected.size());
        // A block the host gave no outputs is not processed, which leaves the denormal guard's
        // traces a little apart; a lost channel or an old signal would be heard.
        float worst = 0.0f;
        for (size_t n = 0; n < output.size(); ++n)
            worst = std::max(worst, std::fabs(output[n] - expected[n]));
        EXPECT_LT(worst, 1e-9f);
    }
}

void Vst3Library::Play(Instance& instance, std::vector<SpeakerArrangement> ins,
                       std::vector<SpeakerArrangement> outs, const Signal& input, Signal& output)
{
    {
        IAudioProcessor& processor = *instance.processor;
        IComponent& component = *instance.component;
        component.setActive(0);
        processor.setBusArrangements(ins.data(), static_cast<int32>(ins.size()), outs.data(),
                                     static_cast<int32>(outs.size()));
        component.setActive(1);
        component.setActive(1);

        // The block over the buses as they are read back.
        std::vector<std::vector<float>> buffers;
        std::vector<std::vector<float*>> pointers;
        std::vector<AudioBusBuffers> buses[2];
        for (BusDirection direction : {kInput, kOutput})
        {
            for (int32 b = 0; b < component.getBusCount(kAudio, direction); ++b)
            {
                BusInfo info{};
                SpeakerArrangement arrangement = 0;
                ASSERT_EQ(component.getBusInfo(kAudio, direction, b, info), kResultOk);
                ASSERT_EQ(processor.getBusArrangement(direction, b, arrangement), kResultOk);
                EXPECT_EQ(info.channelCount, std::popcount(arrangement));
                pointers.emplace_back();
                for (int32 channel = 0; channel < info.channelCount; ++channel)
                {
                    buffers.push_back(Noise(256, static_cast<uint32_t>(buffers.size())));
                    pointers.back().push_back(buffers.back().data());
                }
                buses[direction].push_back({info.channelCount, 0, {nullptr}});
            }
        }
        size_t next = 0;
        for (auto& list : buses)
        {
            for (AudioBusBuffers& bus : list)
                bus.channelBuffers32 = pointers[next++].data();
        }
        Block block(256);
        block.data.numInputs = static_cast<int32>(buses[kInput].size());
        block.data.inputs = buses[kInput].empty() ? nullptr : buses[kInput].data();
        block.data.numOutputs = static_cast<int32>(buses[kOutput].size());
        block.data.outputs = buses[kOutput].empty() ? nullptr : buses[kOutput].data();
        EXPECT_EQ(processor.process(block.data), kResultOk);
        for (const std::vector<float>& channel : buffers)
            EXPECT_TRUE(std::all_of(channel.begin(), channel.end(),
                                    [](float x) { return std::isfinite(x); }));

        // Buses that do not exist.
        for (MediaType type : {kAudio, kEvent, MediaType(2), MediaType(-1)})
        {
            for (BusDirection direction : {kInput, kOutput, BusDirection(2), BusDirection(-1)})
            {
                const int32 buses = component.getBusCount(type, direction);
                for (int32 index : {-1, buses, buses + 1, INT32_MAX, INT32_MIN})
                {
                    BusInfo info{};
                    info.channelCount = -9;
                    EXPECT_EQ(component.activateBus(type, direction, index, 1), kInvalidArgument);
                    EXPECT_EQ(component.getBusInfo(type, direction, index, info), kResultFalse);
                    EXPECT_EQ(info.channelCount, -9);
                    SpeakerArrangement arrangement = 5;
                    if (type == kAudio)
                    {
                        EXPECT_EQ(processor.getBusArrangement(direction, index, arrangement),
                                  kResultFalse);
                    }
                    EXPECT_EQ(arrangement, 5u);
                }
            }
        }

        // Stereo again, and the sound of a fresh instance.
        component.setActive(0);
        component.setActive(0);
        SpeakerArrangement stereo = kStereo;
        EXPECT_EQ(processor.setBusArrangements(&stereo, 1, &stereo, 1), kResultOk);
        component.setActive(1);
        EXPECT_LT(processor.getLatencySamples(), input.size() - 1024);
        output = Run(instance, input, {512}, 44100);
    }
}

// Before initialize and after terminate there is no session, with no buses or parameters:
// requests are refused or answer nothing, a block is silent, and initialize brings everything.
TEST_F(Vst3Library, WithoutASessionRequestsAnswerNothingAndInitializeBringsItBack)
{
    Instance* twin = Create();
    ASSERT_NE(twin, nullptr);
    for (const bool terminated : {true, false})
    {
        SCOPED_TRACE(terminated ? "after terminate" : "before initialize");
        Instance* instance = nullptr;
        if (terminated)
        {
            instance = Create();
            ASSERT_NE(instance, nullptr);
            instance->component->setActive(0);
            ASSERT_EQ(instance->component->terminate(), kResultOk);
            EXPECT_EQ(instance->controller->terminate(), kResultOk);
        }
        else
        {
            void* object = nullptr;
            ASSERT_EQ(factory->createInstance(ClassId.bytes, IComponent_iid.bytes, &object),
                      kResultOk);
            instances.push_back(std::make_unique<Instance>());
            instance = instances.back().get();
            instance->component = static_cast<IComponent*>(object);
            instance->component->queryInterface(IAudioProcessor_iid.bytes, &object);
            instance->processor = static_cast<IAudioProcessor*>(object);
            instance->component->queryInterface(IEditController_iid.bytes, &object);
            instance->controller = static_cast<IEditController*>(object);
        }
        IComponent& component = *instance->component;
        IEditController& controller = *instance->controller;
        IAudioProcessor& processor = *instance->processor;

        EXPECT_EQ(controller.getParameterCount(), 0);
        ParameterInfo info{};
        EXPECT_EQ(controller.getParameterInfo(0, info), kResultFalse);
        String128 text = {0};
        for (ParamID id : twin->Ids())
        {
            EXPECT_EQ(controller.getParamStringByValue(id, 0.5, text), kResultFalse) << id;
            EXPECT_EQ(controller.setParamNormalized(id, 0.5), kResultFalse) << id;
            EXPECT_TRUE(IsNormalized(controller.getParamNormalized(id))) << id;
        }
        for (MediaType type : {kAudio, kEvent})
        {
            for (BusDirection direction : {kInput, kOutput})
            {
                EXPECT_EQ(component.getBusCount(type, direction), 0);
                EXPECT_EQ(component.activateBus(type, direction, 0, 1), kInvalidArgument);
            }
        }
        Block block(128);
        for (auto& channel : block.outputData)
            std::fill(channel.begin(), channel.end(), 9.0f);
        EXPECT_EQ(processor.process(block.data), kNotInitialized);
        for (auto& channel : block.outputData)
            EXPECT_TRUE(
                std::all_of(channel.begin(), channel.end(), [](float x) { return x == 0; }));
        EXPECT_EQ(component.setActive(1), kResultOk);
        EXPECT_EQ(component.setActive(0), kResultOk);

        ASSERT_EQ(component.initialize(&instance->context), kResultOk);
        EXPECT_EQ(controller.getParameterCount(), twin->controller->getParameterCount());
        controller.setComponentHandler(&instance->handler);
        SpeakerArrangement stereo = kStereo;
        EXPECT_EQ(processor.setBusArrangements(&stereo, 1, &stereo, 1), kResultOk);
        ProcessSetup setup{0, kSample32, 512, 44100};
        EXPECT_EQ(processor.setupProcessing(setup), kResultOk);
        EXPECT_EQ(component.setActive(1), kResultOk);
        const Signal input = Noise(static_cast<size_t>(processor.getLatencySamples()) + 2048, 9);
        // Each against an instance of its own age.
        Instance* fresh = Create();
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(Run(*instance, input, {512}, 44100), Run(*fresh, input, {512}, 44100));
    }
}

// Interfaces the instance does not have and the reference counts of those it has: an unknown
// interface is refused with a null object and no reference taken, and every reference taken is
// one the count gives back.
TEST_F(Vst3Library, UnknownInterfacesAreRefusedAndReferencesBalance)
{
    Instance* instance = Create();
    ASSERT_NE(instance, nullptr);
    FUnknown& component = *instance->component;
    const uint32 held = component.addRef() - 1;
    EXPECT_EQ(component.release(), held);
    const Uid unknown[] = {MakeUid(0, 0, 0, 0), MakeUid(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 1),
                           MakeUid(0x4B6F7276, 0x616E7461, 0x5941656A, 0x5941656A)};
    for (const Uid& iid : unknown)
    {
        void* object = &component;
        EXPECT_EQ(component.queryInterface(iid.bytes, &object), kNoInterface);
        EXPECT_EQ(object, nullptr);
        EXPECT_EQ(component.queryInterface(iid.bytes, nullptr), kInvalidArgument);
    }
    EXPECT_EQ(component.addRef(), held + 1);
    EXPECT_EQ(component.release(), held);
    for (const Uid* iid : {&FUnknown_iid, &IComponent_iid, &IAudioProcessor_iid,
                           &IEditController_iid, &IConnectionPoint_iid, &IPluginBase_iid})
    {
        void* object = nullptr;
        ASSERT_EQ(component.queryInterface(iid->bytes, &object), kResultOk);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(static_cast<FUnknown*>(object)->release(), held);
    }
    EXPECT_EQ(component.addRef(), held + 1);
    EXPECT_EQ(component.release(), held);
}

namespace
{
// A host's list that names more queues than it gives: the ones past its vector are null.
class ShortParameterChanges : public ParameterChanges
{
public:
    int32 getParameterCount() override { return static_cast<int32>(queues.size()) + 3; }
    IParamValueQueue* getParameterData(int32 index) override
    {
        return index >= 0 && index < static_cast<int32>(queues.size())
                   ? &queues[static_cast<size_t>(index)]
                   : nullptr;
    }
};

// A host's list whose events cannot be read past the first of its count.
class FailingEventList : public EventList
{
public:
    int32 getEventCount() override { return static_cast<int32>(events.size()) + 1000; }
    tresult getEvent(int32 index, Event& event) override
    {
        if (index < 0 || index >= static_cast<int32>(events.size()))
            return kResultFalse;
        event = events[static_cast<size_t>(index)];
        return kResultOk;
    }
};
} // namespace

// Parameter changes and events as a careless host hands them over: points with offsets beyond
// the block or before it and out of order, queues of no points, of identifiers that name
// nothing and null queues; events with offsets out of the block, notes out of range, data of no
// bytes and lists that cannot give what they count. The block's last point of each queue is
// the value, the block is finite, and it plays as a twin's that was given only the last values.
TEST_F(Vst3Library, ChangesAndEventsOutOfLineFromTheHostLeaveTheBlockSound)
{
    Instance* instance = Create();
    Instance* twin = Create();
    ASSERT_TRUE(instance != nullptr && twin != nullptr);
    const ParamID ids[] = {instance->Find(u"Gain"), instance->Find(u"Equalizer band 2 - Gain 2"),
                           instance->Find(u"Equalizer band 3 - Gain 3"),
                           instance->Find(u"Equalizer band 4 - Gain 4")};
    const Signal input =
        Noise(static_cast<size_t>(instance->processor->getLatencySamples()) + 2048, 10);
    const uint8 noData[1] = {0};
    const uint8 controllerChange[3] = {0xB0, 7, 100};

    Block block(64);
    ShortParameterChanges changes;
    changes.Add(ids[0], {{1000, 0.2}, {-5, 0.7}});
    changes.Add(ids[1], {{50, 0.1}, {10, 0.8}, {INT32_MAX, 0.35}});
    changes.Add(ids[2], {});
    changes.Add(ids[3], {{INT32_MIN, 0.6}});
    changes.Add(99999, {{0, 0.5}});
    block.data.inputParameterChanges = &changes;
    FailingEventList events;
    events.events = {EventList::NoteOn(0, 60, 0.5f, 1 << 30),
                     EventList::NoteOn(0, 61, 0.5f, -1000000),
                     EventList::NoteOn(99, 62, 0.5f),
                     EventList::NoteOn(0, 500, 0.5f),
                     EventList::NoteOn(0, -3, std::nanf("")),
                     EventList::NoteOff(-1, 64, std::numeric_limits<float>::infinity(), 70),
                     EventList::Data(nullptr, 3),
                     EventList::Data(noData, 0),
                     EventList::Data(controllerChange, 3)};
    Event unknown{};
    unknown.type = 99;
    unknown.sampleOffset = -7;
    events.events.push_back(unknown);
    block.data.inputEvents = &events;
    EXPECT_EQ(instance->processor->process(block.data), kResultOk);
    for (const auto& channel : block.outputData)
        EXPECT_TRUE(
            std::all_of(channel.begin(), channel.end(), [](float x) { return std::isfinite(x); }));

    const std::pair<ParamID, double> last[] = {{ids[0], 0.7}, {ids[1], 0.35}, {ids[3], 0.6}};
    for (const auto& [id, value] : last)
        EXPECT_DOUBLE_EQ(instance->controller->getParamNormalized(id), value) << id;
    Block twinBlock(64);
    for (const auto& [id, value] : last)
        twinBlock.changes.Add(id, {{0, value}});
    twinBlock.events.events.push_back(EventList::Data(controllerChange, 3));
    EXPECT_EQ(twin->processor->process(twinBlock.data), kResultOk);
    EXPECT_EQ(instance->Values(), twin->Values());
    EXPECT_EQ(Run(*instance, input, {512}, 44100), Run(*twin, input, {512}, 44100));
}

namespace
{
// The identifier the host changes for that MIDI controller (128 aftertouch, 129 pitch bend).
ParamID ControllerId(int32 controller)
{
    return static_cast<ParamID>(10000 + controller);
}

std::string StateText(Instance& instance)
{
    MemoryStream state;
    EXPECT_EQ(instance.component->getState(&state), kResultOk);
    return Uncompress(reinterpret_cast<const unsigned char*>(state.bytes.data()),
                      state.bytes.size());
}

tresult LoadStateText(Instance& instance, const std::string& text)
{
    const std::vector<unsigned char> bytes = Compress(text);
    MemoryStream load(std::vector<char>(bytes.begin(), bytes.end()));
    return instance.component->setState(&load);
}
} // namespace

// Controllers mapped in the state: controller 1 of any channel drives the gain, controller 74 of
// channel 16 alone the dry/wet mix. They arrive as the host's controller changes and as raw
// messages among resets, pitch bend at both ends, SysEx and 10,000 other events; a block
// allocates nothing, the parameters land where the map says, and the map comes back from the
// saved state into another instance, which then answers the same stream alike.
TEST_F(Vst3Library, MappedControllersDriveTheirParametersAndTheMapSurvivesTheState)
{
    Instance* first = Create();
    ASSERT_NE(first, nullptr);
    const ParamID gain = first->Find(u"Gain");
    const ParamID mix = first->Find(u"Dry/wet");
    const std::string mapped =
        WithControllers(StateText(*first), "<Controller0 Enabled=\"1\" ParameterName=\"Gain\" "
                                           "Value=\"0\" MaxValue=\"1\" Channel=\"0\" "
                                           "Controller=\"1\" FullRange=\"4\"/>"
                                           "<Controller1 Enabled=\"1\" ParameterName=\"Dry/wet\" "
                                           "Value=\"0\" MaxValue=\"1\" Channel=\"16\" "
                                           "Controller=\"74\" FullRange=\"4\"/>");
    ASSERT_FALSE(mapped.empty());
    ASSERT_EQ(LoadStateText(*first, mapped), kResultOk);
    Block warm(256);
    first->processor->process(warm.data);

    const uint8 top16[3] = {0xBF, 74, 127};
    const uint8 bottom1[3] = {0xB0, 74, 0};
    const uint8 resets[][3] = {{0xB0, 120, 0}, {0xB0, 121, 0}, {0xB0, 123, 0},
                               {0xBF, 123, 0}, {0xE0, 0, 0},   {0xEF, 0x7F, 0x7F}};
    const uint8 sysex[6] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    auto stream = [&](Block& block)
    {
        block.changes.Add(ControllerId(1), {{0, 0.9}, {10, 0.25}});
        block.changes.Add(ControllerId(129), {{0, 0.0}, {1, 1.0}});
        block.changes.Add(ControllerId(123), {{0, 1.0}});
        std::vector<Event>& events = block.events.events;
        events.reserve(10100);
        events.push_back(EventList::Data(top16, 3));
        events.push_back(EventList::Data(bottom1, 3));
        for (const auto& message : resets)
            events.push_back(EventList::Data(message, 3));
        events.push_back(EventList::Data(sysex, sizeof(sysex), 0));
        events.push_back(EventList::Data(sysex, 1u << 30, 1));
        for (int i = 0; i < 10000; ++i)
        {
            const int16 channel = static_cast<int16>(i % 16);
            const int16 pitch = static_cast<int16>(i % 128);
            events.push_back(i % 2 == 0 ? EventList::NoteOn(channel, pitch, 0.0f, i % 300)
                                        : EventList::NoteOff(channel, pitch, 0.5f, 300 - i % 300));
        }
    };
    auto play = [&](Instance& instance)
    {
        Block block(256);
        stream(block);
        YThreadAllocationCounter counter;
        EXPECT_EQ(instance.processor->process(block.data), kResultOk);
        EXPECT_EQ(counter.Count(), 0);
        for (const auto& channel : block.outputData)
            EXPECT_TRUE(std::all_of(channel.begin(), channel.end(),
                                    [](float x) { return std::isfinite(x); }));
    };
    play(*first);
    EXPECT_DOUBLE_EQ(first->controller->getParamNormalized(gain), 0.25);
    EXPECT_DOUBLE_EQ(first->controller->getParamNormalized(mix), 1.0);

    const std::string saved = StateText(*first);
    Instance* second = Create();
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(LoadStateText(*second, saved), kResultOk);
    second->processor->process(warm.data);
    play(*second);
    EXPECT_EQ(second->Values(), first->Values());
    EXPECT_EQ(StateText(*second), saved);
    Block lower(64);
    const uint8 low16[3] = {0xBF, 74, 0};
    lower.events.events.push_back(EventList::Data(low16, 3));
    lower.changes.Add(ControllerId(1), {{0, 0.5}});
    for (Instance* instance : {first, second})
    {
        EXPECT_EQ(instance->processor->process(lower.data), kResultOk);
        EXPECT_DOUBLE_EQ(instance->controller->getParamNormalized(gain), 0.5);
        EXPECT_DOUBLE_EQ(instance->controller->getParamNormalized(mix), 0.0);
    }
}

namespace
{
// A host's list of changes as written carelessly: entries that are null, queues given as they
// are (one parameter in several queues), and no room for anything the plug-in adds.
class LooseParameterChanges : public HostObject<IParameterChanges>
{
public:
    int32 getParameterCount() override { return static_cast<int32>(queues.size()); }
    IParamValueQueue* getParameterData(int32 index) override
    {
        return index >= 0 && index < getParameterCount() ? queues[static_cast<size_t>(index)]
                                                         : nullptr;
    }
    IParamValueQueue* addParameterData(const ParamID&, int32& index) override
    {
        index = -1;
        return nullptr;
    }

    std::vector<IParamValueQueue*> queues;
};

// A queue that claims more points than it can give: the points past the real ones fail.
class OverclaimingQueue : public ParamQueue
{
public:
    using ParamQueue::ParamQueue;
    int32 getPointCount() override { return claimed; }
    tresult getPoint(int32 index, int32& offset, ParamValue& value) override
    {
        if (index < 0 || static_cast<size_t>(index) >= points.size())
            return kResultFalse;
        return ParamQueue::getPoint(index, offset, value);
    }

    int32 claimed = 0;
};
} // namespace

// Changes and events of one block as hosts get them wrong: a parameter in two queues, a queue
// that claims points it lacks, null queues, no list of changes or of output changes, or an
// output list with no room; a controller both as a change and as a raw message (the message,
// which comes after the changes, wins); notes on every channel. Controller 1 drives the gain
// and note 60 switches the dry/wet mix; each ends where the last message that reaches it
// says, the block allocates nothing, and whatever the plug-in writes back for either in the
// host's output list ends at the value the host reads.
TEST_F(Vst3Library, CarelessChangeListsAndEventsDriveTheMappedParametersToTheLastMessage)
{
    Instance* instance = Create();
    ASSERT_NE(instance, nullptr);
    const ParamID gain = instance->Find(u"Gain");
    const ParamID mix = instance->Find(u"Dry/wet");
    const std::string mapped = WithControllers(
        StateText(*instance),
        "<Controller0 Enabled=\"1\" ParameterName=\"Gain\" Value=\"0\" MaxValue=\"1\" "
        "Channel=\"0\" Controller=\"1\" FullRange=\"4\"/>",
        "<NoteController0 Enabled=\"1\" ParameterName=\"Dry/wet\" Mode=\"On/Off\" Note=\"60\" "
        "Channel=\"0\" Value=\"0\" MaxValue=\"1\"/>");
    ASSERT_FALSE(mapped.empty());
    ASSERT_EQ(LoadStateText(*instance, mapped), kResultOk);

    const uint8 gainZero[3] = {0xB0, 1, 0};
    const uint8 gainTop16[3] = {0xBF, 1, 127};
    const uint8 runningStatus[2] = {60, 0};
    ParamQueue first(ControllerId(1)), second(ControllerId(1)), low(ControllerId(1));
    first.points = {{0, 0.9}};
    second.points = {{5, 0.2}};
    low.points = {{0, 0.1}};
    OverclaimingQueue claiming(ControllerId(1));
    claiming.points = {{0, 0.7}};
    claiming.claimed = 3;
    struct Case
    {
        const char* what;
        std::vector<IParamValueQueue*> queues; // in a careless list; none: the block's own
        bool noChanges;                        // no list of changes at all
        int outputs;                           // 0 the block's list, 1 none, 2 one with no room
        std::vector<Event> events;
        double gainAfter; // < 0: as before the case
        double mixAfter;  // < 0: as before the case
    };
    const Case cases[] = {
        {"one parameter in two queues: the later one", {&first, &second}, false, 0, {}, 0.2, -1},
        {"null queues around one", {nullptr, &low, nullptr}, false, 0, {}, 0.1, -1},
        {"a queue that claims points it lacks", {&first, &claiming}, false, 0, {}, 0.9, -1},
        {"the change, then the raw message of the same controller",
         {&first},
         false,
         0,
         {EventList::Data(gainZero, 3)},
         0.0,
         -1},
        {"no list of changes: the events still come",
         {},
         true,
         0,
         {EventList::Data(gainTop16, 3), EventList::NoteOn(3, 60, 0.5f, 7)},
         1.0,
         1.0},
        {"notes on every channel, then offs of all but the last",
         {},
         false,
         0,
         []
         {
             std::vector<Event> events;
             for (int16 c = 0; c < 16; ++c)
                 events.push_back(EventList::NoteOn(c, 60, 0.8f, c));
             for (int16 c = 0; c < 16; ++c)
                 events.push_back(EventList::NoteOff(c, 60, 0.0f, 20 + c));
             events.push_back(EventList::NoteOn(15, 60, 0.1f, 40));
             return events;
         }(),
         -1,
         1.0},
        {"a data byte where running status would stand",
         {},
         false,
         0,
         {EventList::Data(runningStatus, 2)},
         -1,
         -1},
        // Only the note of channel 16 is still held: a note off of another is dropped.
        {"no output list",
         {&low},
         false,
         1,
         {EventList::NoteOff(0, 60, 0.0f), EventList::NoteOff(15, 60, 0.0f, 3)},
         0.1,
         0.0},
        {"an output list with no room",
         {&first},
         false,
         2,
         {EventList::NoteOn(9, 60, 1.0f)},
         0.9,
         1.0},
    };

    Block warm(64);
    EXPECT_EQ(instance->processor->process(warm.data), kResultOk);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Block block(64);
        LooseParameterChanges loose;
        loose.queues = c.queues;
        if (c.noChanges)
            block.data.inputParameterChanges = nullptr;
        else if (!c.queues.empty())
            block.data.inputParameterChanges = &loose;
        LooseParameterChanges refusing;
        if (c.outputs == 1)
            block.data.outputParameterChanges = nullptr;
        else if (c.outputs == 2)
            block.data.outputParameterChanges = &refusing;
        block.events.events = c.events;
        const double gainBefore = instance->controller->getParamNormalized(gain);
        const double mixBefore = instance->controller->getParamNormalized(mix);
        {
            YThreadAllocationCounter counter;
            EXPECT_EQ(instance->processor->process(block.data), kResultOk);
            EXPECT_EQ(counter.Count(), 0);
        }
        for (const auto& channel : block.outputData)
            EXPECT_TRUE(std::all_of(channel.begin(), channel.end(),
                                    [](float x) { return std::isfinite(x); }));
        const double gainAfter = c.gainAfter >= 0 ? c.gainAfter : gainBefore;
        const double mixAfter = c.mixAfter >= 0 ? c.mixAfter : mixBefore;
        // The controller's range is mapped in doubles: the value lands within rounding.
        EXPECT_NEAR(instance->controller->getParamNormalized(gain), gainAfter, 1e-12);
        EXPECT_NEAR(instance->controller->getParamNormalized(mix), mixAfter, 1e-12);
        for (const ParamQueue& queue : block.outputChanges.queues)
        {
            if ((queue.id == gain || queue.id == mix) && !queue.points.empty())
            {
                EXPECT_NEAR(queue.points.back().second, queue.id == gain ? gainAfter : mixAfter,
                            1e-12)
                    << queue.id;
            }
        }
    }
}

// A controller the user switched off through its host parameter stays off across the saved
// state: in a new instance and in one where the same controller was on, its messages move
// nothing, and the host reads its switch as off.
TEST_F(Vst3Library, AControllerSwitchedOffStaysOffThroughTheState)
{
    const std::string map = "<Controller2 Enabled=\"1\" ParameterName=\"Dry/wet\" Value=\"0\" "
                            "MaxValue=\"1\" Channel=\"16\" Controller=\"74\" FullRange=\"4\"/>";
    Instance* first = Create();
    ASSERT_NE(first, nullptr);
    const ParamID mix = first->Find(u"Dry/wet");
    // The controller's switch, under the caption of the MIDI controllers.
    ParamID enabled = 0;
    bool found = false;
    for (int32 i = 0; i < first->controller->getParameterCount(); ++i)
    {
        ParameterInfo info{};
        first->controller->getParameterInfo(i, info);
        const std::u16string title(info.title);
        const std::u16string name = u"Controller 3 Enabled";
        if (title.size() >= name.size() &&
            title.compare(title.size() - name.size(), name.size(), name) == 0)
        {
            enabled = info.id;
            found = true;
        }
    }
    ASSERT_TRUE(found);
    const std::string mapped = WithControllers(StateText(*first), map);
    ASSERT_FALSE(mapped.empty());
    // Controller 74 of channel 16 at the top of its range, then at the bottom.
    auto move = [](Instance& instance, uint8 value)
    {
        Block block(64);
        const uint8 message[3] = {0xBF, 74, value};
        block.events.events.push_back(EventList::Data(message, 3));
        EXPECT_EQ(instance.processor->process(block.data), kResultOk);
    };

    ASSERT_EQ(LoadStateText(*first, mapped), kResultOk);
    move(*first, 127);
    ASSERT_DOUBLE_EQ(first->controller->getParamNormalized(mix), 1.0) << "the map drives";
    EXPECT_DOUBLE_EQ(first->controller->getParamNormalized(enabled), 1.0);
    first->Send({{enabled, 0.0}});
    move(*first, 0);
    EXPECT_DOUBLE_EQ(first->controller->getParamNormalized(mix), 1.0) << "switched off";
    const std::string saved = StateText(*first);

    const struct
    {
        const char* name;
        bool mappedBefore;
    } cases[] = {{"a new instance", false}, {"an instance with the controller on", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Instance* next = Create();
        ASSERT_NE(next, nullptr);
        if (c.mappedBefore)
        {
            ASSERT_EQ(LoadStateText(*next, mapped), kResultOk);
        }
        ASSERT_EQ(LoadStateText(*next, saved), kResultOk);
        EXPECT_DOUBLE_EQ(next->controller->getParamNormalized(enabled), 0.0);
        for (uint8 value : {uint8(0), uint8(127), uint8(0)})
        {
            move(*next, value);
            EXPECT_DOUBLE_EQ(next->controller->getParamNormalized(mix), 1.0) << int(value);
        }
        EXPECT_EQ(StateText(*next), saved);
    }
}

namespace
{
// The library as a host meets it on a machine whose plug-in configuration asks for surround
// buses.
class Vst3SurroundLibrary : public Vst3Library
{
protected:
    void SetUp() override
    {
        Vst3Library::SetUp();
        SetSurroundConfiguration(true);
    }
    void TearDown() override
    {
        SetSurroundConfiguration(false);
        Vst3Library::TearDown();
    }
};

// Channels of one bus each way, as many as the arrangements have, processed in blocks; the
// outputs prefilled so that a channel the effect leaves alone shows it.
std::vector<Signal> RunBus(Instance& instance, const std::vector<Signal>& inputs, int32 outputs,
                           int32 blockLength)
{
    const size_t length = inputs[0].size();
    std::vector<Signal> result(static_cast<size_t>(outputs), Signal(length, 9.0f));
    std::vector<Signal> in(inputs.size());
    for (size_t position = 0; position < length; position += static_cast<size_t>(blockLength))
    {
        const int32 count = static_cast<int32>(
            std::min<size_t>(static_cast<size_t>(blockLength), length - position));
        std::vector<float*> inPointers, outPointers;
        for (size_t c = 0; c < inputs.size(); ++c)
        {
            in[c].assign(inputs[c].begin() + static_cast<long>(position),
                         inputs[c].begin() + static_cast<long>(position) + count);
            inPointers.push_back(in[c].data());
        }
        for (Signal& channel : result)
            outPointers.push_back(channel.data() + position);
        AudioBusBuffers inBus{static_cast<int32>(inputs.size()), 0, {inPointers.data()}};
        AudioBusBuffers outBus{outputs, 0, {outPointers.data()}};
        Block block(count);
        block.data.inputs = &inBus;
        block.data.outputs = &outBus;
        EXPECT_EQ(instance.processor->process(block.data), kResultOk);
    }
    return result;
}
} // namespace

// A host's surround bus (5.1 and 7.1, the plug-in configured for surround buses) with each kind
// of channel mode. The stereo modes work on the front pair as on a stereo bus and pass every
// other channel of the bus delayed by the reported latency, bypassed or not and upsampled or
// not, so that the bus stays aligned; in the surround mode the selected channels are filtered
// and the others delayed alike. No channel of the host's output is left as it was.
TEST_F(Vst3SurroundLibrary, EveryChannelOfASurroundBusIsFilteredOrPassedAlignedInEveryMode)
{
    Instance* plain = Create(48000, 512);
    ASSERT_NE(plain, nullptr);
    plain->Send({{plain->Find(u"Equalizer band 5 - Gain 5"), 0.85}});
    MemoryStream saved;
    ASSERT_EQ(plain->component->getState(&saved), kResultOk);
    const std::string state =
        Uncompress(reinterpret_cast<const unsigned char*>(saved.bytes.data()), saved.bytes.size());
    ASSERT_FALSE(WithRootAttribute(state, "ChannelMode", "Mono").empty());
    const size_t length = plain->processor->getLatencySamples() + 6000;
    std::vector<Signal> inputs;
    for (uint32_t c = 0; c < 8; ++c)
        inputs.push_back(Noise(length, 40 + c));

    // An instance of the state with the mode, on the arrangement, bypassed or not.
    auto prepare = [&](const std::string& mode, SpeakerArrangement arrangement, bool bypassed,
                       const char* upsampling)
    {
        Instance* instance = Create(48000, 512);
        EXPECT_NE(instance, nullptr);
        std::string text = WithRootAttribute(state, "ChannelMode", mode);
        text = WithRootAttribute(text, "SurroundChannelsEnable", "10100110");
        text = WithRootAttribute(text, "upsampling", upsampling);
        const std::vector<unsigned char> bytes = Compress(text);
        MemoryStream stream(std::vector<char>(bytes.begin(), bytes.end()));
        EXPECT_EQ(instance->component->setState(&stream), kResultOk);
        instance->component->setActive(0);
        EXPECT_EQ(instance->processor->setBusArrangements(&arrangement, 1, &arrangement, 1),
                  kResultOk);
        instance->component->setActive(1);
        if (bypassed)
            instance->Send({{32767, 1.0}});
        return instance;
    };
    struct Case
    {
        const char* mode;
        bool bypassed;
        const char* upsampling;
    };
    const Case cases[] = {
        {"Left + Right", false, "1"},  {"Left", false, "1"},        {"Mono", false, "1"},
        {"Mono + Stereo", false, "1"}, {"Left + Right", true, "1"}, {"Left + Right", false, "2"},
        {"Surround", false, "1"},      {"Surround", true, "1"},
    };
    constexpr SpeakerArrangement k51 = 0x3F, k71 = 0x63F;
    for (const Case& c : cases)
    {
        // The front pair as a stereo bus gives it, and the filter of each channel alone.
        Instance* stereo = prepare(c.mode, kStereo, c.bypassed, c.upsampling);
        const std::vector<Signal> pair = RunBus(*stereo, {inputs[0], inputs[1]}, 2, 512);
        const size_t latency = stereo->processor->getLatencySamples();
        for (SpeakerArrangement arrangement : {k51, k71})
        {
            const int32 channels = std::popcount(arrangement);
            SCOPED_TRACE(testing::Message()
                         << c.mode << (c.bypassed ? ", bypassed" : "") << ", upsampling "
                         << c.upsampling << ", " << channels << " channels");
            Instance* instance = prepare(c.mode, arrangement, c.bypassed, c.upsampling);
            EXPECT_EQ(instance->processor->getLatencySamples(), latency);
            const std::vector<Signal> in(inputs.begin(), inputs.begin() + channels);
            const std::vector<Signal> out = RunBus(*instance, in, channels, 512);
            const bool surround = std::string(c.mode) == "Surround";
            for (int32 k = 0; k < channels; ++k)
            {
                const bool selected = (0b01100101 >> k & 1) != 0;
                Signal expected(length, 0.0f);
                if (c.bypassed || (surround ? !selected : k >= 2))
                    std::copy_n(in[k].begin(), length - latency, expected.begin() + latency);
                else if (!surround)
                    expected = pair[k];
                else
                {
                    Instance* alone = prepare("Left + Right", kStereo, false, c.upsampling);
                    expected = RunBus(*alone, {in[k], in[k]}, 2, 512)[0];
                }
                double worst = 0.0;
                for (size_t n = 0; n < length; ++n)
                    worst =
                        std::max(worst, static_cast<double>(std::fabs(out[k][n] - expected[n])));
                EXPECT_LT(worst, 1e-4) << "channel " << k;
            }
        }
    }
}

// Sample-rate changes in one session, ordinary and odd ones, with the upsampler at 2x and 4x in
// both qualities and the analyzer fed while hidden. After every change the reported latency is
// the equalizer's frame at the processing rate plus, with linear-phase filters, their delay
// (1536 processing-rate samples, 6144 above 200 kHz), both divided by the factor; an impulse
// through the flat setting peaks exactly there; nothing is subnormal or not finite, the silence
// after it dies away, and the saved state is the one loaded.
TEST_F(Vst3Library, RateChangesWithTheUpsamplerAndTheAnalyzerKeepTheLatencyExactAndTheState)
{
    constexpr int32 Frame = 32768;
    struct Case
    {
        int32 factor;
        bool linearPhase;
    };
    const Case cases[] = {{2, true}, {4, true}, {2, false}, {4, false}};
    const double rates[] = {44100, 48000, 88200, 96000, 192000, 8000, 22050, 384000, 44100};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.factor << "x, " << (c.linearPhase ? "linear" : "minimum") << " phase");
        Instance* instance = Create(44100, 512);
        ASSERT_NE(instance, nullptr);
        MemoryStream fresh;
        ASSERT_EQ(instance->component->getState(&fresh), kResultOk);
        std::string text = Uncompress(reinterpret_cast<const unsigned char*>(fresh.bytes.data()),
                                      fresh.bytes.size());
        text = WithRootAttribute(text, "upsampling", std::to_string(c.factor));
        text = WithRootAttribute(text, "hqupsampling", c.linearPhase ? "1" : "0");
        for (const char* name : {"Enabled", "EnableWhenHidden"})
            text = WithElementAttribute(text, "Analyzer", OwnElementsStart(text), name, "1");
        ASSERT_FALSE(text.empty());
        const std::vector<unsigned char> bytes = Compress(text);
        MemoryStream load(std::vector<char>(bytes.begin(), bytes.end()));
        ASSERT_EQ(instance->component->setState(&load), kResultOk);
        MemoryStream loaded;
        ASSERT_EQ(instance->component->getState(&loaded), kResultOk);
        const std::vector<double> values = instance->Values();

        for (const double rate : rates)
        {
            SCOPED_TRACE(testing::Message() << rate << " Hz");
            ASSERT_EQ(instance->component->setActive(0), kResultOk);
            ProcessSetup setup{0, kSample32, 512, rate};
            ASSERT_EQ(instance->processor->setupProcessing(setup), kResultOk);
            ASSERT_EQ(instance->component->setActive(1), kResultOk);
            const int32 filters = !c.linearPhase ? 0 : (rate * c.factor > 200000.0 ? 6144 : 1536);
            const uint32 latency = static_cast<uint32>((Frame + filters) / c.factor);
            ASSERT_EQ(instance->processor->getLatencySamples(), latency);

            Signal input(latency + 20000, 0.0f);
            input[100] = 1.0f;
            const Signal output = Run(*instance, input, {512, 77}, rate);
            size_t peak = 0;
            size_t unsound = 0;
            for (size_t n = 0; n < output.size(); ++n)
            {
                if (std::fabs(output[n]) > std::fabs(output[peak]))
                    peak = n;
                if (!std::isfinite(output[n]) || std::fpclassify(output[n]) == FP_SUBNORMAL)
                    ++unsound;
            }
            EXPECT_EQ(unsound, 0u);
            if (c.linearPhase)
            {
                EXPECT_EQ(peak, 100 + latency);
            }
            EXPECT_GT(std::fabs(output[peak]), 0.5f);
            const Signal tail = Run(*instance, Signal(8192, 0.0f), {512}, rate);
            EXPECT_LT(std::fabs(*std::max_element(tail.begin(), tail.end(),
                                                  [](float a, float b)
                                                  { return std::fabs(a) < std::fabs(b); })),
                      1e-6f);
        }
        MemoryStream after;
        ASSERT_EQ(instance->component->getState(&after), kResultOk);
        EXPECT_EQ(Uncompress(reinterpret_cast<const unsigned char*>(after.bytes.data()),
                             after.bytes.size()),
                  Uncompress(reinterpret_cast<const unsigned char*>(loaded.bytes.data()),
                             loaded.bytes.size()));
        EXPECT_EQ(instance->Values(), values);
    }
}

// A host shows a parameter's text and reads back what the user types: the plug-in's own text
// of a value, typed back in any case, gives a value of that same text. Asking changes no
// parameter, whatever the text: empty, long, broken UTF-16, numbers with units or with a
// decimal comma, under the host's German locale as under C; the saved state is the same text
// under both.
TEST_F(Vst3Library, TextsTypedBackGiveTheirValueAndAskingChangesNothing)
{
    Instance* instance = Create();
    ASSERT_NE(instance, nullptr);
    IEditController& controller = *instance->controller;
    instance->Send({{instance->Find(u"MultiParameter 1"), 0.25}});
    auto text = [&](ParamID id, double value)
    {
        String128 buffer = {0};
        EXPECT_EQ(controller.getParamStringByValue(id, value, buffer), kResultOk);
        return std::u16string(buffer);
    };
    auto parse = [&](ParamID id, std::u16string typed)
    {
        double value = -1.0;
        EXPECT_EQ(controller.getParamValueByString(id, typed.data(), value), kResultOk);
        EXPECT_TRUE(IsNormalized(value)) << "parameter " << id << ": " << value;
        return value;
    };
    auto narrow = [](const std::u16string& s) { return std::string(s.begin(), s.end()); };
    std::u16string longText(400, u'9');
    longText.insert(0, u"1.");
    const std::u16string odd[] = {u"",
                                  u"   ",
                                  longText,
                                  std::u16string(300, u'x'),
                                  std::u16string{0xD800, u'5'},
                                  std::u16string{u'5', 0xDC00, 0xD83D},
                                  u"12 dB",
                                  u"+3.00 dB",
                                  u"1,5",
                                  u"1.5 kHz",
                                  u"15 kHz",
                                  u"-50%",
                                  u"On",
                                  u"off",
                                  u"\u00A012",
                                  u"0x10",
                                  u"1e-400"};
    const std::vector<double> before = instance->Values();
    const std::string state = StateText(*instance);
    for (const char* locale : {"C", "de_DE.utf8"})
    {
        SCOPED_TRACE(locale);
        if (std::setlocale(LC_ALL, locale) == nullptr)
            continue;
        EXPECT_EQ(StateText(*instance), state);
        for (ParamID id : instance->Ids())
        {
            for (const std::u16string& typed : odd)
                parse(id, typed);
            ParameterInfo info{};
            for (int32 i = 0; i < controller.getParameterCount(); ++i)
            {
                controller.getParameterInfo(i, info);
                if (info.id == id)
                    break;
            }
            // Steps fine enough to reach every item of the enumerations and every band type.
            std::vector<double> values = {0.13, 0.77, 0.99};
            for (int k = 0; k <= 32; ++k)
                values.push_back(k / 32.0);
            for (double v : values)
            {
                const std::u16string shown = text(id, v);
                EXPECT_EQ(text(id, parse(id, shown)), shown)
                    << narrow(info.title) << " at " << v << " shows " << narrow(shown);
                std::u16string lower = shown;
                for (char16_t& c : lower)
                    c = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
                EXPECT_EQ(text(id, parse(id, lower)), shown)
                    << narrow(info.title) << " at " << v << " typed " << narrow(lower);
            }
        }
        EXPECT_EQ(instance->Values(), before);
    }
    std::setlocale(LC_ALL, "C");
}

// Hosts hand blocks of every size up to the one they announced, some of none, and change the
// size from call to call; a few hand larger blocks than they announced. In each equalizer mode,
// without the upsampler and with it in each of its methods, the latency is the same whatever the
// blocks, and the output is that of the same input in blocks of 512, to the bit.
TEST_F(Vst3Library, OddBlockSizesThroughTheUpsamplerGiveTheOutputOfEvenBlocks)
{
    struct Case
    {
        const char* mode;
        int32 factor;
        bool linearPhase;
    };
    std::vector<Case> cases;
    for (const char* mode : {"Normal", "Linear-phase", "Linear-phase FFT based"})
    {
        for (const auto& [factor, linearPhase] : std::vector<std::pair<int32, bool>>{
                 {1, true}, {2, true}, {4, true}, {2, false}, {4, false}})
            cases.push_back({mode, factor, linearPhase});
    }
    struct Blocks
    {
        int32 announced;
        std::vector<int32> sizes; // in turn
    };
    const Blocks odd[] = {{8192, {1}},
                          {8192, {3}},
                          {8192, {7}},
                          {8192, {63}},
                          {8192, {65}},
                          {8192, {4097}},
                          {8192, {8192}},
                          {8192, {1, 0, 3, 8192, 0, 7, 4097, 63, 65, 2, 511}},
                          {512, {4097, 8192, 513, 20000}}};
    auto configure = [](Instance& instance, const Case& c)
    {
        MemoryStream fresh;
        ASSERT_EQ(instance.component->getState(&fresh), kResultOk);
        std::string text = Uncompress(reinterpret_cast<const unsigned char*>(fresh.bytes.data()),
                                      fresh.bytes.size());
        text = WithRootAttribute(text, "upsampling", std::to_string(c.factor));
        text = WithRootAttribute(text, "hqupsampling", c.linearPhase ? "1" : "0");
        text = WithRootAttribute(text, "parametermodeEnum", c.mode);
        ASSERT_FALSE(text.empty());
        const std::vector<unsigned char> bytes = Compress(text);
        MemoryStream load(std::vector<char>(bytes.begin(), bytes.end()));
        ASSERT_EQ(instance.component->setState(&load), kResultOk);
        MemoryStream loaded;
        ASSERT_EQ(instance.component->getState(&loaded), kResultOk);
        ASSERT_NE(Uncompress(reinterpret_cast<const unsigned char*>(loaded.bytes.data()),
                             loaded.bytes.size())
                      .find("parametermodeEnum=\"" + std::string(c.mode) + "\""),
                  std::string::npos);
        // A band that shapes the sound, so that the filters are not passed by.
        instance.Send({{instance.Find(u"Equalizer band 3 - Enable 3"), 1.0},
                       {instance.Find(u"Equalizer band 3 - Gain 3"), 0.8},
                       {instance.Find(u"Gain"), 0.45}});
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mode << ", " << c.factor << "x, "
                                        << (c.linearPhase ? "linear" : "minimum") << " phase");
        Instance* even = Create(44100, 8192);
        ASSERT_NE(even, nullptr);
        configure(*even, c);
        // The equalizer's frame at the upsampled rate and, in linear phase, the upsampler's two
        // filters, in samples at the host's rate.
        const uint32 latency =
            static_cast<uint32>((32768 + (c.linearPhase && c.factor > 1 ? 1536 : 0)) / c.factor);
        ASSERT_EQ(even->processor->getLatencySamples(), latency);
        const Signal input = Noise(latency + 8192, 5);
        const Signal expected = Run(*even, input, {512}, 44100);
        ASSERT_TRUE(std::all_of(expected.begin(), expected.end(),
                                [](float x) { return std::isfinite(x); }));
        ASSERT_TRUE(
            std::any_of(expected.end() - 1000, expected.end(), [](float x) { return x != 0.0f; }));
        for (const Blocks& blocks : odd)
        {
            const std::vector<int32>& sizes = blocks.sizes;
            SCOPED_TRACE(testing::Message()
                         << "up to " << blocks.announced << " announced, blocks of " << sizes[0]
                         << " first, " << sizes.size() << " sizes in turn");
            Instance* instance = Create(44100, blocks.announced);
            ASSERT_NE(instance, nullptr);
            configure(*instance, c);
            EXPECT_EQ(instance->processor->getLatencySamples(), latency);
            const Signal output = Run(*instance, input, sizes, 44100);
            size_t differing = 0;
            for (size_t n = 0; n < output.size(); ++n)
                differing +=
                    std::bit_cast<uint32_t>(output[n]) != std::bit_cast<uint32_t>(expected[n]);
            EXPECT_EQ(differing, 0u);
            instance->Release();
        }
        even->Release();
    }
}

// The controller is the component: it keeps no state of its own, offers no units or program
// lists, and what a host hands its state calls (the component's state, another instance's,
// damaged bytes, none) changes nothing. The component's state is read from where the host's
// stream stands, also inside a larger stream of the host's with more after it.
TEST_F(Vst3Library, TheControllerTakesNoStateAndTheComponentReadsItsOwnPartOfAStream)
{
    Instance* instance = Create();
    Instance* other = Create();
    ASSERT_TRUE(instance != nullptr && other != nullptr);
    other->Send({{other->Find(u"Gain"), 0.9}, {other->Find(u"Equalizer band 2 - Q 2"), 0.3}});
    MemoryStream theirs;
    ASSERT_EQ(other->component->getState(&theirs), kResultOk);
    MemoryStream ours;
    ASSERT_EQ(instance->component->getState(&ours), kResultOk);
    const std::vector<double> before = instance->Values();
    ASSERT_NE(before, other->Values());

    void* object = instance->controller;
    EXPECT_EQ(instance->controller->queryInterface(IUnitInfo_iid.bytes, &object), kNoInterface);
    EXPECT_EQ(object, nullptr);
    for (int32 index = 0; index < instance->controller->getParameterCount(); ++index)
    {
        ParameterInfo info{};
        ASSERT_EQ(instance->controller->getParameterInfo(index, info), kResultOk);
        EXPECT_EQ(info.unitId, kRootUnitId) << index;
        EXPECT_EQ(info.units[0], u'\0') << index;
    }

    std::vector<char> damaged = theirs.bytes;
    damaged[damaged.size() / 2] ^= 0x55;
    const std::vector<char> given[] = {theirs.bytes, ours.bytes, damaged, {}, {'x'}};
    for (const std::vector<char>& bytes : given)
    {
        MemoryStream stream(bytes);
        EXPECT_EQ(instance->controller->setComponentState(&stream), kResultOk);
        MemoryStream again(bytes);
        EXPECT_EQ(instance->controller->setState(&again), kResultOk);
        EXPECT_EQ(instance->Values(), before);
    }
    EXPECT_EQ(instance->controller->setComponentState(nullptr), kResultOk);
    MemoryStream controllerState;
    EXPECT_EQ(instance->controller->getState(&controllerState), kResultOk);
    EXPECT_TRUE(controllerState.bytes.empty());
    EXPECT_EQ(instance->component->setState(nullptr), kInvalidArgument);
    EXPECT_EQ(instance->component->getState(nullptr), kInvalidArgument);
    EXPECT_EQ(instance->Values(), before);

    // The other instance's state inside a host's stream, behind 100 bytes of the host's and
    // before 300 more.
    std::vector<char> file(100 + theirs.bytes.size() + 300, 'T');
    std::fill_n(file.begin(), 100, 'H');
    std::copy(theirs.bytes.begin(), theirs.bytes.end(), file.begin() + 100);
    MemoryStream inside(file);
    inside.position = 100;
    EXPECT_EQ(instance->component->setState(&inside), kResultOk);
    EXPECT_EQ(instance->Values(), other->Values());
}

namespace
{
// One bus of a block as a careless host may pass it: the channel count it states, and the
// entries of its channel array (true a buffer, false a null entry), or no array at all. The
// array ends at an inaccessible page, so that an entry read past it stops the test.
struct HostBus
{
    int32 numChannels;
    std::vector<bool> entries;
    bool noArray = false;
};

// What a host output channel holds after the blocks: the input channel delayed by the
// latency, the processed silence of a missing input, or what the host left in it.
enum : int32
{
    Untouched = -2,
    Silent = -1
};

// The buses of a run, in guarded arrays; every buffer is long enough for a block and its
// samples live on from block to block in the host's signals.
struct HostBuses
{
    HostBuses(const std::vector<HostBus>& shape, size_t length)
        : shape(shape), buses(sizeof(AudioBusBuffers) * std::max<size_t>(shape.size(), 1))
    {
        auto* list = reinterpret_cast<AudioBusBuffers*>(buses.Data());
        for (size_t b = 0; b < shape.size(); ++b)
        {
            const HostBus& bus = shape[b];
            arrays.push_back(std::make_unique<TestGuardedBytes>(
                sizeof(float*) * std::max<size_t>(bus.entries.size(), 1)));
            auto** pointers = reinterpret_cast<float**>(arrays.back()->Data());
            for (size_t c = 0; c < bus.entries.size(); ++c)
            {
                signals.emplace_back(length, 9.0f);
                pointers[c] = bus.entries[c] ? signals.back().data() : nullptr;
            }
            list[b] = {bus.numChannels, 0, {bus.noArray ? nullptr : pointers}};
        }
    }
    AudioBusBuffers* List() const
    {
        return shape.empty() ? nullptr : reinterpret_cast<AudioBusBuffers*>(buses.Data());
    }
    // The block's view of the signals: every channel array points at the block's samples.
    void At(size_t position)
    {
        auto* list = reinterpret_cast<AudioBusBuffers*>(buses.Data());
        size_t next = 0;
        for (size_t b = 0; b < shape.size(); ++b)
        {
            auto** pointers = reinterpret_cast<float**>(arrays[b]->Data());
            for (size_t c = 0; c < shape[b].entries.size(); ++c, ++next)
                pointers[c] = shape[b].entries[c] ? signals[next].data() + position : nullptr;
            list[b].channelBuffers32 = shape[b].noArray ? nullptr : pointers;
        }
    }

    std::vector<HostBus> shape;
    TestGuardedBytes buses;
    std::vector<std::unique_ptr<TestGuardedBytes>> arrays;
    std::vector<Signal> signals; // bus by bus, entry by entry
};

// Blocks of the length over the whole of the buses' signals.
void PlayBlocks(Instance& instance, HostBuses& inputs, HostBuses& outputs, int32 length)
{
    const size_t total =
        inputs.signals.empty() ? outputs.signals[0].size() : inputs.signals[0].size();
    for (size_t position = 0; position < total; position += static_cast<size_t>(length))
    {
        Block block(length);
        inputs.At(position);
        outputs.At(position);
        block.data.numInputs = static_cast<int32>(inputs.shape.size());
        block.data.inputs = inputs.List();
        block.data.numOutputs = static_cast<int32>(outputs.shape.size());
        block.data.outputs = outputs.List();
        ASSERT_EQ(instance.processor->process(block.data), kResultOk);
    }
}
} // namespace

// Blocks whose buses differ from the stereo the instance was set up with, as careless hosts
// pass them: fewer or more channels, null channel arrays and null entries, missing and extra
// buses, silence flags on every bus. Nothing is read past the host's arrays, every output
// channel the host gives is the input it belongs to delayed by the latency (or the processed
// silence of a missing input), and no channel the host did not give is written.
TEST_F(Vst3Library, BlocksOfOtherBusesAndChannelsThanSetUpGiveEachChannelItsOwnSignal)
{
    const HostBus stereo{2, {true, true}};
    struct Case
    {
        const char* what;
        std::vector<HostBus> inputs;
        std::vector<HostBus> outputs;
        // Per output bus and entry: the input entry (counted over all input buses) it must
        // carry delayed, Silent or Untouched.
        std::vector<std::vector<int32>> expected;
        uint64 silenceFlags = 0;
    };
    const Case cases[] = {
        {"stereo as set up", {stereo}, {stereo}, {{0, 1}}},
        {"silence flags on every bus", {stereo}, {stereo}, {{0, 1}}, ~uint64(0)},
        {"one output channel of two entries", {stereo}, {{1, {true, true}}}, {{0, Untouched}}},
        {"one input channel", {{1, {true}}}, {stereo}, {{0, 0}}},
        {"no input array", {{2, {true, true}, true}}, {stereo}, {{Silent, Silent}}},
        {"no input buses", {}, {stereo}, {{Silent, Silent}}},
        {"a null right input", {{2, {true, false}}}, {stereo}, {{0, 0}}},
        {"a null right output", {stereo}, {{2, {true, false}}}, {{0, Untouched}}},
        {"no output array", {stereo}, {{2, {true, true}, true}}, {{Untouched, Untouched}}},
        {"a null left output", {stereo}, {{2, {false, true}}}, {{Untouched, Silent}}},
        {"eight channels on stereo buses",
         {{8, std::vector<bool>(8, true)}},
         {{8, std::vector<bool>(8, true)}},
         {{0, 1, Untouched, Untouched, Untouched, Untouched, Untouched, Untouched}}},
        {"an input bus more than declared", {stereo, stereo}, {stereo}, {{0, 1}}},
        {"an output bus more than declared",
         {stereo},
         {stereo, stereo},
         {{0, 1}, {Untouched, Untouched}}},
        {"a negative channel count", {{-3, {true, true}}}, {stereo}, {{Silent, Silent}}},
    };
    constexpr int32 Length = 512;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Instance* instance = Create();
        ASSERT_NE(instance, nullptr);
        const size_t latency = instance->processor->getLatencySamples();
        ASSERT_GT(latency, 0u);
        const size_t total = (latency / Length + 4) * Length;
        HostBuses inputs(c.inputs, total);
        HostBuses outputs(c.outputs, total);
        for (size_t k = 0; k < inputs.signals.size(); ++k)
            inputs.signals[k] = Noise(total, static_cast<uint32_t>(k + 1));
        for (size_t b = 0; b < c.inputs.size(); ++b)
            inputs.List()[b].silenceFlags = c.silenceFlags;
        for (size_t b = 0; b < c.outputs.size(); ++b)
            outputs.List()[b].silenceFlags = c.silenceFlags;
        const std::vector<Signal> given = inputs.signals;
        PlayBlocks(*instance, inputs, outputs, Length);
        size_t next = 0;
        for (size_t b = 0; b < c.outputs.size(); ++b)
        {
            for (size_t e = 0; e < c.outputs[b].entries.size(); ++e, ++next)
            {
                SCOPED_TRACE(testing::Message() << "output bus " << b << ", entry " << e);
                const Signal& out = outputs.signals[next];
                const int32 source = c.expected[b][e];
                float worst = 0.0f;
                for (size_t n = 0; n < total; ++n)
                {
                    const float want = source == Untouched ? 9.0f
                                       : source == Silent || n < latency
                                           ? 0.0f
                                           : given[static_cast<size_t>(source)][n - latency];
                    worst = std::max(worst, std::fabs(out[n] - want));
                }
                EXPECT_LT(worst, 1e-4f);
            }
        }
    }
}

namespace
{
// One arrangement a host asks for, its answer and what the host reads back afterwards.
struct ArrangementStep
{
    const char* what;
    std::vector<SpeakerArrangement> inputs;
    std::vector<SpeakerArrangement> outputs;
    tresult answer;
    SpeakerArrangement readIn;
    SpeakerArrangement readOut;
};

// The steps in turn on the instance, each followed by blocks of exactly the shape read back.
// Each output channel is the input channel of its number delayed by the latency; an output
// without an input of its number carries the mono input on a stereo bus (the plug-in's
// channels per bus 2) and silence otherwise.
void HearArrangementsInTurn(Instance& instance, const std::vector<ArrangementStep>& steps,
                            int32 perBus)
{
    constexpr int32 Length = 512;
    uint32_t seed = 100;
    for (const ArrangementStep& c : steps)
    {
        SCOPED_TRACE(c.what);
        instance.component->setActive(0);
        std::vector<SpeakerArrangement> ins = c.inputs, outs = c.outputs;
        EXPECT_EQ(
            instance.processor->setBusArrangements(ins.data(), static_cast<int32>(ins.size()),
                                                   outs.data(), static_cast<int32>(outs.size())),
            c.answer);
        instance.component->setActive(1);
        SpeakerArrangement readIn = 5, readOut = 5;
        ASSERT_EQ(instance.processor->getBusArrangement(kInput, 0, readIn), kResultOk);
        ASSERT_EQ(instance.processor->getBusArrangement(kOutput, 0, readOut), kResultOk);
        EXPECT_EQ(readIn, c.readIn);
        EXPECT_EQ(readOut, c.readOut);
        BusInfo in{}, out{};
        ASSERT_EQ(instance.component->getBusInfo(kAudio, kInput, 0, in), kResultOk);
        ASSERT_EQ(instance.component->getBusInfo(kAudio, kOutput, 0, out), kResultOk);
        const int32 inChannels = std::popcount(readIn), outChannels = std::popcount(readOut);
        EXPECT_EQ(in.channelCount, inChannels);
        EXPECT_EQ(out.channelCount, outChannels);

        const size_t latency = instance.processor->getLatencySamples();
        const size_t total = (latency / Length + 4) * Length;
        HostBuses inputs({{inChannels, std::vector<bool>(static_cast<size_t>(inChannels), true)}},
                         total);
        HostBuses outputs(
            {{outChannels, std::vector<bool>(static_cast<size_t>(outChannels), true)}}, total);
        for (Signal& signal : inputs.signals)
            signal = Noise(total, ++seed);
        PlayBlocks(instance, inputs, outputs, Length);
        for (int32 k = 0; k < outChannels; ++k)
        {
            const int32 source = k < inChannels                      ? k
                                 : inChannels == 1 && perBus == 2 ? 0
                                                                  : -1;
            const Signal& heard = outputs.signals[static_cast<size_t>(k)];
            float worst = 0.0f;
            for (size_t n = 0; n < total; ++n)
            {
                const float want = source < 0 || n < latency
                                       ? 0.0f
                                       : inputs.signals[static_cast<size_t>(source)][n - latency];
                worst = std::max(worst, std::fabs(heard[n] - want));
            }
            EXPECT_LT(worst, 1e-4f) << "output channel " << k;
        }
    }
}

constexpr SpeakerArrangement Eight = 0xFF, k71 = 0x63F;
} // namespace

// Arrangements in turn on one instance, taken or refused, the host reading back what the
// buses have after each and playing blocks of exactly that shape.
TEST_F(Vst3Library, WhatTheHostReadsBackAfterEachArrangementIsWhatItHears)
{
    constexpr SpeakerArrangement None = 0;
    Instance* instance = Create();
    ASSERT_NE(instance, nullptr);
    // Each from the one before.
    HearArrangementsInTurn(
        *instance,
        {
            {"stereo", {kStereo}, {kStereo}, kResultOk, kStereo, kStereo},
            {"mono out alone", {}, {kMono}, kResultOk, kStereo, kMono},
            {"5.1 both ways", {k51}, {k51}, kResultFalse, kStereo, kStereo},
            {"the fallback asked for", {kStereo}, {kStereo}, kResultOk, kStereo, kStereo},
            {"eight in, mono out", {Eight}, {kMono}, kResultFalse, kStereo, kMono},
            {"mono in, 7.1 out", {kMono}, {k71}, kResultFalse, kMono, kStereo},
            {"no input speakers", {None}, {kStereo}, kResultOk, None, kStereo},
            {"nothing given", {}, {}, kResultOk, None, kStereo},
            {"a side chain beside mono", {kMono, kStereo}, {kMono}, kResultOk, kMono, kMono},
            {"mono in, stereo out", {kMono}, {kStereo}, kResultOk, kMono, kStereo},
            {"stereo again", {kStereo}, {kStereo}, kResultOk, kStereo, kStereo},
        },
        2);
}

// The same with the plug-in configured for surround buses: up to eight speakers a bus are
// taken, more fall back to 8.0. Each step changes the host's channel count, so that the
// channels the stereo mode passes through start silent rather than with the old layout's
// audio.
TEST_F(Vst3SurroundLibrary, WhatTheHostReadsBackAfterEachSurroundArrangementIsWhatItHears)
{
    Instance* instance = Create();
    ASSERT_NE(instance, nullptr);
    HearArrangementsInTurn(
        *instance,
        {
            {"5.1 both ways", {k51}, {k51}, kResultOk, k51, k51},
            {"eight both ways", {Eight}, {Eight}, kResultOk, Eight, Eight},
            {"stereo in, 5.1 out", {kStereo}, {k51}, kResultOk, kStereo, k51},
            {"every speaker in, mono out", {~SpeakerArrangement(0)}, {kMono}, kResultFalse,
             k80Music, kMono},
            {"stereo", {kStereo}, {kStereo}, kResultOk, kStereo, kStereo},
            {"mono in, 7.1 out", {kMono}, {k71}, kResultOk, kMono, k71},
        },
        8);
}

// Layouts of one channel count in turn: the pass-through channels of a layout whose speakers
// changed start silent too, rather than replaying the old layout's audio for one latency.
TEST_F(Vst3SurroundLibrary, ArrangementsOfOneChannelCountInTurnStartFromSilence)
{
    Instance* instance = Create();
    ASSERT_NE(instance, nullptr);
    HearArrangementsInTurn(*instance,
                           {
                               {"eight both ways", {Eight}, {Eight}, kResultOk, Eight, Eight},
                               {"eight in, 5.1 out", {Eight}, {k51}, kResultOk, Eight, k51},
                               {"eight in, 7.1 out", {Eight}, {k71}, kResultOk, Eight, k71},
                               {"7.1 both ways", {k71}, {k71}, kResultOk, k71, k71},
                               {"5.1 both ways", {k51}, {k51}, kResultOk, k51, k51},
                           },
                           8);
}

// A host asking for 64-bit samples is refused, and one that sends a block of doubles anyway
// gets every double of its outputs silent (no float written over them); when it sets up
// 32-bit samples again, at the rate it had asked for, the instance plays as before.
TEST_F(Vst3Library, SixtyFourBitBlocksAfterTheRefusalAreSilentAndThirtyTwoBitsPlayOn)
{
    Instance* instance = Create(44100, 512);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->processor->canProcessSampleSize(kSample64), kResultFalse);
    instance->component->setActive(0);
    ProcessSetup doubles{0, kSample64, 1024, 96000};
    EXPECT_EQ(instance->processor->setupProcessing(doubles), kResultFalse);
    instance->component->setActive(1);
    for (const int32 length : {1, 1024, 4097})
    {
        SCOPED_TRACE(length);
        std::vector<std::vector<double>> in(2, std::vector<double>(size_t(length), 0.25));
        std::vector<std::vector<double>> out(2, std::vector<double>(size_t(length), 9.0));
        double* inPointers[2] = {in[0].data(), in[1].data()};
        double* outPointers[2] = {out[0].data(), out[1].data()};
        Block block(length);
        block.inputs[0].channelBuffers64 = inPointers;
        block.outputs[0].channelBuffers64 = outPointers;
        block.data.symbolicSampleSize = kSample64;
        instance->processor->process(block.data);
        for (const std::vector<double>& channel : out)
            EXPECT_TRUE(std::all_of(channel.begin(), channel.end(),
                                    [](double x) { return x == 0.0; }));
    }
    instance->component->setActive(0);
    ProcessSetup floats{0, kSample32, 1024, 96000};
    EXPECT_EQ(instance->processor->setupProcessing(floats), kResultOk);
    instance->component->setActive(1);
    const size_t latency = instance->processor->getLatencySamples();
    const Signal input = Noise(latency + 4096, 31);
    const Signal output = Run(*instance, input, {1024, 1, 777}, 96000);
    float worst = 0.0f;
    for (size_t n = 0; n < input.size(); ++n)
        worst = std::max(worst, std::fabs(output[n] - (n < latency ? 0.0f : input[n - latency])));
    EXPECT_LT(worst, 1e-4f);
}

using namespace HostThreads;

// A host's threads at once (tests/hosts/TestHostThreads.h): blocks of random sizes with
// automation and notes; the editor's view made, attached, asked and removed, parameters set
// (also to values no host should send) and their texts read, states saved and loaded (made in
// mono and stereo), the buses and set-up changed between blocks; a saver beside them. No block
// allocates or leaves a sample that is not finite, every save loads, and the last saves, made
// on two threads, give a fresh instance the parameters.
TEST_F(Vst3Library, AudioGuiAndSaverThreadsAtOnceLeaveTheEffectSoundAndItsStatesWhole)
{
    constexpr int32 Largest = 1024;
    env.Set("VELLUMBRA_WINDOW_SYSTEM", "headless"); // the editor as with no display
    for (uint32_t seed : Seeds())
    {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 setUp(seed);
        Instance* instance = Create();
        Instance* twin = Create();
        ASSERT_TRUE(instance != nullptr && twin != nullptr);
        std::vector<ParamID> ids = instance->Ids();
        // Not the preset triggers: a step from a block posts to the GUI thread, which may grow
        // the posted queue on the audio thread.
        const ParamID triggers = static_cast<ParamID>(instance->Values().size() - 2);
        ids.erase(std::remove_if(ids.begin(), ids.end(),
                                 [&](ParamID id) { return id >= triggers && id < 10000; }),
                  ids.end());
        // States of random settings, made in mono and in stereo at other rates.
        std::vector<std::vector<char>> states = {twin->State()};
        for (int s = 0; s < 4; ++s)
        {
            Instance* maker = Create(s % 2 == 0 ? 44100 : 96000, 64 << s);
            ASSERT_TRUE(maker->Arrange(s < 2 ? kMono : kStereo, 64 << s, s % 2 == 0 ? 44100 : 96000));
            Block block(16);
            for (ParamID id : ids)
                if (id < 10000)
                    block.changes.Add(id, {{0, static_cast<double>(setUp() % 1001) / 1000.0}});
            ASSERT_EQ(maker->processor->process(block.data), kResultOk);
            states.push_back(maker->State());
            ASSERT_FALSE(states.back().empty());
        }

        ThreadRun run;
        std::atomic<int32> maximum{512};
        std::atomic<int32> channels{2};
        Block block(Largest);
        for (std::vector<float>& in : block.inputData)
            for (size_t n = 0; n < in.size(); ++n)
                in[n] = std::sin(0.01f * static_cast<float>(n)) * 0.5f;
        auto audio = [&](std::mt19937& random)
        {
            const int32 samples = 1 + static_cast<int32>(random() % maximum.load());
            block.data.numSamples = samples;
            block.inputs[0].numChannels = block.outputs[0].numChannels = channels.load();
            block.changes.queues.clear();
            int32 slot = 0;
            for (int32 c = static_cast<int32>(random() % 4); c > 0; --c)
            {
                IParamValueQueue* queue =
                    block.changes.addParameterData(ids[random() % ids.size()], slot);
                if (queue != nullptr)
                    for (int32 p = static_cast<int32>(random() % 3); p >= 0; --p)
                        queue->addPoint(static_cast<int32>(random() % samples), HostValue(random),
                                        slot);
            }
            block.events.events.clear();
            for (int32 e = static_cast<int32>(random() % 5); e > 0; --e)
            {
                const int16 pitch = static_cast<int16>(random() % 128);
                const int32 at = static_cast<int32>(random() % samples);
                block.events.events.push_back(random() % 2 == 0
                                                  ? EventList::NoteOn(0, pitch, 0.8f, at)
                                                  : EventList::NoteOff(0, pitch, 0.0f, at));
            }
            tresult result = kResultOk;
            run.Block(samples, [&] { result = instance->processor->process(block.data); });
            if (result != kResultOk)
                run.Fault("a block was refused");
            for (int32 c = 0; c < channels.load(); ++c)
                run.Check(block.outputData[static_cast<size_t>(c)].data(), samples);
        };
        IPlugView* view = nullptr;
        auto gui = [&](std::mt19937& random)
        {
            String128 text{};
            const ParamID id = ids[random() % ids.size()];
            switch (random() % 12)
            {
            case 0:
                if (view == nullptr && (view = instance->controller->createView("editor")))
                    view->attached(reinterpret_cast<void*>(0x4A0001), "X11EmbedWindowID");
                break;
            case 1:
                if (view != nullptr)
                {
                    view->removed();
                    view->release();
                    view = nullptr;
                }
                break;
            case 2:
                instance->controller->setParamNormalized(id, HostValue(random));
                break;
            case 3:
                instance->controller->getParamStringByValue(id, HostValue(random), text);
                if (!std::isfinite(instance->controller->getParamNormalized(id)))
                    run.Fault("a parameter reads as no number");
                break;
            case 4:
            {
                MemoryStream saved;
                if (instance->component->getState(&saved) != kResultOk)
                    run.Fault("the GUI thread's save failed");
                MemoryStream controllerState;
                instance->controller->getState(&controllerState);
                break;
            }
            case 5:
                if (!instance->Load(states[random() % states.size()]))
                    run.Fault("a valid state was refused");
                ++run.loads;
                break;
            case 6:
                run.BetweenBlocks(
                    [&]
                    {
                        static constexpr double rates[] = {44100, 48000, 96000, 22050};
                        static constexpr int32 sizes[] = {64, 256, 512, Largest};
                        const int32 size = sizes[random() % 4];
                        const bool mono = random() % 3 == 0;
                        if (!instance->Arrange(mono ? kMono : kStereo, size, rates[random() % 4]))
                            run.Fault("a set-up was refused");
                        maximum = size;
                        channels = mono ? 1 : 2;
                    });
                break;
            default:
                if (view != nullptr)
                {
                    ViewRect rect{};
                    view->getSize(&rect);
                    view->onFocus(random() % 2);
                }
                break;
            }
        };
        auto save = [&]
        {
            const std::vector<char> state = instance->State();
            if (state.empty())
                return run.Fault("the saver's save failed");
            if (!twin->Load(state))
                return run.Fault("a saved state was refused");
            // What the twin saves comes back the same (automation beside a save may switch a
            // controller off between its parts).
            const std::vector<char> once = twin->State();
            if (!twin->Load(once) || twin->State() != once)
                run.Fault("a saved state loaded into the twin saves another each time");
        };
        RunThreads(run, seed, audio, gui, save);
        if (view != nullptr)
        {
            view->removed();
            view->release();
        }
        ExpectSoundRun("VST 3", seed, run);

        std::vector<char> other;
        std::thread([&] { other = instance->State(); }).join();
        size_t stored = 0;
        for (ParameterInfo info{}; instance->controller->getParameterInfo(
                                       static_cast<int32>(stored), info) == kResultOk;
             ++stored)
        {
            if (std::u16string(info.title).starts_with(u"MultiParameter"))
                break;
        }
        for (const std::vector<char>& state : {instance->State(), other})
        {
            Instance* fresh = Create();
            ASSERT_TRUE(fresh->Load(state));
            ExpectTheStoredValues(fresh->Values(), instance->Values(), stored);
        }
    }
}
