#include "plugin/YPluginParameterAdapters.h"

#include <algorithm>
#include <cmath>

#include "foundation/YFormat.h"
#include "foundation/YStringCompare.h"
#include "foundation/YStringConversion.h"
#include "plugin/YPluginEditorHook.h"

namespace
{

// The nearest integer, halves going upward (also below 0: -0.5 gives 0).
double RoundHalfUp(double x)
{
    const double floor = std::floor(x);
    return x - floor >= 0.5 ? floor + 1.0 : floor;
}

int32_t ClampToInt32(double x)
{
    if (!(x == x))
        return 0;
    return static_cast<int32_t>(std::clamp(x, -2147483648.0, 2147483647.0));
}

YString CallbackText(const YPluginParameterRecord& copy)
{
    YString text;
    copy.textCallback(text, const_cast<YPluginParameterRecord*>(&copy), YString());
    return text;
}

} // namespace

namespace YParameterMapping
{

double FloatFromNormalized(const YPluginFloatValue& value, double v)
{
    double shaped = v;
    if (value.scale == YPluginFloatValue::Square)
        shaped = v * v;
    else if (value.scale == YPluginFloatValue::FourthPower)
        shaped = (v * v) * (v * v);
    return value.minimum + (value.maximum - value.minimum) * shaped;
}

double FloatToNormalized(const YPluginFloatValue& value, double x)
{
    const double range = value.maximum - value.minimum;
    if (range == 0)
        return 0.0;
    const double n = (x - value.minimum) / range;
    if (value.scale == YPluginFloatValue::Square)
        return std::sqrt(n);
    if (value.scale == YPluginFloatValue::FourthPower)
        return std::pow(n, 0.25);
    return n;
}

int32_t IntegerFromNormalized(const YPluginIntegerValue& value, double v)
{
    const double x = value.minimum + (double(value.maximum) - double(value.minimum)) * v;
    return ClampToInt32(RoundHalfUp(x));
}

double IntegerToNormalized(const YPluginIntegerValue& value, int32_t x)
{
    const double range = double(value.maximum) - double(value.minimum);
    return range == 0 ? 0.0 : (double(x) - value.minimum) / range;
}

int32_t EnumerationFromNormalized(int32_t count, double v)
{
    const double index = RoundHalfUp(count * v - 0.5);
    return std::max(ClampToInt32(std::min(index, double(count - 1))), 0);
}

double EnumerationToNormalized(int32_t count, int32_t index)
{
    return count > 1 ? double(index) / (count - 1) : 0.0;
}

YString FloatText(const YPluginParameterRecord& record, double value)
{
    if (record.textCallback != nullptr)
    {
        YPluginParameterRecord copy(record);
        copy.floating.value = value;
        return CallbackText(copy);
    }
    if (!record.format.IsEmpty())
        return YFormat(record.format).ArgDouble(value).ToString();
    return YString::FromDouble(value, 6);
}

YString IntegerText(const YPluginParameterRecord& record, int32_t value)
{
    if (record.textCallback != nullptr)
    {
        YPluginParameterRecord copy(record);
        copy.integer.value = value;
        return CallbackText(copy);
    }
    if (!record.format.IsEmpty())
        return YFormat(record.format).ArgInteger(value).ToString();
    return YString::FromInteger(value, 10);
}

YString EnumerationText(const YPluginParameterRecord& record, int32_t index)
{
    if (record.textCallback != nullptr)
    {
        YPluginParameterRecord copy(record);
        copy.enumeration.valueIndex = index;
        return CallbackText(copy);
    }
    const YPluginEnumerationValue& e = record.enumeration;
    if (e.items == nullptr || index < 0 || index >= e.itemCount || e.items[index] == nullptr)
        return YString();
    return YString::FromAnsi(e.items[index]);
}

YPluginParameterRecord ParsedCopy(const YPluginParameterRecord& record, const YString& text)
{
    YPluginParameterRecord copy(record);
    YString ignored;
    copy.textCallback(ignored, &copy, text);
    return copy;
}

} // namespace YParameterMapping

double YParseEnumerationText(const YPluginParameterRecord& record, const YString& text)
{
    const YPluginEnumerationValue& e = record.enumeration;
    if (record.textCallback != nullptr)
    {
        const YPluginParameterRecord copy = YParameterMapping::ParsedCopy(record, text);
        return YParameterMapping::EnumerationToNormalized(e.itemCount, copy.enumeration.valueIndex);
    }
    for (int32_t index = 0; e.items != nullptr && index < e.itemCount; ++index)
    {
        const YString item = YString::FromAnsi(e.items[index] != nullptr ? e.items[index] : "");
        if (YStringConversion::CompareNoCase(item, 0, text, 0, YCompareWhole) == 0)
            return YParameterMapping::EnumerationToNormalized(e.itemCount, index);
    }
    return 0.0;
}

