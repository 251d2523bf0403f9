#include <gtest/gtest.h>

#include <string>

#include "tests/gui/controls/EditTestSupport.h"

namespace
{

class EditDrags : public EditTest
{
protected:
    // A drag of the left button from a point of the edit to another, which may lie far
    // outside the edit and the window, in steps as a hand moves.
    void DragFar(YEdit* edit, YPoint from, YPoint to)
    {
        backend->Advance(1000);
        backend->MouseMove(Screen(edit, from.x, from.y));
        backend->ButtonDown(ywin::Button::Left);
        Settle();
        for (int32_t step = 1; step <= 4; ++step)
        {
            backend->MouseMove(Screen(edit, from.x + (to.x - from.x) * step / 4,
                                      from.y + (to.y - from.y) * step / 4));
            Settle();
        }
        backend->ButtonUp(ywin::Button::Left);
        Settle();
    }
};

// Selections dragged from inside an edit to far beyond its ends, past the window's edges:
// they reach the first or the last character and no further, and the view follows the
// cursor there.
TEST_F(EditDrags, ASelectionDraggedFarOutsideStopsAtTheEndsOfTheText)
{
    Open();
    const std::string thirty(30, 'a');
    const struct
    {
        const char* name;
        std::string text;
        bool multiLine;
        YPoint from;
        YPoint to;
        int32_t anchor;
        int32_t cursor;
        int32_t scroll;
        const char* firstRow; // the inverted runs
        const char* thirdRow;
        const char* picture;
    } cases[] = {
        {"one line, far to the right",
         thirty,
         false,
         {14, 10},
         {3000, 10},
         2,
         30,
         12,
         "3-92",
         "",
         "edit-dragged-past-the-window.png"},
        {"one line, far to the left",
         thirty,
         false,
         {80, 10},
         {-3000, 10},
         15,
         0,
         0,
         "3-77",
         "",
         nullptr},
        {"one line, far below", thirty, false, {14, 10}, {14, 3000}, 2, 2, 0, "", "", nullptr},
        {"many lines, far below",
         "ab\ncd\nef",
         true,
         {4, 5},
         {4, 3000},
         0,
         6,
         0,
         "3-12",
         "",
         nullptr},
        {"many lines, far below and right",
         "ab\ncd\nef",
         true,
         {4, 5},
         {3000, 3000},
         0,
         8,
         0,
         "3-12",
         "3-12",
         "edit-lines-dragged-past-the-window.png"},
        {"many lines, far above and left",
         "ab\ncd\nef",
         true,
         {14, 25},
         {-3000, -3000},
         8,
         0,
         0,
         "3-12",
         "3-12",
         nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        YEdit* edit = MakeEdit("", c.multiLine ? YSize{100, 60} : YSize{100, 24}, c.multiLine);
        edit->SetText(YString::FromAnsi(c.text.c_str()));
        window.UpdateDisplay();
        edit->SetFocus();
        Settle();
        DragFar(edit, c.from, c.to);
        EXPECT_EQ(edit->GetSelectionAnchor(), c.anchor);
        EXPECT_EQ(edit->GetSelectionEnd(), c.cursor);
        EXPECT_EQ(edit->GetCursorPos(), c.cursor);
        EXPECT_EQ(edit->GetHorizontalScroll(), c.scroll);
        EXPECT_EQ(Ascii(edit->GetText()), c.text) << "a drag changes no text";
        Capture();
        // Rows clear of the glyphs: the first line's, and the third line's of a multi-line
        // edit.
        EXPECT_EQ(Runs(edit, 4), c.firstRow);
        if (c.multiLine)
        {
            EXPECT_EQ(Runs(edit, 24), c.thirdRow);
        }
        if (c.picture != nullptr)
            WriteArtefact(shown, c.picture);
        delete edit;
    }
    EXPECT_EQ(counter.changes, 0);
}

} // namespace
