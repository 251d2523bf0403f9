/*
 * Handles incoming MIDI and sets up the controllers that map it to parameters. Each handler marks
 * the audio thread, catches up on pending multiparameters, calls the base class and then drives
 * controllers, preset steps and learning. Aftertouch, pitch bend and note velocity use special
 * controller numbers, so they share the matching with ordinary controllers. Learn pairs that meet
 * a busy event lock wait in a fixed array and go out ahead of newer ones. The remaining methods
 * attach a controller to a parameter, expose the controllers' fields to the host and assign
 * defaults.
 */
#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "foundation/YEventProcessor.h"
#include "foundation/YException.h"
#include "foundation/YStringConversion.h"
#include "foundation/YTranslate.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/YPluginCustomParameterAdapters.h"
#include "plugin/YPluginEditorHook.h"

// Incoming MIDI drives the plug-in's parameters through the MIDI controllers and note
// controllers, steps presets and is reported to the MIDI settings for learning. All of it
// runs on the thread that delivers MIDI: no lock of its own, no allocation unless a learn
// or preset-step event has a handler.

namespace
{

using Controller = YAudioEffectPluginController;

// The zone between the two thirds keeps small movements around one threshold from stepping both
// ways.
constexpr double LowerThird = 0.3333333333333333;
constexpr double UpperThird = 0.6666666666666666;
// 1 / 19980: 20 Hz to 20 kHz on a linear scale.
constexpr double LinearScale = 5.005005005005005e-05;
// The logarithm of 20. As 20 kHz is three decades above 20 Hz, subtracting this and dividing by 3
// maps that range to 0 to 1.
constexpr double Log10Of20 = 1.3010299956639813;

// Posts a learn pair for the GUI thread. A pair equal to the last one still waiting there is
// not queued again: a knob turned on and on reports one pair, however fast its messages come,
// and the window learns the same from it.
YPostOutcome PostPair(YEvent<YOnItemParams<YIntegerPair>>& event,
                      const YOnItemParams<YIntegerPair>& params)
{
    return event.TryPostUnlessWaiting(
        params.processor, params,
        [](const YOnItemParams<YIntegerPair>& waiting, const YOnItemParams<YIntegerPair>& next)
        { return waiting.item.x == next.item.x && waiting.item.y == next.item.y; });
}

} // namespace

void YAudioEffectPluginToAudioPluginAdapter::ApplyPendingMultiParameters()
{
    // OnMultiParameterHostValue leaves an apply pending when it cannot get the processing lock on
    // the audio thread. The handlers call this before they use their event, so the older position
    // is applied first and the event's own values come after it.
    for (YMultiParameter& multiParameter : multiParameters)
        multiParameter.ApplyPending();
}

void YAudioEffectPluginToAudioPluginAdapter::ApplyController(int32_t channel, int32_t controller,
                                                             double value)
{
    if (!YRelaxedLoad(controllersEnabled))
        return;
    // The loop does not stop at a match: several controllers may listen to the same number and
    // each sets its own parameter. An index of -1 marks a name that was not found and is skipped.
    for (YController& record : controllers)
    {
        if (record.Matches(channel, controller) && record.parameterIndex >= 0)
            SetParameter(record.parameterIndex, record.Map(value), false);
    }
}

void YAudioEffectPluginToAudioPluginAdapter::CheckPresetSwitchTrigger(int32_t channel,
                                                                      int32_t controller,
                                                                      double value)
{
    PresetSwitchTrigger& trigger = presetSwitchTrigger;
    // Returning here leaves previousValue alone, so messages of other channels or controllers
    // cannot fake a crossing.
    if (!trigger.IsEnabled() || !trigger.MatchesChannel(channel) ||
        trigger.GetController() != controller)
        return;
    // Only crossings of a third step: a value that stays high steps once.
    if (trigger.previousValue >= LowerThird && value < LowerThird)
        StepPreset(-1);
    else if (trigger.previousValue < UpperThird && value >= UpperThird)
        StepPreset(+1);
    // Stored after every matching message, with or without a step. From 0.2 to 0.7 steps forward
    // and on to 0.9 does nothing; back to 0.5 does nothing either, but rising to 0.7 again steps
    // once more. From 0.5 to 0.2 steps back.
    trigger.previousValue = value;
}

