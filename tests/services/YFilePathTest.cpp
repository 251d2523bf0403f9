/*
 * Checks how YFile joins, splits and converts paths, which file names it accepts, and where it
 * finds the system's folders. The path tests are mostly tables of inputs and expected texts, with
 * "/" as the sole separator and "\" as an ordinary character. The system folder tests run on a
 * fixture with a home folder and environment of its own, so that variables and files can be
 * changed one at a time and the answer asked again.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "foundation/YException.h"
#include "services/YFile.h"
#include "tests/services/TestFolder.h"
#include "tests/services/TestPipes.h"

namespace
{
YString Y(const char* text)
{
    return YFile::FromSystemPath(text);
}

// Two inputs and the expected result, shared by several tables. What a and b mean depends on the
// table: first and second part, path and base, or path and extension.
struct TwoTexts
{
    const char* a;
    const char* b;
    const char* result;
};

TEST(YFilePath, CombinePathJoinsAndGoesUpButNeverAboveTheRoot)
{
    // Each leading ".." of the second part removes one named component: "/a/b" with "../../c"
    // loses b, then a, and gives "/c". Where no name is left to remove, the ".." is kept, as in
    // "../" with "../x". A ".." already in the first part is not cancelled against the name before
    // it, so "x/../" with "../y" becomes "x/../../y".
    const TwoTexts cases[] = {
        {"/a", "b", "/a/b"},
        {"/a/", "/b", "/a/b"},
        {"/a/b", "../c", "/a/c"},
        {"/a/b", "../../c", "/c"},
        {"/a", "../../x", "/../x"}, // the root stays; the system reads /.. as /
        {"/", "b", "/b"},
        {"a", "..", ""},
        {"a/b", "..", "a/"},
        {"../", "../x", "../../x"},
        {"x/../", "../y", "x/../../y"},
        {"", "b", "b"},
        {"a", "", "a"},
        {"/a", "..b", "/a/..b"},
        {"a\\b", "c", "a\\b/c"}, // "\" is part of a name
    };
    for (const TwoTexts& c : cases)
        EXPECT_EQ(Text(YFile::CombinePath(Y(c.a), Y(c.b))), c.result) << c.a << " + " << c.b;
}

TEST(YFilePath, GetRelativePathComparesComponentsExactly)
{
    // path, base, result
    const TwoTexts cases[] = {
        {"/a/b/c", "/a/x", "../b/c"},
        {"/a/b", "/a", "b"},
        {"/a", "/", "a"},
        {"/a/b", "/a/b", ""},
        {"/x/y", "/a", "../x/y"},
        {"/A/b", "/a", "../A/b"}, // names differing in case are different folders
        {"a/b", "c", "a/b"},      // nothing in common: unchanged
    };
    // Each base component beyond the common part turns into one "..". For "/a/b/c" against "/a/x"
    // the common part is "/a", the leftover x gives "..", and "b/c" follows. Two absolute paths
    // share at least the root, so "/x/y" against "/a" still gives "../x/y".
    for (const TwoTexts& c : cases)
        EXPECT_EQ(Text(YFile::GetRelativePath(Y(c.a), Y(c.b))), c.result)
            << c.a << " against " << c.b;
}

TEST(YFilePath, GetDirectoryAndFileNameParts)
{
    struct Case
    {
        const char* path;
        const char* directory;
        const char* extension;
        const char* name;
        const char* withoutExtension;
        const char* fileName;
    };
    // The extension starts after the last dot of the last component, so "/a.b/c" has none and
    // "a.tar.gz" has "gz". A leading dot counts as well: ".hidden" is all extension and has a
    // blank name. The directory has no trailing "/" unless it is the root itself. In
    // "C:\dir.d\file" there is no "/", so the whole text is one file name and its extension is
    // "d\file".
    const Case cases[] = {
        {"/a/b.txt", "/a", "txt", "b", "/a/b", "b.txt"},
        {"/a", "/", "", "a", "/a", "a"},
        {"/", "", "", "", "/", ""},
        {"name.txt", "", "txt", "name", "name", "name.txt"},
        {"/a.b/c", "/a.b", "", "c", "/a.b/c", "c"},
        {"/x/a.tar.gz", "/x", "gz", "a.tar", "/x/a.tar", "a.tar.gz"},
        {"/x/.hidden", "/x", "hidden", "", "/x/", ".hidden"},
        {"/x/Loop.WAV", "/x", "WAV", "Loop", "/x/Loop", "Loop.WAV"},
        {"/a\\b/c\\d.e", "/a\\b", "e", "c\\d", "/a\\b/c\\d", "c\\d.e"},
        {"/styles/my.style.yrf", "/styles", "yrf", "my.style", "/styles/my.style", "my.style.yrf"},
        {"README", "", "", "README", "README", "README"},
        {"/.dirsettings", "/", "dirsettings", "", "/", ".dirsettings"},
        // A "\" is part of a name, also before a later "/".
        {"C:\\styles/blue.yrf", "C:\\styles", "yrf", "blue", "C:\\styles/blue", "blue.yrf"},
        {"C:\\a\\b/c", "C:\\a\\b", "", "c", "C:\\a\\b/c", "c"},
        {"C:\\dir.d\\file", "", "d\\file", "C:\\dir", "C:\\dir", "C:\\dir.d\\file"},
    };
    for (const Case& c : cases)
    {
        YString path = Y(c.path);
        EXPECT_EQ(Text(YFile::GetDirectory(path)), c.directory) << c.path;
        EXPECT_EQ(Text(YFile::GetExtension(path)), c.extension) << c.path;
        EXPECT_EQ(Text(YFile::GetNameWithoutExtension(path)), c.name) << c.path;
        EXPECT_EQ(Text(YFile::RemoveExtension(path)), c.withoutExtension) << c.path;
        EXPECT_EQ(Text(YFile::GetFileName(path)), c.fileName) << c.path;
    }
    EXPECT_EQ(Text(YFile::ReplaceFileName(Y("/a/b.txt"), Y("c.xml"))), "/a/c.xml");
    // The root's "/" is neither lost nor doubled, and a bare name in the next check gets no "/"
    // put in front.
    EXPECT_EQ(Text(YFile::ReplaceFileName(Y("/b"), Y("c"))), "/c");
    EXPECT_EQ(Text(YFile::ReplaceFileName(Y("b.txt"), Y("c"))), "c");
}

TEST(YFilePath, AppendExtensionAddsTheDotAndLeavesTheCallersText)
{
    const TwoTexts cases[] = {
        {"Default", "yrf", "Default.yrf"},
        {"", "yrf", ".yrf"},
        {"/a/b", "", "/a/b."},
        {"/a.b/c.d", "e", "/a.b/c.d.e"},
    };
    // An extension already present is kept, not replaced: "c.d" with "e" gives "c.d.e".
    for (const TwoTexts& c : cases)
    {
        YString path = Y(c.a);
        // A copy made before the call. Both it and the original must keep their text afterwards,
        // which would fail if the extension were added in a buffer that copies share.
        YString shared = path;
        EXPECT_EQ(Text(YFile::AppendExtension(path, Y(c.b))), c.result) << c.a << " + " << c.b;
        EXPECT_EQ(Text(path), c.a);
        EXPECT_EQ(Text(shared), c.a);
    }
}

TEST(YFilePath, GetFullPathTakesRelativePathsFromTheWorkingDirectory)
{
    TestFolder folder;
    // The working directory belongs to the whole process, so it is saved here and restored at the
    // end for the tests that follow.
    std::string saved = std::filesystem::current_path();
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    // One trailing "/" is dropped and no more: "/tmp/" gives "/tmp" but "/a//" gives "/a/", and
    // "/" alone stays. A trailing "\" is part of the name and stays too.
    struct Case
    {
        const char* path;
        std::string full;
    } cases[] = {
        {"", ""},
        {"/", "/"},
        {"/tmp/", "/tmp"},
        {"/a//", "/a/"},
        {"sub/file.txt", folder.Path("sub/file.txt")},
        {"a\\b\\", folder.Path("a\\b\\")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(YFile::GetFullPath(Y(c.path))), c.full) << c.path;
    EXPECT_EQ(Text(YFile::GetWorkingDirectory()), folder.Path());
    // The root is the one working directory that already ends in "/", so joining must give "/x"
    // and not "//x".
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_EQ(Text(YFile::GetFullPath(Y("x"))), "/x");
    EXPECT_EQ(Text(YFile::GetWorkingDirectory()), "/");
    ASSERT_EQ(chdir(saved.c_str()), 0);
}

TEST(YFilePath, NonAsciiNamesReachTheSystemAsUtf8)
{
    // The last character lies beyond U+FFFF and takes two UTF-16 units. Both must be combined into
    // the one four-byte sequence F0 9D 84 9E, not encoded one by one.
    YString name = YString::FromWide(u"Cr\u00e8me \U0001D11E");
    EXPECT_EQ(YFile::ToSystemPath(name), "Cr\xc3\xa8me \xf0\x9d\x84\x9e");
    EXPECT_EQ(YFile::FromSystemPath("Cr\xc3\xa8me \xf0\x9d\x84\x9e"), name);
}

TEST(YFilePath, SafeFileNamesRejectWhatCouldChangeThePath)
{
    // Separators and control characters each become one "_", so "../etc" turns into ".._etc".
    // Names that are exactly "." or ".." are replaced whole, while "..a" is fine as it is. The row
    // with the embedded null gives its length of 3, because the text would otherwise end at the
    // null.
    struct Case
    {
        std::u16string name;
        bool safe;
        std::u16string made;
    } cases[] = {
        {u"Live Set", true, u"Live Set"},
        {u"Cr\u00e8me.ypresets", true, u"Cr\u00e8me.ypresets"},
        {u"..a", true, u"..a"},
        {u"", false, u"_"},
        {u".", false, u"_"},
        {u"..", false, u"_"},
        {u"../etc", false, u".._etc"},
        {u"a/b", false, u"a_b"},
        {u"a\\b", false, u"a_b"},
        {std::u16string(u"a\0b", 3), false, u"a_b"},
        {u"a\nb\x1f\x7f", false, u"a_b__"},
    };
    for (const Case& c : cases)
    {
        YString name = Heap(c.name);
        EXPECT_EQ(YFile::IsSafeFileName(name), c.safe) << Text(name);
        YString made = YFile::MakeSafeFileName(name);
        EXPECT_EQ(Chars(made), c.made) << Text(name);
        // Whatever comes out must pass the check itself, so callers need not test the made name
        // again.
        EXPECT_TRUE(YFile::IsSafeFileName(made));
    }
}

// Adds short helpers to TestHome, whose folder and environment the tests below change. The home
// lies in "home" under the test folder, so files can also be placed beside it.
class YFileSystemPath : public TestHome
{
protected:
    std::string Home(const std::string& relative = "") const
    {
        return relative.empty() ? folder.Path("home") : folder.Path("home/" + relative);
    }
    std::string Kind(int32_t kind) const { return Text(YFile::GetSystemPath(kind)); }
};

TEST_F(YFileSystemPath, FollowsTheBaseDirectoryRules)
{
    EXPECT_EQ(Kind(YFile::UserData), Home(".local/share/Korvanta"));
    EXPECT_EQ(Kind(YFile::User), Home());
    EXPECT_EQ(Kind(YFile::UserStartMenu), Home(".local/share/applications"));
    EXPECT_EQ(Kind(YFile::Data), "/usr/local/share/Korvanta");
    EXPECT_EQ(Kind(YFile::UserDesktop), Home("Desktop"));
    EXPECT_EQ(Kind(YFile::System), "/");
    EXPECT_EQ(Kind(YFile::Fonts), "/usr/share/fonts");
    EXPECT_EQ(Kind(YFile::ProgramFiles), "/usr");
    EXPECT_EQ(Kind(YFile::Temp), "/tmp");

    env.Set("XDG_DATA_HOME", folder.Path("data/"));
    // The first entry is relative and skipped, and the second loses its trailing "/", so Data
    // becomes a folder under "/opt/share". The third is not reached.
    env.Set("XDG_DATA_DIRS", "relative/share:/opt/share/:/usr/share");
    env.Set("TMPDIR", folder.Path("tmp/"));
    EXPECT_EQ(Kind(YFile::UserData), folder.Path("data/Korvanta"));
    EXPECT_EQ(Kind(YFile::Data), "/opt/share/Korvanta");
    EXPECT_EQ(Kind(YFile::Temp), folder.Path("tmp"));

    // Relative values are not valid base directories and are ignored.
    env.Set("XDG_DATA_HOME", "data");
    env.Set("TMPDIR", "tmp");
    EXPECT_EQ(Kind(YFile::UserData), Home(".local/share/Korvanta"));
    EXPECT_EQ(Kind(YFile::Temp), "/tmp");
}

TEST_F(YFileSystemPath, DocumentsComeFromTheUserDirsTableThenTheHome)
{
    // With neither a table nor a Documents folder, the answer is the home itself; making the
    // folder is enough to change it on the next call.
    EXPECT_EQ(Kind(YFile::UserDocuments), Home());
    std::filesystem::create_directories(Home("Documents"));
    EXPECT_EQ(Kind(YFile::UserDocuments), Home("Documents"));
    EXPECT_EQ(Kind(YFile::Documents), Home("Documents"));

    folder.Write("home/.config/user-dirs.dirs", "# written by xdg-user-dirs-update\n"
                                                "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                                "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    // The table wins over the existing Documents folder, and $HOME in it is replaced. The test
    // makes no Dokumente folder, so the entry is taken without its target having to exist.
    EXPECT_EQ(Kind(YFile::UserDocuments), Home("Dokumente"));
    EXPECT_EQ(Kind(YFile::UserDesktop), Home("Schreibtisch"));

    // Moves the place where the table is looked for. The new table's absolute entry is used as it
    // stands, less its trailing "/".
    env.Set("XDG_CONFIG_HOME", folder.Path("config"));
    folder.Write("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n");
    EXPECT_EQ(Kind(YFile::UserDocuments), "/srv/docs");
}

// The table is a nicety: a named pipe or a folder in its place must neither hold the
// lookup up nor stop it.
TEST_F(YFileSystemPath, AUserDirsTableThatIsNoFileIsPassedOver)
{
    std::filesystem::create_directories(Home("Documents"));
    std::filesystem::create_directories(Home(".config"));
    TestPipes pipes;
    pipes.Make(Home(".config/user-dirs.dirs"));
    std::string documents;
    // Opening a pipe for reading waits for a writer, and none comes here, so a plain open would
    // hang.
    EXPECT_TRUE(pipes.ReturnsWithoutWaiting([&] { documents = Kind(YFile::UserDocuments); }));
    EXPECT_EQ(documents, Home("Documents"));
    // The pipe has to go first, since a folder cannot be made under a name that is taken.
    std::filesystem::remove(Home(".config/user-dirs.dirs"));
    std::filesystem::create_directories(Home(".config/user-dirs.dirs"));
    EXPECT_EQ(Kind(YFile::UserDocuments), Home("Documents"));
}

TEST_F(YFileSystemPath, UnknownKindsThrow)
{
    for (int32_t kind : {-1, 16, 1000})
    {
        try
        {
            YFile::GetSystemPath(kind);
            ADD_FAILURE() << kind;
        }
        catch (const YException& e)
        {
            EXPECT_EQ(Text(e.GetMessage()), "Could not retrieve system path. Invalid argument");
            // Zero, because the bad argument is found by YFile and not reported by a system call.
            EXPECT_EQ(e.GetCode(), 0);
        }
    }
}

TEST_F(YFileSystemPath, TheComputerListsTheRootThenTheHome)
{
    YStringList roots;
    // Already in the list before the call: GetDrives appends and must not clear what the caller
    // has collected.
    roots.Add("kept");
    YFile::GetDrives(roots);
    ASSERT_GE(roots.Count(), 3);
    EXPECT_EQ(Text(roots[0]), "kept");
    EXPECT_EQ(Text(roots[1]), "/");
    EXPECT_EQ(Text(roots[2]), Home());
    // Whatever follows the home depends on the machine, so these entries are checked just for
    // being folders.
    for (int32_t i = 3; i < roots.Count(); ++i)
        EXPECT_TRUE(YFile::IsDirectory(roots[i])) << Text(roots[i]);
}
} // namespace
