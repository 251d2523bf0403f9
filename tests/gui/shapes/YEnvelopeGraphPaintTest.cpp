/*
 * Checks what the envelope graph paints by taking shots of a plot and reading single pixels at
 * positions worked out from the plot area. Since a shot is a copy, a pixel test that changes the
 * envelope afterwards has to invalidate the editor and shoot again before it looks. Many expected
 * colours are a blend of the graph's colour over the navy background at a known alpha. Two tests
 * look at state instead: which unit counts install a grid, and how a graph without a usable
 * mapping behaves. The last one paints a rich envelope during a selection drag and stores the
 * picture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "gui/drawing/YDrawerToYBitmap.h"
#include "tests/gui/shapes/EnvelopeGraphFixture.h"

namespace
{
constexpr uint8_t Sel = YEnvelope::Selected;
constexpr uint8_t Lck = YEnvelope::Locked;

// The alpha of the graph's curve, dots and controllers for an opaque colour.
constexpr int32_t C200 = (256 * 200) >> 8;
} // namespace

TEST_F(EnvelopeGraphTest, DotsAndControllersStandAtTheRoundedPixels)
{
    // The fill would colour the rows below the curve and spoil the background checks around the
    // dots.
    graph.SetFlag(YEnvelopeGraph::FillUnderCurve, false);
    // Flat, so that the curve runs along the dots' row only between the points.
    SetPoints({{.x = 0.25, .y = 0.5},
               {.x = 0.5, .y = 0.5, .flags = Sel},
               {.x = 0.75, .y = 0.5, .flags = Lck}});
    Show();
    const YPoint first = Pix(0.25, 0.5), selected = Pix(0.5, 0.5), locked = Pix(0.75, 0.5);
    // A plain dot is the graph colour at 200: two rows above the bar it stands alone.
    const YColor plain = At(Offset(first, 0, -2));
    EXPECT_NEAR(plain.red, C200, 2);
    EXPECT_NEAR(plain.blue, BlueOver(255, C200), 2);
    EXPECT_TRUE(IsBackground(Offset(first, 0, -3)));
    // Opaque green and red (the blend keeps a rounding step).
    const YColor green = At(Offset(selected, 0, -2)), red = At(Offset(locked, 0, -2));
    EXPECT_TRUE(green.green >= 254 && green.red == 0 && green.blue == 0);
    EXPECT_TRUE(red.red >= 254 && red.green == 0 && red.blue == 0);
    // Zero smoothing still shows 17 pixels of bar, with a tick at each end.
    EXPECT_TRUE(IsLit(Offset(first, -8, 1)));
    EXPECT_TRUE(IsLit(Offset(first, -9, -5)));
    EXPECT_TRUE(IsBackground(Offset(first, -9, -6)));
    EXPECT_TRUE(IsBackground(Offset(first, -10, 0)));
    EXPECT_TRUE(IsBackground(Offset(first, -6, -2)));
    EXPECT_TRUE(IsLit(Offset(locked, 9, 5)));
    EXPECT_TRUE(IsBackground(Offset(locked, 10, 0)));

    // A smoothing of 0.5 on the left reaches halfway to the left bound.
    Envelope().Points[1]->SmoothX1 = 0.5;
    Envelope().Points[1]->Flags = 0;
    editor->Invalidate();
    Shoot();
    // Left bound 0.375: the bar's end at 0.4375 = 175 pixels from the left.
    EXPECT_TRUE(IsLit(Offset(Pix(0.4375, 0.5), -1, -5)));
    EXPECT_TRUE(IsBackground(Offset(Pix(0.4375, 0.5), -2, -5)));

    // One point alone has no controller.
    SetPoints({{.x = 0.5, .y = 0.5}});
    editor->Invalidate();
    Shoot();
    EXPECT_NEAR(At(Offset(selected, 0, -2)).red, C200, 2);
    EXPECT_TRUE(IsBackground(Offset(selected, -8, 0)));
    EXPECT_TRUE(IsBackground(Offset(selected, 6, 0)));
}

TEST_F(EnvelopeGraphTest, CurvatureCirclesSitAtTheControlPointOrOnTheCurve)
{
    graph.SetFlag(YEnvelopeGraph::FillUnderCurve, false);
    struct Case
    {
        const char* name;
        int32_t type;
        bool circle;
        // Chooses how the expected centre is found. The types without a circle use the place on
        // the curve too, to show that none is drawn there.
        bool onCurve;
    };
    const Case cases[] = {
        {"Free 1 at its control point", YEnvelope::Free1, true, false},
        {"Mode 1 on the curve", YEnvelope::Mode1, true, true},
        {"Smooth 1 without one", YEnvelope::Smooth1, false, true},
        {"Smooth 2 without one", YEnvelope::Smooth2, false, true},
    };
    Show();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetPoints({{.x = 0.25, .y = 0.25, .type = c.type, .curvatureY = -0.5, .curvatureX = 0.5},
                   {.x = 0.75, .y = 0.75}});
        editor->Invalidate();
        Shoot();
        double x = 0.5, y = 0.0;
        if (!c.onCurve)
        {
            // Each curvature c weighs the two ends by 1 - c and 1 + c. For x, c = 0.5 gives (0.125
            // + 1.125) / 2 = 0.625, and for y, c = -0.5 gives (0.375 + 0.375) / 2 = 0.375.
            x = (0.5 * 0.25 + 1.5 * 0.75) / 2;
            y = (1.5 * 0.25 + 0.5 * 0.75) / 2;
        }
        else
        {
            YEnvelopeComputer computer;
            computer.Compile(Envelope());
            y = computer.Evaluate(x);
        }
        const YRectangle& plot = editor->GetPlotArea();
        // The plot is 400 by 200 pixels between its borders and y grows downwards. The control
        // point (0.625, 0.375) is thus 250 pixels from the left and 75 above the bottom.
        const YPoint centre{int32_t(plot.left + x * 400), int32_t(plot.bottom - y * 200)};
        // The fill is the colour's value inverted: black over the navy at alpha 200.
        const YColor inside = At(Offset(centre, -2, 0));
        if (c.circle)
        {
            EXPECT_EQ(inside.red, 0);
            EXPECT_NEAR(inside.blue, BlueOver(0, C200), 2);
            EXPECT_TRUE(IsLit(Offset(centre, 3, 0)));
            EXPECT_TRUE(IsLit(Offset(centre, 0, -3)));
        }
        else
            EXPECT_GT(inside.blue, 40);
    }
}

TEST_F(EnvelopeGraphTest, TheCurveFollowsTheComputerColumnByColumn)
{
    graph.SetFlag(YEnvelopeGraph::FillUnderCurve, false);
    SetPoints({{.x = 0.0, .y = 0.1, .type = YEnvelope::Mode1, .curvatureY = 0.6},
               {.x = 0.4, .y = 0.9, .type = YEnvelope::Sines, .curvatureY = 0.3},
               {.x = 1.0, .y = 0.3}});
    Envelope().DrawingMode = 1; // no handles over the curve
    Show();
    YEnvelopeComputer computer;
    computer.Compile(Envelope());
    const YRectangle& plot = editor->GetPlotArea();
    // The plot's 401 columns sample the visible range in steps of a 401st.
    for (int32_t column = plot.left + 1; column < plot.right; ++column)
    {
        const double value = computer.Evaluate(double(column - plot.left) / 401);
        const int32_t row = int32_t(std::floor(PixYExact(value) + 0.5));
        bool near = false;
        // The line may be spread over neighbouring rows, so one clearly lit pixel within a row of
        // the expected place is enough.
        for (int32_t r = row - 1; r <= row + 1; ++r)
            near = near || At(YPoint{column, r}).red >= 40;
        EXPECT_TRUE(near) << "column " << column - plot.left;
    }
}

TEST_F(EnvelopeGraphTest, FillRunsFromTheBaseToTheCurveInAGradient)
{
    SetPoints({{.x = 0.0, .y = 0.75}, {.x = 1.0, .y = 0.75}});
    Envelope().DrawingMode = 1;
    graph.fillBase = 0.25;
    Show();
    const YPoint top = Pix(0.5, 0.75), base = Pix(0.5, 0.25);
    // Opaque white at 100 on top, its dark half-grey at the base; nothing outside.
    const int32_t c100 = (256 * 100) >> 8;
    // Three rows below the curve, clear of the line itself but near enough to the top for the
    // gradient to have changed little, which the tolerance of 6 allows for.
    EXPECT_NEAR(At(Offset(top, 0, 3)).red, c100, 6);
    EXPECT_NEAR(At(base).red, 127 * c100 / 255, 4);
    EXPECT_GT(At(Offset(top, 0, 3)).red, At(Offset(base, 0, -3)).red);
    EXPECT_TRUE(IsBackground(Offset(top, 0, -3)));
    EXPECT_TRUE(IsBackground(Offset(base, 0, 3)));
}

TEST_F(EnvelopeGraphTest, DrawingModeAndADisabledGraphShowOnlyCurveAndFill)
{
    graph.SetFlag(YEnvelopeGraph::FillUnderCurve, false);
    // Both ends lie at 0.5, so the curvature cannot bend the line: the control point's y is (0.5 *
    // 0.5 + 1.5 * 0.5) / 2 = 0.5. The curve can therefore be looked for in the dots' own row.
    SetPoints({{.x = 0.25, .y = 0.5, .type = YEnvelope::Free1, .curvatureY = 0.5},
               {.x = 0.75, .y = 0.5}});
    Show();
    const YPoint dot = Pix(0.25, 0.5);
    // Proves that the handles are visible to begin with, otherwise finding background there later
    // would mean nothing.
    ASSERT_TRUE(IsLit(Offset(dot, 0, -2)));
    for (int32_t variant = 0; variant < 2; ++variant)
    {
        SCOPED_TRACE(variant == 0 ? "drawing mode" : "disabled");
        // One condition at a time: the first round has the drawing mode on and the graph enabled,
        // the second has the mode off and the graph disabled.
        Envelope().DrawingMode = variant == 0 ? 1 : 0;
        graph.SetFlag(YEnvelopeGraph::Enabled, variant != 0 ? false : true);
        editor->Invalidate();
        Shoot();
        EXPECT_TRUE(IsBackground(Offset(dot, 0, -2)));
        EXPECT_TRUE(IsBackground(Offset(dot, -8, 0)));
        // The curve is still there, half way between the points.
        EXPECT_TRUE(IsLit(Pix(0.5, 0.5)) || IsLit(Offset(Pix(0.5, 0.5), 0, 1)) ||
                    IsLit(Offset(Pix(0.5, 0.5), 0, -1)));
    }
}

TEST_F(EnvelopeGraphTest, UnitCountsFromThreeToAHundredInstallAGrid)
{
    // A new graph has no steps yet, and their levels read as zero.
    EXPECT_LT(graph.steps.count, 0);
    for (float value : graph.steps.values)
        EXPECT_EQ(value, 0.0f);
    Show();
    struct Case
    {
        int32_t units;
        bool installed;
    };
    // The limits 3 and 100 are tested with the values just outside them. The order matters,
    // because 101 follows an installed grid and so also shows that the update takes the old
    // override away.
    for (const Case c :
         {Case{2, false}, Case{3, true}, Case{100, true}, Case{101, false}, Case{0, false}})
    {
        SCOPED_TRACE(c.units);
        Envelope().OverrideUnitsX = c.units;
        Envelope().OverrideUnitsY = c.units;
        graph.UpdateMapping(*editor);
        EXPECT_EQ(editor->bottomOverride, c.installed ? &graph.xUnits : nullptr);
        EXPECT_EQ(editor->leftOverride, c.installed ? &graph.yUnits : nullptr);
    }
    EXPECT_EQ(editor->axisLock, &graph.lock);
}

TEST_F(EnvelopeGraphTest, AGraphWithoutARangeOrAreaPaintsAndTakesNothing)
{
    SetPoints({{.x = 0.25, .y = 0.5}, {.x = 0.75, .y = 0.5}});
    Show();
    for (int32_t variant = 0; variant < 3; ++variant)
    {
        SCOPED_TRACE(variant);
        // Three ways to have no mapping: an x range of zero width, a y limit that is not a number,
        // and a valid range on a plot area of zero size.
        Envelope().MaxX = variant == 0 ? 0.0 : 1.0;
        Envelope().MaxY = variant == 1 ? std::nan("") : 1.0;
        graph.UpdateMapping(*editor);
        if (variant == 2)
            graph.mapping.Update(0, 1, 0, 1, YRectangle{5, 5, 5, 5}, editor->GetVisibleWindow());
        EXPECT_FALSE(graph.IsMapped());
        EXPECT_EQ(graph.HitTestPoint(Pix(0.25, 0.5).x, Pix(0.25, 0.5).y), -1);
        YControlEvent press;
        press.code = YControlEvent::LeftPress;
        const YPoint origin = editor->GetOrigin();
        // Events carry positions beyond the editor's origin, while Pix and the hit test count from
        // that origin, so it is added here. The press is aimed right at a point and must still be
        // refused.
        press.x = origin.x + Pix(0.25, 0.5).x;
        press.y = origin.y + Pix(0.25, 0.5).y;
        EXPECT_FALSE(graph.OnEvent(*editor, press));
        YBitmap canvas;
        canvas.Create(YSize{20, 20}, false);
        YDrawerToYBitmap drawer;
        drawer.SetTargetBitmap(&canvas);
        drawer.SetClipRectangle(YRectangle{0, 0, 19, 19});
        graph.Paint(*editor, drawer); // nothing to divide by zero
    }
    // The refused presses must not have added or removed a point either.
    EXPECT_EQ(Envelope().Points.Count(), 2);
}

TEST_F(EnvelopeGraphTest, APictureOfAnEditedEnvelope)
{
    YFont readable;
    LoadByPath(readable, DejaVuSansPath);
    readable.SetSize(11, 0);
    // Only the address of the local font is stored, so the test clears it again before it ends.
    graphStyle.shown = &readable;
    graph.ownColor = YColor::FromRGBA(120, 200, 255, 255);
    SetPoints({{.x = 0.0, .y = 0.2, .type = YEnvelope::Mode1, .curvatureY = 0.5},
               {.x = 0.2,
                .y = 0.8,
                .type = YEnvelope::Free1,
                .curvatureY = -0.6,
                .curvatureX = 0.4,
                .smooth1 = 0.6,
                .flags = YEnvelope::LockSides},
               {.x = 0.45, .y = 0.35, .type = YEnvelope::Sines, .curvatureY = 0.3, .flags = Sel},
               {.x = 0.7, .y = 0.6, .type = YEnvelope::Smooth1, .flags = Lck},
               {.x = 0.85, .y = 0.3, .type = YEnvelope::Double1, .curvatureY = 0.7},
               {.x = 1.0, .y = 0.9}});
    graph.fillBase = 0.0;
    YGraphEditor& e = MakePlot(401, 201, YGraphEditor::BottomLabels | YGraphEditor::LeftLabels);
    e.AddGraph(&graph, true);
    Shoot();
    // A selection rectangle half drawn, with its text.
    MoveTo(Pix(0.6, 0.95));
    backend->ButtonDown(ywin::Button::Left);
    Settle();
    MoveTo(Pix(0.9, 0.45));
    Shoot();
    WriteArtefact(shot, "envelope-editor.png");
    // Read before the button is released, while the rectangle and its text still exist.
    EXPECT_NE(editor->GetInfoText().Length(), 0);
    backend->ButtonUp(ywin::Button::Left);
    Settle();
    // The new selection replaces the old one: point 2 was selected at the start and lies outside
    // the rectangle. Point 3 is taken although it is locked.
    EXPECT_EQ(Envelope().CountSelected(), 1);
    EXPECT_EQ(Envelope().Points[3]->Flags & Sel, Sel);
    graphStyle.shown = nullptr;
}
