// The shell's editor over the headless window system in the built textured style, as the host
// adapters open it at 560 x 560 (raised to what the contents need, which the counters give):
// the caption with its buttons, the control bar and an empty effect area.
//
// ShellEditorPaint560: one full paint of the editor window.
//
// Goal: below 16 ms, one frame at 60 frames a second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "editor/plugin/YAudioPluginEditor.h"
#include "gui/styles/YTexturedStyle.h"
#include "gui/windowsystem/YWindowSystemNative.h"
#include "gui/windowsystem/YWindows.h"
#include "platform/headless/YWinHeadlessBackend.h"
#include "plugin/YKorvantaAudioEffectPlugin.h"
#include "plugin/YPluginEditorHook.h"
#include "services/YFile.h"
#include "services/YModule.h"
#include "services/YStdFileStream.h"
#include "services/YWindowsModule.h"
#include "shell/YShellEditorFrame.h"
#include "tests/plugin/AdapterTestEffect.h"

namespace
{

void ShellEditorPaint560(benchmark::State& state)
{
    // The configuration files the editor reads and writes go to a home of their own.
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("vellumbra-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    YGetModuleInstance();

    auto style = std::make_unique<YTexturedStyle>();
    YStdFileStream file(YFile::FromSystemPath(VELLUMBRA_STYLE_DIR "/ystyle.yrf"),
                        YStdFileStream::OpenRead);
    style->LoadBinary(file);
    style->LoadDefinition(nullptr);
    auto* system = new YWindowSystemNative(std::make_unique<ywin::HeadlessBackend>(1000));
    auto* manager = new YWindows(nullptr, style.release(), system, false);
    YWindowsInstance.store(manager);
    auto settle = [system]
    {
        while (system->ProcessMessages() > 0)
        {
        }
    };

    YInstallShellEditor();
    {
        const YSize size{560, 560};
        auto shell = std::make_unique<YKorvantaAudioEffectPlugin>();
        shell->Initialize("Vellumbra", "Korvanta", &AdapterTestEffectInterface, &size);
        shell->CreateEditor();
        shell->ApplyEditorDefaultSize();
        auto* editor = dynamic_cast<YAudioPlugin::YEditor*>(shell->editorWindow);
        if (editor == nullptr)
        {
            state.SkipWithError("no editor");
            return;
        }
        editor->SetSize(YSize{560, 560});
        editor->ShowWindow();
        settle();
        for (auto _ : state)
        {
            editor->Invalidate();
            editor->UpdateWindow();
        }
        state.counters["width"] = editor->GetCurrentSize().width;
        state.counters["height"] = editor->GetCurrentSize().height;
        shell->DestroyEditor();
        settle();
    }
    YKorvantaAudioEffectPlugin::shellEditor = nullptr;
    YSetPluginEditorHook(nullptr);
    YWindowsInstance.store(nullptr);
    delete manager;
    std::filesystem::remove_all(home);
}
BENCHMARK(ShellEditorPaint560)->Unit(benchmark::kMillisecond);

} // namespace
