/*
 * Sends keys, characters, mouse actions and menu choices to edits in an open window and checks the
 * resulting text, cursor, selection, change notifications and clipboard. A large table covers
 * short inputs; further tests cover focus and Enter, the context menu, clipboard failures and
 * characters stored as surrogate pairs. The window, the notification counter and the error list
 * come from the shared test support and last through a test, so a test that counts changes zeroes
 * the counter after its preparations. A selection end of -1 stands for no selection.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "foundation/YCharFilter.h"
#include "tests/gui/controls/EditTestSupport.h"

namespace
{

using YEditInputTest = EditTest;

// Counts the enter notifications of an edit.
class EnterCounter : public YEventTarget
{
public:
    void Entered(const YOnNotifyParams&) { ++enters; }
    int32_t enters = 0;
};

// Input sequences as a user makes them, each on a fresh focused edit of 100 x 24 (or
// 100 x 60 multi-line, 5 lines of 10 pixels), text area from x 3 (characters 5 pixels
// wide, "i" 2 and "m" 8); the clipboard holds "<clip>" before each.
TEST_F(YEditInputTest, KeysMouseAndClipboardEditTheTextAsAUserExpects)
{
    Open();
    // One pixel inside the left edge of the character with that index: x(3) is 19, and character 3
    // covers 18 to 22. This holds for unscrolled text of 5-pixel characters.
    const auto x = [](int32_t characters) { return 3 + 5 * characters + 1; };
    const struct
    {
        const char* name;
        std::u16string text;
        bool multiLine;
        // Start state of the row. The selection goes from anchor to end and may run backwards, as
        // 6 to 2 does; 1 to 3 covers characters 1 and 2.
        int32_t cursor;
        int32_t anchor;
        int32_t end;
        // Runs once the edit has its text and the focus, before cursor and selection are placed;
        // null where a row needs no preparation.
        std::function<void(YEdit*)> setup;
        std::function<void(YEdit*)> input;
        std::u16string expected;
        int32_t expectedCursor;
        int32_t expectedAnchor;
        int32_t expectedEnd;
        // Notifications caused by the input alone. Typing two characters over a selection gives 2,
        // while pasting several gives 1. Refused input gives 0, yet Backspace at 0 gives 1
        // although the text stays.
        int32_t changes;
        std::u16string clipboard;
    } cases[] = {
        {"Backspace at 0 still notifies", u"abc", false, 0, 0, -1, nullptr,
         [&](YEdit*) { Key(ywin::VK_BACK); }, u"abc", 0, 0, -1, 1, u"<clip>"},
        {"Backspace", u"abc", false, 2, 2, -1, nullptr, [&](YEdit*) { Key(ywin::VK_BACK); }, u"ac",
         1, 1, -1, 1, u"<clip>"},
        {"Delete on a selection", u"abcdef", false, 4, 1, 4, nullptr,
         [&](YEdit*) { Key(ywin::VK_DELETE); }, u"aef", 1, 1, -1, 1, u"<clip>"},
        {"Left on a selection goes to its start", u"0123456789", false, 6, 2, 6, nullptr,
         [&](YEdit*) { Key(ywin::VK_LEFT); }, u"0123456789", 2, 2, -1, 0, u"<clip>"},
        {"Right on a selection goes to its end", u"0123456789", false, 2, 6, 2, nullptr,
         [&](YEdit*) { Key(ywin::VK_RIGHT); }, u"0123456789", 6, 6, -1, 0, u"<clip>"},
        {"Shift+Left selects the character before", u"abcdef", false, 3, 3, -1, nullptr,
         [&](YEdit*) { Key(ywin::VK_LEFT, Shift); }, u"abcdef", 2, 3, 2, 0, u"<clip>"},
        {"End, then Shift+Home", u"abc", false, 1, 1, -1, nullptr,
         [&](YEdit*)
         {
             Key(ywin::VK_END);
             Key(ywin::VK_HOME, Shift);
         },
         u"abc", 0, 3, 0, 0, u"<clip>"},
        {"Home and End keep to the cursor's line", u"ab\ncdef\ngh", true, 5, 5, -1, nullptr,
         [&](YEdit* edit)
         {
             // The second line covers 3 to 7, so Home stops at 3 rather than 0, and End stops at
             // 7, in front of the line feed, rather than at 10.
             Key(ywin::VK_HOME);
             EXPECT_EQ(3, edit->GetCursorPos());
             Key(ywin::VK_END);
         },
         u"ab\ncdef\ngh", 7, 7, -1, 0, u"<clip>"},
        // Down from x 16 on "mmm" reaches eight narrow characters, then three normal ones;
        // Up from x 15 seven narrow ones.
        {"Up and Down keep the pixel column", u"mmm\niiiiiiii\nabc", true, 2, 2, -1, nullptr,
         [&](YEdit* edit)
         {
             // The lines start at 0, 4 and 13. Two "m" make 16 pixels, as wide as eight "i", so 4
             // + 8 = 12; the third line is 15 pixels wide, so the cursor ends at 13 + 3 = 16.
             Key(ywin::VK_DOWN);
             EXPECT_EQ(12, edit->GetCursorPos());
             Key(ywin::VK_DOWN);
             EXPECT_EQ(16, edit->GetCursorPos());
             // The column is taken afresh from where the cursor now stands, 15 pixels, and not
             // from the 16 it began with. Seven "i" fit into that, so 4 + 7 = 11.
             Key(ywin::VK_UP);
         },
         u"mmm\niiiiiiii\nabc", 11, 11, -1, 0, u"<clip>"},
        {"Ctrl+A selects all of a read-only edit", u"abc", false, 1, 1, -1,
         [](YEdit* edit) { edit->SetOption(YEdit::ReadOnlyOption, true); },
         [&](YEdit*) { Key('A', Ctrl); }, u"abc", 3, 0, 3, 0, u"<clip>"},
        {"Ctrl+C copies the selection", u"abcd", false, 3, 1, 3, nullptr,
         [&](YEdit*) { Key('C', Ctrl); }, u"abcd", 3, 1, 3, 0, u"bc"},
        {"Ctrl+C with the clipboard disabled", u"abcd", false, 3, 1, 3,
         [](YEdit* edit) { edit->SetOption(YEdit::ClipboardOption, false); },
         [&](YEdit*) { Key('C', Ctrl); }, u"abcd", 3, 1, 3, 0, u"<clip>"},
        {"Ctrl+C of a masked text", u"abcd", false, 3, 1, 3,
         [](YEdit* edit) { edit->SetShowChar(u'*'); }, [&](YEdit*) { Key('C', Ctrl); }, u"abcd", 3,
         1, 3, 0, u"<clip>"},
        {"typing replaces the selection", u"abcd", false, 3, 1, 3, nullptr,
         [&](YEdit*) { Type(u"xy"); }, u"axyd", 3, 3, -1, 2, u"<clip>"},
        {"typing at the maximum length", u"abc", false, 3, 3, -1,
         [](YEdit* edit) { edit->SetMaxLength(3); }, [&](YEdit*) { Type(u"d"); }, u"abc", 3, 3, -1,
         0, u"<clip>"},
        {"typing a control character", u"abc", false, 3, 3, -1, nullptr,
         [&](YEdit*) { Type(u"\u0001\u001f"); }, u"abc", 3, 3, -1, 0, u"<clip>"},
        {"typing into an integer edit", u"12", false, 2, 2, -1,
         [](YEdit* edit) { edit->SetCharFilter(&YCharFilter::IntegerFilter::Instance); },
         [&](YEdit*) { Type(u"a3.-"); }, u"123-", 4, 4, -1, 2, u"<clip>"},
        {"Ctrl+Tab inserts a tab", u"ab", false, 1, 1, -1, nullptr,
         [&](YEdit*) { Key(ywin::VK_TAB, Ctrl); }, u"a\tb", 2, 2, -1, 1, u"<clip>"},
        {"Ctrl+Tab keeps to the maximum length", u"ab", false, 1, 1, -1,
         [](YEdit* edit) { edit->SetMaxLength(2); }, [&](YEdit*) { Key(ywin::VK_TAB, Ctrl); },
         u"ab", 1, 1, -1, 0, u"<clip>"},
        {"Ctrl+Tab keeps to the filter", u"12", false, 1, 1, -1,
         [](YEdit* edit) { edit->SetCharFilter(&YCharFilter::IntegerFilter::Instance); },
         [&](YEdit*) { Key(ywin::VK_TAB, Ctrl); }, u"12", 1, 1, -1, 0, u"<clip>"},
        {"Enter in a multi-line edit", u"ab", true, 1, 1, -1, nullptr,
         [&](YEdit*) { Key(ywin::VK_RETURN); }, u"a\nb", 2, 2, -1, 1, u"<clip>"},
        {"Enter keeps to the maximum length", u"ab", true, 1, 1, -1,
         [](YEdit* edit) { edit->SetMaxLength(2); }, [&](YEdit*) { Key(ywin::VK_RETURN); }, u"ab",
         1, 1, -1, 0, u"<clip>"},
        {"Enter in a single-line edit", u"ab", false, 1, 1, -1, nullptr,
         [&](YEdit*) { Key(ywin::VK_RETURN); }, u"ab", 1, 1, -1, 0, u"<clip>"},
        {"pasting two lines into one", u"ab", false, 1, 1, -1,
         [](YEdit*) { YClipboard::SetText(YString("x\ny")); }, [&](YEdit*) { Key('V', Ctrl); },
         u"ax yb", 4, 4, -1, 1, u"x\ny"},
        {"pasting a tab and a newline into one line", u"", false, 0, 0, -1,
         [](YEdit*) { YClipboard::SetText(Heap(u"x\ty\nz")); }, [&](YEdit*) { Key('V', Ctrl); },
         u"x y z", 5, 5, -1, 1, u"x\ty\nz"},
        {"pasting a tab and a newline into many", u"", true, 0, 0, -1,
         [](YEdit*) { YClipboard::SetText(Heap(u"x\ty\nz")); }, [&](YEdit*) { Key('V', Ctrl); },
         u"x\ty\nz", 5, 5, -1, 1, u"x\ty\nz"},
        {"pasting into an integer edit", u"", false, 0, 0, -1,
         [](YEdit* edit)
         {
             // The filter works character by character: "a", "b" and the point are dropped and the
             // rest goes in as "1-25", instead of the whole paste being refused.
             edit->SetCharFilter(&YCharFilter::IntegerFilter::Instance);
             YClipboard::SetText(YString("a1-b2.5"));
         },
         [&](YEdit*) { Key('V', Ctrl); }, u"1-25", 4, 4, -1, 1, u"a1-b2.5"},
        {"pasting into a full edit", u"abcd", false, 2, 2, -1,
         [](YEdit* edit)
         {
             edit->SetMaxLength(4);
             YClipboard::SetText(YString("xyz"));
         },
         [&](YEdit*) { Key('V', Ctrl); }, u"abcd", 2, 2, -1, 0, u"xyz"},
        // The selection goes first; what it made room for is filled.
        {"pasting over a selection of a full edit", u"abcd", false, 3, 1, 3,
         [](YEdit* edit)
         {
             // Removing "bc" leaves "ad" with room for two, so "xy" goes in and "z" is cut.
             // Removal and insertion together count as one change.
             edit->SetMaxLength(4);
             YClipboard::SetText(YString("xyz"));
         },
         [&](YEdit*) { Key('V', Ctrl); }, u"axyd", 3, 3, -1, 1, u"xyz"},
        {"Ctrl+V into a read-only edit", u"ab", false, 1, 1, -1,
         [](YEdit* edit) { edit->SetOption(YEdit::ReadOnlyOption, true); },
         [&](YEdit*) { Key('V', Ctrl); }, u"ab", 1, 1, -1, 0, u"<clip>"},
        {"a click places the cursor", u"abcdef", false, 0, 0, -1, nullptr,
         [&](YEdit* edit) { Click(edit, x(3), 10); }, u"abcdef", 3, 3, -1, 0, u"<clip>"},
        {"Shift+click extends the selection", u"abcdef", false, 1, 1, -1, nullptr,
         [&](YEdit* edit) { Click(edit, x(5), 10, Shift); }, u"abcdef", 5, 1, 5, 0, u"<clip>"},
        {"a drag selects", u"abcdef", false, 0, 0, -1, nullptr,
         [&](YEdit* edit) {
             Drag(edit, YPoint{x(1), 10}, YPoint{x(4), 10});
         },
         u"abcdef", 4, 1, 4, 0, u"<clip>"},
        {"a double click selects a word with accented letters", u"caf\u00e9 au lait", false, 0, 0,
         -1, nullptr, [&](YEdit* edit) { DoubleClick(edit, x(1), 10); }, u"caf\u00e9 au lait", 1, 0,
         4, 0, u"<clip>"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        YClipboard::SetText(YString("<clip>"));
        YEdit* edit = MakeEdit("", c.multiLine ? YSize{100, 60} : YSize{100, 24}, c.multiLine);
        edit->SetText(Heap(c.text));
        window.UpdateDisplay();
        edit->SetFocus();
        Settle();
        if (c.setup)
            c.setup(edit);
        // Placed after setup, so the input starts from the row's own positions whatever the
        // preparation did to the edit.
        edit->SetCursorPos(c.cursor);
        edit->SetSelection(c.anchor, c.end);
        Settle();
        // Zeroed last, so notifications from setting the text or from setup are not counted.
        counter.changes = 0;
        c.input(edit);
        EXPECT_EQ(c.expected, Chars(edit->GetText()));
        EXPECT_EQ(c.expectedCursor, edit->GetCursorPos());
        EXPECT_EQ(c.expectedAnchor, edit->GetSelectionAnchor());
        EXPECT_EQ(c.expectedEnd, edit->GetSelectionEnd());
        EXPECT_EQ(c.changes, counter.changes);
        EXPECT_EQ(c.clipboard, Chars(YClipboard::GetText()));
        delete edit;
    }
    EXPECT_TRUE(errors.empty());
}

// Tab moves the focus on; Enter in a single-line edit is the enter notification's when it
// has a handler, else the window's.
TEST_F(YEditInputTest, TabMovesTheFocusAndEnterNotifies)
{
    YEdit* first = MakeEdit("one");
    YEdit* second = MakeEdit("two");
    second->SetPositionInParent(YPoint{150, 10});
    EnterCounter entered;
    second->enterEvent.AddHandler(&entered, &EnterCounter::Entered);
    Open();
    window.UpdateTabOrder();
    first->SetFocus();
    Key(ywin::VK_TAB);
    EXPECT_TRUE(second->IsFocused());
    EXPECT_EQ("two", Ascii(second->GetText()));
    Key(ywin::VK_RETURN);
    EXPECT_EQ(1, entered.enters);
    EXPECT_EQ("two", Ascii(second->GetText()));
}

// The context menu's items follow the edit's state; Cut leaves the clipboard alone and
// Clear empties the text, each with one notification.
TEST_F(YEditInputTest, TheContextMenuOffersWhatTheEditAllows)
{
    YEdit* edit = MakeEdit("abcdef");
    Open();
    edit->SetFocus();
    const struct
    {
        const char* name;
        // The rows share one edit and build on each other: the selection 1 to 3 made in the second
        // row stays for the later ones, so changing the order of rows changes the expected items.
        std::function<void()> setup;
        // Items in menu order; parentheses mark those the edit does not allow in that state.
        const char* items;
    } cases[] = {
        {"no selection", [&] { edit->SetSelection(0, -1); }, "(Copy) Paste (Cut) Clear"},
        {"a selection", [&] { edit->SetSelection(1, 3); }, "Copy Paste Cut Clear"},
        {"masked", [&] { edit->SetShowChar(u'*'); }, "(Copy) Paste Cut Clear"},
        {"read-only",
         [&]
         {
             // With the mask left on, Copy would stay disabled, and the row could not show that a
             // read-only edit still allows it.
             edit->SetShowChar(0);
             edit->SetOption(YEdit::ReadOnlyOption, true);
         },
         "Copy (Paste) (Cut) (Clear)"},
        {"without the clipboard",
         [&]
         {
             // Read-only would disable Cut and Clear as well. Without the clipboard both stay
             // offered, because Cut here removes the selection without copying it.
             edit->SetOption(YEdit::ReadOnlyOption, false);
             edit->SetOption(YEdit::ClipboardOption, false);
         },
         "(Copy) (Paste) Cut Clear"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.setup();
        RightClick(edit, 50, 10);
        ASSERT_NE(nullptr, MenuDouble::last);
        EXPECT_EQ(edit, MenuDouble::last->shownOver);
        EXPECT_EQ(c.items, MenuDouble::last->Items());
    }

    edit->SetOption(YEdit::ClipboardOption, true);
    YClipboard::SetText(YString("<clip>"));
    edit->SetSelection(1, 3);
    RightClick(edit, 50, 10);
    counter.changes = 0;
    // Choices count from 0 in the order Copy, Paste, Cut, Clear, so 2 is Cut and 3 below is Clear.
    // The counter is not zeroed between them, hence 1 and then 2.
    MenuDouble::last->Choose(2);
    Settle();
    EXPECT_EQ("adef", Ascii(edit->GetText()));
    EXPECT_EQ(1, counter.changes);
    EXPECT_EQ("<clip>", Ascii(YClipboard::GetText()));

    RightClick(edit, 50, 10);
    MenuDouble::last->Choose(3);
    Settle();
    EXPECT_EQ("", Ascii(edit->GetText()));
    EXPECT_EQ(2, counter.changes);
}

// A clipboard that fails shows the error and leaves the text as it was.
TEST_F(YEditInputTest, AClipboardFailureIsShownAndChangesNothing)
{
    YEdit* edit = MakeEdit("abcd");
    Open();
    edit->SetFocus();
    edit->SetSelection(1, 3);
    BrokenClipboard broken;
    YClipboard::SetBackend(&broken);
    counter.changes = 0;
    Key('C', Ctrl);
    Key('V', Ctrl);
    Settle();
    ASSERT_EQ(2u, errors.size());
    EXPECT_EQ("Error accessing clipboard. the display is gone", errors[0]);
    EXPECT_EQ("No data present in clipboard. the display is gone", errors[1]);
    EXPECT_EQ("abcd", Ascii(edit->GetText()));
    // The selection must survive a failed paste; if it were removed before the clipboard is read,
    // "bc" would be lost.
    EXPECT_EQ(3, edit->GetSelectionEnd());
    EXPECT_EQ(0, counter.changes);
}

// The error window may run a loop in which the edit goes; the key ends without touching it.
TEST_F(YEditInputTest, AnEditDeletedWhileItsErrorShowsIsLeftAlone)
{
    // Static because the hook below captures nothing and can still name a variable of static
    // storage. Through the same variable it later finds the second edit.
    static YEdit* doomed = nullptr;
    doomed = MakeEdit("abcd");
    Open();
    doomed->SetFocus();
    doomed->SetSelection(1, 3);
    BrokenClipboard broken;
    YClipboard::SetBackend(&broken);
    YEdit::SetErrorHook(
        [](YControl* over, const YString& message)
        {
            errors.push_back(Ascii(message));
            EXPECT_EQ(doomed, over);
            // Plays the part of a nested loop in which the edit goes. The check comes first, since
            // over points to the edit being deleted.
            delete doomed;
        });
    Key('V', Ctrl);
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ(0, window.GetChildCount());
    // Repeats the deletion for Ctrl+C, which fails with an error of its own. The list of errors
    // goes on growing, so 2 are expected.
    doomed = MakeEdit("abcd");
    doomed->SetFocus();
    doomed->SetSelection(1, 3);
    Key('C', Ctrl);
    EXPECT_EQ(2u, errors.size());
    EXPECT_EQ(0, window.GetChildCount());
}

// A character above U+FFFF is one character: typed as two character events, moved over,
// deleted, selected and cut whole, and kept through the clipboard.
TEST_F(YEditInputTest, ACharacterAboveTheBasicPlaneIsNeverSplit)
{
    // Two UTF-16 units. Positions and lengths in this test count units, so "a", the pair and "b"
    // together make 4.
    const std::u16string smile = u"\U0001F600";
    YEdit* edit = MakeEdit("");
    Open();
    edit->SetFocus();
    Type(u"a" + smile + u"b");
    EXPECT_EQ(u"a" + smile + u"b", Chars(edit->GetText()));
    EXPECT_EQ(4, edit->GetCursorPos());
    Key(ywin::VK_LEFT);
    Key(ywin::VK_LEFT);
    // The first Left passes "b", from 4 to 3, and the second passes the whole pair, from 3 to 1;
    // position 2 would lie inside it.
    EXPECT_EQ(1, edit->GetCursorPos());
    Key(ywin::VK_RIGHT, Shift);
    EXPECT_EQ(3, edit->GetSelectionEnd());
    Key('C', Ctrl);
    EXPECT_EQ(smile, Chars(YClipboard::GetText()));
    Key(ywin::VK_DELETE);
    EXPECT_EQ(u"ab", Chars(edit->GetText()));
    Key('V', Ctrl);
    Key(ywin::VK_BACK);
    EXPECT_EQ(u"ab", Chars(edit->GetText()));
    Key('V', Ctrl);
    Key(ywin::VK_HOME);
    Key(ywin::VK_RIGHT);
    // Here the cursor stands at 1, in front of the pair, with nothing selected, so Delete itself
    // has to take both units.
    Key(ywin::VK_DELETE);
    EXPECT_EQ(u"ab", Chars(edit->GetText()));

    // A lone half typed before another character is dropped; cuts keep pairs whole.
    Type(u"\xD83Dx");
    EXPECT_EQ(u"axb", Chars(edit->GetText()));
    edit->SetText(Heap(u"ab" + smile));
    // The text has four units and the limit falls between the halves of the pair, so the cut goes
    // back to 2 rather than keep half a character.
    edit->SetMaxLength(3);
    EXPECT_EQ(u"ab", Chars(edit->GetText()));
    edit->SetMaxLength(10);
    edit->SetText(Heap(u"ab"));
    edit->SetCursorPos(2);
    // Leaves room for one unit while the pair needs two, so the paste below inserts nothing.
    edit->SetMaxLength(3);
    YClipboard::SetText(Heap(smile));
    Key('V', Ctrl);
    EXPECT_EQ(u"ab", Chars(edit->GetText()));
    edit->SetText(Heap(smile + smile));
    // Position 1 lies between the halves of the first pair, so the cursor goes back to the start
    // of that pair.
    edit->SetCursorPos(1);
    EXPECT_EQ(0, edit->GetCursorPos());
}

} // namespace
