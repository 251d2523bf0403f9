#pragma once

#include <cstdint>

#include "foundation/YList.h"
#include "foundation/YObject.h"
#include "foundation/YPoint.h"
#include "foundation/YRectangle.h"

class YControl;
class YXMLItem;

// What the layouts of a control need, added up layout by layout (all 0 at the start):
// the extent the layouts take for themselves, the extent the area left after them must
// have, and the spacing at each side of that area that is not needed while the area
// stays empty.
struct YLayoutSizes
{
    int32_t usedWidth = 0;
    int32_t usedHeight = 0;
    int32_t neededWidth = 0;
    int32_t neededHeight = 0;
    int32_t spareLeft = 0;
    int32_t spareTop = 0;
    int32_t spareRight = 0;
    int32_t spareBottom = 0;
};

// The base of the layouts: it places some of the children of one control (its owner)
// in part of the owner's client area and hands the rest on to the next layout, and it
// adds what its controls need to the owner's minimal size. The owner owns its layouts
// in the order they were made; a child belongs to one layout at most.
//
// Layout arithmetic is in whole pixels with truncating division; every extent a
// layout computes is held to plus or minus 2^30 before it is added up, so that sums
// over many controls cannot overflow.
class YLayout : public YObject
{
public:
    // Measures a control for the size protocol: its whole extent across each axis,
    // both layout borders included.
    class SizeComputer
    {
    public:
        virtual int32_t Horizontal(YControl* control) const = 0;
        virtual int32_t Vertical(YControl* control) const = 0;
        // Axis 0 horizontal, 1 vertical.
        int32_t Extent(int32_t axis, YControl* control) const
        {
            return axis == 0 ? Horizontal(control) : Vertical(control);
        }

    protected:
        ~SizeComputer() = default;
    };

    // The size a control shows at: its minimal extent where it is plastic (the other
    // extent follows from the one it is given), else its current extent.
    class CurrentSizeComputer final : public SizeComputer
    {
    public:
        int32_t Horizontal(YControl* control) const override;
        int32_t Vertical(YControl* control) const override;
    };

    // The least a control may get: its minimal extent, raised to its current one where
    // it does not stretch; a collapsed control needs no height at all.
    class MinimalSizeComputer final : public SizeComputer
    {
    public:
        int32_t Horizontal(YControl* control) const override;
        int32_t Vertical(YControl* control) const override;
    };

    // Appends the layout to the owner's layouts (none without an owner).
    explicit YLayout(YControl* owner);
    YLayout(const YLayout&) = delete;
    YLayout& operator=(const YLayout&) = delete;
    // Lets go of every control, first to last.
    ~YLayout() override;

    // The layout's settings from its XML element ("layoutspace",
    // "deflayoutborderx", "deflayoutbordery"), and a control's settings for this
    // layout from the control's element (nothing here).
    virtual void Load(YXMLItem& element);
    virtual void LoadControlSettings(YControl* control, YXMLItem& element);
    // The layout places the control from now on (its placing layout); a control
    // that a layout places already leaves that layout first, so that no control is
    // placed, or let go of, twice. The default borders, where set, become the
    // control's layout borders.
    virtual void Attach(YControl* control);
    // The layout lets go of the control; throws "Index out of range." for a
    // control it does not hold, with nothing changed.
    virtual void Detach(YControl* control);
    // Attaches the control and clears its layout space.
    virtual void AddControl(YControl* control);
    // Detaches the control.
    virtual void RemoveControl(YControl* control);
    // Places the layout's controls in the area (owner coordinates) and answers the
    // area left for the following layouts; the area unchanged here.
    virtual YRectangle Arrange(YControl* owner, const YRectangle& area);
    // Adds what the layout needs to the accumulators, its controls measured by the
    // computer; nothing here.
    virtual void ComputeSize(YControl* owner, YLayoutSizes& sizes, const SizeComputer& computer);
    // ComputeSize with the controls' minimal or current sizes.
    virtual void GetMinimalSize(YControl* owner, YLayoutSizes& sizes);
    virtual void GetCurrentSize(YControl* owner, YLayoutSizes& sizes);
    // Bit 0 the owner may grow horizontally through this layout, bit 1
    // vertically; 0 here.
    virtual uint8_t GetResizeFlags();

    // Shows the control (the first control for null) and hides the layout's others
    // while the window holds its updates, then brings the owner up to date on screen
    // when asked. Nothing for a layout without controls.
    void ShowOnly(YControl* control, bool update);

