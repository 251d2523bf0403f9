/*
 * Keeps the presets file of one kind as an element tree in memory and lets the user browse and
 * edit it through a folder tree and a list of rows. Folder nodes and rows hold plain pointers into
 * that tree, so a command that removes elements first empties the list and releases the nodes
 * concerned, then builds both views again. Button clicks go through one table to the commands;
 * those that edit change the tree, refresh the views and write with SaveToFile. A save compares
 * the file's digest with the one kept from the last reading or writing, so a write by someone else
 * is shown instead of overwritten. Commands that ask something continue in a callback and look up
 * the selection again there.
 */
#include "presets/YPresetWindow.h"

#include <algorithm>
#include <utility>

#include "foundation/YCharFilter.h"
#include "foundation/YContent.h"
#include "foundation/YContentMeasuring.h"
#include "foundation/YException.h"
#include "foundation/YList.h"
#include "foundation/YTranslate.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/controls/YSplitter.h"
#include "gui/dialogs/YEditTextDialog.h"
#include "gui/files/YFileDialog.h"
#include "gui/layouts/YButtonRows.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/lists/YListBox.h"
#include "presets/YPresetDirectory.h"
#include "presets/model/YPresetManagerT.h"
#include "services/YFile.h"
#include "services/YMD5Stream.h"
#include "services/YMemoryStream.h"
#include "services/YStdFileStream.h"
#include "services/YXMLItem.h"

namespace
{
// The standard icons of the buttons.
constexpr int32_t IconAdd = 4;
constexpr int32_t IconDelete = 5;
constexpr int32_t IconLoad = 22;
constexpr int32_t IconSave = 23;
constexpr int32_t IconProcess = 38;
// Caption type of the tree's and the list's captions.
constexpr int32_t SmallCaption = 1;
// A row's content keeps its height whatever its width.
constexpr uint8_t HeightIndependent = 16;
// List item data that is a plain pointer into the window's tree.
constexpr int32_t PointerData = 1;

// A digest no file's digest equals: of a file there that cannot be read.
constexpr char UnreadDigest[] = "-";

// The MD5 of the file's bytes; empty when there is no file, UnreadDigest when it cannot be
// read.
YString FileDigest(const YString& path)
{
    // The empty answer also serves the comparison in SaveToFile: a file that appeared after the
    // window found none gives a digest different from the kept empty one, so it is not overwritten
    // unseen.
    if (!YFile::Exists(path))
        return YString();
    try
    {
        YStdFileStream file;
        file.OpenToRead(path, YPresetFileMaxSize);
        YMD5Stream md5;
        uint8_t buffer[16384];
        // The file goes through the digest in pieces, so its size does not decide the memory used.
        // With full reads, 40000 bytes arrive as 16384, 16384 and 7232, and the next read answers
        // 0 and ends the loop.
        for (int32_t read = file.Read(buffer, sizeof buffer); read > 0;
             read = file.Read(buffer, sizeof buffer))
            md5.Write(buffer, read);
        md5.Finish();
        return md5.GetDigestHex();
    }
    catch (const YException&)
    {
        return YString(UnreadDigest);
    }
}

// The caption is translated and the name is not, so the name is the same in every language. The
// names add and delete are used twice, once under the tree and once under the list.
YButton* AddButton(YControl* parent, YLayoutBottom* row, const char* caption, const char* name,
                   int32_t icon)
{
    auto* button =
        new YButton(parent, YString::FromAnsi(name),
                    YContent::FromTextAndStdIcon(YTranslate(YString::FromAnsi(caption)), icon));
    button->Flags().SetTabStop(false);
    row->AddControl(button);
    return button;
}
} // namespace

bool YMakePresetItemContent(YXMLItem& preset, void* content, YObject*)
{
    static const YString name = YString::FromLiteral("name");
    if (!preset.HasAttribute(name))
        return false;
    // GetCachedAttribute takes no name: the HasAttribute call just before decides which attribute
    // it answers. Another attribute lookup on the element must not come between the two.
    const YString text = preset.GetCachedAttribute();
    auto& target = *static_cast<YContent*>(content);
    target =
        text.IsEmpty() ? YContent::FromLiteral("Unnamed preset", 24) : YContent::FromText(text, 24);
    return true;
}

