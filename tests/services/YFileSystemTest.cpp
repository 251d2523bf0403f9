/*
 * Runs YFile and YFileFinder on real files, folders and symbolic links made in a TestFolder, and
 * compares the results, or the text of the YException thrown, with exact values. Paths go in as
 * YString and come back as std::string, so that the standard library can sort and compare them.
 * Finder checks go through FinderEntries, list checks through the YFileList fixture, which builds
 * the same small tree before each of its tests. The deletion tests share the global visits, which
 * has to be cleared before each walk.
 */
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "foundation/YException.h"
#include "services/YFile.h"
#include "services/YFileFilter.h"
#include "services/YFileFinder.h"
#include "tests/services/TestFolder.h"

namespace fs = std::filesystem;

namespace
{
// Takes a plain function pointer, so a lambda given here can capture nothing; that is why the
// folder is handed on as an argument. A call that does not throw gives a text no expected message
// equals, so the comparison fails readably. Exceptions other than YException pass through.
std::string MessageOf(void (*action)(const TestFolder&), const TestFolder& folder)
{
    try
    {
        action(folder);
    }
    catch (const YException& e)
    {
        return Text(e.GetMessage());
    }
    return "(no exception)";
}

std::vector<std::string> Texts(const YStringList& list)
{
    std::vector<std::string> out;
    for (const YString& s : list)
        out.push_back(Text(s));
    return out;
}

std::vector<std::string> Sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// The order in which a system lists a folder is not fixed, so the entries are sorted by name, byte
// by byte, before they are compared. The extra Next after the loop checks for each caller that a
// finished finder does not start again.
std::vector<std::pair<std::string, bool>> FinderEntries(const YString& path, bool folders,
                                                        bool files, const YFileTypeList* types)
{
    YFileFinder finder;
    finder.Begin(path, folders, files, types);
    std::vector<std::pair<std::string, bool>> out;
    YFileFinder::Entry entry;
    while (finder.Next(entry))
        out.emplace_back(Text(entry.name), entry.folder);
    EXPECT_FALSE(finder.Next(entry)) << "an ended finder stays ended";
    std::sort(out.begin(), out.end());
    return out;
}

// The filter is made with new and handed straight to a YFileTypeList by the callers, which do not
// delete it themselves.
YFileFilter* MakeFilter(const char* description, std::initializer_list<const char*> extensions)
{
    YFileFilter* filter = new YFileFilter;
    filter->description = YString::FromAnsi(description);
    for (const char* e : extensions)
        filter->extensions.Add(YString::FromAnsi(e));
    // Without extensions the range is 0 to -1, as for the "All files" filter below, so QuickSort
    // has to take an upper end below the lower one as nothing to do.
    filter->extensions.QuickSort(0, filter->extensions.Count() - 1);
    return filter;
}

TEST(YFileSystem, TestsTellFilesFoldersAndLinksApart)
{
    TestFolder folder;
    folder.Write("file.txt", "x");
    fs::create_directory(folder.Path("dir"));
    fs::create_symlink(folder.Path("dir"), folder.Path("dirlink"));
    fs::create_symlink(folder.Path("missing"), folder.Path("dangling"));
    // Exists asks about the name itself: a dangling link exists although its target does not. The
    // two directory questions follow the link, so dirlink counts as a folder and dangling does
    // not.
    struct Case
    {
        std::string path;
        bool exists, directory, accessible;
    } cases[] = {
        {"", true, true, true}, // the computer
        {"/", true, true, true},
        {folder.Path("file.txt"), true, false, false},
        {folder.Path("dir"), true, true, true},
        {folder.Path("dir/"), true, true, true},
        {folder.Path("dirlink"), true, true, true},
        {folder.Path("dangling"), true, false, false},
        {folder.Path("missing"), false, false, false},
    };
    for (const Case& c : cases)
    {
        YString path = YFile::FromSystemPath(c.path.c_str());
        EXPECT_EQ(YFile::Exists(path), c.exists) << c.path;
        EXPECT_EQ(YFile::IsDirectory(path), c.directory) << c.path;
        EXPECT_EQ(YFile::IsAccessibleDirectory(path), c.accessible) << c.path;
    }
}

TEST(YFileSystem, FinderSkipsTheDotEntriesAndFiltersFilesByType)
{
    TestFolder folder;
    // The names cover an extension in capitals, a name without a dot, and two that begin with dots
    // but are ordinary files. Skipping every name with a leading dot, rather than just "." and
    // "..", would lose ".a" and "..b".
    for (const char* name : {"Loop.WAV", "kick.aif", "notes.txt", "README", ".a", "..b"})
        folder.Write(name, "x");
    // A folder whose name ends like an audio file, and a link to it: with files alone asked for,
    // neither may slip in through the wav extension.
    fs::create_directory(folder.Path("Samples.wav"));
    fs::create_symlink(folder.Path("Samples.wav"), folder.Path("link"));
    YString path = folder.YPath();

    using Entries = std::vector<std::pair<std::string, bool>>;
    // Byte order puts the dot before letters and capitals before small letters, so "..b" comes
    // before ".a" and "README" before "kick.aif". The link is reported as a folder because its
    // target is one.
    EXPECT_EQ(FinderEntries(path, true, true, nullptr), (Entries{{"..b", false},
                                                                 {".a", false},
                                                                 {"Loop.WAV", false},
                                                                 {"README", false},
                                                                 {"Samples.wav", true},
                                                                 {"kick.aif", false},
                                                                 {"link", true},
                                                                 {"notes.txt", false}}));
    EXPECT_EQ(FinderEntries(path, true, false, nullptr),
              (Entries{{"Samples.wav", true}, {"link", true}}));

    // Loop.WAV passes the extension "wav", so the comparison ignores case.
    YFileTypeList audio;
    audio.Add(MakeFilter("Audio files", {"wav", "aif"}));
    EXPECT_EQ(FinderEntries(path, false, true, &audio),
              (Entries{{"Loop.WAV", false}, {"kick.aif", false}}));
    // A type without extensions lets any file through, and one passing type in the list is enough.
    // The six are all the files written above, including README and the two with leading dots.
    YFileTypeList all;
    all.Add(MakeFilter("Audio files", {"wav", "aif"}));
    all.Add(MakeFilter("All files", {}));
    EXPECT_EQ(FinderEntries(path, false, true, &all).size(), 6u);
    YFileTypeList none;
    // The names ".a" and "..b" do have an extension, what follows their last dot, so the empty one
    // does not let them in. README has no dot and passes.
    none.Add(MakeFilter("Text", {"txt", ""}));
    EXPECT_EQ(FinderEntries(path, false, true, &none),
              (Entries{{"README", false}, {"notes.txt", false}}))
        << "a name without a dot passes a type that lists the empty extension";
}

TEST(YFileSystem, TheComputerHasOnlyFolders)
{
    // An empty path stands for the computer, whose entries are roots. Other roots may be listed
    // too, so the test asks just for "/" among them and for the folder flag on each.
    auto roots = FinderEntries(YString(), true, true, nullptr);
    ASSERT_FALSE(roots.empty());
    EXPECT_NE(std::find(roots.begin(), roots.end(), std::make_pair(std::string("/"), true)),
              roots.end());
    for (const auto& root : roots)
        EXPECT_TRUE(root.second);
    EXPECT_TRUE(FinderEntries(YString(), false, true, nullptr).empty());
}

TEST(YFileSystem, FinderRefusesAFolderItCannotList)
{
    TestFolder folder;
    folder.Write("file.txt", "x");
    // Begin itself throws, before any Next. The message quotes the path and ends with the system's
    // text for the error, which tells a missing folder from a path that names a file.
    EXPECT_EQ(MessageOf([](const TestFolder& f)
                        { YFileFinder().Begin(f.YPath("none"), true, true, nullptr); },
                        folder),
              "Could not access path \"" + folder.Path("none") +
                  "\" to get file list. No such file or directory");
    EXPECT_EQ(MessageOf([](const TestFolder& f)
                        { YFileFinder().Begin(f.YPath("file.txt"), true, true, nullptr); },
                        folder),
              "Could not access path \"" + folder.Path("file.txt") +
                  "\" to get file list. Not a directory");
}

// Each test gets a fresh tree with files at three depths, and a link inside sub that leads to the
// folder outside, next to sub.
class YFileList : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"b.txt", "A.txt", "c.wav", "sub/x.txt", "sub/deeper/y.txt"})
            folder.Write(name, "x");
        folder.Write("outside/secret.txt", "x");
        // A walk that followed this link would list secret.txt a second time, as
        // sub/link/secret.txt.
        fs::create_symlink(folder.Path("outside"), folder.Path("sub/link"));
    }

    // The base is what gets cut from the front of the listed names; an empty base leaves them as
    // full paths. Without types no file is filtered out.
    std::vector<std::string> List(bool folders, bool files, const std::string& base,
                                  const std::string& path, bool recurse,
                                  const YFileTypeList* types = nullptr)
    {
        YStringList list;
        YFile::GetFileList(folders, files, YFile::FromSystemPath(base.c_str()),
                           YFile::FromSystemPath(path.c_str()), recurse, list, types);
        return Texts(list);
    }

    TestFolder folder;
};

