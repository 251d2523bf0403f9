#pragma once

#include <algorithm>
#include <cstdint>

#include "foundation/YFindSorted.h"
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

    // Sorts records that were appended in reading order into the order that
    // inserting them one by one with InsertByName gives (equal names: the later
    // first), in O(n log n) time: readers of outside input use it, where a record
    // count is no longer under the program's control.
    template <typename Slot, typename NameOf>
    static void SortAsInserted(YListBase<Slot>& list, NameOf nameOf)
    {
        std::reverse(list.begin(), list.end());
        std::stable_sort(list.begin(), list.end(),
                         [&nameOf](const Slot& a, const Slot& b)
                         { return CompareNames(nameOf(a), nameOf(b)) < 0; });
    }

    // The index of the first record with that name in the sorted range
    // first..last, or -1: of equal names always the one inserted last, which is
    // also the one a settings document keeps.
    template <typename Slot, typename NameOf>
    static int32_t FindByName(int32_t first, int32_t last, const YListBase<Slot>& list,
                              const YString& name, NameOf nameOf)
    {
        int32_t index = YFindSortedInsertion(
            first, last, [&](int32_t i) { return CompareNames(nameOf(list[i]), name); });
        return index <= last && CompareNames(nameOf(list[index]), name) == 0 ? index : -1;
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

// Name-sorted lists of pointers to objects that answer their name through
// GetName (the registries of creators).
struct YSortedObjectList
{
    template <typename T> static int32_t InsertByName(YListBase<T*>& list, T* object)
    {
        return YSortedList::InsertByName(list, object, NameOf<T>);
    }

    template <typename T>
    static int32_t FindByName(int32_t first, int32_t last, const YListBase<T*>& list,
                              const YString& name)
    {
        return YSortedList::FindByName(first, last, list, name, NameOf<T>);
    }

private:
    template <typename T> static decltype(auto) NameOf(const T* object)
    {
        return object->GetName();
    }
};