// The order of the steps matters: the file is read before the controls exist, because the tree and
// the list are filled from it, and the last preset is selected once both are there. A failure of
// the reading is carried in a string to the end.
YPresetWindow::YPresetWindow(YPresetManagerBase& manager, const YPresetKindFunctions& kind,
                             YControl* parent)
    : YWindow(YString::Concat(manager.name, YString("presets"))), m_manager(manager), m_kind(kind)
{
    CreateWindow(parent, YTranslate(YString("Presets")), 1, YPoint{0, 0}, YSize{1, 1});
    m_path = YGetPresetFilePath(manager);

    // The file brought up to date: packed and rewritten when presets were packed.
    YString failure;
    try
    {
        // Lives over both the reading and the rewriting below, so the packed tree is written over
        // the same file state it was read from. When taking it throws, the outer handler gives the
        // window an empty tree.
        YPresetFileChange change(m_path);
        failure = ReadFile();
        // The damaged test comes first because ReadFile then left an empty tree, which must not
        // replace the file. A count of 0 means nothing was packed, and the file is left unwritten.
        if (!m_damaged && YCompressPresets(*m_presets) > 0)
        {
            // This failure has its own handler because the outer one would throw away the tree
            // that was read correctly.
            try
            {
                // Written through the change already held and not through SaveToFile, which would
                // take a second one for the same path.
                change.Save(*m_presets, YString::Concat(manager.name, YString("presets")));
                // Reached when the write succeeded. After a failed write the digest of the reading
                // stays, which still fits the unchanged file.
                SetDigest(FileDigest(m_path));
            }
            catch (const YException&)
            {
                // A file that cannot be written stays as it is; the packed tree serves
                // until a command saves, which then reports the failure.
            }
        }
    }
    catch (const YException& exception)
    {
        // No lock or folder for the file: nothing of it is shown, and it stays untouched. No
        // digest matches the mark, so the first save reads the file again instead of
        // replacing it with the empty tree.
        m_presets = std::make_unique<YXMLItem>();
        InitialRootName();
        // FileDigest answers an empty string, a dash or hex digits, so a question mark differs
        // from each of them.
        SetDigest(YString("?"));
        failure = exception.GetMessage();
    }

    SetHelp(YTranslate(YString("<name>Preset management window</name> provides management for "
                               "your presets.")));

    m_root = new YPresetFolderNode();
    m_root->Fill(*m_presets);

    m_splitter = new YSplitter(this, YString("splitter"), false);
    m_splitter->SetDimensions(YSize{2, 1});
    {
        YTreeLocker lock(this, YERWLock::Write);
        SetClientControl(m_splitter);
    }

    m_tree = new YPresetFolderTree(m_splitter, YString("tree"));
    m_tree->SetCaption(YTranslate(YString("Folders")), SmallCaption);
    m_tree->OnSelectionChange.AddHandler(this, &YPresetWindow::TreeSelectionChanged);
    m_tree->SetRoot(m_root);
    m_tree->SetFlag(YPresetFolderTree::ShowRoot, true);
    m_tree->SetHelp(YTranslate(
        YString("<name>Folders tree</name> lets you organize your presets into any number of "
                "folders. Use the buttons in the bottom to create, rename or delete subfolders.")));
    auto* treeRow = new YLayoutBottom(m_tree);
    m_addFolder = AddButton(m_tree, treeRow, "Add", "add", IconAdd);
    m_renameFolder = AddButton(m_tree, treeRow, "Rename", "rename", IconProcess);
    m_deleteFolder = AddButton(m_tree, treeRow, "Delete", "delete", IconDelete);
    m_export = AddButton(m_tree, treeRow, "Export", "export", IconSave);
    m_import = AddButton(m_tree, treeRow, "Import", "import", IconLoad);

    m_list = new YListBox(m_splitter, YString("listbox"));
    m_list->SetCaption(YTranslate(YString("Presets")), SmallCaption);
    m_list->SetItemHeight(0);
    m_list->CreateItemList();
    m_list->SetMinimalClientSize(YSize{150, 300});
    m_list->SetFocus();
    m_list->SetHelp(YTranslate(YString(
        "<name>Presets list</name> contains all presets available in selected folder. "
        "<control>Double-click</control> or a preset or use <control>Load</control> button to "
        "load a preset. Use buttons in the bottom of the list to perform additional changes.")));
    auto* listRow = new YLayoutBottom(m_list);
    m_load = AddButton(m_list, listRow, "Load", "load", IconLoad);
    m_addPreset = AddButton(m_list, listRow, "Add", "add", IconAdd);
    m_replace = AddButton(m_list, listRow, "Replace", "replace", IconProcess);
    m_deletePreset = AddButton(m_list, listRow, "Delete", "delete", IconDelete);

    m_splitter->SetControl(0, 0, m_tree);
    m_splitter->SetControl(1, 0, m_list);

    // The kind's index counts through the whole file in the order of YCollectPresetItems, not
    // within one folder. PresetPosition uses the same order to write it, so the two must stay
    // alike. With 5 presets the indexes 0 to 4 select one; -1 or 5 selects nothing.
    YList<YXMLItem*> presets;
    YCollectPresetItems(*m_presets, presets);
    const int32_t last = m_kind.currentPresetIndex(m_manager);
    if (last >= 0 && last < presets.Count())
    {
        // Kept besides being selected now, because a later RestoreState may put back another
        // folder and row. RestoreState then selects this preset once more and clears the pointer.
        m_pending = presets[last];
        SelectPreset(m_pending);
    }

    m_close = YCloseButtonRow(this).closeButton;

    for (YButton* button : {m_load, m_addPreset, m_replace, m_deletePreset, m_addFolder,
                            m_renameFolder, m_deleteFolder, m_export, m_import})
        button->onButtonClick.AddHandler(this, &YPresetWindow::ButtonClicked);
    m_list->onDoubleClick.AddHandler(this, &YPresetWindow::ListDoubleClicked);
    m_list->OnEnter.AddHandler(this, &YPresetWindow::ListEntered);

    // Shown last, so that the error box stands over a window whose controls and handlers are
    // complete.
    if (!failure.IsEmpty())
        YEdit::ShowError(this, failure);
}

