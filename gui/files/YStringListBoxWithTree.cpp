/*
 * Lets the user pick one of many entries sorted into a tree of categories. AddString files each
 * entry in m_entries with its tree node, and Actualise turns the entries of the current node into
 * the items of m_shown, which both lists display. An item carries the position of its entry in
 * m_entries, and GetChosenValue follows it back to the owner's value. UpdateVisibleRect decides
 * whether the tree with its list or the single list is on show. AddString does not touch the
 * lists, so new entries appear with the next Actualise.
 */
#include "gui/files/YStringListBoxWithTree.h"

#include <memory>

#include "foundation/YException.h"
#include "foundation/YStringCompare.h"
#include "foundation/YStringConversion.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YSplitter.h"
#include "gui/layouts/YButtonRows.h"
#include "gui/lists/YListBoxSupport.h"

namespace
{
// Joins the parts of a category key: a control character no part holds, so that a part
// holding any printable separator ("Band #1") cannot match a key of two parts.
const YString& KeySeparator()
{
    static const YString separator = YString::FromChar(u'\u001F');
    return separator;
}

// Joins the first count parts. For "A", "B" a count of 1 gives "A" and a count of 2 gives "A",
// U+001F, "B", so every level of a path has a key of its own. A count of 0 gives the empty key.
YString KeyOf(const YStringList& parts, int32_t count)
{
    YString key;
    for (int32_t i = 0; i < count; ++i)
    {
        if (i > 0)
            key.Append(KeySeparator());
        key.Append(parts[i]);
    }
    return key;
}
} // namespace

YStringListBoxWithTree::YStringListBoxWithTree(YControl* parent, const YString& name,
                                               const YString& rootText)
    : YContainer(parent, name, false)
{
    m_splitter = new YSplitter(this, "splitter", false);
    m_splitter->SetDimensions(YSize{2, 1});
    SetClientControl(m_splitter);

    m_tree = new YTreeControl(m_splitter, "tree");
    m_tree->ResetRoot();
    m_tree->GetRoot()->content = YContent::FromText(rootText, 24);
    // Entries without a category belong to the root node, so the root has to be visible for the
    // user to reach them once other categories exist.
    m_tree->SetFlag(YTreeControl::ShowRoot, true);
    m_tree->SetMinimalClientSize(YSize{200, 200});
    m_tree->OnSelectionChange.AddHandler(this, &YStringListBoxWithTree::TreeSelectionChanged);

    // Both lists point at m_shown and must not own its items, or the same items would be deleted
    // more than once.
    const auto makeList = [this](YControl* parent, const char* name, YSize minimal)
    {
        auto* list = new YStringListBox(parent, YString::FromAnsi(name));
        list->items = &m_shown;
        list->SetFlag(YStringListBox::OwnsItems, false);
        list->SetMinimalClientSize(minimal);
        if (GetWindow() != nullptr)
            list->Actualise();
        return list;
    };
    m_list = makeList(m_splitter, "list", YSize{200, 200});
    // A child of the control itself and not of the splitter, so it can fill the control while the
    // splitter is hidden.
    m_singleList = makeList(this, "listsingle", YSize{300, 200});
    m_splitter->SetControl(0, 0, m_tree);
    m_splitter->SetControl(1, 0, m_list);
}

YStringListBoxWithTree::~YStringListBoxWithTree()
{
    // The lists go with the children, after the items they show.
    m_list->items = nullptr;
    m_singleList->items = nullptr;
    m_shown.Clear();
}

void YStringListBoxWithTree::AddString(YStringList& parts, uint64_t value)
{
    if (parts.Count() == 0)
        return;
    const YString text = parts[parts.Count() - 1];
    parts.RemoveAt(parts.Count() - 1);
    YTreeControlItem* node = m_tree->GetRoot();
    const YString key = KeyOf(parts, parts.Count());
    // The key is empty when the entry had only its text, and also when its one category is an
    // empty string. The entry then goes to the root.
    if (!key.IsEmpty())
    {
        if (YTreeControlItem* found = m_categories.FindValue(key, nullptr))
        {
            node = found;
        }
        else
        {
            // Works from the outermost category inwards, so a parent node exists before its child
            // is added. With "A" known and the parts "A", "B", the first round only steps to the
            // node of "A" and the second adds "B" below it under the key of both parts.
            for (int32_t i = 0; i < parts.Count(); ++i)
            {
                const YString prefix = KeyOf(parts, i + 1);
                if (YTreeControlItem* known = m_categories.FindValue(prefix, nullptr))
                {
                    node = known;
                    continue;
                }
                node = node->AddChild(parts[i]);
                node->content = YContent::FromText(parts[i], 24);
                m_categories.Insert(prefix, node);
            }
        }
    }
    // Entries are only ever appended, which keeps the positions stored in the shown items valid.
    m_entries.push_back(Entry{node, text, value});
}

void YStringListBoxWithTree::TreeSelectionChanged(const YOnNotifyParams&)
{
    Actualise();
}

