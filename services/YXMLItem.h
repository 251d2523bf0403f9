#pragma once

#include <cstdint>
#include <functional>
#include <limits>

#include "foundation/YList.h"
#include "foundation/YObject.h"
#include "foundation/YString.h"

class YStream;
class YTextWriter;
class YXMLEntityTable;

namespace YLibraryInternals
{
class YXMLParser;
}

// One named value of a settings item.
struct YAttribute
{
    YString name;
    YString value;
};

// A node of a settings tree: an element with a name, a text, attributes sorted by
// name and an ordered list of sub items, which it owns. Names are compared
// ignoring case and accents everywhere (YStringConversion::CompareNoCase): that
// one comparison orders the attributes and matches attribute and sub-item names.
//
// The item remembers the result of the last HasAttribute and of the last
// HasSubItem, so that testing for a name and then reading it searches once.
// A tree has no lock; one thread uses it at a time, also for lookups, which
// write those caches.
class YXMLItem
{
public:
    using AttributeList = YList<YAttribute, 2>;
    using SubItemList = YList<YXMLItem, 2>;

    // Tag value of Attach for an object the item owns and deletes.
    static constexpr int32_t OwnedAttachment = 2;

    // The deepest nesting a document is read with: the root element counts as the first
    // level, so the items of a tree that reads back have a depth below this.
    static constexpr int32_t MaxReadDepth = 256;

    // A root of depth 0 without parent.
    explicit YXMLItem(const YString& name = YString());
    YXMLItem(const YXMLItem&) = delete;
    YXMLItem& operator=(const YXMLItem&) = delete;
    ~YXMLItem();

    // A reference: walks over a tree compare names without touching their counts.
    const YString& GetName() const noexcept { return m_name; }
    YString GetText() const { return m_text; }
    void SetName(const YString& name) { m_name = name; }
    void SetText(const YString& text) { m_text = text; }

    YXMLItem* GetParent() const noexcept { return m_parent; }
    YXMLItem* GetNext() const noexcept { return m_next; }
    YXMLItem* GetPrevious() const noexcept { return m_previous; }
    uint32_t GetDepth() const noexcept { return m_depth; }
    const AttributeList& GetAttributes() const noexcept { return m_attributes; }
    const SubItemList& GetSubItems() const noexcept { return m_subItems; }
    int32_t GetSubItemCount() const noexcept { return m_subItems.Count(); }
    YXMLItem* GetSubItem(int32_t index) const noexcept { return m_subItems[index]; }

    // Attributes.
    // Looks the name up and caches the attribute found, or clears the cache.
    bool HasAttribute(const YString& name);
    // The value of the cached attribute; throws when HasAttribute found none.
    YString GetCachedAttribute() const;
    YString GetAttribute(const YString& name, const YString& defaultValue) const;
    // Throws "Could not find required attribute ({0})." when missing.
    YString GetRequiredAttribute(const YString& name) const;
    // Replaces the value of an attribute of that name (its stored spelling stays)
    // or inserts a new attribute at its sorted place.
    void SetAttribute(const YString& name, const YString& value);
    void SetIntAttribute(const YString& name, int32_t value);
    // The shortest digits that read back as the same double (YStringConversion's stored form).
    void SetDoubleAttribute(const YString& name, double value);
    void SetInt64Attribute(const YString& name, int64_t value);
    void SetUInt64Attribute(const YString& name, uint64_t value);
    void RemoveAttribute(const YString& name);

    // Sub items.
    // Looks the first sub item of that name up and caches it, or clears the cache.
    bool HasSubItem(const YString& name);
    // The cached sub item; throws when HasSubItem found none.
    YXMLItem* GetCachedSubItem() const;
    YXMLItem* FindSubItem(const YString& name) const;
    // Throws "Could not find required subitem ({0})." when missing.
    YXMLItem* GetRequiredSubItem(const YString& name) const;
    // The first sub item of that name, appended when there is none.
    YXMLItem* GetOrAddSubItem(const YString& name);
    // Appends a new sub item of that name.
    YXMLItem* AddSubItem(const YString& name);
    // The first sub item of that name whose attribute has the value (compared
    // like names). Each candidate's attribute lookup sets that item's cache.
    YXMLItem* FindSubItemByAttribute(const YString& name, const YString& attributeName,
                                     const YString& attributeValue);
    // Destroys every sub item.
    void DeleteSubItems();
    // Destroys the sub items of that name; the others keep their order.
    void RemoveSubItems(const YString& name);
    // Destroys the sub items the test picks; the others keep their order. The test sees each
    // sub item once, in order, before any goes, and may change the sub item's own sub items.
    // One pass over the list, however many go. Answers how many went.
    int32_t RemoveSubItemsIf(const std::function<bool(YXMLItem&)>& pick);
    // Removes the item from its parent and destroys it; a root (an item without
    // parent) must have been made with new. Throws "Index out of range." and
    // changes nothing when the parent does not list the item.
    static void DeleteItem(YXMLItem* item);
    // Removes, below this item, the attributes and the sub items (with theirs) whose names the
    // writer refuses, which the lenient reader lets through; answers how many went. A tree
    // read from outside keeps the rest and can be written again.
    int32_t DropUnwritableNames();

    // Deep copies. Assign makes this item a copy of the source's name, text,
    // attributes and sub items, keeping its own parent, siblings, depth and
    // attached object.
    YXMLItem& Assign(const YXMLItem& source);
    // Sets parent and depth, then appends copies of the source's sub items.
    void CopySubItems(const YXMLItem& source, YXMLItem* parent, uint32_t depth);

