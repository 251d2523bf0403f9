#pragma once

#include <algorithm>
#include <cstdint>

#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "foundation/YEventProcessor.h"
#include "gui/controls/YControlEvent.h"
#include "gui/drawing/YDrawer.h"
#include "gui/graphs/YClipScope.h"
#include "gui/graphs/YGraph.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/graphs/YGraphPixel.h"

class YSignalGenerator;

// Where a bar graph's values live: an array of at most N values and a count, both owned
// elsewhere. A missing pointer counts as no bars; a count above N as N.
template <class T, int32_t N> struct YBarGraphArrayWithCountBase
{
    static constexpr int32_t Capacity = N;

    int32_t BarCount() const noexcept
    {
        return values == nullptr || count == nullptr ? 0 : std::clamp(*count, 0, N);
    }
    void WriteBar(int32_t index, double value) { values[index] = static_cast<T>(value); }

    T* values = nullptr;
    int32_t* count = nullptr;
};

// What a step graph tells its owner: a step's value changed (passed on by the owner from
// the graph's change event) or a step took the selected type; both carry the step index.
struct YStepSequencerOwner
{
    YEvent<YOnItemParams<int>> OnStepValueChange;
    YEvent<YOnItemParams<int>> OnStepTypeChange;
    // The sender of both.
    YObject* sender = nullptr;
};

// Where a step graph's values live: the step values and count of its owner, and the
// generator whose step types it edits (none for steps without types).
struct YStepSequencerGraphBase
{
    static constexpr int32_t Capacity = 32;

    int32_t BarCount() const noexcept
    {
        return values == nullptr || count == nullptr ? 0 : std::clamp(*count, 0, Capacity);
    }
    // With a generator and a selected type, the step takes the type first (posted to the
    // owner); then the value is stored. An index outside the steps changes nothing.
    void SetStep(int32_t index, double value);
    void WriteBar(int32_t index, double value) { SetStep(index, value); }

    float* values = nullptr;
    int32_t* count = nullptr;
    YSignalGenerator* generator = nullptr;
    YStepSequencerOwner* owner = nullptr;
    // The type a drawn step takes, -1 for none.
    int32_t currentStepType = -1;
};

// Equal-width bars over the whole window width (bar i of n from i / n to (i + 1) / n),
// drawn from the base value to their values; a left press or drag draws values, a right
// one resets bars to the base value.
template <class Base> class YBarGraph : public YGraph, public Base
{
public:
    void Paint(YGraphEditor& editor, YDrawer& drawer) override
    {
        Geometry g;
        if (!Measure(editor, g))
            return;
        const YRectangle& plot = editor.GetPlotArea();
        const YClipScope scope(drawer, plot);
        const YColor full = GetColor(drawer);
        const YColor even = full.WithAlphaScaled(100), odd = full.WithAlphaScaled(80);
        const int32_t baseRow = RowOf(g, plot, baseValue);
        for (int32_t i = 0; i < g.n; ++i)
        {
            const int32_t left = plot.left + YGraphPixel::Clamp(i * g.width - g.xOffset);
            const int32_t right = plot.left + YGraphPixel::Clamp((i + 1) * g.width - g.xOffset) - 1;
            const int32_t row = RowOf(g, plot, static_cast<double>(this->values[i]));
            const YRectangle bar{left, std::max(std::min(row, baseRow), plot.top), right,
                                 std::min(std::max(row, baseRow), plot.bottom)};
            drawer.FillRectangle(bar, i % 2 == 0 ? even : odd, YColorOp::Alphablend);
            if (IsInteractive())
                drawer.Rectangle(bar, full, YColorOp::Alphablend);
        }
    }

    bool OnEvent(YGraphEditor& editor, const YControlEvent& event) override
    {
        Geometry g;
        if (!Measure(editor, g))
            return false;
        constexpr uint8_t LeftButton = 1, RightButton = 4;
        bool draw = false;
        switch (event.code)
        {
        case YControlEvent::LeftPress:
            draw = true;
            break;
        case YControlEvent::RightPress:
            break;
        case YControlEvent::MouseMove:
            if ((event.modifiers & (LeftButton | RightButton)) == 0)
                return false;
            draw = (event.modifiers & LeftButton) != 0;
            break;
        default:
            return false;
        }
        const YRectangle& plot = editor.GetPlotArea();
        const YPoint origin = editor.GetOrigin();
        const int32_t mx = event.x - origin.x, my = event.y - origin.y;
        const int32_t i = YGraphPixel::Clamp((g.xOffset + mx - plot.left) / g.width);
        double value = baseValue;
        if (draw)
            value = std::clamp(yMax - ((my - plot.top) + g.yOffsetTop) / g.yUnit, yMin, yMax);
        if (i >= 0 && i < g.n)
        {
            this->WriteBar(i, value);
            YOnItemParams<int> params;
            params.sender = this;
            params.item = i;
            onChange.Post(&YEventProcessor::GetGlobal(), params);
            editor.Invalidate();
        }
        return true;
    }

    double yMin = 0.0;
    double yMax = 1.0;
    double baseValue = 0.0;
    YEvent<YOnItemParams<int>> onChange;

private:
    struct Geometry
    {
        int32_t n = 0;
        double width = 0.0;      // of one bar, in pixels
        double xOffset = 0.0;    // x scale x x0
        double yUnit = 0.0;      // pixels per value unit
        double yOffset = 0.0;    // y scale x y0, from the bottom
        double yOffsetTop = 0.0; // the same measured from the top, for input
    };

    // False when there is nothing to draw or to take: no bars, bars narrower than two
    // pixels, an empty window or an empty y range.
    bool Measure(YGraphEditor& editor, Geometry& g) const
    {
        g.n = this->BarCount();
        const YRectangle& plot = editor.GetPlotArea();
        const double* w = editor.GetVisibleWindow();
        if (g.n < 1 || plot.IsEmpty() || !(w[1] > w[0]) || !(w[3] > w[2]) || !(yMax > yMin))
            return false;
        const double xScale = plot.Width() / (w[1] - w[0]);
        const double yScale = plot.Height() / (w[3] - w[2]);
        g.width = xScale / g.n;
        if (g.width < 2.0)
            return false;
        g.xOffset = xScale * w[0];
        g.yUnit = yScale / (yMax - yMin);
        g.yOffset = yScale * w[2];
        // The window's top edge in pixels above the range's top.
        g.yOffsetTop = yScale * (1.0 - w[3]);
        return true;
    }
    int32_t RowOf(const Geometry& g, const YRectangle& plot, double value) const
    {
        return plot.bottom - YGraphPixel::Clamp((value - yMin) * g.yUnit - g.yOffset);
    }
};
