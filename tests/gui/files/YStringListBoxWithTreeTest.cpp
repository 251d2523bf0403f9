/*
 * Checks a picker that files values under category paths and shows them through a tree beside a
 * list, or through a single list when no path has a category. One fixture shows the bare control
 * in a test window; the other runs it inside a modal dialog. Entries are added first, then a
 * category or value is selected, and Settle or Run is called before results that depend on the
 * display are read. Trees and lists are flattened into strings, so that an expected state is one
 * literal.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/YException.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YSplitter.h"
#include "gui/files/YStringListBoxWithTree.h"
#include "platform/YWinConstants.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/dialogs/DialogTestSupport.h"
#include "tests/gui/lists/ListTestSupport.h"

namespace
{

// One entry to add. The last part of the path is the item's text and the parts before it are its
// categories, outermost first: {"A", "B", "x"} puts x into B below A. A one-part path has no
// category.
struct Added
{
    std::vector<const char*> path;
    uint64_t value;
};

// Builds a fresh list per call. AddString takes the item's text off the list it is given, so a
// path can't be built once and added twice.
YStringList PathOf(const std::vector<const char*>& parts)
{
    YStringList path;
    for (const char* part : parts)
        path.Add(YString::FromAnsi(part));
    return path;
}

// The tree's nodes in pre-order, each as its text and the number of its children.
std::string Categories(const YTreeControlItem& node)
{
    // The count comes before the children's own text, which keeps nesting readable without
    // brackets: "Global/1 A/1 B/0" is a root with one child A, whose one child is B.
    std::string text = Ascii(node.GetText()) + "/" + std::to_string(node.children.Count());
    for (const YTreeControlItem* child : node.children)
        text += " " + Categories(*child);
    return text;
}

// Joins the item texts in list order with single spaces. Texts that hold spaces themselves would
// run together, so the entries compared through it have one-word texts.
std::string Items(const YStringListBox& list)
{
    std::string text;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        text += (i == 0 ? "" : " ") + Ascii(list.GetItem(i)->text);
    return text;
}

// Searches depth first, testing the node before its children, and gives the first match in
// pre-order or nullptr. Two categories of the same text under different parents can't be told
// apart here.
YTreeControlItem* Category(YTreeControlItem* node, const char* text)
{
    if (Ascii(node->GetText()) == text)
        return node;
    for (YTreeControlItem* child : node->children)
    {
        if (YTreeControlItem* found = Category(child, text))
            return found;
    }
    return nullptr;
}

// Counts events from whatever it is attached to. One object can listen to the tree and the list
// together, so a count of 0 rules out an event from either.
struct SelectionCount : YEventTarget
{
    void Select(const YOnNotifyParams&) { ++count; }
    int32_t count = 0;
};

class CategoryPicker : public ListTest
{
public:
    // Runs before the base fixture is torn down, so the picker goes before the window it was
    // created on. Deleting nullptr is harmless when a test made none.
    ~CategoryPicker() override { delete picker; }

    YStringListBoxWithTree& Make(const std::vector<Added>& entries)
    {
        picker = new YStringListBoxWithTree(&window, YString("Picker"), YString("Global"));
        for (const Added& added : entries)
        {
            // AddString shortens this list: {"A", "B", "x"} comes back holding the two categories
            // A and B, which the count below confirms.
            YStringList path = PathOf(added.path);
            picker->AddString(path, added.value);
            EXPECT_EQ(path.Count(), static_cast<int32_t>(added.path.size()) - 1);
        }
        // Room for the tree and the list at their minimal client sizes in the scaled style.
        Show(*picker, YSize{880, 240});
        window.Resize(920, 280);
        Settle();
        return *picker;
    }
    // Shows the category, as a click on its row does.
    void Pick(const char* category)
    {
        YTreeControl& tree = *picker->GetTree();
        // The category has to be one the entries created, because Category's result is handed on
        // without a check for nullptr.
        tree.SetSelected(Category(tree.GetRoot(), category), true);
        Settle();
    }
    // A press on the list's item as the user gives it.
    void ClickItem(YStringListBox& list, int32_t index)
    {
        const YRectangle r = list.GetItemRect(index);
        const YPoint origin = list.GetOrigin();
        // A long step of the clock sets this press apart from an earlier one. The dialog's double
        // click steps by 20 between its two presses instead.
        backend->Advance(1000);
        // Aims at the middle of the item: a rectangle from 0 to 50 gives 25, to which the list's
        // origin and the fixed 100 are added.
        backend->MouseMove(YPoint{100 + origin.x + (r.left + r.right) / 2,
                                  100 + origin.y + (r.top + r.bottom) / 2});
        backend->ButtonDown(ywin::Button::Left);
        backend->ButtonUp(ywin::Button::Left);
        Settle();
    }

    YStringListBoxWithTree* picker = nullptr;
};

TEST_F(CategoryPicker, PathsBuildCategoriesAndTheListsShowTheCurrentOne)
{
    struct Case
    {
        const char* name;
        std::vector<Added> entries;
        const char* pick; // the category shown, none for the root
        const char* categories;
        // True when the single list stands in for the splitter with the tree and the second list;
        // the checks below expect exactly one of the two to be visible.
        bool single;
        const char* items;
    };
    // In the last case "Band /1 1/0" reads as a node "Band " with its trailing space and one
    // child, followed by that child "1". Joining the parts with # would have made it equal to
    // "Band #1".
    const Case cases[] = {
        // The tree, hidden, offers nothing to pick: its first shown node, the root, is
        // current from the start, so that every entry is listed.
        {"one-part paths fill the single list",
         {{{"x"}, 1}, {{"y"}, 2}},
         nullptr,
         "Global/0",
         true,
         "x y"},
        {"categories differing in case share the first one's node",
         {{{"A", "x"}, 1}, {{"a", "y"}, 2}, {{"z"}, 3}},
         "A",
         "Global/1 A/0",
         false,
         "x y"},
        {"a known category is reused and its subcategory is its child",
         {{{"A", "B", "x"}, 1}, {{"A", "y"}, 2}},
         "A",
         "Global/1 A/1 B/0",
         false,
         "y"},
        {"entries without a category show under the root",
         {{{"A", "x"}, 1}, {{"top"}, 2}, {{"also"}, 3}},
         nullptr,
         "Global/1 A/0",
         false,
         "top also"},
        // A part holding the separator of another scheme makes no false match.
        {"a part holding # is a category of its own",
         {{{"Band #1", "x"}, 1}, {{"Band ", "1", "y"}, 2}},
         "Band #1",
         "Global/2 Band #1/0 Band /1 1/0",
         false,
         "x"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Make overwrites the pointer, so the previous case's picker has to go first. Clearing it
        // keeps the fixture's destructor from deleting it again should Make throw.
        delete picker;
        picker = nullptr;
        YStringListBoxWithTree& p = Make(c.entries);
        // Without a pick the root stays current, which lists the entries that have no category.
        if (c.pick != nullptr)
            Pick(c.pick);
        EXPECT_EQ(Categories(*p.GetTree()->GetRoot()), c.categories);
        EXPECT_EQ(p.GetSingleList()->IsVisible(), c.single);
        EXPECT_EQ(p.GetSplitter()->IsVisible(), !c.single);
        EXPECT_EQ(p.GetVisibleList(), c.single ? p.GetSingleList() : p.GetList());
        EXPECT_EQ(Items(*p.GetVisibleList()), c.items);
    }
}

TEST_F(CategoryPicker, SelectValueMatchesByTextAndTheChoiceComesFromTheData)
{
    // Values 10 and 12 share both category and text, so selecting by text can't tell them apart
    // while the entries themselves still can.
    YStringListBoxWithTree& p =
        Make({{{"C", "same"}, 10}, {{"C", "other"}, 11}, {{"C", "same"}, 12}, {{"D", "d"}, 13}});
    SelectionCount seen;
    // Attached after Make and before SelectValue, so that what is counted comes from selecting by
    // value and not from filling the picker.
    p.GetList()->OnSelectionChange.AddHandler(&seen, &SelectionCount::Select);
    p.GetTree()->OnSelectionChange.AddHandler(&seen, &SelectionCount::Select);
    p.SelectValue(12);
    Settle();
    EXPECT_EQ(Ascii(p.GetTree()->GetCurrentItem()->GetText()), "C");
    EXPECT_EQ(Items(*p.GetList()), "same other same");
    // The earlier item of the same text, without an event.
    EXPECT_EQ(p.GetList()->current, 0);
    EXPECT_EQ(seen.count, 0);
    uint64_t value = 0;
    // Asking for 12 made the first "same" current, and the answer is read from that item's own
    // entry: 10, not the value passed to SelectValue.
    ASSERT_TRUE(p.GetChosenValue(value));
    EXPECT_EQ(value, 10u);

    // Picked by the user, each item yields its own entry.
    ClickItem(*p.GetList(), 2);
    ASSERT_TRUE(p.GetChosenValue(value));
    EXPECT_EQ(value, 12u);

    try
    {
        p.SelectValue(99);
        ADD_FAILURE() << "no exception";
    }
    catch (const YException& e)
    {
        EXPECT_EQ(Ascii(e.GetMessage()), "Unknown item to set.");
    }
    // The refused value leaves the user's last choice in place: category C and index 2, not the
    // index 0 that SelectValue(12) had set.
    EXPECT_EQ(Ascii(p.GetTree()->GetCurrentItem()->GetText()), "C");
    EXPECT_EQ(p.GetList()->current, 2);
}

TEST_F(CategoryPicker, OnePartPathsListEverythingOnceTheRootIsCurrent)
{
    YStringListBoxWithTree& p = Make({{{"x"}, 1}, {{"y"}, 2}, {{"z"}, 3}});
    // The third entry is expected at index 2 of the single list, since items keep the order in
    // which they were added.
    p.SelectValue(3);
    Settle();
    EXPECT_EQ(Items(*p.GetSingleList()), "x y z");
    EXPECT_EQ(p.GetSingleList()->current, 2);
    YBitmap shown;
    Shot(shown);
    // The picture is written out for viewing; no check here compares it.
    WriteArtefact(shown, "category-picker-single-list.png");
}

// --- The dialog

class CategoryDialog : public DialogTest
{
protected:
    // Runs the dialog with the picks the user makes, answering the result and the value.
    int32_t RunDialog(const std::function<void(YStringListBoxWithTreeWindow&)>& user,
                      uint64_t& value)
    {
        YStringListBoxWithTreeWindow dialog(YString("ParameterSelector"),
                                            YString("Select parameter"), YString("Global"));
        // Categories become root children in the order Band 1, Band 2, Empty. "Output" has no
        // category and makes no node, and "Empty" holds a subcategory but no entry of its own. The
        // tests below index the tree by this order.
        for (const Added& added : std::vector<Added>{{{"Band 1", "Gain"}, 4},
                                                     {{"Band 1", "Frequency"}, 5},
                                                     {{"Band 2", "Gain"}, 6},
                                                     {{"Output"}, 7},
                                                     {{"Empty", "Sub", "x"}, 8}})
        {
            YStringList path = PathOf(added.path);
            dialog.AddString(path, added.value);
        }
        // Preselects "Gain" of Band 2, so that OK without any further pick must answer 6. Band 1
        // has a "Gain" too, with value 4.
        dialog.SelectValue(6);
        // The flat style measures no rows: the lists get rows of 20 pixels.
        for (YStringListBox* list :
             {dialog.GetPicker().GetList(), dialog.GetPicker().GetSingleList()})
        {
            list->SetFlag(YStringListBox::PixelItemHeight, true);
            list->SetItemHeight(20);
        }
        // Queued before ShowModal, which doesn't return until the dialog has closed. The captured
        // references stay valid because the dialog and the callback outlive that call. The
        // callback has to end the dialog itself.
        Later([&] { user(dialog); });
        const int32_t result = dialog.ShowModal(&owner);
        // Cleared so that a value left from an earlier run can't satisfy a check; it stays 0 when
        // the dialog ends with a result other than 1.
        value = 0;
        if (result == 1)
        {
            EXPECT_TRUE(dialog.GetChosenValue(value));
        }
        return result;
    }
    void ClickItem(YStringListBox& list, int32_t index, bool twice)
    {
        const YRectangle r = list.GetItemRect(index);
        const YPoint origin = list.GetPositionInWindow();
        // The root's position is read at click time, because the dialog is a window of its own and
        // the list's position is relative to it.
        const YPoint window = list.GetRoot()->GetPosition();
        const YPoint at{window.x + origin.x + (r.left + r.right) / 2,
                        window.y + origin.y + (r.top + r.bottom) / 2};
        backend->Advance(1000);
        // Two presses at one point with a clock step of 20 between them make the double click;
        // with twice false the loop runs once.
        for (int32_t i = 0; i < (twice ? 2 : 1); ++i)
        {
            backend->MouseMove(at);
            backend->ButtonDown(ywin::Button::Left);
            backend->ButtonUp(ywin::Button::Left);
            backend->Advance(20);
        }
        Run();
    }
};

TEST_F(CategoryDialog, OkAndADoubleClickPickCancelDoesNot)
{
    owner.Open();
    Run();
    uint64_t value = 0;
    EXPECT_EQ(RunDialog(
                  [&](YStringListBoxWithTreeWindow& d)
                  {
                      YBitmap picture;
                      ShotOfForeground(picture);
                      WriteArtefact(picture, "category-picker-dialog.png");
                      ClickOn(*d.GetOkButton(), false);
                  },
                  value),
              1);
    EXPECT_EQ(value, 6u);

    EXPECT_EQ(RunDialog(
                  [&](YStringListBoxWithTreeWindow& d)
                  {
                      // Child 0 is Band 1, whose items are Gain and Frequency. Index 1 is
                      // therefore Frequency, with value 5.
                      d.GetPicker().GetTree()->SetSelected(
                          d.GetPicker().GetTree()->GetRoot()->children[0], true);
                      // Lets the list take up the new category before ClickItem asks it for the
                      // rectangle of item 1.
                      Run();
                      ClickItem(*d.GetPicker().GetList(), 1, true);
                  },
                  value),
              1);
    EXPECT_EQ(value, 5u);

    EXPECT_NE(RunDialog([&](YStringListBoxWithTreeWindow& d)
                        { ClickOn(*d.GetCancelButton(), false); },
                        value),
              1);
}

// A double click where the list has no current item leaves the dialog open.
TEST_F(CategoryDialog, ADoubleClickWithoutACurrentItemKeepsTheDialogOpen)
{
    owner.Open();
    Run();
    bool stillOpen = false;
    uint64_t value = 0;
    EXPECT_NE(RunDialog(
                  [&](YStringListBoxWithTreeWindow& d)
                  {
                      YTreeControl& tree = *d.GetPicker().GetTree();
                      // A category without entries of its own: no item, none current.
                      tree.SetSelected(tree.GetRoot()->children[2], true);
                      Run();
                      YStringListBox& list = *d.GetPicker().GetList();
                      EXPECT_EQ(list.GetCount(), 0);
                      // With no items there is no item rectangle to aim at, so the double click
                      // goes to the middle of the list itself.
                      const YPoint centre = ScreenCentre(list);
                      backend->Advance(1000);
                      for (int32_t i = 0; i < 2; ++i)
                      {
                          backend->MouseMove(centre);
                          backend->ButtonDown(ywin::Button::Left);
                          backend->ButtonUp(ywin::Button::Left);
                          backend->Advance(20);
                      }
                      Run();
                      // Has to be read before Cancel is clicked, since the dialog no longer exists
                      // once RunDialog returns. The check itself follows after the run.
                      stillOpen = system->GetForegroundControl() == &d;
                      ClickOn(*d.GetCancelButton(), false);
                  },
                  value),
              1);
    EXPECT_TRUE(stillOpen);
}

} // namespace
