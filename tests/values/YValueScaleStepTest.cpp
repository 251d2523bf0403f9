/*
 * Checks wrappers that bend the travel of a value, values that snap to a grid, and the creation of
 * values from type words. A scale wrapper takes a root of the wrapped value's position when read
 * and a power when set; text, storing, definitions and scaled steps pass through to the wrapped
 * value. Whether the wrapper deletes that value depends on its second argument. Step values round
 * to multiples of their step size during validation, so a direct write to the variable stays
 * unrounded until Validate runs. YCreateValueOfType returns a new object that the caller deletes,
 * or null for an unknown word.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "foundation/YCharFilter.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "values/YValueScale.h"
#include "values/YValueStep.h"
#include "values/YValueTypes.h"
#include "values/YValueUnits.h"

namespace
{
using Double = YValueNumber<double, double, 0, 0>;

TEST(YValueScale, SquareRootPosition)
{
    double v = 25;
    // The wrapper owns the value made here, while v belongs to the test. The position of 25 in 0
    // to 100 is 0.25, and its square root is 0.5.
    YValueScaleSqr scale(new Double(Double::Reference::Bind(v), 0, 100), true);
    EXPECT_DOUBLE_EQ(scale.Get01(), 0.5);
    v = 0;
    EXPECT_TRUE(scale.Set01(0.5));
    EXPECT_DOUBLE_EQ(v, 25);
    // A step moves the bent position by a thousandth, from 0.5 to 0.501, so its size in the value
    // depends on where the value stands.
    EXPECT_TRUE(scale.Step(1));
    EXPECT_DOUBLE_EQ(v, 100 * 0.501 * 0.501);
    EXPECT_EQ(Ascii(scale.GetDisplayContentAt(0.5).GetText()), "25.0000");
    EXPECT_DOUBLE_EQ(v, 100 * 0.501 * 0.501) << "a content at a position changes nothing";

    // Positions outside [0, 1] are limited before they are squared.
    EXPECT_TRUE(scale.Set01(-1));
    EXPECT_EQ(v, 0) << "-1 squared would be the maximum";
    EXPECT_TRUE(scale.Set01(2));
    EXPECT_EQ(v, 100);
    EXPECT_FALSE(scale.Step(1)) << "at the end of the travel";
}

TEST(YValueScale, FourthRootPosition)
{
    // 6.25 / 100 is 0.0625, the fourth power of 0.5.
    double v = 6.25;
    YValueScalePower<4> scale(new Double(Double::Reference::Bind(v), 0, 100), true);
    EXPECT_DOUBLE_EQ(scale.Get01(), 0.5);
    v = 0;
    EXPECT_TRUE(scale.Set01(0.5));
    EXPECT_DOUBLE_EQ(v, 6.25);
    EXPECT_EQ(Ascii(scale.GetDisplayContentAt(0.5).GetText()), "6.2500");
    EXPECT_TRUE(scale.Step(-1));
    EXPECT_DOUBLE_EQ(v, 100 * std::pow(0.499, 4));
}

// A value whose position can leave [0, 1]; the curves must not see it.
class WildPosition final : public Double
{
public:
    using Double::Double;
    // Ignores the value and returns whatever the test has set, which a clamped value would not
    // produce itself.
    double Get01() override { return position; }
    double position = -0.5;
};

TEST(YValueScale, PositionsOutsideTheUnitRangeHaveRoots)
{
    // The wrapper owns the object; the raw pointer is kept to change the position and holds only
    // as long as sqr exists.
    auto* wild = new WildPosition(0.0, 0, 1);
    YValueScaleSqr sqr(wild, true);
    EXPECT_EQ(sqr.Get01(), 0.0);
    wild->position = 4;
    // The position 4 is limited to 1 before the root is taken, which would otherwise give 2. NaN
    // counts as 0.
    EXPECT_EQ(sqr.Get01(), 1.0);
    wild->position = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(sqr.Get01(), 0.0);
}

TEST(YValueScale, EverythingElseGoesToTheWrappedValue)
{
    double v = 0.5;
    YValuePercents inner(YValuePercents::Reference::Bind(v), 0, 1);
    inner.SetKey("mix");
    {
        YValueScaleSqr scale(&inner, false);
        EXPECT_EQ(Ascii(scale.GetDisplayText()), "50.0%");
        EXPECT_EQ(Ascii(scale.FormatDisplayText()), "50.0%");
        EXPECT_EQ(Ascii(scale.GetDisplayContent().GetText()), "50.0%");
        EXPECT_EQ(Ascii(scale.GetText()), "0.500000");
        // The percent sign may be left out, and the number is still read as percents: "25" gives
        // 0.25.
        EXPECT_TRUE(scale.SetFromDisplayText("25"));
        EXPECT_EQ(v, 0.25);
        EXPECT_TRUE(scale.ParseDisplayText("30"));
        EXPECT_EQ(v, 0.3);
        EXPECT_EQ(scale.GetCharFilter(), &YCharFilter::FloatFilter::Instance);
        YXMLItem item;
        EXPECT_TRUE(scale.Store(item));
        // The attribute carries the wrapped value's key, since the wrapper was given none.
        EXPECT_EQ(Ascii(item.GetAttribute("mix", "")), "0.3");
        item.SetAttribute("mix", "0.75");
        scale.Restore(item);
        EXPECT_EQ(v, 0.75);
        // A scaled step uses the wrapped value's own increment, 0.001 of its range. Moving the
        // bent position by 0.001 would give about 0.7517 instead.
        EXPECT_TRUE(scale.StepScaled(1, 0));
        EXPECT_DOUBLE_EQ(v, 0.751);
        EXPECT_EQ(scale.GetStepCount(), 0);
        YXMLItem definition;
        definition.SetAttribute("max", "0.5");
        // The new maximum reaches the wrapped value, which clamps 0.751 to 0.5.
        scale.LoadDefinition(definition);
        EXPECT_EQ(v, 0.5);
        v = 0.2;
        EXPECT_TRUE(scale.Set01(std::numeric_limits<double>::quiet_NaN()));
        EXPECT_EQ(v, 0.5) << "NaN positions give the wrapped value's default";
    }
    EXPECT_EQ(inner.GetValue(), 0.5) << "a wrapper that does not own leaves the value alive";
}

// Counts its destruction.
class Tracked final : public Double
{
public:
    // The counter is held by reference, so it has to be declared before the object that counts
    // into it and can be read after that object is gone.
    Tracked(int& deaths) : Double(0.0, 0, 1), m_deaths(deaths) {}
    ~Tracked() override { ++m_deaths; }

private:
    int& m_deaths;
};

TEST(YValueScale, AnOwningWrapperDeletesTheValue)
{
    int deaths = 0;
    {
        YValueScalePower<4> scale(new Tracked(deaths), true);
    }
    EXPECT_EQ(deaths, 1);
    // Lives on the stack, so the wrapper below must not own it: deleting it would be undefined. It
    // counts its own end only after the last check.
    Tracked kept(deaths);
    {
        YValueScaleSqr scale(&kept, false);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(YValueStep, ValidationRoundsToTheGrid)
{
    const struct
    {
        double step;
        double max;
        double in;
        double out;
    } cases[] = {
        {0.25, 100, 0.37, 0.25}, {0.25, 100, 0.38, 0.5}, {0.25, 100, 0.375, 0.5},
        {0.25, 100, -0.2, 0},    {0.3, 1, 1.2, 1},       {0.3, 1, 0.44, 0.3},
        {0.3, 1, 0.46, 0.6},     {0.01, 100, 150, 100},
    };
    for (const auto& c : cases)
    {
        double v = 0;
        YValueStepDouble value(YValueStepDouble::Reference::Bind(v), 0, c.max, c.step);
        // Written after construction, so the number reaches Validate unrounded.
        v = c.in;
        value.Validate();
        EXPECT_DOUBLE_EQ(v, c.out) << c.step << " / " << c.in;
    }
}

TEST(YValueStep, Construction)
{
    YValueStepDouble plain;
    EXPECT_EQ(plain.GetValue(), 0);
    EXPECT_EQ(plain.GetMax(), 100);
    EXPECT_EQ(plain.GetStepSize(), 0.01);
    EXPECT_EQ(plain.GetInc(), 0.1);
    EXPECT_EQ(plain.GetMaxInc(), 1.0);
    EXPECT_TRUE(plain.IsAssigned());

    // A thousandth of the range would be 0.1, less than one grid step, so the increment is raised
    // to 0.5.
    YValueStepDouble coarse(0.0, 0, 100, 0.5);
    EXPECT_EQ(coarse.GetInc(), 0.5);
    EXPECT_EQ(coarse.GetMaxInc(), 5.0);
    YValueStepDouble fine(0.0, 0, 1, 0.25);
    EXPECT_EQ(fine.GetInc(), 0.01) << "1 % of a range narrower than 100 steps";
    EXPECT_EQ(fine.GetMaxInc(), 0.1);
}

TEST(YValueStep, StepsMustBePositive)
{
    // None of these replaces the step of 0.5, not even the tiny positive 1e-320. The value is
    // still read and rounded on the old grid: 3.3 / 0.5 is 6.6, which gives 7 steps or 3.5.
    for (const char* step : {"0", "-0.5", "abc", "1e-320", "1e999"})
    {
        double v = 0;
        YValueStepDouble value(YValueStepDouble::Reference::Bind(v), 0, 10, 0.5);
        YXMLItem definition;
        definition.SetAttribute("step", YString::FromAnsi(step));
        definition.SetAttribute("value", "3.3");
        value.LoadDefinition(definition);
        EXPECT_EQ(value.GetStepSize(), 0.5) << step;
        EXPECT_EQ(v, 3.5) << step;
    }
    YValueStepDouble refused(0.0, 0, 10, -1);
    EXPECT_EQ(refused.GetStepSize(), 0.01);

    double v = 0;
    YValueStepDouble value(YValueStepDouble::Reference::Bind(v), 0, 10, 0.5);
    YXMLItem definition;
    definition.SetAttribute("step", "2");
    definition.SetAttribute("value", "3.3");
    // The value ends on the grid the same definition brings: 3.3 / 2 is 1.65, which rounds to 2
    // steps or 4.
    value.LoadDefinition(definition);
    EXPECT_EQ(value.GetStepSize(), 2);
    EXPECT_EQ(v, 4);
    v = std::numeric_limits<double>::quiet_NaN();
    value.Validate();
    EXPECT_EQ(v, 4) << "NaN becomes the default, on the grid";
}

TEST(YValueTypes, WordsCreateTheirValues)
{
    const struct
    {
        const char* word;
        const char* text;
        double position;
    } cases[] = {
        {"percents", "0.00%", 0},
        {"volume", "0.00 dB", 1},
        {"panorama", "center", 0.5},
        {"timems", "1000 ms", 1},
        {"frequency", "1000 Hz", std::log10(50.0) / 3},
        {"frequencylog", "100 Hz", (2 - std::log10(20.0)) / 3},
        {"FrequencyLinear", "1000 Hz", 980.0 / 19980},
        {"pitch", "+1.00", 0.75 / 3.75},
        {"signalgeneratorshape", "Sine", 1.0 / 3},
        {"int", "0", 0},
        {"int32", "0", 0},
        {"int16", "0", 0},
        {"int64", "0", 0},
        {"float", "0.0000", 0},
        {"double", "0.0000", 0},
        {"stepdouble", "0.0000", 0},
        {"language", "Default", 0},
        {"country", "Default", 0},
        {"ThreadPriority", "Idle", 0},
    };
    // The words are matched in any case. The expected positions follow from the ranges: 1000 Hz
    // within the three decades from 20 to 20000 Hz lies at log10(1000 / 20) / 3, and on the linear
    // scale at 980 / 19980.
    for (const auto& c : cases)
    {
        YValue* value = YCreateValueOfType(YString::FromAnsi(c.word));
        // Leaves the whole test when the word is unknown, before the null pointer is used.
        ASSERT_NE(value, nullptr) << c.word;
        EXPECT_EQ(Ascii(value->GetDisplayText()), c.text) << c.word;
        EXPECT_NEAR(value->Get01(), c.position, 1e-12) << c.word;
        delete value;
    }
    EXPECT_EQ(YCreateValueOfType("stdwidget"), nullptr);
    // The GUI toolkit's enumerations are its own value types.
    EXPECT_EQ(YCreateValueOfType("stdicon"), nullptr);
    EXPECT_EQ(YCreateValueOfType(""), nullptr);

    YValue* integer = YCreateValueOfType("int16");
    YXMLItem definition;
    // Both numbers exceed a 16-bit integer. The maximum stops at 32767, and the value 40000 is
    // then limited to it.
    definition.SetAttribute("max", "70000");
    definition.SetAttribute("value", "40000");
    integer->LoadDefinition(definition);
    EXPECT_EQ(Ascii(integer->GetText()), "32767");
    delete integer;

    YValue* priority = YCreateValueOfType("threadpriority");
    YXMLItem named;
    named.SetAttribute("value", "high");
    priority->LoadDefinition(named);
    EXPECT_EQ(Ascii(priority->GetText()), "High");
    EXPECT_EQ(priority->GetStepCount(), 7);
    delete priority;
}
} // namespace
