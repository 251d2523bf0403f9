/*
 * Adds a drop-down list of texts to an edit. The button and the up and down keys both lead to
 * ShowMenu, which opens a modeless menu, and the choice arrives later through the menu's onClose
 * and replaces the edit's text. The menu is filled from m_items at each opening, so a new list
 * from SetItems shows the next time it opens.
 */
#include "gui/controls/YComboEdit.h"

#include "foundation/YStringConversion.h"
#include "gui/YStyle.h"
#include "gui/controls/YButton.h"
#include "gui/help/YHelpTexts.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/lists/YListBoxSupport.h"
#include "platform/YWinConstants.h"
#include "services/YXMLItem.h"

namespace
{
// The standard icon of the button: the arrow down.
constexpr int32_t DownIcon = 3;
} // namespace

// Keeps the plain text beside the displayed content, so OnMenuClosed can read it back.
YComboEdit::MenuItem::MenuItem(const YString& text)
    : YMenuItem(YListBoxSupport::MakeTextContent(text), 0), text(text)
{
}

YComboEdit::MenuItem::~MenuItem() = default;

YComboEdit::YComboEdit(YControl* parent, const YString& name, bool withKeyboard)
    : YEdit(parent, name, YString(), withKeyboard)
{
    CreateMenuButton();
}

YComboEdit::~YComboEdit() = default;

void YComboEdit::CreateMenuButton()
{
    m_menuButton = new YButton(this, "Menu", DownIcon);
    m_menuButton->Flags().SetTabStop(false);
    m_menuButton->onButtonClick.AddHandler(this, &YComboEdit::OnMenuButton);
    (new YLayoutRight(this))->AddControl(m_menuButton);
}

void YComboEdit::OnMenuButton(const YOnClickParams&)
{
    ShowMenu();
}

void YComboEdit::SetItems(const std::vector<YString>& texts)
{
    YTreeLocker lock(this, YERWLock::Write);
    m_items = texts;
}

void YComboEdit::ShowMenu()
{
    if (m_menu == nullptr)
    {
        m_menu = std::make_unique<DropDown>(this, "ComboEditMenu");
        m_menu->onClose.AddHandler(this, &YComboEdit::OnMenuClosed);
    }
    else if (m_menu->GetMenuWindow()->Flags().DialogRunning())
    {
        // A menu that is still open is left alone, because the code below deletes its items.
        return;
    }
    m_menu->DeleteAllItems();
    for (const YString& text : m_items)
        m_menu->AddItem(new MenuItem(text));
    m_menu->ShowModeless(this);
}

void YComboEdit::OnMenuClosed(const YOnNotifyParams&)
{
    // Without a chosen item the edit keeps its text. The cast below relies on ShowMenu adding
    // nothing but MenuItem objects.
    if (m_menu == nullptr || m_menu->chosenItem == nullptr)
        return;
    SetText(static_cast<MenuItem*>(m_menu->chosenItem)->GetText());
}

void YComboEdit::OnMenuItemChosen(int32_t index)
{
    YTreeLocker lock(this, YERWLock::Write);
    // With three items, 0 to 2 set the text, while -1 and 3 change nothing.
    if (index >= 0 && index < static_cast<int32_t>(m_items.size()))
        SetText(m_items[static_cast<size_t>(index)]);
}

void YComboEdit::LoadFromXml(YXMLItem& element)
{
    YEdit::LoadFromXml(element);
    YXMLItem* items = element.GetOrAddSubItem("items");
    std::vector<YString> texts;
    for (int32_t i = 0; i < items->GetSubItemCount(); ++i)
    {
        const YXMLItem* item = items->GetSubItem(i);
        // Names are compared in lower case, so "Item" counts too; other sub-elements are skipped.
        if (YStringConversion::ToLower(item->GetName()) == YString("item"))
            texts.push_back(item->GetRequiredAttribute("text"));
    }
    // Replaces the whole list, so an element without items empties it.
    SetItems(texts);
}

int32_t YComboEdit::OnEvent(const YControlEvent& event)
{
    const bool arrow = event.key == ywin::VK_UP || event.key == ywin::VK_DOWN;
    if (arrow && event.code == YControlEvent::KeyPress)
    {
        ShowMenu();
        return 1;
    }
    // The release is consumed like the press, so YEdit does not see half of a key stroke.
    if (arrow && event.code == YControlEvent::KeyRelease)
        return 1;
    return YEdit::OnEvent(event);
}

// The edit's texts with the combo's title, description and menu line over them.
void YComboEdit::GetHelpInfo(YXMLItem& description)
{
    YTreeLocker lock(this, YERWLock::Read);
    YEdit::GetHelpInfo(description);
    YFillHelp(description, YHelpType::ComboEdit);
}
