#pragma once

#include <cstdint>

#include "foundation/YNameTable.h"
#include "services/YXMLItem.h"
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

// A value of its own of the enumeration T, at the first member.
template <typename T> YValue* YCreateEnumValue()
{
    return new YValueEnum<T>(typename YValueEnum<T>::Reference(0));
}
