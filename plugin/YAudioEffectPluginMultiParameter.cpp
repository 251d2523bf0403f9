/*
 * Drives several plug-in parameters, the targets, from one position, and learns, edits, shows and
 * stores them. Position() gives the value record or, in the switch and trigger modes, the ramp;
 * ApplyToParameters takes the processing lock and then the global plug-in lock, and ApplyOnce
 * sends each enabled target its range-mapped value or its bank value. Learning, loading and
 * copying change the target list under the global lock too. From construction on there is at least
 * one target, which much of the code relies on by using targets[0] directly.
 */
#include "plugin/YAudioEffectPluginMultiParameter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>

#include "foundation/YDebugLog.h"
#include "foundation/YException.h"
#include "foundation/YRelaxedAtomic.h"
#include "foundation/YStringConversion.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/YPluginCustomParameterAdapters.h"
#include "plugin/YPluginEditorHook.h"
#include "plugin/YPluginLocks.h"
#include "services/YXMLArchive.h"
#include "services/YXMLItem.h"

static_assert(std::endian::native == std::endian::little,
              "bank values are stored as little-endian floats");

namespace
{

constexpr int32_t MinimumBankCount = 2;
constexpr int32_t MaximumBankCount = 32;

// At least 2 banks keep count - 1, by which PositionFromText divides, above zero.
int32_t ClampBankCount(int32_t count) noexcept
{
    return std::clamp(count, MinimumBankCount, MaximumBankCount);
}

double Clamp01(double x) noexcept
{
    return x >= 0.0 ? (x <= 1.0 ? x : 1.0) : 0.0; // NaN gives 0
}

YString NumberedName(const char* first, int32_t number, const char* last)
{
    YString text = YString::FromAnsi(first);
    text.Append(YString::FromInteger(number));
    text.Append(YString::FromAnsi(last));
    return text;
}

bool IsNamed(const YXMLItem& item, const YString& name)
{
    return YStringConversion::CompareNoCase(item.GetName(), 0, name, 0, YCompareWhole) == 0;
}

YString ReadText(YXMLItem& item, const char* name)
{
    return item.GetAttribute(YString::FromAnsi(name), YString());
}

void StoreText(YXMLItem& item, bool reading, const char* name, YString& value)
{
    if (reading)
        value = ReadText(item, name);
    else if (value.IsEmpty())
        item.RemoveAttribute(YString::FromAnsi(name));
    else
        item.SetAttribute(YString::FromAnsi(name), value);
}

void StoreFlag(const YXMLArchive& archive, const char* name, bool& value, bool fallback)
{
    if (archive.IsReading())
        value = archive.ReadInt32(YString::FromAnsi(name), fallback ? 1 : 0) != 0;
    else
        archive.WriteIntegerOrRemove(YString::FromAnsi(name), value ? 1 : 0, fallback ? 1 : 0);
}

struct GlobalLock
{
    YHeldPluginLock held{YGlobalPluginLock()};
};

} // namespace

YHeldPluginLock::YHeldPluginLock(YLock& lock, bool mayWait) : m_lock(lock)
{
    // The first try does not wait, and 0 means acquired. With mayWait the constructor either ends
    // holding the lock or throws; without it the caller must ask IsHeld before touching guarded
    // data.
    m_held = m_lock.Acquire(0) == 0;
    if (m_held || !mayWait)
        return;
    if (m_lock.Acquire(YSynchronizer::Infinite) != 0)
        throw YException("Could not acquire mutex.");
    m_held = true;
}

namespace
{
thread_local int32_t t_audioThreadDepth = 0;
} // namespace

// A count instead of a flag lets scopes nest: when an inner scope ends, the count falls from 2 to
// 1 and IsActive still answers true. The destructor lowers the counter through the address taken
// here.
YAudioThreadScope::YAudioThreadScope() noexcept : m_depth(&t_audioThreadDepth)
{
    ++*m_depth;
}

YAudioThreadScope::~YAudioThreadScope()
{
    --*m_depth;
}

bool YAudioThreadScope::IsActive() noexcept
{
    return t_audioThreadDepth > 0;
}

// ---------------------------------------------------------------------------------------
// One target

YAudioEffectPluginMultiParameterParameter::YAudioEffectPluginMultiParameterParameter()
{
    YSetFloatRecord(valueRecord, "Value", 0.5);
    YSetFloatRecord(maxValueRecord, "MaxValue", 0.5);
    YSetFloatRecord(rangeRecord, "Range", 1.0);
    std::fill(std::begin(bankValues), std::end(bankValues), 0.5f);
    // The identity curve.
    Shape.AddEndPoints(0.0, 1.0);
    CompileShape();
}

// Leaves out the bank values and Interpolate, which AssignAll adds. The copied records bring along
// the source's text callback and its owner pointer, so a target that goes to another
// multiparameter needs RelinkTarget afterwards.
YAudioEffectPluginMultiParameterParameter& YAudioEffectPluginMultiParameterParameter::Assign(
    const YAudioEffectPluginMultiParameterParameter& other)
{
    if (this == &other)
        return *this;
    parameterIndex = other.parameterIndex;
    parameterName = other.parameterName;
    valueRecord = other.valueRecord;
    maxValueRecord = other.maxValueRecord;
    rangeRecord = other.rangeRecord;
    RangeMode = other.RangeMode;
    Invert = other.Invert;
    UseFirstRange = other.UseFirstRange;
    Enabled = other.Enabled;
    ShapeEnabled = other.ShapeEnabled;
    // The points are copied one by one because each list owns its own objects. The self-assignment
    // check above matters here: clearing would otherwise destroy the points to be copied.
    Shape.Points.Clear();
    for (const YEnvelope::Point* point : other.Shape.Points)
        Shape.Points.Add(new YEnvelope::Point(*point));
    Shape.MinX = other.Shape.MinX;
    Shape.MaxX = other.Shape.MaxX;
    Shape.MinY = other.Shape.MinY;
    Shape.MaxY = other.Shape.MaxY;
    Shape.DrawingMode = other.Shape.DrawingMode;
    Shape.SnapToGridX = other.Shape.SnapToGridX;
    Shape.SnapToGridY = other.Shape.SnapToGridY;
    Shape.OverrideUnitsX = other.Shape.OverrideUnitsX;
    Shape.OverrideUnitsY = other.Shape.OverrideUnitsY;
    Shape.SerializeRanges = other.Shape.SerializeRanges;
    ShapeComputer.Assign(other.ShapeComputer);
    learnedMinimum = other.learnedMinimum;
    learnedMaximum = other.learnedMaximum;
    placeholder = other.placeholder;
    valueAtAssignment = other.valueAtAssignment;
    return *this;
}

