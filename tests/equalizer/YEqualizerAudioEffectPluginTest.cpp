// The product's effect: its records, requests, settings, randomisation and audio thread.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "equalizer/YEqualizerAudioEffectPlugin.h"
#include "foundation/YProcessRandomStates.h"
#include "foundation/YStringConversion.h"
#include "plugin/YPluginEditorHook.h"
#include "plugin/YPluginHost.h"
#include "services/YWindowsModule.h"
#include "services/YXMLItem.h"
#include "tests/dsp/YAllocationCounter.h"
#include "tests/plugin/TestAudioPlugin.h"
#include "tests/plugin/TestLockHeldElsewhere.h"
#include "tests/plugin/YLockWaitCounter.h"

namespace
{

using Effect = YEqualizerAudioEffectPlugin;
using Band = YEqualizerBase::BandPoint;

// Drives the equalizer effect as a host would, through its interface function, numbered requests
// and processing blocks, and checks what it reports, saves and plays. Tests that process set the
// format first; later changes to records or bands reach the filters through UpdateProcessing. The
// model's lock guards the bands and the effect's lock the processing, and several tests hold one
// on another thread to see that the audio side goes on without waiting. A fixture with a recording
// host and editor hook collects the automation and repaints.
int64_t Call(void* instance, int64_t request, YPluginRequestBlock* block = nullptr)
{
    return YEqualizerAudioEffectPluginInterface(instance, request, block);
}

// Goes through Dispatch with request 100, the same route a host takes, so the effect's whole
// set-up for a format runs and not just a change of fields.
void SetFormat(Effect& effect, int32_t channels, double rate)
{
    YPluginRequestBlock block;
    block.entries[0].value = static_cast<uint64_t>(channels);
    // The rate travels by address, and the address is that of this function's parameter, so it is
    // good only until the call returns.
    block.entries[1].value = reinterpret_cast<uint64_t>(&rate);
    EXPECT_EQ(effect.Dispatch(100, &block), 0);
}

// Returns copies, so a list taken before a change can be compared with one taken after it. No lock
// is taken, so no other thread may be changing the bands meanwhile.
std::vector<Band> Bands(Effect& effect)
{
    std::vector<Band> bands;
    for (int32_t i = 0; i < effect.equalizer.bands.Count(); ++i)
        bands.push_back(*effect.equalizer.bands[i]);
    return bands;
}

// The fallback text tells a missing attribute from an empty one.
YString Attribute(YXMLItem& node, const char* name)
{
    return node.GetAttribute(YString::FromAnsi(name), "<none>");
}

// The least a plug-in object needs here: it lists the band adapter and passes automation to the
// recording host.
class BandHost : public YAudioPlugin
{
public:
    int32_t GetProcessingLatency() override { return 0; }
};

// Keeps the pointers in the order of the calls, repeats included, so a test can check both which
// object was meant and how often. It neither owns nor reads the objects.
struct RecordingHook : YPluginEditorHook
{
    void InvalidateDisplay(YObject* display) override { invalidated.push_back(display); }
    void UpdateModelControls(YObject* control) override { updated.push_back(control); }
    std::vector<YObject*> invalidated;
    std::vector<YObject*> updated;
};

// The effect's band adapter listed by a plug-in object that records what reaches the host,
// with an editor hook and a window system in place.
struct EffectWithHost : testing::Test
{
    // The adapter is added before the index is rebuilt, so that its parameters get the global
    // indices under which the host receives them. The hook and the window system are shared by the
    // whole process, so the former hook is kept for the destructor.
    EffectWithHost()
    {
        plugin.hostAdapter = &host;
        effect.bandAutomation.plugin = &plugin;
        plugin.AddAutomationAdapter(&effect.bandAutomation);
        plugin.RebuildParameterIndex();
        previousHook = YSetPluginEditorHook(&hook);
        YWindowsInstance.store(&windows);
    }
    // The shared pointers refer to members of this fixture and must be taken back before those
    // members are destroyed, or later tests would reach dead objects.
    ~EffectWithHost() override
    {
        YWindowsInstance.store(nullptr);
        YSetPluginEditorHook(previousHook);
        plugin.ClearAutomationAdapters();
    }
    // Changes the band behind the adapter's back: nothing is reported until a test asks for it.
    // The last argument is the Q setting, not the Q itself.
    void MoveBand(int32_t band, double gain, double q)
    {
        YSynchronizerLocker locked(effect.equalizer.modelLock);
        effect.equalizer.bands[band]->y = gain;
        effect.equalizer.bands[band]->q = q;
    }

