// The built plug-in library as a VST 2.4 host meets it: loaded with dlopen and driven through
// its VST 2.4 entry alone, the product's effect inside.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include <zlib.h>

#include "platform/YVst2.h"
#include "tests/dsp/YAllocationCounter.h"
#include "tests/hosts/TestEditorThreads.h"
#include "tests/hosts/TestGuardedBytes.h"
#include "tests/hosts/TestHostThreads.h"
#include "tests/hosts/TestHostileValues.h"
#include "tests/hosts/TestMappedMemory.h"
#include "tests/hosts/TestProductState.h"
#include "tests/hosts/TestVstData.h"
#include "tests/hosts/TestVstHost.h"
#include "tests/services/TestFolder.h"
#include "tests/services/TestPipes.h"

using namespace Vst2;

namespace
{
VstIntPtr SilentHost(AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float)
{
    return 0;
}

// The library loaded for one test, in a home of its own.
class VstLibrary : public TestHome
{
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        library = dlopen(VELLUMBRA_PLUGIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        entry = reinterpret_cast<VstPluginMainProc>(dlsym(library, "VSTPluginMain"));
        mainEntry = reinterpret_cast<VstPluginMainProc>(dlsym(library, "main"));
        ASSERT_NE(entry, nullptr);
    }
    void TearDown() override
    {
        for (AEffect* effect : open)
            Dispatch(effect, effClose);
        if (library != nullptr)
            dlclose(library);
        TestHome::TearDown();
    }

    static VstIntPtr Dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index = 0,
                              VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f)
    {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    }
    // A new effect through the entry, set up as hosts do; closed at the end of the test.
    AEffect* Create(float rate = 44100, VstInt32 block = 512, VstPluginMainProc through = nullptr)
    {
        AEffect* effect = (through != nullptr ? through : entry)(&TestVstHost::Callback);
        if (effect == nullptr)
            return nullptr;
        open.push_back(effect);
        Dispatch(effect, effOpen);
        Dispatch(effect, effSetSampleRate, 0, 0, nullptr, rate);
        Dispatch(effect, effSetBlockSize, 0, block);
        Dispatch(effect, effMainsChanged, 0, 1);
        return effect;
    }
    void Close(AEffect* effect)
    {
        open.erase(std::find(open.begin(), open.end(), effect));
        EXPECT_EQ(Dispatch(effect, effClose), 1);
    }
    static std::vector<float> Parameters(AEffect* effect)
    {
        std::vector<float> values;
        for (VstInt32 index = 0; index < effect->numParams; ++index)
            values.push_back(effect->getParameter(effect, index));
        return values;
    }
    // The parameter of that name, as the host sees it (cut to 24 characters); -1 for none.
    static VstInt32 Find(AEffect* effect, const std::string& name)
    {
        for (VstInt32 index = 0; index < effect->numParams; ++index)
        {
            char text[256] = {};
            Dispatch(effect, effGetParamName, index, 0, text);
            if (name.substr(0, 24) == text)
                return index;
        }
        ADD_FAILURE() << "no parameter " << name;
        return -1;
    }
    // Targets for every multiparameter, every controller switched on and a third of the other
    // parameters at random values: then the state holds every parameter. Answers the count
    // of parameters a state holds (all but the two preset triggers, which step presets), 0
    // where the seeded state was refused.
    static VstInt32 SetStoredParameters(AEffect* effect)
    {
        const std::vector<unsigned char> fresh = Chunk(effect);
        const std::string seeded =
            WithFourTargetsPerMultiParameter(Uncompress(fresh.data(), fresh.size()));
        std::vector<unsigned char> seed = Compress(seeded);
        if (seeded.empty() ||
            Dispatch(effect, effSetChunk, 0, static_cast<VstIntPtr>(seed.size()), seed.data()) != 1)
            return 0;
        std::mt19937 generator(5);
        std::uniform_real_distribution<float> draw(0.0f, 1.0f);
        const VstInt32 stored = effect->numParams - 2;
        for (VstInt32 index = 0; index < stored; ++index)
        {
            if (IsControllerSwitch(index, effect->numParams))
                effect->setParameter(effect, index, 1.0f);
            else if (index % 3 == 0)
                effect->setParameter(effect, index, draw(generator));
        }
        return stored;
    }
    static std::vector<std::string> Names(AEffect* effect)
    {
        std::vector<std::string> names;
        for (VstInt32 index = 0; index < effect->numParams; ++index)
        {
            char text[256] = {};
            Dispatch(effect, effGetParamName, index, 0, text);
            names.push_back(text);
        }
        return names;
    }
    static std::vector<unsigned char> Chunk(AEffect* effect)
    {
        void* data = nullptr;
        const VstIntPtr size = Dispatch(effect, effGetChunk, 0, 0, &data);
        if (size <= 0 || data == nullptr)
            return {};
        return {static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size};
    }
    // Runs the signal (both channels alike) through in blocks of the given sizes in turn,
    // with the transport playing and a MIDI note before every block; returns the left output.
    Signal Run(AEffect* effect, const Signal& input, const std::vector<VstInt32>& blocks)
    {
        Signal output(input.size());
        Signal left, right, outRight;
        TestMidiBlock events(0x90, 60, 90);
        host.time.flags = kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid |
                          kVstTimeSigValid | kVstBarsValid;
        host.time.tempo = 120;
        host.time.timeSigNumerator = 4;
        host.time.timeSigDenominator = 4;
        size_t position = 0;
        for (size_t b = 0; position < input.size(); ++b)
        {
            const VstInt32 count = static_cast<VstInt32>(
                std::min<size_t>(blocks[b % blocks.size()], input.size() - position));
            left.assign(input.begin() + position, input.begin() + position + count);
            right = left;
            outRight.assign(count, 0.0f);
            float* inputs[2] = {left.data(), right.data()};
            float* outputs[2] = {output.data() + position, outRight.data()};
            host.time.ppqPos = static_cast<double>(position) / 44100.0 * 2.0;
            events.SetStatus(b % 2 == 0 ? 0x90 : 0x80);
            EXPECT_EQ(Dispatch(effect, effProcessEvents, 0, 0, events.Get()), 1);
            effect->processReplacing(effect, inputs, outputs, count);
            position += count;
        }
        return output;
    }

    TestVstHost host;
    void* library = nullptr;
    VstPluginMainProc entry = nullptr;
    VstPluginMainProc mainEntry = nullptr;
    std::vector<AEffect*> open;
};

// A host that announces a largest block of 2^30 or 2^31 - 1 samples: the set-up reserves no
// more than for the longest blocks real hosts send (under a gigabyte, against the gigabytes a
// buffer of the announced length takes), and the ordinary blocks that come are processed
// exactly as after an ordinary announcement.
TEST_F(VstLibrary, AHugeAnnouncedBlockSetsUpInBoundedMemoryAndProcessesAsAnOrdinaryOne)
{
    const std::vector<VstInt32> blocks = {512, 1, 4096, 300};
    AEffect* ordinary = Create(44100, 4096);
    ASSERT_NE(ordinary, nullptr);
    const Signal input = Noise(static_cast<size_t>(ordinary->initialDelay) + 8192, 12);
    const Signal expected = Run(ordinary, input, blocks);
    for (const VstInt32 announced : {VstInt32{1} << 30, VstInt32{INT32_MAX}})
    {
        SCOPED_TRACE(announced);
        const int64_t before = MappedBytes();
        AEffect* effect = Create(44100, announced);
        ASSERT_NE(effect, nullptr);
        EXPECT_LT(MappedBytes() - before, int64_t{1} << 30) << "a gigabyte or more reserved";
        EXPECT_EQ(Run(effect, input, blocks), expected);
        Close(effect);
    }
}

TEST_F(VstLibrary, BothNamesAreOneEntryAndAHostWithoutAVersionGetsNothing)
{
    EXPECT_EQ(reinterpret_cast<void*>(mainEntry), reinterpret_cast<void*>(entry));
    EXPECT_EQ(entry(&SilentHost), nullptr);
    EXPECT_EQ(entry(nullptr), nullptr);

    host.version = 0;
    EXPECT_EQ(entry(&TestVstHost::Callback), nullptr);
    ASSERT_EQ(host.callCount.load(), 1);
    EXPECT_EQ(host.calls[0].opcode, audioMasterVersion);

    host.version = 2400;
    AEffect* effect = Create(44100, 512, mainEntry);
    ASSERT_NE(effect, nullptr);
    char name[64] = {};
    Dispatch(effect, effGetEffectName, 0, 0, name);
    EXPECT_STREQ(name, "Vellumbra");
    Dispatch(effect, effGetVendorString, 0, 0, name);
    EXPECT_STREQ(name, "Korvanta");
    EXPECT_EQ(effect->uniqueID, 0x5941656A);
    EXPECT_EQ(effect->flags & (effFlagsCanReplacing | effFlagsProgramChunks),
              effFlagsCanReplacing | effFlagsProgramChunks);
    EXPECT_EQ(effect->numInputs, 2);
    EXPECT_EQ(effect->numOutputs, 2);
    EXPECT_GT(effect->numParams, 0);
}

TEST_F(VstLibrary, NamedPipesInPlaceOfTheUserFilesNeverHoldUpCreation)
{
    // The files read when an effect is made: the plug-ins' and the product's
    // configuration, the presets and the active presets.
    const std::string data = folder.Path("home/.local/share/Korvanta");
    std::filesystem::create_directories(data + "/Vellumbra");
    TestPipes pipes;
    for (const char* file : {"YPluginConfiguration.xml", "Vellumbra/GlobalConfiguration.xml",
                             "Vellumbrapresets.xml", "Vellumbrapresets.active"})
        pipes.Make(data + "/" + file);
    AEffect* effect = nullptr;
    EXPECT_TRUE(pipes.ReturnsWithoutWaiting([&] { effect = Create(); }));
    ASSERT_NE(effect, nullptr);
    char name[64] = {};
    Dispatch(effect, effGetEffectName, 0, 0, name);
    EXPECT_STREQ(name, "Vellumbra");
    EXPECT_EQ(effect->numInputs, 2);
}

TEST_F(VstLibrary, SetsUpAtEveryRateAndBlockSize)
{
    const float rates[] = {22050, 44100, 48000, 88200, 96000, 192000};
    const VstInt32 blocks[] = {1, 64, 1000, 8192};
    for (const float rate : rates)
    {
        for (const VstInt32 block : blocks)
        {
            SCOPED_TRACE(testing::Message() << rate << " Hz, blocks of " << block);
            AEffect* effect = Create(rate, block, block % 2 == 0 ? entry : mainEntry);
            ASSERT_NE(effect, nullptr);
            EXPECT_GE(effect->initialDelay, 0);
            Signal in = Noise(static_cast<size_t>(block), 3);
            Signal out(static_cast<size_t>(block), 7.0f);
            float* inputs[2] = {in.data(), in.data()};
            float* outputs[2] = {out.data(), out.data()};
            effect->processReplacing(effect, inputs, outputs, block);
            // The first block lies within the latency: the effect's start is silence.
            if (effect->initialDelay >= block)
            {
                for (const float sample : out)
                    ASSERT_LT(std::fabs(sample), 1e-3f);
            }
            Close(effect);
        }
    }
}

