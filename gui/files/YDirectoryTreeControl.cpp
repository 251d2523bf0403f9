/*
 * Shows a folder tree below one root node and swaps, searches and prunes it. A new path gives a
 * new root node with the old one's options. Path lookups go through FindNode, which reads folders
 * from the disk as it descends; SelectPath then opens the ancestors and scrolls. The tree keeps
 * raw pointers to nodes in current and topItem, so these have to be moved or cleared before a node
 * is deleted. Methods call each other with the tree lock held, as DeleteItems does with
 * RemoveItem, so the lock is taken again by a thread that already has it.
 */
#include "gui/files/YDirectoryTreeControl.h"

#include <algorithm>
#include <string_view>
#include <unistd.h>

#include "foundation/YException.h"
#include "foundation/YTranslate.h"
#include "gui/images/YBitmap.h"
#include "gui/images/YContentImage.h"
#include "gui/lists/YListBoxSupport.h"
#include "gui/menus/YMenu.h"
#include "services/YFile.h"
#include "services/YStdFileStream.h"

namespace
{
constexpr int32_t IconRowHeight = 18;

// The view borrows the string's characters and must not outlive the string or a change to it.
std::u16string_view View(const YString& text)
{
    return std::u16string_view(text.GetWide(), static_cast<size_t>(text.Length()));
}

// The width and height a PNG file's header gives, read before anything is decoded.
bool ReadPNGSize(const YString& path, uint32_t& width, uint32_t& height)
{
    static const unsigned char signature[12] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13};
    const int file = YFile::OpenRegularFile(path, false);
    if (file < 0)
        return false;
    unsigned char header[24] = {};
    // A short read counts as a failure, so a file of fewer than 24 bytes is refused.
    const bool read = ::read(file, header, sizeof header) == static_cast<ssize_t>(sizeof header);
    close(file);
    if (!read || !std::equal(signature, signature + 12, header) ||
        !std::equal(header + 12, header + 16, "IHDR"))
        return false;
    const auto number = [&header](int at)
    {
        // Big-endian: the bytes 0, 0, 1, 0 give 256. The casts come before the shifts because a
        // byte of 0x80 or more shifted by 24 would not fit a signed int.
        return uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 |
               uint32_t(header[at + 2]) << 8 | uint32_t(header[at + 3]);
    };
    width = number(16);
    height = number(20);
    return true;
}

// The root entry of the computer that is the longest leading part of the path at a
// "/" boundary; -1 when none is.
int32_t FindRootEntry(YDirectoryTreeDynamic& computer, const YString& path, int32_t& used)
{
    const auto& roots = YDirectoryTreeView::Listed(computer).children;
    const std::u16string_view whole = View(path);
    int32_t best = -1;
    used = 0;
    for (int32_t i = 0; i < roots.Count(); ++i)
    {
        const std::u16string_view entry = View(roots[i]->name);
        // The empty name has to be skipped first, since back() below needs at least one character.
        if (entry.empty() || whole.substr(0, entry.size()) != entry)
            continue;
        // Keeps "/home/user" from matching "/home/user2" while it still matches "/home/user/docs".
        // The equal-length test stands first so that whole[entry.size()] is read only when that
        // character exists.
        const bool boundary =
            whole.size() == entry.size() || entry.back() == u'/' || whole[entry.size()] == u'/';
        // With the entries "/" and "/media/disk", the path "/media/disk/a" first sets used to 1
        // and then to 11, so the longer entry wins. Of two equal entries the first stays.
        if (boundary && static_cast<int32_t>(entry.size()) > used)
        {
            best = i;
            used = static_cast<int32_t>(entry.size());
        }
    }
    return best;
}
} // namespace

YDirectoryTreeControl::YDirectoryTreeControl(YControl* parent, const YString& name,
                                             const YString& rootPath, bool includeFiles,
                                             bool systemIcons)
    : YTreeControlT(parent, name), m_includeFiles(includeFiles), m_systemIcons(systemIcons)
{
    rootCaption = YListBoxSupport::MakeTextContent(rootPath);
    // Raises a lower row height to the icon height but leaves a taller one as it is.
    if (systemIcons)
        SetItemHeight(std::max(itemHeight, IconRowHeight));
    SetRoot(new Node(rootPath, includeFiles, systemIcons));
    root->SetExpanded(true);
    YTreeLocker lock(this, YERWLock::Write);
    SetRootCaption();
}

YDirectoryTreeControl::~YDirectoryTreeControl()
{
    driveIcons.clear();
    drivePaths.Clear();
    // A menu that is not owned is left to its owner; the pointer is cleared in either case.
    if (ownsDrivesMenu)
        delete drivesMenu;
    drivesMenu = nullptr;
    rootCaption.Release();
}