    Effect effect;
    BandHost plugin;
    RecordingHostAdapter host;
    RecordingHook hook;
    YPluginEditorHook* previousHook = nullptr;
    YObject windows;
    YObject curve;
};

TEST_F(EffectWithHost, TheProcessingSetUpMarksTheBandsSent)
{
    SetFormat(effect, 1, 48000.0);
    // Covers parameters 0 to 6 of band 2, which is all seven that a band has.
    effect.bandAutomation.SendChangedBandAutomation(2, 0, 6);
    EXPECT_TRUE(host.automation.empty()) << "the first set-up took the state over";
    // A later set-up (the audio thread's, while values ramp) leaves a change the editor has
    // yet to report to its report.
    MoveBand(2, 6.0, 0.25);
    effect.UpdateProcessing();
    effect.bandAutomation.SendChangedBandAutomation(2, 0, 6);
    ASSERT_EQ(host.automation.size(), 2u);
    // The gain range of -24 to 24 dB maps to 0 to 1, so 6 dB is sent as (6 + 24) / 48 = 0.625. The
    // Q setting goes out unchanged.
    EXPECT_DOUBLE_EQ(host.automation[0].second, 30.0 / 48.0);
    EXPECT_DOUBLE_EQ(host.automation[1].second, 0.25);
    host.automation.clear();
    // Only the gain differs from what was last sent, so one value is expected: (-6 + 24) / 48 =
    // 0.375.
    MoveBand(2, -6.0, 0.25);
    effect.bandAutomation.SendChangedBandAutomation(2, 0, 6);
    ASSERT_EQ(host.automation.size(), 1u);
    EXPECT_DOUBLE_EQ(host.automation[0].second, 18.0 / 48.0);
    // Removing the adapter from the plug-in object leaves the effect's member alive.
    plugin.ClearAutomationAdapters();
    // Eight bands with seven parameters each.
    EXPECT_EQ(effect.bandAutomation.GetNumParameters(), 56);
}

TEST_F(EffectWithHost, BandWindowChangesSendTheirParametersAndRepaintTheCurve)
{
    struct Case
    {
        int32_t band;
        int32_t parameter;
        std::vector<int32_t> sent; // global indices
    };
    // Band 3's gain is index 16, its Q 17.
    effect.equalizer.curveControl = &curve;
    int32_t step = 0;
    // Parameter 2 is the gain and 3 the Q; -1 and the out-of-range 9 both stand for the whole
    // band. The bands -1 and 8 do not exist and send nothing.
    for (const Case& c : {Case{2, 2, {16}}, Case{2, 3, {17}}, Case{2, -1, {16, 17}},
                          Case{2, 9, {16, 17}}, Case{-1, 2, {}}, Case{8, -1, {}}})
    {
        // Takes the present values as sent, so that only the move made in this turn can be
        // reported.
        effect.bandAutomation.MarkAllSent();
        host.automation.clear();
        hook.invalidated.clear();
        ++step; // the gain and the Q of band 3 move before every change
        // Gain and Q both take a new value in each turn, from 1 and 0.1 up to 6 and 0.6, so a
        // parameter missing from the list was left out by the call and not for lack of a change.
        MoveBand(2, step, 0.1 * step);
        effect.bandAutomation.OnBandChanged(c.band, c.parameter);
        std::vector<int32_t> sent;
        for (const auto& [index, value] : host.automation)
            sent.push_back(index);
        EXPECT_EQ(sent, c.sent) << c.band << " " << c.parameter;
        // The curve is repainted exactly once per call, even for a band that does not exist.
        EXPECT_EQ(hook.invalidated, std::vector<YObject*>{&curve}) << c.band;
    }
}

TEST_F(EffectWithHost, EditorUpdatesReachTheCurveOnlyWhileItExists)
{
    // No curve is set yet, so the call must pass without reaching the hook.
    effect.bandAutomation.UpdateEditor();
    EXPECT_TRUE(hook.updated.empty());
    effect.equalizer.curveControl = &curve;
    effect.bandAutomation.UpdateEditor();
    EXPECT_EQ(hook.updated, std::vector<YObject*>{&curve});
    YXMLItem node("settings");
    effect.SaveSettings(&node);
    effect.LoadSettings(&node); // the type buttons follow the loaded bands
    EXPECT_EQ(hook.updated, (std::vector<YObject*>{&curve, &curve}));
    // Clears the curve pointer, after which neither a direct update nor a load may reach the hook;
    // the count checked at the end stays at two.
    effect.DestroyEditorContents(nullptr);
    EXPECT_EQ(effect.equalizer.curveControl, nullptr);
    effect.bandAutomation.UpdateEditor();
    effect.LoadSettings(&node);
    EXPECT_EQ(hook.updated.size(), 2u);
}

TEST_F(EffectWithHost, RepaintsTheEditorOnParameterChangesAndTheAnalyzerOnlyWhileItShows)
{
    YObject display;
    effect.ParameterChanged(2); // no editor
    effect.editorDisplay = &display;
    effect.ParameterChanged(2);
    // One entry for two calls: the first, made without a display, left no trace.
    EXPECT_EQ(hook.invalidated, std::vector<YObject*>{&display});

    struct Case
    {
        bool shown;
        bool enabled;
        bool sonogram;
        bool repainted;
    };
    // A repaint needs the analyzer's editor and at least one of the spectrum and the sonogram
    // switched on; in the first case both are on but there is no editor.
    for (const Case& c : {Case{false, true, true, false}, Case{true, false, false, false},
                          Case{true, true, false, true}, Case{true, false, true, true}})
    {
        hook.invalidated.clear();
        effect.analyzerEditor = c.shown ? &display : nullptr;
        effect.analyzer.SetAppliedEnabled(c.enabled);
        effect.analyzer.SetAppliedSonogram(c.sonogram);
        effect.ProcessUpdate();
        EXPECT_EQ(hook.invalidated.size(), c.repainted ? 1u : 0u)
            << c.shown << c.enabled << c.sonogram;
    }
    // Attached first, so that finding it detached below is the work of DestroyEditorContents.
    effect.analyzer.SetDisplayAttached(true);
    effect.DestroyEditorContents(nullptr);
    EXPECT_EQ(effect.editorDisplay, nullptr);
    EXPECT_EQ(effect.analyzerEditor, nullptr);
    EXPECT_FALSE(effect.analyzer.IsDisplayAttached());
}

TEST(EqualizerEffect, IsMadeAndDeletedThroughItsInterfaceFunction)
{
    // Request 7 without an instance makes one and returns its address; sent to an existing
    // instance it returns that same instance, as checked below.
    void* instance = reinterpret_cast<void*>(Call(nullptr, 7));
    ASSERT_NE(instance, nullptr);
    // The void pointer is read as a YPlugin first and only then cast down, so that the compiler
    // can adjust the address if the base does not lie at the start of the effect.
    Effect* effect = static_cast<Effect*>(static_cast<YPlugin*>(instance));
    EXPECT_EQ(Call(instance, 7), reinterpret_cast<int64_t>(instance));
    // Latency before and after the format, and the requests the effect answers itself.
    EXPECT_EQ(Call(instance, 103), 1024);
    EXPECT_EQ(Call(instance, 102), 1);
    double rate = 44100.0;
    YPluginRequestBlock format;
    format.entries[0].value = 2;
    format.entries[1].value = reinterpret_cast<uint64_t>(&rate);
    EXPECT_EQ(Call(instance, 100, &format), 0);
    EXPECT_EQ(effect->channelCount, 2);
    EXPECT_EQ(effect->equalizer.sampleRate, 44100.0);
    // The pointer is placed in the queue state after the first format request, so it is the second
    // one that hands it on to the equalizer and the analyzer. The variable outlives the instance,
    // which is deleted at the end.
    int32_t editorMode = 1;
    effect->parameters.queueState->editorMode = &editorMode;
    EXPECT_EQ(Call(instance, 100, &format), 0);
    EXPECT_EQ(effect->equalizer.editorMode, &editorMode);
    EXPECT_EQ(effect->analyzer.GetOwnerValue(), &editorMode);
    EXPECT_EQ(effect->analyzer.GetSettingsLock(), effect->lock);
    // The same request answered 1024 before a format was set.
    EXPECT_EQ(Call(instance, 103), 32768);
    YPluginRequestBlock silence;
    silence.entries[0].value = 512;
    EXPECT_EQ(Call(instance, 104, &silence), 0);
    EXPECT_EQ(Call(instance, 106), 0);
    EXPECT_EQ(Call(instance, 107), 0);
    // Request 1 deletes the instance, so neither pointer may be used after it.
    Call(instance, 1);
}

TEST(EqualizerEffect, RecordsAndGroupAsTheHostSeesThem)
{
    Effect effect;
    const YPluginParameterBlock& block = effect.parameters;
    ASSERT_EQ(block.records, effect.records);
    EXPECT_EQ(block.recordCount, 4);
    EXPECT_EQ(block.groupCount, 1);
    EXPECT_NE(block.flags0 & YPluginParameterBlock::PanelUsesFillContainer, 0);
    EXPECT_EQ(block.groups[0].kind, YPluginParameterGroup::OwnAdapter);
    EXPECT_EQ(block.groups[0].name, YString("Bands"));
    // The group refers to the adapter that is a member of the effect, not to a separate object.
    EXPECT_EQ(block.groups[0].object, &effect.bandAutomation);
    // The second group stays as constructed.
    const YPluginParameterGroup& spare = effect.groups[1];
    EXPECT_TRUE(spare.name.IsEmpty() && spare.secondText.IsEmpty() && spare.thirdText.IsEmpty());
    EXPECT_EQ(spare.list.Count(), 0);
    EXPECT_EQ(spare.object, nullptr);
    EXPECT_EQ(spare.editorSlot, nullptr);
    EXPECT_EQ(spare.displaySlot, nullptr);
    EXPECT_EQ(spare.sortKey, 0u);
    EXPECT_EQ(spare.randomDivisor, 1u);

    struct Case
    {
        int32_t index;
        const char* name;
        const char* key;
        bool exposed;
        bool randomizable;
        bool needsUpdate;
        bool outputGain;
    };
    // Mode is the one record not exposed to the host. Gain is the one that carries the output gain
    // flag and the one that needs no processing update.
    for (const Case& c : {Case{0, "Mode", "mode", false, false, true, false},
                          Case{1, "Dry/wet", "depth", true, true, true, false},
                          Case{2, "Gain", "gain", true, false, false, true},
                          Case{3, "Soft saturation", "SoftSaturation", true, true, true, false}})
    {
        const YPluginParameterRecord& r = effect.records[c.index];
        EXPECT_EQ(r.name, YString::FromAnsi(c.name));
        EXPECT_EQ(r.key, YString::FromAnsi(c.key));
        EXPECT_EQ(r.HasFlag(YPluginParameterRecord::Exposed), c.exposed) << c.name;
        EXPECT_EQ(r.HasFlag(YPluginParameterRecord::Randomizable), c.randomizable) << c.name;
        EXPECT_EQ(r.HasFlag(YPluginParameterRecord::NeedsProcessingUpdate), c.needsUpdate)
            << c.name;
        EXPECT_EQ(r.HasFlag(YPluginParameterRecord::OutputGain), c.outputGain) << c.name;
        EXPECT_FALSE(r.help.IsEmpty()) << c.name;
    }
    // Index 1 is the mode saved under the name Linear-phase.
    EXPECT_EQ(effect.records[0].enumeration.valueIndex, 1);
    EXPECT_EQ(effect.records[1].floating.value, 1.0);
    EXPECT_EQ(effect.records[2].floating.minimum, -24.0);
    EXPECT_EQ(effect.records[2].floating.maximum, 24.0);

    // The percent texts read a typed percentage as a fraction.
    YString out;
    // The callback works in both directions: given a typed text it writes the value into the
    // record, here 25 as 0.25.
    effect.records[3].textCallback(out, &effect.records[3], "25");
    EXPECT_DOUBLE_EQ(effect.records[3].floating.value, 0.25);
}

TEST(EqualizerEffect, TailCountsTheMainSectionsAndLatencyIsTheFrameInEveryMode)
{
    Effect effect;
    SetFormat(effect, 2, 48000.0);
    EXPECT_EQ(effect.GetTailSize(), 2048); // the one enabled peak of a fresh effect
    {
        YSynchronizerLocker locked(effect.equalizer.modelLock);
        for (int32_t i = 0; i < effect.equalizer.bands.Count(); ++i)
            effect.equalizer.bands[i]->enabled = false;
    }
    // Switching the bands off changes only the model; the tail follows once the filters are
    // rebuilt.
    effect.UpdateProcessing();
    // With no section left 1024 samples remain, so the single peak accounted for the other 1024.
    EXPECT_EQ(effect.GetTailSize(), 1024);
    for (int32_t mode : {0, 1, 2})
    {
        effect.records[0].enumeration.valueIndex = mode;
        effect.UpdateProcessing();
        EXPECT_EQ(effect.equalizer.mode, mode);
        EXPECT_EQ(effect.GetLatency(), 32768) << mode;
    }
}

TEST(EqualizerEffect, AProcessingUpdateMeetingABusyLockWaitsForNoOneAndRunsLater)
{
    Effect effect;
    SetFormat(effect, 2, 48000.0);
    ASSERT_EQ(effect.equalizer.mode, 1);
    // Another thread holds the effect's lock, then the model's: the update leaves the mode
    // as it was, marks itself pending and returns at once.
    for (const int which : {0, 1})
    {
        YSynchronizer& busy = which == 0 ? *effect.lock : effect.equalizer.modelLock;
        // Stage 0 means not yet locked, 1 locked and 2 time to let go. Both sides wait on it, so
        // the update surely meets a held lock.
        std::atomic<int> stage{0};
        std::thread holder(
            [&]
            {
                YSynchronizerLocker held(busy);
                stage = 1;
                while (stage.load() != 2)
                    std::this_thread::yield();
            });
        while (stage.load() != 1)
            std::this_thread::yield();
        effect.records[0].enumeration.valueIndex = 2;
        // Cleared so that the pending mark found below can only come from this update.
        effect.parameters.flags1 = 0;
        effect.UpdateProcessing();
        EXPECT_EQ(effect.equalizer.mode, 1) << which;
        EXPECT_NE(effect.parameters.flags1 & YPluginParameterBlock::ProcessingUpdatePending, 0)
            << which;
        // A block's try meets the same busy lock: the mark the update sets again stays.
        effect.UpdateProcessingIfPending();
        EXPECT_EQ(effect.equalizer.mode, 1) << which;
        EXPECT_NE(effect.parameters.flags1 & YPluginParameterBlock::ProcessingUpdatePending, 0)
            << which;
        stage = 2;
        // Joining before the next try makes sure the lock is free again.
        holder.join();
        // The next block makes the update.
        effect.UpdateProcessingIfPending();
        EXPECT_EQ(effect.equalizer.mode, 2) << which;
        EXPECT_EQ(effect.parameters.flags1 & YPluginParameterBlock::ProcessingUpdatePending, 0);
        // Back to mode 1, so that the turn with the other lock starts from the same state.
        effect.records[0].enumeration.valueIndex = 1;
        effect.UpdateProcessing();
        ASSERT_EQ(effect.equalizer.mode, 1);
    }
}

TEST(EqualizerEffect, SavesRecordsModelAnalyzerAndWholeGainsAndLoadsThemBack)
{
    Effect saved;
    {
        YSynchronizerLocker locked(saved.equalizer.modelLock);
        saved.equalizer.bands[2]->y = 7.5;
        // Band 2 is off in a fresh effect, so finding it on after loading shows that the flag was
        // saved.
        saved.equalizer.bands[2]->enabled = true;
    }
    saved.records[2].floating.value = -3.0;
    YXMLItem node("settings");
    ASSERT_TRUE(saved.SaveSettings(&node));
    EXPECT_EQ(Attribute(node, "parametermodeEnum"), YString("Linear-phase"));
    EXPECT_EQ(YStringConversion::ToDouble(Attribute(node, "parameterdepth")), 1.0);
    EXPECT_EQ(YStringConversion::ToDouble(Attribute(node, "parametergain")), -3.0);
    EXPECT_EQ(YStringConversion::ToDouble(Attribute(node, "parameterSoftSaturation")), 0.0);
    // The 0 marks the gains as whole; a load that does not find the attribute doubles them.
    EXPECT_EQ(Attribute(node, "halfgain"), YString("0"));
    EXPECT_NE(node.FindSubItem("Analyzer"), nullptr);
    EXPECT_NE(node.FindSubItem("Graph"), nullptr);

    Effect loaded;
    loaded.LoadSettings(&node);
    EXPECT_EQ(loaded.equalizer.bands[2]->y, 7.5); // no doubling with "halfgain" 0
    EXPECT_TRUE(loaded.equalizer.bands[2]->enabled);
    EXPECT_EQ(loaded.records[2].floating.value, -3.0);
}

TEST(EqualizerEffect, LoadsTheOlderThreeBandSettingsInHzWithinTheBandRanges)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> attributes;
        int32_t band;
        int32_t type;
        double x, y, q;
    };
    // The inverse of Q = 10 - 9.95 * s^0.25. The base is negative, but the even power makes the
    // setting positive: (-9.2929 / 9.95)^4 = 0.760874. A Q of 1 gives about 0.669388 in the same
    // way.
    const double lowQ = std::pow((0.7071 - 10.0) / 9.95, 4.0); // about 0.760874
    // Every case has parameterhighfreq, without which the older form is not read. In the first, 3
    // dB without halfgain becomes 6. In the held case, 20 dB doubles to 40 and is cut to 24, 1e7
    // Hz has the logarithm 7 and is cut to the maximum, and a Q of -40 gives a setting of about
    // 638, which is cut to 1. A frequency of 0, which has no finite logarithm, lands on the
    // minimum.
    const std::vector<Case> cases = {
        {"low shelf, gains doubled",
         {{"parameterhighfreq", "5000"},
          {"parameterlowshelf", "1"},
          {"parameterlowfreq", "100"},
          {"parameterlowgain", "3"},
          {"parameterlowq", "0.7071"}},
         0,
         FilterType::LowShelf,
         2.0,
         6.0,
         lowQ},
        {"high band in Hz",
         {{"parameterhighfreq", "5000"}, {"parameterhighgain", "-4"}, {"halfgain", "0"}},
         7,
         FilterType::Peak,
         std::log10(5000.0),
         -4.0,
         std::pow((1.0 - 10.0) / 9.95, 4.0)},
        {"middle band defaults",
         {{"parameterhighfreq", "5000"}, {"parameterhighshelf", "1"}},
         4,
         FilterType::Peak,
         3.0,
         0.0,
         std::pow((1.0 - 10.0) / 9.95, 4.0)},
        // A doubled gain beyond the range, a frequency beyond it and a Q far out are held.
        {"held in range",
         {{"parameterhighfreq", "1e7"}, {"parameterhighgain", "20"}, {"parameterhighq", "-40"}},
         7,
         FilterType::Peak,
         YEqualizerBase::MaxFrequencyLog,
         24.0,
         1.0},
        {"no frequency",
         {{"parameterhighfreq", "0"}},
         7,
         FilterType::Peak,
         YEqualizerBase::MinFrequencyLog,
         0.0,
         std::pow((1.0 - 10.0) / 9.95, 4.0)},
    };
    for (const Case& c : cases)
    {
        // A new effect for each case, so that values loaded by one cannot pass for the defaults of
        // the next.
        Effect effect;
        YXMLItem node("settings");
        for (const auto& [name, value] : c.attributes)
            node.SetAttribute(YString::FromAnsi(name), YString::FromAnsi(value));
        effect.LoadSettings(&node);
        const Band& band = *effect.equalizer.bands[c.band];
        EXPECT_EQ(band.type, c.type) << c.name;
        EXPECT_NEAR(band.x, c.x, 1e-12) << c.name;
        EXPECT_NEAR(band.y, c.y, 1e-12) << c.name;
        EXPECT_NEAR(band.q, c.q, 1e-9) << c.name;
        // The older form switches its bands on, although bands 0 and 7 are off in a fresh effect.
        EXPECT_TRUE(band.enabled) << c.name;
    }
}

