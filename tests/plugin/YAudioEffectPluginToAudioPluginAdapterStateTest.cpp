/*
 * Covers the plug-in adapter's state: saving it to an XML tree, loading it back, the list of
 * active presets, random settings and mixed presets. A subclass of the adapter counts processing
 * set-ups and probes the instance locks during them, so the tests can tell whether a change was
 * applied and under which locks. The fixtures build on one another: the base one supplies a home
 * folder and an effect with a float and an enumeration parameter, and the derived ones add the
 * files that the adapter reads. Expected texts and numbers are written out by hand, so a change to
 * the stored form shows up here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <zlib.h>

#include "foundation/YEventProcessor.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "services/YConfiguration.h"
#include "services/YHexaStream.h"
#include "services/YMemoryStream.h"
#include "services/YModule.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/foundation/YRandomStatesScope.h"
#include "tests/plugin/TestEffect.h"
#include "tests/presets/model/YPresetTestSupport.h"
#include "tests/services/TestFolder.h"
#include "tests/services/TestPipes.h"

namespace
{

// The position of a name is the index that an enumeration record stores, so index 1 is saved as
// Linear-phase. The records keep a pointer to this table, which therefore has static storage.
const char* const g_modes[] = {"Normal", "Linear-phase", "Minimum-phase"};

// Builds a parameter in the range 0 to 1 whose current value, the fourth number, is the one given.
YPluginParameterRecord FloatRecord(const char* key, double value)
{
    YPluginParameterRecord record;
    record.type = YPluginParameterType::Float;
    record.key = YString::FromAnsi(key);
    record.floating = {0.0, 1.0, 0.5, value, 0, 0, YPluginFloatValue::Linear};
    return record;
}

// Builds a parameter over the three mode names; index has to be 0, 1 or 2.
YPluginParameterRecord EnumRecord(const char* key, int32_t index)
{
    YPluginParameterRecord record;
    record.type = YPluginParameterType::Enumeration;
    record.key = YString::FromAnsi(key);
    record.enumeration = {g_modes, 3, 1, index, 0, 0};
    return record;
}

// Whether each instance lock is free for another thread (the audio thread only tries).
std::vector<bool> LocksFreeElsewhere(YPluginInstanceLocks& locks)
{
    // The other thread fills this and is joined before it is returned, so no further guarding is
    // needed.
    std::vector<bool> free;
    std::thread(
        [&]
        {
            for (YLock& lock : locks.locks)
            {
                // A timeout of zero makes the try return at once. If it waited, a caller that
                // holds the lock would sit in the join for ever, since the thread would be waiting
                // for that same caller. A lock that was taken is released straight away, which
                // leaves the locks as they were found.
                const bool taken = lock.Acquire(0) == 0;
                if (taken)
                    lock.Release();
                free.push_back(taken);
            }
        })
        .join();
    return free;
}

// The adapter with its processing set-up and editor refresh observed instead of run.
class StateAdapter : public YAudioEffectPluginToAudioPluginAdapter
{
public:
    // Runs in place of the real set-up and probes the locks while the caller still holds whatever
    // it holds. A later call overwrites the earlier probe, but the count keeps growing.
    void InitProcessing() override
    {
        ++setUps;
        locksFreeAtSetUp = LocksFreeElsewhere(locks);
    }
    // Fails on request, standing for a damaged multiparameter in the middle of a store; otherwise
    // the normal work is done.
    void StoreMultiParameters(YPluginStoreContext& context) override
    {
        if (failMultiParameters)
            throw YException("Damaged multiparameter.");
        YAudioEffectPluginToAudioPluginAdapter::StoreMultiParameters(context);
    }
    // Answers that the preset was loaded and keeps its text, without changing any setting of the
    // adapter.
    bool LoadPreset(YXMLItem& preset) override
    {
        loadedPresets.push_back(Text(preset));
        return true;
    }

    // Turns a tree into its compact text. Writing leaves the stream at its end, so it is rewound
    // before the bytes are read back into a string of exactly the stream's size.
    static std::string Text(const YXMLItem& tree)
    {
        YMemoryStream stream;
        tree.WriteToStream(stream, true, "utf-8");
        std::string text(static_cast<size_t>(stream.GetSize()), '\0');
        stream.Seek(0, YSeekFromStart);
        stream.Read(text.data(), static_cast<int32_t>(text.size()));
        return text;
    }

    int setUps = 0;
    std::vector<bool> locksFreeAtSetUp;
    bool failMultiParameters = false;
    std::vector<std::string> loadedPresets;
};

// In a home folder of the test's own: the configuration and the user data live there.
class AdapterState : public TestHome
{
protected:
    void SetUp() override
    {
        // The base set-up goes first, so that the module and the configuration path are asked for
        // when the home folder of the test is already in place.
        TestHome::SetUp();
        YGetModuleInstance();
        YConfiguration::GetGlobalConfigurationPath();
        effect = new TestEffect;
        effect->records = {FloatRecord("gain", 0.25), EnumRecord("mode", 1)};
        effect->PublishRecords();
        adapter.effect = effect;
    }
    void TearDown() override
    {
        // The adapter is destroyed after this method, so its pointer is cleared before the effect
        // is deleted.
        adapter.effect = nullptr;
        delete effect;
    }

    // Saves into a new tree and returns its text; a save that fails is reported here and the text
    // is still returned.
    std::string Save()
    {
        YXMLItem tree("settings");
        EXPECT_TRUE(adapter.SaveState(tree));
        return StateAdapter::Text(tree);
    }
    // Whether the adapter took the state.
    bool Load(const std::string& xml)
    {
        // The name given here is replaced by the root element of the parsed text.
        YXMLItem tree("settings");
        YMemoryStream stream;
        stream.Write(xml.data(), static_cast<int32_t>(xml.size()));
        stream.Seek(0, YSeekFromStart);
        EXPECT_TRUE(tree.ReadFromStream(stream)) << xml;
        return adapter.LoadState(tree);
    }

    StateAdapter adapter;
    TestEffect* effect = nullptr;
};

// The compact layout puts a line break after the declaration and after each element.
const std::string g_declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

TEST_F(AdapterState, AFreshAdapterSavesItsDefaults)
{
    // By hand from the stored form: attributes by name ignoring case, the trigger element
    // and the active-preset element empty, no zero switch written.
    const std::string expected =
        g_declaration +
        "<settings ChannelMode=\"Left + Right\" CurrentPresetIndex=\"0\" MaxLFOBlockSize=\"32\" "
        "parametergain=\"0.25\" parametermodeEnum=\"Linear-phase\" Version=\"461312\">"
        "<PreviousNextPresetController/>\n<Controllers/>\n<NoteControllers/>\n"
        "<MultiParameters/>\n<ActivePreset/>\n</settings>\n";
    // The block size 32 is written because it differs from 256, the value that a state without the
    // attribute loads as. Without it, a fresh adapter would come back from its own state with 256.
    EXPECT_EQ(Save(), expected);
    EXPECT_EQ(adapter.setUps, 0) << "saving sets nothing up";
}

TEST_F(AdapterState, StatesLoadWithTheirDefaultsAndLegacyForms)
{
    struct Case
    {
        const char* name;
        bool surroundPlugin; // eight channels per bus
        std::string xml;
        // The columns from here on hold what the adapter must show after the load, not what the
        // document says.
        int32_t channelMode;
        const char* surroundChannels; // after starting from 10101010
        uint32_t version;
        int32_t lfoBlockSize;
        bool bypass;
        bool controllers;
        bool noteControllers;
        bool activePresetsEdit;
        int32_t currentActivePreset; // starts at 3
        int32_t currentPresetIndex;  // starts at 4
        int32_t triggerController;
    };
    // A missing attribute and an unreadable one differ: a missing Version loads as 0x50300 and a
    // missing block size as 256, but "abc" and "x" load as 0. Surround needs eight channels and
    // otherwise falls back to LeftRight, as an unknown mode name does. The older
    // EnableSurroundProcessing wins over ChannelMode. Switches replace from the left: "1101" over
    // 10101010 gives 11011010, and of sixteen digits the first eight count. Without an
    // ActivePreset element the number 3 stays and editing turns on, while an empty element gives 0
    // and off.
    const Case cases[] = {
        {"empty", false, "<settings/>", YAudioPlugin::Stereo, "10101010", 0x50300, 256, false,
         false, false, true, 3, 4, 0},
        {"lower-case surround", true, "<settings ChannelMode=\"surround\"/>",
         YAudioPlugin::Surround, "10101010", 0x50300, 256, false, false, false, true, 3, 4, 0},
        {"surround on two channels", false, "<settings ChannelMode=\"surround\"/>",
         YAudioPlugin::LeftRight, "10101010", 0x50300, 256, false, false, false, true, 3, 4, 0},
        {"four surround switches", true,
         "<settings ChannelMode=\"Surround\" SurroundChannelsEnable=\"1101\"/>",
         YAudioPlugin::Surround, "11011010", 0x50300, 256, false, false, false, true, 3, 4, 0},
        {"surround switches of another mode", true,
         "<settings ChannelMode=\"Mono\" SurroundChannelsEnable=\"0000\"/>", YAudioPlugin::Mono,
         "10101010", 0x50300, 256, false, false, false, true, 3, 4, 0},
        {"older surround switch on", true, "<settings EnableSurroundProcessing=\"1\"/>",
         YAudioPlugin::Surround, "10101010", 0x50300, 256, false, false, false, true, 3, 4, 0},
        {"older surround switch on two channels", false,
         "<settings EnableSurroundProcessing=\"1\"/>", YAudioPlugin::LeftRight, "10101010", 0x50300,
         256, false, false, false, true, 3, 4, 0},
        {"older surround switch off", true,
         "<settings ChannelMode=\"Mono\" EnableSurroundProcessing=\"0\"/>", YAudioPlugin::LeftRight,
         "10101010", 0x50300, 256, false, false, false, true, 3, 4, 0},
        {"unknown mode name", false, "<settings ChannelMode=\"Quadraphonic\"/>",
         YAudioPlugin::LeftRight, "10101010", 0x50300, 256, false, false, false, true, 3, 4, 0},
        {"everything set", false,
         "<settings Bypass=\"1\" ChannelMode=\"Mono + Stereo\" ControllersEnabled=\"1\" "
         "CurrentPresetIndex=\"9\" MaxLFOBlockSize=\"512\" NoteControllersEnabled=\"1\" "
         "Version=\"461312\"><PreviousNextPresetController Channel=\"3\" Controller=\"64\" "
         "Enabled=\"1\"/><ActivePreset CurrentActivePreset=\"2\" Edit=\"1\"/></settings>",
         YAudioPlugin::MonoStereo, "10101010", 461312, 512, true, true, true, true, 2, 9, 64},
        {"numbers that are none", true,
         "<settings ChannelMode=\"Sur round\" Version=\"abc\" MaxLFOBlockSize=\"x\" Bypass=\"yes\">"
         "<ActivePreset CurrentActivePreset=\"-\" Edit=\"99999999999999999999\"/></settings>",
         YAudioPlugin::LeftRight, "10101010", 0, 0, false, false, false, true, 0, 4, 0},
        {"surround switches beyond eight", true,
         "<settings ChannelMode=\"Surround\" SurroundChannelsEnable=\"0101010101010101\"/>",
         YAudioPlugin::Surround, "01010101", 0x50300, 256, false, false, false, true, 3, 4, 0},
        {"active preset element without attributes", false, "<settings><ActivePreset/></settings>",
         YAudioPlugin::Stereo, "10101010", 0x50300, 256, false, false, false, false, 0, 4, 0},
    };
    for (const Case& c : cases)
    {
        // The surround switch is global, so it is on just while this adapter is built and its pins
        // are named, and it is turned back before the load.
        YConfiguration::SetSurround(c.surroundPlugin);
        StateAdapter fresh;
        fresh.effect = effect;
        fresh.CreatePinNames(1);
        YConfiguration::SetSurround(false);
        // These starting values differ from the defaults, so the results tell a setting that the
        // load kept from one that it reset. The preset index 4 survives a state that lacks it,
        // whereas the trigger's controller 7 becomes 0.
        fresh.requestedChannelMode = YAudioPlugin::Stereo;
        for (int32_t k = 0; k < 8; ++k)
            fresh.requestedSurroundChannels[k] = k % 2 == 0;
        fresh.currentActivePreset = 3;
        fresh.presetManager.currentPresetIndex = 4;
        fresh.presetSwitchTrigger.controller = 7;

        YXMLItem tree("settings");
        YMemoryStream stream;
        stream.Write(c.xml.data(), static_cast<int32_t>(c.xml.size()));
        stream.Seek(0, YSeekFromStart);
        ASSERT_TRUE(tree.ReadFromStream(stream)) << c.name;
        const bool loaded = fresh.LoadState(tree);
        // The effect belongs to the fixture and is lent to one adapter after another, so the
        // pointer is taken back before this adapter is destroyed.
        fresh.effect = nullptr;

        std::string surround;
        for (bool on : fresh.requestedSurroundChannels)
            surround += on ? '1' : '0';
        EXPECT_TRUE(loaded) << c.name;
        EXPECT_EQ(fresh.requestedChannelMode, c.channelMode) << c.name;
        EXPECT_EQ(surround, c.surroundChannels) << c.name;
        EXPECT_EQ(fresh.queueState.version, c.version) << c.name;
        EXPECT_EQ(fresh.maxLFOBlockSize, c.lfoBlockSize) << c.name;
        EXPECT_EQ(fresh.bypass, c.bypass) << c.name;
        EXPECT_EQ(fresh.controllersEnabled, c.controllers) << c.name;
        EXPECT_EQ(fresh.noteControllersEnabled, c.noteControllers) << c.name;
        EXPECT_EQ(fresh.activePresetsEdit, c.activePresetsEdit) << c.name;
        EXPECT_EQ(fresh.currentActivePreset, c.currentActivePreset) << c.name;
        EXPECT_EQ(fresh.presetManager.currentPresetIndex, c.currentPresetIndex) << c.name;
        EXPECT_EQ(fresh.presetSwitchTrigger.controller, c.triggerController) << c.name;
        // Every load ends with a set-up under no lock of another thread's reach.
        EXPECT_EQ(fresh.setUps, 1) << c.name;
        EXPECT_EQ(fresh.locksFreeAtSetUp, (std::vector<bool>{false, false, false})) << c.name;
    }
}

TEST_F(AdapterState, SavingKeepsTheModeThatRuns)
{
    // Surround asked of a plug-in with two channels per bus: the state says so, the mode stays.
    adapter.requestedChannelMode = YAudioPlugin::Surround;
    // Switches are written in channel order, so turning off index 2 puts the zero in third place:
    // 11011111.
    adapter.requestedSurroundChannels[2] = false;
    adapter.bypass = true;
    // This equals what a load assumes for a missing attribute, so the expected text has no
    // MaxLFOBlockSize.
    adapter.maxLFOBlockSize = 256;
    adapter.controllersEnabled = true;
    // The order is enabled, controller, channel and then a value that leaves no trace in the saved
    // text.
    adapter.presetSwitchTrigger = {true, 12, 5, 0.25};
    adapter.activePresetsEdit = true;
    adapter.currentActivePreset = 6;
    adapter.presetManager.currentPresetIndex = 11;
    const std::string expected =
        g_declaration +
        "<settings Bypass=\"1\" ChannelMode=\"Surround\" ControllersEnabled=\"1\" "
        "CurrentPresetIndex=\"11\" parametergain=\"0.25\" parametermodeEnum=\"Linear-phase\" "
        "SurroundChannelsEnable=\"11011111\" Version=\"461312\">"
        "<PreviousNextPresetController Channel=\"5\" Controller=\"12\" Enabled=\"1\"/>\n"
        "<Controllers/>\n<NoteControllers/>\n<MultiParameters/>\n"
        "<ActivePreset CurrentActivePreset=\"6\" Edit=\"1\"/>\n</settings>\n";
    EXPECT_EQ(Save(), expected);
    EXPECT_EQ(adapter.requestedChannelMode, YAudioPlugin::Surround);

    // A switch turned off again is taken out of a tree that had it.
    YXMLItem tree("settings");
    // With 1 as its first member the context makes Store write the settings into the tree.
    YPluginStoreContext context{1, &tree};
    adapter.Store(context);
    adapter.bypass = false;
    adapter.presetSwitchTrigger.enabled = false;
    adapter.activePresetsEdit = false;
    // The second store goes into the same tree. A switch that is off has to remove its attribute,
    // not merely skip it, or the old "1" would be loaded again as on.
    adapter.Store(context);
    EXPECT_FALSE(tree.HasAttribute("Bypass"));
    EXPECT_FALSE(tree.FindSubItem("PreviousNextPresetController")->HasAttribute("Enabled"));
    EXPECT_FALSE(tree.FindSubItem("ActivePreset")->HasAttribute("Edit"));
}

TEST_F(AdapterState, StatesRoundTripThroughTheCompressedTree)
{
    // A fixed start makes the twenty rounds the same in every run, so a failing one can be
    // repeated.
    uint32_t seed = 12345;
    auto next = [&](uint32_t range)
    {
        // The unsigned product wraps around, which is well defined. The lowest eight bits are
        // dropped because they repeat after short periods in such a generator; the remainder then
        // lies between 0 and range - 1.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    for (int round = 0; round < 20; ++round)
    {
        adapter.requestedChannelMode = static_cast<int32_t>(next(7)); // surround needs 8 ch
        adapter.bypass = next(2) != 0;
        adapter.controllersEnabled = next(2) != 0;
        adapter.noteControllersEnabled = next(2) != 0;
        // Gives powers of two from 1 to 2048. Among them is 256, which is not written and has to
        // come back through the default of the load.
        adapter.maxLFOBlockSize = static_cast<int32_t>(1u << next(12));
        adapter.presetSwitchTrigger = {next(2) != 0, static_cast<int32_t>(next(128)),
                                       static_cast<int32_t>(next(16)), 0.5};
        adapter.activePresetsEdit = next(2) != 0;
        adapter.currentActivePreset = static_cast<int32_t>(next(5));
        adapter.presetManager.currentPresetIndex = static_cast<int32_t>(next(300));
        // The divisor is one less than the range, so both ends can occur: 0 gives 0.0 and 999999
        // gives 1.0.
        effect->records[0].floating.value = next(1000000) / 999999.0;
        effect->records[1].enumeration.valueIndex = static_cast<int32_t>(next(3));

        YXMLItem saved("settings");
        YPluginStoreContext save{1, &saved};
        adapter.Store(save);
        YMemoryStream compressed;
        // The tree goes through its compressed form and back, so that form must keep the root name
        // and every setting compared below.
        saved.WriteCompressed(compressed, "utf-8");
        compressed.Seek(0, YSeekFromStart);
        YXMLItem restored;
        restored.ReadCompressed(compressed);
        ASSERT_EQ(Ascii(restored.GetName()), "settings");

        TestEffect otherEffect;
        // The second effect starts from values of its own, so the settings compared below have to
        // arrive through the tree and not through shared records.
        otherEffect.records = {FloatRecord("gain", 0.5), EnumRecord("mode", 0)};
        otherEffect.PublishRecords();
        StateAdapter other;
        other.effect = &otherEffect;
        EXPECT_TRUE(other.LoadState(restored));

        EXPECT_EQ(other.requestedChannelMode, adapter.requestedChannelMode);
        EXPECT_EQ(other.bypass, adapter.bypass);
        EXPECT_EQ(other.controllersEnabled, adapter.controllersEnabled);
        EXPECT_EQ(other.noteControllersEnabled, adapter.noteControllersEnabled);
        EXPECT_EQ(other.maxLFOBlockSize, adapter.maxLFOBlockSize);
        EXPECT_EQ(other.presetSwitchTrigger.enabled, adapter.presetSwitchTrigger.enabled);
        EXPECT_EQ(other.presetSwitchTrigger.controller, adapter.presetSwitchTrigger.controller);
        EXPECT_EQ(other.presetSwitchTrigger.channel, adapter.presetSwitchTrigger.channel);
        EXPECT_EQ(other.activePresetsEdit, adapter.activePresetsEdit);
        EXPECT_EQ(other.currentActivePreset, adapter.currentActivePreset);
        EXPECT_EQ(other.presetManager.currentPresetIndex, adapter.presetManager.currentPresetIndex);
        // Twelve significant digits.
        EXPECT_NEAR(otherEffect.records[0].floating.value, effect->records[0].floating.value,
                    1e-12);
        EXPECT_EQ(otherEffect.records[1].enumeration.valueIndex,
                  effect->records[1].enumeration.valueIndex);
        other.effect = nullptr;
    }
}

// Hooked saves: values change while the tree is written, and another thread tries the locks
// as the audio thread does.
std::atomic<int> g_failedTries{0};
// These counters are shared with the hook, whose lambda captures nothing, and are raised on the
// thread it starts.
std::atomic<int> g_tries{0};

TEST_F(AdapterState, ASaveWritesWhatItTookUnderTheLockWhileBlocksRun)
{
    // The hook cannot capture the fixture, so the effect reaches it through a static pointer, set
    // anew on each run.
    static TestEffect* hooked = nullptr;
    hooked = effect;
    g_failedTries = 0;
    g_tries = 0;
    // The hook runs in the middle of a save, after the values were taken and before the text is
    // finished. Whatever it changes must therefore not show up in that text.
    YAudioEffectPluginToAudioPluginAdapter::saveSerialisationHook =
        [](YAudioEffectPluginToAudioPluginAdapter& saving)
    {
        std::thread audio(
            [&]
            {
                for (int block = 0; block < 1000; ++block)
                {
                    for (YLock* lock : {&saving.locks.SetUpLock(), &saving.locks.ProcessingLock()})
                    {
                        ++g_tries;
                        // A try that fails here is a block the audio thread would have had to
                        // skip, so saving must hold neither of these two locks while it writes the
                        // tree.
                        if (lock->Acquire(0) == 0)
                            lock->Release();
                        else
                            ++g_failedTries;
                    }
                }
                // An automation step of a block, after the values were taken.
                hooked->records[0].floating.value = 0.875;
            });
        // The save goes on when the thread has finished, so all its tries and the changed value
        // fall inside the save.
        audio.join();
    };
    const std::string text = Save();
    // The hook is static and would run in later saves too, with a pointer to an effect that is
    // deleted by then.
    YAudioEffectPluginToAudioPluginAdapter::saveSerialisationHook = nullptr;

    // A thousand blocks with two locks each make 2000 tries, which proves that the hook ran, and
    // ran once.
    EXPECT_EQ(g_tries.load(), 2000);
    EXPECT_EQ(g_failedTries.load(), 0);
    // The text holds the value from before the automation step, while the effect itself keeps the
    // new one.
    EXPECT_NE(text.find("parametergain=\"0.25\""), std::string::npos) << text;
    EXPECT_EQ(effect->records[0].floating.value, 0.875);
}

TEST_F(AdapterState, AFailedLoadIsReportedAndTheOtherPartsStillLoad)
{
    // The effect fails: no set-up, reported.
    effect->throwOn = "StoreExtraSettings";
    EXPECT_FALSE(
        Load("<settings Bypass=\"1\"><ActivePreset CurrentActivePreset=\"2\"/></settings>"));
    EXPECT_EQ(adapter.setUps, 0);
    EXPECT_TRUE(adapter.bypass) << "what was read before the failure stays";
    // The way out through the exception has to release the locks as well, or audio processing
    // would stay shut out after a failed load.
    EXPECT_EQ(LocksFreeElsewhere(adapter.locks), (std::vector<bool>{true, true, true}));

    // A damaged multiparameter: the active presets and the preset index still load.
    effect->throwOn.clear();
    adapter.failMultiParameters = true;
    // A multiparameter that throws does not count as a failed load: the call answers true, the
    // parts stored after it are read, and the one set-up takes place.
    EXPECT_TRUE(Load("<settings CurrentPresetIndex=\"8\"><ActivePreset CurrentActivePreset=\"2\"/>"
                     "</settings>"));
    EXPECT_EQ(adapter.currentActivePreset, 2);
    EXPECT_EQ(adapter.presetManager.currentPresetIndex, 8);
    EXPECT_EQ(adapter.setUps, 1);

    // No tree at all.
    YPluginStoreContext nothing{0, nullptr};
    // A null tree is not dereferenced; the store merely notes its failure.
    adapter.Store(nothing);
    EXPECT_TRUE(adapter.lastStoreFailed);
}

// A host saves or loads on one thread while the instance stores its state on another (the
// slot switch of the update thread): each thread is told of its own store's outcome.
TEST_F(AdapterState, EachThreadIsToldTheOutcomeOfItsOwnStore)
{
    const struct
    {
        const char* what;
        bool mineFails;
    } cases[] = {{"mine succeeds, the other fails", false},
                 {"mine fails, the other succeeds", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        YXMLItem tree("settings");
        YPluginStoreContext good{1, &tree};
        // A context without a tree is the simplest way to make a store fail.
        YPluginStoreContext bad{1, nullptr};
        adapter.Store(c.mineFails ? bad : good);
        // The other thread stores after this one and is joined before the check. With one flag
        // shared by both threads, its opposite outcome would overwrite the result looked at below.
        std::thread([&] { adapter.Store(c.mineFails ? good : bad); }).join();
        EXPECT_EQ(adapter.lastStoreFailed, c.mineFails);
    }
}

// Active presets: the list file in a user data folder of the test's own.
class ActivePresets : public AdapterState
{
protected:
    void SetUp() override
    {
        AdapterState::SetUp();
        // The name is the first part of the file names, as in Testpresets.active and
        // Testpresets.xml.
        adapter.name = "Test";
    }
    void WriteList(const std::string& content)
    {
        folder.Write("home/.local/share/Korvanta/Testpresets.active", content);
    }
    // The hex text of the zlib data of a settings document, as the list stores it.
    static std::string Data(const std::string& settings)
    {
        YXMLItem tree;
        YMemoryStream in;
        in.Write(settings.data(), static_cast<int32_t>(settings.size()));
        in.Seek(0, YSeekFromStart);
        tree.ReadFromStream(in);
        YMemoryStream out;
        // The compressed bytes pass through this stream and reach the memory stream as hex digits,
        // so the text read back below can stand inside an XML element.
        YHexaStream hex(&out);
        tree.WriteCompressed(hex, "utf-8");
        std::string text(static_cast<size_t>(out.GetSize()), '\0');
        out.Seek(0, YSeekFromStart);
        out.Read(text.data(), static_cast<int32_t>(text.size()));
        return text;
    }
};

TEST_F(ActivePresets, TheListLoadsItsFirstEntryWithoutThePluginWideSettings)
{
    const std::string first =
        Data("<settings Bypass=\"1\" ChannelMode=\"Mono\" parametergain=\"0.75\">"
             "<ActivePreset CurrentActivePreset=\"7\" Edit=\"1\"/></settings>");
    const std::string second = Data("<settings parametergain=\"0.125\"/>");
    // The list's NamePrefix goes before each name, which gives "P A", and "P " for the entry
    // without a name. The element called other is no entry, so two presets remain.
    WriteList("<?xml version=\"1.0\"?><list NamePrefix=\"P \"><preset Name=\"A\">" + first +
              "</preset><other Name=\"X\">00</other><preset>" + second + "</preset></list>");
    // The first entry asks for Mono, Bypass and editing. These starting values show that the mode
    // and bypass are left alone and that editing ends up off.
    adapter.requestedChannelMode = YAudioPlugin::Stereo;
    adapter.activePresetsEdit = true;
    // With true the list's first entry is loaded right after the file is read.
    adapter.LoadActivePresetList(true);

    ASSERT_EQ(adapter.activePresets.Count(), 2);
    EXPECT_EQ(Ascii(adapter.activePresets[0].name), "P A");
    EXPECT_EQ(Ascii(adapter.activePresets[1].name), "P ");
    EXPECT_EQ(effect->records[0].floating.value, 0.75);
    EXPECT_EQ(Ascii(adapter.controllers[0].parameterName), "MultiParameter 1")
        << "a loaded entry prepares the free controllers for the multiparameters";
    EXPECT_FALSE(adapter.controllers[0].IsEnabled());
    EXPECT_EQ(adapter.currentActivePreset, 0) << "the entry loaded, not the one it names";
    EXPECT_FALSE(adapter.activePresetsEdit);
    EXPECT_EQ(adapter.requestedChannelMode, YAudioPlugin::Stereo);
    EXPECT_FALSE(adapter.bypass);
    EXPECT_EQ(adapter.setUps, 1);

    adapter.currentActivePreset = 1;
    // Loads the entry that currentActivePreset points to, so the parameter takes the value of the
    // second one.
    adapter.LoadActivePreset();
    EXPECT_EQ(effect->records[0].floating.value, 0.125);
    EXPECT_EQ(adapter.currentActivePreset, 1);
}

TEST_F(ActivePresets, DamagedOrForeignEntriesLoadNothing)
{
    // A zlib stream that would inflate to 100 MiB of zeros.
    std::vector<unsigned char> zeros(100u << 20, 0);
    // This is the largest size the compressed data could need. The compress2 call below puts the
    // real size in its place, and the loop therefore runs to size and not to the end of the
    // buffer.
    uLongf size = compressBound(static_cast<uLong>(zeros.size()));
    std::vector<unsigned char> bomb(size);
    ASSERT_EQ(compress2(bomb.data(), &size, zeros.data(), static_cast<uLong>(zeros.size()), 9),
              Z_OK);
    std::string bombHex;
    static const char digits[] = "0123456789ABCDEF";
    for (uLongf i = 0; i < size; ++i)
    {
        // The upper four bits come first, so the byte 0xAB becomes the text "AB".
        bombHex += digits[bomb[i] >> 4];
        bombHex += digits[bomb[i] & 15];
    }
    const std::string good = Data("<settings parametergain=\"0.75\"/>");
    // In order: letters that are no hex digits, data cut off halfway, one wrong digit at position
    // 10, the stream that inflates to 100 MiB, and an empty entry.
    const std::string entries[] = {
        "ZZ", good.substr(0, good.size() / 2), good.substr(0, 10) + "G" + good.substr(11), bombHex,
        "",
    };
    std::string list = "<list>";
    for (const std::string& entry : entries)
        list += "<preset Name=\"bad\">" + entry + "</preset>";
    list += "<preset Name=\"good\">" + good + "</preset></list>";
    WriteList(list);
    adapter.LoadActivePresetList(false);
    // Reading the list does not unpack the entries, so the five bad ones keep their places and the
    // good one has index 5.
    ASSERT_EQ(adapter.activePresets.Count(), 6);
    EXPECT_EQ(adapter.setUps, 0) << "no entry loads without load-first";

    // 0 to 4 are the damaged entries, 6 is the first index past the end, and 100 and -1 lie far
    // outside. None of them may change the parameter, the index or the editing switch, or cause a
    // set-up.
    for (int32_t index : {0, 1, 2, 3, 4, 6, 100, -1})
    {
        adapter.currentActivePreset = index;
        adapter.activePresetsEdit = true;
        adapter.LoadActivePreset();
        EXPECT_EQ(effect->records[0].floating.value, 0.25) << index;
        EXPECT_EQ(adapter.setUps, 0) << index;
        EXPECT_EQ(adapter.currentActivePreset, index) << index;
        EXPECT_TRUE(adapter.activePresetsEdit) << index;
    }
    // The good entry still loads after all the failures, so they left nothing behind that blocks a
    // later load.
    adapter.currentActivePreset = 5;
    adapter.LoadActivePreset();
    EXPECT_EQ(effect->records[0].floating.value, 0.75);
}

TEST_F(ActivePresets, WithoutAListNothingLoads)
{
    adapter.currentActivePreset = 4;
    // Asking for the first entry when there is no file sets the index back from 4 to 0 but loads
    // nothing.
    adapter.LoadActivePresetList(true);
    EXPECT_EQ(adapter.activePresets.Count(), 0);
    EXPECT_EQ(adapter.currentActivePreset, 0);
    EXPECT_EQ(adapter.setUps, 0);

    WriteList("<list><preset Name=\"A\">00</preset><broken");
    // The first preset is complete, yet the document breaks off after it, so nothing of it is
    // taken.
    adapter.LoadActivePresetList(false);
    EXPECT_EQ(adapter.activePresets.Count(), 0) << "an unreadable document gives no entry";
}

TEST_F(ActivePresets, ListsAndPresetFilesBeyondTheirSizesOrNotRegularAreNotRead)
{
    // A valid list of the given size: one entry, then spaces.
    const std::string entry =
        "<preset Name=\"A\">" + Data("<settings parametergain=\"0.75\"/>") + "</preset>";
    // The spaces go between the entry and the closing tag, so the document stays valid at exactly
    // the size asked for. That size must not be smaller than head and tail together, because the
    // unsigned subtraction would wrap around to a huge count.
    auto padded = [&](const char* root, size_t size)
    {
        std::string head = std::string("<?xml version=\"1.0\"?><") + root + ">" + entry;
        std::string tail = std::string("</") + root + ">";
        return head + std::string(size - head.size() - tail.size(), ' ') + tail;
    };
    // 4 MiB, that is 4194304 bytes. A list of exactly this size is read, and one byte more is
    // refused.
    const size_t listLimit = size_t{4} << 20;
    WriteList(padded("list", listLimit + 1));
    adapter.LoadActivePresetList(false);
    EXPECT_EQ(adapter.activePresets.Count(), 0);
    WriteList(padded("list", listLimit));
    adapter.LoadActivePresetList(false);
    EXPECT_EQ(adapter.activePresets.Count(), 1);

    const std::string presets = "home/.local/share/Korvanta/Testpresets.xml";
    const YString presetsPath = YFile::FromSystemPath(folder.Path(presets).c_str());
    // One byte above the limit for preset files. The content is otherwise valid, so the size alone
    // keeps the list empty.
    folder.Write(presets, padded("presets", static_cast<size_t>(YPresetFileMaxSize) + 1));
    adapter.LoadPresetFile(presetsPath);
    EXPECT_EQ(adapter.presetList.Count(), 0);

    // The names have to be free before pipes can be made in their place.
    std::filesystem::remove(folder.Path(presets));
    std::filesystem::remove(folder.Path("home/.local/share/Korvanta/Testpresets.active"));
    // Opening a pipe for reading normally blocks until something opens it for writing. A load that
    // did so would never return here, hence the check that both loads come back without waiting.
    TestPipes pipes;
    pipes.Make(folder.Path(presets));
    pipes.Make(folder.Path("home/.local/share/Korvanta/Testpresets.active"));
    // One entry is left from the list that was read above; without this the count below could not
    // show that the pipe gave none.
    adapter.activePresets.FreeStorage();
    EXPECT_TRUE(pipes.ReturnsWithoutWaiting(
        [&]
        {
            adapter.LoadActivePresetList(false);
            adapter.LoadPresetFile(presetsPath);
        }));
    EXPECT_EQ(adapter.activePresets.Count(), 0);
    EXPECT_EQ(adapter.presetList.Count(), 0);

    // The pipe is taken away first, because writing to this path would otherwise go into the pipe
    // and not create a file.
    std::filesystem::remove(folder.Path(presets));
    folder.Write(presets, padded("presets", 1000));
    adapter.LoadPresetFile(presetsPath);
    EXPECT_EQ(adapter.presetList.Count(), 1);
}

// Random settings.

// An automation adapter that records, for each randomisation, the amount and whether the
// instance locks were out of another thread's reach.
class RandomizedAdapter : public YAudioPlugin::AutomationAdapter
{
public:
    // The log is held by reference and must outlive this object.
    RandomizedAdapter(YAudioPlugin* owner, std::vector<std::string>& log, const char* id)
        : AutomationAdapter(owner, 1), log(log), id(id)
    {
    }
    int32_t GetNumParameters() override { return parameterCount; }
    // Formats the amount with six decimals, so 0.5 is logged as "a 0.500000 locked". The word
    // locked needs all three locks to be out of reach; a single free one gives open.
    void Randomize(double amount) override
    {
        const std::vector<bool> free = LocksFreeElsewhere(plugin->locks);
        log.push_back(id + " " + std::to_string(amount) +
                      (free == std::vector<bool>{false, false, false} ? " locked" : " open"));
    }

    std::vector<std::string>& log;
    std::string id;
};

TEST_F(AdapterState, RandomSettingsReachEveryAdapterUnderTheLocks)
{
    std::vector<std::string> log;
    adapter.AddAutomationAdapter(new RandomizedAdapter(&adapter, log, "a"));
    adapter.AddAutomationAdapter(new RandomizedAdapter(&adapter, log, "b"));
    adapter.RebuildParameterIndex();
    // Cleared first, so that finding it set afterwards proves that the call asked for the reset.
    adapter.interpolationReset = false;
    adapter.GenerateRandomSettings(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"a 0.500000 locked", "b 0.500000 locked"}));
    EXPECT_EQ(adapter.setUps, 1);
    EXPECT_EQ(adapter.locksFreeAtSetUp, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(adapter.interpolationReset);
    // The automation adapters refer to the local log, so they are taken out before it goes out of
    // scope.
    adapter.ClearAutomationAdapters();
}

TEST_F(AdapterState, OnlyNamedMultiparametersGetRandomPositions)
{
    // With fixed random states the check that a value moved away from 0.5 gives the same answer in
    // every run.
    YRandomStatesScope scope(99, 1);
    for (int32_t i = 0; i < YAudioEffectPluginToAudioPluginAdapter::MultiParameterCount; ++i)
    {
        adapter.multiParameters[i].valueRecord = FloatRecord("value", 0.5);
        // Even positions get a name and odd ones stay empty, so a skipped multiparameter lies next
        // to a changed one.
        adapter.multiParameters[i].Name = i % 2 == 0 ? YString("Named") : YString();
    }
    adapter.interpolationReset = false;
    adapter.GenerateRandomSettingsForMultiParameters(1.0);
    for (int32_t i = 0; i < YAudioEffectPluginToAudioPluginAdapter::MultiParameterCount; ++i)
    {
        const double value = adapter.multiParameters[i].valueRecord.floating.value;
        if (i % 2 == 0)
            EXPECT_NE(value, 0.5) << i;
        else
            EXPECT_EQ(value, 0.5) << i;
    }
    // One set-up serves all the multiparameters together, not one for each that changed.
    EXPECT_EQ(adapter.setUps, 1);
    EXPECT_TRUE(adapter.interpolationReset);
}

// Mixed presets from the preset manager's file in the user data folder.
class MixedPresets : public AdapterState
{
protected:
    void SetUp() override
    {
        AdapterState::SetUp();
        // The manager reads Mixpresets.xml by this name and hands the finished mix to the adapter,
        // whose LoadPreset records it.
        adapter.presetManager.name = "Mix";
        adapter.presetManager.presetObject = &adapter;
    }
    // The presets are bare, so that mixing them uses a number of random draws that can be counted.
    static std::string Presets(int count)
    {
        std::string presets;
        for (int i = 0; i < count; ++i)
            presets += "<preset/>";
        return presets;
    }
    void WriteFile(const std::string& content)
    {
        folder.Write("home/.local/share/Korvanta/Mixpresets.xml",
                     "<?xml version=\"1.0\"?><presets>" + content + "</presets>");
    }
};

TEST_F(MixedPresets, TheFolderSizeSetsHowManyPresetsAreMixed)
{
    struct Case
    {
        const char* folder; // null: presets in two plain folders
        int count;
        int32_t answer;
        int mixed; // presets mixed into the first
    };
    // For Randomizer the answer is the number of presets in the folder; for Randomizer Multi it is
    // that number squared, so 20 gives 400. In a Randomizer folder one more preset is mixed in
    // just past 8, 27 and 64, and 126 and 300 both give five. A single preset cannot be mixed, so
    // the answer is 0 and nothing loads. Two plain folders of 3 count together as 6.
    const Case cases[] = {
        {"Randomizer", 1, 0, -1},
        {"Randomizer", 2, 2, 1},
        {"Randomizer", 8, 8, 1},
        {"Randomizer", 9, 9, 2},
        {"Randomizer", 27, 27, 2},
        {"Randomizer", 28, 28, 3},
        {"Randomizer", 64, 64, 3},
        {"Randomizer", 65, 65, 4},
        {"Randomizer", 126, 126, 5},
        {"Randomizer", 300, 300, 5},
        {"Randomizer Multi", 1, 0, -1},
        {"Randomizer Multi", 2, 4, 1},
        {"Randomizer Multi", 8, 64, 4},
        {"Randomizer Multi", 20, 400, 8},
        {nullptr, 3, 6, 1},
    };
    for (const Case& c : cases)
    {
        // The folder Other holds five presets that must not be counted, or the answers would be
        // too high.
        if (c.folder != nullptr)
            WriteFile("<Directory Name=\"Other\">" + Presets(5) + "</Directory><Directory Name=\"" +
                      c.folder + "\">" + Presets(c.count) + "</Directory>");
        else
            WriteFile("<Directory Name=\"A\">" + Presets(c.count) +
                      "</Directory><Directory "
                      "Name=\"B\">" +
                      Presets(c.count) + "</Directory>");
        adapter.loadedPresets.clear();
        YRandomStatesScope scope(7, 1);
        EXPECT_EQ(adapter.presetManager.GenerateMixedPreset(), c.answer) << c.folder << c.count;
        if (c.mixed < 0)
        {
            EXPECT_TRUE(adapter.loadedPresets.empty());
            continue;
        }
        ASSERT_EQ(adapter.loadedPresets.size(), 1u);
        // The mix that is loaded carries an ActivePreset element with editing on, although none of
        // the source presets has one.
        EXPECT_NE(adapter.loadedPresets[0].find("<ActivePreset Edit=\"1\"/>"), std::string::npos);
        const bool randomizer = c.folder != nullptr && std::string(c.folder) == "Randomizer";
        // Presets without text, elements or attributes take one draw to be picked and one
        // more to be mixed.
        EXPECT_EQ(DrawsSince(7), (randomizer ? 1 : 0) + 1 + 2 * c.mixed) << c.folder << c.count;
    }
}

TEST_F(MixedPresets, BothFoldersAreChosenAndTheSameStateChoosesAlike)
{
    // The sizes make the answer reveal the folder: three presets in Randomizer Multi give 9, and
    // four in Randomizer give 4.
    WriteFile("<Directory Name=\"Randomizer Multi\"><preset a=\"1\"/><preset a=\"2\"/>"
              "<preset a=\"3\"/></Directory><Directory Name=\"Randomizer\"><preset b=\"1\"/>"
              "<preset b=\"2\"/><preset b=\"3\"/><preset b=\"4\"/></Directory>");
    std::vector<int32_t> answers;
    for (uint32_t seed = 1; seed <= 16; ++seed)
    {
        std::vector<std::string> trees;
        for (int repeat = 0; repeat < 2; ++repeat)
        {
            // The scope is opened inside the repeat, so both runs of a seed start from the same
            // random states and must produce the same tree.
            YRandomStatesScope scope(seed, 1);
            adapter.loadedPresets.clear();
            answers.push_back(adapter.presetManager.GenerateMixedPreset());
            ASSERT_EQ(adapter.loadedPresets.size(), 1u);
            trees.push_back(adapter.loadedPresets[0]);
        }
        EXPECT_EQ(trees[0], trees[1]) << "seed " << seed;
    }
    // Over the sixteen seeds each folder has to be chosen at least once, so a choice that is stuck
    // on one of them fails.
    EXPECT_NE(std::find(answers.begin(), answers.end(), 4), answers.end());
    EXPECT_NE(std::find(answers.begin(), answers.end(), 9), answers.end());
    for (int32_t answer : answers)
        EXPECT_TRUE(answer == 4 || answer == 9) << answer;
}

TEST_F(MixedPresets, ALoadedMixTellsTheGUIThread)
{
    ChangeListener listener;
    adapter.presetManager.changeEvent.AddHandler(&listener, &ChangeListener::OnChange);

    WriteFile("<preset/>");
    EXPECT_EQ(adapter.presetManager.GenerateMixedPreset(), 0);
    // Pending events are run before the count is checked, since an event that was wrongly posted
    // would otherwise still be waiting unseen.
    YEventProcessor::GetGlobal().ProcessPendingEvents();
    EXPECT_EQ(listener.calls, 0) << "nothing was loaded";

    WriteFile("<preset/><preset/>");
    EXPECT_EQ(adapter.presetManager.GenerateMixedPreset(), 2);
    EXPECT_EQ(listener.calls, 0) << "posted, not called";
    YEventProcessor::GetGlobal().ProcessPendingEvents();
    EXPECT_EQ(listener.calls, 1);
    // The event names the adapter as its sender, not the preset manager that owns the event.
    EXPECT_EQ(listener.sender, static_cast<YEventTarget*>(&adapter));
    // The listener is local and the adapter lives on, so the handler is taken off before the
    // listener is destroyed.
    adapter.presetManager.changeEvent.DisconnectTarget(&listener);
}

TEST_F(MixedPresets, SmartRandomSettingsSetUpOnlyWhenPresetsWereMixed)
{
    // No file: nothing changes.
    adapter.interpolationReset = false;
    // Without presets the answer is 0, and the effect's groups are not randomized either.
    EXPECT_EQ(adapter.GenerateRandomSettingsSmart(), 0);
    EXPECT_EQ(adapter.setUps, 0);
    EXPECT_FALSE(adapter.interpolationReset);
    EXPECT_TRUE(effect->log.empty());

    WriteFile("<preset c=\"1\"/><preset c=\"2\"/>");
    EXPECT_EQ(adapter.GenerateRandomSettingsSmart(), 2);
    EXPECT_EQ(adapter.setUps, 1);
    EXPECT_EQ(adapter.locksFreeAtSetUp, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(adapter.interpolationReset);
    // The groups of the effect are randomized once, as part of a mix that succeeded.
    EXPECT_EQ(effect->log, (std::vector<std::string>{"RandomizeGroups"}));

    // A damaged preset ends it quietly.
    WriteFile("<preset compressed=\"1\">ZZ</preset><preset compressed=\"1\">ZZ</preset>");
    adapter.interpolationReset = false;
    // The presets claim compressed content that is no valid hex text. The failure comes back as 0
    // and not as an exception.
    EXPECT_EQ(adapter.GenerateRandomSettingsSmart(), 0);
    // The count is still the one from the successful mix above, so the failed one caused no
    // further set-up.
    EXPECT_EQ(adapter.setUps, 1);
    EXPECT_FALSE(adapter.interpolationReset);
    // All the locks must be free again after the failure, as after a normal return.
    EXPECT_EQ(LocksFreeElsewhere(adapter.locks), (std::vector<bool>{true, true, true}));
}

} // namespace
