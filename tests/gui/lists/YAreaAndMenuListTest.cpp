#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/lists/YAreaListBox.h"
#include "gui/lists/YListBox.h"
#include "gui/lists/YMenuItemListBox.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/lists/ListTestSupport.h"

// An area record with the fields the list uses, as a graph makes a new one.
struct TestArea
{
    uint8_t flags = 39;
    YString name = "Undefined";
    double minimum = 100;
    double maximum = 1000;
};
template <> struct YListItemTraits<TestArea> : YAreaListItemTraits<TestArea>
{
};
using TestAreaList = YListBoxT<YList<TestArea, 2>>;

// A menu entry: an object with a flags byte and its own content, counting its deletion.
class TestMenuEntry : public YObject
{
public:
    TestMenuEntry(int32_t& deleted, const char* text)
        : content(YContent::FromText(YString::FromAnsi(text), 24)), deleted(deleted)
    {
    }
    ~TestMenuEntry() override { ++deleted; }
    YContent GetContent() const { return content; }

    uint8_t flags = 36;
    YContent content;
    int32_t& deleted;
};
template <> struct YListItemTraits<TestMenuEntry> : YMenuItemListTraits<TestMenuEntry>
{
};

namespace
{

// The menu list, counting the rows it draws.
class TestMenuList : public YMenuItemListBoxT<TestMenuEntry>
{
public:
    using YMenuItemListBoxT<TestMenuEntry>::YMenuItemListBoxT;
    void DrawItem(YDrawer& drawer, const YRectangle& rectangle, int32_t index) override
    {
        ++drawn;
        YMenuItemListBoxT<TestMenuEntry>::DrawItem(drawer, rectangle, index);
    }
    int32_t drawn = 0;
};

class AreaAndMenuLists : public ListTest
{
protected:
    ~AreaAndMenuLists() override
    {
        delete areas;
        delete menu;
        graph.Clear(false);
    }

