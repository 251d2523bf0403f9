/*
 * Works out how big a control has to be, where it sits and which part of it shows. Needed sizes
 * are gathered from the leaves upwards: UpdateMinimalSizes measures the children before their
 * parent. Placement runs the other way: UpdateVisibleRects arranges a control first and its
 * children after it, because origins and visible rectangles are derived from the parent's. SetSize
 * and Resize store a new size and refresh rectangles only while the root's window is live.
 * Rectangles here have inclusive edges, so a width of 100 starting at 0 ends at 99.
 */
#include <algorithm>
#include <cmath>

#include "foundation/YStream.h"
#include "gui/YStyle.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YControlInternal.h"
#include "gui/controls/YWindow.h"
#include "gui/drawing/YRenderer.h"
#include "gui/layouts/YLayout.h"
#include "gui/windowsystem/YWindowSystem.h"

namespace
{
// Takes the maximum for each axis on its own, so 100x20 and 60x50 give 100x50, a size neither
// input had.
YSize Larger(YSize a, YSize b) noexcept
{
    return YSize{std::max(a.width, b.width), std::max(a.height, b.height)};
}

// A screen of at least one pixel, so that its proportions can be taken.
YRectangle AtLeastOnePixel(YRectangle area) noexcept
{
    // Edges are inclusive, so right equal to left is already one pixel wide; an area from 0 to -1
    // becomes 0 to 0.
    if (area.right < area.left)
        area.right = area.left;
    if (area.bottom < area.top)
        area.bottom = area.top;
    return area;
}

int64_t Width(const YRectangle& r) noexcept
{
    // Widened before subtracting, because the distance between two 32-bit edges may not fit in 32
    // bits. Edges 0 and 1919 give 1920.
    return int64_t{r.right} - r.left + 1;
}

int64_t Height(const YRectangle& r) noexcept
{
    return int64_t{r.bottom} - r.top + 1;
}
} // namespace

// --- Size queries ---

void YControl::GetMinimalSize(int32_t& width, int32_t& height)
{
    // Zero asks for nothing: ComputeMinimalWindowSize takes the maximum of this and the other
    // needs.
    width = 0;
    height = 0;
}

void YControl::GetDefaultSize(int32_t& width, int32_t& height)
{
    width = 0;
    height = 0;
    GetMinimalSize(width, height);
}

// Bit 1 says that the width may change and bit 2 the height; UpdateOwnMinimalSize reads them that
// way. A visible client control answering 1 and a layout answering 2 combine to 3. A hidden client
// control has no say.
uint8_t YControl::GetResizeFlags()
{
    uint8_t flags = 0;
    if (m_clientControl != nullptr && m_clientControl->m_flags.Visible())
    {
        flags = m_clientControl->GetResizeFlags();
        // Both bits are set already, so the layouts could add nothing.
        if (flags == 3)
            return 3;
    }
    for (YLayout* layout : m_layouts)
        flags = static_cast<uint8_t>(flags | layout->GetResizeFlags());
    return flags;
}

// With axis 0 the size passed is a width and the result a height; with axis 1 it is the reverse.
// This base version throws, so a control sized by the plastic paths needs its own implementation.
int32_t YControl::ComputePlasticSize(int32_t, int32_t)
{
    YThrowNotImplemented("compute plastic control size");
}

void YControl::AddDecorationSize(YRectangle&, YRectangle&)
{
}

void YControl::OnSizeChanged(YSize, YSize)
{
}

// A collapsed size of zero on an axis means that the axis keeps its normal size: 300x200 collapsed
// to 0x24 counts as 300x24. Layout code should ask here rather than read m_size, which still holds
// the expanded size.
YSize YControl::GetCurrentSize() const
{
    YSize size = m_size;
    if (m_flags.Collapsed())
    {
        if (m_collapsedSize.width != 0)
            size.width = m_collapsedSize.width;
        if (m_collapsedSize.height != 0)
            size.height = m_collapsedSize.height;
    }
    return size;
}

// Gives the origin as UpdateOrigin last stored it; a position set since then does not show yet.
YPoint YControl::GetPositionInWindow() const
{
    return m_origin;
}

