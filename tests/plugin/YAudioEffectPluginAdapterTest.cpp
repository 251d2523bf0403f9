#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/YEventProcessor.h"
#include "foundation/YException.h"
#include "foundation/YMemory.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/YPluginCustomParameterAdapters.h"
#include "plugin/YPluginEditorHook.h"
#include "plugin/YPluginHost.h"
#include "plugin/YPluginLocks.h"
#include "services/YWindowsModule.h"
#include "tests/dsp/YAllocationCounter.h"
#include "tests/plugin/AdapterTestEffect.h"
#include "tests/plugin/TestAudioPlugin.h"
#include "tests/plugin/TestLockHeldElsewhere.h"
#include "tests/plugin/YLockWaitCounter.h"
#include "tests/services/TestFolder.h"

namespace
{

// Opens the adapter's protected set-up state to the tests.
class TestAdapter : public YAudioEffectPluginToAudioPluginAdapter
{
public:
    using YAudioEffectPluginToAudioPluginAdapter::effectInputChannels;
    using YAudioEffectPluginToAudioPluginAdapter::processedChannels;
};

std::string Text8(const YString& text)
{
    return Ascii(text);
}

// The adapter's own host parameters between the effect's and the two preset triggers: 14 per
// multiparameter, 5 per MIDI controller and 3 per note controller.
constexpr int32_t AdapterParameters = 4 * 14 + 32 * 5 + 32 * 3;

class EffectAdapter : public TestHome
{
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        AdapterTestEffect::configure = [this](AdapterTestEffect& effect) { Configure(effect); };
    }
    void TearDown() override { AdapterTestEffect::configure = nullptr; }

    // The effect's records unless a test changes them: gain (output gain, -24..24 dB),
    // nothing, mix, hidden, a group switch without a group byte and a last one that ends the
    // group's name.
    virtual void Configure(AdapterTestEffect& effect)
    {
        effect.records.push_back(MakeFloatRecord("Gain", -24, 24, 0));
        effect.records.back().flags |= YPluginParameterRecord::OutputGain;
        effect.records.emplace_back();
        effect.records.push_back(MakeFloatRecord("Mix", 0, 100, 50));
        effect.records.push_back(MakeFloatRecord("Hidden", 0, 1, 0));
        effect.records.back().flags &= ~YPluginParameterRecord::Exposed;
        YPluginParameterRecord group;
        group.type = YPluginParameterType::GroupSwitch;
        group.name = "Filter";
        effect.records.push_back(group);
        effect.records.push_back(MakeFloatRecord("Cutoff", 20, 20000, 1000));
        effect.records.push_back(MakeFloatRecord("Out", 0, 1, 1));
        effect.records.back().flags |= YPluginParameterRecord::EndsGroupName;
        effect.parameters.flags0 |= YPluginParameterBlock::WantsTransport;
        effect.parameters.maxInputBusCount = maxInputBuses;
        effect.parameters.inputBusCount = inputBuses;
        effect.formattedLatency = formattedLatency;
    }

    void Initialize()
    {
        const YSize size{560, 560};
        adapter.Initialize("Test", "Maker", &AdapterTestEffectInterface, &size);
        effect = AdapterTestEffect::lastCreated;
        ASSERT_EQ(adapter.effect, effect);
    }

    int32_t maxInputBuses = 1;
    int32_t inputBuses = 1;
    int32_t formattedLatency = 1024;
    TestAdapter adapter;
    AdapterTestEffect* effect = nullptr;
};

