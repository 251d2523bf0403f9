// The adapters between host values and the effect's parameter records.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "plugin/YPluginParameterAdapters.h"
#include "tests/foundation/TestStrings.h"
#include "tests/plugin/TestAudioPlugin.h"
#include "tests/plugin/TestEffect.h"

namespace
{

YPluginParameterRecord FloatRecord(double minimum, double maximum, uint32_t scale,
                                   double defaultValue = 0)
{
    YPluginParameterRecord record;
    record.type = YPluginParameterType::Float;
    record.floating = {minimum, maximum, defaultValue, minimum, minimum, minimum, scale};
    return record;
}

YPluginParameterRecord IntegerRecord(int32_t minimum, int32_t maximum)
{
    YPluginParameterRecord record;
    record.type = YPluginParameterType::Integer;
    record.integer = {minimum, maximum, minimum, minimum, minimum};
    return record;
}

const char* const Modes[] = {"Normal", "Linear-phase", "Linear-phase FFT based"};

YPluginParameterRecord EnumerationRecord()
{
    YPluginParameterRecord record;
    record.type = YPluginParameterType::Enumeration;
    record.enumeration = {Modes, 3, 1, 0, 0, 0};
    return record;
}

// Formats the value as "<value> dB", and parses "<number> dB".
void DecibelText(YString& output, YPluginParameterRecord* record, const YString& input)
{
    if (input.IsEmpty())
        output = YString::Concat(YString::FromDouble(record->floating.value, 1),
                                 YString::FromLiteral(" dB"));
    else
        record->floating.value = YStringConversion::ToDouble(input);
}

template <class Adapter> struct Bound
{
    explicit Bound(YPluginParameterRecord r) : record(std::move(r))
    {
        adapter.effect = &effect;
        adapter.record = &record;
        adapter.parameterIndex = 5;
    }
    TestEffect effect;
    YPluginParameterRecord record;
    Adapter adapter;
};

using FloatAdapter = ParameterFloatT<ParameterBase>;
using IntAdapter = ParameterIntT<ParameterBase>;
using EnumAdapter = ParameterEnumT<ParameterBase>;
using BoolAdapter = ParameterBoolT<ParameterBase>;
using GroupAdapter = ParameterGroupT<ParameterBase>;

// A switch's own words read back as its values, any other text as the number it holds.
void ExpectSwitchTextsRead(YAudioPlugin::AutomationAdapter& adapter)
{
    const std::pair<const char*, double> texts[] = {{"On", 1.0}, {" OFF ", 0.0}, {"on", 1.0},
                                                    {"1", 1.0},  {"0.25", 0.25}, {"Only", 0.0}};
    for (const auto& [text, value] : texts)
        EXPECT_DOUBLE_EQ(adapter.ParseParameterValueName(0, YString::FromLiteral(text)), value)
            << text;
}

} // namespace

TEST(YPluginParameterAdaptersTest, FloatValuesFollowTheScaleBothWays)
{
    struct Case
    {
        double minimum, maximum;
        uint32_t scale;
        double v, stored;
    };
    const Case cases[] = {
        {0, 10, YPluginFloatValue::Linear, 0.5, 5.0},
        {0, 10, YPluginFloatValue::Square, 0.5, 2.5},
        {0, 10, YPluginFloatValue::FourthPower, 0.5, 0.625},
        {-24, 24, YPluginFloatValue::Linear, 1.5, 48.0}, // not clamped
        {20, 20000, YPluginFloatValue::Square, 0.1, 20 + 19980 * 0.01},
    };
    for (const Case& c : cases)
    {
        Bound<FloatAdapter> bound(FloatRecord(c.minimum, c.maximum, c.scale, 0));
        bound.adapter.SetParameter(0, c.v, true);
        EXPECT_DOUBLE_EQ(bound.record.floating.value, c.stored) << c.scale << " " << c.v;
        EXPECT_NEAR(bound.adapter.GetParameter(0), c.v, 1e-12) << c.scale << " " << c.v;
        EXPECT_EQ(bound.adapter.GetParameterType(0), 1);
    }
    Bound<FloatAdapter> gain(FloatRecord(-24, 24, 0, 0));
    EXPECT_DOUBLE_EQ(gain.adapter.GetParameterDefaultValue(0), 0.5);
}

