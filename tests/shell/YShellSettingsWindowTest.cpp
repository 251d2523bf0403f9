/*
 * Drives the settings window with simulated clicks and checks what reaches the shell, the stored
 * plug-in configuration, the presets file and the message boxes. A typical test sets the shell's
 * state, opens the window through the main menu command, looks controls up by name and clicks
 * them. Where a click raises a box, the answers are queued first, then RunUntilAnswered runs and
 * the recorded boxes are read. The exchange tests talk to a scripted server on the loopback
 * address, whose port goes into the configuration before the window opens. Surround is set through
 * a static call, so tests that switch it on directly switch it off at their end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "gui/controls/YCheckBox.h"
#include "gui/dialogs/YProgressWindow.h"
#include "services/YGlobalFlags.h"
#include "tests/dsp/YPresetTestSupport.h"
#include "tests/services/LoopbackServer.h"
#include "tests/services/TestDocuments.h"
#include "tests/shell/ShellTestSupport.h"

namespace
{
using SettingsWindow = YKorvantaShellEditor::SettingsWindow;

// Writes two upper-case digits per byte, high half first, the form in which the test server sends
// a compressed presets document: the byte 0x3C becomes "3C".
std::string HexOf(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    // The bytes are read as unsigned because compressed data has bytes above 127: as a signed
    // char, 0x9C would shift to a negative index into the digits.
    for (const unsigned char c : bytes)
        hex += std::string{digits[c >> 4], digits[c & 15]};
    return hex;
}

class SettingsWindowTest : public ShellTest
{
protected:
    // The event loop runs between the command and the fetch, so the window is taken after its
    // pending messages were handled. An opening deletes the window its slot still holds, so a
    // reference from an earlier call must not be used after the next one.
    SettingsWindow& Open()
    {
        companion->RunMainMenuCommand(YKorvantaShellEditor::SettingsTag);
        Run();
        SettingsWindow* window = companion->GetSettingsWindow();
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // Needs an open settings window. The cast gives null for a missing name as well as for a
    // control of another class, and the name is printed in both cases.
    YCheckBox& Box(const std::string& name)
    {
        auto* box = dynamic_cast<YCheckBox*>(SettingsControl(name));
        EXPECT_NE(box, nullptr) << name;
        return *box;
    }
    // Reads the five protection boxes or the eight channel mode boxes in index order. Comparing
    // the whole list shows that the expected box is checked and also that no other box of the
    // group is.
    static std::vector<int32_t> States(SettingsWindow& window, bool protection)
    {
        std::vector<int32_t> states;
        for (int32_t i = 0; i < (protection ? 5 : 8); ++i)
        {
            YCheckBox* box = protection ? window.GetProtectionBox(i) : window.GetChannelModeBox(i);
            states.push_back(box->GetState());
        }
        return states;
    }
};

// The values are set before Open because the boxes take their state from them. Both cases run on
// one shell, so each case sets all four values and inherits none from the case before.
TEST_F(SettingsWindowTest, ItsBoxesStartFromThePlugInsStatesAndSurround)
{
    const struct
    {
        const char* name;
        bool surround;
        bool exchange;
        int32_t blockSize;
        int32_t mode;
        // The expected state of each protection box: a block size of 32 checks the box at index 2,
        // while 100 belongs to no box and leaves all five unchecked.
        std::vector<int32_t> protection;
    } cases[] = {
        {"plain stereo, high protection", false, false, 32, 0, {0, 0, 1, 0, 0}},
        {"surround, exchange on, a block size of no level", true, true, 100, 7, {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        YConfiguration::SetSurround(c.surround);
        // The exchange box has no flag of its own here: an address that is not empty shows as
        // checked. Nothing is clicked in this test, so the address is not used for an exchange.
        shell->presetManager.exchangeAddress =
            c.exchange ? YString("http://127.0.0.1:9/yonlinepresetexchange.php") : YString();
        shell->maxLFOBlockSize = c.blockSize;
        shell->requestedChannelMode = c.mode;
        SettingsWindow& window = Open();
        EXPECT_EQ(Ascii(window.GetName()), "Settings");
        EXPECT_EQ(Ascii(window.GetCaption()), "Settings");
        EXPECT_FALSE(window.Flags().SaveSubControlState());
        for (const char* panel : {"general", "Channel", "Modulator"})
            EXPECT_NE(SettingsControl(panel), nullptr) << panel;
        EXPECT_EQ(Box("enableonlinepresetexchange").GetState(), c.exchange ? 1 : 0);
        EXPECT_NE(SettingsControl("onlinepresetexchangenow"), nullptr);
        EXPECT_EQ(Box("SurroundActivated").GetState(), c.surround ? 1 : 0);
        EXPECT_EQ(Box("showconfirmations").GetState(), 1);
        EXPECT_EQ(Box("hqupsampling").GetState(), shell->linearPhaseUpsampling ? 1 : 0);
        EXPECT_EQ(States(window, true), c.protection);
        // Exactly one mode box may be checked: mode 7 expects seven zeros and a one at the end.
        std::vector<int32_t> modes(8, 0);
        modes[c.mode] = 1;
        EXPECT_EQ(States(window, false), modes);
        // Mode 7 needs surround: without it the box is still there but disabled, whereas the
        // button for the surround settings is missing altogether.
        EXPECT_EQ(window.GetChannelModeBox(7)->Flags().Enabled(), c.surround);
        EXPECT_EQ(SettingsControl("SurroundSettings") != nullptr, c.surround);
        EXPECT_EQ(ShownOf(window.GetChannelModeBox(5)->GetContent()),
                  "Mid + Side Processes mono & stereo contents separately.");
        EXPECT_EQ(ShownOf(window.GetProtectionBox(2)->GetContent()),
                  "High protection High quality, higher CPU hit.");
        EXPECT_EQ(ShownOf(Box("TabletMode").GetContent()),
                  "Tablet mode Enables better support for tablets at the expense of worse "
                  "support for mouse.");
    }
    // The switch is not part of the fixture's shell, so it would stay on for the tests that run
    // after this one.
    YConfiguration::SetSurround(false);
}

// The configuration holds only host and port. Checking the box builds the full address from them,
// and unchecking it empties the address while the server entry stays as it is.
TEST_F(SettingsWindowTest, TheExchangeBoxStoresTheSwitchAndSetsTheAddress)
{
    SetPluginConfiguration("PresetExchangeServer", "127.0.0.1:8124");
    Open();
    ClickOn(Box("enableonlinepresetexchange"));
    EXPECT_EQ(PluginConfiguration("OnlinePresetExchange"), "1");
    EXPECT_EQ(Ascii(shell->presetManager.exchangeAddress),
              "http://127.0.0.1:8124/yonlinepresetexchange.php");
    ClickOn(Box("enableonlinepresetexchange"));
    EXPECT_EQ(PluginConfiguration("OnlinePresetExchange"), "0");
    EXPECT_EQ(Ascii(shell->presetManager.exchangeAddress), "");
}

TEST_F(SettingsWindowTest, ExchangeNowTellsTheCountOrThatNothingCameOrTheFailure)
{
    const std::string none = "There are no new presets available. Note that presets are managed "
                             "by our administrators and this is done usually once a week.";
    // The count covers only presets that are new to the user. With no file, indices 3 and 4 are
    // both new and give "2 presets"; with a file already at index 10, the offered index 3 is old
    // and the box says that nothing came. A body that is not hex counts as a failure of the
    // server.
    const struct
    {
        const char* name;
        std::vector<LoopbackServer::Exchange> script;
        const char* caption;
        std::string text;
        const char* file; // the presets file before, or null for none
    } cases[] = {
        {"two presets",
         {{LoopbackServer::Reply,
           "HTTP/1.0 200 OK\r\n\r\n" +
               HexOf(Compressed(PresetsDocument("<preset name=\"One\" ExchangeIndex=\"3\"/>"
                                                "<preset name=\"Two\" ExchangeIndex=\"4\"/>")))},
          {LoopbackServer::Reply, "HTTP/1.0 200 OK\r\n\r\nOK\n"}},
         "Information",
         "2 presets have been added.",
         nullptr},
        {"only presets exchanged before",
         {{LoopbackServer::Reply,
           "HTTP/1.0 200 OK\r\n\r\n" +
               HexOf(Compressed(PresetsDocument("<preset name=\"Old\" ExchangeIndex=\"3\"/>")))},
          {LoopbackServer::Reply, "HTTP/1.0 200 OK\r\n\r\nOK\n"}},
         "Information",
         none,
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<presets ExchangeIndex=\"10\"/>\n"},
        {"no presets from the server",
         {{LoopbackServer::Reply, "HTTP/1.0 200 OK\r\n\r\nnot hex"}},
         "Error",
         "Could not access the preset exchange server.",
         nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string file =
            "data/Korvanta/" + Ascii(shell->presetManager.name) + "presets.xml";
        // Each case starts from its own file or from none. Without this, the presets and the index
        // stored by one case would decide what counts as new in the next.
        std::filesystem::remove_all(folder.Path(file));
        if (c.file != nullptr)
            folder.Write(file, c.file);
        // The server comes first because its port is known only once it exists, and the
        // configuration needs that port.
        LoopbackServer server(c.script);
        SetPluginConfiguration("PresetExchangeServer",
                               "127.0.0.1:" + std::to_string(server.Port()));
        SettingsWindow& window = Open();
        // The answer is queued before the click, since the box may come up as soon as the click is
        // handled.
        AnswerBoxes({0});
        ClickOn(*SettingsControl("onlinepresetexchangenow"));
        RunUntilAnswered();
        // This check ends the test on failure because the next lines read the first element.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, c.caption);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].ownerName, "Settings");
        EXPECT_TRUE(window.IsWindowShown()) << "the window stays open";
        EXPECT_TRUE(server.WaitForFinished(1));
    }
}

// An offer that is cut, endless or no presets document leaves the user's presets as they were:
// the box tells the failure (or that nothing came), no preset of the offer is saved, and only
// the exchange's time (and, for a document without presets, the next index) is written.
TEST_F(SettingsWindowTest, ExchangeNowWithADamagedOfferKeepsThePresetsFile)
{
    // An intact offer of two new presets, from which the damaged ones are cut. It is hex text, so
    // two characters make one byte.
    const std::string offer =
        HexOf(Compressed(PresetsDocument("<preset name=\"One\" ExchangeIndex=\"3\"/>"
                                         "<preset name=\"Two\" ExchangeIndex=\"4\"/>")));
    const std::string failed = "Could not access the preset exchange server.";
    const std::string ok = "HTTP/1.0 200 OK\r\n";
    using Action = LoopbackServer::Action;
    // Each case spoils one thing. The first declares the full length but sends half; the next
    // drops six digits, which is three whole bytes, so the hex is still well formed; the third
    // drops one digit and leaves half a byte. The chunked reply gives a chunk size of 4 before a
    // longer body, and the error page carries a perfect offer, so there the status alone must make
    // it fail. The last is intact data that holds no presets.
    const struct
    {
        const char* name;
        std::vector<LoopbackServer::Exchange> script;
        std::string text;
    } cases[] = {
        {"cut before its length",
         {{Action::Reply, ok + "Content-Length: " + std::to_string(offer.size()) + "\r\n\r\n" +
                              offer.substr(0, offer.size() / 2)}},
         failed},
        {"cut without a length",
         {{Action::Reply, ok + "\r\n" + offer.substr(0, offer.size() - 6)}},
         failed},
        {"cut inside a byte",
         {{Action::Reply, ok + "\r\n" + offer.substr(0, offer.size() - 1)}},
         failed},
        {"endless hex digits", {{Action::Flood, ok + "\r\n" + offer.substr(0, 40) + "0"}}, failed},
        {"chunked",
         {{Action::Reply, ok + "Transfer-Encoding: chunked\r\n\r\n4\r\n" + offer}},
         failed},
        {"an error page with the offer",
         {{Action::Reply, "HTTP/1.0 500 Internal Error\r\n\r\n" + offer}},
         failed},
        {"no presets document",
         {{Action::Reply, ok + "\r\n" + HexOf(Compressed("<html><body><p>Hi</p></body></html>"))}},
         "There are no new presets available. Note that presets are managed by our "
         "administrators and this is done usually once a week."},
    };
    const std::string file = "data/Korvanta/" + Ascii(shell->presetManager.name) + "presets.xml";
    // The index 2 lies below the offered 3 and 4, so any preset taken from a damaged offer would
    // count as new and show up. The extra attribute and the preset inside a directory let the
    // comparison notice a loss at either level.
    const std::string before =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<presets ExchangeIndex=\"2\">"
        "<preset name=\"Mine\" ExchangeIndex=\"0\" value=\"5\"/><Directory Name=\"Kept\">"
        "<preset name=\"Deep\" ExchangeIndex=\"1\"/></Directory></presets>\n";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        folder.Write(file, before);
        LoopbackServer server(c.script);
        SetPluginConfiguration("PresetExchangeServer",
                               "127.0.0.1:" + std::to_string(server.Port()));
        Open();
        AnswerBoxes({0});
        ClickOn(*SettingsControl("onlinepresetexchangenow"));
        RunUntilAnswered();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.text);
        // The limit is 64 MiB (64 << 20 is 67108864 bytes). It matters for the endless reply,
        // which has no end of its own: the client has to give up reading.
        EXPECT_LT(server.Flooded(), size_t(64) << 20) << "the client stopped reading";
        YXMLItem tree;
        ParseInto(tree, folder.Read(file));
        // The list takes in presets inside directories, so "Deep" follows "Mine" although it lies
        // one level further down.
        EXPECT_EQ(PresetOrder(tree), "Mine,Deep");
        EXPECT_TRUE(tree.HasAttribute("LastOnlineExchange"));
        // The time differs from run to run, so it is checked for presence and then taken out
        // before the trees are compared.
        tree.RemoveAttribute("LastOnlineExchange");
        const bool document = c.text != failed;
        // A readable document moves the index from 2 to 1 even though it brought no presets, while
        // a failed exchange leaves the 2 alone.
        EXPECT_EQ(Ascii(tree.GetAttribute("ExchangeIndex", "")), document ? "1" : "2");
        // Puts the index that was just checked back to its old value, so that the comparison below
        // covers everything else in the file.
        tree.SetAttribute("ExchangeIndex", "2");
        YXMLItem old;
        ParseInto(old, before);
        ExpectEqualTrees(old, tree);
    }
}

// The user closes the settings window, or the progress window over it, while the exchange
// waits for the server: the exchange ends as it would, the window goes, and the box tells the
// result once the answer came.
TEST_F(SettingsWindowTest, ClosingTheWindowWhileExchangeNowRunsEndsTheExchange)
{
    // The first pass closes the settings window itself, the second the progress window it owns.
    for (const bool progress : {false, true})
    {
        SCOPED_TRACE(progress ? "the progress window" : "the settings window");
        const std::string file =
            "data/Korvanta/" + Ascii(shell->presetManager.name) + "presets.xml";
        std::filesystem::remove_all(folder.Path(file));
        // The server needs its script before the window can be opened, so the hook in the script
        // captures this pointer by reference and finds it filled later. Both variables are
        // declared before the server and so outlive it.
        SettingsWindow* window = nullptr;
        std::atomic<bool> closed{false};
        LoopbackServer server;
        server.Start(
            {{LoopbackServer::Reply,
              "HTTP/1.0 200 OK\r\n\r\n" +
                  HexOf(Compressed(PresetsDocument("<preset name=\"One\" ExchangeIndex=\"3\"/>"))),
              [&]
              {
                  // The close is a message the window handles later: the server answers once
                  // the window has gone, not once the close was asked for.
                  YWindow* target = nullptr;
                  std::optional<YLivenessToken> alive;
                  // The function passed here is called until it returns true. Its first call picks
                  // the window and asks for the close; the later calls only look whether the
                  // window has gone.
                  UntilOnGuiThread(
                      [&]
                      {
                          if (target == nullptr)
                          {
                              target = window;
                              // Without progress the condition fails at once for every owned
                              // window, and the settings window stays the target.
                              for (YWindow* owned : window->GetOwnedWindows())
                                  if (progress && dynamic_cast<YProgressWindow*>(owned) != nullptr)
                                      target = owned;
                              // The token is taken before the close is requested, because the
                              // window may be destroyed by it and could then no longer be asked
                              // anything.
                              alive = target->GetLivenessToken();
                              backend->RequestClose(system->GetWindowHandle(target));
                              return false;
                          }
                          // The order matters: the window is asked whether it is shown only if the
                          // token says it still exists. Destroyed and hidden both count as closed.
                          closed = !alive->IsAlive() || !target->IsWindowShown();
                          return closed.load();
                      });
              }}});
        SetPluginConfiguration("PresetExchangeServer",
                               "127.0.0.1:" + std::to_string(server.Port()));
        // Must be set before the click below, which starts the exchange and with it the hook that
        // reads the pointer.
        window = &Open();
        AnswerBoxes({0});
        ClickOn(*SettingsControl("onlinepresetexchangenow"));
        RunUntilAnswered();
        EXPECT_TRUE(closed);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "1 presets have been added.");
        EXPECT_NE(folder.Read(file).find("\"One\""), std::string::npos);
        // Closing the progress window leaves the settings window on screen. Closing the settings
        // window only hides it, so the object can still be asked here.
        EXPECT_EQ(window->IsWindowShown(), progress);
        // Holds in both passes: the end of the exchange must not leave the window disabled, even a
        // hidden one that could be shown again.
        EXPECT_TRUE(window->Flags().Enabled());
    }
}

// No PresetExchangeServer entry is written here, which gives a message of its own instead of the
// one for a server that fails.
TEST_F(SettingsWindowTest, ExchangeNowWithoutAServerSaysSo)
{
    Open();
    AnswerBoxes({0});
    ClickOn(*SettingsControl("onlinepresetexchangenow"));
    RunUntilAnswered();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "No server has been set for this service.");
}

// A box stores its setting at once: when the plug-in configuration cannot be written (here a
// folder stands at its name), the user is told over the window, whichever box it was.
TEST_F(SettingsWindowTest, ABoxWhoseSettingCannotBeStoredSaysSo)
{
    // A folder at the file's name makes the write fail whatever rights the user running the tests
    // has, which removing write permission would not do for root.
    std::filesystem::create_directories(folder.Path("data/Korvanta/YPluginConfiguration.xml"));
    Open();
    for (const char* name : {"showconfirmations", "TabletMode", "SurroundActivated"})
    {
        SCOPED_TRACE(name);
        // A function answers here instead of a button number, so that the box can be saved as a
        // picture before its button is clicked.
        AnswerWindows({[&](YWindow& box)
                       {
                           WriteArtefactOf(box, "settings-box-not-stored.png");
                           if (auto* message = dynamic_cast<YMessageDialogWindow*>(&box))
                               ClickOn(*message->GetButton(0), false);
                       }});
        ClickOn(Box(name));
        RunUntilAnswered();
        ASSERT_FALSE(boxes.empty()) << "nothing told the user";
        EXPECT_EQ(boxes[0].caption, "Error");
        EXPECT_NE(boxes[0].text.find("YPluginConfiguration.xml"), std::string::npos)
            << boxes[0].text;
        EXPECT_EQ(boxes[0].ownerName, "Settings");
        // The surround box normally raises a notice to restart the host. After a failed store that
        // notice would be wrong, so the failure has to be the only box.
        EXPECT_EQ(boxes.size(), 1u) << "no notice after the failure";
    }
    // The tablet mode is global and the click above may have changed it although nothing was
    // stored.
    YTabletMode.store(0);
}

// Follows the block size through the boxes: 256 belongs to index 1, 32 to index 2 and 1 to index
// 4.
TEST_F(SettingsWindowTest, AProtectionBoxSetsTheBlockSizeAndUnchecksTheOneBefore)
{
    shell->maxLFOBlockSize = 256;
    SettingsWindow& window = Open();
    ASSERT_EQ(States(window, true), (std::vector<int32_t>{0, 1, 0, 0, 0}));
    ClickOn(*window.GetProtectionBox(2));
    EXPECT_EQ(shell->maxLFOBlockSize, 32);
    EXPECT_EQ(States(window, true), (std::vector<int32_t>{0, 0, 1, 0, 0}));
    // The boxes act as a group with one choice: a second click on the checked box must not leave
    // the group without one.
    ClickOn(*window.GetProtectionBox(2));
    EXPECT_EQ(States(window, true), (std::vector<int32_t>{0, 0, 1, 0, 0})) << "stays checked";
    ClickOn(*window.GetProtectionBox(4));
    EXPECT_EQ(shell->maxLFOBlockSize, 1);
}

TEST_F(SettingsWindowTest, AChannelBoxSetsTheModeSetsProcessingUpAndShowsTheCaption)
{
    shell->hasChannelModeMenuItem = true;
    SettingsWindow& window = Open();
    // The second 5 clicks a box that is already checked: it stays checked, and processing is set
    // up again all the same.
    for (int32_t mode : {3, 5, 5})
    {
        SCOPED_TRACE(mode);
        const int32_t inits = shell->initCount;
        ClickOn(*window.GetChannelModeBox(mode));
        EXPECT_EQ(shell->requestedChannelMode, mode);
        // The requested mode is what the click asks for, the active one is what processing uses.
        // Their being equal shows that the change was carried through.
        EXPECT_EQ(shell->activeChannelMode, mode);
        EXPECT_EQ(shell->initCount, inits + 1) << "also for the box already checked";
        EXPECT_EQ(Ascii(shell->channelModeCaption),
                  Ascii(YKorvantaAudioEffectPlugin::GetChannelModeShortName(mode)));
        EXPECT_EQ(window.GetChannelModeBox(mode)->GetState(), 1);
    }
}

TEST_F(SettingsWindowTest, TheChannelModeMenuListsTheModesAndItsChoiceSetsTheMode)
{
    for (bool surround : {false, true})
    {
        SCOPED_TRACE(surround);
        YConfiguration::SetSurround(surround);
        companion->OnChannelModeButton();
        Run();
        YMenu* menu = companion->GetChannelModeMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(Ascii(menu->GetName()), "ChannelModeMenu");
        ASSERT_EQ(menu->GetCount(), 8);
        for (int32_t i = 0; i < 8; ++i)
        {
            EXPECT_EQ(menu->GetItem(i)->tag, i);
            // Items 0 to 6 are open to choice in both passes; item 7 is enabled only in the pass
            // with surround.
            EXPECT_EQ(menu->GetItem(i)->IsEnabled(), i < 7 || surround) << i;
        }
        EXPECT_EQ(ShownOf(menu->GetItem(1)->GetContent()), "Left Processes the left channel only.");
        Choose(*menu, 4);
        EXPECT_EQ(shell->requestedChannelMode, 4);
        EXPECT_EQ(shell->activeChannelMode, 4);
        // Both passes choose mode 4. Without this reset the second pass would find the 4 of the
        // first and could pass even if the choice did nothing.
        shell->requestedChannelMode = 0;
    }
    YConfiguration::SetSurround(false);
}

TEST_F(SettingsWindowTest, HighQualityUpsamplingIsAppliedAtOnce)
{
    auto* equalizer = dynamic_cast<YEqualizerAudioEffectPlugin*>(shell->effect);
    ASSERT_NE(equalizer, nullptr);
    shell->upsamplingSetting = 2;
    shell->linearPhaseUpsampling = true;
    // The fields were written directly, so the factor has to be updated by hand this once. With
    // the setting at 2 it is 1 while linear phase is on and 2 while it is off; the clicks below
    // must take it from 1 to 2 and back by themselves.
    shell->UpdateUpsamplingFactor();
    ASSERT_EQ(equalizer->equalizer.upsamplingFactor, 1);
    Open();
    ClickOn(Box("hqupsampling"));
    EXPECT_FALSE(shell->linearPhaseUpsampling);
    EXPECT_EQ(equalizer->equalizer.upsamplingFactor, 2);
    ClickOn(Box("hqupsampling"));
    EXPECT_TRUE(shell->linearPhaseUpsampling);
    EXPECT_EQ(equalizer->equalizer.upsamplingFactor, 1);
}

TEST_F(SettingsWindowTest, ConfirmationsAndTabletModeAreStored)
{
    // The mode at the start is not fixed, so the expected values follow from it: from 0 the first
    // click stores "1" and the second "0", from any other value the other way round.
    const int8_t tablet = YTabletMode.load();
    Open();
    ClickOn(Box("showconfirmations"));
    EXPECT_EQ(PluginConfiguration("ConfirmationEnabled"), "0");
    EXPECT_FALSE(YConfiguration::GetConfirmationEnabled());
    ClickOn(Box("TabletMode"));
    EXPECT_EQ(PluginConfiguration("TabletMode"), tablet != 0 ? "0" : "1");
    ClickOn(Box("TabletMode"));
    EXPECT_EQ(PluginConfiguration("TabletMode"), tablet != 0 ? "1" : "0");
    YTabletMode.store(tablet);
}

TEST_F(SettingsWindowTest, ActivatingSurroundStoresItAndAsksForARestartEachTime)
{
    Open();
    // The first click turns surround on and the second off, so the test ends with it off.
    for (const char* stored : {"1", "0"})
    {
        AnswerBoxes({0});
        ClickOn(Box("SurroundActivated"));
        RunUntilAnswered();
        EXPECT_EQ(PluginConfiguration("Surround"), stored);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Information");
        EXPECT_EQ(boxes[0].text, "Please restart your host for the settings to take effect. You "
                                 "may also need to make your host rescan the plugins.");
        // The button for the surround settings stays away even after "1" was stored, since the
        // open window is not rebuilt.
        EXPECT_EQ(SettingsControl("SurroundSettings"), nullptr) << "the window stays as built";
    }
}

TEST_F(SettingsWindowTest, TheSurroundWindowNamesTheChannelsOfEachLayoutAndSetsTheFlags)
{
    using SurroundWindow = SettingsWindow::SurroundSettingsWindow;
    // Built directly on the shell, without the settings window, because only its own content and
    // its effect on the shell are of interest.
    SurroundWindow window(*shell);
    EXPECT_EQ(Ascii(window.GetName()), "SurroundSettings");
    EXPECT_EQ(Ascii(window.GetCaption()), "Surround settings");
    ASSERT_NE(FindNamed(&window, "EnabledChannels"), nullptr);
    // Gives "-" when there is no such label, so a "-" in the table below demands that the layout
    // names no channel there.
    auto text = [&](const std::string& name)
    {
        auto* shown = dynamic_cast<YStatic*>(FindNamed(&window, name));
        return shown != nullptr ? ShownOf(shown->GetContent()) : "-";
    };
    EXPECT_EQ(text("Number") + "|" + text("5.1") + "|" + text("6.1") + "|" + text("7.1"),
              "Channel|5.1|6.1|7.1");
    // One row per channel, with the columns 5.1, 6.1 and 7.1. The layouts name six, seven and
    // eight channels, so only the last two rows have gaps.
    const char* const rows[8][3] = {
        {"L", "L", "L"},
        {"R", "R", "R"},
        {"C", "C", "C"},
        {"LFe", "LFe", "LFe"},
        {"L surr", "L surr", "L surr"},
        {"R surr", "R surr", "R surr"},
        {"-", "C surround", "L center"},
        {"-", "-", "R center"},
    };
    for (int32_t n = 1; n <= 8; ++n)
    {
        SCOPED_TRACE(n);
        const std::string number = std::to_string(n);
        EXPECT_NE(FindNamed(&window, "check" + number), nullptr);
        EXPECT_EQ(text("index" + number), number);
        // Label names are the layout without its dot followed by the channel number: channel 7 of
        // 6.1 is "617" and reads "C surround".
        EXPECT_EQ(text("51" + number), rows[n - 1][0]);
        EXPECT_EQ(text("61" + number), rows[n - 1][1]);
        EXPECT_EQ(text("71" + number), rows[n - 1][2]);
    }
    // Processing is brought into surround mode before the count is taken, so that the one further
    // setup seen below comes from the click.
    shell->requestedChannelMode = YAudioPlugin::Surround;
    shell->InitProcessing();
    window.ShowModeless(editor.get());
    Run();
    const int32_t inits = shell->initCount;
    auto* third = dynamic_cast<YCheckBox*>(FindNamed(&window, "check3"));
    ASSERT_NE(third, nullptr);
    ASSERT_EQ(third->GetState(), 1);
    ClickOn(*third);
    // The boxes count from 1 and the flags from 0, so "check3" clears index 2. Its neighbour at
    // index 1 must stay set.
    EXPECT_FALSE(shell->requestedSurroundChannels[2]);
    EXPECT_TRUE(shell->requestedSurroundChannels[1]);
    EXPECT_EQ(shell->initCount, inits + 1);
    EXPECT_FALSE(shell->activeSurroundChannels[2]) << "processing took the channels at once";
}

TEST_F(SettingsWindowTest, TheSurroundButtonShowsItsWindowModallyOverTheSettings)
{
    YConfiguration::SetSurround(true);
    Open();
    // This window is no message box with a button to press, so the answer is to close it.
    AnswerBoxes({CloseWindow});
    ClickOn(*SettingsControl("SurroundSettings"));
    RunUntilAnswered();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Surround settings");
    EXPECT_EQ(boxes[0].ownerName, "Settings");
    YConfiguration::SetSurround(false);
}

// "Surround settings" returns with its window shown over the settings; the user sets a
// channel in it, and the window goes once it is closed.
TEST_F(SettingsWindowTest, TheSurroundButtonReturnsWithItsWindowShownAndItGoesWhenClosed)
{
    using SurroundWindow = SettingsWindow::SurroundSettingsWindow;
    YConfiguration::SetSurround(true);
    SettingsWindow& window = Open();
    // Were the button's handler to run a loop of its own, the posted call would run inside it
    // and close the window: the handler would come back with the window gone.
    bool returned = false;
    Later(
        [&]
        {
            // Once the handler has returned, this call does nothing, so the Run below can process
            // it without closing the window under test.
            if (YWindow* shown = FindShownModal(&window); shown != nullptr && !returned)
                backend->RequestClose(system->GetWindowHandle(shown));
        });
    window.OnSurroundSettings(YOnClickParams{});
    returned = true;
    auto* surround = dynamic_cast<SurroundWindow*>(FindShownModal(&window));
    ASSERT_NE(surround, nullptr) << "the handler returned with the window open";
    // The pointer is of no use once the window is destroyed; the token can still be asked
    // afterwards.
    const YLivenessToken alive = surround->GetLivenessToken();
    Run();
    ASSERT_TRUE(alive.IsAlive());
    EXPECT_TRUE(surround->IsWindowShown());
    auto* first = dynamic_cast<YCheckBox*>(FindNamed(surround, "check1"));
    ASSERT_NE(first, nullptr);
    const bool was = shell->requestedSurroundChannels[0];
    ClickOn(*first);
    EXPECT_NE(shell->requestedSurroundChannels[0], was) << "the box sets the channel";
    WriteArtefactOf(*surround, "shell-surround-settings.png");
    backend->RequestClose(system->GetWindowHandle(surround));
    Run();
    EXPECT_FALSE(alive.IsAlive()) << "the window made for the showing went with its end";
    EXPECT_TRUE(window.IsWindowShown());
    YConfiguration::SetSurround(false);
}

TEST_F(SettingsWindowTest, ClosingTheWindowShowsTheChosenModeOnTheControlBar)
{
    shell->hasChannelModeMenuItem = true;
    SettingsWindow& window = Open();
    // Written straight into the shell, past the boxes, so that only the closing can bring the
    // caption up to date.
    shell->requestedChannelMode = 4; // as the window would leave it
    backend->RequestClose(system->GetWindowHandle(&window));
    Run();
    EXPECT_FALSE(window.IsWindowShown());
    EXPECT_EQ(Ascii(shell->channelModeCaption),
              Ascii(YKorvantaAudioEffectPlugin::GetChannelModeShortName(4)));
    EXPECT_EQ(companion->GetSettingsWindow(), &window) << "closing only hides it";
}

// The shell's slots never point at what is gone: an object destroyed by someone else clears
// its slot, and the next opening deletes only what the slot still holds.
TEST_F(SettingsWindowTest, ObjectsDestroyedElsewhereLeaveTheirSlotsEmpty)
{
    Open();
    companion->ShowMainMenu();
    companion->OnChannelModeButton();
    Run();
    // The shell is not told of these deletions, so the slots can be empty afterwards only if the
    // going of the objects clears them.
    delete companion->GetSettingsWindow();
    delete companion->GetMainMenu();
    delete companion->GetChannelModeMenu();
    EXPECT_EQ(shell->settingsWindow, nullptr);
    EXPECT_EQ(shell->mainMenu, nullptr);
    EXPECT_EQ(shell->channelModeMenu, nullptr);
    // The editor goes, with its companion, and a new one opens them again.
    Open();
    companion->ShowMainMenu();
    Run();
    // The companion goes before the editor, because it was made with a reference to it. The shell
    // and its slots outlive both.
    companion.reset();
    editor.reset();
    Run();
    editor = std::make_unique<LiveWindow>(textured.get(), YSize{560, 360}, "Editor");
    editor->Open(YPoint{200, 150});
    companion = std::make_unique<YKorvantaShellEditor>(*shell, *editor);
    Run();
    Open();
    companion->ShowMainMenu();
    Run();
    EXPECT_NE(companion->GetSettingsWindow(), nullptr);
    EXPECT_NE(companion->GetMainMenu(), nullptr);
}

TEST_F(SettingsWindowTest, TheSettingsWindowPicture)
{
    ASSERT_TRUE(styleLoaded);
    YConfiguration::SetSurround(true);
    shell->maxLFOBlockSize = 32;
    shell->requestedChannelMode = 5;
    SettingsWindow& window = Open();
    window.SetStyle(textured.get());
    window.UpdateDisplay();
    Run();
    WriteArtefactOf(window, "shell-settings-window.png");
    YBitmap shot;
    // The picture is what the backend shows on screen, so the comparison below covers the painted
    // result and not just the states.
    ImageToBitmap(backend->Screenshot(system->GetWindowHandle(&window)), shot);
    // The checked and the unchecked box of one group do not look alike.
    auto boxPixels = [&](YControl& box)
    {
        const YPoint at = box.GetPositionInWindow();
        const YSize size = box.GetCurrentSize();
        std::vector<uint32_t> pixels;
        for (int32_t y = at.y; y < at.y + size.height && y < shot.GetHeight(); ++y)
        {
            for (int32_t x = at.x;
                 x < at.x + std::min(size.height, size.width) && x < shot.GetWidth(); ++x)
            {
                const YColor c = shot.GetPixels()[y * shot.GetWidth() + x];
                pixels.push_back(uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue);
            }
        }
        return pixels;
    };
    EXPECT_NE(boxPixels(*window.GetChannelModeBox(5)), boxPixels(*window.GetChannelModeBox(4)));
    YConfiguration::SetSurround(false);
}

} // namespace
