#pragma once

#include "foundation/YDebugLog.h"
#include "foundation/YSize.h"
#include "gui/drawing/YDrawer.h"

// The drawer that paints into a YBitmap with the renderer's pixel kernels:
// every control, window and off-screen picture ends here.
//
// Each primitive takes its arguments as they come, lets the colour operation
// choose the kernel of that mode (None and values outside 1 to 16 draw
// nothing) and leaves all clipping to the kernel, which keeps to the bitmap's
// clip rectangle. Bitmaps have no system bitmaps on this platform, so the
// system routes (Win32 drawing where the target has a system bitmap) are
// never taken and the kernels draw every colour operation. An indexed target
// receives nothing; an indexed source is read through its expanded copy.
//
// Every primitive runs inside a guard: a YException ends it quietly, any
// other exception after "SYSTEM EXCEPTION! ..." naming
// "YDrawerToYBitmap::<operation>" went to the debug log; pixels written
// stay, and nothing reaches the caller.
//
// The resource and state operations are the offset drawer's:
// with a target drawer they forward to it, without one they answer neutral
// values; YDrawerUsingStyle answers them from a style.
class YDrawerToYBitmap : public YDrawer
{
public:
    YDrawerToYBitmap() noexcept = default;

    // The bitmap drawn into (not owned; it must outlive the drawer).
    YBitmap* GetTargetBitmap() const noexcept { return m_bitmap; }
    void SetTargetBitmap(YBitmap* bitmap) noexcept { m_bitmap = bitmap; }
    // Whether shapes may draw through the target's system bitmap.
    bool GetUseSystemDrawing() const noexcept { return m_useSystemDrawing; }
    void SetUseSystemDrawing(bool use) noexcept { m_useSystemDrawing = use; }

    // Readies a source for the transfers: false (and nothing made) for a null
    // or empty bitmap, else true; an indexed source gets its expanded copy,
    // made once. A failure while making it is contained and answers false.
    static bool PrepareBitmap(YBitmap* bitmap);
    // After a bitmap's owner changed its pixels or palette: drops what
    // PrepareBitmap made, so the next transfer reads the new picture.
    static void UpdateBitmap(YBitmap* bitmap);
    // Gives a bitmap the renderer paints into a new size: YBitmap::Create
    // (plain storage here, no system bitmap) under the guard, nothing for a
    // null bitmap; the caller learns of a failure from the bitmap's state.
    static void CreateBitmap(YBitmap* bitmap, YSize size);

    int32_t GetWidth() const override;  // 1
    int32_t GetHeight() const override; // 2
    YRectangle GetClipRectangle() const override;
    // Clamped to the bitmap; no intersection with the previous clip.
    void SetClipRectangle(const YRectangle& rectangle) override;

    // The pattern rectangle tiled from the destination's own left-top corner,
    // clipping cutting the tiling without moving it; the pattern is prepared
    // first in every mode.
    void PatBlt(YRectangle destination, YBitmap* pattern, YRectangle patternRectangle,
                uint8_t alpha, YColorOp op) override;
    // Copy copies the pixels unchanged, alpha included (the alpha argument
    // plays no part); every other mode goes through its kernel.
    void BitBlt(YRectangle destination, YBitmap* source, YPoint sourcePoint, uint8_t alpha,
                YColorOp op) override;
    // The colour through the mask, the mask point under the destination's
    // left-top corner; nothing for a null mask.
    void AlphaMask(YRectangle destination, YAlphaMask* mask, YPoint maskPoint, const YColor& colour,
                   YColorOp op) override;
    // The stretches sample bilinearly in every mode, Copy included.
    void StretchBlt(YRectangle destination, YBitmap* source, YRectangle sourceRectangle,
                    uint8_t alpha, YColorOp op) override;
    void StretchBltH(YRectangle destination, YBitmap* source, YRectangle sourceRectangle,
                     uint8_t alpha, YColorOp op) override;
    void StretchBltV(YRectangle destination, YBitmap* source, YRectangle sourceRectangle,
                     uint8_t alpha, YColorOp op) override;

