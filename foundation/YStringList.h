#pragma once

#include <cstdint>

#include "foundation/YList.h"
#include "foundation/YString.h"

// A list of strings held by value, sorted and searched ignoring case and accents
// (YStringConversion::CompareNoCase).
class YStringList : public YList<YString>
{
public:
    YStringList() noexcept = default;
    YStringList(YStringList&&) noexcept = default;

    // Releases every string and frees the array.
    void Clear() noexcept { FreeStorage(); }

    // Removes the string at index; the strings behind it move down. Throws
    // "Index out of range." for an index outside the list. A caller that keeps
    // the string takes it out first by moving it, which leaves the slot holding no
    // reference, so the slot is released either way.
    void RemoveAt(int32_t index, bool keep = false);

    // Sorts first..last (inclusive) ascending; texts that compare equal, such as
    // "Preset" and "PRESET", may end in either order.
    void QuickSort(int32_t first, int32_t last);
    // The index in the sorted range first..last of a string equal to the text, or -1.
    int32_t FindSorted(int32_t first, int32_t last, const YString& text) const;

    // The strings with the separator between neighbours; empty for an empty list.
    YString Join(const YString& separator) const;
};
