#include "values/YValueList.h"

#include <type_traits>

#include "foundation/YStringCompare.h"
#include "foundation/YStringConversion.h"

template <typename Item, typename Items, typename CountType>
YString YValueList<Item, Items, CountType>::NameOf(int32_t index)
{
    if constexpr (std::is_same_v<Item, YString>)
        return m_items[index];
    else
    {
        const char* text = m_items[index];
        return text != nullptr ? YString::FromLiteral(text) : YString();
    }
}

template <typename Item, typename Items, typename CountType>
bool YValueList<Item, Items, CountType>::ParseDisplayText(const YString& text)
{
    for (int32_t i = 0; i < this->Count(); ++i)
    {
        if (YStringConversion::CompareNoCase(NameOf(i), 0, text, 0, YCompareWhole) == 0)
            return Write(i);
    }
    return false;
}

template class YValueList<const char*, const char* const*, int>;
template class YValueList<YString, const YStringList&, int>;
