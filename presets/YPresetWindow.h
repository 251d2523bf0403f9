#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/YString.h"
#include "gui/controls/YWindow.h"
#include "presets/YPresetFolderTree.h"
#include "presets/model/YPresetGUIHook.h"

class YMemoryStream;

class YButton;
class YListBox;
class YObject;
class YPresetManagerBase;
class YSplitter;
class YXMLItem;

// The row maker of the kinds whose rows show the preset's name: false, with the content
// left as it was, for a preset without "name"; an empty name shows "Unnamed preset". The
// content is a YContent; the context is not used.
bool YMakePresetItemContent(YXMLItem& preset, void* content, YObject* context);

// The management window of one kind of presets: the kind's presets file in memory, its
// folders in the "Folders" tree, the presets of the selected folder in the "Presets" list.
// Opening it packs the file's unpacked presets and rewrites it. Every kind uses this one
// class through the kind's functions; the window serves the manager, which outlives it or
// deletes it.
class YPresetWindow : public YWindow
{
public:
    // Builds the window over the opener's window, hidden; the opener shows it modeless.
    YPresetWindow(YPresetManagerBase& manager, const YPresetKindFunctions& kind, YControl* parent);
    ~YPresetWindow() override;
    YPresetWindow(const YPresetWindow&) = delete;
    YPresetWindow& operator=(const YPresetWindow&) = delete;

    void UpdateVisibleRect() override;
    // Refills the list from the selected folder (the root when none) and sets which buttons
    // can be used.
    void Actualise() override;
    // The saved state in two passes, the list's after the rest, then the pending preset.
    void RestoreState(YXMLItem& state) override;

    // Shows the preset's folder and makes the preset the list's current item.
    void SelectPreset(YXMLItem* preset);

    // Writes the tree in memory to the presets file, the one way the window's commands write.
    // Under the file's lock: a file that differs from what the window last read or wrote is
    // not written; the window shows the file anew and throws the message to show. A damaged
    // file the window could not read is first moved aside, and back when the write fails.
    void SaveToFile();

    // The commands of the window's buttons. Each works on the tree in memory and writes it with
    // SaveToFile; a failed write is shown in the error box and the change stays in memory for
    // the next save. Every command stops when the window went while one of its dialogs ran.
    // Load: applies the list's current preset to the kind's object and makes it the current
    // preset; a preset that cannot be decoded is shown as an error and changes nothing.
    void OnLoad();
    // Add: stores the kind's present settings (with the kind's name step) as a new preset last
    // in the selected folder, saves and closes the window with 2; a cancelled store changes
    // nothing.
    void OnNewPreset();
    // Replace: after the question, the current preset's settings are stored anew; its other
    // attributes and its place stay. Saves and closes the window with 2.
    void OnReplace();
    // Delete: after the question, removes the current preset and saves; the window stays.
    void OnDelete();
    // The folder commands: a new subfolder of the selected one, named in the text-entry
    // dialog; the selected folder renamed; the selected folder removed with everything in
    // it after the question (nothing for the top folder).
    void OnNewFolder();
    void OnRenameFolder();
    void OnDeleteFolder();
    // Export writes the selected folder to a preset directory file; Import reads one, asks,
    // and replaces the selected folder's content with it. A file that cannot be read changes
    // nothing.
    void OnExport();
    void OnImport();

    // Asks the path of a preset directory file for export (saving) or import over the window
    // and returns at once; chosen hears the path once the user chose one (nothing when
    // cancelled). The file dialog asks by default; tests put their own in its place, and an
    // empty one brings the file dialog back.
    using FileNameAsker = std::function<void(YPresetWindow& window, bool saving,
                                             std::function<void(const YString& path)> chosen)>;
    static void SetFileNameAsker(FileNameAsker asker);

