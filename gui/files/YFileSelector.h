#pragma once

#include <cstdint>

#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "foundation/YString.h"
#include "gui/controls/YPanel.h"
#include "services/YFileFilter.h"

class YDirectoryTreeControl;
class YFileListBox;
class YSplitter;
class YXMLItem;

// A directory tree beside the list of the current folder's files: the tree leads, and
// every change of its current folder refills the list with the files that pass the
// file types. Clicks in the list are reported through the selector's own events.
class YFileSelector : public YPanel
{
public:
    // Construction flags.
    static constexpr uint16_t Captions = 0x01;      // "Directory tree", "Available files"
    static constexpr uint16_t FolderButtons = 0x02; // create, rename, delete, places
    static constexpr uint16_t FileButtons = 0x04;   // rename, delete
    static constexpr uint16_t TreeIcons = 0x10;
    static constexpr uint16_t ListIcons = 0x20;
    // With ListIcons: no icons when the types hold one extension in all.
    static constexpr uint16_t NoIconsForOneExtension = 0x40;
    // No splitter: the tree is made but hidden and the list fills the panel.
    static constexpr uint16_t NoTree = 0x80;
    // What the file dialog and window descriptions use.
    static constexpr uint16_t StandardFlags = 0x76;

    // An empty root path shows the whole computer. The types are not owned (null lists
    // every file). The root folder is created when it is missing; a failure is only
    // logged.
    YFileSelector(YControl* parent, const YString& name, const YString& rootPath,
                  const YFileTypeList* types, uint16_t flags);
    ~YFileSelector() override;

    // The creator of window descriptions: no name, the computer, no types, the
    // standard flags, then the element's settings.
    static YFileSelector* Create(YControl* parent, YXMLItem& element, bool addToLayout);

    // Refills the list for the tree's current folder and selects the name when it is
    // given. A folder that cannot be listed leaves the list disabled and empty.
    void Refresh(const YString& fileName);
    // Makes the item of the name (exact, else ignoring case and accents) the current
    // one, without events; nothing when none has it.
    void SelectFile(const YString& name);
    // Selects the folder (relative to the root) without events and refreshes.
    void SetPath(const YString& path, const YString& fileName);
    // New types (not owned; null for all files); the selected file stays selected.
    void SetFileTypes(const YFileTypeList* types);

    // The tree's state first, then the list's once it holds that folder's files.
    void RestoreState(YXMLItem& element) override;
    uint8_t GetResizeFlags() override { return 3; }
    void GetHelpInfo(YXMLItem& description) override;
    bool HasBuiltInHelp() override { return true; }

    // The current folder relative to the root; the full path when the root is the
    // computer.
    YString GetDirectory() const;
    YString GetRootPath() const;
    // The full path of the list's current file; empty for none.
    YString GetSelectedFile() const;
    const YFileTypeList* GetFileTypes() const noexcept { return m_types; }

    YDirectoryTreeControl* GetTree() const noexcept { return m_tree; }
    YFileListBox* GetList() const noexcept { return m_list; }
    // Null with NoTree.
    YSplitter* GetSplitter() const noexcept { return m_splitter; }

    // After the list was refilled for a new current folder of the tree.
    YEvent<YOnNotifyParams, YHandlerNoAdditionals> DirectoryChanged;
    YEvent<YOnNotifyParams, YHandlerNoAdditionals> FileClicked;
    // A double click on a file.
    YEvent<YOnNotifyParams, YHandlerNoAdditionals> FileDoubleClicked;

private:
    void OnTreeSelectionChanged(const YOnNotifyParams&);
    void OnTreeChange(const YOnNotifyParams&);
    void OnListClick(const YOnClickParams&);
    void OnListDoubleClick(const YOnClickParams&);
    void OnListSelectionChanged(const YOnNotifyParams&);
    void Post(YEvent<YOnNotifyParams, YHandlerNoAdditionals>& event);

    const YFileTypeList* m_types = nullptr;
    YSplitter* m_splitter = nullptr;
    YDirectoryTreeControl* m_tree = nullptr;
    YFileListBox* m_list = nullptr;
};
