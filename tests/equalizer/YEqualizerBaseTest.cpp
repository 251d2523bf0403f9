// The model: default bands, the Q mapping and its value type, the stored form.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "equalizer/YEqualizerBase.h"
#include "foundation/YStringConversion.h"
#include "plugin/YPluginStoreContext.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStoredNumbers.h"

namespace
{

using Band = YEqualizerBase::BandPoint;

// Narrows one character at a time by a plain cast, so the result equals the text just for
// characters that fit in a char. The names, numbers and units compared in these tests do.
std::string Text(const YString& text)
{
    std::string out;
    for (int32_t i = 0; i < text.Length(); ++i)
        out += static_cast<char>(text.CharAt(i));
    return out;
}

// The fallback "(none)" lets a test tell an attribute that was left out from one stored as "0" or
// as an empty text.
std::string Attribute(const YXMLItem& item, const char* name)
{
    return Text(item.GetAttribute(YString::FromAnsi(name), "(none)"));
}

// Store works in both directions and takes the direction from the context's first member: 1 writes
// the model into the node, 0 (see Load) reads the node into the model.
void Save(YEqualizerBase& model, YXMLItem& node)
{
    YPluginStoreContext context{1, &node};
    model.Store(context);
}

void Load(YEqualizerBase& model, YXMLItem& node)
{
    YPluginStoreContext context{0, &node};
    model.Store(context);
}

// The index is the band's index, as points are written in band order. The "Graph" element must
// already exist, so call this on a node that Save has filled.
YXMLItem* Point(YXMLItem& node, int32_t index)
{
    return node.FindSubItem("Graph")->GetSubItem(index);
}

TEST(YEqualizerBase, StartsWithTheEightDefaultBands)
{
    YEqualizerBase model;
    ASSERT_EQ(model.bands.Count(), 8);
    // The bands lie evenly in log frequency, at log10(20) + 3 * (i + 1) / 9. Band 0 gives 1.301 +
    // 0.333 = 1.634, which is 43.09 Hz, and band 2 gives 2.301, which is 200 Hz. The tolerance of
    // 0.006 covers the rounding of this table to two decimals.
    const double expected[] = {43.09, 92.83, 200.0, 430.89, 928.32, 2000.0, 4308.87, 9283.18};
    for (int32_t i = 0; i < 8; ++i)
    {
        const Band& band = *model.bands[i];
        EXPECT_NEAR(std::pow(10.0, band.x), expected[i], 0.006) << i;
        EXPECT_EQ(band.enabled, i == 4) << i;
        EXPECT_EQ(band.type, i == 0   ? FilterType::LowShelf
                             : i == 7 ? FilterType::HighShelf
                                      : FilterType::Peak)
            << i;
        EXPECT_EQ(band.y, 0.0);
        EXPECT_NEAR(band.GetQ(), M_SQRT1_2, 1e-9);
        EXPECT_EQ(band.order, 0);
        EXPECT_EQ(band.harmonicsMaxCount, 16);
        EXPECT_EQ(band.harmonicsSemitones, 12.0);
    }
    EXPECT_EQ(model.autoListen.selectedBand, -1);
    EXPECT_EQ(model.mode, -1);
}

TEST(YEqualizerBase, ResetBandPointsMendsOnlyAListOfAnotherSize)
{
    struct Case
    {
        int32_t count;
        bool force;
        bool reset;
    };
    // A list of eight is replaced just when forced, so a user's bands survive an ordinary call. A
    // list of 3 or 12 is replaced even without force, because the rest of the model counts on
    // eight.
    for (const Case& c :
         {Case{8, false, false}, Case{8, true, true}, Case{3, false, true}, Case{12, false, true}})
    {
        YEqualizerBase model;
        // The model starts with eight bands, so at most one of the two loops runs: the first
        // shortens the list to 3, the second lengthens it to 12.
        while (model.bands.Count() > c.count)
            model.bands.RemoveAt(model.bands.Count() - 1);
        while (model.bands.Count() < c.count)
            model.bands.Add(new Band());
        // A gain of 5 dB marks the old bands. The default gain is 0, so the gain alone shows
        // afterwards whether a band was kept or reset.
        for (Band* band : model.bands)
            band->y = 5.0;
        model.ResetBandPoints(c.force);
        ASSERT_EQ(model.bands.Count(), c.reset ? 8 : c.count) << c.count;
        for (const Band* band : model.bands)
            EXPECT_EQ(band->y, c.reset ? 0.0 : 5.0) << c.count << " " << c.force;
        if (c.reset)
        {
            EXPECT_TRUE(model.bands[4]->enabled);
            EXPECT_EQ(model.bands[7]->type, FilterType::HighShelf);
        }
    }
}

TEST(YEqualizerBase, QSettingMapsToQAndBack)
{
    struct Case
    {
        double setting, q;
    };
    // The mapping is Q = 10 - 9.95 * setting^(1/4), so a larger setting means a smaller Q and a
    // wider band. For 0.0625 the fourth root is 0.5, which gives 10 - 4.975 = 5.025. The inverse
    // is ((10 - Q) / 9.95)^4, and the same cases check both directions.
    for (const Case& c : {Case{0.0, 10.0}, Case{1.0, 0.05}, Case{0.0625, 10.0 - 9.95 * 0.5},
                          Case{YEqualizerBase::DefaultQSetting, M_SQRT1_2}})
    {
        EXPECT_NEAR(YEqualizerBase::QOfSetting(c.setting), c.q, 1e-9);
        EXPECT_NEAR(YEqualizerBase::SettingOfQ(c.q), c.setting, 1e-9);
    }
    // Settings and Q outside the range, and NaN, stay within it.
    EXPECT_NEAR(YEqualizerBase::QOfSetting(2.0), 0.05, 1e-12);
    EXPECT_EQ(YEqualizerBase::QOfSetting(-1.0), 10.0);
    EXPECT_EQ(YEqualizerBase::QOfSetting(NAN), 10.0);
    // A Q above the range gives 1.0, the setting of the smallest Q, and not 0.0. This agrees with
    // the inverse formula: (10 - 30) / 9.95 is about -2.01, its fourth power is about 16.2, and
    // that is limited to 1. Code that wants the nearest Q has to limit the Q before it calls this.
    EXPECT_EQ(YEqualizerBase::SettingOfQ(30.0), 1.0);
    EXPECT_EQ(YEqualizerBase::SettingOfQ(NAN), 0.0);
}

TEST(YEqualizerBase, QValueShowsAndParsesTheQ)
{
    double setting = YEqualizerBase::DefaultQSetting;
    // The value works on the caller's variable and keeps no setting of its own: the loop below
    // reads the parsed results from "setting". The variable must therefore outlive the value.
    YEqualizerBase::YValueQ value(setting);
    EXPECT_EQ(Text(value.FormatDisplayText()), "0.71");
    struct Case
    {
        const char* text;
        bool changed;
        double setting;
    };
    // The cases share one value, so their order matters. "2" changes the setting to (8 / 9.95)^4,
    // about 0.418, and the second "2" reports no change. "12" is limited to Q 10, setting 0, and
    // "0.01" to Q 0.05, setting 1. "abc" is no number and leaves that 1 alone, which is why the
    // text at the end is "0.05".
    for (const Case& c :
         {Case{"2", true, std::pow(8.0 / 9.95, 4.0)}, Case{"2", false, std::pow(8.0 / 9.95, 4.0)},
          Case{"12", true, 0.0}, Case{"0.01", true, 1.0}, Case{"abc", false, 1.0}})
    {
        EXPECT_EQ(value.ParseDisplayText(YString::FromAnsi(c.text)), c.changed) << c.text;
        EXPECT_NEAR(setting, c.setting, 1e-12) << c.text;
    }
    EXPECT_EQ(Text(value.FormatDisplayText()), "0.05");
}

TEST(YEqualizerBaseStore, DefaultStateWritesOnlyWhatDiffers)
{
    YEqualizerBase model;
    YXMLItem node("Equalizer");
    Save(model, node);
    YXMLItem& graph = *node.FindSubItem("Graph");
    ASSERT_EQ(graph.GetSubItemCount(), 8);
    for (int32_t i = 0; i < 8; ++i)
    {
        const YXMLItem& point = *graph.GetSubItem(i);
        EXPECT_EQ(Text(point.GetName()), "point");
        // A missing "enabled" means on, so the attribute is written just for the bands that are
        // off. That is also why band 4 has four attributes and the others five.
        EXPECT_EQ(Attribute(point, "enabled"), i == 4 ? "(none)" : "0");
        // The file holds the Q itself, not the setting from 0 to 1 that the band keeps in its
        // field. A change to the mapping therefore keeps the Q of stored states but moves their
        // setting.
        EXPECT_EQ(Attribute(point, "q"),
                  ShortestRoundTrip(10.0 - 9.95 * std::pow(YEqualizerBase::DefaultQSetting, 0.25)));
        EXPECT_EQ(point.GetAttributes().Count(), i == 4 ? 4 : 5) << i;
        ASSERT_NE(point.FindSubItem("Harmonics"), nullptr);
        // The element is written even when it has nothing to say; harmonic switches that are on
        // leave no attribute in it.
        EXPECT_EQ(point.FindSubItem("Harmonics")->GetAttributes().Count(), 0);
    }
    EXPECT_EQ(Attribute(*graph.GetSubItem(0), "type"), "LowShelf");
    EXPECT_EQ(Attribute(*graph.GetSubItem(4), "type"), "Peak");
    // The digits that read back exactly.
    EXPECT_EQ(Attribute(*graph.GetSubItem(5), "x"), ShortestRoundTrip(std::log10(2000.0)));
    EXPECT_EQ(Attribute(node, "AutoListenEnabled"), "(none)");
    EXPECT_EQ(Attribute(node, "HighPassF"), "(none)");
    EXPECT_EQ(Attribute(node, "LowPassF"), "(none)");
    // Unlike the frequencies, the pass filter types are written at their defaults too. Slope 1 is
    // the "12" in the name.
    EXPECT_EQ(Attribute(node, "HighPassType"), "HP 12");
    EXPECT_EQ(Attribute(node, "LowPassType"), "LP 12");
    EXPECT_NE(node.FindSubItem("Areas"), nullptr);
}

TEST(YEqualizerBaseStore, EveryFieldSurvivesARoundTrip)
{
    YEqualizerBase model;
    Band& band = *model.bands[2];
    band.x = 3.1234567;
    band.y = -7.25;
    band.enabled = true;
    // The field takes a setting, so the wanted Q of 3.3 is converted first. Saving turns it into a
    // Q and loading turns it back, hence the looser tolerance where the copy is checked.
    band.q = YEqualizerBase::SettingOfQ(3.3);
    band.type = FilterType::HighPass6;
    band.order = 4;
    band.left = false;
    band.right = false;
    band.harmonicsDepth = -0.4;
    band.harmonicsMaxCount = 5;
    band.harmonicsSemitones = 7.5;
    band.harmonicsLinear = true;
    band.harmonicEnables[3] = false;
    band.harmonicEnables[15] = false;
    model.autoListen.enabled = true;
    model.highPassX = 2.0;
    model.highPassSlope = 10;
    model.lowPassX = 3.5;
    model.lowPassSlope = 0;
    model.areas.items.Add(new YFrequencyAreas::Item());
    model.areas.items[0]->fromLog = 2.5;

    YXMLItem node("Equalizer");
    Save(model, node);
    const YXMLItem& harmonics = *Point(node, 2)->FindSubItem("Harmonics");
    // Just the two harmonics switched off, 3 and 15, appear here. Depth, count and semitones are
    // not attributes of this element, or the count would be above 2.
    EXPECT_EQ(Attribute(harmonics, "Item3"), "0");
    EXPECT_EQ(harmonics.GetAttributes().Count(), 2);
    // The name carries the steepness and the model an index: slope 0 is "6", 1 is "12" and 10 is
    // "120", so the index is not simply a multiple of 6.
    EXPECT_EQ(Attribute(node, "HighPassType"), "HP 120");
    EXPECT_EQ(Attribute(node, "LowPassType"), "LP 6");

    YEqualizerBase loaded;
    Load(loaded, node);
    const Band& copy = *loaded.bands[2];
    EXPECT_DOUBLE_EQ(copy.x, band.x);
    EXPECT_DOUBLE_EQ(copy.y, band.y);
    EXPECT_TRUE(copy.enabled);
    EXPECT_NEAR(copy.GetQ(), 3.3, 1e-6);
    EXPECT_EQ(copy.type, FilterType::HighPass6);
    EXPECT_EQ(copy.order, 4);
    EXPECT_FALSE(copy.left);
    EXPECT_FALSE(copy.right);
    EXPECT_DOUBLE_EQ(copy.harmonicsDepth, -0.4);
    EXPECT_EQ(copy.harmonicsMaxCount, 5);
    EXPECT_DOUBLE_EQ(copy.harmonicsSemitones, 7.5);
    EXPECT_TRUE(copy.harmonicsLinear);
    for (int32_t i = 0; i < 16; ++i)
        EXPECT_EQ(copy.harmonicEnables[i], i != 3 && i != 15) << i;
    EXPECT_TRUE(loaded.autoListen.enabled);
    EXPECT_DOUBLE_EQ(loaded.highPassX, 2.0);
    EXPECT_EQ(loaded.highPassSlope, 10);
    EXPECT_DOUBLE_EQ(loaded.lowPassX, 3.5);
    EXPECT_EQ(loaded.lowPassSlope, 0);
    ASSERT_EQ(loaded.areas.items.Count(), 1);
    EXPECT_DOUBLE_EQ(loaded.areas.items[0]->fromLog, 2.5);
    // The bands without changes are stored as they were: only band 4 is on.
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(loaded.bands[i]->enabled, i == 2 || i == 4) << i;
}

// Reads a "Graph" with the given points into a fresh model.
std::unique_ptr<YEqualizerBase>
LoadPoints(std::initializer_list<std::initializer_list<std::pair<const char*, const char*>>> points)
{
    YXMLItem node("Equalizer");
    YXMLItem& graph = *node.AddSubItem("Graph");
    for (const auto& attributes : points)
    {
        YXMLItem& point = *graph.AddSubItem("point");
        for (const auto& [name, value] : attributes)
            point.SetAttribute(YString::FromAnsi(name), YString::FromAnsi(value));
    }
    // A new model already has its eight default bands, so the points are laid over those defaults
    // and what a point leaves out can be seen against them.
    auto model = std::make_unique<YEqualizerBase>();
    Load(*model, node);
    return model;
}

TEST(YEqualizerBaseStore, ReadingLimitsEveryBand)
{
    // The pointer to member lets one loop check a different field per case. The value is the text
    // as stored, while the expected number is in the field's own unit, so "q" is a Q on the left
    // and a setting on the right.
    struct Case
    {
        const char* name;
        const char* value;
        double Band::*field;
        double expected;
    };
    const Case doubles[] = {
        {"x", "5", &Band::x, YEqualizerBase::MaxFrequencyLog},
        {"x", "-1", &Band::x, YEqualizerBase::MinFrequencyLog},
        {"y", "30", &Band::y, 24.0},
        {"y", "-100", &Band::y, -24.0},
        {"q", "10", &Band::q, 0.0},
        {"q", "0.05", &Band::q, 1.0},
        {"q", "0.707107", &Band::q, YEqualizerBase::SettingOfQ(0.707107)},
        {"q", "25", &Band::q, 1.0},
        {"Harmonics.Depth", "3", &Band::harmonicsDepth, 1.0},
        {"Harmonics.Semitones", "-5", &Band::harmonicsSemitones, 1.0},
    };
    for (const Case& c : doubles)
    {
        // The case's own pair comes last because some cases name x or q again, and their value has
        // to win over the "3" or "1" given first.
        const auto model = LoadPoints({{{"x", "3"}, {"q", "1"}, {c.name, c.value}}});
        EXPECT_NEAR((*model->bands[0]).*c.field, c.expected, 1e-12) << c.name << "=" << c.value;
    }
    struct IntegerCase
    {
        const char* name;
        const char* value;
        int32_t Band::*field;
        int32_t expected;
    };
    // Type names are matched without regard to case, and the all-pass names are read as Notch. An
    // unknown name gives Peak; band 0 starts as a low shelf, so this is a real fallback and not a
    // field left untouched. Order is limited to 0 to 9 and the harmonic count to 1 to 16.
    const IntegerCase integers[] = {
        {"type", "AllPass", &Band::type, FilterType::Notch},
        {"type", "allpass6", &Band::type, FilterType::Notch},
        {"type", "bandpass", &Band::type, FilterType::BandPass},
        {"type", "Unknown", &Band::type, FilterType::Peak},
        {"Order", "25", &Band::order, 9},
        {"Order", "-2", &Band::order, 0},
        {"Harmonics.MaxCount", "-3", &Band::harmonicsMaxCount, 1},
        {"Harmonics.MaxCount", "40", &Band::harmonicsMaxCount, 16},
    };
    for (const IntegerCase& c : integers)
    {
        const auto model = LoadPoints({{{"type", "HighShelf"}, {c.name, c.value}}});
        EXPECT_EQ((*model->bands[0]).*c.field, c.expected) << c.name << "=" << c.value;
    }
}

TEST(YEqualizerBaseStore, MissingAttributesTakeTheirDefaults)
{
    // Three points: bands 0..2 as stored (without "enabled" they are on), the rest at their
    // defaults and off; a point without "q" is the widest band.
    const auto model = LoadPoints({{{"x", "2"}, {"type", "LowPass"}, {"Order", "3"}},
                                   {{"x", "2.5"}, {"q", "10"}, {"enabled", "0"}},
                                   {{"y", "4"}}});
    // Band 0 is off in a new model, so it is the point's presence without an "enabled" attribute
    // that turns it on.
    EXPECT_TRUE(model->bands[0]->enabled);
    EXPECT_EQ(model->bands[0]->type, FilterType::LowPass);
    EXPECT_EQ(model->bands[0]->order, 3);
    EXPECT_NEAR(model->bands[0]->GetQ(), 0.05, 1e-12);
    EXPECT_FALSE(model->bands[1]->enabled);
    EXPECT_EQ(model->bands[1]->type, FilterType::Peak);
    EXPECT_EQ(model->bands[1]->q, 0.0);
    EXPECT_EQ(model->bands[2]->y, 4.0);
    EXPECT_NEAR(std::pow(10.0, model->bands[2]->x), 200.0, 1e-9) << "x unchanged";
    EXPECT_EQ(model->bands[2]->harmonicsMaxCount, 16);
    EXPECT_EQ(model->bands[2]->harmonicsSemitones, 12.0);
    // Band 4 is the telling one here: it is on in a new model, yet a graph that has no point for
    // it turns it off.
    for (int32_t i = 3; i < 8; ++i)
    {
        EXPECT_FALSE(model->bands[i]->enabled) << i;
        EXPECT_NEAR(model->bands[i]->GetQ(), M_SQRT1_2, 1e-9) << i;
    }
    EXPECT_EQ(model->bands[7]->type, FilterType::HighShelf);
}

// Each switch can be stored as an attribute of "Harmonics" or as a sub-element with a "value".
// Item1 has both and follows the sub-element, Item0 and Item3 have just the attribute, Item2 has
// just the sub-element, and Item4 has neither and stays on.
TEST(YEqualizerBaseStore, HarmonicSwitchesPreferTheirSubElements)
{
    YXMLItem node("Equalizer");
    YXMLItem& point = *node.AddSubItem("Graph")->AddSubItem("point");
    YXMLItem& harmonics = *point.AddSubItem("Harmonics");
    harmonics.SetAttribute("Item0", "0");
    harmonics.SetAttribute("Item1", "0");
    harmonics.AddSubItem("Item1")->SetAttribute("value", "1");
    harmonics.AddSubItem("Item2")->SetAttribute("value", "0");
    harmonics.SetAttribute("Item3", "1");
    YEqualizerBase model;
    Load(model, node);
    const bool* enables = model.bands[0]->harmonicEnables;
    EXPECT_FALSE(enables[0]);
    EXPECT_TRUE(enables[1]);
    EXPECT_FALSE(enables[2]);
    EXPECT_TRUE(enables[3]);
    EXPECT_TRUE(enables[4]);
}

TEST(YEqualizerBaseStore, PassFiltersFollowTheirAttributes)
{
    // These start away from their defaults, so that a field reset by loading can be told from one
    // that loading leaves alone.
    YEqualizerBase model;
    model.highPassX = 2.5;
    model.highPassSlope = 4;
    model.lowPassX = 3.0;
    YXMLItem node("Equalizer");
    node.SetAttribute("HighPassType", "nonsense");
    node.SetAttribute("LowPassF", "9");
    node.SetAttribute("AutoListenEnabled", "1");
    Load(model, node);
    EXPECT_EQ(model.highPassX, YEqualizerBase::MinFrequencyLog); // absent: 20 Hz
    EXPECT_EQ(model.highPassSlope, 0);                           // unknown name: "HP 6"
    EXPECT_EQ(model.lowPassX, YEqualizerBase::MaxFrequencyLog);  // limited
    EXPECT_EQ(model.lowPassSlope, 1);                            // absent: unchanged
    EXPECT_TRUE(model.autoListen.enabled);

    // A model without the stages neither writes nor reads them.
    YEqualizerBase bare;
    bare.hasHighPassStage = false;
    bare.hasLowPassStage = false;
    bare.highPassX = 2.0;
    YXMLItem written("Equalizer");
    Save(bare, written);
    EXPECT_EQ(Attribute(written, "HighPassType"), "(none)");
    EXPECT_EQ(Attribute(written, "LowPassType"), "(none)");
    // The node has no "HighPassF", which would set the frequency back to 20 Hz if the stage were
    // read. The 2.0 that remains shows that the stage is skipped.
    Load(bare, node);
    EXPECT_EQ(bare.highPassX, 2.0);
}

TEST(YEqualizerBase, BandParametersAreNormalisedForTheHost)
{
    YEqualizerBase model;
    Band& band = *model.bands[2];
    band.enabled = true;
    band.x = YEqualizerBase::MinFrequencyLog + 0.75 * 3.0;
    band.y = 12.0;
    band.q = 0.3;
    band.type = FilterType::HighPass;
    band.harmonicsDepth = -0.5;
    band.harmonicsSemitones = 48.0;
    // Each field is mapped onto 0 to 1 over its range. Frequency is 2.25 of 3 decades, gain (12 +
    // 24) / 48, type 4 of 8 steps, depth (-0.5 + 1) / 2 and semitones (48 - 1) / 47. Q passes
    // through unchanged, since the field already holds a setting.
    const double expected[] = {1.0, 0.75, 0.75, 0.3, 0.5, 0.25, 1.0};
    // Parameters are numbered seven to a band, so band 2 starts at 14. The eight bands end at 55,
    // and indices on either side of the range read as 0.
    for (int32_t p = 0; p < 7; ++p)
        EXPECT_NEAR(model.GetBandParameter(14 + p), expected[p], 1e-12) << p;
    EXPECT_EQ(model.GetBandParameter(56), 0.0);
    EXPECT_EQ(model.GetBandParameter(-1), 0.0);
}

} // namespace

