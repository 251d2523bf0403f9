#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "foundation/YDateTime.h"
#include "gui/controls/YEdit.h"
#include "presets/YPresetExchangeRun.h"
#include "presets/model/YPresetManagerT.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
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
    DueExchange()
    {
        env.Set("HOME", folder.Path("home"));
        env.Set("XDG_DATA_HOME", folder.Path("data"));
        env.Set("XDG_CONFIG_HOME", nullptr);
        std::filesystem::create_directories(folder.Path("home"));
        manager.name = YString("Kind");
        manager.exchangeIntervalDays = 1;
        YEdit::SetErrorHook([](YControl*, const YString&) { ++errors; });
        errors = 0;
        owner.Open();
        Run();
    }
    ~DueExchange() override { YEdit::SetErrorHook(nullptr); }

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

    TestFolder folder;
    ScopedEnvironment env;
    YPresetManagerBase manager;
    static inline std::atomic<int> errors{0};
};

// Whether the exchange runs depends on the address and on the time of the last one.
TEST_F(DueExchange, RunsOnlyWhenDueAndAnyFailureLeavesTheFileToTheWindow)
{
    const std::string dayAndAMinuteAgo = LocalTimeIn(-86400 - 60);
    const std::string almostADayAgo = LocalTimeIn(-86400 + 60);
    const std::string tomorrow = LocalTimeIn(86400);
    const struct
    {
        const char* what;
        bool address;
        const char* last; // null: no attribute
        bool exchanged;
    } cases[] = {
        {"no address, even with an unreadable time", false, "not a time", false},
        {"never exchanged", true, nullptr, true},
        {"just within the interval", true, almostADayAgo.c_str(), false},
        {"past the interval", true, dayAndAMinuteAgo.c_str(), true},
        {"a time in the future", true, tomorrow.c_str(), false},
        {"an unreadable time", true, "not a time", true},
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
        const int32_t added = YRunDuePresetExchange(manager, &owner, ShortTimeouts);
        EXPECT_EQ(added, c.exchanged ? 1 : 0);
        EXPECT_EQ(server.Requests().empty(), !c.exchanged);
        EXPECT_EQ(File().find("Received") != std::string::npos, c.exchanged);
        Run();
    }
    EXPECT_EQ(errors.load(), 0);
}

// A server that holds its answer: the GUI thread goes on handling its events meanwhile, and a
// server that never answers ends with the client's time-outs, without a message.
TEST_F(DueExchange, TheGuiThreadKeepsRunningWhileTheServerWaits)
{
    WriteFile(nullptr);
    std::atomic<bool> ran{false};
    const std::thread::id gui = std::this_thread::get_id();
    std::atomic<bool> onGuiThread{false};
    LoopbackServer server({{LoopbackServer::Reply, Offer(),
                            [&]
                            {
                                Later(
                                    [&]
                                    {
                                        onGuiThread = std::this_thread::get_id() == gui;
                                        ran = true;
                                    });
                                for (int i = 0; i < 200 && !ran; ++i)
                                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                            }},
                           {LoopbackServer::Reply, "HTTP/1.0 200 OK\r\n\r\nOK\n"}});
    Address(server);
    EXPECT_EQ(YRunDuePresetExchange(manager, &owner, ShortTimeouts), 1);
    EXPECT_TRUE(ran.load()) << "the posted event waited for the exchange";
    EXPECT_TRUE(onGuiThread.load());

    WriteFile(nullptr);
    LoopbackServer silent({{LoopbackServer::Silent, ""}});
    Address(silent);
    EXPECT_EQ(YRunDuePresetExchange(manager, &owner, ShortTimeouts), 0);
    Run();
    EXPECT_EQ(errors.load(), 0);
    EXPECT_EQ(File().find("Received"), std::string::npos);
}

} // namespace
