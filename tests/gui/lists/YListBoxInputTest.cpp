/*
 * Plays mouse, wheel and keyboard input into a list box and compares the handlers' log and the
 * list's state with what is expected. A table drives most of it: a row builds a new list, applies
 * its set-up, empties the log, plays its input and has the results checked. The helpers read the
 * fixture's list pointer, which names the list MakeList made last. Separate tests cover the wheel
 * with a scroll bar, Enter passed on to the window, cursors, and events still queued when their
 * item is deleted.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/YWinConstants.h"
#include "tests/gui/lists/ListTestSupport.h"

namespace
{

using namespace ywin;

// Enter presses that nothing took, as the window's default handling sees them.
class UnhandledEnter : public YEventTarget
{
public:
    // Adds an Enter entry to the window's own shortcuts. The entry holds a plain pointer to this
    // object, so the object must stay in place while the window can still fire it.
    void Watch(YControl& window)
    {
        YKeyboardShortcut entry;
        entry.keyCode = VK_RETURN;
        entry.keyDown = 0;
        entry.target = this;
        // The method and the invoker are built for the one parameter type that Fired takes; change
        // the three together.
        entry.method = YHandlerMethodOf<YOnKeyboardShortcutParams>(&UnhandledEnter::Fired);
        entry.invoker = &YInvokeHandler<YOnKeyboardShortcutParams>;
        window.shortcuts.AddHandlerEntry(entry);
    }
    void Fired(const YOnKeyboardShortcutParams&) { ++count; }
    int32_t count = 0;
};

class ListInput : public ListTest
{
protected:
    // Which items are selected, as their letters.
    std::string Selected() const
    {
        // A letter stands for a place in the list, not for an item's text: after a drag, "ef"
        // means that places 4 and 5 are selected, whatever texts lie there.
        std::string s;
        for (int32_t i = 0; i < list->GetCount(); ++i)
        {
            if ((list->GetItem(i)->flags & YListItemFlags::Selected) != 0)
                s += static_cast<char>('a' + i);
        }
        return s;
    }
    std::string Checks() const
    {
        // One digit per item in list order: 0 unchecked, 1 checked, 2 grayed. The masked value is
        // added to '0' unshifted, which relies on the check state sitting in the lowest bits of
        // the flags.
        std::string s;
        for (int32_t i = 0; i < list->GetCount(); ++i)
            s += static_cast<char>('0' + (list->GetItem(i)->flags & YListItemFlags::CheckMask));
        return s;
    }
    // The check box's centre and a point on the row beside it.
    YPoint BoxOf(int32_t index) const
    {
        const YRectangle r = list->GetCheckBoxRect(index);
        return YPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    YPoint RowOf(int32_t index) const
    {
        // Five pixels in from the right edge keeps clear of the check box at the row's left end.
        const YRectangle r = list->GetItemRect(index);
        return YPoint{r.right - 5, (r.top + r.bottom) / 2};
    }
};

// Input sequences through the headless backend: the events the list posted (in the
// order their handlers ran) and what the model holds afterwards.
TEST_F(ListInput, SequencesPostTheirEventsAndChangeTheModel)
{
    struct Case
    {
        const char* name;
        int32_t count;
        // The border takes 6 pixels of the height and a fixed row is 20 high. So 106 leaves 100
        // pixels, exactly five rows, and 206 leaves ten. 56 leaves 50, two whole rows and half of
        // a third, which is why Page Down there goes from 0 to 3.
        YSize size;
        // May be null for a list used as made; the loop tests for that before calling.
        std::function<void(YListBox&)> setUp;
        std::function<void()> input;
        const char* events;
        int32_t current;
        const char* selected; // letters, or null when not checked
        const char* checks;   // states, or null when not checked
        const char* order;    // texts, or null when not checked
    };
    const Case cases[] = {
        {"a click on a check box checks without selecting",
         4,
         {120, 106},
         [](YListBox& l) { l.SetFlag(YListBox::ItemChecks, true); },
         [&] { Click(BoxOf(1)); },
         "check:b",
         0,
         nullptr,
         "0100",
         nullptr},
        {"a click on the row selects",
         4,
         {120, 106},
         [](YListBox& l) { l.SetFlag(YListBox::ItemChecks, true); },
         [&] { Click(RowOf(2)); },
         "select",
         2,
         nullptr,
         "0000",
         nullptr},
        {"a click on a disabled item's check box does nothing",
         4,
         {120, 106},
         [](YListBox& l)
         {
             l.SetFlag(YListBox::ItemChecks, true);
             // Replaces the whole flags value: the box stays, Enabled goes, which makes the item
             // disabled, and the check bits start at 0.
             l.GetItem(1)->flags = YListItemFlags::HasCheckBox;
         },
         [&] { Click(BoxOf(1)); },
         "",
         0,
         nullptr,
         "0000",
         nullptr},
        {"Ctrl-click, Shift-click from the anchor, plain click",
         6,
         {120, 126},
         [](YListBox& l)
         {
             l.SetFlag(YListBox::MultiSelect, true);
             l.Actualise();
         },
         [&]
         {
             Click(RowOf(2), true);
             // Item 0 was already selected when the input began, so Ctrl adds c to it.
             EXPECT_EQ(Selected(), "ac");
             Click(RowOf(4), false, true);
             EXPECT_EQ(Selected(), "cde");
             // Shift replaced the selection with the range from the anchor, 2, to the clicked 4,
             // which dropped a. The anchor itself stays where the Ctrl-click put it.
             EXPECT_EQ(list->anchor, 2);
             Click(RowOf(1));
         },
         "select select select",
         1,
         "b",
         nullptr,
         nullptr},
        {"Ctrl+A selects every item, disabled ones too",
         5,
         {120, 106},
         [](YListBox& l)
         {
             l.SetFlag(YListBox::MultiSelect, true);
             l.GetItem(3)->flags = 0;
             l.Actualise();
         },
         [&] { Key('A', true); },
         "select",
         0,
         "abcde",
         nullptr,
         nullptr},
        {"Ctrl+A without multi-selection",
         5,
         {120, 106},
         nullptr,
         [&] { Key('A', true); },
         "",
         0,
         "",
         nullptr,
         nullptr},
        {"Page Up from 3 with ten in view, then Home",
         12,
         {120, 206},
         [](YListBox& l) { l.SetCurrentIndex(3, false); },
         [&]
         {
             // Ten rows back from 3 would be -7. The list stays at 3 instead of stopping at 0, so
             // the one "select" in the log belongs to Home.
             Key(VK_PRIOR);
             EXPECT_EQ(list->current, 3);
             Key(VK_HOME);
         },
         "select",
         0,
         nullptr,
         nullptr,
         nullptr},
        {"Page Down steps by the partly shown items too",
         12,
         {120, 56},
         nullptr,
         [&] { Key(VK_NEXT); },
         "scroll select",
         3,
         nullptr,
         nullptr,
         nullptr},
        {"End, Up and Down in three columns",
         12,
         {120, 56},
         [](YListBox& l)
         {
             l.columnCount = 3;
             l.Actualise();
         },
         [&]
         {
             // With 12 items in rows of three, End goes to 11, Up to 8, Left to 7 and Down to 10.
             // Up and Down step by the column count, Left and Right by one.
             Key(VK_END);
             Key(VK_UP);
             Key(VK_LEFT);
             Key(VK_DOWN);
         },
         "scroll select select select select",
         10,
         nullptr,
         nullptr,
         nullptr},
        {"Left and Right do nothing in one column",
         5,
         {120, 106},
         [](YListBox& l) { l.SetCurrentIndex(2, false); },
         [&]
         {
             Key(VK_LEFT);
             Key(VK_RIGHT);
         },
         "",
         2,
         nullptr,
         nullptr,
         nullptr},
        {"the wheel without a scroll bar moves one row of three columns",
         9,
         {120, 126},
         [](YListBox& l)
         {
             // With the bar hidden the wheel moves the current item. One notch up is a row of
             // three, so 4 becomes 1, in the same column.
             l.scrollBar->SetVisible(false);
             l.columnCount = 3;
             l.Actualise();
             l.SetCurrentIndex(4, false);
         },
         [&] { Wheel(RowOf(0), 120); },
         "select",
         1,
         nullptr,
         nullptr,
         nullptr},
        {"the wheel without a scroll bar moves one measured item",
         4,
         {120, 126},
         [](YListBox& l)
         {
             l.scrollBar->SetVisible(false);
             l.SetItemHeight(0);
             l.SetCurrentIndex(2, false);
         },
         [&] {
             Wheel(YPoint{20, 20}, -120);
         },
         "select",
         3,
         nullptr,
         nullptr,
         nullptr},
        {"a drag over two rows moves the item two places",
         5,
         {120, 106},
         [](YListBox& l) { l.SetFlag(YListBox::ItemMovable, true); },
         [&]
         {
             // The targets are worked out before the press, so they do not depend on what the
             // moves do to the list.
             const YPoint to1 = RowOf(1);
             const YPoint to2 = RowOf(2);
             Press(RowOf(0));
             // A held button does not draw the list pressed.
             EXPECT_EQ(list->GetDrawState() & YDrawStateClicked, 0);
             // Over row 1 the order becomes b a c d e, over row 2 b c a d e. Each row crossed
             // posts its own move; the release adds just the moveend. Item 0 was current already,
             // so the press posts no select.
             MoveTo(to1);
             MoveTo(to2);
             Release(to2);
         },
         "move move moveend",
         2,
         nullptr,
         nullptr,
         "b c a d e"},
        {"a multi-selection drag packs against the end",
         6,
         {120, 126},
         [](YListBox& l)
         {
             l.SetFlag(YListBox::ItemMovable, true);
             l.SetFlag(YListBox::MultiSelect, true);
             l.SetItemSelected(1, true, false);
             l.SetItemSelected(3, true, false);
             l.SetCurrentIndex(1, false);
         },
         [&]
         {
             const YPoint to5 = RowOf(5);
             // Four places down takes b from 1 to 5, but d from 3 to 7, past the end. The pair
             // therefore packs into 4 and 5 in its old order. The current index ends at 5, the row
             // under the pointer, though b lies at 4.
             Press(RowOf(1));
             MoveTo(to5);
             Release(to5);
         },
         "select move moveend",
         5,
         "ef",
         nullptr,
         "a c e f b d"},
        {"a multi-selection drag upwards packs against the start",
         6,
         {120, 126},
         [](YListBox& l)
         {
             l.SetFlag(YListBox::ItemMovable, true);
             l.SetFlag(YListBox::MultiSelect, true);
             l.SetItemSelected(2, true, false);
             l.SetItemSelected(4, true, false);
             l.SetCurrentIndex(4, false);
         },
         [&]
         {
             const YPoint to0 = RowOf(0);
             // The mirror case: c and e pack into 0 and 1 in their old order, and the current
             // index is 0, under the pointer, though the pressed e lies at 1.
             Press(RowOf(4));
             MoveTo(to0);
             Release(to0);
         },
         "select move moveend",
         0,
         "ab",
         nullptr,
         "c e a b d f"},
        {"Enter with a handler",
         3,
         {120, 106},
         nullptr,
         [&] { Key(VK_RETURN); },
         "enter",
         0,
         nullptr,
         nullptr,
         nullptr},
        {"Enter on a checked item unchecks it",
         3,
         {120, 106},
         [](YListBox& l)
         {
             // With check boxes on, Enter works on the current item's check, and the log holds no
             // "enter" although a handler for it is connected.
             l.SetFlag(YListBox::ItemChecks, true);
             l.SetItemCheck(0, 1, false);
         },
         [&] { Key(VK_RETURN); },
         "check:a",
         0,
         nullptr,
         "000",
         nullptr},
        {"Enter on a grayed item unchecks it",
         3,
         {120, 106},
         [](YListBox& l)
         {
             l.SetFlag(YListBox::ItemChecks, true);
             // State 2 goes to 0, not to 1: Enter clears a checked and a grayed box alike.
             l.SetItemCheck(0, 2, false);
         },
         [&] { Key(VK_RETURN); },
         "check:a",
         0,
         nullptr,
         "000",
         nullptr},
        {"Enter in a multi-selection flips the current item",
         3,
         {120, 106},
         [](YListBox& l)
         {
             // Item 0 starts out selected, so the flip leaves nothing selected while it stays
             // current: the two states are separate here.
             l.SetFlag(YListBox::MultiSelect, true);
             l.Actualise();
         },
         [&] { Key(VK_RETURN); },
         "select",
         0,
         "",
         nullptr,
         nullptr},
        {"hovering selects in a select-on-move list, the wheel does not",
         5,
         {120, 106},
         [](YListBox& l) { l.SetFlag(YListBox::SelectOnMove, true); },
         [&]
         {
             MoveTo(RowOf(3));
             // One step up would make 2 current; the expected 3 and the single "select" show that
             // the notch changed nothing.
             Wheel(RowOf(3), 120);
         },
         "select",
         3,
         nullptr,
         nullptr,
         nullptr},
        {"a disabled item cannot become current under skip-disabled",
         5,
         {120, 106},
         [](YListBox& l)
         {
             l.SetFlag(YListBox::SkipDisabled, true);
             l.GetItem(0)->flags = 0;
             l.GetItem(2)->flags = 0;
             // The item flags are plain fields, so the list is not told when they are written.
             // After this call the current item has left the disabled 0 for 1, the first enabled
             // one.
             l.Actualise();
         },
         [&]
         {
             EXPECT_EQ(list->current, 1);
             Click(RowOf(2));
         },
         "",
         1,
         nullptr,
         nullptr,
         nullptr},
        {"checking one of the selected checks the selected enabled ones",
         5,
         {120, 106},
         [](YListBox& l)
         {
             l.SetFlag(YListBox::ItemChecks, true);
             l.SetFlag(YListBox::MultiSelect, true);
             // Has to come before the selecting loop, since the assignment would wipe the Selected
             // bit again.
             l.GetItem(3)->flags = YListItemFlags::HasCheckBox;
             for (int32_t i = 1; i <= 3; ++i)
                 l.SetItemSelected(i, true, false);
             // Item 0 leaves the selection but stays current. Its check then remains 0, as does
             // that of item 3, which is selected but disabled: "01100".
             l.SetItemSelected(0, false, false);
         },
         [&] { Click(BoxOf(1)); },
         "check:b check:c",
         0,
         "bcd",
         "01100",
         nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        YListBox& l = MakeList(c.count, c.size);
        if (c.setUp)
            c.setUp(l);
        // Settle runs what the set-up posted, and only then can Take throw it away. In the other
        // order those events would turn up in the case's own log.
        Settle();
        events.Take();
        c.input();
        // The log is read with no Settle in between, so the input helpers must have let the posted
        // handlers run before they return.
        EXPECT_EQ(events.Take(), c.events);
        EXPECT_EQ(l.current, c.current);
        // Null skips the comparison, while an empty string demands that nothing is selected.
        if (c.selected != nullptr)
        {
            EXPECT_EQ(Selected(), c.selected);
        }
        if (c.checks != nullptr)
        {
            EXPECT_EQ(Checks(), c.checks);
        }
        if (c.order != nullptr)
        {
            EXPECT_EQ(Texts(l), c.order);
        }
    }
}

// Enter that nobody listens to goes on to the window's default handling; with a
// handler, or where it toggled a check, the list keeps it.
// With its scroll bar shown the wheel scrolls the view through the bar, a notch at a
// time each way, and leaves the selection where it was.
TEST_F(ListInput, TheWheelScrollsTheView)
{
    YListBox& l = MakeList(12, YSize{120, 56});
    l.SetCurrentIndex(1, false);
    Settle();
    events.Take();
    // Without a visible bar the wheel would move the current item instead, and the checks below
    // would test something else.
    ASSERT_TRUE(l.scrollBar->IsVisible());
    ASSERT_EQ(l.firstVisible, 0);

    Wheel(RowOf(1), -120);
    // The distance of one notch is left open; the test needs only that the view moved and that the
    // bar agrees, its position being the index of the first item shown.
    const int32_t down = l.firstVisible;
    EXPECT_GT(down, 0);
    EXPECT_EQ(l.scrollBar->GetScrollPosition(), down);
    EXPECT_EQ(l.current, 1);
    EXPECT_EQ(events.Take(), "scroll");

    // Aims at the row now on top, since the row used before may have been scrolled out of view.
    Wheel(RowOf(down), 120);
    EXPECT_EQ(l.firstVisible, 0);
    EXPECT_EQ(l.scrollBar->GetScrollPosition(), 0);
    EXPECT_EQ(l.current, 1);

    // Past the top nothing moves.
    Wheel(RowOf(0), 120);
    EXPECT_EQ(l.firstVisible, 0);
}

TEST_F(ListInput, EnterWithoutHandlersGoesToTheDefaultHandling)
{
    UnhandledEnter unhandled;
    unhandled.Watch(window);
    YListBox& l = MakeList(3);
    Key(VK_RETURN);
    EXPECT_EQ(unhandled.count, 0);
    EXPECT_EQ(events.Take(), "enter");

    // Takes the log off OnEnter alone; it still hears checks, as the last line of the test shows.
    l.OnEnter.DisconnectTarget(&events);
    Key(VK_RETURN);
    EXPECT_EQ(unhandled.count, 1);

    l.SetFlag(YListBox::ItemChecks, true);
    Key(VK_RETURN);
    EXPECT_EQ(unhandled.count, 1);
    // The log was not read after the second press, so this also shows that the press passed on to
    // the window logged nothing.
    EXPECT_EQ(events.Take(), "check:a");
}

// The pointer over a check box shows the link cursor, over a disabled item's the
// "no" cursor; elsewhere the control's own.
TEST_F(ListInput, CheckBoxesShowTheirCursor)
{
    YListBox& l = MakeList(3);
    l.SetFlag(YListBox::ItemChecks, true);
    l.GetItem(1)->flags = YListItemFlags::HasCheckBox;
    MoveTo(BoxOf(0));
    EXPECT_EQ(ShownCursor(), YStdCursorLink);
    MoveTo(BoxOf(1));
    EXPECT_EQ(ShownCursor(), YStdCursorNo);
    // The row of the same disabled item keeps the arrow, so the "no" cursor belongs to the box and
    // not to the item.
    MoveTo(RowOf(1));
    EXPECT_EQ(ShownCursor(), YStdCursorArrow);
}

// A check posted with its item is dropped when the items go before it runs: its
// handler never sees a freed item.
TEST_F(ListInput, QueuedChecksDieWithTheirItems)
{
    const struct
    {
        std::function<void(YListBox&)> remove;
        const char* events;
    } cases[] = {
        {[](YListBox&) {}, "check:a"},
        {[](YListBox& l) { l.DeleteAllItems(); }, ""},
        {[](YListBox& l) { l.DeleteItem(l.GetItem(0)); }, ""},
    };
    for (const auto& c : cases)
    {
        YListBox& l = MakeList(3);
        l.SetFlag(YListBox::ItemChecks, true);
        l.ToggleItemCheck(0, true);
        // Shows that the event is still waiting when the items are removed. Had it run already, an
        // empty log would prove nothing about dropping it.
        EXPECT_EQ(l.OnItemCheck.GetQueuedCount(), 1);
        c.remove(l);
        Settle();
        EXPECT_EQ(events.Take(), c.events);
    }
    YListBox& l = MakeList(3);
    l.ToggleItemCheck(1, true);
    delete list;
    // The list went without MakeList knowing, so the fixture's pointer is cleared before anything
    // can use it again.
    list = nullptr;
    Settle();
    EXPECT_EQ(events.Take(), "");
}

} // namespace
