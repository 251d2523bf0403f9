#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/YContent.h"
#include "foundation/YEventParams.h"
#include "foundation/YStringList.h"
#include "gui/files/YDirectoryTreeView.h"
#include "services/YFile.h"

class YBitmap;
class YContentImage;
class YLayoutBottom;
class YMenu;

// The folder tree beside a file list: the folders below a root path, or with the empty
// path the computer, whose children are the roots of the system ("/", the home folder,
// mounted media) named by their full paths. The root row shows "Root". It can replace
// its root, select a node by path, remove a node, and it serves the place buttons and
// the drives menu of a file selector.
class YDirectoryTreeControl : public YTreeControlT<YDirectoryTreeDynamic>
{
public:
    using Node = YDirectoryTreeDynamic;

    // With systemIcons, folders show their ".directoryicon" and read ".dirsettings",
    // and rows are at least 18 high. The root is open.
    YDirectoryTreeControl(YControl* parent, const YString& name, const YString& rootPath,
                          bool includeFiles, bool systemIcons);
    ~YDirectoryTreeControl() override;

    // A new reference to what the root row shows.
    YContent GetRootContent() const { return rootCaption; }
    YContent GetNodeContent(Node* node) override;

    // Nothing when unchanged; with a window the current and top items are reset.
    void SetItemHeight(int32_t height);
    // A fresh root for the path with the options of the current root (or of the last
    // one when it was removed); with notify the change notice, then a selection event.
    void SetRootPath(const YString& path, bool notify);
    // Selects the node of the path, opening its ancestors and scrolling it into view.
    // The path is relative to the root (one name per level); at the computer root it
    // is absolute, the root entry that begins it being the first step. The walk stops
    // at the deepest node found.
    void SelectPath(const YString& path, bool notify);
    // The walk of SelectPath without any change to the view: the node of the whole
    // path; where a part matches nothing, the deepest node found (the root at the
    // first part) with nearest, else null. Null without a root.
    Node* FindNode(const YString& path, bool nearest = true);
    // Deletes the node with its subtree (nothing on disk). The root leaves the tree
    // empty. Throws "Index out of range." when the node is missing from its parent.
    void RemoveItem(Node* node, bool notify);
    // Removes the root and every node; the selection and the top item are cleared in
    // any case.
    void DeleteItems();

    // The clicked button's property 0: negative for the computer, else a system folder
    // kind (YFile::GetSystemPath) that becomes the root.
    void OnPlaceButton(const YOnClickParams& params);
    // The drives menu closed: a chosen tag of 0 or more is an index into drivePaths.
    void OnDrivesMenu(const YOnNotifyParams& params);

    // The button rows under the tree: create, rename and delete a folder in the given
    // layout or a new bottom row; with the computer as the root a second row of the
    // places and the drives menu. Small rows draw their buttons without background.
    void AddButtons(YLayoutBottom* layout, bool small);
    // The folder commands on the current node. Each asks first and returns at once; the
    // answer acts on the node that is current then, and a failure is shown over the tree. Renaming and deleting leave the root and the computer's root
    // entries alone, and no name may lead out of the current folder.
    void OnCreateDirectory(const YOnClickParams& params);
    void OnRenameDirectory(const YOnClickParams& params);
    void OnDeleteDirectory(const YOnClickParams& params);
    // Builds the drives menu anew from driveLister and shows it at the mouse.
    void OnDrives(const YOnClickParams& params);

    // The root's path (empty for the computer or without a root).
    YString GetRootPath() const;
    // The node's full path; without a node the current node's, or the root's.
    YString GetItemPath(Node* node = nullptr) const;
    YString GetCurrentPath() const { return GetItemPath(nullptr); }
    YString GetSelectedPath() const { return GetCurrentPath(); }
    // The names from below the root down to the current node; empty for the root.
    YString GetCurrentRelativePath() const;

    YContent rootCaption;
    // The menu the "Drives" button builds; deleted with the tree when owned.
    YMenu* drivesMenu = nullptr;
    bool ownsDrivesMenu = true;
    // Root path of each drive, in menu order, and the icon of each entry.
    YStringList drivePaths;
    std::vector<std::unique_ptr<YBitmap>> driveIcons;
    // Where the drives menu gets the roots of the computer.
    void (*driveLister)(YStringList& list) = &YFile::GetDrives;

    // Folder icons larger than this on a side are not decoded: a browsed folder is
    // outside data and its header may promise any size.
    static constexpr uint32_t MaxIconSide = 256;

private:
    struct Icon
    {
        std::unique_ptr<YBitmap> bitmap;
        std::unique_ptr<YContentImage> image;
    };
    void SetRootCaption();
    // The answered ends of the folder commands; the node is the one asked about.
    void CreateDirectoryNamed(const YString& typed);
    void RenameDirectoryTo(const Node* node, const YString& typed);
    void DeleteDirectory(const Node* node);
    // The picture of an icon file, decoded once and shared by the nodes; null when the
    // file is refused or cannot be read.
    const YContentImage* GetIcon(const YString& path);
    // The last root's options, for a root made after the root was removed.
    bool m_includeFiles = false;
    bool m_systemIcons = false;
    std::map<std::u16string, Icon> m_icons;
};
