// The small holders that delete what they own: the owning pointer, the
// attachment table and the string set.
#include <gtest/gtest.h>

#include "foundation/YAttachmentTable.h"
#include "foundation/YOwningPointer.h"
#include "foundation/YStringHashSet.h"
#include "tests/foundation/TestStrings.h"
#include "tests/services/TrackedObject.h"

TEST(YOwningPointer, DeletesOnlyWhatItOwns)
{
    // Declared first so that it outlives kept, whose destructor writes to it after the last check.
    int deaths = 0;
    TrackedObject kept(&deaths);
    {
        YOwningPointer<> fresh;
        EXPECT_TRUE(fresh.IsOwned()) << "a fresh pointer owns what it is given";
        EXPECT_FALSE(fresh);
        fresh.Release();

        YOwningPointer<> owning(new TrackedObject(&deaths), true);
        owning.Release();
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(owning.Get(), nullptr);
        owning.Release();
        EXPECT_EQ(deaths, 1) << "released twice, deleted once";

        // With false the pointer merely refers to kept, which lives on the stack and must not be
        // deleted.
        YOwningPointer<> borrowing(&kept, false);
        borrowing.Release();
        EXPECT_EQ(deaths, 1);

        YOwningPointer<TrackedObject> replaced(new TrackedObject(&deaths), true);
        // Without a check for the same pointer, Reset would go on holding a deleted object.
        replaced.Reset(replaced.Get(), true);
        EXPECT_EQ(deaths, 1) << "the same object again is not deleted";
        replaced.Reset(new TrackedObject(&deaths), true);
        EXPECT_EQ(deaths, 2);
    }
    EXPECT_EQ(deaths, 3) << "the destructor releases the last owned object";
}

TEST(YAttachmentTable, TagsStartAtTheExclusiveOrOfTheirBytes)
{
    // The tags the window system and the renderer use, with their home slots.
    EXPECT_EQ(YAttachmentTag("W3WD"), 0x44573357u);
    // The bytes are 0x57, 0x33, 0x57 and 0x44. The two 0x57 cancel, 0x33 ^ 0x44 is 0x77, and
    // sixteen slots keep the low four bits: 7.
    EXPECT_EQ(YAttachmentTable<16>::HomeSlot(YAttachmentTag("W3WD")), 7);
    EXPECT_EQ(YAttachmentTable<8>::HomeSlot(YAttachmentTag("W3CD")), 3);
    EXPECT_EQ(YAttachmentTable<16>::HomeSlot(YAttachmentTag("YBCP")), 8);

    YAttachmentTable<8> table;
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(table.Slot(i).tag, YAttachmentSlot::Free);
    TrackedObject* none = nullptr;
    int deaths = 0;
    TrackedObject a(&deaths), b(&deaths);
    // 0x03 and 0x0B share home slot 3: the second goes to the next free slot.
    ASSERT_TRUE(table.Attach(0x03, &a, 0));
    ASSERT_TRUE(table.Attach(0x0B, &b, 0));
    EXPECT_EQ(table.Slot(3).object, &a);
    EXPECT_EQ(table.Slot(4).object, &b);
    table.Remove(0x03);
    // The search starts at home slot 3, which is now free, and has to go on to slot 4.
    EXPECT_EQ(table.Find(0x0B), &b) << "a freed slot does not end the search";
    EXPECT_EQ(table.Find(0x03), none);
    // Attaching a tag that is present replaces it in place.
    ASSERT_TRUE(table.Attach(0x0B, &a, 0));
    EXPECT_EQ(table.Slot(4).object, &a);
    EXPECT_EQ(table.Slot(3).tag, YAttachmentSlot::Free);
}

TEST(YAttachmentTable, OwnedObjectsAreDeletedWithTheTableOnly)
{
    int deaths = 0;
    TrackedObject borrowed(&deaths);
    {
        YAttachmentTable<4> table;
        ASSERT_TRUE(table.Attach(1, new TrackedObject(&deaths), YAttachmentSlot::Owned));
        ASSERT_TRUE(table.Attach(2, &borrowed, 0));
        ASSERT_TRUE(table.Attach(3, new TrackedObject(&deaths), YAttachmentSlot::Owned));
        ASSERT_TRUE(table.Attach(3, new TrackedObject(&deaths), YAttachmentSlot::Owned));
        EXPECT_EQ(deaths, 1) << "replacing deletes the owned object the tag held";
        // The same object may stand under tags 2 and 4 because the table owns neither entry.
        ASSERT_TRUE(table.Attach(4, &borrowed, 0));
        EXPECT_FALSE(table.Attach(5, &borrowed, 0)) << "four slots hold four tags";
        // Free marks an unused slot, so it cannot serve as a tag.
        EXPECT_FALSE(table.Attach(YAttachmentSlot::Free, &borrowed, 0));
    }
    // Two owned objects were left, under tags 1 and 3, which takes the count from 1 to 3. The
    // borrowed entries and the refused calls add nothing.
    EXPECT_EQ(deaths, 3);
    {
        YAttachmentTable<16> empty;
    }
    EXPECT_EQ(deaths, 3) << "an empty table deletes nothing";
}

TEST(YStringHashSet, HoldsEachNameOnceIgnoringAsciiCase)
{
    int deaths = 0;
    YStringHashSet set;
    EXPECT_TRUE(set.Insert("Bright Lead"));
    EXPECT_FALSE(set.Insert("BRIGHT LEAD"));
    EXPECT_TRUE(set.Insert(Heap(u"Br\x00C4tsch")));
    EXPECT_TRUE(set.Contains(Heap(u"BR\x00C4TSCH")));
    EXPECT_FALSE(set.Contains(Heap(u"Br\x00E4tsch"))) << "accented letters keep their case";
    EXPECT_FALSE(set.Contains("Bright"));
    // Insert answers false for a name already held, so two of the three calls added one.
    EXPECT_EQ(set.Count(), 2);

    set.SetObject(new TrackedObject(&deaths), YStringHashSet::Owned);
    // Destroy drops the names, the bucket arrays and the attached object together. The set stays
    // usable: a second object is attached below, this time without ownership.
    set.Destroy();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(set.Count(), 0);
    for (int32_t i = 0; i < YStringHashSet::BucketCount; ++i)
        EXPECT_EQ(set.Bucket(i).Capacity(), 0);
    EXPECT_FALSE(set.Contains("bright lead"));

    TrackedObject kept(&deaths);
    set.SetObject(&kept, 0);
    set.Destroy();
    EXPECT_EQ(deaths, 1) << "an object the set does not own stays";
}
