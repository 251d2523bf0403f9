// Typed values reading outside text: typed display texts, stored attributes of
// settings and the definitions of control descriptions. A value read from any
// text stays finite and within its range, its own display text reads back, and
// what it stores restores the same number; the quantity readers give finite
// numbers only.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "foundation/YException.h"
#include "foundation/YString.h"
#include "services/YXMLItem.h"
#include "tests/fuzz/support/YFuzzCheck.h"
#include "values/YValueNumber.h"
#include "values/YValueScale.h"
#include "values/YValueText.h"
#include "values/YValueUnits.h"

namespace
{
// A number value with the range it must keep.
template <typename Value> void CheckNumberValue(Value& value, const YString& text, bool floating)
{
    auto number = [&] { return static_cast<double>(value.GetValue()); };
    auto inRange = [&]
    {
        double x = number();
        if (floating && !std::isfinite(x))
            return false;
        return x >= static_cast<double>(value.GetMin()) && x <= static_cast<double>(value.GetMax());
    };
    value.SetFromDisplayText(text);
    Y_FUZZ_CHECK_TEXT(inRange(), YFuzzShow(text).c_str());

    // Its own display text reads back without leaving the range.
    YString shown = value.GetDisplayText();
    value.SetFromDisplayText(shown);
    Y_FUZZ_CHECK_TEXT(inRange(), YFuzzShow(shown).c_str());

    // A stored attribute is clamped like typed text.
    YXMLItem item("item");
    item.SetAttribute(value.GetKey(), text);
    value.Restore(item);
    Y_FUZZ_CHECK_TEXT(inRange(), YFuzzShow(text).c_str());

    // What a value stores restores the same number: doubles keep 12 significant
    // digits, floats 6 decimals, integers every digit.
    double before = number();
    YXMLItem stored("stored");
    value.Store(stored);
    value.SetDefault();
    value.Restore(stored);
    double after = number();
    double tolerance = 0;
    if (floating)
    {
        tolerance = std::is_same_v<decltype(value.GetValue()), float>
                        ? 5e-7 + 1e-6 * std::fabs(before)
                        : 1e-11 * std::fabs(before);
    }
    Y_FUZZ_CHECK_TEXT(std::fabs(after - before) <= tolerance,
                      YFuzzShow(stored.GetAttribute(value.GetKey(), "")).c_str());
}

// A definition of a control description: its attributes come from the input,
// and the value keeps its range whatever they say.
template <typename Value> void CheckDefinition(Value& value, const YString& text, bool floating)
{
    static const char* const names[] = {"min", "max",    "default", "value",
                                        "inc", "maxinc", "format"};
    YXMLItem definition("value");
    // The text's pieces between "|" fill the attributes in turn.
    int32_t start = 0;
    for (const char* name : names)
    {
        int32_t bar = text.FindChar(u'|', start);
        int32_t end = bar < 0 ? text.Length() : bar;
        if (start <= text.Length())
            definition.SetAttribute(YString::FromLiteral(name), text.Mid(start, end - start));
        start = end + 1;
    }
    value.LoadDefinition(definition);
    double min = static_cast<double>(value.GetMin());
    double max = static_cast<double>(value.GetMax());
    if (min <= max)
    {
        double x = static_cast<double>(value.GetValue());
        Y_FUZZ_CHECK_TEXT((!floating || std::isfinite(x)) && x >= min && x <= max,
                          YFuzzShow(text).c_str());
        value.GetDisplayText();
        value.Step(3);
        value.StepScaled(-2, 4);
        x = static_cast<double>(value.GetValue());
        Y_FUZZ_CHECK((!floating || std::isfinite(x)) && x >= min && x <= max);
    }
}

void CheckQuantityReaders(const YString& text)
{
    bool (*const readers[])(const YString&, double&) = {
        YParsePercents,  YParseVolume,         YParseTime,    YParsePan,
        YParseFrequency, YParseFrequencyLog10, YParseDegrees, YParseSignalGeneratorShape};
    for (auto reader : readers)
    {
        double x = 12345.0;
        if (reader(text, x))
            Y_FUZZ_CHECK_TEXT(std::isfinite(x), YFuzzShow(text).c_str());
        else
            Y_FUZZ_CHECK(x == 12345.0);
    }
}

template <typename Value, typename... Range>
void Check(uint8_t how, const YString& text, bool floating, Range... range)
{
    Value value(typename Value::Reference(), range...);
    if (how & 0x10)
        CheckDefinition(value, text, floating);
    else
        CheckNumberValue(value, text, floating);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    YFuzzInput input(data, size);
    uint8_t how = input.TakeByte();
    YString text = input.RestAsText(false);

    CheckQuantityReaders(text);
    try
    {
        switch (how % 12)
        {
        case 0:
            Check<YValueNumber<double, double, 0, 0>>(how, text, true, -1e6, 1e6);
            break;
        case 1:
            Check<YValueNumber<float, double, 0, 0>>(how, text, true, -100.0f, 100.0f);
            break;
        case 2:
            Check<YValueNumber<int, int, 1, 0>>(how, text, false, -1000, 1000);
            break;
        case 3:
            Check<YValueNumber<int64_t, int64_t, 1, 0>>(how, text, false, INT64_MIN / 2,
                                                        INT64_MAX / 2);
            break;
        case 4:
            Check<YValueNumber<short, int, 1, 0>>(how, text, false, short(-300), short(300));
            break;
        case 5:
            Check<YValueFrequency>(how, text, true, 20.0, 20000.0);
            break;
        case 6:
            Check<YValueVolume>(how, text, true, 0.0, 4.0);
            break;
        case 7:
            Check<YValuePan>(how, text, true, -1.0, 1.0);
            break;
        case 8:
            Check<YValueTimeMS>(how, text, true, 0.0, 2.0);
            break;
        case 9:
            Check<YValueMIDINote>(how, text, false, 0, 127);
            break;
        case 10:
            Check<YValue2Pow>(how, text, false, 0, 20);
            break;
        default:
            Check<YValuePercents>(how, text, true, 0.0, 1.0);
            break;
        }
    }
    catch (const YException&)
    {
        // Definitions may refuse what they cannot read; the value is then unused.
    }
    return 0;
}