TEST(YPluginParameterAdaptersTest, IntegersAndItemsRoundHalvesUpward)
{
    struct Case
    {
        int32_t minimum, maximum;
        double v;
        int32_t stored;
    };
    const Case integers[] = {
        {0, 10, 0.25, 3}, {0, 10, 0.24, 2}, {-5, 5, 0.45, 0}, {-5, 5, 0.44, -1}, {0, 10, 1.2, 12}};
    for (const Case& c : integers)
    {
        Bound<IntAdapter> bound(IntegerRecord(c.minimum, c.maximum));
        bound.adapter.SetParameter(0, c.v, true);
        EXPECT_EQ(bound.record.integer.value, c.stored) << c.minimum << " " << c.v;
        EXPECT_DOUBLE_EQ(bound.adapter.GetParameter(0),
                         double(c.stored - c.minimum) / (c.maximum - c.minimum));
    }
    const std::pair<double, int32_t> items[] = {{0, 0}, {0.3333, 0}, {0.34, 1}, {0.5, 1},
                                                {1, 2}, {1.7, 2},    {-0.2, 0}};
    for (const auto& [v, index] : items)
    {
        Bound<EnumAdapter> bound(EnumerationRecord());
        bound.adapter.SetParameter(0, v, true);
        EXPECT_EQ(bound.record.enumeration.valueIndex, index) << v;
    }
    Bound<EnumAdapter> bound(EnumerationRecord());
    bound.record.enumeration.valueIndex = 1;
    EXPECT_DOUBLE_EQ(bound.adapter.GetParameter(0), 0.5);
    EXPECT_DOUBLE_EQ(bound.adapter.GetParameterDefaultValue(0), 0.5);
}

TEST(YPluginParameterAdaptersTest, TextsAndParsingLeaveTheRecordAlone)
{
    Bound<FloatAdapter> plain(FloatRecord(0, 10, 0));
    plain.adapter.SetParameter(0, 0.25, true);
    EXPECT_EQ(Ascii(plain.adapter.GetParameterValueName(0)), Ascii(YString::FromDouble(2.5, 6)));

    Bound<FloatAdapter> called(FloatRecord(-24, 24, 0));
    called.record.textCallback = &DecibelText;
    called.adapter.SetParameter(0, 0.75, true);
    EXPECT_EQ(Ascii(called.adapter.GetParameterValueName(0)), "12.0 dB");
    EXPECT_EQ(Ascii(called.adapter.GetParameterValueNameFrom01(0, 0.25)), "-12.0 dB");
    EXPECT_DOUBLE_EQ(called.adapter.ParseParameterValueName(0, YString::FromLiteral("6 dB")),
                     30.0 / 48.0);
    EXPECT_DOUBLE_EQ(called.record.floating.value, 12.0);

    Bound<IntAdapter> formatted(IntegerRecord(1, 16));
    formatted.record.format = YString::FromLiteral("{0} bands");
    formatted.adapter.SetParameter(0, 1.0, true);
    EXPECT_EQ(Ascii(formatted.adapter.GetParameterValueName(0)), "16 bands");
    EXPECT_DOUBLE_EQ(formatted.adapter.ParseParameterValueName(0, YString::FromLiteral("6")),
                     5.0 / 15.0);
    EXPECT_EQ(formatted.record.integer.value, 16);

    Bound<EnumAdapter> modes(EnumerationRecord());
    for (const char* text : {"linear-phase", "LINEAR-PHASE", "Linear-Phase"})
        EXPECT_DOUBLE_EQ(modes.adapter.ParseParameterValueName(0, YString::FromLiteral(text)), 0.5)
            << text;
    EXPECT_DOUBLE_EQ(modes.adapter.ParseParameterValueName(0, YString::FromLiteral("Other")), 0.0);
    EXPECT_EQ(Ascii(modes.adapter.GetParameterValueNameFrom01(0, 1.0)), "Linear-phase FFT based");
    EXPECT_EQ(modes.record.enumeration.valueIndex, 0);

    YPluginParameterRecord onOff;
    onOff.type = YPluginParameterType::OnOff;
    Bound<BoolAdapter> toggle(onOff);
    toggle.adapter.SetParameter(0, 0.4999, true);
    EXPECT_EQ(Ascii(toggle.adapter.GetParameterValueName(0)), "Off");
    toggle.adapter.SetParameter(0, 0.5, true);
    EXPECT_EQ(Ascii(toggle.adapter.GetParameterValueName(0)), "On");
    EXPECT_EQ(Ascii(toggle.adapter.GetParameterValueNameFrom01(0, 0.3)), "Off");
    EXPECT_EQ(toggle.adapter.GetParameterType(0), 4);
    ExpectSwitchTextsRead(toggle.adapter);
    EXPECT_EQ(Ascii(toggle.adapter.GetParameterValueName(0)), "On");
}

