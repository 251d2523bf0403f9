#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "editor/plugin/YAudioPluginEditor.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YSelector.h"
#include "gui/controls/YValueControls.h"
#include "gui/dialogs/YProgressWindow.h"
#include "gui/windowsystem/YWindows.h"
#include "plugin/YChannelSlots.h"
#include "plugin/YPluginEditorHook.h"
#include "services/YModule.h"
#include "shell/YShellEditorFrame.h"
#include "tests/gui/controls/ShownCaptionButton.h"
#include "tests/plugin/AdapterTestEffect.h"
#include "tests/shell/ShellTestSupport.h"

// An effect that halves its input, with an output gain parameter unless told otherwise.
struct HalvingEffect
{
    static inline bool withGain = true;
    static void Configure(AdapterTestEffect& effect)
    {
        effect.gain = 0.5f;
        effect.latency = effect.formattedLatency = 0;
        effect.quiet = true;
        YPluginParameterRecord gain = MakeFloatRecord("Gain", -24.0, 24.0, 0.0);
        if (withGain)
            gain.flags |= YPluginParameterRecord::OutputGain;
        effect.records = {gain, MakeFloatRecord("Other", 0.0, 1.0, 0.5)};
    }
};

// The shell with its editor made as the host adapters make it: through Editor II's editor
// window over the headless backend, the shell's editor installed as the library does, a test
// host adapter, and a home and documentation folder of the test's own.
class ShellEditorTest : public DialogTest
{
protected:
    explicit ShellEditorTest(
        YPluginInterfaceFunction effect = &YEqualizerAudioEffectPluginInterface)
        : m_previousHook(YSetPluginEditorHook(nullptr))
    {
        env.Set("HOME", folder.Path("home"));
        env.Set("XDG_DATA_HOME", folder.Path("data"));
        env.Set("XDG_CONFIG_HOME", nullptr);
        env.Set("XDG_DATA_DIRS", nullptr);
        env.Set("TMPDIR", nullptr);
        std::filesystem::create_directories(folder.Path("home"));
        YGetModuleInstance();
        YInstallShellEditor();
        styled = LoadInstalledStyle(textured);
        AdapterTestEffect::configure = &HalvingEffect::Configure;
        Make(effect);
    }
    ~ShellEditorTest() override
    {
        StopWatching();
        YShellEditorFrame::measurementStepHook = nullptr;
        shell.reset();
        Run();
        AdapterTestEffect::configure = nullptr;
        HalvingEffect::withGain = true;
        YKorvantaAudioEffectPlugin::shellEditor = nullptr;
        YSetPluginEditorHook(m_previousHook);
    }

    void Make(YPluginInterfaceFunction effect)
    {
        shell.reset();
        const YSize size{560, 560};
        shell = std::make_unique<TestShell>();
        shell->Initialize("Vellumbra", "Korvanta", effect, &size);
        shell->hostAdapter = &host;
        shell->SetHostSampleRate(44100);
        shell->SetChannels(2, 2);
        shell->InitProcessing();
    }

    YAudioPlugin::YEditor* Editor() const
    {
        return dynamic_cast<YAudioPlugin::YEditor*>(shell->editorWindow);
    }
    YShellEditorFrame* Frame() const { return YShellEditorFrame::Of(*shell); }
    YControl* Bar(const std::string& name) const
    {
        return Frame() != nullptr ? FindNamed(Frame()->GetBar(), name) : nullptr;
    }

    // Clicks the slot's letter in the bar's slot selector.
    void ClickSlot(int32_t slot)
    {
        auto* selector = static_cast<YSelector*>(Bar("presets"));
        const YRectangle r = selector->GetItemRect(slot);
        const YPoint at = selector->GetPositionInWindow();
        const YPoint window = Editor()->GetPosition();
        ClickAt(YPoint{window.x + at.x + (r.left + r.right) / 2,
                       window.y + at.y + (r.top + r.bottom) / 2});
    }

