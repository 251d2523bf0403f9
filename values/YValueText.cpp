/*
 * Turns the numbers of audio quantities into display texts and typed texts back into numbers. A
 * formatter refuses what has no text, picks a precision from the size of the number and fills a
 * YFormat template. A parser takes the leading number with LeadingNumber, converts the unit and
 * stores through Accept, so a refused text leaves the caller's result untouched. The parameter
 * functions at the end pair one formatter with one parser. The name tables serve both directions,
 * and the only state kept between calls is the re-entry counter in YParameterTextOwner.
 */
#include "values/YValueText.h"

#include <cmath>
#include <limits>

#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YRelaxedAtomic.h"
#include "foundation/YStringConversion.h"
#include "foundation/YTranslate.h"
#include "values/YValueMath.h"
#include "values/YValueNumber.h"

// A4 is 440 Hz and C5 lies three semitones above it, hence the factor 2^(3/12), about 523.25 Hz.
const double YNoteReferenceC5 = 440.0 * std::pow(2.0, 0.25);

const char* const YNoteNames[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                    "F#", "G",  "G#", "A",  "A#", "B"};

// The index is the shape's whole position, and the parser finds shapes by these same spellings.
// Reordering the names changes what a stored position shows; respelling one stops the old text
// from being read.
const char* const YSignalGeneratorShapeNames[YSignalGeneratorShapeCount] = {
    "Exponencial",  "Triangle",
    "Sine power 8", "Sine power 4",
    "Sine square",  "Sine",
    "Harmonics",    "More harmonics",
    "Disharmonics", "Sine square root",
    "Sine 4-root",  "Rectangle",
    "Saw",          "Full saw",
    "Noise",        "Mess"};

