#pragma once

#include <cstdint>
#include <functional>

#include "foundation/YEventParams.h"
#include "foundation/YString.h"
#include "gui/controls/YWindow.h"
#include "services/YFileFilter.h"

class YButton;
class YContainer;
class YEdit;
class YFileSelector;
class YMenu;
class YStatic;
class YXMLItem;

// The modal window every file is opened or saved through: the path of the current folder,
// a file selector, in save mode the file-name edit, the file-type button, an empty
// container for a caller's controls, OK and Cancel. The caller shows it with ShowModal and
// reads GetFilePath once it ended with 1. The dialog's name is its identity in the window
// state: uses of one name share their folder, file name and place.
class YFileDialog : public YWindow
{
public:
    // The types are the caller's and must outlive the dialog (null: every file); when
    // given they hold at least one type. An empty root path shows the whole computer. The
    // flags are the selector's; NoTree also hides the path edit.
    YFileDialog(const YString& name, bool save, const YString& title, const YFileTypeList* types,
                const YString& rootPath, uint16_t flags);
    ~YFileDialog() noexcept override;

    // Shows a dialog of one file type (extensions separated by ";") over the owner and
    // returns at once; the start folder, when given and usable, is shown unless the
    // remembered state names another. Once the user chose a file, chosen hears its path;
    // nothing when the user cancelled or the owner went first.
    static void Ask(YControl* owner, const YString& name, bool save, const YString& title,
                    const YString& typeDescription, const YString& extensions,
                    const YString& startFolder, std::function<void(const YString& path)> chosen);
    // Where the window's manual goes: the "Generate documentation" dialog, with Ask's
    // answer.
    static void AskDocumentationPath(YControl* window,
                                     std::function<void(const YString& path)> chosen);

    // Moves to the folder given relative to the tree's root (at the computer an absolute
    // path); an inaccessible one shows the error box and nothing moves. With exclude a
    // remembered folder no longer replaces the one chosen here.
    void GoToPath(const YString& path, bool exclude);
    // Closes with the result; in save mode OK asks first when the chosen file exists, and
    // only Yes closes the dialog then.
    void CloseWithResult(int32_t result);
    // Selects the file in the list and, in save mode, shows its name in the file-name edit
    // (without the current type's only extension), all of it selected. With exclude the
    // selector's remembered state is no longer restored.
    void SetFileName(const YString& name, bool excludeSelector);
    // The list's current file into the file-name edit by the rule of SetFileName.
    void CopySelectedFileName();

    // Save mode: the typed name with "." and the current type's only extension unless it
    // ends so already; open mode: the list's current file name (empty for none).
    YString GetFileName() const;
    // The current folder's full path joined with GetFileName.
    YString GetFilePath() const;
    // The current folder relative to the root (the full path at the computer).
    YString GetDirectory() const;
    YString GetRootPath() const;
    // "description (ext1;ext2)", or the description alone for a type without extensions.
    YString GetFileTypeText(int32_t index) const;

    bool StoreState(YXMLItem& element) override;
    // The window, "Selector" and "Custom", "filterindex", then "Path" and "FileName".
    void RestoreState(YXMLItem& element) override;

    // Handlers.
    void OnOK(const YOnClickParams&);
    void OnPathEnter(const YOnNotifyParams&);
    void OnFileDoubleClicked(const YOnNotifyParams&);
    void OnDirectoryChanged(const YOnNotifyParams&);
    void OnFileClicked(const YOnNotifyParams&);
    void OnFilterButton(const YOnClickParams&);
    void OnFilterMenu(const YOnNotifyParams&);

    bool IsSaveDialog() const noexcept { return m_save; }
    int32_t GetCurrentFileType() const noexcept { return m_currentType; }
    const YFileTypeList* GetFileTypes() const noexcept { return m_types; }
    YEdit* GetPathEdit() const noexcept { return m_pathEdit; }
    YFileSelector* GetSelector() const noexcept { return m_selector; }
    // Null in open mode.
    YEdit* GetFileNameEdit() const noexcept { return m_fileNameEdit; }
    // Null without file types.
    YButton* GetFilterButton() const noexcept { return m_filterButton; }
    YContainer* GetCustomContainer() const noexcept { return m_custom; }
    YButton* GetOkButton() const noexcept { return m_ok; }
    YButton* GetCancelButton() const noexcept { return m_cancel; }
    // The file-type menu of the last click on "filter"; null before.
    YMenu* GetFilterMenu() const noexcept { return m_filterMenu; }

private:
    void Create(const YString& title, const YString& rootPath, uint16_t flags);
    // The current type as the selector's only filter, its text on "filter".
    void ApplyFileType();
    // The current type's only extension; empty unless it has exactly one.
    YString SoleExtension() const;
    // The name as the file-name edit shows it, all of it selected.
    void ShowFileName(YString name);

    YEdit* m_pathEdit = nullptr;
    YFileSelector* m_selector = nullptr;
    YEdit* m_fileNameEdit = nullptr;
    YButton* m_filterButton = nullptr;
    YContainer* m_custom = nullptr;
    YMenu* m_filterMenu = nullptr;
    bool m_ownsFilterMenu = true;
    const YFileTypeList* m_types = nullptr;
    int32_t m_currentType = 0;
    YFileTypeList m_activeTypes;
    YButton* m_ok = nullptr;
    YButton* m_cancel = nullptr;
    bool m_save = false;
    bool m_confirmOverwrite = false;
};