TEST(EqualizerEffect, IgnoresLegacyAttributesWithoutTheHighFrequency)
{
    Effect effect;
    const std::vector<Band> before = Bands(effect);
    YXMLItem node("settings");
    // Each of these would alter band 0 if read: 200 Hz, 5 dB and a shelf. Only parameterhighfreq
    // is missing.
    node.SetAttribute("parameterlowfreq", "200");
    node.SetAttribute("parameterlowgain", "5");
    node.SetAttribute("parameterlowshelf", "1");
    node.SetAttribute("halfgain", "0");
    effect.LoadSettings(&node);
    EXPECT_EQ(effect.equalizer.bands[0]->x, before[0].x);
    EXPECT_EQ(effect.equalizer.bands[0]->y, before[0].y);
    EXPECT_EQ(effect.equalizer.bands[0]->type, before[0].type);
}

TEST(EqualizerEffect, RandomizesBandsWithinRangesAndTheFiltersFollow)
{
    for (double amount : {0.4, 0.5, 1.0})
    {
        Effect effect;
        SetFormat(effect, 1, 48000.0);
        const std::vector<Band> before = Bands(effect);
        // With fixed states the draws are the same in each run, so the checks that a value moved
        // cannot fail by chance.
        YProcessRandomStates::SetStates(12345, 1);
        effect.Randomize(amount);
        const std::vector<Band> after = Bands(effect);
        bool typesOrEnablesMoved = false;
        for (size_t i = 0; i < after.size(); ++i)
        {
            EXPECT_NE(after[i].x, before[i].x) << amount << " band " << i;
            EXPECT_NE(after[i].y, before[i].y) << amount << " band " << i;
            // The amount scales the largest move: at 0.4 a band shifts by at most 1.2 decades and
            // 9.6 dB. The small addition allows for rounding.
            EXPECT_LE(std::fabs(after[i].x - before[i].x), 3.0 * amount + 1e-12);
            EXPECT_LE(std::fabs(after[i].y - before[i].y), 24.0 * amount + 1e-12);
            EXPECT_GE(after[i].x, YEqualizerBase::MinFrequencyLog);
            EXPECT_LE(after[i].x, YEqualizerBase::MaxFrequencyLog);
            EXPECT_GE(after[i].y, -24.0);
            EXPECT_LE(after[i].y, 24.0);
            EXPECT_GE(after[i].q, 0.0);
            EXPECT_LE(after[i].q, 1.0);
            EXPECT_GE(after[i].type, 0);
            EXPECT_LE(after[i].type, 8);
            typesOrEnablesMoved |=
                after[i].type != before[i].type || after[i].enabled != before[i].enabled;
            // Below an amount of 0.5 types and enable flags stay as they were; 0.5 itself already
            // lets them move.
            if (amount < 0.5)
            {
                EXPECT_EQ(after[i].type, before[i].type);
                EXPECT_EQ(after[i].enabled, before[i].enabled);
            }
        }
        if (amount >= 0.5)
        {
            // One change among the eight bands is enough, since a draw may leave a given band as
            // it was.
            EXPECT_TRUE(typesOrEnablesMoved) << amount;
        }
        // The published filters are those of the new bands, without a further set-up.
        YEqualizerFilterSet fresh;
        {
            YSynchronizerLocker locked(effect.equalizer.modelLock);
            // Mode and rate are copied from the model so that both builds start from the same
            // input. The lock keeps the bands still while the lists are built.
            fresh.mode = effect.equalizer.mode;
            fresh.sampleRate = effect.equalizer.sampleRate;
            effect.equalizer.BuildSectionLists(fresh);
        }
        EXPECT_EQ(effect.equalizer.GetMainSectionCount(), fresh.main.count) << amount;
    }
}

