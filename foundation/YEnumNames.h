#pragma once

#include <cstdint>

#include "foundation/YIdentifiers.h"
#include "foundation/YString.h"
#include "foundation/YThread.h"

// The enumerations that are shown and stored by name. Those whose owners are
// higher up are declared here with their 32-bit underlying type, so that typed
// values and settings code can name them; an owner completes its enumeration
// with the members (enum YStdIcon : int32_t { ... }) and a class that keeps one
// as a member type names it with an alias (using YRangeMode = ::YRangeMode).
enum YStdIcon : int32_t;
enum YStdBitmap : int32_t;
enum YStdCursor : int32_t;
enum YStdFont : int32_t;
enum YStdColor : int32_t;
enum YHorizontalObjectLayout : int32_t;
enum YVerticalObjectLayout : int32_t;
enum YControlType : int32_t;
enum YCaptionType : int32_t;
enum YModalValue : int32_t;
enum YCheckBoxState : int32_t;
enum YSignalWindowType : int32_t;
enum YSpectralAnalyzerChannelMode : int32_t;
enum YSignalGeneratorMode : int32_t;
// The effect adapter's modes of multiparameters, their targets and note controllers.
enum YRangeMode : int32_t;
enum YNoteControllerMode : int32_t;
enum YMultiParameterMode : int32_t;
enum YMultiParameterValueMode : int32_t;
namespace FilterType
{
enum FilterType : int32_t;
}
struct YLocale
{
    enum Language : int32_t;
    enum Country : int32_t;
};

// The names of an enumeration: Count members, numbered 0 to Count - 1; Text gives
// a member's name (the empty text outside the name table), Parse the member of a
// name, or the enumeration's fallback member. Specialised for each enumeration.
template <typename T> struct YEnumNames;

template <const YNameTable& Table, int32_t (*Parser)(const YString&), int32_t N> struct YEnumNamesOf
{
    static constexpr int32_t Count = N;
    static YString Text(int32_t value) noexcept { return Table.Text(value); }
    static int32_t Parse(const YString& text) { return Parser(text); }
};

// The stored name of a member.
template <typename T> YString YGetEnumText(int32_t value)
{
    return YEnumNames<T>::Text(value);
}

// clang-format off
template <> struct YEnumNames<YRangeMode> : YEnumNamesOf<YRangeModeNames, YParseRangeMode, 5> {};
template <> struct YEnumNames<YNoteControllerMode>
    : YEnumNamesOf<YNoteControllerModeNames, YParseNoteControllerMode, 6> {};
template <> struct YEnumNames<YMultiParameterMode>
    : YEnumNamesOf<YMultiParameterModeNames, YParseMultiParameterMode, 4> {};
template <> struct YEnumNames<YMultiParameterValueMode>
    : YEnumNamesOf<YMultiParameterValueModeNames, YParseMultiParameterValueMode, 2> {};
template <> struct YEnumNames<YSignalGeneratorMode>
    : YEnumNamesOf<YSignalGeneratorModeNames, YParseSignalGeneratorMode, 2> {};
template <> struct YEnumNames<YSpectralAnalyzerChannelMode>
    : YEnumNamesOf<YSpectralAnalyzerChannelModeNames, YParseSpectralAnalyzerChannelMode, 4> {};
// Nine window types; the name table's tenth entry is a display name only.
template <> struct YEnumNames<YSignalWindowType>
    : YEnumNamesOf<YSignalWindowTypeNames, YParseSignalWindowType, 9> {};
template <> struct YEnumNames<YStdIcon> : YEnumNamesOf<YStdIconNames, YParseStdIcon, 53> {};
template <> struct YEnumNames<YStdBitmap> : YEnumNamesOf<YStdBitmapNames, YParseStdBitmap, 5> {};
template <> struct YEnumNames<YStdCursor> : YEnumNamesOf<YStdCursorNames, YParseStdCursor, 14> {};
template <> struct YEnumNames<YStdFont> : YEnumNamesOf<YStdFontNames, YParseStdFont, 8> {};
template <> struct YEnumNames<YStdColor> : YEnumNamesOf<YStdColorNames, YParseStdColor, 8> {};
template <> struct YEnumNames<YHorizontalObjectLayout>
    : YEnumNamesOf<YHorizontalObjectLayoutNames, YParseHorizontalObjectLayout, 3> {};
template <> struct YEnumNames<YVerticalObjectLayout>
    : YEnumNamesOf<YVerticalObjectLayoutNames, YParseVerticalObjectLayout, 3> {};
template <> struct YEnumNames<YLocale::Language>
    : YEnumNamesOf<YLanguageNames, YParseLanguage, 142> {};
template <> struct YEnumNames<YLocale::Country> : YEnumNamesOf<YCountryNames, YParseCountry, 241> {};
template <> struct YEnumNames<YThread::Priority>
    : YEnumNamesOf<YThreadPriorityNames, YParseThreadPriority, 7> {};
template <> struct YEnumNames<YControlType>
    : YEnumNamesOf<YControlTypeNames, YParseControlType, 22> {};
template <> struct YEnumNames<YCaptionType>
    : YEnumNamesOf<YCaptionTypeNames, YParseCaptionType, 4> {};
template <> struct YEnumNames<YModalValue> : YEnumNamesOf<YModalValueNames, YParseModalValue, 5> {};
template <> struct YEnumNames<YCheckBoxState>
    : YEnumNamesOf<YCheckBoxStateNames, YParseCheckBoxState, 3> {};
template <> struct YEnumNames<FilterType::FilterType>
    : YEnumNamesOf<YFilterTypeNames, YParseFilterType, 11> {};
// clang-format on
