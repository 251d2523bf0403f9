/*
 * Opens the shell's main menu over an editor and checks its rows and what its commands do to
 * windows, the stored configuration, message boxes and started programs. Most tests go through
 * ChooseEntry, which opens the menu, clicks the row with a given tag and runs the loop until the
 * expected boxes are answered. Answers are queued with AnswerBoxes before the command, because the
 * boxes come up while it runs; what they showed is read from "boxes" afterwards. Web servers are
 * played by a loopback server whose port goes into the configuration, and program starts are read
 * from Launches.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "plugin/YPluginEditorHook.h"
#include "tests/services/LoopbackServer.h"
#include "tests/shell/ShellTestSupport.h"

namespace
{
using Tag = YKorvantaShellEditor::MenuTag;

const char* const NotConfigured = "No server has been set for this service.";

// There is no Content-Length, so under HTTP/1.0 the body ends where the connection closes. The
// empty line after the headers is what separates them from the body.
std::string HttpReply(const std::string& body)
{
    return "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body;
}

// The menu's rows: each item's shown text and tag, a separator as "---".
std::vector<std::string> Rows(YMenu& menu)
{
    std::vector<std::string> rows;
    for (int32_t i = 0; i < menu.GetCount(); ++i)
    {
        const YMenuItem* item = menu.GetItem(i);
        const std::string shown = ShownOf(item->GetContent());
        // A separator is a row that is both disabled and without text. A disabled entry that has
        // text still appears with its text and tag, so the lists compared below would show it.
        if (!item->IsEnabled() && shown.empty())
            rows.push_back("---");
        else
            rows.push_back(shown + " #" + std::to_string(item->tag));
    }
    return rows;
}

class MainMenu : public ShellTest
{
protected:
    void OpenMenu()
    {
        companion->ShowMainMenu();
        Run();
        ASSERT_NE(companion->GetMainMenu(), nullptr);
    }
    // Opens the menu and clicks the entry; then, with boxes to answer, runs the loop until
    // they have been answered.
    void ChooseEntry(int64_t tag)
    {
        OpenMenu();
        Choose(*companion->GetMainMenu(), tag);
        Run();
        RunUntilAnswered();
    }
    // The port is the server's own, so the server must be listening before this is called.
    void SetWebServer(const LoopbackServer& server)
    {
        SetPluginConfiguration("WebServer", "127.0.0.1:" + std::to_string(server.Port()));
    }
};

// The three mode rows share this text and differ only in title, icon and tag.
const char* const ModeText = "Changes the editor mode for all instances of the plugin, the "
                             "change may need restart of your host.";

// Compares the whole list of rows, so a missing, extra or moved entry fails as well as a changed
// text. The case with nothing configured must stay first, because addresses stored by the other
// case are not taken out again.
TEST_F(MainMenu, ListsItsEntriesInOrderWithIconsAndTagsForTheEditorItOpensOver)
{
    const struct
    {
        const char* name;
        bool resizable;
        int32_t mode;
        const char* webServer;
        const char* mail;
    } cases[] = {
        {"resizable editor, knobs, nothing configured", true, 1, nullptr, nullptr},
        {"fixed-size editor, sliders, addresses configured", false, 0, "www.example.test",
         "help@example.test"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Size, mode and addresses are all set before the menu opens, since its rows are expected
        // to reflect them from the start.
        editor->SetResizable(c.resizable, c.resizable);
        shell->editorMode = c.mode;
        if (c.webServer != nullptr)
        {
            SetPluginConfiguration("WebServer", c.webServer);
            SetPluginConfiguration("SupportMail", c.mail);
        }
        OpenMenu();
        YMenu& menu = *companion->GetMainMenu();
        EXPECT_EQ(Ascii(menu.GetName()), "MixerModeMenu");
        EXPECT_TRUE(menu.GetMenuWindow()->IsWindowShown());
        EXPECT_EQ(menu.GetMenuWindow()->GetOwner(), editor.get());
        // Builds the row expected for mode m, with icon 48 for the current mode and 47 for the
        // others, and 30 + m as tag. With mode 1 current, Knobs gets icon 48 and #31, Sliders icon
        // 47 and #30.
        auto mode = [&](const char* title, int32_t m)
        {
            return std::string(m == c.mode ? "{icon 48} " : "{icon 47} ") + title + " " + ModeText +
                   " #" + std::to_string(30 + m);
        };
        std::vector<std::string> expected = {
            "{icon 38} Settings Displays plugin processing settings defining mostly audio quality "
            "and performance. #20",
            "{icon 38} MIDI settings Displays a setup for external MIDI controllers. #0",
            "{icon 11} Style Shows a style configuration, which defines appearance and size of "
            "the plugin. #1",
            "---",
        };
        // Only a resizable editor offers to store its size. For a fixed one the reset entry
        // follows the separator directly.
        if (c.resizable)
            expected.push_back("{icon 38} Set default editor size Sets current size of the GUI "
                               "as default for all new instances of this plugin. #21");
        const std::vector<std::string> rest = {
            "{icon 38} Reset default editor size and style Reverts to original style and default "
            "size of the GUI. #23",
            "{icon 38} Set default settings Sets current settings as defaults which will be used "
            "everytime the plugin is open. #22",
            "---",
            mode("Sliders", 0),
            mode("Knobs", 1),
            mode("Buttons", 2),
            "---",
            "{icon 38} Check for updates Checks Korvanta server for potential updates. #15",
            c.webServer != nullptr ? "{icon 50} Home Opens Korvanta web site www.example.test. #10"
                                   : "{icon 50} Home Opens Korvanta web site. #10",
            "{icon 50} Audio tutorials Opens Korvanta audio processing tutorials page. #13",
            "{icon 32} Contact support Lets you write a message to Korvanta. #11",
            c.mail != nullptr
                ? "{icon 51} Mail support Opens your mail client to write to help@example.test. #12"
                : "{icon 51} Mail support Opens your mail client to write to Korvanta. #12",
        };
        expected.insert(expected.end(), rest.begin(), rest.end());
        EXPECT_EQ(Rows(menu), expected);
        // Closed before the next case changes the editor and the configuration, so that each case
        // gets a menu of its own.
        menu.CancelMenu();
        Run();
    }
}

TEST_F(MainMenu, ShowingItAgainReplacesTheHeldMenu)
{
    OpenMenu();
    // A token is kept instead of the pointer. The second menu could be allocated at the address of
    // the first, and comparing addresses would then miss that the first was deleted.
    const YLivenessToken first = companion->GetMainMenu()->GetLivenessToken();
    OpenMenu();
    EXPECT_FALSE(first.IsAlive());
    // The shell and the companion must hold the same object. The cast is there because the shell
    // keeps it as a plain YObject.
    EXPECT_EQ(shell->mainMenu, static_cast<YObject*>(companion->GetMainMenu()));
    EXPECT_TRUE(companion->GetMainMenu()->GetMenuWindow()->IsWindowShown());
}

// Choosing the entry twice must leave one window, not two: the first is deleted and the shell's
// pointer follows the second. As with the menu, a token tells whether the first still lives.
TEST_F(MainMenu, SettingsOpensOneHeldSettingsWindowOverTheEditor)
{
    ChooseEntry(Tag::SettingsTag);
    YKorvantaShellEditor::SettingsWindow* first = companion->GetSettingsWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsWindowShown());
    EXPECT_EQ(first->GetOwner(), editor.get());
    const YLivenessToken firstAlive = first->GetLivenessToken();
    ChooseEntry(Tag::SettingsTag);
    EXPECT_FALSE(firstAlive.IsAlive()) << "the window held before is deleted";
    ASSERT_NE(companion->GetSettingsWindow(), nullptr);
    EXPECT_EQ(shell->settingsWindow, static_cast<YObject*>(companion->GetSettingsWindow()));
}

// Stands in for the real editor hook. It opens nothing and keeps the arguments of each controller
// editor request, so a test can check them after the command has returned.
class RecordingHook : public YPluginEditorHook
{
public:
    void InvalidateDisplay(YObject*) override {}
    void OpenControllerEditor(YObject* plugin, YObject* parent, int32_t controller,
                              bool learn) override
    {
        calls.push_back({plugin, parent, controller, learn});
    }
    struct Call
    {
        YObject* plugin;
        YObject* parent;
        int32_t controller;
        bool learn;
    };
    std::vector<Call> calls;
};

TEST_F(MainMenu, MidiSettingsOpenTheControllerEditorOverTheEditorWithoutLearning)
{
    RecordingHook hook;
    YPluginEditorHook* previous = YSetPluginEditorHook(&hook);
    ChooseEntry(Tag::MidiSettingsTag);
    // The hook is a local object and the registration outlives this test. The previous one is put
    // back before the first ASSERT, which could leave the function early.
    YSetPluginEditorHook(previous);
    ASSERT_EQ(hook.calls.size(), 1u);
    EXPECT_EQ(hook.calls[0].plugin, static_cast<YObject*>(shell.get()));
    EXPECT_EQ(hook.calls[0].parent, static_cast<YObject*>(editor.get()));
    EXPECT_EQ(hook.calls[0].controller, -1);
    EXPECT_FALSE(hook.calls[0].learn);
}

// Each command must store first and confirm afterwards. The results are read back through new
// YConfiguration objects, so what counts is what was stored and not what the command had in hand.
TEST_F(MainMenu, DefaultSizeAndDefaultSettingsAreStoredThenConfirmed)
{
    editor->SetResizable(true, true);
    AnswerBoxes({0});
    ChooseEntry(Tag::DefaultSizeTag);
    const YEditorSize size = YConfiguration(*shell).GetDefaultSize();
    EXPECT_EQ(size.width, editor->GetCurrentSize().width);
    EXPECT_EQ(size.height, editor->GetCurrentSize().height);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Default editor size has successfuly been set.");
    EXPECT_EQ(boxes[0].ownerName, "Editor");

    // The list of boxes starts afresh for the second command: one box is expected again, not two.
    AnswerBoxes({0});
    ChooseEntry(Tag::DefaultSettingsTag);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Default settings have successfuly been set.");
    EXPECT_TRUE(YConfiguration(*shell).LoadDefaultSettings()) << "the defaults were stored";
}

// On a full disk every command that stores into the global configuration says so instead of
// its confirmation, and the file keeps what it held; no temporary file is left beside it.
TEST_F(MainMenu, OnAFullDiskTheStoringCommandsSayItAndKeepTheFile)
{
    editor->SetResizable(true, true);
    // Stores a size first, so that the file exists and has content that the failing commands could
    // damage.
    YConfiguration(*shell).SetDefaultSize({640, 480});
    const std::filesystem::path path = Ascii(YConfiguration::GetGlobalConfigurationPath());
    // Reads the file in binary on every call, so the comparison covers each byte and sees the file
    // as it is at that moment.
    const auto content = [&]
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = content();
    for (const int64_t tag : {int64_t{Tag::DefaultSizeTag}, int64_t{Tag::DefaultSettingsTag}})
    {
        SCOPED_TRACE(tag);
        {
            // The limit lasts only for this inner block. It is lifted before the checks, so that
            // reading the file and reporting a failure work normally.
            const ScopedTinyFileLimit full;
            // Without the limit in force the commands would store successfully and the test would
            // check nothing about a full disk.
            ASSERT_TRUE(full.IsSet());
            AnswerBoxes({0});
            ChooseEntry(tag);
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Error");
        EXPECT_NE(boxes[0].text.find("disk full"), std::string::npos) << boxes[0].text;
        EXPECT_EQ(content(), before);
    }
    // Looks at the whole folder after both commands, so a leftover of either one is found.
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path()))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

TEST_F(MainMenu, ResettingSizeAndStyleAsksFirstWithNoAsTheDefault)
{
    const std::string stylePath = Ascii(YKorvantaAudioEffectPlugin::GetStyleSettingsPath());
    const struct
    {
        const char* name;
        bool styleFile;
        int32_t button; // 0 Yes, 1 No
        bool reset;
    } cases[] = {
        {"No keeps everything", true, 1, false},
        {"Yes removes the size and the style file", true, 0, true},
        {"Yes without a style file still resets", false, 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Stored again in every round, because a Yes in the round before has removed it.
        YConfiguration(*shell).SetDefaultSize(YEditorSize{600, 400});
        // Gives no error when the file is missing. After it, only the case's own flag decides
        // whether there is a style file.
        std::filesystem::remove(stylePath);
        // Cuts the test folder off the front, as Write takes a path inside that folder. With the
        // folder "/t/a" and the path "/t/a/cfg/S.cfg", "/cfg/S.cfg" is left. This needs the style
        // path to lie in the test folder.
        if (c.styleFile)
            folder.Write(stylePath.substr(folder.Path().size()), "<StyleConfiguration/>");
        ASSERT_EQ(std::filesystem::exists(stylePath), c.styleFile);
        // Yes brings a second box with the confirmation, so it needs a second answer. After No
        // there is just the question, and an answer too many would wait for a box that never
        // comes.
        if (c.reset)
            AnswerBoxes({c.button, 0});
        else
            AnswerBoxes({c.button});
        ChooseEntry(Tag::ResetSizeAndStyleTag);
        ASSERT_GE(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Question");
        EXPECT_EQ(boxes[0].text, "Are you sure you want to reset the default editor size and "
                                 "style?");
        const YEditorSize size = YConfiguration(*shell).GetDefaultSize();
        if (c.reset)
        {
            // A width of 0 is how the configuration reports that no default size is stored.
            EXPECT_EQ(size.width, 0);
            EXPECT_FALSE(std::filesystem::exists(stylePath));
            ASSERT_EQ(boxes.size(), 2u);
            EXPECT_EQ(boxes[1].text,
                      "Default editor size and style has successfuly been reverted to original "
                      "settings. Please restart your host for the changes to take effect.");
        }
        else
        {
            EXPECT_EQ(size.width, 600);
            EXPECT_EQ(std::filesystem::exists(stylePath), c.styleFile);
            EXPECT_EQ(boxes.size(), 1u);
            EXPECT_EQ(FindShownModal(editor.get()), nullptr) << "no box follows No";
        }
    }
}

TEST_F(MainMenu, NoIsTheQuestionsDefaultButton)
{
    bool noIsDefault = false;
    // Queued before the command starts, so that it runs from the loop while the question is open.
    // Enter is sent as a real key press to find out which button takes it.
    Later(
        [&]
        {
            auto* box = dynamic_cast<YMessageDialogWindow*>(system->GetForegroundControl());
            // Inside the lambda this leaves only the lambda. noIsDefault then stays false and the
            // check at the end fails as well.
            ASSERT_NE(box, nullptr);
            // Checks both buttons, so that a box marking Yes as default too would not pass.
            noIsDefault = box->GetButton(1)->IsDefault() && !box->GetButton(0)->IsDefault();
            backend->KeyDown(ywin::VK_RETURN);
            backend->KeyUp(ywin::VK_RETURN);
        });
    YConfiguration(*shell).SetDefaultSize(YEditorSize{600, 400});
    // Runs the command without the menu, so the question is the window in the foreground when the
    // queued step looks for it.
    companion->RunMainMenuCommand(Tag::ResetSizeAndStyleTag);
    Run();
    EXPECT_TRUE(noIsDefault);
    EXPECT_EQ(YConfiguration(*shell).GetDefaultSize().width, 600) << "Enter answers No";
}

TEST_F(MainMenu, AnEditorModeIsStoredByNameAndTheEditorRebuilt)
{
    // Each round picks a mode other than the one before, so every choice is a real change. Mode 2
    // is tag 32, stored as "Buttons", and must rebuild the editor exactly once.
    for (int32_t mode : {2, 0, 1})
    {
        SCOPED_TRACE(mode);
        const int32_t before = rebuilds;
        ChooseEntry(30 + mode);
        EXPECT_EQ(shell->editorMode, mode);
        const char* const names[] = {"Sliders", "Knobs", "Buttons"};
        EXPECT_EQ(GlobalConfiguration("EditorMode"), names[mode]);
        EXPECT_EQ(rebuilds, before + 1);
    }
}

// The server's address goes in front of each page's path, and the home page also gets the
// product's name as its id. No answers are queued, since neither entry should bring up a box.
TEST_F(MainMenu, TheWebPagesOpenOnTheConfiguredServer)
{
    SetPluginConfiguration("WebServer", "127.0.0.1:8123");
    ChooseEntry(Tag::HomeTag);
    ChooseEntry(Tag::TutorialsTag);
    EXPECT_EQ(Launches::Addresses(),
              (std::vector<std::string>{"http://127.0.0.1:8123/plugins/product.php?id=Vellumbra",
                                        "http://127.0.0.1:8123/audiotutorials/"}));
    for (const auto& launch : Launches::All())
    {
        // A launch is kept as its list of arguments: the program first, then the address as a
        // single argument.
        ASSERT_EQ(launch.size(), 2u);
        EXPECT_EQ(launch[0], "xdg-open");
    }
}

// Runs with no address configured at all. Every command must stop at the same error box before it
// starts a program.
TEST_F(MainMenu, EveryOnlineEntryWithoutItsServerSaysSoAndContactsNothing)
{
    for (int64_t tag : {Tag::UpdateCheckTag, Tag::HomeTag, Tag::TutorialsTag,
                        Tag::ContactSupportTag, Tag::MailSupportTag, Tag::SubmitPresetTag})
    {
        SCOPED_TRACE(tag);
        AnswerBoxes({0});
        if (tag == Tag::SubmitPresetTag)
            companion->RunMainMenuCommand(tag); // no entry carries it
        else
            ChooseEntry(tag);
        RunUntilAnswered();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Error");
        EXPECT_EQ(boxes[0].text, NotConfigured);
        EXPECT_EQ(boxes[0].ownerName, "Editor");
    }
    // Checked once after the loop, because the list collects the launches of all the rounds.
    EXPECT_TRUE(Launches::All().empty());
}

// The reply's first line is a status and the second a version. 7.11 is newer than the plugin's own
// 7.10 and brings the question; 7.10, or a reply with no version, counts as no update. The
// lower-case "ok" shows that the status may be written either way.
TEST_F(MainMenu, TheUpdateCheckTellsWhatTheServerAnswered)
{
    const struct
    {
        const char* name;
        LoopbackServer::Action action;
        const char* body;
        int32_t button;
        const char* caption;
        const char* text;
        bool redirect;
    } cases[] = {
        {"newer, Yes", LoopbackServer::Reply, "OK\n7.11\n", 0, "Question",
         "There is a newer version 7.11 available. Would you like to proceed to the download "
         "page?",
         true},
        {"newer, No", LoopbackServer::Reply, "OK\n7.11\n", 1, "Question",
         "There is a newer version 7.11 available. Would you like to proceed to the download "
         "page?",
         false},
        {"up to date", LoopbackServer::Reply, "ok\n7.10\n", 0, "Information",
         "No new updates have been found.", false},
        {"no version", LoopbackServer::Reply, "ERROR\n", 0, "Information",
         "No new updates have been found.", false},
        {"no connection", LoopbackServer::CloseAtOnce, "", 0, "Error",
         "Couldn't connect to Korvanta server. Please check your internet connection.", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The list is shared and goes on growing, so the launch of the first case would otherwise
        // be counted in the second.
        Launches::All().clear();
        // Scripted for one connection. A second request in the same check would find no answer
        // prepared.
        LoopbackServer server({{c.action, HttpReply(c.body)}});
        SetWebServer(server);
        AnswerBoxes({c.button});
        ChooseEntry(Tag::UpdateCheckTag);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, c.caption);
        EXPECT_EQ(boxes[0].text, c.text);
        // The server works on its own thread, so the recorded request is read only after that
        // thread has finished with the connection.
        ASSERT_TRUE(server.WaitForFinished(1));
        // With CloseAtOnce the connection ends before a request is read, so there is none to look
        // at.
        if (c.action == LoopbackServer::Reply)
        {
            const HTTPRequest request = server.Request(0);
            EXPECT_EQ(request.path, "/updatecheck.php");
            EXPECT_EQ(request.query, "cmd=check&product=Vellumbra");
        }
        // Only a Yes to the question opens the page. The address goes to the same script as the
        // check, with cmd=redirect in place of cmd=check.
        if (c.redirect)
        {
            EXPECT_EQ(Launches::Addresses(),
                      std::vector<std::string>{"http://127.0.0.1:" + std::to_string(server.Port()) +
                                               "/updatecheck.php?cmd=redirect&product=Vellumbra"});
        }
        else
        {
            EXPECT_TRUE(Launches::All().empty());
        }
    }
}

TEST_F(MainMenu, WhileTheServerHoldsItsAnswerTheGuiRunsButTheEditorTakesNoClick)
{
    // Written on the GUI thread and polled by the server's thread, so it has to be atomic. The
    // plain variables below are written and read on the GUI thread alone.
    std::atomic<bool> ranMeanwhile{false};
    bool editorDisabled = false;
    bool waitCursor = false;
    int32_t clicksMeanwhile = 0;
    auto* probe = new ProbeControl(editor.get(), "probe", YPoint{10, 10}, YSize{80, 24});
    Run();
    // Declared after the variables its callback refers to, so it is destroyed before them.
    LoopbackServer server;
    // The callback holds the answer back until the queued step has run on the GUI thread. If that
    // thread were blocked waiting for the answer, the step could not run, and the wait would give
    // up after 5000 pauses of 2 ms, some ten seconds.
    server.Start({{LoopbackServer::Reply, HttpReply("OK\n7.10\n"),
                   [&]
                   {
                       // The client waits for the answer now: the GUI thread must go on.
                       Later(
                           [&]
                           {
                               ranMeanwhile = true;
                               editorDisabled = !editor->Flags().Enabled();
                               waitCursor = manager->GetForcedCursor() == YStdCursorWait;
                               // Events the probe received earlier are left out, so only what the
                               // click causes is counted.
                               const size_t before = probe->events.size();
                               ClickOn(*probe, false);
                               Settle();
                               clicksMeanwhile =
                                   static_cast<int32_t>(probe->events.size() - before);
                           });
                       // The bound only ends a starved machine's wait; the answer goes
                       // as soon as the GUI thread has run the step.
                       for (int i = 0; i < 5000 && !ranMeanwhile; ++i)
                           std::this_thread::sleep_for(std::chrono::milliseconds(2));
                   }}});
    // Comes after Start, when the server has its port.
    SetWebServer(server);
    AnswerBoxes({0});
    companion->CheckForUpdates();
    RunUntilAnswered();
    EXPECT_TRUE(ranMeanwhile.load());
    EXPECT_TRUE(editorDisabled);
    EXPECT_TRUE(waitCursor);
    EXPECT_EQ(clicksMeanwhile, 0);
    // The lock and the wait cursor must both be gone once the check is over, or the editor would
    // stay unusable.
    EXPECT_TRUE(editor->Flags().Enabled()) << "the editor takes input again afterwards";
    EXPECT_NE(manager->GetForcedCursor(), YStdCursorWait);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "No new updates have been found.");
}

// The first choice starts the mail program and brings no box, so no answer is queued for it. The
// second sees the start fail with result 2 and must tell the user.
TEST_F(MainMenu, MailSupportStartsTheMailProgramOrSaysThereIsNone)
{
    SetPluginConfiguration("SupportMail", "help@example.test");
    ChooseEntry(Tag::MailSupportTag);
    EXPECT_EQ(Launches::Addresses(),
              std::vector<std::string>{"mailto:help@example.test?subject=Vellumbra"});
    Launches::Result() = 2; // ENOENT: no program
    AnswerBoxes({0});
    ChooseEntry(Tag::MailSupportTag);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Information");
    EXPECT_EQ(boxes[0].text,
              "Could not open your mail client. There is probably none configured in your system.");
}

TEST_F(MainMenu, TheMainMenuPicture)
{
    // The icons compared below come from the style, so without it the pictures would say nothing.
    ASSERT_TRUE(styleLoaded);
    SetPluginConfiguration("WebServer", "www.example.test");
    SetPluginConfiguration("SupportMail", "help@example.test");
    // Makes Knobs, tag 31, the current mode. The icon checks below depend on this choice.
    shell->editorMode = 1;
    OpenMenu();
    YMenu& menu = *companion->GetMainMenu();
    WriteArtefactOf(*menu.GetMenuWindow(), "shell-main-menu.png");
    YBitmap shot;
    ImageToBitmap(backend->Screenshot(system->GetWindowHandle(menu.GetMenuWindow())), shot);
    // The icon cell of a row: its left 20 pixels.
    auto iconOf = [&](int64_t tag)
    {
        // Collects the pixels of the row with the given tag and stays empty when no row has it.
        // Two empty results would be equal, which is why one is first checked not to be empty.
        std::vector<uint32_t> pixels;
        for (int32_t i = 0; i < menu.GetCount(); ++i)
        {
            if (menu.GetItem(i)->tag != tag)
                continue;
            const YRectangle r = menu.GetItemRect(i);
            // Item rectangles are relative to the menu, while the picture shows the whole window.
            // Adding the menu's position turns one into the other.
            const YPoint at = menu.GetPositionInWindow();
            for (int32_t y = at.y + r.top; y < at.y + r.bottom && y < shot.GetHeight(); ++y)
            {
                for (int32_t x = at.x + r.left; x < at.x + r.left + 20 && x < shot.GetWidth(); ++x)
                {
                    const YColor c = shot.GetPixels()[y * shot.GetWidth() + x];
                    // Packs a pixel as red, green, blue and leaves alpha out: 255, 128, 0 becomes
                    // 0xFF8000.
                    pixels.push_back(uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue);
                }
            }
        }
        return pixels;
    };
    EXPECT_FALSE(iconOf(31).empty());
    EXPECT_NE(iconOf(31), iconOf(30)) << "the current mode's box is checked";
    EXPECT_EQ(iconOf(30), iconOf(32)) << "the other two look alike";
    EXPECT_NE(iconOf(15), iconOf(10)) << "the process and the web icons differ";
    // Every row shows, in one column that holds the widest one.
    EXPECT_EQ(menu.columnCount, 1);
    // The last row is the first to lose its place if the menu comes out too small, so its
    // rectangle stands for the others.
    EXPECT_FALSE(menu.GetItemRect(menu.GetCount() - 1).IsEmpty());
    menu.CancelMenu();
    Run();
}

} // namespace
