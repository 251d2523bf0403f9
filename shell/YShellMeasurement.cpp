// The commands that measure the output level with the automatic gain while the audio plays:
// "Set" and the batch over the stored presets. Their steps run from the progress window's timer
// while it is shown over its owner; the command returns at once, so the host's loop keeps
// running and Cancel works.

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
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

    // Runs step 0; false when the steps ended with it.
    bool FirstStep()
    {
        m_done = !m_step(*this, 0);
        return !m_done;
    }
    // What a step threw, or the cancel when the window was closed before the steps ended;
    // null once they all ran.
    std::exception_ptr Failure() const
    {
        if (m_failure)
            return m_failure;
        if (!m_done)
            return std::make_exception_ptr(YException(Tr("Processing has been cancelled.")));
        return nullptr;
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

// The running steps' window, attached to its owner: it goes with the owner, and what its
// steps hold with it.
constexpr uint32_t StepWindowTag = YAttachmentTag("STPW");

// Runs the steps in the window over the owner and returns at once (throwing what step 0
// threw). Once the steps have ended, done hears their failure (null when they all ran); then
// the window goes, and what its steps hold with it. When the owner goes first, the window goes
// with it and done does not run.
void RunSteps(std::unique_ptr<StepWindow> window, YControl& owner,
              std::function<void(std::exception_ptr failure)> done)
{
    StepWindow* shown = window.get();
    if (!shown->FirstStep())
    {
        done(nullptr);
        return;
    }
    if (!owner.GetAttachments().Attach(StepWindowTag, shown, YAttachmentSlot::Owned))
        throw YException(Tr("Processing could not be started."));
    (void)window.release();
    shown->ShowModal(&owner,
                     [shown, &owner, done = std::move(done)](int32_t)
                     {
                         // The owner lives when this runs; the window leaves it however done
                         // ends. A success is taken while what the steps hold still stands; a
                         // failure is told once it has gone (the wait cursor with it).
                         struct Leave
                         {
                             YControl& owner;
                             void Now() { owner.GetAttachments().Remove(StepWindowTag); }
                             ~Leave() { Now(); }
                         } leave{owner};
                         const std::exception_ptr failure = shown->Failure();
                         if (failure)
                             leave.Now();
                         done(failure);
                     });
}

// A failure shown over the owner; one that is no YException goes on to the caller.
void ShowFailure(std::exception_ptr failure, YControl* owner)
{
    try
    {
        std::rethrow_exception(failure);
    }
    catch (const YException& exception)
    {
        YMessageDialogWindow::ShowError(YContent::FromText(exception.GetMessage(), 24), owner,
                                        YString());
    }
}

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

// The automatic gain on for a measurement's time, and the wait cursor: the gain as it was, and
// processing set up again, when it goes, however the measurement ends.
struct MeasuringGain
{
    explicit MeasuringGain(YAudioEffectPluginToAudioPluginAdapter& measured)
        : plugin(measured), before(measured.automaticGain)
    {
        plugin.automaticGain = true;
        plugin.InitProcessing();
    }
    ~MeasuringGain()
    {
        plugin.automaticGain = before;
        plugin.InitProcessing();
    }
    MeasuringGain(const MeasuringGain&) = delete;
    MeasuringGain& operator=(const MeasuringGain&) = delete;

    YAudioEffectPluginToAudioPluginAdapter& plugin;
    bool before;
    WaitCursor cursor;
};

void YShellEditorFrame::ComputeOptimalOutputGain()
{
    YKorvantaAudioEffectPlugin& shell = m_shell;
    // Measuring all along: the gain it has now.
    if (shell.automaticGain)
    {
        shell.ApplyOutputGain(shell.measuredGain.load(std::memory_order_relaxed));
        return;
    }
    // The steps hold the measurement, which never outlives their window.
    auto measuring = std::make_shared<MeasuringGain>(shell);
    auto window = std::make_unique<StepWindow>(
        Tr("Computing optimal output gain using AGC"), &m_editor, MeasurementSteps,
        [measuring](StepWindow& progress, int32_t tick)
        {
            if (tick == 0)
                return true;
            progress.CheckCancelled();
            progress.SetProgress(tick);
            return tick < MeasurementSteps;
        });
    RunSteps(std::move(window), m_editor,
             [this, &shell](std::exception_ptr failure)
             {
                 if (failure)
                 {
                     ShowFailure(failure, &m_editor);
                     return;
                 }
                 shell.ApplyOutputGain(shell.measuredGain.load(std::memory_order_relaxed));
             });
}

void YShellEditorFrame::EndMeasurement()
{
    // The window goes with what its steps hold; done does not run.
    m_editor.GetAttachments().Remove(StepWindowTag);
}

void YShellEditorFrame::ProcessPresets()
{
    YKorvantaAudioEffectPlugin& shell = m_shell;
    auto& presets = shell.presetManager;
    // The measurement runs from here on, and stays on afterwards.
    shell.automaticGain = true;
    shell.InitProcessing();
    // What the steps go through, held by them.
    struct Batch
    {
        int32_t count = 0;
        YString path;
        int32_t index = -1;  // the preset being measured
        int32_t waiting = 0; // ticks left of its measurement
        bool backedUp = false;
        std::string loaded; // its text as loaded
        WaitCursor cursor;
    };
    try
    {
        auto batch = std::make_shared<Batch>();
        batch->count = presets.GetPresetCount();
        batch->path = YGetPresetFilePath(presets);
        // The next preset that loads, from the one after index on; false after the last.
        auto startNext = [this, &presets, batch]
        {
            while (++batch->index < batch->count)
            {
                if (presets.LoadPresetByIndex(&m_editor, batch->index, &batch->loaded))
                {
                    batch->waiting = PresetMeasurementSteps;
                    return true;
                }
                // Unreadable now: nothing is written for it.
            }
            return false;
        };
        auto finish = [this, &shell, &presets, batch](StepWindow& progress)
        {
            // Silent input measured nothing: the preset stays as it is.
            if (!shell.measuredInputSilent.load(std::memory_order_relaxed))
            {
                shell.ApplyOutputGain(shell.measuredGain.load(std::memory_order_relaxed));
                if (!batch->backedUp)
                {
                    YStdFileStream copy(YString::Concat(batch->path, YString(".before-processing")),
                                        YStdFileStream::OpenWrite | YStdFileStream::OpenCreate);
                    YFile::CopyToStream(batch->path, copy);
                    copy.Close();
                    batch->backedUp = true;
                }
                presets.ReplaceCurrentPreset(&m_editor, &batch->loaded);
            }
            progress.SetProgress(batch->index);
        };
        auto window = std::make_unique<StepWindow>(
            Tr("Processing presets"), &m_editor, batch->count - 1,
            [batch, startNext, finish](StepWindow& progress, int32_t tick)
            {
                if (tick == 0)
                    return startNext();
                progress.CheckCancelled();
                if (--batch->waiting > 0)
                    return true;
                finish(progress);
                return startNext();
            });
        RunSteps(std::move(window), m_editor,
                 [this](std::exception_ptr failure)
                 {
                     if (failure)
                         ShowFailure(failure, &m_editor);
                 });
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
    // The measurement runs for the command's time only, however it ends (also with the
    // editor, which takes the steps' window and what they hold).
    auto measuring = std::make_shared<MeasuringGain>(plugin);
    const int32_t banks = std::clamp(m.BankCount, 2, MultiParameterEditor::BankColumnCount);
    auto goTo = [&m, banks](int32_t bank)
    {
        const double position = static_cast<double>(bank) / (banks - 1);
        m.valueRecord.floating.value = position;
        m.valueRecord.floating.interpolationValue = position;
        m.ApplyToParameters(true);
    };
    auto window = std::make_unique<StepWindow>(
        Tr("Computing optimal output gain using AGC"), &editor, Steps * banks,
        [measuring, &plugin, &m, banks, goTo](StepWindow& progress, int32_t tick)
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
    RunSteps(std::move(window), editor,
             [&editor, &plugin](std::exception_ptr failure)
             {
                 if (failure)
                 {
                     ShowFailure(failure, &editor);
                     return;
                 }
                 {
                     YHeldPluginLock held(YGlobalPluginLock());
                     plugin.UpdateMultiParameterControls();
                 }
                 editor.Update();
             });
}
