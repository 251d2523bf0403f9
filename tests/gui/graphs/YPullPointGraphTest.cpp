#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/YEventTarget.h"
#include "foundation/YStringConversion.h"
#include "gui/graphs/YPullPointGraph.h"
#include "tests/gui/graphs/GraphEditorFixture.h"

namespace
{
// A point of a graph's own list, with the fields the graph reads and a store of its own.
struct FreePoint
{
    static constexpr double DefaultWidth = 0.5;
    double x = 0.0;
    double y = 0.0;
    bool enabled = true;
    double q = DefaultWidth;
    int32_t type = 0;
    double dynamicGain = 0.0;
    int32_t order = 0;

    void ResetShape()
    {
        q = DefaultWidth;
        type = 0;
        order = 0;
    }
    YString GetQText() const { return YString::FromAnsi("width"); }
    YString GetDynamicGainText() const { return YString::FromAnsi("dynamic"); }
    void Store(YXMLItem& item, bool saving)
    {
        if (saving)
        {
            item.SetDoubleAttribute("x", x);
            item.SetDoubleAttribute("y", y);
            item.SetIntAttribute("type", type);
            return;
        }
        x = YStringConversion::ToDouble(item.GetAttribute("x", "0"));
        y = YStringConversion::ToDouble(item.GetAttribute("y", "0"));
        type = int32_t(YStringConversion::StringToInteger(item.GetAttribute("type", "0")));
    }
};

using FreeGraph = YPullPointGraph<YPullPointList<FreePoint>>;
constexpr int32_t Peak = 0, LowPass6 = 5, BandPass = 7;

class Recorder : public YEventTarget
{
public:
    void OnChange(const YOnItemParams<int>& p) { changes.push_back(p.item); }
    void OnRight(const YOnItemParams<int>& p) { rights.push_back(p.item); }
    std::vector<int> changes;
    std::vector<int> rights;
};

// A free list over a plot of 401 x 201 pixels with ranges 0..400 and 0..200: one value is
// one pixel, x to the right of the plot's left column, y up from its bottom row.
class YPullPointGraphTest : public GraphEditorPaintTest
{
protected:
    YPullPointGraphTest()
    {
        graphStyle.stateAlpha = 255;
        graph.SetRanges(0, 400, 0, 200);
        graph.changeEvent.AddHandler(&recorder, &Recorder::OnChange);
        graph.rightClickEvent.AddHandler(&recorder, &Recorder::OnRight);
    }
    FreePoint& Add(double x, double y, bool enabled = true, int32_t type = Peak, double q = 0.5)
    {
        FreePoint* p = new FreePoint();
        p->x = x;
        p->y = y;
        p->enabled = enabled;
        p->type = type;
        p->q = q;
        graph.GetPoints().Add(p);
        return *p;
    }
    YGraphEditor& Show(bool paint = true)
    {
        YGraphEditor& e = MakePlot(401, 201, 0);
        e.xLabelSpacing = e.yLabelSpacing = 100000;
        e.AddGraph(&graph, true);
        if (paint)
            Shoot();
        return e;
    }
    // The editor pixel of the values.
    YPoint Pix(double x, double y) const
    {
        const YRectangle& p = editor->GetPlotArea();
        return YPoint{p.left + int32_t(x), p.bottom - int32_t(y)};
    }
    static YPoint Below(YPoint p, int32_t rows) { return YPoint{p.x, p.y + rows}; }
    void Press(YPoint p, ywin::Button button = ywin::Button::Left)
    {
        MoveTo(p);
        backend->ButtonDown(button);
        Settle();
    }
    void Release(ywin::Button button = ywin::Button::Left)
    {
        backend->ButtonUp(button);
        Settle();
    }

