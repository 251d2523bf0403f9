/*
 * Checks how parameter adapters report values to the host, randomize them and get their editors
 * refreshed. The sending tests record the index and value pairs that reach a host adapter, where a
 * local index is shifted by the parameters of the adapters before it. The randomize tests seed the
 * process-wide generator and predict its draws. The editor tests follow a mark from
 * NeedUpdateEditor through the update thread's posted event to the global event processor, which
 * the test thread drains itself. They share the process-wide window pointer and event queue, so
 * their fixture resets both in TearDown.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "foundation/YEventProcessor.h"
#include "foundation/YEventsPending.h"
#include "foundation/YProcessRandomStates.h"
#include "plugin/YAudioPluginUpdateThread.h"
#include "services/YWindowsModule.h"
#include "tests/foundation/ConcurrencySupport.h"
#include "tests/plugin/TestAudioPlugin.h"

namespace
{

using Sent = std::vector<std::pair<int32_t, double>>;

// A plug-in with a host adapter and two numbered adapters of 2 and 3 parameters.
class AutomationSending : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plugin.hostAdapter = &host;
        first = plugin.Add(2, "first", 1);
        second = plugin.Add(3, "second", 2);
        // Must follow the adds: the index gives first the host indices 0 and 1 and second 2 to 4,
        // which the expected pairs rely on.
        plugin.RebuildParameterIndex();
    }

    TestAudioPlugin plugin;
    RecordingHostAdapter host;
    RecordingAdapter* first = nullptr;
    RecordingAdapter* second = nullptr;
};

TEST_F(AutomationSending, SendsHostIndicesWithCurrentOrGivenValues)
{
    second->values = {0.1, 0.2, 0.3};
    second->SendAutomation(1);
    second->SendAutomationValue(2, 0.75);
    second->SendAllAutomation();
    first->SendAutomationValue(0, 0.5);
    // The third to fifth pairs come from SendAllAutomation. Its last value is 0.3, not 0.75,
    // because SendAutomationValue sends its argument without storing it in the adapter.
    EXPECT_EQ(host.automation, (Sent{{3, 0.2}, {4, 0.75}, {2, 0.1}, {3, 0.2}, {4, 0.3}, {0, 0.5}}));
}

TEST_F(AutomationSending, TheHostsOwnValueIsNotSentBackUntilItHoldsAnother)
{
    // The host sets parameter 3 (second's 1); the plug-in's report of it sends nothing back,
    // a user's move away and back again is sent, and the host's next set is its own again.
    plugin.SetParameterFromHost(3, 0.25);
    EXPECT_DOUBLE_EQ(second->values[1], 0.25);
    second->SendAutomation(1);
    // A difference of 5e-8 still counts as the host's value, so a small rounding error in the
    // report does not echo back.
    plugin.SendAutomation(3, 0.25 + 5e-8);
    EXPECT_TRUE(host.automation.empty());
    plugin.SendAutomation(3, 0.6);
    plugin.SendAutomation(3, 0.25);
    plugin.SendAutomation(4, 0.0); // a parameter the host never set
    EXPECT_EQ(host.automation, (Sent{{3, 0.6}, {3, 0.25}, {4, 0.0}}));
    host.automation.clear();
    plugin.SetParameterFromHost(3, 7.0); // held to 1
    second->SendAutomation(1);
    // After a NaN from the host, 1.0 must still pass as the host's own value, so the send below
    // stays silent.
    plugin.SetParameterFromHost(3, std::numeric_limits<double>::quiet_NaN());
    plugin.SendAutomation(3, 1.0);
    EXPECT_TRUE(host.automation.empty());
    // With onlyIfChanged an equal value is not set again but is still the host's.
    second->values[1] = 0.5;
    plugin.SetParameterFromHost(3, 0.5, true);
    second->SendAutomation(1);
    EXPECT_TRUE(host.automation.empty());
}

TEST_F(AutomationSending, AChangeIsSentOffByATenBillionthFirst)
{
    struct Case
    {
        double value;
        double before;
    };
    // The first value sent lies 1e-10 below the wanted one if that leaves it above 0, otherwise
    // 1e-10 above: 0.5 follows 0.4999999999, but 0.0 follows 1e-10 and 1e-10 follows 2e-10.
    for (Case c : {Case{0.5, 0.4999999999}, Case{0.0, 1e-10}, Case{1e-10, 2e-10},
                   Case{1.0, 0.9999999999}, Case{2e-10, 1e-10}})
    {
        host.automation.clear();
        second->SendAutomationValueWithChange(0, c.value);
        // Ends the test on a wrong count, since the checks below index both entries.
        ASSERT_EQ(host.automation.size(), 2u);
        EXPECT_EQ(host.automation[0].first, 2);
        EXPECT_DOUBLE_EQ(host.automation[0].second, c.before) << c.value;
        EXPECT_EQ(host.automation[1], (std::pair<int32_t, double>{2, c.value}));
    }
}

TEST_F(AutomationSending, NothingIsSentWithoutAPluginOrAHostAdapter)
{
    RecordingAdapter loose(nullptr, 2);
    loose.SendAutomation(0);
    loose.SendAutomationValueWithChange(1, 0.5);
    loose.SendAllAutomation();
    plugin.hostAdapter = nullptr;
    first->SendAllAutomation();
    EXPECT_TRUE(host.automation.empty());
}

TEST_F(AutomationSending, IndicesTheHostDoesNotKnowAreNotSent)
{
    // This parameter gets index 5 in the plug-in, right after second's 2 to 4, but as a temporary
    // one it is not the host's. A local index of -3 in second comes to 2 - 3 = -1.
    RecordingAdapter* temporary = plugin.Add(1, "t", 3);
    temporary->temporary = true;
    plugin.RebuildParameterIndex();
    second->SendAutomationValue(3, 0.5); // local 3 of 3 parameters is host index 5
    second->SendAutomationValueWithChange(-3, 0.5);
    first->SendAutomation(-1);
    temporary->SendAutomationValue(0, 0.5);
    plugin.SendAutomation(2147483647, 0.5);
    EXPECT_TRUE(host.automation.empty());
    // A valid index still goes through, which shows the host was connected while the sends above
    // were dropped.
    second->SendAutomationValue(2, 0.5);
    EXPECT_EQ(host.automation, (Sent{{4, 0.5}}));
}

// The process-wide generator's unit draws, computed here from its published recurrence.
std::vector<double> Draws(uint32_t state, int count)
{
    std::vector<double> draws;
    for (int i = 0; i < count; ++i)
    {
        // Unsigned arithmetic wraps modulo 2^32, as the recurrence needs. Bits 16 to 30 form the
        // draw, so both 0 and 1 are possible: state 0 becomes 2531011, whose bits give 38 and a
        // draw of 38 / 32767, about 0.00116.
        state = state * 214013u + 2531011u;
        draws.push_back(static_cast<double>((state >> 16) & 0x7FFF) / 32767.0);
    }
    return draws;
}

TEST(AutomationAdapterRandomize, DrawsOneValuePerParameterWithinTheAmount)
{
    const uint32_t seed = 0x1234567u;
    struct Case
    {
        double amount;
        bool full;
    };
    // Amounts 1.0 and 3.0 replace each value with its draw; the smaller ones move it by up to the
    // amount either way. At 0.0 the values stay put, yet three draws are still used up.
    for (Case c :
         {Case{1.0, true}, Case{3.0, true}, Case{0.25, false}, Case{0.0, false}, Case{0.9, false}})
    {
        RecordingAdapter adapter(nullptr, 3);
        adapter.values = {0.5, 0.95, 0.02};
        const std::vector<double> before = adapter.values;
        YProcessRandomStates::SetStates(seed, 0);
        adapter.Randomize(c.amount);
        // Draws advances its own copy of the seed, so the process-wide state compared next is as
        // Randomize left it.
        const std::vector<double> draws = Draws(seed, 3);
        EXPECT_EQ(YProcessRandomStates::State(),
                  [&]
                  {
                      uint32_t x = seed;
                      for (int i = 0; i < 3; ++i)
                          x = x * 214013u + 2531011u;
                      return x;
                  }())
            << "one draw per parameter";
        for (int i = 0; i < 3; ++i)
        {
            // A draw of 0.5 means no move. With amount 0.25, a draw of 0.9 moves 0.5 by 0.4 * 2 *
            // 0.25 = 0.2 to 0.7.
            double expected = c.full ? draws[i] : before[i] + (draws[i] - 0.5) * 2 * c.amount;
            expected = std::min(1.0, std::max(0.0, expected));
            EXPECT_DOUBLE_EQ(adapter.values[i], expected) << c.amount << " " << i;
        }
        int quietSets = 0;
        for (const std::string& entry : adapter.log)
            quietSets += entry.rfind("Set ", 0) == 0 && entry.find(" quiet") != std::string::npos;
        EXPECT_EQ(quietSets, 3) << "every value set without notifying";
    }
}

TEST(AutomationAdapterRandomize, AnAdapterThatIsNotRandomizableDrawsNothing)
{
    RecordingAdapter adapter(nullptr, 3);
    adapter.randomizable = false;
    YProcessRandomStates::SetStates(77, 0);
    adapter.Randomize(1.0);
    EXPECT_EQ(YProcessRandomStates::State(), 77u);
    EXPECT_TRUE(adapter.log.empty());
}

// Makes a window system appear for the test's lifetime, and runs the global processor's
// calls on the test thread as the GUI thread would.
class EditorUpdates : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Takes a flag left raised by earlier work, so that a later wait for it is met by this
        // test's own post.
        YTakeEventsPending();
        a = plugin.Add(2, "a", 1);
        b = plugin.Add(1, "b", 2);
        plugin.RebuildParameterIndex();
    }
    void TearDown() override
    {
        // Cleared before the drain, because the update thread holds its posts back without a
        // window system, and because the object pointed to dies with the fixture.
        YWindowsInstance.store(nullptr);
        YEventProcessor::GetGlobal().ProcessPendingEvents();
    }
    void ShowWindowSystem() { YWindowsInstance.store(&windows); }
    int32_t Queued()
    {
        return plugin.GetAutomationUpdateRequestThread().updateEditorEvent.GetQueuedCount();
    }
    void RunGUI() { YEventProcessor::GetGlobal().ProcessPendingEvents(); }

    YObject windows;
    TestAudioPlugin plugin;
    // Both adapters belong to plugin, which deletes them in ClearAutomationAdapters; the pointers
    // must not be used after that.
    RecordingAdapter* a = nullptr;
    RecordingAdapter* b = nullptr;
};

TEST_F(EditorUpdates, EachMarkedAdapterIsUpdatedOnceOnTheGUIThread)
{
    plugin.StartAutomationUpdateRequests();
    plugin.NeedUpdateEditor(a);
    plugin.NeedUpdateEditor(a);
    plugin.NeedUpdateEditor(b);
    plugin.NeedUpdateEditor(nullptr);
    // Without a window system nothing would run a post: the marks wait.
    YSleep(3 * YAudioPlugin::AutomationUpdateRequestThread::Period);
    // Three periods give the thread several passes, so an empty queue means it held back rather
    // than had yet to look.
    EXPECT_EQ(Queued(), 0);
    EXPECT_TRUE(plugin.HasPendingEditorUpdates());

    ShowWindowSystem();
    ASSERT_TRUE(WaitUntil([&] { return Queued() > 0; }));
    // The thread raises the flag just after its post is queued.
    EXPECT_TRUE(WaitUntil([] { return YTakeEventsPending(); })) << "the GUI thread is woken";
    RunGUI();
    EXPECT_EQ(a->editorUpdates.load(), 1);
    EXPECT_EQ(b->editorUpdates.load(), 1);
    EXPECT_FALSE(plugin.HasPendingEditorUpdates());

    YSleep(2 * YAudioPlugin::AutomationUpdateRequestThread::Period);
    EXPECT_EQ(Queued(), 0) << "nothing is posted while nothing waits";
}

TEST_F(EditorUpdates, AMarkMadeDuringAnUpdateIsNotLost)
{
    // Static, so the lambda below can use them without captures.
    static TestAudioPlugin* target;
    static RecordingAdapter* again;
    target = &plugin;
    again = a;
    // An audio-thread change lands while the GUI thread runs a's update.
    a->onUpdateEditor = []
    {
        // The count has already risen when this runs. Marking on the first update alone lets the
        // second run finish without leaving another mark.
        if (again->editorUpdates.load() == 1)
            target->NeedUpdateEditor(again);
    };
    // The update thread is not started here; calling the run directly fixes the order of mark and
    // update.
    plugin.NeedUpdateEditor(a);
    plugin.RunPendingEditorUpdates();
    EXPECT_EQ(a->editorUpdates.load(), 1);
    EXPECT_TRUE(plugin.HasPendingEditorUpdates());
    plugin.RunPendingEditorUpdates();
    EXPECT_EQ(a->editorUpdates.load(), 2);
    EXPECT_EQ(b->editorUpdates.load(), 0);
}

TEST_F(EditorUpdates, ClearingTheAdaptersDropsAQueuedUpdate)
{
    ShowWindowSystem();
    plugin.StartAutomationUpdateRequests();
    plugin.NeedUpdateEditor(a);
    ASSERT_TRUE(WaitUntil([&] { return Queued() > 0; }));
    // A baseline is needed because the counter is static and not tied to this fixture's adapters.
    const int alive = RecordingAdapter::alive;
    plugin.ClearAutomationAdapters();
    EXPECT_EQ(RecordingAdapter::alive, alive - 2);
    EXPECT_EQ(Queued(), 0);
    EXPECT_FALSE(plugin.HasPendingEditorUpdates());
    RunGUI(); // would reach the deleted adapters if the post had stayed
}

TEST_F(EditorUpdates, DestroyingTemporaryAdaptersDropsEveryPendingUpdate)
{
    RecordingAdapter* temporary = plugin.Add(1, "t", 3);
    temporary->temporary = true;
    plugin.RebuildParameterIndex();
    ShowWindowSystem();
    // Both marks are made before the thread starts, so the post awaited below covers both.
    plugin.NeedUpdateEditor(temporary);
    plugin.NeedUpdateEditor(a);
    plugin.StartAutomationUpdateRequests();
    ASSERT_TRUE(WaitUntil([&] { return Queued() > 0; }));
    // Pending work is dropped as a whole, including the mark of a, which itself survives. Whoever
    // still wants its editor refreshed must mark it again.
    plugin.DestroyTemporaryAutomationAdapters();
    EXPECT_EQ(Queued(), 0);
    EXPECT_FALSE(plugin.HasPendingEditorUpdates());
    RunGUI();
    EXPECT_EQ(a->editorUpdates.load(), 0);
    plugin.NeedUpdateEditor(a);
    plugin.RunPendingEditorUpdates();
    EXPECT_EQ(a->editorUpdates.load(), 1) << "later marks work as before";
}

} // namespace
