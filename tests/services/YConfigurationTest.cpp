/*
 * Runs the configuration's getters and setters against real files in a temporary home and checks
 * both the answers and what is left on disk. Surround, confirmation, tablet mode and plug-in flags
 * live in the plug-in configuration; editor mode, default sizes and default settings live in the
 * global one. Tests usually write a document by hand, call the configuration, then parse the file
 * again. FakePlugin supplies what the configuration asks of a plug-in. Setters for the plug-in
 * file need its folder to exist, so several tests first ask for the global path, which creates it.
 */
#include <filesystem>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "foundation/YDebugLog.h"
#include "foundation/YException.h"
#include "services/YConfiguration.h"
#include "services/YGlobalFlags.h"
#include "services/YModule.h"
#include "services/YXMLItem.h"
#include "tests/foundation/NameTableCases.h"
#include "tests/services/TestDocuments.h"
#include "tests/services/TestFolder.h"
#include "tests/services/TestPipes.h"

namespace fs = std::filesystem;

namespace
{
// A plug-in object as the configuration sees it.
class FakePlugin : public YConfigurationClient
{
public:
    // The name becomes part of an attribute's name in the global file: the default one gives
    // "DefaultSizeMyPlugIn".
    explicit FakePlugin(const char* name = "MyPlugIn") : name(YString::FromAnsi(name)) {}

    YString GetNameWithoutSpaces() const override { return name; }
    int32_t GetOwnEditorMode() const override { return ownMode; }
    // Saving copies from settings and loading copies into restored. With two separate trees, a
    // load that does nothing can't pass for a successful round trip.
    void Store(bool store, YXMLItem& tree) override
    {
        if (store)
            tree.Assign(settings);
        else
            restored.Assign(tree);
    }
    // A width of 0 stands for no open editor. The sizes are filled in even then, so the result is
    // what tells the caller whether to use them.
    bool GetEditorWindowSize(int32_t& width, int32_t& height) const override
    {
        width = editorWidth;
        height = editorHeight;
        return editorWidth > 0;
    }
    // A work area of 0 stands for an unknown one, and a stored width is then not limited.
    bool GetWorkAreaWidth(int32_t& width) const override
    {
        width = workArea;
        return workArea > 0;
    }

    YString name;
    // The answer of GetEditorMode when the file names no mode. It differs from 0, the mode that an
    // unknown name gives, so tests can tell the two cases apart.
    int32_t ownMode = 2;
    int32_t editorWidth = 0;
    int32_t editorHeight = 0;
    int32_t workArea = 0;
    YXMLItem settings{"Settings"};
    YXMLItem restored;
};

// Gives each test a home without configuration files and a module instance to derive the paths
// from. The plugin member must stay declared before configuration, which is constructed from it.
class YConfigurationTest : public TestHome
{
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        YGetModuleInstance();
        // The tablet mode is one variable for the whole process, so a value left by an earlier
        // test would otherwise show up here.
        YTabletMode.store(0);
    }

    // This file lies in a folder named after the module, one level below the folder that holds the
    // plug-in configuration.
    std::string Global() const
    {
        return folder.Path("home/.local/share/Korvanta/tests_services/GlobalConfiguration.xml");
    }
    std::string Plugin() const
    {
        return folder.Path("home/.local/share/Korvanta/YPluginConfiguration.xml");
    }
    // Makes missing parent folders itself, so a test can place a file before the configuration has
    // made any folder.
    void WriteFile(const std::string& path, const std::string& content)
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Replaces the whole file with a root that has just these attributes. With an empty string the
    // file is a valid document without any item.
    void Configure(const std::string& path, const std::string& attributes)
    {
        WriteFile(path, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Configuration " + attributes +
                            "/>\n");
    }

    FakePlugin plugin;
    YConfiguration configuration{plugin};
};

TEST_F(YConfigurationTest, PathsAreTheModulesFolders)
{
    EXPECT_EQ(Text(YConfiguration::GetGlobalConfigurationPath()), Global());
    EXPECT_EQ(Text(YConfiguration::GetPluginConfigurationPath()), Plugin());
}

