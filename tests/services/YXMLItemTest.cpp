/*
 * Tests of the XML item as an in-memory tree: attributes, sub items, lookup caches, attachments,
 * deep copies and the two iterators. Most tests build a small tree by hand, change it, and compare
 * names in list order through the helpers at the top. After structural changes ExpectConsistent
 * walks the tree, because the sub-item lists, sibling links, parent pointers and depths repeat the
 * same facts and must be updated together. Lookups leave their result in a cache inside the item,
 * so several tests also check that removal clears it.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "foundation/YException.h"
#include "foundation/YStringConversion.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStoredNumbers.h"
#include "tests/foundation/TestStrings.h"
#include "tests/services/TestDocuments.h"
#include "tests/services/TrackedObject.h"

namespace
{
// Names come in stored order and spelling, so one comparison checks order, count and case
// together.
std::vector<std::u16string> AttributeNames(const YXMLItem& item)
{
    std::vector<std::u16string> names;
    for (const YAttribute* attribute : item.GetAttributes())
        names.push_back(Chars(attribute->name));
    return names;
}

std::vector<std::u16string> SubItemNames(const YXMLItem& item)
{
    std::vector<std::u16string> names;
    for (const YXMLItem* sub : item.GetSubItems())
        names.push_back(Chars(sub->GetName()));
    return names;
}

// Every sibling link, parent pointer and depth below the item agrees with the
// sub-item lists.
void ExpectConsistent(const YXMLItem& item)
{
    const YXMLItem::SubItemList& subs = item.GetSubItems();
    for (int32_t i = 0; i < subs.Count(); ++i)
    {
        // The parent is compared by address. Depth is checked relative to the item, so the helper
        // works on any subtree and not just from a root.
        EXPECT_EQ(subs[i]->GetParent(), &item);
        EXPECT_EQ(subs[i]->GetDepth(), item.GetDepth() + 1);
        // The first sub item must have no previous one and the last no next one. With a single sub
        // item both links are null.
        EXPECT_EQ(subs[i]->GetPrevious(), i > 0 ? subs[i - 1] : nullptr);
        EXPECT_EQ(subs[i]->GetNext(), i + 1 < subs.Count() ? subs[i + 1] : nullptr);
        // Recursion ends at items without sub items, where the loop does not run.
        ExpectConsistent(*subs[i]);
    }
}

// HasAttribute is a lookup with a side effect: a hit stores the attribute for GetCachedAttribute,
// and a miss empties the cache even if an earlier call had filled it. Reading an empty cache
// throws.
TEST(YXMLItem, AttributeCacheFollowsTheLastLookup)
{
    YXMLItem item("settings");
    EXPECT_FALSE(item.HasAttribute("value"));
    try
    {
        item.GetCachedAttribute();
        FAIL() << "no attribute is cached";
    }
    catch (const YException& e)
    {
        EXPECT_EQ(Ascii(e.GetMessage()), "There is no attribute in the cache. Previous call to "
                                         "HasAttribute probably did not succeed.");
        EXPECT_EQ(e.GetCode(), 0);
    }
    item.SetAttribute("value", "1");
    ASSERT_TRUE(item.HasAttribute("VALUE"));
    EXPECT_EQ(Chars(item.GetCachedAttribute()), u"1");
    EXPECT_FALSE(item.HasAttribute("other"));
    EXPECT_THROW(item.GetCachedAttribute(), YException) << "a failed lookup clears the cache";
    ASSERT_TRUE(item.HasAttribute("value"));
    // The spelling differs from the stored one, so removal must match names as the lookup does and
    // also drop the cached pointer to the attribute it deletes.
    item.RemoveAttribute("Value");
    EXPECT_THROW(item.GetCachedAttribute(), YException) << "removal clears a cache pointing at it";
}

TEST(YXMLItem, AttributeNamesIgnoreCaseAndAccents)
{
    YXMLItem item("band");
    item.SetAttribute("value", "1");
    // The name matches the existing attribute apart from case, so this changes its value and adds
    // no second entry.
    item.SetAttribute("VALUE", "2");
    ASSERT_EQ(item.GetAttributes().Count(), 1);
    EXPECT_EQ(Chars(item.GetAttributes()[0]->name), u"value") << "the stored spelling stays";
    for (const char* name : {"value", "Value", "VALUE"})
        EXPECT_EQ(Chars(item.GetAttribute(YString::FromLiteral(name), "")), u"2") << name;

    // The later lookup differs from this name in both case and accent, so both have to be ignored
    // at once.
    item.SetAttribute(Heap(u"cr\u00E8me"), "x");
    EXPECT_EQ(Chars(item.GetAttribute("CREME", "")), u"x") << "an accented e equals a plain e";
    EXPECT_EQ(Chars(item.GetAttribute("missing", "default")), u"default");
}

TEST(YXMLItem, AttributesAreKeptInNameOrder)
{
    YXMLItem item("x");
    // B2, A1 and _x tell the orders apart. By plain code A1 (0x41) and B2 (0x42) would come before
    // _x (0x5F); folded to a1 and b2 they come after it, next to a and b.
    for (const char* name : {"b", "a", "c", "B2", "_x", "9", "A1"})
        item.SetAttribute(YString::FromLiteral(name), "");
    EXPECT_EQ(AttributeNames(item),
              (std::vector<std::u16string>{u"9", u"_x", u"a", u"A1", u"b", u"B2", u"c"}))
        << "folded to lower case, then by code: digits and _ before letters";
}

TEST(YXMLItem, IntegerAttributesAreDecimal)
{
    struct Case
    {
        // Wide enough to hold both ends of the 32-bit range without overflow in the table; the
        // value is narrowed again at the call.
        int64_t value;
        const char* text;
    };
    YXMLItem item("x");
    for (Case c : {Case{-5, "-5"}, Case{0, "0"}, Case{2147483647, "2147483647"},
                   Case{-2147483648LL, "-2147483648"}})
    {
        item.SetIntAttribute("i", static_cast<int32_t>(c.value));
        EXPECT_EQ(Ascii(item.GetAttribute("i", "")), c.text);
    }
    // The extremes catch two conversion mistakes: INT64_MIN has no positive counterpart to negate
    // into, and UINT64_MAX taken as signed would be written as -1.
    item.SetInt64Attribute("i", INT64_MIN);
    EXPECT_EQ(Ascii(item.GetAttribute("i", "")), "-9223372036854775808");
    item.SetUInt64Attribute("u", UINT64_MAX);
    EXPECT_EQ(Ascii(item.GetAttribute("u", "")), "18446744073709551615");
}

// Saving and loading a settings document changes no number in it.
TEST(YXMLItem, DoubleAttributesReadBackBitIdenticalThroughTheDocumentText)
{
    const std::vector<double> values = AwkwardDoubles();
    YXMLItem root("settings");
    for (size_t i = 0; i < values.size(); ++i)
        root.AddSubItem("value")->SetDoubleAttribute("v", values[i]);
    YXMLItem reread;
    ASSERT_TRUE(ReadDocument(reread, Written(root, false)));
    ASSERT_EQ(reread.GetSubItemCount(), static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
    {
        const YString text = reread.GetSubItem(static_cast<int32_t>(i))->GetAttribute("v", "");
        const double back = YStringConversion::ToDouble(text);
        // Comparing bytes is stricter than ==, which takes 0.0 and -0.0 as equal and would reject
        // a NaN that came back unchanged.
        EXPECT_EQ(std::memcmp(&back, &values[i], sizeof back), 0)
            << Ascii(text) << " for " << ShortestRoundTrip(values[i]);
    }
}

// The required lookups throw and put the name that was sought in parentheses. Each case builds a
// fresh empty item, so no earlier lookup can have filled a cache.
TEST(YXMLItem, RequiredLookupsNameWhatIsMissing)
{
    EXPECT_EQ(MessageOf(
                  []
                  {
                      YXMLItem item("x");
                      item.GetRequiredAttribute("gain");
                  }),
              "Could not find required attribute (gain).");
    EXPECT_EQ(MessageOf(
                  []
                  {
                      YXMLItem item("x");
                      item.GetRequiredSubItem("band");
                  }),
              "Could not find required subitem (band).");
    EXPECT_EQ(MessageOf(
                  []
                  {
                      YXMLItem item("x");
                      item.GetCachedSubItem();
                  }),
              "There is no subitem in the cache. Previous call to HasSubItem probably did not "
              "succeed.");
}

TEST(YXMLItem, SubItemsAreAddedAndFoundInOrder)
{
    YXMLItem root("presets");
    YXMLItem* first = root.AddSubItem("preset");
    root.AddSubItem("folder");
    YXMLItem* second = root.AddSubItem("Preset");
    // Both "preset" and "Preset" match when case is ignored. The earlier one is returned and
    // nothing is added.
    EXPECT_EQ(root.GetOrAddSubItem("PRESET"), first) << "the first of the name";
    // No sub item has this name, so one is appended at the end and linked behind the last preset.
    YXMLItem* added = root.GetOrAddSubItem("bank");
    EXPECT_EQ(SubItemNames(root),
              (std::vector<std::u16string>{u"preset", u"folder", u"Preset", u"bank"}));
    // The root has depth 0 and its direct sub items depth 1.
    EXPECT_EQ(added->GetDepth(), 1u);
    EXPECT_EQ(added->GetPrevious(), second);
    EXPECT_EQ(second->GetNext(), added);
    ExpectConsistent(root);

    ASSERT_TRUE(root.HasSubItem("folder"));
    EXPECT_EQ(Chars(root.GetCachedSubItem()->GetName()), u"folder");
    EXPECT_FALSE(root.HasSubItem("none"));
    EXPECT_THROW(root.GetCachedSubItem(), YException);
    // FindSubItem reports a miss with null, where GetRequiredSubItem throws.
    EXPECT_EQ(root.FindSubItem("none"), nullptr);
}

TEST(YXMLItem, FindSubItemByAttributeComparesValuesLikeNames)
{
    YXMLItem root("presets");
    root.AddSubItem("preset")->SetAttribute("name", "Warm");
    // A preset without the attribute stands between the two named ones. The search has to pass
    // over it and go on.
    root.AddSubItem("preset");
    YXMLItem* bright = root.AddSubItem("preset");
    bright->SetAttribute("name", "Bright");
    EXPECT_EQ(root.FindSubItemByAttribute("preset", "name", "BRIGHT"), bright);
    EXPECT_EQ(root.FindSubItemByAttribute("preset", "name", "Dark"), nullptr);
    EXPECT_EQ(Chars(bright->GetCachedAttribute()), u"Bright") << "the lookup set its cache";
}

TEST(YXMLItem, RemoveSubItemsKeepsTheOthersLinked)
{
    YXMLItem root("r");
    // Matches stand at the front and as a pair at the end, so removal has to cope with neighbours
    // that go together. The one that stays loses both of its links.
    for (const char* name : {"x", "y", "x", "x"})
        root.AddSubItem(YString::FromLiteral(name));
    // Caches the first x, so that the removal has a cached pointer to clear.
    ASSERT_TRUE(root.HasSubItem("x"));
    root.RemoveSubItems("X");
    ASSERT_EQ(SubItemNames(root), (std::vector<std::u16string>{u"y"}));
    EXPECT_EQ(root.GetSubItem(0)->GetPrevious(), nullptr);
    EXPECT_EQ(root.GetSubItem(0)->GetNext(), nullptr);
    EXPECT_THROW(root.GetCachedSubItem(), YException);
    root.DeleteSubItems();
    EXPECT_EQ(root.GetSubItemCount(), 0);
    // DeleteSubItems gives back the list's storage as well as emptying it.
    EXPECT_EQ(root.GetSubItems().Capacity(), 0);
}

// Removal in one pass: the rest keep their order and links, the test sees every sub item once
// and in order, and a test that throws removes nothing.
TEST(YXMLItem, RemoveSubItemsIfKeepsTheRestInOrderAndLinked)
{
    const struct
    {
        const char* picked; // the names that go
        std::vector<std::u16string> left;
    } cases[] = {
        {"", {u"a", u"b", u"c", u"d", u"e"}},
        {"abcde", {}},
        {"ae", {u"b", u"c", u"d"}},
        {"bd", {u"a", u"c", u"e"}},
        {"cde", {u"a", u"b"}},
    };
    for (const auto& c : cases)
    {
        YXMLItem root("r");
        // Each item gets a sub item of its own, so whole subtrees are removed and the consistency
        // check has a second level to visit.
        for (const char* name : {"a", "b", "c", "d", "e"})
            root.AddSubItem(YString::FromLiteral(name))->AddSubItem("inner");
        std::u16string seen;
        const int32_t removed = root.RemoveSubItemsIf(
            [&](YXMLItem& item)
            {
                // Recording each name shows the order of the calls and would show a repeated one.
                // The result "abcde" means one call per item.
                seen += Chars(item.GetName());
                return std::string(c.picked).find(static_cast<char>(seen.back())) !=
                       std::string::npos;
            });
        EXPECT_EQ(seen, u"abcde");
        EXPECT_EQ(removed, static_cast<int32_t>(std::string(c.picked).size())) << c.picked;
        EXPECT_EQ(SubItemNames(root), c.left) << c.picked;
        ExpectConsistent(root);
    }

    YXMLItem root("r");
    for (const char* name : {"a", "b", "c"})
        root.AddSubItem(YString::FromLiteral(name));
    // Caches b, which the throwing removal must leave in place and the next removal must clear.
    ASSERT_TRUE(root.HasSubItem("b"));
    EXPECT_THROW(root.RemoveSubItemsIf(
                     [](YXMLItem& item)
                     {
                         // The exception comes at the last item, after a and b have already been
                         // picked. Deleting while testing would have lost both by then.
                         if (item.GetName() == YString("c"))
                             throw YException(YString("stop"));
                         return true;
                     }),
                 YException);
    EXPECT_EQ(SubItemNames(root), (std::vector<std::u16string>{u"a", u"b", u"c"}));
    EXPECT_EQ(root.GetCachedSubItem(), root.GetSubItem(1));
    root.RemoveSubItemsIf([](YXMLItem& item) { return item.GetName() == YString("b"); });
    EXPECT_THROW(root.GetCachedSubItem(), YException) << "the cache forgets what went";
    ExpectConsistent(root);
}

TEST(YXMLItem, DeleteItemRelinksItsNeighbours)
{
    YXMLItem root("r");
    YXMLItem* a = root.AddSubItem("a");
    YXMLItem* b = root.AddSubItem("b");
    YXMLItem* c = root.AddSubItem("c");
    ASSERT_TRUE(root.HasSubItem("b"));
    // The item itself is destroyed here, so b must not be used afterwards. The checks go through
    // its neighbours.
    YXMLItem::DeleteItem(b);
    EXPECT_EQ(a->GetNext(), c);
    EXPECT_EQ(c->GetPrevious(), a);
    EXPECT_THROW(root.GetCachedSubItem(), YException);
    ExpectConsistent(root);

    // Created with new because DeleteItem destroys the object it is given.
    YXMLItem* loose = new YXMLItem("loose");
    loose->AddSubItem("child");
    YXMLItem::DeleteItem(loose); // a root is destroyed with its sub items
}

// An item whose parent pointer names a list that does not hold it is refused
// before anything is relinked.
TEST(YXMLItem, DeleteItemOfAnUnlistedItemChangesNothing)
{
    YXMLItem root("r");
    YXMLItem* a = root.AddSubItem("a");
    YXMLItem* b = root.AddSubItem("b");
    YXMLItem other("other");
    YXMLItem* stranger = other.AddSubItem("s");
    YXMLItem* s2 = other.AddSubItem("t");
    // Copying a into other's child makes its parent field name root while
    // root does not list it.
    stranger->CopySubItems(*a, &root, 1);
    EXPECT_EQ(stranger->GetParent(), &root);
    try
    {
        YXMLItem::DeleteItem(stranger);
        FAIL() << "the parent does not list the item";
    }
    catch (const YException& e)
    {
        EXPECT_EQ(Ascii(e.GetMessage()), "Index out of range.");
    }
    EXPECT_EQ(a->GetNext(), b);
    EXPECT_EQ(b->GetPrevious(), a);
    EXPECT_EQ(stranger->GetNext(), s2) << "the item's own links are untouched";
    EXPECT_EQ(s2->GetPrevious(), stranger);
    // Copying from an empty item with other as the parent makes the pointer agree with the list
    // again. This has to happen before the consistency checks.
    stranger->CopySubItems(YXMLItem(), &other, 1);
    ExpectConsistent(root);
    ExpectConsistent(other);
}

TEST(YXMLItem, AssignMakesAnIndependentDeepCopy)
{
    YXMLItem source("settings");
    source.SetAttribute("version", "3");
    source.SetText("top");
    YXMLItem* band = source.AddSubItem("band");
    band->SetAttribute("gain", "0");
    band->AddSubItem("point")->SetText("p");
    source.AddSubItem("note");

    YXMLItem holder("holder");
    // The target is nested and has its own attribute, sub item, filled cache and attachment.
    // Assign must replace the content and clear the cache, but keep the parent, the depth and the
    // attached object.
    YXMLItem* copy = holder.AddSubItem("old");
    copy->SetAttribute("stale", "1");
    copy->AddSubItem("stale");
    ASSERT_TRUE(copy->HasAttribute("stale"));
    int deaths = 0;
    copy->Attach(new TrackedObject(&deaths), YXMLItem::OwnedAttachment);
    copy->Assign(source);

    EXPECT_EQ(Chars(copy->GetName()), u"settings");
    EXPECT_EQ(Chars(copy->GetText()), u"top");
    EXPECT_EQ(AttributeNames(*copy), (std::vector<std::u16string>{u"version"}));
    EXPECT_THROW(copy->GetCachedAttribute(), YException);
    EXPECT_EQ(SubItemNames(*copy), (std::vector<std::u16string>{u"band", u"note"}));
    EXPECT_EQ(copy->GetParent(), &holder);
    EXPECT_EQ(copy->GetDepth(), 1u);
    // Depths follow the new place. The point has depth 2 in the source; here holder is 0, copy 1,
    // band 2 and the point 3.
    EXPECT_EQ(copy->GetSubItem(0)->GetSubItem(0)->GetDepth(), 3u);
    EXPECT_EQ(deaths, 0) << "the attached object stays";
    ExpectConsistent(holder);

    // Changes on two levels of the copy must not show in the source, which proves that nested
    // items were copied and not shared.
    copy->GetSubItem(0)->SetAttribute("gain", "5");
    copy->GetSubItem(0)->GetSubItem(0)->SetText("changed");
    EXPECT_EQ(Chars(band->GetAttribute("gain", "")), u"0");
    EXPECT_EQ(Chars(band->GetSubItem(0)->GetText()), u"p");
    // The attachment goes when the item that owns it is destroyed, which brings the count to 1.
    holder.DeleteSubItems();
    EXPECT_EQ(deaths, 1);
}

TEST(YXMLItem, AssignFromOwnSubItem)
{
    YXMLItem root("root");
    YXMLItem* child = root.AddSubItem("child");
    child->SetAttribute("a", "1");
    child->AddSubItem("grandchild");
    // The source is part of the tree being replaced, so its content must be taken before the old
    // sub items go. Afterwards root holds just the grandchild, and child must not be used.
    root.Assign(*child);
    EXPECT_EQ(Chars(root.GetName()), u"child");
    EXPECT_EQ(SubItemNames(root), (std::vector<std::u16string>{u"grandchild"}));
    EXPECT_EQ(Chars(root.GetAttribute("a", "")), u"1");
    // Assigning an item to itself must not clear the content before copying it.
    root.Assign(root);
    EXPECT_EQ(SubItemNames(root), (std::vector<std::u16string>{u"grandchild"}));
    ExpectConsistent(root);
}

TEST(YXMLItem, OwnedAttachmentsAreDeletedOnce)
{
    int deaths = 0;
    {
        YXMLItem item("x");
        item.Attach(new TrackedObject(&deaths), YXMLItem::OwnedAttachment);
        // Lives on the stack, so an item that deleted it would be destroying an object it does not
        // own.
        TrackedObject kept(&deaths);
        item.AddSubItem("y")->Attach(&kept, 1);
        // The object passed in is the one already attached. Deleting the old attachment first
        // would leave the item with a dangling pointer.
        item.Attach(item.GetAttachedObject(), YXMLItem::OwnedAttachment);
        EXPECT_EQ(deaths, 0) << "attaching the same object again keeps it";
        item.DeleteSubItems();
        EXPECT_EQ(deaths, 0) << "an object with another tag is left alone";
    }
    // One death is kept leaving its scope, the other the owned object deleted along with item.
    EXPECT_EQ(deaths, 2);
}

TEST(YXMLItemIterator, ReturnsSubItemsOfOneName)
{
    YXMLItem root("r");
    YXMLItem* a = root.AddSubItem("preset");
    a->SetAttribute("name", "one");
    root.AddSubItem("folder");
    YXMLItem* c = root.AddSubItem("Preset");
    YXMLItem::Iterator it;
    // Begin selects the parent and the name but no current item, so GetItem throws until Next has
    // returned one.
    it.Begin(&root, "preset");
    EXPECT_EQ(MessageOf(
                  []
                  {
                      YXMLItem::Iterator fresh;
                      fresh.GetItem();
                  }),
              "XML item iterator has not been initialized.");
    EXPECT_THROW(it.GetItem(), YException);
    EXPECT_EQ(it.Next(), a);
    EXPECT_EQ(Chars(it.GetAttribute("NAME")), u"one");
    // The folder in between is skipped, and "Preset" matches "preset" because case is ignored.
    EXPECT_EQ(it.Next(), c);
    // Running off the end gives null and leaves no current item, so GetItem throws again.
    EXPECT_EQ(it.Next(), nullptr);
    EXPECT_THROW(it.GetItem(), YException);

    // Removing the current item and holding continues with the next one.
    it.Begin(&root, "preset");
    ASSERT_EQ(it.Next(), a);
    YXMLItem::DeleteItem(a);
    // The iterator still stood on the deleted item, so Hold is called before Next moves on.
    it.Hold();
    EXPECT_EQ(it.Next(), c);
}

// Collects what Next returns until null. The root is not in the list, since the first Next already
// moves below it.
std::vector<std::u16string> Walk(YXMLItem& root)
{
    std::vector<std::u16string> names;
    YXMLItem::TreeIterator it;
    it.Begin(&root);
    for (YXMLItem* item = it.Next(); item != nullptr; item = it.Next())
        names.push_back(Chars(item->GetName()));
    return names;
}

TEST(YXMLItemTreeIterator, WalksInPreOrder)
{
    YXMLItem root("root");
    YXMLItem* a = root.AddSubItem("a");
    a->AddSubItem("b");
    YXMLItem* c = a->AddSubItem("c");
    c->AddSubItem("c1");
    root.AddSubItem("d")->SetAttribute("k", "v");
    // Each item comes before its own sub items and a subtree is finished before the next sibling,
    // so c1 comes before d.
    EXPECT_EQ(Walk(root), (std::vector<std::u16string>{u"a", u"b", u"c", u"c1", u"d"}));
    YXMLItem empty("e");
    EXPECT_TRUE(Walk(empty).empty());
    YXMLItem::TreeIterator it;
    it.Begin(&root);
    // Unlike the iterator over one name, this one has a current item straight after Begin.
    EXPECT_EQ(it.GetItem(), &root) << "Begin makes the root current";
}

TEST(YXMLItemTreeIterator, DeleteCurrentContinuesWithTheFollower)
{
    struct Case
    {
        const char* deleted;
        std::vector<std::u16string> after;
    };
    // The tree is a with sub items b and c, followed by d. After c is deleted, a has nothing left
    // to visit, so the walk climbs back up and goes on with d.
    const Case cases[] = {
        {"b", {u"c", u"d"}}, // a leaf
        {"a", {u"d"}},       // an item with sub items: they go with it
        {"c", {u"d"}},       // the last sub item of a
        {"d", {}},           // the last item of the walk
    };
    for (const Case& c : cases)
    {
        YXMLItem root("root");
        YXMLItem* a = root.AddSubItem("a");
        a->AddSubItem("b");
        a->AddSubItem("c");
        root.AddSubItem("d");
        YXMLItem::TreeIterator it;
        it.Begin(&root);
        YXMLItem* item = it.Next();
        while (item != nullptr && Ascii(item->GetName()) != c.deleted)
            item = it.Next();
        // DeleteCurrent needs a current item, so the case stops here if the name was never
        // reached.
        ASSERT_NE(item, nullptr);
        // The pointer in item is dangling after this call. The loop below assigns it anew from
        // Next before using it.
        it.DeleteCurrent();
        std::vector<std::u16string> rest;
        for (item = it.Next(); item != nullptr; item = it.Next())
            rest.push_back(Chars(item->GetName()));
        EXPECT_EQ(rest, c.after) << c.deleted;
        ExpectConsistent(root);
    }
}
} // namespace
