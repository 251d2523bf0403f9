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
    EXPECT_EQ(YSortedList::InsertByName(list, new Named{"b", 1}, NameOf), 1);
    EXPECT_EQ(Names(list), (std::vector<std::u16string>{u"a", u"b", u"B", u"c"}));
    EXPECT_EQ(YSortedList::InsertByName(list, new Named{Heap(u"\u00C0"), 2}, NameOf), 0)
        << "an accented letter counts as its base letter";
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
} // namespace
