// The bands as host parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "equalizer/YEqualizerAudioEffectPlugin.h"
#include "equalizer/YEqualizerBandAutomation.h"
#include "services/YXMLItem.h"
#include "tests/equalizer/EqualizerTestSupport.h"
#include "tests/foundation/TestStrings.h"
#include "tests/plugin/TestAudioPlugin.h"

namespace
{

class BandHost : public YAudioPlugin
{
public:
    int32_t GetProcessingLatency() override { return 0; }
};

// The adapter reporting to a plug-in object whose host adapter records the automation.
struct Reporting
{
    explicit Reporting(YEqualizerBandAutomation& adapter)
    {
        plugin.hostAdapter = &host;
        adapter.plugin = &plugin;
        plugin.AddAutomationAdapter(&adapter);
        plugin.RebuildParameterIndex();
    }
    ~Reporting() { plugin.ClearAutomationAdapters(); }
    Reporting(const Reporting&) = delete;
    Reporting& operator=(const Reporting&) = delete;

    BandHost plugin;
    RecordingHostAdapter host;
};

struct Bands : testing::Test
{
    Bands()
    {
        model.ResetBandPoints(true);
        adapter.owned = false;
    }
    YEqualizerBase model;
    YEqualizerBandAutomation adapter{model};
};

} // namespace

TEST_F(Bands, NumberSevenParametersPerBand)
{
    EXPECT_EQ(adapter.GetNumParameters(), 56);
    EXPECT_EQ(Ascii(adapter.GetParameterName(20)), "Equalizer band 3 - Harmonics semitones 3");
    EXPECT_EQ(Ascii(adapter.GetParameterName(0)), "Equalizer band 1 - Enable 1");
    EXPECT_EQ(Ascii(adapter.GetParameterName(55)), "Equalizer band 8 - Harmonics semitones 8");
    const bool interpolated[7] = {false, true, true, true, false, true, true};
    for (int32_t p = 0; p < 7; ++p)
        EXPECT_EQ(adapter.IsInterpolated(14 + p), interpolated[p]) << p;
}

TEST_F(Bands, ValuesReachTheBandFieldsAndComeBack)
{
    struct Case
    {
        int32_t p;
        double v;
        double (*field)(const YEqualizerBase::BandPoint&);
        double expected;
    };
    const Case cases[] = {
        // Half way in the log domain: the geometric mean of 20 Hz and 20 kHz.
        {1, 0.5, [](const YEqualizerBase::BandPoint& b) { return std::pow(10.0, b.x); },
         std::sqrt(20.0 * 20000.0)},
        {2, 0.75, [](const YEqualizerBase::BandPoint& b) { return b.y; }, 12.0},
        {3, 0.3, [](const YEqualizerBase::BandPoint& b) { return b.q; }, 0.3},
        {5, 0.25, [](const YEqualizerBase::BandPoint& b) { return b.harmonicsDepth; }, -0.5},
        {6, 1.0, [](const YEqualizerBase::BandPoint& b) { return b.harmonicsSemitones; }, 48.0},
        {4, 0.5625, [](const YEqualizerBase::BandPoint& b) { return double(b.type); }, 5.0},
        {4, 0.55, [](const YEqualizerBase::BandPoint& b) { return double(b.type); }, 4.0},
        {0, 0.5, [](const YEqualizerBase::BandPoint& b) { return double(b.enabled); }, 1.0},
    };
    for (const Case& c : cases)
    {
        adapter.SetParameter(7 + c.p, c.v, true);
        EXPECT_NEAR(c.field(*model.bands[1]), c.expected, 1e-9) << c.p << " " << c.v;
        if (c.p != 4 && c.p != 0)
        {
            EXPECT_NEAR(adapter.GetParameter(7 + c.p), c.v, 1e-12) << c.p;
        }
    }
}