namespace
{
struct FilterTypeText
{
    const char* name;
    int32_t slope; // dB per octave and order; 0 for the types without a slope
};

// Indexed by the filter type number, so the order of the rows is fixed; names repeat where only
// the slope differs.
const FilterTypeText FilterTypeTexts[] = {
    {"Peak", 0},       {"Low-shelf", 0}, {"High-shelf", 0}, {"Low-pass", 12},
    {"High-pass", 12}, {"Low-pass", 6},  {"High-pass", 6},  {"Band-pass", 0},
    {"Notch", 0},      {"All-pass", 12}, {"All-pass", 6},
};

YString FormatDouble(const char* format, double value)
{
    return YFormat(YString::FromLiteral(format)).ArgDouble(value).ToString();
}

YString FormatInteger(const char* format, int64_t value)
{
    return YFormat(YString::FromLiteral(format)).ArgInteger(value).ToString();
}

YString VolumeText(double amplitude, bool withUnit)
{
    if (!std::isfinite(amplitude))
        return YString();
    // The sign is dropped because a logarithm needs a positive number: 0.5 and -0.5 both give
    // -6.02 dB.
    double a = std::fabs(amplitude);
    if (a < 1e-50)
        return "silence";
    double dB = 20.0 * std::log10(a);
    if (std::fabs(dB) < 10.0)
        return FormatDouble(withUnit ? "{0;.2} dB" : "{0;.2}", dB);
    return FormatDouble(withUnit ? "{0;.1} dB" : "{0;.1}", dB);
}

// The note number of a frequency, counted from C of octave -100 so that every
// audible note is positive; s receives the unrounded number. False when the
// frequency has no note.
bool NoteNumber(double frequency, double& s, int64_t& n)
{
    // Written as a negated comparison so that a NaN is refused as well.
    if (!(frequency > 0.0) || !std::isfinite(frequency))
        return false;
    // C5 is note 60, so 440 Hz gives s = 57 and n = 1257. Callers split n into the name, 1257 % 12
    // = 9 for "A", and the octave, 1257 / 12 - 100 = 4.
    s = 12.0 * std::log2(frequency / YNoteReferenceC5) + 60.0;
    n = YRoundHalfUp(s) + 1200;
    // A negative n would give a negative remainder and index outside YNoteNames.
    return n >= 0;
}

bool SameText(const YString& text, const char* name)
{
    return YStringConversion::CompareNoCase(text, 0, YString::FromLiteral(name), 0,
                                            std::numeric_limits<int32_t>::max()) == 0;
}

YString Trimmed(const YString& text)
{
    YString copy(text);
    copy.Trim();
    return copy;
}

// The number that leads the text and the trimmed rest behind it.
bool LeadingNumber(const YString& text, double& number, YString& rest)
{
    // A count of 0 characters read is what tells a missing number from a typed 0. The number is
    // written even on failure, so the parsers pass a local variable and not their result.
    int32_t count = 0;
    number = YStringConversion::ToDouble(text, &count);
    if (count == 0)
        return false;
    rest = Trimmed(text.Mid(count, text.Length() - count));
    return true;
}

bool LeadingNumber(const YString& text, double& number)
{
    YString rest;
    return LeadingNumber(text, number, rest);
}

bool StartsWith(const YString& text, const char* word)
{
    return text.FindNoCase(YString::FromLiteral(word), 0) == 0;
}

// Stores a quantity that is finite.
bool Accept(double quantity, double& target)
{
    // Catches conversions that overflow: 10000 typed as decibels would be 10^500, which a double
    // holds as infinity.
    if (!std::isfinite(quantity))
        return false;
    target = quantity;
    return true;
}

int32_t ShapeIndex(const YString& name)
{
    for (int32_t i = 0; i < YSignalGeneratorShapeCount; ++i)
    {
        if (SameText(name, YSignalGeneratorShapeNames[i]))
            return i;
    }
    return -1;
}

// One share of a shape text: "25% Harmonics".
bool ShapeShare(const YString& text, double& percents, int32_t& shape)
{
    YString rest;
    // The order of the tests matters: the rest is filled by LeadingNumber, and CharAt(0) needs a
    // rest that is not empty.
    if (!LeadingNumber(Trimmed(text), percents, rest) || rest.IsEmpty() || rest.CharAt(0) != u'%')
        return false;
    shape = ShapeIndex(Trimmed(rest.Mid(1, rest.Length() - 1)));
    return shape >= 0;
}

YString ParameterText(double& value, const YString& text, YString (*format)(double),
                      bool (*parse)(const YString&, double&))
{
    // The field may be a parameter that the audio thread sets meanwhile.
    if (text.IsEmpty())
        return format(YRelaxedLoad(value));
    // The parser's answer can be dropped, since it writes the value only when it accepts the text.
    parse(text, value);
    return YString();
}

// A value of 0.5 stands for the amplitude 0.25 and shows about -12 dB.
YString FormatVolumeSquared(double value)
{
    return YFormatVolume(value * value);
}

bool ParseVolumeSquared(const YString& text, double& value)
{
    double amplitude;
    if (!YParseVolume(text, amplitude))
        return false;
    // The root exists for each accepted text, because YParseVolume gives 0 or a power of ten,
    // never a negative amplitude.
    value = std::sqrt(amplitude);
    return true;
}
} // namespace

YString YFormatPercents(double fraction)
{
    if (!std::isfinite(fraction))
        return YString();
    // The limit is compared with the fraction, not the percents: 0.005 gets two decimals, 0.25
    // one.
    return FormatDouble(std::fabs(fraction) < 0.01 ? "{0.2}%" : "{0.1}%", fraction * 100.0);
}

YString YFormatVolume(double amplitude)
{
    return VolumeText(amplitude, true);
}

YString YFormatVolumeNumber(double amplitude)
{
    return VolumeText(amplitude, false);
}

YString YFormatFrequency(double frequency)
{
    if (!std::isfinite(frequency))
        return YString();
    double a = std::fabs(frequency);
    if (a < 1e-5)
        return "0 Hz";
    if (a < 1.0)
        return FormatDouble("{0;.4} Hz", frequency);
    if (a < 10.0)
        return FormatDouble("{0;.2} Hz", frequency);
    if (a < 100.0)
        return FormatDouble("{0;.1} Hz", frequency);
    // The branch is chosen before rounding, so 9999.6 still counts as whole hertz and reads "10000
    // Hz".
    if (a < 10000.0)
        return FormatInteger("{0} Hz", YRoundHalfUp(frequency));
    return FormatDouble("{0;.1} kHz", frequency * 0.001);
}

