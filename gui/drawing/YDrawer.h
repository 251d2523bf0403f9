#pragma once

#include <cstdint>

#include "foundation/YColor.h"
#include "foundation/YList.h"
#include "foundation/YObject.h"
#include "foundation/YPoint.h"
#include "foundation/YPointF.h"
#include "foundation/YRectangle.h"
#include "gui/drawing/YDrawState.h"
#include "foundation/YColorOp.h"

class YAlphaMask;
class YBitmap;
class YFont;
class YString;

// How AlignedBitBlt places a picture in a larger rectangle: 1 left, 2 right,
// 4 fill the width; 8 top, 16 bottom, 32 fill the height. Without a
// horizontal (vertical) flag the picture is centred that way.
using YImageAlignment = uint8_t;

// The one drawing interface of the GUI: queries of size and clip, the style's
// resources, and the drawing primitives. Every primitive receives its colour
// and colour operation (None and values outside 1 to 16 draw nothing); no
// drawer keeps a current colour or font. Rectangles are inclusive and taken by
// value; coordinates are target pixels and never scaled (ScaleX and ScaleY
// serve callers that scale design sizes). Clip and pens belong to the target
// bitmap, so every drawer of one bitmap shares them.
//
// YDrawer itself is the offset drawer: it owns no pixels and forwards every
// operation (but the composite transfers, built on its own BitBlt and
// StretchBlt) to its target drawer, target-side coordinates (rectangle edges,
// points, point lists, fractional points) shifted by its origin; source
// rectangles and positions inside bitmaps are not shifted, colours pass
// unchanged, and the target's exceptions pass through. Without a target it
// draws nothing and answers neutral values (null, 0, opaque black; a scale
// keeps the value).
class YDrawer : public YObject
{
public:
    YDrawer() noexcept = default;
    YDrawer(const YDrawer&) = delete;
    YDrawer& operator=(const YDrawer&) = delete;
    ~YDrawer() override = default; // 0

    // Queries and the style's resources.

    // Own size, or the target's size minus the origin when it is 0.
    virtual int32_t GetWidth() const;             // 1
    virtual int32_t GetHeight() const;            // 2
    virtual YBitmap* GetIcon(int32_t id) const;   // 3
    virtual YBitmap* GetBitmap(int32_t id) const; // 4
    // Id -1 stands for the control's own font.
    virtual YFont* GetFont(int32_t id) const;  // 5
    virtual YColor GetColor(int32_t id) const; // 6
    virtual int32_t GetSize(int32_t id) const; // 7
    // The alpha for pictures of the control in its state.
    virtual int32_t GetStateAlpha() const;       // 8
    virtual int32_t ScaleX(int32_t value) const; // 9
    virtual int32_t ScaleY(int32_t value) const; // 10
    virtual YDrawState GetState() const;         // 11
    virtual void SetState(YDrawState state);     // 12
    // The target's clip in this drawer's coordinates.
    virtual YRectangle GetClipRectangle() const;                // 13
    virtual void SetClipRectangle(const YRectangle& rectangle); // 14

    // Bitmap transfers.

    // The pattern's rectangle tiled over the destination from its left-top
    // corner, the last tiles cut. The offset drawer lays the tiles that reach
    // its clip by BitBlt.
    virtual void PatBlt(YRectangle destination, YBitmap* pattern, YRectangle patternRectangle,
                        uint8_t alpha, YColorOp op); // 15
    // The source area whose left-top pixel is sourcePoint, at the same size.
    virtual void BitBlt(YRectangle destination, YBitmap* source, YPoint sourcePoint, uint8_t alpha,
                        YColorOp op); // 16
    virtual void AlphaMask(YRectangle destination, YAlphaMask* mask, YPoint maskPoint,
                           const YColor& colour, YColorOp op); // 17
    // The source rectangle scaled onto the destination.
    virtual void StretchBlt(YRectangle destination, YBitmap* source, YRectangle sourceRectangle,
                            uint8_t alpha, YColorOp op); // 18
    // Scaled across, its rows repeated downwards; the offset drawer stretches
    // bands of the source's height (the last one cut) by StretchBlt.
    virtual void StretchBltH(YRectangle destination, YBitmap* source, YRectangle sourceRectangle,
                             uint8_t alpha, YColorOp op); // 19
    // Scaled downwards, its columns repeated across; the offset drawer in
    // bands of the source's width.
    virtual void StretchBltV(YRectangle destination, YBitmap* source, YRectangle sourceRectangle,
                             uint8_t alpha, YColorOp op); // 20
    // The one version for every drawer: the source placed by the alignment,
    // shrunk to fit keeping its proportions (integer division), by BitBlt at
    // its own size, else by StretchBlt; nothing when either rectangle is less
    // than two pixels wide or high.
    virtual void AlignedBitBlt(YRectangle destination, YBitmap* source, YRectangle sourceRectangle,
                               YImageAlignment alignment, uint8_t alpha, YColorOp op); // 21

