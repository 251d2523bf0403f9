/*
 * Answers a host's numbered requests for an effect whose state is a block of typed parameter
 * records. Dispatch routes each request to a method; many of these are empty or answer -1 here,
 * for an effect to override. Saving writes records as XML attributes, and loading reads the same
 * names back, then runs SettingsLoaded, UpdateProcessing and CommitParameterValues in that order.
 * Randomizing draws new values from a process-wide sequence. Blocks may run on the audio thread
 * meanwhile, so a new value is worked out and limited first and then stored once.
 */
#include "plugin/YPlugin.h"

#include <algorithm>
#include <cmath>

#include "foundation/YProcessRandomStates.h"
#include "foundation/YRelaxedAtomic.h"
#include "foundation/YStringCompare.h"
#include "foundation/YStringConversion.h"
#include "plugin/YPluginParameterGroup.h"
#include "presets/model/YPluginPresetManager.h"
#include "services/YXMLItem.h"

namespace
{

constexpr double FullAmountTolerance = 1e-50;

// One draw of the process-wide sequence: x >> 16 of the new state. Its 15-bit result gives
// the unit value; the on/off bit and the group choice read the draw itself.
uint32_t Draw()
{
    return YProcessRandomStates::NextState() >> 16;
}

// Both ends can occur: a draw of 0x7FFF gives exactly 1. Code that scales the result to an index
// must therefore cap it.
double Unit(uint32_t draw)
{
    return static_cast<double>(draw & 0x7FFF) / 32767.0;
}

bool IsFull(double amount)
{
    return std::fabs(amount - 1) < FullAmountTolerance;
}

bool ReachesOnOff(double amount)
{
    return amount + FullAmountTolerance >= 0.5;
}

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2, where std::round would give -3.
double RoundHalfUp(double v)
{
    double whole = std::floor(v);
    return v - whole >= 0.5 ? whole + 1 : whole;
}

// NaN fails both comparisons and comes back unchanged, so this is no filter for it; Dispatch
// rejects such an amount before it calls Randomize.
template <typename T> T Limit(T value, T low, T high)
{
    return value < low ? low : (value > high ? high : value);
}

double Shape(double t, uint32_t scale)
{
    if (scale == YPluginFloatValue::Square)
        return t * t;
    if (scale == YPluginFloatValue::FourthPower)
        return t * t * t * t;
    return t;
}

// Undoes Shape for positions from 0 to 1; the roots need a position that is not negative.
double Unshape(double t, uint32_t scale)
{
    if (scale == YPluginFloatValue::Square)
        return std::sqrt(t);
    if (scale == YPluginFloatValue::FourthPower)
        return std::sqrt(std::sqrt(t));
    return t;
}

// A full amount ignores the old value. A smaller one moves it by at most that amount along the
// unshaped position. With range 0 to 100, Square, value 25, amount 0.2 and u = 0.75, the position
// is 0.25, unshaped 0.5, moved by 0.1 to 0.6, and shaped again 0.36, so the new value is 36.
void RandomizeFloat(YPluginFloatValue& v, uint32_t flags, double amount)
{
    double u = Unit(Draw());
    double range = v.maximum - v.minimum;
    double t;
    if (IsFull(amount))
        t = Shape(u, v.scale);
    else
    {
        // A position outside the range (or an empty range) would turn the square roots into NaN.
        t = range != 0 ? Limit((YRelaxedLoad(v.value) - v.minimum) / range, 0.0, 1.0) : 0.0;
        t = Unshape(t, v.scale);
        t += u * 2 * amount - amount;
        t = Shape(Limit(t, 0.0, 1.0), v.scale);
    }
    // Rounding comes before the limit because it can leave the range: with a maximum of 9.6, 9.5
    // rounds to 10 and is brought back to 9.6.
    double value = v.minimum + range * t;
    if ((flags & YPluginParameterRecord::RoundRandomValues) != 0)
        value = RoundHalfUp(value);
    // Blocks read the value on the audio thread meanwhile.
    value = Limit(value, v.minimum, v.maximum);
    YRelaxedStore(v.value, value);
    // Randomize does not call CommitParameterValues, so the committed copy is brought in line
    // here.
    YRelaxedStore(v.committedValue, value);
}

void RandomizeInteger(YPluginIntegerValue& v, double amount)
{
    double u = Unit(Draw());
    // Computed in double, since the difference of two int32_t limits can overflow.
    double range = static_cast<double>(v.maximum) - v.minimum;
    double value;
    if (IsFull(amount))
        value = v.minimum + RoundHalfUp(u * range);
    else
    {
        // The step lies between -d and +d. With range 0 to 10 and amount 0.2, d is 2, and u = 0.75
        // moves a value of 5 to 6.
        double d = range * amount;
        value = YRelaxedLoad(v.value) + RoundHalfUp(u * 2 * d - d);
    }
    // Limited while still a double: converting one outside the int32_t range would be undefined.
    YRelaxedStore(v.value, static_cast<int32_t>(Limit<double>(value, v.minimum, v.maximum)));
}

void RandomizeEnumeration(YPluginEnumerationValue& v, double amount)
{
    uint32_t draw = Draw();
    double index;
    // Cutting gives the items equal shares: of 4 items, a unit value of 0.6 gives index 2. A unit
    // value of 1 gives 4, which the last step lowers to 3.
    if (IsFull(amount))
        index = std::trunc(Unit(draw) * v.itemCount);
    else
    {
        double d = v.itemCount * amount;
        index = YRelaxedLoad(v.valueIndex) + RoundHalfUp(Unit(draw) * 2 * d - d);
    }
    double last = static_cast<double>(v.itemCount) - 1;
    // The order of the two limits matters for an empty list: last is then -1, and the outer max
    // still yields 0.
    YRelaxedStore(v.valueIndex, static_cast<int32_t>(std::max(0.0, std::min(index, last))));
}

int8_t RandomBit()
{
    return static_cast<int8_t>(Draw() & 1);
}

// An absent table, an index outside it or a null entry gives an empty string, so callers may pass
// any index.
YString ItemName(const YPluginEnumerationValue& v, int32_t index)
{
    if (v.items == nullptr || index < 0 || index >= v.itemCount || v.items[index] == nullptr)
        return YString();
    return YString::FromAnsi(v.items[index]);
}

bool IsStrippedCharacter(char16_t c)
{
    return c <= 0x20 || (c >= u'0' && c <= u'9');
}

// The fallback goes in as text, so a missing attribute yields it through the same parsing. The
// 64-bit result lets callers limit it before they narrow it.
int64_t ReadInteger(YXMLItem& node, const YString& name, int64_t fallback)
{
    return YStringConversion::StringToInteger(
        node.GetAttribute(name, YString::FromInteger(fallback)), 10);
}

// The records a group covers: from the first index up to the next group switch after it.
int32_t GroupEnd(const YPluginParameterBlock& block, int32_t first)
{
    // Starting one past first keeps that record in the group even when it is a switch itself. With
    // switches at 0 and 5 among 8 records, first 0 ends at 5 and first 5 ends at 8.
    int32_t end = first + 1;
    while (end < block.recordCount &&
           block.records[end].GetType() != YPluginParameterType::GroupSwitch)
        ++end;
    return end;
}

} // namespace