YString YFormatFrequencyLog10(double x)
{
    // An exponent too large for a double becomes infinity, for which YFormatFrequency gives the
    // empty text.
    return YFormatFrequency(std::pow(10.0, x));
}

YString YFormatTime(double seconds)
{
    if (!std::isfinite(seconds))
        return YString();
    // The limits below are in seconds while the text is in milliseconds: 0.00025 is below 0.001
    // and is shown as 0.25 ms with two decimals. The size alone picks the format; ms keeps the
    // sign.
    double a = std::fabs(seconds);
    double ms = seconds * 1000.0;
    if (a < 1e-50)
        return "0 ms";
    if (a < 0.0001)
        return FormatDouble("{0;.3} ms", ms);
    if (a < 0.001)
        return FormatDouble("{0;.2} ms", ms);
    if (a < 0.01)
        return FormatDouble("{0;.1} ms", ms);
    return FormatInteger("{0} ms", YRoundHalfUp(ms));
}

YString YFormatPan(double pan)
{
    if (!std::isfinite(pan))
        return YString();
    // Only a pan of practically zero is the center; 0.004 already reads "0% right".
    if (std::fabs(pan) < 1e-50)
        return "center";
    if (pan >= 0.0)
        return FormatInteger("{0}% right", YTruncateToInt64(pan * 100.0));
    // The factor -100 makes the percents positive, as the word carries the side: -0.255 gives
    // 25.5, cut to "25% left".
    return FormatInteger("{0}% left", YTruncateToInt64(pan * -100.0));
}

YString YFormatDegrees(double fraction)
{
    if (!std::isfinite(fraction))
        return YString();
    YString degree = YString::FromChar(u'\u00B0');
    if (std::fabs(fraction) < 1e-50)
        return YFormat("0{0} (0%)").Arg(degree).ToString();
    return YFormat("{0}{1} ({2.1}%)")
        .ArgInteger(YRoundHalfUp(fraction * 360.0))
        .Arg(degree)
        .ArgDouble(fraction * 100.0)
        .ToString();
}

YString YFormatNote(double frequency)
{
    double s;
    int64_t n;
    if (!NoteNumber(frequency, s, n))
        return YString();
    // Adding 1200 brings s to the same origin as n. As n is the nearest note, the deviation stays
    // within 50 cents either way: 450 Hz is about 39 cents above A4.
    double cents = (s + 1200.0 - static_cast<double>(n)) * 100.0;
    return YFormat("{0}{1} ({2+} cents)")
        .ArgLiteral(YNoteNames[n % 12])
        .ArgInteger(n / 12 - 100)
        .ArgInteger(YRoundHalfUp(cents))
        .ToString();
}

YString YFormatNoteName(double frequency)
{
    double s;
    int64_t n;
    if (!NoteNumber(frequency, s, n))
        return YString();
    return YString::Concat(YString::FromLiteral(YNoteNames[n % 12]),
                           YString::FromInteger(n / 12 - 100));
}

YString YFormatSignalGeneratorShape(double position)
{
    // A NaN fails the comparison with the last position below, and would otherwise be shown as the
    // last shape.
    if (std::isnan(position))
        return YString();
    // Positions from the last shape on are expressed as the last pair with a full second share, so
    // i + 1 never passes the end of the table.
    int32_t i = YSignalGeneratorShapeCount - 2;
    double f = 1.0;
    if (position < YSignalGeneratorShapeCount - 1)
    {
        double x = position < 0.0 ? 0.0 : position;
        i = static_cast<int32_t>(x);
        f = x - i;
    }
    // Shares are rounded before the choice of wording: 5.25 gives k = 25 and names both
    // neighbours, while 5.004 gives 0 and 5.997 gives 100, each showing a single name.
    int64_t k = YRoundHalfUp(f * 100.0);
    if (k == 0)
        return YString::FromLiteral(YSignalGeneratorShapeNames[i]);
    if (k == 100)
        return YString::FromLiteral(YSignalGeneratorShapeNames[i + 1]);
    return YFormat("{0}% {1}, {2}% {3}")
        .ArgInteger(100 - k)
        .ArgLiteral(YSignalGeneratorShapeNames[i])
        .ArgInteger(k)
        .ArgLiteral(YSignalGeneratorShapeNames[i + 1])
        .ToString();
}

