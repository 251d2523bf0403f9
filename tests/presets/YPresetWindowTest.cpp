#include <gtest/gtest.h>

#include <zlib.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include "foundation/YException.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YEdit.h"
#include "gui/lists/YListBox.h"
#include "gui/styles/YTexturedStyle.h"
#include "presets/YPresetWindow.h"
#include "presets/model/YPresetManagerT.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/lists/ListTestSupport.h"
#include "tests/presets/PresetWindowTestSupport.h"
#include "tests/presets/model/YPresetTestSupport.h"
#include "tests/services/TestDocuments.h"
#include "tests/services/TestFolder.h"

namespace
{

// A kind whose rows show the preset's name.
struct NamedThing
{
};

} // namespace

template <> struct YPresetTraits<NamedThing>
{
    static bool Load(NamedThing&, YXMLItem&, YObject*) { return true; }
    static bool Store(NamedThing&, YXMLItem&, int32_t, YObject*, bool) { return true; }
    static YObject* Sender(NamedThing&, YPresetManagerBase&) { return nullptr; }
};

namespace
{

// The settings a packed preset holds: its hex text inflated with zlib and parsed.
std::string Unpacked(const YXMLItem& preset)
{
    const std::string hex = Ascii(preset.GetText());
    std::vector<unsigned char> packed;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        packed.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    std::vector<unsigned char> plain(1 << 16);
    uLongf size = plain.size();
    if (uncompress(plain.data(), &size, packed.data(), packed.size()) != Z_OK)
        return "(not zlib)";
    return std::string(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(size));
}

class PresetWindowTest : public LiveTest
{
protected:
    PresetWindowTest() : owner(&listStyle, YSize{300, 200}, "Owner")
    {
        UsePresetFilesOf(env, folder);
        named.name = YString("Named");
        pictures.name = YString("Picture");
        owner.Open();
        Settle();
    }
    ~PresetWindowTest() override
    {
        windows.clear();
        YEdit::SetErrorHook(nullptr);
    }

    static std::string FileOf(const std::string& kind)
    {
        return "data/Korvanta/" + kind + "presets.xml";
    }
    void Write(const std::string& kind, const std::string& content)
    {
        folder.Write(FileOf(kind), content);
    }
    std::string Read(const std::string& kind) const { return folder.Read(FileOf(kind)); }
    FileStamp StampOf(const std::string& relative) const
    {
        return StampOfFile(folder.Path(relative));
    }

    template <typename T> YPresetWindow& Open(YPresetManagerT<T>& manager)
    {
        windows.push_back(
            std::make_unique<YPresetWindow>(manager, YPresetManagerT<T>::KindFunctions(), &owner));
        YPresetWindow& window = *windows.back();
        window.SetStyle(&listStyle);
        return window;
    }
    // Shows the window modeless at a size that holds both columns.
    void Show(YPresetWindow& window)
    {
        window.ShowModeless(&owner);
        window.Resize(520, 420);
        window.UpdateDisplay();
        Settle();
    }

