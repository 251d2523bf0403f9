// Drawing through alpha masks with the bitmap drawer.

#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/images/YAlphaMask.h"
#include "gui/images/YBitmap.h"
#include "gui/kernels/YAlphaMaskKernels.h"

void YDrawerToYBitmap::AlphaMask(YRectangle destination, YAlphaMask* mask, YPoint maskPoint,
                                 const YColor& colour, YColorOp op)
{
    // The colour is captured by value, so it stays the same throughout even if the caller's
    // reference points at something the drawing changes. A null mask draws nothing.
    GuardedShape("YDrawerToYBitmap::AlphaMask",
                 [&, copy = colour](YBitmap& target)
                 {
                     if (mask != nullptr)
                         YDrawWithColorOp<YDrawOperation::AlphaMask>(op, target, destination, *mask,
                                                                     maskPoint, copy, false);
                 });
}