TEST_F(VstLibrary, AFlatSettingGivesTheInputDelayedByExactlyTheReportedLatency)
{
    struct Case
    {
        float rate;
        std::vector<VstInt32> blocks;
    };
    const Case cases[] = {
        {44100, {512}},
        {48000, {1000, 1, 17, 4096, 333}},
        {96000, {8192, 64}},
        {22050, {7, 129, 2048}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, first block " << c.blocks[0]);
        AEffect* effect = Create(c.rate, *std::max_element(c.blocks.begin(), c.blocks.end()));
        ASSERT_NE(effect, nullptr);
        const VstInt32 latency = effect->initialDelay;
        ASSERT_GT(latency, 0) << "a linear-phase equalizer delays";
        const Signal input = Noise(static_cast<size_t>(latency) + 6000, 11);
        const Signal output = Run(effect, input, c.blocks);
        double worst = 0.0;
        for (size_t n = 0; n < input.size(); ++n)
        {
            const double expected = n >= static_cast<size_t>(latency) ? input[n - latency] : 0.0;
            worst = std::max(worst, std::fabs(output[n] - expected));
        }
        EXPECT_LT(worst, 1e-4);
        Close(effect);
    }
}

TEST_F(VstLibrary, TheSavedStateRestoresEveryParameterInAnotherInstance)
{
    AEffect* first = Create();
    ASSERT_NE(first, nullptr);
    const VstInt32 stored = SetStoredParameters(first);
    ASSERT_GT(stored, 0);
    const std::vector<float> saved = Parameters(first);
    std::vector<unsigned char> chunk = Chunk(first);
    ASSERT_GT(chunk.size(), 2u);
    const std::string text = Uncompress(chunk.data(), chunk.size());
    const size_t root = text.find("<settings");
    ASSERT_NE(root, std::string::npos) << text;
    EXPECT_NE(text.find('=', root), std::string::npos) << "the settings are stored: " << text;
    // A bank request gives the same state.
    void* bank = nullptr;
    const VstIntPtr bankSize = Dispatch(first, effGetChunk, 1, 0, &bank);
    EXPECT_EQ(std::vector<unsigned char>(static_cast<unsigned char*>(bank),
                                         static_cast<unsigned char*>(bank) + bankSize),
              chunk);

    AEffect* second = Create();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(Parameters(second), saved);
    EXPECT_EQ(Dispatch(second, effSetChunk, 0, static_cast<VstIntPtr>(chunk.size()), chunk.data()),
              1);
    const std::vector<float> restored = Parameters(second);
    ASSERT_EQ(restored.size(), saved.size());
    for (size_t index = 0; index < static_cast<size_t>(stored); ++index)
        EXPECT_NEAR(restored[index], saved[index], 1e-5) << "parameter " << index;
}

// Some hosts save each parameter's value under its name beside the state, and after loading
// the state set every parameter of each saved name again. Every name a host sees is its own,
// so that gives each parameter its own value back; names whose first 24 bytes no other shares
// reach the host as they are.
TEST_F(VstLibrary, AHostSettingEachParameterByItsNameAfterTheStateGetsTheSavedValues)
{
    AEffect* first = Create();
    ASSERT_NE(first, nullptr);
    const VstInt32 stored = SetStoredParameters(first);
    ASSERT_GT(stored, 0);
    const std::vector<std::string> names = Names(first);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    for (const char* plain : {"Equalizer band 5 - Gain ", "Dry/wet", "Preset trigger - next"})
        EXPECT_NE(std::find(names.begin(), names.end(), plain), names.end()) << plain;
    for (const char* told : {"Harmonics 3", "Harmonics semitones 3", "Controller 7 Enabled"})
        EXPECT_NE(std::find(names.begin(), names.end(), told), names.end()) << told;
    const std::vector<float> saved = Parameters(first);
    const std::vector<unsigned char> chunk = Chunk(first);

    AEffect* second = Create();
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(Dispatch(second, effSetChunk, 0, static_cast<VstIntPtr>(chunk.size()),
                       const_cast<unsigned char*>(chunk.data())),
              1);
    const std::vector<std::string> shown = Names(second);
    for (VstInt32 index = 0; index < stored; ++index)
    {
        for (VstInt32 other = 0; other < stored; ++other)
        {
            if (shown[other] == names[index])
                second->setParameter(second, other, saved[index]);
        }
    }
    const std::vector<float> restored = Parameters(second);
    for (VstInt32 index = 0; index < stored; ++index)
        EXPECT_NEAR(restored[index], saved[index], 1e-5) << names[index];
}

// Numbers are stored with the digits that read back exactly: loading a saved state gives
// every parameter to the bit, in another instance and in the same one, and saving it again
// writes the same text.
TEST_F(VstLibrary, ASavedStateLoadsBackBitIdenticalAndSavesTheSameText)
{
    AEffect* first = Create();
    ASSERT_NE(first, nullptr);
    const std::vector<unsigned char> fresh = Chunk(first);
    std::vector<unsigned char> seed =
        Compress(WithFourTargetsPerMultiParameter(Uncompress(fresh.data(), fresh.size())));
    ASSERT_EQ(Dispatch(first, effSetChunk, 0, static_cast<VstIntPtr>(seed.size()), seed.data()), 1);
    // Values a short text does not carry (a Q of 0.546 came back as 0.5460001173).
    const float awkward[] = {0.546f, 0.1f, 1.0f / 3, 2.0f / 3, 1e-7f, 0.9999999f, 0.7071068f};
    std::mt19937 generator(8);
    std::uniform_real_distribution<float> draw(0.0f, 1.0f);
    const VstInt32 stored = first->numParams - 2; // not the preset triggers
    for (VstInt32 index = 0; index < stored; ++index)
    {
        if (IsControllerSwitch(index, first->numParams))
            first->setParameter(first, index, 1.0f);
        else if (index % 2 == 0)
            first->setParameter(first, index, awkward[static_cast<size_t>(index / 2) % 7]);
        else
            first->setParameter(first, index, draw(generator));
    }
    const std::vector<float> saved = Parameters(first);
    std::vector<unsigned char> chunk = Chunk(first);
    const std::string text = Uncompress(chunk.data(), chunk.size());
    ASSERT_NE(text.find("<settings"), std::string::npos);

    AEffect* second = Create();
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(Dispatch(second, effSetChunk, 0, static_cast<VstIntPtr>(chunk.size()), chunk.data()),
              1);
    EXPECT_EQ(Parameters(second), saved);
    const std::vector<unsigned char> again = Chunk(second);
    EXPECT_EQ(Uncompress(again.data(), again.size()), text);

    ASSERT_EQ(Dispatch(first, effSetChunk, 0, static_cast<VstIntPtr>(chunk.size()), chunk.data()),
              1);
    EXPECT_EQ(Parameters(first), saved);
    const std::vector<unsigned char> same = Chunk(first);
    EXPECT_EQ(Uncompress(same.data(), same.size()), text);
}

// A state once loaded but never saved again: names the writer refuses came in with it and
// made every later save of the host fail. They are dropped; the rest loads and saves.
TEST_F(VstLibrary, AStateWithNamesTheWriterRefusesLoadsTheRestAndSavesAgain)
{
    AEffect* effect = Create();
    ASSERT_NE(effect, nullptr);
    const std::vector<unsigned char> fresh = Chunk(effect);
    const std::string edited = WithNamesTheWriterRefuses(Uncompress(fresh.data(), fresh.size()));
    ASSERT_FALSE(edited.empty());
    std::vector<unsigned char> bytes = Compress(edited);
    ASSERT_EQ(Dispatch(effect, effSetChunk, 0, static_cast<VstIntPtr>(bytes.size()), bytes.data()),
              1);
    const std::vector<unsigned char> saved = Chunk(effect);
    ASSERT_FALSE(saved.empty()) << "the host's next save has nothing to keep";
    const std::string text = Uncompress(saved.data(), saved.size());
    EXPECT_NE(text.find("parametergain=\"3\""), std::string::npos) << text;
    for (const char* dropped : {"b)c", "x;y", "1x"})
        EXPECT_EQ(text.find(dropped), std::string::npos) << dropped;

    AEffect* other = Create();
    ASSERT_NE(other, nullptr);
    std::vector<unsigned char> again = saved;
    ASSERT_EQ(Dispatch(other, effSetChunk, 0, static_cast<VstIntPtr>(again.size()), again.data()),
              1);
    EXPECT_EQ(Parameters(other), Parameters(effect));
}

TEST_F(VstLibrary, BadSavedStatesAreRefusedAndChangeNothing)
{
    AEffect* effect = Create();
    ASSERT_NE(effect, nullptr);
    effect->setParameter(effect, 1, 0.7f);
    const std::vector<float> before = Parameters(effect);
    const std::vector<unsigned char> good = Chunk(effect);
    ASSERT_GT(good.size(), 16u);

    std::vector<unsigned char> garbage(3000);
    std::mt19937 generator(9);
    for (unsigned char& byte : garbage)
        byte = static_cast<unsigned char>(generator());
    std::string deep = "<?xml version=\"1.0\" encoding=\"utf-8\"?><settings>";
    for (int i = 0; i < 5000; ++i)
        deep += "<a>";
    struct Case
    {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"garbage", garbage},
        {"truncated", {good.begin(), good.begin() + good.size() / 2}},
        {"without its check", {good.begin(), good.end() - 4}},
        {"a zlib bomb", Compress(std::string(size_t(100) << 20, ' '))},
        {"deeply nested", Compress(deep)},
        {"another document", Compress("<?xml version=\"1.0\"?><other/>")},
    };
    for (const Case& c : cases)
    {
        std::vector<unsigned char> bytes = c.bytes;
        EXPECT_EQ(
            Dispatch(effect, effSetChunk, 0, static_cast<VstIntPtr>(bytes.size()), bytes.data()), 0)
            << c.what;
        EXPECT_EQ(Parameters(effect), before) << c.what;
    }
    EXPECT_EQ(Dispatch(effect, effSetChunk, 0, 0, garbage.data()), 0) << "no size";
    EXPECT_EQ(Dispatch(effect, effSetChunk, 0, 100, nullptr), 0) << "no data";
    EXPECT_EQ(Chunk(effect), good);
}

// Hosts save from a background thread while the user loads presets. A chunk answer stays
// valid until the next request, so one thread saves here.
TEST_F(VstLibrary, ASaveBesideLoadsOnAnotherThreadGivesTheOldOrTheNewState)
{
    AEffect* effect = Create();
    ASSERT_NE(effect, nullptr);
    const SavesBesideLoadsResult result = SavesBesideLoads(
        3, 1, std::chrono::milliseconds(1000),
        [&](std::vector<unsigned char> bytes)
        {
            return Dispatch(effect, effSetChunk, 0, static_cast<VstIntPtr>(bytes.size()),
                            bytes.data()) == 1;
        },
        [&]
        {
            const std::vector<unsigned char> chunk = Chunk(effect);
            return Uncompress(chunk.data(), chunk.size());
        });
    ASSERT_EQ(result.failedSetUp, "");
    EXPECT_GT(result.saves, 1);
    EXPECT_GT(result.loads, 1);
    EXPECT_EQ(result.strays, 0) << result.loads << " loads; of " << result.saves
                                << " saves, the first:\n"
                                << result.stray;
}

// Gain 2.0 once gave +72 dB, 1e30 an infinite output and NaN in a band gain silence; a value
// beyond the range now acts as its end, NaN as nothing sent, and what is read back is in
// [0, 1]. The hostile instance runs against a twin that was sent the values acted as.
TEST_F(VstLibrary, HostValuesOutsideTheRangeActAsItsEndsAndNaNChangesNothing)
{
    // Each parameter first 0.3, which NaN must leave, then the value of the case.
    auto send = [](AEffect* hostile, AEffect* twin, VstInt32 index, const HostileValue& c)
    {
        hostile->setParameter(hostile, index, 0.3f);
        twin->setParameter(twin, index, 0.3f);
        hostile->setParameter(hostile, index, static_cast<float>(c.value));
        if (!std::isnan(c.actsAs))
            twin->setParameter(twin, index, static_cast<float>(c.actsAs));
    };
    auto expectAlike = [&](AEffect* hostile, AEffect* twin)
    {
        const std::vector<float> values = Parameters(hostile);
        EXPECT_EQ(values, Parameters(twin));
        for (size_t index = 0; index < values.size(); ++index)
            EXPECT_TRUE(IsNormalized(values[index]))
                << "parameter " << index << ": " << values[index];
    };
    // One pair throughout: every case starts each parameter from the same value. The last
    // two parameters, the preset triggers, step presets.
    AEffect* hostile = Create();
    AEffect* twin = Create();
    ASSERT_TRUE(hostile != nullptr && twin != nullptr);
    const VstInt32 count = hostile->numParams - 2;
    for (const HostileValue& c : HostileValues)
    {
        SCOPED_TRACE(c.what);
        for (VstInt32 index = 0; index < count; ++index)
            send(hostile, twin, index, c);
        expectAlike(hostile, twin);
    }

    // The sound: every parameter given another kind of value, the gain 1e30 and a band's gain
    // NaN, run past the latency.
    for (VstInt32 index = 0; index < count; ++index)
        send(hostile, twin, index,
             HostileValues[static_cast<size_t>(index) % std::size(HostileValues)]);
    send(hostile, twin, Find(hostile, "Gain"), {"1e30", 1e30, 1.0});
    send(hostile, twin, Find(hostile, "Equalizer band 5 - Gain 5"), HostileValues[0]);
    expectAlike(hostile, twin);
    const Signal input = Noise(static_cast<size_t>(hostile->initialDelay) + 2048, 21);
    const Signal output = Run(hostile, input, {512});
    EXPECT_TRUE(
        std::all_of(output.begin(), output.end(), [](float x) { return std::isfinite(x); }));
    EXPECT_TRUE(std::any_of(output.end() - 1024, output.end(), [](float x) { return x != 0.0f; }));
    EXPECT_EQ(output, Run(twin, input, {512}));
}

TEST_F(VstLibrary, AutomationFromAnotherThreadWhileProcessingLosesNoChange)
{
    AEffect* effect = Create(48000, 256);
    ASSERT_NE(effect, nullptr);
    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    std::thread audio(
        [&]
        {
            Signal in = Noise(256, 1), out(256), out2(256);
            float* inputs[2] = {in.data(), in.data()};
            float* outputs[2] = {out.data(), out2.data()};
            while (!done)
            {
                effect->processReplacing(effect, inputs, outputs, 256);
                ++blocks;
            }
        });
    // The output gain, through its whole range and back.
    constexpr VstInt32 Gain = 1;
    int lost = 0;
    for (int i = 0; i <= 4000; ++i)
    {
        const float value = static_cast<float>(i % 2001) / 2000.0f;
        effect->setParameter(effect, Gain, value);
        if (std::fabs(effect->getParameter(effect, Gain) - value) > 1e-5f)
            ++lost;
    }
    while (blocks.load() < 10)
        std::this_thread::yield();
    done = true;
    audio.join();
    EXPECT_EQ(lost, 0);
    EXPECT_NEAR(effect->getParameter(effect, Gain), 0.9995f, 1e-5f);
}

// Hosts differ in the order of their set-up calls, and some leave calls out, repeat them or
// process with no regard to them. Whatever the order, a block writes finite output over the
// host's buffers (accumulating or replacing) and the effect closes without leaks.
TEST_F(VstLibrary, CallsInAnyOrderLeaveBlocksFiniteAndTheEffectClosing)
{
    auto block = [](AEffect* effect, VstInt32 length, bool replacing = true)
    {
        Signal left(static_cast<size_t>(length)), right(static_cast<size_t>(length));
        for (VstInt32 n = 0; n < length; ++n)
            left[static_cast<size_t>(n)] = right[static_cast<size_t>(n)] =
                0.5f * std::sin(0.01f * static_cast<float>(n));
        Signal outLeft(static_cast<size_t>(length), 0.25f), outRight = outLeft;
        float* inputs[2] = {left.data(), right.data()};
        float* outputs[2] = {outLeft.data(), outRight.data()};
        (replacing ? effect->processReplacing : effect->process)(effect, inputs, outputs, length);
        for (const Signal* out : {&outLeft, &outRight})
        {
            for (float sample : *out)
                ASSERT_TRUE(std::isfinite(sample) && std::fabs(sample) <= 1.0f) << sample;
        }
    };
    using Steps = std::function<void(AEffect*)>;
    struct Case
    {
        const char* what;
        Steps steps;
    };
    const Case cases[] = {
        {"a block before open", [&](AEffect* e) { block(e, 64); }},
        {"a block before resume",
         [&](AEffect* e)
         {
             Dispatch(e, effOpen);
             block(e, 300);
             block(e, 300, false);
         }},
        {"blocks longer than the block size",
         [&](AEffect* e)
         {
             Dispatch(e, effOpen);
             Dispatch(e, effSetSampleRate, 0, 0, nullptr, 48000.0f);
             Dispatch(e, effSetBlockSize, 0, 64);
             Dispatch(e, effMainsChanged, 0, 1);
             block(e, 4096);
             block(e, 1);
             block(e, 8191, false);
         }},
        {"no block size or rate",
         [&](AEffect* e)
         {
             Dispatch(e, effOpen);
             Dispatch(e, effSetSampleRate, 0, 0, nullptr, 0.0f);
             Dispatch(e, effSetSampleRate, 0, 0, nullptr, std::nanf(""));
             Dispatch(e, effSetSampleRate, 0, 0, nullptr, -48000.0f);
             Dispatch(e, effSetSampleRate, 0, 0, nullptr, std::numeric_limits<float>::infinity());
             Dispatch(e, effSetBlockSize, 0, 0);
             Dispatch(e, effSetBlockSize, 0, -1);
             Dispatch(e, effMainsChanged, 0, 1);
             block(e, 512);
         }},
        {"a block after suspend",
         [&](AEffect* e)
         {
             Dispatch(e, effOpen);
             Dispatch(e, effMainsChanged, 0, 1);
             Dispatch(e, effMainsChanged, 0, 0);
             Dispatch(e, effMainsChanged, 0, 0);
             block(e, 512);
         }},
        {"resumed twice and opened twice",
         [&](AEffect* e)
         {
             Dispatch(e, effOpen);
             Dispatch(e, effOpen);
             Dispatch(e, effMainsChanged, 0, 1);
             Dispatch(e, effMainsChanged, 0, 1);
             block(e, 128);
         }},
        {"the editor closed and idled without an open",
         [&](AEffect* e)
         {
             Dispatch(e, effEditClose);
             Dispatch(e, effEditIdle);
             Dispatch(e, effEditClose);
             Dispatch(e, effEditOpen, 0, 0, nullptr);
             Dispatch(e, effEditClose);
             block(e, 64);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AEffect* effect = entry(&TestVstHost::Callback);
        ASSERT_NE(effect, nullptr);
        c.steps(effect);
        block(effect, 64);
        EXPECT_EQ(Dispatch(effect, effClose), 1);
    }
}

TEST_F(VstLibrary, ClosingInEitherOrderLeavesTheLibraryReadyForMore)
{
    for (const bool firstGoesFirst : {true, false})
    {
        AEffect* first = Create();
        AEffect* second = Create();
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        Close(firstGoesFirst ? first : second);
        char name[64] = {};
        AEffect* left = firstGoesFirst ? second : first;
        Dispatch(left, effGetEffectName, 0, 0, name);
        EXPECT_STREQ(name, "Vellumbra") << "the other one lives on";
        Close(left);
    }
    // After the last one closed, the module is made again for the next.
    AEffect* again = Create();
    ASSERT_NE(again, nullptr);
    Signal in = Noise(512, 2), out(512), out2(512);
    float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {out.data(), out2.data()};
    again->processReplacing(again, inputs, outputs, 512);
}
} // namespace

// A host may hand over a burst of NaN, infinities, denormals, full-scale squares or DC, with a
// band boosting. Once ordinary audio follows, the output comes back, within the latency and the
// filters' settling, to that of a twin that was fed silence in place of the burst, in long
// blocks and in blocks of one sample through the burst and now and then after.
TEST_F(VstLibrary, OddInputBurstsGiveWayToOrdinaryOutputAgain)
{
    // Blocks of one sample through the first 300 samples, then one long block, in turn.
    std::vector<VstInt32> oneSampleBlocks(300, 1);
    oneSampleBlocks.push_back(8192);
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* what;
        std::function<float(size_t)> sample;
    };
    const Case cases[] = {
        {"NaN", [](size_t) { return std::nanf(""); }},
        {"+inf", [inf](size_t) { return inf; }},
        {"-inf", [inf](size_t) { return -inf; }},
        {"alternating infinities", [inf](size_t n) { return n % 2 == 0 ? inf : -inf; }},
        {"float max", [](size_t) { return std::numeric_limits<float>::max(); }},
        {"denormals", [](size_t n) { return n % 2 == 0 ? 1e-40f : -1e-41f; }},
        {"full-scale square", [](size_t n) { return (n / 32) % 2 == 0 ? 1.0f : -1.0f; }},
        {"DC", [](size_t) { return 1.0f; }},
    };
    for (const std::vector<VstInt32>& blocks : {std::vector<VstInt32>{512}, oneSampleBlocks})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.what) + ", first blocks of " + std::to_string(blocks[0]));
            AEffect* effect = Create(44100, blocks.back());
            AEffect* twin = Create(44100, blocks.back());
            ASSERT_TRUE(effect != nullptr && twin != nullptr);
            for (AEffect* e : {effect, twin})
                e->setParameter(e, Find(e, "Equalizer band 5 - Gain 5"), 0.8f);
            const size_t latency = static_cast<size_t>(effect->initialDelay);
            constexpr size_t Burst = 300;
            const size_t settle = latency + 70000;
            Signal quiet = Noise(Burst + settle + 4096, 5);
            std::fill(quiet.begin(), quiet.begin() + Burst, 0.0f);
            Signal odd = quiet;
            for (size_t n = 0; n < Burst; ++n)
                odd[n] = c.sample(n);
            const Signal output = Run(effect, odd, blocks);
            const Signal expected = Run(twin, quiet, blocks);
            size_t wrong = 0;
            for (size_t n = Burst + settle; n < odd.size(); ++n)
            {
                if (!std::isfinite(output[n]) || std::fabs(output[n] - expected[n]) > 1e-3f)
                    ++wrong;
            }
            EXPECT_EQ(wrong, 0u) << "latency " << latency;
            EXPECT_GT(std::fabs(expected.back() - quiet[quiet.size() - 1 - latency]), 1e-4f);
            Close(effect);
            Close(twin);
        }
    }
}

