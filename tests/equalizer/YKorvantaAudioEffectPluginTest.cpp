#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <mutex>
#include <numbers>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "equalizer/YEqualizerAudioEffectPlugin.h"
#include "equalizer/YKorvantaAudioEffectPlugin.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YException.h"
#include "plugin/YAudioPluginAdapter.h"
#include "plugin/YPluginInterface.h"
#include "plugin/YPluginLocks.h"
#include "services/YXMLItem.h"
#include "tests/dsp/YAllocationCounter.h"
#include "tests/foundation/ConcurrencySupport.h"
#include "tests/foundation/TestStrings.h"
#include "tests/plugin/YLockWaitCounter.h"
#include "tests/services/TestDocuments.h"
#include "tests/services/TestFolder.h"

namespace
{

class TestShell : public YKorvantaAudioEffectPlugin
{
public:
    // The update thread makes virtual calls on this object: it stops before this part goes.
    ~TestShell() override { StopAutomationUpdateRequests(); }
    using YKorvantaAudioEffectPlugin::ExistingUpsampler;
};

// The shell around the product's effect, as the plug-in factory makes it.
class ProductShell : public TestHome
{
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        const YSize size{560, 560};
        shell.Initialize("Vellumbra", "Korvanta", &YEqualizerAudioEffectPluginInterface, &size);
        equalizer = dynamic_cast<YEqualizerAudioEffectPlugin*>(shell.effect);
        ASSERT_NE(equalizer, nullptr);
        shell.SetHostSampleRate(44100);
        shell.SetChannels(2, 2);
        shell.maximumBlockLength = Block;
    }

    void SetMode(int32_t mode)
    {
        equalizer->records[YEqualizerAudioEffectPlugin::Mode].enumeration.valueIndex = mode;
    }

    // The minimum-phase flags of the upsamplers in use, and whether they all agree.
    bool MinimumPhase()
    {
        YUpsampler* first = shell.ExistingUpsampler(0);
        EXPECT_NE(first, nullptr);
        for (int32_t slot = 1; slot < 2; ++slot)
            EXPECT_EQ(shell.ExistingUpsampler(slot)->iirEnabled, first->iirEnabled);
        return first->iirEnabled;
    }

    // The RMS of the right output once the effect's delay has passed, over a 1 kHz sine of
    // RMS 0.5 / sqrt(2) on both inputs.
    double SteadyOutputRMS(int32_t blocks)
    {
        double sum = 0;
        int32_t counted = 0;
        for (int32_t b = 0; b < blocks; ++b)
        {
            for (int32_t i = 0; i < Block; ++i)
            {
                const double t = (static_cast<double>(b) * Block + i) / 44100.0;
                left[i] = right[i] =
                    static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 1000 * t));
            }
            float* in[8] = {left.data(), right.data()};
            float* out[8] = {outLeft.data(), outRight.data()};
            shell.ProcessAudio(in, out, Block, true);
            if (b >= blocks - 4)
            {
                for (float v : outRight)
                    sum += static_cast<double>(v) * v;
                counted += Block;
            }
        }
        return std::sqrt(sum / counted);
    }

    static constexpr int32_t Block = 2048;
    std::vector<float> left = std::vector<float>(Block);
    std::vector<float> right = std::vector<float>(Block);
    std::vector<float> outLeft = std::vector<float>(Block);
    std::vector<float> outRight = std::vector<float>(Block);
    TestShell shell;
    YEqualizerAudioEffectPlugin* equalizer = nullptr;
};

TEST_F(ProductShell, TheFactoryPathMakesAWorkingPlugInAndAFailedOneHasNoEffect)
{
    EXPECT_EQ(Ascii(shell.name), "Vellumbra");
    // The three exposed records, the bands and the two preset triggers.
    const int32_t count = shell.GetParameterCount();
    ASSERT_GT(count, 5);
    EXPECT_EQ(Ascii(shell.GetParameterName(count - 1)), "Preset trigger - next");
    EXPECT_EQ(equalizer->lock, &shell.locks.ProcessingLock());

    shell.InitProcessing();
    // A flat equalizer passes the sine at its level once its delay has passed.
    const double rms = SteadyOutputRMS(24);
    EXPECT_NEAR(20 * std::log10(rms / (0.5 / std::sqrt(2.0))), 0.0, 0.1);

    TestShell failed;
    auto none = [](void*, int64_t, YPluginRequestBlock*) -> int64_t { return -1; };
    EXPECT_NO_THROW(failed.Initialize("Vellumbra", "Korvanta", none, nullptr));
    EXPECT_EQ(failed.effect, nullptr);
}

TEST_F(ProductShell, UpsamplingSettingsReachTheEqualizerAndThePlugIn)
{
    struct Case
    {
        bool highQuality;
        int32_t setting;
        int32_t equalizerFactor;
        int32_t pluginFactor;
    };
    const Case cases[] = {{true, 4, 1, 4}, {false, 4, 4, 4}, {false, 1, 1, 1}, {true, 2, 1, 2}};
    for (const Case& c : cases)
    {
        shell.linearPhaseUpsampling = c.highQuality;
        shell.upsamplingSetting = c.setting;
        shell.UpdateUpsamplingFactor();
        EXPECT_EQ(equalizer->equalizer.upsamplingFactor, c.equalizerFactor) << c.setting;
        EXPECT_EQ(shell.GetUpsamplingFactor(), c.pluginFactor) << c.setting;
        EXPECT_EQ(shell.ExistingUpsampler(0)->highQuality, c.highQuality)
            << "a new quality reaches the upsamplers also with an unchanged factor";
    }
}

TEST_F(ProductShell, MinimumPhaseFiltersFollowEveryModeChangeAndKeepTheLevel)
{
    shell.linearPhaseUpsampling = false;
    shell.upsamplingSetting = 2;
    const double input = 0.5 / std::sqrt(2.0);
    auto levelDb = [&] { return 20 * std::log10(SteadyOutputRMS(14) / input); };

    // Normal, chosen through the upsampling settings.
    SetMode(0);
    shell.UpdateUpsamplingFactor();
    EXPECT_TRUE(MinimumPhase());
    EXPECT_NEAR(levelDb(), 0.0, 0.5);

    // Linear-phase brings its own anti-aliasing.
    SetMode(1);
    shell.UpdateUpsamplingFactor();
    EXPECT_FALSE(MinimumPhase());
    EXPECT_NEAR(levelDb(), 0.0, 0.5);

    // Back to Normal by a new set-up, as after loading settings: the filters come back.
    SetMode(0);
    shell.InitProcessing();
    EXPECT_TRUE(MinimumPhase());
    EXPECT_NEAR(levelDb(), 0.0, 0.5);

    // The FFT mode chosen in the editor reaches the effect on the audio thread; the next idle
    // call brings the filters along.
    SetMode(1);
    shell.InitProcessing();
    SetMode(2);
    equalizer->parameters.MarkProcessingUpdatePending();
    SteadyOutputRMS(1);
    ASSERT_EQ(equalizer->equalizer.mode, 2);
    EXPECT_FALSE(MinimumPhase());
    shell.ProcessUpdate();
    EXPECT_TRUE(MinimumPhase());
    EXPECT_NEAR(levelDb(), 0.0, 0.5);
}

