#pragma once

#include <cstdint>

#include "foundation/YNameTable.h"
#include "foundation/YString.h"
#include "plugin/YPluginParameterRecord.h"

struct YXMLArchive;

// The modes of the effect adapter's multiparameters, their targets, MIDI controllers and note
// controllers, with the names they are stored and shown by.

// How a modulation value from -1 to 1 moves a value inside 0 to 1.
enum YRangeMode : int32_t
{
    YRangeModeUpAndDown = 0,
    YRangeModeFullRange = 1,
    YRangeModeUpOnly = 2,
    YRangeModeDownOnly = 3,
    YRangeModeInterval = 4,
};

enum YNoteControllerMode : int32_t
{
    YNoteControllerModeLinear = 0,
    YNoteControllerModeLogarithmic = 1,
    YNoteControllerModeOnOff = 2,
    YNoteControllerModeOnOffAllOctaves = 3,
    YNoteControllerModeSwitch = 4,
    YNoteControllerModeSwitchAllOctaves = 5,
};

enum YMultiParameterMode : int32_t
{
    YMultiParameterModeNormal = 0,
    YMultiParameterModeSwitch = 1,
    YMultiParameterModeTrigger = 2,
    YMultiParameterModeBanks = 3,
};

enum YMultiParameterValueMode : int32_t
{
    YMultiParameterValueModePercents = 0,
    YMultiParameterValueModeByFirstParameter = 1,
};

// An empty text, or one that is no name, gives 0.
extern const YNameTable YRangeModeNames;
extern const YNameTable YNoteControllerModeNames;
extern const YNameTable YMultiParameterModeNames;
extern const YNameTable YMultiParameterValueModeNames;
int32_t YParseRangeMode(const YString& text);
int32_t YParseNoteControllerMode(const YString& text);
int32_t YParseMultiParameterMode(const YString& text);
int32_t YParseMultiParameterValueMode(const YString& text);

// clang-format off
template <> struct YEnumNames<YRangeMode> : YEnumNamesOf<YRangeModeNames, YParseRangeMode, 5> {};
template <> struct YEnumNames<YNoteControllerMode>
    : YEnumNamesOf<YNoteControllerModeNames, YParseNoteControllerMode, 6> {};
template <> struct YEnumNames<YMultiParameterMode>
    : YEnumNamesOf<YMultiParameterModeNames, YParseMultiParameterMode, 4> {};
template <> struct YEnumNames<YMultiParameterValueMode>
    : YEnumNamesOf<YMultiParameterValueModeNames, YParseMultiParameterValueMode, 2> {};
// clang-format on

// The value that x (-1 to 1) gives inside 0 to 1 for the range settings; the same mapping
// serves multiparameter targets and MIDI controllers. A mode outside the table gives value.
double YMapRangeValue(double x, double value, double maxValue, double range, uint32_t rangeMode,
                      bool invert) noexcept;

// Records of the adapter's own: a floating record from 0 to 1 with the value as default and
// the percent text, and an on/off record that is off.
void YSetFloatRecord(YPluginParameterRecord& record, const char* name, double value);
void YSetOnOffRecord(YPluginParameterRecord& record, const char* name);
// The percent text of a floating record's value, and its parsing.
void YRecordPercentText(YString& output, YPluginParameterRecord* record, const YString& input);
// A floating record's current value: its interpolation value while interpolating.
double YRecordValue(const YPluginParameterRecord& record) noexcept;
// A double attribute of the stored settings: read with the default for a missing one, or
// written unless it lies within 1e-50 of the default.
void YStoreDouble(const YXMLArchive& archive, const char* name, double& value, double fallback);
