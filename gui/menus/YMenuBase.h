#pragma once

#include <cstdint>

#include "gui/controls/YControl.h"

class YMenuItem;
class YMenuWindow;
class YWindow;

// What every popup menu has beside its list: the top-level window it shows in, the
// choice, and the links of the chain of open sub-menus. The root menu's open-sub-menu
// link leads to the open sub-menu, whose link leads further down; each sub-menu's
// parent link leads up. At most one sub-menu is open from a menu, and a menu is never
// twice in one chain.
//
// The window is made before the menu's list (this is the list's first base) and goes
// after it, so the list lives in it for its whole life.
class YMenuBase
{
public:
    YMenuBase(const YMenuBase&) = delete;
    YMenuBase& operator=(const YMenuBase&) = delete;

    // The menu's own top-level window.
    YWindow* GetMenuWindow() const noexcept;
    // The menu as a control (its list).
    virtual YControl& GetMenuControl() noexcept = 0;

    // The menu the chain starts from.
    YMenuBase* GetRootMenu() noexcept;
    // The menu is this one, or above or below it in the open chain.
    bool IsInChain(const YMenuBase* menu) const noexcept;
    // The menu whose window is the window, in this menu's open chain; null for none.
    YMenuBase* FindInChain(const YWindow* window) noexcept;
    // Hides the menu and every one below it, clearing their open-sub-menu links.
    static void HideChain(YMenuBase* menu);
    // Hides the chain below the menu, then reports the end to its notify target (a
    // MenuEnded event) or closes its window with the result.
    static void EndMenu(YMenuBase* menu, int32_t result);
    // Nothing chosen: ends the chain from the root with result 2.
    void CancelMenu();
    // The menu's window lost the focus to the window (null: none of ours): a chain
    // shown by itself ends, unless the focus went to one of its own menus.
    void OnFocusLost(const YWindow* receiving);

    // The chosen item of the chain and its tag (set on the root); -1 and null for none.
    YMenuItem* chosenItem = nullptr;
    int64_t chosenTag = -1;
    // Some item has a sub-menu (recomputed by the layout).
    bool hasSubMenus = false;
    YMenuBase* openSubMenu = nullptr;
    YMenuBase* parentMenu = nullptr;
    // When set, the menu reports its end to this control instead of closing itself.
    YControl* notifyTarget = nullptr;
    // Pixels added to the sub-menu arrow's width for the arrow column.
    int32_t arrowSpacing = 12;

protected:
    // Makes the window: a tool window owned by the owner's window, 1 x 1 at (0, 0).
    explicit YMenuBase(YControl* owner);
    // Deletes the window, which the list has left by then.
    virtual ~YMenuBase();

    // For the derived menu's destructor, while it is still whole: a running showing ends
    // with 2 (close notification included), the chain below is hidden and every link
    // to and from this menu goes.
    void LeaveChain() noexcept;
    // Resets the window's state for a new showing.
    void PrepareWindow();

private:
    friend class YMenuWindow;
    YMenuWindow* m_window;
};
