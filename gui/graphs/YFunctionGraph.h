#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/YPointF.h"
#include "gui/drawing/YDrawer.h"
#include "gui/graphs/YClipScope.h"
#include "gui/graphs/YGraph.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/graphs/YGraphPixel.h"

// A graph whose y is a function of x: the function type Base (a YGraph with ranges, its
// own paint and a `double GetValue(double x)`) is sampled once per pixel column of the
// plot and drawn as a line and as a fill between the curve and a baseline.
template <class Base> class YFunctionGraphT : public YGraphWithRanges<Base>
{
public:
    using YGraphWithRanges<Base>::YGraphWithRanges;

    // The value at x held to the full y range; NaN stands at the base value, so that a
    // failed evaluation draws nothing higher than the baseline.
    double ClampedValue(double x, double ymin, double ymax)
    {
        double y = this->GetValue(x);
        if (std::isnan(y))
            y = baseValue;
        return std::clamp(y, ymin, ymax);
    }

    void Paint(YGraphEditor& editor, YDrawer& drawer) override
    {
        const YClipScope scope(drawer, editor.GetPlotArea());
        const YRectangle& clip = scope.Clip();
        Base::Paint(editor, drawer);

        const YGraphMapping& m = this->mapping;
        if (m.IsEmpty() || clip.IsEmpty())
            return;
        const YColor line = this->GetColor(drawer);
        const YColor area = line.WithAlphaScaled(fillOpacity);
        double xmin = 0.0, xmax = 1.0, ymin = 0.0, ymax = 1.0;
        this->GetRanges(xmin, xmax, ymin, ymax);
        if (!(ymin <= ymax))
            return;
        int32_t baseRow = 0;
        if (!YGraphPixel::Round(m.ToPixelY(std::clamp(baseValue, ymin, ymax)), baseRow))
            return;

        double previous = 0.0;
        for (int32_t i = clip.left; i <= clip.right; ++i)
        {
            const double py = m.ToPixelY(ClampedValue(m.ToValueX(i), ymin, ymax));
            if (fill)
            {
                int32_t row = 0;
                if (YGraphPixel::Round(py, row))
                    drawer.FillRectangle(
                        YRectangle{i, std::min(row, baseRow), i, std::max(row, baseRow)}, area,
                        YColorOp::Alphablend);
            }
            if (drawLine && i != clip.left)
            {
                Segment(drawer, i - 1, previous, i, py, line);
                if (wideLine)
                {
                    Segment(drawer, i - 1, previous + 1.0, i, py + 1.0, line);
                    Segment(drawer, i - 2, previous + 1.0, i - 1, py + 1.0, line);
                    Segment(drawer, i, previous + 1.0, i + 1, py + 1.0, line);
                }
            }
            previous = py;
        }
    }

    double baseValue = 0.0;
    bool drawLine = true;
    bool fill = true;
    // Alpha of the fill relative to the line: ((line alpha + 1) x opacity) >> 8.
    uint8_t fillOpacity = 100;
    bool wideLine = false;

private:
    static void Segment(YDrawer& drawer, int32_t x0, double y0, int32_t x1, double y1,
                        const YColor& colour)
    {
        drawer.MoveToF(YPointF{static_cast<double>(x0), y0});
        drawer.LineToF(YPointF{static_cast<double>(x1), y1}, colour, YColorOp::Alphablend);
    }
};