TEST_F(EffectAdapter, InitializeExposesTheEffectsRecordsByOrdinalThenThePresetTriggers)
{
    Initialize();
    EXPECT_EQ(Text8(adapter.name), "Test");
    EXPECT_EQ(Text8(adapter.makerName), "Maker");
    EXPECT_EQ(adapter.defaultEditorSize, (YSize{560, 560}));
    // Ordinals count every record walked, also those that got no adapter.
    struct Expected
    {
        int32_t index;
        const char* name;
        const char* group;
    };
    const Expected expected[] = {
        {0, "Gain", ""}, {2, "Mix", ""}, {5, "Cutoff", "Filter"}, {6, "Out", ""}};
    ASSERT_EQ(adapter.parameterTableCount, 4);
    for (const Expected& e : expected)
    {
        auto* found = dynamic_cast<ParameterBase*>(adapter.parameterTable.Find(e.index));
        ASSERT_NE(found, nullptr) << e.index;
        EXPECT_EQ(Text8(found->name), e.name);
        EXPECT_EQ(Text8(found->thirdNamePart), e.group) << e.name;
        EXPECT_EQ(found->record, &effect->records[e.index]);
        EXPECT_EQ(found->editorSlot, &adapter.parameterPanel);
    }
    for (int32_t missing : {1, 3, 4, 7})
        EXPECT_EQ(adapter.parameterTable.Find(missing), nullptr) << missing;
    // The effect's four, the multiparameters' and controllers', then the preset triggers.
    const int32_t count = adapter.GetParameterCount();
    ASSERT_EQ(count, 4 + AdapterParameters + 2);
    EXPECT_EQ(Text8(adapter.GetParameterName(3)), "Out");
    EXPECT_EQ(Text8(adapter.GetParameterName(4)), "MultiParameter 1");
    EXPECT_EQ(Text8(adapter.GetParameterName(count - 3)), "Note controller 32 MaxValue");
    EXPECT_EQ(Text8(adapter.GetParameterName(count - 2)), "Preset trigger - previous");
    EXPECT_EQ(Text8(adapter.GetParameterName(count - 1)), "Preset trigger - next");
    for (const YPluginParameterRecord& trigger : adapter.presetTriggers)
    {
        EXPECT_FALSE(trigger.HasFlag(YPluginParameterRecord::Randomizable));
        EXPECT_EQ(YGetCustomAdapter(trigger)->record, &trigger);
    }
    // The effect shares the adapter's processing lock and queue state.
    EXPECT_EQ(effect->lock, &adapter.locks.ProcessingLock());
    EXPECT_EQ(effect->parameters.queueState, &adapter.queueState);
    EXPECT_EQ(adapter.queueState.version, 461312u);
    EXPECT_EQ(adapter.queueState.editorMode, &adapter.editorMode);
    EXPECT_TRUE(adapter.transport);
    EXPECT_TRUE(adapter.midiInput);
    EXPECT_EQ(adapter.maxBlockSize, 2147483647);
    EXPECT_EQ(adapter.maxLFOBlockSize, 32);
}

TEST(EffectAdapterCreation, AnEffectThatCannotBeMadeLeavesNoEffectAndNoParameters)
{
    auto noEffect = [](void*, int64_t, YPluginRequestBlock*) -> int64_t { return -1; };
    YAudioEffectPluginToAudioPluginAdapter adapter;
    try
    {
        adapter.Initialize("Test", "Maker", noEffect, nullptr);
        FAIL() << "no failure";
    }
    catch (const YException& e)
    {
        EXPECT_EQ(Ascii(e.GetMessage()), "Error creating plugin.");
    }
    EXPECT_EQ(adapter.effect, nullptr);
    EXPECT_EQ(adapter.effectHost, nullptr);
    EXPECT_EQ(adapter.GetParameterCount(), 0);
}

TEST_F(EffectAdapter, RecordsOfUnknownTypesStopTheBuilder)
{
    for (uint32_t type : {6u, 8u})
    {
        AdapterTestEffect::configure = [type](AdapterTestEffect& e)
        {
            e.records.push_back(MakeFloatRecord("First", 0, 1, 0));
            e.records.push_back(MakeFloatRecord("Bad", 0, 1, 0));
            e.records.back().type = static_cast<YPluginParameterType>(type);
        };
        TestAdapter local;
        EXPECT_THROW(local.Initialize("Test", "Maker", &AdapterTestEffectInterface, nullptr),
                     YException)
            << type;
        EXPECT_EQ(local.parameterTableCount, 1) << "adapters made so far stay";
    }
}

TEST_F(EffectAdapter, ChannelAndBusAnswersKeepTheirLimits)
{
    maxInputBuses = 1;
    inputBuses = 2; // a side chain the effect does not accept
    Initialize();
    EXPECT_EQ(adapter.YAudioPlugin::GetNumInputBuses(), 2);
    EXPECT_EQ(adapter.GetNumInputBuses(), 1);
    // A host that gives no channels still gets one of each.
    adapter.SetChannels(0, 0);
    EXPECT_EQ(adapter.GetNumInputChannels(), 1);
    EXPECT_EQ(adapter.GetNumProcessedChannels(), 1);
    EXPECT_EQ(adapter.GetNumOutputChannels(), 1);
    EXPECT_EQ(adapter.GetNumOutputChannelsAlways(), 1);

    YAudioEffectPluginToAudioPluginAdapter bare;
    EXPECT_EQ(bare.GetNumInputBuses(), bare.YAudioPlugin::GetNumInputBuses());
    EXPECT_FALSE(bare.ApplyOutputGain(2.0));
}