YSize YControl::GetMaximalSize() const
{
    return m_maximalSize;
}

// Only stores the position. The origin and the visible rectangle follow at the next arranging
// pass.
void YControl::SetPosition(YPoint position)
{
    m_position = position;
}

int32_t YControl::ScaleSizeX(int32_t size) const
{
    YStyle* style = GetStyle();
    return style != nullptr ? style->ScaleX(size) : size;
}

int32_t YControl::ScaleSizeY(int32_t size) const
{
    YStyle* style = GetStyle();
    return style != nullptr ? style->ScaleY(size) : size;
}

// ComputePlasticSize works on the area inside the border, so the border comes off the given axis
// first and is added to the result on the other axis. For axis 0 that means side borders off the
// width, then top and bottom borders onto the height.
int32_t YControl::ComputePlasticExtent(int32_t axis, int32_t size)
{
    YStyle* style = GetStyle();
    if (style == nullptr)
        return ComputePlasticSize(axis, size);
    const int32_t inner = style->RemoveBorder(this, axis != 0, size);
    return style->AddBorder(this, axis == 0, ComputePlasticSize(axis, inner));
}

// The control's centre picks the screen, so a window spanning two monitors is measured against the
// one that holds the middle of this control. Without a native window there is no place to go by
// and the window system is asked with a null point; without a window system a fixed area is used.
YRectangle YControl::GetScreenWorkArea()
{
    YWindowSystem* system = YControlWindowSystem();
    if (system == nullptr)
        return YRectangle{0, 0, 1919, 1039};
    YWindow* window = GetWindow();
    if (window == nullptr || !window->IsNativeWindowCreated())
        return AtLeastOnePixel(system->GetWorkArea(nullptr));
    const YRectangle placed = system->GetWindowRectangle(window);
    const YSize size = GetCurrentSize();
    // The sums are made in 64 bits and saturated. A window at 1900, an origin of 50 and a width of
    // 100 give the centre 2000.
    const YPoint centre{YSaturate(int64_t{placed.left} + m_origin.x + size.width / 2),
                        YSaturate(int64_t{placed.top} + m_origin.y + size.height / 2)};
    return AtLeastOnePixel(system->GetWorkArea(&centre));
}

// --- Sizes and default sizes ---

void YControl::SetDefaultSizeFromStyle()
{
    // Writes m_size directly instead of through SetSize, so neither the display nor the native
    // window is touched.
    if (YStyle* style = GetStyle())
        style->GetDefaultControlSize(this, m_size.width, m_size.height);
    m_minimalSize = YSize{};
}

void YControl::RefreshDefaultSizes()
{
    YTreeLocker lock(this, YERWLock::Write);
    // Only controls placed by a layout or as client control, and allowed to grow, go back to the
    // style's default; a freely placed control keeps its size. The children are visited in either
    // case.
    if ((m_placingLayout != nullptr || m_flags.ClientControl()) && m_flags.GrowToMinimalSize())
    {
        if (YStyle* style = GetStyle())
            style->GetDefaultControlSize(this, m_size.width, m_size.height);
    }
    for (YControl* child : m_children)
        child->RefreshDefaultSizes();
}

// Applies a size without holding it to the minimum; Resize does that. The refresh depends on who
// places the control: a top-level control updates its own display and the native window, a
// laid-out one makes its parent arrange again, and a free one is only invalidated.
void YControl::SetSize(YSize size)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (size == m_size)
        return;
    const YSize old = m_size;
    m_size = size;
    if (IsTopLevel())
    {
        if (m_flags.WindowLive())
            UpdateDisplay();
        YWindow* window = GetWindow();
        YWindowSystem* system = YControlWindowSystem();
        if (window != nullptr && system != nullptr && m_flags.SystemWindowCreated())
        {
            // OnSizeChanged is called from here only, so it is reached just for top-level controls
            // whose system window exists.
            system->SetWindowSize(window, size);
            OnSizeChanged(size, old);
        }
        return;
    }
    // Before the window is live the stored size is enough, as the rectangles are not kept up to
    // date until then.
    if (!m_root->m_flags.WindowLive())
        return;
    // The parent's layouts may move siblings when this size changes, so the parent is recomputed
    // and not just this control. ArrangeChildren writes the client control's size directly, so
    // this does not lead back into SetSize for it.
    if (m_parent != nullptr && (m_flags.ClientControl() || m_placingLayout != nullptr))
    {
        m_parent->UpdateVisibleRects();
        m_parent->Invalidate();
    }
    else
        Invalidate();
}

