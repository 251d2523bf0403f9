/*
 * Keeps an XML document as a tree of items that own their attributes and sub items. Attributes
 * stand sorted by name for lookup through YSortedList, while sub items keep the order they were
 * added in and are searched one by one. Single sub items enter through AppendSubItem and leave
 * through RemoveSubItemAt, which keep the sibling links right. HasAttribute and HasSubItem
 * remember what they found for the getter called next, so code that removes entries must also
 * reset these caches. Two iterators walk the tree, one over the sub items of a given name, the
 * other over all levels.
 */
#include "services/YXMLItem.h"

#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YSortedList.h"
#include "foundation/YStringConversion.h"
#include "foundation/YTranslate.h"

namespace
{
const YString& AttributeName(const YAttribute* attribute)
{
    return attribute->name;
}

// FindSubItemByAttribute compares attribute values with this too, so they match by the same rule
// as names.
bool NamesEqual(const YString& a, const YString& b)
{
    return YSortedList::CompareNames(a, b) == 0;
}

[[noreturn]] void ThrowNotFound(const char* sentence, const YString& name)
{
    // The sentence is translated with its {0} still in place and the name is filled in afterwards,
    // so the translation is looked up by a fixed text.
    throw YException(YFormat(YTranslate(YString::FromLiteral(sentence))).Arg(name).ToString());
}
} // namespace

YXMLItem::YXMLItem(const YString& name) : m_name(name)
{
}

YXMLItem::~YXMLItem()
{
    ReleaseAttachment();
}

void YXMLItem::ReleaseAttachment() noexcept
{
    // Only the tag OwnedAttachment hands the object over to the item; under other tags it is
    // borrowed and merely forgotten here.
    if (m_attachmentTag == OwnedAttachment)
        delete m_attachedObject;
    m_attachmentTag = 0;
    m_attachedObject = nullptr;
}

void YXMLItem::Attach(YObject* object, int32_t tag)
{
    // Attaching the same object again changes only its tag. Going through ReleaseAttachment would
    // delete an owned object and then store the dead pointer.
    if (object == m_attachedObject)
    {
        m_attachmentTag = tag;
        return;
    }
    ReleaseAttachment();
    m_attachedObject = object;
    m_attachmentTag = tag;
}

// Attributes.

int32_t YXMLItem::FindAttributeIndex(const YString& name) const
{
    return YSortedList::FindByName(0, m_attributes.Count() - 1, m_attributes, name, AttributeName);
}

bool YXMLItem::HasAttribute(const YString& name)
{
    int32_t index = FindAttributeIndex(name);
    // A miss empties the cache, so GetCachedAttribute throws instead of returning the attribute of
    // an earlier call. The cache points to the attribute itself, not to its index, so inserting
    // others does not disturb it.
    m_cachedAttribute = index >= 0 ? m_attributes[index] : nullptr;
    return m_cachedAttribute != nullptr;
}

YString YXMLItem::GetCachedAttribute() const
{
    if (m_cachedAttribute == nullptr)
        throw YException(YTranslate("There is no attribute in the cache. Previous call to "
                                    "HasAttribute probably did not succeed."));
    return m_cachedAttribute->value;
}

YString YXMLItem::GetAttribute(const YString& name, const YString& defaultValue) const
{
    int32_t index = FindAttributeIndex(name);
    return index >= 0 ? m_attributes[index]->value : defaultValue;
}

YString YXMLItem::GetRequiredAttribute(const YString& name) const
{
    int32_t index = FindAttributeIndex(name);
    if (index < 0)
        ThrowNotFound("Could not find required attribute ({0}).", name);
    return m_attributes[index]->value;
}

void YXMLItem::SetAttribute(const YString& name, const YString& value)
{
    int32_t index = FindAttributeIndex(name);
    // An existing attribute is changed in place, so a cached pointer to it sees the new value. A
    // new one goes to its sorted position, the order that FindAttributeIndex searches by.
    if (index >= 0)
        m_attributes[index]->value = value;
    else
        YSortedList::InsertByName(m_attributes, new YAttribute{name, value}, AttributeName);
}

void YXMLItem::SetIntAttribute(const YString& name, int32_t value)
{
    SetAttribute(name, YString::FromInteger(value));
}

void YXMLItem::SetDoubleAttribute(const YString& name, double value)
{
    SetAttribute(name, YStringConversion::DoubleToStoredString(value));
}

void YXMLItem::SetInt64Attribute(const YString& name, int64_t value)
{
    SetAttribute(name, YString::FromInteger(value));
}

void YXMLItem::SetUInt64Attribute(const YString& name, uint64_t value)
{
    SetAttribute(name, YString::FromUnsigned(value));
}

void YXMLItem::RemoveAttribute(const YString& name)
{
    int32_t index = FindAttributeIndex(name);
    if (index >= 0)
        RemoveAttributeAt(index);
}

void YXMLItem::RemoveAttributeAt(int32_t index)
{
    // Compared before the removal, because RemoveAt destroys the attribute the cache may point to.
    if (m_cachedAttribute == m_attributes[index])
        m_cachedAttribute = nullptr;
    m_attributes.RemoveAt(index);
}