// The audio thread's set-up takes over new modes while the idle calls run on their own
// thread: each call reads the mode the set-up stores, and the last brings the filters along.
TEST_F(ProductShell, IdleCallsFollowTheModesTheAudioThreadTakesOver)
{
    shell.linearPhaseUpsampling = false;
    shell.upsamplingSetting = 2;
    SetMode(1);
    shell.InitProcessing();
    ASSERT_FALSE(MinimumPhase());
    std::atomic<bool> done{false};
    std::thread audio(
        [&]
        {
            for (int32_t i = 0; i < 12; ++i)
            {
                SetMode(i % 2 == 0 ? 2 : 1);
                equalizer->parameters.MarkProcessingUpdatePending();
                SteadyOutputRMS(1);
            }
            SetMode(2);
            equalizer->parameters.MarkProcessingUpdatePending();
            // A block that meets the idle call holding the locks leaves the change to the
            // next block, as a host's next block would take it.
            for (int32_t b = 0; b < 1000 && equalizer->equalizer.LoadMode() != 2; ++b)
                SteadyOutputRMS(1);
            done = true;
        });
    while (!done)
        shell.ProcessUpdate();
    audio.join();
    ASSERT_EQ(equalizer->equalizer.mode, 2);
    shell.ProcessUpdate();
    EXPECT_TRUE(MinimumPhase());
}

TEST_F(ProductShell, UpsamplingChangesWaitForTheRunningBlock)
{
    shell.linearPhaseUpsampling = false;
    shell.upsamplingSetting = 2;
    SetMode(1);
    shell.UpdateUpsamplingFactor();
    ASSERT_FALSE(MinimumPhase());
    SetMode(0);
    std::atomic<int> stage{0};
    std::thread block(
        [&]
        {
            YSynchronizerLocker held(shell.locks.ProcessingLock());
            stage = 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // Nothing moved the filters under the running block.
            EXPECT_FALSE(shell.ExistingUpsampler(0)->iirEnabled);
            stage = 2;
        });
    while (stage == 0)
        std::this_thread::yield();
    shell.UpdateUpsamplingFactor();
    EXPECT_EQ(stage, 2);
    EXPECT_TRUE(MinimumPhase());
    block.join();
}

// Loud channels near the float limit, finite, in the modes that take the pair to mid and side
// and back. The output is finite and is what the same signal scaled down by a power of two
// gives, scaled up again: the scaling is exact throughout, so the two agree bit for bit. Only
// the filters' denormal offset (1e-15, lost in the rounding of either signal) is not scaled:
// it is all the effect's delay lets out at first.
TEST_F(ProductShell, LoudFiniteChannelsPassTheMidSideModesFiniteAndUnchangedInShape)
{
    constexpr int32_t Blocks = 20;
    const float down = std::ldexp(1.0f, -64), up = std::ldexp(1.0f, 64);
    // Both channels of each sample lie between 0.6 and 0.9 of the largest float, of one sign
    // (a loud mid) or of opposite signs (a loud side).
    std::vector<float> loudLeft(Blocks * Block), loudRight(Blocks * Block);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> loud(0.6f * FLT_MAX, 0.9f * FLT_MAX);
    for (int32_t i = 0; i < Blocks * Block; ++i)
    {
        const float sign = (i / 7) % 2 ? 1.0f : -1.0f;
        loudLeft[i] = loud(random);
        loudRight[i] = sign * loud(random);
    }
    auto run = [&](float scale, std::vector<float>& outL, std::vector<float>& outR)
    {
        shell.InitProcessing();
        outL.assign(Blocks * Block, 0.0f);
        outR.assign(Blocks * Block, 0.0f);
        for (int32_t b = 0; b < Blocks; ++b)
        {
            for (int32_t i = 0; i < Block; ++i)
            {
                left[i] = loudLeft[b * Block + i] * scale;
                right[i] = loudRight[b * Block + i] * scale;
            }
            float* in[8] = {left.data(), right.data()};
            float* out[8] = {outL.data() + b * Block, outR.data() + b * Block};
            shell.ProcessAudio(in, out, Block, true);
        }
    };
    SetMode(0);
    for (int32_t mode : {YAudioPlugin::Mono, YAudioPlugin::Stereo, YAudioPlugin::MonoStereo})
    {
        SCOPED_TRACE(mode);
        shell.requestedChannelMode = mode;
        std::vector<float> loudL, loudR, quietL, quietR;
        run(1.0f, loudL, loudR);
        run(down, quietL, quietR);
        int32_t loudOut = 0;
        for (int32_t i = 0; i < Blocks * Block; ++i)
        {
            ASSERT_TRUE(std::isfinite(loudL[i]) && std::isfinite(loudR[i])) << i;
            for (auto [l, q] : {std::pair{loudL[i], quietL[i]}, std::pair{loudR[i], quietR[i]}})
            {
                if (std::fabs(q) < 1)
                    ASSERT_LT(std::fabs(l), 1e-6f) << i;
                else
                    ASSERT_EQ(l, q * up) << i;
            }
            loudOut += std::fabs(loudL[i]) > 0.1f * FLT_MAX ? 1 : 0;
        }
        // Past the effect's delay the loud signal came out, not the silence of a bad block.
        EXPECT_GT(loudOut, Block);
    }
}

TEST_F(ProductShell, TheChannelModeCaptionShowsTheShortName)
{
    const char* names[] = {"L+R", "L", "R", "M", "S", "M+S", "L+R-", "7.1"};
    for (int32_t mode = 0; mode < 8; ++mode)
        EXPECT_EQ(Ascii(YKorvantaAudioEffectPlugin::GetChannelModeShortName(mode)), names[mode]);
    shell.hasChannelModeMenuItem = true;
    shell.channelModeMenuChoice = 6;
    shell.ApplyChannelModeMenu();
    EXPECT_EQ(shell.requestedChannelMode, 6);
    EXPECT_EQ(Ascii(shell.channelModeCaption), "L+R-");
    // The same mode again keeps the caption's text as it is, whatever its case.
    shell.channelModeCaption = YString("l+r-");
    shell.ApplyChannelModeMenu();
    EXPECT_EQ(Ascii(shell.channelModeCaption), "l+r-");
    shell.channelModeMenuChoice = -1;
    shell.ApplyChannelModeMenu();
    EXPECT_EQ(shell.requestedChannelMode, 6);
}