void YControl::Resize(int32_t width, int32_t height)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (m_size == YSize{width, height})
        return;
    // A collapsed control keeps its expanded size. Otherwise each axis is raised to the minimum:
    // with a minimum of 80x30, a request for 50x40 stores 80x40.
    if (!m_flags.Collapsed())
    {
        // The size alone changes; the display follows below, once.
        YHeldWindowLive held(m_root->m_flags);
        SetSize(
            YSize{std::max(width, m_minimalSize.width), std::max(height, m_minimalSize.height)});
    }
    // The inner scope has to end before this test, since the held flag is the one read here.
    if (m_root->m_flags.WindowLive())
        UpdateDisplay();
}

// --- Rectangles and placement ---

YRectangle YControl::GetRect() const
{
    YTreeLocker lock(this, YERWLock::Read);
    return m_clientRect;
}

YRectangle YControl::GetContentRect()
{
    YRectangle rectangle = GetRect();
    if (YStyle* style = GetStyle())
        style->MoveContent(this, rectangle);
    return rectangle;
}

// The meaning of m_position depends on the placement. A free child counts from the parent's layout
// area, whose corner is added here; a laid-out child's position already includes it, and an
// overlay ignores both area and offset. A free child at 10 with a width of 100, no offset and a
// layout area starting at 4 spans 14 to 113.
YRectangle YControl::GetRectInParent() const
{
    YTreeLocker lock(this, YERWLock::Read);
    int64_t x = m_position.x;
    int64_t y = m_position.y;
    if (!m_flags.Overlay())
    {
        if (!m_flags.ClientControl() && m_placingLayout == nullptr)
        {
            x += m_offset.x;
            y += m_offset.y;
            if (m_parent != nullptr)
            {
                x += m_parent->m_layoutRect.left;
                y += m_parent->m_layoutRect.top;
            }
        }
        else if (!m_flags.IgnoreOffset())
        {
            x += m_offset.x;
            y += m_offset.y;
        }
    }
    const YSize size = GetCurrentSize();
    return YRectangle{YSaturate(x), YSaturate(y), YSaturate(x + size.width - 1),
                      YSaturate(y + size.height - 1)};
}

// Adds the place in the parent to the parent's origin, so the parent's origin must be up to date
// first. A control without a parent starts its own coordinate system at zero.
void YControl::UpdateOrigin()
{
    YTreeLocker lock(this, YERWLock::Write);
    if (m_parent == nullptr)
    {
        m_origin = YPoint{};
        return;
    }
    const YRectangle inParent = GetRectInParent();
    m_origin = YPoint{YAddSaturated(m_parent->m_origin.x, inParent.left),
                      YAddSaturated(m_parent->m_origin.y, inParent.top)};
}

void YControl::UpdateFrameRects()
{
    YTreeLocker lock(this, YERWLock::Write);
    if (YStyle* style = GetStyle())
        style->GetClientRectangle(this, m_clientRect, m_layoutRect);
    else
    {
        // A zero width gives a right edge of -1, which is an empty rectangle in inclusive edges.
        const YSize size = GetCurrentSize();
        m_clientRect = m_layoutRect = YRectangle{0, 0, size.width - 1, size.height - 1};
    }
    AddDecorationSize(m_clientRect, m_layoutRect);
    // Copied before the layouts take their strips. ArrangeChildren then shrinks m_layoutRect,
    // while this one keeps the whole area, which UpdateVisibleRect needs to clip controls lying
    // inside the strips.
    m_clientControlRect = m_layoutRect;
}

