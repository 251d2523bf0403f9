#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/gui/shapes/EnvelopeGraphFixture.h"

// The envelope graph driven by the mouse and keys at the ends of what it allows: points
// dragged past the plot's edges and over their neighbours, the point count at its bounds,
// every point deleted, ranges of no width and of nearly the whole double range. Whatever the
// user does, the envelope the effect reads keeps finite points inside its ranges, in order.
class EnvelopeGraphEndsTest : public EnvelopeGraphTest
{
protected:
    // Every point finite, inside the ranges, x never decreasing.
    void ExpectSound(const char* when)
    {
        SCOPED_TRACE(when);
        const YEnvelope& e = Envelope();
        for (int32_t i = 0; i < e.Points.Count(); ++i)
        {
            const YEnvelope::Point& p = *e.Points[i];
            EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y)) << "point " << i;
            EXPECT_TRUE(p.X >= e.MinX && p.X <= e.MaxX) << "point " << i << " x " << p.X;
            EXPECT_TRUE(p.Y >= e.MinY && p.Y <= e.MaxY) << "point " << i << " y " << p.Y;
            if (i > 0)
            {
                EXPECT_LE(e.Points[i - 1]->X, p.X) << "point " << i;
            }
        }
    }
    std::string Events()
    {
        SettleAndDispatch();
        return changes.Take();
    }
    void Redraw()
    {
        editor->Invalidate();
        Shoot();
        Events();
    }
    void CtrlKey(uint32_t key)
    {
        Hold(ywin::VK_CONTROL, true);
        Key(key);
        Hold(ywin::VK_CONTROL, false);
    }
    // The drawn curve crosses the plot's middle column somewhere.
    bool MiddleColumnLit()
    {
        const YRectangle& plot = editor->GetPlotArea();
        const int32_t column = (plot.left + plot.right) / 2;
        for (int32_t row = plot.top; row <= plot.bottom; ++row)
            if (IsLit(YPoint{column, row}))
                return true;
        return false;
    }
};

TEST_F(EnvelopeGraphEndsTest, PointsDraggedPastTheEdgesStopAtTheRangeAndBesideTheirNeighbours)
{
    // Targets far outside the plot, some beyond the window itself: the mouse keeps the drag.
    struct Case
    {
        const char* what;
        int32_t dragged;
        XY to;
        XY expected; // of the dragged point, which keeps its index
        uint8_t selected = 0; // flags of points 1 and 2: selected ones move together
        uint8_t first = 0; // flags of point 0
        bool pointAfter = false; // a free point at x 0.9 follows the three
        std::vector<double> xs = {}; // every point's x after the release, where it matters
        const char* png = nullptr; // the plot after the release
    };
    constexpr uint8_t Sel = YEnvelope::Selected;
    const Case cases[] = {
        {"the first point up and left past the corner", 0, {-0.2, 1.3}, {0.0, 1.0}},
        {"the last point down and right past the corner", 2, {1.6, -0.4}, {1.0, 0.0}},
        {"the middle point right past the last one and the edge", 1, {1.3, 0.5}, {0.8, 0.5}},
        {"the middle point left past the first one and the edge", 1, {-0.3, 1.2}, {0.0, 1.0}},
        {"the middle point straight down below the plot", 1, {0.5, -0.5}, {0.5, 0.0}},
        // The group keeps its spacing: it stops when its leftmost point meets the left edge,
        // its rightmost the right edge or the point after it.
        {"two selected points left past the first one and the edge", 2, {-0.5, 0.5}, {0.3, 0.5},
         Sel},
        {"two selected points right past the edge", 1, {1.5, 0.5}, {0.7, 0.5}, Sel, 0, false,
         {0.2, 0.7, 1.0}},
        {"two selected points right, the last one dragged past the edge", 2, {1.5, 0.7},
         {1.0, 0.7}, Sel, 0, false, {0.2, 0.7, 1.0}},
        {"three selected points right past the edge", 1, {1.5, 0.5}, {0.7, 0.5}, Sel, Sel, false,
         {0.4, 0.7, 1.0}, "envelope-selected-points-dragged-to-the-right-edge.png"},
        {"two selected points right past the free point after them", 1, {1.5, 0.5},
         {0.6 - 1e-10, 0.5}, Sel, 0, true, {0.2, 0.6 - 1e-10, 0.9 - 1e-10, 0.9}},
        {"the middle point right past the free point after the last", 1, {1.5, 0.5},
         {0.8 - 1e-10, 0.5}, 0, 0, true, {0.2, 0.8 - 1e-10, 0.8, 0.9}},
    };
    Show();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.pointAfter)
            SetPoints({{.x = 0.2, .y = 0.3, .flags = c.first},
                       {.x = 0.5, .y = 0.5, .flags = c.selected},
                       {.x = 0.8, .y = 0.7, .flags = c.selected},
                       {.x = 0.9, .y = 0.9}});
        else
            SetPoints({{.x = 0.2, .y = 0.3, .flags = c.first},
                       {.x = 0.5, .y = 0.5, .flags = c.selected},
                       {.x = 0.8, .y = 0.7, .flags = c.selected}});
        const int32_t count = Envelope().Points.Count();
        Redraw();
        const XY from{Envelope().Points[c.dragged]->X, Envelope().Points[c.dragged]->Y};
        Press(Pix(from.x, from.y));
        ASSERT_EQ(graph.dragMode, c.selected != 0 ? YEnvelopeGraph::DragSelection
                                                   : YEnvelopeGraph::DragPoint);
        // Through the edge in steps, as a hand moves.
        for (int32_t k = 1; k <= 4; ++k)
            MoveTo(Pix(from.x + (c.to.x - from.x) * k / 4, from.y + (c.to.y - from.y) * k / 4));
        ExpectSound("while held outside");
        Release();
        EXPECT_NE(Events(), "");
        ASSERT_EQ(Envelope().Points.Count(), count) << "no point is lost";
        EXPECT_NEAR(Envelope().Points[c.dragged]->X, c.expected.x, 1e-9);
        EXPECT_NEAR(Envelope().Points[c.dragged]->Y, c.expected.y, 1e-9);
        ExpectSound("after the release");
        for (size_t i = 0; i < c.xs.size(); ++i)
            EXPECT_NEAR(Envelope().Points[int32_t(i)]->X, c.xs[i], 2e-11) << "point " << i;
        if (c.png != nullptr)
        {
            // Every selected point drawn in green where it stands, the last on the right edge.
            Shoot();
            for (const YEnvelope::Point* p : Envelope().Points)
                EXPECT_GE(At(Offset(Pix(p->X, p->Y), 0, -2)).green, 250) << p->X;
            WriteArtefact(shot, c.png);
        }
        if (c.dragged == 1 && c.to.x < 0)
        {
            // Both points at the left edge, the curve rising from them to the last one.
            Shoot();
            EXPECT_TRUE(IsLit(Pix(0.0, 1.0)));
            WriteArtefact(shot, "envelope-point-dragged-past-its-neighbour-to-the-edge.png");
        }
        // Back inside, the same point follows the pointer again.
        Press(Pix(Envelope().Points[c.dragged]->X, Envelope().Points[c.dragged]->Y));
        ASSERT_EQ(graph.dragIndex, c.dragged);
        MoveTo(Pix(c.dragged == 1 ? 0.5 : Envelope().Points[c.dragged]->X, 0.25));
        Release();
        EXPECT_NEAR(Envelope().Points[c.dragged]->Y, 0.25, 1e-9);
        ExpectSound("dragged back");
    }
}

