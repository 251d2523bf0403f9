#pragma once

#include <cstdint>

#include "foundation/YEnumNames.h"
#include "values/YValueIndex.h"

// The value of one member of the enumeration T, shown, typed and stored by the
// member's name (YEnumNames<T>). A text that names no member selects the
// enumeration's fallback member.
template <typename T> class YValueEnum : public YValueIndex
{
public:
    using Names = YEnumNames<T>;

    explicit YValueEnum(const Reference& reference) : YValueIndex(reference, Names::Count) {}

    // Reads "id", then "default" and "value" as member names (in any case); a
    // definition with only "value" makes it the default too.
    void LoadDefinition(YXMLItem& definition) override;
    bool ParseDisplayText(const YString& text) override;

protected:
    YString NameOf(int32_t index) override { return Names::Text(index); }
};

// The enumerations of the effect adapter, the analyzer and the framework,
// compiled once in YValueEnum.cpp.
extern template class YValueEnum<YRangeMode>;
extern template class YValueEnum<YNoteControllerMode>;
extern template class YValueEnum<YMultiParameterMode>;
extern template class YValueEnum<YMultiParameterValueMode>;
extern template class YValueEnum<YSpectralAnalyzerChannelMode>;
extern template class YValueEnum<YSignalWindowType>;
extern template class YValueEnum<YStdIcon>;
extern template class YValueEnum<YStdBitmap>;
extern template class YValueEnum<YStdCursor>;
extern template class YValueEnum<YStdFont>;
extern template class YValueEnum<YStdColor>;
extern template class YValueEnum<YHorizontalObjectLayout>;
extern template class YValueEnum<YVerticalObjectLayout>;
extern template class YValueEnum<YLocale::Language>;
extern template class YValueEnum<YLocale::Country>;
extern template class YValueEnum<YThread::Priority>;
extern template class YValueEnum<YControlType>;
extern template class YValueEnum<YCaptionType>;
extern template class YValueEnum<YModalValue>;
extern template class YValueEnum<YCheckBoxState>;