    // The controls the layout places, in the order they were attached (not owned).
    const YList<YControl*>& GetControls() const noexcept { return m_controls; }

    // Spacing added to the style's between the controls and strips of this layout.
    int32_t GetSpace() const noexcept { return m_space; }
    void SetSpace(int32_t space) noexcept { m_space = space; }
    // The layout borders given to every control attached from now on; -1 on an axis
    // leaves the control's own.
    YPoint GetDefaultBorder() const noexcept { return m_defaultBorder; }
    void SetDefaultBorder(YPoint border) noexcept { m_defaultBorder = border; }

    // The spacing between two controls or strips: the style's layout spacing (the
    // style of the first control's window) plus the layout's space; 0 without
    // controls.
    int32_t GetSpacing() const;

    // Places the control in the cell (inclusive, owner coordinates): on each axis it
    // fills the cell less its layout border on both sides when it stretches there (a
    // ratio above 0, or plastic), else keeps its current extent, aligned by its
    // placement. A collapsed control keeps its height.
    static void PlaceControl(YControl* control, const YRectangle& cell);

protected:
    // What a line of controls adds up to: the weights of the controls that stretch
    // along it, the extents and spacing of the others, and the extents of its plastic
    // controls that stretch and that do not.
    struct LineTotals
    {
        int64_t ratioTotal = 0;
        int64_t fixedTotal = 0;
        int64_t plasticStretchTotal = 0;
        int64_t plasticFixedTotal = 0;
    };

    // The line operations of the side and client layouts, along an axis (0 a row, 1 a
    // column). SumExtents adds up the visible controls of a line of the given cross
    // extent (a plastic control takes the extent it needs across that, which it
    // stores) and answers how many are visible; the fixed total holds one spacing
    // after each control, the last included. ArrangeLine places them in the line's
    // rectangle, the stretching ones sharing the free space by their ratios (the last
    // one taking the remainder). GetMinimalLineExtent is the least extent along the
    // line that gives every stretching control at least its measured extent.
    int32_t SumExtents(int32_t axis, int32_t cross, const SizeComputer& computer, int32_t spacing,
                       LineTotals& totals);
    void ArrangeLine(int32_t axis, const YRectangle& line, int64_t fixedTotal, int64_t ratioTotal,
                     int32_t spacing);
    int32_t GetMinimalLineExtent(int32_t axis, int64_t fixedTotal, int64_t ratioTotal,
                                 const SizeComputer& computer, int32_t spacing);

    int32_t SumVerticalExtents(int32_t width, const SizeComputer& computer, int32_t spacing,
                               LineTotals& totals)
    {
        return SumExtents(1, width, computer, spacing, totals);
    }
    int32_t SumHorizontalExtents(int32_t height, const SizeComputer& computer, int32_t spacing,
                                 LineTotals& totals)
    {
        return SumExtents(0, height, computer, spacing, totals);
    }
    void ArrangeVertically(const YRectangle& line, int64_t fixedTotal, int64_t ratioTotal,
                           int32_t spacing)
    {
        ArrangeLine(1, line, fixedTotal, ratioTotal, spacing);
    }
    void ArrangeHorizontally(const YRectangle& line, int64_t fixedTotal, int64_t ratioTotal,
                             int32_t spacing)
    {
        ArrangeLine(0, line, fixedTotal, ratioTotal, spacing);
    }
    int32_t GetMinimalVerticalExtent(int64_t fixedTotal, int64_t ratioTotal,
                                     const SizeComputer& computer, int32_t spacing)
    {
        return GetMinimalLineExtent(1, fixedTotal, ratioTotal, computer, spacing);
    }
    int32_t GetMinimalHorizontalExtent(int64_t fixedTotal, int64_t ratioTotal,
                                       const SizeComputer& computer, int32_t spacing)
    {
        return GetMinimalLineExtent(0, fixedTotal, ratioTotal, computer, spacing);
    }

    // The largest measured extent across an axis over the visible controls; 0 for
    // none.
    int32_t GetThickness(int32_t axis, const SizeComputer& computer) const;

    // An integer setting of a layout element (a space, border, count or span): an
    // optional "-" and the decimal digits up to the first other character (none read
    // as 0), held to +-32767 as the lengths of a description are. False, with the
    // value kept, when the attribute is absent.
    static bool ReadSetting(YXMLItem& element, const char* name, int32_t& value);

    YList<YControl*> m_controls;
    int32_t m_space = 0;
    YPoint m_defaultBorder{-1, -1};
};