TEST_F(EnvelopeGraphEndsTest, AddingAtTheSameXAndAtTheMostPointsAllowed)
{
    struct Case
    {
        const char* what;
        int32_t maxPoints;
        bool draw; // Ctrl held: freehand drawing instead of a double click
        XY at;
        int32_t count;
    };
    // The points are at x 0.25, 0.5 and 0.75; 0.5 at y 0.9 misses the middle point.
    const Case cases[] = {
        {"a double click at a point's x adds one beside it", 10, false, {0.5, 0.9}, 4},
        {"one below the most points the double click adds the last", 4, false, {0.6, 0.9}, 4},
        {"at the most points the double click adds nothing", 3, false, {0.6, 0.9}, 3},
        {"at the most points drawing adds nothing", 3, true, {0.6, 0.9}, 3},
        {"one below the most points drawing adds the last", 4, true, {0.6, 0.9}, 4},
    };
    Show();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetPoints({{.x = 0.25, .y = 0.2}, {.x = 0.5, .y = 0.4}, {.x = 0.75, .y = 0.6}});
        graph.maxPoints = c.maxPoints;
        Redraw();
        if (c.draw)
        {
            Modifiers(false, true);
            Press(Pix(c.at.x, c.at.y));
            Release();
            Modifiers(false, false);
        }
        else
        {
            DoubleClick(Pix(c.at.x, c.at.y));
            // A move before the release drags the added point, or nothing when none came.
            MoveTo(Pix(c.at.x, 0.95));
            Release();
        }
        Events();
        ASSERT_EQ(Envelope().Points.Count(), c.count);
        ExpectSound("after the add");
        // The three points that were there stay where they were, but for the hair's breadth
        // that parts two points at one x.
        int32_t kept = 0;
        for (const YEnvelope::Point* p : Envelope().Points)
            for (const XY was : {XY{0.25, 0.2}, XY{0.5, 0.4}, XY{0.75, 0.6}})
                kept += std::fabs(p->X - was.x) < 1e-9 && p->Y == was.y;
        EXPECT_EQ(kept, 3);
        // A refused add leaves no drag behind: the next moves move nothing.
        MoveTo(Pix(0.1, 0.1));
        MoveTo(Pix(0.9, 0.1));
        Events();
        EXPECT_EQ(Envelope().Points.Count(), c.count);
        EXPECT_FALSE(graph.HasFlag(YEnvelopeGraph::Dragging));
        if (c.count == 4 && !c.draw)
        {
            // The added point holds its own x, after any point at the same x.
            constexpr int32_t added = 2;
            EXPECT_GT(Envelope().Points[added]->X, Envelope().Points[added - 1]->X);
            EXPECT_NEAR(Envelope().Points[added]->X, c.at.x, 1e-9);
            EXPECT_NEAR(Envelope().Points[added]->Y, 0.95, 1e-9);
        }
    }
    graph.maxPoints = 2147483647;
}