// Frame, origin, collapsed sizes, layouts and client control follow in this order because each
// step uses results of an earlier one.
void YControl::ArrangeChildren()
{
    YTreeLocker lock(this, YERWLock::Write);
    UpdateFrameRects();
    UpdateOrigin();
    YStyle* style = GetStyle();
    for (YControl* child : m_children)
    {
        // Collapsed sizes are fetched before the layouts run, because GetCurrentSize reports them
        // for collapsed children.
        if (child->m_flags.Collapsed() && style != nullptr)
            style->GetNonClientSize(child, child->m_collapsedSize.width,
                                    child->m_collapsedSize.height);
    }
    // Each layout gets the area that the one before it left over, so the order of m_layouts
    // decides which strip lies outermost. What remains goes to the client control.
    YRectangle area = m_layoutRect;
    for (YLayout* layout : m_layouts)
        area = layout->Arrange(this, area);
    m_layoutRect = area;
    m_clientRect = YIntersect(m_clientRect, area);

    YControl* client = m_clientControl;
    if (client == nullptr)
        return;
    const YSize current = client->GetCurrentSize();
    const bool plastic = client->m_flags.Plastic();
    const uint8_t placement = client->m_layoutPlacement;
    int64_t x = 0;
    int64_t width = current.width;
    // The low two bits of the placement belong to the horizontal axis and the next two to the
    // vertical one. A placement of 6 is 2 across and 1 down.
    YPlaceAlong(area.left, area.right, client->m_layoutBorder.x,
                client->m_layoutRatio.x != 0 || plastic, placement & 3, x, width);
    int64_t y = 0;
    int64_t height = current.height;
    YPlaceAlong(area.top, area.bottom, client->m_layoutBorder.y,
                client->m_layoutRatio.y != 0 || plastic, (placement >> 2) & 3, y, height);
    client->m_position = YPoint{YSaturate(x), YSaturate(y)};
    client->m_size.width = YSaturate(width);
    // The expanded height has to survive in m_size while the control is collapsed; writing the
    // collapsed height here would lose it.
    if (!client->m_flags.Collapsed())
        client->m_size.height = YSaturate(height);
    client->UpdateOrigin();
}

// Flag and pointer change together, so at most the current client control carries the flag on this
// parent's behalf. Null leaves the parent without one. Nothing is arranged here; that waits for
// the next pass.
void YControl::SetClientControl(YControl* child)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (child == m_clientControl)
        return;
    if (m_clientControl != nullptr)
        m_clientControl->m_flags.SetClientControl(false);
    if (child != nullptr)
        child->m_flags.SetClientControl(true);
    m_clientControl = child;
}

void YControl::UpdateVisibleRect()
{
    if (m_captionType != 0 && (m_captionButtons & 8) != 0 && !m_flags.UseParentHelp())
        UpdateHelpButton();
    YStyle* style = GetStyle();
    // Style and renderer update the control before it is arranged, since the arranging asks the
    // style for the frame rectangles.
    if (style != nullptr)
        style->UpdateControl(this);
    if (YRenderer_YBitmap* renderer = YRendererOf(style))
        renderer->UpdateControl(this);
    m_flags.SetStylePrepared(true);
    ArrangeChildren();
    if (m_parent == nullptr)
    {
        const YSize size = GetCurrentSize();
        m_visibleRect = YRectangle{0, 0, size.width - 1, size.height - 1};
        return;
    }
    const YRectangle inParent = GetRectInParent();
    // Intersected in the parent's coordinates, then moved into the control's own. A child spanning
    // 90 to 139 in a parent visible up to 99 keeps 90 to 99, stored as 0 to 9.
    YRectangle visible = YIntersect(inParent, m_parent->m_visibleRect);
    // Laid-out controls may lie in the strips and are clipped to the whole inner area; free
    // children are clipped to what the layouts left. Overlays are limited only by the parent's
    // visible part.
    if (!m_flags.Overlay())
        visible = YIntersect(visible, m_flags.ClientControl() || m_placingLayout != nullptr
                                          ? m_parent->m_clientControlRect
                                          : m_parent->m_layoutRect);
    m_visibleRect = YMoved(visible, -inParent.left, -inParent.top);
}