    FreeGraph graph;
    Recorder recorder;
};

TEST_F(YPullPointGraphTest, HitTestsPickPointsAndHandlesByTheirRules)
{
    struct Case
    {
        const char* name;
        std::vector<FreePoint> points;
        bool dynamicShown;
        int32_t dx, dy; // from the first point's pixel
        int32_t point, width, dynamic;
        bool leftSide;
    };
    const auto P = [](double x, double y, bool enabled, int32_t type, double dynamicGain = 0)
    {
        FreePoint p;
        p.x = x;
        p.y = y;
        p.enabled = enabled;
        p.type = type;
        p.dynamicGain = dynamicGain;
        return p;
    };
    const Case cases[] = {
        {"disabled under enabled",
         {P(100, 100, false, Peak), P(100, 100, true, Peak)},
         false,
         0,
         0,
         1,
         1,
         -1,
         false},
        {"both disabled: the later",
         {P(100, 100, false, Peak), P(101, 100, false, Peak)},
         false,
         0,
         0,
         1,
         -1,
         -1,
         false},
        {"radius 5 reaches", {P(100, 100, true, Peak)}, false, 5, -5, 0, 0, -1, false},
        {"radius 5 ends", {P(100, 100, true, Peak)}, false, 6, 0, -1, 0, -1, false},
        {"40 right: width handle", {P(100, 100, true, Peak)}, false, 40, 0, -1, 0, -1, false},
        {"55 left: width handle", {P(100, 100, true, Peak)}, false, -55, 2, -1, 0, -1, true},
        {"56 right: nothing", {P(100, 100, true, Peak)}, false, 56, 0, -1, -1, -1, false},
        {"LowPass6 has no width", {P(100, 100, true, LowPass6)}, false, 40, 0, -1, -1, -1, false},
        {"disabled has no width", {P(100, 100, false, Peak)}, false, 40, 0, -1, -1, -1, false},
        {"type 9 has no width", {P(100, 100, true, 9)}, false, 40, 0, -1, -1, -1, false},
        {"type -1 has no width", {P(100, 100, true, -1)}, true, 40, 0, -1, -1, -1, false},
        {"dynamic hidden", {P(100, 100, true, Peak)}, false, 0, -30, -1, -1, -1, false},
        {"dynamic above", {P(100, 100, true, Peak)}, true, 2, -55, -1, -1, 0, true},
        {"dynamic below", {P(100, 100, true, Peak)}, true, -2, 55, -1, -1, 0, true},
        {"dynamic beyond", {P(100, 100, true, Peak)}, true, 0, 56, -1, -1, -1, false},
        {"band pass has no gain", {P(100, 100, true, BandPass)}, true, 0, -30, -1, -1, -1, false},
        {"type 12 has no gain", {P(100, 100, true, 12)}, true, 0, -30, -1, -1, -1, false},
    };
    YGraphEditor& e = Show();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        graph.GetPoints().Clear();
        for (const FreePoint& p : c.points)
            Add(p.x, p.y, p.enabled, p.type).dynamicGain = p.dynamicGain;
        graph.SetFlag(FreeGraph::DynamicShownFlag, c.dynamicShown);
        graph.SetFlag(FreeGraph::LeftSideFlag, false);
        const YPoint p = Pix(c.points[0].x, c.points[0].y);
        const int32_t mx = p.x + c.dx, my = p.y + c.dy;
        EXPECT_EQ(graph.HitTestPoint(e, mx, my), c.point);
        EXPECT_EQ(graph.HitTestWidthHandle(e, mx, my, true), c.width);
        if (c.width >= 0)
        {
            EXPECT_EQ(graph.HasFlag(FreeGraph::LeftSideFlag), c.leftSide);
        }
        EXPECT_EQ(graph.HitTestDynamicHandle(e, mx, my), c.dynamic);
        if (c.dynamic >= 0)
        {
            EXPECT_TRUE(graph.HasFlag(FreeGraph::LeftSideFlag));
        }
    }
}

