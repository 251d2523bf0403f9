#include <gtest/gtest.h>

#include <string>

#include "gui/controls/YScrollBar.h"
#include "tests/gui/controls/EditTestSupport.h"

namespace
{

class EditScrollBars : public EditTest
{
protected:
    // The green of the edit's background.
    static constexpr int32_t Background = 100;
    // Text pixels in the band of the first visible line, left of the vertical bar.
    int32_t TextPixelsOfFirstLine(YEdit* edit)
    {
        Capture();
        int32_t count = 0;
        for (int32_t y = 3; y < 13; ++y)
            for (int32_t x = 3; x < edit->GetSize().width - EditStyle::BarWidth - 3; ++x)
                count += Green(edit, x, y) != Background ? 1 : 0;
        return count;
    }
    // Drags the bar's thumb from its middle, where the screen shows it, by the distance
    // along the bar.
    void DragThumb(YScrollBar* bar, int32_t distance)
    {
        Capture();
        const int32_t middle = (bar->thumbFirst + bar->thumbLast) / 2;
        const YPoint origin = bar->GetOrigin();
        const YSize size = bar->GetSize();
        const YPoint from = bar->IsHorizontal()
                                ? YPoint{100 + origin.x + middle, 100 + origin.y + size.height / 2}
                                : YPoint{100 + origin.x + size.width / 2, 100 + origin.y + middle};
        const YPoint to = bar->IsHorizontal() ? YPoint{from.x + distance, from.y}
                                              : YPoint{from.x, from.y + distance};
        backend->Advance(1000);
        backend->MouseMove(from);
        backend->ButtonDown(ywin::Button::Left);
        Settle();
        backend->MouseMove(to);
        Settle();
        backend->ButtonUp(ywin::Button::Left);
        Settle();
    }
    void Wheel(YEdit* edit, int32_t delta)
    {
        backend->MouseMove(Screen(edit, 20, 20));
        backend->Wheel(delta);
        Settle();
    }
};

// The bars a mode needs show and take their strips from the text area: none for one
// line, the vertical one for wrapped lines, both without wrapping.
TEST_F(EditScrollBars, EachModeShowsItsBarsBesideTheText)
{
    const struct
    {
        const char* name;
        bool multiLine;
        bool wrap;
        bool vertical;
        bool horizontal;
    } cases[] = {
        {"one line", false, true, false, false},
        {"wrapped lines", true, true, true, false},
        {"unwrapped lines", true, false, true, true},
        {"back to one line", false, false, false, false},
    };
    YEdit* edit = MakeEdit("abc", YSize{110, 60});
    Open();
    const YRectangle whole = edit->GetClientRect();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        edit->SetOption(YEdit::WrapLinesOption, c.wrap);
        edit->SetOption(YEdit::MultiLineOption, c.multiLine);
        Settle();
        EXPECT_EQ(c.vertical, edit->GetVerticalScrollBar()->IsVisible());
        EXPECT_EQ(c.horizontal, edit->GetHorizontalScrollBar()->IsVisible());
        const YRectangle text = edit->GetClientRect();
        EXPECT_EQ(whole.right - (c.vertical ? EditStyle::BarWidth : 0), text.right);
        EXPECT_EQ(whole.bottom - (c.horizontal ? EditStyle::BarWidth : 0), text.bottom);
        // The wheel belongs to the lines of a multi-line edit only.
        Wheel(edit, -120);
        EXPECT_EQ(0, edit->GetFirstLine());
    }
}

