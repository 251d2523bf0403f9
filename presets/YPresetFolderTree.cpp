/*
 * Builds, searches and edits the folder nodes that mirror the "Directory" elements of a presets
 * file. Nodes keep plain pointers into the XML tree, so that tree must stay in place as long as
 * the nodes' elements are used.
 */
#include "presets/YPresetFolderTree.h"

#include <memory>

#include "foundation/YException.h"
#include "foundation/YTranslate.h"
#include "services/YXMLItem.h"

template class YTreeControlT<YPresetFolderNode>;

namespace
{
// The style's standard font 2, its italic one.
constexpr int32_t ItalicFont = 2;
} // namespace

YContent YPresetFolderNode::GetContent() const
{
    if (parent != nullptr)
        return YContent::FromText(name, 24);
    YContent content = YContent::FromText(YTranslate("Default"), 24);
    content.MakePrivate().font = ItalicFont;
    return content;
}

YPresetFolderNode* YPresetFolderNode::AddFolder(const YString& folderName, YXMLItem* element)
{
    // The unique_ptr frees the node if linking throws; once linked, the parent owns it and release
    // gives it up.
    auto folder = std::make_unique<YPresetFolderNode>();
    folder->name = folderName;
    folder->settings = element;
    YTreeNodeLinks::Append(*this, folder.get());
    return folder.release();
}

void YPresetFolderNode::RemoveAt(int32_t index, bool keep)
{
    if (index < 0 || index >= children.Count())
        YThrowIndexOutOfRange();
    // With keep set, the caller must already hold the node's pointer, since nothing is returned.
    YPresetFolderNode* removed = YTreeNodeLinks::Detach(*this, index);
    if (!keep)
        delete removed;
}

void YPresetFolderNode::DeleteAll(bool keep) noexcept
{
    children.DeleteAll(keep);
}

YPresetFolderNode* YPresetFolderNode::FindByTag(const YXMLItem* element)
{
    if (settings == element)
        return this;
    for (YPresetFolderNode* child : children)
    {
        if (YPresetFolderNode* found = child->FindByTag(element))
            return found;
    }
    return nullptr;
}

void YPresetFolderNode::Fill(YXMLItem& element)
{
    settings = &element;
    YXMLItem::Iterator it;
    // Existing children are not cleared: filling a node twice would list its folders twice.
    it.Begin(&element, "Directory");
    while (YXMLItem* directory = it.Next())
        AddFolder(directory->GetAttribute("Name", YString()), directory)->Fill(*directory);
}