TEST_F(EffectAdapter, OutputGainMovesTheMarkedRecordByTheFactorInDecibels)
{
    Initialize();
    struct Case
    {
        double start;
        double factor;
        bool applied;
        double result;
    };
    const Case cases[] = {
        {0.0, 2.0, true, 20.0 * std::log10(2.0)}, // about 6.0206 dB
        {0.0, 0.5, true, -20.0 * std::log10(2.0)},
        {24.0, 2.0, true, 24.0},    // held at the maximum
        {-20.0, 0.01, true, -24.0}, // and at the minimum
        {3.0, 0.0, false, 3.0},     // no level for a factor of 0
        {3.0, -1.0, false, 3.0},
        {3.0, NAN, false, 3.0},
    };
    YPluginFloatValue& gain = effect->records[0].floating;
    for (const Case& c : cases)
    {
        gain.value = c.start;
        EXPECT_EQ(adapter.ApplyOutputGain(c.factor), c.applied) << c.factor;
        EXPECT_NEAR(gain.value, c.result, 1e-12) << c.start << " x " << c.factor;
    }
    effect->records[0].flags &= ~YPluginParameterRecord::OutputGain;
    EXPECT_FALSE(adapter.ApplyOutputGain(2.0));
}

TEST_F(EffectAdapter, TheEffectsRequestsToItsHostReachTheAdapter)
{
    Initialize();
    ASSERT_EQ(YAudioEffectPluginToAudioPluginAdapter::FromHost(adapter.effectHost), &adapter);
    YPluginRequestBlock block;
    effect->parameters.maxBlockSize = 300;
    YPluginHost::CallPlugin(&effect->host, 7, &block);
    EXPECT_EQ(adapter.maxBlockSize, 300);
    effect->parameters.maxBlockSize = 0;
    YPluginHost::CallPlugin(&effect->host, 7, &block);
    EXPECT_EQ(adapter.maxBlockSize, 1);

    // Without a dynamic part a rebuild changes nothing; with one the temporary adapters of
    // the further records are made again.
    YPluginParameterRecord extra = MakeFloatRecord("Extra", 0, 1, 0);
    effect->parameters.dynamicRecords.Add(&extra);
    YPluginHost::CallPlugin(&effect->host, 5, &block);
    EXPECT_EQ(adapter.GetAutomationAdapters().Count(), 4 + AdapterParameters + 2);
    effect->parameters.flags0 |= YPluginParameterBlock::HasDynamicPart;
    adapter.dynamicParameterList = true;
    YPluginHost::CallPlugin(&effect->host, 4, &block); // drops the temporary ones (none yet)
    YPluginHost::CallPlugin(&effect->host, 5, &block);
    int32_t temporary = 0;
    for (YAudioPlugin::AutomationAdapter* a : adapter.GetAutomationAdapters())
        temporary += a->temporary ? 1 : 0;
    EXPECT_EQ(temporary, 1);
    EXPECT_EQ(adapter.GetAutomationAdapters().Count(), 4 + AdapterParameters + 3)
        << "the record array's adapters stay";
    EXPECT_EQ(adapter.parameterTableCount, 5);
    auto* made = dynamic_cast<ParameterBase*>(adapter.parameterTable.Find(7));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->record, &extra);
    YPluginHost::CallPlugin(&effect->host, 4, &block);
    EXPECT_EQ(adapter.parameterTable.Find(7), nullptr);
    EXPECT_EQ(adapter.parameterTableCount, 4);
    temporary = 0;
    for (YAudioPlugin::AutomationAdapter* a : adapter.GetAutomationAdapters())
        temporary += a->temporary ? 1 : 0;
    EXPECT_EQ(temporary, 0);
    effect->parameters.dynamicRecords.FreeStorage();
    adapter.ClearAutomationAdapters();
}

