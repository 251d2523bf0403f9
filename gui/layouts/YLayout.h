#pragma once

#include <cstdint>

#include "foundation/YList.h"
#include "foundation/YObject.h"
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
// in the order they were made; a child belongs to one layout at most. The virtual
// operations are in the layout interface's order.
class YLayout : public YObject
{
public:
    // Appends the layout to the owner's layouts (none without an owner).
    explicit YLayout(YControl* owner);
    YLayout(const YLayout&) = delete;
    YLayout& operator=(const YLayout&) = delete;
    // Lets go of every control, first to last.
    ~YLayout() override;

    // 1, 2: the layout's settings from its XML element, and a control's settings for
    // this layout from the control's element; nothing here.
    virtual void Load(YXMLItem& element);
    virtual void LoadControlSettings(YControl* control, YXMLItem& element);
    // 3: the layout places the control from now on (its placing layout).
    virtual void Attach(YControl* control);
    // 4: the layout lets go of the control; throws "Index out of range." for a
    // control it does not hold.
    virtual void Detach(YControl* control);
    // 5: attaches the control and clears its layout space.
    virtual void AddControl(YControl* control);
    // 6: detaches the control.
    virtual void RemoveControl(YControl* control);
    // 7: places the layout's controls in the area (owner coordinates) and answers the
    // area left for the following layouts; the area unchanged here.
    virtual YRectangle Arrange(YControl* owner, const YRectangle& area);
    // 9, 10: adds what the layout needs from its controls' minimal or current sizes;
    // nothing here.
    virtual void GetMinimalSize(YControl* owner, YLayoutSizes& sizes);
    virtual void GetCurrentSize(YControl* owner, YLayoutSizes& sizes);
    // 11: bit 0 the owner may grow horizontally through this layout, bit 1
    // vertically; 0 here.
    virtual uint8_t GetResizeFlags();

    // Shows the control (the first control for null) and hides the layout's others
    // while the window holds its updates, then brings the owner up to date on screen
    // when asked. Nothing for a layout without controls.
    void ShowOnly(YControl* control, bool update);

    // The controls the layout places, in the order they were attached (not owned).
    const YList<YControl*>& GetControls() const noexcept { return m_controls; }

protected:
    YList<YControl*> m_controls;
};