void YAudioEffectPluginToAudioPluginAdapter::PostDeferredLearns()
{
    int32_t posted = 0;
    // Pairs go out oldest first, and the loop ends at the first busy lock, so none overtakes
    // another.
    while (posted < deferredLearnCount)
    {
        const DeferredLearn& learn = deferredLearns[posted];
        const YOnItemParams<YIntegerPair> params = ItemRecord(learn.item);
        // A window that went meanwhile takes nothing: the pair is dropped.
        if (PostPair(*learn.event, params) == YPostOutcome::LockBusy)
            break;
        ++posted;
    }
    // What is left moves to the front in its order. With three pairs waiting and the lock busy at
    // the second, posted is 1, the last two move to places 0 and 1, and the count becomes 2.
    std::copy(deferredLearns + posted, deferredLearns + deferredLearnCount, deferredLearns);
    deferredLearnCount -= posted;
}

void YAudioEffectPluginToAudioPluginAdapter::PostLearn(YEvent<YOnItemParams<YIntegerPair>>& event,
                                                       int32_t a, int32_t b)
{
    // Called on the audio thread for every event: whether a learning window listens is read
    // without the event lock, which the GUI thread holds while it works. The lock is only
    // tried, so a busy GUI thread delays a learn but never this thread.
    if (YGetPluginEditorHook() == nullptr || !event.HasHandlers())
        return;
    PostDeferredLearns();
    const YIntegerPair item{a, b};
    // The new pair is posted directly only when none is waiting; otherwise it joins the end of the
    // array so that it does not pass older pairs.
    if (deferredLearnCount == 0)
    {
        const YOnItemParams<YIntegerPair> params = ItemRecord(item);
        if (PostPair(event, params) != YPostOutcome::LockBusy)
            return;
    }
    // Once full, later pairs are dropped: a moving controller reports itself again.
    if (deferredLearnCount < DeferredLearnCapacity)
        deferredLearns[deferredLearnCount++] = DeferredLearn{&event, item};
}

bool YAudioEffectPluginToAudioPluginAdapter::ProcessMIDIController(int32_t offset, double time,
                                                                   uint8_t channel,
                                                                   uint8_t controller, double value)
{
    // The scope lasts until the method returns. Code reached through the parameter changes below
    // asks for it: OnMultiParameterHostValue then only tries the processing lock, and
    // RefreshMultiParameterControls posts nothing.
    const YAudioThreadScope audio;
    ApplyPendingMultiParameters();
    YAudioPlugin::ProcessMIDIController(offset, time, channel, controller, value);
    // MIDI channels arrive counted from 0, while controllers, the preset trigger and learning
    // count from 1, so channel 0 is passed on as 1.
    ApplyController(channel + 1, controller, value);
    CheckPresetSwitchTrigger(channel + 1, controller, value);
    PostLearn(controllerLearnEvent, channel + 1, controller);
    return true;
}

void YAudioEffectPluginToAudioPluginAdapter::ProcessAftertouch(int32_t offset, double time,
                                                               uint8_t channel, uint8_t note,
                                                               double value)
{
    const YAudioThreadScope audio;
    ApplyPendingMultiParameters();
    // Key pressure and channel pressure alike.
    YAudioPlugin::ProcessAftertouch(offset, time, channel, note, value);
    // The note is not passed on, so pressure on any key of the channel drives the same
    // controllers.
    ApplyController(channel + 1, Controller::Aftertouch, value);
    CheckPresetSwitchTrigger(channel + 1, Controller::Aftertouch, value);
    PostLearn(controllerLearnEvent, channel + 1, Controller::Aftertouch);
}

