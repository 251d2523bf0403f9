/*
 * Checks how a multiparameter's position turns into values of the parameters it drives, and how
 * its list of targets is kept up. Most tests attach targets with Drive, set records with SetValue,
 * call ApplyToParameters and read the outcome through the adapter. Learning runs the other way,
 * with reported parameter changes building the targets. Edit records hold the host's values for
 * later targets until SyncEditRecords passes them on. The last two tests apply from other threads
 * to check the lock order and that no call is lost.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "foundation/YException.h"
#include "plugin/YPluginCustomParameterAdapters.h"
#include "plugin/YPluginLocks.h"
#include "tests/plugin/MultiParameterTestAdapter.h"

namespace
{

using Target = YAudioEffectPluginMultiParameterParameter;
using MultiParameter = YAudioEffectPluginMultiParameter;

// MapRangeValue is called directly at the modulations -1, 0 and 1. The middle needs its own check
// because a range cut off at 0 or 1 moves it.
TEST(RangeMapping, EachModeMovesTheValueInsideItsInterval)
{
    // The intervals the modes promise, at both ends and the middle of the modulation.
    struct Case
    {
        YRangeMode mode;
        double value, maxValue, range;
        bool invert;
        double atMinus1, atZero, atPlus1;
    };
    // Half of the width 0.4 on each side of 0.5 gives 0.3 to 0.7. Up only from 0.8 is cut at 1.0,
    // so its middle is 0.9 and not 1.05; down only from 0.1 is cut at 0 and has its middle at
    // 0.05. Modes outside the known ones return the value itself, inverted or not.
    const Case cases[] = {
        // The interval around 0.1 shrinks to fit: 0 to 0.2.
        {YRangeModeUpAndDown, 0.1, 0.0, 1.0, false, 0.0, 0.1, 0.2},
        {YRangeModeUpAndDown, 0.5, 0.0, 0.4, false, 0.3, 0.5, 0.7},
        {YRangeModeUpAndDown, 0.9, 0.0, 1.0, false, 0.8, 0.9, 1.0},
        // The centre moves so that the whole width fits.
        {YRangeModeFullRange, 0.1, 0.0, 0.5, false, 0.0, 0.25, 0.5},
        {YRangeModeFullRange, 0.5, 0.0, 0.5, false, 0.25, 0.5, 0.75},
        {YRangeModeFullRange, 0.9, 0.0, 0.5, false, 0.5, 0.75, 1.0},
        {YRangeModeUpOnly, 0.1, 0.0, 0.5, false, 0.1, 0.35, 0.6},
        {YRangeModeUpOnly, 0.8, 0.0, 0.5, false, 0.8, 0.9, 1.0},
        {YRangeModeDownOnly, 0.1, 0.0, 0.5, false, 0.1, 0.05, 0.0},
        {YRangeModeDownOnly, 0.8, 0.0, 0.5, false, 0.8, 0.55, 0.3},
        {YRangeModeInterval, 0.2, 0.8, 1.0, false, 0.2, 0.5, 0.8},
        {YRangeModeInterval, 0.2, 0.8, 1.0, true, 0.8, 0.5, 0.2},
        {static_cast<YRangeMode>(5), 0.3, 0.8, 1.0, false, 0.3, 0.3, 0.3},
        {static_cast<YRangeMode>(-1), 0.3, 0.8, 1.0, true, 0.3, 0.3, 0.3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "mode " << c.mode << " value " << c.value << " invert " << c.invert);
        const double got[3] = {YAudioEffectPluginToAudioPluginAdapter::MapRangeValue(
                                   -1, c.value, c.maxValue, c.range, c.mode, c.invert),
                               YAudioEffectPluginToAudioPluginAdapter::MapRangeValue(
                                   0, c.value, c.maxValue, c.range, c.mode, c.invert),
                               YAudioEffectPluginToAudioPluginAdapter::MapRangeValue(
                                   1, c.value, c.maxValue, c.range, c.mode, c.invert)};
        EXPECT_NEAR(got[0], c.atMinus1, 1e-12);
        EXPECT_NEAR(got[1], c.atZero, 1e-12);
        EXPECT_NEAR(got[2], c.atPlus1, 1e-12);
    }
}

using MultiParameters = MultiParameterAdapter;

TEST_F(MultiParameters, ANewMultiParameterHasOneDisabledTargetAndSetsNothing)
{
    MultiParameter& m = adapter.multiParameters[0];
    ASSERT_EQ(m.targets.Count(), 1);
    // The target points at parameter 0 from the start, so it is the cleared flag, not a missing
    // index, that keeps the apply below from writing there.
    EXPECT_FALSE(m.targets[0]->Enabled);
    EXPECT_EQ(m.targets[0]->parameterIndex, 0);
    const double before = adapter.GetParameter(0);
    m.valueRecord.floating.value = 0.9;
    m.ApplyToParameters(false);
    EXPECT_DOUBLE_EQ(adapter.GetParameter(0), before);
}

TEST_F(MultiParameters, NormalModeMapsThePositionThroughShapeAndRange)
{
    MultiParameter& m = adapter.multiParameters[0];
    Target& first = Drive(m, 0, a);
    first.RangeMode = YRangeModeInterval;
    SetValue(first.valueRecord, 0.2);
    SetValue(first.maxValueRecord, 0.6);
    // Target 2 lends the first one's range but inverts on its own.
    Target& second = Drive(m, 1, b);
    // With the first range borrowed, b also runs between 0.2 and 0.6, but its own Invert turns it
    // round: position 0.25 gives 0.3 for a and 0.5 for b.
    second.UseFirstRange = true;
    second.Invert = true;
    // Target 3 has a falling straight shape: the same as inverting.
    Target& third = Drive(m, 2, c);
    third.RangeMode = YRangeModeInterval;
    SetValue(third.valueRecord, 0.0);
    SetValue(third.maxValueRecord, 1.0);
    third.ShapeEnabled = true;
    // The position passes through the shape before the interval: with these end points 0.25
    // becomes 0.75, and the interval from 0 to 1 leaves it at that.
    third.Shape.Points[0]->Y = 1.0;
    third.Shape.Points[1]->Y = 0.0;
    third.CompileShape();
    // The edit records of target 2 are the host's; they reach it at the next apply.
    for (double p : {0.0, 0.25, 0.5, 1.0})
    {
        SCOPED_TRACE(p);
        SetValue(m.valueRecord, p);
        m.ApplyToParameters(false);
        EXPECT_NEAR(adapter.GetParameter(a), 0.2 + 0.4 * p, 1e-9);
        EXPECT_NEAR(adapter.GetParameter(b), 0.6 - 0.4 * p, 1e-9);
        EXPECT_NEAR(adapter.GetParameter(c), 1.0 - p, 1e-6);
    }
}

TEST_F(MultiParameters, EditRecordsReachTheirTargetsWhenChanged)
{
    MultiParameter& m = adapter.multiParameters[1];
    Drive(m, 0, a);
    Target& second = Drive(m, 1, b);
    // Written to the target directly, past the edit records. The first sync must leave it alone,
    // because only a changed edit record counts; copying them regardless would replace this 0.1.
    SetValue(second.valueRecord, 0.1);
    m.SyncEditRecords();
    EXPECT_DOUBLE_EQ(second.valueRecord.floating.value, 0.1) << "unchanged edit records stay out";
    // Index 0 of the edit records belongs to target 2, as target 1 is edited through its own
    // records. The MaxValue record is left untouched, so the sync has to decide record by record.
    SetValue(m.editValues[0], 0.3);
    SetValue(m.editRanges[0], 0.25);
    m.SyncEditRecords();
    EXPECT_DOUBLE_EQ(second.valueRecord.floating.value, 0.3);
    EXPECT_DOUBLE_EQ(second.rangeRecord.floating.value, 0.25);
    EXPECT_DOUBLE_EQ(second.maxValueRecord.floating.value, 0.5);
}

TEST_F(MultiParameters, BanksInterpolateOrTakeTheNearestBank)
{
    MultiParameter& m = adapter.multiParameters[0];
    m.Mode = YMultiParameterModeBanks;
    m.BankCount = 4;
    Target& t = Drive(m, 0, a);
    const float banks[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    std::copy(std::begin(banks), std::end(banks), t.bankValues);
    struct Case
    {
        double position;
        bool interpolate;
        double expected;
    };
    // The place among the banks is q = position * (BankCount - 1), so 0.5 gives 1.5 and 0.4 gives
    // 1.2. Position 1.0 gives 3, whose upper neighbour is bank 4, past the four in use.
    const Case cases[] = {
        {0.5, true, 0.5},     // q 1.5 between banks 1 and 2
        {0.5, false, 0.0},    // a half rounds up to bank 2
        {1.0 / 3, true, 1.0}, // exactly bank 1
        {0.4, false, 1.0},    // q 1.2: bank 1
        {1.0, true, 1.0},     // the last bank, the spare value weighs 0
        {1.0, false, 1.0},    {0.0, true, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.position << " " << c.interpolate);
        t.Interpolate = c.interpolate;
        t.bankValues[4] = 0.25f; // must not show at the top
        SetValue(m.valueRecord, c.position);
        m.ApplyToParameters(false);
        EXPECT_NEAR(adapter.GetParameter(a), c.expected, 1e-6);
    }
}

// Switch starts a ramp and picks its direction from the state it finds, so each step sets the ramp
// fields by hand and reads them right after the call.
TEST_F(MultiParameters, SwitchAndTriggerButtonsStartTurnAndSpringBack)
{
    MultiParameter& m = adapter.multiParameters[0];
    struct Step
    {
        YMultiParameterMode mode;
        double startPosition;
        bool started;
        double startDirection;
        double direction;
        double button;
    };
    const Step steps[] = {
        // From rest below the middle a switch rises and shows on.
        {YMultiParameterModeSwitch, 0.2, false, -1, +1, 1},
        // A running switch turns.
        {YMultiParameterModeSwitch, 0.6, true, +1, -1, 0},
        {YMultiParameterModeSwitch, 0.6, true, -1, +1, 1},
        // From rest at the top a switch falls.
        {YMultiParameterModeSwitch, 1.0, false, +1, -1, 0},
        // A trigger always springs back; a running rise stays a rise, a fall rises again.
        {YMultiParameterModeTrigger, 0.0, false, -1, +1, 0},
        {YMultiParameterModeTrigger, 0.4, true, +1, +1, 0},
        {YMultiParameterModeTrigger, 0.4, true, -1, +1, 0},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(testing::Message() << s.mode << " " << s.startPosition << " " << s.started);
        m.Mode = s.mode;
        m.rampPosition = s.startPosition;
        m.rampStarted = s.started;
        m.rampDirection = s.startDirection;
        // 0.5 is neither button state, so the 0 or 1 found afterwards was written by Switch.
        SetValue(m.valueRecord, 0.5);
        m.Switch();
        EXPECT_TRUE(m.rampStarted);
        EXPECT_EQ(m.rampDirection, s.direction);
        EXPECT_EQ(m.valueRecord.floating.value, s.button);
    }
}

TEST_F(MultiParameters, LearningRecordsIntervalsAndDropsUntouchedTargets)
{
    MultiParameter& m = adapter.multiParameters[0];
    Drive(m, 0, mix).Enabled = false; // a target from before, which learning does not touch
    // StartLearning(0) keeps the targets that exist, while StartLearning(1) further down clears
    // them first.
    m.StartLearning(0);
    EXPECT_TRUE(m.recording);
    // Reported changes of the plug-in reach learning through the automation road.
    adapter.SendAutomation(a, 0.3);
    // A newly learned target needs two different values to survive: the 0.3 and 0.7 of a become
    // its interval, whereas b with one report and c with the same value twice are dropped when
    // learning stops.
    adapter.SendAutomation(a, 0.7);
    adapter.SendAutomation(b, 0.4); // only once
    adapter.SendAutomation(c, 0.5);
    adapter.SendAutomation(c, 0.5); // always the same
    ASSERT_EQ(m.targets.Count(), 4);
    // While learning nothing is applied.
    SetValue(m.valueRecord, 1.0);
    m.ApplyToParameters(false);
    EXPECT_DOUBLE_EQ(adapter.GetParameter(a), 0.0);
    m.StopLearning();
    EXPECT_FALSE(m.recording);
    ASSERT_EQ(m.targets.Count(), 2);
    EXPECT_EQ(m.targets[0]->parameterIndex, mix);
    EXPECT_TRUE(m.targets[0]->Enabled) << "an untouched target stays and is enabled";
    const Target& t = *m.targets[1];
    EXPECT_EQ(t.parameterIndex, a);
    EXPECT_TRUE(t.Enabled);
    EXPECT_DOUBLE_EQ(t.valueRecord.floating.value, 0.3);
    EXPECT_DOUBLE_EQ(t.maxValueRecord.floating.value, 0.7);
    EXPECT_NEAR(t.rangeRecord.floating.value, 0.4, 1e-12);
    EXPECT_EQ(t.RangeMode, YRangeModeInterval);
    EXPECT_EQ(t.valueRecord.textCallback, &MultiParameter::ConvertTargetText);

    // Clear & learn: the first target is a placeholder that the first learned one replaces.
    m.StartLearning(1);
    EXPECT_EQ(m.targets.Count(), 1);
    adapter.SendAutomation(b, 0.1);
    adapter.SendAutomation(b, 0.5);
    m.StopLearning();
    ASSERT_EQ(m.targets.Count(), 1);
    EXPECT_EQ(m.targets[0]->parameterIndex, b);
    EXPECT_DOUBLE_EQ(m.targets[0]->maxValueRecord.floating.value, 0.5);
    // The learned target takes the place of the placeholder, so row 0 of the edit table has to
    // point at the records of the new first target.
    EXPECT_EQ(m.editTable[0][0], &m.targets[0]->valueRecord);

    // Clear & learn with nothing moved leaves one disabled target.
    m.StartLearning(1);
    m.StopLearning();
    ASSERT_EQ(m.targets.Count(), 1);
    EXPECT_FALSE(m.targets[0]->Enabled);
}

TEST_F(MultiParameters, ResolvingDropsTargetsWhoseParameterIsGone)
{
    MultiParameter& m = adapter.multiParameters[2];
    // A name that matches no parameter removes the target even though its index is still valid;
    // the name decides.
    Drive(m, 0, a).parameterName = YString("gone");
    Drive(m, 1, b);
    Drive(m, 2, c).parameterName = YString("also gone");
    // Here the name is right and the index is not, so resolving has to repair the index. The
    // target also becomes the first one as its neighbours go.
    m.targets[1]->parameterIndex = 99; // found again by its name
    m.ResolveTargets();
    ASSERT_EQ(m.targets.Count(), 1);
    EXPECT_EQ(m.targets[0]->parameterIndex, b);
    EXPECT_TRUE(m.targets[0]->Enabled);
}

TEST_F(MultiParameters, CopyingTargetsKeepsTheFirstTargetObject)
{
    MultiParameter& from = adapter.multiParameters[0];
    MultiParameter& to = adapter.multiParameters[1];
    Drive(from, 0, a).bankValues[3] = 0.9f;
    Drive(from, 1, b).Interpolate = false;
    Drive(to, 0, c);
    Drive(to, 1, c);
    Drive(to, 2, c);
    // The object of the first target has to stay, because row 0 of the edit table points at its
    // records; assigning therefore copies the content into it.
    Target* firstObject = to.targets[0];
    to.Assign(from);
    ASSERT_EQ(to.targets.Count(), 2);
    EXPECT_EQ(to.targets[0], firstObject);
    EXPECT_EQ(to.targets[0]->parameterIndex, a);
    EXPECT_FLOAT_EQ(to.targets[0]->bankValues[3], 0.9f);
    EXPECT_FALSE(to.targets[1]->Interpolate);
    // Copying must not bring the owner along: the records have to point at the multiparameter they
    // now belong to, not at the source.
    EXPECT_EQ(reinterpret_cast<MultiParameter*>(to.targets[1]->valueRecord.reserved112), &to);
}

TEST_F(MultiParameters, InsertTargetClampsThePositionAndRefreshesTheFirstRow)
{
    MultiParameter& m = adapter.multiParameters[0];
    // Driving index 2 fills the places before it too, so three targets exist and the position 10
    // is cut to the end, index 3.
    Drive(m, 2, a);
    auto* appended = new Target();
    m.InsertTarget(10, appended);
    EXPECT_EQ(m.targets[3], appended);
    auto* front = new Target();
    m.InsertTarget(-3, front);
    EXPECT_EQ(m.targets[0], front);
    // Columns 0 and 2 of a row hold the Value and Range records. After an insert at the front they
    // must no longer refer to the former first target.
    EXPECT_EQ(m.editTable[0][0], &front->valueRecord);
    EXPECT_EQ(m.editTable[0][2], &front->rangeRecord);
}

TEST_F(MultiParameters, ATargetThatIsItsOwnHostParameterDoesNotRecurse)
{
    MultiParameter& m = adapter.multiParameters[0];
    const int32_t own = Index("MultiParameter 1");
    ASSERT_GE(own, 0);
    Target& t = Drive(m, 0, own);
    // Both ends will be 0.25, so each position maps to 0.25. Applying 0.8 thus writes 0.25 into
    // the multiparameter's own position, and that write would start another apply if the busy flag
    // did not stop it.
    t.RangeMode = YRangeModeInterval;
    SetValue(t.valueRecord, 0.25);
    SetValue(t.maxValueRecord, 0.25);
    SetValue(m.valueRecord, 0.8);
    m.ApplyToParameters(false);
    EXPECT_DOUBLE_EQ(m.valueRecord.floating.value, 0.25);
    EXPECT_FALSE(m.busy);
}

TEST_F(MultiParameters, TheHostPositionAppliesTheTargetsAndTheOrderOfHostParameters)
{
    const int32_t position = Index("MultiParameter 2");
    ASSERT_GE(position, 0);
    // Position, target 1's three records and the switch time, then nine edit records.
    const char* names[] = {"MultiParameter 2",
                           "Value",
                           "MaxValue",
                           "Range",
                           "Switch time",
                           "Parameter 2 Value",
                           "Parameter 2 MaxValue",
                           "Parameter 2 Range",
                           "Parameter 3 Value",
                           "Parameter 3 MaxValue",
                           "Parameter 3 Range",
                           "Parameter 4 Value",
                           "Parameter 4 MaxValue",
                           "Parameter 4 Range"};
    std::vector<std::string> seen;
    for (int32_t i = 0; i < adapter.GetParameterCount(); ++i)
    {
        const std::string id = Ascii(adapter.GetParameterID(i));
        if (i == position || id.find("MultiParameter 2") != std::string::npos)
            seen.push_back(Ascii(adapter.GetParameterName(i)));
    }
    ASSERT_EQ(seen.size(), std::size(names));
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], names[i]) << i;
    for (const MultiParameter& m : adapter.multiParameters)
    {
        EXPECT_FALSE(m.valueRecord.HasFlag(YPluginParameterRecord::Randomizable));
        EXPECT_FALSE(m.editRanges[2].HasFlag(YPluginParameterRecord::Randomizable));
    }

    MultiParameter& m = adapter.multiParameters[1];
    Drive(m, 0, mix).RangeMode = YRangeModeInterval;
    SetValue(m.targets[0]->valueRecord, 0.0);
    SetValue(m.targets[0]->maxValueRecord, 1.0);
    adapter.SetParameter(position, 0.75, true);
    // The effect's record holds the plain value rather than the 0 to 1 position, so 0.75 arrives
    // as 75.
    EXPECT_NEAR(effect->records[3].floating.value, 75.0, 1e-9);
}

TEST_F(MultiParameters, ApplyingTakesTheProcessingLockBeforeTheGlobalLock)
{
    MultiParameter& m = adapter.multiParameters[0];
    Drive(m, 0, a).RangeMode = YRangeModeInterval;
    SetValue(m.targets[0]->valueRecord, 0.0);
    SetValue(m.targets[0]->maxValueRecord, 1.0);
    SetValue(m.valueRecord, 0.4);
    // A block runs on another thread: the editor's apply waits for it without holding the
    // global lock, which the block's ramp may want.
    std::atomic<int> stage{0};
    std::thread block(
        [&]
        {
            // The variable stage is the handshake: 1 says the block holds the processing lock, 2
            // lets it go on, 3 reports that the global lock was free and 4 that it was taken.
            YSynchronizerLocker processing(adapter.locks.ProcessingLock());
            stage = 1;
            while (stage != 2)
                std::this_thread::yield();
            YLock& global = YGlobalPluginLock();
            // Acquire(0) tries without waiting and returns 0 on success. A waiting call could hang
            // for good here, with each thread holding the lock the other wants.
            const uint32_t refused = global.Acquire(0);
            if (refused == 0)
                global.Release();
            stage = refused == 0 ? 3 : 4;
        });
    while (stage != 1)
        std::this_thread::yield();
    std::thread editor([&] { m.ApplyToParameters(false); });
    // Gives the editor thread time to reach the processing lock and wait there, which is the
    // moment when it must not hold the global lock.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    stage = 2;
    block.join();
    editor.join();
    EXPECT_EQ(stage, 3) << "the waiting apply held the global plug-in lock";
    EXPECT_NEAR(adapter.GetParameter(a), 0.4, 1e-9);
}

TEST_F(MultiParameters, AnApplyFromASecondThreadIsNotDropped)
{
    MultiParameter& m = adapter.multiParameters[0];
    Drive(m, 0, a).RangeMode = YRangeModeInterval;
    SetValue(m.targets[0]->valueRecord, 0.0);
    SetValue(m.targets[0]->maxValueRecord, 1.0);
    SetValue(m.valueRecord, 0.2);
    std::atomic<bool> release{false};
    std::atomic<bool> held{false};
    // The holder keeps the global lock so that the first apply gets stuck and is still under way
    // when the second one begins.
    std::thread holder(
        [&]
        {
            YSynchronizerLocker global(YGlobalPluginLock());
            held = true;
            while (!release)
                std::this_thread::yield();
        });
    while (!held)
        std::this_thread::yield();
    std::thread first([&] { m.ApplyToParameters(false); });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    SetValue(m.valueRecord, 0.9);
    // The busy flag is there to stop an apply that calls itself. This call comes from another
    // thread and has to wait for its turn, since returning early could lose the 0.9.
    std::thread second([&] { m.ApplyToParameters(false); });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    release = true;
    holder.join();
    first.join();
    second.join();
    EXPECT_NEAR(adapter.GetParameter(a), 0.9, 1e-9);
}

} // namespace
