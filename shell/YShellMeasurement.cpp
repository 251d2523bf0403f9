// The commands that measure the output level with the automatic gain while the audio plays:
// "Set" and the batch over the stored presets. Their waits run inside the progress window's
// modal loop, so the host's GUI keeps running and Cancel works.

#include <algorithm>
#include <exception>
#include <string>

#include "editor/plugin/YMultiParameterEditor.h"
#include "foundation/YContent.h"
#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YEventsPending.h"
#include "foundation/YException.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/dialogs/YProgressWindow.h"
#include "gui/windowsystem/YWindows.h"
#include "plugin/YPluginLocks.h"
#include "services/YFile.h"
#include "services/YStdFileStream.h"
#include "shell/YMultiParameterCommands.h"
#include "shell/YShellEditorFrame.h"

namespace
{

YString Tr(const char* text)
{
    return YTranslate(YString::FromLiteral(text));
}

void RunStepHook(int32_t step)
{
    if (YShellEditorFrame::measurementStepHook)
        YShellEditorFrame::measurementStepHook(step);
}

// The progress window whose timer drives the command: step 0 runs at once, and each tick of
// the window system's clock runs the next step, until a step answers false or throws.
class StepWindow : public YProgressWindow
{
public:
    using Step = std::function<bool(StepWindow& window, int32_t tick)>;

    StepWindow(const YString& text, YControl* parent, double maximum, Step step)
        : YProgressWindow(YContent::FromText(text, 24), parent, 0.0, maximum, 0.0, true, 1,
                          YString()),
          m_step(std::move(step))
    {
        m_beginEvent.AddHandler(this, &StepWindow::OnBegin);
    }

    // Runs the steps modally; throws what a step threw, or the cancel when the window was
    // closed before the steps ended.
    void Run(YControl* owner)
    {
        if (!m_step(*this, 0))
        {
            m_done = true;
            return;
        }
        ShowModal(owner);
        if (m_failure)
            std::rethrow_exception(m_failure);
        if (!m_done)
            throw YException(Tr("Processing has been cancelled."));
    }

    // The steps' timer replaces the statistics' (each tick updates them too); the first
    // wait begins once the window shows.
    void UpdateVisibleRect() override
    {
        YProgressWindow::UpdateVisibleRect();
        if (m_done)
            return;
        StartTimer(YShellEditorFrame::StepInterval);
        if (m_begun)
            return;
        m_begun = true;
        YOnNotifyParams params;
        params.processor = &YEventProcessor::GetGlobal();
        params.sender = this;
        if (m_beginEvent.Post(params.processor, params))
            YSetEventsPending();
    }
    void OnTimer() override
    {
        // A step's progress update pumps messages: a tick due meanwhile waits for the next.
        if (m_done || m_inStep)
            return;
        YProgressWindow::OnTimer();
        m_inStep = true;
        bool more = false;
        try
        {
            more = m_step(*this, ++m_tick);
            if (more)
                RunStepHook(m_tick + 1);
        }
        catch (...)
        {
            m_failure = std::current_exception();
            more = false;
        }
        m_inStep = false;
        if (more)
            return;
        m_done = true;
        StopTimer();
        Close(m_failure ? 2 : 1);
    }

private:
    void OnBegin(const YOnNotifyParams&)
    {
        try
        {
            RunStepHook(1);
        }
        catch (...)
        {
            m_failure = std::current_exception();
            m_done = true;
            StopTimer();
            Close(2);
        }
    }