TEST_F(EffectAdapter, SetUpSizesTheDelaysFromTheLatencyOfTheNewFormat)
{
    // The effect answers 1024 until it has a format, 300 after.
    formattedLatency = 300;
    Initialize();
    RecordingHostAdapter host;
    adapter.hostAdapter = &host;
    adapter.requestedChannelMode = YAudioPlugin::Left;
    adapter.SetHostSampleRate(48000);
    adapter.editorShown = true;
    effect->log.clear();
    adapter.InitProcessing();
    const std::vector<std::string> expected = {"SetProcessingFormat 1 48000 locked",
                                               "UpdateProcessing", "CommitParameterValues"};
    EXPECT_EQ(effect->log, expected);
    EXPECT_EQ(adapter.GetProcessingLatency(), 300);
    EXPECT_EQ(host.latencies, std::vector<int32_t>{300}) << "the host hears the new latency";
    // The editor's part of the set-up follows on the GUI thread.
    YEventProcessor::GetGlobal().ProcessPendingEvents();
    EXPECT_EQ(effect->log.back(), "HandleRequest107");
    adapter.hostAdapter = nullptr;

    // In the Left mode the right channel passes by the effect through a delay as long as the
    // effect's latency: an impulse comes out 300 samples later.
    std::vector<float> left(128, 0.0f), right(128, 0.0f), outLeft(128), outRight(128);
    right[0] = 1.0f;
    std::vector<float> heard;
    for (int32_t block = 0; block < 4; ++block)
    {
        float* in[8] = {left.data(), right.data()};
        float* out[8] = {outLeft.data(), outRight.data()};
        adapter.ProcessAudio(in, out, 128, true);
        heard.insert(heard.end(), outRight.begin(), outRight.end());
        right[0] = 0.0f;
    }
    int32_t at = -1;
    for (int32_t i = 0; i < static_cast<int32_t>(heard.size()); ++i)
    {
        if (heard[i] > 0.5f)
            at = i;
    }
    EXPECT_EQ(at, 300);
}

// The effect shares the plug-in object's processing lock. Within a block, which holds it, the
// effect is spared trying it again; a call from outside a block, here while another thread
// holds the lock and after this thread has run blocks, still has the effect try it, and so
// meet it held.
TEST_F(EffectAdapter, OnlyTheBlockThatHoldsTheLockSparesTheEffectItsTry)
{
    Initialize();
    adapter.InitProcessing();
    ASSERT_EQ(effect->lock, &adapter.locks.ProcessingLock());
    effect->tryLock = true;
    effect->quiet = true;
    std::vector<float> left(64, 0.25f), right(64, -0.5f), outLeft(64, 1.0f), outRight(64, 1.0f);
    float* in[8] = {left.data(), right.data()};
    float* out[8] = {outLeft.data(), outRight.data()};
    for (int32_t block = 0; block < 3; ++block)
        adapter.ProcessAudio(in, out, 64, true);
    EXPECT_EQ(effect->lockedBlocks, 3);
    EXPECT_EQ(effect->refusedBlocks, 0);
    EXPECT_FLOAT_EQ(outRight[63], -0.5f);
    {
        TestLockHeldElsewhere other(
            [&] { return std::make_unique<YSynchronizerLocker>(adapter.locks.ProcessingLock()); });
        adapter.Process(in, out, 64);
        EXPECT_TRUE(other.StillHeld());
    }
    EXPECT_EQ(effect->lockedBlocks, 3);
    EXPECT_EQ(effect->refusedBlocks, 1);
    EXPECT_TRUE(std::all_of(outRight.begin(), outRight.end(), [](float x) { return x == 0.0f; }));
    // From outside a block with the lock free, the effect's own try takes it.
    adapter.Process(in, out, 64);
    EXPECT_EQ(effect->refusedBlocks, 1);
    EXPECT_FLOAT_EQ(outRight[63], -0.5f);
}

TEST_F(EffectAdapter, PresetTriggersStepOncePerRisingCrossing)
{
    // Three presets in the manager's file; loading them only moves the index here.
    folder.Write("home/.local/share/Korvanta/Testpresets.xml",
                 "<?xml version=\"1.0\" encoding=\"utf-8\"?><Testpresets>"
                 "<preset name=\"a\"/><Directory Name=\"d\"><preset name=\"c\"/></Directory>"
                 "<preset name=\"b\"/></Testpresets>");
    Initialize();
    ASSERT_EQ(YGetPluginEditorHook(), nullptr);
    struct Step
    {
        int32_t trigger;
        double value;
        int32_t index;
    };
    // 0 -> 1 -> 1 -> 0 -> 1 on "next" fires twice; "previous" wraps below the first preset.
    const Step steps[] = {{1, 1.0, 1}, {1, 1.0, 1}, {1, 0.0, 1}, {1, 0.7, 2},
                          {1, 0.2, 2}, {1, 0.9, 0}, {0, 1.0, 2}, {0, 0.6, 2}};
    for (const Step& s : steps)
    {
        adapter.presetTriggers[s.trigger].floating.value = s.value;
        adapter.PrepareForProcessingOnce(nullptr, nullptr, 64);
        // The audio thread only leaves the step; the idle call loads the preset.
        adapter.ProcessUpdate();
        EXPECT_EQ(adapter.presetManager.currentPresetIndex, s.index) << s.trigger << " " << s.value;
        EXPECT_EQ(adapter.pendingPresetStep.load(), 0);
    }
}

