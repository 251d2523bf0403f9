/*
 * Checks how a plugin parameter record becomes an editor control. A table runs
 * YCreateParameterControl over record types and wanted kinds, and compares the class of the
 * control, the value object and the label flag it hands back. The later tests follow one record
 * further: the steps of its number, the range line in the help, the wrapping by a scale and the
 * texts of a callback. Record and control share state, since moving the control writes the
 * record's value, so a record has to outlive the use of its control.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/plugin/YParameterControls.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YSelector.h"
#include "gui/controls/YValueControls.h"
#include "plugin/YPluginParameterRecord.h"
#include "tests/foundation/TestStrings.h"
#include "values/YValueNumber.h"
#include "values/YValueScale.h"

namespace
{
using DoubleValue = YValueNumber<double, double, 0, 0>;

// The default and the live value both start at defaultValue. A test that must tell them apart sets
// floating.value afterwards, as the range text test does with 1.5 against a default of 1.
YPluginParameterRecord FloatRecord(double minimum, double maximum, double defaultValue)
{
    YPluginParameterRecord record;
    record.type = YPluginParameterType::Float;
    record.name = "Gain";
    record.key = "gain";
    record.floating = YPluginFloatValue{minimum, maximum, defaultValue, defaultValue, 0, 0, 0};
    return record;
}

const char* const modes[] = {"Low", "High", "Both"};

// Which control a record gives, by its type and the wanted kind.
TEST(ParameterControls, EachRecordTypeGetsItsControl)
{
    // One row is one call: make fills the record, kind is the wanted kind passed on, and the rest
    // is what must come back. For a float, kinds 0, 1 and 2 give tracker, knob and value button,
    // and 7 gives no control.
    struct Case
    {
        const char* name;
        std::function<void(YPluginParameterRecord&)> make;
        int32_t kind;
        // Gets the control even when it is null. A dynamic_cast of null is null, so a missing
        // control fails the row instead of crashing the test.
        std::function<bool(YControl*)> is;
        bool value;
        bool label;
    } cases[] = {
        {"float tracker", [](YPluginParameterRecord& r) { r = FloatRecord(0, 1, 0.5); }, 0,
         [](YControl* c) { return dynamic_cast<YTracker*>(c) != nullptr; }, true, true},
        {"float knob", [](YPluginParameterRecord& r) { r = FloatRecord(0, 1, 0.5); }, 1,
         [](YControl* c) { return dynamic_cast<YKnob*>(c) != nullptr; }, true, false},
        {"float value button", [](YPluginParameterRecord& r) { r = FloatRecord(0, 1, 0.5); }, 2,
         [](YControl* c) { return dynamic_cast<YValueButton*>(c) != nullptr; }, true, true},
        {"float other kind", [](YPluginParameterRecord& r) { r = FloatRecord(0, 1, 0.5); }, 7,
         [](YControl* c) { return c == nullptr; }, false, true},
        {"integer switcher",
         [](YPluginParameterRecord& r)
         {
             r.type = YPluginParameterType::Integer;
             r.integer = YPluginIntegerValue{0, 10, 2, 2, 0};
             // Kind 1 alone would give a knob, as the next row shows with the same numbers; the
             // flag outranks the wanted kind.
             r.editorFlags = YPluginParameterRecord::EditorSwitcher;
         },
         1, [](YControl* c) { return dynamic_cast<YSwitcher*>(c) != nullptr; }, true, true},
        {"integer knob",
         [](YPluginParameterRecord& r)
         {
             r.type = YPluginParameterType::Integer;
             r.integer = YPluginIntegerValue{0, 10, 2, 2, 0};
         },
         1, [](YControl* c) { return dynamic_cast<YKnob*>(c) != nullptr; }, true, false},
        {"enumeration never a knob",
         [](YPluginParameterRecord& r)
         {
             r.type = YPluginParameterType::Enumeration;
             r.enumeration = YPluginEnumerationValue{modes, 3, 1, 2, 0, 0};
         },
         1, [](YControl* c) { return dynamic_cast<YSwitcher*>(c) != nullptr; }, true, true},
        {"enumeration selector",
         [](YPluginParameterRecord& r)
         {
             r.type = YPluginParameterType::Enumeration;
             // The 2 occurs once in this initialiser and the selector must have item 2 selected,
             // so the row also proves that the value reaches the control.
             r.enumeration = YPluginEnumerationValue{modes, 3, 1, 2, 0, 1};
         },
         0,
         [](YControl* c)
         {
             auto* s = dynamic_cast<YSelector*>(c);
             return s != nullptr && s->HasOption(YSelector::GradientSelection) &&
                    s->GetMinimalClientSize().height == 24 && s->GetItemCount() == 3 &&
                    s->GetSelected() == 2;
         },
         true, true},
        {"on/off check box",
         [](YPluginParameterRecord& r)
         {
             r.type = YPluginParameterType::OnOff;
             r.onOff = YPluginOnOffValue{0, 1, 0};
         },
         0, [](YControl* c) { return dynamic_cast<YCheckBox*>(c) != nullptr; }, false, false},
        {"on/off toggle",
         [](YPluginParameterRecord& r)
         {
             r.type = YPluginParameterType::OnOff;
             r.onOff = YPluginOnOffValue{0, 1, 0};
             r.editorFlags = YPluginParameterRecord::EditorButton;
         },
         0,
         [](YControl* c)
         {
             auto* b = dynamic_cast<YButton*>(c);
             // The check box is ruled out explicitly, so this row cannot pass with the control
             // that the same record gets without EditorButton.
             return b != nullptr && dynamic_cast<YCheckBox*>(c) == nullptr && b->IsSwitched();
         },
         false, false},
        {"text edit",
         [](YPluginParameterRecord& r)
         {
             r.type = YPluginParameterType::Text;
             r.text = "hello";
         },
         0,
         [](YControl* c)
         {
             auto* e = dynamic_cast<YEdit*>(c);
             return e != nullptr && Ascii(e->GetText()) == "hello";
         },
         false, true},
        {"group switch",
         [](YPluginParameterRecord& r) { r.type = YPluginParameterType::GroupSwitch; }, 0,
         [](YControl* c) { return c == nullptr; }, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        YPluginParameterRecord record;
        record.name = "Name";
        record.key = "param";
        // The float rows replace the whole record here, so its key turns from "param" into "gain".
        // The name check below therefore compares with record.key and not with a literal.
        c.make(record);
        YControl parent(nullptr, "parent");
        // A non-null marker that is never dereferenced. Rows without a value object pass only if
        // the call really writes null over it.
        YValue* value = reinterpret_cast<YValue*>(1);
        // Starts as the opposite of the expected answer, so a call that leaves the flag untouched
        // fails.
        bool label = !c.label;
        YControl* control = YCreateParameterControl(record, &parent, &value, &label, c.kind);
        EXPECT_TRUE(c.is(control));
        EXPECT_EQ(value != nullptr, c.value);
        EXPECT_EQ(label, c.label);
        if (control != nullptr)
        {
            EXPECT_EQ(control->GetName(), record.key);
        }
    }
}

TEST(ParameterControls, AFloatingRecordsValueStepsByItsRangeAndItsHelpShowsTheRange)
{
    YPluginParameterRecord record = FloatRecord(0, 100, 25);
    record.format = "{0;.1} dB";
    record.help = "The gain.";
    YControl parent(nullptr, "parent");
    YValue* value = nullptr;
    // The label pointer may be null when the caller has no use for the answer.
    YControl* control = YCreateParameterControl(record, &parent, &value, nullptr, 0);
    auto* number = dynamic_cast<DoubleValue*>(value);
    ASSERT_NE(number, nullptr);
    // The steps follow the width of the range: for 0 to 100 the small one is 100 / 2000 = 0.05 and
    // the large one 100 / 200 = 0.5.
    EXPECT_DOUBLE_EQ(number->GetInc(), 0.05);
    EXPECT_DOUBLE_EQ(number->GetMaxInc(), 0.5);
    EXPECT_DOUBLE_EQ(number->GetDefaultValue(), 25);
    EXPECT_EQ(Ascii(control->GetHelp()),
              "The gain.<p><range>Range: 0.0 dB to 100.0 dB, default 25.0 dB</range>");
    EXPECT_EQ(record.floating.value, 25) << "the current value is put back";

    // The control moves the record's value itself.
    auto* tracker = dynamic_cast<YTracker*>(control);
    // Fraction 1.0 is the upper end of 0 to 100, so 100 must arrive in the record without any
    // further call.
    tracker->SetFraction(1.0, false);
    EXPECT_EQ(record.floating.value, 100);

    // No help text, no range line; a square scale wraps the number.
    YPluginParameterRecord quiet = FloatRecord(0, 1, 0);
    quiet.floating.scale = YPluginFloatValue::Square;
    YControl* plain = YCreateParameterControl(quiet, &parent, &value, nullptr, 2);
    EXPECT_EQ(Ascii(plain->GetHelp()), "");
    auto* button = dynamic_cast<YValueButton*>(plain);
    ASSERT_NE(button, nullptr);
    EXPECT_NE(dynamic_cast<YValueScaleSqr*>(button->GetValue()), nullptr);
    // The button works on the scale, while the value handed back is still the plain number inside
    // it.
    EXPECT_EQ(dynamic_cast<YValueScaleSqr*>(button->GetValue())->GetWrapped(), value);

    // A formatter writes the texts, of the range too.
    YPluginParameterRecord formatted = FloatRecord(0, 2, 1);
    formatted.help = "Mix.";
    // The callback reads the value of the record it is given. The range 0 to 2 with default 1 thus
    // gives 0 * 50, 2 * 50 and 1 * 50, which are the three percentages in the help.
    formatted.textCallback = [](YString& output, YPluginParameterRecord* r, const YString& input)
    {
        // An empty input asks for the text of the value; with any other input this callback leaves
        // the output as it is.
        if (input.IsEmpty())
            output = YString::FromInteger(int64_t(r->floating.value * 50)).AppendAnsi(" %");
    };
    YControl* mixed = YCreateParameterControl(formatted, &parent, &value, nullptr, 0);
    EXPECT_EQ(Ascii(mixed->GetHelp()), "Mix.<p><range>Range: 0 % to 100 %, default 50 %</range>");
    EXPECT_EQ(Ascii(value->GetDisplayText()), "50 %");
}

// Blocks read a record's value on the audio thread while its control is made: formatting the
// range texts never moves it, not even for the moment of a text.
TEST(ParameterControls, RangeTextsLeaveTheLiveValueAlone)
{
    // Static, so that the callback can reach it without a capture. It points at the real record,
    // which need not be the one the callback is handed.
    static const YPluginParameterRecord* live = nullptr;
    static std::vector<std::string> seen;
    YPluginParameterRecord floating = FloatRecord(0, 2, 1);
    // Differs from the minimum 0, the maximum 2 and the default 1, so even a brief write of one of
    // them would show. The integer's 7 does the same against -3, 9 and 2.
    floating.floating.value = 1.5;
    YPluginParameterRecord integer;
    integer.type = YPluginParameterType::Integer;
    integer.integer.minimum = -3;
    integer.integer.maximum = 9;
    integer.integer.defaultValue = 2;
    integer.integer.value = 7;
    for (YPluginParameterRecord* record : {&floating, &integer})
    {
        record->help = "Help.";
        record->textCallback = [](YString& output, YPluginParameterRecord* r, const YString&)
        {
            const bool isFloat = r->type == YPluginParameterType::Float;
            // Samples the real record in the middle of formatting, while the text below comes from
            // the record passed in.
            seen.push_back(isFloat ? std::to_string(live->floating.value)
                                   : std::to_string(live->integer.value));
            output = YString::FromInteger(isFloat ? static_cast<int64_t>(r->floating.value)
                                                  : r->integer.value);
        };
    }
    const struct
    {
        YPluginParameterRecord* record;
        std::string kept;
        std::string range;
    } cases[] = {
        {&floating, std::to_string(1.5), "Help.<p><range>Range: 0 to 2, default 1</range>"},
        {&integer, std::to_string(7), "Help.<p><range>Range: -3 to 9, default 2</range>"},
    };
    for (const auto& c : cases)
    {
        YControl parent(nullptr, "parent");
        YValue* value = nullptr;
        // Must be set before the control is made, because the callback dereferences it during that
        // call.
        live = c.record;
        seen.clear();
        YControl* control = YCreateParameterControl(*c.record, &parent, &value, nullptr, 0);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(Ascii(control->GetHelp()), c.range);
        // Without a single sample the loop below would pass and prove nothing.
        ASSERT_FALSE(seen.empty());
        for (const std::string& during : seen)
            EXPECT_EQ(during, c.kept);
    }
}
} // namespace