    Step m_step;
    std::exception_ptr m_failure;
    YEvent<YOnNotifyParams> m_beginEvent;
    int32_t m_tick = 0;
    bool m_inStep = false;
    bool m_begun = false;
    bool m_done = false;
};

// The wait cursor over every window for the command's time.
struct WaitCursor
{
    WaitCursor()
    {
        if (YWindows* windows = YWindows::GetGlobal())
            windows->SetForcedCursor(YStdCursorWait);
    }
    ~WaitCursor()
    {
        if (YWindows* windows = YWindows::GetGlobal())
            windows->SetForcedCursor(-1);
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

void YShellEditorFrame::ComputeOptimalOutputGain()
{
    YKorvantaAudioEffectPlugin& shell = m_shell;
    // Measuring all along: the gain it has now.
    if (shell.automaticGain)
    {
        shell.ApplyOutputGain(shell.measuredGain.load(std::memory_order_relaxed));
        return;
    }
    shell.automaticGain = true;
    shell.InitProcessing();
    // The measurement never outlives the command, however it ends.
    struct Restore
    {
        YKorvantaAudioEffectPlugin& shell;
        ~Restore()
        {
            shell.automaticGain = false;
            shell.InitProcessing();
        }
    } restore{shell};
    WaitCursor cursor;
    StepWindow window(Tr("Computing optimal output gain using AGC"), &m_editor, MeasurementSteps,
                      [](StepWindow& progress, int32_t tick)
                      {
                          if (tick == 0)
                              return true;
                          progress.CheckCancelled();
                          progress.SetProgress(tick);
                          return tick < MeasurementSteps;
                      });
    window.Run(&m_editor);
    shell.ApplyOutputGain(shell.measuredGain.load(std::memory_order_relaxed));
}

void YShellEditorFrame::ProcessPresets()
{
    YKorvantaAudioEffectPlugin& shell = m_shell;
    auto& presets = shell.presetManager;
    // The measurement runs from here on, and stays on afterwards.
    shell.automaticGain = true;
    shell.InitProcessing();
    try
    {
        const int32_t count = presets.GetPresetCount();
        const YString path = YGetPresetFilePath(presets);
        int32_t index = -1;  // the preset being measured
        int32_t waiting = 0; // ticks left of its measurement
        bool backedUp = false;
        std::string loaded; // its text as loaded
        // The next preset that loads, from the one after index on; false after the last.
        auto startNext = [&]
        {
            while (++index < count)
            {
                if (presets.LoadPresetByIndex(&m_editor, index, &loaded))
                {
                    waiting = PresetMeasurementSteps;
                    return true;
                }
                // Unreadable now: nothing is written for it.
            }
            return false;
        };
        auto finish = [&](StepWindow& progress)
        {
            // Silent input measured nothing: the preset stays as it is.
            if (!shell.measuredInputSilent.load(std::memory_order_relaxed))
            {
                shell.ApplyOutputGain(shell.measuredGain.load(std::memory_order_relaxed));
                if (!backedUp)
                {
                    YStdFileStream copy(YString::Concat(path, YString(".before-processing")),
                                        YStdFileStream::OpenWrite | YStdFileStream::OpenCreate);
                    YFile::CopyToStream(path, copy);
                    copy.Close();
                    backedUp = true;
                }
                presets.ReplaceCurrentPreset(&m_editor, &loaded);
            }
            progress.SetProgress(index);
        };
        WaitCursor cursor;
        StepWindow window(Tr("Processing presets"), &m_editor, count - 1,
                          [&](StepWindow& progress, int32_t tick)
                          {
                              if (tick == 0)
                                  return startNext();
                              progress.CheckCancelled();
                              if (--waiting > 0)
                                  return true;
                              finish(progress);
                              return startNext();
                          });
        window.Run(&m_editor);
    }
    catch (const YException& exception)
    {
        YMessageDialogWindow::ShowError(YContent::FromText(exception.GetMessage(), 24), &m_editor,
                                        YString());
    }
}

void YMultiParameterCommands::AutoGain(MultiParameterEditor& editor)
{
    YAudioEffectPluginToAudioPluginAdapter& plugin = editor.GetPlugin();
    YAudioEffectPluginMultiParameter& m = editor.GetMultiParameter();
    constexpr int32_t Steps = YShellEditorFrame::MeasurementSteps;
    // The measurement runs for the command's time only, however it ends.
    struct Restore
    {
        YAudioEffectPluginToAudioPluginAdapter& plugin;
        bool automaticGain;
        ~Restore()
        {
            plugin.automaticGain = automaticGain;
            plugin.InitProcessing();
        }
    } restore{plugin, plugin.automaticGain};
    plugin.automaticGain = true;
    plugin.InitProcessing();
    WaitCursor cursor;
    const int32_t banks = std::clamp(m.BankCount, 2, MultiParameterEditor::BankColumnCount);
    auto goTo = [&](int32_t bank)
    {
        const double position = static_cast<double>(bank) / (banks - 1);
        m.valueRecord.floating.value = position;
        m.valueRecord.floating.interpolationValue = position;
        m.ApplyToParameters(true);
    };
    StepWindow window(
        Tr("Computing optimal output gain using AGC"), &editor, Steps * banks,
        [&](StepWindow& progress, int32_t tick)
        {
            if (tick == 0)
            {
                goTo(0);
                return true;
            }
            progress.AddProgress(1);
            if (tick % Steps != 0)
                return true;
            const int32_t bank = tick / Steps - 1;
            plugin.ApplyOutputGain(plugin.measuredGain.load(std::memory_order_relaxed));
            {
                YHeldPluginLock held(YGlobalPluginLock());
                for (YAudioEffectPluginMultiParameterParameter* target : m.targets)
                    target->bankValues[bank] =
                        static_cast<float>(plugin.GetParameter(target->parameterIndex));
            }
            if (bank + 1 >= banks)
                return false;
            goTo(bank + 1);
            return true;
        });
    window.Run(&editor);
    {
        YHeldPluginLock held(YGlobalPluginLock());
        plugin.UpdateMultiParameterControls();
    }
    editor.Update();
}