YPresetWindow::~YPresetWindow()
{
    // The manager's slot must not keep a window its owner window destroyed.
    if (m_manager.presetWindow == this)
        m_manager.presetWindow = nullptr;
    // The rows point into the tree, which goes first.
    m_list->DeleteAllItems();
}

void YPresetWindow::InitialRootName()
{
    // The window's name and "presets": the root name of a file this window creates.
    m_presets->SetName(YString::Concat(GetName(), YString("presets")));
}

// The former tree is destroyed when the fresh one is moved in. Rows must be gone before the call,
// and the folder nodes must be made again after it before anything follows their pointers.
YString YPresetWindow::ReadFile()
{
    auto fresh = std::make_unique<YXMLItem>();
    auto bytes = std::make_unique<YMemoryStream>();
    const YPresetFileReading reading = YReadPresetFile(m_path, *fresh, bytes.get());
    if (reading.wholeFile)
    {
        // Digested when a save needs it: the file is not read a second time for it.
        m_digest = YString();
        m_readBytes = std::move(bytes);
    }
    else
    {
        // These are the marks FileDigest gives for the same conditions. A file still missing or
        // still unreadable at the next save therefore compares equal and is not taken for a change
        // made elsewhere.
        SetDigest(reading.status == YPresetFileReading::Missing ? YString()
                                                                : YString(UnreadDigest));
    }
    m_damaged = false;
    YString failure;
    if (reading.status == YPresetFileReading::Unreadable)
    {
        failure = reading.message;
    }
    else if (reading.IsRead())
    {
        // Folder names that fail the check count like an unreadable file: the message marks the
        // window damaged and the tree just read is dropped.
        try
        {
            YCheckPresetFolderNames(*fresh);
        }
        catch (const YException& exception)
        {
            failure = exception.GetMessage();
        }
    }
    // A missing file comes here too, but without a message: the tree starts empty, the damaged
    // mark stays off, and the next save writes the file in the ordinary way.
    if (!failure.IsEmpty() || !reading.IsRead())
    {
        m_damaged = !failure.IsEmpty();
        fresh = std::make_unique<YXMLItem>();
    }
    // Points into the tree that the next line destroys, so it must be cleared with it.
    m_pending = nullptr;
    m_presets = std::move(fresh);
    if (m_presets->GetName().IsEmpty())
        InitialRootName();
    return failure;
}

void YPresetWindow::RebuildFolders(const YList<YString>* selectedPath)
{
    auto* root = new YPresetFolderNode();
    root->Fill(*m_presets);
    YPresetFolderNode* selected = root;
    if (selectedPath != nullptr)
    {
        // Folders are followed by name because a new reading leaves no old element to compare
        // with. Among siblings of equal name the first is taken.
        for (const YString& name : *selectedPath)
        {
            YPresetFolderNode* next = nullptr;
            for (YPresetFolderNode* child : selected->children)
            {
                if (child->name == name)
                {
                    next = child;
                    break;
                }
            }
            if (next == nullptr)
            {
                // A partly found path is not used. For the path Drums, Loud with Loud gone, the
                // root is selected and not Drums.
                selected = root;
                break;
            }
            selected = next;
        }
    }
    {
        // The member and the tree control change their root under one lock, so nobody holding it
        // sees the two differ.
        YTreeLocker lock(this, YERWLock::Write);
        m_root = root;
        m_tree->SetRoot(root);
    }
    SelectFolder(selected);
}

