#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "foundation/YException.h"
#include "foundation/YStringConversion.h"
#include "tests/foundation/TestLocale.h"
#include "tests/foundation/TestStoredNumbers.h"
#include "tests/foundation/TestStrings.h"

namespace
{
struct IntegerCase
{
    int64_t value;
    // minDigits counts digits only, without the sign; fill is the character put in front to reach
    // it.
    int8_t radix, minDigits;
    char16_t fill;
    const char* expected;
};

TEST(YIntegerToString, DigitsFillAndSign)
{
    // The sign stays in front of the fill: -5 with three digits gives "-005" or, filled with
    // spaces, "-  5". A number longer than the minimum is not cut, and a minimum of 100 is limited
    // to a shorter text.
    const IntegerCase cases[] = {
        {0, 10, 0, u'0', "0"},
        {255, 16, 4, u'0', "00FF"},
        {-255, 16, 0, u'0', "-FF"},
        {7, 2, 0, u'0', "111"},
        {123, 10, 2, u'0', "123"},
        {-5, 10, 3, u'0', "-005"},
        {-5, 10, 3, u' ', "-  5"},
        {std::numeric_limits<int64_t>::min(), 10, 0, u'0', "-9223372036854775808"},
        {std::numeric_limits<int64_t>::max(), 16, 0, u'0', "7FFFFFFFFFFFFFFF"},
        {35, 36, 0, u'0', "35"}, // radices beyond 16 count as 10
        {1, 10, 100, u'0', "0000000000000000000000000000000000000000000000000000000000000001"},
    };
    for (const IntegerCase& c : cases)
    {
        YString s = YStringConversion::IntegerToString(c.value, c.radix, c.minDigits, c.fill);
        EXPECT_FALSE(s.IsLiteral());
        EXPECT_EQ(Ascii(s), c.expected) << c.value;
        EXPECT_EQ(YString::FromInteger(c.value, c.radix, c.minDigits, c.fill), s);
    }
    EXPECT_EQ(Ascii(YStringConversion::UnsignedToString(~uint64_t{0}, 16, 0, u'0')),
              "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(Ascii(YString::FromUnsigned(~uint64_t{0}, 2)), std::string(64, '1'));
    EXPECT_EQ(Ascii(YString::FromUnsigned(42, 10, 5)), "00042");
}

// printf in the C locale is the reference for plain integer texts.
TEST(YIntegerToString, AgreesWithPrintf)
{
    std::mt19937_64 random(7);
    for (int i = 0; i < 2000; ++i)
    {
        // The random shift of 0 to 63 bits spreads the values over all lengths; without it nearly
        // all would have 17 to 19 digits.
        auto value = static_cast<int64_t>(random()) >> (random() % 64);
        char expected[64];
        std::snprintf(expected, sizeof expected, "%lld", static_cast<long long>(value));
        EXPECT_EQ(Ascii(YString::FromInteger(value)), expected);
        // Adding 1 before the negation keeps the smallest int64_t from overflowing; -1 gives 0 and
        // the minimum gives the maximum.
        auto magnitude = static_cast<unsigned long long>(value < 0 ? -(value + 1) : value);
        int width = static_cast<int>(random() % 20);
        std::snprintf(expected, sizeof expected, "%0*llX", width, magnitude);
        EXPECT_EQ(Ascii(YString::FromUnsigned(magnitude, 16, static_cast<int8_t>(width))),
                  expected);
    }
}

struct StringToIntegerCase
{
    const char* text;
    int32_t radix;
    int64_t value;
    // Characters taken, the sign included, even when no digit follows: "-" gives 0 with a count of
    // 1.
    int32_t count;
};

TEST(YStringToInteger, ReadsTheLeadingNumber)
{
    // Reading stops at the first character that is no digit of the radix: "101201" in radix 2
    // stops at the 2, so 101 gives 5 and the count is 3. No blank, plus sign or 0x prefix is
    // skipped, so "0x1F" is just the 0.
    const StringToIntegerCase cases[] = {
        {"-42abc", 10, -42, 3},
        {"ff", 16, 255, 2},
        {"0x1F", 16, 0, 1},
        {" 5", 10, 0, 0},
        {"+5", 10, 0, 0},
        {"9", 8, 0, 0},
        {"-", 10, 0, 1},
        {"1A", 10, 1, 1},
        {"", 10, 0, 0},
        {"7fFfFfFf", 16, 0x7FFFFFFF, 8},
        {"101201", 2, 5, 3},
        {"-9223372036854775808", 10, std::numeric_limits<int64_t>::min(), 20},
        // Beyond the range the nearest end holds while the digits are read on.
        {"9223372036854775807", 10, std::numeric_limits<int64_t>::max(), 19},
        {"9223372036854775808", 10, std::numeric_limits<int64_t>::max(), 19},
        {"18446744073709551617", 10, std::numeric_limits<int64_t>::max(), 20},
        {"-9223372036854775809", 10, std::numeric_limits<int64_t>::min(), 20},
        {"-99999999999999999999999x", 10, std::numeric_limits<int64_t>::min(), 24},
        {"FFFFFFFFFFFFFFFF", 16, std::numeric_limits<int64_t>::max(), 16},
    };
    for (const StringToIntegerCase& c : cases)
    {
        // Strings made by FromLiteral and by FromAnsi must read alike. The count starts at -1,
        // which no case expects, so a count left unset shows.
        for (const YString& s : {YString::FromLiteral(c.text), YString::FromAnsi(c.text)})
        {
            int32_t count = -1;
            EXPECT_EQ(YStringConversion::StringToInteger(s, c.radix, &count), c.value) << c.text;
            EXPECT_EQ(count, c.count) << c.text;
        }
    }
    EXPECT_EQ(YStringConversion::StringToInteger("12"), 12) << "the count is optional";
    EXPECT_EQ(YStringConversion::StringToInteger(Heap(u"\u0661\u0662")), 0)
        << "only ASCII digits are digits";
    EXPECT_EQ(YStringConversion::StringToInteger(Heap(u"3\u0131")), 3);
}

TEST(YParseDecimal, TakesOnlyWholeDecimalNumbersWithinTheLimit)
{
    constexpr int64_t Max = std::numeric_limits<int64_t>::max();
    struct Case
    {
        const char* text;
        int64_t limit;
        bool parsed;
        int64_t value;
    };
    // The limit is inclusive: 255 passes with 255 and 256 does not. Leading zeros are accepted;
    // signs, blanks, a point or an exponent refuse the whole text, and so does a negative limit,
    // even for "5".
    const Case cases[] = {
        {"0", 0, true, 0},
        {"007", 10, true, 7},
        {"255", 255, true, 255},
        {"256", 255, false, 0},
        {"2", 0, false, 0}, // a digit above a small limit
        {"9", 5, false, 0},
        {"5", 5, true, 5},
        {"9223372036854775807", Max, true, Max},
        {"9223372036854775808", Max, false, 0},
        {"18446744073709551621", Max, false, 0}, // 2^64 + 5 must not wrap to 5
        {"99999999999999999999999", Max, false, 0},
        {"", Max, false, 0},
        {" 5", Max, false, 0},
        {"5 ", Max, false, 0},
        {"+5", Max, false, 0},
        {"-0", Max, false, 0},
        {"0x10", Max, false, 0},
        {"1e3", Max, false, 0},
        {"1.0", Max, false, 0},
        {"5", -1, false, 0},
    };
    for (const Case& c : cases)
    {
        int64_t value = -1;
        EXPECT_EQ(YStringConversion::ParseDecimal(YString::FromAnsi(c.text), c.limit, value),
                  c.parsed)
            << c.text;
        EXPECT_EQ(value, c.parsed ? c.value : -1) << c.text << ": untouched when refused";
    }
    int64_t value = 0;
    EXPECT_FALSE(YStringConversion::ParseDecimal(Heap(u"\u0661"), 9, value))
        << "only ASCII digits are digits";
}

struct ToDoubleCase
{
    const char* text;
    double value;
};

TEST(YToDouble, ReadsTheGrammarAndNothingElse)
{
    // A malformed tail is dropped and the number before it stays: "1e+" gives 1, "1.5.5" gives
    // 1.5. A number beyond the range of double gives 0, not the nearest end as with
    // StringToInteger.
    const ToDoubleCase cases[] = {
        {" 2.5e3x", 2500},
        {"abc", 0},
        {"1,5", 1},
        {"", 0},
        {".5", 0.5},
        {"5.", 5},
        {"-.5e-1", -0.05},
        {"+3", 3},
        {"\t\n\v\f\r 7", 7},
        {"1e", 1},
        {"1e+", 1},
        {"1E+2", 100},
        {"-0", -0.0},
        {".", 0},
        {"-", 0},
        {"1.5.5", 1.5},
        {"0x1A", 0},
        {"0x1p3", 0},
        // Neither NaN nor infinity can come from a text.
        {"nan", 0},
        {"NAN(123)", 0},
        {"inf", 0},
        {"-Infinity", 0},
        {"1e400", 0},
        {"-1e999999999999999999", 0},
        {"1e-400", 0},
    };
    for (const ToDoubleCase& c : cases)
    {
        double value = YStringConversion::ToDouble(YString::FromLiteral(c.text));
        EXPECT_EQ(value, c.value) << c.text;
        // == takes -0.0 and 0.0 as equal, so the sign bit is compared as well: "-0" keeps its
        // minus, while "-" and "-Infinity" give a plus zero.
        EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.text;
        EXPECT_EQ(YStringConversion::ToDouble(YString::FromAnsi(c.text)), c.value) << c.text;
    }
    EXPECT_EQ(YStringConversion::ToDouble(Heap(u"\u0661.5")), 0) << "only ASCII digits";
    // These 17 digits and 292 zeros make a number of 309 digits, which rounds to the largest
    // double.
    std::string largest = "17976931348623157" + std::string(292, '0');
    EXPECT_EQ(YStringConversion::ToDouble(YString::FromAnsi(largest.c_str())),
              std::numeric_limits<double>::max());
    EXPECT_EQ(YStringConversion::ToDouble(YString::FromAnsi((largest + "0").c_str())), 0)
        << "ten times the largest double overflows";
    EXPECT_EQ(YStringConversion::ToDouble(Heap(u"2\u00B2")), 2);
}

TEST(YToDouble, CountsTheCharactersOfANumberInRange)
{
    // The count includes leading blanks: "  -2.5e3 dB" has 2 blanks and 6 number characters, so 8.
    // An exponent without digits is not counted, and a number out of range gives a count of 0.
    const struct
    {
        const char* text;
        double value;
        int32_t count;
    } cases[] = {
        {"  -2.5e3 dB", -2500, 8},
        {"12 kHz", 12, 2},
        {"1e", 1, 1},
        {"1e+x", 1, 1},
        {"7E-1%", 0.7, 4},
        {".5", 0.5, 2},
        {"-", 0, 0},
        {"silence", 0, 0},
        {"", 0, 0},
        {"1e999", 0, 0},
        {"1e-999", 0, 0},
    };
    for (const auto& c : cases)
    {
        int32_t count = -1;
        EXPECT_EQ(YStringConversion::ToDouble(YString::FromLiteral(c.text), &count), c.value)
            << c.text;
        EXPECT_EQ(count, c.count) << c.text;
    }
}

// strtod in the C locale reads the same decimal texts to the same doubles.
TEST(YToDouble, AgreesWithStrtod)
{
    std::mt19937 random(11);
    const char alphabet[] = "0123456789.e-+";
    for (int i = 0; i < 5000; ++i)
    {
        std::string text;
        int length = 1 + static_cast<int>(random() % 24);
        // The first 18 characters are digits and points only; e, - and + can come after them, so
        // exponents appear only in the longer texts.
        for (int k = 0; k < length; ++k)
            text += k < 18 ? alphabet[random() % 11] : alphabet[random() % 14];
        double expected = std::strtod(text.c_str(), nullptr);
        // The bound lies just above the smallest normal double, about 2.2e-308, so subnormal
        // results are left out too. An expected 0 is still compared.
        if (!std::isfinite(expected) || (expected != 0 && std::fabs(expected) < 2.3e-308))
            continue; // out of range: the strict reader gives 0 on purpose
        EXPECT_EQ(YStringConversion::ToDouble(YString::FromAnsi(text.c_str())), expected) << text;
    }
}

struct DoubleCase
{
    double value;
    // Below 10 this is the number of digits after the point; from 10 on it is the number of
    // significant digits, with trailing zeros dropped.
    int8_t decimals;
    const char* expected;
};

TEST(YDoubleToString, FixedAndGeneralNotation)
{
    // 1.5 with 2 decimals keeps its zero as "1.50", while 0.1 with 12 is just "0.1". A tie goes to
    // the even digit: 2.5 and 1.5 both give "2".
    const DoubleCase cases[] = {
        {3.14159, 4, "3.1416"},
        {-0.5, 1, "-0.5"},
        {1234567.0, 10, "1234567"},
        {0.1, 12, "0.1"},
        {1.5, 2, "1.50"},
        {-0.004, 2, "-0.00"},
        {1e20, 0, "100000000000000000000"},
        {2.5, 0, "2"},
        {1e-5, 12, "1e-05"},
        {123456789012345.0, 12, "1.23456789012e+14"},
        {1.5, -3, "2"}, // decimals below 0 count as 0
    };
    for (const DoubleCase& c : cases)
    {
        YString s = YStringConversion::DoubleToString(c.value, c.decimals);
        EXPECT_EQ(Ascii(s), c.expected) << c.value << " with " << int(c.decimals);
        EXPECT_EQ(YString::FromDouble(c.value, c.decimals), s);
    }
}

// printf in the C locale is the reference: %.nf below 10 decimals, %.ng above.
TEST(YDoubleToString, AgreesWithPrintf)
{
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    for (int i = 0; i < 3000; ++i)
    {
        double value = mantissa(random) * std::pow(10.0, static_cast<int>(random() % 40) - 20);
        for (int decimals : {0, 1, 2, 4, 9, 10, 12, 17, 40})
        {
            char expected[512];
            std::snprintf(expected, sizeof expected, decimals < 10 ? "%.*f" : "%.*g", decimals,
                          value);
            EXPECT_EQ(
                Ascii(YStringConversion::DoubleToString(value, static_cast<int8_t>(decimals))),
                expected);
        }
    }
    char largest[512];
    // The longest fixed text: a sign, 309 digits, the point and 9 decimals, 320 characters in all.
    std::snprintf(largest, sizeof largest, "%.9f", -std::numeric_limits<double>::max());
    EXPECT_EQ(Ascii(YString::FromDouble(-std::numeric_limits<double>::max(), 9)), largest);
}

// Tells -0.0 from 0.0, which == does not.
template <typename T> bool SameBits(T a, T b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The values, then finite values of random bit patterns up to the count.
template <typename T, typename Bits>
std::vector<T> WithRandomBitPatterns(std::vector<T> values, size_t count, uint32_t seed)
{
    std::mt19937_64 random(seed);
    while (values.size() < count)
    {
        // Bits must be as wide as T: the cast keeps the low bits of the draw and the copy below
        // takes them as the value's pattern.
        const Bits bits = static_cast<Bits>(random());
        T value;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value))
            values.push_back(value);
    }
    return values;
}

bool OnlyNumberCharacters(const std::string& text)
{
    return text.find_first_not_of("0123456789.e+-") == std::string::npos;
}

// Every double the settings store, awkward ones and random bit patterns, reads back to the
// bit; no shorter printf text reads back to it.
TEST(YDoubleToStoredString, ReadsBackBitIdenticalWithTheFewestDigits)
{
    for (double value : WithRandomBitPatterns<double, uint64_t>(AwkwardDoubles(), 5000, 7))
    {
        const std::string text = Ascii(YStringConversion::DoubleToStoredString(value));
        const double back = YStringConversion::ToDouble(YString::FromAnsi(text.c_str()));
        EXPECT_TRUE(SameBits(back, value)) << text << " for " << ShortestRoundTrip(value);
        EXPECT_LE(SignificantDigits(text), SignificantDigits(ShortestRoundTrip(value))) << text;
        EXPECT_TRUE(OnlyNumberCharacters(text)) << text;
    }
    EXPECT_EQ(Ascii(YStringConversion::DoubleToStoredString(0.546)), "0.546");
    // 0.546f widened is another double than 0.546, so as a double it needs 16 digits;
    // FloatToStoredString below writes the same float as "0.546".
    EXPECT_EQ(Ascii(YStringConversion::DoubleToStoredString(double(0.546f))), "0.5460000038146973");
    EXPECT_EQ(Ascii(YStringConversion::DoubleToStoredString(1.0 / 3)), "0.3333333333333333");
}

// A float reads back through the same reader, a double narrowed; random floats cover the
// cases where the float's own digits, read as a double, round twice.
TEST(YFloatToStoredString, ReadsBackAsTheSameFloatWithTheFewestDigits)
{
    using Limits = std::numeric_limits<float>;
    // 16777217 is 2^24 + 1, which a float cannot hold exactly, and becomes 16777216. 1e-40f and
    // denorm_min are subnormal, where a float has fewer significant bits.
    const std::vector<float> awkward = {
        0.546f,        0.1f,          1.0f / 3,       0.3333333f,
        Limits::min(), Limits::max(), -Limits::max(), Limits::denorm_min(),
        1e-40f,        16777217.0f,   -0.0f,          0.0f,
        -1.0f,         0.1234567f};
    for (float value : WithRandomBitPatterns<float, uint32_t>(awkward, 20000, 11))
    {
        const std::string text = Ascii(YStringConversion::FloatToStoredString(value));
        const float back =
            static_cast<float>(YStringConversion::ToDouble(YString::FromAnsi(text.c_str())));
        EXPECT_TRUE(SameBits(back, value)) << text;
        // The fewest %.Ng digits that strtod, narrowed, reads back as the float.
        int fewest = 1;
        char reference[64];
        // Tries 1 digit, then 2 and so on. Nothing is tried at 17, as 17 significant digits bring
        // back any double and so any float widened to one.
        for (; fewest < 17; ++fewest)
        {
            std::snprintf(reference, sizeof reference, "%.*g", fewest, double(value));
            if (static_cast<float>(std::strtod(reference, nullptr)) == value)
                break;
        }
        EXPECT_LE(SignificantDigits(text), fewest) << text;
        EXPECT_TRUE(OnlyNumberCharacters(text)) << text;
    }
    EXPECT_EQ(Ascii(YStringConversion::FloatToStoredString(0.546f)), "0.546");
    EXPECT_EQ(Ascii(YStringConversion::FloatToStoredString(-1.0f)), "-1");
}

// Number texts must not follow the decimal comma of the process locale.
TEST_F(GermanLocale, NumberTextsKeepThePoint)
{
    // Shows first that printf follows the locale; otherwise the checks below would pass without
    // proving a thing.
    char printed[32];
    std::snprintf(printed, sizeof printed, "%.2f", 1.5);
    ASSERT_STREQ(printed, "1,50") << "the locale is in force";

    EXPECT_EQ(Ascii(YString::FromDouble(1.5, 2)), "1.50");
    EXPECT_EQ(Ascii(YString::FromDouble(1234567.25, 12)), "1234567.25");
    EXPECT_EQ(Ascii(YStringConversion::DoubleToStoredString(1234567.25)), "1234567.25");
    EXPECT_EQ(Ascii(YStringConversion::FloatToStoredString(-0.25f)), "-0.25");
    EXPECT_EQ(Ascii(YString::FromInteger(-1234567)), "-1234567");
    EXPECT_EQ(YStringConversion::ToDouble("1.5"), 1.5);
    EXPECT_EQ(YStringConversion::ToDouble("1,5"), 1.0);
    EXPECT_EQ(YStringConversion::ToDouble(" -2.5e-3"), -0.0025);
}

TEST(YHexDigitToNumber, DigitsAndFailure)
{
    const char digits[] = "0123456789abcdef";
    for (int value = 0; value < 16; ++value)
    {
        EXPECT_EQ(YHexDigitToNumber(static_cast<char16_t>(digits[value])), value);
        EXPECT_EQ(YHexDigitToNumber(static_cast<char16_t>(std::toupper(digits[value]))), value);
    }
    // 0x0661 and 0xFF10 are digits in Unicode, Arabic-Indic one and full-width zero, but not here.
    for (char16_t bad : {u'g', u'G', u' ', u'-', char16_t(0x0661), char16_t(0xFF10), char16_t(0)})
    {
        try
        {
            YHexDigitToNumber(bad);
            ADD_FAILURE() << int(bad);
        }
        catch (const YException& e)
        {
            EXPECT_EQ(e.GetMessage(), "Invalid character to be converted to a number.");
            EXPECT_EQ(e.GetCode(), 0);
        }
    }
}

TEST(YStringConversionCase, ToLowerAndToUpperChangeOnlyAsciiLetters)
{
    // @ and [ stand just before A and after Z, ` and { just before a and after z, so a range check
    // one too wide would change them.
    YString mixed = Heap(u"Band 1 GAIN \u00C9\u00E9@[`{");
    EXPECT_EQ(Chars(YStringConversion::ToLower(mixed)), u"band 1 gain \u00C9\u00E9@[`{");
    EXPECT_EQ(Chars(YStringConversion::ToUpper(mixed)), u"BAND 1 GAIN \u00C9\u00E9@[`{");
    EXPECT_EQ(Chars(mixed), u"Band 1 GAIN \u00C9\u00E9@[`{");

    YString lower = YStringConversion::ToLower("abc");
    EXPECT_FALSE(lower.IsLiteral()) << "the copy's buffer is its own";
    // Even a text with nothing to change comes back in a buffer of its own.
    YString shared = Heap(u"xyz");
    YString copy = YStringConversion::ToLower(shared);
    EXPECT_NE(copy.GetWide(), shared.GetWide());
}
} // namespace