TEST_F(YConfigurationTest, WithoutFilesEveryGetterHasItsDefault)
{
    // 3 is a marker: with no file to read, LoadTabletMode must leave the variable alone instead of
    // setting it to 0.
    YTabletMode.store(3);
    EXPECT_FALSE(YConfiguration::GetSurround());
    EXPECT_TRUE(YConfiguration::GetConfirmationEnabled());
    YEditorSize size = configuration.GetDefaultSize();
    EXPECT_EQ(size.width, 0);
    EXPECT_EQ(size.height, 0);
    EXPECT_EQ(configuration.GetEditorMode(), 2) << "the plug-in's own mode";
    EXPECT_FALSE(configuration.LoadDefaultSettings());
    YConfiguration::LoadTabletMode();
    EXPECT_EQ(YTabletMode.load(), 3);

    // Starting from another name shows that loading resets the tree to an empty "Configuration"
    // even when there is no file.
    YXMLItem tree("other");
    YConfiguration::LoadPluginConfiguration(tree);
    EXPECT_EQ(Text(tree.GetName()), "Configuration");
}

// A home or data folder that is a file, or lies below one, has no configuration: every
// getter answers its default instead of failing, and a setter reports that it cannot store.
TEST_F(YConfigurationTest, WhereNoDataFolderCanBeMadeGettersHaveTheirDefaults)
{
    // A regular file in the place of a folder makes creating folders below it fail for root too,
    // which permission bits would not.
    WriteFile(folder.Path("file"), "not a folder");
    struct Case
    {
        const char* what;
        const char* variable;
        std::string value;
    } cases[] = {
        {"home is a file", "HOME", folder.Path("file")},
        {"home below a file", "HOME", folder.Path("file/home")},
        {"data home is a file", "XDG_DATA_HOME", folder.Path("file")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Made anew in each round, so the variable is put back before the next case and the cases
        // don't add up.
        ScopedEnvironment moved;
        moved.Set(c.variable, c.value);
        YTabletMode.store(3);
        EXPECT_FALSE(YConfiguration::GetSurround());
        EXPECT_TRUE(YConfiguration::GetConfirmationEnabled());
        // Starting at -1 shows that the zeros below come from the call and not from the initial
        // value.
        YEditorSize size{-1, -1};
        EXPECT_NO_THROW(size = configuration.GetDefaultSize());
        EXPECT_EQ(size.width, 0);
        EXPECT_EQ(size.height, 0);
        EXPECT_EQ(configuration.GetEditorMode(), 2);
        EXPECT_FALSE(configuration.LoadDefaultSettings());
        YConfiguration::LoadTabletMode();
        EXPECT_EQ(YTabletMode.load(), 3);
        YXMLItem tree("other");
        EXPECT_NO_THROW(YConfiguration::LoadGlobalConfiguration(tree));
        EXPECT_EQ(Text(tree.GetName()), "Configuration");

        EXPECT_THROW(configuration.SetDefaultSize({800, 600}), YException);
        EXPECT_THROW(YConfiguration::SetSurround(true), YException);
    }
    // None of the failed attempts may have replaced or emptied the file that stood in the way.
    EXPECT_EQ(ReadFile(folder.Path("file")), "not a folder");
}

TEST_F(YConfigurationTest, ASetterCreatesTheFileOnlyInAnExistingFolder)
{
    try
    {
        YConfiguration::SetSurround(true);
        FAIL() << "the maker's folder does not exist yet";
    }
    catch (const YException& e)
    {
        EXPECT_EQ(e.GetCode(), 257);
    }
    YConfiguration::GetGlobalConfigurationPath(); // makes the data folders
    YConfiguration::SetSurround(true);
    YXMLItem tree;
    tree.LoadFromFile(YFile::FromSystemPath(Plugin().c_str()));
    // A newly created file holds the item that was set and no defaults for the others.
    EXPECT_EQ(tree.GetAttributes().Count(), 1);
    EXPECT_TRUE(YConfiguration::GetSurround());
}

// The text is read as a leading integer and its low byte decides. "256" is 0x100 with low byte 0,
// so it is off; "-1" has low byte 0xFF, so it is on; "7abc" reads as 7; "on" has no digits and
// reads as 0.
TEST_F(YConfigurationTest, FlagsReadTheLowByteOfANumber)
{
    struct Case
    {
        const char* value;
        bool on;
    } cases[] = {{"1", true},    {"0", false},   {"-1", true}, {"on", false},
                 {"256", false}, {"7abc", true}, {"", false}};
    for (const Case& c : cases)
    {
        Configure(Plugin(), std::string("Surround=\"") + c.value + "\" ConfirmationEnabled=\"" +
                                c.value + "\" TabletMode=\"" + c.value + "\"");
        EXPECT_EQ(YConfiguration::GetSurround(), c.on) << c.value;
        // Confirmation is on by default, yet an empty value turns it off: the default stands in
        // for a missing attribute, not for one without a number.
        EXPECT_EQ(YConfiguration::GetConfirmationEnabled(), c.on) << c.value;
        // A non-zero start makes the cases that are off meaningful, as the load has to overwrite
        // it with 0.
        YTabletMode.store(5);
        YConfiguration::LoadTabletMode();
        EXPECT_EQ(YTabletMode.load() != 0, c.on) << c.value;
    }
}

TEST_F(YConfigurationTest, SettersKeepEveryOtherItem)
{
    // FutureOption is a name that none of the setters called here knows. It has to survive three
    // rewrites of the file.
    Configure(Plugin(), "FutureOption=\"x\" Surround=\"0\"");
    YConfiguration::SetSurround(true);
    YConfiguration::SetConfirmationEnabled(false);
    YTabletMode.store(1);
    YConfiguration::SetTabletMode();
    YXMLItem tree;
    tree.LoadFromFile(YFile::FromSystemPath(Plugin().c_str()));
    EXPECT_EQ(Text(tree.GetName()), "Configuration");
    EXPECT_EQ(Text(tree.GetAttribute("FutureOption", "")), "x");
    EXPECT_EQ(Text(tree.GetAttribute("Surround", "")), "1");
    // Off is written out as "0". Removing the attribute instead would bring back the default,
    // which is on.
    EXPECT_EQ(Text(tree.GetAttribute("ConfirmationEnabled", "")), "0");
    EXPECT_EQ(Text(tree.GetAttribute("TabletMode", "")), "1");
    EXPECT_TRUE(YConfiguration::GetSurround());
    EXPECT_FALSE(YConfiguration::GetConfirmationEnabled());
}

// A rewrite must not open a private file to others: it keeps the replaced file's
// permission bits (writable by its owner, as a read-only file is replaced too),
// and a file written for the first time gets the mode of any new file.
TEST_F(YConfigurationTest, RewritesKeepTheFilesPermissions)
{
    YConfiguration::GetGlobalConfigurationPath(); // makes the data folders
    std::string preset = folder.Path("home/.local/share/Korvanta/My.preset");
    // Three routes to a written file: a static setter, a member setter and a tree saved directly.
    // The same rules for permissions are expected of all of them.
    struct Save
    {
        const char* name;
        std::string path;
        std::function<void()> save;
    } saves[] = {
        {"plug-in configuration", Plugin(), [] { YConfiguration::SetSurround(true); }},
        {"global configuration", Global(), [this] { configuration.SetEditorMode(1); }},
        {"settings tree", preset,
         [&]
         { YXMLItem("Preset").SaveToFile(YFile::FromSystemPath(preset.c_str()), false, "utf-8"); }},
    };
    // The result is the old mode with the owner's write bit added: 0444 becomes 0644 and 0400
    // becomes 0600, while 0604 has the bit already and stays.
    struct Case
    {
        int before; // -1: no file yet
        mode_t after;
    } cases[] = {{0600, 0600}, {0640, 0640}, {0604, 0604}, {0444, 0644}, {0400, 0600}, {-1, 0644}};
    // With this mask a new file's 0666 becomes 0644, the value expected for -1. The mask belongs
    // to the process, so the result would otherwise depend on who runs the tests.
    mode_t savedMask = umask(022);
    for (const Save& save : saves)
    {
        for (const Case& c : cases)
        {
            // Truncating an existing file would keep its mode from the round before, and a
            // read-only one might refuse to open. Removing it gives every case a fresh start.
            fs::remove(save.path);
            if (c.before >= 0)
            {
                Configure(save.path, "");
                ASSERT_EQ(chmod(save.path.c_str(), static_cast<mode_t>(c.before)), 0);
            }
            save.save();
            struct stat status;
            ASSERT_EQ(stat(save.path.c_str(), &status), 0) << save.name;
            // The mask strips the file type from st_mode and leaves the permission bits with
            // setuid, setgid and sticky.
            EXPECT_EQ(status.st_mode & 07777, c.after)
                << save.name << " from " << std::oct << c.before;
        }
    }
    umask(savedMask);
}

TEST_F(YConfigurationTest, DefaultSizesAreKeyedByThePluginsName)
{
    configuration.SetDefaultSize({800, 600});
    YXMLItem tree;
    tree.LoadFromFile(YFile::FromSystemPath(Global().c_str()));
    EXPECT_EQ(Text(tree.GetAttribute("DefaultSizeMyPlugIn", "")), "800,600");

    // Sizes are written with a comma but read with a semicolon too. A stored width of 5000 comes
    // back as 1889 in a work area of 1920, 31 less than the area, while the height of 700 is
    // untouched. Without a known work area 5000 stays, and text without numbers counts as no size.
    struct Case
    {
        const char* stored;
        int32_t workArea;
        int32_t width, height;
    } cases[] = {
        {"800;600", 0, 800, 600},   {"800,600", 0, 800, 600}, {"5000,700", 1920, 1889, 700},
        {"5000,700", 0, 5000, 700}, {"wide", 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        Configure(Global(), std::string("DefaultSizeMyPlugIn=\"") + c.stored + "\"");
        plugin.workArea = c.workArea;
        YEditorSize size = configuration.GetDefaultSize();
        EXPECT_EQ(size.width, c.width) << c.stored;
        EXPECT_EQ(size.height, c.height) << c.stored;
    }
    plugin.workArea = 0;

    // The file still holds "wide" from the last case and the plug-in reports no editor, so the
    // size read back stays 0.
    configuration.SetDefaultSizeToCurrent();
    EXPECT_EQ(configuration.GetDefaultSize().width, 0) << "no editor, no change";
    plugin.editorWidth = 560;
    plugin.editorHeight = 420;
    configuration.SetDefaultSizeToCurrent();
    EXPECT_EQ(configuration.GetDefaultSize().width, 560);
    EXPECT_EQ(configuration.GetDefaultSize().height, 420);

    configuration.ResetDefaultSize();
    EXPECT_EQ(configuration.GetDefaultSize().width, 0);
    // With the file gone there is no size to remove; the reset must still go through its write.
    fs::remove(Global());
    configuration.ResetDefaultSize();
    EXPECT_TRUE(fs::exists(Global())) << "the file is written even when nothing was removed";
}

// Names are compared without regard to case. A name that is unknown or empty gives mode 0, not the
// plug-in's own mode 2, which is the answer for a missing attribute.
TEST_F(YConfigurationTest, EditorModesAreStoredByName)
{
    configuration.SetEditorMode(1);
    YXMLItem tree;
    tree.LoadFromFile(YFile::FromSystemPath(Global().c_str()));
    EXPECT_EQ(Text(tree.GetAttribute("EditorMode", "")), "Knobs");
    for (auto [stored, mode] :
         {std::pair{"kNoBs", 1}, {"Sliders", 0}, {"BUTTONS", 2}, {"Faders", 0}, {"", 0}})
    {
        Configure(Global(), std::string("EditorMode=\"") + stored + "\"");
        EXPECT_EQ(configuration.GetEditorMode(), mode) << stored;
    }
    // The root's start tag is complete before the broken element begins, so its attributes have
    // already been read and count.
    WriteFile(Global(), "<?xml version=\"1.0\"?>\n<Configuration EditorMode=\"Knobs\"><broken");
    EXPECT_EQ(configuration.GetEditorMode(), 1) << "what was read before the fault";
}

TEST_F(YConfigurationTest, DefaultSettingsTravelAsCompressedHexText)
{
    // The fixed seed gives the same tree on every run, up to three levels of items below the root
    // with at most four children per item.
    RandomTrees(17).Fill(plugin.settings, 3, 4);
    configuration.SetDefaultSettingsToCurrent();
    YXMLItem tree;
    tree.LoadFromFile(YFile::FromSystemPath(Global().c_str()));
    YXMLItem* stored = tree.FindSubItem("DefaultSettings");
    ASSERT_NE(stored, nullptr);
    // A zlib stream with the usual 32 KiB window starts with the byte 0x78, which appears as these
    // two digits.
    EXPECT_EQ(Text(stored->GetText()).substr(0, 2), "78") << "zlib data in hex digits";

    ASSERT_TRUE(configuration.LoadDefaultSettings());
    ExpectEqualTrees(plugin.settings, plugin.restored);

    Configure(Global(), "");
    // "ZZ" is not hex, so decoding fails before there is anything to decompress. The result must
    // be false and not an exception.
    WriteFile(Global(), "<?xml version=\"1.0\"?>\n<Configuration><DefaultSettings>ZZ"
                        "</DefaultSettings></Configuration>\n");
    EXPECT_FALSE(configuration.LoadDefaultSettings()) << "damaged settings load nothing";
}

TEST_F(YConfigurationTest, FilesBeyondAMebibyteAndWhatIsNoRegularFileAreNotRead)
{
    // A valid document of the given size, its attributes first and spaces after.
    auto padded = [](const std::string& attributes, size_t size)
    {
        // The attributes sit at the front and the filling is harmless white space inside the root.
        // Size is therefore the one thing that differs between the accepted and the refused
        // document.
        std::string head = "<?xml version=\"1.0\"?>\n<Configuration " + attributes + ">";
        std::string tail = "</Configuration>\n";
        return head + std::string(size - head.size() - tail.size(), ' ') + tail;
    };
    // The limit is inclusive: a file of 1048576 bytes is read, and one of 1048577 bytes is treated
    // as if it were missing.
    const size_t limit = size_t{1} << 20;
    WriteFile(Plugin(), padded("Surround=\"1\"", limit));
    WriteFile(Global(), padded("EditorMode=\"Knobs\"", limit));
    EXPECT_TRUE(YConfiguration::GetSurround());
    EXPECT_EQ(configuration.GetEditorMode(), 1);
    WriteFile(Plugin(), padded("Surround=\"1\"", limit + 1));
    WriteFile(Global(), padded("EditorMode=\"Knobs\"", limit + 1));
    EXPECT_FALSE(YConfiguration::GetSurround());
    EXPECT_EQ(configuration.GetEditorMode(), 2) << "the plug-in's own mode";

    // mkfifo fails when the name is taken, so the regular files have to go first.
    fs::remove(Plugin());
    fs::remove(Global());
    TestPipes pipes;
    pipes.Make(Plugin());
    pipes.Make(Global());
    // Nobody writes to these pipes, so a plain open for reading would block. The getters have to
    // notice that the path is no regular file and answer their defaults.
    EXPECT_TRUE(pipes.ReturnsWithoutWaiting(
        [&]
        {
            EXPECT_FALSE(YConfiguration::GetSurround());
            EXPECT_EQ(configuration.GetEditorMode(), 2);
            EXPECT_FALSE(configuration.LoadDefaultSettings());
        }));
}

TEST_F(YConfigurationTest, AFailedSaveAsDefaultIsReportedAndKeepsTheFile)
{
    // Puts a sound file in place, so that there is something for the failed save to leave
    // untouched.
    configuration.SetEditorMode(1);
    std::string before = ReadFile(Global());
    // The plug-in's settings cannot be written as a document.
    plugin.settings.AddSubItem(YString());
    // The item added above has an empty name, which the writer rejects. The exception must come
    // before the file is replaced, hence the comparison of all its bytes.
    EXPECT_THROW(configuration.SetDefaultSettingsToCurrent(), YException);
    EXPECT_EQ(ReadFile(Global()), before);
}

// A setter reads, changes and writes the file back: a file there that it cannot read must
// stay as it is, not be replaced by one holding the setter's item alone.
TEST_F(YConfigurationTest, ASetterKeepsAFileItCannotRead)
{
    YConfiguration::GetGlobalConfigurationPath(); // makes the data folders
    // A well-formed document whose filling alone is a mebibyte, so the tags push it over the
    // limit. It is refused for its size, not for its content.
    const std::string large = "<?xml version=\"1.0\"?>\n<Configuration Surround=\"0\" Kept=\"1\">" +
                              std::string(size_t{1} << 20, ' ') + "</Configuration>\n";
    // make puts the obstacle at the plug-in file's path, and check confirms that it is still there
    // after the setter has refused.
    struct Case
    {
        const char* name;
        std::function<void()> make;
        std::function<void()> check;
    } cases[] = {
        {"beyond a mebibyte", [&] { WriteFile(Plugin(), large); },
         [&] { EXPECT_TRUE(ReadFile(Plugin()) == large) << "the file was replaced"; }},
        {"named pipe", [&] { ASSERT_EQ(mkfifo(Plugin().c_str(), 0600), 0); },
         [&] { EXPECT_TRUE(fs::is_fifo(Plugin())); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The obstacle of the round before must go, or mkfifo would fail on the existing name.
        fs::remove(Plugin());
        c.make();
        TestPipes pipes;
        bool thrown = false;
        EXPECT_TRUE(pipes.ReturnsWithoutWaiting(
            [&]
            {
                // Caught inside the call, because ReturnsWithoutWaiting would pass the exception
                // on to the test. The worker is joined before it returns, so thrown can be read
                // afterwards without a lock.
                try
                {
                    YConfiguration::SetSurround(true);
                }
                catch (const YException& e)
                {
                    thrown = true;
                    EXPECT_EQ(e.GetCode(), 257);
                }
            }));
        EXPECT_TRUE(thrown);
        c.check();
    }
    fs::remove(Plugin());
    // A file that is merely damaged is no reason to refuse: what it held before the damage
    // is kept.
    WriteFile(Plugin(), "<?xml version=\"1.0\"?>\n<Configuration Kept=\"1\"><broken");
    YConfiguration::SetSurround(true);
    EXPECT_TRUE(YConfiguration::GetSurround());
    YXMLItem tree;
    tree.LoadFromFile(YFile::FromSystemPath(Plugin().c_str()));
    EXPECT_EQ(Text(tree.GetAttribute("Kept", "")), "1");
}

// Ensuring a flag runs every time an editor opens: a file it cannot read or a write that
// fails answers the default without a throw, a file that holds the flag is not written at all,
// and the failure is logged once however often the editor opens.
TEST_F(YConfigurationTest, EnsuringAFlagAnswersTheDefaultWhenTheFileFailsAndWritesOnlyAMissingOne)
{
    // Static so that the hook, a lambda without captures, can reach it. It outlives the test, so
    // it is cleared first in case the test is repeated in one process.
    static std::vector<std::string> logged;
    logged.clear();
    const YDebugLogHook previous =
        YSetDebugLogHook([](const YString& text) { logged.push_back(Text(text)); });
    YConfiguration::GetGlobalConfigurationPath(); // makes the data folders
    const std::string large = "<?xml version=\"1.0\"?>\n<Configuration Flag=\"1\">" +
                              std::string(size_t{1} << 20, ' ') + "</Configuration>\n";
    // With fullDisk the call runs under the tiny file limit. The first case still answers true
    // because the flag is found and nothing needs writing; the second lacks the flag, fails to
    // write it and falls back to the default false. The last three can't be read at all.
    struct Case
    {
        const char* name;
        std::function<void()> make;
        bool fullDisk;
        bool answer;
    } cases[] = {
        {"holding the flag, on a full disk", [&] { Configure(Plugin(), "Flag=\"1\""); }, true,
         true},
        {"holding another item, on a full disk", [&] { Configure(Plugin(), "Other=\"1\""); },
         true, false},
        {"beyond a mebibyte", [&] { WriteFile(Plugin(), large); }, false, false},
        {"a named pipe", [&] { ASSERT_EQ(mkfifo(Plugin().c_str(), 0600), 0); }, false, false},
        {"a folder", [&] { fs::create_directories(Plugin()); }, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        fs::remove_all(Plugin());
        c.make();
        struct stat before{};
        // lstat looks at the path without opening it, so it works on the pipe and the folder as
        // well as on the files.
        lstat(Plugin().c_str(), &before);
        // Starts as the opposite of the expected answer, so a call that never assigns it is
        // noticed.
        bool on = !c.answer;
        TestPipes pipes;
        EXPECT_TRUE(pipes.ReturnsWithoutWaiting(
            [&]
            {
                // The limit holds for the whole process, so it is kept to this call and ends
                // before the checks below. The optional leaves the cases without a full disk
                // unlimited.
                std::optional<ScopedTinyFileLimit> tiny;
                if (c.fullDisk)
                    tiny.emplace();
                for (int open = 0; open < 3; ++open)
                    on = YConfiguration::EnsurePluginFlag("Flag", false);
            }));
        EXPECT_EQ(on, c.answer);
        struct stat after{};
        lstat(Plugin().c_str(), &after);
        // A save that puts a new file in the old one's place would show as another inode number;
        // the modification time covers writing into the same file.
        EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
        EXPECT_EQ(after.st_mtime, before.st_mtime);
    }
    // The old hook goes back before the assertion, which leaves the function when it fails.
    YSetDebugLogHook(previous);
    // Four of the five cases fail, with three calls in each, so twelve failures must give one
    // entry.
    ASSERT_EQ(logged.size(), 1u) << "reported once";
    EXPECT_NE(logged[0].find("Flag"), std::string::npos) << logged[0];

    // A missing flag in a file that takes writes is written as the default, once.
    fs::remove_all(Plugin());
    Configure(Plugin(), "Other=\"1\"");
    EXPECT_FALSE(YConfiguration::EnsurePluginFlag("Flag", false));
    EXPECT_TRUE(YConfiguration::EnsurePluginFlag("Other", false));
    YXMLItem tree;
    tree.LoadFromFile(YFile::FromSystemPath(Plugin().c_str()));
    EXPECT_EQ(Text(tree.GetAttribute("Flag", "")), "0");
    EXPECT_EQ(Text(tree.GetAttribute("Other", "")), "1");
}

// A damaged file holds the user's items after the damage too, which the setter cannot read:
// the file it could not read whole stays beside the one it writes, and a failed write leaves
// it where it was.
TEST_F(YConfigurationTest, ASetterKeepsADamagedFileBesideTheOneItWrites)
{
    YConfiguration::GetGlobalConfigurationPath(); // makes the data folders
    const std::string head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    // What survives depends on where the damage lies. In the first and last case the root's start
    // tag is complete, so Kept is read as "1"; in the second the fault is inside that tag and its
    // attributes are lost, even the one before the stray character.
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* kept; // the value of "Kept" read before the damage, "" when none
    } cases[] = {
        {"closing tag of another element",
         head + "<Configuration Kept=\"1\"><Older a=\"1\"></Old><Later/></Configuration>\n", "1"},
        {"stray character among the root's attributes",
         head + "<Configuration Kept=\"1\" ! ConfirmationEnabled=\"0\"/>\n", ""},
        {"cut off inside the root",
         head + "<Configuration Kept=\"1\"><DefaultSettings>789C", "1"},
    };
    const std::string kept = Plugin() + ".damaged";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::remove(Plugin());
        // A copy from the round before would fail the checks that no copy exists yet.
        fs::remove(kept);
        WriteFile(Plugin(), c.bytes);
        // Reading alone moves nothing.
        EXPECT_FALSE(YConfiguration::GetSurround());
        EXPECT_FALSE(fs::exists(kept));

        {
            // Its own scope ends the limit before the second attempt, which has to succeed. Inside
            // it a file can't grow past 64 bytes, so writing the new document fails.
            const ScopedTinyFileLimit full;
            ASSERT_TRUE(full.IsSet());
            EXPECT_THROW(YConfiguration::SetSurround(true), YException);
        }
        EXPECT_TRUE(ReadFile(Plugin()) == c.bytes) << "the failed write moved the file";
        EXPECT_FALSE(fs::exists(kept));

        // Now the write succeeds: the damaged bytes move whole to the ".damaged" name, and the new
        // file takes over what could be read plus the changed item.
        YConfiguration::SetSurround(true);
        EXPECT_TRUE(ReadFile(kept) == c.bytes);
        YXMLItem tree;
        tree.LoadFromFile(YFile::FromSystemPath(Plugin().c_str()));
        EXPECT_EQ(Text(tree.GetAttribute("Surround", "")), "1");
        EXPECT_EQ(Text(tree.GetAttribute("Kept", "")), c.kept);
        // The file written is sound: later setters keep no other copy.
        YConfiguration::SetConfirmationEnabled(false);
        EXPECT_FALSE(fs::exists(kept + " 2"));
        EXPECT_TRUE(ReadFile(kept) == c.bytes);
    }
}

// A configuration that is a symbolic link into the user's dotfiles stays one: a setter writes
// the file it leads to, a damaged one is kept beside that file, and a link that leads nowhere
// or loops is a failed save that leaves the link as it is.
TEST_F(YConfigurationTest, ASetterWritesThroughALinkAndRefusesOneThatLeadsNowhere)
{
    YConfiguration::GetGlobalConfigurationPath(); // makes the data folders
    const std::string dotfiles = folder.Path("home/dotfiles");
    const std::string target = dotfiles + "/YPluginConfiguration.xml";
    fs::create_directories(dotfiles);
    // A relative link is resolved from the folder it lies in: three steps up from
    // .local/share/Korvanta is the home, and dotfiles lies there.
    fs::create_symlink("../../../dotfiles/YPluginConfiguration.xml", Plugin());
    Configure(target, "Kept=\"1\"");
    ASSERT_EQ(fs::canonical(Plugin()), fs::path(target));
    YConfiguration::SetSurround(true);
    // Renaming a new file onto the link's own path would turn the link into a regular file and
    // leave the target outdated.
    EXPECT_TRUE(fs::is_symlink(Plugin()));
    EXPECT_TRUE(YConfiguration::GetSurround());
    YXMLItem tree;
    tree.LoadFromFile(YFile::FromSystemPath(target.c_str()));
    EXPECT_EQ(Text(tree.GetAttribute("Kept", "")), "1");

    const std::string damaged = "<?xml version=\"1.0\"?>\n<Configuration Kept=\"2\"><broken";
    WriteFile(target, damaged);
    YConfiguration::SetConfirmationEnabled(false);
    EXPECT_TRUE(fs::is_symlink(Plugin()));
    EXPECT_TRUE(ReadFile(target + ".damaged") == damaged);
    EXPECT_FALSE(YConfiguration::GetConfirmationEnabled());
    EXPECT_FALSE(fs::exists(Plugin() + ".damaged")) << "kept beside the file, not the link";

    // The first link has a valid form but no target; the second points at its own path, so
    // following it never ends. In both cases there is no file to read or to replace.
    struct Case
    {
        const char* name;
        std::string leadsTo;
    } cases[] = {
        {"a link to nowhere", dotfiles + "/gone.xml"},
        {"a link to itself", Plugin()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Removes the link itself and not the file it leads to.
        fs::remove(Plugin());
        fs::create_symlink(c.leadsTo, Plugin());
        EXPECT_THROW(YConfiguration::SetSurround(false), YException);
        EXPECT_EQ(fs::read_symlink(Plugin()), fs::path(c.leadsTo));
        // The refused save must not have created the missing target either.
        EXPECT_FALSE(fs::exists(dotfiles + "/gone.xml"));
    }
}

TEST_F(YConfigurationTest, ConcurrentChangesAreAllKept)
{
    // Each thread stores the sizes of its own plug-ins; without the lock, two
    // read-modify-writes that overlap lose one change.
    constexpr int threads = 6;
    constexpr int rounds = 15;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
    {
        workers.emplace_back(
            [t]
            {
                for (int r = 0; r < rounds; ++r)
                {
                    // A name such as "P3x7" for thread 3 and round 7 occurs once, so no two writes
                    // share an attribute. Each call also has its own configuration object, so a
                    // lock held per object would not protect the shared file.
                    FakePlugin plugin(("P" + std::to_string(t) + "x" + std::to_string(r)).c_str());
                    YConfiguration(plugin).SetDefaultSize({100 + t, 100 + r});
                }
            });
    }
    for (std::thread& worker : workers)
        worker.join();
    YXMLItem tree;
    tree.LoadFromFile(YFile::FromSystemPath(Global().c_str()));
    // 6 threads times 15 rounds make 90 attributes; a smaller number means that an update was
    // overwritten.
    EXPECT_EQ(tree.GetAttributes().Count(), threads * rounds);
}
} // namespace

// Needs neither a home nor a module, so it is a plain test. The table gives the names, their
// number, the parser and the expected first and last name; a name's place is its mode, as in the
// test of stored modes, where Sliders is 0 and Buttons 2.
TEST(YConfigurationNames, EveryEditorModeNameParsesBackInAnyCase)
{
    const NameTableCase tables[] = {
        {"editor mode", YEditorModeNames, 3, YParseEditorMode, "Sliders", "Buttons"},
    };
    ExpectEveryNameParsesBackInAnyCase(tables);
}
