#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "gui/controls/YScrollBar.h"
#include "gui/controls/YScroller.h"
#include "services/YXMLItem.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/ViewTestSupport.h"

namespace
{

// A window at (100, 100) of 260 x 200 holding a scroller at (0, 0) of 240 x 180 whose
// content needs 300 x 100 inside its frame, with a marker of the button's colour in it.
class YScrollerTest : public LiveTest
{
protected:
    YScrollerTest()
        : window(&viewStyle, YSize{260, 200}),
          scroller(&window, YString::FromLiteral("scroller"),
                   YScroller::HorizontalBar | YScroller::VerticalBar, YControlTypePanel),
          marker(scroller.content, "marker", YPoint{120, 10}, YSize{10, 10}, YControlTypeButton)
    {
        PlaceFixed(scroller, YPoint{0, 0}, YSize{240, 180});
        // In style units: 2 pixels across, 3 down.
        scroller.content->SetMinimalClientSize(YSize{150, 33});
    }
    void Open()
    {
        window.Open(YPoint{100, 100});
        Settle();
    }
    YSize Area() const
    {
        const YRectangle& area = scroller.GetLayoutRect();
        return YSize{area.right - area.left + 1, area.bottom - area.top + 1};
    }
    // The first column of the window where the marker's colour shows, -1 for none.
    int32_t MarkerColumn()
    {
        YBitmap shown;
        Shot(window, shown);
        const YColor colour = FlatStyle::ColourOf(YControlTypeButton, marker.GetDrawState());
        for (int32_t x = 0; x < 260; ++x)
        {
            for (int32_t y = 0; y < 200; ++y)
            {
                if (shown.GetColor(x, y) == colour)
                    return x;
            }
        }
        return -1;
    }