    // Clicks the menu's entry at the index, as a user does.
    void ClickItem(YMenu& menu, int32_t index)
    {
        const YRectangle r = menu.GetItemRect(index);
        const YPoint at = menu.GetPositionInWindow();
        const YPoint window = menu.GetMenuWindow()->GetPosition();
        ClickAt(YPoint{window.x + at.x + (r.left + r.right) / 2,
                       window.y + at.y + (r.top + r.bottom) / 2});
    }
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
            ClickItem(*menu, i);
            return;
        }
        ADD_FAILURE() << "no entry tagged " << tag;
    }

    // Opens the editor as a host does and shows it.
    void Open()
    {
        ASSERT_TRUE(shell->OpenEditor());
        if (styled)
            Editor()->SetStyle(&textured);
        shell->ApplyEditorDefaultSize();
        shell->SetEditorOpen(true);
        Editor()->ShowWindow();
        Run();
    }

    // The documentation text of a key, as a file of the module's documentation folder.
    static void WriteDocumentation(const std::string& key, const std::string& text)
    {
        YModule* module = YModuleInstance.load();
        const std::string folder =
            Ascii(YFile::CombinePath(module->GetGlobalDataPath(), module->docFolder));
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/" + key + ".txt") << text;
    }

    void WriteArtefactOf(YWindow& window, const char* name)
    {
        YBitmap shot;
        ImageToBitmap(backend->Screenshot(system->GetWindowHandle(&window)), shot);
        WriteArtefact(shot, name);
    }

    // The editor's pixels as last presented, red, green and blue.
    std::vector<uint32_t> EditorPixels() const { return WindowPixels(*Editor()); }
    // A window's pixels as last presented, red, green and blue.
    std::vector<uint32_t> WindowPixels(YWindow& window) const
    {
        YBitmap shot;
        ImageToBitmap(backend->Screenshot(system->GetWindowHandle(&window)), shot);
        std::vector<uint32_t> pixels;
        for (int32_t y = 0; y < shot.GetHeight(); ++y)
            for (int32_t x = 0; x < shot.GetWidth(); ++x)
            {
                const YColor c = shot.GetColor(x, y);
                pixels.push_back(uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue);
            }
        return pixels;
    }

    // Audio through the plug-in as a host plays it, in blocks of 0.1 s: seconds of a noise
    // (halved by the halving effect), or of silence.
    void Feed(double seconds, bool silent = false)
    {
        constexpr int32_t Block = 4410;
        std::vector<float> left(Block), right(Block), outLeft(Block), outRight(Block);
        for (int64_t done = 0; done < std::llround(seconds * 44100); done += Block)
        {
            for (int32_t i = 0; i < Block; ++i)
            {
                m_noise = m_noise * 1664525u + 1013904223u;
                const float v =
                    silent ? 0.0f : (static_cast<float>(m_noise >> 8) / 16777216.0f - 0.5f);
                left[i] = v;
                right[i] = -v;
            }
            // A bus is eight pointer slots wide; the unused ones stay null.
            float* inputs[YSlotsPerBus] = {left.data(), right.data()};
            float* outputs[YSlotsPerBus] = {outLeft.data(), outRight.data()};
            shell->ProcessAudio(inputs, outputs, Block, true);
        }
    }
    // At each wait of a measurement: 0.1 s of audio, the test's own call, and the clock
    // moved by the wait unless the call holds it (answers false; the test moves it later).
    void FeedAtEachStep(std::function<bool(int32_t)> also = nullptr, bool silent = false)
    {
        waits = 0;
        YShellEditorFrame::measurementStepHook = [this, also, silent](int32_t step)
        {
            ++waits;
            Feed(0.1, silent);
            if (!also || also(step))
                backend->Advance(YShellEditorFrame::StepInterval);
        };
    }
    // The output-gain parameter's value in dB (the effect's first record).
    double GainDecibels() const { return shell->effect->parameters.records[0].floating.value; }
    // A progress window among the editor's windows.
    bool HasProgressWindow() const
    {
        for (YWindow* owned : Editor()->GetOwnedWindows())
        {
            if (dynamic_cast<YProgressWindow*>(owned) != nullptr)
                return true;
        }
        return false;
    }
    static int32_t ForcedCursor() { return YWindows::GetGlobal()->GetForcedCursor(); }
    // Runs the loop as a host does while a measurement's progress window stands over the
    // editor: the command returned at once, and its steps run from the window's timer.
    void RunWhileMeasuring()
    {
        for (int i = 0; i < 20000 && Editor() != nullptr && HasProgressWindow(); ++i)
        {
            Settle();
            YEventProcessor::GetGlobal().ProcessPendingEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(Editor() != nullptr && HasProgressWindow()) << "the measurement ended";
        Run();
    }

    // Runs the poll on the GUI thread about every millisecond, also inside modal loops,
    // until it answers true.
    void WatchUntil(std::function<bool()> poll)
    {
        StopWatching();
        m_poll = std::move(poll);
        m_watching = true;
        m_watcher = std::thread(
            [this]
            {
                for (int i = 0; i < 20000 && m_watching; ++i)
                {
                    if (!m_queued.exchange(true))
                    {
                        Later(
                            [this]
                            {
                                m_queued = false;
                                if (m_watching && m_poll())
                                    m_watching = false;
                            });
                        system->SendForceExecuteEvents();
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                m_watching = false;
            });
    }
    // A click at the control that moves no clock: the wait of a measurement holds until the
    // test moves it.
    void ClickHoldingTheClock(YControl& control)
    {
        backend->MouseMove(ScreenCentre(control));
        backend->ButtonDown(ywin::Button::Left);
        backend->ButtonUp(ywin::Button::Left);
    }
    // Clicks the box's button with the modal value (or the first one for 0) once the box is
    // laid out, moving the clock on first unless told to hold it; false before.
    bool ClickBoxButton(YMessageDialogWindow& box, int32_t modalValue, bool holdClock = false)
    {
        for (int32_t i = 0; i < box.GetButtonCount(); ++i)
        {
            YButton* button = box.GetButton(i);
            if (modalValue != 0 && button->GetModalValue() != modalValue)
                continue;
            if (button->GetCurrentSize().width < 2 || !box.Flags().VisibleRectsValid())
                return false;
            if (holdClock)
                ClickHoldingTheClock(*button);
            else
                ClickOn(*button, false);
            return true;
        }
        return false;
    }
    // The message box shown over the editor now, or null.
    YMessageDialogWindow* ShownBox() const
    {
        return dynamic_cast<YMessageDialogWindow*>(FindShownModal(Editor()));
    }
    // Answers the next message box over the editor with its first button, and remembers
    // its text.
    void AnswerNextBox()
    {
        boxTexts.clear();
        WatchUntil(
            [this]
            {
                YMessageDialogWindow* box = ShownBox();
                if (box == nullptr || !ClickBoxButton(*box, 0))
                    return false;
                boxTexts.push_back(ShownOf(box->GetInfoStatic()->GetContent()));
                return true;
            });
    }
    // A user's cancel of a running measurement at that wait: Cancel clicked, the
    // confirmation answered Yes, then the measurement's message box answered; the clock
    // waits for the answer. For FeedAtEachStep's call.
    bool CancelAt(int32_t step, int32_t wait)
    {
        if (step != wait)
            return true;
        for (YWindow* owned : Editor()->GetOwnedWindows())
        {
            if (auto* progress = dynamic_cast<YProgressWindow*>(owned))
            {
                cancelOffered = progress->GetCancelButton() != nullptr &&
                                progress->GetCancelButton()->Flags().Visible();
                if (!cancelOffered)
                    return true;
                ClickHoldingTheClock(*progress->GetCancelButton());
            }
        }
        AnswerCancel();
        return false;
    }
    void AnswerCancel()
    {
        boxTexts.clear();
        auto stage = std::make_shared<int32_t>(0);
        WatchUntil(
            [this, stage]
            {
                YMessageDialogWindow* box = ShownBox();
                // The confirmation opens inside the progress window's loop; its Yes is
                // clicked with the clock held, so that the measurement goes on only after the
                // box has gone.
                if (*stage == 0 && box != nullptr &&
                    ClickBoxButton(*box, YMessageDialogWindow::ResultYes, true))
                {
                    *stage = 1;
                }
                else if (*stage == 1 && box == nullptr)
                {
                    backend->Advance(YShellEditorFrame::StepInterval);
                    *stage = 2;
                }
                else if (*stage == 2 && box != nullptr && ClickBoxButton(*box, 0))
                {
                    boxTexts.push_back(ShownOf(box->GetInfoStatic()->GetContent()));
                    return true;
                }
                return false;
            });
    }
    void StopWatching()
    {
        m_watching = false;
        if (m_watcher.joinable())
            m_watcher.join();
        m_queued = false;
    }
    // Runs the GUI thread's messages and posted calls as a host's loop does until the watch's
    // poll has answered true (or the watch gave up after its twenty seconds), then what is
    // left: dialogs return at once and requests run aside, so what a command shows comes while
    // the loop turns.
    void RunUntilWatched()
    {
        RunWhile(m_watching);
        StopWatching();
        Run();
    }

    TestFolder folder;
    ScopedEnvironment env;
    YTexturedStyle textured;
    bool styled = false;
    RecordingHostAdapter host;
    std::unique_ptr<TestShell> shell;
    int32_t waits = 0;
    std::vector<std::string> boxTexts;
    bool cancelOffered = false;

private:
    YPluginEditorHook* m_previousHook;
    uint32_t m_noise = 12345;
    std::function<bool()> m_poll;
    std::atomic<bool> m_watching{false};
    std::atomic<bool> m_queued{false};
    std::thread m_watcher;
};
