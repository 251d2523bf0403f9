#pragma once

#include <cstdint>
#include <vector>

#include "foundation/YEventParams.h"
#include "foundation/YList.h"
#include "foundation/YString.h"
#include "foundation/YStringHashMap.h"
#include "foundation/YStringList.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YWindow.h"
#include "gui/lists/YStringListBox.h"
#include "gui/lists/YTreeControl.h"

class YSplitter;
class YButton;

// A pick of one entry out of many grouped into categories: every entry comes as a path
// (categories, then its text) with a value of the owner's. A tree of the categories
// sits beside the list of the current category's entries; without any category one
// plain list fills the control.
class YStringListBoxWithTree : public YContainer
{
public:
    YStringListBoxWithTree(YControl* parent, const YString& name, const YString& rootText);
    ~YStringListBoxWithTree() override;

    // Takes the last part as the entry's text (removing it from the parts) and files the
    // entry under the category the other parts name, making the category nodes that are
    // missing. Nothing for no parts.
    void AddString(YStringList& parts, uint64_t value);
    // Makes the first entry of the value current in the tree and in both lists (the
    // first item of its text), posting no event; throws "Unknown item to set." when no
    // entry has the value.
    void SelectValue(uint64_t value);
    // The list the user sees: the single list when it is shown, else the one beside the
    // tree.
    YStringListBox* GetVisibleList() const;
    // The value of the visible list's current entry; false without one.
    bool GetChosenValue(uint64_t& value) const;

    // Shows the tree and its list when there are categories, else the single list.
    void UpdateVisibleRect() override;
    // Rebuilds the shown items from the tree's current category.
    void Actualise() override;

    YSplitter* GetSplitter() const noexcept { return m_splitter; }
    YTreeControl* GetTree() const noexcept { return m_tree; }
    YStringListBox* GetList() const noexcept { return m_list; }
    YStringListBox* GetSingleList() const noexcept { return m_singleList; }

private:
    struct Entry
    {
        YTreeControlItem* node;
        YString text;
        uint64_t value;
    };

    void TreeSelectionChanged(const YOnNotifyParams&);

    YSplitter* m_splitter = nullptr;
    YTreeControl* m_tree = nullptr;
    YStringListBox* m_list = nullptr;
    YStringListBox* m_singleList = nullptr;
    // What both lists show; the lists do not own it.
    YList<YStringListBoxItem, 2> m_shown;
    std::vector<Entry> m_entries;
    // Category keys (the parts joined by a separator no text holds) and their nodes.
    YStringHashMap<YTreeControlItem*> m_categories;
};

// The pick as a modal dialog with OK and Cancel; a double click on an item picks it.
// The window holds the control as its client.
class YStringListBoxWithTreeWindow : public YWindow
{
public:
    YStringListBoxWithTreeWindow(const YString& windowId, const YString& title,
                                 const YString& rootText);

    void AddString(YStringList& parts, uint64_t value) { m_picker->AddString(parts, value); }
    void SelectValue(uint64_t value) { m_picker->SelectValue(value); }
    bool GetChosenValue(uint64_t& value) const { return m_picker->GetChosenValue(value); }
    YStringListBoxWithTree& GetPicker() const noexcept { return *m_picker; }
    YButton* GetOkButton() const noexcept { return m_ok; }
    YButton* GetCancelButton() const noexcept { return m_cancel; }

    // Closes the window as OK when the visible list has a current item.
    void OnListDoubleClick(const YOnClickParams&);

private:
    YStringListBoxWithTree* m_picker = nullptr;
    YButton* m_ok = nullptr;
    YButton* m_cancel = nullptr;
};
