/*
 * Builds the window in which the user picks a file to open or names one to save, around a file
 * selector with a path entry above it. A typed path goes through GoToPath to the selector, and the
 * selector's change of folder writes the path entry again. The result is put together on demand by
 * GetFilePath from the tree's folder and GetFileName, which reads the name entry when saving and
 * the list's selection when opening. OnOK checks that path, and CloseWithResult may ask about
 * overwriting before the window closes. The file types are borrowed from the caller and must
 * outlive the dialog, which Ask arranges for its own.
 */
#include "gui/files/YFileDialog.h"

#include <climits>
#include <functional>
#include <memory>

#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YStringList.h"
#include "foundation/YTranslate.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YControlInternal.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YStatic.h"
#include "gui/files/YDirectoryTreeControl.h"
#include "gui/files/YFileCommandDialogs.h"
#include "gui/files/YFileSelector.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/lists/YFileListBox.h"
#include "gui/menus/YMenu.h"
#include "services/YFile.h"
#include "services/YXMLItem.h"

namespace
{
// One line, vertically centred.
constexpr uint8_t OneLine = 24;
constexpr int32_t OkIcon = 29;
constexpr int32_t CancelIcon = 28;
constexpr int32_t MinimalRows = 16;

YString Translated(const char* text)
{
    return YTranslate(YString::FromAnsi(text));
}

// These five names link StoreState and RestoreState: the first two are child elements, the others
// attributes of the dialog's element. Changing one leaves state saved under the old name unread.
const YString SelectorKey = "Selector";
const YString CustomKey = "Custom";
const YString FilterIndexKey = "filterindex";
const YString PathKey = "Path";
const YString FileNameKey = "FileName";

// The row of the controls at the bottom of the window, in their order.
void AddBottomRow(YControl* window, std::initializer_list<YControl*> controls)
{
    auto* row = new YLayoutBottom(window);
    for (YControl* control : controls)
        row->AddControl(control);
}
} // namespace

// The types pointer is stored as it is, without copying the list; null or an empty list gives a
// dialog with no filter button.
YFileDialog::YFileDialog(const YString& name, bool save, const YString& title,
                         const YFileTypeList* types, const YString& rootPath, uint16_t flags)
    : YWindow(name), m_types(types), m_save(save)
{
    Create(title, rootPath, flags);
}

YFileDialog::~YFileDialog() noexcept
{
    m_activeTypes.Clear();
    // OnFilterButton creates the menu without an owner, so the dialog has to free it.
    if (m_ownsFilterMenu)
        delete m_filterMenu;
    m_filterMenu = nullptr;
}