YString YFormatFilterType(int32_t type, int32_t order, const YString& separator)
{
    constexpr int32_t count = sizeof FilterTypeTexts / sizeof FilterTypeTexts[0];
    if (type < 0 || type >= count)
        return YString();
    const FilterTypeText& t = FilterTypeTexts[type];
    if (t.slope == 0)
        return YString::FromLiteral(t.name);
    // The separator is argument 2 but stands between name and slope. Type 3 with order 2 gives 12
    // * 2 = 24 dB/oct; the product is taken in 64 bits so that a large order cannot overflow it.
    return YFormat("{0}{2}({1} dB/oct)")
        .ArgLiteral(t.name)
        .ArgInteger(static_cast<int64_t>(t.slope) * order)
        .Arg(separator)
        .ToString();
}

YString YFormatDuration(int64_t seconds)
{
    int64_t days = seconds / 86400;
    int64_t hours = seconds % 86400 / 3600;
    int64_t minutes = seconds % 3600 / 60;
    // Two neighbouring units are shown and smaller ones are cut off: 3725 seconds are 1 hour, 2
    // minutes and 5 seconds and read "1 hours, 2 min".
    const char* format = "{0} min, {1} sec";
    int64_t first = minutes;
    int64_t second = seconds % 60;
    if (days >= 1)
    {
        format = "{0} days, {1} hours";
        first = days;
        second = hours;
    }
    else if (hours >= 1)
    {
        format = "{0} hours, {1} min";
        first = hours;
        second = minutes;
    }
    YString text = YString::FromLiteral(format);
    try
    {
        // The template is translated before the numbers go in, so a translation has to keep the
        // places {0} and {1}.
        return YFormat(YTranslate(text)).ArgInteger(first).ArgInteger(second).ToString();
    }
    catch (const YException&)
    {
        // A translation that is no valid format falls back to the own wording.
        return YFormat(text).ArgInteger(first).ArgInteger(second).ToString();
    }
}

bool YParsePercents(const YString& text, double& fraction)
{
    double n;
    return LeadingNumber(text, n) && Accept(n * 0.01, fraction);
}

bool YParseVolume(const YString& text, double& amplitude)
{
    // The word is tested first because it holds no number and LeadingNumber would refuse it.
    if (SameText(Trimmed(text), "silence"))
    {
        amplitude = 0.0;
        return true;
    }
    double dB;
    // Inverse of 20 * log10: -6 gives 10^-0.3, about 0.501.
    return LeadingNumber(text, dB) && Accept(std::pow(10.0, dB * 0.05), amplitude);
}

bool YParseTime(const YString& text, double& seconds)
{
    double ms;
    return LeadingNumber(text, ms) && Accept(ms * 0.001, seconds);
}

bool YParsePan(const YString& text, double& pan)
{
    if (SameText(Trimmed(text), "center"))
    {
        pan = 0.0;
        return true;
    }
    double n;
    YString rest;
    if (!LeadingNumber(text, n, rest))
        return false;
    // The side word decides the sign whatever was typed: "30% left" and "-30% left" both give
    // -0.3. Without a word the number keeps its own sign.
    if (rest.FindNoCase("left", 0) >= 0)
        n = -std::fabs(n);
    else if (rest.FindNoCase("right", 0) >= 0)
        n = std::fabs(n);
    return Accept(n * 0.01, pan);
}

