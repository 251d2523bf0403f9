// The filled polygons of the bitmap drawer.

#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/images/YBitmap.h"
#include "gui/kernels/YPolygonKernels.h"

void YDrawerToYBitmap::FillPolygon(const YList<YPoint>& points, const YColor& colour, YColorOp op)
{
    // Copy and opaque Alphablend would go to the system's polygon on a target
    // with a system bitmap; no target has one here. A table that cannot grow
    // ends the fill here, both tables freed.
    GuardedShape(
        "YDrawerToYBitmap::FillPolygon", [&, copy = colour](YBitmap& target)
        { YWithColorOp(op, [&]<YColorOp Mode>() { YFillPolygon<Mode>(target, points, copy); }); });
}
