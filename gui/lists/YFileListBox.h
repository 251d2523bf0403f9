#pragma once

#include <cstdint>

#include "foundation/YContent.h"
#include "foundation/YList.h"
#include "foundation/YString.h"
#include "gui/lists/YListBoxItem.h"
#include "gui/lists/YListBoxT.h"
#include "services/YFile.h"

class YLayoutBottom;

// One entry of a folder in a file list.
class YFileListBoxItem
{
public:
    // Bit of kind.
    static constexpr uint32_t Folder = 1;

    YFileListBoxItem() = default;
    YFileListBoxItem(const YString& name, const YString& displayText, bool folder)
        : name(name), displayText(displayText), kind(folder ? Folder : 0)
    {
    }
    YFileListBoxItem(const YFileListBoxItem&) = delete;
    YFileListBoxItem& operator=(const YFileListBoxItem&) = delete;

    bool IsFolder() const noexcept { return (kind & Folder) != 0; }
    YString GetName() const { return name; }
    // The file name; empty for an item without one.
    YString GetFirstColumnText() const { return name; }
    // The display text on one line, left and centred; the item's icon when it has
    // one, else a folder shows the standard "directory" icon.
    YContent GetContent() const;

    uint8_t flags = YListItemFlags::Enabled | YListItemFlags::HasCheckBox;
    YString name;
    YString displayText;
    uint32_t kind = 0;
    // The entry's own icon, kept by whoever made it; the system gives none here.
    const YContentBitmap* icon = nullptr;
};

template <> struct YListItemTraits<YFileListBoxItem> : YListItemOwnFlags<YFileListBoxItem>
{
    // Names on disk may differ only in case.
    static constexpr bool ExactTextsFirst = true;

    static YContent GetContent(const YFileListBoxItem& item) { return item.GetContent(); }
    static YString GetText(const YFileListBoxItem& item) { return item.name; }
    static void Delete(YFileListBoxItem* item) noexcept { delete item; }
};

// Files before folders, each group by display text ignoring case and accents.
int YCompareFileItems(const YFileListBoxItem* a, const YFileListBoxItem* b);

extern template class YListBoxT<YList<YFileListBoxItem, 2>>;

// The folders and files of one folder, filled from the file system.
class YFileListBox : public YListBoxT<YList<YFileListBoxItem, 2>>
{
public:
    // The row height with system icons is at least this.
    static constexpr int32_t IconRowHeight = 18;

    YFileListBox(YControl* parent, const YString& name, bool showFolders, bool systemIcons);

    // The list an XML window description makes: no name, no folders, system
    // icons, then the description's settings; with addToLayout the parent's last
    // layout places it with its settings from the same element.
    static YFileListBox* Create(YControl* parent, YXMLItem& element, bool addToLayout);

    // Replaces the items by the entries of the folder: the sub-folders when the
    // list shows folders, the files that pass the types (all without types). A
    // name that is not UTF-8 is left out, since no path built from its text names
    // the entry. Sorted by YCompareFileItems; the current index stays, held to the
    // new count. Throws when the folder cannot be listed, the list then empty.
    void Fill(const YString& folder, const YFileTypeList* types);

    // Whether the types hold exactly one extension in all: files then show their
    // names without it.
    bool HidesExtension() const noexcept;
    YString GetDisplayName(const YFileListBoxItem& item) const;

    // The first item of the name: an exact match first, else one ignoring case and
    // accents; -1 when none or the name is empty.
    int32_t FindByName(const YString& name) const;
    // As FindByName, with the empty name compared like any other.
    int32_t IndexOfName(const YString& name) const;
    // Sorts stably by YCompareFileItems (after a rename).
    void SortByKindAndText();
    // A name cut at a column's edge reads as another name: the widest item decides.
    int32_t NeededColumnWidth() const override;

    YString GetDirectory() const;
    // The first non-empty file name; empty when there is none.
    YString GetFirstItemName() const;
    // The current item's display text; empty without items.
    YString GetSelectedName() const;
    // The current item's file name when it is a file; else empty.
    YString GetSelectedFileName() const;
    // The folder joined with GetSelectedFileName; empty when that is.
    YString GetSelectedFilePath() const;
    // The text a rename starts from: the name, without its extension for a file
    // when the list hides it.
    YString GetRenameText(const YFileListBoxItem& item) const;

    // The row of file buttons (rename, delete) in the given layout or a new bottom row.
    void AddButtons(YLayoutBottom* layout, bool small);
    // The file commands on the current item: each asks first and returns at once; the
    // answer acts while that file is still current, shows a failure over
    // the list and does nothing without a current file. A new name is one name in
    // the list's folder.
    void OnRenameFile(const YOnClickParams& params);
    void OnDeleteFile(const YOnClickParams& params);

    YString folder;
    bool showFolders = false;
    bool systemIcons = false;
    // Not owned; none lists every file.
    const YFileTypeList* fileTypes = nullptr;

private:
    // The item took the name on the disk: shown, sorted and current under it.
    void Renamed(int32_t index, const YString& name);
    // The answered ends of the file commands.
    void DeleteFileAt(int32_t index, const YString& path);
    void RenameFileAt(int32_t index, const YString& oldPath, const YString& typed);
    void FillFrom(const YString& path, const YFileTypeList* types);
    int32_t FindName(const YString& name, bool emptyMatches) const;
};
