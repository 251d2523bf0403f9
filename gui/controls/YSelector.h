#pragma once

#include <cstdint>
#include <vector>

#include "foundation/YColor.h"
#include "foundation/YContent.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YValueHolder.h"

class YValue;

// A row (or column) of items, one of them selected, like a row of radio buttons drawn
// as one control. The selected index lives in an index holder, so it may be bound to an
// outside variable; a selector built from a stepped value shows the value's steps and
// keeps the value's step equal to the index.
class YSelector : public YControl
{
public:
    // The selector's options, one bit each of the control's option byte.
    enum Option : uint8_t
    {
        OwnsValue = 1,
        Vertical = 2,
        // The selected item is drawn with a two-part gradient instead of a shade.
        GradientSelection = 4,
        // The whole control gets the wash that otherwise marks the focused selector.
        AlwaysShaded = 8,
    };

    YSelector(YControl* parent, const YString& name, YValue* value = nullptr,
              bool ownsValue = false);
    ~YSelector() override;

    bool HasOption(Option option) const noexcept { return Flags().HasOption(option); }
    void SetOption(Option option, bool on) noexcept { Flags().SetOption(option, on); }

    // Takes the value: the items become its steps' contents, the selection its step.
    // The value held already is left as it is.
    void SetValue(YValue* value);
    YValue* GetValue() const noexcept { return m_value; }
    // Appends a private copy of the content as an item.
    void AddItem(const YContent& content);
    int32_t GetItemCount() const noexcept { return static_cast<int32_t>(m_items.size()); }
    const YContent& GetItem(int32_t index) const { return m_items[index]; }

    // Takes the holder (bound, plain value or back to its own), limits the index to the
    // items, sets the value's step and repaints, notifying when asked; nothing at all
    // when nothing changed.
    void SetSelected(const YValueHolder<int32_t>& holder, bool notify);
    int32_t GetSelected() const noexcept { return m_selected.Get(); }
    int32_t GetHoveredItem() const noexcept { return m_hovered; }

    // The rectangle of the item in control coordinates; empty outside the items.
    YRectangle GetItemRect(int32_t index) const;
    // The item whose rectangle holds the point (control coordinates), or -1.
    int32_t ItemAt(int32_t x, int32_t y) const;
    // The second colour of the selected item's gradient.
    static YColor GradientColour(const YColor& colour);

    void GetMinimalSize(int32_t& width, int32_t& height) override;
    void UpdateVisibleRect() override;
    void Paint(YDrawer& drawer) override;
    // The selection follows the value's position (no notification).
    void Actualise() override;
    // "selected": the selected index; restored within the items without a notification.
    bool StoreState(YXMLItem& element) override;
    void RestoreState(YXMLItem& element) override;
    int32_t OnEvent(const YControlEvent& event) override;
    int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom) override;

private:
    // The index limited to the items (0 without any).
    int32_t Limited(int32_t index) const noexcept;
    void UpdateHover(int32_t x, int32_t y);

    std::vector<YContent> m_items;
    YValueHolder<int32_t> m_selected{0};
    int32_t m_hovered = -1;
    YValue* m_value = nullptr;
};