TEST(EqualizerEffect, ABlockThatMeetsTheEffectLockHeldElsewhereIsSilent)
{
    Effect effect;
    SetFormat(effect, 1, 48000.0);
    // The output starts at 1, so zeros afterwards prove that the block was silenced and not just
    // left alone.
    std::vector<float> in(256, 0.5f), out(256, 1.0f);
    float* inputs[1] = {in.data()};
    float* outputs[1] = {out.data()};
    std::atomic<bool> held{false}, release{false};
    std::thread other(
        [&]
        {
            // Held on another thread, so that Process on this one finds the lock busy.
            YSynchronizerLocker locked(effect.lock);
            held = true;
            while (!release)
                std::this_thread::yield();
        });
    while (!held)
        std::this_thread::yield();
    {
        // Its scope covers just the Process call, so only waiting done by the block itself would
        // count.
        YLockWaitCounter waits;
        effect.Process(nullptr, inputs, outputs, 256);
        EXPECT_EQ(waits.Count(), 0);
    }
    release = true;
    other.join();
    for (float v : out)
        ASSERT_EQ(v, 0.0f);
    // The silence goes to the output alone; the input buffer stays as given.
    EXPECT_EQ(in, std::vector<float>(256, 0.5f));
}

// A host sets a new format on its own thread while its audio thread brings a block with the
// arrays of the format before: the block, meeting the lock the change holds, silences only the
// channels both formats have and writes nothing past them (the slots behind hold buffers the
// host never gave). Once the change is complete a busy block silences every new channel.
TEST(EqualizerEffect, ABlockMeetingAFormatChangeWritesOnlyTheChannelsBothFormatsHave)
{
    struct Case
    {
        int32_t before;
        int32_t after;
    };
    // Covers growing, shrinking and starting from no channels; the channels common to both formats
    // are 2, 1, 2 and 0.
    for (const Case c : {Case{2, 8}, Case{1, 2}, Case{8, 2}, Case{0, 4}})
    {
        SCOPED_TRACE(testing::Message() << c.before << " to " << c.after << " channels");
        Effect effect;
        SetFormat(effect, c.before, 48000.0);
        const int32_t given = std::min(c.before, c.after);
        // All eight slots point to real memory, so a write past the allowed channels lands where
        // it can be seen.
        std::vector<std::vector<float>> buffers(8, std::vector<float>(256, 1.0f));
        float* outputs[8];
        float* inputs[8];
        for (int32_t k = 0; k < 8; ++k)
            outputs[k] = inputs[k] = buffers[static_cast<size_t>(k)].data();
        // Expects zeros in the first channels and the untouched 1 in the rest, then refills
        // everything with 1 so that the next check does not see old zeros.
        const auto expectSilent = [&](int32_t silent)
        {
            for (int32_t k = 0; k < 8; ++k)
            {
                const float expected = k < silent ? 0.0f : 1.0f;
                EXPECT_EQ(buffers[static_cast<size_t>(k)],
                          std::vector<float>(256, expected))
                    << "channel " << k;
                std::fill(buffers[static_cast<size_t>(k)].begin(),
                          buffers[static_cast<size_t>(k)].end(), 1.0f);
            }
        };

        {
            // The format request's first part, its lock still held.
            TestLockHeldElsewhere host(
                [&]
                {
                    // The locker lives on the heap and is returned, so the lock outlasts the
                    // lambda and stays held until the helper object goes out of scope.
                    auto locked = std::make_unique<YSynchronizerLocker>(effect.lock);
                    effect.SetProcessingFormat(c.after, 48000.0);
                    return locked;
                });
            effect.Process(nullptr, inputs, outputs, 256);
            // Confirms that the block ran against a held lock and did not return only after its
            // release.
            EXPECT_TRUE(host.StillHeld());
        }
        expectSilent(given);

        // The rest of the request; a holder of the lock afterwards leaves the whole new
        // format silent.
        SetFormat(effect, c.after, 48000.0);
        {
            TestLockHeldElsewhere other(
                [&] { return std::make_unique<YSynchronizerLocker>(effect.lock); });
            effect.Process(nullptr, inputs, outputs, 256);
        }
        // When going from 8 to 2 channels, only two are silenced here, although eight buffers are
        // offered.
        expectSilent(c.after);
    }
}