// The per-block look reads many values in one call: each must be the value that parameter
// gives alone, as the published mappings give it from the band's fields, and an index outside
// gives 0.
TEST_F(Bands, ValuesReadTogetherAreEachTheParametersOwn)
{
    YEqualizerBase::BandPoint& band = *model.bands[6];
    band.enabled = true;
    band.x = 3.2;
    band.y = -7.5;
    band.q = 0.35;
    band.type = FilterType::HighShelf;
    band.harmonicsDepth = -0.4;
    band.harmonicsSemitones = 19.0;
    const double expected[7] = {1.0,          (3.2 - std::log10(20.0)) / 3.0, (-7.5 + 24.0) / 48.0,
                                0.35,         2.0 / 8.0,                     (1.0 - 0.4) / 2.0,
                                18.0 / 47.0};
    // Every index in turn and past both ends; each band's continuous parameters only (the
    // interpolation leaves the switches out); the same backwards and with repeats; runs that
    // start inside a band and cross into the next.
    std::vector<std::vector<int32_t>> orders(4);
    for (int32_t index = -2; index < 60; ++index)
        orders[0].push_back(index);
    for (int32_t b = 0; b < 8; ++b)
    {
        for (int32_t p : {1, 2, 3, 5, 6})
            orders[1].push_back(7 * b + p);
    }
    orders[2].assign(orders[1].rbegin(), orders[1].rend());
    orders[2].insert(orders[2].begin() + 7, {44, 44, 60, 43});
    orders[3] = {45, 46, 47, 48, 49, 3, 4, 5, 6, 7, 8, 55, -1, 55, 54};
    for (const std::vector<int32_t>& indices : orders)
    {
        std::vector<double> together(indices.size());
        adapter.GetParameters(indices.data(), static_cast<int32_t>(indices.size()),
                              together.data());
        for (size_t i = 0; i < indices.size(); ++i)
        {
            const int32_t index = indices[i];
            EXPECT_EQ(together[i], adapter.GetParameter(index)) << index << " at " << i;
            if (index < 0 || index >= 56)
            {
                EXPECT_EQ(together[i], 0.0) << index;
            }
            else if (index / 7 == 6)
            {
                EXPECT_NEAR(together[i], expected[index % 7], 1e-12) << index;
            }
        }
    }
}

TEST_F(Bands, TextsParseToLimitedValues)
{
    // The texts the band shows read back too: frequencies with their unit, the switch's words.
    const double decades = std::log10(20000.0) - std::log10(20.0);
    const std::pair<int32_t, const char*> texts[] = {
        {1, "10"}, {1, "40000"},    {5, "-50"},      {2, "+30"},    {2, "-6"},
        {6, "13"}, {1, "12.5 kHz"}, {1, "20.0 kHz"}, {1, "632 Hz"}, {1, "kHz"},
        {0, "On"}, {0, " off "},    {0, "1"},        {0, "0"},      {0, "Onward"},
        // The types by the names a value alone shows, in any case; no other text is a type.
        {4, "Low-shelf"}, {4, "HIGH-shelf"}, {4, "Low-pass (12 dB/oct)"},
        {4, " high-pass (6 db/oct) "}, {4, "Low-pass (6 dB/oct)"}, {4, "Band-pass"},
        {4, "notch"}, {4, "Low-pass"}, {4, "Low-pass (48 dB/oct)"}, {4, "3"}};
    const double expected[] = {0.0,
                               1.0,
                               0.25,
                               1.0,
                               18.0 / 48.0,
                               12.0 / 47.0,
                               (std::log10(12500.0) - std::log10(20.0)) / decades,
                               1.0,
                               (std::log10(632.0) - std::log10(20.0)) / decades,
                               0.0,
                               1.0,
                               0.0,
                               1.0,
                               0.0,
                               0.0,
                               0.125,
                               0.25,
                               0.375,
                               0.75,
                               0.625,
                               0.875,
                               1.0,
                               0.0,
                               0.0,
                               0.0};
    static_assert(std::size(texts) == std::size(expected));
    for (size_t k = 0; k < std::size(texts); ++k)
        EXPECT_NEAR(
            adapter.ParseParameterValueName(texts[k].first, YString::FromLiteral(texts[k].second)),
            expected[k], 1e-12)
            << texts[k].second;
    // Q 10 is the setting 0, Q 0.05 the setting 1.
    EXPECT_NEAR(adapter.ParseParameterValueName(3, YString::FromLiteral("10")), 0.0, 1e-12);
    EXPECT_NEAR(adapter.ParseParameterValueName(3, YString::FromLiteral("0.05")), 1.0, 1e-12);
    EXPECT_EQ(Ascii(adapter.GetParameterValueNameFrom01(3, 0.0)), "10.000000");
    EXPECT_EQ(Ascii(adapter.GetParameterValueNameFrom01(0, 0.3)), "Off");
    EXPECT_DOUBLE_EQ(adapter.ParseParameterValueName(4, YString::FromLiteral("Peak")), 0.0);
    // A low pass of order 1 has four 12 dB/oct sections.
    model.bands[0]->type = 3;
    model.bands[0]->order = 1;
    EXPECT_EQ(Ascii(adapter.GetParameterValueName(4)), "Low-pass (48 dB/oct)");
    EXPECT_EQ(Ascii(adapter.GetParameterValueNameFrom01(4, 3 * 0.125)), "Low-pass (12 dB/oct)");
}