TEST_F(EffectAdapter, SubBlocksFollowTheLFOBlockSizeOnlyWhileARampRuns)
{
    Initialize();
    struct Case
    {
        int32_t maxBlock;
        bool ramp;
        int32_t subBlock;
    };
    const Case cases[] = {{4096, false, 4096}, {4096, true, 32}, {16, true, 16}};
    YAudioEffectPluginMultiParameter& m = adapter.multiParameters[2];
    m.Mode = YMultiParameterModeSwitch;
    m.valueRecord.floating.value = 1.0; // the button state of a rising ramp
    m.rampPosition = 1.0;               // and of a switch at rest at the top
    for (const Case& c : cases)
    {
        adapter.maxBlockSize = c.maxBlock;
        m.rampStarted = c.ramp;
        adapter.PrepareBlockProcessing(nullptr, nullptr, 64, true);
        EXPECT_EQ(adapter.rampRunning, c.ramp);
        EXPECT_EQ(adapter.subBlockSize, c.subBlock);
        EXPECT_EQ(adapter.lfoBlockSize, 32);
    }
}

TEST_F(EffectAdapter, RampsMoveBySwitchTimeAndNeverWaitForTheGlobalLock)
{
    Initialize();
    YAudioEffectPluginMultiParameter& m = adapter.multiParameters[0];
    m.sampleRate = 1000;
    m.switchTimeRecord.floating.value = 1.0; // one second: 1000 samples from end to end
    struct Step
    {
        int32_t samples;
        double position;
        bool running;
    };
    m.Mode = YMultiParameterModeSwitch;
    m.rampStarted = true;
    auto run = [&](const std::vector<Step>& steps)
    {
        for (const Step& s : steps)
        {
            adapter.AdvanceMultiParameterRamp(m, s.samples);
            EXPECT_NEAR(m.rampPosition, s.position, 1e-12);
            EXPECT_EQ(m.rampStarted, s.running);
        }
    };
    run({{500, 0.5, true}, {400, 0.9, true}, {400, 1.0, false}});
    // A trigger rises, turns at the top and stops at the bottom.
    m.Mode = YMultiParameterModeTrigger;
    m.rampStarted = true;
    m.rampPosition = 0.0;
    m.rampDirection = 1.0;
    run({{800, 0.8, true}, {400, 1.0, true}, {600, 0.4, true}, {600, 0.0, false}});

    // While another thread holds the global plug-in lock the step is skipped, not waited for.
    m.Mode = YMultiParameterModeSwitch;
    m.rampStarted = true;
    m.rampPosition = 0.2;
    m.rampDirection = 1.0;
    TestLockHeldElsewhere holder([] { return YSynchronizerLocker(YGlobalPluginLock()); });
    {
        YLockWaitCounter waits;
        YSynchronizerLocker processing(adapter.locks.ProcessingLock());
        adapter.AdvanceMultiParameterRamp(m, 100);
        EXPECT_EQ(waits.Count(), 1) << "only the processing lock of this test waits";
    }
    EXPECT_DOUBLE_EQ(m.rampPosition, 0.2);
    holder.Release();
    adapter.AdvanceMultiParameterRamp(m, 100);
    EXPECT_NEAR(m.rampPosition, 0.3, 1e-12);
}

// A meter that records what the processing feeds it.
class RecordingMeter : public YPluginLevelMeter
{
public:
    void SetChannelCount(int32_t count) override { channels = count; }
    void SetSampleRate(double rate, YPluginLevelMeter* const*) override { this->rate = rate; }
    void ResetLevels() override { ++resets; }
    void FeedLevel(int32_t channel, double level, int32_t) override
    {
        levels.push_back({channel, level});
    }
    void FeedSamples(int32_t channel, const float* samples, int32_t count) override
    {
        float peak = 0;
        for (int32_t i = 0; i < count; ++i)
            peak = std::max(peak, std::fabs(samples[i]));
        levels.push_back({channel, peak});
    }
    void UpdateDisplay() override { ++displays; }
    void Relayout() override {}

    int32_t channels = 0;
    double rate = 0;
    int32_t resets = 0;
    int32_t displays = 0;
    std::vector<std::pair<int32_t, double>> levels;
};

struct NullHook : YPluginEditorHook
{
    void InvalidateDisplay(YObject*) override {}
};