TEST_F(ProductShell, TheAudioThreadNeitherAllocatesNorWaits)
{
    shell.InitProcessing();
    SteadyOutputRMS(2);
    YThreadAllocationCounter allocations;
    YLockWaitCounter waits;
    SteadyOutputRMS(3);
    EXPECT_EQ(allocations.Count(), 0);
    EXPECT_EQ(waits.Count(), 0);
}

// The settings slots, the saved state, program changes and the morph.

// The product's effect, except that it refuses settings that carry a "refuse" attribute, as it
// would refuse damaged ones.
class RefusingEqualizer : public YEqualizerAudioEffectPlugin
{
public:
    bool LoadSettings(YXMLItem* node) override
    {
        if (node != nullptr && node->HasAttribute("refuse"))
            throw YException("Refused.");
        return YEqualizerAudioEffectPlugin::LoadSettings(node);
    }
};

int64_t RefusingEqualizerInterface(void* instance, int64_t request, YPluginRequestBlock* block)
{
    return YRunPluginInterface(
        "RefusingEqualizerInterface", []() -> YPlugin* { return new RefusingEqualizer(); },
        instance, request, block);
}

// Counts the live instance's settings loads and stores.
class CountingShell : public YKorvantaAudioEffectPlugin
{
public:
    // The update thread stores the live settings through the override below: it stops before
    // this part goes.
    ~CountingShell() override { StopAutomationUpdateRequests(); }
    void StoreSettings(YPluginStoreContext& context) override
    {
        (context.saving != 0 ? stores : loads).fetch_add(1);
        YKorvantaAudioEffectPlugin::StoreSettings(context);
    }

    std::atomic<int32_t> loads{0};
    std::atomic<int32_t> stores{0};
};

// A host that records the automation it is sent.
class AutomationHost : public YAudioPluginAdapter
{
public:
    void SendAutomation(int32_t index, double value) override
    {
        std::lock_guard lock(mutex);
        automation.emplace_back(index, value);
    }
    void BeginEdit(int32_t) override {}
    void EndEdit(int32_t) override {}
    void SendBypassAutomation(bool) override {}
    void GenerateMIDIEvent(int32_t, const uint8_t*) override {}
    void ReportLatency(int32_t) override {}
    bool ChangeEditorSize(const YSize&) override { return false; }

    std::vector<std::pair<int32_t, double>> Take()
    {
        std::lock_guard lock(mutex);
        return std::exchange(automation, {});
    }

    std::mutex mutex;
    std::vector<std::pair<int32_t, double>> automation;
};

class FakeEditor : public YShellEditorHooks
{
public:
    void RefreshSlotSelector() override
    {
        ++refreshes;
        if (selected != nullptr)
            shown = *selected;
        thread = std::this_thread::get_id();
    }
    void UpdateEditor() override { ++updates; }
    void EditorClosed() override {}

    int32_t refreshes = 0;
    int32_t updates = 0;
    // What the selector would show, and the thread it was told on.
    const int32_t* selected = nullptr;
    int32_t shown = -1;
    std::thread::id thread;
};

// The morph dialog: runs the test's body while its window would show, ends with the body's
// result and answers the question.
class FakeMorphDialog : public YMorphDialog
{
public:
    void ShowMorph(YKorvantaAudioEffectPlugin::ABCDMorph& morph,
                   std::function<void(int32_t)> then) override
    {
        ++runs;
        const int32_t result = body ? body(morph) : 2;
        if (failShow)
            throw YException("No window.");
        if (keep)
            kept = std::move(then);
        else
            then(result);
    }
    void AskQuestion(const YString& text, std::function<void(bool)> then) override
    {
        questions.push_back(Ascii(text));
        if (failAsk)
            throw YException("No box.");
        then(answer);
    }

    std::function<int32_t(YKorvantaAudioEffectPlugin::ABCDMorph&)> body;
    bool answer = false;
    // The window fails to show, or the question; or the window stays open, its continuation
    // kept.
    bool failShow = false;
    bool failAsk = false;
    bool keep = false;
    std::function<void(int32_t)> kept;
    int32_t runs = 0;
    std::vector<std::string> questions;
};

std::string Document(const YXMLItem& tree)
{
    return Written(tree, false);
}

// A slot's settings as text, whatever the slot item is called.
std::string SettingsText(const YXMLItem& slot)
{
    YXMLItem copy;
    copy.Assign(slot);
    copy.SetName("settings");
    return Document(copy);
}

// A shell around the product's effect with a recording host, its slots filled with settings
// told apart by one band gain.
class ShellSlots : public TestHome
{
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        const YSize size{560, 560};
        shell.Initialize("Vellumbra", "Korvanta", &RefusingEqualizerInterface, &size);
        ASSERT_NE(shell.effect, nullptr);
        shell.SetHostSampleRate(44100);
        shell.SetChannels(2, 2);
        shell.hostAdapter = &host;
        gain = shell.FindParameterByID("Equalizer band 3 - Gain 3");
        type = shell.FindParameterByID("Equalizer band 1 - Type 1");
        outputGain = shell.FindParameterByID("Gain");
        ASSERT_GE(gain, 0);
        ASSERT_GE(type, 0);
        ASSERT_GE(outputGain, 0);
    }
    void TearDown() override
    {
        shell.hostAdapter = nullptr;
        shell.editorHooks = nullptr;
        shell.morphDialog = nullptr;
    }

    // Slot s gets the live settings with the band gain at values[s]; the live settings end as
    // the current slot's.
    void FillSlots(const std::vector<double>& values)
    {
        for (size_t s = 0; s < values.size(); ++s)
        {
            shell.SetParameter(gain, values[s], false);
            YXMLItem stored;
            YPluginStoreContext context{1, &stored};
            shell.StoreSettings(context);
            shell.settingsSlots[s].Assign(stored);
        }
        if (static_cast<size_t>(shell.currentSlot) < values.size())
            shell.SetParameter(gain, values[shell.currentSlot], false);
        host.Take();
        shell.loads = shell.stores = 0;
    }

    std::string Save()
    {
        YXMLItem tree("settings");
        YPluginStoreContext context{1, &tree};
        shell.Store(context);
        EXPECT_FALSE(shell.lastStoreFailed);
        return Document(tree);
    }

    std::vector<double> AllParameters()
    {
        std::vector<double> values;
        for (int32_t i = 0; i < shell.GetParameterCount(); ++i)
            values.push_back(shell.GetParameter(i));
        return values;
    }

    // The parameters as they were, give or take what storing settings as text rounds (a Q
    // keeps 6 decimals).
    void ExpectParameters(const std::vector<double>& expected, int32_t slot)
    {
        const std::vector<double> values = AllParameters();
        ASSERT_EQ(values.size(), expected.size());
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(values[i], expected[i], 1e-6) << "slot " << slot << ", parameter " << i;
    }

    std::string LiveSettings()
    {
        YXMLItem live;
        YPluginStoreContext context{1, &live};
        shell.StoreSettings(context);
        return SettingsText(live);
    }

    int32_t CurrentSlot()
    {
        YSynchronizerLocker held(shell.SlotLock());
        return shell.currentSlot;
    }

    CountingShell shell;
    AutomationHost host;
    int32_t gain = -1;
    int32_t type = -1;
    int32_t outputGain = -1;
};