YPlugin::~YPlugin()
{
    delete parameters.ownQueueState.ownedObject;
    parameters.ownQueueState.ownedObject = nullptr;
    parameters.dynamicRecords.FreeStorage();
    parameters.dynamicGroups.FreeStorage();
    lock = &effectLock;
}

// Requests 1, 2, 3 and 13 leave the block alone; the other known ones read it, so it must not be
// null for them. An unknown request answers -1.
int64_t YPlugin::Dispatch(int64_t request, YPluginRequestBlock* block)
{
    switch (request)
    {
    case 0:
        return reinterpret_cast<int64_t>(
            SetHost(block->GetPointer<void>(0),
                    reinterpret_cast<YPluginInterfaceFunction>(block->entries[1].value)));
    case 1:
        // The object is gone once this returns, so nothing after it may touch a member.
        return DeleteThis();
    case 2:
        // The block stays owned by the plug-in: the address holds until request 1.
        return reinterpret_cast<int64_t>(&parameters);
    case 3:
        OnLoaded();
        return 0;
    case 4:
    {
        int32_t index = block->GetInteger(0);
        // The host writes the record through its pointer before it tells: a value beyond the
        // range, or one that is no number, is limited before the effect reads, saves or shows it.
        if (IsRecordIndex(index))
            parameters.records[index].Clamp();
        ParameterChanged(index);
        // An index outside the records still reaches ParameterChanged and updates in any case; a
        // valid one updates only if its record carries the flag.
        if (!IsRecordIndex(index) ||
            parameters.records[index].HasFlag(YPluginParameterRecord::NeedsProcessingUpdate))
            UpdateProcessing();
        return 0;
    }
    case 5:
        CreateEditorContents(block->GetPointer<void>(0));
        return 0;
    case 6:
        DestroyEditorContents(block->GetPointer<void>(0));
        return 0;
    case 11:
        return SaveSettings(block->GetPointer<YXMLItem>(0)) ? 1 : 0;
    case 12:
        return LoadSettings(block->GetPointer<YXMLItem>(0)) ? 1 : 0;
    case 13:
        HandleRequest13();
        return 0;
    case 14:
        return HandleRequest14(block->entries[0].value);
    case 15:
    {
        // The amount comes as a pointer from an outside caller: none means no request, and
        // neither does an amount that is no number, which would become every record's value.
        const double* amount = block->GetPointer<const double>(0);
        return amount != nullptr && std::isfinite(*amount) ? Randomize(*amount) : -1;
    }
    case 20:
        return HandleExtendedRequest(block->entries[0].value, block->entries[1].value);
    default:
        return -1;
    }
}

