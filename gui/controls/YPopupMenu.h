#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/YString.h"

class YControl;

// The small menu interface the edits open their menus through (the context menu,
// the combo edit's list): items with a text, an icon and an enabled state, shown
// modeless over an owner, with a callback that hears the chosen item. The menu
// controls provide the menus through the factory; without one no menu opens.
class YPopupMenu
{
public:
    struct Item
    {
        YString text;
        // A standard icon (YStdIcon), -1 for none.
        int32_t icon = -1;
        bool enabled = true;
    };

    virtual ~YPopupMenu() = default;

    void AddItem(const YString& text, int32_t icon, bool enabled)
    {
        items.push_back(Item{text, icon, enabled});
    }
    // Shows the menu and returns at once; the choice comes through onChosen.
    virtual void ShowModeless(YControl* owner) = 0;

    std::vector<Item> items;
    // Called with the index of the chosen item, -1 when the menu closed without one.
    std::function<void(int32_t index)> onChosen;

    using Factory = std::unique_ptr<YPopupMenu> (*)();
    // Installs the factory the menus come from (null for none).
    static void SetFactory(Factory factory) noexcept;
    // A new menu, or null while no factory is installed.
    static std::unique_ptr<YPopupMenu> Create();
};