TEST_F(ShellSlots, StartsWithEightEqualSlotsOnTheFirstAndItsOwnDefaults)
{
    const std::string first = SettingsText(shell.settingsSlots[0]);
    EXPECT_NE(first.find("Graph"), std::string::npos) << "the effect's settings are stored";
    for (const YXMLItem& slot : shell.settingsSlots)
        EXPECT_EQ(SettingsText(slot), first);
    EXPECT_EQ(shell.currentSlot, 0);
    EXPECT_EQ(shell.requestedSlot, 0);
    EXPECT_EQ(shell.previousSlot, -1);

    EXPECT_EQ(shell.editorMode, YKorvantaAudioEffectPlugin::DefaultEditorMode);
    EXPECT_EQ(shell.upsamplingSetting, 1);
    EXPECT_TRUE(shell.upsamplingValue.Set01(1.0));
    EXPECT_EQ(shell.upsamplingSetting, 4);
    EXPECT_EQ(Ascii(shell.upsamplingValue.GetDisplayText()), "4x");
    EXPECT_TRUE(shell.upsamplingValue.Set01(0.0));
    EXPECT_EQ(shell.upsamplingSetting, 1);

    // The update request thread runs without an editor: it carries out a program change.
    shell.slotSelectorShown = true;
    shell.ProcessProgramChange(0, 0, 0, 3);
    EXPECT_TRUE(WaitUntil([&] { return CurrentSlot() == 3; }));
}

TEST_F(ShellSlots, AHandWrittenStateRestoresTheShellKeysAndTheSlotsItNames)
{
    shell.linearPhaseUpsampling = false;
    // The effect's part of a state, as a fresh instance writes it, with the shell's keys
    // written by hand.
    YXMLItem state("settings");
    {
        YXMLItem effectPart;
        YPluginStoreContext context{1, &effectPart};
        CountingShell other;
        other.Initialize("Vellumbra", "Korvanta", &RefusingEqualizerInterface, nullptr);
        other.YAudioEffectPluginToAudioPluginAdapter::Store(context);
        state.Assign(effectPart);
    }
    state.SetName("settings");
    state.SetAttribute("upsampling", "3");
    state.SetAttribute("AGC", "1");
    state.SetAttribute("PresetIndex", "9");
    for (int32_t slot = 0; slot <= 6; ++slot)
    {
        if (slot == 5)
            continue;
        YXMLItem& item =
            *state.AddSubItem(YString::FromAnsi(("Preset" + std::to_string(slot)).c_str()));
        item.Assign(shell.settingsSlots[0]);
        item.SetName(YString::FromAnsi(("Preset" + std::to_string(slot)).c_str()));
        item.SetIntAttribute("mark", slot);
    }
    const std::string slot5 = SettingsText(shell.settingsSlots[5]);

    YPluginStoreContext context{0, &state};
    shell.Store(context);
    EXPECT_FALSE(shell.lastStoreFailed);
    EXPECT_EQ(shell.upsamplingSetting, 3);
    EXPECT_EQ(shell.GetUpsamplingFactor(), 3);
    EXPECT_TRUE(shell.linearPhaseUpsampling) << "an absent \"hqupsampling\" means on";
    EXPECT_TRUE(shell.automaticGain);
    EXPECT_EQ(shell.currentSlot, 7);
    EXPECT_EQ(shell.requestedSlot, 7);
    for (int32_t slot : {0, 1, 2, 3, 4, 6})
        EXPECT_EQ(Ascii(shell.settingsSlots[slot].GetAttribute("mark", "")), std::to_string(slot));
    EXPECT_EQ(SettingsText(shell.settingsSlots[5]), slot5);

    // Numbers out of range are clamped, text that is no number reads as 0.
    struct Case
    {
        const char* upsampling;
        const char* presetIndex;
        int32_t factor;
        int32_t slot;
    };
    const Case cases[] = {{"9", "-4", 4, 0}, {"x", "99999999999", 1, 7}, {"2", "3", 2, 3}};
    for (const Case& c : cases)
    {
        state.SetAttribute("upsampling", YString::FromAnsi(c.upsampling));
        state.SetAttribute("PresetIndex", YString::FromAnsi(c.presetIndex));
        shell.Store(context);
        EXPECT_EQ(shell.upsamplingSetting, c.factor) << c.upsampling;
        EXPECT_EQ(shell.currentSlot, c.slot) << c.presetIndex;
    }
}

TEST_F(ShellSlots, TheSavedStateHoldsEveryOtherSlotAndRoundTrips)
{
    FillSlots({0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8});
    shell.SelectSlot(2);
    ASSERT_EQ(shell.currentSlot, 2);
    shell.upsamplingSetting = 2;
    shell.linearPhaseUpsampling = false;
    shell.automaticGain = true;
    shell.UpdateUpsamplingFactor();

    const std::string saved = Save();
    YXMLItem tree;
    ASSERT_TRUE(ReadDocument(tree, saved));
    EXPECT_EQ(Ascii(tree.GetAttribute("PresetIndex", "")), "2");
    EXPECT_EQ(Ascii(tree.GetAttribute("upsampling", "")), "2");
    EXPECT_EQ(Ascii(tree.GetAttribute("hqupsampling", "")), "0");
    EXPECT_EQ(Ascii(tree.GetAttribute("AGC", "")), "1");
    for (int32_t slot = 0; slot < 8; ++slot)
    {
        const YXMLItem* item =
            tree.FindSubItem(YString::FromAnsi(("Preset" + std::to_string(slot)).c_str()));
        if (slot == 2)
            EXPECT_EQ(item, nullptr) << "the current slot is the live settings";
        else if (item == nullptr)
            ADD_FAILURE() << "no sub item for slot " << slot;
        else
            EXPECT_EQ(SettingsText(*item), SettingsText(shell.settingsSlots[slot]));
    }

    CountingShell other;
    other.Initialize("Vellumbra", "Korvanta", &RefusingEqualizerInterface, nullptr);
    YPluginStoreContext load{0, &tree};
    other.Store(load);
    EXPECT_FALSE(other.lastStoreFailed);
    EXPECT_EQ(other.currentSlot, 2);
    YXMLItem again("settings");
    YPluginStoreContext store{1, &again};
    other.Store(store);
    EXPECT_EQ(Document(again), saved);

    // A state the adapter refuses changes none of the shell's part.
    YXMLItem refused;
    ASSERT_TRUE(ReadDocument(refused, saved));
    refused.SetAttribute("refuse", "1");
    refused.SetAttribute("PresetIndex", "6");
    refused.SetAttribute("upsampling", "4");
    refused.SetAttribute("AGC", "0");
    refused.FindSubItem("Preset0")->SetAttribute("mark", "new");
    std::vector<std::string> slots;
    for (const YXMLItem& slot : shell.settingsSlots)
        slots.push_back(SettingsText(slot));
    YPluginStoreContext refusedLoad{0, &refused};
    shell.Store(refusedLoad);
    EXPECT_TRUE(shell.lastStoreFailed);
    EXPECT_EQ(shell.currentSlot, 2);
    EXPECT_EQ(shell.upsamplingSetting, 2);
    EXPECT_TRUE(shell.automaticGain);
    for (int32_t slot = 0; slot < 8; ++slot)
        EXPECT_EQ(SettingsText(shell.settingsSlots[slot]), slots[slot]) << slot;
    EXPECT_EQ(Save(), saved);
}