// Between blocks a host loads states of another mode, suspends to change the sample rate and
// the block size, and resumes, with a band boosting throughout; the blocks stay finite and,
// after the last change, the output comes to that of a twin set up that way from the start.
TEST_F(VstLibrary, ModeAndRateChangesBetweenBlocksSettleToAFreshInstancesOutput)
{
    // The root's attribute; the settings slots' copies keep theirs.
    auto withMode = [](const std::string& text, int mode)
    {
        const char* const names[] = {"Normal", "Linear-phase", "Linear-phase FFT based"};
        const std::string key = "parametermodeEnum=\"";
        std::string changed = text;
        const size_t at = changed.find(key);
        if (at == std::string::npos || at > changed.find('>', changed.find("<settings")))
            return std::string();
        const size_t end = changed.find('"', at + key.size());
        return changed.replace(at + key.size(), end - at - key.size(), names[mode]);
    };
    auto load = [](AEffect* effect, const std::string& text)
    {
        std::vector<unsigned char> bytes = Compress(text);
        return Dispatch(effect, effSetChunk, 0, static_cast<VstIntPtr>(bytes.size()), bytes.data());
    };
    AEffect* effect = Create(44100, 512);
    ASSERT_NE(effect, nullptr);
    effect->setParameter(effect, Find(effect, "Equalizer band 5 - Gain 5"), 0.8f);
    const std::vector<unsigned char> saved = Chunk(effect);
    const std::string state = Uncompress(saved.data(), saved.size());
    ASSERT_FALSE(withMode(state, 0).empty()) << state.substr(0, 400);
    struct Step
    {
        int mode;
        float rate;
        VstInt32 block;
    };
    const Step steps[] = {{0, 44100, 512}, {2, 44100, 64},  {1, 96000, 1}, {0, 22050, 4096},
                          {2, 192000, 7},  {1, 48000, 512}, {0, 48000, 3}, {2, 48000, 512}};
    const Signal noise = Noise(9000, 8);
    for (const Step& s : steps)
    {
        SCOPED_TRACE(testing::Message() << "mode " << s.mode << " at " << s.rate);
        ASSERT_EQ(load(effect, withMode(state, s.mode)), 1);
        const std::vector<unsigned char> now = Chunk(effect);
        EXPECT_EQ(withMode(Uncompress(now.data(), now.size()), s.mode),
                  Uncompress(now.data(), now.size()));
        Dispatch(effect, effMainsChanged, 0, 0);
        Dispatch(effect, effSetSampleRate, 0, 0, nullptr, s.rate);
        Dispatch(effect, effSetBlockSize, 0, s.block);
        Dispatch(effect, effMainsChanged, 0, 1);
        const Signal output = Run(effect, noise, {s.block, 1, s.block / 2 + 1});
        ASSERT_TRUE(std::all_of(output.begin(), output.end(),
                                [](float x) { return std::isfinite(x) && std::fabs(x) < 8.0f; }));
    }
    // A last change of mode alone, while running.
    ASSERT_EQ(load(effect, withMode(state, 1)), 1);
    AEffect* twin = Create(48000, 512);
    ASSERT_NE(twin, nullptr);
    ASSERT_EQ(load(twin, withMode(state, 1)), 1);
    EXPECT_EQ(Parameters(effect), Parameters(twin));
    const Signal ordinary = Noise(4 * static_cast<size_t>(effect->initialDelay) + 4096, 9);
    const Signal output = Run(effect, ordinary, {512});
    const Signal expected = Run(twin, ordinary, {512});
    size_t wrong = 0;
    for (size_t n = ordinary.size() - 4096; n < ordinary.size(); ++n)
    {
        if (!(std::fabs(output[n] - expected[n]) <= 1e-3f))
            ++wrong;
    }
    EXPECT_EQ(wrong, 0u);
}

// Requests a host makes with indexes, values and texts out of range. Every text the effect
// writes stays inside the buffer the host's interface promises for it and ends with a zero, a
// parameter that does not exist reads as an empty text and 0, and none of the requests changes
// a parameter or the saved state. The host's texts end where a page does: the effect reads no
// further than their end.
TEST_F(VstLibrary, RequestsOutOfRangeStayInsideTheHostsBuffersAndChangeNothing)
{
    AEffect* effect = Create();
    ASSERT_NE(effect, nullptr);
    const std::vector<float> values = Parameters(effect);
    const std::vector<unsigned char> state = Chunk(effect);
    ASSERT_FALSE(state.empty());
    const VstInt32 count = effect->numParams;
    const VstInt32 badIndexes[] = {-1, count, count + 1, 1 << 20, INT32_MIN, INT32_MAX};

    // A text request into a buffer of size bytes: what was written, checked to be terminated
    // inside the buffer; the call's answer in answer.
    auto text = [&](VstInt32 opcode, VstInt32 index, size_t size, VstIntPtr* answer = nullptr)
    {
        TestGuardedBytes buffer(size);
        const VstIntPtr result = Dispatch(effect, opcode, index, 0, buffer.Data());
        if (answer != nullptr)
            *answer = result;
        const size_t length = buffer.TextLength();
        EXPECT_LT(length, size) << "opcode " << opcode << " index " << index << " unterminated";
        return std::string(buffer.Data(), std::min(length, size));
    };

    // Names, units and values of every parameter, and of none: 24 characters and the zero.
    const size_t ParameterText = 25;
    for (VstInt32 opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay})
    {
        for (VstInt32 index = 0; index < count; ++index)
            text(opcode, index, ParameterText);
        for (VstInt32 index : badIndexes)
            EXPECT_EQ(text(opcode, index, ParameterText), "") << opcode << " " << index;
    }
    EXPECT_FALSE(text(effGetParamName, 0, ParameterText).empty());
    // The effect's own names in the sizes the interface gives them.
    VstIntPtr answer = 0;
    EXPECT_EQ(text(effGetEffectName, 0, 32, &answer), "Vellumbra");
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(text(effGetProductString, 0, 64, &answer), "Vellumbra");
    EXPECT_EQ(answer, 1);
    EXPECT_FALSE(text(effGetVendorString, 0, 64, &answer).empty());
    EXPECT_EQ(answer, 1);
    // Programs: there are none, at any index.
    for (VstInt32 index : {0, -1, 1, 1000, INT32_MIN})
    {
        TestGuardedBytes name(24);
        EXPECT_EQ(Dispatch(effect, effGetProgramNameIndexed, index, 0, name.Data()), 0);
        EXPECT_EQ(std::string(name.Data(), name.Size()), std::string(24, '#')) << index;
        EXPECT_EQ(Dispatch(effect, effSetProgram, 0, index), 0);
    }
    EXPECT_EQ(text(effGetProgramName, 0, 24), "");
    EXPECT_EQ(Dispatch(effect, effGetProgram), 0);

    // Texts from the host that end at a page without a zero, and odd ones that are terminated.
    TestGuardedBytes unterminated(1000, 'x');
    const std::string odd[] = {"nan",
                               "NaN",
                               "inf",
                               "-inf",
                               "1e999",
                               "-1e999",
                               "",
                               "abc",
                               "0.5",
                               " ",
                               "receiveVstMidiEvent ",
                               "RECEIVEVSTMIDIEVENT"};
    std::vector<const char*> texts = {nullptr, unterminated.Data()};
    for (const std::string& t : odd)
        texts.push_back(t.c_str());
    for (const char* t : texts)
    {
        SCOPED_TRACE(t == nullptr ? "null" : t == unterminated.Data() ? "unterminated" : t);
        void* ptr = const_cast<char*>(t);
        Dispatch(effect, effSetProgramName, 0, 0, ptr);
        for (VstInt32 index : {0, count - 1, -1, count})
            Dispatch(effect, effString2Parameter, index, 0, ptr);
        EXPECT_EQ(Dispatch(effect, effCanDo, 0, 0, ptr), 0);
    }
    EXPECT_EQ(Dispatch(effect, effCanDo, 0, 0, const_cast<char*>("receiveVstTimeInfo")), 1);

    // Parameters that do not exist: read as 0, set to nothing.
    for (VstInt32 index : badIndexes)
    {
        EXPECT_EQ(effect->getParameter(effect, index), 0.0f) << index;
        for (float value : {0.0f, 1.0f, 0.5f, std::nanf(""), -1.0f, 2.0f})
            effect->setParameter(effect, index, value);
    }
    // A block of no frames writes nothing, with buffers or without.
    float sample = 0.25f;
    float* channels[2] = {&sample, &sample};
    effect->processReplacing(effect, channels, channels, 0);
    effect->processReplacing(effect, nullptr, nullptr, 0);
    effect->process(effect, channels, channels, 0);
    EXPECT_EQ(sample, 0.25f);

    EXPECT_EQ(Parameters(effect), values);
    EXPECT_EQ(Chunk(effect), state);
}

// Program and property requests with the arguments hosts send when they take an effect to have
// programs: indices and categories out of range, a name longer than any buffer and without its
// zero, records to fill. The effect has no programs and no parameter properties: every request
// answers that, nothing is written into the host's records (the current program's name alone is
// emptied), and no parameter or state changes. A host loading a program the way it loads one
// into an effect with programs (begin, set, end, then the program's chunk) loads the state.
TEST_F(VstLibrary, ProgramAndPropertyRequestsFindNoneWriteNothingAndAProgramChunkLoads)
{
    AEffect* effect = Create();
    AEffect* source = Create();
    ASSERT_TRUE(effect != nullptr && source != nullptr);
    const VstInt32 count = effect->numParams;
    const std::vector<float> values = Parameters(effect);
    const std::vector<unsigned char> state = Chunk(effect);
    ASSERT_FALSE(state.empty());

    TestGuardedBytes longName(1000, 'n');
    const std::string typed = "0.75";
    enum Buffer
    {
        None,
        Record,   // a record for the effect to fill: 512 bytes
        LongName, // the host's text: 1000 bytes without a zero
        Typed,    // a terminated text a user typed
    };
    // The MIDI program requests by number: program name, current program, program category,
    // programs changed, key name.
    constexpr VstInt32 MidiProgramName = 62, CurrentMidiProgram = 63, MidiProgramCategory = 64,
                       MidiProgramsChanged = 65, MidiKeyName = 66;
    struct Case
    {
        const char* what;
        VstInt32 opcode;
        std::vector<VstInt32> indices;
        VstIntPtr value;
        Buffer buffer;
    };
    const std::vector<VstInt32> odd = {-1, 0, 1, count, INT32_MAX, INT32_MIN};
    const Case cases[] = {
        {"set program", effSetProgram, {0}, 0, None},
        {"set program out of range", effSetProgram, {0}, -1, None},
        {"set program far out", effSetProgram, {0}, INT32_MAX, None},
        {"get program", effGetProgram, {0}, 0, None},
        {"begin set program", effBeginSetProgram, {0}, 0, None},
        {"end set program", effEndSetProgram, {0}, 0, None},
        {"long program name", effSetProgramName, {0}, 0, LongName},
        {"indexed program names", effGetProgramNameIndexed, odd, 0, Record},
        {"indexed program names of a category", effGetProgramNameIndexed, odd, 7, Record},
        {"parameter properties", effGetParameterProperties, odd, 0, Record},
        {"a typed value", effString2Parameter, odd, 0, Typed},
        {"a typed value past the buffer", effString2Parameter, {0, count - 1}, 0, LongName},
        {"vendor specific", effVendorSpecific, {0, -1, 0x7FFF}, 0x1234, Record},
        {"MIDI program names", MidiProgramName, {0, 15, 16, -1}, 0, Record},
        {"current MIDI program", CurrentMidiProgram, {0, 16}, 0, Record},
        {"MIDI program categories", MidiProgramCategory, {0, 15}, 0, Record},
        {"MIDI programs changed", MidiProgramsChanged, {0, -1}, 0, None},
        {"MIDI key names", MidiKeyName, {0, 15, -1}, 0, Record},
        {"MIDI input channels", effGetNumMidiInputChannels, {0}, 0, None},
        {"MIDI output channels", effGetNumMidiOutputChannels, {0}, 0, None},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (VstInt32 index : c.indices)
        {
            TestGuardedBytes record(512);
            void* ptr = c.buffer == Record     ? static_cast<void*>(record.Data())
                        : c.buffer == LongName ? static_cast<void*>(longName.Data())
                        : c.buffer == Typed ? static_cast<void*>(const_cast<char*>(typed.c_str()))
                                            : nullptr;
            EXPECT_EQ(Dispatch(effect, c.opcode, index, c.value, ptr), 0) << index;
            EXPECT_EQ(std::string(record.Data(), record.Size()), std::string(512, '#')) << index;
        }
    }
    EXPECT_EQ(std::string(longName.Data(), longName.Size()), std::string(1000, 'n'));
    // The current program's name after the long one was set: empty, inside a 24-byte buffer.
    TestGuardedBytes name(24);
    EXPECT_EQ(Dispatch(effect, effGetProgramName, 0, 0, name.Data()), 0);
    EXPECT_EQ(name.Data()[0], 0);
    EXPECT_EQ(std::string(name.Data() + 1, 23), std::string(23, '#'));
    EXPECT_EQ(Parameters(effect), values);
    EXPECT_EQ(Chunk(effect), state);

    // The program a host saved from another effect, loaded the way hosts load one.
    const VstInt32 gain = Find(source, "Gain");
    ASSERT_GE(gain, 0);
    source->setParameter(source, gain, 0.8f);
    void* data = nullptr;
    const VstIntPtr size = Dispatch(source, effGetChunk, 1, 0, &data);
    ASSERT_GT(size, 0);
    ASSERT_NE(data, nullptr);
    std::vector<unsigned char> program(static_cast<unsigned char*>(data),
                                       static_cast<unsigned char*>(data) + size);
    EXPECT_EQ(Dispatch(effect, effBeginSetProgram), 0);
    EXPECT_EQ(Dispatch(effect, effSetProgram, 0, 0), 0);
    EXPECT_EQ(Dispatch(effect, effEndSetProgram), 0);
    EXPECT_EQ(Dispatch(effect, effSetChunk, 1, size, program.data()), 1);
    EXPECT_EQ(Parameters(effect), Parameters(source));
    EXPECT_FLOAT_EQ(effect->getParameter(effect, gain), 0.8f);
    EXPECT_EQ(Chunk(effect), Chunk(source));
}