// Sub items.

int32_t YXMLItem::FindSubItemIndex(const YString& name) const
{
    // With several sub items of the same name the first one wins.
    for (int32_t i = 0; i < m_subItems.Count(); ++i)
    {
        if (NamesEqual(m_subItems[i]->m_name, name))
            return i;
    }
    return -1;
}

bool YXMLItem::HasSubItem(const YString& name)
{
    m_cachedSubItem = FindSubItem(name);
    return m_cachedSubItem != nullptr;
}

YXMLItem* YXMLItem::GetCachedSubItem() const
{
    if (m_cachedSubItem == nullptr)
        throw YException(YTranslate("There is no subitem in the cache. Previous call to "
                                    "HasSubItem probably did not succeed."));
    return m_cachedSubItem;
}

YXMLItem* YXMLItem::FindSubItem(const YString& name) const
{
    int32_t index = FindSubItemIndex(name);
    return index >= 0 ? m_subItems[index] : nullptr;
}

YXMLItem* YXMLItem::GetRequiredSubItem(const YString& name) const
{
    YXMLItem* item = FindSubItem(name);
    if (item == nullptr)
        ThrowNotFound("Could not find required subitem ({0}).", name);
    return item;
}

// Takes ownership of the item even on failure: when the list cannot grow, the item is deleted and
// the exception goes on. The depth is set for this item alone and not for anything below it, so it
// should come without sub items, as it does from the callers here.
YXMLItem* YXMLItem::AppendSubItem(YXMLItem* item)
{
    item->m_parent = this;
    item->m_depth = m_depth + 1;
    item->m_next = nullptr;
    item->m_previous = m_subItems.IsEmpty() ? nullptr : m_subItems[m_subItems.Count() - 1];
    try
    {
        m_subItems.Add(item);
    }
    catch (...)
    {
        delete item;
        throw;
    }
    // The previous sibling is linked only after Add has succeeded, so a failed call leaves no
    // pointer to the deleted item.
    if (item->m_previous != nullptr)
        item->m_previous->m_next = item;
    return item;
}

YXMLItem* YXMLItem::AddSubItem(const YString& name)
{
    return AppendSubItem(new YXMLItem(name));
}

YXMLItem* YXMLItem::GetOrAddSubItem(const YString& name)
{
    YXMLItem* item = FindSubItem(name);
    return item != nullptr ? item : AddSubItem(name);
}

YXMLItem* YXMLItem::FindSubItemByAttribute(const YString& name, const YString& attributeName,
                                           const YString& attributeValue)
{
    for (YXMLItem* item : m_subItems)
    {
        // The order of the tests matters: HasAttribute fills the item's cache, which the last test
        // reads. The search therefore changes the cached attribute of the items it tries.
        if (NamesEqual(item->m_name, name) && item->HasAttribute(attributeName) &&
            NamesEqual(item->m_cachedAttribute->value, attributeValue))
            return item;
    }
    return nullptr;
}

void YXMLItem::RemoveSubItemAt(int32_t index)
{
    YXMLItem* item = m_subItems[index];
    // With A, B and C, removing B links A to C in both directions. This has to happen before
    // RemoveAt, which destroys the item and all below it.
    if (item->m_previous != nullptr)
        item->m_previous->m_next = item->m_next;
    if (item->m_next != nullptr)
        item->m_next->m_previous = item->m_previous;
    if (m_cachedSubItem == item)
        m_cachedSubItem = nullptr;
    m_subItems.RemoveAt(index);
}

void YXMLItem::DeleteSubItems()
{
    m_subItems.Clear();
    m_cachedSubItem = nullptr;
}

void YXMLItem::RemoveSubItems(const YString& name)
{
    int32_t index = 0;
    while (index < m_subItems.Count())
    {
        // After a removal the index stays, since the next item has moved into its place; stepping
        // on would miss the second of two matching neighbours.
        if (NamesEqual(m_subItems[index]->m_name, name))
            RemoveSubItemAt(index);
        else
            ++index;
    }
}

// Deletes an item wherever it stands: a root directly, any other through its parent's list, which
// owns it. Pointers to the item are dead afterwards.
void YXMLItem::DeleteItem(YXMLItem* item)
{
    YXMLItem* parent = item->m_parent;
    if (parent == nullptr)
    {
        delete item;
        return;
    }
    // The index is found before anything is relinked, so an item its parent
    // does not list leaves the tree as it was.
    int32_t index = -1;
    for (int32_t i = 0; i < parent->m_subItems.Count(); ++i)
    {
        if (parent->m_subItems[i] == item)
        {
            index = i;
            break;
        }
    }
    if (index < 0)
        YThrowIndexOutOfRange();
    parent->RemoveSubItemAt(index);
}

// Copies.

void YXMLItem::ClearContent()
{
    m_attributes.Clear();
    m_text.Clear();
    m_subItems.Clear();
    // Both caches point into the lists just cleared.
    m_cachedAttribute = nullptr;
    m_cachedSubItem = nullptr;
}