// Does not refill the list itself: SelectPreset and ShowFolders call Actualise next, and
// SaveToFile does so after RebuildFolders.
void YPresetWindow::SelectFolder(YPresetFolderNode* node)
{
    m_tree->SetSelected(node, false);
    if (node != nullptr)
        m_tree->EnsureVisible(node);
}

void YPresetWindow::TreeSelectionChanged(const YOnNotifyParams&)
{
    Actualise();
}

void YPresetWindow::UpdateVisibleRect()
{
    YWindow::UpdateVisibleRect();
    Actualise();
}

void YPresetWindow::Actualise()
{
    // The tree's selection handler is attached before the list is created, so a selection change
    // during construction can arrive here with no list yet.
    if (m_list == nullptr || m_tree == nullptr)
        return;
    Invalidate();
    // The current row is kept as a number, since the rows themselves are deleted and made again.
    // It is given back after the refill, and also applies when the folder has changed meanwhile.
    const int32_t remembered = m_list->current;
    m_list->DeleteAllItems();
    m_list->CreateItemList();
    YPresetFolderNode* folder = m_tree->GetCurrentItem();
    if (folder == nullptr)
    {
        m_tree->SetSelected(m_root, false);
        folder = m_root;
    }

    const auto* measuring = dynamic_cast<const YContentStyle*>(GetStyle());
    int32_t widest = 0;
    {
        YTreeLocker lock(this, YERWLock::Write);
        for (YXMLItem* sub : folder->settings->GetSubItems())
        {
            // Subfolders are elements of the same parent; they belong to the tree and get no row
            // here.
            if (!YIsPresetItem(*sub))
                continue;
            YContent content = YContent::Create();
            const bool listed = m_kind.makeRow != nullptr
                                    ? m_kind.makeRow(m_manager, *sub, &content, this)
                                    : YMakePresetItemContent(*sub, &content, this);
            if (!listed || content.IsNull())
                continue;
            content.MakePrivate().textFlags |= HeightIndependent;
            if (measuring != nullptr)
            {
                int32_t width = 0;
                int32_t height = 0;
                content.GetMinimalSize(*measuring, width, height);
                widest = std::max(widest, width);
            }
            auto* item =
                new YListBoxItem(content, YListItemFlags::Enabled | YListItemFlags::HasCheckBox);
            item->dataMode = PointerData;
            // The row carries the element's address, which CurrentPreset casts back. This is why
            // rows must be deleted before their elements are.
            item->data = reinterpret_cast<uint64_t>(sub);
            m_list->GetItems()->Add(item);
        }
        // The widest row plus 10: rows 80 and 120 wide give 130. With no row, or a style that
        // cannot measure, it is 10.
        m_list->columnWidth = widest + 10;
        if (!m_list->HasFlag(YListBox::ComputeColumnCount))
            m_list->SetFlag(YListBox::ComputeColumnCount, true);
    }
    m_list->SetCurrentIndex(remembered, false);
    m_list->Actualise();

    // The top folder can be neither renamed nor deleted, and the three preset commands need a row
    // to work on. Adding, export and import are not switched here because they also work on an
    // empty top folder.
    const bool folderChosen = folder != m_root;
    m_renameFolder->Enable(folderChosen);
    m_deleteFolder->Enable(folderChosen);
    const bool rows = m_list->GetCount() > 0;
    m_load->Enable(rows);
    m_replace->Enable(rows);
    m_deletePreset->Enable(rows);
}

void YPresetWindow::RestoreState(YXMLItem& state)
{
    YTreeLocker lock(this, YERWLock::Write);
    // The saved list state fits only the rows of the restored folder. So the first pass leaves the
    // list out, Actualise then fills it for the folder just restored, and the second pass, with
    // the tree left out, restores the list.
    m_list->Flags().SetEnableSaveState(false);
    YWindow::RestoreState(state);
    m_list->Flags().SetEnableSaveState(true);
    Actualise();
    m_tree->Flags().SetEnableSaveState(false);
    YWindow::RestoreState(state);
    m_tree->Flags().SetEnableSaveState(true);
    if (m_pending != nullptr)
    {
        SelectPreset(m_pending);
        m_pending = nullptr;
    }
}

void YPresetWindow::SelectPreset(YXMLItem* preset)
{
    if (preset == nullptr)
        return;
    // Climbs from the preset to the nearest folder element. The climb also ends at an element
    // without a parent, so a preset lying directly in the file's root arrives at the root.
    YXMLItem* folderItem = preset;
    while (folderItem->GetParent() != nullptr && !YIsPresetFolder(*folderItem))
        folderItem = folderItem->GetParent();
    SelectFolder(m_root->FindByTag(folderItem));
    // The rows of the newly selected folder must be there before one of them can be made current.
    Actualise();
    int32_t before = 0;
    for (YXMLItem* sub : folderItem->GetSubItems())
    {
        if (sub == preset)
            break;
        if (YIsPresetItem(*sub))
            ++before;
    }
    m_list->SetCurrentIndex(before, false);
}