TEST_F(Bands, OnlyMovedValuesAreSentToTheHost)
{
    Reporting reporting(adapter);
    std::vector<std::pair<int32_t, double>>& sent = reporting.host.automation;
    adapter.MarkAllSent();
    model.bands[2]->y = 6.0; // the editor moved the gain of band 3
    adapter.SendChangedBandAutomation(2, 0, 6);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, 16);
    EXPECT_DOUBLE_EQ(sent[0].second, 30.0 / 48.0);
    adapter.SendChangedBandAutomation(2, 0, 6);
    EXPECT_EQ(sent.size(), 1u);
}

TEST(BandValueCount, MovesWithEveryWayTheBandsChangeAndNotWithReading)
{
    // The audio thread looks for interpolated changes only when this count moved: a way of
    // changing the bands that left it would go unheard or jump later.
    using Effect = YEqualizerAudioEffectPlugin;
    YXMLItem stored("settings");
    {
        Effect source;
        source.equalizer.bands[3]->y = -5.0;
        source.SaveSettings(&stored);
    }
    struct Case
    {
        const char* name;
        void (*change)(Effect&, YEqualizerBandAutomation&, YXMLItem&);
        bool moves;
    };
    const Case cases[] = {
        {"a host write",
         [](Effect&, YEqualizerBandAutomation& a, YXMLItem&) { a.SetParameter(9, 0.4, false); },
         true},
        {"an interpolation step",
         [](Effect&, YEqualizerBandAutomation& a, YXMLItem&) { a.SetParameter(9, 0.45, true); },
         true},
        {"the band window",
         [](Effect& e, YEqualizerBandAutomation& a, YXMLItem&)
         {
             e.equalizer.bands[1]->y = 3.0;
             a.OnBandChanged(1, 2);
         },
         true},
        {"a rebuild request",
         [](Effect& e, YEqualizerBandAutomation&, YXMLItem&) { e.equalizer.UpdateFilters(); },
         true},
        {"the default bands",
         [](Effect& e, YEqualizerBandAutomation&, YXMLItem&) { e.equalizer.ResetBandPoints(true); },
         true},
        {"randomisation (no format: no rebuild follows)",
         [](Effect& e, YEqualizerBandAutomation&, YXMLItem&) { e.Randomize(0.3); }, true},
        {"loading settings",
         [](Effect& e, YEqualizerBandAutomation&, YXMLItem& node) { e.LoadSettings(&node); }, true},
        {"reading the values",
         [](Effect&, YEqualizerBandAutomation& a, YXMLItem&)
         {
             for (int32_t i = 0; i < a.GetNumParameters(); ++i)
                 a.GetParameter(i);
         },
         false},
        {"saving settings",
         [](Effect& e, YEqualizerBandAutomation&, YXMLItem&)
         {
             YXMLItem node("settings");
             e.SaveSettings(&node);
         },
         false},
    };
    for (const Case& c : cases)
    {
        Effect effect;
        YEqualizerBandAutomation adapter(effect.equalizer);
        adapter.owned = false;
        const uint64_t before = adapter.ValueChanges();
        c.change(effect, adapter, stored);
        EXPECT_EQ(adapter.ValueChanges() != before, c.moves) << c.name;
    }
}

