/*
 * Saves and restores the MIDI and note controllers of the effect adapter, maps controller values
 * to parameter values and converts the texts of their value fields. YStoreControllers passes both
 * arrays to StoreRecords, which matches each record with a numbered element and calls the record's
 * Store. Each Store serves both directions through one YXMLArchive. After reading, it limits the
 * values and copies them to the interpolation values, because YRecordValue may use either.
 */
#include "plugin/YAudioEffectPluginControllers.h"

#include <algorithm>

#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "services/YXMLArchive.h"
#include "services/YXMLItem.h"

namespace
{

constexpr int32_t LastChannel = 16;
constexpr int32_t LastNote = 127;

YString Numbered(const char* name, int32_t number)
{
    YString text = YString::FromAnsi(name);
    text.Append(YString::FromInteger(number));
    return text;
}

// Only reading limits the value: a stored Channel of 40 comes back as 16. The fallback has to be
// the same in both directions, since writing may leave out a value that equals it.
void StoreInteger(const YXMLArchive& archive, const char* name, int32_t& value, int32_t fallback,
                  int32_t lowest, int32_t highest)
{
    if (archive.IsReading())
        value = std::clamp(archive.ReadInt32(YString::FromAnsi(name), fallback), lowest, highest);
    else
        archive.WriteIntegerOrRemove(YString::FromAnsi(name), value, fallback);
}

void StoreOnOff(const YXMLArchive& archive, const char* name, YPluginParameterRecord& record)
{
    // Read once; written back on reading only, so that a save never undoes what automation
    // sets meanwhile.
    int32_t on = record.LoadOnOffValue() != 0 ? 1 : 0;
    StoreInteger(archive, name, on, 0, 0, 1);
    if (archive.IsReading())
        record.StoreOnOffValue(static_cast<int8_t>(on));
}

// A save writes the element of a controller that its one read of the enabled byte found on
// (StoreRecords): automation may switch it off meanwhile, and the element still says what that
// read saw.
void StoreEnabled(const YXMLArchive& archive, YPluginParameterRecord& record)
{
    if (archive.IsReading())
        StoreOnOff(archive, "Enabled", record);
    else
        archive.Item->SetIntAttribute("Enabled", 1);
}

// The identifier is what is stored; the index is looked up again on reading, as the plug-in may
// number its parameters differently then.
void StoreParameterName(YXMLItem& item, bool reading, YString& name, int32_t& index,
                        YAudioEffectPluginToAudioPluginAdapter& adapter)
{
    if (!reading)
    {
        item.SetAttribute("ParameterName", name);
        return;
    }
    name = item.GetAttribute("ParameterName", YString());
    index = adapter.FindStoredParameter(name);
}

void KeepInterpolationValue(YPluginParameterRecord& record)
{
    record.StoreFloatInterpolation(record.LoadFloatValue());
}

// Empty input asks for the field's text; other input is parsed into the field and returned
// unchanged. Without a plug-in the field stays untouched and the text is empty.
YString FieldText(YAudioPlugin* plugin, int32_t parameter, double& field, const YString& input)
{
    if (plugin == nullptr)
        return YString();
    if (input.IsEmpty())
        return plugin->GetParameterValueNameFrom01(parameter, field);
    const double v = plugin->ParseParameterValueName(parameter, input);
    // A parsed 1.7 becomes 1 and -0.2 becomes 0; NaN fails the comparison and also becomes 0.
    field = v >= 0.0 ? std::min(v, 1.0) : 0.0;
    return input;
}

} // namespace

YAudioEffectPluginController::YAudioEffectPluginController()
{
    YSetOnOffRecord(enabledRecord, "Enabled");
    YSetFloatRecord(valueRecord, "Value", 0.0);
    YSetFloatRecord(maxValueRecord, "MaxValue", 1.0);
    YSetFloatRecord(rangeRecord, "Range", 1.0);
    YSetOnOffRecord(invertRecord, "Invert");
}

bool YAudioEffectPluginController::Matches(int32_t channel, int32_t controller) const noexcept
{
    return IsEnabled() && MatchesChannel(channel) && GetController() == controller;
}

// The controller's 0 to 1 is stretched to the -1 to 1 that YMapRangeValue expects. With v 0.75,
// value 0.2, range 1 and YRangeModeUpOnly, x is 0.5 and the result is 0.2 + 0.75 * 0.8 = 0.8.
double YAudioEffectPluginController::Map(double v) const noexcept
{
    return YMapRangeValue(2 * v - 1, YRecordValue(valueRecord), YRecordValue(maxValueRecord),
                          YRecordValue(rangeRecord), static_cast<uint32_t>(RangeMode),
                          invertRecord.LoadOnOffValue() != 0);
}

YString YAudioEffectPluginController::ValueFieldText(double& field, const YString& input)
{
    return FieldText(plugin, parameterIndex, field, input);
}