void YFileDialog::Create(const YString& title, const YString& rootPath, uint16_t flags)
{
    // Right and bottom are inclusive, hence the + 1: an area from 0 to 1919 is 1920 wide and gives
    // a dialog 640 wide.
    const YRectangle area = GetScreenWorkArea();
    CreateWindow(nullptr, title, 1, YPoint{0, 0},
                 YSize{(area.right - area.left + 1) / 3, (area.bottom - area.top + 1) / 3});
    // The dialog keeps its selector's and container's state itself, and only after OK.
    Flags().SetSaveSubControlState(false);
    Flags().SetSaveStateOnlyOnOk(true);
    m_confirmOverwrite = true;
    SetCaptionButtonFlags(GetCaptionButtonFlags() & ~8u);
    // The first type is active at the start. This has to be set before ApplyFileType runs further
    // down, as it picks the type by this index.
    m_currentType = 0;
    SetHelp(Translated(
        "<p><name>File selection window</name> serves to select a file to save data to or load "
        "from. You can see a file selector in the middle of the window. File selector contains "
        "a directory tree you use to move across the file system. In many cases the range is "
        "limited to a subtree to maintain better organisation. Next to the tree you can see "
        "list of files present in selected directory. There is a splitter between both of them "
        "you can use to change size of both of the lists.</p>"));

    YTreeLocker lock(this, YERWLock::Write);
    m_pathEdit = new YEdit(this, "path", YString());
    AddLabel(YContent::FromText(Translated("Path"), OneLine), m_pathEdit);
    m_pathEdit->SetLayoutBorder(YPoint{0, 4});
    m_pathEdit->enterEvent.AddHandler(this, &YFileDialog::OnPathEnter);
    m_pathEdit->SetHelp(Translated("<name>Path</name> contains current path. Write a different "
                                   "one and press enter to get into it."));
    // The entry is hidden but still created, because GoToPath, OnDirectoryChanged and RestoreState
    // use it without a null check.
    if ((flags & YFileSelector::NoTree) != 0)
        m_pathEdit->SetVisible(false);

    m_selector = new YFileSelector(this, "fileselector", rootPath, m_types, flags);
    m_selector->GetTree()->minVisibleRows = MinimalRows;
    m_selector->GetList()->minVisibleRows = MinimalRows;
    SetClientControl(m_selector);
    m_selector->DirectoryChanged.AddHandler(this, &YFileDialog::OnDirectoryChanged);
    m_selector->FileClicked.AddHandler(this, &YFileDialog::OnFileClicked);
    m_selector->FileDoubleClicked.AddHandler(this, &YFileDialog::OnFileDoubleClicked);

    YStatic* fileNameLabel = nullptr;
    // The name entry is created only for saving. ShowFileName, CopySelectedFileName and
    // GetFileName test its pointer to tell the two modes apart.
    if (m_save)
    {
        fileNameLabel =
            new YStatic(this, "filenamelabel", YContent::FromText(Translated("Filename"), OneLine));
        fileNameLabel->SetLayoutRatio(YPoint{0, fileNameLabel->GetLayoutRatio().y});
        m_fileNameEdit = new YEdit(this, "filename", YString());
        m_fileNameEdit->SetLayoutBorder(YPoint{4, 4});
        m_fileNameEdit->SetFocus();
        m_fileNameEdit->SetHelp(
            Translated("<name>Filename</name> contains current filename to save data to. It is "
                       "modified automatically when you select an existing file or you can "
                       "modify it manually."));
    }

    if (m_types != nullptr && m_types->Count() > 0)
    {
        m_filterButton =
            new YButton(this, "filter", YContent::FromText(Translated("Filter"), OneLine));
        // With a single type the button only displays it, as there is nothing to switch to.
        m_filterButton->Enable(m_types->Count() >= 2);
        m_filterButton->onClick.AddHandler(this, &YFileDialog::OnFilterButton);
        m_filterButton->SetHelp(Translated(
            "<name>Filter button</name> changes current filter, which modifies files shown in "
            "the file list. It may also define resulting file extension."));
        // Must follow the creation of the selector and the button: it gives the selector the first
        // type and writes that type's text on the button.
        ApplyFileType();
    }
    // Without types the selector listed every file of its folder when it was made.

    m_custom = new YContainer(this, "custom", false);

    m_ok = new YButton(this, "ok", OkIcon);
    m_ok->SetDefault();
    m_ok->onClick.AddHandler(this, &YFileDialog::OnOK);
    m_cancel = new YButton(this, "cancel", CancelIcon);
    // Differs from the 1 that OK closes with; Ask calls its continuation for 1 alone, so Cancel
    // reports no path.
    m_cancel->SetModalValue(2);

    AddBottomRow(this, {m_ok, m_cancel});
    AddBottomRow(this, {m_custom});
    if (m_filterButton != nullptr)
        AddBottomRow(this, {m_filterButton});
    if (m_save)
        AddBottomRow(this, {fileNameLabel, m_fileNameEdit});
    else
        m_selector->GetList()->SetFocus();
}

void YFileDialog::Ask(YControl* owner, const YString& name, bool save, const YString& title,
                      const YString& typeDescription, const YString& extensions,
                      const YString& startFolder, std::function<void(const YString& path)> chosen)
{
    auto types = std::make_shared<YFileTypeList>();
    auto* type = new YFileFilter();
    type->description = typeDescription;
    // The number of extensions matters for saving. With "htm" a typed "a" becomes "a.htm"; with
    // "htm;html" SoleExtension() is empty and no extension is supplied.
    extensions.Split(u';', type->extensions);
    // The upper bound is the last index, not the count.
    if (type->extensions.Count() > 1)
        type->extensions.QuickSort(0, type->extensions.Count() - 1);
    types->Add(type);
    auto dialog = std::make_unique<YFileDialog>(name, save, title, types.get(), YString(),
                                                YFileSelector::StandardFlags);
    // Testing the folder first avoids the error box GoToPath would show for a bad start folder.
    // Passing false keeps the path's saved state enabled, so a later RestoreState can still
    // replace this folder.
    if (!startFolder.IsEmpty() && YFile::IsAccessibleDirectory(startFolder))
        dialog->GoToPath(startFolder, false);
    // Taken before the move below, which hands the dialog over and leaves this pointer as the
    // continuation's way to it.
    YFileDialog* shown = dialog.get();
    // The continuation holds the types the dialog borrows: they go after the dialog.
    ShowModalOnce(std::move(dialog), owner,
                  [shown, types, chosen = std::move(chosen)](int32_t result)
                  {
                      if (result == 1 && chosen)
                          chosen(shown->GetFilePath());
                  });
}