bool YParseFrequency(const YString& text, double& frequency)
{
    double n;
    YString rest;
    if (!LeadingNumber(text, n, rest))
        return false;
    // The rest is already trimmed, so "1.5kHz" and "1.5 kHz" both give 1500; any other unit text
    // is read as hertz.
    return Accept(StartsWith(rest, "kHz") ? n * 1000.0 : n, frequency);
}

bool YParseFrequencyLog10(const YString& text, double& x)
{
    double frequency;
    // The positive test comes before the logarithm, which has no finite result for 0 or below; "1
    // kHz" gives 3.
    return YParseFrequency(text, frequency) && frequency > 0.0 && Accept(std::log10(frequency), x);
}

bool YParseDegrees(const YString& text, double& fraction)
{
    double degrees;
    return LeadingNumber(text, degrees) && Accept(degrees * (1.0 / 360.0), fraction);
}

bool YParseSignalGeneratorShape(const YString& text, double& position)
{
    YString trimmed = Trimmed(text);
    // A bare name is tried first and gives its whole position; no shape name contains a comma, so
    // the pair form cannot be taken for one.
    int32_t shape = ShapeIndex(trimmed);
    if (shape >= 0)
    {
        position = shape;
        return true;
    }
    int32_t comma = trimmed.FindNoCase(",", 0);
    if (comma < 0)
        return false;
    double firstShare, secondShare;
    int32_t first, second;
    // Both calls must succeed before first and second hold values to compare. The pair must be
    // neighbours in table order, as a position can only lie between such two.
    if (!ShapeShare(trimmed.Mid(0, comma), firstShare, first) ||
        !ShapeShare(trimmed.Mid(comma + 1, trimmed.Length() - comma - 1), secondShare, second) ||
        second != first + 1)
        return false;
    // The second share alone sets the position: "75% Sine, 25% Harmonics" gives 5 + 0.25 = 5.25.
    return Accept(first + secondShare * 0.01, position);
}

YString YShapeDisplayText(YValue& value, const YString&)
{
    // Only this double instance and classes derived from it pass the cast; other kinds of value
    // get the empty text.
    auto* number = dynamic_cast<YValueNumber<double, double, 0, 0>*>(&value);
    return number != nullptr ? YFormatSignalGeneratorShape(number->GetValue()) : YString();
}

YString YGraphPercentText(YObject*, double x)
{
    return YFormatPercents(x);
}

YString YGraphGainText(YObject*, double x)
{
    if (!std::isfinite(x))
        return YString();
    // The number is taken as decibels already, with no conversion from an amplitude.
    return FormatDouble("{+0.2} dB", x);
}

YString YGraphFrequencyLog10Text(YObject*, double x)
{
    return YFormatFrequencyLog10(x);
}

YString YParameterTextPercents(double& value, const YString& text)
{
    // The two functions passed must be inverse to each other, or a text shown and typed back would
    // change the value; the same holds for the three below.
    return ParameterText(value, text, YFormatPercents, YParsePercents);
}

YString YParameterTextTime(double& value, const YString& text)
{
    return ParameterText(value, text, YFormatTime, YParseTime);
}

YString YParameterTextVolume(double& value, const YString& text)
{
    return ParameterText(value, text, YFormatVolume, YParseVolume);
}

YString YParameterTextVolumeSquared(double& value, const YString& text)
{
    return ParameterText(value, text, FormatVolumeSquared, ParseVolumeSquared);
}

YString YParameterValueToText(YParameterTextOwner& owner, double position)
{
    // A depth above 0 means the plug-in is already being asked for this owner, so answering with
    // percents ends the recursion.
    if (owner.textDepth > 0 || owner.plugin == nullptr)
        return YFormatPercents(position);
    // The plug-in may ask this owner again; the raised counter answers that.
    struct Depth
    {
        int32_t& depth;
        explicit Depth(int32_t& d) : depth(d) { ++depth; }
        // Lowering the counter in a destructor covers an exception from the plug-in too; a counter
        // left raised would keep this owner at percents from then on.
        ~Depth() { --depth; }
    } depth(owner.textDepth);
    return owner.plugin->GetParameterValueNameFrom01(owner.parameterIndex, position);
}