TEST_F(YPullPointGraphTest, TheHitRadiusIsFiveUntilTheFirstPaintThenTheLastPaintedIcons)
{
    Add(100, 100);
    Add(300, 100);
    YGraphEditor& e = Show(false);
    EXPECT_EQ(graph.hitRadius, 5);
    const YPoint p = Pix(100, 100);
    EXPECT_EQ(graph.HitTestPoint(e, p.x + 5, p.y), 0);
    EXPECT_EQ(graph.HitTestPoint(e, p.x + 6, p.y), -1);

    // An 18-pixel icon for point 0 (painted last): radius 9, the icon centred on the point.
    YBitmap icon(YSize{18, 18});
    for (int32_t i = 0; i < 18 * 18; ++i)
        icon.GetPixels()[i] = YColor::FromRGBA(0, 255, 0, 255);
    YPullPointIcons[0] = &icon;
    editor->Invalidate();
    Shoot();
    YPullPointIcons[0] = nullptr;
    EXPECT_EQ(graph.hitRadius, 9);
    EXPECT_EQ(graph.HitTestPoint(e, p.x + 9, p.y - 9), 0);
    EXPECT_GE(At(YPoint{p.x - 9, p.y - 9}).green, 250);
    EXPECT_GE(At(YPoint{p.x + 8, p.y + 8}).green, 250);
    EXPECT_TRUE(IsBackground(YPoint{p.x, p.y + 9}));
    EXPECT_TRUE(IsBackground(YPoint{p.x, p.y - 10}));
}

TEST_F(YPullPointGraphTest, PressesDragPointsAndHandlesAndTheReleasePostsTheChange)
{
    int32_t active = -1;
    graph.activeIndex = &active;
    Add(100, 100, false);
    Add(100, 100, true);
    Show();
    // The enabled point of the two on one pixel is the one dragged.
    Press(Pix(100, 100));
    EXPECT_EQ(active, 1);
    MoveTo(Pix(150, 120));
    EXPECT_EQ(graph.GetPoint(1)->x, 150.0);
    EXPECT_EQ(graph.GetPoint(1)->y, 120.0);
    EXPECT_EQ(graph.GetPoint(0)->x, 100.0);
    Release();
    EXPECT_EQ(active, -1);
    EXPECT_EQ(recorder.changes, (std::vector<int>{1, 1}));

    // With changes collected, the drag posts nothing until the release, which posts once.
    recorder.changes.clear();
    graph.SetFlag(FreeGraph::ImmediateFlag, false);
    Press(Pix(150, 120));
    MoveTo(Pix(160, 120));
    MoveTo(Pix(170, 110));
    EXPECT_TRUE(recorder.changes.empty());
    Release();
    EXPECT_EQ(recorder.changes, (std::vector<int>{1}));
    EXPECT_EQ(graph.GetPoint(1)->x, 170.0);
    // A press on nothing is not handled and leaves the points.
    recorder.changes.clear();
    Press(Pix(300, 30));
    MoveTo(Pix(310, 40));
    Release();
    EXPECT_TRUE(recorder.changes.empty());
    EXPECT_EQ(graph.GetPoint(1)->x, 170.0);
}

TEST_F(YPullPointGraphTest, HandlesResetByRightReleaseAndDoubleClick)
{
    graph.SetFlag(FreeGraph::DynamicShownFlag, true);
    FreePoint& p = Add(200, 100, true, Peak, 0.9);
    FreePoint& unclamped = Add(100, 100, true, 11, 0.3);
    p.dynamicGain = 10.0;
    Show();
    const YPoint c = Pix(200, 100);
    // A right press and release on the dynamic handle, then on the width handle.
    Press(YPoint{c.x, c.y - 20}, ywin::Button::Right);
    Release(ywin::Button::Right);
    EXPECT_EQ(p.dynamicGain, 0.0);
    EXPECT_EQ(p.q, 0.9);
    Press(YPoint{c.x + 30, c.y}, ywin::Button::Right);
    Release(ywin::Button::Right);
    EXPECT_EQ(p.q, FreePoint::DefaultWidth);
    EXPECT_EQ(recorder.changes, (std::vector<int>{0, 0}));
    EXPECT_TRUE(recorder.rights.empty());
    // A double click on a handle resets it as well, and keeps the point enabled.
    p.q = 0.1;
    backend->Advance(1000);
    Press(YPoint{c.x - 30, c.y});
    Release();
    backend->ButtonDown(ywin::Button::Left);
    Settle();
    Release();
    EXPECT_EQ(p.q, FreePoint::DefaultWidth);
    EXPECT_TRUE(p.enabled);
    // A type beyond the known ones has no width: the wheel passes it by.
    Wheel(Pix(100, 100), 120);
    EXPECT_EQ(unclamped.q, 0.3);
}