// The editor changes a band's field and reports it afterwards; the audio thread may set the
// processing up again in between. What the host or a loaded state sets is never echoed.
TEST(BandReports, SurviveProcessingUpdatesAndLeaveOutWhatTheHostAndStatesSet)
{
    yeqtest::EqualizerEffect effect;
    YEqualizerBase& model = effect.equalizer;
    YEqualizerBandAutomation adapter{model};
    adapter.owned = false;
    Reporting reporting(adapter);
    RecordingHostAdapter& host = reporting.host;
    effect.Prepare(1);
    EXPECT_TRUE(host.automation.empty());
    const auto sentFor = [&](int32_t band)
    {
        host.automation.clear();
        adapter.OnBandChanged(band, -1);
        return host.automation;
    };
    EXPECT_TRUE(sentFor(4).empty()) << "the first set-up took the state over";

    // The editor drags band 5's gain; a processing update runs before the report.
    model.bands[4]->y = 6.0;
    effect.Prepare(1);
    EXPECT_EQ(sentFor(4), (std::vector<std::pair<int32_t, double>>{{30, 30.0 / 48.0}}));

    // The host sets band 3's gain; the editor then moves its frequency: only that goes back.
    adapter.SetParameter(16, 0.25, false);
    model.bands[2]->x += 0.1;
    const auto sent = sentFor(2);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, 15);

    // A loaded state is the host's too.
    YXMLItem state;
    YPluginStoreContext saving{1, &state};
    model.bands[6]->y = -9.0;
    model.Store(saving);
    model.bands[6]->y = 0.0;
    YPluginStoreContext loading{0, &state};
    model.Store(loading);
    EXPECT_DOUBLE_EQ(model.bands[6]->y, -9.0);
    EXPECT_TRUE(sentFor(6).empty());
}

namespace
{

// The plug-in object over the bands, its processing a hook that runs between the steps of a
// block's ramps, standing in for the editor's and the host's threads.
class RampingBands : public TestAudioPlugin
{
public:
    RampingBands()
    {
        CreatePinNames(1);
        SetChannels(2, 2);
    }
    void Process(float**, float** outputs, int32_t count) override
    {
        for (int32_t c = 0; c < 2; ++c)
            std::fill(outputs[c], outputs[c] + count, 0.0f);
        if (onStep)
            onStep(steps);
        ++steps;
    }
    void Block(int32_t count)
    {
        std::vector<float> left(count), right(count), outLeft(count), outRight(count);
        float* in[BusStride] = {left.data(), right.data()};
        float* out[BusStride] = {outLeft.data(), outRight.data()};
        steps = 0;
        ProcessAudio(in, out, count, true);
    }

    std::function<void(int32_t step)> onStep;
    int32_t steps = 0;
};

} // namespace

