/*
 * Gives each painted control a bitmap of its own, kept in the control's attachment table, and
 * copies the finished area to the window's drawer. Invalid areas are merged into the control and,
 * when it is of type 0 and so has no painting of its own, into its nearest ancestor of another
 * type. Painting first lays down what is beneath the control, then lets the control draw through a
 * drawer bound to its style and state. What is beneath comes from the ancestor's bitmap, so
 * ancestors must be painted before their descendants.
 */
#include "gui/drawing/YRenderer.h"

#include <memory>

#include "foundation/YAttachmentTable.h"
#include "foundation/YDebugLog.h"
#include "foundation/YFormat.h"
#include "gui/YStyle.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YControlInternal.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/drawing/YDrawerUsingStyle.h"
#include "gui/images/YBitmap.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "vector/YImage32.h"

static_assert(YRenderer_YBitmap::BitmapTag == YAttachmentTag("YBCP"));

namespace
{
// Merges the rectangle into the control's dirty rectangle; false when it held it already.
bool MergeDirty(YControl* control, const YRectangle& rectangle)
{
    YRectangle& dirty = control->DirtyRect();
    if (dirty.left <= rectangle.left && dirty.top <= rectangle.top &&
        dirty.right >= rectangle.right && dirty.bottom >= rectangle.bottom)
        return false;
    // An empty dirty rectangle is replaced, not joined, so its coordinates cannot stretch the
    // result. Joining {0, 0, 9, 9} with {5, 5, 14, 9} gives {0, 0, 14, 9}.
    if (dirty.IsEmpty())
        dirty = rectangle;
    else if (!rectangle.IsEmpty())
        dirty = YBounding(dirty, rectangle);
    control->DirtyAll() = 1;
    return true;
}

YPoint TopLeftInParent(const YControl* control)
{
    const YRectangle inParent = control->GetRectInParent();
    return YPoint{inParent.left, inParent.top};
}

// From the point in the control's coordinates up through its ancestors of type 0 to the
// nearest ancestor of another type, the point following into each parent's coordinates;
// null when every ancestor is of type 0.
YControl* PaintedAncestor(const YControl* control, YPoint& point)
{
    const YControl* at = control;
    YControl* parent = at->GetParent();
    while (parent != nullptr)
    {
        // The offset is added before the parent's type is tested, so the point is already in the
        // coordinates of the ancestor returned. A control at (10, 5) in a type 0 parent that lies
        // at (20, 30) turns (0, 0) into (30, 35).
        const YPoint offset = TopLeftInParent(at);
        point = YPoint{YAddSaturated(point.x, offset.x), YAddSaturated(point.y, offset.y)};
        if (parent->GetControlType() != YControlTypeEmpty)
            return parent;
        at = parent;
        parent = at->GetParent();
    }
    return nullptr;
}

// Resets a bitmap's clip to the whole bitmap when it leaves the scope.
class WholeClip
{
public:
    explicit WholeClip(YBitmap& bitmap) noexcept : m_bitmap(bitmap) {}
    ~WholeClip() { Reset(); }
    WholeClip(const WholeClip&) = delete;
    WholeClip& operator=(const WholeClip&) = delete;
    void Reset() noexcept
    {
        // Rectangles are inclusive, hence the last column and row are the size minus one.
        m_bitmap.SetClipRectangle(
            YRectangle{0, 0, m_bitmap.GetWidth() - 1, m_bitmap.GetHeight() - 1});
    }

private:
    YBitmap& m_bitmap;
};

void FillOpaqueBlack(YBitmap& bitmap, const YRectangle& area)
{
    if (area.IsEmpty() || bitmap.GetPixels() == nullptr)
        return;
    const YColor black{0, 0, 0, 255};
    // No clipping happens here, so the area must lie inside the bitmap. With a width of 100, left
    // 10 and top 2 start at pixel 210.
    YColor* first = bitmap.GetPixels() + int64_t{area.top} * bitmap.GetWidth() + area.left;
    YImageSet32(reinterpret_cast<const uint8_t*>(&black), reinterpret_cast<uint8_t*>(first),
                bitmap.GetWidth() * 4, YImageSize{area.Width(), area.Height()});
}
} // namespace

YBitmap* YRenderer_YBitmap::FindBitmap(const YControl* control) noexcept
{
    return static_cast<YBitmap*>(const_cast<YControl*>(control)->GetAttachments().Find(BitmapTag));
}

void YRenderer_YBitmap::SetOwner(void* owner) noexcept
{
    m_owner = owner;
}

void YRenderer_YBitmap::UpdateControl(YControl*)
{
}

bool YRenderer_YBitmap::AddDirtyRectangle(YControl* control, const YRectangle& rectangle)
{
    // An area already held ends the call here, before the ancestor is looked at.
    if (!MergeDirty(control, rectangle))
        return false;
    if (control->GetControlType() != YControlTypeEmpty)
        return true;
    YPoint shift{0, 0};
    // The moved area is cut to what the ancestor shows, so a type 0 control reaching past it adds
    // nothing outside. The result stays true even if the ancestor held the area already.
    if (YControl* painter = PaintedAncestor(control, shift))
        MergeDirty(painter,
                   YIntersect(YMoved(rectangle, shift.x, shift.y), painter->GetVisibleRect()));
    return true;
}

