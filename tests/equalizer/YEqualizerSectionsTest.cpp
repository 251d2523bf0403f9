// The section lists a rebuild makes of the bands.

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "equalizer/YEqualizerBandAutomation.h"
#include "tests/equalizer/EqualizerTestSupport.h"

using namespace yeqtest;

namespace
{

// A model with no band enabled, at 48 kHz, in a mode.
std::unique_ptr<YEqualizerBase> Model(int32_t mode)
{
    auto model = std::make_unique<YEqualizerBase>();
    for (Band* band : model->bands)
        band->enabled = false;
    model->mode = mode;
    model->sampleRate = 48000.0;
    return model;
}

struct Built
{
    std::unique_ptr<YEqualizerFilterSet> set = std::make_unique<YEqualizerFilterSet>();
};

Built Build(YEqualizerBase& model)
{
    Built built;
    model.BuildSectionLists(*built.set);
    return built;
}

// The response of a section from its own coefficients.
Complex SectionResponse(const YAudioFilters::Filter<double>& s, double f)
{
    const Complex z1 = std::polar(1.0, -2.0 * M_PI * f / s.sampleRate);
    return (s.b0 + s.b1 * z1 + s.b2 * z1 * z1) / (1.0 - s.c1 * z1 - s.c2 * z1 * z1);
}

// A list or pass group against another, section by section: the same type, place and taps.
template <class List>
void ExpectSameSections(const List& got, const List& want, const std::string& what)
{
    ASSERT_EQ(got.count, want.count) << what;
    for (int32_t i = 0; i < got.count; ++i)
    {
        const YAudioFilters::Filter<double>& a = got.sections[i];
        const YAudioFilters::Filter<double>& b = want.sections[i];
        EXPECT_TRUE(a.type == b.type && a.frequency == b.frequency && a.q == b.q && a.b0 == b.b0 &&
                    a.b1 == b.b1 && a.b2 == b.b2 && a.c1 == b.c1 && a.c2 == b.c2)
            << what << " section " << i;
    }
}

TEST(YEqualizerSections, EachTypeFillsBothListsAsItsStepsSay)
{
    struct Case
    {
        int32_t type;
        double gain;
        int32_t order;
        int32_t mainCount;
        double mainGain;
        int32_t linearCount;
        double linearGain;
    };
    const Case cases[] = {
        {FilterType::Peak, 12.0, 0, 1, 12.0, 1, 6.0},
        {FilterType::LowShelf, 6.0, 0, 2, 3.0, 1, 3.0},
        {FilterType::HighShelf, -8.0, 0, 2, -4.0, 1, -4.0},
        {FilterType::LowPass, 0.0, 2, 6, 0.0, 3, 0.0},
        {FilterType::HighPass6, 0.0, 0, 2, 0.0, 1, 0.0},
        {FilterType::BandPass, 0.0, 9, 20, 0.0, 10, 0.0},
        {FilterType::Notch, 0.0, 1, 4, 0.0, 2, 0.0},
    };
    for (const Case& c : cases)
    {
        auto model = Model(1);
        *model->bands[3] = MakeBand(c.type, 700.0, c.gain, 1.5, c.order);
        const Built built = Build(*model);
        const YEqualizerFilterSet& set = *built.set;
        ASSERT_EQ(set.main.count, c.mainCount) << c.type;
        ASSERT_EQ(set.linear.count, c.linearCount) << c.type;
        // The second-order designs keep their gain; the one-pole ones do not store it.
        const bool storesGain = c.type != FilterType::HighPass6;
        for (int32_t i = 0; i < set.main.count; ++i)
        {
            EXPECT_EQ(set.main.sections[i].type, c.type);
            EXPECT_TRUE(!storesGain || set.main.sections[i].gain == c.mainGain) << c.type;
        }
        for (int32_t i = 0; i < set.linear.count; ++i)
        {
            EXPECT_TRUE(!storesGain || set.linear.sections[i].gain == c.linearGain) << c.type;
        }
    }
}

// Both lists come from one pass over a band's steps: each section must be, coefficient for
// coefficient, the design a section of its own type, gain, frequency and Q gets alone, and each
// list must end its harmonics where its own gain falls below 0.001 dB.
TEST(YEqualizerSections, EverySectionOfBothListsIsTheDesignOfItsOwnValues)
{
    struct Case
    {
        const char* name;
        int32_t type;
        double gain;
        int32_t order;
        double depth;
        double semitones;
        bool linearSpacing;
        int32_t mainCount; // 0: not checked
        int32_t linearCount;
    };
    const Case cases[] = {
        {"peak, octave harmonics", FilterType::Peak, 9.0, 0, 0.9, 12.0, false, 0, 0},
        {"peak, fifths spaced linearly", FilterType::Peak, -7.0, 0, -0.7, 7.0, true, 0, 0},
        {"peak whose half gain ends sooner", FilterType::Peak, 0.004, 0, 0.5, 12.0, false, 3, 2},
        {"low shelf, harmonics", FilterType::LowShelf, 5.0, 0, -0.8, 12.0, true, 0, 0},
        {"high shelf", FilterType::HighShelf, -6.0, 0, 0.0, 12.0, false, 2, 1},
        {"low pass of order 3", FilterType::LowPass, 0.0, 2, 0.0, 12.0, false, 6, 3},
        {"one-pole high pass", FilterType::HighPass6, 0.0, 0, 0.0, 12.0, false, 2, 1},
        {"band pass", FilterType::BandPass, 0.0, 3, 0.0, 12.0, false, 8, 4},
        {"notch", FilterType::Notch, 0.0, 1, 0.0, 12.0, false, 4, 2},
    };
    for (const Case& c : cases)
    {
        for (int32_t mode : {1, 0})
        {
            auto model = Model(mode);
            model->dryWet = mode == 0 ? 0.6 : 1.0;
            Band band = MakeBand(c.type, 300.0, c.gain, 1.3, c.order);
            band.harmonicsDepth = c.depth;
            band.harmonicsSemitones = c.semitones;
            band.harmonicsLinear = c.linearSpacing;
            *model->bands[2] = band;
            const Built built = Build(*model);
            for (bool linear : {false, true})
            {
                const YEqualizerSectionList& list = linear ? built.set->linear : built.set->main;
                if (mode == 1 && c.mainCount > 0)
                {
                    EXPECT_EQ(list.count, linear ? c.linearCount : c.mainCount) << c.name;
                }
                for (int32_t i = 0; i < list.count; ++i)
                {
                    const YAudioFilters::Filter<double>& got = list.sections[i];
                    YAudioFilters::Filter<double> alone;
                    alone.Setup(got.type, got.gain, got.frequency, got.sampleRate, got.q);
                    EXPECT_TRUE(got.type == c.type && got.b0 == alone.b0 && got.b1 == alone.b1 &&
                                got.b2 == alone.b2 && got.c1 == alone.c1 && got.c2 == alone.c2)
                        << c.name << ", mode " << mode << (linear ? ", linear-phase" : ", main")
                        << " section " << i;
                }
            }
        }
    }
}

TEST(YEqualizerSections, OnlyTheLinearPhaseModeFillsItsListAndAntiAliasSection)
{
    for (int32_t mode : {0, 2})
    {
        auto model = Model(mode);
        model->bands[1]->enabled = true;
        EXPECT_EQ(Build(*model).set->linear.count, 0) << mode;
    }
    // Upsampled twice at 96 kHz: one low pass at 48 kHz x 20000 / 44100, Q 0.73, 0 dB.
    auto model = Model(1);
    model->sampleRate = 96000.0;
    model->upsamplingFactor = 2;
    *model->bands[1] = MakeBand(FilterType::Peak, 500.0, 3.0, 1.0);
    const Built built = Build(*model);
    ASSERT_EQ(built.set->linear.count, 2);
    const YAudioFilters::Filter<double>& antiAlias = built.set->linear.sections[1];
    const double cutoff = 48000.0 * 0.45351473922902497;
    for (double f : {100.0, 10000.0, cutoff, 25000.0, 40000.0})
    {
        const Complex expected =
            Response(Design{FilterType::LowPass, 0.0, cutoff, 0.73}, 96000.0, f);
        EXPECT_NEAR(std::abs(SectionResponse(antiAlias, f)), std::abs(expected), 1e-9) << f;
    }
    model->upsamplingFactor = 1;
    EXPECT_EQ(Build(*model).set->linear.count, 1);
}

TEST(YEqualizerSections, AutoListenBuildsTheSelectedBandAlone)
{
    auto model = Model(0);
    *model->bands[0] = MakeBand(FilterType::LowShelf, 100.0, 4.0, 1.0);
    *model->bands[3] = MakeBand(FilterType::Peak, 2000.0, 6.0, 2.0);
    model->bands[3]->harmonicsDepth = 1.0; // no harmonics while listening
    model->highPassX = 2.0;
    model->autoListen.enabled = true;
    model->autoListen.selectedBand = 3;
    Built built = Build(*model);
    ASSERT_EQ(built.set->main.count, 1);
    EXPECT_FALSE(built.set->highPassActive);
    EXPECT_FALSE(built.set->lowPassActive);
    // A disabled selected band leaves nothing; a selection beyond the bands takes the last.
    model->bands[3]->enabled = false;
    model->NoteBandChange();
    EXPECT_EQ(Build(*model).set->main.count, 0);
    model->autoListen.selectedBand = 12;
    *model->bands[7] = MakeBand(FilterType::HighPass, 9000.0, 0.0, 0.7, 2);
    model->NoteBandChange();
    EXPECT_EQ(Build(*model).set->main.count, 3);
    // Without a selection every band is built again, with the pass groups.
    model->autoListen.selectedBand = -1;
    built = Build(*model);
    EXPECT_EQ(built.set->main.count, 2 + 6);
    EXPECT_TRUE(built.set->highPassActive);
}

TEST(YEqualizerSections, ListsNeverGrowBeyondTheirCapacity)
{
    // Eight shelves with every harmonic, linear spacing at a rate where all fit, and pass
    // bands of an order the band window never offers.
    for (bool shelves : {true, false})
    {
        auto model = Model(1);
        model->sampleRate = 384000.0;
        for (Band* band : model->bands)
        {
            *band = shelves ? MakeBand(FilterType::LowShelf, 30.0, 12.0, 1.0)
                            : MakeBand(FilterType::BandPass, 300.0, 0.0, 1.0, 500);
            band->harmonicsDepth = 1.0;
            band->harmonicsLinear = true;
            band->harmonicsMaxCount = 1000;
        }
        const Built built = Build(*model);
        EXPECT_EQ(built.set->main.count, shelves ? 8 * 34 : 8 * 20);
        EXPECT_EQ(built.set->linear.count, shelves ? 8 * 17 : 8 * 10);
        EXPECT_LE(built.set->main.count, YEqualizerMaxSections);
    }
}

TEST(YEqualizerSections, EverySectionWriteTakesAChangeCountOfItsOwn)
{
    // Copies, both lists, the pass groups and later rebuilds never share a change count, so
    // no state of one section is ever taken for another's (also across mode changes).
    auto model = Model(1);
    *model->bands[0] = MakeBand(FilterType::LowShelf, 100.0, 4.0, 1.0);
    *model->bands[5] = MakeBand(FilterType::LowPass, 5000.0, 0.0, 0.7, 1);
    model->highPassX = 2.0;
    model->lowPassX = 4.0;
    std::set<int32_t> seen;
    int32_t written = 0;
    for (int32_t mode : {1, 1, 0, 1, 2})
    {
        model->mode = mode;
        const Built built = Build(*model);
        const YEqualizerFilterSet& set = *built.set;
        for (const YEqualizerSectionList* list : {&set.main, &set.linear})
            for (int32_t i = 0; i < list->count; ++i, ++written)
                seen.insert(list->sections[i].changeCount);
        for (const YEqualizerPassGroup* group : {&set.highPass, &set.lowPass})
            for (int32_t i = 0; i < group->count; ++i, ++written)
                seen.insert(group->sections[i].changeCount);
    }
    EXPECT_EQ(static_cast<int32_t>(seen.size()), written);
    EXPECT_EQ(seen.count(-1), 0u);
}

// A rebuild redesigns only the bands whose designs changed and copies the others' last
// sections: whatever changed since the last build (a field of one band, the mode, the rate,
// the dry/wet, auto-listen), each list must hold the sections a model that never built
// before makes of the same state, coefficient for coefficient.
void SetUpMixedBands(YEqualizerBase& model)
{
    *model.bands[0] = MakeBand(FilterType::LowShelf, 100.0, 4.0, 1.0);
    *model.bands[2] = MakeBand(FilterType::Peak, 700.0, 6.0, 2.0);
    model.bands[2]->harmonicsDepth = 0.8;
    *model.bands[5] = MakeBand(FilterType::LowPass, 5000.0, 0.0, 0.7, 1);
    *model.bands[7] = MakeBand(FilterType::HighShelf, 8000.0, -3.0, 1.0);
    model.highPassX = 1.6;
    model.lowPassX = 4.2;
    model.lowPassSlope = 2;
}

void ExpectSameLists(const YEqualizerFilterSet& built, const YEqualizerFilterSet& expected,
                     const std::string& name)
{
    ExpectSameSections(built.main, expected.main, name + ", main list");
    ExpectSameSections(built.linear, expected.linear, name + ", linear-phase list");
    ExpectSameSections(built.highPass, expected.highPass, name + ", high pass");
    ExpectSameSections(built.lowPass, expected.lowPass, name + ", low pass");
    EXPECT_EQ(built.highPassActive, expected.highPassActive) << name;
    EXPECT_EQ(built.lowPassActive, expected.lowPassActive) << name;
}

TEST(YEqualizerSections, ARebuildAfterAnyChangeGivesTheListsOfAFreshBuild)
{
    const auto setUp = SetUpMixedBands;
    struct Case
    {
        const char* name;
        void (*change)(YEqualizerBase& model);
    };
    const Case cases[] = {
        {"nothing", [](YEqualizerBase&) {}},
        {"frequency", [](YEqualizerBase& m) { m.bands[2]->x += 0.01; }},
        {"gain", [](YEqualizerBase& m) { m.bands[0]->y = -2.0; }},
        {"Q", [](YEqualizerBase& m) { m.bands[7]->q = 0.3; }},
        {"type", [](YEqualizerBase& m) { m.bands[7]->type = FilterType::LowShelf; }},
        {"order", [](YEqualizerBase& m) { m.bands[5]->order = 3; }},
        {"harmonic depth", [](YEqualizerBase& m) { m.bands[2]->harmonicsDepth = 0.5; }},
        {"a harmonic off", [](YEqualizerBase& m) { m.bands[2]->harmonicEnables[3] = false; }},
        {"enable", [](YEqualizerBase& m) { m.bands[0]->enabled = false; }},
        {"mode", [](YEqualizerBase& m) { m.mode = 0; }},
        {"rate", [](YEqualizerBase& m) { m.sampleRate = 44100.0; }},
        {"high pass moved", [](YEqualizerBase& m) { m.highPassX = 2.1; }},
        {"low pass slope", [](YEqualizerBase& m) { m.lowPassSlope = 5; }},
        {"low pass out of reach", [](YEqualizerBase& m) { m.lowPassX = 4.30102; }},
        {"no high-pass stage", [](YEqualizerBase& m) { m.hasHighPassStage = false; }},
        {"dry/wet in Normal", [](YEqualizerBase& m) { m.mode = 0; m.dryWet = 0.5; }},
        {"auto-listen", [](YEqualizerBase& m)
         { m.autoListen.enabled = true; m.autoListen.selectedBand = 2; }},
    };
    for (const Case& c : cases)
    {
        auto model = Model(1);
        setUp(*model);
        // Twice, so that every band has a design of its own to copy.
        Build(*model);
        Build(*model);
        c.change(*model);
        model->NoteBandChange(); // as every writer of the bands does
        const Built built = Build(*model);
        auto fresh = Model(1);
        setUp(*fresh);
        c.change(*fresh);
        const Built expected = Build(*fresh);
        // Each list and pass group of the rebuild against the fresh build's.
        ExpectSameLists(*built.set, *expected.set, c.name);
    }
}

// The processing builds its three sets in turn, and a set built again keeps in place the
// designs that are still its bands': whatever changed since that set's last build (one band,
// one band's length, which shifts the bands after it, the mode, auto-listen), its lists must
// be those of a fresh build of the same state.
TEST(YEqualizerSections, ASetBuiltAgainGivesTheListsOfAFreshBuild)
{
    using Change = void (*)(YEqualizerBase&);
    const std::pair<const char*, Change> steps[] = {
        {"nothing", [](YEqualizerBase&) {}},
        {"band 3 moves", [](YEqualizerBase& m) { m.bands[2]->x += 0.01; }},
        {"band 3 moves again", [](YEqualizerBase& m) { m.bands[2]->x += 0.01; }},
        {"band 8's gain", [](YEqualizerBase& m) { m.bands[7]->y = 2.0; }},
        {"band 1 off", [](YEqualizerBase& m) { m.bands[0]->enabled = false; }},
        {"band 1 on", [](YEqualizerBase& m) { m.bands[0]->enabled = true; }},
        {"a harmonic of band 3 off",
         [](YEqualizerBase& m) { m.bands[2]->harmonicEnables[1] = false; }},
        {"band 2 on",
         [](YEqualizerBase& m) { *m.bands[1] = MakeBand(FilterType::Peak, 300.0, -4.0, 1.0); }},
        {"Normal mode", [](YEqualizerBase& m) { m.mode = 0; }},
        {"band 6's order", [](YEqualizerBase& m) { m.bands[5]->order = 3; }},
        {"Linear-phase again", [](YEqualizerBase& m) { m.mode = 1; }},
        {"auto-listen",
         [](YEqualizerBase& m)
         {
             m.autoListen.enabled = true;
             m.autoListen.selectedBand = 2;
         }},
        {"auto-listen off", [](YEqualizerBase& m) { m.autoListen.enabled = false; }},
        {"band 1 moves", [](YEqualizerBase& m) { m.bands[0]->x -= 0.02; }},
    };
    auto model = Model(1);
    SetUpMixedBands(*model);
    std::unique_ptr<YEqualizerFilterSet> sets[3];
    for (auto& set : sets)
        set = std::make_unique<YEqualizerFilterSet>();
    for (size_t k = 0; k < std::size(steps); ++k)
    {
        steps[k].second(*model);
        model->NoteBandChange();
        auto fresh = Model(1);
        SetUpMixedBands(*fresh);
        for (size_t j = 0; j <= k; ++j)
            steps[j].second(*fresh);
        const Built expected = Build(*fresh);
        // Two builds, each of the set built three builds before, as the processing turns.
        for (size_t turn = 0; turn < 2; ++turn)
        {
            YEqualizerFilterSet& set = *sets[(2 * k + turn) % 3];
            model->BuildSectionLists(set);
            ExpectSameLists(set, *expected.set,
                            std::string(steps[k].first) + ", build " + std::to_string(turn + 1));
        }
    }
}

// A write through the band parameters notes its own band only: the rebuild after it looks at
// that band and keeps the others' designs, and the lists are a fresh build's; a band noted by
// another writer meanwhile is looked at as well.
TEST(YEqualizerSections, AHostWriteOfOneBandRebuildsAsAFreshBuild)
{
    const auto setUp = [](YEqualizerBase& model)
    {
        *model.bands[1] = MakeBand(FilterType::Peak, 200.0, 5.0, 1.0);
        *model.bands[2] = MakeBand(FilterType::LowShelf, 90.0, -3.0, 0.8);
        *model.bands[5] = MakeBand(FilterType::HighShelf, 6000.0, 4.0, 1.2);
    };
    struct Step
    {
        const char* name;
        bool rawWrite;    // band 6's gain written and noted, as the editor does, first
        double frequency; // band 2's, as the host sets it (0..1)
    };
    const Step steps[] = {
        {"the host moves band 2", false, 0.41},
        {"and again", false, 0.43},
        {"the editor moved band 6 meanwhile", true, 0.45},
    };
    auto model = Model(1);
    setUp(*model);
    YEqualizerBandAutomation adapter{*model};
    adapter.owned = false;
    model->UpdateFilters();
    for (const Step& step : steps)
    {
        if (step.rawWrite)
        {
            model->bands[5]->y = -2.0;
            model->NoteBandChange(5);
        }
        adapter.SetParameter(YEqualizerBase::ParametersPerBand + 1, step.frequency, false);
        auto fresh = Model(1);
        setUp(*fresh);
        fresh->bands[1]->x = model->bands[1]->x;
        fresh->bands[5]->y = model->bands[5]->y;
        const Built expected = Build(*fresh);
        const std::string name = step.name;
        ExpectSameSections(model->GetFilters().main, expected.set->main, name + ", main list");
        ExpectSameSections(model->GetFilters().linear, expected.set->linear,
                           name + ", linear-phase list");
    }
}

TEST(YEqualizerSections, TailFollowsTheMainList)
{
    EqualizerEffect effect(48000.0);
    effect.Prepare(1);
    EXPECT_EQ(effect.GetTailSize(), 1024);
    effect.SetBand(4, MakeBand(FilterType::Peak, 1000.0, 3.0, 1.0));
    EXPECT_EQ(effect.GetTailSize(), 2048);
    effect.SetBand(5, MakeBand(FilterType::LowShelf, 100.0, 3.0, 1.0));
    EXPECT_EQ(effect.GetTailSize(), 4 * 1024);
}

} // namespace
