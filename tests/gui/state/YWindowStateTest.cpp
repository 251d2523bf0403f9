#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YControl.h"
#include "services/YMemoryStream.h"
#include "tests/gui/state/StateTestSupport.h"

namespace
{

ywin::Rect RectangleOf(ywin::Platform& platform, LiveWindow& window)
{
    ywin::Rect rectangle;
    platform.GetWindowRect(window.Handle(), rectangle);
    return rectangle;
}

// A stored place and size on the screen of one 1920 x 1080 monitor (work area 1920 x 1040)
// or of two monitors: pulled into the nearest work area, cut to it, or, far off the
// screen, ignored. The window stands at (100, 100) at 300 x 200 before the restore.
TEST_F(StateTest, TheStoredGeometryIsPulledOntoTheNearestWorkArea)
{
    const std::vector<ywin::Monitor> two = {
        {{0, 0, 1919, 1079}, {0, 0, 1919, 1039}, true},
        {{1920, 0, 3199, 1023}, {1920, 0, 3199, 1023}, false},
    };
    struct Case
    {
        const char* name;
        std::initializer_list<const char*> stored;
        bool twoMonitors;
        ywin::Rect expected;
        bool placed;
    };
    const Case cases[] = {
        {"far left of the screen",
         {"windowposx", "-3000", "windowposy", "100"},
         false,
         {100, 100, 399, 299},
         false},
        {"over the right edge",
         {"windowposx", "1800", "windowposy", "100", "windowsizex", "400", "windowsizey", "200"},
         false,
         {1520, 100, 1919, 299},
         true},
        {"taller than the work area",
         {"windowposx", "100", "windowposy", "100", "windowsizex", "300", "windowsizey", "1500"},
         false,
         {100, 0, 399, 1039},
         true},
        {"reaching beyond twice the work area",
         {"windowposx", "100", "windowposy", "100", "windowsizex", "300", "windowsizey", "2000"},
         false,
         {100, 100, 399, 299},
         false},
        {"a size but no place",
         {"windowsizex", "500", "windowsizey", "400"},
         false,
         {100, 100, 399, 299},
         false},
        {"numbers beyond 32 bits",
         {"windowposx", "99999999999", "windowposy", "-99999999999", "windowsizex", "2147483647",
          "windowsizey", "2147483647"},
         false,
         {100, 100, 399, 299},
         false},
        {"near the end of the range",
         {"windowposx", "2147483000", "windowposy", "10", "windowsizex", "2147483647"},
         false,
         {100, 100, 399, 299},
         false},
        {"a width of 0 and a negative height",
         {"windowposx", "200", "windowposy", "150", "windowsizex", "0", "windowsizey", "-5"},
         false,
         {200, 150, 499, 349},
         true},
        {"on the second monitor",
         {"windowposx", "3000", "windowposy", "100", "windowsizex", "400", "windowsizey", "200"},
         true,
         {2800, 100, 3199, 299},
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.twoMonitors)
            backend->SetMonitors(two);
        LiveWindow window(&style, YSize{300, 200});
        window.Flags().SetAutoSaveState(false);
        window.Open(YPoint{100, 100});
        Settle();
        YXMLItem element("ControlState");
        SetAttributes(element, c.stored);
        window.RestoreState(element);
        Settle();
        EXPECT_EQ(RectangleOf(Platform(), window), c.expected);
        EXPECT_EQ(window.GetPosition().x, c.expected.left);
        EXPECT_EQ(window.GetSize().height, c.expected.bottom - c.expected.top + 1);
        EXPECT_EQ(window.Flags().PositionRestored(), c.placed);
    }
}

// A maximized window keeps only that; reading it maximizes the window and leaves its size.
// Stored again while not maximized, the stale "maximized" goes.
TEST_F(StateTest, AMaximizedWindowStoresOnlyThatItIsMaximized)
{
    LiveWindow window(&style, YSize{300, 200});
    window.Flags().SetAutoSaveState(false);
    window.Open(YPoint{100, 100});
    Settle();
    window.Maximize();
    Settle();
    YXMLItem element("ControlState");
    window.StoreState(element);
    EXPECT_EQ(AttributesOf(element),
              "maximized=1 windowposx=" + std::to_string(window.GetPosition().x) +
                  " windowposy=" + std::to_string(window.GetPosition().y));

    LiveWindow second(&style, YSize{300, 200}, "Second");
    second.Flags().SetAutoSaveState(false);
    second.Open(YPoint{100, 100});
    Settle();
    second.RestoreState(element);
    Settle();
    EXPECT_TRUE(second.IsMaximized());
    EXPECT_TRUE(second.Flags().PositionRestored());

    window.Restore();
    Settle();
    window.StoreState(element);
    EXPECT_FALSE(element.HasAttribute("maximized"));
    EXPECT_EQ(Ascii(element.GetAttribute("windowsizex", "")), "300");
}

// What a window writes of its geometry: position only with SaveWindowPos, size only with
// SaveWindowSize, nothing for a window embedded in a host's.
TEST_F(StateTest, TheGeometryWrittenFollowsTheFlagsAndNothingForAnEmbeddedWindow)
{
    struct Case
    {
        const char* name;
        bool position, size, embedded;
        const char* stored;
        bool result;
    };
    const Case cases[] = {
        {"both", true, true, false, "windowposx=100 windowposy=100 windowsizex=300 windowsizey=200",
         true},
        {"size only", false, true, false, "windowsizex=300 windowsizey=200", false},
        {"place only", true, false, false, "windowposx=100 windowposy=100", true},
        {"embedded", true, true, true, "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LiveWindow window(&style, YSize{300, 200});
        window.Flags().SetAutoSaveState(false);
        window.Open(YPoint{100, 100});
        Settle();
        window.Flags().SetSaveWindowPos(c.position);
        window.Flags().SetSaveWindowSize(c.size);
        window.Flags().SetNativeParent(c.embedded);
        YXMLItem element("ControlState");
        EXPECT_EQ(window.StoreState(element), c.result);
        EXPECT_EQ(AttributesOf(element), c.stored);
        window.Flags().SetNativeParent(false);
    }
}

// A collapsed window gets its collapsed height from the style and keeps the stored width.
TEST_F(StateTest, ACollapsedWindowTakesItsCollapsedSizeAndKeepsItsWidth)
{
    LiveWindow window(&style, YSize{300, 200}, "Window", YCaptionTypeNormal);
    window.SetCollapsable(true);
    window.Flags().SetAutoSaveState(false);
    window.Open(YPoint{100, 100});
    Settle();
    YXMLItem element("ControlState");
    SetAttributes(element, {"collapsed", "1", "windowposx", "50", "windowposy", "60", "windowsizex",
                            "400", "windowsizey", "300"});
    window.RestoreState(element);
    Settle();
    EXPECT_TRUE(window.Flags().Collapsed());
    const ywin::Rect shown = RectangleOf(Platform(), window);
    EXPECT_EQ(shown.left, 50);
    EXPECT_EQ(shown.right - shown.left + 1, 400);
    EXPECT_EQ(shown.bottom - shown.top + 1, window.GetCollapsedSize().height);
    EXPECT_LT(window.GetCollapsedSize().height, 300);
    EXPECT_EQ(window.GetSize().height, 300) << "the expanded size stays for later";

    // Without "collapsed" the window opens again.
    YXMLItem expanded("ControlState");
    window.RestoreState(expanded);
    EXPECT_FALSE(window.Flags().Collapsed());
}

// Children are kept by name: one whose store answers false leaves no sub-element, siblings
// whose names differ in case share one, sub-elements without a child are ignored and a
// child without a sub-element keeps its state. Caption toggles are written always and read
// only with SaveSubControlState.
TEST_F(StateTest, ChildrenAreKeptByNameAndCaptionTogglesAreReadOnlyWithSubControlState)
{
    LiveWindow window(&style, YSize{300, 200});
    window.Flags().SetSaveWindowPos(false);
    window.Flags().SetSaveWindowSize(false);
    window.Flags().SetAutoSaveState(false);
    ProbeControl plain(&window, "plain", YPoint{0, 0}, YSize{10, 10});
    YCheckBox first(&window, "Mute");
    YCheckBox second(&window, "MUTE");
    YCheckBox alone(&window, "alone");
    YCheckBox hidden(&window, "hidden");
    hidden.Flags().SetEnableSaveState(false);
    auto* toggle = new YCaptionButton(0, true);
    toggle->name = "pin";
    window.AddCaptionButton(toggle);
    window.Open(YPoint{100, 100});
    Settle();

    first.SetState(1);
    second.SetState(0);
    toggle->State() = true;
    YXMLItem element("ControlState");
    EXPECT_TRUE(window.StoreState(element));
    std::vector<std::string> names;
    for (const YXMLItem* sub : element.GetSubItems())
        names.push_back(Ascii(sub->GetName()) + ":" + AttributesOf(*sub));
    EXPECT_EQ(names, (std::vector<std::string>{"Mute:check=0", "alone:check=0"}))
        << "the second box of the name wrote over the first";
    EXPECT_EQ(AttributesOf(element), "pin=1");

    element.AddSubItem("nobody")->SetAttribute("check", "1");
    element.FindSubItem("Mute")->SetAttribute("check", "2");
    element.RemoveSubItems("alone");
    alone.SetState(1);
    toggle->State() = false;
    window.Flags().SetSaveSubControlState(false);
    window.RestoreState(element);
    EXPECT_FALSE(toggle->State()) << "not read without SaveSubControlState";
    EXPECT_EQ(first.GetState(), 1) << "children are not restored without it";
    window.Flags().SetSaveSubControlState(true);
    window.RestoreState(element);
    EXPECT_TRUE(toggle->State());
    EXPECT_EQ(first.GetState(), 2);
    EXPECT_EQ(second.GetState(), 2);
    EXPECT_EQ(alone.GetState(), 1);

    // Children whose names cannot be elements keep nothing; the others keep their state.
    {
        YCheckBox unnamed(&window, "");
        YCheckBox blank(&window, "Gain 1");
        YXMLItem kept("ControlState");
        EXPECT_TRUE(window.StoreState(kept));
        EXPECT_EQ(kept.GetSubItemCount(), 2);
        YMemoryStream stream;
        EXPECT_NO_THROW(kept.WriteToStream(stream, true, "utf-8"));
    }

    // A window whose children keep nothing has nothing worth keeping.
    YXMLItem bare("ControlState");
    first.Flags().SetEnableSaveState(false);
    second.Flags().SetEnableSaveState(false);
    alone.Flags().SetEnableSaveState(false);
    EXPECT_FALSE(window.StoreState(bare));
    EXPECT_EQ(bare.GetSubItemCount(), 0);
}

// --- Files ---

// A window moved by its caption and resized from outside, then hidden, writes its file; a
// second window of the name, opened later, stands where the first was. The file is what
// the first wrote and the reference parser reads it.
TEST_F(StateTest, AWindowMovedAndResizedComesBackThereFromItsFile)
{
    {
        LiveWindow window(&style, YSize{300, 200}, "EditDialog", YCaptionTypeNormal);
        window.Open(YPoint{100, 100});
        Settle();
        backend->MouseMove(YPoint{250, 108});
        backend->ButtonDown(ywin::Button::Left);
        Settle();
        backend->MouseMove(YPoint{450, 308});
        Settle();
        backend->ButtonUp(ywin::Button::Left);
        Settle();
        backend->MoveFromOutside(window.Handle(), ywin::Rect{300, 300, 719, 549});
        Settle();
        ASSERT_EQ(RectangleOf(Platform(), window), (ywin::Rect{300, 300, 719, 549}));
        window.HideWindow();
        Settle();
    }
    ASSERT_TRUE(std::filesystem::exists(StateFile("EditDialog")));
    YXMLItem read("x");
    read.LoadFromFile(YFile::FromSystemPath(StateFile("EditDialog").c_str()));
    EXPECT_EQ(Ascii(read.GetName()), "ControlState");
    EXPECT_EQ(AttributesOf(read), "windowposx=300 windowposy=300 windowsizex=420 windowsizey=250");

    LiveWindow again(&style, YSize{300, 200}, "EditDialog", YCaptionTypeNormal);
    again.Flags().SetMoveToScreenCenter(true);
    again.Open(YPoint{100, 100});
    Settle();
    EXPECT_TRUE(again.Flags().StateRestored());
    EXPECT_EQ(RectangleOf(Platform(), again), (ywin::Rect{300, 300, 719, 549}))
        << "a restored place is not centred";
}

// Loading: no file, broken or empty XML give 1 and leave the window; another root name is
// read all the same.
TEST_F(StateTest, LoadingAnswersWhetherAFileWasReadAndApplied)
{
    struct Case
    {
        const char* name;
        const char* content; // null: no file
        int32_t result;
        ywin::Rect expected;
    };
    const Case cases[] = {
        {"no file", nullptr, 1, {100, 100, 399, 299}},
        {"broken XML", "<ControlState windowposx=\"10\"", 1, {100, 100, 399, 299}},
        {"empty", "", 1, {100, 100, 399, 299}},
        {"binary", "\x01\xff\xfe<", 1, {100, 100, 399, 299}},
        {"another root", "<Other windowposx=\"10\" windowposy=\"20\"/>", 0, {10, 20, 309, 219}},
        {"text for numbers",
         "<ControlState windowposx=\"abc\" windowposy=\"7x\"/>",
         0,
         {0, 7, 299, 206}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(StateFile("Window"));
        if (c.content != nullptr)
        {
            std::filesystem::create_directories(DataFolder());
            std::ofstream(StateFile("Window"), std::ios::binary) << c.content;
        }
        LiveWindow window(&style, YSize{300, 200});
        window.Flags().SetAutoSaveState(false);
        window.Open(YPoint{100, 100});
        Settle();
        EXPECT_EQ(window.LoadStateFile(), c.result);
        Settle();
        EXPECT_EQ(RectangleOf(Platform(), window), c.expected);
        window.Flags().SetAutoSaveState(false);
    }
}

// The file's name is the window's; a name that would lead out of the data folder gives no
// path, and nothing is written anywhere.
TEST_F(StateTest, TheFileIsNamedAfterTheWindowInsideTheDataFolder)
{
    struct Case
    {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"EditDialog", StateFile("EditDialog")},
        {"../x", ""},
        {"a/b", ""},
        {"..", StateFile("..")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LiveWindow window(&style, YSize{100, 80}, c.name);
        EXPECT_EQ(Ascii(window.GetStateFilePath()), c.path);
    }
    // A window made without a name is named by the creation counter, and so is its file.
    LiveWindow unnamed(&style, YSize{100, 80}, "");
    EXPECT_EQ(Ascii(unnamed.GetStateFilePath()), StateFile(Ascii(unnamed.GetName())));
    for (const char* name : {"../x", "a/b"})
    {
        LiveWindow window(&style, YSize{100, 80}, name);
        window.Open(YPoint{100, 100});
        Settle();
        EXPECT_TRUE(window.SaveStateFile()) << name;
        window.HideWindow();
        Settle();
        EXPECT_FALSE(window.IsVisible());
    }
    std::vector<std::string> left;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(folder.Path("data/Korvanta")))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, (std::vector<std::string>{Ascii(YModuleInstance.load()->name)}));
}

// A data folder that cannot be written, or a disk that takes no more: the window hides all
// the same, the save answers that it failed and the old file keeps its bytes. A dialog
// keeping its state only on OK writes for the results 0 and 1, not for 2.
TEST_F(StateTest, AFailedWriteKeepsTheOldFileAndDialogsWriteOnlyOnOk)
{
    std::filesystem::create_directories(DataFolder());
    const std::string old = "<ControlState windowposx=\"5\" windowposy=\"6\"/>";
    std::ofstream(StateFile("Window"), std::ios::binary) << old;
    auto oldBytes = [&]
    {
        std::ifstream in(StateFile("Window"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    auto hideFailing = [&](const char* how)
    {
        SCOPED_TRACE(how);
        LiveWindow window(&style, YSize{300, 200});
        window.Flags().SetMoveToScreenCenter(false);
        window.Open(YPoint{100, 100});
        Settle();
        EXPECT_TRUE(window.SaveStateFile());
        window.HideWindow();
        Settle();
        EXPECT_FALSE(window.IsVisible());
        window.Flags().SetAutoSaveState(false);
        EXPECT_EQ(oldBytes(), old);
    };
    // A full disk: no file may grow beyond a few bytes.
    {
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        const auto previous = signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 8;
        setrlimit(RLIMIT_FSIZE, &small);
        hideFailing("a full disk");
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, previous);
    }
    chmod(DataFolder().c_str(), 0500);
    if (access(DataFolder().c_str(), W_OK) != 0)
        hideFailing("a read-only folder");
    chmod(DataFolder().c_str(), 0700);
    const std::vector<std::string> names = {"Window.winstate"};
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(DataFolder()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, names) << "no temporary file stays behind";

    for (const int32_t result : {2, 0, 1})
    {
        SCOPED_TRACE(result);
        std::filesystem::remove(StateFile("Dialog"));
        LiveWindow dialog(&style, YSize{120, 80}, "Dialog");
        dialog.Flags().SetSaveStateOnlyOnOk(true);
        dialog.Open(YPoint{100, 100});
        Settle();
        dialog.SetModalResult(result);
        dialog.HideWindow();
        EXPECT_EQ(std::filesystem::exists(StateFile("Dialog")), result != 2);
        dialog.Flags().SetAutoSaveState(false);
    }
}

// Root reads every file. Where the tests run as root, the calling thread takes the file
// permissions of an ordinary user while this lives, and that user owns the test's folder, as a
// user owns a home.
class OrdinaryFileUser
{
public:
    explicit OrdinaryFileUser(const TestFolder& folder)
    {
        if (geteuid() != 0)
            return;
        constexpr uid_t Unprivileged = 65534;
        lchown(folder.Path().c_str(), Unprivileged, Unprivileged);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path()))
            lchown(entry.path().c_str(), Unprivileged, Unprivileged);
        setfsuid(Unprivileged);
        m_dropped = true;
    }
    ~OrdinaryFileUser()
    {
        if (m_dropped)
            setfsuid(0);
    }
    OrdinaryFileUser(const OrdinaryFileUser&) = delete;
    OrdinaryFileUser& operator=(const OrdinaryFileUser&) = delete;

private:
    bool m_dropped = false;
};

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A state file the window could not read (unreadable, write-only as an earlier version left
// it, or no XML) is kept beside the new one as ".damaged" when the window closes. The new file
// may be read and written by its owner and keeps what the old mode allowed others, so that the
// next window reads it and its close writes no further copy; a file that reads is replaced
// without a copy.
TEST_F(StateTest, AFileThatCouldNotBeReadIsKeptAsDamagedAndTheNewOneReadsAgain)
{
    const std::string stored = "<ControlState windowposx=\"40\" windowposy=\"50\"/>";
    struct Case
    {
        const char* name;
        std::string content;
        mode_t mode;
        bool kept;
        mode_t after;
    };
    const Case cases[] = {
        {"unreadable", stored, 0000, true, 0600},
        {"write-only", stored, 0200, true, 0600},
        {"no XML", "<ControlState windowposx=\"40\"", 0644, true, 0644},
        {"read-only", stored, 0444, false, 0644},
        {"shared with the group", stored, 0640, false, 0640},
    };
    const std::string path = StateFile("Window");
    const std::string kept = path + ".damaged";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(DataFolder());
        std::filesystem::create_directories(DataFolder());
        std::ofstream(path, std::ios::binary) << c.content;
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        {
            const OrdinaryFileUser user(folder);
            ASSERT_EQ(std::ifstream(path).is_open(), (c.mode & 0400) != 0);
            for (const bool read : {!c.kept, true})
            {
                LiveWindow window(&style, YSize{300, 200});
                window.Open(YPoint{100, 100});
                Settle();
                EXPECT_EQ(window.Flags().PositionRestored(), read);
                window.HideWindow();
                Settle();
                window.Flags().SetAutoSaveState(false);
            }
        }
        struct stat status;
        ASSERT_EQ(stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.after);
        EXPECT_EQ(std::filesystem::exists(kept), c.kept);
        if (c.kept)
        {
            ASSERT_EQ(stat(kept.c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & 07777, c.mode);
            EXPECT_EQ(ReadBytes(kept), c.content);
        }
        EXPECT_FALSE(std::filesystem::exists(kept + " 2"));
    }
}

// A state file that is a symbolic link into the user's dotfiles stays a link: the window reads
// the file it leads to and writes it back there, a damaged one kept beside that file. A link
// that leads nowhere or loops, and a named pipe, fail the save and stay as they are.
TEST_F(StateTest, AFileBehindALinkIsWrittenThroughItAndWhatLeadsNowhereStays)
{
    namespace fs = std::filesystem;
    const std::string target = folder.Path("dotfiles/Window.winstate");
    const std::string path = StateFile("Window");
    fs::create_directories(folder.Path("dotfiles"));
    fs::create_directories(DataFolder());
    std::ofstream(target) << "<ControlState windowposx=\"40\" windowposy=\"50\"/>";
    fs::create_symlink("../../../dotfiles/Window.winstate", path);
    const fs::path leadsTo = fs::read_symlink(path);
    const auto closeMoved = [&](bool restored)
    {
        LiveWindow window(&style, YSize{300, 200});
        window.Open(YPoint{100, 100});
        Settle();
        EXPECT_EQ(window.Flags().PositionRestored(), restored);
        backend->MoveFromOutside(window.Handle(), ywin::Rect{300, 300, 599, 499});
        Settle();
        window.HideWindow();
        Settle();
        window.Flags().SetAutoSaveState(false);
    };
    const auto stored = [&]
    {
        YXMLItem read("x");
        read.LoadFromFile(YFile::FromSystemPath(target.c_str()));
        return AttributesOf(read);
    };
    const std::string moved = "windowposx=300 windowposy=300 windowsizex=300 windowsizey=200";
    closeMoved(true);
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(fs::read_symlink(path), leadsTo);
    EXPECT_EQ(stored(), moved);

    const std::string broken = "<ControlState windowposx=\"40\"";
    std::ofstream(target) << broken;
    closeMoved(false);
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(ReadBytes(target + ".damaged"), broken);
    EXPECT_EQ(stored(), moved);
    EXPECT_FALSE(fs::exists(path + ".damaged")) << "kept beside the file, not the link";

    struct Case
    {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a link to nowhere", [&] { fs::create_symlink(folder.Path("dotfiles/gone"), path); }},
        {"a link to itself", [&] { fs::create_symlink(path, path); }},
        {"a named pipe", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        fs::remove(path);
        c.make();
        const fs::file_type type = fs::symlink_status(path).type();
        const fs::path link = type == fs::file_type::symlink ? fs::read_symlink(path) : fs::path();
        LiveWindow window(&style, YSize{300, 200});
        window.Open(YPoint{100, 100});
        Settle();
        EXPECT_FALSE(window.Flags().PositionRestored());
        EXPECT_TRUE(window.SaveStateFile()) << "the save failed";
        window.HideWindow();
        Settle();
        window.Flags().SetAutoSaveState(false);
        EXPECT_EQ(fs::symlink_status(path).type(), type);
        if (type == fs::file_type::symlink)
        {
            EXPECT_EQ(fs::read_symlink(path), link);
        }
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(DataFolder()))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, (std::vector<std::string>{"Window.winstate"}));
        EXPECT_FALSE(fs::exists(folder.Path("dotfiles/gone")));
    }
}

// One window-system test's lifetime inside another test: it opens a window named
// "Window" at 660 x 360, as many tests do, and gives the size the window then has.
class OneWindowTest : public LiveTest
{
public:
    void TestBody() override {}
    YSize OpenedSize()
    {
        LiveWindow window(&style, YSize{660, 360});
        window.Open();
        Settle();
        return window.GetCurrentSize();
    }
};

// The data folder holds a state of "Window" at 620 x 360. A test that installs the state
// files sees its window take that size; a later test that installs nothing keeps the size it
// asked for, whether the hooks were installed by the test before it or between the two.
TEST(StateFilesBetweenTests, HooksInstalledEarlierDoNotReachTheWindowsOfALaterTest)
{
    TestFolder folder;
    ScopedEnvironment env;
    env.Set("XDG_DATA_HOME", folder.Path("data").c_str());
    YGetModuleInstance();
    const std::string data = folder.Path("data/Korvanta/") + Ascii(YModuleInstance.load()->name);
    std::filesystem::create_directories(data);
    std::ofstream(data + "/Window.winstate")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<ControlState windowposx=\"100\" windowposy=\"100\" windowsizex=\"620\" "
           "windowsizey=\"360\"/>\n";
    const YSize asked{660, 360};
    for (const bool duringTheEarlierTest : {true, false})
    {
        SCOPED_TRACE(duringTheEarlierTest ? "installed by the earlier test"
                                          : "installed between the tests");
        if (duringTheEarlierTest)
        {
            OneWindowTest earlier;
            YInstallStateFiles();
            EXPECT_EQ(earlier.OpenedSize(), (YSize{620, 360})) << "the state file is read";
        }
        else
            YInstallStateFiles();
        OneWindowTest later;
        EXPECT_EQ(later.OpenedSize(), asked);
    }
}

} // namespace
