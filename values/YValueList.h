#pragma once

#include <cstdint>

#include "foundation/YStringList.h"
#include "values/YValueIndex.h"

// The value of the index of one item of a list of texts that the owner keeps
// alive: an array of constant texts (Item const char*) or a string list (Item
// YString, read afresh at every access). The user sees, types and stores the
// item's text; a text that names no item leaves the value as it is, and of two
// items equal ignoring case and accents the first is selected.
template <typename Item, typename Items, typename CountType> class YValueList : public YValueIndex
{
public:
    // The number of items is fixed here; a negative count counts as 0.
    YValueList(const Reference& reference, Items items, CountType count)
        : YValueIndex(reference, static_cast<int32_t>(count)), m_items(items)
    {
    }

    // The item text itself, never a display-text function's.
    YString GetText() override { return FormatDisplayText(); }
    // Reads the text as an item, without a display-text function or validation.
    void SetText(const YString& text) override { ParseDisplayText(text); }
    // Reads "id" only: the owner supplies the items and the default.
    void LoadDefinition(YXMLItem& definition) override { YValue::LoadDefinition(definition); }
    bool ParseDisplayText(const YString& text) override;

protected:
    YString NameOf(int32_t index) override;

private:
    Items m_items;
};

extern template class YValueList<const char*, const char* const*, int>;
extern template class YValueList<YString, const YStringList&, int>;