TEST_F(YFileList, NamesAreBareFullOrRelativeAndSortedIgnoringCase)
{
    // The same folder is listed with itself as base, which gives bare names, and with an empty
    // base, which gives full ones. The slash added to the path must not show up doubled in the
    // names. A base one level up gives names that start with "sub/".
    std::string path = folder.Path();
    EXPECT_EQ(List(false, true, path, path, false),
              (std::vector<std::string>{"A.txt", "b.txt", "c.wav"}));
    EXPECT_EQ(List(false, true, "", path + "/", false),
              (std::vector<std::string>{path + "/A.txt", path + "/b.txt", path + "/c.wav"}));
    EXPECT_EQ(List(true, false, path, folder.Path("sub"), false),
              (std::vector<std::string>{"sub/deeper", "sub/link"}));

    // GetFileList adds to the list without clearing it, then sorts the whole, so the two old
    // entries end up among the new ones.
    YStringList list;
    list.Add("zzz");
    list.Add("AAA");
    YFile::GetFileList(false, true, folder.YPath(), folder.YPath(), false, list, nullptr);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"A.txt", "AAA", "b.txt", "c.wav", "zzz"}))
        << "the sort covers what the list held before";
}

TEST_F(YFileList, AFileNamesItselfWhenItPasses)
{
    // A path that names a file is taken as a list of one, provided files are asked for and the
    // types let it pass.
    YFileTypeList audio;
    audio.Add(MakeFilter("Audio files", {"wav"}));
    EXPECT_EQ(List(false, true, "", folder.Path("c.wav"), false, &audio),
              (std::vector<std::string>{folder.Path("c.wav")}));
    EXPECT_TRUE(List(false, true, "", folder.Path("b.txt"), false, &audio).empty());
    // The name would pass the filter but there is no such file. The list stays empty and nothing
    // is thrown, unlike the finder, which refuses a missing path.
    EXPECT_TRUE(List(false, true, "", folder.Path("none.wav"), false, &audio).empty());
    EXPECT_TRUE(List(true, false, "", folder.Path("c.wav"), false).empty());
}

