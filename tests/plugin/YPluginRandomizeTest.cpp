#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/YProcessRandomStates.h"
#include "plugin/YPlugin.h"
#include "presets/model/YPluginPresetManager.h"

namespace
{

// The generator as its definition states it, stepped here independently of the code.
struct Sequence
{
    uint32_t x;
    uint32_t Next()
    {
        x = x * 214013u + 2531011u;
        return x >> 16;
    }
    double NextUnit() { return (Next() & 0x7FFF) / 32767.0; }
};

void SetState(uint32_t state)
{
    YProcessRandomStates::SetStates(state, YProcessRandomStates::SeedState());
}

double RoundHalfUp(double v)
{
    return std::floor(v) + (v - std::floor(v) >= 0.5 ? 1 : 0);
}

YPluginParameterRecord Float(double minimum, double maximum, double value, uint32_t scale)
{
    YPluginParameterRecord record;
    record.type = YPluginParameterType::Float;
    record.floating = {minimum, maximum, 0, value, 0, 0, scale};
    return record;
}

YPluginParameterRecord Integer(int32_t minimum, int32_t maximum, int32_t value)
{
    YPluginParameterRecord record;
    record.type = YPluginParameterType::Integer;
    record.integer = {minimum, maximum, 0, value, 0};
    return record;
}

const char* const g_items[] = {"a", "b", "c", "d", "e"};

YPluginParameterRecord Enumeration(int32_t index)
{
    YPluginParameterRecord record;
    record.type = YPluginParameterType::Enumeration;
    record.enumeration = {g_items, 5, 0, index, 0, 0};
    return record;
}

YPluginParameterRecord OnOff(int8_t value)
{
    YPluginParameterRecord record;
    record.type = YPluginParameterType::OnOff;
    record.onOff = {0, value, 0};
    return record;
}

constexpr uint32_t Seed = 0x12345678;

TEST(RandomizeParameter, DrawsEachTypeAsItsRuleSays)
{
    struct Case
    {
        std::string name;
        YPluginParameterRecord record;
        double amount;
        // The expected value from the record's start and a fresh copy of the sequence.
        std::function<double(Sequence&)> expected;
        std::function<double(const YPluginParameterRecord&)> read;
    };
    auto floatValue = [](const YPluginParameterRecord& r) { return r.floating.value; };
    auto intValue = [](const YPluginParameterRecord& r) { return double(r.integer.value); };
    auto enumValue = [](const YPluginParameterRecord& r)
    { return double(r.enumeration.valueIndex); };
    auto onOffValue = [](const YPluginParameterRecord& r) { return double(r.onOff.value); };
    YPluginParameterRecord rounded = Float(0, 10, 2, YPluginFloatValue::Linear);
    rounded.flags |= YPluginParameterRecord::RoundRandomValues;
    const std::vector<Case> cases = {
        {"full linear", Float(-24, 24, 0, 0), 1.0,
         [](Sequence& s) { return -24 + 48 * s.NextUnit(); }, floatValue},
        {"full square", Float(20, 20000, 0, 1), 1.0,
         [](Sequence& s)
         {
             double u = s.NextUnit();
             return 20 + 19980 * u * u;
         },
         floatValue},
        {"full fourth power", Float(0, 2, 0, 2), 1.0,
         [](Sequence& s)
         {
             double u = s.NextUnit();
             return 2 * u * u * u * u;
         },
         floatValue},
        {"partial linear", Float(0, 4, 1, 0), 0.25,
         [](Sequence& s) { return 4 * std::clamp(0.25 + (s.NextUnit() * 0.5 - 0.25), 0.0, 1.0); },
         floatValue},
        {"partial square", Float(0, 4, 1, 1), 0.25,
         [](Sequence& s)
         {
             double t = std::clamp(std::sqrt(0.25) + (s.NextUnit() * 0.5 - 0.25), 0.0, 1.0);
             return 4 * t * t;
         },
         floatValue},
        {"amount 0 keeps a float", Float(-1, 1, 0.3, 0), 0.0,
         [](Sequence& s)
         {
             s.Next();
             return 0.3;
         },
         floatValue},
        {"partial beyond the top", Float(0, 1, 1, 0), 0.9,
         [](Sequence& s) { return std::clamp(1 + (s.NextUnit() * 1.8 - 0.9), 0.0, 1.0); },
         floatValue},
        {"partial in an empty range", Float(2, 2, 2, 1), 0.5,
         [](Sequence& s)
         {
             s.Next();
             return 2.0;
         },
         floatValue},
        {"partial from below the range", Float(0, 1, -5, 1), 0.0,
         [](Sequence& s)
         {
             s.Next();
             return 0.0;
         },
         floatValue},
        {"rounded", rounded, 1.0, [](Sequence& s) { return RoundHalfUp(10 * s.NextUnit()); },
         floatValue},
        {"integer full", Integer(-5, 5, 0), 1.0,
         [](Sequence& s) { return -5 + RoundHalfUp(s.NextUnit() * 10); }, intValue},
        {"integer partial", Integer(0, 100, 50), 0.1,
         [](Sequence& s) { return 50 + RoundHalfUp(s.NextUnit() * 20 - 10); }, intValue},
        {"integer amount 0", Integer(0, 100, 50), 0.0,
         [](Sequence& s)
         {
             s.Next();
             return 50;
         },
         intValue},
        {"enumeration full", Enumeration(0), 1.0,
         [](Sequence& s) { return std::trunc((s.Next() & 0x7FFF) / 32767.0 * 5); }, enumValue},
        {"enumeration partial", Enumeration(2), 0.2,
         [](Sequence& s) { return std::clamp(2 + RoundHalfUp(s.NextUnit() * 2 - 1), 0.0, 4.0); },
         enumValue},
        {"on/off at one half", OnOff(0), 0.5, [](Sequence& s) { return double(s.Next() & 1); },
         onOffValue},
        {"on/off below one half", OnOff(1), 0.49, [](Sequence&) { return 1.0; }, onOffValue},
    };
    for (uint32_t seed : {Seed, 0u, 0xFFFFFFFFu, 77u})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name + " from seed " + std::to_string(seed));
            YPluginParameterRecord record = c.record;
            Sequence expected{seed};
            double value = c.expected(expected);
            SetState(seed);
            YPlugin::RandomizeParameter(record, c.amount, false);
            EXPECT_DOUBLE_EQ(c.read(record), value);
            EXPECT_EQ(YProcessRandomStates::State(), expected.x) << "one draw, or none";
            if (record.type == YPluginParameterType::Float)
            {
                EXPECT_EQ(record.floating.committedValue, record.floating.value);
            }
        }
    }
}

