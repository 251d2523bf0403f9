#include <cmath>
#include <vector>

#include "dsp/envelope/YEnvelope.h"
#include "dsp/envelope/YEnvelopeComputer.h"
#include "foundation/YPointF.h"
#include "gui/drawing/YDrawer.h"
#include "foundation/YColorOp.h"

void YEnvelope::DrawCurve(YDrawer& drawer, YColorOp op) const
{
    const int32_t width = drawer.GetWidth() - 2;
    const int32_t height = drawer.GetHeight() - 2;
    if (width <= 0 || height <= 0)
        return;
    const double spanX = MaxX - MinX;
    const double spanY = MaxY - MinY;
    // A range of no extent (or none at all) has no scale to map the curve by.
    if (!std::isfinite(spanX) || !std::isfinite(spanY) || spanY == 0.0 || !std::isfinite(MinX) ||
        !std::isfinite(MinY))
        return;
    const YColor colour = drawer.GetColor(1);
    YEnvelopeComputer computer;
    computer.Compile(*this);
    std::vector<double> values(static_cast<size_t>(width));
    computer.RenderDouble(values.data(), MinX, spanX / width, width);
    const double scale = height / spanY;
    auto row = [&](double v) { return height - (v - MinY) * scale; };
    // The pen starts at the first value: the first segment has no length and draws nothing.
    // A value the mapping cannot place (beyond the double range) lifts the pen.
    bool down = false;
    for (int32_t i = 0; i < width; ++i)
    {
        const YPointF point{double(i + 1), row(values[static_cast<size_t>(i)])};
        if (!std::isfinite(point.y))
        {
            down = false;
            continue;
        }
        if (!down)
            drawer.MoveToF(point);
        down = true;
        drawer.LineToF(point, colour, op);
    }
}