// The selector writes the slot it asks for, then its switch waits for the slot lock while a
// host's state call on another thread holds it: a save leaves the choice standing, a load
// replaces it with the state's own slot.
TEST_F(ShellSlots, AStateCallBeforeTheSelectorsSwitchKeepsOrReplacesItsChoice)
{
    FillSlots({0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8});
    shell.SelectSlot(2);
    YXMLItem onC;
    ASSERT_TRUE(ReadDocument(onC, Save()));
    const struct
    {
        bool save;
        int32_t current;
    } cases[] = {{true, 5}, {false, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.save ? "save" : "load");
        shell.SelectSlot(0);
        ASSERT_EQ(shell.currentSlot, 0);
        shell.requestedSlot = 5;
        if (c.save)
            Save();
        else
        {
            YXMLItem state;
            state.Assign(onC);
            YPluginStoreContext load{0, &state};
            shell.Store(load);
            ASSERT_FALSE(shell.lastStoreFailed);
        }
        shell.OnChangePreset();
        EXPECT_EQ(shell.currentSlot, c.current);
        EXPECT_EQ(shell.requestedSlot, c.current);
        EXPECT_NEAR(shell.GetParameter(gain), 0.1 * (c.current + 1), 1e-6);
    }
}

TEST_F(ShellSlots, EachSlotKeepsWhatWasLiveInIt)
{
    shell.SetParameter(gain, 0.3, false);
    shell.SelectSlot(1);
    EXPECT_EQ(shell.previousSlot, 0);
    shell.SetParameter(gain, 0.8, false);
    host.Take();
    shell.SelectSlot(0);
    EXPECT_EQ(shell.currentSlot, 0);
    EXPECT_EQ(shell.previousSlot, 1);
    EXPECT_NEAR(shell.GetParameter(gain), 0.3, 1e-6);
    EXPECT_EQ(static_cast<int32_t>(host.Take().size()), shell.GetNumParameters())
        << "the host hears of every parameter";
    shell.SelectSlot(1);
    EXPECT_NEAR(shell.GetParameter(gain), 0.8, 1e-6);
    host.Take();

    // The slot that is current already: nothing stored, loaded or sent.
    shell.loads = shell.stores = 0;
    const std::string live = LiveSettings();
    shell.stores = 0;
    shell.SelectSlot(1);
    shell.OnChangePreset();
    EXPECT_EQ(shell.loads, 0);
    EXPECT_EQ(shell.stores, 0);
    EXPECT_TRUE(host.Take().empty());
    EXPECT_EQ(LiveSettings(), live);

    // A slot that does not load: the slot stays, and so do the live settings and the others.
    shell.settingsSlots[4].SetAttribute("refuse", "1");
    std::vector<std::string> slots;
    for (const YXMLItem& slot : shell.settingsSlots)
        slots.push_back(SettingsText(slot));
    shell.SelectSlot(4);
    EXPECT_EQ(shell.currentSlot, 1);
    EXPECT_EQ(shell.requestedSlot, 1);
    EXPECT_EQ(shell.previousSlot, 0);
    EXPECT_EQ(LiveSettings(), live);
    EXPECT_TRUE(host.Take().empty());
    for (int32_t slot = 0; slot < 8; ++slot)
        EXPECT_EQ(SettingsText(shell.settingsSlots[slot]), slots[slot]) << slot;
}

TEST_F(ShellSlots, TheABButtonGoesBackToThePreviousSlotOrToB)
{
    FakeEditor editor;
    shell.editorHooks = &editor;
    const int32_t expected[] = {1, 0, 1, 0};
    for (int32_t slot : expected)
    {
        shell.OnABButton();
        EXPECT_EQ(shell.currentSlot, slot);
        EXPECT_EQ(shell.requestedSlot, slot);
    }
    EXPECT_EQ(editor.refreshes, 4);
    shell.SelectSlot(6);
    shell.OnABButton();
    EXPECT_EQ(shell.currentSlot, 0);
}

TEST_F(ShellSlots, AProgramChangeSelectsItsSlotOnlyWhileTheSelectorIsShown)
{
    struct Case
    {
        uint8_t program;
        bool editorOpen;
        int32_t slot;
    };
    const Case cases[] = {{10, true, 2}, {10, false, 0}, {8, true, 0}, {127, true, 7}};
    for (const Case& c : cases)
    {
        shell.slotSelectorShown = false;
        shell.SelectSlot(0);
        shell.slotSelectorShown = c.editorOpen;
        shell.ProcessProgramChange(0, 0, 0, c.program);
        if (c.slot != 0)
            EXPECT_TRUE(WaitUntil([&] { return CurrentSlot() == c.slot; })) << int(c.program);
        else
        {
            // Two periods of the update request thread.
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            EXPECT_EQ(CurrentSlot(), 0) << int(c.program);
        }
    }

    // A switch that a program change made reaches the selector on the thread that runs the
    // posted events, the GUI thread.
    FakeEditor editor;
    editor.selected = &shell.requestedSlot;
    shell.editorHooks = &editor;
    shell.slotSelectorShown = true;
    shell.ProcessProgramChange(0, 0, 0, 1);
    ASSERT_TRUE(WaitUntil([&] { return CurrentSlot() == 1; }));
    EXPECT_TRUE(WaitUntil(
        [&]
        {
            YEventProcessor::GetGlobal().ProcessPendingEvents();
            return editor.shown == 1;
        }));
    EXPECT_EQ(editor.thread, std::this_thread::get_id());
}