    TestFolder folder;
    ScopedEnvironment env;
    ListStyle listStyle;
    LiveWindow owner;
    YPresetManagerT<NamedThing> named;
    YPresetManagerT<PictureThing> pictures;
    std::vector<std::unique_ptr<YPresetWindow>> windows;
};

// What a window makes of a file as it opens, and what the file is afterwards.
TEST_F(PresetWindowTest, OpeningShowsTheFileAndRewritesItOnlyWhenItPackedPresets)
{
    {
        SCOPED_TRACE("no file");
        YPresetWindow& window = Open(named);
        Show(window);
        EXPECT_FALSE(folder.Has(FileOf("Named")));
        EXPECT_EQ(Folders(*window.GetRootNode()), "");
        EXPECT_EQ(window.GetTree()->GetCurrentItem(), window.GetRootNode());
        EXPECT_EQ(window.GetList()->GetCount(), 0);
        EXPECT_EQ(Ascii(window.GetPresetTree().GetName()), "Namedpresetspresets");
        for (YButton* off :
             {window.GetLoadButton(), window.GetReplaceButton(), window.GetDeletePresetButton(),
              window.GetRenameFolderButton(), window.GetDeleteFolderButton()})
            EXPECT_FALSE(off->IsEnabled()) << Ascii(off->GetName());
        for (YButton* on : {window.GetAddFolderButton(), window.GetAddPresetButton(),
                            window.GetExportButton(), window.GetImportButton()})
            EXPECT_TRUE(on->IsEnabled()) << Ascii(on->GetName());
        EXPECT_TRUE(Errors().empty());
    }
    {
        SCOPED_TRACE("named presets not packed yet");
        Write("Named",
              PresetsDocument("<preset name=\"20 Soft\" value=\"3\"/><Directory Name=\"Deep\">"
                              "<preset name=\"20 Hard\" value=\"9\"><band f=\"1\"/></preset>"
                              "</Directory>"));
        YPresetWindow& window = Open(named);
        YXMLItem file;
        ASSERT_TRUE(ReadDocument(file, Read("Named")));
        YList<YXMLItem*> presets;
        YCollectPresetItems(file, presets);
        ASSERT_EQ(presets.Count(), 2);
        EXPECT_TRUE(YIsCompressedPreset(*presets[0]));
        EXPECT_EQ(Ascii(presets[1]->GetAttribute("name", YString())), "20 Hard");
        EXPECT_NE(Unpacked(*presets[1]).find("<band f=\"1\""), std::string::npos)
            << Unpacked(*presets[1]);
        EXPECT_NE(Unpacked(*presets[0]).find("value=\"3\""), std::string::npos);
        EXPECT_EQ(Rows(*window.GetList()), "20 Soft");
        EXPECT_EQ(Folders(*window.GetRootNode()), "(Deep)");
    }
    {
        SCOPED_TRACE("packed presets and one without name");
        Write("Named", PresetsDocument("<preset name=\"a\" compressed=\"1\">00</preset>"
                                       "<preset value=\"1\"/>"));
        const FileStamp before = StampOf(FileOf("Named"));
        const std::string bytes = Read("Named");
        Open(named);
        EXPECT_TRUE(StampOf(FileOf("Named")) == before);
        EXPECT_EQ(Read("Named"), bytes);
    }
    EXPECT_TRUE(Errors().empty());
}

// A file the window cannot show is kept as it is: the window opens empty and says why once;
// its first save moves the file aside before writing.
TEST_F(PresetWindowTest, ADamagedFileIsKeptAndMovedAsideByTheFirstSave)
{
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"not XML", PresetsDocument("<preset name=\"x\">") + "<<"},
        {"folder without name", PresetsDocument("<Directory><preset name=\"x\"/></Directory>")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Errors().clear();
        std::filesystem::remove_all(folder.Path("data"));
        Write("Named", c.bytes);
        YPresetWindow& window = Open(named);
        EXPECT_TRUE(window.IsFileDamaged());
        EXPECT_EQ(Errors().size(), 1u);
        EXPECT_EQ(Folders(*window.GetRootNode()), "");
        EXPECT_EQ(window.GetPresetTree().GetSubItemCount(), 0);
        EXPECT_EQ(Read("Named"), c.bytes);

        window.GetPresetTree().AddSubItem("preset")->SetAttribute("name", "new");
        {
            // A full disk: the save fails and the damaged file stays where it was.
            const ScopedTinyFileLimit full;
            ASSERT_TRUE(full.IsSet());
            EXPECT_THROW(window.SaveToFile(), YException);
        }
        EXPECT_EQ(Read("Named"), c.bytes);
        EXPECT_FALSE(folder.Has(FileOf("Named") + ".damaged"));
        EXPECT_TRUE(window.IsFileDamaged());
        window.SaveToFile();
        EXPECT_EQ(folder.Read(FileOf("Named") + ".damaged"), c.bytes);
        YXMLItem file;
        ASSERT_TRUE(ReadDocument(file, Read("Named")));
        EXPECT_EQ(Ascii(file.GetSubItem(0)->GetAttribute("name", YString())), "new");
        EXPECT_FALSE(window.IsFileDamaged());
        // Later saves write the file alone.
        window.SaveToFile();
        EXPECT_FALSE(folder.Has(FileOf("Named") + ".damaged 2"));
        EXPECT_EQ(Errors().size(), 1u);
    }
    // A taken name gets a number.
    Write("Picture", "<<");
    Open(pictures).SaveToFile();
    Write("Picture", "<< again");
    Open(pictures).SaveToFile();
    EXPECT_EQ(folder.Read(FileOf("Picture") + ".damaged"), "<<");
    EXPECT_EQ(folder.Read(FileOf("Picture") + ".damaged 2"), "<< again");
}