void YFileDialog::AskDocumentationPath(YControl* window,
                                       std::function<void(const YString& path)> chosen)
{
    // If the lookup throws, this stays empty and Ask skips its GoToPath.
    YString start;
    try
    {
        start = YFile::GetSystemPath(YFile::UserDocuments);
    }
    catch (const YException&)
    {
        // No documents folder: the dialog starts where it last was.
    }
    Ask(window, "generatedocumentation", true, Translated("Generate documentation"),
        Translated("HTM files"), "htm", start, std::move(chosen));
}

// The path is taken below the root: "a" with the root "/data" is checked as "/data/a". On refusal
// the selector and the path entry are left as they were, including what the user typed.
void YFileDialog::GoToPath(const YString& path, bool exclude)
{
    const YString root = GetRootPath();
    // At the computer only an absolute path names a folder: a relative one would be looked
    // up in the host's working folder.
    const bool relativeAtComputer = root.IsEmpty() && !path.IsEmpty() && path.CharAt(0) != u'/';
    if (relativeAtComputer || !YFile::IsAccessibleDirectory(YFile::CombinePath(root, path)))
    {
        YFileCommandDialogs::Current().showError(
            this, Translated("Sorry, this directory is not accessible."));
        return;
    }
    {
        YTreeLocker lock(this, YERWLock::Write);
        m_selector->SetPath(path, YString());
    }
    // Shows the folder as the selector reports it, which replaces the text as typed.
    m_pathEdit->SetText(GetDirectory());
    // RestoreState reads the same flag, so after a call with exclude set to true a stored path
    // does not override this one.
    m_pathEdit->Flags().SetEnableSaveState(!exclude);
}

void YFileDialog::OnOK(const YOnClickParams&)
{
    const YString path = GetFilePath();
    // A path that is not absolute (nothing but a name at the computer) would be written
    // into the host's working folder.
    bool accepted = !path.IsEmpty() && path.CharAt(0) == u'/';
    // Opening needs an existing file; saving may name a new one.
    if (accepted && !m_save && !YFile::Exists(path))
        accepted = false;
    // A folder is refused in both modes. This also stops an empty name whose path comes out as the
    // current folder.
    if (accepted && YFile::Exists(path) && YFile::IsDirectory(path))
        accepted = false;
    if (!accepted)
    {
        YFileCommandDialogs::Current().showMessage(this, Translated("You have to select a file."));
        return;
    }
    CloseWithResult(1);
}

void YFileDialog::CloseWithResult(int32_t result)
{
    // Only an accepted save can lead to the question; other results close at once. The Yes
    // continuation calls Close directly, since coming back here would find the same file and ask
    // again.
    if (result == 1 && m_save && m_confirmOverwrite)
    {
        const YString path = GetFilePath();
        if (YFile::Exists(path))
        {
            // The question runs over the dialog: Yes reaches it only while it is there.
            YFileCommandDialogs::Current().confirm(
                this,
                YFormat(Translated("Are you sure you want to rewrite file \"{0}\"?"))
                    .Arg(path)
                    .ToString(),
                [this] { Close(1); });
            return;
        }
    }
    Close(result);
}

void YFileDialog::OnFileDoubleClicked(const YOnNotifyParams&)
{
    if (m_selector->GetList()->GetSelectedFileName().IsEmpty())
        return;
    // The name must be copied first when saving, because CloseWithResult takes its path from the
    // name entry and not from the list.
    CopySelectedFileName();
    CloseWithResult(1);
}

void YFileDialog::OnPathEnter(const YOnNotifyParams&)
{
    GoToPath(m_pathEdit->GetText(), false);
}