void YAudioEffectPluginMultiParameterParameter::AssignAll(
    const YAudioEffectPluginMultiParameterParameter& other)
{
    Assign(other);
    std::copy(std::begin(other.bankValues), std::end(other.bankValues), std::begin(bankValues));
    Interpolate = other.Interpolate;
}

// MapPosition evaluates the compiled ShapeComputer, so a change to Shape has no effect on the
// target's value until this runs.
void YAudioEffectPluginMultiParameterParameter::CompileShape()
{
    ShapeComputer.Compile(Shape);
}

// The shape and Invert are this target's own, while value, maximum, range and mode come from
// source, which may be the first target. For position 0.25 without a shape, x is -0.5; an interval
// from 0.2 to 0.6 then gives 0.3, and 0.5 when inverted.
double YAudioEffectPluginMultiParameterParameter::MapPosition(
    double position, const YAudioEffectPluginMultiParameterParameter& source)
{
    double x = position;
    if (ShapeEnabled)
    {
        ShapeComputer.Rewind(x);
        x = ShapeComputer.Evaluate(x);
    }
    return YMapRangeValue(2 * x - 1, YRecordValue(source.valueRecord),
                          YRecordValue(source.maxValueRecord), YRecordValue(source.rangeRecord),
                          static_cast<uint32_t>(source.RangeMode), Invert);
}

// With 4 banks, position 0.5 gives q 1.5: without interpolation the half rounds up to bank index
// 2, with it the result is the mean of indices 1 and 2. With 32 banks the top position reads index
// 32, so bankValues needs at least 33 entries.
double YAudioEffectPluginMultiParameterParameter::BankValueAt(double position,
                                                              int32_t bankCount) const noexcept
{
    const int32_t count = ClampBankCount(bankCount);
    const double q = Clamp01(position) * (count - 1);
    const double floorQ = std::floor(q);
    const int32_t nearest = static_cast<int32_t>(floorQ) + (q - floorQ >= 0.5 ? 1 : 0);
    const int32_t low = static_cast<int32_t>(q);
    const double f = q - low;
    if (!Interpolate)
        return bankValues[nearest];
    // At the top, low + 1 is the spare value after the last bank, read with weight 0.
    return (1 - f) * bankValues[low] + f * bankValues[low + 1];
}

void YAudioEffectPluginMultiParameterParameter::StoreMapping(
    YXMLItem& item, bool reading, YAudioEffectPluginMultiParameter& owner)
{
    const YXMLArchive archive{static_cast<uint8_t>(reading ? 0 : 1), &item};
    StoreFlag(archive, "ParameterEnabled", Enabled, true);
    StoreText(item, reading, "ParameterName", parameterName);
    // Without an owner plug-in the target keeps its name but gets a negative index, which
    // ApplyOnce passes over.
    if (reading)
        parameterIndex =
            owner.plugin != nullptr ? owner.plugin->FindStoredParameter(parameterName) : -1;
    YStoreDouble(archive, "Value", valueRecord.floating.value, 0.5);
    YStoreDouble(archive, "MaxValue", maxValueRecord.floating.value, 1.0);
    YStoreDouble(archive, "Range", rangeRecord.floating.value, 1.0);
    if (reading)
    {
        for (YPluginParameterRecord* record : {&valueRecord, &maxValueRecord, &rangeRecord})
        {
            record->StoreFloatValues(Clamp01(record->LoadFloatValue()));
        }
        RangeMode = static_cast<YRangeMode>(archive.ReadInt32("FullRange", 0));
    }
    else
        item.SetIntAttribute("FullRange", static_cast<int32_t>(RangeMode));
    StoreFlag(archive, "Invert", Invert, false);
    StoreFlag(archive, "UseFirstRange", UseFirstRange, false);
    YXMLItem* shape = reading ? item.FindSubItem("Shape") : item.GetOrAddSubItem("Shape");
    if (shape != nullptr)
    {
        StoreFlag(archive, "ShapeEnabled", ShapeEnabled, false);
        Shape.Serialize(YXMLArchive{archive.Direction, shape});
        if (reading)
            CompileShape();
    }
}

// The banks are stored in the banks mode alone, and their length depends on BankCount. The owner
// must therefore have loaded Mode and BankCount before its targets, as
// YAudioEffectPluginMultiParameter::Store does.
void YAudioEffectPluginMultiParameterParameter::Store(YXMLItem& item, bool reading,
                                                      YAudioEffectPluginMultiParameter& owner)
{
    StoreMapping(item, reading, owner);
    if (YRelaxedLoad(owner.Mode) != YMultiParameterModeBanks)
        return;
    const YXMLArchive archive{static_cast<uint8_t>(reading ? 0 : 1), &item};
    StoreFlag(archive, "Interpolate", Interpolate, true);
    const int32_t bytes = ClampBankCount(YRelaxedLoad(owner.BankCount)) * 4;
    if (!reading)
    {
        item.WriteHexBuffer(bankValues, bytes, false);
        return;
    }
    // The length is checked before any value is taken, so that a damaged bank leaves the
    // target as it was.
    float read[BankValueCount + 1];
    // With 4 banks the buffer has to hold exactly 16 bytes. On a load through
    // YStoreMultiParameterElements the exception makes the whole multiparameter start from Reset.
    if (item.ReadHexBuffer(read, static_cast<int32_t>(sizeof read), false) != bytes)
        throw YException("Value doesn't have correct format.");
    for (int32_t i = 0; i < bytes / 4; ++i)
        bankValues[i] = static_cast<float>(Clamp01(read[i]));
}

// ---------------------------------------------------------------------------------------
// The container

