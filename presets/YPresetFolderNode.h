#pragma once

#include <cstdint>

#include "foundation/YContent.h"
#include "foundation/YList.h"
#include "foundation/YString.h"
#include "gui/lists/YTreeNode.h"

class YXMLItem;

// One folder of a preset file as a node of the "Folders" tree: its name and the
// element of the file it shows (a "Directory" element, for the root the file's top
// element), which the node does not own. A node owns its subfolders.
class YPresetFolderNode
{
public:
    YPresetFolderNode() = default;
    YPresetFolderNode(const YPresetFolderNode&) = delete;
    YPresetFolderNode& operator=(const YPresetFolderNode&) = delete;
    ~YPresetFolderNode() = default;

    YString GetText() const { return name; }
    // A folder shows its name; the root, the file's top level, shows "Default" in the
    // style's italic font.
    YContent GetContent() const;

    // Appends a new subfolder of the name showing the element.
    YPresetFolderNode* AddFolder(const YString& folderName, YXMLItem* element);
    // Unlinks the subfolder at the index and deletes it with its subtree unless kept;
    // throws "Index out of range." for an index outside the children.
    void RemoveAt(int32_t index, bool keep = false);
    // Deletes every subfolder (or only empties the list when kept).
    void DeleteAll(bool keep = false) noexcept;
    // The first node in pre-order, this one first, that shows the element.
    YPresetFolderNode* FindByTag(const YXMLItem* element);
    // Shows the element and appends one subfolder per "Directory" sub-element, named
    // by its "Name", in order and in turn filled from it.
    void Fill(YXMLItem& element);

    uint8_t flags = YTreeNodeFlags::New;
    YPresetFolderNode* parent = nullptr;
    YPresetFolderNode* next = nullptr;
    YPresetFolderNode* previous = nullptr;
    uint32_t depth = 0;
    YList<YPresetFolderNode, 2> children;
    YString name;
    YXMLItem* settings = nullptr;
};