// Lines typed into a multi-line edit: the vertical bar spans the lines with a page of
// the visible ones and follows the cursor; the wheel and a drag of the thumb scroll the
// lines (not the cursor), and the screen shows the line the bar points at.
TEST_F(EditScrollBars, TypedLinesScrollWithTheWheelAndTheBar)
{
    YEdit* edit = MakeEdit("", YSize{110, 60}, true);
    Open();
    edit->SetFocus();
    Settle();
    Type(u"mmmmmmmmmm");
    std::u16string expected = u"mmmmmmmmmm";
    for (char16_t line = u'a'; line <= u'k'; ++line)
    {
        Key(ywin::VK_RETURN);
        Type(std::u16string(1, line));
        expected += u'\n';
        expected += line;
    }
    ASSERT_EQ(expected, Chars(edit->GetText()));
    YScrollBar* bar = edit->GetVerticalScrollBar();
    ASSERT_EQ(12u, edit->GetLines().size());
    ASSERT_EQ(5, edit->GetPageLines());
    EXPECT_EQ(0, bar->GetMinimum());
    EXPECT_EQ(11, bar->GetMaximum());
    EXPECT_EQ(5, bar->GetPageSize());
    EXPECT_TRUE(bar->IsEnabled());
    EXPECT_EQ(7, edit->GetFirstLine());
    EXPECT_EQ(7, bar->GetScrollPosition());
    const int32_t cursor = edit->GetCursorPos();
    const int32_t lowerLine = TextPixelsOfFirstLine(edit);

    const struct
    {
        int32_t delta;
        int32_t firstLine;
    } wheels[] = {{120, 6}, {360, 3}, {-120, 4}, {-1200, 7}, {1200, 0}};
    for (const auto& wheel : wheels)
    {
        Wheel(edit, wheel.delta);
        EXPECT_EQ(wheel.firstLine, edit->GetFirstLine()) << wheel.delta;
        EXPECT_EQ(wheel.firstLine, bar->GetScrollPosition()) << wheel.delta;
    }
    EXPECT_EQ(cursor, edit->GetCursorPos());

    // Dragging the thumb down to the end and back up to the start.
    DragThumb(bar, 60);
    EXPECT_EQ(7, bar->GetScrollPosition());
    EXPECT_EQ(7, edit->GetFirstLine());
    EXPECT_EQ(lowerLine, TextPixelsOfFirstLine(edit));
    DragThumb(bar, -60);
    EXPECT_EQ(0, edit->GetFirstLine());
    EXPECT_GT(TextPixelsOfFirstLine(edit), lowerLine) << "the wide first line shows on top";
    EXPECT_EQ(cursor, edit->GetCursorPos());
    WriteArtefact(shown, "edit-lines-scrolled-to-the-top.png");

    // A layout pass while the bar's move still waits for its handler keeps the move.
    bar->SetPosition(4, true);
    edit->UpdateLines();
    Settle();
    EXPECT_EQ(4, edit->GetFirstLine());
    EXPECT_EQ(4, bar->GetScrollPosition());

    // A shorter text holds the bar to its lines.
    edit->SetText(YString("a\nb"));
    EXPECT_EQ(1, bar->GetMaximum());
    EXPECT_EQ(0, bar->GetScrollPosition());
    EXPECT_FALSE(bar->IsEnabled());
}

// Without wrapping the horizontal bar spans the widest line with a page of the text
// area's width; dragging it scrolls the lines sideways.
TEST_F(EditScrollBars, TheHorizontalBarScrollsUnwrappedLines)
{
    YEdit* edit = MakeEdit("", YSize{110, 60}, true);
    edit->SetOption(YEdit::WrapLinesOption, false);
    Open();
    edit->SetText(YString::FromAnsi((std::string(30, 'm') + "\nb").c_str()));
    Settle();
    YScrollBar* bar = edit->GetHorizontalScrollBar();
    ASSERT_TRUE(bar->IsVisible());
    const YRectangle text = edit->GetClientRect();
    EXPECT_EQ(240, bar->GetMaximum());
    EXPECT_EQ(text.right - text.left, bar->GetPageSize());
    EXPECT_EQ(0, edit->GetHorizontalScroll());
    DragThumb(bar, 120);
    const int32_t last = 240 - (text.right - text.left) + 1;
    EXPECT_EQ(last, bar->GetScrollPosition());
    EXPECT_EQ(last, edit->GetHorizontalScroll());
    DragThumb(bar, -120);
    EXPECT_EQ(0, edit->GetHorizontalScroll());
}

} // namespace