// While the audio thread ramps a band's gain across a block, the editor's report of the band
// and the host's read of it come in between the ramp's steps: both must give the value the
// editor wrote, never one of the ramp's older ones (an upward drag would show the host a dip
// and leave it reading another value than it was last sent), while the filters still ramp.
TEST(BandRamps, ReachTheFiltersWhileTheEditorAndTheHostReadTheValueWritten)
{
    YEqualizerBase model;
    model.ResetBandPoints(true);
    YEqualizerBandAutomation adapter{model};
    adapter.owned = false;
    RampingBands plugin;
    RecordingHostAdapter host;
    plugin.hostAdapter = &host;
    adapter.plugin = &plugin;
    plugin.AddAutomationAdapter(&adapter);
    plugin.lfoBlockSize = 32;
    plugin.RebuildParameterIndex();
    constexpr int32_t Gain = 4 * YEqualizerBase::ParametersPerBand + 2; // band 5's
    const double frequency = std::pow(10.0, model.bands[4]->x);
    adapter.MarkAllSent();
    plugin.Block(128); // the first block takes the values as they are

    // The editor drags the gain from 0 dB to +6 dB; the block after ramps towards it.
    model.bands[4]->y = 6.0;
    std::vector<double> read;
    std::vector<double> built;
    plugin.onStep = [&](int32_t step)
    {
        read.push_back(adapter.GetParameter(Gain));
        model.UpdateFilters();
        built.push_back(yeqtest::ResponseDb(model, frequency));
        if (step == 1) // the editor's posted report of the drag
            adapter.SendChangedBandAutomation(4, 0, YEqualizerBase::ParametersPerBand - 1);
    };
    plugin.Block(128);
    ASSERT_EQ(read.size(), 4u) << "the block ramps in four steps";
    for (double value : read)
        EXPECT_DOUBLE_EQ(value, 30.0 / 48.0) << "the value the editor wrote";
    EXPECT_EQ(host.automation, (std::vector<std::pair<int32_t, double>>{{Gain, 30.0 / 48.0}}));
    EXPECT_TRUE(std::is_sorted(built.begin(), built.end())) << "the filters rise";
    EXPECT_GT(built[1], 0.5);
    EXPECT_LT(built[1], 5.5);

    // The editor drags on during the next ramp, and a silent write of another thread (a
    // randomisation) follows: neither is overwritten by the ramp's later steps.
    model.bands[4]->y = 0.0;
    plugin.onStep = nullptr;
    plugin.Block(128);
    model.bands[4]->y = 6.0;
    plugin.onStep = [&](int32_t step)
    {
        if (step == 1)
            model.bands[4]->y = 9.0;
        if (step == 2)
            std::thread([&] { adapter.SetParameter(Gain, 36.0 / 48.0, true); }).join();
    };
    plugin.Block(128);
    EXPECT_DOUBLE_EQ(model.bands[4]->y, 12.0);
    EXPECT_DOUBLE_EQ(adapter.GetParameter(Gain), 36.0 / 48.0);
    // The block's end leaves no ramp behind: the filters take the band as it stands.
    model.UpdateFilters();
    EXPECT_NEAR(yeqtest::ResponseDb(model, frequency), 12.0, 1e-6);
}

// The host ramps a band's gain while the effect's processing runs each step: every step's
// filters are the ramp's, built at the step's own block, though the interpolation asks the
// effect for no processing update (the plug-in object here has none to give).
TEST(BandRamps, EachStepReachesTheFiltersWithoutAProcessingUpdate)
{
    yeqtest::EqualizerEffect effect(48000.0, 2);
    effect.Prepare(0);
    effect.SetBand(4, yeqtest::MakeBand(FilterType::Peak, 1000.0, 0.0, 1.0));
    YEqualizerBandAutomation adapter{effect.equalizer};
    adapter.owned = false;
    RampingBands plugin;
    plugin.AddAutomationAdapter(&adapter);
    plugin.lfoBlockSize = 32;
    plugin.RebuildParameterIndex();
    constexpr int32_t Gain = 4 * YEqualizerBase::ParametersPerBand + 2; // band 5's
    std::vector<double> built;
    plugin.onStep = [&](int32_t)
    {
        std::vector<float> in(32, 0.0f), left(32), right(32);
        float* inputs[2] = {in.data(), in.data()};
        float* outputs[2] = {left.data(), right.data()};
        effect.equalizer.Process(inputs, outputs, 32, 2);
        built.push_back(yeqtest::ResponseDb(effect.equalizer, 1000.0));
    };
    plugin.Block(128); // the first block takes the values as they are
    ASSERT_EQ(built.size(), 1u);
    EXPECT_NEAR(built[0], 0.0, 1e-9);

    // The host sets +8 dB: four steps of 2 dB from 0 dB, then the value itself.
    adapter.SetParameter(Gain, 32.0 / 48.0, false);
    built.clear();
    plugin.Block(128);
    plugin.Block(128);
    ASSERT_EQ(built.size(), 5u);
    const double expected[] = {0.0, 2.0, 4.0, 6.0, 8.0};
    for (size_t k = 0; k < built.size(); ++k)
        EXPECT_NEAR(built[k], expected[k], 1e-9) << "step " << k;
    plugin.ClearAutomationAdapters();
}
