/*
 * Grows a folder tree one level at a time. The root keeps the full path and the nodes below it
 * only their names, so a disk access first rebuilds the folder's path by climbing the parent
 * links. LoadChildren lists a folder, sorts the names and links new child nodes, whose constructor
 * settles the icon and folder settings. IsEmpty answers a cheaper question with one enumeration
 * step and remembers the answer in state. The caller sets ChildrenLoaded after LoadChildren;
 * SetExpanded(false) clears it together with the children.
 */
#include "services/YDirectoryTreeDynamic.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "foundation/YDebugLog.h"
#include "foundation/YException.h"
#include "foundation/YStringCompare.h"
#include "foundation/YStringConversion.h"
#include "foundation/YStringList.h"
#include "services/YFile.h"
#include "services/YFileFinder.h"
#include "services/YStdFileStream.h"
#include "services/YXMLItem.h"

namespace
{
// A regular file whose first bytes are the PNG signature.
bool IsPNGFile(const YString& path)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
    int file = YFile::OpenRegularFile(path, false);
    if (file < 0)
        return false;
    unsigned char start[8] = {};
    // A file shorter than eight bytes gives a short read and so counts as no PNG; nothing after
    // the signature is looked at.
    bool png = read(file, start, sizeof start) == static_cast<ssize_t>(sizeof start) &&
               std::memcmp(start, signature, sizeof start) == 0;
    close(file);
    return png;
}