void YFileDialog::OnDirectoryChanged(const YOnNotifyParams&)
{
    m_pathEdit->SetText(GetDirectory());
}

void YFileDialog::OnFileClicked(const YOnNotifyParams&)
{
    // With no file selected, a name already typed is left alone.
    if (!m_selector->GetList()->GetSelectedFileName().IsEmpty())
        CopySelectedFileName();
}

// Looks at the current type only. A type with no extension or with several gives an empty result,
// as does an index out of range, so callers neither add nor strip anything.
YString YFileDialog::SoleExtension() const
{
    if (m_types == nullptr || m_currentType < 0 || m_currentType >= m_types->Count())
        return YString();
    const YFileFilter* type = (*m_types)[m_currentType];
    return type->extensions.Count() == 1 ? type->extensions[0] : YString();
}

void YFileDialog::ShowFileName(YString name)
{
    if (m_fileNameEdit == nullptr)
        return;
    const YString extension = SoleExtension();
    // The comparison ignores case. Under a "txt" type "report.txt" is shown as "report", and
    // GetFileName adds the extension again; "report.csv" is shown whole.
    if (!extension.IsEmpty() && YFile::GetExtension(name).ToUpper() == extension.ToUpper())
        name = YFile::RemoveExtension(name);
    m_fileNameEdit->SetText(name);
    YTreeLocker lock(this, YERWLock::Read);
    // Selects the whole name so that typing replaces it, and skips the repaint when it is already
    // selected. INT_MAX stands for the end of the text, whatever its length.
    if (m_fileNameEdit->GetSelectionAnchor() != 0 ||
        m_fileNameEdit->GetSelectionEnd() != name.Length())
    {
        m_fileNameEdit->SetSelection(0, INT_MAX);
        m_fileNameEdit->Invalidate();
    }
}

void YFileDialog::CopySelectedFileName()
{
    if (m_fileNameEdit != nullptr)
        ShowFileName(m_selector->GetList()->GetSelectedFileName());
}

void YFileDialog::SetFileName(const YString& name, bool excludeSelector)
{
    m_selector->SelectFile(name);
    // RestoreState consults this flag before it reads the selector's element and the file name, so
    // true keeps stored values from replacing the name set here.
    m_selector->Flags().SetEnableSaveState(!excludeSelector);
    if (m_save)
        ShowFileName(name);
}

YString YFileDialog::GetFileName() const
{
    if (m_fileNameEdit == nullptr)
        return m_selector->GetList()->GetSelectedFileName();
    // Nothing typed stays nothing: the extension alone would name a hidden file.
    const YString typed = m_fileNameEdit->GetText();
    return typed.IsEmpty() ? typed : YFileFilter::WithExtension(typed, SoleExtension());
}

YString YFileDialog::GetFilePath() const
{
    // With the tree at "/data", "a" typed and "txt" as the sole extension, this gives
    // "/data/a.txt". At the computer's row the folder is empty and only the name remains, which
    // OnOK refuses for its missing leading slash.
    return YFile::CombinePath(m_selector->GetTree()->GetCurrentPath(), GetFileName());
}

YString YFileDialog::GetDirectory() const
{
    return m_selector->GetDirectory();
}

YString YFileDialog::GetRootPath() const
{
    return m_selector->GetRootPath();
}

YString YFileDialog::GetFileTypeText(int32_t index) const
{
    if (m_types == nullptr || index < 0 || index >= m_types->Count())
        return YString();
    const YFileFilter* type = (*m_types)[index];
    // A type without extensions shows its description alone; otherwise they follow in brackets, as
    // in "Text (txt;log)".
    if (type->extensions.Count() == 0)
        return YFormat(YString::FromLiteral("{0}")).Arg(type->description).ToString();
    return YFormat(YString::FromLiteral("{0} ({1})"))
        .Arg(type->description)
        .Arg(type->extensions.Join(YString::FromLiteral(";")))
        .ToString();
}

