/*
 * Checks the functions that write quantities as text with units, and the readers that turn such
 * text back into numbers. Both kinds are plain function pointers, so tables of cases drive them.
 * Formatting gives an empty text for a number it cannot show, while a reader answers false and
 * leaves its result argument as it was. The later tests cover functions that work in both
 * directions through one signature, and the parameter text owner, whose depth counter stops a
 * plug-in from calling itself without end.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

#include "foundation/YException.h"
#include "tests/foundation/TestStrings.h"
#include "values/YValueText.h"
#include "values/YValueUnits.h"

namespace
{
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

using Formatter = YString (*)(double);

struct FormatCase
{
    Formatter format;
    double x;
    std::u16string text;
};

// The decimals shrink as the number grows: 0.009 gives 0.90% but 0.01 gives 1.0%. The unit and the
// decimals are chosen before rounding, so 9999.5 stays in hertz and rounds to 10000 Hz, while
// 10000 itself becomes 10.0 kHz.
TEST(YValueText, FormatsQuantities)
{
    // Pan cuts decimals off instead of rounding: 0.255 shows 25%, and -0.009 shows 0% but keeps
    // its side. A shape's whole part picks a name and its fraction is the share of the next one,
    // so 5.25 is 75% of shape 5 and 25% of shape 6. A share that rounds to nothing is left out, as
    // with 5.996, and numbers outside 0 to 15 take the nearest end. Note cents are hundredths of a
    // semitone, so a factor of 2^(0.25/12) gives +25.
    const FormatCase cases[] = {
        {YFormatPercents, 0.009, u"0.90%"},
        {YFormatPercents, 0.01, u"1.0%"},
        {YFormatPercents, -0.5, u"-50.0%"},
        {YFormatPercents, 0.005, u"0.50%"},
        {YFormatVolume, 10, u"20.0 dB"},
        {YFormatVolume, 3.16, u"9.99 dB"},
        {YFormatVolume, 1e-60, u"silence"},
        {YFormatVolume, 1, u"0.00 dB"},
        {YFormatVolume, 0.1, u"-20.0 dB"},
        {YFormatVolume, -0.1, u"-20.0 dB"}, // the level of an inverted amplitude
        {YFormatVolumeNumber, 0.5, u"-6.02"},
        {YFormatVolumeNumber, 0, u"silence"},
        {YFormatFrequency, 99.96, u"100.0 Hz"},
        {YFormatFrequency, 9999.5, u"10000 Hz"},
        {YFormatFrequency, 10000, u"10.0 kHz"},
        {YFormatFrequency, 0.5, u"0.5000 Hz"},
        {YFormatFrequency, 5e-6, u"0 Hz"},
        {YFormatFrequency, 2.5, u"2.50 Hz"},
        {YFormatFrequency, 440.5, u"441 Hz"},
        {YFormatFrequencyLog10, 4, u"10.0 kHz"},
        {YFormatFrequencyLog10, -Inf, u"0 Hz"},
        {YFormatTime, 0.00005, u"0.050 ms"},
        {YFormatTime, 1.5, u"1500 ms"},
        {YFormatTime, 0.25, u"250 ms"},
        {YFormatTime, 0.0005, u"0.50 ms"},
        {YFormatTime, 0.005, u"5.0 ms"},
        {YFormatTime, 1e-60, u"0 ms"},
        {YFormatPan, -0.009, u"0% left"},
        {YFormatPan, 1e-60, u"center"},
        {YFormatPan, 0.255, u"25% right"},
        {YFormatPan, -1, u"100% left"},
        {YFormatDegrees, 0.25, u"90\u00B0 (25.0%)"},
        {YFormatDegrees, 0, u"0\u00B0 (0%)"},
        {YFormatNote, 440, u"A4 (0 cents)"},
        {YFormatNote, 440 * std::pow(2.0, 0.25 / 12), u"A4 (+25 cents)"},
        {YFormatNote, 440 * std::pow(2.0, -0.3 / 12), u"A4 (-30 cents)"},
        {YFormatNote, 261.6255653005986, u"C4 (0 cents)"},
        {YFormatNoteName, 440, u"A4"},
        {YFormatNoteName, 554.3652619537442, u"C#5"},
        {YFormatSignalGeneratorShape, 15, u"Mess"},
        {YFormatSignalGeneratorShape, 20, u"Mess"},
        {YFormatSignalGeneratorShape, -3, u"Exponencial"},
        {YFormatSignalGeneratorShape, 0.004, u"Exponencial"},
        {YFormatSignalGeneratorShape, 5.25, u"75% Sine, 25% Harmonics"},
        {YFormatSignalGeneratorShape, 5.996, u"Harmonics"},
        {YFormatSignalGeneratorShape, 14.5, u"50% Noise, 50% Mess"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(Chars(c.format(c.x)), c.text) << c.x;
}

// Numbers a text cannot show, and numbers far beyond any quantity: no undefined
// conversion, no index outside a table.
TEST(YValueText, InvalidAndExtremeNumbersAreSafe)
{
    // The logarithmic frequency and the shape are checked apart because infinities mean something
    // there: minus infinity is the logarithm of 0 Hz, and a shape clamps to its first or last
    // name.
    for (Formatter format : {YFormatPercents, YFormatVolume, YFormatVolumeNumber, YFormatFrequency,
                             YFormatTime, YFormatPan, YFormatDegrees, YFormatNote, YFormatNoteName})
    {
        EXPECT_TRUE(format(NaN).IsEmpty());
        EXPECT_TRUE(format(Inf).IsEmpty());
        EXPECT_TRUE(format(-Inf).IsEmpty());
    }
    EXPECT_TRUE(YFormatFrequencyLog10(NaN).IsEmpty());
    EXPECT_TRUE(YFormatFrequencyLog10(Inf).IsEmpty());
    EXPECT_TRUE(YFormatSignalGeneratorShape(NaN).IsEmpty());
    EXPECT_EQ(Chars(YFormatSignalGeneratorShape(Inf)), u"Mess");
    EXPECT_EQ(Chars(YFormatSignalGeneratorShape(-Inf)), u"Exponencial");

    // A note needs the logarithm of the frequency, which zero and negative numbers lack. Tiny
    // positive numbers are refused too, down to 5e-324, the smallest a double can hold.
    for (double f : {0.0, -440.0, 1e-300, 5e-324})
        EXPECT_TRUE(YFormatNote(f).IsEmpty()) << f;
    EXPECT_FALSE(YFormatNote(1e300).IsEmpty());
    // 1e300 seconds is far beyond a 64-bit integer, where a plain conversion is undefined, so the
    // whole number is expected to stop at the integer's limit.
    EXPECT_EQ(Chars(YFormatTime(1e300)), u"9223372036854775807 ms");
    EXPECT_EQ(Chars(YFormatPan(-1e300)), u"9223372036854775807% left");
    // Twenty characters cover the minus sign and the 19 digits; the percentage after them is not
    // compared.
    EXPECT_EQ(Chars(YFormatDegrees(-1e300)).substr(0, 20), u"-9223372036854775808");
}

// Types 3, 4 and 9 gain 12 dB per order, types 5 and 10 gain 6, so order 3 of type 10 gives 18.
// Types 0 and 8 show no slope, and a type outside the table gives an empty text. The product needs
// 64 bits: 0x7fffffff * 12 is 25769803764. The last argument is the separator between name and
// slope.
TEST(YValueText, FilterTypesShowTheirSlope)
{
    const struct
    {
        int32_t type;
        int32_t order;
        std::u16string text;
    } cases[] = {
        {0, 3, u"Peak"},
        {3, 2, u"Low-pass (24 dB/oct)"},
        {5, 1, u"Low-pass (6 dB/oct)"},
        {4, 4, u"High-pass (48 dB/oct)"},
        {10, 3, u"All-pass (18 dB/oct)"},
        {8, 2, u"Notch"},
        {9, 0x7fffffff, u"All-pass (25769803764 dB/oct)"},
        {11, 1, u""},
        {-1, 1, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Chars(YFormatFilterType(c.type, c.order, " ")), c.text) << c.type;
    EXPECT_EQ(Chars(YFormatFilterType(3, 1, "\n")), u"Low-pass\n(12 dB/oct)");
}

// Two neighbouring units are shown and the remainder is dropped, not rounded: 3599 seconds past 23
// hours still read as 23 hours. Unit words do not change for one, hence "1 days".
TEST(YValueText, DurationsUseTheLargestUnits)
{
    const struct
    {
        int64_t seconds;
        std::u16string text;
    } cases[] = {
        {86400 + 3600 + 1, u"1 days, 1 hours"},
        {59, u"0 min, 59 sec"},
        {3 * 3600 + 25 * 60 + 9, u"3 hours, 25 min"},
        {61, u"1 min, 1 sec"},
        {400 * 86400 + 23 * 3600 + 3599, u"400 days, 23 hours"},
        {0, u"0 min, 0 sec"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Chars(YFormatDuration(c.seconds)), c.text) << c.seconds;
    // The smallest 64-bit integer has no positive counterpart, so code that negates it would
    // overflow. Only the presence of some text is required here.
    EXPECT_FALSE(YFormatDuration(std::numeric_limits<int64_t>::min()).IsEmpty());
}

using Reader = bool (*)(const YString&, double&);

// A text and the number expected from it. The test for unreadable texts shares this type but does
// not look at the number.
struct ParseCase
{
    Reader parse;
    const char* text;
    double value;
};

TEST(YValueText, ReadersTakeNumbersAndTheirUnitWords)
{
    // A bare number is taken in the unit of its reader: 20 is milliseconds and gives 0.02 seconds,
    // -6 is decibels and gives 10^(-6/20). Letter case and outer spaces do not matter. For pan the
    // word decides the side, so "-25% right" is still +0.25. A mixed shape adds the second share
    // to the index of the first name, 5 + 0.25 for Sine and Harmonics. Names that begin alike must
    // be told apart: "sine power 8" is 2, not the 5 of Sine.
    const ParseCase cases[] = {
        {YParsePercents, "50", 0.5},
        {YParsePercents, " -12.5 %", -0.125},
        {YParseVolume, "-6", std::pow(10.0, -0.3)},
        {YParseVolume, "12 dB", std::pow(10.0, 0.6)},
        {YParseVolume, "silence", 0},
        {YParseVolume, "  SILENCE ", 0},
        {YParseTime, "20", 0.02},
        {YParseTime, "0.050 ms", 0.00005},
        {YParsePan, "-50", -0.5},
        {YParsePan, "25% left", -0.25},
        {YParsePan, "25% Right", 0.25},
        {YParsePan, "-25% right", 0.25},
        {YParsePan, "center", 0},
        {YParseFrequency, "440", 440},
        {YParseFrequency, "10.0 kHz", 10000},
        {YParseFrequency, "1.5khz", 1500},
        {YParseFrequency, "0 Hz", 0},
        {YParseFrequencyLog10, "1000", 3},
        {YParseFrequencyLog10, "1 kHz", 3},
        {YParseDegrees, "180", 0.5},
        {YParseDegrees, "90\u00B0 (25.0%)", 0.25},
        {YParseSignalGeneratorShape, "Sine", 5},
        {YParseSignalGeneratorShape, "sine power 8", 2},
        {YParseSignalGeneratorShape, "75% Sine, 25% Harmonics", 5.25},
        {YParseSignalGeneratorShape, "50% Noise,50% Mess", 14.5},
        {YParseSignalGeneratorShape, "99% Sine 4-root, 1% Rectangle", 10.01},
    };
    for (const ParseCase& c : cases)
    {
        // No case expects 123, so a reader that answers true without storing a number fails the
        // comparison below.
        double value = 123;
        EXPECT_TRUE(c.parse(YString::FromAnsi(c.text), value)) << c.text;
        EXPECT_NEAR(value, c.value, 1e-12) << c.text;
    }
}

TEST(YValueText, UnreadableTextLeavesTheResultAlone)
{
    // "1e999" is too large for a double, and zero or negative frequencies have no logarithm. The
    // shape reader wants names: a bare "5" is refused, and in a mix both percent signs and two
    // known names are needed, so one unknown name spoils the whole text.
    const ParseCase cases[] = {
        {YParsePercents, "", 0},
        {YParsePercents, "abc", 0},
        {YParsePercents, "nan", 0},
        {YParsePercents, "1e999", 0},
        {YParseVolume, "loud", 0},
        {YParseVolume, "dB", 0},
        {YParseVolume, "100000 dB", 0}, // no finite amplitude
        {YParseTime, "-", 0},
        {YParsePan, "left", 0},
        {YParseFrequency, "kHz", 0},
        {YParseFrequency, "inf", 0},
        {YParseFrequencyLog10, "0", 0},
        {YParseFrequencyLog10, "-5", 0},
        {YParseFrequencyLog10, "0 Hz", 0},
        {YParseDegrees, "\u00B0", 0},
        {YParseSignalGeneratorShape, "5", 0},
        {YParseSignalGeneratorShape, "Circle", 0},
        {YParseSignalGeneratorShape, "75% Sine, 25% Saw", 0},
        {YParseSignalGeneratorShape, "75 Sine, 25 Harmonics", 0},
        {YParseSignalGeneratorShape, "Sine,", 0},
    };
    for (const ParseCase& c : cases)
    {
        double value = 123;
        EXPECT_FALSE(c.parse(
            Heap(std::u16string(c.text, c.text + std::char_traits<char>::length(c.text))), value))
            << c.text;
        EXPECT_EQ(value, 123) << c.text;
    }
}

// Every text a formatting function writes reads back to its number, within
// what the text's rounding keeps.
TEST(YValueText, FormattedTextsReadBack)
{
    // The tolerance follows from the digits the text keeps. 12345 Hz is written as 12.3 kHz and
    // reads back as 12300, which is 45 off and within the 50 allowed. An amplitude of 0.5 becomes
    // -6.02 dB and returns as about 0.50003.
    const struct
    {
        Formatter format;
        Reader parse;
        double x;
        double tolerance;
    } cases[] = {
        {YFormatPercents, YParsePercents, 0.25, 1e-12},
        {YFormatPercents, YParsePercents, -0.0042, 1e-12},
        {YFormatVolume, YParseVolume, 0, 0},
        {YFormatVolume, YParseVolume, 0.5, 1e-3},
        {YFormatVolume, YParseVolume, 2, 1e-3},
        {YFormatTime, YParseTime, 0.25, 1e-12},
        {YFormatTime, YParseTime, 0.00005, 1e-12},
        {YFormatPan, YParsePan, 0, 0},
        {YFormatPan, YParsePan, -0.25, 1e-12},
        {YFormatPan, YParsePan, 1, 1e-12},
        {YFormatFrequency, YParseFrequency, 10000, 1e-9},
        {YFormatFrequency, YParseFrequency, 12345, 50},
        {YFormatFrequency, YParseFrequency, 440, 1e-9},
        {YFormatFrequency, YParseFrequency, 0.5, 1e-9},
        {YFormatFrequencyLog10, YParseFrequencyLog10, 4.0, 1e-9},
        {YFormatDegrees, YParseDegrees, 0.25, 1e-12},
        {YFormatDegrees, YParseDegrees, 0, 0},
        {YFormatSignalGeneratorShape, YParseSignalGeneratorShape, 5.25, 1e-12},
        {YFormatSignalGeneratorShape, YParseSignalGeneratorShape, 15, 0},
        {YFormatSignalGeneratorShape, YParseSignalGeneratorShape, 0, 0},
    };
    for (const auto& c : cases)
    {
        YString text = c.format(c.x);
        // NaN fails the comparison with any number, so a reader that reports success but stores
        // nothing is caught.
        double value = NaN;
        ASSERT_TRUE(c.parse(text, value)) << Ascii(text);
        EXPECT_NEAR(value, c.x, c.tolerance) << Ascii(text);
    }
}

TEST(YValueText, GraphTexts)
{
    EXPECT_EQ(Chars(YGraphPercentText(nullptr, 0.25)), u"25.0%");
    // Positive gain carries a plus sign and zero carries none. The gain is already in decibels,
    // unlike the amplitudes given to YFormatVolume.
    EXPECT_EQ(Chars(YGraphGainText(nullptr, 3)), u"+3.00 dB");
    EXPECT_EQ(Chars(YGraphGainText(nullptr, -3)), u"-3.00 dB");
    EXPECT_EQ(Chars(YGraphGainText(nullptr, 0)), u"0.00 dB");
    // The argument is a base 10 logarithm: 10^1.5 is 31.6.
    EXPECT_EQ(Chars(YGraphFrequencyLog10Text(nullptr, 1.5)), u"31.6 Hz");
}

TEST(YValueText, ParameterTextsShowAndStore)
{
    const struct
    {
        // One function serves both directions: with empty text it returns the display text of the
        // value, with other text it stores through the reference and returns an empty text. The
        // squared volume holds the square root of the amplitude: 0.5 * 0.5 = 0.25 is -12.0 dB, and
        // typing -12 stores the root of 10^(-12/20).
        YString (*function)(double&, const YString&);
        double value;
        std::u16string text;
        const char* typed;
        double stored;
    } cases[] = {
        {YParameterTextPercents, 0.5, u"50.0%", "12", 0.12},
        {YParameterTextTime, 0.25, u"250 ms", "20", 0.02},
        {YParameterTextVolume, 1, u"0.00 dB", "-20", 0.1},
        {YParameterTextVolume, 0, u"silence", "silence", 0},
        {YParameterTextVolumeSquared, 0.5, u"-12.0 dB", "-12", std::sqrt(std::pow(10.0, -0.6))},
    };
    for (const auto& c : cases)
    {
        double value = c.value;
        EXPECT_EQ(Chars(c.function(value, YString())), c.text);
        EXPECT_TRUE(c.function(value, YString::FromAnsi(c.typed)).IsEmpty());
        EXPECT_NEAR(value, c.stored, 1e-12) << c.typed;
        // A new copy is needed because the typed text has already changed the first variable.
        double kept = c.value;
        c.function(kept, "what");
        EXPECT_EQ(kept, c.value) << "unreadable text changes nothing";
    }
}

// A plug-in that shows its parameter through the same owner again, as a
// multiparameter whose first target is a multiparameter does.
class LoopingPlugin final : public YParameterValueNames
{
public:
    YString GetParameterValueNameFrom01(int32_t index, double position) override
    {
        lastIndex = index;
        ++calls;
        // With an owner set, the method asks for its own text again from inside the call, and the
        // failure switch below is not reached.
        if (owner != nullptr)
            return YString::Concat("inner ", YParameterValueToText(*owner, position));
        if (fail)
            throw YException("no text");
        return "plain";
    }

    YParameterTextOwner* owner = nullptr;
    int32_t lastIndex = -1;
    int calls = 0;
    bool fail = false;
};

TEST(YValueText, ParameterValueTextGuardsReentry)
{
    LoopingPlugin plugin;
    // The fields are the source of the names, the index handed to it, and the nesting depth, which
    // starts at 0.
    YParameterTextOwner owner{&plugin, 7, 0};
    EXPECT_EQ(Chars(YParameterValueToText(owner, 0.5)), u"plain");
    EXPECT_EQ(plugin.lastIndex, 7);

    plugin.owner = &owner;
    // The outer call reaches the plug-in; the nested one finds the depth raised and answers with
    // the position as a percentage instead. The plug-in's count therefore rises by one, from 1 to
    // 2.
    EXPECT_EQ(Chars(YParameterValueToText(owner, 0.25)), u"inner 25.0%");
    EXPECT_EQ(plugin.calls, 2);
    EXPECT_EQ(owner.textDepth, 0);

    // The owner must be cleared first, or the plug-in would return the nested text before it gets
    // to throw.
    plugin.owner = nullptr;
    plugin.fail = true;
    EXPECT_THROW(YParameterValueToText(owner, 0.25), YException);
    // A depth left raised would make the next ordinary call look nested and lose the plug-in's
    // text.
    EXPECT_EQ(owner.textDepth, 0) << "the counter comes down when the plug-in throws";

    // Without a source of names the text falls back to the percentage.
    YParameterTextOwner none;
    EXPECT_EQ(Chars(YParameterValueToText(none, 0.5)), u"50.0%");
}

TEST(YValueText, ShapeDisplayTextIgnoresTypedText)
{
    YValueNumber<double, double, 0, 0> shape(5.25, 0.0, 15.0);
    shape.SetDisplayTextFunction(YShapeDisplayText, nullptr, 0);
    EXPECT_EQ(Chars(shape.GetDisplayText()), u"75% Sine, 25% Harmonics");
    // The answer is true because a display text function took the text, although this one leaves
    // the number at 5.25.
    EXPECT_TRUE(shape.SetFromDisplayText("3"));
    EXPECT_EQ(shape.GetValue(), 5.25);
    // An integer value is not the kind of number this function shows, so it gives an empty text
    // rather than misreading the object.
    YValueNumber<int, int, 1, 0> other;
    EXPECT_TRUE(YShapeDisplayText(other, YString()).IsEmpty());
}
} // namespace
