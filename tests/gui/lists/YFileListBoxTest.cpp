/*
 * Runs a file list box over real folders on disk and checks its filling, filtering, sorting,
 * lookups, input and drawing. A test writes entries into a TestFolder, gets a list from MakeFiles,
 * which also makes it the target of the fixture's input, and calls Fill; Shown and Selected then
 * turn the rows into values to compare. The fixture keeps one list at a time, so a new MakeFiles
 * call ends the life of the one before. Tests that lend the window a local textured style give it
 * back the fixture's flat style before they return.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/YException.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/lists/YFileListBox.h"
#include "gui/styles/YTexturedStyle.h"
#include "platform/YWinConstants.h"
#include "services/YFileFilter.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/lists/ListTestSupport.h"
#include "tests/services/TestFolder.h"

namespace
{

// File types, each a list of extensions (kept sorted as the filter expects).
std::unique_ptr<YFileTypeList> Types(const std::vector<std::vector<std::string>>& types)
{
    // The caller owns the result, while the list gets a bare pointer to it in Fill. It therefore
    // has to live until the list is filled with other types or its fileTypes is cleared.
    auto list = std::make_unique<YFileTypeList>();
    for (const auto& extensions : types)
    {
        auto* filter = new YFileFilter();
        for (const std::string& e : extensions)
            filter->extensions.Add(YString::FromAnsi(e.c_str()));
        // Both bounds are inclusive: wav and flac are sorted over 0 to 1 into flac, wav. A type
        // without extensions passes 0 and -1, an empty range.
        filter->extensions.QuickSort(0, filter->extensions.Count() - 1);
        list->Add(filter);
    }
    return list;
}

// UTF-8 bytes of a text.
std::string Utf8(const YString& text)
{
    // The conversion is the one for system paths, so the result can be joined to a folder path or
    // given to std::filesystem as well as compared.
    return YFile::ToSystemPath(text);
}

class YFileListBoxTest : public ListTest
{
protected:
    // The list is deleted here, before the base fixture destroys the window it was created in.
    ~YFileListBoxTest() override { delete files; }

    YFileListBox& MakeFiles(bool showFolders, bool systemIcons, YSize size = YSize{120, 106})
    {
        // References from an earlier call dangle after this line. On the first call files is null
        // and the delete does nothing.
        delete files;
        files = new YFileListBox(&window, "Files", showFolders, systemIcons);
        // Selection is the one event connected, so "select" is the one word that a test here can
        // find in the log.
        files->OnSelectionChange.AddHandler(&events, &ListEvents::Select);
        Show(*files, size);
        return *files;
    }
    // Files (names ending in "/" are folders) in a fresh folder.
    void Make(const TestFolder& at, const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
        {
            // A name must not be empty, because back() reads its last character. "docs/" loses the
            // slash and becomes the folder docs; other names become files holding "x".
            if (name.back() == '/')
                std::filesystem::create_directory(at.Path(name.substr(0, name.size() - 1)));
            else
                at.Write(name, "x");
        }
    }
    // The display texts, or with names the file names, joined by blanks.
    std::string Shown(bool names = false) const
    {
        std::string joined;
        for (int32_t i = 0; i < files->GetCount(); ++i)
        {
            const YFileListBoxItem& item = *files->GetItem(i);
            // The blank depends on the index and not on whether the string is still empty, so a
            // first item with an empty text still leaves its blank: "" and "a" give " a".
            joined += (i == 0 ? "" : " ") + Utf8(names ? item.name : item.displayText);
        }
        return joined;
    }
    YPoint Centre(int32_t index) const
    {
        // The point is in list coordinates, as Click, Press and MoveTo expect, and is worked out
        // from the layout at the time of the call. After a refill or a scroll it has to be asked
        // for again.
        const YRectangle r = files->GetItemRect(index);
        return YPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    std::set<int32_t> Selected() const
    {
        std::set<int32_t> selected;
        for (int32_t i = 0; i < files->GetCount(); ++i)
        {
            if ((files->GetItem(i)->flags & YListItemFlags::Selected) != 0)
                selected.insert(i);
        }
        return selected;
    }

    TestFolder folder;
    YFileListBox* files = nullptr;
};

// One table covers what is listed, in which order and under which text. Each row gives the display
// texts and the file names separately, since the two differ once an extension is hidden.
TEST_F(YFileListBoxTest, FillingListsTheFolderByTypesAndNames)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> entries;
        bool showFolders;
        std::vector<std::vector<std::string>> types; // empty: no types
        const char* shown;
        const char* names;
    };
    // Files sort before folders, and names sort without regard to case: bass comes before Drums,
    // where byte order would put the capital D first. W.WAV passes the type wav for the same
    // reason. An extension is hidden when its type has just that one: with {ypresets} and an empty
    // type, a.ypresets reads "a", while notes.txt, let in by the empty type, reads "notes".
    // Folders keep their full name, as sub.d shows.
    const std::vector<Case> cases = {
        {"files before folders",
         {"c.txt", "docs/", "a.txt", "b.txt"},
         true,
         {},
         "a.txt b.txt c.txt docs",
         "a.txt b.txt c.txt docs"},
        {"one extension hides it",
         {"Drums.ypresets", "bass.ypresets", "notes.txt"},
         false,
         {{"ypresets"}},
         "bass Drums",
         "bass.ypresets Drums.ypresets"},
        {"two extensions show the names",
         {"x.wav", "y.flac", "z.txt", "W.WAV"},
         false,
         {{"wav", "flac"}},
         "W.WAV x.wav y.flac",
         "W.WAV x.wav y.flac"},
        {"no types, no folders, dot-files kept",
         {"docs/", ".hidden", "a.txt"},
         false,
         {},
         ".hidden a.txt",
         ".hidden a.txt"},
        {"a type without extensions passes all, the other's one extension is hidden",
         {"a.ypresets", "notes.txt"},
         false,
         {{"ypresets"}, {}},
         "a notes",
         "a.ypresets notes.txt"},
        {"folders ignore the types",
         {"b.ypresets", "sub.d/", "c.txt"},
         true,
         {{"ypresets"}},
         "b sub.d",
         "b.ypresets sub.d"},
    };
    // The same list serves the whole table, so each case also checks that a fill leaves nothing of
    // the one before. That is why showFolders is set anew in the loop.
    YFileListBox& l = MakeFiles(false, false);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TestFolder at;
        Make(at, c.entries);
        l.showFolders = c.showFolders;
        const auto types = Types(c.types);
        // A null pointer means no filtering and stands for a case without types. It is not the
        // same as a list holding a type without extensions, which the fifth case covers.
        l.Fill(at.YPath(), c.types.empty() ? nullptr : types.get());
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(Shown(true), c.names);
        for (int32_t i = 0; i < l.GetCount(); ++i)
        {
            EXPECT_EQ(l.GetItem(i)->flags, 36);
            // The disk is asked by the item's name and not by its display text, which may lack the
            // extension and then names no entry.
            EXPECT_EQ(l.GetItem(i)->IsFolder(),
                      std::filesystem::is_directory(at.Path(Utf8(l.GetItem(i)->name))));
        }
        // The types are destroyed at the end of this pass while the list lives on, so its pointer
        // to them is cleared first.
        l.fileTypes = nullptr;
    }
}

// A link to a folder lists as a folder; a name that is not UTF-8 is left out, since
// no path made from its text reaches it; other characters come back byte for byte.
TEST_F(YFileListBoxTest, LinksAreFoldersAndOnlyNamesThatSurviveAsTextAreListed)
{
    Make(folder, {"docs/", "Grüße ✓.txt", "bad\xff\xfe.txt", "ok.txt"});
    // The replaced text of the bad name, as a file of its own: never to be confused.
    folder.Write(Utf8(YFile::FromSystemPath("bad\xff\xfe.txt")), "other");
    std::filesystem::create_directory_symlink(folder.Path("docs"), folder.Path("linked"));
    YFileListBox& l = MakeFiles(true, false);
    l.Fill(folder.YPath(), nullptr);
    // Six entries are on disk and five are listed. The one left out has the raw bytes ff fe in its
    // name; the "bad" name that does appear belongs to the second file, whose name really contains
    // the two replacement characters. If both were listed, the text would appear twice.
    EXPECT_EQ(Shown(), Utf8(YFile::FromSystemPath("bad\xef\xbf\xbd\xef\xbf\xbd.txt")) +
                           " Grüße ✓.txt ok.txt docs linked");
    EXPECT_TRUE(l.GetItem(l.FindByName("linked"))->IsFolder());
    const int32_t odd = l.FindByName(YFile::FromSystemPath("Grüße ✓.txt"));
    ASSERT_GE(odd, 0);
    l.SetCurrentIndex(odd, false);
    EXPECT_EQ(Utf8(l.GetSelectedFilePath()), folder.Path("Grüße ✓.txt"));
    // Opening the file shows that the path leads back to it, which comparing strings alone would
    // not.
    std::ifstream in(Utf8(l.GetSelectedFilePath()));
    EXPECT_TRUE(in.good());
}

TEST_F(YFileListBoxTest, ARefillReplacesTheItemsAndHoldsTheCurrentIndexQuietly)
{
    TestFolder first;
    TestFolder second;
    // The numbers run from 10 to 21, two digits throughout, so the names sort in the order they
    // are written and index 9 is f19.
    for (int32_t i = 0; i < 12; ++i)
        first.Write("f" + std::to_string(10 + i), "x");
    Make(second, {"a", "b", "c"});
    YFileListBox& l = MakeFiles(false, false);
    l.Fill(first.YPath(), nullptr);
    l.SetCurrentIndex(9, true);
    Settle();
    EXPECT_EQ(events.Take(), "select");
    l.Fill(second.YPath(), nullptr);
    Settle();
    EXPECT_EQ(Shown(), "a b c");
    // Index 9 lies beyond the three new items, so the current index comes down to the last one, 2.
    // The empty log below shows that this raises no selection event.
    EXPECT_EQ(l.current, 2);
    EXPECT_EQ(events.Take(), "");
    EXPECT_EQ(Utf8(l.GetDirectory()), second.Path());

    // A folder that cannot be listed throws and leaves the list empty.
    EXPECT_THROW(l.Fill(second.YPath("missing"), nullptr), YException);
    EXPECT_EQ(l.GetCount(), 0);
    // With no items left, the name and path getters return empty strings instead of failing, so a
    // caller need not check the count first.
    EXPECT_EQ(l.GetSelectedName().Length(), 0);
    EXPECT_EQ(l.GetSelectedFilePath().Length(), 0);
}

TEST_F(YFileListBoxTest, SystemIconsRaiseTheRowsAndFoldersShowTheDirectoryIcon)
{
    // The style's usual row height of 20 is already above the 18 that system icons need, so it is
    // lowered to 12 to make the raise visible. It has to be set before the lists are made, since a
    // list takes its row height when it is created.
    listStyle.rowHeight = 12;
    EXPECT_EQ(MakeFiles(false, false).GetRowHeight(), 12);
    YFileListBox& l = MakeFiles(true, true);
    EXPECT_EQ(l.GetRowHeight(), 18);
    Make(folder, {"docs/", "a.txt"});
    l.Fill(folder.YPath(), nullptr);
    ASSERT_EQ(Shown(), "a.txt docs");
    // Both edges belong to the rectangle, hence the 1 added to their difference.
    EXPECT_EQ(l.GetItemRect(1).bottom - l.GetItemRect(1).top + 1, 18);
    const YContent file = YListItemTraits<YFileListBoxItem>::GetContent(*l.GetItem(0));
    const YContent dir = YListItemTraits<YFileListBoxItem>::GetContent(*l.GetItem(1));
    // A file gets no image from its content even with system icons on, while the folder's content
    // names a standard icon by number.
    EXPECT_EQ(file->flags & YContentData::HasImage, 0);
    EXPECT_EQ(dir->imageKind, YContentData::StdIconImage);
    EXPECT_EQ(dir->image.number, 26);
    EXPECT_EQ(file->textFlags, 24);
    EXPECT_EQ(file->alignment, 1);
    EXPECT_EQ(Utf8(dir->text), "docs");
    // The list an XML description makes: no name, no folders, system icons.
    YXMLItem element("filelistbox");
    element.SetAttribute("multiselect", "1");
    std::unique_ptr<YFileListBox> made(YFileListBox::Create(&window, element, false));
    EXPECT_FALSE(made->showFolders);
    EXPECT_TRUE(made->systemIcons);
    EXPECT_TRUE(made->HasFlag(YFileListBox::MultiSelect));
    EXPECT_EQ(made->itemHeight, 18);
    EXPECT_EQ(made->GetPlacingLayout(), nullptr) << "placed by no layout unless asked";
    // Asked to, the parent's last layout places it.
    auto* panel = new YControl(&window, YString("panel"));
    // Two layouts are needed to tell the last one from the first: with a single layout the check
    // could not show which of them Create picks.
    new YLayoutTop(panel);
    auto* last = new YLayoutLeft(panel);
    std::unique_ptr<YFileListBox> placed(YFileListBox::Create(panel, element, true));
    ASSERT_EQ(last->GetControls().Count(), 1);
    EXPECT_EQ(last->GetControls()[0], placed.get());
    placed.reset();
    listStyle.rowHeight = ListStyle::RowHeight;
}

// Names on disk may differ in case alone: exact matches come first, the rule that
// ignores case only when there is none.
TEST_F(YFileListBoxTest, LookupsTakeTheExactNameFirst)
{
    // The test needs a file system that tells case apart. Elsewhere Docs and docs would be one
    // folder, both lookups would give the same index, and the check that they differ would fail.
    Make(folder, {"Docs/", "docs/", "c.txt", "Readme"});
    YFileListBox& l = MakeFiles(true, false);
    l.Fill(folder.YPath(), nullptr);
    const int32_t upper = l.FindByName("Docs");
    const int32_t lower = l.FindByName("docs");
    ASSERT_GE(upper, 0);
    ASSERT_GE(lower, 0);
    EXPECT_NE(upper, lower);
    EXPECT_EQ(Utf8(l.GetItem(upper)->name), "Docs");
    EXPECT_EQ(Utf8(l.GetItem(lower)->name), "docs");
    EXPECT_EQ(l.FindItemByText("docs"), lower);
    EXPECT_EQ(l.FindItemByText("Docs"), upper);
    EXPECT_EQ(l.IndexOfName("docs"), lower);
    // No file is called C.TXT, so the exact search finds nothing and the one that ignores case
    // leads to c.txt. README reaches Readme by text in the same way.
    EXPECT_EQ(Utf8(l.GetItem(l.FindByName("C.TXT"))->name), "c.txt");
    EXPECT_EQ(Utf8(l.GetItem(l.FindItemByText("README"))->name), "Readme");
    EXPECT_EQ(l.FindByName(""), -1);
    EXPECT_EQ(l.FindItemByText(""), -1);
    EXPECT_EQ(l.IndexOfName(""), -1);
    EXPECT_EQ(l.FindByName("nothing"), -1);

    // A saved selection of "docs" comes back on "docs", whichever of the two sorts first.
    for (const int32_t saved : {lower, upper})
    {
        l.SetCurrentIndex(saved, false);
        YXMLItem state("state");
        l.StoreState(state);
        // The other folder is made current before restoring, so the restore has to move the
        // selection back. Running both ways round matters: a lookup that ignored case from the
        // start would return the same folder twice and fail one of the two passes.
        l.SetCurrentIndex(saved == lower ? upper : lower, false);
        l.RestoreState(state);
        EXPECT_EQ(l.current, saved);
    }

    // An item without a name is found by the empty name only through IndexOfName.
    l.AddItem(new YFileListBoxItem(YString(), YString(), false));
    // The nameless item was added last, so its index is the count less one. FindByName still
    // answers -1, so an empty name can be passed to it without hitting such an item.
    EXPECT_EQ(l.IndexOfName(""), l.GetCount() - 1);
    EXPECT_EQ(l.FindByName(""), -1);
}

TEST_F(YFileListBoxTest, RenamingSortsAgainStablyAndTheNameRowsFollowTheTypes)
{
    Make(folder, {"a.txt", "b.txt", "c.txt", "docs/"});
    YFileListBox& l = MakeFiles(true, false);
    l.Fill(folder.YPath(), nullptr);
    ASSERT_EQ(Shown(), "a.txt b.txt c.txt docs");
    YFileListBoxItem& b = *l.GetItem(1);
    // Both fields change together: the sort goes by the display text, the lookups by the name. The
    // item keeps its old place until SortByKindAndText runs, which then moves it from 1 to 2,
    // behind c.txt but still before the folder.
    b.name = b.displayText = "z.txt";
    l.SortByKindAndText();
    EXPECT_EQ(Shown(), "a.txt c.txt z.txt docs");
    EXPECT_EQ(l.IndexOfName("Z.TXT"), 2);

    // Texts equal but for case keep their order, either way round.
    for (const bool upperFirst : {true, false})
    {
        l.DeleteAllItems();
        // The folder is added first and its text m comes before x, yet it must end up last: the
        // kind counts before the text.
        l.AddItem(new YFileListBoxItem("m", "m", true));
        l.AddItem(
            new YFileListBoxItem(upperFirst ? "X.txt" : "x.txt", upperFirst ? "X" : "x", false));
        l.AddItem(
            new YFileListBoxItem(upperFirst ? "x.txt" : "X.txt", upperFirst ? "x" : "X", false));
        l.SortByKindAndText();
        // X and x compare as equal, so the order in which they were added has to survive the sort.
        // Trying both orders rules out a sort that breaks the tie by case.
        EXPECT_EQ(Shown(true), upperFirst ? "X.txt x.txt m" : "x.txt X.txt m");
    }

    // The name rows: with one extension in the types a file renames from its name without
    // it, a folder from its whole name; a folder has no file name or path.
    TestFolder typed;
    Make(typed, {"song.txt", "Album.txt/"});
    const auto types = Types({{"txt"}});
    l.Fill(typed.YPath(), types.get());
    // The folder is called Album.txt to show that an extension is taken off files alone: song.txt
    // reads "song", the folder keeps its whole name.
    ASSERT_EQ(Shown(), "song Album.txt");
    EXPECT_EQ(Utf8(l.GetRenameText(*l.GetItem(0))), "song");
    EXPECT_EQ(Utf8(l.GetRenameText(*l.GetItem(1))), "Album.txt");
    EXPECT_EQ(Utf8(l.GetFirstItemName()), "song.txt");
    l.SetCurrentIndex(0, false);
    EXPECT_EQ(Utf8(l.GetSelectedName()), "song");
    EXPECT_EQ(Utf8(l.GetSelectedFileName()), "song.txt");
    EXPECT_EQ(Utf8(l.GetSelectedFilePath()), typed.Path("song.txt"));
    l.SetCurrentIndex(1, false);
    EXPECT_EQ(Utf8(l.GetSelectedName()), "Album.txt");
    EXPECT_EQ(l.GetSelectedFileName().Length(), 0);
    EXPECT_EQ(l.GetSelectedFilePath().Length(), 0);
    // With two extensions in the type the text no longer tells which one a file has, so renaming
    // starts from song.txt in full.
    const auto two = Types({{"txt", "wav"}});
    l.Fill(typed.YPath(), two.get());
    EXPECT_EQ(Utf8(l.GetRenameText(*l.GetItem(0))), "song.txt");
    // The list stays alive until the fixture is destroyed, but both type lists end with this test,
    // so the pointer is cleared.
    l.fileTypes = nullptr;
}

// The list as the user works it: ten files, five rows in view.
TEST_F(YFileListBoxTest, MouseAndKeysWorkTheFilledList)
{
    for (int32_t i = 0; i < 10; ++i)
        folder.Write("file" + std::to_string(i), "x");
    struct Case
    {
        const char* what;
        bool multi;
        std::function<void(YFileListBox&)> act;
        int32_t current;
        std::set<int32_t> selected; // multi-select lists only
        std::string checks;         // the check states of items 0 to 4
    };
    // A filled list starts with item 0 current, which is why the cases that click check boxes or
    // press Space expect 0. In the Shift cases the anchor stays at 2: clicking 4 selects 2 to 4,
    // and then 3 shrinks that to 2 and 3, while 0 turns it round to 0 to 2. The Ctrl case ends
    // with item 1 current yet not selected, so the two are compared separately. In the last case
    // the click on item 1 proves that check boxes do react, so the unchanged item 2 is due to its
    // being disabled.
    const std::vector<Case> cases = {
        {"Page Down from 8 of 10 with 5 in view does nothing",
         false,
         [this](YFileListBox& l)
         {
             l.SetCurrentIndex(8, false);
             Key(ywin::VK_NEXT);
         },
         8,
         {},
         "00000"},
        {"End selects the last",
         false,
         [this](YFileListBox&) { Key(ywin::VK_END); },
         9,
         {},
         "00000"},
        {"Shift ranges from the anchor",
         true,
         [this](YFileListBox& l)
         {
             Click(Centre(2));
             Click(Centre(4), false, true);
             Click(Centre(3), false, true);
             EXPECT_EQ(l.anchor, 2);
         },
         3,
         {2, 3},
         "00000"},
        {"Shift to 0 after 2 to 4",
         true,
         [this](YFileListBox&)
         {
             Click(Centre(2));
             Click(Centre(4), false, true);
             Click(Centre(0), false, true);
         },
         0,
         {0, 1, 2},
         "00000"},
        {"Ctrl-click deselects and makes current",
         true,
         [this](YFileListBox&)
         {
             Click(Centre(1));
             Click(Centre(3), true);
             Click(Centre(1), true);
         },
         1,
         {3},
         "00000"},
        {"a plain click on the current item keeps the others",
         true,
         [this](YFileListBox&)
         {
             Click(Centre(1));
             Click(Centre(3), true);
             Click(Centre(3));
         },
         3,
         {1, 3},
         "00000"},
        {"Space toggles nothing",
         false,
         [this](YFileListBox& l)
         {
             l.SetFlag(YFileListBox::ItemChecks, true);
             Key(ywin::VK_SPACE);
         },
         0,
         {},
         "00000"},
        {"the check box of a disabled item ignores clicks",
         false,
         [this](YFileListBox& l)
         {
             l.SetFlag(YFileListBox::ItemChecks, true);
             l.GetItem(2)->flags = YListItemFlags::HasCheckBox;
             const YRectangle box = l.GetCheckBoxRect(2);
             Click(YPoint{box.left + 1, box.top + 1});
             const YRectangle other = l.GetCheckBoxRect(1);
             Click(YPoint{other.left + 1, other.top + 1});
         },
         0,
         {},
         "01000"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh list for each case keeps selection, anchor and check states from carrying over.
        // It also becomes the target, so the keys and clicks in act reach it.
        YFileListBox& l = MakeFiles(false, false);
        l.SetFlag(YFileListBox::MultiSelect, c.multi);
        l.Fill(folder.YPath(), nullptr);
        // The list is 106 high with 3 pixels off at top and bottom, which leaves 100, or five rows
        // of 20. The Page Down case and the clicks on rows 0 to 4 depend on it.
        ASSERT_EQ(l.fullyVisibleCount, 5);
        c.act(l);
        EXPECT_EQ(l.current, c.current);
        if (c.multi)
        {
            EXPECT_EQ(Selected(), c.selected);
        }
        std::string checks;
        // Each state becomes one digit, so "01000" means that item 1 alone is checked.
        for (int32_t i = 0; i < 5; ++i)
            checks += char('0' + YListItemTraits<YFileListBoxItem>::GetCheck(*l.GetItem(i)));
        EXPECT_EQ(checks, c.checks);
    }
}

// Five files, 1 and 3 selected, 1 current: dragging 1 onto 3 puts both at 3 and 4.
TEST_F(YFileListBoxTest, DraggingMovesTheSelectedFilesTogether)
{
    Make(folder, {"a", "b", "c", "d", "e"});
    YFileListBox& l = MakeFiles(false, false);
    l.SetFlag(YFileListBox::MultiSelect, true);
    l.SetFlag(YFileListBox::ItemMovable, true);
    l.Fill(folder.YPath(), nullptr);
    // Item 3 is clicked first and item 1 added with Ctrl, because the last one clicked becomes
    // current and the drag is to start from the current row.
    Click(Centre(3));
    Click(Centre(1), true);
    ASSERT_EQ(l.current, 1);
    Press(Centre(1));
    MoveTo(Centre(3));
    Release(Centre(3));
    // Taking out b and d leaves a c e; the pair then goes in behind e, in its old order, and stays
    // selected at its new places 3 and 4.
    EXPECT_EQ(Shown(), "a c e b d");
    EXPECT_EQ(Selected(), (std::set<int32_t>{3, 4}));
}

// A fixed column count is the most columns a file list shows: where a name would be cut at
// its column's edge, mid-glyph beside the next column, the list shows fewer and wider
// columns and the name is drawn whole, pixel for pixel as in a list of one column. Short
// names keep the columns asked for.
TEST_F(YFileListBoxTest, NamesTooLongForTheirColumnsGetFewerWiderColumns)
{
    YTexturedStyle textured;
    ASSERT_TRUE(LoadInstalledStyle(textured));
    window.SetStyle(&textured);
    Make(folder, {"a.txt", "b.txt", "c-snare-take-12.wav", "d.txt"});
    constexpr int32_t Long = 2;
    // Both lists are built by the same steps and differ in the column count alone, so a difference
    // in the pixels can come from nothing else. A call deletes the list that the previous call
    // returned.
    const auto show = [&](int32_t columns) -> YFileListBox&
    {
        YFileListBox& l = MakeFiles(false, false, YSize{200, 86});
        l.columnCount = columns;
        l.SetFlag(YFileListBox::ItemChecks, true);
        l.Fill(folder.YPath(), nullptr);
        l.Invalidate();
        Settle();
        return l;
    };
    // The row as one column shows it: the reference for the whole name.
    YFileListBox& single = show(1);
    ASSERT_EQ(Utf8(single.GetItem(Long)->displayText), "c-snare-take-12.wav");
    const int32_t needed = single.NeededColumnWidth();
    const YRectangle client = single.GetClientRect();
    const int32_t clientWidth = client.right - client.left + 1;
    // These two limits keep the case meaningful. In a client area 180 wide, for example, the name
    // must need 91 to 180 pixels: less would fit into two columns, more would be cut even in one.
    ASSERT_GT(needed, clientWidth / 2) << "the case needs a name too wide for half the list";
    ASSERT_LE(needed, clientWidth);
    YBitmap reference;
    Shot(reference);
    // The origin, the row and the picture are copied now, because the next call of show deletes
    // this list and leaves the reference to it dangling.
    const YPoint referenceOrigin = single.GetOrigin();
    const YRectangle referenceRow = single.GetItemRect(Long);

    YFileListBox& two = show(2);
    YBitmap shown;
    Shot(shown);
    WriteArtefact(shown, "file-list-long-name-two-columns.png");
    const YRectangle row = two.GetItemRect(Long);
    EXPECT_GE(row.right - row.left + 1, needed);
    // Two columns would put item 1 to the right of item 0, as the short names below do, so equal
    // left edges mean a single column.
    EXPECT_EQ(two.GetItemRect(1).left, two.GetItemRect(0).left) << "one column";
    const YPoint origin = two.GetOrigin();
    int32_t differing = 0;
    // Each pixel is addressed from its own list's origin and row, so the two rows need not lie at
    // the same place on the screen. The comparison stops at the needed width, since what lies to
    // the right of it is not part of the name.
    for (int32_t y = 0; y <= row.bottom - row.top; ++y)
        for (int32_t x = 0; x < needed; ++x)
        {
            const YColor a = reference.GetColor(referenceOrigin.x + referenceRow.left + x,
                                                referenceOrigin.y + referenceRow.top + y);
            const YColor b = shown.GetColor(origin.x + row.left + x, origin.y + row.top + y);
            differing += a == b ? 0 : 1;
        }
    EXPECT_EQ(differing, 0) << "the name is drawn whole";

    // Names that fit keep both columns.
    TestFolder shortNames;
    Make(shortNames, {"a.txt", "b.txt", "c.txt"});
    YFileListBox& kept = MakeFiles(false, false, YSize{200, 86});
    kept.columnCount = 2;
    kept.Fill(shortNames.YPath(), nullptr);
    Settle();
    EXPECT_GT(kept.GetItemRect(1).left, kept.GetItemRect(0).left);
    // The window outlives the local textured style, so it has to be given the fixture's style
    // before this test returns. Setting files to null keeps the destructor from deleting the list
    // a second time.
    delete files;
    files = nullptr;
    window.SetStyle(&listStyle);
}

// Two columns of folders and files, one checked and one disabled, in the textured style,
// for a person to look at; the flat style's pixels are checked.
TEST_F(YFileListBoxTest, TwoColumnsShowFilesFoldersChecksAndDisabledRows)
{
    Make(folder, {"alpha.txt", "beta.txt", "gamma.txt", "delta.txt", "music/", "samples/"});
    const auto decorate = [&](YFileListBox& l)
    {
        l.columnCount = 2;
        l.SetFlag(YFileListBox::ItemChecks, true);
        l.Fill(folder.YPath(), nullptr);
        l.SetItemCheck(1, 1, false);
        // Assigning the flags drops Enabled and keeps the check box, which makes delta.txt the
        // disabled row, as it sorts to index 2.
        l.GetItem(2)->flags = YListItemFlags::HasCheckBox;
        l.Invalidate();
        Settle();
    };
    YFileListBox& flat = MakeFiles(true, false, YSize{200, 86});
    decorate(flat);
    ASSERT_EQ(Shown(), "alpha.txt beta.txt delta.txt gamma.txt music samples");
    YBitmap shown;
    Shot(shown);
    const YPoint origin = flat.GetOrigin();
    // The pixels lie row by row, so a point is found at y times the width plus x, after the list's
    // origin is added. The origin is that of the flat list, so this helper does not fit the
    // textured one made later.
    const auto at = [&](YPoint p)
    { return shown.GetPixels()[(origin.y + p.y) * shown.GetWidth() + origin.x + p.x]; };
    const YRectangle box = flat.GetCheckBoxRect(1);
    EXPECT_EQ(at(YPoint{box.left + 2, box.top + 2}), ListStyle::Box(1));
    const YRectangle disabled = flat.GetItemRect(2);
    // The probe lies 3 pixels in from the right and the top, inside the row's flat colour and
    // clear of the 1-pixel frame that a current row has.
    EXPECT_EQ(at(YPoint{disabled.right - 3, disabled.top + 3}), ListStyle::DisabledRow());
    const YRectangle plain = flat.GetItemRect(3);
    EXPECT_EQ(at(YPoint{plain.right - 3, plain.top + 3}), ListStyle::Row());
    EXPECT_GT(flat.GetItemRect(3).left, flat.GetItemRect(0).left);

    YTexturedStyle textured;
    ASSERT_TRUE(LoadInstalledStyle(textured));
    window.SetStyle(&textured);
    // The textured style's font and boxes need more room for two columns of whole names.
    window.SetSize(YSize{300, 260});
    Settle();
    decorate(MakeFiles(true, false, YSize{280, 86}));
    Shot(shown);
    WriteArtefact(shown, "file-list-two-columns-textured.png");
    delete files;
    files = nullptr;
    window.SetStyle(&listStyle);
}

} // namespace
