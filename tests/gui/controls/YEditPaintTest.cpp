#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gui/controls/EditTestSupport.h"

namespace
{

constexpr int32_t Plain = 100;

using EditPictures = EditTest;

// The cursor stands after the summed widths of the characters before it, less the
// scroll; the single-line view scrolls to keep it just inside and back at once.
TEST_F(EditPictures, TheCursorStandsAfterTheWidthsBeforeItAndTheViewFollowsIt)
{
    YEdit* edit = MakeEdit("mimi abc");
    Open();
    edit->SetFocus();
    const struct
    {
        const char* name;
        const char* text;
        int32_t cursor;
        char16_t showChar;
        int32_t scroll;
        const char* runs;
    } cases[] = {
        // m 8, i 2, m 8, i 2.
        {"after narrow and wide characters", "mimi abc", 4, 0, 0, "23-23"},
        {"at the start", "mimi abc", 0, 0, 0, "3-3"},
        {"stars place it by their width", "mimi", 2, u'*', 0, "13-13"},
        // Thirty characters of 5 pixels: from character 12 the last 18 fit the 93 pixels.
        {"at the end of a long text", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 30, 0, 12, "93-93"},
        {"back before the scroll", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 5, 0, 5, "3-3"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        edit->SetShowChar(c.showChar);
        edit->SetText(YString::FromAnsi(c.text));
        edit->SetCursorPos(c.cursor);
        Settle();
        Capture();
        EXPECT_EQ(c.scroll, edit->GetHorizontalScroll());
        EXPECT_EQ(c.runs, Runs(edit, 4));
        EXPECT_EQ(c.runs, Runs(edit, 20));
    }
    // A selection of stars covers their widths.
    edit->SetShowChar(u'*');
    edit->SetText(YString("mimi"));
    edit->SetCursorPos(0);
    Settle();
    edit->SetCursorPos(2);
    edit->SetSelection(0, 1);
    Settle();
    Capture();
    EXPECT_EQ("3-7 13-13", Runs(edit, 4));
}

// A selection over three lines is lit line by line over the selected characters' widths,
// never over a newline; the picture is left for a person to look at.
TEST_F(EditPictures, AMultiLineSelectionIsLitLineByLine)
{
    YEdit* edit = MakeEdit("abc\nmid\nghi", YSize{100, 60}, true);
    YEdit* other = MakeEdit("elsewhere");
    other->SetPositionInParent(YPoint{150, 10});
    Open();
    other->SetFocus();
    // Characters 1 to 8: "bc", the newline, "mid", the newline, "g".
    edit->SetSelection(1, 9);
    Settle();
    Capture();
    WriteArtefact(shown, "edit-multiline-selection.png");
    EXPECT_EQ("8-17", Runs(edit, 3));
    EXPECT_EQ("3-17", Runs(edit, 13));
    EXPECT_EQ("3-7", Runs(edit, 23));
    EXPECT_EQ("", Runs(edit, 33));

    // The focus adds the cursor at the end of the selection.
    edit->SetCursorPos(9);
    edit->SetFocus();
    Settle();
    Capture();
    EXPECT_EQ("3-8", Runs(edit, 23));
    edit->SetSelection(9, -1);
    Settle();
    Capture();
    EXPECT_EQ("8-8", Runs(edit, 23));
}

// The hint shows in italics while the empty edit has no focus; with the focus only the
// cursor shows.
TEST_F(EditPictures, TheHintShowsUntilTheEmptyEditHasTheFocus)
{
    YEdit* edit = MakeEdit("");
    YEdit* other = MakeEdit("x");
    other->SetPositionInParent(YPoint{150, 10});
    edit->SetHintText(YString("hint"));
    Open();
    other->SetFocus();
    Settle();
    Capture();
    // The italic glyphs are one pixel wide bars at the glyph's left, rows 9 to 12.
    EXPECT_GT(Green(edit, 4, 10), 240);
    EXPECT_EQ(Plain, Green(edit, 5, 10));
    EXPECT_GT(Green(edit, 9, 10), 240);
    edit->SetFocus();
    Settle();
    Capture();
    EXPECT_EQ(Plain, Green(edit, 4, 10));
    EXPECT_EQ("3-3", Runs(edit, 10));
}

// The cursor blinks on the virtual clock while the edit has the focus, and without the
// focus it is hidden and no timer runs.
TEST_F(EditPictures, TheCursorBlinksOnlyWithTheFocus)
{
    YEdit* edit = MakeEdit("abc");
    YEdit* other = MakeEdit("x");
    other->SetPositionInParent(YPoint{150, 10});
    Open();
    other->SetFocus();
    Settle();
    EXPECT_FALSE(edit->IsCursorShown());
    EXPECT_FALSE(edit->Flags().TimerRunning());
    edit->SetFocus();
    Settle();
    std::vector<std::string> seen;
    for (int32_t step = 0; step < 3; ++step)
    {
        Capture();
        seen.push_back(Runs(edit, 4));
        EXPECT_EQ(step % 2 == 0, edit->IsCursorShown()) << step;
        backend->Advance(YEdit::BlinkInterval);
        Settle();
    }
    EXPECT_EQ((std::vector<std::string>{"3-3", "", "3-3"}), seen);
    EXPECT_TRUE(edit->Flags().TimerRunning());
    other->SetFocus();
    Settle();
    EXPECT_FALSE(edit->IsCursorShown());
    EXPECT_FALSE(edit->Flags().TimerRunning());
    backend->Advance(1000);
    Settle();
    Capture();
    EXPECT_EQ("", Runs(edit, 4));
}

} // namespace