YBitmap* YRenderer_YBitmap::PrepareBitmap(YControl* control)
{
    const YSize size = control->GetCurrentSize();
    if (YBitmap* bitmap = FindBitmap(control))
    {
        // A new size loses the old pixels.
        bitmap->Create(size);
        return bitmap;
    }
    auto made = std::make_unique<YBitmap>();
    // On failure the unique_ptr still owns the bitmap and frees it on return.
    if (!control->GetAttachments().Attach(BitmapTag, made.get(), YAttachmentSlot::Owned))
    {
        // The flag belongs to the renderer, so only the first control that fails is logged.
        if (!m_reportedFullTable)
        {
            m_reportedFullTable = true;
            YDebugLog(YFormat("YRenderer_YBitmap: control \"{0}\" is not painted: its "
                              "attachment table is full.")
                          .Arg(control->GetPathName(-1))
                          .ToString());
        }
        return nullptr;
    }
    // The table owns the bitmap from here; the unique_ptr must let go before Create, or an
    // exception there would delete it twice.
    YBitmap* bitmap = made.release();
    bitmap->Create(size);
    FillOpaqueBlack(*bitmap, YRectangle{0, 0, bitmap->GetWidth() - 1, bitmap->GetHeight() - 1});
    return bitmap;
}

void YRenderer_YBitmap::PaintControl(YControl* control, const YRectangle& rectangle)
{
    if (control->GetControlType() == YControlTypeEmpty)
        return;
    YBitmap* bitmap = PrepareBitmap(control);
    if (bitmap == nullptr || bitmap->GetPixels() == nullptr)
        return;
    // Declared before the clip is narrowed, so that each early return and any exception restores
    // the whole clip.
    WholeClip clip(*bitmap);
    bitmap->SetClipRectangle(rectangle);
    // Read back because the bitmap clamps the clip: this is the part of the request that lies on
    // the bitmap.
    const YRectangle area = bitmap->GetClipRectangle();
    if (area.IsEmpty())
        return;

    if (control->GetParent() == nullptr)
    {
        if (control->GetControlType() != YControlTypeWindow && FillTopLevelBlack != 0)
            FillOpaqueBlack(*bitmap, area);
    }
    else
    {
        // Starts from the requested corner, not the clamped one, so that it matches the unclamped
        // target below; the clip cuts the copy.
        YPoint from{rectangle.left, rectangle.top};
        if (YControl* painter = PaintedAncestor(control, from))
        {
            if (YBitmap* beneath = FindBitmap(painter))
            {
                YRectangle target = rectangle;
                bitmap->CopyRectangle(target, *beneath, from);
            }
        }
    }

    YDrawerUsingStyle<YDrawerToYBitmap> drawer;
    SetUpDrawer(drawer, control);
    drawer.SetUseSystemDrawing(UseSystemDrawing != 0);
    drawer.SetTargetBitmap(bitmap);
    bitmap->SetClipRectangle(rectangle);
    control->DrawBackground(drawer);
    // A collapsed control still gets its background, but not its content.
    if (!control->IsCollapsed())
        control->Paint(drawer);
    // Drawing code may have changed the clip, which belongs to the bitmap, so it is whole again
    // before the bitmap serves as a source.
    clip.Reset();

    YWindow* window = control->GetWindow();
    YWindowSystem* system = YControlWindowSystem();
    YDrawer* descriptor =
        window != nullptr && system != nullptr ? system->GetDescriptor(window) : nullptr;
    // Without a window drawer the control's bitmap is still up to date; only the copy to the
    // window is left out.
    if (descriptor == nullptr)
        return;
    const YPoint origin = control->GetOrigin();
    // Only the destination is shifted. With origin (100, 50), area {10, 10, 19, 19} goes to {110,
    // 60, 119, 69} and is read from (10, 10).
    descriptor->BitBlt(YMoved(area, origin.x, origin.y), bitmap, YPoint{area.left, area.top}, 255,
                       YColorOp::Copy);
}

void YRenderer_YBitmap::SetUpDrawer(YDrawerUsingStyle<YDrawerToYBitmap>& drawer,
                                    YControl* control) const
{
    // Without a control the renderer's own style serves, and the drawer keeps state 0 and no text
    // shadow.
    YStyle* style = control != nullptr ? control->GetStyle() : m_style;
    drawer.SetStyle(style);
    drawer.SetControl(control);
    if (control == nullptr)
        return;
    drawer.SetState(control->GetDrawState());
    drawer.SetTextShadowAlpha(style != nullptr && control->HasTextShadow()
                                  ? style->GetTextShadowAlpha(control)
                                  : uint8_t{0});
}

// The caller gets a drawer without a target bitmap, must set one before drawing, and hands the
// drawer back to ReleaseDrawer.
YDrawer* YRenderer_YBitmap::CreateDrawer(YControl* control)
{
    auto drawer = std::make_unique<YDrawerUsingStyle<YDrawerToYBitmap>>();
    SetUpDrawer(*drawer, control);
    return drawer.release();
}

void YRenderer_YBitmap::ReleaseDrawer(YControl*, YDrawer* drawer)
{
    // Deleting through the base pointer works because YDrawer's destructor is virtual.
    delete drawer;
}

void YRenderer_YBitmap::UpdateBitmap(YBitmap* bitmap)
{
    YRunGuarded("YRenderer_YBitmap::UpdateBitmap",
                [bitmap] { YDrawerToYBitmap::UpdateBitmap(bitmap); });
}

void YRenderer_YBitmap::CreateBitmap(YBitmap* bitmap, YSize size)
{
    YDrawerToYBitmap::CreateBitmap(bitmap, size);
}

void YRenderer_YBitmap::OnControlHidden(YControl* control)
{
    // The next PrepareBitmap finds no bitmap and starts again from a new, opaque black one.
    control->GetAttachments().Remove(BitmapTag);
}

void YRenderer_YBitmap::OnControlRemoved(YControl* control)
{
    control->GetAttachments().Remove(BitmapTag);
}