void YPresetWindow::SaveToFile()
{
    // Taken before the digests are compared, so that the comparison and the write belong to the
    // same hold on the file.
    YPresetFileChange change(m_path);
    if (FileDigest(m_path) != KeptDigest())
    {
        // Written meanwhile by someone else: show the file as it is now, in the same folder
        // when its path of names is still there, and let the user repeat the command.
        YList<YString> path;
        // Collects the names from the selected folder upwards, leaving out the root, and inserts
        // each in front. For C within B within A the path reads A, B, C, the order in which
        // RebuildFolders descends. It must be done while the old nodes still stand.
        for (YPresetFolderNode* node = m_tree->GetCurrentItem();
             node != nullptr && node->parent != nullptr; node = node->parent)
            path.InsertAt(0, node->name);
        m_list->DeleteAllItems();
        const YString failure = ReadFile();
        RebuildFolders(&path);
        Actualise();
        if (!failure.IsEmpty())
            YEdit::ShowError(this, failure);
        // The command's change went with the old tree, and element pointers taken before this call
        // are no longer valid. The kept digest now belongs to the file just read, so a repeated
        // command can be saved.
        throw YException(YTranslate(YString("The presets file was changed elsewhere. The window "
                                            "shows it again; please repeat the command.")));
    }
    const YString root = YString::Concat(m_manager.name, YString("presets"));
    if (m_damaged && YFile::Exists(m_path))
        YFile::ReplaceDamaged(m_path, [&] { change.Save(*m_presets, root); });
    else
        change.Save(*m_presets, root);
    // A write that throws does not get here: the damaged mark and the old digest stay, and the
    // next save takes the same way again.
    m_damaged = false;
    SetDigest(FileDigest(m_path));
}

// Kept bytes stand for a digest not yet taken, and m_digest is empty meanwhile. Reading m_digest
// directly would then look like a missing file. SetDigest drops the bytes, so a second call
// answers at once.
const YString& YPresetWindow::KeptDigest()
{
    if (m_readBytes != nullptr)
    {
        YMD5Stream md5;
        m_readBytes->Seek(0, YSeekFromStart);
        md5.Write(m_readBytes->GetCurrentData(), static_cast<int32_t>(m_readBytes->GetSize()));
        md5.Finish();
        SetDigest(md5.GetDigestHex());
    }
    return m_digest;
}

void YPresetWindow::SetDigest(const YString& digest)
{
    m_digest = digest;
    // Bytes left here would make KeptDigest replace the digest just set with one of an older
    // reading.
    m_readBytes.reset();
}

namespace
{
// Both commands share one dialog name, so an import starts where the last export went.
void AskInFileDialog(YPresetWindow& window, bool saving,
                     std::function<void(const YString& path)> chosen)
{
    YFileDialog::Ask(
        &window, "ExportPresets", saving,
        YTranslate(YString(saving ? "Export preset directory" : "Import preset directory")),
        YTranslate(YString("Preset directories")), "ypresets", YString(), std::move(chosen));
}

YPresetWindow::FileNameAsker& FileNames()
{
    // One asker serves the whole program, so replacing it changes the export and import of every
    // preset window. It is made at the first use.
    static YPresetWindow::FileNameAsker asker = &AskInFileDialog;
    return asker;
}

// The position of the preset in the file's preset order; -1 when it is not there.
int32_t PresetPosition(YXMLItem& tree, const YXMLItem* preset)
{
    YList<YXMLItem*> presets;
    YCollectPresetItems(tree, presets);
    for (int32_t i = 0; i < presets.Count(); ++i)
    {
        if (presets[i] == preset)
            return i;
    }
    return -1;
}

// What a command removes or replaces settings with: the element emptied of its settings,
// keeping its name, the exchange's index and every other attribute.
void EmptySettings(YXMLItem& preset)
{
    preset.DeleteSubItems();
    preset.SetText(YString());
    // The mark describes the text removed above. If it stayed, plain settings stored into the
    // element could be taken for packed data.
    preset.RemoveAttribute(YString("compressed"));
}
} // namespace

void YPresetWindow::SetFileNameAsker(FileNameAsker asker)
{
    FileNames() = asker ? std::move(asker) : FileNameAsker(&AskInFileDialog);
}

