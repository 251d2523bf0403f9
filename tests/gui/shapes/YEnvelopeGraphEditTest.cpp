#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/gui/shapes/EnvelopeGraphFixture.h"

namespace
{
constexpr uint8_t Sel = YEnvelope::Selected;
constexpr uint8_t Lck = YEnvelope::Locked;
constexpr uint8_t FX = YEnvelope::FixedX;
constexpr uint8_t FY = YEnvelope::FixedY;

// A lock that counts what it grants; held tells whether anyone holds it now.
class RecordingLock final : public YSynchronizer
{
public:
    uint32_t Acquire(uint32_t) override
    {
        if (refuse)
            return 1;
        ++acquired;
        ++depth;
        return 0;
    }
    void Release() override { --depth; }
    bool refuse = false;
    int32_t acquired = 0;
    int32_t depth = 0;
};
} // namespace

class EnvelopeGraphEditTest : public EnvelopeGraphTest
{
protected:
    std::string Events()
    {
        SettleAndDispatch();
        return changes.Take();
    }
    YControlEvent Event(uint32_t code, YPoint p, uint8_t modifiers = 0, uint32_t key = 0) const
    {
        YControlEvent event;
        event.code = code;
        event.x = editor->GetOrigin().x + p.x;
        event.y = editor->GetOrigin().y + p.y;
        event.modifiers = modifiers;
        event.key = key;
        return event;
    }
};

TEST_F(EnvelopeGraphEditTest, PressAndMoveDragAPointAndPostChanges)
{
    SetPoints({{.x = 0.0, .y = 0.0}, {.x = 0.5, .y = 0.5}, {.x = 1.0, .y = 1.0}});
    Show();
    MoveTo(Pix(0.5, 0.5));
    EXPECT_EQ(ShownCursor(), YEnvelopeGraph::CursorMove);
    Press(Pix(0.5, 0.5));
    EXPECT_EQ(Events(), "12"); // every left press of an immediate graph
    EXPECT_EQ(graph.dragMode, YEnvelopeGraph::DragPoint);
    MoveTo(Pix(0.6, 0.3));
    ExpectPoints({{0, 0}, {0.6, 0.3}, {1, 1}});
    EXPECT_EQ(Events(), "12");
    Release();
    EXPECT_FALSE(graph.HasFlag(YEnvelopeGraph::Dragging));

    // Collected changes wait for the release.
    graph.SetFlag(YEnvelopeGraph::NotifyImmediately, false);
    Press(Pix(0.6, 0.3));
    MoveTo(Pix(0.7, 0.4));
    MoveTo(Pix(0.7, 0.5));
    EXPECT_EQ(Events(), "");
    EXPECT_TRUE(graph.HasFlag(YEnvelopeGraph::ChangePending));
    Release();
    EXPECT_EQ(Events(), "12");
    ExpectPoints({{0, 0}, {0.7, 0.5}, {1, 1}});
}