// The size of a regular file, or -1 for anything else.
int64_t RegularFileSize(const YString& path)
{
    struct stat status;
    if (stat(YFile::ToSystemPath(path).c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    return status.st_size;
}
} // namespace

YDirectoryTreeDynamic::YDirectoryTreeDynamic(const YString& rootPath, bool icons)
    : name(rootPath), fullPath(rootPath), options(icons ? IconsOption : 0)
{
}

YDirectoryTreeDynamic::YDirectoryTreeDynamic(const YString& rootPath, bool files, bool icons)
    : name(rootPath), fullPath(rootPath),
      options(static_cast<uint8_t>((icons ? IconsOption : 0) | (files ? FilesOption : 0)))
{
}

YDirectoryTreeDynamic::YDirectoryTreeDynamic(const YString& parentPath, bool icons,
                                             const YString& name, uint8_t kind, bool files,
                                             const YString* parentIcon)
    : name(name), kind(kind),
      options(static_cast<uint8_t>((icons ? IconsOption : 0) | (files ? FilesOption : 0)))
{
    if (!icons || kind != 0)
        return;
    // The parent link is set only after construction, so GetPath cannot serve here and the folder
    // is built from parentPath.
    YString folder = YFile::CombinePath(parentPath, name);
    // A null parentIcon means that nobody has looked above, so the ancestors are walked. A pointer
    // to an empty text means that the parent looked and found none, which saves the walk.
    if (parentIcon == nullptr)
    {
        iconPath = FindIconFile(folder);
    }
    else if (YFile::IsAccessibleDirectory(folder))
    {
        // The parent's answer stands for the walk above the folder.
        YString own = YFile::CombinePath(folder, IconFileName);
        iconPath = IsPNGFile(own) ? own : *parentIcon;
    }
    LoadFolderSettings(folder);
}

YDirectoryTreeDynamic::~YDirectoryTreeDynamic()
{
    children.DeleteAll();
    if (payloadKind == OwnedPayload)
        delete payload;
    payloadKind = 0;
    payload = nullptr;
}

void YDirectoryTreeDynamic::LoadFolderSettings(const YString& folder)
{
    // A folder's settings are a nicety: an unreadable or malformed file leaves
    // the defaults and is not worth a message.
    YRunGuarded("Load directory settings",
                [&]
                {
                    if (!YFile::IsAccessibleDirectory(folder))
                        return;
                    YString settings = YFile::CombinePath(folder, SettingsFileName);
                    // The check comes before the open, so an oversized file is not parsed and a
                    // pipe under this name is not opened.
                    int64_t size = RegularFileSize(settings);
                    if (size < 0 || size > MaxSettingsFileSize)
                        return;
                    YStdFileStream stream(settings, YStdFileStream::OpenRead);
                    YXMLItem root;
                    root.ReadFromStream(stream);
                    if (root.HasAttribute("font"))
                        fontName = root.GetCachedAttribute();
                });
}

bool YDirectoryTreeDynamic::IsEmpty()
{
    // Loaded children outrank the remembered answer, which may be older than the listing.
    if (state & ChildrenLoaded)
        return children.IsEmpty();
    if (state & EmptinessKnown)
        return (state & Empty) != 0;
    if (kind != 0)
        return true;
    YFileFinder finder;
    try
    {
        finder.Begin(YDirectoryTreeItem::GetPath(*this), true, (options & FilesOption) != 0,
                     nullptr);
    }
    catch (const YException&)
    {
        // A folder that cannot be read keeps its expander.
        state = static_cast<uint8_t>((state | EmptinessKnown) & ~Empty);
        return false;
    }
    YFileFinder::Entry entry;
    bool empty = !finder.Next(entry);
    // Empty is cleared first and set again only when no entry came: from state 0 an empty folder
    // ends at 2 + 4 = 6, another one at 2.
    state = static_cast<uint8_t>((state | EmptinessKnown) & ~Empty);
    if (empty)
        state |= Empty;
    return empty;
}

// Appends to the child list without clearing it, so a node that already has children needs
// DeleteChildren before another call, or its entries would appear twice.
void YDirectoryTreeDynamic::LoadChildren()
{
    ++listings;
    if (kind != 0)
        return;
    const bool files = (options & FilesOption) != 0;
    const bool icons = (options & IconsOption) != 0;
    YString folder = YDirectoryTreeItem::GetPath(*this);
    // Names are gathered before any node is made, so an enumeration that fails halfway leaves no
    // partial set of children.
    std::vector<YString> folders;
    std::vector<YString> others;
    try
    {
        YFileFinder finder;
        finder.Begin(folder, true, files, nullptr);
        YFileFinder::Entry entry;
        while (finder.Next(entry))
        {
            if (entry.exactName)
                (entry.folder ? folders : others).push_back(entry.name);
        }
    }
    catch (const YException&)
    {
        return;
    }
    // std::sort does not keep equal items in order, so names that differ only in case need the
    // second test: "a" and "A" compare as 0, then 65 < 97 puts "A" first.
    const auto order = [](const YString& a, const YString& b)
    {
        const int byName = YStringConversion::CompareNoCase(a, 0, b, 0, YCompareWhole);
        return byName != 0 ? byName < 0
                           : std::u16string_view(a.GetWide(), a.Length()) <
                                 std::u16string_view(b.GetWide(), b.Length());
    };
    std::sort(folders.begin(), folders.end(), order);
    std::sort(others.begin(), others.end(), order);
    // A root made from a path alone has not looked for its icon yet.
    const YString inherited = icons && parent == nullptr ? FindIconFile(folder) : iconPath;
    const auto add = [&](const YString& childName, uint8_t childKind)
    {
        auto* child =
            new YDirectoryTreeDynamic(folder, icons, childName, childKind, files, &inherited);
        child->parent = this;
        child->depth = depth + 1;
        // The sibling links are made before the Add, while the last item of the list is still the
        // previous sibling.
        if (!children.IsEmpty())
        {
            child->previous = children[children.Count() - 1];
            child->previous->next = child;
        }
        children.Add(child);
    };
    for (const YString& childName : folders)
        add(childName, 0);
    for (const YString& childName : others)
        add(childName, 1);
}

void YDirectoryTreeDynamic::SetExpanded(bool open)
{
    if (open)
    {
        itemFlags |= OpenFlag;
        return;
    }
    itemFlags &= ~OpenFlag;
    DeleteChildren();
    // With the bit left set, IsEmpty would take the emptied list for an empty folder.
    // EmptinessKnown stays, so an earlier answer is used again without a look at the disk.
    state = static_cast<uint8_t>(state & ~ChildrenLoaded);
}

YString YDirectoryTreeDynamic::FindIconFile(const YString& folder)
{
    if (!YFile::IsDirectory(folder) || !YFile::IsAccessibleDirectory(folder))
        return YString();
    // From "/a/b" the walk tries "/a/b", "/a" and "/", and ends because GetDirectory gives the
    // empty text for "/".
    for (YString level = folder; !level.IsEmpty(); level = YFile::GetDirectory(level))
    {
        YString icon = YFile::CombinePath(level, IconFileName);
        if (IsPNGFile(icon))
            return icon;
    }
    return YString();
}

namespace
{
// The base joined with the names from below the node's root down to the node.
YString JoinNamesBelowRoot(const YDirectoryTreeDynamic& node, YString path)
{
    std::vector<const YDirectoryTreeDynamic*> chain;
    // The root is left out because its name is the whole root path; a root node therefore gives
    // the base unchanged.
    for (const YDirectoryTreeDynamic* at = &node; at->parent != nullptr; at = at->parent)
        chain.push_back(at);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        path = YFile::CombinePath(path, (*it)->name);
    return path;
}
} // namespace

YString YDirectoryTreeItem::GetPath(const YDirectoryTreeDynamic& node)
{
    const YDirectoryTreeDynamic* root = &node;
    while (root->parent != nullptr)
        root = root->parent;
    return JoinNamesBelowRoot(node, root->fullPath);
}

YString YDirectoryTreeDynamic::GetNodePath() const
{
    return JoinNamesBelowRoot(*this, YString());
}

void YDirectoryTreeDynamic::DeleteChildren()
{
    children.DeleteAll();
}
