/*
 * Keeps a file list in step with the folder chosen in a directory tree. Refresh is the one place
 * that fills the list. The tree's selection handler, SetPath, SetFileTypes and RestoreState all go
 * through it, and it reads the folder from the tree and the filter from the borrowed m_types.
 * Changes in either child are passed on with PostChange, while clicks on files leave as the
 * selector's own events with the selector as sender.
 */
#include "gui/files/YFileSelector.h"

#include <exception>
#include <memory>

#include "foundation/YDebugLog.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YTranslate.h"
#include "gui/controls/YSplitter.h"
#include "gui/files/YDirectoryTreeControl.h"
#include "gui/help/YHelpTexts.h"
#include "gui/lists/YFileListBox.h"
#include "gui/xml/YXmlLoader.h"
#include "services/YFile.h"

namespace
{
// Sums over all types, so two types of one extension each give 2. Null types give 0 rather than 1,
// so a list of every file keeps its icons in the constructor's test for exactly one extension.
int64_t ExtensionCount(const YFileTypeList* types)
{
    int64_t count = 0;
    if (types != nullptr)
    {
        for (const YFileFilter* type : *types)
            count += type->extensions.Count();
    }
    return count;
}
} // namespace

YFileSelector::YFileSelector(YControl* parent, const YString& name, const YString& rootPath,
                             const YFileTypeList* types, uint16_t flags)
    : YPanel(parent, name, false), m_types(types)
{
    YControl* holder = this;
    if ((flags & NoTree) == 0)
    {
        m_splitter = new YSplitter(this, "splitter", false);
        m_splitter->SetDimensions(YSize{2, 1});
        m_splitter->SetUseParentHelp(true);
        SetClientControl(m_splitter);
        holder = m_splitter;
    }

    // The tree is made even with NoTree, then as a direct child of the panel, because Refresh,
    // SetPath and GetDirectory take the current folder from it.
    m_tree = new YDirectoryTreeControl(holder, "DirectoryTree", rootPath, false,
                                       (flags & TreeIcons) != 0);
    if ((flags & Captions) != 0)
        m_tree->SetCaption(YTranslate("Directory tree"), 1);
    // The list is refilled before anyone hears of the new folder.
    m_tree->OnSelectionChange.AddHandler(this, &YFileSelector::OnTreeSelectionChanged);
    m_tree->SetUseParentHelp(true);
    m_tree->minVisibleRows = 4;
    if ((flags & FolderButtons) != 0)
        m_tree->AddButtons(nullptr, false);
    m_tree->OnSelectionChange.ForwardTo(DirectoryChanged);
    m_tree->OnSelectionChange.AddHandler(this, &YFileSelector::OnTreeChange);

    // StandardFlags is 0x76 and so contains both 0x20 and 0x40: a selector made with it shows list
    // icons unless its types add up to exactly one extension.
    bool listIcons = (flags & ListIcons) != 0;
    if (listIcons && (flags & NoIconsForOneExtension) != 0 && ExtensionCount(types) == 1)
        listIcons = false;
    m_list = new YFileListBox(holder, "FileList", false, listIcons);
    if ((flags & Captions) != 0)
        m_list->SetCaption(YTranslate("Available files"), 1);
    m_list->SetUseParentHelp(true);
    m_list->minVisibleRows = 4;
    m_list->onDoubleClick.AddHandler(this, &YFileSelector::OnListDoubleClick);
    if ((flags & FileButtons) != 0)
        m_list->AddButtons(nullptr, false);
    m_list->OnSelectionChange.AddHandler(this, &YFileSelector::OnListSelectionChanged);
    m_list->onClick.AddHandler(this, &YFileSelector::OnListClick);

    if ((flags & NoTree) != 0)
    {
        m_tree->SetVisible(false);
        SetClientControl(m_list);
    }
    else
    {
        m_splitter->SetControl(0, 0, m_tree);
        m_splitter->SetControl(1, 0, m_list);
    }

    try
    {
        // This has to come before the Refresh below, so that a folder made just now can already be
        // listed. An empty root stands for the computer, where there is nothing to create.
        if (!rootPath.IsEmpty())
            YFile::CreatePath(rootPath);
    }
    catch (const YException&)
    {
        // A root that cannot be made shows as an empty tree.
    }
    catch (const std::exception& e)
    {
        YDebugLogSystemException(
            e.what(),
            YString::ConcatLiteral("YFileSelector::YFileSelector create root path ", rootPath));
    }
    // The list is disabled from the start when the root cannot be listed.
    Refresh(YString());
}

YFileSelector::~YFileSelector() = default;

YFileSelector* YFileSelector::Create(YControl* parent, YXMLItem& element, bool addToLayout)
{
    // The unique_ptr deletes the new selector if reading its settings or placing it throws. It
    // lets go only once both have succeeded.
    auto selector =
        std::make_unique<YFileSelector>(parent, YString(), YString(), nullptr, StandardFlags);
    selector->LoadFromXml(element);
    if (addToLayout)
        YControl::YXmlLoader::Place(parent, selector.get(), element);
    return selector.release();
}

