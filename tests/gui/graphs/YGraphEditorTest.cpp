#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gui/graphs/YGraphEditor.h"
#include "platform/YWinConstants.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/FontTestSupport.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/LiveWindowSupport.h"

namespace
{
const YColor Background = YColor::FromRGBA(0, 0, 64, 255);

// Every control is a navy area; colour 1 (the editor's state colour) is white, colour 7
// the zoom rectangle's orange; font 3 is the fake font (5 pixels a character).
class GraphStyle : public FlatStyle
{
public:
    using YStyle::GetColor;
    using YStyle::GetFont;
    YFont* GetFont(int32_t, YControl*, YDrawState) override { return &font; }
    YColor GetColor(int32_t id, YControl*, YDrawState) override
    {
        if (id == 7)
            return YColor::FromRGBA(255, 128, 0, 255);
        return YColor::FromRGBA(255, 255, 255, 255);
    }
    void DrawControl(YControl* control, YDrawer& drawer) override
    {
        if (control->GetControlType() == YControlTypeNoBackground)
            return;
        const YSize size = control->GetCurrentSize();
        drawer.FillRectangle(YRectangle{0, 0, size.width - 1, size.height - 1}, Background,
                             YColorOp::Copy);
    }
    FakeFont font;
};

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

class GraphEditorTest : public LiveTest
{
protected:
    GraphEditorTest() : window(&graphStyle, YSize{620, 360}) {}
    ~GraphEditorTest() override { delete editor; }

    YGraphEditor& Make(YSize size, uint32_t options = ~0u)
    {
        delete editor;
        editor = new YGraphEditor(&window, "Editor");
        if (options != ~0u)
            editor->SetOptions(options);
        editor->SetPosition(YPoint{10, 10});
        editor->StoreSize(size);
        if (!opened)
        {
            window.Open(YPoint{100, 100});
            opened = true;
        }
        window.UpdateDisplay();
        Settle();
        return *editor;
    }
    YPoint Screen(YPoint inEditor) const
    {
        const YPoint origin = editor->GetOrigin();
        return YPoint{100 + origin.x + inEditor.x, 100 + origin.y + inEditor.y};
    }
    void Hold(uint32_t key, bool down) { backend->SetKeyState(key, down); }
    void MoveTo(YPoint p)
    {
        backend->MouseMove(Screen(p));
        Settle();
    }
    void Drag(YPoint from, YPoint to, bool ctrl = false, bool release = true)
    {
        backend->Advance(1000);
        Hold(ywin::VK_MENU, true);
        Hold(ywin::VK_CONTROL, ctrl);
        MoveTo(from);
        backend->ButtonDown(ywin::Button::Left);
        Settle();
        MoveTo(YPoint{(from.x + to.x) / 2, (from.y + to.y) / 2});
        MoveTo(to);
        if (release)
        {
            backend->ButtonUp(ywin::Button::Left);
            Settle();
            Hold(ywin::VK_MENU, false);
            Hold(ywin::VK_CONTROL, false);
        }
    }
    void Wheel(YPoint p, int32_t delta)
    {
        MoveTo(p);
        backend->Wheel(delta);
        Settle();
    }
    void Key(uint32_t key)
    {
        backend->KeyDown(key);
        backend->KeyUp(key);
        Settle();
    }
    void Char(char16_t c)
    {
        backend->Char(c);
        Settle();
    }
    // The window value under a point, by the plain formula of the plot.
    YPointF ValueAt(YPoint p) const
    {
        const YRectangle& r = editor->GetPlotArea();
        const double* w = editor->GetVisibleWindow();
        return YPointF{w[0] + (w[1] - w[0]) * double(p.x - r.left) / (r.right - r.left),
                       w[2] + (w[3] - w[2]) * double(r.bottom - p.y) / (r.bottom - r.top)};
    }
    void ExpectWindow(double x0, double x1, double y0, double y1, double tolerance = 1e-9)
    {
        const double* w = editor->GetVisibleWindow();
        EXPECT_NEAR(w[0], x0, tolerance);
        EXPECT_NEAR(w[1], x1, tolerance);
        EXPECT_NEAR(w[2], y0, tolerance);
        EXPECT_NEAR(w[3], y1, tolerance);
    }
    // The editor's pixel (editor coordinates) on the screen.
    YColor PixelAt(const YBitmap& shot, YPoint p) const
    {
        const YPoint origin = editor->GetOrigin();
        return shot.GetColor(origin.x + p.x, origin.y + p.y);
    }

    GraphStyle graphStyle;
    LiveWindow window;
    YGraphEditor* editor = nullptr;
    bool opened = false;
    std::vector<std::string> log;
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

TEST_F(GraphEditorTest, TheWheelZoomsOneStepPerEventAndKeysStepAndSetTheZoom)
{
    YGraphEditor& e = Make(YSize{300, 200});
    const YRectangle plot = e.GetPlotArea();
    const YPoint centre{(plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2};
    Wheel(centre, 120);
    Wheel(centre, 360);
    EXPECT_NEAR(e.zoomX.GetSize(), 0.64, 1e-12);
    EXPECT_NEAR(e.zoomY.GetSize(), 0.64, 1e-12);
    Wheel(centre, -240);
    EXPECT_NEAR(e.zoomX.GetSize(), 0.8, 1e-12);
    // The point under the mouse keeps its place.
    const double* w = e.GetVisibleWindow();
    const double under = double(centre.x - plot.left) / (plot.right - plot.left);
    EXPECT_NEAR(w[0] + (w[1] - w[0]) * under, under, 1e-9);

    Char('5'); // 0.75^4 about the centre
    const double size = std::pow(0.75, 4);
    const double x0 = w[0], y0 = w[2];
    Key(ywin::VK_RIGHT);
    EXPECT_NEAR(e.GetVisibleWindow()[0], x0 + 0.15 * size, 1e-12);
    Key(ywin::VK_LEFT);
    EXPECT_NEAR(e.GetVisibleWindow()[0], x0, 1e-12);
    Key(ywin::VK_DOWN); // the y zoomer runs downward: the window moves down the axis
    EXPECT_NEAR(e.GetVisibleWindow()[2], y0 - 0.15 * size, 1e-12);
    Key(ywin::VK_UP);
    EXPECT_NEAR(e.GetVisibleWindow()[2], y0, 1e-12);

    Char('0');
    EXPECT_NEAR(e.zoomX.GetSize(), std::pow(0.75, 9), 1e-12);
    EXPECT_NEAR(e.zoomX.GetSize(), 0.0751, 1e-4);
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
    const uint32_t options = YGraphEditor::XZoom | YGraphEditor::YZoom | YGraphEditor::LeftLabels;
    const int32_t frame = 546 - Make(YSize{546, 200}, options).GetClientRect().Width();
    YGraphEditor& e = Make(YSize{546 + frame, 200}, options);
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
} // namespace