TEST_F(YPullPointGraphTest, ClampingKeepsPointsInTheirRanges)
{
    FreePoint& p = Add(100, 100, true, Peak, 0.5);
    p.x = 1e9;
    p.y = std::nan("");
    p.q = -3;
    p.type = 40;
    graph.ClampPoints();
    EXPECT_EQ(p.x, 400.0);
    EXPECT_EQ(p.y, 0.0);
    EXPECT_EQ(p.q, 0.0);
    EXPECT_EQ(p.type, 8);
    p.type = -2;
    p.q = 7;
    graph.ClampPoints();
    EXPECT_EQ(p.type, 0);
    EXPECT_EQ(p.q, 1.0);
}

TEST_F(YPullPointGraphTest, PointsAreNumberedCirclesWithHandlesAtTheirWidths)
{
    Add(100, 150, true, Peak, 0.0);
    Add(300, 150, true, Peak, 1.0);
    Add(100, 50, true, LowPass6, 0.5);
    Add(300, 50, false, Peak, 0.5);
    YGraphEditor& e = Show();
    const YRectangle& plot = e.GetPlotArea();
    // Width 0: the handles' centres r + 10 = 15 pixels out; width 1: r + 50 = 55. The
    // handle is 3 pixels wide, the arm 3 rows high from the circle's edge.
    const auto columns = [&](double x, double y, int32_t row)
    {
        std::vector<int32_t> lit;
        const YPoint c = Pix(x, y);
        for (int32_t column : LitColumns(c.y + row))
            if (std::abs(column + plot.left - c.x) <= 60 && std::abs(column + plot.left - c.x) > 5)
                lit.push_back(column + plot.left - c.x);
        return lit;
    };
    // Three rows above the centre only the two handles show beside the circle.
    EXPECT_EQ(columns(100, 150, -3), (std::vector<int32_t>{-16, -15, -14, 14, 15, 16}));
    EXPECT_EQ(columns(300, 150, -3), (std::vector<int32_t>{-56, -55, -54, 54, 55, 56}));
    // No width handle on LowPass6, and a disabled point has none either.
    EXPECT_TRUE(columns(100, 50, -3).empty());
    EXPECT_TRUE(columns(300, 50, -3).empty());
    // Point colours: the band colours; a disabled point at about a fifth of the alpha.
    const YColor full = At(Below(Pix(300, 150), 4));
    const YColor faint = At(Below(Pix(300, 50), 4));
    const int32_t fullChange = std::abs(int32_t(full.blue) - Background.blue) +
                               std::abs(int32_t(full.red) - Background.red) +
                               std::abs(int32_t(full.green) - Background.green);
    const int32_t faintChange = std::abs(int32_t(faint.blue) - Background.blue) +
                                std::abs(int32_t(faint.red) - Background.red) +
                                std::abs(int32_t(faint.green) - Background.green);
    EXPECT_GT(fullChange, 0);
    EXPECT_NEAR(double(faintChange) / fullChange, 0.2, 0.08);
    // The circle has radius 5 and carries the number (the fake font lights its centre).
    EXPECT_TRUE(IsBackground(Below(Pix(100, 50), 6)));
    EXPECT_FALSE(IsBackground(Below(Pix(100, 50), 5)));
}