void YPresetWindow::ButtonClicked(const YOnClickParams& params)
{
    using Command = void (YPresetWindow::*)();
    // Built for each click because the buttons belong to this window. A sender that is not in the
    // table is ignored.
    const struct
    {
        YButton* button;
        Command command;
    } commands[] = {
        {m_load, &YPresetWindow::OnLoad},
        {m_addPreset, &YPresetWindow::OnNewPreset},
        {m_replace, &YPresetWindow::OnReplace},
        {m_deletePreset, &YPresetWindow::OnDelete},
        {m_addFolder, &YPresetWindow::OnNewFolder},
        {m_renameFolder, &YPresetWindow::OnRenameFolder},
        {m_deleteFolder, &YPresetWindow::OnDeleteFolder},
        {m_export, &YPresetWindow::OnExport},
        {m_import, &YPresetWindow::OnImport},
    };
    for (const auto& entry : commands)
    {
        if (params.sender == entry.button)
        {
            (this->*entry.command)();
            // Leaves without touching the window again, since the command may have closed it.
            return;
        }
    }
}

void YPresetWindow::ListDoubleClicked(const YOnClickParams&)
{
    OnLoad();
}

void YPresetWindow::ListEntered(const YOnNotifyParams&)
{
    OnLoad();
}

YXMLItem& YPresetWindow::SelectedFolder()
{
    YPresetFolderNode* node = m_tree->GetCurrentItem();
    // Falling back to the top element makes the answer usable as a reference in every case. Rename
    // and delete recognise the top by comparing its address with m_presets.
    if (node == nullptr || node->settings == nullptr)
        return *m_presets;
    return *node->settings;
}

YXMLItem* YPresetWindow::CurrentPreset()
{
    // The lock covers the lookup and not the use of the answer. The pointer holds until the tree
    // changes, so commands call this again after a dialog instead of keeping it.
    YTreeLocker lock(this, YERWLock::Read);
    const int32_t index = m_list->current;
    if (index < 0 || index >= m_list->GetCount())
        return nullptr;
    return reinterpret_cast<YXMLItem*>(m_list->GetItem(index)->data);
}

void YPresetWindow::ShowFolders(const YXMLItem* selected)
{
    m_list->DeleteAllItems();
    auto* root = new YPresetFolderNode();
    root->Fill(*m_presets);
    // The old nodes are being replaced, so the selection is carried over by its element. An
    // element for which no folder node is found leads to the root.
    YPresetFolderNode* node = selected != nullptr ? root->FindByTag(selected) : nullptr;
    {
        YTreeLocker lock(this, YERWLock::Write);
        m_root = root;
        m_tree->SetRoot(root);
    }
    SelectFolder(node != nullptr ? node : root);
    Actualise();
}

// False can also mean that SaveToFile read the file anew and replaced the tree. A caller must then
// not use any element pointer it took earlier.
bool YPresetWindow::Save()
{
    try
    {
        SaveToFile();
        return true;
    }
    catch (const YException& exception)
    {
        YEdit::ShowError(this, exception.GetMessage());
        return false;
    }
}

void YPresetWindow::SetCurrentIndex(const YXMLItem* preset)
{
    // The kind answers a reference to its index, which is written here. A preset not found in the
    // tree writes -1, which the constructor treats as no last preset.
    m_kind.currentPresetIndex(m_manager) = PresetPosition(*m_presets, preset);
}

void YPresetWindow::Ask(const char* question, std::function<void()> onYes)
{
    // The answer reaches only a window that is still there: the box is shown over it.
    YMessageDialogWindow::AskQuestion(
        YContent::FromText(YTranslate(YString::FromAnsi(question)), 24), this, true, YString(),
        [onYes = std::move(onYes)](bool yes)
        {
            if (yes)
                onYes();
        });
}

void YPresetWindow::AskFolderName(const char* prompt, const YString& offered,
                                  std::function<void(const YString& name)> named)
{
    // The dialog runs over this window: the name reaches only a window that is still there.
    YEditTextDialog::Execute(YContent::FromText(YTranslate(YString::FromAnsi(prompt)), 24),
                             offered, true, this, YString(), &YCharFilter::AllFilter::Instance,
                             false, std::move(named));
}

void YPresetWindow::OnLoad()
{
    YXMLItem* preset = CurrentPreset();
    if (preset == nullptr)
        return;
    // Taken before the kind's code runs, because loading may end this window. Afterwards the token
    // is asked before any member is used, both on success and after an exception.
    const YLivenessToken alive = GetLivenessToken();
    try
    {
        m_kind.loadPreset(m_manager, *preset, this);
    }
    catch (const YException& exception)
    {
        if (alive.IsAlive())
            YEdit::ShowError(this, exception.GetMessage());
        return;
    }
    // Also when the kind refused the preset: it is the one the user chose last.
    if (alive.IsAlive())
        SetCurrentIndex(preset);
}