int64_t YPlugin::DeleteThis()
{
    {
        // Waits for a running Process to finish.
        YSynchronizerLocker wait(lock);
    }
    // The inner scope has already released the lock. Were it still held, the locker would unlock
    // it after the effect, and effectLock with it, had been destroyed. The effect must have been
    // created with new.
    delete this;
    return 0;
}

bool YPlugin::IsRecordIndex(int32_t index) const noexcept
{
    return index >= 0 && index < parameters.recordCount;
}

void* YPlugin::SetHost(void* context, YPluginInterfaceFunction callback)
{
    host.instance = context;
    host.interfaceFunction = callback;
    return this;
}

void YPlugin::OnLoaded()
{
}

// Only Float records are copied. It runs last after a load, so that changes made by SettingsLoaded
// or UpdateProcessing are included.
void YPlugin::CommitParameterValues()
{
    for (int32_t i = 0; i < parameters.recordCount; ++i)
    {
        YPluginParameterRecord& record = parameters.records[i];
        if (record.GetType() == YPluginParameterType::Float)
            record.StoreFloatCommitted(record.LoadFloatValue());
    }
}

void YPlugin::ParameterChanged(int32_t)
{
}

void YPlugin::UpdateProcessing()
{
}

void YPlugin::CreateEditorContents(void*)
{
}

void YPlugin::DestroyEditorContents(void*)
{
}

bool YPlugin::SaveSettings(YXMLItem* node)
{
    if (node == nullptr)
        return false;
    for (int32_t i = 0; i < parameters.recordCount; ++i)
        SaveParameter(*node, parameters.records[i], false);
    // StoreExtraSettings serves both directions: the first field is 1 when saving and 0 when
    // loading.
    YPluginStoreContext context{1, node};
    StoreExtraSettings(context);
    return true;
}

// An attribute that is missing resets its record to the default, or to empty for text, rather than
// keeping the old value. The exception is a group switch without a target, which is left alone.
bool YPlugin::LoadSettings(YXMLItem* node)
{
    if (node == nullptr)
        return false;
    for (int32_t i = 0; i < parameters.recordCount; ++i)
        LoadParameter(*node, parameters.records[i], false);
    {
        // Keeps extra settings from changing while the lock's other holders, such as a running
        // Process, work. It is released before UpdateProcessing, so an override that takes the
        // lock does not find it held here.
        YSynchronizerLocker locked(lock);
        YPluginStoreContext context{0, node};
        StoreExtraSettings(context);
    }
    SettingsLoaded();
    UpdateProcessing();
    CommitParameterValues();
    return true;
}

void YPlugin::StoreExtraSettings(YPluginStoreContext&)
{
}

// Names are stripped of trailing digits, so settings saved from one group can be loaded into a
// sibling: keys Gain1 and Gain2 both become parameterGain. Within a group, keys must differ in
// more than those digits, or they share one attribute.
void YPlugin::SaveParameterGroup(int32_t firstIndex, YXMLItem* node)
{
    if (node == nullptr || !IsRecordIndex(firstIndex))
        return;
    for (int32_t i = firstIndex, end = GroupEnd(parameters, firstIndex); i < end; ++i)
        SaveParameter(*node, parameters.records[i], true);
}

