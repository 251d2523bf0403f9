#pragma once

#include <cstdint>

#include "foundation/YString.h"

// The names under which the enumerations of settings files, styles, XML control
// descriptions and configuration files are stored (part of those file formats),
// and the parsers that read them back. A name table holds the name of value i at
// position i; parsers compare ignoring case and accents.
struct YNameTable
{
    const char* const* names;
    int32_t count;

    // The name of the value as a literal text; the empty text outside the table.
    YString Text(int32_t value) const noexcept
    {
        return value >= 0 && value < count ? YString::FromLiteral(names[value]) : YString();
    }
};

extern const YNameTable YFilterTypeNames; // 11; 9 "AllPass", 10 "AllPass6"
extern const YNameTable YLowPassTypeNames;
extern const YNameTable YHighPassTypeNames;
extern const YNameTable YThreadPriorityNames;
extern const YNameTable YEditorModeNames;
extern const YNameTable YEnvelopePointTypeNames;
extern const YNameTable YEnvelopeSmoothingTypeNames;
extern const YNameTable YHorizontalObjectLayoutNames;
extern const YNameTable YVerticalObjectLayoutNames;
extern const YNameTable YBitmapFillNames;
extern const YNameTable YColorOpNames;
extern const YNameTable YSignalWindowTypeNames; // 10 display names; the parser knows 9
extern const YNameTable YSignalGeneratorModeNames;
extern const YNameTable YControlTypeNames;
extern const YNameTable YCaptionTypeNames;
extern const YNameTable YAlignmentNames; // horizontal (0 center, 1 left, 2 right) + 4 x vertical
extern const YNameTable YModalValueNames;
extern const YNameTable YCheckBoxStateNames;
extern const YNameTable YStyleSizeNames;
extern const YNameTable YStdCursorNames;
extern const YNameTable YStdFontNames;
extern const YNameTable YStdIconNames;
extern const YNameTable YStdBitmapNames;
extern const YNameTable YStdColorNames;
extern const YNameTable YChannelModeNames;
extern const YNameTable YLanguageNames;
extern const YNameTable YCountryNames;
// The effect adapter's multiparameter and MIDI controller modes, and the channel
// the spectrum analyzer reads.
extern const YNameTable YRangeModeNames;
extern const YNameTable YNoteControllerModeNames;
extern const YNameTable YMultiParameterModeNames;
extern const YNameTable YMultiParameterValueModeNames;
extern const YNameTable YSpectralAnalyzerChannelModeNames;

// Parsers: the value of the name that equals the text. An empty text, or a text
// that is no name, gives 0, except where noted.
int32_t YParseFilterType(const YString& text); // all 11 names; "AllPass" gives 9
int32_t YParseLowPassType(const YString& text);
int32_t YParseHighPassType(const YString& text);
int32_t YParseLanguage(const YString& text);
int32_t YParseCountry(const YString& text);
int32_t YParseThreadPriority(const YString& text);
int32_t YParseEditorMode(const YString& text);
int32_t YParseEnvelopePointType(const YString& text);
int32_t YParseEnvelopeSmoothingType(const YString& text);
int32_t YParseHorizontalObjectLayout(const YString& text);
int32_t YParseVerticalObjectLayout(const YString& text);
// Throws "Invalid YBitmapFill identifier to parse ({0})." for a text that is no name.
uint8_t YParseBitmapFill(const YString& text);
// An empty text gives 1 (Alphablend); throws "Invalid YColorOp identifier to parse
// ({0})." for a text that is no name.
int32_t YParseColorOp(const YString& text);
int32_t YParseSignalWindowType(const YString& text);
int32_t YParseSignalGeneratorMode(const YString& text);
int32_t YParseControlType(const YString& text);
int32_t YParseCaptionType(const YString& text);
// Throws "Invalid YAlignment identifier to parse ({0})." for a text that is no name.
uint8_t YParseAlignment(const YString& text);
int32_t YParseModalValue(const YString& text);
int32_t YParseCheckBoxState(const YString& text);
int32_t YParseStyleSize(const YString& text);
int32_t YParseStdCursor(const YString& text);
int32_t YParseStdFont(const YString& text);
int32_t YParseStdIcon(const YString& text);
int32_t YParseStdBitmap(const YString& text);
int32_t YParseStdColor(const YString& text);
int32_t YParseChannelMode(const YString& text);
int32_t YParseRangeMode(const YString& text);
int32_t YParseNoteControllerMode(const YString& text);
int32_t YParseMultiParameterMode(const YString& text);
int32_t YParseMultiParameterValueMode(const YString& text);
// An empty text, or one that is no name, gives 2 ("Mix").
int32_t YParseSpectralAnalyzerChannelMode(const YString& text);

// The stored name of a channel mode (a filter type's is YGetEnumText<FilterType::FilterType>).
YString YGetChannelModeText(int32_t mode);

// Properties of the equalizer's filter types 0 to 10 (false outside).
bool YFilterTypeHasGain(int32_t type);
bool YFilterTypeHasOrder(int32_t type);
bool YFilterTypeHasQ(int32_t type);
bool YFilterTypeGainIsPercent(int32_t type);
// Whether the band window's type selector starts a new row of buttons at the type.
bool YFilterTypeStartsButtonRow(int32_t type);

// The texts of a channel mode shown to the user ("Mid + Side"), on the shell's
// button ("M+S"), and its description.
YString YGetChannelModeDisplayName(int32_t mode);
YString YGetChannelModeShortName(int32_t mode);
YString YGetChannelModeDescription(int32_t mode);
// The styled help of a channel-mode choice: "<p><b>" display name "</b><p>" and
// the translated description.
YString YGetChannelModeHelpText(int32_t mode);
