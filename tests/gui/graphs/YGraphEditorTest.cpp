#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gui/controls/YScrollBar.h"
#include "gui/controls/YZoomer.h"
#include "gui/graphs/YGraphEditor.h"
#include "platform/YWinConstants.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/FontTestSupport.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/LiveWindowSupport.h"
#include "tests/gui/graphs/GraphEditorFixture.h"
#include "tests/gui/graphs/GraphTestSupport.h"

namespace
{

// A graph that records what the editor asks of it; it takes presses when told to.
class RecordingGraph : public YGraphWithRanges<YGraphWithRangesBase<0, 10, -5, 5>>
{
public:
    RecordingGraph(std::vector<std::string>& log, const char* name) : m_log(log), m_name(name) {}
    void Paint(YGraphEditor&, YDrawer& drawer) override
    {
        m_log.push_back("paint " + m_name);
        if (onPaint)
            onPaint(drawer);
    }
    bool OnEvent(YGraphEditor&, const YControlEvent& event) override
    {
        if (event.code == YControlEvent::LeftPress)
            m_log.push_back("press " + m_name);
        return takesPresses && event.code == YControlEvent::LeftPress;
    }
    int32_t GetCursor(YGraphEditor&, YPoint) override { return cursor; }
    void GetHelpInfo(YXMLItem& help) override
    {
        help.AddSubItem("line")->SetText(YString::FromAnsi(m_name.c_str()));
    }
    bool StoreState(YXMLItem& element) override
    {
        element.SetAttribute("value", YString::FromAnsi(m_name.c_str()));
        return true;
    }
    void RestoreState(YXMLItem& element) override
    {
        restored = Ascii(element.GetAttribute("value", YString()));
    }

