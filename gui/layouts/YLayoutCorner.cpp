/*
 * Frames an area with corner controls and strips, and leaves the middle to whatever is laid out
 * next. LoadControlSettings sorts each control into a corner slot or hands it to a strip.
 * MeasureEdges then gives the thickness of the four edges, and both Arrange and ComputeSize start
 * from it, so the placing and the reported size rest on the same edges. Only the corner controls
 * are placed here; the strips place their own.
 */
#include "gui/layouts/YLayoutCorner.h"

#include "foundation/YException.h"
#include "foundation/YStringCompare.h"
#include "foundation/YStringConversion.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/layouts/YLayoutInternal.h"
#include "services/YXMLItem.h"

namespace
{
// The targets in the order of the corners, then the strips' sides.
const char* const Targets[] = {"corner0", "corner1", "corner2", "corner3",
                               "left",    "top",     "right",   "bottom"};

// Callers compute in 64 bits and narrow only here, so sums of coordinates, extents and spacing
// cannot overflow on the way.
YRectangle Rectangle(int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    return YRectangle{YSaturate(left), YSaturate(top), YSaturate(right), YSaturate(bottom)};
}

YRectangle Rectangle(const int64_t (&edges)[4])
{
    return Rectangle(edges[0], edges[1], edges[2], edges[3]);
}

// An edge of extent 0 gets no spacing, so the middle then reaches the border of the area on that
// side.
int64_t WithSpacing(int64_t edge, int64_t spacing)
{
    return edge > 0 ? edge + spacing : edge;
}
} // namespace

// The strips are built with a null owner; MeasureEdges and Arrange pass them the owner they were
// called with instead.
YLayoutCorner::YLayoutCorner(YControl* owner)
    : YLayout(owner), m_leftStrip(nullptr), m_rightStrip(nullptr), m_topStrip(nullptr),
      m_bottomStrip(nullptr)
{
}

// The order must match the last four entries of Targets, since LoadControlSettings passes the
// index found there less 4: "right" is entry 6 and gives side 2. It differs from the order in
// which the strips are declared.
YLayoutClient& YLayoutCorner::GetStrip(int32_t side) noexcept
{
    switch (side)
    {
    case 0:
        return m_leftStrip;
    case 1:
        return m_topStrip;
    case 2:
        return m_rightStrip;
    default:
        return m_bottomStrip;
    }
}

void YLayoutCorner::LoadControlSettings(YControl* control, YXMLItem& element)
{
    const YString target = element.GetRequiredAttribute(YString::FromLiteral("target"));
    int32_t index = 0;
    // The search ends at 8 when no target matches, so that value must be turned away before it is
    // used as an index.
    while (index < 8 && YStringConversion::CompareNoCase(
                            target, 0, YString::FromLiteral(Targets[index]), 0, YCompareWhole) != 0)
        ++index;
    if (index == 8)
        throw YException(YTranslate("Invalid target for corner layout."));
    if (index >= 4)
    {
        YLayoutClient& strip = GetStrip(index - 4);
        strip.AddControl(control);
        strip.LoadControlSettings(control, element);
        return;
    }
    // Detach also empties the slot, and it comes before Attach so that a control loaded again into
    // its own corner is let go first and then taken back.
    if (m_corners[index] != nullptr)
        Detach(m_corners[index]);
    Attach(control);
    control->SetLayoutPlacement(0);
    m_corners[index] = control;
}

void YLayoutCorner::Detach(YControl* control)
{
    YLayout::Detach(control);
    for (YControl*& corner : m_corners)
    {
        if (corner == control)
            corner = nullptr;
    }
}

void YLayoutCorner::AddControl(YControl*)
{
}

YLayoutCorner::Edges YLayoutCorner::MeasureEdges(YControl* owner)
{
    YLayoutSizes left;
    YLayoutSizes top;
    YLayoutSizes right;
    YLayoutSizes bottom;
    m_leftStrip.GetMinimalSize(owner, left);
    m_topStrip.GetMinimalSize(owner, top);
    m_rightStrip.GetMinimalSize(owner, right);
    m_bottomStrip.GetMinimalSize(owner, bottom);
    Edges edges;
    edges.left = left.usedWidth;
    edges.right = right.usedWidth;
    edges.top = top.usedHeight;
    edges.bottom = bottom.usedHeight;
    edges.middleWidth = std::max(top.neededWidth, bottom.neededWidth);
    edges.middleHeight = std::max(left.neededHeight, right.neededHeight);
    // Each corner control widens the two edges it touches to its minimal size.
    int32_t* const across[] = {&edges.left, &edges.right, &edges.left, &edges.right};
    int32_t* const down[] = {&edges.top, &edges.top, &edges.bottom, &edges.bottom};
    // The two tables map a corner to its edges. A top-right control (corner 1) with a minimal size
    // of 30 by 12 raises the right edge to at least 30 and the top edge to at least 12, and never
    // lowers what the strips asked for.
    for (int32_t corner = 0; corner < 4; ++corner)
    {
        if (m_corners[corner] == nullptr)
            continue;
        const YSize minimal = m_corners[corner]->GetStoredMinimalSize();
        *across[corner] = std::max(*across[corner], YHoldExtent(minimal.width));
        *down[corner] = std::max(*down[corner], YHoldExtent(minimal.height));
    }
    return edges;
}