// The last loaded preset is preselected only when it is one of the file's presets.
TEST_F(PresetWindowTest, TheLastLoadedPresetIsPreselectedInItsFolder)
{
    std::string many;
    for (int i = 0; i < 30; ++i)
        many += "<Directory Name=\"F" + std::to_string(i) + "\"/>";
    Write("Named",
          PresetsDocument("<preset name=\"top\"/>" + many +
                          "<Directory Name=\"Outer\"><preset name=\"o1\"/>"
                          "<Directory Name=\"Inner\"><preset name=\"i1\"/><preset name=\"i2\"/>"
                          "</Directory></Directory>"));
    struct Case
    {
        int32_t index;
        const char* folder; // null: the root
        int32_t row;
    };
    // Preset order: top, o1, i1, i2.
    for (const Case& c : {Case{-1, nullptr, 0}, Case{4, nullptr, 0}, Case{3, "Inner", 1},
                          Case{0, nullptr, 0}, Case{1, "Outer", 0}})
    {
        SCOPED_TRACE(c.index);
        named.currentPresetIndex = c.index;
        YPresetWindow& window = Open(named);
        Show(window);
        YPresetFolderNode* expected =
            c.folder != nullptr ? Folder(window.GetRootNode(), c.folder) : window.GetRootNode();
        EXPECT_EQ(window.GetTree()->GetCurrentItem(), expected);
        EXPECT_EQ(window.GetList()->current, c.row);
        EXPECT_EQ(window.GetPendingPreset() != nullptr, c.index >= 0 && c.index < 4);
        if (c.folder != nullptr && std::string(c.folder) == "Inner")
        {
            // Scrolled into view below the thirty folders.
            const YRectangle row = window.GetTree()->GetItemRect(expected);
            const YSize size = window.GetTree()->GetCurrentSize();
            EXPECT_GE(row.top, 0);
            EXPECT_LE(row.bottom, size.height);
            EXPECT_EQ(Rows(*window.GetList()), "i1|i2");
        }
        windows.clear();
    }
}

// Rows per kind: which presets are listed, how wide the columns are, what stays current.
TEST_F(PresetWindowTest, RowsFollowTheKindsMakersAndTheWidestContent)
{
    Write("Named",
          PresetsDocument("<preset value=\"1\"/><preset name=\"\"/><Preset name=\"20 Big\"/>"
                          "<PRESET name=\"x\"/><Directory Name=\"D\"><preset name=\"inner\"/>"
                          "</Directory>"));
    YPresetWindow& window = Open(named);
    EXPECT_EQ(Rows(*window.GetList()), "Unnamed preset|20 Big|x");

    Write("Picture", PresetsDocument("<preset value=\"aaaaaaaaaa\"/><preset value=\"hidden\"/>"
                                     "<preset value=\"aaaa\"/><preset value=\"aa\"/>"));
    YPresetWindow& pictured = Open(pictures);
    YListBox& list = *pictured.GetList();
    EXPECT_EQ(Rows(list), "aaaaaaaaaa|aaaa|aa");
    EXPECT_EQ(list.columnWidth, 6 * 10 + 10);
    EXPECT_TRUE(list.HasFlag(YListBox::ComputeColumnCount));
    EXPECT_TRUE(pictured.GetLoadButton()->IsEnabled());

    // The widest one goes: the columns narrow; the current row stays while it is listed.
    list.SetCurrentIndex(2, false);
    YXMLItem& tree = pictured.GetPresetTree();
    YXMLItem::DeleteItem(tree.GetSubItem(0));
    pictured.Actualise();
    EXPECT_EQ(Rows(list), "aaaa|aa");
    EXPECT_EQ(list.columnWidth, 6 * 4 + 10);
    EXPECT_EQ(list.current, 0) << "row 2 is gone, the list's own index stays in range";
    list.SetCurrentIndex(1, false);
    tree.AddSubItem("preset")->SetAttribute("value", "a");
    pictured.Actualise();
    EXPECT_EQ(list.current, 1);
    EXPECT_EQ(Rows(list), "aaaa|aa|a");
}

