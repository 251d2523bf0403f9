/*
 * Runs the shared bodies of YValue against a fake value that records the calls it gets. Outgoing
 * text comes from the display text function when one is set and from FormatDisplayText otherwise.
 * Incoming text goes to that same function or to ParseDisplayText, and Validate follows in both
 * cases. The call counters and recorded positions add up over the life of a fake, so the expected
 * counts depend on the order of the calls in a test.
 */
#include <gtest/gtest.h>
#include <vector>

#include "foundation/YCharFilter.h"
#include "foundation/YStringConversion.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "values/YValue.h"

namespace
{
// A number 0 to 10 with a configurable number of steps; records what the shared
// bodies call.
class FakeValue final : public YValue
{
public:
    void LoadDefinition(YXMLItem&) override {}
    const YCharFilter::Interface* GetCharFilter() override { return nullptr; }
    YString FormatDisplayText() override { return YString::FromDouble(number, 1); }
    YContent GetDisplayContentAt(double position) override
    {
        positions.push_back(position);
        // The 24 comes back as textFlags in the first test, which shows that GetDisplayContent
        // passes through this method when no function is set.
        return YContent::FromText(YString::FromDouble(position * 10.0, 1), 24);
    }
    bool ParseDisplayText(const YString& text) override
    {
        ++parseCalls;
        double before = number;
        // Stores the number unclamped, so that 12.5 ending as 10 proves that Validate ran
        // afterwards.
        number = YStringConversion::ToDouble(text);
        return number != before;
    }
    void Validate() override
    {
        ++validateCalls;
        number = number < 0.0 ? 0.0 : (number > 10.0 ? 10.0 : number);
    }
    bool StepScaled(int32_t, int32_t) override { return false; }
    bool Step(int32_t) override { return false; }
    double Get01() override { return number / 10.0; }
    bool Set01(double position) override
    {
        positions.push_back(position);
        double before = number;
        number = position * 10.0;
        return number != before;
    }
    int32_t GetStepCount() override { return steps; }

    double number = 2.0;
    int32_t steps = 0;
    int parseCalls = 0;
    int validateCalls = 0;
    std::vector<double> positions;
};

// Empty text asks for the display text, other text asks to store. The cast holds only because the
// tests here set this function on a FakeValue and nothing else.
YString Shouting(YValue& value, const YString& text)
{
    FakeValue& fake = static_cast<FakeValue&>(value);
    if (text.IsEmpty())
        return YString::Concat("value ", fake.FormatDisplayText());
    // 99 lies outside 0 to 10, so the clamping by Validate shows in the result.
    fake.number = 99.0;
    return "ignored";
}

TEST(YValue, DisplayTextComesFromTheFunctionWhenSet)
{
    FakeValue value;
    EXPECT_EQ(Chars(value.GetDisplayText()), u"2.0");
    YContent content = value.GetDisplayContent();
    EXPECT_EQ(Chars(content.GetText()), u"2.0");
    EXPECT_EQ(content->textFlags, 24);

    value.SetDisplayTextFunction(Shouting, nullptr, 0);
    EXPECT_EQ(Chars(value.GetDisplayText()), u"value 2.0");
    EXPECT_EQ(Chars(value.GetDisplayContent().GetText()), u"value 2.0");
}

TEST(YValue, SetFromDisplayTextValidatesEitherWay)
{
    FakeValue value;
    EXPECT_TRUE(value.SetFromDisplayText("12.5"));
    EXPECT_EQ(value.number, 10.0) << "validated after parsing";
    EXPECT_EQ(value.validateCalls, 1);
    // The number is already 10, so parsing changes nothing and the answer is false, yet validation
    // still runs and makes the count 2.
    EXPECT_FALSE(value.SetFromDisplayText("10"));

    value.SetDisplayTextFunction(Shouting, nullptr, 0);
    EXPECT_TRUE(value.SetFromDisplayText("3")) << "the function's answer is dropped";
    EXPECT_EQ(value.number, 10.0) << "the function set 99, validation clamped it";
    EXPECT_EQ(value.parseCalls, 2) << "ParseDisplayText is not called with a function";
    EXPECT_EQ(value.validateCalls, 3);
}

TEST(YValue, StepsMapToPositions)
{
    struct Case
    {
        int32_t steps;
        int32_t index;
        double position;
    };
    // Index i of n steps maps to i / (n - 1): index 3 of 5 gives 3 / 4 = 0.75. With one step or
    // none that divisor would be zero or negative, and position 0 is expected whatever the index.
    const Case cases[] = {
        {5, 3, 0.75}, {5, 4, 1.0}, {5, 0, 0.0}, {2, 1, 1.0}, {1, 3, 0.0}, {0, 7, 0.0},
    };
    for (const Case& c : cases)
    {
        FakeValue value;
        value.steps = c.steps;
        value.SetStep(c.index);
        value.GetStepContent(c.index);
        // SetStep reaches Set01 and GetStepContent reaches GetDisplayContentAt, so entry 0 belongs
        // to the first and entry 1 to the second.
        ASSERT_EQ(value.positions.size(), 2u);
        EXPECT_EQ(value.positions[0], c.position) << c.steps << " steps, index " << c.index;
        EXPECT_EQ(value.positions[1], c.position);
    }
    FakeValue value;
    value.steps = 5;
    EXPECT_TRUE(value.SetStep(4));
    EXPECT_FALSE(value.SetStep(4)) << "SetStep answers what Set01 answers";
}
TEST(YValue, StoredTextIsTheDisplayText)
{
    FakeValue value;
    EXPECT_EQ(Chars(value.GetText()), u"2.0");
    value.SetText("12");
    EXPECT_EQ(value.number, 10.0) << "typed text, validated";

    YXMLItem item;
    item.SetAttribute("id", "depth");
    // The qualified call runs the base body instead of the fake's empty override; it takes the key
    // from the id attribute.
    value.YValue::LoadDefinition(item);
    EXPECT_EQ(Chars(value.GetKey()), u"depth");
    // Restore looks for an attribute named after the key, so this works only once the definition
    // has been loaded. The 30 is then clamped to 10.
    item.SetAttribute("depth", "30");
    int validated = value.validateCalls;
    value.Restore(item);
    EXPECT_EQ(value.number, 10.0);
    EXPECT_EQ(value.validateCalls, validated + 2) << "once by the parse, once after restoring";
    EXPECT_EQ(value.YValue::GetCharFilter(), &YCharFilter::AllFilter::Instance);
}
} // namespace
