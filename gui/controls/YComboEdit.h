#pragma once

#include <vector>

#include "gui/controls/YEdit.h"

class YButton;

// An edit with a list of ready texts: the "Menu" button at its right, or Up and Down,
// open the list, and the text chosen replaces the edit's. The text stays free to edit.
class YComboEdit : public YEdit
{
public:
    YComboEdit(YControl* parent, const YString& name, bool withKeyboard = true);
    ~YComboEdit() override;

    // The "Menu" button, docked at the right, which opens the list.
    void CreateMenuButton();
    // The list's texts, in order.
    void SetItems(const std::vector<YString>& texts);
    const std::vector<YString>& GetItems() const noexcept { return m_items; }
    // Opens the list over the edit.
    void ShowMenu();
    // The text of a chosen entry becomes the edit's text; the choice of no entry (a
    // negative index) changes nothing. No change is posted, as for any SetText.
    void OnMenuItemChosen(int32_t index);
    YButton* GetMenuButton() const noexcept { return m_menuButton; }
    // The list opened last, while it lives.
    YPopupMenu* GetMenu() const noexcept { return m_menu.get(); }

    // The edit's settings, then the "item" elements of "items", each with its "text".
    void LoadFromXml(YXMLItem& element) override;
    void GetHelpInfo(YXMLItem& description) override;
    int32_t OnEvent(const YControlEvent& event) override;

private:
    void OnMenuButton(const YOnClickParams& click);

    std::vector<YString> m_items;
    std::unique_ptr<YPopupMenu> m_menu;
    YButton* m_menuButton = nullptr;
};