void YPresetWindow::OnNewPreset()
{
    // Checked before the name is asked, so the user does not type one for nothing, and again in
    // the callback, when another folder may be selected.
    if (!FitsInFile(SelectedFolder(), 1))
        return;
    const YLivenessToken alive = GetLivenessToken();
    // Stored apart and taken into the tree once named, so that a cancelled name or a window
    // gone meanwhile leaves the tree as it was. The name may be asked over another window
    // of the kind's: the window's own token guards what follows.
    YStoreNewPreset(
        [this](YXMLItem& stored)
        { return m_kind.storePreset(m_manager, stored, m_list->GetCount(), this, false); },
        [this, alive](YXMLItem& stored)
        {
            // The token must be tested first: SelectedFolder already reads members of the window.
            if (!alive.IsAlive() || !FitsInFile(SelectedFolder(), 1))
                return;
            YXMLItem* preset = SelectedFolder().AddSubItem(stored.GetName());
            preset->Assign(stored);
            SaveStoredAndClose(preset);
        });
}

void YPresetWindow::OnReplace()
{
    // Only decides whether to ask. The preset to replace is looked up again after the answer.
    if (CurrentPreset() == nullptr)
        return;
    Ask("Are you sure you want to replace selected preset?",
        [this]
        {
            YXMLItem* preset = CurrentPreset();
            if (preset == nullptr)
                return;
            const YLivenessToken alive = GetLivenessToken();
            // A packed preset keeps its other attributes inside the packed data: unpacked
            // first, so that they stay.
            YXMLItem stored;
            try
            {
                YGetPresetContent(*preset, stored);
            }
            catch (const YException& exception)
            {
                YEdit::ShowError(this, exception.GetMessage());
                return;
            }
            // Must follow the unpacking, which brought back the attributes to keep. Until Assign
            // below, work goes on in the separate element, so a refused store leaves the preset in
            // the tree as it was.
            EmptySettings(stored);
            const bool done = m_kind.storePreset(m_manager, stored, m_list->current, this, true);
            if (!alive.IsAlive() || !done)
                return;
            // Storing may have run a dialog, during which the row or the whole list can have
            // changed, so the earlier pointer is not reused.
            preset = CurrentPreset();
            if (preset == nullptr)
                return;
            preset->Assign(stored);
            SaveStoredAndClose(preset);
        });
}

void YPresetWindow::OnDelete()
{
    if (CurrentPreset() == nullptr)
        return;
    Ask("Are you sure you want to delete selected preset?",
        [this]
        {
            YXMLItem* preset = CurrentPreset();
            if (preset == nullptr)
                return;
            // Actualise takes this number up again, so the next preset moves into the place.
            // Deleting B at row 1 of A, B, C leaves A, C with C current.
            const int32_t row = m_list->current;
            // No row may point at the element once it is gone.
            {
                YTreeLocker lock(this, YERWLock::Write);
                m_list->DeleteAllItems();
                YXMLItem::DeleteItem(preset);
                m_list->CreateItemList();
                m_list->current = row;
            }
            Actualise();
            // The result is not needed: a failure has been shown, and nothing after this uses an
            // element.
            Save();
        });
}

void YPresetWindow::OnNewFolder()
{
    // The folder and a preset in it.
    if (!FitsInFile(SelectedFolder(), 2))
        return;
    AskFolderName("Enter name of the new folder", YTranslate(YString("New folder ")),
                  [this](const YString& name)
                  {
                      // The folder chosen while the name was asked must take it too.
                      if (!FitsInFile(SelectedFolder(), 2))
                          return;
                      YXMLItem* folder = SelectedFolder().AddSubItem(YString("Directory"));
                      // A folder's name is in the attribute Name, while the rows of presets read
                      // name; the capital matters.
                      folder->SetAttribute("Name", name);
                      // Comes before Save because a save that finds the file changed replaces the
                      // tree, and the folder pointer would no longer be valid.
                      ShowFolders(folder);
                      Save();
                  });
}

void YPresetWindow::OnRenameFolder()
{
    YPresetFolderNode* node = m_tree->GetCurrentItem();
    if (node == nullptr || node == m_root || node->settings == nullptr)
        return;
    AskFolderName("Enter new name of the folder", node->name,
                  [this](const YString& name)
                  {
                      // The new name goes to the folder selected when the dialog is answered. If
                      // that is the top folder by then, nothing is renamed.
                      YXMLItem& folder = SelectedFolder();
                      if (&folder == m_presets.get())
                          return;
                      folder.SetAttribute("Name", name);
                      ShowFolders(&folder);
                      Save();
                  });
}

