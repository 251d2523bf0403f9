// The bitmap transfers of the bitmap drawer: BitBlt, StretchBlt, StretchBltH,
// StretchBltV and the pattern fill PatBlt, and the creation of the bitmaps
// it paints into.

#include "foundation/YDebugLog.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/images/YBitmap.h"
#include "gui/kernels/YBitBltKernels.h"
#include "gui/kernels/YPatternKernels.h"
#include "gui/kernels/YStretchKernels.h"

namespace
{
// The colour the transfer kernels get: only its alpha byte means something.
YColor TransferColour(uint8_t alpha) noexcept
{
    return YColor{0, 0, 0, alpha};
}
} // namespace

// The common path of the transfers, apart from BitBlt's Copy: it settles the target and the pixels
// to read, then calls the kernel at most once before returning. That is why the callers' lambdas
// can capture their arguments by reference.
template <typename Kernel>
void YDrawerToYBitmap::Transfer(YBitmap* source, YColorOp op, Kernel&& kernel)
{
    // The source is dereferenced further down only after PrepareBitmap has returned true for it.
    if (m_bitmap == nullptr || !PrepareBitmap(source))
        return;
    // Alphablend onto a system bitmap would be the system's blend (in bands
    // for the repeating stretches); never here.
    if (SystemBlends(op))
        return;
    // Asked for separately, since there may be no target for the kernels even though m_bitmap is
    // set.
    YBitmap* target = KernelTarget();
    if (target == nullptr)
        return;
    // The kernels read an indexed source's expansion in its place.
    kernel(*target, source->IsIndexed() ? *source->GetExpandedCopy() : *source);
}

void YDrawerToYBitmap::BitBlt(YRectangle destination, YBitmap* source, YPoint sourcePoint,
                              uint8_t alpha, YColorOp op)
{
    YRunGuarded("YDrawerToYBitmap::BitBlt",
                [&]
                {
                    // Copy is the plain rectangle copy: clipped as the kernels
                    // clip, alpha included, nothing prepared.
                    if (op == YColorOp::Copy)
                    {
                        // Copy bypasses Transfer and its checks, so both bitmaps are tested here.
                        // The alpha argument has no effect in this mode.
                        if (m_bitmap != nullptr && source != nullptr)
                            m_bitmap->CopyRectangle(destination, *source, sourcePoint);
                        return;
                    }
                    // The kernel must read from its own parameter and not from source, because for
                    // an indexed source the parameter is the expanded copy.
                    Transfer(source, op,
                             [&](YBitmap& target, const YBitmap& from)
                             {
                                 YDrawWithColorOp<YDrawOperation::BitBlt>(op, target, destination,
                                                                          from, sourcePoint,
                                                                          TransferColour(alpha));
                             });
                });
}

void YDrawerToYBitmap::StretchBlt(YRectangle destination, YBitmap* source, YRectangle from,
                                  uint8_t alpha, YColorOp op)
{
    YRunGuarded("YDrawerToYBitmap::StretchBlt",
                [&]
                {
                    // Copy between two system bitmaps would be the system's
                    // stretch; never here.
                    if (op == YColorOp::Copy && m_bitmap != nullptr && source != nullptr &&
                        m_bitmap->HasSystemBitmap() && source->HasSystemBitmap())
                        return;
                    // Copy arrives here too unless both bitmaps have a system bitmap; it then goes
                    // through the kernel like the other modes, unlike in BitBlt.
                    Transfer(source, op,
                             [&](YBitmap& target, const YBitmap& pixels)
                             {
                                 // All four source edges go over as floats, as both axes may be
                                 // scaled. A float holds whole numbers exactly up to 16777216;
                                 // 16777217 would already be rounded.
                                 YDrawWithColorOp<YDrawOperation::StretchBlt>(
                                     op, target, destination, pixels, float(from.left),
                                     float(from.top), float(from.right), float(from.bottom),
                                     TransferColour(alpha));
                             });
                });
}

void YDrawerToYBitmap::StretchBltH(YRectangle destination, YBitmap* source, YRectangle from,
                                   uint8_t alpha, YColorOp op)
{
    YRunGuarded("YDrawerToYBitmap::StretchBltH",
                [&]
                {
                    Transfer(source, op,
                             [&](YBitmap& target, const YBitmap& pixels)
                             {
                                 // Only left and right become floats, the edges of the stretched
                                 // axis. Top and bottom stay integers, so the argument types
                                 // differ from StretchBlt's and must keep this order.
                                 YDrawWithColorOp<YDrawOperation::StretchBltH>(
                                     op, target, destination, pixels, float(from.left), from.top,
                                     float(from.right), from.bottom, TransferColour(alpha));
                             });
                });
}

void YDrawerToYBitmap::StretchBltV(YRectangle destination, YBitmap* source, YRectangle from,
                                   uint8_t alpha, YColorOp op)
{
    YRunGuarded("YDrawerToYBitmap::StretchBltV",
                [&]
                {
                    Transfer(source, op,
                             [&](YBitmap& target, const YBitmap& pixels)
                             {
                                 // The mirror of StretchBltH: top and bottom are the floats here,
                                 // left and right stay integers.
                                 YDrawWithColorOp<YDrawOperation::StretchBltV>(
                                     op, target, destination, pixels, from.left, float(from.top),
                                     from.right, float(from.bottom), TransferColour(alpha));
                             });
                });
}

void YDrawerToYBitmap::PatBlt(YRectangle destination, YBitmap* pattern, YRectangle patternRectangle,
                              uint8_t alpha, YColorOp op)
{
    YRunGuarded("YDrawerToYBitmap::PatBlt",
                [&]
                {
                    // Alphablend onto a system bitmap would be the system's
                    // tiled blend; never here.
                    Transfer(pattern, op,
                             [&](YBitmap& target, const YBitmap& pixels)
                             {
                                 // The anchor is the destination's own corner, taken before any
                                 // clipping. A destination starting at (10, 20) gives the anchor
                                 // (10, 20) even when the clip begins further in, so the pattern's
                                 // position does not depend on the clip.
                                 const int32_t anchorX = destination.left;
                                 const int32_t anchorY = destination.top;
                                 // patternRectangle selects the part of the pattern to use and
                                 // goes to the kernel unchanged; unlike the stretches, nothing is
                                 // converted to float.
                                 YDrawWithColorOp<YDrawOperation::PatBlt>(
                                     op, target, destination, pixels, patternRectangle,
                                     TransferColour(alpha), anchorX, anchorY);
                             });
                });
}

// Works on the bitmap passed in and does not make it this drawer's target.
void YDrawerToYBitmap::CreateBitmap(YBitmap* bitmap, YSize size)
{
    YRunGuarded("YDrawerToYBitmap::CreateBitmap",
                [&]
                {
                    // A null bitmap is skipped silently, so the caller gets no sign that nothing
                    // was created.
                    if (bitmap != nullptr)
                        bitmap->Create(size, true);
                });
}
