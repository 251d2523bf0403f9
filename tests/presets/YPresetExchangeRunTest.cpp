#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "foundation/YDateTime.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YStatic.h"
#include "gui/dialogs/YProgressWindow.h"
#include "gui/dialogs/YRunAside.h"
#include "presets/YPresetExchangeRun.h"
#include "presets/YPresetGUI.h"
#include "presets/YPresetWindow.h"
#include "presets/model/YPresetManagerT.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/dialogs/DialogTestSupport.h"
#include "tests/presets/model/YPresetTestSupport.h"
#include "tests/services/LoopbackServer.h"
#include "tests/services/TestDocuments.h"

namespace
{

const YOnlineTimeouts ShortTimeouts = {500, 500, 1500};

std::string HexOf(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (const unsigned char c : bytes)
        hex += std::string{digits[c >> 4], digits[c & 15]};
    return hex;
}

// The server's answer to the receive request: one new preset.
std::string Offer()
{
    return "HTTP/1.0 200 OK\r\n\r\n" +
           HexOf(Compressed(
               PresetsDocument("<preset name=\"Received\" ExchangeIndex=\"3\" value=\"7\"/>")));
}

// The local time offset by the seconds, as "LastOnlineExchange" holds it.
std::string LocalTimeIn(int64_t seconds)
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const int64_t unix = std::chrono::duration_cast<std::chrono::seconds>(now).count();
    return Ascii(YDateTime::FromUnixTime(unix + seconds, 0, true).ToText());
}

class DueExchange : public DialogTest
{
protected:
    DueExchange() : previousGUI(YSetPresetGUIHook(nullptr))
    {
        YInstallPresetGUI();
        env.Set("HOME", folder.Path("home"));
        env.Set("XDG_DATA_HOME", folder.Path("data"));
        env.Set("XDG_CONFIG_HOME", nullptr);
        std::filesystem::create_directories(folder.Path("home"));
        manager.exchangeIntervalDays = 1;
        YEdit::SetErrorHook([](YControl*, const YString&) { ++errors; });
        errors = 0;
        owner.Open();
        Run();
    }
    ~DueExchange() override
    {
        YEdit::SetErrorHook(nullptr);
        YSetPresetGUIHook(previousGUI);
    }

    void WriteFile(const char* last)
    {
        const std::string attribute =
            last != nullptr ? " LastOnlineExchange=\"" + std::string(last) + "\"" : "";
        folder.Write("data/Korvanta/Kindpresets.xml",
                     "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<presets" + attribute +
                         "><preset name=\"Mine\" ExchangeIndex=\"0\"/></presets>\n");
    }
    void Address(const LoopbackServer& server)
    {
        manager.exchangeAddress = YString::FromAnsi(
            ("http://127.0.0.1:" + std::to_string(server.Port()) + "/yonlinepresetexchange.php")
                .c_str());
    }
    std::string File() { return folder.Read("data/Korvanta/Kindpresets.xml"); }

    // Runs the messages and posted calls as a host's loop does until the condition holds, for
    // at most a time no loaded machine reaches; answers the condition.
    bool RunUntil(const std::function<bool()>& condition)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!condition() && std::chrono::steady_clock::now() < end)
        {
            Settle();
            YEventProcessor::GetGlobal().ProcessPendingEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }
    // The waiting window shown over the owner; null for none.
    YProgressWindow* Waiting()
    {
        for (YWindow* window : owner.GetOwnedWindows())
        {
            if (auto* waiting = dynamic_cast<YProgressWindow*>(window))
                return waiting;
        }
        return nullptr;
    }

    TestFolder folder;
    ScopedEnvironment env;
    YPresetGUIHook* previousGUI;
    SketchPresets presets{"Kind"};
    YPresetManagerBase& manager = presets.manager;
    static inline std::atomic<int> errors{0};
};