// The control itself comes before its children, which read its origin, layout area and visible
// rectangle. Hidden children are skipped together with their subtrees and keep their old
// rectangles.
void YControl::UpdateVisibleRects()
{
    if (!m_root->m_flags.WindowLive())
        return;
    YTreeLocker lock(this, YERWLock::Write);
    UpdateVisibleRect();
    for (int32_t i = 0; i < m_children.Count(); ++i)
    {
        YControl* child = m_children[i];
        if (child->m_flags.Visible())
            child->UpdateVisibleRects();
    }
    m_flags.SetVisibleRectsValid(true);
}

// --- The minimal-size pass ---

YSize YControl::ComputeMinimalWindowSize(bool current)
{
    YStyle* style = GetStyle();
    YLayoutSizes sizes;
    // Stays true while neither a client control nor a free child needs the middle area.
    bool nothingElse = true;
    if (current || m_flags.LayoutsSizeControl())
    {
        for (YLayout* layout : m_layouts)
        {
            if (current)
                layout->GetCurrentSize(this, sizes);
            else
                layout->GetMinimalSize(this, sizes);
        }
    }
    int32_t& neededWidth = sizes.neededWidth;
    int32_t& neededHeight = sizes.neededHeight;
    if (m_minimalClientSize.width != 0)
        neededWidth = std::max(neededWidth, ScaleSizeX(m_minimalClientSize.width));
    if (m_minimalClientSize.height != 0)
        neededHeight = std::max(neededHeight, ScaleSizeY(m_minimalClientSize.height));

    YControl* client = m_clientControl;
    if (client != nullptr && client->m_flags.Visible())
    {
        if (!client->m_flags.Plastic())
        {
            // The client control's stored minimum is read, not computed, which is why
            // UpdateMinimalSizes handles children first.
            const YSize size = current ? client->GetCurrentSize() : client->m_minimalSize;
            neededWidth = std::max(neededWidth, size.width);
            neededHeight = std::max(neededHeight, size.height);
        }
        else
        {
            // Height first (A) or width first (B); the one that grows the area less
            // wins, B on a tie.
            const int32_t w = neededWidth;
            const int32_t h = neededHeight;
            const YSize minimal = client->m_minimalSize;
            const int32_t hA = std::max(h, minimal.height);
            const int32_t wA = std::max(w, client->ComputePlasticExtent(1, hA));
            const int32_t wB = std::max(w, minimal.width);
            const int32_t hB = std::max(h, client->ComputePlasticExtent(0, wB));
            const int64_t growthA = std::max<int64_t>(int64_t{hA} - h, 0) + (int64_t{wA} - w);
            const int64_t growthB = std::max<int64_t>(int64_t{hB} - h, 0) + (int64_t{wB} - w);
            const bool takeA = growthA < growthB;
            neededWidth = takeA ? wA : wB;
            neededHeight = takeA ? hA : hB;
        }
        // The border lies on both sides, hence twice; the product is made in 64 bits before
        // saturating.
        neededWidth = YAddSaturated(neededWidth, 2 * int64_t{client->m_layoutBorder.x});
        neededHeight = YAddSaturated(neededHeight, 2 * int64_t{client->m_layoutBorder.y});
        nothingElse = false;
    }

    if (m_flags.ChildrenSizeParent())
    {
        for (YControl* child : m_children)
        {
            // Hidden children need no room, overlays do not count, and laid-out ones and the
            // client control were measured above.
            if (!child->m_flags.Visible() || child->m_flags.ClientControl() ||
                child->m_flags.Overlay() || child->m_placingLayout != nullptr)
                continue;
            const YSize size = child->GetCurrentSize();
            // The far edge counts, not the size alone: a child at 20 with a width of 100 needs
            // 120.
            neededWidth = std::max(neededWidth, YAddSaturated(child->m_position.x, size.width));
            neededHeight = std::max(neededHeight, YAddSaturated(child->m_position.y, size.height));
            nothingElse = false;
        }
    }

    if (m_flags.PlasticAdaptSize())
    {
        int32_t width = neededWidth;
        int32_t height = neededHeight;
        PlasticMinimalSize(width, height);
        neededWidth = std::max(neededWidth, width);
        neededHeight = std::max(neededHeight, height);
    }
    if (nothingElse)
    {
        // With nothing in the middle, the spare amounts reported by the layouts are taken off
        // again: 60 used with 5 spare on either side leaves 50.
        sizes.usedWidth =
            YAddSaturated(sizes.usedWidth, -(int64_t{sizes.spareLeft} + int64_t{sizes.spareRight}));
        sizes.usedHeight = YAddSaturated(sizes.usedHeight,
                                         -(int64_t{sizes.spareTop} + int64_t{sizes.spareBottom}));
    }
    // The plastic search above asks GetMinimalSize itself, so the plain question is only for the
    // other controls.
    if (!m_flags.PlasticAdaptSize())
    {
        int32_t width = 0;
        int32_t height = 0;
        GetMinimalSize(width, height);
        neededWidth = std::max(neededWidth, width);
        neededHeight = std::max(neededHeight, height);
    }

    YSize total{YAddSaturated(sizes.usedWidth, neededWidth),
                YAddSaturated(sizes.usedHeight, neededHeight)};
    if (style == nullptr)
        return total;
    int32_t width = 0;
    int32_t height = 0;
    style->GetMinimalControlSize(this, width, height);
    total = Larger(total, YSize{width, height});
    // Frame and caption are what the style adds to an empty client area; added here
    // held to the 32-bit range.
    style->ClientToWindowSize(this, 0, 0, width, height, YStyle::FrameBorder);
    return YSize{YAddSaturated(total.width, width), YAddSaturated(total.height, height)};
}

