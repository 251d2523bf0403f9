#pragma once

#include <cstdint>

#include "foundation/YObject.h"
#include "foundation/YRectangle.h"
#include "foundation/YSize.h"

class YBitmap;
class YControl;
class YDrawer;
class YDrawerToYBitmap;
class YStyle;
template <class Base> class YDrawerUsingStyle;

// The renderer a drawing style keeps: it paints the controls of the windows
// that use the style into bitmaps of their own, hands out drawers bound to
// the style, and is told when a bitmap's pixels changed.
//
// Every painted control owns a bitmap of its current size, attached to it
// under "YBCP". A control of type 0 ("empty") owns none: it is painted by
// its nearest ancestor of another type, which its dirty areas reach too. The
// renderer takes no lock; the window's painting runs it on the GUI thread.
class YRenderer_YBitmap : public YObject
{
public:
    // The style whose drawers the renderer makes (not owned).
    explicit YRenderer_YBitmap(YStyle* style) noexcept : m_style(style) {}

    // The pointer the style hands over when it sets itself up; kept and
    // read nowhere here.
    virtual void SetOwner(void* owner) noexcept;
    // The tag of a control's bitmap.
    static constexpr uint32_t BitmapTag = 0x50434259; // "YBCP"

    // Called when a control's visible rectangle is brought up to date;
    // nothing here.
    virtual void UpdateControl(YControl* control);
    // Adds the rectangle (control coordinates) to the control's dirty
    // rectangle (their bounding box; an empty rectangle only sets the dirty
    // flag) and, for a control of type 0, its part inside the visible
    // rectangle of the nearest ancestor of another type to that ancestor's.
    // False, with nothing changed, when the dirty rectangle held it already.
    virtual bool AddDirtyRectangle(YControl* control, const YRectangle& rectangle);
    // Paints the rectangle (control coordinates) of the control into its
    // bitmap, which starts from what its painted ancestor shows there (a
    // control without parent that is no window, from opaque black), lets the
    // control draw its background and, unless collapsed, its contents, and
    // copies the result into its window's back buffer. A control whose
    // attachment table is full is not painted (logged once); an ancestor
    // without a bitmap leaves the bitmap's pixels as they are. Failures pass
    // to the caller; the bitmap's clip is reset in any case.
    virtual void PaintControl(YControl* control, const YRectangle& rectangle);
    // A new drawer bound to the control's style (the default style for a
    // window without one), the control, its state and its text shadow,
    // without a bitmap; ReleaseDrawer deletes it (nothing for null).
    virtual YDrawer* CreateDrawer(YControl* control);
    virtual void ReleaseDrawer(YControl* control, YDrawer* drawer);
    // After the bitmap's pixels changed: the cached copies are dropped,
    // failures contained and logged.
    virtual void UpdateBitmap(YBitmap* bitmap);
    // Gives a bitmap the renderer paints into a new size.
    virtual void CreateBitmap(YBitmap* bitmap, YSize size);
    // The control was hidden, or removed from its window: its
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

    // The control's bitmap, or null.
    static YBitmap* FindBitmap(const YControl* control) noexcept;

private:
    // The style, control, state and text shadow of a control's drawer.
    void SetUpDrawer(YDrawerUsingStyle<YDrawerToYBitmap>& drawer, YControl* control) const;
    // The control's bitmap at its current size, made (opaque black) on first
    // use; null when it cannot be attached.
    YBitmap* PrepareBitmap(YControl* control);

    void* m_owner = nullptr;
    YStyle* m_style;
    bool m_reportedFullTable = false;
};