TEST(YEqualizerBaseStore, AStateWithoutPassStagesResetsThePassFrequenciesOnly)
{
    YEqualizerBase bare;
    bare.hasHighPassStage = false;
    bare.hasLowPassStage = false;
    YXMLItem written("Equalizer");
    Save(bare, written);
    YEqualizerBase model;
    model.highPassX = 2.5;
    model.highPassSlope = 7;
    model.lowPassX = 3.0;
    model.lowPassSlope = 3;
    // The missing frequencies go to the ends of the range, which opens both filters as far as they
    // go, while the missing types leave the slopes as they were.
    Load(model, written);
    EXPECT_EQ(model.highPassX, std::log10(20.0));
    EXPECT_EQ(model.highPassSlope, 7);
    EXPECT_EQ(model.lowPassX, std::log10(20000.0));
    EXPECT_EQ(model.lowPassSlope, 3);
    // Bands without a point element are off at their default places.
    const auto three = LoadPoints({{{"x", "2"}}, {{"x", "2.5"}}, {{"x", "3"}}});
    for (int32_t i = 3; i < 8; ++i)
    {
        EXPECT_FALSE(three->bands[i]->enabled) << i;
        // The same even spacing in log frequency as in a new model: band 3 gives 1.301 + 12 / 9 =
        // 2.634, about 430.89 Hz.
        EXPECT_NEAR(three->bands[i]->x, std::log10(20.0) + 3.0 * (i + 1) / 9.0, 1e-12) << i;
    }
}