    // A list over the graph's own records, which it does not own.
    TestAreaList& MakeAreas(const std::vector<const char*>& names)
    {
        for (const char* name : names)
        {
            auto* area = new TestArea();
            area->name = YString::FromAnsi(name);
            graph.Add(area);
        }
        areas = new TestAreaList(&window, "ListBox");
        areas->items = &graph;
        areas->SetFlag(TestAreaList::OwnsItems, false);
        areas->SetFlag(TestAreaList::ItemChecks, true);
        areas->SetItemHeight(0);
        Show(*areas, YSize{120, 106});
        return *areas;
    }
    TestMenuList& MakeMenu(int32_t count)
    {
        menu = new TestMenuList(&window, "Menu");
        for (int32_t i = 0; i < count; ++i)
            menu->AddItem(new TestMenuEntry(deleted, std::to_string(20 + i).c_str()));
        Show(*menu, YSize{120, 106});
        return *menu;
    }
    std::string Names() const
    {
        std::string joined;
        for (const TestArea* area : graph)
            joined += (joined.empty() ? "" : " ") + Ascii(area->name);
        return joined;
    }
    YPoint Centre(const YRectangle& r) const
    {
        return YPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    YList<TestArea, 2> graph;
    TestAreaList* areas = nullptr;
    TestMenuList* menu = nullptr;
    int32_t deleted = 0;
};

// Rows are the style's row height as it gives it, never scaled and never measured from
// the names, with or without check boxes.
TEST_F(AreaAndMenuLists, AreaRowsAreTheStylesRowHeight)
{
    listStyle.scaleY = 2;
    TestAreaList& l = MakeAreas({"5", "35", "Undefined"});
    for (const bool checks : {true, false})
    {
        l.SetFlag(TestAreaList::ItemChecks, checks);
        l.Actualise();
        for (int32_t i = 0; i < 3; ++i)
        {
            const YRectangle r = l.GetItemRect(i);
            EXPECT_EQ(r.bottom - r.top + 1, ListStyle::RowHeight) << i;
            EXPECT_EQ(r.top, l.GetClientRect().top + i * ListStyle::RowHeight) << i;
        }
    }
    EXPECT_EQ(l.ItemFromPoint(5, l.GetClientRect().top + 2 * ListStyle::RowHeight + 1), 2);
    // A fixed height is scaled as the template scales it.
    l.SetItemHeight(ListStyle::RowHeight);
    EXPECT_EQ(l.GetRowHeight(), 2 * ListStyle::RowHeight);
    listStyle.scaleY = 1;
}

TEST_F(AreaAndMenuLists, ChecksAreTheAreasStateAndTheGraphKeepsItsAreas)
{
    TestAreaList& l = MakeAreas({"Low", "Mid", "Low"});
    // A new area's state 3 shows checked; a click turns it off, the next one on. The
    // rows are movable, yet a click on a check box moves none.
    l.SetFlag(TestAreaList::ItemMovable, true);
    const auto box = [&](int32_t i)
    {
        const YRectangle r = l.GetCheckBoxRect(i);
        return YPoint{r.left + 1, r.top + 1};
    };
    Click(box(1));
    EXPECT_EQ(graph[1]->flags, 36);
    Click(box(1));
    EXPECT_EQ(graph[1]->flags, 37);

    // Two areas of one name: a restored state lands on the first.
    YXMLItem state("state");
    state.SetAttribute("selected", "low");
    YXMLItem* entry = state.AddSubItem("item");
    entry->SetAttribute("id", "LOW");
    entry->SetAttribute("check", "1");
    l.RestoreState(state);
    EXPECT_EQ(graph[0]->flags & 3, 1);
    EXPECT_EQ(graph[2]->flags & 3, 0);
    EXPECT_EQ(l.current, 0);

    EXPECT_EQ(Names(), "Low Mid Low");

    // Dragging a row moves the graph's own records.
    Press(Centre(l.GetItemRect(0)));
    MoveTo(Centre(l.GetItemRect(2)));
    Release(Centre(l.GetItemRect(2)));
    EXPECT_EQ(Names(), "Mid Low Low");

    // The list does not own the areas: they outlive it, in the graph's list.
    TestArea* first = graph[0];
    delete areas;
    areas = nullptr;
    ASSERT_EQ(graph.Count(), 3);
    EXPECT_EQ(Ascii(first->name), "Mid");
}

TEST_F(AreaAndMenuLists, AMenuListsStateIsTheControlsAndRestoringClearsChecksAndSelection)
{
    TestMenuList& l = MakeMenu(4);
    l.SetFlag(TestMenuList::MultiSelect, true);
    l.SetFlag(TestMenuList::ItemChecks, true);
    const uint8_t before[] = {0xff, 36 | 8 | 1, 36 | 16 | 2, 4};
    for (int32_t i = 0; i < 4; ++i)
        l.GetItem(i)->flags = before[i];
    l.SetCurrentIndex(2, false);
    YXMLItem state("state");
    l.StoreState(state);
    EXPECT_FALSE(state.HasAttribute("selected"));
    EXPECT_EQ(state.GetSubItemCount(), 0);
    Settle();
    l.drawn = 0;
    l.RestoreState(state);
    Settle();
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(l.GetItem(i)->flags, before[i] & 244) << i;
    EXPECT_EQ(l.drawn, 0);
    EXPECT_EQ(l.FindItemByText("20"), -1);
}

// A menu list describes itself as the plain list box with the same flags does: the
// drop-down of a combo edit reads "Listbox" and the five sentences of a plain list.
TEST_F(AreaAndMenuLists, AMenuListsHelpIsThatOfAPlainListWithTheSameFlags)
{
    TestMenuList& l = MakeMenu(3);
    YListBox plain(&window, "Plain");
    const auto helpOf = [](YControl& control)
    {
        YXMLItem help("help");
        control.GetHelpInfo(help);
        std::vector<std::string> lines{Ascii(help.GetAttribute("controlname", ""))};
        for (const YXMLItem* item : help.GetSubItems())
            lines.push_back(Ascii(item->GetName()) + ": " + Ascii(item->GetText()));
        return lines;
    };
    const uint8_t flagSets[] = {0, TestMenuList::MultiSelect, TestMenuList::ItemMovable,
                                TestMenuList::MultiSelect | TestMenuList::ItemMovable};
    for (const uint8_t flags : flagSets)
    {
        SCOPED_TRACE(int(flags));
        l.SetFlag(TestMenuList::MultiSelect, (flags & TestMenuList::MultiSelect) != 0);
        l.SetFlag(TestMenuList::ItemMovable, (flags & TestMenuList::ItemMovable) != 0);
        plain.SetFlag(YListBox::MultiSelect, (flags & TestMenuList::MultiSelect) != 0);
        plain.SetFlag(YListBox::ItemMovable, (flags & TestMenuList::ItemMovable) != 0);
        const std::vector<std::string> menuHelp = helpOf(l);
        EXPECT_EQ(menuHelp, helpOf(plain));
        if (flags == 0)
        {
            ASSERT_EQ(menuHelp.size(), 6u);
            EXPECT_EQ(menuHelp[0], "Listbox");
        }
    }
}

TEST_F(AreaAndMenuLists, MenuEntriesDieOnceEachAndNullEntriesAreSkipped)
{
    TestMenuList& l = MakeMenu(3);
    l.GetItems()->Add(nullptr);
    delete menu;
    menu = nullptr;
    EXPECT_EQ(deleted, 3);
    (void)l;
}

// A menu selects on hover and skips disabled entries: hovering one keeps the current
// entry, and the wheel does nothing.
TEST_F(AreaAndMenuLists, HoverSkipsDisabledEntriesAndTheWheelIsIgnored)
{
    TestMenuList& l = MakeMenu(4);
    l.SetFlag(TestMenuList::SelectOnMove, true);
    l.SetFlag(TestMenuList::SkipDisabled, true);
    l.GetItem(2)->flags = 32;
    MoveTo(Centre(l.GetItemRect(1)));
    EXPECT_EQ(l.current, 1);
    MoveTo(Centre(l.GetItemRect(2)));
    EXPECT_EQ(l.current, 1);
    Wheel(Centre(l.GetItemRect(1)), -240);
    EXPECT_EQ(l.current, 1);
    MoveTo(Centre(l.GetItemRect(3)));
    EXPECT_EQ(l.current, 3);
}

} // namespace
