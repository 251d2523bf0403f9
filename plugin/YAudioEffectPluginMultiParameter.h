#pragma once

#include <atomic>
#include <cstdint>

#include "dsp/envelope/YEnvelope.h"
#include "dsp/envelope/YEnvelopeComputer.h"
#include "foundation/YEventTarget.h"
#include "foundation/YList.h"
#include "foundation/YString.h"
#include "foundation/YSynchronizer.h"
#include "plugin/YAudioEffectPluginModes.h"
#include "plugin/YPluginParameterRecord.h"
#include "values/YValueText.h"

class YAudioEffectPluginToAudioPluginAdapter;
class YAudioEffectPluginMultiParameter;
class YXMLItem;

// A pair of integers carried by the MIDI learn events: {channel, controller} or
// {channel, note}.
struct YIntegerPair
{
    int32_t x = 0;
    int32_t y = 0;
};

// Holds a lock for a scope: tried first, so that a thread that holds it already (the audio
// thread inside a block or a ramp) takes it again without a waiting call; waited for only
// when another thread has it and the scope may wait. "Could not acquire mutex." when refused.
class YHeldPluginLock
{
public:
    explicit YHeldPluginLock(YLock& lock, bool mayWait = true);
    ~YHeldPluginLock()
    {
        if (m_held)
            m_lock.Release();
    }
    YHeldPluginLock(const YHeldPluginLock&) = delete;
    YHeldPluginLock& operator=(const YHeldPluginLock&) = delete;

    bool IsHeld() const noexcept { return m_held; }

private:
    YLock& m_lock;
    bool m_held = false;
};

// Marks the calling thread as the audio thread for its lifetime (nested scopes count): there
// the multiparameters only try their locks, and an apply that meets a lock held elsewhere is
// left for ApplyPending.
class YAudioThreadScope
{
public:
    YAudioThreadScope() noexcept;
    ~YAudioThreadScope();
    YAudioThreadScope(const YAudioThreadScope&) = delete;
    YAudioThreadScope& operator=(const YAudioThreadScope&) = delete;

    static bool IsActive() noexcept;

private:
    // The thread's depth, found once for both ends of the scope.
    int32_t* m_depth;
};

// One target of a multiparameter: a host parameter of the plug-in that follows the
// multiparameter's position through its range settings and shape, or through its bank values.
class YAudioEffectPluginMultiParameterParameter
{
public:
    static constexpr int32_t BankValueCount = 33;

    YAudioEffectPluginMultiParameterParameter();
    YAudioEffectPluginMultiParameterParameter(const YAudioEffectPluginMultiParameterParameter&) =
        delete;
    YAudioEffectPluginMultiParameterParameter&
    operator=(const YAudioEffectPluginMultiParameterParameter&) = delete;

    // Everything but the bank values, Interpolate and the owner links.
    YAudioEffectPluginMultiParameterParameter&
    Assign(const YAudioEffectPluginMultiParameterParameter& other);
    // Assign, then the bank values and Interpolate.
    void AssignAll(const YAudioEffectPluginMultiParameterParameter& other);
    // Compiles the shape's evaluator from the shape.
    void CompileShape();
    // The value for the position through the shape (when enabled) and the range settings of
    // source (this target, or the first one when it lends its range); Invert is this target's.
    double MapPosition(double position, const YAudioEffectPluginMultiParameterParameter& source);
    // The bank value at the position: interpolated between neighbouring banks, or the
    // nearest bank.
    double BankValueAt(double position, int32_t bankCount) const noexcept;

    // Reads or writes one "Parameter" element; banks tells whether the owner is in Banks mode.
    void Store(YXMLItem& item, bool reading, YAudioEffectPluginMultiParameter& owner);
    // The range attributes and the shape.
    void StoreMapping(YXMLItem& item, bool reading, YAudioEffectPluginMultiParameter& owner);

