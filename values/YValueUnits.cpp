/*
 * Gives number values their units: how far a step moves them, how their number reads as text and
 * how typed text becomes a number again. The constructors hand reference and range to the number
 * base first, then set increments that may shrink with that range. The frequency value also keeps
 * the logarithms of its limits and maps positions through them, so they must be refreshed whenever
 * the limits change. Notes, powers of two and generator shapes bring their own text conversions.
 */
#include "values/YValueUnits.h"

#include <cmath>

#include "foundation/YFormat.h"
#include "foundation/YStringConversion.h"
#include "values/YValueMath.h"

namespace
{
// The increments of a unit, given as single-precision numbers; with
// followRange they shrink to 1 % of a narrower range.
template <typename Value>
void SetUnitIncrements(Value& value, float inc, float maxInc, bool followRange)
{
    value.SetInc(inc);
    value.SetMaxInc(maxInc);
    // A pitch range of 0.25 to 4 gives d = 0.0375, below its increment of 0.1, so the increments
    // become 0.0375 and 0.375. A volume range of 0 to 1 gives 0.01 and keeps 0.0004 and 0.1.
    double d = (value.GetMax() - value.GetMin()) * 0.01;
    if (followRange && d < static_cast<double>(inc))
    {
        value.SetInc(d);
        value.SetMaxInc(10.0 * d);
    }
}

YString MIDINoteText(int note)
{
    // The remainder of a negative note can be negative and would index before the start of
    // YNoteNames.
    if (note < 0)
        return YString::FromInteger(note);
    return YString::Concat(YString::FromLiteral(YNoteNames[note % 12]),
                           YString::FromInteger(note / 12));
}

// The semitone of a note letter within its octave, or -1.
int32_t NoteLetter(char16_t c)
{
    // Octaves start at C, so A and B are the highest letters of an octave, not the lowest.
    static const int32_t semitones[7] = {9, 11, 0, 2, 4, 5, 7}; // A to G
    if (c >= u'a' && c <= u'g')
        c = static_cast<char16_t>(c - u'a' + u'A');
    return c >= u'A' && c <= u'G' ? semitones[c - u'A'] : -1;
}
} // namespace

YValueVolume::YValueVolume(const Reference& reference, double min, double max)
    : YValueUnitT(reference, min, max)
{
    SetUnitIncrements(*this, 0.0004f, 0.1f, true);
}

YValuePan::YValuePan(const Reference& reference, double min, double max)
    : YValueUnitT(reference, min, max)
{
    SetUnitIncrements(*this, 0.01f, 0.1f, true);
}

YContent YValuePan::GetDisplayContentAt(double position)
{
    return YContent::FromText(YFormatPan(YNumberFromDouble<float>(NumberAt(position))),
                              DisplayTextFlags);
}

YValueTimeMS::YValueTimeMS(const Reference& reference, double min, double max)
    : YValueUnitT(reference, min, max)
{
    // The range is not followed here: the increments stay at 1 ms and 10 ms however narrow it is.
    SetUnitIncrements(*this, 0.001f, 0.01f, false);
}

YValueFrequency::YValueFrequency(const Reference& reference, double min, double max)
    : YValueUnitT(reference, min, max), m_logMin(std::log10(min)), m_logMax(std::log10(max))
{
    SetUnitIncrements(*this, 1.0f, 100.0f, true);
}

void YValueFrequency::LoadDefinition(YXMLItem& definition)
{
    // ReadDefinition can overwrite the limits, so the previous ones are kept to fall back on. The
    // negated tests below also reject NaN.
    double min = m_min;
    double max = m_max;
    ReadDefinition(definition);
    // Positions are logarithms of the range: it must stay positive.
    if (!(m_min > 0.0))
        m_min = min;
    if (!(m_max > 0.0))
        m_max = max;
    // Taken after the fallbacks, so that neither logarithm comes from a rejected limit.
    m_logMin = std::log10(m_min);
    m_logMax = std::log10(m_max);
    Validate();
}

double YValueFrequency::FrequencyAt(double position) const
{
    // With 20 to 20000 Hz, position 0.5 gives 10^2.801, about 632 Hz.
    return std::pow(10.0, m_logMin + (m_logMax - m_logMin) * YClamp01(position));
}