namespace
{

// A pitch controller's value for the note with the pitch bend in semitones.
double PitchValue(const YAudioEffectPluginNoteController& record, double note)
{
    // Each 12 notes double the frequency: note 60 gives the reference itself and note 72 twice
    // that. Pitch bend makes the note fractional, which is why it is a double.
    const double f = YNoteReferenceC5 * std::pow(2.0, (note - 60) / 12);
    // At 200 Hz the linear scale gives 180 / 19980, about 0.009, and the logarithmic one (2.301 -
    // 1.301) / 3, about 0.333.
    const double y = record.Mode == YNoteControllerModeLinear ? (f - 20) * LinearScale
                                                              : (std::log10(f) - Log10Of20) / 3;
    // The two values are the ends of the range at 20 Hz and 20 kHz. If the second is the smaller
    // one, higher notes lower the parameter.
    const double v = YRecordValue(record.valueRecord);
    return v + (YRecordValue(record.maxValueRecord) - v) * y;
}

bool IsPitchMode(YNoteControllerMode mode) noexcept
{
    return mode == YNoteControllerModeLinear || mode == YNoteControllerModeLogarithmic;
}

} // namespace

void YAudioEffectPluginToAudioPluginAdapter::ProcessPitchBend(int32_t offset, double time,
                                                              uint8_t channel, double value)
{
    const YAudioThreadScope audio;
    ApplyPendingMultiParameters();
    YAudioPlugin::ProcessPitchBend(offset, time, channel, value);
    // Moves the bend from -1 to 1 onto 0 to 1, as the controllers expect. The centre becomes 0.5,
    // between the two thresholds, so a preset steps only once the bend passes a third of its way
    // up or down.
    const double u = (value + 1) / 2;
    ApplyController(channel + 1, Controller::PitchBend, u);
    CheckPresetSwitchTrigger(channel + 1, Controller::PitchBend, u);
    // Bending retunes the pitch controllers only while a note is held. It starts from lastNote,
    // the latest note that drove a pitch controller, so a bend between notes leaves the parameters
    // as they are.
    if (YRelaxedLoad(noteControllersEnabled) && heldNoteCount > 0)
    {
        for (YNoteController& record : noteControllers)
        {
            if (record.IsEnabled() && IsPitchMode(record.Mode) &&
                record.MatchesChannel(channel + 1) && record.parameterIndex >= 0)
                SetParameter(record.parameterIndex, PitchValue(record, lastNote + pitchBend),
                             false);
        }
    }
    PostLearn(controllerLearnEvent, channel + 1, Controller::PitchBend);
}

void YAudioEffectPluginToAudioPluginAdapter::ProcessNote(YMIDINoteEvent& event)
{
    const YAudioThreadScope audio;
    ApplyPendingMultiParameters();
    YAudioPlugin::ProcessNote(event);
    const int32_t channel = event.channel + 1;
    auto drivesVelocity = [&](int32_t number)
    {
        // NoteVelocity reacts to the start and the end of a note, NoteOnVelocity to the start
        // alone. Because one event can match either number, the loop below tests the records
        // itself instead of calling ApplyController.
        return number == Controller::NoteVelocity ||
               (number == Controller::NoteOnVelocity && event.on);
    };

    if (YRelaxedLoad(controllersEnabled))
    {
        for (YController& record : controllers)
        {
            if (record.IsEnabled() && record.MatchesChannel(channel) &&
                drivesVelocity(record.GetController()) && record.parameterIndex >= 0)
                SetParameter(record.parameterIndex, record.Map(event.velocity), false);
        }
    }
    // Every such note steps forward: no thresholds here.
    const PresetSwitchTrigger& trigger = presetSwitchTrigger;
    if (trigger.IsEnabled() && trigger.MatchesChannel(channel) &&
        drivesVelocity(trigger.GetController()))
        StepPreset(+1);
    PostLearn(controllerLearnEvent, channel, Controller::NoteOnVelocity);

    if (YRelaxedLoad(noteControllersEnabled))
    {
        // Notes of every channel are counted, but only while the set is enabled. A note-off whose
        // start was not counted finds 0 and leaves it there, so the count never becomes negative.
        if (event.on)
            ++heldNoteCount;
        else if (heldNoteCount > 0)
            --heldNoteCount;
        const int32_t n = event.note;
        for (YNoteController& record : noteControllers)
        {
            if (!record.IsEnabled() || !record.MatchesChannel(channel) || record.parameterIndex < 0)
                continue;
            const int32_t index = record.parameterIndex;
            const int32_t note = record.GetNote();
            const bool sameNote = n == note;
            // The stored note may be negative, and % keeps the sign in C++, so 12 is added before
            // the second remainder: -1 gives 11. Notes 49 and 61 both give 1 and count as the same
            // key in different octaves.
            const bool sameClass = n % 12 == ((note % 12) + 12) % 12;
            const double low = YRecordValue(record.valueRecord);
            const double high = YRecordValue(record.maxValueRecord);
            switch (record.Mode)
            {
            case YNoteControllerModeLinear:
            case YNoteControllerModeLogarithmic:
                // Releasing the key changes nothing, so the parameter keeps the pitch of the last
                // note. lastNote is saved for ProcessPitchBend, which repeats the calculation with
                // the new bend.
                if (event.on)
                {
                    SetParameter(index, PitchValue(record, n + pitchBend), false);
                    lastNote = static_cast<int8_t>(n);
                }
                break;
            case YNoteControllerModeOnOff:
            case YNoteControllerModeOnOffAllOctaves:
                // The parameter follows the key: the upper value while it is down, the lower one
                // on release.
                if (record.Mode == YNoteControllerModeOnOff ? sameNote : sameClass)
                    SetParameter(index, event.on ? high : low, false);
                break;
            case YNoteControllerModeSwitch:
            case YNoteControllerModeSwitchAllOctaves:
                // Each press flips the parameter and releases are ignored. The current value
                // decides the direction, so a change made elsewhere counts: with a range of 0 to
                // 1, a parameter at 0.8 goes to 0.
                if (event.on && (record.Mode == YNoteControllerModeSwitch ? sameNote : sameClass))
                    SetParameter(index, GetParameter(index) >= 0.5 ? low : high, false);
                break;
            default:
                break;
            }
        }
    }
    // Outside the test for the enabled set, so notes can be learned before any note controller is
    // in use.
    PostLearn(noteLearnEvent, channel, event.note);
}

