// The shell's online services as a user meets them in the opened editor, against a server on
// 127.0.0.1 that misbehaves, and the editor closed by its host while a request runs.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/gui/controls/ShownCaptionButton.h"
#include "tests/services/LoopbackServer.h"
#include "tests/shell/ShellEditorTestSupport.h"

namespace
{
using Tag = YKorvantaShellEditor::MenuTag;

class OnlineServices : public ShellEditorTest
{
protected:
    // Clicks the shell's Settings button in the caption and, in the main menu it opens, the
    // entry of that tag.
    void ChooseFromMainMenu(int64_t tag)
    {
        YCaptionButton* settings = nullptr;
        for (YCaptionButton* button : Editor()->GetCaptionButtons())
            if (Ascii(button->name) == "settings")
                settings = button;
        ASSERT_NE(settings, nullptr);
        YButton* shown = FindShownCaptionButton(Editor(), settings);
        ASSERT_NE(shown, nullptr);
        ClickOn(*shown);
        YMenu* menu = Frame()->GetCompanion().GetMainMenu();
        ASSERT_NE(menu, nullptr);
        for (int32_t i = 0; i < menu->GetCount(); ++i)
        {
            if (menu->GetItem(i)->tag != tag || !menu->CanChoose(i))
                continue;
            const YRectangle r = menu->GetItemRect(i);
            const YPoint at = menu->GetPositionInWindow();
            const YPoint window = menu->GetMenuWindow()->GetPosition();
            ClickAt(YPoint{window.x + at.x + (r.left + r.right) / 2,
                           window.y + at.y + (r.top + r.bottom) / 2});
            return;
        }
        ADD_FAILURE() << "no entry tagged " << tag;
    }

    // A call the host makes on the GUI thread while the server holds its answer: it runs from
    // the loop that waits for the request, and the server answers once it has run.
    std::function<void()> MeanwhileOnTheGuiThread(std::function<void()> call)
    {
        return [this, call]
        {
            std::atomic<bool> ran{false};
            Later(
                [&]
                {
                    call();
                    ran = true;
                });
            system->SendForceExecuteEvents();
            for (int i = 0; i < 2500 && !ran; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            EXPECT_TRUE(ran) << "the GUI thread went on while the request ran";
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
        WatchUntil(
            [&]
            {
                YWindow* modal = Editor() != nullptr ? FindShownModal(Editor()) : nullptr;
                if (modal == nullptr)
                    return false;
                shown.push_back(Ascii(modal->GetName()));
                if (auto* note = dynamic_cast<YNoteWindow*>(modal))
                    note->GetNoteText()->SetText("A note");
                ClickOn(*FindNamed(modal, "okbutton"), false);
                return true;
            });
        // The menu lists no entry for the submission; its command runs as the entry would.
        if (c.tag == Tag::SubmitPresetTag)
            Frame()->GetCompanion().RunMainMenuCommand(c.tag);
        else
            ChooseFromMainMenu(c.tag);
        Run();
        StopWatching();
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