// Rates and block sizes no host should send. A rate of 100 or less is only stored and a block
// size the plug-in cannot use is not taken: the effect plays on as set up before, to the bit.
// Every odd set-up keeps a latency it can report and finite blocks, and the next ordinary
// set-up plays to the bit as after an ordinary set-up in its place.
TEST_F(VstLibrary, OddRatesAndBlockSizesGiveWayToTheNextOrdinarySetUp)
{
    struct Case
    {
        const char* what;
        float rate;
        VstIntPtr block;
        bool playsAsBefore; // at 44100 as an ordinary set-up
    };
    const Case cases[] = {
        {"a rate of 0", 0.0f, 512, true},
        {"a negative rate", -44100.0f, 512, true},
        {"a NaN rate", std::nanf(""), 512, true},
        {"an infinite rate", std::numeric_limits<float>::infinity(), 512, false},
        {"a rate of 1e9", 1e9f, 512, false},
        {"a rate of 1e30", 1e30f, 512, false},
        {"a block size of 0", 44100.0f, 0, true},
        {"a negative block size", 44100.0f, -512, true},
        {"a block size of 2^30", 44100.0f, VstIntPtr(1) << 30, true},
        {"the largest block size", 44100.0f, INT32_MAX, true},
        {"a block size beyond 32 bits", 44100.0f, VstIntPtr(1) << 40, true},
    };
    const Signal input = Noise(32768 + 2048, 5);
    // The outputs after a set-up with the rate and block size, and after it was suspended and
    // set up as usual again.
    auto afterSetUp = [&](float rate, VstIntPtr block)
    {
        std::pair<Signal, Signal> outputs;
        AEffect* effect = entry(&TestVstHost::Callback);
        EXPECT_NE(effect, nullptr);
        if (effect == nullptr)
            return outputs;
        open.push_back(effect);
        Dispatch(effect, effOpen);
        Dispatch(effect, effSetSampleRate, 0, 0, nullptr, rate);
        Dispatch(effect, effSetBlockSize, 0, block);
        Dispatch(effect, effMainsChanged, 0, 1);
        EXPECT_GE(effect->initialDelay, 0);
        EXPECT_LT(static_cast<size_t>(effect->initialDelay), input.size() - 1024);
        outputs.first = Run(effect, input, {512, 64});
        EXPECT_TRUE(std::all_of(outputs.first.begin(), outputs.first.end(),
                                [](float x) { return std::isfinite(x); }));
        Dispatch(effect, effMainsChanged, 0, 0);
        Dispatch(effect, effSetSampleRate, 0, 0, nullptr, 44100.0f);
        Dispatch(effect, effSetBlockSize, 0, 512);
        Dispatch(effect, effMainsChanged, 0, 1);
        EXPECT_LT(static_cast<size_t>(effect->initialDelay), input.size() - 1024);
        outputs.second = Run(effect, input, {512});
        Close(effect);
        return outputs;
    };
    const auto expected = afterSetUp(44100.0f, 512);
    for (const Signal* output : {&expected.first, &expected.second})
        ASSERT_TRUE(std::any_of(output->end() - 1024, output->end(), [](float x) { return x; }));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto outputs = afterSetUp(c.rate, c.block);
        if (c.playsAsBefore)
        {
            EXPECT_EQ(outputs.first, expected.first);
        }
        EXPECT_EQ(outputs.second, expected.second);
    }
}

// A host that sets an arrangement of no input channels may pass no input buffers at all, or
// null ones: the effect hears silence there, and the outputs of the arrangement are written
// and finite.
TEST_F(VstLibrary, ArrangementsOfNoInputChannelsHearSilenceWhereTheHostGivesNoBuffers)
{
    struct Case
    {
        const char* what;
        VstInt32 inputs;
        VstInt32 outputs;
    };
    const Case cases[] = {
        {"no inputs, stereo out", 0, 2}, {"no inputs, mono out", 0, 1},
        {"no channels at all", 0, 0},    {"a negative input count", -3, 2},
        {"mono in, stereo out", 1, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AEffect* effect = Create();
        ASSERT_NE(effect, nullptr);
        VstSpeakerArrangement in{kSpeakerArrMono, c.inputs};
        VstSpeakerArrangement out{kSpeakerArrStereo, c.outputs};
        Dispatch(effect, effMainsChanged, 0, 0);
        Dispatch(effect, effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out);
        Dispatch(effect, effMainsChanged, 0, 1);
        Signal left(256, 9.0f), right(256, 9.0f);
        float* outputs[2] = {left.data(), right.data()};
        float* missing[2] = {nullptr, nullptr};
        for (float** inputs : {static_cast<float**>(nullptr), missing})
        {
            effect->processReplacing(effect, inputs, outputs, 256);
            // The channels of the arrangement, at least one, are the effect's to write.
            for (VstInt32 channel = 0; channel < std::max(c.outputs, 1); ++channel)
                EXPECT_TRUE(std::all_of(outputs[channel], outputs[channel] + 256,
                                        [](float x) { return std::isfinite(x) && x != 9.0f; }))
                    << "channel " << channel;
        }
        Close(effect);
    }
}

// Hosts often process in place (old ones accumulating too), hand the outputs crosswise over the
// inputs or give one buffer for both input channels. Each layout gives, buffer for buffer, what
// separate buffers with the same contents give, with a band boosted so that the output is no mere
// delay.
TEST_F(VstLibrary, BuffersSharedBetweenInputsAndOutputsGiveWhatSeparateOnesGive)
{
    enum Layout
    {
        Separate,
        InPlace,
        Crossed,
        OneInputBuffer,
        AccumulatingInPlace
    };
    const struct
    {
        const char* what;
        Layout layout;
    } cases[] = {
        {"in place", InPlace},
        {"crossed in place", Crossed},
        {"one input buffer for both channels", OneInputBuffer},
        {"accumulating in place", AccumulatingInPlace},
    };
    const size_t length = 32768 + 4096;
    const Signal left = Noise(length, 11), right = Noise(length, 12);
    const VstInt32 blocks[] = {512, 64, 1000};
    // Left and right outputs of a fresh instance through the layout.
    auto play = [&](Layout layout)
    {
        std::pair<Signal, Signal> result;
        AEffect* effect = Create();
        EXPECT_NE(effect, nullptr);
        if (effect == nullptr)
            return result;
        effect->setParameter(effect, Find(effect, "Equalizer band 5 - Gain 5"), 0.9f);
        effect->setParameter(effect, Find(effect, "Equalizer band 2 - Gain 2"), 0.2f);
        Signal& outLeft = result.first;
        Signal& outRight = result.second;
        outLeft.resize(length);
        outRight.resize(length);
        for (size_t position = 0, b = 0; position < length; ++b)
        {
            const size_t count =
                std::min<size_t>(static_cast<size_t>(blocks[b % 3]), length - position);
            Signal a(left.begin() + static_cast<long>(position),
                     left.begin() + static_cast<long>(position + count));
            Signal r(right.begin() + static_cast<long>(position),
                     right.begin() + static_cast<long>(position + count));
            if (layout == OneInputBuffer)
                r = a;
            Signal x(count), y(count);
            float* inputs[2] = {a.data(), layout == OneInputBuffer ? a.data() : r.data()};
            float* outputs[2] = {x.data(), y.data()};
            if (layout == InPlace || layout == AccumulatingInPlace)
                std::copy(std::begin(inputs), std::end(inputs), outputs);
            if (layout == Crossed)
            {
                outputs[0] = r.data();
                outputs[1] = a.data();
            }
            (layout == AccumulatingInPlace ? effect->process : effect->processReplacing)(
                effect, inputs, outputs, static_cast<VstInt32>(count));
            std::copy_n(outputs[0], count, outLeft.begin() + static_cast<long>(position));
            std::copy_n(outputs[1], count, outRight.begin() + static_cast<long>(position));
            position += count;
        }
        Close(effect);
        return result;
    };
    const auto separate = play(Separate);
    ASSERT_TRUE(std::any_of(separate.first.end() - 1024, separate.first.end(),
                            [](float x) { return x != 0; }));
    // The twin of one input buffer hears the left input on both channels.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto shared = play(c.layout);
        if (c.layout == AccumulatingInPlace)
        {
            // The output is added to what the buffers held: the input.
            Signal sumLeft(length), sumRight(length);
            for (size_t n = 0; n < length; ++n)
            {
                sumLeft[n] = left[n] + separate.first[n];
                sumRight[n] = right[n] + separate.second[n];
            }
            EXPECT_EQ(shared.first, sumLeft);
            EXPECT_EQ(shared.second, sumRight);
            continue;
        }
        EXPECT_EQ(shared.first, separate.first);
        if (c.layout != OneInputBuffer)
        {
            EXPECT_EQ(shared.second, separate.second);
        }
        else
        {
            EXPECT_EQ(shared.second, shared.first);
        }
    }
}

namespace
{
// A host's event block of short MIDI messages and SysEx dumps, built before the block so that
// handing it over allocates nothing.
struct TestEventBlock
{
    struct SysEx
    {
        VstInt32 type;
        VstInt32 byteSize;
        VstInt32 deltaFrames;
        VstInt32 flags;
        VstInt32 dumpBytes;
        VstIntPtr reserved1;
        char* sysexDump;
        VstIntPtr reserved2;
    };

    void Midi(VstInt32 delta, uint8_t status, uint8_t data1, uint8_t data2)
    {
        VstMidiEvent event{};
        event.type = kVstMidiType;
        event.byteSize = sizeof(VstMidiEvent);
        event.deltaFrames = delta;
        event.midiData[0] = static_cast<char>(status);
        event.midiData[1] = static_cast<char>(data1);
        event.midiData[2] = static_cast<char>(data2);
        midi.push_back(event);
        order.push_back(static_cast<int32_t>(midi.size()));
    }
    void Dump(VstInt32 delta, char* bytes, VstInt32 size)
    {
        sysex.push_back(SysEx{kVstSysExType, static_cast<VstInt32>(sizeof(SysEx)), delta, 0, size,
                              0, bytes, 0});
        order.push_back(-static_cast<int32_t>(sysex.size()));
    }
    // An entry the host left empty.
    void Null() { order.push_back(0); }
    // The block as the host hands it over; valid until the next change.
    VstEvents* Get()
    {
        storage.assign(offsetof(VstEvents, events) + (order.size() + 2) * sizeof(VstEvent*), 0);
        VstEvents* events = reinterpret_cast<VstEvents*>(storage.data());
        events->numEvents = static_cast<VstInt32>(order.size());
        VstEvent** slots =
            reinterpret_cast<VstEvent**>(storage.data() + offsetof(VstEvents, events));
        for (size_t i = 0; i < order.size(); ++i)
            slots[i] = order[i] > 0
                           ? reinterpret_cast<VstEvent*>(&midi[static_cast<size_t>(order[i] - 1)])
                       : order[i] < 0
                           ? reinterpret_cast<VstEvent*>(&sysex[static_cast<size_t>(-order[i] - 1)])
                           : nullptr;
        return events;
    }

    std::vector<VstMidiEvent> midi;
    std::vector<SysEx> sysex;
    std::vector<int32_t> order; // +n: midi[n - 1], -n: sysex[n - 1], 0: no event
    std::vector<unsigned char> storage;
};
} // namespace

