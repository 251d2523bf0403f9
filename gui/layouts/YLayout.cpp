/*
 * Keeps the list of controls a layout places and does the arithmetic that measures them and sets
 * them out in a line. Measuring runs through ComputeSize, which is given a computer for either
 * minimal or current extents, so a derived layout writes its measuring once. For a line,
 * SumExtents has to come first: GetMinimalLineExtent and ArrangeLine expect totals built the way
 * it builds them, and ArrangeLine passes each visible control's cell to PlaceControl. Sums are
 * made in 64 bits and held before they go back to 32.
 */
#include "gui/layouts/YLayout.h"

#include "gui/YStyle.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YControlAttributes.h"
#include "gui/layouts/YLayoutInternal.h"
#include "services/YXMLItem.h"

// --- The size computers ---

int32_t YLayout::CurrentSizeComputer::Horizontal(YControl* control) const
{
    const int64_t extent = control->Flags().Plastic()
                               ? int64_t{YHoldExtent(control->GetStoredMinimalSize().width)}
                               : YEffectiveExtent(control, 0);
    return YHoldExtent(extent + 2 * int64_t{YLayoutBorder(control, 0)});
}

int32_t YLayout::CurrentSizeComputer::Vertical(YControl* control) const
{
    const int64_t extent = control->Flags().Plastic()
                               ? int64_t{YHoldExtent(control->GetStoredMinimalSize().height)}
                               : YEffectiveExtent(control, 1);
    return YHoldExtent(extent + 2 * int64_t{YLayoutBorder(control, 1)});
}

int32_t YLayout::MinimalSizeComputer::Horizontal(YControl* control) const
{
    int64_t extent = YHoldExtent(control->GetStoredMinimalSize().width);
    if (YLayoutRatio(control, 0) == 0 && !control->Flags().Plastic())
        extent = std::max<int64_t>(extent, YEffectiveExtent(control, 0));
    return YHoldExtent(extent + 2 * int64_t{YLayoutBorder(control, 0)});
}

int32_t YLayout::MinimalSizeComputer::Vertical(YControl* control) const
{
    // Returns before the borders are added, so a collapsed control adds none of its margin either.
    if (control->IsCollapsed())
        return 0;
    int64_t extent = YHoldExtent(control->GetStoredMinimalSize().height);
    if (YLayoutRatio(control, 1) == 0 && !control->Flags().Plastic())
        extent = std::max<int64_t>(extent, YHoldExtent(control->GetSize().height));
    return YHoldExtent(extent + 2 * int64_t{YLayoutBorder(control, 1)});
}

// --- Life and settings ---

YLayout::YLayout(YControl* owner)
{
    if (owner != nullptr)
        owner->AddLayout(this);
}

YLayout::~YLayout()
{
    // The base detach only: the layout of a derived class is gone by now.
    while (!m_controls.IsEmpty())
    {
        YControl* control = m_controls[0];
        m_controls.RemoveAt(0);
        control->SetPlacingLayout(nullptr);
    }
    m_controls.FreeStorage();
}

bool YLayout::ReadSetting(YXMLItem& element, const char* name, int32_t& value)
{
    if (!YReadIntegerAttribute(element, name, value))
        return false;
    value = YHeldXmlLength(value);
    return true;
}

void YLayout::Load(YXMLItem& element)
{
    // ReadSetting leaves the field alone when its attribute is absent, so a default border that is
    // not named keeps the -1 it started with.
    ReadSetting(element, "layoutspace", m_space);
    ReadSetting(element, "deflayoutborderx", m_defaultBorder.x);
    ReadSetting(element, "deflayoutbordery", m_defaultBorder.y);
}

void YLayout::LoadControlSettings(YControl*, YXMLItem&)
{
}

// --- Controls ---