TEST_F(YFileList, RecursionWalksInOrderAndNeverEntersALinkedFolder)
{
    // The walk is kept as it came, since the order is checked below; Sorted works on a copy.
    std::vector<std::string> walk = List(true, true, folder.Path(), folder.Path("sub"), true);
    EXPECT_EQ(Sorted(walk), (std::vector<std::string>{"sub/deeper", "sub/deeper/y.txt", "sub/link",
                                                      "sub/x.txt"}));
    // Gives the position in the walk, or walk.size() for a name that is not there.
    auto at = [&](const std::string& name)
    { return std::find(walk.begin(), walk.end(), name) - walk.begin(); };
    // The folder deeper holds a single file, so that file has to come directly after it.
    EXPECT_EQ(at("sub/deeper/y.txt"), at("sub/deeper") + 1)
        << "a sub-folder's contents follow the sub-folder";

    // Folders are not listed here but still entered, otherwise the files below sub and outside
    // would be missing.
    EXPECT_EQ(Sorted(List(false, true, folder.Path(), folder.Path(), true)),
              (std::vector<std::string>{"A.txt", "b.txt", "c.wav", "outside/secret.txt",
                                        "sub/deeper/y.txt", "sub/x.txt"}))
        << "the link's target is listed once, where it really is";
}

