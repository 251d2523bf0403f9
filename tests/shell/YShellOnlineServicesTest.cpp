// The shell's online services as a user meets them in the opened editor, against a server on
// 127.0.0.1 that misbehaves, and the editor closed by its host while a request runs.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "presets/YPresetGUI.h"
#include "presets/YPresetWindow.h"
#include "presets/model/YPresetGUIHook.h"
#include "services/YMemoryStream.h"
#include "tests/gui/controls/ShownCaptionButton.h"
#include "tests/presets/model/YPresetTestSupport.h"
#include "tests/services/LoopbackServer.h"
#include "tests/services/TestDocuments.h"
#include "tests/shell/ShellEditorTestSupport.h"

namespace
{
using Tag = YKorvantaShellEditor::MenuTag;

class OnlineServices : public ShellEditorTest
{
protected:
    // The user fills in the window a command opened (the note, where it takes one) and presses
    // OK.
    void Confirm(YWindow& window)
    {
        if (auto* note = dynamic_cast<YNoteWindow*>(&window))
            note->GetNoteText()->SetText("A note");
        ClickOn(*FindNamed(&window, "okbutton"), false);
    }
    // The main menu's command chosen as the user does, until it and the watch end. The menu
    // lists no entry for the preset submission; its command runs as the entry would.
    void RunCommand(int64_t tag)
    {
        if (tag == Tag::SubmitPresetTag)
            Frame()->GetCompanion().RunMainMenuCommand(tag);
        else
            ChooseFromMainMenu(tag);
        Run();
        RunUntilWatched();
    }
    // A call the host makes on the GUI thread while the server holds its answer: it runs from
    // the loop that waits for the request, and the server answers once it has run.
    std::function<void()> MeanwhileOnTheGuiThread(std::function<void()> call)
    {
        return [this, call]
        {
            // The posted call keeps the flag: it may run after this gave up waiting.
            auto ran = std::make_shared<std::atomic<bool>>(false);
            Later(
                [call, ran]
                {
                    call();
                    *ran = true;
                });
            system->SendForceExecuteEvents();
            for (int i = 0; i < 2500 && !*ran; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            EXPECT_TRUE(*ran) << "the GUI thread went on while the request ran";
        };
    }
};
} // namespace

// The host closes the editor, and the shell's companion goes with it, while a command of the
// main menu waits for the server: the command ends without a box over the closed editor, and
// the editor opens again and the plug-in unloads (the fixture's end) as usual.
TEST_F(OnlineServices, TheHostClosingTheEditorWhileARequestWaitsEndsTheCommandQuietly)
{
    SetPluginConfigurationValue("NoteTokenMultiplier", "12345");
    const struct
    {
        const char* name;
        int64_t tag;
        // The window the command opens, filled and confirmed before the request goes.
        const char* window;
        std::string answer;
    } cases[] = {
        {"update check, newer version", Tag::UpdateCheckTag, nullptr, "OK\n7.11\n"},
        {"update check, failing", Tag::UpdateCheckTag, nullptr, "OK"},
        {"note, taken", Tag::ContactSupportTag, "note", ""},
        {"note, refused", Tag::ContactSupportTag, "note", "Try again later"},
        {"preset submission, taken", Tag::SubmitPresetTag, "SendPreset", ""},
        {"preset submission, refused", Tag::SubmitPresetTag, "SendPreset", "Try again later"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Open();
        LoopbackServer server;
        server.Start({{LoopbackServer::Reply, "HTTP/1.0 200 OK\r\n\r\n" + c.answer,
                       MeanwhileOnTheGuiThread([this] { shell->DestroyEditor(); })}});
        SetPluginConfigurationValue("WebServer", "127.0.0.1:" + std::to_string(server.Port()));
        std::vector<std::string> shown;
        YWindow* confirmed = nullptr;
        WatchUntil(
            [&]
            {
                // Nothing can show over an editor that has closed: the watch ends there.
                if (Editor() == nullptr)
                    return true;
                // Every window the command shows before is recorded and confirmed once.
                YWindow* modal = FindShownModal(Editor());
                if (modal == nullptr || modal == confirmed)
                    return false;
                shown.push_back(Ascii(modal->GetName()));
                confirmed = modal;
                Confirm(*modal);
                return false;
            });
        RunCommand(c.tag);
        EXPECT_TRUE(server.WaitForFinished(1));
        EXPECT_EQ(shell->editorWindow, nullptr);
        EXPECT_EQ(shown, c.window != nullptr ? std::vector<std::string>{c.window}
                                             : std::vector<std::string>{})
            << "no box after the editor closed";
        Open();
        ASSERT_NE(Frame(), nullptr);
        EXPECT_TRUE(Editor()->Flags().Enabled());
        shell->DestroyEditor();
    }
}

// The host closes the editor, and the companion with it, while the error of a refused note or
// preset stands over it: the command ends there, and the window that was filled in does not
// come back on its own for another try.
TEST_F(OnlineServices, TheHostClosingTheEditorOverARefusalEndsTheCommand)
{
    SetPluginConfigurationValue("NoteTokenMultiplier", "12345");
    const struct
    {
        const char* name;
        int64_t tag;
        const char* window;
        const char* picture;
    } cases[] = {
        {"note", Tag::ContactSupportTag, "note", "note_refused_box.png"},
        {"preset submission", Tag::SubmitPresetTag, "SendPreset", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Open();
        LoopbackServer server({{LoopbackServer::Reply, "HTTP/1.0 200 OK\r\n\r\nTry again later"}});
        SetPluginConfigurationValue("WebServer", "127.0.0.1:" + std::to_string(server.Port()));
        // The filled window, while the command keeps it.
        YWindow* filled = nullptr;
        std::optional<YLivenessToken> filledAlive;
        std::vector<std::string> shown;
        int32_t looks = 0;
        WatchUntil(
            [&]
            {
                if (Editor() == nullptr)
                {
                    // Shown again over nothing: closed as a user would, so that the test ends.
                    if (filledAlive && filledAlive->IsAlive() && filled->IsWindowShown())
                    {
                        shown.push_back(std::string(c.window) + " again");
                        backend->RequestClose(system->GetWindowHandle(filled));
                        return true;
                    }
                    // Gone with the editor, the window cannot come back.
                    return filledAlive && !filledAlive->IsAlive();
                }
                YWindow* modal = FindShownModal(Editor());
                if (modal == nullptr)
                    return false;
                if (auto* box = dynamic_cast<YMessageDialogWindow*>(modal))
                {
                    // The box paints in the passes after it is laid out.
                    if (box->GetButton(0)->GetCurrentSize().width < 2 ||
                        !box->Flags().VisibleRectsValid() || ++looks < 20)
                        return false;
                    shown.push_back(ShownOf(box->GetInfoStatic()->GetContent()));
                    if (c.picture != nullptr)
                        WriteArtefactOf(*box, c.picture);
                    shell->DestroyEditor();
                    return false;
                }
                if (modal == filled)
                    return false;
                shown.push_back(Ascii(modal->GetName()));
                filled = modal;
                filledAlive = modal->GetLivenessToken();
                Confirm(*modal);
                return false;
            });
        RunCommand(c.tag);
        EXPECT_TRUE(server.WaitForFinished(1));
        EXPECT_EQ(shell->editorWindow, nullptr);
        EXPECT_EQ(shown, (std::vector<std::string>{c.window, "Try again later"}));
        Open();
        ASSERT_NE(Frame(), nullptr);
        EXPECT_TRUE(Editor()->Flags().Enabled());
        shell->DestroyEditor();
    }
}

// The update check from the main menu against servers that misbehave: the user is told that
// the server could not be reached or its answer could not be read (a coded body), or what
// its answer's body says (its status is not looked at, so an error page tells that there is
// no update), never held past the answer's end, and an endless body is not read past the
// answer's limit.
TEST_F(OnlineServices, TheUpdateCheckTellsWhatAMisbehavingServerAmountsTo)
{
    const std::string failed =
        "Couldn't connect to Korvanta server. Please check your internet connection.";
    const std::string none = "No new updates have been found.";
    const std::string newer =
        "There is a newer version 7.11 available. Would you like to proceed to the download page?";
    using Action = LoopbackServer::Action;
    const std::string other = "http://127.0.0.1:1/updatecheck.php";
    const struct
    {
        const char* name;
        std::vector<LoopbackServer::Exchange> script;
        std::string text;
    } cases[] = {
        {"closed in the header", {{Action::Reply, "HTTP/1.0 200 OK\r\nContent-Le"}}, failed},
        {"closed in the status line", {{Action::Reply, "HTTP/1.0 2"}}, failed},
        {"closed before its length",
         {{Action::Reply, "HTTP/1.0 200 OK\r\nContent-Length: 50\r\n\r\nOK\n7."}},
         failed},
        {"a length that ends before the version",
         {{Action::Reply, "HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nOK\n7.11\n"}},
         failed},
        {"an endless chunked body",
         {{Action::Flood, "HTTP/1.0 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nOK"}},
         failed},
        {"an endless first line", {{Action::Flood, "HTTP/1.0 200 OK\r\n\r\nOK"}}, failed},
        {"an endless body after the answer",
         {{Action::Flood, "HTTP/1.0 200 OK\r\n\r\nOK\n7.11\n"}},
         newer},
        {"a length of 500 MB",
         {{Action::Flood, "HTTP/1.0 200 OK\r\nContent-Length: 500000000\r\n\r\nOK\n7.11\n"}},
         failed},
        {"a redirect loop",
         {{Action::Reply, "HTTP/1.0 302 Found\r\nLocation: /updatecheck.php\r\n\r\n"},
          {Action::Reply, "HTTP/1.0 302 Found\r\nLocation: /updatecheck.php\r\n\r\n"}},
         failed},
        {"a redirect to another port",
         {{Action::Reply, "HTTP/1.0 301 Moved\r\nLocation: " + other + "\r\n\r\n"}},
         failed},
        {"a redirect to another scheme",
         {{Action::Reply, "HTTP/1.0 301 Moved\r\nLocation: https://127.0.0.1/\r\n\r\n"}},
         failed},
        {"301 without a location",
         {{Action::Reply, "HTTP/1.0 301 Moved\r\n\r\nOK\n7.11\n"}},
         failed},
        {"204", {{Action::Reply, "HTTP/1.1 204 No Content\r\n\r\n"}}, failed},
        {"404 with a page",
         {{Action::Reply, "HTTP/1.0 404 Not Found\r\n\r\n<html>Not here</html>\n"}},
         none},
        {"500 with a page",
         {{Action::Reply, "HTTP/1.0 500 Internal Error\r\n\r\nInternal error\nOK\n7.11\n"}},
         none},
        // Compressed bytes are no answer: the check could not read one.
        {"a body marked as gzip",
         {{Action::Reply, "HTTP/1.0 200 OK\r\nContent-Encoding: gzip\r\n\r\n\x1F\x8B\x08\n7.11\n"}},
         failed},
    };
    Open();
    bool pictured = false;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LoopbackServer server(c.script);
        SetPluginConfigurationValue("WebServer", "127.0.0.1:" + std::to_string(server.Port()));
        std::vector<std::string> texts;
        int32_t looks = 0;
        WatchUntil(
            [&]
            {
                YMessageDialogWindow* box = ShownBox();
                if (box == nullptr || box->GetButton(0)->GetCurrentSize().width < 2 ||
                    !box->Flags().VisibleRectsValid())
                    return false;
                // The box paints in the passes after it is laid out.
                if (++looks < 20)
                    return false;
                texts.push_back(ShownOf(box->GetInfoStatic()->GetContent()));
                if (!pictured && texts.back() == failed)
                {
                    pictured = true;
                    WriteArtefactOf(*box, "update_check_failed_box.png");
                }
                // The download page is not opened: the question is closed unanswered.
                if (Ascii(box->GetCaption()) == "Question")
                    backend->RequestClose(system->GetWindowHandle(box));
                else
                    ClickOn(*box->GetButton(0), false);
                return true;
            });
        const auto start = std::chrono::steady_clock::now();
        ChooseFromMainMenu(Tag::UpdateCheckTag);
        Run();
        RunUntilWatched();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_EQ(texts, std::vector<std::string>{c.text});
        EXPECT_LT(server.Flooded(), size_t(64) << 20) << "the client stopped reading";
        EXPECT_TRUE(Editor()->Flags().Enabled());
    }
}

// The preset window's opener runs the due exchange aside first; the host closes the editor
// while the server holds the offer: the exchange is cancelled with the editor, without a wait
// for the server's answer, so no preset window opens over the closed editor and nothing is
// received. The editor opens again as usual.
TEST_F(OnlineServices, TheHostClosingTheEditorWhileTheDueExchangeRunsOpensNoPresetWindow)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    YPresetGUIHook* previous = YSetPresetGUIHook(nullptr);
    YInstallPresetGUI();
    YMemoryStream packed;
    const std::string compressed =
        Compressed(PresetsDocument("<preset name=\"Received\" ExchangeIndex=\"3\"/>"));
    packed.Write(compressed.data(), static_cast<int32_t>(compressed.size()));
    LoopbackServer server;
    server.Start(
        {{LoopbackServer::Reply, "HTTP/1.0 200 OK\r\n\r\n" + Ascii(packed.ToHexString(true)),
          MeanwhileOnTheGuiThread([this] { shell->DestroyEditor(); })},
         {LoopbackServer::Reply, "HTTP/1.0 200 OK\r\n\r\nOK\n"}});
    SetPluginConfigurationValue("PresetExchangeServer",
                                "127.0.0.1:" + std::to_string(server.Port()));
    SetPluginConfigurationValue("OnlinePresetExchange", "1");
    Open();
    ASSERT_FALSE(shell->presetManager.exchangeAddress.IsEmpty());
    YCaptionButton* presets = nullptr;
    for (YCaptionButton* button : Editor()->GetCaptionButtons())
        if (Ascii(button->name) == "presetbutton")
            presets = button;
    ASSERT_NE(presets, nullptr);
    ClickOn(*FindShownCaptionButton(Editor(), presets));
    EXPECT_EQ(shell->presetManager.presetWindow, nullptr) << "the click returned at once";
    WatchUntil([this] { return shell->editorWindow == nullptr; });
    RunUntilWatched();
    EXPECT_TRUE(server.WaitForFinished(1));
    EXPECT_EQ(shell->editorWindow, nullptr);
    EXPECT_EQ(shell->presetManager.presetWindow, nullptr) << "no window over the closed editor";
    YXMLItem file;
    YReadPresetFile(YGetPresetFilePath(shell->presetManager), file);
    EXPECT_EQ(PresetOrder(file).find("Received"), std::string::npos);
    for (const std::string& line : TakeLog())
        EXPECT_EQ(line.find("did not end"), std::string::npos) << line;
    Open();
    ASSERT_NE(Frame(), nullptr);
    YSetPresetGUIHook(previous);
}

// The settings window's Exchange now, the host closing the editor while the server holds its
// answer: the settings window, which the shell holds, lives on hidden; the exchange ends and
// saves what came, and no box tells the result or the failure over the hidden window, as
// nothing of the plug-in is left on the screen. The editor opens again as usual.
TEST_F(OnlineServices, TheHostClosingTheEditorWhileExchangeNowWaitsKeepsTheExchangeQuietly)
{
    YMemoryStream packed;
    const std::string compressed =
        Compressed(PresetsDocument("<preset name=\"Received\" ExchangeIndex=\"3\"/>"));
    packed.Write(compressed.data(), static_cast<int32_t>(compressed.size()));
    const struct
    {
        const char* name;
        std::string answer;
        // The presets in the file afterwards.
        std::string presets;
    } cases[] = {
        {"presets received", Ascii(packed.ToHexString(true)), "Received"},
        {"an answer that is no offer", "not hexadecimal", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Ascii(YGetPresetFilePath(shell->presetManager)));
        LoopbackServer server;
        server.Start({{LoopbackServer::Reply, "HTTP/1.0 200 OK\r\n\r\n" + c.answer,
                       MeanwhileOnTheGuiThread([this] { shell->DestroyEditor(); })}});
        SetPluginConfigurationValue("PresetExchangeServer",
                                    "127.0.0.1:" + std::to_string(server.Port()));
        Open();
        ChooseFromMainMenu(Tag::SettingsTag);
        auto* settings = dynamic_cast<YWindow*>(shell->settingsWindow);
        ASSERT_NE(settings, nullptr);
        ClickOn(*FindNamed(settings, "onlinepresetexchangenow"));
        // Watched from the click on, which started the exchange: a box shown already stays.
        std::vector<std::string> texts;
        WatchUntil(
            [&]
            {
                auto* box = dynamic_cast<YMessageDialogWindow*>(FindShownModal(settings));
                if (box == nullptr)
                    // The window takes input again once the exchange has ended and told what
                    // it had to.
                    return settings->Flags().Enabled();
                texts.push_back(ShownOf(box->GetInfoStatic()->GetContent()));
                backend->RequestClose(system->GetWindowHandle(box));
                return true;
            });
        RunUntilWatched();
        EXPECT_TRUE(server.WaitForFinished(1));
        EXPECT_EQ(shell->editorWindow, nullptr);
        ASSERT_EQ(shell->settingsWindow, settings);
        EXPECT_FALSE(settings->IsWindowShown());
        EXPECT_EQ(texts, std::vector<std::string>{}) << "no box over the hidden window";
        YXMLItem file;
        YReadPresetFile(YGetPresetFilePath(shell->presetManager), file);
        EXPECT_EQ(PresetOrder(file), c.presets);
        EXPECT_FALSE(file.GetAttribute(YString("LastOnlineExchange"), YString()).IsEmpty());
        Open();
        ASSERT_NE(Frame(), nullptr);
        EXPECT_TRUE(Editor()->Flags().Enabled());
        EXPECT_EQ(FindShownModal(Editor()), nullptr);
        Editor()->UpdateDisplay();
        Settle();
        YBitmap shot;
        ImageToBitmap(backend->Screenshot(system->GetWindowHandle(Editor())), shot);
        WriteArtefact(shot, "shell-exchange-now-editor-opened-again.png");
        shell->DestroyEditor();
    }
}
