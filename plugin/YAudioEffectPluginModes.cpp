/*
 * Maps a modulation position into 0 to 1 under five range modes, prepares float and on/off
 * records, and ties the mode enums to the names they are stored by. Each name array feeds both a
 * table for writing and a parser for reading, and the parsed position is used as the enum value.
 */
#include "plugin/YAudioEffectPluginModes.h"

#include <algorithm>

#include "foundation/YRelaxedAtomic.h"
#include "services/YXMLArchive.h"
#include "values/YValueText.h"

double YMapRangeValue(double x, double value, double maxValue, double range, uint32_t rangeMode,
                      bool invert) noexcept
{
    const double y = invert ? -x : x;
    const double v = value;
    const double d = range;
    // t runs from 0 to 1 for the one-sided modes; y stays centred on 0 for the two-sided ones.
    const double t = (y + 1) / 2;
    switch (rangeMode)
    {
    case YRangeModeUpAndDown:
    {
        // The interval around the value shrinks to fit into 0 to 1.
        const double h = d / 2;
        // Value 0.5 and range 0.6 give 0.2 to 0.8. Value 0.2 leaves no room for 0.3 below it, so
        // the span becomes 0 to 0.4.
        if (std::min(v, 1 - v) > h)
            return v + h * y;
        return v < 1 - v ? v + v * y : v + (1 - v) * y;
    }
    case YRangeModeFullRange:
    {
        // The centre moves so that the whole interval fits.
        const double h = d / 2;
        // With range 0.6, value 0.2 moves the centre to 0.3 and spans 0 to 0.6; value 0.9 moves it
        // to 0.7 and spans 0.4 to 1.
        if (h > std::min(v, 1 - h))
            return h + h * y;
        if (v <= 1 - h)
            return v + h * y;
        return (1 - h) + h * y;
    }
    case YRangeModeUpOnly:
        // The range is cut at the upper end: value 0.7 with range 0.5 reaches 1, not 1.2.
        return v + t * std::min(d, 1 - v);
    case YRangeModeDownOnly:
        return v - t * std::min(d, v);
    case YRangeModeInterval:
        // range plays no part here, and a maxValue below value makes the result fall as t rises.
        return v + t * (maxValue - v);
    default:
        return v;
    }
}

void YSetFloatRecord(YPluginParameterRecord& record, const char* name, double value)
{
    record.type = YPluginParameterType::Float;
    record.name = YString::FromAnsi(name);
    record.floating = {0.0, 1.0, value, value, value, value, YPluginFloatValue::Linear};
    record.textCallback = &YRecordPercentText;
}

void YSetOnOffRecord(YPluginParameterRecord& record, const char* name)
{
    record.type = YPluginParameterType::OnOff;
    record.name = YString::FromAnsi(name);
    record.onOff = {0, 0, 0};
}

void YRecordPercentText(YString& output, YPluginParameterRecord* record, const YString& input)
{
    output = YParameterTextPercents(record->floating.value, input);
}

double YRecordValue(const YPluginParameterRecord& record) noexcept
{
    return record.HasFlag(YPluginParameterRecord::Interpolating) ? record.LoadFloatInterpolation()
                                                                 : record.LoadFloatValue();
}

void YStoreDouble(const YXMLArchive& archive, const char* name, double& value, double fallback)
{
    // Mostly a record's value, which automation writes meanwhile: read once, written whole.
    if (archive.IsReading())
        YRelaxedStore(value, archive.ReadDouble(YString::FromAnsi(name), fallback));
    else
        archive.WriteDoubleOrRemove(YString::FromAnsi(name), YRelaxedLoad(value), fallback);
}

namespace
{
// The order must follow the enums: "Up only" stands at position 2 as YRangeModeUpOnly does. A
// changed number of names also has to be set in the header's YEnumNames.
const char* const s_rangeModes[5] = {
    "Up and down", "Full range", "Up only", "Down only", "Interval",
};
const char* const s_noteControllerModes[6] = {
    "Linear", "Logarithmic", "On/Off", "On/Off (all octaves)", "Switch", "Switch (all octaves)",
};
const char* const s_multiParameterModes[4] = {
    "Normal",
    "Switch",
    "Trigger",
    "Banks",
};
const char* const s_multiParameterValueModes[2] = {
    "Percents",
    "By first parameter",
};
} // namespace

const YNameTable YRangeModeNames = YNameTable::Of(s_rangeModes);
const YNameTable YNoteControllerModeNames = YNameTable::Of(s_noteControllerModes);
const YNameTable YMultiParameterModeNames = YNameTable::Of(s_multiParameterModes);
const YNameTable YMultiParameterValueModeNames = YNameTable::Of(s_multiParameterValueModes);

int32_t YParseRangeMode(const YString& text)
{
    return YParseName<s_rangeModes>(text);
}

int32_t YParseNoteControllerMode(const YString& text)
{
    return YParseName<s_noteControllerModes>(text);
}

int32_t YParseMultiParameterMode(const YString& text)
{
    return YParseName<s_multiParameterModes>(text);
}

int32_t YParseMultiParameterValueMode(const YString& text)
{
    return YParseName<s_multiParameterValueModes>(text);
}