// A host hands over odd MIDI: notes with velocity 0, the reset controllers, pitch bend at both
// ends, channel 16, delta frames beyond the block, negative and out of order, SysEx dumps with
// no bytes or a size far past them, a block of 10,000 events, and all of it before the effect
// is resumed and while it is suspended. Nothing crashes or allocates on the audio thread, the
// blocks stay finite, and of the parameters only the one the enabled controller drives moves:
// to the end its last value asks for.
TEST_F(VstLibrary, OddMidiStreamsLeaveTheBlocksSoundAndMoveOnlyTheMappedParameter)
{
    AEffect* effect = Create(44100, 512);
    AEffect* twin = Create(44100, 512);
    ASSERT_TRUE(effect != nullptr && twin != nullptr);
    // Controller 1 of any channel drives the gain over its whole range.
    const VstInt32 driven = Find(effect, "Gain");
    ASSERT_GE(driven, 0);
    {
        const std::vector<unsigned char> fresh = Chunk(effect);
        std::vector<unsigned char> mapped =
            Compress(WithControllers(Uncompress(fresh.data(), fresh.size()),
                                     "<Controller0 Enabled=\"1\" ParameterName=\"Gain\" "
                                     "Value=\"0\" MaxValue=\"1\" Channel=\"0\" "
                                     "Controller=\"1\" FullRange=\"4\"/>"));
        for (AEffect* e : {effect, twin})
            ASSERT_EQ(
                Dispatch(e, effSetChunk, 0, static_cast<VstIntPtr>(mapped.size()), mapped.data()),
                1);
    }

    TestGuardedBytes dump(8);
    dump.Data()[0] = static_cast<char>(0xF0);
    dump.Data()[7] = static_cast<char>(0xF7);
    struct Stream
    {
        const char* name;
        std::function<void(TestEventBlock&)> fill;
        float expected; // the driven parameter afterwards; < 0: as it was
    };
    const Stream streams[] = {
        {"notes with velocity 0 and notes off never held",
         [](TestEventBlock& b)
         {
             for (uint8_t n = 0; n < 128; ++n)
             {
                 b.Midi(n, 0x90, n, 0);
                 b.Midi(n, 0x8F, n, 64);
             }
         },
         -1},
        {"the reset controllers on every channel",
         [](TestEventBlock& b)
         {
             for (uint8_t c = 0; c < 16; ++c)
             {
                 b.Midi(0, 0x90 | c, 60, 100);
                 for (uint8_t cc : {120, 121, 123, 126, 127, 64})
                     b.Midi(c, 0xB0 | c, cc, 127);
                 b.Midi(1, 0xB0 | c, 64, 0);
             }
         },
         -1},
        {"pitch bend at both ends and past them",
         [](TestEventBlock& b)
         {
             b.Midi(0, 0xE0, 0, 0);
             b.Midi(1, 0xEF, 0x7F, 0x7F);
             b.Midi(2, 0xE5, 0xFF, 0xFF);
         },
         -1},
        {"channel 16 controller at its top", [](TestEventBlock& b) { b.Midi(5, 0xBF, 1, 127); },
         1.0f},
        {"delta frames past the block, negative and out of order",
         [](TestEventBlock& b)
         {
             b.Midi(100000, 0xB0, 1, 127);
             b.Midi(-7, 0xB0, 1, 64);
             b.Midi(std::numeric_limits<VstInt32>::min(), 0x90, 60, 90);
             b.Midi(std::numeric_limits<VstInt32>::max(), 0x80, 60, 0);
             b.Midi(3, 0xB3, 1, 0);
         },
         0.0f},
        {"SysEx without bytes, past its bytes and a data byte alone",
         [&](TestEventBlock& b)
         {
             b.Dump(0, nullptr, 0);
             b.Dump(0, nullptr, 1 << 30);
             b.Dump(1, dump.Data(), std::numeric_limits<VstInt32>::max());
             b.Dump(-1, dump.Data(), -5);
             b.Midi(2, 0x01, 0x02, 0x03);
             b.Midi(2, 0xF0, 0x7E, 0x7F);
             b.Midi(2, 0xFF, 0xFF, 0xFF);
         },
         -1},
        {"10,000 events in one block",
         [](TestEventBlock& b)
         {
             for (int i = 0; i < 10000; ++i)
             {
                 const uint8_t channel = static_cast<uint8_t>(i % 16);
                 switch (i % 4)
                 {
                 case 0:
                     b.Midi(i % 512, 0x90 | channel, static_cast<uint8_t>(i % 128), 100);
                     break;
                 case 1:
                     b.Midi(i % 512, 0x80 | channel, static_cast<uint8_t>(i % 128), 0);
                     break;
                 case 2:
                     b.Midi(i % 512, 0xE0 | channel, static_cast<uint8_t>(i % 128), 64);
                     break;
                 default:
                     b.Midi(i % 512, 0xB0 | channel, 1, static_cast<uint8_t>(i % 128));
                 }
             }
             b.Midi(511, 0xB0, 1, 127);
         },
         1.0f},
    };

    Signal in(512), out[2] = {Signal(512), Signal(512)};
    for (size_t n = 0; n < in.size(); ++n)
        in[n] = 0.25f * std::sin(0.05f * static_cast<float>(n));
    float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {out[0].data(), out[1].data()};
    auto block = [&](AEffect* e)
    {
        e->processReplacing(e, inputs, outputs, 512);
        for (const Signal& channel : out)
            for (float x : channel)
                ASSERT_TRUE(std::isfinite(x));
    };
    block(effect);
    block(twin);

    for (const Stream& stream : streams)
    {
        SCOPED_TRACE(stream.name);
        TestEventBlock events;
        stream.fill(events);
        VstEvents* given = events.Get();
        std::vector<float> before = Parameters(effect);
        int64_t allocations = 0;
        {
            YThreadAllocationCounter counter;
            EXPECT_EQ(Dispatch(effect, effProcessEvents, 0, 0, given), 1);
            block(effect);
            allocations = counter.Count();
        }
        EXPECT_EQ(allocations, 0);
        std::vector<float> after = Parameters(effect);
        if (stream.expected >= 0)
        {
            EXPECT_FLOAT_EQ(after[static_cast<size_t>(driven)], stream.expected);
            after[static_cast<size_t>(driven)] = before[static_cast<size_t>(driven)];
        }
        EXPECT_EQ(after, before);

        // Suspended, and resumed again: the events change what they change while suspended as
        // well, and the next blocks sound.
        Dispatch(twin, effMainsChanged, 0, 0);
        before = Parameters(twin);
        EXPECT_EQ(Dispatch(twin, effProcessEvents, 0, 0, given), 1);
        after = Parameters(twin);
        if (stream.expected >= 0)
            after[static_cast<size_t>(driven)] = before[static_cast<size_t>(driven)];
        EXPECT_EQ(after, before);
        Dispatch(twin, effMainsChanged, 0, 1);
        block(twin);
    }

    // An effect that never was resumed takes them as well.
    AEffect* fresh = entry(&TestVstHost::Callback);
    ASSERT_NE(fresh, nullptr);
    open.push_back(fresh);
    Dispatch(fresh, effOpen);
    for (const Stream& stream : streams)
    {
        TestEventBlock events;
        stream.fill(events);
        EXPECT_EQ(Dispatch(fresh, effProcessEvents, 0, 0, events.Get()), 1) << stream.name;
    }
    Dispatch(fresh, effSetSampleRate, 0, 0, nullptr, 48000.0f);
    Dispatch(fresh, effSetBlockSize, 0, 512);
    Dispatch(fresh, effMainsChanged, 0, 1);
    block(fresh);
}

// Controller and note-controller maps in the chunk as a host may hand them back: channels, numbers
// and values out of range, NaN, a parameter that does not exist (it resolves as older names do) or
// none, records past the last one (left out). The chunk loads, every MIDI message on every channel
// then leaves the parameters finite and in range without allocating, and the map saved again loads
// into another effect that saves the same text and answers MIDI alike.
TEST_F(VstLibrary, ControllerMapsOfOddValuesLoadSaveAndKeepTheParametersInRange)
{
    AEffect* effect = Create();
    AEffect* other = Create();
    ASSERT_TRUE(effect != nullptr && other != nullptr);
    const std::vector<unsigned char> fresh = Chunk(effect);
    const std::string odd =
        WithControllers(Uncompress(fresh.data(), fresh.size()),
                        "<Controller0 Enabled=\"1\" ParameterName=\"Gain\" Value=\"nan\" "
                        "MaxValue=\"7\" Range=\"-3\" Channel=\"99\" Controller=\"-5\" "
                        "FullRange=\"99\" Invert=\"5\"/>"
                        "<Controller1 Enabled=\"1\" ParameterName=\"No such parameter\" "
                        "Controller=\"1\"/>"
                        "<Controller2 Enabled=\"1\" ParameterName=\"\" Controller=\"2\"/>"
                        "<Controller3 Enabled=\"1\" ParameterName=\"Soft saturation\" "
                        "Value=\"1e308\" MaxValue=\"-1e308\" Range=\"inf\" Controller=\"3\" "
                        "FullRange=\"-1\"/>"
                        "<Controller31 Enabled=\"1\" ParameterName=\"Dry/wet\" Channel=\"16\" "
                        "Controller=\"131\" Value=\"0.25\" MaxValue=\"0.75\" FullRange=\"4\"/>"
                        "<Controller32 Enabled=\"1\" ParameterName=\"Gain\" Controller=\"4\"/>"
                        "<Controller-1 Enabled=\"1\" ParameterName=\"Gain\" Controller=\"5\"/>",
                        "<NoteController0 Enabled=\"1\" ParameterName=\"Gain\" "
                        "Mode=\"Logarithmic\" Value=\"0\" MaxValue=\"1\"/>"
                        "<NoteController1 Enabled=\"1\" ParameterName=\"Soft saturation\" "
                        "Mode=\"Linear\" Channel=\"-4\" Value=\"-2\" MaxValue=\"nan\"/>"
                        "<NoteController2 Enabled=\"1\" ParameterName=\"Dry/wet\" "
                        "Mode=\"No such mode\" Note=\"400\"/>"
                        "<NoteController3 Enabled=\"1\" ParameterName=\"Dry/wet\" "
                        "Mode=\"Switch (all octaves)\" Note=\"-13\" Logarithmic=\"7\"/>");
    ASSERT_FALSE(odd.empty());
    std::vector<unsigned char> chunk = Compress(odd);
    ASSERT_EQ(Dispatch(effect, effSetChunk, 0, static_cast<VstIntPtr>(chunk.size()), chunk.data()),
              1);

    Signal in(256, 0.1f), out[2] = {Signal(256), Signal(256)};
    float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {out[0].data(), out[1].data()};
    // Every controller, pressure, bend and note on every channel, at both ends of the data: the
    // lowest note bent down and the highest bent up as well.
    auto everything = [](TestEventBlock& b)
    {
        for (uint8_t c = 0; c < 16; ++c)
        {
            for (uint8_t data : {0, 127})
            {
                for (uint8_t cc = 0; cc < 128; ++cc)
                    b.Midi(c, 0xB0 | c, cc, data);
                b.Midi(1, 0xD0 | c, data, 0);
                b.Midi(2, 0xA0 | c, 60, data);
                b.Midi(3, 0xE0 | c, data, data);
                for (uint8_t note : {0, 60, 127})
                {
                    b.Midi(4, 0x90 | c, note, data);
                    b.Midi(4, 0xE0 | c, data, data);
                    b.Midi(5, 0x80 | c, note, data);
                }
            }
        }
    };
    auto play = [&](AEffect* e)
    {
        TestEventBlock events;
        everything(events);
        VstEvents* given = events.Get();
        e->processReplacing(e, inputs, outputs, 256);
        YThreadAllocationCounter counter;
        EXPECT_EQ(Dispatch(e, effProcessEvents, 0, 0, given), 1);
        e->processReplacing(e, inputs, outputs, 256);
        EXPECT_EQ(counter.Count(), 0);
        for (const Signal& channel : out)
            EXPECT_TRUE(std::all_of(channel.begin(), channel.end(),
                                    [](float x) { return std::isfinite(x); }));
        for (float value : Parameters(e))
            EXPECT_TRUE(value >= 0.0f && value <= 1.0f) << value;
    };
    play(effect);

    const std::vector<unsigned char> saved = Chunk(effect);
    const std::string text = Uncompress(saved.data(), saved.size());
    ASSERT_FALSE(text.empty());
    const size_t own = OwnElementsStart(text);
    EXPECT_EQ(text.find("<Controller32", own), std::string::npos);
    EXPECT_EQ(text.find("<Controller-1", own), std::string::npos);
    EXPECT_NE(text.find("<NoteController3", own), std::string::npos);
    EXPECT_NE(text.find("<Controller31 Channel=\"16\" Controller=\"131\"", own), std::string::npos);
    chunk = saved;
    ASSERT_EQ(Dispatch(other, effSetChunk, 0, static_cast<VstIntPtr>(chunk.size()), chunk.data()),
              1);
    const std::vector<unsigned char> again = Chunk(other);
    EXPECT_EQ(Uncompress(again.data(), again.size()), text);
    play(other);
    EXPECT_EQ(Parameters(other), Parameters(effect));
}

// Event lists as hosts hand them over: several before one block or a block after each, entries
// left empty around the one that counts, events of types no host should send (left alone) and
// MIDI events of odd sizes (taken by their type), a data byte where running status would stand
// (no message of its own), notes on every channel and under the pedal, and counts of none or
// fewer. Controller 1 drives the gain and note 60 switches the dry/wet mix; each ends where the
// last message that reaches it says, and any automation of the gain the host hears ends there.
TEST_F(VstLibrary, EventListsInTurnAndOddEntriesDriveTheMappedParametersToTheLastMessage)
{
    AEffect* effect = Create(44100, 256);
    ASSERT_NE(effect, nullptr);
    const VstInt32 gain = Find(effect, "Gain");
    const VstInt32 mix = Find(effect, "Dry/wet");
    ASSERT_TRUE(gain >= 0 && mix >= 0);
    {
        const std::vector<unsigned char> fresh = Chunk(effect);
        std::vector<unsigned char> mapped = Compress(
            WithControllers(Uncompress(fresh.data(), fresh.size()),
                            "<Controller0 Enabled=\"1\" ParameterName=\"Gain\" Value=\"0\" "
                            "MaxValue=\"1\" Channel=\"0\" Controller=\"1\" FullRange=\"4\"/>",
                            "<NoteController0 Enabled=\"1\" ParameterName=\"Dry/wet\" "
                            "Mode=\"On/Off\" Note=\"60\" Channel=\"0\" Value=\"0\" "
                            "MaxValue=\"1\"/>"));
        ASSERT_EQ(
            Dispatch(effect, effSetChunk, 0, static_cast<VstIntPtr>(mapped.size()), mapped.data()),
            1);
    }
    // A controller or a note as a host's MIDI event that is no MIDI event: its type changed.
    auto retyped = [](TestEventBlock& b, VstInt32 type) { b.midi.back().type = type; };
    using Fill = std::function<void(TestEventBlock&)>;
    struct Case
    {
        const char* what;
        std::vector<Fill> lists;
        bool blockBetween; // a block after each list, else one after the last
        VstInt32 count;    // > -1000: the count the host puts in the last list
        float gainAfter;   // < 0: as before the case
        float mixAfter;    // < 0: as before the case
    };
    const Fill gainUp = [](TestEventBlock& b) { b.Midi(0, 0xB0, 1, 127); };
    const Fill gainDown = [](TestEventBlock& b) { b.Midi(0, 0xB0, 1, 0); };
    const Fill mixUp = [](TestEventBlock& b) { b.Midi(0, 0x90, 60, 100); };
    const Fill mixDown = [](TestEventBlock& b) { b.Midi(0, 0x80, 60, 0); };
    const Case cases[] = {
        {"three lists before one block",
         {[](TestEventBlock& b) { b.Midi(0, 0xB0, 1, 127); },
          [](TestEventBlock& b) { b.Midi(3, 0xB5, 1, 0); },
          [](TestEventBlock& b) { b.Midi(9, 0xBF, 1, 64); }},
         false,
         -1000,
         64.0f / 127.0f,
         -1},
        {"the same lists with a block after each",
         {gainDown, [](TestEventBlock& b) { b.Midi(3, 0xB5, 1, 127); },
          [](TestEventBlock& b) { b.Midi(9, 0xBF, 1, 32); }},
         true,
         -1000,
         32.0f / 127.0f,
         -1},
        {"notes on every channel in one list and off in the next",
         {[](TestEventBlock& b)
          {
              for (uint8_t c = 0; c < 16; ++c)
                  b.Midi(c, 0x90 | c, 60, 90);
          },
          [](TestEventBlock& b)
          {
              for (uint8_t c = 0; c < 16; ++c)
                  b.Midi(c, 0x80 | c, 60, 0);
          }},
         false,
         -1000,
         -1,
         0.0f},
        {"a note on of channel 16 after offs of the others",
         {mixDown,
          [](TestEventBlock& b)
          {
              for (uint8_t c = 0; c < 15; ++c)
                  b.Midi(c, 0x80 | c, 60, 0);
              b.Midi(20, 0x9F, 60, 1);
          }},
         true,
         -1000,
         -1,
         1.0f},
        {"a note off under the pedal still switches",
         {mixUp,
          [](TestEventBlock& b)
          {
              b.Midi(1, 0xB0, 64, 127);
              b.Midi(2, 0x80, 60, 0);
          },
          [](TestEventBlock& b) { b.Midi(0, 0xB0, 64, 0); }},
         true,
         -1000,
         -1,
         0.0f},
        {"empty entries around the one event of a long list",
         {gainDown,
          [](TestEventBlock& b)
          {
              for (int i = 0; i < 5000; ++i)
                  b.Null();
              b.Midi(0, 0xB0, 1, 127);
              for (int i = 0; i < 5000; ++i)
                  b.Null();
          }},
         false,
         -1000,
         1.0f,
         -1},
        {"MIDI events of no size and of any size count by their type",
         {gainDown,
          [](TestEventBlock& b)
          {
              b.Midi(0, 0xB0, 1, 50);
              b.midi.back().byteSize = 0;
              b.Midi(0, 0xB0, 1, 100);
              b.midi.back().byteSize = std::numeric_limits<VstInt32>::max();
          }},
         false,
         -1000,
         100.0f / 127.0f,
         -1},
        {"events of other types are left alone",
         {gainUp, mixUp,
          [&](TestEventBlock& b)
          {
              for (VstInt32 type : {0, 2, 3, 4, 5, 7, -1, std::numeric_limits<VstInt32>::max()})
              {
                  b.Midi(0, 0xB0, 1, 0);
                  retyped(b, type);
                  b.Midi(0, 0x80, 60, 0);
                  retyped(b, type);
              }
          }},
         false,
         -1000,
         1.0f,
         1.0f},
        {"data bytes where running status would stand",
         {gainUp, mixUp,
          [](TestEventBlock& b)
          {
              b.Midi(0, 0x90, 60, 100);
              b.Midi(1, 60, 0, 0);
              b.Midi(2, 0xB0, 1, 127);
              b.Midi(3, 1, 0, 0);
              b.Midi(4, 0x00, 0x00, 0x00);
          }},
         false,
         -1000,
         1.0f,
         1.0f},
        {"a list whose count says none",
         {gainUp, [](TestEventBlock& b) { b.Midi(0, 0xB0, 1, 0); }},
         false,
         0,
         1.0f,
         -1},
        {"a list whose count is negative",
         {gainUp, [](TestEventBlock& b) { b.Midi(0, 0xB0, 1, 0); }},
         false,
         -7,
         1.0f,
         -1},
        {"a list whose count says fewer than it holds",
         {gainDown,
          [](TestEventBlock& b)
          {
              b.Midi(0, 0xB0, 1, 40);
              b.Midi(1, 0xB0, 1, 127);
          }},
         false,
         1,
         40.0f / 127.0f,
         -1},
    };

    Signal in(256, 0.1f), out[2] = {Signal(256), Signal(256)};
    float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {out[0].data(), out[1].data()};
    auto block = [&]
    {
        effect->processReplacing(effect, inputs, outputs, 256);
        for (const Signal& channel : out)
            ASSERT_TRUE(std::all_of(channel.begin(), channel.end(),
                                    [](float x) { return std::isfinite(x); }));
    };
    block();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<TestEventBlock> lists(c.lists.size());
        std::vector<VstEvents*> given;
        for (size_t i = 0; i < lists.size(); ++i)
        {
            c.lists[i](lists[i]);
            given.push_back(lists[i].Get());
        }
        if (c.count > -1000)
            given.back()->numEvents = c.count;
        // The cases before the last list of this one: what it must leave as it was.
        for (size_t i = 0; i + 1 < given.size(); ++i)
        {
            EXPECT_EQ(Dispatch(effect, effProcessEvents, 0, 0, given[i]), 1);
            if (c.blockBetween)
                block();
        }
        const std::vector<float> before = Parameters(effect);
        host.Forget();
        EXPECT_EQ(Dispatch(effect, effProcessEvents, 0, 0, given.back()), 1);
        block();
        const std::vector<float> after = Parameters(effect);
        const float gainAfter = c.gainAfter >= 0 ? c.gainAfter : before[static_cast<size_t>(gain)];
        const float mixAfter = c.mixAfter >= 0 ? c.mixAfter : before[static_cast<size_t>(mix)];
        EXPECT_FLOAT_EQ(after[static_cast<size_t>(gain)], gainAfter);
        EXPECT_FLOAT_EQ(after[static_cast<size_t>(mix)], mixAfter);
        // Whatever automation of the gain the host heard ends at the value it reads back.
        std::vector<TestVstHost::Call> automated;
        for (const TestVstHost::Call& call : host.Calls(audioMasterAutomate))
            if (call.index == gain)
                automated.push_back(call);
        if (!automated.empty())
        {
            EXPECT_FLOAT_EQ(automated.back().opt, gainAfter);
        }
    }
}

