#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "equalizer/YEqualizerAudioEffectPlugin.h"
#include "equalizer/YKorvantaAudioEffectPlugin.h"
#include "foundation/YEventProcessor.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/controls/YStatic.h"
#include "gui/menus/YMenu.h"
#include "gui/stml/YSTML.h"
#include "gui/stml/YSTMLObject.h"
#include "gui/stml/YSTMLParagraph.h"
#include "gui/stml/YSTMLTable.h"
#include "gui/styles/YTexturedStyle.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "services/YConfiguration.h"
#include "services/YFile.h"
#include "services/YXMLItem.h"
#include "shell/YKorvantaShellEditor.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/LiveWindowSupport.h"
#include "tests/gui/controls/ShownModal.h"
#include "tests/gui/dialogs/DialogTestSupport.h"
#include "tests/gui/lists/ListTestSupport.h"
#include "tests/plugin/TestAudioPlugin.h"
#include "tests/services/TestFolder.h"

// An attribute of the plug-in configuration file; "(none)" when it has none.
inline void SetPluginConfigurationValue(const char* name, const std::string& value)
{
    YXMLItem tree;
    YConfiguration::LoadPluginConfiguration(tree);
    tree.SetAttribute(YString::FromAnsi(name), YString::FromAnsi(value.c_str()));
    YConfiguration::SavePluginConfiguration(tree);
}
inline std::string PluginConfigurationValue(const char* name)
{
    YXMLItem tree;
    YConfiguration::LoadPluginConfiguration(tree);
    return Ascii(tree.GetAttribute(YString::FromAnsi(name), YString("(none)")));
}

// The programs the shell started, instead of starting them.
struct Launches
{
    static std::vector<std::vector<std::string>>& All()
    {
        static std::vector<std::vector<std::string>> launched;
        return launched;
    }
    static int& Result()
    {
        static int result = 0;
        return result;
    }
    static int Record(const std::vector<std::string>& arguments)
    {
        All().push_back(arguments);
        return Result();
    }
    // The last argument of every launch.
    static std::vector<std::string> Addresses()
    {
        std::vector<std::string> addresses;
        for (const auto& launch : All())
            addresses.push_back(launch.empty() ? "" : launch.back());
        return addresses;
    }
};

// A control of the tree by name, depth first; null for none.
inline YControl* FindNamed(YControl* root, const std::string& name)
{
    if (root == nullptr)
        return nullptr;
    if (Ascii(root->GetName()) == name)
        return root;
    for (YControl* child : root->GetChildren())
    {
        if (YControl* found = FindNamed(child, name))
            return found;
    }
    return nullptr;
}

// The runs of styled text: texts as they are, a standard icon as "{icon N}".
inline void CollectShown(const YSTMLItem& item, std::string& out)
{
    if (const auto* paragraph = dynamic_cast<const YSTMLParagraph*>(&item))
    {
        for (const YSTMLRun* run : paragraph->runs)
        {
            const auto* image = dynamic_cast<const YSTMLImage*>(run->object);
            if (image != nullptr && image->kind == YSTMLImage::StdIcon)
                out += "{icon " + std::to_string(image->number) + "}";
            else if (run->object == nullptr)
                out += Ascii(run->text);
        }
        out += " ";
    }
    else if (const auto* row = dynamic_cast<const YSTMLTableRow*>(&item))
    {
        for (const YSTMLTableCell* cell : row->cells)
            CollectShown(*cell, out);
    }
    else if (const auto* container = dynamic_cast<const YSTMLContainer*>(&item))
    {
        for (const YSTMLItem* child : container->items)
            CollectShown(*child, out);
    }
}

