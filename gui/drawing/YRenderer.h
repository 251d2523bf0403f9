#pragma once

#include <cstdint>

#include "foundation/YObject.h"
#include "foundation/YRectangle.h"
#include "foundation/YSize.h"

class YBitmap;
class YControl;
class YDrawer;
class YStyle;

// The renderer a drawing style keeps: it paints the controls of the windows
// that use the style into bitmaps of their own, hands out drawers bound to
// the style, and is told when a bitmap's pixels changed. The operations are
// in the renderer interface's order.
//
// Built so far: the owner, the drawers and the bitmap operations. Dirty
// areas, painting and the controls' own bitmaps (slots 1 to 3, 8 and 9)
// come with the painting of controls and do nothing yet.
class YRenderer_YBitmap : public YObject
{
public:
    // The style whose drawers the renderer makes (not owned).
    explicit YRenderer_YBitmap(YStyle* style) noexcept : m_style(style) {}

    // 0: the pointer the style hands over when it sets itself up; kept and
    // read nowhere here.
    virtual void SetOwner(void* owner) noexcept;
    // 1: called when a control's visible rectangle is brought up to date.
    virtual void UpdateControl(YControl* control);
    // 2: adds the rectangle to the control's dirty area.
    virtual bool AddDirtyRectangle(YControl* control, const YRectangle& rectangle);
    // 3: paints the rectangle of the control and copies it into its window.
    virtual void PaintControl(YControl* control, const YRectangle& rectangle);
    // 4: a new drawer bound to the style, the control and its state, without
    // a bitmap; 5 deletes it (nothing for null).
    virtual YDrawer* CreateDrawer(YControl* control);
    virtual void ReleaseDrawer(YControl* control, YDrawer* drawer);
    // 6: after the bitmap's pixels changed: the cached copies are dropped,
    // failures contained and logged.
    virtual void UpdateBitmap(YBitmap* bitmap);
    // 7: gives a bitmap the renderer paints into a new size.
    virtual void CreateBitmap(YBitmap* bitmap, YSize size);
    // 8 and 9: the control was hidden, or removed from its window: its
    // bitmap goes.
    virtual void OnControlHidden(YControl* control);
    virtual void OnControlRemoved(YControl* control);

    void* GetOwner() const noexcept { return m_owner; }
    YStyle* GetStyle() const noexcept { return m_style; }

    // Whether control drawers may draw through system bitmaps (none here).
    uint8_t UseSystemDrawing = 0;
    // A control without a parent that is no window gets an opaque black
    // background before it paints.
    uint8_t FillTopLevelBlack = 1;

private:
    void* m_owner = nullptr;
    YStyle* m_style;
};