// Selecting a preset selects its folder's node and the preset's row among its folder's presets.
TEST_F(PresetWindowTest, SelectingAPresetShowsItsFolderAndRow)
{
    Write("Named", PresetsDocument("<preset name=\"t\"/><Directory Name=\"A\"><preset name=\"a1\"/>"
                                   "<Directory Name=\"Sub\"/><preset name=\"a2\"/>"
                                   "<preset name=\"a3\"/></Directory>"));
    YPresetWindow& window = Open(named);
    Show(window);
    YXMLItem& tree = window.GetPresetTree();
    YXMLItem* a = tree.GetSubItem(1);
    YPresetFolderNode* nodeA = Folder(window.GetRootNode(), "A");

    // preset, Directory, preset, preset: the third preset is row 2.
    window.SelectPreset(a->GetSubItem(3));
    EXPECT_EQ(window.GetTree()->GetCurrentItem(), nodeA);
    EXPECT_EQ(Rows(*window.GetList()), "a1|a2|a3");
    EXPECT_EQ(window.GetList()->current, 2);
    window.SelectPreset(a->GetSubItem(0));
    EXPECT_EQ(window.GetList()->current, 0);

    window.SelectPreset(tree.GetSubItem(0));
    EXPECT_EQ(window.GetTree()->GetCurrentItem(), window.GetRootNode());
    EXPECT_EQ(Rows(*window.GetList()), "t");

    // A folder the tree has no node for: no node is selected, the refill takes the root.
    YXMLItem* stray = tree.AddSubItem("Directory");
    stray->SetAttribute("Name", "Stray");
    YXMLItem* strayPreset = stray->AddSubItem("preset");
    strayPreset->SetAttribute("name", "s");
    window.SelectPreset(strayPreset);
    EXPECT_EQ(window.GetTree()->GetCurrentItem(), window.GetRootNode());
    EXPECT_EQ(Rows(*window.GetList()), "t");

    // Choosing a folder in the tree refills the list.
    window.GetTree()->SetSelected(nodeA, true);
    SettleAndDispatch();
    EXPECT_EQ(Rows(*window.GetList()), "a1|a2|a3");
    EXPECT_TRUE(window.GetRenameFolderButton()->IsEnabled());
    EXPECT_TRUE(window.GetDeleteFolderButton()->IsEnabled());
}

// The saved state brings back the folder and the row; a pending preset wins over them.
TEST_F(PresetWindowTest, TheSavedStateComesBackAndThePendingPresetWins)
{
    Write("Named",
          PresetsDocument("<Directory Name=\"A\"/><Directory Name=\"B\"><preset name=\"b0\"/>"
                          "<preset name=\"b1\"/></Directory><Directory Name=\"C\">"
                          "<preset name=\"c0\"/><preset name=\"c1\"/></Directory>"));
    named.currentPresetIndex = -1;
    YXMLItem state("state");
    {
        YPresetWindow& window = Open(named);
        Show(window);
        window.GetTree()->SetSelected(Folder(window.GetRootNode(), "B"), true);
        SettleAndDispatch();
        window.GetList()->SetCurrentIndex(1, false);
        window.StoreState(state);
        windows.clear();
    }
    {
        YPresetWindow& window = Open(named);
        window.RestoreState(state);
        EXPECT_EQ(window.GetTree()->GetCurrentItem(), Folder(window.GetRootNode(), "B"));
        EXPECT_EQ(Rows(*window.GetList()), "b0|b1");
        EXPECT_EQ(window.GetList()->current, 1);
        windows.clear();
    }
    named.currentPresetIndex = 2;
    YPresetWindow& window = Open(named);
    window.RestoreState(state);
    EXPECT_EQ(window.GetTree()->GetCurrentItem(), Folder(window.GetRootNode(), "C"));
    EXPECT_EQ(window.GetList()->current, 0);
    EXPECT_EQ(window.GetPendingPreset(), nullptr);
}

