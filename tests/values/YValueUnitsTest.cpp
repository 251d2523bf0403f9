/*
 * Checks the value classes that show a number in a unit, most of them bound to a local variable so
 * that a test can set and read the number directly. CheckTexts takes a number to its text and back
 * again. CheckHostileTexts feeds texts that hold no number or an extreme one, and requires the
 * value to stay unchanged or within its range. Parsing answers whether the number changed, so many
 * expectations depend on what the previous lines left in the variable.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "values/YValueStep.h"
#include "values/YValueUnits.h"

namespace
{
// One number, the text it must show and the rounding allowed on the way back. The default
// tolerance of 0 demands the exact number.
template <typename T> struct Row
{
    T value;
    std::u16string text;
    // How far the text's rounding may move the value read back.
    double tolerance = 0;
};

// Shows each row's value, checks its text, reads the text into the value set to
// `other`, and checks the number read back.
template <typename Value, typename T>
void CheckTexts(Value& value, T& variable, T other, const std::vector<Row<T>>& rows)
{
    for (const Row<T>& row : rows)
    {
        // Writes the bound variable directly, past the range check of the value, so rows have to
        // lie within the range themselves.
        variable = row.value;
        YString text = value.FormatDisplayText();
        EXPECT_EQ(Chars(text), row.text) << row.value;
        EXPECT_EQ(Chars(value.GetDisplayText()), row.text);
        // Moves the number away first, since SetFromDisplayText answers true only for a change.
        // `other` must therefore differ from the number in each row.
        variable = other;
        EXPECT_TRUE(value.SetFromDisplayText(text)) << Ascii(text);
        EXPECT_NEAR(static_cast<double>(variable), static_cast<double>(row.value), row.tolerance)
            << Ascii(text);
    }
}

// Texts that hold no number: the value does not change.
const char* const TextsWithoutNumbers[] = {
    "",   " ", "abc", "nan", "-nan", "inf", "-inf", "{0",
    "}{", "%", ".",   "-",   "dB",   "kHz", "left", "\x01\x7f",
};
// Numbers no value can hold: the value stays finite and in its range.
const char* const ExtremeTexts[] = {
    "1e999", "-1e999", "1e-999", "99999999999999999999999", "-99999999999999999999999",
    "0x1F",  "e5",
};

// The value must be finite and in range on entry, because the first loop requires it to stay as it
// is and the caller's number is what the later checks start from.
template <typename Value> void CheckHostileTexts(Value& value)
{
    for (const char* text : TextsWithoutNumbers)
    {
        auto before = value.GetValue();
        EXPECT_FALSE(value.SetFromDisplayText(YString::FromAnsi(text))) << text;
        EXPECT_EQ(value.GetValue(), before) << text;
    }
    for (const char* text : ExtremeTexts)
    {
        // The answer is not checked: a number clamped to an end may equal the one already held,
        // and then nothing changes.
        value.SetFromDisplayText(YString::FromAnsi(text));
        auto after = value.GetValue();
        EXPECT_TRUE(std::isfinite(static_cast<double>(after))) << text;
        EXPECT_GE(after, value.GetMin()) << text;
        EXPECT_LE(after, value.GetMax()) << text;
    }
}

TEST(YValueUnits, Percents)
{
    double v = 0;
    YValuePercents value(YValuePercents::Reference::Bind(v), 0, 1);
    // 0.1234 is written as 12.3% and reads back as 0.123, which is 0.0004 off and within the
    // tolerance.
    CheckTexts(value, v, 0.7,
               {{0.25, u"25.0%"},
                {0.005, u"0.50%"},
                {1, u"100.0%"},
                {0, u"0.00%"},
                {0.1234, u"12.3%", 0.0005}});
    EXPECT_TRUE(value.ParseDisplayText("50"));
    EXPECT_EQ(v, 0.5);
    EXPECT_EQ(Ascii(value.GetDisplayContentAt(0.5).GetText()), "50.0%");
    EXPECT_TRUE(value.ParseDisplayText("500 %"));
    EXPECT_EQ(v, 1) << "clamped";
    CheckHostileTexts(value);

    float f = 0;
    YValuePercentsF single(YValuePercentsF::Reference::Bind(f), 0, 1);
    // 0.25 and 0.5 are exact in single precision, so these rows need no tolerance.
    CheckTexts(single, f, 0.7f, {{0.25f, u"25.0%"}, {0.5f, u"50.0%"}});
    CheckHostileTexts(single);
}

TEST(YValueUnits, Volume)
{
    double v = 1;
    YValueVolume value(YValueVolume::Reference::Bind(v), 0, 1);
    // The default increments are float constants widened to double. 0.0004f is not the double
    // 0.0004, so the expected number takes the same route.
    EXPECT_EQ(value.GetInc(), static_cast<double>(0.0004f));
    EXPECT_EQ(value.GetMaxInc(), static_cast<double>(0.1f));
    CheckTexts(value, v, 0.3,
               {{0, u"silence"},
                {1, u"0.00 dB"},
                {0.1, u"-20.0 dB", 1e-12},
                {0.5, u"-6.02 dB", 1e-3},
                {0.001, u"-60.0 dB", 1e-12}});
    EXPECT_TRUE(value.ParseDisplayText("-6"));
    EXPECT_DOUBLE_EQ(v, std::pow(10.0, -0.3));
    // False has two causes: here the text is read but gives the number already held, while "quiet"
    // below cannot be read.
    EXPECT_FALSE(value.ParseDisplayText("-6 dB")) << "the same number";
    EXPECT_FALSE(value.ParseDisplayText("quiet"));
    EXPECT_DOUBLE_EQ(v, std::pow(10.0, -0.3)) << "a text without a number is not 0 dB";
    // 400 dB is an amplitude of 10^20, which is clamped to the maximum of 1.
    EXPECT_TRUE(value.ParseDisplayText("400"));
    EXPECT_EQ(v, 1);
    CheckHostileTexts(value);

    // On a narrow range the steps shrink with the width: 1 % of 0.02 is 0.0002 and 10 % is 0.002,
    // both below the defaults.
    YValueVolume narrow(0.5, 0.5, 0.52);
    EXPECT_NEAR(narrow.GetInc(), 0.0002, 1e-15);
    EXPECT_NEAR(narrow.GetMaxInc(), 0.002, 1e-15);
}

TEST(YValueUnits, Pan)
{
    double v = 0;
    YValuePan value(YValuePan::Reference::Bind(v), -1, 1);
    EXPECT_EQ(value.GetInc(), static_cast<double>(0.01f));
    // 0.255 loses its half percent in the text and returns as 0.25, hence the tolerance of 0.01 on
    // that row.
    CheckTexts(value, v, 0.7,
               {{0, u"center"},
                {-0.25, u"25% left"},
                {0.255, u"25% right", 0.01},
                {1, u"100% right"},
                {-1, u"100% left"}});
    EXPECT_TRUE(value.ParseDisplayText("-50"));
    EXPECT_EQ(v, -0.5);
    // Positions run over the range -1 to 1, so 0.375 is -1 + 0.375 * 2 = -0.25.
    EXPECT_EQ(Ascii(value.GetDisplayContentAt(0.375).GetText()), "25% left");
    CheckHostileTexts(value);
}

TEST(YValueUnits, TimeMS)
{
    double v = 0;
    YValueTimeMS value(YValueTimeMS::Reference::Bind(v), 0, 1);
    EXPECT_EQ(value.GetInc(), static_cast<double>(0.001f));
    EXPECT_EQ(value.GetMaxInc(), static_cast<double>(0.01f));
    CheckTexts(value, v, 0.7,
               {{0.25, u"250 ms"},
                {0.0005, u"0.50 ms"},
                {0, u"0 ms"},
                {1, u"1000 ms"},
                {0.00005, u"0.050 ms"}});
    // A bare number is in milliseconds although the variable holds seconds.
    EXPECT_TRUE(value.ParseDisplayText("20"));
    EXPECT_DOUBLE_EQ(v, 0.02);
    CheckHostileTexts(value);
}

TEST(YValueUnits, Frequency)
{
    double v = 1000;
    YValueFrequency value(YValueFrequency::Reference::Bind(v), 20, 20000);
    CheckTexts(value, v, 500.0,
               {{1000, u"1000 Hz"},
                {10000, u"10.0 kHz"},
                {20000, u"20.0 kHz"},
                {20, u"20.0 Hz"},
                {12345, u"12.3 kHz", 50}});
    // Positions are logarithmic, so the middle is the geometric mean of the ends, about 632 Hz,
    // and not 10010 Hz. The content at position 0.5 further down shows the same number.
    v = std::sqrt(20.0 * 20000.0);
    EXPECT_NEAR(value.Get01(), 0.5, 1e-12);
    EXPECT_TRUE(value.Set01(0));
    EXPECT_NEAR(v, 20, 1e-9);
    EXPECT_TRUE(value.Set01(1));
    EXPECT_NEAR(v, 20000, 1e-9);
    v = 1000;
    // A plain step multiplies: 10^0.003 takes 1000 Hz to about 1006.93 Hz, an equal distance on
    // the logarithmic scale wherever the value stands.
    EXPECT_TRUE(value.Step(1));
    EXPECT_NEAR(v, 1000 * std::pow(10.0, 0.003), 1e-9);
    EXPECT_EQ(Ascii(value.GetDisplayContentAt(0.5).GetText()), "632 Hz");
    EXPECT_EQ(value.GetInc(), 1.0);
    EXPECT_EQ(value.GetMaxInc(), 100.0);
    v = 1000;
    EXPECT_TRUE(value.StepScaled(1, 0));
    EXPECT_EQ(v, 1001) << "accelerated steps add hertz";
    CheckHostileTexts(value);
}

TEST(YValueUnits, FrequencyRefusesRangesWithoutLogarithms)
{
    double v = 1000;
    YValueFrequency value(YValueFrequency::Reference::Bind(v), 20, 20000);
    YXMLItem definition;
    // Neither 0 nor -5 has a logarithm, so the definition is refused and both old ends remain.
    definition.SetAttribute("min", "0");
    definition.SetAttribute("max", "-5");
    value.LoadDefinition(definition);
    EXPECT_EQ(value.GetMin(), 20);
    EXPECT_EQ(value.GetMax(), 20000);
    EXPECT_EQ(v, 1000) << "the value is not moved by the refused range";
    // Positions beyond both ends are tried too; the position read back must stay within 0 to 1 and
    // the frequency finite.
    for (double p : {-1.0, 0.0, 0.3, 1.0, 2.0})
    {
        value.Set01(p);
        double q = value.Get01();
        EXPECT_TRUE(q >= 0 && q <= 1) << p;
        EXPECT_TRUE(std::isfinite(v)) << p;
    }

    YXMLItem accepted;
    accepted.SetAttribute("min", "100");
    accepted.SetAttribute("max", "1000");
    value.LoadDefinition(accepted);
    EXPECT_EQ(v, 1000);
    // This is 10^2.5, midway between the logarithms 2 and 3 of the new ends. With the logarithms
    // of the old range the position would not be 0.5.
    v = 316.22776601683796;
    EXPECT_NEAR(value.Get01(), 0.5, 1e-12) << "the logarithms follow the new range";

    // With equal ends the logarithmic width is zero, so no quotient can give a position; 1 is
    // expected.
    YValueFrequency flat(50.0, 50, 50);
    EXPECT_EQ(flat.Get01(), 1.0);
}

TEST(YValueUnits, FrequencyLogAndLinear)
{
    // The variable and both ends hold base 10 logarithms: 3 stands for 1000 Hz. Texts still show
    // and read plain hertz.
    double v = 3;
    YValueFrequencyLog log(YValueFrequencyLog::Reference::Bind(v), std::log10(20.0),
                           std::log10(20000.0));
    CheckTexts(log, v, 2.0, {{3, u"1000 Hz", 1e-12}, {4, u"10.0 kHz", 1e-12}});
    EXPECT_FALSE(log.ParseDisplayText("0"));
    EXPECT_FALSE(log.ParseDisplayText("-5"));
    // The 4 was left by the last row above; the refused texts, which have no logarithm, must not
    // disturb it.
    EXPECT_EQ(v, 4);
    EXPECT_TRUE(log.ParseDisplayText("1000"));
    EXPECT_DOUBLE_EQ(v, 3);
    CheckHostileTexts(log);

    double f = 440;
    YValueFrequencyLinear linear(YValueFrequencyLinear::Reference::Bind(f), 20, 20000);
    CheckTexts(linear, f, 500.0, {{10000, u"10.0 kHz"}, {440, u"440 Hz"}});
    // The middle is the arithmetic one, (20 + 20000) / 2.
    EXPECT_EQ(Ascii(linear.GetDisplayContentAt(0.5).GetText()), "10010.0000")
        << "positions show the plain number";
    CheckHostileTexts(linear);
}

TEST(YValueUnits, GainAndPitch)
{
    double g = 0;
    YValueGain gain(YValueGain::Reference::Bind(g), -9, 9);
    // The plus in the format asks for a sign on positive numbers; zero still shows none.
    gain.SetDisplayFormat("{+0.2} dB");
    CheckTexts(gain, g, 1.0, {{3, u"+3.00 dB"}, {-4.5, u"-4.50 dB"}, {0, u"0.00 dB"}});
    CheckHostileTexts(gain);

    double p = 1;
    YValuePitch pitch(YValuePitch::Reference::Bind(p), 0.25, 4);
    // The range is 3.75 wide, so the increments are 0.0375 and 0.375. The range of 100 below is
    // wide enough to keep 0.1f and 1.
    EXPECT_DOUBLE_EQ(pitch.GetInc(), 0.0375) << "1 % of a range narrower than 10";
    EXPECT_DOUBLE_EQ(pitch.GetMaxInc(), 0.375);
    YValuePitch wide(1.0, 0, 100);
    EXPECT_EQ(wide.GetInc(), static_cast<double>(0.1f));
    EXPECT_EQ(wide.GetMaxInc(), 1.0);
    CheckTexts(pitch, p, 2.0, {{1, u"+1.00"}, {0.5, u"+0.50"}, {3.25, u"+3.25"}});
    CheckHostileTexts(pitch);
}

TEST(YValueUnits, MIDINote)
{
    int note = 60;
    YValueMIDINote value(YValueMIDINote::Reference::Bind(note), 0, 127);
    // The octave is the note divided by 12 and the remainder picks the name: 127 is 10 * 12 + 7,
    // which gives G10.
    CheckTexts(value, note, 1, {{60, u"C5"}, {61, u"C#5"}, {69, u"A5"}, {127, u"G10"}, {0, u"C0"}});
    // Names are read in either case: octave 3 and D# give 3 * 12 + 3 = 39. A name without its
    // octave, as in "C" below, is refused.
    EXPECT_TRUE(value.ParseDisplayText("d#3"));
    EXPECT_EQ(note, 39);
    EXPECT_TRUE(value.ParseDisplayText("64"));
    EXPECT_EQ(note, 64);
    EXPECT_FALSE(value.ParseDisplayText("C"));
    EXPECT_EQ(note, 64);
    EXPECT_EQ(Ascii(value.GetStepContent(61).GetText()), "C#5");
    // 127 is the last index of the 128 steps, so 128 and -1 lie just outside and give an empty
    // text.
    EXPECT_EQ(Ascii(value.GetStepContent(128).GetText()), "");
    EXPECT_EQ(Ascii(value.GetStepContent(-1).GetText()), "");
    // By position the content is the plain number, while by step it is the note name.
    EXPECT_EQ(Ascii(value.GetDisplayContentAt(1.0).GetText()), "127");
    EXPECT_EQ(value.GetStepCount(), 128);
    CheckHostileTexts(value);

    // Notes below zero have no name, so they are shown as numbers and read back the same way.
    int low = -5;
    YValueMIDINote below(YValueMIDINote::Reference::Bind(low), -12, 127);
    EXPECT_EQ(Ascii(below.FormatDisplayText()), "-5");
    low = 0;
    EXPECT_TRUE(below.ParseDisplayText("-5"));
    EXPECT_EQ(low, -5);
}

TEST(YValueUnits, PowerOfTwo)
{
    int e = 10;
    YValue2Pow value(YValue2Pow::Reference::Bind(e), 0, 20);
    CheckTexts(value, e, 3, {{10, u"1024"}, {0, u"1"}, {20, u"1048576"}});
    // The variable holds the exponent and the text its power. 1000 is no power of two, and the
    // result is the exponent of the largest one below it, 512 = 2^9.
    EXPECT_TRUE(value.ParseDisplayText("1000"));
    EXPECT_EQ(e, 9);
    EXPECT_TRUE(value.ParseDisplayText("-4"));
    EXPECT_EQ(e, 0);
    EXPECT_TRUE(value.ParseDisplayText("99999999999999999999999"));
    EXPECT_EQ(e, 20);
    EXPECT_EQ(Ascii(value.GetDisplayContentAt(0.5).GetText()), "1024");
    value.SetDisplayFormat("{0} samples");
    EXPECT_EQ(Ascii(value.FormatDisplayText()), "1048576 samples");
    // An empty format shows the bare number, as before a format was set.
    value.SetDisplayFormat("");
    EXPECT_EQ(Ascii(value.FormatDisplayText()), "1048576");
    CheckHostileTexts(value);

    int wide = 0;
    YValue2Pow unbounded(YValue2Pow::Reference::Bind(wide), -100, 100);
    // 2^62 is the largest power a signed 64-bit integer can hold, and a negative exponent gives no
    // whole number. Both kinds of exponent give an empty text, although the range of the value
    // allows them.
    for (int x : {-1, 31, 62, 63, 100})
    {
        wide = x;
        YString text = unbounded.FormatDisplayText();
        EXPECT_EQ(text.IsEmpty(), x < 0 || x > 62) << x;
    }
    wide = 62;
    EXPECT_EQ(Ascii(unbounded.FormatDisplayText()), "4611686018427387904");
}

TEST(YValueUnits, Degrees)
{
    double v = 0;
    YValueDegreesFrom01 value(YValueDegreesFrom01::Reference::Bind(v), 0, 1);
    CheckTexts(value, v, 0.7,
               {{0.25, u"90\u00B0 (25.0%)"}, {0, u"0\u00B0 (0%)"}, {0.5, u"180\u00B0 (50.0%)"}});
    // The last row left the variable at half a turn, which is also what 180 reads as. Without this
    // reset parsing would report no change.
    v = 0;
    EXPECT_TRUE(value.ParseDisplayText("180"));
    EXPECT_EQ(v, 180 * (1.0 / 360));
    CheckHostileTexts(value);
}

TEST(YValueUnits, SignalGeneratorShape)
{
    double v = 5;
    YValueSignalGeneratorShape value(YValueSignalGeneratorShape::Reference::Bind(v), 0, 15);
    CheckTexts(value, v, 3.0,
               {{5.25, u"75% Sine, 25% Harmonics", 1e-12},
                {15, u"Mess"},
                {0, u"Exponencial"},
                {5, u"Sine"},
                {9.5, u"50% Sine square root, 50% Sine 4-root", 1e-12}});
    EXPECT_EQ(Ascii(value.GetDisplayContentAt(1.0).GetText()), "Mess");
    EXPECT_EQ(Ascii(value.GetDisplayContentAt(0.0).GetText()), "Exponencial");
    // Here a bare number is accepted as the shape itself, although YParseSignalGeneratorShape
    // alone refuses one.
    EXPECT_TRUE(value.ParseDisplayText("7.5"));
    EXPECT_EQ(v, 7.5);
    CheckHostileTexts(value);
}

TEST(YValueUnits, StepValues)
{
    double v = 0;
    YValueStepPercents percents(YValueStepPercents::Reference::Bind(v), 0, 1, 0.01);
    // 33.333 % is 0.33333, which snaps to the nearest multiple of 0.01. The rows below use numbers
    // on the grid, or snapping would move them on the way back.
    EXPECT_TRUE(percents.ParseDisplayText("33.333"));
    EXPECT_DOUBLE_EQ(v, 0.33);
    EXPECT_EQ(Ascii(percents.FormatDisplayText()), "33.0%");
    CheckTexts(percents, v, 0.7, {{0.33, u"33.0%", 1e-12}, {0.05, u"5.0%", 1e-12}});
    CheckHostileTexts(percents);

    double s = 0;
    YValueStepDouble grid(YValueStepDouble::Reference::Bind(s), 0, 100, 0.25);
    // Multiples of 0.25 are exact in a double and fit into the four decimals shown, so no
    // tolerance is needed.
    CheckTexts(grid, s, 1.0, {{0.5, u"0.5000"}, {99.75, u"99.7500"}});
    CheckHostileTexts(grid);
}
} // namespace