TEST(YEqualizerBase, BandTextsShowTheQAndTheDynamicGain)
{
    struct Case
    {
        double setting;
        const char* q;
        double dynamicGain;
        const char* dynamic;
    };
    // A gain above zero is shown with a plus sign, zero without any sign.
    const Case cases[] = {
        {YEqualizerBase::DefaultQSetting, "Q\n0.71", 0.0, "Dynamic gain\n0.00 dB"},
        {0.0, "Q\n10.00", 12.5, "Dynamic gain\n+12.50 dB"},
        {1.0, "Q\n0.05", -24.0, "Dynamic gain\n-24.00 dB"},
    };
    for (const Case& c : cases)
    {
        Band band;
        band.q = c.setting;
        band.dynamicGain = c.dynamicGain;
        EXPECT_EQ(Text(band.GetQText()), c.q);
        EXPECT_EQ(Text(band.GetDynamicGainText()), c.dynamic);
        double setting = c.setting;
        YEqualizerBase::YValueQ value(setting);
        // The band's own text and the editable value format the Q separately; they must agree, or
        // the same band would show two different numbers.
        EXPECT_EQ("Q\n" + Text(value.FormatDisplayText()), c.q);
    }
}

TEST(YEqualizerBase, ResettingABandsShapeKeepsItsPlaceAndDynamicGain)
{
    Band band;
    band.x = 3.0;
    band.y = -6.0;
    band.enabled = false;
    band.dynamicGain = 5.0;
    band.q = 0.1;
    band.type = FilterType::Notch;
    band.order = 4;
    band.left = false;
    band.harmonicsDepth = 0.5;
    band.harmonicsMaxCount = 3;
    band.harmonicsSemitones = 7.0;
    band.harmonicEnables[5] = false;
    band.harmonicsLinear = true;
    band.ResetShape();
    Band fresh;
    fresh.x = 3.0;
    fresh.y = -6.0;
    fresh.dynamicGain = 5.0;
    YXMLItem a("point"), b("point");
    band.Store(a, true);
    fresh.Store(b, true);
    EXPECT_EQ(Text(a.GetAttribute("q", "")), Text(b.GetAttribute("q", "")));
    // Shape fields at their defaults are left out when stored, so an order, channel or harmonic
    // setting that the reset missed would show up as an extra attribute.
    EXPECT_EQ(a.GetAttributes().Count(), b.GetAttributes().Count());
    EXPECT_EQ(Attribute(a, "type"), "Peak");
    EXPECT_EQ(a.FindSubItem("Harmonics")->GetAttributes().Count(), 0);
    EXPECT_EQ(band.x, 3.0);
    EXPECT_EQ(band.y, -6.0);
    EXPECT_FALSE(band.enabled);
    EXPECT_EQ(band.dynamicGain, 5.0);
    EXPECT_EQ(band.q, YEqualizerBase::DefaultQSetting);
}