    void AlignedTextOut(YFont* font, YRectangle rectangle, const YString& text, uint8_t flags,
                        const YColor& colour, YColorOp op) override;
    // The bitmap's integer pen; the fractional pen stays.
    void MoveTo(const YPoint& point) override;
    // The anti-aliased integer line from the integer pen, which then moves to
    // the point (also when the line misses the clip); nothing, and the pen
    // stays, when it is there already or the mode draws nothing.
    void LineTo(const YPoint& point, const YColor& colour, YColorOp op) override;
    // The bitmap's fractional pen; the integer pen stays.
    void MoveToF(const YPointF& point) override;
    // The fractional line from the fractional pen, which then moves to the
    // point; nothing within 1e-50 of the pen, and nothing (the pen staying)
    // for a point with a NaN or infinite coordinate.
    void LineToF(const YPointF& point, const YColor& colour, YColorOp op) override;
    // The one-pixel outline, its corners in either order.
    void Rectangle(YRectangle rectangle, const YColor& colour, YColorOp op) override;
    // Copy, and Alphablend of an opaque colour, store the colour's four bytes
    // in every pixel; the other modes combine it through their kernels.
    void FillRectangle(YRectangle rectangle, const YColor& colour, YColorOp op) override;
    // One FillRectangle (the virtual one) per column for direction 1, per row
    // for any other value, each in the two colours' byte-wise mix at
    // t = 255 * step / steps. Where the fill is this drawer's own the strips
    // go straight to the pixels, with the same bytes.
    void FillRectangleGradient(YRectangle rectangle, const YColor& first, const YColor& last,
                               int32_t direction, YColorOp op) override;
    void RoundRectangle(YRectangle rectangle, int32_t radius, const YColor& colour,
                        YColorOp op) override;
    void FillRoundRectangle(YRectangle rectangle, int32_t radius, const YColor& colour,
                            YColorOp op) override;
    void Circle(YPoint centre, int32_t radius, const YColor& colour, YColorOp op) override;
    void FillCircle(YPoint centre, int32_t radius, const YColor& colour, YColorOp op) override;
    // The integer lines through the points, left open; the integer pen ends
    // on the last point.
    void PolyLine(const YList<YPoint>& points, const YColor& colour, YColorOp op) override;
    // The aliased scan-line fill of the closed outline (YFillPolygon); the
    // pen stays.
    void FillPolygon(const YList<YPoint>& points, const YColor& colour, YColorOp op) override;

    // The pixel at a point inside the clip rectangle (through the palette of
    // an indexed bitmap); opaque black anywhere else.
    YColor GetPixel(const YPoint& point) const override;
    // Stores the colour as it is, alpha included, at a point inside the clip.
    void SetPixel(const YPoint& point, const YColor& colour) override;

private:
    // Whether Alphablend goes to the system's blending: onto a target with a
    // system bitmap, which no bitmap has here.
    bool SystemBlends(YColorOp op) const noexcept;
    // Whether the drawer is of a type known to keep this class's
    // FillRectangle, so that a gradient may skip the call per strip.
    bool KeepsOwnFill() const noexcept;
    // The target when the kernels may draw into it (a 32-bit bitmap), else null.
    YBitmap* KernelTarget() const noexcept;
    // The body of a shape: draw(target) inside the guard named operation,
    // when there is a kernel target.
    template <typename Draw> void GuardedShape(const char* operation, Draw&& draw)
    {
        YRunGuarded(operation,
                    [&]
                    {
                        if (YBitmap* target = KernelTarget())
                            draw(*target);
                    });
    }
    // The road of the transfers to their kernels: the source prepared, then
    // kernel(target, the pixels the kernels read of the source); nothing when
    // there is no target, source or kernel target, or the system would blend.
    template <typename Kernel> void Transfer(YBitmap* source, YColorOp op, Kernel&& kernel);

    YBitmap* m_bitmap = nullptr;
    bool m_useSystemDrawing = false;
};