void YFileDialog::ApplyFileType()
{
    if (m_types == nullptr || m_currentType < 0 || m_currentType >= m_types->Count())
        return;
    YTreeLocker lock(this, YERWLock::Write);
    // The selector is given the address of this member, so its content is replaced under the write
    // lock. It holds just the current type, which is how the file list is narrowed to it.
    m_activeTypes.Clear();
    const YFileFilter* current = (*m_types)[m_currentType];
    // A separate object, so that the caller's filter does not end up in two lists.
    auto* copy = new YFileFilter();
    copy->description = current->description;
    for (const YString& extension : current->extensions)
        copy->extensions.Add(extension);
    m_activeTypes.Add(copy);
    m_selector->SetFileTypes(&m_activeTypes);
    if (m_filterButton != nullptr)
    {
        m_filterButton->SetVisible(true);
        m_filterButton->SetContent(YContent::FromText(GetFileTypeText(m_currentType), OneLine));
        m_filterButton->Invalidate();
    }
}

void YFileDialog::OnFilterButton(const YOnClickParams&)
{
    if (m_types == nullptr || m_types->Count() < 2)
        return;
    // The last menu is kept after it closes, because OnFilterMenu still reads the choice from it;
    // it is freed here or in the destructor.
    if (m_ownsFilterMenu)
        delete m_filterMenu;
    m_filterMenu = new YMenu(nullptr, "FilterMenu");
    m_ownsFilterMenu = true;
    // The tag of each item is the index of its type, which OnFilterMenu turns into m_currentType.
    for (int32_t i = 0; i < m_types->Count(); ++i)
        m_filterMenu->AddItem(new YMenuItem(YContent::FromText(GetFileTypeText(i), OneLine), i));
    m_filterMenu->onClose.AddHandler(this, &YFileDialog::OnFilterMenu);
    m_filterMenu->ShowModeless(this);
}

void YFileDialog::OnFilterMenu(const YOnNotifyParams&)
{
    if (m_filterMenu == nullptr)
        return;
    const int64_t tag = m_filterMenu->chosenTag;
    // A negative tag means no type was chosen and the current one stays. The upper bound is
    // checked on the 64-bit value, before it is narrowed.
    if (tag < 0 || m_types == nullptr || tag >= m_types->Count())
        return;
    m_currentType = static_cast<int32_t>(tag);
    ApplyFileType();
}

bool YFileDialog::StoreState(YXMLItem& element)
{
    YTreeLocker lock(this, YERWLock::Read);
    YWindow::StoreState(element);
    m_selector->StoreState(*element.GetOrAddSubItem(SelectorKey));
    m_custom->StoreState(*element.GetOrAddSubItem(CustomKey));
    // With fewer than two types there is no choice to remember; RestoreState applies the same
    // condition.
    if (m_types != nullptr && m_types->Count() >= 2)
        element.SetAttribute(FilterIndexKey, YString::FromInteger(m_currentType));
    element.SetAttribute(PathKey, GetDirectory());
    // Saved with the extension GetFileName supplies; ShowFileName takes it off again on restoring.
    element.SetAttribute(FileNameKey, GetFileName());
    return true;
}

void YFileDialog::RestoreState(YXMLItem& element)
{
    {
        YTreeLocker lock(this, YERWLock::Write);
        YWindow::RestoreState(element);
        if (m_selector->Flags().EnableSaveState())
            m_selector->RestoreState(*element.GetOrAddSubItem(SelectorKey));
        m_custom->RestoreState(*element.GetOrAddSubItem(CustomKey));
        // The type is restored before the file name further down, because ShowFileName strips the
        // extension according to the current type.
        if (m_types != nullptr && m_types->Count() >= 2 && element.HasAttribute(FilterIndexKey))
        {
            // A name reused with fewer types keeps the current type.
            const int32_t index = YReadXmlInteger(element.GetAttribute(FilterIndexKey, "0"));
            if (index >= 0 && index < m_types->Count())
            {
                m_currentType = index;
                ApplyFileType();
            }
        }
        if (m_save)
            m_selector->SelectFile(GetFileName());
    }
    // Outside the lock: an inaccessible folder shows the error box.
    if (m_pathEdit->Flags().EnableSaveState() && element.HasAttribute(PathKey))
        GoToPath(element.GetAttribute(PathKey, YString()), false);
    // The name comes after the folder: GoToPath sets the path with an empty file name, so a file
    // selected earlier could be lost, and the name has to be looked up in the restored folder.
    if (m_selector->Flags().EnableSaveState() && element.HasAttribute(FileNameKey))
        SetFileName(element.GetAttribute(FileNameKey, YString()), true);
}