TEST(YPluginParameterAdaptersTest, InterpolationWritesTheInterpolationValueOnly)
{
    Bound<FloatAdapter> bound(FloatRecord(0, 10, 0));
    bound.record.flags |= YPluginParameterRecord::Interpolated;
    EXPECT_TRUE(bound.adapter.IsInterpolated(0));
    bound.adapter.SetParameter(0, 0.2, true);
    bound.adapter.SetInterpolating(0, true);
    bound.adapter.SetParameter(0, 0.7, true);
    EXPECT_DOUBLE_EQ(bound.record.floating.value, 2.0);
    EXPECT_DOUBLE_EQ(bound.record.floating.interpolationValue, 7.0);
    EXPECT_DOUBLE_EQ(bound.adapter.GetParameter(0), 0.2);
    bound.adapter.SetInterpolating(0, false);
    EXPECT_DOUBLE_EQ(bound.record.floating.interpolationValue, 2.0);
    bound.adapter.SetParameter(0, 0.7, true);
    EXPECT_DOUBLE_EQ(bound.record.floating.value, 7.0);
}

TEST(YPluginParameterAdaptersTest, NotifyTheEffectAndTheEditorUnlessAskedNotTo)
{
    TestAudioPlugin plugin;
    YObject* editor = nullptr;
    Bound<FloatAdapter> bound(FloatRecord(0, 10, 0));
    bound.adapter.plugin = &plugin;
    bound.adapter.owned = false;
    bound.adapter.editorSlot = &editor;
    bound.adapter.SetParameter(0, 0.3, true);
    EXPECT_TRUE(bound.effect.log.empty());
    EXPECT_EQ(bound.effect.parameters.flags1 & YPluginParameterBlock::ProcessingUpdatePending, 0);
    EXPECT_FALSE(plugin.HasPendingEditorUpdates());

    bound.adapter.SetParameter(0, 0.4, false);
    EXPECT_EQ(bound.effect.log, (std::vector<std::string>{"ParameterChanged 5"}));
    EXPECT_NE(bound.effect.parameters.flags1 & YPluginParameterBlock::ProcessingUpdatePending, 0);
    EXPECT_TRUE(plugin.HasPendingEditorUpdates());
}

TEST(YPluginParameterAdaptersTest, GroupSwitchesWriteTheGroupsByte)
{
    int8_t group = 0;
    YPluginParameterRecord record;
    record.type = YPluginParameterType::GroupSwitch;
    record.groupSwitch = {&group, 0, nullptr};
    Bound<GroupAdapter> bound(record);
    bound.adapter.SetParameter(0, 1.0, true);
    EXPECT_EQ(group, 1);
    EXPECT_DOUBLE_EQ(bound.adapter.GetParameter(0), 1.0);
    bound.adapter.SetParameter(0, 0.2, true);
    EXPECT_EQ(group, 0);
    ExpectSwitchTextsRead(bound.adapter);
    EXPECT_EQ(group, 0);
}

TEST(YPluginParameterAdaptersTest, GroupPathsJoinTheNamePartsWithDashes)
{
    ParameterMainBase adapter;
    adapter.groupPath = YString::FromLiteral("Equalizer");
    adapter.secondNamePart = YString::FromLiteral("Band 1 - Gain");
    EXPECT_EQ(Ascii(adapter.GetParameterGroupPath(0)), "Equalizer - Band 1 - Gain");
    adapter.thirdNamePart = YString::FromLiteral("Bands");
    adapter.groupPath = YString();
    EXPECT_EQ(Ascii(adapter.GetParameterGroupPath(0)), "Band 1 - Gain - Bands");
}

TEST(YPluginParameterAdaptersTest, TheTableKeepsBucketsInIndexOrderLaterEqualsFirst)
{
    YParameterAdapterTable table;
    ParameterMainBase a, b, c, d;
    EXPECT_EQ(table.Insert(9, &a), 0);
    EXPECT_EQ(table.Insert(25, &b), 1);
    EXPECT_EQ(table.Insert(17, &c), 1);
    EXPECT_EQ(table.Insert(17, &d), 1); // in front of the earlier one
    const YList<YParameterAdapterTable::Entry>& bucket = table.Bucket(1);
    ASSERT_EQ(bucket.Count(), 4);
    EXPECT_EQ(bucket[0].adapter, &a);
    EXPECT_EQ(bucket[1].adapter, &d);
    EXPECT_EQ(bucket[2].adapter, &c);
    EXPECT_EQ(bucket[3].adapter, &b);
    EXPECT_TRUE(table.Bucket(0).IsEmpty());
}
