// The folder commands of the directory tree and the file commands of the file list: the
// button rows of a file selector and what their buttons do on the disk.

#include <functional>
#include <initializer_list>
#include <utility>

#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YStringList.h"
#include "foundation/YTranslate.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/dialogs/YEditTextDialog.h"
#include "gui/files/YDirectoryTreeControl.h"
#include "gui/files/YFileCommandDialogs.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/lists/YFileListBox.h"
#include "gui/menus/YMenu.h"
#include "services/YFile.h"
#include "services/YFileFilter.h"

namespace
{
// The standard icon of a drive entry.
constexpr int32_t DriveIcon = 26;

// Describes one button of a row: control name, untranslated caption, click handler and a number
// that travels with the button. The template parameter lets the tree and the file list share
// AddRow while each names its own member functions as handlers.
template <class Target> struct ButtonSpec
{
    const char* name;
    const char* caption;
    void (Target::*handler)(const YOnClickParams&);
    // Stored as property 0 of the button. Zero means there is nothing to store, so a button that
    // needs a value must use another number, as Root does with -1.
    int64_t place;
};

// Adds the buttons to the given layout in list order. A null layout makes it start a new bottom
// layout of the owner, which is how the tree gets its second row. The layout used is returned in
// both cases.
template <class Target>
YLayoutBottom* AddRow(Target* owner, YLayoutBottom* layout, bool small,
                      std::initializer_list<ButtonSpec<Target>> buttons)
{
    if (layout == nullptr)
        layout = new YLayoutBottom(owner);
    for (const ButtonSpec<Target>& spec : buttons)
    {
        auto* button =
            new YButton(owner, YString::FromAnsi(spec.name),
                        YContent::FromText(YTranslate(YString::FromAnsi(spec.caption)), 24));
        // Keeps the Tab key from stopping at the buttons.
        button->Flags().SetTabStop(false);
        button->SetControlType(small ? 1 : 6);
        if (spec.place != 0)
            button->SetProperty(0, spec.place);
        button->onClick.AddHandler(owner, spec.handler);
        layout->AddControl(button);
    }
    return layout;
}

YString Translated(const char* text)
{
    return YTranslate(YString::FromAnsi(text));
}

// The message is translated while it still holds its {0}, and the name goes in afterwards, so the
// lookup key does not depend on the name.
YString WithName(const char* message, const YString& name)
{
    return YFormat(Translated(message)).Arg(name).ToString();
}

// A typed name without the blanks and control characters around it.
YString CleanName(YString text)
{
    text.Trim();
    return text;
}

void StandardEnterText(YControl* owner, const YString& message, const YString& text,
                       std::function<void(const YString& entered)> entered)
{
    YEditTextDialog::Execute(YContent::FromText(message, 24), text, true, owner, YString(), nullptr,
                             false, std::move(entered));
}

// No is the default: every question here is about a loss on the disk.
void StandardConfirm(YControl* owner, const YString& question, std::function<void()> yes)
{
    YMessageDialogWindow::AskQuestion(YContent::FromText(question, 24), owner, false, YString(),
                                      [yes = std::move(yes)](bool answered)
                                      {
                                          if (answered)
                                              yes();
                                      });
}

void StandardShowError(YControl* owner, const YString& message)
{
    YMessageDialogWindow::ShowError(YContent::FromText(message, 24), owner, YString());
}

void StandardShowMessage(YControl* owner, const YString& message)
{
    YMessageDialogWindow::ShowMessage(YContent::FromText(message, 24), owner, YString());
}

// One mutable table shared by all owners. Current() returns a reference to it, so an entry
// replaced there is used from the next question or message on.
YFileCommandDialogs s_dialogs{&StandardEnterText, &StandardConfirm, &StandardShowError,
                              &StandardShowMessage};

// Calls through the table and not StandardEnterText itself, so a replaced entry is honoured.
// Confirm and ShowFailure do the same.
void EnterText(YControl* owner, const YString& message, const YString& text,
               std::function<void(const YString& entered)> entered)
{
    s_dialogs.enterText(owner, message, text, std::move(entered));
}

void Confirm(YControl* owner, const YString& question, std::function<void()> yes)
{
    s_dialogs.confirm(owner, question, std::move(yes));
}

void ShowFailure(YControl* owner, const YString& message)
{
    s_dialogs.showError(owner, message);
}

// Names below the current folder, one level per "/": none of them may be empty, "."
// or "..", or the path would lead elsewhere.
bool StaysBelow(const YString& name)
{
    // Catches a name such as "/a" before the split, so this rule does not depend on how Split
    // treats an empty first part.
    if (name.FindChar(u'/', 0) == 0)
        return false;
    YStringList parts;
    name.Split(u'/', parts);
    if (parts.Count() == 0)
        return false;
    for (const YString& part : parts)
    {
        if (!YFile::IsSafeFileName(part))
            return false;
    }
    // A trailing slash is refused here. In "a/b/" the last slash is at 3 and the length is 4, so 3
    // equals 4 - 1 and the result is false; in "a/b" it is at 1, not 2, and the name passes.
    return name.FindLastChar(u'/', name.Length() - 1) != name.Length() - 1;
}

// Throws the rename failure for a new name that is not one name in the same folder.
void CheckRenameTarget(const YString& oldPath, const YString& newPath, const YString& name)
{
    // Callers run this inside their try block and before the disk is touched, so a bad name ends
    // in the same error box as a failed rename. Unlike StaysBelow, it takes no name with several
    // levels.
    if (!YFile::IsSafeFileName(name))
    {
        throw YException(YFormat(Translated("Could not rename file \"{0}\" to \"{1}\"."))
                             .Arg(oldPath)
                             .Arg(newPath)
                             .ToString());
    }
}
} // namespace