// Children go first because the parent's computation reads their sizes and minimums.
void YControl::UpdateMinimalSizes()
{
    for (int32_t i = 0; i < m_children.Count(); ++i)
        m_children[i]->UpdateMinimalSizes();
    UpdateOwnMinimalSize();
}

void YControl::UpdateOwnMinimalSize()
{
    YSize minimal = ComputeMinimalWindowSize(false);
    if (m_flags.AutoDetectMinimalSize())
    {
        // A fixed minimum replaces the computed one for the growing below as well; otherwise the
        // computed one is stored.
        if (m_flags.FixedMinimalSize())
            minimal = m_minimalSize;
        else
            m_minimalSize = minimal;
    }
    if (m_flags.RatioFromMinimalSize())
        m_layoutRatio = YPoint{m_minimalSize.width, m_minimalSize.height};
    if (!m_flags.GrowToMinimalSize() || m_flags.Overlay())
        return;
    YSize size = m_flags.SizeIsMinimal() ? minimal : Larger(m_size, minimal);
    if (IsTopLevel() && !m_flags.KeepWindowSize())
    {
        const uint8_t flags = GetResizeFlags();
        // On an axis that cannot be resized the window takes exactly the minimum, so it may shrink
        // too. With 400x500 now, a minimum of 200x350 and only the width resizable, the result is
        // 400x350.
        if ((flags & 1) == 0)
            size.width = minimal.width;
        if ((flags & 2) == 0)
            size.height = minimal.height;
    }
    SetSize(size);
}

// Measures with the children's present sizes and only ever grows m_size. The measured size also
// becomes the new minimum.
YSize YControl::Relayout()
{
    const YSize minimal = ComputeMinimalWindowSize(true);
    SetSize(Larger(m_size, minimal));
    m_minimalSize = minimal;
    return minimal;
}

void YControl::RelayoutAdaptive()
{
    // Children first, so that a parent measures the sizes they have just grown to.
    for (int32_t i = 0; i < m_children.Count(); ++i)
        m_children[i]->RelayoutAdaptive();
    if (m_flags.AdaptSize())
        Relayout();
}