    ViewStyle viewStyle;
    LiveWindow window;
    YScroller scroller;
    ProbeControl marker;
};

// A content wider than the area: the horizontal bar spans it with the area as its page;
// the vertical bar has nothing to scroll.
TEST_F(YScrollerTest, TheBarsSpanTheContent)
{
    Open();
    const YSize area = Area();
    const YSize minimal = scroller.content->GetStoredMinimalSize();
    ASSERT_GT(minimal.width, area.width);
    ASSERT_LT(minimal.height, area.height);
    const YScrollBar& across = *scroller.horizontalScrollBar;
    EXPECT_EQ(across.GetMinimum(), 0);
    EXPECT_EQ(across.GetMaximum(), minimal.width);
    EXPECT_EQ(across.GetPageSize(), area.width);
    EXPECT_TRUE(across.IsEnabled());
    const YScrollBar& down = *scroller.verticalScrollBar;
    EXPECT_EQ(down.GetMaximum(), 100);
    EXPECT_EQ(down.GetPageSize(), 100);
    EXPECT_FALSE(down.IsEnabled());
    EXPECT_EQ(scroller.content->GetCurrentSize(), (YSize{minimal.width, area.height}));
    EXPECT_EQ(scroller.content->GetOffset(), (YPoint{0, 0}));
    // The bars lie along the area's bottom and right.
    EXPECT_GE(across.GetOrigin().y, scroller.GetOrigin().y + scroller.GetLayoutRect().bottom);
    EXPECT_GE(down.GetOrigin().x, scroller.GetOrigin().x + scroller.GetLayoutRect().right);
}

// Dragging the horizontal bar's thumb moves what the content shows by the position.
TEST_F(YScrollerTest, DraggingTheBarShiftsTheContent)
{
    Open();
    const int32_t before = MarkerColumn();
    ASSERT_GE(before, 0);
    YScrollBar& bar = *scroller.horizontalScrollBar;
    const int32_t length = bar.GetCurrentSize().width;
    const int32_t a = ViewStyle::Arrow;
    const int64_t units = int64_t{bar.GetMaximum()} - bar.GetMinimum() + 1;
    // The pointer travel that brings the bar to 50.
    int32_t travel = 0;
    while (units * travel / (length - 2 * a) < 50)
        ++travel;
    ASSERT_EQ(units * travel / (length - 2 * a), 50);
    const YPoint origin = bar.GetOrigin();
    const int32_t y = 100 + origin.y + bar.GetCurrentSize().height / 2;
    const int32_t grab = 2;
    backend->MouseMove(YPoint{100 + origin.x + bar.thumbFirst + grab, y});
    backend->ButtonDown(ywin::Button::Left);
    Settle();
    backend->MouseMove(YPoint{100 + origin.x + grab + a + travel, y});
    Settle();
    backend->ButtonUp(ywin::Button::Left);
    Settle();
    EXPECT_EQ(bar.GetScrollPosition(), 50);
    EXPECT_EQ(scroller.content->GetOffset().x, -50);
    EXPECT_EQ(MarkerColumn(), before - 50);
    YBitmap shown;
    Shot(window, shown);
    WriteArtefact(shown, "controls-scroller-scrolled-by-50.png");
}

// The wheel over the scroller scrolls vertically, also with the vertical bar hidden.
TEST_F(YScrollerTest, TheWheelScrollsVertically)
{
    scroller.content->SetMinimalClientSize(YSize{150, 166});
    Open();
    backend->MouseMove(YPoint{150, 150});
    backend->Wheel(-120);
    Settle();
    EXPECT_EQ(scroller.verticalScrollBar->GetScrollPosition(), 16);
    EXPECT_EQ(scroller.content->GetOffset().y, -16);
    EXPECT_EQ(scroller.horizontalScrollBar->GetScrollPosition(), 0);
    scroller.verticalScrollBar->SetVisible(false);
    YControlEvent wheel;
    wheel.code = YControlEvent::Wheel;
    wheel.extra = -240;
    EXPECT_EQ(scroller.OnEvent(wheel), 1);
    EXPECT_EQ(scroller.verticalScrollBar->GetScrollPosition(), 48);
}

// Without bars the content keeps its size and the scroller needs the content's minimal
// size; a bar that shows lets the scroller be smaller than its content that way.
TEST_F(YScrollerTest, HiddenBarsLeaveTheContentAndNeedItsSize)
{
    const struct
    {
        const char* name;
        bool horizontal, vertical;
        bool widthIsContent, heightIsContent;
    } cases[] = {
        {"both bars", true, true, false, false},
        {"the horizontal bar", true, false, false, true},
        {"the vertical bar", false, true, true, false},
        {"no bars", false, false, true, true},
    };
    Open();
    const YSize minimal = scroller.content->GetStoredMinimalSize();
    for (const auto& c : cases)
    {
        scroller.horizontalScrollBar->SetVisible(c.horizontal);
        scroller.verticalScrollBar->SetVisible(c.vertical);
        int32_t width = 7;
        int32_t height = 9;
        scroller.GetMinimalSize(width, height);
        EXPECT_EQ(width, c.widthIsContent ? minimal.width : 7) << c.name;
        EXPECT_EQ(height, c.heightIsContent ? minimal.height : 9) << c.name;
    }
    scroller.content->StoreSize(YSize{33, 44});
    scroller.UpdateVisibleRect();
    EXPECT_EQ(scroller.content->GetCurrentSize(), (YSize{33, 44}));
    EXPECT_EQ(scroller.GetResizeFlags(), 3);
}

TEST_F(YScrollerTest, DescriptionsShowAndHideTheBars)
{
    using Attributes = std::vector<std::pair<const char*, const char*>>;
    const struct
    {
        Attributes attributes;
        bool horizontal, vertical;
    } cases[] = {
        {{}, true, true},
        {{{"hscrollbar", "0"}}, false, true},
        {{{"vscrollbar", "256"}, {"hscrollbar", "1"}}, true, false},
    };
    for (const auto& c : cases)
    {
        YScroller loaded(&window, YString::FromLiteral("loaded"),
                         YScroller::HorizontalBar | YScroller::VerticalBar, YControlTypeEmpty);
        YXMLItem element(YString::FromLiteral("scroller"));
        for (const auto& [name, value] : c.attributes)
            element.SetAttribute(YString::FromAnsi(name), YString::FromAnsi(value));
        loaded.LoadFromXml(element);
        EXPECT_EQ(loaded.horizontalScrollBar->IsVisible(), c.horizontal);
        EXPECT_EQ(loaded.verticalScrollBar->IsVisible(), c.vertical);
        EXPECT_EQ(loaded.horizontalScrollBar->step, 16);
        EXPECT_EQ(loaded.verticalScrollBar->step, 16);
    }
    const YScroller vertical(&window, YString::FromLiteral("vertical"), YScroller::VerticalBar,
                             YControlTypePanel);
    EXPECT_FALSE(vertical.horizontalScrollBar->IsVisible());
    EXPECT_TRUE(vertical.verticalScrollBar->IsVisible());
    EXPECT_TRUE(vertical.content->Flags().DocumentWithImage());
    EXPECT_FALSE(vertical.Flags().TabStop());
}

} // namespace