template <class Target>
YAudioEffectPluginParameterToEditContainer<Target>::YAudioEffectPluginParameterToEditContainer()
{
    // These records stand in for the targets after the first: k 0 is the second target, hence the
    // number k + 2 and table row k + 1. Row 0 is filled by InsertTarget with the first target's
    // own records. Each cache starts equal to its record, so that the first SyncEditRecords sees
    // no change.
    for (int32_t k = 0; k < EditedTargets - 1; ++k)
    {
        const int32_t number = k + 2;
        YPluginParameterRecord* records[3] = {&editValues[k], &editMaxValues[k], &editRanges[k]};
        const char* names[3] = {"Value", "MaxValue", "Range"};
        for (int32_t a = 0; a < 3; ++a)
        {
            YSetFloatRecord(*records[a], "", a == 2 ? 1.0 : 0.5);
            records[a]->name = NumberedName("Parameter ", number, " ");
            records[a]->name.Append(YString::FromAnsi(names[a]));
            editTable[k + 1][a] = records[a];
            editCaches[a][k] = a == 2 ? 1.0 : 0.5;
        }
    }
}

// Targets that exist here keep their objects and only take new settings, so pointers to them, such
// as row 0 of editTable, stay valid. Copying 1 target over 3 removes the last two. The copies
// still refer to the source's multiparameter in their text context until the caller relinks them.
template <class Target>
void YAudioEffectPluginParameterToEditContainer<Target>::CopyTargets(
    const YAudioEffectPluginParameterToEditContainer& other)
{
    if (this == &other)
        return;
    GlobalLock lock;
    if (targets.IsEmpty())
    {
        for (const Target* target : other.targets)
        {
            Target* copy = new Target();
            copy->AssignAll(*target);
            targets.Add(copy);
        }
        return;
    }
    // The first target is kept even when the other list is empty.
    while (targets.Count() > std::max(other.targets.Count(), 1))
        targets.RemoveAt(targets.Count() - 1);
    for (int32_t i = 0; i < other.targets.Count(); ++i)
    {
        if (i < targets.Count())
            targets[i]->AssignAll(*other.targets[i]);
        else
        {
            Target* copy = new Target();
            copy->AssignAll(*other.targets[i]);
            targets.Add(copy);
        }
    }
}

template class YAudioEffectPluginParameterToEditContainer<
    YAudioEffectPluginMultiParameterParameter>;

// ---------------------------------------------------------------------------------------
// The multiparameter

YAudioEffectPluginMultiParameter::YAudioEffectPluginMultiParameter()
{
    YSetOnOffRecord(enabledRecord, "Enabled");
    YSetFloatRecord(valueRecord, "Value", 0.5);
    // This has to follow YSetFloatRecord, which installs the percent text. The callback gets only
    // the record, so reserved112 carries the multiparameter's address; the address must stay valid
    // as long as the record is in use.
    valueRecord.textCallback = &ConvertValueRecordText;
    valueRecord.reserved112 = reinterpret_cast<uint64_t>(this);
    YSetFloatRecord(switchTimeRecord, "Switch time", 1.0);
    switchTimeRecord.floating.maximum = 60.0;
    switchTimeRecord.floating.scale = YPluginFloatValue::Square;
    switchTimeRecord.textCallback =
        [](YString& output, YPluginParameterRecord* record, const YString& input)
    { output = YParameterTextTime(record->floating.value, input); };
    // Reset copes with the still empty list. InsertTarget then sets up the lasting first target
    // and row 0 of editTable; switched off, it marks the multiparameter as unused for
    // YStoreMultiParameterElements.
    Reset();
    InsertTarget(0, new Target());
    targets[0]->Enabled = false;
}

YAudioEffectPluginMultiParameter::~YAudioEffectPluginMultiParameter()
{
    delete m_learnMenu;
}

// Takes ownership of the menu. Setting the current menu again does nothing, as it would otherwise
// be deleted while still in the member.
void YAudioEffectPluginMultiParameter::SetLearnMenu(YObject* menu)
{
    if (menu == m_learnMenu)
        return;
    // The old menu may still be shown: its destructor ends that showing first.
    YObject* previous = m_learnMenu;
    // The member changes before the delete, so code reached from the old menu's destructor finds
    // the new menu and not the dying one.
    m_learnMenu = menu;
    delete previous;
}

YObject* YAudioEffectPluginMultiParameter::TakeLearnMenu() noexcept
{
    YObject* menu = m_learnMenu;
    m_learnMenu = nullptr;
    return menu;
}

double YAudioEffectPluginMultiParameter::CurrentValue() const noexcept
{
    return YRecordValue(valueRecord);
}

// While the ramp runs, its direction decides: rising from 0.1 already counts as on. At rest the
// nearer end counts.
bool YAudioEffectPluginMultiParameter::ButtonState() const noexcept
{
    if (YRelaxedLoad(Mode) != YMultiParameterModeSwitch)
        return false;
    return rampStarted ? rampDirection > 0 : rampPosition >= 0.5;
}

double YAudioEffectPluginMultiParameter::Position() const noexcept
{
    const YMultiParameterMode mode = YRelaxedLoad(Mode);
    if (mode == YMultiParameterModeSwitch || mode == YMultiParameterModeTrigger)
        return rampPosition;
    return CurrentValue();
}

// The first target is switched off but never removed, because row 0 of editTable points into it.
// ShowTargetsInEditRecords comes after the removals, so that the edit records of the missing
// targets return to their defaults.
void YAudioEffectPluginMultiParameter::Reset()
{
    while (targets.Count() > 1)
        targets.RemoveAt(targets.Count() - 1);
    if (!targets.IsEmpty())
        targets[0]->Enabled = false;
    enabledRecord.StoreOnOffValue(0);
    valueRecord.StoreFloatValues(0.5);
    valueRecord.floating.defaultValue = 0.5;
    valueRecord.StoreFloatCommitted(0.5);
    switchTimeRecord.StoreFloatValues(1.0);
    switchTimeRecord.floating.defaultValue = 1.0;
    switchTimeRecord.StoreFloatCommitted(1.0);
    YRelaxedStore(Mode, YMultiParameterModeNormal);
    YRelaxedStore(ValueMode, YMultiParameterValueModePercents);
    YRelaxedStore(recording, false);
    rampStarted = false;
    rampPosition = 0.0;
    textGuard = false;
    busy = false;
    YRelaxedStore(BankCount, 4);
    Name = YString();
    ShowTargetsInEditRecords();
}