// Two windows over one file: the second one's save would undo the first one's, so it is
// refused, and the second window shows the file as it is now.
TEST_F(PresetWindowTest, ASaveOverAFileChangedElsewhereIsRefusedAndTheFileShownAgain)
{
    Write("Named", PresetsDocument("<Directory Name=\"A\"><preset name=\"a\" compressed=\"1\">00"
                                   "</preset></Directory>"));
    YPresetManagerT<NamedThing> other;
    other.name = YString("Named");
    YPresetWindow& first = Open(named);
    YPresetWindow& second = Open(other);
    second.GetTree()->SetSelected(Folder(second.GetRootNode(), "A"), true);
    SettleAndDispatch();

    YXMLItem* added = first.GetPresetTree().GetSubItem(0)->AddSubItem("preset");
    added->SetAttribute("name", "from first");
    added->SetAttribute("compressed", "1");
    first.SaveToFile();

    second.GetPresetTree().AddSubItem("preset")->SetAttribute("name", "from second");
    EXPECT_EQ(ThrownText([&] { second.SaveToFile(); }),
              "The presets file was changed elsewhere. The window shows it again; please repeat "
              "the command.");
    EXPECT_EQ(Read("Named").find("from second"), std::string::npos);
    EXPECT_NE(Read("Named").find("from first"), std::string::npos);
    EXPECT_EQ(second.GetTree()->GetCurrentItem(), Folder(second.GetRootNode(), "A"));
    EXPECT_EQ(Rows(*second.GetList()), "a|from first");
    // Now in step with the file, its next save goes through.
    second.SaveToFile();
    EXPECT_NE(Read("Named").find("from first"), std::string::npos);
    // The windows go before the manager they serve.
    windows.clear();
}

// The window compares the file with the bytes it parsed: every byte of them, also those the
// parser never looks at, and only those.
TEST_F(PresetWindowTest, AFileChangedByOneByteIsTakenForAChangeAndAnUnchangedOneIsNot)
{
    std::string many;
    for (int i = 0; i < 200; ++i)
        many += "<preset name=\"\xC3\xA9t\xC3\xA9 " + std::to_string(i) +
                "\" compressed=\"1\">00</preset>\r\n";
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"bytes after the root element", PresetsDocument("") + "<!-- after -->\n  "},
        {"many lines, CRLF, a byte-order mark", "\xEF\xBB\xBF" + PresetsDocument(many)},
        {"empty", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Write("Named", c.bytes);
        YPresetWindow& unchanged = Open(named);
        EXPECT_NO_THROW(unchanged.SaveToFile());

        Write("Named", c.bytes);
        YPresetWindow& changed = Open(named);
        std::string other = c.bytes.empty() ? std::string(" ") : c.bytes;
        other.back() = other.back() == ' ' ? '\t' : ' ';
        Write("Named", other);
        EXPECT_THROW(changed.SaveToFile(), YException);
        EXPECT_EQ(Read("Named"), other);
        windows.clear();
    }
    EXPECT_TRUE(Errors().empty());
}

// A file that cannot be rewritten after packing stays as it is, and the next save of the
// window is not taken for a change made elsewhere.
TEST_F(PresetWindowTest, AFileThatCannotBeRewrittenIsKept)
{
    std::string bands;
    for (int i = 0; i < 40; ++i)
        bands += "<band f=\"" + std::to_string(i * 7919 % 20000) + "\"/>";
    Write("Named", PresetsDocument("<preset name=\"p\" value=\"1\">" + bands + "</preset>"));
    const std::string bytes = Read("Named");
    {
        // Files may not grow past a few bytes while the window opens: its rewrite fails, for
        // root as for anyone.
        const ScopedTinyFileLimit limit;
        ASSERT_TRUE(limit.IsSet());
        Open(named);
    }
    YPresetWindow& window = *windows.back();
    EXPECT_EQ(Read("Named"), bytes);
    EXPECT_TRUE(YIsCompressedPreset(*window.GetPresetTree().GetSubItem(0)));
    window.SaveToFile();
    YXMLItem file;
    ASSERT_TRUE(ReadDocument(file, Read("Named")));
    EXPECT_TRUE(YIsCompressedPreset(*file.GetSubItem(0)));
    EXPECT_TRUE(Errors().empty());
}

// A window its owner destroyed leaves no pointer behind in the manager.
TEST_F(PresetWindowTest, AWindowDestroyedFirstLeavesTheManagersSlotEmpty)
{
    auto* window = new YPresetWindow(named, YPresetManagerT<NamedThing>::KindFunctions(), &owner);
    named.presetWindow = window;
    delete window;
    EXPECT_EQ(named.presetWindow, nullptr);
    // The manager deletes the window it still holds, and the window does not touch it after.
    {
        YPresetManagerT<NamedThing> shortLived;
        shortLived.name = YString("Named");
        shortLived.presetWindow =
            new YPresetWindow(shortLived, YPresetManagerT<NamedThing>::KindFunctions(), &owner);
    }
}