void YPresetWindow::OnDeleteFolder()
{
    YPresetFolderNode* node = m_tree->GetCurrentItem();
    // The top folder has nothing to be removed from.
    if (node == nullptr || node == m_root || node->settings == nullptr)
        return;
    Ask("Are you sure you want to delete selected folder including all presets and "
        "subfolders?",
        [this]
        {
            // The tree may have changed while the question was open.
            const YPresetFolderNode* selected = m_tree->GetCurrentItem();
            if (selected == nullptr || selected == m_root || selected->settings == nullptr)
                return;
            YXMLItem& folder = SelectedFolder();
            if (&folder == m_presets.get())
                return;
            // Taken before the folder is deleted; it exists because the top element was excluded
            // above.
            YXMLItem* parent = folder.GetParent();
            {
                // Neither the nodes nor the rows may be shown over the removed elements.
                YTreeLocker lock(this, YERWLock::Write);
                m_list->DeleteAllItems();
                // The nodes are released while their elements still exist. ShowFolders below takes
                // the same write lock again inside this one, so the code relies on one thread
                // being able to nest it.
                m_tree->ReleaseSubtree(m_tree->GetCurrentItem());
                YXMLItem::DeleteItem(&folder);
                ShowFolders(parent);
            }
            Save();
        });
}

void YPresetWindow::OnExport()
{
    FileNameAsker& asker = FileNames();
    if (asker)
        asker(*this, true, [this](const YString& path) { ExportTo(path); });
}

void YPresetWindow::ExportTo(const YString& path)
{
    try
    {
        // Writes the folder selected when the path arrives. The tree in memory does not change, so
        // no save follows.
        YWritePresetDirectory(SelectedFolder(), path);
    }
    catch (const YException& exception)
    {
        YEdit::ShowError(this, exception.GetMessage());
    }
}

void YPresetWindow::OnImport()
{
    FileNameAsker& asker = FileNames();
    if (asker)
        asker(*this, false, [this](const YString& path) { ImportFrom(path); });
}

void YPresetWindow::ImportFrom(const YString& path)
{
    // Freed whole when the command ends, whatever happens.
    auto document = std::make_shared<YXMLItem>();
    try
    {
        // Read and checked before the question, so that a file that cannot be read or does not fit
        // ends with an error and the user is not asked.
        YReadPresetDirectory(path, *document);
        YCheckImportFits(*m_presets, SelectedFolder(), *document);
    }
    catch (const YException& exception)
    {
        YEdit::ShowError(this, exception.GetMessage());
        return;
    }
    // A std::function needs a callable that can be copied, hence the shared pointer to the
    // document. The callback's share keeps it alive until the answer, even after this method has
    // returned.
    Ask("This function will replace remove all presets in selected directory and replace "
        "them with presets loaded from the file. Are you sure you want to continue?",
        [this, document]
        {
            {
                YTreeLocker lock(this, YERWLock::Write);
                YXMLItem& folder = SelectedFolder();
                // The folder chosen while the question was open must take the import too.
                try
                {
                    YCheckImportFits(*m_presets, folder, *document);
                }
                catch (const YException& exception)
                {
                    YEdit::ShowError(this, exception.GetMessage());
                    return;
                }
                // Rows first, then nodes, then the elements they point to. The folder element
                // itself stays and only its content is exchanged.
                m_list->DeleteAllItems();
                m_tree->ReleaseSubtree(m_tree->GetCurrentItem());
                YReplaceFolderContent(folder, *document);
                YCompressPresets(*m_presets);
                // Given the top element, this selects the root after an import and not the folder
                // that was filled.
                ShowFolders(m_presets.get());
            }
            Save();
        });
}

bool YPresetWindow::FitsInFile(const YXMLItem& folder, uint32_t levels)
{
    try
    {
        // Adding a preset asks for 1 level and adding a folder for 2. Where just one more level
        // fits, a preset is accepted and a new subfolder is refused.
        YCheckPresetNesting(folder, levels);
        return true;
    }
    catch (const YException& exception)
    {
        YEdit::ShowError(this, exception.GetMessage());
        return false;
    }
}

void YPresetWindow::SaveStoredAndClose(const YXMLItem* preset)
{
    YCompressPresets(*m_presets);
    Actualise();
    // After a failed save the preset may belong to a tree that no longer exists, so neither the
    // index nor the window is touched.
    if (!Save())
        return;
    // Set after the save, so the kind's index does not move to a preset the file lacks. Closing
    // comes last because the members are needed until then.
    SetCurrentIndex(preset);
    Close(2);
}
