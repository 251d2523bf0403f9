#pragma once

#include <cstdint>

#include "foundation/YContent.h"
#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "foundation/YList.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YValueHolder.h"

class YMenu;
class YRepeaterButton;

// A row of tabs. Each tab shows a caption and may have a page: another control of the
// window, shown while its tab is current and hidden otherwise. Tabs that do not fit
// scroll, with an arrow button at each end and a context menu listing every tab; in
// fit-all mode the tabs share the row's width instead, either equally or keeping their
// own widths and sharing out the rest. The current index may live in a variable of the
// caller's (SetCurrentTab with a bound holder); a value there outside the tabs counts as
// no current tab until SetCurrentTab holds it within them.
class YTabSet : public YControl
{
public:
    // The tab set's options, one bit each of the control's option byte.
    enum Option : uint8_t
    {
        FitAllButtons = 1,
        // In fit-all mode every tab gets the same width; set by the constructor.
        EqualWidths = 2,
    };

    class Tab;

    YTabSet(YControl* parent, const YString& name, bool fitAllButtons);
    ~YTabSet() override;

    bool HasOption(Option option) const noexcept { return Flags().HasOption(option); }
    void SetOption(Option option, bool on) noexcept { Flags().SetOption(option, on); }
    bool IsFitAllButtons() const noexcept { return HasOption(FitAllButtons); }
    // Lays the tabs out again on a change once the window is live.
    void SetFitAllButtons(bool on);

    // Appends a tab showing the caption (one more reference to it) for the page (not
    // owned; null for none); a width of 0 measures the caption. The first tab, and every
    // tab once the window is live, lays the row out again.
    Tab* AddTab(const YContent& caption, YControl* page, int32_t width = 0);
    int32_t GetTabCount() const noexcept { return m_tabs.Count(); }
    Tab* GetTab(int32_t index) const noexcept { return m_tabs[index]; }

    // Takes the holder (bound to a variable, a plain value, or back to the own index),
    // holds the index within the tabs, shows the current page and scrolls to its tab,
    // posting the change notification when asked; nothing when nothing changed.
    void SetCurrentTab(const YValueHolder<int32_t>& holder, bool notify);
    // The index in force, as its variable holds it.
    int32_t GetCurrentTab() const noexcept { return m_current.Get(); }
    int32_t GetHoveredTab() const noexcept { return m_hovered; }
    int32_t GetScrollOffset() const noexcept { return m_scrollOffset; }

    // Inclusive, control coordinates; the client rectangle without tabs or for an index
    // outside them.
    YRectangle GetTabRect(int32_t index) const;
    // The first tab whose rectangle holds the point (control coordinates), else -1.
    int32_t GetTabAt(int32_t x, int32_t y) const;
    // Where a tab's caption goes: the rectangle without the style's left and right sizes.
    YRectangle GetTabContentRect(const YRectangle& rectangle) const;
    // Scrolls (scrolling mode only) so that the tab is wholly in view and no room is left
    // after the last tab.
    void ScrollToTab(int32_t index);
    // Hidden in fit-all mode and without tabs; otherwise shown, each enabled when there
    // is something to scroll to on its side.
    void UpdateScrollButtons();

    YRepeaterButton* GetLeftButton() const noexcept { return m_leftButton; }
    YRepeaterButton* GetRightButton() const noexcept { return m_rightButton; }
    // The last context menu shown; null before the first.
    YMenu* GetContextMenu() const noexcept { return m_contextMenu; }

    // "fitallbuttons", then the "item" elements of "items": a caption read from the
    // element and its "size" (0 measures the caption), each a tab without page.
    void LoadFromXml(YXMLItem& element) override;
    void GetMinimalSize(int32_t& width, int32_t& height) override;
    // Scrolling mode may grow both ways, fit-all mode neither.
    uint8_t GetResizeFlags() override;
    void UpdateVisibleRect() override;
    void Paint(YDrawer& drawer) override;
    // Shows the current tab's page, hides the others, scrolls to the current tab and
    // sets the buttons; a call from inside one does nothing.
    void Actualise() override;
    void GetHelpInfo(YXMLItem& description) override;
    bool HasBuiltInHelp() override { return true; }
    // Lends the keyboard to the current page: its shortcuts take key presses, and the
    // release of a key one of them stands for is swallowed.
    int32_t PreviewEvent(YControl* target, const YControlEvent& event) override;
    int32_t OnEvent(const YControlEvent& event) override;
    int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom) override;
    // "selected": the current index; restored within the tabs without a notification.
    bool StoreState(YXMLItem& element) override;
    void RestoreState(YXMLItem& element) override;

    virtual void DrawTabContent(YDrawer& drawer, int32_t index, const YRectangle& rectangle,
                                YDrawState state);
    // Shows a new menu of every tab at the pointer; the one chosen becomes current. A
    // menu still shown from before is cancelled first.
    virtual void ShowContextMenu();

    void OnScrollLeft(const YOnClickParams&);
    void OnScrollRight(const YOnClickParams&);
    void OnContextMenuClosed(const YOnNotifyParams&);

private:
    int32_t StyleSize(int32_t id) const;
    // The current index when it names a tab, else -1.
    int32_t ValidCurrent() const noexcept;
    // The index held within the tabs (0 without any).
    int32_t Limited(int32_t index) const noexcept;
    void SetHovered(int32_t index);
    void DeleteRetiredMenus(const YOnNotifyParams&);

    YList<Tab*> m_tabs;
    YValueHolder<int32_t> m_current{0};
    int32_t m_hovered = -1;
    int32_t m_scrollOffset = 0;
    int32_t m_actualiseDepth = 0;
    YRepeaterButton* m_leftButton = nullptr;
    YRepeaterButton* m_rightButton = nullptr;
    YMenu* m_contextMenu = nullptr;
    bool m_ownsContextMenu = true;
    // Menus replaced by a newer one wait here for a posted call to delete them: one may
    // be inside its own close notification when it is replaced.
    YList<YMenu*> m_retiredMenus;
    YEvent<YOnNotifyParams> m_deleteRetired;
};

// One tab: the page it shows (not owned), its caption and the caption's width.
class YTabSet::Tab
{
public:
    YControl* page = nullptr;
    YContent caption;
    int32_t width = 0;
};