TEST_F(YPullPointGraphTest, DynamicHandlesSitByTheDynamicGain)
{
    struct Case
    {
        double gain;
        uint32_t directions;
        std::vector<int32_t> rows; // the handles' centre rows from the point's
    };
    const uint32_t both = FreeGraph::DynamicAboveFlag | FreeGraph::DynamicBelowFlag;
    const Case cases[] = {
        {0.0, both, {-15, 15}},
        {24.0, both, {-55}},
        {-24.0, both, {55}},
        {12.0, both, {-35}},
        {0.0, FreeGraph::DynamicAboveFlag, {-35}},
        {-24.0, FreeGraph::DynamicBelowFlag, {15}},
    };
    Add(200, 100, true, Peak);
    FreePoint& bandPass = Add(50, 100, true, BandPass);
    Show();
    const YPoint c = Pix(200, 100);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.gain);
        graph.GetPoint(0)->dynamicGain = test.gain;
        bandPass.dynamicGain = test.gain;
        graph.SetFlag(both, false);
        graph.SetFlag(FreeGraph::DynamicShownFlag | test.directions, true);
        editor->Invalidate();
        Shoot();
        // A handle is 7 columns wide; the arm 3.
        std::vector<int32_t> rows;
        for (int32_t row = -60; row <= 60; ++row)
            if ((row < -5 || row > 5) && !IsBackground(YPoint{c.x + 3, c.y + row}))
                rows.push_back(row);
        std::vector<int32_t> centres;
        for (size_t i = 0; i < rows.size(); ++i)
            if (i + 2 < rows.size() && rows[i + 2] == rows[i] + 2 &&
                (centres.empty() || rows[i] > centres.back() + 1))
                centres.push_back(rows[i] + 1);
        EXPECT_EQ(centres, test.rows);
        // The band pass, which has no gain, has no handle.
        const YPoint b = Pix(50, 100);
        for (int32_t row = -60; row <= 60; ++row)
        {
            if (row < -5 || row > 5)
            {
                EXPECT_TRUE(IsBackground(YPoint{b.x, b.y + row})) << row;
            }
        }
    }
}