void YFileSelector::Refresh(const YString& fileName)
{
    // SetPath, SetFileTypes and RestoreState call this while they hold the same write lock, so the
    // lock is taken nested here.
    YTreeLocker lock(this, YERWLock::Write);
    const YString folder = m_tree->GetCurrentPath();
    bool usable = YFile::IsAccessibleDirectory(folder);
    if (usable)
    {
        m_list->Enable(true);
        try
        {
            m_list->Fill(folder, m_types);
        }
        catch (const YException&)
        {
            // Gone or closed since the check: shown as a folder that cannot be listed.
            usable = false;
        }
    }
    // A failed check and a Fill that threw both end here, so files of an earlier folder do not
    // stay on show. The early return also skips the selection, as there is nothing to select.
    if (!usable)
    {
        m_list->Enable(false);
        m_list->DeleteAllItems();
        return;
    }
    if (!fileName.IsEmpty())
        SelectFile(fileName);
}

void YFileSelector::SelectFile(const YString& name)
{
    YTreeLocker lock(this, YERWLock::Write);
    // A name that is not in the list leaves the current item and the marks as they were.
    const int32_t index = m_list->FindByName(name);
    if (index < 0)
        return;
    if (!m_list->HasFlag(YFileListBox::MultiSelect))
    {
        m_list->SetCurrentIndex(index, false);
        return;
    }
    // With multiple selection the current item and the marks are separate. All marks are removed
    // first, otherwise files marked earlier would stay selected beside the new one.
    m_list->SetCurrentIndex(index, false);
    for (int32_t i = 0; i < m_list->GetItems()->Count(); ++i)
        m_list->SetItemSelected(i, false, false);
    m_list->SetItemSelected(index, true, false);
}

void YFileSelector::SetPath(const YString& path, const YString& fileName)
{
    YTreeLocker lock(this, YERWLock::Write);
    // The tree is told to post no event, so OnTreeSelectionChanged does not run and the list has
    // to be refilled by the explicit Refresh.
    m_tree->SelectPath(path, false);
    Refresh(fileName);
}

void YFileSelector::SetFileTypes(const YFileTypeList* types)
{
    YTreeLocker lock(this, YERWLock::Write);
    // Read before the refill, which replaces the items. If the new types filter this file out,
    // SelectFile does not find it and nothing is selected by name.
    const YString selected = m_list->GetSelectedFileName();
    m_types = types;
    Refresh(selected);
}

void YFileSelector::RestoreState(YXMLItem& element)
{
    YTreeLocker lock(this, YERWLock::Write);
    // The list's remembered file exists only after the list holds the tree's folder.
    const bool listSaves = m_list->Flags().EnableSaveState();
    // The base class restores from the same element twice. The first pass leaves the list out and
    // sets the tree's folder, Refresh then loads that folder's files, and the second pass leaves
    // the tree out and can find the list's remembered file. Each flag gets its earlier value back,
    // so a child that was not saving its state before does not start to.
    m_list->Flags().SetEnableSaveState(false);
    YControl::RestoreState(element);
    m_list->Flags().SetEnableSaveState(listSaves);
    Refresh(YString());
    const bool treeSaves = m_tree->Flags().EnableSaveState();
    m_tree->Flags().SetEnableSaveState(false);
    YControl::RestoreState(element);
    m_tree->Flags().SetEnableSaveState(treeSaves);
}

void YFileSelector::GetHelpInfo(YXMLItem& description)
{
    YDescribeControl(*this, description, YHelpType::FileSelector);
}

YString YFileSelector::GetDirectory() const
{
    if (m_tree->GetRootPath().IsEmpty())
        return m_tree->GetCurrentPath();
    return m_tree->GetCurrentRelativePath();
}

YString YFileSelector::GetRootPath() const
{
    return m_tree->GetRootPath();
}

YString YFileSelector::GetSelectedFile() const
{
    return m_list->GetSelectedFilePath();
}

void YFileSelector::OnTreeSelectionChanged(const YOnNotifyParams&)
{
    Refresh(YString());
}

void YFileSelector::OnTreeChange(const YOnNotifyParams&)
{
    PostChange();
}

void YFileSelector::OnListSelectionChanged(const YOnNotifyParams&)
{
    PostChange();
}

void YFileSelector::OnListClick(const YOnClickParams&)
{
    Post(FileClicked);
}

void YFileSelector::OnListDoubleClick(const YOnClickParams&)
{
    const auto* items = m_list->GetItems();
    const int32_t index = m_list->current;
    // The current index can be out of range when the double click hits no item. Folder rows are
    // left out below, so a listener to FileDoubleClicked can take the current item as a file.
    if (items == nullptr || index < 0 || index >= items->Count())
        return;
    if (!(*items)[index]->IsFolder())
        Post(FileDoubleClicked);
}

void YFileSelector::Post(YEvent<YOnNotifyParams, YHandlerNoAdditionals>& event)
{
    YOnNotifyParams params;
    params.sender = this;
    event.Post(&YEventProcessor::GetGlobal(), params);
}
