/*
 * Fills a list from one folder of the file system and answers questions about names, paths and the
 * current entry. Fill stores the folder and the filter, empties the list, lets FillFrom add and
 * sort the entries, and then refreshes the control. The filter decides both which files appear and
 * whether their extension is shown, so an item carries the real name for lookups and paths beside
 * the display text for drawing and sorting.
 */
#include "gui/lists/YFileListBox.h"

#include "gui/xml/YXmlLoader.h"

#include <algorithm>
#include <memory>

#include "foundation/YSort.h"
#include "gui/YStyle.h"
#include "gui/xml/YXmlLoader.h"
#include "services/YFileFilter.h"
#include "services/YFileFinder.h"

template class YListBoxT<YList<YFileListBoxItem, 2>>;

YContent YFileListBoxItem::GetContent() const
{
    YContent content = YListBoxSupport::MakeTextContent(displayText);
    YContentData& data = content.MakePrivate();
    data.alignment = 1; // left, centred
    // An icon without width or height counts as none, so a folder still falls back to the standard
    // picture.
    if (icon != nullptr && icon->GetWidth() != 0 && icon->GetHeight() != 0)
        data.SetBitmap(icon);
    else if (IsFolder())
        data.SetStdIcon(YStdIconDirectory);
    return content;
}

int YCompareFileItems(const YFileListBoxItem* a, const YFileListBoxItem* b)
{
    // Just the Folder bit is passed as the group, so other bits of kind cannot split the order.
    return YCompareByGroupAndName(
        a->kind & YFileListBoxItem::Folder, a->displayText, b->kind & YFileListBoxItem::Folder,
        b->displayText,
        [](const YString& x, const YString& y)
        { return YStringConversion::CompareNoCase(x, 0, y, 0, YCompareWhole); });
}

YFileListBox::YFileListBox(YControl* parent, const YString& name, bool showFolders,
                           bool systemIcons)
    : YListBoxT(parent, name), showFolders(showFolders), systemIcons(systemIcons)
{
    CreateItemList();
    SetFlag(OwnsItems, true);
    if (!systemIcons)
        return;
    bool changed = false;
    {
        // The height is raised, not replaced: 16 becomes 18 and 24 stays. A height of 0, which
        // means measured rows, also becomes 18 and so turns the list to fixed rows.
        YTreeLocker lock(this, YERWLock::Write);
        changed = itemHeight < IconRowHeight;
        itemHeight = std::max(itemHeight, IconRowHeight);
    }
    if (changed && GetWindow() != nullptr)
        Actualise();
}

YFileListBox* YFileListBox::Create(YControl* parent, YXMLItem& element, bool addToLayout)
{
    // The smart pointer deletes the list again if loading or placing it throws.
    auto list = std::make_unique<YFileListBox>(parent, YString(), false, true);
    list->LoadFromXml(element);
    if (addToLayout)
        YControl::YXmlLoader::Place(parent, list.get(), element);
    return list.release();
}

bool YFileListBox::HidesExtension() const noexcept
{
    if (fileTypes == nullptr)
        return false;
    // Counted over all types together: two types with one extension apiece give 2, and the
    // extensions stay visible.
    int64_t extensions = 0;
    for (const YFileFilter* type : *fileTypes)
        extensions += type->extensions.Count();
    return extensions == 1;
}

YString YFileListBox::GetDisplayName(const YFileListBoxItem& item) const
{
    if (!item.IsFolder() && HidesExtension())
        return YFile::GetNameWithoutExtension(item.name);
    return item.name;
}

void YFileListBox::Fill(const YString& path, const YFileTypeList* types)
{
    {
        YTreeLocker lock(this, YERWLock::Write);
        folder = path;
        // Stored before FillFrom runs, because HidesExtension reads it there. The pointer is kept
        // after the call, so the type list must outlive its use here.
        fileTypes = types;
        // DeleteItemsNow walks the list without a null check, so the list has to exist first.
        CreateItemList();
        DeleteItemsNow();
        try
        {
            FillFrom(path, types);
        }
        catch (...)
        {
            // Entries added before the failure are dropped, so the list does not show half a
            // folder; the error then goes on to the caller.
            DeleteItemsNow();
            Actualise();
            throw;
        }
    }
    Actualise();
}