YFileCommandDialogs& YFileCommandDialogs::Current() noexcept
{
    return s_dialogs;
}

void YFileCommandDialogs::Reset() noexcept
{
    s_dialogs = YFileCommandDialogs{&StandardEnterText, &StandardConfirm, &StandardShowError,
                                    &StandardShowMessage};
}

// --- The directory tree

void YDirectoryTreeControl::AddButtons(YLayoutBottom* layout, bool small)
{
    using Spec = ButtonSpec<YDirectoryTreeControl>;
    AddRow<YDirectoryTreeControl>(
        this, layout, small,
        {Spec{"create", "Create", &YDirectoryTreeControl::OnCreateDirectory, 0},
         Spec{"rename", "Rename", &YDirectoryTreeControl::OnRenameDirectory, 0},
         Spec{"delete", "Delete", &YDirectoryTreeControl::OnDeleteDirectory, 0}});
    // A tree with a root path is confined to that folder, so the row of places outside it is left
    // out.
    if (!GetRootPath().IsEmpty())
        return;
    // Four buttons share OnPlaceButton and differ in the stored place. Drives has a handler of its
    // own and stores none.
    AddRow<YDirectoryTreeControl>(
        this, nullptr, small,
        {Spec{"0", "Root", &YDirectoryTreeControl::OnPlaceButton, -1},
         Spec{"1", "Documents", &YDirectoryTreeControl::OnPlaceButton, YFile::UserDocuments},
         Spec{"2", "Home", &YDirectoryTreeControl::OnPlaceButton, YFile::User},
         Spec{"3", "Desktop", &YDirectoryTreeControl::OnPlaceButton, YFile::UserDesktop},
         Spec{"Drives", "Drives", &YDirectoryTreeControl::OnDrives, 0}});
}

void YDirectoryTreeControl::OnCreateDirectory(const YOnClickParams&)
{
    // The computer's own row is no folder: a name there would be relative to the
    // host's working folder.
    if (current == nullptr || GetCurrentPath().IsEmpty())
        return;
    // No node is captured, unlike in rename and delete: the new folder goes below whatever is
    // current when the name arrives.
    EnterText(this, Translated("Enter new directory name"), YString(),
              [this](const YString& typed) { CreateDirectoryNamed(typed); });
}

// An empty name is not an error here. The path is then the current folder itself, and the call
// ends up reading that folder again. A name may have several levels: "a/b" typed at "/data" asks
// for "/data/a/b".
void YDirectoryTreeControl::CreateDirectoryNamed(const YString& typed)
{
    const YString name = CleanName(typed);
    if (!name.IsEmpty() && !StaysBelow(name))
    {
        ShowFailure(this, WithName("Could not create path \"{0}\".", name));
        return;
    }
    YString newPath;
    // Carries the error text out of the locked scope, so that the error box is opened after the
    // write lock is released. The other commands follow the same pattern.
    YString failure;
    {
        YTreeLocker lock(this, YERWLock::Write);
        // The tree may have changed while the name was asked.
        Node* node = current;
        const YString folder = GetItemPath(node);
        if (node == nullptr || folder.IsEmpty())
            return;
        newPath = name.IsEmpty() ? folder : YFile::CombinePath(folder, name);
        try
        {
            YFile::CreatePath(newPath);
        }
        catch (const YException& e)
        {
            failure = e.GetMessage();
        }
        // The folder is read again when it is shown: the pointers into its old
        // children move to it first.
        for (Node* child : node->children)
            ReleaseSubtree(child);
        node->DeleteChildren();
        // Marks the node as not read, keeping its other state bits. This also runs after a failed
        // CreatePath, because the catch block falls through, so the tree does not go on showing a
        // stale list of children.
        node->state = static_cast<uint8_t>(
            node->state & ~(Node::ChildrenLoaded | Node::EmptinessKnown | Node::Empty));
    }
    if (!failure.IsEmpty())
        ShowFailure(this, failure);
    // SelectPath is given a path relative to the root, while newPath was built from the full
    // folder path, hence the conversion.
    SelectPath(YFile::GetRelativePath(newPath, GetRootPath()), true);
    Actualise();
}

