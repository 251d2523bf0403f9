#include "values/YValue.h"

#include "foundation/YCharFilter.h"
#include "services/YXMLItem.h"
#include "values/YValueMath.h"

YString YValue::GetText()
{
    return GetDisplayText();
}

void YValue::SetText(const YString& text)
{
    SetFromDisplayText(text);
}

void YValue::Restore(YXMLItem& item)
{
    YStorable::Restore(item);
    Validate();
}

void YValue::LoadDefinition(YXMLItem& definition)
{
    if (definition.HasAttribute("id"))
        SetKey(definition.GetCachedAttribute());
}

const YCharFilter::Interface* YValue::GetCharFilter()
{
    return &YCharFilter::AllFilter::Instance;
}

bool YValue::StepNormalised(int32_t steps)
{
    return Set01(YClamp01(Get01() + steps * 0.001));
}

YString YValue::GetDisplayText()
{
    if (DisplayTextFunction function = GetDisplayTextFunction())
        return function(*this, YString());
    return FormatDisplayText();
}

YContent YValue::GetDisplayContent()
{
    return YContent::FromText(GetDisplayText(), DisplayTextFlags);
}

bool YValue::SetFromDisplayText(const YString& text)
{
    bool result = true;
    if (DisplayTextFunction function = GetDisplayTextFunction())
        function(*this, text);
    else
        result = ParseDisplayText(text);
    Validate();
    return result;
}

double YValue::StepPosition(int32_t index)
{
    int32_t count = GetStepCount();
    return count > 1 ? static_cast<double>(index) / static_cast<double>(count - 1) : 0.0;
}

YContent YValue::GetStepContent(int32_t index)
{
    return GetDisplayContentAt(StepPosition(index));
}

bool YValue::SetStep(int32_t index)
{
    return Set01(StepPosition(index));
}