TEST_F(EnvelopeGraphEditTest, PressesPickTheirDragModeByWhatIsHit)
{
    struct Case
    {
        const char* name;
        std::initializer_list<YTestPoint> points;
        XY at;
        int32_t dx;
        int32_t mode;
        int32_t cursor;
    };
    const Case cases[] = {
        {"a point",
         {{.x = 0.25, .y = 0.5}, {.x = 0.75, .y = 0.5}},
         {0.25, 0.5},
         0,
         YEnvelopeGraph::DragPoint,
         YEnvelopeGraph::CursorMove},
        {"a selected point among selected ones",
         {{.x = 0.25, .y = 0.5, .flags = Sel}, {.x = 0.75, .y = 0.5, .flags = Sel}},
         {0.25, 0.5},
         0,
         YEnvelopeGraph::DragSelection,
         YEnvelopeGraph::CursorMove},
        {"a point fixed both ways gives its smoothing, right of it",
         {{.x = 0.25, .y = 0.5, .flags = FX | FY}, {.x = 0.75, .y = 0.5}},
         {0.25, 0.5},
         3,
         YEnvelopeGraph::DragSmoothingRight,
         YEnvelopeGraph::CursorLeftRight},
        {"the left side of a controller",
         {{.x = 0.25, .y = 0.5}, {.x = 0.75, .y = 0.5}},
         {0.25, 0.5},
         -7,
         YEnvelopeGraph::DragSmoothingLeft,
         YEnvelopeGraph::CursorLeftRight},
        {"a circle on the curve",
         {{.x = 0.25, .y = 0.5}, {.x = 0.75, .y = 0.5}},
         {0.5, 0.5},
         0,
         YEnvelopeGraph::DragCurvature,
         YEnvelopeGraph::CursorLink},
        {"a line",
         {{.x = 0.25, .y = 0.5}, {.x = 0.75, .y = 0.5}},
         {0.375, 0.5},
         0,
         YEnvelopeGraph::DragLine,
         YEnvelopeGraph::CursorUpDown},
        {"a line with a locked end is empty space",
         {{.x = 0.25, .y = 0.5}, {.x = 0.75, .y = 0.5, .flags = Lck}},
         {0.375, 0.5},
         0,
         YEnvelopeGraph::DragRectangle,
         YEnvelopeGraph::CursorArrow},
        {"a locked point is empty space",
         {{.x = 0.25, .y = 0.5, .flags = Lck}, {.x = 0.75, .y = 0.2}},
         {0.25, 0.5},
         0,
         YEnvelopeGraph::DragRectangle,
         YEnvelopeGraph::CursorArrow},
    };
    Show();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetPoints(c.points);
        editor->Invalidate();
        Settle();
        const YPoint p = Offset(Pix(c.at.x, c.at.y), c.dx, 0);
        backend->Advance(1000); // no double click with the case before
        MoveTo(p);
        EXPECT_EQ(ShownCursor(), c.cursor);
        Press(p);
        EXPECT_TRUE(graph.HasFlag(YEnvelopeGraph::Dragging));
        EXPECT_EQ(graph.dragMode, c.mode);
        Release();
    }
}

TEST_F(EnvelopeGraphEditTest, FineMovesAndLineDragsMoveByTheirRules)
{
    SetPoints({{.x = 0.25, .y = 0.25}, {.x = 0.75, .y = 0.25}});
    Show();
    // Shift: 0.0001 of the range per pixel.
    Modifiers(true, false);
    Press(Pix(0.25, 0.25));
    MoveTo(Offset(Pix(0.25, 0.25), 10, -20));
    Release();
    Modifiers(false, false);
    ExpectPoints({{0.251, 0.252}, {0.75, 0.25}});

    // A line dragged to a value moves both ends by the curve's distance from it.
    SetPoints({{.x = 0.25, .y = 0.25}, {.x = 0.75, .y = 0.25}});
    editor->Invalidate();
    Settle();
    Press(Pix(0.375, 0.25));
    ASSERT_EQ(graph.dragMode, YEnvelopeGraph::DragLine);
    MoveTo(Pix(0.375, 0.5));
    ExpectPoints({{0.25, 0.5}, {0.75, 0.5}});
    // Ctrl makes it fine: 0.0001 of the y range per pixel; Shift adds nothing on a line.
    Modifiers(false, true);
    MoveTo(Offset(Pix(0.375, 0.5), 0, -10));
    Modifiers(true, false);
    MoveTo(Offset(Pix(0.375, 0.5), 0, -10));
    Release();
    Modifiers(false, false);
    ExpectPoints({{0.25, 0.55}, {0.75, 0.55}});
}

TEST_F(EnvelopeGraphEditTest, RectanglesSelectAndShiftAddsToTheSelection)
{
    SetPoints({{.x = 0.2, .y = 0.2, .flags = Sel}, {.x = 0.5, .y = 0.5}, {.x = 0.8, .y = 0.8}});
    Show();
    Press(Pix(0.4, 0.9));
    // Without Shift the press clears the selection.
    EXPECT_EQ(Envelope().CountSelected(), 0);
    MoveTo(Pix(0.6, 0.1));
    Shoot();
    EXPECT_EQ(editor->GetInfoText(), YString::FromAnsi("40.0%, 90.0%\n60.0%, 10.0%"));
    // The point inside the rectangle shows green before it is selected.
    EXPECT_GE(PixelAt(shot, Offset(Pix(0.5, 0.5), 0, -2)).green, 250);
    Release();
    EXPECT_EQ(Envelope().Points[1]->Flags, Sel);
    EXPECT_EQ(Envelope().CountSelected(), 1);

    Modifiers(true, false);
    Press(Pix(0.1, 0.1));
    MoveTo(Pix(0.3, 0.3));
    Release();
    Modifiers(false, false);
    EXPECT_EQ(Envelope().CountSelected(), 2);
    EXPECT_EQ(Envelope().Points[0]->Flags, Sel);
    EXPECT_EQ(Envelope().Points[2]->Flags, 0);
}

