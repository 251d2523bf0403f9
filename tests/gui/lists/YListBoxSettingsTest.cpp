/*
 * Checks what a list box takes from XML and what it writes to it. Settings are loaded from an
 * element built by a helper, in the live window or with no window at all, and the event log shows
 * which changes are posted and which stay silent. Saved state is written from one list and
 * restored into another with a different item order, so items have to be found by text and not by
 * index. Two further tests cover the lifetime of data owned by items and the choice of help
 * sentences by list flags.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/lists/ListTestSupport.h"

namespace
{

using ListSettings = ListTest;

struct Attribute
{
    const char* name;
    const char* value;
};

// Builds a "listbox" element with the attributes set in the order given and one "item" child per
// text; the order of the children becomes the order of the list's items.
std::unique_ptr<YXMLItem> Element(std::initializer_list<Attribute> attributes,
                                  std::initializer_list<const char*> items = {})
{
    auto element = std::make_unique<YXMLItem>("listbox");
    for (const Attribute& a : attributes)
        element->SetAttribute(YString::FromAnsi(a.name), YString::FromAnsi(a.value));
    for (const char* text : items)
        element->AddSubItem("item")->SetAttribute("text", YString::FromAnsi(text));
    return element;
}

// What each attribute leaves in the list, read from the element of a window
// definition into a list of five items in the live window.
TEST_F(ListSettings, AttributesSetTheMembersTheyName)
{
    struct Case
    {
        const char* name;
        // The list does not own its pairs. They live as long as the cases array because that array
        // is brace-initialised in place; a Case copied out of this function would point at dead
        // storage.
        std::initializer_list<Attribute> attributes;
        std::function<void(YListBox&)> check;
        const char* events;
    };
    // The list has five items, so "selected" 5 is the first index out of range. It is ignored and
    // leaves 0 current; it is not clamped to 4.
    const Case cases[] = {
        {"the flags",
         {{"multiselect", "1"}, {"selectonmove", "1"}, {"itemchecks", "1"}, {"itemmovable", "1"}},
         [](YListBox& l)
         {
             // Compares the whole value, so it also shows that no other flag was set. OwnsItems is
             // there from the start.
             EXPECT_EQ(l.flags, YListBox::OwnsItems | YListBox::MultiSelect |
                                    YListBox::SelectOnMove | YListBox::ItemChecks |
                                    YListBox::ItemMovable);
         },
         ""},
        {"a flag cleared",
         {{"itemchecks", "0"}},
         [](YListBox& l) { EXPECT_EQ(l.flags, YListBox::OwnsItems); },
         ""},
        {"itemheight 0 measures the items",
         {{"itemheight", "0"}},
         [](YListBox& l) { EXPECT_EQ(l.itemHeight, 0); },
         ""},
        {"itemheight below 0 measures too",
         {{"itemheight", "-7"}},
         [](YListBox& l) { EXPECT_EQ(l.itemHeight, 0); },
         ""},
        {"sizes",
         {{"itemheight", "15"}, {"columnwidth", "40"}, {"minvisiblerows", "4"}},
         [](YListBox& l)
         {
             EXPECT_EQ(l.itemHeight, 15);
             EXPECT_EQ(l.columnWidth, 40);
             EXPECT_EQ(l.minVisibleRows, 4);
         },
         ""},
        {"columncount 0 counts as 1",
         {{"columncount", "0"}},
         [](YListBox& l) { EXPECT_EQ(l.columnCount, 1); },
         ""},
        {"a column count beyond 32 bits saturates",
         {{"columncount", "99999999999"}},
         [](YListBox& l) { EXPECT_EQ(l.columnCount, 2147483647); },
         ""},
        {"computecolumncount in a live window acts at once",
         {{"columnwidth", "30"}, {"computecolumncount", "1"}},
         [](YListBox& l) { EXPECT_EQ(l.columnCount, 3); },
         ""},
        {"selected moves the current item without an event",
         {{"selected", "3"}},
         [](YListBox& l)
         {
             EXPECT_EQ(l.current, 3);
             EXPECT_EQ(l.anchor, 3);
             // The client is 50 pixels high, room for two whole rows of 20. Showing item 3 whole
             // therefore puts item 2 on top, and that move is the "scroll" in the log; no "select"
             // comes with it.
             EXPECT_EQ(l.firstVisible, 2);
         },
         "scroll"},
        {"selected out of range",
         {{"selected", "5"}},
         [](YListBox& l) { EXPECT_EQ(l.current, 0); },
         ""},
        {"selected below 0",
         {{"selected", "-1"}},
         [](YListBox& l) { EXPECT_EQ(l.current, 0); },
         ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        YListBox& l = MakeList(5);
        auto element = Element(c.attributes);
        l.LoadFromXml(*element);
        // The log is not emptied here before the load, so the expected strings rely on MakeList
        // leaving nothing in it.
        Settle();
        c.check(l);
        EXPECT_EQ(events.Take(), c.events);
    }
}

// Before the window exists the computed column count waits for the next Actualise.
TEST_F(ListSettings, ComputedColumnsWaitForTheWindow)
{
    YListBox detached(nullptr, "Detached");
    auto element = Element({{"columnwidth", "30"}, {"computecolumncount", "1"}});
    detached.LoadFromXml(*element);
    // The flag keeps the request while the count stays 1. In the live window the same two
    // attributes give three columns at once.
    EXPECT_TRUE(detached.HasFlag(YListBox::ComputeColumnCount));
    EXPECT_EQ(detached.columnCount, 1);
}

// The plain list reads its items from the element, then "selected" among them.
TEST_F(ListSettings, ThePlainListReadsItsItems)
{
    YListBox& l = MakeList(0);
    // "selected" has to be applied after the items are added: in a list still empty, 2 would be
    // out of range and ignored.
    auto element = Element({{"itemchecks", "1"}, {"selected", "2"}}, {"one", "two", "three"});
    l.LoadFromXml(*element);
    Settle();
    EXPECT_EQ(Texts(l), "one two three");
    EXPECT_EQ(l.current, 2);
    EXPECT_EQ(Ascii(l.GetSelectedItem()->GetText()), "three");
    // An exact match: the item read from the element is enabled and has a box, and is neither
    // checked nor selected.
    EXPECT_EQ(l.GetItem(0)->flags, YListItemFlags::Enabled | YListItemFlags::HasCheckBox);
    // The view follows the current item; no selection event.
    EXPECT_EQ(events.Take(), "scroll");

    l.DeleteItem(l.GetItem(1));
    EXPECT_EQ(Texts(l), "one three");
    // An item before the current one went, so the index drops from 2 to 1 and still names "three".
    EXPECT_EQ(l.current, 1);
    l.DeleteAllItems();
    EXPECT_EQ(l.GetSelectedItem(), nullptr);
}

// Items own their data when told so, and die with the list whether or not the list
// owns them.
TEST_F(ListSettings, OwnedDataDiesWithTheItem)
{
    // Counts its living instances in the test's own variable. It holds a reference, so that
    // variable must outlive each instance.
    struct Counted : YObject
    {
        explicit Counted(int32_t& alive) : alive(alive) { ++alive; }
        ~Counted() override { --alive; }
        int32_t& alive;
    };
    int32_t alive = 0;
    YListBox& l = MakeList(2);
    l.GetItem(0)->SetOwnedData(new Counted(alive));
    l.GetItem(1)->SetOwnedData(new Counted(alive));
    // Giving an item new data frees what it held: three objects were made, two are alive.
    l.GetItem(1)->SetOwnedData(new Counted(alive));
    EXPECT_EQ(alive, 2);
    l.DeleteItem(l.GetItem(0));
    EXPECT_EQ(alive, 1);
    delete list;
    list = nullptr;
    // No Settle is needed: the remaining item and its data are gone as soon as the list is
    // deleted.
    EXPECT_EQ(alive, 0);

    // A list that does not own its items leaves them to their owner.
    YListBoxItem kept(YContent::FromText("kept", 0));
    // The item is a local declared outside the inner block, so it outlives the list that borrows
    // it. Its data goes with it at the end of the test, while the counter, declared earlier, still
    // exists.
    kept.SetOwnedData(new Counted(alive));
    {
        YListBox& borrowing = MakeList(0);
        // Must be off before the list is deleted, or the list would delete an item that lives on
        // the stack.
        borrowing.SetFlag(YListBox::OwnsItems, false);
        borrowing.AddItem(&kept);
        delete list;
        list = nullptr;
    }
    EXPECT_EQ(alive, 1);
}

// The saved state names items by their text, so it survives reordering; what the
// state does not mention ends unchecked and unselected.
TEST_F(ListSettings, TheStateRoundTripsByItemText)
{
    struct Case
    {
        const char* name;
        uint8_t listFlags;
        std::function<void(YListBox&)> setUp;
        const char* stored; // the state as "selected=...; id:check:selected ..."
        const char* checks;
        const char* selected;
        // Counts in the order a, b, c, d of the first list. The restored list has another order,
        // so it is compared by text: 2 means "c", which lies at index 1 there.
        int32_t current;
    };
    const uint8_t checks = YListBox::ItemChecks;
    const uint8_t multi = YListBox::MultiSelect;
    const Case cases[] = {
        {"a plain list saves only the current item", 0,
         [](YListBox& l)
         {
             l.SetCurrentIndex(2, false);
             // This check does not reach the saved state, because the list does not have
             // ItemChecks on.
             l.SetItemCheck(1, 1, false);
         },
         "selected=c;", "0000", "", 2},
        {"checks, a grayed one among them, and an empty text", checks,
         [](YListBox& l)
         {
             l.SetItemCheck(1, 2, false);
             l.SetItemCheck(2, 1, false);
             l.SetItemCheck(3, 1, false);
             // With an empty text the item has no name to be saved under, so its check is left out
             // and d ends at 0 in the restored list.
             l.GetItem(3)->content = YContent::FromText("", 0);
             l.SetCurrentIndex(1, false);
         },
         "selected=b; b:2: c:1:", "0210", "", 1},
        {"a multi-selection", multi,
         [](YListBox& l)
         {
             // Item 0 is unselected but still current. The state keeps the two apart: "selected=a"
             // on the list, and a mark of their own on the items c and d.
             l.SetItemSelected(0, false, false);
             l.SetItemSelected(2, true, false);
             l.SetItemSelected(3, true, false);
         },
         "selected=a; c::1 d::1", "0000", "cd", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        YListBox& l = MakeList(4);
        // The flags are written directly, so Actualise follows to bring the list in line before
        // the set-up selects or checks anything.
        l.flags |= c.listFlags;
        l.Actualise();
        c.setUp(l);
        YXMLItem state("List");
        l.StoreState(state);
        std::string stored;
        // GetCachedAttribute hands back the value that HasAttribute has just looked up, so the two
        // calls have to stay together.
        if (state.HasAttribute("selected"))
            stored = "selected=" + Ascii(state.GetCachedAttribute()) + ";";
        for (const YXMLItem* item : state.GetSubItems())
        {
            EXPECT_EQ(Ascii(item->GetName()), "item");
            // A missing attribute reads as empty: "b:2:" is a grayed item with no selection mark,
            // "c::1" a selected one with no check.
            stored += " " + Ascii(item->GetAttribute("id", "")) + ":" +
                      Ascii(item->GetAttribute("check", "")) + ":" +
                      Ascii(item->GetAttribute("selected", ""));
        }
        EXPECT_EQ(stored, c.stored);

        // Into a fresh list whose items are in another order and state.
        YListBox& fresh = MakeList(0);
        fresh.flags |= c.listFlags;
        for (const char* text : {"d", "c", "b", "a"})
            fresh.AddItem(NewItem(text));
        // Starts from values the state must overrule: each item checked, d selected and a current.
        // In the second case a goes from 1 back to 0 because the state does not mention it.
        for (int32_t i = 0; i < 4; ++i)
            fresh.SetItemCheck(i, 1, false);
        fresh.SetItemSelected(0, true, false);
        fresh.SetCurrentIndex(3, false);
        Settle();
        events.Take();
        fresh.RestoreState(state);
        Settle();
        std::string checked;
        std::string selected;
        for (const char* text : {"a", "b", "c", "d"})
        {
            // Looks items up by text, so the strings come out in the order a to d although the
            // list holds d to a.
            const int32_t i = fresh.FindItemByText(YString::FromAnsi(text));
            checked += static_cast<char>('0' + (fresh.GetItem(i)->flags & 3));
            if ((fresh.GetItem(i)->flags & YListItemFlags::Selected) != 0)
                selected += text;
        }
        EXPECT_EQ(checked, c.checks);
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(Ascii(fresh.GetSelectedItem()->GetText()),
                  std::string(1, static_cast<char>('a' + c.current)));
    }
}

// Restoring finds items ignoring letter case, the first of equal texts, and posts
// the changes it makes.
TEST_F(ListSettings, RestoringMatchesTextsAsNamesAreMatched)
{
    YListBox& l = MakeList(0);
    l.SetFlag(YListBox::ItemChecks, true);
    for (const char* text : {"Alpha", "beta", "BETA"})
        l.AddItem(NewItem(text));
    YXMLItem state("List");
    state.SetAttribute("selected", "ALPHA");
    // Matches both "beta" and "BETA"; the check goes to the first, at index 1, and the other stays
    // unchecked.
    state.AddSubItem("item")->SetAttribute("id", "Beta");
    state.GetSubItem(0)->SetAttribute("check", "1");
    // An entry without an id, and below it one whose id fits no item. Both are passed over and
    // leave no event.
    state.AddSubItem("item")->SetAttribute("check", "1");
    state.AddSubItem("item")->SetAttribute("id", "gamma");
    // Makes the last item current, so that going back to "Alpha" is a real change. Three rows of
    // 20 do not fit in 50 pixels, so the view has to scroll as well.
    l.SetCurrentIndex(2, false);
    Settle();
    events.Take();
    l.RestoreState(state);
    Settle();
    EXPECT_EQ(l.current, 0);
    EXPECT_EQ(l.GetItem(1)->flags & 3, 1);
    EXPECT_EQ(l.GetItem(2)->flags & 3, 0);
    // Unlike loading "selected" from a window definition, restoring does post the selection.
    EXPECT_EQ(events.Take(), "scroll select check:beta");
    EXPECT_EQ(l.FindItemByText(""), -1);
    EXPECT_EQ(l.FindItemByText("delta"), -1);
}

// The help texts of the list, in their order.
TEST_F(ListSettings, TheHelpDescribesTheMouseAndTheKeys)
{
    // The cases below refer to these sentences by position, so a sentence put in between shifts
    // the numbers there.
    const std::vector<std::string> all = {
        "<control>Left mouse button</control> selects an item. If you click on a check-box, the "
        "item will be checked/unchecked.",
        "<control>Left mouse button drag</control> changes the order of items by moving "
        "selected item(s).",
        "<control>Mouse-wheel</control> scrolls the view.",
        "<control>Arrow keys</control>, <control>page-up</control> and "
        "<control>page-down</control> move the selection.",
        "<control>Space</control> checks or unchecks selected item(s).",
        "<control>Home</control> key selects the first item, <control>End</control> selects the "
        "last one.",
        "<control>Click with Ctrl</control> switches items selection state.",
        "<control>Click with Shift</control> selects all items from the clicked one to the "
        "selected one.",
    };
    const struct
    {
        uint8_t flags;
        const char* name;
        // Sentence 1, on dragging, depends on ItemMovable; 6 and 7, on Ctrl and Shift, appear with
        // MultiSelect, which also changes the control's name. The other five are in each case.
        std::vector<int32_t> sentences;
    } cases[] = {
        {YListBox::MultiSelect | YListBox::ItemMovable,
         "Multi-selection listbox",
         {0, 1, 2, 3, 4, 5, 6, 7}},
        {0, "Listbox", {0, 2, 3, 4, 5}},
        {YListBox::ItemMovable, "Listbox", {0, 1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases)
    {
        YListBox& l = MakeList(1);
        l.flags |= c.flags;
        YXMLItem help("help");
        l.GetHelpInfo(help);
        EXPECT_EQ(Ascii(help.GetAttribute("controlname", "")), c.name);
        std::vector<std::string> written;
        for (const YXMLItem* item : help.GetSubItems())
        {
            EXPECT_EQ(Ascii(item->GetName()), "controlitem");
            written.push_back(Ascii(item->GetText()));
        }
        std::vector<std::string> expected;
        for (int32_t i : c.sentences)
            expected.push_back(all[i]);
        // Compares the complete lists, so a sentence too many or out of order fails as surely as a
        // missing one.
        EXPECT_EQ(written, expected);
    }
}

} // namespace