TEST_F(EnvelopeGraphEndsTest, EveryPointDeletedThenTheKeysAndTheMouseOnTheEmptyGraph)
{
    SetPoints({{.x = 0.0, .y = 0.2}, {.x = 0.4, .y = 0.9}, {.x = 1.0, .y = 0.5}});
    Show();
    graph.minPoints = 0;
    // Ctrl+A and Delete, as typed, take every point.
    CtrlKey('A');
    EXPECT_EQ(Envelope().CountSelected(), 3);
    Key(ywin::VK_DELETE);
    EXPECT_EQ(Events(), "12");
    EXPECT_EQ(Envelope().Points.Count(), 0);
    Shoot();
    EXPECT_FALSE(MiddleColumnLit()) << "an empty envelope draws no curve";

    // The keys again on nothing: nothing to select, nothing to delete, no change.
    CtrlKey('A');
    Key(ywin::VK_DELETE);
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(Envelope().Points.Count(), 0);
    // A press, a rectangle and a release on the empty plot change no point (the press
    // still signals, as every press does).
    Press(Pix(0.2, 0.8));
    MoveTo(Pix(0.7, 0.3));
    Release();
    Events();
    EXPECT_EQ(Envelope().Points.Count(), 0);
    // A double click on the empty plot adds the first point, with the defaults, and drags
    // it; past the top right corner it stops there.
    DoubleClick(Pix(0.5, 0.5));
    ASSERT_EQ(Envelope().Points.Count(), 1);
    EXPECT_EQ(Envelope().Points[0]->Type, YEnvelope::Mode2);
    MoveTo(Pix(1.4, 1.4));
    Release();
    EXPECT_NE(Events(), "");
    ExpectPoints({{1.0, 1.0}});
    // Drawing with Ctrl held adds beside it; the curve shows again.
    Modifiers(false, true);
    Press(Pix(0.1, 0.3));
    MoveTo(Pix(0.3, 0.3));
    Release();
    Modifiers(false, false);
    Events();
    EXPECT_GE(Envelope().Points.Count(), 2);
    ExpectSound("after drawing");
    Shoot();
    EXPECT_TRUE(MiddleColumnLit());
    WriteArtefact(shot, "envelope-refilled-after-emptying.png");
}

TEST_F(EnvelopeGraphEndsTest, RangesOfNoWidthAndOfTheWholeDoubleRangeTakeEveryGesture)
{
    struct Case
    {
        const char* what;
        double minX, maxX, minY, maxY;
    };
    const Case cases[] = {
        {"no width", 0.5, 0.5, 0.0, 1.0},
        {"no height", 0.0, 1.0, 0.25, 0.25},
        {"nearly the whole double range", -1e308, 1e308, -1e308, 1e308},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Envelope().MinX = c.minX;
        Envelope().MaxX = c.maxX;
        Envelope().MinY = c.minY;
        Envelope().MaxY = c.maxY;
        const double mx = c.minX / 2 + c.maxX / 2, my = c.minY / 2 + c.maxY / 2;
        SetPoints({{.x = c.minX, .y = c.minY}, {.x = mx, .y = my}, {.x = c.maxX, .y = c.maxY}});
        Show();
        ExpectSound("shown");
        // Every gesture of the left button, then drawing, erasing and the keys.
        Press(Pix(0.5, 0.5));
        MoveTo(Pix(1.5, -0.5));
        MoveTo(Pix(-0.5, 1.5));
        Release();
        DoubleClick(Pix(0.3, 0.7));
        MoveTo(Pix(0.6, 0.2));
        Release();
        Modifiers(false, true);
        Press(Pix(0.2, 0.6));
        MoveTo(Pix(0.8, 0.4));
        Release();
        backend->ButtonDown(ywin::Button::Right);
        Settle();
        MoveTo(Pix(0.9, 0.4));
        backend->ButtonUp(ywin::Button::Right);
        Settle();
        Modifiers(false, false);
        Wheel(Pix(0.5, 0.5), 120);
        CtrlKey('A');
        Events();
        ExpectSound("after the gestures");
        for (const YEnvelope::Point* p : Envelope().Points)
            EXPECT_TRUE(std::isfinite(p->SmoothX1) && std::isfinite(p->SmoothX2) &&
                        std::isfinite(p->CurvatureX) && std::isfinite(p->CurvatureY));
        Shoot();
    }
    Envelope().MinX = Envelope().MinY = 0.0;
    Envelope().MaxX = Envelope().MaxY = 1.0;
}