TEST_F(EnvelopeGraphEditTest, DoubleClicksDeleteResetOrAddAndDrag)
{
    Show();
    struct Case
    {
        const char* name;
        std::initializer_list<YTestPoint> points;
        int32_t minPoints;
        XY at;
        int32_t count;
        double smoothing; // of point 1 afterwards
    };
    const Case cases[] = {
        {"a free point goes",
         {{.x = 0.1, .y = 0.1},
          {.x = 0.5, .y = 0.5, .smooth1 = 0.3, .smooth2 = 0.3},
          {.x = 0.9, .y = 0.9}},
         0,
         {0.1, 0.1},
         2,
         0.3},
        {"a fixed point has its smoothing reset",
         {{.x = 0.1, .y = 0.1},
          {.x = 0.5, .y = 0.5, .smooth1 = 0.3, .smooth2 = 0.3, .flags = FY},
          {.x = 0.9, .y = 0.9}},
         0,
         {0.5, 0.5},
         3,
         0.0},
        {"at the fewest points the point stays and its smoothing is reset",
         {{.x = 0.1, .y = 0.1},
          {.x = 0.5, .y = 0.5, .smooth1 = 0.3, .smooth2 = 0.3},
          {.x = 0.9, .y = 0.9}},
         3,
         {0.5, 0.5},
         3,
         0.0},
        {"a locked point gets a new one beside it",
         {{.x = 0.1, .y = 0.1},
          {.x = 0.5, .y = 0.5, .smooth1 = 0.3, .smooth2 = 0.3, .flags = Lck},
          {.x = 0.9, .y = 0.9}},
         0,
         {0.5, 0.5},
         4,
         0.3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetPoints(c.points);
        graph.minPoints = c.minPoints;
        editor->Invalidate();
        Settle();
        Events();
        DoubleClick(Pix(c.at.x, c.at.y));
        Release();
        EXPECT_EQ(Envelope().Points.Count(), c.count);
        EXPECT_NE(Events(), "");
        if (c.count == 3)
        {
            EXPECT_EQ(Envelope().Points[1]->SmoothX1, c.smoothing);
        }
    }
    // On empty space the new point follows the pointer until the release.
    SetPoints({{.x = 0.1, .y = 0.1, .type = YEnvelope::Saw, .flags = Sel}, {.x = 0.9, .y = 0.9}});
    graph.minPoints = 0;
    editor->Invalidate();
    Settle();
    DoubleClick(Pix(0.5, 0.8));
    EXPECT_EQ(graph.dragMode, YEnvelopeGraph::DragPoint);
    MoveTo(Pix(0.6, 0.7));
    Release();
    ExpectPoints({{0.1, 0.1}, {0.6, 0.7}, {0.9, 0.9}});
    // The new point copies the type of the point before it; the selection was cleared.
    EXPECT_EQ(Envelope().Points[1]->Type, YEnvelope::Saw);
    EXPECT_EQ(Envelope().CountSelected(), 0);
}

TEST_F(EnvelopeGraphEditTest, CtrlRightErasesFourPixelsAtRest)
{
    // Pixels 199, 200, 203 and 204 from the plot's left.
    SetPoints({{.x = 0.4975, .y = 0.2},
               {.x = 0.5, .y = 0.3},
               {.x = 0.5075, .y = 0.4},
               {.x = 0.51, .y = 0.5},
               {.x = 0.9, .y = 0.5, .flags = Lck}});
    Show();
    Modifiers(false, true);
    Press(Pix(0.5, 0.9), ywin::Button::Right);
    ExpectPoints({{0.4975, 0.2}, {0.51, 0.5}, {0.9, 0.5}});
    // Moving right takes up to three pixels beyond the pointer; a locked point stays.
    MoveTo(Pix(0.9, 0.9));
    Release(ywin::Button::Right);
    Modifiers(false, false);
    ExpectPoints({{0.4975, 0.2}, {0.9, 0.5}});
}

TEST_F(EnvelopeGraphEditTest, DrawingAddsSimplifiesAndLevelsUnderSnapToGridX)
{
    Envelope().DrawingMode = 1;
    Show();
    MoveTo(Pix(0.2, 0.2));
    EXPECT_EQ(ShownCursor(), YEnvelopeGraph::CursorPen);
    Press(Pix(0.2, 0.2));
    MoveTo(Pix(0.3, 0.3));
    MoveTo(Pix(0.4, 0.4));
    // The middle point lay on the line from the first to the pointer.
    ExpectPoints({{0.2, 0.2}, {0.4, 0.4}});
    MoveTo(Pix(0.5, 0.2));
    Release();
    ExpectPoints({{0.2, 0.2}, {0.4, 0.4}, {0.5, 0.2}});

    // With SnapToGridX the drawn-over points are levelled and nothing is added.
    Envelope().SnapToGridX = 1;
    Press(Offset(Pix(0.4, 0.4), 1, 0));
    Release();
    Press(Pix(0.4, 0.9));
    Release();
    ExpectPoints({{0.2, 0.2}, {0.4, 0.9}, {0.5, 0.2}});
}

TEST_F(EnvelopeGraphEditTest, TheWheelChangesTheSmoothingOfTheSelection)
{
    SetPoints(
        {{.x = 0.25, .y = 0.5, .smooth1 = 0.98, .smooth2 = 0.5, .flags = Sel},
         {.x = 0.5, .y = 0.3, .smooth1 = 0.1, .smooth2 = 0.1, .flags = Sel | YEnvelope::LockSides},
         {.x = 0.75, .y = 0.8, .smooth1 = 0.2, .smooth2 = 0.2}});
    Show();
    Wheel(Offset(Pix(0.25, 0.5), -7, 0), 120);
    EXPECT_EQ(Events(), "12");
    EXPECT_EQ(Envelope().Points[0]->SmoothX1, 1.0);
    EXPECT_DOUBLE_EQ(Envelope().Points[0]->SmoothX2, 0.55);
    EXPECT_DOUBLE_EQ(Envelope().Points[1]->SmoothX1, 0.15);
    EXPECT_DOUBLE_EQ(Envelope().Points[1]->SmoothX2, 0.15);
    EXPECT_EQ(Envelope().Points[2]->SmoothX1, 0.2);
    // An unselected point's controller changes that point only; far from any, nothing.
    Wheel(Offset(Pix(0.75, 0.8), 7, 0), -360);
    EXPECT_DOUBLE_EQ(Envelope().Points[2]->SmoothX1, 0.05);
    EXPECT_DOUBLE_EQ(Envelope().Points[1]->SmoothX1, 0.15);
    EXPECT_FALSE(graph.OnEvent(*editor, Event(YControlEvent::Wheel, Pix(0.5, 0.9))));
}

TEST_F(EnvelopeGraphEditTest, DeleteRemovesTheSelectionAndCtrlASelectsAll)
{
    SetPoints({{.x = 0.25, .y = 0.5, .flags = Sel | Lck},
               {.x = 0.5, .y = 0.3},
               {.x = 0.75, .y = 0.8, .flags = Sel | FX}});
    Show();
    EXPECT_TRUE(graph.OnEvent(*editor, Event(YControlEvent::KeyRelease, Pix(0, 0), 0, 46)));
    EXPECT_EQ(Events(), "12");
    // A locked point yields to Delete; a fixed one stays.
    ExpectPoints({{0.5, 0.3}, {0.75, 0.8}});
    Envelope().DeselectAll();
    EXPECT_FALSE(graph.OnEvent(*editor, Event(YControlEvent::KeyRelease, Pix(0, 0), 0, 46)));
    EXPECT_FALSE(graph.OnEvent(*editor, Event(YControlEvent::KeyRelease, Pix(0, 0), 0, 65)));
    EXPECT_TRUE(graph.OnEvent(*editor, Event(YControlEvent::KeyRelease, Pix(0, 0), 16, 65)));
    EXPECT_EQ(Envelope().CountSelected(), 2);
}

TEST_F(EnvelopeGraphEditTest, SmoothingDragsShowTheirPercentages)
{
    // The first of two points: its right bound is halfway, 200 pixels on.
    SetPoints({{.x = 0.0, .y = 0.5}, {.x = 1.0, .y = 0.5}});
    Show();
    Press(Offset(Pix(0.0, 0.5), 6, 0));
    ASSERT_EQ(graph.dragMode, YEnvelopeGraph::DragSmoothingRight);
    MoveTo(Offset(Pix(0.0, 0.5), 1, 0));
    Shoot();
    EXPECT_EQ(editor->GetInfoText(), YString::FromAnsi("0.50%"));
    MoveTo(Offset(Pix(0.0, 0.5), 100, 0));
    Shoot();
    EXPECT_EQ(editor->GetInfoText(), YString::FromAnsi("50.0%"));
    Release();
    EXPECT_EQ(Envelope().Points[0]->SmoothX2, 0.5);
    EXPECT_EQ(Envelope().Points[0]->SmoothX1, 0.0);
}

TEST_F(EnvelopeGraphEditTest, SnappingThroughADragLandsOnTheGrid)
{
    SetPoints({{.x = 0.1, .y = 0.1}, {.x = 0.2, .y = 0.2}, {.x = 0.9, .y = 0.9}});
    Envelope().SnapToGridX = Envelope().SnapToGridY = 1;
    // Five units on each axis: grid lines at quarters.
    Envelope().OverrideUnitsX = Envelope().OverrideUnitsY = 5;
    Show(true);
    Press(Pix(0.2, 0.2));
    MoveTo(Pix(0.4, 0.6));
    Release();
    ExpectPoints({{0.1, 0.1}, {0.5, 0.5}, {0.9, 0.9}});
    // Without grid positions the point lands where it is let go.
    Envelope().OverrideUnitsX = Envelope().OverrideUnitsY = 0;
    editor->xLabelSpacing = editor->yLabelSpacing = 100000;
    graph.UpdateMapping(*editor);
    editor->Invalidate();
    Settle();
    Press(Pix(0.5, 0.5));
    MoveTo(Pix(0.4, 0.6));
    Release();
    ExpectPoints({{0.1, 0.1}, {0.4, 0.6}, {0.9, 0.9}});
}

TEST_F(EnvelopeGraphEditTest, APointValidationRemovedIsNoLongerMoved)
{
    // A range so narrow that a point pushed onto its neighbour has no room left.
    constexpr uint8_t Sel = YEnvelope::Selected;
    struct Case
    {
        const char* what;
        uint8_t firstFlags;
        bool middle; // a selected point halfway, moved with a selected first point
        int32_t dragged;
        double toX;
        std::vector<XY> after; // the points after the release; the dragged one is gone when
                               // there is one fewer
    };
    const Case cases[] = {
        // The point after them stops the drag where the points still are.
        {"the first point right onto the free last one", 0, false, 0, 1.0,
         {{0.0, 0.1}, {1e-11, 0.5}}},
        {"two selected points right onto the free last one", Sel, true, 0, 1.0,
         {{0.0, 0.1}, {5e-12, 0.1}, {1e-11, 0.5}}},
        {"the last point left onto a first one fixed in x", YEnvelope::FixedX, false, 1, 0.0,
         {{0.0, 0.5}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.middle)
            SetPoints({{.x = 0.0, .y = 0.5, .flags = c.firstFlags},
                       {.x = 5e-12, .y = 0.5, .flags = Sel},
                       {.x = 1e-11, .y = 0.5}});
        else
            SetPoints({{.x = 0.0, .y = 0.5, .flags = c.firstFlags}, {.x = 1e-11, .y = 0.5}});
        const bool removed = int32_t(c.after.size()) < Envelope().Points.Count();
        Envelope().MaxX = 1e-11;
        Show();
        // Long after the last case's press, so this one is no double click.
        backend->Advance(1000);
        Press(Pix(1.0 - c.toX, 0.5));
        ASSERT_EQ(graph.dragMode,
                  c.middle ? YEnvelopeGraph::DragSelection : YEnvelopeGraph::DragPoint);
        ASSERT_EQ(graph.dragIndex, c.dragged);
        MoveTo(Pix(c.toX, 0.3));
        EXPECT_EQ(graph.dragIndex, removed ? -1 : c.dragged);
        ASSERT_EQ(Envelope().Points.Count(), int32_t(c.after.size()));
        MoveTo(Pix(0.5, 0.8));
        MoveTo(Pix(0.2, 0.1));
        Release();
        // Exactly where they were, fractions of the range's width apart.
        for (size_t i = 0; i < c.after.size(); ++i)
        {
            EXPECT_EQ(Envelope().Points[int32_t(i)]->X, c.after[i].x) << "point " << i;
            EXPECT_NEAR(Envelope().Points[int32_t(i)]->Y, c.after[i].y, 1e-9) << "point " << i;
        }
    }
    Envelope().MaxX = 1.0;
}

TEST_F(EnvelopeGraphEditTest, EveryEditRunsUnderTheSynchronizerAndARefusalChangesNothing)
{
    RecordingLock recording;
    graph.synchronizer = &recording;
    SetPoints({{.x = 0.25, .y = 0.5}, {.x = 0.75, .y = 0.5}});
    Show();
    const int32_t paints = recording.acquired;
    EXPECT_GT(paints, 0);
    Press(Pix(0.25, 0.5));
    MoveTo(Pix(0.3, 0.6));
    Release();
    EXPECT_GT(recording.acquired, paints);
    EXPECT_EQ(recording.depth, 0);
    ExpectPoints({{0.3, 0.6}, {0.75, 0.5}});

    recording.refuse = true;
    EXPECT_THROW(graph.DeletePointAt(*editor, Pix(0.3, 0.6).x, Pix(0.3, 0.6).y), YException);
    EXPECT_THROW(graph.AddPoint(*editor, Pix(0.5, 0.5).x, Pix(0.5, 0.5).y, 0), YException);
    EXPECT_THROW(graph.DrawAt(*editor, Pix(0.3, 0.6).x, Pix(0.3, 0.6).y, Pix(0.3, 0.6).x),
                 YException);
    EXPECT_THROW(graph.ErasePoints(*editor, Pix(0.3, 0.6).x, 0, Pix(0.3, 0.6).x), YException);
    ExpectPoints({{0.3, 0.6}, {0.75, 0.5}});
    EXPECT_EQ(recording.depth, 0);
    graph.synchronizer = nullptr;
}

TEST_F(EnvelopeGraphEditTest, APointDraggedOntoItsNeighbourKeepsASmoothCurveInsideTheRange)
{
    // "Smooth 2" points; the user drags the third point left onto the peak's column, or the
    // peak right onto the third point's. Validation leaves the two a hair apart, where the
    // curve jumps; the smooth stretches beside the jump must not take the jump's slope.
    struct Case
    {
        const char* what;
        int32_t dragged;
        XY from, to;
    };
    const Case cases[] = {{"onto the peak", 2, {0.75, 0.2}, {0.5, 0.2}},
                          {"the peak onto it", 1, {0.5, 1.0}, {0.75, 1.0}},
                          {"past the peak to the left", 2, {0.75, 0.2}, {0.3, 0.2}}};
    graph.fillBase = 0.0;
    Show();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        constexpr int32_t S2 = YEnvelope::Smooth2;
        SetPoints({{.x = 0.0, .y = 0.0, .type = S2, .flags = FX},
                   {.x = 0.5, .y = 1.0, .type = S2},
                   {.x = 0.75, .y = 0.2, .type = S2},
                   {.x = 1.0, .y = 0.0, .type = S2, .flags = FX}});
        editor->Invalidate();
        Shoot();
        Press(Pix(c.from.x, c.from.y));
        ASSERT_EQ(graph.dragMode, YEnvelopeGraph::DragPoint);
        MoveTo(Pix(c.to.x, c.to.y));
        Release();
        Events();
        ASSERT_EQ(Envelope().Points.Count(), 4);
        EXPECT_NEAR(Envelope().Points[1]->X, Envelope().Points[2]->X, 1e-9) << "the two meet";

        // A cubic with level ends between two levels stays between them.
        YEnvelopeComputer computer;
        computer.Compile(Envelope());
        std::vector<double> values(401);
        computer.RenderDouble(values.data(), 0.0, 1.0 / 400, 401);
        const auto outside = std::find_if(values.begin(), values.end(),
                                          [](double v) { return !(v >= 0.0 && v <= 1.0); });
        EXPECT_EQ(outside, values.end())
            << "x " << (outside - values.begin()) / 400.0 << " value " << *outside;
        // The picture: under the rise only the fill below the curve is lit, not the column
        // up to the top.
        Shoot();
        const double meet = Envelope().Points[1]->X;
        EXPECT_FALSE(IsLit(Pix(meet * 0.2, 0.95)));
        EXPECT_TRUE(IsLit(Pix(meet, 0.9)));
        if (c.dragged == 2)
            WriteArtefact(shot, "envelope-point-onto-neighbour.png");
    }
}

TEST_F(EnvelopeGraphEditTest, CurvatureDraggedPastItsLimitsStopsThereAndTheCurveStaysBetweenItsEnds)
{
    // Each type with a curvature circle: the user takes the circle in the middle of the
    // stretch (0.25, 0.2)..(0.75, 0.8) and drags it far out of the window one way, then the
    // other. The curvature stops at its bound and the stretch keeps to its two levels.
    const int32_t types[] = {YEnvelope::Mode1,  YEnvelope::Mode2,   YEnvelope::Mode3,
                             YEnvelope::Free1,  YEnvelope::Double1, YEnvelope::Stairs,
                             YEnvelope::Pulses, YEnvelope::Saw,     YEnvelope::Triangles,
                             YEnvelope::Sines};
    graph.fillBase = 0.0;
    Show();
    for (const int32_t type : types)
    {
        SCOPED_TRACE(type);
        const uint8_t uses = YEnvelope::PointTypeProperties(type);
        for (const int32_t way : {1, -1})
        {
            SCOPED_TRACE(way);
            SetPoints({{.x = 0.25, .y = 0.2, .type = type}, {.x = 0.75, .y = 0.8}});
            editor->Invalidate();
            Shoot();
            backend->Advance(1000);
            Press(Pix(0.5, 0.5));
            ASSERT_EQ(graph.dragMode, YEnvelopeGraph::DragCurvature);
            // Relative handles move by the pixel steps: many moves carry them to the end.
            for (int32_t step = 1; step <= 40; ++step)
                MoveTo(Offset(Pix(0.5, 0.5), -way * step * 30, -way * step * 30));
            Release();
            Events();
            const YEnvelope::Point& start = *Envelope().Points[0];
            if ((uses & YEnvelope::UsesCurvatureY) != 0)
            {
                EXPECT_EQ(std::fabs(start.CurvatureY), 1.0);
            }
            if ((uses & YEnvelope::UsesCurvatureX) != 0)
            {
                EXPECT_EQ(std::fabs(start.CurvatureX), 1.0);
            }
            YEnvelopeComputer computer;
            computer.Compile(Envelope());
            std::vector<double> values(401);
            computer.RenderDouble(values.data(), 0.0, 1.0 / 400, 401);
            const auto outside =
                std::find_if(values.begin(), values.end(),
                             [](double v) { return !(v >= 0.2 - 1e-9 && v <= 0.8 + 1e-9); });
            EXPECT_EQ(outside, values.end())
                << "x " << (outside - values.begin()) / 400.0 << " value " << *outside;
            if (type == YEnvelope::Triangles && way == 1)
            {
                Shoot();
                WriteArtefact(shot, "envelope-curvature-at-its-limit.png");
            }
        }
    }
}