// Walks up to the root and adds what lies beside the control. As client control with a border of
// 8, next to strips of 200 and inside a frame of 4, it is surrounded by 16 + 200 + 4 = 220. The
// control's own border is not included; the caller removes it separately.
int64_t YControl::SurroundingWidth()
{
    int64_t surround = 0;
    for (YControl* control = this; control->m_parent != nullptr; control = control->m_parent)
    {
        YControl* parent = control->m_parent;
        if (control->m_flags.ClientControl())
        {
            surround += 2 * int64_t{control->m_layoutBorder.x};
            YLayoutSizes sizes;
            for (YLayout* layout : parent->m_layouts)
                layout->GetMinimalSize(parent, sizes);
            surround += std::max(sizes.usedWidth, 0);
        }
        if (YStyle* style = parent->GetStyle())
        {
            int32_t width = 0;
            int32_t height = 0;
            style->ClientToWindowSize(parent, 0, 0, width, height, YStyle::FrameBorder);
            surround += std::max(width, 0);
        }
    }
    return surround;
}

// Looks for a size close to the screen's proportion by narrowing between a narrow, tall candidate
// and a wide, flat one. The sizes passed in are lower bounds for the result.
void YControl::PlasticMinimalSize(int32_t& width, int32_t& height)
{
    YTreeLocker lock(this, YERWLock::Write);
    const bool wasPlastic = m_flags.Plastic();
    m_flags.SetPlastic(true);
    // The destructor puts the flag back even when ComputePlasticSize throws.
    struct Restore
    {
        YControlFlags& flags;
        bool plastic;
        ~Restore() { flags.SetPlastic(plastic); }
    } restore{m_flags, wasPlastic};

    int32_t w0 = width;
    int32_t h0 = 0;
    GetMinimalSize(w0, h0);
    // Only the width from GetMinimalSize is used; the height is what that width needs.
    h0 = ComputePlasticSize(0, w0);

    const YRectangle work = AtLeastOnePixel(GetScreenWorkArea());
    double proportion = double(Width(work)) / double(Height(work)) * m_plasticRatio;
    // Written as a negation so that a NaN is caught along with zero and negative values.
    if (!(proportion > 0))
        proportion = 1.0;

    // The wide candidate gets the work area less what surrounds the control, so that
    // its window, frame and side strips added, still fits on the screen.
    YStyle* style = GetStyle();
    const int32_t workWidth = YSaturate(std::max<int64_t>(Width(work) - SurroundingWidth(), 1));
    int32_t h1 = ComputePlasticSize(
        0, style != nullptr ? style->RemoveBorder(this, false, workWidth) : workWidth);
    int32_t w1 = ComputePlasticSize(1, h1);
    auto distance = [proportion](int32_t w, int32_t h)
    {
        // Gives 1 for the wanted proportion and more for a deviation either way. With a proportion
        // of 2, 200x100 gives 1, while 100x100 and 400x100 both give 2.
        const double r = double(h) * proportion / double(std::max(w, 1));
        return r < 1 ? 1 / r : r;
    };
    for (int round = 0; round < 4; ++round)
    {
        const double sum = std::floor(double(h0) * proportion + double(h1) * proportion + 0.5);
        // Clamped before the cast, because converting a double outside the 64-bit range is
        // undefined. Half of s is the mean of the widths that would suit both heights: heights 300
        // and 50 at proportion 2 give 350.
        const int32_t s = YSaturate(static_cast<int64_t>(std::clamp(sum, -4e18, 4e18)));
        int32_t hm = ComputePlasticSize(0, s / 2);
        int32_t wm = ComputePlasticSize(1, hm);
        // Landing on one of the ends would make no progress, so the middle of the two widths is
        // tried instead.
        if (wm == w0 || wm == w1)
        {
            hm = ComputePlasticSize(0, YSaturate((int64_t{w1} + w0) / 2));
            wm = ComputePlasticSize(1, hm);
        }
        // The candidate further from the proportion is replaced; on a tie it is the wide one.
        if (distance(w1, h1) < distance(w0, h0))
        {
            w0 = wm;
            h0 = hm;
        }
        else
        {
            w1 = wm;
            h1 = hm;
        }
    }
    width = std::max(width, w1);
    height = std::max(height, h1);
}