namespace
{
// One run of a two-channel host block after another: the outputs of both channels, the host's
// second output buffer prefilled so that a channel the effect must leave alone shows it.
struct PairOutput
{
    Signal left;
    Signal right;
};

PairOutput RunPair(AEffect* effect, const Signal& left, const Signal& right, bool secondInput,
                   VstInt32 block)
{
    PairOutput output{Signal(left.size()), Signal(left.size(), 9.0f)};
    Signal inLeft, inRight;
    for (size_t position = 0; position < left.size(); position += static_cast<size_t>(block))
    {
        const size_t count = std::min<size_t>(static_cast<size_t>(block), left.size() - position);
        inLeft.assign(left.begin() + static_cast<long>(position),
                      left.begin() + static_cast<long>(position + count));
        inRight.assign(right.begin() + static_cast<long>(position),
                       right.begin() + static_cast<long>(position + count));
        float* inputs[2] = {inLeft.data(), secondInput ? inRight.data() : nullptr};
        float* outputs[2] = {output.left.data() + position, output.right.data() + position};
        effect->processReplacing(effect, inputs, outputs, static_cast<VstInt32>(count));
    }
    return output;
}
} // namespace

// Hosts that give the effect a mono bus on either side, or both, while a channel mode of a
// stereo pair is chosen. Each channel comes out as the equalizer's filter (a band boosted) or the
// dry delay makes it from the signals the mode names, worked out from a plain instance's filter:
// on a stereo pair the mode's own routing, from a mono input the mono signal on both channels
// (so mid is that signal and side nothing), on a mono output only the left result while the
// host's second buffer stays untouched, and on mono buses the one channel filtered whatever
// the mode.
TEST_F(VstLibrary, ChannelModesOnMonoBusesGiveWhatTheirRoutingMakesOfTheChannelsThereAre)
{
    const char* const gain = "Equalizer band 5 - Gain 5";
    AEffect* plain = Create(48000, 512);
    ASSERT_NE(plain, nullptr);
    const VstInt32 latency = plain->initialDelay;
    ASSERT_GT(latency, 0);
    plain->setParameter(plain, Find(plain, gain), 0.85f);
    const std::vector<unsigned char> saved = Chunk(plain);
    const std::string state = Uncompress(saved.data(), saved.size());
    ASSERT_FALSE(WithRootAttribute(state, "ChannelMode", "Mono").empty()) << state.substr(0, 400);
    Close(plain);

    const size_t length = static_cast<size_t>(latency) + 6000;
    const Signal left = Noise(length, 21);
    Signal right = Noise(length, 22);
    for (size_t n = 0; n < length; ++n)
        right[n] = 0.3f * right[n] + 0.6f * left[n]; // some of each in mid and side
    Signal mid(length), side(length), negative(length), none(length, 0.0f);
    for (size_t n = 0; n < length; ++n)
    {
        mid[n] = (left[n] + right[n]) * 0.5f;
        side[n] = (left[n] - right[n]) * 0.5f;
        negative[n] = -right[n];
    }
    // The equalizer's filter of a signal, from a fresh instance in the plain stereo mode.
    auto filtered = [&](const Signal& x)
    {
        AEffect* reference = Create(48000, 512);
        EXPECT_NE(reference, nullptr);
        std::vector<unsigned char> bytes = Compress(state);
        EXPECT_EQ(
            Dispatch(reference, effSetChunk, 0, static_cast<VstIntPtr>(bytes.size()), bytes.data()),
            1);
        const Signal y = RunPair(reference, x, x, true, 512).left;
        Close(reference);
        return y;
    };
    auto delayed = [&](const Signal& x)
    {
        Signal y(length, 0.0f);
        std::copy_n(x.begin(), length - static_cast<size_t>(latency), y.begin() + latency);
        return y;
    };
    auto sum = [&](const Signal& a, const Signal& b, float sign)
    {
        Signal y(length);
        for (size_t n = 0; n < length; ++n)
            y[n] = a[n] + sign * b[n];
        return y;
    };
    const Signal eLeft = filtered(left), eRight = filtered(right), eMid = filtered(mid),
                 eSide = filtered(side), eNegative = filtered(negative);
    const Signal dLeft = delayed(left), dRight = delayed(right), dMid = delayed(mid),
                 dSide = delayed(side);

    enum Buses
    {
        StereoBuses,
        MonoIn,
        MonoOut,
        MonoBuses
    };
    struct Case
    {
        const char* mode;
        Buses buses;
        const Signal& left;
        const Signal& right; // unused where the output is mono
    };
    const Signal eMonoMid = sum(eMid, dSide, 1.0f), eMonoSide = sum(eMid, dSide, -1.0f);
    const Signal eStereoMid = sum(dMid, eSide, 1.0f), eStereoSide = sum(dMid, eSide, -1.0f);
    const Signal minusLeft = filtered(Signal(sum(none, left, -1.0f)));
    const Case cases[] = {
        {"Left + Right", StereoBuses, eLeft, eRight},
        {"Left", StereoBuses, eLeft, dRight},
        {"Right", StereoBuses, dLeft, eRight},
        {"Mono", StereoBuses, eMonoMid, eMonoSide},
        {"Stereo", StereoBuses, eStereoMid, eStereoSide},
        {"Mono + Stereo", StereoBuses, eLeft, eRight},
        {"Left + Right (neg)", StereoBuses, eLeft, eNegative},
        // From a mono input: mid is the left input, side nothing.
        {"Left + Right", MonoIn, eLeft, eLeft},
        {"Left", MonoIn, eLeft, dLeft},
        {"Right", MonoIn, dLeft, eLeft},
        {"Mono", MonoIn, eLeft, eLeft},
        {"Stereo", MonoIn, dLeft, dLeft},
        {"Left + Right (neg)", MonoIn, eLeft, minusLeft},
        // Into a mono output: the left result of the stereo pair.
        {"Left + Right", MonoOut, eLeft, none},
        {"Right", MonoOut, dLeft, none},
        {"Mono", MonoOut, eMonoMid, none},
        {"Stereo", MonoOut, eStereoMid, none},
        // Mono buses: no pair to route, the one channel is filtered.
        {"Left + Right", MonoBuses, eLeft, none},
        {"Left", MonoBuses, eLeft, none},
        {"Right", MonoBuses, eLeft, none},
        {"Mono", MonoBuses, eLeft, none},
        {"Stereo", MonoBuses, eLeft, none},
        {"Left + Right (neg)", MonoBuses, eLeft, none},
    };
    for (const Case& c : cases)
    {
        for (const bool secondInput : {true, false})
        {
            const bool monoIn = c.buses == MonoIn || c.buses == MonoBuses;
            const bool monoOut = c.buses == MonoOut || c.buses == MonoBuses;
            if (!monoIn && !secondInput)
                continue;
            SCOPED_TRACE(testing::Message() << c.mode << (monoIn ? ", mono in" : ", stereo in")
                                            << (monoOut ? ", mono out" : ", stereo out")
                                            << (secondInput ? "" : ", no second input buffer"));
            AEffect* effect = Create(48000, 512);
            ASSERT_NE(effect, nullptr);
            std::vector<unsigned char> bytes =
                Compress(WithRootAttribute(state, "ChannelMode", c.mode));
            ASSERT_EQ(Dispatch(effect, effSetChunk, 0, static_cast<VstIntPtr>(bytes.size()),
                               bytes.data()),
                      1);
            VstSpeakerArrangement in{monoIn ? kSpeakerArrMono : kSpeakerArrStereo, monoIn ? 1 : 2};
            VstSpeakerArrangement out{monoOut ? kSpeakerArrMono : kSpeakerArrStereo,
                                      monoOut ? 1 : 2};
            Dispatch(effect, effMainsChanged, 0, 0);
            EXPECT_EQ(Dispatch(effect, effSetSpeakerArrangement, 0,
                               reinterpret_cast<VstIntPtr>(&in), &out),
                      1);
            Dispatch(effect, effMainsChanged, 0, 1);
            EXPECT_EQ(effect->initialDelay, latency);
            // The right input carries a signal of its own: a mono bus must not hear it.
            const PairOutput output = RunPair(effect, left, right, secondInput, 512);
            double worstLeft = 0.0, worstRight = 0.0;
            for (size_t n = 0; n < length; ++n)
            {
                worstLeft =
                    std::max(worstLeft, static_cast<double>(std::fabs(output.left[n] - c.left[n])));
                const float expectedRight = monoOut ? 9.0f : c.right[n];
                worstRight = std::max(
                    worstRight, static_cast<double>(std::fabs(output.right[n] - expectedRight)));
            }
            EXPECT_LT(worstLeft, 1e-4);
            EXPECT_LT(worstRight, 1e-4);
            Close(effect);
        }
    }
}

// A state saved by a newer version of the product: a higher version number, attributes and
// elements this version does not know, at the root, in the band points and in a settings slot.
// It loads what this version knows (the parameters and the sound of the state it was made
// from) and saves the state of this version again: the root's unknown parts are left out, the
// settings slots kept whole, unknown parts and all, for the newer version to find again.
TEST_F(VstLibrary, AStateFromANewerVersionLoadsWhatThisVersionKnowsAndKeepsTheSlotsWhole)
{
    AEffect* original = Create(48000, 512);
    ASSERT_NE(original, nullptr);
    original->setParameter(original, Find(original, "Equalizer band 5 - Gain 5"), 0.8f);
    original->setParameter(original, Find(original, "Equalizer band 2 - Frequency 2"), 0.3f);
    const std::vector<unsigned char> saved = Chunk(original);
    const std::string state = Uncompress(saved.data(), saved.size());
    // The first point and the slot attribute lie in the first settings slot; their names come
    // first in the order a save writes attributes in.
    std::string slotsChanged = WithElementAttribute(state, "point", 0, "curvature", "0.5");
    slotsChanged = WithElementAttribute(slotsChanged, "Preset1", 0, "Aside", "2");
    std::string newer = WithRootAttribute(slotsChanged, "Version", "99999999");
    newer = WithRootAttribute(newer, "LaterSwitch", "1");
    newer = WithElementAttribute(newer, "point", OwnElementsStart(newer), "curvature", "0.5");
    ASSERT_FALSE(newer.empty());
    const size_t root = newer.find('>', newer.find("<settings ")) + 1;
    newer.insert(root, "<LaterElement Mode=\"Wide\"><Inner Value=\"3\"/></LaterElement>");
    ASSERT_LT(slotsChanged.find("curvature"), OwnElementsStart(slotsChanged));

    AEffect* effect = Create(48000, 512);
    ASSERT_NE(effect, nullptr);
    std::vector<unsigned char> bytes = Compress(newer);
    ASSERT_EQ(Dispatch(effect, effSetChunk, 0, static_cast<VstIntPtr>(bytes.size()), bytes.data()),
              1);
    EXPECT_EQ(Parameters(effect), Parameters(original));
    const std::vector<unsigned char> again = Chunk(effect);
    EXPECT_EQ(Uncompress(again.data(), again.size()), slotsChanged);
    const Signal input = Noise(static_cast<size_t>(effect->initialDelay) + 4096, 31);
    EXPECT_EQ(Run(effect, input, {512}), Run(original, input, {512}));
}
// Blocks of odd sizes, of every size up to the one announced and beyond it, as hosts hand them
// to a VST 2.4 effect. In each equalizer mode and with each upsampling factor the delay the
// effect reports is that of its settings alone, and the output is that of blocks of 512, to the
// bit.
TEST_F(VstLibrary, OddAndOversizedBlocksThroughTheUpsamplerGiveTheOutputOfEvenBlocks)
{
    const std::vector<VstInt32> odd = {1, 3, 7, 4097, 8192, 63, 65, 20000, 511};
    auto configure = [&](AEffect* effect, const char* mode, int factor)
    {
        const std::vector<unsigned char> saved = Chunk(effect);
        std::string text = Uncompress(saved.data(), saved.size());
        text = WithRootAttribute(text, "parametermodeEnum", mode);
        text = WithRootAttribute(text, "upsampling", std::to_string(factor));
        ASSERT_FALSE(text.empty());
        std::vector<unsigned char> bytes = Compress(text);
        ASSERT_EQ(
            Dispatch(effect, effSetChunk, 0, static_cast<VstIntPtr>(bytes.size()), bytes.data()),
            1);
        effect->setParameter(effect, Find(effect, "Equalizer band 5 - Gain 5"), 0.8f);
    };
    for (const char* mode : {"Normal", "Linear-phase", "Linear-phase FFT based"})
    {
        for (int factor : {1, 2, 4})
        {
            SCOPED_TRACE(testing::Message() << mode << ", " << factor << "x");
            AEffect* even = Create(44100, 512);
            AEffect* effect = Create(44100, 512);
            ASSERT_TRUE(even != nullptr && effect != nullptr);
            configure(even, mode, factor);
            configure(effect, mode, factor);
            // The equalizer's frame at the upsampled rate and the two linear-phase filters of the
            // upsampler, in samples at the host's rate.
            const VstInt32 delay = (32768 + (factor > 1 ? 1536 : 0)) / factor;
            EXPECT_EQ(even->initialDelay, delay);
            EXPECT_EQ(effect->initialDelay, delay);
            const Signal input = Noise(static_cast<size_t>(delay) + 30000, 5);
            const Signal expected = Run(even, input, {512});
            ASSERT_TRUE(std::any_of(expected.end() - 1000, expected.end(),
                                    [](float x) { return x != 0.0f; }));
            const Signal output = Run(effect, input, odd);
            size_t differing = 0;
            for (size_t n = 0; n < output.size(); ++n)
                differing += std::memcmp(&output[n], &expected[n], sizeof(float)) != 0;
            EXPECT_EQ(differing, 0u);
            Close(even);
            Close(effect);
        }
    }
}