TEST(RandomizeParameter, AFullDrawOf32767LandsOnTheLastItem)
{
    uint32_t seed = 0;
    for (Sequence s{seed}; (s.Next() & 0x7FFF) != 0x7FFF; s.x = ++seed)
    {
    }
    YPluginParameterRecord record = Enumeration(0);
    SetState(seed);
    YPlugin::RandomizeParameter(record, 1.0, false);
    EXPECT_EQ(record.enumeration.valueIndex, 4);
}

TEST(RandomizeParameter, OnlyRandomizableRecordsChangeUnlessForced)
{
    int8_t switchByte = 0;
    YPluginParameterRecord groupSwitch;
    groupSwitch.type = YPluginParameterType::GroupSwitch;
    groupSwitch.groupSwitch = {&switchByte, 0, nullptr};
    for (YPluginParameterRecord record :
         {Float(0, 1, 0.5, 0), Integer(0, 9, 4), OnOff(0), groupSwitch})
    {
        record.flags &= ~YPluginParameterRecord::Randomizable;
        YPluginParameterRecord before = record;
        SetState(Seed);
        YPlugin::RandomizeParameter(record, 1.0, false);
        EXPECT_EQ(YProcessRandomStates::State(), Seed) << "no draw";
        EXPECT_EQ(std::memcmp(record.valueBytes, before.valueBytes, sizeof record.valueBytes), 0);
    }
    // Forced, the draw decides: find seeds whose first draw has bit 0 set and clear.
    for (uint32_t bit : {0u, 1u})
    {
        uint32_t seed = 0;
        while ((Sequence{seed}.Next() & 1) != bit)
            ++seed;
        groupSwitch.flags &= ~YPluginParameterRecord::Randomizable;
        switchByte = static_cast<int8_t>(1 - bit);
        SetState(seed);
        YPlugin::RandomizeParameter(groupSwitch, 0.5, true);
        EXPECT_EQ(switchByte, static_cast<int8_t>(bit));
    }
}

TEST(Randomize, DrawsForTheRecordsInOrderAndForTheGroupsOnlyWhenFull)
{
    YPlugin effect;
    YPluginParameterRecord records[3] = {Float(0, 1, 0, 0), OnOff(0), Float(0, 1, 0, 0)};
    records[1].flags &= ~YPluginParameterRecord::Randomizable;
    YPluginParameterGroup groups[4];
    groups[1].randomDivisor = 0; // selects nothing rather than dividing by zero
    groups[2].randomDivisor = 3;
    effect.parameters.records = records;
    effect.parameters.recordCount = 3;
    effect.parameters.groups = groups;
    effect.parameters.groupCount = 4;

    Sequence expected{Seed};
    double first = expected.NextUnit();
    double third = expected.NextUnit();
    for (int i = 0; i < 4; ++i)
        expected.Next();
    SetState(Seed);
    EXPECT_EQ(effect.Randomize(1.0), 0);
    EXPECT_DOUBLE_EQ(records[0].floating.value, first);
    EXPECT_EQ(records[1].onOff.value, 0);
    EXPECT_DOUBLE_EQ(records[2].floating.value, third);
    EXPECT_EQ(YProcessRandomStates::State(), expected.x) << "one draw per group";

    Sequence partial{Seed};
    partial.Next();
    partial.Next();
    SetState(Seed);
    effect.Randomize(0.999);
    EXPECT_EQ(YProcessRandomStates::State(), partial.x) << "no group draws";
}

struct CountingPresets : YPluginPresetManager
{
    explicit CountingPresets(int& alive) : alive(alive) { ++alive; }
    ~CountingPresets() override { --alive; }
    void Refresh() override { ++refreshes; }
    void LoadRandomPreset() override {}
    int& alive;
    int refreshes = 0;
};

TEST(ParameterPresets, RecordsRefreshTheirManagersAndDeleteTheOwnedOnesOnce)
{
    int alive = 0;
    auto* owned = new CountingPresets(alive);
    CountingPresets shared(alive);
    {
        YPlugin effect;
        YPluginParameterRecord records[3];
        records[0].presetManager = owned;
        records[2].presetManager = &shared;
        records[2].ownsPresetManager = 0;
        effect.parameters.records = records;
        effect.parameters.recordCount = 3;
        effect.RefreshParameterPresets();
        EXPECT_EQ(owned->refreshes, 1);
        EXPECT_EQ(shared.refreshes, 1);
        {
            YPluginParameterRecord copy = records[0];
            YPluginParameterRecord assigned;
            assigned = records[0];
            EXPECT_EQ(copy.presetManager, owned);
            EXPECT_EQ(copy.ownsPresetManager, 0u);
        }
        EXPECT_EQ(alive, 2) << "copies do not delete the manager";
    }
    EXPECT_EQ(alive, 1) << "the owning record deleted its manager, the other one is not owned";
}

} // namespace