    // Text, lines and shapes.

    virtual void AlignedTextOut(YFont* font, YRectangle rectangle, const YString& text,
                                uint8_t flags, const YColor& colour, YColorOp op);       // 22
    virtual void MoveTo(const YPoint& point);                                            // 23
    virtual void LineTo(const YPoint& point, const YColor& colour, YColorOp op);         // 24
    virtual void MoveToF(const YPointF& point);                                          // 25
    virtual void LineToF(const YPointF& point, const YColor& colour, YColorOp op);       // 26
    virtual void Rectangle(YRectangle rectangle, const YColor& colour, YColorOp op);     // 27
    virtual void FillRectangle(YRectangle rectangle, const YColor& colour, YColorOp op); // 28
    virtual void FillRectangleGradient(YRectangle rectangle, const YColor& first,
                                       const YColor& last, int32_t direction,
                                       YColorOp op); // 29
    virtual void RoundRectangle(YRectangle rectangle, int32_t radius, const YColor& colour,
                                YColorOp op); // 30
    virtual void FillRoundRectangle(YRectangle rectangle, int32_t radius, const YColor& colour,
                                    YColorOp op);                                              // 31
    virtual void Circle(YPoint centre, int32_t radius, const YColor& colour, YColorOp op);     // 32
    virtual void FillCircle(YPoint centre, int32_t radius, const YColor& colour, YColorOp op); // 33
    virtual void PolyLine(const YList<YPoint>& points, const YColor& colour, YColorOp op);     // 34
    virtual void FillPolygon(const YList<YPoint>& points, const YColor& colour, YColorOp op);  // 35

    // Single pixels.

    virtual YColor GetPixel(const YPoint& point) const;               // 36
    virtual void SetPixel(const YPoint& point, const YColor& colour); // 37

    // The offset drawer's fields; a drawer starts with all of them 0.

    // The drawer forwarded to (not owned); null in drawers that draw themselves.
    YDrawer* GetTarget() const noexcept { return m_target; }
    void SetTarget(YDrawer* target) noexcept { m_target = target; }
    int32_t GetOriginX() const noexcept { return m_originX; }
    int32_t GetOriginY() const noexcept { return m_originY; }
    // Added to every target-side coordinate before forwarding.
    void SetOrigin(int32_t x, int32_t y) noexcept
    {
        m_originX = x;
        m_originY = y;
    }
    // The own size GetWidth and GetHeight report; 0 follows the target.
    void SetSize(int32_t width, int32_t height) noexcept
    {
        m_width = width;
        m_height = height;
    }
    // The alpha of the shadow the text operation draws under text.
    uint8_t GetTextShadowAlpha() const noexcept { return m_textShadowAlpha; }
    void SetTextShadowAlpha(uint8_t alpha) noexcept { m_textShadowAlpha = alpha; }

private:
    YRectangle Shifted(YRectangle rectangle) const noexcept;
    YPoint Shifted(YPoint point) const noexcept;

    YDrawer* m_target = nullptr;
    int32_t m_originX = 0;
    int32_t m_originY = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    uint8_t m_textShadowAlpha = 0;
};