    YXMLItem& GetPresetTree() const noexcept { return *m_presets; }
    const YString& GetFilePath() const noexcept { return m_path; }
    YPresetFolderNode* GetRootNode() const noexcept { return m_root; }
    YPresetFolderTree* GetTree() const noexcept { return m_tree; }
    YListBox* GetList() const noexcept { return m_list; }
    YPresetManagerBase& GetManager() const noexcept { return m_manager; }
    const YPresetKindFunctions& GetKind() const noexcept { return m_kind; }
    YXMLItem* GetPendingPreset() const noexcept { return m_pending; }
    YButton* GetRenameFolderButton() const noexcept { return m_renameFolder; }
    YButton* GetDeleteFolderButton() const noexcept { return m_deleteFolder; }
    YButton* GetExportButton() const noexcept { return m_export; }
    YButton* GetImportButton() const noexcept { return m_import; }
    YButton* GetLoadButton() const noexcept { return m_load; }
    YButton* GetReplaceButton() const noexcept { return m_replace; }
    YButton* GetDeletePresetButton() const noexcept { return m_deletePreset; }
    YButton* GetAddFolderButton() const noexcept { return m_addFolder; }
    YButton* GetAddPresetButton() const noexcept { return m_addPreset; }
    YButton* GetCloseButton() const noexcept { return m_close; }
    // The file was there but could not be read: the window shows none of it and keeps it.
    bool IsFileDamaged() const noexcept { return m_damaged; }

private:
    // Reads the file into a fresh tree under the held lock; a file that cannot be read or
    // whose folders cannot be shown leaves an empty tree and the damaged mark. Answers the
    // reader's message for a damaged file, else empty.
    YString ReadFile();
    // The folder nodes made again from the tree, the folder at the path of names selected
    // when it is still there.
    void RebuildFolders(const YList<YString>* selectedPath);
    void SelectFolder(YPresetFolderNode* node);
    void TreeSelectionChanged(const YOnNotifyParams&);
    void InitialRootName();
    // The folder element of the selected node (the root's when none).
    YXMLItem& SelectedFolder();
    // The list's current preset; null when there is none.
    YXMLItem* CurrentPreset();
    // The folder nodes made again from the tree, the node of the element selected when there
    // is one (else the root), and the list refilled: after every change of the folders, so
    // that no node or row is left on a removed element.
    void ShowFolders(const YXMLItem* selected);
    // SaveToFile, with a failure shown in the error box; true when written.
    bool Save();
    // Whether items levels deep below the folder are still read back from the file; shows
    // the error otherwise (YCheckPresetNesting).
    bool FitsInFile(const YXMLItem& folder, uint32_t levels);
    // The end of Add and Replace: the tree packed and saved, the preset made the current one
    // and the window closed with 2; a failed save leaves the window open.
    void SaveStoredAndClose(const YXMLItem* preset);
    // Makes the preset the kind's current one: its position in the file's preset order.
    void SetCurrentIndex(const YXMLItem* preset);
    // Asks a folder name in the text-entry dialog over the window; named hears it once the
    // user confirmed one.
    void AskFolderName(const char* prompt, const YString& offered,
                       std::function<void(const YString& name)> named);
    // The command's end once its path was chosen.
    void ExportTo(const YString& path);
    void ImportFrom(const YString& path);
    // Asks the question over the window; onYes runs once the user said yes.
    void Ask(const char* question, std::function<void()> onYes);
    void ButtonClicked(const YOnClickParams& params);
    void ListDoubleClicked(const YOnClickParams& params);
    void ListEntered(const YOnNotifyParams& params);

    std::unique_ptr<YXMLItem> m_presets;
    YString m_path;
    YPresetFolderNode* m_root = nullptr;
    YPresetFolderTree* m_tree = nullptr;
    YButton* m_renameFolder = nullptr;
    YButton* m_deleteFolder = nullptr;
    YButton* m_export = nullptr;
    YButton* m_import = nullptr;
    YButton* m_load = nullptr;
    YButton* m_replace = nullptr;
    YButton* m_deletePreset = nullptr;
    YPresetManagerBase& m_manager;
    // A copy: the kind the opener named may be a temporary.
    const YPresetKindFunctions m_kind;
    YXMLItem* m_pending = nullptr;
    YListBox* m_list = nullptr;
    YButton* m_close = nullptr;
    YButton* m_addFolder = nullptr;
    YButton* m_addPreset = nullptr;
    YSplitter* m_splitter = nullptr;
    // The MD5 of the file's bytes as last read or written; empty for no file. Read through
    // KeptDigest: after a reading it is taken from the bytes read only when a save compares it,
    // so that opening the window digests nothing.
    const YString& KeptDigest();
    void SetDigest(const YString& digest);
    YString m_digest;
    std::unique_ptr<YMemoryStream> m_readBytes;
    bool m_damaged = false;
};
