#include "gui/menus/YMenuPopups.h"

#include <memory>

#include "gui/controls/YPopupMenu.h"
#include "gui/controls/YWindow.h"
#include "gui/menus/YMenu.h"

namespace
{
// A YPopupMenu shown as a YMenu: item i has tag i; the choice is handed on from the menu's
// close notification.
class MenuPopup : public YEventTarget, public YPopupMenu
{
public:
    ~MenuPopup() override
    {
        // A menu deleted while shown reports no choice to a caller that is going away. Its
        // showing ends here, while m_menu still holds the menu the close notification reads:
        // reset empties m_menu before the menu's own destructor would end the showing.
        onChosen = nullptr;
        try
        {
            if (m_menu != nullptr && m_menu->GetMenuWindow()->Flags().DialogRunning())
                m_menu->CancelMenu();
        }
        catch (...)
        {
            // A destructor lets nothing out; the menu's own destructor ends the showing.
        }
        m_menu.reset();
    }

    void ShowModeless(YControl* owner) override
    {
        m_menu = std::make_unique<YMenu>(owner, "PopupMenu");
        m_menu->onClose.AddHandler(this, &MenuPopup::Closed);
        for (size_t i = 0; i < items.size(); ++i)
        {
            // The texts are plain texts, not mark-up.
            auto* item = new YMenuItem(YMenuItem::PlainText(items[i].text), items[i].icon,
                                       static_cast<int64_t>(i));
            item->SetEnabled(items[i].enabled);
            m_menu->AddItem(item);
        }
        m_menu->ShowModeless(owner);
    }

private:
    void Closed(const YOnNotifyParams&)
    {
        const int32_t index =
            m_menu->chosenItem != nullptr ? static_cast<int32_t>(m_menu->chosenTag) : -1;
        if (onChosen)
            onChosen(index);
    }

    std::unique_ptr<YMenu> m_menu;
};
} // namespace

namespace YMenuPopups
{
void Install() noexcept
{
    YPopupMenu::SetFactory([]() -> std::unique_ptr<YPopupMenu>
                           { return std::make_unique<MenuPopup>(); });
}
} // namespace YMenuPopups