    int32_t parameterIndex = 0; // negative while the stored name matches no parameter
    YString parameterName;      // the parameter's identifier
    YPluginParameterRecord valueRecord;
    YPluginParameterRecord maxValueRecord;
    YPluginParameterRecord rangeRecord;
    YRangeMode RangeMode = YRangeModeUpAndDown;
    bool Invert = false;
    bool UseFirstRange = false;
    bool Enabled = true;
    bool ShapeEnabled = false;
    YEnvelope Shape;
    YEnvelopeComputer ShapeComputer;
    double learnedMinimum = -1.0; // -1: not touched since learning started
    double learnedMaximum = -1.0;
    bool placeholder = false;
    double valueAtAssignment = 0.0;
    float bankValues[BankValueCount];
    bool Interpolate = true;
};

// The targets of a multiparameter with the host-editable records of targets 2 to 4.
template <class Target> class YAudioEffectPluginParameterToEditContainer : public YEventTarget
{
public:
    static constexpr int32_t EditedTargets = 4;

    YAudioEffectPluginParameterToEditContainer();
    ~YAudioEffectPluginParameterToEditContainer() override = default;

    // Makes this list equal to the other's; the existing target objects keep their identity.
    void CopyTargets(const YAudioEffectPluginParameterToEditContainer& other);

    // Owned; never empty after the owner's construction.
    YList<Target, 2> targets;
    // The Value, MaxValue and Range records of targets 2 to 4 (index k - 2).
    YPluginParameterRecord editValues[EditedTargets - 1];
    YPluginParameterRecord editMaxValues[EditedTargets - 1];
    YPluginParameterRecord editRanges[EditedTargets - 1];
    // Which records edit target t: {Value, MaxValue, Range}.
    YPluginParameterRecord* editTable[EditedTargets][3] = {};
    // The edit-record values last copied into targets 2 to 4: [array][k - 2].
    double editCaches[3][EditedTargets - 1];
    YAudioEffectPluginToAudioPluginAdapter* plugin = nullptr;
    bool recording = false; // read by a host's automation without a lock: relaxed accesses
    bool clearing = false;
    int32_t textDepth = 0;
    int32_t parseDepth = 0;
};

