#pragma once

#include <cstdint>
#include <type_traits>

#include "foundation/YFindSorted.h"
#include "foundation/YList.h"
#include "foundation/YRelocatable.h"
#include "foundation/YString.h"
#include "foundation/YStringCompare.h"
#include "foundation/YStringConversion.h"

// A record that begins with a name: the element of the name-sorted lists.
template <typename Value> struct YNamedRecord
{
    YString name;
    Value value{};
};

template <typename Value>
struct YIsRelocatable<YNamedRecord<Value>> : std::bool_constant<YIsRelocatableV<Value>>
{
};

// A list of named records kept sorted by name, ignoring case and accents
// (YStringConversion::CompareNoCase), and searched by halving.
template <typename Value> class YNamedRecordListT : public YList<YNamedRecord<Value>>
{
public:
    using Record = YNamedRecord<Value>;

    // Inserts a copy of the record before the first record whose name is not
    // smaller, so after all smaller names and before equal ones; returns its index.
    int32_t InsertSorted(const Record& record)
    {
        return YListBase<Record>::InsertSorted(record, [](const Record& a, const Record& b)
                                               { return CompareNames(a.name, b.name); });
    }
    // Inserts a copy of the record at index, clipped to 0..count; returns the index used.
    int32_t InsertAt(int32_t index, const Record& record)
    {
        return YListBase<Record>::InsertAt(index, record);
    }
    // The index of a record with that name in the sorted range first..last, or -1.
    int32_t FindSorted(int32_t first, int32_t last, const YString& name) const
    {
        return YFindSorted(first, last,
                           [&](int32_t index) { return CompareNames((*this)[index].name, name); });
    }

private:
    static int32_t CompareNames(const YString& a, const YString& b)
    {
        return YStringConversion::CompareNoCase(a, 0, b, 0, YCompareWhole);
    }
};

// Parameter and group names to their numbers.
class YNameIndexList : public YNamedRecordListT<int32_t>
{
public:
    // FindSorted for callers that hold the key only briefly (hash-map buckets).
    int32_t FindSortedByValue(int32_t first, int32_t last, YString name) const
    {
        return FindSorted(first, last, name);
    }
};

// Names to 64-bit values (buckets of registries and string hash maps).
using YNamedValueList = YNamedRecordListT<int64_t>;

// Names to texts (the documentation's name-to-text tables).
using YNamedTextList = YNamedRecordListT<YString>;