inline std::string ShownOf(const YContent& content)
{
    if (content.IsNull())
        return "";
    const auto* document = dynamic_cast<const YSTML*>(content->document);
    if (document == nullptr)
        return Ascii(content->text);
    std::string out;
    CollectShown(*document, out);
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// The installed style, whose configuration dialog only records that it was shown.
class RecordingStyle : public YTexturedStyle
{
public:
    void ShowConfigurationDialog(YControl* parent, std::function<void(bool)> then) override
    {
        dialogParents.push_back(parent);
        then(false);
    }
    std::vector<YControl*> dialogParents;
};

// The shell with what processing was last set up with in view.
class TestShell : public YKorvantaAudioEffectPlugin
{
public:
    // The update thread makes virtual calls on this object: it stops before this part goes.
    ~TestShell() override { StopAutomationUpdateRequests(); }
    using YAudioPlugin::activeChannelMode;
    using YAudioPlugin::activeSurroundChannels;
    void InitProcessing() override
    {
        ++initCount;
        YKorvantaAudioEffectPlugin::InitProcessing();
    }
    int32_t initCount = 0;
};

// A message box as the user saw it, and the button the user pressed.
struct SeenBox
{
    std::string caption;
    std::string text;
    std::string ownerName;
};

// The shell around the product's effect with its companion over a test editor window in
// the installed style, in a test home of its own, with the programs it starts recorded.
class ShellTest : public DialogTest
{
protected:
    ShellTest()
    {
        env.Set("HOME", folder.Path("home"));
        env.Set("XDG_DATA_HOME", folder.Path("data"));
        env.Set("XDG_CONFIG_HOME", nullptr);
        env.Set("XDG_DATA_DIRS", nullptr);
        env.Set("TMPDIR", nullptr);
        std::filesystem::create_directories(folder.Path("home"));
        Launches::All().clear();
        Launches::Result() = 0;
        m_previousLauncher = YFile::SetLauncher(&Launches::Record);
        textured = std::make_unique<RecordingStyle>();
        styleLoaded = LoadInstalledStyle(*textured);
        editor = std::make_unique<LiveWindow>(textured.get(), YSize{560, 360}, "Editor");
        editor->Open(YPoint{200, 150});
        const YSize size{560, 360};
        shell = std::make_unique<TestShell>();
        shell->Initialize("Vellumbra", "Korvanta", &YEqualizerAudioEffectPluginInterface, &size);
        shell->hostAdapter = &host;
        shell->SetHostSampleRate(44100);
        shell->SetChannels(2, 2);
        companion = std::make_unique<YKorvantaShellEditor>(*shell, *editor);
        companion->openEditor = [this] { ++rebuilds; };
        Run();
    }
    ~ShellTest() override
    {
        StopWatching();
        companion.reset();
        shell.reset();
        editor.reset();
        Run();
        YFile::SetLauncher(m_previousLauncher);
    }

    // The messages and posted calls until none is left but the box watcher.
    void Run()
    {
        do
            Settle();
        while (YEventProcessor::GetGlobal().GetPendingCount() > (m_queued ? 1 : 0) &&
               (YEventProcessor::GetGlobal().ProcessPendingEvents(), true));
    }
    // Clicks the menu's item with that tag.
    void Choose(YMenu& menu, int64_t tag, bool run = true)
    {
        for (int32_t i = 0; i < menu.GetCount(); ++i)
        {
            if (menu.GetItem(i)->tag != tag || !menu.CanChoose(i))
                continue;
            const YRectangle r = menu.GetItemRect(i);
            const YPoint at = menu.GetPositionInWindow();
            const YPoint window = menu.GetMenuWindow()->GetPosition();
            ClickAt(YPoint{window.x + at.x + (r.left + r.right) / 2,
                           window.y + at.y + (r.top + r.bottom) / 2},
                    false);
            if (run)
                Run();
            return;
        }
        ADD_FAILURE() << "no item tagged " << tag;
    }

    // The answer that closes the window through the window system.
    static constexpr int32_t CloseWindow = -1;
    // The next message boxes that show are answered in turn by clicking their button of
    // the index (0 the first), and recorded. A thread of the test looks for them every
    // millisecond through a call posted to the GUI thread, which it wakes.
    void AnswerBoxes(const std::vector<int32_t>& buttons)
    {
        std::vector<std::function<void(YWindow&)>> actions;
        for (int32_t button : buttons)
        {
            actions.push_back(
                [this, button](YWindow& window)
                {
                    auto* message = dynamic_cast<YMessageDialogWindow*>(&window);
                    if (message != nullptr && button >= 0)
                        ClickOn(*message->GetButton(button), false);
                    else
                        backend->RequestClose(system->GetWindowHandle(&window));
                });
        }
        AnswerWindows(std::move(actions));
    }
    // The same with what the user does in each modal window as it shows.
    void AnswerWindows(std::vector<std::function<void(YWindow&)>> actions)
    {
        StopWatching();
        m_answers = std::move(actions);
        m_answered = 0;
        boxes.clear();
        m_lastBox = nullptr;
        m_watching = true;
        m_watcher = std::thread(
            [this]
            {
                for (int i = 0; i < 20000 && m_watching; ++i)
                {
                    if (!m_queued.exchange(true))
                    {
                        Later([this] { WatchForBox(); });
                        system->SendForceExecuteEvents();
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                m_watching = false;
            });
    }
    // From a thread of the test: runs the step on the GUI thread, posted and woken about every
    // millisecond (inside modal loops too), until it answers true; false when it never did in
    // about twenty seconds. What the step does is handled between its runs, so a step can ask
    // for something once and then look until it has been handled.
    bool UntilOnGuiThread(std::function<bool()> step)
    {
        // A call still posted when this gives up outlives the call: it holds its state, and
        // its step no longer runs. The step refers to the caller's data, so giving up waits
        // for a step that is running to end.
        struct State
        {
            std::function<bool()> step;
            std::mutex running;
            std::atomic<bool> queued{false};
            std::atomic<bool> done{false};
            bool over = false; // under running
        };
        auto state = std::make_shared<State>();
        state->step = std::move(step);
        for (int i = 0; i < 20000 && !state->done; ++i)
        {
            if (!state->queued.exchange(true))
            {
                Later(
                    [state]
                    {
                        {
                            const std::lock_guard<std::mutex> held(state->running);
                            if (!state->over && state->step())
                                state->done = state->over = true;
                        }
                        state->queued = false;
                    });
                system->SendForceExecuteEvents();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const std::lock_guard<std::mutex> held(state->running);
        state->over = true;
        return state->done;
    }
    void StopWatching()
    {
        m_watching = false;
        if (m_watcher.joinable())
            m_watcher.join();
        Run();
    }
    // Runs the GUI thread's messages and posted calls as a host's loop does until the watcher
    // has answered every window it was given and the last one has gone (or gave up after its
    // twenty seconds), then what the last answer posted: the boxes return at once, and a
    // request runs aside, so what a command shows comes while the loop turns.
    void RunUntilAnswered()
    {
        RunWhile(m_watching);
        StopWatching();
    }
    // Types the text into the control as the user would: a click into it, then the keys.
    void TypeInto(YControl& control, const std::string& text)
    {
        ClickOn(control, false);
        for (char c : text)
            backend->Char(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    // The settings window's control by name.
    YControl* SettingsControl(const std::string& name)
    {
        return FindNamed(companion->GetSettingsWindow(), name);
    }
    void SetPluginConfiguration(const char* name, const std::string& value)
    {
        SetPluginConfigurationValue(name, value);
    }
    std::string PluginConfiguration(const char* name) { return PluginConfigurationValue(name); }
    std::string GlobalConfiguration(const char* name)
    {
        YXMLItem tree;
        YConfiguration::LoadGlobalConfiguration(tree);
        return Ascii(tree.GetAttribute(YString::FromAnsi(name), YString("(none)")));
    }
    void WriteArtefactOf(YWindow& window, const char* name)
    {
        YBitmap shot;
        ImageToBitmap(backend->Screenshot(system->GetWindowHandle(&window)), shot);
        WriteArtefact(shot, name);
    }

    TestFolder folder;
    ScopedEnvironment env;
    RecordingHostAdapter host;
    std::unique_ptr<RecordingStyle> textured;
    bool styleLoaded = false;
    std::unique_ptr<LiveWindow> editor;
    std::unique_ptr<TestShell> shell;
    std::unique_ptr<YKorvantaShellEditor> companion;
    int32_t rebuilds = 0;
    std::vector<SeenBox> boxes;

private:
    static YWindow* FindBox(YControl* window) { return FindShownModal(window); }
    void WatchForBox()
    {
        m_queued = false;
        if (!m_watching)
            return;
        YWindow* box = FindBox(editor.get());
        if (box == nullptr && companion != nullptr)
            box = FindBox(companion->GetSettingsWindow());
        const bool lastOpen =
            box != nullptr && box == m_lastBox && m_lastAlive && m_lastAlive->IsAlive();
        if (m_answered >= m_answers.size())
        {
            // The last answer should close its window. One it did not close (a click
            // that missed its button) would keep its modal loop waiting for ever: after
            // a bounded number of looks it fails the test and is closed.
            if (!lastOpen)
                m_watching = false;
            else if (++m_looksAtLast > LooksBeforeClosing)
            {
                ADD_FAILURE() << "the answered window \"" << Ascii(box->GetCaption())
                              << "\" stayed open";
                m_watching = false;
                backend->RequestClose(system->GetWindowHandle(box));
            }
            return;
        }
        // A box answered already waits for its click to be handled.
        if (box == nullptr || lastOpen)
            return;
        YControl* owner = box->GetOwner();
        auto* message = dynamic_cast<YMessageDialogWindow*>(box);
        boxes.push_back({Ascii(box->GetCaption()),
                         message != nullptr ? ShownOf(message->GetInfoStatic()->GetContent()) : "",
                         owner != nullptr ? Ascii(owner->GetName()) : ""});
        m_lastBox = box;
        m_lastAlive = box->GetLivenessToken();
        m_looksAtLast = 0;
        m_answers[m_answered++](*box);
    }

    YFile::Launcher m_previousLauncher = nullptr;
    std::vector<std::function<void(YWindow&)>> m_answers;
    size_t m_answered = 0;
    // About two seconds of the watcher's looks.
    static constexpr int32_t LooksBeforeClosing = 2000;
    int32_t m_looksAtLast = 0;
    std::atomic<bool> m_watching{false};
    std::atomic<bool> m_queued{false};
    std::thread m_watcher;
    YWindow* m_lastBox = nullptr;
    std::optional<YLivenessToken> m_lastAlive;
};