// One of the effect adapter's four multiparameters: a host parameter whose position drives
// its targets. The targets change only under the global plug-in lock; ApplyToParameters
// takes the plug-in's processing lock before it, the one order of the two locks.
class YAudioEffectPluginMultiParameter
    : public YAudioEffectPluginParameterToEditContainer<YAudioEffectPluginMultiParameterParameter>
{
public:
    using Target = YAudioEffectPluginMultiParameterParameter;

    // The commands of the multiparameter's context menu.
    static constexpr int32_t AttachControllerCommand = 10;
    static constexpr int32_t FirstReorderCommand = 20;

    YAudioEffectPluginMultiParameter();
    // Deletes a learn menu that the adapter's editor closing did not take.
    ~YAudioEffectPluginMultiParameter() override;
    YAudioEffectPluginMultiParameter(const YAudioEffectPluginMultiParameter&) = delete;
    YAudioEffectPluginMultiParameter& operator=(const YAudioEffectPluginMultiParameter&) = delete;

    // The value record's current value: its interpolation value while interpolating.
    double CurrentValue() const noexcept;
    // The state of the switch button the ramp stands for.
    bool ButtonState() const noexcept;
    // The position the targets follow: the ramp's in Switch and Trigger modes.
    double Position() const noexcept;

    // Defaults: one disabled target, position 0.5, Normal mode, 4 banks, empty name (Group
    // and Info stay).
    void Reset();
    // Drives every enabled target from the position; re-entry on the same thread (a target
    // that leads back here) is remembered and applied once after the running pass.
    void ApplyToParameters(bool notify);
    // Applies a change that met a busy lock on the audio thread; nothing when none waits. A
    // plain read first, inline: every block asks, and the exchange is a locked operation.
    void ApplyPending()
    {
        if (m_deferredApply.load(std::memory_order_relaxed) && m_deferredApply.exchange(false))
            ApplyToParameters(false);
    }
    bool HasPendingApply() const noexcept { return m_deferredApply; }
    void MarkPendingApply() noexcept { m_deferredApply = true; }
    // Starts the ramp towards the other end, or turns it.
    void Switch();
    // Copies the edit records into targets 2 to 4.
    void SyncEditRecords();
    // Sets the edit records (and their caches) to the values of targets 2 to 4; records of
    // targets that do not exist show their defaults.
    void ShowTargetsInEditRecords();
    // item 0 "Learn", 1 "Clear & Learn".
    void StartLearning(int32_t item);
    // Records a moved parameter while learning.
    void LearnParameter(int32_t index, double value);
    // Ends learning and removes the targets it did not move.
    void StopLearning();
    // Finds the targets' parameters again by their identifiers.
    void ResolveTargets();
    // Copies all settings of the other multiparameter.
    void Assign(const YAudioEffectPluginMultiParameter& other);
    // Inserts the target at the position (clamped to 0 to the count) and links its texts.
    void InsertTarget(int32_t position, Target* target);
    // Closes the multiparameter's editor window, deleting it when the adapter owns it.
    void CloseEditor();
    // The context menu's commands: attach a MIDI controller, reorder.
    void OnCommand(int32_t command);

    // The learn menu last shown for this multiparameter, owned: a GUI object, replaced (the
    // previous one deleted) on the GUI thread. The adapter's editor closing takes it and
    // deletes it there.
    YObject* GetLearnMenu() const noexcept { return m_learnMenu; }
    void SetLearnMenu(YObject* menu);
    // Hands the learn menu over to the caller (null for none).
    YObject* TakeLearnMenu() noexcept;

    YString GetValueText();
    YString GetValueTextAt(double x);
    double MapFirstTarget(double x);
    double FindValueForFirstTarget(double wanted, double low, double high, double tolerance);
    // The position a typed text asks for; false where the text changes nothing.
    bool PositionFromText(const YString& text, double& position);
    // Sets the position from a typed text and applies it.
    void SetValueFromText(const YString& text);

    // Reads or writes the multiparameter element.
    void Store(YXMLItem& item, bool reading);

    // Text callbacks: the Value record's (context: the record, whose reserved field holds
    // the multiparameter) and the targets' Value and MaxValue records' (in the first
    // target's units).
    static void ConvertValueRecordText(YString& output, YPluginParameterRecord* record,
                                       const YString& input);
    static void ConvertTargetText(YString& output, YPluginParameterRecord* record,
                                  const YString& input);
    // Text convertor of the active presets' value controls.
    YString ConvertEditorValueText(const YString& input);

    YString Name;
    YString Group;
    YString Info;
    YPluginParameterRecord enabledRecord;
    YPluginParameterRecord valueRecord;
    YMultiParameterValueMode ValueMode = YMultiParameterValueModePercents;
    bool rampStarted = false;
    // Counts the loads, so that an open editor knows to show the settings afresh.
    std::atomic<uint32_t> loads{0};
    double rampPosition = 0.0;
    double rampDirection = 1.0;
    double sampleRate = 44100.0;
    YPluginParameterRecord switchTimeRecord; // seconds
    uint32_t index = 0;
    bool textGuard = false;
    bool busy = false;
    // The modes and the bank count: loads on any thread write them while the editor's texts
    // read them, so this file's code reads and writes them with relaxed accesses.
    YMultiParameterMode Mode = YMultiParameterModeNormal;
    int32_t BankCount = 4;

private:
    // Takes the target out: the first one takes over the second's settings, or is disabled
    // when it is the only one. Under the global plug-in lock.
    bool RemoveTargetAt(int32_t position);
    void RelinkTarget(Target& target);
    void ApplyOnce(bool notify);
    // The first target's value at the position, as the texts and parsing see it.
    double FirstTargetValueAt(double x);
    YString BankPositionText(double x) const;

    bool m_applyPending = false;
    std::atomic<bool> m_deferredApply{false};
    YObject* m_learnMenu = nullptr;
    bool m_pendingNotify = false;
    YParameterTextOwner m_textOwner;
};

// The "MultiParameters" element under the settings item: each multiparameter is read in a
// guard of its own, so that a damaged one is reset and the others load.
void YStoreMultiParameters(YAudioEffectPluginToAudioPluginAdapter& adapter, YXMLItem& settings,
                           bool reading);
// The elements MultiParameter{first}... of the four multiparameters.
void YStoreMultiParameterElements(YAudioEffectPluginToAudioPluginAdapter& adapter,
                                  YXMLItem& element, int32_t first, bool reading);
