/*
 * Saves plug-in parameter records as attributes of an XML node and loads them back, checking both
 * the text written and the value restored. The first three tests hand single records straight to
 * YPlugin::SaveParameter and YPlugin::LoadParameter, so that one table row pins one rule. The last
 * two go through a TestEffect, whose records are assigned and then published before use, and cover
 * a whole effect and a single group. An attribute's name is "parameter" followed by the record's
 * key, with "Enum" added where an enumeration is written by name, and loading finds a value again
 * by that name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "plugin/YPlugin.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStoredNumbers.h"
#include "tests/foundation/TestStrings.h"
#include "tests/plugin/TestEffect.h"

namespace
{

// The null at index 2 is a choice without a name. It counts towards the four, saving it gives an
// empty text, and a search by name has to step over it to reach index 3.
const char* const g_modes[] = {"Normal", "Linear-phase", nullptr, "Linear-phase FFT based"};

YPluginParameterRecord FloatRecord(const YString& key, double minimum, double maximum,
                                   double defaultValue, double value)
{
    YPluginParameterRecord record;
    record.type = YPluginParameterType::Float;
    record.key = key;
    record.floating = {minimum, maximum, defaultValue, value, 0, 0, YPluginFloatValue::Linear};
    return record;
}

YPluginParameterRecord IntegerRecord(const YString& key, int32_t minimum, int32_t maximum,
                                     int32_t defaultValue, int32_t value)
{
    YPluginParameterRecord record;
    record.type = YPluginParameterType::Integer;
    record.key = key;
    record.integer = {minimum, maximum, defaultValue, value, 0};
    return record;
}

YPluginParameterRecord EnumRecord(const YString& key, int32_t defaultIndex, int32_t index)
{
    YPluginParameterRecord record;
    record.type = YPluginParameterType::Enumeration;
    record.key = key;
    // The 4 must match the length of g_modes, null entry included, or a search by name could run
    // past the array.
    record.enumeration = {g_modes, 4, defaultIndex, index, 0, 0};
    return record;
}

YPluginParameterRecord OnOffRecord(const YString& key, int8_t defaultValue, int8_t value)
{
    YPluginParameterRecord record;
    record.type = YPluginParameterType::OnOff;
    record.key = key;
    record.onOff = {defaultValue, value, 0};
    return record;
}

YPluginParameterRecord TypedRecord(YPluginParameterType type, const YString& key)
{
    YPluginParameterRecord record;
    record.type = type;
    record.key = key;
    return record;
}

// The node's attributes as "name=value" in their order.
std::vector<std::string> Attributes(const YXMLItem& node)
{
    // Comparing the whole list catches a missing, an extra and a misplaced attribute alike.
    std::vector<std::string> out;
    for (const YAttribute* attribute : node.GetAttributes())
        out.push_back(Ascii(attribute->name) + "=" + Ascii(attribute->value));
    return out;
}

TEST(SaveParameter, WritesEachTypeUnderItsAttributeName)
{
    // A group switch's state lives outside its record, which holds a pointer to it, so this byte
    // has to outlive the record. The value -1 shows that it is written as a signed number.
    int8_t switchByte = -1;
    YPluginParameterRecord groupSwitch = TypedRecord(YPluginParameterType::GroupSwitch, "band");
    groupSwitch.groupSwitch = {&switchByte, 0, nullptr};
    YPluginParameterRecord text = TypedRecord(YPluginParameterType::Text, "title");
    text.text = "My <title>";
    struct Case
    {
        YPluginParameterRecord record;
        bool stripDigits;
        // An empty list means that nothing may be written.
        std::vector<std::string> attributes;
    };
    // Enumeration index 2 has no name and index 9 lies beyond the four choices; both still write
    // the attribute, with an empty text. A group switch without a pointer writes no attribute.
    // Stripping digits turns "q12" into "q" and "gain 3" into "gain", so the space before the
    // number goes too.
    const std::vector<Case> cases = {
        {FloatRecord("gain", -24, 24, 0, 0.1), false, {"parametergain=" + ShortestRoundTrip(0.1)}},
        {FloatRecord("gain", -24, 24, 0, 1.0 / 3),
         false,
         {"parametergain=" + ShortestRoundTrip(1.0 / 3)}},
        {FloatRecord("gain", -24, 24, 0, -24), false, {"parametergain=-24"}},
        {IntegerRecord("count", -10, 10, 0, -7), false, {"parametercount=-7"}},
        {EnumRecord("mode", 0, 1), false, {"parametermodeEnum=Linear-phase"}},
        {EnumRecord("mode", 0, 2), false, {"parametermodeEnum="}},
        {EnumRecord("mode", 0, 9), false, {"parametermodeEnum="}},
        {OnOffRecord("enabled", 0, 1), false, {"parameterenabled=1"}},
        {groupSwitch, false, {"parameterband=-1"}},
        {TypedRecord(YPluginParameterType::GroupSwitch, "band"), false, {}},
        {text, false, {"parametertitle=My <title>"}},
        {TypedRecord(YPluginParameterType::Unhandled, "x"), false, {}},
        {TypedRecord(YPluginParameterType::None, "x"), false, {}},
        {FloatRecord("gain 3", 0, 1, 0, 0.5), true, {"parametergain=0.5"}},
        {FloatRecord("q12", 0, 1, 0, 0.5), true, {"parameterq=0.5"}},
        {FloatRecord("q12", 0, 1, 0, 0.5), false, {"parameterq12=0.5"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Ascii(c.record.key));
        YXMLItem node("settings");
        YPlugin::SaveParameter(node, c.record, c.stripDigits);
        EXPECT_EQ(Attributes(node), c.attributes);
    }
}

TEST(LoadParameter, ReadsEachTypeWithItsFallbackAndLimits)
{
    struct Case
    {
        // A factory gives the case a fresh record, because loading changes the one it is handed.
        std::function<YPluginParameterRecord()> make;
        std::vector<std::pair<const char*, YString>> attributes;
        std::function<void(const YPluginParameterRecord&)> check;
    };
    // These helpers return the check itself. They capture the expected value by copy, because the
    // check runs long after the helper has returned.
    auto floatValue = [](double expected) {
        return [expected](const YPluginParameterRecord& r)
        { EXPECT_EQ(r.floating.value, expected); };
    };
    auto intValue = [](int32_t expected) {
        return [expected](const YPluginParameterRecord& r)
        { EXPECT_EQ(r.integer.value, expected); };
    };
    // The flag tells that the name attribute was used, not that its text matched: the unknown name
    // "Linear" gives the default index 3 with the flag still 1.
    auto enumValue = [](int32_t expected, uint8_t byName)
    {
        return [expected, byName](const YPluginParameterRecord& r)
        {
            EXPECT_EQ(r.enumeration.valueIndex, expected);
            EXPECT_EQ(r.enumeration.loadedByName, byName);
        };
    };
    auto onOffValue = [](int8_t expected)
    { return [expected](const YPluginParameterRecord& r) { EXPECT_EQ(r.onOff.value, expected); }; };
    // The default 3 differs from the starting value 9, so a missing attribute is seen to set the
    // default rather than leave the record alone. Unreadable text gives 0, not the default, and
    // 100 is held to the maximum 24.
    auto gain = [] { return FloatRecord("gain", -24, 24, 3, 9); };
    // The range leaves out 0, which separates two fallbacks: "abc" reads as 0 and is raised to the
    // minimum 5, while a missing attribute gives the default 7. "8x" reads as 8, its leading
    // number.
    auto count = [] { return IntegerRecord("count", 5, 10, 7, 9); };
    // A name wins over a number when both are present, and it matches regardless of case and
    // accents. Numbers are held to the valid indices, so "-1" becomes 0 and "7" becomes 3.
    auto mode = [] { return EnumRecord("mode", 3, 0); };
    // The value is narrowed to a signed byte and not limited to 0 and 1: 300 - 256 leaves 44.
    auto enabled = [] { return OnOffRecord("enabled", 1, 0); };
    const std::vector<Case> cases = {
        {gain, {}, floatValue(3)},
        {gain, {{"parametergain", "12.5"}}, floatValue(12.5)},
        {gain, {{"parametergain", "not a number"}}, floatValue(0)},
        {gain, {{"parametergain", "100"}}, floatValue(24)},
        {gain, {{"parametergain", "-1e9"}}, floatValue(-24)},
        {count, {}, intValue(7)},
        {count, {{"parametercount", "8x"}}, intValue(8)},
        {count, {{"parametercount", "abc"}}, intValue(5)},
        {count, {{"parametercount", "-3"}}, intValue(5)},
        {count, {{"parametercount", "99"}}, intValue(10)},
        {mode, {{"parametermodeEnum", "Linear-phase"}, {"parametermode", "0"}}, enumValue(1, 1)},
        {mode, {{"parametermodeEnum", "LINEAR-PHASE fft BASED"}}, enumValue(3, 1)},
        {mode, {{"parametermodeEnum", YString::FromWide(u"N\u00F3rmal")}}, enumValue(0, 1)},
        {mode, {{"parametermodeEnum", "Linear"}}, enumValue(3, 1)},
        {mode, {{"parametermode", "7"}}, enumValue(3, 0)},
        {mode, {{"parametermode", "-1"}}, enumValue(0, 0)},
        {mode, {{"parametermode", "1"}}, enumValue(1, 0)},
        {mode, {}, enumValue(3, 0)},
        {enabled, {}, onOffValue(1)},
        {enabled, {{"parameterenabled", "0"}}, onOffValue(0)},
        {enabled, {{"parameterenabled", "300"}}, onOffValue(44)},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE("case " + std::to_string(i));
        YXMLItem node("settings");
        for (const auto& [name, value] : cases[i].attributes)
            node.SetAttribute(YString::FromLiteral(name), value);
        YPluginParameterRecord record = cases[i].make();
        YPlugin::LoadParameter(node, record, false);
        cases[i].check(record);
    }
}

TEST(LoadParameter, GroupSwitchesAndTextsGoToTheirPlaces)
{
    // The byte starts at 5, which is neither the default 1 nor the 0 loaded later, so both writes
    // show.
    int8_t switchByte = 5;
    YPluginParameterRecord groupSwitch = TypedRecord(YPluginParameterType::GroupSwitch, "band");
    groupSwitch.groupSwitch = {&switchByte, 1, nullptr};
    YPluginParameterRecord text = TypedRecord(YPluginParameterType::Text, "title");
    text.text = "old";

    // With no attributes the switch takes its default, and the text becomes empty instead of
    // keeping "old".
    YXMLItem empty("settings");
    YPlugin::LoadParameter(empty, groupSwitch, false);
    YPlugin::LoadParameter(empty, text, false);
    EXPECT_EQ(switchByte, 1) << "the default";
    EXPECT_EQ(Ascii(text.text), "");

    YXMLItem node("settings");
    node.SetAttribute("parameterband", "0");
    node.SetAttribute("parametertitle", "new");
    YPlugin::LoadParameter(node, groupSwitch, false);
    YPlugin::LoadParameter(node, text, false);
    EXPECT_EQ(switchByte, 0);
    EXPECT_EQ(Ascii(text.text), "new");

    // There is no expectation after this load; returning normally is the whole check.
    YPluginParameterRecord detached = TypedRecord(YPluginParameterType::GroupSwitch, "band");
    YPlugin::LoadParameter(node, detached, false); // no pointer: nothing to write
}

TEST(EffectSettings, ASavedEffectLoadsBackIntoAFreshOne)
{
    // Both effects get identical records with zero values and defaults, so whatever the target
    // holds after loading can only come from the node.
    auto fill = [](TestEffect& effect)
    {
        effect.records = {FloatRecord("gain", -24, 24, 0, 0), IntegerRecord("count", 0, 10, 0, 0),
                          EnumRecord("mode", 0, 0), OnOffRecord("enabled", 0, 0)};
        effect.PublishRecords();
    };
    TestEffect source;
    fill(source);
    // The values change after PublishRecords, so saving has to read the records as they are now.
    source.records[0].floating.value = -7.25;
    source.records[1].integer.value = 9;
    source.records[2].enumeration.valueIndex = 3;
    source.records[3].onOff.value = 1;
    YXMLItem node("settings");
    EXPECT_TRUE(source.SaveSettings(&node));

    TestEffect target;
    fill(target);
    EXPECT_TRUE(target.LoadSettings(&node));
    EXPECT_EQ(target.records[0].floating.value, -7.25);
    // Loading has to bring the committed value along with the current one.
    EXPECT_EQ(target.records[0].floating.committedValue, -7.25);
    EXPECT_EQ(target.records[1].integer.value, 9);
    EXPECT_EQ(target.records[2].enumeration.valueIndex, 3);
    EXPECT_EQ(target.records[3].onOff.value, 1);
}

TEST(EffectSettings, AGroupRunsFromItsFirstRecordToTheNextGroupSwitch)
{
    int8_t on[2] = {1, 0};
    TestEffect effect;
    // Indices 0 to 2 form the first band and 3 to 4 the second. The keys differ only in their
    // digits, which group saving strips, so both bands share attribute names and one band's node
    // can be loaded into the other.
    effect.records = {TypedRecord(YPluginParameterType::GroupSwitch, "band1"),
                      FloatRecord("freq1", 0, 1, 0, 0.25), IntegerRecord("order 1", 0, 9, 0, 4),
                      TypedRecord(YPluginParameterType::GroupSwitch, "band2"),
                      FloatRecord("freq2", 0, 1, 0, 0.75)};
    effect.records[0].groupSwitch = {&on[0], 0, nullptr};
    effect.records[3].groupSwitch = {&on[1], 0, nullptr};
    effect.PublishRecords();
    struct Case
    {
        // Index of the record to begin at. It need not be a group switch: 4 starts inside the
        // second band and writes just the frequency. Both 5, one past the end, and -1 write
        // nothing.
        int32_t first;
        std::vector<std::string> attributes;
    };
    for (const Case& c : std::vector<Case>{
             {0, {"parameterband=1", "parameterfreq=0.25", "parameterorder=4"}},
             {3, {"parameterband=0", "parameterfreq=0.75"}},
             {4, {"parameterfreq=0.75"}},
             {5, {}},
             {-1, {}},
         })
    {
        SCOPED_TRACE(c.first);
        YXMLItem node("band");
        effect.SaveParameterGroup(c.first, &node);
        EXPECT_EQ(Attributes(node), c.attributes);
    }

    // Loading the second band's node into the first band.
    YXMLItem node("band");
    effect.SaveParameterGroup(3, &node);
    // Cleared so that the log compared below holds just the calls made by the load.
    effect.log.clear();
    int requests = 0;
    effect.host.instance = &requests;
    // The lambda captures nothing and reaches the counter through host.instance, which comes back
    // as its context argument.
    effect.host.interfaceFunction = [](void* context, int64_t request,
                                       YPluginRequestBlock*) -> int64_t
    {
        EXPECT_EQ(request, 2);
        ++*static_cast<int*>(context);
        return 0;
    };
    effect.LoadParameterGroup(0, &node);
    EXPECT_EQ(on[0], 0);
    EXPECT_EQ(effect.records[1].floating.value, 0.75);
    EXPECT_EQ(effect.records[2].integer.value, 0) << "the node has no order: the default";
    // The second band keeps its own 0.75: loading the first band stops at the switch in record 3.
    EXPECT_EQ(effect.records[4].floating.value, 0.75);
    // The three calls come once for the whole group, not once per record, and in this order.
    EXPECT_EQ(effect.log, (std::vector<std::string>{"SettingsLoaded", "UpdateProcessing",
                                                    "CommitParameterValues"}));
    EXPECT_EQ(requests, 1) << "the host re-reads every value";
}

} // namespace
