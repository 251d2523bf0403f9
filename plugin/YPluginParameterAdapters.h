#pragma once

#include <algorithm>
#include <cstdint>

#include "foundation/YList.h"
#include "foundation/YString.h"
#include "plugin/YAudioPlugin.h"
#include "plugin/YAudioPluginAutomationAdapter.h"
#include "plugin/YPlugin.h"
#include "plugin/YPluginParameterRecord.h"

class YObject;

inline void YSetRecordFlag(YPluginParameterRecord& record, uint32_t bit, bool on) noexcept
{
    record.SetFlag(bit, on);
}

// The mappings between a host's normalised value (0..1, never clamped) and a record's own.
// A range of one value (maximum = minimum, one item) normalises to 0.
namespace YParameterMapping
{
double FloatFromNormalized(const YPluginFloatValue& value, double v);
double FloatToNormalized(const YPluginFloatValue& value, double x);
// The nearest integer, halves going upward.
int32_t IntegerFromNormalized(const YPluginIntegerValue& value, double v);
double IntegerToNormalized(const YPluginIntegerValue& value, int32_t x);
// Item k for v from k/count up to (k+1)/count; limited to the items.
int32_t EnumerationFromNormalized(int32_t count, double v);
double EnumerationToNormalized(int32_t count, int32_t index);

// The display text of a value: the record's callback (given a copy holding the value, so
// that the record itself stays), else its format, else the plain number.
YString FloatText(const YPluginParameterRecord& record, double value);
YString IntegerText(const YPluginParameterRecord& record, int32_t value);
YString EnumerationText(const YPluginParameterRecord& record, int32_t index);
// The callback parses the text into a copy of the record, which is answered.
YPluginParameterRecord ParsedCopy(const YPluginParameterRecord& record, const YString& text);
} // namespace YParameterMapping

// One host parameter with the name parts of its group path.
class ParameterMainBase : public YAudioPlugin::AutomationAdapter
{
public:
    ParameterMainBase() : AutomationAdapter(nullptr, 1) {}

    int32_t GetNumParameters() override { return 1; }
    YString GetParameterName(int32_t index) override;
    // The base's group path, the second and the third name part joined with " - ".
    YString GetParameterGroupPath(int32_t index) override;

    YString name;
    YString secondNamePart;
    YString thirdNamePart;
};

// The link to the effect and its record; the value lives in the record.
class ParameterBase : public ParameterMainBase
{
public:
    // Brings the editor's controls of the parameter up to date (GUI thread).
    void UpdateEditor() override;
    bool IsRandomizable() override;
    void Randomize(double amount) override;

    // After a store: tells the effect, marks a processing update when the record asks for
    // one and queues an editor update while an editor is open; nothing with dontNotify.
    void NotifyChange(bool dontNotify);

    YPlugin* effect = nullptr;
    YPluginParameterRecord* record = nullptr;
    YObject** editorSlot = nullptr; // the effect adapter's open editor window, null inside
    uint32_t parameterIndex = 0;
};

// The normalised index of the item the text names, ignoring case and accents; 0 for none.
double YParseEnumerationText(const YPluginParameterRecord& record, const YString& text);

// How a record holds, maps, shows and reads back the value of one numeric kind.
struct YFloatParameterKind
{
    using Value = double;
    static constexpr int32_t Type = 1;
    static constexpr bool Interpolates = true;

    static Value Load(const YPluginParameterRecord& r) noexcept { return r.LoadFloatValue(); }
    static void Store(YPluginParameterRecord& r, Value x) noexcept { r.StoreFloatValue(x); }
    static void StoreInterpolation(YPluginParameterRecord& r, Value x) noexcept
    {
        r.StoreFloatInterpolation(x);
    }
    static Value Default(const YPluginParameterRecord& r) noexcept
    {
        return r.floating.defaultValue;
    }
    static Value FromNormalized(const YPluginParameterRecord& r, double v)
    {
        return YParameterMapping::FloatFromNormalized(r.floating, v);
    }
    static double ToNormalized(const YPluginParameterRecord& r, Value x)
    {
        return YParameterMapping::FloatToNormalized(r.floating, x);
    }
    static YString Text(const YPluginParameterRecord& r, Value x)
    {
        return YParameterMapping::FloatText(r, x);
    }
    static double Parse(const YPluginParameterRecord& r, const YString& text)
    {
        const double x = r.textCallback != nullptr
                             ? YParameterMapping::ParsedCopy(r, text).floating.value
                             : YStringConversion::ToDouble(text);
        // Limited to the range first: a shaped mapping gives NaN below the minimum.
        return YParameterMapping::FloatToNormalized(
            r.floating, std::max(std::min(x, r.floating.maximum), r.floating.minimum));
    }
};

