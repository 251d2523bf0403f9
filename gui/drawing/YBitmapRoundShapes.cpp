// The round shapes of the bitmap drawer: circle outlines and discs, rounded
// rectangle outlines and fills. On a target with a system bitmap, Copy and
// Alphablend at alpha 240 or more would go to the system's ellipse and
// rounded rectangle (whose corners are ellipses of the radius's size); no
// target has one here, so every mode draws through its kernel and the
// corners are quarter circles of the radius.

#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/images/YBitmap.h"
#include "gui/kernels/YCircleKernels.h"
#include "gui/kernels/YRoundRectangleKernels.h"

void YDrawerToYBitmap::RoundRectangle(YRectangle rectangle, int32_t radius, const YColor& colour,
                                      YColorOp op)
{
    GuardedShape(
        "YDrawerToYBitmap::RoundRectangle", [&, copy = colour](YBitmap& target)
        { YDrawWithColorOp<YDrawOperation::RoundRectangle>(op, target, rectangle, radius, copy); });
}

void YDrawerToYBitmap::FillRoundRectangle(YRectangle rectangle, int32_t radius,
                                          const YColor& colour, YColorOp op)
{
    GuardedShape("YDrawerToYBitmap::FillRoundRectangle",
                 [&, copy = colour](YBitmap& target) {
                     YDrawWithColorOp<YDrawOperation::FillRoundRectangle>(op, target, rectangle,
                                                                          radius, copy);
                 });
}

void YDrawerToYBitmap::Circle(YPoint centre, int32_t radius, const YColor& colour, YColorOp op)
{
    GuardedShape("YDrawerToYBitmap::Circle", [&, copy = colour](YBitmap& target)
                 { YDrawWithColorOp<YDrawOperation::Circle>(op, target, centre, radius, copy); });
}

void YDrawerToYBitmap::FillCircle(YPoint centre, int32_t radius, const YColor& colour, YColorOp op)
{
    GuardedShape("YDrawerToYBitmap::FillCircle",
                 [&, copy = colour](YBitmap& target) {
                     YDrawWithColorOp<YDrawOperation::FillCircle>(op, target, centre, radius, copy);
                 });
}
