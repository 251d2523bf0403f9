// The lines of the bitmap drawer: from the integer pen, from the fractional
// pen, and poly-lines.

#include "foundation/YDebugLog.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/images/YBitmap.h"
#include "gui/kernels/YFractionalLineKernels.h"
#include "gui/kernels/YLineKernels.h"

void YDrawerToYBitmap::LineTo(const YPoint& point, const YColor& colour, YColorOp op)
{
    YRunGuarded("YDrawerToYBitmap::LineTo",
                [&]
                {
                    YBitmap* target = KernelTarget();
                    if (target == nullptr)
                        return;
                    const YColor copy = colour;
                    YWithColorOp(op,
                                 [&]<YColorOp Mode>() { YPenLineTo<Mode>(*target, point, copy); });
                });
}

void YDrawerToYBitmap::LineToF(const YPointF& point, const YColor& colour, YColorOp op)
{
    YRunGuarded("YDrawerToYBitmap::LineToF",
                [&]
                {
                    YBitmap* target = KernelTarget();
                    if (target == nullptr)
                        return;
                    const YColor copy = colour;
                    YWithColorOp(op,
                                 [&]<YColorOp Mode>() { YPenLineToF<Mode>(*target, point, copy); });
                });
}

void YDrawerToYBitmap::PolyLine(const YList<YPoint>& points, const YColor& colour, YColorOp op)
{
    YRunGuarded("YDrawerToYBitmap::PolyLine",
                [&]
                {
                    // Copy and opaque Alphablend would go to the system as a
                    // closed polygon on a target with a system bitmap; no
                    // target has one here, so the last point is never joined
                    // back to the first.
                    YBitmap* target = KernelTarget();
                    if (target == nullptr)
                        return;
                    const YColor copy = colour;
                    YDrawWithColorOp<YDrawOperation::PolyLine>(op, *target, points, copy);
                });
}