TEST_F(ShellSlots, TheAudioThreadOnlyRecordsAProgramChange)
{
    shell.slotSelectorShown = true;
    std::atomic<int32_t> stage{0};
    std::thread gui(
        [&]
        {
            YSynchronizerLocker held(shell.SlotLock());
            stage = 1;
            while (stage == 1)
                std::this_thread::yield();
        });
    while (stage == 0)
        std::this_thread::yield();
    {
        YThreadAllocationCounter allocations;
        YLockWaitCounter waits;
        shell.ProcessProgramChange(0, 0, 0, 5);
        EXPECT_EQ(allocations.Count(), 0);
        EXPECT_EQ(waits.Count(), 0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(shell.currentSlot, 0) << "the slots are busy";
    stage = 2;
    gui.join();
    EXPECT_TRUE(WaitUntil([&] { return CurrentSlot() == 5; }));

    // While the morph dialog is open the slots stay.
    FakeMorphDialog dialog;
    shell.morphDialog = &dialog;
    dialog.body = [&](YKorvantaAudioEffectPlugin::ABCDMorph&)
    {
        shell.ProcessProgramChange(0, 0, 0, 2);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        EXPECT_EQ(CurrentSlot(), 5);
        return 2;
    };
    shell.OnPresetMorph();
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_TRUE(WaitUntil([&] { return CurrentSlot() == 2; }));
}

TEST_F(ShellSlots, ProgramChangesSwitchesAndStateCallsNeverTearASlot)
{
    std::vector<double> gains;
    for (int32_t slot = 0; slot < 8; ++slot)
        gains.push_back(slot / 8.0);
    FillSlots(gains);
    std::set<std::string> written;
    for (const YXMLItem& slot : shell.settingsSlots)
        written.insert(SettingsText(slot));
    ASSERT_EQ(written.size(), 8u);

    shell.slotSelectorShown = true;
    std::atomic<bool> failed{false};
    std::thread audio(
        [&]
        {
            for (int32_t i = 0; i < 1000; ++i)
            {
                shell.ProcessProgramChange(0, 0, 0, static_cast<uint8_t>(i * 37 % 128));
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
        });
    std::thread gui(
        [&]
        {
            for (int32_t i = 0; i < 20; ++i)
                shell.SelectSlot(i * 3 % 8);
        });
    std::thread hostThread(
        [&]
        {
            for (int32_t i = 0; i < 10; ++i)
            {
                YXMLItem tree("settings");
                YPluginStoreContext save{1, &tree};
                shell.Store(save);
                YXMLItem parsed;
                if (shell.lastStoreFailed || !ReadDocument(parsed, Document(tree)))
                    failed = true;
                YPluginStoreContext load{0, &parsed};
                shell.Store(load);
            }
        });
    audio.join();
    gui.join();
    hostThread.join();
    EXPECT_FALSE(failed);
    YSynchronizerLocker held(shell.SlotLock());
    for (int32_t slot = 0; slot < 8; ++slot)
        EXPECT_EQ(written.count(SettingsText(shell.settingsSlots[slot])), 1u) << slot;
    EXPECT_EQ(written.count(LiveSettings()), 1u);
}

// The user switches slots while the host reads the band parameters from a thread of its own:
// every value the host reads is one a slot holds, never a reset band's or one half loaded.
// The slots differ in a gain and an enable; a stored gain beyond the range reads as the top.
TEST_F(ShellSlots, SlotSwitchesShowTheHostOnlyValuesTheSlotsHold)
{
    const int32_t enable = shell.FindParameterByID("Equalizer band 5 - Enable 5");
    ASSERT_GE(enable, 0);
    FillSlots({0.2, 0.9});
    shell.SelectSlot(1);
    shell.SetParameter(enable, 0.0, false);
    shell.SelectSlot(0);
    YXMLItem* point = shell.settingsSlots[1].FindSubItem("Graph");
    ASSERT_NE(point, nullptr);
    YXMLItem::Iterator points;
    points.Begin(point, "point");
    for (int32_t i = 0; i < 3; ++i)
        point = points.Next();
    ASSERT_NE(point, nullptr) << "the third band";
    point->SetAttribute("y", "100");

    std::vector<int32_t> bandParameters;
    for (int32_t b = 1; b <= YEqualizerBase::BandCount; ++b)
    {
        for (const char* name : {"Enable", "Frequency", "Gain", "Q", "Type", "Harmonics",
                                 "Harmonics semitones"})
        {
            const std::string number = std::to_string(b);
            const int32_t index = shell.FindParameterByID(YString::FromAnsi(
                ("Equalizer band " + number + " - " + name + " " + number).c_str()));
            ASSERT_GE(index, 0) << name << " " << b;
            bandParameters.push_back(index);
        }
    }
    std::vector<std::set<double>> held(bandParameters.size());
    for (const int32_t slot : {1, 0})
    {
        shell.SelectSlot(slot);
        for (size_t k = 0; k < bandParameters.size(); ++k)
            held[k].insert(shell.GetParameter(bandParameters[k]));
    }
    ASSERT_EQ(held[2 * 7 + 2].size(), 2u);
    EXPECT_NEAR(*held[2 * 7 + 2].begin(), 0.2, 1e-9);
    EXPECT_EQ(*held[2 * 7 + 2].rbegin(), 1.0) << "the third gain, limited";
    ASSERT_EQ(held[4 * 7], (std::set<double>{0.0, 1.0})) << "the fifth enable";

    std::atomic<bool> switching{true};
    std::atomic<int32_t> reads{0};
    std::string strayed;
    std::thread hostThread(
        [&]
        {
            while (switching)
            {
                for (size_t k = 0; k < bandParameters.size(); ++k)
                {
                    const double v = shell.GetParameter(bandParameters[k]);
                    if (held[k].count(v) == 0 && strayed.empty())
                        strayed = "parameter " + std::to_string(k) + " read " + std::to_string(v);
                }
                ++reads;
            }
        });
    // Until the host has read often while the slots changed; the deadline only bounds a
    // starved machine.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int32_t i = 0; i < 200 || (reads < 2000 && std::chrono::steady_clock::now() < end); ++i)
        shell.SelectSlot(i % 2);
    switching = false;
    hostThread.join();
    EXPECT_EQ(strayed, "");
    EXPECT_GE(reads, 2000);
}

TEST_F(ShellSlots, TheMorphBlendsTheFourCornersBilinearly)
{
    FillSlots({0.0, 1.0, 0.25, 0.75});
    // A parameter a hair away from every corner, and a stepped one.
    shell.SetParameter(outputGain, 0.5 + 0.000005, false);
    FakeMorphDialog dialog;
    FakeEditor editor;
    shell.morphDialog = &dialog;
    shell.editorHooks = &editor;

    struct Case
    {
        double x;
        double y;
        double value;
    };
    const Case cases[] = {{0, 0, 0},    {1, 0, 1},       {0, 1, 0.25},
                          {1, 1, 0.75}, {0.5, 0.5, 0.5}, {0.25, 0.75, 0.34375},
                          {2, -1, 1},   {NAN, 0, 0.5}};
    dialog.body = [&](YKorvantaAudioEffectPlugin::ABCDMorph& morph)
    {
        EXPECT_EQ(morph.GetX(), 0);
        EXPECT_EQ(morph.GetY(), 0);
        for (const Case& c : cases)
        {
            host.Take();
            morph.MovePoint(c.x, c.y);
            EXPECT_NEAR(shell.GetParameter(gain), c.value, 1e-6) << c.x << ", " << c.y;
            EXPECT_NEAR(shell.GetParameter(outputGain), 0.500005, 1e-7)
                << "within 0.00001: not set";
            for (const auto& [index, value] : host.Take())
            {
                EXPECT_EQ(index, gain) << "only what changed is sent";
                EXPECT_EQ(value, shell.GetParameter(gain));
            }
        }
        return 1;
    };
    shell.OnPresetMorph();
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(editor.updates, 8);
    EXPECT_EQ(dialog.questions.size(), 1u);

    // The host is sent the value as the parameter took it.
    FillSlots({0.0, 1.0, 0.0, 1.0});
    shell.SelectSlot(5);
    for (int32_t s = 0; s < 4; ++s)
    {
        shell.SetParameter(type, s % 2, false);
        YXMLItem stored;
        YPluginStoreContext context{1, &stored};
        shell.StoreSettings(context);
        shell.settingsSlots[s].Assign(stored);
    }
    dialog.body = [&](YKorvantaAudioEffectPlugin::ABCDMorph& morph)
    {
        EXPECT_EQ(morph.GetX(), 0.5);
        EXPECT_EQ(morph.GetY(), 0.5);
        host.Take();
        morph.MovePoint(0.3, 0.4);
        const double took = shell.GetParameter(type);
        EXPECT_GT(std::fabs(took - 0.3), 1e-3) << "the type parameter is stepped";
        bool sent = false;
        for (const auto& [index, value] : host.Take())
        {
            if (index != type)
                continue;
            sent = true;
            EXPECT_EQ(value, took);
        }
        EXPECT_TRUE(sent);
        return 1;
    };
    shell.OnPresetMorph();
    EXPECT_EQ(dialog.questions.size(), 1u) << "F..H ask nothing";
}

TEST_F(ShellSlots, PointMovesNeverHoldTheLockThatSilencesABlock)
{
    FillSlots({0.0, 1.0, 0.25, 0.75});
    shell.InitProcessing();
    FakeMorphDialog dialog;
    shell.morphDialog = &dialog;
    std::atomic<bool> moving{true};
    std::atomic<int32_t> tries{0};
    std::atomic<int32_t> busy{0};
    dialog.body = [&](YKorvantaAudioEffectPlugin::ABCDMorph& morph)
    {
        std::thread audio(
            [&]
            {
                ++tries;
                while (moving)
                {
                    ++tries;
                    if (shell.locks.SetUpLock().Acquire(0) != 0)
                        ++busy;
                    else
                        shell.locks.SetUpLock().Release();
                    std::this_thread::yield();
                }
            });
        while (tries == 0)
            std::this_thread::yield();
        // Until the audio thread has tried often while the point moved; the deadline only
        // bounds a starved machine.
        const int32_t first = tries;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int32_t i = 0;
             i < 50 || (tries - first < 500 && std::chrono::steady_clock::now() < end); ++i)
            morph.MovePoint(i % 20 / 19.0, i % 7 / 6.0);
        moving = false;
        audio.join();
        return 1;
    };
    shell.OnPresetMorph();
    EXPECT_GT(tries, 500);
    EXPECT_EQ(busy, 0);
}

TEST_F(ShellSlots, TheMorphReadsTheCornersWithoutTouchingTheLiveSettings)
{
    FakeMorphDialog dialog;
    shell.morphDialog = &dialog;
    struct Case
    {
        int32_t slot;
        double x;
        double y;
    };
    const Case cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 1, 1}, {6, 0.5, 0.5}};
    for (const Case& c : cases)
    {
        shell.SetParameter(outputGain, 0.5, false);
        FillSlots({0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8});
        shell.SelectSlot(c.slot);
        shell.SetParameter(gain, 0.9, false);
        shell.SetParameter(outputGain, 0.7, false);
        const std::vector<double> before = AllParameters();
        const std::string live = LiveSettings();
        host.Take();
        shell.loads = 0;
        dialog.body = [&](YKorvantaAudioEffectPlugin::ABCDMorph& morph)
        {
            EXPECT_EQ(shell.loads, 0) << c.slot;
            EXPECT_EQ(AllParameters(), before) << c.slot << ": untouched";
            EXPECT_TRUE(host.Take().empty()) << c.slot;
            EXPECT_EQ(morph.GetX(), c.x) << c.slot;
            EXPECT_EQ(morph.GetY(), c.y) << c.slot;
            const YList<YKorvantaAudioEffectPlugin::ABCDMorph::Corners>& table = morph.GetTable();
            EXPECT_EQ(table.Count(), shell.GetParameterCount());
            // The current slot holds what is live.
            const double corners[] = {0.1, 0.2, 0.3, 0.4};
            double expected[4];
            for (int32_t s = 0; s < 4; ++s)
                expected[s] = s == c.slot ? 0.9 : corners[s];
            EXPECT_NEAR(table[gain].a, expected[0], 1e-6);
            EXPECT_NEAR(table[gain].b, expected[1], 1e-6);
            EXPECT_NEAR(table[gain].c, expected[2], 1e-6);
            EXPECT_NEAR(table[gain].d, expected[3], 1e-6);
            morph.MovePoint(0.2, 0.9);
            morph.MovePoint(0.8, 0.1);
            EXPECT_NE(shell.GetParameter(outputGain), 0.7) << c.slot;
            return 2;
        };
        shell.OnPresetMorph();
        // Cancel gives back every setting of the moment the dialog opened.
        ExpectParameters(before, c.slot);
        EXPECT_EQ(LiveSettings(), live) << c.slot;
        EXPECT_EQ(shell.currentSlot, c.slot);
        EXPECT_FALSE(host.Take().empty()) << "the host hears the settings again";
    }
    EXPECT_TRUE(dialog.questions.empty());
}

