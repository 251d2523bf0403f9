/*
 * Pins down a placeholder syntax used in two directions: YFormat puts values into a text, and
 * YFormatScanner takes them out of one. A YFormat is given its values in number order, the first
 * for {0}, and ToString hands out the filled text. A scanner is built from a format and a text,
 * and its chained readers then take the captured fields in number order, one field per call.
 * Targets are preset to values such as 5 or 99, so that one left alone can be told from one that
 * was written.
 */
#include <algorithm>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "tests/foundation/TestLocale.h"
#include "tests/foundation/TestStrings.h"

namespace
{
// One row: feed gives values to a fresh YFormat, and expected is the text that results. The first
// value given belongs to {0}, the second to {1}, so "{1} of {0}" fed with a and b gives "b of a".
struct FormatCase
{
    const char* format;
    std::function<void(YFormat&)> feed;
    const char* expected;
};

TEST(YFormatFill, ValuesGoWhereThePlaceholdersSay)
{
    // A width counts digits and leaves the sign out: -5 gives "-05" for {0:02} and "-   5" for {0
    // 4}. A two-digit width needs a leading zero: {0:12} gives a bare "5", {0:012} twelve digits.
    // A plus marks positive values and leaves zero bare. Doubles get four decimals by default, and
    // 2.25, an exact tie, becomes "2.2" at one decimal. An empty {} reads as number 0.
    const FormatCase cases[] = {
        {"{0:02}:{1:02}:{2:02}", [](YFormat& f) { f.ArgInteger(9).ArgInteger(5).ArgInteger(30); },
         "09:05:30"},
        {"{0:02}", [](YFormat& f) { f.ArgInteger(-5); }, "-05"},
        {"{0:04}", [](YFormat& f) { f.ArgInteger(7); }, "0007"},
        {"{0x;02}", [](YFormat& f) { f.ArgInteger(10); }, "0A"},
        {"{0x;02}", [](YFormat& f) { f.ArgInteger(255); }, "FF"},
        {"{0x}", [](YFormat& f) { f.ArgUnsigned(0xFFFFFFFFFFFFFFFFull); }, "FFFFFFFFFFFFFFFF"},
        {"{0;+.02}", [](YFormat& f) { f.ArgDouble(1.5); }, "+1.50"},
        {"{0;+.02}", [](YFormat& f) { f.ArgDouble(0.0); }, "0.00"},
        {"{0;+.02}", [](YFormat& f) { f.ArgDouble(-2.25); }, "-2.25"},
        {"{0}", [](YFormat& f) { f.ArgDouble(3.14159); }, "3.1416"},
        {"{0.1}", [](YFormat& f) { f.ArgDouble(2.25); }, "2.2"},
        {"{0;.12}", [](YFormat& f) { f.ArgDouble(0.1); }, "0.1"},
        {"{+0.2} dB", [](YFormat& f) { f.ArgDouble(3.0); }, "+3.00 dB"},
        {"{0}{1} ({2+} cents)", [](YFormat& f) { f.Arg("A").ArgInteger(4).ArgInteger(5); },
         "A4 (+5 cents)"},
        {"{0}{1} ({2+} cents)", [](YFormat& f) { f.Arg("A").ArgInteger(4).ArgInteger(0); },
         "A4 (0 cents)"},
        {"{0}{1} ({2+} cents)", [](YFormat& f) { f.Arg("A").ArgInteger(4).ArgInteger(-3); },
         "A4 (-3 cents)"},
        {"{0+}", [](YFormat& f) { f.ArgUnsigned(0); }, "0"},
        {"{0+}", [](YFormat& f) { f.ArgUnsigned(2); }, "+2"},
        {"{0}{2}({1} dB/oct)", [](YFormat& f) { f.Arg("Low-pass").ArgInteger(24).Arg(" "); },
         "Low-pass (24 dB/oct)"},
        {"{1} of {0}", [](YFormat& f) { f.Arg("a").Arg("b"); }, "b of a"},
        {"{1}{0}", [](YFormat& f) { f.Arg("a").Arg("b"); }, "ba"},
        {"{0}{1}", [](YFormat& f) { f.Arg("a").Arg("b"); }, "ab"},
        {"{}/{1}", [](YFormat& f) { f.Arg("a").Arg("b"); }, "a/b"},
        {"{0:12}", [](YFormat& f) { f.ArgInteger(5); }, "5"},
        {"{0:012}", [](YFormat& f) { f.ArgInteger(5); }, "000000000005"},
        {"{0 4}", [](YFormat& f) { f.ArgInteger(-5); }, "-   5"},
        {"[{0}]", [](YFormat& f) { f.ArgLiteral(nullptr); }, "[]"},
        {"[{0}]", [](YFormat& f) { f.ArgLiteral("lit"); }, "[lit]"},
        // Literal braces.
        {"{{0}}", [](YFormat&) {}, "{0}"},
        {"a}}b", [](YFormat&) {}, "a}b"},
        {"a}b", [](YFormat&) {}, "ab"},
        {"a}", [](YFormat&) {}, "a"},
        {"{{{0}}}", [](YFormat& f) { f.ArgInteger(1); }, "{1}"},
        // Placeholders without a value leave no text.
        {"{0}-{1}-{2}", [](YFormat& f) { f.Arg("x"); }, "x--"},
        // Values for numbers the format does not use are dropped.
        {"{0}{2}", [](YFormat& f) { f.Arg("a").Arg("b").Arg("c"); }, "ac"},
        {"{0}", [](YFormat& f) { f.Arg("a").Arg("b").ArgInteger(3).ArgDouble(1.0); }, "a"},
        {"{31}{0}", [](YFormat& f) { f.Arg("first"); }, "first"},
    };
    for (const FormatCase& c : cases)
    {
        YFormat format{YString::FromLiteral(c.format)};
        c.feed(format);
        EXPECT_EQ(Ascii(format.ToString()), c.expected) << "format " << c.format;
    }
}

TEST(YFormatFill, IntegersMatchTheCLibrary)
{
    // snprintf in the C locale is the reference for plain, padded and hex digits.
    const int64_t values[] = {0, 1, 9, 10, 255, 4096, 65535, 1234567, 9223372036854775807LL};
    // The values are zero or positive because the two libraries differ on negative ones: "%0*lld"
    // counts the sign in the width, so -5 at width 2 stays "-5", where YFormat gives "-05".
    for (int width = 0; width <= 20; ++width)
    {
        char decimal[16];
        char hex[16];
        // Width 5 makes "{0:05}" and "{0x05}"; the x may be followed by the width directly,
        // without a separator. The longest of these formats has seven characters, well within the
        // 16.
        std::snprintf(decimal, sizeof decimal, "{0:0%d}", width);
        std::snprintf(hex, sizeof hex, "{0x0%d}", width);
        for (int64_t v : values)
        {
            char expected[64];
            // The cast is needed because "%lld" reads a long long, and int64_t is plain long on
            // some platforms.
            std::snprintf(expected, sizeof expected, "%0*lld", width, static_cast<long long>(v));
            EXPECT_EQ(Ascii(YFormat(YString::FromLiteral(decimal)).ArgInteger(v).ToString()),
                      expected);
            std::snprintf(expected, sizeof expected, "%0*llX", width, static_cast<long long>(v));
            EXPECT_EQ(Ascii(YFormat(YString::FromLiteral(hex)).ArgInteger(v).ToString()), expected);
            // Zero is left out, since "%+lld" prints "+0" where {0+} prints "0".
            if (v != 0)
            {
                std::snprintf(expected, sizeof expected, "%+lld", static_cast<long long>(v));
                EXPECT_EQ(Ascii(YFormat("{0+}").ArgInteger(v).ToString()), expected);
            }
        }
    }
}

TEST(YFormatFill, PlaceholdersInAnyOrderGetTheirOwnValues)
{
    // Random formats of distinct numbers in random order, with and without text
    // between them, against plain substitution.
    std::mt19937 random(12345);
    for (int round = 0; round < 300; ++round)
    {
        // Up to 12 placeholders, so that two-digit numbers such as {10} occur too.
        int count = 1 + static_cast<int>(random() % 12);
        std::vector<int> numbers(count);
        for (int k = 0; k < count; ++k)
            numbers[k] = k;
        std::shuffle(numbers.begin(), numbers.end(), random);
        std::string format;
        std::string expected;
        for (int n : numbers)
        {
            // About half the placeholders follow the one before without text between them. Two of
            // those share one position in the literal text, and their values must still come out
            // in format order.
            if (random() % 2 != 0)
            {
                std::string between(random() % 3 + 1, static_cast<char>('a' + random() % 26));
                format += between;
                expected += between;
            }
            // The value names its own placeholder, so {3} must turn into "<3>" and a swapped pair
            // shows in the failure message.
            format += "{" + std::to_string(n) + "}";
            expected += "<" + std::to_string(n) + ">";
        }
        YFormat f(YString::FromAnsi(format.c_str()));
        // Values go in by number, 0 upwards, whatever order the format names them in.
        for (int k = 0; k < count; ++k)
            f.Arg(YString::FromAnsi(("<" + std::to_string(k) + ">").c_str()));
        ASSERT_EQ(Ascii(f.ToString()), expected) << "format " << format;
    }
}

TEST(YFormatFill, LongLiteralTextKeepsPlaceholderPositions)
{
    // Literal text is gathered in runs of 255 characters; positions must count
    // both what was appended and what is still gathered.
    std::string head(600, 'x');
    // The 600 characters before {1} are two full runs, 510, and 90 more, so the position of {1} is
    // wrong if either part is left out. The 255 here are exactly one run, the edge case for {0}.
    std::string middle(255, 'y');
    YFormat f(YString::FromAnsi((head + "{1}" + middle + "{0}z").c_str()));
    f.Arg("A").Arg("B");
    EXPECT_EQ(Ascii(f.ToString()), head + "B" + middle + "Az");
}

TEST(YFormatFill, WideValuesAndFormatsKeepTheirCharacters)
{
    // The euro sign and U+4E2D do not fit in one byte, so a step that narrowed the format or the
    // value would lose them.
    YFormat f(Heap(u"\u00C9t\u00E9 {0} \u20AC"));
    f.Arg(Heap(u"\u4E2D"));
    EXPECT_EQ(Chars(f.ToString()), u"\u00C9t\u00E9 \u4E2D \u20AC");
}

TEST(YFormatFill, WideFieldsStayWithinTheNumberBuffer)
{
    // Widths of up to 99 are accepted; the digit text is capped, never overrun.
    YString text = YFormat("{0:099}").ArgInteger(-5).ToString();
    // These two are assertions because the CharAt calls below need a text that long. The upper
    // limit of 100 is a sign and 99 digits.
    ASSERT_GT(text.Length(), 2);
    ASSERT_LE(text.Length(), 100);
    // Whatever the cap takes away must be padding: the sign stays in front and the value's own
    // digit at the end.
    EXPECT_EQ(text.CharAt(0), u'-');
    EXPECT_EQ(text.CharAt(text.Length() - 1), u'5');
}

TEST(YFormatFill, CopiesShareOneRecord)
{
    YFormat a("{0}+{1}");
    YFormat b(a);
    a.Arg("x");
    // This value goes in through the copy and still becomes {1}, because the one given through a
    // already took {0}.
    b.Arg("y");
    EXPECT_EQ(Ascii(a.ToString()), "x+y");
    YFormat c("other");
    c = b;
    EXPECT_EQ(Ascii(c.ToString()), "x+y");
    const YFormat& same = c; // named apart, so the self-assignment reads as meant
    // An assignment that let go of its record before taking the other's could lose the values
    // here, where both are the same.
    c = same;
    EXPECT_EQ(Ascii(c.ToString()), "x+y");
}

TEST(YFormatFill, TheTextTakenOutDoesNotChangeWithLaterValues)
{
    YFormat f("{0}{1}");
    f.Arg("a");
    // Text can be taken before all values are in: {1} has none yet and leaves nothing. The format
    // goes on accepting values afterwards.
    YString first = f.ToString();
    f.Arg("b");
    EXPECT_EQ(Ascii(first), "a");
    EXPECT_EQ(Ascii(f.ToString()), "ab");
}

TEST_F(GermanLocale, FormattedNumbersKeepThePoint)
{
    // With a decimal comma in force, the C library would print "1,50". The last value also shows
    // that a width is a minimum: 12345 keeps its five digits under {2:04}.
    EXPECT_EQ(Ascii(YFormat("{0;+.02} dB / {1} Hz / {2:04}")
                        .ArgDouble(1.5)
                        .ArgDouble(1234.5)
                        .ArgInteger(12345)
                        .ToString()),
              "+1.50 dB / 1234.5000 Hz / 12345");
    int32_t value = 0;
    // The integer ends at the point. Read by German rules, where the point groups thousands, the
    // text would be 1234.
    YFormatScanner("{0}", "1.234").ReadInt32(&value);
    EXPECT_EQ(value, 1);
}

TEST(YFormatErrors, UnclosedOrOutOfRangePlaceholdersThrow)
{
    // Two kinds of bad format give the same message: those that end before the closing brace, and
    // those whose number is not within 0 to 31.
    for (const char* format :
         {"abc{0", "abc{0:", "{", "abc{", "{0;.", "{32}", "{-1}", "{100}", "{999}", "{-5}"})
    {
        try
        {
            // The constructor itself must throw, before a value is given; reaching the next line
            // is the failure.
            YFormat f{YString::FromLiteral(format)};
            ADD_FAILURE() << "no exception for " << format;
        }
        catch (const YException& e)
        {
            EXPECT_EQ(Ascii(e.GetMessage()), "Formatting string ends in an argument specification.")
                << format;
            EXPECT_EQ(e.GetCode(), 0);
        }
    }
}

// --- Scanning --------------------------------------------------------------

std::vector<std::string> Fields(const YFormatScanResult& scan)
{
    std::vector<std::string> out;
    // Fields come out by placeholder number and not by place in the text: "{1}/{0}" on "a/b" lists
    // b, then a.
    for (int32_t n = 0; n < scan.GetFieldCount(); ++n)
        out.push_back(Ascii(scan.GetField(n)));
    return out;
}

struct ScanCase
{
    const char* format;
    const char* text;
    // Counts captures, so it stays below the number of placeholders when the text ends or stops
    // matching early.
    int32_t captured;
    std::vector<std::string> fields;
};

TEST(YFormatScan, CapturesTheTextOfEachPlaceholder)
{
    // A blank in the format matches a run of blanks or a tab. A field runs up to the literal that
    // follows it, or to the end of the text if that never comes: "{0}:{1}" on "12 34" captures "12
    // 34" whole. With nothing after it in the format, {0} ends at the first blank, giving "first".
    // Literal text that differs, as in "x{0}" on "y5", ends the scan with no capture.
    const ScanCase cases[] = {
        {"{0:04}-{1:02}-{2:02}", "2024-03-09", 3, {"2024", "03", "09"}},
        {"{0} {1}", "ab   cd", 2, {"ab", "cd"}},
        {"{0}:{1}", "12 34", 1, {"12 34"}},
        {"{0:02}:{1:02}:{2:02}.{3}", "12:34:56", 3, {"12", "34", "56"}},
        {"{0:02}:{1:02}:{2:02}.{3}", "12:34:56.250", 4, {"12", "34", "56", "250"}},
        {"{1}/{0}", "a/b", 2, {"b", "a"}},
        {"{0}", "", 0, {}},
        {"x{0}", "y5", 0, {}},
        {"{{{0}}}", "{7}", 1, {"7"}},
        {"{0} {1}", "ab\tcd", 2, {"ab", "cd"}},
        {"{0}", "first second", 1, {"first"}},
    };
    for (const ScanCase& c : cases)
    {
        YFormatScanner scan{YString::FromLiteral(c.format), YString::FromLiteral(c.text)};
        EXPECT_EQ(scan.GetCapturedCount(), c.captured) << c.format << " / " << c.text;
        EXPECT_EQ(Fields(scan), c.fields) << c.format << " / " << c.text;
    }
}

// Every field record starts empty: those the text never reached read as nothing.
TEST(YFormatScan, FieldsTheTextDidNotReachAreEmpty)
{
    YFormatScanner scan("{0};{1};{5}", "7");
    EXPECT_EQ(scan.GetCapturedCount(), 1);
    EXPECT_EQ(Ascii(scan.GetField(0)), "7");
    // Asking for a number the format never mentions is allowed up to 31 and gives an empty text.
    for (int32_t n = 1; n < 32; ++n)
        EXPECT_TRUE(scan.GetField(n).IsEmpty()) << n;
    int64_t first = 5;
    int64_t second = 5;
    scan.ReadInt64(&first).ReadInt64(&second);
    EXPECT_EQ(first, 7);
    EXPECT_EQ(second, 5);
}

TEST(YFormatScan, UnclosedOrOutOfRangePlaceholdersThrow)
{
    for (const char* format : {"{0", "a{0:", "{40}"})
    {
        EXPECT_THROW(YFormatScanner(YString::FromLiteral(format), "a b"), YException) << format;
    }
}

TEST(YFormatScan, ReadersTakeFieldsInOrder)
{
    int16_t year = 0;
    uint8_t month = 0;
    uint8_t day = 0;
    // The readers return the scanner, so the calls chain on a temporary. A leading zero does not
    // mean octal: "09" reads as 9.
    YFormatScanner("{0:04}-{1:02}-{2:02}", "2024-03-09")
        .ReadInt16(&year)
        .ReadByte(&month)
        .ReadByte(&day);
    EXPECT_EQ(year, 2024);
    EXPECT_EQ(month, 3);
    EXPECT_EQ(day, 9);
}

TEST(YFormatScan, ReadersHonourHexSignAndSaturation)
{
    uint8_t a = 0, b = 0, c = 0, f = 9;
    int32_t d = 0;
    uint32_t e = 0;
    // Out-of-range values stop at the nearest limit and do not wrap: 300 becomes 255 and -1
    // becomes 0 in a byte. ReadInt32 goes by its target's type, so 4294967295 fits the unsigned
    // one, although it is beyond the signed range.
    YFormatScanner("{0x};{1x};{2};{3};{4};{5}", "ff;7G;300;-42;4294967295;-1")
        .ReadByte(&a)
        .ReadByte(&b)
        .ReadByte(&c)
        .ReadInt32(&d)
        .ReadInt32(&e)
        .ReadByte(&f);
    EXPECT_EQ(a, 255);
    EXPECT_EQ(b, 7); // "G" ends the hexadecimal number
    EXPECT_EQ(c, 255);
    EXPECT_EQ(d, -42);
    EXPECT_EQ(e, 4294967295u);
    EXPECT_EQ(f, 0);
}

TEST(YFormatScan, LongDigitStringsSaturateAtTheTargetsRange)
{
    // One text with the result for each width. 4294967296 is 2 to the power 32, which cut to 32
    // bits would read as 0; it must give INT32_MAX. The twenty-digit texts are beyond 64 bits too.
    // A lone "-" writes 0.
    const struct
    {
        const char* text;
        int16_t asShort;
        int32_t asInt;
        int64_t asInt64;
    } cases[] = {
        {"70000", INT16_MAX, 70000, 70000},
        {"-70000", INT16_MIN, -70000, -70000},
        {"4294967296", INT16_MAX, INT32_MAX, 4294967296},
        {"-99999999999999999999", INT16_MIN, INT32_MIN, INT64_MIN},
        {"99999999999999999999", INT16_MAX, INT32_MAX, INT64_MAX},
        {"-", 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        int16_t s = 5;
        int32_t i = 5;
        int64_t l = 5;
        // Each read uses up a field, so the text appears three times, once per width.
        std::string text = std::string(c.text) + ";" + c.text + ";" + c.text;
        YFormatScanner("{0};{1};{2}", YString::FromAnsi(text.c_str()))
            .ReadInt16(&s)
            .ReadInt32(&i)
            .ReadInt64(&l);
        EXPECT_EQ(s, c.asShort) << c.text;
        EXPECT_EQ(i, c.asInt) << c.text;
        EXPECT_EQ(l, c.asInt64) << c.text;
    }
}

TEST(YFormatScan, AFieldWithoutDigitsLeavesItsTargetAndEndsTheReads)
{
    uint8_t a = 99, b = 99, c = 99;
    YFormatScanner scan("{0}-{1}-{2}", "x-5-6");
    // The first field has no digits, and after that even the good fields 5 and 6 are not read.
    scan.ReadByte(&a).ReadByte(&b).ReadByte(&c);
    EXPECT_EQ(a, 99);
    EXPECT_EQ(b, 99);
    EXPECT_EQ(c, 99);
    // The count is 0 after the failed ReadByte. ReadInt64 differs: in the next test it writes 0
    // for such a field, and the count stays at 6.
    EXPECT_EQ(scan.GetCapturedCount(), 0);
}

TEST(YFormatScan, WideAndFloatingReadersReadEveryField)
{
    int64_t wide = 5;
    int64_t after = 5;
    double d = 5;
    float f = 5;
    float huge = 5;
    double none = 5;
    YFormatScanner scan("{0};{1};{2};{3};{4};{5}", "x;12;-2.5e3 dB;0.1;1e300;word");
    // Exponents are understood and text after the number is ignored, so "-2.5e3 dB" is -2500.
    // 1e300 does not fit a float and becomes the largest finite one, not infinity.
    scan.ReadInt64(&wide).ReadInt64(&after).ReadDouble(&d).ReadFloat(&f).ReadFloat(&huge);
    scan.ReadDouble(&none);
    EXPECT_EQ(wide, 0) << "a field without digits reads as 0";
    EXPECT_EQ(after, 12) << "and the reads go on";
    EXPECT_EQ(d, -2500.0);
    EXPECT_EQ(f, 0.1f);
    EXPECT_EQ(huge, std::numeric_limits<float>::max());
    EXPECT_EQ(none, 0.0);
    EXPECT_EQ(scan.GetCapturedCount(), 6);
    double beyond = 7;
    // A seventh read finds no field and keeps its target, unlike "word", a captured field that was
    // read as 0.
    scan.ReadDouble(&beyond);
    EXPECT_EQ(beyond, 7.0);
}

TEST(YFormatScan, ReadsBeyondTheCapturedFieldsChangeNothing)
{
    uint8_t h = 1, m = 1, s = 1;
    uint32_t micro = 77;
    // The text ends after the minutes, so seconds and the fraction keep what the caller put there,
    // which lets presets serve as defaults.
    YFormatScanner("{0:02}:{1:02}:{2:02}.{3}", "12:34")
        .ReadByte(&h)
        .ReadByte(&m)
        .ReadByte(&s)
        .ReadInt32(&micro);
    EXPECT_EQ(h, 12);
    EXPECT_EQ(m, 34);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(micro, 77u);
}

TEST(YFormatScan, RepeatedNumbersNeverReadPastTheFields)
{
    // All 32 fields and 8 repeats: more captures than there are fields.
    std::string format;
    std::string text;
    for (int k = 0; k < 40; ++k)
    {
        // For k = 33 this adds "{1};" and the text "2;". A repeat carries the same value as the
        // first use, so it does not matter which capture a field keeps.
        format += "{" + std::to_string(k % 32) + "};";
        text += std::to_string(k % 32 + 1) + ";";
    }
    YFormatScanner scan(YString::FromAnsi(format.c_str()), YString::FromAnsi(text.c_str()));
    EXPECT_EQ(scan.GetCapturedCount(), 40);
    EXPECT_EQ(scan.GetFieldCount(), 32);
    for (int k = 0; k < 32; ++k)
    {
        uint8_t target = 0;
        scan.ReadByte(&target);
        EXPECT_EQ(target, k + 1);
    }
    uint8_t beyond = 200;
    // The count still says 40, but there are 32 fields, so a reader that trusted the count alone
    // would go past the last one.
    scan.ReadByte(&beyond);
    EXPECT_EQ(beyond, 200);
}
} // namespace