TEST_F(EffectAdapter, MetersShowAWindowOfEightChannelsAndAreFedOnlyWhileTheEditorLives)
{
    maxInputBuses = 2;
    inputBuses = 2;
    Initialize();
    NullHook hook;
    YObject windows;
    YObject display;
    YSetPluginEditorHook(&hook);
    YWindowsInstance.store(&windows);
    RecordingMeter meters[4];
    for (int32_t i = 0; i < 4; ++i)
        adapter.meters[i] = &meters[i];
    adapter.meterDisplay = &display;

    adapter.meterFirstChannel = 5;
    adapter.processedChannels = 10;
    adapter.InitProcessingActivePresets();
    EXPECT_EQ(adapter.meterChannelTotal, 10);
    EXPECT_EQ(adapter.meterFirstChannel.Load(), 2);
    EXPECT_EQ(adapter.meterShownChannels, 8);
    EXPECT_EQ(meters[0].channels, 8);
    EXPECT_EQ(meters[0].rate, adapter.sampleRate);
    EXPECT_EQ(meters[3].resets, 1);

    // Two input channels, the first shown one being channel 2: a window of channels 2 to 9.
    adapter.meterFirstChannel = 0;
    adapter.effectInputChannels = 2;
    std::vector<float> a(16, 0.1f), b(16, 0.2f), side(16, 0.5f);
    a[0] = -0.9f;
    float* inputs[16] = {a.data(), b.data()};
    adapter.SetChannels(2, 2); // no side chain from the host: the side meter shows silence
    adapter.PrepareForProcessing(inputs, 16);
    const std::vector<std::pair<int32_t, double>> in = {{0, 0.9f}, {1, 0.2f}};
    EXPECT_EQ(meters[0].levels, in);
    const std::vector<std::pair<int32_t, double>> silent = {{0, 0.0}, {1, 0.0}};
    EXPECT_EQ(meters[1].levels, silent);

    adapter.hasGainReduction = true;
    adapter.queueState.factors[1] = 0.5;
    float* outputs[8] = {a.data(), b.data()};
    adapter.FinishProcessing(outputs, 16);
    EXPECT_EQ(meters[2].levels, in);
    const std::vector<std::pair<int32_t, double>> reduction = {{0, 1.0}, {1, 0.5}};
    EXPECT_EQ(meters[3].levels, reduction);
    adapter.FinishBlockProcessing(nullptr, nullptr, 16, true);
    EXPECT_EQ(meters[2].displays, 1);
    EXPECT_EQ(adapter.queueState.factors[1], 1.0);

    // Once the editor contents are gone nothing is fed and the factors stay.
    adapter.DestroyEditorContents();
    EXPECT_EQ(adapter.meters[0], nullptr);
    adapter.queueState.factors[1] = 0.5;
    adapter.PrepareForProcessing(inputs, 16);
    adapter.FinishProcessing(outputs, 16);
    adapter.FinishBlockProcessing(nullptr, nullptr, 16, true);
    EXPECT_EQ(meters[0].levels.size(), 2u);
    EXPECT_EQ(meters[2].displays, 1);
    EXPECT_EQ(adapter.queueState.factors[1], 0.5);
    YSetPluginEditorHook(nullptr);
    YWindowsInstance.store(nullptr);
}

// A window that counts its deletions and the thread they ran on.
struct CountedWindow : YObject
{
    ~CountedWindow() override
    {
        ++deleted;
        onGUIThread = onGUIThread && YIsGUIThread();
    }
    static inline int deleted = 0;
    static inline bool onGUIThread = true;
};

TEST_F(EffectAdapter, ClosingTheEditorDeletesOwnedWindowsOnTheGUIThread)
{
    Initialize();
    CountedWindow::deleted = 0;
    CountedWindow::onGUIThread = true;
    CountedWindow notOwned;
    adapter.multiParameterEditors[0] = {new CountedWindow(), true};
    adapter.multiParameterEditors[3] = {&notOwned, false};
    adapter.controllerEditor = {new CountedWindow(), true};
    adapter.multiParameterEditorReferences[0] = &notOwned;
    adapter.SetEditorOpen(true);
    EXPECT_EQ(adapter.queueState.editorOpen, 1);
    adapter.SetEditorOpen(false);
    EXPECT_EQ(adapter.queueState.editorOpen, 0);
    EXPECT_EQ(CountedWindow::deleted, 2);
    for (int32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(adapter.multiParameterEditors[i].window, nullptr);
        EXPECT_EQ(adapter.multiParameterEditorReferences[i], nullptr);
    }
    EXPECT_EQ(adapter.controllerEditor.window, nullptr);

    // From another thread (a host restoring state) the windows wait for the GUI thread.
    YSetGUIThread();
    adapter.multiParameterEditors[1] = {new CountedWindow(), true};
    std::thread([&] { adapter.SetEditorOpen(false); }).join();
    EXPECT_EQ(adapter.multiParameterEditors[1].window, nullptr);
    EXPECT_EQ(CountedWindow::deleted, 2);
    YEventProcessor::GetGlobal().ProcessPendingEvents();
    EXPECT_EQ(CountedWindow::deleted, 3);
    EXPECT_TRUE(CountedWindow::onGUIThread);
    YClearGUIThread();
}