namespace
{
// The root and the computer's root entries ("/", the home folder, media) are never
// renamed or deleted from here.
bool IsProtectedNode(const YDirectoryTreeDynamic* node, const YDirectoryTreeDynamic* root)
{
    // When the root path is empty, the root's direct children are protected as well. With a root
    // of "/data", the folder "/data/a" can be renamed or deleted, and only the root itself is
    // protected.
    if (node == nullptr || node == root || node->parent == nullptr)
        return true;
    return node->parent == root && root->fullPath.IsEmpty();
}
} // namespace

void YDirectoryTreeControl::OnRenameDirectory(const YOnClickParams&)
{
    Node* node = current;
    if (IsProtectedNode(node, root))
        return;
    // The node pointer is captured as an identity. RenameDirectoryTo compares it with current and
    // never follows it, since the node may have been freed before the answer comes.
    EnterText(this, WithName("Rename directory \"{0}\" to", node->name), node->name,
              [this, node](const YString& typed) { RenameDirectoryTo(node, typed); });
}

void YDirectoryTreeControl::RenameDirectoryTo(const Node* node, const YString& typed)
{
    const YString name = CleanName(typed);
    if (name.IsEmpty())
        return;
    YString failure;
    {
        YTreeLocker lock(this, YERWLock::Write);
        // The node asked about may be gone: only the current one is touched.
        if (current != node)
            return;
        const YString oldPath = GetItemPath(current);
        // Only the last part changes: "/data/old" with the name "new" becomes "/data/new".
        const YString newPath = YFile::CombinePath(YFile::GetDirectory(oldPath), name);
        try
        {
            // The check comes first, then the disk, then the node. If either of the first two
            // throws, the node keeps its old name and still agrees with the disk.
            CheckRenameTarget(oldPath, newPath, name);
            YFile::Rename(oldPath, newPath);
            current->name = name;
            InvalidateItem(current);
        }
        catch (const YException& e)
        {
            failure = e.GetMessage();
        }
    }
    if (!failure.IsEmpty())
        ShowFailure(this, failure);
}

void YDirectoryTreeControl::OnDeleteDirectory(const YOnClickParams&)
{
    Node* node = current;
    if (IsProtectedNode(node, root))
        return;
    Confirm(this,
            WithName("Are you sure you want to delete directory \"{0}\" and all subdirectories?",
                     node->name),
            [this, node] { DeleteDirectory(node); });
}

void YDirectoryTreeControl::DeleteDirectory(const Node* node)
{
    YString failure;
    {
        YTreeLocker lock(this, YERWLock::Write);
        // Both conditions are tested again under the lock, because the selection or the tree may
        // have changed between the question and the Yes.
        if (current != node || IsProtectedNode(current, root))
            return;
        try
        {
            // Deletes by walking the folder with DeleteItem as the callback. An exception skips
            // RemoveItem, so the node stays in the tree even if part of the content is already
            // gone.
            YFile::ForEachFile(YDirectoryTreeItem::GetPath(*current), &YFile::DeleteItem);
            RemoveItem(current, false);
            Actualise();
        }
        catch (const YException& e)
        {
            failure = e.GetMessage();
        }
    }
    if (!failure.IsEmpty())
    {
        ShowFailure(this, failure);
        return;
    }
    // Reached only after a completed delete, and outside this method's lock, so listeners are not
    // called while it is held.
    Notify(OnSelectionChange);
}

void YDirectoryTreeControl::OnDrives(const YOnClickParams&)
{
    // The list is filled anew on each click. Without a lister it stays empty, and so does the
    // menu.
    drivePaths.Clear();
    if (driveLister != nullptr)
        driveLister(drivePaths);
    // The previous menu is freed only if this control made it. Setting the flag below makes the
    // next click free the new one.
    if (ownsDrivesMenu)
        delete drivesMenu;
    drivesMenu = new YMenu(this, YString());
    ownsDrivesMenu = true;
    driveIcons.clear();
    // Each item carries its index in drivePaths, so the list must keep its order while the menu is
    // open.
    for (int32_t i = 0; i < drivePaths.Count(); ++i)
        drivesMenu->AddItem(new YMenuItem(YMenuItem::PlainText(drivePaths[i]), DriveIcon, i));
    drivesMenu->Actualise();
    drivesMenu->onClose.AddHandler(this, &YDirectoryTreeControl::OnDrivesMenu);
    drivesMenu->ShowModeless(this);
}

