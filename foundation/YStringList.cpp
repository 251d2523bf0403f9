/*
 * Sorts, searches and joins strings. Sorting and searching share the comparison CompareWhole,
 * because a search works only in the order the sort produced.
 */
#include "foundation/YStringList.h"

#include "foundation/YFindSorted.h"
#include "foundation/YStringCompare.h"
#include "foundation/YStringConversion.h"

namespace
{
int32_t CompareWhole(const YString& a, const YString& b)
{
    return YStringConversion::CompareNoCase(a, 0, b, 0, YCompareWhole);
}
} // namespace

void YStringList::RemoveAt(int32_t index, bool keep)
{
    (void)keep;
    YList<YString>::RemoveAt(index);
}

void YStringList::QuickSort(int32_t first, int32_t last)
{
    YList<YString>::QuickSort(first, last, CompareWhole);
}

int32_t YStringList::FindSorted(int32_t first, int32_t last, const YString& text) const
{
    return YFindSorted(first, last,
                       [&](int32_t index) { return CompareWhole((*this)[index], text); });
}

YString YStringList::Join(const YString& separator) const
{
    if (IsEmpty())
        return YString();
    YString joined((*this)[0]);
    // The separator goes before each string from the second on: "a", "b" and "c" with "+" give
    // "a+b+c", and a single string comes back unchanged.
    for (int32_t i = 1; i < Count(); ++i)
    {
        joined.Append(separator);
        joined.Append((*this)[i]);
    }
    return joined;
}