void YAudioEffectPluginToAudioPluginAdapter::AttachControllerToParameter(YString identifier)
{
    if (!YRelaxedLoad(controllersEnabled))
    {
        // Kept as stored sessions know it: switching the set on starts with every controller
        // off.
        YRelaxedStore(controllersEnabled, true);
        for (YController& record : controllers)
            record.SetEnabled(false);
    }
    int32_t chosen = -1;
    for (int32_t i = 0; i < ControllerCount; ++i)
    {
        // A controller that already names this parameter, in any letter case, is opened with its
        // settings untouched, so a parameter does not get a second one here.
        if (YStringConversion::CompareNoCase(controllers[i].parameterName, 0, identifier, 0,
                                             YCompareWhole) == 0)
        {
            chosen = i;
            break;
        }
    }
    if (chosen < 0)
    {
        // The first disabled controller is taken and its old assignment overwritten. The exception
        // is thrown only when every controller is enabled.
        for (int32_t i = 0; i < ControllerCount; ++i)
        {
            if (!controllers[i].IsEnabled())
            {
                chosen = i;
                break;
            }
        }
        if (chosen < 0)
            throw YException(YTranslate("Sorry, all controllers are already in use."));
        YController& record = controllers[chosen];
        record.parameterName = identifier;
        // The record's own name is passed because the look-up may replace it with the identifier
        // it found. Without a match the index is -1 and the controller drives nothing.
        record.parameterIndex = FindStoredParameter(record.parameterName);
        record.valueRecord.StoreFloatValues(0.0);
        record.maxValueRecord.StoreFloatValues(1.0);
        YRelaxedStore(record.Channel, 0);
        YRelaxedStore(record.Controller, 1);
        record.invertRecord.StoreOnOffValue(0);
        record.RangeMode = YRangeModeInterval;
        record.SetEnabled(true);
    }
    YOpenControllerEditor(this, editorRoot, chosen, true);
}