// The window as a person sees it: three nested folders, one chosen, and its presets.
TEST_F(PresetWindowTest, ThePictureShowsTheFoldersAndTheChosenFoldersPresets)
{
    Write("Named", PresetsDocument("<preset name=\"20 Top\"/><Directory Name=\"20 Outer\">"
                                   "<preset name=\"20 One\"/><preset name=\"20 Two\"/>"
                                   "<Directory Name=\"20 Middle\"><Directory Name=\"20 Inner\">"
                                   "<preset name=\"20 Deep\"/></Directory></Directory>"
                                   "<preset name=\"20 Three\"/></Directory>"));
    named.currentPresetIndex = 2;
    YPresetWindow& window = Open(named);
    Show(window);
    YPresetFolderTree& tree = *window.GetTree();
    YPresetFolderNode* outer = Folder(window.GetRootNode(), "20 Outer");
    ASSERT_EQ(tree.GetCurrentItem(), outer);
    EXPECT_EQ(Rows(*window.GetList()), "20 One|20 Two|20 Three");

    YBitmap shot;
    ImageToBitmap(backend->Screenshot(system->GetWindowHandle(&window)), shot);
    WriteArtefact(shot, "preset-window-flat.png");

    // The chosen folder's row is drawn highlighted, the others not.
    const YPoint at = tree.GetPositionInWindow();
    const auto pixel = [&](YPresetFolderNode* node)
    {
        const YRectangle r = tree.GetItemRect(node);
        const int32_t x = at.x + r.right - 4;
        const int32_t y = at.y + (r.top + r.bottom) / 2;
        return shot.GetColor(x, y);
    };
    EXPECT_TRUE(SameColor(pixel(outer), ListStyle::Highlight())) << Describe(pixel(outer));
    YPresetFolderNode* inner = Folder(window.GetRootNode(), "20 Inner");
    EXPECT_FALSE(SameColor(pixel(inner), ListStyle::Highlight())) << Describe(pixel(inner));
}

// The same window in the installed style, for a person to look at.
TEST_F(PresetWindowTest, ThePictureInTheInstalledStyle)
{
    YTexturedStyle textured;
    ASSERT_TRUE(LoadInstalledStyle(textured));
    Write("Named", PresetsDocument("<preset name=\"Flat\"/><Directory Name=\"Mastering\">"
                                   "<preset name=\"Loud\"/><preset name=\"Warm and wide\"/>"
                                   "<Directory Name=\"Vocals\"><Directory Name=\"Bright\">"
                                   "<preset name=\"Air\"/></Directory></Directory>"
                                   "<preset name=\"Gentle\"/></Directory>"));
    named.currentPresetIndex = 2;
    YPresetWindow& window = Open(named);
    window.SetStyle(&textured);
    Show(window);
    // Asked narrower than its content needs: the window keeps its minimal width, and every
    // button of both rows is as wide as its caption.
    window.Resize(600, 400);
    window.UpdateDisplay();
    Settle();
    EXPECT_GE(window.GetCurrentSize().width, window.GetMinimalSize().width);
    for (YControl* panel :
         {static_cast<YControl*>(window.GetTree()), static_cast<YControl*>(window.GetList())})
    {
        for (YControl* child : panel->GetChildren())
        {
            if (dynamic_cast<YButton*>(child) != nullptr)
            {
                EXPECT_GE(child->GetCurrentSize().width, child->GetStoredMinimalSize().width)
                    << Ascii(child->GetName());
            }
        }
    }
    ASSERT_EQ(window.GetTree()->GetCurrentItem(), Folder(window.GetRootNode(), "Mastering"));
    EXPECT_EQ(Rows(*window.GetList()), "Loud|Warm and wide|Gentle");
    YBitmap shot;
    ImageToBitmap(backend->Screenshot(system->GetWindowHandle(&window)), shot);
    WriteArtefact(shot, "preset-window.png");
    windows.clear();
}

} // namespace