void YDirectoryTreeControl::SetRootCaption()
{
    rootCaption = YListBoxSupport::MakeTextContent(YTranslate("Root"));
    rootCaption.MakePrivate().font = 2;
}

const YContentImage* YDirectoryTreeControl::GetIcon(const YString& path)
{
    // The entry is made before the file is opened, so a refused or broken file is remembered with
    // a null image and later calls do not touch the disk for it. References into a std::map stay
    // valid when other entries are added.
    auto [at, fresh] = m_icons.try_emplace(std::u16string(View(path)));
    Icon& icon = at->second;
    if (!fresh)
        return icon.image.get();
    uint32_t width = 0;
    uint32_t height = 0;
    // Judged from the header alone, before memory is spent on pixels: 256 by 256 passes, 257 by 1
    // does not.
    if (!ReadPNGSize(path, width, height) || width == 0 || height == 0 || width > MaxIconSide ||
        height > MaxIconSide)
        return nullptr;
    try
    {
        auto bitmap = std::make_unique<YBitmap>();
        YStdFileStream stream(path, YStdFileStream::OpenRead);
        bitmap->LoadPNG(stream);
        if (bitmap->GetWidth() == 0 || bitmap->GetHeight() == 0)
            return nullptr;
        // The image is built on the bitmap's address, which stays the same when the unique_ptr is
        // moved into the entry. Should building the image throw, the entry keeps both pointers
        // null.
        icon.image = std::make_unique<YContentImage>(bitmap.get());
        icon.bitmap = std::move(bitmap);
    }
    catch (const YException&)
    {
        // A broken icon leaves the standard one.
    }
    return icon.image.get();
}

YContent YDirectoryTreeControl::GetNodeContent(Node* node)
{
    if (node->parent == nullptr)
        return GetRootContent();
    YContent content = YTreeControlT::GetNodeContent(node);
    // The base content already carries the standard folder icon, so a null picture needs no
    // further handling.
    if ((node->options & Node::IconsOption) != 0 && node->kind == 0 && !node->iconPath.IsEmpty())
    {
        if (const YContentImage* image = GetIcon(node->iconPath))
            content.MakePrivate().SetBitmap(image);
    }
    return content;
}

void YDirectoryTreeControl::SetItemHeight(int32_t height)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (height == itemHeight)
        return;
    itemHeight = height;
    if (GetWindow() != nullptr)
    {
        topItem = current = nullptr;
        Actualise();
        Invalidate();
    }
}

void YDirectoryTreeControl::SetRootPath(const YString& path, bool notify)
{
    {
        YTreeLocker lock(this, YERWLock::Write);
        // The options have to be read before SetRoot replaces the node that holds them. Without a
        // root, the values last saved by the constructor, RemoveItem or this method apply.
        if (root != nullptr)
        {
            m_includeFiles = (root->options & Node::FilesOption) != 0;
            m_systemIcons = (root->options & Node::IconsOption) != 0;
        }
        SetRoot(new Node(path, m_includeFiles, m_systemIcons));
        root->SetExpanded(true);
        SetRootCaption();
        Actualise();
    }
    // Sent after the lock's scope has ended, so this method no longer holds the tree while
    // handlers run.
    if (notify)
    {
        PostChange();
        Notify(OnSelectionChange);
    }
}

YDirectoryTreeDynamic* YDirectoryTreeControl::FindNode(const YString& path, bool nearest)
{
    // A write lock for a lookup, because listing a folder on the way adds nodes to the tree. The
    // returned pointer is good only until that node is deleted, for example by closing a folder
    // above it or replacing the root.
    YTreeLocker lock(this, YERWLock::Write);
    if (root == nullptr)
        return nullptr;
    Node* node = root;
    YString rest = path;
    if (root->fullPath.IsEmpty())
    {
        // The computer's entries are full paths: the first step takes the longest.
        int32_t used = 0;
        const int32_t entry = FindRootEntry(*root, path, used);
        if (entry < 0)
            return nearest ? root : nullptr;
        node = root->children[entry];
        // With the entry "/home/user", the path "/home/user/docs" gives used = 10 and leaves
        // "/docs" for the walk by names.
        rest = path.Mid(used, path.Length() - used);
    }
    YStringList parts;
    rest.Split(u'/', parts);
    for (const YString& part : parts)
    {
        // Leading, doubled and trailing slashes add no step: "a//b/" walks to a, then to b.
        if (part.IsEmpty())
            continue;
        const int32_t index = YDirectoryTreeView::FindChildByName(*node, part);
        if (index < 0)
            return nearest ? node : nullptr;
        node = node->children[index];
    }
    return node;
}

