/*
 * Builds the editor control for one parameter record by switching on its type and wrapping the
 * record's own storage in a value object that the control edits. Floats and integers go through
 * one helper that picks the control by kind, and their help text gets a line with the range. After
 * the switch, a bound value whose record has a formatter gets a display-text function with a
 * context pointing back at the record, so the shown value and the range text go through the same
 * callback. Values and contexts refer to the record without owning it, so the record must outlive
 * the control.
 */
#include "editor/plugin/YParameterControls.h"

#include "foundation/YFormat.h"
#include "foundation/YObject.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YSelector.h"
#include "gui/controls/YValueControls.h"
#include "plugin/YPluginParameterRecord.h"
#include "values/YValueList.h"
#include "values/YValueNumber.h"
#include "values/YValueScale.h"

namespace
{
using DoubleValue = YValueNumber<double, double, 0, 0>;
using IntValue = YValueNumber<int, int, 1, 0>;
using ListValue = YValueList<const char*, const char* const*, int>;

// The record a value's display-text function formats through.
class RecordContext : public YObject
{
public:
    explicit RecordContext(YPluginParameterRecord* record) : record(record) {}
    // Not owned: the context goes with the value it is attached to, the record stays.
    YPluginParameterRecord* record;
};

// Takes over the value whatever the kind: the control made receives it as its own, or it is
// deleted here. needsLabel is written only for a knob, which shows the caption itself, so the
// caller must set it to true beforehand.
YControl* NumberControl(YControl* parent, const YString& name, YValue* value, int32_t kind,
                        const YString& caption, bool* needsLabel)
{
    switch (kind)
    {
    case 0:
        return new YTracker(parent, name, value, true);
    case 1:
    {
        auto* knob = new YKnob(parent, name, value, true);
        knob->SetCaption(YContent::FromText(caption, 24));
        *needsLabel = false;
        return knob;
    }
    case 2:
        return new YValueButton(parent, name, value, true);
    default:
        // No control takes the value for an unknown kind, so it ends here. The caller still holds
        // a pointer to it and must drop that on a null result.
        delete value;
        return nullptr;
    }
}

// The field of a record that a range text shows.
template <class T> using RecordField = T& (*)(YPluginParameterRecord&);

// The text of a number of the record: through its formatter, else its units format, else
// plainly. The formatter is given a copy holding the number: the record's own value is read by
// blocks on the audio thread and set by hosts meanwhile, so it never moves, not even briefly.
template <class T>
YString NumberText(const YPluginParameterRecord& record, RecordField<T> field, T number,
                   const YString& plain)
{
    if (record.textCallback != nullptr)
    {
        YPluginParameterRecord copy(record);
        // The accessor returns a reference into whichever record it is given, which is how the
        // same function can address the copy instead of the live record.
        field(copy) = number;
        YString text;
        copy.textCallback(text, &copy, YString());
        return text;
    }
    if (record.format.IsEmpty())
        return plain;
    YFormat format(record.format);
    // The argument is passed by the field's type: double for float records, integer for int32_t
    // ones.
    if constexpr (std::is_same_v<T, double>)
        format.ArgDouble(number);
    else
        format.ArgInteger(number);
    return format.ToString();
}

// Appends the range line to the record's help. A record without help gets none at all, not even
// the range. An integer record from 0 to 10 with default 5, with neither formatter nor units
// format, gets "Range: 0 to 10, default 5"; with a formatter, all three numbers are written by it.
template <class T>
void SetRangeHelp(YControl& control, const YPluginParameterRecord& record, RecordField<T> field,
                  T minimum, T maximum, T defaultValue, YString (*plain)(T))
{
    if (record.help.IsEmpty())
        return;
    YString help = record.help;
    help.Append(YFormat(YString("<p><range>Range: {0} to {1}, default {2}</range>"))
                    .Arg(NumberText(record, field, minimum, plain(minimum)))
                    .Arg(NumberText(record, field, maximum, plain(maximum)))
                    .Arg(NumberText(record, field, defaultValue, plain(defaultValue)))
                    .ToString());
    control.SetHelp(help);
}
} // namespace

YString YParameterDisplayText(YValue& value, const YString& text)
{
    // A value without a context, or with one of another class, gives null here and so an empty
    // text.
    auto* context = dynamic_cast<RecordContext*>(value.GetContext());
    YString answer;
    if (context != nullptr && context->record->textCallback != nullptr)
        context->record->textCallback(answer, context->record, text);
    return answer;
}