struct YIntegerParameterKind
{
    using Value = int32_t;
    static constexpr int32_t Type = 2;
    static constexpr bool Interpolates = true;

    static Value Load(const YPluginParameterRecord& r) noexcept { return r.LoadIntegerValue(); }
    static void Store(YPluginParameterRecord& r, Value x) noexcept { r.StoreIntegerValue(x); }
    static void StoreInterpolation(YPluginParameterRecord& r, Value x) noexcept
    {
        r.StoreIntegerInterpolation(x);
    }
    static Value Default(const YPluginParameterRecord& r) noexcept
    {
        return r.integer.defaultValue;
    }
    static Value FromNormalized(const YPluginParameterRecord& r, double v)
    {
        return YParameterMapping::IntegerFromNormalized(r.integer, v);
    }
    static double ToNormalized(const YPluginParameterRecord& r, Value x)
    {
        return YParameterMapping::IntegerToNormalized(r.integer, x);
    }
    static YString Text(const YPluginParameterRecord& r, Value x)
    {
        return YParameterMapping::IntegerText(r, x);
    }
    static double Parse(const YPluginParameterRecord& r, const YString& text)
    {
        const int64_t x = r.textCallback != nullptr
                              ? YParameterMapping::ParsedCopy(r, text).integer.value
                              : YStringConversion::StringToInteger(text, 10);
        return YParameterMapping::IntegerToNormalized(
            r.integer, static_cast<int32_t>(std::max<int64_t>(
                           std::min<int64_t>(x, r.integer.maximum), r.integer.minimum)));
    }
};

// An item index; an enumeration is never interpolated.
struct YEnumerationParameterKind
{
    using Value = int32_t;
    static constexpr int32_t Type = 3;
    static constexpr bool Interpolates = false;

    static Value Load(const YPluginParameterRecord& r) noexcept { return r.LoadEnumerationIndex(); }
    static void Store(YPluginParameterRecord& r, Value x) noexcept { r.StoreEnumerationIndex(x); }
    static Value Default(const YPluginParameterRecord& r) noexcept
    {
        return r.enumeration.defaultIndex;
    }
    static Value FromNormalized(const YPluginParameterRecord& r, double v)
    {
        return YParameterMapping::EnumerationFromNormalized(r.enumeration.itemCount, v);
    }
    static double ToNormalized(const YPluginParameterRecord& r, Value x)
    {
        return YParameterMapping::EnumerationToNormalized(r.enumeration.itemCount, x);
    }
    static YString Text(const YPluginParameterRecord& r, Value x)
    {
        return YParameterMapping::EnumerationText(r, x);
    }
    static double Parse(const YPluginParameterRecord& r, const YString& text)
    {
        return YParseEnumerationText(r, text);
    }
};

// The host parameter of a record of the kind; the value lives in the record.
template <class Kind, class Base> class ParameterValueT : public Base
{
public:
    void SetParameter(int32_t, double v, bool dontNotify) override
    {
        YPluginParameterRecord& r = *this->record;
        const typename Kind::Value x = Kind::FromNormalized(r, v);
        if constexpr (Kind::Interpolates)
        {
            if (r.HasFlag(YPluginParameterRecord::Interpolating))
                Kind::StoreInterpolation(r, x);
            else
                Kind::Store(r, x);
        }
        else
            Kind::Store(r, x);
        this->NotifyChange(dontNotify);
    }
    double GetParameter(int32_t) override
    {
        return Kind::ToNormalized(*this->record, Kind::Load(*this->record));
    }
    YString GetParameterValueName(int32_t) override
    {
        return Kind::Text(*this->record, Kind::Load(*this->record));
    }
    YString GetParameterValueNameFrom01(int32_t, double v) override
    {
        return Kind::Text(*this->record, Kind::FromNormalized(*this->record, v));
    }
    double ParseParameterValueName(int32_t, const YString& text) override
    {
        return Kind::Parse(*this->record, text);
    }
    YString GetParameterUnitsName(int32_t) override { return YString(); }
    bool IsInterpolated(int32_t) override
    {
        return Kind::Interpolates && this->record->HasFlag(YPluginParameterRecord::Interpolated);
    }
    void SetInterpolating(int32_t index, bool on) override
    {
        if constexpr (Kind::Interpolates)
        {
            YPluginParameterRecord& r = *this->record;
            Kind::StoreInterpolation(r, Kind::Load(r));
            YSetRecordFlag(r, YPluginParameterRecord::Interpolating, on);
        }
        else
            Base::SetInterpolating(index, on);
    }
    int32_t GetParameterType(int32_t) override { return Kind::Type; }
    double GetParameterDefaultValue(int32_t) override
    {
        return Kind::ToNormalized(*this->record, Kind::Default(*this->record));
    }
};

