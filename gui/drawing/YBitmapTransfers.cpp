// The bitmap transfers of the bitmap drawer: BitBlt, StretchBlt, StretchBltH
// and StretchBltV.

#include "foundation/YDebugLog.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/images/YBitmap.h"
#include "gui/kernels/YBitBltKernels.h"
#include "gui/kernels/YStretchKernels.h"

namespace
{
// What the kernels read of a prepared source: its pixels, or the expanded
// copy of an indexed one.
const YBitmap& KernelSource(const YBitmap& source) noexcept
{
    return source.IsIndexed() ? *source.GetExpandedCopy() : source;
}

// The colour the transfer kernels get: only its alpha byte means something.
YColor TransferColour(uint8_t alpha) noexcept
{
    return YColor{0, 0, 0, alpha};
}
} // namespace

void YDrawerToYBitmap::BitBlt(YRectangle destination, YBitmap* source, YPoint sourcePoint,
                              uint8_t alpha, YColorOp op)
{
    YRunGuarded("YDrawerToYBitmap::BitBlt",
                [&]
                {
                    if (m_bitmap == nullptr || source == nullptr)
                        return;
                    // The plain rectangle copy: clipped as the kernels clip,
                    // alpha included, no preparation.
                    if (op == YColorOp::Copy)
                    {
                        m_bitmap->CopyRectangle(destination, *source, sourcePoint);
                        return;
                    }
                    if (!PrepareBitmap(source))
                        return;
                    // The system's blend would take this; never here.
                    if (SystemBlends(op))
                        return;
                    YBitmap* target = KernelTarget();
                    if (target == nullptr)
                        return;
                    YDrawWithColorOp<YDrawOperation::BitBlt>(op, *target, destination,
                                                             KernelSource(*source), sourcePoint,
                                                             TransferColour(alpha));
                });
}

void YDrawerToYBitmap::StretchBlt(YRectangle destination, YBitmap* source, YRectangle from,
                                  uint8_t alpha, YColorOp op)
{
    YRunGuarded(
        "YDrawerToYBitmap::StretchBlt",
        [&]
        {
            if (m_bitmap == nullptr || source == nullptr)
                return;
            // Copy between two system bitmaps would be the system's
            // stretch, Alphablend onto one its blend; never here.
            if (op == YColorOp::Copy && m_bitmap->HasSystemBitmap() && source->HasSystemBitmap())
                return;
            if (!PrepareBitmap(source) || SystemBlends(op))
                return;
            YBitmap* target = KernelTarget();
            if (target == nullptr)
                return;
            YDrawWithColorOp<YDrawOperation::StretchBlt>(
                op, *target, destination, KernelSource(*source), float(from.left), float(from.top),
                float(from.right), float(from.bottom), TransferColour(alpha));
        });
}

void YDrawerToYBitmap::StretchBltH(YRectangle destination, YBitmap* source, YRectangle from,
                                   uint8_t alpha, YColorOp op)
{
    YRunGuarded("YDrawerToYBitmap::StretchBltH",
                [&]
                {
                    if (m_bitmap == nullptr || source == nullptr)
                        return;
                    // Alphablend onto a system bitmap would be the system's
                    // blend in bands; never here.
                    if (!PrepareBitmap(source) || SystemBlends(op))
                        return;
                    YBitmap* target = KernelTarget();
                    if (target == nullptr)
                        return;
                    YDrawWithColorOp<YDrawOperation::StretchBltH>(
                        op, *target, destination, KernelSource(*source), float(from.left), from.top,
                        float(from.right), from.bottom, TransferColour(alpha));
                });
}

void YDrawerToYBitmap::StretchBltV(YRectangle destination, YBitmap* source, YRectangle from,
                                   uint8_t alpha, YColorOp op)
{
    YRunGuarded("YDrawerToYBitmap::StretchBltV",
                [&]
                {
                    if (m_bitmap == nullptr || source == nullptr)
                        return;
                    if (!PrepareBitmap(source) || SystemBlends(op))
                        return;
                    YBitmap* target = KernelTarget();
                    if (target == nullptr)
                        return;
                    YDrawWithColorOp<YDrawOperation::StretchBltV>(
                        op, *target, destination, KernelSource(*source), from.left, float(from.top),
                        from.right, float(from.bottom), TransferColour(alpha));
                });
}