// A host may drop the plug-in when memory has run out: the adapter's destruction, which
// gathers its windows in lists, must not throw out of the destructor and end the host.
TEST(EffectAdapterDestruction, EndsWithoutThrowingWhenNoMemoryIsLeft)
{
    struct Case
    {
        const char* name;
        bool queued; // the window waits in the GUI thread's queue instead of being open
    };
    for (const Case& c : {Case{"an open window", false}, Case{"a queued window", true}})
    {
        SCOPED_TRACE(c.name);
        YSetGUIThread();
        CountedWindow::deleted = 0;
        auto adapter = std::make_unique<YAudioEffectPluginToAudioPluginAdapter>();
        auto* window = new CountedWindow();
        adapter->controllerEditor = {window, true};
        if (c.queued)
        {
            // Closed from another thread, the window waits for the GUI thread.
            std::thread([&] { adapter->SetEditorOpen(false); }).join();
            ASSERT_EQ(adapter->controllerEditor.window, nullptr);
        }
        const YAllocationFailureHook previous =
            YSetAllocationFailureHook([](uint64_t) { return true; });
        adapter.reset();
        YSetAllocationFailureHook(previous);
        // A queued window needs no memory to go; an open one that could not be gathered is
        // left, and never deleted twice.
        if (c.queued)
        {
            EXPECT_EQ(CountedWindow::deleted, 1);
        }
        EXPECT_LE(CountedWindow::deleted, 1);
        if (CountedWindow::deleted == 0)
            delete window;
        YEventProcessor::GetGlobal().ProcessPendingEvents();
        YClearGUIThread();
    }
}

// Custom adapters over the adapter's own records.
TEST(CustomParameterAdapter, NotifiesItsCreatorAndOnlyQueuesEditorUpdatesForListeners)
{
    YAudioEffectPluginToAudioPluginAdapter plugin;
    YPluginParameterRecord record = MakeFloatRecord("Own", 0, 10, 5);
    YPluginParameterRecord twin = MakeFloatRecord("Own", 0, 10, 5);
    auto* custom = plugin.CreateCustomParameterAdapter(record, YString(), 9);
    auto& adapter = dynamic_cast<ParameterBaseCustom&>(*custom);
    EXPECT_EQ(YGetCustomAdapter(record), &adapter);
    plugin.RebuildParameterIndex();

    struct Listener : YEventTarget
    {
        void OnValue(const YOnNotifyParams& p)
        {
            ++calls;
            sender = p.sender;
        }
        void OnChange(const YOnNotifyParams&) {}
        int calls = 0;
        YObject* sender = nullptr;
    } listener;
    adapter.valueCallback.AddHandler(&listener, &Listener::OnValue);

    adapter.SetParameter(0, 0.25, false);
    EXPECT_EQ(record.floating.value, 2.5);
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(listener.sender, &adapter);
    EXPECT_FALSE(plugin.HasPendingEditorUpdates()) << "nobody listens to the change event";
    adapter.changeEvent.AddHandler(&listener, &Listener::OnChange);
    adapter.SetParameter(0, 0.5, true);
    EXPECT_EQ(record.floating.value, 5.0);
    EXPECT_EQ(listener.calls, 2) << "the value callback runs also when quiet";
    EXPECT_FALSE(plugin.HasPendingEditorUpdates());
    adapter.SetParameter(0, 0.75, false);
    EXPECT_TRUE(plugin.HasPendingEditorUpdates());
    EXPECT_TRUE(adapter.IsRandomizable());
    record.flags &= ~YPluginParameterRecord::Randomizable;
    EXPECT_FALSE(adapter.IsRandomizable());

    // Texts and parsing are those of an effect's float adapter over an equal record.
    ParameterFloatT<ParameterBase> effectAdapter;
    effectAdapter.record = &twin;
    twin.floating.value = record.floating.value;
    for (double v : {0.0, 0.3, 1.0})
        EXPECT_EQ(Ascii(adapter.GetParameterValueNameFrom01(0, v)),
                  Ascii(effectAdapter.GetParameterValueNameFrom01(0, v)));
    EXPECT_EQ(adapter.ParseParameterValueName(0, "4"),
              effectAdapter.ParseParameterValueName(0, "4"));
    plugin.ClearAutomationAdapters();
}

