#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/YWinConstants.h"
#include "tests/gui/lists/ListTestSupport.h"

namespace
{

using namespace ywin;

class ListEnds : public ListTest
{
protected:
    void ShiftKey(uint32_t key)
    {
        backend->SetKeyState(VK_SHIFT, true);
        Key(key);
        backend->SetKeyState(VK_SHIFT, false);
    }
    std::string Selected() const
    {
        std::string s;
        for (int32_t i = 0; i < list->GetCount(); ++i)
        {
            if ((list->GetItem(i)->flags & YListItemFlags::Selected) != 0)
                s += Ascii(list->GetItem(i)->GetText());
        }
        return s;
    }
    // The current item lies wholly inside the client area, and the screen shows the
    // current-item frame on it.
    void ExpectCurrentShown()
    {
        const YRectangle r = list->GetItemRect(list->current);
        const YRectangle& client = list->GetClientRect();
        ASSERT_FALSE(r.IsEmpty()) << "current " << list->current;
        EXPECT_GE(r.top, client.top);
        EXPECT_LE(r.bottom, client.bottom);
        ExpectFrameAt(r);
    }
    void ExpectFrameAt(const YRectangle& r)
    {
        Shot(shown);
        const YPoint origin = list->GetOrigin();
        const YColor corner =
            shown.GetPixels()[(origin.y + r.top) * shown.GetWidth() + origin.x + r.left];
        EXPECT_EQ(corner, ListStyle::Frame()) << r.left << "," << r.top;
    }
    YBitmap shown;
};

// Keys pressed over and over at both ends of lists of one, a few and many items: the
// current item stops at the first and the last, stays in view, and a step that goes
// nowhere posts nothing.
TEST_F(ListEnds, KeysPastBothEndsStopAtTheFirstAndTheLastItem)
{
    const struct
    {
        const char* name;
        int32_t count;
        std::vector<uint32_t> keys;
        int32_t current;
        const char* events;
    } cases[] = {
        {"one item, every key", 1, {VK_DOWN, VK_NEXT, VK_END, VK_UP, VK_PRIOR, VK_HOME}, 0, ""},
        {"two items, Down three times", 2, {VK_DOWN, VK_DOWN, VK_DOWN}, 1, "select"},
        {"two items, Page Down", 2, {VK_NEXT}, 0, ""},
        {"many items, End then Down and Page Down",
         40,
         {VK_END, VK_DOWN, VK_NEXT},
         39,
         "scroll select"},
        {"many items, Page Down to the last page",
         40,
         {VK_NEXT, VK_NEXT, VK_NEXT, VK_NEXT},
         12,
         "scroll select scroll select scroll select scroll select"},
        {"many items, End then Home then Up",
         40,
         {VK_END, VK_HOME, VK_UP, VK_PRIOR},
         0,
         "scroll select scroll select"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MakeList(c.count, YSize{120, 56});
        Settle();
        events.Take();
        for (uint32_t key : c.keys)
        {
            Key(key);
            ExpectCurrentShown();
        }
        EXPECT_EQ(list->current, c.current);
        EXPECT_EQ(events.Take(), c.events);
    }
    WriteArtefact(shown, "list-keys-past-the-end.png");
}

// Items removed while the user works the list: the current item comes back into the
// list, keys go on from there, a drag keeps moving what is left, and Shift from an anchor
// that is gone selects only items that exist.
TEST_F(ListEnds, ItemsRemovedUnderTheUsersHandLeaveAWorkingList)
{
    const struct
    {
        const char* name;
        int32_t count;
        bool multi;
        std::function<void()> act;
        const char* order;
        int32_t current;
        const char* selected; // null when not checked
    } cases[] = {
        {"the current last item goes, then Up", 5, false,
         [&]
         {
             Key(VK_END);
             list->DeleteItem(list->GetItem(4));
             Settle();
             EXPECT_EQ(list->current, 3);
             Key(VK_UP);
         },
         "a b c d", 2, nullptr},
        {"every item goes, then keys, then one comes", 5, false,
         [&]
         {
             Key(VK_END);
             list->DeleteAllItems();
             Settle();
             Key(VK_DOWN);
             Key(VK_HOME);
             list->AddItem(NewItem("z"));
             Settle();
             Key(VK_DOWN);
         },
         "z", 0, nullptr},
        {"the dragged item goes while the button is held", 5, false,
         [&]
         {
             list->SetFlag(YListBox::ItemMovable, true);
             Press(CentreOf(1));
             list->DeleteItem(list->GetItem(1));
             Settle();
             MoveTo(CentreOf(3));
             Release(CentreOf(3));
         },
         "a d e c", 3, nullptr},
        {"Shift+Up from an anchor past the end", 6, true,
         [&]
         {
             Key(VK_END);
             list->DeleteItem(list->GetItem(5));
             list->DeleteItem(list->GetItem(4));
             Settle();
             ShiftKey(VK_UP);
         },
         "a b c d", 2, "cd"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        YListBox& l = MakeList(c.count, YSize{120, 106});
        l.SetFlag(YListBox::MultiSelect, c.multi);
        l.Actualise();
        Settle();
        c.act();
        EXPECT_EQ(Texts(l), c.order);
        EXPECT_EQ(l.current, c.current);
        if (c.selected != nullptr)
        {
            EXPECT_EQ(Selected(), c.selected);
        }
        if (l.GetCount() > 0)
            ExpectCurrentShown();
    }
    WriteArtefact(shown, "list-items-removed-under-shift.png");
}

// Lists whose items measure their own heights (the number font: "35" is 35 pixels high),
// some taller than the view, some of no height, walked to both ends with every key: the
// current item stops at the ends and its top row is in view.
TEST_F(ListEnds, ItemsOfTheirOwnHeightsAreWalkedToBothEnds)
{
    const struct
    {
        const char* name;
        std::vector<const char*> heights;
        std::vector<uint32_t> keys;
        int32_t current;
    } cases[] = {
        {"mixed heights, Page Down from the top",
         {"10", "35", "20", "5", "40", "15", "25"},
         {VK_NEXT, VK_NEXT, VK_NEXT, VK_NEXT},
         6},
        {"mixed heights, End then Page Up to the top",
         {"10", "35", "20", "5", "40", "15", "25"},
         {VK_END, VK_PRIOR, VK_PRIOR, VK_PRIOR, VK_PRIOR, VK_PRIOR, VK_HOME},
         0},
        {"items taller than the view",
         {"80", "90", "70"},
         {VK_DOWN, VK_DOWN, VK_DOWN, VK_NEXT, VK_UP},
         1},
        {"items of no height at the end",
         {"20", "20", "0", "0", "0"},
         {VK_END, VK_DOWN, VK_NEXT},
         4},
        {"items of no height at the start",
         {"0", "0", "20", "20", "20"},
         {VK_END, VK_HOME, VK_UP, VK_PRIOR},
         0},
        {"mixed heights, End and Page Down",
         {"10", "35", "20", "5", "40", "15", "25"},
         {VK_END, VK_NEXT, VK_DOWN},
         6},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        YListBox& l = MakeList(0, YSize{120, 56});
        l.SetItemHeight(0);
        for (const char* height : c.heights)
            l.AddItem(NewItem(height));
        Settle();
        for (uint32_t key : c.keys)
        {
            SCOPED_TRACE(key);
            Key(key);
            ASSERT_TRUE(l.IsValidIndex(l.current));
            EXPECT_LE(l.firstVisible, l.current);
            const YRectangle r = l.GetItemRect(l.current);
            if (l.MeasureItemHeight(l.current) > 0)
            {
                ASSERT_FALSE(r.IsEmpty());
                EXPECT_LE(r.top, l.GetClientRect().bottom);
                ExpectFrameAt(r);
            }
        }
        EXPECT_EQ(l.current, c.current);
        Shot(shown);
    }
    WriteArtefact(shown, "list-own-heights-at-the-end.png");
}

} // namespace