YContent YValueFrequency::GetDisplayContentAt(double position)
{
    return YContent::FromText(YFormatFrequency(FrequencyAt(position)), DisplayTextFlags);
}

double YValueFrequency::Get01()
{
    // Equal limits have equal logarithms, and the division below would be by zero.
    if (m_max == m_min)
        return 1.0;
    return YClamp01((std::log10(*m_value) - m_logMin) / (m_logMax - m_logMin));
}

bool YValueFrequency::Set01(double position)
{
    if (std::isnan(position))
        return SetDefault();
    return WriteBeforeValidate(FrequencyAt(position));
}

YContent YValueFrequencyLinear::GetDisplayContentAt(double position)
{
    // Naming YValueNumber skips the unit template's override, which would format the number as a
    // frequency.
    return YValueNumber::GetDisplayContentAt(position);
}

YValuePitch::YValuePitch(const Reference& reference, double min, double max)
    : YValueNumber(reference, min, max)
{
    SetUnitIncrements(*this, 0.1f, 1.0f, true);
    SetDisplayFormat("{0;+.02}");
}

YString YValueMIDINote::FormatDisplayText()
{
    return MIDINoteText(GetValue());
}

bool YValueMIDINote::ParseDisplayText(const YString& text)
{
    YString t(text);
    t.Trim();
    // Text that does not start with a letter from A to G, such as "60", goes to the number base;
    // after such a letter the text must be a note, without a second try as a number.
    int32_t semitone = t.IsEmpty() ? -1 : NoteLetter(t.CharAt(0));
    if (semitone < 0)
        return YValueNumber::ParseDisplayText(text);
    int32_t i = 1;
    if (i < t.Length() && t.CharAt(i) == u'#')
    {
        ++semitone;
        ++i;
    }
    int64_t octave;
    if (!YReadInteger(t.Mid(i, t.Length() - i), 10, octave))
        return false;
    // "C#5" gives 5 * 12 + 1 = 61. The octave is cut to 32 bits first, so the 64-bit product
    // cannot overflow before the result is cut to int.
    return WriteAfterValidate(YSaturate<int>(int64_t(YSaturate<int32_t>(octave)) * 12 + semitone));
}

YContent YValueMIDINote::GetStepContent(int32_t index)
{
    // The cast turns negative indices into large ones, so one comparison checks both ends.
    YString text = static_cast<uint32_t>(index) < 128 ? MIDINoteText(index) : YString();
    return YContent::FromText(text, DisplayTextFlags);
}

YString YValue2Pow::PowerText(int exponent) const
{
    // 2^62 is the largest power of two that a signed 64-bit integer holds.
    if (exponent < 0 || exponent > 62)
        return YString();
    int64_t power = int64_t(1) << exponent;
    if (m_format.IsEmpty())
        return YString::FromInteger(power);
    return YFormat(m_format).ArgInteger(power).ToString();
}

YString YValue2Pow::FormatDisplayText()
{
    return PowerText(GetValue());
}

YContent YValue2Pow::GetDisplayContentAt(double position)
{
    return YContent::FromText(PowerText(NumberAt(position)), DisplayTextFlags);
}

bool YValue2Pow::ParseDisplayText(const YString& text)
{
    YString t(text);
    t.Trim();
    int64_t n;
    if (!YReadInteger(t, 10, n))
        return false;
    // Counts the halvings down to 1: 1000 takes 9, so it becomes 2^9 = 512. Zero and negative
    // numbers skip the loop and give exponent 0.
    int exponent = 0;
    for (; n > 1; n /= 2)
        ++exponent;
    return WriteAfterValidate(exponent);
}

YString YValueSignalGeneratorShape::FormatDisplayText()
{
    return YFormatSignalGeneratorShape(GetValue());
}

YContent YValueSignalGeneratorShape::GetDisplayContentAt(double position)
{
    return YContent::FromText(
        YFormatSignalGeneratorShape(position * (YSignalGeneratorShapeCount - 1)), DisplayTextFlags);
}

bool YValueSignalGeneratorShape::ParseDisplayText(const YString& text)
{
    double position;
    // Shape names are tried first; other text is left to the number base.
    if (YParseSignalGeneratorShape(text, position))
        return SetParsed(position);
    return YValueNumber::ParseDisplayText(text);
}