struct CountedValue : YObject
{
    ~CountedValue() override { ++deleted; }
    static inline int deleted = 0;
};

TEST(CustomParameterAdapter, DeletesAnOwnedUserValueOnceWhenReplacedOrDestroyed)
{
    using Counted = CountedValue;
    Counted::deleted = 0;
    {
        ParameterFloatT<ParameterBaseCustom> adapter;
        adapter.SetUserValue(ParameterBaseCustom::OwnedUserValue,
                             reinterpret_cast<uint64_t>(static_cast<YObject*>(new Counted())));
        adapter.SetUserValue(ParameterBaseCustom::PlainUserValue, 3);
        EXPECT_EQ(Counted::deleted, 1);
        adapter.SetUserValue(ParameterBaseCustom::OwnedUserValue,
                             reinterpret_cast<uint64_t>(static_cast<YObject*>(new Counted())));
    }
    EXPECT_EQ(Counted::deleted, 2);
}

TEST_F(EffectAdapter, TheAudioThreadNeitherAllocatesNorWaitsWhileTheGUIWorks)
{
    Initialize();
    adapter.maximumBlockLength = 512;
    adapter.InitProcessing();
    adapter.multiParameters[1].Mode = YMultiParameterModeTrigger;
    adapter.multiParameters[1].rampStarted = true;
    std::vector<float> left(512, 0.25f), right(512, -0.5f), outLeft(512), outRight(512);
    float* in[8] = {left.data(), right.data()};
    float* out[8] = {outLeft.data(), outRight.data()};
    // Set-up reserved the host's largest block: even the first block allocates nothing.
    effect->quiet = true;
    std::atomic<bool> done{false};
    // Another thread automates the effect and holds the global plug-in lock now and then.
    std::thread other(
        [&]
        {
            int k = 0;
            while (!done)
            {
                adapter.SetParameter(0, (k++ % 10) / 10.0, false);
                YSynchronizerLocker held(YGlobalPluginLock());
                std::this_thread::yield();
            }
        });
    {
        YThreadAllocationCounter allocations;
        YLockWaitCounter waits;
        const int32_t lengths[] = {512, 100, 37, 1, 256};
        for (int32_t block = 0; block < 50; ++block)
        {
            adapter.presetTriggers[1].floating.value = block % 2; // no presets file: no step
            adapter.ProcessAudio(in, out, lengths[block % 5], true);
        }
        EXPECT_EQ(allocations.Count(), 0);
        EXPECT_EQ(waits.Count(), 0);
    }
    done = true;
    other.join();
    EXPECT_GT(effect->processCalls, 50);
    EXPECT_FLOAT_EQ(outRight[0], -0.5f);
}

} // namespace

namespace
{

TEST_F(EffectAdapter, PresetNamesAndLoadingAPresetTellTheHostEveryValue)
{
    Initialize();
    struct Case
    {
        const char* name; // null: no attribute
        bool found;
        const char* text;
    };
    const Case cases[] = {
        {nullptr, false, "kept"}, {"", true, "Unnamed preset"}, {"Warm", true, "Warm"}};
    for (const Case& c : cases)
    {
        YXMLItem preset("preset");
        if (c.name != nullptr)
            preset.SetAttribute("name", YString::FromLiteral(c.name));
        YString text("kept");
        EXPECT_EQ(adapter.GetPresetName(preset, text), c.found);
        EXPECT_EQ(Ascii(text), c.text);
    }
    RecordingHostAdapter host;
    adapter.hostAdapter = &host;
    YXMLItem preset("preset");
    EXPECT_TRUE(adapter.LoadPreset(preset));
    const size_t count = static_cast<size_t>(adapter.GetParameterCount());
    ASSERT_EQ(host.automation.size(), count);
    EXPECT_EQ(host.automation.back().first, static_cast<int32_t>(count) - 1);
    // A preset the effect cannot load is not reported as loaded.
    effect->failLoading = true;
    EXPECT_FALSE(adapter.LoadPreset(preset));
    effect->failLoading = false;
    adapter.hostAdapter = nullptr;
}

} // namespace