// With surround buses, a host reactivating with another arrangement of the same channel count
// (here told apart by the arrangement type alone) hears its new layout from silence: the
// channels the stereo mode passes through carry nothing of the old layout's audio, and each
// output is its input delayed by the latency. One re-sending the arrangement it has, as hosts
// do at each resume, keeps the layout: the passed-through channels go on seamlessly.
TEST_F(VstLibrary, SurroundArrangementsOfOneChannelCountInTurnStartFromSilence)
{
    SetSurroundConfiguration(true);
    struct Step
    {
        const char* what;
        VstSpeakerArrangement in;
        VstSpeakerArrangement out;
        bool sameLayout;
    };
    // Arrangement types other than 8.0 of eight and six speakers, opaque to the effect.
    constexpr VstInt32 OtherEight = 23, Six = 15;
    const Step steps[] = {
        {"eight both ways", {kSpeakerArr80Music, 8}, {kSpeakerArr80Music, 8}, false},
        {"eight in, six out", {kSpeakerArr80Music, 8}, {Six, 6}, false},
        {"eight in, another eight out", {kSpeakerArr80Music, 8}, {OtherEight, 8}, false},
        {"another eight both ways", {OtherEight, 8}, {OtherEight, 8}, false},
        {"the same again", {OtherEight, 8}, {OtherEight, 8}, true},
    };
    AEffect* effect = Create();
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->numInputs, 8);
    ASSERT_EQ(effect->numOutputs, 8);
    constexpr VstInt32 Length = 512;
    uint32_t seed = 300;
    std::vector<Signal> previous;
    for (const Step& c : steps)
    {
        SCOPED_TRACE(c.what);
        VstSpeakerArrangement in = c.in, out = c.out;
        Dispatch(effect, effMainsChanged, 0, 0);
        EXPECT_EQ(
            Dispatch(effect, effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out),
            1);
        Dispatch(effect, effMainsChanged, 0, 1);
        const size_t latency = static_cast<size_t>(effect->initialDelay);
        ASSERT_GT(latency, 0u);
        const size_t total = (latency / Length + 4) * Length;
        std::vector<Signal> inputs, outputs(8, Signal(total, 9.0f));
        for (int channel = 0; channel < 8; ++channel)
            inputs.push_back(Noise(total, ++seed));
        for (size_t position = 0; position < total; position += Length)
        {
            float* ins[8];
            float* outs[8];
            for (size_t channel = 0; channel < 8; ++channel)
            {
                ins[channel] = inputs[channel].data() + position;
                outs[channel] = outputs[channel].data() + position;
            }
            effect->processReplacing(effect, ins, outs, Length);
        }
        // The stereo mode processes the first pair; the others pass through the delays.
        const int32_t shared = std::min(c.in.numChannels, c.out.numChannels);
        for (int32_t k = 0; k < shared; ++k)
        {
            const bool goesOn = c.sameLayout && k >= 2;
            float worst = 0.0f;
            for (size_t n = 0; n < total; ++n)
            {
                const float want = n >= latency ? inputs[size_t(k)][n - latency]
                                   : goesOn     ? previous[size_t(k)][total - latency + n]
                                                : 0.0f;
                worst = std::max(worst, std::fabs(outputs[size_t(k)][n] - want));
            }
            EXPECT_LT(worst, 1e-4f) << "output channel " << k;
        }
        previous = inputs;
    }
    SetSurroundConfiguration(false);
}

// Host sequences that change between blocks what the block meets: channel tables with a buffer
// missing (or the outputs given over the inputs) among whole ones, the thread that runs the
// block, the speaker arrangement (with a suspend) and the output gain through exactly 1 and
// back. One instance meets the sequence; a twin meets the same blocks as whole tables of
// separate buffers holding what the effect makes of the sequence's (the channel before a missing
// input, silence for a missing first input, a buffer of its own for a missing output, the one
// channel of a mono input on both sides), always on this thread and with the gain held at 1.
// Block for block the two give the same bytes, except while the gain differs. Each stretch
// between arrangements ends with whole blocks past the latency, so that what the stretch's
// blocks heard comes out and is compared too.
TEST_F(VstLibrary, TablesThreadsArrangementsAndGainChangingBetweenBlocksGiveWhatWholeTablesGive)
{
    enum class Table
    {
        Whole,
        NoSecondInput,
        NoFirstInput,
        NoSecondOutput,
        InPlace
    };
    struct Step
    {
        Table table;
        bool ownThread = false;
        // With a suspend before the block; no change while 0.
        VstInt32 arrangeInputs = 0;
        VstInt32 arrangeOutputs = 0;
        // The output gain's host value; 0.5 is 0 dB. A change ramps from the old gain over the
        // block, so it is not made on a block of one sample.
        float gain = 0.5f;
    };
    struct Sequence
    {
        const char* what;
        std::vector<std::pair<std::string, std::string>> settings;
        std::vector<Step> steps;
    };
    using T = Table;
    const std::vector<Step> oddTables = {
        {T::Whole},          {T::NoSecondInput},  {T::Whole},         {T::NoFirstInput},
        {T::Whole},          {T::NoSecondOutput}, {T::Whole},         {T::InPlace},
        {T::Whole},          {T::NoSecondInput},  {T::NoSecondInput}, {T::NoFirstInput},
        {T::NoSecondOutput}, {T::InPlace},        {T::NoSecondInput}, {T::Whole},
        {T::Whole}};
    const Sequence sequences[] = {
        {"odd tables among whole ones", {}, oddTables},
        {"odd tables, upsampled", {{"upsampling", "2"}}, oddTables},
        {"odd tables, one-channel mode", {{"ChannelMode", "Left"}}, oddTables},
        {"odd tables, mid/side", {{"ChannelMode", "Mono + Stereo"}}, oddTables},
        {"odd tables, Normal mode", {{"parametermodeEnum", "Normal"}}, oddTables},
        {"blocks on new threads in turn",
         {},
         {{T::Whole, true},
          {T::Whole, false},
          {T::NoSecondInput, true},
          {T::Whole, true},
          {T::NoFirstInput, false},
          {T::Whole, true},
          {T::InPlace, true},
          {T::Whole, false},
          {T::Whole, true}}},
        {"arrangements changing",
         {},
         {{T::Whole, false, 1, 2},
          {T::Whole},
          {T::NoSecondInput},
          {T::Whole, false, 2, 2},
          {T::NoSecondInput},
          {T::Whole, false, 1, 1},
          {T::Whole},
          {T::Whole, false, 2, 1},
          {T::NoSecondOutput},
          {T::Whole, true, 2, 2},
          {T::Whole},
          {T::NoFirstInput, false, 0, 2},
          {T::Whole},
          {T::Whole, false, 2, 2},
          {T::Whole}}},
        {"output gain through exactly 1 and back",
         {},
         {{T::Whole},
          {T::Whole},
          {T::Whole, false, 0, 0, 0.6f},
          {T::Whole, false, 0, 0, 0.6f},
          {T::NoSecondInput, false, 0, 0, 0.6f},
          {T::Whole, false, 0, 0, 0.5f},
          {T::Whole},
          {T::Whole},
          {T::Whole, false, 0, 0, 0.3f},
          {T::Whole, false, 0, 0, 0.5f},
          {T::Whole},
          {T::Whole, false, 1, 2, 0.7f},
          {T::Whole, false, 0, 0, 0.7f},
          {T::Whole, false, 0, 0, 0.7f},
          {T::Whole, false, 2, 2, 0.5f},
          {T::Whole},
          {T::NoSecondInput}}},
    };
    const VstInt32 sizes[] = {512, 1, 7, 300, 64, 33};
    for (const Sequence& sequence : sequences)
    {
        SCOPED_TRACE(sequence.what);
        AEffect* effect = Create(44100, 512);
        AEffect* twin = Create(44100, 512);
        ASSERT_NE(effect, nullptr);
        ASSERT_NE(twin, nullptr);
        for (AEffect* e : {effect, twin})
        {
            e->setParameter(e, Find(e, "Equalizer band 5 - Gain 5"), 0.8f);
            const std::vector<unsigned char> saved = Chunk(e);
            std::string text = Uncompress(saved.data(), saved.size());
            for (const auto& [name, value] : sequence.settings)
                text = WithRootAttribute(text, name, value);
            std::vector<unsigned char> bytes = Compress(text);
            ASSERT_EQ(
                Dispatch(e, effSetChunk, 0, static_cast<VstIntPtr>(bytes.size()), bytes.data()), 1);
        }
        const VstInt32 gain = Find(effect, "Gain");
        // Every mode reports the same latency, which a new arrangement starts anew.
        const size_t latency = static_cast<size_t>(effect->initialDelay);
        VstInt32 arrangedInputs = 2;
        VstInt32 arrangedOutputs = 2;
        // The gain set, and the one the last block ended with: a block ramps between them.
        float gainValue = 0.5f;
        float appliedGain = 0.5f;
        uint32_t seed = 100;
        auto block = [&](Table table, bool ownThread, VstInt32 count)
        {
            const Signal left = Noise(static_cast<size_t>(count), seed++);
            const Signal right = Noise(static_cast<size_t>(count), seed++);

            // The sequence's tables.
            Signal a0 = left, a1 = right, out0(static_cast<size_t>(count), 9.0f),
                   out1(static_cast<size_t>(count), 9.0f);
            float* inputs[2] = {a0.data(), a1.data()};
            float* outputs[2] = {out0.data(), out1.data()};
            if (table == T::NoSecondInput)
                inputs[1] = nullptr;
            if (table == T::NoFirstInput)
                inputs[0] = nullptr;
            if (table == T::NoSecondOutput)
                outputs[1] = nullptr;
            if (table == T::InPlace)
            {
                outputs[0] = a0.data();
                outputs[1] = a1.data();
            }
            auto run = [&] { effect->processReplacing(effect, inputs, outputs, count); };
            if (ownThread)
                std::thread(run).join();
            else
                run();

            // The twin's whole tables.
            Signal b0 = left, b1 = right, silent(static_cast<size_t>(count), 0.0f),
                   twin0(static_cast<size_t>(count), 9.0f), twin1(static_cast<size_t>(count), 9.0f);
            float* twinInputs[2] = {b0.data(), b1.data()};
            float* twinOutputs[2] = {twin0.data(), twin1.data()};
            if (arrangedInputs == 1)
                b1 = b0;
            else if (table == T::NoSecondInput)
                twinInputs[1] = b0.data();
            if (table == T::NoFirstInput)
                twinInputs[0] = twinInputs[1] = silent.data();
            twin->processReplacing(twin, twinInputs, twinOutputs, count);

            const bool same = gainValue == 0.5f && appliedGain == 0.5f;
            appliedGain = gainValue;
            EXPECT_EQ(Signal(outputs[0], outputs[0] + count) == twin0, same) << "first output";
            if (arrangedOutputs == 2 && table != T::NoSecondOutput)
            {
                EXPECT_EQ(Signal(outputs[1], outputs[1] + count) == twin1, same) << "second output";
            }
            return *std::max_element(twin0.begin(), twin0.end(),
                                     [](float a, float b) { return std::fabs(a) < std::fabs(b); });
        };
        // Whole blocks past the latency: what the blocks before heard comes out. The answer is
        // the loudest sample that came out.
        auto flush = [&]
        {
            float loudest = 0.0f;
            for (size_t done = 0; done < latency + 1024; done += 512)
                loudest = std::max(loudest, std::fabs(block(T::Whole, false, 512)));
            return loudest;
        };
        flush();
        for (size_t s = 0; s < sequence.steps.size(); ++s)
        {
            const Step& step = sequence.steps[s];
            SCOPED_TRACE(testing::Message() << "block " << s);
            if (step.arrangeOutputs > 0)
            {
                flush();
                for (AEffect* e : {effect, twin})
                {
                    VstSpeakerArrangement in{step.arrangeInputs == 1 ? kSpeakerArrMono
                                                                     : kSpeakerArrStereo,
                                             step.arrangeInputs};
                    VstSpeakerArrangement out{step.arrangeOutputs == 1 ? kSpeakerArrMono
                                                                       : kSpeakerArrStereo,
                                              step.arrangeOutputs};
                    Dispatch(e, effMainsChanged, 0, 0);
                    Dispatch(e, effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in),
                             &out);
                    Dispatch(e, effMainsChanged, 0, 1);
                }
                arrangedInputs = step.arrangeInputs;
                arrangedOutputs = step.arrangeOutputs;
                flush();
            }
            effect->setParameter(effect, gain, step.gain);
            gainValue = step.gain;
            const VstInt32 count = sizes[s % std::size(sizes)];
            const float peak = std::fabs(block(step.table, step.ownThread, count));
            if (count >= 7)
            {
                EXPECT_GT(peak, 0.05f) << "the block is heard";
            }
        }
        EXPECT_GT(flush(), 0.05f) << "the last stretch comes out";
        Close(twin);
        Close(effect);
    }
}

namespace
{
using namespace HostThreads;

// A host's block of up to eight MIDI events, made in room of its own.
struct MidiEvents
{
    MidiEvents()
    {
        for (VstInt32 e = 0; e < 8; ++e)
        {
            midi[e].type = kVstMidiType;
            midi[e].byteSize = sizeof(VstMidiEvent);
            block.events[e] = reinterpret_cast<VstEvent*>(&midi[e]);
        }
    }
    void* Fill(std::mt19937& random, VstInt32 samples)
    {
        static constexpr uint8_t statuses[] = {0x90, 0x80, 0xB0, 0xB2, 0xC0, 0xE0};
        block.numEvents = static_cast<VstInt32>(random() % 9);
        for (VstInt32 e = 0; e < block.numEvents; ++e)
        {
            midi[e].deltaFrames = static_cast<VstInt32>(random() % static_cast<uint32_t>(samples));
            midi[e].midiData[0] = static_cast<char>(statuses[random() % std::size(statuses)]);
            midi[e].midiData[1] = static_cast<char>(random() % 128);
            midi[e].midiData[2] = static_cast<char>(random() % 128);
        }
        return &block;
    }