// Replaces the name, text, attributes and sub items with copies of the source's. The item keeps
// its own place in the tree and its attachment; attachments of the source are not copied.
YXMLItem& YXMLItem::Assign(const YXMLItem& source)
{
    if (&source == this)
        return *this;
    // Clearing this item would destroy a source that lies below it.
    for (const YXMLItem* above = source.m_parent; above != nullptr; above = above->m_parent)
    {
        if (above == this)
        {
            // The temporary copy stands outside the tree, so the second call finds no parent to
            // check and can clear this item without losing its source.
            YXMLItem copy;
            copy.Assign(source);
            return Assign(copy);
        }
    }
    ClearContent();
    m_name = source.m_name;
    m_text = source.m_text;
    m_attributes.Assign(source.m_attributes);
    CopySubItems(source, m_parent, m_depth);
    return *this;
}

void YXMLItem::CopySubItems(const YXMLItem& source, YXMLItem* parent, uint32_t depth)
{
    // Set before the loop, because AppendSubItem derives the depth of each copy from m_depth. The
    // recursion goes as deep as the source tree.
    m_parent = parent;
    m_depth = depth;
    for (const YXMLItem* sourceItem : source.m_subItems)
    {
        YXMLItem* item = AppendSubItem(new YXMLItem(sourceItem->m_name));
        item->m_text = sourceItem->m_text;
        item->m_attributes.Assign(sourceItem->m_attributes);
        item->CopySubItems(*sourceItem, this, depth + 1);
    }
}

// Iterators.

namespace
{
[[noreturn]] void ThrowIteratorNotInitialized()
{
    throw YException(YTranslate("XML item iterator has not been initialized."));
}
} // namespace

void YXMLItem::Iterator::Begin(YXMLItem* item, const YString& name)
{
    m_item = item;
    m_name = name;
    // Next steps forward before it looks, so -1 makes it start at sub item 0.
    m_index = -1;
    m_current = nullptr;
    m_hold = false;
}

YXMLItem* YXMLItem::Iterator::Next()
{
    // With m_hold set, one call looks at the same index again instead of moving on; the flag is
    // used up by that call.
    if (!m_hold)
        ++m_index;
    m_hold = false;
    if (m_item != nullptr)
    {
        for (; m_index < m_item->GetSubItemCount(); ++m_index)
        {
            YXMLItem* item = m_item->GetSubItem(m_index);
            if (NamesEqual(item->m_name, m_name))
            {
                m_current = item;
                return item;
            }
        }
    }
    m_current = nullptr;
    return nullptr;
}

YXMLItem* YXMLItem::Iterator::GetItem() const
{
    if (m_current == nullptr)
        ThrowIteratorNotInitialized();
    return m_current;
}

YString YXMLItem::Iterator::GetAttribute(const YString& name) const
{
    return GetItem()->GetAttribute(name, YString());
}

void YXMLItem::TreeIterator::Begin(YXMLItem* root)
{
    m_stack.FreeStorage();
    // Each stack entry holds an item and the index of the sub item visited last, -1 for none yet.
    // The root is current until the first Next, which does not return it but starts with its sub
    // items.
    m_stack.Add(Entry{root, -1});
    m_current = root;
    m_skip = false;
}

// Returns each item before those below it: a root with A and B, where A holds A1, gives A, A1, B
// and then null. An exhausted entry is popped and the loop goes on with the next sub item of its
// parent.
YXMLItem* YXMLItem::TreeIterator::Next()
{
    for (;;)
    {
        if (m_stack.IsEmpty())
        {
            m_current = nullptr;
            return nullptr;
        }
        Entry& top = m_stack[m_stack.Count() - 1];
        // After DeleteCurrent the parent's list has shifted: the same index now
        // names the item that followed the deleted one.
        if (m_skip)
            m_skip = false;
        else
            ++top.index;
        if (top.index < top.item->GetSubItemCount())
        {
            m_current = top.item->GetSubItem(top.index);
            // An item with neither attributes nor sub items gets no entry, so sub items added to
            // it after this call are not visited. The Add may move the stack's storage, so top
            // must not be used after it.
            if (!m_current->m_attributes.IsEmpty() || !m_current->m_subItems.IsEmpty())
                m_stack.Add(Entry{m_current, -1});
            return m_current;
        }
        m_stack.RemoveAt(m_stack.Count() - 1);
    }
}

YXMLItem* YXMLItem::TreeIterator::GetItem() const
{
    if (m_current == nullptr)
        ThrowIteratorNotInitialized();
    return m_current;
}

void YXMLItem::TreeIterator::DeleteCurrent()
{
    YXMLItem* item = GetItem();
    // The item's own entry has to go before the item does, or Next would read a destroyed item.
    // The parent's entry is then on top, where m_skip makes Next keep the index.
    if (!m_stack.IsEmpty() && m_stack[m_stack.Count() - 1].item == item)
        m_stack.RemoveAt(m_stack.Count() - 1);
    m_current = nullptr;
    m_skip = true;
    YXMLItem::DeleteItem(item);
}
