// The multiparameter editor window over the headless window system in the built textured
// style, for a multiparameter in Banks mode with 32 targets (1,024 bank value buttons):
//
// MultiParameterEditorUpdate32: Update, which rebuilds the target list and every bank value
//   button and binds the controls again (a click on a target, add, delete or paste).
// MultiParameterEditorOpen32: the window built, shown and painted for the first time; its
//   deletion is outside the timing.
//
// Goal: each below 50 ms, so that a click feels immediate.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "editor/plugin/YMultiParameterEditor.h"
#include "gui/styles/YTexturedStyle.h"
#include "gui/windowsystem/YWindowSystemNative.h"
#include "gui/windowsystem/YWindows.h"
#include "platform/headless/YWinHeadlessBackend.h"
#include "services/YFile.h"
#include "services/YStdFileStream.h"
#include "services/YWindowsModule.h"
#include "tests/plugin/AdapterTestEffect.h"

namespace
{
constexpr int32_t TargetCount = 32;

// The headless window system with the build's textured style as every window's.
class Screen
{
public:
    Screen()
    {
        auto style = std::make_unique<YTexturedStyle>();
        YStdFileStream file(YFile::FromSystemPath(VELLUMBRA_STYLE_DIR "/ystyle.yrf"),
                            YStdFileStream::OpenRead);
        style->LoadBinary(file);
        style->LoadDefinition(nullptr);
        m_system = new YWindowSystemNative(std::make_unique<ywin::HeadlessBackend>(1000));
        m_manager = new YWindows(nullptr, style.release(), m_system, false);
        YWindowsInstance.store(m_manager);
    }
    ~Screen()
    {
        YWindowsInstance.store(nullptr);
        delete m_manager;
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    void Settle()
    {
        while (m_system->ProcessMessages() > 0)
        {
        }
    }

private:
    YWindowSystemNative* m_system;
    YWindows* m_manager;
};

// The adapter over a test effect of 32 parameters, its first multiparameter in Banks mode
// driving all of them.
std::unique_ptr<YAudioEffectPluginToAudioPluginAdapter> MakeAdapter()
{
    AdapterTestEffect::configure = [](AdapterTestEffect& effect)
    {
        for (int32_t i = 0; i < TargetCount; ++i)
            effect.records.push_back(MakeFloatRecord(("P" + std::to_string(i)).c_str(), 0, 1, 0.5));
    };
    auto adapter = std::make_unique<YAudioEffectPluginToAudioPluginAdapter>();
    adapter->Initialize("Bench", "Maker", &AdapterTestEffectInterface, nullptr);
    AdapterTestEffect::configure = nullptr;
    YAudioEffectPluginMultiParameter& m = adapter->multiParameters[0];
    m.Mode = YMultiParameterModeBanks;
    m.BankCount = 32;
    for (int32_t t = 0; t < TargetCount; ++t)
    {
        if (t > 0)
            m.InsertTarget(m.targets.Count(), new YAudioEffectPluginMultiParameterParameter());
        YAudioEffectPluginMultiParameterParameter& target = *m.targets[t];
        const YString name = YString::FromAnsi(("P" + std::to_string(t)).c_str());
        for (int32_t i = 0; i < adapter->GetParameterCount(); ++i)
        {
            if (adapter->GetParameterName(i) == name)
                target.parameterIndex = i;
        }
        target.parameterName = adapter->GetParameterID(target.parameterIndex);
        target.Enabled = true;
        for (int32_t b = 0; b < 32; ++b)
            target.bankValues[b] = static_cast<float>((t * 7 + b * 3) % 32) / 31.0f;
    }
    return adapter;
}

void MultiParameterEditorUpdate32(benchmark::State& state)
{
    Screen screen;
    auto adapter = MakeAdapter();
    auto editor = std::make_unique<MultiParameterEditor>(*adapter, 0);
    editor->ShowWindow();
    screen.Settle();
    for (auto _ : state)
    {
        editor->Update();
        screen.Settle();
    }
    editor.reset();
}
BENCHMARK(MultiParameterEditorUpdate32)->Unit(benchmark::kMillisecond);

void MultiParameterEditorOpen32(benchmark::State& state)
{
    Screen screen;
    auto adapter = MakeAdapter();
    for (auto _ : state)
    {
        auto editor = std::make_unique<MultiParameterEditor>(*adapter, 0);
        editor->ShowWindow();
        screen.Settle();
        state.PauseTiming();
        editor.reset();
        screen.Settle();
        state.ResumeTiming();
    }
}
BENCHMARK(MultiParameterEditorOpen32)->Unit(benchmark::kMillisecond);
} // namespace
