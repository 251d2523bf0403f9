// The lines of the bitmap drawer: from the integer pen, from the fractional
// pen, and poly-lines.

#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/images/YBitmap.h"
#include "gui/kernels/YFractionalLineKernels.h"
#include "gui/kernels/YLineKernels.h"

void YDrawerToYBitmap::LineTo(const YPoint& point, const YColor& colour, YColorOp op)
{
    GuardedShape(
        "YDrawerToYBitmap::LineTo", [&, copy = colour](YBitmap& target)
        { YWithColorOp(op, [&]<YColorOp Mode>() { YPenLineTo<Mode>(target, point, copy); }); });
}

void YDrawerToYBitmap::LineToF(const YPointF& point, const YColor& colour, YColorOp op)
{
    GuardedShape(
        "YDrawerToYBitmap::LineToF", [&, copy = colour](YBitmap& target)
        { YWithColorOp(op, [&]<YColorOp Mode>() { YPenLineToF<Mode>(target, point, copy); }); });
}

void YDrawerToYBitmap::PolyLine(const YList<YPoint>& points, const YColor& colour, YColorOp op)
{
    // Copy and opaque Alphablend would go to the system as a closed polygon
    // on a target with a system bitmap; no target has one here, so the last
    // point is never joined back to the first.
    GuardedShape("YDrawerToYBitmap::PolyLine", [&, copy = colour](YBitmap& target)
                 { YDrawWithColorOp<YDrawOperation::PolyLine>(op, target, points, copy); });
}