TEST_F(YFileList, ALinkLoopEndsTheWalk)
{
    // The link points back to a folder above it, so following it would never end. The five entries
    // are deeper, y.txt, loop, link and x.txt: the loop is listed as a name and not entered.
    fs::create_symlink(folder.Path("sub"), folder.Path("sub/deeper/loop"));
    std::vector<std::string> walk = List(true, true, folder.Path(), folder.Path("sub"), true);
    EXPECT_EQ(walk.size(), 5u);
}

// A name the system gives in bytes that are no UTF-8 cannot be opened again by the name
// that is listed, and a folder below that cannot be read has nothing to list: the walk
// leaves them out and lists everything else.
TEST_F(YFileList, NamesThatCannotBeOpenedAndUnreadableSubFoldersAreLeftOut)
{
    // The bytes FE and FF never occur in UTF-8. The file is left out by itself, the folder
    // together with the z.txt inside it.
    folder.Write("bad-\xff.txt", "x");
    folder.Write("sub/\xfe\xff-folder/z.txt", "x");
    fs::create_directory(folder.Path("sub/closed"));
    folder.Write("sub/closed/hidden.txt", "x");
    fs::permissions(folder.Path("sub/closed"), fs::perms::none);
    // The superuser can read a folder whatever its mode says, so the expected list depends on who
    // runs the test.
    const bool closedReadable = access(folder.Path("sub/closed").c_str(), R_OK | X_OK) == 0;
    std::vector<std::string> walk;
    ASSERT_NO_THROW(walk = List(true, true, folder.Path(), folder.Path(), true));
    // The folder closed is listed although it cannot be read, because its name comes from sub.
    // Just its contents are missing.
    std::vector<std::string> expected = {
        "A.txt",    "b.txt",      "c.wav",      "outside",          "outside/secret.txt",
        "sub",      "sub/closed", "sub/deeper", "sub/deeper/y.txt", "sub/link",
        "sub/x.txt"};
    if (closedReadable) // running with the rights to read any folder
        expected.push_back("sub/closed/hidden.txt");
    EXPECT_EQ(Sorted(walk), Sorted(expected));
    EXPECT_EQ(List(false, true, folder.Path(), folder.Path(), false),
              (std::vector<std::string>{"A.txt", "b.txt", "c.wav"}));
    // Gives the rights back, because an ordinary user cannot remove what lies in a folder without
    // them.
    fs::permissions(folder.Path("sub/closed"), fs::perms::owner_all);
}

// ForEachFile is given plain functions, which carry no state of their own, so they leave their
// record here for the tests to read.
std::vector<std::pair<std::string, bool>> visits;

void Record(const std::string& path, bool isFolder)
{
    visits.emplace_back(path, isFolder);
}

// Records before deleting, so that an item whose deletion throws is still found in visits.
void RecordAndDelete(const std::string& path, bool isFolder)
{
    Record(path, isFolder);
    YFile::DeleteItem(path, isFolder);
}

