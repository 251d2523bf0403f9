/*
 * Builds a small temporary folder of copied DejaVu faces and checks how YSystemFontList scans it,
 * sorts it and answers lookups. A list is given its folders at construction, and the tests call
 * Scan before they read GetFonts or call Find. Paths travel as raw bytes in std::filesystem and as
 * YString in the list, with YFile::FromSystemPath converting between them so that both sides
 * compare equal. The last test needs no scan: it changes HOME and XDG_DATA_HOME and looks at the
 * folders reported for them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/YException.h"
#include "gui/fonts/YFont.h"
#include "gui/fonts/YSystemFontList.h"
#include "services/YFile.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/FontTestSupport.h"
#include "tests/services/TestPipes.h"

namespace
{

namespace fs = std::filesystem;

const fs::path DejaVu = "/usr/share/fonts/truetype/dejavu";

// A fonts folder of its own: faces in sub-folders (one with a name beyond
// ASCII), and a text file that is no font.
class YSystemFontListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A folder of its own: tests of this fixture run side by side in separate processes.
        std::string pattern = (fs::temp_directory_path() / "fontlist-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so it needs the writable buffer;
        // m_root is taken from the pattern only after that.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        fs::create_directories(m_root / "serif");
        fs::create_directories(m_root / "sans-\xC3\xBC");
        fs::copy_file(DejaVu / "DejaVuSerif-Bold.ttf", m_root / "serif" / "a.ttf");
        fs::copy_file(DejaVu / "DejaVuSerif-Italic.ttf", m_root / "serif" / "b.ttf");
        fs::copy_file(DejaVu / "DejaVuSans-Bold.ttf", m_root / "sans-\xC3\xBC" / "bold.ttf");
        fs::copy_file(DejaVu / "DejaVuSans.ttf", m_root / "book.ttf");
        fs::copy_file(DejaVu / "DejaVuSansCondensed.ttf", m_root / "condensed.ttf");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a scan starts.
        std::ofstream(m_root / "readme.txt") << "These are fonts.\n";
    }
    // Also runs after a failed assertion. It can only empty folders it may enter, so a test that
    // takes permissions away has to give them back first.
    void TearDown() override { fs::remove_all(m_root); }

    YString Root() const { return YFile::FromSystemPath(m_root.c_str()); }
    std::string PathOf(const fs::path& relative) const { return (m_root / relative).string(); }

    fs::path m_root;
};

TEST_F(YSystemFontListTest, ScanListsEveryFaceSortedAndSkipsOtherFiles)
{
    YStringList folders;
    folders.Add(Root());
    YSystemFontList list(std::move(folders));
    list.Scan();
    std::vector<std::string> names;
    for (const YFontDescriptor* font : list.GetFonts())
        names.push_back(Ascii(font->Name));
    // Bold and italic are not part of the name: both serif files appear as "DejaVu Serif". The
    // regular sans face is listed as "DejaVu Sans Book", which leaves the bold file as the plain
    // "DejaVu Sans" at index 0.
    EXPECT_EQ(names,
              (std::vector<std::string>{"DejaVu Sans", "DejaVu Sans Book", "DejaVu Sans Condensed",
                                        "DejaVu Serif", "DejaVu Serif"}));
    // The path beyond ASCII reached FreeType intact.
    EXPECT_EQ(Chars(list.GetFonts()[0]->Path),
              Chars(YFile::FromSystemPath(PathOf("sans-\xC3\xBC/bold.ttf").c_str())));
}

// A fonts folder the scan cannot read, or a sub-folder whose name is no UTF-8, costs only
// the faces inside it: every other folder's faces are still found.
TEST_F(YSystemFontListTest, AFolderThatCannotBeReadCostsOnlyItsOwnFaces)
{
    // The byte 0xFF never occurs in valid UTF-8. The mono face copied inside is therefore absent
    // from the expected names.
    fs::create_directories(m_root / "bad-\xff");
    fs::copy_file(DejaVu / "DejaVuSansMono.ttf", m_root / "bad-\xff" / "mono.ttf");
    fs::create_directories(m_root / "closed");
    fs::copy_file(DejaVu / "DejaVuSerif-Bold.ttf", m_root / "closed" / "serif.ttf");
    fs::permissions(m_root / "closed", fs::perms::none);
    // Asked while the permissions are still removed, because the answer decides which names are
    // expected. A root user passes this check in spite of perms::none.
    const bool closedReadable = access(PathOf("closed").c_str(), R_OK | X_OK) == 0;
    YStringList folders;
    folders.Add(YFile::FromSystemPath(PathOf("closed").c_str()));
    // The closed folder is met twice, once as a listed folder and once beneath the root, so its
    // failure is tried in both places.
    folders.Add(Root());
    YSystemFontList list(std::move(folders));
    list.Scan();
    fs::permissions(m_root / "closed", fs::perms::owner_all);
    std::vector<std::string> names;
    for (const YFontDescriptor* font : list.GetFonts())
        names.push_back(Ascii(font->Name));
    std::vector<std::string> expected = {"DejaVu Sans", "DejaVu Sans Book", "DejaVu Sans Condensed",
                                         "DejaVu Serif", "DejaVu Serif"};
    // The closed face then appears once for each route to it, giving seven names. "DejaVu Serif"
    // sorts last, so appending keeps the order.
    if (closedReadable) // running with the rights to read any folder: listed, and in the root
        expected.insert(expected.end(), {"DejaVu Serif", "DejaVu Serif"});
    EXPECT_EQ(names, expected);
}

TEST_F(YSystemFontListTest, LookupFindsTheStyleOrTheFirstOfTheName)
{
    YStringList folders;
    folders.Add(Root());
    YSystemFontList list(std::move(folders));
    list.Scan();
    // Each row sets either file or message, never both; the unset one marks the outcome that must
    // not happen.
    struct Case
    {
        const char* name;
        bool bold, italic, anyStyle;
        // The file found, or the failure.
        std::optional<std::string> file;
        const char* message;
    };
    // Names match without regard to case but only as a whole: "DejaVu" fails even with anyStyle.
    // Italic "DejaVu Sans" fails when the style must match, yet with anyStyle yields the bold
    // file, the only entry of that name.
    const Case cases[] = {
        {"DejaVu Serif", true, false, false, "serif/a.ttf", nullptr},
        {"dejavu SERIF", false, true, false, "serif/b.ttf", nullptr},
        {"DejaVu Serif", true, true, false, std::nullopt,
         "Font DejaVu Serif was not found in the system with correct styles."},
        // The first entry of the list is reached.
        {"DejaVu Sans", true, false, false, "sans-\xC3\xBC/bold.ttf", nullptr},
        {"DejaVu Sans", false, true, false, std::nullopt,
         "Font DejaVu Sans was not found in the system with correct styles."},
        {"DejaVu Sans", false, true, true, "sans-\xC3\xBC/bold.ttf", nullptr},
        {"DejaVu Sans Condensed", false, false, false, "condensed.ttf", nullptr},
        {"DejaVu", false, false, true, std::nullopt, "Font DejaVu was not found in the system."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + (c.bold ? " bold" : "") + (c.italic ? " italic" : ""));
        try
        {
            const YFontDescriptor& found =
                list.Find(YString::FromAnsi(c.name), c.bold, c.italic, c.anyStyle);
            // Leaves the test when a row that expects a failure finds a font, before the empty
            // optional is dereferenced below.
            ASSERT_TRUE(c.file.has_value()) << "found " << Ascii(found.Path);
            EXPECT_EQ(Chars(found.Path), Chars(YFile::FromSystemPath(PathOf(*c.file).c_str())));
        }
        catch (const YException& e)
        {
            ASSERT_NE(c.message, nullptr) << Ascii(e.GetMessage());
            EXPECT_EQ(Ascii(e.GetMessage()), c.message);
            EXPECT_EQ(e.GetCode(), 0);
        }
    }

    // Regular asked, anyStyle: the first of the name, whose style the font
    // then synthesises.
    const YFontDescriptor& any = list.Find("DejaVu Serif", false, false, true);
    // Three sans entries come first, so index 3 is the first of the two serif ones.
    EXPECT_EQ(any.Path, list.GetFonts()[3]->Path);
    YFont font;
    // The face found is bold only. Asking for italic adds that flag, and Bold stays although false
    // is passed for it.
    font.LoadFromDescriptor(list.Find("DejaVu Sans", false, true, true));
    font.SetStyle(false, true);
    EXPECT_EQ(font.Style, YFontDescriptor::Bold | YFontDescriptor::Italic);
}

TEST_F(YSystemFontListTest, NamedPipesAmongTheFontsAreSkippedWithoutWaiting)
{
    TestPipes pipes;
    pipes.Make(PathOf("pipe.ttf"));
    // A pipe without a font extension, in a sub-folder. Opening a pipe for reading normally blocks
    // until a writer appears, which would hang the scan.
    pipes.Make(PathOf("serif/pipe"));
    YStringList folders;
    folders.Add(Root());
    YSystemFontList list(std::move(folders));
    EXPECT_TRUE(pipes.ReturnsWithoutWaiting([&] { list.Scan(); }));
    EXPECT_EQ(list.GetFonts().Count(), 5);

    // A descriptor that names a pipe is refused as a file FreeType cannot open.
    YFontDescriptor descriptor;
    // Filled in by hand, so the load meets the pipe without the scan having filtered it out.
    descriptor.Path = YFile::FromSystemPath(PathOf("pipe.ttf").c_str());
    std::string message;
    EXPECT_TRUE(pipes.ReturnsWithoutWaiting(
        [&]
        {
            YFont font;
            try
            {
                font.LoadFromDescriptor(descriptor);
            }
            catch (const YException& e)
            {
                // Caught inside the callback and carried out by reference. If nothing is thrown
                // the message stays empty and the comparison below fails.
                message = Ascii(e.GetMessage());
            }
        }));
    EXPECT_EQ(message, "Invalid file contents. Invalid font file format.");
}

TEST_F(YSystemFontListTest, SystemFoldersExistAndComeOnceEach)
{
    struct Saved
    {
        const char* name;
        // Empty means the variable was not set, which differs from being set to an empty string
        // and is restored with unsetenv.
        std::optional<std::string> value;
    };
    Saved saved[] = {{"HOME", {}}, {"XDG_DATA_HOME", {}}};
    for (Saved& s : saved)
        if (const char* v = std::getenv(s.name))
            s.value = v;
    fs::create_directories(m_root / ".fonts");
    fs::create_directories(m_root / "data" / "fonts");

    // Asks again on every call, so each check sees the environment as it is at that moment.
    auto folders = [&]
    {
        std::vector<std::string> result;
        for (const YString& folder : YSystemFontList::GetSystemFolders())
            result.push_back(Ascii(folder));
        return result;
    };
    // Which shared folders exist depends on the machine, so the expectation is built from those
    // present, in canonical form.
    std::vector<std::string> system;
    for (const char* f : {"/usr/share/fonts", "/usr/local/share/fonts"})
        if (fs::is_directory(f))
            system.push_back(fs::canonical(f).string());
    const std::string root = fs::canonical(m_root).string();

    setenv("HOME", m_root.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    std::vector<std::string> expected = system;
    expected.push_back(root + "/.fonts"); // ~/.local/share/fonts is missing
    EXPECT_EQ(folders(), expected);

    setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
    expected = system;
    // The folder under XDG_DATA_HOME comes before ~/.fonts.
    expected.push_back(root + "/data/fonts");
    expected.push_back(root + "/.fonts");
    EXPECT_EQ(folders(), expected);

    // The same folder by another path is listed once.
    fs::create_directories(m_root / "alias");
    // alias/fonts resolves to .fonts, which HOME already supplies, so the result holds one entry
    // under the resolved path.
    fs::create_directory_symlink(m_root / ".fonts", m_root / "alias" / "fonts");
    setenv("XDG_DATA_HOME", (m_root / "alias").c_str(), 1);
    expected = system;
    expected.push_back(root + "/.fonts");
    EXPECT_EQ(folders(), expected);

    // The environment belongs to the whole process. The checks above are EXPECTs, which do not
    // return early, so a mismatch still reaches this restore.
    for (const Saved& s : saved)
    {
        if (s.value)
            setenv(s.name, s.value->c_str(), 1);
        else
            unsetenv(s.name);
    }
}

} // namespace