TEST_F(YPullPointGraphTest, HelpListsTheThreeGestures)
{
    YXMLItem help("help");
    graph.GetHelpInfo(help);
    ASSERT_EQ(help.GetSubItemCount(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_TRUE(help.GetSubItem(i)->GetName() == YString::FromAnsi("controlitem"));
    EXPECT_TRUE(help.GetSubItem(1)->GetText() ==
                YString::FromAnsi("<control>Left mouse button double-click</control> enables or "
                                  "disables the point."));
    EXPECT_TRUE(help.GetSubItem(2)->GetText() ==
                YString::FromAnsi("<control>Mouse wheel</control> modifies a <i>point "
                                  "width</i>. Hold <control>Ctrl</control> for more accuracy."));
    EXPECT_GT(help.GetSubItem(0)->GetText().FindNoCase(
                  YString::FromAnsi("Hold <control>Alt</control> to keep Y coordinate and move "
                                    "just with X."),
                  0),
              0);
}

TEST_F(YPullPointGraphTest, AnOwnListIsReplacedByTheStoredPointsUpToEight)
{
    Add(10, 20);
    Add(30, 40, false, BandPass);
    YXMLItem state("state");
    EXPECT_TRUE(graph.StoreState(state));
    ASSERT_EQ(state.GetSubItemCount(), 2);
    for (int32_t i = 0; i < 10; ++i)
    {
        YXMLItem* point = state.AddSubItem("point");
        point->SetDoubleAttribute("x", 1000 + i);
    }
    graph.GetPoints().Clear();
    graph.RestoreState(state);
    ASSERT_EQ(graph.PointCount(), 8);
    EXPECT_EQ(graph.GetPoint(1)->x, 30.0);
    EXPECT_EQ(graph.GetPoint(1)->type, BandPass);
    // Restored points start enabled; the stored x beyond the range is clamped.
    EXPECT_TRUE(graph.GetPoint(1)->enabled);
    EXPECT_EQ(graph.GetPoint(2)->x, 400.0);
    YXMLItem one("state");
    one.AddSubItem("point")->SetDoubleAttribute("x", 5);
    graph.RestoreState(one);
    ASSERT_EQ(graph.PointCount(), 1);
    EXPECT_EQ(graph.GetPoint(0)->x, 5.0);
    // An own list posts nothing on restoring.
    Settle();
    EXPECT_TRUE(recorder.changes.empty());
}

// The text of a dragged point follows the pointer: beside it inside the plot, on its left
// once it would run past the plot's right edge, and held inside the plot when the pointer
// leaves the editor. Points that go while the drag runs take the text with them, and the
// rest of the drag changes nothing.
TEST_F(YPullPointGraphTest, TheDragTextStaysInThePlotAndGoesWithItsPoint)
{
    graph.textFunction = [](FreeGraph&, const FreePoint&)
    { return YString::FromAnsi("a text of the dragged point\nand a second line"); };
    Add(200, 100);
    YGraphEditor& e = Show();
    const YRectangle& plot = e.GetPlotArea();
    YBitmap before;
    LiveTest::Shot(window, before);
    // The bounds of the light outline drawn since the picture before, away from the point
    // and its number.
    const auto infoBox = [&](YPoint point)
    {
        YRectangle box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        const YSize size = e.GetCurrentSize();
        for (int32_t y = 0; y < size.height; ++y)
            for (int32_t x = 0; x < size.width; ++x)
            {
                const YColor c = At(YPoint{x, y});
                if (std::abs(x - point.x) <= 6 && std::abs(y - point.y) <= 6)
                    continue;
                if (std::min({c.red, c.green, c.blue}) < 150 || PixelAt(before, {x, y}) == c)
                    continue;
                box = YRectangle{std::min(box.left, x), std::min(box.top, y),
                                 std::max(box.right, x), std::max(box.bottom, y)};
            }
        return box;
    };
    struct Case
    {
        const char* name;
        YPoint to;
        // The box's right edge is the pointer's x (held to the plot) less 20; else its
        // left edge is the pointer's x plus 20.
        bool onTheLeft;
    };
    const Case cases[] = {
        {"middle", Pix(150, 100), false},
        {"near the right edge", Pix(390, 100), true},
        {"top right corner", Pix(400, 200), true},
        {"beyond the editor's right and bottom", YPoint{plot.right + 40, plot.bottom + 30}, true},
    };
    Press(Pix(200, 100));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MoveTo(c.to);
        Shoot();
        const FreePoint& p = *graph.GetPoint(0);
        const YRectangle box = infoBox(Pix(p.x, p.y));
        ASSERT_LE(box.left, box.right);
        EXPECT_GT(box.top, plot.top);
        EXPECT_LT(box.bottom, plot.bottom);
        if (c.onTheLeft)
        {
            EXPECT_EQ(box.right, std::min(c.to.x, plot.right) - 20);
        }
        else
        {
            EXPECT_EQ(box.left, c.to.x + 20);
        }
        EXPECT_GE(box.left, plot.left);
        if (c.to.x > plot.right)
            WriteArtefact(shot, "pull_point_drag_text_beyond_the_editor.png");
    }
    // The owner replaces the points by none while the drag runs.
    YXMLItem none("state");
    graph.RestoreState(none);
    ASSERT_EQ(graph.PointCount(), 0);
    e.Invalidate();
    Shoot();
    EXPECT_EQ(Ascii(e.GetInfoText()), "");
    recorder.changes.clear();
    MoveTo(Pix(100, 50));
    Release();
    Shoot();
    EXPECT_TRUE(recorder.changes.empty());
    EXPECT_EQ(Ascii(e.GetInfoText()), "");
    EXPECT_GT(infoBox(YPoint{-100, -100}).left, infoBox(YPoint{-100, -100}).right);
}

} // namespace
