#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "foundation/YList.h"
#include "foundation/YObject.h"
#include "foundation/YString.h"

// A node of the folder tree behind the directory tree control. A node stands
// for one folder; its sub-folder nodes are made only when the control asks for
// them, and whether a folder has sub-folders at all is found with one
// enumeration step and remembered. The control reaches the fields directly and
// calls the operations while it holds its window tree's lock; the model takes
// no lock of its own. Changes of the file system after a node has answered are
// not seen.
class YDirectoryTreeDynamic
{
public:
    // Bits of state.
    static constexpr uint8_t ChildrenLoaded = 1; // set by the control after LoadChildren
    static constexpr uint8_t EmptinessKnown = 2;
    static constexpr uint8_t Empty = 4;
    // Bits of options.
    static constexpr uint8_t FilesOption = 1; // files are listed after the sub-folders
    static constexpr uint8_t IconsOption = 2; // icons and folder settings are read
    // Item flags of a new node; the control owns their meaning.
    static constexpr int32_t InitialItemFlags = 36;
    static constexpr int32_t OpenFlag = 16;
    // Payload kind of a payload the node owns.
    static constexpr int32_t OwnedPayload = 2;
    // The folder settings file of a node's folder, and the icon of a folder and
    // the folders below it.
    static constexpr char SettingsFileName[] = ".dirsettings";
    static constexpr char IconFileName[] = ".directoryicon";
    // Larger folder settings files are ignored: a browsed folder is outside data.
    static constexpr int64_t MaxSettingsFileSize = 65536;

    // The root node: its name and full path are the root path; the empty path
    // makes the computer the root, whose children are the roots of the system.
    YDirectoryTreeDynamic(const YString& rootPath, bool icons);
    // The same root with the files option: its nodes list files (kind 1) too.
    // Reads nothing from the disk.
    YDirectoryTreeDynamic(const YString& rootPath, bool files, bool icons);
    // A child node of the folder at parentPath; LoadChildren links it. With the
    // parent's icon file given, the folder's own icon or else that one is taken
    // (one probe instead of a walk up the ancestors).
    YDirectoryTreeDynamic(const YString& parentPath, bool icons, const YString& name, uint8_t kind,
                          bool files, const YString* parentIcon = nullptr);
    ~YDirectoryTreeDynamic();
    YDirectoryTreeDynamic(const YDirectoryTreeDynamic&) = delete;
    YDirectoryTreeDynamic& operator=(const YDirectoryTreeDynamic&) = delete;

    // Whether the folder has no sub-folders (with the files option, no entries);
    // a file node has none. A folder that cannot be listed is taken as not
    // empty, so that the user can try to open it.
    bool IsEmpty();
    // Creates the child nodes, one per sub-folder, then with the files option
    // one per file (kind 1), each group sorted by name ignoring case and
    // accents (names equal that way in their exact order). A folder that cannot
    // be listed gets none; names that are not UTF-8 are left out, as their text
    // would name another path. Never throws the framework's exceptions. The
    // control sets ChildrenLoaded afterwards.
    void LoadChildren();
    // Opening sets the open flag; closing clears it and deletes the children,
    // which the next listing reads from the disk again. The owner moves what
    // points into the subtree first.
    void SetExpanded(bool open);
    // LoadChildren calls so far: the tests' view of the disk traffic.
    static inline std::atomic<int64_t> listings{0};

    // The icon image of a folder: the folder's own IconFileName, else the
    // nearest ancestor's; empty when none is found or the path is no folder
    // that can be listed. Only files that start as PNG images count.
    static YString FindIconFile(const YString& folder);
    // Deletes the child nodes (and what they own); the node can load them again.
    void DeleteChildren();
    // The names from the root's child down to the node, joined as a path; the root
    // gives the empty text.
    YString GetNodePath() const;

    YString name;
    uint8_t kind = 0;
    int32_t payloadKind = 0;
    YObject* payload = nullptr;
    int32_t itemFlags = InitialItemFlags;
    YDirectoryTreeDynamic* parent = nullptr;
    YDirectoryTreeDynamic* next = nullptr;
    YDirectoryTreeDynamic* previous = nullptr;
    int32_t depth = 0;
    uint8_t state = 0;
    YList<YDirectoryTreeDynamic, 2> children;
    YString fullPath;
    uint8_t options = 0;
    // The icon image file of the folder (its own or the nearest ancestor's), or
    // empty; the control turns it into a bitmap.
    YString iconPath;
    // The standard font that the folder's settings name (their "font" attribute as
    // written), or none for the control's default font; the control reads the name.
    std::optional<YString> fontName;

private:
    void LoadFolderSettings(const YString& folder);
};

// The folder of a directory tree node.
struct YDirectoryTreeItem
{
    // The root's full path joined with the names from the root's child down to
    // the node.
    static YString GetPath(const YDirectoryTreeDynamic& node);
};