void YFileListBox::FillFrom(const YString& path, const YFileTypeList* types)
{
    {
        const bool hide = HidesExtension();
        YFileFinder finder;
        finder.Begin(path, showFolders, true, types);
        YFileFinder::Entry entry;
        while (finder.Next(entry))
        {
            if (!entry.exactName)
                continue;
            const YString shown =
                !entry.folder && hide ? YFile::GetNameWithoutExtension(entry.name) : entry.name;
            auto item = std::make_unique<YFileListBoxItem>(entry.name, shown, entry.folder);
            // The item is released after Add has returned, so a throwing Add does not leak it.
            items->Add(item.get());
            item.release();
        }
        items->QuickSort(0, items->Count() - 1, YCompareFileItems);
    }
}

int32_t YFileListBox::FindName(const YString& name, bool emptyMatches) const
{
    YTreeLocker lock(this, YERWLock::Read);
    if (name.IsEmpty() && !emptyMatches)
        return -1;
    // The exact pass has to finish before the loose one starts: with "A.txt" before "a.txt",
    // looking up "a.txt" must give the second item.
    for (int32_t i = 0; i < GetCount(); ++i)
    {
        if (GetItem(i)->name == name)
            return i;
    }
    for (int32_t i = 0; i < GetCount(); ++i)
    {
        if (YStringConversion::CompareNoCase(GetItem(i)->name, 0, name, 0, YCompareWhole) == 0)
            return i;
    }
    return -1;
}

int32_t YFileListBox::FindByName(const YString& name) const
{
    return FindName(name, false);
}

int32_t YFileListBox::IndexOfName(const YString& name) const
{
    return FindName(name, true);
}

void YFileListBox::SortByKindAndText()
{
    if (items != nullptr)
        items->BubbleSort(YCompareFileItems);
}

int32_t YFileListBox::NeededColumnWidth() const
{
    YTreeLocker lock(this, YERWLock::Read);
    YStyle* style = ListStyle();
    int32_t widest = 0;
    for (int32_t i = 0; i < GetCount(); ++i)
        widest =
            std::max(widest, YListBoxSupport::MeasureContentWidth(GetItem(i)->GetContent(), style) +
                                 ItemChromeWidth(i));
    return widest;
}

YString YFileListBox::GetDirectory() const
{
    YTreeLocker lock(this, YERWLock::Read);
    return folder;
}

YString YFileListBox::GetFirstItemName() const
{
    YTreeLocker lock(this, YERWLock::Read);
    for (int32_t i = 0; i < GetCount(); ++i)
    {
        if (!GetItem(i)->name.IsEmpty())
            return GetItem(i)->name;
    }
    return YString();
}

YString YFileListBox::GetSelectedName() const
{
    YTreeLocker lock(this, YERWLock::Read);
    // This is the shown text, which may lack the extension; use GetSelectedFileName for the name
    // on disk.
    return IsValidIndex(current) ? GetItem(current)->displayText : YString();
}

YString YFileListBox::GetSelectedFileName() const
{
    YTreeLocker lock(this, YERWLock::Read);
    if (!IsValidIndex(current) || GetItem(current)->IsFolder())
        return YString();
    return GetItem(current)->name;
}

YString YFileListBox::GetSelectedFilePath() const
{
    // Held across both reads, so that the name and the folder come from the same Fill.
    YTreeLocker lock(this, YERWLock::Read);
    const YString name = GetSelectedFileName();
    return name.IsEmpty() ? YString() : YFile::CombinePath(folder, name);
}

YString YFileListBox::GetRenameText(const YFileListBoxItem& item) const
{
    return GetDisplayName(item);
}