TEST(EqualizerEffect, DelaysAnImpulseByItsLatencyWithNoBandEnabled)
{
    Effect effect;
    {
        YSynchronizerLocker locked(effect.equalizer.modelLock);
        for (int32_t i = 0; i < effect.equalizer.bands.Count(); ++i)
            effect.equalizer.bands[i]->enabled = false;
        // The high-pass and low-pass stages go as well, so that nothing but the delay shapes the
        // impulse.
        effect.equalizer.hasHighPassStage = false;
        effect.equalizer.hasLowPassStage = false;
    }
    // Set before the format, whose set-up then takes the mode over without a further update.
    effect.records[0].enumeration.valueIndex = 0;
    SetFormat(effect, 1, 48000.0);
    const int32_t latency = effect.GetLatency();
    // The latency of 32768 is not a multiple of 1000, so the delay has to hold across blocks that
    // do not line up with it.
    const int32_t block = 1000;
    std::vector<float> in(block), out(block);
    float* inputs[1] = {in.data()};
    float* outputs[1] = {out.data()};
    int32_t peak = -1;
    float peakValue = 0;
    // Runs 35 blocks, 35000 samples; the impulse is due at 32768 + 10 = 32778, in the block that
    // starts at 32000.
    for (int32_t start = 0; start < latency + 2 * block; start += block)
    {
        std::fill(in.begin(), in.end(), 0.0f);
        if (start == 0)
            in[10] = 1.0f;
        effect.Process(nullptr, inputs, outputs, block);
        for (int32_t i = 0; i < block; ++i)
        {
            // The strict comparison keeps the first of equal peaks, so a later repeat would not
            // move the position.
            if (std::fabs(out[i]) > peakValue)
            {
                peakValue = std::fabs(out[i]);
                peak = start + i;
            }
        }
    }
    EXPECT_EQ(peak, latency + 10);
    EXPECT_NEAR(peakValue, 1.0f, 1e-4);
}