    VstMidiEvent midi[8]{};
    struct
    {
        VstInt32 numEvents;
        VstIntPtr reserved;
        VstEvent* events[8];
    } block{};
};

bool LoadChunk(AEffect* effect, std::vector<unsigned char> chunk)
{
    return effect->dispatcher(effect, effSetChunk, 0, static_cast<VstIntPtr>(chunk.size()),
                              chunk.data(), 0.0f) == 1;
}
} // namespace

// A host's worker thread saves while its GUI thread still reads the state it was handed: each
// answer stays as it was until the thread that asked for it asks again.
TEST_F(VstLibrary, AStateHandedToOneThreadStaysWholeWhileAnotherThreadSaves)
{
    AEffect* effect = Create();
    ASSERT_NE(effect, nullptr);
    void* handed = nullptr;
    const VstIntPtr size = Dispatch(effect, effGetChunk, 0, 0, &handed);
    ASSERT_GT(size, 0);
    const std::vector<unsigned char> copy(static_cast<unsigned char*>(handed),
                                          static_cast<unsigned char*>(handed) + size);
    std::thread(
        [&]
        {
            for (int save = 0; save < 4; ++save)
            {
                effect->setParameter(effect, save, 0.25f * static_cast<float>(save));
                Chunk(effect);
            }
        })
        .join();
    EXPECT_TRUE(std::equal(copy.begin(), copy.end(), static_cast<unsigned char*>(handed)));
    // The thread's next request answers afresh.
    EXPECT_NE(Chunk(effect), copy);
}

// A host's threads at once (tests/hosts/TestHostThreads.h): blocks of random sizes with
// automation and MIDI; the editor opened, idled and closed, programs changed, parameters set
// (also to values no host should send) and their texts read, states saved and loaded (made at
// other rates and block sizes), suspends and set-ups between blocks; a saver beside them. No
// block allocates or leaves a sample that is not finite, every save loads, and the last saves,
// made on two threads, give a fresh instance the parameters.
TEST_F(VstLibrary, AudioGuiAndSaverThreadsAtOnceLeaveTheEffectSoundAndItsStatesWhole)
{
    constexpr VstInt32 Largest = 1024;
    env.Set("VELLUMBRA_WINDOW_SYSTEM", "headless"); // the editor as with no display
    host.time.flags = kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid;
    host.time.tempo = 120;
    for (uint32_t seed : Seeds())
    {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 setUp(seed);
        AEffect* effect = Create();
        AEffect* twin = Create();
        ASSERT_TRUE(effect != nullptr && twin != nullptr);
        // States a host may load: the default, and others of random settings (other modes
        // among them) made at other rates and block sizes.
        std::vector<std::vector<unsigned char>> states = {Chunk(twin)};
        for (int s = 0; s < 4; ++s)
        {
            AEffect* maker = Create(s % 2 == 0 ? 44100.0f : 96000.0f, 64 << s);
            for (VstInt32 index = 0; index + 2 < maker->numParams; ++index)
                maker->setParameter(maker, index, static_cast<float>(setUp() % 1001) / 1000.0f);
            states.push_back(Chunk(maker));
            ASSERT_FALSE(states.back().empty());
        }
        const VstInt32 automated = effect->numParams - 2; // the last two step presets

        ThreadRun run;
        std::atomic<VstInt32> maximum{512};
        std::vector<std::vector<float>> buffers(4, std::vector<float>(Largest));
        float* inputs[2] = {buffers[0].data(), buffers[1].data()};
        float* outputs[2] = {buffers[2].data(), buffers[3].data()};
        MidiEvents midi;
        std::vector<unsigned char> saved;
        auto audio = [&](std::mt19937& random)
        {
            const VstInt32 samples = 1 + static_cast<VstInt32>(random() % maximum.load());
            for (VstInt32 n = 0; n < samples; ++n)
                buffers[0][n] = buffers[1][n] = std::sin(0.01f * static_cast<float>(n)) * 0.5f;
            void* events = midi.Fill(random, samples);
            const VstInt32 index = static_cast<VstInt32>(random() % automated);
            const float value = static_cast<float>(HostValue(random));
            run.Block(samples,
                      [&]
                      {
                          effect->setParameter(effect, index, value);
                          Dispatch(effect, effProcessEvents, 0, 0, events);
                          effect->processReplacing(effect, inputs, outputs, samples);
                      });
            run.Check(outputs[0], samples);
            run.Check(outputs[1], samples);
        };
        auto gui = [&](std::mt19937& random)
        {
            char text[256] = {};
            const VstInt32 index = static_cast<VstInt32>(random() % effect->numParams);
            switch (random() % 12)
            {
            case 0:
            {
                ERect* rect = nullptr;
                Dispatch(effect, effEditGetRect, 0, 0, &rect);
                Dispatch(effect, effEditOpen, 0, 0, reinterpret_cast<void*>(0x4A0001));
                break;
            }
            case 1:
                Dispatch(effect, effEditClose);
                break;
            case 2:
                if (effect->numPrograms > 0)
                    Dispatch(effect, effSetProgram, 0,
                             static_cast<VstIntPtr>(random() % effect->numPrograms));
                Dispatch(effect, effGetProgramName, 0, 0, text);
                break;
            case 3:
                // Not the preset triggers: a step posts to the GUI thread from the next block,
                // which may grow the posted queue on the audio thread.
                effect->setParameter(effect, index % automated,
                                     static_cast<float>(HostValue(random)));
                break;
            case 4:
                Dispatch(effect, effGetParamDisplay, index, 0, text);
                Dispatch(effect, effGetParamLabel, index, 0, text);
                Dispatch(effect, effGetParamName, index, 0, text);
                if (!std::isfinite(effect->getParameter(effect, index)))
                    run.Fault("a parameter reads as no number");
                break;
            case 5:
                saved = Chunk(effect);
                if (saved.empty())
                    run.Fault("the GUI thread's save was empty");
                break;
            case 6:
                if (!LoadChunk(effect, states[random() % states.size()]))
                    run.Fault("a valid state was refused");
                ++run.loads;
                break;
            case 7:
                run.BetweenBlocks(
                    [&]
                    {
                        static constexpr float rates[] = {44100, 48000, 96000, 22050};
                        static constexpr VstInt32 sizes[] = {64, 256, 512, Largest};
                        const VstInt32 size = sizes[random() % 4];
                        Dispatch(effect, effMainsChanged, 0, 0);
                        Dispatch(effect, effSetSampleRate, 0, 0, nullptr, rates[random() % 4]);
                        Dispatch(effect, effSetBlockSize, 0, size);
                        maximum = size;
                        Dispatch(effect, effMainsChanged, 0, 1);
                    });
                break;
            default:
                Dispatch(effect, effEditIdle);
                break;
            }
        };
        // The saver keeps a twin of its own: every save loads into it, and what the twin saves
        // then comes back the same. (Not the save itself: automation goes on beside a save and
        // may switch a controller off between its parts, which a load then reads as off.)
        auto save = [&]
        {
            const std::vector<unsigned char> chunk = Chunk(effect);
            if (chunk.empty())
                return run.Fault("the saver's save was empty");
            if (!LoadChunk(twin, chunk))
                return run.Fault("a saved state was refused");
            const std::vector<unsigned char> once = Chunk(twin);
            if (!LoadChunk(twin, once) || Chunk(twin) != once)
                run.Fault("a saved state loaded into the twin saves another each time");
        };
        RunThreads(run, seed, audio, gui, save);
        Dispatch(effect, effEditClose);
        ExpectSoundRun("VST 2.4", seed, run);
        // What the GUI thread asked for last may run on the library's event thread a little
        // later: the values settle first.
        for (int wait = 0; wait < 50; ++wait)
        {
            const std::vector<float> before = Parameters(effect);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (Parameters(effect) == before)
                break;
        }
        // Saved on this thread and on another, each state gives a fresh instance the values.
        std::vector<unsigned char> other;
        std::thread([&] { other = Chunk(effect); }).join();
        VstInt32 stored = 0;
        for (char name[256] = {}; stored < effect->numParams; ++stored)
        {
            Dispatch(effect, effGetParamName, stored, 0, name);
            if (std::strncmp(name, "MultiParameter", 14) == 0)
                break;
        }
        for (const std::vector<unsigned char>& chunk : {Chunk(effect), other})
        {
            AEffect* fresh = Create();
            ASSERT_TRUE(LoadChunk(fresh, chunk));
            ExpectTheStoredValues(Parameters(fresh), Parameters(effect),
                                  static_cast<size_t>(stored));
        }
    }
}

// Editors as hosts run them on threads of their own: each effect's editor is opened and idled
// on a host thread of its own, and the host's main thread closes the editor and the effect
// once it has taken the effect off that thread, while the other effect's editor goes on idling
// on its thread. The last close takes the window system with it; the next round makes it anew
// on other threads.
TEST_F(VstLibrary, EditorsOnTwoHostThreadsCloseFromTheMainThreadWhileTheOtherIdles)
{
    env.Set("VELLUMBRA_WINDOW_SYSTEM", "headless");
    EditorThreads::Deadline deadline(std::chrono::seconds(240));
    for (int round = 0; round < 4; ++round)
    {
        SCOPED_TRACE(testing::Message() << "round " << round);
        AEffect* first = Create();
        AEffect* second = Create();
        ASSERT_TRUE(first != nullptr && second != nullptr);
        EditorThreads::EditorThread one(first, reinterpret_cast<void*>(0x4A0001));
        EditorThreads::EditorThread other(second, reinterpret_cast<void*>(0x4A0002));
        deadline.Step("both editors idling");
        ASSERT_TRUE(one.IdlesMore(20));
        ASSERT_TRUE(other.IdlesMore(20));
        EXPECT_GT(one.Width(), 0);
        EXPECT_GT(other.Width(), 0);
        // The closing order changes from round to round.
        AEffect* closed = round % 2 == 0 ? first : second;
        AEffect* last = round % 2 == 0 ? second : first;
        EditorThreads::EditorThread& closing = round % 2 == 0 ? one : other;
        EditorThreads::EditorThread& going = round % 2 == 0 ? other : one;
        closing.Stop();
        deadline.Step("closing one effect while the other idles");
        Dispatch(closed, effEditClose);
        Close(closed);
        EXPECT_TRUE(going.IdlesMore(20)) << "the other editor goes on";
        going.Stop();
        deadline.Step("closing the last effect");
        Dispatch(last, effEditClose);
        Close(last);
    }
}

// The editor's window state file is one for every instance. One instance's editor shows 2x
// upsampling, slot C and Multiparameter 1 at 100 % when it closes; a second instance opening
// its editor afterwards keeps its own sound: its parameters, its latency and its saved
// settings stay, even after a block, and the host hears of no change. The same for a file an
// earlier version wrote with those values in it: the file loads (the panel it left open stays
// open) and its values are ignored. What the editors write keeps no value of the plug-in.
TEST_F(VstLibrary, AnEditorOpenedAfterAnotherInstancesKeepsItsOwnValuesLatencyAndAutomation)
{
    env.Set("VELLUMBRA_WINDOW_SYSTEM", "headless");
    const std::string stateFile =
        folder.Path("home") + "/.local/share/Korvanta/Vellumbra/Vellumbra.winstate";
    auto openEditor = [&](AEffect* effect)
    {
        ERect* rect = nullptr;
        Dispatch(effect, effEditGetRect, 0, 0, &rect);
        Dispatch(effect, effEditOpen, 0, 0, reinterpret_cast<void*>(0x4A0001));
        for (int i = 0; i < 10; ++i)
        {
            Dispatch(effect, effEditIdle);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    auto settings = [](AEffect* effect)
    {
        const std::vector<unsigned char> chunk = Chunk(effect);
        const std::string text = Uncompress(chunk.data(), chunk.size());
        const size_t root = text.find("<settings ");
        return root == std::string::npos ? text : text.substr(root, text.find('>', root) - root);
    };
    auto readFile = [&]
    {
        std::string text;
        if (FILE* file = std::fopen(stateFile.c_str(), "rb"))
        {
            char buffer[4096];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
                text.append(buffer, n);
            std::fclose(file);
        }
        return text;
    };
    auto expectNoValues = [](const std::string& file)
    {
        for (const char* value : {"upsampling", "AGC", "presets", "multiparam", "Bypass",
                                  "switched", "value="})
            EXPECT_EQ(file.find(value), std::string::npos) << value << " in\n" << file;
    };

    // The first instance, as another project left it.
    AEffect* first = Create();
    ASSERT_NE(first, nullptr);
    const VstInt32 multiParameter = Find(first, "MultiParameter 1");
    const std::vector<unsigned char> fresh = Chunk(first);
    std::string changed = Uncompress(fresh.data(), fresh.size());
    changed = WithRootAttribute(WithRootAttribute(changed, "upsampling", "2"), "PresetIndex", "2");
    ASSERT_TRUE(LoadChunk(first, Compress(changed)));
    openEditor(first);
    first->setParameter(first, multiParameter, 1.0f);
    openEditor(first);
    Dispatch(first, effEditClose);
    ASSERT_NE(settings(first).find(" upsampling=\"2\""), std::string::npos);
    ASSERT_NE(settings(first).find(" PresetIndex=\"2\""), std::string::npos);
    const std::string written = readFile();
    ASSERT_FALSE(written.empty()) << "the first editor kept its window";
    expectNoValues(written);

    // As an earlier version wrote it: the values with the view, the bands panel open.
    const std::string earlier =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<ControlState Bypass=\"1\" windowposx=\"545\" windowposy=\"212\">"
        "<PluginParametersContainer><MainPluginParameters><fillcontainer><Graph>"
        "<ZoomerX mmax=\"1\" mmin=\"0\" pagesize=\"1\" pos=\"0\"/></Graph>"
        "<editors collapsed=\"0\"/></fillcontainer></MainPluginParameters><MultiParameters>"
        "<multiparam0><Editors><value value=\"1\"/><switch switched=\"1\"/></Editors>"
        "</multiparam0></MultiParameters></PluginParametersContainer>"
        "<container><upsampling value=\"2\"/><AGC switched=\"1\"/><presets selected=\"2\"/>"
        "</container><CaptionPanel><Button3 switched=\"1\"/></CaptionPanel></ControlState>\n";
    const struct
    {
        const char* name;
        std::string file;
    } cases[] = {{"the file the first editor wrote", written},
                 {"a file of an earlier version", earlier}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        {
            FILE* file = std::fopen(stateFile.c_str(), "wb");
            ASSERT_NE(file, nullptr);
            std::fwrite(c.file.data(), 1, c.file.size(), file);
            std::fclose(file);
        }
        AEffect* second = Create();
        ASSERT_NE(second, nullptr);
        const std::vector<float> parameters = Parameters(second);
        const VstInt32 latency = second->initialDelay;
        const std::string own = settings(second);
        host.Forget();
        openEditor(second);
        Run(second, Signal(512, 0.0f), {512});
        openEditor(second);
        EXPECT_EQ(Parameters(second), parameters);
        EXPECT_EQ(second->initialDelay, latency);
        EXPECT_EQ(settings(second), own) << "upsampling, AGC and the slot";
        for (VstInt32 opcode : {audioMasterAutomate, audioMasterIOChanged, audioMasterBeginEdit,
                                audioMasterEndEdit})
            EXPECT_TRUE(host.Calls(opcode).empty()) << "opcode " << opcode;
        Dispatch(second, effEditClose);
        const std::string rewritten = readFile();
        expectNoValues(rewritten);
        if (c.file == earlier)
        {
            EXPECT_NE(rewritten.find("<editors collapsed=\"0\"/>"), std::string::npos)
                << "the earlier file's open panel stays open\n"
                << rewritten;
        }
        Close(second);
    }
}