TEST(YFileSystem, DeletingATreeRemovesContentsFirstAndNeverFollowsLinks)
{
    TestFolder folder;
    for (const char* name : {"tree/a.txt", "tree/sub/b.txt", "tree/sub/deep/c.txt"})
        folder.Write(name, "x");
    // A read-only file can still go: on POSIX systems the rights of the folder decide that, not
    // those of the file.
    chmod(folder.Path("tree/sub/b.txt").c_str(), 0444);
    folder.Write("home/precious.txt", "keep me");
    // One link leads out of the tree and one back to its top. Following the first would delete the
    // precious file, following the second would walk in circles.
    fs::create_symlink(folder.Path("home"), folder.Path("tree/sub/home"));
    fs::create_symlink(folder.Path("tree"), folder.Path("tree/loop"));

    visits.clear();
    YFile::ForEachFile(folder.YPath("tree"), RecordAndDelete);

    EXPECT_FALSE(folder.Has("tree"));
    EXPECT_EQ(folder.Read("home/precious.txt"), "keep me");
    ASSERT_FALSE(visits.empty());
    // The folder the walk began with is handed over too, and last, since it must be empty before
    // it can be removed.
    EXPECT_EQ(visits.back(), std::make_pair(folder.Path("tree"), true));
    auto at = [&](const std::string& name, bool isFolder)
    {
        return std::find(visits.begin(), visits.end(),
                         std::make_pair(folder.Path(name), isFolder)) -
               visits.begin();
    };
    // An item that was never visited gets the position visits.size(), which is above any real one,
    // so a missing left side fails the check.
    EXPECT_LT(at("tree/sub/b.txt", false), at("tree/sub", true));
    EXPECT_LT(at("tree/sub/deep", true), at("tree/sub", true));
    EXPECT_LT(at("tree/sub/home", false), at("tree/sub", true)) << "a link is removed as a file";
    EXPECT_LT(at("tree/loop", false), at("tree", true));
    // Three files, two links and three folders, each visited once.
    EXPECT_EQ(visits.size(), 8u);
}

TEST(YFileSystem, DeletingALinkToAFolderRemovesOnlyTheLink)
{
    TestFolder folder;
    folder.Write("home/precious.txt", "keep me");
    fs::create_symlink(folder.Path("home"), folder.Path("link"));
    visits.clear();
    // The starting path is itself a link here, and it gets a single visit as a file, with nothing
    // behind it touched.
    YFile::ForEachFile(folder.YPath("link"), RecordAndDelete);
    EXPECT_EQ(visits, (std::vector<std::pair<std::string, bool>>{{folder.Path("link"), false}}));
    EXPECT_FALSE(folder.Has("link"));
    EXPECT_EQ(folder.Read("home/precious.txt"), "keep me");

    // The computer is not a folder that can be walked, so nothing below it goes.
    visits.clear();
    EXPECT_THROW(YFile::ForEachFile(YString(), RecordAndDelete), YException);
    EXPECT_EQ(visits, (std::vector<std::pair<std::string, bool>>{{"", false}}));
}

TEST(YFileSystem, CreatePathMakesEveryLevelAndNamesTheOneThatFailed)
{
    TestFolder folder;
    YFile::CreatePath(folder.YPath("a/b/c"));
    EXPECT_TRUE(fs::is_directory(folder.Path("a/b/c")));
    // Levels that exist already are no error, neither for CreatePath nor for MakeDirectory.
    YFile::CreatePath(folder.YPath("a/b/c"));
    YFile::MakeDirectory(folder.YPath("a"));

    folder.Write("a/file", "x");
    // The message names a/file, the level that could not be made, and not the whole path asked
    // for. MakeDirectory makes one level and does not add a missing parent, so below it names the
    // full path.
    EXPECT_EQ(
        MessageOf([](const TestFolder& f) { YFile::CreatePath(f.YPath("a/file/x/y")); }, folder),
        "Could not create path \"" + folder.Path("a/file") + "\". File exists");
    EXPECT_EQ(
        MessageOf([](const TestFolder& f) { YFile::MakeDirectory(f.YPath("none/x")); }, folder),
        "Could not create path \"" + folder.Path("none/x") + "\". No such file or directory");
}