    bool takesPresses = false;
    int32_t cursor = -1;
    std::string restored;
    std::function<void(YDrawer&)> onPaint;

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

TEST_F(GraphEditorTest, MarginsFollowTheLabelOptions)
{
    struct Case
    {
        bool left, right, bottom;
        int32_t leftMargin, rightMargin, bottomMargin;
    };
    const Case cases[] = {{true, false, true, 41, 5, 17},
                          {false, true, true, 5, 41, 17},
                          {false, false, false, 5, 5, 5},
                          {true, true, false, 41, 41, 5}};
    for (const Case& c : cases)
    {
        uint32_t options = YGraphEditor::XZoom | YGraphEditor::YZoom | YGraphEditor::AxisLines;
        options |= (c.left ? YGraphEditor::LeftLabels : 0) |
                   (c.right ? YGraphEditor::RightLabels : 0) |
                   (c.bottom ? YGraphEditor::BottomLabels : 0);
        YGraphEditor& e = Make(YSize{300, 200}, options);
        const YRectangle& client = e.GetClientRect();
        const YRectangle& plot = e.GetPlotArea();
        EXPECT_EQ(plot.left - client.left, c.leftMargin);
        EXPECT_EQ(client.right - plot.right, c.rightMargin);
        EXPECT_EQ(client.bottom - plot.bottom, c.bottomMargin);
        EXPECT_EQ(plot.top - client.top, 5);
        EXPECT_EQ(e.GetFrameRect(),
                  (YRectangle{plot.left - 1, plot.top - 1, plot.right + 1, plot.bottom + 1}));
        EXPECT_EQ(e.GetOverlayArea(),
                  (YRectangle{plot.left - 2, client.top, client.right, plot.bottom + 2}));
    }
}

TEST_F(GraphEditorTest, TheZoomersAreShownExactlyWithTheirAxesZoomOptions)
{
    YGraphEditor& e = Make(YSize{300, 200});
    EXPECT_EQ(Ascii(e.zoomerX->GetName()), "ZoomerX");
    EXPECT_EQ(Ascii(e.zoomerY->GetName()), "ZoomerY");
    const bool cases[][2] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto& c : cases)
    {
        e.SetOption(YGraphEditor::XZoom, c[0]);
        e.SetOption(YGraphEditor::YZoom, c[1]);
        e.UpdateDisplay();
        Settle();
        EXPECT_EQ(e.zoomerX->IsVisible(), c[0]);
        EXPECT_EQ(e.zoomerY->IsVisible(), c[1]);
    }
    // The zoomers' range is the window: zooming one moves the window after the posted change.
    e.SetOption(YGraphEditor::XZoom, true);
    e.SetOption(YGraphEditor::YZoom, true);
    e.zoomerY->SetZoom(0.5, true);
    Settle();
    ExpectWindow(0, 1, 0.25, 0.75);
}

TEST_F(GraphEditorTest, ANewEditorIgnoresInputAndRangesComeFromTheFirstGraphOnly)
{
    YGraphEditor detached(nullptr, "Detached");
    EXPECT_EQ(detached.GetPlotArea(), (YRectangle{0, 0, -1, -1}));
    YControlEvent wheel;
    wheel.code = YControlEvent::Wheel;
    wheel.extra = 120;
    detached.OnEvent(wheel);
    const double* w = detached.GetVisibleWindow();
    EXPECT_EQ(w[1] - w[0], 1.0);
    EXPECT_EQ(w[3] - w[2], 1.0);

    RecordingGraph first(log, "first");
    YGraphWithRanges<YGraphWithRangesBase<100, 200, 300, 400>> second;
    detached.AddGraph(&first, true);
    detached.AddGraph(&second, true);
    EXPECT_EQ(detached.xRange[0], 0.0);
    EXPECT_EQ(detached.xRange[1], 10.0);
    EXPECT_EQ(detached.yRange[0], -5.0);
    EXPECT_EQ(detached.yRange[1], 5.0);
    // The graphs hear the collapsed plot and map nothing.
    EXPECT_TRUE(first.mapping.IsEmpty());
}

TEST_F(GraphEditorTest, AltDragZoomsToTheRectangleWhicheverWayItIsDrawn)
{
    YGraphEditor& e = Make(YSize{300, 200});
    const YRectangle plot = e.GetPlotArea();
    const YPoint a{plot.left + 30, plot.top + 20}, b{plot.left + 130, plot.top + 90};
    const YPointF va = ValueAt(a), vb = ValueAt(b);
    Drag(a, b);
    ExpectWindow(va.x, vb.x, vb.y, va.y);
    Char('1');
    ExpectWindow(0, 1, 0, 1);
    Drag(b, a);
    ExpectWindow(va.x, vb.x, vb.y, va.y);
    Char('1');
    // A rectangle without height is ignored.
    Drag(a, YPoint{b.x, a.y});
    ExpectWindow(0, 1, 0, 1);
    EXPECT_FALSE(e.HasOption(YGraphEditor::ZoomDrag));
}

TEST_F(GraphEditorTest, CtrlAltDragScrollsTheZoomedWindow)
{
    YGraphEditor& e = Make(YSize{300, 200});
    const YRectangle plot = e.GetPlotArea();
    Char('3'); // 0.75^2 about the centre
    const double size = 0.5625, start = (1 - size) / 2;
    ExpectWindow(start, start + size, start, start + size);
    const YPoint from{plot.left + 150, plot.top + 80};
    const YPointF before = ValueAt(from);
    const YPoint to{from.x - 40, from.y + 30};
    const YPointF after = ValueAt(to);
    Drag(from, to, true);
    // The value under the press follows the mouse.
    const double dx = before.x - after.x, dy = before.y - after.y;
    ExpectWindow(start + dx, start + dx + size, start + dy, start + dy + size, 1e-6);
}

// The window is held in fractions of the ranges, not in pixels: sizing the editor up and
// down, tiny and back, leaves a whole view whole (its scroll bars a full page) and a zoomed
// view where the wheel put it.
TEST_F(GraphEditorTest, ResizingKeepsTheViewWholeOrZoomedAsItWas)
{
    const YSize sizes[] = {{3000, 1800}, {300, 200}, {1, 1},    {0, 0},
                           {24, 12},     {599, 337}, {300, 200}};
    for (const int32_t notches : {0, 1, 3})
    {
        SCOPED_TRACE("zoomed in by " + std::to_string(notches) + " wheel notches");
        YGraphEditor& e = Make(YSize{300, 200});
        const YRectangle plot = e.GetPlotArea();
        for (int32_t i = 0; i < notches; ++i)
            Wheel(YPoint{plot.left + (plot.right - plot.left) / 3, plot.top + 10}, 120);
        const std::vector<double> before(e.GetVisibleWindow(), e.GetVisibleWindow() + 4);
        const int32_t pages[] = {e.zoomerX->scrollBar->GetPageSize(),
                                 e.zoomerY->scrollBar->GetPageSize()};
        const int32_t positions[] = {e.zoomerX->scrollBar->GetScrollPosition(),
                                     e.zoomerY->scrollBar->GetScrollPosition()};
        for (const YSize size : sizes)
        {
            SCOPED_TRACE("at " + std::to_string(size.width) + " x " + std::to_string(size.height));
            e.StoreSize(size);
            window.UpdateDisplay();
            Settle();
            EXPECT_EQ(std::vector<double>(e.GetVisibleWindow(), e.GetVisibleWindow() + 4), before);
            EXPECT_EQ(e.zoomerX->scrollBar->GetPageSize(), pages[0]);
            EXPECT_EQ(e.zoomerY->scrollBar->GetPageSize(), pages[1]);
            EXPECT_EQ(e.zoomerX->scrollBar->GetScrollPosition(), positions[0]);
            EXPECT_EQ(e.zoomerY->scrollBar->GetScrollPosition(), positions[1]);
            if (notches == 0)
            {
                ExpectWindow(0, 1, 0, 1, 0);
                EXPECT_EQ(e.zoomerX->scrollBar->GetPageSize(), 0x3FFFFFFF);
            }
        }
    }
}

TEST_F(GraphEditorTest, TheWheelZoomsOneStepPerEventAndKeysStepAndSetTheZoom)
{
    YGraphEditor& e = Make(YSize{300, 200});
    const YRectangle plot = e.GetPlotArea();
    const YPoint centre{(plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2};
    Wheel(centre, 120);
    Wheel(centre, 360);
    EXPECT_NEAR(e.zoomerX->viewSize, 0.64, 1e-12);
    EXPECT_NEAR(e.zoomerY->viewSize, 0.64, 1e-12);
    Wheel(centre, -240);
    EXPECT_NEAR(e.zoomerX->viewSize, 0.8, 1e-12);
    // The point under the mouse keeps its place.
    const double* w = e.GetVisibleWindow();
    const double under = double(centre.x - plot.left) / (plot.right - plot.left);
    EXPECT_NEAR(w[0] + (w[1] - w[0]) * under, under, 1e-9);

    Char('5'); // 0.75^4 about the centre
    const double size = std::pow(0.75, 4);
    const double x0 = w[0], y0 = w[2];
    // The scroll bars step in units of 2^-30 of the range.
    Key(ywin::VK_RIGHT);
    EXPECT_NEAR(e.GetVisibleWindow()[0], x0 + 0.15 * size, 1e-8);
    Key(ywin::VK_LEFT);
    EXPECT_NEAR(e.GetVisibleWindow()[0], x0, 1e-8);
    Key(ywin::VK_DOWN); // the y zoomer runs downward: the window moves down the axis
    EXPECT_NEAR(e.GetVisibleWindow()[2], y0 - 0.15 * size, 1e-8);
    Key(ywin::VK_UP);
    EXPECT_NEAR(e.GetVisibleWindow()[2], y0, 1e-8);

    Char('0');
    EXPECT_NEAR(e.zoomerX->viewSize, std::pow(0.75, 9), 1e-12);
    EXPECT_NEAR(e.zoomerX->viewSize, 0.0751, 1e-4);
    Char('1');
    ExpectWindow(0, 1, 0, 1);
}

TEST_F(GraphEditorTest, WithoutYZoomTheGesturesAreOffButWheelAndDigitsZoomX)
{
    YGraphEditor& e = Make(YSize{300, 200});
    e.SetOption(YGraphEditor::YZoom, false);
    const YRectangle plot = e.GetPlotArea();
    Drag(YPoint{plot.left + 10, plot.top + 10}, YPoint{plot.left + 100, plot.top + 100});
    ExpectWindow(0, 1, 0, 1);
    Wheel(YPoint{plot.left + 10, plot.top + 10}, 120);
    EXPECT_NEAR(e.GetVisibleWindow()[1] - e.GetVisibleWindow()[0], 0.8, 1e-12);
    EXPECT_EQ(e.GetVisibleWindow()[3] - e.GetVisibleWindow()[2], 1.0);
    Char('3');
    EXPECT_NEAR(e.GetVisibleWindow()[1] - e.GetVisibleWindow()[0], 0.5625, 1e-12);
    EXPECT_EQ(e.GetVisibleWindow()[3] - e.GetVisibleWindow()[2], 1.0);
}

TEST_F(GraphEditorTest, ZoomingAtAPointWithOnlyYZoomLeavesXAlone)
{
    YGraphEditor& e = Make(YSize{300, 200});
    e.SetOption(YGraphEditor::XZoom, false);
    e.UpdateDisplay(); // the x zoomer hides and the plot grows
    Settle();
    const YRectangle plot = e.GetPlotArea();
    // A quarter from the top: the value there keeps its place.
    const YPoint at{plot.left + 30, plot.top + (plot.bottom - plot.top) / 4};
    const double before = ValueAt(at).y;
    e.ZoomInAt(at);
    ExpectWindow(0, 1, before - 0.8 * before, before + 0.8 * (1 - before));
    EXPECT_NEAR(ValueAt(at).y, before, 1e-9);
}

TEST_F(GraphEditorTest, GraphsGetInputInListOrderAndPaintFromTheLast)
{
    YGraphEditor& e = Make(YSize{300, 200});
    RecordingGraph a(log, "a"), b(log, "b"), top(log, "top"), overlay(log, "overlay");
    a.takesPresses = b.takesPresses = true;
    top.SetFlag(YGraph::OnTopFlag, true);
    overlay.SetFlag(YGraph::OverlayFlag, true);
    e.AddGraph(&top, true);
    e.AddGraph(&a, false);
    e.AddGraph(&b, false);
    e.AddGraph(&overlay, false);
    ASSERT_NE(overlay.overlayPainter, nullptr);
    Settle();
    log.clear();
    e.Invalidate();
    Settle();
    // Last to first without the top graph, then the top graph; the overlay graph through
    // its painter, which paints after the editor.
    EXPECT_EQ(log, (std::vector<std::string>{"paint b", "paint a", "paint top", "paint overlay"}));
    log.clear();
    const YRectangle plot = e.GetPlotArea();
    backend->Advance(1000);
    MoveTo(YPoint{plot.left + 50, plot.top + 50});
    backend->ButtonDown(ywin::Button::Left);
    backend->ButtonUp(ywin::Button::Left);
    Settle();
    // "top" hears it first and leaves it; "a" takes it; "b" never sees it.
    std::vector<std::string> presses;
    for (const std::string& line : log)
        if (line.rfind("press", 0) == 0)
            presses.push_back(line);
    EXPECT_EQ(presses, (std::vector<std::string>{"press top", "press a"}));
    // The mapping of every graph follows the zoom.
    Char('3');
    EXPECT_NEAR(a.mapping.ToPixelX(5.0), (plot.left + plot.right) / 2.0, 1e-9);
    EXPECT_NEAR(a.mapping.ToPixelX(0.0), plot.left - 0.21875 / 0.5625 * (plot.right - plot.left),
                1e-9);
}

TEST_F(GraphEditorTest, CursorsOfDragsGraphsAndAlt)
{
    YGraphEditor& e = Make(YSize{300, 200});
    RecordingGraph g(log, "g");
    e.AddGraph(&g, false);
    YCursor* custom = nullptr;
    const YRectangle plot = e.GetPlotArea();
    const int32_t x = plot.left + 20, y = plot.top + 20;
    EXPECT_EQ(e.GetCursor(x, y, custom), 0);
    g.cursor = 5;
    EXPECT_EQ(e.GetCursor(x, y, custom), 5);
    g.cursor = -1;
    Hold(ywin::VK_MENU, true);
    EXPECT_EQ(e.GetCursor(x, y, custom), 2);
    Hold(ywin::VK_CONTROL, true);
    EXPECT_EQ(e.GetCursor(x, y, custom), 9);
    Hold(ywin::VK_CONTROL, false);
    Hold(ywin::VK_MENU, false);
    Drag(YPoint{x, y}, YPoint{x + 30, y + 30}, false, false);
    EXPECT_EQ(e.GetCursor(x, y, custom), 2);
    backend->ButtonUp(ywin::Button::Left);
    Settle();
    Drag(YPoint{x, y}, YPoint{x + 30, y + 30}, true, false);
    g.cursor = 5;
    EXPECT_EQ(e.GetCursor(x, y, custom), 9);
    backend->ButtonUp(ywin::Button::Left);
    Settle();
    Hold(ywin::VK_MENU, false);
    Hold(ywin::VK_CONTROL, false);
}

TEST_F(GraphEditorTest, TheInformationBoxStaysBesideTheMouseInsideThePlot)
{
    YGraphEditor& e =
        MakePlot(500, 150, YGraphEditor::XZoom | YGraphEditor::YZoom | YGraphEditor::LeftLabels);
    const YRectangle plot = e.GetPlotArea();
    ASSERT_EQ(plot.right - plot.left + 1, 500);
    const YSize box{60, 24};
    const YPoint middle{plot.left + 100, (plot.top + plot.bottom) / 2};
    EXPECT_EQ(e.GetInfoTextRectangle(middle, box),
              (YRectangle{middle.x + 20, middle.y - 12, middle.x + 79, middle.y + 11}));
    // At the right end: left of the mouse, its right edge 20 pixels away.
    const YPoint right{plot.right - 5, middle.y};
    const YRectangle r = e.GetInfoTextRectangle(right, box);
    EXPECT_EQ(r.right, right.x - 20);
    EXPECT_EQ(r.left, r.right - 61);
    // Near the top: one pixel below the plot's top.
    EXPECT_EQ(e.GetInfoTextRectangle(YPoint{middle.x, plot.top + 2}, box).top, plot.top + 1);
    // Near the bottom: above the bottom row.
    const YRectangle low = e.GetInfoTextRectangle(YPoint{middle.x, plot.bottom - 1}, box);
    EXPECT_EQ(low.bottom, plot.bottom - 1);
    EXPECT_EQ(low.top, plot.bottom - 26);
}

// A box that would overlap one placed before moves just above it, else just below it, and is
// left out where neither place lies clear inside the plot.
TEST_F(GraphEditorTest, AnInformationBoxMovesClearOfThosePlacedBeforeOrIsLeftOut)
{
    YGraphEditor& e = MakePlot(500, 150, YGraphEditor::LeftLabels);
    const YRectangle plot = e.GetPlotArea();
    const int32_t middle = (plot.top + plot.bottom) / 2;
    const YRectangle first{plot.left + 100, middle - 12, plot.left + 159, middle + 11};
    const struct
    {
        const char* name;
        std::vector<YRectangle> placed;
        YRectangle box;
        bool shown;
        YRectangle at;
    } cases[] = {
        {"nothing in the way", {first}, {first.left, first.bottom + 2, first.right, first.bottom + 25},
         true, {first.left, first.bottom + 2, first.right, first.bottom + 25}},
        {"overlapping: above", {first}, {first.left + 10, first.top + 5, first.right + 10, first.bottom + 5},
         true, {first.left + 10, first.top - 25, first.right + 10, first.top - 2}},
        {"touching counts as overlapping", {first}, {first.right + 1, first.top, first.right + 60, first.bottom},
         true, {first.right + 1, first.top - 25, first.right + 60, first.top - 2}},
        // Above the first lies a second: the box goes below the first.
        {"above taken: below",
         {first, {first.left, first.top - 25, first.right, first.top - 2}},
         first, true, {first.left, first.bottom + 2, first.right, first.bottom + 25}},
        // The first fills the plot's height but for a little: no room on either side.
        {"no room: left out",
         {{first.left, plot.top + 10, first.right, plot.bottom - 10}},
         first, false, first},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        YRectangle box = c.box;
        EXPECT_EQ(e.PlaceClearOf(box, c.placed.data(), static_cast<int32_t>(c.placed.size())),
                  c.shown);
        if (c.shown)
        {
            EXPECT_EQ(box, c.at);
        }
    }
}

TEST_F(GraphEditorTest, TheInformationBoxIsTheInverseOfTheTextOutlinedInItsGrey)
{
    YGraphEditor& e = Make(YSize{300, 200});
    const YRectangle plot = e.GetPlotArea();
    const YPoint mouse{plot.left + 50, (plot.top + plot.bottom) / 2};
    struct Case
    {
        YColor text;
        uint8_t outline;
        YColor shownText;
    };
    const YColor white = YColor::FromRGBA(255, 255, 255, 255),
                 black = YColor::FromRGBA(0, 0, 0, 255);
    const Case cases[] = {
        {white, 0, white},
        {black, 254, black},
        // No colour: the inverse of the drawer's colour 1 (white).
        {YColor{}, 254, black},
    };
    for (const Case& c : cases)
    {
        GraphCanvas canvas(YSize{300, 200});
        e.DrawInfoText(canvas.drawer, mouse, "ab", c.text);
        // "ab" is 10 x 10 with the fake font: the box is 14 x 14, 20 pixels right of the mouse.
        const YRectangle box = e.GetInfoTextRectangle(mouse, YSize{14, 14});
        EXPECT_EQ(box.left, mouse.x + 20);
        EXPECT_EQ(canvas.At(box.left, box.top),
                  YColor::FromRGBA(c.outline, c.outline, c.outline, 255));
        EXPECT_EQ(canvas.At(box.right, box.bottom),
                  YColor::FromRGBA(c.outline, c.outline, c.outline, 255));
        EXPECT_TRUE(canvas.IsBlack(box.right + 1, box.top));
        // A glyph pixel of the first character (mask at 1, 2 of its 5-pixel cell).
        const YColor glyph = canvas.At(box.left + 2 + 1, box.top + 2 + 2);
        EXPECT_NEAR(glyph.red, c.shownText.red, 1);
    }
}

TEST_F(GraphEditorTest, AnInformationBoxIsTheGreyOfItsFillColourAtItsAlpha)
{
    YGraphEditor& e = Make(YSize{300, 200});
    struct Case
    {
        YColor fill;
        // The fill's grey: (19595 red + 38469 green + 7471 blue) >> 16.
        int32_t grey;
    };
    const Case cases[] = {
        {YColor::FromRGBA(255, 0, 0, 255), 76},
        {YColor::FromRGBA(0, 255, 0, 162), 149},
        {YColor::FromRGBA(255, 255, 255, 255), 254},
    };
    const YRectangle box{20, 20, 60, 40};
    for (const Case& c : cases)
    {
        GraphCanvas canvas(YSize{100, 80});
        e.DrawInfoBox(canvas.drawer, "ab", c.fill, YColor::FromRGBA(255, 255, 255, c.fill.alpha),
                      &canvas.resources.font, box);
        // Over black: the outline at the fill's alpha, the inside at (alpha + 1) x 100 / 256.
        const double outline = c.grey * c.fill.alpha / 255.0;
        const double inside = c.grey * (((c.fill.alpha + 1) * 100) >> 8) / 255.0;
        for (const YPoint p : {YPoint{box.left, box.top}, YPoint{box.right, box.bottom}})
        {
            const YColor at = canvas.At(p.x, p.y);
            EXPECT_NEAR(at.red, outline, 1.0) << c.grey;
            EXPECT_EQ(at.red, at.green);
            EXPECT_EQ(at.green, at.blue);
        }
        EXPECT_NEAR(canvas.At(box.right - 1, box.bottom - 1).green, inside, 1.0) << c.grey;
        EXPECT_TRUE(canvas.IsBlack(box.right + 1, box.top));
        // The text two pixels inside: a glyph pixel of the first character (mask at 1, 2).
        EXPECT_GT(canvas.At(box.left + 2 + 1, box.top + 2 + 2).red, inside + 20) << c.grey;
    }
}

TEST_F(GraphEditorTest, StateHasAnElementPerGraphAndRestoresThoseThatArePresent)
{
    YGraphEditor& e = Make(YSize{300, 200});
    RecordingGraph first(log, "first"), second(log, "second");
    e.AddGraph(&first, false);
    e.AddGraph(&second, false);
    YXMLItem stored("state");
    EXPECT_TRUE(e.StoreState(stored));
    ASSERT_NE(stored.FindSubItem("graph0"), nullptr);
    ASSERT_NE(stored.FindSubItem("graph1"), nullptr);
    EXPECT_EQ(Ascii(stored.FindSubItem("graph1")->GetAttribute("value", YString())), "second");

    YXMLItem only("state");
    only.AddSubItem("GRAPH1")->SetAttribute("value", "back");
    e.RestoreState(only);
    EXPECT_EQ(first.restored, "");
    EXPECT_EQ(second.restored, "back");
}

TEST_F(GraphEditorTest, HelpNamesTheEditorAndAddsTheLinesOfEachGraph)
{
    YGraphEditor& e = Make(YSize{300, 200});
    RecordingGraph first(log, "first"), second(log, "second");
    e.AddGraph(&first, false);
    e.AddGraph(&second, false);
    YXMLItem help("help");
    e.GetHelpInfo(help);
    EXPECT_EQ(Ascii(help.GetAttribute("controlname", YString())), "Graph editor");
    // The editor's own four lines (both zooms) come first.
    ASSERT_EQ(help.GetSubItemCount(), 6);
    EXPECT_EQ(Ascii(help.GetSubItem(4)->GetText()), "first");
    EXPECT_EQ(Ascii(help.GetSubItem(5)->GetText()), "second");
}

TEST_F(GraphEditorTest, SnappingGoesToTheGridOfTheLastPaint)
{
    YGraphEditor& e = Make(YSize{300, 200});
    struct Case
    {
        std::vector<double> grid;
        double value;
        double snapped;
    };
    const Case cases[] = {
        {{}, 0.3, 0.3},          {{0.5, 0.25}, 0.375, 0.5}, {{0.5, 0.25}, 0.1, 0.0},
        {{0.5, 0.25}, 0.8, 1.0}, {{0.5, 0.25}, 0.3, 0.25},  {{0.5, 0.25}, -4.0, 0.0},
    };
    for (const Case& c : cases)
    {
        e.Invalidate();
        Settle(); // a paint clears the grid and its preparation
        e.xGridPositions = c.grid;
        e.yGridPositions = c.grid;
        EXPECT_DOUBLE_EQ(e.SnapToGridX(c.value), c.snapped) << c.value;
        EXPECT_DOUBLE_EQ(e.SnapToGridY(c.value), c.snapped) << c.value;
        // Prepared once: asking again gives the same.
        EXPECT_DOUBLE_EQ(e.SnapToGridX(c.value), c.snapped) << c.value;
    }
}

// --- Painting

TEST_F(GraphEditorPaintTest, PlainLabellingOfA120PixelPlot)
{
    YGraphEditor& e = MakePlot(120, 90);
    Shoot();
    const YRectangle plot = e.GetPlotArea();
    // 15 vertical lines at j x 120 / 16, every fourth one major.
    std::vector<int32_t> expected;
    for (int32_t j = 1; j < 16; ++j)
        expected.push_back(j * 120 / 16);
    const int32_t row = FreeRow();
    EXPECT_EQ(LitColumns(row), expected);
    for (int32_t j = 1; j < 16; ++j)
    {
        const int32_t alpha = j % 4 == 0 ? (256 * 120) >> 8 : (256 * 50) >> 8;
        EXPECT_NEAR(At(YPoint{plot.left + j * 120 / 16, row}).blue, BlueOver(0, alpha), 1) << j;
    }
    // The axis line in the label colour.
    EXPECT_NEAR(At(YPoint{plot.left, row}).red, (256 * 150 >> 8) * 255 / 255, 2);
    // One middle label, "50.0%" (25 pixels) centred on plot left + 60, between the end labels
    // "0.00%" and "100.0%".
    const YRectangle& client = e.GetClientRect();
    std::vector<int32_t> middle;
    for (int32_t x = plot.left + 26; x < plot.right - 30; ++x)
        for (int32_t y = plot.bottom + 1; y <= client.bottom; ++y)
            if (!IsBackground(YPoint{x, y}))
            {
                middle.push_back(x - plot.left);
                break;
            }
    ASSERT_FALSE(middle.empty());
    EXPECT_GE(middle.front(), 60 - 13);
    EXPECT_LE(middle.back(), 60 + 13);
    WriteArtefact(shot, "graph-editor-plain-120.png");
}

TEST_F(GraphEditorPaintTest, PlainLabelsNeverOverlapHoweverTheWindowIsZoomedOrScrolled)
{
    ShowReadableLabels();
    // With and without the right axis, the plot's width and so the label steps differ.
    for (bool right : {false, true})
    {
        YGraphEditor& e = Make(YSize{560, 300});
        e.SetOption(YGraphEditor::RightLabels, right);
        e.xRange[0] = std::log10(20.0);
        e.xRange[1] = std::log10(20000.0);
        e.yRange[0] = 0;
        e.yRange[1] = 4;
        e.UpdateDisplay();
        Settle();
        const int32_t axes = right ? 3 : 2;
        for (char zoom : {'1', '3', '5', '8', '0'})
            for (double start : {0.0, 0.37, 1.0})
            {
                Char(zoom);
                e.zoomerX->SetViewStart(start, true);
                e.zoomerY->SetViewStart(start, true);
                Settle();
                e.Invalidate();
                Shoot();
                // The label bands of the three axes; the side margins follow the labels.
                const YRectangle plot = e.GetPlotArea();
                const YRectangle& client = e.GetClientRect();
                const YRectangle bands[3] = {
                    {plot.left, plot.bottom + 1, plot.right, client.bottom},
                    {client.left, plot.top, plot.left - 4, plot.bottom},
                    {plot.right + 4, plot.top, client.right, plot.bottom}};
                const std::vector<YGraphPlainLabel>& labels = e.GetPlainLabels();
                const std::string where = std::string(right ? "right axis, " : "") + "zoom " +
                                          zoom + " start " + std::to_string(start);
                int32_t counts[3] = {0, 0, 0};
                for (size_t i = 0; i < labels.size(); ++i)
                {
                    const YRectangle& a = labels[i].rectangle;
                    ASSERT_TRUE(labels[i].axis >= 0 && labels[i].axis < 3);
                    ++counts[labels[i].axis];
                    for (size_t j = i + 1; j < labels.size(); ++j)
                    {
                        const YRectangle& b = labels[j].rectangle;
                        EXPECT_TRUE(a.right < b.left || b.right < a.left || a.bottom < b.top ||
                                    b.bottom < a.top)
                            << where << ": " << Ascii(labels[i].text) << " and "
                            << Ascii(labels[j].text);
                    }
                }
                // Each axis keeps its two ends and some of its inner values.
                for (int32_t axis = 0; axis < 3; ++axis)
                    EXPECT_GE(counts[axis], axis < axes ? 4 : 0) << where << " axis " << axis;
                // What is drawn in a band lies in the recorded rectangles (the text's shadow and
                // the glyphs' overhang a pixel or two beyond).
                for (int32_t axis = 0; axis < axes; ++axis)
                    for (int32_t y = bands[axis].top; y <= bands[axis].bottom; ++y)
                        for (int32_t x = bands[axis].left; x <= bands[axis].right; ++x)
                        {
                            if (IsBackground(YPoint{x, y}))
                                continue;
                            bool inside = false;
                            for (const YGraphPlainLabel& label : labels)
                            {
                                const YRectangle& r = label.rectangle;
                                inside = inside || (x >= r.left - 2 && x <= r.right + 2 &&
                                                    y >= r.top - 2 && y <= r.bottom + 2);
                            }
                            ASSERT_TRUE(inside) << where << " at " << x << ", " << y;
                        }
            }
        if (!right)
            WriteArtefact(shot, "graph-editor-plain-labels-zoomed.png");
    }
    graphStyle.shown = nullptr;
}

// The y margins grow for labels wider than the least margin: each label is drawn whole,
// inside the control, and stands clear of the axis line and the plot instead of running
// over them.
TEST_F(GraphEditorPaintTest, PlainYLabelsWiderThanTheirMarginStayWhole)
{
    ShowReadableLabels();
    YGraphEditor& e = Make(YSize{400, 200});
    e.SetOption(YGraphEditor::RightLabels, true);
    e.yRange[0] = -20.396;
    e.yRange[1] = 20.396;
    e.rightYRange[0] = -20.396;
    e.rightYRange[1] = 20.396;
    e.UpdateDisplay();
    Settle();
    e.Invalidate();
    Shoot();
    const YRectangle plot = e.GetPlotArea();
    const YRectangle& client = e.GetClientRect();
    bool wide = false;
    int32_t checked = 0;
    for (const YGraphPlainLabel& label : e.GetPlainLabels())
    {
        if (label.axis == YGraphPlainLabel::Bottom)
            continue;
        const YRectangle& r = label.rectangle;
        const std::string text = Ascii(label.text);
        SCOPED_TRACE(text);
        wide = wide || r.right - r.left + 1 > YGraphEditor::LeastLabelMargin - 4;
        EXPECT_GE(r.left, client.left);
        EXPECT_LE(r.right, client.right);
        const bool onTheLeft = r.right < plot.left + 20;
        if (onTheLeft)
            EXPECT_LE(r.right, plot.left - 4) << "clear of the axis line";
        else
            EXPECT_GE(r.left, plot.right + 4) << "clear of the plot";
        // No ink of the label reaches the columns next to the plot's edge.
        const int32_t gapFrom = onTheLeft ? plot.left - 2 : plot.right + 1;
        for (int32_t y = r.top; y <= r.bottom; ++y)
            for (int32_t x = gapFrom; x <= gapFrom + 1; ++x)
                EXPECT_TRUE(IsBackground(YPoint{x, y})) << x << ", " << y;
        // The ink reaches both ends of the measured text: the minus sign and the per cent
        // sign are drawn.
        int32_t inkLeft = client.right + 1, inkRight = client.left - 1;
        for (int32_t y = r.top; y <= r.bottom; ++y)
            for (int32_t x = std::max(r.left - 2, client.left);
                 x <= std::min(r.right + 2, client.right); ++x)
                if (!IsBackground(YPoint{x, y}) && (x < plot.left || x > plot.right))
                {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                }
        const bool leftAxis = r.right < plot.left + 20;
        if (leftAxis)
            EXPECT_LE(inkLeft, r.left + 2);
        else
            EXPECT_GE(inkRight, r.right - 2);
        ++checked;
    }
    EXPECT_TRUE(wide) << "the case needs a label wider than the left margin";
    EXPECT_GT(checked, 0);
    WriteArtefact(shot, "graph-editor-wide-y-labels.png");
    graphStyle.shown = nullptr;
}

TEST_F(GraphEditorPaintTest, NarrowPlotsHaveNoMiddleLabelsAndNoVerticalGrid)
{
    YGraphEditor& e = MakePlot(59, 90);
    Shoot();
    EXPECT_TRUE(LitColumns(FreeRow()).empty());
    // Label spacings and subdivisions below 1 count as 1 instead of dividing by zero.
    e.xLabelSpacing = 0;
    e.yLabelSpacing = -3;
    e.xGridSubdivisions = 0;
    e.Invalidate();
    Shoot();
    EXPECT_EQ(LitColumns(FreeRow()).size(), 58u);
}

TEST_F(GraphEditorPaintTest, RendererGridMajorAtInnerLabelsMinorBySubdivisionsOrRendererLines)
{
    YGraphEditor& e = MakePlot(401, 90);
    YAxisRendererIntegers integers;
    integers.SetRange(0, 4, 1);
    e.bottomRenderer = &integers;
    e.Invalidate();
    Shoot();
    // The grid flag set and no further values: majors at the three inner labels only.
    const int32_t row = FreeRow();
    EXPECT_EQ(LitColumns(row), (std::vector<int32_t>{100, 200, 300}));
    EXPECT_EQ(e.xGridPositions, (std::vector<double>{0.25, 0.5, 0.75}));
    // Without the grid flag: three minor lines in each of the four gaps.
    integers.grid = false;
    e.Invalidate();
    Shoot();
    std::vector<int32_t> expected;
    for (int32_t x = 25; x < 400; x += 25)
        expected.push_back(x);
    EXPECT_EQ(LitColumns(row), expected);
    EXPECT_EQ(e.xGridPositions.size(), 3u + 12u);
    EXPECT_NEAR(At(YPoint{e.GetPlotArea().left + 100, row}).blue, BlueOver(0, 120), 1);
    EXPECT_NEAR(At(YPoint{e.GetPlotArea().left + 125, row}).blue, BlueOver(0, 50), 1);
    // Zoomed in more than tenfold the plain labelling returns and records nothing.
    Char('0');
    Shoot();
    EXPECT_TRUE(e.xGridPositions.empty());
    e.bottomRenderer = nullptr;
}

TEST_F(GraphEditorPaintTest, LeftRendererDrawsWithoutLeftLabelsBottomRendererDoesNot)
{
    const uint32_t options = YGraphEditor::XZoom | YGraphEditor::YZoom | YGraphEditor::AxisLines;
    YGraphEditor& e = MakePlot(200, 120, options);
    YAxisRendererIntegers left, bottom;
    left.SetRange(0, 10, 5);
    bottom.SetRange(0, 10, 5);
    e.leftRenderer = &left;
    e.bottomRenderer = &bottom;
    e.Invalidate();
    Shoot();
    const YRectangle plot = e.GetPlotArea();
    const YRectangle& client = e.GetClientRect();
    int32_t inMargin = 0, belowPlot = 0;
    for (int32_t y = plot.top; y <= plot.bottom; ++y)
        for (int32_t x = client.left; x < plot.left; ++x)
            inMargin += !IsBackground(YPoint{x, y});
    for (int32_t y = plot.bottom + 1; y <= client.bottom; ++y)
        for (int32_t x = plot.left; x <= plot.right; ++x)
            belowPlot += !IsBackground(YPoint{x, y});
    EXPECT_GT(inMargin, 0);
    EXPECT_EQ(belowPlot, 0);
    e.leftRenderer = e.bottomRenderer = nullptr;
}

// Without bottom labels the plot ends a few pixels above the control's edge: a label of a
// value near the plot's bottom (or top) end is drawn whole, moved up (or down) inside the
// control, on both axes; a label of a value outside a zoomed window is not drawn.
TEST_F(GraphEditorPaintTest, VerticalRendererLabelsNearThePlotsEndsAreDrawnWhole)
{
    ShowReadableLabels();
    YAxisRendererList labels;
    labels.AddLabel(YString("-20 dB"), 0.01);
    labels.AddLabel(YString("-10 dB"), 0.5);
    labels.AddLabel(YString("0 dB"), 0.99);
    YGraphEditor& e = Make(YSize{300, 200}, YGraphEditor::AxisLines | YGraphEditor::LeftLabels |
                                                YGraphEditor::RightLabels);
    e.leftRenderer = &labels;
    e.rightRenderer = &labels;
    e.Invalidate();
    Shoot();
    const YRectangle plot = e.GetPlotArea();
    const YRectangle& client = e.GetClientRect();
    ASSERT_LT(client.bottom - plot.bottom, 8) << "the case needs a small bottom margin";
    // The rows of the margin (left of the plot, or right of it) that hold ink.
    const auto inkRows = [&](int32_t fromX, int32_t toX)
    {
        std::vector<int32_t> rows;
        for (int32_t y = client.top; y <= client.bottom; ++y)
            for (int32_t x = fromX; x <= toX; ++x)
                if (!IsBackground(YPoint{x, y}))
                {
                    rows.push_back(y);
                    break;
                }
        return rows;
    };
    for (const auto& [fromX, toX] :
         {std::pair{client.left, plot.left - 2}, std::pair{plot.right + 2, client.right}})
    {
        SCOPED_TRACE(fromX);
        const std::vector<int32_t> rows = inkRows(fromX, toX);
        ASSERT_FALSE(rows.empty());
        // The lowest label's text: ink in every row from a little above the plot's bottom
        // down to its baseline, which lies above the control's edge.
        EXPECT_LT(rows.back(), client.bottom);
        EXPECT_GT(rows.back(), plot.bottom - 2);
        int32_t bottomRows = 0;
        for (int32_t y : rows)
            bottomRows += y > plot.bottom - 12 ? 1 : 0;
        EXPECT_GE(bottomRows, 7) << "the lowest label is whole, not cut at the plot";
        EXPECT_LT(rows.front(), plot.top + 2);
        EXPECT_GE(rows.front(), client.top);
    }
    e.leftRenderer = e.rightRenderer = nullptr;
    graphStyle.shown = nullptr;
}

// A renderer's labels wider than the least margin widen their margins too: on both sides
// every label stands whole between the control's edge and the plot, with blank columns on
// both of its sides.
TEST_F(GraphEditorPaintTest, WideRendererLabelsWidenTheirMargins)
{
    ShowReadableLabels();
    YAxisRendererList volume;
    volume.AddLabel(YString("-120 dB"), 0.0);
    volume.AddLabel(YString("-60 dB"), 0.5);
    volume.AddLabel(YString("0 dB"), 1.0);
    YGraphEditor& e = Make(YSize{300, 200}, YGraphEditor::AxisLines | YGraphEditor::LeftLabels |
                                                YGraphEditor::RightLabels);
    e.leftRenderer = &volume;
    e.rightRenderer = &volume;
    e.UpdateDisplay();
    Settle();
    e.Invalidate();
    Shoot();
    WriteArtefact(shot, "graph-editor-wide-renderer-labels.png");
    const YRectangle plot = e.GetPlotArea();
    const YRectangle& client = e.GetClientRect();
    EXPECT_GT(plot.left - client.left, YGraphEditor::LeastLabelMargin) << "the margin grew";
    // The columns of a margin that hold ink within the plot's rows.
    const auto inkColumns = [&](int32_t fromX, int32_t toX)
    {
        std::vector<int32_t> columns;
        for (int32_t x = fromX; x <= toX; ++x)
            for (int32_t y = plot.top; y <= plot.bottom; ++y)
                if (!IsBackground(YPoint{x, y}))
                {
                    columns.push_back(x);
                    break;
                }
        return columns;
    };
    const std::vector<int32_t> left = inkColumns(client.left, plot.left - 1);
    ASSERT_FALSE(left.empty());
    EXPECT_GT(left.front(), client.left) << "not cut at the control's edge";
    EXPECT_LT(left.back(), plot.left - 2) << "clear of the axis line";
    const std::vector<int32_t> right = inkColumns(plot.right + 1, client.right);
    ASSERT_FALSE(right.empty());
    EXPECT_GT(right.front(), plot.right + 2) << "clear of the plot";
    EXPECT_LT(right.back(), client.right) << "not cut at the control's edge";
    e.leftRenderer = e.rightRenderer = nullptr;
    graphStyle.shown = nullptr;
}

// A zoomed x axis: a label of a value near an end of the visible window, centred on it, would
// reach past the plot and be cut at its edge. It is drawn whole, moved in, unless that brings
// it nearer than the labels' gap to its neighbour; a label of a value outside the window is
// not drawn at all. The fake font draws each character as a block of 3 lit columns in 5, so a
// cut label shows as a narrower block or as fewer blocks than it has characters.
TEST_F(GraphEditorPaintTest, ZoomedXAxisLabelsNearThePlotsEndsAreDrawnWhole)
{
    // The window the key 3 shows (0.75 squared about the middle), and the position of a value
    // that stands the fraction v of it from the left.
    const double x0 = 0.21875, x1 = 0.78125;
    const auto at = [&](double v) { return x0 + v * (x1 - x0); };
    const struct
    {
        const char* name;
        bool zoom;
        std::vector<std::pair<const char*, double>> labels;
        // The labels drawn, as the widths of their lit column runs.
        std::vector<std::string> shown;
        // Whether the first and the last label touch the plot's ends.
        bool atTheEnds;
    } cases[] = {
        {"values just inside both ends",
         true,
         {{"2222", at(0.01)}, {"333", 0.5}, {"44444", at(0.99)}},
         {"3 3 3 3", "3 3 3", "3 3 3 3 3"},
         true},
        {"values just outside both ends",
         true,
         {{"111111", at(-0.01)}, {"333", 0.5}, {"5555555", at(1.01)}},
         {"3 3 3"},
         false},
        {"moved in too near its neighbour",
         true,
         {{"2222", at(0.01)}, {"33", at(0.0725)}, {"333", 0.5}},
         {"3 3", "3 3 3"},
         false},
        {"not zoomed, labels at the ends",
         false,
         {{"11", 0.0}, {"333", 0.5}, {"4444", 1.0}},
         {"3 3", "3 3 3", "3 3 3 3"},
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        YGraphEditor& e = MakePlot(401, 90, YGraphEditor::XZoom | YGraphEditor::BottomLabels);
        YAxisRendererList labels;
        for (const auto& [text, position] : c.labels)
            labels.AddLabel(YString::FromAnsi(text), position);
        e.bottomRenderer = &labels;
        e.Invalidate();
        if (c.zoom)
        {
            Char('3');
            ExpectWindow(x0, x1, 0, 1);
        }
        Shoot();
        const YRectangle plot = e.GetPlotArea();
        const YRectangle& client = e.GetClientRect();
        // The columns below the plot that hold ink, as runs; runs fewer than 3 columns apart
        // belong to one label.
        std::vector<std::string> shown;
        int32_t first = -1, last = -1, run = 0, blank = 0;
        for (int32_t x = client.left; x <= client.right + 1; ++x)
        {
            bool lit = false;
            for (int32_t y = plot.bottom + 1; x <= client.right && y <= client.bottom; ++y)
                lit = lit || !IsBackground(YPoint{x, y});
            if (lit)
            {
                EXPECT_GE(x, plot.left);
                EXPECT_LE(x, plot.right);
                if (run == 0 && (shown.empty() || blank > 2))
                    shown.emplace_back();
                else if (run == 0)
                    shown.back() += " ";
                first = first < 0 ? x : first;
                last = x;
                ++run;
                blank = 0;
                continue;
            }
            if (run > 0)
                shown.back() += std::to_string(run);
            run = 0;
            ++blank;
        }
        EXPECT_EQ(shown, c.shown);
        if (c.atTheEnds)
        {
            // Each character's block stands 1 column into its cell of 5.
            EXPECT_EQ(first, plot.left + 1);
            EXPECT_EQ(last, plot.right - 1);
        }
        e.bottomRenderer = nullptr;
    }

    // The frequency axis in a readable font, zoomed and scrolled to each end as a user does.
    ShowReadableLabels();
    YGraphEditor& e = Make(YSize{560, 200});
    const double low = std::log10(20.0), high = std::log10(20000.0);
    YAxisRendererFrequencyLog frequencies(low, high);
    e.bottomRenderer = &frequencies;
    e.xRange[0] = low;
    e.xRange[1] = high;
    Char('3');
    for (const auto& [key, file] : {std::pair{ywin::VK_LEFT, "graph-editor-zoomed-axis-low.png"},
                                    std::pair{ywin::VK_RIGHT, "graph-editor-zoomed-axis-high.png"}})
    {
        Key(key);
        Key(key);
        Shoot();
        EXPECT_GT(e.GetVisibleWindow()[1] - e.GetVisibleWindow()[0], 0.5);
        EXPECT_TRUE(e.GetVisibleWindow()[0] > 0.0 && e.GetVisibleWindow()[1] < 1.0);
        WriteArtefact(shot, file);
        Key(key == ywin::VK_LEFT ? ywin::VK_RIGHT : ywin::VK_LEFT);
        Key(key == ywin::VK_LEFT ? ywin::VK_RIGHT : ywin::VK_LEFT);
    }
    e.bottomRenderer = nullptr;
    graphStyle.shown = nullptr;
}

TEST_F(GraphEditorPaintTest, AGraphsInfoTextSuppressesTheReadout)
{
    static int32_t readouts = 0;
    YGraphEditor& e = MakePlot(200, 120);
    e.SetOption(YGraphEditor::LiveReadout, true);
    e.SetPointToText(
        [](YString& text, YGraphEditor&, const YPointF&)
        {
            ++readouts;
            text = "x";
        });
    RecordingGraph graph(log, "g");
    bool tell = true;
    graph.onPaint = [&](YDrawer&)
    {
        if (tell)
            e.SetInfoText("told", YColor::FromRGBA(255, 0, 0, 255));
    };
    e.AddGraph(&graph, false);
    MoveTo(YPoint{e.GetPlotArea().left + 50, e.GetPlotArea().top + 50});
    readouts = 0;
    e.Invalidate();
    Shoot();
    EXPECT_EQ(readouts, 0);
    EXPECT_EQ(Ascii(e.GetInfoText()), "told");
    tell = false;
    e.Invalidate();
    Shoot();
    EXPECT_GT(readouts, 0);
    // Outside the plot there is no read-out.
    MoveTo(YPoint{0, 0});
    readouts = 0;
    e.Invalidate();
    Shoot();
    EXPECT_EQ(readouts, 0);
}

TEST_F(GraphEditorPaintTest, TheZoomRectangleIsTheSameForBothDragDirections)
{
    YGraphEditor& e = MakePlot(300, 150);
    const YRectangle plot = e.GetPlotArea();
    const YPoint a{plot.left + 40, plot.top + 30}, b{plot.left + 160, plot.top + 110};
    Drag(a, b, false, false);
    Shoot();
    YBitmap forward;
    forward.Create(YSize{620, 360}, false);
    LiveTest::Shot(window, forward);
    // The outline is the near-black of the number 7; inside, orange at about 50/256.
    for (const YPoint corner : {a, b})
    {
        EXPECT_EQ(At(corner).red, 0);
        EXPECT_EQ(At(corner).green, 0);
        EXPECT_NEAR(At(corner).blue, 7, 1);
    }
    const YColor inside = At(YPoint{a.x + 3, a.y + 47});
    EXPECT_NEAR(inside.red, 255 * 50 / 255, 2);
    backend->ButtonUp(ywin::Button::Left);
    Settle();
    Hold(ywin::VK_MENU, false);
    Char('1');
    Drag(b, a, false, false);
    Shoot();
    for (int32_t y = plot.top; y <= plot.bottom; ++y)
        for (int32_t x = plot.left; x <= plot.right; ++x)
            ASSERT_EQ(PixelAt(shot, YPoint{x, y}), PixelAt(forward, YPoint{x, y})) << x << "," << y;
    backend->ButtonUp(ywin::Button::Left);
    Settle();
    Hold(ywin::VK_MENU, false);
}

TEST_F(GraphEditorPaintTest, OverlayGraphsPaintInEditorCoordinatesAndLetInputThrough)
{
    YGraphEditor& e = MakePlot(200, 120);
    RecordingGraph overlay(log, "overlay");
    overlay.SetFlag(YGraph::OverlayFlag, true);
    overlay.takesPresses = true;
    const YPoint dot{e.GetPlotArea().left + 33, e.GetPlotArea().top + 44};
    overlay.onPaint = [&](YDrawer& drawer)
    {
        drawer.FillRectangle(YRectangle{dot.x, dot.y, dot.x, dot.y},
                             YColor::FromRGBA(0, 255, 0, 255), YColorOp::Copy);
    };
    e.AddGraph(&overlay, false);
    e.Invalidate();
    Shoot();
    EXPECT_EQ(At(dot), YColor::FromRGBA(0, 255, 0, 255));
    EXPECT_FALSE(At(YPoint{dot.x + 1, dot.y}) == YColor::FromRGBA(0, 255, 0, 255));
    log.clear();
    backend->Advance(1000);
    MoveTo(dot);
    backend->ButtonDown(ywin::Button::Left);
    backend->ButtonUp(ywin::Button::Left);
    Settle();
    EXPECT_NE(std::find(log.begin(), log.end(), "press overlay"), log.end());
}

TEST_F(GraphEditorPaintTest, ACollapsedPlotIgnoresGesturesAndTheWheel)
{
    YGraphEditor& e = MakePlot(1, 1);
    RecordingGraph graph(log, "g");
    e.AddGraph(&graph, true);
    EXPECT_TRUE(graph.mapping.IsEmpty());
    const YRectangle plot = e.GetPlotArea();
    Wheel(YPoint{plot.left, plot.top}, 120);
    Drag(YPoint{plot.left, plot.top}, YPoint{plot.left + 20, plot.top + 20});
    ExpectWindow(0, 1, 0, 1);
    for (double v : {e.GetVisibleWindow()[0], e.GetVisibleWindow()[3], graph.mapping.xStep})
        EXPECT_FALSE(std::isnan(v));
    Shoot();
}

TEST_F(GraphEditorPaintTest, AxisSetPictures)
{
    ShowReadableLabels();
    YGraphEditor& e = Make(YSize{560, 300});
    const double low = std::log10(20.0), high = std::log10(20000.0);
    YAxisRendererFrequencyLog frequencies(low, high);
    YAxisRendererVolumedBValues decibels;
    decibels.SetRange(-24, 24, 6, true);
    e.bottomRenderer = &frequencies;
    e.leftRenderer = &decibels;
    e.xRange[0] = low;
    e.xRange[1] = high;
    e.yRange[0] = -24;
    e.yRange[1] = 24;
    e.SetOption(YGraphEditor::LiveReadout, true);
    e.Invalidate();
    const YRectangle plot = e.GetPlotArea();
    Drag(YPoint{plot.left + 120, plot.top + 40}, YPoint{plot.left + 300, plot.top + 160}, false,
         false);
    Shoot();
    // The grid positions of the frequency axis hold the inner labels and the further values.
    EXPECT_NE(
        std::find_if(e.xGridPositions.begin(), e.xGridPositions.end(),
                     [&](double p)
                     { return std::fabs(p - (std::log10(1000.0) - low) / (high - low)) < 1e-12; }),
        e.xGridPositions.end());
    WriteArtefact(shot, "graph-editor-axis-set.png");
    backend->ButtonUp(ywin::Button::Left);
    Settle();
    Hold(ywin::VK_MENU, false);
    // Zoomed in far: the plain labels, with two static axes beside the editor.
    Char('0');
    // The vertical axis wide enough for "-12 dB" whole in the readable font, in a window
    // widened to hold it.
    window.SetSize(YSize{660, window.GetSize().height});
    YStaticAxis vertical(&window, "dB", &decibels);
    vertical.SetPosition(YPoint{572, 10});
    vertical.StoreSize(YSize{60, 280});
    YStaticAxis horizontal(&window, "Hz", &frequencies);
    horizontal.SetPosition(YPoint{10, 318});
    horizontal.StoreSize(YSize{560, 20});
    window.UpdateDisplay();
    LiveTest::ExpectShownWhole(window);
    Shoot();
    EXPECT_TRUE(e.xGridPositions.empty());
    WriteArtefact(shot, "graph-editor-zoomed-static-axes.png");
    e.bottomRenderer = e.leftRenderer = nullptr;
    graphStyle.shown = nullptr;
}
} // namespace
