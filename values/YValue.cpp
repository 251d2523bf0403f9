#include "values/YValue.h"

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