void YAudioEffectPluginController::Store(YXMLItem& item, bool reading,
                                         YAudioEffectPluginToAudioPluginAdapter& adapter)
{
    const YXMLArchive archive{static_cast<uint8_t>(reading ? 0 : 1), &item};
    StoreEnabled(archive, enabledRecord);
    StoreParameterName(item, reading, parameterName, parameterIndex, adapter);
    // A missing MaxValue reads as 0 and a missing FullRange as "Up only", as older states
    // were written.
    YStoreDouble(archive, "Value", valueRecord.floating.value, 0.0);
    // A new controller has MaxValue 1, which differs from the fallback 0 and is therefore written
    // out.
    YStoreDouble(archive, "MaxValue", maxValueRecord.floating.value, 0.0);
    YStoreDouble(archive, "Range", rangeRecord.floating.value, 1.0);
    StoreInteger(archive, "Channel", Channel, 0, 0, LastChannel);
    StoreInteger(archive, "Controller", Controller, 1, 0, LastController);
    // The mode is limited to the enum before the cast, so a stored 9 becomes YRangeModeInterval.
    // Writing sets the attribute without a fallback, since a new controller's mode is not the one
    // a missing attribute gives.
    if (reading)
        RangeMode =
            static_cast<YRangeMode>(std::clamp(archive.ReadInt32("FullRange", YRangeModeUpOnly), 0,
                                               static_cast<int32_t>(YRangeModeInterval)));
    else
        item.SetIntAttribute("FullRange", static_cast<int32_t>(RangeMode));
    StoreOnOff(archive, "Invert", invertRecord);
    if (reading)
    {
        // The doubles above went into the records as read. Clamp has to come before the copy, or
        // the interpolation value would keep a number outside the record's limits.
        for (YPluginParameterRecord* record : {&valueRecord, &maxValueRecord, &rangeRecord})
        {
            record->Clamp();
            KeepInterpolationValue(*record);
        }
    }
}

YAudioEffectPluginNoteController::YAudioEffectPluginNoteController()
{
    YSetOnOffRecord(enabledRecord, "Enabled");
    YSetFloatRecord(valueRecord, "Value", 0.0);
    YSetFloatRecord(maxValueRecord, "MaxValue", 1.0);
}

YString YAudioEffectPluginNoteController::ValueFieldText(double& field, const YString& input)
{
    return FieldText(plugin, parameterIndex, field, input);
}

void YAudioEffectPluginNoteController::Store(YXMLItem& item, bool reading,
                                             YAudioEffectPluginToAudioPluginAdapter& adapter)
{
    const YXMLArchive archive{static_cast<uint8_t>(reading ? 0 : 1), &item};
    StoreEnabled(archive, enabledRecord);
    StoreParameterName(item, reading, parameterName, parameterIndex, adapter);
    if (reading)
    {
        // A missing Mode gives the logarithmic mode, but a text that is no mode name parses to 0,
        // the linear one. GetCachedAttribute takes no name and relies on the HasAttribute call
        // just before it.
        Mode = item.HasAttribute("Mode") ? static_cast<YNoteControllerMode>(
                                               YParseNoteControllerMode(item.GetCachedAttribute()))
                                         : YNoteControllerModeLogarithmic;
        // The older switch comes after the mode and wins.
        if (item.HasAttribute("Logarithmic"))
            Mode = archive.ReadInt32("Logarithmic", 0) != 0 ? YNoteControllerModeLogarithmic
                                                            : YNoteControllerModeLinear;
    }
    else
        item.SetAttribute("Mode", YGetEnumText<YNoteControllerMode>(Mode));
    StoreInteger(archive, "Channel", Channel, 0, 0, LastChannel);
    StoreInteger(archive, "Note", Note, 48, 0, LastNote);
    YStoreDouble(archive, "Value", valueRecord.floating.value, 0.0);
    // Unlike in YAudioEffectPluginController::Store, a missing MaxValue reads as 1 here, the value
    // the constructor sets.
    YStoreDouble(archive, "MaxValue", maxValueRecord.floating.value, 1.0);
    if (reading)
    {
        // Note-controller values stay inside the parameter range.
        for (YPluginParameterRecord* record : {&valueRecord, &maxValueRecord})
        {
            record->Clamp();
            KeepInterpolationValue(*record);
        }
    }
}

namespace
{

template <class Record, int32_t N>
void StoreRecords(YAudioEffectPluginToAudioPluginAdapter& adapter, YXMLItem& element,
                  Record (&records)[N], const char* name, bool reading)
{
    for (int32_t i = 0; i < N; ++i)
    {
        Record& record = records[i];
        const YString itemName = Numbered(name, i);
        if (reading)
        {
            // Without an element the record is only switched off; its other settings stay as they
            // were.
            if (YXMLItem* item = element.FindSubItem(itemName))
                record.Store(*item, true, adapter);
            else
                record.SetEnabled(false);
            continue;
        }
        element.RemoveSubItems(itemName);
        // The enabled byte is read once here; Store writes the element as this read found it.
        if (record.IsEnabled())
            record.Store(*element.AddSubItem(itemName), false, adapter);
    }
}

} // namespace

// GetOrAddSubItem adds a missing group on reading too; the empty group then switches off all its
// records.
void YStoreControllers(YAudioEffectPluginToAudioPluginAdapter& adapter, YXMLItem& settings,
                       bool reading)
{
    StoreRecords(adapter, *settings.GetOrAddSubItem("Controllers"), adapter.controllers,
                 "Controller", reading);
    StoreRecords(adapter, *settings.GetOrAddSubItem("NoteControllers"), adapter.noteControllers,
                 "NoteController", reading);
}