TEST(YFileSystem, RenameNeverReplacesAnExistingTarget)
{
    TestFolder folder;
    folder.Write("old.txt", "old");
    folder.Write("taken.txt", "taken");
    // The rename call of POSIX replaces an existing file silently, so the refusal has to come from
    // Rename. Both contents are read again to show that nothing was changed.
    EXPECT_EQ(MessageOf([](const TestFolder& f)
                        { YFile::Rename(f.YPath("old.txt"), f.YPath("taken.txt")); },
                        folder),
              "Could not rename file \"" + folder.Path("old.txt") + "\" to \"" +
                  folder.Path("taken.txt") + "\". File exists");
    EXPECT_EQ(folder.Read("old.txt"), "old");
    EXPECT_EQ(folder.Read("taken.txt"), "taken");

    // Here the target exists as well, but it is the source itself, so this must not be refused.
    YFile::Rename(folder.YPath("old.txt"), folder.YPath("old.txt"));
    EXPECT_EQ(folder.Read("old.txt"), "old");

    // Names that differ only in accents or case are different names here.
    folder.Write("Cr\xc3\xa8me", "c");
    YFile::Rename(folder.YPath("Cr\xc3\xa8me"), folder.YPath("Creme"));
    EXPECT_FALSE(folder.Has("Cr\xc3\xa8me"));
    EXPECT_EQ(folder.Read("Creme"), "c");

    fs::create_directory(folder.Path("dir"));
    // A file moves into another folder, then the folder is renamed with the file in it.
    YFile::Rename(folder.YPath("Creme"), folder.YPath("dir/creme"));
    YFile::Rename(folder.YPath("dir"), folder.YPath("moved"));
    EXPECT_EQ(folder.Read("moved/creme"), "c");
}

TEST(YFileSystem, RenameMovesAFileToAnotherFileSystem)
{
    TestFolder folder;
    if (!fs::is_directory("/dev/shm"))
        GTEST_SKIP() << "no second file system";
    // The device numbers tell whether the two folders really lie on different file systems; on the
    // same one this would be an ordinary rename and the test is skipped.
    struct stat a, b;
    stat(folder.Path().c_str(), &a);
    stat("/dev/shm", &b);
    if (a.st_dev == b.st_dev)
        GTEST_SKIP() << "the temporary folder is on /dev/shm's file system";
    folder.Write("song.txt", "la la");
    // A rename across file systems has to copy the contents and remove the source. The mode 0640
    // differs from the usual 0644 of a new file, so a copy that forgot the rights would show.
    chmod(folder.Path("song.txt").c_str(), 0640);
    // The process number keeps test runs at the same time from using one name.
    std::string target = "/dev/shm/vellumbra-rename-" + std::to_string(getpid());
    YString targetPath = YFile::FromSystemPath(target.c_str());
    YFile::Rename(folder.YPath("song.txt"), targetPath);
    EXPECT_FALSE(folder.Has("song.txt"));
    struct stat moved;
    ASSERT_EQ(stat(target.c_str(), &moved), 0);
    EXPECT_EQ(moved.st_mode & 0777, 0640u);
    EXPECT_EQ(moved.st_size, 5);

    // Back again onto an existing name: refused, both stay.
    folder.Write("song.txt", "other");
    // Copying back would overwrite the existing song.txt unless the target is checked on this way
    // too.
    EXPECT_THROW(YFile::Rename(targetPath, folder.YPath("song.txt")), YException);
    EXPECT_EQ(folder.Read("song.txt"), "other");
    // The target lies outside the TestFolder, so it is removed by hand. That this succeeds also
    // shows the refused rename left it in place.
    EXPECT_EQ(unlink(target.c_str()), 0);
}

TEST(YFileSystem, DeleteRemovesReadOnlyFilesAndReportsFailures)
{
    TestFolder folder;
    folder.Write("ro.txt", "x");
    chmod(folder.Path("ro.txt").c_str(), 0444);
    YFile::Delete(folder.YPath("ro.txt"));
    EXPECT_FALSE(folder.Has("ro.txt"));
    EXPECT_EQ(MessageOf([](const TestFolder& f) { YFile::Delete(f.YPath("ro.txt")); }, folder),
              "Could not delete file \"" + folder.Path("ro.txt") + "\". No such file or directory");

    folder.Write("full/x", "x");
    // Only an empty folder can be removed this way; clearing a full one is the work of ForEachFile
    // with a deleting function.
    EXPECT_EQ(
        MessageOf([](const TestFolder& f) { YFile::DeleteDirectory(f.YPath("full")); }, folder),
        "Could not remove directory \"" + folder.Path("full") + "\". Directory not empty");
    EXPECT_THROW(YFile::Delete(folder.YPath("full")), YException) << "a folder is no file";
}
} // namespace