TEST_F(ShellSlots, OKOnACornerAsksWhetherToMoveTheBlendToE)
{
    struct Case
    {
        int32_t slot;
        bool yes;
        bool asked;
        int32_t current;
    };
    const Case cases[] = {
        {2, true, true, 4}, {2, false, true, 2}, {0, true, true, 4}, {5, true, false, 5}};
    for (const Case& c : cases)
    {
        FillSlots({0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8});
        shell.SelectSlot(c.slot);
        shell.SetParameter(gain, 0.9, false);
        const std::string atMorph = LiveSettings();
        FakeMorphDialog dialog;
        FakeEditor editor;
        shell.morphDialog = &dialog;
        shell.editorHooks = &editor;
        dialog.answer = c.yes;
        dialog.body = [&](YKorvantaAudioEffectPlugin::ABCDMorph& morph)
        {
            morph.MovePoint(0.5, 0.5);
            return 1;
        };
        shell.OnPresetMorph();
        const std::string blended = LiveSettings();
        EXPECT_NE(blended, atMorph);
        ASSERT_EQ(dialog.questions.size(), c.asked ? 1u : 0u) << c.slot;
        if (c.asked)
        {
            const std::string letter(1, static_cast<char>('A' + c.slot));
            EXPECT_EQ(dialog.questions[0].rfind("Preset " + letter + " is currently selected", 0),
                      0u)
                << dialog.questions[0];
            EXPECT_NE(dialog.questions[0].find("<b>Would you like to select preset E"),
                      std::string::npos);
        }
        EXPECT_EQ(shell.currentSlot, c.current);
        EXPECT_EQ(shell.requestedSlot, c.current);
        EXPECT_EQ(editor.refreshes, c.current == 4 && c.slot != 4 ? 1 : 0);
        // The slot that was current holds what was live at "Morph"; the blend stays live.
        EXPECT_EQ(SettingsText(shell.settingsSlots[c.slot]), atMorph);
        EXPECT_EQ(LiveSettings(), blended);
        shell.editorHooks = nullptr;
        shell.morphDialog = nullptr;
    }
}