void YDirectoryTreeControl::SelectPath(const YString& path, bool notify)
{
    Node* node = nullptr;
    {
        YTreeLocker lock(this, YERWLock::Write);
        node = FindNode(path);
        if (node == nullptr)
            return;
        // Starts at the parent, so the node found keeps its own open or closed state: for a/b/c
        // the folders b, a and the root are opened, c is not.
        for (Node* n = node->parent; n != nullptr; n = n->parent)
            SetNodeFlag(*n, YTreeNodeFlags::Open, true);
        Invalidate();
        // The view counts the nodes the walk opened before it moves.
        shownCount = UpdateScrollState();
        EnsureVisible(node);
    }
    SetSelected(node, notify);
}

void YDirectoryTreeControl::RemoveItem(Node* node, bool notify)
{
    if (node == nullptr)
        return;
    YTreeLocker lock(this, YERWLock::Write);
    if (node == root)
    {
        topItem = nullptr;
        const bool hadSelection = current != nullptr;
        if (hadSelection)
        {
            // The row can be marked for repainting only while current still names it.
            InvalidateItem(current);
            current = nullptr;
        }
        // Saved before the root goes, so that a later SetRootPath can make a root with the same
        // options.
        m_includeFiles = (root->options & Node::FilesOption) != 0;
        m_systemIcons = (root->options & Node::IconsOption) != 0;
        // A root the tree does not own is left alive; only the events queued for its nodes are
        // dropped.
        if (HasFlag(OwnsRoot))
            DeleteRootNow();
        else
            DropNodeEvents();
        root = nullptr;
        Actualise();
        if (hadSelection && notify)
            Notify(OnSelectionChange);
        return;
    }
    Node* parent = node->parent;
    int32_t index = -1;
    if (parent != nullptr)
    {
        const auto& siblings = parent->children;
        for (int32_t i = 0; i < siblings.Count() && index < 0; ++i)
        {
            if (siblings[i] == node)
                index = i;
        }
    }
    // Checked before anything changes, so that a refused removal leaves the tree whole.
    if (index < 0)
        YThrowIndexOutOfRange();
    // The selection moves while the node is still linked, since the row before it is found through
    // those links.
    if (IsInSubtree(current, node))
        SetSelected(GetPreviousVisibleItem(node), notify);
    if (IsInSubtree(topItem, node))
        topItem = nullptr;
    // The tree must let go of the subtree before it is detached and deleted; the other way round
    // it would point at freed nodes.
    ReleaseSubtree(node);
    delete YTreeNodeLinks::Detach(*parent, index);
    Actualise();
}

void YDirectoryTreeControl::DeleteItems()
{
    YTreeLocker lock(this, YERWLock::Write);
    // Returns at once when there is no root, which is why the pointers are cleared again below.
    RemoveItem(root, false);
    current = topItem = nullptr;
    Invalidate();
}

void YDirectoryTreeControl::OnPlaceButton(const YOnClickParams& params)
{
    const auto* button = dynamic_cast<const YControl*>(params.sender);
    // A sender that is no control counts as kind 0, not as the computer.
    const int64_t kind = button != nullptr ? button->GetProperty(0) : 0;
    SetRootPath(kind < 0 ? YString() : YFile::GetSystemPath(static_cast<int32_t>(kind)), true);
}

void YDirectoryTreeControl::OnDrivesMenu(const YOnNotifyParams& params)
{
    const YMenu* menu = drivesMenu != nullptr ? drivesMenu : dynamic_cast<YMenu*>(params.sender);
    if (menu == nullptr)
        return;
    const auto tag = static_cast<int32_t>(menu->chosenTag);
    // The tag indexes drivePaths directly, so both must keep the same order. With three paths the
    // tags 0 to 2 are taken; -1 and 3 change nothing.
    if (tag >= 0 && tag < drivePaths.Count())
        SetRootPath(drivePaths[tag], true);
}

YString YDirectoryTreeControl::GetRootPath() const
{
    YTreeLocker lock(this, YERWLock::Read);
    // The path is fetched under the lock because a writer may delete the root once it is released.
    return root != nullptr ? root->fullPath : YString();
}

YString YDirectoryTreeControl::GetItemPath(Node* node) const
{
    YTreeLocker lock(this, YERWLock::Read);
    if (node == nullptr)
        node = current != nullptr ? current : root;
    return node != nullptr ? YDirectoryTreeItem::GetPath(*node) : YString();
}

YString YDirectoryTreeControl::GetCurrentRelativePath() const
{
    YTreeLocker lock(this, YERWLock::Read);
    // No current node and a current root both give an empty string, whereas GetItemPath falls back
    // to the root's path.
    return current != nullptr ? current->GetNodePath() : YString();
}
