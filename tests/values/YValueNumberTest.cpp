/*
 * Checks numeric values of several types: how they clamp, step, map to positions, and read and
 * write text. Input from text, a position or a step count is computed in a wide enough form,
 * limited to the range and only then put into the variable, so extreme input ends at a bound
 * instead of wrapping. Text that holds no number leaves the value as it was, and NaN is replaced
 * by the default. Increments are derived from the range at construction and limit how far a scaled
 * step can go. Item wraps a settings item so that attributes can be compared as plain strings.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

#include "foundation/YCharFilter.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "values/YValueNumber.h"

namespace
{
using Double = YValueNumber<double, double, 0, 0>;
using DoubleByPosition = YValueNumber<double, double, 0, 1>;
using Float = YValueNumber<float, double, 0, 0>;
using Int = YValueNumber<int, int, 1, 0>;
using Short = YValueNumber<short, int, 1, 0>;
using Int64 = YValueNumber<int64_t, int64_t, 1, 0>;

constexpr int32_t IntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t IntMin = std::numeric_limits<int32_t>::min();
constexpr int64_t Int64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t Int64Min = std::numeric_limits<int64_t>::min();

// A settings item with one attribute.
struct Item
{
    // Without a name the item starts with no attributes, ready for Store to add them. A name needs
    // a text with it.
    explicit Item(const char* name = nullptr, const char* text = nullptr)
    {
        if (name != nullptr)
            item.SetAttribute(YString::FromAnsi(name), YString::FromAnsi(text));
    }
    // The fallback "(none)" keeps a missing attribute apart from an empty one.
    std::string Attribute(const char* name) const
    {
        return Ascii(item.GetAttribute(YString::FromAnsi(name), "(none)"));
    }
    YXMLItem item;
};

TEST(YValueNumber, ConstructionClampsAndDerivesIncrements)
{
    double bound = 150;
    // The increments follow from the range: a thousandth of 100 is 0.1, and the largest step is
    // ten times that. The default is taken after clamping, so it is 100 and not 150.
    Double d(Double::Reference::Bind(bound), 0, 100);
    EXPECT_EQ(bound, 100) << "the caller's variable is clamped";
    EXPECT_EQ(d.GetDefaultValue(), 100);
    EXPECT_TRUE(d.IsAssigned());
    EXPECT_EQ(d.GetInc(), 0.1);
    EXPECT_EQ(d.GetMaxInc(), 1.0);

    Double local(150.0, 0, 100);
    EXPECT_EQ(local.GetValue(), 100);
    EXPECT_EQ(local.GetDefaultValue(), 150) << "a local default is the initial number itself";
    // True although the value is 100 before and after: the default 150 is compared with it first
    // and clamped afterwards.
    EXPECT_TRUE(local.SetDefault());
    EXPECT_EQ(local.GetValue(), 100) << "and is validated when used";

    Double unassigned(Double::Reference(), 0, 1);
    EXPECT_FALSE(unassigned.IsAssigned());

    // An empty range would give increments of 0 and a position of 0/0, so fixed numbers take their
    // place.
    Double flat(5.0, 5, 5);
    EXPECT_EQ(flat.GetInc(), 1.0);
    EXPECT_EQ(flat.GetMaxInc(), 10.0);
    EXPECT_EQ(flat.Get01(), 0.0);

    // A thousandth of the default range 0 to 100 would be 0.1, so an integer's increment is raised
    // to 1. The range of 20000 below gives 20 without that.
    Int i;
    EXPECT_EQ(i.GetValue(), 0);
    EXPECT_EQ(i.GetMax(), 100);
    EXPECT_EQ(i.GetInc(), 1);
    EXPECT_EQ(i.GetMaxInc(), 10);
    EXPECT_TRUE(i.IsAssigned());
    Int wide(0, 0, 20000);
    EXPECT_EQ(wide.GetInc(), 20);
    EXPECT_EQ(wide.GetMaxInc(), 200);
    Float f(0.0f, 0, 1);
    EXPECT_EQ(f.GetInc(), static_cast<float>(0.001));
}

TEST(YValueNumber, TextsOfEachInstance)
{
    // One number has three text forms: GetText writes six decimals, the display four, and Store
    // just the digits needed, so 0.1 is stored as "0.1".
    Double d(0.1, 0, 1);
    Float f(0.1f, 0, 1);
    Int i(42, 0, 100);
    Int64 l(Int64Max, 0, Int64Max);
    EXPECT_EQ(Ascii(d.GetText()), "0.100000");
    EXPECT_EQ(Ascii(f.GetText()), "0.100000");
    EXPECT_EQ(Ascii(i.GetText()), "42");
    EXPECT_EQ(Ascii(d.FormatDisplayText()), "0.1000");
    EXPECT_EQ(Ascii(i.FormatDisplayText()), "42");
    EXPECT_EQ(Ascii(l.FormatDisplayText()), "9223372036854775807");

    Item stored;
    d.Store(stored.item);
    EXPECT_EQ(stored.Attribute("value"), "0.1");
    // The key names the attribute, so this value is written beside "value" in the same item
    // instead of replacing it.
    f.SetKey("level");
    f.Store(stored.item);
    EXPECT_EQ(stored.Attribute("level"), "0.1");
    i.Store(stored.item);
    EXPECT_EQ(stored.Attribute("value"), "42");
    DoubleByPosition precise(1.0 / 3.0, 0, 1);
    precise.Store(stored.item);
    EXPECT_EQ(stored.Attribute("value"), "0.3333333333333333");
}

TEST(YValueNumber, CharacterFilters)
{
    Double d(0.0, 0, 1);
    Int i(0, 0, 1);
    EXPECT_EQ(d.GetCharFilter(), &YCharFilter::FloatFilter::Instance);
    EXPECT_EQ(i.GetCharFilter(), &YCharFilter::IntegerFilter::Instance);
    const struct
    {
        const YCharFilter::Interface& filter;
        const char16_t* allowed;
        const char16_t* refused;
        uint8_t keys;
    } cases[] = {
        {YCharFilter::AllFilter::Instance, u"a-.Z \u00E9", u"", 23},
        {YCharFilter::FloatFilter::Instance, u"0189-.", u"e+,a ", 6},
        {YCharFilter::IntegerFilter::Instance, u"0189-", u".e+a", 2},
    };
    // The texts are walked up to their terminating zero, so the empty one adds no check. The
    // filters are narrower than the parsers: the float filter refuses "+" and "e", yet "+3.50 dB"
    // and "1e300" are read elsewhere in these tests.
    for (const auto& c : cases)
    {
        for (const char16_t* p = c.allowed; *p != 0; ++p)
            EXPECT_TRUE(c.filter.IsAllowed(*p)) << static_cast<int>(*p);
        for (const char16_t* p = c.refused; *p != 0; ++p)
            EXPECT_FALSE(c.filter.IsAllowed(*p)) << static_cast<int>(*p);
        EXPECT_EQ(c.filter.GetKeyGroups(), c.keys);
    }
}

TEST(YValueNumber, RestoreClampsWhatItReads)
{
    const struct
    {
        const char* text;
        double asDouble;
        int asInt;
        short asShort;
    } cases[] = {
        {"50", 50, 50, 50},
        {"1e300", 100, 1, 1}, // the integers read the digits before "e"
        {"-5", 0, 0, 0},
        {"70000", 100, 100, 100}, // saturates, then clamps: never 4464
        {"99999999999999999999", 100, 100, 100},
        {"nan", 7, 7, 7}, // a word holds no number: nothing changes
        {"inf", 7, 7, 7},
        {"1e999", 7, 1, 1}, // beyond the doubles: no number either
        {"-", 7, 7, 7},
        {"", 7, 7, 7}, // no field at all
    };
    for (const auto& c : cases)
    {
        Item item("value", c.text);
        // The values start at 7, which none of the readable texts produces, so a 7 at the end
        // shows that the text was not taken.
        Double d(7.0, 0, 100);
        Int i(7, 0, 100);
        Short s(7, 0, 100);
        d.Restore(item.item);
        i.Restore(item.item);
        s.Restore(item.item);
        EXPECT_EQ(d.GetValue(), c.asDouble) << c.text;
        EXPECT_EQ(i.GetValue(), c.asInt) << c.text;
        EXPECT_EQ(s.GetValue(), c.asShort) << c.text;
    }

    // Here the range cannot hide a wrong conversion: 70000 cut to 16 bits would be 4464, which
    // lies inside the range of short. Limiting has to happen before the number is narrowed.
    Short full(0, std::numeric_limits<short>::min(), std::numeric_limits<short>::max());
    Item big("value", "70000");
    full.Restore(big.item);
    EXPECT_EQ(full.GetValue(), 32767);
    // 1e300 fits a double but not a float, so it must meet the bound before it is converted.
    Float f(0.5f, -1e30f, 1e30f);
    Item huge("value", "1e300");
    f.Restore(huge.item);
    EXPECT_EQ(f.GetValue(), 1e30f);
    Int64 l(5, Int64Min, Int64Max);
    Item word("value", "word");
    l.Restore(word.item);
    EXPECT_EQ(l.GetValue(), 5);
    Item wide("value", "-99999999999999999999");
    l.Restore(wide.item);
    EXPECT_EQ(l.GetValue(), Int64Min);

    Double d(7.0, 0, 100);
    // Sets the default apart from the current 7, so that the 3 below shows where the number came
    // from.
    d.SetDefaultValue(3);
    Item other("other", "5");
    d.Restore(other.item);
    EXPECT_EQ(d.GetValue(), 3) << "no attribute: the default";
}

TEST(YValueNumber, NaNNeverStays)
{
    double bound = 0.5;
    Double d(Double::Reference::Bind(bound), 0, 1);
    d.SetDefaultValue(0.25);
    // NaN compares false with both bounds, so ordinary clamping would let it through and it needs
    // a check of its own.
    bound = std::numeric_limits<double>::quiet_NaN();
    d.Validate();
    EXPECT_EQ(bound, 0.25) << "validation maps NaN to the default";
    bound = 0.75;
    EXPECT_TRUE(d.Set01(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(bound, 0.25) << "a NaN position restores the default";

    Int i(50, 0, 100);
    i.SetDefaultValue(10);
    EXPECT_TRUE(i.Set01(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(i.GetValue(), 10);
    // Infinite positions do have a direction and go to the matching end, unlike NaN.
    i.Set01(-std::numeric_limits<double>::infinity());
    EXPECT_EQ(i.GetValue(), 0);
    i.Set01(std::numeric_limits<double>::infinity());
    EXPECT_EQ(i.GetValue(), 100);
}

TEST(YValueNumber, StepsByIncrements)
{
    const struct
    {
        int32_t steps;
        // For this integer range a quarter of the steps counts, cut toward zero, but at least one
        // increment unless the count is 0: 7 moves by 1, 8 by 2, -9 by -2 and 40 by 10.
        int expected;
    } integerSteps[] = {{0, 50}, {1, 51}, {7, 51}, {8, 52}, {-9, 48}, {-1, 49}, {40, 60}};
    for (const auto& c : integerSteps)
    {
        Int i(50, 0, 100);
        EXPECT_EQ(i.Step(c.steps), c.expected != 50) << c.steps;
        EXPECT_EQ(i.GetValue(), c.expected) << c.steps;
        EXPECT_TRUE(i.IsAssigned());
    }

    // Floating-point values count each step in full: three increments of 0.1 give 50.3.
    Double d(50.0, 0, 100);
    EXPECT_TRUE(d.Step(3));
    EXPECT_DOUBLE_EQ(d.GetValue(), 50.3);
    EXPECT_TRUE(d.StepScaled(1, 0));
    EXPECT_DOUBLE_EQ(d.GetValue(), 50.4);
    // The second argument is a power of two applied to the increment: 0.1 * 2^3 adds 0.8 to 50.4.
    // The result is limited to the largest increment before it is multiplied by the steps, so
    // further down -2 steps move by 2 and not by 6.4.
    EXPECT_TRUE(d.StepScaled(1, 3));
    EXPECT_DOUBLE_EQ(d.GetValue(), 51.2);
    EXPECT_TRUE(d.StepScaled(-2, 5)); // 3.2 per step is above maxinc 1
    EXPECT_DOUBLE_EQ(d.GetValue(), 49.2);
    EXPECT_TRUE(d.StepScaled(1, 100000));
    EXPECT_DOUBLE_EQ(d.GetValue(), 50.2);
    EXPECT_FALSE(d.StepScaled(1, -100000)) << "a vanishing size changes nothing";

    Int i(50, 0, 100);
    EXPECT_FALSE(i.StepScaled(1, -1)) << "2^-1 cut to a whole number is 0";
    EXPECT_TRUE(i.StepScaled(1, 3));
    EXPECT_EQ(i.GetValue(), 58);
    // 2^30 is limited to the largest increment, 10, which takes 58 to 48.
    EXPECT_TRUE(i.StepScaled(-1, 30));
    EXPECT_EQ(i.GetValue(), 48);

    DoubleByPosition byPosition(100.0, 0, 100);
    EXPECT_FALSE(byPosition.Step(1)) << "at the maximum";
    EXPECT_TRUE(byPosition.Step(-10));
    EXPECT_DOUBLE_EQ(byPosition.GetValue(), 99.0);
}

// Ranges as wide as the types: every computation stays in range.
TEST(YValueNumber, WideRangesSaturate)
{
    // The range holds 2^32 numbers, more than an int32_t can count, so the step count stops at
    // IntMax.
    Int i(0, IntMin, IntMax);
    EXPECT_EQ(i.GetStepCount(), IntMax);
    EXPECT_TRUE(i.Set01(1.0));
    EXPECT_EQ(i.GetValue(), IntMax);
    EXPECT_EQ(i.Get01(), 1.0);
    EXPECT_FALSE(i.StepScaled(IntMax, 62));
    EXPECT_EQ(i.GetValue(), IntMax);
    // Lifts the limit on scaled steps, which would otherwise be a hundredth of the range, so that
    // one call can cross from one end to the other.
    i.SetMaxInc(IntMax);
    EXPECT_TRUE(i.StepScaled(IntMin, 62));
    EXPECT_EQ(i.GetValue(), IntMin);
    i.SetInc(IntMax);
    EXPECT_TRUE(i.Step(IntMax));
    EXPECT_EQ(i.GetValue(), IntMax);
    // The middle is -2147483648 + 2147483647.5, which is -0.5; adding 0.5 for rounding gives 0.
    EXPECT_TRUE(i.Set01(0.5));
    EXPECT_EQ(i.GetValue(), 0);

    Int64 l(0, Int64Min, Int64Max);
    EXPECT_EQ(l.GetStepCount(), IntMax);
    // Int64Max has no exact double and rounds up to 2^63, which no longer fits the type. The
    // result has to be limited before the conversion back.
    EXPECT_TRUE(l.Set01(1.0));
    EXPECT_EQ(l.GetValue(), Int64Max);
    EXPECT_TRUE(l.Set01(0.0));
    EXPECT_EQ(l.GetValue(), Int64Min);
    l.SetInc(Int64Max);
    l.SetMaxInc(Int64Max);
    EXPECT_TRUE(l.StepScaled(IntMax, IntMax));
    EXPECT_EQ(l.GetValue(), Int64Max);
    EXPECT_TRUE(l.Step(IntMin));
    EXPECT_EQ(l.GetValue(), Int64Min);

    Short s(0, -32768, 32767);
    EXPECT_EQ(s.GetStepCount(), 65536);
    s.SetInc(32767);
    // IntMax * 32767 exceeds 32 bits, so the product needs a wider type or a limit before it
    // reaches the range check.
    EXPECT_TRUE(s.Step(IntMax));
    EXPECT_EQ(s.GetValue(), 32767);

    // The width of this range is twice the largest float: infinite as a float, but finite as a
    // double.
    Float f(0.0f, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    EXPECT_TRUE(f.Set01(1.0));
    EXPECT_EQ(f.GetValue(), std::numeric_limits<float>::max());
    f.SetInc(std::numeric_limits<float>::max());
    f.SetMaxInc(std::numeric_limits<float>::max());
    // The value already stands at the maximum, so even a huge step must report no change and leave
    // a finite number.
    EXPECT_FALSE(f.StepScaled(IntMax, IntMax));
    EXPECT_TRUE(std::isfinite(f.GetValue()));
}

TEST(YValueNumber, PositionsMapLinearly)
{
    Int i(0, 0, 3);
    EXPECT_TRUE(i.Set01(0.5));
    EXPECT_EQ(i.GetValue(), 2) << "1.5 + 0.5 cut toward zero";
    Double d(0.0, 0, 3);
    EXPECT_TRUE(d.Set01(0.5));
    EXPECT_EQ(d.GetValue(), 1.5);
    EXPECT_FALSE(d.Set01(0.5));
    EXPECT_EQ(d.Get01(), 0.5);
    // 7 * 3 is 21, which differs from 1.5 and is then clamped to 3.
    EXPECT_TRUE(d.Set01(7)); // compared before validation
    EXPECT_EQ(d.GetValue(), 3);

    EXPECT_EQ(Ascii(d.GetDisplayContentAt(0.25).GetText()), "0.7500");
    EXPECT_EQ(d.GetValue(), 3) << "a content at a position changes nothing";
    EXPECT_EQ(d.GetDisplayContentAt(0.25)->textFlags, 24);
    EXPECT_EQ(Ascii(i.GetDisplayContentAt(1.0).GetText()), "3");
    // Both ends count, so 0 to 3 has four steps. A floating-point range has no countable steps and
    // reports 0.
    EXPECT_EQ(i.GetStepCount(), 4);
    EXPECT_EQ(d.GetStepCount(), 0);
    EXPECT_TRUE(i.SetStep(1));
    EXPECT_EQ(i.GetValue(), 1);
    EXPECT_EQ(Ascii(i.GetStepContent(3).GetText()), "3");
}

TEST(YValueNumber, ParsesThroughTheDisplayFormat)
{
    Double gain(0.0, -12, 12);
    // The plus sign appears for positive numbers only, so 0 shows as "0.00 dB" and 3.5 as "+3.50
    // dB".
    gain.SetDisplayFormat("{+0.2} dB");
    EXPECT_EQ(Ascii(gain.FormatDisplayText()), "0.00 dB");
    EXPECT_TRUE(gain.ParseDisplayText("+3.50 dB"));
    EXPECT_EQ(gain.GetValue(), 3.5);
    EXPECT_EQ(Ascii(gain.FormatDisplayText()), "+3.50 dB");
    EXPECT_TRUE(gain.SetFromDisplayText("40 dB"));
    EXPECT_EQ(gain.GetValue(), 12);
    EXPECT_FALSE(gain.ParseDisplayText("12"));
    EXPECT_FALSE(gain.ParseDisplayText("")) << "no field at all";
    EXPECT_FALSE(gain.ParseDisplayText("loud dB"));
    EXPECT_FALSE(gain.ParseDisplayText("1e999 dB"));
    EXPECT_EQ(gain.GetValue(), 12);

    Int i(5, 0, 100);
    EXPECT_FALSE(i.ParseDisplayText("x7"));
    EXPECT_EQ(i.GetValue(), 5);
    // Reading succeeds and clamping follows, so the text changes the value to the bound 100.
    EXPECT_TRUE(i.ParseDisplayText("70000"));
    EXPECT_EQ(i.GetValue(), 100);
    EXPECT_FALSE(i.ParseDisplayText("-")) << "a sign without digits is no number";
    EXPECT_TRUE(i.ParseDisplayText("-3"));
    EXPECT_EQ(i.GetValue(), 0);

    Int hex(0, 0, 1000);
    // The "0x" before the brace is fixed text that must be matched; the field inside it reads
    // hexadecimal, so 1F is 16 + 15 = 31.
    hex.SetDisplayFormat("0x{0x}");
    EXPECT_TRUE(hex.ParseDisplayText("0x1F"));
    EXPECT_EQ(hex.GetValue(), 31);
    EXPECT_EQ(Ascii(hex.FormatDisplayText()), "0x1F");
}

TEST(YValueNumber, DefinitionsReadTheirAttributes)
{
    YXMLItem definition;
    definition.SetAttribute("id", "gain");
    definition.SetAttribute("min", "-10");
    definition.SetAttribute("max", "10");
    definition.SetAttribute("value", "4");
    definition.SetAttribute("inc", "0.5");
    definition.SetAttribute("format", "{0;.1} dB");
    Double d(0.0, 0, 100);
    // No maxinc is given, so the 1.0 derived from the old range of 100 stands against the new
    // increment 0.5, and the larger is kept.
    d.LoadDefinition(definition);
    EXPECT_EQ(Ascii(d.GetKey()), "gain");
    EXPECT_EQ(d.GetMin(), -10);
    EXPECT_EQ(d.GetValue(), 4);
    EXPECT_EQ(d.GetDefaultValue(), 4) << "value without default sets the default";
    EXPECT_EQ(d.GetInc(), 0.5);
    EXPECT_EQ(d.GetMaxInc(), 1.0) << "the larger of maxinc and inc";
    EXPECT_EQ(Ascii(d.FormatDisplayText()), "4.0 dB");
    Item stored;
    d.Store(stored.item);
    EXPECT_EQ(stored.Attribute("gain"), "4");

    definition.SetAttribute("default", "-2");
    // A maxinc that is given is taken as it is, even below the increment of 0.5.
    definition.SetAttribute("maxinc", "0.25");
    Double both(0.0, 0, 100);
    both.LoadDefinition(definition);
    EXPECT_EQ(both.GetValue(), 4) << "value wins for the variable";
    EXPECT_EQ(both.GetDefaultValue(), -2);
    EXPECT_EQ(both.GetMaxInc(), 0.25);

    YXMLItem narrow;
    narrow.SetAttribute("min", "2");
    narrow.SetAttribute("max", "3");
    narrow.SetAttribute("default", "70000");
    Int i;
    i.LoadDefinition(narrow);
    EXPECT_EQ(i.GetValue(), 3) << "a default outside the range is validated";
    EXPECT_EQ(i.GetInc(), 1) << "increments are not derived from the new range";
    EXPECT_EQ(i.GetMaxInc(), 10);

    YXMLItem inverted;
    inverted.SetAttribute("min", "5");
    inverted.SetAttribute("max", "1");
    // With the bounds reversed no number fits, and the lower bound decides: 3 becomes 5.
    Int backwards(3, 0, 10);
    backwards.LoadDefinition(inverted);
    EXPECT_EQ(backwards.GetValue(), 5) << "min above max leaves the value at min";
}

TEST(YValueNumber, UnreadableFormatsFallBack)
{
    // Each of these formats is given up as a whole for "{0}", which also drops its fixed text, so
    // a bare "3" can be read again.
    for (const char* format : {"{0", "{0;.", "{32} dB", "x{"})
    {
        YXMLItem definition;
        definition.SetAttribute("format", YString::FromAnsi(format));
        Double d(2.0, 0, 10);
        d.LoadDefinition(definition);
        EXPECT_EQ(Ascii(d.GetDisplayFormat()), "{0}") << format;
        EXPECT_EQ(Ascii(d.FormatDisplayText()), "2.0000") << format;
        EXPECT_TRUE(d.ParseDisplayText("3")) << format;
    }
}
} // namespace