void YAudioEffectPluginToAudioPluginAdapter::CreateControllerParameters()
{
    // "Controller 1 Enabled" and so on, with the caption of the set.
    auto expose =
        [this](YPluginParameterRecord& field, const char* prefix, int32_t n, const char* caption)
    {
        YString name = YString::FromAnsi(prefix);
        name.Append(YString::FromInteger(n));
        name.Append(YString::FromAnsi(" "));
        name.Append(field.name);
        // The full name goes back into the record before the adapter is made, because
        // CreateCustomParameterAdapter copies it. A second run over the same records would put the
        // prefix in front again, so this must run once per record.
        field.name = name;
        CreateCustomParameterAdapter(field, YString::FromAnsi(caption), PresetTriggerSortKey);
    };
    for (int32_t n = 1; n <= ControllerCount; ++n)
    {
        YController& record = controllers[n - 1];
        for (YPluginParameterRecord* field :
             {&record.enabledRecord, &record.valueRecord, &record.maxValueRecord,
              &record.rangeRecord, &record.invertRecord})
            expose(*field, "Controller ", n, "MIDI controllers");
    }
    auto repaint = [this](YPluginParameterRecord& field)
    {
        // The adapter is found through its record, so this can work only after expose has handled
        // the field; a record without one is skipped.
        if (ParameterBaseCustom* host = YGetCustomAdapter(field))
            host->valueCallback.AddHandler(
                this, &YAudioEffectPluginToAudioPluginAdapter::RepaintControllerEditor);
    };
    for (int32_t n = 1; n <= NoteControllerCount; ++n)
    {
        YNoteController& record = noteControllers[n - 1];
        for (YPluginParameterRecord* field :
             {&record.enabledRecord, &record.valueRecord, &record.maxValueRecord})
            expose(*field, "Note controller ", n, "MIDI note controllers");
    }
    for (YController& record : controllers)
        for (YPluginParameterRecord* field :
             {&record.enabledRecord, &record.valueRecord, &record.maxValueRecord,
              &record.rangeRecord, &record.invertRecord})
            repaint(*field);
    for (YNoteController& record : noteControllers)
        for (YPluginParameterRecord* field :
             {&record.enabledRecord, &record.valueRecord, &record.maxValueRecord})
            repaint(*field);
}

// Once the reference is null, RepaintControllerEditor no longer hands the closed window to the
// hook. The access is atomic because repaints can come from other threads.
void YAudioEffectPluginToAudioPluginAdapter::OnControllerEditorClosed(const YOnNotifyParams&)
{
    // The window itself stays owned until the next one replaces it or the editor closes.
    std::atomic_ref<YObject*>(controllerEditorReference).store(nullptr);
}

void YAudioEffectPluginToAudioPluginAdapter::RepaintControllerEditor(const YOnNotifyParams&)
{
    // The host may set a controller's parameter from any thread; the hook does only what that
    // thread may.
    YRepaintControllerEditor(std::atomic_ref<YObject*>(controllerEditorReference).load());
}

void YAudioEffectPluginToAudioPluginAdapter::AssignDefaultMultiParameterControllers()
{
    auto prepare = [this](YController& record, int32_t multiParameter)
    {
        // CreateMultiParameterParameters gives the position parameter the same text, counted from
        // 1; the two must stay alike for the look-up below to find it.
        record.parameterName = YString::FromAnsi("MultiParameter ");
        record.parameterName.Append(YString::FromInteger(multiParameter));
        record.parameterIndex = FindParameterByID(record.parameterName);
        for (auto [field, value] :
             {std::pair{&record.valueRecord, 0.0}, std::pair{&record.maxValueRecord, 1.0}})
        {
            field->StoreFloatValues(value);
        }
        record.RangeMode = YRangeModeInterval;
    };
    // Controller 0 keeps its controller number and channel.
    if (!controllers[0].IsEnabled())
        prepare(controllers[0], 1);
    // k counts controllers and m multiparameters, and only named multiparameters use up a
    // controller. If just the first and fourth have names, controller 1 gets "MultiParameter 1"
    // with number 21 and controller 2 gets "MultiParameter 4" with number 22.
    int32_t k = 1;
    for (int32_t m = 0; m < MultiParameterCount && k < ControllerCount; ++m)
    {
        if (multiParameters[m].Name.IsEmpty())
            continue;
        YController& record = controllers[k];
        // An enabled controller keeps its settings but still uses up its place, so the numbers of
        // the ones after it do not shift. The prepared ones are not switched on here.
        if (!record.IsEnabled())
        {
            prepare(record, m + 1);
            record.Controller = k + 20;
        }
        ++k;
    }
}