template <class Base> using ParameterFloatT = ParameterValueT<YFloatParameterKind, Base>;
template <class Base> using ParameterIntT = ParameterValueT<YIntegerParameterKind, Base>;
template <class Base> using ParameterEnumT = ParameterValueT<YEnumerationParameterKind, Base>;

// "On" and "Off" for the two switch kinds.
YString YOnOffText(bool on);
// Reads one of those words back, ignoring case and the spaces around it; false for any
// other text, which the caller reads as a number.
bool YReadOnOffText(const YString& text, bool& on);
// A switch's value from a text: its own words, else the number the text holds.
double YParseSwitchText(const YString& text);

template <class Base> class ParameterBoolT : public Base
{
public:
    void SetParameter(int32_t, double v, bool dontNotify) override
    {
        this->record->StoreOnOffValue(v >= 0.5 ? 1 : 0);
        this->NotifyChange(dontNotify);
    }
    double GetParameter(int32_t) override
    {
        return this->record->LoadOnOffValue() != 0 ? 1.0 : 0.0;
    }
    YString GetParameterValueName(int32_t) override
    {
        return YOnOffText(this->record->LoadOnOffValue() != 0);
    }
    YString GetParameterValueNameFrom01(int32_t, double v) override { return YOnOffText(v >= 0.5); }
    double ParseParameterValueName(int32_t, const YString& text) override
    {
        return YParseSwitchText(text);
    }
    YString GetParameterUnitsName(int32_t) override { return YString(); }
    bool IsInterpolated(int32_t) override { return false; }
    int32_t GetParameterType(int32_t) override { return 4; }
};

// A group switch; the builder makes one only for a record with the group's byte.
template <class Base> class ParameterGroupT : public Base
{
public:
    void SetParameter(int32_t, double v, bool dontNotify) override
    {
        this->record->StoreGroupSwitch(v >= 0.5 ? 1 : 0);
        this->NotifyChange(dontNotify);
    }
    double GetParameter(int32_t) override
    {
        return this->record->LoadGroupSwitch() != 0 ? 1.0 : 0.0;
    }
    YString GetParameterValueName(int32_t) override
    {
        return YOnOffText(this->record->LoadGroupSwitch() != 0);
    }
    YString GetParameterValueNameFrom01(int32_t, double v) override { return YOnOffText(v >= 0.5); }
    double ParseParameterValueName(int32_t, const YString& text) override
    {
        return YParseSwitchText(text);
    }
    YString GetParameterUnitsName(int32_t) override { return YString(); }
    bool IsInterpolated(int32_t) override { return false; }
    int32_t GetParameterType(int32_t) override { return 4; }
    // A group shows or hides controls: the whole editor is repainted.
    void UpdateEditor() override;
};

// Repaints the editor window in the slot, if one is open.
void YUpdateWholeEditor(YObject** editorSlot);

template <class Base> void ParameterGroupT<Base>::UpdateEditor()
{
    YUpdateWholeEditor(this->editorSlot);
}

// The effect adapter's table of adapters by parameter index: 8 buckets by index modulo 8,
// each in ascending order of the index.
class YParameterAdapterTable
{
public:
    struct Entry
    {
        int32_t parameterIndex;
        YAudioPlugin::AutomationAdapter* adapter;
    };
    static constexpr int32_t BucketCount = 8;

    // In front of the first entry whose index is not smaller (so before an equal one), else
    // at the end; answers the position in the bucket.
    int32_t Insert(int32_t parameterIndex, YAudioPlugin::AutomationAdapter* adapter);
    const YList<Entry>& Bucket(int32_t parameterIndex) const noexcept;
    // The adapter entered under the index, null for none.
    YAudioPlugin::AutomationAdapter* Find(int32_t parameterIndex) const noexcept;
    // Empties every bucket and frees its room.
    void Clear() noexcept;
    // Removes the entries of temporary adapters; answers how many.
    int32_t RemoveTemporaryEntries() noexcept;

private:
    YList<Entry> m_buckets[BucketCount];
};