// A null node or an invalid index loads nothing, yet the update and the call to the host still
// take place.
void YPlugin::LoadParameterGroup(int32_t firstIndex, YXMLItem* node)
{
    if (node != nullptr && IsRecordIndex(firstIndex))
    {
        for (int32_t i = firstIndex, end = GroupEnd(parameters, firstIndex); i < end; ++i)
            LoadParameter(*node, parameters.records[i], true);
    }
    SettingsLoaded();
    UpdateProcessing();
    CommitParameterValues();
    // The host is called after the values are committed, and only if SetHost gave a callback.
    if (host.interfaceFunction != nullptr)
    {
        YPluginRequestBlock block;
        YPluginHost::CallPlugin(&host, 2, &block);
    }
}

void YPlugin::SettingsLoaded()
{
}

void YPlugin::HandleRequest13()
{
}

int32_t YPlugin::HandleRequest14(uint64_t)
{
    return -1;
}

// The amount must be finite. Records come first and group presets after them, and one update at
// the end covers both.
int32_t YPlugin::Randomize(double amount)
{
    for (int32_t i = 0; i < parameters.recordCount; ++i)
        RandomizeParameter(parameters.records[i], amount, false);
    if (IsFull(amount))
        RandomizeGroups();
    UpdateProcessing();
    return 0;
}

void YPlugin::RandomizeGroups()
{
    for (int32_t i = 0; i < parameters.groupCount; ++i)
    {
        YPluginParameterGroup& group = parameters.groups[i];
        // Drawn before the tests, so skipped groups advance the sequence too. A divisor of 4 picks
        // a group about once in four: a draw of 8 passes, 9 does not.
        uint32_t draw = Draw();
        // A divisor of 0 selects no group rather than dividing by zero.
        if (group.randomDivisor == 0 || draw % group.randomDivisor != 0 ||
            group.kind > YPluginParameterGroup::SignalGeneratorWithHarmonics)
            continue;
        if (YPluginPresetManager* manager = YPluginGroupPresetManager(group))
            manager->LoadRandomPreset();
    }
}

void YPlugin::RefreshParameterPresets()
{
    for (int32_t i = 0; i < parameters.recordCount; ++i)
    {
        if (YPluginPresetManager* manager = parameters.records[i].presetManager)
            manager->Refresh();
    }
}

int64_t YPlugin::HandleExtendedRequest(uint64_t, uint64_t)
{
    return -1;
}

void YPlugin::UpdateProcessingIfPending()
{
    // Taken before the update: a change marked meanwhile, or an update that finds its lock busy
    // and marks itself again, stays pending for the next block.
    if (parameters.TakeProcessingUpdatePending())
        UpdateProcessing();
}

// Force overrides the Randomizable flag only; the amount threshold and the need for a group switch
// target still hold. Text records keep their value.
void YPlugin::RandomizeParameter(YPluginParameterRecord& record, double amount, bool force)
{
    if (!force && !record.HasFlag(YPluginParameterRecord::Randomizable))
        return;
    switch (record.GetType())
    {
    case YPluginParameterType::Float:
        RandomizeFloat(record.floating, YRelaxedLoad(record.flags), amount);
        break;
    case YPluginParameterType::Integer:
        RandomizeInteger(record.integer, amount);
        break;
    case YPluginParameterType::Enumeration:
        RandomizeEnumeration(record.enumeration, amount);
        break;
    case YPluginParameterType::OnOff:
        // A switch has no small step: below 0.5 it keeps its state and takes no draw, and from 0.5
        // on it gets a random bit, which may equal the old one.
        if (ReachesOnOff(amount))
            record.StoreOnOffValue(RandomBit());
        break;
    case YPluginParameterType::GroupSwitch:
        if (record.groupSwitch.target != nullptr && ReachesOnOff(amount))
            record.StoreGroupSwitch(RandomBit());
        break;
    default:
        break;
    }
}

// Only the tail is stripped: key "Osc 2 Level 3" gives "parameterOsc 2 Level". A key made of
// digits alone leaves "parameter", whose letters stop the loop.
YString YPlugin::GetParameterAttributeName(const YPluginParameterRecord& record, bool stripDigits)
{
    YString name = YString::ConcatLiteral("parameter", record.key);
    if (stripDigits)
    {
        int32_t end = name.Length();
        while (end > 0 && IsStrippedCharacter(name.CharAt(end - 1)))
            --end;
        name = name.Mid(0, end);
    }
    return name;
}