void YStringListBoxWithTree::Actualise()
{
    {
        YTreeLocker lock(this, YERWLock::Write);
        // Queued check events of the lists would name the items deleted here.
        m_list->OnItemCheck.CancelPending();
        m_singleList->OnItemCheck.CancelPending();
        m_shown.Clear();
        // With no current node the tree makes its first shown one current at its next
        // layout, without an event: the lists show that node's entries from the start.
        if (m_tree->current == nullptr)
            m_tree->current = m_tree->GetFirstVisibleItem();
        const YTreeControlItem* category = m_tree->GetCurrentItem();
        for (size_t i = 0; i < m_entries.size(); ++i)
        {
            // Compares the node itself, so entries of subcategories are not listed under their
            // parent.
            if (m_entries[i].node != category)
                continue;
            auto item = std::make_unique<YStringListBoxItem>(
                m_entries[i].text, YListItemFlags::Enabled | YListItemFlags::HasCheckBox);
            // Stores the position in m_entries and not the owner's value, so entries with equal
            // texts or equal values stay distinct.
            item->SetData(1, i);
            m_shown.Add(item.get());
            // Released only after Add has succeeded. If Add throws, the unique_ptr still deletes
            // the item.
            item.release();
        }
    }
    // Both lists are brought up to date, the hidden one too, because the items they shared have
    // just been replaced.
    m_list->Actualise();
    m_singleList->Actualise();
}

void YStringListBoxWithTree::UpdateVisibleRect()
{
    YTreeLocker lock(this, YERWLock::Write);
    const bool categories = m_tree->GetRoot()->children.Count() > 0;
    if (m_splitter->IsVisible() != categories)
        m_splitter->SetVisible(categories);
    if (m_singleList->IsVisible() == categories)
        m_singleList->SetVisible(!categories);
    // The client is chosen and its items are rebuilt before the base class updates the visible
    // area, so that step already works with the right list.
    SetClientControl(categories ? static_cast<YControl*>(m_splitter) : m_singleList);
    Actualise();
    YControl::UpdateVisibleRect();
}

void YStringListBoxWithTree::SelectValue(uint64_t value)
{
    const Entry* entry = nullptr;
    for (const Entry& e : m_entries)
    {
        if (e.value == value)
        {
            entry = &e;
            break;
        }
    }
    if (entry == nullptr)
        throw YException(YString("Unknown item to set."));
    // No event is posted, so TreeSelectionChanged does not run. Actualise has to rebuild the items
    // by hand before the text can be looked up in them.
    m_tree->SetSelected(entry->node, false);
    Actualise();
    for (YStringListBox* list : {m_list, m_singleList})
    {
        const int32_t index = list->FindItemByText(entry->text);
        if (index >= 0)
            list->SetCurrentIndex(index, false);
    }
}

YStringListBox* YStringListBoxWithTree::GetVisibleList() const
{
    return YListBoxSupport::IsShownNonEmpty(*m_singleList) ? m_singleList : m_list;
}

bool YStringListBoxWithTree::GetChosenValue(uint64_t& value) const
{
    YTreeLocker lock(this, YERWLock::Read);
    const YStringListBox* list = GetVisibleList();
    if (!list->IsValidIndex(list->current))
        return false;
    // The item's data is a position in m_entries, so it is checked against the size before use.
    const uint64_t index = list->GetItem(list->current)->data;
    if (index >= m_entries.size())
        return false;
    value = m_entries[index].value;
    return true;
}

YStringListBoxWithTreeWindow::YStringListBoxWithTreeWindow(const YString& windowId,
                                                           const YString& title,
                                                           const YString& rootText)
    : YWindow(windowId)
{
    CreateWindow(nullptr, title, 1, YPoint{0, 0}, YSize{1, 1});
    Flags().SetSaveSubControlState(false);
    // No help button in the caption.
    SetCaptionButtonFlags(GetCaptionButtonFlags() & ~8u);
    m_picker = new YStringListBoxWithTree(this, YString("picker"), rootText);
    // The row object is a local that ends with the constructor, while the two buttons it made live
    // on and are kept as pointers.
    const YOkCancelButtonRow buttons(this, true);
    m_ok = buttons.okButton;
    m_cancel = buttons.cancelButton;
    {
        YTreeLocker lock(this, YERWLock::Write);
        SetClientControl(m_picker);
    }
    // Both lists are connected because the categories that decide which one is visible are added
    // only after construction.
    m_picker->GetList()->onDoubleClick.AddHandler(this,
                                                  &YStringListBoxWithTreeWindow::OnListDoubleClick);
    m_picker->GetSingleList()->onDoubleClick.AddHandler(
        this, &YStringListBoxWithTreeWindow::OnListDoubleClick);
}

void YStringListBoxWithTreeWindow::OnListDoubleClick(const YOnClickParams&)
{
    // Looks at the same list as GetChosenValue, so closing with 1 goes with a current item there.
    const YStringListBox* list = m_picker->GetVisibleList();
    if (list->IsValidIndex(list->current) && list->GetItem(list->current) != nullptr)
        Close(1);
}
