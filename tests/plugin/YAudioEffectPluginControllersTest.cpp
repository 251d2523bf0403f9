/*
 * Drives a plug-in adapter with raw MIDI messages, stored XML and editor commands, and checks how
 * its controllers and note controllers move parameters. A test sets up records in the adapter's
 * arrays, sends messages into ProcessMIDIEvent and reads the result back as normalised parameter
 * values. Learn pairs and preset steps take a second path: while a window system runs they are
 * queued as events, which arrive when the test calls ProcessPendingEvents. Several tests keep the
 * global plug-in lock or the event lock held meanwhile, to show that MIDI handling leaves work for
 * later instead of waiting. The editor hook and the windows instance are global, so tests that set
 * them clear both before ending.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/YEventLock.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YException.h"
#include "plugin/YPluginEditorHook.h"
#include "plugin/YPluginLocks.h"
#include "services/YWindowsModule.h"
#include "services/YXMLItem.h"
#include "tests/dsp/YAllocationCounter.h"
#include "tests/plugin/MultiParameterTestAdapter.h"
#include "tests/plugin/TestLockHeldElsewhere.h"
#include "tests/plugin/YLockWaitCounter.h"

namespace
{

using Controller = YAudioEffectPluginController;
using NoteController = YAudioEffectPluginNoteController;

// The helpers change the adapter's own records and return references to them, so a test can go on
// adjusting a record after it is attached. The parameter indexes a, b, c and mix come from the
// base fixture.
class YAudioEffectPluginControllersTest : public MultiParameterAdapter
{
protected:
    // Controller 0 on CC 74 of any channel, as an interval from 0.2 to 0.8 onto A.
    Controller& Attach(int32_t i, int32_t number, int32_t parameter)
    {
        // The record is reused in place. Fields not set here, such as Channel and the invert
        // switch, keep what they held; an untouched Channel is 0, which matches any channel.
        Controller& record = adapter.controllers[i];
        record.parameterIndex = parameter;
        record.parameterName = adapter.GetParameterID(parameter);
        record.Controller = number;
        record.RangeMode = YRangeModeInterval;
        SetValue(record.valueRecord, 0.2);
        SetValue(record.maxValueRecord, 0.8);
        record.SetEnabled(true);
        // A record acts only while its own switch and this master switch are both on.
        adapter.controllersEnabled = true;
        return record;
    }
    NoteController& AttachNote(int32_t i, YNoteControllerMode mode, int32_t parameter)
    {
        // The span of 0 to 1 leaves the note controller's output unscaled, so a test can compare
        // the parameter with the bare pitch formula. Unlike Attach, this sets no parameterName.
        NoteController& record = adapter.noteControllers[i];
        record.parameterIndex = parameter;
        record.Mode = mode;
        SetValue(record.valueRecord, 0.0);
        SetValue(record.maxValueRecord, 1.0);
        record.SetEnabled(true);
        adapter.noteControllersEnabled = true;
        return record;
    }
    void Send(uint8_t status, uint8_t d1, uint8_t d2)
    {
        // The buffer is on the stack, so sending adds no heap allocation of its own to the test
        // that counts them. Channel pressure carries only one data byte in MIDI; its third byte
        // here is filler.
        const uint8_t message[3] = {status, d1, d2};
        adapter.ProcessMIDIEvent(0, message);
    }
};

TEST_F(YAudioEffectPluginControllersTest, ControllersPressurePitchBendAndVelocitiesDriveTheirParameters)
{
    Controller& cc = Attach(0, 74, a);
    Attach(1, Controller::Aftertouch, b);
    Attach(2, Controller::PitchBend, c);
    Attach(3, Controller::NoteVelocity, mix);
    Controller& onOnly = Attach(4, Controller::NoteOnVelocity, mix);
    // Channels count from 1, so 2 matches status 0x91. The 0x90 and 0x80 rows below are on channel
    // 1 and pass this record by.
    onOnly.Channel = 2;
    onOnly.RangeMode = YRangeModeUpOnly;
    SetValue(onOnly.valueRecord, 0.0);
    // Up-only adds range times input to the value: velocity 64 gives 0.0 + 1.0 × 63/127 ≈ 0.4961.
    // The note-velocity record on the same parameter would leave 0.2 + 0.6 × 63/127 ≈ 0.4976, so
    // the last row shows which of the two wrote last.
    SetValue(onOnly.rangeRecord, 1.0);
    struct Step
    {
        uint8_t status, d1, d2;
        int32_t parameter;
        double expected;
    };
    // The rows run in order on one adapter, and each leaves its result for the next: the row for
    // controller 75 expects 0.2 because the row before it set that. Velocity decodes as (byte − 1)
    // / 127, so byte 127 gives 126/127 and reaches about 0.795, not 0.8.
    const Step steps[] = {
        {0xB5, 74, 127, a, 0.8}, // any channel
        {0xB0, 74, 0, a, 0.2},
        {0xB0, 75, 127, a, 0.2}, // another controller
        {0xA3, 60, 127, b, 0.8}, // key pressure
        {0xD3, 0, 0, b, 0.2},    // channel pressure
        // The decoded centre of the bend is 8192 × 2 / 16383 − 1, barely above 0.
        {0xE0, 0x00, 0x40, c, 0.2 + 0.6 * (8192.0 / 16383)},
        {0xE0, 0x7F, 0x7F, c, 0.8},
        // Velocity byte 1 decodes to 0; a note-off drives only the note-velocity controller.
        {0x90, 60, 1, mix, 0.2},
        {0x80, 60, 127, mix, 0.2 + 0.6 * 126.0 / 127},
        // On channel 2 the note-on controller follows after the note-velocity one.
        {0x91, 60, 64, mix, 63.0 / 127},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(testing::Message() << std::hex << int(s.status) << " " << int(s.d1));
        Send(s.status, s.d1, s.d2);
        EXPECT_NEAR(adapter.GetParameter(s.parameter), s.expected, 1e-9);
    }
    // Inversion turns the input round inside the interval: 127 now lands on the lower end, 0.2,
    // and 0 would land on 0.8.
    cc.invertRecord.onOff.value = 1;
    Send(0xB0, 74, 127);
    EXPECT_NEAR(adapter.GetParameter(a), 0.2, 1e-12);
    // The master switch.
    adapter.controllersEnabled = false;
    // The record is still inverted, so this message would move A to 0.8 if the master switch were
    // ignored. The 127 after it would give 0.2 either way.
    Send(0xB0, 74, 0);
    EXPECT_NEAR(adapter.GetParameter(a), 0.2, 1e-12);
    Send(0xB0, 74, 127);
    EXPECT_NEAR(adapter.GetParameter(a), 0.2, 1e-12);
}

TEST_F(YAudioEffectPluginControllersTest, ThePresetTriggerStepsOnCrossingsOfAThird)
{
    adapter.presetSwitchTrigger.enabled = true;
    adapter.presetSwitchTrigger.controller = 1;
    struct Step
    {
        uint8_t status, d1, d2;
        int32_t step;
    };
    // The trigger remembers where the controller last stood, so the order of the rows matters. As
    // parts of 127, 64 is 0.50, 114 is 0.90 and 25 is 0.20: entering the upper third steps forward
    // and entering the lower third steps back. 121 and 127 follow 114 within the upper third and
    // give no step.
    const Step steps[] = {
        {0xB0, 1, 64, 0},  {0xB0, 1, 114, 1}, {0xB0, 1, 25, -1}, {0xB0, 1, 114, 1},
        {0xB0, 1, 121, 0}, {0xB0, 1, 127, 0}, {0xB0, 2, 0, 0},   {0x90, 60, 100, 0},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(testing::Message() << int(s.d1) << " " << int(s.d2));
        // Steps add up from message to message, so the sum is cleared to see each row alone.
        adapter.pendingPresetStep = 0;
        Send(s.status, s.d1, s.d2);
        EXPECT_EQ(adapter.pendingPresetStep, s.step);
    }
    // A trigger on note velocities steps forward on every note.
    adapter.presetSwitchTrigger.controller = Controller::NoteOnVelocity;
    adapter.pendingPresetStep = 0;
    Send(0x90, 60, 100);
    EXPECT_EQ(adapter.pendingPresetStep, 1);
    adapter.pendingPresetStep = 0;
    // Only the note-on counts; without this check a trigger that also stepped on release would
    // move two presets for one key press.
    Send(0x80, 60, 0);
    EXPECT_EQ(adapter.pendingPresetStep, 0);
}

TEST_F(YAudioEffectPluginControllersTest, NoteControllersFollowPitchesAndSwitches)
{
    // Note 60 is 440 × 2^(1/4) Hz.
    const double c5 = 440.0 * std::pow(2.0, 0.25);
    // Note 60 lies three semitones above 440 Hz on this scale, at about 523.25 Hz, which puts 440
    // Hz on note 57.
    const double semitone = std::pow(2.0, 1.0 / 12);
    AttachNote(0, YNoteControllerModeLogarithmic, a);
    AttachNote(1, YNoteControllerModeLinear, b);
    NoteController& toggle = AttachNote(2, YNoteControllerModeSwitch, c);
    toggle.Note = 48;
    SetValue(toggle.valueRecord, 0.1);
    SetValue(toggle.maxValueRecord, 0.9);
    NoteController& gate = AttachNote(3, YNoteControllerModeOnOffAllOctaves, mix);
    gate.Note = 50;
    SetValue(gate.valueRecord, 0.3);
    SetValue(gate.maxValueRecord, 0.6);

    Send(0x90, 60, 100);
    // The logarithmic mode spreads the three decades from 20 Hz to 20 kHz over 0 to 1:
    // log10(523.25 / 20) ≈ 1.4177, and a third of that is 0.4726. The next check pins that number
    // apart from the formula.
    EXPECT_NEAR(adapter.GetParameter(a), std::log10(c5 / 20) / 3, 1e-12);
    EXPECT_NEAR(adapter.GetParameter(a), 0.4726, 1e-4);
    // The linear mode covers the same 20 Hz to 20 kHz evenly: 503.25 / 19980 ≈ 0.0252.
    EXPECT_NEAR(adapter.GetParameter(b), (c5 - 20) / 19980, 1e-12);
    EXPECT_EQ(adapter.heldNoteCount, 1u);
    // A full bend up while the note is held is one semitone more.
    Send(0xE0, 0x7F, 0x7F);
    EXPECT_NEAR(adapter.GetParameter(a), std::log10(c5 * semitone / 20) / 3, 1e-12);
    Send(0x80, 60, 0);
    EXPECT_EQ(adapter.heldNoteCount, 0u);
    const double afterRelease = adapter.GetParameter(a);
    // The bend returns to its centre after the release. A note still counted as held would pull A
    // back down by the semitone, so an unchanged value shows that bends act only on held notes.
    Send(0xE0, 0x00, 0x40);
    EXPECT_DOUBLE_EQ(adapter.GetParameter(a), afterRelease) << "no note held";

    // Switch toggles on its note only; the all-octaves gate follows every D.
    struct Step
    {
        uint8_t status, note;
        double toggleValue, gateValue;
    };
    // 0.0 is none of the end values of the switch (0.1, 0.9) or the gate (0.3, 0.6), so a write by
    // either record shows. The gate column stays 0.0 until the first D arrives.
    adapter.SetParameter(c, 0.0, false);
    adapter.SetParameter(mix, 0.0, false);
    // The first press of 48 switches to 0.9, its release changes nothing and the second press
    // returns to 0.1. Note 60 is the same pitch class one octave up, yet the plain switch ignores
    // it. Note 74 is 50 + 24, a D two octaves up, so the gate goes to 0.6 and falls to 0.3 on
    // release.
    const Step steps[] = {
        {0x90, 48, 0.9, 0.0}, {0x80, 48, 0.9, 0.0}, {0x90, 48, 0.1, 0.0},
        {0x90, 60, 0.1, 0.0}, {0x90, 74, 0.1, 0.6}, {0x80, 74, 0.1, 0.3},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(testing::Message()
                     << std::hex << int(s.status) << std::dec << " " << int(s.note));
        Send(s.status, s.note, 90);
        EXPECT_NEAR(adapter.GetParameter(c), s.toggleValue, 1e-12);
        EXPECT_NEAR(adapter.GetParameter(mix), s.gateValue, 1e-12);
    }
    // Note 60, ignored a moment ago, is 48 + 12 and now counts, so C switches from 0.1 to 0.9.
    toggle.Mode = YNoteControllerModeSwitchAllOctaves;
    Send(0x90, 60, 90);
    EXPECT_NEAR(adapter.GetParameter(c), 0.9, 1e-12);

    // With the note controllers off, notes still reach the velocity controllers.
    adapter.noteControllersEnabled = false;
    Attach(0, Controller::NoteVelocity, b);
    Send(0x90, 48, 127);
    // Note 48 would have switched C back to 0.1, so 0.9 shows that the note controller did not
    // run.
    EXPECT_NEAR(adapter.GetParameter(c), 0.9, 1e-12);
    EXPECT_NEAR(adapter.GetParameter(b), 0.2 + 0.6 * 126.0 / 127, 1e-12);
}

TEST_F(YAudioEffectPluginControllersTest, AControllerOnAMultiParameterNeverWaitsForTheGlobalLock)
{
    // CC 20 moves multiparameter 1, whose target is A from 0 to 1.
    YAudioEffectPluginMultiParameter& m = adapter.multiParameters[0];
    Drive(m, 0, a).RangeMode = YRangeModeInterval;
    SetValue(m.targets[0]->valueRecord, 0.0);
    SetValue(m.targets[0]->maxValueRecord, 1.0);
    // A controller reaches a multiparameter through its index in the host's parameter list, just
    // as it reaches an ordinary parameter. Both stages span 0 to 1, so CC 127 arrives at A as 1.0
    // and CC 0 as 0.0.
    Controller& cc = Attach(0, 20, Index("MultiParameter 1"));
    SetValue(cc.valueRecord, 0.0);
    SetValue(cc.maxValueRecord, 1.0);
    Send(0xB0, 20, 127);
    EXPECT_NEAR(adapter.GetParameter(a), 1.0, 1e-12);

    // The lambda takes the lock, and the helper keeps it until Release() or the end of its scope.
    // A call that waited for the lock could return only after it was let go, so finding it still
    // held after Send shows that nothing waited.
    TestLockHeldElsewhere gui([] { return YSynchronizerLocker(YGlobalPluginLock()); });
    Send(0xB0, 20, 0);
    EXPECT_TRUE(gui.StillHeld()) << "the MIDI handling waited for the global plug-in lock";
    // The multiparameter's own value moves at once; only passing it on to the target is put off.
    // The pending flag records that, and A stays at its old 1.0.
    EXPECT_NEAR(m.valueRecord.floating.value, 0.0, 1e-12);
    EXPECT_TRUE(m.HasPendingApply());
    EXPECT_NEAR(adapter.GetParameter(a), 1.0, 1e-12) << "left for later";
    gui.Release();
    // The next MIDI event applies what was left.
    Send(0xB0, 21, 0);
    // No record listens to CC 21, so A moves to 0.0 through the pending apply and not through this
    // message.
    EXPECT_FALSE(m.HasPendingApply());
    EXPECT_NEAR(adapter.GetParameter(a), 0.0, 1e-12);
}

// A row of a table of MIDI messages that the test sends.
struct MIDIMessage
{
    const char* what;
    uint8_t status;
    uint8_t d1;
    uint8_t d2;
};

// Records what the plug-in asks of its editor, so a test can check which controller window was
// opened, whether it was to learn, and which error was shown.
struct LearnHook : YPluginEditorHook
{
    void InvalidateDisplay(YObject*) override {}
    void ShowError(YObject*, const YString& text) override { errors.push_back(Ascii(text)); }
    // Each call adds to the list, so its size shows whether a window opened at all and its last
    // entry which controller it was for. The learn flag and the owner keep only the latest call.
    void OpenControllerEditor(YObject* plugin, YObject*, int32_t controller, bool learn) override
    {
        opened.push_back(controller);
        learning = learn;
        owner = plugin;
    }
    std::vector<std::string> errors;
    std::vector<int32_t> opened;
    bool learning = false;
    YObject* owner = nullptr;
};

// The editor hook and a windows object, as while a window system runs, until destruction.
struct RunningWindowSystem
{
    RunningWindowSystem()
    {
        YSetPluginEditorHook(&hook);
        YWindowsInstance.store(&windows);
    }
    // The globals are cleared in reverse order here, while hook and windows still exist: members
    // are destroyed only after this body, so neither global is left pointing at a dead object.
    ~RunningWindowSystem()
    {
        YWindowsInstance.store(nullptr);
        YSetPluginEditorHook(nullptr);
    }
    LearnHook hook;
    YObject windows;
};

TEST_F(YAudioEffectPluginControllersTest, LearnNotificationsCarryChannelAndNumberWhileAWindowSystemRuns)
{
    // The empty handler is there so that the events have a recipient. The test looks at the queues
    // first and at the delivered pairs later.
    struct Listener : YEventTarget
    {
        void On(const YOnItemParams<YIntegerPair>&) {}
    } listener;
    adapter.controllerLearnEvent.AddHandler(&listener, &Listener::On);
    adapter.noteLearnEvent.AddHandler(&listener, &Listener::On);
    Send(0xB2, 7, 10);
    EXPECT_EQ(adapter.controllerLearnEvent.GetQueuedCount(), 0) << "no window system";

    LearnHook hook;
    YObject windows;
    YSetPluginEditorHook(&hook);
    YWindowsInstance.store(&windows);
    // Each pair is the channel, counted from 1, then the controller number: status 0xB2 is channel
    // 3. Sources that are not control changes use numbers above 127, so they can't clash with a
    // real controller.
    Send(0xB2, 7, 10);  // {3, 7}
    Send(0xD0, 20, 0);  // {1, 128}
    Send(0xE4, 0, 64);  // {5, 129}
    Send(0x9F, 61, 90); // {16, 131} and the note {16, 61}
    // The window system ends before the queue is processed; pairs already queued are still
    // delivered below.
    YWindowsInstance.store(nullptr);
    YSetPluginEditorHook(nullptr);
    EXPECT_EQ(adapter.controllerLearnEvent.GetQueuedCount(), 4);
    // The note-on went to both events: as a velocity controller on one and as the note itself on
    // the other.
    EXPECT_EQ(adapter.noteLearnEvent.GetQueuedCount(), 1);
    std::vector<std::pair<int32_t, int32_t>> pairs;
    struct Recorder : YEventTarget
    {
        std::vector<std::pair<int32_t, int32_t>>* out = nullptr;
        void On(const YOnItemParams<YIntegerPair>& p) { out->push_back({p.item.x, p.item.y}); }
    } recorder;
    recorder.out = &pairs;
    // The recorder joins after the messages were queued and still receives them, so what counts is
    // who is attached at delivery.
    adapter.controllerLearnEvent.AddHandler(&recorder, &Recorder::On);
    adapter.noteLearnEvent.AddHandler(&recorder, &Recorder::On);
    YEventProcessor::GetGlobal().ProcessPendingEvents();
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {3, 7}, {1, 128}, {5, 129}, {16, 131}, {16, 61}};
    EXPECT_EQ(pairs, expected);
    // Both targets are locals that die before the fixture's adapter, so they are taken off its
    // events first.
    adapter.controllerLearnEvent.DisconnectTarget(&recorder);
    adapter.noteLearnEvent.DisconnectTarget(&recorder);
    adapter.controllerLearnEvent.DisconnectTarget(&listener);
    adapter.noteLearnEvent.DisconnectTarget(&listener);
}

// With the editor open but no learning window listening, MIDI on the audio thread never waits
// for the event lock, which the GUI thread holds while it handles its events.
TEST_F(YAudioEffectPluginControllersTest, MIDINeverWaitsForTheEventLockWhileNoLearningWindowListens)
{
    LearnHook hook;
    YObject windows;
    YSetPluginEditorHook(&hook);
    YWindowsInstance.store(&windows);
    // No handler is attached to either learn event in this test, which is what sets it apart from
    // the next one.
    TestLockHeldElsewhere gui([] { return YEventLock(); });
    const MIDIMessage cases[] = {
        {"controller", 0xB2, 7, 10}, {"channel pressure", 0xD0, 20, 0},
        {"pitch bend", 0xE4, 0, 64}, {"note on", 0x9F, 61, 90},
        {"note off", 0x8F, 61, 0},   {"key pressure", 0xA1, 61, 30},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh counter for each message ties a wait to the message named in the trace.
        YLockWaitCounter waits;
        Send(c.status, c.d1, c.d2);
        EXPECT_EQ(waits.Count(), 0);
    }
    EXPECT_TRUE(gui.StillHeld());
    gui.Release();
    YWindowsInstance.store(nullptr);
    YSetPluginEditorHook(nullptr);
    EXPECT_EQ(adapter.controllerLearnEvent.GetQueuedCount(), 0);
    EXPECT_EQ(adapter.noteLearnEvent.GetQueuedCount(), 0);
}

// With a learning window listening, MIDI on the audio thread still never waits for the event
// lock the GUI thread holds: the pairs are kept and reach the window in order once it is free,
// posted by the next block or the next event.
TEST_F(YAudioEffectPluginControllersTest, LearnNotificationsNeverWaitForTheEventLockAndArriveInOrderLater)
{
    // Held by pointer so that the window system can be ended in the middle of the test with
    // reset().
    auto windowSystem = std::make_unique<RunningWindowSystem>();
    struct Recorder : YEventTarget
    {
        std::vector<std::pair<int32_t, int32_t>> pairs;
        void On(const YOnItemParams<YIntegerPair>& p) { pairs.push_back({p.item.x, p.item.y}); }
    } recorder;
    adapter.controllerLearnEvent.AddHandler(&recorder, &Recorder::On);
    adapter.noteLearnEvent.AddHandler(&recorder, &Recorder::On);
    const MIDIMessage cases[] = {
        {"controller", 0xB2, 7, 10},
        {"channel pressure", 0xD0, 20, 0},
        {"pitch bend", 0xE4, 0, 64},
        {"note on", 0x9F, 61, 90},
    };
    {
        // The lock is held for this block only. The counts after the block are read with the lock
        // free and are still 0: letting go of it posts nothing by itself.
        TestLockHeldElsewhere gui([] { return YEventLock(); });
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.what);
            YLockWaitCounter waits;
            Send(c.status, c.d1, c.d2);
            EXPECT_EQ(waits.Count(), 0);
        }
        EXPECT_TRUE(gui.StillHeld()) << "the MIDI handling waited for the event lock";
    }
    EXPECT_EQ(adapter.controllerLearnEvent.GetQueuedCount(), 0);
    EXPECT_EQ(adapter.noteLearnEvent.GetQueuedCount(), 0);

    // The start of the next block posts all that was kept: four controller pairs and one note
    // pair, the note-on having produced one of each.
    adapter.PrepareBlockProcessing(nullptr, nullptr, 64, true);
    EXPECT_EQ(adapter.controllerLearnEvent.GetQueuedCount(), 4);
    EXPECT_EQ(adapter.noteLearnEvent.GetQueuedCount(), 1);
    {
        // A second hold after the kept pairs were posted shows that keeping works again and not
        // just once.
        TestLockHeldElsewhere gui([] { return YEventLock(); });
        Send(0xB0, 1, 5); // {1, 1}, kept again
    }
    // This message finds the lock free. It must post the kept {1, 1} before its own {1, 2}, or the
    // window would see them in the wrong order.
    Send(0xB0, 2, 5); // {1, 2}, after the kept one
    // The hook and the windows instance are gone before delivery; as the expected list shows, the
    // queued pairs arrive all the same.
    windowSystem.reset();
    YEventProcessor::GetGlobal().ProcessPendingEvents();
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {3, 7}, {1, 128}, {5, 129}, {16, 131}, {16, 61}, {1, 1}, {1, 2}};
    EXPECT_EQ(recorder.pairs, expected);
    adapter.controllerLearnEvent.DisconnectTarget(&recorder);
    adapter.noteLearnEvent.DisconnectTarget(&recorder);
}

// A preset step from MIDI while a window system runs goes to the GUI thread; while the GUI
// thread holds the event lock it is left for the next idle call instead of waiting, and the
// steps left meanwhile add up: none is lost.
TEST_F(YAudioEffectPluginControllersTest, APresetStepFromMIDINeverWaitsForTheEventLock)
{
    RunningWindowSystem windowSystem;
    adapter.presetSwitchTrigger.enabled = true;
    adapter.presetSwitchTrigger.controller = 1;
    {
        TestLockHeldElsewhere gui([] { return YEventLock(); });
        // One counter spans all three messages, so a wait in any of them fails the check.
        YLockWaitCounter waits;
        // Up, to the middle and up again: two steps forward.
        for (const uint8_t value : {127, 64, 127})
            Send(0xB0, 1, value);
        EXPECT_EQ(waits.Count(), 0);
        EXPECT_TRUE(gui.StillHeld()) << "the preset step waited for the event lock";
    }
    // Each entry into the upper third adds 1, and the way back to the middle subtracts nothing.
    // The sum is kept in the adapter while no event is queued.
    EXPECT_EQ(adapter.pendingPresetStep, 2);
    EXPECT_EQ(adapter.presetStepEvent.GetQueuedCount(), 0);

    // Clearing the sum by hand leaves only the next step to see: from 127 down to 0 the controller
    // enters the lower third, which is −1.
    adapter.pendingPresetStep = 0;
    Send(0xB0, 1, 0);
    EXPECT_EQ(adapter.pendingPresetStep, -1) << "the step waits for the GUI thread";
    EXPECT_EQ(adapter.presetStepEvent.GetQueuedCount(), 1) << "posted once the lock is free";
    YEventProcessor::GetGlobal().ProcessPendingEvents();
    EXPECT_EQ(adapter.pendingPresetStep, 0) << "taken by the GUI thread";
}

// Steps from MIDI and from the preset triggers on a fresh adapter, as an audio thread makes
// them while a window system runs: nothing is allocated (the wake-up's room was made at
// set-up), one wake-up waits for them all, and the GUI thread loads their sum at once.
TEST_F(YAudioEffectPluginControllersTest, PresetStepsOnTheAudioThreadAllocateNothingAndAllReachTheGUIThread)
{
    // With four presets the expected move from index 0 by 2 ends on the third one, short of the
    // end of the list, so no limit at either end can affect the result.
    folder.Write("home/.local/share/Korvanta/Testpresets.xml",
                 "<?xml version=\"1.0\" encoding=\"utf-8\"?><Testpresets>"
                 "<preset name=\"a\"/><preset name=\"b\"/><preset name=\"c\"/>"
                 "<preset name=\"d\"/></Testpresets>");
    RunningWindowSystem windowSystem;
    adapter.presetSwitchTrigger.enabled = true;
    adapter.presetSwitchTrigger.controller = 1;
    {
        // The counter covers only work that an audio thread would do; the preset file and the
        // window system are set up before it starts.
        YThreadAllocationCounter allocations;
        // Up, down, up, down, up: +1; then the "next" trigger twice and "previous" once: +2.
        for (const uint8_t value : {114, 25, 114, 25, 114})
            Send(0xB0, 1, value);
        for (const int32_t trigger : {1, 1, 0})
        {
            // Each trigger gets one block at 1 and one back at 0, and the pair makes one step. The
            // return to 0 makes the second "next" a new press instead of one still held.
            adapter.presetTriggers[trigger].floating.value = 1.0;
            adapter.PrepareForProcessingOnce(nullptr, nullptr, 64);
            adapter.presetTriggers[trigger].floating.value = 0.0;
            adapter.PrepareForProcessingOnce(nullptr, nullptr, 64);
        }
        EXPECT_EQ(allocations.Count(), 0);
    }
    EXPECT_EQ(adapter.pendingPresetStep, 2);
    EXPECT_EQ(adapter.presetStepEvent.GetQueuedCount(), 1);
    // The audio side only adds up steps; the current preset doesn't change until the GUI side
    // handles the event.
    EXPECT_EQ(adapter.presetManager.currentPresetIndex, 0);
    YEventProcessor::GetGlobal().ProcessPendingEvents();
    EXPECT_EQ(adapter.pendingPresetStep, 0);
    // The five MIDI moves leave +1 and the triggers add 1 + 1 − 1, so a single event takes the
    // index from 0 to 2.
    EXPECT_EQ(adapter.presetManager.currentPresetIndex, 2);
}

TEST_F(YAudioEffectPluginControllersTest, AttachingAControllerReusesOrTakesTheFirstFreeOne)
{
    LearnHook hook;
    YObject windows;
    YSetPluginEditorHook(&hook);
    YWindowsInstance.store(&windows);
    const YString idA = adapter.GetParameterID(a);
    const YString idB = adapter.GetParameterID(b);

    // With the set off, every controller is switched off first (as stored sessions expect),
    // then the first one is assigned and is the only one on.
    for (Controller& record : adapter.controllers)
        record.SetEnabled(true);
    // A name that isn't A's ID must not be taken for an existing assignment.
    adapter.controllers[5].parameterName = YString("x");
    adapter.controllersEnabled = false;
    adapter.AttachControllerToParameter(idA);
    EXPECT_TRUE(adapter.controllersEnabled);
    EXPECT_EQ(adapter.controllers[0].parameterIndex, a);
    EXPECT_TRUE(adapter.controllers[0].IsEnabled());
    EXPECT_EQ(adapter.controllers[0].RangeMode, YRangeModeInterval);
    EXPECT_EQ(adapter.controllers[0].maxValueRecord.floating.value, 1.0);
    for (int32_t i = 1; i < 32; ++i)
        EXPECT_FALSE(adapter.controllers[i].IsEnabled()) << i;
    EXPECT_EQ(hook.opened, std::vector<int32_t>{0});
    EXPECT_TRUE(hook.learning);

    // The same parameter again, in other case: the window opens on the controller it has.
    std::string lower = Ascii(idA);
    for (char& ch : lower)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // Makes sure that the ID holds a capital letter; otherwise the lower-case copy would be the
    // same text and the search across case would go untested.
    ASSERT_NE(lower, Ascii(idA));
    adapter.AttachControllerToParameter(YString::FromAnsi(lower.c_str()));
    EXPECT_EQ(hook.opened.back(), 0);
    // Controller 1 is still off, so no second controller was taken for the same parameter.
    EXPECT_FALSE(adapter.controllers[1].IsEnabled());
    adapter.AttachControllerToParameter(idB);
    EXPECT_EQ(hook.opened.back(), 1);
    EXPECT_EQ(adapter.controllers[1].parameterIndex, b);

    // Set off again with B attached: it is found, stays off, and the window opens on it.
    adapter.controllersEnabled = false;
    adapter.AttachControllerToParameter(idB);
    EXPECT_EQ(hook.opened.back(), 1);
    EXPECT_FALSE(adapter.controllers[1].IsEnabled());

    // All in use: the multiparameter's command shows the error, no window opens.
    for (Controller& record : adapter.controllers)
        record.SetEnabled(true);
    // Neither way to get a controller is left: none is attached to this multiparameter and none is
    // free. The count is kept so that a window opened by mistake would show.
    const size_t opened = hook.opened.size();
    adapter.multiParameters[2].OnCommand(YAudioEffectPluginMultiParameter::AttachControllerCommand);
    EXPECT_EQ(hook.errors, std::vector<std::string>{"Sorry, all controllers are already in use."});
    EXPECT_EQ(hook.opened.size(), opened);
    // With a free one the command names the multiparameter's host parameter.
    adapter.controllers[9].SetEnabled(false);
    adapter.multiParameters[2].OnCommand(YAudioEffectPluginMultiParameter::AttachControllerCommand);
    EXPECT_EQ(hook.opened.back(), 9);
    // The array counts from 0 and the host names from 1, so multiParameters[2] is "MultiParameter
    // 3".
    EXPECT_EQ(adapter.controllers[9].parameterIndex, Index("MultiParameter 3"));
    YWindowsInstance.store(nullptr);
    YSetPluginEditorHook(nullptr);
}

TEST_F(YAudioEffectPluginControllersTest, FreeControllersArePreparedForTheNamedMultiParameters)
{
    // Named: 1, 3 and 4. Controller 2 is in use and keeps its assignment; it still takes its
    // turn, so multiparameter 4 goes to controller 3.
    adapter.multiParameters[0].Name = YString("Drive");
    adapter.multiParameters[2].Name = YString("Tone");
    adapter.multiParameters[3].Name = YString("Air");
    Controller& used = Attach(2, 7, b);
    // Controller 0 is free but already has settings, to show which survive: its number 64 and
    // channel 3 stay, while the maximum of 0.5 and the up-only mode are replaced by 1.0 and the
    // interval mode.
    adapter.controllers[0].Controller = 64;
    adapter.controllers[0].Channel = 3;
    SetValue(adapter.controllers[0].maxValueRecord, 0.5);
    adapter.controllers[0].RangeMode = YRangeModeUpOnly;

    adapter.AssignDefaultMultiParameterControllers();

    struct Case
    {
        int32_t record;
        const char* parameter;
        int32_t controller;
        int32_t channel;
    };
    // Controllers 0 and 1 both end on multiparameter 1. The next named one, 3, falls on controller
    // 2, which is in use, and so gets none; 4 goes to controller 3. The numbers 21 and 23 are 20
    // plus the index of the record.
    const Case cases[] = {
        {0, "MultiParameter 1", 64, 3}, // its controller number and channel stay
        {1, "MultiParameter 1", 21, 0},
        {3, "MultiParameter 4", 23, 0},
    };
    for (const Case& c : cases)
    {
        const Controller& record = adapter.controllers[c.record];
        EXPECT_EQ(Ascii(record.parameterName), c.parameter) << c.record;
        EXPECT_EQ(record.parameterIndex, Index(c.parameter)) << c.record;
        // Equality alone would also hold if both sides were the same negative index, which a
        // record has when its parameter isn't found.
        EXPECT_GE(record.parameterIndex, 0) << c.record;
        EXPECT_EQ(record.Controller, c.controller) << c.record;
        EXPECT_EQ(record.Channel, c.channel) << c.record;
        EXPECT_EQ(record.valueRecord.floating.value, 0.0) << c.record;
        EXPECT_EQ(record.maxValueRecord.floating.value, 1.0) << c.record;
        EXPECT_EQ(record.RangeMode, YRangeModeInterval) << c.record;
        // The controllers are only prepared: each has a target but does nothing until it is
        // switched on.
        EXPECT_FALSE(record.IsEnabled()) << c.record;
    }
    EXPECT_EQ(used.parameterIndex, b);
    EXPECT_EQ(used.Controller, 7);
    EXPECT_TRUE(used.IsEnabled());
    // Controller 3 took the last named multiparameter, so the one after it is left untouched.
    EXPECT_TRUE(adapter.controllers[4].parameterName.IsEmpty());
}

TEST_F(YAudioEffectPluginControllersTest, StoredControllersRoundTripAndAreClampedOnReading)
{
    Controller& cc = Attach(3, 74, a);
    cc.Channel = 16;
    cc.RangeMode = YRangeModeDownOnly;
    // A maximum of 0 equals the default on reading, so this value has to survive the round trip
    // without being written.
    SetValue(cc.maxValueRecord, 0.0);
    cc.invertRecord.onOff.value = 1;
    NoteController& note = AttachNote(7, YNoteControllerModeSwitch, b);
    // AttachNote sets only the index, so the name is given here for the stored element.
    note.parameterName = adapter.GetParameterID(b);
    note.Note = 61;
    note.Channel = 3;
    YXMLItem settings("settings");
    // The last argument picks the direction: false writes the records into the element, true reads
    // them back from it.
    YStoreControllers(adapter, settings, false);
    YXMLItem* controllers = settings.FindSubItem("Controllers");
    ASSERT_NE(controllers, nullptr);
    ASSERT_EQ(controllers->GetSubItemCount(), 1) << "disabled controllers are left out";
    YXMLItem& written = *controllers->FindSubItem("Controller3");
    EXPECT_FALSE(written.HasAttribute("MaxValue")) << "0 is the stored default";
    EXPECT_EQ(Ascii(written.GetAttribute("FullRange", "")), "3");
    EXPECT_EQ(Ascii(settings.FindSubItem("NoteControllers")
                        ->FindSubItem("NoteController7")
                        ->GetAttribute("Mode", "")),
              "Switch");

    // Read into a changed set: elements that are missing disable their records.
    adapter.controllers[0].SetEnabled(true);
    // These fields are moved away from their stored values so that the checks after the read can
    // pass only if the read restores them.
    cc.SetEnabled(false);
    cc.Channel = 0;
    note.Mode = YNoteControllerModeLinear;
    YStoreControllers(adapter, settings, true);
    EXPECT_FALSE(adapter.controllers[0].IsEnabled());
    EXPECT_TRUE(cc.IsEnabled());
    EXPECT_EQ(cc.parameterIndex, a);
    EXPECT_EQ(cc.Channel, 16);
    EXPECT_EQ(cc.Controller, 74);
    EXPECT_EQ(cc.RangeMode, YRangeModeDownOnly);
    EXPECT_EQ(cc.maxValueRecord.floating.value, 0.0);
    EXPECT_EQ(cc.invertRecord.onOff.value, 1);
    EXPECT_EQ(note.Mode, YNoteControllerModeSwitch);
    EXPECT_EQ(note.Note, 61);
    EXPECT_EQ(note.Channel, 3);
    EXPECT_EQ(note.parameterIndex, b);

    // Older and damaged elements.
    struct Case
    {
        const char* attribute;
        const char* value;
        int32_t channel, number, rangeMode;
        double maxValue;
    };
    // Each element carries only Enabled and one odd attribute, so the other columns show the
    // defaults: channel 0, controller 1, up-only and a maximum of 0. Numbers out of range go to
    // the nearest limit, such as 99 to channel 16 and 500 to controller 131, and an unknown range
    // mode reads as the interval.
    const Case cases[] = {
        {"Channel", "99", 16, 1, YRangeModeUpOnly, 0.0},
        {"Channel", "-4", 0, 1, YRangeModeUpOnly, 0.0},
        {"Controller", "500", 0, 131, YRangeModeUpOnly, 0.0},
        {"FullRange", "9", 0, 1, YRangeModeInterval, 0.0},
        {"MaxValue", "7", 0, 1, YRangeModeUpOnly, 1.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attribute);
        YXMLItem element("Controller0");
        element.SetAttribute("Enabled", "1");
        element.SetAttribute(YString::FromAnsi(c.attribute), YString::FromAnsi(c.value));
        // A new record for each row keeps the values of one row from passing for the defaults of
        // the next.
        Controller record;
        record.Store(element, true, adapter);
        EXPECT_TRUE(record.IsEnabled());
        EXPECT_EQ(record.Channel, c.channel);
        EXPECT_EQ(record.Controller, c.number);
        EXPECT_EQ(record.RangeMode, c.rangeMode);
        EXPECT_EQ(record.maxValueRecord.floating.value, c.maxValue);
        EXPECT_LT(record.parameterIndex, 0) << "no such parameter";
    }
    struct NoteCase
    {
        const char* mode;
        const char* logarithmic;
        const char* noteText;
        YNoteControllerMode expected;
        int32_t noteNumber;
    };
    // A null entry leaves the attribute out. When Logarithmic is present it wins over Mode, so
    // "Switch" with "0" reads as linear. With neither of them the mode is logarithmic, while an
    // unknown mode text gives linear. Notes are limited to 0 to 127, so "300" becomes 127 and "-1"
    // becomes 0.
    const NoteCase noteCases[] = {
        {"Switch", "0", "48", YNoteControllerModeLinear, 48},
        {"Switch", nullptr, "300", YNoteControllerModeSwitch, 127},
        {"on/off (ALL octaves)", nullptr, "-1", YNoteControllerModeOnOffAllOctaves, 0},
        {nullptr, nullptr, "60", YNoteControllerModeLogarithmic, 60},
        {"nonsense", nullptr, "60", YNoteControllerModeLinear, 60},
    };
    for (const NoteCase& c : noteCases)
    {
        SCOPED_TRACE(c.noteText);
        YXMLItem element("NoteController0");
        if (c.mode != nullptr)
            element.SetAttribute("Mode", YString::FromAnsi(c.mode));
        if (c.logarithmic != nullptr)
            element.SetAttribute("Logarithmic", YString::FromAnsi(c.logarithmic));
        element.SetAttribute("Note", YString::FromAnsi(c.noteText));
        element.SetAttribute("MaxValue", "3");
        NoteController record;
        record.Store(element, true, adapter);
        EXPECT_EQ(record.Mode, c.expected);
        EXPECT_EQ(record.Note, c.noteNumber);
        EXPECT_EQ(record.maxValueRecord.floating.value, 1.0);
    }
}

TEST_F(YAudioEffectPluginControllersTest, TheHostSeesEveryControllerSettingByName)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < adapter.GetParameterCount(); ++i)
    {
        const std::string name = Ascii(adapter.GetParameterName(i));
        // Both tests ask whether the name starts with the prefix, which leaves out parameters that
        // merely contain the word.
        if (name.rfind("Controller ", 0) == 0 || name.rfind("Note controller ", 0) == 0)
            names.push_back(name);
    }
    // 32 controllers with 5 settings each make 160 names, and 32 note controllers with 3 each make
    // 96. Controller 32 therefore ends at 31 × 5 + 4 = 159, and the last note controller at 160 +
    // 31 × 3 + 2 = 255.
    ASSERT_EQ(names.size(), 256u);
    EXPECT_EQ(names[0], "Controller 1 Enabled");
    EXPECT_EQ(names[4], "Controller 1 Invert");
    EXPECT_EQ(names[159], "Controller 32 Invert");
    EXPECT_EQ(names[160], "Note controller 1 Enabled");
    EXPECT_EQ(names[255], "Note controller 32 MaxValue");
    // The host switches a controller through its parameter.
    adapter.SetParameter(Index("Controller 2 Enabled"), 1.0, false);
    EXPECT_TRUE(adapter.controllers[1].IsEnabled());
}

TEST_F(YAudioEffectPluginControllersTest, TheSettingsWindowsFieldsShowAndParseInTheTargetsUnits)
{
    Controller& cc = Attach(0, 1, a);
    // The field is passed by reference and works both ways: an empty text only shows its value in
    // the target's units, while any other text is parsed and changes it.
    double field = 0.25;
    EXPECT_EQ(Ascii(cc.ValueFieldText(field, YString())),
              Ascii(adapter.GetParameterValueNameFrom01(a, 0.25)));
    EXPECT_EQ(Ascii(cc.ValueFieldText(field, YString("7"))), "7");
    EXPECT_EQ(field, 1.0) << "limited to the normalised range";
    NoteController& note = AttachNote(0, YNoteControllerModeLinear, mix);
    // Typed numbers are in the target's own units: 25 on mix is stored as 0.25 and shown as 25
    // again.
    EXPECT_EQ(Ascii(note.ValueFieldText(field, YString("25"))), "25");
    EXPECT_NEAR(field, 0.25, 1e-12);
}

} // namespace