    // Writes the document with this item as its root: the declaration line naming
    // the encoding as given, then the elements in the compact layout (for data
    // that is compressed afterwards) or the indented one. Element and attribute
    // names must be XML names. UTF-16 is refused: documents are read starting in
    // UTF-8, and the declaration switches the encoding from there.
    void WriteToStream(YStream& stream, bool compact, const YString& encoding) const;
    // Clears the item (its name stays until the document's root element replaces
    // it) and reads a document into it. False when the stream held no markup at
    // all; a document that ends inside its root element is an error.
    bool ReadFromStream(YStream& stream);

    // Binary data as the item's text: two upper-case hex digits per byte, without
    // separators; compressed, the digits of the bytes' zlib data (level 9). The
    // caller records whether an item is compressed and passes it back to read.
    void WriteHexData(YStream& source, bool compressed);
    void WriteHexBuffer(const void* data, int32_t size, bool compressed);
    // Decodes the text into the target at its position, then moves the target
    // back there so that the caller reads the bytes next. A last unpaired digit
    // is ignored.
    void ReadHexData(YStream& target, bool compressed) const;
    // Decodes the text into the buffer and returns the number of bytes decoded:
    // fewer than size when plain text is shorter, so that callers can treat
    // short data as missing. Compressed data that expands to fewer than size
    // bytes throws "Value doesn't have correct format."; longer data is cut.
    int32_t ReadHexBuffer(void* buffer, int32_t size, bool compressed) const;

    // Settings files. LoadFromFile reads a whole file (an empty one leaves the
    // item cleared) and throws the file stream's open error for a missing one,
    // for anything but a regular file and for a file of more than maxSize bytes
    // (YStdFileStream::OpenToRead). SaveToFile replaces the file through a
    // temporary file beside it, so a failure while writing keeps the old file.
    static constexpr int64_t AnyFileSize = std::numeric_limits<int64_t>::max();
    void LoadFromFile(const YString& fileName, int64_t maxSize = AnyFileSize);
    void SaveToFile(const YString& fileName, bool compact, const YString& encoding) const;
    // The compact document as zlib data (level 9) onto the target, which stays open.
    void WriteCompressed(YStream& target, const YString& encoding) const;
    // Reads a compressed document, or failing that the plain document at the
    // same position; only the plain reading's errors pass on.
    void ReadCompressed(YStream& source);
    // A whole file of the compressed document, replaced as SaveToFile does.
    void SaveCompressedToFile(const YString& fileName, const YString& encoding) const;
    // A tree as the hex text of this item: its indented UTF-8 document, zlib data
    // when compressed; and the tree read back from such a text.
    void WriteTreeHex(const YXMLItem& tree, bool compressed);
    void ReadTreeHex(YXMLItem& tree, bool compressed) const;

    // An object that travels with the item; with the tag OwnedAttachment the
    // item deletes it when it is destroyed or given another object.
    void Attach(YObject* object, int32_t tag);
    YObject* GetAttachedObject() const noexcept { return m_attachedObject; }

    // Walks the sub items of one item that bear a name.
    class Iterator
    {
    public:
        void Begin(YXMLItem* item, const YString& name);
        // The next sub item with the name, or null at the end.
        YXMLItem* Next();
        // Makes the next Next return the sub item that now stands at the current
        // index, for a caller that removed the current one.
        void Hold() noexcept { m_hold = true; }
        // Throw "XML item iterator has not been initialized." without a current item.
        YXMLItem* GetItem() const;
        YString GetAttribute(const YString& name) const;

    private:
        YXMLItem* m_item = nullptr;
        YXMLItem* m_current = nullptr;
        YString m_name;
        int32_t m_index = -1;
        bool m_hold = false;
    };

    // Walks every item below a root in pre-order: an item before its sub items,
    // sub items in list order. The root itself is not returned.
    class TreeIterator
    {
    public:
        void Begin(YXMLItem* root);
        YXMLItem* Next();
        YXMLItem* GetItem() const;
        // Deletes the current item; the next Next continues with the item that
        // followed it.
        void DeleteCurrent();

    private:
        struct Entry
        {
            YXMLItem* item;
            int32_t index;
        };

        YList<Entry> m_stack;
        YXMLItem* m_current = nullptr;
        bool m_skip = false;
    };

private:
    friend class YLibraryInternals::YXMLParser;

    void WriteElementIndented(YTextWriter& writer, const YXMLEntityTable& entities,
                              int32_t level) const;
    void WriteElementCompact(YTextWriter& writer, const YXMLEntityTable& entities,
                             int32_t level) const;
    void WriteStartTag(YTextWriter& writer, const YXMLEntityTable& entities) const;

    int32_t FindAttributeIndex(const YString& name) const;
    int32_t FindSubItemIndex(const YString& name) const;
    // Clears text, attributes, sub items and both caches.
    void ClearContent();
    // Removes the attribute at index, forgetting it as the cached one.
    void RemoveAttributeAt(int32_t index);
    // Removes the sub item at index from the list and relinks its neighbours.
    void RemoveSubItemAt(int32_t index);
    // Appends a new sub item and links it after the former last one.
    YXMLItem* AppendSubItem(YXMLItem* item);
    void ReleaseAttachment() noexcept;

    YXMLItem* m_parent = nullptr;
    YXMLItem* m_next = nullptr;
    YXMLItem* m_previous = nullptr;
    uint32_t m_depth = 0;
    SubItemList m_subItems;
    YString m_name;
    YString m_text;
    AttributeList m_attributes;
    YAttribute* m_cachedAttribute = nullptr;
    YXMLItem* m_cachedSubItem = nullptr;
    int32_t m_attachmentTag = 0;
    YObject* m_attachedObject = nullptr;
};