// While the morph's window is open "Morph" shows no second one and program changes wait;
// its Cancel gives the settings back. A window or a question that fails to show ends the
// morph: program changes switch again and the next "Morph" opens.
TEST_F(ShellSlots, AMorphLeftOpenWaitsForItsEndAndOneThatFailsToShowEnds)
{
    FillSlots({0.1, 0.2, 0.3, 0.4});
    shell.slotSelectorShown = true;
    FakeMorphDialog dialog;
    shell.morphDialog = &dialog;
    dialog.keep = true;
    dialog.body = [&](YKorvantaAudioEffectPlugin::ABCDMorph& morph)
    {
        morph.MovePoint(1, 1);
        return 0;
    };
    shell.OnPresetMorph();
    EXPECT_NEAR(shell.GetParameter(gain), 0.4, 1e-6) << "D's settings while the window shows";
    shell.OnPresetMorph();
    EXPECT_EQ(dialog.runs, 1) << "one morph at a time";
    shell.ProcessProgramChange(0, 0, 0, 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(CurrentSlot(), 0) << "the slots stay while the window is open";
    ASSERT_TRUE(dialog.kept);
    dialog.kept(2);
    EXPECT_NEAR(shell.GetParameter(gain), 0.1, 1e-6) << "Cancel gave A back";
    EXPECT_TRUE(WaitUntil([&] { return CurrentSlot() == 2; }));

    dialog.keep = false;
    struct Case
    {
        bool failShow;
        bool failAsk;
        uint8_t program;
    };
    for (const Case c : {Case{true, false, 1}, Case{false, true, 3}})
    {
        SCOPED_TRACE(c.failAsk ? "the question fails" : "the window fails");
        shell.SelectSlot(0);
        dialog.failShow = c.failShow;
        dialog.failAsk = c.failAsk;
        dialog.body = [](YKorvantaAudioEffectPlugin::ABCDMorph&) { return 1; };
        const int32_t runs = dialog.runs;
        shell.OnPresetMorph();
        EXPECT_EQ(dialog.runs, runs + 1);
        shell.ProcessProgramChange(0, 0, 0, c.program);
        EXPECT_TRUE(WaitUntil([&] { return CurrentSlot() == c.program; }));
        dialog.failShow = dialog.failAsk = false;
        shell.OnPresetMorph();
        EXPECT_EQ(dialog.runs, runs + 2) << "the next morph opens";
    }
}

TEST_F(ShellSlots, WithoutAMorphDialogTheMorphDoesNothing)
{
    shell.SetParameter(gain, 0.9, false);
    const std::string slot0 = SettingsText(shell.settingsSlots[0]);
    shell.stores = 0;
    shell.OnPresetMorph();
    EXPECT_EQ(shell.stores, 0);
    EXPECT_EQ(SettingsText(shell.settingsSlots[0]), slot0);
}

TEST_F(ShellSlots, TheStyleComesFromStyleCfgOrIsTheDefaultStyleWhole)
{
    static std::string received;
    static bool refuse = false;
    YKorvantaAudioEffectPlugin::windowSystemSetUp = [](const YXMLItem& settings)
    {
        received = Document(settings);
        if (refuse)
            throw YException("No window system.");
    };
    const std::string defaults =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<StyleConfiguration Style=\"Default\"/>\n";
    const std::string valid = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                              "<StyleConfiguration maincolor0=\"11223344\" Style=\"Dark\"/>\n";
    // The valid document padded with spaces to the size.
    const auto padded = [&](size_t size)
    {
        std::string text = valid;
        text.insert(text.size() - 3, size - text.size(), ' ');
        return text;
    };
    const std::string atTheBound = padded(size_t{1} << 20);
    const std::string beyond = padded((size_t{1} << 20) + 1);
    struct Case
    {
        const char* name;
        const char* content; // null: no file
        std::string expected;
    };
    const Case cases[] = {
        {"missing", nullptr, defaults},
        {"valid", valid.c_str(), valid},
        {"truncated", "<StyleConfiguration Style=\"Dark\" maincolor0=\"1\"><Fonts a=\"1\">",
         defaults},
        {"a mebibyte", atTheBound.c_str(), valid},
        {"beyond a mebibyte", beyond.c_str(), defaults},
    };
    const std::string path = Ascii(YKorvantaAudioEffectPlugin::GetStyleSettingsPath());
    EXPECT_NE(path.find("Style.cfg"), std::string::npos);
    for (const Case& c : cases)
    {
        std::remove(path.c_str());
        if (c.content != nullptr)
            std::ofstream(path) << c.content;
        received.clear();
        EXPECT_TRUE(shell.InitializeYWindows()) << c.name;
        EXPECT_EQ(received, c.expected) << c.name;
    }
    refuse = true;
    EXPECT_FALSE(shell.InitializeYWindows());
    refuse = false;
    YKorvantaAudioEffectPlugin::windowSystemSetUp = nullptr;
    EXPECT_TRUE(shell.InitializeYWindows());
}

} // namespace