void YAudioEffectPluginMultiParameter::ApplyToParameters(bool notify)
{
    if (plugin == nullptr)
        return;
    // The processing lock before the global plug-in lock, as the audio thread takes them.
    // The audio thread never waits: a refused lock leaves the change for ApplyPending.
    const bool mayWait = !YAudioThreadScope::IsActive();
    YHeldPluginLock processing(plugin->locks.ProcessingLock(), mayWait);
    if (!processing.IsHeld())
    {
        m_deferredApply = true;
        return;
    }
    YHeldPluginLock lock(YGlobalPluginLock(), mayWait);
    if (!lock.IsHeld())
    {
        m_deferredApply = true;
        return;
    }
    m_deferredApply = false;
    // Learning and loads change it under these locks.
    if (YRelaxedLoad(recording))
        return;
    // Under the lock, busy can only be seen by a call that came back into this one on the
    // same thread: it is applied once after the running pass.
    if (busy)
    {
        // A change made by the running pass can lead back here. It is only noted, since a nested
        // pass could call itself without end.
        m_applyPending = true;
        m_pendingNotify = m_pendingNotify || notify;
        return;
    }
    busy = true;
    // Clears the three flags on every way out, exceptions included; a busy left set would block
    // all later passes.
    struct Done
    {
        YAudioEffectPluginMultiParameter& self;
        ~Done()
        {
            self.busy = false;
            self.m_applyPending = false;
            self.m_pendingNotify = false;
        }
    } done{*this};
    const double applied = Position();
    ApplyOnce(notify);
    // The second pass runs only if the position really moved during the first. Calls that come
    // back during the second pass just set flags that Done clears, so one outer call makes at most
    // two passes.
    if (m_applyPending && std::fabs(Position() - applied) >= 1e-50)
    {
        const bool pendingNotify = m_pendingNotify;
        m_applyPending = false;
        m_pendingNotify = false;
        ApplyOnce(pendingNotify);
    }
}

void YAudioEffectPluginMultiParameter::ApplyOnce(bool notify)
{
    // Read once, so that all targets of a pass get the same position even if automation moves the
    // record meanwhile.
    const double p = Position();
    if (YRelaxedLoad(Mode) == YMultiParameterModeBanks)
    {
        for (Target* target : targets)
        {
            if (target->Enabled && target->parameterIndex >= 0)
                plugin->SetParameter(target->parameterIndex,
                                     target->BankValueAt(p, YRelaxedLoad(BankCount)), false);
        }
    }
    else
    {
        // Host changes to the edit records of the targets after the first must reach the targets
        // before the mapping reads them. The first target needs no such step, because its table
        // row points at its own records.
        SyncEditRecords();
        Target& first = *targets[0];
        for (int32_t i = 0; i < targets.Count(); ++i)
        {
            Target& target = *targets[i];
            if (!target.Enabled || target.parameterIndex < 0)
                continue;
            const Target& source = i >= 1 && target.UseFirstRange ? first : target;
            plugin->SetParameter(target.parameterIndex, target.MapPosition(p, source), false);
        }
    }
    if (notify)
    {
        if (ParameterBaseCustom* host = YGetCustomAdapter(valueRecord))
            host->SendAllAutomation();
    }
}

void YAudioEffectPluginMultiParameter::Switch()
{
    // On the audio thread a busy lock skips the switch: the block's check finds the button
    // still differing next time.
    YHeldPluginLock lock(YGlobalPluginLock(), !YAudioThreadScope::IsActive());
    if (!lock.IsHeld())
        return;
    // A resting ramp leaves for the farther end: 0.3 goes up, 0.5 and 0.8 go down. During a ramp a
    // second call turns a switch round, sends a falling trigger up again and leaves a rising
    // trigger alone.
    if (!rampStarted)
    {
        rampStarted = true;
        rampDirection = rampPosition < 0.5 ? 1.0 : -1.0;
    }
    else if (YRelaxedLoad(Mode) == YMultiParameterModeSwitch)
        rampDirection = -rampDirection;
    else if (YRelaxedLoad(Mode) == YMultiParameterModeTrigger && rampDirection < 0)
        rampDirection = 1.0;
    // The record shows the button: 1 for a switch on its way up, else 0. This is what ButtonState
    // answers from now on, so record and button agree.
    const double button =
        YRelaxedLoad(Mode) == YMultiParameterModeSwitch && rampDirection > 0 ? 1.0 : 0.0;
    valueRecord.StoreFloatValues(button);
}

// Carries host changes from the edit records into the targets. The cache tells who changed: with
// record and cache at 0.5, a target that learning set to 0.8 keeps 0.8, while a host change of the
// record to 0.6 is taken over.
void YAudioEffectPluginMultiParameter::SyncEditRecords()
{
    // ApplyOnce and Store come here with the lock held by this thread, so the lock must allow
    // nested acquisition.
    GlobalLock lock;
    for (int32_t k = 1; k < EditedTargets && k < targets.Count(); ++k)
    {
        Target& target = *targets[k];
        YPluginParameterRecord* own[3] = {&target.valueRecord, &target.maxValueRecord,
                                          &target.rangeRecord};
        for (int32_t a = 0; a < 3; ++a)
        {
            const double c = YRecordValue(*editTable[k][a]);
            double& cache = editCaches[a][k - 1];
            if (std::fabs(c - cache) >= 1e-50)
            {
                cache = c;
                own[a]->StoreFloatValues(c);
            }
        }
    }
}

// The opposite direction of SyncEditRecords: the targets' values go to the edit records and the
// caches. Setting the cache too keeps the next sync from taking the new record value for a host
// change. Rows without a target get the defaults of the container's constructor.
void YAudioEffectPluginMultiParameter::ShowTargetsInEditRecords()
{
    const double defaults[3] = {0.5, 0.5, 1.0};
    for (int32_t k = 1; k < EditedTargets; ++k)
    {
        const Target* target = k < targets.Count() ? targets[k] : nullptr;
        const YPluginParameterRecord* own[3] = {};
        if (target != nullptr)
        {
            own[0] = &target->valueRecord;
            own[1] = &target->maxValueRecord;
            own[2] = &target->rangeRecord;
        }
        for (int32_t a = 0; a < 3; ++a)
        {
            const double v = own[a] != nullptr ? own[a]->LoadFloatValue() : defaults[a];
            YPluginParameterRecord& record = *editTable[k][a];
            record.StoreFloatValues(v);
            record.StoreFloatCommitted(v);
            editCaches[a][k - 1] = v;
        }
    }
}