TEST(EqualizerEffect, TheAudioThreadNeitherAllocatesNorWaitsWhileOthersAutomateSaveAndLoad)
{
    Effect effect;
    SetFormat(effect, 2, 48000.0);
    const int32_t block = 512;
    std::vector<float> left(block), right(block), outLeft(block), outRight(block);
    for (int32_t i = 0; i < block; ++i)
    {
        left[i] = std::sin(0.01f * i);
        right[i] = std::cos(0.013f * i);
    }
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    // A partial mix runs the dry path beside the wet one; the analyzer runs as with its
    // display shown, while the other thread's loads set it up again and again.
    effect.records[1].floating.value = 0.5;
    effect.analyzer.GetSettings().enabled = true;
    effect.analyzer.GetSettings().processors[2].enabled = true;
    effect.analyzer.SetDisplayAttached(true);
    effect.parameters.queueState->editorOpen = 1;
    // Runs the set-up again with the analyzer settings and the open editor in place, before any
    // block is counted.
    effect.CompleteProcessingSetUp();
    for (int32_t mode : {0, 1, 2})
    {
        effect.records[0].enumeration.valueIndex = mode;
        effect.UpdateProcessing();
        // It runs before the counters exist, so what it does is not part of the measured stretch.
        effect.Process(nullptr, inputs, outputs, 100); // the first block, a short one
        std::atomic<bool> done{false};
        std::thread other(
            [&]
            {
                int32_t k = 0;
                while (!done)
                {
                    // Index 2 + 7 * band is a band's gain, so the thread goes through the gains of
                    // all eight bands with values from 0 to 0.99.
                    effect.bandAutomation.SetParameter(2 + 7 * (k % 8), (k % 100) / 100.0, false);
                    // As a host's automation writes it.
                    effect.records[2].StoreFloatValue((k % 7) - 3.0);
                    ++k;
                    // Saving and loading go on for as long as blocks run, so the audio thread
                    // keeps meeting changed bands, rebuilt filters and locks in use.
                    YXMLItem node("settings");
                    effect.SaveSettings(&node);
                    effect.LoadSettings(&node);
                }
            });
        {
            // Counts only the thread that made it; the other thread allocates freely for its nodes
            // and strings meanwhile.
            YThreadAllocationCounter allocations;
            YLockWaitCounter waits;
            for (int32_t b = 0; b < 200; ++b)
            {
                // Every third block is a short one, so the block ends keep shifting against the
                // processor's frames.
                effect.Process(nullptr, inputs, outputs, b % 3 == 0 ? 100 : block);
                effect.ProcessUpdate();
            }
            EXPECT_EQ(allocations.Count(), 0) << "mode " << mode;
            EXPECT_EQ(waits.Count(), 0) << "mode " << mode;
        }
        // The thread must end before the next turn writes the mode, and before the flag and the
        // effect it refers to go out of scope.
        done = true;
        other.join();
    }
}

} // namespace