void YLayout::Attach(YControl* control)
{
    // The old holder may be this layout itself, in which case the control moves to the end of the
    // list. This has to come before SetPlacingLayout(this), as Detach clears that pointer.
    if (YLayout* holder = control->GetPlacingLayout())
        holder->Detach(control);
    m_controls.Add(control);
    YPoint border = control->GetLayoutBorder();
    // A default of 0 counts as set and removes the control's own border; only a negative one
    // leaves it.
    if (m_defaultBorder.x >= 0)
        border.x = m_defaultBorder.x;
    if (m_defaultBorder.y >= 0)
        border.y = m_defaultBorder.y;
    control->SetLayoutBorder(border);
    control->SetPlacingLayout(this);
}

void YLayout::Detach(YControl* control)
{
    int32_t index = 0;
    // For a control not in the list the index ends at Count(), where RemoveAt throws before the
    // pointer is cleared, so the control keeps its real layout.
    while (index < m_controls.Count() && m_controls[index] != control)
        ++index;
    m_controls.RemoveAt(index);
    control->SetPlacingLayout(nullptr);
}

void YLayout::AddControl(YControl* control)
{
    Attach(control);
    control->SetLayoutSpace(0);
}

void YLayout::RemoveControl(YControl* control)
{
    Detach(control);
}

// --- Arranging and measuring ---

YRectangle YLayout::Arrange(YControl*, const YRectangle& area)
{
    return area;
}

void YLayout::ComputeSize(YControl*, YLayoutSizes&, const SizeComputer&)
{
}

void YLayout::GetMinimalSize(YControl* owner, YLayoutSizes& sizes)
{
    ComputeSize(owner, sizes, MinimalSizeComputer());
}

void YLayout::GetCurrentSize(YControl* owner, YLayoutSizes& sizes)
{
    ComputeSize(owner, sizes, CurrentSizeComputer());
}

uint8_t YLayout::GetResizeFlags()
{
    return 0;
}

int32_t YLayout::GetSpacing() const
{
    if (m_controls.IsEmpty())
        return 0;
    YStyle* style = m_controls[0]->GetStyle();
    const int64_t styleSpace = style != nullptr ? style->GetSize(YStyleSizeDefLayoutSpace) : 0;
    return YHoldExtent(styleSpace + m_space);
}

void YLayout::PlaceControl(YControl* control, const YRectangle& cell)
{
    const YSize current = control->GetCurrentSize();
    const bool plastic = control->Flags().Plastic();
    // Two bits hold the placement on each axis: 6 gives 2 horizontally (6 & 3) and 1 vertically
    // ((6 >> 2) & 3).
    const uint8_t placement = control->GetLayoutPlacement();
    int64_t x = 0;
    int64_t width = YHoldExtent(current.width);
    YPlaceAlong(cell.left, cell.right, YLayoutBorder(control, 0),
                YLayoutRatio(control, 0) != 0 || plastic, placement & 3, x, width);
    int64_t y = 0;
    int64_t height = YHoldExtent(current.height);
    YPlaceAlong(cell.top, cell.bottom, YLayoutBorder(control, 1),
                YLayoutRatio(control, 1) != 0 || plastic, (placement >> 2) & 3, y, height);
    control->SetPositionInParent(YPoint{YSaturate(x), YSaturate(y)});
    control->StoreSize(YSize{YSaturate(width), control->IsCollapsed() ? control->GetSize().height
                                                                      : YSaturate(height)});
    control->UpdateOrigin();
}

int32_t YLayout::GetThickness(int32_t axis, const SizeComputer& computer) const
{
    int32_t thickness = 0;
    for (YControl* control : m_controls)
    {
        if (control->IsVisible())
            thickness = std::max(thickness, computer.Extent(axis, control));
    }
    return thickness;
}

// --- The line operations ---

namespace
{
// A control that takes a share of the free space along the line; a collapsed one
// keeps its collapsed height in a column.
bool StretchesAlong(const YControl* control, int32_t axis)
{
    return YLayoutRatio(control, axis) != 0 && (axis == 0 || !control->IsCollapsed());
}
} // namespace