// Items 0 and 1 start learning, and 1 also clears the targets first; other numbers are menu
// commands for OnCommand.
void YAudioEffectPluginMultiParameter::StartLearning(int32_t item)
{
    if (item != 0 && item != 1)
    {
        OnCommand(item);
        return;
    }
    CloseEditor();
    {
        GlobalLock lock;
        YRelaxedStore(recording, true);
        clearing = item == 1;
        if (clearing)
        {
            while (targets.Count() > 1)
                targets.RemoveAt(targets.Count() - 1);
        }
        for (Target* target : targets)
        {
            // -1 means nothing learned yet. Parameter values lie in 0 to 1, so the tests against
            // -0.5 tell the two apart.
            target->learnedMinimum = -1.0;
            target->learnedMaximum = -1.0;
            // When clearing, the remaining first target is only a placeholder: StopLearning gives
            // it up unless an interval was learned for it.
            target->placeholder = clearing;
        }
    }
    if (plugin != nullptr)
        plugin->UpdateMultiParameterControls();
}

// Extends the target that already drives the parameter or adds one for it, so a parameter gets no
// second target by learning. Reports of 0.3, 0.7 and 0.5 end with an interval from 0.3 to 0.7 and
// a range of 0.4.
void YAudioEffectPluginMultiParameter::LearnParameter(int32_t parameter, double value)
{
    if (!YRelaxedLoad(recording) || plugin == nullptr)
        return;
    // A change reported on the audio thread while the lock is busy is not learned.
    YHeldPluginLock lock(YGlobalPluginLock(), !YAudioThreadScope::IsActive());
    if (!lock.IsHeld())
        return;
    Target* found = nullptr;
    for (Target* target : targets)
    {
        if (target->parameterIndex == parameter)
        {
            found = target;
            break;
        }
    }
    if (found == nullptr)
    {
        found = new Target();
        found->parameterIndex = parameter;
        found->parameterName = plugin->GetParameterID(parameter);
        found->valueAtAssignment = plugin->GetParameter(parameter);
        InsertTarget(targets.Count(), found);
    }
    Target& target = *found;
    if (target.learnedMinimum < -0.5)
    {
        target.learnedMinimum = value;
        target.learnedMaximum = value;
        return;
    }
    if (std::fabs(value - target.learnedMinimum) >= 1e-50 ||
        std::fabs(value - target.learnedMaximum) >= 1e-50)
    {
        target.learnedMinimum = std::min(target.learnedMinimum, value);
        target.learnedMaximum = std::max(target.learnedMaximum, value);
        target.valueRecord.StoreFloatValue(target.learnedMinimum);
        target.maxValueRecord.StoreFloatValue(target.learnedMaximum);
        target.rangeRecord.StoreFloatValue(target.learnedMaximum - target.learnedMinimum);
        for (YPluginParameterRecord* record :
             {&target.valueRecord, &target.maxValueRecord, &target.rangeRecord})
            record->StoreFloatInterpolation(record->LoadFloatValue());
        target.RangeMode = YRangeModeInterval;
    }
}

void YAudioEffectPluginMultiParameter::StopLearning()
{
    {
        GlobalLock lock;
        YRelaxedStore(recording, false);
        int32_t i = 0;
        while (i < targets.Count())
        {
            Target& target = *targets[i];
            const bool interval = target.learnedMinimum < target.learnedMaximum - 1e-20;
            bool stays;
            // A target from before learning stays if nothing was reported for it. A target newly
            // learned from one value, say 0.3, has no interval and still equal Value and MaxValue
            // of 0.5, so it goes.
            if (target.placeholder)
                stays = interval;
            else
                stays = target.learnedMinimum < -0.5 || interval ||
                        std::fabs(target.valueRecord.LoadFloatValue() -
                                  target.maxValueRecord.LoadFloatValue()) >= 1e-50;
            // After a removal the next target has moved to position i, so i stays. RemoveTargetAt
            // answers false for a sole target that it can only switch off; i must then go on, or
            // the loop would not end.
            if (stays)
            {
                target.Enabled = true;
                ++i;
            }
            else if (!RemoveTargetAt(i))
                ++i;
        }
    }
    if (plugin != nullptr)
        plugin->UpdateMultiParameterControls();
}

// The first target's object is never deleted here, as editTable points at its records. Removing
// position 0 copies the second target into it and deletes the second instead; a sole target is
// switched off and false is returned.
bool YAudioEffectPluginMultiParameter::RemoveTargetAt(int32_t position)
{
    if (position > 0)
    {
        targets.RemoveAt(position);
        return true;
    }
    if (targets.Count() == 1)
    {
        targets[0]->Enabled = false;
        return false;
    }
    targets[0]->AssignAll(*targets[1]);
    RelinkTarget(*targets[0]);
    targets.RemoveAt(1);
    return true;
}

// Finds each target's parameter again by its identifier. With no usable match the target falls to
// parameter 0 and is removed; if it is the only one it stays there, switched off. After a removal
// the same position is looked at again, since another target may now fill it.
void YAudioEffectPluginMultiParameter::ResolveTargets()
{
    if (plugin == nullptr)
        return;
    GlobalLock lock;
    int32_t i = 0;
    while (i < targets.Count())
    {
        Target& target = *targets[i];
        int32_t found = -1;
        if (!target.parameterName.IsEmpty())
        {
            for (int32_t k = 0; k < plugin->GetParameterCount(); ++k)
            {
                if (plugin->GetParameterID(k) == target.parameterName)
                {
                    found = k;
                    break;
                }
            }
        }
        if (found >= 0 && plugin->IsParameterAvailable(found))
        {
            target.parameterIndex = found;
            ++i;
            continue;
        }
        target.parameterIndex = 0;
        target.parameterName = plugin->GetParameterID(0);
        if (!RemoveTargetAt(i))
            ++i;
    }
}