void YPlugin::SaveParameter(YXMLItem& node, const YPluginParameterRecord& record, bool stripDigits)
{
    YString name = GetParameterAttributeName(record, stripDigits);
    switch (record.GetType())
    {
    case YPluginParameterType::Float:
        node.SetDoubleAttribute(name, record.LoadFloatValue());
        break;
    case YPluginParameterType::Integer:
        node.SetAttribute(name, YString::FromInteger(record.LoadIntegerValue()));
        break;
    case YPluginParameterType::Enumeration:
        // Saved by item name under its own suffix, so the choice survives a reordering of the
        // items. Renaming an item makes older settings load the default.
        node.SetAttribute(YString::Concat(name, "Enum"),
                          ItemName(record.enumeration, record.LoadEnumerationIndex()));
        break;
    case YPluginParameterType::OnOff:
        node.SetAttribute(name, YString::FromInteger(record.LoadOnOffValue()));
        break;
    case YPluginParameterType::GroupSwitch:
        if (record.groupSwitch.target != nullptr)
            node.SetAttribute(name, YString::FromInteger(record.LoadGroupSwitch()));
        break;
    case YPluginParameterType::Text:
        node.SetAttribute(name, record.text);
        break;
    default:
        break;
    }
}

void YPlugin::LoadParameter(YXMLItem& node, YPluginParameterRecord& record, bool stripDigits)
{
    YString name = GetParameterAttributeName(record, stripDigits);
    switch (record.GetType())
    {
    case YPluginParameterType::Float:
    {
        YPluginFloatValue& v = record.floating;
        double value = YStringConversion::ToDouble(
            node.GetAttribute(name, YString::FromDouble(v.defaultValue, 6)));
        record.StoreFloatValue(Limit(value, v.minimum, v.maximum));
        break;
    }
    case YPluginParameterType::Integer:
    {
        const YPluginIntegerValue& v = record.integer;
        // Limited as a 64-bit number before the cast, so that 3000000000 becomes the maximum
        // instead of wrapping.
        record.StoreIntegerValue(static_cast<int32_t>(
            Limit<int64_t>(ReadInteger(node, name, v.defaultValue), v.minimum, v.maximum)));
        break;
    }
    case YPluginParameterType::Enumeration:
    {
        YPluginEnumerationValue& v = record.enumeration;
        YString enumName = YString::Concat(name, "Enum");
        if (node.HasAttribute(enumName))
        {
            // This call takes no name, so it must directly follow the HasAttribute that found the
            // attribute.
            YString itemName = node.GetCachedAttribute();
            v.loadedByName = 1;
            // Stored once: blocks never see the default in passing.
            int32_t found = v.defaultIndex;
            for (int32_t i = 0; i < v.itemCount; ++i)
            {
                // Case is ignored and the first match wins. An unknown name leaves the default
                // index.
                if (YStringConversion::CompareNoCase(ItemName(v, i), 0, itemName, 0,
                                                     YCompareWhole) == 0)
                {
                    found = i;
                    break;
                }
            }
            record.StoreEnumerationIndex(found);
        }
        else
        {
            v.loadedByName = 0;
            // Without a name, the plain attribute is read as an index: of 4 items, 9 becomes 3 and
            // -2 becomes 0. The outer max gives 0 for an empty list.
            int64_t index = ReadInteger(node, name, v.defaultIndex);
            record.StoreEnumerationIndex(static_cast<int32_t>(
                std::max<int64_t>(0, std::min<int64_t>(index, int64_t{v.itemCount} - 1))));
        }
        break;
    }
    case YPluginParameterType::OnOff:
        record.StoreOnOffValue(
            static_cast<int8_t>(ReadInteger(node, name, record.onOff.defaultValue)));
        break;
    case YPluginParameterType::GroupSwitch:
        if (record.groupSwitch.target != nullptr)
            record.StoreGroupSwitch(
                static_cast<int8_t>(ReadInteger(node, name, record.groupSwitch.defaultValue)));
        break;
    case YPluginParameterType::Text:
        record.text = node.GetAttribute(name, YString());
        break;
    default:
        break;
    }
}
