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
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YSelector.h"
#include "gui/controls/YValueControls.h"
#include "plugin/YPluginEditorHook.h"
#include "services/YModule.h"
#include "shell/YShellEditorFrame.h"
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

    // Audio through the plug-in as a host plays it: seconds of a noise (halved by the
    // halving effect), or of silence.
    void Feed(double seconds, bool silent = false)
    {
        const int32_t frames = static_cast<int32_t>(std::lround(seconds * 44100));
        std::vector<float> left(frames), right(frames), outLeft(frames), outRight(frames);
        for (int32_t i = 0; i < frames; ++i)
        {
            m_noise = m_noise * 1664525u + 1013904223u;
            const float v = silent ? 0.0f : (static_cast<float>(m_noise >> 8) / 16777216.0f - 0.5f);
            left[i] = v;
            right[i] = -v;
        }
        float* inputs[2] = {left.data(), right.data()};
        float* outputs[2] = {outLeft.data(), outRight.data()};
        shell->ProcessAudio(inputs, outputs, frames, true);
    }
    // At each wait of a measurement: 0.1 s of audio, the clock moved by the wait, and the
    // test's own call.
    void FeedAtEachStep(std::function<void(int32_t)> also = nullptr, bool silent = false)
    {
        waits = 0;
        YShellEditorFrame::measurementStepHook = [this, also, silent](int32_t step)
        {
            ++waits;
            Feed(0.1, silent);
            if (also)
                also(step);
            backend->Advance(YShellEditorFrame::StepInterval);
        };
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
    // Answers the next message box over the editor with its button of the index, and
    // remembers its text.
    void AnswerNextBox(int32_t button)
    {
        boxTexts.clear();
        WatchUntil(
            [this, button]
            {
                auto* box = dynamic_cast<YMessageDialogWindow*>(FindShownModal(Editor()));
                if (box == nullptr)
                    return false;
                boxTexts.push_back(ShownOf(box->GetInfoStatic()->GetContent()));
                ClickOn(*box->GetButton(button), false);
                return true;
            });
    }
    void StopWatching()
    {
        m_watching = false;
        if (m_watcher.joinable())
            m_watcher.join();
        m_queued = false;
    }

    TestFolder folder;
    ScopedEnvironment env;
    YTexturedStyle textured;
    bool styled = false;
    RecordingHostAdapter host;
    std::unique_ptr<TestShell> shell;
    int32_t waits = 0;
    std::vector<std::string> boxTexts;

private:
    YPluginEditorHook* m_previousHook;
    uint32_t m_noise = 12345;
    std::function<bool()> m_poll;
    std::atomic<bool> m_watching{false};
    std::atomic<bool> m_queued{false};
    std::thread m_watcher;
};
