#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "foundation/YSort.h"
#include "foundation/YString.h"
#include "foundation/YStringCompare.h"
#include "foundation/YStringConversion.h"
#include "tests/foundation/TestStrings.h"

namespace
{

// An entry of a file list as the orders see it: folder bit and name.
struct Named
{
    uint32_t group;
    YString name;
    int32_t id;
};

int CompareNames(const YString& a, const YString& b)
{
    return YStringConversion::CompareNoCase(a, 0, b, 0, YCompareWhole);
}

int ByGroupAndName(const Named& a, const Named& b)
{
    return YCompareByGroupAndName(a.group, a.name, b.group, b.name, CompareNames);
}

std::string Ids(const std::vector<Named>& list)
{
    std::string ids;
    for (const Named& n : list)
        ids += std::to_string(n.id) + " ";
    return ids;
}

TEST(YSortOrders, ValuesSortGreatestFirstWithinTheKeyTolerance)
{
    std::vector<YValueKeyRecord> records = {{0, 1.0f}, {1, 3.0f}, {2, 2.0f}};
    YQuickSort(records.data(), 0, 2, YCompareByValueDescending);
    EXPECT_EQ(records[0].index, 1);
    EXPECT_EQ(records[1].index, 2);
    EXPECT_EQ(records[2].index, 0);
    EXPECT_EQ(YCompareByValueDescending({0, 0.0f}, {1, 1e-21f}), 0);
    EXPECT_LT(YCompareByValueDescending({0, 2.0f}, {1, 1.0f}), 0);

    // Three equal values of a short range: the first of the greatest goes to the end
    // each time, so A, B, C end as B, C, A.
    std::vector<YValueKeyRecord> equal = {{'A', 5.0f}, {'B', 5.0f}, {'C', 5.0f}};
    YQuickSort(equal.data(), 0, 2, YCompareByValueDescending);
    EXPECT_EQ(std::string({char(equal[0].index), char(equal[1].index), char(equal[2].index)}),
              "BCA");

    // A range whose first index is not below its last stays as it is.
    std::vector<YValueKeyRecord> untouched = {{0, 1.0f}, {1, 9.0f}};
    YQuickSort(untouched.data(), 1, 0, YCompareByValueDescending);
    YQuickSort(untouched.data(), 0, 0, YCompareByValueDescending);
    EXPECT_EQ(untouched[0].index, 0);
    EXPECT_EQ(untouched[1].index, 1);
}

TEST(YSortOrders, GroupsComeFirstThenNamesIgnoringCase)
{
    std::vector<Named> list = {{0, "b", 0}, {0, "A", 1}, {0, "a", 2}};
    YQuickSort(list.data(), 0, 2, ByGroupAndName);
    EXPECT_EQ(Ascii(list[0].name) + Ascii(list[1].name) + Ascii(list[2].name), "Aab");
    std::vector<Named> groups = {{1, "a", 0}, {0, "z", 1}, {1, "B", 2}, {0, "C", 3}};
    YBubbleSort(groups.data(), 4, ByGroupAndName);
    EXPECT_EQ(Ids(groups), "3 1 0 2 ");
}

// Random lists with many equal keys, against the standard library with the same
// comparison: the quicksorts give the same keys in order, the bubble sort the same
// sequence as a stable sort.
TEST(YSortOrders, TheSortsAgreeWithTheStandardLibrary)
{
    std::mt19937 random(17);
    const char* names[] = {"a", "A", "b", "B", "ab", "Ab", "c", "\xe9", "e", "E"};
    for (const int32_t count : {0, 1, 2, 7, 8, 9, 100, 2000})
    {
        SCOPED_TRACE(count);
        std::vector<Named> named;
        std::vector<YValueKeyRecord> values;
        for (int32_t i = 0; i < count; ++i)
        {
            named.push_back(
                Named{uint32_t(random() % 2), YString::FromAnsi(names[random() % 10]), i});
            values.push_back(YValueKeyRecord{i, float(random() % 50) * 0.25f});
        }

        std::vector<Named> quick = named;
        std::vector<Named> reference = named;
        if (count > 0)
            YQuickSort(quick.data(), 0, count - 1, ByGroupAndName);
        std::sort(reference.begin(), reference.end(),
                  [](const Named& a, const Named& b) { return ByGroupAndName(a, b) < 0; });
        for (int32_t i = 0; i < count; ++i)
            ASSERT_EQ(ByGroupAndName(quick[i], reference[i]), 0) << i;

        std::vector<Named> bubble = named;
        std::vector<Named> stable = named;
        YBubbleSort(bubble.data(), count, ByGroupAndName);
        std::stable_sort(stable.begin(), stable.end(),
                         [](const Named& a, const Named& b) { return ByGroupAndName(a, b) < 0; });
        EXPECT_EQ(Ids(bubble), Ids(stable));

        std::vector<YValueKeyRecord> sorted = values;
        std::vector<YValueKeyRecord> expected = values;
        if (count > 0)
            YQuickSort(sorted.data(), 0, count - 1, YCompareByValueDescending);
        std::sort(expected.begin(), expected.end(),
                  [](const YValueKeyRecord& a, const YValueKeyRecord& b)
                  { return YCompareByValueDescending(a, b) < 0; });
        for (int32_t i = 0; i < count; ++i)
            ASSERT_EQ(sorted[i].value, expected[i].value) << i;
    }
}

} // namespace
