/*
 * Fills hash maps keyed by name and checks lookup, bucket order and what gets deleted. Lookups go
 * through FindValue and Find, while BucketOf and Bucket expose the storage so that the order
 * inside a bucket can be checked directly. Values are mostly insertion indices, so a default of -1
 * cannot be mistaken for a hit. Ownership is observed through a counter that outlives the map.
 */
#include "foundation/YStringHashMap.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/YStringConversion.h"
#include "tests/foundation/TestStrings.h"

namespace
{
// Counts its destructions, to show what the map deletes.
struct Counted : YObject
{
    explicit Counted(int* deaths) : deaths(deaths) {}
    ~Counted() override { ++*deaths; }
    int* deaths;
};
} // namespace

TEST(YStringHashMap, FindsWhatWasInsertedIgnoringCaseAndAccents)
{
    YStringHashMap<int32_t> map;
    const char* names[] = {"Gain",
                           "Frequency",
                           "Q",
                           "Band 1 Gain",
                           "Output",
                           "Dry/Wet",
                           "a parameter name longer than sixteen characters"};
    for (int32_t i = 0; i < 7; ++i)
        map.Insert(YString::FromLiteral(names[i]), i);
    EXPECT_EQ(map.Count(), 7);
    for (int32_t i = 0; i < 7; ++i)
    {
        EXPECT_EQ(map.FindValue(YString::FromLiteral(names[i]), -1), i) << names[i];
        EXPECT_EQ(map.FindValue(YStringConversion::ToUpper(YString::FromLiteral(names[i])), -1), i)
            << names[i];
    }
    EXPECT_EQ(map.Find("Gains"), nullptr);
    EXPECT_EQ(map.Find(""), nullptr);

    // Names that differ only in case or accents share a bucket and match.
    YStringHashMap<int32_t, 8> accents;
    // The hex escape takes every hex digit after it and ends at "m", so it reads as U+00E8.
    accents.Insert(Heap(u"Cr\x00E8me"), 1);
    EXPECT_EQ(accents.BucketOf(Heap(u"CREME")), accents.BucketOf(Heap(u"cr\x00E8me")));
    EXPECT_EQ(accents.FindValue(Heap(u"CREME")), 1);
    EXPECT_EQ(accents.FindValue("creme"), 1);
}

TEST(YStringHashMap, ALaterEqualNameGoesFirstInItsBucket)
{
    YStringHashMap<int32_t> map;
    map.Insert("Mix", 1);
    map.Insert("MIX", 2);
    EXPECT_EQ(map.Count(), 2);
    const auto& bucket = map.Bucket(map.BucketOf("mix"));
    ASSERT_EQ(bucket.Count(), 2);
    EXPECT_EQ(bucket[0].value, 2);
    EXPECT_EQ(bucket[1].value, 1);
    // Either value passes: both entries match, and the test does not fix which of them a lookup
    // returns.
    int32_t found = map.FindValue("mix");
    EXPECT_TRUE(found == 1 || found == 2);
}

TEST(YStringHashMap, BucketsStaySortedUnderManyNames)
{
    YStringHashMap<int32_t> map;
    // 7919 shares no factor with 1000, so the 500 remainders are distinct names: 0, 919, 838 and
    // so on. They arrive unsorted, and a duplicate would make the value check at the end
    // ambiguous.
    for (int32_t i = 0; i < 500; ++i)
        map.Insert(YString::FromInteger(i * 7919 % 1000), i);
    int32_t total = 0;
    for (int32_t b = 0; b < 32; ++b)
    {
        const auto& bucket = map.Bucket(b);
        total += bucket.Count();
        for (int32_t i = 1; i < bucket.Count(); ++i)
            EXPECT_LE(YStringConversion::CompareNoCase(bucket[i - 1].name, 0, bucket[i].name, 0,
                                                       YCompareWhole),
                      0);
    }
    EXPECT_EQ(total, 500);
    for (int32_t i = 0; i < 500; ++i)
        EXPECT_EQ(map.FindValue(YString::FromInteger(i * 7919 % 1000), -1), i);
}

TEST(YStringHashMap, DestroyReleasesOwnedValuesAndTheOwnedObject)
{
    // Declared outside the inner block, because the map's destructor must have run before the last
    // count.
    int deaths = 0;
    {
        YStringHashMap<Counted*> map;
        map.OwnValues();
        map.Insert("knob", new Counted(&deaths));
        map.Insert("button", new Counted(&deaths));
        map.SetOwnedObject(new Counted(&deaths));
        map.Destroy();
        EXPECT_EQ(deaths, 3);
        EXPECT_EQ(map.Count(), 0);
        EXPECT_EQ(map.Find("knob"), nullptr);
        // Refilled after Destroy, the map no longer owns values unless told again.
        Counted kept(&deaths);
        // Locals die in reverse order, so "kept" goes before the map and raises the count from 3
        // to 4. The map's destructor then holds a pointer to a dead object and must not delete it.
        map.Insert("kept", &kept);
    }
    EXPECT_EQ(deaths, 4) << "only the stack object's own end";
}
