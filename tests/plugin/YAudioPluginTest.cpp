/*
 * Tests a plug-in base class through a recording subclass: built-in presets, channel and bus
 * layout, upsampling, latency, delay lines, transport, MIDI and stored configuration. Most cases
 * set request fields on a fresh plug-in, let a set-up run through SetChannels, SetUpsamplingFactor
 * or InitProcessing, and then read the active fields and queries. Requests take effect at a
 * set-up, so the order of these calls is part of what is tested. Tests that touch the
 * configuration or the module's resources use a fixture with a home folder of its own, and those
 * on locks probe them from a second thread.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <thread>
#include <vector>
#include <zlib.h>

#include "services/YConfiguration.h"
#include "services/YMemoryStream.h"
#include "services/YModule.h"
#include "tests/foundation/ConcurrencySupport.h"
#include "tests/plugin/TestAudioPlugin.h"
#include "tests/services/TestFolder.h"

namespace
{

// Whether another thread finds the lock taken.
bool HeldElsewhere(YLock& lock)
{
    // Plain bool shared with the probing thread; the join below orders its write before the read
    // in the return.
    bool held = false;
    // The probe needs its own thread. The set-up hook calls this on the thread that holds the
    // locks, and a lock that lets its owner in again would look free from there.
    std::thread(
        [&]
        {
            // Acquire returns zero when it got the lock, and a timeout of 0 makes this a poll that
            // does not wait. A lock that was obtained is released at once, so the probe leaves its
            // state as it found it.
            held = lock.Acquire(0) != 0;
            if (!held)
                lock.Release();
        })
        .join();
    return held;
}

// A home folder of the test's own, with the module and its data folders.
class PluginHome : public TestHome
{
protected:
    void SetUp() override
    {
        // The home has to exist before the next two calls. Their results are ignored: they are
        // made for what they set up.
        TestHome::SetUp();
        YGetModuleInstance();
        YConfiguration::GetGlobalConfigurationPath();
    }
};

TEST(AudioPlugin, StartsUnconfiguredWithTheDefaultsOfAStereoPlugIn)
{
    TestAudioPlugin plugin;
    EXPECT_EQ(Ascii(plugin.makerName), "Korvanta");
    EXPECT_TRUE(plugin.name.IsEmpty());
    EXPECT_EQ(plugin.GetUpsamplingFactor(), 1);
    EXPECT_EQ(plugin.GetHostSampleRate(), 44100.0);
    EXPECT_EQ(plugin.sampleRate, 44100.0);
    // -1 means that no host count has been given yet; SetChannels replaces it.
    EXPECT_EQ(plugin.GetChannelCount(), -1);
    EXPECT_EQ(plugin.GetChannelsPerBus(), 2);
    EXPECT_EQ(plugin.subBlockSize, 2147483647);
    EXPECT_EQ(plugin.lfoBlockSize, 256);
    EXPECT_TRUE(plugin.transportRequest);
    EXPECT_TRUE(plugin.linearPhaseUpsampling);
    EXPECT_TRUE(plugin.copyAliasedInputs);
    EXPECT_TRUE(plugin.interpolationReset);
    EXPECT_TRUE(plugin.sortAdapters);
    EXPECT_FALSE(plugin.automaticGain);
    EXPECT_FALSE(plugin.bypass);
    for (bool enabled : plugin.requestedSurroundChannels)
        EXPECT_TRUE(enabled);
    EXPECT_EQ(plugin.GetNumParameters(), 0);
    EXPECT_EQ(plugin.GetReportedLatency(), 0);
    // Construction alone runs no set-up, which the later tests rely on when they count from zero.
    EXPECT_EQ(plugin.setUps, 0);
}

// The module's resources hold what the test gives while it runs.
class BuiltInPresets : public PluginHome
{
protected:
    void SetUp() override
    {
        PluginHome::SetUp();
        // The base SetUp has just asked for the module instance, so the global pointer should be
        // filled by now.
        module = YModuleInstance.load();
        ASSERT_NE(module, nullptr);
    }
    void TearDown() override
    {
        // The module is global and outlives the fixture, so the test's resources are dropped and
        // the regular global ones loaded again for whatever runs next.
        module->resources.Clear();
        YLoadGlobalResources();
    }

    // Gives the four bytes of a value with the lowest first, whatever the machine's byte order:
    // 300, or 0x12C, becomes 2C 01 00 00.
    static std::string Word(uint32_t value)
    {
        return std::string{static_cast<char>(value), static_cast<char>(value >> 8),
                           static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
    }
    // Builds a resource container in memory with a single entry and loads it into the module. It
    // must run before the plug-in under test is made. The id goes into the XML unescaped, so it
    // must not contain markup characters.
    void Install(const std::string& id, const std::string& content, bool compress)
    {
        std::string data = content;
        if (compress)
        {
            // compressBound gives the worst-case size for the buffer. compress then overwrites
            // size with the bytes it really used, and the resize below cuts the unused end off.
            uLongf size = compressBound(content.size());
            data.assign(size, '\0');
            ::compress(reinterpret_cast<Bytef*>(data.data()), &size,
                       reinterpret_cast<const Bytef*>(content.data()), content.size());
            data.resize(size);
        }
        // The size attribute is the stored length, which for compressed data is the length after
        // compression. The offset is 0 because the one entry starts right at the data part.
        const std::string description =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<solution><resources><resource id=\"" +
            id + "\" offset=\"0\" size=\"" + std::to_string(data.size()) + "\"" +
            (compress ? " compressed=\"1\"" : "") + "/></resources></solution>\n";
        // The layout is three words (0, description length, data length), then the description,
        // then the data. Both lengths count bytes and must match what follows.
        const std::string bytes = Word(0) + Word(static_cast<uint32_t>(description.size())) +
                                  Word(static_cast<uint32_t>(data.size())) + description + data;
        YMemoryStream stream;
        stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
        // Writing moved the position to the end, so the stream is rewound for Load to start at the
        // first word.
        stream.Seek(0, YSeekFromStart);
        module->resources.Load(stream);
    }
    // Collects the name attributes in list order, so one vector comparison checks count, order and
    // content together.
    static std::vector<std::string> Names(const TestAudioPlugin& plugin)
    {
        std::vector<std::string> names;
        for (YXMLItem* item : plugin.GetBuiltInPresets())
            names.push_back(Ascii(item->GetAttribute("name", "")));
        return names;
    }

    // Borrowed from the global instance; the fixture does not delete it.
    YModule* module = nullptr;
};

// The document mixes in what must be left out: other element names, and a preset nested inside
// another. PRESET in capitals must still count, so element names match without regard to case. The
// resource id is written YPresets here and ypresets in the other tests, so its case does not
// matter either.
TEST_F(BuiltInPresets, ArePresetElementsOfTheResourceInDocumentOrder)
{
    const std::string document = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                 "<presets><preset name=\"one\"/><Directory name=\"no\"/>"
                                 "<PRESET name=\"two\"/><presets name=\"no\"/>"
                                 "<preset name=\"three\"><preset name=\"inner\"/></preset>"
                                 "</presets>\n";
    for (bool compressed : {false, true})
    {
        Install("YPresets", document, compressed);
        TestAudioPlugin plugin;
        EXPECT_EQ(Names(plugin), (std::vector<std::string>{"one", "two", "three"})) << compressed;
    }
}

// Eight plug-ins are constructed at the same time while the compressed resource holds 200 presets
// of more than 100 characters. A read disturbed by another thread would show up as a count other
// than 200.
TEST_F(BuiltInPresets, InstancesMadeOnSeveralThreadsEachReadThemWhole)
{
    std::string document = "<presets>";
    for (int i = 0; i < 200; ++i)
        document += "<preset name=\"p" + std::to_string(i) + "\" data=\"" +
                    std::string(100, static_cast<char>('a' + i % 26)) + "\"/>";
    document += "</presets>";
    Install("ypresets", document, true);
    // Starting at -1 tells a thread that stored nothing from one that found an empty list. The
    // vector keeps its size while the threads run and each thread writes its own element, so no
    // lock is needed.
    std::vector<int32_t> counts(8, -1);
    std::vector<std::thread> threads;
    // t is captured by value because the loop goes on changing it while the threads run; counts
    // must be a reference for the results to arrive.
    for (size_t t = 0; t < counts.size(); ++t)
        threads.emplace_back(
            [&counts, t]
            {
                TestAudioPlugin plugin;
                counts[t] = plugin.GetBuiltInPresets().Count();
            });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counts, std::vector<int32_t>(8, 200));
}

// The cases are a resource under another id, a document cut off inside a tag, and one with a wrong
// closing tag. Both broken documents start with a complete preset, yet the list must be empty: a
// parse error discards the whole document, not just its end.
TEST_F(BuiltInPresets, AMissingOrBrokenResourceLeavesNone)
{
    struct Case
    {
        const char* id;
        const char* content;
    };
    for (Case c : {Case{"other", "<presets><preset name=\"one\"/></presets>"},
                   Case{"ypresets", "<presets><preset name=\"one\"/><preset"},
                   Case{"ypresets", "<presets><preset name=\"one\"/></wrong>"}})
    {
        Install(c.id, c.content, false);
        TestAudioPlugin plugin;
        EXPECT_TRUE(plugin.GetBuiltInPresets().IsEmpty()) << c.content;
    }
}

// The channel queries for the channel mode and counts of a set-up.
TEST(AudioPluginChannels, QueriesFollowTheModeTableAndTheHostCounts)
{
    struct Case
    {
        int32_t mode;
        int32_t inputs; // host counts; -1 for none given
        int32_t outputs;
        int32_t inputChannels, processed, outputChannels, outputAlways;
    };
    // One-channel modes take 1 channel in and still give 2 out on a stereo host, as in Left with
    // 2/2. When the host itself has one channel, even "Left + Right" drops to 1 throughout.
    const Case cases[] = {
        {YAudioPlugin::LeftRight, -1, -1, 2, 2, 2, 2},
        {YAudioPlugin::LeftRight, 2, 2, 2, 2, 2, 2},
        {YAudioPlugin::LeftRight, 1, 1, 1, 1, 1, 1},
        {YAudioPlugin::Left, 2, 2, 1, 1, 2, 2},
        {YAudioPlugin::Right, 1, 2, 1, 1, 2, 2},
        // Modes on a stereo pair process the configured count with two channels per bus.
        {YAudioPlugin::Mono, 2, 2, 1, 1, 2, 2},
        {YAudioPlugin::Stereo, 2, 2, 1, 1, 2, 2},
        {YAudioPlugin::MonoStereo, 2, 2, 2, 2, 2, 2},
        {YAudioPlugin::LeftRightNegative, 2, 2, 2, 2, 2, 2},
        // ... and the host's count otherwise.
        {YAudioPlugin::Mono, 1, 1, 1, 1, 1, 1},
        {YAudioPlugin::Surround, 6, 6, 6, 6, 6, 6},
        {YAudioPlugin::Surround, 8, 8, 8, 8, 8, 8},
        {YAudioPlugin::Surround, 2, 2, 2, 2, 2, 2},
        {99, 2, 2, 2, 2, 2, 2}, // an unknown mode is "Left + Right"
    };
    for (const Case& c : cases)
    {
        TestAudioPlugin plugin;
        // Without input pins the channel queries return 0, so the pins come first.
        plugin.CreatePinNames(1);
        // The requested mode is read at a set-up, so it has to be in place before SetChannels,
        // which may already run one.
        plugin.requestedChannelMode = c.mode;
        if (c.inputs >= 0)
            plugin.SetChannels(c.inputs, c.outputs);
        // Needed for the case without host counts, where SetChannels is skipped and nothing else
        // would have run a set-up.
        plugin.InitProcessing();
        const std::string what = "mode " + std::to_string(c.mode) + ", " +
                                 std::to_string(c.inputs) + "/" + std::to_string(c.outputs);
        EXPECT_EQ(plugin.GetNumInputChannels(), c.inputChannels) << what;
        EXPECT_EQ(plugin.GetNumProcessedChannels(), c.processed) << what;
        EXPECT_EQ(plugin.GetNumOutputChannels(), c.outputChannels) << what;
        EXPECT_EQ(plugin.GetNumOutputChannelsAlways(), c.outputAlways) << what;
        // The set-up stores them.
        EXPECT_EQ(plugin.effectInputChannels, c.inputChannels) << what;
        EXPECT_EQ(plugin.processedChannels, c.processed) << what;
        // The names pair crosswise: inputChannelsPerBus holds what GetNumOutputChannels returns,
        // and outputChannelsPerBus what GetNumOutputChannelsAlways returns.
        EXPECT_EQ(plugin.inputChannelsPerBus, c.outputChannels) << what;
        EXPECT_EQ(plugin.outputChannelsPerBus, c.outputAlways) << what;
    }
}

// CreatePinNames is left out on purpose. GetNumOutputChannels then gives 0 along with the inputs
// despite the host's 2/2, while GetNumOutputChannelsAlways still gives the host's 2.
TEST(AudioPluginChannels, WithoutInputPinsThereAreNoInputs)
{
    TestAudioPlugin plugin;
    plugin.SetChannels(2, 2);
    EXPECT_EQ(plugin.GetNumInputChannels(), 0);
    EXPECT_EQ(plugin.GetNumOutputChannels(), 0);
    EXPECT_EQ(plugin.GetNumOutputChannelsAlways(), 2);
    EXPECT_EQ(plugin.inputChannelsPerBus, 0);
    EXPECT_EQ(plugin.GetNumInputBuses(), 0);
}

// The first 2/2 runs a set-up; repeating it or going down to 1/2 does not, though the smaller
// input count is stored. Growing to 6/6 runs the second one.
TEST(AudioPluginChannels, ANewLargerCountSetsProcessingUpAgain)
{
    TestAudioPlugin plugin;
    plugin.SetChannels(2, 2);
    plugin.SetChannels(2, 2);
    plugin.SetChannels(1, 2);
    EXPECT_EQ(plugin.setUps, 1);
    EXPECT_EQ(plugin.GetInputChannelCount(), 1);
    EXPECT_EQ(plugin.GetOutputChannelCount(), 2);
    plugin.SetChannels(6, 6);
    EXPECT_EQ(plugin.setUps, 2);
    EXPECT_EQ(plugin.GetChannelCount(), 6);
}

TEST(AudioPluginChannels, SurroundUsesTheSelectedChannels)
{
    TestAudioPlugin plugin;
    plugin.CreatePinNames(1);
    plugin.requestedChannelMode = YAudioPlugin::Surround;
    // Channels 0 and 2 are selected, so two inputs are configured while the output keeps the
    // host's 8.
    const bool selected[8] = {true, false, true, false, false, false, false, false};
    std::copy(std::begin(selected), std::end(selected), plugin.requestedSurroundChannels);
    plugin.SetChannels(8, 8);
    EXPECT_EQ(plugin.activeChannelMode, YAudioPlugin::Surround);
    EXPECT_EQ(plugin.activeSurroundCount, 2);
    EXPECT_EQ(plugin.configuredInputCount, 2);
    EXPECT_EQ(plugin.configuredOutputCount, 8);
    EXPECT_TRUE(
        std::equal(std::begin(selected), std::end(selected), plugin.activeSurroundChannels));
    // A later request changes nothing until the next set-up.
    plugin.requestedSurroundChannels[1] = true;
    EXPECT_EQ(plugin.activeSurroundCount, 2);
    // The set-up copies the request into the active fields, and with channel 1 added the count
    // goes from 2 to 3.
    plugin.InitProcessing();
    EXPECT_EQ(plugin.activeSurroundCount, 3);
}

class PinNames : public PluginHome
{
protected:
    static std::vector<std::string> Texts(const YList<YString>& names)
    {
        std::vector<std::string> texts;
        for (const YString& text : names)
            texts.push_back(Ascii(text));
        return texts;
    }
};

TEST_F(PinNames, NameStereoOrSurroundBusesAsTheConfigurationSays)
{
    using Names = std::vector<std::string>;
    struct Case
    {
        bool surround;
        int32_t buses;
        Names inputs;
        int32_t perBus;
    };
    const Names stereo = {"In L", "In R"};
    const Names surround = {"In 0", "In 1", "In 2", "In 3", "In 4", "In 5", "In 6", "In 7"};
    // The first list is taken by value, so stereo and surround stay unchanged for the other cases.
    auto join = [](Names a, const Names& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // A single sidechain bus carries no number; from two on they are numbered from 1. Stereo puts
    // the number after the channel letter ("Sidechain L 1"), surround puts it before the channel
    // ("Sidechain 1 0"). A request for 0 buses gives the same names as 1.
    const Case cases[] = {
        {false, 1, stereo, 2},
        {false, 2, join(stereo, {"Sidechain L", "Sidechain R"}), 2},
        {false, 3,
         join(stereo, {"Sidechain L 1", "Sidechain R 1", "Sidechain L 2", "Sidechain R 2"}), 2},
        {false, 0, stereo, 2},
        {true, 1, surround, 8},
        {true, 2,
         join(surround, {"Sidechain 0", "Sidechain 1", "Sidechain 2", "Sidechain 3", "Sidechain 4",
                         "Sidechain 5", "Sidechain 6", "Sidechain 7"}),
         8},
        {true, 3,
         join(surround, {"Sidechain 1 0", "Sidechain 1 1", "Sidechain 1 2", "Sidechain 1 3",
                         "Sidechain 1 4", "Sidechain 1 5", "Sidechain 1 6", "Sidechain 1 7",
                         "Sidechain 2 0", "Sidechain 2 1", "Sidechain 2 2", "Sidechain 2 3",
                         "Sidechain 2 4", "Sidechain 2 5", "Sidechain 2 6", "Sidechain 2 7"}),
         8},
    };
    for (const Case& c : cases)
    {
        // The layout comes from the stored configuration, so it is written before the plug-in is
        // made and its pins are named.
        YConfiguration::SetSurround(c.surround);
        TestAudioPlugin plugin;
        plugin.CreatePinNames(c.buses);
        EXPECT_EQ(Texts(plugin.GetInputPinNames()), c.inputs) << c.surround << " " << c.buses;
        // The output side has one bus however many input buses there are, hence 8 or 2 pins.
        EXPECT_EQ(plugin.GetOutputPinNames().Count(), c.surround ? 8 : 2);
        EXPECT_EQ(plugin.GetChannelsPerBus(), c.perBus);
        EXPECT_EQ(plugin.GetNumInputBuses(), std::max(c.buses, 1));
        EXPECT_EQ(plugin.GetNumOutputBuses(), 1);
    }
}

// The request for 1000 buses is cut to MaximumBuses. The main bus has no sidechain number, so
// number 15 on the last bus means 16 buses in all.
TEST_F(PinNames, AnEffectWithMoreBusesThanTheSlotsGetsTheSlots)
{
    for (bool surround : {false, true})
    {
        YConfiguration::SetSurround(surround);
        TestAudioPlugin plugin;
        plugin.CreatePinNames(1000);
        EXPECT_EQ(plugin.GetNumInputBuses(), YAudioPlugin::MaximumBuses);
        EXPECT_EQ(Ascii(plugin.GetInputPinNames()[plugin.GetInputPinNames().Count() - 1]),
                  surround ? "Sidechain 15 7" : "Sidechain R 15");
    }
}

// The factor is kept across a rate change: 48000 * 3 = 144000, then 44100 * 3 = 132300. The one
// set-up counted is that of the factor change.
TEST(AudioPluginSetUp, ProcessingRunsAtTheHostRateTimesTheFactor)
{
    TestAudioPlugin plugin;
    plugin.SetHostSampleRate(48000);
    EXPECT_EQ(plugin.GetHostSampleRate(), 48000.0);
    EXPECT_EQ(plugin.sampleRate, 48000.0);
    plugin.SetUpsamplingFactor(3);
    EXPECT_EQ(plugin.sampleRate, 144000.0);
    plugin.SetHostSampleRate(44100);
    EXPECT_EQ(plugin.sampleRate, 132300.0);
    EXPECT_EQ(plugin.setUps, 1) << "a new rate alone sets nothing up";
}

TEST(AudioPluginSetUp, AFactorChangeHoldsAllThreeLocksAroundTheSetUp)
{
    // Static so that the hook, a lambda without captures, can reach it. It is cleared first
    // because it would keep its content if the test ran again in one process.
    static std::vector<bool> held;
    held.clear();
    TestAudioPlugin plugin;
    // The hook runs at the start of a set-up, before the plug-in's own work, and notes the state
    // of the three locks at that moment.
    plugin.onInitProcessing = [](TestAudioPlugin& p)
    {
        for (YLock& lock : p.locks.locks)
            held.push_back(HeldElsewhere(lock));
    };
    plugin.SetUpsamplingFactor(2);
    EXPECT_EQ(held, (std::vector<bool>{true, true, true}));
    held.clear();
    plugin.SetUpsamplingFactor(2);
    EXPECT_EQ(plugin.setUps, 1) << "an unchanged factor sets nothing up";
    plugin.InitProcessing();
    EXPECT_EQ(held, (std::vector<bool>{false, false, false})) << "the own set-up takes them inside";
    // After the set-ups the locks must be free again, or the next block or editor call would wait
    // for good.
    for (YLock& lock : plugin.locks.locks)
        EXPECT_FALSE(HeldElsewhere(lock));
    // A factor below 1 is raised to 1.
    plugin.SetUpsamplingFactor(0);
    EXPECT_EQ(plugin.GetUpsamplingFactor(), 1) << "latency and tail divide by the factor";
}

TEST(AudioPluginSetUp, TheSetUpWaitsForARunningBlock)
{
    TestAudioPlugin plugin;
    // The test plays the audio thread: holding the processing lock stands for a block in progress.
    ASSERT_EQ(plugin.locks.ProcessingLock().Acquire(YSynchronizer::Infinite), 0u);
    std::thread setUp([&] { plugin.SetChannels(2, 2); });
    // Seeing the editor lock taken proves that the other thread has entered the set-up and now
    // waits for the processing lock. It also shows the order in which the locks are taken: editor
    // before processing. Without this wait the check below could pass just because the thread had
    // not started.
    ASSERT_TRUE(WaitUntil([&] { return HeldElsewhere(plugin.locks.EditorLock()); }));
    EXPECT_EQ(plugin.outputChannelsPerBus, 0) << "nothing changed while the block runs";
    plugin.locks.ProcessingLock().Release();
    setUp.join();
    EXPECT_EQ(plugin.outputChannelsPerBus, 2);
}

TEST(AudioPluginLatency, IsReportedToTheHostOnlyWhenItChanges)
{
    TestAudioPlugin plugin;
    plugin.processingLatency = 300;
    plugin.UpdateLatency(); // no host adapter: only stored
    EXPECT_EQ(plugin.GetReportedLatency(), 300);
    RecordingHostAdapter host;
    plugin.hostAdapter = &host;
    // The stored value is already 300, so the newly attached adapter hears nothing. The change to
    // 32768 is sent once, although UpdateLatency runs twice after it.
    plugin.UpdateLatency();
    plugin.processingLatency = 32768;
    plugin.UpdateLatency();
    plugin.UpdateLatency();
    EXPECT_EQ(host.latencies, std::vector<int32_t>{32768});
}

TEST(AudioPluginLatency, TheHostTailIsTheEffectsDividedByTheFactorPlusAMargin)
{
    struct Case
    {
        int32_t tail;
        int32_t factor;
        int32_t expected;
    };
    // At factor 1 the tail passes unchanged, including -1. Above 1 it is divided, rounded down,
    // and 16384 is added: 1001 at 2 gives 500 + 16384. The division rounds down for negatives too:
    // -1 at 2 gives -1 + 16384 = 16383, where rounding towards zero would give 16384.
    for (Case c : {Case{-1, 1, -1}, Case{-1, 2, 16383}, Case{1000, 4, 250 + 16384},
                   Case{1001, 2, 500 + 16384}, Case{0, 3, 16384}, Case{1000, 1, 1000},
                   Case{32768, 3, 10922 + 16384}})
    {
        TestAudioPlugin plugin;
        plugin.tail = c.tail;
        plugin.SetUpsamplingFactor(c.factor);
        EXPECT_EQ(plugin.GetHostTailSize(), c.expected) << c.tail << " at " << c.factor;
    }
}

// A stereo plug-in with the host's layout given, at the rate, factor and filter kind.
void SetUpStereo(TestAudioPlugin& plugin, double rate, int32_t factor, bool linearPhase,
                 int32_t buses = 1)
{
    plugin.CreatePinNames(buses);
    plugin.SetHostSampleRate(rate);
    plugin.linearPhaseUpsampling = linearPhase;
    plugin.SetChannels(2, 2);
    plugin.SetUpsamplingFactor(factor);
    // SetUpsamplingFactor sets nothing up when the factor is unchanged, as with 1 on a new
    // plug-in, so a last explicit set-up makes sure the values above are in force.
    plugin.InitProcessing();
}

// What a delay line hands out for count more samples of silence.
std::vector<float> Drain(YRingDelay& delay, int32_t count)
{
    // Feeding as many samples as the delay is long returns all it held, oldest first, and leaves
    // it filled with silence. A test that wants to look again has to refill it.
    std::vector<float> out(static_cast<size_t>(count));
    std::vector<float> silence(out.size(), 0.0f);
    delay.Process(silence.data(), out.data(), count);
    return out;
}

// Consecutive whole numbers mark each sample by its position: Ramp(3, 157) is 157, 158, 159.
// Floats hold such small integers exactly, so the results can be compared with ==.
std::vector<float> Ramp(int32_t count, float first = 1.0f)
{
    std::vector<float> ramp(static_cast<size_t>(count));
    for (size_t n = 0; n < ramp.size(); ++n)
        ramp[n] = first + static_cast<float>(n);
    return ramp;
}

TEST(AudioPluginLatency, AddsTheUpsamplingFiltersDelayForEveryFactorAndQuality)
{
    // The linear-phase filters delay by 1536 samples at the processing rate (a 512-sample
    // block and half of the 513 taps, once up and once down), 6144 with the long filters
    // that serve above 200 kHz; the effect's latency is truncated to host samples.
    struct Case
    {
        double rate;
        int32_t factor;
        bool linearPhase;
        int32_t processing;
        int32_t expected;
    };
    // The two parts are divided by the factor separately. For 96000 at 3 the processing rate is
    // 288000, so the long filters give 6144 / 3 = 2048, and 1001 / 3 is cut to 333. At factor 1,
    // or with minimum phase, no filter delay is added.
    const Case cases[] = {
        {44100, 1, true, 1001, 1001},
        {44100, 2, true, 1001, 500 + 768},
        {44100, 2, false, 1001, 500},
        {44100, 2, true, 0, 768},
        {44100, 3, true, 1001, 333 + 512},  // 132300 Hz
        {44100, 4, true, 1001, 250 + 384},  // 176400 Hz
        {48000, 4, true, 1001, 250 + 384},  // 192000 Hz
        {96000, 2, true, 1001, 500 + 768},  // 192000 Hz
        {96000, 3, true, 1001, 333 + 2048}, // 288000 Hz: long filters
        {96000, 3, false, 1001, 333},
        {96000, 4, true, 1001, 250 + 1536},
        {48000, 8, true, 1001, 125 + 768},
        {48000, 8, false, 1001, 125},
        {44100, 8, true, 4096, 512 + 768},
    };
    for (const Case& c : cases)
    {
        TestAudioPlugin plugin;
        plugin.processingLatency = c.processing;
        SetUpStereo(plugin, c.rate, c.factor, c.linearPhase);
        const std::string what = std::to_string(c.rate) + " Hz x" + std::to_string(c.factor) +
                                 (c.linearPhase ? " linear" : " minimum") + " phase";
        EXPECT_EQ(plugin.GetLatency(), c.expected) << what;
        RecordingHostAdapter host;
        plugin.hostAdapter = &host;
        plugin.UpdateLatency();
        EXPECT_EQ(plugin.GetReportedLatency(), c.expected) << what;
    }
}

TEST(AudioPluginLatency, FollowsTheUpsamplersAsOfTheirLastSetUp)
{
    static int32_t seenBeforeSetUp = -1;
    TestAudioPlugin plugin;
    plugin.processingLatency = 1000;
    plugin.CreatePinNames(1);
    plugin.SetChannels(2, 2);
    // The hook reads the latency in the middle of the change: the factor is already 2, so 1000 / 2
    // = 500, but the filters' 768 are still missing.
    plugin.onInitProcessing = [](TestAudioPlugin& p) { seenBeforeSetUp = p.GetLatency(); };
    plugin.SetUpsamplingFactor(2);
    EXPECT_EQ(seenBeforeSetUp, 500) << "the new factor, but no upsampler set up for it yet";
    EXPECT_EQ(plugin.GetLatency(), 500 + 768);

    plugin.linearPhaseUpsampling = false;
    EXPECT_EQ(plugin.GetLatency(), 500 + 768) << "a flag alone changes no filter";
    plugin.InitProcessing();
    EXPECT_EQ(plugin.GetLatency(), 500);
    // The bypass path is delayed by the full reported latency, so bypassed and processed sound
    // stay aligned.
    EXPECT_EQ(plugin.bypassDelayLength, 500);
}

TEST(AudioPluginUpsampling, TheSetUpGivesEverySlotInUseTheFiltersWhoseDelayIsReported)
{
    // An impulse up to the processing rate and straight back comes out as late as the
    // latency says, on every slot of both buses.
    struct Case
    {
        double rate;
        int32_t factor;
    };
    // Must exceed the longest delay tested, which is 6144 / 4 = 1536 samples for 96000 at 4, or
    // the peak would fall outside the block.
    const int32_t length = 4096;
    for (Case c : {Case{44100, 2}, Case{44100, 3}, Case{96000, 4}, Case{48000, 8}})
    {
        TestAudioPlugin plugin;
        SetUpStereo(plugin, c.rate, c.factor, true, 2);
        const int32_t latency = plugin.GetLatency();
        // The first two channels of each bus; the slots of a bus start BusStride after those of
        // the one before.
        for (int32_t slot : {0, 1, YAudioPlugin::BusStride, YAudioPlugin::BusStride + 1})
        {
            const std::string what = std::to_string(c.rate) + " Hz x" +
                                     std::to_string(c.factor) + ", slot " +
                                     std::to_string(slot);
            YUpsampler& upsampler = plugin.Upsampler(slot);
            EXPECT_EQ(upsampler.factor, c.factor) << what;
            EXPECT_EQ(upsampler.sampleRate, c.rate) << what;
            std::vector<float> block(length, 0.0f);
            block[0] = 1.0f;
            upsampler.Upsample(block.data(), length);
            // Stands in for the effect: the upsampled signal is passed on unchanged to the buffer
            // that Downsample reads.
            std::copy_n(upsampler.UpsampledBuffer(), length * c.factor,
                        upsampler.AccumulationBuffer());
            upsampler.Downsample(block.data(), length, false);
            // The peak is searched by absolute value, so an inverted impulse would be found too
            // and then fail the check for +1 below.
            const auto peak = std::max_element(block.begin(), block.end(),
                                               [](float a, float b)
                                               { return std::abs(a) < std::abs(b); });
            EXPECT_EQ(peak - block.begin(), latency) << what;
            EXPECT_NEAR(*peak, 1.0f, 0.05f) << what;
        }
        EXPECT_EQ(plugin.Upsampler(2).factor, 1) << "a slot beyond the channels stays unset";
    }
}

// The surround layout comes from the plug-in configuration in the test's own home.
class AudioPluginDelays : public PluginHome
{
};

TEST_F(AudioPluginDelays, TheDryDelaysStartSilentAndAsLongAsTheEffectsLatency)
{
    struct Case
    {
        int32_t mode;
        bool selected[8];
        int32_t channels;
        int32_t dryLength;     // 0: no dry delay
        bool surroundDelays;   // the surround slots' delays instead of the dry delay
    };
    // A dry delay is needed where some channels go unprocessed. "Left + Right", MonoStereo and a
    // full surround selection cover the whole layout, so the length is 0. One-channel modes use
    // the single dryDelay, and a partial surround selection uses the delays of the slots.
    const Case cases[] = {
        {YAudioPlugin::LeftRight, {}, 2, 0, false},
        {YAudioPlugin::Left, {}, 2, 300, false},
        {YAudioPlugin::Right, {}, 2, 300, false},
        {YAudioPlugin::Mono, {}, 2, 300, false},
        {YAudioPlugin::Stereo, {}, 2, 300, false},
        {YAudioPlugin::MonoStereo, {}, 2, 0, false},
        {YAudioPlugin::Surround, {true, false, true, false, false, false, false, false}, 8, 300,
         true},
        {YAudioPlugin::Surround, {true, true, true, true, true, true, true, true}, 8, 0, false},
        // A single selected channel is a one-channel mode.
        {YAudioPlugin::Surround, {false, true, false, false, false, false, false, false}, 8, 300,
         false},
    };
    for (const Case& c : cases)
    {
        YConfiguration::SetSurround(c.channels == 8);
        TestAudioPlugin plugin;
        plugin.processingLatency = 300;
        plugin.CreatePinNames(1);
        plugin.requestedChannelMode = c.mode;
        std::copy(std::begin(c.selected), std::end(c.selected),
                  plugin.requestedSurroundChannels);
        // This already runs a first set-up. The delays are then filled with ones by hand, so that
        // the second set-up below has something to clear.
        plugin.SetChannels(c.channels, c.channels);
        // Whatever the delays held before the set-up is gone after it.
        const std::vector<float> ones(300, 1.0f);
        std::vector<float> out(300);
        plugin.dryDelay.SetLength(300);
        plugin.dryDelay.Process(ones.data(), out.data(), 300);
        for (YRingDelay& delay : plugin.surroundDryDelays)
        {
            delay.SetLength(300);
            delay.Process(ones.data(), out.data(), 300);
        }
        plugin.InitProcessing();

        const std::string what = "mode " + std::to_string(c.mode);
        EXPECT_EQ(plugin.dryDelayLength, c.dryLength) << what;
        const std::vector<float> silence(300, 0.0f);
        // With length 0 the content of the delay is not checked, since no dry delay is in use.
        if (c.dryLength > 0 && !c.surroundDelays)
        {
            EXPECT_EQ(Drain(plugin.dryDelay, 300), silence) << what;
        }
        // All eight slots are checked, including those not selected.
        for (int32_t slot = 0; slot < 8 && c.surroundDelays; ++slot)
        {
            EXPECT_EQ(plugin.surroundDryDelays[slot].Length(), 300) << what;
            EXPECT_EQ(Drain(plugin.surroundDryDelays[slot], 300), silence) << what;
        }
    }
}

TEST(AudioPluginSetUp, TheBypassDelaysKeepTheirSamplesAcrossSetUpsOfOneLayout)
{
    TestAudioPlugin plugin;
    // At factor 1 no filter delay is added, so the effect's 256 samples are the whole latency.
    plugin.processingLatency = 256;
    plugin.automaticGain = true;
    SetUpStereo(plugin, 48000, 1, true);
    EXPECT_EQ(plugin.bypassDelayLength, 256);
    for (int32_t slot : {0, 1})
        EXPECT_EQ(plugin.bypassDelays[slot].Length(), 256);
    EXPECT_EQ(plugin.bypassDelays[2].Length(), 0) << "only the channels in use";
    // The automatic gain lines its input up with the latency.
    EXPECT_TRUE(plugin.automaticGainActive);
    EXPECT_EQ(plugin.automaticGainControl.DelayLength(), 256);
    EXPECT_EQ(plugin.automaticGainControl.SampleRate(), 48000.0);
    EXPECT_EQ(plugin.automaticGainControl.ChannelCount(), 2);

    const std::vector<float> ramp = Ramp(256);
    std::vector<float> out(256);
    // The ramp is exactly as long as the delay, so the line now holds 1 to 256 and has pushed out
    // its earlier content.
    plugin.bypassDelays[0].Process(ramp.data(), out.data(), 256);
    plugin.InitProcessing();
    EXPECT_EQ(Drain(plugin.bypassDelays[0], 256), ramp) << "an unchanged latency keeps them";

    // The drain above left silence behind, so the ramp is fed in again before each change of
    // length.
    plugin.bypassDelays[0].Process(ramp.data(), out.data(), 256);
    plugin.processingLatency = 100;
    plugin.InitProcessing();
    // Of 1 to 256 the newest 100 remain, which are 157 to 256.
    EXPECT_EQ(Drain(plugin.bypassDelays[0], 100), Ramp(100, 157.0f))
        << "a shorter one drops the oldest";

    plugin.bypassDelays[0].Process(ramp.data(), out.data(), 100);
    plugin.processingLatency = 150;
    plugin.InitProcessing();
    // Growing from 100 to 150 puts 50 samples of silence before the held 1 to 100, so these come
    // out 50 samples later.
    std::vector<float> longer(50, 0.0f);
    const std::vector<float> held = Ramp(100);
    longer.insert(longer.end(), held.begin(), held.end());
    EXPECT_EQ(Drain(plugin.bypassDelays[0], 150), longer)
        << "a longer one keeps them in order, later by the difference";

    plugin.bypassDelays[0].Process(ramp.data(), out.data(), 150);
    // Unlike the changes of latency above, this changes the layout, and old samples could belong
    // to another channel.
    plugin.SetChannels(1, 1);
    EXPECT_EQ(Drain(plugin.bypassDelays[0], 150), std::vector<float>(150, 0.0f))
        << "the host's other channel count starts them silent: they held its old layout";

    plugin.automaticGain = false;
    plugin.InitProcessing();
    EXPECT_FALSE(plugin.automaticGainActive);
}

TEST(AudioPluginTransport, TheEffectSeesPositionsOnlyWhileTheHostPlays)
{
    TestAudioPlugin plugin;
    plugin.tempo = 128;
    plugin.position = 16.5;
    plugin.barStart = 16;
    plugin.numerator = 7;
    plugin.denominator = 8;
    YProcessingContext context;
    // Tempo is passed on even while stopped; position, bar start and time signature read -1 until
    // playing is set.
    plugin.GetProcessingContext(context);
    EXPECT_EQ(context.tempo, 128.0);
    EXPECT_EQ(context.position, -1.0);
    EXPECT_EQ(context.barStart, -1.0);
    EXPECT_EQ(context.numerator, -1);
    EXPECT_EQ(context.denominator, -1);
    plugin.playing = true;
    plugin.GetProcessingContext(context);
    EXPECT_EQ(context.position, 16.5);
    EXPECT_EQ(context.barStart, 16.0);
    EXPECT_EQ(context.numerator, 7);
    EXPECT_EQ(context.denominator, 8);
}

TEST(AudioPluginMIDI, OutgoingEventsGoToTheHostAdapter)
{
    TestAudioPlugin plugin;
    const uint8_t note[4] = {0x91, 60, 100, 0};
    plugin.GenerateMIDIEvent(5, note); // no host adapter: dropped
    RecordingHostAdapter host;
    plugin.hostAdapter = &host;
    // Channel 1 goes into the low half of the note-on status, 0x90 + 1 = 0x91, and the velocity
    // 1.0 is scaled to the MIDI maximum of 127. The count of one event below also shows that the
    // earlier event was not kept for the later adapter.
    plugin.GenerateNote(12, 1, 60, 1.0, true);
    ASSERT_EQ(host.midi.size(), 1u);
    EXPECT_EQ(host.midi[0], (std::vector<int32_t>{12, 0x91, 60, 127}));
}

class AudioPluginConfiguration : public PluginHome
{
};

TEST_F(AudioPluginConfiguration, TheConfigurationReachesThePluginThroughItsClient)
{
    TestAudioPlugin plugin;
    // Spaces and tabs are removed at both ends as well as inside.
    plugin.name = YString::FromAnsi(" My Plug\tIn 2 ");
    EXPECT_EQ(Ascii(plugin.GetNameWithoutSpaces()), "MyPlugIn2");

    plugin.editorMode = 2;
    EXPECT_EQ(plugin.GetEditorMode(), 2) << "the plug-in's own mode while none is stored";
    // The configuration object is a temporary. The mode outlives it because it is stored under the
    // plug-in it was made for, and from then on it wins over editorMode.
    YConfiguration(plugin).SetEditorMode(1);
    EXPECT_EQ(plugin.GetEditorMode(), 1);

    int32_t width = -5, height = -5;
    // No size or width has been stored in this fresh home, so both queries report failure.
    EXPECT_FALSE(plugin.GetEditorWindowSize(width, height));
    EXPECT_FALSE(plugin.GetWorkAreaWidth(width));

    EXPECT_FALSE(YAudioPlugin::GetSurround());
    YConfiguration::SetSurround(true);
    EXPECT_TRUE(YAudioPlugin::GetSurround());

    // Default settings travel through the plug-in's Store in both directions.
    YConfiguration(plugin).SetDefaultSettingsToCurrent();
    EXPECT_TRUE(YConfiguration(plugin).LoadDefaultSettings());
    // Saving the defaults and loading them each call Store once. The first entry's flag is nonzero
    // for saving, the second's is 0 for loading.
    ASSERT_EQ(plugin.stores.size(), 2u);
    EXPECT_NE(plugin.stores[0].first, 0u);
    EXPECT_EQ(plugin.stores[1].first, 0u);
}

} // namespace
