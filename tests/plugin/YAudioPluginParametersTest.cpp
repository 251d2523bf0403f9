/*
 * Checks how a plug-in object maps one flat range of parameter indices onto a list of adapters,
 * each holding a run of them. The tests add recording adapters, call RebuildParameterIndex to
 * number them, then call the plug-in by global index and read the adapters' logs and values to see
 * which adapter was reached and with which local index. Changes to the list, the sort keys or the
 * temporary and interpolation flags are followed by a rebuild before the numbering or the table is
 * read. Other tests cover failing adapters, ownership on removal, and what the host and the text
 * helper receive.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/YDebugLog.h"
#include "tests/plugin/TestAudioPlugin.h"

namespace
{

// Adds adapters of the counts, named by their position, and numbers them.
std::vector<RecordingAdapter*> Build(TestAudioPlugin& plugin, const std::vector<int32_t>& counts)
{
    // The returned pointers are borrowed: the plug-in deletes these adapters when it clears its
    // list, so they must not be used after that.
    std::vector<RecordingAdapter*> adapters;
    for (size_t i = 0; i < counts.size(); ++i)
        adapters.push_back(plugin.Add(counts[i], std::to_string(i)));
    plugin.RebuildParameterIndex();
    return adapters;
}

// Collects the calls of all given adapters in one list, each marked with the adapter's id. An
// empty result therefore means that none of them logged a call.
std::vector<std::string> AllLogs(const std::vector<RecordingAdapter*>& adapters)
{
    std::vector<std::string> all;
    for (RecordingAdapter* adapter : adapters)
    {
        for (const std::string& entry : adapter->log)
            all.push_back(adapter->id + ": " + entry);
    }
    return all;
}

TEST(AudioPluginParameters, EveryIndexReachesTheAdapterThatHoldsIt)
{
    // Empty adapters are the hard case, since they share their first index with the adapter after
    // them. With {3, 0, 2, 0, 0, 5} the runs start at 0, 3, 3, 5, 5, 5, so index 3 belongs to
    // adapter 2 and index 5 to adapter 5.
    const std::vector<std::vector<int32_t>> layouts = {
        {4, 4},
        {1},
        {3, 0, 2, 0, 0, 5},
        {1, 1, 1, 1, 1, 1, 1},
        {0, 3},
        {2, 0},
        {7, 1, 12, 3, 3, 9, 1, 1, 30, 2, 5, 8, 1, 4, 6, 2, 2, 11, 1, 3},
    };
    for (const std::vector<int32_t>& counts : layouts)
    {
        TestAudioPlugin plugin;
        std::vector<RecordingAdapter*> adapters = Build(plugin, counts);
        // The reference: walk the runs in order.
        std::vector<std::string> owner;
        // An adapter without parameters adds no entry, so {0, 3} gives "1 Name 0", "1 Name 1" and
        // "1 Name 2".
        for (size_t a = 0; a < counts.size(); ++a)
        {
            for (int32_t local = 0; local < counts[a]; ++local)
                owner.push_back(std::to_string(a) + " Name " + std::to_string(local));
        }
        ASSERT_EQ(plugin.GetNumParameters(), static_cast<int32_t>(owner.size()));
        for (int32_t index = 0; index < static_cast<int32_t>(owner.size()); ++index)
            EXPECT_EQ(Ascii(plugin.GetParameterName(index)), owner[index]) << "index " << index;
    }
}

TEST(AudioPluginParameters, IndicesOutsideTheParametersReachNoAdapter)
{
    // The last adapter would take index 9 of 4 + 4 as its local 5; a preset trigger there
    // would step presets.
    const std::vector<std::function<void(YAudioPlugin&, int32_t)>> operations = {
        [](YAudioPlugin& p, int32_t i) { p.SetParameter(i, 0.75, false); },
        [](YAudioPlugin& p, int32_t i) { p.SetParameterIfChanged(i, 0.75, false); },
        [](YAudioPlugin& p, int32_t i) { EXPECT_EQ(p.GetParameter(i), 0.0); },
        [](YAudioPlugin& p, int32_t i) { EXPECT_TRUE(p.GetParameterName(i).IsEmpty()); },
        [](YAudioPlugin& p, int32_t i) { EXPECT_TRUE(p.GetParameterID(i).IsEmpty()); },
        [](YAudioPlugin& p, int32_t i) { EXPECT_TRUE(p.GetParameterValueName(i).IsEmpty()); },
        [](YAudioPlugin& p, int32_t i)
        { EXPECT_TRUE(p.GetParameterValueNameFrom01(i, 0.5).IsEmpty()); },
        [](YAudioPlugin& p, int32_t i) { EXPECT_EQ(p.ParseParameterValueName(i, "0.3"), 0.0); },
        [](YAudioPlugin& p, int32_t i) { EXPECT_TRUE(p.GetParameterUnitsName(i).IsEmpty()); },
        [](YAudioPlugin& p, int32_t i) { EXPECT_EQ(p.GetParameterType(i), 1); },
        [](YAudioPlugin& p, int32_t i) { EXPECT_EQ(p.GetParameterDefaultValue(i), 0.5); },
    };
    // One plug-in serves all operations and its logs are not cleared between them, so the first
    // operation reported is the one that reached an adapter; later reports may only repeat it.
    TestAudioPlugin plugin;
    std::vector<RecordingAdapter*> adapters = Build(plugin, {4, 4});
    for (size_t op = 0; op < operations.size(); ++op)
    {
        // 8 is the first index past 4 + 4. The two extremes catch arithmetic done before the range
        // check: subtracting a first index of 4 from the smallest int32_t would overflow.
        for (int32_t index : {8, 9, 1000, -1, -2147483647 - 1, 2147483647})
            operations[op](plugin, index);
        EXPECT_TRUE(AllLogs(adapters).empty()) << "operation " << op;
    }
    // The edges inside still reach their adapters.
    EXPECT_EQ(Ascii(plugin.GetParameterName(7)), "1 Name 3");
    EXPECT_EQ(Ascii(plugin.GetParameterName(0)), "0 Name 0");
    // Index 4 is local 0 of the second adapter. Its type 7 differs from the 1 given for an index
    // out of range, so the answer must come from the adapter.
    EXPECT_EQ(plugin.GetParameterType(4), 7);
}

TEST(AudioPluginParameters, ForwardsEveryOperationWithTheLocalIndex)
{
    TestAudioPlugin plugin;
    // The first adapter takes the indices 0 to 2 and the second 3 and 4, so index 4 arrives as
    // local 1 of the second.
    std::vector<RecordingAdapter*> adapters = Build(plugin, {3, 2});
    adapters[1]->values = {0.125, 0.5};
    plugin.SetParameter(4, 0.875, true);
    EXPECT_EQ(adapters[1]->values[1], 0.875);
    EXPECT_EQ(plugin.GetParameter(3), 0.125);
    EXPECT_EQ(Ascii(plugin.GetParameterValueName(3)), "1 Value 0");
    EXPECT_EQ(Ascii(plugin.GetParameterValueNameFrom01(4, 0.5)), "1 From01 0.500000 1");
    EXPECT_EQ(Ascii(plugin.GetParameterUnitsName(2)), "0 Units 2");
    EXPECT_EQ(plugin.ParseParameterValueName(1, "0.625 dB"), 0.625);
    // 0.25 is the adapter's own default; the fallback would be 0.5.
    EXPECT_EQ(plugin.GetParameterDefaultValue(0), 0.25);
    // Comparing the whole log also proves the order and that nothing else was called. The calls
    // with the indices 2, 1 and 0 went to the first adapter and are absent here.
    EXPECT_EQ(adapters[1]->log,
              (std::vector<std::string>{"Set 1 0.875000 quiet", "Get 0", "Value 0", "From01 1"}));
}

TEST(AudioPluginParameters, AFailingAdapterGivesTheNeutralResult)
{
    // Static, so that the hook's lambda can reach it without a capture. It outlives each case and
    // has to be cleared before the next.
    static std::vector<std::u16string> logged;
    struct Case
    {
        std::string throwOn;
        std::function<void(YAudioPlugin&)> check;
    };
    // The operation that throws is not always the one called: the identifier is built from the
    // adapter's name, and SetParameterIfChanged fails in the read it does before writing. The two
    // setters return nothing, so for them the check is that no exception escapes.
    const std::vector<Case> cases = {
        {"Type", [](YAudioPlugin& p) { EXPECT_EQ(p.GetParameterType(0), 1); }},
        {"Default", [](YAudioPlugin& p) { EXPECT_EQ(p.GetParameterDefaultValue(0), 0.5); }},
        {"Get", [](YAudioPlugin& p) { EXPECT_EQ(p.GetParameter(0), 0.0); }},
        {"Name", [](YAudioPlugin& p) { EXPECT_TRUE(p.GetParameterName(0).IsEmpty()); }},
        {"Name", [](YAudioPlugin& p) { EXPECT_TRUE(p.GetParameterID(0).IsEmpty()); }},
        {"Parse", [](YAudioPlugin& p) { EXPECT_EQ(p.ParseParameterValueName(0, "0.5"), 0.0); }},
        {"Set", [](YAudioPlugin& p) { p.SetParameter(0, 0.5, false); }},
        {"Get", [](YAudioPlugin& p) { p.SetParameterIfChanged(0, 0.5, false); }},
    };
    for (bool yException : {true, false})
    {
        for (const Case& c : cases)
        {
            TestAudioPlugin plugin;
            RecordingAdapter* adapter = Build(plugin, {1})[0];
            adapter->throwOn = c.throwOn;
            adapter->throwsYException = yException;
            logged.clear();
            YDebugLogHook previous =
                YSetDebugLogHook([](const YString& text) { logged.push_back(Chars(text)); });
            c.check(plugin);
            // The hook goes back before any assertion, because a failing ASSERT leaves the test at
            // once and would leave the hook installed for the tests after it.
            YSetDebugLogHook(previous);
            if (yException)
            {
                // A YException is swallowed without a log entry, while any other exception thrown
                // here must leave exactly one, which begins with the system exception text and
                // names the plug-in class.
                EXPECT_TRUE(logged.empty()) << c.throwOn;
                continue;
            }
            ASSERT_EQ(logged.size(), 1u) << c.throwOn;
            EXPECT_EQ(logged[0].find(u"SYSTEM EXCEPTION! "), 0u);
            EXPECT_NE(logged[0].find(u"YAudioPlugin::"), std::u16string::npos);
        }
    }
}

TEST(AudioPluginParameters, TheIdentifierJoinsCaptionGroupPathAndName)
{
    struct Case
    {
        const char* caption;
        const char* group;
        const char* expected;
    };
    // An empty caption or group drops its " - " as well, so no identifier starts with a separator
    // or holds two in a row.
    for (Case c : {Case{"Band 1", "", "Band 1 - 0 Name 0"}, Case{"", "", "0 Name 0"},
                   Case{"", "Filter", "Filter - 0 Name 0"},
                   Case{"Band 1", "Filter", "Band 1 - Filter - 0 Name 0"}})
    {
        TestAudioPlugin plugin;
        RecordingAdapter* adapter = Build(plugin, {1})[0];
        adapter->caption = YString::FromAnsi(c.caption);
        adapter->groupPath = YString::FromAnsi(c.group);
        EXPECT_EQ(Ascii(plugin.GetParameterID(0)), c.expected);
    }
}

TEST(AudioPluginParameters, SetIfChangedIgnoresDifferencesUpToOneTenMillionth)
{
    struct Case
    {
        double difference;
        bool viaPlugin;  // through the plug-in object
        bool viaAdapter; // through the adapter's own operation
    };
    // The plug-in needs a difference above 1e-7: 9e-8 is dropped and 2e-7 written. The adapter's
    // own limit is far lower, between 1e-60 and 1e-50. The plug-in turns -0.25 into 0, which
    // equals the current value, so only the adapter writes it.
    for (Case c : {Case{0.0, false, false}, Case{1e-60, false, false}, Case{1e-50, false, true},
                   Case{1e-8, false, true}, Case{9e-8, false, true}, Case{2e-7, true, true},
                   Case{0.25, true, true}, Case{-0.25, false, true}})
    {
        TestAudioPlugin plugin;
        RecordingAdapter* adapter = Build(plugin, {1})[0];
        // From 0, where the smallest differences are representable; the plug-in limits
        // what it is given to [0, 1], its adapters take it as it comes.
        plugin.SetParameterIfChanged(0, c.difference, false);
        EXPECT_EQ(adapter->values[0] != 0.0, c.viaPlugin) << c.difference;
        // Back to 0, so that the adapter is measured from the same start as the plug-in.
        adapter->values[0] = 0.0;
        adapter->SetParameterIfChanged(0, c.difference, false);
        EXPECT_EQ(adapter->values[0] != 0.0, c.viaAdapter) << c.difference;
    }
}

TEST(AudioPluginParameters, NumberingSortsStablyByKeyAndCountsTemporaryAdaptersApart)
{
    TestAudioPlugin plugin;
    struct Spec
    {
        const char* id;
        int32_t count;
        uint32_t key;
        bool temporary;
    };
    // By key the order is z, a1, a2, b, t, c; a1 and a2 share key 1 and stay in the order they
    // were added. The counts 5, 3, 2, 1, 4, 2 then add up to the first indices 0, 5, 8, 10, 11, 15
    // and to 17 in all, or 13 without the 4 of t.
    const Spec specs[] = {{"c", 2, 73, false}, {"a1", 3, 1, false}, {"t", 4, 50, true},
                          {"b", 1, 20, false}, {"a2", 2, 1, false}, {"z", 5, 0, false}};
    for (Spec s : specs)
        plugin.Add(s.count, s.id, s.key)->temporary = s.temporary;
    plugin.RebuildParameterIndex();

    std::vector<std::string> order;
    std::vector<int32_t> first;
    for (YAudioPlugin::AutomationAdapter* adapter : plugin.GetAutomationAdapters())
    {
        order.push_back(static_cast<RecordingAdapter*>(adapter)->id);
        first.push_back(adapter->firstIndex);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"z", "a1", "a2", "b", "t", "c"}));
    EXPECT_EQ(first, (std::vector<int32_t>{0, 5, 8, 10, 11, 15}));
    EXPECT_EQ(plugin.GetParameterCount(), 17);
    EXPECT_EQ(plugin.GetNumParameters(), 13) << "the temporary adapter is not exposed";
    EXPECT_EQ(Ascii(plugin.GetParameterName(12)), "t Name 1") << "but it is reachable";

    // Without the sort flag the list keeps its order.
    plugin.sortAdapters = false;
    // Key 0 would sort this adapter near the front. Unsorted it stays seventh and starts at 17,
    // the total before it.
    plugin.Add(1, "last", 0);
    plugin.RebuildParameterIndex();
    EXPECT_EQ(plugin.GetAutomationAdapters()[6]->firstIndex, 17);
}

TEST(AudioPluginParameters, TheInterpolationTableListsTheInterpolatedParameters)
{
    TestAudioPlugin plugin;
    std::vector<RecordingAdapter*> adapters = Build(plugin, {2, 3});
    plugin.RebuildParameterIndex();
    EXPECT_EQ(plugin.interpolationTable.Count(), 0) << "no table without interpolation";

    // One interpolated parameter is enough for the table to cover all five. The separate index
    // list holds only the interpolated ones by global index: locals 0 and 2 of the second adapter,
    // which starts at 2, become 2 and 4.
    adapters[1]->interpolated = {true, false, true};
    adapters[1]->values = {0.2, 0.4, 0.6};
    plugin.RebuildParameterIndex();
    // An ASSERT, since the entries up to 4 are read below.
    ASSERT_EQ(plugin.interpolationTable.Count(), 5);
    EXPECT_EQ(
        std::vector<int32_t>(plugin.interpolatedIndices.begin(), plugin.interpolatedIndices.end()),
        (std::vector<int32_t>{2, 4}));
    const YAudioPlugin::InterpolationEntry& entry = plugin.interpolationTable[4];
    EXPECT_EQ(entry.adapterIndex, 1);
    EXPECT_EQ(entry.localIndex, 2);
    EXPECT_TRUE(entry.interpolated);
    EXPECT_EQ(entry.value, 0.6);
    EXPECT_FALSE(plugin.interpolationTable[3].interpolated);
    EXPECT_EQ(plugin.interpolationTable[1].adapterIndex, 0);
    EXPECT_EQ(plugin.interpolationTable[1].localIndex, 1);
}

TEST(AudioPluginParameters, DestroyingTemporaryAdaptersKeepsTheNumberingUntilARebuild)
{
    TestAudioPlugin plugin;
    RecordingAdapter kept(&plugin, 2, "kept");
    kept.temporary = true;
    // This adapter lives on the stack, so the plug-in must not delete it.
    kept.owned = false;
    kept.sortKey = 2;
    plugin.Add(3, "a", 1);
    plugin.AddAutomationAdapter(&kept);
    plugin.Add(2, "t", 3)->temporary = true;
    plugin.RebuildParameterIndex();
    const int alive = RecordingAdapter::alive;

    plugin.DestroyTemporaryAutomationAdapters();
    EXPECT_EQ(RecordingAdapter::alive, alive - 1) << "the owned temporary adapter is deleted";
    ASSERT_EQ(plugin.GetAutomationAdapters().Count(), 1);
    EXPECT_FALSE(plugin.parameterIdentifierMapBuilt);
    EXPECT_FALSE(plugin.parameterNameMapBuilt);
    // The total still counts 3 + 2 + 2 from the last rebuild, while the exposed count already
    // leaves out the temporary adapters. Index 4 was local 1 of "kept"; now it would be local 4 of
    // "a", which has only three parameters.
    EXPECT_EQ(plugin.GetParameterCount(), 7);
    EXPECT_EQ(plugin.GetNumParameters(), 3);
    // Indices of the removed adapters fall past the remaining one and reach nobody.
    EXPECT_TRUE(plugin.GetParameterName(4).IsEmpty());
    EXPECT_EQ(Ascii(plugin.GetParameterName(2)), "a Name 2");
    plugin.RebuildParameterIndex();
    EXPECT_EQ(plugin.GetParameterCount(), 3);
}

TEST(AudioPluginParameters, ClearingDeletesTheOwnedAdaptersOnly)
{
    TestAudioPlugin plugin;
    RecordingAdapter kept(&plugin, 1, "kept");
    // Not owned, because it is a local object. Being declared after the plug-in it is also
    // destroyed first, so the list must have let go of it by then.
    kept.owned = false;
    plugin.Add(2);
    plugin.AddAutomationAdapter(&kept);
    plugin.Add(1);
    plugin.RebuildParameterIndex();
    const int alive = RecordingAdapter::alive;
    plugin.ClearAutomationAdapters();
    EXPECT_EQ(RecordingAdapter::alive, alive - 2);
    EXPECT_EQ(plugin.GetAutomationAdapters().Count(), 0);
    EXPECT_TRUE(kept.log.empty());
}

TEST(AudioPluginParameters, TheHostHearsEveryExposedValueInOrder)
{
    TestAudioPlugin plugin;
    RecordingHostAdapter host;
    std::vector<RecordingAdapter*> adapters = Build(plugin, {2, 1});
    adapters[0]->values = {0.1, 0.2};
    adapters[1]->values = {0.3};
    plugin.NotifyHostAllParameters(); // no host adapter: nothing
    plugin.hostAdapter = &host;
    // The temporary adapter takes index 3, and the host must not hear of it.
    plugin.Add(1)->temporary = true;
    plugin.RebuildParameterIndex();
    plugin.NotifyHostAllParameters();
    EXPECT_EQ(host.automation,
              (std::vector<std::pair<int32_t, double>>{{0, 0.1}, {1, 0.2}, {2, 0.3}}));
}

TEST(AudioPluginParameters, AnotherParameterShowsItsTextThroughThePlugin)
{
    TestAudioPlugin plugin;
    Build(plugin, {2});
    YParameterTextOwner owner{&plugin, 1, 0};
    EXPECT_EQ(Ascii(YParameterValueToText(owner, 0.5)), "0 From01 0.500000 1");
    // The adapter has the indices 0 and 1, so 2 is the first one outside.
    owner.parameterIndex = 2;
    EXPECT_TRUE(YParameterValueToText(owner, 0.5).IsEmpty()) << "range-checked index";
    // The depth is back at 0 after both calls, including the one that gave no text.
    EXPECT_EQ(owner.textDepth, 0);
}

} // namespace
