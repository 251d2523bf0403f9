#include "values/YValueEnum.h"

#include "services/YXMLItem.h"

template <typename T> void YValueEnum<T>::LoadDefinition(YXMLItem& definition)
{
    YValue::LoadDefinition(definition);
    // Definitions name members directly: a display-text function has no say.
    bool hasDefault = definition.HasAttribute("default");
    if (hasDefault)
    {
        int32_t member = Names::Parse(definition.GetCachedAttribute());
        SetDefaultValue(member);
        Write(member);
    }
    if (definition.HasAttribute("value"))
    {
        int32_t member = Names::Parse(definition.GetCachedAttribute());
        Write(member);
        if (!hasDefault)
            SetDefaultValue(member);
    }
    Validate();
}

template <typename T> bool YValueEnum<T>::ParseDisplayText(const YString& text)
{
    return Write(Names::Parse(text));
}

template class YValueEnum<YRangeMode>;
template class YValueEnum<YNoteControllerMode>;
template class YValueEnum<YMultiParameterMode>;
template class YValueEnum<YMultiParameterValueMode>;
template class YValueEnum<YSpectralAnalyzerChannelMode>;
template class YValueEnum<YSignalWindowType>;
template class YValueEnum<YStdIcon>;
template class YValueEnum<YStdBitmap>;
template class YValueEnum<YStdCursor>;
template class YValueEnum<YStdFont>;
template class YValueEnum<YStdColor>;
template class YValueEnum<YHorizontalObjectLayout>;
template class YValueEnum<YVerticalObjectLayout>;
template class YValueEnum<YLocale::Language>;
template class YValueEnum<YLocale::Country>;
template class YValueEnum<YThread::Priority>;
template class YValueEnum<YControlType>;
template class YValueEnum<YCaptionType>;
template class YValueEnum<YModalValue>;
template class YValueEnum<YCheckBoxState>;