// --- The file list

void YFileListBox::AddButtons(YLayoutBottom* layout, bool small)
{
    YTreeLocker lock(this, YERWLock::Write);
    using Spec = ButtonSpec<YFileListBox>;
    AddRow<YFileListBox>(this, layout, small,
                         {Spec{"rename", "Rename", &YFileListBox::OnRenameFile, 0},
                          Spec{"delete", "Delete", &YFileListBox::OnDeleteFile, 0}});
}

namespace
{
// The one extension of all the types; empty unless there is exactly one.
YString SoleExtension(const YFileListBox& list)
{
    // The loop below dereferences fileTypes unchecked, so HidesExtension() may be true only when
    // types are set.
    if (!list.HidesExtension())
        return YString();
    // Types without extensions are passed over; the first extension met is the answer.
    for (const YFileFilter* type : *list.fileTypes)
    {
        if (type->extensions.Count() > 0)
            return type->extensions[0];
    }
    return YString();
}
} // namespace

void YFileListBox::OnDeleteFile(const YOnClickParams&)
{
    const YString path = GetSelectedFilePath();
    if (path.IsEmpty())
        return;
    // Index and path are both remembered. After a refill the same index can hold another file, so
    // DeleteFileAt requires both to match.
    const int32_t index = current;
    Confirm(this, WithName("Are you sure you want to delete file \"{0}\"?", GetSelectedName()),
            [this, index, path] { DeleteFileAt(index, path); });
}

void YFileListBox::DeleteFileAt(int32_t index, const YString& path)
{
    YString failure;
    {
        YTreeLocker lock(this, YERWLock::Write);
        // The list may have been refilled while the question was open.
        if (current != index || GetSelectedFilePath() != path)
            return;
        try
        {
            // The file goes before its row: if the delete throws, the row stays, as the file does.
            YFile::Delete(path);
            DeleteItem((*items)[index]);
        }
        catch (const YException& e)
        {
            failure = e.GetMessage();
        }
    }
    if (!failure.IsEmpty())
        ShowFailure(this, failure);
}

void YFileListBox::OnRenameFile(const YOnClickParams&)
{
    const YString oldPath = GetSelectedFilePath();
    if (oldPath.IsEmpty())
        return;
    const int32_t index = current;
    EnterText(this, WithName("Rename file \"{0}\" to", GetSelectedName()),
              GetRenameText(*(*items)[index]), [this, index, oldPath](const YString& typed)
              { RenameFileAt(index, oldPath, typed); });
}

void YFileListBox::RenameFileAt(int32_t index, const YString& oldPath, const YString& typed)
{
    const YString cleaned = CleanName(typed);
    if (cleaned.IsEmpty())
        return;
    YString failure;
    {
        YTreeLocker lock(this, YERWLock::Write);
        // The list may have been refilled while the name was asked.
        if (current != index || GetSelectedFilePath() != oldPath)
            return;
        // Puts back an extension the list hides: with "txt" as the only one, "report" becomes
        // "report.txt". This comes before the check and the path, so the disk and the list get the
        // same full name.
        const YString name = YFileFilter::WithExtension(cleaned, SoleExtension(*this));
        const YString newPath = YFile::CombinePath(YFile::GetDirectory(oldPath), name);
        try
        {
            CheckRenameTarget(oldPath, newPath, name);
            YFile::Rename(oldPath, newPath);
            Renamed(index, name);
        }
        catch (const YException& e)
        {
            failure = e.GetMessage();
        }
    }
    if (!failure.IsEmpty())
        ShowFailure(this, failure);
}

// Expects the write lock held and an index already checked, as RenameFileAt provides.
void YFileListBox::Renamed(int32_t index, const YString& name)
{
    YFileListBoxItem* item = (*items)[index];
    item->name = name;
    // The display text must be renewed before the sort, which orders by it.
    item->displayText = GetDisplayName(*item);
    SortByKindAndText();
    // Sorting may move the item, so index is no longer valid and the row is looked up by its new
    // name.
    const int32_t found = FindByName(name);
    if (found >= 0)
    {
        SetCurrentIndex(found, false);
        // In a multiple selection only the renamed row stays selected.
        if (HasFlag(MultiSelect))
        {
            for (int32_t i = 0; i < items->Count(); ++i)
                SetItemSelected(i, i == found, false);
        }
    }
    Actualise();
}