// plugin, recording and the learn menu are left as they are. CopyTargets runs first, because it
// may create the first target, whose records row 0 of editTable is then pointed at.
void YAudioEffectPluginMultiParameter::Assign(const YAudioEffectPluginMultiParameter& other)
{
    if (this == &other)
        return;
    CopyTargets(other);
    for (Target* target : targets)
        RelinkTarget(*target);
    editTable[0][0] = &targets[0]->valueRecord;
    editTable[0][1] = &targets[0]->maxValueRecord;
    editTable[0][2] = &targets[0]->rangeRecord;
    Name = other.Name;
    Group = other.Group;
    Info = other.Info;
    enabledRecord = other.enabledRecord;
    valueRecord = other.valueRecord;
    // The texts keep this multiparameter as their context.
    valueRecord.reserved112 = reinterpret_cast<uint64_t>(this);
    YRelaxedStore(ValueMode, YRelaxedLoad(other.ValueMode));
    rampStarted = other.rampStarted;
    rampPosition = other.rampPosition;
    rampDirection = other.rampDirection;
    sampleRate = other.sampleRate;
    switchTimeRecord = other.switchTimeRecord;
    index = other.index;
    textGuard = other.textGuard;
    busy = other.busy;
    YRelaxedStore(Mode, YRelaxedLoad(other.Mode));
    YRelaxedStore(BankCount, YRelaxedLoad(other.BankCount));
}

// Value and MaxValue get texts in the units of the first target's parameter; the range is a width
// and keeps the percent text.
void YAudioEffectPluginMultiParameter::RelinkTarget(Target& target)
{
    for (YPluginParameterRecord* record : {&target.valueRecord, &target.maxValueRecord})
    {
        record->textCallback = &ConvertTargetText;
        record->reserved112 = reinterpret_cast<uint64_t>(this);
    }
}

// Takes ownership of the target. The position is limited to the list, and row 0 of editTable is
// set again because an insertion at 0 changes the first target.
void YAudioEffectPluginMultiParameter::InsertTarget(int32_t position, Target* target)
{
    RelinkTarget(*target);
    const int32_t at = std::clamp(position, 0, targets.Count());
    targets.InsertAt(at, target);
    editTable[0][0] = &targets[0]->valueRecord;
    editTable[0][1] = &targets[0]->maxValueRecord;
    editTable[0][2] = &targets[0]->rangeRecord;
}

void YAudioEffectPluginMultiParameter::CloseEditor()
{
    if (plugin == nullptr || index >= static_cast<uint32_t>(plugin->MultiParameterCount))
        return;
    plugin->multiParameterEditorReferences[index] = nullptr;
    YAudioEffectPluginToAudioPluginAdapter::EditorWindow& window =
        plugin->multiParameterEditors[index];
    // Windows belong to the GUI thread; elsewhere the adapter's editor closing deletes them.
    if (window.window != nullptr && YIsGUIThread())
    {
        if (window.owned)
            delete window.window;
        window = YAudioEffectPluginToAudioPluginAdapter::EditorWindow{};
    }
}

void YAudioEffectPluginMultiParameter::OnCommand(int32_t command)
{
    if (plugin == nullptr)
        return;
    if (command == AttachControllerCommand)
    {
        try
        {
            plugin->AttachControllerToParameter(
                NumberedName("Multiparameter ", static_cast<int32_t>(index) + 1, ""));
        }
        catch (const YException& error)
        {
            YShowPluginError(plugin->editorRoot, error.GetMessage());
        }
        return;
    }
    if (command < FirstReorderCommand || command > FirstReorderCommand + 3)
        return;
    constexpr int32_t count = YAudioEffectPluginToAudioPluginAdapter::MultiParameterCount;
    const int32_t to = std::clamp(command - FirstReorderCommand, 0, count - 1);
    const int32_t from = std::clamp(static_cast<int32_t>(index), 0, count - 1);
    // The order changes by way of the stored form: all multiparameters are written to items, one
    // item moves, and all are read back. The objects and their addresses stay in place. Moving 0
    // to 2 turns A B C D into B C A D.
    YList<YXMLItem, 2> items;
    for (YAudioEffectPluginMultiParameter& multiParameter : plugin->multiParameters)
    {
        items.Add(new YXMLItem("MultiParameter"));
        multiParameter.Store(*items[items.Count() - 1], false);
    }
    YXMLItem* moved = items[from];
    items.RemoveAt(from, true);
    items.InsertAt(to, moved);
    for (int32_t k = 0; k < count; ++k)
        plugin->multiParameters[k].Store(*items[k], true);
    plugin->UpdateMultiParameterControls();
}

// ---------------------------------------------------------------------------------------
// Texts

YString YAudioEffectPluginMultiParameter::BankPositionText(double x) const
{
    // Banks are shown from 1: with 4 banks, x 0.5 gives 3 * 0.5 + 1 = 2.5, and PositionFromText
    // reverses this.
    return YString::FromDouble((ClampBankCount(YRelaxedLoad(BankCount)) - 1) * x + 1, 2);
}

double YAudioEffectPluginMultiParameter::FirstTargetValueAt(double x)
{
    if (YRelaxedLoad(Mode) == YMultiParameterModeBanks)
        return targets[0]->BankValueAt(x, YRelaxedLoad(BankCount));
    return MapFirstTarget(x);
}

YString YAudioEffectPluginMultiParameter::GetValueText()
{
    const double p = Position();
    switch (YRelaxedLoad(ValueMode))
    {
    case YMultiParameterValueModePercents:
        return YRelaxedLoad(Mode) == YMultiParameterModeBanks ? BankPositionText(p)
                                                              : YFormatPercents(p);
    case YMultiParameterValueModeByFirstParameter:
        // This is the parameter's present value in the plug-in, not the one the position would
        // give; GetValueTextAt works out the latter.
        return plugin != nullptr ? plugin->GetParameterValueName(targets[0]->parameterIndex)
                                 : YString();
    default:
        return YString();
    }
}

YString YAudioEffectPluginMultiParameter::GetValueTextAt(double x)
{
    // textGuard is set while the first parameter's text is being made. If that parameter leads
    // back to this multiparameter, the inner call answers in percents or as a bank position
    // instead of recursing.
    if (YRelaxedLoad(ValueMode) == YMultiParameterValueModePercents || textGuard ||
        (YRelaxedLoad(ValueMode) == YMultiParameterValueModeByFirstParameter && plugin == nullptr))
        return YRelaxedLoad(Mode) == YMultiParameterModeBanks ? BankPositionText(x)
                                                              : YFormatPercents(x);
    if (YRelaxedLoad(ValueMode) != YMultiParameterValueModeByFirstParameter)
        return YString();
    textGuard = true;
    struct Lower
    {
        bool& guard;
        ~Lower() { guard = false; }
    } lower{textGuard};
    m_textOwner.plugin = plugin;
    m_textOwner.parameterIndex = targets[0]->parameterIndex;
    return YParameterValueToText(m_textOwner, FirstTargetValueAt(x));
}

