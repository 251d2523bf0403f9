/*
 * Builds the automation adapters that expose an ADSR, an envelope or a signal generator as host
 * parameters running from 0 to 1, and checks what they write into those models. Most tests fill
 * the fixture's parameter group through Build, which creates the adapters and looks one up by
 * type, then call the host side by index and read the model directly. Randomising is checked by
 * seeding the process random states and replaying the same sequence in Draws, so the order of the
 * expectations matters there. The last test lets Initialize create the adapters from an effect's
 * own groups.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "dsp/envelope/YADSR.h"
#include "dsp/envelope/YEnvelope.h"
#include "dsp/generator/YSignalGenerator.h"
#include "foundation/YProcessRandomStates.h"
#include "plugin/YPluginParameterGroup.h"
#include "plugin/YPluginSpecialParameterAdapters.h"
#include "tests/plugin/MultiParameterTestAdapter.h"

namespace
{

// The plug-in's draws as the documented sequence gives them.
struct Draws
{
    // The whole state of the sequence. It is unsigned because the step in Next relies on wrapping
    // at 32 bits.
    uint32_t x;
    uint32_t Next()
    {
        x = x * 214013u + 2531011u;
        return x;
    }
    // Takes bits 16 to 30 and maps 0..32767 onto 0..1 with both ends included. From 12345 the next
    // state is 2644521496; shifted and masked that is 7584, giving about 0.2315.
    double Unit() { return ((Next() >> 16) & 0x7FFF) / 32767.0; }
};

// The effect declares a group whose model the adapters edit.
class SpecialAdapters : public MultiParameterAdapter
{
protected:
    // Fills the group, creates its adapters and returns the first of the wanted type. The model
    // stays the caller's and must outlive the adapters' use. The index is rebuilt before returning
    // because the tests go on to address parameters by host index.
    template <class Adapter> Adapter& Build(uint32_t kind, void* model)
    {
        group.kind = kind;
        group.object = model;
        group.name = YString("Amp");
        group.secondText = YString("Env");
        group.thirdText = YString("Voice");
        group.sortKey = 5;
        // Passing the slot's address lets a test open or close the editor after the adapters
        // exist.
        group.editorSlot = &editorSlot;
        created = YCreateSpecialParameterAdapters(adapter, *effect, group, YString("Test"));
        adapter.RebuildParameterIndex();
        return Find<Adapter>();
    }
    // Throws instead of returning null, so a missing adapter ends the test before anything is
    // called on it.
    template <class Adapter> Adapter& Find()
    {
        for (YAudioPlugin::AutomationAdapter* a : adapter.GetAutomationAdapters())
        {
            if (auto* found = dynamic_cast<Adapter*>(a))
                return *found;
        }
        throw std::runtime_error("no such adapter");
    }
    // Host calls at the adapter's first index.
    template <class Adapter> int32_t At(Adapter& a, int32_t local) { return a.firstIndex + local; }

    YPluginParameterGroup group;
    YObject editorControl;
    // Null means that no editor shows the model, and then changes queue no editor update.
    YObject* editorSlot = nullptr;
    // The number of adapters the last Build created.
    int32_t created = 0;
};

TEST_F(SpecialAdapters, ADSRValuesTextsAndTheReservedValue)
{
    YADSR adsr;
    ParameterADSR& a = Build<ParameterADSR>(YPluginParameterGroup::ADSR, &adsr);
    ASSERT_EQ(created, 1);
    EXPECT_EQ(Ascii(a.GetParameterGroupPath(0)), "Voice - Env - Amp");
    EXPECT_EQ(a.sortKey, 5u);
    struct Case
    {
        int32_t local;
        const char* name;
        // The host's value from 0 to 1; the next field is what the model must then hold.
        double v;
        double stored;
        const char* text;
    };
    // Both time rows fit 10 * v^4 seconds: 0.5 gives 0.625 and 1.0 gives 10. Shapes run from -1 to
    // 1 as 2v - 1, so 0.25 becomes -0.5, while the sustain is stored unchanged.
    const Case cases[] = {
        {1, "Attack", 0.5, 0.625, "625 ms"},      {4, "Release", 1.0, 10.0, "10000 ms"},
        {5, "Sustain", 0.3, 0.3, "30.0%"},        {7, "Attack shape", 0.25, -0.5, "-50.0%"},
        {9, "Release shape", 1.0, 1.0, "100.0%"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Ascii(adapter.GetParameterName(At(a, c.local))), c.name);
        adapter.SetParameter(At(a, c.local), c.v, false);
        EXPECT_NEAR(adsr.ValueAt(c.local), c.stored, 1e-12);
        EXPECT_NEAR(adapter.GetParameter(At(a, c.local)), c.v, 1e-12);
        // The text of the current value and the text made from a given value must agree.
        EXPECT_EQ(Ascii(adapter.GetParameterValueName(At(a, c.local))), c.text);
        EXPECT_EQ(Ascii(adapter.GetParameterValueNameFrom01(At(a, c.local), c.v)), c.text);
    }
    // Parsing expects the model's scale, with times in milliseconds: "625" gives 0.5, but shape
    // and sustain are typed as fractions and not as the percentages displayed.
    EXPECT_NEAR(a.ParseParameterValueName(1, YString("625")), 0.5, 1e-12);
    EXPECT_NEAR(a.ParseParameterValueName(7, YString("-0.5")), 0.25, 1e-12);
    EXPECT_NEAR(a.ParseParameterValueName(5, YString("0.3")), 0.3, 1e-12);
    EXPECT_GT(adsr.StageEnd[5], 0.0) << "the model was brought up to date";

    // The reserved value lives in the adapter and tells nobody; the others queue an editor
    // update while the editor shows the model.
    editorSlot = &editorControl;
    // The slot was null during the changes above, so an update pending after this one could only
    // come from the reserved value.
    adapter.SetParameter(At(a, 10), 0.125, false);
    EXPECT_EQ(a.reserved, 0.125);
    EXPECT_EQ(Ascii(adapter.GetParameterValueName(At(a, 10))), "0.125000");
    EXPECT_FALSE(adapter.HasPendingEditorUpdates());
    adapter.SetParameter(At(a, 0), 0.1, false);
    EXPECT_TRUE(adapter.HasPendingEditorUpdates());
    EXPECT_TRUE(adapter.GetParameterName(At(a, 0)) == YString("Delay"));
    // Local index 11 is past the reserved value at 10 and gives an empty name.
    EXPECT_TRUE(a.GetParameterName(11).IsEmpty());
}

TEST_F(SpecialAdapters, ChangesWaitForTheEffectsLock)
{
    YADSR adsr;
    ParameterADSR& a = Build<ParameterADSR>(YPluginParameterGroup::ADSR, &adsr);
    // 0 until the holder has the lock, 1 while it holds it, 2 once it may let go.
    std::atomic<int> stage{0};
    std::thread holder(
        [&]
        {
            YSynchronizerLocker held(*effect->lock);
            stage = 1;
            while (stage != 2)
                std::this_thread::yield();
        });
    while (stage != 1)
        std::this_thread::yield();
    // The change needs its own thread because it blocks until the holder releases the lock.
    std::thread setter([&] { adapter.SetParameter(At(a, 5), 0.75, false); });
    // Gives the setter time to reach the lock; a write that ignored the lock would show up in the
    // next check.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(adsr.Sustain, 0.0) << "written while the effect held its lock";
    // Must come before the joins: the holder spins until it sees 2, and the setter waits for the
    // holder.
    stage = 2;
    holder.join();
    setter.join();
    EXPECT_EQ(adsr.Sustain, 0.75);
}

TEST_F(SpecialAdapters, ADSRRandomisationFollowsTheSharedDraws)
{
    YADSR adsr;
    adsr.Delay = 0.3;
    ParameterADSR& a = Build<ParameterADSR>(YPluginParameterGroup::ADSR, &adsr);
    // Seeded directly before Randomize, since a draw in between would put the adapter and Draws
    // out of step.
    YProcessRandomStates::SetStates(12345u, 1u);
    Draws d{12345u};
    a.Randomize(0.1);
    // One draw, squared, which favours small values: 0.5 becomes 0.25.
    auto sq = [&]
    {
        const double r = d.Unit();
        return r * r;
    };
    // Every call of sq takes the next draw, so these lines must stay in the order in which the
    // adapter draws. The first draw of about 0.2315 makes the attack about 0.0054.
    EXPECT_DOUBLE_EQ(adsr.Attack, sq() * 0.1);
    EXPECT_DOUBLE_EQ(adsr.Hold, sq() * 0.01);
    EXPECT_DOUBLE_EQ(adsr.Decay, sq() * 0.1);
    EXPECT_DOUBLE_EQ(adsr.Release, sq() * 10);
    EXPECT_DOUBLE_EQ(adsr.Sustain, d.Unit());
    EXPECT_DOUBLE_EQ(adsr.Smoothing, sq());
    // A shape takes two draws, first the squared magnitude and then a single bit for the sign.
    for (double shape : {adsr.AttackShape, adsr.DecayShape, adsr.ReleaseShape})
    {
        const double magnitude = sq();
        const bool negative = ((d.Next() >> 16) & 1) != 0;
        EXPECT_DOUBLE_EQ(shape, negative ? -magnitude : magnitude);
    }
    // The delay keeps the value set at the start, and no draw is spent on it.
    EXPECT_EQ(adsr.Delay, 0.3);
}

TEST_F(SpecialAdapters, EnvelopePointsKeepTheirOrderAndLocks)
{
    YEnvelope envelope;
    envelope.Points.Add(new YEnvelope::Point(0.0, 0.0));
    envelope.Points.Add(new YEnvelope::Point(0.5, 0.5));
    envelope.Points.Add(new YEnvelope::Point(1.0, 1.0));
    ParameterEnvelope& e = Build<ParameterEnvelope>(YPluginParameterGroup::Envelope, &envelope);
    // Five points with four parameters apiece, although the envelope has three points. The local
    // index is 4 * point + field, with fields X, Y, curvature and smoothness, so 4 is "Point 2 X"
    // and 19 is "Point 5 smoothness".
    ASSERT_EQ(e.parameterCount, 20);
    EXPECT_EQ(Ascii(e.GetParameterName(4)), "Point 2 X");
    EXPECT_EQ(Ascii(e.GetParameterName(19)), "Point 5 smoothness");
    // Past the next point's x it stops 1e-10 before it; before the previous one, after it.
    adapter.SetParameter(At(e, 4), 1.0, false);
    EXPECT_NEAR(envelope.Points[1]->X, 1.0 - 1e-10, 1e-15);
    adapter.SetParameter(At(e, 4), 0.0, false);
    EXPECT_NEAR(envelope.Points[1]->X, 1e-10, 1e-15);
    adapter.SetParameter(At(e, 5), 0.25, false);
    EXPECT_DOUBLE_EQ(envelope.Points[1]->Y, 0.25);
    // Curvature runs from -1 to 1, so 0.75 is stored as 0.5. Unlike the ADSR shapes it is parsed
    // as a percentage: "50" gives 0.75 again.
    adapter.SetParameter(At(e, 6), 0.75, false);
    EXPECT_DOUBLE_EQ(envelope.Points[1]->CurvatureY, 0.5);
    EXPECT_EQ(Ascii(adapter.GetParameterValueName(At(e, 6))), "50.0%");
    EXPECT_NEAR(e.ParseParameterValueName(6, YString("50")), 0.75, 1e-12);
    // One smoothness parameter writes both horizontal smoothing fields.
    adapter.SetParameter(At(e, 7), 0.4, false);
    EXPECT_DOUBLE_EQ(envelope.Points[1]->SmoothX1, 0.4);
    EXPECT_DOUBLE_EQ(envelope.Points[1]->SmoothX2, 0.4);
    EXPECT_NEAR(adapter.GetParameter(At(e, 7)), 0.4, 1e-12);

    // A point fixed in x ignores only x; a locked point ignores everything.
    envelope.Points[1]->Flags |= YEnvelope::FixedX;
    adapter.SetParameter(At(e, 4), 0.6, false);
    adapter.SetParameter(At(e, 5), 0.9, false);
    EXPECT_NEAR(envelope.Points[1]->X, 1e-10, 1e-15);
    EXPECT_DOUBLE_EQ(envelope.Points[1]->Y, 0.9);
    envelope.Points[1]->Flags |= YEnvelope::Locked;
    // Tries all four fields of the locked point.
    for (int32_t a = 0; a < 4; ++a)
        adapter.SetParameter(At(e, 4 + a), 0.3, false);
    EXPECT_DOUBLE_EQ(envelope.Points[1]->Y, 0.9);
    EXPECT_DOUBLE_EQ(envelope.Points[1]->SmoothX1, 0.4);
    // Points beyond the envelope's: 0, no text, nothing changes.
    EXPECT_EQ(adapter.GetParameter(At(e, 19)), 0.0);
    EXPECT_TRUE(adapter.GetParameterValueName(At(e, 19)).IsEmpty());
    // Local index 16 is the X of a fifth point; writing it must not add points to the envelope.
    adapter.SetParameter(At(e, 16), 0.5, false);
    EXPECT_EQ(envelope.Points.Count(), 3);
}

TEST_F(SpecialAdapters, SignalGeneratorAdaptersReadAndWriteTheirFields)
{
    auto generator = std::make_unique<YSignalGenerator>();
    YSignalGenerator& g = *generator;
    ParameterSignalGenerator& plain =
        Build<ParameterSignalGenerator>(YPluginParameterGroup::SignalGeneratorWithHarmonics, &g);
    // The kind with harmonics creates one adapter more than the plain SignalGenerator kind, which
    // creates five.
    ASSERT_EQ(created, 6);
    auto& steps = Find<ParameterSignalGeneratorStepSequencer>();
    auto& types = Find<ParameterSignalGeneratorStepSequencerTypes>();
    auto& transforms = Find<ParameterSignalGeneratorTransformations>();
    auto& shapeHarmonics = Find<ParameterSignalGeneratorShapeHarmonics>();
    auto& harmonics = Find<ParameterSignalGeneratorHarmonics>();
    EXPECT_EQ(steps.parameterCount, 32);
    // Index 13 being "Phase 2" fits magnitude and phase pairs starting at 10, which leaves 128
    // parameters, or 64 pairs.
    EXPECT_EQ(harmonics.parameterCount, 138);
    EXPECT_EQ(plain.sortKey, 5u);
    EXPECT_EQ(types.sortKey, 78u);
    EXPECT_EQ(Ascii(types.GetParameterGroupPath(0)), "Voice - Env - Amp - Step sequencer");
    EXPECT_EQ(Ascii(harmonics.GetParameterGroupPath(0)), "Voice - Env - Amp");

    adapter.SetParameter(At(plain, 0), 0.5, false);
    // The shape runs from 0 to 15, so 0.5 lands on 7.5, halfway between shapes 7 and 8. The text
    // therefore gives both names at 50%, and parsing takes the 0 to 15 scale.
    EXPECT_DOUBLE_EQ(g.Shape, 7.5);
    const std::string shapeText = Ascii(adapter.GetParameterValueName(At(plain, 0)));
    EXPECT_EQ(shapeText, std::string("50% ") + YSignalGeneratorShapeNames[7] + ", 50% " +
                             YSignalGeneratorShapeNames[8]);
    EXPECT_NEAR(plain.ParseParameterValueName(0, YString("7.5")), 0.5, 1e-12);
    EXPECT_EQ(g.Changed, 1);

    adapter.SetParameter(At(steps, 3), 0.25, false);
    EXPECT_FLOAT_EQ(g.StepValues[3], -0.5f);
    EXPECT_EQ(Ascii(adapter.GetParameterValueName(At(steps, 3))), "-50.0%");
    EXPECT_EQ(Ascii(steps.GetParameterName(3)), "Value 4");

    struct TypeCase
    {
        double v;
        int32_t type;
        const char* name;
    };
    // The value is scaled by 37: 0.5 gives 18.5 and becomes type 19, while 1.0 gives 37 and is
    // held to the last type, 36. Reading divides by 37 again, so a written 1.0 comes back as
    // 36/37.
    for (const TypeCase& c : {TypeCase{0.5, 19, "Sine saw"}, TypeCase{1.0, 36, "Wobble 4 mirror"},
                              TypeCase{0.0, 0, "Default"}})
    {
        SCOPED_TRACE(c.v);
        adapter.SetParameter(At(types, 31), c.v, false);
        EXPECT_EQ(g.StepTypes[31], c.type);
        EXPECT_EQ(Ascii(adapter.GetParameterValueName(At(types, 31))), c.name);
        EXPECT_NEAR(adapter.GetParameter(At(types, 31)), c.type / 37.0, 1e-12);
    }
    // 74 / 37 would be 2, so the parsed value is held to 1.
    EXPECT_EQ(types.ParseParameterValueName(0, YString("74")), 1.0);
    EXPECT_EQ(Ascii(types.GetParameterName(31)), "Shape 32");

    adapter.SetParameter(At(transforms, 2), 0.75, false);
    EXPECT_DOUBLE_EQ(g.FullSkew, 0.5);
    EXPECT_EQ(Ascii(transforms.GetParameterName(2)), "Full skew");

    adapter.SetParameter(At(shapeHarmonics, 2), 0.3, false);
    // The value passes through float on its way in, so the expected number is narrowed too; the
    // plain double would not compare equal.
    EXPECT_DOUBLE_EQ(g.Harmonic[1], static_cast<float>(2 * 0.3 - 1));
    adapter.SetParameter(At(shapeHarmonics, 3), 0.3, false);
    EXPECT_DOUBLE_EQ(g.HarmonicPhase[1], static_cast<float>(0.3));
    EXPECT_EQ(Ascii(shapeHarmonics.GetParameterName(3)), "Phase 2");
    EXPECT_NEAR(shapeHarmonics.ParseParameterValueName(2, YString("0.5")), 0.75, 1e-12);

    // The harmonics' magnitudes and phases leave the generator settings' flag clear.
    EXPECT_EQ(Ascii(harmonics.GetParameterName(13)), "Harmonics - Phase 2");
    adapter.SetParameter(At(harmonics, 4), 0.5, false);
    EXPECT_EQ(g.GeneratorSettingsChanged, 1);
    EXPECT_DOUBLE_EQ(g.SampleRatio, 0.5);
    adapter.SetParameter(At(harmonics, 13), 0.5, false);
    // The flag was still 1 from the sample ratio, so 0 shows that writing a phase resets it.
    EXPECT_EQ(g.GeneratorSettingsChanged, 0);
    EXPECT_FLOAT_EQ(g.Phases[1], 0.5f);
    adapter.SetParameter(At(harmonics, 5), 0.25, false);
    EXPECT_DOUBLE_EQ(g.PostProcess.Sharpen, -0.5);
    // Parameter 5 runs from -1 to 1 and parameter 6 from 0 to 1, so the same 0.25 reads
    // differently.
    EXPECT_EQ(Ascii(harmonics.GetParameterValueNameFrom01(5, 0.25)), "-50.0%");
    EXPECT_EQ(Ascii(harmonics.GetParameterValueNameFrom01(6, 0.25)), "25.0%");
}

TEST_F(SpecialAdapters, SignalGeneratorRandomisationByAmount)
{
    auto generator = std::make_unique<YSignalGenerator>();
    YSignalGenerator& g = *generator;
    ParameterSignalGenerator& plain =
        Build<ParameterSignalGenerator>(YPluginParameterGroup::SignalGenerator, &g);
    ASSERT_EQ(created, 5);
    g.Shape = 6.0;
    g.StepDepth = 0.4;
    g.Smoothness = 0.2;
    YProcessRandomStates::SetStates(777u, 1u);
    Draws d{777u};
    plain.Randomize(0.0);
    d.Unit(); // the shape's draw moves nothing at amount 0
    d.Unit(); // one draw passes unused
    EXPECT_DOUBLE_EQ(g.Shape, 6.0);
    // The envelope depth is replaced by a fresh draw even at amount 0, unlike the shape and the
    // step depth.
    EXPECT_DOUBLE_EQ(g.EnvelopeDepth, d.Unit());
    EXPECT_DOUBLE_EQ(g.StepDepth, 0.4);
    EXPECT_DOUBLE_EQ(g.Smoothness, 0.2);
    // A fourth draw is spent even though the step depth stays put. Without this line, d would lag
    // one draw behind the second Randomize.
    d.Unit();

    plain.Randomize(1.0);
    // At amount 1 the shape moves by up to 1 either way on its 0 to 1 scale, starting from 6 / 15
    // = 0.4, and is then clamped. A draw of 0.5 leaves it at 6, and 0.8 or more takes it to 15.
    const double shape = std::clamp((d.Unit() - 0.5) * 2 + 6.0 / 15, 0.0, 1.0) * 15;
    EXPECT_DOUBLE_EQ(g.Shape, shape);
    d.Unit();
    EXPECT_DOUBLE_EQ(g.EnvelopeDepth, d.Unit());
    // The twentieth power keeps most depths near 0: a draw of 0.9 gives about 0.12.
    EXPECT_DOUBLE_EQ(g.StepDepth, std::pow(d.Unit(), 20.0));
}

TEST_F(SpecialAdapters, KindsWithoutAModelTypeHereBuildNothing)
{
    YEnvelope envelope;
    // Here the model is present but the kind builds no adapters; below, the kind is a known one
    // but the model is null. Both return 0.
    group.kind = YPluginParameterGroup::EnvelopeGraph;
    group.object = &envelope;
    EXPECT_EQ(YCreateSpecialParameterAdapters(adapter, *effect, group, YString()), 0);
    group.kind = YPluginParameterGroup::ADSR;
    group.object = nullptr;
    EXPECT_EQ(YCreateSpecialParameterAdapters(adapter, *effect, group, YString()), 0);
}

// Initialising walks the effect's groups: a model group gets the adapters of its kind, a
// group that brings no adapter of its own gets none.
class ModelGroups : public TestHome
{
protected:
    // The hook is static and captures the test's locals by reference, so it must not survive into
    // another test.
    void TearDown() override { AdapterTestEffect::configure = nullptr; }
};

TEST_F(ModelGroups, InitialisingBuildsTheAdaptersOfTheEffectsModelGroups)
{
    YADSR adsr;
    // Declared before the adapter and therefore destroyed after it, because the effect keeps a
    // pointer to this array.
    YPluginParameterGroup groups[2];
    groups[0].kind = YPluginParameterGroup::ADSR;
    groups[0].object = &adsr;
    groups[0].name = YString("Amp");
    groups[0].sortKey = 5;
    groups[1].kind = YPluginParameterGroup::OwnAdapter;
    // Set before Initialize, which is where the effect's groups are walked.
    AdapterTestEffect::configure = [&](AdapterTestEffect& effect)
    {
        effect.records.push_back(MakeFloatRecord("A", 0, 1, 0));
        effect.parameters.groups = groups;
        effect.parameters.groupCount = 2;
    };
    YAudioEffectPluginToAudioPluginAdapter adapter;
    adapter.Initialize("Test", "Maker", &AdapterTestEffectInterface, nullptr);
    // Collects all matches instead of stopping at the first, so an adapter built twice would fail
    // the size check.
    std::vector<ParameterADSR*> built;
    for (YAudioPlugin::AutomationAdapter* a : adapter.GetAutomationAdapters())
    {
        if (auto* found = dynamic_cast<ParameterADSR*>(a))
            built.push_back(found);
    }
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0]->model, &adsr);
    EXPECT_EQ(built[0]->sortKey, 5u);
    EXPECT_EQ(built[0]->plugin, &adapter);
}

} // namespace