// Whether the exchange runs depends on the owner, the address and the time of the last one;
// what follows it runs at once when it does not, else from the posted calls once it ended.
TEST_F(DueExchange, RunsOnlyWhenDueAndAnyFailureLeavesTheFileToTheWindow)
{
    const std::string dayAndAMinuteAgo = LocalTimeIn(-86400 - 60);
    const std::string almostADayAgo = LocalTimeIn(-86400 + 60);
    const std::string tomorrow = LocalTimeIn(86400);
    const struct
    {
        const char* what;
        bool owned;
        bool address;
        const char* last; // null: no attribute
        bool exchanged;
    } cases[] = {
        {"no address, even with an unreadable time", true, false, "not a time", false},
        {"never exchanged", true, true, nullptr, true},
        {"never exchanged, but no owner to run it over", false, true, nullptr, false},
        {"just within the interval", true, true, almostADayAgo.c_str(), false},
        {"past the interval", true, true, dayAndAMinuteAgo.c_str(), true},
        {"a time in the future", true, true, tomorrow.c_str(), false},
        {"an unreadable time", true, true, "not a time", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteFile(c.last);
        LoopbackServer server({{LoopbackServer::Reply, Offer()},
                               {LoopbackServer::Reply, "HTTP/1.0 200 OK\r\n\r\nOK\n"}});
        if (c.address)
            Address(server);
        else
            manager.exchangeAddress = YString();
        int32_t received = -1;
        YRunDuePresetExchange(
            manager, c.owned ? &owner : nullptr, [&](int32_t count) { received = count; },
            ShortTimeouts);
        EXPECT_EQ(received, c.exchanged ? -1 : 0) << "what follows ran at once";
        EXPECT_TRUE(RunUntil([&] { return received >= 0; }));
        EXPECT_EQ(received, c.exchanged ? 1 : 0);
        EXPECT_EQ(server.Requests().empty(), !c.exchanged);
        EXPECT_EQ(File().find("Received") != std::string::npos, c.exchanged);
        EXPECT_TRUE(owner.Flags().Enabled());
        EXPECT_EQ(Waiting(), nullptr);
        Run();
    }
    EXPECT_EQ(errors.load(), 0);
}

// The preset window's opening returns while the server holds its answer, with the owner
// disabled and the exchange's progress in the waiting window; the window opens, on the
// presets received, once the answer came and the posted calls ran. A server that never
// answers ends with the client's time-outs, and the window opens on the file without a
// message.
TEST_F(DueExchange, TheWindowOpensFromThePostedCallsOnceTheExchangeEnded)
{
    WriteFile(nullptr);
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    LoopbackServer server({{LoopbackServer::Reply, Offer(),
                            [&]
                            {
                                held = true;
                                for (int i = 0; i < 3000 && !release; ++i)
                                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                            }},
                           {LoopbackServer::Reply, "HTTP/1.0 200 OK\r\n\r\nOK\n"}});
    Address(server);
    EXPECT_TRUE(presets.manager.OpenPresetWindow(&owner));
    EXPECT_EQ(manager.presetWindow, nullptr);
    ASSERT_TRUE(RunUntil([&] { return held.load(); }));
    Run();
    EXPECT_EQ(manager.presetWindow, nullptr);
    EXPECT_FALSE(owner.Flags().Enabled());
    YProgressWindow* waiting = Waiting();
    ASSERT_NE(waiting, nullptr);
    EXPECT_TRUE(waiting->GetCancelButton()->Flags().Visible());
    EXPECT_EQ(Ascii(waiting->GetLine(0)->GetContent()->text), "Performing online preset exchange");
    EXPECT_GE(waiting->GetLevelValue(0), 1.0);
    YBitmap picture;
    ImageToBitmap(backend->Screenshot(system->GetWindowHandle(waiting)), picture);
    WriteArtefact(picture, "preset-exchange-waiting.png");
    EXPECT_EQ(picture.GetWidth(), waiting->GetCurrentSize().width);
    release = true;
    ASSERT_TRUE(RunUntil([&] { return manager.presetWindow != nullptr; }));
    auto* window = dynamic_cast<YPresetWindow*>(manager.presetWindow);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Flags().Visible());
    EXPECT_NE(File().find("Received"), std::string::npos);
    EXPECT_TRUE(owner.Flags().Enabled());
    EXPECT_EQ(Waiting(), nullptr);

    // Opened again while the exchange is not due: at once, in place of the first one.
    EXPECT_TRUE(presets.manager.OpenPresetWindow(&owner));
    EXPECT_NE(manager.presetWindow, nullptr);
    EXPECT_NE(manager.presetWindow, window);
    Run();

    WriteFile(nullptr);
    LoopbackServer silent({{LoopbackServer::Silent, ""}});
    Address(silent);
    int32_t received = -1;
    YRunDuePresetExchange(
        manager, &owner, [&](int32_t count) { received = count; }, ShortTimeouts);
    EXPECT_TRUE(RunUntil([&] { return received >= 0; }));
    EXPECT_EQ(received, 0);
    Run();
    EXPECT_EQ(errors.load(), 0);
    EXPECT_EQ(File().find("Received"), std::string::npos);
}

// A run the user cancelled, or whose owner went (the host closed the editor), opens no window:
// the exchange's network wait ends at once, so the worker ends within the bound, and nothing
// but the cancellation could end it that soon (the client's time-outs are far longer).
TEST_F(DueExchange, ACancelledOrOrphanedRunOpensNoWindowAndEndsItsWorkerInTime)
{
    for (const bool ownerCloses : {false, true})
    {
        SCOPED_TRACE(ownerCloses ? "the owner closes" : "cancelled");
        WriteFile(nullptr);
        std::atomic<bool> held{false};
        LoopbackServer server({{LoopbackServer::Silent, "", [&] { held = true; }}});
        Address(server);
        auto closing = std::make_unique<LiveWindow>(&unit, YSize{300, 200}, "Closing");
        closing->Open();
        Run();
        TakeLog();
        EXPECT_TRUE(presets.manager.OpenPresetWindow(closing.get()));
        ASSERT_TRUE(RunUntil([&] { return held.load(); }));
        const auto start = std::chrono::steady_clock::now();
        if (ownerCloses)
            closing.reset();
        else
            YCancelAside(closing.get());
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        EXPECT_LT(waited.count(), YAsideWorkJoinBound);
        for (const std::string& line : TakeLog())
            EXPECT_EQ(line.find("did not end"), std::string::npos) << line;
        Run();
        EXPECT_EQ(manager.presetWindow, nullptr);
        if (closing != nullptr)
        {
            EXPECT_TRUE(closing->Flags().Enabled());
            EXPECT_TRUE(closing->GetOwnedWindows().IsEmpty());
        }
        EXPECT_EQ(File().find("Received"), std::string::npos);
    }
    EXPECT_EQ(errors.load(), 0);
}

} // namespace