YControl* YCreateParameterControl(YPluginParameterRecord& record, YControl* parent,
                                  YValue** valueOut, bool* needsLabelOut, int32_t kind)
{
    bool needsLabel = true;
    // Stays null for on/off and text records and for types without a control; valueOut then
    // receives null and no display-text function is set.
    YValue* made = nullptr;
    YControl* control = nullptr;
    switch (record.type)
    {
    case YPluginParameterType::Float:
    {
        YPluginFloatValue& f = record.floating;
        auto* number = new DoubleValue(DoubleValue::Reference::Bind(f.value), f.minimum, f.maximum);
        // The steps follow the record's range: from 0 to 100 the fine step is 0.05 and the coarse
        // one 0.5.
        const double span = f.maximum - f.minimum;
        double inc = span * 0.0005;
        double maxInc = span * 0.005 > inc ? span * 0.005 : inc;
        // Compares with the limits the value object reports, not the record's. The cap takes
        // effect when the reported span is under a twentieth of the record's; the fine step is
        // then one hundredth of the reported span, and the coarse step again ten times the fine
        // one.
        if ((number->GetMax() - number->GetMin()) * 0.01 < inc)
        {
            inc = (number->GetMax() - number->GetMin()) * 0.01;
            maxInc = inc * 10;
        }
        number->SetInc(inc);
        number->SetMaxInc(maxInc);
        number->SetDefaultValue(f.defaultValue);
        if (!record.format.IsEmpty())
            number->SetDisplayFormat(record.format);
        made = number;
        // The control edits the scaled view while made stays the number beneath it, so valueOut
        // and the display text deal in the record's own units.
        YValue* shown = number;
        if (f.scale == YPluginFloatValue::Square)
            shown = new YValueScaleSqr(number, true);
        else if (f.scale == YPluginFloatValue::FourthPower)
            shown = new YValueScalePower<4>(number, true);
        control = NumberControl(parent, record.key, shown, kind, record.name, &needsLabel);
        // NumberControl has deleted the value when it returns null, so made is cleared before the
        // code after the switch could use it.
        if (control == nullptr)
            made = nullptr;
        else
            SetRangeHelp<double>(
                *control, record,
                [](YPluginParameterRecord& r) -> double& { return r.floating.value; }, f.minimum,
                f.maximum, f.defaultValue, [](double v) { return YString::FromDouble(v, 6); });
        break;
    }
    case YPluginParameterType::Integer:
    {
        YPluginIntegerValue& n = record.integer;
        auto* number = new IntValue(IntValue::Reference::Bind(n.value), n.minimum, n.maximum);
        number->SetDefaultValue(n.defaultValue);
        if (!record.format.IsEmpty())
            number->SetDisplayFormat(record.format);
        made = number;
        // The switcher flag wins over kind, and the caller still has to supply a label.
        if ((record.editorFlags & YPluginParameterRecord::EditorSwitcher) != 0)
            control = new YSwitcher(parent, record.key, number, true);
        else
            control = NumberControl(parent, record.key, number, kind, record.name, &needsLabel);
        if (control == nullptr)
            made = nullptr;
        else
            SetRangeHelp<int32_t>(
                *control, record,
                [](YPluginParameterRecord& r) -> int32_t& { return r.integer.value; }, n.minimum,
                n.maximum, n.defaultValue, [](int32_t v) { return YString::FromInteger(v); });
        break;
    }
    case YPluginParameterType::Enumeration:
    {
        YPluginEnumerationValue& e = record.enumeration;
        auto* list = new ListValue(ListValue::Reference::Bind(e.valueIndex), e.items, e.itemCount);
        list->SetDefaultValue(e.defaultIndex);
        made = list;
        if (e.secondByte == 0)
            control = new YSwitcher(parent, record.key, list, true);
        else
        {
            auto* selector = new YSelector(parent, record.key, list, true);
            selector->SetOption(YSelector::GradientSelection, true);
            // Only the height is replaced; the width the selector worked out for itself is kept.
            selector->SetMinimalClientSize(YSize{selector->GetMinimalClientSize().width, 24});
            control = selector;
        }
        control->SetHelp(record.help);
        break;
    }
    case YPluginParameterType::OnOff:
    {
        // Both controls below carry the record's name as their caption, so a label beside them
        // would repeat it.
        needsLabel = false;
        const YContent caption = YContent::FromText(record.name, 24);
        if ((record.editorFlags & YPluginParameterRecord::EditorButton) == 0)
            control = new YCheckBox(parent, record.key, caption,
                                    YValueHolder<int8_t>::Bound(&record.onOff.value));
        else
        {
            auto* button = new YButton(parent, record.key, caption);
            button->SetOption(YButton::Switchable, true);
            button->SetSwitched(YValueHolder<bool>(record.onOff.value != 0));
            control = button;
        }
        control->SetHelp(record.help);
        break;
    }
    case YPluginParameterType::Text:
        // The edit starts from the record's text. YPluginParameters::OnControlChanged copies an
        // edit's text back into its record.
        control = new YEdit(parent, record.key, record.text, true);
        control->SetHelp(record.help);
        break;
    default:
        break;
    }
    // Comes after the switch so that floats, integers and enumerations share it. The context is
    // handed over as an owned attachment and needs no deleting here.
    if (made != nullptr && record.textCallback != nullptr)
        made->SetDisplayTextFunction(&YParameterDisplayText, new RecordContext(&record),
                                     YStorable::OwnedAttachment);
    if (valueOut != nullptr)
        *valueOut = made;
    if (needsLabelOut != nullptr)
        *needsLabelOut = needsLabel;
    return control;
}
