#pragma once

#include <cstdint>

#include "foundation/YList.h"
#include "foundation/YStringCompare.h"
#include "foundation/YStringConversion.h"

// Lists of records kept in order of their names, compared ignoring case and
// accents as every name lookup of the system does. nameOf(slot) gives the name a
// record begins with.
struct YSortedList
{
    static int32_t CompareNames(const YString& a, const YString& b)
    {
        return YStringConversion::CompareNoCase(a, 0, b, 0, YCompareWhole);
    }

    // The comparison of two slots by their names.
    template <typename NameOf> static auto ByName(NameOf& nameOf)
    {
        return [&nameOf](const auto& a, const auto& b)
        { return CompareNames(nameOf(a), nameOf(b)); };
    }

    // Inserts the record before the first one whose name is not smaller, so after
    // all smaller names and before equal ones; returns its index.
    template <typename Slot, typename NameOf>
    static int32_t InsertByName(YListBase<Slot>& list, Slot record, NameOf nameOf)
    {
        return list.InsertSorted(std::move(record), ByName(nameOf));
    }

    // Sorts the slots first..last by name; equal names end in either order.
    template <typename Slot, typename NameOf>
    static void QuickSortByName(YListBase<Slot>& list, int32_t first, int32_t last, NameOf nameOf)
    {
        list.QuickSort(first, last, ByName(nameOf));
    }

    // The bidirectional bubble sort by name.
    template <typename Slot, typename NameOf>
    static void BubbleSortByName(YListBase<Slot>& list, NameOf nameOf)
    {
        list.BubbleSort(ByName(nameOf));
    }
};
