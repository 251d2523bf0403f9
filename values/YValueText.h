#pragma once

#include <cstdint>

#include "foundation/YString.h"

class YObject;
class YValue;

// Display texts of the quantities of audio software, and the readers that take
// them back. No function here throws. A number that is not finite has no text:
// the formatting functions give the empty text for it.

// x × 100 with "{0.2}%" below 1 % in size, else "{0.1}%".
YString YFormatPercents(double fraction);
// "silence" below 1e-50 in size; else the decibels of |amplitude| with
// "{0;.2} dB" below 10 dB in size, else "{0;.1} dB".
YString YFormatVolume(double amplitude);
// The same without the unit.
YString YFormatVolumeNumber(double amplitude);
// "0 Hz", then by size "{0;.4} Hz", "{0;.2} Hz", "{0;.1} Hz", whole hertz up to
// 10 kHz, and "{0;.1} kHz" from there on.
YString YFormatFrequency(double frequency);
// The frequency 10^x.
YString YFormatFrequencyLog10(double x);
// Always in milliseconds: "0 ms", three, two or one decimals below 0.1, 1 and
// 10 ms, whole milliseconds from there on.
YString YFormatTime(double seconds);
// "center", "{0}% right" or "{0}% left", the percents cut toward zero.
YString YFormatPan(double pan);
// A fraction of a turn as whole degrees and percents: "90° (25.0%)".
YString YFormatDegrees(double fraction);
// Note, octave and the deviation in cents: 440 Hz is "A4 (0 cents)". Frequencies
// that are not positive, or lower than any octave has, give the empty text.
YString YFormatNote(double frequency);
// Note and octave only: "A4".
YString YFormatNoteName(double frequency);
// The shape at a whole position, else the shares of its two neighbours:
// "75% Sine, 25% Harmonics". Positions below 0 count as 0, from 15 on as 15.
YString YFormatSignalGeneratorShape(double position);
// The name of an equalizer filter type 0 to 10, with the slope of its order for
// the types that have one: "Low-pass (24 dB/oct)" with the separator " ".
// Other types give the empty text.
YString YFormatFilterType(int32_t type, int32_t order, const YString& separator);
// Whole seconds as days and hours, hours and minutes, or minutes and seconds,
// in the translated wording.
YString YFormatDuration(int64_t seconds);

// The frequency of the note C of octave 5: 440 × 2^(1/4) Hz.
extern const double YNoteReferenceC5;
// "C", "C#" ... "B".
extern const char* const YNoteNames[12];
constexpr int32_t YSignalGeneratorShapeCount = 16;
// "Exponencial", "Triangle" ... "Mess".
extern const char* const YSignalGeneratorShapeNames[YSignalGeneratorShapeCount];

// Readers of typed texts. Each reads the number that leads the text (white
// space first is skipped) and the unit words its formatting function writes;
// false, with the result untouched, when the text holds no number it accepts
// (also when the quantity would not be finite).
bool YParsePercents(const YString& text, double& fraction);
// "silence" is 0; a number is decibels.
bool YParseVolume(const YString& text, double& amplitude);
// Milliseconds.
bool YParseTime(const YString& text, double& seconds);
// "center" is 0; percents, made negative by "left" after them.
bool YParsePan(const YString& text, double& pan);
// Hertz, or kilohertz with "kHz" after the number.
bool YParseFrequency(const YString& text, double& frequency);
// The base-10 logarithm of a positive frequency, read as YParseFrequency does.
bool YParseFrequencyLog10(const YString& text, double& x);
// Degrees; the percents after them are ignored.
bool YParseDegrees(const YString& text, double& fraction);
// A shape name, or two neighbouring names with their shares; a bare number is
// not a shape text.
bool YParseSignalGeneratorShape(const YString& text, double& position);

// A display-text function for a number value that shows the shape names of its
// number and ignores typed text.
YString YShapeDisplayText(YValue& value, const YString& text);

// The value-to-text functions of graphs: (context, x).
using YGraphValueText = YString (*)(YObject* context, double x);
YString YGraphPercentText(YObject* context, double x);
// x with "{+0.2} dB".
YString YGraphGainText(YObject* context, double x);
YString YGraphFrequencyLog10Text(YObject* context, double x);

// Text functions of floating parameters: the empty text asks for the text of
// the value; any other text is read as the typed quantity and stored, and the
// answer is empty. Text that cannot be read leaves the value unchanged.
YString YParameterTextPercents(double& value, const YString& text);
YString YParameterTextTime(double& value, const YString& text);
YString YParameterTextVolume(double& value, const YString& text);
// The value is an amplitude's square root: shown as the volume of its square.
YString YParameterTextVolumeSquared(double& value, const YString& text);

// What YParameterValueToText asks of a plug-in: the text of one of its
// parameters at a normalised position.
class YParameterValueNames
{
public:
    virtual YString GetParameterValueNameFrom01(int32_t index, double position) = 0;

protected:
    ~YParameterValueNames() = default;
};

// A parameter of another plug-in whose texts an owner shows, with the owner's
// re-entry counter.
struct YParameterTextOwner
{
    YParameterValueNames* plugin = nullptr;
    int32_t parameterIndex = 0;
    int32_t textDepth = 0;
};

// The parameter's text at the position; percents when the request came back
// into the same owner (or the owner names no plug-in).
YString YParameterValueToText(YParameterTextOwner& owner, double position);