YString YOnOffText(bool on)
{
    return YString::FromLiteral(on ? "On" : "Off");
}

bool YReadOnOffText(const YString& text, bool& on)
{
    YString word(text);
    word.Trim();
    for (const bool value : {true, false})
    {
        const YString name = YOnOffText(value);
        if (word.Length() == name.Length() &&
            YStringConversion::CompareNoCase(word, 0, name, 0, name.Length()) == 0)
        {
            on = value;
            return true;
        }
    }
    return false;
}

double YParseSwitchText(const YString& text)
{
    bool on = false;
    if (YReadOnOffText(text, on))
        return on ? 1.0 : 0.0;
    return YStringConversion::ToDouble(text);
}

void YUpdateWholeEditor(YObject** editorSlot)
{
    if (editorSlot != nullptr)
        YInvalidateDisplay(*editorSlot);
}

YString ParameterMainBase::GetParameterName(int32_t)
{
    return name;
}

YString ParameterMainBase::GetParameterGroupPath(int32_t index)
{
    return YString::JoinWithDash(
        YString::JoinWithDash(AutomationAdapter::GetParameterGroupPath(index), secondNamePart),
        thirdNamePart);
}

void ParameterBase::UpdateEditor()
{
    // The effect reports the change to its host (request 3), where an attached parameter
    // panel takes it from any thread.
    if (editorSlot == nullptr || *editorSlot == nullptr || effect == nullptr ||
        effect->host.interfaceFunction == nullptr)
        return;
    YPluginRequestBlock block;
    block.entries[0].type = YPluginRequestEntry::Value;
    block.entries[0].value = static_cast<uint64_t>(static_cast<uint32_t>(parameterIndex));
    YPluginHost::CallPlugin(&effect->host, 3, &block);
}

bool ParameterBase::IsRandomizable()
{
    return record->HasFlag(YPluginParameterRecord::Randomizable);
}

void ParameterBase::Randomize(double amount)
{
    YPlugin::RandomizeParameter(*record, amount, false);
}

void ParameterBase::NotifyChange(bool dontNotify)
{
    if (dontNotify)
        return;
    if (effect != nullptr)
    {
        effect->ParameterChanged(static_cast<int32_t>(parameterIndex));
        if (record->HasFlag(YPluginParameterRecord::NeedsProcessingUpdate))
            effect->parameters.MarkProcessingUpdatePending();
    }
    if (editorSlot != nullptr && plugin != nullptr)
        plugin->NeedUpdateEditor(this);
}

int32_t YParameterAdapterTable::Insert(int32_t parameterIndex,
                                       YAudioPlugin::AutomationAdapter* adapter)
{
    YList<Entry>& bucket = m_buckets[static_cast<uint32_t>(parameterIndex) % BucketCount];
    int32_t position = 0;
    while (position < bucket.Count() && bucket[position].parameterIndex < parameterIndex)
        ++position;
    return bucket.InsertAt(position, Entry{parameterIndex, adapter});
}

const YList<YParameterAdapterTable::Entry>&
YParameterAdapterTable::Bucket(int32_t parameterIndex) const noexcept
{
    return m_buckets[static_cast<uint32_t>(parameterIndex) % BucketCount];
}

YAudioPlugin::AutomationAdapter* YParameterAdapterTable::Find(int32_t parameterIndex) const noexcept
{
    const YList<Entry>& bucket = Bucket(parameterIndex);
    int32_t low = 0;
    int32_t high = bucket.Count();
    while (low < high)
    {
        const int32_t middle = low + (high - low) / 2;
        if (bucket[middle].parameterIndex < parameterIndex)
            low = middle + 1;
        else
            high = middle;
    }
    return low < bucket.Count() && bucket[low].parameterIndex == parameterIndex
               ? bucket[low].adapter
               : nullptr;
}

void YParameterAdapterTable::Clear() noexcept
{
    for (YList<Entry>& bucket : m_buckets)
        bucket.FreeStorage();
}

int32_t YParameterAdapterTable::RemoveTemporaryEntries() noexcept
{
    int32_t removed = 0;
    for (YList<Entry>& bucket : m_buckets)
    {
        for (int32_t position = bucket.Count() - 1; position >= 0; --position)
        {
            if (bucket[position].adapter->temporary)
            {
                bucket.RemoveAt(position);
                ++removed;
            }
        }
    }
    return removed;
}