int32_t YLayout::SumExtents(int32_t axis, int32_t cross, const SizeComputer& computer,
                            int32_t spacing, LineTotals& totals)
{
    const int32_t across = 1 - axis;
    int32_t visible = 0;
    for (YControl* control : m_controls)
    {
        if (!control->IsVisible())
            continue;
        ++visible;
        const int64_t ratio = YLayoutRatio(control, axis);
        // A plastic control's slot goes into totals of its own, not into fixedTotal. ArrangeLine
        // still gives one without a ratio its own slot, so the fixed total passed there must
        // include plasticFixedTotal, or that space would be shared out twice.
        if (control->Flags().Plastic())
        {
            // The borders across the line come off before the plastic extent is worked out. The
            // result is stored at once, so even a pure measuring pass changes the control's size.
            const int32_t extent = YPlasticExtent(
                control, across, int64_t{cross} - 2 * YLayoutBorder(control, across));
            YSize size = control->GetSize();
            (axis == 0 ? size.width : size.height) = extent;
            control->StoreSize(size);
            // The control's slot holds its margins along the line as well.
            const int64_t slot = int64_t{extent} + 2 * YLayoutBorder(control, axis);
            (ratio != 0 ? totals.plasticStretchTotal : totals.plasticFixedTotal) += slot;
            totals.ratioTotal += ratio;
        }
        else if (StretchesAlong(control, axis))
            totals.ratioTotal += ratio;
        else
            totals.fixedTotal += computer.Extent(axis, control);
        // ArrangeLine steps by the same two terms, so the two must change together.
        totals.fixedTotal += int64_t{YHoldExtent(control->GetLayoutSpace())} + spacing;
    }
    return visible;
}

void YLayout::ArrangeLine(int32_t axis, const YRectangle& line, int64_t fixedTotal,
                          int64_t ratioTotal, int32_t spacing)
{
    // The spacing after the last control is not needed, so it is added back. A line of 200 with
    // spacing 5, a fixed control of 40 and ratios 1 and 2 has a fixed total of 55, which leaves
    // 200 - 55 + 5 = 150, shared as 50 and 100. When the fixed part is too long, the stretching
    // controls get 0.
    int64_t free = std::max(0, YHoldExtent(YExtentAlong(line, axis) - fixedTotal + spacing));
    int64_t position = axis == 0 ? line.left : line.top;
    for (YControl* control : m_controls)
    {
        if (!control->IsVisible())
            continue;
        int64_t slot = 0;
        if (StretchesAlong(control, axis))
        {
            const int64_t ratio = YLayoutRatio(control, axis);
            slot = std::max(0, YScaleExtent(ratio, free, ratioTotal));
            // Taking each slot and its ratio off what is left hands out every pixel: 100 over
            // three equal ratios gives 33, 33 and 34.
            free -= slot;
            ratioTotal -= ratio;
        }
        else
            // The extent the sum counted for it: the control and its margins on both
            // sides, so that neighbours keep their distance.
            slot = YHoldExtent(int64_t{YEffectiveExtent(control, axis)} +
                               2 * int64_t{YLayoutBorder(control, axis)});
        // Cells are inclusive, hence the - 1; an empty slot ends one before it starts.
        PlaceControl(control, YCellAlong(axis, line, position, position + slot - 1));
        position += slot + YHoldExtent(control->GetLayoutSpace()) + spacing;
    }
}

int32_t YLayout::GetMinimalLineExtent(int32_t axis, int64_t fixedTotal, int64_t ratioTotal,
                                      const SizeComputer& computer, int32_t spacing)
{
    int64_t largest = 0;
    // Finds the free space that satisfies all the stretching controls at once, which is the
    // largest that one of them asks for. An extent of 11 with ratio 2 of 3 asks for 17, as 2 * 17
    // / 3 gives 11 while 16 would give 10.
    if (ratioTotal >= 1)
    {
        for (YControl* control : m_controls)
        {
            if (!control->IsVisible() || control->Flags().Plastic() ||
                !StretchesAlong(control, axis))
                continue;
            // Rounded up, so that the control's truncated share reaches its extent.
            largest =
                std::max<int64_t>(largest, YScaleExtentUp(computer.Extent(axis, control),
                                                          ratioTotal, YLayoutRatio(control, axis)));
        }
    }
    // fixedTotal holds a spacing after the last control, which the line does not need.
    return std::max(0, YHoldExtent(fixedTotal + largest - spacing));
}