double YAudioEffectPluginMultiParameter::MapFirstTarget(double x)
{
    Target& first = *targets[0];
    return first.MapPosition(x, first);
}

// Halves the interval and keeps the half whose ends enclose wanted, so rising and falling mappings
// both work. For a mapping 1 - x and wanted 0.3, the first middle 0.5 gives 0.5 and the search
// moves to 0.5 to 1. The result may miss wanted, so the caller has to check it.
double YAudioEffectPluginMultiParameter::FindValueForFirstTarget(double wanted, double low,
                                                                 double high, double tolerance)
{
    auto f = [&](double x)
    { return YRelaxedLoad(Mode) == YMultiParameterModeBanks ? x : MapFirstTarget(x); };
    while (std::fabs(f(low) - wanted) > tolerance && high - 1e-20 > low)
    {
        const double mid = (low + high) / 2;
        if ((f(low) < wanted) == (wanted < f(mid)))
            high = mid;
        else
            low = mid;
    }
    return low;
}

// Answers false when the text gives no position. A true answer may still carry a position outside
// 0 to 1, so both callers clamp it.
bool YAudioEffectPluginMultiParameter::PositionFromText(const YString& text, double& position)
{
    const int32_t banks = ClampBankCount(YRelaxedLoad(BankCount));
    Target& first = *targets[0];
    if (YRelaxedLoad(Mode) == YMultiParameterModeBanks)
    {
        if (YRelaxedLoad(ValueMode) == YMultiParameterValueModePercents)
            position = (YStringConversion::ToDouble(text) - 1) / (banks - 1);
        else
        {
            const double v = plugin != nullptr
                                 ? plugin->ParseParameterValueName(first.parameterIndex, text)
                                 : 0.0;
            // Takes the first neighbouring pair that encloses v. With 4 banks starting 0.2 and
            // 0.6, v 0.5 gives f 0.75 and position 0.75 / 3 = 0.25. Equal neighbours give f 0
            // instead of a division by zero, and without a fitting pair position keeps the
            // caller's value.
            for (int32_t b = 1; b < banks; ++b)
            {
                const double a = first.bankValues[b - 1];
                const double c = first.bankValues[b];
                if (std::min(a, c) <= v + 1e-50 && v <= std::max(a, c) + 1e-50)
                {
                    const double f = std::fabs(a - c) >= 1e-50 ? (v - a) / (c - a) : 0.0;
                    position = ((b - 1) + f) / (banks - 1);
                    break;
                }
            }
        }
    }
    else if (YRelaxedLoad(ValueMode) == YMultiParameterValueModePercents)
        position = YStringConversion::ToDouble(text) * 0.01;
    else if (YRelaxedLoad(ValueMode) == YMultiParameterValueModeByFirstParameter)
    {
        if (plugin == nullptr)
            return false;
        const double v = plugin->ParseParameterValueName(first.parameterIndex, text);
        const double p = FindValueForFirstTarget(v, 0.0, 1.0, 1e-10);
        // The mapping may not reach v at all, for example 0.9 with an interval from 0.2 to 0.6;
        // the text is then refused.
        if (std::fabs(MapFirstTarget(p) - v) >= 1e-8)
            return false;
        position = p;
    }
    else
        return false;
    if (!std::isfinite(position))
        position = 0.0;
    return true;
}

void YAudioEffectPluginMultiParameter::SetValueFromText(const YString& text)
{
    double position = valueRecord.LoadFloatValue();
    if (!PositionFromText(text, position))
        return;
    valueRecord.StoreFloatValue(position);
    valueRecord.Clamp();
    // The clamped value goes to the interpolation value too, or Position() could still give the
    // old one in ApplyToParameters.
    valueRecord.StoreFloatInterpolation(valueRecord.LoadFloatValue());
    ApplyToParameters(true);
}

// Empty input asks for a text; typed input sets a value and leaves output empty. A record without
// a context goes to the percent text for both.
void YAudioEffectPluginMultiParameter::ConvertValueRecordText(YString& output,
                                                              YPluginParameterRecord* record,
                                                              const YString& input)
{
    auto* self = reinterpret_cast<YAudioEffectPluginMultiParameter*>(record->reserved112);
    if (self == nullptr)
    {
        output = YParameterTextPercents(record->floating.value, input);
        return;
    }
    if (input.IsEmpty())
    {
        output = self->GetValueTextAt(record->LoadFloatValue());
        return;
    }
    // A copy of the record asks what the text would set (a host reading a typed value back):
    // it receives the position and the multiparameter stays as it is.
    if (record != &self->valueRecord)
    {
        if (self->PositionFromText(input, record->floating.value))
            record->Clamp();
    }
    else
        self->SetValueFromText(input);
    output = YString();
}

YString YAudioEffectPluginMultiParameter::ConvertEditorValueText(const YString& input)
{
    if (input.IsEmpty())
        return GetValueText();
    SetValueFromText(input);
    return input;
}

void YAudioEffectPluginMultiParameter::ConvertTargetText(YString& output,
                                                         YPluginParameterRecord* record,
                                                         const YString& input)
{
    auto* self = reinterpret_cast<YAudioEffectPluginMultiParameter*>(record->reserved112);
    if (self == nullptr || self->plugin == nullptr || self->targets.IsEmpty())
    {
        output = YParameterTextPercents(record->floating.value, input);
        return;
    }
    // All targets speak the units of the first target's parameter, so its index is used whichever
    // target's record comes in.
    const int32_t parameter = self->targets[0]->parameterIndex;
    if (input.IsEmpty())
    {
        self->m_textOwner.plugin = self->plugin;
        self->m_textOwner.parameterIndex = parameter;
        output = YParameterValueToText(self->m_textOwner, record->LoadFloatValue());
        return;
    }
    // A first target that is itself a multiparameter comes back here: percents then.
    if (self->parseDepth > 0)
    {
        output = YParameterTextPercents(record->floating.value, input);
        return;
    }
    ++self->parseDepth;
    struct Lower
    {
        int32_t& depth;
        ~Lower() { --depth; }
    } lower{self->parseDepth};
    record->StoreFloatValue(Clamp01(self->plugin->ParseParameterValueName(parameter, input)));
    output = YString();
}

