/*
 * Checks name-ordered insertion, sorting and searching in lists of record pointers. Plain records
 * hand their name over through an accessor function passed to the calls, while objects with a
 * GetName method go through YSortedObjectList without one. The searches halve the range and so
 * need a list already in name order; the tests build theirs that way and compare the answers with
 * known indexes or a linear scan.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "foundation/YSortedList.h"
#include "tests/foundation/TestStrings.h"

namespace
{
struct Named
{
    YString name;
    int id;
};

// Gives a reference into the record, so it is valid only as long as the record lives.
const YString& NameOf(const Named* record)
{
    return record->name;
}

std::vector<std::u16string> Names(const YList<Named, 2>& list)
{
    std::vector<std::u16string> names;
    for (const Named* record : list)
        names.push_back(Chars(record->name));
    return names;
}

TEST(YSortedList, InsertByNameGoesBeforeEqualNames)
{
    YList<Named, 2> list;
    for (const char* name : {"a", "B", "c"})
        list.Add(new Named{YString::FromLiteral(name), 0});
    // "b" equals "B" at index 1 when case is ignored, and takes that index, moving "B" to 2.
    EXPECT_EQ(YSortedList::InsertByName(list, new Named{"b", 1}, NameOf), 1);
    EXPECT_EQ(Names(list), (std::vector<std::u16string>{u"a", u"b", u"B", u"c"}));
    EXPECT_EQ(YSortedList::InsertByName(list, new Named{Heap(u"\u00C0"), 2}, NameOf), 0)
        << "an accented letter counts as its base letter";
    // Five records are in the list by now, so index 5 is the end.
    EXPECT_EQ(YSortedList::InsertByName(list, new Named{"d", 3}, NameOf), 5) << "appended";
}

// Property test: the result is ordered by the name comparison and holds the
// same records; the order of equal names is not pinned.
TEST(YSortedList, QuickSortByNameOrdersIgnoringCaseAndAccents)
{
    const std::u16string pool[] = {u"Preset", u"PRESET", u"preset", u"Cr\u00E8me",
                                   u"CREME",  u"Band 1", u"band 2", u"\u00C9t\u00E9",
                                   u"ete",    u"z",      u""};
    std::mt19937 random(17);
    for (int size : {0, 1, 7, 8, 40, 300})
    {
        YList<Named, 2> list;
        for (int i = 0; i < size; ++i)
            list.Add(new Named{Heap(pool[random() % std::size(pool)]), i});
        // Both bounds are inclusive; an empty list would give a last index of -1 and is skipped.
        if (size > 0)
            YSortedList::QuickSortByName(list, 0, size - 1, NameOf);
        std::vector<int> ids;
        for (int i = 0; i < size; ++i)
        {
            ids.push_back(list[i]->id);
            if (i > 0)
            {
                EXPECT_LE(YSortedList::CompareNames(list[i - 1]->name, list[i]->name), 0) << i;
            }
        }
        // The sorted ids must run from 0 to size - 1, which shows that no record was lost or
        // doubled by the sort.
        std::sort(ids.begin(), ids.end());
        for (int i = 0; i < size; ++i)
            EXPECT_EQ(ids[i], i);
    }
}

TEST(YSortedList, BubbleSortByName)
{
    YList<Named, 2> list;
    for (const char* name : {"Output", "input", "Band", "analyzer"})
        list.Add(new Named{YString::FromLiteral(name), 0});
    YSortedList::BubbleSortByName(list, NameOf);
    EXPECT_EQ(Names(list),
              (std::vector<std::u16string>{u"analyzer", u"Band", u"input", u"Output"}));
}
// The halving search against a linear scan, over every range of a sorted list,
// for present and absent names.
TEST(YSortedList, FindByNameAgreesWithALinearScan)
{
    YList<Named, 2> list;
    for (const char* name : {"a", "B", "c", "d", "E", "f", "g"})
        list.Add(new Named{YString::FromLiteral(name), 0});
    const YString keys[] = {"A", "b", "C", "D", "e", "F", "G", "0", "bb", "h", ""};
    for (int32_t first = 0; first <= list.Count(); ++first)
    {
        // Starting last at first - 1 brings in the empty range, where the expected answer is -1.
        for (int32_t last = first - 1; last < list.Count(); ++last)
        {
            for (const YString& key : keys)
            {
                // No two names in the list are equal under the comparison, so the scan has at most
                // one hit.
                int32_t expected = -1;
                for (int32_t i = first; i <= last; ++i)
                {
                    if (YSortedList::CompareNames(list[i]->name, key) == 0)
                        expected = i;
                }
                EXPECT_EQ(YSortedList::FindByName(first, last, list, key, NameOf), expected)
                    << first << ".." << last << " " << Ascii(key);
            }
        }
    }
}

// Of equal names the first is found, the one inserted last.
TEST(YSortedList, FindByNameFindsTheFirstOfEqualNames)
{
    YList<Named, 2> list;
    // Each insertion lands before its equals, so the values end up as 9 down to 1; after "a" goes
    // in at 0, value 9 is at index 1.
    for (int value = 1; value <= 9; ++value)
        YSortedList::InsertByName(list, new Named{value % 3 == 0 ? "b" : "B", value}, NameOf);
    list.InsertAt(0, new Named{"a", 0});
    list.Add(new Named{"c", 10});
    for (int32_t last = 1; last < list.Count(); ++last)
    {
        int32_t index = YSortedList::FindByName(0, last, list, "b", NameOf);
        ASSERT_EQ(index, 1) << last;
        EXPECT_EQ(list[index]->id, 9);
    }
    // The range bounds the answer: index 1 also matches but lies before the first index, so the
    // search gives 2.
    EXPECT_EQ(YSortedList::FindByName(2, list.Count() - 1, list, "B", NameOf), 2);
}

struct NamedObject
{
    YString name;
    const YString& GetName() const { return name; }
};

TEST(YSortedObjectList, InsertsAndFindsByTheObjectsName)
{
    YList<NamedObject, 2> list;
    for (const char* name : {"tracker", "Button", "knob", "edit"})
        YSortedObjectList::InsertByName(list, new NamedObject{YString::FromLiteral(name)});
    EXPECT_EQ(Chars(list[0]->name), u"Button");
    EXPECT_EQ(Chars(list[3]->name), u"tracker");
    // The order is Button, edit, knob, tracker.
    EXPECT_EQ(YSortedObjectList::FindByName(0, 3, list, YString("KNOB")), 2);
    EXPECT_EQ(YSortedObjectList::FindByName(0, 3, list, YString("slider")), -1);
}
} // namespace
