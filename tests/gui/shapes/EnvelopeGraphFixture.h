#pragma once

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "dsp/envelope/YEnvelopeComputer.h"
#include "foundation/YEventTarget.h"
#include "gui/shapes/YEnvelopeGraph.h"
#include "tests/dsp/YEnvelopeTestSupport.h"
#include "tests/gui/graphs/GraphEditorFixture.h"

// The change events of an envelope graph, in the order they arrived ("1" OnChange, "2"
// OnChange2).
class EnvelopeChanges : public YEventTarget
{
public:
    void Change(const YOnNotifyParams& p) { Add("1", p); }
    void Change2(const YOnNotifyParams& p) { Add("2", p); }
    std::string Take()
    {
        std::string taken = seen;
        seen.clear();
        return taken;
    }
    std::string seen;
    const YObject* lastSender = nullptr;

private:
    void Add(const char* what, const YOnNotifyParams& p)
    {
        seen += what;
        lastSender = p.sender;
    }
};

struct XY
{
    double x, y;
};

// An envelope graph (ranges 0..1 both ways) in an editor whose plot is 401 x 201 pixels, so
// that x = 0.0025 and y = 0.005 are one pixel: px = left + 400 x, py = bottom - 200 y. The
// graph draws in opaque white over the style's navy.
class EnvelopeGraphTest : public GraphEditorPaintTest
{
protected:
    EnvelopeGraphTest()
    {
        graphStyle.stateAlpha = 255;
        graph.ownColor = YColor::FromRGBA(255, 255, 255, 255);
        graph.onChange.AddHandler(&changes, &EnvelopeChanges::Change);
        graph.onChange2.AddHandler(&changes, &EnvelopeChanges::Change2);
    }
    // The editor goes before the graph it shows.
    ~EnvelopeGraphTest() override
    {
        delete editor;
        editor = nullptr;
    }
    YEnvelope& Envelope() { return *graph.GetEnvelope(); }
    void SetPoints(std::initializer_list<YTestPoint> points) { YSetTestPoints(Envelope(), points); }
    YGraphEditor& Show(bool grid = false)
    {
        YGraphEditor& e = MakePlot(401, 201, 0);
        if (!grid)
            e.xLabelSpacing = e.yLabelSpacing = 100000;
        e.AddGraph(&graph, true);
        Shoot();
        changes.Take();
        return e;
    }
    // The editor pixel of the values by the mapping's formula, rounded half up.
    YPoint Pix(double x, double y) const
    {
        const YRectangle& p = editor->GetPlotArea();
        const double px = p.left + x * (p.right - p.left);
        const double py = p.bottom - y * (p.bottom - p.top);
        return YPoint{int32_t(std::floor(px + 0.5)), int32_t(std::floor(py + 0.5))};
    }
    double PixYExact(double y) const
    {
        const YRectangle& p = editor->GetPlotArea();
        return p.bottom - y * (p.bottom - p.top);
    }
    static YPoint Offset(YPoint p, int32_t dx, int32_t dy) { return YPoint{p.x + dx, p.y + dy}; }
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
    void DoubleClick(YPoint p)
    {
        backend->Advance(1000);
        Press(p);
        Release();
        backend->ButtonDown(ywin::Button::Left);
        Settle();
    }
    void Modifiers(bool shift, bool ctrl)
    {
        Hold(ywin::VK_SHIFT, shift);
        Hold(ywin::VK_CONTROL, ctrl);
    }
    void ExpectPoints(std::initializer_list<XY> expected, double tolerance = 1e-9)
    {
        ASSERT_EQ(Envelope().Points.Count(), int32_t(expected.size()));
        int32_t i = 0;
        for (const XY& e : expected)
        {
            EXPECT_NEAR(Envelope().Points[i]->X, e.x, tolerance) << "point " << i;
            EXPECT_NEAR(Envelope().Points[i]->Y, e.y, tolerance) << "point " << i;
            ++i;
        }
    }
    // The red channel is the graph's white over the navy (which has none).
    bool IsLit(YPoint p) const { return At(p).red >= 60; }

    YEnvelopeGraph graph;
    EnvelopeChanges changes;
};