YRectangle YLayoutCorner::Arrange(YControl* owner, const YRectangle& area)
{
    YStyle* style = YDefaultStyle();
    const int64_t spacing = YHoldExtent(
        (style != nullptr ? style->GetSize(YStyleSizeDefLayoutSpace) : 0) + int64_t{m_space});
    const Edges edges = MeasureEdges(owner);
    const int64_t l = area.left;
    const int64_t t = area.top;
    const int64_t r = area.right;
    const int64_t b = area.bottom;
    const int64_t width = edges.left;
    const int64_t height = edges.top;
    const int64_t rightWidth = edges.right;
    const int64_t bottomHeight = edges.bottom;

    // Right and bottom coordinates are inclusive, hence the "- 1" and "+ 1". The strips first run
    // right up to the corner cells; each corner that holds a control then pushes its two
    // neighbours away by the spacing. With l and t 0, a left edge of 20, a top edge of 10 and
    // spacing 4, a top-left control covers 0 to 19 by 0 to 9, the top strip starts at 24 and the
    // left strip at 14.
    int64_t leftStrip[] = {l, t + height, l + width - 1, b - bottomHeight};
    int64_t topStrip[] = {l + width, t, r - rightWidth, t + height - 1};
    int64_t rightStrip[] = {r - rightWidth + 1, t + height, r, b - bottomHeight};
    int64_t bottomStrip[] = {l + width, b - bottomHeight + 1, r - rightWidth, b};
    if (YControl* corner = m_corners[TopLeft])
    {
        PlaceControl(corner, Rectangle(l, t, l + width - 1, t + height - 1));
        topStrip[0] = l + width + spacing;
        leftStrip[1] = t + height + spacing;
    }
    if (YControl* corner = m_corners[TopRight])
    {
        PlaceControl(corner, Rectangle(r - rightWidth + 1, t, r, t + height - 1));
        topStrip[2] = r - rightWidth - spacing;
        rightStrip[1] = t + height + spacing;
    }
    if (YControl* corner = m_corners[BottomLeft])
    {
        PlaceControl(corner, Rectangle(l, b - bottomHeight + 1, l + width - 1, b));
        bottomStrip[0] += spacing;
        leftStrip[3] -= spacing;
    }
    if (YControl* corner = m_corners[BottomRight])
    {
        PlaceControl(corner, Rectangle(r - rightWidth + 1, b - bottomHeight + 1, r, b));
        bottomStrip[2] -= spacing;
        rightStrip[3] -= spacing;
    }
    m_leftStrip.Arrange(owner, Rectangle(leftStrip));
    m_topStrip.Arrange(owner, Rectangle(topStrip));
    m_rightStrip.Arrange(owner, Rectangle(rightStrip));
    m_bottomStrip.Arrange(owner, Rectangle(bottomStrip));
    return Rectangle(l + WithSpacing(width, spacing), t + WithSpacing(height, spacing),
                     r - WithSpacing(rightWidth, spacing), b - WithSpacing(bottomHeight, spacing));
}

void YLayoutCorner::ComputeSize(YControl* owner, YLayoutSizes& sizes, const SizeComputer&)
{
    const Edges edges = MeasureEdges(owner);
    const int64_t spacing = GetSpacing();
    auto present = [this](Corner a, Corner b)
    { return int64_t{m_corners[a] != nullptr} + int64_t{m_corners[b] != nullptr}; };
    const int64_t columns = std::max(present(TopLeft, BottomLeft), present(TopRight, BottomRight));
    const int64_t rows = std::max(present(TopLeft, TopRight), present(BottomLeft, BottomRight));
    const int64_t width = int64_t{edges.left} + edges.right + columns * spacing;
    const int64_t height = int64_t{edges.top} + edges.bottom + rows * spacing;
    YAccumulate(sizes.usedWidth, width);
    YAccumulate(sizes.usedHeight, height);
    // The frame covers part of the size needed so far: 100 needed with a frame 60 wide leaves 40,
    // and a frame 130 wide leaves 0. Only after that floor is the rest raised to what the strips
    // need along the middle.
    YAccumulate(sizes.neededWidth, -width);
    YAccumulate(sizes.neededHeight, -height);
    sizes.neededWidth = std::max(sizes.neededWidth, 0);
    sizes.neededHeight = std::max(sizes.neededHeight, 0);
    YRaiseTo(sizes.neededWidth, edges.middleWidth);
    YRaiseTo(sizes.neededHeight, edges.middleHeight);
    YClearSpares(sizes);
}

uint8_t YLayoutCorner::GetResizeFlags()
{
    return static_cast<uint8_t>(m_leftStrip.GetResizeFlags() | m_topStrip.GetResizeFlags() |
                                m_rightStrip.GetResizeFlags() | m_bottomStrip.GetResizeFlags());
}