// ---------------------------------------------------------------------------------------
// Storage

void YAudioEffectPluginMultiParameter::Store(YXMLItem& item, bool reading)
{
    const YXMLArchive archive{static_cast<uint8_t>(reading ? 0 : 1), &item};
    StoreText(item, reading, "Name", Name);
    // Read once; written back on reading only, so that a save never undoes what automation
    // sets meanwhile.
    bool enabled = enabledRecord.LoadOnOffValue() != 0;
    StoreFlag(archive, "Enabled", enabled, false);
    if (reading)
        enabledRecord.StoreOnOffValue(enabled ? 1 : 0);
    StoreText(item, reading, "Group", Group);
    StoreText(item, reading, "Info", Info);
    if (reading)
    {
        YRelaxedStore(Mode, static_cast<YMultiParameterMode>(
                                YParseMultiParameterMode(ReadText(item, "Mode"))));
        YRelaxedStore(ValueMode, static_cast<YMultiParameterValueMode>(
                                     YParseMultiParameterValueMode(ReadText(item, "ValueMode"))));
    }
    else
    {
        item.SetAttribute("Mode", YGetEnumText<YMultiParameterMode>(YRelaxedLoad(Mode)));
        item.SetAttribute("ValueMode",
                          YGetEnumText<YMultiParameterValueMode>(YRelaxedLoad(ValueMode)));
    }
    YStoreDouble(archive, "SwitchTime", switchTimeRecord.floating.value, 1.0);
    if (reading)
    {
        valueRecord.StoreFloatValues(archive.ReadDouble("Value", valueRecord.LoadFloatValue()));
        switchTimeRecord.StoreFloatInterpolation(switchTimeRecord.LoadFloatValue());
    }
    else
        archive.WriteDouble("Value", valueRecord.LoadFloatValue());
    YStoreDouble(archive, "DefaultValue", valueRecord.floating.defaultValue, 0.5);
    if (YRelaxedLoad(Mode) == YMultiParameterModeBanks)
    {
        if (reading)
            YRelaxedStore(BankCount, ClampBankCount(archive.ReadInt32("BankCount", 4)));
        else
            archive.WriteIntegerOrRemove("BankCount", YRelaxedLoad(BankCount), 4);
    }

    {
        GlobalLock lock;
        if (!reading)
        {
            // Host changes of targets 2 to 4 that no apply has carried over yet are saved too.
            SyncEditRecords();
            // Elements are added without removing any, so the item must arrive without Parameter
            // elements; OnCommand and YStoreMultiParameterElements pass a new one.
            for (Target* target : targets)
                target->Store(*item.AddSubItem("Parameter"), false, *this);
        }
        else
        {
            // The targets there are keep their objects and take the loaded settings: an open
            // editor's controls stay bound to live targets; only the surplus ones go.
            int32_t loaded = 0;
            if (item.FindSubItem("Parameter") != nullptr)
            {
                for (YXMLItem* sub : item.GetSubItems())
                {
                    if (!IsNamed(*sub, "Parameter"))
                        continue;
                    // Each element is read into a separate target first, so one that throws leaves
                    // the live target of that place untouched. Reading into a new target also
                    // gives missing parts their initial state.
                    auto read = std::make_unique<Target>();
                    RelinkTarget(*read);
                    read->Store(*sub, true, *this);
                    if (loaded < targets.Count())
                        targets[loaded]->AssignAll(*read);
                    else
                        InsertTarget(targets.Count(), read.release());
                    ++loaded;
                }
                // An element was found, yet none passed the name check; going on would empty the
                // list below.
                if (loaded < 1)
                    throw YException("Index out of range.");
            }
            else
            {
                // An item without Parameter elements holds the settings of a single target itself.
                targets[0]->Store(item, true, *this);
                loaded = 1;
            }
            while (targets.Count() > loaded)
                targets.RemoveAt(targets.Count() - 1);
            for (Target* target : targets)
                RelinkTarget(*target);
            ShowTargetsInEditRecords();
        }
    }
    if (reading)
    {
        // Release ordering lets a thread that sees the new count through an acquire load also see
        // the settings stored before it.
        loads.fetch_add(1, std::memory_order_release);
        YRelaxedStore(recording, false);
        rampStarted = false;
        // No ramp survives a load; the position jumps to the end that the value stands for, so 0.7
        // gives 1.
        rampPosition = valueRecord.LoadFloatValue() >= 0.5 ? 1.0 : 0.0;
    }
}

void YStoreMultiParameterElements(YAudioEffectPluginToAudioPluginAdapter& adapter,
                                  YXMLItem& element, int32_t first, bool reading)
{
    for (int32_t i = 0; i < YAudioEffectPluginToAudioPluginAdapter::MultiParameterCount; ++i)
    {
        YAudioEffectPluginMultiParameter& multiParameter = adapter.multiParameters[i];
        const YString name = NumberedName("MultiParameter", first + i, "");
        if (reading)
        {
            YXMLItem* item = element.FindSubItem(name);
            // A damaged multiparameter starts afresh; the others still load.
            if (item == nullptr ||
                !YRunGuarded("YStoreMultiParameters", [&] { multiParameter.Store(*item, true); }))
                multiParameter.Reset();
            continue;
        }
        // Removed before the check below, so that an unused multiparameter leaves no old element.
        // Reading then finds none and resets it.
        element.RemoveSubItems(name);
        const auto& targets = multiParameter.targets;
        if (targets.IsEmpty() || (targets.Count() == 1 && !targets[0]->Enabled))
            continue;
        multiParameter.Store(*element.AddSubItem(name), false);
    }
}

void YStoreMultiParameters(YAudioEffectPluginToAudioPluginAdapter& adapter, YXMLItem& settings,
                           bool reading)
{
    YXMLItem* element = settings.GetOrAddSubItem("MultiParameters");
    YStoreMultiParameterElements(adapter, *element, 0, reading);
    // The controls are updated once, after all multiparameters are loaded.
    if (reading)
        adapter.UpdateMultiParameterControls();
}
