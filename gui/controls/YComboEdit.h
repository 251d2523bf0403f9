#pragma once

#include <vector>

#include "gui/controls/YEdit.h"
#include "gui/menus/YMenuT.h"

class YButton;

// An edit with a list of ready texts: the "Menu" button at its right, or Up and Down,
// open the list, and the text chosen replaces the edit's. The text stays free to edit.
class YComboEdit : public YEdit
{
public:
    // An entry of the drop-down list: a menu item showing its text, tag 0.
    class MenuItem : public YMenuItem
    {
    public:
        explicit MenuItem(const YString& text);
        ~MenuItem() override;
        YString GetText() const { return text; }

        YString text;
    };
    using DropDown = YMenuT<YList<MenuItem, 2>>;

    YComboEdit(YControl* parent, const YString& name, bool withKeyboard = true);
    ~YComboEdit() override;

    // The "Menu" button, docked at the right, which opens the list.
    void CreateMenuButton();
    // The list's texts, in order.
    void SetItems(const std::vector<YString>& texts);
    const std::vector<YString>& GetItems() const noexcept { return m_items; }
    // Opens the list at the pointer over the edit.
    void ShowMenu();
    // The text of a chosen entry becomes the edit's text; the choice of no entry (a
    // negative index) changes nothing. No change is posted, as for any SetText.
    void OnMenuItemChosen(int32_t index);
    YButton* GetMenuButton() const noexcept { return m_menuButton; }
    // The drop-down list, once it was opened.
    DropDown* GetMenu() const noexcept { return m_menu.get(); }

    // The edit's settings, then the "item" elements of "items", each with its "text".
    void LoadFromXml(YXMLItem& element) override;
    void GetHelpInfo(YXMLItem& description) override;
    int32_t OnEvent(const YControlEvent& event) override;

private:
    void OnMenuButton(const YOnClickParams& click);
    void OnMenuClosed(const YOnNotifyParams&);

    std::vector<YString> m_items;
    std::unique_ptr<DropDown> m_menu;
    YButton* m_menuButton = nullptr;
};

template <> struct YListItemTraits<YComboEdit::MenuItem> : YMenuItemListTraits<YComboEdit::MenuItem>
{
};
